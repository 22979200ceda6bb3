// The working copy a dimension on created points is made from: a value read from the value
// text when the record carries none, tolerances and their type read from the tolerance texts,
// and a horizontal or vertical sub-type for a linear dimension whose lines run along an axis.
// The texts come from files: every count and list is read through the checked accessors.
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/dimensions/datums/created_datums.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/dimensions/dimension_writer.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/drafting/slot_records.h"
#include "runtime/messages.h"

namespace {

// A tolerance below this is no tolerance.
constexpr double TOL_ZERO = 1e-8;
// The tolerances a value read from text gets until its tolerance texts say otherwise.
constexpr double TOL_DEFAULT_LOWER = -1;
constexpr double TOL_DEFAULT_UPPER = 1;
// Where NX puts the tolerance the texts called for.
constexpr int TOL_SITE_AFTER = 2;
// A line along an axis moves less than this across it.
constexpr double AXIS_LINE_TOL = 0.001;
// A record holds at most this many tolerance texts the type can be read from.
constexpr int TOL_TEXTS_MAX = 2;

// A number typed in a text: its characters as "%lf" reads them, and whether a separator was met.
struct Typed_Number {
    std::string kept;
    bool separator = false;
};

bool accepted_in_number(int code, bool tolerance)
{
    return is_dim2_digit(code) || is_dim2_sign(code) || is_dim2_separator(code) ||
           (tolerance && code == ZID_CHAR_PLUS_MINUS);
}

// The number of the codes: characters before the first accepted one are skipped, the first
// one not accepted after it ends the number, and so does a second sign or separator. A
// plus-minus sign (tolerance texts) counts as a sign and is not kept.
Typed_Number read_typed_number(const std::vector<int>& codes, bool tolerance)
{
    Typed_Number n;
    int signs = 0, separators = 0;
    bool started = false;
    for (const int code : codes) {
        if (!accepted_in_number(code, tolerance)) {
            if (started) break;
            continue;
        }
        started = true;
        const bool sign = is_dim2_sign(code) || code == ZID_CHAR_PLUS_MINUS;
        signs += sign ? 1 : 0;
        separators += is_dim2_separator(code) ? 1 : 0;
        if (signs > 1 || separators > 1) {
            print_debug_message("DEBUG : multiple signs/separators in text value "
                                "(nsep=%d,nsign=%d)\n",
                                separators, signs);
            break;
        }
        if (code == ZID_CHAR_PLUS_MINUS) continue;
        n.separator = n.separator || is_dim2_separator(code);
        n.kept.push_back(code == ',' ? '.' : static_cast<char>(code));
    }
    return n;
}

// The digits after the last '.' kept.
int decimals_of(const Typed_Number& n)
{
    const size_t point = n.kept.rfind('.');
    if (point == std::string::npos) return 0;
    int digits = 0;
    for (size_t k = point + 1; k < n.kept.size(); ++k)
        digits += is_dim2_digit(static_cast<unsigned char>(n.kept[k])) ? 1 : 0;
    return digits;
}

bool number_value(const Typed_Number& n, double* value)
{
    return !n.kept.empty() && std::sscanf(n.kept.c_str(), "%lf", value) == 1;
}

const Gco_char_block2* first_value_text(const GCO_Dimension2* d)
{
    for (int i = 0; i < d->ntext; ++i) {
        const Gco_char_block2* t = dim2_text_at(d, i);
        if (t != nullptr && t->text_type == TEXT_KIND_VALUE) return t;
    }
    return nullptr;
}

// The value of the value text, its linear precision raised to the decimals typed: 0, or -1
// without a first sub-text or a readable number.
int read_value_text(GCO_Dimension2* source, double* value)
{
    const GCO_Dim2_Subtext* s = dim2_subtext_of(first_value_text(source), 0);
    if (s == nullptr) return -1;
    const Typed_Number n = read_typed_number(dim2_subtext_codes(s), false);
    if (!number_value(n, value)) return -1;
    GCO_Dim2_Value_Format* format = dim2_first_format(source);
    print_debug_message("DEBUG : Linear precision specified = %d\n",
                        format != nullptr ? format->linear_precision : 0);
    if (n.separator) {
        const int decimals = decimals_of(n);
        print_debug_message("DEBUG : No of dec chars in value text = %d\n", decimals);
        if (format != nullptr && format->linear_precision < decimals)
            format->linear_precision = decimals;
    }
    // Neutral angles are degrees, as the value itself: the number is kept as typed.
    print_debug_message("DEBUG : Dim value extracted from text = %f\n", *value);
    return 0;
}

// A one-entry list holding the value, in place of the copy's own (which held nvals 0 entries).
bool replace_list(double** list, double value)
{
    auto* fresh = static_cast<double*>(gco_calloc(1, sizeof(double)));
    if (fresh == nullptr) return false;
    *fresh = value;
    gco_free(*list);
    *list = fresh;
    return true;
}

// The copy made to hold the value read: one value, tolerances -1 and 1 (a dual value gets dual
// tolerances of 0, so that each list holds nvals entries).
bool hold_one_value(GCO_Dimension2* copy, double value)
{
    const bool dual = copy->appearance != nullptr && copy->appearance->dual_value != nullptr;
    if (!replace_list(&copy->value, value) ||
        !replace_list(&copy->lower_tol_value, TOL_DEFAULT_LOWER) ||
        !replace_list(&copy->upper_tol_value, TOL_DEFAULT_UPPER))
        return false;
    if (dual && (!replace_list(&copy->dual_lower_tol_value, 0) ||
                 !replace_list(&copy->dual_upper_tol_value, 0)))
        return false;
    copy->nvals = 1;
    copy->value_factor = 1;
    return true;
}

GCO_Dimension2* copy_or_report(GCO_Dimension2* source, int id)
{
    GCO_Dimension2* copy = copy_dimension2(&source);
    if (copy == nullptr)
        print_error_message("Error - No working copy of dimension %d for a point associative "
                            "dimension\n",
                            id);
    return copy;
}

// The copy holding the value of the value text, its tolerances and their type: 0, or -1.
int copy_with_text_value(GCO_Dimension2* source, int id, GCO_Dimension2** copy)
{
    double value = 0;
    if (read_value_text(source, &value) != 0) return -1;
    GCO_Dimension2* c = copy_or_report(source, id);
    if (c == nullptr) return -1;
    if (!hold_one_value(c, value)) {
        print_error_message("Error - No working copy of dimension %d for a point associative "
                            "dimension\n",
                            id);
        free_dimension2(&c);
        return -1;
    }
    const int type = get_tol_type_from_texts(c);
    print_debug_message("DEBUG : Dim tol type = %d\n", type);
    GCO_Dim2_Value_Format* format = dim2_first_format(c);
    if (type != 0 && format != nullptr) {
        format->tolerance_type = type;
        format->tolerance_site = TOL_SITE_AFTER;
    }
    *copy = c;
    return 0;
}

// The sub-type the first axis-aligned dimension or extension line calls for, or -1 for none.
int axis_sub_type(const GCO_Dimension2* d)
{
    for (int k = 0; k < d->ngraphics && d->graphics != nullptr; ++k) {
        const GCO_Dim2_Graphics* g = d->graphics[k];
        if (g == nullptr || g->sub_type != DIM2_GEOM_LINE) continue;
        if (g->type != DIM2_ROLE_DIMENSION && g->type != DIM2_ROLE_EXTENSION) continue;
        const Dim2_Line& l = g->dim_graphics.dim_line;
        const bool along_y = std::fabs(l.start.x - l.end.x) < AXIS_LINE_TOL;
        const bool along_x = !along_y && std::fabs(l.start.y - l.end.y) < AXIS_LINE_TOL;
        if (!along_x && !along_y) continue;
        // A dimension line measures along itself, an extension line across.
        const bool dimension_line = g->type == DIM2_ROLE_DIMENSION;
        if (along_y) return dimension_line ? DIM2_LINEAR_VERTICAL : DIM2_LINEAR_HORIZONTAL;
        return dimension_line ? DIM2_LINEAR_HORIZONTAL : DIM2_LINEAR_VERTICAL;
    }
    return -1;
}

// A linear dimension of neither axis made horizontal or vertical where its lines say so.
int settle_linear_sub_type(GCO_Dimension2* source, int id, GCO_Dimension2** copy)
{
    if (source->dim_type != DIM2_LINEAR || source->sub_type == DIM2_LINEAR_HORIZONTAL ||
        source->sub_type == DIM2_LINEAR_VERTICAL || source->ngraphics <= 0)
        return 0;
    const int sub_type = axis_sub_type(source);
    if (sub_type < 0) return 0;
    if (*copy == nullptr && (*copy = copy_or_report(source, id)) == nullptr) return -1;
    print_debug_message("DEBUG : Dim subtype changed from %d to type %d\n", source->sub_type,
                        sub_type);
    (*copy)->sub_type = sub_type;
    return 0;
}

} // namespace

