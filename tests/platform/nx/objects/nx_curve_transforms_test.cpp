// Evaluators of lines, arcs and splines (limits, points, derivatives, closest points against
// hand-computed values), and translation and scale matrices applied to points, lines, arcs,
// splines and notes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_transforms.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Makes curves through the UF calls and compares what evaluators and data queries say of them with
// values worked out by hand. The fixture's makers return tags; expect_curve and closest each open
// an evaluator on a tag, query it and free it. transform sends a twelve-number matrix through
// uf5947 in move mode, so the same tags are examined before and after. Creation calls name no
// part, so a test makes or loads one first. The later tests also pin which matrices, modes, layers
// and objects are refused.
const double pi = std::acos(-1.0);
const double root2 = std::sqrt(2.0);
constexpr double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Frame Y runs along absolute Z and frame Z along absolute -Y, so frame coordinates (u, v, w) are
// absolute (u, -w, v).
constexpr double front[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0}; // rows X, Y, Z

class NxCurveTransforms : public Nx_Test {
protected:
    // The makers check with EXPECT because gtest's ASSERT macros can't be used in a function that
    // returns a value; a failed call shows up as a failure and a NULL_TAG.
    tag_t line(const double a[3], const double b[3])
    {
        UF_CURVE_line_s l{{a[0], a[1], a[2]}, {b[0], b[1], b[2]}};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }

    // The arc refers to its frame by tag, so the matrix object is created first. The centre is in
    // that matrix's frame, not absolute, and the angles are radians measured from the frame's X
    // towards its Y.
    tag_t arc(const double matrix[9], const double centre[3], double radius, double from, double to)
    {
        UF_CURVE_arc_s a;
        EXPECT_EQ(UF_CSYS_create_matrix(matrix, &a.matrix_tag), 0);
        a.start_angle = from;
        a.end_angle = to;
        for (int i = 0; i < 3; ++i) a.arc_center[i] = centre[i];
        a.radius = radius;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &tag), 0);
        return tag;
    }

    // A spline of the points (weights 1).
    tag_t spline(int order, const std::vector<double>& knots, const std::vector<double>& points)
    {
        // A pole is four numbers, x, y, z and weight, while the caller gives three per point. With
        // weight 1 the coordinates are the same whether or not they are multiplied by the weight.
        std::vector<double> poles;
        for (size_t i = 0; i < points.size(); i += 3)
            poles.insert(poles.end(), {points[i], points[i + 1], points[i + 2], 1});
        tag_t tag = NULL_TAG;
        int fix_knots = 0, fix_poles = 0;
        // The pole count is points.size() / 3, and the knots must number poles plus order: three
        // points of order 2 take five knots, four points of order 4 take eight. Nothing here
        // checks that the caller's vectors agree.
        EXPECT_EQ(UF_MODL_create_spline(static_cast<int>(points.size() / 3), order, knots.data(),
                                        poles.data(), &tag, &fix_knots, &fix_poles),
                  0);
        return tag;
    }

    // The derivative is by the curve's own parameter and not a unit tangent: a line ten long over
    // 0..1 has a derivative of length 10.
    struct At {
        double t;
        double point[3];
        double derivative[3];
    };

    // Checks the limits first, then point and first derivative at each parameter. It returns void
    // so that ASSERT can stop it before the results of a failed call are compared.
    void expect_curve(tag_t curve, double low, double high, const std::vector<At>& at)
    {
        UF_EVAL_p_t e = nullptr;
        ASSERT_EQ(UF_EVAL_initialize(curve, &e), 0);
        double limits[2];
        ASSERT_EQ(UF_EVAL_ask_limits(e, limits), 0);
        EXPECT_NEAR(limits[0], low, 1e-12);
        EXPECT_NEAR(limits[1], high, 1e-12);
        for (const At& a : at) {
            double p[3], d[3];
            // The 1 asks for one derivative beside the point; with 0 the derivative pointer may be
            // null, as the mirror test does.
            ASSERT_EQ(UF_EVAL_evaluate(e, 1, a.t, p, d), 0) << a.t;
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(p[i], a.point[i], 1e-9) << a.t << " " << i;
                EXPECT_NEAR(d[i], a.derivative[i], 1e-9) << a.t << " " << i;
            }
        }
        EXPECT_EQ(UF_EVAL_free(e), 0);
    }

    double closest(tag_t curve, const double point[3], double at[3])
    {
        UF_EVAL_p_t e = nullptr;
        EXPECT_EQ(UF_EVAL_initialize(curve, &e), 0);
        // -99 lies outside the limits of the curves used here, so a parameter the call left unset
        // can't pass for an answer.
        double t = -99;
        EXPECT_EQ(UF_EVAL_evaluate_closest_point(e, point, &t, at), 0);
        UF_EVAL_free(e);
        return t;
    }

    // Moves the objects in place and checks all the outputs of the call. With the default layer
    // argument the objects stay on the layer they have.
    void transform(const double matrix[12], std::vector<tag_t> objects,
                   int layer = NX_TRANSFORM_KEEP_LAYER)
    {
        // uf5947 takes even its plain numbers by pointer, so each option needs a variable to point
        // at.
        const int count = static_cast<int>(objects.size()), move = NX_TRANSFORM_MOVE;
        const int trace = NX_TRANSFORM_NO_TRACE;
        std::vector<tag_t> copies(objects.size());
        // The group and status start at values the call must overwrite: a successful move answers
        // NULL_TAG and 0. In move mode the copies are the very tags passed in.
        tag_t group = 1;
        int status = -1;
        uf5947(matrix, objects.data(), &count, &move, &layer, &trace, copies.data(), &group,
               &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(copies, objects);
        EXPECT_EQ(group, NULL_TAG);
    }
};

