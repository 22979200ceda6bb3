// The loop checks of a face: the signed (u,v) area, the reversal of an edge
// curve, the closure of a single-edge loop, the chaining of a loop's curves
// with its directions and gaps (a null edge on a degenerate side), and the
// orientation of outer and inner loops.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "catia4/read/solids/brep/faces/edge_links.h"
#include "catia4/read/solids/brep/faces/face_domain_check.h"
#include "catia4/read/solids/brep/faces/face_domain_ends.h"
#include "catia4/read/solids/brep/faces/face_elements.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/catia4/uv_block_support.h"

namespace {

using namespace uv_support;

class Catia4DomainTest : public Channel_Test {};

} // namespace

TEST_F(Catia4DomainTest, SignedAreaOfTheUnitSquareAndOfSampledCurves)
{
    Uv_Block u;
    // counter-clockwise polyline of degree 1: -2; its reverse: +2
    const double square[20] = {0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1};
    const double knots[5] = {0, 1, 2, 3, 4}, origin[3] = {0, 0, 0}, ext[2] = {0, 4};
    GCO_Pcurve* c =
        create_pcurve(GCO_PCURVE_NURBS, 1, 5, square, knots, origin, 0, ext, 0, 0, 0, 0, 1);
    double area = 0;
    ASSERT_EQ(uv_curve_signed_area(c, &area), 0);
    EXPECT_DOUBLE_EQ(area, -2.0);
    reverse_uv_curve(c);
    ASSERT_EQ(uv_curve_signed_area(c, &area), 0);
    EXPECT_DOUBLE_EQ(area, 2.0);
    free_pcurve(&c);
    // a quadratic is sampled: from (0,0) by the pole (1,2) to (2,0), y = 4t(1-t) at x = 2t,
    // (3 / 2) x 4 = 4 intervals of 0.5: 0.5 x (0.75 + 1.75 + 1.75 + 0.75) = 2.5
    const double arc[12] = {0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 0, 1};
    const double k2[4] = {0, 0, 1, 1}, e2[2] = {0, 1};
    GCO_Pcurve* q = create_pcurve(GCO_PCURVE_NURBS, 2, 3, arc, k2, origin, 0, e2, 0, 0, 0, 0, 1);
    ASSERT_EQ(uv_curve_signed_area(q, &area), 0);
    EXPECT_NEAR(area, 2.5, 1e-12);
    free_pcurve(&q);
}

TEST_F(Catia4DomainTest, ReversalMirrorsKnotsAndExtentsAndDropsTheCache)
{
    const double pts[12] = {0, 0, 0, 1, 1, 0, 0, 1, 3, 0, 0, 1};
    const double knots[4] = {0, 0.5, 2, 2}, origin[3] = {0, 0, 0}, ext[2] = {0.5, 1.5};
    GCO_Pcurve* c =
        create_pcurve(GCO_PCURVE_NURBS, 2, 3, pts, knots, origin, 1, ext, 0, 0, 0, 0, 1);
    ASSERT_EQ(build_pcurve_eval_cache(c), 0);
    ASSERT_NE(c->eval_cache, nullptr);
    EXPECT_EQ(reverse_uv_curve(c), 0);
    EXPECT_EQ(c->eval_cache, nullptr); // its samples were of the curve as it was
    EXPECT_EQ(std::vector<double>(c->knots, c->knots + 4), (std::vector<double>{0, 0, 1.5, 2}));
    EXPECT_DOUBLE_EQ(c->extents[0], 0.5);
    EXPECT_DOUBLE_EQ(c->extents[1], 1.5);
    EXPECT_EQ(c->points[0], 3);
    EXPECT_EQ(c->points[8], 0);
    free_pcurve(&c);
}

