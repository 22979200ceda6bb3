// A curve entity cut in two at a parameter, and the (u, v) curve parameter nearest a 3D point.
#include "geometry/face_split/edge_split_points.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/geometry/face_split/face_split_fixtures.h"

using namespace split_test;

namespace {

// Takes t as a fraction of the curve's current extent, 0 at its start and 1 at its end, whatever
// its own parameters are: the arc of angles 0 to pi still ends at t = 1.
Vec3 point_at(Model& m, int id, double t)
{
    double P[3];
    EXPECT_EQ(eval_curve_pts(m.slots(), id, 1, &t, 1, P), 0);
    return Vec3{P[0], P[1], P[2]};
}

} // namespace

TEST(SplitCurveAtParam, EachKindKeepsTheFirstPartAndCopiesTheRest)
{
    // x is in the curve's own parameter, an angle for the arc and 0 to 1 for the two lines: 0.25
    // of the way from x = 0 to x = 4 is the cut (1, 0, 0).
    struct Case {
        const char* name;
        int type;
        void* (*make)();
        double x;
        Vec3 cut; // the point where both parts meet
    } cases[] = {
        {"arc",
         GCO_CONIC,
         [] {
             GCO_Conic* c = create_conic(0);
             // A unit half circle in the xy plane from (1, 0, 0) to (-1, 0, 0), so the cut at pi /
             // 2 is its top, (0, 1, 0).
             c->type = 'a', c->hmajor = 1, c->start_angle = 0, c->end_angle = kPi;
             mat3_identity(&c->orient);
             return (void*)c;
         },
         kPi / 2,
         {0, 1, 0}},
        {"line", GCO_STRING, [] { return (void*)line_string(0, 0, 0, 4, 0, 0); }, 0.25, {1, 0, 0}},
        {"pcurve",
         GCO_PCURVE,
         [] {
             GCO_Pcurve* p = uv_line(0, 0, 4, 0);
             p->extents[0] = 7; // untrimmed: its extents mean nothing
             return (void*)p;
         },
         0.25,
         {1, 0, 0}},
    };
    for (const Case& k : cases) {
        Model m;
        const int c = m.add(k.type, k.make());
        // The attribute has to be on the curve before the split, as the target slot is checked for
        // attributes afterwards.
        GCO_Attributes* a = create_attributes(1900, 1, 9, 'u', "NINE", 'i', 1, 9);
        add_attribute_record(m.slots(), c, a);
        free_attributes(&a);
        // Reserves an empty slot: the split fills only a free target.
        const int target = m.next++;
        ASSERT_EQ(split_curve_at_param(m.slots(), c, target, k.x), 0) << k.name;
        EXPECT_EQ(m.type(target), k.type);
        EXPECT_EQ(m[target].he_id, m[c].he_id);
        EXPECT_NE(m[target].attributes, nullptr);
        // The source slot keeps the part before the cut and the target gets the part after it, so
        // one's end and the other's start must both be the cut point.
        const Vec3 end = point_at(m, c, 1.0), start = point_at(m, target, 0.0);
        const Vec3 far = point_at(m, target, 1.0), near = point_at(m, c, 0.0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(end[i], k.cut[i], 1e-12) << k.name;
            EXPECT_NEAR(start[i], k.cut[i], 1e-12) << k.name;
        }
        // The outer ends must not move: x runs from 1 to -1 on the arc and from 0 to 4 on the
        // lines.
        EXPECT_NEAR(near.x, k.type == GCO_CONIC ? 1.0 : 0.0, 1e-12);
        EXPECT_NEAR(far.x, k.type == GCO_CONIC ? -1.0 : 4.0, 1e-12);
    }
}

