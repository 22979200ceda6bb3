// The add-in's option sets: the translator's option words parsed in-process
// into the settings that the add-in's read, faceting, bridge, neutral-file
// writer and progress file consult. Every call that gets past its usage check
// first puts every setting back to its default.
//
// The argument array is shaped like a command line: word 0 is not read, word 1
// is the NX part, word 2 the output name, the option words follow. The mask
// file name goes into the caller's buffer (empty when not given).
#pragma once

#include "addin/options/option_cursor.h"

// CADDS (hosttocadds), CATIA V5 (hosttov5) and 3D PDF (hosttopdf): 1 with
// fewer than 3 words (the usage text on the standard output, nothing changed),
// else 0. They read no progress environment.
int parse_nx_to_cadds_options(int argc, char** argv, Mask_Path_Buffer& mask_file_path);
int parse_nx_to_catia5_options(int argc, char** argv, Mask_Path_Buffer& mask_file_path);
int parse_nx_to_3dpdf_options(int argc, char** argv, Mask_Path_Buffer& mask_file_path);

// Neutral file and pipeline upload (hosttoneutral): reads the progress
// environment first, then takes the words of a kw_cfile options file (named
// after "kw_cfile", or by KW_CFILE) before words 1 on of the array. 10 with
// fewer than 3 words (usage on the screen channel), -1 when the combined word
// list cannot be built, else 0. With assy_script on, word 2 (the output) names
// the assembly script file, ".bat" added unless it ends in ".cmd" or ".bat",
// in the batch form.
int parse_nx_to_gco_options(int argc, char** argv, Mask_Path_Buffer& mask_file_path);

// The neutral set's keyword loop over a combined list, from word 0.
void parse_nx_to_gco_option_words(int count, char** words, Mask_Path_Buffer& mask_file_path);

// The options-file code of the neutral set ("kw_cfile.5a" in a folder).
constexpr const char* NEUTRAL_CFILE_CODE = "5a";
