// How a keyword row of the option parser matches a word.
#pragma once

#include <cstring>

#include "programs/v4toneutral/option_keywords.h"
#include "runtime/settings_tables.h"

enum Keyword_Match {
    CASE2,       // all lower case or all upper case, exactly
    EXACT,       // only the form shown
    ANY_CASE,    // exactly, whatever the case
    PREFIX2,     // the word begins with the text, in lower or in upper case
    PREFIX_LIST, // the word begins with one of the NUL-separated texts (list ends with "\0")
};

struct Keyword_Rule {
    Keyword_Match match;
    const char* text;
    void (*apply)(Option_Cursor& c);
};

// One keyword table of the parser, for the option page and the tests.
struct Keyword_Table_View {
    const char* title; // null past the last table of a stage
    const Keyword_Rule* rows;
    size_t count;
};
// The n-th table of each stage: stage 1 names, numbers, switches; stage 2
// progress channels, reader keywords.
Keyword_Table_View stage_one_keyword_table(int n);
Keyword_Table_View stage_two_keyword_table(int n);

bool keyword_rule_matches(const Keyword_Rule& rule, const char* word);

// A row whose setting belongs to a subsystem: the subsystem's own keyword
// function sets it, so the reader reads what the command line gave.
using Subsystem_Keyword = int (*)(int word_count, char** words, int* position);
template <Subsystem_Keyword F>
void subsystem_keyword(Option_Cursor& c)
{
    F(c.argc, c.argv, &c.position);
}

// Applies the first row that matches the word at the cursor; 1 when one did.
template <size_t N>
int apply_keyword_rules(const Keyword_Rule (&rules)[N], Option_Cursor& c)
{
    for (const Keyword_Rule& rule : rules)
        if (keyword_rule_matches(rule, c.word())) {
            rule.apply(c);
            return 1;
        }
    return 0;
}
