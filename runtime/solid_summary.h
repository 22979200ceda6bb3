// The solid processing summary the NX writer prints after a part: B-rep,
// CSG and open solids written, with their successes and failures.
#pragma once

#include <string>
#include <vector>

struct Bsolid_Outcome {
    int success = 0;
    int gco_id = -1;
    int faces_ok = 0, faces_failed = 0;
    int he_id = -1; // the solid's source identifier (refresh_solid_summary_ids finds its slot)
};

struct Csg_Outcome {
    int success = 0;
    int gco_id = -1;
    std::string name;
    int fillets_ok = 0, fillets_failed = 0, fillets_problem = 0;
    int chamfers_ok = 0, chamfers_failed = 0, chamfers_problem = 0;
    int he_id = -1; // the solid's source identifier (refresh_solid_summary_ids finds its slot)
};

struct Solid_Outcomes {
    std::vector<Bsolid_Outcome> bsolids;
    std::vector<Csg_Outcome> csgs;
    int open_solids = 0, open_faces_ok = 0, open_faces_failed = 0;
};
extern Solid_Outcomes solid_outcomes;

// The name as the summary shows it: up to 8 characters and "." when 9 or
// more, "-" when empty.
std::string csg_summary_name(const std::string& name);

void print_solid_processing_summary();
