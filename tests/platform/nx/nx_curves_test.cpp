// Arcs, conics, splines and their trim, B-surfaces, planes, object lists and sheets made in the
// kernel: the data kept as given, every refusal a status, and all of it saved and reopened by
// another process bit for bit (sheets with their area).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr double pi = 3.14159265358979323846;
// Kernel areas come back in square metres while the tests speak in millimetres: 1 m is 1000 mm, so
// an area of 14 mm2 is read as 1.4e-5 and scaled by 1e6.
constexpr double mm2_per_m2 = 1e6;

// Writes n doubles with %a, whose hexadecimal digits hold a finite value exactly, so equal text
// means equal bits; even 0 and -0 print differently. The longest such text, like
// -0x1.fffffffffffffp+1023, is 24 characters and fits the buffer. With n 0 the result is empty.
std::string hex(const double* v, int n)
{
    std::string s;
    char buffer[40];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buffer, sizeof buffer, "%a", v[i]);
        s += (i ? "," : "") + std::string(buffer);
    }
    return s;
}

// Like the other makers here it checks with EXPECT, not ASSERT: a fatal assertion returns without
// a value and so compiles only in void functions. After a failure the caller carries on with
// whatever tag was left.
tag_t identity_matrix()
{
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CSYS_create_matrix(m, &t), 0);
    return t;
}

tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
{
    UF_CURVE_line_t l{{x0, y0, z0}, {x1, y1, z1}};
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
    return t;
}

// Angles are in radians and the centre is read in the matrix's frame. The centre's z is not set
// here, so it stays at what UF_CURVE_arc_t starts with.
tag_t arc(tag_t matrix, double cx, double cy, double r, double a0, double a1)
{
    UF_CURVE_arc_t a;
    a.matrix_tag = matrix;
    a.start_angle = a0;
    a.end_angle = a1;
    a.arc_center[0] = cx;
    a.arc_center[1] = cy;
    a.radius = r;
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 0);
    return t;
}

// A cubic Bezier along x from 0 to 3 (its poles evenly spaced): x(t) = 3t.
tag_t straight_cubic()
{
    // The knot count must be poles plus order, 4 + 4 = 8. Four equal knots at either end make the
    // curve start at its first pole and end at its last.
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    // Poles are quadruples x, y, z, weight. With x at 0, 1, 2, 3 the cubic is linear in t, which
    // lets the trim test predict parameters by hand: x 0.75 lies at t 0.25, x 2.4 at t 0.8.
    const double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1};
    tag_t t = NULL_TAG;
    // Both start at -1 so that the 0 expected below must have been written by the call.
    int kf = -1, pf = -1;
    EXPECT_EQ(UF_MODL_create_spline(4, 4, knots, poles, &t, &kf, &pf), 0);
    EXPECT_EQ(kf, 0);
    EXPECT_EQ(pf, 0);
    return t;
}

// The bilinear B-surface over x 0..10, y 0..4 at z 0.
tag_t flat_bsurf()
{
    const double k[4] = {0, 0, 1, 1};
    // The poles run along u first, then v: (0,0), (10,0), (0,4), (10,4), each with its weight. So
    // u goes along x and v along y; BsurfacesAndPlanesKeepTheirData relies on this order when it
    // reads single entries.
    const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 4, 0, 1, 10, 4, 0, 1};
    tag_t t = NULL_TAG;
    int kf = 0, pf = 0;
    EXPECT_EQ(UF_MODL_create_bsurf(2, 2, 2, 2, k, k, poles, &t, &kf, &pf), 0);
    return t;
}

// The sheet's area in square millimetres, through the kernel.
double area_mm2(tag_t sheet)
{
    // MASSPR does not return numbers but tags of kernel lists; for a sheet the amount is its area,
    // which GTRLLI then reads as the first entry of the amount list. The tag must name a trimmed
    // sheet, since a plain B-surface here has no kernel body to ask about.
    int body = 0, ifail = 0, amount = 0, mass = 0, centre = 0, inertia = 0, periphery = 0;
    EXPECT_EQ(nx_body_kernel_body(sheet, &body), 0);
    const int n = 1, option = KI_mass_centre;
    const double accuracy = 0.99;
    MASSPR(&n, &body, &option, &accuracy, &amount, &mass, &centre, &inertia, &periphery, &ifail);
    EXPECT_EQ(ifail, 0);
    const int first = 1, one = 1;
    double value = 0;
    GTRLLI(&amount, &first, &one, &value, &ifail);
    return value * mm2_per_m2;
}

// Gathers loops into the flat arrays uf5409 takes: counts and types hold one entry per loop,
// curves and senses one per curve, loop after loop. Two loops of four lines give counts {4, 4},
// types {boundary, hole} and eight curves with eight senses.
struct Trim_Loops {
    std::vector<int> counts, types, senses;
    std::vector<tag_t> curves;
    // The two vectors must be equally long, as counts records only the number of curves and uf5409
    // reads as many senses. The first loop added becomes the boundary and later ones become holes.
    void add_loop(std::vector<tag_t> loop, std::vector<int> loop_senses)
    {
        // Must come before the push to counts: an empty counts is what marks the first loop.
        // Swapped, even the first loop would be labelled a hole, which uf5409 refuses.
        types.push_back(counts.empty() ? NX_TRIM_LOOP_BOUNDARY : NX_TRIM_LOOP_HOLE);
        counts.push_back(static_cast<int>(loop.size()));
        curves.insert(curves.end(), loop.begin(), loop.end());
        senses.insert(senses.end(), loop_senses.begin(), loop_senses.end());
    }
    // Returns uf5409's status; the -1 it starts from shows through if the call writes none. On
    // success the surface's own tag names the sheet afterwards, so callers keep using the tag they
    // passed in. The loops are left unchanged and can be used for another try.
    int trim(tag_t surface, double tolerance = 0.01) const
    {
        const int flag = NX_TRIM_FLAG, loops = static_cast<int>(counts.size());
        int status = -1;
        uf5409(&surface, &tolerance, &flag, &loops, counts.data(), types.data(), curves.data(),
               senses.data(), &status);
        return status;
    }
};

// The rectangle x 1..9, y 1..3 at height z, anticlockwise.
std::vector<tag_t> rectangle(double z = 0)
{
    // Only the corner (9, 3) is raised to z; the other three stay at 0. Both lines meeting there
    // take the same z, so the loop remains closed. The lines run bottom, right, top, left, each
    // starting where the one before ends.
    return {line(1, 1, 0, 9, 1, 0), line(9, 1, 0, 9, 3, z), line(9, 3, z, 1, 3, 0),
            line(1, 3, 0, 1, 1, 0)};
}

