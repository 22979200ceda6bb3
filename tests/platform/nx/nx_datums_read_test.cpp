// What the reader asks of B-surfaces, planes and datum axes, and the boxes of objects: values as
// stored, the same after a reopen in another process, every refusal a status that leaves the
// outputs as they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// A rational B-surface of 3 x 2 poles, orders 3 and 2, one pole of weight 2.
constexpr int NU = 3, NV = 2, OU = 3, OV = 2;
// Knots per direction are poles plus order: 3 + 3 = 6 in u and 2 + 2 = 4 in v.
const double KNOTS_U[NU + OU] = {0, 0, 0, 1, 1, 1};
const double KNOTS_V[NV + OV] = {0, 0, 2, 2};
// Four numbers a pole, with x, y and z already multiplied by the weight. The second pole, 10, 0,
// 4, 2, is therefore the point (5, 0, 2) with weight 2.
const double POLES[NU * NV * 4] = {0, 0, 0, 1, 10, 0, 4, 2, 10, 0, 0, 1,
                                   0, 5, 0, 1, 5,  5, 1, 1, 10, 5, 0, 1};

tag_t rational_bsurf()
{
    tag_t t = NULL_TAG;
    int kf = 0, pf = 0;
    EXPECT_EQ(UF_MODL_create_bsurf(NU, NV, OU, OV, KNOTS_U, KNOTS_V, POLES, &t, &kf, &pf), 0);
    return t;
}

// A plane through three points: u lies 2 along X from o and v lies 4 along Y, so the normal is (2,
// 0, 0) x (0, 4, 0) = (0, 0, 8), read back as (0, 0, 1). No status is looked at here; the caller
// sees a failure when it uses the tag.
tag_t plane_at_z5()
{
    const double o[3] = {1, 2, 5}, u[3] = {3, 2, 5}, v[3] = {1, 6, 5};
    tag_t t = NULL_TAG;
    uf5374(o, u, v, &t);
    return t;
}

// From the first point towards the second. Both count, since the distance between them becomes the
// axis's size.
tag_t axis(double x0, double y0, double z0, double x1, double y1, double z1)
{
    const double from[3] = {x0, y0, z0}, to[3] = {x1, y1, z1};
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_fixed_daxis(from, to, &t), 0);
    return t;
}

tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
{
    UF_CURVE_line_t l{{x0, y0, z0}, {x1, y1, z1}};
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
    return t;
}

// A block 10 x 20 x 30 part units from (1, 2, 3) made in the kernel (metres per part unit: scale).
tag_t block_body(double scale)
{
    // The kernel works in metres, so scale is 0.001 for a millimetre part and 0.0254 for an inch
    // part. The directions x and y have no unit and are not scaled.
    const double corner[3] = {1 * scale, 2 * scale, 3 * scale}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const double lengths[3] = {10 * scale, 20 * scale, 30 * scale};
    int kernel = 0;
    EXPECT_EQ(kernel_make_block(corner, x, y, lengths, &kernel), 0);
    tag_t body = NULL_TAG;
    // The kernel's body is known by a number of its own; this call gives the part an object for
    // it, and later calls take that object's tag.
    EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel), &body), 0);
    return body;
}

// %a keeps all bits of a finite double and even tells -0 from 0, which a comparison with == would
// not.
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

