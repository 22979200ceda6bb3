// The machinery of the add-in's keyword loop: the cursor over the word array,
// the rows that match a word and what a matching row does, and the value rules
// every row follows (plain values, checked values, values read in place).
#pragma once

#include <cstddef>
#include <string>

// The caller's mask file name buffer: the parsers write at most this many bytes.
enum { MASK_PATH_SIZE = 32768 };
using Mask_Path_Buffer = char[MASK_PATH_SIZE];

struct Addin_Option_Cursor {
    int count;
    char** words;
    int position;
    Mask_Path_Buffer* mask;
    // The part name of the caller's array (word 1), which equip_id copies.
    const char* part_name;

    const char* word() const { return position < count ? words[position] : nullptr; }
    // The n-th word after the current one, or null past the end.
    const char* next(int n = 1) const
    {
        return position + n < count && position + n >= 0 ? words[position + n] : nullptr;
    }
    void take(int n = 1) { position += n; }
};

enum Addin_Keyword_Match : int {
    CASE2,     // all lower case or all upper case, exactly
    EXACT,     // only the spelling given
    ANY_CASE,  // exactly, whatever the case
    PREFIX,    // begins with the text, exactly as given
    PREFIX2,   // begins with the text, in lower or in upper case
    CONTAINS2, // contains the text, in lower or in upper case
};

// A row: when the word matches, apply runs; without apply, *target := value.
struct Keyword_Row {
    Addin_Keyword_Match match;
    const char* text;
    void (*apply)(Addin_Option_Cursor& c);
    int* target;
    int value;
};

struct Keyword_Group {
    const Keyword_Row* rows;
    size_t count;
};

template <size_t N>
constexpr Keyword_Group keyword_group(const Keyword_Row (&rows)[N])
{
    return Keyword_Group{rows, N};
}

// Row makers: a setting := value; a row with its own action; and the four
// words of an on/off switch (x, x_on give 1; no_x, x_off give 0; any case).
#define ADDIN_SET(match, text, target, value)                                                      \
    Keyword_Row                                                                                    \
    {                                                                                              \
        match, text, nullptr, target, value                                                        \
    }
#define ADDIN_DO(match, text, apply)                                                               \
    Keyword_Row                                                                                    \
    {                                                                                              \
        match, text, apply, nullptr, 0                                                             \
    }
#define ADDIN_ON_OFF(text, target)                                                                 \
    ADDIN_SET(ANY_CASE, text, target, 1), ADDIN_SET(ANY_CASE, text "_on", target, 1),              \
        ADDIN_SET(ANY_CASE, "no_" text, target, 0), ADDIN_SET(ANY_CASE, text "_off", target, 0)

bool keyword_matches(Addin_Keyword_Match match, const char* text, const char* word);
// Applies the first row of the group that matches the word at the cursor.
bool apply_keyword_group(const Keyword_Group& group, Addin_Option_Cursor& c);
// Tries the tables in order as one group: the first matching row of the first
// table that has one wins.
bool apply_first_group(Addin_Option_Cursor& c, const Keyword_Group* const* tables, int table_count);

// ---- value rules ----

// A whole word that is a finite number (integer): true and *value, else false.
bool number_word(const char* word, double* value);
bool integer_word(const char* word, int* value);
// The longest leading number of a word, 0 when none (plain values).
int lenient_int(const char* word);
double lenient_double(const char* word);

// The next word into a text setting when there is one; true when taken. A copy
// that cannot be made leaves the word in place and the setting empty.
bool take_text(Addin_Option_Cursor& c, std::string* target);
// The same into a fixed field; a value that does not fit is refused whole with
// "Error - <what> name too long - ignored\n", and the word is still consumed.
bool take_path(Addin_Option_Cursor& c, char* target, size_t size, const char* what);
// A following number in (low, high) into *target, consumed; false otherwise.
bool take_number_in(Addin_Option_Cursor& c, double* target, double low, double high);

// A missing-value message on the standard output; status 1 sets the read status.
void missing_value(const char* message, bool status);
