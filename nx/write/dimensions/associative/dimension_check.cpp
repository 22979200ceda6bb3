#include "nx/write/dimensions/associative/dimension_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/dimensions/dim_value_text.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double VALUE_MATCH = 1e-4;
const int TEXT_ITEMS[NX_ANN_MASK_SIZE] = {0, 0, 1, 0};
constexpr int VALUE_TEXT_FORM = 1;
// Precisions beyond this print no further digits that matter; a precision from the file is
// clamped so that the rounding format stays a valid one.
constexpr int MAX_PRECISION = 30;
constexpr int ROUNDED_TEXT_SIZE = 400; // the largest double at MAX_PRECISION decimals
constexpr int MAX_PLACES_TOLERATED = 3;

bool debug()
{
    return nx_write_environment.debug;
}

// |a - b| > limit, a NaN on either side counting as a difference.
bool differs(double a, double b, double limit)
{
    return !(std::fabs(a - b) <= limit);
}

// --- The neutral values.

struct Reference {
    double value = 0;    // the first value
    double rounded = 0;  // r: the value at the format's precision
    double in_units = 0; // c: r in the format's units
    int precision = 0;
};

double rounded_value(double value, int precision)
{
    char text[ROUNDED_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(precision, 0, MAX_PRECISION), value);
    double r = value;
    if (std::sscanf(text, "%lf", &r) != 1) r = value;
    return r;
}

// False when the record has no value or no value format: nothing to compare with.
bool reference_values(const GCO_Dimension2* d, Reference* ref)
{
    if (d->value == nullptr || d->nvals < 1 || d->appearance == nullptr ||
        d->appearance->first_value == nullptr)
        return false;
    const GCO_Dim2_Value_Format* format = d->appearance->first_value;
    ref->value = d->value[0];
    ref->precision = format->linear_precision;
    ref->rounded = rounded_value(ref->value, ref->precision);
    ref->in_units = value_in_format_units(ref->rounded, format);
    if (debug()) {
        print_debug_message("<DIM_INFO> - Original dim info\n");
        print_debug_message("<DIM_INFO> - Dim value = %f\n", ref->rounded);
    }
    return true;
}

// One unit of the last place shown, for 1 to MAX_PLACES_TOLERATED places; VALUE_MATCH otherwise.
double precision_tolerance(int precision)
{
    if (precision < 1 || precision > MAX_PLACES_TOLERATED) return VALUE_MATCH;
    return std::pow(10.0, -precision);
}

// --- The created dimension's value text.

struct Created {
    double value = 0;
    std::string line; // the last value text line, its commas as points
};

void trace_item(tag_t tag, const Dim_Ann_Item& item)
{
    print_debug_message("%s Part %d Type %d Modifier %d Nlines %d\n",
                        dim_ann_item_label(tag, item).c_str(), item.cycle, item.type, item.form,
                        item.segments);
    print_debug_message(".............Origin X = %.6g, Y = %.6g, Angle = %.6g\n", item.origin[0],
                        item.origin[1], item.radius_angle);
}

Created read_created_text(tag_t tag)
{
    Created created;
    for_each_dim_ann_item(tag, TEXT_ITEMS, [&](const Dim_Ann_Item& item) {
        if (debug()) trace_item(tag, item);
        if (item.form != VALUE_TEXT_FORM) return;
        std::string line = dim_ann_item_text(item);
        if (debug())
            print_debug_message(".............Text Line = %s (%d characters)\n", line.c_str(),
                                static_cast<int>(line.size()));
        std::replace(line.begin(), line.end(), ',', '.');
        parse_dim_value_text(line.data(), &created.value);
        if (debug()) print_debug_message(".............Dim value = %f\n", created.value);
        created.line = line;
    });
    return created;
}

// --- The tests.

