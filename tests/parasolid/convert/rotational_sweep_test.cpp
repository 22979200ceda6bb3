/*
 * Checks how a profile turned about the z axis is converted into a solid's faces, edges and
 * vertices. A test typically stores profile curves in a Revolve_Model, passes their slot ids to
 * sweep(), which wraps them in a contour and a primitive, and then calls run(), which fills a
 * Result with the new block. That order matters, because sweep() needs the ids and run() needs the
 * primitive. Expected sizes and slot numbers are formulas in the number of profile curves n, since
 * the block has a fixed order: body, surface and face pairs, edges, the edges' curves, vertices.
 * Other tests call the builders or the rotation helper directly.
 */
#include "parasolid/convert/rotational_sweep.h"

#include "runtime/settings.h"
#include "tests/parasolid/convert/convert_test_support.h"

using namespace convert_test;

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kDeg = kPi / 180.0;

// A model of profile curves in the xz plane (contour normal x cross z = -y) and a rotational
// sweep about the z axis through the origin.
struct Revolve_Model {
    Slot_Block model;
    // Slot of the primitive that run() converts. It is -1 until sweep() sets it, so sweep() has to
    // come first; a test may also point it at another record.
    int prim = -1;

    int add(int type, void* record) { return model.add(type, record); }
    // Joins successive points by lines and returns their slot ids in order. Four points give four
    // lines when closed, the last one running back to the first point, and three when open.
    std::vector<int> chain(const std::vector<Vec3>& p, bool close)
    {
        std::vector<int> ids;
        const size_t n = close ? p.size() : p.size() - 1;
        for (size_t i = 0; i < n; ++i) {
            const Vec3& a = p[i];
            const Vec3& b = p[(i + 1) % p.size()];
            ids.push_back(add(GCO_STRING, line(a.x, a.y, a.z, b.x, b.y, b.z)));
        }
        return ids;
    }
    // The nesting of solids is contour solid, then domain, then curve ids: {{a}, {b}} is two
    // solids, {{a, b}} is one solid with two domains. Angles are in radians. The closed flag
    // applies to the whole contour.
    GCO_Prswp* sweep(const std::vector<std::vector<std::vector<int>>>& solids, double start,
                     double end, int closed = 1)
    {
        GCO_Prswp* r = create_prswp(GCO_MODE_EMPTY);
        r->contour = contour(solids, frame({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), closed);
        r->axis_point = {0, 0, 0};
        r->axis_dir = {0, 0, 1};
        r->start_angle = start;
        r->end_angle = end;
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_VASE);
        psol->prim.prswp = r;
        prim = model.add(GCO_PSOL, psol);
        // The converted bodies are expected to take their ids from this one: 700 for the first
        // solid, 701 for the second.
        model.block()->gco_data[prim].he_id = 700;
        return r;
    }
    // Passes the whole entity table along with the primitive, because the contour names its curves
    // by slot index.
    int run(Result* r)
    {
        GCO_Block* b = model.block();
        return rotational_sweep_to_brep(&b->gco_data[prim], b->gco_data, b->num_ents, &r->slots,
                                        &r->count);
    }
    // Spans radius 10 to 20 and height 0 to 10. It stays clear of the axis, so a full turn makes a
    // ring.
    std::vector<int> square()
    {
        return chain({{10, 0, 0}, {20, 0, 0}, {20, 0, 10}, {10, 0, 10}}, true);
    }
};

// Distance from the z axis. Height is ignored, which is right only because sweep() puts the axis
// on z through the origin.
double vertex_radius(Result& r, int id)
{
    const Vec3& p = r.rec<GCO_Vertex>(id)->org;
    return std::sqrt(p.x * p.x + p.y * p.y);
}

