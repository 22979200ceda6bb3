// The per-operand steps of the CSG healing: what each operand kind gives to the alignment and how
// its records follow the aligned directions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "store_ops/feature_ops/primitive_normalise.h"
#include "gco/store/records.h"
#include "runtime/settings.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Block;
using surface_test::line_string;
using surface_test::Log_Capture;
using surface_test::uv_line;

const double kPi = std::acos(-1.0);

void expect_vec(const Vec3& v, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

// The stored d is given as 0 and abc need not agree with u x v, so a test can show which of these
// values a step trusts and which it works out anew.
GCO_Plane* plane(const Vec3& o, const Vec3& u, const Vec3& v, const Vec3& abc)
{
    const double O[3] = {o.x, o.y, o.z}, U[3] = {u.x, u.y, u.z}, V[3] = {v.x, v.y, v.z};
    return create_plane(2500, abc.x, abc.y, abc.z, 0.0, O, U, V);
}

// The alignment's work, done by hand: plane k of the geometry gets the unit normal n.
void align_plane(Csg_Operand_Geometry* g, int k, Vec3 n)
{
    vec_normalise(&n);
    // An entry holds the normal at 0 to 2, d at 3 and the plane's origin at 4 to 6. Only the
    // normal is changed here, so after this call d is still that of the old normal and a normalise
    // step cannot copy it.
    double* p = g->planes + CSG_PLANE_VALUES * k;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
}

struct Geometry {
    // Zeroed at the start, because the collectors add to the counts and the destructor frees
    // whatever they have put in.
    Csg_Operand_Geometry g{};
    ~Geometry() { free_csg_operand_geometry(&g); }
};

// run_status is shared by the whole process. It is reset on entry so that an earlier failure is
// not seen here, and on exit so that a failure provoked on purpose does not reach the next test.
struct Write_Status {
    Write_Status() { run_status.write_status = RUN_STATUS_OK; }
    ~Write_Status() { run_status.write_status = RUN_STATUS_OK; }
};

// The record goes in untyped, and the tests reach it again through the member that fits the type,
// such as prim.prot or prim.plswp. The type must therefore match the record passed in.
GCO_Psol* psol_of(int type, void* record)
{
    GCO_Psol* p = create_psol(2600, type);
    p->prim.record = record;
    return p;
}

const Plane_Frame kXY{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

} // namespace

// Each case collects the plane, puts in an aligned normal by hand and normalises. The new u is the
// old u projected into the aligned plane, and v is made square to it, so the stored v matters only
// through the normal it gives at collection.
TEST(CsgHealingPlanes, PlaneEntityFrameAndEquation)
{
    const double r = 1 / std::sqrt(2.0);
    struct Case {
        const char* what;
        Vec3 u, v, abc; // as stored
        // Need not be of unit length: align_plane normalises its own copy, and the checks below do
        // the same.
        Vec3 aligned;   // the normal the alignment gives
        Vec3 want_u, want_v;
        bool logged;
    } cases[] = {
        {"square, normal stored the other way",
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, -1},
         {0, 0, 1},
         {1, 0, 0},
         {0, 1, 0},
         false},
        {"v not square to u",
         {1, 0, 0},
         {r, r, 0},
         {0, 0, 1},
         {0, 0, 1},
         {1, 0, 0},
         {0, 1, 0},
         false},
        {"tilted by the alignment",
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 1},
         {1, 0, 1},
         {r, 0, -r},
         {0, 1, 0},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block b(2);
        b.put(1, GCO_PLANE, plane({1, 2, 3}, c.u, c.v, c.abc));
        Geometry geo;
        ASSERT_EQ(collect_plane_geometry(&b.b, 1, &geo.g, 0), 0);
        ASSERT_EQ(geo.g.n_planes, 1);
        // Holds for the first case too, where the stored normal is -z and would give +3. The
        // collected normal therefore comes from u x v and not from a, b and c.
        EXPECT_EQ(geo.g.planes[3], -3.0); // d = -N.org
        EXPECT_EQ(geo.g.planes[6], 3.0);
        align_plane(&geo.g, 0, c.aligned);
        Log_Capture log;
        EXPECT_EQ(normalise_plane_entity(&b.b, 1, &geo.g, 0), 0);
        const GCO_Plane* p = b.rec<GCO_Plane>(1);
        // For the tilted case N = (r, 0, r) and u.N = r, so u - r N = (0.5, 0, -0.5), which is (r,
        // 0, -r) at unit length; N x u then gives v = (0, 1, 0).
        expect_vec(p->uvec, c.want_u.x, c.want_u.y, c.want_u.z);
        expect_vec(p->vvec, c.want_v.x, c.want_v.y, c.want_v.z);
        Vec3 n{c.aligned};
        vec_normalise(&n);
        expect_vec(Vec3{p->a, p->b, p->c}, n.x, n.y, n.z);
        // d must follow the new normal at the unchanged origin (1, 2, 3). In the tilted case it is
        // -4r, about -2.83, while the entry still holds -3.
        EXPECT_NEAR(p->d, -(n.x + 2 * n.y + 3 * n.z), 1e-12);
        // Only a change of u is logged. The first case turns the stored normal round and the
        // second changes v, yet both must leave the log empty.
        EXPECT_EQ(log.text().empty(), !c.logged) << log.text();
        if (c.logged) {
            EXPECT_EQ(log.text(), "Plane u vector changed from 1.0000000000 0.0000000000 "
                                  "0.0000000000\n                       to   0.7071067812 "
                                  "0.0000000000 -0.7071067812\n");
        }
    }
}

