// Where edges of a face part at a shared vertex, and the face attributes of
// crossings and narrow gaps.
#include "geometry/brep/face_self_intersection.h"

#include <gtest/gtest.h>

#include "gco/store/attributes.h"
#include "geometry/curves/curve_convert.h"
#include "tests/support/fixer/core2_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

#include <memory>

using namespace core2_test;

namespace {

struct Segments {
    int kind;
    void* curve;
    Curve_Segment_List* list = nullptr;
    Segments(int k, void* c) : kind(k), curve(c)
    {
        EXPECT_EQ(build_curve_segment_boxes(c, k, &list), 0);
    }
    ~Segments()
    {
        free_curve_segment_list(&list);
        if (kind == GCO_STRING) free_string(reinterpret_cast<GCO_String**>(&curve));
        if (kind == GCO_PCURVE) free_pcurve(reinterpret_cast<GCO_Pcurve**>(&curve));
        if (kind == GCO_CONIC) free_conic(reinterpret_cast<GCO_Conic**>(&curve));
    }
};

Segments* line(double x0, double y0, double x1, double y1)
{
    return new Segments(GCO_STRING, line_string(x0, y0, 0, x1, y1, 0));
}

const Param_Window kUnit{0.0, 1.0};

// The rows of one code on a slot, as value vectors.
std::vector<std::vector<double>> rows_of(Model& m, int id, int code)
{
    std::vector<std::vector<double>> out;
    const GCO_Attributes* a = m[id].attributes;
    for (int r = 0; a && r < a->count; ++r) {
        const GCO_Attribute& row = a->rows[r];
        if (row.code != code) continue;
        std::vector<double> v;
        for (int k = 0; k < row.nvalues; ++k) v.push_back(row.values[k].d);
        out.push_back(v);
    }
    return out;
}

// A hit set by hand on segment 0 of the list.
void set_hit(Curve_Segment_List* l, int type, Vec3 pa, Vec3 pb, double t_a, double t_b)
{
    Segment_Hit h;
    h.type = type;
    h.point_a = pa;
    h.point_b = pb;
    h.distance = vec_length(Vec3{pa.x - pb.x, pa.y - pb.y, pa.z - pb.z});
    h.t_a = t_a;
    h.t_b = t_b;
    delete l->segments[0].hit;
    l->segments[0].hit = new Segment_Hit(h);
}

} // namespace

TEST(FindSharedVertexSeparation, NarrowStringsPartAtOnePointOhOneTol)
{
    const double tol = 0.01;
    std::unique_ptr<Segments> a(line(0, 0, 10, 0)), b(line(0, 0, 10, 1));
    double ta = -1, tb = -1;
    int code = -1;
    ASSERT_EQ(find_shared_vertex_separation(a->list, b->list, SHARED_AT_START, SHARED_AT_START, tol,
                                            kUnit, kUnit, &ta, &tb, &code),
              0);
    EXPECT_EQ(code, SEPARATION_FOUND);
    // At parameter t on A the point (10 t, 0) lies 10 t sin(atan 0.1) from B.
    const double s = std::sin(std::atan(0.1));
    EXPECT_NEAR(10 * ta * s, 1.01 * tol, 1e-12);
    EXPECT_NEAR(tb, 10 * ta * std::cos(std::atan(0.1)) / std::sqrt(101.0), 1e-12);
    // Shared at A's end: the same distance from the end.
    std::unique_ptr<Segments> c(line(10, 0, 0, 0));
    ASSERT_EQ(find_shared_vertex_separation(c->list, b->list, SHARED_AT_END, SHARED_AT_START, tol,
                                            kUnit, kUnit, &ta, &tb, &code),
              0);
    EXPECT_EQ(code, SEPARATION_FOUND);
    EXPECT_NEAR(10 * (1 - ta) * s, 1.01 * tol, 1e-12);
}

