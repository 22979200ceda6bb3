// The helpers of the frame analyses: the frame box, the frame copy, the texts inside the frame,
// the line positions of a text group, the frame lines and separators and what the two analyses
// do alike with them (rows, first separators, blanks, frame lists, the frame's completion).
#include "nx/write/frames/frame_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>

#include "addin/pmi/pmi_codes.h"
#include "gco/drafting/record_frees.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/gco_errors.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/frames/frame_analysis_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

namespace {

bool is_frame_line(const GCO_Dim2_Graphics* g, int type, int sub_type)
{
    return g != nullptr && g->type == type && g->sub_type == sub_type;
}

// A missing frame or an empty list is fine; only a positive count without a list is refused.
bool frame_usable(const GCO_Text_Frame* frame)
{
    return frame == nullptr || frame->ngraphics <= 0 || frame->graphics != nullptr;
}

// An empty string passes, but a missing string record does not, because the later helpers read
// string->nchars without a test.
bool subtext_usable(const GCO_Dim2_Subtext* s)
{
    if (s == nullptr || s->string == nullptr || !frame_usable(s->frame)) return false;
    return s->string->nchars <= 0 || s->string->gco_chars != nullptr;
}

bool text_usable(const Gco_char_block2* t)
{
    if (t == nullptr || !frame_usable(t->frame)) return false;
    // The array is tested before the loop indexes it. A text with no sub-texts passes.
    if (t->nstxt > 0 && t->stxt == nullptr) return false;
    for (int s = 0; s < t->nstxt; ++s)
        if (!subtext_usable(t->stxt[s])) return false;
    return true;
}

bool graphics_usable(const GCO_Dimension2* d)
{
    if (d->ngraphics > 0 && d->graphics == nullptr) return false;
    for (int g = 0; g < d->ngraphics; ++g)
        if (d->graphics[g] == nullptr) return false;
    return true;
}

// The borders belong to the box, so an origin exactly on a frame line counts as inside.
bool within_box(const Vec2& p, const Frame_Box& box)
{
    return p.x >= box.min_x && p.x <= box.max_x && p.y >= box.min_y && p.y <= box.max_y;
}

// Tells a frame that lists graphics from one that merely exists; the framing pass replaces or
// frees on this basis.
bool has_listed_frame(const GCO_Text_Frame* frame)
{
    return frame != nullptr && frame->ngraphics > 0;
}

// Marks the (t, s) pairs of the text's sub-texts inside the box; whether there was one.
bool mark_subtexts_within(const Gco_char_block2* text, int t, const Frame_Box& box,
                          Frame_Text_Range* range, const char* group)
{
    bool any = false;
    for (int s = 0; s < text->nstxt; ++s) {
        if (!within_box(text->stxt[s]->origin, box)) continue;
        frame_debug("<DEBUG> - %s text[%d], stxt[%d] is within frame\n", group, t, s);
        // A negative first_text means nothing is marked yet. The first hit fixes the start and
        // each hit moves the end, so one range can grow over several calls, in the order the texts
        // are visited.
        if (range->first_text < 0) {
            range->first_text = t;
            range->first_stxt = s;
        }
        range->last_text = t;
        range->last_stxt = s;
        any = true;
    }
    return any;
}

// A value within the tolerance of one already listed is dropped, not averaged, so the first one
// seen stands for its neighbours. The linear search keeps the list in order of arrival.
void add_unique(std::vector<double>* list, double value)
{
    for (double v : *list)
        if (std::fabs(v - value) <= FRAME_COORD_TOL) return;
    list->push_back(value);
}

// Removes blanks from the sub-text's string; the characters left.
int strip_blanks(GCO_Dim2_Subtext* s)
{
    GCO_Char_String* str = s->string;
    int kept = 0;
    // Compacts in place: kept never runs ahead of c, so no character is overwritten before it is
    // read. The characters A, blank, B become A, B with a count of 2; the buffer keeps its size.
    for (int c = 0; c < str->nchars; ++c)
        if (str->gco_chars[c] != ZID_CHAR_BLANK) str->gco_chars[kept++] = str->gco_chars[c];
    str->nchars = kept;
    return kept;
}

// Frees sub-text s of the text and moves the later ones up one place.
void remove_subtext(Gco_char_block2* text, int t, int s)
{
    const int last = text->nstxt - 1;
    for (int j = s; j < last; ++j) {
        frame_debug("<DEBUG> - freeing text[%d], stxt[%d]\n", t, j);
        frame_debug("<DEBUG> - copying text[%d], stxt[%d] to text[%d], stxt[%d]\n", t, j + 1, t, j);
    }
    frame_debug("<DEBUG> - freeing text[%d], stxt[%d]\n", t, last);
    remove_dim2_subtext(text, s);
}

} // namespace

