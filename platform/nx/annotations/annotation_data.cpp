// The annotation data of drafting objects: the items a search mask selects, cycled, the text of
// an item's segment and the ends of a line item's segments. A note's items are its texts, one
// each, its lines the segments; an associative dimension's what it draws, measured when asked; a
// crosshatch's its hatch lines, their pieces the segments, as its model stands when asked.
#include "platform/nx/annotations/annotation_items.h"
#include "platform/nx/annotations/crosshatch_geometry.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/drafting/dimension_measures.h"
#include "platform/nx/drafting/text_layout.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

using namespace nx;

namespace {

// What an item's data block holds (ours): the object, the item's place among all its items,
// its type.
constexpr int ANN_DATA_OBJECT = 0;
constexpr int ANN_DATA_ITEM = 1;
constexpr int ANN_DATA_TYPE = 2;

// A note or a dimension (an assorted parts one among them), a tabular note's section (no
// items: its cells are the note's own) or a smart model instance.
Object* drafting_object(tag_t tag, int* status)
{
    Object* o = alive(tag, status);
    if (o != nullptr && o->type != UF_drafting_entity_type && o->type != UF_dimension_type &&
        !is_tabular_section(*o) && !is_smart_model_instance(*o)) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    return o;
}

bool valid_mask(const int mask[NX_ANN_MASK_SIZE])
{
    return std::all_of(mask, mask + NX_ANN_MASK_SIZE, [](int m) { return m == 0 || m == 1; });
}

// Hatch line at (from 0) of a crosshatch as the model stands now: a line item, its pieces the
// segments and its first piece's start the origin; false past its last line.
bool crosshatch_line(Object& o, size_t at, Ann_Item* item)
{
    const Crosshatch_Kept& k = current_crosshatch(o);
    if (at >= k.line_pieces.size()) return false;
    item->type = NX_ANN_TYPE_LINE;
    item->form = NX_ANN_FORM_CROSSHATCH_LINE;
    item->segments = k.line_pieces[at];
    const auto first = k.pieces.begin() + static_cast<long>(k.line_starts[at]);
    item->origin[0] = first[0];
    item->origin[1] = first[1];
    item->end[0] = first[2];
    item->end[1] = first[3];
    item->pieces.assign(first,
                        first + static_cast<long>(item->segments) * NX_CROSSHATCH_PIECE_VALUES);
    return true;
}

bool crosshatch_object(const Object& o)
{
    return o.type == UF_drafting_entity_type && o.subtype == UF_draft_crosshatch_subtype &&
           o.drafting.crosshatch.made;
}

// Every item of a note or dimension in the walk's order: a note's texts, one each, its lines
// the segments; what an associative dimension draws, measured now, its frames and text records; an assorted parts object's
// pieces; a label's or GD&T symbol's leader, rows and arrow; a smart model instance's lines as
// one text. Other drafting objects but crosshatches (crosshatch_line) have none yet.
std::vector<Ann_Item> object_items(const Object& o)
{
    // A PMI dimension without data draws nothing of its own but the texts it was given.
    if (measured_dimension(o) || (o.type == UF_dimension_type && !o.drafting.assorted &&
                                  !o.drafting.dimension_texts.empty()))
        return dimension_walk_items(o);
    if (o.drafting.assorted) return assorted_items(o);
    if (o.drafting.label.made) return label_items(o);
    std::vector<Ann_Item> items;
    const bool note = o.type == UF_drafting_entity_type && o.subtype == UF_draft_note_subtype;
    if (!note && !is_smart_model_instance(o)) return items;
    for (const Note_Text& t : note ? o.texts : annotation_texts(o)) {
        Ann_Item i;
        i.type = NX_ANN_TYPE_TEXT;
        i.form = NX_ANN_FORM_NOTE_TEXT;
        i.segments = static_cast<int>(t.lines.size());
        std::copy_n(t.origin, 3, i.origin);
        i.radius_angle = t.angle;
        i.lines = t.lines;
        items.push_back(std::move(i));
    }
    return items;
}

bool selected(const Ann_Item& item, const int mask[NX_ANN_MASK_SIZE])
{
    return item.type >= NX_ANN_TYPE_LINE && item.type <= NX_ANN_TYPE_ARROW &&
           mask[item.type - NX_ANN_TYPE_LINE] != 0;
}

// The object's item at (from 0) of the walk, or false past its last. A crosshatch's is its hatch
// line there, reached at once: its walk may be long.
bool item_at(Object& o, size_t at, Ann_Item* item)
{
    if (crosshatch_object(o)) return crosshatch_line(o, at, item);
    std::vector<Ann_Item> items = object_items(o);
    if (at >= items.size()) return false;
    *item = std::move(items[at]);
    return true;
}

// The item at place (from 0) among those the mask selects, and where it is in the walk; false
// when there is none.
bool selected_item(Object& o, const int mask[NX_ANN_MASK_SIZE], int place, Ann_Item* item,
                   size_t* at)
{
    if (crosshatch_object(o)) {
        *at = static_cast<size_t>(place);
        return mask[NX_ANN_TYPE_LINE - NX_ANN_TYPE_LINE] != 0 && crosshatch_line(o, *at, item);
    }
    const std::vector<Ann_Item> items = object_items(o);
    int seen = 0;
    for (*at = 0; *at < items.size(); ++*at)
        if (selected(items[*at], mask) && seen++ == place) {
            *item = items[*at];
            return true;
        }
    return false;
}

// The text item the data block names, as the object gives it now, or false with the status.
bool item_text(const int data[NX_ANN_DATA_SIZE], Ann_Item* item, int* status)
{
    Object* o = drafting_object(static_cast<tag_t>(data[ANN_DATA_OBJECT]), status);
    if (o == nullptr) return false;
    const int at = data[ANN_DATA_ITEM];
    if (data[ANN_DATA_TYPE] != NX_ANN_TYPE_TEXT || at < 0 ||
        !item_at(*o, static_cast<size_t>(at), item) || item->type != NX_ANN_TYPE_TEXT) {
        *status = NX_status_bad_value;
        return false;
    }
    return true;
}

// The ends of segment (from 1) of a line item: its pieces', or origin and end for one of one.
void segment_ends(const Ann_Item& item, int segment, double start[2], double end[2])
{
    if (item.pieces.empty()) {
        std::copy_n(item.origin, 2, start);
        std::copy_n(item.end, 2, end);
        return;
    }
    const double* piece =
        item.pieces.data() + static_cast<size_t>(segment - 1) * NX_CROSSHATCH_PIECE_VALUES;
    std::copy_n(piece, 2, start);
    std::copy_n(piece + 2, 2, end);
}

// A note line's length: its laid-out width over the character width, in
// NX_UC5574_LENGTH_UNITS, rounded; 0 when the text has no width (its characters none either).
int note_line_length(const Note_Text& t, size_t line)
{
    const double cell = t.size * t.aspect_ratio;
    if (!(cell > 0) || !std::isfinite(cell)) return 0;
    std::vector<const char*> lines;
    for (const std::string& l : t.lines) lines.push_back(l.c_str());
    const Text_Layout_Start start{t.size, t.aspect_ratio, t.gap, t.line_spacing, t.font};
    const std::vector<Laid_Line> laid =
        lay_out_text(start, static_cast<int>(line + 1), lines.data());
    const double length = laid_line_width(laid[line]) / cell * NX_UC5574_LENGTH_UNITS;
    return length < INT_MAX ? static_cast<int>(std::lround(length)) : INT_MAX;
}

// The length uc5574 answers for segment (from 1) of the item the data block names.
int segment_length(const int data[NX_ANN_DATA_SIZE], int segment, const std::string& text)
{
    int status = 0;
    const Object* o = drafting_object(static_cast<tag_t>(data[ANN_DATA_OBJECT]), &status);
    const size_t at = static_cast<size_t>(data[ANN_DATA_ITEM]);
    if (o == nullptr || o->type != UF_drafting_entity_type || o->subtype != UF_draft_note_subtype ||
        at >= o->texts.size())
        return static_cast<int>(text.size());
    return note_line_length(o->texts[at], static_cast<size_t>(segment) - 1);
}

} // namespace

