// A run never writes over its own input: a file it would write (the output,
// the progress file, a side file) that is the input file itself, whatever the
// path that names it, is refused before anything is written.
#pragma once

#include <string>
#include <vector>

// A file the run would write: what it is ("CATIA file") and its path.
struct Run_Output {
    std::string what;
    std::string path;
};

// The first output that is the input file (the same file on the same device;
// a name that does not exist yet is none), or null.
const Run_Output* output_naming_input(const char* input, const std::vector<Run_Output>& outputs);

// The refusal on the screen channel: "Error - the %s %s is the input file -
// nothing is written\n". True when an output named the input.
bool refuse_output_naming_input(const char* input, const std::vector<Run_Output>& outputs);

// What a CATIA V4 output run writes: the CATIA file, the progress file and the side files its
// settings ask for (the properties file with gvp, the surface check file with surf_check).
std::vector<Run_Output> catia_run_outputs(const char* catia_file);
