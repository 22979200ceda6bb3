// The texts of a dimension2 made to fit what NX computes itself: a value factor refused, the
// fake texts of labels made value texts, a fake text over a dimension matched to the measured
// value (or refused), typed tolerances taken over, a value text that begins with a letter
// retyped as prefix or suffix, and tolerance texts sized to the value text.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/drafting/text_preprocess.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"

namespace {

constexpr double VALUE_FACTOR_TOL = 1e-7;
constexpr double FAKE_VALUE_TOL = 1e-4;
constexpr double TYPED_TOL_TOL = 1e-5;
// Decimals beyond these change no read-back of a double by anything the comparisons see.
constexpr int MEASURED_DECIMALS_MAX = 17;
// Room for any double printed with the decimals above ("%f" of 1.8e308 has 309 digits).
constexpr size_t MEASURED_TEXT_SIZE = 400;
constexpr int NO_TEXT = -1;
// The font of the prefixes whose first sub-text NX places a height early (adjust_prefix_origin).
constexpr int PREFIX_ORIGIN_FONT_ID = 9;

bool is_fake(int type)
{
    return type == DIM2_TEXT_FAKE || type == DIM2_TEXT_DUAL_FAKE;
}

bool is_label_kind(int dim_type)
{
    return dim_type == DIM2_TEXT || dim_type == DIM2_GDT || dim_type == DIM2_UNDEFINED;
}

// KWL_IGNORE_FAKE takes part only in the QEX profile.
bool ignore_fake()
{
    return nx_write_environment.ignore_fake && nx_write_settings.qex != 0;
}

// ---- value factor and labels

bool refused_for_value_factor(const GCO_Dimension2* d)
{
    // A factor that is not a number is no factor of 1 either.
    if (std::fabs(d->value_factor - 1.0) <= VALUE_FACTOR_TOL) return false;
    if (nx_write_environment.ignore_value_factor) return false;
    print_debug_message("<DIM_INFO> - Warning - dim has value factor = '%f'\n", d->value_factor);
    return true;
}

int turn_label_fakes(GCO_Dimension2* d)
{
    bool turned = false;
    for (int i = 0; i < d->ntext; ++i) {
        Gco_char_block2* t = dim2_text_at(d, i);
        if (t == nullptr || !is_fake(t->text_type)) continue;
        t->text_type = TEXT_KIND_VALUE;
        turned = true;
    }
    return turned ? DIM2_TEXT_REFUSED : DIM2_TEXT_UNCHANGED;
}

// ---- fake texts

// The first value as the dimension shows it (the format's decimals), read back; false without a value or a value format.
bool measured_value(const GCO_Dimension2* d, double* measured)
{
    const double* value = dim2_first_entry(d, d->value);
    const GCO_Dim2_Value_Format* format = dim2_first_format(d);
    if (value == nullptr || format == nullptr) return false;
    // An angle's value is degrees already, as the readers fill it: shown as it is.
    const double v = *value;
    int decimals = format->linear_precision;
    if (decimals < 0) decimals = 0;
    if (decimals > MEASURED_DECIMALS_MAX) decimals = MEASURED_DECIMALS_MAX;
    char shown[MEASURED_TEXT_SIZE];
    std::snprintf(shown, sizeof shown, "%.*f", decimals, v);
    *measured = std::atof(shown);
    print_debug_message("<DIM_INFO> - Orig dim value = %f\n", *measured);
    return true;
}

struct Fake_Scan {
    int fakes = 0;
    int plain = NO_TEXT; // the plain fake text whose number was read
    bool empty = false;  // the first plain fake text has no sub-text to read
    std::string keyed;   // its characters, or those of the last fake text that is not plain
    double keyed_value = 0;
};

// The fake texts counted up to the first plain one, whose whole first sub-text is read (a long
// one too: cutting it could make a different number match).
Fake_Scan scan_fakes(const GCO_Dimension2* d)
{
    Fake_Scan scan;
    for (int i = 0; i < d->ntext; ++i) {
        const Gco_char_block2* t = dim2_text_at(d, i);
        if (t == nullptr || !is_fake(t->text_type)) continue;
        ++scan.fakes;
        const GCO_Dim2_Subtext* first = dim2_subtext_of(t, 0);
        if (is_plain_number_text(t) == 0) {
            scan.keyed = dim2_code_bytes(dim2_subtext_codes(first), false);
            continue;
        }
        if (first == nullptr) {
            scan.empty = true;
            scan.keyed.clear();
            return scan;
        }
        scan.plain = i;
        scan.keyed = dim2_code_bytes(dim2_subtext_codes(first), true);
        scan.keyed_value = std::atof(scan.keyed.c_str());
        print_debug_message("<DIM_INFO> - string dim ('%s') value = %f\n", scan.keyed.c_str(),
                            scan.keyed_value);
        return scan;
    }
    return scan;
}

// Whether the fake texts allow the dimension: a plain one whose number is the measured value
// (measured: null when the dimension has none).
bool fakes_match(const Fake_Scan& scan, const double* measured)
{
    if (scan.fakes == 0) return true;
    if (scan.plain == NO_TEXT) {
        print_debug_message("<DIM_INFO> - User keyed string '%s' is not a valid dimension value\n",
                            scan.keyed.c_str());
        return false;
    }
    if (measured == nullptr) {
        print_debug_message("<DIM_INFO> - Error - User keyed string '%s' has no dim value to "
                            "match\n",
                            scan.keyed.c_str());
        return false;
    }
    if (std::fabs(scan.keyed_value - *measured) <= FAKE_VALUE_TOL) return true;
    print_debug_message("<DIM_INFO> - Error - User keyed string '%s' value '%f' does not match "
                        "dim value '%f'\n",
                        scan.keyed.c_str(), scan.keyed_value, *measured);
    return false;
}

struct Turned_Fake {
    int index = NO_TEXT;
    int type = DIM2_TEXT_FAKE; // the type it had: a dual fake goes back as a dual fake
};

void restore_turned(GCO_Dimension2* d, const Turned_Fake& turned)
{
    restore_fake_text(d, turned.index);
    Gco_char_block2* t = dim2_text_at(d, turned.index);
    if (t != nullptr) t->text_type = turned.type;
}

// A typed tolerance that differs from the record's takes its place; false when the text holds
// no number to take (or the record no tolerance to hold it).
bool take_typed_tolerance(GCO_Dimension2* d, const Gco_char_block2* t, bool upper)
{
    const std::string typed = dim2_tolerance_bytes(dim2_subtext_codes(dim2_subtext_of(t, 0)));
    if (typed.empty()) return false;
    const double value = std::atof(typed.c_str());
    double* held = dim2_first_entry(d, upper ? d->upper_tol_value : d->lower_tol_value);
    GCO_Dim2_Value_Format* format = dim2_first_format(d);
    if (!std::isfinite(value) || held == nullptr || format == nullptr) {
        print_debug_message("<DIM_INFO> - Error - tol text '%s' has no dim tol value to set\n",
                            typed.c_str());
        return false;
    }
    if (std::fabs(value - *held) <= TYPED_TOL_TOL) return true;
    print_debug_message(upper ? "<DIM_INFO> - Warning - Upper tol text '%s' does not match dim "
                                "upper tol value '%f'\n"
                              : "<DIM_INFO> - Warning - lower tol text '%s' does not match dim "
                                "lower tol value '%f'\n",
                        typed.c_str(), *held);
    print_debug_message(upper
                            ? "<DIM_INFO> - dim upper tol value reset to match user keyed text\n"
                            : "<DIM_INFO> - dim lower tol value reset to match user keyed text\n");
    *held = value;
    format->tolerance_type = TOL_TYPE_UPPER_OVER_LOWER;
    return true;
}

// The first plain fake text becomes the value text and later ones suffixes; typed tolerances
// are taken over. DIM2_TEXT_REFUSED when a fake text is no number or a tolerance text is empty.
int retype_fakes(GCO_Dimension2* d)
{
    Turned_Fake turned;
    for (int i = 0; i < d->ntext; ++i) {
        Gco_char_block2* t = dim2_text_at(d, i);
        if (t == nullptr) continue;
        const int type = t->text_type;
        if (is_fake(type) && turned.index != NO_TEXT) {
            t->text_type = TEXT_KIND_SUFFIX;
        } else if (is_fake(type) && is_plain_number_text(t) != 0) {
            turned = {i, type};
            t->text_type = TEXT_KIND_VALUE;
        } else if (is_fake(type)) {
            print_info_message("<INFO> - Non-value text implies truely FAKE\n");
            return DIM2_TEXT_REFUSED;
        } else if (type == TEXT_KIND_UPPER_TOL || type == TEXT_KIND_LOWER_TOL) {
            if (take_typed_tolerance(d, t, type == TEXT_KIND_UPPER_TOL)) continue;
            restore_turned(d, turned);
            return DIM2_TEXT_REFUSED;
        }
    }
    if (turned.index == NO_TEXT) return DIM2_TEXT_UNCHANGED;
    if (nx_write_environment.debug) print_info_message("<INFO> - FAKE text reverted to type\n");
    return DIM2_TEXT_RETYPED;
}

int prepare_fakes(GCO_Dimension2* d)
{
    double measured = 0;
    const bool has_value = measured_value(d, &measured);
    const Fake_Scan scan = scan_fakes(d);
    if (scan.empty) {
        print_debug_message("<DIM_INFO> - User keyed string '' is not a valid dimension value\n");
        return DIM2_TEXT_REFUSED;
    }
    if (!fakes_match(scan, has_value ? &measured : nullptr)) return DIM2_TEXT_REFUSED;
    return retype_fakes(d);
}

// ---- prefixes and suffixes typed into the value text

bool is_numeric_start(int code)
{
    return is_dim2_digit(code) || is_dim2_sign(code) || is_dim2_separator(code) ||
           code == ZID_CHAR_BLANK;
}

// The first sub-text moved back along the first text's base angle by height times the
// KWL_ADJUST_PREFIX_ORIGIN factor, so that the value NX adds sits where the typed one did: false
// (nothing moved) without the factor or a first sub-text. The two lines go to the debug channel
// when traced.
bool move_first_subtext_back(const GCO_Dimension2* d, double height, bool traced)
{
    double factor = 0;
    if (!text_setting_number(nx_write_environment.adjust_prefix_origin, &factor)) return false;
    const Gco_char_block2* first = dim2_text_at(d, 0);
    GCO_Dim2_Subtext* s = dim2_subtext_of(first, 0);
    if (s == nullptr) return false;
    const double a = first->params.base_angle;
    if (traced)
        print_debug_message("<DIM_INFO> - dim txt origin before change = %f %f\n", s->origin.x,
                            s->origin.y);
    s->origin.x -= height * factor * std::cos(a);
    s->origin.y -= height * factor * std::sin(a);
    if (traced)
        print_debug_message("<DIM_INFO> - dim origin changed to %f %f\n", s->origin.x, s->origin.y);
    return true;
}

// A value text retyped as prefix moves by that text's height.
void move_prefix_origin(const GCO_Dimension2* d, double height)
{
    move_first_subtext_back(d, height, true);
}

// DIM2_TEXT_REFUSED without a value text; else whether a value text was retyped.
int retype_typed_affixes(GCO_Dimension2* d)
{
    const bool radial = d->dim_type == DIM2_RADIAL;
    int first_value = NO_TEXT;
    for (int i = 0; i < d->ntext; ++i) {
        Gco_char_block2* t = dim2_text_at(d, i);
        if (t == nullptr || t->text_type != TEXT_KIND_VALUE) continue;
        if (first_value == NO_TEXT) first_value = i;
        const GCO_Dim2_Subtext* s = dim2_subtext_of(t, 0);
        const std::vector<int> codes = dim2_subtext_codes(s);
        if (t->nlines < 1 || codes.empty() || is_numeric_start(codes[0])) continue;
        const int c = codes[0];
        if (radial && (c == ZID_CHAR_RADIUS || c == ZID_CHAR_DIAMETER)) break;
        t->text_type = i == first_value ? TEXT_KIND_PREFIX : TEXT_KIND_SUFFIX;
        move_prefix_origin(d, s->params.height);
        return DIM2_TEXT_RETYPED;
    }
    return first_value == NO_TEXT ? DIM2_TEXT_REFUSED : DIM2_TEXT_UNCHANGED;
}

// ---- tolerance text sizes

bool has_tolerance_text(const GCO_Dimension2* d)
{
    for (int i = 0; i < d->ntext; ++i) {
        const Gco_char_block2* t = dim2_text_at(d, i);
        if (t != nullptr &&
            (t->text_type == TEXT_KIND_UPPER_TOL || t->text_type == TEXT_KIND_LOWER_TOL))
            return true;
    }
    return false;
}

// Tolerance texts take the first text's size times the factor of their layout (one line for
// a plus-minus tolerance, two lines otherwise; 1 for the one not set).
void size_tolerance_texts(GCO_Dimension2* d)
{
    const GCO_Dim2_Value_Format* format = dim2_first_format(d);
    if (format == nullptr || format->tolerance_show != DRAFT_YES) return;
    double one_line = 1.0, two_lines = 1.0;
    const bool one_set = text_setting_factor(nx_write_environment.suffix_1line_tol_hgt, &one_line);
    const bool two_set = text_setting_factor(nx_write_environment.suffix_2line_tol_hgt, &two_lines);
    const GCO_Dim2_Subtext* main = dim2_subtext_of(dim2_text_at(d, 0), 0);
    if ((!one_set && !two_set) || main == nullptr || !has_tolerance_text(d)) return;
    const double factor = format->tolerance_type == TOL_TYPE_PLUS_MINUS ? one_line : two_lines;
    for (int i = 0; i < d->ntext; ++i) {
        const Gco_char_block2* t = dim2_text_at(d, i);
        if (t == nullptr ||
            (t->text_type != TEXT_KIND_UPPER_TOL && t->text_type != TEXT_KIND_LOWER_TOL))
            continue;
        GCO_Dim2_Subtext* s = dim2_subtext_of(t, 0);
        if (s == nullptr) continue;
        s->params.height = main->params.height * factor;
        s->params.width = main->params.width * factor;
    }
    print_debug_message("<INFO> - tolerance height factor adjusted as factor of main text height "
                        "(factor = %f)\n",
                        factor);
}

} // namespace

