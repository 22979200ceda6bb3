// The texts of an ANSI distance dimension: the line broken around them, or
// an extension segment stopped at them, and the texts centred and level.
#include <cmath>
#include <cstring>
#include <vector>

#include "catia4/read/dimensions/ansi_text_placement.h"
#include "catia4/read/dimensions/dimension_block.h"
#include "catia4/read/dimensions/dimension_graphics.h"
#include "catia4/read/dimensions/radius_dimensions.h"
#include "gtest/gtest.h"

namespace {

constexpr double PI = 3.141592653589793;

// One text block of two characters at (x, y) and the angle: height 2.5,
// width 2, spacing 1.25 (its box 6.25 wide with the half character before it).
std::vector<double> one_text(double x, double y, double angle = 0.0)
{
    double font = 0;
    std::memcpy(&font, "DSUS    ", 8);
    return {table_pair(1, 12),
            table_pair(1, 11),
            x,
            y,
            2.5,
            2.0,
            angle,
            0.0,
            1.25,
            font,
            table_pair(2, 0),
            0.0};
}

struct Placed {
    std::vector<double> t;
    double breaks[4] = {-1, -1, -1, -1};
};

Placed place(std::vector<double> t, std::vector<double> segments, double b = 0.0)
{
    Placed p{t};
    Dim_Table txt{p.t.data(), static_cast<int>(p.t.size())};
    const double points[4] = {0, 0, 20, 0};
    EXPECT_EQ(place_ansi_dim_text(txt, 1, points, p.breaks, static_cast<int>(segments.size() / 4),
                                  segments.data(), 2, b),
              0);
    return p;
}

} // namespace

TEST(Catia4AnsiTexts, TheLineBreaksAroundTheCentredText)
{
    // The box spans x 0.75 to 7 and y 1 to 3.5: centre (3.875, 2.25), its
    // foot on the line (3.875, 0).
    Placed p = place(one_text(2, 1), {});
    EXPECT_NEAR(p.breaks[0], 0.75, 1e-9);
    EXPECT_NEAR(p.breaks[1], 0.0, 1e-9);
    EXPECT_NEAR(p.breaks[2], 7.0, 1e-9);
    EXPECT_NEAR(p.t[2], 2.0, 1e-9); // moved by F - C
    EXPECT_NEAR(p.t[3], -1.25, 1e-9);
    EXPECT_EQ(p.t[6], 0.0);
    // A text at the line's start: the break stays 2.5 % into the line.
    p = place(one_text(-1, 1), {});
    EXPECT_NEAR(p.breaks[0], 0.5, 1e-9);
    EXPECT_NEAR(p.breaks[2], 4.0, 1e-9);
    // A centre whose foot lies past the line: the texts go to its middle.
    p = place(one_text(30, 1), {});
    EXPECT_NEAR(p.t[2], 30 + 10 - 31.875, 1e-9);
    EXPECT_NEAR(p.breaks[0], 10 - 3.125, 1e-9);
    EXPECT_NEAR(p.breaks[2], 10 + 3.125, 1e-9);
}

TEST(Catia4AnsiTexts, ATurnedTextEndsLevel)
{
    Placed p = place(one_text(2, 1, 30.0), {});
    EXPECT_EQ(p.t[6], 0.0);
    // Its own origin is the box's corner it was measured from: its offset from
    // the centre, turned by -30 degrees, laid at the foot.
    const double a = 30 * PI / 180;
    const double cx = 0.5 * ((2 - 1.25 * std::cos(a) - 2.5 * std::sin(a)) + (2 + 5 * std::cos(a)));
    const double cy = 0.5 * (1 + (1 + 5 * std::sin(a) + 2.5 * std::cos(a)));
    const double u = (2 - cx) * std::cos(a) + (1 - cy) * std::sin(a);
    const double v = -(2 - cx) * std::sin(a) + (1 - cy) * std::cos(a);
    EXPECT_NEAR(p.t[2], cx + u, 1e-9);
    EXPECT_NEAR(p.t[3], v, 1e-9);
    // In a view turned by b the texts end at -b.
    p = place(one_text(2, 1), {}, PI / 2);
    EXPECT_NEAR(p.t[6], -90.0, 1e-9);
}

TEST(Catia4AnsiTexts, AnExtensionSegmentStopsAtTheText)
{
    const double points[4] = {0, 0, 20, 0};
    double breaks[4] = {-1, -1, -1, -1};
    // Beyond the line's end, from 20 to 40; the text's box from 26.75 to 33.
    std::vector<double> seg = {20, 0, 40, 0};
    std::vector<double> t = one_text(28, 1);
    Dim_Table text{t.data(), static_cast<int>(t.size())};
    place_ansi_dim_text(text, 1, points, breaks, 1, seg.data(), 2, 0.0);
    EXPECT_NEAR(seg[0], 20.0, 1e-9);
    EXPECT_NEAR(seg[2], 26.75, 1e-9);
    EXPECT_NEAR(t[3], -1.25, 1e-9);
    EXPECT_EQ(breaks[0], -1.0); // the line has its segment: no break
    // A box above the line's middle crosses no segment: it keeps its ends.
    seg = {20, 0, 40, 0};
    t = one_text(8, 10);
    Dim_Table above{t.data(), static_cast<int>(t.size())};
    place_ansi_dim_text(above, 1, points, breaks, 1, seg.data(), 2, 0.0);
    EXPECT_EQ(seg, (std::vector<double>{20, 0, 40, 0}));
}