Object* nx::ann_item_of_type(const int data[NX_ANN_DATA_SIZE], int type, Ann_Item* item,
                             int* status)
{
    Object* o = drafting_object(static_cast<tag_t>(data[ANN_DATA_OBJECT]), status);
    if (o == nullptr) return nullptr;
    if (data[ANN_DATA_TYPE] != type) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    const int at = data[ANN_DATA_ITEM];
    if (at < 0 || !item_at(*o, static_cast<size_t>(at), item) || item->type != type) {
        *status = NX_status_bad_value;
        return nullptr;
    }
    return o;
}

int UF_DRF_ask_ann_data(const tag_t* object, const int mask[NX_ANN_MASK_SIZE], int* cycle_flag,
                        int ann_data[NX_ANN_DATA_SIZE], int* data_type, int* data_form,
                        int* segments, double origin[3], double* radius_angle)
{
    Call c("UF_DRF_ask_ann_data");
    if (object != nullptr) c.in_tag("object", *object);
    if (mask != nullptr) c.in("mask", mask, NX_ANN_MASK_SIZE);
    if (cycle_flag != nullptr) c.in("cycle_flag", *cycle_flag);
    const int given_flag = cycle_flag != nullptr ? *cycle_flag : 0;
    // A refused call ends the cycle.
    if (cycle_flag != nullptr) *cycle_flag = 0;
    if (!c.proceed()) return c.status();
    if (object == nullptr || mask == nullptr || cycle_flag == nullptr || ann_data == nullptr ||
        data_type == nullptr || data_form == nullptr || segments == nullptr || origin == nullptr ||
        radius_angle == nullptr)
        return c.finish(NX_status_null_argument);
    if (!valid_mask(mask) || given_flag < 0) return c.finish(NX_status_bad_value);
    int status = 0;
    Object* o = drafting_object(*object, &status);
    if (o == nullptr) return c.finish(status);
    // The flag tells the place among the selected items of the item last given (1 the first),
    // so the cycle needs no state.
    Ann_Item item;
    size_t at = 0;
    if (!selected_item(*o, mask, given_flag, &item, &at)) {
        c.out("cycle_flag", 0);
        return c.finish(0);
    }
    std::fill_n(ann_data, NX_ANN_DATA_SIZE, 0);
    ann_data[ANN_DATA_OBJECT] = static_cast<int>(*object);
    ann_data[ANN_DATA_ITEM] = static_cast<int>(at);
    ann_data[ANN_DATA_TYPE] = item.type;
    ann_data[NX_ANN_DATA_ARROW_NUMBER] = item.arrow_number;
    *cycle_flag = given_flag + 1;
    *data_type = item.type;
    *data_form = item.form;
    *segments = item.segments;
    std::copy_n(item.origin, 3, origin);
    *radius_angle = item.radius_angle;
    c.out("cycle_flag", *cycle_flag).out("type", *data_type).out("form", *data_form);
    c.out("segments", *segments).out("origin", origin, 3).out("radius_angle", *radius_angle);
    return c.finish(0);
}

