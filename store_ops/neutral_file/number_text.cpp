#include "store_ops/neutral_file/number_text.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

using u128 = unsigned __int128;

// 10^0 .. 10^38, the powers of ten a 128-bit integer holds.
struct Powers {
    u128 p[39];
    constexpr Powers() : p()
    {
        p[0] = 1;
        for (int i = 1; i < 39; ++i) p[i] = p[i - 1] * 10;
    }
};
constexpr Powers pow10;

// The exact scaling stays within 128 bits for these decimal exponents; outside them (and for
// zero, subnormals, infinities and NaN) the library's conversion serves.
constexpr int FAST_LOWEST_EXPONENT = -6;
constexpr int FAST_HIGHEST_EXPONENT = 37;

// The value m * 2^q rounded half-even (as printf rounds an exact decimal tie) to `digits`
// significant digits, the first of decimal exponent `exponent`: the value scaled by
// 10^(digits-1-exponent) in exact integer arithmetic. Besides the digits, whether the decimal
// reads back to the value: its distance from it under half the value's spacing of doubles (at a
// power of two, half the smaller spacing below it; a tie goes to the even significand).
enum Scaled { SCALED_OK, SCALED_TOO_SMALL, SCALED_TOO_LARGE };

struct Digits {
    uint64_t n = 0;
    bool reads_back = false;
};

Scaled scale_digits(uint64_t m, int q, int exponent, int digits, Digits* out)
{
    const int s = digits - 1 - exponent;
    u128 quotient, remainder = 0, divisor = 1, half_spacing = 0;
    if (s >= 0 && q >= 0) {
        quotient = ((u128)m * pow10.p[s]) << q; // an exact integer
    } else if (s >= 0) {
        const u128 a = (u128)m * pow10.p[s];
        divisor = (u128)1 << -q;
        quotient = a >> -q;
        remainder = a & (divisor - 1);
        half_spacing = pow10.p[s]; // twice the distance against this, in units of 1/divisor
    } else {
        const u128 a = (u128)m << q; // q >= 0 here: the value is at least 10^digits
        divisor = pow10.p[-s];
        quotient = a / divisor;
        remainder = a % divisor;
        half_spacing = (u128)1 << q;
    }
    if (quotient < pow10.p[digits - 1]) return SCALED_TOO_SMALL;
    if (quotient >= pow10.p[digits]) return SCALED_TOO_LARGE;
    const u128 twice = remainder << 1;
    const bool up = twice > divisor || (twice == divisor && (quotient & 1) != 0);
    out->n = (uint64_t)(quotient + (up ? 1 : 0));
    if (remainder == 0) {
        out->reads_back = true;
        return SCALED_OK;
    }
    const u128 distance = up ? divisor - remainder : remainder;
    const bool even = (m & 1) == 0;
    if (!up && m == (1ull << 52)) // below a power of two the doubles lie twice as close
        out->reads_back = (distance << 2) <= half_spacing;
    else
        out->reads_back =
            (distance << 1) < half_spacing || ((distance << 1) == half_spacing && even);
    return SCALED_OK;
}

// "%.{digits}g" of the digits n (exactly `digits` of them) and the exponent: fixed notation for
// exponents -4 to digits-1, else d.ddde+XX; trailing zeros of the fraction dropped.
int write_g(bool negative, uint64_t n, int exponent, int digits, char* out)
{
    char d[24];
    std::to_chars(d, d + sizeof d, n);
    int last = digits; // digits kept after dropping trailing zeros
    while (last > 1 && d[last - 1] == '0') --last;
    char* o = out;
    if (negative) *o++ = '-';
    if (exponent < -4 || exponent >= digits) {
        *o++ = d[0];
        if (last > 1) {
            *o++ = '.';
            std::memcpy(o, d + 1, (size_t)(last - 1));
            o += last - 1;
        }
        *o++ = 'e';
        *o++ = exponent < 0 ? '-' : '+';
        const int x = exponent < 0 ? -exponent : exponent;
        if (x < 10) *o++ = '0';
        o = std::to_chars(o, o + 4, x).ptr;
    } else if (exponent >= 0) {
        const int whole = exponent + 1;
        std::memcpy(o, d, (size_t)whole);
        o += whole;
        if (last > whole) {
            *o++ = '.';
            std::memcpy(o, d + whole, (size_t)(last - whole));
            o += last - whole;
        }
    } else {
        *o++ = '0';
        *o++ = '.';
        for (int i = 0; i < -exponent - 1; ++i) *o++ = '0';
        std::memcpy(o, d, (size_t)last);
        o += last;
    }
    return (int)(o - out);
}

// "%.16g" when it reads back, else "%.17g", from exact digits; -1 outside the fast range.
int format_exact(double value, char* out)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = (int)((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF) return -1;
    const uint64_t m = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    const int q = biased - 1075;
    // floor(log10(2^(q+52))) is the decimal exponent or one below it.
    const int guess = (int)(((int64_t)(q + 52) * 78913) >> 18);
    if (guess < FAST_LOWEST_EXPONENT - 1 || guess > FAST_HIGHEST_EXPONENT) return -1;
    for (int digits = 16; digits <= 17; ++digits) {
        int exponent = guess;
        Digits d;
        Scaled r = scale_digits(m, q, exponent, digits, &d);
        if (r != SCALED_OK) {
            exponent += r == SCALED_TOO_LARGE ? 1 : -1;
            if (scale_digits(m, q, exponent, digits, &d) != SCALED_OK) return -1;
        }
        if (exponent < FAST_LOWEST_EXPONENT || exponent > FAST_HIGHEST_EXPONENT) return -1;
        if (!d.reads_back && digits == 16) continue;
        if (d.n == (uint64_t)pow10.p[digits]) { // rounded up to the next power of ten
            d.n = (uint64_t)pow10.p[digits - 1];
            exponent += 1;
        }
        return write_g(negative, d.n, exponent, digits, out);
    }
    return -1;
}

bool reads_back(const char* text, int n, double value)
{
    double back = 0.0;
    std::from_chars_result p = std::from_chars(text, text + n, back);
    return p.ec == std::errc() && std::memcmp(&back, &value, sizeof value) == 0;
}

int format_library(double value, int digits, char* out)
{
    return (int)(std::to_chars(out, out + KVN_NUMBER_TEXT_SIZE, value, std::chars_format::general,
                               digits)
                     .ptr -
                 out);
}

} // namespace

int format_kvn_number(double value, char* out)
{
    int n = format_exact(value, out);
    if (n >= 0) return n;
    n = format_library(value, 16, out);
    return reads_back(out, n, value) ? n : format_library(value, 17, out);
}
