// The command line of hosttov4: the usage check, every setting back at its default, then the
// five keyword passes over each word (nxv4_keywords.h), each row setting its reader's, writer's
// or the run's own home. The add-in's CATIA V4 option set is the same parser in a variant.
#pragma once

constexpr const char* NXV4_USAGE_TEXT = "  Usage - hosttov4 NX-FILE catia_file_name CATIA_TITLE \n";
constexpr const char* NXV4_ADDIN_USAGE_TEXT =
    "  Usage - hosttov4 UG-FILE catia_file_name CATIA_TITLE \n";

// The program name and the three positional arguments come before the first keyword.
constexpr int NXV4_FIRST_KEYWORD = 4;

struct Nxv4_Parse_Options {
    bool addin = false; // the add-in's variant: its usage text and a few words fewer
};

// 1 when fewer than three positional arguments are given (the usage text on standard output;
// nothing is reset), else 0: option errors are messages and, for some, read status 1. The mask
// file name goes to mask_file_path (NXV4_MASK_NAME_SIZE bytes), emptied first.
int parse_nx_to_catia_options(int argc, char** argv, char* mask_file_path,
                              const Nxv4_Parse_Options& options = {});
