// Text runs: a drafting string of 32-bit neutral character codes cut into
// runs whose characters all lie in one character set (font_table.h), each
// run a text element of its own with the graphism of its set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The longest run a text element holds.
constexpr int CATIA_TEXT_RUN_MAX = 132;
constexpr int CATIA_GRAPHISM_NAME_BYTES = 21; // "CHR_" or "NLS_", a set name, a terminator

struct Catia_Text_Run {
    unsigned char chars[CATIA_TEXT_RUN_MAX] = {}; // set positions
    int length = 0;                               // stored, at most CATIA_TEXT_RUN_MAX
    char graphism[CATIA_GRAPHISM_NAME_BYTES] = {};
    double width = 0.0; // W, in the units of the sub-text's width; counts cut characters too
    int taken = 0;      // characters of the string the run stands for
};

// The drafting character sets in the order the splitter tries them (the
// sets of kind 6 of the table).
struct Catia_Charset_List {
    std::vector<int> numbers;
    std::vector<std::string> names;
};
// The list of kind-6 sets; empty when there is none (or no memory for it).
void fetch_drafting_charsets_catia(Catia_Charset_List* list);

// "CHR_" and the set name when it begins with 'D' or 'K', else "NLS_" and it.
void graphism_name_catia(const char* set, char out[CATIA_GRAPHISM_NAME_BYTES]);

// Cuts the n codes into runs, trying the sets in list order from the first
// for every run. A code that no set holds and that stands after a run's first
// character is overwritten by a blank (32) in codes. Every character adds
// w x ics to its run's width, 1.25 w x ics for positions 98 to 122 of "DSFT",
// "DSIS" and "DSES". Special strings: font "KANJ" is one run of the codes'
// low bytes and two blanks ("CHR_KANJ", width 0); no characters one empty run
// in "CHR_DSUS"; a first code that no set holds makes the whole string one
// run of its "DSUS" positions, '*' where "DSUS" lacks one, in "CHR_DSFT" with
// width n x w x ics (with "Warning unable to map text\n" at the drafting
// debug level). Runs are cut at CATIA_TEXT_RUN_MAX characters.
std::vector<Catia_Text_Run> split_text_runs(int32_t* codes, int n, const char* font_name,
                                            const Catia_Charset_List& sets, double w, double ics);
