// A dimension's appearance and value formats from its drafting preferences. The appearance asks
// the preferences once into the array both value formats are then read from; without them the
// array holds the fixed defaults, never the last dimension's.
#include "nx/read/pmi/dimension_formats.h"

#include <cstdio>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/annotation_origin.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"

namespace {

// These four values are the same for every dimension: they are written into the appearance without
// consulting the preferences.
constexpr int DIM2_ANSI_STANDARD = 2;
constexpr int DIM2_DUAL_BRACKETED = 2; // dual_mode_display: the secondary value in brackets
constexpr int DIM2_DUAL_NO_POSITION = 0;
constexpr int DIM2_SINGLE_VALUE = 0;
constexpr int DIM2_NOT_FOLDED = 0;
constexpr int DIM2_TEXT_POS_AB = 0;
constexpr int DIM2_VALUE_DECIMAL = 1;
constexpr int DIM2_VALUE_SHOW_LAST = 4; // 1 decimal .. 4 fraction
constexpr char DIM2_ANGLE_LINEAR = 'l';
constexpr int TOLERANCE_NONE = 0;
constexpr int TRAILING_ZEROS_SUPPRESSED = 1;

// The preference array the value formats read: what dr_ug_dim2_appearance asked last.
int dimension_preferences[NX_DRF_INTEGER_PREFERENCES] = {};

// One NX dual method and the pair of appearance fields it turns into. Display and position are
// kept in one row so that they cannot be set out of step.
struct Dual_Method {
    int method;
    int display;
    int position;
};
// The four placing methods differ in position alone. DRF_DUAL_NONE has a row of its own so that a
// dimension without a dual value is hidden quietly, while a method not listed is hidden with a
// warning.
constexpr Dual_Method DUAL_METHODS[] = {
    {DRF_DUAL_BELOW, DIM2_DUAL_BRACKETED, DIM2_DUAL_BELOW},
    {DRF_DUAL_AFTER, DIM2_DUAL_BRACKETED, DIM2_DUAL_AFTER},
    {DRF_DUAL_ABOVE, DIM2_DUAL_BRACKETED, DIM2_DUAL_ABOVE},
    {DRF_DUAL_BEFORE, DIM2_DUAL_BRACKETED, DIM2_DUAL_BEFORE},
    {DRF_DUAL_NONE, DIM2_DUAL_HIDDEN, DIM2_DUAL_NO_POSITION},
};

struct Tolerance_Type {
    int nx_type;
    int tolerance_type;
};
// The order of the limits matters as well as their layout: DRF_TOL_LIMIT_ONE_LINE gives low then
// high, DRF_TOL_LIMIT_LARGER_FIRST gives high then low, both on one line.
constexpr Tolerance_Type TOLERANCE_TYPES[] = {
    {DRF_TOL_NONE, TOLERANCE_NONE},
    {DRF_TOL_LIMIT_ONE_LINE, TOL_TYPE_LIMITS_LOW_HIGH},
    {DRF_TOL_LIMIT_TWO_LINES, TOL_TYPE_LIMITS_HIGH_OVER_LOW},
    {DRF_TOL_BILATERAL_ONE_LINE, TOL_TYPE_PLUS_MINUS},
    {DRF_TOL_BILATERAL_TWO_LINES, TOL_TYPE_UPPER_OVER_LOWER},
    {DRF_TOL_UNILATERAL_ABOVE, TOL_TYPE_UPPER_OVER_ZERO},
    {DRF_TOL_UNILATERAL_BELOW, TOL_TYPE_ZERO_OVER_LOWER},
    {DRF_TOL_BASIC, TOL_TYPE_BASIC},
    {DRF_TOL_REFERENCE, TOL_TYPE_REFERENCE},
    {DRF_TOL_LIMIT_LARGER_FIRST, TOL_TYPE_LIMITS_HIGH_LOW},
    {DRF_TOL_LIMIT_LARGER_BELOW, TOL_TYPE_LIMITS_LOW_OVER_HIGH},
};

// NX's linear units: the ZID units each is stored as, and the warning when it is not exact.
struct Linear_Units {
    int nx_units;
    const char* units;
    const char* warning;
};
// Only the unit name is chosen here and no number is rescaled, so metres are labelled
// DIM2_UNITS_MM and the warning is the only trace of the difference.
constexpr Linear_Units LINEAR_UNITS[] = {
    {DRF_UNITS_MM, DIM2_UNITS_MM, nullptr},
    {DRF_UNITS_METRES, DIM2_UNITS_MM, "Warning Cannot cope with linear units - metres yet\n"},
    {DRF_UNITS_INCH, DIM2_UNITS_INCH, nullptr},
    {DRF_UNITS_ARCHITECT_FT_IN, DIM2_UNITS_INCH,
     "Warning Cannot cope with linear units - Architect ft/in yet\n"},
    {DRF_UNITS_ENGINEER_FT_IN, DIM2_UNITS_INCH,
     "Warning Cannot cope with linear units - Engineeer ft/in yet\n"},
};

// The preference entries of one value format where the first and dual values differ.
struct Value_Entries {
    // These are indices into dimension_preferences, not values. Settings without a member here,
    // such as the decimal point and the tolerance type, have a single entry that both formats
    // share.
    int fraction_type, linear_units, decimal_places, tolerance_places, denominator;
};
constexpr Value_Entries FIRST_ENTRIES = {DRF_I_FRACTION_TYPE, DRF_I_LINEAR_UNITS,
                                         DRF_I_DECIMAL_PLACES, DRF_I_TOLERANCE_PLACES,
                                         DRF_I_FRACTION_DENOMINATOR};
constexpr Value_Entries DUAL_ENTRIES = {DRF_I_DUAL_FRACTION_TYPE, DRF_I_DUAL_LINEAR_UNITS,
                                        DRF_I_DUAL_DECIMAL_PLACES, DRF_I_DUAL_TOLERANCE_PLACES,
                                        DRF_I_DUAL_FRACTION_DENOMINATOR};

// Always leaves a terminated unit name, cut to the size of the field if need be; a code outside
// the table becomes millimetres with a warning.
void set_units(GCO_Dim2_Value_Format* f, int nx_units)
{
    for (const Linear_Units& u : LINEAR_UNITS)
        if (u.nx_units == nx_units) {
            std::snprintf(f->units, sizeof f->units, "%s", u.units);
            if (u.warning != nullptr) print_warn_message("%s", u.warning);
            return;
        }
    std::snprintf(f->units, sizeof f->units, "%s", DIM2_UNITS_MM);
    print_warn_message("Warning Unexpected value %d for linear units\n", nx_units);
}

// Both tolerance fields are set on every path, so a format that is filled again keeps nothing from
// its previous dimension.
void set_tolerance(GCO_Dim2_Value_Format* f, int nx_type)
{
    for (const Tolerance_Type& t : TOLERANCE_TYPES)
        if (t.nx_type == nx_type) {
            // Basic and reference count as shown tolerances too; only DRF_TOL_NONE turns the
            // display off.
            f->tolerance_show = nx_type == DRF_TOL_NONE ? DRAFT_NO : DRAFT_YES;
            f->tolerance_type = t.tolerance_type;
            return;
        }
    f->tolerance_show = DRAFT_NO;
    f->tolerance_type = TOLERANCE_NONE;
    print_warn_message("Warning Unexpected value %d for Tolerance Type\n", nx_type);
}

// A code other than the three listed falls to the linear form without a warning, unlike the unit
// and tolerance lookups.
char angular_precision(int nx_units)
{
    switch (nx_units) {
    case DRF_ANGLE_WHOLE: return DIM2_ANGLE_DEGREES;
    case DRF_ANGLE_MINUTES: return DIM2_ANGLE_MINUTES;
    case DRF_ANGLE_SECONDS: return DIM2_ANGLE_SECONDS;
    default: return DIM2_ANGLE_LINEAR;
    }
}

char decimal_separator(int nx_point)
{
    if (nx_point == DRF_DECIMAL_COMMA) return DIM2_DECIMAL_COMMA;
    if (nx_point != DRF_DECIMAL_PERIOD)
        print_warn_message("Warning Unexpected value %d for decimal_separator - set to .\n",
                           nx_point);
    return DIM2_DECIMAL_PERIOD;
}

// The NX site code is itself the stored value, so there is no table; any code but below or above
// becomes after, silently.
int tolerance_site(int nx_site)
{
    return nx_site == DRF_TOL_SITE_BELOW || nx_site == DRF_TOL_SITE_ABOVE ? nx_site
                                                                          : DRF_TOL_SITE_AFTER;
}

void set_dual_display(GCO_Dim2_Appearance* a, int method)
{
    for (const Dual_Method& m : DUAL_METHODS)
        if (m.method == method) {
            a->dual_mode_display = m.display;
            a->dual_mode_position = m.position;
            return;
        }
    a->dual_mode_display = DIM2_DUAL_HIDDEN;
    a->dual_mode_position = DIM2_DUAL_NO_POSITION;
    print_warn_message("Warning Unexpected value %d for Dual Method\n", method);
}

// The memory is zeroed, so a field that dr_ug_dim2_value_format does not set reads as zero. The
// result may be null, which the caller checks.
GCO_Dim2_Value_Format* new_format()
{
    return static_cast<GCO_Dim2_Value_Format*>(gco_calloc(1, sizeof(GCO_Dim2_Value_Format)));
}

} // namespace