TEST(RotationalSweep, ClosedSquareFullTurnHasTwoFacesPerCurve)
{
    Revolve_Model m;
    m.sweep({{m.square()}}, 0.0, 2 * kPi);
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    const int n = 4;
    // 14n + 1 is one body, 2n faces with a surface each (4n), 4n edges with a curve each (8n) and
    // 2n vertices. For n = 4 that makes 57.
    ASSERT_EQ(r.count, 14 * n + 1);
    EXPECT_EQ(joined(r.check(0, 1)), ""); // a ring: one through hole
    EXPECT_EQ(r.slots[0].he_id, 700);
    EXPECT_EQ(brep_face_count(r.rec<GCO_Brep>(0)), 8u);
    // Surface j sits at slot 2j + 1 and its face right after it at 2j + 2.
    for (int j = 0; j < 2 * n; ++j) EXPECT_EQ(r.type(2 * j + 1), GCO_SREVOLUTION);
    // The faces over 0..pi, then pi..2pi; the second row of vertices at pi.
    EXPECT_DOUBLE_EQ(r.rec<GCO_Srev>(1)->start_angle, 0.0);
    EXPECT_DOUBLE_EQ(r.rec<GCO_Srev>(1)->end_angle, kPi);
    // The first n surfaces cover the first half turn, so slot 2n + 1 = 9 is where the second half
    // starts.
    EXPECT_DOUBLE_EQ(r.rec<GCO_Srev>(2 * n + 1)->end_angle, 2 * kPi);
    const int V1 = 1 + 4 * n + 8 * n;
    // The vertices begin at slot 49 for n = 4. The row at pi starts n later, and its first vertex
    // is (10, 0, 0) turned to (-10, 0, 0).
    EXPECT_NEAR(r.rec<GCO_Vertex>(V1 + n)->org.x, -10.0, 1e-12);
    // Face 0: copy at 0, arc of its end point, copy at pi, arc of its start point.
    GCO_Face* f = r.rec<GCO_Face>(2);
    const int E1 = 2 * 2 * n + 1;
    EXPECT_EQ(f->dirn, -1); // the profile lies on the r side of the axis
    // Edge records come in rows of n: the profile copies at 0, the arcs of the first half, then
    // the copies at pi. The arc at E1 + n + 1 starts from the end of curve 0, which is the start
    // of curve 1.
    const int edges[4] = {E1, E1 + n + 1, E1 + 2 * n, E1 + n};
    const int dirs[4] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f->edgeptr[i], edges[i]);
        EXPECT_EQ(f->direction[i], dirs[i]);
        EXPECT_EQ(f->edgecurve[i]->iges_type, 1);
    }
    EXPECT_DOUBLE_EQ(f->edgecurve[1]->points[0], 1.0); // (u1, 0): a string runs 0 .. 1
    // A pole takes four numbers, u, v, 0 and weight, so index 5 is the v of the second pole: this
    // side runs from (1, 0) to (1, pi).
    EXPECT_DOUBLE_EQ(f->edgecurve[1]->points[5], kPi);
}

TEST(RotationalSweep, NearlyFullTurnIsBuiltWithExactHalves)
{
    // 359.5 degrees is a full turn: the second row lies at exactly pi, on the arcs.
    Revolve_Model m;
    m.sweep({{m.chain({{50, 0, 0}, {60, 0, 0}, {60, 0, 10}, {50, 0, 10}}, true)}}, 0.0,
            359.5 * kDeg);
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    ASSERT_EQ(r.count, 57);
    EXPECT_EQ(joined(r.check(0, 1, 1e-9)), "");
    // Slot 53 is the first vertex of the second row. Halving 359.5 degrees instead would put it at
    // 179.75 degrees, with y about 0.22 rather than 0.
    EXPECT_NEAR(r.rec<GCO_Vertex>(53)->org.x, -50.0, 1e-12);
    EXPECT_NEAR(r.rec<GCO_Vertex>(53)->org.y, 0.0, 1e-12);
}

struct Turn_Case {
    double start_deg, end_deg;
    int slots;        // for the square, n = 4
    double split_deg; // end of the first segment
};

