// Cross-face alignment: the grouping of directions and planes on bare
// records with hand-made values, then the collection and write-back on small
// models of swept surfaces and planes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixer/core/fixer_settings.h"
#include "fixer/core/surface_alignment.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace fixer_test;

namespace {

constexpr double kT = 1e-4;

Vec3 unit(double x, double y, double z)
{
    const double l = std::sqrt(x * x + y * y + z * z);
    return Vec3{x / l, y / l, z / l};
}

double dot3(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Records of one direction or one plane each; freed at the end.
struct Records {
    std::vector<face_alignment> r;
    void direction(const Vec3& d)
    {
        face_alignment f{};
        f.ndirs = 1;
        f.dirs = static_cast<Vec3*>(std::calloc(1, sizeof(Vec3)));
        f.dirs[0] = d;
        r.push_back(f);
    }
    void plane(const Vec3& n, const Vec3& point)
    {
        face_alignment f{};
        f.nplanes = 1;
        f.planes = static_cast<Alignment_Plane*>(std::calloc(1, sizeof(Alignment_Plane)));
        f.planes[0] = Alignment_Plane{n, -dot3(n, point), point};
        r.push_back(f);
    }
    void align() { align_directions_and_planes(r.data(), static_cast<int>(r.size()), kT, 1e-12); }
    const Vec3& dir(int i) const { return r[i].dirs[0]; }
    const Alignment_Plane& pl(int i) const { return r[i].planes[0]; }
    ~Records()
    {
        for (face_alignment& f : r) free_face_alignment(&f);
    }
};

void expect_exact(const Vec3& v, double x, double y, double z)
{
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

} // namespace

TEST(AlignDirections, NearAxisDirectionJoinsTheAxisExactly)
{
    Records r;
    r.direction(Vec3{0, 0, 1});
    r.direction(unit(1e-6, 0, 1));
    r.align();
    expect_exact(r.dir(0), 0, 0, 1);
    expect_exact(r.dir(1), 0, 0, 1);
}

TEST(AlignDirections, AntiparallelDirectionsEndExactOpposites)
{
    Records r;
    r.direction(unit(0.6, 0.8, 0));
    r.direction(unit(-0.6 - 2e-6, -0.8, 1e-6));
    r.direction(unit(0.6, -0.8, 0)); // far from both: alone
    r.align();
    EXPECT_EQ(r.dir(1).x, -r.dir(0).x);
    EXPECT_EQ(r.dir(1).y, -r.dir(0).y);
    EXPECT_EQ(r.dir(1).z, -r.dir(0).z);
    EXPECT_NEAR(r.dir(0).x, 0.6, 2e-6);
    EXPECT_NEAR(std::hypot(r.dir(0).x, std::hypot(r.dir(0).y, r.dir(0).z)), 1.0, 1e-15);
    expect_exact(r.dir(2), unit(0.6, -0.8, 0).x, unit(0.6, -0.8, 0).y, 0);
}

TEST(AlignDirections, NearlyPerpendicularGroupsAreSquared)
{
    const double a = 89.999 * kPi / 180.0;
    struct Case {
        const char* what;
        Vec3 first, second;
        bool first_moves, second_moves;
    };
    const Case cases[] = {
        {"later moves", unit(1, 1, 0), unit(std::cos(a + 0.25 * kPi), std::sin(a + 0.25 * kPi), 0),
         false, true},
        {"later on an axis: earlier moves", Vec3{std::cos(a), std::sin(a), 0}, Vec3{1, 0, 0}, true,
         false},
        {"earlier on an axis: later moves", Vec3{1, 0, 0}, Vec3{std::cos(a), std::sin(a), 0}, false,
         true},
    };
    for (const Case& c : cases) {
        Records r;
        r.direction(c.first);
        r.direction(c.second);
        r.align();
        EXPECT_NEAR(dot3(r.dir(0), r.dir(1)), 0.0, 1e-16) << c.what;
        auto moved = [](const Vec3& a, const Vec3& b) {
            return std::fabs(a.x - b.x) > 1e-12 || std::fabs(a.y - b.y) > 1e-12;
        };
        EXPECT_EQ(moved(r.dir(0), c.first), c.first_moves) << c.what;
        EXPECT_EQ(moved(r.dir(1), c.second), c.second_moves) << c.what;
    }
    // Both on axes: nothing to square and nothing moves.
    Records r;
    r.direction(Vec3{1, 0, 0});
    r.direction(Vec3{0, 1, 0});
    r.align();
    expect_exact(r.dir(0), 1, 0, 0);
    expect_exact(r.dir(1), 0, 1, 0);
}

TEST(AlignPlanes, CoplanarOffsetsTakeTheirMeanOrTheGridValue)
{
    struct Case {
        double first, second; // offsets along +z
        double expected;
    };
    const Case cases[] = {
        {10.00004, 10.00006, 10.00005},
        {10.0, 10.00001, 10.0},
        {-3.25, -3.25001, -3.25},
        {-3.25, -3.25005, -3.250025}, // the mean too far from the grid value
    };
    for (const Case& c : cases) {
        Records r;
        r.plane(Vec3{0, 0, 1}, Vec3{0, 0, -c.first});
        // The second faces the other way: its offset is the opposite.
        r.plane(Vec3{0, 0, -1}, Vec3{5, 5, -c.second});
        r.plane(Vec3{0, 0, 1}, Vec3{0, 0, -c.first - 0.01}); // too far: its own
        r.align();
        if (c.expected == std::trunc(c.expected * 100) / 100) {
            EXPECT_EQ(r.pl(0).offset, c.expected) << c.first;
            EXPECT_EQ(r.pl(1).offset, -c.expected) << c.first;
        } else {
            EXPECT_NEAR(r.pl(0).offset, c.expected, 1e-12) << c.first;
            EXPECT_EQ(r.pl(1).offset, -r.pl(0).offset) << c.first;
        }
        EXPECT_NEAR(r.pl(2).offset, c.first + 0.01, 1e-12) << c.first;
        expect_exact(r.pl(1).normal, 0, 0, -1);
    }
}

TEST(PcurvePlaneOrLine, ClassifiesTheControlPolygon)
{
    struct Case {
        const char* what;
        std::vector<double> xyz;
        int expected;
    };
    const Case cases[] = {
        {"straight", {1, 0, 0, 1, 0, 1, 1, 0, 2}, POLYGON_STRAIGHT},
        {"planar", {1, 0, 0, 2, 0, 1, 2, 0, 2, 1, 0, 3}, POLYGON_PLANAR},
        {"neither", {1, 0, 0, 2, 0, 1, 2, 1, 2, 1, 0, 3}, POLYGON_NEITHER},
        {"coincident", {1, 0, 0, 1, 0, 0}, POLYGON_DEGENERATE},
    };
    for (const Case& c : cases) {
        GCO_Pcurve* pc = geom1_test::make_pcurve('n', 1, c.xyz);
        pc->origin = Vec3{0, 3, 0};
        double out[4];
        EXPECT_EQ(pcurve_plane_or_line(pc, kT, out), c.expected) << c.what;
        if (c.expected == POLYGON_PLANAR) {
            EXPECT_NEAR(std::fabs(out[1]), 1.0, 1e-15);
            EXPECT_NEAR(out[3], -3.0 * out[1], 1e-15); // the plane y = 3 with the origin
        }
        free_pcurve(&pc);
    }
}

namespace {

// A face on the given surface in a model of its own; the faces' records
// collected, aligned together and written back.
struct Aligned_Model {
    Model m;
    std::vector<int> faces, surfaces;
    std::vector<face_alignment> records;
    std::vector<int> forms, collected, applied;
    int add(int type, void* surface)
    {
        const int s = m.add(type, surface);
        surfaces.push_back(s);
        faces.push_back(m.face(s, {0}, {}));
        return s;
    }
    void run()
    {
        const size_t n = faces.size();
        records.assign(n, face_alignment{});
        forms.assign(n, -1);
        collected.assign(n, 0);
        applied.assign(n, 0);
        for (size_t i = 0; i < n; ++i)
            collected[i] = collect_surface_directions(&m.b, faces[i], kT, &records[i], &forms[i]);
        align_directions_and_planes(records.data(), static_cast<int>(n), kT, 1e-12);
        for (size_t i = 0; i < n; ++i)
            applied[i] = apply_aligned_directions(&m.b, surfaces[i], kT, &records[i], forms[i]);
    }
    ~Aligned_Model()
    {
        for (face_alignment& f : records) free_face_alignment(&f);
    }
};

const double* axis_points(GCO_Srev* s)
{
    return s->axis->sections[0].points;
}

} // namespace

TEST(AlignSurfaces, SrevWithAGeneratorNeitherStraightNorPlanarIsGroupedButNotWritten)
{
    Aligned_Model a;
    const int plain =
        a.add(GCO_SREVOLUTION, srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0, kPi));
    GCO_Pcurve* twisted = geom1_test::make_pcurve('n', 3, {1, 0, 0, 2, 0, 1, 2, 1, 2, 1, 0, 3}, {},
                                                  {0, 0, 0, 1, 1, 1});
    GCO_Srev* s = srev_about_z(GCO_PCURVE, twisted, 0, kPi);
    s->axis->sections[0].points[3] = 1e-6; // axis a micro-radian off z
    const int off = a.add(GCO_SREVOLUTION, s);
    a.run();
    EXPECT_EQ(a.forms[1], GENERATOR_OTHER);
    EXPECT_EQ(a.records[1].nplanes, 0);
    ASSERT_EQ(a.records[1].ndirs, 1);
    expect_exact(a.records[1].dirs[0], 0, 0, 1); // grouped with the first axis
    EXPECT_EQ(a.applied[0], 0);
    EXPECT_EQ(a.applied[1], -1);
    EXPECT_EQ(axis_points(a.m.rec<GCO_Srev>(off))[3], 1e-6); // not written back
    EXPECT_EQ(axis_points(a.m.rec<GCO_Srev>(plain))[5], 1.0);
}

TEST(AlignSurfaces, SrevLineGeneratorAxisBecomesAUnitStepAlongTheGroup)
{
    Aligned_Model a;
    a.add(GCO_SREVOLUTION, srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0, kPi));
    GCO_Srev* s = srev_about_z(GCO_STRING, line_string(2, 0, 0, 2, 0, 1), 0, kPi);
    double* p = s->axis->sections[0].points;
    p[3] = 2e-6, p[5] = 2.0; // length 2, a micro-radian off z
    a.add(GCO_SREVOLUTION, s);
    a.run();
    EXPECT_EQ(a.forms[1], GENERATOR_OTHER);
    EXPECT_EQ(a.applied[1], 0);
    const double* q = axis_points(s);
    EXPECT_EQ(q[3], 0.0);
    EXPECT_EQ(q[4], 0.0);
    EXPECT_EQ(q[5], 1.0);
}

