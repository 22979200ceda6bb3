/*
 * Reads the texts of an annotation: its anchor, angle and line count, the characters and style of
 * a single text part, and the order in which a note's parts are laid out. A part is addressed by a
 * part code and a number k from 1, and find_entry turns both into an entry of the text sub-record.
 * The order comes from a walk over the stack sub-record, whose items have variable sizes, so each
 * item must be decoded to find the next. Layout_Walk carries the byte offset, the current line and
 * the per-item tables through that walk.
 */
#include "catia4/read/dimension2/access/note_text_entries.h"

#include <cstring>

#include "catia4/read/appearance/fonts.h"
#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/component_styles.h"
#include "catia4/read/dimension2/access/description_accessors.h"
#include "catia4/read/dimension2/access/dim_descriptor.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "runtime/messages.h"

namespace {

constexpr int ANGLE_AT = 24, ANCHOR_AT = 32;
constexpr int LINES_AT = 13;
enum { NO_LINES = -4, BAD_PART = -4, NO_ENTRY = -5 };
// The details query numbers its failures differently from get_text_part_chars_v4: a bad part is -5
// here but -4 there, and a missing entry -6 instead of -5.
enum { DETAILS_STANDARD = -4, DETAILS_PART = -5, DETAILS_NO_ENTRY = -6 };
constexpr int LONG_NAME = 8;
constexpr double TEXT_THICKNESS_ANSI = 0.8128, TEXT_THICKNESS = 0.2;

// Indexed by part code, so the order is part of the interface: part 0 selects kind 9 and part 4
// kind 2.
const int part_kinds[TEXT_PART_CODES] = {TEXT_NOTE,        TEXT_PREFIX,      TEXT_SUFFIX,
                                         TEXT_AFTER,       TEXT_UPPER,       TEXT_LOWER,
                                         TEXT_DUAL_PREFIX, TEXT_DUAL_SUFFIX, TEXT_DUAL_AFTER,
                                         TEXT_DUAL_UPPER,  TEXT_DUAL_LOWER};

// The k-th entry of the kind; false when there is none.
bool find_entry(const Ann_Subrecord& texts, int kind, int k, Text_Entry_V4* found)
{
    if (k < 1) return false;
    Text_Entry_Walk walk(texts);
    Text_Entry_V4 e;
    int seen = 0;
    // Only entries of the wanted kind are counted: among kinds 3, 2, 3, asking for kind 3 with k =
    // 2 gives the third entry.
    while (walk.next(&e))
        if (e.kind == kind && ++seen == k) {
            *found = e;
            return true;
        }
    return false;
}

} // namespace

int get_annotation_anchor_v4(int position, double point[2])
{
    Ann_Subrecord general(position, ANN_SUB_GENERAL);
    double x = 0.0, y = 0.0;
    // Both coordinates go through locals, so a failure leaves the caller's point unchanged.
    if (!general.f64(ANCHOR_AT, &x) || !general.f64(ANCHOR_AT + 8, &y)) return ANN_UNREADABLE;
    point[0] = x;
    point[1] = y;
    return ANN_OK;
}

int get_ann_angle_v4(int position, double* angle)
{
    Ann_Subrecord general(position, ANN_SUB_GENERAL);
    return general.f64(ANGLE_AT, angle) ? ANN_OK : ANN_UNREADABLE;
}

int get_simple_text_line_count_v4(int position, int* lines)
{
    Ann_Subrecord stack(position, ANN_SUB_STACK);
    return stack.u8(LINES_AT, lines) ? static_cast<int>(ANN_OK) : NO_LINES;
}

int get_text_part_chars_v4(int position, int part, int k, std::string* chars)
{
    Ann_Subrecord texts(position, ANN_SUB_TEXTS);
    if (!texts.ok()) return ANN_UNREADABLE;
    if (part < 0 || part >= TEXT_PART_CODES) return BAD_PART;
    Text_Entry_V4 e;
    if (!find_entry(texts, part_kinds[part], k, &e)) return NO_ENTRY;
    if (!e.chars_inside) return ANN_UNREADABLE;
    const char* from = reinterpret_cast<const char*>(texts.bytes() + e.at + TEXT_ENTRY_CHARS);
    // The string keeps the full stored count even when the text ends early: a count of 5 over A,
    // B, 0, C, D gives A, B and three zero bytes.
    chars->assign(static_cast<size_t>(e.count), '\0');
    for (int i = 0; i < e.count && from[i] != '\0'; ++i) (*chars)[i] = from[i];
    return ANN_OK;
}

