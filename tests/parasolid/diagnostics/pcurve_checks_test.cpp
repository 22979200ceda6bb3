// Pcurve checks of the face diagnostics: one-sided derivatives at a breakpoint, corners at
// full-multiplicity knots, spikes written whatever the info switch, and the structure report
// with its knot tightening, its rational flag and its starred control points.
#include "parasolid/diagnostics/pcurve_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "tests/support/progress_capture.h"
#include "tests/support/kernel/zid_records.h"

namespace {

// Builds small pcurves with hand-computed answers and holds the evaluator, the corner and spike
// checks and the structure dump to exact return codes, flags and log text. Curves come from
// zid_records::pcurve and are released with free_pcurve at the end of each test. Text checks run
// the call inside a Progress_Capture and compare what was written, either whole or by searching
// for a fragment. Some tests change a curve between calls, and evaluation itself can clear its
// rational flag, so the order of calls within a test matters.
bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A cubic of two Bezier spans over the joint knots 0, 1, 2 (a triple knot at 1).
GCO_Pcurve* two_span_cubic(const std::vector<double>& xyz)
{
    // Each end knot is repeated degree times, not degree + 1, so a curve has points + degree - 1
    // knots: 7 + 3 - 1 = 9 here. A list of any other length than seven points would not fit these
    // knots.
    return zid_records::pcurve(3, xyz, {0, 0, 0, 1, 1, 1, 2, 2, 2});
}

// Along x to (3, 0, 0), then turning 90 degrees up y.
const std::vector<double> corner = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 3, 1, 0, 3, 2, 0, 3, 3, 0};

TEST(PcurveDerivs, ABreakpointGivesTheValueOfTheSpanAsked)
{
    GCO_Pcurve* pc = two_span_cubic(corner);
    // The offset shows which results include the origin: the fifth argument is 1 in the first
    // call, giving x = 3 + 10 = 13, and 0 in the second, giving the bare 3. Derivatives are the
    // same either way.
    pc->origin = Vec3{10, 0, 0};
    double out[9];
    // Span 0 ends with 3 (P3 - P2); span 3 starts with 3 (P4 - P3).
    ASSERT_EQ(pcurve_derivs_at_param(pc, 1.0, 0, 2, 1, out), 0);
    EXPECT_EQ(std::vector<double>(out, out + 6), (std::vector<double>{13, 0, 0, 3, 0, 0}));
    // Spans are numbered by knot position, not by counting the non-empty ones: span s uses points
    // s to s + 3. The triple knot leaves spans 1 and 2 without length, so the second Bezier piece
    // is span 3, and span 4 would need a point 7 that does not exist.
    ASSERT_EQ(pcurve_derivs_at_param(pc, 1.0, 3, 2, 0, out), 0);
    EXPECT_EQ(std::vector<double>(out, out + 6), (std::vector<double>{3, 0, 0, 0, 3, 0}));
    // An order beyond 2 gives three vectors; a span off the curve is refused.
    double wide[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 7};
    // Order 5 is cut to the point and two derivatives, nine doubles. The 7 placed at index 9 would
    // change if a third derivative were written.
    ASSERT_EQ(pcurve_derivs_at_param(pc, 0.5, 0, 5, 0, wide), 0);
    EXPECT_EQ(wide[9], 7.0);
    EXPECT_EQ(pcurve_derivs_at_param(pc, 1.0, 4, 1, 0, out), -1);
    free_pcurve(&pc);
}

TEST(PcurveBreakpoint, ACornerAtAFullKnotCountsBelowTwiceRootTwo)
{
    // The unit legs (1, 0, 0) and (0, 1, 0) differ by sqrt 2, which counts while it exceeds half
    // the tolerance.
    const double limit = 2 * std::sqrt(2.0);
    GCO_Pcurve* turn = two_span_cubic(corner);
    // The steps beside the knot are 1 and 2 long but both point along +x, so a comparison of raw
    // derivatives would differ where the directions agree.
    GCO_Pcurve* straight =
        two_span_cubic({0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 5, 0, 0, 6, 0, 0, 9, 0, 0});
    // The control polygon turns, but there is no interior knot at which two spans could meet.
    GCO_Pcurve* one_span =
        zid_records::pcurve(3, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 0, 0, 1, 1, 1});
    // This one does turn by 90 degrees at its interior knot, yet the expected answer is 0: corners
    // of a degree 1 curve are not counted.
    GCO_Pcurve* polyline = zid_records::pcurve(1, {0, 0, 0, 1, 0, 0, 1, 1, 0}, {0, 1, 2});
    struct Case {
        const char* what;
        GCO_Pcurve* pc;
        double tol;
        int expected;
    } cases[] = {
        {"turn, small tolerance", turn, 0.001, 1},
        {"turn, just below the limit", turn, limit - 1e-9, 1},
        {"turn, just above the limit", turn, limit + 1e-9, 0},
        {"straight through the knot", straight, 0.001, 0},
        {"a single span", one_span, 0.001, 0},
        {"degree 1", polyline, 0.001, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pcurve_has_nonparallel_breakpoint(c.pc, c.tol), c.expected) << c.what;
    // The loop variable is a copy, so free_pcurve gets the address of that copy and the four named
    // pointers keep their old values. They must not be used after this line.
    for (GCO_Pcurve* pc : {turn, straight, one_span, polyline}) free_pcurve(&pc);
}

