// The keyword tables of the batch programs' option parsers: a cursor over the
// words of the command line, and rows that say how a keyword matches a word and
// what it does. A program's parser walks the words and tries its tables on each.
#pragma once

#include <cstddef>
#include <cstring>

#include "runtime/settings_tables.h"

struct Shared_Options;

struct Option_Cursor {
    int argc;
    char** argv;
    int position;           // the word being tested; a keyword taking values moves it onto them
    char* mask_name;        // the main routine's buffer (MASK_NAME_SIZE bytes)
    Shared_Options* shared; // the program's copy of the settings both programs show

    const char* word() const { return argv[position]; }
    // The word after the current one, or null at the end of the list.
    const char* next(int k = 1) const { return position + k < argc ? argv[position + k] : nullptr; }
    void take(int k = 1) { position += k; }
};

// Lenient numbers: the leading number of the word, 0 when it has none.
double option_real(const char* word);
int option_int(const char* word);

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

// One keyword table of a parser, for the option page and the tests.
struct Keyword_Table_View {
    const char* title; // null past the last table of a stage
    const Keyword_Rule* rows;
    size_t count;
};

// One stage (or chain) of a parser: its n-th table, the title null past the last.
using Keyword_Stage = Keyword_Table_View (*)(int n);

bool keyword_rule_matches(const Keyword_Rule& rule, const char* word);

// The first row of the view that matches the word; null when none does.
const Keyword_Rule* matching_rule(const Keyword_Table_View& view, const char* word);

// A row whose setting belongs to a subsystem: the subsystem's own keyword
// function sets it, so the reader or writer reads what the command line gave.
using Subsystem_Keyword = int (*)(int word_count, char** words, int* position);
template <Subsystem_Keyword F>
void subsystem_keyword(Option_Cursor& c)
{
    F(c.argc, c.argv, &c.position);
}

// Applies the first row that matches the word at the cursor; 1 when one did.
int apply_keyword_view(const Keyword_Table_View& view, Option_Cursor& c);
template <size_t N>
int apply_keyword_rules(const Keyword_Rule (&rules)[N], Option_Cursor& c)
{
    return apply_keyword_view(Keyword_Table_View{"", rules, N}, c);
}