// Two ways for a plane to drop out: its own axes give no normal at collection, or the aligned
// normal gives no frame when it is written back.
TEST(CsgHealingPlanes, DegenerateOrUnalignablePlanesAreLeftAlone)
{
    Block b(3);
    b.put(1, GCO_PLANE, plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    // u x v is then (0, 0, 1e-7), too short to give a normal that can be relied on.
    b.rec<GCO_Plane>(1)->vvec = Vec3{1, 1e-7, 0}; // all but parallel to uvec
    Geometry geo;
    EXPECT_EQ(collect_plane_geometry(&b.b, 1, &geo.g, 0), -1);
    EXPECT_EQ(geo.g.n_planes, 0);
    EXPECT_EQ(geo.g.excluded, 1);
    // With no entry collected there is nothing to write back. That counts as success here,
    // although the collection itself returned -1.
    EXPECT_EQ(normalise_plane_entity(&b.b, 1, &geo.g, 0), 0);
    EXPECT_EQ(b.rec<GCO_Plane>(1)->vvec.y, 1e-7);
    // An aligned normal along the u axis leaves no frame to make: -1, nothing changed.
    b.put(2, GCO_PSOL, psol_of(PSOL_PLANE, plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1})));
    Geometry half;
    ASSERT_EQ(collect_half_space_geometry(&b.b, 2, &half.g, 0), 0);
    // u is (1, 0, 0) as well, so projecting it into the aligned plane leaves a zero vector and no
    // direction for the new u.
    align_plane(&half.g, 0, Vec3{1, 0, 0});
    EXPECT_EQ(normalise_half_space_primitive(&b.b, 2, &half.g, 0), -1);
    expect_vec(b.rec<GCO_Psol>(2)->prim.plane->uvec, 1, 0, 0);
}

namespace {

// A brep (slot 1) of one planar face (slot 2) on plane 3 whose (u,v) loop is the box
// [u0, u1] x [v0, v1]; the plane's origin is at the model origin.
struct Brep_Face_Model {
    Block b{10};
    Brep_Face_Model(double u0, double v0, double u1, double v1, bool with_curves = true)
    {
        b.put(3, GCO_PLANE, plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
        // One loop of four edges on the surface in slot 3. The edge slots 5 to 8 are left empty,
        // so the (u,v) curves set below are the only edge data the face has.
        GCO_Face* f = surface_test::make_face(3, {4}, {5, 6, 7, 8});
        if (with_curves) {
            // The four curves run round the box end to start. As the plane has its origin at zero
            // and unit axes along x and y, (u,v) equals model (x,y), which lets the tests give
            // distances directly.
            f->edgecurve[0] = uv_line(u0, v0, u1, v0);
            f->edgecurve[1] = uv_line(u1, v0, u1, v1);
            f->edgecurve[2] = uv_line(u1, v1, u0, v1);
            f->edgecurve[3] = uv_line(u0, v1, u0, v0);
        }
        b.put(2, GCO_FACE, f);
        const int32_t n[1] = {1}, faces[1] = {2};
        b.put(1, GCO_BREP, create_bsolid(2400, 0, 1, n, faces));
    }
    const GCO_Plane* face_plane() { return b.rec<GCO_Plane>(3); }
};

} // namespace

TEST(CsgHealingBrep, FarPlaneOriginMovesToItsFace)
{
    // A box of 3 by 4 (diagonal 5) centred 25 from the origin stays; a little further it moves.
    struct Case {
        // With 13.5 the box centre is (15, 20), exactly 25 or five diagonals from the origin, and
        // the origin stays. With 13.6 the centre is (15.1, 20), about 25.06 away, and the origin
        // moves there.
        double u0;
        bool moved;
    } cases[] = {{13.5, false}, {13.6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u0);
        Brep_Face_Model m(c.u0, 18, c.u0 + 3, 22);
        Geometry geo;
        Log_Capture log;
        ASSERT_EQ(collect_brep_plane_geometry(&m.b.b, 1, &geo.g, 0), 0);
        ASSERT_EQ(geo.g.n_planes, 1);
        if (c.moved)
            expect_vec(m.face_plane()->org, c.u0 + 1.5, 20, 0);
        else
            expect_vec(m.face_plane()->org, 0, 0, 0);
        // The entry must be filled after the move. If it kept the old origin, the alignment would
        // work on a point that the record no longer has.
        EXPECT_EQ(geo.g.planes[4], m.face_plane()->org.x); // the entry has the origin as it is
    }
}

TEST(CsgHealingBrep, FaceWithoutEdgeDataAndPlaneFramesWrittenBack)
{
    // The face's (u,v) curves are made first; when that fails the origin stays.
    Brep_Face_Model m(100, 0, 102, 2, false);
    Geometry geo;
    Log_Capture log;
    // Missing edge data is no reason to leave the face out: collection still succeeds and the
    // plane is still entered, only with its far origin. The box centre is at (101, 1), which would
    // otherwise have moved it.
    ASSERT_EQ(collect_brep_plane_geometry(&m.b.b, 1, &geo.g, 0), 0);
    expect_vec(m.face_plane()->org, 0, 0, 0);
    // The failure is remembered on the face's slot.
    EXPECT_EQ(m.b[2].he_id, GCO_HE_ID_FACE_FAILED);
    align_plane(&geo.g, 0, Vec3{1e-3, 0, 1});
    EXPECT_EQ(normalise_brep_planes(&m.b.b, 1, &geo.g, 0), 0);
    // Length of (1e-3, 0, 1) inverted, about 0.9999995. The new u is (k, 0, -1e-3 k), which gives
    // the digits expected in the log below.
    const double k = 1 / std::sqrt(1 + 1e-6);
    expect_vec(m.face_plane()->uvec, k, 0, -1e-3 * k);
    expect_vec(Vec3{m.face_plane()->a, m.face_plane()->b, m.face_plane()->c}, 1e-3 * k, 0, k);
    EXPECT_NE(log.text().find("Brep Plane u vector changed from 1.0000000000 0.0000000000 "
                              "0.0000000000\n                            to   0.9999995000 "
                              "0.0000000000 -0.0009999995\n"),
              std::string::npos)
        << log.text();

    // A volume primitive is its brep.
    m.b.put(4, GCO_PSOL, psol_of(PSOL_VOLUME, nullptr));
    // A volume names its brep by slot number instead of pointing to a record, so the id is set
    // after psol_of has stored a null record.
    m.b.rec<GCO_Psol>(4)->prim.solid_id = 1;
    Geometry volume;
    EXPECT_EQ(collect_brep_plane_geometry(&m.b.b, 4, &volume.g, 0), 0);
    EXPECT_EQ(volume.g.n_planes, 1);
}

TEST(CsgHealingBrep, PsurfaceFaceSidesCollapse)
{
    Block b(6);
    // A 2 x 2 net whose v = 0 row nearly meets in one point.
    GCO_Psurface* ps = surface_test::make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
        // The two points of this row are only 5e-5 apart, while the other row has length 1.
        if (i == 0) return std::vector<double>{j * 5e-5, 0, 0};
        return std::vector<double>{double(j), 1, 0};
    });
    b.put(3, GCO_PSURFACE, ps);
    b.put(2, GCO_FACE, surface_test::make_face(3, {1}, {5}));
    const int32_t n[1] = {1}, faces[1] = {2};
    b.put(1, GCO_BREP, create_bsolid(2400, 0, 1, n, faces));
    Geometry geo;
    ASSERT_EQ(collect_brep_plane_geometry(&b.b, 1, &geo.g, 0), 0);
    // A face on a psurface gives no plane to the alignment, but its surface is still tidied on the
    // way.
    EXPECT_EQ(geo.g.n_planes, 0);
    EXPECT_EQ(normalise_brep_planes(&b.b, 1, &geo.g, 0), 0);
    // A net point takes four values, so index 4 is the x of the second point in the row. The check
    // comes after both steps and does not fix which of them joins the points.
    EXPECT_EQ(ps->rows[0][0], ps->rows[0][4]); // the row is one point now
}