// Every B-surface, plane and datum axis of the part as the reading calls give it, bit for bit.
std::string describe(tag_t part)
{
    std::ostringstream out;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        // status starts at -1, so a call that did not set it would show in the text instead of
        // passing for success.
        int type = 0, subtype = 0, status = -1;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        if (type == UF_bsurf_type) {
            int n[4] = {};
            // The counts have to come first, as the arrays for uf5441 are sized from them. n holds
            // poles in u, poles in v, order in u, order in v, so the test surface gets 3 + 3 and 2
            // + 2 knots and 3 * 2 * 4 pole numbers.
            uf5464(&t, &n[0], &n[1], &n[2], &n[3], &status);
            out << "bsurf " << status << " " << n[0] << " " << n[1] << " " << n[2] << " " << n[3];
            std::vector<double> ku(n[0] + n[2]), kv(n[1] + n[3]), p(n[0] * n[1] * 4), x(6);
            uf5441(&t, ku.data(), kv.data(), p.data(), x.data(), &status);
            out << " " << status << " " << hex(ku.data(), static_cast<int>(ku.size())) << " "
                << hex(kv.data(), static_cast<int>(kv.size())) << " "
                << hex(p.data(), static_cast<int>(p.size())) << " " << hex(x.data(), 6) << "\n";
        } else if (type == UF_plane_type) {
            double o[3] = {}, d[3] = {};
            uf5375(&t, o, d, &status);
            out << "plane " << status << " " << hex(o, 3) << " " << hex(d, 3) << "\n";
        } else if (type == UF_datum_axis_type) {
            double o[3] = {}, d[3] = {}, size = 0, box[6] = {};
            // The calls fill o, d, size and box inside the same expression that prints them. That
            // depends on the operands of << being evaluated from left to right, which C++
            // guarantees from C++17 on.
            out << "axis " << UF_MODL_ask_datum_axis_parms(t, o, d) << " " << hex(o, 3) << " "
                << hex(d, 3) << " " << UF_MODL_ask_daxis_size(t, &size) << " " << hex(&size, 1)
                << " " << UF_MODL_ask_bounding_box(t, box) << " " << hex(box, 6) << "\n";
        }
    }
    return out.str();
}

class NxDatumsRead : public Nx_Test {};

TEST_F(NxDatumsRead, ABsurfaceReadsItsCountsKnotsAndWeightedPolesAsStored)
{
    new_part("bsurf.prt");
    const tag_t s = rational_bsurf();
    int nu = 0, nv = 0, ou = 0, ov = 0, status = -1;
    // The uf calls take the tag by address and return nothing; the outcome comes through the last
    // pointer.
    uf5464(&s, &nu, &nv, &ou, &ov, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nu, 3);
    EXPECT_EQ(nv, 2);
    EXPECT_EQ(ou, 3);
    EXPECT_EQ(ov, 2);
    // Filled with 9 so that the zeros expected below must have been written by the call.
    double ku[6] = {}, kv[4] = {}, poles[24] = {}, values[6] = {9, 9, 9, 9, 9, 9};
    status = -1;
    uf5441(&s, ku, kv, poles, values, &status);
    ASSERT_EQ(status, 0);
    // Compared exactly and not within a tolerance: the knots and poles are to come back as they
    // were given.
    EXPECT_EQ(std::vector<double>(ku, ku + 6), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(std::vector<double>(kv, kv + 4), (std::vector<double>{0, 0, 2, 2}));
    // u fastest, the weight-2 pole (5, 0, 2) kept multiplied: 10, 0, 4, 2.
    EXPECT_EQ(std::vector<double>(poles, poles + 24), std::vector<double>(POLES, POLES + 24));
    EXPECT_EQ(std::vector<double>(values, values + 6), std::vector<double>(6, 0.0))
        << "never periodic, the rest 0";
    EXPECT_NE(nx_journal_text().find("uf5441"), std::string::npos);
}

TEST_F(NxDatumsRead, AClosedBsurfaceIsNotAnsweredPeriodic)
{
    new_part("closed.prt");
    // Closed in u (first and last columns equal) with uniform unclamped knots.
    const double ku[6] = {0, 1, 2, 3, 4, 5}, kv[4] = {0, 0, 1, 1};
    const double p[24] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1};
    tag_t t = NULL_TAG;
    int kf = 0, pf = 0, status = -1;
    ASSERT_EQ(UF_MODL_create_bsurf(3, 2, 3, 2, ku, kv, p, &t, &kf, &pf), 0);
    double k1[6], k2[4], poles[24], values[6] = {9, 9, 9, 9, 9, 9};
    uf5441(&t, k1, k2, poles, values, &status);
    ASSERT_EQ(status, 0);
    // The first two values would mark the surface as periodic in u or v. Equal end columns do not
    // set them, and the knots come back as stored.
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(std::vector<double>(k1, k1 + 6), std::vector<double>(ku, ku + 6));
}

