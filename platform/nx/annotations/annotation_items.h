// The items of the annotation data walk as the calls on one item find them again: the drafting
// object a data block names, and its item at a place of the walk. Helpers inside the stand-in's
// calls; no journal line of their own.
#pragma once

#include "platform/nx/core/store.h"
#include "platform/nx/drafting/dimension_measures.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_labels.h"

#include <cstddef>
#include <vector>

namespace nx {

class Call;

// The item the data block names, as its object gives it now, when it is of the type, and its
// object: else null with the status (NX_status_wrong_type for a block of another item type, NX_status_bad_value for
// one that names no such item now, the object's status).
Object* ann_item_of_type(const int data[NX_ANN_DATA_SIZE], int type, Ann_Item* item, int* status);
// An assorted parts dimension's or drafting aid's items in the walk's order: each line entry a
// dimension line of its segments, each arc one of one segment (its end a turn on when given below its start), each string a text of one line at
// its origin, each arrow of its own arrowhead type (NX_ARROWHEAD_CLOSED for a type outside them)
// and number. Empty for any other object.
std::vector<Ann_Item> assorted_items(const Object& object);
// A label's or GD&T symbol's items in the walk's order: its leader (form NX_ANN_LINE_LEADER) from
// its end to the text origin (x, y as kept), its rows as one text at its origin, and the arrow at
// the leader's end pointing along it, of the first arrowhead type of its preferences (closed
// outside the types), number 1. No leader nor arrow when the end lies on the origin. Empty for
// any other object.
std::vector<Ann_Item> label_items(const Object& object);
// The texts of an annotation as the renderer lays them out: a dimension's value and appended
// texts, a label's or GD&T symbol's rows as one text with its drafting aid text preferences, a
// note's own texts; none when its preferences hold no text values.
std::vector<Note_Text> annotation_texts(const Object& o);

// The text values (size, aspect ratio, gap, line spacing) that start at `at` among drafting
// preferences; false, the text unchanged, when the preferences hold none there (text_box.cpp).
bool text_preferences(const std::vector<double>& reals, int at, Note_Text* text);
// A text's glyphs as the renderer lays them out, in the text's own frame (x along its baseline
// from its origin, y up): its widest line's width, its glyphs' top and their lowest baseline;
// drawn false when it lays out no glyph (text_box.cpp).
struct Text_Extent {
    double width = 0, top = 0, bottom = 0;
    bool drawn = false;
};
Text_Extent text_extent(const Note_Text& text);

// A dimension's text records in their order (nx_uf_dimensions.h; dimension_texts.cpp): type
// NX_DIM_TEXT_*, origin, the value text's angle (degrees), lines; size, aspect ratio, gap and
// line spacing from its kind's preferences (the dimension's own, else its part's; left 0 when
// they hold none) and height as laid out. None for an assorted parts dimension or another object.
std::vector<Note_Text> dimension_text_records(const Object& dimension);
// The lines of the frames drawn round those records (form NX_ANN_LINE_BASIC_TOL_BOX or
// NX_ANN_LINE_DUAL_BRACKET, one segment each, origin the start at the text's z, end the end).
std::vector<Ann_Item> dimension_frame_lines(const Object& dimension,
                                            const std::vector<Note_Text>& records);
// A dimension's items in the walk's order: the lines it draws, its frames' lines, its arcs, its
// text records (each a text item of its type's form), its arrows.
std::vector<Ann_Item> dimension_walk_items(const Object& dimension);

// A label's or GD&T symbol's leaders now (as set, else its one from its making; deleted objects
// left out) and its symbols, laid out in one block of the one allocator after a head of
// head_size bytes (a multiple of a double's size) that the caller fills; false without memory.
struct Leader_Block {
    unsigned char* block = nullptr;
    int num_leaders = 0;
    UF_DRF_label_leader_s* leaders = nullptr;
    int num_symbols = 0;
    UF_DRF_label_symbol_s* symbols = nullptr;
};
bool hand_out_leader_block(const Object& o, std::size_t head_size, Leader_Block* out);
// The same as a label info block (null without memory).
UF_DRF_label_info_t* hand_out_label_info(const Object& o);
// The journal's outputs of a leader block.
void journal_leaders(Call& c, int num_leaders, const UF_DRF_label_leader_s* leaders,
                     int num_symbols, const UF_DRF_label_symbol_s* symbols);

} // namespace nx