TEST(FindSharedVertexSeparation, WideAngleOnlyLooksAtTheEndTangents)
{
    // Ends 5e-4 apart; the tangent lines cross 1e-4 along A and 4e-4 along B.
    auto run = [](double tol, double* ta) {
        std::unique_ptr<Segments> a(line(0, 0, 1, 0));
        std::unique_ptr<Segments> b(line(0.0003, -0.0004, 0.0003 - 0.5, -0.0004 + 1));
        double tb = -1;
        int code = -1;
        EXPECT_EQ(find_shared_vertex_separation(a->list, b->list, SHARED_AT_START, SHARED_AT_START,
                                                tol, kUnit, kUnit, ta, &tb, &code),
                  0);
        return code;
    };
    double ta = -1;
    // Within half a tolerance of both ends: ignored.
    EXPECT_EQ(run(0.002, &ta), SEPARATION_NONE);
    // Farther than that from B's end: the crossing parts them.
    EXPECT_EQ(run(0.0005, &ta), SEPARATION_FOUND);
    EXPECT_NEAR(ta, 0.0001, 1e-9);
}

TEST(FindSharedVertexSeparation, TangentEdgesWithinTolThroughoutAreAlong)
{
    const double tol = 0.01;
    // A a straight pcurve, B a string at 0.5 tol at its far end.
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(line_pcurve_from_points(0, 0, 0, 1, 0, 0, &pc), 0);
    Segments a(GCO_PCURVE, pc);
    std::unique_ptr<Segments> b(line(0, 0, 1, 0.5 * tol));
    double ta = -1, tb = -1;
    int code = -1;
    ASSERT_EQ(find_shared_vertex_separation(a.list, b->list, SHARED_AT_START, SHARED_AT_START, tol,
                                            kUnit, kUnit, &ta, &tb, &code),
              0);
    EXPECT_EQ(code, SEPARATION_ALONG);
    // At 2 tol apart at the far end they part half way along, found by
    // bisection within 1/32 of the length of the piece.
    std::unique_ptr<Segments> c(line(0, 0, 1, 2 * tol));
    ASSERT_EQ(find_shared_vertex_separation(a.list, c->list, SHARED_AT_START, SHARED_AT_START, tol,
                                            kUnit, kUnit, &ta, &tb, &code),
              0);
    EXPECT_EQ(code, SEPARATION_FOUND);
    EXPECT_GT(2 * tol * ta, tol);
    EXPECT_LT(ta, 0.5 + 1.0 / 16);
}

TEST(CurveSeparationPoint, OneSegmentArcWalkedByFifthsThenBisected)
{
    // A unit arc leaving the line y = 0 tangentially at the origin (0.8 rad,
    // one segment): it parts from the line beyond tol = 0.05 where
    // 1 - cos(angle) = 0.05, at 0.3176 rad; the walk finds 0.32 beyond it and
    // 0.16 within, five bisections bring the outer point within 0.005.
    const double tol = 0.05, centre[3] = {0, 1, 0};
    Segments a(GCO_CONIC,
               geom1_test::make_conic('a', 1.0, 0, -0.5 * kPi, -0.5 * kPi + 0.8, centre));
    ASSERT_EQ(a.list->count, 1);
    std::unique_ptr<Segments> b(line(0, 0, 1, 0));
    double ta = -1, tb = -1;
    int code = -1;
    ASSERT_EQ(curve_separation_point(a.list, b->list, SHARED_AT_START, tol, kUnit, &ta, &tb, &code),
              0);
    EXPECT_EQ(code, SEPARATION_FOUND);
    const double parted = std::acos(1 - tol);
    EXPECT_GE(ta + 0.5 * kPi, parted);
    EXPECT_LT(ta + 0.5 * kPi, parted + 0.16 / 32 + 1e-12);
    EXPECT_NEAR(tb, std::sin(ta + 0.5 * kPi), 1e-6);
}

TEST(CurveSeparationPoint, SharedEndAlreadyApart)
{
    const double tol = 0.01;
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(line_pcurve_from_points(0, 0.1, 0, 1, 0.1, 0, &pc), 0);
    Segments a(GCO_PCURVE, pc);
    std::unique_ptr<Segments> b(line(0, 0, 1, 0));
    double ta = -1, tb = -1;
    int code = -1;
    ASSERT_EQ(curve_separation_point(a.list, b->list, SHARED_AT_START, tol, kUnit, &ta, &tb, &code),
              0);
    EXPECT_EQ(code, SEPARATION_END_APART);
    EXPECT_EQ(ta, a.list->segments[0].t0);
    EXPECT_NEAR(tb, 0.0, 1e-9);
}

