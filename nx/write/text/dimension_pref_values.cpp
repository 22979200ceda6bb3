// How a dimension2's value reads: places, tolerance type, text entry, the main text's
// orientation, units, fractions, angles, the decimal point and the dual value's display.
#include <cmath>
#include <cstring>

#include "addin/pmi/pmi_codes.h"
#include "nx/write/drafting/dim2_graphics.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/dimension_pref_steps.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Translates the value formats and the main text of a dimension into preferences for precision,
// units, tolerance look and text orientation. set_dim2_value_prefs is the entry: precision and
// tolerance type come first, then the text entry and the orientation of the main text, and last
// the formats and the dual value. The format steps need s.first, and the dual step relies on
// s.dual and the appearance being present with it, as take_appearance arranges. A value outside
// its known range falls back to a default or keeps what NX gave, depending on the field.
constexpr int BASIC_FRAME_LINES = 4;
constexpr double QUARTER_TURN_DEGREES = 90.0;
constexpr double METRIC_FACTOR_TOLERANCE = 1e-6;
constexpr double NO_TEXT_LINE_DIST = 0.1;

// NX's tolerance type of a shown ZID tolerance type 1..10, and of a hidden one whose type
// still says how the value looks (qex off); 0 keeps "none".
constexpr int SHOWN_TOLERANCE[] = {
    DRF_TOL_LIMIT_ONE_LINE,     DRF_TOL_LIMIT_LARGER_FIRST, DRF_TOL_LIMIT_TWO_LINES,
    DRF_TOL_LIMIT_LARGER_BELOW, DRF_TOL_BILATERAL_ONE_LINE, DRF_TOL_BILATERAL_TWO_LINES,
    DRF_TOL_UNILATERAL_ABOVE,   DRF_TOL_UNILATERAL_BELOW,   DRF_TOL_BASIC,
    DRF_TOL_REFERENCE};
// Indexed by type - 1, like the shown table: type 3 gives DRF_TOL_LIMIT_TWO_LINES. Types 5 to 8
// hold 0 and so become DRF_TOL_NONE, and type 10 lies past the end with the same result.
constexpr int HIDDEN_TOLERANCE[] = {DRF_TOL_LIMIT_ONE_LINE,
                                    DRF_TOL_LIMIT_LARGER_FIRST,
                                    DRF_TOL_LIMIT_TWO_LINES,
                                    DRF_TOL_LIMIT_LARGER_BELOW,
                                    0,
                                    0,
                                    0,
                                    0,
                                    DRF_TOL_BASIC};
// Both counts are taken from the tables, so the range checks follow when an entry is added.
constexpr int SHOWN_TYPES = static_cast<int>(sizeof SHOWN_TOLERANCE / sizeof(int));
constexpr int HIDDEN_TYPES = static_cast<int>(sizeof HIDDEN_TOLERANCE / sizeof(int));

int hidden_tolerance(const Dim2_Pref_State& s, int type)
{
    // With qex on, the tolerance type is not consulted; the drawn graphics decide. Exactly four
    // frame lines and box_basic_dims are needed for the basic style, so three or five lines give
    // none.
    if (nx_write_settings.qex != 0) {
        int leaders = 0, frames = 0, lines = 0, others = 0;
        count_dim2_graphics(s.d, &leaders, &frames, &lines, &others);
        if (frames != BASIC_FRAME_LINES || !nx_write_environment.box_basic_dims)
            return DRF_TOL_NONE;
        print_info_message("<INFO> - Setting Basic dim style\n");
        return DRF_TOL_BASIC;
    }
    if (type < 1 || type > HIDDEN_TYPES || HIDDEN_TOLERANCE[type - 1] == 0) return DRF_TOL_NONE;
    return HIDDEN_TOLERANCE[type - 1];
}

void set_tolerance_type(const Dim2_Pref_State& s)
{
    const GCO_Dim2_Value_Format& f = *s.first;
    int& mpi = s.mpi[DRF_I_TOLERANCE_TYPE];
    // A tolerance_show that is neither DRAFT_NO nor DRAFT_YES meets neither branch and leaves the
    // preference alone.
    if (f.tolerance_show == DRAFT_NO) mpi = hidden_tolerance(s, f.tolerance_type);
    if (f.tolerance_show != DRAFT_YES) return;
    const int t = f.tolerance_type;
    // A shown type outside 1 to 10 still shows a tolerance, bilateral on one line. The check also
    // keeps t - 1 inside the table.
    mpi = t >= 1 && t <= SHOWN_TYPES ? SHOWN_TOLERANCE[t - 1] : DRF_TOL_BILATERAL_ONE_LINE;
}

