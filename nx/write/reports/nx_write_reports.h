// The reports of an NX write: the table of sub-part files that details and dittos produced, and
// the closing report of one part file with the output status box.
#pragma once

#include <string>
#include <vector>

// One NX sub-part file written for a detail, with the dittos placed from it.
struct Subpart_Node {
    std::string file_name;
    int detail_id = -1;
    std::vector<int> ditto_ids;
    std::vector<std::string> node_names; // one per ditto
    double scale = 1.0;
    int mirror = 1;
    int reused = 0; // 1: an existing file was used again
};

// The run's sub-part list: built by the sub-part writer, cleared by the driver.
extern std::vector<Subpart_Node> subpart_nodes;

// The list as a text box on the info channel, or in XML straight into the progress file.
void print_part_processing_summary();
// The closing report of one part write (part_name may end in ".prt"). Never changes the write
// status.
void report_write_result_ug(const char* part_name, int objects_written, int pass_status,
                            int nx_status, int error_count);