TEST(PcurveSpikes, AChordAgainstItsTangentIsWrittenWithTheInfoChannelOff)
{
    // The second span starts back along -x and ends along +x: its chord runs against its start.
    GCO_Pcurve* pc =
        two_span_cubic({0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 2, 0, 0, 5, 0, 0, 6, 0, 0});
    // The curve reaches the check in two ways: by its index in the slot table with a null curve,
    // as here, or directly with index -1 and a null table, as for the bad curve below.
    GCO_Data slots[2] = {};
    slots[1].entity = pc;
    quillon_test::Progress_Capture capture;
    progress_log.info_on = 0;
    // The second span starts with 3 (2 - 3) = -3 along x while its chord is 6 - 3 = +3, so their
    // product is negative. The number printed is 1, counting non-empty segments from zero,
    // although the same piece is span 3 to the evaluator.
    EXPECT_EQ(capture.written([&] { check_pcurve_spikes(slots, 1, nullptr); }),
              "*    Potential spike in segment [1]\n");
    // A knot vector whose start is below the degree cannot be checked.
    GCO_Pcurve* bad =
        zid_records::pcurve(3, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, {0, 0, 1, 2, 2, 2});
    EXPECT_EQ(capture.written([&] { check_pcurve_spikes(nullptr, -1, bad); }),
              "*  Curve has invalid knot vector, cannot check for spikes\n\n"
              "Knots  0.0000000000000 0.0000000000000 1.0000000000000 2.0000000000000 "
              "2.0000000000000 \n 2.0000000000000 \n");
    free_pcurve(&pc);
    free_pcurve(&bad);
}

// The curve is passed directly in every case; a gco_id of 0 or more also enters it in the table
// and adds the id line to the report. The id must stay below 8, the size of the table. The slots
// only borrow the curve, so the caller still frees it.
std::string structure_of(GCO_Pcurve* pc, double tol, int gco_id = -1)
{
    GCO_Data slots[8] = {};
    if (gco_id >= 0) slots[gco_id].entity = pc;
    quillon_test::Progress_Capture capture;
    return capture.written([&] { dump_pcurve_structure(slots, gco_id, pc, tol); });
}

// Fits only ends with a zero second derivative, since the curvature and the infinite radius are
// fixed text. The magnitude argument also carries the unit direction that follows it on the line.
std::string straight_end(const char* heading, const char* point, const char* du,
                         const char* magnitude)
{
    return std::string("      ") + heading + ":\n       Pnt  =  " + point +
           "\n       du   =  " + du + "\n          Magnitude = " + magnitude +
           "\n       d2u  =  0.000000 0.000000 0.000000\n"
           "               (Cur = 0.000000, Rad = Infinite)\n";
}

