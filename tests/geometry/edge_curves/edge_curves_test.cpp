#include "geometry/edge_curves/edge_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry/curves/curve_convert.h"
#include "geometry/edge_curves/degenerate_edge_curves.h"
#include "geometry/edge_curves/edge_curve_fits.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/degenerate_sides.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "tests/support/progress_capture.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

void expect_line(const GCO_Pcurve* pc, double u0, double v0, double u1, double v1, const char* name)
{
    ASSERT_NE(pc, nullptr) << name;
    double s[2], e[2];
    ASSERT_TRUE(uv_curve_ends(pc, s, e)) << name;
    EXPECT_NEAR(s[0], u0, 1e-12) << name;
    EXPECT_NEAR(s[1], v0, 1e-12) << name;
    EXPECT_NEAR(e[0], u1, 1e-12) << name;
    EXPECT_NEAR(e[1], v1, 1e-12) << name;
}

TEST(VertexLoop, LinesAlongTheDegenerateSide)
{
    const double a = 0.3, apex_u = -1.0 / std::sin(a);
    Block m(6);
    m.put(0, GCO_CONE, cone(1.0, a));
    m.put(1, GCO_VERTEX, make_vertex(0, 0, apex_u * std::cos(a)));
    m.put(2, GCO_SPHERE, sphere(2.0));
    m.put(3, GCO_VERTEX, make_vertex(0, 0, -2));
    m.put(4, GCO_VERTEX, make_vertex(0, 0, 2));
    m.put(5, GCO_VERTEX, make_vertex(0, 1, 2));
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(generate_vertex_loop_data(&m.b, 0, 1, &pc), 0);
    expect_line(pc, apex_u, 2 * kPi, apex_u, 0.0, "cone apex");
    free_pcurve(&pc);
    ASSERT_EQ(generate_vertex_loop_data(&m.b, 2, 3, &pc), 0);
    expect_line(pc, -kPi / 2, 2 * kPi, -kPi / 2, 0.0, "south pole");
    free_pcurve(&pc);
    ASSERT_EQ(generate_vertex_loop_data(&m.b, 2, 4, &pc), 0);
    expect_line(pc, kPi / 2, 0.0, kPi / 2, 2 * kPi, "north pole");
    free_pcurve(&pc);
    {
        Log_Capture log;
        EXPECT_EQ(generate_vertex_loop_data(&m.b, 2, 5, &pc), -1);
        EXPECT_EQ(log.text(), "Error in position of vertex on degenerate surface\n");
    }
    // ids from a file: a slot of another kind or beyond the block fails quietly
    EXPECT_EQ(generate_vertex_loop_data(&m.b, 2, 0, &pc), -1);
    EXPECT_EQ(generate_vertex_loop_data(&m.b, 2, 77, &pc), -1);
    EXPECT_EQ(generate_vertex_loop_data(&m.b, 1, 4, &pc), -1);
    EXPECT_EQ(pc, nullptr);
}

TEST(VertexLoop, SurfacesWithoutOrWithTwoDegenerateDirections)
{
    Block m(3);
    m.put(0, GCO_CYLINDER, cylinder(1.0));
    m.put(1, GCO_VERTEX, make_vertex(1, 0, 0));
    // a net collapsed on its u-low column and its v-low row
    m.put(2, GCO_PSURFACE, make_net(1, 1, {0, 0, 1}, {0, 0, 1}, [](int i, int j) {
              return i == 0 || j == 0 ? std::vector<double>{0, 0, 0}
                                      : std::vector<double>{double(j), double(i), 1};
          }));
    GCO_Pcurve* pc = nullptr;
    Log_Capture log;
    EXPECT_EQ(generate_vertex_loop_data(&m.b, 0, 1, &pc), -1);
    EXPECT_EQ(generate_vertex_loop_data(&m.b, 2, 1, &pc), -1);
    EXPECT_EQ(log.text(), "Error in definition of vertex loop for non-degenerate surface\n"
                          "Error in definition of vertex loop for doubly--degenerate surface\n");
}

// A cone face: entry 0 an edge, entry 1 a degenerate edge at the apex, entry 2 an edge.
struct Cone_Face {
    Block m{3};
    GCO_Face* f;
    double umin, period = 2 * kPi;
    Cone_Face(double prev_end_v, double next_start_v)
    {
        m.put(0, GCO_CONE, cone(1.0, 0.3));
        umin = -1.0 / std::sin(0.3);
        f = make_face(0, {3}, {1, 0, 2});
        m.put(1, GCO_FACE, f);
        f->edgecurve[0] = uv_line(0.5, 1.0, umin, prev_end_v);
        f->edgecurve[2] = uv_line(umin, next_start_v, 0.5, 2.0);
    }
};