// The cylinder and the cone share one axis from (1, 1, 0) to (1, 1, 10), so one tilt has the same
// expected end point for both. The third record has almost no height and must pass through
// untouched.
TEST(CsgHealingAxes, CylinderAndConeEndsOnTheAlignedAxis)
{
    Block b(4);
    GCO_Feature_Info fi{};
    const Vec3 p1{1, 1, 0}, p2{1, 1, 10};
    // For the cylinder the first radius is the inner one, 1, and the second the outer one, 4. The
    // collected radii have the outer first, so radii[0] belongs to radius2.
    b.put(1, GCO_PSOL,
          psol_of(PSOL_CYLINDER, create_prot(2600, &fi, &p1, &p2, {1, "1"}, {4, "4"}, {10, "10"})));
    b.put(2, GCO_PSOL,
          psol_of(PSOL_CONE, create_prot(2600, &fi, &p1, &p2, {3, "3"}, {1, "1"}, {10, "10"})));
    const Vec3 same{1, 1, 5e-7};
    b.put(3, GCO_PSOL,
          psol_of(PSOL_CYLINDER, create_prot(2600, &fi, &p1, &same, {0, "0"}, {4, "4"}, {0, "0"})));
    Geometry cyl, cone, flat;
    ASSERT_EQ(collect_cylinder_geometry(&b.b, 1, &cyl.g, 0), 0);
    ASSERT_EQ(collect_cone_geometry(&b.b, 2, &cone.g, 0), 0);
    EXPECT_EQ(collect_cylinder_geometry(&b.b, 3, &flat.g, 0), 0);
    EXPECT_EQ(cyl.g.n_radii, 2); // a tube: radius then inner radius
    EXPECT_EQ(cyl.g.radii[1], 1.0);
    // The cone has its radii in record order: the first entry is the radius at the first point.
    EXPECT_EQ(cone.g.radii[0], 3.0);
    EXPECT_EQ(flat.g.n_axes, 0); // ends within 1e-6: no part in the healing
    EXPECT_EQ(flat.g.excluded, 1);
    // The alignment tilts the axis; the cylinder's radius was also given another value.
    const double s = std::sin(0.01), c = std::cos(0.01);
    // An axis entry is a point at 0 to 2 and a direction at 3 to 5. Setting x and z to sine and
    // cosine keeps the direction at unit length, so the height of 10 carries over to the new end
    // point.
    for (Geometry* g : {&cyl, &cone}) {
        g->g.axes[3] = s;
        g->g.axes[5] = c;
    }
    cyl.g.radii[0] = 4.5;
    Log_Capture log;
    normalise_cylinder_primitive(&b.b, 1, &cyl.g, 0);
    normalise_cone_primitive(&b.b, 2, &cone.g, 0);
    normalise_cylinder_primitive(&b.b, 3, &flat.g, 0);
    // point1 stays and point2 is placed at point1 + 10 (s, 0, c), so the axis turns about its
    // first end.
    expect_vec(b.rec<GCO_Psol>(1)->prim.prot->point2, 1 + 10 * s, 1, 10 * c);
    expect_vec(b.rec<GCO_Psol>(2)->prim.prot->point2, 1 + 10 * s, 1, 10 * c);
    // No axis was collected for this record, so normalising it must not read an entry or move its
    // ends.
    expect_vec(b.rec<GCO_Psol>(3)->prim.prot->point2, 1, 1, 5e-7);
    EXPECT_EQ(b.rec<GCO_Psol>(1)->prim.prot->radius2, 4.5);
    std::string t = log.text();
    // Found at position 0, so the axis message comes before the radius message. The first point
    // reads the same before and after because it is the fixed end.
    EXPECT_EQ(t.find("Cylinder axis pts change from 1.0000000000 1.0000000000 0.0000000000\n"
                     "                         to   1.0000000000 1.0000000000 0.0000000000\n"
                     "                             and from 1.0000000000 1.0000000000 "
                     "10.0000000000\n"),
              0u)
        << t;
    EXPECT_NE(t.find("Cylinder radius changed from 4.0000000000 to 4.5000000000\n"),
              std::string::npos);
    EXPECT_NE(t.find("Cone axis pts change from"), std::string::npos);
    // The cone's radii were not altered, and an unchanged radius writes nothing.
    EXPECT_EQ(t.find("Cone radius"), std::string::npos);
}

