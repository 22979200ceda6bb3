// NURBS surface elements: the record of a single-span rational bi-quadratic
// field by field, the spans and iso-lines of a surface of several spans,
// the boxes, the mainframe flavour, the dump at debug level 25 and the
// surfaces that make no element.
#include <cmath>

#include "catia4/write/elements/surfaces/nurbs_surfaces.h"
#include "catia4/write/elements/surfaces/psurface_elements.h"
#include "catia4/write/model/writer_codes.h"
#include "tests/catia4/write/elements/surfaces/surface_test_support.h"

namespace {

using namespace surface_test;

// Rational surfaces of degree 2 by 2 go through the psurface writer, and the bytes of the
// resulting record are read back and compared with values worked out by hand. The fixture's
// write() returns the element, record_at() fetches its record and subrecords() finds where each
// part starts. Offsets inside a part follow from the pole and knot counts, so a change to a test
// surface moves everything behind its poles. Each test opens the model before it writes. The last
// one calls the NURBS writer directly to reach its error returns.
const double W = std::sqrt(0.5);

// A quarter cylinder of radius 2 round u (weights 1, W, 1), a parabola-free
// straight quadratic along v (z = 0, 1, 2); origin (5, 0, 0).
Psurface quarter_cylinder(const std::vector<double>& uknots = {0, 0, 1, 1})
{
    const double origin[3] = {5, 0, 0};
    const std::vector<double> poles = pole_grid(3, 3, [](int c, int r) {
        // Control points of the arc, relative to the origin. The middle weight sqrt(0.5) makes the
        // arc exactly circular: at u = 0.5, x = (0.25 * 2 + 0.5 * W * 2) / (0.5 + 0.5 * W) =
        // 1.20711 / 0.85355 = 1.41421, and y is the same, which is radius 2 at 45 degrees.
        const double xy[3][2] = {{2, 0}, {2, 2}, {0, 2}};
        return std::vector<double>{xy[c][0], xy[c][1], double(r), c == 1 ? W : 1.0};
    });
    return nurbs_psurface(2, 2, 3, 3, poles, uknots, {0, 0, 1, 1}, 1, origin);
}

class NurbsSurfaces : public ElementTest {
protected:
    // Asks for the NURBS form and returns the first element number. A bad status is only recorded
    // as a failure, since a gtest ASSERT cannot be used in a function that returns a value; the
    // caller then carries on with whatever element[0] holds.
    int32_t write(const Psurface& s)
    {
        int32_t element[2] = {0, 0};
        int a = 0, b = 0;
        EXPECT_EQ(wr_psurface_element_catia(s.ps, true, element, &a, &b), 0);
        return element[0];
    }
};

TEST_F(NurbsSurfaces, ASingleSpanBiquadraticIsASeventyFiveUnitRecord)
{
    open();
    const Psurface s = quarter_cylinder();
    const int32_t element = write(s);
    const Bytes r = record_at(element);
    ASSERT_EQ(r.size(), 8u * 75);
    EXPECT_EQ(be16(r, 8), 0x8001);
    const std::vector<Subrecord> subs = subrecords(r);
    EXPECT_EQ(kinds(subs), std::vector<int>({1, 2, 3, 30, 29, 183, 180}));
    // Lengths in units of 8 bytes, each with its 8-byte head. The pole part has 24 bytes of
    // counts, 27 doubles of poles, 48 bytes of knots and 9 weights: 360 bytes, or 45 units and the
    // head. The seven add up to 73, which leaves 2 of the 75 for the start of the record.
    const int units[7] = {2, 46, 6, 6, 4, 2, 7};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(subs[size_t(k)].units, units[k]) << k;
    EXPECT_EQ(text(r, subs[0].data, 8), "*SUR1   ");

    const size_t d = subs[1].data;
    const int head[12] = {1, 1, 2, 2, 2, 2, 3, 3, 0, 0, 1, 0};
    for (int h = 0; h < 12; ++h) EXPECT_EQ(be16(r, d + 2 * size_t(h)), head[h]) << h;
    EXPECT_EQ(be_double(r, d + 24), 7.0);          // pole (0, 0) with the origin
    // Poles run with u fastest, three doubles each, so pole (1, 1) is number 1 * 3 + 1 = 4 and its
    // z is double 4 * 3 + 2 = 14.
    EXPECT_EQ(be_double(r, d + 24 + 8 * 14), 1.0); // pole (1, 1): z
    const size_t mults_u = d + 24 + 8 * 27;
    // The knots were given as 0, 0, 1, 1, but the record counts each end once more, as degree + 1
    // = 3. Two zero halfwords fill the unit so that the knot values start on a multiple of 8.
    const int mults[4] = {3, 3, 0, 0};
    for (int h = 0; h < 4; ++h) {
        EXPECT_EQ(be16(r, mults_u + 2 * size_t(h)), mults[h]);
        EXPECT_EQ(be16(r, mults_u + 24 + 2 * size_t(h)), mults[h]);
    }
    EXPECT_EQ(be_double(r, mults_u + 8), 0.0);
    EXPECT_EQ(be_double(r, mults_u + 16), 1.0);
    const size_t weights = mults_u + 48;
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(be_double(r, weights + 8 * size_t(k)), k % 3 == 1 ? W : 1);

    const size_t limits = subs[2].data;
    for (int h = 0; h < 4; ++h) EXPECT_EQ(be16(r, limits + 2 * size_t(h)), 1);
    const double range[4] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(be_double(r, limits + 8 + 8 * size_t(i)), range[i]);

    const size_t boundary = subs[3].data, iso = subs[4].data;
    const int attributes[2][8] = {{0x45, 0, 2, 0, 0, 0, 0, 0}, {0x67, 0, 2, 0x20, 0, 0, 0, 0}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(r[boundary + size_t(i)], attributes[0][i]);
        EXPECT_EQ(r[iso + size_t(i)], attributes[1][i]);
    }
    const float ends[4] = {1, 1, 0, 0};
    // Each boundary line is a direction (0 for a line of constant u, 1 for v), a span number
    // counted from 1 and the parameter. The order is u = 1, v = 1, u = 0, v = 0.
    const int lines[4][2] = {{0, 1}, {1, 1}, {0, 1}, {1, 1}};
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(be16(r, boundary + 8 + 8 * size_t(e)), lines[e][0]);
        EXPECT_EQ(be16(r, boundary + 10 + 8 * size_t(e)), lines[e][1]);
        EXPECT_EQ(be_single(r, boundary + 12 + 8 * size_t(e)), ends[e]);
    }
    EXPECT_EQ(be_single(r, iso + 12), 0.5f);
    EXPECT_EQ(be_single(r, iso + 20), 0.5f);

