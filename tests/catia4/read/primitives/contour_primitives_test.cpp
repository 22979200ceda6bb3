// Contour-based primitives through the CSG step: the contour fields and
// plane, the contour's clean-up, joins and senses, and the prism, pyramid,
// pipe, vase and sweep records.
#include <cmath>

#include "catia4/read/primitives/primitive_contours.h"
#include "catia4/read/records/contour_data.h"
#include "catia4/read/walk/entity_count.h"
#include "gco/store/contours.h"
#include "gco/store/curve_records.h"
#include "geometry/curves/curve_edit.h"
#include "tests/support/catia4/catia4_primitive_test_support.h"

namespace {

// The stored type numbers, which can differ from those in the log: SWEEP is stored as 24 and
// reported as primitive type 23.
enum Stype { PRISM = 4, PYRAMID = 6, PIPE = 8, VASE = 10, SWEEP = 24 };

using Point = std::vector<double>;

// A line element from p to q; its Index pointer.
uint32_t add_line(Catia4Builder& b, const Point& p, const Point& q)
{
    // The points p and q must differ, since the direction is divided by their distance l.
    const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Because the direction is a unit vector, the parameter is a length and runs from 0 to l. A
    // line from (0, 0, 0) to (10, 0, 0) stores the range 0, 10 and then 1 0 0, 0 0 0.
    const uint32_t n = catia4_add_element(
        b, typed(2),
        {{3, model_doubles({0, l}, b.flavour)},
         {2, model_doubles({d[0] / l, d[1] / l, d[2] / l, p[0], p[1], p[2]}, b.flavour)}});
    // A primitive's links take this pointer, not the element number that catia4_add_element
    // returns.
    return catia4_entry_of(b, n);
}

// The lines of a polygon through the points, closed back to the first.
std::vector<uint32_t> polygon(Catia4Builder& b, const std::vector<Point>& points,
                              bool closed = true)
{
    std::vector<uint32_t> lines;
    // Adding 1 on the left, instead of subtracting it from the unsigned size, keeps an empty list
    // from wrapping round. Four points give i = 0 to 3 when closed, the last line going back to
    // point 0 through the modulo, and three lines when open.
    for (size_t i = 0; i + 1 < points.size() + (closed ? 1 : 0); ++i)
        lines.push_back(add_line(b, points[i], points[(i + 1) % points.size()]));
    return lines;
}

// Sub-record 14 of a prism: sweep, start, end and contour plane equations, domain counts.
Bytes prism_fields(const Point& sweep, const std::vector<double>& start,
                   const std::vector<double>& end, const std::vector<int>& counts)
{
    // The four blocks of doubles fill bytes 24 to 144. The domain count follows at 144, then two
    // bytes for each domain's curve count, so one domain makes 148 bytes and two make 150.
    Bytes s = doubles_at(146 + 2 * counts.size(),
                         {{24, sweep}, {48, start}, {80, end}, {112, {0, 0, 1, 0}}});
    put_be16(s, 144, static_cast<int>(counts.size()));
    for (size_t i = 0; i < counts.size(); ++i) put_be16(s, 146 + 2 * i, counts[i]);
    return s;
}

// Counter-clockwise seen from +z, so signed_area of a contour running this way is positive: 200
// for the side of 10.
const std::vector<Point> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

// Twice the area the contour encloses about z, from the start points of its curves.
double signed_area(const GCO_Block& block, const GCO_Cont_Dom* d)
{
    // The sum is positive for a counter-clockwise contour and negative for a clockwise one, which
    // is how the tests read its sense. It needs the curves in running order and, since only start
    // points count, is exact for straight sides alone.
    double area = 0.0;
    std::vector<Vec3> p;
    for (int k = 0; k < d->num_curves; ++k) {
        double ends[6];
        // The first three values are the start point and the last three the end point.
        curve_end_points(block.gco_data, d->curve_ids[k], ends);
        p.push_back(Vec3{ends[0], ends[1], ends[2]});
    }
    for (size_t k = 0; k < p.size(); ++k) {
        const Vec3& a = p[k];
        const Vec3& c = p[(k + 1) % p.size()];
        // For the square of side 10 the four terms are 0, 100, 100 and 0, which gives 200. Run
        // backwards, the same square gives -200.
        area += a.x * c.y - c.x * a.y;
    }
    return area;
}

} // namespace