TEST(AlignSurfaces, TcylWithAStraightGeneratorGivesOnlyItsPlane)
{
    Aligned_Model a;
    GCO_String* dir = line_string(0, 0, 0, 1e-6, 0, 2);
    GCO_String* gen = line_string(0, 0, 0, 1, 1, 0);
    GCO_Tcyl* t = create_tcylinder(1100, 0.0, 2.0, static_cast<int>(GCO_STRING), &dir,
                                   static_cast<int>(GCO_STRING), &gen);
    free_string(&dir);
    free_string(&gen);
    a.add(GCO_TCYLINDER, t);
    a.run();
    EXPECT_EQ(a.collected[0], 0);
    EXPECT_EQ(a.records[0].ndirs, 0);
    ASSERT_EQ(a.records[0].nplanes, 1);
    // The directrix keeps its direction: no direction entry moved it.
    const double* d = static_cast<GCO_String*>(t->directrix->curve)->sections[0].points;
    EXPECT_NEAR(d[3], 1e-6, 1e-15);
    EXPECT_NEAR(d[5], 2.0, 1e-15);
    EXPECT_EQ(a.applied[0], 0);
}

TEST(AlignSurfaces, PlanesTakeTheSharedNormalAndOffsetWithASquareFrame)
{
    Aligned_Model a;
    const double o1[3] = {0, 0, 10.00004}, o2[3] = {3, 4, 10.00006};
    const double u[3] = {1, 0, 1e-6}, v[3] = {0, 1, 0};
    const Vec3 n1 = unit(-1e-6, 0, 1);
    GCO_Plane* p1 = create_plane(2500, n1.x, n1.y, n1.z, -10.00004 * n1.z, o1, u, v);
    const double u2[3] = {1, 0, 0};
    GCO_Plane* p2 = create_plane(2500, 0.0, 0.0, 1.0, -10.00006, o2, u2, v);
    a.add(GCO_PLANE, p1);
    a.add(GCO_PLANE, p2);
    a.run();
    for (GCO_Plane* p : {p1, p2}) {
        EXPECT_EQ(p->a, 0.0);
        EXPECT_EQ(p->b, 0.0);
        EXPECT_EQ(p->c, 1.0);
        EXPECT_NEAR(p->d, -10.00005, 1e-12);
        EXPECT_NEAR(p->org.z, 10.00005, 1e-12);
        EXPECT_NEAR(dot3(p->uvec, Vec3{0, 0, 1}), 0.0, 1e-16);
        EXPECT_NEAR(dot3(p->uvec, p->vvec), 0.0, 1e-16);
    }
    EXPECT_EQ(a.applied[0] + a.applied[1], 0);
}

