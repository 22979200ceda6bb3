// The state of one annotation text being parsed into a dimension2's text record, and the steps
// the grammar and the line walk share (inside the text reader only).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"

struct Gco_char_block2;
struct GCO_Dim2_Subtext;

namespace pmi_text {

enum Frame_Mode { FRAME_NONE = 0, FRAME_SINGLE = 1, FRAME_COMPOSITE = 2 };
constexpr int NO_SUBTEXT = -1;

// The first sub-text's parameters once set: what the size, gap, spacing, font, density and slant
// codes scale or fall back to.
struct Base_Params {
    double height = 0, width = 0, gap = 0, line_spacing = 0;
    int font_id = 0;
    int density = 0;  // as NX gave it
    double slant = 0; // degrees
};

// One call's parser: the state lives for one text only, so texts never see each other's.
struct Text_Parse {
    Gco_char_block2* block = nullptr;
    tag_t tag = NULL_TAG;
    double* origin = nullptr;     // the entry's origin: a stacked text's inner line breaks raise y
    int current = 0;              // index into block->stxt
    bool fresh = true;            // the current sub-text was just started and holds nothing
    std::vector<int32_t> pending; // codes of the current sub-text not stored yet (no fixed room)
    int frame_mode = FRAME_NONE;
    bool frame_open = false;
    bool utf8 = false;
    bool score_open = false;
    bool stacked = false;       // a stacked text code was seen (for the rest of the call)
    bool stacked_start = false; // and its lower part has not begun
    int separator = NO_SUBTEXT; // the sub-text of a "<&90><+><&90>" sequence
    std::vector<char> f_lines;  // per line number: the line belongs to a GD&T frame
    Base_Params base;
    bool failed = false; // memory ran out: the record is dropped
};

GCO_Dim2_Subtext* current_subtext(Text_Parse& t);
void add_text_char(Text_Parse& t, int code);
// Every byte of the text as a signed 8-bit code.
void add_text_chars(Text_Parse& t, const std::string& text);
void end_text_string(Text_Parse& t);
void new_subtext(Text_Parse& t);
// Stores the pending codes when there are any, and starts a new sub-text when the current one
// holds something (or when also is set).
void close_subtext(Text_Parse& t, bool also = false);
void set_utf8_string(Text_Parse& t, const std::string& line);
void set_line_flag(Text_Parse& t, int line);
void clear_line_flag(Text_Parse& t, int line);
bool line_flag(const Text_Parse& t, int line);
void drop_last_subtext(Text_Parse& t);

// The font name of font_id in the display part's first font table; false when NX names none.
bool ask_font_name(int font_id, std::string* name);

// The codes of the grammar's tables, shared by the literal form; 0 for a key without a row.
int hash_symbol(char x);        // '#x'
int dollar_code_symbol(char x); // '$x' inside a code
int amp_letter_symbol(char x);  // '&x' (not the "&DP" pair)
int amp_number_symbol(long n);  // '&n' 1 .. 15
int letter_symbol(char x);      // '(', ')', 'E', 'J', 'M', 'O', 'P', 'S'
int escape_symbol(char x);      // '$x' outside a code
// A 'B' code's number of blanks, at least 1 and bounded; *non_integer when it warns.
int blank_count(double x, bool* non_integer);

// Parses one line of the text (the control codes, frames, scores, stacked texts, escapes and
// byte rules) into the record.
void parse_text_line(Text_Parse& t, const std::string& line);

} // namespace pmi_text