TEST_F(Catia4PrimitiveTest, ContourPlaneFromItsEquation)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const std::vector<uint32_t> lines = polygon(b, square);
    // The contour plane's equation is the fixed (0, 0, 1, 0) that prism_fields writes at byte 112;
    // the start and end planes before it are separate.
    const uint32_t prism = catia4_add_primitive(
        b, PRISM, prism_fields({0, 0, 1}, {0, 0, 1, 0}, {0, 0, 1, -5}, {4}), moved(0, 0, 0), lines);
    // These fields hold no plane equation, only the two 16-bit values below. The 4 at byte 34 is
    // the curve count and matches the four linked lines.
    Bytes pipe_fields(40, 0);
    put_be16(pipe_fields, 32, 1);
    put_be16(pipe_fields, 34, 4);
    const uint32_t pipe = catia4_add_primitive(b, PIPE, pipe_fields, moved(0, 0, 0), lines);
    load(b);
    // The status starts at -7 so that a 0 afterwards can only have been set by the call.
    int curves = 0, closed = 0, domains = 0, status = -7;
    double plane[9];
    get_contour_data_v4(1, static_cast<int>(prism), &curves, plane, &closed, &domains, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(curves, 4);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(domains, 1);
    // n (0, 0, 1): u (0, -1, 0), v = n x u = (1, 0, 0), the origin -d n.
    EXPECT_EQ(std::vector<double>(plane, plane + 9),
              (std::vector<double>{0, 0, 1, 0, -1, 0, 0, 0, 0}));
    // The call succeeds for a pipe although there is no plane to return, so a caller has to look
    // at the nine values and not only at the status.
    get_contour_data_v4(1, static_cast<int>(pipe), &curves, plane, &closed, &domains, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(std::vector<double>(plane, plane + 9), std::vector<double>(9, 0.0));
    // Nine zeros make no plane to join a domain in.
    std::vector<int> domain = {};
    capture_all();
    // Three rows for the axes and a fourth for the shift.
    const Transform4x3 identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};
    double frame[12];
    // The domain is empty as well, so the log line is what shows that the plane caused the
    // refusal.
    EXPECT_EQ(join_contour_domain(&block, &domain, 1, plane, identity, identity, frame), -1);
    EXPECT_NE(take_log().find("Degenerate plane defined\n"), std::string::npos);
}

// Both cases describe the same solid, the square swept from z = 0 to z = 5, so one set of
// expectations serves for both.
TEST_F(Catia4PrimitiveTest, PrismSweepTurnedToTheNormalAndLimitsInOrder)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    // A limit plane (0, 0, 1, -5) means z - 5 = 0, that is z = 5. The second case therefore starts
    // at 5 and ends at 0, and the limits must change places. In the first, the sweep (0, 0, -2)
    // must be both turned round and brought to unit length.
    struct Case {
        const char* name;
        Point sweep;
        std::vector<double> start, end;
    } cases[] = {
        {"a sweep against the normal", {0, 0, -2}, {0, 0, 1, 0}, {0, 0, 1, -5}},
        {"the start beyond the end", {0, 0, 1}, {0, 0, 1, -5}, {0, 0, 1, 0}},
    };
    std::vector<uint32_t> prisms;
    for (const Case& c : cases)
        prisms.push_back(catia4_add_primitive(b, PRISM, prism_fields(c.sweep, c.start, c.end, {4}),
                                              moved(0, 0, 0), polygon(b, square)));
    load(b);
    for (size_t i = 0; i < prisms.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Csg_Step_Result r = step(solid, prisms[i]);
        ASSERT_EQ(r.status, 0);
        const GCO_Psol* psol = psol_at(r.gco_id);
        ASSERT_NE(psol, nullptr);
        ASSERT_EQ(psol->prim_type, PSOL_PRISM);
        const GCO_Plswp* p = psol->prim.plswp;
        EXPECT_VEC3_NEAR(p->direction, v3(0, 0, 1), 1e-12);
        EXPECT_DOUBLE_EQ(p->start_dist, 0.0);
        EXPECT_DOUBLE_EQ(p->end_dist, 5.0);
        EXPECT_STREQ(p->end_dist_exp, "5");
        // Both limit planes have the normal (0, 0, 1).
        EXPECT_EQ(p->parallel_limits, 1);
        EXPECT_VEC3_NEAR(p->start_plane.origin, v3(0, 0, 0), 1e-12);
        EXPECT_VEC3_NEAR(p->end_plane.origin, v3(0, 0, 5), 1e-12);
        EXPECT_EQ(p->contour->sols[0]->doms[0]->num_curves, 4);
        EXPECT_GT(signed_area(block, p->contour->sols[0]->doms[0]), 0.0);
    }
}