TEST(AlignSurfaces, SrevCircleAndTcylArcFollowTheirGroupsWithTraces)
{
    fix_solid_debug = 1;
    Log_Capture log;
    progress_log.debug_on = 1;
    progress_log.info_on = 1;
    Aligned_Model a;
    // A plane exactly z = 0 leads; a tcyl arc tilted a micro-radian about x
    // along a nearly vertical directrix; a srev of a meridian circle about a
    // nearly vertical axis with another exactly vertical one.
    a.add(GCO_PLANE, plane_xy());
    GCO_Conic* arc = geom1_test::make_conic('a', 2, 0, 0, kPi);
    const double e = 1e-6;
    arc->orient = Mat3{{{1, 0, 0}, {0, std::cos(e), -std::sin(e)}, {0, std::sin(e), std::cos(e)}}};
    GCO_String* dir = line_string(0, 0, 0, 0, 2e-6, 3);
    GCO_Tcyl* t = create_tcylinder(1100, 0.0, 3.0, static_cast<int>(GCO_STRING), &dir,
                                   static_cast<int>(GCO_CONIC), &arc);
    free_string(&dir);
    free_conic(&arc);
    a.add(GCO_TCYLINDER, t);
    GCO_Conic* circle = geom1_test::make_conic('a', 1, 0, 0, 2 * kPi);
    circle->orient = Mat3{{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
    circle->vertex = Vec3{3, 0, 0};
    GCO_Srev* s = srev_about_z(GCO_CONIC, circle, 0, kPi);
    s->axis->sections[0].points[4] = 1e-6;
    a.add(GCO_SREVOLUTION, s);
    a.run();
    fix_solid_debug = 0;
    EXPECT_EQ(a.applied[1], 0);
    EXPECT_EQ(a.applied[2], 0);
    EXPECT_EQ(a.records[1].nplanes, 3); // the arc's plane and its two end tangent planes
    const Mat3& o = static_cast<GCO_Conic*>(t->generator->curve)->orient;
    EXPECT_EQ(o.m[0][2], 0.0);
    EXPECT_EQ(o.m[1][2], 0.0);
    EXPECT_EQ(o.m[2][2], 1.0);
    const double* d = static_cast<GCO_String*>(t->directrix->curve)->sections[0].points;
    EXPECT_EQ(d[4], 0.0);
    EXPECT_NEAR(d[5], 3.0, 1e-11); // its length kept
    const double* q = axis_points(s);
    EXPECT_EQ(q[4], 0.0);
    EXPECT_EQ(q[5], 1.0);
    EXPECT_TRUE(log.has("original srev axis\n")) << log.text();
    EXPECT_TRUE(log.has("modded tcyl vector\n"));
    EXPECT_TRUE(log.has("tcyl conic start origin"));
}

TEST(AlignSurfaces, RecordsOfOtherFormsAreRefused)
{
    Aligned_Model a;
    GCO_Srev* three = srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0, kPi);
    free_string(&three->axis);
    three->axis = geom1_test::make_string({{0, 0, 0, 0, 0, 1, 0, 0, 2}});
    a.add(GCO_SREVOLUTION, three);
    GCO_Srev* point = srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0, kPi);
    point->generator->curve_type = 1; // a point: no plane of its own
    a.add(GCO_SREVOLUTION, point);
    GCO_String* dir = geom1_test::make_string({{0, 0, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 2}});
    GCO_String* gen = line_string(0, 0, 0, 1, 0, 0);
    GCO_Tcyl* t = create_tcylinder(1100, 0.0, 2.0, static_cast<int>(GCO_STRING), &dir,
                                   static_cast<int>(GCO_STRING), &gen);
    free_string(&dir);
    free_string(&gen);
    a.add(GCO_TCYLINDER, t);
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0};
    a.add(GCO_PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, u, u));
    a.run();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.collected[i], -1) << i;
        EXPECT_EQ(a.applied[i], i == 3 ? 0 : -1) << i; // a plane without an entry is left
    }
    point->generator->curve_type = GCO_STRING; // freed as what it holds
    // A plane whose uvec lies along the aligned normal cannot be rebuilt.
    face_alignment r{};
    Alignment_Plane entry{Vec3{1, 0, 0}, 0.0, Vec3{0, 0, 0}};
    r.nplanes = 1;
    r.planes = &entry;
    EXPECT_EQ(apply_plane_alignment(&a.m.b, a.surfaces[3], kT, &r), -1);
}

