// Repairs of solids at the poles of their surfaces, and the split of partly degenerate faces.
#include "geometry/face_split/degenerate_brep.h"

#include <gtest/gtest.h>

#include <numbers>

#include "gco/attributes/transform_attributes.h"
#include "geometry/brep/short_edges.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/topology/face_access.h"
#include "runtime/settings.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/store/transform_fixtures.h"

using fixer_test::Box;
using fixer_test::Model;
using surface_test::Log_Capture;
using namespace transform_test;

namespace {

constexpr double kTol = 1e-3;

// An arc of radius 1 about the origin in the plane spanned by x and y (orient columns).
GCO_Conic* arc(const Vec3& x, const Vec3& y, double s0, double s1)
{
    GCO_Conic* c = create_conic(0);
    c->type = 'a';
    c->hmajor = 1;
    c->start_angle = s0;
    c->end_angle = s1;
    const Vec3 z{x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x};
    const Vec3 cols[3] = {x, y, z};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) c->orient.m[r][k] = cols[k][r];
    return c;
}

Vec3 conic_at(const GCO_Conic* c, double phi)
{
    double p[3];
    EXPECT_EQ(eval_conic_pts(c, 1, &phi, 0, p), 0);
    return Vec3{p[0], p[1], p[2]};
}

// A face on the unit sphere bounded by the equator (E to E) and a meridian from E up to a vertex
// N that lies the angle off below the north pole.
struct Sphere_Cap {
    Model m;
    int north, east, meridian, meridian_edge, face;
    explicit Sphere_Cap(double off)
    {
        const int sph = m.add(GCO_SPHERE, sphere(1));
        east = m.vertex(1, 0, 0);
        north = m.vertex(std::sin(off), 0, std::cos(off));
        const int equator =
            m.edge(GCO_CONIC, arc({1, 0, 0}, {0, 1, 0}, 0, 2 * std::numbers::pi), east, east);
        meridian_edge = m.edge(GCO_CONIC, arc({1, 0, 0}, {0, 0, 1}, 0, std::numbers::pi / 2 - off),
                               east, north);
        meridian = m.rec<GCO_Edge>(meridian_edge)->curvid;
        face = m.face(sph, {3}, {equator, meridian_edge, meridian_edge}, {1, 1, -1});
        m.link();
        m.solid({face});
    }
};

} // namespace

TEST(DegenerateBrep, AVertexNearAPoleIsMergedAndItsCurvesRetrimmed)
{
    Sphere_Cap cap(0.5 * kTol);
    run_status.write_status = 0;
    EXPECT_EQ(process_degenerate_surfaces(&cap.m.b, 0, nullptr, kTol), 0);
    EXPECT_EQ(run_status.write_status, 0);
    EXPECT_LT(gap(cap.m.rec<GCO_Vertex>(cap.north)->org, Vec3{0, 0, 1}), 1e-15);
    const GCO_Conic* c = cap.m.rec<GCO_Conic>(cap.meridian);
    EXPECT_LT(gap(conic_at(c, c->end_angle), Vec3{0, 0, 1}), 1e-9);
    EXPECT_LT(gap(conic_at(c, c->start_angle), Vec3{1, 0, 0}), 1e-9);
    EXPECT_EQ(cap.m.rec<GCO_Vertex>(cap.east)->org.x, 1.0);
}

TEST(DegenerateBrep, AVertexAlreadyOnItsPoleStays)
{
    Sphere_Cap cap(1e-12);
    const Vec3 before = cap.m.rec<GCO_Vertex>(cap.north)->org;
    const double end = cap.m.rec<GCO_Conic>(cap.meridian)->end_angle;
    EXPECT_EQ(process_degenerate_surfaces(&cap.m.b, 0, nullptr, kTol), 0);
    EXPECT_EQ(gap(cap.m.rec<GCO_Vertex>(cap.north)->org, before), 0.0);
    EXPECT_EQ(cap.m.rec<GCO_Conic>(cap.meridian)->end_angle, end);

    // Nor does a solid without degenerate surfaces change.
    Model m;
    Box box;
    box.build(m);
    EXPECT_EQ(process_degenerate_surfaces(&m.b, 0, nullptr, kTol), 0);
    EXPECT_EQ(m.rec<GCO_Vertex>(box.v[7])->org.z, 1.0);
    EXPECT_EQ(process_degenerate_surfaces(&m.b, box.faces[0], nullptr, kTol), -1);
}