TEST_F(Catia4DomainTest, LoopsAreTurnedCounterClockwiseOutsideAndClockwiseInside)
{
    struct Case {
        const char* name;
        std::vector<Uv> outer, inner;
        bool outer_turned, inner_turned;
    };
    const std::vector<Uv> ccw = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::vector<Uv> cw = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
    const std::vector<Uv> hole_cw = {{1, 1}, {1, 2}, {2, 2}, {2, 1}};
    const std::vector<Uv> hole_ccw = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    const Case cases[] = {
        {"as they should", ccw, hole_cw, false, false},
        {"outer clockwise", cw, hole_cw, true, false},
        {"inner counter-clockwise", ccw, hole_ccw, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Uv_Block u;
        u.plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        GCO_Face* f = make_face(u, {polygon(c.outer), polygon(c.inner)});
        const int first_outer = f->edgeptr[0], first_inner = f->edgeptr[4];
        ASSERT_EQ(check_face_domains(f, &u.block, 16), 0) << text();
        for (int d = 0; d < 2; ++d) {
            const bool turned = d == 0 ? c.outer_turned : c.inner_turned;
            const std::vector<Uv>& corners = d == 0 ? c.outer : c.inner;
            double term = 0;
            for (int k = 4 * d; k < 4 * d + 4; ++k) {
                // every slot runs along the loop (-1 against its 3D curve when turned)
                EXPECT_EQ(f->direction[k], turned ? -1 : 1) << k;
                double a = 0;
                uv_curve_signed_area(f->edgecurve[k], &a);
                term += a;
                const GCO_Pcurve* next = f->edgecurve[4 * d + (k + 1) % 4];
                double e[6];
                pcurve_end_points(f->edgecurve[k], e);
                EXPECT_NEAR(e[3], start_of(next)[0], 1e-12);
                EXPECT_NEAR(e[4], start_of(next)[1], 1e-12);
            }
            EXPECT_LT(d == 0 ? term : -term, 0.0); // -2 x 16 outside, +2 inside
            // a turned loop lists its slots the other way round, from its last
            const int first = d == 0 ? first_outer : first_inner;
            EXPECT_EQ(f->edgeptr[4 * d], turned ? first + 3 : first);
            if (!turned) {
                EXPECT_EQ(start_of(f->edgecurve[4 * d]), corners[0]);
            }
        }
        free_face(&f);
    }
}

TEST_F(Catia4DomainTest, DirectionsComeFromTheEndsAndGapsAreJoinedByTheirTangents)
{
    Uv_Block u;
    u.plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    std::vector<Slot_Spec> loop = polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    std::swap(loop[1].p, loop[1].q); // the second slot's curves run against the loop
    std::swap(loop[1].a, loop[1].b);
    loop[2].p = {4.5, 4}; // a (u,v) gap of 0.5 whose 3D curves meet
    GCO_Face* f = make_face(u, {loop});
    ASSERT_EQ(check_face_domains(f, &u.block, 8), 0) << text();
    EXPECT_EQ(std::vector<int>(f->direction, f->direction + 4), (std::vector<int>{1, -1, 1, 1}));
    // the against-slot's curve now runs in loop order; the gap is closed where the
    // tangent lines cross: (4, 4) on the second curve's line x = 4 and the third's y = 4
    double e[6];
    pcurve_end_points(f->edgecurve[1], e);
    EXPECT_NEAR(e[3], 4.0, 1e-12);
    EXPECT_NEAR(e[4], 4.0, 1e-12);
    EXPECT_EQ(start_of(f->edgecurve[2]), (Uv{4, 4}));
    free_face(&f);
}

TEST_F(Catia4DomainTest, AGapAtADegenerateSideGetsANullEdgeWithinTheFacesRoom)
{
    for (int room : {6, 3}) {
        SCOPED_TRACE(room);
        Uv_Block u;
        const P3 A{0, 0, 0}, B{0, 1, 0}, C{1, 1, 0};
        u.apex_surface(A, B, C);
        // the loop leaves out the collapsed side v = 0 of the (u,v) square
        GCO_Face* f = make_face(
            u, {{{{1, 0}, {1, 1}, A, C}, {{1, 1}, {0, 1}, C, B}, {{0, 1}, {0, 0}, B, A}}}, room);
        const int status = check_face_domains(f, &u.block, room);
        if (room == 3) {
            EXPECT_EQ(status, -1); // no room for the null edge: the face fails
            EXPECT_EQ(f->nedges[0], 3);
        } else {
            ASSERT_EQ(status, 0) << text();
            ASSERT_EQ(f->nedges[0], 4);
            EXPECT_EQ(f->edgeptr[3], 0);
            EXPECT_EQ(f->direction[3], 1);
            double e[6];
            pcurve_end_points(f->edgecurve[3], e);
            EXPECT_EQ((std::vector<double>{e[0], e[1], e[3], e[4]}),
                      (std::vector<double>{0, 0, 1, 0}));
            int surface = -1, curve = -1;
            util_edge_get_links(f->edgecurve[3], &surface, &curve);
            EXPECT_EQ(surface, u.surface);
            EXPECT_EQ(curve, 0);
        }
        free_face(&f);
    }
}

TEST_F(Catia4DomainTest, CurvesThatMeetNeitherInUvNorIn3DAreReported)
{
    Uv_Block u;
    u.plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    std::vector<Slot_Spec> loop = polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    loop[2] = {{3, 6}, {0, 6}, {3, 6, 0}, {0, 6, 0}}; // two units away from the second slot
    GCO_Face* f = make_face(u, {loop});
    EXPECT_EQ(check_face_domains(f, &u.block, 8), -1);
    const std::string log = text();
    EXPECT_NE(
        log.find("  Face edge curves 2 & 3 do not match\n  End points of non-matching curves\n"
                 " 4.000000 0.000000 0.000000 4.000000 4.000000 0.000000\n"
                 " 3.000000 6.000000 0.000000 0.000000 6.000000 0.000000\n"),
        std::string::npos)
        << log;
    free_face(&f);
}

TEST_F(Catia4DomainTest, ASingleEdgeLoopMustCloseIn3D)
{
    struct Case {
        const char* name;
        std::vector<P3> points;
        int status;
        bool warned;
    };
    const Case cases[] = {
        {"closed", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}, 0, false},
        {"gap of a fifth of 0.1", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0.02, 0, 0}}, 0, false},
        {"gap of 0.05", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0.05, 0, 0}}, 0, true},
        {"gap of 0.2", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0.2, 0, 0}}, -1, false},
        {"smaller than the gap",
         {{0, 0, 0}, {0.02, 0, 0}, {0.02, 0.02, 0}, {0.05, 0, 0}},
         -1,
         false},
        {"end farther than its middle", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Uv_Block u;
        const int curve = u.polyline(c.points);
        const size_t before = text().size();
        EXPECT_EQ(check_single_loop_closure(&u.block, curve), c.status);
        const bool warned =
            text().find("Warning: single loop curve gap", before) != std::string::npos;
        EXPECT_EQ(warned, c.warned);
    }
}