TEST_F(Catia4PrimitiveTest, PrismsThatCannotBeSwept)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    const std::vector<double> z0 = {0, 0, 1, 0}, z5 = {0, 0, 1, -5};
    // One domain makes 148 bytes. Cut to 136, the record ends before the domain count at 144 and
    // before the contour plane's fourth coefficient.
    Bytes short_fields = prism_fields({0, 0, 1}, z0, z5, {4});
    short_fields.resize(136); // the plane equations, but no domain count
    // Each line is searched for as a part of the log. The two "Error: reading" texts stop before
    // the solid's number.
    struct Case {
        const char* name;
        uint32_t primitive;
        const char* line;
    } cases[] = {
        {"a sweep in the contour plane",
         catia4_add_primitive(b, PRISM, prism_fields({1, 0, 0}, z0, z5, {4}), moved(0, 0, 0),
                              polygon(b, square)),
         "Sweep vector in plane of contour\n"},
        {"no sweep",
         catia4_add_primitive(b, PRISM, prism_fields({0, 0, 0}, z0, z5, {4}), moved(0, 0, 0),
                              polygon(b, square)),
         "Invalid sweep vector\n"},
        {"more curves than links",
         catia4_add_primitive(b, PRISM, prism_fields({0, 0, 1}, z0, z5, {6}), moved(0, 0, 0),
                              polygon(b, square)),
         "Error: reading prism data - solid "},
        {"short fields",
         catia4_add_primitive(b, PRISM, short_fields, moved(0, 0, 0), polygon(b, square)),
         "Error: reading prism contour data - solid "},
    };
    load(b);
    capture_all();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a nonzero status is asked for here; the log line tells the four failures apart.
        EXPECT_NE(step(solid, c.primitive).status, 0);
        const std::string log = take_log();
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }
}