TEST(DegenerateBrep, TopologyErrorsGoToTheProgressFileAndEndTheRepair)
{
    Log_Capture log;
    Model loops;
    const int v = loops.vertex(0, 0, 1);
    const int plane = loops.add(GCO_PLANE, plane_xy());
    const int face = loops.face(plane, {1, 1}, {-v, -v});
    loops.solid({face});
    EXPECT_EQ(process_degenerate_surfaces(&loops.b, 0, nullptr, kTol), -1);
    EXPECT_EQ(log.text(), "Error in vertex topology check for degenerate surface\n");
    // An XML progress file takes the line as an error element.
    progress_log.xml_mode = 1;
    EXPECT_EQ(process_degenerate_surfaces(&loops.b, 0, nullptr, kTol), -1);
    progress_log.xml_mode = 0;
    EXPECT_EQ(log.text(), "Error in vertex topology check for degenerate surface\n"
                          "<kw_error> Error in vertex topology check for degenerate surface "
                          "</kw_error>\n");

    Sphere_Cap cap(0.5 * kTol);
    cap.m.rec<GCO_Vertex>(cap.north)->ncurves = 0; // fewer edges than loop entries start there
    EXPECT_EQ(process_degenerate_surfaces(&cap.m.b, 0, nullptr, kTol), -1);
    EXPECT_NE(log.text().find("Error in vertex gco_id " + std::to_string(cap.north) +
                              " x,y,z 0.0005, 0, 1 topology check for degenerate surfaces\n"),
              std::string::npos);
    // A solid that names a slot outside the block is refused before anything moves.
    Sphere_Cap far(0.5 * kTol);
    far.m.rec<GCO_Edge>(far.meridian_edge)->curvid = 100000;
    EXPECT_EQ(process_degenerate_surfaces(&far.m.b, 0, nullptr, kTol), -1);
    EXPECT_GT(far.m.rec<GCO_Vertex>(far.north)->org.x, 0.0);
}

TEST(DegenerateBrep, AFullCircleWithOneVertexIsNoSmallEdge)
{
    Sphere_Cap cap(0.5 * kTol);
    const int equator = cap.m.rec<GCO_Face>(cap.face)->edgeptr[0];
    EXPECT_EQ(is_small_edge(&cap.m.b, equator, kTol), 0);
}

TEST(DegenerateBrep, OnlyFacesMarkedSixOnExplicitKnotsAreSplit)
{
    // A face on a single-span surface has nothing to split: a face marked 6 on explicit knots
    // is reported fixed and loses its mark; the others are not looked at.
    struct Case {
        int mark;
        char kind;
        bool fixed;
    } cases[] = {{5, 'n', false}, {6, 's', false}, {6, 'n', true}};
    for (const Case& c : cases) {
        Model m;
        const int ps = m.add(GCO_PSURFACE, make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                                 return std::vector<double>{double(j), double(i), 0};
                             }));
        m.rec<GCO_Psurface>(ps)->kind = c.kind;
        GCO_Attributes* a =
            create_attributes(1900, 1, GCO_ATTR_PDEGEN_CODE, 'u', "PDEGEN", 'i', 1, c.mark);
        add_attribute_record(m.slots(), ps, a);
        free_attributes(&a);
        const int face = m.face(ps, {0}, {});
        m.solid({face});
        int failures = 0;
        Log_Capture log;
        fix_partial_degeneracy(&m.b, &failures);
        EXPECT_EQ(failures, 0) << c.mark << c.kind;
        EXPECT_EQ(log.text(), c.fixed ? "Surface edge partial degeneracy fixed for Face id " +
                                            std::to_string(face) + "\n"
                                      : "");
        EXPECT_EQ(m[ps].attributes->count, c.fixed ? 0 : 1);
        EXPECT_EQ(degenerate_split_active, 0);
    }
}