int units_of(const char* units, int current)
{
    if (std::strncmp(units, DIM2_UNITS_MM, DIM2_UNITS_SIZE) == 0) return DRF_UNITS_MM;
    if (std::strncmp(units, DIM2_UNITS_INCH, DIM2_UNITS_SIZE) == 0) return DRF_UNITS_INCH;
    return current;
}

int fraction_of(int value_show)
{
    // A value in range is passed on unchanged, so the record's numbering has to match the
    // DRF_FRACTION constants; anything else reads as decimal.
    return value_show >= DRF_FRACTION_DECIMAL && value_show <= DRF_FRACTION_LAST
               ? value_show
               : DRF_FRACTION_DECIMAL;
}

int angular_of(char precision)
{
    if (precision == DIM2_ANGLE_DEGREES) return DRF_ANGLE_WHOLE;
    if (precision == DIM2_ANGLE_MINUTES) return DRF_ANGLE_MINUTES;
    if (precision == DIM2_ANGLE_SECONDS) return DRF_ANGLE_SECONDS;
    return DRF_ANGLE_FRACTIONAL;
}

void set_formats(const Dim2_Pref_State& s)
{
    const GCO_Dim2_Value_Format& f = *s.first;
    int* mpi = s.mpi;
    const int site = f.tolerance_site;
    // The site is also passed on by number, and one outside the range puts the tolerance after the
    // value.
    mpi[DRF_I_TOLERANCE_SITE] =
        site >= DRF_TOL_SITE_BELOW && site <= DRF_TOL_SITE_ABOVE ? site : DRF_TOL_SITE_AFTER;
    mpi[DRF_I_LINEAR_UNITS] = units_of(f.units, mpi[DRF_I_LINEAR_UNITS]);
    mpi[DRF_I_FRACTION_TYPE] = fraction_of(f.value_show);
    mpi[DRF_I_ANGULAR_UNITS] = angular_of(f.angular_precision);
    // A separator that is neither period nor comma keeps NX's decimal point.
    if (f.decimal_separator == DIM2_DECIMAL_PERIOD) mpi[DRF_I_DECIMAL_POINT] = DRF_DECIMAL_PERIOD;
    if (f.decimal_separator == DIM2_DECIMAL_COMMA) mpi[DRF_I_DECIMAL_POINT] = DRF_DECIMAL_COMMA;
}

int dual_method(const GCO_Dim2_Appearance& a)
{
    // The display mode is tested before the position, so a hidden dual value gives none whatever
    // its position says.
    if (a.dual_mode_display <= DIM2_DUAL_HIDDEN || a.dual_mode_display > DIM2_DUAL_SHOWN_LAST)
        return DRF_DUAL_NONE;
    switch (a.dual_mode_position) {
    case DIM2_DUAL_BELOW: return DRF_DUAL_BELOW;
    case DIM2_DUAL_ABOVE: return DRF_DUAL_ABOVE;
    case DIM2_DUAL_BEFORE: return DRF_DUAL_BEFORE;
    default: return DRF_DUAL_AFTER;
    }
}

void set_dual(const Dim2_Pref_State& s)
{
    // The dual format and the appearance are used unchecked: take_appearance fills first and dual
    // together, and the caller has already returned when first is null.
    const GCO_Dim2_Value_Format& v = *s.dual;
    int* mpi = s.mpi;
    mpi[DRF_I_DUAL_METHOD] = dual_method(*s.d->appearance);
    mpi[DRF_I_DUAL_LINEAR_UNITS] = units_of(v.units, mpi[DRF_I_DUAL_LINEAR_UNITS]);
    mpi[DRF_I_DUAL_FRACTION_TYPE] = fraction_of(v.value_show);
    mpi[DRF_I_DUAL_DECIMAL_PLACES] = v.linear_precision;
    mpi[DRF_I_DUAL_TOLERANCE_PLACES] = v.toler_precision;
    mpi[DRF_I_DUAL_FRACTION_DENOMINATOR] = v.fraction_denominator;
}

double first_height(const Gco_char_block2& t)
{
    const GCO_Dim2_Subtext* st = t.nstxt > 0 && t.stxt != nullptr ? t.stxt[0] : nullptr;
    // The -1 marks a text without a first subtext; set_angled_text tells it from a real height by
    // testing h >= 0.
    return st != nullptr ? st->params.height : -1.0;
}

