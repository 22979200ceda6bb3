/*
 * Builds a dimension record from a variadic argument list, from a default set, or empty.
 * create_dimension allocates the record and its appearance, then a filler sets the scalars and
 * counts before the helpers allocate the arrays those counts size. The helpers report failure only
 * by returning false; create_dimension alone prints the error and discards the partly built
 * record. The neutral file reader's dimension_by_creator then swaps the arrays it has read for the
 * empty ones made here.
 */
#include "store_ops/neutral_file/dimension_create.h"

#include <cstdarg>
#include <cstring>
#include <initializer_list>

#include "gco/store/record_fields_impl.h"

namespace {

const char* const kRoutine = "create_dimension";

// Defaults of mode -1.
constexpr double kDefaultValueFactor = 1.0;
constexpr int kDefaultLinearPrecision = 1;
constexpr int kDefaultTolerPrecision = 3;
constexpr char kDefaultAngularPrecision = 's';
constexpr char kDefaultDecimalSeparator = '.';
constexpr const char* kDefaultToleranceType = "+-";
constexpr const char* kDefaultFirstMode = "MM";
constexpr const char* kDefaultSecondMode = "IN";
constexpr int kDefaultArrowType = 1;
constexpr double kDefaultArrowDiam = 1.5;
constexpr double kDefaultArrowLength = 5.0;

// The text cut to the fixed field, NULs after it; a text that fills the field has none.
void set_mode_text(char* field, const char* text)
{
    // Clearing first pads short texts and makes a null text an all-zero field. "MM" leaves six
    // NULs in the 8 bytes, while a 10-character text keeps its first 8 and no terminator, so
    // readers must bound the length by DIM_MODE_SIZE.
    std::memset(field, 0, DIM_MODE_SIZE);
    if (text != nullptr) std::memcpy(field, text, strnlen(text, DIM_MODE_SIZE));
}

template <class T>
bool make_array(T** array, long long n)
{
    // A zero or negative count succeeds and leaves the pointer as it was. This also keeps a
    // negative count from becoming a huge size_t below.
    if (n <= 0) return true;
    *array = static_cast<T*>(gco_calloc((size_t)n, sizeof(T)));
    return *array != nullptr;
}

// Lines (or arcs) each with its three flags and its values 0.
template <class T>
bool make_marks(T*** list, int n, char visible, char start, char end)
{
    if (!make_array(list, n)) return false;
    // With n at or below 0 the loop does not run, so the list that was not allocated is never
    // dereferenced.
    for (int i = 0; i < n; ++i) {
        T* mark = static_cast<T*>(gco_calloc(1, sizeof(T)));
        if (mark == nullptr) return false;
        mark->visible = visible, mark->start_arrow = start, mark->end_arrow = end;
        (*list)[i] = mark;
    }
    return true;
}

bool make_datums(GCO_Dimension* d)
{
    if (!make_array(&d->datum, d->ndatum)) return false;
    for (int i = 0; i < d->ndatum; ++i)
        if ((d->datum[i] = static_cast<GCO_Dim2_Datum*>(gco_calloc(1, sizeof(GCO_Dim2_Datum)))) ==
            nullptr)
            return false;
    return true;
}

// The value arrays and the empty text slots of nvals values, and the ten free texts.
bool make_values(GCO_Dimension* d)
{
    // The slot count is taken from the record, so nvals must be set before this call. With nvals
    // 2, each value array holds 2 doubles and each text list 8 null slots.
    long long slots = dimension_text_slots(d);
    for (double** values : {&d->value, &d->lower_tol_value, &d->upper_tol_value})
        if (!make_array(values, d->nvals)) return false;
    for (GCO_Text*** texts :
         {&d->value_text, &d->upper_tol_text, &d->lower_tol_text, &d->prefix, &d->suffix})
        if (!make_array(texts, slots)) return false;
    return make_array(&d->text, DIM_EXTRA_TEXTS);
}

// Reads the arguments strictly in the order the header lists. The comma operators keep that order
// within a line, so a field can only be added or moved together with every caller.
bool fill_from_values(GCO_Dimension* d, va_list ap)
{
    GCO_Dim_Appearance& a = *d->appearance;
    d->value_factor = va_arg(ap, double);
    d->nvals = va_arg(ap, int);
    d->ndimline = va_arg(ap, int), d->nextline = va_arg(ap, int);
    d->ndimarc = va_arg(ap, int), d->ndatum = va_arg(ap, int);
    d->dim_type = va_arg(ap, int), d->sub_type = va_arg(ap, int);
    a.standard = va_arg(ap, int);
    // A char passed through an ellipsis arrives as an int, so it is read as int and narrowed.
    a.value_show = (char)va_arg(ap, int), a.prefix_show = (char)va_arg(ap, int);
    a.suffix_show = (char)va_arg(ap, int), a.text_show = (char)va_arg(ap, int);
    a.linear_precision = va_arg(ap, int), a.toler_precision = va_arg(ap, int);
    a.angular_precision = (char)va_arg(ap, int), a.decimal_separator = (char)va_arg(ap, int);
    a.tolerance_show = (char)va_arg(ap, int);
    set_mode_text(a.tolerance_type, va_arg(ap, const char*));
    a.dual_mode = (char)va_arg(ap, int);
    set_mode_text(a.first_mode, va_arg(ap, const char*));
    set_mode_text(a.second_mode, va_arg(ap, const char*));
    a.arrow_type = va_arg(ap, int);
    a.arrows_in = (char)va_arg(ap, int);
    a.arrow_diam = va_arg(ap, double), a.arrow_length = va_arg(ap, double);
    d->picture_number = va_arg(ap, int);
    d->dim_angle = va_arg(ap, double), d->proj_angle = va_arg(ap, double);
    d->associative = (char)va_arg(ap, int);
    // Allocation comes last because it needs the counts read above, and it stops at the first
    // failure.
    return make_values(d) &&
           make_marks(&d->dimline, d->ndimline, DRAFT_YES, DRAFT_YES, DRAFT_YES) &&
           make_marks(&d->extline, d->nextline, DRAFT_YES, DRAFT_NO, DRAFT_NO) &&
           make_marks(&d->dimarc, d->ndimarc, DRAFT_YES, DRAFT_YES, DRAFT_YES) && make_datums(d);
}

// Sets no line, arc or datum counts and makes none of those lists; only the value arrays and text
// slots are allocated.
bool fill_defaults(GCO_Dimension* d, int nvals)
{
    GCO_Dim_Appearance& a = *d->appearance;
    d->value_factor = kDefaultValueFactor;
    d->nvals = nvals;
    d->associative = DRAFT_YES;
    a.value_show = DRAFT_YES;
    a.prefix_show = a.suffix_show = a.text_show = DRAFT_NO;
    a.linear_precision = kDefaultLinearPrecision;
    a.toler_precision = kDefaultTolerPrecision;
    a.angular_precision = kDefaultAngularPrecision;
    a.decimal_separator = kDefaultDecimalSeparator;
    a.tolerance_show = DRAFT_YES;
    set_mode_text(a.tolerance_type, kDefaultToleranceType);
    a.dual_mode = DRAFT_NO;
    set_mode_text(a.first_mode, kDefaultFirstMode);
    set_mode_text(a.second_mode, kDefaultSecondMode);
    a.arrow_type = kDefaultArrowType;
    a.arrows_in = DRAFT_YES;
    a.arrow_diam = kDefaultArrowDiam;
    a.arrow_length = kDefaultArrowLength;
    return make_values(d);
}

} // namespace