TEST_F(NxCurveTransforms, LinesRunFromZeroToOneArcsByAngleSplinesByTheirKnots)
{
    // The same numbers are expected in a metric and an inch part, so the evaluator must answer in
    // the part's own units without converting.
    for (int units : {UF_PART_METRIC, UF_PART_ENGLISH}) {
        SCOPED_TRACE(units);
        new_part(units == UF_PART_METRIC ? "mm.prt" : "in.prt", units);
        const double a[3] = {1, 2, 3}, b[3] = {11, 2, 3};
        // The derivative is end minus start, (10, 0, 0), at each parameter; at 0.25 the point has
        // gone 2.5 along x, from 1 to 3.5.
        expect_curve(line(a, b), 0, 1,
                     {{0, {1, 2, 3}, {10, 0, 0}},
                      {0.25, {3.5, 2, 3}, {10, 0, 0}},
                      {1, {11, 2, 3}, {10, 0, 0}}});
        const double c[3] = {1, 1, 0};
        // point(t) = c + 2 (cos t X + sin t Y); derivative 2 (-sin t X + cos t Y).
        expect_curve(arc(identity, c, 2, 0, pi / 2), 0, pi / 2,
                     {{pi / 4, {1 + root2, 1 + root2, 0}, {-root2, root2, 0}},
                      {pi / 2, {1, 3, 0}, {-2, 0, 0}}});
        // The centre is in the matrix's frame: (1, 0, -1) on front is (1, 1, 0) absolute.
        const double in_front[3] = {1, 0, -1};
        // At pi/2 the point is the centre plus twice the frame's Y, (1, 1, 0) + (0, 0, 2), and the
        // derivative is minus twice its X, (-2, 0, 0).
        expect_curve(arc(front, in_front, 2, 0, pi), 0, pi, {{pi / 2, {1, 1, 2}, {-2, 0, 0}}});
        // Order 2 through (0,0,0), (1,0,0), (1,1,0) over knots 0..2.
        expect_curve(spline(2, {0, 0, 1, 2, 2}, {0, 0, 0, 1, 0, 0, 1, 1, 0}), 0, 2,
                     {{0.5, {0.5, 0, 0}, {1, 0, 0}}, {1.5, {1, 0.5, 0}, {0, 1, 0}}});
        // A cubic Bezier: at 0.5 (P0 + 3 P1 + 3 P2 + P3) / 8, derivative 3/4 (P3 + P2 - P1 - P0).
        expect_curve(spline(4, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 4, 0, 8, 4, 0, 8, 0, 0}), 0,
                     1, {{0.5, {4, 3, 0}, {12, 0, 0}}});
        // Closes the part so that the next round starts without the curves of the other unit.
        UF_PART_close_all();
    }
}