// Every curve and surface of the part by type, with its data to the bit; sheets by area.
std::string describe(tag_t part)
{
    std::ostringstream out;
    // The fixed order of types makes the text comparable between two processes. Circles come first
    // and sheets, found under UF_solid_type, last; planes add only their type, subtype and display
    // properties.
    for (int type : {UF_circle_type, UF_conic_type, UF_spline_type, UF_bsurf_type, UF_plane_type,
                     UF_solid_type}) {
        tag_t t = NULL_TAG;
        // The cycle begins with NULL_TAG, is handed the last tag found to get the next, and yields
        // NULL_TAG once the type has no more objects.
        while (UF_OBJ_cycle_objs_in_part(part, type, &t) == 0 && t != NULL_TAG) {
            int ty = 0, sub = 0;
            UF_OBJ_ask_type_and_subtype(t, &ty, &sub);
            out << ty << "/" << sub << " ";
            if (type == UF_circle_type) {
                UF_CURVE_arc_t a;
                EXPECT_EQ(UF_CURVE_ask_arc_data(t, &a), 0);
                // Asking for two values from &start_angle takes in end_angle as well, which relies
                // on the two fields lying side by side; the pairs start_param and end_param, and
                // k1 and k2, are read the same way below. The matrix is noted only as present or
                // not, since its tag is a handle of this session and not part of the arc's data.
                out << hex(&a.start_angle, 2) << " " << hex(a.arc_center, 3) << " "
                    << hex(&a.radius, 1) << (a.matrix_tag != NULL_TAG ? " m" : " no matrix");
            }
            if (type == UF_conic_type) {
                UF_CURVE_conic_t c;
                EXPECT_EQ(UF_CURVE_ask_conic_data(t, &c), 0);
                out << c.conic_type << " " << hex(&c.rotation_angle, 1) << " "
                    << hex(&c.start_param, 2) << " " << hex(c.center, 3) << " " << hex(&c.k1, 2);
            }
            if (type == UF_spline_type) {
                UF_CURVE_spline_t s;
                EXPECT_EQ(UF_CURVE_ask_spline_data(t, &s), 0);
                out << s.num_poles << " " << s.order << " " << s.is_rational << " "
                    << hex(s.knots, s.num_poles + s.order) << " " << hex(s.poles, 4 * s.num_poles)
                    << " " << hex(&s.start_param, 2);
                // The query hands over newly allocated arrays that the caller must release with
                // UF_free. This has to wait until hex has read them: poles + order knots, and four
                // doubles per pole.
                UF_free(s.knots);
                UF_free(s.poles);
            }
            if (type == UF_bsurf_type) {
                Nx_Bsurf_Data d;
                EXPECT_EQ(nx_bsurf_data(t, &d), 0);
                out << d.num_poles_u << "x" << d.num_poles_v << " " << d.order_u << d.order_v << " "
                    << hex(d.knots_u, d.num_poles_u + d.order_u) << " "
                    << hex(d.knots_v, d.num_poles_v + d.order_v) << " "
                    << hex(d.poles, 4 * d.num_poles_u * d.num_poles_v);
                UF_free(d.knots_u);
                UF_free(d.knots_v);
                UF_free(d.poles);
            }
            if (type == UF_solid_type) {
                int body_type = 0;
                EXPECT_EQ(UF_MODL_ask_body_type(t, &body_type), 0);
                char area[40];
                // The area is a computed result, not stored data, so it is rounded to six decimals
                // instead of being compared to the bit like the curves.
                std::snprintf(area, sizeof area, "%.6f", area_mm2(t));
                out << body_type << " area " << area;
            }
            UF_OBJ_disp_props_t d;
            if (UF_OBJ_ask_display_properties(t, &d) == 0)
                out << " layer " << d.layer << " colour " << d.color;
            out << "\n";
        }
    }
    return out.str();
}

class NxCurves : public Nx_Test {};

TEST_F(NxCurves, ArcsAndConicsKeepTheirDataAsGivenAndRefuseBadOnes)
{
    new_part("conics.prt");
    const tag_t m = identity_matrix();
    // The arc runs through angle 0: from 5.0 to 1 + 2 pi, about 7.283, a span of about 2.283. The
    // end beyond 2 pi must come back as given, not brought into one turn.
    const tag_t a = arc(m, 1, 2, 5, 5.0, 1.0 + 2 * pi);
    UF_CURVE_arc_t back;
    ASSERT_EQ(UF_CURVE_ask_arc_data(a, &back), 0);
    EXPECT_EQ(back.start_angle, 5.0);
    EXPECT_EQ(back.end_angle, 1.0 + 2 * pi);
    EXPECT_EQ(back.matrix_tag, m);
    tag_t matrix = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_matrix_of_object(a, &matrix), 0);
    EXPECT_EQ(matrix, m);
    // The refusal also keeps m alive, and the conics made below still need it.
    EXPECT_EQ(UF_OBJ_delete_object(m), NX_status_in_use) << "the arc lies in it";

    struct Case {
        int type;
        double start, end, k1, k2;
        int status;
    };
    // For an ellipse the span counts, not the end value: -1 to 7 spans 8, more than 2 pi, while
    // 5.2832 to about 7.0 spans about 1.717 and passes although it ends beyond 2 pi. A hyperbola's
    // span must be below pi. A parabola takes a k2 of 0, a hyperbola does not; equal ends are
    // refused.
    const Case cases[] = {
        {UF_conic_ellipse_subtype, -1, 7, 5, 2, NX_status_bad_value}, // beyond a turn
        {UF_conic_ellipse_subtype, 5.2832, 0.7168 + 2 * pi, 5, 2, 0},
        {UF_conic_parabola_subtype, -3, 3, 1, 0, 0},
        {UF_conic_hyperbola_subtype, -1, pi - 1, 2, 1, NX_status_bad_value}, // exactly pi
        {UF_conic_hyperbola_subtype, -1, 1, 2, 1, 0},
        {UF_conic_hyperbola_subtype, -1, 1, 2, 0, NX_status_bad_value},
        {5, 0, 1, 1, 1, NX_status_bad_value},
        {UF_conic_ellipse_subtype, 1, 1, 5, 2, NX_status_bad_value},
    };
    for (const Case& k : cases) {
        UF_CURVE_conic_t c;
        c.matrix_tag = m;
        c.conic_type = k.type;
        c.rotation_angle = 0.25;
        c.start_param = k.start;
        c.end_param = k.end;
        c.k1 = k.k1;
        c.k2 = k.k2;
        // Starts at 99 so that the NULL_TAG expected after a refusal must have been written by the
        // call.
        tag_t t = 99;
        EXPECT_EQ(UF_CURVE_create_conic(&c, &t), k.status) << k.type << " " << k.start;
        if (k.status != 0) {
            EXPECT_EQ(t, NULL_TAG);
            continue;
        }
        int type = 0, subtype = 0;
        UF_CURVE_conic_t got;
        ASSERT_EQ(UF_CURVE_ask_conic_data(t, &got), 0);
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(t, &type, &subtype), 0);
        EXPECT_EQ(type, UF_conic_type);
        EXPECT_EQ(subtype, k.type);
        EXPECT_EQ(got.start_param, k.start);
        EXPECT_EQ(got.end_param, k.end);
        EXPECT_EQ(got.rotation_angle, 0.25);
    }
    UF_CURVE_arc_t bad;
    bad.matrix_tag = m;
    bad.end_angle = 1;
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_arc(&bad, &t), NX_status_bad_value) << "radius 0";
    // Repairs the radius so that the next refusal can only come from the matrix: bad input is
    // tried with one defect at a time.
    bad.radius = 1;
    bad.matrix_tag = a;
    EXPECT_EQ(UF_CURVE_create_arc(&bad, &t), NX_status_wrong_type) << "an arc is no matrix";
    EXPECT_EQ(UF_CURVE_create_arc(nullptr, &t), NX_status_null_argument);
    // The arc is of the wrong type here too, yet the null output is what gets reported: the
    // argument check comes before the type check.
    EXPECT_EQ(UF_CURVE_ask_conic_data(a, nullptr), NX_status_null_argument);
    UF_CURVE_conic_t c;
    EXPECT_EQ(UF_CURVE_ask_conic_data(a, &c), NX_status_wrong_type);
}

