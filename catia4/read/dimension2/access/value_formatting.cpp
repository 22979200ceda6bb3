/*
 * Turns numbers into text together with the widths of the fields that the text is made of. A
 * length is scaled by shown_value and then printed by decimal_text or fraction_text. An angle is
 * converted to degrees unless it stays in radians, split where the format asks for it, and its
 * pieces go back through format_value_text_v4 before they are joined with their marks. The scaling
 * depends on the global drafting settings and units_factor, so the same value can print
 * differently when those change. Result texts come from malloc and pass to the caller.
 */
#include "catia4/read/dimension2/access/value_formatting.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>

#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double INCH_FACTOR = 0.03937;
constexpr double UNIT_TOLERANCE = 0.001;
constexpr int DEBUG_VALUES = 10;
// A double has at most 309 integer digits; more places than 15 show nothing a
// double holds. Both bound loops that a value or precision from the file could
// otherwise keep going (a precision of 0 never reaches 1).
constexpr int MAX_DIGITS = 309;
constexpr int MAX_PLACES = 15;
constexpr double MAX_WHOLE = 9007199254740992.0; // 2^53: beyond it a double is not exact
constexpr int FORMAT_BUFFER = 64;

double shown_value(double value, int format)
{
    const Catia4_Drafting_Settings& s = catia4_drafting_settings;
    double d = value;
    // The else belongs to the outer test. With pt_assoc on and a units factor other than 1, an
    // inch value passes unchanged and a decimal-point value is multiplied; otherwise just the inch
    // format is scaled, so 1 becomes 1 / 0.03937 = 25.4.
    if (s.pt_assoc && std::fabs(units_factor - 1.0) >= UNIT_TOLERANCE) {
        if (format == FORMAT_DECIMAL_POINT) d = value * INCH_FACTOR;
    } else if (format == FORMAT_INCHES) {
        d = value / INCH_FACTOR;
    }
    if (s.pt_assoc && debug_level == DEBUG_VALUES)
        print_debug_message("value = %f, dimval = %f, units = %f, unit = %d\n", value, d,
                            units_factor, format);
    return d;
}

// Divisions by 10 while at least 1.
int digit_count(double x)
{
    // 250 goes to 25, 2.5 and 0.25, which makes 3 digits. Anything below 1 gives 0, which
    // fraction_text reads as "no numerator"; an infinite value ends at MAX_DIGITS.
    int n = 0;
    while (x >= 1.0 && n < MAX_DIGITS) {
        x /= 10.0;
        ++n;
    }
    return n;
}

// Half up: an exact half goes to the larger whole number.
double round_half_up(double g)
{
    const double f = std::floor(g);
    // For 2.5 both distances are 0.5, so the strict comparison fails and 3 is returned; -2.5 gives
    // -2 in the same way.
    return std::fabs(f - g) < std::fabs(f + 1.0 - g) ? f : f + 1.0;
}

// The printed text in a new buffer; null when there is no memory.
template <class... Args>
char* print_new(const char* format, Args... args)
{
    // The first call just measures, so the buffer fits whatever length the number prints to.
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n < 0) return nullptr;
    char* text = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
    if (text != nullptr) std::snprintf(text, static_cast<size_t>(n) + 1, format, args...);
    return text;
}

int decimal_text(double d, int whole_digits, double precision, int mark, int* count, int* widths,
                 char** text)
{
    int places = 0;
    // A precision of 0.01 takes two steps to reach 1 and gives 2 places; 0.05 gives 2 as well, and
    // 1 or more gives none.
    for (double p = precision; p < 1.0 && places < MAX_PLACES; p *= 10.0) ++places;
    double g = d;
    for (int i = 0; i < places; ++i) g *= 10.0;
    double q = round_half_up(g);
    int shown = places;
    // Drops trailing zeros by dividing the rounded, scaled number while it stays whole. 12.5 at 2
    // places is 1250, then 125 (one place dropped), then 12.5, which stops the loop and leaves
    // "12.5"; 12 loses both places.
    for (int i = 0; i < places; ++i) {
        q /= 10.0;
        if (std::floor(q) != q) break;
        --shown;
    }
    char format[FORMAT_BUFFER];
    // The doubled percent sign leaves a real one in the built format: 12.5 with one place yields
    // "%4.1f". That width is a minimum, so a minus sign makes the text one longer than widths[0].
    std::snprintf(format, sizeof format, "%%%d.%df", whole_digits + shown + (shown > 0 ? 1 : 0),
                  shown);
    *text = print_new(format, d);
    if (*text == nullptr) return ANN_NO_MEMORY;
    *count = 1;
    widths[0] = whole_digits + shown + (shown > 0 ? 1 : 0);
    // Index of the decimal point, just after the whole digits and a possible minus: 3 in "-12.5".
    const size_t at = static_cast<size_t>(whole_digits) + (d < 0 ? 1 : 0);
    if (shown > 0 && mark == MARK_COMMA && at < std::strlen(*text)) (*text)[at] = ',';
    return ANN_OK;
}

