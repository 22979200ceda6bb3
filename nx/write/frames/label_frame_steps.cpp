// The label-only steps of the frame analysis: text retyping, value choice, empty value text
// removal, the frame kind by line counts and the separators of the value texts.
#include "nx/write/frames/label_frame_steps.h"

#include <algorithm>

#include "addin/pmi/pmi_codes.h"
#include "gco/drafting/record_frees.h"
#include "gco/store/drafting_records.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/frames/frame_analysis_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

namespace label_frames {
namespace {

bool debug_on()
{
    return nx_write_environment.debug;
}

bool is_value(const Gco_char_block2* text)
{
    return text->text_type == TEXT_KIND_VALUE;
}

bool has_text_frame(const Gco_char_block2* text)
{
    return text->frame != nullptr;
}

// Line coordinate of a text's first sub-text; false when it has none.
bool first_line_coord(const Gco_char_block2* text, Frame_Line_Axis axis, double* coord)
{
    // On false, coord keeps the caller's value. The two callers read that differently:
    // first_staying_value counts such a text as staying, retype_outlying_values leaves its type
    // alone.
    if (text->nstxt <= 0 || text->stxt[0] == nullptr) return false;
    *coord = line_coordinate(text->stxt[0]->origin, axis);
    return true;
}

// Expects texts in ascending index order: the first_ fields keep the first hit while last_value is
// overwritten by each later one. Sub-text and framed counts are kept for the before and after
// groups but not for values.
void record_group_text(Label_Groups* g, const Gco_char_block2* text, int index)
{
    const bool framed = has_text_frame(text);
    const Frame_Text_Group group = frame_text_group(text->text_type);
    if (group == Frame_Text_Group::before) {
        g->before.push_back(index);
        g->before_subtexts += text->nstxt;
        g->before_framed += framed ? 1 : 0;
    } else if (group == Frame_Text_Group::after) {
        g->after.push_back(index);
        g->after_subtexts += text->nstxt;
        g->after_framed += framed ? 1 : 0;
    } else if (group == Frame_Text_Group::value) {
        if (g->first_value < 0) g->first_value = index;
        g->last_value = index;
        if (framed && g->first_framed_value < 0) g->first_framed_value = index;
    } else {
        ++g->others;
    }
}

// The text's index is added once per GD&T character, so a text with three of them appears three
// times in a row. The size of gdt is therefore a count of characters, not of texts.
void record_gdt_chars(Label_Groups* g, const Gco_char_block2* text, int index)
{
    for (int s = 0; s < text->nstxt; ++s) {
        const GCO_Char_String* str = text->stxt[s]->string;
        for (int c = 0; c < str->nchars; ++c) {
            if (is_gdt_char(str->gco_chars[c])) g->gdt.push_back(index);
        }
    }
}

void write_scan_lines(const Label_Groups& g)
{
    print_debug_message("<DEBUG> - No. of GDT type chars = %d ", static_cast<int>(g.gdt.size()));
    print_message_continuation("at pos ");
    for (int t : g.gdt) print_message_continuation("%d ", t);
    print_message_continuation("\n");
    print_debug_message("<DEBUG> - 1st text value at pos %d\n", g.first_value);
    print_debug_message("<DEBUG> - Last text value at pos %d\n", g.last_value);
    print_debug_message("<DEBUG> - 1st text value with frame at pos %d\n", g.first_framed_value);
    print_debug_message("<DEBUG> - No. of prefix types = %d suffix types = %d\n",
                        static_cast<int>(g.before.size()), static_cast<int>(g.after.size()));
    print_debug_message("<DEBUG> - No. of other txt types = %d\n", g.others);
}

// The first value text that does not lie beyond the frame coordinates; -1 when none stays.
int first_staying_value(const GCO_Dimension2* copy, Frame_Line_Axis axis, double lowest,
                        double highest)
{
    for (int t = 0; t < copy->ntext; ++t) {
        const Gco_char_block2* text = copy->text[t];
        double l = 0.0;
        if (!is_value(text)) continue;
        // Both bounds are exclusive: a text lying exactly on the lowest or highest frame
        // coordinate counts as beyond the frame.
        if (!first_line_coord(text, axis, &l) || (l > lowest && l < highest)) return t;
    }
    return -1;
}

int count_of(const std::vector<double>& list)
{
    return static_cast<int>(list.size());
}

// Carried through the whole walk over the value texts: row is the frame row reached so far, and
// previous is the text that must take the row end when a later text starts another row.
struct Assign_State {
    int row = 0;
    int previous = -1; // the value text visited before
};

// The first value text starts the frame: row 0, and a frame of its own.
void start_frame_text(Label_Work* w, Gco_char_block2* text, Assign_State* a)
{
    a->row = 0;
    if (text->frame != nullptr) {
        frame_debug("<DEBUG> - a frame at 1st text val - OK\n");
        return;
    }
    print_warn_message("Warning - need a frame at 1st text val\n");
    give_frame(&text->frame, w->frame_template, {0});
}

// A sub-text 0 in another row than the current one: the previous value text ends its row, and
// the row moves on (held at the last). Whether the row changed.
bool check_new_row(Label_Work* w, double line, Assign_State* a)
{
    bool changed = false;
    // Each pass ends one row, and the number of line coordinates bounds the passes. From row 0 to
    // a text in row 2, the first pass sets the previous text's list from row 0 and moves to 1, the
    // second sets it from row 1 and moves to 2, and the third finds the rows equal and stops.
    for (int k = 0; k < count_of(w->lines.coordinates); ++k) {
        const int row = frame_row_of(w->lines, line);
        // A negative row means the line matched no frame row, and a negative previous means there
        // is no earlier value text to carry a row end. Neither case moves the row.
        if (row < 0 || row == a->row || a->previous < 0) break;
        Gco_char_block2* previous = w->copy->text[a->previous];
        frame_debug("<DEBUG> - new frame row after text[%d]\n", a->previous);
        // Must be looked up before a->row moves on, because the separator wanted is that of the
        // row being left.
        const int last = last_separator_of_row(w->rows, a->row);
        if (previous->frame == nullptr) {
            frame_debug("<DEBUG> - No frame on text[%d]\n", a->previous);
            give_frame(&previous->frame, w->frame_template, {last, last});
        } else {
            set_frame_list(previous->frame, {last, last});
        }
        changed = true;
        const int next = next_frame_row(w->lines, a->row);
        // An unchanged row means the last one is reached. The row end has been set by then, so the
        // change is still reported.
        if (next == a->row) break;
        a->row = next;
    }
    return changed;
}

// The first separator of the current row not yet used that lies within the sub-text's width
// before its start; null when none.
Row_Separator* separator_before(Label_Work* w, int row, double run, double width)
{
    if (row < 0 || row >= static_cast<int>(w->rows.size())) return nullptr;
    for (Row_Separator& e : w->rows[static_cast<size_t>(row)]) {
        // With run 50 and width 12, a separator at 40 fits (distance 10), one at 36 is too far
        // (14) and one at 52 lies after the start (-2). The first fit in list order wins, not the
        // nearest.
        const double d = run - e.position;
        if (!e.used && d >= 0.0 && d <= width) return &e;
    }
    return nullptr;
}

// A composite frame's first value text: its first sub-text opens the frame at the first
// separator, and its last one (the first too, when it is the only one) puts the second
// separator after the text. True when handled.
bool composite_first_text(Label_Work* w, int t, int s)
{
    Gco_char_block2* text = w->copy->text[t];
    if (w->kind != FRAME_KIND_COMPOSITE || t != w->groups.first_value) return false;
    bool handled = false;
    if (s == 0) {
        // The text's own frame serves as the template here, so start_frame_text has to run before
        // the sub-texts are assigned.
        give_frame(&text->stxt[0]->frame, text->frame, {w->first_separator});
        frame_debug("<DEBUG> - inserting sep into txt[%d], stxt[%d]\n", t, s);
        handled = true;
    }
    // With a single sub-text both branches run: the sub-text gets the first separator and the text
    // the second. Sub-texts between first and last fall through to the ordinary separator search.
    if (s == text->nstxt - 1 && text->frame != nullptr) {
        set_frame_list(text->frame, {w->second_separator});
        frame_debug("<DEBUG> - inserting sep into txt[%d]          \n", t);
        handled = true;
    }
    return handled;
}

// A sub-text takes the separator before it; the first sub-text of a new row takes none, the
// previous text's row end stands before it.
void assign_subtext(Label_Work* w, int t, int s, Assign_State* a)
{
    Gco_char_block2* text = w->copy->text[t];
    GCO_Dim2_Subtext* v = text->stxt[s];
    // An estimate from character count times character width, for example 4 characters of 3.5 give
    // 14. It is also the furthest distance at which a separator is accepted.
    const double width = v->string->nchars * v->params.width;
    const double run = run_coordinate(v->origin, w->axis);
    const double line = line_coordinate(v->origin, w->axis);
    frame_debug("<DEBUG> - txt[%d], stxt[%d], width = %f\n", t, s, width);
    frame_debug("<DEBUG> - text[%d], stxt[%d], xpos=%f, ypos=%f\n", t, s, run, line);
    if (composite_first_text(w, t, s)) return;
    // check_new_row changes the current row and the previous text's frame, so it runs once per
    // later value text, at sub-text 0, and before the separator search that depends on the row.
    const bool row_changed = s == 0 && t != w->groups.first_value && check_new_row(w, line, a);
    Row_Separator* found = separator_before(w, a->row, run, width);
    if (found == nullptr) return;
    // Marked even when the row has just changed and nothing is inserted; otherwise a following
    // sub-text could pick up the separator at the start of the row.
    found->used = true;
    if (row_changed) return;
    give_frame(&v->frame, w->frame_template, {found->graphics});
    frame_debug("<DEBUG> - inserting sep into txt[%d], stxt[%d]\n", t, s);
    if (text->frame == nullptr) return;
    frame_debug("<DEBUG> - freeing text[%d]->frame\n", t);
    // The separator now sits on the sub-text, so the frame on the whole text goes. A row end given
    // by check_new_row is not lost this way, since it is put on a text whose sub-texts have all
    // been visited.
    free_text_frame(&text->frame);
}

} // namespace

// The work owns frame_template, so nothing that borrows it as a template may free it.
Label_Work::~Label_Work()
{
    free_text_frame(&frame_template);
}

// The indexes in w->groups must match the current order of the copy's texts. If first_value is
// stale after a removal or move, start_frame_text may not run for the text that opens the frame.
// With no value text the walk does nothing.
void assign_value_separators(Label_Work* w)
{
    Assign_State a;
    for (int t = std::max(0, w->groups.first_value); t < w->copy->ntext; ++t) {
        Gco_char_block2* text = w->copy->text[t];
        if (!is_value(text)) continue;
        if (t == w->groups.first_value) start_frame_text(w, text, &a);
        for (int s = 0; s < text->nstxt; ++s) assign_subtext(w, t, s, &a);
        // Set only after all sub-texts are done, so that check_new_row sees the text before this
        // one.
        a.previous = t;
    }
}

// A text without sub-texts or characters counts as blank too.
bool is_blank_text(const Gco_char_block2* text)
{
    for (int s = 0; s < text->nstxt; ++s) {
        const GCO_Char_String* str = text->stxt[s]->string;
        for (int c = 0; c < str->nchars; ++c) {
            if (str->gco_chars[c] != ZID_CHAR_BLANK) return false;
        }
    }
    return true;
}

// Overwrites every text's former type. With five texts and the range 1 to 3, text 0 becomes
// prefix, 1 to 3 value and 4 suffix. A negative first_within makes them all suffix.
void retype_around_frame(GCO_Dimension2* copy, int first_within, int last_within)
{
    for (int t = 0; t < copy->ntext; ++t) {
        int kind = TEXT_KIND_SUFFIX;
        if (first_within >= 0 && t < first_within)
            kind = TEXT_KIND_PREFIX;
        else if (first_within >= 0 && t <= last_within)
            kind = TEXT_KIND_VALUE;
        copy->text[t]->text_type = kind;
    }
}

// Needs at least one text, since text 0 is the last resort when there is neither a value text nor
// one of the before group.
void choose_value_texts(GCO_Dimension2* copy)
{
    int first_value = -1;
    int last_before = -1;
    for (int t = 0; t < copy->ntext; ++t) {
        const int kind = copy->text[t]->text_type;
        if (kind == TEXT_KIND_VALUE && first_value < 0) first_value = t;
        if (frame_text_group(kind) == Frame_Text_Group::before) last_before = t;
    }
    if (first_value < 0) {
        const int chosen = last_before >= 0 ? last_before : 0;
        copy->text[chosen]->text_type = TEXT_KIND_VALUE;
        print_debug_message(
            "<DEBUG> - No VALUE text initially, setting text[%d] to DIM2_TEXT_VALUE\n", chosen);
    }
    // Runs whether or not a value text existed: a text holding a GD&T character becomes a value
    // wherever it stands.
    for (int t = 0; t < copy->ntext; ++t) {
        Gco_char_block2* text = copy->text[t];
        if (is_value(text) || !text_has_gdt_char(text)) continue;
        if (debug_on()) {
            print_debug_message("<DEBUG> - changing dim->text[%d] from type '%d' to '%d'\n", t,
                                text->text_type, TEXT_KIND_VALUE);
        }
        text->text_type = TEXT_KIND_VALUE;
    }
}

// The result holds plain indexes into copy->text, so it goes out of date once texts are retyped,
// removed or moved.
Label_Groups scan_label_groups(const GCO_Dimension2* copy, bool write_lines)
{
    Label_Groups g;
    for (int t = 0; t < copy->ntext; ++t) {
        record_group_text(&g, copy->text[t], t);
        record_gdt_chars(&g, copy->text[t], t);
    }
    if (write_lines && debug_on()) write_scan_lines(g);
    // Leaves gdt with at least one entry, though that entry is -1 when there is no value text. It
    // comes after the debug lines, which therefore show the true character count.
    if (g.gdt.empty())
        g.gdt.push_back(g.first_framed_value >= 0 ? g.first_framed_value : g.first_value);
    return g;
}

int remove_blank_value_texts(GCO_Dimension2* copy, std::vector<int>* removed)
{
    int count = 0;
    // Goes backwards so that a removal does not shift the texts still to be visited. The removed
    // list is thus in descending order and can be fed one by one to index_after_removal: with 3
    // and 1 removed, index 4 becomes 3, then 2.
    for (int t = copy->ntext - 1; t >= 0; --t) {
        if (!is_value(copy->text[t]) || !is_blank_text(copy->text[t])) continue;
        if (debug_on()) {
            print_debug_message("<DEBUG> - removing text[%d]\n", t);
            print_debug_message("<DEBUG> - removing text[%d]\n", copy->ntext - 1);
        }
        remove_dimension2_text(copy, t);
        if (removed != nullptr) removed->push_back(t);
        ++count;
    }
    return count;
}

void move_text_forward(GCO_Dimension2* copy, int from, int to)
{
    if (to < 0 || from <= to || from >= copy->ntext) return;
    // Rotates the pointers only. For A B C D, from 3 to 1 gives A D B C; the texts passed over
    // keep their order.
    std::rotate(copy->text + to, copy->text + from, copy->text + from + 1);
}

// The removed text itself maps to -1, and an index already -1 stays so.
int index_after_removal(int index, int removed)
{
    if (index == removed) return -1;
    return index > removed ? index - 1 : index;
}

// Mirrors move_text_forward and holds only for a move it really made. From 3 to 1: 3 becomes 1, 1
// becomes 2, 2 becomes 3, while 0 and 4 stay.
int index_after_move(int index, int from, int to)
{
    if (index == from) return to;
    return index >= to && index < from ? index + 1 : index;
}

bool kind_from_line_counts(int frame_coords, int value_lines, int* kind, int* line_count)
{
    // Rows of a single frame are bounded by one more line than there are rows: 3 value lines need
    // 4 coordinates. This is tested before the composite case, and when neither fits the outputs
    // are left untouched.
    if (frame_coords == value_lines + 1) {
        *kind = FRAME_KIND_SINGLE;
        *line_count = value_lines;
        return true;
    }
    if (frame_coords == COMPOSITE_FRAME_COORDS && value_lines == COMPOSITE_VALUE_LINES) {
        *kind = FRAME_KIND_COMPOSITE;
        *line_count = COMPOSITE_LINE_COUNT;
        return true;
    }
    return false;
}

int retype_outlying_values(GCO_Dimension2* copy, Frame_Line_Axis axis, double lowest,
                           double highest)
{
    // Must be found before the loop, which changes the very types it searches by.
    const int staying = first_staying_value(copy, axis, lowest, highest);
    int count = 0;
    for (int t = 0; t < copy->ntext; ++t) {
        Gco_char_block2* text = copy->text[t];
        double l = 0.0;
        if (!is_value(text) || !first_line_coord(text, axis, &l)) continue;
        if (l > lowest && l < highest) continue;
        // With bounds 10 and 30 and texts at 40, 20 and 5, text 1 stays, text 0 becomes prefix and
        // text 2 suffix, so 2 is returned. If none stays, all outlying values become suffixes.
        text->text_type = staying >= 0 && t < staying ? TEXT_KIND_PREFIX : TEXT_KIND_SUFFIX;
        ++count;
    }
    return count;
}

} // namespace label_frames
