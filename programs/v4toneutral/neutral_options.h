// The command line of v4toneutral: the settings only this program keeps (most
// of them are shown in the option table and read by nothing else), and the
// parser that fills them and the shared settings of the reader and writer.
#pragma once

#include <string>
#include <vector>

#include "programs/common/shared_options.h"

// Codes the reader keywords store.
enum Neutral_Option_Code : int {
    PROPERTY_CODE_DEFAULT = 36902,
    MODEL_PREP_NONE = 0,
    MODEL_PREP_TMZ = 1,
    MODEL_PREP_SURFACE_CHECK = 2,
};

// The settings both programs share (shared_options.h), then those of the
// reader keywords whose settings no reader keeps (the rest set the readers'
// own settings through their keyword tables).
struct Neutral_Options : Shared_Options {
    int property_code = PROPERTY_CODE_DEFAULT, show_info = 1, fea_analysis = 0,
        model_prep_mode = MODEL_PREP_NONE, tmz_subtract = 1, tmz_absolute = 0, tmz_noshow = 0;
    std::string tmz_repfile, tmz_outfile;
    // Lines about a missing value that belong to the progress file, which is
    // not open while the options are read.
    std::vector<std::string> pending_lines;
};

extern Neutral_Options neutral_options;

// 0, or 1 for a usage error (fewer than three arguments: nothing is reset).
// The mask file name goes to mask_name (MASK_NAME_SIZE bytes).
int parse_catia_to_gco_options(int argc, char** argv, char* mask_name);

// Writes the lines kept for the progress file on its info channel.
void print_pending_option_lines();