namespace {

// A prism (slot 1) over a contour of the given curves (slots 2 on) in the plane z = 0.
struct Prism_Model {
    // The limits are given in both forms, as distances and as planes, and the parallel flag
    // chooses between them. With parallel 1 the tests look at start_dist and end_dist, with 0 at
    // the limit planes.
    Block b{12};
    Prism_Model(const Vec3& direction, std::vector<std::pair<int, void*>> curves,
                double end_dist = 10.0, int parallel = 1)
    {
        std::vector<int32_t> ids;
        for (size_t i = 0; i < curves.size(); ++i) {
            b.put(2 + static_cast<int>(i), curves[i].first, curves[i].second);
            ids.push_back(2 + static_cast<int32_t>(i));
        }
        const int32_t n = static_cast<int32_t>(ids.size());
        // With no curves the contour has no loops either, which the empty-contour check depends
        // on.
        GCO_Cont_Def* contour = build_cont_def(n > 0 ? 1 : 0, &n, ids.data(), 1, &kXY);
        GCO_Feature_Info fi{};
        Plane_Frame top = kXY;
        // The end plane is put at the end distance, so that the two forms of the limit describe
        // the same solid.
        top.origin = Vec3{0, 0, end_dist};
        const Plswp_Limits limits{parallel, {0, "0"}, {end_dist, "10"}, &kXY, &top};
        GCO_Plswp* prism =
            create_plswp(2600, &fi, contour, &direction, &limits, {0, "0"}, {0, "0"}, {0, "0"}, 0);
        free_cont_def(&contour);
        b.put(1, GCO_PSOL, psol_of(PSOL_PRISM, prism));
    }
    GCO_Plswp* prism() { return b.rec<GCO_Psol>(1)->prim.plswp; }
};

GCO_Conic* arc(double cx, double cy, double r)
{
    const double centre[3] = {cx, cy, 0}, axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // A quarter circle in the plane z = 0, from angle 0 to a right angle. For arc(4, 2, 2) it runs
    // from (6, 2) to (4, 4).
    return create_conic(200, centre, r, 0.0, kPi / 2, axes);
}

} // namespace

// Collection measures the limits along the unit sweep, but the record's distances count multiples
// of the stored vector. Normalising has to turn one into the other without touching the vector.
TEST(CsgHealingPrism, ParallelLimitsFollowASweepVectorThatIsNotUnit)
{
    Prism_Model m(Vec3{0, 0, 1},
                  {{GCO_STRING, line_string(0, 0, 0, 4, 0, 0)}, {GCO_CONIC, arc(4, 2, 2)}});
    // Set after the prism is built so that the length of 2 is what the collector meets.
    m.prism()->direction = Vec3{0, 0, 2}; // as a reader might leave it
    Geometry geo;
    ASSERT_EQ(collect_prism_geometry(&m.b.b, 1, &geo.g, 0), 0);
    // The contour plane, the end limit (the start is 0), the side plane of the line.
    ASSERT_EQ(geo.g.n_planes, 3);
    EXPECT_EQ(geo.g.planes[CSG_PLANE_VALUES + 6], 10.0);    // at O + 10 along the unit sweep
    EXPECT_EQ(geo.g.planes[2 * CSG_PLANE_VALUES + 1], 1.0); // sweep x line: +y
    // Not a right prism (|N.D - 1| = 1 with D as stored): its arc gives no axis.
    EXPECT_EQ(geo.g.n_axes, 0);
    ASSERT_EQ(geo.g.n_dirs, 1);
    EXPECT_EQ(geo.g.dirs[0].z, 1.0);
    Log_Capture log;
    EXPECT_EQ(normalise_prism_primitive(&m.b.b, 1, &geo.g, 0), 0);
    // The collected plane is at z = 10 and the stored vector has length 2, so 10 / 2 = 5.
    EXPECT_EQ(m.prism()->end_dist, 5.0); // O + 5 D lies on the collected plane
    EXPECT_EQ(m.prism()->start_dist, 0.0);
    EXPECT_EQ(m.prism()->direction.z, 2.0);
    // The end distance went from 10 to 5 without a message. The next test shows that a changed
    // start distance does write one.
    EXPECT_EQ(log.text(), "");
}