    const size_t spans = subs[5].data;
    // Two halfwords for the one span, then zeros up to a whole unit.
    const int kinds_of_spans[4] = {35, 35, 0, 0};
    for (int h = 0; h < 4; ++h) EXPECT_EQ(be16(r, spans + 2 * size_t(h)), kinds_of_spans[h]);

    // The boxes: the arc from (7, 0) to (5, 2) round (5, 0), z from 0 to 2,
    // 0.03 around; the one span the same.
    const double box[6] = {5 - 0.03, 7 + 0.03, -0.03, 2 + 0.03, -0.03, 2 + 0.03};
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(be_single(r, subs[6].data + 24 * size_t(b) + 4 * size_t(i)), box[i], 1e-5);

    const Bytes e = entry_of(element);
    EXPECT_EQ(e.size(), 40u);
    EXPECT_EQ(e[4], 47);
    EXPECT_EQ(e[5], 1);
    EXPECT_EQ(e[12], 0x67);
    EXPECT_EQ(e[14], 2);
    EXPECT_EQ(e[15], 0);
    // The set list must end with the new record's own first word.
    EXPECT_EQ(list_entries(CATIA_LIST_SET).back(), int32_t(be32(r, 0)));
}

TEST_F(NurbsSurfaces, SpansTakeTheirBoxesAndTheIsoLinesTheMiddleOfTheRange)
{
    open();
    // Three spans in u (knots 0, 1, 1, 3 inside 0 .. 4): nu = 4, su = 3.
    const std::vector<double> poles = pole_grid(6, 3, [](int c, int r) {
        return std::vector<double>{double(c), double(r), 0.1 * c * r, c == 2 ? 2.0 : 1.0};
    });
    Psurface s = nurbs_psurface(2, 2, 6, 3, poles, {0, 0, 1, 1, 3, 4, 4}, {0, 0, 1, 1}, 1);
    const Bytes r = record_at(write(s));
    const std::vector<Subrecord> subs = subrecords(r);
    EXPECT_EQ(be16(r, subs[1].data), 3);
    // Distinct knots 0, 1, 3 and 4, one more than the three spans.
    EXPECT_EQ(be16(r, subs[1].data + 8), 4);
    EXPECT_EQ(subs[5].units, 3);  // six halfwords 35
    // The whole surface's box comes first, then one per span: 4 * 24 bytes and the 8-byte head
    // make 104, or 13 units.
    EXPECT_EQ(subs[6].units, 13); // four boxes
    const size_t iso = subs[4].data;
    EXPECT_EQ(be16(r, iso + 10), 2); // trunc(3 / 2) + 1
    EXPECT_EQ(be_single(r, iso + 12), 2.0f);
    // Multiplicities 3, 2, 1, 3 and the boundary at the end of u in span 3.
    const size_t mults = subs[1].data + 24 + 8 * 54;
    const int m[4] = {3, 2, 1, 3};
    for (int h = 0; h < 4; ++h) EXPECT_EQ(be16(r, mults + 2 * size_t(h)), m[h]);
    EXPECT_EQ(be16(r, subs[3].data + 10), 3);
    EXPECT_EQ(be_single(r, subs[3].data + 12), 4.0f);
    // Each span's box holds its own part: the third span's x from 2.5 up.
    EXPECT_GT(be_single(r, subs[6].data + 24 * 3), 2.0f);
    // Knot 1 has the multiplicity of the degree, so the first span ends on pole column 2 at x = 2,
    // and its upper x stays near 2.03.
    EXPECT_LT(be_single(r, subs[6].data + 24 * 1 + 4), 3.0f);
}

