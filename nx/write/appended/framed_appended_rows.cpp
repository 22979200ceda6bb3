// The lines of one location's appended texts whose frames the frame analysis resolved: new lines
// by the sub-texts' line depth, frames opened by the analysis' frame kind, new frame lines and
// separators inside them, and the frame ended after the analysis' count of frame lines or by
// the text frame's end.
#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/appended/appended_steps.h"
#include "nx/write/appended/appended_texts.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/frames/frame_text_steps.h"
#include "nx/write/text/text_codes.h"
#include "runtime/messages.h"

namespace {

struct Framed_Call {
    Appended_State& state;
    char (*lines)[TEXT_ROW_SIZE];
    int* line;
    int limit;
    int text_index;
    int frame_kind;
    int frame_line_count;
};

void open_frame(Framed_Call& f, int stxt, int depth)
{
    const char* start = FRAME_CODE_SINGLE_START;
    if (f.frame_kind == FRAME_KIND_COMPOSITE)
        start = FRAME_CODE_COMPOSITE_START;
    else if (f.frame_kind != FRAME_KIND_SINGLE)
        print_error_message("Possible error - frame type %d unrecognised, assuming single \n",
                            f.frame_kind);
    frame_debug("<DEBUG> - Frame started at text[%d], stxt[%d] (new lines = %d)\n", f.text_index,
                stxt, depth);
    appended_append(f.lines, *f.line, start);
    f.state.frame_open = true;
    ++f.state.frame_lines_cum;
}

// A new line inside the open frame: the frame ends once it has more lines than the analysis
// found, else a new frame line begins on the same line of text.
void frame_line_break(Framed_Call& f, int stxt)
{
    Appended_State& s = f.state;
    ++s.frame_lines_cum;
    const bool separated = appended_ends_with_separator(f.lines, *f.line);
    if (s.frame_lines_cum > f.frame_line_count) {
        frame_debug("<DEBUG> -  cum_frame_lines = %d, nframe_lines = %d - ending frame\n",
                    s.frame_lines_cum, f.frame_line_count);
        if (separated) frame_debug("<DEBUG> -  separator already at end of frame\n");
        appended_append(f.lines, *f.line, separated ? FRAME_CODE_END : FRAME_CODE_SEPARATED_END);
        frame_debug("<DIM_INFO> - Frame End GDT\n");
        s.frame_open = false;
        return;
    }
    frame_debug("<DEBUG> -  OK - cum_frame_lines = %d, nframe_lines = %d\n", s.frame_lines_cum,
                f.frame_line_count);
    if (separated) frame_debug("<DEBUG> -  separator already at end of frame line\n");
    appended_append(f.lines, *f.line,
                    separated ? FRAME_CODE_NEW_LINE : FRAME_CODE_SEPARATED_NEW_LINE);
    if (f.frame_kind == FRAME_KIND_SINGLE) appended_append(f.lines, *f.line, FRAME_CODE_SEPARATOR);
    frame_debug("<DIM_INFO> - new frame line (line = %d), at text[%d],stxt[%d]\n", *f.line,
                f.text_index, stxt);
}

void frame_codes(Framed_Call& f, const GCO_Dim2_Subtext& s, int stxt, int depth)
{
    if (s.frame == nullptr) {
        frame_debug("<DIM_INFO> - frame = %d, subtxt->frame is NULL, newline (=%d) at "
                    "txt[%d],stxt[%d]\n",
                    f.state.frame_open ? 1 : 0, depth, f.text_index, stxt);
        return;
    }
    if (!f.state.frame_open) {
        open_frame(f, stxt, depth);
    } else if (depth != 0) {
        frame_line_break(f, stxt);
    } else if (appended_ends_with_separator(f.lines, *f.line)) {
        frame_debug("<DEBUG> -  separator already inserted\n");
    } else {
        frame_debug("<DIM_INFO> - Frame separator inserted at stxt[%d]\n", stxt);
        appended_append(f.lines, *f.line, FRAME_CODE_SEPARATOR);
    }
}

// One sub-text: false, warned, when its new lines take the location past its last line (the
// tables hold limit lines; the rest of the text is dropped).
bool framed_subtext(Framed_Call& f, const Gco_char_block2& text, const GCO_Dim2_Subtext& s,
                    int stxt)
{
    Appended_State& st = f.state;
    const int depth = text_line_depth(&s, *f.line, &text, st.reference, st.letter);
    if (depth != 0) st.reference = line_axis_of(s.origin.x, s.origin.y, st.letter);
    if (!st.frame_open && depth != 0) {
        frame_debug("<DEBUG> - %d new line(s) at text[%d], stxt[%d]\n", depth, f.text_index, stxt);
        if (depth >= f.limit - *f.line) {
            print_warn_message("%s", APPENDED_LINES_FULL);
            *f.line = f.limit;
            return false;
        }
        *f.line += depth;
    }
    frame_codes(f, s, stxt, depth);
    frame_debug("<DEBUG> - processing chars at stxt[%d], for line %d\n", stxt, *f.line);
    char codes[TEXT_PARAM_CODES_SIZE] = {};
    build_text_param_codes_ug(&s, 0, codes);
    codes[TEXT_PARAM_CODES_SIZE - 1] = '\0';
    appended_append(f.lines, *f.line, codes);
    appended_append_chars(f.lines, *f.line, s);
    if (s.params.font_id != st.last_font) {
        st.last_font = s.params.font_id;
        if (!st.frame_open) appended_append(f.lines, *f.line, SUBTEXT_END_CODE);
    }
    return true;
}

// The end of a text with a text frame, by the graphics count the analysis left on it: the frame
// goes on after a separator, a new frame line follows (no separator after it here), or any other
// count ends it.
void end_text_frame(Framed_Call& f, const GCO_Text_Frame& frame)
{
    if (!appended_ends_with_separator(f.lines, *f.line))
        appended_append(f.lines, *f.line, FRAME_CODE_SEPARATOR);
    if (frame.ngraphics == FRAME_LIST_SEPARATOR) return;
    if (frame.ngraphics == FRAME_LIST_ROW_END) {
        appended_append(f.lines, *f.line, FRAME_CODE_NEW_LINE);
        return;
    }
    appended_append(f.lines, *f.line, FRAME_CODE_END);
    f.state.frame_open = false;
}

} // namespace

int build_framed_appended_rows(Appended_State& state, int* line, int limit,
                               const Gco_char_block2* text, int text_index,
                               char lines[][TEXT_ROW_SIZE], int frame_kind, int frame_line_count)
{
    if (text == nullptr || *line >= limit) return 0;
    Framed_Call f{state, lines, line, limit, text_index, frame_kind, frame_line_count};
    if (state.frame_open && text->text_type != state.last_text_type) {
        frame_debug("<DEBUG> - text type change (%d to %d), closing frame\n", state.last_text_type,
                    text->text_type);
        appended_append(lines, *line, FRAME_CODE_END);
        state.frame_open = false;
    }
    for (int k = 0; k < text->nstxt; ++k) {
        const GCO_Dim2_Subtext* s = dim2_subtext_of(text, k);
        if (s != nullptr && !framed_subtext(f, *text, *s, k)) return 0;
    }
    if (text->frame != nullptr) end_text_frame(f, *text->frame);
    state.last_text_type = text->text_type;
    return 0;
}