// The apex entry's curve made or the entry dropped, with no free of a curve the entry lacks.
int degenerate_edge_quietly(Cone_Face& c)
{
    int rc = -1;
    const std::string out =
        quillon_test::stdout_of([&] { rc = generate_degenerate_edge_data(&c.m.b, 1, 0, 1, 1); });
    EXPECT_FALSE(quillon_test::has_free_error(out)) << out;
    return rc;
}

TEST(DegenerateEdge, RunsDownAlongTheApexOverTheShortWay)
{
    Cone_Face c(0.2 * 2 * kPi, 0.9 * 2 * kPi);
    ASSERT_EQ(degenerate_edge_quietly(c), 0);
    // the previous end moves up one period: 1.2 P down to 0.9 P
    expect_line(c.f->edgecurve[1], c.umin, 1.2 * c.period, c.umin, 0.9 * c.period, "apex edge");
}

TEST(DegenerateEdge, NeighboursThatMeetRemoveTheEntry)
{
    // Meeting exactly is not a gap in (0, 1.01 P]: the edge runs the whole side.
    {
        Cone_Face c(1.0, 1.0);
        ASSERT_EQ(degenerate_edge_quietly(c), 0);
        expect_line(c.f->edgecurve[1], c.umin, 1.0 + c.period, c.umin, 1.0, "full side");
    }
    Cone_Face c(1.0 + 5e-8, 1.0);
    GCO_Pcurve* last = c.f->edgecurve[2];
    ASSERT_EQ(degenerate_edge_quietly(c), 0);
    EXPECT_EQ(c.f->nedges[0], 2);
    EXPECT_EQ(c.f->edgeptr[1], 2);
    EXPECT_EQ(c.f->edgecurve[1], last);
    EXPECT_EQ(c.f->edgecurve[2], nullptr);
}

TEST(DegenerateEdge, FailsWithoutNeighbourCurvesOrOnAWrongIndex)
{
    Cone_Face c(1.0, 2.0);
    free_pcurve(&c.f->edgecurve[2]);
    EXPECT_EQ(generate_degenerate_edge_data(&c.m.b, 1, 0, 1, 1), -1);
    EXPECT_EQ(generate_degenerate_edge_data(&c.m.b, 1, 0, 5, 5), -1);
    EXPECT_EQ(generate_degenerate_edge_data(&c.m.b, 0, 0, 1, 1), -1); // not a face
}

TEST(PeriodicShift, DomainsJoinAcrossTheSeamAndComeIntoTheBox)
{
    Block m(2);
    m.put(0, GCO_CYLINDER, cylinder(1.0));
    const double P = 2 * kPi;
    // domain 0: the second curve starts one period below the first's end;
    // domain 1: a loop one period above the box in v
    GCO_Face* f = make_face(0, {2, 2}, {1, 2, 3, 4});
    m.put(1, GCO_FACE, f);
    f->edgecurve[0] = uv_line(0, 1, 1, 2);
    f->edgecurve[1] = uv_line(1, 2 - P, 0, 1 - P);
    f->edgecurve[2] = uv_line(0, P + 1, 1, P + 2);
    f->edgecurve[3] = uv_line(1, P + 2, 0, P + 1);
    EXPECT_EQ(shift_face_uv_curves_periodic(f, &m.b), 0);
    expect_line(f->edgecurve[1], 1, 2, 0, 1, "joined");
    expect_line(f->edgecurve[2], 0, 1, 1, 2, "placed");
    expect_line(f->edgecurve[3], 1, 2, 0, 1, "placed");
}

TEST(LoopWrap, ALoopOnceRoundACylinder)
{
    Block m(2);
    m.put(0, GCO_CYLINDER, cylinder(1.0));
    const double P = 2 * kPi;
    GCO_Face* f = make_face(0, {2, 2}, {1, 2, 3, 4});
    m.put(1, GCO_FACE, f);
    f->edgecurve[0] = uv_line(0, 0, 0, P / 2);
    f->edgecurve[1] = uv_line(0, P / 2, 0, P);
    f->edgecurve[2] = uv_line(1, P, 1, P / 2);
    f->edgecurve[3] = uv_line(1, P / 2, 1, 0);
    EXPECT_EQ(loop_wrap_direction(&m.b, 1, 0), 2);
    EXPECT_EQ(loop_wrap_direction(&m.b, 1, 1), -2);
    EXPECT_EQ(loop_wrap_direction(&m.b, 1, 7), 0);
    UvBox box{-10000, 0, 10000, P};
    EXPECT_EQ(align_loop_uv_period(f, 0, 0, 1, 0, 0, box), 2);
    EXPECT_EQ(align_loop_uv_period(f, 3, 0, 1, 0, 0, box), -1);
    EXPECT_EQ(align_loop_uv_period(f, 0, 0, 0, 0, 0, box), 0);
}