TEST_F(NxCurveTransforms, TheClosestPointOfACurveStaysWithinItsLimits)
{
    new_part("c.prt");
    const double a[3] = {1, 2, 3}, b[3] = {11, 2, 3}, c[3] = {1, 1, 0};
    const tag_t l = line(a, b);
    const tag_t quarter = arc(identity, c, 2, 0, pi / 2);
    // On the line, (5, 7, 3) projects to x = 5, so t = (5 - 1) / 10 = 0.4; x = -4 would give -0.5
    // and is held at 0. On the arc the direction from the centre decides: (5, 5, 0) lies at 45
    // degrees. (-2, 1.2, 0) is offset by (-3, 0.2), about 176 degrees, which is some 86 past the
    // end but 184 from the start the other way round, so the end wins.
    struct Case {
        tag_t curve;
        double point[3];
        double t;
        double at[3];
    } cases[] = {
        {l, {5, 7, 3}, 0.4, {5, 2, 3}},
        {l, {-4, 2, 3}, 0, {1, 2, 3}}, // before the start: the start
        {quarter, {1 + 4, 1 + 4, 0}, pi / 4, {1 + root2, 1 + root2, 0}},
        {quarter, {1, 5, 0}, pi / 2, {1, 3, 0}},
        // Beyond the arc: the nearer end by angle, the start here, the end there.
        {quarter, {1 + 2 * std::cos(-0.3), 1 + 2 * std::sin(-0.3), 0}, 0, {3, 1, 0}},
        {quarter, {-2, 1.2, 0}, pi / 2, {1, 3, 0}},
    };
    for (const Case& k : cases) {
        double at[3];
        // closest fills at, so this line has to run before the loop that compares the point.
        EXPECT_NEAR(closest(k.curve, k.point, at), k.t, 1e-7) << k.point[0];
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], k.at[i], 1e-7);
    }
}

TEST_F(NxCurveTransforms, OtherObjectsGetNoEvaluator)
{
    new_part("o.prt");
    UF_EVAL_p_t e = nullptr;
    EXPECT_EQ(UF_EVAL_initialize(point(0, 0, 0), &e), NX_status_wrong_type);
    tag_t matrix = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &matrix), 0);
    EXPECT_EQ(UF_EVAL_initialize(matrix, &e), NX_status_wrong_type);
    // Neither refusal hands out an evaluator, so there is nothing to free here.
    EXPECT_EQ(e, nullptr);
    double limits[2];
    EXPECT_EQ(UF_EVAL_ask_limits(nullptr, limits), NX_status_null_argument);
}

