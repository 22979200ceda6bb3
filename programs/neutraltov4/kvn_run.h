// The main routine of neutraltov4 and its translation run: the neutral file
// read into a gco block (the read leg), the block written by the CATIA V4
// write driver (the write leg), the confirm file, the completion code.
#pragma once

constexpr const char* KVN_VERSION = "29.2.001";

// Completion codes of the program.
enum Kvn_Completion : int {
    KVN_DONE = 0,
    KVN_FAILED = 1, // the write failed, or the neutral file could not be read
    KVN_USAGE = 3,  // a usage error or a progress file that cannot be opened
};

int neutraltov4_main(int argc, char** argv);

// Reads the neutral file and writes the CATIA V4 output; the write status
// becomes the driver's result, the read status -997 when nothing was read.
// The count get_gco gave: the entities read, 0 for an empty file, -1 when it
// could not be opened or read.
int translate_gco_to_catia(const char* kvn_file, char* catia_name, const char* catia_title,
                           const char* version);

// The run header: "ZID" to "CATIA" with the three positional arguments.
void print_gco_to_catia_header(char** argv, const char* version);
