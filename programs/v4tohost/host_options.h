// The command line of v4tohost: the settings only this program keeps (shown in the option
// table, read by nothing else), and the parser that fills them and, through their homes, the
// settings of the CATIA V4 reader, the kernel bridge, the faceting and the NX writer.
#pragma once

#include <string>
#include <vector>

#include "programs/common/shared_options.h"

enum Host_Option_Code : int {
    HOST_PROPERTY_CODE_DEFAULT = 36902,
};

// The Parasolid versions accepted, in tenths.
constexpr double HOST_PS_VERSION_LOW = 70.0;
constexpr double HOST_PS_VERSION_HIGH = 990.0;

struct Host_Options : Shared_Options {
    int property_code = HOST_PROPERTY_CODE_DEFAULT, show_info = 0, fea_analysis = 0;
    int gvp = 0, gvp_subtract = 1, gvp_absolute = 0, gvp_noshow = 0;
    std::string gvp_report_file, gvp_output_file;
    // Notes about a missing value, written once the progress file is open.
    std::vector<std::string> pending_notes;
};

extern Host_Options host_options;

constexpr const char* HOST_USAGE = "  Usage - v4tohost CATIA_FILE NX_file_name \n";

// 1 for a usage error (fewer than three words: the usage text printed, nothing reset), else 0.
// The mask file name goes to mask_name (MASK_NAME_SIZE bytes).
int parse_catia_to_nx_options(int argc, char** argv, char* mask_name);

// The three passes of one turn at the cursor's position (the cursor ends on the last word the
// turn took).
void apply_first_pass(Option_Cursor& c);
void apply_second_pass(Option_Cursor& c);
void apply_third_pass(Option_Cursor& c);

// Writes the second pass's notes on the info channel (the progress file is open by then).
void print_pending_option_notes();
