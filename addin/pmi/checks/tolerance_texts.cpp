/*
 * Writes the tolerance of a dimension into its last text, with helpers that format numbers and
 * read or store sub-text characters. make_tolerance_text places that text after the value text,
 * rounds both limits to strings, moves the suffix text behind them and writes either one
 * plus-minus line or an upper and a lower line. Characters travel as a list of ints with their own
 * codes for degree and plus-minus; set_subtext_chars turns these into the codes of the sub-text's
 * form, and subtext_chars turns them back. The value and suffix text indices are read from
 * dim_check_state and must be set beforehand.
 */
#include "addin/pmi/checks/tolerance_texts.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/pmi/checks/dim_check_state.h"
#include "addin/pmi/checks/dim_reports.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

constexpr double ZERO_VALUE = 1e-9;
constexpr double FAR_AWAY = -1e20;
constexpr double PLACE_TOLERANCE = 0.01;
// The parameter table keeps the two-line form as 5 (not 6).
constexpr int TOL_TYPE_ENTRY_BOTH = 5;

// The counterpart of tolerance_char below: a special character added to one needs its line in the
// other, or a string read and written back would change.
int form_code(int c, bool utf8)
{
    if (c == TOL_CHAR_DEGREE) return utf8 ? BYTE_CHAR_DEGREE : ZID_CHAR_DEGREE;
    if (c == TOL_CHAR_PLUS_MINUS) return utf8 ? BYTE_CHAR_PLUS_MINUS : ZID_CHAR_PLUS_MINUS;
    return c;
}

int tolerance_char(int code, bool utf8)
{
    if (code == (utf8 ? BYTE_CHAR_DEGREE : ZID_CHAR_DEGREE)) return TOL_CHAR_DEGREE;
    if (code == (utf8 ? BYTE_CHAR_PLUS_MINUS : ZID_CHAR_PLUS_MINUS)) return TOL_CHAR_PLUS_MINUS;
    return code;
}

struct Tolerance_Options {
    bool strip = false, comma = false, degree = false;
};

Tolerance_Options options_of(const GCO_Dimension2* d, const GCO_Dim2_Value_Format& f)
{
    Tolerance_Options o;
    // A blank setting counts as yes.
    o.strip = f.suppress_trailing_zeros == DRAFT_YES || f.suppress_trailing_zeros == ' ';
    o.comma = f.decimal_separator == ',';
    o.degree =
        d->dim_type == DIM2_ANGULAR && std::strncmp(f.units, "DEGREES", DIM2_UNITS_SIZE) == 0;
    return o;
}

// The string's characters with the comma and degree options, after an optional sign.
std::vector<int> tolerance_chars(const std::string& text, const Tolerance_Options& o, int lead)
{
    std::vector<int> chars;
    if (lead != 0) chars.push_back(lead);
    for (char c : text) chars.push_back(c == '.' && o.comma ? ',' : static_cast<unsigned char>(c));
    if (o.degree) chars.push_back(TOL_CHAR_DEGREE);
    return chars;
}

bool starts_with_digit(const std::string& text)
{
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0])) != 0;
}

// Step 3: the tolerance text placed after the value text (or the text found farthest up and
// right), text 0's origin kept when there is none to follow.
void place_after_value_text(GCO_Dimension2* d, int f, double a)
{
    int h = dim_check_state.value_text;
    // Only a text before the tolerance text can be followed, so any other index counts as none.
    if (h >= f) h = -1;
    // With a suffix text known but no value text, the search is skipped and the origin stays that
    // of text 0.
    if (h < 0 && dim_check_state.suffix_text < 0) {
        Vec2 at{FAR_AWAY, FAR_AWAY};
        for (int k = 0; k < f; ++k) {
            const Gco_char_block2* b = d->text[k];
            if (b == nullptr) continue;
            // Being further right or higher by more than 0.01 is enough, so the order of the texts
            // matters: after one at (5,0), one at (0,3) takes over. The far negative start lets
            // the first text found win.
            if (b->origin.x > at.x + PLACE_TOLERANCE || b->origin.y > at.y + PLACE_TOLERANCE) {
                h = k;
                at = {b->origin.x, b->origin.y};
            }
        }
    }
    const GCO_Dim2_Subtext* first = h >= 0 ? dim2_subtext_at(d, h, 0) : nullptr;
    if (first == nullptr) {
        // No text to follow, or one without sub-texts to measure: text 0's origin stays.
        print_debug_message("ERROR: inserting tolerance text[%d] origin\n", f);
        return;
    }
    int n = 0;
    for (int k = 0; k < d->text[h]->nstxt; ++k) {
        const GCO_Dim2_Subtext* s = d->text[h]->stxt[k];
        if (s != nullptr && s->string != nullptr) n += s->string->nchars;
    }
    // The characters of all sub-texts are added up but measured by the first one's width and
    // spacing: 5 characters of width 2 at spacing 1.3 advance the origin by 13 along angle a.
    double advance = n * first->params.width * first->params.inter_char_spacing;
    d->text[f]->origin.x = d->text[h]->origin.x + std::cos(a) * advance;
    d->text[f]->origin.y = d->text[h]->origin.y + std::sin(a) * advance;
}

