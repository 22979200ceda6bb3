// Numbers of the text neutral file: "%.16g" when it reads back, else "%.17g", made without
// printf. Hand-worked cases for each branch (fixed and exponent notation, sixteen digits nearer
// than the shortest text, sixteen that do not read back, the edges of the exact range and the
// values outside it), then printf itself as the oracle over random bit patterns and over the
// magnitudes a model holds.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "store_ops/neutral_file/number_text.h"

namespace {

std::string text_of(double v)
{
    char out[KVN_NUMBER_TEXT_SIZE];
    return std::string(out, (size_t)format_kvn_number(v, out));
}

// What the writer always wrote: the C library's "%.16g", else "%.17g".
std::string printf_of(double v)
{
    char out[64];
    std::snprintf(out, sizeof out, "%.16g", v);
    double back = std::strtod(out, nullptr);
    if (std::memcmp(&back, &v, sizeof v) != 0) std::snprintf(out, sizeof out, "%.17g", v);
    return out;
}

} // namespace

TEST(NumberText, HandWorkedCases)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {9.3, "9.300000000000001"},        // 16 digits are nearer than the shortest "9.3"
        {4.0 / 3.0, "1.3333333333333333"}, // 16 digits do not read back: 17
        {0.30000000000000004, "0.30000000000000004"},
        {1e-4, "0.0001"},    // the last exponent in fixed notation
        {1.5e-5, "1.5e-05"}, // below it: exponent notation, two exponent digits
        {1e-6, "1e-06"},     // the lowest exponent of the exact range
        {9e-7, "9e-07"},     // below it: the library's conversion
        {1e15, "1000000000000000"},
        {1e16, "1e+16"}, // 16 digits or more: exponent notation
        {123456789012345678.0, "1.2345678901234568e+17"},
        {0.5, "0.5"},
        {1e22, "1e+22"},
        {1e23, "9.999999999999999e+22"},
        {1.7e38, "1.7e+38"},
        {3e38, "3e+38"}, // outside the exact range
        {DBL_MAX, "1.7976931348623157e+308"},
        {5e-324, "4.940656458412465e-324"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_of(c.value), c.text) << c.text;
        EXPECT_EQ(text_of(c.value), printf_of(c.value)) << c.text;
    }
}

TEST(NumberText, SameBytesAsPrintfOverRandomValues)
{
    std::mt19937_64 random(46);
    std::uniform_real_distribution<double> model(-1000.0, 1000.0);
    int differing = 0;
    auto check = [&](double v) {
        if (std::isnan(v)) return;
        if (text_of(v) != printf_of(v) && ++differing < 10)
            ADD_FAILURE() << text_of(v) << " against " << printf_of(v);
    };
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        check(v);
        check(model(random));
        check(std::ldexp(model(random), (int)(random() % 240) - 120));
        check((double)(int64_t)(random() % 2000000) / 1000.0);
        check((double)(int64_t)(random() % 100000000000000000ull));
    }
    EXPECT_EQ(differing, 0);
}
