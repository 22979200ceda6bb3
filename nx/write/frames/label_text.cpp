// The label texts: the rows of a dimension2 whose frames the label draws itself (Rectangular,
// Square, Rectangular Composite) with their frame and score codes, and the rows of one whose
// frames were analysed from graphics; both end in create_label_ug.
#include <algorithm>
#include <cstring>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/frames/frame_text_steps.h"
#include "nx/write/frames/labels.h"
#include "runtime/messages.h"

namespace {

struct Label_State {
    Frame_Text_Rows rows;
    char letter = TEXT_LETTER_NONE;
    Label_Rows_Result result;
    int text_frame = DRAWN_FRAME_NONE;    // the kind a text frame opened
    int subtext_frame = DRAWN_FRAME_NONE; // the open sub-text frame's kind
    bool text_score = false;              // a text score was opened
    const char* subtext_score = nullptr;  // the open sub-text score's code
    double reference = 0.0;
};

void put(Label_State& s, const char* text)
{
    s.result.status = append_frame_row(s.rows, text, s.result.line);
}

int frame_kind_of(const GCO_Text_Frame* frame)
{
    return frame->type == TEXT_FRAME_COMPOSITE ? FRAME_KIND_COMPOSITE : FRAME_KIND_SINGLE;
}

const char* frame_start_of(int kind)
{
    return kind == FRAME_KIND_COMPOSITE ? FRAME_CODE_COMPOSITE_START : FRAME_CODE_SINGLE_START;
}

// The text's frame and score; false for a frame of type "Use graphics", which labels cannot draw.
bool label_text_start(Label_State& s, const Gco_char_block2* text, int itext)
{
    if (text->nstxt > 0 && text->stxt != nullptr && text->stxt[0] != nullptr &&
        text->stxt[0]->origin_in_use == DIM2_ORIGIN_RELATIVE && text->origin.x != 0.0 &&
        text->origin.y != 0.0) {
        s.result.origin[0] = text->origin.x;
        s.result.origin[1] = text->origin.y;
        s.result.origin[2] = text->origin.z;
        s.reference = line_axis_of(text->origin.x, text->origin.y, s.letter);
    }
    if (text->frame != nullptr && text->frame->type == TEXT_FRAME_USE_GRAPHICS) {
        print_info_message(
            "INFO :  unsupported frame graphics in label - reverting to Assorted Part\n");
        return false;
    }
    if (is_drawn_frame(text->frame)) {
        s.text_frame = frame_kind_of(text->frame);
        put(s, frame_start_of(s.text_frame));
        if (s.text_frame == FRAME_KIND_COMPOSITE)
            frame_debug("<DIM_INFO> - Frame (composite) start, itext = %d\n", itext);
        else
            frame_debug("<DIM_INFO> - Frame start, itext = %d\n", itext);
    }
    if (text->score != nullptr) {
        const char* code = score_code_of(text->score);
        if (code == nullptr) {
            print_warn_message("Warning - Score type not available \n");
        } else {
            s.text_score = true;
            put(s, code);
        }
    }
    return true;
}

// A sub-text a line or more below: the open sub-text frame ends or gets a frame line, and
// outside a frame the line moves down, held at the table's last row.
void label_new_line(Label_State& s, const GCO_Dim2_Subtext* st, int previous_nline, int n,
                    int itext, int istxt)
{
    if (s.subtext_frame != DRAWN_FRAME_NONE) {
        if (!is_drawn_frame(st->frame)) {
            put(s, FRAME_CODE_END);
            s.subtext_frame = DRAWN_FRAME_NONE;
            frame_debug("<DIM_INFO> - frame end + sub text on new line, itext = %d, istxt = %d\n",
                        itext, istxt);
        } else if (previous_nline < st->nline) {
            put(s, FRAME_CODE_NEW_LINE);
            frame_debug("<DIM_INFO> - sub text on new line, itext = %d, istxt = %d\n", itext,
                        istxt);
        }
    }
    if (s.subtext_frame == DRAWN_FRAME_NONE)
        s.result.line = std::min(s.result.line + n, TEXT_ROW_LIMIT - 1);
}

// Where the sub-text goes: its line and the reference point.
void label_subtext_place(Label_State& s, const Gco_char_block2* text, int itext, int istxt)
{
    const GCO_Dim2_Subtext* st = text->stxt[istxt];
    const bool absolute = st->origin_in_use == DIM2_ORIGIN_ABSOLUTE;
    const double own = line_axis_of(st->origin.x, st->origin.y, s.letter);
    if (itext == 0 && istxt == 0 && absolute) {
        if (s.text_frame == DRAWN_FRAME_NONE) {
            s.result.line = 0;
            s.rows.fixed[0][0] = '\0';
        }
        s.reference = own;
    } else {
        const int n = text_line_depth(st, s.result.line, text, s.reference, s.letter);
        const GCO_Dim2_Subtext* previous = istxt > 0 ? text->stxt[istxt - 1] : nullptr;
        const int previous_nline = previous != nullptr ? previous->nline : st->nline;
        if (n != 0) label_new_line(s, st, previous_nline, n, itext, istxt);
    }
    if (!absolute) return;
    double* point = s.result.origin;
    if (point[0] != 0.0 && point[1] != 0.0) {
        point[0] = std::min(point[0], st->origin.x);
        point[1] = std::min(point[1], st->origin.y);
    } else {
        point[0] = st->origin.x;
        point[1] = st->origin.y;
    }
    s.reference = own;
}

void label_subtext(Label_State& s, const Gco_char_block2* text, int itext, int istxt)
{
    const GCO_Dim2_Subtext* st = text->stxt[istxt];
    label_subtext_place(s, text, itext, istxt);
    const bool drawn = is_drawn_frame(st->frame);
    if (s.subtext_frame != DRAWN_FRAME_NONE && !drawn) {
        put(s, FRAME_CODE_END);
        s.subtext_frame = DRAWN_FRAME_NONE;
        frame_debug("<DIM_INFO> - Frame end, itext = %d\n", itext);
    }
    if (s.subtext_frame == DRAWN_FRAME_NONE && drawn) {
        s.subtext_frame = frame_kind_of(st->frame);
        put(s, frame_start_of(s.subtext_frame));
        if (s.subtext_frame == FRAME_KIND_COMPOSITE)
            frame_debug("<DIM_INFO> - Frame (composite) control, itext = %d\n", itext);
        else
            frame_debug("<DIM_INFO> - Frame control, itext = %d\n", itext);
    }
    // Each append below overwrites the result, so only the last one tells.
    const int line = s.result.line;
    open_subtext_score(s.rows, st->score, line, &s.subtext_score);
    append_subtext_chars(s.rows, st, line, true);
    put(s, SUBTEXT_END_CODE);
    if (s.subtext_frame != DRAWN_FRAME_NONE && drawn) {
        put(s, FRAME_CODE_SEPARATOR);
        frame_debug("<DIM_INFO> - Frame vert line, itext = %d\n", itext);
    }
    if (s.subtext_score != nullptr && st->score != nullptr)
        s.result.status = close_subtext_score(s.rows, st->score, line, &s.subtext_score);
}

bool rows_empty(const Label_Text_Table& table, int line)
{
    for (int r = 0; r <= line; ++r)
        if (table.rows[r][0] != '\0') return false;
    return true;
}

void label_close(Label_State& s, const GCO_Dimension2* dimension)
{
    if (s.text_frame != DRAWN_FRAME_NONE) {
        put(s, FRAME_CODE_SEPARATED_END);
        frame_debug("<DIM_INFO> - Frame End GDT\n");
    }
    if (s.subtext_frame != DRAWN_FRAME_NONE) {
        put(s, FRAME_CODE_END);
        frame_debug("<DIM_INFO> - Sub-Frame End GDT\n");
    }
    const Gco_char_block2* last = dimension->text[dimension->ntext - 1];
    const char* code = last != nullptr ? score_code_of(last->score) : nullptr;
    if (s.text_score && code != nullptr) put(s, code);
}

} // namespace