// A partial turn adds two caps. Up to a half turn there is one segment: 1 + 2(n + 2) + 6n + 2n =
// 10n + 5 slots. Beyond it there are two segments and a middle row of copies: 1 + 2(2n + 2) + 10n
// + 3n = 17n + 5.
TEST(RotationalSweep, TurnsChooseTheirBuilder)
{
    const Turn_Case cases[] = {
        {0, 358, 17 * 4 + 5, 179},  // over a half turn
        {30, 300, 17 * 4 + 5, 165}, // split at 135 degrees from the start
        {0, 180, 10 * 4 + 5, 180},  // exactly pi: one segment
        {10, 100, 10 * 4 + 5, 100}, {-45, 0, 10 * 4 + 5, 0},
    };
    for (const Turn_Case& c : cases) {
        SCOPED_TRACE(c.end_deg);
        Revolve_Model m;
        m.sweep({{m.square()}}, c.start_deg * kDeg, c.end_deg * kDeg);
        Result r;
        ASSERT_EQ(m.run(&r), 0);
        ASSERT_EQ(r.count, c.slots);
        EXPECT_EQ(joined(r.check()), "");
        EXPECT_NEAR(r.rec<GCO_Srev>(1)->start_angle, c.start_deg * kDeg, 1e-12);
        EXPECT_NEAR(r.rec<GCO_Srev>(1)->end_angle, c.split_deg * kDeg, 1e-12);
        // The first vertex row lies at the start angle, radius 10.
        const int V1 = r.count - (c.slots == 45 ? 8 : 12);
        // Vertices close the block, in two rows of four for one segment and three rows for two, so
        // stepping back 8 or 12 slots reaches the first row.
        const Vec3& p = r.rec<GCO_Vertex>(V1)->org;
        EXPECT_NEAR(std::atan2(p.y, p.x), c.start_deg * kDeg, 1e-12);
        EXPECT_NEAR(vertex_radius(r, V1), 10.0, 1e-12);
    }
}

TEST(RotationalSweep, TwoContourSolidsFullTurn)
{
    Revolve_Model m;
    auto tri = m.chain({{30, 0, 0}, {40, 0, 0}, {30, 0, 8}}, true);
    m.sweep({{m.square()}, {tri}}, 0.0, 2 * kPi);
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    // Each solid has its own body record, 57 slots for the square and 43 for the triangle, in one
    // shared block.
    ASSERT_EQ(r.count, 14 * 4 + 14 * 3 + 2);
    EXPECT_EQ(joined(r.check(0, 1)), "");
    EXPECT_EQ(joined(r.check(57, 1)), "");
    EXPECT_EQ(r.slots[57].he_id, 701);
    // Face ids are indices into the shared block, not offsets from the second body, so none may
    // fall below that body's own slot.
    for (int k = 0; k < 6; ++k) EXPECT_GE(r.rec<GCO_Brep>(57)->faceid[k], 57);
}

TEST(RotationalSweep, OpenProfileWithEndsOnTheAxisIsSnappedAndHasNoDiscs)
{
    Revolve_Model m;
    // The ends lie 0.1 before and 0.2 past the axis, near enough to be pulled onto it.
    auto ids = m.chain({{0.1, 0, 0}, {10, 0, 0}, {10, 0, 10}, {-0.2, 0, 10}}, false);
    m.sweep({{ids}}, 0.0, 2 * kPi, 0);
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    const int n = 3;
    // An end on the axis sweeps no arc and has one vertex instead of two. With both ends there, 1
    // + 12 + 20 + 6 = 39 slots remain for n = 3.
    ASSERT_EQ(r.count, 14 * n - 3);
    EXPECT_EQ(joined(r.check()), "");
    EXPECT_EQ(brep_face_count(r.rec<GCO_Brep>(0)), 6u);
    // Edge id 0 marks a side of the face that has shrunk to a point. Sides 1 and 3 are the arcs of
    // the curve's end and start.
    EXPECT_EQ(r.rec<GCO_Face>(2)->edgeptr[3], 0); // the start of curve 0 on the axis
    EXPECT_EQ(r.rec<GCO_Face>(6)->edgeptr[1], 0); // the end of curve 2
    // The snap is written back into the model's own lines. Points are x, y, z triples, so index 3
    // is the x of the line's second point.
    EXPECT_DOUBLE_EQ(m.model.rec<GCO_String>(ids[0])->sections[0].points[0], 0.0);
    EXPECT_DOUBLE_EQ(m.model.rec<GCO_String>(ids[2])->sections[0].points[3], 0.0);
}

