// What the wireframe readers ask of points, lines, arcs, conics and splines: each answer exactly
// as made (bit for bit), spline data allocated and handed back, a refusal that leaves the output
// as it was, and a failure message that can be missing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Makes one object of each wireframe kind, reads it back and compares the answer with what was put
// in, then makes the readers fail and checks that the outputs did not change. Arcs and conics lie
// in a matrix object, made first by this helper, and refer to it by tag. Most readers fill a
// structure owned by the caller; the spline reader also allocates two arrays, which the caller
// frees. Failures come from wrong arguments or from nx_inject_faults, which makes a chosen use of
// a named call fail.
tag_t matrix(const double m[9])
{
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CSYS_create_matrix(m, &t), 0);
    return t;
}

// A rotation of 30 degrees about Z, rows X, Y, Z: values no rounding of a reader may hide.
constexpr double c30 = 0.86602540378443865, s30 = 0.5;
// The sine terms differ in sign across the diagonal, so a transposed matrix (-0.5 at index 1 where
// 0.5 belongs) would not compare equal.
const double rotated[9] = {c30, s30, 0, -s30, c30, 0, 0, 0, 1};

class NxWireframeRead : public Nx_Test {};

TEST_F(NxWireframeRead, PointsLinesArcsAndConicsAnswerAsMade)
{
    new_part("wire.prt");
    // A tiny negative number and a fraction with no exact double: snapping to a tolerance or
    // converting units and back would change at least one of them.
    const double p[3] = {0.1, -1e-300, 25.4 / 3};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(p, &point), 0);
    double got[3] = {};
    ASSERT_EQ(UF_CURVE_ask_point_data(point, got), 0);
    // Compares bytes rather than values, so even a zero that changed its sign would be noticed.
    EXPECT_EQ(std::memcmp(got, p, sizeof got), 0);

    UF_CURVE_line_t l{{1.0 / 3, 2, 3}, {-4, 5.5, 1e9}}, back;
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    ASSERT_EQ(UF_CURVE_ask_line_data(line, &back), 0);
    EXPECT_EQ(std::memcmp(&back, &l, sizeof l), 0);

    const tag_t m = matrix(rotated);
    UF_CURVE_arc_t a;
    a.matrix_tag = m;
    // A negative start must come back as it is; a reader that brought angles into 0 to 2 pi would
    // answer about 6.03 instead.
    a.start_angle = -0.25;
    a.end_angle = 4.75; // radians, beyond pi
    a.arc_center[0] = 1, a.arc_center[1] = 2, a.arc_center[2] = 3;
    a.radius = 0.1;
    tag_t arc = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_arc(&a, &arc), 0);
    UF_CURVE_arc_t ab;
    ASSERT_EQ(UF_CURVE_ask_arc_data(arc, &ab), 0);
    // The arc refers to the very matrix it was made with, not to a copy under another tag.
    EXPECT_EQ(ab.matrix_tag, m);
    EXPECT_EQ(ab.start_angle, -0.25);
    EXPECT_EQ(ab.end_angle, 4.75);
    EXPECT_EQ(std::vector<double>(ab.arc_center, ab.arc_center + 3),
              (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(ab.radius, 0.1);
    double values[9] = {};
    ASSERT_EQ(UF_CSYS_ask_matrix_values(ab.matrix_tag, values), 0);
    EXPECT_EQ(std::vector<double>(values, values + 9), std::vector<double>(rotated, rotated + 9))
        << "rows as given, never transposed";

    // A parabola: k1 the focal length, k2 unused; a hyperbola's two semi-axes.
    struct Case {
        int type;
        double k1, k2, start, end;
    };
    // The three kinds share one structure and one reader. The parabola and the hyperbola run from
    // a negative to a positive parameter, so the ends must be neither reordered nor made positive.
    for (const Case& k : {Case{UF_conic_parabola_subtype, 2.5, 0, -3, 3},
                          Case{UF_conic_hyperbola_subtype, 2, 1.0 / 7, -0.5, 0.7},
                          Case{UF_conic_ellipse_subtype, 5, 2, 0, 6}}) {
        UF_CURVE_conic_t c;
        c.matrix_tag = m;
        c.conic_type = k.type;
        c.rotation_angle = 0.1;
        c.start_param = k.start;
        c.end_param = k.end;
        c.center[0] = -1;
        c.k1 = k.k1;
        c.k2 = k.k2;
        tag_t conic = NULL_TAG;
        ASSERT_EQ(UF_CURVE_create_conic(&c, &conic), 0) << k.type;
        UF_CURVE_conic_t cb;
        ASSERT_EQ(UF_CURVE_ask_conic_data(conic, &cb), 0);
        // The whole structure is compared, so the fields this test leaves at their initial values
        // must come back unchanged too.
        EXPECT_EQ(std::memcmp(&cb, &c, sizeof c), 0) << k.type;
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(conic, &type, &subtype), 0);
        EXPECT_EQ(subtype, k.type);
        tag_t of = NULL_TAG;
        // The matrix can also be had from the object's tag alone, and must be the same one that
        // the conic data names.
        ASSERT_EQ(UF_CSYS_ask_matrix_of_object(conic, &of), 0);
        EXPECT_EQ(of, m);
    }
}