TEST_F(NxDatumsRead, APlaneOrDatumPlaneReadsItsOriginAndUnitNormal)
{
    new_part("plane.prt");
    const double at[3] = {1, 2, 5}, normal[3] = {0, 0, 3};
    tag_t datum = NULL_TAG;
    ASSERT_EQ(nx_create_datum_plane(at, normal, 10, &datum), 0);
    // The same call reads both kinds, a plane through three points and a datum plane, and gives
    // the unit normal whatever length it was made from.
    for (const tag_t p : {plane_at_z5(), datum}) {
        double o[3] = {}, n[3] = {};
        int status = -1;
        uf5375(&p, o, n, &status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(std::vector<double>(o, o + 3), (std::vector<double>{1, 2, 5}));
        EXPECT_EQ(std::vector<double>(n, n + 3), (std::vector<double>{0, 0, 1}));
    }
}

TEST_F(NxDatumsRead, ADatumAxisGivesItsFirstPointUnitDirectionAndLength)
{
    new_part("axis.prt");
    // The difference is (3, 4, 0) with length 5, so the direction is (0.6, 0.8, 0) and the size 5.
    const tag_t a = axis(1, 2, 3, 4, 6, 3); // a 3-4-5 triangle
    double o[3] = {}, d[3] = {}, size = 0;
    ASSERT_EQ(UF_MODL_ask_datum_axis_parms(a, o, d), 0);
    EXPECT_EQ(std::vector<double>(o, o + 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{0.6, 0.8, 0}));
    ASSERT_EQ(UF_MODL_ask_daxis_size(a, &size), 0);
    EXPECT_EQ(size, 5);
    double box[6] = {};
    // A box is the least corner followed by the greatest. An axis is bounded by its two points,
    // while a plane is refused in a later test.
    ASSERT_EQ(UF_MODL_ask_bounding_box(a, box), 0);
    EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{1, 2, 3, 4, 6, 3}));
}

TEST_F(NxDatumsRead, BoxesOfPointsLinesCurvesSurfacesAndBodies)
{
    new_part("boxes.prt");
    double box[6] = {};
    // A point's box has no extent: both of its corners are the point.
    ASSERT_EQ(UF_MODL_ask_bounding_box(point(1, -2, 3), box), 0);
    EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{1, -2, 3, 1, -2, 3}));
    // The ends are out of order on purpose: x runs from 5 to 2, and the box must sort each
    // coordinate by itself into (2, 0, -1) and (5, 7, 3).
    ASSERT_EQ(UF_MODL_ask_bounding_box(line(5, 0, -1, 2, 7, 3), box), 0);
    EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{2, 0, -1, 5, 7, 3}));

    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    UF_CURVE_arc_t a;
    ASSERT_EQ(UF_CSYS_create_matrix(m, &a.matrix_tag), 0);
    a.start_angle = 0;
    // With centre (1, 2) and radius 5 the quarter's box is (1, 2) to (6, 7). The box of the full
    // circle would start at (-4, -3), so this shows that the ends of the arc are respected.
    a.end_angle = 3.14159265358979323846 / 2; // the quarter from (6, 2) to (1, 7)
    a.arc_center[0] = 1, a.arc_center[1] = 2, a.arc_center[2] = 0;
    a.radius = 5;
    tag_t arc = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_arc(&a, &arc), 0);
    ASSERT_EQ(UF_MODL_ask_bounding_box(arc, box), 0);
    const double arc_box[6] = {1, 2, 0, 6, 7, 0};
    // The point and the line were compared exactly; the shapes from here on are compared within
    // 1e-6.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], arc_box[i], 1e-6) << i;

    // The rational B-surface spans x 0..10 and y 0..5 (its poles at z 0, 2 and 1 lift it).
    ASSERT_EQ(UF_MODL_ask_bounding_box(rational_bsurf(), box), 0);
    EXPECT_NEAR(box[0], 0, 1e-6);
    EXPECT_NEAR(box[3], 10, 1e-6);
    EXPECT_NEAR(box[4], 5, 1e-6);

    // Metres back to part units: the corner (1, 2, 3) plus the lengths 10, 20 and 30 gives (11,
    // 22, 33).
    ASSERT_EQ(UF_MODL_ask_bounding_box(block_body(0.001), box), 0);
    const double body_box[6] = {1, 2, 3, 11, 22, 33};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], body_box[i], 1e-6) << i;
}