void move_suffix(GCO_Dimension2* d, int f, double a, size_t upper_length)
{
    int s = dim_check_state.suffix_text;
    if (s < 0 || s >= d->ntext || d->text[s] == nullptr) return;
    const GCO_Dim2_Subtext* first = dim2_subtext_at(d, f, 0);
    // One place more than the string is long, for the sign in front: 0.05 has 4 characters and
    // moves the suffix by 5 widths. Text f must already have its final origin.
    double advance = (static_cast<double>(upper_length) + 1) * first->params.width *
                     first->params.inter_char_spacing;
    d->text[s]->origin.x = d->text[f]->origin.x + std::cos(a) * advance;
    d->text[s]->origin.y = d->text[f]->origin.y + std::sin(a) * advance;
}

// Sub-text 1 of text f: a copy of sub-text 0 one line lower. False when memory runs out.
bool add_lower_line(Gco_char_block2* T)
{
    GCO_Dim2_Subtext* lower = copy_dim2_subtext(T->stxt[0]);
    auto* grown =
        lower == nullptr
            ? nullptr
            : static_cast<GCO_Dim2_Subtext**>(gco_realloc(
                  T->stxt, (static_cast<size_t>(T->nstxt) + 1) * sizeof(GCO_Dim2_Subtext*)));
    if (grown == nullptr) {
        free_dim2_subtext(&lower);
        return false;
    }
    T->stxt = grown;
    // Later sub-texts move up by one from the end, and slot 0 stays as the upper line.
    for (int m = T->nstxt; m > 1; --m) T->stxt[m] = T->stxt[m - 1];
    lower->nline = T->stxt[0]->nline + 1;
    T->stxt[1] = lower;
    ++T->nstxt;
    ++T->nlines;
    return true;
}

// Zero is judged on the rounded text, not on the value: with 2 decimals, 0.004 gives 0.00 and
// -0.004 gives -0.00, and both come back as a plain 0 without sign.
std::string tolerance_string(double value, int p)
{
    std::string text = format_fixed(value, p, false);
    return std::fabs(std::atof(text.c_str())) < ZERO_VALUE ? "0" : text;
}

} // namespace

std::string format_fixed(double value, int decimals, bool forced_sign)
{
    char format[32];
    // The format string is itself printed first: 2 decimals with a forced sign make %+.2f, which
    // shows 1.5 as +1.50. Negative decimals count as 0.
    std::snprintf(format, sizeof format, forced_sign ? "%%+.%df" : "%%.%df",
                  decimals > 0 ? decimals : 0);
    // The first call only measures, so a long number is not cut. The extra byte in the second call
    // is the terminator the string keeps behind its last character.
    int n = std::snprintf(nullptr, 0, format, value);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    std::snprintf(text.data(), text.size() + 1, format, value);
    return text;
}

void strip_trailing_zeros(std::string* text)
{
    // Without a decimal point the zeros are part of the number: 100 must stay 100.
    if (text->find('.') == std::string::npos) return;
    while (text->size() > 1 && text->back() == '0') text->pop_back();
}

// The sub-text is changed only after the allocations have succeeded, so on -1 its old characters
// are still in place. An empty list stores one zero cell with nchars 0.
int set_subtext_chars(GCO_Dim2_Subtext* s, const std::vector<int>& chars)
{
    bool utf8 = s->params.font_id == DIM2_FONT_UTF8;
    size_t n = chars.size();
    // A byte string keeps its terminator within the 4 x nchars bytes.
    auto* cells = static_cast<int32_t*>(gco_calloc(n > 0 ? n : 1, sizeof(int32_t)));
    if (cells == nullptr) return -1;
    auto* bytes = reinterpret_cast<unsigned char*>(cells);
    for (size_t k = 0; k < n; ++k) {
        int code = form_code(chars[k], utf8);
        if (utf8)
            bytes[k] = static_cast<unsigned char>(code);
        else
            cells[k] = code;
    }
    if (s->string == nullptr) {
        s->string = static_cast<GCO_Char_String*>(gco_calloc(1, sizeof(GCO_Char_String)));
        if (s->string == nullptr) {
            std::free(cells);
            return -1;
        }
    }
    std::free(s->string->gco_chars);
    s->string->gco_chars = cells;
    s->string->nchars = static_cast<int32_t>(n);
    return 0;
}

