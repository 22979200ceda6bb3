// The split of a dimension2's texts whose frames were analysed from graphics into NX text rows:
// a new row where a sub-text lies a line deeper, frame start, separator, frame line and frame end
// codes from the analysis, and an origin a row. One implementation serves both table forms; the
// label form also places a frame's first row on the frame graphic's edge.
#include <algorithm>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/frames/frame_text_steps.h"
#include "runtime/messages.h"

namespace {

// One split's whole state, made new by each entry point and passed through all steps. run_split
// takes the texts in order, split_text hands each sub-text to split_subtext, and that picks the
// row, writes the frame codes and then the characters; the text's own frame comes last, since it
// tells what ends after the text. Rows and origins share the index line, which moves only while no
// frame is open: the lines of an open frame are control codes inside one row. Order matters,
// because each step reads what the one before left here. A -1 from a step ends the split.
struct Split_State {
    const GCO_Dimension2* dimension = nullptr;
    char letter = TEXT_LETTER_NONE;
    int frame_kind = FRAME_KIND_SINGLE;
    int frame_line_count = 0;
    bool label = false; // the fixed (label) twin
    Frame_Text_Rows rows;
    double (*origins)[3] = nullptr;

    int line = 0;
    bool frame_open = false;
    // Running count: one for a frame start, one for each framed sub-text that lies deeper while
    // the frame is open. It is compared with frame_line_count to tell a further frame line from
    // the frame's end.
    int frame_lines = 0;
    // Row holding a frame start whose origin is not yet placed; -1 when none is waiting. The first
    // separator after the start places the origin and resets this.
    int frame_start_line = -1;
    int frame_graphic = -1;
    double along = 0.0;
    double cross = 0.0;
    const char* score = nullptr; // the open sub-text score's code
    int previous_type = -1;
    // Origin the next new row will take.
    double last_x = 0.0, last_y = 0.0;
    // Line coordinate that the depth of the next sub-text is measured from.
    double reference = 0.0;
};

bool composite(const Split_State& s)
{
    return s.frame_kind == FRAME_KIND_COMPOSITE;
}

// Index of the line axis (y for 'y') and of the run axis in an origin.
int line_index(char letter)
{
    // Letters other than 'x' count as horizontal here, so 'n' gives y too.
    return letter == TEXT_LETTER_X ? 0 : 1;
}

bool put(Split_State& s, const char* text)
{
    // A refused append becomes false here and -1 in the callers, so no later text is written after
    // a gap.
    return append_frame_row(s.rows, text, s.line) == 0;
}

bool ends_with_separator(const Split_State& s)
{
    return row_ends_with_separator(s.rows, s.line);
}

// An absolute origin keeps the smaller x and y once both are set.
void update_last_point(Split_State& s, const GCO_Dim2_Subtext* st)
{
    if (st->origin_in_use != DIM2_ORIGIN_ABSOLUTE) return;
    // 0.0 means not set: if either coordinate is 0.0, both are taken from the sub-text. Otherwise
    // each axis takes its own minimum, so (10, 50) followed by (12, 44) gives (10, 44), a point
    // that neither sub-text has.
    if (s.last_x != 0.0 && s.last_y != 0.0) {
        s.last_x = std::min(s.last_x, st->origin.x);
        s.last_y = std::min(s.last_y, st->origin.y);
    } else {
        s.last_x = st->origin.x;
        s.last_y = st->origin.y;
    }
}

// Seeds the reference, the last point and row 0's origin, which later depths and rows build on; a
// relative origin would give them no fixed start. For letter 'y' and a first sub-text at (10, 50)
// the reference is 50 and row 0 starts at (10, 50, 0).
int split_first_text(Split_State& s, const Gco_char_block2* text)
{
    if (text == nullptr || text->nstxt <= 0 || text->stxt == nullptr || text->stxt[0] == nullptr) {
        print_error_message("Error processing label, no text in text[0]\n");
        return -1;
    }
    const GCO_Dim2_Subtext* first = text->stxt[0];
    if (first->origin_in_use == DIM2_ORIGIN_RELATIVE) {
        print_error_message("Error processing label, expecting absolute origins\n");
        return -1;
    }
    s.reference = line_axis_of(first->origin.x, first->origin.y, s.letter);
    s.last_x = first->origin.x;
    s.last_y = first->origin.y;
    s.origins[0][0] = s.last_x;
    s.origins[0][1] = s.last_y;
    s.origins[0][2] = 0.0;
    return 0;
}

// Moves n lines down: the new line at the last point, the lines stepped over in between.
int split_new_lines(Split_State& s, int n, int itext, int istxt)
{
    const int from = s.line;
    const int to = s.line + n;
    frame_debug("<DEBUG> - %d new line(s) at text[%d], stxt[%d]\n", n, itext, istxt);
    // Checked before line and origins change, so a refused move leaves both as they were.
    // TEXT_ROW_LIMIT - 1 is the last row that can be used.
    if (to >= TEXT_ROW_LIMIT || to < 0) {
        print_warn_message("Warning : ZID Dimension Text has too many Rows\n");
        print_warn_message("Text will be truncated\n");
        return -1;
    }
    s.line = to;
    s.origins[to][0] = s.last_x;
    s.origins[to][1] = s.last_y;
    s.origins[to][2] = 0.0;
    for (int k = from + 1; k < to; ++k) {
        // Rows stepped over are spaced evenly between the two ends: from row 2 to row 5, row 3
        // lies at 1/3 and row 4 at 2/3 of the way. A move of one line has none.
        const double f = static_cast<double>(k - from) / (to - from);
        for (int a = 0; a < 3; ++a)
            s.origins[k][a] = s.origins[from][a] + f * (s.origins[to][a] - s.origins[from][a]);
    }
    return 0;
}

// The frame graphic a frame of type "Use graphics" names with its one entry: its run start and,
// for labels, its cross edge (the lower y, or for letter 'x' the larger x).
void find_frame_graphic(Split_State& s, const GCO_Text_Frame* frame)
{
    s.frame_graphic = -1;
    s.along = 0.0;
    s.cross = 0.0;
    if (frame->type != TEXT_FRAME_USE_GRAPHICS || frame->ngraphics != 1 ||
        frame->graphics == nullptr)
        return;
    const int g = frame->graphics[0];
    // The entry is an index from the record, so it is checked before use. On each early return
    // frame_graphic stays -1, which keeps the row's run coordinate unchanged later.
    if (g < 0 || g >= s.dimension->ngraphics || s.dimension->graphics == nullptr) return;
    const GCO_Dim2_Graphics* graphic = s.dimension->graphics[g];
    if (graphic == nullptr || graphic->type != DIM2_ROLE_FRAME ||
        graphic->sub_type != DIM2_GEOM_LINE)
        return;
    const Dim2_Line& edge = graphic->dim_graphics.dim_line;
    s.frame_graphic = g;
    s.along = run_axis_of(edge.start.x, edge.start.y, s.letter);
    if (!s.label) return;
    s.cross = s.letter == TEXT_LETTER_X ? std::max(edge.start.x, edge.end.x)
                                        : std::min(edge.start.y, edge.end.y);
}

int split_frame_start(Split_State& s, const GCO_Dim2_Subtext* st)
{
    const char* start = FRAME_CODE_SINGLE_START;
    if (composite(s)) {
        start = FRAME_CODE_COMPOSITE_START;
    } else if (s.frame_kind != FRAME_KIND_SINGLE) {
        print_error_message("Possible error - frame type %d unrecognised, assuming single \n",
                            s.frame_kind);
    }
    if (!put(s, start)) return -1;
    s.frame_open = true;
    // The graphic is looked up only when no earlier start is still waiting for its origin.
    if (s.frame_start_line == -1) {
        s.frame_start_line = s.line;
        find_frame_graphic(s, st->frame);
    }
    ++s.frame_lines;
    return 0;
}

// A sub-text a line deeper inside the open frame: a new frame line, or the frame's end once it
// has had its lines.
int split_frame_new_line(Split_State& s, int itext, int istxt)
{
    ++s.frame_lines;
    frame_debug("<DEBUG> -  new line within frame, cum_frame_lines = %d\n", s.frame_lines);
    const bool separated = ends_with_separator(s);
    // With a frame_line_count of 2, the start counts 1, the first deeper sub-text makes 2 and
    // opens a new frame line, and the next makes 3 and ends the frame.
    if (s.frame_lines > s.frame_line_count) {
        frame_debug("<DEBUG> -  cum_frame_lines = %d, nframe_lines = %d - ending frame\n",
                    s.frame_lines, s.frame_line_count);
        if (separated) frame_debug("<DEBUG> -  separator already at end of frame\n");
        if (!put(s, separated ? FRAME_CODE_END : FRAME_CODE_SEPARATED_END)) return -1;
        frame_debug("<DIM_INFO> - Frame End GDT\n");
        s.frame_open = false;
        return 0;
    }
    frame_debug("<DEBUG> -  OK - cum_frame_lines = %d, nframe_lines = %d\n", s.frame_lines,
                s.frame_line_count);
    if (separated) frame_debug("<DEBUG> -  separator already at end of frame line\n");
    if (!put(s, separated ? FRAME_CODE_NEW_LINE : FRAME_CODE_SEPARATED_NEW_LINE)) return -1;
    // A single frame's new line also opens with a separator; a composite one's does not.
    if (!composite(s) && !put(s, FRAME_CODE_SEPARATOR)) return -1;
    frame_debug("<DIM_INFO> - new frame line (line = %d), at text[%d],stxt[%d]\n", s.line, itext,
                istxt);
    return 0;
}

// The first row of a frame sits on the frame graphic's edge (see the twins' difference).
void adjust_frame_origin(Split_State& s, const GCO_Dim2_Subtext* st)
{
    // Run axis: the origin's other index, x for letter 'y' and y for letter 'x'.
    const int along_axis = 1 - line_index(s.letter);
    const int line_axis = line_index(s.letter);
    double* origin = s.origins[s.line];
    const bool found = s.frame_graphic != -1;
    if (composite(s)) {
        const double own = line_axis_of(st->origin.x, st->origin.y, s.letter);
        origin[line_axis] = s.label && s.frame_start_line == 0 ? s.cross : own;
        if (found) origin[along_axis] = s.along;
        frame_debug("<DEBUG> -  composite frame origin adjusted to %f %f\n", origin[0], origin[1]);
    } else {
        if (found) origin[along_axis] = s.along;
        // Only labels move onto the edge across the lines as well. With letter 'y' and a frame
        // line from (10, 40) to (10, 48), a label row starts at (10, 40), while the other form
        // takes x = 10 and keeps its own y.
        if (found && s.label) origin[line_axis] = s.cross;
        frame_debug("<DEBUG> -  single frame origin adjusted to %f %f\n", origin[0], origin[1]);
    }
}

int split_frame_separator(Split_State& s, const GCO_Dim2_Subtext* st, int itext, int istxt)
{
    if (ends_with_separator(s)) {
        frame_debug("<DEBUG> -  separator already inserted\n");
    } else {
        if (!put(s, FRAME_CODE_SEPARATOR)) return -1;
        frame_debug("<DIM_INFO> - Frame separator inserted at text[%d],stxt[%d]\n", itext, istxt);
    }
    // Only the first separator after a start places the origin. Clearing both fields keeps later
    // cells from moving it and lets the next frame look up its own graphic.
    if (s.frame_start_line != -1) {
        adjust_frame_origin(s, st);
        s.frame_start_line = -1;
        s.frame_graphic = -1;
    }
    return 0;
}

int split_subtext(Split_State& s, const Gco_char_block2* text, const GCO_Dim2_Subtext* st,
                  int itext, int istxt)
{
    update_last_point(s, st);
    const int n = text_line_depth(st, s.line, text, s.reference, s.letter);
    // Moved only after the depth was measured from the old reference, and also inside an open
    // frame, where the row itself stays. Otherwise the next sub-text on this same line would count
    // as deeper again.
    if (n != 0) s.reference = line_axis_of(st->origin.x, st->origin.y, s.letter);
    if (!s.frame_open && n != 0 && split_new_lines(s, n, itext, istxt) != 0) return -1;
    if (st->frame != nullptr) {
        int framed = 0;
        if (!s.frame_open)
            framed = split_frame_start(s, st);
        else if (n != 0)
            framed = split_frame_new_line(s, itext, istxt);
        else
            framed = split_frame_separator(s, st, itext, istxt);
        if (framed != 0) return -1;
    }
    frame_debug("<DEBUG> - processing chars at text[%d],stxt[%d], for line %d\n", itext, istxt,
                s.line);
    if (open_subtext_score(s.rows, st->score, s.line, &s.score) != 0) return -1;
    // Read after the frame step, which may just have opened or closed the frame: a sub-text whose
    // depth ended the frame is already written as outside text, with its end code.
    const bool outside = !s.frame_open;
    if (append_subtext_chars(s.rows, st, s.line, outside) != 0) return -1;
    if (outside && !put(s, SUBTEXT_END_CODE)) return -1;
    return close_subtext_score(s.rows, st->score, s.line, &s.score) != 0 ? -1 : 0;
}

// The text frame the analysis rewrote: its graphics count says a cell (1), a frame line (2) or
// the frame (any other) ends after the text.
int split_text_frame(Split_State& s, const GCO_Text_Frame* frame)
{
    // The codes are joined and appended in one go. A row without a closing separator and a list of
    // three gives separator plus end; a list of one on a row that already has its separator adds
    // nothing.
    std::string piece = ends_with_separator(s) ? "" : FRAME_CODE_SEPARATOR;
    if (frame->ngraphics == FRAME_LIST_ROW_END) {
        piece += FRAME_CODE_NEW_LINE;
        if (!composite(s)) piece += FRAME_CODE_SEPARATOR;
    } else if (frame->ngraphics != FRAME_LIST_SEPARATOR) {
        piece += FRAME_CODE_END;
        s.frame_open = false;
    }
    return put(s, piece.c_str()) ? 0 : -1;
}

int split_text(Split_State& s, const Gco_char_block2* text, int itext)
{
    if (itext == 0 && split_first_text(s, text) != 0) return -1;
    if (text == nullptr) return 0;
    // A frame does not run on into a text of another type. Closing it before the sub-texts are
    // read lets the first of them move to a new row.
    if (s.frame_open && text->text_type != s.previous_type) {
        s.frame_open = false;
        frame_debug("<DEBUG> - text type change (%d to %d), closing frame\n", s.previous_type,
                    text->text_type);
        if (!put(s, FRAME_CODE_END)) return -1;
    }
    for (int j = 0; j < text->nstxt && text->stxt != nullptr; ++j) {
        if (text->stxt[j] == nullptr) continue;
        if (split_subtext(s, text, text->stxt[j], itext, j) != 0) return -1;
    }
    if (text->frame != nullptr && split_text_frame(s, text->frame) != 0) return -1;
    s.previous_type = text->text_type;
    return 0;
}

int run_split(Split_State& s, int* last_line)
{
    if (s.dimension == nullptr || s.origins == nullptr || last_line == nullptr) return -1;
    const GCO_Dimension2* d = s.dimension;
    if (d->ntext > 0 && d->text == nullptr) return -1;
    if (d->ntext > 0 && d->text[0] != nullptr) s.previous_type = d->text[0]->text_type;
    for (int i = 0; i < d->ntext; ++i)
        if (split_text(s, d->text[i], i) != 0) return -1;
    *last_line = s.line;
    return 0;
}

} // namespace

// Leaves label false, so the graphic's cross edge is never read and a row keeps its line
// coordinate from the sub-texts.
int process_frame_text2_ug(const GCO_Dimension2* dimension, char letter, int frame_kind,
                           int frame_line_count, char** rows, int* last_line, double origins[][3])
{
    if (rows == nullptr) return -1;
    Split_State s;
    s.dimension = dimension;
    s.letter = letter;
    s.frame_kind = frame_kind;
    s.frame_line_count = frame_line_count;
    s.rows.growing = rows;
    s.origins = origins;
    return run_split(s, last_line);
}

int process_label_frame_text_ug(const GCO_Dimension2* dimension, char letter, int frame_kind,
                                int frame_line_count, char rows[][TEXT_ROW_SIZE], int* last_line,
                                double origins[][3])
{
    if (rows == nullptr) return -1;
    Split_State s;
    s.dimension = dimension;
    s.letter = letter;
    s.frame_kind = frame_kind;
    s.frame_line_count = frame_line_count;
    // Turns on the placing of a frame's first row on the graphic's cross edge.
    s.label = true;
    s.rows.fixed = rows;
    s.origins = origins;
    return run_split(s, last_line);
}