int prepare_pt_assoc_dimension2(GCO_Data* slots, int count, int id, GCO_Dimension2** working_copy)
{
    if (working_copy == nullptr) return -1;
    GCO_Dimension2* source = *working_copy;
    if (source == nullptr) source = slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
    if (source == nullptr) {
        print_error_message("Error - Entity %d is not a dimension2 for a point associative "
                            "dimension\n",
                            id);
        return -1;
    }
    GCO_Dimension2* copy = nullptr;
    if (source->nvals == 0 && has_dim2_value_text(source) != 0 &&
        copy_with_text_value(source, id, &copy) != 0)
        return -1;
    if (settle_linear_sub_type(source, id, &copy) != 0) {
        free_dimension2(&copy);
        return -1;
    }
    if (copy == nullptr && (copy = copy_or_report(source, id)) == nullptr) return -1;
    if (*working_copy != nullptr) free_dimension2(working_copy);
    *working_copy = copy;
    return 0;
}

int count_dim2_ext_lines_and_arrows(const GCO_Dimension2* dimension, int* extension, int* arrows)
{
    *extension = *arrows = 0;
    if (dimension == nullptr) return 0;
    for (int k = 0; k < dimension->ngraphics && dimension->graphics != nullptr; ++k) {
        const GCO_Dim2_Graphics* g = dimension->graphics[k];
        if (g != nullptr && g->type == DIM2_ROLE_EXTENSION && g->sub_type == DIM2_GEOM_LINE)
            ++*extension;
    }
    for (int k = 0; k < dimension->nsymbols && dimension->term_symbols != nullptr; ++k) {
        const GCO_Dim2_Term_Symbol* s = dimension->term_symbols[k];
        if (s != nullptr && s->type == TERM_ARROW) ++*arrows;
    }
    return 0;
}