// The matrix's rows X = (0,1,0), Y = (0,0,1), Z = (1,0,0): a centre (1, 2, 3) in its frame is
// 1 X + 2 Y + 3 Z = (3, 1, 2) absolute. Read as absolute it would sit at (1, 2, 3) instead.
TEST_F(NxCurves, AnArcsAndAConicsCentreIsInTheirMatrixsFrame)
{
    new_part("frames.prt");
    const double rows[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    tag_t m = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &m), 0);
    UF_CURVE_arc_t a;
    a.matrix_tag = m;
    a.end_angle = 2 * pi;
    a.arc_center[0] = 1;
    a.arc_center[1] = 2;
    a.arc_center[2] = 3;
    a.radius = 2;
    tag_t arc = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_arc(&a, &arc), 0);
    UF_CURVE_arc_t back;
    ASSERT_EQ(UF_CURVE_ask_arc_data(arc, &back), 0);
    EXPECT_EQ(std::vector<double>(back.arc_center, back.arc_center + 3),
              (std::vector<double>{1, 2, 3}))
        << "given back as given";

    // Points: centre + 2 cos t X + 2 sin t Y; the derivative at 0 is 2 Y.
    UF_EVAL_p_t e = nullptr;
    ASSERT_EQ(UF_EVAL_initialize(arc, &e), 0);
    struct At {
        double t, point[3];
    };
    // With the centre at (3, 1, 2), t 0 adds 2 X = (0, 2, 0), t pi/2 adds 2 Y = (0, 0, 2) and t pi
    // takes 2 X away, giving (3, 3, 2), (3, 1, 4) and (3, -1, 2).
    for (const At& k : {At{0, {3, 3, 2}}, At{pi / 2, {3, 1, 4}}, At{pi, {3, -1, 2}}}) {
        double p[3], d[3];
        ASSERT_EQ(UF_EVAL_evaluate(e, 1, k.t, p, d), 0);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], k.point[i], 1e-9) << k.t << " " << i;
        if (k.t == 0) {
            // rows + 3 is the matrix's second row, its Y axis.
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(d[i], 2 * rows[3 + i], 1e-9) << i;
        }
    }
    // The closest point to one far out along X from the centre is the arc's point at 0.
    const double far[3] = {3, 11, 2};
    const double at_start[3] = {3, 3, 2};
    double t = -1, closest[3];
    ASSERT_EQ(UF_EVAL_evaluate_closest_point(e, far, &t, closest), 0);
    EXPECT_NEAR(t, 0, 1e-9);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(closest[i], at_start[i], 1e-9) << i;
    // The evaluator was allocated by UF_EVAL_initialize and is released once the last query on it
    // is done.
    UF_EVAL_free(e);

    // Boxes of a full circle and a full ellipse (semi-axes 5 along X, 1 along Y) are centred on
    // the absolute centre and flat across Z.
    UF_CURVE_conic_t c;
    c.matrix_tag = m;
    c.conic_type = UF_conic_ellipse_subtype;
    c.end_param = 2 * pi;
    c.center[0] = 1;
    c.center[1] = 2;
    c.center[2] = 3;
    c.k1 = 5;
    c.k2 = 1;
    tag_t ellipse = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_conic(&c, &ellipse), 0);
    UF_CURVE_conic_t conic_back;
    ASSERT_EQ(UF_CURVE_ask_conic_data(ellipse, &conic_back), 0);
    EXPECT_EQ(std::vector<double>(conic_back.center, conic_back.center + 3),
              (std::vector<double>{1, 2, 3}));
    struct Boxed {
        tag_t curve;
        double half[3];
    };
    // Half sizes along the absolute axes: X of the frame is absolute y, so the ellipse's 5 shows
    // up there, and Y is absolute z, which takes its 1. The frame's Z is absolute x, where both
    // curves are flat.
    for (const Boxed& k : {Boxed{arc, {0, 2, 2}}, Boxed{ellipse, {0, 5, 1}}}) {
        double box[6];
        ASSERT_EQ(UF_MODL_ask_bounding_box(k.curve, box), 0);
        const double centre[3] = {3, 1, 2};
        for (int i = 0; i < 3; ++i) {
            // The box holds its three lowest coordinates, then its three highest. The centre is
            // checked more tightly than the half sizes, so a box slightly larger than the curve
            // passes if it is so on both sides.
            EXPECT_NEAR((box[i] + box[3 + i]) / 2, centre[i], 1e-6) << k.curve << " " << i;
            EXPECT_NEAR((box[3 + i] - box[i]) / 2, k.half[i], 1e-3) << k.curve << " " << i;
        }
    }
}