// ---- axis, debug, record check

bool frame_line_axis(double base_angle, Frame_Line_Axis* axis)
{
    // Horizontal text stacks its lines along y and vertical text along x. Inclined text has no
    // such axis: the result is false and *axis is left untouched, so callers must test the result
    // first.
    switch (dim2_direction_of_angle(base_angle)) {
    case Dim2_Text_Direction::horizontal: *axis = Frame_Line_Axis::y; return true;
    case Dim2_Text_Direction::vertical: *axis = Frame_Line_Axis::x; return true;
    case Dim2_Text_Direction::inclined: break;
    }
    return false;
}

double line_coordinate(const Vec2& p, Frame_Line_Axis axis)
{
    return axis == Frame_Line_Axis::y ? p.y : p.x;
}

// The counterpart of line_coordinate: the direction in which characters follow one another, and
// along which separators are ordered.
double run_coordinate(const Vec2& p, Frame_Line_Axis axis)
{
    return axis == Frame_Line_Axis::y ? p.x : p.y;
}

void frame_debug(const char* format, ...)
{
    // Leaving here when debug is off saves the formatting work.
    if (!nx_write_environment.debug) return;
    char line[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts a long message to the buffer and still terminates it.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The finished line goes through "%s" so that a percent sign in it is not read as a format
    // again.
    print_debug_message("%s", line);
}

// The gate for the analyses: the helpers below follow text, sub-text, string and graphics pointers
// without testing them, so a record must pass here first.
bool frame_record_usable(const GCO_Dimension2* dimension)
{
    bool usable = dimension != nullptr && dimension->ntext > 0 && dimension->text != nullptr &&
                  graphics_usable(dimension);
    // The test of usable comes first in the condition, so a null dimension is never followed and
    // the loop ends at the first bad text.
    for (int t = 0; usable && t < dimension->ntext; ++t) usable = text_usable(dimension->text[t]);
    if (!usable)
        print_error_message("Error - dimension2 texts or graphics missing, frames left as given\n");
    return usable;
}

// ---- box and copy

int get_dim2_graphics_box(const GCO_Dimension2* dimension, double* min_x, double* min_y,
                          double* max_x, double* max_y, int type, int sub_type)
{
    // The order is min x, min y, max x, max y. The start values only work if they lie beyond the
    // drawing's coordinates, so that the first matching line replaces all four.
    double box[4] = {FRAME_BOX_START_MIN, FRAME_BOX_START_MIN, FRAME_BOX_START_MAX,
                     FRAME_BOX_START_MAX};
    bool any = false;
    const int n = dimension != nullptr && dimension->graphics != nullptr ? dimension->ngraphics : 0;
    for (int g = 0; g < n; ++g) {
        const GCO_Dim2_Graphics* graphic = dimension->graphics[g];
        if (!is_frame_line(graphic, type, sub_type)) continue;
        const Dim2_Line& line = graphic->dim_graphics.dim_line;
        box[0] = std::min({box[0], line.start.x, line.end.x});
        box[1] = std::min({box[1], line.start.y, line.end.y});
        box[2] = std::max({box[2], line.start.x, line.end.x});
        box[3] = std::max({box[3], line.start.y, line.end.y});
        any = true;
    }
    // Without a matching line the start values must not leak out: the outputs become 0 and the
    // result is GRAPHICS_BOX_EMPTY. A box of zeros alone does not tell the two cases apart.
    if (!any) std::fill(box, box + 4, 0.0);
    *min_x = box[0];
    *min_y = box[1];
    *max_x = box[2];
    *max_y = box[3];
    return any ? 0 : GRAPHICS_BOX_EMPTY;
}

GCO_Text_Frame* preprocess_dim_frames(const GCO_Text_Frame* frame)
{
    if (frame == nullptr) return nullptr;
    // The list is cleared in a local struct, which leaves the given frame unchanged and makes
    // copy_text_frame start from an empty list; the entries are copied separately below.
    GCO_Text_Frame fields = *frame;
    fields.ngraphics = 0;
    fields.graphics = nullptr;
    GCO_Text_Frame* copy = copy_text_frame(&fields);
    if (copy == nullptr) {
        print_error_message("Error from malloc (frame_copy)\n");
        print_gco_error(GCO_ERR_BAD_OBJECT, "preprocess_dim_frames");
        return nullptr;
    }
    if (frame->ngraphics <= 0 || frame->graphics == nullptr) return copy;
    const size_t n = static_cast<size_t>(frame->ngraphics);
    copy->graphics = static_cast<int32_t*>(gco_malloc(n * sizeof(int32_t)));
    if (copy->graphics == nullptr) {
        print_error_message("Error from malloc (frame->graphics)\n");
        print_gco_error(GCO_ERR_BAD_OBJECT, "preprocess_dim_frames");
        // The copy is still returned when its list cannot be allocated, with a count of 0, so null
        // means that there is no frame at all.
        return copy;
    }
    std::memcpy(copy->graphics, frame->graphics, n * sizeof(int32_t));
    // The count is set only once the entries are in place, so a positive count always has a list
    // behind it.
    copy->ngraphics = frame->ngraphics;
    return copy;
}

// On false the box holds zeros, so callers must test the result before using it.
bool frame_lines_box(const GCO_Dimension2* dimension, Frame_Box* box)
{
    return get_dim2_graphics_box(dimension, &box->min_x, &box->min_y, &box->max_x, &box->max_y,
                                 DIM2_ROLE_FRAME, DIM2_GEOM_LINE) == 0;
}

// ---- texts within the frame

void find_texts_within_frame(GCO_Dimension2* copy, const GCO_Text_Frame* frame_template,
                             const std::vector<int>& positions, const Frame_Box& box,
                             Frame_Pass* pass, const char* group)
{
    // Brings the frames of one text group in line with the box: texts with a sub-text inside get a
    // frame, texts wholly outside lose theirs. The counter moves by one for each listed frame
    // added or freed, so it follows the number of framed texts.
    for (int t : positions) {
        if (t < 0 || t >= copy->ntext) continue;
        Gco_char_block2* text = copy->text[t];
        if (mark_subtexts_within(text, t, box, &pass->range, group)) {
            pass->found = true;
            // Without a template the pass only marks the range. A text that already lists graphics
            // keeps its own frame and is not counted again.
            if (frame_template == nullptr || has_listed_frame(text->frame)) continue;
            if (!give_frame(&text->frame, frame_template, {0})) continue;
            pass->counter += 1;
            frame_debug("<DEBUG> - adding frame to %s text[%d]\n", group, t);
            continue;
        }
        frame_debug("<DEBUG> - %s text[%d] is outside frame\n", group, t);
        if (!has_listed_frame(text->frame)) continue;
        free_text_frame(&text->frame);
        pass->counter -= 1;
    }
}

// ---- text groups and line positions

Frame_Text_Group frame_text_group(int text_type)
{
    // Several text kinds fold into one group on either side of the value; a kind not named here
    // falls into other.
    switch (text_type) {
    case TEXT_KIND_VALUE: return Frame_Text_Group::value;
    case TEXT_KIND_PREFIX:
    case TEXT_KIND_BEFORE:
    case TEXT_KIND_ABOVE: return Frame_Text_Group::before;
    case TEXT_KIND_SUFFIX:
    case TEXT_KIND_AFTER:
    case TEXT_KIND_BELOW: return Frame_Text_Group::after;
    default: return Frame_Text_Group::other;
    }
}

// Gives one coordinate for each distinct text line of the group, in the order the sub-texts are
// stored, not sorted. Three sub-texts at y 10, 10 and 4 on the y axis yield 10 and 4.
std::vector<double> get_text_line_positions(const GCO_Dimension2* copy, Frame_Line_Axis axis,
                                            Frame_Text_Group group)
{
    std::vector<double> lines;
    for (int t = 0; t < copy->ntext; ++t) {
        const Gco_char_block2* text = copy->text[t];
        if (frame_text_group(text->text_type) != group) continue;
        for (int s = 0; s < text->nstxt; ++s)
            add_unique(&lines, line_coordinate(text->stxt[s]->origin, axis));
    }
    return lines;
}

bool is_gdt_char(int code)
{
    return code >= FRAME_GDT_CHAR_FIRST && code <= FRAME_GDT_CHAR_LAST;
}

bool text_has_gdt_char(const Gco_char_block2* text)
{
    for (int s = 0; s < text->nstxt; ++s) {
        const GCO_Char_String* str = text->stxt[s]->string;
        for (int c = 0; c < str->nchars; ++c)
            if (is_gdt_char(str->gco_chars[c])) return true;
    }
    return false;
}

int text_char_count(const Gco_char_block2* text)
{
    int n = 0;
    // A negative count is taken as 0 so that it cannot lower the sum of the other sub-texts.
    for (int s = 0; s < text->nstxt; ++s) n += std::max(0, text->stxt[s]->string->nchars);
    return n;
}

// ---- frame lines and separators

bool Frame_Lines::lengths_differ() const
{
    // Separators of unequal length are what find_first_separator takes as the sign of a composite
    // frame.
    return std::fabs(sep_max - sep_min) > FRAME_COORD_TOL;
}

// Sorts the frame's lines into separators and row borders in one pass. Lines that run across the
// text lines are separators; the end coordinates of every frame line become row borders. The
// record is changed on the way, as line ends are put in ascending order.
Frame_Lines get_frame_lines_and_separators(GCO_Dimension2* copy, Frame_Line_Axis axis,
                                           int frame_lines)
{
    Frame_Lines lines;
    // The count passed in only sizes the reservation; it does not limit how many lines are read.
    lines.coordinates.reserve(static_cast<size_t>(std::max(0, frame_lines)));
    for (int g = 0; g < copy->ngraphics; ++g) {
        GCO_Dim2_Graphics* graphic = copy->graphics[g];
        if (!is_frame_line(graphic, DIM2_ROLE_FRAME, DIM2_GEOM_LINE)) continue;
        Dim2_Line& line = graphic->dim_graphics.dim_line;
        double& a = axis == Frame_Line_Axis::y ? line.start.y : line.start.x;
        double& b = axis == Frame_Line_Axis::y ? line.end.y : line.end.x;
        // a and b are references into the record, so the swap is written back. It makes b - a a
        // length of at least 0 and a the lower end, which the row search relies on.
        if (a > b) std::swap(a, b);
        const double r0 = run_coordinate(line.start, axis), r1 = run_coordinate(line.end, axis);
        lines.run_min = std::min({lines.run_min, r0, r1});
        lines.run_max = std::max({lines.run_max, r0, r1});
        // Both ends at the same run coordinate mean the line stands across the text direction. For
        // horizontal text, a line from (30, 0) to (30, 10) is a separator at position 30 with
        // length 10 and lower end 0.
        if (std::fabs(r0 - r1) <= FRAME_SEPARATOR_TOL) {
            lines.separators.push_back({g, r0, b - a, a, false});
            lines.sep_min = std::min(lines.sep_min, b - a);
            lines.sep_max = std::max(lines.sep_max, b - a);
        }
        add_unique(&lines.coordinates, a);
        add_unique(&lines.coordinates, b);
    }
    // The row lookups count back from the end of this list and need it ascending.
    std::sort(lines.coordinates.begin(), lines.coordinates.end());
    return lines;
}

// Row 0 lies between the two highest coordinates. With borders 0, 10 and 20, a line at 14 is in
// row 0 and one at 4 in row 1. The bounds are strict, so a line exactly on a border or outside the
// frame gives -1.
int frame_row_of(const Frame_Lines& lines, double line_coordinate)
{
    const int nc = static_cast<int>(lines.coordinates.size());
    for (int r = 0; r < lines.rows(); ++r) {
        const double low = lines.coordinates[nc - 2 - r], high = lines.coordinates[nc - 1 - r];
        if (line_coordinate > low && line_coordinate < high) return r;
    }
    return -1;
}

int next_frame_row(const Frame_Lines& lines, int row)
{
    // The last row is repeated, not passed: with three rows, row 2 stays 2. A frame without rows
    // gives 0, so the result still needs a check before it indexes anything.
    return std::min(row + 1, std::max(0, lines.rows() - 1));
}

// Looks for the separator at the start of the frame's run, its left edge for horizontal text. If
// the lengths differ, only one of the greatest length qualifies, which passes over shorter edges
// of single rows. The result is an index into separators, not into the record's graphics.
int find_first_separator(const Frame_Lines& lines)
{
    const bool composite = lines.lengths_differ();
    for (size_t i = 0; i < lines.separators.size(); ++i) {
        const Frame_Separator& s = lines.separators[i];
        if (std::fabs(s.position - lines.run_min) > FRAME_COORD_TOL) continue;
        if (composite && std::fabs(s.length - lines.sep_max) > FRAME_COORD_TOL) {
            frame_debug("<DEBUG> - Warning - 1st separator is not max height - continue\n");
            continue;
        }
        return static_cast<int>(i);
    }
    return -1;
}

int find_second_separator(const Frame_Lines& lines, int first)
{
    if (first < 0 || first >= static_cast<int>(lines.separators.size())) return -1;
    const double length = lines.separators[first].length;
    for (size_t i = 0; i < lines.separators.size(); ++i) {
        // The first separator matches its own length, so it has to be left out. Of the others, the
        // earliest in the record with the same length is taken, whatever its position.
        if (static_cast<int>(i) == first) continue;
        if (std::fabs(lines.separators[i].length - length) <= FRAME_COORD_TOL)
            return static_cast<int>(i);
    }
    return -1;
}

// ---- separator rows

Separator_Rows build_separator_rows(const Frame_Lines& lines, double first_position)
{
    Separator_Rows rows(static_cast<size_t>(lines.rows()));
    const int nc = static_cast<int>(lines.coordinates.size());
    for (const Frame_Separator& s : lines.separators) {
        if (s.used) continue;
        if (std::fabs(s.position - first_position) <= FRAME_SEPARATOR_TOL) {
            frame_debug("<DEBUG> - skipping sep %d\n", s.graphics);
            continue;
        }
        // A separator is filed by its lower end alone. With borders 0, 10 and 20, one from 10 to
        // 20 goes to row 0, while one from 0 to 20 goes to row 1, the lowest row it reaches. One
        // whose lower end matches no border is left out.
        for (int r = 0; r < lines.rows(); ++r) {
            if (std::fabs(s.lower - lines.coordinates[nc - 2 - r]) > FRAME_COORD_TOL) continue;
            std::vector<Row_Separator>& row = rows[r];
            auto at =
                std::upper_bound(row.begin(), row.end(), s.position,
                                 [](double p, const Row_Separator& e) { return p < e.position; });
            const bool used = std::fabs(s.position - first_position) <= FRAME_COORD_TOL;
            row.insert(at, Row_Separator{s.graphics, s.position, used});
            break;
        }
    }
    return rows;
}

void print_separator_rows(const Separator_Rows& rows)
{
    if (!nx_write_environment.debug) return;
    for (size_t r = 0; r < rows.size(); ++r) {
        print_debug_message("<DEBUG> - sep row %d (%d items)\n", static_cast<int>(r),
                            static_cast<int>(rows[r].size()));
        for (const Row_Separator& e : rows[r])
            print_debug_message("%d (%f), ", e.graphics, e.position);
        if (!rows[r].empty()) print_debug_message("\n");
    }
}

int last_unused_separator(const Separator_Rows& rows)
{
    int last = -1;
    for (const std::vector<Row_Separator>& row : rows)
        for (const Row_Separator& e : row)
            if (!e.used) last = e.graphics;
    return last;
}

int last_separator_of_row(const Separator_Rows& rows, int row)
{
    if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row].empty()) return -1;
    // Rows are ascending, so the back entry is the farthest along the run. It counts even if
    // marked as used.
    return rows[row].back().graphics;
}

