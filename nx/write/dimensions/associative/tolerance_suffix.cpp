// A tolerance typed as a suffix after the value text (a smaller or offset pair such as +0.1 over
// -0.2, a plus-minus 0.05) turned into tolerance texts and values on a working copy, so that NX
// draws it as the dimension's tolerance.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/dimensions/text_preparation.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

namespace {

constexpr double OFF_LINE_TOL = 0.001;
constexpr double SLOPE_TOL = 1e-4;
// The lowest and highest codes a tolerance number may hold: '+' to ':'.
constexpr int TOL_CHAR_FIRST = '+';
constexpr int TOL_CHAR_LAST = ':';

// The shapes of a suffix (the codes the trace prints).
enum Suffix_Shape {
    SUFFIX_ONE_LINE = 1,
    SUFFIX_TWO_LINES = 2,
    SUFFIX_PLUS_MINUS_TWO_LINES = 3, // taken as one line
    SUFFIX_ONE_LINE_OF_TWO = 4,      // one of the two lines holds no digit
};

// The sign a suffix was typed with: the last one read wins.
enum Suffix_Sign {
    SUFFIX_PLUS = 1,
    SUFFIX_MINUS = 2,
    SUFFIX_PLUS_MINUS = 3,
};

struct Suffix {
    int value_index = 0; // the value text; the suffix is the next text
    int shape = SUFFIX_ONE_LINE;
    int sign = SUFFIX_PLUS;
    std::vector<int> codes[2];
    std::string number[2];
};

int lines_of_shape(const Gco_char_block2* t)
{
    if (t->nlines == 1 && t->nstxt == 1 && dim2_subtext_of(t, 0) != nullptr) return SUFFIX_ONE_LINE;
    if (t->nlines == 2 && t->nstxt == 2 && dim2_subtext_of(t, 0) != nullptr &&
        dim2_subtext_of(t, 1) != nullptr)
        return SUFFIX_TWO_LINES;
    return 0;
}

// The value text after the prefixes and a suffix of one or two lines right after it.
bool find_suffix(const GCO_Dimension2* d, Suffix* s)
{
    int prefixes = 0, values = 0, suffixes = 0;
    for (int i = 0; i < d->ntext; ++i) {
        const Gco_char_block2* t = dim2_text_at(d, i);
        if (t == nullptr) continue;
        prefixes += t->text_type == TEXT_KIND_PREFIX;
        values += t->text_type == TEXT_KIND_VALUE;
        suffixes += t->text_type == TEXT_KIND_SUFFIX;
    }
    if (values == 0 || suffixes == 0) return false;
    const Gco_char_block2* value = dim2_text_at(d, prefixes);
    const Gco_char_block2* suffix = dim2_text_at(d, prefixes + 1);
    if (value == nullptr || value->text_type != TEXT_KIND_VALUE ||
        dim2_subtext_of(value, 0) == nullptr || suffix == nullptr ||
        suffix->text_type != TEXT_KIND_SUFFIX)
        return false;
    s->shape = lines_of_shape(suffix);
    s->value_index = prefixes;
    return s->shape != 0;
}

// Off the value's line: across the text direction, or off its slope for inclined text.
bool off_value_line(const GCO_Dim2_Subtext* sub, const GCO_Dim2_Subtext* value,
                    Dim2_Text_Direction direction, double angle)
{
    const double dx = value->origin.x - sub->origin.x;
    const double dy = value->origin.y - sub->origin.y;
    if (direction == Dim2_Text_Direction::vertical) {
        if (std::fabs(dx) <= OFF_LINE_TOL) return false;
        print_debug_message("<DIM_INFO> - Warning - Multi-line Suffix text\n");
        return true;
    }
    bool off = false;
    if (direction == Dim2_Text_Direction::horizontal)
        off = std::fabs(dy) > OFF_LINE_TOL;
    else
        off = dx == 0.0 ? dy != 0.0 : std::fabs(dy / dx - std::tan(angle)) > SLOPE_TOL;
    if (off) print_debug_message("<DIM_INFO> - Warning - multi-line suffix text\n");
    return off;
}

// Smaller than the value, any size when KW_ALLOW_ANY_HGT_SUFFIX is set, or off its line.
bool is_tolerance_candidate(const GCO_Dimension2* d, const Suffix& s)
{
    const GCO_Dim2_Subtext* value = dim2_subtext_of(dim2_text_at(d, s.value_index), 0);
    const Gco_char_block2* suffix = dim2_text_at(d, s.value_index + 1);
    for (int k = 0; k < suffix->nstxt; ++k) {
        if (dim2_subtext_of(suffix, k)->params.height < value->params.height) {
            print_debug_message("<DIM_INFO> - Warning - multi-line suffix text\n");
            return true;
        }
    }
    if (nx_write_environment.allow_any_hgt_suffix) {
        print_debug_message("<DIM_INFO> - Warning - Multi-line suffix text\n");
        return true;
    }
    Dim2_Text_Direction direction = Dim2_Text_Direction::inclined;
    double angle = 0;
    if (!dim2_text_direction(d, &direction, &angle)) return false;
    for (int k = 0; k < suffix->nstxt; ++k)
        if (off_value_line(dim2_subtext_of(suffix, k), value, direction, angle)) return true;
    return false;
}

bool has_digit(const std::vector<int>& codes)
{
    for (int c : codes)
        if (is_dim2_digit(c)) return true;
    return false;
}

// One sign at most, before the digits; one separator at most; nothing but signs, separators,
// digits and blanks. Sets the sign state.
bool read_signs(const std::vector<int>& codes, int* sign)
{
    int signs = 0, separators = 0;
    bool digit_seen = false;
    for (int c : codes) {
        if (c == ZID_CHAR_BLANK) continue;
        if (is_dim2_sign(c) || c == ZID_CHAR_PLUS_MINUS) {
            if (digit_seen) return false;
            *sign = c == '+' ? SUFFIX_PLUS : c == '-' ? SUFFIX_MINUS : SUFFIX_PLUS_MINUS;
            ++signs;
            continue;
        }
        if (c == '/' || c < TOL_CHAR_FIRST || c > TOL_CHAR_LAST) return false;
        if (is_dim2_separator(c)) ++separators;
        if (is_dim2_digit(c)) digit_seen = true;
    }
    return signs <= 1 && separators <= 1;
}

// The suffix's lines read into signs and number strings; false when it is no tolerance.
bool read_suffix(const GCO_Dimension2* d, Suffix* s)
{
    const Gco_char_block2* suffix = dim2_text_at(d, s->value_index + 1);
    const int lines = s->shape == SUFFIX_TWO_LINES ? 2 : 1;
    for (int k = 0; k < lines; ++k) s->codes[k] = dim2_subtext_codes(dim2_subtext_of(suffix, k));
    if (!has_digit(s->codes[0]) && !has_digit(s->codes[1])) return false;
    for (int k = 0; k < lines; ++k)
        if (!read_signs(s->codes[k], &s->sign)) return false;
    if (s->shape == SUFFIX_TWO_LINES && s->sign == SUFFIX_PLUS_MINUS)
        s->shape = SUFFIX_PLUS_MINUS_TWO_LINES;
    for (int k = 0; k < lines; ++k) s->number[k] = dim2_tolerance_bytes(s->codes[k]);
    if (s->shape == SUFFIX_TWO_LINES) {
        for (int k = 0; k < lines; ++k) {
            if (has_digit(s->codes[k])) continue;
            s->number[k].clear();
            s->shape = SUFFIX_ONE_LINE_OF_TWO;
        }
    }
    if (nx_write_environment.debug) {
        print_debug_message("<DIM_INFO> - tol_type = %d, stype = %d\n", s->sign, s->shape);
        print_debug_message("<DIM_INFO> - sstxt[0] = '%s'\n", s->number[0].c_str());
        print_debug_message("<DIM_INFO> - sstxt[1] = '%s'\n", s->number[1].c_str());
    }
    return true;
}

double number_of(const std::string& text)
{
    return std::atof(text.c_str());
}

// ---- the working copy

struct Converted {
    GCO_Dimension2* copy = nullptr;
    Gco_char_block2* suffix = nullptr;
    const GCO_Dim2_Subtext* value = nullptr;
    GCO_Dim2_Value_Format* format = nullptr;
    double* upper = nullptr;
    double* lower = nullptr;
};

// A deep copy with its parts found; false (nothing left) when it cannot be made or lacks a
// value format or tolerance values to hold the conversion.
bool make_copy(GCO_Dimension2* d, const Suffix& s, Converted* c)
{
    if (dim2_first_format(d) == nullptr || dim2_first_entry(d, d->upper_tol_value) == nullptr ||
        dim2_first_entry(d, d->lower_tol_value) == nullptr)
        return false;
    c->copy = copy_dimension2(&d);
    if (c->copy == nullptr) return false;
    c->suffix = dim2_text_at(c->copy, s.value_index + 1);
    c->value = dim2_subtext_of(dim2_text_at(c->copy, s.value_index), 0);
    c->format = dim2_first_format(c->copy);
    c->upper = dim2_first_entry(c->copy, c->copy->upper_tol_value);
    c->lower = dim2_first_entry(c->copy, c->copy->lower_tol_value);
    return true;
}

void set_tolerance(Converted* c, double upper, double lower, int tolerance_type)
{
    *c->upper = upper;
    *c->lower = lower;
    c->format->tolerance_show = DRAFT_YES;
    c->format->tolerance_type = tolerance_type;
}

// The text's first sub-text takes the value's size, times the factor when one is given.
void size_like_value(Gco_char_block2* t, const GCO_Dim2_Subtext* value, const double* factor)
{
    GCO_Dim2_Subtext* s = dim2_subtext_of(t, 0);
    if (s == nullptr) return;
    const double f = factor != nullptr ? *factor : 1.0;
    s->params.height = value->params.height * f;
    s->params.width = value->params.width * f;
}

// The suffix keeps its first line only.
void keep_first_line(Gco_char_block2* t)
{
    for (int k = 1; k < t->nstxt; ++k) free_dim2_subtext(&t->stxt[k]);
    t->nstxt = 1;
    t->nlines = 1;
}

// The suffix's second line moved into a new text right after it, placed and oriented as the
// suffix; false (the copy unchanged) when there is no room.
bool split_second_line(Converted* c, int suffix_index, int type)
{
    GCO_Dimension2* d = c->copy;
    Gco_char_block2* made = create_dim2_text(GCO_MODE_EMPTY);
    auto** lines = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
    auto** texts = static_cast<Gco_char_block2**>(
        gco_realloc(d->text, (static_cast<size_t>(d->ntext) + 1) * sizeof(Gco_char_block2*)));
    if (texts != nullptr) d->text = texts;
    if (made == nullptr || lines == nullptr || texts == nullptr) {
        free_dimension2_text(&made);
        gco_free(lines);
        return false;
    }
    const Gco_char_block2* suffix = c->suffix;
    made->stxt = lines;
    made->stxt[0] = suffix->stxt[1];
    suffix->stxt[1] = nullptr;
    made->nstxt = 1;
    made->nlines = 1;
    made->stxt[0]->nline = 1;
    made->origin = {made->stxt[0]->origin.x, made->stxt[0]->origin.y, suffix->origin.z};
    made->params = suffix->params;
    made->orient = suffix->orient;
    made->orientation_relative_to = suffix->orientation_relative_to;
    made->text_orientation = suffix->text_orientation;
    made->text_to_dim_line_dist = suffix->text_to_dim_line_dist;
    made->text_type = type;
    for (int i = d->ntext; i > suffix_index + 1; --i) d->text[i] = d->text[i - 1];
    d->text[suffix_index + 1] = made;
    ++d->ntext;
    keep_first_line(c->suffix);
    return true;
}

// Two lines with digits: upper over lower. One line of two without digits: a lower tolerance
// under a blank upper, the other line left as a suffix. False when nothing converts.
bool convert_two_lines(Converted* c, const Suffix& s)
{
    double two_lines = 0;
    const bool scaled = text_setting_factor(nx_write_environment.suffix_2line_tol_hgt, &two_lines);
    const double* factor = scaled ? &two_lines : nullptr;
    const int suffix_index = s.value_index + 1;
    if (s.shape == SUFFIX_TWO_LINES) {
        if (!split_second_line(c, suffix_index, TEXT_KIND_LOWER_TOL)) return false;
        c->suffix->text_type = TEXT_KIND_UPPER_TOL;
        set_tolerance(c, number_of(s.number[0]), number_of(s.number[1]), TOL_TYPE_UPPER_OVER_LOWER);
        if (scaled) {
            size_like_value(c->suffix, c->value, factor);
            size_like_value(c->copy->text[suffix_index + 1], c->value, factor);
        }
        print_debug_message("<DIM_INFO> - upper tol = %f, lower tol = %f\n", *c->upper, *c->lower);
        return true;
    }
    if (!split_second_line(c, suffix_index, TEXT_KIND_SUFFIX)) return false;
    const std::string& digits = s.number[0].empty() ? s.number[1] : s.number[0];
    c->suffix->text_type = TEXT_KIND_LOWER_TOL;
    set_tolerance(c, 0.0, number_of(digits), TOL_TYPE_UPPER_OVER_LOWER);
    if (scaled) size_like_value(c->suffix, c->value, factor);
    size_like_value(c->copy->text[suffix_index + 1], c->value, nullptr);
    print_debug_message("<DIM_INFO> - upper tol = %f, lower tol = %f\n", *c->upper, *c->lower);
    return true;
}

// One line (or a plus-minus over two lines): the suffix becomes the tolerance text.
void convert_one_line(Converted* c, const Suffix& s)
{
    double factor = 0;
    keep_first_line(c->suffix);
    if (s.sign == SUFFIX_PLUS_MINUS) {
        const double v = number_of(s.number[0].empty() ? s.number[1] : s.number[0]);
        set_tolerance(c, v, v, TOL_TYPE_PLUS_MINUS);
        c->suffix->text_type = TEXT_KIND_UPPER_TOL;
        if (text_setting_factor(nx_write_environment.suffix_1line_tol_hgt, &factor))
            size_like_value(c->suffix, c->value, &factor);
        print_debug_message("<DIM_INFO> - upper tol = %f\n", v);
        return;
    }
    const double v = number_of(s.number[0]);
    if (s.sign == SUFFIX_PLUS) {
        set_tolerance(c, v, 0.0, TOL_TYPE_UPPER_OVER_ZERO);
        c->suffix->text_type = TEXT_KIND_UPPER_TOL;
    } else {
        set_tolerance(c, 0.0, v, TOL_TYPE_ZERO_OVER_LOWER);
        c->suffix->text_type = TEXT_KIND_LOWER_TOL;
    }
    if (text_setting_factor(nx_write_environment.suffix_2line_tol_hgt, &factor))
        size_like_value(c->suffix, c->value, &factor);
    print_debug_message("<DIM_INFO> - suffix text converted to type %d\n", c->suffix->text_type);
}

} // namespace

int convert_tol_suffix(GCO_Dimension2* d, GCO_Dimension2** working_copy)
{
    Suffix s;
    if (d == nullptr || working_copy == nullptr || !find_suffix(d, &s)) return 0;
    if (!is_tolerance_candidate(d, s) || !read_suffix(d, &s)) return 0;
    if (s.shape == SUFFIX_ONE_LINE_OF_TWO && s.sign != SUFFIX_MINUS) {
        print_debug_message("<DIM_INFO> - unknow suffix type %d\n", s.shape);
        return 0;
    }
    Converted c;
    if (!make_copy(d, s, &c)) return 0;
    const bool two_lines = s.shape == SUFFIX_TWO_LINES || s.shape == SUFFIX_ONE_LINE_OF_TWO;
    if (two_lines && !convert_two_lines(&c, s)) {
        free_dimension2(&c.copy);
        return 0;
    }
    if (!two_lines) convert_one_line(&c, s);
    *working_copy = c.copy;
    return 0;
}
