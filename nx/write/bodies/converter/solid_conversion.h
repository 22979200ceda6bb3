// One run of the B-rep converter on a solid's neutral file: its command logged, the stale outputs
// of an earlier run removed, the converter started and waited for, its exit code reported, its
// progress file copied into the run's with the solid summary read on the way, and the decision
// whether there is anything to import.
#pragma once

#include "nx/write/bodies/converter/converter_arguments.h"
#include "nx/write/bodies/converter/converter_progress.h"

// The converter's exit codes after which its transmit file is imported whatever the progress
// file says: all made, and some failures written.
constexpr int HEXMEND_EXIT_OK = 0;
constexpr int HEXMEND_EXIT_WRITE_ERRORS = 1;

struct Solid_Conversion {
    bool started = false; // false after the "cannot be invoked" lines (the write status set)
    int exit_code = 0;
    Converter_Summary summary; // counts -1 unless read
    bool import = false;       // the exit code or the progress file says a transmit file was made
};

Solid_Conversion convert_solid(const Solid_Converter_Call& call, const char* kind_word);
