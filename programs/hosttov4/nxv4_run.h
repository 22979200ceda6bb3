// The main routine of hosttov4 and its translation run: the NX part read into a gco block by
// the NX reader (the read leg "UG"), the block written by the CATIA V4 write driver (the write
// leg "CATIA V4"), the confirm file and the completion code.
#pragma once

constexpr const char* NXV4_VERSION = "29.2.001";
// Six identifying characters, the source system (5: NX), the target (1: CATIA V4), the mark.
constexpr const char* NXV4_PROGRAM_CODE = "6b776b51t2";
constexpr int NXV4_SOURCE_SYSTEM_AT = 6;
constexpr int NXV4_TARGET_SYSTEM_AT = 7;

enum Nxv4_Completion : int {
    NXV4_DONE = 0,
    NXV4_FAILED = 1,      // the write leg failed, or the part could not be opened or read
    NXV4_USAGE_ERROR = 3, // a usage error or a progress file that cannot be opened
};

int hosttov4_main(int argc, char** argv);

// Reads the part and, when it gave entities, writes the CATIA V4 output; a non-zero result of
// the write driver becomes the write status. Returns what read_ug_part gave: the slots in use,
// 0 when nothing was read, -1 when the part could not be opened or read.
int translate_nx_to_catia(const char* part_name, char* catia_name, const char* catia_title,
                          const char* version);

// The run header: "Siemens NX" to "CATIA" with the three positional arguments.
void print_nx_to_catia_header(char** argv, const char* version);