TEST(CsgHealingPrism, StartLimitCorrectionIsLogged)
{
    Prism_Model m(Vec3{0, 0, 1}, {{GCO_STRING, line_string(0, 0, 0, 4, 0, 0)}});
    m.prism()->direction = Vec3{0, 0, 2};
    // A start other than 0 gets its own plane, so there is one entry more than in the test above.
    // The plane lies at z = -4 along the unit sweep, and -4 / 2 gives the -2 expected below.
    m.prism()->start_dist = -4;
    Geometry geo;
    ASSERT_EQ(collect_prism_geometry(&m.b.b, 1, &geo.g, 0), 0);
    ASSERT_EQ(geo.g.n_planes, 4); // contour, start, end, side
    Log_Capture log;
    normalise_prism_primitive(&m.b.b, 1, &geo.g, 0);
    EXPECT_EQ(m.prism()->start_dist, -2.0);
    EXPECT_EQ(m.prism()->end_dist, 5.0);
    // Compared as a whole, so the missing blank before "to", the missing line end and the silence
    // about the end distance are all fixed by this check.
    EXPECT_EQ(log.text(), "Offset plane start distance change from -4.0000000000to -2.0000000000");
}

// An arc becomes a cylindrical face only if the sweep runs along the contour normal. It then gives
// an axis through its centre along the sweep, and its radius.
TEST(CsgHealingPrism, RightPrismArcsGiveAxesAndRadii)
{
    Prism_Model right(Vec3{0, 0, 1}, {{GCO_CONIC, arc(4, 2, 2)}});
    Geometry geo;
    ASSERT_EQ(collect_prism_geometry(&right.b.b, 1, &geo.g, 0), 0);
    ASSERT_EQ(geo.g.n_axes, 1);
    EXPECT_EQ(geo.g.axes[0], 4.0);
    EXPECT_EQ(geo.g.axes[1], 2.0);
    EXPECT_EQ(geo.g.axes[5], 1.0);
    EXPECT_EQ(geo.g.radii[0], 2.0);
    // Swept against its normal: not right.
    Prism_Model against(Vec3{0, 0, -1}, {{GCO_CONIC, arc(4, 2, 2)}});
    Geometry g2;
    ASSERT_EQ(collect_prism_geometry(&against.b.b, 1, &g2.g, 0), 0);
    // Here N.D = -1, so |N.D - 1| = 2 and the prism is refused as a right one, although its sides
    // are square to the contour.
    EXPECT_EQ(g2.g.n_axes, 0);
}

TEST(CsgHealingPrism, ReframedContourIsFlattenedAndAConicIsReported)
{
    Write_Status status;
    GCO_Pcurve* pc = nullptr;
    {
        // Two points of four values each, the last being the weight. They are relative to the
        // curve's origin (1, 1, 0), so the curve lies at z = 0.5, off the contour plane, as the
        // string at 0.25 does.
        const double pts[8] = {0, 0, 0.5, 1, 2, 0, 0.5, 1};
        const double knots[2] = {0, 1}, origin[3] = {1, 1, 0}, ext[2] = {0, 1};
        pc = create_pcurve(702, 1, 2, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0);
    }
    Prism_Model m(Vec3{0, 0, 1}, {{GCO_STRING, line_string(0, 0, 0.25, 4, 0, 0.25)},
                                  {GCO_CONIC, arc(4, 2, 2)},
                                  {GCO_PCURVE, pc}});
    Geometry geo;
    ASSERT_EQ(collect_prism_geometry(&m.b.b, 1, &geo.g, 0), 0);
    align_plane(&geo.g, 0, Vec3{0, 0.001, 1}); // the alignment turns the contour plane
    Log_Capture log;
    // A contour curve that cannot be projected does not make the step fail. The trouble shows only
    // in the log and in the write status, so a caller that looks at the result alone will miss it.
    EXPECT_EQ(normalise_prism_primitive(&m.b.b, 1, &geo.g, 0), 0);
    EXPECT_NE(log.text().find("Error in projection of conic\n"), std::string::npos);
    EXPECT_NE(log.text().find("Error in fixing of prism contour curves to plane\n"),
              std::string::npos);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    // The string and the pcurve lie in the new plane all the same.
    Vec3 n{0, 0.001, 1};
    vec_normalise(&n);
    const double* s = m.b.rec<GCO_String>(2)->sections[0].points;
    // The contour plane still passes through the model origin, so N.p = 0 is the whole test for a
    // point lying in it.
    EXPECT_NEAR(s[0] * n.x + s[1] * n.y + s[2] * n.z, 0.0, 1e-12);
    const GCO_Pcurve* p = m.b.rec<GCO_Pcurve>(4);
    const double* q = p->points + 4;
    // Points are stored relative to the curve's origin, so the two must be added before the plane
    // is tested. q is the second point.
    EXPECT_NEAR((p->origin.x + q[0]) * n.x + (p->origin.y + q[1]) * n.y +
                    (p->origin.z + q[2]) * n.z,
                0.0, 1e-12);
    // Flattening must move the position only; the weight after it stays 1.
    EXPECT_EQ(p->points[7], 1.0);
}

