// The derivative report of a psurface: the whole text of one flat patch, the starred lines of a
// zero derivative, the comparison across a crease in either direction, coincident boundary ends
// and the end of the report at a bad knot list.
#include "parasolid/diagnostics/psurface_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/surface_records.h"
#include "tests/support/progress_capture.h"
#include "tests/support/kernel/zid_records.h"

namespace {

std::string report_of(GCO_Psurface* s, double tol)
{
    quillon_test::Progress_Capture capture;
    return capture.written([&] { EXPECT_EQ(dump_psurface_derivatives(s, tol), 0); });
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

const char* const diagram = "Patch corners numbered as follows:\n"
                            "     +--------+\n"
                            "  ^  |2      3|\n"
                            "  |  |        |\n"
                            "  v  |        |\n"
                            "     |0      1|\n"
                            "     +--------+\n"
                            "         u->\n"
                            "\n";

// The corner block of a bilinear patch with du = (2, 0, 0) and dv = (0, 1, 0) everywhere.
std::string flat_corner(int c, const char* point)
{
    return "  Corner " + std::to_string(c) + ":\n    Pnt  =  " + point +
           "\n"
           "    du   =  2.000000 0.000000 0.000000\n"
           "            Magnitude = 2.000000, Unit dirn = 1.000000 0.000000 0.000000\n"
           "    d2u  =  0.000000 0.000000 0.000000  (Cur = 0.000000, Rad = Infinite)\n"
           "    dv   =  0.000000 1.000000 0.000000\n"
           "            Magnitude = 1.000000, Unit dirn = 0.000000 1.000000 0.000000\n"
           "    d2v  =  0.000000 0.000000 0.000000  (Cur = 0.000000, Rad = Infinite)\n"
           "    dudv =  0.000000 0.000000 0.000000\n"
           "            Magnitude = 0.000000, Unit dirn = 0.000000 0.000000 0.000000\n";
}

TEST(PsurfaceReport, OneFlatPatchPrintsItsCornersSidesAndKnotsAndNoComparison)
{
    const std::vector<double> net = {0, 0, 0, 1, 2, 0, 0, 1, 0, 1, 0, 1, 2, 1, 0, 1};
    GCO_Psurface* s = zid_records::psurface(1, 1, 2, 2, net, {0, 1}, {0, 1});
    const std::string want =
        std::string("Checking Uknotslist:\n  Uknotslist OK\n"
                    "Checking Vknotslist:\n  Vknotslist OK\n"
                    "Derivative equality tolerance being used = 0.001000\n"
                    "Degree in u-direction:  1\nDegree in v-direction:  1\n"
                    "# of rows in control polygon:  2\n# of cols in control polygon:  2\n"
                    "# of patches in u-direction:  1\n# of patches in v-direction:  1\n\n") +
        diagram + "Patch (0,0):\n" + flat_corner(0, "X0.000000 Y0.000000 Z0.000000") +
        flat_corner(1, "X2.000000 Y0.000000 Z0.000000") +
        flat_corner(2, "X0.000000 Y1.000000 Z0.000000") +
        flat_corner(3, "X2.000000 Y1.000000 Z0.000000") +
        "      Patch width corners  0 -> 1 =  2.000000\n"
        "      Patch width corners  2 -> 3 =  2.000000\n"
        "      Patch height corners 0 -> 2 =  1.000000\n"
        "      Patch height corners 1 -> 3 =  1.000000\n"
        "      Dist per unit param along vmin =  2.000000\n"
        "      Dist per unit param along vmax =  2.000000\n"
        "         Ratio =  1.000000\n"
        "      Dist per unit param along umin =  1.000000\n"
        "      Dist per unit param along umax =  1.000000\n"
        "         Ratio =  1.000000\n"
        "\n"
        "U knots  0.000000 1.000000 \n"
        " \nV knots  0.000000 1.000000 \n"
        "\n";
    EXPECT_EQ(report_of(s, 0.001), want);

    // A rational surface says so after the counts; a surface of another kind lists no knots.
    s->rational = 1;
    s->kind = 's';
    const std::string r = report_of(s, 0.001);
    EXPECT_TRUE(has(r, "# of patches in v-direction:  1\n\nSurface flagged as RATIONAL\n\n"));
    EXPECT_FALSE(has(r, "U knots"));
    s->kind = 'n';
    free_psurface(&s);
}

TEST(PsurfaceReport, AZeroDerivativeIsStarredWithNoDirectionAndAnInfiniteRadius)
{
    // Corners 0 and 1 of the lower row coincide: du is zero along v = 0; the short side is
    // starred against 1.5 times the tolerance.
    const std::vector<double> net = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 2, 1, 0, 1};
    GCO_Psurface* s = zid_records::psurface(1, 1, 2, 2, net, {0, 1}, {0, 1});
    const std::string r = report_of(s, 0.001);
    EXPECT_TRUE(has(r,
                    "  Corner 0:\n    Pnt  =  X0.000000 Y0.000000 Z0.000000\n"
                    "    du   =  0.000000 0.000000 0.000000\n"
                    "*           Magnitude = 0.000000, Unit dirn = 0.000000 0.000000 0.000000\n"
                    "    d2u  =  0.000000 0.000000 0.000000  (Cur = 0.000000, Rad = Infinite)\n"))
        << r;
    EXPECT_TRUE(has(r, "*     Patch width corners  0 -> 1 =  0.000000\n"));
    // No ratio from a zero distance per parameter.
    EXPECT_TRUE(has(r, "      Dist per unit param along vmax =  2.000000\n"
                       "      Dist per unit param along umin =  1.000000\n"));
    free_psurface(&s);
}

// Seven points per line through the profile (x, y) at joint knots 0, 1, 2 (a triple knot at 1),
// two lines one apart in z; along_u puts the profile across the columns.
GCO_Psurface* creased(bool along_u)
{
    const std::vector<double> profile = {0, 0, 1, 0, 2, 0, 3, 0, 4, 1, 5, 2, 6, 3};
    const std::vector<double> cubic = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    std::vector<double> xyzw;
    for (int outer = 0; outer < (along_u ? 2 : 7); ++outer)
        for (int inner = 0; inner < (along_u ? 7 : 2); ++inner) {
            const int p = along_u ? inner : outer;
            const int line = along_u ? outer : inner;
            xyzw.insert(xyzw.end(), {profile[2 * p], profile[2 * p + 1], double(line), 1.0});
        }
    return along_u ? zid_records::psurface(3, 1, 7, 2, xyzw, cubic, {0, 1})
                   : zid_records::psurface(1, 3, 2, 7, xyzw, {0, 1}, cubic);
}

// The du (or dv) pair at the crease: (3, 0, 0) before it, (3, 3, 0) after it.
std::string crease_pair(const char* name, int ca, int cb, const char* a, const char* b)
{
    return std::string("    ") + name + " for " + a + " corner " + std::to_string(ca) +
           "  =  3.000000 0.000000 0.000000\n    " + name + " for " + b + " corner " +
           std::to_string(cb) +
           "  =  3.000000 3.000000 0.000000\n"
           "       Magnitude difference = 1.242641\n"
           "       Unit dirn difference = 0.292893 -0.707107 0.000000\n"
           "                  Magnitude = 0.765367\n\n";
}

TEST(PsurfaceReport, ACreaseIsReportedAcrossThePatchesOfEitherDirection)
{
    struct Case {
        bool along_u;
        std::string section;
        const char* absent;
    } cases[] = {
        {true,
         "Comparing derivatives across adjacent patches in u-direction\n"
         "Differences between patches (0,0) & (0,1):\n" +
             crease_pair("du", 1, 0, "(0,0)", "(0,1)") + crease_pair("du", 3, 2, "(0,0)", "(0,1)") +
             "   Max du magnitude difference found ................ = 3.000000\n"
             "       across patches (0,0) & (0,1), corners 1 & 0\n"
             "   Max du unit directions difference magnitude found  = 0.765367\n"
             "       across patches (0,0) & (0,1), corners 1 & 0\n\n",
         "adjacent patches in v-direction"},
        {false,
         "Comparing derivatives across adjacent patches in v-direction\n"
         "Differences between patches (0,0) & (1,0):\n" +
             crease_pair("dv", 2, 0, "(0,0)", "(1,0)") + crease_pair("dv", 3, 1, "(0,0)", "(1,0)") +
             "   Max dv magnitude difference found ................ = 3.000000\n"
             "       across patches (0,0) & (1,0), corners 2 & 0\n"
             "   Max dv unit directions difference magnitude found  = 0.765367\n"
             "       across patches (0,0) & (1,0), corners 2 & 0\n\n",
         "adjacent patches in u-direction"},
    };
    for (const Case& c : cases) {
        GCO_Psurface* s = creased(c.along_u);
        const std::string r = report_of(s, 0.001);
        const size_t at = r.find("Comparing derivatives");
        ASSERT_NE(at, std::string::npos) << r;
        EXPECT_EQ(r.substr(at), c.section);
        EXPECT_FALSE(has(r, c.absent));
        free_psurface(&s);
    }

    // A tolerance above every difference: the section says so.
    GCO_Psurface* s = creased(true);
    EXPECT_TRUE(has(report_of(s, 10.0),
                    "Comparing derivatives across adjacent patches in u-direction\n"
                    "   No differences beyond tol found\n\n"));
    free_psurface(&s);
}

// Straight up to the joint knot, bending after it: the first patch's u iso line has no
// curvature there (an infinite radius), the second's d2u = 6 (P5 - 2 P4 + P3) = (0, 6, 0) against
// du = (3, 0, 0) gives 18 / 27, a radius of 1.5.
TEST(PsurfaceReport, AnInfiniteRadiusAgainstAFiniteOneIsToldAsInfinite)
{
    const std::vector<double> profile = {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 1, 6, 3};
    const std::vector<double> cubic = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    std::vector<double> xyzw;
    for (int line = 0; line < 2; ++line)
        for (int p = 0; p < 7; ++p)
            xyzw.insert(xyzw.end(), {profile[2 * p], profile[2 * p + 1], double(line), 1.0});
    GCO_Psurface* s = zid_records::psurface(3, 1, 7, 2, xyzw, cubic, {0, 1});
    const std::string r = report_of(s, 0.001);
    const std::string pair = "    (0,0) corner 1 Radius = Infinite\n"
                             "    (0,1) corner 0 Radius = 1.500000\n"
                             "       Difference = 999999999998.500000\n\n";
    EXPECT_TRUE(has(r, "Differences between patches (0,0) & (0,1):\n" + pair +
                           "    (0,0) corner 3 Radius = Infinite\n"
                           "    (0,1) corner 2 Radius = 1.500000\n"))
        << r;
    EXPECT_TRUE(has(r, "   Max rad of curvature diff in u dirn found ........ = "
                       "999999999998.500000\n"
                       "       across patches (0,0) & (0,1), corners 1 & 0\n\n"));
    EXPECT_FALSE(has(r, "Max du magnitude")) << "du is the same on both sides";
    free_psurface(&s);
}

TEST(PsurfaceReport, CoincidentBoundaryEndsAreReportedUnlessTheSurfaceClosesThere)
{
    // The lower row runs out along (1, 1) and back to its start; the upper row does not, so the
    // surface is not closed in u. The vmin boundary, sampled at 20 points, is 2 sqrt(2) 360/361.
    const std::vector<double> open = {0, 0, 0, 1, 2, 2, 0, 1, 0, 0, 0, 1,
                                      0, 0, 1, 1, 2, 2, 1, 1, 4, 0, 1, 1};
    GCO_Psurface* s = zid_records::psurface(2, 1, 3, 2, open, {0, 0, 1, 1}, {0, 1});
    EXPECT_TRUE(has(report_of(s, 0.001),
                    "\n\n*  Vmin edge end pts coincident but edge has length = 2.820592\n"
                    "      Distance between end points = 0.000000\n"));
    free_psurface(&s);

    // Both rows return to their start: the surface is closed in u, and no line is printed.
    const std::vector<double> closed = {0, 0, 0, 1, 2, 2, 0, 1, 0, 0, 0, 1,
                                        0, 0, 1, 1, 2, 2, 1, 1, 0, 0, 1, 1};
    s = zid_records::psurface(2, 1, 3, 2, closed, {0, 0, 1, 1}, {0, 1});
    EXPECT_FALSE(has(report_of(s, 0.001), "edge end pts coincident"));
    free_psurface(&s);
}

TEST(PsurfaceReport, ABadKnotListEndsTheReportAfterBothChecks)
{
    // The u list ends with a multiplicity below the degree.
    const std::vector<double> net(4 * 4 * 2, 1.0);
    GCO_Psurface* s = zid_records::psurface(3, 1, 4, 2, net, {0, 0, 0, 1, 1, 2}, {0, 1});
    EXPECT_EQ(report_of(s, 0.001), "Checking Uknotslist:\n"
                                   "* Multiplicity < deg found at one end of Uknot vector\n"
                                   "* Possible invalid Uknotslist:\n"
                                   "Checking Vknotslist:\n  Vknotslist OK\n"
                                   "Unable to continue due to knotlist error\n");
    free_psurface(&s);
}

} // namespace