TEST(EdgeCurveRoutes, UnsupportedCurves)
{
    Block m(4);
    m.put(0, GCO_PLANE, plane_xy());
    m.put(1, GCO_VERTEX, make_vertex(0, 0, 0));
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    Log_Capture log;
    EXPECT_EQ(create_edge_curve(&m.b, 0, 1, 1, 1e-6, ends, &pc), -1);
    EXPECT_EQ(create_edge_curve_alt(&m.b, 0, 99, 1, ends, &pc), -1);
    EXPECT_EQ(log.text(), "Error in creation of edge curve - unsupported curve type 23\n"
                          "Error in creation of edge curve - unsupported curve type 0\n");
    EXPECT_EQ(pc, nullptr);
}

namespace {

// Which builder a route reached: its curve is the one that builder makes.
using Builder = std::function<int(GCO_Block*, double*, GCO_Pcurve**)>;

void expect_route(GCO_Block* b, const Builder& route, const Builder& builder, int sense,
                  const char* what)
{
    double ends[6], builder_ends[6];
    GCO_Pcurve* pc = nullptr;
    GCO_Pcurve* direct = nullptr;
    ASSERT_EQ(route(b, ends, &pc), 0) << what;
    ASSERT_EQ(builder(b, builder_ends, &direct), 0) << what;
    EXPECT_TRUE(pcurve_equal(pc, direct)) << what;
    for (int k = 0; k < 6; ++k) EXPECT_EQ(ends[k], builder_ends[k]) << what;
    free_pcurve(&pc);
    free_pcurve(&direct);
}

} // namespace

