// The rows of an assorted parts dimension's texts: frame, score and size codes around each
// sub-text's characters, a height a row, and an origin a row stacked down from the top of the
// text's block; the counts that decide whether the frame analysis runs; the limit text code.
#include "nx/write/frames/text_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/stroke_settings.h"
#include "addin/pmi/stroking/text_layout.h"
#include "gco/store/gco_block.h"
#include "gco/store/records.h"
#include "nx/write/frames/frame_text_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/text/dimension_note_steps.h"
#include "nx/write/text/text_codes.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/messages.h"

namespace {

// A row height below this has not been computed yet.
constexpr double HEIGHT_UNSET = 1e-4;
constexpr double FRAME_FACTOR_DEFAULT = 2.0;
// A row after a framed one grows by this part of its text height (room under the frame).
constexpr double AFTER_FRAME_SHARE = 1.0 / 6.0;
// The size that the limit texts' code scales to.
constexpr double LIMIT_TEXT_SIZE = 1.5;
// Sub-texts in a font of this prefix are Kanji, written elsewhere: the rows end before them.
constexpr char KANJI_FONT_PREFIX[] = "KAN";
// The font, besides any font of a CATIA V4 model, whose '.' and ',' take no width.
constexpr char NARROW_POINT_FONT[] = "DSUS";
// The row past the last usable one: pieces for it are refused (warned) by the appender.
constexpr int OVERFLOW_ROW = TEXT_ROW_LIMIT;

// One text's rows while they are built: the fixed table, a height a row, the block's extent and
// the frames and scores open.
struct Row_Build {
    char rows[TEXT_TABLE_ROWS][TEXT_ROW_SIZE] = {};
    double heights[TEXT_TABLE_ROWS] = {};
    int row = 0;
    double block_width = 0, block_height = 0, row_width = 0;
    int text_frame = FRAME_KIND_NONE, sub_frame = FRAME_KIND_NONE;
    bool text_score = false, sub_score = false;
    int narrow = 0; // '.' and ',' of the whole text
    double frame_factor = FRAME_FACTOR_DEFAULT;
    double height_factor = 1.0;
    int line = 0;
    bool upper_lower = false, previous_upper_lower = false, previous_framed = false;
};

// Where the rows and origins go: the caller's arrays, grown together.
struct Row_Output {
    double ox, oy;
    double** origins;
    int* row_count;
    char*** rows;
};

bool append(Row_Build& b, const char* text)
{
    return append_fixed_text_row(b.rows, TEXT_ROW_LIMIT, text, b.row) == FIXED_ROW_APPENDED;
}

double row_height(const Row_Build& b)
{
    return b.row < OVERFLOW_ROW ? b.heights[b.row] : 0.0;
}

bool framed_by_shape(const GCO_Text_Frame* frame)
{
    return text_frame_kind(frame) != FRAME_KIND_NONE;
}

bool has_code(const char* row, const char* code)
{
    return row != nullptr && std::strstr(row, code) != nullptr;
}

// A new row; text past the last usable row is refused there, never written past the table.
void next_row(Row_Build& b)
{
    if (b.row < OVERFLOW_ROW) ++b.row;
    b.row_width = 0;
}

void add_row_height(Row_Build& b, const char* label)
{
    print_debug_message(label, b.block_height);
    b.block_height += row_height(b);
    print_debug_message(", after = %f\n", b.block_height);
}

// The frame a text or sub-text opens by its shape: its start code and height factor.
int open_frame(Row_Build& b, const GCO_Text_Frame* frame)
{
    const int kind = text_frame_kind(frame);
    if (kind == FRAME_KIND_SIMPLE) {
        append(b, FRAME_CODE_SINGLE_START);
        b.height_factor = b.frame_factor;
    } else if (kind == FRAME_KIND_COMPOSITE) {
        append(b, FRAME_CODE_COMPOSITE_START);
        b.height_factor = 2 * b.frame_factor;
    }
    return kind;
}

// A score's code; true when it was written (the score is then open).
bool write_score(Row_Build& b, const GCO_Text_Score* score)
{
    const char* code = score_code(score);
    if (code == nullptr) {
        print_warn_message("Warning - Score type not available \n");
        return false;
    }
    append(b, code);
    return true;
}

void start_text(Row_Build& b, const Gco_char_block2* text)
{
    if (pmi_stroke_settings.frame_height_factor_set) {
        b.frame_factor = pmi_stroke_settings.frame_height_factor;
        print_debug_message("INFO : Frame fac (set by env) = %f\n", b.frame_factor);
    }
    b.text_frame = open_frame(b, text->frame);
    if (nx_write_environment.debug && b.text_frame != FRAME_KIND_NONE)
        print_debug_message(b.text_frame == FRAME_KIND_SIMPLE
                                ? "<DIM_INFO> - Frame start\n"
                                : "<DIM_INFO> - Frame (composite) start\n");
    if (text->score != nullptr) b.text_score = write_score(b, text->score);
}

// An absolute sub-text starts the block again at row 0; the rows the restart leaves are cleared
// so that later lines do not grow on them.
void restart_block(Row_Build& b)
{
    for (int k = 1; k <= b.row && k < TEXT_TABLE_ROWS; ++k) {
        b.rows[k][0] = '\0';
        b.heights[k] = 0;
    }
    b.row = 0;
    b.block_width = b.block_height = b.row_width = 0;
    if (b.text_frame == FRAME_KIND_NONE) b.rows[0][0] = '\0';
}

void new_line(Row_Build& b, const GCO_Dim2_Subtext* s)
{
    b.line = s->nline;
    if (b.sub_frame == FRAME_KIND_NONE) {
        add_row_height(b, "INFO : Total_text_height = %f");
        next_row(b);
    } else if (s->frame != nullptr) {
        append(b,
               b.sub_frame == FRAME_KIND_SIMPLE ? FRAME_CODE_SINGLE_NEW_LINE : FRAME_CODE_NEW_LINE);
        print_debug_message("INFO : total_text_heighT = %f\n", b.block_height);
    } else {
        append(b, FRAME_CODE_END);
        add_row_height(b, "INFO : total_text_heigHT = %f");
        next_row(b);
        b.sub_frame = FRAME_KIND_NONE;
    }
    b.previous_upper_lower = b.upper_lower;
    b.upper_lower = false;
}

// Where the sub-text goes: a restart, an upper or lower place, or a new line.
void place_subtext(Row_Build& b, const GCO_Dim2_Subtext* s)
{
    switch (s->origin_in_use) {
    case DIM2_ORIGIN_ABSOLUTE: restart_block(b); break;
    case DIM2_ORIGIN_UPPER:
        append(b, UPPER_TEXT_START_CODE);
        if (!b.upper_lower && std::fabs(row_height(b)) > HEIGHT_UNSET)
            b.heights[b.row] += s->params.height;
        b.upper_lower = true;
        break;
    case DIM2_ORIGIN_LOWER:
        append(b, LOWER_TEXT_START_CODE);
        b.upper_lower = true;
        break;
    default:
        if (s->nline != b.line) new_line(b, s);
        break;
    }
}

void open_subtext_codes(Row_Build& b, const GCO_Dim2_Subtext* s)
{
    if (b.sub_frame != FRAME_KIND_NONE && !framed_by_shape(s->frame)) {
        append(b, FRAME_CODE_END);
        b.sub_frame = FRAME_KIND_NONE;
    }
    if (b.sub_frame == FRAME_KIND_NONE && s->frame != nullptr)
        b.sub_frame = open_frame(b, s->frame);
    if (!b.sub_score && s->score != nullptr) b.sub_score = write_score(b, s->score);
}

// The current row's height from the first sub-text on it, each stage traced.
void compute_row_height(Row_Build& b, const GCO_Dim2_Subtext* s)
{
    if (b.row >= OVERFLOW_ROW || std::fabs(b.heights[b.row]) >= HEIGHT_UNSET) return;
    const GCO_Dim2_Subtext_Params& p = s->params;
    double h = p.height;
    print_debug_message("Text height for line %d = %f\n", b.row, h);
    const double gap = p.line_spacing > 1 ? p.height * p.line_spacing - p.height : 0.0;
    if (b.previous_framed) h += p.height * AFTER_FRAME_SHARE;
    b.previous_framed = b.text_frame != FRAME_KIND_NONE || b.sub_frame != FRAME_KIND_NONE;
    if (b.previous_framed) {
        h *= b.height_factor;
        print_debug_message("Text height (adjusted for frame) for line %d = %f", b.row, h);
    }
    if (b.previous_upper_lower) {
        h += p.height;
        b.previous_upper_lower = false;
        print_debug_message("Text height (adjusted for previous upper or lower) for line %d = %f",
                            b.row, h);
    }
    if (b.upper_lower) {
        h += p.height;
        print_debug_message("Text height (adjusted for upper or lower) for line %d = %f", b.row, h);
    }
    h += gap;
    print_debug_message(", plus line space = %f\n", h);
    b.heights[b.row] = h;
}

bool narrow_points_font(const GCO_Dim2_Subtext_Params& p)
{
    return nx_write_run.gco_source_system == GCO_BLOCK_CATIA4 ||
           std::strncmp(p.font_name, NARROW_POINT_FONT, DIM2_FONT_NAME_SIZE) == 0;
}

// The sub-text's characters into the row; the characters that take no width (control codes)
// counted on from `no_width`. The rest of the sub-text is skipped after a refusal.
int append_characters(Row_Build& b, const GCO_Dim2_Subtext* s, int no_width)
{
    const GCO_Char_String* str = s->string;
    const int n = str != nullptr && str->gco_chars != nullptr ? str->nchars : 0;
    const bool narrow_points = narrow_points_font(s->params);
    for (int k = 0; k < n; ++k) {
        const int code = zid_char_code(str->gco_chars[k]);
        if (narrow_points && (code == '.' || code == ',')) ++b.narrow;
        char piece[NX_CHAR_TEXT_SIZE];
        map_gco_char_ug(code, piece);
        if (code != ZID_CHAR_DIAMETER) no_width += count_control_chars(piece);
        if (!append(b, piece)) break;
    }
    return no_width;
}

// The sub-text's pieces: size and gap codes, characters, and the row width they take.
void write_subtext(Row_Build& b, const GCO_Dim2_Subtext* s)
{
    char codes[TEXT_PARAM_CODES_SIZE] = "";
    if (!b.upper_lower) build_text_param_codes_ug(s, DIM2_CODES_AID_TEXT, codes);
    compute_row_height(b, s);
    append(b, codes);
    const char* row = b.row < OVERFLOW_ROW ? b.rows[b.row] : "";
    const int no_width = append_characters(b, s, static_cast<int>(std::strlen(row)));
    const int visible = std::max(0, static_cast<int>(std::strlen(row)) - no_width - 1);
    const GCO_Dim2_Subtext_Params& p = s->params;
    b.row_width += visible * (p.inter_char_spacing * p.width) + p.width;
    b.row_width -= p.width * b.narrow;
    b.block_width = std::max(b.block_width, b.row_width);
}

void close_subtext_codes(Row_Build& b, const GCO_Dim2_Subtext* s)
{
    if (b.sub_frame != FRAME_KIND_NONE && framed_by_shape(s->frame))
        append(b, FRAME_CODE_SEPARATOR);
    if (b.sub_score && s->score != nullptr) {
        const char* code = score_code(s->score);
        if (code != nullptr) append(b, code);
        b.sub_score = false;
    }
}

} // namespace