// Returns -1 for a null appearance or when a value format cannot be allocated, else 0. A failed
// preference query still gives 0, since the defaults then stand in.
int dr_ug_dim2_appearance(tag_t tag, GCO_Dim2_Appearance* appearance)
{
    if (appearance == nullptr) return -1;
    // The reals and the two symbol strings are here because the query fills them; nothing from
    // them reaches the appearance.
    double reals[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = "", diameter[NX_DRF_SYMBOL_BUFSIZE] = "";
    const int status =
        UF_DRF_ask_object_preferences(tag, dimension_preferences, reals, radius, diameter);
    if (status != 0) {
        report_uf_failure("Failure to ask object_preferences", status);
        dr_ug_drafting_preference_defaults(dimension_preferences, reals);
    }
    appearance->standard = DIM2_ANSI_STANDARD;
    set_dual_display(appearance, dimension_preferences[DRF_I_DUAL_METHOD]);
    // A format is allocated only where the record has none, so a second call on the same
    // appearance refills the existing ones instead of losing them.
    if (appearance->first_value == nullptr) appearance->first_value = new_format();
    if (appearance->dual_value == nullptr) appearance->dual_value = new_format();
    // On this return the standard and dual display are already set, and a format that was
    // allocated stays attached to the appearance.
    if (appearance->first_value == nullptr || appearance->dual_value == nullptr) return -1;
    // Both calls read the shared array, so they must follow the query above, with no other
    // dimension's query in between. The dual format is filled even when the dual value is hidden.
    dr_ug_dim2_value_format(NX_DIM2_FIRST_VALUE, appearance->first_value);
    dr_ug_dim2_value_format(NX_DIM2_DUAL_VALUE, appearance->dual_value);
    appearance->presentation_type = DIM2_SINGLE_VALUE;
    appearance->folded = DIM2_NOT_FOLDED;
    appearance->text_pos = DIM2_TEXT_POS_AB;
    return 0;
}

// Takes no tag: the result describes the dimension last passed to dr_ug_dim2_appearance. A null
// format or an unknown selector leaves everything untouched.
void dr_ug_dim2_value_format(int which, GCO_Dim2_Value_Format* format)
{
    if (format == nullptr || (which != NX_DIM2_FIRST_VALUE && which != NX_DIM2_DUAL_VALUE)) return;
    const int* p = dimension_preferences;
    const Value_Entries& e = which == NX_DIM2_FIRST_VALUE ? FIRST_ENTRIES : DUAL_ENTRIES;
    const int show = p[e.fraction_type];
    format->value_show = show;
    // The accepted range is 1 to 4: a 4 is kept, while a 0 or a 5 is replaced by 1, decimal.
    if (show < DIM2_VALUE_DECIMAL || show > DIM2_VALUE_SHOW_LAST) {
        format->value_show = DIM2_VALUE_DECIMAL;
        // This text has no newline because the continuation below finishes the line; keep the two
        // together.
        print_warn_message("Warning Invalid value %d for Decimal/Fraction", show);
        print_message_continuation("  - stored as decimal\n");
    }
    format->linear_precision = p[e.decimal_places];
    format->toler_precision = p[e.tolerance_places];
    format->fraction_denominator = p[e.denominator];
    format->angular_precision = angular_precision(p[DRF_I_ANGULAR_UNITS]);
    format->decimal_separator = decimal_separator(p[DRF_I_DECIMAL_POINT]);
    format->suppress_trailing_zeros =
        p[DRF_I_SUPPRESS_TRAILING_ZEROS] == TRAILING_ZEROS_SUPPRESSED ? DRAFT_YES : DRAFT_NO;
    // The type comes from a shared entry, so one unexpected code is warned about twice per
    // dimension, once for each format.
    set_tolerance(format, p[DRF_I_TOLERANCE_TYPE]);
    format->tolerance_site = tolerance_site(p[DRF_I_TOLERANCE_SITE]);
    // The units are looked up per value, so the first can be in millimetres and the dual in
    // inches.
    set_units(format, p[e.linear_units]);
}