TEST(EdgeCurveRoutes, EachCurveTypeReachesItsBuilders)
{
    // surface 0: the flat square -1.5 .. 1.5 of z = 0 as a psurface, or the
    // unit sphere (with a circle and an exact pcurve of it)
    const double c = std::cos(0.5), s = std::sin(0.5);
    std::vector<double> smooth, square = {1, 1, 0, -1, 1, 0, -1, -1, 0, 1, -1, 0, 1, 1, 0};
    for (int i = 0; i <= 40; ++i)
        smooth.insert(smooth.end(), {std::cos(0.05 * i), std::sin(0.05 * i), 0.0});
    struct Case {
        const char* what;
        bool flat;
        std::function<void(Block&)> curve;
        int fit; // 1: the first builder; 2: its fallback
        int alt;
    };
    auto string_of = [](const std::vector<double>& p) {
        return create_string(GCO_STRING_POINT_ARRAY, static_cast<int>(p.size() / 3), p.data(),
                             GCO_STRING_END);
    };
    // the meridian at longitude 0.5 as an exact pcurve, angles from the equator
    auto meridian = [=](double a0, double a1) {
        const double C[3] = {0, 0, 0}, o[9] = {c, 0, s, s, 0, -c, 0, 1, 0};
        GCO_Conic* arc = create_conic(GCO_CONIC_ARC, C, 1.0, a0, a1, o);
        GCO_Pcurve* pc = nullptr;
        conic_to_pcurve_exact(arc, &pc);
        free_conic(&arc);
        return pc;
    };
    const Case cases[] = {
        {"conic", false,
         [](Block& m) {
             const double C[3] = {0, 0, 0}, o[9] = {1, 0, 0, 0, 0.6, 0.8, 0, 0.8, -0.6};
             m.put(1, GCO_CONIC, create_conic(GCO_CONIC_ARC, C, 1.0, 0.3, 2.0, o));
         },
         1, 1},
        {"smooth string", true, [&](Block& m) { m.put(1, GCO_STRING, string_of(smooth)); }, 1, 1},
        // a closed string has no piecewise fit: sampling takes it
        {"closed string", true, [&](Block& m) { m.put(1, GCO_STRING, string_of(square)); }, 2, 2},
        {"pcurve", false, [&](Block& m) { m.put(1, GCO_PCURVE, meridian(0.2, 1.2)); }, 1, 1},
        // a sample right on the pole defeats the fit: only the polyline is made
        {"pcurve over the pole", false,
         [&](Block& m) { m.put(1, GCO_PCURVE, meridian(kPi / 2 - 0.3, kPi / 2 + 0.3)); }, 0, 2},
    };
    for (const Case& k : cases)
        for (int sense : {1, -1}) {
            Block m(2);
            m.put(0, k.flat ? GCO_PSURFACE : GCO_SPHERE,
                  k.flat ? static_cast<void*>(make_net(
                               1, 1, {0, 1}, {0, 1},
                               [](int i, int j) {
                                   return std::vector<double>{3.0 * j - 1.5, 3.0 * i - 1.5, 0};
                               }))
                         : sphere(1.0));
            k.curve(m);
            const int type = m[1].header->entity_type;
            const double tol = 1e-5;
            Builder route = [&](GCO_Block* b, double* e, GCO_Pcurve** o) {
                return create_edge_curve(b, 0, 1, sense, tol, e, o);
            };
            Builder alt = [&](GCO_Block* b, double* e, GCO_Pcurve** o) {
                return create_edge_curve_alt(b, 0, 1, sense, e, o);
            };
            Builder first, second, first_alt, second_alt;
            if (type == GCO_CONIC || type == GCO_STRING) {
                first = [&](GCO_Block* b, double* e, GCO_Pcurve** o) {
                    return type == GCO_STRING
                               ? create_edge_curve_from_string(b, 0, 1, sense, e, o)
                               : create_edge_curve_by_sampling(b, 0, 1, sense, tol, e, o);
                };
                second = [&](GCO_Block* b, double* e, GCO_Pcurve** o) {
                    return create_edge_curve_by_sampling(b, 0, 1, sense, tol, e, o);
                };
                first_alt = [&](GCO_Block* b, double* e, GCO_Pcurve** o) {
                    return type == GCO_STRING
                               ? create_edge_curve_from_string(b, 0, 1, sense, e, o)
                               : create_edge_curve_by_sampling_alt(b, 0, 1, sense, e, o);
                };
                second_alt = [&](GCO_Block* b, double* e, GCO_Pcurve** o) {
                    return create_edge_curve_by_sampling_alt(b, 0, 1, sense, e, o);
                };
            } else {
                first = [&](GCO_Block* b, double* e, GCO_Pcurve** o) {
                    return create_edge_curve_from_pcurve(b, 0, 1, sense, tol, e, o);
                };
                first_alt = [&](GCO_Block* b, double* e, GCO_Pcurve** o) {
                    return fit_edge_curve_from_pcurve(b, 0, 1, sense, e, o);
                };
                second_alt = [&](GCO_Block* b, double* e, GCO_Pcurve** o) {
                    return create_edge_curve_at_knots(b, 0, 1, sense, e, o);
                };
            }
            Log_Capture log;
            if (k.fit == 1) expect_route(&m.b, route, first, sense, k.what);
            if (k.fit == 2) expect_route(&m.b, route, second, sense, k.what);
            if (k.fit == 0) {
                double ends[6];
                GCO_Pcurve* pc = nullptr;
                EXPECT_EQ(route(&m.b, ends, &pc), -1) << k.what;
                EXPECT_EQ(pc, nullptr) << k.what;
            }
            expect_route(&m.b, alt, k.alt == 1 ? first_alt : second_alt, sense, k.what);
            // the polyline of the alternate route says the errors before it do not count
            EXPECT_EQ(log.has("  - Alternate method OK, ignore last error(s)\n"),
                      type == GCO_PCURVE && k.alt == 2)
                << k.what;
        }
}

TEST(AddFaceEntity, FourSidesCounterClockwiseInAnEmptySlot)
{
    Block m(3);
    m.put(0, GCO_PLANE, plane_xy());
    const int edges[4] = {5, 6, 7, 8}, dirs[4] = {1, -1, 1, 1};
    int id = 1;
    add_face_entity(&m.b, 9, 0, edges, dirs, 0.0, 2.0, 1.0, 3.0, &id);
    EXPECT_EQ(id, 2);
    const GCO_Face* f = block_face(&m.b, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(m[1].header->usage, 'g');
    EXPECT_EQ(f->nedges[0], 4);
    EXPECT_EQ(f->direction[1], -1);
    expect_line(f->edgecurve[0], 0, 1, 2, 1, "bottom");
    expect_line(f->edgecurve[1], 2, 1, 2, 3, "right");
    expect_line(f->edgecurve[2], 2, 3, 0, 3, "top");
    expect_line(f->edgecurve[3], 0, 3, 0, 1, "left");
    EXPECT_EQ(f->edgecurve[1]->origin.x, 2.0); // origin at the side's start
    id = 0;                                    // taken
    add_face_entity(&m.b, 9, 0, edges, dirs, 0.0, 2.0, 1.0, 3.0, &id);
    EXPECT_EQ(id, 0);
    id = 3; // beyond the block
    add_face_entity(&m.b, 9, 0, edges, dirs, 0.0, 2.0, 1.0, 3.0, &id);
    EXPECT_EQ(id, 3);
}

} // namespace