// ---- frames of texts and sub-texts

bool set_frame_list(GCO_Text_Frame* frame, std::initializer_list<int> entries)
{
    const size_t n = entries.size();
    // The new pointer is stored only after the null test, so on failure the frame keeps its old
    // pointer and count.
    auto* list = static_cast<int32_t*>(gco_realloc(frame->graphics, n * sizeof(int32_t)));
    if (list == nullptr) {
        print_error_message("Error from malloc (frame->graphics)\n");
        return false;
    }
    std::copy(entries.begin(), entries.end(), list);
    frame->graphics = list;
    frame->ngraphics = static_cast<int32_t>(n);
    return true;
}

GCO_Text_Frame* frame_copy_with(const GCO_Text_Frame* frame, std::initializer_list<int> entries)
{
    if (frame == nullptr) return nullptr;
    GCO_Text_Frame fields = *frame;
    // Clearing the list first means the source's entries are not copied just to be replaced.
    fields.ngraphics = 0;
    fields.graphics = nullptr;
    GCO_Text_Frame* copy = preprocess_dim_frames(&fields);
    if (copy == nullptr || set_frame_list(copy, entries)) return copy;
    // A copy without the wanted entries is of no use to callers, so it is freed and null is
    // returned.
    free_text_frame(&copy);
    return nullptr;
}