// --- The tolerance texts.

int classify_tol_text(const Gco_char_block2* text)
{
    int result = TOL_TEXT_EMPTY;
    bool digit = false;
    int separators = 0;
    for (int i = 0; text != nullptr && i < text->nstxt; ++i) {
        for (const int code : dim2_subtext_codes(dim2_subtext_of(text, i))) {
            if (code == ' ' || code == 0) continue;
            if (is_dim2_digit(code)) {
                if (!digit && result == TOL_TEXT_EMPTY) result = TOL_TEXT_POSITIVE;
                digit = true;
            } else if (is_dim2_separator(code)) {
                if (++separators > 1) return TOL_TEXT_INVALID;
            } else if (is_dim2_sign(code) || code == ZID_CHAR_PLUS_MINUS) {
                if (digit) return TOL_TEXT_INVALID;
                // The last sign before the first digit wins.
                result = code == '-'   ? TOL_TEXT_NEGATIVE
                         : code == '+' ? TOL_TEXT_POSITIVE
                                       : TOL_TEXT_PLUS_MINUS;
            } else {
                return TOL_TEXT_INVALID;
            }
        }
    }
    return result;
}

int parse_tol_text_value(const Gco_char_block2* text, double* value, int* decimals)
{
    const GCO_Dim2_Subtext* s = dim2_subtext_of(text, 0);
    if (s == nullptr) return 0;
    const Typed_Number n = read_typed_number(dim2_subtext_codes(s), true);
    double v = 0;
    if (!number_value(n, &v)) return -1;
    *decimals = decimals_of(n);
    if (n.separator) print_debug_message("DEBUG : No of dec chars in tol text = %d\n", *decimals);
    print_debug_message("DEBUG : tol value extracted from text = %f\n", v);
    *value = v;
    return 0;
}