bool value_differs(const Reference& ref, double created)
{
    const double t = precision_tolerance(ref.precision);
    return differs(created, ref.rounded, VALUE_MATCH) &&
           differs(created, ref.in_units, VALUE_MATCH) &&
           differs(created, ref.value, VALUE_MATCH) && differs(created, ref.rounded, t) &&
           differs(created, ref.in_units, t);
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

// The characters of a value text that make its number: digits, ':', '+', '-', '.' (a ',' taken
// as '.'), up to the plus-minus sign, in either string form.
std::string value_characters(const GCO_Dim2_Subtext* s)
{
    std::string out;
    if (s == nullptr || s->string == nullptr || s->string->gco_chars == nullptr) return out;
    const GCO_Char_String* str = s->string;
    const bool bytes = s->params.font_id == DIM2_FONT_UTF8;
    const size_t count = str->nchars < 1 ? 0 : static_cast<size_t>(str->nchars);
    const size_t limit = bytes ? count * sizeof(int32_t) : count;
    const char* raw = dim2_string_chars(str);
    for (size_t i = 0; i < limit; ++i) {
        const int c = bytes ? static_cast<unsigned char>(raw[i]) : zid_char_code(str->gco_chars[i]);
        if (bytes && c == '\0') break;
        if (c == (bytes ? BYTE_CHAR_PLUS_MINUS : ZID_CHAR_PLUS_MINUS)) break;
        if (c == ',')
            out += '.';
        else if (is_digit(c) || c == ':' || c == '+' || c == '-' || c == '.')
            out += static_cast<char>(c);
    }
    return out;
}

// The number characters of the first value text that has some; found is false when none has
// any. A value text without sub-texts is a mismatch.
int original_value_text(const GCO_Dimension2* d, std::string* chars)
{
    for (int i = 0; d->text != nullptr && i < d->ntext; ++i) {
        const Gco_char_block2* b = d->text[i];
        if (b == nullptr || b->text_type != TEXT_KIND_VALUE) continue;
        if (b->nstxt < 1 || b->stxt == nullptr || b->stxt[0] == nullptr) return DIM_CHECK_MISMATCH;
        *chars = value_characters(b->stxt[0]);
        if (!chars->empty()) return DIM_CHECK_ACCEPTED;
    }
    return DIM_CHECK_ACCEPTED;
}

// The number of the NX line: from its first digit or point when it does not start with one.
double created_line_number(const std::string& line)
{
    double m = std::atof(line.c_str());
    if (std::fabs(m) >= VALUE_MATCH) return m;
    const size_t at = line.find_first_of("0123456789.");
    return at == std::string::npos ? m : std::atof(line.c_str() + at);
}

int text_test(const GCO_Dimension2* d, const std::string& nx_line)
{
    std::string chars;
    if (original_value_text(d, &chars) != DIM_CHECK_ACCEPTED) return DIM_CHECK_MISMATCH;
    if (chars.empty()) return DIM_CHECK_ACCEPTED;
    const double o = std::atof(chars.c_str());
    const double m = created_line_number(nx_line);
    if (debug())
        print_debug_message("<DIM_INFO> - Orig dim value text = '%f', created = '%f'\n", o, m);
    if (!differs(o, m, VALUE_MATCH)) return DIM_CHECK_ACCEPTED;
    print_debug_message("<DIM_INFO> - Possible rounding error - orig dim value (%f) created value "
                        "(%f)\n",
                        o, m);
    // A tolerance written into the value explains the difference.
    const double l = d->lower_tol_value != nullptr && d->nvals > 0 ? d->lower_tol_value[0] : NAN;
    const double u = d->upper_tol_value != nullptr && d->nvals > 0 ? d->upper_tol_value[0] : NAN;
    if (std::fabs(o + l - m) < VALUE_MATCH || std::fabs(o + u - m) < VALUE_MATCH) {
        print_debug_message("<DIM_INFO> - dim value + tol value match created value\n");
        return DIM_CHECK_ACCEPTED;
    }
    return DIM_CHECK_ROUNDING;
}

} // namespace

int check_created_dim(const GCO_Dimension2* dimension, tag_t tag)
{
    if (dimension == nullptr) return DIM_CHECK_MISMATCH;
    Reference ref;
    const bool compare = reference_values(dimension, &ref);
    const Created created = read_created_text(tag);
    if (!compare) return DIM_CHECK_ACCEPTED;
    if (value_differs(ref, created.value)) return DIM_CHECK_MISMATCH;
    return text_test(dimension, created.line);
}

// --- Shared by the checks.

const char* model_unit_text()
{
    if (std::fabs(units_factor - 1.0) <= DIM_CHECK_UNITS_FACTOR_TOL) return "MM";
    if (std::fabs(units_factor - DIM_CHECK_MM_PER_INCH) <= DIM_CHECK_UNITS_FACTOR_TOL) return "IN";
    return "";
}

double value_in_format_units(double value, const GCO_Dim2_Value_Format* format)
{
    if (format == nullptr) return value;
    const char* model = model_unit_text();
    // The format's units come from the file: read no further than their field.
    const size_t length = strnlen(format->units, DIM2_UNITS_SIZE);
    if (model[0] == '\0' || length == 0) return value;
    if (std::strlen(model) == length && std::strncmp(model, format->units, length) == 0)
        return value;
    return std::strcmp(model, "MM") == 0 ? value / DIM_CHECK_MM_PER_INCH
                                         : value * DIM_CHECK_MM_PER_INCH;
}

void for_each_dim_ann_item(tag_t dimension, const int mask[NX_ANN_MASK_SIZE],
                           const std::function<void(const Dim_Ann_Item&)>& visit)
{
    int cycle = 0;
    do {
        Dim_Ann_Item item;
        const int status =
            UF_DRF_ask_ann_data(&dimension, mask, &cycle, item.data, &item.type, &item.form,
                                &item.segments, item.origin, &item.radius_angle);
        if (status != 0 || cycle == 0) return;
        item.cycle = cycle;
        visit(item);
    } while (cycle != 0);
}

std::string dim_ann_item_label(tag_t dimension, const Dim_Ann_Item& item)
{
    if (item.cycle != 1) return ".............";
    return "Dimension " + std::to_string(static_cast<int>(dimension));
}

std::string dim_ann_item_text(const Dim_Ann_Item& item)
{
    char text[NX_ANN_TEXT_BUFSIZE] = {};
    int length = 0;
    if (report_uf_failure("uc5574", uc5574(1, item.data, text, &length)) != 0) return {};
    text[NX_ANN_TEXT_MAX] = '\0';
    return text;
}