GCO_Text_Frame* make_frame_template(const GCO_Text_Frame* frame)
{
    // The single entry 0 gives the template a non-empty list, so it counts as a listed frame.
    return frame_copy_with(frame, {0});
}

bool give_frame(GCO_Text_Frame** holder, const GCO_Text_Frame* frame,
                std::initializer_list<int> entries)
{
    // The copy is made before the old frame is freed. That keeps the old frame if copying fails,
    // and allows frame to be the very one that holder points to.
    GCO_Text_Frame* copy = frame_copy_with(frame, entries);
    if (copy == nullptr) return false;
    free_text_frame(holder);
    *holder = copy;
    return true;
}

int first_framed_text(const GCO_Dimension2* copy)
{
    for (int t = 0; t < copy->ntext; ++t)
        if (copy->text[t]->frame != nullptr) return t;
    return -1;
}

void remove_subtext_blanks(Gco_char_block2* text, int text_index, int first, int last,
                           Blank_Removal_Note note)
{
    int s = std::max(0, first);
    int end = std::min(last, text->nstxt - 1);
    // After a removal the next sub-text sits at the same index, so s stays and end shrinks. With
    // A, blank, B, index 1 is removed, B moves to 1 and is looked at next.
    while (s <= end) {
        if (strip_blanks(text->stxt[s]) > 0) {
            ++s;
            continue;
        }
        if (note == Blank_Removal_Note::gdt_text)
            frame_debug("<DEBUG> - no chars now in text[%d], stxt[%d]\n", text_index, s);
        else
            frame_debug("<DEBUG> - removing text[%d]->stxt[%d] - no chars\n", text_index, s);
        remove_subtext(text, text_index, s);
        --end;
    }
}

