// The helpers of the contour and surface primitives: model reals, conic arcs
// and psurface sides as pcurves, the parameter-square face, curve pieces and
// their merge, the order of a contour's curves, splitting, fitting to the
// contour plane, limit planes, and the redefinition of primitive surfaces.
#include <cmath>
#include <cstring>
#include <vector>

#include "catia4/read/elements/contour_curves.h"
#include "catia4/read/elements/contours/conic_pcurves.h"
#include "catia4/read/elements/contours/contour_edits.h"
#include "catia4/read/elements/contours/contour_order.h"
#include "catia4/read/elements/contours/surface_boundaries.h"
#include "catia4/read/elements/contours/surface_redefinition.h"
#include "catia4/read/elements/curve_segments.h"
#include "catia4/read/model/model_reals.h"
#include "catia4/read/primitives/surface_primitives.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

// The standard library has no portable pi constant before C++20, so it is computed here; atan(1)
// is a quarter of it.
const double PI = 4.0 * std::atan(1.0);

// A block of empty slots whose slots 1.. the tests fill.
class Catia4ContourHelperTest : public Catia4DriverTest {
protected:
    // The base fixture is set up first, then the block gets 16 slots. Counting starts at 1, so
    // slot 0 stays empty and the first put returns id 1. A test that needs more than 16 slots has
    // to raise the size here, since put neither checks the limit nor grows the block.
    void SetUp() override
    {
        Catia4DriverTest::SetUp();
        ASSERT_EQ(expand_gco_block(&block, 16), 0);
        block.num_ents = 1;
    }
    // Stores the record and a full header of the given type in the next slot and returns its id.
    // The type must match the record: the tests pick their casts by type_of, and nothing here
    // compares the two.
    int put(int type, void* record)
    {
        const int id = block.num_ents++;
        block.gco_data[id].entity = record;
        block.gco_data[id].header =
            create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
        return id;
    }
    // Builds a conic in the xy plane. For circles and ellipses start and end are angles; the
    // parabola cases pass their parameter p as hmajor and their range of t as start and end. The
    // field theta is not set here, so a test that needs a turned conic writes it afterwards.
    int conic(char type, double hmajor, double hminor, double start, double end)
    {
        GCO_Conic* c = create_conic(GCO_MODE_EMPTY);
        c->type = type;
        c->hmajor = hmajor;
        c->hminor = hminor;
        c->start_angle = start;
        c->end_angle = end;
        // With the identity orientation a point at angle a is (hmajor cos a, hminor sin a, 0),
        // which lets the expected values be written without a transformation.
        mat3_identity(&c->orient);
        return put(GCO_CONIC, c);
    }
    int line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        const double p[6] = {x0, y0, z0, x1, y1, z1};
        return put(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END));
    }
    // An unchecked cast. Call it after type_of has reported GCO_PCURVE, and after the conversion,
    // since converting a slot in place changes its record from a conic or string to a pcurve.
    GCO_Pcurve* pcurve(int id) { return static_cast<GCO_Pcurve*>(block.gco_data[id].entity); }
};

// Gives the eight bytes of x as the model stores them. The layout follows the current
// mainframe_model, which is not passed in, so the same call yields different bytes before and
// after the flag is switched.
std::vector<unsigned char> bytes_of(double x)
{
    std::vector<unsigned char> b(8);
    get_cat_double(x, b.data());
    return b;
}

} // namespace

TEST_F(Catia4ContourHelperTest, ModelRealsInBothFlavours)
{
    const std::vector<unsigned char> ieee = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    const std::vector<unsigned char> ibm = {0x41, 0x10, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes_of(1.0), ieee);
    const unsigned char single[4] = {0x3F, 0x80, 0, 0};
    unsigned char widened[8];
    // Widening an IEEE single is more than padding: the exponent field grows from 8 to 11 bits, so
    // 3F 80 has to become 3F F0.
    cat_real4_to_real8(single, widened);
    EXPECT_EQ(std::vector<unsigned char>(widened, widened + 8), ieee);
    // From here on the conversions work in the mainframe layout, including those called through
    // bytes_of.
    mainframe_model = 1;
    EXPECT_EQ(bytes_of(1.0), ibm);
    // Here the single and the double share their leading bytes, so the widened value is the four
    // bytes followed by four zeros.
    const unsigned char ibm_single[4] = {0x41, 0x10, 0, 0};
    cat_real4_to_real8(ibm_single, widened);
    EXPECT_EQ(std::vector<unsigned char>(widened, widened + 8), ibm);
    double back = 0.0;
    // A round trip: the value is written and read back under the same flag, with a sign and a
    // fraction that both layouts hold exactly.
    cat_real8_to_host(bytes_of(-2.5).data(), &back);
    EXPECT_DOUBLE_EQ(back, -2.5);
    // The flag is state shared with the conversion functions, so it is put back. The checks above
    // are EXPECTs, which carry on after a failure, so this line is still reached when one of them
    // fails.
    mainframe_model = 0;
}