TEST_F(NxCurves, SplinesKeepTheirDataAndTrimsCutBackTheNearerEnd)
{
    new_part("splines.prt");
    const tag_t s = straight_cubic();
    UF_CURVE_spline_t d;
    ASSERT_EQ(UF_CURVE_ask_spline_data(s, &d), 0);
    EXPECT_EQ(d.num_poles, 4);
    EXPECT_EQ(d.order, 4);
    EXPECT_EQ(d.is_rational, 0);
    EXPECT_EQ(hex(d.knots, 8), hex(std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}.data(), 8));
    // Entry 12 is the x of the fourth pole, at four doubles per pole.
    EXPECT_EQ(d.poles[12], 3.0);
    EXPECT_EQ(d.start_param, 0.0);
    EXPECT_EQ(d.end_param, 1.0);
    UF_free(d.knots);
    UF_free(d.poles);

    const tag_t near_start = point(0.75, 0, 0), near_end = point(2.4, 0, 0);
    const double start[3] = {0, 0, 0}, end[3] = {3, 0, 0};
    // The point given twice tells which end to cut: the one nearer to it gives way to the bounding
    // point. As x = 3t, the cut at 0.75 moves the start to t 0.25, and the next one at 2.4 moves
    // the end to t 0.8.
    ASSERT_EQ(UF_CURVE_edit_trim_curve(s, near_start, start, start), 0);
    ASSERT_EQ(UF_CURVE_edit_trim_curve(s, near_end, end, end), 0);
    ASSERT_EQ(UF_CURVE_ask_spline_data(s, &d), 0);
    EXPECT_NEAR(d.start_param, 0.25, 1e-9);
    EXPECT_NEAR(d.end_param, 0.8, 1e-9);
    EXPECT_EQ(d.knots[7], 1.0) << "the knots stay as given";
    UF_free(d.knots);
    UF_free(d.poles);
    // The trim keeps only the new parameter, not the point that gave it, so the point can be
    // deleted; compare the matrix that an arc holds in use.
    EXPECT_EQ(UF_OBJ_delete_object(near_start), 0);

    const tag_t off = point(1, 1, 0), beyond = point(0.3, 0, 0), l = line(0, 0, 0, 1, 0, 0);
    EXPECT_EQ(UF_CURVE_edit_trim_curve(s, off, start, start), NX_status_bad_value) << "off it";
    // x 0.3 lies at t 0.1, before the start already cut to 0.25. Ending the curve there would
    // leave an empty range.
    EXPECT_EQ(UF_CURVE_edit_trim_curve(s, beyond, end, end), NX_status_bad_value)
        << "nothing would be left of it";
    EXPECT_EQ(UF_CURVE_edit_trim_curve(s, l, end, end), NX_status_wrong_type);
    EXPECT_EQ(UF_CURVE_edit_trim_curve(l, near_end, end, end), NX_status_wrong_type);
    EXPECT_EQ(UF_CURVE_edit_trim_curve(s, near_end, nullptr, end), NX_status_null_argument);

    // A weight that differs makes it rational; bad input is refused.
    const double k[6] = {0, 0, 0, 1, 1, 1};
    // The middle pole's weight, at index 7, is 0.5 against 1 for the others. The refusals below
    // change that same entry.
    double poles[12] = {0, 0, 0, 1, 0.5, 1, 1.5, 0.5, 2, 0, 0, 1};
    tag_t r = NULL_TAG;
    int kf = 0, pf = 0;
    ASSERT_EQ(UF_MODL_create_spline(3, 3, k, poles, &r, &kf, &pf), 0);
    ASSERT_EQ(UF_CURVE_ask_spline_data(r, &d), 0);
    EXPECT_EQ(d.is_rational, 1);
    UF_free(d.knots);
    UF_free(d.poles);
    // Three poles of order 3 take six knots. The first list drops from 1 to 0.5; the second never
    // falls but spans no parameter range.
    const double falling[6] = {0, 0, 1, 0.5, 1, 1}, flat[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(UF_MODL_create_spline(3, 3, falling, poles, &r, &kf, &pf), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_create_spline(3, 3, flat, poles, &r, &kf, &pf), NX_status_bad_value);
    // Two poles are fewer than order 3 needs; the next call asks for order 1, also refused.
    EXPECT_EQ(UF_MODL_create_spline(2, 3, k, poles, &r, &kf, &pf), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_create_spline(3, 1, k, poles, &r, &kf, &pf), NX_status_bad_value);
    poles[7] = 0;
    EXPECT_EQ(UF_MODL_create_spline(3, 3, k, poles, &r, &kf, &pf), NX_status_bad_value)
        << "a weight of 0";
    poles[7] = std::nan("");
    EXPECT_EQ(UF_MODL_create_spline(3, 3, k, poles, &r, &kf, &pf), NX_status_bad_value);
    // r held the tag of the good spline, so NULL_TAG shows that a refused call clears its output.
    EXPECT_EQ(r, NULL_TAG);
}

TEST_F(NxCurves, ListsCountFromNoughtAndRefuseWhatTheyNeverMade)
{
    new_part("lists.prt");
    const tag_t a = point(0, 0, 0), b = point(1, 0, 0);
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&list), 0);
    ASSERT_EQ(UF_MODL_put_list_item(list, a), 0);
    ASSERT_EQ(UF_MODL_put_list_item(list, b), 0);
    // Adding a member again reports success but changes nothing, hence the count of 2 below. That
    // is also why one deletion of a is enough and a second finds nothing.
    ASSERT_EQ(UF_MODL_put_list_item(list, a), 0) << "once only";
    int count = 0;
    tag_t item = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_list_count(list, &count), 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(UF_MODL_ask_list_item(list, 0, &item), 0);
    EXPECT_EQ(item, a);
    EXPECT_EQ(UF_MODL_ask_list_item(list, 2, &item), NX_status_bad_index);
    EXPECT_EQ(UF_MODL_ask_list_item(list, -1, &item), NX_status_bad_index);
    EXPECT_EQ(UF_MODL_put_list_item(list, 12345), NX_status_bad_tag);
    ASSERT_EQ(UF_MODL_delete_list_item(&list, a), 0);
    EXPECT_EQ(UF_MODL_delete_list_item(&list, a), NX_status_not_found);
    // Deleting a moves b up to index 0: indices are positions in the list as it stands, not
    // lasting names of its items.
    ASSERT_EQ(UF_MODL_ask_list_item(list, 0, &item), 0);
    EXPECT_EQ(item, b);
    // UF_MODL_delete_list sets the pointer it is given to null, so a copy is needed to try the
    // deleted list again. The old handle gets the same status as a null one.
    uf_list_p_t stale = list;
    ASSERT_EQ(UF_MODL_delete_list(&list), 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(UF_MODL_ask_list_count(stale, &count), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_delete_list(&stale), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_ask_list_count(nullptr, &count), NX_status_bad_value);
}