TEST(ReportFaceIntersections, OneSelfIntersectionForTwoHitsWithinTol)
{
    const double tol = 1e-3;
    Model m;
    const int face = m.add(GCO_FACE, make_face(1, {0}, {}));
    std::unique_ptr<Segments> a1(line(0, 0, 1, 0)), a2(line(0, 0, 1, 0));
    const Vec3 P{0.5, 0, 0}, Q{0.5 + 0.5 * tol, 0, 0};
    set_hit(a1->list, SEGMENT_HIT_TOUCH, P, P, 0.5, 0.5);
    set_hit(a2->list, SEGMENT_HIT_TOUCH, Q, Q, 0.5, 0.5);
    report_face_intersections(a1->list, 0, 0, 0, 0, kUnit, kUnit, &m.b, face, 11, 20, tol);
    report_face_intersections(a2->list, 0, 0, 0, 0, kUnit, kUnit, &m.b, face, 12, 20, tol);
    const auto rows = rows_of(m, face, FACE_SELF_INTERSECT_CODE);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<double>{11, 20, 0.5, 0, 0}));
    EXPECT_EQ(a1->list->segments[0].hit->other_curve, 20);
    // Reported once: a second report of the same list adds nothing more, even
    // for a point elsewhere.
    a1->list->segments[0].hit->point_a = Vec3{0.9, 0, 0};
    report_face_intersections(a1->list, 0, 0, 0, 0, kUnit, kUnit, &m.b, face, 11, 20, tol);
    EXPECT_EQ(rows_of(m, face, FACE_SELF_INTERSECT_CODE).size(), 1u);
}

TEST(ReportFaceIntersections, NarrowerGapUpdatesTheMinWidthInPlace)
{
    const double tol = 1e-3;
    Model m;
    const int face = m.add(GCO_FACE, make_face(1, {0}, {}));
    struct Gap {
        double d;
        int a, b;
    } gaps[] = {{0.8 * tol, 11, 20}, {0.3 * tol, 20, 11}, {0.6 * tol, 11, 20}};
    for (const Gap& g : gaps) {
        std::unique_ptr<Segments> a(line(0, 0, 1, 0));
        set_hit(a->list, SEGMENT_HIT_NEAR, Vec3{g.d, 0, 0}, Vec3{g.d, g.d, 0}, 0.3, 0.4);
        report_face_intersections(a->list, 0, 0, 0, 0, kUnit, kUnit, &m.b, face, g.a, g.b, tol);
    }
    const auto rows = rows_of(m, face, FACE_MIN_WIDTH_CODE);
    ASSERT_EQ(rows.size(), 1u);
    const double d = 0.3 * tol;
    EXPECT_EQ(rows[0], (std::vector<double>{11, 20, d, d, 0, 0, d, d, 0}));
    // Another pair of curves has its own.
    std::unique_ptr<Segments> a(line(0, 0, 1, 0));
    set_hit(a->list, SEGMENT_HIT_NEAR, Vec3{0, 0, 0}, Vec3{0, tol / 2, 0}, 0.3, 0.4);
    report_face_intersections(a->list, 0, 0, 0, 0, kUnit, kUnit, &m.b, face, 11, 21, tol);
    EXPECT_EQ(rows_of(m, face, FACE_MIN_WIDTH_CODE).size(), 2u);
}