namespace {

// The thicknesses and colours of a dimension's text, frame and score.
int dimension_text_styles(int position, Text_Details_V4* d)
{
    int standard = 0;
    if (annotation_dim_standard_v4(position, &standard) != 0) return DETAILS_STANDARD;
    d->colours[0] = 0;
    // Only ANSI takes the larger thickness; ASME gets 0.2 like the rest.
    d->sizes[0] = standard == DIM_STD_ANSI ? TEXT_THICKNESS_ANSI : TEXT_THICKNESS;
    Layout_Counts_V4 c;
    int status = description_layout_counts_v4(position, &c);
    if (status != 0) return status - STEP_3;
    // Slots 1 and 2 are filled only for a frame or a score; otherwise they keep the zeros set by
    // get_text_part_details_v4.
    if (c.framed == 1) {
        Frame_Params_V4 f;
        status = frame_params_v4(position, &f);
        if (status != 0) return status - STEP_4;
        d->sizes[1] = f.size;
        d->colours[1] = f.half0;
    }
    if (c.marked == 1) {
        Score_Params_V4 s;
        status = value_score_params_v4(position, &s);
        if (status != 0) return status - STEP_5;
        d->sizes[2] = s.thickness;
        d->colours[2] = s.colour;
    }
    return ANN_OK;
}

} // namespace

int get_text_part_details_v4(int position, int part, int k, Text_Details_V4* d)
{
    Ann_Subrecord texts(position, ANN_SUB_TEXTS);
    if (!texts.ok()) return ANN_UNREADABLE;
    if (part < 0 || part >= TEXT_PART_CODES) return DETAILS_PART;
    Text_Entry_V4 e;
    if (!find_entry(texts, part_kinds[part], k, &e)) return DETAILS_NO_ENTRY;
    float H = 0.0f;
    texts.f32(TEXTS_HEIGHT_AT, &H);
    // The fields are filled before the later queries run, so a failing one returns its status with
    // found already 1. Callers must go by the status.
    d->found = 1;
    d->code = -1;
    d->flag = d->score_code = 1;
    d->second_name[0] = '\0';
    d->graphism = e.font;
    d->sizes[1] = d->sizes[2] = 0.0;
    d->colours[1] = d->colours[2] = 0;
    int font_type = 0;
    float fh = 1.0f, fw = 1.0f, fs = 1.0f;
    find_graphism_v4(e.font, LONG_NAME, d->font_name, &font_type, &fh, &fw, &fs);
    d->height = static_cast<double>(H) * e.factor * fh;
    const double width = CHAR_WIDTH_FACTOR * fw, spacing = CHAR_GAP_FACTOR * fs;
    int type = 0, sub_type = 0;
    int status = annotation_type_v4(position, &type, &sub_type);
    if (status != 0) return status - STEP_1;
    if (annotation_is_note(type)) {
        Note_Params_V4 p;
        status = text_annotation_params_v4(position, type, &p);
        if (status != 0) return status - STEP_2;
        // For a note these replace the zero sizes and colours set above.
        for (int i = 0; i < 3; ++i) d->sizes[i] = p.sizes[i], d->colours[i] = p.colours[i];
        d->justification = p.justification;
        d->placement = p.spare;
    } else {
        status = dimension_text_styles(position, d);
        if (status != 0) return status;
    }
    // One width per character plus one gap between neighbours: height 10, three characters and
    // font factors of 1 give 10 * (3 * 0.7285714 + 2 * 0.2), about 25.86.
    d->length = d->height * (e.count * width + (e.count - 1) * spacing);
    return ANN_OK;
}

// ---------------------------------------------------------------- note text order