TEST(CsgHealingPrism, ContourCentreFailuresKeepTheOrigin)
{
    Write_Status status;
    {
        // A point is no contour curve: reported, the write status set, the origin kept.
        Prism_Model m(Vec3{0, 0, 1}, {{GCO_STRING, line_string(100, 0, 0, 104, 0, 0)},
                                      {GCO_POINT, create_point(100, 100.0, 4.0, 0.0)}});
        Geometry geo;
        Log_Capture log;
        // A failure to find the centre costs only the move of the origin. The prism still takes
        // part, so the result is 0.
        ASSERT_EQ(collect_prism_geometry(&m.b.b, 1, &geo.g, 0), 0);
        EXPECT_EQ(log.text(), "Error in curve point calc for type 1\n"
                              "Error in evaluation of prism contour centre\n");
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
        expect_vec(m.prism()->contour->plane.origin, 0, 0, 0);
    }
    {
        // Far from its curves the contour origin moves to their centre.
        Prism_Model m(Vec3{0, 0, 1}, {{GCO_STRING, line_string(100, 0, 0, 104, 0, 0)},
                                      {GCO_STRING, line_string(104, 0, 0, 100, 4, 0)}});
        Geometry geo;
        ASSERT_EQ(collect_prism_geometry(&m.b.b, 1, &geo.g, 0), 0);
        // The expected centre is midway between the two curve starts, (100, 0) and (104, 0). The
        // end of the second string at (100, 4) does not pull it off y = 0.
        expect_vec(m.prism()->contour->plane.origin, 102, 0, 0);
    }
    {
        Prism_Model empty(Vec3{0, 0, 1}, {});
        Vec3 c;
        double size;
        // Without curves there is no point to take a centre from, so c and size are not read
        // afterwards.
        EXPECT_EQ(prism_contour_centre(&empty.b.b, 1, &c, &size), -1);
    }
}

TEST(CsgHealingPrism, InclinedLimitPlanesTakeTheirAlignedNormals)
{
    Prism_Model m(Vec3{0, 0, 1}, {{GCO_STRING, line_string(0, 0, 0, 4, 0, 0)}}, 10.0, 0);
    Geometry geo;
    ASSERT_EQ(collect_prism_geometry(&m.b.b, 1, &geo.g, 0), 0);
    // With inclined limits the start plane is entered although its distance is 0; a parallel prism
    // leaves it out. The end plane is therefore entry 2.
    ASSERT_EQ(geo.g.n_planes, 4); // contour, start, end, side
    align_plane(&geo.g, 2, Vec3{0.01, 0, 1});
    Log_Capture log;
    normalise_prism_primitive(&m.b.b, 1, &geo.g, 0);
    // The x axis (1, 0, 0) projected square to (0.01, 0, 1) is along (1, 0, -0.01), whose length
    // is sqrt(1.0001).
    EXPECT_NEAR(m.prism()->end_plane.x_axis.z, -0.01 / std::sqrt(1.0001), 1e-12);
    EXPECT_EQ(log.text().substr(0, 32), "Prism plane x vector change from");
    // A degenerate limit frame leaves the prism out.
    m.prism()->end_plane.y_axis = m.prism()->end_plane.x_axis;
    Geometry out;
    EXPECT_EQ(collect_prism_geometry(&m.b.b, 1, &out.g, 0), -1);
    EXPECT_EQ(out.g.n_planes, 0);
}