TEST(Catia4AnsiTexts, ExtensionSegmentsClippedByEachSideOfTheBox)
{
    // The text's box is 6.25 wide (x0 - 1.25 to x0 + 5) and 2.5 high (y0 to
    // y0 + 2.5); the clip lines lie 0.75 H = 1.875 above and below its centre
    // and W / 2 = 3.125 beside it. The texts end centred on F.
    struct Case {
        const char* what;
        double p[4];   // the dimension line's ends
        double seg[4]; // its one extension segment
        double text[2];
        double clipped[4];
        double F[2];
    };
    const Case cases[] = {
        {"rising, text above the line: the start comes to the box's bottom",
         {0, 0, 0, 20},
         {0, 20, 0, 40},
         {-2, 29},
         {0, 20, 0, 28.375},
         {0, 30.25}},
        {"rising below the line, text below the line: the end comes to its top",
         {0, 0, 0, 20},
         {0, -20, 0, 0},
         {-2, -11},
         {0, -7.875, 0, 0},
         {0, -9.75}},
        {"the box past the segment's end: the start keeps 5 %, the texts move down",
         {0, 0, 0, 20},
         {0, -20, 0, 0},
         {-2, -2},
         {0, -1, 0, 0},
         {0, -2.875}},
        {"the box before the segment's start: the end keeps 5 %, the texts move up",
         {0, 0, 0, 20},
         {0, 20, 0, 40},
         {-2, 20.5},
         {0, 20, 0, 21},
         {0, 22.875}},
        {"left of the line: the start comes to the box's right side",
         {0, 0, 20, 0},
         {-20, 0, 0, 0},
         {-12, 1},
         {-7, 0, 0, 0},
         {-10.125, 0}},
        {"the box at the segment's end: the start keeps 5 %, the texts move left",
         {0, 0, 20, 0},
         {-20, 0, 0, 0},
         {-5, 1},
         {-1, 0, 0, 0},
         {-4.125, 0}},
        {"the box at the segment's start: the end keeps 5 %, the texts move right",
         {0, 0, 20, 0},
         {20, 0, 40, 0},
         {20.5, 1},
         {20, 0, 21, 0},
         {24.125, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> seg(c.seg, c.seg + 4), t = one_text(c.text[0], c.text[1]);
        Dim_Table txt{t.data(), static_cast<int>(t.size())};
        double breaks[4] = {-1, -1, -1, -1};
        ASSERT_EQ(place_ansi_dim_text(txt, 1, c.p, breaks, 1, seg.data(), 2, 0.0), 0);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(seg[k], c.clipped[k], 1e-9) << k;
        // The origin keeps its offset from the box's centre.
        EXPECT_NEAR(t[2], c.F[0] + (c.text[0] - (c.text[0] + 1.875)), 1e-9);
        EXPECT_NEAR(t[3], c.F[1] + (c.text[1] - (c.text[1] + 1.25)), 1e-9);
    }
    // Of two segments the first whose span holds the box's centre is clipped;
    // the other is not looked at.
    const double points[4] = {0, 0, 20, 0};
    std::vector<double> two = {-20, 0, 0, 0, 20, 0, 40, 0}, t = one_text(28, 1);
    Dim_Table txt{t.data(), static_cast<int>(t.size())};
    double breaks[4] = {-1, -1, -1, -1};
    place_ansi_dim_text(txt, 1, points, breaks, 2, two.data(), 2, 0.0);
    EXPECT_EQ(two, (std::vector<double>{-20, 0, 0, 0, 20, 0, 26.75, 0}));
}

TEST(Catia4AnsiTexts, RadiusLeadersInsideTheBoxGoAndOthersStopAtIt)
{
    // Diameter inner: every leader is walked from the first; the box of the
    // text (6.25 wide) is centred at the text origin's foot on each leader.
    // The first leader, (0, 0) to (2, 0), lies wholly inside its box and has
    // no symbol: it goes, and the second takes its place. The second, from
    // (0, 10) to (20, 10), meets the box's right side at x 4.125 near its
    // start: its start moves there.
    std::vector<double> ldl = {
        table_pair(2, 11), table_pair(1, 5), 0, 0, 2, 0, table_pair(1, 5), 0, 10, 20, 10};
    Dim_Table leaders{ldl.data(), static_cast<int>(ldl.size())};
    std::vector<double> t = one_text(1, 0);
    Dim_Table txt{t.data(), static_cast<int>(t.size())};
    int count = 2;
    ASSERT_EQ(place_ansi_radius_text(txt, 1, &count, 0, nullptr, leaders, 0.0), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(table_first(ldl[0]), 1);
    EXPECT_EQ(table_second(ldl[0]), 6);
    EXPECT_EQ(table_first(ldl[1]), 1);
    EXPECT_NEAR(ldl[2], 4.125, 1e-9);
    EXPECT_NEAR(ldl[3], 10.0, 1e-9);
    EXPECT_NEAR(ldl[4], 20.0, 1e-9);
    EXPECT_NEAR(ldl[5], 10.0, 1e-9);
    // The text sits below the last foot, (1, 10), by half the box's width and
    // three quarters of its height, level.
    EXPECT_NEAR(t[2], 1 - 3.125, 1e-9);
    EXPECT_NEAR(t[3], 10 - 1.875, 1e-9);
    EXPECT_EQ(t[6], 0.0);
}
