// The environment of the outside programs the solid writer and the JT output start: the folders
// of the converter, its schema files and its temporary files, its progress file, the
// post-processor and the switches that keep temporary files. Read once per part written (and
// by the JT output once per run), never per solid; afterwards only read.
#pragma once

#include "nx/write/settings/nx_write_environment.h"

struct Converter_Environment {
    Nx_Env_Text temp_dir;         // KWC_TEMP_DIR: where the temporary folders go
    Nx_Env_Text load_lib;         // KWC_LOAD_LIB: the converter's folder
    Nx_Env_Text install;          // KW_INST: the installation folder
    Nx_Env_Text schema;           // P_SCHEMA: the Parasolid schema folder
    Nx_Env_Text prog_file;        // KWC_PROG_FILE: the converter's progress file, less "a6"
    Nx_Env_Text ge_proc;          // KWC_GE_PROC: the user's transmit-file post-processor
    bool no_del_ps_files = false; // KWC_NO_DEL_PS_FILES: transmit and neutral files kept
    bool retain_gco = false;      // KWC_RETAIN_GCO: neutral files kept
};

extern Converter_Environment converter_environment;

// Reads every variable above into converter_environment.
void read_converter_environment();
// Reads them unless they were read since the last reset_converter_environment.
void ensure_converter_environment();
// The next ensure_converter_environment reads them again.
void reset_converter_environment();
