// The steps the two frame analyses (dimensions with appended texts, labels) share: the frame
// box, the texts inside it, the line positions of a text group, the frame lines and separators,
// the separator rows, the first and second separators, the blank removal of sub-texts, the frame
// template copies and the completion of an unfinished frame. Every work list is a vector sized
// from what it holds, so a record with more texts, characters or lines than usual cannot run
// past one.
#pragma once

#include <initializer_list>
#include <vector>

#include "maths/vecmath.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/frames/frame_debug.h"

struct Gco_char_block2;

// Which coordinate tells a frame's lines apart: y for horizontal text, x for vertical text.
enum class Frame_Line_Axis { y, x };

// The line axis from text 0's base angle (radians): false for any angle but 0 or 90 degrees.
bool frame_line_axis(double base_angle, Frame_Line_Axis* axis);
// A point's coordinate on the line axis, and the other one (along the text).
double line_coordinate(const Vec2& p, Frame_Line_Axis axis);
double run_coordinate(const Vec2& p, Frame_Line_Axis axis);

// Whether a record can be analysed at all: texts, sub-texts, strings and graphics all present,
// every frame's graphics list as long as it says. Writes an error and gives false otherwise.
bool frame_record_usable(const GCO_Dimension2* dimension);

// ---- the frame box and the texts inside it