Label_Rows_Result build_label_rows(const GCO_Dimension2* dimension, char letter,
                                   Label_Text_Table* table)
{
    Label_State s;
    s.rows.fixed = table->rows;
    s.letter = letter;
    const int ntext = dimension != nullptr && dimension->text != nullptr ? dimension->ntext : 0;
    for (int i = 0; i < ntext; ++i) {
        const Gco_char_block2* text = dimension->text[i];
        if (text == nullptr) continue;
        if (!label_text_start(s, text, i)) {
            s.result.status = -1;
            return s.result;
        }
        for (int j = 0; j < text->nstxt && text->stxt != nullptr; ++j)
            if (text->stxt[j] != nullptr) label_subtext(s, text, i, j);
    }
    if (rows_empty(*table, s.result.line)) {
        s.result.empty = true;
        return s.result;
    }
    label_close(s, dimension);
    return s.result;
}

int wr_label_text_ug(GCO_Data* slots, int count, int id, int drawing,
                     const GCO_Dimension2* dimension, double offset_x, double offset_y, char letter,
                     tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    Label_Text_Table table{};
    const Label_Rows_Result rows = build_label_rows(dimension, letter, &table);
    if (rows.status < 0 || rows.empty) return rows.status;
    create_label_ug(slots, count, id, table.rows, rows.line + 1, rows.origin[0], rows.origin[1],
                    rows.origin[2], offset_x, offset_y, drawing, tag);
    return rows.status;
}

int wr_framed_label_text_ug(GCO_Data* slots, int count, int id, int drawing,
                            const GCO_Dimension2* dimension, double offset_x, double offset_y,
                            char letter, int frame_kind, int frame_line_count, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    Label_Text_Table table{};
    int last = 0;
    if (process_label_frame_text_ug(dimension, letter, frame_kind, frame_line_count, table.rows,
                                    &last, table.origins) != 0)
        return -1;
    for (int r = 0; r <= last; ++r)
        frame_debug("<DEBUG> - text_str[%d] = '%s'\n", r, table.rows[r]);
    if (rows_empty(table, last)) return 0;
    const double* origin = table.origins[last];
    create_label_ug(slots, count, id, table.rows, last + 1, origin[0], origin[1], origin[2],
                    offset_x, offset_y, drawing, tag);
    return 0;
}