int uc5574(int segment, const int ann_data[NX_ANN_DATA_SIZE], char text[NX_ANN_TEXT_BUFSIZE],
           int* length)
{
    Call c("uc5574");
    c.in("segment", segment);
    if (ann_data != nullptr) c.in("ann_data", ann_data, NX_ANN_DATA_SIZE);
    // A refused call gives an empty text.
    if (text != nullptr) text[0] = '\0';
    if (length != nullptr) *length = 0;
    if (!c.proceed()) return c.status();
    if (ann_data == nullptr || text == nullptr || length == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    Ann_Item item;
    if (!item_text(ann_data, &item, &status)) return c.finish(status);
    if (segment < 1 || static_cast<size_t>(segment) > item.lines.size())
        return c.finish(NX_status_bad_index);
    const std::string& line = item.lines[static_cast<size_t>(segment) - 1];
    const size_t count = std::min(line.size(), static_cast<size_t>(NX_ANN_TEXT_MAX));
    std::memcpy(text, line.data(), count);
    text[count] = '\0';
    *length = segment_length(ann_data, segment, text);
    c.out_text("text", text).out("length", *length);
    return c.finish(0);
}

int UF_DRF_ask_text_data(int segment, const int ann_data[NX_ANN_DATA_SIZE], char** text,
                         int* length, int* size)
{
    Call c("UF_DRF_ask_text_data");
    c.in("segment", segment);
    if (ann_data != nullptr) c.in("ann_data", ann_data, NX_ANN_DATA_SIZE);
    // A refused call gives no text.
    if (text != nullptr) *text = nullptr;
    if (length != nullptr) *length = 0;
    if (size != nullptr) *size = 0;
    if (!c.proceed()) return c.status();
    if (ann_data == nullptr || text == nullptr || length == nullptr || size == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    Ann_Item item;
    if (!item_text(ann_data, &item, &status)) return c.finish(status);
    if (segment < 1 || static_cast<size_t>(segment) > item.lines.size())
        return c.finish(NX_status_bad_index);
    const std::string& line = item.lines[static_cast<size_t>(segment) - 1];
    *text = allocate_text(line);
    if (*text == nullptr) return c.finish(NX_status_no_memory);
    *length = static_cast<int>(line.size());
    *size = *length + 1;
    c.out_text("text", *text).out("length", *length).out("size", *size);
    return c.finish(0);
}

int UF_DRF_ask_ann_line_seg_ends(int segment, const int ann_data[NX_ANN_DATA_SIZE], double start[2],
                                 double end[2])
{
    Call c("UF_DRF_ask_ann_line_seg_ends");
    c.in("segment", segment);
    if (ann_data != nullptr) c.in("ann_data", ann_data, NX_ANN_DATA_SIZE);
    // A refused call gives no ends to take for a segment's.
    if (start != nullptr) std::fill_n(start, 2, 0.0);
    if (end != nullptr) std::fill_n(end, 2, 0.0);
    if (!c.proceed()) return c.status();
    if (ann_data == nullptr || start == nullptr || end == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    Ann_Item item;
    if (ann_item_of_type(ann_data, NX_ANN_TYPE_LINE, &item, &status) == nullptr)
        return c.finish(status);
    if (segment < 1 || segment > item.segments) return c.finish(NX_status_bad_index);
    segment_ends(item, segment, start, end);
    c.out("start", start, 2).out("end", end, 2);
    return c.finish(0);
}