int fraction_text(double d, int whole_digits, double precision, int* count, int* widths,
                  char** text)
{
    const double a = std::fabs(d);
    const double w = d > 0 ? std::floor(a) : -std::floor(a);
    // The fraction is counted in steps of 1 / precision: 2.375 at 16 gives 0.375 * 16 = 6, and
    // 6/16 reduces to 3/8.
    double n = round_half_up((a - std::fabs(w)) * precision), q = precision;
    reduce_fraction(&n, &q);
    const int dn = digit_count(n), dq = digit_count(q);
    char format[FORMAT_BUFFER];
    if (dn == 0) {
        std::snprintf(format, sizeof format, "%%%d.0f", whole_digits);
        *text = print_new(format, d);
        *count = 1;
        widths[0] = whole_digits;
    } else if (w != 0.0) {
        // The numbers are printed with nothing between them: 2 3/8 becomes "238", and only the
        // widths 0, 1, 1, 1 tell the parts apart.
        std::snprintf(format, sizeof format, "%%%d.0f%%%d.0f%%%d.0f", whole_digits, dn, dq);
        *text = print_new(format, w, n, q);
        *count = 4;
        widths[0] = 0, widths[1] = whole_digits, widths[2] = dn, widths[3] = dq;
    } else {
        // There is no whole part to carry the minus, so the numerator takes it: -3/8 prints as
        // "-38" with widths 0, 1, 1.
        if (d < 0) n = -n;
        std::snprintf(format, sizeof format, "%%%d.0f%%%d.0f", dn, dq);
        *text = print_new(format, n, q);
        *count = 3;
        widths[0] = 0, widths[1] = dn, widths[2] = dq;
    }
    // The branches set the count before it is known whether the text exists, so a failure takes it
    // back to 0.
    if (*text != nullptr) return ANN_OK;
    *count = 0;
    return ANN_NO_MEMORY;
}

} // namespace

void reduce_fraction(double* numerator, double* denominator)
{
    // The limits come before the casts, because converting a double outside the range of long long
    // is undefined.
    const double a = std::trunc(*numerator), b = std::trunc(*denominator);
    // Whole numbers a double holds exactly; NaN fails every comparison.
    if (!(a >= 2.0 && b >= 2.0 && a <= MAX_WHOLE && b <= MAX_WHOLE)) return;
    const long long g = std::gcd(static_cast<long long>(a), static_cast<long long>(b));
    if (g < 2) return;
    *numerator = a / static_cast<double>(g);
    *denominator = b / static_cast<double>(g);
}

int format_value_text_v4(double value, int format, int mode, double precision, int mark, int* count,
                         int* widths, char** text)
{
    *text = nullptr;
    *count = 0;
    const double d = shown_value(value, format);
    int whole_digits = digit_count(std::floor(std::fabs(d)));
    // A value such as 0.25 has no digits by digit_count, yet printf writes its leading 0, and the
    // field must count it.
    if (whole_digits < 1) whole_digits = 1;
    if (mode == PRECISION_DECIMAL)
        return decimal_text(d, whole_digits, precision, mark, count, widths, text);
    return fraction_text(d, whole_digits, precision, count, widths, text);
}

// ---------------------------------------------------------------- angles

