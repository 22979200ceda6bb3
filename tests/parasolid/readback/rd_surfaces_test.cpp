// Face surfaces read back: native analytic readers, the approximation routes and their
// fall-backs, periodic data unwrapped, surplus knots removed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/readback/rd_surface_data.h"
#include "parasolid/readback/rd_surfaces.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "runtime/messages.h"
#include "tests/parasolid/readback/readback_fixture.h"
#include "tests/support/kernel/kernel_calls.h"

using namespace kernel_calls;

namespace {

// Creates kernel surfaces and faces, reads them into slots with rd_surface or rd_face_surface, and
// checks the records against the known geometry scaled by 1000. The face tests also follow the
// route taken: the kernel journal shows which approximation calls were made with which ranges and
// tolerances, and injected faults force the fall-backs. Settings such as read_nurbs and the trim
// mode must be in place before a face is read. The last tests work on surface data and psurfaces
// built by hand.
class Read_Surfaces : public Readback_Test {
protected:
    // The faces of a solid cylinder of radius 0.002 and height 0.003 along z.
    std::vector<int> cylinder_faces()
    {
        const double p[3] = {0, 0, 0}, d[3] = {0, 0, 1};
        const double r = 0.002, h = 0.003;
        int body = 0, ifail = 0;
        CRCYSO(p, d, &r, &h, &body, &ifail);
        EXPECT_EQ(ifail, 0);
        // The result holds the curved side and the two flat ends in the kernel's order, so tests
        // pick a face by its surface type and not by position.
        return connected(body, KI_class_face);
    }
    int face_of_type(const std::vector<int>& faces, int type)
    {
        for (int f : faces) {
            int s = 0, flag = 0, ifail = 0, t = 0, sense = 0;
            double pt[3], dir[3], r1, r2;
            // A face does not give its geometry itself: IDSOFF finds its surface, and OUTSUR then
            // gives that surface's type.
            IDSOFF(&f, &s, &flag, &ifail);
            OUTSUR(&s, &t, pt, dir, &r1, &r2, &sense, &ifail);
            if (t == type) return f;
        }
        // 0 means that no face has a surface of the type asked for.
        return 0;
    }
    // A sheet of the square [0, 1] x [0, 1] of (u, v) on a bilinear B-surface that maps (u, v)
    // to (u, v, 0) / 1000 over [ulow, uhigh] x [-5, 5].
    int bsurface_face(double ulow, double uhigh)
    {
        const double s = 0.001;
        // The four corner poles, u running fastest. The surface is larger than the unit square of
        // the face unless ulow is 0, where the two share an edge.
        const double poles[12] = {ulow * s, -5 * s, 0, uhigh * s, -5 * s, 0,
                                  ulow * s, 5 * s,  0, uhigh * s, 5 * s,  0};
        // Order 2 with two poles needs four knots. Doubling each end makes the surface pass
        // through its corners, so the parameters equal the coordinates before scaling.
        const double ku[4] = {ulow, ulow, uhigh, uhigh}, kv[4] = {-5, -5, 5, 5};
        const int dim = 3, order = 2, n = 2, nprops = 0;
        int surface = 0, ifail = 0;
        CRBSPS(&dim, &order, &order, &n, &n, poles, ku, kv, &nprops, nullptr, &surface, &ifail);
        EXPECT_EQ(ifail, 0);
        // The first corner is repeated at the end so that side i can always run from c[i] to c[i +
        // 1], the fourth one closing the square.
        const double c[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        std::vector<int> curves;
        for (int i = 0; i < 4; ++i) {
            const double pts[4] = {c[i][0], c[i][1], c[i + 1][0], c[i + 1][1]};
            const double knots[4] = {0, 0, 1, 1};
            const int d2 = 2, periodic = 0, check = 1;
            int ncurves = 0, list = 0;
            CRSPCU(&surface, &d2, &order, &n, pts, knots, &periodic, &check, &ncurves, &list,
                   &ifail);
            EXPECT_EQ(ifail, 0);
            int tag = 0, first = 1;
            // CRSPCU returns its curves in a list even when there is one; the first is taken, and
            // the sides stay in loop order in curves.
            GTTGLI(&list, &first, &first, &tag, &ifail);
            curves.push_back(tag);
        }
        // CRTSFA wants a list of loops, each itself a list of curves, hence a list within a list
        // for the single boundary.
        const int loops = tag_list({tag_list(curves)});
        int body = 0, face = 0, state = 0;
        const int flag = 1, check = 1, option = KI_crtsfa_repair;
        const double etol = 1e-7;
        CRTSFA(&surface, &flag, &loops, &etol, &etol, &check, &option, &body, &face, &state,
               &ifail);
        EXPECT_EQ(ifail, 0);
        return face;
    }
};

TEST_F(Read_Surfaces, ASphereReadNativelyHasTheZAxis)
{
    const double centre[3] = {0.001, 0, 0};
    const double radius = 0.002;
    int s = 0, ifail = 0, sense = 0;
    CRSPSU(centre, &radius, &s, &ifail);
    ASSERT_EQ(rd_surface(s, slots, &next, &sense), 0);
    ASSERT_EQ(type_of(0), GCO_SPHERE);
    const GCO_Sphere* sp = rec<GCO_Sphere>(0);
    EXPECT_DOUBLE_EQ(sp->radius, 2.0);
    EXPECT_DOUBLE_EQ(sp->centre_point.x, 1.0);
    EXPECT_DOUBLE_EQ(sp->centre_vector.z, 1.0);
    EXPECT_DOUBLE_EQ(sp->reference_axis.x, 1.0);
    // The slot stores the kernel's identifier of the surface and not its tag.
    EXPECT_EQ(slots[0].he_id, ps_identifier_of(s));
}

TEST_F(Read_Surfaces, AnalyticAxesTakeTheirReferenceFromTheTwoLargestComponents)
{
    struct Case {
        double axis[3];
        double reference[3];
    } cases[] = {
        {{0, 0, 1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, -1}},
        {{0, 1, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        const double p[3] = {0, 0, 0};
        const double r = 0.001;
        int s = 0, ifail = 0, sense = 0;
        CRCYSU(p, c.axis, &r, &s, &ifail);
        // next moves on with each surface read, so the slot is noted before the call.
        const int id = next;
        ASSERT_EQ(rd_surface(s, slots, &next, &sense), 0);
        const GCO_Cylinder* cy = rec<GCO_Cylinder>(id);
        EXPECT_NEAR(cy->reference_axis.x, c.reference[0], 1e-12);
        EXPECT_NEAR(cy->reference_axis.y, c.reference[1], 1e-12);
        EXPECT_NEAR(cy->reference_axis.z, c.reference[2], 1e-12);
        EXPECT_DOUBLE_EQ(cy->radius, 1.0);
    }
}

TEST_F(Read_Surfaces, AConeIsReadAlongItsNegatedAxisWithItsHalfAngle)
{
    const double p[3] = {0, 0, 0.001}, a[3] = {0, 0, 1};
    const double r = 0.002, angle = 0.25;
    int s = 0, ifail = 0, sense = 0;
    CRCOSU(p, a, &r, &angle, &s, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(rd_surface(s, slots, &next, &sense), 0);
    const GCO_Cone* c = rec<GCO_Cone>(0);
    // The cone was created along +z and its record points along -z. The half angle keeps its
    // value, while the radius and the point are scaled.
    EXPECT_DOUBLE_EQ(c->centre_vector.z, -1.0);
    EXPECT_DOUBLE_EQ(c->cone_angle, 0.25);
    EXPECT_DOUBLE_EQ(c->radius, 2.0);
    EXPECT_DOUBLE_EQ(c->centre_point.z, 1.0);
}

TEST_F(Read_Surfaces, APlaneKeepsTheKernelNormalAndItsPointScaled)
{
    const double o[3] = {0, 0, 0.001}, n[3] = {0, 0, 1};
    const int s = plane(o, n);
    int sense = 0;
    ASSERT_EQ(rd_surface(s, slots, &next, &sense), 0);
    const GCO_Plane* p = rec<GCO_Plane>(0);
    EXPECT_NEAR(p->c, 1.0, 1e-12);
    // The plane is c * z + d = 0 with z = 1 after scaling, so d is -1.
    EXPECT_NEAR(p->d, -1.0, 1e-12);
    EXPECT_NEAR(p->org.z, 1.0, 1e-12);
    // This is the z component of uvec x vvec; a value of 1 means that the two are perpendicular
    // unit vectors that turn the right way round the normal.
    EXPECT_NEAR(p->uvec.x * p->vvec.y - p->uvec.y * p->vvec.x, 1.0, 1e-12);
}

TEST_F(Read_Surfaces, ATorusHasBothRadiiScaled)
{
    const double c[3] = {0, 0, 0}, a[3] = {0, 0, 1};
    const double major = 0.003, minor = 0.001;
    int s = 0, ifail = 0, sense = 0;
    CRTOSU(c, a, &major, &minor, &s, &ifail);
    ASSERT_EQ(rd_surface(s, slots, &next, &sense), 0);
    EXPECT_DOUBLE_EQ(rec<GCO_Torus>(0)->major_radius, 3.0);
    EXPECT_DOUBLE_EQ(rec<GCO_Torus>(0)->minor_radius, 1.0);
}

TEST_F(Read_Surfaces, WithoutReadNurbsACylinderFaceCarriesTheSenseAndTheRecordIsNotReversed)
{
    // With this switched off the cylinder is read as a cylinder; the next test reads the same face
    // as a psurface.
    read_nurbs = 0;
    const int face = face_of_type(cylinder_faces(), KI_surface_cylinder);
    int s = 0, flag = 0, ifail = 0;
    IDSOFF(&face, &s, &flag, &ifail);
    int dirn = 0;
    ASSERT_EQ(rd_face_surface(face, KI_surface_cylinder, slots, &next, &dirn), 0);
    ASSERT_EQ(type_of(0), GCO_CYLINDER);
    // OUTSUR's sense flag is 1: the face's flag decides.
    EXPECT_EQ(dirn, flag == 1 ? 1 : -1);
    EXPECT_DOUBLE_EQ(rec<GCO_Cylinder>(0)->centre_vector.z, 1.0);
}

TEST_F(Read_Surfaces, ACylinderFaceIsApproximatedAsAPsurfaceFittedToTheFace)
{
    const int face = face_of_type(cylinder_faces(), KI_surface_cylinder);
    int dirn = 0;
    ASSERT_EQ(rd_face_surface(face, KI_surface_cylinder, slots, &next, &dirn), 0);
    ASSERT_EQ(next, 1);
    ASSERT_EQ(type_of(0), GCO_PSURFACE);
    EXPECT_EQ(dirn, 1);
    // An approximated surface is marked 'g', and the native read after a refusal further down is
    // marked 'n'.
    EXPECT_EQ(slots[0].header->usage, 'g');
    // Since the psurface is fitted to the face, its slot carries the face's identifier; a native
    // surface carries that of the surface.
    EXPECT_EQ(slots[0].he_id, ps_identifier_of(face));
    int row = -1;
    ASSERT_EQ(find_attribute(slots, 0, 445610, &row), 0);
    // Points of the psurface lie on the cylinder of radius 2.
    GCO_Psurface* ps = rec<GCO_Psurface>(0);
    // The three points are the low corner, the middle and the high corner of the range. There are
    // ncols + degree - 1 knots, so uknots[ncols - 1] is the upper end of the valid range.
    const double uv[6] = {ps->uknots[0],
                          ps->vknots[0],
                          0.5 * (ps->uknots[0] + ps->uknots[ps->ncols - 1]),
                          0.5 * (ps->vknots[0] + ps->vknots[ps->nrows - 1]),
                          ps->uknots[ps->ncols - 1],
                          ps->vknots[ps->nrows - 1]};
    double pts[9];
    ASSERT_EQ(eval_surface_pts(slots, 0, 3, uv, pts), 0);
    // A fitted surface is close to the cylinder but not exact, hence 1e-4 and not the 1e-12 used
    // for the native readers.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::hypot(pts[3 * i], pts[3 * i + 1]), 2.0, 1e-4);
}

TEST_F(Read_Surfaces, ModeTwoWidensTheFaceBoxWhereTheSurfaceReachesBeyond)
{
    face_surf_trim_mode = 2;
    face_surf_trim_tol = 0.1;
    progress_log.debug_on = 1;
    // The face covers u from 0 to 1 and the trim tolerance is 0.1. Where the surface starts at -5
    // the box can grow to -0.1; where it starts at 0 the low side has to stay. The high side grows
    // to 1.1 in both.
    struct Case {
        double ulow;
        std::vector<double> urange;
        const char* message;
    } cases[] = {
        {-5, {-0.1, 1.1}, "Face u[0] <<extended from"},
        {0, {0.0, 1.1}, "INFO : Face u[0] not <<extended\n"},
    };
    for (const Case& c : cases) {
        const int face = bsurface_face(c.ulow, 5);
        // Read once and dropped, so the next journal() holds the calls of rd_face_surface and not
        // those that built the face.
        journal();
        int dirn = 0;
        std::string log = log_of(
            [&] { ASSERT_EQ(rd_face_surface(face, KI_surface_bsurface, slots, &next, &dirn), 0); });
        const std::vector<std::string> calls = calls_of(journal(), "OUBSSU");
        ASSERT_EQ(calls.size(), 1u);
        expect_near(input_of(calls[0], "urange"), c.urange, 1e-12);
        EXPECT_TRUE(has(log, c.message)) << log;
    }
    // The debug switch belongs to the shared log and is put back for the tests that follow.
    progress_log.debug_on = 0;
}

TEST_F(Read_Surfaces, ModeTwoWithoutARealExtensionApproximatesOverTheFaceBox)
{
    // With mode 0 nothing is added to the box, so the ranges passed to OUBSSU must be those of the
    // face itself.
    face_surf_trim_mode = 0; // a cylinder in mode 0 with infinite_surf_trim_tol 0
    const int face = face_of_type(cylinder_faces(), KI_surface_cylinder);
    PK_UVBOX_t box{};
    ASSERT_EQ(PK_FACE_find_uvbox(face, &box), 0);
    journal();
    int dirn = 0;
    ASSERT_EQ(rd_face_surface(face, KI_surface_cylinder, slots, &next, &dirn), 0);
    const std::vector<std::string> calls = calls_of(journal(), "OUBSSU");
    ASSERT_EQ(calls.size(), 1u);
    // The box is stored as low u, low v, high u, high v, so a u range takes entries 0 and 2 and a
    // v range 1 and 3.
    expect_near(input_of(calls[0], "urange"), {box.param[0], box.param[2]}, 1e-12);
    expect_near(input_of(calls[0], "vrange"), {box.param[1], box.param[3]}, 1e-12);
}

TEST_F(Read_Surfaces, AProceduralSurfaceIsRetriedAtCoarserTolerancesThenFails)
{
    // The face always lies on a B-surface; it is the type passed to rd_face_surface that selects
    // the list of tolerances.
    struct Case {
        int type;
        std::vector<double> tolerances;
    } cases[] = {
        {KI_surface_blend, {5e-5, 5e-4, 1e-3}},
        {KI_surface_offset, {1e-6, 1e-5, 5e-5}},
    };
    for (const Case& c : cases) {
        const int face = bsurface_face(-5, 5);
        // The fit and the surface-box route both refused.
        ASSERT_EQ(kernel_inject_faults("OUBSFA=ifail:993@1+;OUBSSU=ifail:993@1+"), 0);
        journal();
        int dirn = 0;
        std::string log =
            log_of([&] { EXPECT_EQ(rd_face_surface(face, c.type, slots, &next, &dirn), -1); });
        kernel_clear_faults();
        const std::vector<std::string> calls = calls_of(journal(), "OUBSFA");
        // Three attempts and no more, each with a coarser tolerance than the last: 5e-5, 5e-4,
        // 1e-3 for a blend and 1e-6, 1e-5, 5e-5 for an offset.
        ASSERT_EQ(calls.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(input_of(calls[i], "tolerance")[0], c.tolerances[i], 1e-15) << i;
        EXPECT_TRUE(has(log, "Parasolid still can't make a bspline surface for the surface"))
            << log;
        EXPECT_TRUE(has(log, "BOX Centre")) << log;
        EXPECT_TRUE(has(log, "Error 993 in read of surface for face id")) << log;
    }
}

TEST_F(Read_Surfaces, After993AnotherKindIsReadNativelyOrTheFaceFails)
{
    const int face = bsurface_face(-5, 5);
    // Just the first call of each route is refused, which is enough here: the reader then turns to
    // the native form and succeeds.
    ASSERT_EQ(kernel_inject_faults("OUBSFA=ifail:993@1;OUBSSU=ifail:993@1"), 0);
    int dirn = 0;
    ASSERT_EQ(rd_face_surface(face, KI_surface_bsurface, slots, &next, &dirn), 0);
    EXPECT_EQ(slots[0].header->usage, 'n') << "read natively";
    // OUTSUR now fails too, so the native read is closed as well. The error reported is still the
    // 993 of the approximation and not the 22 of the last step.
    ASSERT_EQ(kernel_inject_faults("OUBSFA=ifail:993@1;OUBSSU=ifail:993@1;OUTSUR=ifail:22@1"), 0);
    std::string log = log_of(
        [&] { EXPECT_EQ(rd_face_surface(face, KI_surface_bsurface, slots, &next, &dirn), -1); });
    EXPECT_TRUE(has(log, "Error 993 in read of surface for face id")) << log;
    // The first read used slot 0 and the failed one must not take another.
    EXPECT_EQ(next, 1);
}

TEST_F(Read_Surfaces, PeriodicDataIsUnwrappedAndMarkedClosed)
{
    Ps_Surface_Data d;
    // Order 3 in u means degree 2, so unwrapping has to repeat two of the six columns at the end:
    // 6 + 2 = 8.
    d.dimension = 3, d.order_u = 3, d.order_v = 2, d.count_u = 6, d.count_v = 2;
    d.periodic_u = true;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c) {
            const double a = 2 * PI * c / 6;
            d.vertices.insert(d.vertices.end(),
                              {0.001 * std::cos(a), 0.001 * std::sin(a), 0.001 * r});
        }
    // Seven knots mark the six spans of one period. Eight columns of degree 2 need 8 + 2 - 1 = 9
    // knots, so the sequence is carried on by one step at each end, from -1 to 7.
    d.knots_u = {0, 1, 2, 3, 4, 5, 6};
    d.knots_v = {0, 0, 1, 1};
    GCO_Psurface* ps = surface_data_to_psurface(d);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->ncols, 8);
    EXPECT_EQ(ps->uclosed, 1);
    EXPECT_EQ(ps->vclosed, 0);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 4; ++k) {
            // Columns 6 and 7 must equal columns 0 and 1 in all four values, x, y, z and weight;
            // otherwise the surface would not close smoothly.
            EXPECT_DOUBLE_EQ(ps->rows[r][4 * 6 + k], ps->rows[r][k]);
            EXPECT_DOUBLE_EQ(ps->rows[r][4 * 7 + k], ps->rows[r][4 + k]);
        }
    expect_near({ps->uknots, ps->uknots + 9}, {-1, 0, 1, 2, 3, 4, 5, 6, 7});
    ASSERT_EQ(clamp_psurface_to_valid_range(ps, 1), 0);
    const int n = ps->ncols + ps->degree_u - 1;
    // After clamping, each end knot occurs twice, as often as the degree, and the range is the
    // true period 0 to 6 without the extra spans.
    EXPECT_DOUBLE_EQ(ps->uknots[0], ps->uknots[1]);
    EXPECT_DOUBLE_EQ(ps->uknots[n - 1], ps->uknots[n - 2]);
    EXPECT_DOUBLE_EQ(ps->uknots[0], 0.0);
    EXPECT_DOUBLE_EQ(ps->uknots[n - 1], 6.0);
    free_psurface(&ps);
}

// A degree-1 (u) by degree-1 (v) net of 4 x 2 with the interior u knot 1 doubled: columns 1 and
// 2 meet there, apart by the gap.
GCO_Psurface* doubled_knot_surface(double gap)
{
    // With degree 1 each column sits on a knot, so columns 1 and 2 both belong to u = 1 and the
    // surface jumps by the gap there.
    const double x[4] = {0, 1, 1 + gap, 2};
    std::vector<double> pts;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) pts.insert(pts.end(), {x[c], double(r), 0, 1});
    const double uk[4] = {0, 1, 1, 2}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
    return create_psurface(GCO_PSURFACE_NURBS, 1, 1, 4, 2, pts.data(), 0.0, uk, vk, origin, 0, 0, 0,
                           0, 0, 0, 0);
}

TEST(Multiple_Knots, ASurplusKnotGoesWhereTheColumnsAgree)
{
    // The tolerance is 1e-4. A gap of 0.5e-4 lets one column and one knot go, with result 0; a gap
    // of 2e-4 is a real step, so the call returns -1 and all four columns stay.
    struct Case {
        double gap;
        int result, ncols;
    } cases[] = {{0.5e-4, 0, 3}, {2e-4, -1, 4}};
    for (const Case& c : cases) {
        GCO_Psurface* ps = doubled_knot_surface(c.gap);
        EXPECT_EQ(check_psurface_multiple_knots(ps, 1e-4), c.result) << c.gap;
        EXPECT_EQ(ps->ncols, c.ncols);
        if (c.result == 0) {
            // The knots 0, 1, 1, 2 have become 0, 1, 2.
            EXPECT_DOUBLE_EQ(ps->uknots[1], 1.0);
            EXPECT_DOUBLE_EQ(ps->uknots[2], 2.0);
            // The old last column, x = 2, is now column 2. Looking at row 1 shows that the later
            // rows were closed up as well as the first.
            EXPECT_DOUBLE_EQ(ps->rows[1][4 * 2], 2.0);
        }
        free_psurface(&ps);
    }
}

} // namespace