TEST(PcurveStructure, APolylineIsReportedSpanBySpan)
{
    // The legs are 3 and 4 long over unit knot intervals, so each length equals its du magnitude.
    // The total is 7 over a range of 2, or 3.5 per unit, and the knot tolerance is 1e-8 times that
    // range, 2e-8.
    GCO_Pcurve* pc = zid_records::pcurve(1, {0, 0, 0, 3, 0, 0, 3, 4, 0}, {0, 1, 2});
    const char* along_x = "3.0000000000000, Unit dirn = 1.0000000000000 0.0000000000000 "
                          "0.0000000000000";
    const char* along_y = "4.0000000000000, Unit dirn = 0.0000000000000 1.0000000000000 "
                          "0.0000000000000";
    const std::string want =
        std::string("----------- ZID PCURVE OBJECT STRUCTURE -----------\n"
                    "     Gco id of Pcurve = 5\n"
                    "     Pcurve degree    = 1\n"
                    "     # of control pts = 3\n"
                    "     Knot vector OK with tol 0.000000020000000\n"
                    "     # of segments    = 2\n"
                    "     Pcurve org       = 0.0000000000000, 0.0000000000000, 0.0000000000000\n"
                    "     Start param      = 0.0000000000000\n"
                    "     End param        = 2.0000000000000 (Diff = 2.0000000000000)\n"
                    "     Pcurve is NOT rational\n"
                    "     Intermediate knot mults are ALL = 1\n"
                    "     Segment 0\n"
                    "      Param range [0.0000000000000, 1.0000000000000]  Diff = 1.0000000000000\n"
                    "       0.0000000000000 is 0.000000 per cent along param range\n") +
        straight_end("Start", "0.000000 0.000000 0.000000", "3.000000 0.000000 0.000000", along_x) +
        straight_end("End", "3.000000 0.000000 0.000000", "3.000000 0.000000 0.000000", along_x) +
        "       Mult =  1\n"
        "      Segment length =  3.0000000000000\n"
        "      Length per unit param for segment = 3.0000000000000\n"
        "      Control points affecting this segment:\n"
        "       Index [0] (0.000000 0.000000 0.000000 1.000000)\n"
        "       Index [1] (3.000000 0.000000 0.000000 1.000000)\n"
        "     Segment 1\n"
        "      Param range [1.0000000000000, 2.0000000000000]  Diff = 1.0000000000000\n"
        "       1.0000000000000 is 50.000000 per cent along param range\n" +
        straight_end("Start", "3.000000 0.000000 0.000000", "0.000000 4.000000 0.000000", along_y) +
        straight_end("End", "3.000000 4.000000 0.000000", "0.000000 4.000000 0.000000", along_y) +
        "       Mult =  1\n"
        "      Segment length =  4.0000000000000\n"
        "      Length per unit param for segment = 4.0000000000000\n"
        "      Control points affecting this segment:\n"
        "       Index [1] (3.000000 0.000000 0.000000 1.000000)\n"
        "       Index [2] (3.000000 4.000000 0.000000 1.000000)\n"
        "     Total curve length =  7.0000000000000\n"
        "     Length per unit param for curve = 3.5000000000000\n"
        "     \n"
        "     Knots       0.000000      1.000000      2.000000 \n"
        "-------------------------------------------------\n";
    EXPECT_EQ(structure_of(pc, 0.001, 5), want);
    // Lengths up to the tolerance are starred.
    const std::string tight = structure_of(pc, 3.5);
    EXPECT_TRUE(has(tight, "*     Segment length =  3.0000000000000\n"));
    // A star takes the place of the first blank, so six leading blanks match only an unstarred
    // line: 4 exceeds 3.5.
    EXPECT_TRUE(has(tight, "      Segment length =  4.0000000000000\n"));
    // The bound is inclusive: a length of exactly 7 is starred at tolerance 7.
    EXPECT_TRUE(has(structure_of(pc, 7.0), "*    Total curve length =  7.0000000000000\n"));
    free_pcurve(&pc);
}

// A trimmed curve tells its extents after its parameter range, before its rational flag.
TEST(PcurveStructure, ATrimmedCurveTellsItsExtents)
{
    GCO_Pcurve* pc = zid_records::pcurve(1, {0, 0, 0, 3, 0, 0, 3, 4, 0}, {0, 1, 2});
    pc->trim = 1;
    pc->extents[0] = 0.25;
    pc->extents[1] = 1.5;
    EXPECT_TRUE(has(structure_of(pc, 0.001),
                    "     End param        = 2.0000000000000 (Diff = 2.0000000000000)\n"
                    "     Trimflag is set:\n"
                    "       Extents are [0.2500000000000, 1.5000000000000] (Diff = "
                    "1.2500000000000)\n"
                    "     Pcurve is NOT rational\n"));
    // The extents keep their values, so the flag alone decides whether they are reported.
    pc->trim = 0;
    EXPECT_FALSE(has(structure_of(pc, 0.001), "Trimflag"));
    free_pcurve(&pc);
}