namespace {

constexpr int STACK_CHECK_AT = 10, STACK_CHECK = 39;
constexpr int ITEMS_AT = 2, NIBBLE_AT = 11, LINE_STARTS_AT = 14;
constexpr int NIBBLE_SHIFTED = 8, NIBBLE_SHIFT = 4;
constexpr int TYPE_GROUP = 18, TYPE_SINGLE = 40;
constexpr int ITEM_RECORD = 79;
constexpr int NOTE_RECORD_2 = 15; // besides kind 9, the entries a note's layout items refer to
enum { NOT_A_STACK = -6, UNKNOWN_ITEM = -7 };

bool is_text_item(int code)
{
    switch (code) {
    case 61:
    case 71:
    case 81:
    case 189:
    case 199:
    case 209: return true;
    default: return false;
    }
}

// The walk over the layout items with its tables.
struct Layout_Walk {
    // Held by reference, so the sub-record must outlive the walk.
    const Ann_Subrecord& s;
    int items = 0;
    std::vector<int> starts;
    std::vector<int> line, ref, collected; // by item number; the collection order
    long long c = 0;                       // the current item's code byte
    int current = 1;                       // lines count from 1 (also before any line start)
};

bool read_head(Layout_Walk& w)
{
    int lines = 0, nibble = 0;
    if (!w.s.i16(ITEMS_AT, &w.items) || !w.s.u8(LINES_AT, &lines) || !w.s.u8(NIBBLE_AT, &nibble))
        return false;
    // A negative count would become a huge size when the tables are allocated.
    if (w.items < 0) w.items = 0;
    w.starts.assign(static_cast<size_t>(lines), 0);
    for (int i = 0; i < lines; ++i)
        if (!w.s.i16(LINE_STARTS_AT + 2LL * i, &w.starts[i])) return false;
    // Moves to the code byte of item 2, past the line starts, which take 4 bytes per pair. Three
    // lines with a high nibble of 8 give 16 + 4 * 2 + 4 = 28.
    w.c = 16 + 4LL * ((lines + 2) / 2) + ((nibble >> NIBBLE_SHIFT) == NIBBLE_SHIFTED ? 4 : 0);
    // Item numbers index the tables directly, hence one slot more than items. A line of 0 marks an
    // item that was not collected, which is why lines count from 1.
    w.line.assign(static_cast<size_t>(w.items) + 1, 0);
    w.ref.assign(static_cast<size_t>(w.items) + 1, 0);
    return true;
}

// Past a single item or a record reference.
bool advance_single(Layout_Walk& w, int f1)
{
    int f2 = 0, x = 0;
    if (!w.s.u8(w.c + 1, &f2)) return false;
    // This flag byte exists only when the top bit of f1 is set, and its place shifts by 4 for each
    // of the two low bits of f2.
    if ((f1 & 0x80) && !w.s.u8(w.c + 14 + 4 * (f2 & 1) + 4 * ((f2 >> 1) & 1), &x)) return false;
    // Each flag set adds 4 bytes to the 16 of a plain item: f1 = 0x90, f2 = 1 and x = 0 make b =
    // 3, a step of 28.
    const int b = (f2 & 1) + ((f2 >> 1) & 1) + ((f1 >> 4) & 1) + ((f1 >> 5) & 1) + ((f1 >> 7) & 1) +
                  (x & 1) + ((x >> 1) & 1);
    w.c += 16 + 4LL * b;
    return true;
}

bool collect(Layout_Walk& w, int item)
{
    // Item numbers can come straight from the record, so they are checked before they index the
    // tables.
    if (item < 0 || item > w.items) return false;
    w.collected.push_back(item);
    w.line[item] = w.current;
    return true;
}

int walk_text_item(Layout_Walk& w, int j, int type, int f1)
{
    // An item listed as a line start sets the line outright, overriding the running count; with
    // equal starts the first line wins.
    for (size_t i = 0; i < w.starts.size(); ++i)
        if (w.starts[i] == j) {
            w.current = static_cast<int>(i) + 1;
            break;
        }
    if (type == TYPE_SINGLE) {
        if (!collect(w, j) || !w.s.i16(w.c + 2, &w.ref[j]) || !advance_single(w, f1))
            return ANN_UNREADABLE;
        // A single item fills its line, so the next one moves down unless a line start says
        // otherwise.
        ++w.current;
        return ANN_OK;
    }
    int members = 0;
    if (!w.s.u8(w.c + 1, &members)) return ANN_UNREADABLE;
    for (int k = 0; k < members; ++k) {
        int v = 0;
        if (!w.s.i16(w.c + 2 + 2LL * k, &v) || !collect(w, v)) return ANN_UNREADABLE;
        // A member is numbered by its place in the collection, from 1. A record item walked later
        // under the same number replaces this with its stored reference.
        w.ref[v] = static_cast<int>(w.collected.size());
    }
    // Members take 2 bytes each, rounded down to pairs: three members give a step of 4 + 16 = 20.
    w.c += 4LL * (members / 2) + 16;
    if (type == TYPE_GROUP) ++w.current;
    return ANN_OK;
}

int walk_items(Layout_Walk& w)
{
    // The walk begins at item 2, where read_head left the offset. The type and first flag byte sit
    // just before the code byte.
    for (int j = 2; j <= w.items; ++j) {
        int type = 0, f1 = 0, code = 0;
        if (!w.s.u8(w.c - 2, &type) || !w.s.u8(w.c - 1, &f1) || !w.s.u8(w.c, &code))
            return ANN_UNREADABLE;
        if (is_text_item(code)) {
            const int status = walk_text_item(w, j, type, f1);
            if (status != 0) return status;
        } else if (code == ITEM_RECORD) {
            if (!w.s.i16(w.c + 2, &w.ref[j]) || !advance_single(w, f1)) return ANN_UNREADABLE;
        } else {
            // The size of an unknown item cannot be told, so the walk cannot go past it.
            return UNKNOWN_ITEM;
        }
    }
    return ANN_OK;
}

// The character counts of the note entries (kinds 9 and 15) in entry order.
std::vector<int> note_counts(const Ann_Subrecord& texts)
{
    std::vector<int> counts;
    Text_Entry_Walk walk(texts);
    Text_Entry_V4 e;
    while (walk.next(&e))
        if (e.kind == TEXT_NOTE || e.kind == NOTE_RECORD_2) counts.push_back(e.count);
    return counts;
}

} // namespace

