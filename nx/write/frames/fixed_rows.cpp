// The fixed row table of labels and its appender, the line depth of a sub-text, and the row
// and axis steps both frame text builders share.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/frames/frame_text_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/text/text_codes.h"
#include "runtime/messages.h"
#include "runtime/text_rows.h"

namespace {

// The tolerance factor of the line depth when KW_LINE_DEPTH_INCR is unset.
constexpr double LINE_DEPTH_TOLERANCE_DEFAULT = 0.1;

size_t row_length(const char* row)
{
    // The scan stops one byte short of the row size, so a row without a terminator is never read
    // past its end.
    return strnlen(row, TEXT_ROW_SIZE - 1);
}

} // namespace

// Row index, total and line length are all checked before anything is written. A refused piece
// therefore leaves the rows as they were and is dropped whole, not cut to fit.
int append_fixed_text_row(char rows[][TEXT_ROW_SIZE], int limit, const char* text, int row)
{
    if (row < 0 || row >= limit) {
        print_warn_message("Warning : ZID Dimension Text has too many Rows\n");
        print_warn_message("Text will be truncated\n");
        return FIXED_ROW_TOO_MANY_ROWS;
    }
    const char* add = text != nullptr ? text : "";
    const size_t add_length = std::strlen(add);
    size_t total = add_length;
    // Rows 0 up to and including this one count towards the total; rows after it do not.
    for (int k = 0; k <= row; ++k) total += row_length(rows[k]);
    if (total > static_cast<size_t>(TEXT_ROWS_CHARS_MAX)) {
        print_warn_message("Warning : ZID Dimension Text has > 600 Characters\n");
        print_warn_message("Text will be truncated\n");
        return FIXED_ROW_TOO_MANY_CHARS;
    }
    const size_t had = row_length(rows[row]);
    if (had + add_length > static_cast<size_t>(TEXT_ROW_SIZE - 1)) {
        print_warn_message("Warning : ZID Dimension Text has > 132 Characters in line %d\n", row);
        print_warn_message("Line will be truncated\n");
        print_debug_message("<DEBUG> - row[%d] = '%.*s'(len=%d), add_str = '%s'(len=%d)\n", row,
                            static_cast<int>(had), rows[row], static_cast<int>(had), add,
                            static_cast<int>(add_length));
        return FIXED_ROW_LINE_TOO_LONG;
    }
    // The length check above keeps had + add_length at or below TEXT_ROW_SIZE - 1, so the
    // terminator still lands inside the row.
    std::memcpy(rows[row] + had, add, add_length);
    rows[row][had + add_length] = '\0';
    return FIXED_ROW_APPENDED;
}

// Counts the line pitches between reference and the origin in use, on the axis the letter selects.
// With height 3, line spacing 1.5 and factor 0.1, the pitch is 4.5 and the tolerance 0.3: a
// distance of 8.9 gives 9.2 / 4.5 = 2.04, so depth 2, where 8.9 alone would truncate to 1.
int text_line_depth(const GCO_Dim2_Subtext* subtext, int line, const Gco_char_block2* text,
                    double reference, char letter)
{
    if (subtext == nullptr) return 0;
    const double height = subtext->params.height;
    double tolerance = LINE_DEPTH_TOLERANCE_DEFAULT * height;
    if (nx_write_environment.line_depth_incr.set) {
        // The setting is a factor of the height, not a length; atof turns text that is no number
        // into 0, which leaves no tolerance.
        tolerance = std::atof(nx_write_environment.line_depth_incr.c_str()) * height;
        frame_debug("INFO : Line depth incr set to %f\n", tolerance);
    }
    if (letter != TEXT_LETTER_Y && letter != TEXT_LETTER_X) return 0;
    if (subtext->origin_in_use == DIM2_ORIGIN_RELATIVE && subtext->nline > line + 1) return 1;
    double p = 0.0;
    if (subtext->origin_in_use == DIM2_ORIGIN_ABSOLUTE)
        p = line_axis_of(subtext->origin.x, subtext->origin.y, letter);
    else if (text != nullptr)
        p = line_axis_of(text->origin.x, text->origin.y, letter);
    else
        return 0;
    // A size of 0 or below has no line pitch: the sub-text stays on the current line.
    const double pitch = height * subtext->params.line_spacing;
    // Both tests come before the division and, being negated, also turn away NaN.
    if (!(height > 0.0) || !(subtext->params.line_spacing > 0.0)) return 0;
    const double depth = (std::fabs(reference - p) + tolerance) / pitch;
    if (!(depth >= 0.0)) return 0;
    // Anything this deep is past every table; the callers refuse it as too many rows.
    if (depth >= TEXT_TABLE_ROWS) return TEXT_TABLE_ROWS;
    // The depth is now at least 0 and below TEXT_TABLE_ROWS, so the cast is defined and just drops
    // the fraction.
    return static_cast<int>(depth);
}