TEST_F(Catia4PrimitiveTest, ContourCleanedJoinedAndTurned)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    const std::vector<double> z0 = {0, 0, 1, 0}, z5 = {0, 0, 1, -5};
    // Builds one prism from several closed domains. The links of all domains go into one flat
    // list, and the counts alone say where each domain ends: two squares give eight links and the
    // counts 4, 4.
    auto prism = [&](const std::vector<std::vector<uint32_t>>& domains) {
        std::vector<uint32_t> links;
        std::vector<int> counts;
        for (const auto& d : domains) {
            links.insert(links.end(), d.begin(), d.end());
            counts.push_back(static_cast<int>(d.size()));
        }
        return catia4_add_primitive(b, PRISM, prism_fields({0, 0, 1}, z0, z5, counts),
                                    moved(0, 0, 0), links);
    };
    // A corner step of 0.005 and one of 0.01.
    const uint32_t tiny =
        prism({polygon(b, {{0, 0, 0}, {10, 0, 0}, {10, 0.005, 0}, {10, 10, 0}, {0, 10, 0}})});
    const uint32_t small =
        prism({polygon(b, {{0, 0, 0}, {10, 0, 0}, {10, 0.01, 0}, {10, 10, 0}, {0, 10, 0}})});
    // The last side stops 0.3 (then 0.32) short of the first point.
    auto gapped = [&](double gap) {
        // Three full sides, then a fourth from (0, 10, 0) down to (0, gap, 0), while the first
        // side starts at (0, 0, 0).
        std::vector<uint32_t> lines = polygon(b, square, false);
        lines.push_back(add_line(b, {0, 10, 0}, {0, gap, 0}));
        return prism({lines});
    };
    // The two gaps enclose the joining limit: 0.3 is closed and 0.32 is refused.
    const uint32_t joined = gapped(0.3), apart = gapped(0.32);
    // A clockwise outer square and a counter-clockwise hole.
    const uint32_t holed = prism({polygon(b, {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}),
                                  polygon(b, {{2, 2, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0}})});
    load(b);
    // Runs a whole step for the primitive and returns null if it fails, so each caller checks the
    // pointer before using it.
    auto first_domain = [&](uint32_t p, int d = 0) -> const GCO_Cont_Dom* {
        const Csg_Step_Result r = step(solid, p);
        const GCO_Psol* psol = r.status == 0 ? psol_at(r.gco_id) : nullptr;
        return psol ? psol->prim.plswp->contour->sols[0]->doms[d] : nullptr;
    };
    const GCO_Cont_Dom* d = first_domain(tiny);
    ASSERT_NE(d, nullptr);
    // Five lines went in and the side of 0.005 was dropped, its neighbours being joined.
    EXPECT_EQ(d->num_curves, 4);
    d = first_domain(small);
    ASSERT_NE(d, nullptr);
    // A side of 0.01 is kept, so the limit for dropping lies above 0.005 and no higher than 0.01.
    EXPECT_EQ(d->num_curves, 5);
    d = first_domain(joined);
    ASSERT_NE(d, nullptr);
    double ends[6];
    // Curve 0 is the first side, whose start lies at the gap; its y has moved from 0 to half of
    // 0.3.
    ASSERT_EQ(curve_end_points(block.gco_data, d->curve_ids[0], ends), 0);
    EXPECT_NEAR(ends[1], 0.15, 1e-12); // joined at the gap's midpoint
    capture_all();
    // The gap of 0.32 fails the whole primitive instead of leaving an open contour.
    EXPECT_EQ(step(solid, apart).status, -1);
    EXPECT_NE(take_log().find("Error: gap in contour - non joined elements\n"), std::string::npos);
    const Csg_Step_Result r = step(solid, holed);
    ASSERT_EQ(r.status, 0);
    const GCO_Cont_Sol* sol = psol_at(r.gco_id)->prim.plswp->contour->sols[0];
    ASSERT_EQ(sol->num_doms, 2);
    EXPECT_GT(signed_area(block, sol->doms[0]), 0.0); // the outer one now counter-clockwise
    EXPECT_LT(signed_area(block, sol->doms[1]), 0.0); // the hole clockwise
}

// Joining and turning are repeated with the contour's curves kept as strings, to show that both
// also work on that type.
TEST_F(Catia4PrimitiveTest, KeptContourFormsJoinAndTurnAsStrings)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    // A clockwise square whose last side stops 0.2 short of the first point.
    std::vector<uint32_t> lines =
        polygon(b, {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}, false);
    // The first side starts at (0, 0, 0) and this last one ends at (0.2, 0, 0), so the midpoint is
    // 0.1.
    lines.push_back(add_line(b, {10, 0, 0}, {0.2, 0, 0}));
    const uint32_t prism = catia4_add_primitive(
        b, PRISM, prism_fields({0, 0, 1}, {0, 0, 1, 0}, {0, 0, 1, -5}, {4}), moved(0, 0, 0), lines);
    load(b);
    // This setting is shared state and must be on before the step that builds the contour.
    catia4_driver_settings.keep_contour_form = 1;
    const Csg_Step_Result r = step(solid, prism);
    ASSERT_EQ(r.status, 0);
    const GCO_Cont_Dom* d = psol_at(r.gco_id)->prim.plswp->contour->sols[0]->doms[0];
    ASSERT_EQ(d->num_curves, 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(type_at(d->curve_ids[k]), GCO_STRING) << k;
    EXPECT_GT(signed_area(block, d), 0.0); // turned counter-clockwise
    // The gap closed at its midpoint (0.1, 0, 0), where two of the strings now meet.
    int at_join = 0;
    // Turning the contour can change which curves meet at the join and which of their ends do so.
    // Both ends of all four are searched, and exactly two hits mean that one curve ends where the
    // next starts.
    for (int k = 0; k < 4; ++k) {
        double ends[6];
        ASSERT_EQ(curve_end_points(block.gco_data, d->curve_ids[k], ends), 0);
        for (int e = 0; e < 2; ++e)
            if (std::fabs(ends[3 * e] - 0.1) < 1e-12 && std::fabs(ends[3 * e + 1]) < 1e-12)
                ++at_join;
    }
    EXPECT_EQ(at_join, 2);
}