// Knots and poles come allocated, weighted as given (x·w, y·w, z·w, w); equal weights are not
// rational, whatever their value.
TEST_F(NxWireframeRead, SplineDataIsAllocatedAsStoredAndRationalOnlyForUnequalWeights)
{
    new_part("spline.prt");
    // A spline has num_poles + order knots, here 4 + 3 = 7. The range it is drawn over runs from
    // knots[2] = 0 to knots[4] = 1.
    const double knots[7] = {0, 0, 0, 0.5, 1, 1, 1};
    struct Case {
        double weights[4];
        int rational;
    };
    for (const Case& k : {Case{{2, 2, 2, 2}, 0}, Case{{1, 1, 1, 1}, 0}, Case{{1, 2, 1, 1}, 1},
                          Case{{1, 1, 1, 0.5}, 1}}) {
        double poles[16];
        for (int i = 0; i < 4; ++i) {
            const double xyz[3] = {static_cast<double>(i), i * 0.5, -1.0 * i};
            // Example: pole 1 is (1, 0.5, -1); with weight 2 it is stored as (2, 1, -2, 2).
            for (int j = 0; j < 3; ++j) poles[4 * i + j] = xyz[j] * k.weights[i];
            poles[4 * i + 3] = k.weights[i];
        }
        tag_t spline = NULL_TAG;
        int kf = 7, pf = 7;
        ASSERT_EQ(UF_MODL_create_spline(4, 3, knots, poles, &spline, &kf, &pf), 0);
        // Counted after the spline is made, so the difference below belongs to the reader alone.
        const std::size_t before = nx_allocated_count();
        UF_CURVE_spline_t s;
        ASSERT_EQ(UF_CURVE_ask_spline_data(spline, &s), 0);
        EXPECT_EQ(nx_allocated_count(), before + 2) << "knots and poles";
        EXPECT_EQ(s.num_poles, 4);
        EXPECT_EQ(s.order, 3);
        EXPECT_EQ(s.is_rational, k.rational) << k.weights[1];
        EXPECT_EQ(std::vector<double>(s.knots, s.knots + 7), std::vector<double>(knots, knots + 7));
        // Poles come back still multiplied by their weights, even when the spline counts as not
        // rational: with all weights 2, a caller that skips the division gets points twice as far
        // out.
        EXPECT_EQ(std::vector<double>(s.poles, s.poles + 16),
                  std::vector<double>(poles, poles + 16));
        EXPECT_EQ(s.start_param, 0) << "knots[order - 1]";
        EXPECT_EQ(s.end_param, 1) << "knots[num_poles]";
        // Knots and poles are two separate allocations, and each must be freed.
        UF_free(s.knots);
        UF_free(s.poles);
        EXPECT_EQ(nx_allocated_count(), before);
    }
}