TEST_F(NxCurveTransforms, TranslationAndScaleMatricesAreHandComputed)
{
    new_part("m.prt");
    const double shift[3] = {1, -2, 3};
    double m[12];
    // The matrix is three rows of four with the translation in the fourth column, so the shift
    // lands at indices 3, 7 and 11. The values are small whole numbers, exact in a double, and can
    // be compared with ==.
    uf5943(shift, m);
    EXPECT_EQ(std::vector<double>(m, m + 12),
              (std::vector<double>{1, 0, 0, 1, 0, 1, 0, -2, 0, 0, 1, 3}));
    const int per_axis = NX_SCALE_PER_AXIS, uniform = NX_SCALE_UNIFORM, bad = 3;
    const double factors[3] = {2, 3, 4}, origin[3] = {1, 1, 1};
    int status = -1;
    uf5944(&per_axis, factors, origin, m, &status);
    ASSERT_EQ(status, 0);
    // p' = o + S (p - o): translation (1 - s) o.
    EXPECT_EQ(std::vector<double>(m, m + 12),
              (std::vector<double>{2, 0, 0, -1, 0, 3, 0, -2, 0, 0, 4, -3}));
    // The uniform type takes the first factor for all three axes and ignores the 3 and 4: the
    // diagonal is 2, 2, 2 and the translation (1 - 2) * 1 = -1 on each axis.
    uf5944(&uniform, factors, origin, m, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(std::vector<double>(m, m + 12),
              (std::vector<double>{2, 0, 0, -1, 0, 2, 0, -1, 0, 0, 2, -1}));
    const double zero[3] = {2, 0, 1};
    // One pair has an unknown type with good factors, the other a known type with a zero factor on
    // y, so each refusal has a single cause.
    for (const auto& [type, f] : {std::pair{&bad, factors}, std::pair{&per_axis, zero}}) {
        uf5944(type, f, origin, m, &status);
        EXPECT_EQ(status, NX_status_bad_value);
    }
}

TEST_F(NxCurveTransforms, AMatrixMovesPointsLinesArcsSplinesAndNotesAndSetsTheLayer)
{
    new_part("t.prt");
    const tag_t p = point(1, 2, 3);
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {1, 1, 0};
    const tag_t l = line(a, b);
    const tag_t quarter = arc(identity, c, 2, 0, pi / 2);
    const tag_t s = spline(2, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 0});
    const int per_axis = NX_SCALE_PER_AXIS;
    const double twice[3] = {2, 2, 2}, origin[3] = {0, 0, 0};
    double m[12];
    int status = -1;
    // The factors are given per axis but are equal, which keeps a circle a circle; that is why the
    // arc accepts this matrix.
    uf5944(&per_axis, twice, origin, m, &status);
    // The scale comes before the shift, and the expected values depend on that order: the point's
    // x goes 1, 2, 12, where shifting first would give 22.
    transform(m, {p, l, quarter, s}, 7);
    const double shift[3] = {10, 0, 0};
    uf5943(shift, m);
    // No layer is passed, so this move must leave the objects on the layer 7 set by the first one;
    // the last check relies on it.
    transform(m, {p, l, quarter, s});

    double at[3];
    ASSERT_EQ(UF_CURVE_ask_point_data(p, at), 0);
    EXPECT_EQ(std::vector<double>(at, at + 3), (std::vector<double>{12, 4, 6}));
    UF_CURVE_line_s moved;
    ASSERT_EQ(UF_CURVE_ask_line_data(l, &moved), 0);
    EXPECT_EQ(moved.start_point[0], 10);
    EXPECT_EQ(moved.end_point[0], 12);
    UF_CURVE_arc_s arc_data;
    ASSERT_EQ(UF_CURVE_ask_arc_data(quarter, &arc_data), 0);
    // The scale doubles the radius to 4 and takes the centre to (2, 2, 0); the shift then moves
    // the centre to (12, 2, 0) and leaves the radius.
    EXPECT_EQ(arc_data.radius, 4);
    EXPECT_EQ(arc_data.arc_center[0], 12);
    EXPECT_EQ(arc_data.arc_center[1], 2);
    // The end (1, 1, 0) goes to (2, 2, 0) and then (12, 2, 0). The derivative is doubled by the
    // scale and untouched by the shift.
    expect_curve(s, 0, 1, {{1, {12, 2, 0}, {2, 2, 0}}});
    UF_OBJ_disp_props_s props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(p, &props), 0);
    EXPECT_EQ(props.layer, 7);
}