// The continuity mode: a (u,v) point counted in spans (its origin added)
// goes to the same place between the surface's distinct knots; a surface
// that is no NURBS net leaves the curve alone.
TEST_F(Catia4DomainTest, SpanCountedUvPointsAreMappedOntoTheKnots)
{
    Uv_Block u;
    // degree 1 in both directions: u knots 0, 0.2, 0.7, 1 over four columns, v knots 0, 1
    const double net[32] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1,
                            0, 1, 0, 1, 1, 1, 0, 1, 2, 1, 0, 1, 3, 1, 0, 1};
    const double uk[4] = {0, 0.2, 0.7, 1}, vk[2] = {0, 1}, zero[3] = {0, 0, 0};
    const int nurbs = u.put(GCO_PSURFACE, create_psurface(GCO_PSURFACE_NURBS, 1, 1, 4, 2, net, 0.0,
                                                          uk, vk, zero, 0, 0, 0, 0, 0, 0, 0));
    u.plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const int plane = u.surface;
    for (int surface : {nurbs, plane}) {
        SCOPED_TRACE(surface == nurbs ? "nurbs" : "plane");
        // (2.5, 0.5) and (1, 0.25) with the curve's origin at u 0.5
        const double pts[8] = {2.0, 0.5, 0, 1, 0.5, 0.25, 0, 1};
        const double knots[2] = {0, 1}, origin[3] = {0.5, 0, 0}, extents[2] = {0, 1};
        const int edge = u.put(GCO_PCURVE, create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, knots, origin,
                                                         0, extents, 0, 0, 0, 0, 1));
        util_edge_uv_to_knots(&u.block, surface, edge);
        const GCO_Pcurve* c = static_cast<GCO_Pcurve*>(u.block.gco_data[edge].entity);
        if (surface == nurbs) {
            EXPECT_NEAR(c->points[0], 0.85, 1e-12);
            EXPECT_NEAR(c->points[1], 0.5, 1e-12);
            EXPECT_NEAR(c->points[4], 0.2, 1e-12);
            EXPECT_NEAR(c->points[5], 0.25, 1e-12);
            EXPECT_EQ(c->origin.x, 0.0);
        } else {
            EXPECT_EQ(c->points[0], 2.0);
            EXPECT_EQ(c->origin.x, 0.5);
        }
    }
}

// The first two (u,v) curves do not meet: the first curve's direction comes
// from the last curve's (u,v) end, or, when that leaves a gap too, from the
// 3D curves; each gap is closed where the tangent lines cross.
TEST_F(Catia4DomainTest, AGapAfterTheFirstCurveTakesItsDirectionFromTheLastOrFrom3D)
{
    for (bool gap_before_first : {false, true}) {
        SCOPED_TRACE(gap_before_first);
        Uv_Block u;
        u.plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        std::vector<Slot_Spec> loop = polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        loop[1].p = {4, 0.5}; // a (u,v) gap of 0.5 after the first curve; the 3D curves meet
        if (gap_before_first) loop[0].p = {0.5, 0};
        GCO_Face* f = make_face(u, {loop});
        ASSERT_EQ(check_face_domains(f, &u.block, 8), 0) << text();
        ASSERT_EQ(f->nedges[0], 4);
        EXPECT_EQ(std::vector<int>(f->direction, f->direction + 4), (std::vector<int>{1, 1, 1, 1}));
        // v = 0 meets u = 4 at (4, 0), and u = 0 meets v = 0 at (0, 0)
        EXPECT_EQ(start_of(f->edgecurve[1]), (Uv{4, 0}));
        EXPECT_EQ(start_of(f->edgecurve[0]), (Uv{0, 0}));
        free_face(&f);
    }
}