// Runs each arc through its converter and checks the pole count, weights, knots and a point on
// every piece. The circle cases pin the step between one piece and two, at a sweep between 3.0 and
// 3.02. One rational quadratic piece must stay below a half turn, because its middle weight
// cos(delta / 2) reaches 0 there.
TEST_F(Catia4ContourHelperTest, ConicArcsAsExactPcurves)
{
    struct Case {
        const char* name;
        char type;
        double sweep;
        int segments; // 0: refused
    } cases[] = {
        {"full circle", 'a', 2 * PI, 3},     {"half circle", 'a', PI, 2},
        {"arc of 3.0", 'a', 3.0, 1},         {"arc of 3.02", 'a', 3.02, 2},
        {"quarter ellipse", 'e', PI / 2, 1}, {"ellipse of 6.1", 'e', 6.1, 6},
        {"no sweep", 'a', 0.0, 0},           {"backwards", 'e', -1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every arc starts at 0.5 rather than 0, so a converter that dropped the start angle would
        // miss the expected points. The minor half axis of 1 is passed for circles too, and the
        // check on y below shows that they do not use it.
        const int id = conic(c.type, 2.0, 1.0, 0.5, 0.5 + c.sweep);
        const int converted = c.type == 'a' ? circle_to_pcurve(&block.gco_data[id])
                                            : ellipse_to_pcurve(&block.gco_data[id]);
        if (c.segments == 0) {
            // A refusal must leave the conic in its slot. There is then no pcurve to look at, so
            // the case ends here.
            EXPECT_EQ(converted, -1);
            EXPECT_EQ(type_of(&block.gco_data[id]), GCO_CONIC);
            continue;
        }
        ASSERT_EQ(converted, 0);
        ASSERT_EQ(type_of(&block.gco_data[id]), GCO_PCURVE);
        GCO_Pcurve* p = pcurve(id);
        const int n = c.segments;
        const double delta = c.sweep / n;
        // Neighbouring pieces share an end pole, hence 2n + 1. The full circle has three pieces of
        // 2 PI / 3, so 7 poles and a middle weight of cos(PI / 3) = 0.5.
        ASSERT_EQ(p->npoints, 2 * n + 1);
        EXPECT_EQ(p->rational, 1);
        EXPECT_EQ(p->iges_type, c.type == 'a' ? 2 : 3);
        // Poles are stored as x, y, z, weight, so index 7 is the weight of the second pole, the
        // middle one of the first piece.
        EXPECT_NEAR(p->points[7], std::cos(delta / 2), 1e-15);
        for (int k = 0; k <= n; ++k) {
            // Each break is a double knot, at the ends too: three pieces give 0 0 d d 2d 2d 3d 3d.
            // That is npoints + degree - 1 values, 7 + 2 - 1 = 8, without the extra outer knot
            // that some conventions add at either end.
            EXPECT_NEAR(p->knots[2 * k], k * delta, 1e-12);
            EXPECT_NEAR(p->knots[2 * k + 1], k * delta, 1e-12);
        }
        // Halfway along every piece the curve lies on the conic.
        for (int k = 0; k < n; ++k) {
            // The middle of a piece is where parameter and angle agree, by symmetry. Elsewhere
            // within a piece a rational quadratic does not run at constant angular speed, so this
            // check would fail at, say, a quarter of delta.
            const double t = (k + 0.5) * delta, a = 0.5 + t;
            double q[3];
            ASSERT_EQ(eval_pcurve_pts(p, 1, &t, 0, q), 0);
            EXPECT_NEAR(q[0], 2.0 * std::cos(a), 1e-12);
            EXPECT_NEAR(q[1], (c.type == 'a' ? 2.0 : 1.0) * std::sin(a), 1e-12);
        }
    }
}

// Uses conic_to_pcurve_in_place, which picks the conversion from the conic's type letter.
// Parabolas become one exact quadratic piece, hyperbolas an approximation, and an unknown letter
// is left alone.
TEST_F(Catia4ContourHelperTest, ParabolasAndHyperbolasThroughTheSlotDispatch)
{
    // x = t^2 / p, y = t with p = 2 on [-2, 2]: poles (2, -2), (-2, 0), (2, 2);
    // the middle of the range is the vertex and t = 1 is at 3/4 of it.
    struct Case {
        const char* name;
        double p, t0, t1, theta;
        double at_half[2], at_three_quarters[2]; // NaN: refused
    } cases[] = {
        {"parabola", 2.0, -2.0, 2.0, 0.0, {0, 0}, {0.5, 1}},
        {"turned a quarter", 2.0, -2.0, 2.0, PI / 2, {0, 0}, {-1, 0.5}},
        {"parameter 0", 0.0, -2.0, 2.0, 0.0, {NAN, NAN}, {NAN, NAN}},
        {"backwards", 2.0, 2.0, -2.0, 0.0, {NAN, NAN}, {NAN, NAN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = conic('p', c.p, 0.0, c.t0, c.t1);
        // Set directly, as conic() has no argument for it. With theta at PI / 2 the point (0.5, 1)
        // turns into (-1, 0.5), the value expected in the second case.
        static_cast<GCO_Conic*>(block.gco_data[id].entity)->theta = c.theta;
        const int converted = conic_to_pcurve_in_place(&block.gco_data[id]);
        // NaN compares unequal even to itself, so the mark for a refused case has to be tested
        // with isnan and not with ==.
        if (std::isnan(c.at_half[0])) {
            EXPECT_EQ(converted, -1);
            EXPECT_EQ(type_of(&block.gco_data[id]), GCO_CONIC);
            continue;
        }
        ASSERT_EQ(converted, 0);
        ASSERT_EQ(type_of(&block.gco_data[id]), GCO_PCURVE);
        GCO_Pcurve* pc = pcurve(id);
        EXPECT_EQ(pc->degree, 2);
        EXPECT_EQ(pc->npoints, 3);
        // The converted parabola runs over 0 to 1, so 0.75 stands for t = -2 + 0.75 * 4 = 1, which
        // gives x = 1 / 2 and y = 1.
        const double u[2] = {0.5, 0.75};
        double q[6];
        // Points come back packed as x, y, z, so the second one starts at q[3].
        ASSERT_EQ(eval_pcurve_pts(pc, 2, u, 0, q), 0);
        EXPECT_NEAR(q[0], c.at_half[0], 1e-12);
        EXPECT_NEAR(q[1], c.at_half[1], 1e-12);
        EXPECT_NEAR(q[3], c.at_three_quarters[0], 1e-12);
        EXPECT_NEAR(q[4], c.at_three_quarters[1], 1e-12);
    }
    // A hyperbola is fitted: the pcurve follows the conic it replaces.
    const int h = conic('h', 2.0, 1.0, -1.0, 1.0);
    GCO_Conic* original = static_cast<GCO_Conic*>(block.gco_data[h].entity);
    // The copy is taken before the conversion, because afterwards the slot holds a pcurve and the
    // original pointer must no longer be read.
    GCO_Conic* copy = copy_conic(&original);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(conic_to_pcurve_in_place(&block.gco_data[h]), 0);
    ASSERT_EQ(type_of(&block.gco_data[h]), GCO_PCURVE);
    GCO_Pcurve* fit = pcurve(h);
    for (double u : {0.0, 0.3, 0.5, 1.0}) {
        double want[3], got[3];
        ASSERT_EQ(eval_conic_pts(copy, 1, &u, 1, want), 0);
        // The conic is evaluated by fraction of its range, the pcurve by its own parameter, so the
        // fraction is mapped onto the extents. Points are compared at equal fractions: a fit with
        // the right shape but a different speed along it would fail too. The tolerance is 1e-4
        // instead of 1e-12 because the fit is not exact.
        const double t = fit->extents[0] + u * (fit->extents[1] - fit->extents[0]);
        ASSERT_EQ(eval_pcurve_pts(fit, 1, &t, 0, got), 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-4) << u;
    }
    // The copy was never put into the block, so the test has to free it.
    free_conic(&copy);
    // Another letter is no conic to convert: the slot stays.
    const int other = conic('x', 2.0, 1.0, 0.0, 1.0);
    // The result is 0 here, not -1, although nothing was converted. A caller that needs a pcurve
    // must therefore look at the slot's type as well as the return value.
    EXPECT_EQ(conic_to_pcurve_in_place(&block.gco_data[other]), 0);
    EXPECT_EQ(type_of(&block.gco_data[other]), GCO_CONIC);
}

// Two pieces of PI / 2 each. The middle pole lies where the end tangents cross, at 3 / cos(PI / 4)
// = 4.243 from the centre. This also pins that coordinates are stored without the weight
// multiplied in: the weighted form would be at distance 4.243 * 0.7071 = 3.
TEST_F(Catia4ContourHelperTest, HalfCircleMiddlePointsStandOutByRootTwo)
{
    const int id = conic('a', 3.0, 0.0, 0.0, PI);
    ASSERT_EQ(circle_to_pcurve(&block.gco_data[id]), 0);
    const GCO_Pcurve* p = pcurve(id);
    ASSERT_EQ(p->npoints, 5);
    // Poles 1 and 3 are the middle ones; 0, 2 and 4 lie on the circle.
    for (int k : {1, 3}) {
        const double* q = p->points + 4 * k;
        EXPECT_NEAR(std::hypot(q[0], q[1]), 3.0 * std::sqrt(2.0), 1e-12);
        EXPECT_NEAR(q[3], std::cos(PI / 4), 1e-15);
    }
}

namespace {

// A psurface of degree (2, 1) whose net is rows of points (x, y, z per point).
GCO_Psurface* net_surface(const std::vector<std::vector<double>>& rows,
                          const std::vector<double>& uknots)
{
    // Each point gets the weight 1 as its fourth value. The column count is read from the first
    // row, so all rows must be equally long. With degree 1 and two knots in v there must be two
    // rows, and uknots needs one value more than there are columns (columns + 2 - 1). The caller
    // frees the surface.
    std::vector<double> pts;
    for (const std::vector<double>& r : rows)
        for (size_t k = 0; k < r.size(); k += 3)
            pts.insert(pts.end(), {r[k], r[k + 1], r[k + 2], 1.0});
    const int ncols = static_cast<int>(rows[0].size() / 3), nrows = static_cast<int>(rows.size());
    const double vk[2] = {0.0, 1.0}, origin[3] = {0, 0, 0};
    return create_psurface(GCO_PSURFACE_NURBS, 2, 1, ncols, nrows, pts.data(), 0.0, uknots.data(),
                           vk, origin, 0, 0, 0, 0, 0, 0, 0);
}

} // namespace

TEST_F(Catia4ContourHelperTest, SidesOfAPsurfaceRunRoundItsParameterSquare)
{
    // Degree 2 in u over four columns with knots 0 0 1 3 3: the back side has them mirrored.
    GCO_Psurface* ps =
        net_surface({{0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, {0, 1, 0, 1, 1, 0, 2, 1, 0, 3, 1, 0}},
                    {0, 0, 1, 3, 3});
    // The sides form a closed loop: each one starts at the point where the one before it ends.
    // Sides 2 and 3 therefore run against the direction of u and v.
    struct Case {
        int side;
        // Mirroring takes a knot k to 0 + 3 - k and reverses the order, so 0 0 1 3 3 becomes 0 0 2
        // 3 3. The uneven inner knot is what makes a missing reversal visible.
        std::vector<double> first, last, knots;
    } cases[] = {
        {0, {0, 0, 0}, {3, 0, 0}, {0, 0, 1, 3, 3}},
        {1, {3, 0, 0}, {3, 1, 0}, {0, 1}},
        {2, {3, 1, 0}, {0, 1, 0}, {0, 0, 2, 3, 3}},
        {3, {0, 1, 0}, {0, 0, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // A fresh null for each side; the resulting pcurve belongs to the test and is freed at the
        // end of the pass.
        GCO_Pcurve* p = nullptr;
        ASSERT_EQ(surface_boundary_to_pcurve(ps, c.side, &p), 0);
        double ends[6];
        ASSERT_EQ(pcurve_end_points(p, ends), 0);
        for (int q = 0; q < 3; ++q) {
            EXPECT_NEAR(ends[q], c.first[q], 1e-12);
            EXPECT_NEAR(ends[3 + q], c.last[q], 1e-12);
        }
        EXPECT_EQ(std::vector<double>(p->knots, p->knots + c.knots.size()), c.knots);
        free_pcurve(&p);
    }
    free_psurface(&ps);
    // A first row collapsed to one point gives no side 0.
    GCO_Psurface* cone =
        net_surface({{0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 1, 1, 0, 2, 1, 0}}, {0, 0, 1, 1});
    GCO_Pcurve* p = nullptr;
    EXPECT_EQ(surface_boundary_to_pcurve(cone, 0, &p), -1);
    EXPECT_EQ(p, nullptr);
    free_psurface(&cone);
}

TEST_F(Catia4ContourHelperTest, ParameterSquareFaceFollowsTheKnotBox)
{
    // The third edge id is 0, and the check on edgeptr below expects it to be carried into the
    // face unchanged.
    const int edges[4] = {5, 6, 0, 8}, senses[4] = {1, 1, 1, 1};
    int next = 3;
    // The face goes into the slot that next names, here 3, and next is then moved on to 4. The
    // last numbers are the knot box, u from 0 to 2 and v from 0 to 1.
    ASSERT_EQ(create_parameter_square_face(&block, 2, 1, edges, senses, 0, 2, 0, 1, &next), 0);
    EXPECT_EQ(next, 4);
    ASSERT_EQ(type_of(&block.gco_data[3]), GCO_FACE);
    const GCO_Face* f = static_cast<const GCO_Face*>(block.gco_data[3].entity);
    EXPECT_EQ(f->solid, 2);
    EXPECT_EQ(f->surfid, 1);
    EXPECT_EQ(f->nedges[0], 4);
    // Each origin plus its step gives the next origin, for example (2, 1) + (-2, 0) = (0, 1), so
    // the four lines close into a loop running from (0, 0) along u first.
    const double origins[4][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}},
                 steps[4][2] = {{2, 0}, {0, 1}, {-2, 0}, {0, -1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f->edgeptr[k], edges[k]);
        // The second pole is held relative to the curve's origin, so points[4] and points[5] are
        // the step itself and not the far corner.
        const GCO_Pcurve* c = f->edgecurve[k];
        EXPECT_DOUBLE_EQ(c->origin.x, origins[k][0]);
        EXPECT_DOUBLE_EQ(c->origin.y, origins[k][1]);
        EXPECT_DOUBLE_EQ(c->points[4], steps[k][0]);
        EXPECT_DOUBLE_EQ(c->points[5], steps[k][1]);
    }
    // The face was placed through next and not through put, so the count is set by hand to one
    // past its slot.
    block.num_ents = 4;
}

// The first two curves fix the direction of the chain and later ones are attached to it. When the
// third curve fits only at the beginning, the chain is turned round: 1-2, 2-3, 0-1 come out as
// 3-2, 2-1, 1-0, with all signs negative. A curve that joins nothing, such as 5-6 after 0-1 and
// 1-2, is kept at the end with sign 1.
TEST_F(Catia4ContourHelperTest, ContourCurvesOrderedIntoAChain)
{
    struct Case {
        const char* name;
        std::vector<double> ends; // start x, end x of each curve (y = z = 0)
        std::vector<int> order;   // the curves by their first index, in chain order
        std::vector<int> signs;
    } cases[] = {
        {"in order", {0, 1, 1, 2, 2, 3}, {0, 1, 2}, {1, 1, 1}},
        {"first two meeting at their starts", {1, 0, 1, 2}, {0, 1}, {-1, 1}},
        {"second one reversed", {0, 1, 2, 1}, {0, 1}, {1, -1}},
        {"first two apart", {0, 1, 5, 6, 1, 2}, {0, 2, 1}, {1, 1, 1}},
        {"the chain grows from its start", {1, 2, 2, 3, 0, 1}, {1, 0, 2}, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.ends.size() / 2);
        std::vector<double> ends;
        // The signs start at 0, which is neither direction, so an entry left unwritten fails the
        // comparison.
        std::vector<int> ids, signs(n, 0);
        for (int k = 0; k < n; ++k) {
            ends.insert(ends.end(), {c.ends[2 * k], 0, 0, c.ends[2 * k + 1], 0, 0});
            ids.push_back(k);
        }
        // Reorders ids and point pairs in place and fills in the signs. A curve with sign -1 keeps
        // its own start and end in the pairs; the sign alone says that it is walked backwards.
        util_order_contour_curves(ends.data(), ids.data(), n, signs.data());
        EXPECT_EQ(ids, c.order);
        EXPECT_EQ(signs, c.signs);
        // The point pairs moved with their curves.
        for (int k = 0; k < n; ++k) EXPECT_DOUBLE_EQ(ends[6 * k], c.ends[2 * ids[k]]);
    }
}

// The first half stays in the given slot and the second is written to another. Conics are cut at
// the middle angle and pcurves at the middle parameter; a string is refused with a message.
TEST_F(Catia4ContourHelperTest, OneCurveSplitIntoTwoHalves)
{
    const int arc = conic('a', 1.0, 0.0, 0.0, 2 * PI);
    const double pts[8] = {0, 0, 0, 1, 4, 0, 0, 1}, knots[2] = {0, 4}, origin[3] = {1, 1, 1},
                 extents[2] = {0, 4};
    const int line_id = put(GCO_PCURVE, create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, knots, origin, 0,
                                                      extents, 0, 0, 0, 0, 0));
    const int string = line(0, 0, 0, 1, 0, 0);
    // An arbitrary mark, there to show that the second half takes over he_id from the slot that
    // was split.
    block.gco_data[line_id].he_id = 77;
    ASSERT_EQ(util_split_curve(&block.gco_data[arc], &block.gco_data[10]), 0);
    const GCO_Conic* first = static_cast<const GCO_Conic*>(block.gco_data[arc].entity);
    const GCO_Conic* second = static_cast<const GCO_Conic*>(block.gco_data[10].entity);
    EXPECT_DOUBLE_EQ(first->end_angle, PI);
    EXPECT_DOUBLE_EQ(second->start_angle, PI);
    EXPECT_DOUBLE_EQ(second->end_angle, 2 * PI);
    ASSERT_EQ(util_split_curve(&block.gco_data[line_id], &block.gco_data[11]), 0);
    // Without a trim, both halves get one.
    EXPECT_EQ(pcurve(line_id)->trim, 1);
    EXPECT_DOUBLE_EQ(pcurve(line_id)->extents[1], 2.0);
    EXPECT_EQ(pcurve(11)->trim, 1);
    // Both halves meet at parameter 2, the middle of 0 to 4: the first covers 0 to 2, this one 2
    // to 4.
    EXPECT_DOUBLE_EQ(pcurve(11)->extents[0], 2.0);
    EXPECT_EQ(block.gco_data[11].he_id, 77);
    // Capturing has to begin before the refused call, or its message would not be in the log that
    // is read next.
    capture_all();
    EXPECT_EQ(util_split_curve(&block.gco_data[string], &block.gco_data[12]), -1);
    EXPECT_NE(take_log().find("Split curve for unsupported curve - type 3\n"), std::string::npos);
    // Slots 10 and 11 were filled without put, which had counted no further than the third curve,
    // so the count is raised past them.
    block.num_ents = 13;
}

TEST_F(Catia4ContourHelperTest, CurvesLaidIntoTheContourPlane)
{
    // A plane is twelve numbers: a point, two axes and the normal, at offsets 0, 3, 6 and 9. This
    // one is z = 0.
    const double plane[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double path[9] = {0, 0, 0.2, 5, 0, 0.2, 10, 0, 0};
    GCO_String* s = create_string(GCO_STRING_POINTS, 3, path[0], path[1], path[2], path[3], path[4],
                                  path[5], path[6], path[7], path[8], GCO_STRING_END);
    // The joined points are where the ends should meet the neighbouring curves. The ends move
    // there first and are then projected: (0.01, 0, 0.2) ends up as (0.01, 0, 0).
    const double joined[6] = {0.01, 0, 0.2, 10, 0.01, 0};
    capture_all();
    // A curve off the plane is still fitted and the result is 0; the distance, here 0.2, appears
    // just as a warning in the log.
    ASSERT_EQ(util_fit_string_to_plane(s, joined, plane), 0);
    EXPECT_NE(take_log().find("Warning: contour curve not in defined plane- error 0.200000\n"),
              std::string::npos);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(s->sections[0].points[3 * k + 2], 0.0);
    EXPECT_DOUBLE_EQ(s->sections[0].points[0], 0.01);
    EXPECT_DOUBLE_EQ(s->sections[0].points[7], 0.01);
    free_string(&s);
    // A pcurve: a new origin on the plane at the joined start, the last point at the joined end.
    const double pts[12] = {0, 0, 0, 1, 2, 0, 1, 1, 4, 0, 0, 1}, knots[4] = {0, 0, 1, 1},
                 origin[3] = {1, 1, 0.05}, extents[2] = {0, 1};
    GCO_Pcurve* p =
        create_pcurve(GCO_PCURVE_NURBS, 2, 3, pts, knots, origin, 0, extents, 0, 0, 0, 0, 0);
    const double ends[6] = {1, 1, 0.05, 5, 1, 0.05};
    // The poles are relative to the origin, so moving the origin onto the plane shifts them all.
    // The middle pole starts at a height of 1 + 0.05 and must be brought down separately.
    ASSERT_EQ(util_fit_pcurve_to_plane(p, ends, plane), 0);
    EXPECT_DOUBLE_EQ(p->origin.z, 0.0);
    double got[6];
    ASSERT_EQ(pcurve_end_points(p, got), 0);
    EXPECT_DOUBLE_EQ(got[3], 5.0);
    EXPECT_DOUBLE_EQ(got[5], 0.0);
    // The height of a pole is its own z plus that of the origin; checking either one alone would
    // not show that it lies on the plane.
    EXPECT_DOUBLE_EQ(p->points[4 + 2] + p->origin.z, 0.0); // the middle point projected too
    free_pcurve(&p);
}

// Each limit plane is made to face the same way as the contour's normal, and its signed height
// above the contour plane is reported. The parallel flag is 1 when both limit planes are parallel
// to the contour, and in that case they also take over its axes.
TEST_F(Catia4ContourHelperTest, LimitPlanesTurnedAndAlignedWithTheContour)
{
    const double contour[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The start plane faces the other way at z 2; the end plane at z 8 is tilted.
    double start[12] = {0, 0, 2, 0, 1, 0, 1, 0, 0, 0, 0, -1};
    const double c = std::cos(0.1), s = std::sin(0.1);
    // Turned by 0.1 about the x axis, so the normal (0, -s, c) leans away from z and the pair no
    // longer counts as parallel.
    double end[12] = {3, 0, 8, 1, 0, 0, 0, c, s, 0, -s, c};
    double heights[2];
    // Starts at a value that is neither answer, so a flag left unset fails the check.
    int parallel = -1;
    ASSERT_EQ(align_limit_planes(contour, start, end, heights, &parallel), 0);
    EXPECT_EQ(parallel, 0);
    EXPECT_DOUBLE_EQ(heights[0], 2.0);
    EXPECT_DOUBLE_EQ(heights[1], 8.0);
    EXPECT_DOUBLE_EQ(start[11], 1.0); // turned: its normal and second axis negated
    // Negating the normal alone would make the axes left-handed. With the second axis negated as
    // well, (0, 1, 0) x (-1, 0, 0) = (0, 0, 1) still holds.
    EXPECT_DOUBLE_EQ(start[6], -1.0);
    EXPECT_DOUBLE_EQ(end[7], c); // tilted planes keep their own axes
    double flat[12] = {0, 0, 4, 0, 1, 0, -1, 0, 0, 0, 0, 1};
    double other[12] = {0, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(align_limit_planes(contour, flat, other, heights, &parallel), 0);
    EXPECT_EQ(parallel, 1);
    EXPECT_DOUBLE_EQ(flat[3], 1.0); // the contour's axes
    // Heights carry a sign: this plane lies below the contour.
    EXPECT_DOUBLE_EQ(heights[1], -1.0);
}

TEST_F(Catia4ContourHelperTest, StraightCurvesOnAPlane)
{
    // The ends lie 0.0005 to either side of the plane y = 0, within the tolerance of 0.001. The
    // next line has one end exactly on the plane and the other 0.002 away, and that one end is
    // enough for a 0.
    const int on = line(0, 0.0005, 0, 5, -0.0005, 0);
    const int off = line(0, 0.002, 0, 5, 0, 0);
    // These three points are collinear and lie in the plane, so distance cannot be the reason for
    // the 0 that is expected for them.
    const double bent[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    const int three =
        put(GCO_STRING, create_string(GCO_STRING_POINTS, 3, bent[0], bent[1], bent[2], bent[3],
                                      bent[4], bent[5], bent[6], bent[7], bent[8], GCO_STRING_END));
    const double point[3] = {0, 0, 0}, normal[3] = {0, 1, 0};
    EXPECT_EQ(util_line_in_plane(block.gco_data, on, point, normal, 0.001), 1);
    EXPECT_EQ(util_line_in_plane(block.gco_data, off, point, normal, 0.001), 0);
    EXPECT_EQ(util_line_in_plane(block.gco_data, three, point, normal, 0.001), 0);
    ASSERT_EQ(util_line_string_to_pcurve(&block.gco_data[on]), 0);
    EXPECT_EQ(type_of(&block.gco_data[on]), GCO_PCURVE);
    EXPECT_EQ(pcurve(on)->iges_type, 1);
    // The same question is asked again after the conversion, since the check has to accept a
    // straight pcurve as well as a two-point string.
    EXPECT_EQ(util_line_in_plane(block.gco_data, on, point, normal, 0.001), 1);
}

namespace {

// Curve element values: the limits, then segments of x, y, z coefficients.
std::vector<unsigned char>
curve_values(const std::vector<std::vector<std::vector<double>>>& segments)
{
    // The first 32 bytes are the limits: the segment numbers 1 and n, the value 1.0 at offset 16,
    // and the number of segments again at 24.
    Bytes v(32, 0);
    put_be16(v, 0, 1);
    put_be16(v, 2, static_cast<int>(segments.size()));
    put_model_double(v, 16, 1.0, CATIA4_WORKSTATION);
    put_be16(v, 24, static_cast<int>(segments.size()));
    for (const auto& s : segments) {
        // Each segment is appended at the current end of v, which relies on the put helpers
        // extending the vector. It takes 1 + 3c words of eight bytes, where c is the number of
        // coefficients per coordinate: 13 words for a cubic. As c is read from x, the y and z
        // lists must be equally long, which is why the tests pass explicit zeros.
        const size_t at = v.size(), c = s[0].size();
        put_be16(v, at, static_cast<int>(1 + 3 * c));
        put_be16(v, at + 2, static_cast<int>(c));
        for (size_t d = 0; d < 3; ++d)
            for (size_t k = 0; k < c; ++k)
                put_model_double(v, at + 8 + 8 * (d * c + k), s[d][k], CATIA4_WORKSTATION);
    }
    return v;
}

std::vector<GCO_Pcurve*> pieces_of(const std::vector<unsigned char>& v, bool trimmed = false,
                                   int first = 0, int last = 0, double start = 0, double end = 1)
{
    // Lengths are counted in words of eight bytes, not in bytes.
    const int count = static_cast<int>(v.size() / 8);
    Segment_Chain_V4 chain;
    std::vector<GCO_Pcurve*> list;
    // The walk begins at byte 32, behind the limits. The number of segments is taken from v[25],
    // the low byte of the big-endian count at 24, so this helper works for up to 255 segments. A
    // failed walk gives an empty list, which the callers notice through their size checks.
    if (!walk_curve_segments_v4(v.data(), count, 32, v[25], 3, &chain)) return list;
    if (curve_segments_to_pcurves(v.data(), chain, trimmed, first, last, start, end, &list) != 0)
        return list;
    return list;
}

void free_list(std::vector<GCO_Pcurve*>& list)
{
    // Iterates by reference so that free_pcurve gets the address of the list's own pointer and not
    // of a copy.
    for (GCO_Pcurve*& p : list) free_pcurve(&p);
}

} // namespace

// Two cubics in line share their joint: 4 + 4 poles become 6, and the joint at 1 stays as a double
// knot. A change of direction prevents the merge, and so does a change of degree, even though the
// linear piece in the last case continues the cubic's direction exactly.
TEST_F(Catia4ContourHelperTest, TangentPiecesMergeIntoOnePcurve)
{
    const std::vector<double> zero4 = {0, 0, 0, 0}, zero2 = {0, 0};
    struct Case {
        const char* name;
        std::vector<std::vector<std::vector<double>>> segments;
        std::vector<int> points; // of each pcurve after the merge
        std::vector<double> first_knots;
        double end_x;
    } cases[] = {
        {"two tangent cubics",
         {{{0, 1, 0, 0}, zero4, zero4}, {{1, 1, 0, 0}, zero4, zero4}},
         {6},
         {0, 0, 0, 1, 1, 2, 2, 2},
         2},
        {"a corner",
         {{{0, 1, 0, 0}, zero4, zero4}, {{1, 0, 0, 0}, {0, 1, 0, 0}, zero4}},
         {4, 4},
         {0, 0, 0, 1, 1, 1},
         1},
        {"degrees differ",
         {{{0, 1, 0, 0}, zero4, zero4}, {{1, 1}, zero2, zero2}},
         {4, 2},
         {0, 0, 0, 1, 1, 1},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GCO_Pcurve*> list = pieces_of(curve_values(c.segments));
        ASSERT_EQ(list.size(), c.segments.size());
        // Works on the list itself: an absorbed piece is no longer in it, so free_list afterwards
        // deals with the remaining curves.
        merge_tangent_pcurves(&list);
        ASSERT_EQ(list.size(), c.points.size());
        for (size_t k = 0; k < list.size(); ++k) EXPECT_EQ(list[k]->npoints, c.points[k]);
        const GCO_Pcurve* f = list[0];
        // Has to be an ASSERT, because the loop below reads as many knots as are expected.
        ASSERT_EQ(f->npoints + f->degree - 1, static_cast<int>(c.first_knots.size()));
        for (size_t k = 0; k < c.first_knots.size(); ++k)
            EXPECT_NEAR(f->knots[k], c.first_knots[k], 1e-12);
        double ends[6];
        ASSERT_EQ(pcurve_end_points(list.back(), ends), 0);
        EXPECT_NEAR(ends[3], c.end_x, 1e-12);
        free_list(list);
    }
}

TEST_F(Catia4ContourHelperTest, RelimitedPieceIsTrimmedInItsOwnParameter)
{
    const std::vector<double> zero4 = {0, 0, 0, 0};
    // Segment 0 only, from 0.25 to 0.75 of it.
    std::vector<GCO_Pcurve*> list =
        pieces_of(curve_values({{{0, 4, 0, 0}, zero4, zero4}, {{4, 4, 0, 0}, zero4, zero4}}), true,
                  -1, 1, 0.25, 0.75);
    // The bounds -1 and 1 leave segment 0 alone of the two. Its x runs from 0 to 4, and the pcurve
    // is parametrised by that chord length, so the fractions 0.25 and 0.75 become 1 and 3.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->trim, 1);
    EXPECT_DOUBLE_EQ(list[0]->extents[0], 1.0); // 0.25 of a chord of 4
    EXPECT_DOUBLE_EQ(list[0]->extents[1], 3.0);
    free_list(list);
}

TEST_F(Catia4ContourHelperTest, PrimitiveSurfaceRedefinedOverAGridOfSpans)
{
    // A flat bilinear patch 10 by 20 in x, y.
    const double pts[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 20, 0, 1, 10, 20, 0, 1}, k[2] = {0, 1},
                 o[3] = {0, 0, 0};
    const int id = put(GCO_PSURFACE, create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, pts, 0.0, k, k,
                                                     o, 0, 0, 0, 0, 0, 0, 0));
    // The counts 2 and 5 come out as 3 spans in u and 5 in v, as the knots below show. A bicubic
    // with double inner knots has 2 * spans + 2 poles each way: 8 columns and 12 rows.
    ASSERT_EQ(redefine_prim_surface(block.gco_data, id, 2, 5), 0);
    // Fetched after the call, so that the redefined surface is read and not the one first put into
    // the slot.
    const GCO_Psurface* ps = static_cast<const GCO_Psurface*>(block.gco_data[id].entity);
    EXPECT_EQ(ps->degree_u, 3);
    EXPECT_EQ(ps->ncols, 8);
    EXPECT_EQ(ps->nrows, 12);
    EXPECT_EQ(std::vector<double>(ps->uknots, ps->uknots + 10),
              (std::vector<double>{0, 0, 0, 1, 1, 2, 2, 3, 3, 3}));
    EXPECT_EQ(std::vector<double>(ps->vknots, ps->vknots + 14),
              (std::vector<double>{0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5}));
    // The corners stay where they were, every weight 1.
    EXPECT_DOUBLE_EQ(ps->rows[11][4 * 7], 10.0);
    EXPECT_DOUBLE_EQ(ps->rows[11][4 * 7 + 1], 20.0);
    EXPECT_DOUBLE_EQ(ps->rows[5][4 * 3 + 3], 1.0);
    // Counts beyond what a primitive can mean are refused and the surface kept.
    EXPECT_EQ(redefine_prim_surface(block.gco_data, id, 3, 5000), -1);
    EXPECT_EQ(static_cast<const GCO_Psurface*>(block.gco_data[id].entity)->ncols, 8);
}

TEST_F(Catia4ContourHelperTest, CollapsedBoundarySpacedEvenlyWithNoSpanLength)
{
    // Row 0 collapsed to one point: the boundary v = va is degenerate.
    const double pts[16] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1}, k[2] = {0, 1},
                 o[3] = {0, 0, 0};
    const int id = put(GCO_PSURFACE, create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, pts, 0.0, k, k,
                                                     o, 0, 0, 0, 0, 0, 0, 0));
    // Three spans need four parameters on each boundary, both ends included.
    std::vector<double> u_min(4), v_min(4), u_max(4), v_max(4);
    // Preset to -1 so that the 0 expected for the collapsed boundary must have been written by the
    // call.
    double spans[4] = {-1, -1, -1, -1};
    capture_all();
    ASSERT_EQ(util_redefine_surf(block.gco_data, id, 3, 3, u_min.data(), v_min.data(), u_max.data(),
                                 v_max.data(), spans),
              0);
    const std::string log = take_log();
    EXPECT_NE(log.find("util_redefine_surf udegen 0 vdegen 1\n"), std::string::npos);
    EXPECT_NE(log.find("u_min boundary is degenerate\n"), std::string::npos);
    EXPECT_EQ(u_min, (std::vector<double>{0, 1.0 / 15, 2.0 / 15, 1}));
    EXPECT_EQ(spans[0], 0.0);
    // The opposite boundary runs from (0, 10) to (10, 10), a length of 10.
    EXPECT_NEAR(spans[2], 10.0 / 3, 1e-12); // u_max: its arc length in three spans
    EXPECT_NEAR(u_max[1], 1.0 / 3, 1e-12);
}

// Each side is linear, constant term first: {10, -10} is x = 10 - 10t. Segment numbers in the
// limits count from 1, and a number past the last one wraps round: segment 4 of three is the first
// again, so ending at 0.5 of it gives (5, 0, 0).
TEST_F(Catia4ContourHelperTest, CurveElementCutByItsRelimitation)
{
    // Three straight segments round three sides of a square, then relimitations.
    const std::vector<Catia4Segment> sides = {
        {{0, 10}, {0, 0}, {0, 0}}, {{10, 0}, {0, 10}, {0, 0}}, {{10, -10}, {10, 0}, {0, 0}}};
    const Bytes segments = catia4_curve_segments(sides, CATIA4_WORKSTATION);
    struct Case {
        const char* name;
        int start_segment, end_segment;
        double start, end;
        int pieces;
        std::vector<double> first_point, last_point;
    } cases[] = {
        {"whole", 1, 3, 0.0, 1.0, 3, {0, 0, 0}, {0, 10, 0}},
        {"from the middle of the first", 1, 3, 0.5, 1.0, 3, {5, 0, 0}, {0, 10, 0}},
        {"past the end of the chain", 3, 4, 0.0, 0.5, 2, {10, 10, 0}, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes v = catia4_curve_values(
            catia4_curve_limits(c.start_segment, c.end_segment, c.start, c.end, CATIA4_WORKSTATION),
            segments);
        std::vector<GCO_Pcurve*> list;
        ASSERT_EQ(util_curve_to_pcurves(v.data(), static_cast<int>(v.size() / 8), &list), 0);
        ASSERT_EQ(static_cast<int>(list.size()), c.pieces);
        // A relimited piece still carries its full curve with the limits as extents. It is trimmed
        // here so that the end points read below are those of the cut curve.
        for (GCO_Pcurve*& p : list) ASSERT_EQ(trim_pcurve(&p), 0);
        double a[6], z[6];
        ASSERT_EQ(pcurve_end_points(list.front(), a), 0);
        ASSERT_EQ(pcurve_end_points(list.back(), z), 0);
        for (int q = 0; q < 3; ++q) {
            EXPECT_NEAR(a[q], c.first_point[q], 1e-9);
            EXPECT_NEAR(z[3 + q], c.last_point[q], 1e-9);
        }
        free_list(list);
    }
    // Values that are no whole curve are refused.
    std::vector<GCO_Pcurve*> list;
    const Bytes v =
        catia4_curve_values(catia4_curve_limits(1, 3, 0.0, 1.0, CATIA4_WORKSTATION), segments);
    // The bytes are complete, but the length given is two words short, so the last segment runs
    // past it. The refusal must leave the list empty, not filled with the segments that did fit.
    EXPECT_EQ(util_curve_to_pcurves(v.data(), static_cast<int>(v.size() / 8) - 2, &list), -1);
    EXPECT_TRUE(list.empty());
}