TEST_F(NxDatumsRead, BoxesOfSplinesAndInchBodiesAreInPartUnits)
{
    new_part("inch.prt", UF_PART_ENGLISH);
    // A straight cubic from (0, 1, 0) to (3, 1, 0).
    const double k[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    // All weights are 1 and the poles lie evenly on a straight line, so the curve is that line and
    // its box is flat in y and z.
    const double poles[16] = {0, 1, 0, 1, 1, 1, 0, 1, 2, 1, 0, 1, 3, 1, 0, 1};
    tag_t spline = NULL_TAG;
    int kf = 0, pf = 0;
    ASSERT_EQ(UF_MODL_create_spline(4, 4, k, poles, &spline, &kf, &pf), 0);
    double box[6] = {};
    ASSERT_EQ(UF_MODL_ask_bounding_box(spline, box), 0);
    const double spline_box[6] = {0, 1, 0, 3, 1, 0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], spline_box[i], 1e-6) << i;
    // The block is made at 0.0254 metres per unit and must give the same numbers as in the
    // millimetre part. A conversion that took the unit as fixed would be wrong by a factor of
    // 25.4.
    const tag_t body = block_body(0.0254);
    ASSERT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
    const double body_box[6] = {1, 2, 3, 11, 22, 33};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], body_box[i], 1e-6) << i;
}

// Objects the kernel cannot box, and a kernel that fails: a status, the box as it was.
TEST_F(NxDatumsRead, ObjectsWithoutABoxAndKernelFailuresAreStatuses)
{
    new_part("nobox.prt");
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    UF_CURVE_conic_t c;
    ASSERT_EQ(UF_CSYS_create_matrix(m, &c.matrix_tag), 0);
    // A parabola between the parameters -1 and 1. It is a bounded piece and a curve, but it is
    // still refused a box.
    c.conic_type = UF_conic_parabola_subtype;
    c.start_param = -1;
    c.end_param = 1;
    c.k1 = 2;
    tag_t parabola = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_conic(&c, &parabola), 0);
    const tag_t body = block_body(0.001);
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_faces(body, &faces), 0);
    tag_t face = NULL_TAG;
    // Items count from 0. The tag is copied out before the list is deleted, since the list belongs
    // to the caller and the face does not go with it.
    ASSERT_EQ(UF_MODL_ask_list_item(faces, 0, &face), 0);
    UF_MODL_delete_list(&faces);
    uf_list_p_t edges = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_edges(body, &edges), 0);
    tag_t edge = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_list_item(edges, 0, &edge), 0);
    UF_MODL_delete_list(&edges);
    // Passed to all the failing calls below and checked once after them, which is enough because a
    // write by any of them to the first value would remain.
    double box[6] = {7, 7, 7, 7, 7, 7};
    EXPECT_EQ(UF_MODL_ask_bounding_box(parabola, box), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_bounding_box(edge, box), NX_status_wrong_type);
    // A face is boxed by the kernel (within its body's box); a kernel failure is a status.
    double face_box[6] = {}, body_box[6] = {};
    ASSERT_EQ(UF_MODL_ask_bounding_box(face, face_box), 0);
    ASSERT_EQ(UF_MODL_ask_bounding_box(body, body_box), 0);
    // The first three numbers are the least corner and the last three the greatest, so a face
    // inside its body may not go below the former or above the latter, apart from 1e-9 of
    // rounding.
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(face_box[k], body_box[k] - 1e-9);
        EXPECT_LE(face_box[3 + k], body_box[3 + k] + 1e-9);
    }
    // The fault is on the kernel's own call, not on UF_MODL_ask_bounding_box, so the status shows
    // how a kernel error is passed on.
    ASSERT_EQ(kernel_inject_faults("ENBXEN=ifail:5@1"), 0);
    EXPECT_EQ(UF_MODL_ask_bounding_box(face, box), NX_status_kernel_failed);
    kernel_clear_faults();
    EXPECT_EQ(UF_MODL_ask_bounding_box(c.matrix_tag, box), NX_status_wrong_type);
    // With the + the fault holds from the first use onwards, so the body and the surface fail one
    // after the other. It has to be cleared before a box can be had again.
    ASSERT_EQ(kernel_inject_faults("ENBXEN=ifail:5@1+"), 0);
    EXPECT_EQ(UF_MODL_ask_bounding_box(body, box), NX_status_kernel_failed);
    EXPECT_EQ(UF_MODL_ask_bounding_box(rational_bsurf(), box), NX_status_kernel_failed);
    EXPECT_EQ(box[0], 7);
    kernel_clear_faults();
    EXPECT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
    // 3 + 30: the body is unharmed by the failures and gives its real box.
    EXPECT_NEAR(box[5], 33, 1e-6);
}