TEST_F(NxCurves, BsurfacesAndPlanesKeepTheirData)
{
    new_part("surfaces.prt");
    const tag_t s = flat_bsurf();
    Nx_Bsurf_Data d;
    ASSERT_EQ(nx_bsurf_data(s, &d), 0);
    EXPECT_EQ(d.num_poles_u, 2);
    EXPECT_EQ(d.order_v, 2);
    // Entry 4 is the second pole's x and entry 9 the third pole's y. Finding 10 and 4 there shows
    // that the poles come back in the order given, u before v.
    EXPECT_EQ(d.poles[4], 10.0);
    EXPECT_EQ(d.poles[9], 4.0);
    UF_free(d.knots_u);
    UF_free(d.knots_v);
    UF_free(d.poles);
    int type = 0, subtype = -1;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(s, &type, &subtype), 0);
    EXPECT_EQ(type, UF_bsurf_type);
    EXPECT_EQ(subtype, 0);

    const double o[3] = {0, 0, 5}, u[3] = {1, 0, 5}, v[3] = {0, 1, 5}, w[3] = {2, 0, 5};
    tag_t plane = NULL_TAG;
    // uf5374 returns no status: the plane's tag is its only answer, NULL_TAG on refusal. That is
    // why none starts at 7 below.
    uf5374(o, u, v, &plane);
    ASSERT_NE(plane, NULL_TAG);
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(plane, &type, &subtype), 0);
    EXPECT_EQ(type, UF_plane_type);
    EXPECT_EQ(subtype, 0);
    tag_t none = 7;
    uf5374(o, u, w, &none);
    EXPECT_EQ(none, NULL_TAG) << "three points in a line";

    // bad_k falls from 1 back to 0. Of the calls below, the second asks for order 3 in u with only
    // two poles there, and the third makes the last corner's weight negative.
    const double k[4] = {0, 0, 1, 1}, bad_k[4] = {0, 1, 0, 1};
    double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 4, 0, 1, 10, 4, 0, 1};
    int kf = 0, pf = 0;
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_bsurf(2, 2, 2, 2, bad_k, k, poles, &t, &kf, &pf), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_create_bsurf(2, 2, 3, 2, k, k, poles, &t, &kf, &pf), NX_status_bad_value);
    poles[15] = -1;
    EXPECT_EQ(UF_MODL_create_bsurf(2, 2, 2, 2, k, k, poles, &t, &kf, &pf), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_create_bsurf(2, 2, 2, 2, k, k, nullptr, &t, &kf, &pf),
              NX_status_null_argument);
}

TEST_F(NxCurves, TrimmedSheetsAreKernelBodiesWithTheAreaOfTheirLoops)
{
    new_part("trim.prt");
    const tag_t s = flat_bsurf();
    Trim_Loops loops;
    loops.add_loop(rectangle(), {1, 1, 1, 1});
    // The hole x 4..6, y 1.5..2.5 runs against the boundary: anticlockwise lines used reversed.
    loops.add_loop({line(4, 1.5, 0, 6, 1.5, 0), line(4, 2.5, 0, 4, 1.5, 0),
                    line(6, 2.5, 0, 4, 2.5, 0), line(6, 1.5, 0, 6, 2.5, 0)},
                   {-1, -1, -1, -1});
    ASSERT_EQ(loops.trim(s), NX_TRIM_OK);
    int type = 0, subtype = -1, body_type = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(s, &type, &subtype), 0);
    EXPECT_EQ(type, UF_solid_type) << "the surface's tag names the sheet";
    EXPECT_EQ(subtype, 0);
    ASSERT_EQ(UF_MODL_ask_body_type(s, &body_type), 0);
    EXPECT_EQ(body_type, NX_BODY_TYPE_SHEET);
    // The boundary encloses 8 x 2 = 16 and the hole takes out 2 x 1 = 2, leaving 14. Had the hole
    // been ignored, 16 would show here.
    EXPECT_NEAR(area_mm2(s), 14, 1e-9);
    // Goes from the sheet to its kernel tag and back, which must lead to the same object.
    tag_t ps = NULL_TAG, back = NULL_TAG;
    ASSERT_EQ(UF_PS_ask_ps_tag_of_object(s, &ps), 0);
    ASSERT_EQ(UF_PS_ask_object_of_ps_tag(ps, &back), 0);
    EXPECT_EQ(back, s);

    // A corner lifted 0.5 off the surface: trimmed all the same, with the warning status.
    const tag_t lifted = flat_bsurf();
    Trim_Loops off;
    off.add_loop(rectangle(0.5), {1, 1, 1, 1});
    // This status is not a refusal: the surface has become a sheet all the same, and its area is
    // the flat rectangle's 8 x 2 = 16.
    ASSERT_EQ(off.trim(lifted), NX_TRIM_CURVES_OFF_SURFACE);
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(lifted, &type, &subtype), 0);
    EXPECT_EQ(type, UF_solid_type);
    EXPECT_NEAR(area_mm2(lifted), 16, 1e-6);

    // A kernel that cannot make the surface refuses the trim as it refuses loops.
    const tag_t unmade = flat_bsurf();
    Trim_Loops plain;
    plain.add_loop(rectangle(), {1, 1, 1, 1});
    // Makes the first call of CRBSPS from here on return ifail 5. It is set once the surface and
    // the loops exist, so that it strikes inside the trim; the surface must then still be a
    // B-surface.
    ASSERT_EQ(kernel_inject_faults("CRBSPS=ifail:5@1"), 0);
    EXPECT_EQ(plain.trim(unmade), NX_TRIM_REFUSED);
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(unmade, &type, &subtype), 0);
    EXPECT_EQ(type, UF_bsurf_type);

    // An open loop: the kernel refuses it and the surface stays as it was.
    const tag_t open = flat_bsurf();
    Trim_Loops gap;
    // Without its last line the path ends at (1, 3) and never returns to (1, 1).
    std::vector<tag_t> three = rectangle();
    three.pop_back();
    gap.add_loop(three, {1, 1, 1});
    EXPECT_EQ(gap.trim(open), NX_TRIM_REFUSED);
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(open, &type, &subtype), 0);
    EXPECT_EQ(type, UF_bsurf_type);
}