TEST(SplitCurveAtParam, RefusedCurvesStayAndTheSlotStaysEmpty)
{
    Model m;
    const double three[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    const int poly = m.add(GCO_STRING, create_string(301, 3, three, 304));
    const int point = m.add(GCO_POINT, create_point(100, 1.0, 2.0, 3.0));
    const int line = m.add(GCO_STRING, line_string(0, 0, 0, 1, 0, 0));
    const int pc = m.add(GCO_PCURVE, uv_line(0, 0, 1, 0));
    const int target = m.next++;
    // A copy taken beforehand shows that a refused split leaves the curve's data unchanged, not
    // just its slot filled.
    GCO_String* before = copy_string(reinterpret_cast<GCO_String* const*>(&m[poly].entity));
    EXPECT_EQ(split_curve_at_param(m.slots(), poly, target, 0.5), -1);
    EXPECT_TRUE(string_equal(m.rec<GCO_String>(poly), before));
    free_string(&before);
    EXPECT_EQ(split_curve_at_param(m.slots(), point, target, 0.5), -1);
    Log_Capture log; // a trim outside the curve fails: both parts are left alone
    GCO_Pcurve* pc_before = copy_pcurve(reinterpret_cast<GCO_Pcurve* const*>(&m[pc].entity));
    EXPECT_EQ(split_curve_at_param(m.slots(), pc, target, 3.0), -1);
    EXPECT_TRUE(pcurve_equal(m.rec<GCO_Pcurve>(pc), pc_before));
    free_pcurve(&pc_before);
    // The three refused splits share this target, so it is checked once after the last of them.
    EXPECT_EQ(m[target].header, nullptr);
    EXPECT_EQ(m[target].entity, nullptr);
    // a target in use is not overwritten
    EXPECT_EQ(split_curve_at_param(m.slots(), line, point, 0.5), -1);
    EXPECT_EQ(m.type(point), GCO_POINT);
}

TEST(EvalFaceEdgePoints, FindsTheParameterOfASurfacePointAlongTheCurve)
{
    // A cubic (u, v) curve over knots 0, 1, 2 on S(u, v) = (u, v, u v): the surface point of
    // parameter t is found back, near the ends as inside.
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(3, 2, 2, 1.0, {1}, {1}));
    // The first coordinates rise from 0.1 to 1.9, so u grows steadily with t and no surface point
    // belongs to two parameters.
    const double pts[20] = {0.1, 0.2, 0,   1,   0.6, 1.5, 0,   1,   1.0, 0.4,
                            0,   1,   1.5, 1.8, 0,   1,   1.9, 1.1, 0,   1};
    const double knots[7] = {0, 0, 0, 1, 2, 2, 2}, origin[3] = {0, 0, 0}, ext[2] = {0, 2};
    GCO_Pcurve* uv = create_pcurve(702, 3, 5, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0);
    // Covers both ends, points just inside them, the inner knot at 1 and the inside of each span.
    for (double t : {0.0, 1e-4, 0.3, 1.0, 1.37, 1.9999, 2.0}) {
        double w[3], P[3];
        ASSERT_EQ(eval_pcurve_pts(uv, 1, &t, 0, w), 0);
        ASSERT_EQ(eval_surface_pts(m.slots(), ps, 1, w, P), 0);
        // Starts outside the range 0 to 2, so an answer that was never written cannot pass.
        double found = -1;
        ASSERT_EQ(eval_face_edge_points(m.slots(), ps, uv, P, &found), 0) << t;
        EXPECT_NEAR(found, t, 1e-7) << t;
    }
    free_pcurve(&uv);
}

TEST(EvalFaceEdgePoints, CurvesOnAPoleAndSurfacesThatDoNotEvaluateFail)
{
    Model m;
    // every control point of the first row at the origin: the line v = 0 is one point
    const int ps = m.add(GCO_PSURFACE, make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                             return std::vector<double>{i * double(j), double(i), 0};
                         }));
    GCO_Pcurve* uv = uv_line(0, 0, 1, 0);
    // One unit above the collapsed point: the distance is 1 for every t, so no parameter is nearer
    // than another.
    const double P[3] = {0, 0, 1};
    double t = -1;
    {
        Log_Capture log;
        EXPECT_EQ(eval_face_edge_points(m.slots(), ps, uv, P, &t), -1);
        EXPECT_EQ(log.text(), "Error in processing of coincident face edge curve points\n");
    }
    // A point entity in spite of the name: used as the surface id, it makes the surface evaluation
    // fail, which has a message of its own.
    const int plane = m.add(GCO_POINT, create_point(100, 0.0, 0.0, 0.0));
    {
        // A fresh capture in its own block, since the whole text is compared and the pole's
        // message must not be in it.
        Log_Capture log;
        EXPECT_EQ(eval_face_edge_points(m.slots(), plane, uv, P, &t), -1);
        EXPECT_EQ(log.text(), "Error in evaluation of surface points for face edge\n");
    }
    free_pcurve(&uv);
}
