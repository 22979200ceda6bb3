// Drawing patterns (NX type 10): their data kept in the run's list while the drawings are read,
// and the list's processing after them.
#pragma once

#include <string>

#include "platform/nx/nx_tokens.h"

// One pattern met, in the order met. Names of any length are kept whole (NX's fields hold 30, 32
// and 31 characters; a name at the limit would lose its end in fixed room).
struct Pattern_Info {
    std::string name;
    std::string part_name;
    int view_dep = 0;
    int status = 0;
    double orientation[9] = {};
    double origin[3] = {};
    double scale = 0;
    tag_t view_tag = NULL_TAG;
    std::string view_name;
    tag_t drawing_tag = NULL_TAG;
    int drawing_units = 0;
    Pattern_Info* next = nullptr;
};
// The run's list (null when empty) and its emptying (before the drawings pass).
Pattern_Info* pattern_info_list();
void clear_pattern_info_list();
// The pattern's data appended to the list: 0, or uc5822's failing status (an error, the read
// status set).
int RD_pattern_info_UG(tag_t pattern, const char* view_name, tag_t view, tag_t drawing, int units);
// After the drawings pass: the list handed, in its order, to the pattern parts' reader's input
// (nx_reader_state.patterns, read by read_pattern_parts_ug: a part name without ".prt", status 1
// for a pattern part NX no longer finds where it was placed from, the view's tag as view_value and
// the drawing's as view_id). The list is emptied. 0.
int process_ug_patterns();