bool complete_frame(GCO_Dimension2* copy, int last, const GCO_Text_Frame* frame_template,
                    const Separator_Rows& rows)
{
    if (last < 0 || last >= copy->ntext) return false;
    Gco_char_block2* text = copy->text[last];
    // An existing frame is taken as completed, even if its list is empty.
    if (text->frame != nullptr) return true;
    frame_debug("<DEBUG> - Frame has not been completed\n");
    print_separator_rows(rows);
    const int separator = last_unused_separator(rows);
    if (separator < 0) return true;
    // The text gets a frame listing the last unused separator three times. With no template this
    // fails and the text stays without a frame.
    return give_frame(&text->frame, frame_template, {separator, separator, separator});
}

void clean_gdt_text_blanks(GCO_Dimension2* copy, int text_index)
{
    if (text_index < 0 || text_index >= copy->ntext) return;
    Gco_char_block2* text = copy->text[text_index];
    const int chars = text_char_count(text);
    // A text with a single character is left alone, so a lone blank is not stripped and its
    // sub-text is not removed.
    if (chars <= 1) return;
    frame_debug("<DEBUG> - No. of chars in gdt text[%d] = %d\n", text_index, chars);
    remove_subtext_blanks(text, text_index, 0, text->nstxt - 1, Blank_Removal_Note::gdt_text);
    const int left = text_char_count(text);
    if (left > 1)
        print_warn_message("Warning - No. of chars in gdt text[%d] after space removal = %d\n",
                           text_index, left);
}