TEST_F(Catia4PrimitiveTest, EntityEstimateByPrimitiveKind)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    const std::vector<double> z0 = {0, 0, 1, 0}, z5 = {0, 0, 1, -5};
    // The expected values are the estimate made before anything is read. The last case passes the
    // solid itself as the primitive and still counts 1.
    struct Case {
        const char* name;
        uint32_t primitive;
        int count;
    } cases[] = {
        {"a sphere",
         catia4_add_primitive(b, 5, doubles_at(72, {{32, {2.0, 1.0, 0, 0, 0}}}), moved(0, 0, 0)),
         1},
        {"a prism of four lines",
         catia4_add_primitive(b, PRISM, prism_fields({0, 0, 1}, z0, z5, {4}), moved(0, 0, 0),
                              polygon(b, square)),
         44},
        // The count is the file's: no more curves than the entry links.
        {"a prism claiming six curves of four",
         catia4_add_primitive(b, PRISM, prism_fields({0, 0, 1}, z0, z5, {6}), moved(0, 0, 0),
                              polygon(b, square)),
         44},
        {"a projection",
         catia4_add_primitive(b, 14,
                              doubles_at(120, {{24, {0, 0, 2}}, {48, {0, 1, 0, 0, 0, 1, 0, 0, 0}}}),
                              moved(0, 0, 0)),
         16},
        {"no primitive", solid, 1},
    };
    load(b);
    // The function takes its arguments by address, so even the constants need variables.
    const int model = 1, workspace = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int s = static_cast<int>(solid), p = static_cast<int>(c.primitive);
        // Starting from -1, which is no expected count, shows that the call has set the value.
        int count = -1, ier = 0;
        count_primitive_entities_v4(&model, &s, &p, &workspace, &count, &ier);
        EXPECT_EQ(count, c.count);
    }
}

TEST_F(Catia4PrimitiveTest, PipeFacetToleranceFromItsFacetCount)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    // An open path of two lines with a gap of 0.01 between them, at x = 10 and 10.01. The radius
    // of 10 stands at byte 24 and the facet count at byte 22.
    auto pipe = [&](int facets) {
        Bytes f = doubles_at(40, {{24, {10.0}}});
        put_be16(f, 22, facets);
        put_be16(f, 32, 0);
        put_be16(f, 34, 2);
        return catia4_add_primitive(
            b, PIPE, f, moved(0, 0, 0),
            {add_line(b, {0, 0, 0}, {10, 0, 0}), add_line(b, {10.01, 0, 0}, {20, 0, 0})});
    };
    const uint32_t one = pipe(1), none = pipe(0);
    load(b);
    const Csg_Step_Result r = step(solid, one);
    ASSERT_EQ(r.status, 0);
    const GCO_Ppipe* p = psol_at(r.gco_id)->prim.ppipe;
    // The facets divide a quarter turn. One facet spans 90 degrees, and its chord lies 10 (1 - cos
    // 45) = 2.9289 inside the circle at its middle; that distance is the tolerance.
    EXPECT_NEAR(p->tolerance, 10.0 * (1.0 - std::cos(std::atan(1.0))), 1e-12);
    EXPECT_NEAR(p->tolerance, 2.9289, 5e-5);
    EXPECT_STREQ(p->outer_radius_exp, "10");
    ASSERT_EQ(p->num_curves, 2);
    double a[6], c[6];
    ASSERT_EQ(curve_end_points(block.gco_data, p->curve_ids[0], a), 0);
    ASSERT_EQ(curve_end_points(block.gco_data, p->curve_ids[1], c), 0);
    // The end of the first line and the start of the second both move to the middle of the gap,
    // (10 + 10.01) / 2.
    EXPECT_NEAR(a[3], 10.005, 1e-12);
    EXPECT_NEAR(c[0], 10.005, 1e-12);
    // A facet count of 0 divides the quarter turn by nothing.
    EXPECT_EQ(step(solid, none).status, 1889);
}