TEST_F(NxCurveTransforms, AMirrorKeepsAnArcsPointsAndAScaleByAxisIsRefusedForIt)
{
    new_part("r.prt");
    const double c[3] = {1, 1, 0};
    const tag_t quarter = arc(identity, c, 2, 0, pi / 2);
    // Mirror in x = 0: the arc from (3,1,0) to (1,3,0) goes to (-3,1,0) .. (-1,3,0).
    const double mirror[12] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    transform(mirror, {quarter});
    UF_EVAL_p_t e = nullptr;
    ASSERT_EQ(UF_EVAL_initialize(quarter, &e), 0);
    double limits[2], from[3], to[3];
    ASSERT_EQ(UF_EVAL_ask_limits(e, limits), 0);
    ASSERT_EQ(UF_EVAL_evaluate(e, 0, limits[0], from, nullptr), 0);
    ASSERT_EQ(UF_EVAL_evaluate(e, 0, limits[1], to, nullptr), 0);
    UF_EVAL_free(e);
    // A mirror reverses the sense of rotation, so the arc may come back running from either end.
    // Both directions are accepted as long as the end points are the mirrored ones.
    const bool either = (std::fabs(from[0] + 3) < 1e-9 && std::fabs(to[1] - 3) < 1e-9) ||
                        (std::fabs(to[0] + 3) < 1e-9 && std::fabs(from[1] - 3) < 1e-9);
    EXPECT_TRUE(either) << from[0] << "," << from[1] << " " << to[0] << "," << to[1];
    double mid[3];
    // The middle parameter gives the same point in whichever direction the arc runs, so it can be
    // checked exactly. It also tells the mirrored quarter from another arc between the same ends.
    ASSERT_EQ(UF_EVAL_initialize(quarter, &e), 0);
    ASSERT_EQ(UF_EVAL_evaluate(e, 0, (limits[0] + limits[1]) / 2, mid, nullptr), 0);
    UF_EVAL_free(e);
    EXPECT_NEAR(mid[0], -1 - root2, 1e-9);
    EXPECT_NEAR(mid[1], 1 + root2, 1e-9);

    // Unequal factors would make an ellipse of it: nothing moves.
    const tag_t p = point(1, 1, 1);
    const int per_axis_type = NX_SCALE_PER_AXIS;
    double m[12];
    const double origin[3] = {0, 0, 0};
    const double stretch[12] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    // The point comes before the arc, so an implementation that moved objects as it went would
    // have shifted the point before meeting the arc. Its x still being 1 shows that the whole list
    // is checked first.
    const tag_t both[2] = {p, quarter};
    const int two = 2, move = NX_TRANSFORM_MOVE, keep = NX_TRANSFORM_KEEP_LAYER,
              no_trace = NX_TRANSFORM_NO_TRACE, copy = 2, bad_layer = 257;
    tag_t copies[2], group = NULL_TAG;
    int status = 0;
    uf5947(stretch, both, &two, &move, &keep, &no_trace, copies, &group, &status);
    EXPECT_EQ(status, NX_status_wrong_type);
    double at[3];
    ASSERT_EQ(UF_CURVE_ask_point_data(p, at), 0);
    EXPECT_EQ(at[0], 1);
    // The matrix and objects still have the fault that gave wrong_type above, yet the answer is
    // bad_value: the mode is judged before the objects.
    uf5947(stretch, both, &two, &copy, &keep, &no_trace, copies, &group, &status);
    EXPECT_EQ(status, NX_status_bad_value);
    // NX layers run from 1 to 256, so 257 is just past the range.
    uf5947(stretch, both, &two, &move, &bad_layer, &no_trace, copies, &group, &status);
    EXPECT_EQ(status, NX_status_bad_value);
    // The z row is all zeros, so the matrix flattens everything onto a plane and can't be undone.
    const double flat[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    uf5947(flat, both, &two, &move, &keep, &no_trace, copies, &group, &status);
    EXPECT_EQ(status, NX_status_bad_value);
    tag_t matrix = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &matrix), 0);
    const int one = 1;
    uf5947(stretch, &matrix, &one, &move, &keep, &no_trace, copies, &group, &status);
    EXPECT_EQ(status, NX_status_wrong_type);
    // The copies array is required even for a move, which makes no new objects.
    uf5947(stretch, &p, &one, &move, &keep, &no_trace, nullptr, &group, &status);
    EXPECT_EQ(status, NX_status_null_argument);
    uf5944(&per_axis_type, nullptr, origin, m, &status);
    EXPECT_EQ(status, NX_status_null_argument);
    // An injected failure answers before anything moves.
    ASSERT_EQ(nx_inject_faults("uf5947=ifail:77@1"), 0);
    const double shift[12] = {1, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0};
    uf5947(shift, &p, &one, &move, &keep, &no_trace, copies, &group, &status);
    EXPECT_EQ(status, 77);
    ASSERT_EQ(UF_CURVE_ask_point_data(p, at), 0);
    EXPECT_EQ(at[0], 1);
}

