// The command line of neutraltov4: the parse frame (defaults, the progress
// environment, three keyword chains over each word) and the settings only this
// program keeps, which are the ones the option table shows and nothing reads
// (the CATIA V4 output settings live with the writer).
#pragma once

#include "programs/common/shared_options.h"

extern Shared_Options kvn_options;

// 1 when fewer than three positional arguments are given (the usage line on
// the screen channel; nothing is reset), else 0. The mask file name goes to
// mask_file_path (MASK_NAME_SIZE bytes), emptied first.
int parse_gco_to_catia_options(int argc, char** argv, char* mask_file_path);