TEST(RotationalSweep, SinglePcurveWithEndsNearTheAxisIsSnappedAfterItsTrim)
{
    // A cubic from (0.1, 0, -5) out to x = 8 and back to (-0.2, 0, 5), trimmed to its whole
    // range: both ends move onto the axis in the model, the reference is its middle.
    Revolve_Model m;
    auto* bow =
        nurbs(3, {0.1, 0, -5, 1, 8, 0, -5, 1, 8, 0, 5, 1, -0.2, 0, 5, 1}, {0, 0, 0, 1, 1, 1});
    bow->trim = 1;
    bow->extents[0] = 0.0;
    bow->extents[1] = 1.0;
    const int id = m.add(GCO_PCURVE, bow);
    m.sweep({{{id}}}, 0.0, 2 * kPi, 0);
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    ASSERT_EQ(r.count, 11);
    EXPECT_EQ(joined(r.check()), "");
    EXPECT_EQ(r.slots[0].he_id, 700);
    GCO_Pcurve* snapped = m.model.rec<GCO_Pcurve>(id);
    // The trim flag is expected to be cleared once the end poles have moved.
    EXPECT_EQ(snapped->trim, 0);
    // Poles are stored relative to the curve's origin, so the true x is the sum. Index 12 is the x
    // of the fourth pole, at four numbers a pole.
    EXPECT_DOUBLE_EQ(snapped->points[0] + snapped->origin.x, 0.0);
    EXPECT_DOUBLE_EQ(snapped->points[12] + snapped->origin.x, 0.0);
    EXPECT_EQ(r.rec<GCO_Face>(2)->dirn, -1); // the middle lies on the r side
}