// An arc on a turned matrix (rows X = (0,1,0), Y = (0,0,1), Z = (1,0,0)) whose centre (1, 2, 3)
// in that frame is (3, 1, 2) absolute: a shift and a turn move its absolute centre, and the
// centre it gives back is the moved one in its new matrix's frame.
TEST_F(NxCurveTransforms, AnArcOnATurnedMatrixMovesByItsAbsoluteCentre)
{
    new_part("turned.prt");
    const double rows[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0}, centre[3] = {1, 2, 3};
    const tag_t quarter = arc(rows, centre, 2, 0, pi / 2);
    // The start is the centre plus twice the frame's X, (3, 1, 2) + (0, 2, 0); the end is the
    // centre plus twice its Y, (3, 1, 2) + (0, 0, 2).
    expect_curve(quarter, 0, pi / 2, {{0, {3, 3, 2}, {0, 0, 2}}, {pi / 2, {3, 1, 4}, {0, -2, 0}}});

    // The steps build on each other: the second matrix is applied to the arc as the first one left
    // it, so their order matters.
    struct Step {
        double matrix[12];
        double frame_centre[3];
        At start, end;
    };
    // Shift by 10 along x: centre (13, 1, 2), the same axes. Then a quarter turn about z,
    // (x, y, z) to (-y, x, z): centre (-1, 13, 2), X (-1, 0, 0), Y (0, 0, 1), Z (0, 1, 0).
    const Step steps[] = {
        {{1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0},
         {1, 2, 13},
         {0, {13, 3, 2}, {0, 0, 2}},
         {pi / 2, {13, 1, 4}, {0, -2, 0}}},
        {{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0},
         {1, 2, 13},
         {0, {-3, 13, 2}, {0, 0, 2}},
         {pi / 2, {-1, 13, 4}, {2, 0, 0}}},
    };
    for (const Step& step : steps) {
        transform(step.matrix, {quarter});
        UF_CURVE_arc_s data;
        ASSERT_EQ(UF_CURVE_ask_arc_data(quarter, &data), 0);
        // The centre in the frame is its dot product with the frame's axes. After the shift (13,
        // 1, 2) gives (1, 2, 13); the turn rotates centre and axes together about the absolute
        // origin, so the numbers stay (1, 2, 13).
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(data.arc_center[i], step.frame_centre[i], 1e-12);
        EXPECT_EQ(data.radius, 2);
        expect_curve(quarter, 0, pi / 2, {step.start, step.end});
    }
}

TEST_F(NxCurveTransforms, ANotesTextsMoveWithTheirOriginAndSizes)
{
    const std::string text = nx_test::part_file(
        "n", 3,
        {"font_table id=1", "font of=@1 name=\"blockfont\"", "note id=2",
         "note_text of=@2 type=1 font=1 origin=1,2,0 size=2.5 height=3 gap=0.5 line_spacing=1 "
         "lines=\"A\""});
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), path("n.prt").c_str(), &part, &message),
              0)
        << message;
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &note), 0);
    const int uniform = NX_SCALE_UNIFORM;
    // A single double is enough because the uniform type reads one factor; the per-axis type would
    // read past it.
    const double two = 2, origin[3] = {1, 0, 0};
    double m[12];
    int status = -1;
    uf5944(&uniform, &two, origin, m, &status);
    transform(m, {note});
    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_draft_aid_text_info(note, &count, &info), 0);
    ASSERT_EQ(count, 1);
    // Scaling about (1, 0, 0) leaves x at 1 + 2 * (1 - 1) = 1 and takes y from 2 to 4. Size,
    // height and gap double as well, so the text keeps its proportions.
    EXPECT_EQ(std::vector<double>(info[0].origin, info[0].origin + 3),
              (std::vector<double>{1, 4, 0}));
    EXPECT_EQ(info[0].size, 5);
    EXPECT_EQ(info[0].height, 6);
    EXPECT_EQ(info[0].gap, 1);
    // The text info was allocated by the query and is given back through its own release call.
    UF_DRF_free_text(count, &info);
}

} // namespace