namespace {

// n rows (null: an empty row, kept null when empty_as_null) with their origins (x, y) a row
// appended to the caller's arrays. False when memory runs out: the rows appended so far stay,
// counted.
bool append_output(Row_Output& out, char* const* rows, const double* xy, int n, bool empty_as_null)
{
    const size_t total = static_cast<size_t>(*out.row_count) + static_cast<size_t>(n);
    void* grown_rows = std::realloc(*out.rows, total * sizeof(char*));
    if (grown_rows == nullptr) return false;
    *out.rows = static_cast<char**>(grown_rows);
    void* grown_origins =
        std::realloc(*out.origins, total * NX_ASSORT_TEXT_VALUES * sizeof(double));
    if (grown_origins == nullptr) return false;
    *out.origins = static_cast<double*>(grown_origins);
    for (int k = 0; k < n; ++k) {
        const int at = *out.row_count;
        char* copy = nullptr;
        const char* row = rows[k] != nullptr ? rows[k] : "";
        if (row[0] != '\0' || !empty_as_null) {
            copy = strdup(row);
            if (copy == nullptr) return false;
        }
        (*out.rows)[at] = copy;
        (*out.origins)[NX_ASSORT_TEXT_VALUES * at] = xy[NX_ASSORT_TEXT_VALUES * k];
        (*out.origins)[NX_ASSORT_TEXT_VALUES * at + 1] = xy[NX_ASSORT_TEXT_VALUES * k + 1];
        ++*out.row_count;
    }
    return true;
}

// An absolute sub-text's row 0, closed and placed at the sub-text's own origin, goes out alone.
bool write_absolute_row(Row_Build& b, const Gco_char_block2* text, const GCO_Dim2_Subtext* s,
                        Row_Output& out)
{
    if (b.sub_frame != FRAME_KIND_NONE && framed_by_shape(s->frame)) {
        append(b, FRAME_CODE_END);
        b.sub_frame = FRAME_KIND_NONE;
    } else if (b.text_frame != FRAME_KIND_NONE) {
        append(b, FRAME_CODE_SEPARATED_END);
        b.text_frame = FRAME_KIND_NONE;
    }
    char* row[1] = {b.rows[0]};
    const double height[1] = {s->params.height};
    double xy[NX_ASSORT_TEXT_VALUES];
    get_text_row_origins(text, row, 1, s->origin.x, s->origin.y, b.row_width, height,
                         s->params.height, out.ox, out.oy, xy);
    const bool written = append_output(out, row, xy, 1, true);
    b.rows[0][0] = '\0';
    return written;
}

// The sub-texts in order, up to the first Kanji one. False when memory ran out.
bool write_subtexts(Row_Build& b, const Gco_char_block2* text, Row_Output& out,
                    const GCO_Dim2_Subtext** last)
{
    b.line = text->stxt[0]->nline;
    for (int k = 0; k < text->nstxt; ++k) {
        const GCO_Dim2_Subtext* s = text->stxt[k];
        if (std::strncmp(s->params.font_name, KANJI_FONT_PREFIX, std::strlen(KANJI_FONT_PREFIX)) ==
            0)
            break;
        *last = s;
        place_subtext(b, s);
        open_subtext_codes(b, s);
        write_subtext(b, s);
        close_subtext_codes(b, s);
        if (s->origin_in_use == DIM2_ORIGIN_ABSOLUTE && !write_absolute_row(b, text, s, out))
            return false;
        if (s->origin_in_use == DIM2_ORIGIN_LOWER) append(b, LOWER_TEXT_END_CODE);
    }
    return true;
}

// The block's rows 0 to the current one, closed and stacked from the text's origin.
bool write_block(Row_Build& b, const Gco_char_block2* text, Row_Output& out)
{
    if (b.rows[0][0] == '\0') return true;
    // Past the row limit the closing codes go on the last row kept.
    b.row = std::min(b.row, OVERFLOW_ROW - 1);
    if (b.text_frame != FRAME_KIND_NONE) append(b, FRAME_CODE_SEPARATED_END);
    if (b.sub_frame != FRAME_KIND_NONE) append(b, FRAME_CODE_END);
    if (b.text_score) {
        const char* code = score_code(text->score);
        if (code != nullptr) append(b, code);
    }
    const int n = b.row + 1;
    char* rows[TEXT_TABLE_ROWS];
    for (int k = 0; k < n; ++k) rows[k] = b.rows[k];
    double xy[NX_ASSORT_TEXT_VALUES * TEXT_TABLE_ROWS];
    get_text_row_origins(text, rows, n, text->origin.x, text->origin.y, b.block_width, b.heights,
                         b.block_height, out.ox, out.oy, xy);
    return append_output(out, rows, xy, n, false);
}

bool readable(const Gco_char_block2* text)
{
    if (text == nullptr || text->nstxt < 0 || (text->nstxt > 0 && text->stxt == nullptr))
        return false;
    for (int k = 0; k < text->nstxt; ++k)
        if (text->stxt[k] == nullptr) return false;
    return true;
}

bool has_frame_of(const GCO_Text_Frame* frame, int type)
{
    return frame != nullptr && frame->type == type;
}

} // namespace