TEST(RotationalSweep, HalfCircleFromPoleToPoleIsABall)
{
    Revolve_Model m;
    // The conic in the xz plane: angles -90 .. 90 degrees run from (0,0,-5) through (5,0,0).
    const double v[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    m.sweep({{{m.add(GCO_CONIC, create_conic(GCO_CONIC_ARC, v, 5.0, -kPi / 2, kPi / 2, orient))}}},
            0.0, 2 * kPi, 0);
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    // One curve with both ends on the axis: 14 - 3 = 11 slots, with two faces, two edges and the
    // two poles as vertices.
    ASSERT_EQ(r.count, 11);
    EXPECT_EQ(joined(r.check()), "");
    EXPECT_EQ(r.rec<GCO_Srev>(1)->generator->curve_type, GCO_CONIC);
}

TEST(RotationalSweep, ConicEndsNearTheAxisAreNotMoved)
{
    // The half circle about (0.1, 0, 0): its ends lie 0.1 off the axis, within 0.25. The vertices
    // go onto the axis; the conic in the model stays as it was.
    Revolve_Model m;
    const double v[3] = {0.1, 0, 0}, orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    const int id = m.add(GCO_CONIC, create_conic(GCO_CONIC_ARC, v, 5.0, -kPi / 2, kPi / 2, orient));
    m.sweep({{{id}}}, 0.0, 2 * kPi, 0);
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    ASSERT_EQ(r.count, 11);
    const GCO_Conic* c = m.model.rec<GCO_Conic>(id);
    EXPECT_DOUBLE_EQ(c->vertex.x, 0.1);
    EXPECT_DOUBLE_EQ(c->start_angle, -kPi / 2);
    // The two poles take the last slots, 9 and 10, after the body, two surface and face pairs, two
    // edges and two curves.
    EXPECT_DOUBLE_EQ(r.rec<GCO_Vertex>(9)->org.x, 0.0);
    EXPECT_DOUBLE_EQ(r.rec<GCO_Vertex>(10)->org.x, 0.0);
}

TEST(RotationalSweep, OpenProfileWithEndsOffTheAxis)
{
    struct Case {
        double end_deg;
        // k counts the ends off the axis and N = n + k adds a straight line from each to the axis.
        // In a full turn such an end costs 7 more slots: a plane, a disc, two arcs with their
        // curves and one extra vertex.
        int slots; // n = 3, k = 2, N = 5
        int faces;
    };
    // Face counts: 2n + k = 8 for the full turn, N + 2 = 7 for one segment with its caps, 2N + 2 =
    // 12 for two segments.
    const Case cases[] = {{360, 14 * 3 + 14 - 3, 8}, {90, 10 * 5 + 5, 7}, {270, 17 * 5 + 2, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end_deg);
        Revolve_Model m;
        m.sweep({{m.chain({{5, 0, 0}, {10, 0, 0}, {10, 0, 10}, {5, 0, 10}}, false)}}, 0.0,
                c.end_deg * kDeg, 0);
        Result r;
        ASSERT_EQ(m.run(&r), 0);
        ASSERT_EQ(r.count, c.slots);
        EXPECT_EQ((int)brep_face_count(r.rec<GCO_Brep>(0)), c.faces);
        EXPECT_EQ(joined(r.check()), "");
    }
}

TEST(RotationalSweep, OpenProfileWithOneEndOnTheAxisPartialTurn)
{
    for (double end : {90.0, 200.0}) {
        SCOPED_TRACE(end);
        Revolve_Model m;
        m.sweep({{m.chain({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, false)}}, 0.0, end * kDeg, 0);
        Result r;
        ASSERT_EQ(m.run(&r), 0);
        // Two curves and one end off the axis give N = 3, hence 35 slots for 90 degrees and 53 for
        // 200.
        EXPECT_EQ(r.count, end < 180 ? 10 * 3 + 5 : 17 * 3 + 2);
        EXPECT_EQ(joined(r.check()), "");
    }
}

TEST(RotationalSweep, DiscIsTwoRationalHalfCircles)
{
    Revolve_Model m;
    m.sweep({{m.chain({{5, 0, 0}, {10, 0, 0}, {10, 0, 10}, {5, 0, 10}}, false)}}, 0.0, 2 * kPi, 0);
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    GCO_Face* disc = r.rec<GCO_Face>(2); // the first end's disc comes first
    ASSERT_EQ(r.type(1), GCO_PLANE);
    ASSERT_EQ(disc->nedges[0], 2);
    const GCO_Pcurve* half = disc->edgecurve[0];
    // Three quadratic spans of 60 degrees share their end poles, which makes 2 * 3 + 1 = 7.
    ASSERT_EQ(half->npoints, 7);
    const double rho = 5.0, c30 = std::cos(kPi / 6), s60 = std::sin(kPi / 3);
    // Pole 3 is the middle pole of the second span, at 90 degrees. It lies where the end tangents
    // meet, at 5 / cos 30 = 5.77, and is stored without being multiplied by its weight cos 30.
    EXPECT_NEAR(half->points[4 * 3], 0.0, 1e-12);
    EXPECT_NEAR(half->points[4 * 3 + 1], rho / s60, 1e-12);
    EXPECT_NEAR(half->points[4 * 3 + 3], c30, 1e-12);
    // End knots are repeated as often as the degree, not once more, so 7 poles of degree 2 have 8
    // knots.
    const double knots[8] = {0, 0, kPi / 3, kPi / 3, 2 * kPi / 3, 2 * kPi / 3, kPi, kPi};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(half->knots[i], knots[i], 1e-12);
    EXPECT_EQ(half->rational, 1);
    EXPECT_EQ(half->iges_type, 2);
    // The second half starts at (-rho, 0), where the first one ends, so the two close the circle.
    EXPECT_NEAR(disc->edgecurve[1]->points[0], -rho, 1e-12);
}

TEST(RotationalSweep, SectorArcSpans)
{
    const struct {
        double deg;
        // The counts fit spans of at most 60 degrees: 90 / 60 rounds up to 2 and 150 / 60 to 3,
        // while 3 degrees still needs one.
        int spans;
    } cases[] = {{90, 2}, {60, 1}, {3, 1}, {150, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deg);
        Revolve_Model m;
        m.sweep({{m.chain({{5, 0, 0}, {10, 0, 0}, {10, 0, 10}, {5, 0, 10}}, false)}}, 0.0,
                c.deg * kDeg, 0);
        Result r;
        ASSERT_EQ(m.run(&r), 0);
        EXPECT_EQ(joined(r.check()), "");
        GCO_Face* sector = r.rec<GCO_Face>(2);
        EXPECT_EQ(sector->edgecurve[1]->npoints, 2 * c.spans + 1);
    }
}

TEST(RotationalSweep, ProfilePcurveThatIsAnArcBecomesArcEdgesAndGenerator)
{
    Revolve_Model m;
    // A half circle of radius 3 about (15, 0, 5) in the xz plane as a rational pcurve (two
    // spans), from (18, 0, 5) over the top to (12, 0, 5), closed by a line.
    const double w = std::sqrt(0.5);
    auto* arc = nurbs(2, {18, 0, 5, 1, 18, 0, 8, w, 15, 0, 8, 1, 12, 0, 8, w, 12, 0, 5, 1},
                      {0, 0, 1, 1, 2, 2}, 1);
    const int arc_id = m.add(GCO_PCURVE, arc);
    const int chord = m.add(GCO_STRING, line(12, 0, 5, 18, 0, 5));
    // A cubic that is no arc, closing a second profile.
    m.sweep({{{arc_id, chord}}}, 0.0, 2 * kPi);
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    ASSERT_EQ(r.count, 29);
    EXPECT_EQ(joined(r.check(0, 1, 1e-6)), "");
    GCO_Srev* s = r.rec<GCO_Srev>(1);
    ASSERT_EQ(s->generator->curve_type, GCO_CONIC);
    auto* g = static_cast<GCO_Conic*>(s->generator->curve);
    GCO_Face* f = r.rec<GCO_Face>(2);
    // The face's u must follow the generator that replaced the pcurve: it runs over the conic's
    // angles, not over the old knots 0 to 2.
    EXPECT_DOUBLE_EQ(f->edgecurve[0]->points[0], g->start_angle);
    EXPECT_DOUBLE_EQ(f->edgecurve[0]->points[4], g->end_angle);
    const int E1 = 2 * 4 + 1;
    // Curves follow the 4n = 8 edge records, so this is the curve of the first edge.
    EXPECT_EQ(r.type(E1 + 8), GCO_CONIC); // the copy of the arc at 0
}

TEST(RotationalSweep, PcurveThatIsNoArcStaysAPcurve)
{
    Revolve_Model m;
    auto* bump =
        nurbs(3, {20, 0, 0, 1, 25, 0, 3, 1, 25, 0, 7, 1, 20, 0, 10, 1}, {0, 0, 0, 2, 2, 2});
    const int id = m.add(GCO_PCURVE, bump);
    auto rest = m.chain({{20, 0, 10}, {10, 0, 10}, {10, 0, 0}, {20, 0, 0}}, false);
    std::vector<int> loop{id};
    loop.insert(loop.end(), rest.begin(), rest.end());
    m.sweep({{loop}}, 0.0, 100 * kDeg);
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    ASSERT_EQ(r.count, 45);
    EXPECT_EQ(joined(r.check()), "");
    EXPECT_EQ(r.rec<GCO_Srev>(1)->generator->curve_type, GCO_PCURVE);
    EXPECT_DOUBLE_EQ(r.rec<GCO_Face>(2)->edgecurve[0]->points[4], 2.0); // u1: the last knot
    // Six faces fill slots 1 to 12 and 3n = 12 edges fill 13 to 24, so slot 25 holds the first
    // edge curve.
    EXPECT_EQ(r.type(2 * 6 + 1 + 12), GCO_PCURVE);                      // the copy at a0
}

// Skips the choice of builder made by rotational_sweep_to_brep, so the angle and the closed flag
// have to suit the builder named in the case.
TEST(RotationalSweep, BuildersCalledDirectly)
{
    using Builder = int (*)(const GCO_Data*, GCO_Data*, int, GCO_Data**, int*);
    struct Case {
        Builder build;
        bool closed;
        double deg;
        int slots;
    };
    // The square (n = 4) or the open chain r 5 -> 10 -> 10 -> 5 (n = 3, k = 2, N = 5).
    const Case cases[] = {
        {revolve_closed_full_turn, true, 360, 57}, {revolve_closed_over_half, true, 200, 73},
        {revolve_closed_up_to_half, true, 45, 45}, {revolve_open_full_turn, false, 360, 53},
        {revolve_open_over_half, false, 200, 87},  {revolve_open_up_to_half, false, 45, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        Revolve_Model m;
        auto ids = c.closed ? m.square()
                            : m.chain({{5, 0, 0}, {10, 0, 0}, {10, 0, 10}, {5, 0, 10}}, false);
        m.sweep({{ids}}, 0.0, c.deg * kDeg, c.closed ? 1 : 0);
        GCO_Block* b = m.model.block();
        Result r;
        ASSERT_EQ(c.build(&b->gco_data[m.prim], b->gco_data, b->num_ents, &r.slots, &r.count), 0);
        EXPECT_EQ(r.count, c.slots);
        // Only a closed profile turned all the way round leaves a through hole; the other shapes
        // have none.
        EXPECT_EQ(joined(r.check(0, c.closed && c.deg == 360 ? 1 : 0)), "");
    }
}

TEST(RotationalSweep, ClosedProfileWithAnArcHasConicCaps)
{
    // The half disc: an arc conic from (18, 0, 5) over the top to (12, 0, 5), closed by its chord,
    // turned 120 degrees: the caps' (u,v) curves come from the conic's exact pcurve.
    Revolve_Model m;
    // The centre is given in the conic's own frame. The columns of orient are its axes, (1, 0, 0),
    // (0, 0, 1) and (0, -1, 0), so (15, 5, 0) means (15, 0, 5) in the model.
    const double v[3] = {15, 5, 0}, orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    const int arc = m.add(GCO_CONIC, create_conic(GCO_CONIC_ARC, v, 3.0, 0.0, kPi, orient));
    const int chord = m.add(GCO_STRING, line(12, 0, 5, 18, 0, 5));
    m.sweep({{{arc, chord}}}, 0.0, 120 * kDeg);
    Result r;
    ASSERT_EQ(m.run(&r), 0);
    ASSERT_EQ(r.count, 10 * 2 + 5);
    EXPECT_EQ(joined(r.check()), "");
    // Slots 1 to 4 hold the two revolved faces with their surfaces, so the first cap's plane is at
    // 5 and its face at 6.
    EXPECT_EQ(r.type(5), GCO_PLANE);
    EXPECT_EQ(r.rec<GCO_Face>(6)->edgecurve[0]->rational, 1);
}

TEST(RotationalSweep, ContourWithoutSolidsGivesAnEmptyBlock)
{
    Revolve_Model m;
    m.sweep({}, 0.0, kPi);
    Result r;
    EXPECT_EQ(m.run(&r), 0);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.slots, nullptr);
}

TEST(RotationalSweep, ErrorsReturnMinusOneWithTheirMessages)
{
    struct Case {
        const char* name;
        void (*set_up)(Revolve_Model* m);
        const char* message;
    };
    const Case cases[] = {
        {"a profile with a hole",
         [](Revolve_Model* m) {
             auto outer = m->square();
             auto inner = m->chain({{12, 0, 2}, {18, 0, 2}, {18, 0, 8}, {12, 0, 8}}, true);
             m->sweep({{outer, inner}}, 0.0, 2 * kPi);
         },
         "Error in rotational sweep - contour solid 0 has 2 domains\n"},
        {"an id beyond the model",
         [](Revolve_Model* m) {
             auto ids = m->square();
             ids[2] = 77;
             m->sweep({{ids}}, 0.0, 2 * kPi);
         },
         "Error - profile curve 77 is not in the model\n"},
        {"an ellipse",
         [](Revolve_Model* m) {
             auto ids = m->square();
             const double v[3] = {0, 0, 0}, o[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
             ids[1] =
                 m->add(GCO_CONIC, create_conic(GCO_CONIC_ELLIPSE, v, 0.0, 2.0, 1.0, 0.0, 1.0, o));
             m->sweep({{ids}}, 0.0, 2 * kPi);
         },
         "Unsupported curve type 2\n"},
        {"another primitive",
         [](Revolve_Model* m) {
             m->sweep({{m->square()}}, 0.0, kPi);
             GCO_Psol* other = create_psol(GCO_FEATURE_FULL, PSOL_CLOSE);
             other->prim.pclos = create_pclos(GCO_MODE_EMPTY);
             // Redirects run() to the new primitive; the valid sweep stays in the model unused.
             m->prim = m->add(GCO_PSOL, other);
         },
         "Error in conversion - not a rotational sweep primitive\n"},
        {"a point",
         [](Revolve_Model* m) {
             auto ids = m->square();
             ids[1] = m->add(GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
             m->sweep({{ids}}, 0.0, kPi);
         },
         "Unsupported curve type 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Revolve_Model m;
        c.set_up(&m);
        quillon_test::Progress_Capture progress;
        Result r;
        int rc = 0;
        const std::string written = progress.written([&] { rc = m.run(&r); });
        EXPECT_EQ(rc, -1);
        EXPECT_NE(written.find(c.message), std::string::npos) << written;
        // A failed conversion has to leave the result empty, with no partly built block.
        EXPECT_EQ(r.slots, nullptr);
        EXPECT_EQ(r.count, 0);
    }
}

TEST(RotationalSweep, AxisRotationCarriesTheFrameXTowardItsY)
{
    // r = x, a = z, n = -y: a quarter turn takes (10, 0, 3) to (0, 10, 3) about the z axis.
    Transform4x3 t{};
    // A positive angle turns r toward -n, here +y, which is the right-handed turn about a.
    axis_rotation_transform({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, kPi / 2, &t);
    const Vec3 p = transform_point(t, {10, 0, 3});
    EXPECT_NEAR(p.x, 0.0, 1e-12);
    EXPECT_NEAR(p.y, 10.0, 1e-12);
    EXPECT_NEAR(p.z, 3.0, 1e-12);
    // About a shifted axis through (1, 1, 0).
    axis_rotation_transform({1, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, kPi, &t);
    // The point lies 2 from the axis in x, so a half turn takes it from x = 3 to x = -1. Leaving
    // out the axis point would give (-3, -1, 0).
    const Vec3 q = transform_point(t, {3, 1, 0});
    EXPECT_NEAR(q.x, -1.0, 1e-12);
    EXPECT_NEAR(q.y, 1.0, 1e-12);
}

} // namespace
