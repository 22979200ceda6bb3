// The main routine of v4toneutral (also started as v4_prepmode), its run of
// the read and the neutral-file write, its run header and its signal handler.
#pragma once

#include <string>
#include <vector>

constexpr const char* NEUTRAL_VERSION = "29.2.001";

// Completion codes of the program.
enum Neutral_Completion : int {
    NEUTRAL_DONE = 0,
    NEUTRAL_FAILED = 1,
    NEUTRAL_USAGE = 3,
    NEUTRAL_NO_INPUT = 5,
};

// The arguments of a run under the second name: the program, the input, the
// surface-check file made from the input's name, then the rest. Empty when the
// program name does not end in "v4_prepmode"; ok is false when it does but the
// input's file name holds no ".model" (or there is no input).
struct Prep_Arguments {
    bool prep = false;
    bool ok = true;
    std::vector<std::string> words;
};
Prep_Arguments prep_mode_arguments(int argc, char** argv);

// The surface-check file name: the file name's last ".model" and all after
// it replaced by ".fcp"; empty when the file name holds no ".model".
std::string prep_mode_output_name(const std::string& input);

int v4toneutral_main(int argc, char** argv);

// input: the model's title record (kind negative) or the file name (1, 2).
void run_cat_to_neutral(const char* input, const char* output, int kind, const char* version);
void print_neutral_run_header(char** argv, const char* version);
[[noreturn]] void on_fatal_signal(int signal_number);