namespace {

struct Tol_Reading {
    int upper_texts = 0;
    int lower_texts = 0;
    double upper = 0;
    double lower = 0;
    int result = 0;
};

void set_first(GCO_Dimension2* d, double* list, double value)
{
    if (double* first = dim2_first_entry(d, list)) *first = value;
}

// One tolerance text read into the record: false when its number cannot be read.
bool read_tol_text(GCO_Dimension2* d, const Gco_char_block2* t, int text_class, Tol_Reading& r)
{
    const bool upper = t->text_type == TEXT_KIND_UPPER_TOL;
    if (upper && text_class == TOL_TEXT_PLUS_MINUS) r.result = TOL_TYPE_PLUS_MINUS;
    // A text without sub-texts holds no number and changes nothing.
    if (dim2_subtext_of(t, 0) == nullptr) return true;
    double value = upper ? r.upper : r.lower;
    GCO_Dim2_Value_Format* format = dim2_first_format(d);
    int decimals = format != nullptr ? format->toler_precision : 0;
    if (parse_tol_text_value(t, &value, &decimals) != 0) return false;
    if (format != nullptr) format->toler_precision = decimals;
    if (upper) {
        r.upper = value;
        set_first(d, d->upper_tol_value, value);
        if (text_class == TOL_TEXT_PLUS_MINUS) set_first(d, d->lower_tol_value, value);
    } else {
        r.lower = value;
        set_first(d, d->lower_tol_value, value);
    }
    return true;
}

int type_of_reading(const Tol_Reading& r)
{
    if (r.result == TOL_TYPE_PLUS_MINUS) return r.result;
    const bool upper = std::fabs(r.upper) > TOL_ZERO;
    const bool lower = std::fabs(r.lower) > TOL_ZERO;
    if (r.upper_texts == 1 && r.lower_texts == 1) {
        if (upper && lower) return TOL_TYPE_UPPER_OVER_LOWER;
        return !lower ? TOL_TYPE_UPPER_OVER_ZERO : TOL_TYPE_ZERO_OVER_LOWER;
    }
    if (r.upper_texts == 0 && r.lower_texts > 0 && lower) return TOL_TYPE_ZERO_OVER_LOWER;
    if (r.lower_texts == 0 && r.upper_texts > 0 && upper) return TOL_TYPE_UPPER_OVER_ZERO;
    return 0;
}

bool is_tol_text(const Gco_char_block2* t)
{
    return t != nullptr &&
           (t->text_type == TEXT_KIND_UPPER_TOL || t->text_type == TEXT_KIND_LOWER_TOL);
}

} // namespace

int get_tol_type_from_texts(GCO_Dimension2* dimension)
{
    if (dimension == nullptr) return 0;
    Tol_Reading r;
    for (int i = 0; i < dimension->ntext; ++i) {
        const Gco_char_block2* t = dim2_text_at(dimension, i);
        if (!is_tol_text(t)) continue;
        ++(t->text_type == TEXT_KIND_UPPER_TOL ? r.upper_texts : r.lower_texts);
    }
    int counted = r.upper_texts + r.lower_texts;
    print_debug_message("DEBUG : ntol = %d, ltol = %d, utol = %d\n", counted, r.lower_texts,
                        r.upper_texts);
    if (counted == 0 || counted > TOL_TEXTS_MAX) return 0;
    for (int i = 0; i < dimension->ntext; ++i) {
        const Gco_char_block2* t = dim2_text_at(dimension, i);
        if (!is_tol_text(t)) continue;
        const int text_class = classify_tol_text(t);
        if (text_class == TOL_TEXT_INVALID) {
            print_debug_message("DEBUG : invalid tolerance text - ignoring text type %d\n",
                                t->text_type);
            --(t->text_type == TEXT_KIND_UPPER_TOL ? r.upper_texts : r.lower_texts);
            if (--counted == 0) return r.result;
            continue;
        }
        if (!read_tol_text(dimension, t, text_class, r)) return r.result;
    }
    return type_of_reading(r);
}