namespace {

// A cone (closed in v, apex at u low) with a face of two edge entries.
struct Apex_Face {
    Block m{2};
    GCO_Face* f;
    double umin, P = 2 * kPi;
    Apex_Face()
    {
        m.put(0, GCO_CONE, cone(1.0, 0.3));
        umin = -1.0 / std::sin(0.3);
        f = make_face(0, {2}, {5, 6});
        m.put(1, GCO_FACE, f);
    }
};

TEST(PeriodicShift, CurvesMeetingAtAnApexKeepTheCounterClockwiseOrder)
{
    // B arrives at the apex at v 1; C leaves it at v 3, which is not a whole
    // period away: C moves to the first position below B's end (decreasing v).
    {
        Apex_Face a;
        a.f->edgecurve[0] = uv_line(a.umin + 1, 1.0, a.umin, 1.0);
        a.f->edgecurve[1] = uv_line(a.umin, 3.0, a.umin + 1, 3.0);
        shift_face_uv_curves_periodic(a.f, &a.m.b);
        expect_line(a.f->edgecurve[1], a.umin, 3.0 - a.P, a.umin + 1, 3.0 - a.P, "moved below");
    }
    // C leaves one period (less 0.2) below; the join would put its second
    // pole above B's last-but-one pole, against the sense of the side: the
    // shift is undone and the domain starts with C.
    Apex_Face a;
    GCO_Pcurve* B = uv_line(a.umin + 1, 2.0, a.umin, 1.0);
    GCO_Pcurve* C = uv_line(a.umin, 1.2 - a.P, a.umin + 1, 2.7 - a.P);
    a.f->edgecurve[0] = B;
    a.f->edgecurve[1] = C;
    shift_face_uv_curves_periodic(a.f, &a.m.b);
    EXPECT_EQ(a.f->edgecurve[0], C);
    EXPECT_EQ(a.f->edgeptr[0], 6);
    EXPECT_EQ(a.f->edgecurve[1], B);
    expect_line(C, a.umin, 1.2 - a.P, a.umin + 1, 2.7 - a.P, "undone");
}

TEST(LoopWrap, AlignmentAlongADegenerateSide)
{
    Apex_Face a;
    UvBox box{a.umin, 0.0, 10000, a.P};
    // previous end at the apex v 1, next start at the apex v 1.5: moved down a period
    a.f->edgecurve[0] = uv_line(a.umin + 1, 1.0, a.umin, 1.0);
    a.f->edgecurve[1] = uv_line(a.umin, 1.5, a.umin + 1, 1.5);
    // the loop now runs from v 1 down to 1.5 - P: within 0.2 P of a full turn
    EXPECT_EQ(align_loop_uv_period(a.f, 0, 0, 1, 1, 0, box), 2);
    expect_line(a.f->edgecurve[1], a.umin, 1.5 - a.P, a.umin + 1, 1.5 - a.P, "apex");
}

TEST(SnapDegenerate, AnEndNearThePoleIsMovedOntoItForTheRetry)
{
    // a pcurve ending 0.005 from a sphere's north pole, snap tolerance 0.01
    Block m(2);
    m.put(0, GCO_SPHERE, sphere(1.0));
    const double pts[12] = {1, 0, 0, 1, 0.8, 0, 0.8, 1, 0.005, 0, 1, 1};
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    GCO_Pcurve* pc = create_pcurve(702, 2, 3, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0);
    GCO_Pcurve* ref = copy_pcurve(&pc);
    m.put(1, GCO_PCURVE, pc);
    // within 0.01 the end moves onto the pole for the sampling builder
    for (int sense : {1, -1}) {
        double ends[6];
        GCO_Pcurve* out = nullptr;
        ASSERT_EQ(create_edge_curve_snap_degenerate(&m.b, 0, 1, sense, 0.01, 1e-6, ends, &out), 0);
        EXPECT_EQ(m[1].entity, pc);
        EXPECT_TRUE(pcurve_equal(pc, ref));
        const double pole[3] = {0, 0, 1}, start[3] = {1, 0, 0};
        EXPECT_LE(dist(ends + (sense > 0 ? 3 : 0), pole), 1e-12) << sense;
        EXPECT_LE(dist(ends + (sense > 0 ? 0 : 3), start), 1e-12) << sense;
        double s[2], e[2];
        ASSERT_TRUE(uv_curve_ends(out, s, e));
        EXPECT_NEAR(sense > 0 ? e[0] : s[0], kPi / 2, 1e-9) << sense;
        free_pcurve(&out);
    }
    // not within 0.001: nothing to snap
    double ends[6];
    GCO_Pcurve* out = nullptr;
    EXPECT_EQ(create_edge_curve_snap_degenerate(&m.b, 0, 1, 1, 0.001, 1e-6, ends, &out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(m[1].entity, pc);
    free_pcurve(&ref);
}

TEST(DegenerateEdge, SingleEntryDomainTakesTheWholeSide)
{
    Apex_Face a;
    // a second domain: one degenerate entry whose neighbours (itself) have no curve
    GCO_Face* f = make_face(0, {2, 1}, {5, 6, 0});
    a.m.put(1, GCO_FACE, f);
    f->edgecurve[0] = uv_line(0.5, 0.0, 0.5, 3.0);
    f->edgecurve[1] = uv_line(0.5, 3.0, 0.5, 6.0);
    EXPECT_EQ(generate_degenerate_edge_data(&a.m.b, 1, 1, 0, 2), -1); // no neighbour curve
    f->edgecurve[2] = uv_line(0.5, 0.5, 0.7, 0.5);                    // any curve off the side
    ASSERT_EQ(generate_degenerate_edge_data(&a.m.b, 1, 1, 0, 2), 0);
    expect_line(f->edgecurve[2], a.umin, a.P, a.umin, 0.0, "whole apex side");
}

} // namespace

namespace {

TEST(SnapDegenerate, PcurvePastThePoleGetsItsRangeCutThere)
{
    // a meridian of the unit sphere from the equator over the north pole to
    // latitude 100 degrees, as an exact pcurve: its end lies 0.17 from the
    // pole, beyond the snap tolerance, but the pole lies within its last sixth
    const double C[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    GCO_Conic* arc = create_conic(GCO_CONIC_ARC, C, 1.0, 0.0, 100 * kPi / 180, frame);
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(conic_to_pcurve_exact(arc, &pc), 0);
    free_conic(&arc);
    Block m(2);
    m.put(0, GCO_SPHERE, sphere(1.0));
    m.put(1, GCO_PCURVE, pc);
    GCO_Pcurve* ref = copy_pcurve(&pc);
    int ucode = 0, vcode = 0;
    UvBox box;
    surface_degenerate_flags_default(m.slots(), 0, &ucode, &vcode, &box);
    ASSERT_EQ(ucode, UV_SIDE_BOTH);
    int found = 0;
    double range[2];
    ASSERT_EQ(trim_curve_range_at_degenerate_point(&m.b, 0, 1, ucode, vcode, 1e-6, &found, range),
              0);
    ASSERT_EQ(found, 1);
    double t0, t1, at_cut[3];
    pcurve_param_range(pc, &t0, &t1);
    EXPECT_EQ(range[0], t0);
    ASSERT_EQ(eval_pcurve_pts(pc, 1, &range[1], 0, at_cut), 0);
    EXPECT_NEAR(at_cut[2], 1.0, 1e-9) << "the cut is at the pole";
    // the retry fits the copy cut at the pole: the (u, v) curve runs up the
    // meridian to the pole and stops there; the edge's own curve is back
    double ends[6];
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(create_edge_curve_snap_degenerate(&m.b, 0, 1, 1, 0.01, 1e-6, ends, &out), 0);
    EXPECT_EQ(m[1].entity, pc);
    EXPECT_TRUE(pcurve_equal(pc, ref));
    EXPECT_NEAR(ends[5], 1.0, 1e-9);
    double s[2], e[2];
    ASSERT_TRUE(uv_curve_ends(out, s, e));
    EXPECT_NEAR(s[0], 0.0, 1e-9);
    EXPECT_NEAR(e[0], kPi / 2, 1e-9);
    EXPECT_NEAR(s[1], 0.0, 1e-9);
    free_pcurve(&out);
    free_pcurve(&ref);
}

} // namespace