std::vector<int> subtext_chars(const GCO_Dim2_Subtext* s)
{
    std::vector<int> chars;
    if (s == nullptr || s->string == nullptr || s->string->gco_chars == nullptr) return chars;
    bool utf8 = s->params.font_id == DIM2_FONT_UTF8;
    if (utf8) {
        const char* text = dim2_string_chars(s->string);
        size_t n =
            strnlen(text, 4 * static_cast<size_t>(s->string->nchars > 0 ? s->string->nchars : 0));
        // Read as unsigned, since a byte above 127 would turn negative where char is signed and
        // match no special code.
        for (size_t k = 0; k < n; ++k)
            chars.push_back(tolerance_char(static_cast<unsigned char>(text[k]), true));
        return chars;
    }
    for (int k = 0; k < s->string->nchars; ++k)
        chars.push_back(tolerance_char(s->string->gco_chars[k], false));
    return chars;
}

// Returns 0 on every path; running out of memory shows only in the error message.
int make_tolerance_text(GCO_Dimension2* d, Dim2_Text_Param* table)
{
    int f = d->ntext - 1;
    if (f < 0 || d->text == nullptr || d->text[f] == nullptr || d->text[0] == nullptr ||
        d->appearance == nullptr || d->appearance->first_value == nullptr)
        return 0;
    GCO_Dim2_Value_Format& format = *d->appearance->first_value;
    Tolerance_Options o = options_of(d, format);
    Gco_char_block2* T = d->text[f];
    // Set first as the fallback, because place_after_value_text leaves the origin alone when it
    // finds no text to follow.
    T->origin = d->text[0]->origin;
    double a = T->params.base_angle;
    if (dim2_subtext_at(d, f, 0) == nullptr || d->nvals < 1 || d->lower_tol_value == nullptr ||
        d->upper_tol_value == nullptr)
        return 0;
    place_after_value_text(d, f, a);
    int p = format.toler_precision > 0 ? format.toler_precision : 0;
    std::string lower = tolerance_string(d->lower_tol_value[0], p);
    std::string upper = tolerance_string(d->upper_tol_value[0], p);
    // Taken from the rounded strings, so the comparison below sees the limits as they will be
    // written.
    double lower_value = std::atof(lower.c_str()), upper_value = std::atof(upper.c_str());
    if (o.strip) {
        strip_trailing_zeros(&lower);
        strip_trailing_zeros(&upper);
    }
    move_suffix(d, f, a, upper.size());
    double P = std::pow(10.0, p);
    // The sizes are compared in units of the last decimal, and a difference of up to one unit
    // counts as equal. With p = 2, limits 0.05 and -0.05 give 5 and 5 and share one line; 0.05 and
    // -0.02 give 5 and 2 and need two.
    if (std::fabs(std::fabs(upper_value * P) - std::fabs(lower_value * P)) <= 1.0) {
        // The plus-minus character takes the place of the string's own sign, so -0.05 is written
        // with 0.05 behind it.
        std::string rest = starts_with_digit(upper) ? upper : upper.substr(upper.empty() ? 0 : 1);
        if (set_subtext_chars(T->stxt[0], tolerance_chars(rest, o, TOL_CHAR_PLUS_MINUS)) != 0)
            print_error_message("ERROR: Out of memory writing tolerance text[%d]\n", f);
        return 0;
    }
    print_debug_message(
        "INFO : Upper/Lower tols differ (%f, %f) - tolerance type needs changing?\n", lower_value,
        upper_value);
    format.tolerance_type = TOL_TYPE_UPPER_OVER_LOWER;
    table[0].tol_type = TOL_TYPE_ENTRY_BOTH;
    if (!add_lower_line(T)) {
        print_error_message("ERROR: Out of memory writing tolerance text[%d]\n", f);
        return 0;
    }
    auto signed_chars = [&](const std::string& text, double value) {
        // The strings carry a minus but no plus, so the plus is added here: +0.05, -0.02, and 0
        // without a sign.
        bool plus = starts_with_digit(text) && std::fabs(value) >= ZERO_VALUE;
        return tolerance_chars(text, o, plus ? '+' : 0);
    };
    if (set_subtext_chars(T->stxt[0], signed_chars(upper, upper_value)) != 0 ||
        set_subtext_chars(T->stxt[1], signed_chars(lower, lower_value)) != 0)
        print_error_message("ERROR: Out of memory writing tolerance text[%d]\n", f);
    return 0;
}