// Each refusal: its status, and outputs left as they were.
TEST_F(NxDatumsRead, WrongTypesStaleTagsAndNullOutputsAreRefused)
{
    new_part("refusals.prt");
    const tag_t s = rational_bsurf(), p = plane_at_z5(), a = axis(0, 0, 0, 0, 0, 1);
    // A tag that was good and whose object is gone, which must be told apart from a live object of
    // the wrong type.
    const tag_t gone = line(0, 0, 0, 1, 0, 0);
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    struct Case {
        tag_t tag;
        int expected;
    };
    // A plane is the wrong type for the B-surface calls; for the plane and axis calls further down
    // the B-surface is.
    for (const Case& k : {Case{p, NX_status_wrong_type}, Case{gone, NX_status_bad_tag}}) {
        int n = 7, status = -1;
        // One variable stands for all four outputs, so a write to any of them would change it.
        uf5464(&k.tag, &n, &n, &n, &n, &status);
        EXPECT_EQ(status, k.expected);
        EXPECT_EQ(n, 7);
        // The initialiser sets the first element to 7 and the rest to 0. knots also stands in for
        // the poles, for which six numbers would be too few, and this holds because a refusal
        // writes nothing.
        double knots[6] = {7}, values[6] = {7};
        status = -1;
        uf5441(&k.tag, knots, knots, knots, values, &status);
        EXPECT_EQ(status, k.expected);
        EXPECT_EQ(knots[0], 7);
        EXPECT_EQ(values[0], 7);
    }
    for (const Case& k : {Case{s, NX_status_wrong_type}, Case{gone, NX_status_bad_tag}}) {
        double o[3] = {7, 7, 7};
        int status = -1;
        uf5375(&k.tag, o, o, &status);
        EXPECT_EQ(status, k.expected);
        EXPECT_EQ(o[0], 7);
    }
    for (const Case& k : {Case{s, NX_status_wrong_type}, Case{gone, NX_status_bad_tag}}) {
        double o[3] = {7, 7, 7}, size = 7;
        EXPECT_EQ(UF_MODL_ask_datum_axis_parms(k.tag, o, o), k.expected);
        EXPECT_EQ(UF_MODL_ask_daxis_size(k.tag, &size), k.expected);
        EXPECT_EQ(o[0], 7);
        EXPECT_EQ(size, 7);
    }
    double box[6] = {7, 7, 7, 7, 7, 7};
    EXPECT_EQ(UF_MODL_ask_bounding_box(p, box), NX_status_wrong_type) << "a plane is unbounded";
    EXPECT_EQ(UF_MODL_ask_bounding_box(gone, box), NX_status_bad_tag);
    // The part has a tag too, but it is not an object with a box.
    EXPECT_EQ(UF_MODL_ask_bounding_box(UF_PART_ask_display_part(), box), NX_status_wrong_type);
    EXPECT_EQ(box[0], 7);

    // Null pointers, the tag pointer and the status included.
    int n = 0, status = -1;
    uf5464(nullptr, &n, &n, &n, &n, &status);
    EXPECT_EQ(status, NX_status_null_argument);
    status = -1;
    uf5464(&s, &n, nullptr, &n, &n, &status);
    EXPECT_EQ(status, NX_status_null_argument);
    uf5464(&s, &n, &n, &n, &n, nullptr); // no status to give: nothing, no crash
    // Large enough for the 24 pole numbers, so the null pointer is the one thing wrong in the
    // calls that use it.
    double v[24];
    status = -1;
    uf5441(&s, v, v, v, nullptr, &status);
    EXPECT_EQ(status, NX_status_null_argument);
    status = -1;
    uf5375(&p, v, nullptr, &status);
    EXPECT_EQ(status, NX_status_null_argument);
    EXPECT_EQ(UF_MODL_ask_datum_axis_parms(a, v, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_MODL_ask_daxis_size(a, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_MODL_ask_bounding_box(a, nullptr), NX_status_null_argument);

    // This status is not provoked in the test, so its text is looked up directly; it must exist,
    // whatever its wording.
    char message[UF_UI_MAX_STRING_BUFSIZE] = {};
    EXPECT_EQ(UF_get_fail_message(NX_status_no_axis_parms, message), 0);
    EXPECT_STRNE(message, "");
}

TEST_F(NxDatumsRead, InjectedFaultsAreGivenByNameAndChangeNothing)
{
    new_part("faults.prt");
    const tag_t s = rational_bsurf(), p = plane_at_z5(), a = axis(0, 0, 0, 0, 0, 1);
    // The codes differ from call to call, so an answer shows which entry it came from. The objects
    // are made first, by calls that no entry names.
    ASSERT_EQ(nx_inject_faults("uf5464=ifail:71@1;uf5441=ifail:72@1;uf5375=ifail:73@1;"
                               "UF_MODL_ask_datum_axis_parms=ifail:74@1;"
                               "UF_MODL_ask_daxis_size=ifail:75@1;"
                               "UF_MODL_ask_bounding_box=ifail:76@1"),
              0);
    int n = 7, status = 0;
    uf5464(&s, &n, &n, &n, &n, &status);
    EXPECT_EQ(status, 71);
    EXPECT_EQ(n, 7);
    // Passed to the next four calls without being set again, so the one check of v[0] at the end
    // covers them all.
    double v[24] = {7};
    uf5441(&s, v, v, v, v, &status);
    EXPECT_EQ(status, 72);
    uf5375(&p, v, v, &status);
    EXPECT_EQ(status, 73);
    double size = 7;
    EXPECT_EQ(UF_MODL_ask_datum_axis_parms(a, v, v), 74);
    EXPECT_EQ(UF_MODL_ask_daxis_size(a, &size), 75);
    EXPECT_EQ(UF_MODL_ask_bounding_box(a, v), 76);
    EXPECT_EQ(v[0], 7);
    EXPECT_EQ(size, 7);
    // The fault was for the first use. The axis from the origin to (0, 0, 1) now gives its real
    // length, 1.
    EXPECT_EQ(UF_MODL_ask_daxis_size(a, &size), 0) << "the second call is not injected";
    EXPECT_EQ(size, 1);
}

// An injected answer stands for a damaged count, so that a reader's checks of it can be shown.
TEST_F(NxDatumsRead, AnInjectedAnswerGivesADamagedPoleCount)
{
    new_part("answer.prt");
    const tag_t s = rational_bsurf();
    // Unlike ifail, answer lets the call succeed and changes the first number it gives: nu becomes
    // -2, while nv stays 2 and the status 0.
    ASSERT_EQ(nx_inject_faults("uf5464=answer:-2@1"), 0);
    int nu = 0, nv = 0, ou = 0, ov = 0, status = -1;
    uf5464(&s, &nu, &nv, &ou, &ov, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nu, -2);
    EXPECT_EQ(nv, 2);
}

// Run in the other process and asked for by its suite name, which the test below passes as a
// string; the two have to be renamed together.
TEST(NxDatumsReadChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxDatumsRead", describe);
}

TEST_F(NxDatumsRead, SurfacesPlanesAndAxesReadTheSameInAnotherProcess)
{
    const tag_t part = new_part("datums.prt");
    // The tags are not kept, because describe finds the objects by cycling through the part.
    rational_bsurf();
    plane_at_z5();
    axis(1, 2, 3, 4, 6, 3);
    const std::string expected = describe(part);
    // These three checks make sure that the surface, the plane and the axis are in the text.
    // Without them two empty descriptions would also compare equal.
    ASSERT_NE(expected.find("axis 0 0x1p+0,0x1p+1,0x1.8p+1"), std::string::npos) << expected;
    // Status 0, the pole counts 3 and 2, the orders 3 and 2, then status 0 of the second call.
    ASSERT_NE(expected.find("bsurf 0 3 2 3 2 0"), std::string::npos) << expected;
    ASSERT_NE(expected.find("plane 0"), std::string::npos) << expected;
    // Saved, then closed, so the description made by the other process can come from nothing but
    // the file.
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("NxDatumsReadChild", path("datums.prt"), path("child.txt")),
        expected);
}

} // namespace