TEST(AlignSurfaces, PcurveGeneratorsAreMovedOntoTheirPlanes)
{
    Aligned_Model a;
    // A srev pcurve in the plane y = 0 but for one pole 3e-5 off it.
    GCO_Pcurve* pc = geom1_test::make_pcurve('n', 3, {1, 0, 0, 2, 0, 1, 2, 3e-5, 2, 1, 0, 3}, {},
                                             {0, 0, 0, 1, 1, 1});
    GCO_Srev* s = srev_about_z(GCO_PCURVE, pc, 0, kPi);
    s->axis->sections[0].points[5] = 4.0;
    a.add(GCO_SREVOLUTION, s);
    // A tcyl of a straight pcurve along x, swept along z from a directrix
    // starting off the generator's plane y = 2.
    GCO_Pcurve* line = geom1_test::make_pcurve('n', 1, {0, 2, 0, 1, 2, 0}, {}, {0, 1});
    GCO_String* dir = line_string(0, 1, 0, 0, 1, 3);
    GCO_Tcyl* t = create_tcylinder(1100, 0.0, 3.0, static_cast<int>(GCO_STRING), &dir,
                                   static_cast<int>(GCO_PCURVE), &line);
    free_string(&dir);
    free_pcurve(&line);
    a.add(GCO_TCYLINDER, t);
    a.run();
    EXPECT_EQ(a.forms[0], GENERATOR_PLANAR);
    EXPECT_EQ(a.forms[1], GENERATOR_STRAIGHT);
    EXPECT_EQ(a.applied[0], 0);
    EXPECT_EQ(a.applied[1], 0);
    const GCO_Pcurve* g = static_cast<const GCO_Pcurve*>(s->generator->curve);
    const Alignment_Plane& p = a.records[0].planes[0];
    for (int i = 0; i < 4; ++i) {
        const Vec3 q{g->points[4 * i], g->points[4 * i + 1], g->points[4 * i + 2]};
        EXPECT_NEAR(dot3(q, p.normal) + p.offset, 0.0, 1e-15) << i;
    }
    EXPECT_EQ(axis_points(s)[5], 1.0); // A1 = A0 + d
    const double* d = static_cast<GCO_String*>(t->directrix->curve)->sections[0].points;
    EXPECT_EQ(d[1], 2.0);
    EXPECT_EQ(d[4], 2.0);
}

