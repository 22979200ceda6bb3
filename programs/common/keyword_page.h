// The user page texts of the keywords: what each means, its value and its
// default, and the keyword section of a program's user page written from its
// keyword tables with these texts (a test keeps each page and its tables in step).
#pragma once

#include <string>

#include "programs/common/keyword_rules.h"

struct Keyword_Help {
    const char* keyword; // the row's text (the first of a prefix list)
    const char* value;   // what follows it, empty for a switch
    const char* meaning;
    const char* initial; // the default
};

// The texts of a row of the shared tables (shared_options.h); null when none.
const Keyword_Help* shared_keyword_help(const char* keyword);

// The keyword section: for each stage, each table with one row per keyword
// (a row that an earlier table of the stage already matches is left out: the
// parser never reaches it), with the texts help gives.
// Each table's heading names its stage with stage_word ("stage", "chain").
std::string keyword_page_section(const Keyword_Stage* stages, int stage_count,
                                 const Keyword_Help* (*help)(const char* keyword),
                                 const char* stage_word = "stage");