// The centre is fixed at (5, 2), the middle of flat_bsurf's 10 by 4 rectangle, so semi-axes up to
// 5 and 2 stay on the surface when unrotated. The parameters are in radians.
tag_t ellipse(tag_t matrix, double a, double b, double rotation, double t0, double t1)
{
    UF_CURVE_conic_t c;
    c.matrix_tag = matrix;
    c.conic_type = UF_conic_ellipse_subtype;
    c.rotation_angle = rotation;
    c.start_param = t0;
    c.end_param = t1;
    c.center[0] = 5;
    c.center[1] = 2;
    c.k1 = a;
    c.k2 = b;
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_conic(&c, &t), 0);
    return t;
}

// Loops of half ellipses and of a spline, run either way: each curve reaches the kernel where it
// lies and in the direction its sense gives, or the loop would not close.
TEST_F(NxCurves, EllipsesAndSplinesBoundSheetsRunEitherWay)
{
    new_part("edges.prt");
    const tag_t m = identity_matrix();
    struct Case {
        double a, b, rotation;
        int sense;
        double area;
    };
    // Half an ellipse has the area pi a b / 2: semi-axes 2 and 1 give pi, 1 and 1.5 give 0.75 pi.
    // Neither the sense nor a rotation by pi may change it.
    const Case cases[] = {
        {2, 1, 0, 1, pi},           {2, 1, 0, -1, pi},           {1, 1.5, 0, 1, 0.75 * pi},
        {1, 1.5, 0, -1, 0.75 * pi}, {1, 1.5, pi, -1, 0.75 * pi}, {2, 1, pi, 1, pi},
    };
    for (const Case& k : cases) {
        // The half from t 0 to pi, closed by the chord from t pi back to t 0.
        const double c = std::cos(k.rotation), ax = k.a * c, ay = k.a * std::sin(k.rotation);
        const tag_t half = ellipse(m, k.a, k.b, k.rotation, 0, pi);
        const tag_t chord = line(5 - ax, 2 - ay, 0, 5 + ax, 2 + ay, 0);
        Trim_Loops loops;
        // Both curves get the same sense. With -1 the half runs from t pi back to t 0 and the
        // chord from there to t pi, so the loop closes again, only the other way round.
        loops.add_loop({half, chord}, {k.sense, k.sense});
        const tag_t s = flat_bsurf();
        ASSERT_EQ(loops.trim(s), NX_TRIM_OK) << k.a << " " << k.b << " " << k.sense;
        EXPECT_NEAR(area_mm2(s), k.area, 1e-3 * k.area) << k.a << " " << k.b << " " << k.sense;
    }
    // The square x 1..4, y 1..3 whose bottom edge is a straight cubic from x 1 to 4.
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    const double poles[16] = {1, 1, 0, 1, 2, 1, 0, 1, 3, 1, 0, 1, 4, 1, 0, 1};
    tag_t bottom = NULL_TAG;
    int kf = 0, pf = 0;
    ASSERT_EQ(UF_MODL_create_spline(4, 4, knots, poles, &bottom, &kf, &pf), 0);
    const tag_t right = line(4, 1, 0, 4, 3, 0), top = line(4, 3, 0, 1, 3, 0),
                left = line(1, 3, 0, 1, 1, 0);
    // The same four curves bound both sheets, so a trim must not use up or alter its curves. For
    // the reversed run the order has to be turned round too: bottom then ends at (1, 1), where
    // left, run backwards, starts. Both sheets measure 3 x 2 = 6.
    for (int sense : {1, -1}) {
        Trim_Loops loops;
        if (sense == 1)
            loops.add_loop({bottom, right, top, left}, {1, 1, 1, 1});
        else
            loops.add_loop({bottom, left, top, right}, {-1, -1, -1, -1});
        const tag_t s = flat_bsurf();
        ASSERT_EQ(loops.trim(s), NX_TRIM_OK) << sense;
        EXPECT_NEAR(area_mm2(s), 6, 1e-6) << sense;
    }
}

TEST_F(NxCurves, TrimArgumentsAreCheckedInTheirOrder)
{
    new_part("trim_checks.prt");
    const tag_t s = flat_bsurf(), p = point(0, 0, 0);
    const std::vector<tag_t> r = rectangle();
    UF_CURVE_conic_t conic;
    conic.matrix_tag = identity_matrix();
    conic.conic_type = UF_conic_parabola_subtype;
    conic.start_param = -1;
    conic.end_param = 1;
    conic.k1 = 1;
    tag_t parabola = NULL_TAG;
    // The parabola itself is accepted as a conic, so its refusal in the table comes from the trim.
    ASSERT_EQ(UF_CURVE_create_conic(&conic, &parabola), 0);
    struct Case {
        const char* what;
        tag_t surface;
        double tolerance;
        int flag, loops, count, loop_type;
        tag_t first_curve;
        int sense;
        int status;
    };
    // Each row is a good call with one argument spoilt, so its status belongs to that argument
    // alone.
    const Case cases[] = {
        {"a point for the surface", p, 0.01, 1, 1, 4, 1, r[0], 1, NX_TRIM_BAD_SURFACE},
        {"tolerance 0", s, 0, 1, 1, 4, 1, r[0], 1, NX_TRIM_BAD_TOLERANCE},
        {"tolerance NaN", s, std::nan(""), 1, 1, 4, 1, r[0], 1, NX_TRIM_BAD_TOLERANCE},
        {"trim flag 2", s, 0.01, 2, 1, 4, 1, r[0], 1, NX_TRIM_BAD_FLAG},
        {"no loop", s, 0.01, 1, 0, 4, 1, r[0], 1, NX_TRIM_BAD_LOOP_COUNT},
        {"an empty loop", s, 0.01, 1, 1, 0, 1, r[0], 1, NX_TRIM_BAD_CURVE_COUNT},
        {"a hole first", s, 0.01, 1, 1, 4, 2, r[0], 1, NX_TRIM_BAD_LOOP_TYPE},
        {"a point for a curve", s, 0.01, 1, 1, 4, 1, p, 1, NX_TRIM_BAD_CURVE},
        {"sense 0", s, 0.01, 1, 1, 4, 1, r[0], 0, NX_TRIM_BAD_SENSE},
        {"a parabola for a curve", s, 0.01, 1, 1, 4, 1, parabola, 1, NX_TRIM_BAD_CURVE},
    };
    for (const Case& k : cases) {
        std::vector<tag_t> curves = r;
        curves[0] = k.first_curve;
        std::vector<int> senses = {k.sense, 1, 1, 1};
        int status = -1;
        // There is a single loop, so the addresses of one count and one loop type serve as the
        // arrays.
        uf5409(&k.surface, &k.tolerance, &k.flag, &k.loops, &k.count, &k.loop_type, curves.data(),
               senses.data(), &status);
        EXPECT_EQ(status, k.status) << k.what;
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(s, &type, &subtype), 0);
        // A refused trim leaves the surface as it was, which also lets the next row use s again.
        EXPECT_EQ(type, UF_bsurf_type) << k.what;
    }
}