TEST_F(NurbsSurfaces, TheMainframeFlavourWritesIbmWeightsAndLineParameters)
{
    open(true);
    const Psurface s = quarter_cylinder();
    const Bytes r = record_at(write(s));
    const std::vector<Subrecord> subs = subrecords(r);
    EXPECT_EQ(ebcdic_text(r, subs[0].data, 8), "*SUR1   ");
    const size_t weights = subs[1].data + 24 + 8 * 27 + 48;
    // Every IEEE double fraction fits the 56-bit IBM one, so W survives the round trip.
    for (int k = 0; k < 9; ++k)
        EXPECT_DOUBLE_EQ(ibm_double(r, weights + 8 * size_t(k)), k % 3 == 1 ? W : 1.0);
    EXPECT_EQ(ibm_double(r, subs[2].data + 16), 1.0);
    EXPECT_EQ(ibm_to_ieee_single(r.data() + subs[3].data + 12), 1.0);
    EXPECT_EQ(ibm_to_ieee_single(r.data() + subs[4].data + 12), 0.5);
    EXPECT_NEAR(ibm_to_ieee_single(r.data() + subs[6].data + 4), 7.03, 1e-5);
}

TEST_F(NurbsSurfaces, DebugLevelTwentyFiveDumpsThePsurfaceAndTheNurbsData)
{
    open();
    debug_level = 25;
    const Psurface s = quarter_cylinder();
    write(s);
    const std::string log = captured();
    for (const char* line :
         {"icrea 0 npolu 3 npolv 3\n",
          "pole[  1][  0]     7.000000     2.000000     0.000000 0.707107\n",
          "irat  1 ndegu 2 ndegv 2 \n",
          "nbvnsu 2 iuniu 0 imodu 1 uneb     0.000000 ufin     1.000000\n", "multu      3     6\n",
          "vnu      0.000000     0.000000     0.000000     1.000000     "
          "1.000000     1.000000\n",
          "nbvnsv 2 iuniv 0 imodv 1 vdeb     0.000000 vfin     1.000000\n", "multv      3     6\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_NE(log.find("ZID PSURFACE OBJECT STRUCTURE"), std::string::npos);
    // Six values make one line break, not two.
    const size_t vnu = log.find("vnu "), end = log.find('\n', vnu);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(log.compare(end + 1, 7, "nbvnsv "), 0);
}

TEST_F(NurbsSurfaces, ASurfaceWithoutSpansOrSourceMakesNoElement)
{
    open();
    const double poles[3] = {0, 0, 0}, weights[1] = {1}, knots[2] = {0, 1};
    const int cumulative[2] = {2, 4};
    Catia_Nurbs_Surface n;
    n.ncols = n.nrows = 1;
    n.du = n.dv = 1;
    n.poles = poles;
    n.weights = weights;
    n.nu = 1; // no span
    n.nv = 2;
    n.cumulative_u = n.cumulative_v = cumulative;
    n.knots_u = n.knots_v = knots;
    // Taken before both calls, so the check at the end shows that neither refusal used up a
    // number.
    const int32_t t3 = catia_output_model.t3_counter;
    // A value no call should leave behind, to show that the output is untouched on failure.
    int32_t element = -7;
    EXPECT_EQ(wr_nurbs_surface_catia(n, &element), CATIA_ELEMENT_TOO_SHORT);
    n.nu = 2; // spans, but no source for the boxes
    EXPECT_EQ(wr_nurbs_surface_catia(n, &element), CATIA_ELEMENT_TOO_SHORT);
    EXPECT_EQ(element, -7);
    EXPECT_EQ(catia_output_model.t3_counter, t3);
}

} // namespace
