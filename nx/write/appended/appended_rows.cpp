// The lines of one location's appended texts on the plain path: a new line where a sub-text
// moves off the line of the last one, stacked tolerances as "<T", upper, "!", lower, ">", drawn
// frames as frame codes, and a font change closed with "<C><F>".
#include <cmath>
#include <cstring>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/appended/appended_steps.h"
#include "nx/write/appended/appended_texts.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/frames/frame_text_steps.h"
#include "nx/write/text/text_codes.h"
#include "runtime/messages.h"

int appended_append(char lines[][TEXT_ROW_SIZE], int line, const char* piece)
{
    if (piece == nullptr || piece[0] == '\0') return FIXED_ROW_APPENDED;
    return append_fixed_text_row(lines + line, 1, piece, 0);
}

bool appended_ends_with_separator(char lines[][TEXT_ROW_SIZE], int line)
{
    Frame_Text_Rows rows;
    rows.fixed = lines;
    return row_ends_with_separator(rows, line);
}

void appended_append_chars(char lines[][TEXT_ROW_SIZE], int line, const GCO_Dim2_Subtext& s)
{
    for (const int code : dim2_subtext_codes(&s)) {
        char piece[NX_CHAR_TEXT_SIZE] = {};
        map_gco_char_ug(code, piece);
        piece[NX_CHAR_TEXT_SIZE - 1] = '\0';
        if (appended_append(lines, line, piece) != FIXED_ROW_APPENDED) return;
    }
}

void close_appended_groups(Appended_State& state, char lines[][TEXT_ROW_SIZE], int line)
{
    if (state.tolerance_open || state.lower_written) {
        appended_append(lines, line, LOWER_TEXT_END_CODE);
        state.tolerance_open = state.lower_written = false;
    }
    if (state.frame_open) {
        appended_append(lines, line, FRAME_CODE_SEPARATED_END);
        state.frame_open = false;
    }
}

