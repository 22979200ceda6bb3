// Dimension values as text: decimals, reduced fractions and angles, with the
// widths of their fields.
#include "catia4/read/dimension2/access/value_formatting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/read/dimension2/access/dimension2_codes.h"

namespace {

// Runs the two value formatters through one helper, format, which picks the angle or the plain
// formatter, copies what it returns into a Formatted and frees the C string. The tests then
// compare the status, the text and the field widths. Fraction pieces are not separated in the
// text, so the widths are what divides them: "212" is 2 and 1/2.
struct Formatted {
    int status = 0;
    std::string text;
    std::vector<int> widths;
};

Formatted format(bool angle, double value, int format, int mode, double precision, int mark = 1)
{
    Formatted f;
    int count = 0, widths[VALUE_FIELDS_MAX] = {};
    // Stays null if the formatter sets no text; f.text is then empty and the free below does
    // nothing.
    char* text = nullptr;
    f.status =
        angle ? format_angle_text_v4(value, format, mode, precision, mark, &count, widths, &text)
              : format_value_text_v4(value, format, mode, precision, mark, &count, widths, &text);
    if (text) f.text = text;
    // The caller owns the returned text, so it is copied first and then released with free.
    std::free(text);
    f.widths.assign(widths, widths + count);
    return f;
}

// Angles go in as radians: 1.5 * DEG is one degree and thirty minutes.
constexpr double DEG = 3.141592654 / 180.0;

} // namespace

TEST(ValueFormatting, DecimalsFractionsAndAngles)
{
    struct Case {
        const char* name;
        bool angle;
        double value;
        int format, mode;
        double precision;
        int mark;
        std::string text;
        std::vector<int> widths;
    };
    // The degree sign is one byte of the reader's own character code, so it counts as a field of
    // width 1.
    const std::string deg(1, static_cast<char>(CHAR_DEGREE));
    // Fractions are rounded to the precision and then reduced: 0.75 in sixteenths is 12/16, so
    // 3/4. For 2.999 the rest rounds to 16/16 and stays as 1/1 beside the 2, not carried to 3. The
    // minus of "-14" is in the text but not in the widths.
    const Case cases[] = {
        {"decimal", false, 12.5, 1, 1, 0.01, 1, "12.5", {4}},
        {"decimal comma", false, 12.5, 1, 1, 0.01, 2, "12,5", {4}},
        {"fraction", false, 0.75, 1, 2, 16, 1, "34", {0, 1, 1}},
        {"whole and fraction", false, 2.5, 1, 2, 8, 1, "212", {0, 1, 1, 1}},
        {"negative fraction", false, -0.25, 1, 2, 4, 1, "-14", {0, 1, 1}},
        {"fraction near a whole", false, 2.999, 1, 2, 16, 1, "211", {0, 1, 1, 1}},
        {"degrees and minutes", true, 1.5 * DEG, 6, 1, 1, 1, "1" + deg + "30'", {1, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Formatted f = format(c.angle, c.value, c.format, c.mode, c.precision, c.mark);
        EXPECT_EQ(f.status, 0);
        EXPECT_EQ(f.text, c.text);
        EXPECT_EQ(f.widths, c.widths);
    }
}

TEST(ValueFormatting, APrecisionOfZeroOrLessEnds)
{
    // A step that never reaches a whole number of places is bounded.
    for (double precision : {0.0, -1.0, 1e-300}) {
        SCOPED_TRACE(precision);
        const Formatted f = format(false, 12.5, 1, 1, precision);
        EXPECT_EQ(f.status, 0);
        // Only the start is compared, as the number of decimals for such a step is left open;
        // "12.5000" would pass too.
        EXPECT_EQ(f.text.substr(0, 4), "12.5");
    }
}