int preprocess_dim2_text(GCO_Dimension2* d)
{
    if (d == nullptr) return DIM2_TEXT_REFUSED;
    if (refused_for_value_factor(d)) return DIM2_TEXT_REFUSED;
    if (is_label_kind(d->dim_type)) return turn_label_fakes(d);
    int result = DIM2_TEXT_UNCHANGED;
    if (ignore_fake()) {
        result = prepare_fakes(d);
        if (result == DIM2_TEXT_REFUSED) return result;
    }
    const int affixes = retype_typed_affixes(d);
    if (affixes == DIM2_TEXT_REFUSED) return affixes;
    if (affixes == DIM2_TEXT_RETYPED) result = DIM2_TEXT_RETYPED;
    size_tolerance_texts(d);
    return result;
}

int is_plain_number_text(const Gco_char_block2* t)
{
    if (t == nullptr) return 1;
    int separators = 0;
    bool digit_seen = false;
    for (int k = 0; k < t->nstxt; ++k) {
        for (int c : dim2_subtext_codes(dim2_subtext_of(t, k))) {
            if (is_dim2_digit(c)) {
                digit_seen = true;
            } else if (is_dim2_separator(c)) {
                if (++separators > 1) return 0;
            } else if (is_dim2_sign(c)) {
                if (digit_seen) return 0;
            } else if (c != ZID_CHAR_BLANK) {
                return 0;
            }
        }
    }
    return 1;
}

int restore_fake_text(GCO_Dimension2* d, int text_index)
{
    Gco_char_block2* t = dim2_text_at(d, text_index);
    if (t != nullptr) t->text_type = DIM2_TEXT_FAKE;
    return 0;
}

int adjust_prefix_origin(GCO_Dimension2* dimension)
{
    if (dimension == nullptr || dimension->dim_type != DIM2_LINEAR) return 0;
    if (!nx_write_environment.adjust_prefix_origin.set) return 0;
    const Gco_char_block2* first = dim2_text_at(dimension, 0);
    const GCO_Dim2_Subtext* s = dim2_subtext_of(first, 0);
    if (s == nullptr || first->nlines < 1 || s->params.font_id != PREFIX_ORIGIN_FONT_ID) return 0;
    return move_first_subtext_back(dimension, s->params.height, nx_write_environment.debug) ? 1 : 0;
}