TEST(ReportFaceIntersections, HitsNearASharedWindowEndAreDiscarded)
{
    const double tol = 1e-3;
    // Window 0.2 .. 0.7 (2 % is 0.01); each shared end in turn.
    const Param_Window w{0.2, 0.7};
    struct Case {
        int shared[4];
        double ta, tb;
        bool kept;
    } cases[] = {
        {{1, 0, 0, 0}, 0.209, 0.5, false}, {{1, 0, 0, 0}, 0.211, 0.5, true},
        {{0, 1, 0, 0}, 0.5, 0.205, false}, {{0, 0, 1, 0}, 0.695, 0.5, false},
        {{0, 0, 0, 1}, 0.5, 0.699, false}, {{0, 0, 0, 0}, 0.2, 0.7, true},
    };
    for (const Case& c : cases) {
        Model m;
        const int face = m.add(GCO_FACE, make_face(1, {0}, {}));
        std::unique_ptr<Segments> a(line(0, 0, 1, 0));
        set_hit(a->list, SEGMENT_HIT_TOUCH, Vec3{c.ta, 0, 0}, Vec3{c.ta, 0, 0}, c.ta, c.tb);
        report_face_intersections(a->list, c.shared[0], c.shared[1], c.shared[2], c.shared[3], w, w,
                                  &m.b, face, 11, 20, tol);
        EXPECT_EQ(rows_of(m, face, FACE_SELF_INTERSECT_CODE).size(), c.kept ? 1u : 0u)
            << c.ta << " " << c.tb;
        EXPECT_EQ(a->list->segments[0].hit->type, c.kept ? SEGMENT_HIT_TOUCH : SEGMENT_HIT_END);
    }
}

TEST(ReportFaceIntersections, CrossingEdgesOfAFace)
{
    // The check's two steps on two crossing strings: the hit lies on a
    // sub-segment and is reported from there.
    const double tol = 1e-3;
    Model m;
    const int face = m.add(GCO_FACE, make_face(1, {0}, {}));
    std::unique_ptr<Segments> a(line(0, 0, 2, 2)), b(line(0, 2, 2, 0));
    intersect_segment_lists(a->list, b->list, kUnit, kUnit, tol);
    report_face_intersections(a->list, 0, 0, 0, 0, kUnit, kUnit, &m.b, face, 7, 9, tol);
    const auto rows = rows_of(m, face, FACE_SELF_INTERSECT_CODE);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], 7);
    EXPECT_EQ(rows[0][1], 9);
    EXPECT_NEAR(rows[0][2], 1.0, 1e-8);
    EXPECT_NEAR(rows[0][3], 1.0, 1e-8);
    EXPECT_TRUE(rows_of(m, face, FACE_MIN_WIDTH_CODE).empty());
}

TEST(FindSharedVertexSeparation, LastResortWalksTheSegmentEnds)
{
    // Both separation searches fail (each far end's foot lies outside the
    // other's window), with the shared ends together: A's segment ends are
    // walked against B, the first beyond tol ending the search.
    const double tol = 0.01;
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(line_pcurve_from_points(0, 0, 0, 2, 0.1, 0, &pc), 0);
    Segments a(GCO_PCURVE, pc);
    std::unique_ptr<Segments> b(line(0, 0, 1, 0));
    double ta = -1, tb = -1;
    int code = -1;
    const Param_Window wa{0.0, 0.3}, wb{0.0, 0.5};
    ASSERT_EQ(find_shared_vertex_separation(a.list, b->list, SHARED_AT_START, SHARED_AT_START, tol,
                                            wa, wb, &ta, &tb, &code),
              0);
    EXPECT_EQ(code, SEPARATION_FOUND);
    // A's first segment end already lies beyond tol of B; B's parameter is x.
    EXPECT_EQ(ta, a.list->segments[0].t1);
    EXPECT_GT(a.list->segments[0].end.y, tol);
    EXPECT_NEAR(tb, a.list->segments[0].end.x, 1e-9);
    // Shared at ends that no walk can reach: nothing found, -1.
    std::unique_ptr<Segments> c(line(2, 0.1, 0, 0));
    EXPECT_EQ(find_shared_vertex_separation(a.list, c->list, SHARED_AT_END, SHARED_AT_START, tol,
                                            Param_Window{0.9, 1.0}, Param_Window{0.0, 0.05}, &ta,
                                            &tb, &code),
              -1);
    EXPECT_EQ(code, SEPARATION_NONE);
}