// By-angle text: over the dimension line for an ISO dimension (or a metric one with qex),
// unless the angle is to be kept.
void set_angled_text(const Dim2_Pref_State& s, const Gco_char_block2& t)
{
    const bool qex = nx_write_settings.qex != 0;
    // This case returns before the angle is written, so the angle preference stays as it was.
    if (qex && s.d->dim_type == DIM2_KIND_ORDINATE && nx_write_environment.align_dim_text) {
        s.mpi[DRF_I_TEXT_ORIENTATION] = DRF_TEXT_ALIGNED;
        return;
    }
    s.mpi[DRF_I_TEXT_ORIENTATION] = DRF_TEXT_BY_ANGLE;
    s.mpr[DRF_R_TEXT_ANGLE] = dim_prefs_positive_degrees(t.params.base_angle);
    if (qex && nx_write_environment.use_dim_angle) return;
    // The factor is a floating-point number, so it is compared with 1 within a tolerance; 1 stands
    // for metric here.
    const bool metric = std::fabs(units_factor - 1.0) < METRIC_FACTOR_TOLERANCE;
    if (s.standard != DIM2_ISO_STANDARD && !(metric && qex)) return;
    s.mpi[DRF_I_TEXT_ORIENTATION] = DRF_TEXT_OVER_DIM_LINE;
    s.mpi[DRF_I_LINE_BETWEEN_ARROWS] = DRF_LINE_BETWEEN_ARROWS_ON;
    // A distance is derived only when the text gives none.
    if (t.text_to_dim_line_dist != 0.0) return;
    const double h = first_height(t);
    // A height of 3.5 with the default factor 10 gives 0.35, and without a height 0.1 is used. The
    // divisor is positive because line_dist_factor replaces any other value.
    s.mpr[DRF_R_TEXT_TO_DIM_LINE] = h >= 0.0 ? h / s.line_dist_factor : NO_TEXT_LINE_DIST;
}

void set_orientation(const Dim2_Pref_State& s)
{
    const Gco_char_block2& t = *s.main;
    const bool on_line = t.orientation_relative_to == DIM2_ORIENT_DIM_LINE;
    int& mpi = s.mpi[DRF_I_TEXT_ORIENTATION];
    if (t.text_orientation == DIM2_TEXT_ALONG) {
        // The text is horizontal unless it is oriented relative to the dimension line. Then a
        // distance of 0 aligns it with the line, and any other distance puts it over the line and
        // is written as well.
        mpi = !on_line                         ? DRF_TEXT_HORIZONTAL
              : t.text_to_dim_line_dist == 0.0 ? DRF_TEXT_ALIGNED
                                               : DRF_TEXT_OVER_DIM_LINE;
        if (on_line && t.text_to_dim_line_dist != 0.0)
            s.mpr[DRF_R_TEXT_TO_DIM_LINE] = t.text_to_dim_line_dist;
    } else if (t.text_orientation == DIM2_TEXT_ACROSS) {
        mpi = on_line ? DRF_TEXT_PERPENDICULAR : DRF_TEXT_BY_ANGLE;
        // Across without a dimension line to refer to becomes a fixed angle of 90 degrees.
        if (!on_line) s.mpr[DRF_R_TEXT_ANGLE] = QUARTER_TURN_DEGREES;
    } else if (t.text_orientation == DIM2_TEXT_AT_ANGLE) {
        set_angled_text(s, t);
    }
}

} // namespace

void set_dim2_value_prefs(Dim2_Pref_State& s, int appended_site)
{
    if (s.first != nullptr) {
        s.mpi[DRF_I_DECIMAL_PLACES] = s.first->linear_precision;
        s.mpi[DRF_I_TOLERANCE_PLACES] = s.first->toler_precision;
        s.mpi[DRF_I_FRACTION_DENOMINATOR] = s.first->fraction_denominator;
        set_tolerance_type(s);
    }
    // Any site other than 0 selects entry with appended text, even one outside the range tested
    // next, which then leaves the site preference alone.
    s.mpi[DRF_I_TEXT_ENTRY] = appended_site == 0 ? DRF_ENTRY_AUTOMATIC : DRF_ENTRY_WITH_APPENDED;
    if (appended_site >= DRF_APPENDED_SITE_FIRST && appended_site <= DRF_APPENDED_SITE_LAST)
        s.mpi[DRF_I_APPENDED_SITE] = appended_site;
    // The orientation needs only the main text, so it is set before the return for a dimension
    // without formats.
    if (s.main != nullptr) set_orientation(s);
    if (s.first == nullptr) return;
    set_formats(s);
    set_dual(s);
}
