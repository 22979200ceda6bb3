// The NX session of a read and the opening of the part to read (batch: opened with the suite's
// load options, JT components substituted; internal mode: the part NX displays).
#pragma once

#include <string>

#include "nx/read/part_names.h" // nx_read_opened_name

// 0; -1 when NX cannot be initialised; else the NX status of setting the assembly options.
int start_nx_read_session();
// 0 with the resolved path (no ".prt" added) of the first folder's candidate that opens, else
// non-zero.
int open_component_part_ug(const char* component, const char* input_path, std::string* resolved);
// 0 when RD_opn_UG gives 0, else -1 after "Error opening the required UG model %s".
int open_required_part_ug(const char* path);
// 0, -1 (the name refused before NX is called), or the NX status of the last open.
int RD_opn_UG(const char* path);
void terminate_nx_ug();
// The release the suite is built for, logged at the session start.
constexpr int NX_READ_RELEASE = 2606;
// The program marker the reader gives NX as the program name.
constexpr const char* NX_READ_PROGRAM_NAME = "QUILLON_NX_READ";
// The model unit factor of a part in inches (a metric part's is 1).
constexpr double NX_READ_INCH_UNITS_FACTOR = 25.4;
// The assembly options' load_options with which a component is looked for in the input part's
// folder (NX_LOAD_FROM_SEARCH_FOLDERS: in the search folders; any other value: as NX finds it).
constexpr int NX_READ_LOAD_FROM_DIRECTORY = 0;
