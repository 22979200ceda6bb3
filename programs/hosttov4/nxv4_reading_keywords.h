// The NX reading keywords of hosttov4's command line, split over two row files (pass A in
// nxv4_reading_keywords.cpp, the switches of passes B, C and D in nxv4_reading_switches.cpp),
// and the value rules both use. Each keyword sets the setting where the NX reader reads it:
// addin_options (addin/options/addin_settings.h) and the homes the add-in's rows set too.
#pragma once

#include <string>

#include "programs/hosttov4/nxv4_keywords.h"

// The rows of passes B, C and D (an empty view for the others).
Keyword_Table_View nxv4_reading_switch_rows(Nxv4_Pass pass);

// A word that begins with a number: true and *value; a word with no number in front is no value.
bool nxv4_leading_number(const char* word, double* value);
// The next word into *target and consumed when it is a number in (low, high), low itself allowed
// when low_inclusive; false, the word left, otherwise.
bool nxv4_take_number(Option_Cursor& c, double* target, double low, double high,
                      bool low_inclusive = false);
// The next word copied into *target and consumed when there is one.
bool nxv4_take_text(Option_Cursor& c, std::string* target);
// A missing-value message on the standard output; with read_status the read status becomes 1.
void nxv4_missing(const char* message, bool read_status);

// Rows that store a value, and the four words of an any-case switch (x, x_on on; no_x, x_off off).
#define NXV4_SET(match, text, lvalue, v)                                                           \
    Keyword_Rule                                                                                   \
    {                                                                                              \
        match, text, [](Option_Cursor&) { lvalue = v; }                                            \
    }
#define NXV4_SWITCH(text, lvalue)                                                                  \
    NXV4_SET(ANY_CASE, text, lvalue, 1), NXV4_SET(ANY_CASE, text "_on", lvalue, 1),                \
        NXV4_SET(ANY_CASE, "no_" text, lvalue, 0), NXV4_SET(ANY_CASE, text "_off", lvalue, 0)
