// The main routine of v4tohost and its translation run: the read leg from a CATIA V4 model,
// session or assembly, the write leg into the NX part, the confirm file and the completion code.
#pragma once

constexpr const char* HOST_VERSION = "29.2.001";
// Six identifying characters, the source system (1: CATIA V4), the target (5: NX), the mark.
constexpr const char* HOST_PROGRAM_CODE = "6b776b15t2";

enum Host_Completion : int {
    HOST_DONE = 0,
    HOST_WRITE_FAILED = 1,
    HOST_USAGE_ERROR = 3,
    HOST_NO_INPUT = 5,
};

// The debug level at which the mask table follows the read leg.
constexpr int HOST_MASK_TABLE_DEBUG_LEVEL = 9;

int v4tohost_main(int argc, char** argv);

void set_program_identity();
void print_run_banner(char** argv, const char* version);
// input: the assembly or session path; empty for a model, which is read from the open file.
void run_catia_to_nx(const char* input, const char* part_name, int kind, const char* version);