namespace {

// Sub-record 14 of a vase in the plane y = 0 about an axis through point along dir.
Bytes vase_fields(const Point& point, const Point& dir, double start, double end, int closed,
                  int curves)
{
    // After the axis come the two angles at byte 72, in radians, and the contour plane y = 0 at
    // byte 88. The closed flag and the curve count fill the last four bytes.
    Bytes f = doubles_at(124, {{24, dir}, {48, point}, {72, {start, end}}, {88, {0, 1, 0, 0}}});
    put_be16(f, 120, closed);
    put_be16(f, 122, curves);
    return f;
}

} // namespace

TEST_F(Catia4PrimitiveTest, VaseAxisAndAnglesChecked)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    // Twice atan(1) is about 1.5708 radians, or 90 degrees, which is why the end angle is expected
    // as the text "90".
    const double half_turn = 2.0 * std::atan(1.0);
    // Both ends lie on the z axis. Left open, the profile has three lines; closed, a fourth runs
    // along the axis itself.
    const std::vector<Point> to_axis = {{0, 0, 0}, {5, 0, 0}, {5, 0, 10}, {0, 0, 10}};
    // Both ends off the axis, on either side of it, at one height: nothing to close with.
    const std::vector<Point> across = {{5, 0, 5}, {5, 0, 10}, {-5, 0, 10}, {-5, 0, 5}};
    // The curve count is taken from the lines made, so the flag and the count agree: 1 and 4 for a
    // closed profile, 0 and 3 for an open one.
    auto vase = [&](const Point& point, const Point& dir, const std::vector<double>& trasfc,
                    bool closed, const std::vector<Point>& profile) {
        const std::vector<uint32_t> lines = polygon(b, profile, closed);
        return catia4_add_primitive(
            b, VASE,
            vase_fields(point, dir, 0, half_turn, closed ? 1 : 0, static_cast<int>(lines.size())),
            trasfc, lines);
    };
    // An axis parallel to the plane has two outcomes besides silence or failure: at 0.02 off it
    // the solid is still built, but the message is logged and read_status becomes 1. An axis
    // tilted out of the plane fails. Mirroring reverses the turn, so 0 to 90 becomes -90 to -0,
    // the sign on zero coming from negating the start angle.
    struct Case {
        const char* name;
        uint32_t vase;
        int status, read_status;
        bool reported;
        const char* start_text;
        const char* end_text;
        const char* error = nullptr;
    } cases[] = {
        {"axis 0.005 off the plane", vase({0, 0.005, 0}, {0, 0, 1}, moved(0, 0, 0), false, to_axis),
         0, 0, false, "0", "90"},
        {"axis 0.02 off the plane", vase({0, 0.02, 0}, {0, 0, 1}, moved(0, 0, 0), false, to_axis),
         0, 1, true, "0", "90"},
        {"mirrored placement", vase({0, 0, 0}, {0, 0, 1}, moved(0, 0, 0, -1, 1, 1), false, to_axis),
         0, 0, false, "-90", "-0"},
        {"closed profile opened on its axis",
         vase({0, 0, 0}, {0, 0, 1}, moved(0, 0, 0), true, to_axis), 0, 0, false, "0", "90"},
        {"axis out of the plane", vase({0, 0, 0}, {0, 0.02, 1}, moved(0, 0, 0), false, to_axis), -1,
         0, false, "", ""},
        {"ends on either side of the axis",
         vase({0, 0, 0}, {0, 0, 1}, moved(0, 0, 0), false, across), -1, 0, false, "", "",
         "Error: in open contour closure - end points coincident\n"},
    };
    load(b);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a 1 left by the one before is not taken for this one's
        // result.
        run_status.read_status = 0;
        capture_all();
        const Csg_Step_Result r = step(solid, c.vase);
        const std::string log = take_log();
        EXPECT_EQ(r.status, c.status) << log;
        EXPECT_EQ(run_status.read_status, c.read_status);
        // Compared with a flag, so the test also fails if the message appears in a case that
        // should not report it.
        EXPECT_EQ(
            log.find("Error: in rotational solid definition - axis is not in contour plane\n") !=
                std::string::npos,
            c.reported);
        // A failed step leaves no record to examine, so these cases check the log and go on to the
        // next.
        if (c.status != 0) {
            EXPECT_NE(log.find("Invalid rotational solid\n"), std::string::npos);
            if (c.error) {
                EXPECT_NE(log.find(c.error), std::string::npos) << log;
            }
            continue;
        }
        const GCO_Prswp* p = psol_at(r.gco_id)->prim.prswp;
        EXPECT_STREQ(p->start_angle_exp, c.start_text);
        EXPECT_STREQ(p->end_angle_exp, c.end_text);
        // The profile ends up open in each good case. The closed one loses its line along the
        // axis, which leaves three curves there too.
        EXPECT_EQ(p->contour->sols[0]->closed, 0);
        EXPECT_EQ(p->contour->sols[0]->doms[0]->num_curves, 3);
    }
}