int count_graphics_frames(const GCO_Dimension2* dimension)
{
    if (dimension == nullptr || dimension->text == nullptr) return 0;
    int count = 0;
    for (int t = 0; t < dimension->ntext; ++t) {
        const Gco_char_block2* text = dimension->text[t];
        if (text == nullptr) continue;
        if (has_frame_of(text->frame, TEXT_FRAME_USE_GRAPHICS)) ++count;
        for (int k = 0; text->stxt != nullptr && k < text->nstxt; ++k)
            if (text->stxt[k] != nullptr &&
                has_frame_of(text->stxt[k]->frame, TEXT_FRAME_USE_GRAPHICS))
                ++count;
    }
    return count;
}

void get_text_row_origins(const Gco_char_block2* text, char* const* rows, int row_count, double x0,
                          double y0, double width, const double* heights, double height, double ox,
                          double oy, double* origins)
{
    if (origins == nullptr || row_count <= 0) return;
    const GCO_Dim2_Block_Params p = text != nullptr ? text->params : GCO_Dim2_Block_Params{};
    const double hj = p.justification == 'c' ? 0.5 : p.justification == 'r' ? 1.0 : 0.0;
    const double vj = p.vjustification == 't' ? 1.0 : p.vjustification == 'm' ? 0.5 : 0.0;
    const double c = std::cos(p.base_angle), s = std::sin(p.base_angle);
    const double bx = x0 - ox - hj * (width * c - height * s);
    const double by = y0 - oy - vj * (height * c + width * s);
    double sum = 0;
    for (int i = 0; i < row_count; ++i) {
        const double h = heights != nullptr ? heights[i] : 0.0;
        sum += h;
        const char* row = rows != nullptr ? rows[i] : nullptr;
        double down = sum;
        if (has_code(row, "<&60>"))
            down -= h / 2;
        else if (has_code(row, "<&80>"))
            down -= h;
        origins[NX_ASSORT_TEXT_VALUES * i] = bx - (height - down) * s;
        origins[NX_ASSORT_TEXT_VALUES * i + 1] = by + (height - down) * c;
    }
}

