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

bool keyword_rule_matches(const Keyword_Rule& rule, const char* word);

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