TEST_F(NxCurves, SweptAndRevolvedSheetsHaveTheirAnalyticAreas)
{
    new_part("sweeps.prt");
    const tag_t generator = line(0, 0, 0, 10, 0, 0);
    const double up[3] = {0, 0, 1}, limits[2] = {2, 5};
    tag_t sheet = NULL_TAG;
    uf5340(&generator, limits, up, &sheet);
    ASSERT_NE(sheet, NULL_TAG);
    // The line of length 10 is swept from 2 to 5 along the direction, a width of 3, giving 10 x 3
    // = 30.
    EXPECT_NEAR(area_mm2(sheet), 30, 1e-6);
    // The first points straight along z but has length 2, which is enough for a refusal; the
    // limits beside it begin beyond their end.
    const double slanted[3] = {0, 0, 2}, backwards[2] = {5, 2};
    tag_t none = 5;
    uf5340(&generator, limits, slanted, &none);
    EXPECT_EQ(none, NULL_TAG) << "a direction that is not a unit vector";
    uf5340(&generator, backwards, up, &none);
    EXPECT_EQ(none, NULL_TAG);

    const tag_t wall = line(10, 0, 0, 10, 0, 5);
    uf_list_p_t curves = nullptr, features = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&curves), 0);
    ASSERT_EQ(UF_MODL_put_list_item(curves, wall), 0);
    // Angles are passed as text, in degrees. They are arrays and not literals because the call
    // takes char*, to which a literal must not be converted. A word that is no number is refused
    // further down.
    char from[] = "0.000000", to[] = "360.000000", word[] = "full";
    char* turn[2] = {from, to};
    double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    ASSERT_EQ(UF_MODL_create_revolved(curves, turn, origin, axis, NX_SIGN_NULL, &features), 0);
    tag_t feature = NULL_TAG, body = NULL_TAG;
    // The call returns a list of features, not a body: the feature is its first item, and the body
    // is asked from that.
    ASSERT_EQ(UF_MODL_ask_list_item(features, 0, &feature), 0);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(feature, &type, &subtype), 0);
    EXPECT_EQ(type, UF_feature_type);
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    // The line parallel to the axis at distance 10 sweeps a cylinder 5 high: 2 pi x 10 x 5, about
    // 314.16. The later turn from 90 to 180 degrees covers a quarter of that, about 78.54.
    EXPECT_NEAR(area_mm2(body), 2 * pi * 10 * 5, 1e-6);
    ASSERT_EQ(UF_MODL_delete_list(&features), 0);
    char half[] = "180.000000", quarter[] = "90.000000";
    char* back_half[2] = {quarter, half};
    ASSERT_EQ(UF_MODL_create_revolved(curves, back_half, origin, axis, NX_SIGN_NULL, &features), 0);
    ASSERT_EQ(UF_MODL_ask_list_item(features, 0, &feature), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    EXPECT_NEAR(area_mm2(body), pi * 10 * 5 / 2, 1e-6) << "a quarter turn from 90 degrees";
    ASSERT_EQ(UF_MODL_delete_list(&features), 0);
    char* words[2] = {from, word};
    EXPECT_EQ(UF_MODL_create_revolved(curves, words, origin, axis, NX_SIGN_NULL, &features),
              NX_status_bad_value);
    EXPECT_EQ(features, nullptr);
    EXPECT_EQ(UF_MODL_create_revolved(curves, turn, origin, axis, 1, &features),
              NX_status_bad_value);
}

TEST_F(NxCurves, InjectedFailuresMakeNothing)
{
    new_part("faults.prt");
    const tag_t m = identity_matrix();
    // One string sets several faults, parted by semicolons. Each strikes the first call of its
    // function and returns the number given as the status, so the three numbers tell the faults
    // apart.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_arc=ifail:77@1;UF_MODL_create_spline=ifail:78@1;"
                               "uf5409=ifail:79@1"),
              0);
    UF_CURVE_arc_t a;
    a.matrix_tag = m;
    a.end_angle = 1;
    a.radius = 1;
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 77);
    const double k[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    const double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1};
    int kf = 0, pf = 0;
    EXPECT_EQ(UF_MODL_create_spline(4, 4, k, poles, &t, &kf, &pf), 78);
    const tag_t s = flat_bsurf();
    Trim_Loops loops;
    loops.add_loop(rectangle(), {1, 1, 1, 1});
    EXPECT_EQ(loops.trim(s), 79);
    tag_t cycled = NULL_TAG;
    // Cycling from NULL_TAG asks for the first object of the type, so getting NULL_TAG back means
    // the failed call left none in the part.
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_circle_type, &cycled), 0);
    EXPECT_EQ(cycled, NULL_TAG);
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_spline_type, &cycled), 0);
    EXPECT_EQ(cycled, NULL_TAG);
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_CURVE_create_arc"), std::string::npos);
    EXPECT_EQ(loops.trim(s), NX_TRIM_OK) << "the second use is not injected";
}

// Has a suite of its own so that the filter NxCurvesChild.* runs this test alone in the child; the
// name must match the one the reopening test passes. In an ordinary run, with no part named, it is
// skipped.
TEST(NxCurvesChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxCurves", describe);
}

// Builds the part of every kind, trimmed and coloured.
void build_every_kind()
{
    const tag_t m = identity_matrix();
    // Ends 5e-5 short of a full turn, so rounding it up to a whole circle on the way through the
    // file would show.
    const tag_t a = arc(m, 1, 2, 5, 0, 2 * pi - 5e-5);
    ASSERT_EQ(UF_OBJ_set_color(a, 6), 0);
    UF_CURVE_conic_t c;
    c.matrix_tag = m;
    c.conic_type = UF_conic_hyperbola_subtype;
    c.rotation_angle = 0.1;
    // Neither -1/3 nor the 1/7 below has a finite binary or decimal form, so a file that wrote too
    // few digits would bring back different bits.
    c.start_param = -1.0 / 3;
    c.end_param = 0.7;
    c.k1 = 2;
    c.k2 = 1.0 / 7;
    tag_t t = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_conic(&c, &t), 0);
    const tag_t s = straight_cubic();
    const double on_it[3] = {0.75, 0, 0};
    tag_t bound = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(on_it, &bound), 0);
    const double start[3] = {0, 0, 0};
    ASSERT_EQ(UF_CURVE_edit_trim_curve(s, bound, start, start), 0);
    ASSERT_EQ(UF_OBJ_set_layer(s, 12), 0);
    // Left untrimmed on purpose of coverage: the part then holds a plain B-surface beside the one
    // trimmed into a sheet.
    flat_bsurf();
    const double o[3] = {0, 0, 5}, u[3] = {1, 0, 5}, v[3] = {0, 1, 5};
    uf5374(o, u, v, &t);
    const tag_t sheet = flat_bsurf();
    Trim_Loops loops;
    loops.add_loop(rectangle(), {1, 1, 1, 1});
    // The circle runs anticlockwise like the boundary, so it is used reversed to make a hole. With
    // radius 0.5 it takes pi / 4 out of the rectangle's 16.
    loops.add_loop({arc(m, 5, 2, 0.5, 0, 2 * pi)}, {NX_SENSE_REVERSED});
    ASSERT_EQ(loops.trim(sheet), NX_TRIM_OK);
    ASSERT_EQ(UF_OBJ_set_color(sheet, 30), 0);
}