struct Frame_Box {
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

// The frame lines' box (graphics 4, sub-type 0); false and an all-zero box when there are none.
bool frame_lines_box(const GCO_Dimension2* dimension, Frame_Box* box);

// A group's first and last text and sub-text inside the frame; -1 while none was seen.
struct Frame_Text_Range {
    int first_text = -1, first_stxt = -1;
    int last_text = -1, last_stxt = -1;
};

// What a pass over texts inside the frame gives.
struct Frame_Pass {
    int counter = 0;    // in: the group's framed texts; +1 per frame added, -1 per removed
    bool found = false; // a sub-text of a listed text lies inside the box
    Frame_Text_Range range;
};

// For each non-negative text index of the list: texts with a sub-text inside the box (bounds
// included) extend the range and, given a template, get a copy of it when they have no frame or
// an empty one; texts wholly outside lose a frame that lists graphics. group names the pass in
// the debug lines ("all", "prefix", "suffix").
void find_texts_within_frame(GCO_Dimension2* copy, const GCO_Text_Frame* frame_template,
                             const std::vector<int>& positions, const Frame_Box& box,
                             Frame_Pass* pass, const char* group);

// ---- text groups

enum class Frame_Text_Group { value, before, after, other };
Frame_Text_Group frame_text_group(int text_type);

// The distinct line coordinates (0.001 apart) of the group's sub-texts, in first-seen order.
std::vector<double> get_text_line_positions(const GCO_Dimension2* copy, Frame_Line_Axis axis,
                                            Frame_Text_Group group);

// Whether the code is a GD&T character.
bool is_gdt_char(int code);
// Whether the text holds a GD&T character; its characters in all.
bool text_has_gdt_char(const Gco_char_block2* text);
int text_char_count(const Gco_char_block2* text);

// ---- frame lines and separators

// A frame line across the text direction.
struct Frame_Separator {
    int graphics = -1;   // index into the dimension's graphics
    double position = 0; // run coordinate of its start
    double length = 0;   // along the line axis
    double lower = 0;    // its lower line-axis end
    bool used = false;
};

struct Frame_Lines {
    std::vector<double> coordinates; // distinct line coordinates, ascending
    std::vector<Frame_Separator> separators;
    double run_min = FRAME_BOX_START_MIN, run_max = FRAME_BOX_START_MAX;
    double sep_min = FRAME_BOX_START_MIN, sep_max = FRAME_BOX_START_MAX;
    // Frame rows: the bands between neighbouring coordinates.
    int rows() const
    {
        return coordinates.size() < 2 ? 0 : static_cast<int>(coordinates.size()) - 1;
    }
    // Separator lengths differ: a composite frame.
    bool lengths_differ() const;
};

// Puts each frame line's line-axis ends in order (in the copy), and gathers the coordinates,
// the run extent and the separators. frame_lines only reserves room.
Frame_Lines get_frame_lines_and_separators(GCO_Dimension2* copy, Frame_Line_Axis axis,
                                           int frame_lines);

// Frame rows count from the top: row r is the band between coordinates nc-2-r and nc-1-r. The
// row whose band holds the line coordinate strictly inside, or -1.
int frame_row_of(const Frame_Lines& lines, double line_coordinate);
// The row after the current one, held at the last row.
int next_frame_row(const Frame_Lines& lines, int row);

// The first frame separator: at the left (lowest) run edge and, in a composite frame, of the
// largest length. Its index in lines.separators, or -1.
int find_first_separator(const Frame_Lines& lines);
// A composite frame's second separator: the first other one of the first one's length; -1.
int find_second_separator(const Frame_Lines& lines, int first);

// ---- separator rows

struct Row_Separator {
    int graphics = -1;
    double position = 0;
    bool used = false;
};
using Separator_Rows = std::vector<std::vector<Row_Separator>>;

// Every separator not yet used, but those at the first separator's position, in the row of its
// lower end, ascending by position; those within 0.001 of that position marked used.
Separator_Rows build_separator_rows(const Frame_Lines& lines, double first_position);
void print_separator_rows(const Separator_Rows& rows);
// The last separator not yet used over all rows in row order; -1 when all are used.
int last_unused_separator(const Separator_Rows& rows);
// The row's last separator; -1 for an empty or missing row.
int last_separator_of_row(const Separator_Rows& rows, int row);

// ---- frames of texts and sub-texts

// A copy of the frame whose list is exactly the entries; null (reported) when out of memory.
GCO_Text_Frame* frame_copy_with(const GCO_Text_Frame* frame, std::initializer_list<int> entries);
// The frame template: a copy of the frame reduced to the single entry 0.
GCO_Text_Frame* make_frame_template(const GCO_Text_Frame* frame);
// Replaces *holder (freed) by a copy of the frame with the entries; false when out of memory.
bool give_frame(GCO_Text_Frame** holder, const GCO_Text_Frame* frame,
                std::initializer_list<int> entries);
// Resizes the frame's list to exactly the entries; false when out of memory.
bool set_frame_list(GCO_Text_Frame* frame, std::initializer_list<int> entries);
// The first text with a text frame, or -1.
int first_framed_text(const GCO_Dimension2* copy);

// The message of the first line a removal of an emptied sub-text writes.
enum class Blank_Removal_Note { gdt_text, appended_text };
// Takes the blanks out of the text's sub-texts first..last (clipped to the text); a sub-text
// left empty is removed, the later ones move up, and the one moved in is examined next.
void remove_subtext_blanks(Gco_char_block2* text, int text_index, int first, int last,
                           Blank_Removal_Note note);

// An unfinished frame ends after text `last`: when it has no text frame, it gets the template
// with the last separator not yet used, three times. False when out of memory.
bool complete_frame(GCO_Dimension2* copy, int last, const GCO_Text_Frame* frame_template,
                    const Separator_Rows& rows);

// A GD&T text of more than one character loses its blanks (every sub-text; an emptied one is
// removed) and is warned about when it still holds more than one character.
void clean_gdt_text_blanks(GCO_Dimension2* copy, int text_index);
// The texts of the group inside the range lose the blanks of their sub-texts inside the range's
// sub-text bounds; emptied sub-texts are removed.
void tidy_framed_group(GCO_Dimension2* copy, Frame_Text_Group group, const Frame_Text_Range& range);

// The first and last text with a text frame or a framed sub-text; false when there is none.
bool framed_text_span(const GCO_Dimension2* copy, int* first, int* last);
// Every sub-text of texts first..last takes the font.
void set_span_font(GCO_Dimension2* copy, int first, int last, int font);