TEST(AlignSurfaces, GeneratorShapesGiveTheirPlanesAndTracesFollowTheChanges)
{
    fix_solid_debug = 1;
    Log_Capture log;
    progress_log.debug_on = 1;
    progress_log.info_on = 1;
    Aligned_Model a;
    // 0: the plane z = 0, slightly tilted, led by the exact circle normal
    // below; 1: a srev of a circle about z, its normal along the axis;
    // 2: a srev of a straight pcurve parallel to the axis; 3: a tcyl of a
    // planar parabola-like pcurve swept along z; 4: a srev of a planar
    // pcurve with a pole 3e-5 off its plane.
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 2e-6}, v[3] = {0, 1, 0};
    GCO_Conic* ring = geom1_test::make_conic('a', 1, 0, 0, 2 * kPi);
    ring->vertex = Vec3{0, 0, 5};
    GCO_Srev* disc = srev_about_z(GCO_CONIC, ring, 0, kPi);
    a.add(GCO_SREVOLUTION, disc);
    const int plane = a.add(GCO_PLANE, create_plane(2500, -2e-6, 0.0, 1.0, 0.0, o, u, v));
    GCO_Pcurve* up = geom1_test::make_pcurve('n', 1, {1, 0, 0, 1, 0, 1}, {}, {0, 1});
    a.add(GCO_SREVOLUTION, srev_about_z(GCO_PCURVE, up, 0, kPi));
    GCO_Pcurve* bow =
        geom1_test::make_pcurve('n', 2, {0, 0, 0, 1, 1, 0, 2, 0, 0}, {}, {0, 0, 1, 1});
    GCO_String* dir = line_string(0, 0, 0, 0, 0, 3);
    GCO_Tcyl* t = create_tcylinder(1100, 0.0, 3.0, static_cast<int>(GCO_STRING), &dir,
                                   static_cast<int>(GCO_PCURVE), &bow);
    free_string(&dir);
    free_pcurve(&bow);
    a.add(GCO_TCYLINDER, t);
    GCO_Pcurve* flat = geom1_test::make_pcurve('n', 3, {1, 0, 0, 2, 0, 1, 2, 3e-5, 2, 1, 0, 3}, {},
                                               {0, 0, 0, 1, 1, 1});
    a.add(GCO_SREVOLUTION, srev_about_z(GCO_PCURVE, flat, 0, kPi));
    a.run();
    fix_solid_debug = 0;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.applied[i], 0) << i;
    // The straight generator parallel to the axis: the plane through it and
    // the axis.
    EXPECT_EQ(a.forms[2], GENERATOR_STRAIGHT);
    ASSERT_EQ(a.records[2].nplanes, 1);
    EXPECT_EQ(std::fabs(a.records[2].planes[0].normal.y), 1.0);
    // The tcyl's polygon plane and its two end tangent planes.
    EXPECT_EQ(a.forms[3], GENERATOR_PLANAR);
    ASSERT_EQ(a.records[3].nplanes, 3);
    EXPECT_NEAR(std::fabs(a.records[3].planes[1].normal.x), std::sqrt(0.5), 1e-15);
    EXPECT_EQ(a.records[3].ndirs, 1);
    // The circle and the plane share the exact normal z.
    const Mat3& ro = static_cast<GCO_Conic*>(disc->generator->curve)->orient;
    EXPECT_EQ(ro.m[2][2], 1.0);
    const GCO_Plane* p = a.m.rec<GCO_Plane>(plane);
    EXPECT_EQ(p->a, 0.0);
    EXPECT_EQ(p->c, 1.0);
    const std::string text = log.text();
    EXPECT_NE(text.find(" Plane " + std::to_string(plane) + "\n"), std::string::npos);
    EXPECT_NE(text.find(" Plane fixes a -0.000002000 to 0.000000000\n"), std::string::npos);
    EXPECT_NE(text.find("srev pcurve start point 2.000000000, 0.000030000, 2.000000000\n"),
              std::string::npos);
    EXPECT_NE(text.find("           modded point "), std::string::npos);
}