TEST(CsgHealingOthers, VaseAxisAndPyramidBase)
{
    Write_Status status;
    Block b(8);
    b.put(2, GCO_STRING, line_string(5, 0, 0, 5, 3, 0));
    const int32_t one = 1, ids[1] = {2};
    GCO_Cont_Def* contour = build_cont_def(1, &one, ids, 1, &kXY);
    GCO_Feature_Info fi{};
    // The axis is given with length 2 but stored with length 1, so the record's length does not
    // add a factor to the value checked below.
    const Vec3 axis_point{0, 0, 0}, axis{0, 2, 0};
    b.put(1, GCO_PSOL,
          psol_of(PSOL_VASE, create_prswp(2600, &fi, contour, &axis_point, &axis, {0, "0"},
                                          {1, "1"}, {0, "0"}, {0, "0"})));
    free_cont_def(&contour);
    Geometry vase;
    ASSERT_EQ(collect_vase_geometry(&b.b, 1, &vase.g, 0), 0);
    ASSERT_EQ(vase.g.n_axes, 1);
    vase.g.axes[3] = 0.001;
    Log_Capture log;
    normalise_vase_primitive(&b.b, 1, &vase.g, 0);
    const GCO_Prswp* v = b.rec<GCO_Psol>(1)->prim.prswp;
    // The tolerance is tight enough to show that the collected direction is used as it stands:
    // normalising (0.001, 1, 0) again would change x by about 5e-10.
    EXPECT_NEAR(v->axis_dir.x, 0.001, 1e-15); // length 1 as created, direction aligned
    EXPECT_NE(log.text().find("Rotational sweep sol vector changed from"), std::string::npos);

    // A pyramid: its base plane re-framed, its curves flattened, its apex kept.
    b.put(3, GCO_STRING, line_string(0, 0, 0.5, 4, 0, 0.5));
    b.put(4, GCO_STRING, line_string(4, 0, 0.5, 0, 4, 0.5));
    const int32_t curves[2] = {3, 4};
    const Vec3 apex{1, 1, 5};
    const Plane_Frame base{{0, 0, 0.5}, {1, 0, 0}, {0, 1, 0}};
    b.put(5, GCO_PSOL, psol_of(PSOL_PYRAMID, create_prmd(2600, &fi, 2, curves, &apex, &base)));
    Geometry pyramid;
    ASSERT_EQ(collect_pyramid_geometry(&b.b, 5, &pyramid.g, 0), 0);
    align_plane(&pyramid.g, 0, Vec3{0.001, 0, 1});
    normalise_pyramid_primitive(&b.b, 5, &pyramid.g, 0);
    const GCO_Pprmd* p = b.rec<GCO_Psol>(5)->prim.pprmd;
    expect_vec(p->apex, 1, 1, 5);
    EXPECT_LT(p->base_plane.x_axis.z, 0.0);
    const double* q = b.rec<GCO_String>(4)->sections[0].points;
    // The normal need not be of unit length because the expected value is zero. The origin is read
    // back from the record, so the check holds wherever the base plane now has it.
    EXPECT_NEAR((q[0] - p->base_plane.origin.x) * 0.001 + (q[2] - p->base_plane.origin.z), 0.0,
                1e-12);
    // Strings can be projected, so flattening this base reports no failure, unlike the prism
    // contour with a conic.
    EXPECT_EQ(run_status.write_status, RUN_STATUS_OK);
}

TEST(CsgHealingOthers, BoxSphereTorusAndProjection)
{
    Block b(8);
    GCO_Feature_Info fi{};
    const Vec3 o{1, 2, 3}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const double lengths[3] = {2, 3, 4};
    const char* texts[3] = {"2", "3", "4"};
    b.put(1, GCO_PSOL,
          psol_of(PSOL_BOX, create_ppipd(2600, &fi, &o, &x, &y, &z, lengths, texts, {0, "0"})));
    Geometry box;
    ASSERT_EQ(collect_parallelepiped_geometry(&b.b, 1, &box.g, 0), 0);
    // The planes come in pairs, the one at the corner and then the opposite one, for z, x and y in
    // that order. With the corner at (1, 2, 3) and lengths 2, 3 and 4, the opposite planes are at
    // x = 3, y = 5 and z = 7.
    ASSERT_EQ(box.g.n_planes, 6);
    ASSERT_EQ(box.g.n_dirs, 3);
    EXPECT_EQ(box.g.planes[CSG_PLANE_VALUES + 6], 7.0);     // corner + 4 z
    EXPECT_EQ(box.g.planes[3 * CSG_PLANE_VALUES + 4], 3.0); // corner + 2 x
    EXPECT_EQ(box.g.planes[5 * CSG_PLANE_VALUES + 5], 5.0); // corner + 3 y
    EXPECT_EQ(box.g.planes[4 * CSG_PLANE_VALUES + 1], 1.0); // z x x = y
    // Two equal edge directions span no face, so the box as a whole is refused.
    b.rec<GCO_Psol>(1)->prim.ppipd->y_dir = x;
    Geometry flat_box;
    EXPECT_EQ(collect_parallelepiped_geometry(&b.b, 1, &flat_box.g, 0), -1);

    const Vec3 centre{4, 5, 6};
    b.put(5, GCO_PSOL,
          psol_of(PSOL_SPHERE,
                  create_prot(2600, &fi, &centre, &centre, {0, "0"}, {2, "2"}, {0, "0"})));
    Geometry sphere;
    ASSERT_EQ(collect_sphere_geometry(&b.b, 5, &sphere.g, 0), 0);
    ASSERT_EQ(sphere.g.n_points, 1);
    expect_vec(sphere.g.points[0], 4, 5, 6);
    // A sphere has no direction to align; its centre is all it gives.
    EXPECT_EQ(sphere.g.n_planes + sphere.g.n_axes + sphere.g.n_dirs, 0);

    const Vec3 c{0, 0, 0};
    b.put(2, GCO_PSOL,
          psol_of(PSOL_TORUS, create_prot(2600, &fi, &c, &z, {10, "10"}, {2, "2"}, {0, "0"})));
    Geometry torus;
    ASSERT_EQ(collect_torus_geometry(&b.b, 2, &torus.g, 0), 0);
    // Only the first radius, 10, is offered to the alignment; the second, 2, is not.
    EXPECT_EQ(torus.g.n_radii, 1);
    EXPECT_EQ(torus.g.radii[0], 10.0);

    // A projection of a psurface along 3 z: the vector keeps its length.
    b.put(4, GCO_PSURFACE, surface_test::make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
              // The whole net is shifted by 3e-7 in x, small enough for the border to be pulled
              // back to 0 when the projection is normalised.
              return std::vector<double>{double(j) + 3e-7, double(i), 0};
          }));
    const Vec3 up{0, 0, 3};
    b.put(3, GCO_PSOL, psol_of(PSOL_PROJECT, create_pproj(2600, &fi, 4, &up, &kXY)));
    Geometry proj;
    ASSERT_EQ(collect_projection_geometry(&b.b, 3, &proj.g, 0), 0);
    EXPECT_EQ(proj.g.dirs[0].z, 1.0);
    proj.g.dirs[0] = Vec3{0.6, 0, 0.8};
    Log_Capture log;
    normalise_projection_primitive(&b.b, 3, &proj.g, 0);
    // The collected direction is of unit length, so the old length 3 must be put back: 3 x (0.6,
    // 0, 0.8) = (1.8, 0, 2.4).
    expect_vec(b.rec<GCO_Psol>(3)->prim.pproj->proj_dir, 1.8, 0, 2.4);
    EXPECT_EQ(log.text().substr(0, 26), "Project vector change from");
    EXPECT_EQ(b.rec<GCO_Psurface>(4)->rows[0][0], 0.0); // border tidied within 1e-6
    EXPECT_EQ(collect_close_solid_geometry(&b.b, 3, &proj.g, 0), 0);
}

