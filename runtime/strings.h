// Plain-text helpers on 8-bit zero-terminated texts. A helper either changes
// its text in place, returns an allocation the caller frees, or returns a text
// kept in a process-wide buffer of its own (valid until its next call); each
// declaration says which.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

class Generic_Char_Linked_List;

// --- words of a line --------------------------------------------------------

// A word of a line and where it starts, so that a list after it can be read to the line's end.
struct Line_Word {
    std::string text;
    size_t start;
};

// The words of the line between blanks (only ' ' separates).
std::vector<Line_Word> split_blank_words(const std::string& line);

// --- formatting -----------------------------------------------------------

// The text printf would make of format and args, whole however long (args is
// left for the caller to end). An encoding error gives an empty text.
std::string format_text_va(const char* format, va_list args);

// --- case, blanks, fields -------------------------------------------------

// a-z become A-Z in place; null allowed.
void str_to_upper(char* text);
// A-Z become a-z in place; null allowed.
void str_to_lower(char* text);
// Removes trailing blanks (code 32 only, not tabs) in place; null allowed.
void trim_trailing_blanks(char* text);
// Copies field `index` of a fixed-column record: at most lengths[index]
// characters from record + offsets[index], terminated.
void extract_field(int index, const int* offsets, const int* lengths, const char* record,
                   char* destination);

// --- numbers and sorting --------------------------------------------------

// flags[i] = 1 for every number i < count named by a text such as "1,3-5 7".
void parse_number_ranges(const char* text, int count, int* flags);
// "  %s" with the local date and time (asctime form) on the info channel.
void print_time_now();
// Ascending bubble sort, stopping after a pass without an exchange.
void sort_doubles(double* values, int count);
// The same on ints, carrying the texts of the same positions along.
void sort_ints_with_texts(int32_t* values, char** texts, int count);
// Exchanges two owned texts of an array (either may be null).
void swap_text_entries(char** texts, int i, int j);

// --- comparisons and searches ---------------------------------------------

int text_equal_nocase(const char* a, const char* b);
// 1 when the suffix is shorter than the text and ends it (exact or ignoring case).
int text_ends_with(const char* text, const char* suffix, int exact);
int text_starts_with(const char* text, const char* prefix, int exact);
// One less than the start of the first occurrence, found without restarting a
// failed partial match (so -1 both at position 0 and when absent). Callers rely
// on this offset.
int find_substring(const char* text, const char* pattern);
// 1 when the pattern occurs anywhere in the text (full search).
int text_contains(const char* text, const char* pattern);
// Value of the n-th (from 0) run of decimal digits; -1 when there is none.
int nth_number_in_text(const char* text, int n);
int has_non_numeric_char(const char* text);
int is_all_digits(const char* text);
// 0 when the name is empty (or null) or is '#' followed only by digits, the form of a generated
// name; 1 otherwise.
int is_real_detail_name(const char* name);

// --- in-place edits --------------------------------------------------------

void text_remove_char(char* text, char c);
void text_remove_control_chars(char* text);
void text_replace_char(char* text, char a, char b);
void strip_quotes(char* text);
// Cuts the text at its last '.'; returns 0.
int strip_extension(char* text);
// The owned text (reallocated) gets "rest.ext"; 1, or 0 for null/empty arguments.
int replace_extension(char** text, const char* ext);

// --- new allocations (the caller frees) -----------------------------------

// The text without the suffix plus the replacement; null unless it ends with it.
char* replace_suffix(const char* text, const char* suffix, const char* replacement);
// Every occurrence of old replaced by new_text; null when nothing was replaced.
char* text_replace_all(const char* text, const char* old, const char* new_text);
// The owned text becomes text + tail; 1, or 0 for null/empty arguments.
int text_append_alloc(char** text, const char* tail);
// A copy with `extra` more bytes allocated.
char* text_dup_with_room(const char* text, int extra);

// --- results in a buffer of each helper -----------------------------------

const char* text_concat3(const char* text, const char* prefix, const char* suffix);
const char* substring_line(const char* text, int start, int n, const char* default_text);
// The wide text as UTF-8.
const char* wide_to_narrow(const wchar_t* wide);
// Latin-1 bytes above 126 as two-byte sequences; a new allocation.
char* to_utf8(const char* text);
int check_utf8(const char* text);
const char* getenv_percent(const char* name);
const char* expand_env_refs(const char* text);

// --- splitting into lists (every entry an owned copy) ---------------------

void split_words_quoted(const char* text, Generic_Char_Linked_List* list);
void split_at_char(const char* text, Generic_Char_Linked_List* list, char c);
// The same split under the name the stroked-text containers use: the list is cleared, then every
// run of printable bytes (32-126) between separators is appended; empty runs add nothing.
inline void split_to_char_linked_list(const char* text, Generic_Char_Linked_List* list, char c)
{
    split_at_char(text, list, c);
}
void split_at_char_keep_empty(const char* text, Generic_Char_Linked_List* list, char c);
void split_at_char_append(const char* text, Generic_Char_Linked_List* list, char c);
void split_at_char_append_raw(const char* text, Generic_Char_Linked_List* list, char c);
void split_lines(const char* text, Generic_Char_Linked_List* list);