namespace {

// How far a step's slope may differ from the text's and stay on its line.
constexpr double SLOPE_TOLERANCE = 0.0001;

// Text at any other angle: off the line when the step from the last sub-text is not along the
// text's direction. A step straight across (no run along x) is off the line unless it is none.
bool off_sloped_line(const Appended_State& state, const GCO_Dim2_Subtext& s)
{
    const double dx = state.last_x - s.origin.x;
    const double dy = state.last_y - s.origin.y;
    if (state.debug) {
        print_debug_message("<DIM_INFO> - last_stxt_xcoord, last_stxt_ycoord = (%f,%f)\n",
                            state.last_x, state.last_y);
        print_debug_message("<DIM_INFO> - subtxt->origin.x, subtxt->origin.y = (%f,%f)\n",
                            s.origin.x, s.origin.y);
    }
    if (dx == 0) return dy != 0;
    const double slope = dy / dx;
    if (state.debug)
        print_debug_message("<DIM_INFO> - opp/adj = %f, tan(ang) = %f\n", slope,
                            std::tan(state.angle));
    return std::fabs(slope - std::tan(state.angle)) > SLOPE_TOLERANCE;
}

// Whether the sub-text begins a new line; the last position then becomes its own.
bool starts_new_line(Appended_State& state, const GCO_Dim2_Subtext& s, int index, bool grouped)
{
    const bool relative = s.origin_in_use == DIM2_ORIGIN_RELATIVE && index > 0;
    bool fresh = false;
    switch (state.letter) {
    case TEXT_LETTER_Y:
        fresh = (relative && !grouped) || std::fabs(state.last_y - s.origin.y) > s.params.height;
        state.last_y = s.origin.y;
        return fresh;
    case TEXT_LETTER_X:
        fresh = (relative && !grouped) || std::fabs(state.last_x - s.origin.x) > s.params.height;
        state.last_x = s.origin.x;
        return fresh;
    default: fresh = relative || off_sloped_line(state, s); break;
    }
    state.last_x = s.origin.x;
    state.last_y = s.origin.y;
    return fresh;
}

// The frame codes of a sub-text: a separator inside an open frame (and a new frame line when
// its line differs), a frame opened by a drawn rectangle or square (single) or composite frame,
// an open frame closed by a sub-text without one.
void frame_codes(Appended_State& state, char lines[][TEXT_ROW_SIZE], int line,
                 const GCO_Dim2_Subtext& s)
{
    if (s.frame == nullptr) {
        if (state.frame_open) appended_append(lines, line, FRAME_CODE_SEPARATED_END);
        state.frame_open = false;
        return;
    }
    if (state.frame_open) {
        appended_append(lines, line, FRAME_CODE_SEPARATOR);
        if (s.nline != state.frame_line) appended_append(lines, line, FRAME_CODE_SINGLE_NEW_LINE);
        state.frame_line = s.nline;
        return;
    }
    const char* start = nullptr;
    if (s.frame->type == TEXT_FRAME_RECTANGULAR || s.frame->type == TEXT_FRAME_SQUARE)
        start = FRAME_CODE_SINGLE_START;
    else if (s.frame->type == TEXT_FRAME_COMPOSITE)
        start = FRAME_CODE_COMPOSITE_START;
    if (start == nullptr) return;
    appended_append(lines, line, start);
    state.frame_open = true;
    state.frame_line = s.nline;
}

void tolerance_codes(Appended_State& state, char lines[][TEXT_ROW_SIZE], int line,
                     const GCO_Dim2_Subtext& s)
{
    if (s.origin_in_use == DIM2_ORIGIN_UPPER) {
        appended_append(lines, line, UPPER_TEXT_START_CODE);
        state.tolerance_open = true;
    } else if (s.origin_in_use == DIM2_ORIGIN_LOWER && state.tolerance_open) {
        appended_append(lines, line, LOWER_TEXT_START_CODE);
        state.lower_written = true;
    } else if (state.tolerance_open || state.lower_written) {
        appended_append(lines, line, LOWER_TEXT_END_CODE);
        state.tolerance_open = state.lower_written = false;
    }
}

void write_subtext(Appended_State& state, char lines[][TEXT_ROW_SIZE], int line,
                   const GCO_Dim2_Subtext& s)
{
    // The parts of a stacked tolerance take the codes of the first.
    if (!state.tolerance_open && !state.lower_written) {
        char codes[TEXT_PARAM_CODES_SIZE] = {};
        build_text_param_codes_ug(&s, 1, codes);
        codes[TEXT_PARAM_CODES_SIZE - 1] = '\0';
        appended_append(lines, line, codes);
    }
    frame_codes(state, lines, line, s);
    tolerance_codes(state, lines, line, s);
    appended_append_chars(lines, line, s);
    if (s.params.font_id != state.reference_font) appended_append(lines, line, SUBTEXT_END_CODE);
}

// Moves to a new line: false, warned, when the location has no line left.
bool next_line(Appended_State& state, int* line, int limit, char lines[][TEXT_ROW_SIZE])
{
    close_appended_groups(state, lines, *line);
    // Under qex a line still empty takes the new line's text.
    if (!state.qex || lines[*line][0] != '\0') ++*line;
    if (*line >= limit) {
        print_warn_message("%s", APPENDED_LINES_FULL);
        return false;
    }
    lines[*line][0] = '\0';
    return true;
}

} // namespace

int build_appended_rows(Appended_State& state, int* line, int limit, const Gco_char_block2* text,
                        char lines[][TEXT_ROW_SIZE])
{
    if (*line >= limit || text == nullptr) return 0;
    for (int k = 0; k < text->nstxt; ++k) {
        const GCO_Dim2_Subtext* s = dim2_subtext_of(text, k);
        if (s == nullptr) continue;
        const bool grouped = state.tolerance_open || state.lower_written ||
                             (state.frame_open && s->frame != nullptr);
        if (starts_new_line(state, *s, k, grouped) && !next_line(state, line, limit, lines))
            return 0;
        write_subtext(state, lines, *line, *s);
    }
    close_appended_groups(state, lines, *line);
    if (++*line == limit) print_warn_message("%s", APPENDED_LINES_FULL);
    return 0;
}