namespace {

// A circle element of the radius about (cx, cy) in the xy plane (a curve
// element whose first sub-record is its conic, its plane at link 14).
uint32_t add_circle(Catia4Builder& b, double cx, double cy, double r)
{
    // The nine values are interleaved by component: origin (0, 0, 0), then the axes (1, 0, 0) and
    // (0, 1, 0).
    const uint32_t plane = catia4_add_element(
        b, typed(4), {{2, model_doubles({0, 1, 0, 0, 0, 1, 0, 0, 0}, b.flavour)}});
    Catia4Entry c = typed(3);
    // The plane has to stand in the fifth link, so four empty links go before it.
    c.links = {0, 0, 0, 0, catia4_entry_of(b, plane)};
    // Eight times atan(1) is a full turn, about 6.2832, so the parameter range from 0 to two_pi
    // makes the circle closed.
    const double two_pi = 8.0 * std::atan(1.0);
    return catia4_entry_of(
        b, catia4_add_element(b, c, {{2, model_doubles({0, cx, cy, r, 0, 0, two_pi}, b.flavour)}}));
}

} // namespace

TEST_F(Catia4PrimitiveTest, PyramidOfOneCircleIsSplitBeforeItsJoin)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    // The apex (0, 0, 7) is followed by the contour plane z = 0, and the curve count of 1 goes at
    // byte 82. The placement then carries the apex to (1, 0, 7).
    Bytes f = doubles_at(84, {{24, {0, 0, 7}}, {48, {0, 0, 1, 0}}});
    put_be16(f, 82, 1);
    const uint32_t pyramid =
        catia4_add_primitive(b, PYRAMID, f, moved(1, 0, 0), {add_circle(b, 0, 0, 3)});
    load(b);
    const Csg_Step_Result r = step(solid, pyramid);
    ASSERT_EQ(r.status, 0);
    const GCO_Pprmd* p = psol_at(r.gco_id)->prim.pprmd;
    // A full circle starts and ends at one point, so a single curve has no neighbour to be joined
    // to. It is expected back as two.
    ASSERT_EQ(p->num_curves, 2);
    EXPECT_VEC3_NEAR(p->apex, v3(1, 0, 7), 1e-12);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(type_at(p->curve_ids[k]), GCO_PCURVE);
    double a[6], c[6];
    ASSERT_EQ(curve_end_points(block.gco_data, p->curve_ids[0], a), 0);
    ASSERT_EQ(curve_end_points(block.gco_data, p->curve_ids[1], c), 0);
    // The first half ends where the second starts, and the line below checks the way back; both
    // compare x only.
    EXPECT_NEAR(a[3], c[0], 1e-9); // the halves run on from one another
    EXPECT_NEAR(c[3], a[0], 1e-9);
}

TEST_F(Catia4PrimitiveTest, SweepWithTooFewPointersCollectsNoCurves)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    const uint32_t plane = catia4_add_element(
        b, typed(4), {{2, model_doubles({0, 1, 0, 0, 0, 1, 0, 0, 0}, b.flavour)}});
    // One spine curve and four profile curves are claimed, but the primitive below links only two
    // elements, so the profile cannot be collected.
    Bytes f(44, 0);
    put_be16(f, 30, 1); // one spine curve
    put_be16(f, 42, 4); // four profile curves
    const uint32_t sweep = catia4_add_primitive(
        b, SWEEP, f, moved(0, 0, 0), {catia4_entry_of(b, plane), catia4_entry_of(b, plane)});
    load(b);
    capture_all();
    EXPECT_EQ(step(solid, sweep).status, -1); // not read without smart solids
    EXPECT_NE(take_log().find("ERROR  : Unsupported primitive type 23 sweep\n"), std::string::npos);
    // The third argument lets the step read sweeps, so this time the failure comes from the fields
    // and not from the type.
    const Csg_Step_Result r = step(solid, sweep, true);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(take_log().find("getting No. of curves in sweep contour\n"), std::string::npos);
}