void tidy_framed_group(GCO_Dimension2* copy, Frame_Text_Group group, const Frame_Text_Range& range)
{
    // A negative first_text means that no sub-text was found inside the frame, so there is nothing
    // to tidy.
    if (range.first_text < 0) return;
    const int last = std::min(range.last_text, copy->ntext - 1);
    for (int t = range.first_text; t <= last; ++t) {
        Gco_char_block2* text = copy->text[t];
        if (frame_text_group(text->text_type) != group) continue;
        remove_subtext_blanks(text, t, range.first_stxt, range.last_stxt,
                              Blank_Removal_Note::appended_text);
    }
}

bool framed_text_span(const GCO_Dimension2* copy, int* first, int* last)
{
    *first = *last = -1;
    for (int t = 0; t < copy->ntext; ++t) {
        const Gco_char_block2* text = copy->text[t];
        bool framed = text->frame != nullptr;
        // A frame on a sub-text counts as much as one on the text itself; the search ends at the
        // first one found.
        for (int s = 0; !framed && s < text->nstxt; ++s) framed = text->stxt[s]->frame != nullptr;
        if (!framed) continue;
        if (*first < 0) *first = t;
        *last = t;
    }
    // Both ends are inclusive and stay -1 when nothing is framed. Unframed texts between the two
    // ends belong to the span.
    return *first >= 0;
}

void set_span_font(GCO_Dimension2* copy, int first, int last, int font)
{
    // An empty span of -1 to -1 changes nothing, because the loop would start at 0, already past
    // last.
    for (int t = std::max(0, first); t <= last && t < copy->ntext; ++t) {
        Gco_char_block2* text = copy->text[t];
        for (int s = 0; s < text->nstxt; ++s) text->stxt[s]->params.font_id = font;
    }
}