namespace {

constexpr double MINUTES = 60.0;

// One formatted piece: its fields and text.
struct Piece {
    // Owns its text. It is passed by reference or pointer, since a copy would free the same buffer
    // twice.
    int count = 0;
    int widths[VALUE_FIELDS_MAX] = {};
    char* text = nullptr;
    ~Piece() { std::free(text); }
};

int format_piece(double x, int mode, double precision, int mark, Piece* p)
{
    return format_value_text_v4(x, FORMAT_DECIMAL_POINT, mode, precision, mark, &p->count,
                                p->widths, &p->text);
}

// Appends the piece's fields and text, then its mark as one more field.
void append(const Piece& p, unsigned char mark, int* count, int* widths, std::string* text)
{
    // Three fraction pieces of 4 fields plus a mark each fill the 15 places exactly; the checks
    // keep anything longer from running past the array.
    for (int i = 0; i < p.count && *count < VALUE_FIELDS_MAX; ++i) widths[(*count)++] = p.widths[i];
    if (*count < VALUE_FIELDS_MAX) widths[(*count)++] = 1;
    *text += p.text;
    *text += static_cast<char>(mark);
}

char* copy_text(const std::string& s)
{
    char* t = static_cast<char*>(std::malloc(s.size() + 1));
    if (t != nullptr) std::memcpy(t, s.c_str(), s.size() + 1);
    return t;
}

int degrees_text(double a, int format, int mode, double precision, int mark, int* count,
                 int* widths, char** text)
{
    Piece p;
    const int status = format_piece(a, mode, precision, mark, &p);
    if (status != 0) return status - STEP_1;
    *count = p.count;
    for (int i = 0; i < p.count; ++i) widths[i] = p.widths[i];
    std::string s = p.text;
    if (format == FORMAT_DEGREES) {
        // The widths leave out the minus, so it is added by hand: in "-45.5" the mark goes in at 1
        // + 4 = 5, the end of the number.
        size_t at = a < 0 ? 1 : 0;
        for (int i = 0; i < p.count; ++i) at += static_cast<size_t>(p.widths[i]);
        s.insert(at < s.size() ? at : s.size(), 1, static_cast<char>(CHAR_DEGREE));
        widths[(*count)++] = 1;
    }
    *text = copy_text(s);
    return *text != nullptr ? ANN_OK : ANN_NO_MEMORY;
}

} // namespace

int format_angle_text_v4(double value, int format, int mode, double precision, int mark, int* count,
                         int* widths, char** text)
{
    *text = nullptr;
    *count = 0;
    // Half of the smallest step shown: 0.005 for a decimal precision of 0.01, 1/32 for a
    // denominator of 16.
    const double carry = mode == PRECISION_DECIMAL ? precision / 2 : 1.0 / (2 * precision);
    const double a = format == FORMAT_RADIANS ? value : value / PI_V4 * 180.0;
    if (format == FORMAT_DEGREES || format == FORMAT_RADIANS)
        return degrees_text(a, format, mode, precision, mark, count, widths, text);
    const double A = std::fabs(a);
    double D = std::floor(A), M = MINUTES * (A - D), S = 0.0;
    // Carries minutes that would round to 60: 29.99999 degrees has M = 59.9994, so at precision
    // 0.01 it becomes 30 degrees and 0 minutes.
    if (std::fabs(M - MINUTES) < carry) D += 1.0, M = 0.0;
    if (format == FORMAT_DMS) {
        const double whole = std::floor(M);
        S = MINUTES * (M - whole);
        M = whole;
        // M cannot reach 60 here, because minutes that close to 60 were already carried into D.
        if (std::fabs(S - MINUTES) < carry) M += 1.0, S = 0.0;
    }
    Piece pd, pm, ps;
    int status = format_piece(D, mode, precision, mark, &pd);
    if (status != 0) return status - STEP_2;
    // A zero part is not formatted and its piece keeps a null text, so the append calls below must
    // repeat the same test.
    if (M != 0.0 && (status = format_piece(M, mode, precision, mark, &pm)) != 0)
        return status - STEP_3;
    if (S != 0.0 && (status = format_piece(S, mode, precision, mark, &ps)) != 0)
        return status - STEP_4;
    // The split used the absolute value, so the sign is put back here, outside the field widths.
    std::string s = a < 0 ? "-" : "";
    append(pd, CHAR_DEGREE, count, widths, &s);
    if (M != 0.0) append(pm, CHAR_MINUTE, count, widths, &s);
    if (S != 0.0) append(ps, CHAR_SECOND, count, widths, &s);
    *text = copy_text(s);
    return *text != nullptr ? ANN_OK : ANN_NO_MEMORY;
}