namespace {

// A line member of a composite curve from p to q.
Catia4Member line_member(Catia4Flavour f, const Point& p, const Point& q)
{
    // As in add_line, p and q must differ and the range runs from 0 to l. The result is only a
    // member to be placed in a composite, so nothing is added to a builder here.
    const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    return {-10,
            {{3, model_doubles({0, l}, f)},
             {2, model_doubles({d[0] / l, d[1] / l, d[2] / l, p[0], p[1], p[2]}, f)}},
            {},
            0};
}

} // namespace

TEST_F(Catia4PrimitiveTest, ContourOfACurveElementAndOfACompositeCurve)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    // Three sides of the square as one curve element of three straight segments.
    const std::vector<Catia4Segment> sides = {
        {{0, 10}, {0, 0}, {0, 0}}, {{10, 0}, {0, 10}, {0, 0}}, {{10, -10}, {10, 0}, {0, 0}}};
    // Each segment gives a constant and a linear coefficient for x, y and z, with t from 0 to 1.
    // The third, {10, -10}, {10, 0}, runs from (10, 10, 0) to (0, 10, 0).
    const uint32_t curve = catia4_add_element(b, typed(3),
                                              {{3, catia4_curve_limits(1, 3, 0.0, 1.0, b.flavour)},
                                               {2, catia4_curve_segments(sides, b.flavour)}});
    const std::vector<double> z0 = {0, 0, 1, 0}, z5 = {0, 0, 1, -5};
    // The domain count is 2 because it counts links, not the curves they yield: three pieces from
    // the curve element and one line make the four curves expected below.
    const uint32_t pieces =
        catia4_add_primitive(b, PRISM, prism_fields({0, 0, 1}, z0, z5, {2}), moved(0, 0, 0),
                             {catia4_entry_of(b, curve), add_line(b, {0, 10, 0}, {0, 0, 0})});
    const uint32_t composite =
        catia4_add_composite(b, nullptr, 4,
                             {line_member(b.flavour, {0, 0, 0}, {10, 0, 0}),
                              line_member(b.flavour, {10, 0, 0}, {10, 10, 0}),
                              line_member(b.flavour, {10, 10, 0}, {0, 10, 0}),
                              line_member(b.flavour, {0, 10, 0}, {0, 0, 0})},
                             "FRAME");
    const uint32_t framed = catia4_add_primitive(b, PRISM, prism_fields({0, 0, 1}, z0, z5, {1}),
                                                 moved(0, 0, 0), {catia4_entry_of(b, composite)});
    load(b);
    // New entities are appended, so this is the slot the step fills first.
    const int first = block.num_ents;
    Csg_Step_Result r = step(solid, pieces);
    ASSERT_EQ(r.status, 0);
    const GCO_Cont_Dom* d = psol_at(r.gco_id)->prim.plswp->contour->sols[0]->doms[0];
    ASSERT_EQ(d->num_curves, 4);
    // The curve's three pieces in consecutive slots, each with the curve's id.
    for (int id = first; id < first + 3; ++id) {
        EXPECT_EQ(type_at(id), GCO_PCURVE);
        EXPECT_EQ(block.gco_data[id].he_id, static_cast<int>(curve));
    }
    // The element's number maps to the last of its pieces; the others are found only in the slots
    // before it.
    EXPECT_EQ(gco_ids[curve], first + 2);
    EXPECT_GT(signed_area(block, d), 0.0);
    // Taken again, since the first prism has used slots of its own.
    const int members = block.num_ents;
    r = step(solid, framed);
    ASSERT_EQ(r.status, 0);
    d = psol_at(r.gco_id)->prim.plswp->contour->sols[0]->doms[0];
    ASSERT_EQ(d->num_curves, 4);
    for (int id = members; id < members + 4; ++id)
        EXPECT_EQ(block.gco_data[id].he_id, static_cast<int>(composite));
    // As with the curve element, four members fill consecutive slots under the composite's number,
    // and the map keeps the last.
    EXPECT_EQ(gco_ids[composite], members + 3);
}