int make_dim2_text_rows(const Gco_char_block2* text, double ox, double oy, double** origins,
                        int* row_count, char*** rows)
{
    if (!readable(text) || origins == nullptr || row_count == nullptr || rows == nullptr ||
        *row_count < 0)
        return -1;
    auto b = std::make_unique<Row_Build>();
    Row_Output out{ox, oy, origins, row_count, rows};
    start_text(*b, text);
    const GCO_Dim2_Subtext* last = nullptr;
    if (text->nstxt > 0 && !write_subtexts(*b, text, out, &last)) return -1;
    if (last != nullptr && last->params.line_spacing > 0)
        add_row_height(*b, "INFO : total_text_heiGHT = %f");
    return write_block(*b, text, out) ? 0 : -1;
}

void get_limit_text_code(const GCO_Dim2_Subtext*, int text_type, char code[LIMIT_TEXT_CODE_SIZE])
{
    code[0] = '\0';
    if (text_type == DIM2_TEXT_UPPER_LIMIT)
        std::snprintf(code, LIMIT_TEXT_CODE_SIZE, "<C%.3f><H>", LIMIT_TEXT_SIZE);
    else if (text_type == DIM2_TEXT_LOWER_LIMIT)
        std::snprintf(code, LIMIT_TEXT_CODE_SIZE, "<C%.3f><L>", LIMIT_TEXT_SIZE);
}