// The compiler does not convert the variadic arguments: value_factor must be passed as 1.0, since
// a plain 1 would be read with the wrong type.
GCO_Dimension* create_dimension(int mode, ...)
{
    GCO_Dimension* d = gco_alloc_record<GCO_Dimension>(GCO_DIMENSION, kRoutine);
    if (d == nullptr) return nullptr;
    // Rejected before the appearance is allocated and before va_start, so this return needs no
    // va_end.
    if (mode != GCO_DIMENSION_VALUES && mode != GCO_MODE_DEFAULT && mode != GCO_MODE_EMPTY) {
        print_gco_error(GCO_ERR_CREATE_ARG, kRoutine);
        return d;
    }
    d->appearance = static_cast<GCO_Dim_Appearance*>(gco_calloc(1, sizeof(GCO_Dim_Appearance)));
    bool made = d->appearance != nullptr;
    va_list ap;
    va_start(ap, mode);
    // Mode 0 takes neither branch, reads no arguments and keeps the zeroed appearance.
    if (made && mode == GCO_DIMENSION_VALUES)
        made = fill_from_values(d, ap);
    else if (made && mode == GCO_MODE_DEFAULT)
        made = fill_defaults(d, va_arg(ap, int));
    // The fillers' result is held in made so that every path after va_start passes here before
    // returning.
    va_end(ap);
    if (!made) {
        print_gco_error(GCO_ERR_ALLOC, kRoutine);
        return gco_discard(d);
    }
    return d;
}
