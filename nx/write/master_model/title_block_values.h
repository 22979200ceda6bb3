// Shortening of title-block attribute values taken from notes: a value longer than the room its
// title has loses, stage by stage and only while still too long, the blanks of a document
// number, cosmetic and trailing controls, fonts 2 and 3, font changes in front of digits,
// repeated font changes and the controls of very short fields; chopping comes last, when asked.
#pragma once

#include <cstddef>
#include <string>

// The title whose blanks may go.
inline constexpr const char* NX_TITLE_DOC_NUMBER = "JX_CDF_DOC_NUMBER";
// A maximum length of 0 (a title the mapping table does not hold) sets no limit.
constexpr int NX_ATTR_LEN_NO_LIMIT = 0;
// remove_leading_controls acts only for fields this short or shorter.
constexpr int NX_ATTR_SHORT_FIELD_MAX = 4;

// Shortens value (never lengthens it) towards max_len. Returns non-zero when an early stage made
// it fit (cosmetic controls, fonts 2 and 3, leading controls), 0 otherwise. Without chop the
// value may stay too long.
int shorten_attr_value(const char* title, std::string& value, int max_len, bool chop);

// Trailing control sequences cut; if that fits, 1 with the cut text. Otherwise the sequences
// <C...> and <G...> left out: non-zero when one was, 0 (out untouched) when none was.
int remove_cosmetic_controls(const std::string& text, int max_len, std::string& out);
// <F2...> and <F3...> become <F>; 1 when something changed (out holds the new text), else 0.
int consolidate_font_controls(const std::string& text, std::string& out);
// text[pos] is a '<'. A font control standing only before digit-like characters is not
// required: pos moves to the first digit-like character after it (or the text's end).
bool is_font_control_required(const std::string& text, size_t& pos);
// For max_len of NX_ATTR_SHORT_FIELD_MAX or less and a text beginning with '<': every closed
// control sequence removed. Non-zero when one was (out holds the new text), else 0.
int remove_leading_controls(const std::string& text, int max_len, std::string& out);
