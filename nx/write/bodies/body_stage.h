// The body stage of the solid writers: what happens to the bodies a solid came back as, once
// they are objects of the work part. The B-rep solid writer hands over the bodies of its import
// list; the open-solid writer takes the healing and the tracking helpers one body at a time.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf.h"

#include <string>

struct GCO_Data;

// What the solid writer found out about the solid before the import (its step 1).
struct Imported_Solid {
    uf_list_p_t bodies = nullptr; // the import list, deleted by the stage
    int body_count = 0;
    GCO_Data* slots = nullptr;
    int count = 0;  // slots
    int id = 0;     // the solid's gco id
    int type = 0;   // its entity type
    int lowest = 0; // its gco id range (tracking only)
    int highest = 0;
    bool tracking = false;
    bool has_colour = false;
    int colour = 0; // the NX colour every body gets
    bool has_density = false;
    double density = 0;
    bool has_name = false;
    std::string name_base; // cleaned
    const char* kind_word = "";
};

// The stage: superfluous bodies deleted, tracking, surface check and system attributes, NX
// healing, colour, density, names and the log of each body, mass properties; the import list
// deleted. *first_body the first live body (0 when none). Returns 0 or the failure code the
// writer reports.
int process_imported_bodies(Imported_Solid& solid, tag_t* first_body);

// The consistency issues before, the kernel's healing and the issues after, each reported on the
// debug channel (the issues' codes through report_uf_failure with the debug switch on). The
// tolerance is in part units. Returns the status of the healing call.
int heal_imported_body_ug(tag_t body, double tolerance);
// The text of a heal state code (209 .. 225), else the empty text.
const char* heal_state_text(int code);
