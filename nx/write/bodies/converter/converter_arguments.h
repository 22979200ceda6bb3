// The argument vectors of the outside converters, built from the run's settings, their log line,
// and their run. Every item is one argument; the paths go in double quotes, which the child
// does not see.
#pragma once

#include <string>
#include <vector>

using Argument_Vector = std::vector<std::string>;

// The B-rep converter's call: its five fixed items, and the solid it takes from a shared file.
struct Solid_Converter_Call {
    std::string program;       // the converter's path
    std::string neutral_file;  // base.gco
    std::string base;          // its output name without extension
    std::string progress_file; // the converter's progress file
    bool brep = true;          // false: "from" id "to" id pick the solid of the shared file
    int id = 0;                // the solid's gco id
};

// The JT script's call.
struct Jt_Converter_Call {
    std::string script, neutral_file, jt_file, config, progress_file;
};

// "\"%s\"".
std::string quoted(const std::string& text);

// The fixed items, then the option words of the settings in their fixed order.
Argument_Vector solid_converter_arguments(const Solid_Converter_Call& call);
Argument_Vector jt_converter_arguments(const Jt_Converter_Call& call);

// The title on the info channel, each argument after it as " %s", then the line end.
void log_converter_command(const char* title, const Argument_Vector& arguments);

// The vector run as a child and waited for: its exit code, or run_process's start failure.
int run_argument_vector(const Argument_Vector& arguments);
// True for the codes run_process gives a program it could not start (not found, not runnable).
bool is_start_failure(int code);