// Another kind, a stale tag, a null output or an injected fault: a status, the output untouched.
TEST_F(NxWireframeRead, RefusalsLeaveTheOutputsAsTheyWere)
{
    new_part("refusals.prt");
    const tag_t p = point(1, 2, 3), m = matrix(rotated);
    UF_CURVE_line_t l{{0, 0, 0}, {1, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    tag_t gone = NULL_TAG;
    // Made and then deleted, which gives a tag that was once valid. It must be refused as a bad
    // tag, not as a wrong type.
    ASSERT_EQ(UF_CURVE_create_line(&l, &gone), 0);
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    struct Case {
        tag_t tag;
        int status;
    };
    for (const Case& k : {Case{line, NX_status_wrong_type}, Case{gone, NX_status_bad_tag}}) {
        // The 7s mark the outputs: none of the readers could have written them, so finding them
        // afterwards shows that nothing was stored.
        double got[3] = {7, 7, 7};
        EXPECT_EQ(UF_CURVE_ask_point_data(k.tag, got), k.status);
        EXPECT_EQ(got[0], 7);
        UF_CURVE_arc_t a;
        a.radius = 7;
        EXPECT_EQ(UF_CURVE_ask_arc_data(k.tag, &a), k.status);
        EXPECT_EQ(a.radius, 7);
        UF_CURVE_conic_t c;
        c.k1 = 7;
        EXPECT_EQ(UF_CURVE_ask_conic_data(k.tag, &c), k.status);
        EXPECT_EQ(c.k1, 7);
        UF_CURVE_spline_t s;
        EXPECT_EQ(UF_CURVE_ask_spline_data(k.tag, &s), k.status);
        // The pointer starts out null and stays null after a refusal, so there is nothing to free.
        EXPECT_EQ(s.knots, nullptr);
    }
    UF_CURVE_line_t back{{7, 7, 7}, {7, 7, 7}};
    // The line reader is tested apart from the loop, whose first tag is a line and would be
    // accepted here.
    EXPECT_EQ(UF_CURVE_ask_line_data(p, &back), NX_status_wrong_type);
    EXPECT_EQ(back.start_point[0], 7);
    tag_t of = 7;
    EXPECT_EQ(UF_CSYS_ask_matrix_of_object(line, &of), NX_status_wrong_type);
    // Both arguments are wrong here, a line in place of a matrix and a null output; the null is
    // the one reported.
    EXPECT_EQ(UF_CSYS_ask_matrix_values(line, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_CURVE_ask_point_data(p, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_CURVE_ask_line_data(line, nullptr), NX_status_null_argument);

    // Each entry names a call, the status it is to return and which use of it fails. Uses are
    // counted from here: the point reader has been called several times already, yet @1 hits its
    // next call.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_ask_point_data=ifail:61@1;UF_CURVE_ask_line_data=ifail:62@"
                               "1;UF_CSYS_ask_matrix_values=ifail:63@1"),
              0);
    double got[3] = {7, 7, 7};
    EXPECT_EQ(UF_CURVE_ask_point_data(p, got), 61);
    EXPECT_EQ(got[0], 7);
    EXPECT_EQ(UF_CURVE_ask_line_data(line, &back), 62);
    EXPECT_EQ(back.start_point[0], 7);
    double values[9] = {7};
    EXPECT_EQ(UF_CSYS_ask_matrix_values(m, values), 63);
    EXPECT_EQ(values[0], 7);
    EXPECT_EQ(UF_CURVE_ask_point_data(p, got), 0) << "the second use is not injected";
    EXPECT_EQ(got[0], 1);
}

// A reader that cannot have NX's message says so itself: the call fails, the buffer untouched.
TEST_F(NxWireframeRead, AFailureMessageCanBeMissing)
{
    char message[UF_UI_MAX_STRING_BUFSIZE] = "untouched";
    ASSERT_EQ(UF_get_fail_message(NX_status_bad_tag, message), 0);
    EXPECT_STRNE(message, "untouched");
    EXPECT_STRNE(message, "");
    std::strcpy(message, "untouched");
    // An unknown status fails and also empties the buffer, unlike the injected failure below,
    // which leaves the old text standing. After a failure the buffer therefore tells a caller
    // nothing.
    EXPECT_NE(UF_get_fail_message(123456, message), 0) << "a status with no text";
    EXPECT_STREQ(message, "");
    std::strcpy(message, "untouched");
    ASSERT_EQ(nx_inject_faults("UF_get_fail_message=ifail:1@1"), 0);
    EXPECT_EQ(UF_get_fail_message(NX_status_bad_tag, message), 1);
    EXPECT_STREQ(message, "untouched");
    // Here the call succeeds but the text is empty, so a caller has to check the text as well as
    // the status before showing it.
    ASSERT_EQ(nx_inject_faults("UF_get_fail_message=text:@1"), 0);
    EXPECT_EQ(UF_get_fail_message(NX_status_bad_tag, message), 0);
    EXPECT_STREQ(message, "") << "an empty text";
}

} // namespace