TEST(DegenerateBrep, NewFacesJoinTheShellOfTheFaceSplit)
{
    Model m;
    const int plane = m.add(GCO_PLANE, plane_xy());
    int f[3];
    for (int& id : f) id = m.face(plane, {0}, {});
    const int32_t nfaces[2] = {1, 2}, ids[3] = {f[0], f[1], f[2]};
    m.put(0, GCO_BREP, create_bsolid(2400, 0, 2, nfaces, ids));
    for (int id : f) m.rec<GCO_Face>(id)->solid = 0;
    const int new_faces[2] = {40, 41};
    EXPECT_EQ(add_split_faces_to_solid(&m.b, f[1], new_faces, 2), 0);
    const GCO_Brep* b = m.rec<GCO_Brep>(0);
    EXPECT_EQ(b->nfaces[0], 1);
    EXPECT_EQ(b->nfaces[1], 4);
    EXPECT_EQ(std::vector<int>(b->faceid, b->faceid + 5),
              (std::vector<int>{f[0], f[1], f[2], 40, 41}));
    EXPECT_EQ(add_split_faces_to_solid(&m.b, f[0], new_faces, 1), 0);
    EXPECT_EQ(std::vector<int>(b->faceid, b->faceid + 6),
              (std::vector<int>{f[0], 40, f[1], f[2], 40, 41}));
    m.rec<GCO_Face>(f[0])->solid = plane; // a face whose solid is not one
    EXPECT_EQ(add_split_faces_to_solid(&m.b, f[0], new_faces, 1), -1);
}

TEST(DegenerateBrep, AShortEdgeAtAPoleIsRemovedAndTheRepairRunsAgain)
{
    // A quarter of the upper half sphere: the equator from E1 to E2, meridians up to N2 and
    // down from N1, and a tiny edge from N2 to N1 near the pole.
    const double off = 0.3 * kTol;
    Model m;
    const int sph = m.add(GCO_SPHERE, sphere(1));
    const int e1 = m.vertex(1, 0, 0), e2 = m.vertex(0, 1, 0);
    const int n1 = m.vertex(std::sin(off), 0, std::cos(off));
    const int n2 = m.vertex(0, std::sin(off), std::cos(off));
    const double half_pi = std::numbers::pi / 2;
    const int q = m.edge(GCO_CONIC, arc({1, 0, 0}, {0, 1, 0}, 0, half_pi), e1, e2);
    const int a = m.edge(GCO_CONIC, arc({0, 1, 0}, {0, 0, 1}, 0, half_pi - off), e2, n2);
    const Vec3 p2 = m.rec<GCO_Vertex>(n2)->org, p1 = m.rec<GCO_Vertex>(n1)->org;
    const int t = m.edge(GCO_STRING, line_string(p2.x, p2.y, p2.z, p1.x, p1.y, p1.z), n2, n1);
    const int c = m.edge(GCO_CONIC, arc({1, 0, 0}, {0, 0, 1}, 0, half_pi - off), e1, n1);
    const int face = m.face(sph, {4}, {q, a, t, c}, {1, 1, 1, -1});
    m.link();
    m.solid({face}, GCO_OPEN_SOLID);
    Log_Capture log;
    const int result = process_degenerate_surfaces(&m.b, 0, nullptr, kTol);
    EXPECT_EQ(result, 0) << log.text();
    EXPECT_EQ(m[t].entity, nullptr); // the short edge went
    // At the pole its entry stays as a null entry along the degenerate side.
    const GCO_Face* f = m.rec<GCO_Face>(face);
    EXPECT_EQ(std::vector<int>(f->edgeptr, f->edgeptr + face_entry_total(f)),
              (std::vector<int>{q, a, 0, c}));
    // The kept vertex sits on the pole, and both meridians end there.
    const int kept = m[n1].entity != nullptr ? n1 : n2;
    EXPECT_LT(gap(m.rec<GCO_Vertex>(kept)->org, Vec3{0, 0, 1}), 1e-9);
    for (int e : {a, c}) {
        const GCO_Conic* mc = m.rec<GCO_Conic>(m.rec<GCO_Edge>(e)->curvid);
        EXPECT_LT(gap(conic_at(mc, mc->end_angle), Vec3{0, 0, 1}), 1e-9) << e;
    }
}