// The offset may refer to the surface itself only if the face trims nothing away: one domain of
// four edges, each along a side of the surface's (u,v) box. Each later case breaks one of these
// conditions.
TEST(CsgHealingOffset, FaceCoveringItsSurfaceIsReplacedByIt)
{
    struct Case {
        const char* what;
        std::vector<std::vector<double>> edges; // u0, v0, u1, v1
        int domains;
        bool replaced;
    } cases[] = {
        {"all four sides", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}}, 1, true},
        {"an edge inside", {{0, 0, 1, 0}, {1, 0, 0.5, 1}, {0.5, 1, 0, 1}, {0, 1, 0, 0}}, 1, false},
        {"three sides", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 0}}, 1, false},
        {"two domains", {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block b(8);
        b.put(3, GCO_PSURFACE, surface_test::make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                  return std::vector<double>{double(j), double(i), 0};
              }));
        int n = static_cast<int>(c.edges.size());
        std::vector<int> ids(n, 5);
        // The two-domain case has the same four curves as the first, split 3 and 1, so the number
        // of domains alone decides it.
        std::vector<int> split = c.domains == 1 ? std::vector<int>{n} : std::vector<int>{n - 1, 1};
        GCO_Face* f = surface_test::make_face(3, split, ids);
        for (int i = 0; i < n; ++i)
            f->edgecurve[i] = uv_line(c.edges[i][0], c.edges[i][1], c.edges[i][2], c.edges[i][3]);
        b.put(2, GCO_FACE, f);
        GCO_Feature_Info fi{};
        b.put(1, GCO_PSOL, psol_of(PSOL_OFFSET, create_pofst(2600, &fi, 2, {1, "1"}, {2, "2"})));
        // No collected geometry is needed for an offset, so none is passed.
        EXPECT_EQ(normalise_offset_primitive(&b.b, 1, nullptr, 0), 0);
        EXPECT_EQ(b.rec<GCO_Psol>(1)->prim.pofst->ref_id, c.replaced ? 3 : 2);
    }
}

// Side 1 is v = 0, side 2 is v = 3, side 3 is u = 0 and side 4 is u = 2; 0 means no side. Both
// ends must lie within the tolerance: 0.0005 off still counts with 0.001, and 0.002 does not.
TEST(CsgHealingHelpers, UvBoxSides)
{
    const UvBox box{0, 0, 2, 3};
    struct Case {
        double u0, v0, u1, v1;
        int side;
    } cases[] = {{0, 0, 2, 0, 1},      {2, 3, 0, 3, 2},     {0, 3, 0, 0, 3},  {2, 0, 2, 3, 4},
                 {0, 0.0005, 2, 0, 1}, {0, 0.002, 2, 0, 0}, {1, 1, 1.5, 2, 0}};
    for (const Case& c : cases) {
        GCO_Pcurve* pc = uv_line(c.u0, c.v0, c.u1, c.v1);
        EXPECT_EQ(uv_curve_box_side(pc, box, 0.001), c.side) << c.u0 << " " << c.v0;
        free_pcurve(&pc);
    }
    // A missing curve is answered with side 1 and not with 0, so this result alone does not prove
    // that a curve is there.
    EXPECT_EQ(uv_curve_box_side(nullptr, box, 0.001), 1);
}

// The plane is z = 1 with its normal along z, so projection sets z to 1 from either side, 5 or -2,
// and keeps x and y.
TEST(CsgHealingHelpers, ProjectionsOntoAPlane)
{
    GCO_Plane* p = plane({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    GCO_String* s = line_string(1, 2, 5, 3, 4, -2);
    EXPECT_EQ(project_string_onto_plane(s, p), 0);
    EXPECT_EQ(s->sections[0].points[2], 1.0);
    EXPECT_EQ(s->sections[0].points[5], 1.0);
    EXPECT_EQ(s->sections[0].points[3], 3.0);
    free_string(&s);
    // With v equal to u the plane has no normal to project along, and the call must report it.
    p->vvec = p->uvec;
    GCO_String* t = line_string(1, 2, 5, 3, 4, -2);
    EXPECT_EQ(project_string_onto_plane(t, p), -1);
    free_string(&t);
    free_plane(&p);
}