// ---- shared steps

int append_frame_row(const Frame_Text_Rows& rows, const char* text, int row)
{
    // The fixed table wins when it is set; the growing rows are used only without it. Both share
    // the same row limit.
    if (rows.fixed != nullptr) return append_fixed_text_row(rows.fixed, TEXT_ROW_LIMIT, text, row);
    return append_text_row(rows.growing, TEXT_ROW_LIMIT, text, row);
}

const char* frame_row_text(const Frame_Text_Rows& rows, int row)
{
    // A row out of range or not yet allocated reads as an empty string, so callers can measure the
    // result without a null test.
    if (row < 0 || row >= TEXT_ROW_LIMIT) return "";
    if (rows.fixed != nullptr) return rows.fixed[row];
    return rows.growing[row] != nullptr ? rows.growing[row] : "";
}

bool row_ends_with_separator(const Frame_Text_Rows& rows, int row)
{
    const char* text = frame_row_text(rows, row);
    const size_t length = std::strlen(text);
    const size_t separator = std::strlen(FRAME_CODE_SEPARATOR);
    // The comparison is strict, so a row that holds nothing but the separator answers false.
    return length > separator && std::strcmp(text + length - separator, FRAME_CODE_SEPARATOR) == 0;
}

double line_axis_of(double x, double y, char letter)
{
    return letter == TEXT_LETTER_X ? x : y;
}

double run_axis_of(double x, double y, char letter)
{
    return letter == TEXT_LETTER_X ? y : x;
}

bool is_drawn_frame(const GCO_Text_Frame* frame)
{
    return frame != nullptr &&
           (frame->type == TEXT_FRAME_RECTANGULAR || frame->type == TEXT_FRAME_SQUARE ||
            frame->type == TEXT_FRAME_COMPOSITE);
}

const char* score_code_of(const GCO_Text_Score* score)
{
    if (score == nullptr) return nullptr;
    if (score->type == TEXT_SCORE_UNDER) return SCORE_CODE_UNDER;
    if (score->type == TEXT_SCORE_OVER) return SCORE_CODE_OVER;
    return nullptr;
}

int append_subtext_chars(const Frame_Text_Rows& rows, const GCO_Dim2_Subtext* subtext, int row,
                         bool with_param_codes)
{
    int result = 0;
    if (with_param_codes) {
        char codes[TEXT_PARAM_CODES_SIZE] = {};
        build_text_param_codes_ug(subtext, 0, codes);
        codes[TEXT_PARAM_CODES_SIZE - 1] = '\0';
        result = append_frame_row(rows, codes, row);
    }
    const GCO_Char_String* string = subtext->string;
    if (string == nullptr || string->gco_chars == nullptr) return result;
    for (int c = 0; c < string->nchars; ++c) {
        char piece[NX_CHAR_TEXT_SIZE] = {};
        map_gco_char_ug(zid_char_code(string->gco_chars[c]), piece);
        piece[NX_CHAR_TEXT_SIZE - 1] = '\0';
        result = append_frame_row(rows, piece, row);
        // Stopping at the first refusal keeps a later, shorter piece from slipping in behind a
        // gap.
        if (result != 0) break;
    }
    return result;
}

// The caller's open pointer carries the state between the two score steps: null means no score is
// open, otherwise it holds the code that the closing step must append again.
int open_subtext_score(const Frame_Text_Rows& rows, const GCO_Text_Score* score, int row,
                       const char** open)
{
    if (*open != nullptr || score == nullptr) return 0;
    const char* code = score_code_of(score);
    if (code == nullptr) {
        print_warn_message("Warning - Score type not available \n");
        return 0;
    }
    *open = code;
    return append_frame_row(rows, code, row);
}

int close_subtext_score(const Frame_Text_Rows& rows, const GCO_Text_Score* score, int row,
                        const char** open)
{
    if (*open == nullptr || score == nullptr) return 0;
    // The stored code closes the score, not the type of the score passed in, so the pair matches
    // even if that type differs.
    const char* code = *open;
    *open = nullptr;
    return append_frame_row(rows, code, row);
}
