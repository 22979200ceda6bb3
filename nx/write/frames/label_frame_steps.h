// The steps of the label frame analysis that the dimension variant does not have: the retyping of
// the texts around the frame, the choice of the value texts, the removal of empty value texts,
// the frame kind decided by counting lines, and the separators given to value texts only. They
// work on the analysis copy only.
#pragma once

#include <limits>
#include <vector>

#include "nx/write/frames/frame_analysis_steps.h"

struct GCO_Dimension2;
struct GCO_Text_Frame;
struct Gco_char_block2;

namespace label_frames {

// A composite frame of a label: three frame coordinates (two rows) and three value lines (one per
// row and the tall cell between them) give two text lines.
constexpr int COMPOSITE_FRAME_COORDS = 3;
constexpr int COMPOSITE_VALUE_LINES = 3;
constexpr int COMPOSITE_LINE_COUNT = 2;

// The first separator's position when it was not recorded (a single frame, or a composite one
// without a second separator): no separator lies there, so none is skipped by position and a
// frame whose left edge is at 0 keeps its edge separators.
constexpr double NO_FIRST_POSITION = -std::numeric_limits<double>::infinity();

// What the scan of the label's texts records; text indices, -1 for none.
struct Label_Groups {
    int first_value = -1;
    int last_value = -1;
    int first_framed_value = -1;
    std::vector<int> before; // texts of the before group, in order
    std::vector<int> after;
    int before_subtexts = 0;
    int after_subtexts = 0;
    int before_framed = 0; // texts of the group that have a text frame
    int after_framed = 0;
    int others = 0;
    std::vector<int> gdt; // one entry per GD&T character: its text's index
};

// Everything one label analysis keeps between its steps; the template is owned.
struct Label_Work {
    const GCO_Dimension2* given = nullptr;
    GCO_Dimension2* copy = nullptr;
    Frame_Line_Axis axis = Frame_Line_Axis::y;
    GCO_Text_Frame* frame_template = nullptr;
    Frame_Box box;
    Label_Groups groups;
    Frame_Pass before_pass;
    Frame_Pass after_pass;
    std::vector<double> value_lines;
    std::vector<double> before_lines;
    std::vector<double> after_lines;
    Frame_Lines lines;
    int kind = 0;
    int line_count = 0;
    int first_separator = -1; // graphics indices
    int second_separator = -1;
    double first_position = NO_FIRST_POSITION;
    Separator_Rows rows;

    Label_Work() = default;
    Label_Work(const Label_Work&) = delete;
    Label_Work& operator=(const Label_Work&) = delete;
    ~Label_Work();
};

// Gives the value texts, in order, the separators before their cells and the row ends (the
// previous value text's list of two at a new row).
void assign_value_separators(Label_Work* w);

// A text holds no character other than blanks.
bool is_blank_text(const Gco_char_block2* text);

// After the "all" pass removed frames: texts before the first text within the frame become
// prefixes, those up to the last within it values, the rest suffixes (all when none was within).
void retype_around_frame(GCO_Dimension2* copy, int first_within, int last_within);

// Makes sure a value text exists (the last before-group text, else text 0) and makes every text
// that holds a GD&T character a value text.
void choose_value_texts(GCO_Dimension2* copy);

// Records the groups; writes the scan's debug lines when told to.
Label_Groups scan_label_groups(const GCO_Dimension2* copy, bool write_lines);

// Removes the value texts holding only blanks, from the last to the first; how many went. Each
// removed index is appended to removed (in removal order) for the caller's index bookkeeping.
int remove_blank_value_texts(GCO_Dimension2* copy, std::vector<int>* removed);

// Moves text from to place to (to < from); the texts between move one place later.
void move_text_forward(GCO_Dimension2* copy, int from, int to);

// A text index after the removal of text removed (-1 when it was that text).
int index_after_removal(int index, int removed);
// A text index after text from moved forward to place to.
int index_after_move(int index, int from, int to);

// The frame kind and line count from the frame coordinates' and value lines' counts; false when
// they do not fit either kind.
bool kind_from_line_counts(int frame_coords, int value_lines, int* kind, int* line_count);

// Retypes the value texts whose first sub-text lies at or beyond the lowest or highest frame
// coordinate (prefix before the first value text that stays, suffix otherwise); how many.
int retype_outlying_values(GCO_Dimension2* copy, Frame_Line_Axis axis, double lowest,
                           double highest);

} // namespace label_frames