int get_text_part_order_v4(int position, int space, Text_Order_V4* order)
{
    *order = Text_Order_V4{};
    Ann_Subrecord texts(position, ANN_SUB_TEXTS);
    Ann_Subrecord stack(position, ANN_SUB_STACK);
    if (!texts.ok() || !stack.ok()) return ANN_UNREADABLE;
    // Kept in entry order because the references of the layout items, less 1, index this list.
    const std::vector<int> counts = note_counts(texts);
    int check = 0;
    if (!stack.u8(STACK_CHECK_AT, &check)) return ANN_UNREADABLE;
    if (check != STACK_CHECK) return NOT_A_STACK;
    Layout_Walk w{stack, 0, {}, {}, {}, {}, 0, 1};
    if (!read_head(w)) return ANN_UNREADABLE;
    const int status = walk_items(w);
    if (status != 0) return status;
    size_t p = 0;
    // Here j only counts the items that have a line, while the output follows the collection
    // order: with items 3 and 2 collected in that order, j = 2 emits item 3 and j = 3 emits item
    // 2.
    for (int j = 0; j <= w.items && p < w.collected.size(); ++j) {
        if (w.line[j] == 0) continue;
        // Once space is used up p stands still, so each remaining item with a line prints the
        // message. With space 1 and three different items there is one output and two messages,
        // and the status is still 0.
        if (static_cast<int>(p) >= space) {
            print_error_message("Text overflow for Catia Entity - Space allocated %d Index %d\n",
                                space, static_cast<int>(p));
            continue;
        }
        const int i = w.collected[p++];
        // References count from 1, so an item without one gets index -1 and length 0.
        const int index = w.ref[i] - 1;
        order->line.push_back(w.line[i]);
        order->index.push_back(index);
        // A reference to no note entry has no characters.
        const bool known = index >= 0 && index < static_cast<int>(counts.size());
        order->length.push_back(known ? counts[index] : 0);
    }
    return ANN_OK;
}