TEST(PcurveStructure, CloseKnotsAreSeparatedByTighteningAndOneTooManyIsInvalid)
{
    // A knot 5e-9 of the range beyond a triple knot joins it at 1e-8 and stands apart at 1e-9.
    const std::vector<double> eight = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0,
                                       4, 0, 0, 5, 0, 0, 6, 0, 0, 7, 0, 0};
    // The range is 2, so the first tolerance is 2e-8 and the gap of 1e-8 joins four knots, one
    // above the degree. At 2e-9 the gap holds, leaving interior multiplicities 3 and 1, hence
    // MIXED, and three segments, the middle one only 1e-8 long.
    GCO_Pcurve* close = zid_records::pcurve(3, eight, {0, 0, 0, 1, 1, 1, 1 + 1e-8, 2, 2, 2});
    const std::string c = structure_of(close, 0.001);
    EXPECT_TRUE(has(c, "     # of control pts = 8\n"
                       "* Multiplicity > deg found. Tightening knot tol to 0.000000002000000\n"
                       "     Knot vector OK with tol 0.000000002000000\n"
                       "     # of segments    = 3\n"))
        << c;
    EXPECT_TRUE(has(c, "     Intermediate knot mults are MIXED\n"));
    free_pcurve(&close);

    // A knot four times inside a cubic stays above the degree after four tightenings.
    GCO_Pcurve* four = zid_records::pcurve(3, eight, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2});
    // Equal knots cannot be split by any tolerance, so the dump gives up before the segment count.
    // The closing block names 2e-11, one step looser than the last tightening message.
    EXPECT_EQ(structure_of(four, 0.001),
              "----------- ZID PCURVE OBJECT STRUCTURE -----------\n"
              "     Pcurve degree    = 3\n"
              "     # of control pts = 8\n"
              "* Multiplicity > deg found. Tightening knot tol to 0.000000002000000\n"
              "* Multiplicity > deg found. Tightening knot tol to 0.000000000200000\n"
              "* Multiplicity > deg found. Tightening knot tol to 0.000000000020000\n"
              "* Multiplicity > deg found. Tightening knot tol to 0.000000000002000\n"
              "*      Possible invalid knot vector. Terminating dump.\n"
              "         Tolerance checked to = 0.000000000020000\n"
              "     \n"
              "     Knots       0.0000000000000      0.0000000000000      0.0000000000000      "
              "1.0000000000000      1.0000000000000 \n"
              "      1.0000000000000      1.0000000000000      2.0000000000000      "
              "2.0000000000000      2.0000000000000 \n"
              "-------------------------------------------------\n");
    free_pcurve(&four);

    // An end below the degree: the invalid block at the first tolerance.
    GCO_Pcurve* short_end =
        zid_records::pcurve(3, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, {0, 0, 1, 2, 2, 2});
    // Tightening can only lower a multiplicity, never raise one, so a short end is rejected at
    // 2e-8 with no attempt to tighten.
    EXPECT_TRUE(has(structure_of(short_end, 0.001),
                    "*      Multiplicity < deg found at one end of knot vector\n"
                    "*      Possible invalid knot vector. Terminating dump.\n"
                    "         Tolerance checked to = 0.000000020000000\n"));
    free_pcurve(&short_end);
}

TEST(PcurveStructure, EqualWeightsLoseTheRationalFlagAndAZeroWeightIsStarred)
{
    GCO_Pcurve* equal =
        zid_records::pcurve(2, {0, 0, 0, 1, 1, 0, 2, 0, 0}, {0, 0, 1, 1}, {2, 2, 2});
    ASSERT_EQ(equal->rational, 1);
    // This has to run before the spike check, while the flag set by the builder still stands.
    EXPECT_TRUE(has(structure_of(equal, 0.001), "     Pcurve is rational\n"));
    // The first evaluation (the spike check's, in the face report) clears the flag.
    quillon_test::Progress_Capture capture;
    // Only the side effect on the curve is wanted, so the captured text is dropped. Equal weights
    // of 2 cancel out of the quotient, which leaves the curve's shape unchanged without the flag.
    capture.written([&] { check_pcurve_spikes(nullptr, -1, equal); });
    EXPECT_EQ(equal->rational, 0);
    EXPECT_TRUE(has(structure_of(equal, 0.001), "     Pcurve is NOT rational\n"));
    free_pcurve(&equal);

    // The weights sum to (1 - t)^2 + t^2 along the curve, at least 0.5 (at t = 0.5), so the zero
    // weight in the middle never makes the divisor vanish.
    GCO_Pcurve* zero = zid_records::pcurve(2, {0, 0, 0, 1, 1, 0, 2, 0, 0}, {0, 0, 1, 1}, {1, 0, 1});
    const std::string z = structure_of(zero, 0.001);
    EXPECT_TRUE(has(z, "     Pcurve is rational\n"));
    EXPECT_TRUE(has(z, "       Index [0] (0.000000 0.000000 0.000000 1.000000)\n"
                       "*      Index [1] (1.000000 1.000000 0.000000 0.000000)\n"
                       "       Index [2] (2.000000 0.000000 0.000000 1.000000)\n"))
        << z;
    // The weights differ, so the flag survives the dump.
    EXPECT_EQ(zero->rational, 1);
    free_pcurve(&zero);
}

} // namespace