TEST_F(NxCurves, APartOfEveryKindReopensInAnotherProcessBitForBit)
{
    const tag_t part = new_part("every.prt");
    build_every_kind();
    // Taken before the close, while the part's objects can still be asked.
    const std::string expected = describe(part);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    // The hole's circle reaches the kernel's face as an approximation on the B-surface.
    const size_t area = expected.find("70/0 5602 area ");
    ASSERT_NE(area, std::string::npos) << expected;
    // The text searched for is 15 characters long, so the number begins right after it and atof
    // stops at the blank that follows. Expected is 16 - pi / 4, about 15.2146.
    EXPECT_NEAR(std::atof(expected.c_str() + area + 15), 16 - pi / 4, 1e-3);
    // The search starts at the sheet's entry, so the colour found is not that of an earlier
    // object.
    EXPECT_NE(expected.find(" layer 1 colour 30", area), std::string::npos);

    EXPECT_EQ(nx_test::reopened_in_child("NxCurvesChild", path("every.prt"), path("child.txt")),
              expected);
}

// A save that cannot write a sheet's body fails and leaves the earlier file whole.
TEST_F(NxCurves, ASaveFailsWhenASheetsBodyCannotBeWritten)
{
    const tag_t part = new_part("body.prt");
    ASSERT_EQ(UF_PART_save(), 0);
    // The part has been saved once without a sheet, so there is a whole file that the failing save
    // could spoil.
    const std::string before = quillon_test::read_all(path("body.prt"));
    const tag_t s = flat_bsurf();
    Trim_Loops loops;
    loops.add_loop(rectangle(), {1, 1, 1, 1});
    ASSERT_EQ(loops.trim(s), NX_TRIM_OK);
    ASSERT_EQ(kernel_inject_faults("kernel_transmit_text=ifail:900@1"), 0);
    EXPECT_EQ(UF_PART_save(), NX_status_file_write);
    EXPECT_EQ(quillon_test::read_all(path("body.prt")), before);
    // After the failed save the part must still count as changed, or its unsaved sheet could go
    // unnoticed.
    EXPECT_EQ(UF_PART_is_modified(part), 1);
    // The fault was for one use and is spent, so the same part now saves without any repair.
    ASSERT_EQ(UF_PART_save(), 0) << "the next save writes it";
    ASSERT_EQ(UF_OBJ_delete_object(s), 0);
    int body = 0;
    EXPECT_EQ(nx_body_kernel_body(s, &body), NX_status_bad_tag);
}

// The fuzz target's seed of these kinds loads whole, its sheet with its body.
TEST_F(NxCurves, TheCurvesFuzzSeedLoads)
{
    const std::string text =
        quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/curves.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "curves.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    // Only the first two decimals are matched, leaving room for small differences in the computed
    // area.
    EXPECT_NE(described.find("70/0 5602 area 15.21"), std::string::npos) << described;
    // In describe's layout this reads type 9, subtype 0, then 4 poles, order 4 and not rational.
    EXPECT_NE(described.find("9/0 4 4 0 "), std::string::npos) << described;
}

// Damaged records of each new kind: the part is refused whole, naming the line.
TEST_F(NxCurves, DamagedCurveAndSurfaceRecordsAreRefused)
{
    const tag_t part = new_part("good.prt");
    build_every_kind();
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    const std::string good = quillon_test::read_all(path("good.prt"));
    struct Case {
        const char* find;
        const char* replace;
        // Text after which the search for find begins. When empty, it is found at position 0 and
        // the whole file is searched; when given, it picks the right record for a field that other
        // records may have too.
        const char* after = "";
    };
    // Examples of the rules broken: seven knots where 4 poles of order 4 need eight, knots that
    // fall from 1 to 0, order 3 left with eight knots, a normal of length 2. The body rows spoil
    // the sheet's kernel text or leave it empty.
    const Case cases[] = {
        {" radius=5", " radius=0"},
        {"conic id=", "conic id=x"},
        {" type=4 ", " type=9 "},
        {" matrix=@1 angles", " matrix=@2 angles"},
        {"knots=0,0,0,0,1,1,1,1", "knots=0,0,0,0,1,1,1"},
        {"knots=0,0,0,0,1,1,1,1", "knots=0,0,0,1,0,1,1,1"},
        {" range=", " range=-5", "spline id="},
        {" order=4 ", " order=3 "},
        {" counts=2,2", " counts=2,3"},
        {" orders=2,2", " orders=2,1"},
        {" normal=0,0,1", " normal=0,0,2"},
        {"sheet id=", "sheet id=1"},
        {" body=\"", " body=\"x"},
        {" body=\"", " body=\"\" x=\""},
    };
    int n = 0;
    for (const Case& k : cases) {
        std::string text = good;
        const size_t at = text.find(k.find, text.find(k.after));
        // Without this a change of the file format could leave a row with nothing to damage.
        ASSERT_NE(at, std::string::npos) << k.find << "\n" << good;
        size_t length = std::string(k.find).size();
        // With after set, the old value is replaced as well, up to the comma: a range of 0.25,1
        // becomes -5,1. Other rows replace just the text they searched for.
        if (*k.after != '\0') length = text.find(',', at) - at; // the field's first value
        text.replace(at, length, k.replace);
        const std::string file = path("bad" + std::to_string(n++) + ".prt");
        std::ofstream(file) << text;
        tag_t opened = NULL_TAG;
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(file.c_str(), &opened, &status), NX_status_file_damaged)
            << k.replace;
        EXPECT_EQ(opened, NULL_TAG);
        UF_PART_free_load_status(&status);
    }
}

} // namespace
