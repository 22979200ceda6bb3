/*
 * Exercises the rules that identify_surface_constraints applies to a face, pair of surfaces by
 * pair of surfaces and at shared vertices, and the lookup of the face across an edge. Pair and
 * Pinwheel build the models; their tables must be finished before identification reads them. The
 * kRules table drives the parameterized test Rules: a row names two surfaces and the shared edge's
 * form and iso value on either side, and states the entry expected in the record of the first
 * face.
 */
#include "fixer/constraints/constraint_identification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/settings.h"
#include "tests/fixer/constraints/constraint_fixtures.h"

using namespace constraint_test;

namespace {

// Face A on surface sa and face B on surface sb sharing `shared` edges (one
// or two), each tangent with the given forms; a third face C outside the
// solid meets B when outside is set.
struct Pair {
    Face_Set s;
    int a, b, sa, sb;
    std::vector<int> shared;
    // The shared edge runs from (1, 0) to (1, 1), with A to its left and B to its right. For
    // nshared = 2 the edge at x = 0 takes the place of A's own back edge and is appended to B too,
    // which gives two edges between the same two surfaces.
    Pair(int type_a, void* surf_a, int type_b, void* surf_b, int nshared = 1)
    {
        sa = s.surface(type_a, surf_a);
        sb = s.surface(type_b, surf_b);
        const int v[6] = {s.vertex(0, 0, 0), s.vertex(1, 0, 0), s.vertex(1, 1, 0),
                          s.vertex(0, 1, 0), s.vertex(2, 0, 0), s.vertex(2, 1, 0)};
        shared.push_back(s.edge(v[1], v[2]));
        if (nshared == 2) shared.push_back(s.edge(v[0], v[3]));
        const int back = nshared == 2 ? shared[1] : s.edge(v[3], v[0]);
        // find_neighbour_face_edge is tested against these positions: the shared edge is entry 1
        // in A and entry 3 in B.
        a = s.face(sa, {s.edge(v[0], v[1]), shared[0], s.edge(v[2], v[3]), back});
        std::vector<int> eb{s.edge(v[1], v[4]), s.edge(v[4], v[5]), s.edge(v[5], v[2]), shared[0]};
        if (nshared == 2) eb.push_back(shared[1]);
        b = s.face(sb, eb);
    }
    // s.finish() marks each edge with two faces as sharp, and the shared ones are turned tangent
    // afterwards. Before that call row_of_edge() would return -1 and tangent() would index the
    // edge table with it.
    void finish(int side_a = 0, int side_b = 0, double iso_a = 0, double iso_b = 0)
    {
        s.finish();
        for (int e : shared) s.tangent(e, side_a, side_b, iso_a, iso_b);
    }
    // Identification of face A; the group afterwards.
    std::vector<int> identify(Records& rec, double tol = 1e-3)
    {
        const int row = s.row_of_face(a);
        // Sized for the largest possible group, all faces of the solid. The caller's part is to
        // put A's row in slot 0 and pass a count of 1; the final resize drops the unused -1 slots.
        std::vector<int> group(s.t.nfaces, -1);
        group[0] = row;
        int count = 1;
        for (int f = 0; f < s.t.nfaces; ++f)
            rec[f].surf_gco_id = s.m.rec<GCO_Face>(s.t.face_data[f].face)->surfid;
        identify_surface_constraints(&s.m.b, a, tol, &rec[row], s.t.edge_data, s.t.vertex_data,
                                     s.t.face_data, s.t.nfaces, &s.t.face_data[row], group.data(),
                                     &count);
        group.resize(count);
        return group;
    }
};

struct Units {
    // Holds the previous factor for the destructor, so a failing check in the middle of a test
    // cannot leak the changed unit into the next one.
    double saved = units_factor;
    explicit Units(double u) { units_factor = u; }
    ~Units() { units_factor = saved; }
};

} // namespace

TEST(IdentifyConstraints, PlaneAgainstPlaneByThePlaneComparison)
{
    struct Case {
        const char* name;
        GCO_Plane* other;
        int type;
    } cases[] = {
        {"identical frame", plane_z(0), CONSTRAINT_IDENTICAL},
        {"coplanar, other origin", plane_at({4, 0, 0}, {1, 0, 0}, {0, 1, 0}),
         CONSTRAINT_SAME_SURFACE},
        {"parallel apart", plane_z(0.5), CONSTRAINT_RELATED},
        {"not parallel", plane_at({0, 0, 0}, {1, 0, 0}, {0, 0.3, 1}), CONSTRAINT_NONE},
    };
    for (Case& c : cases) {
        // The message count depends on the case and not on the debug flag: one for the planes that
        // are not parallel, none for the other three.
        for (bool debug : {false, true}) {
            // Each pass hands a fresh copy to its own model; the original outlives both passes and
            // is released after the inner loop.
            Pair p(GCO_PLANE, plane_z(0), GCO_PLANE, copy_plane(&c.other));
            p.finish();
            Records rec(p.s.t.nfaces);
            Log_Capture log;
            fix_solid_debug = debug;
            const std::vector<int> group = p.identify(rec);
            // Has to come before ASSERT_EQ, since a failed ASSERT returns at once and the flag is
            // global.
            fix_solid_debug = 0;
            const surface_constraints& r = rec[p.s.row_of_face(p.a)];
            ASSERT_EQ(r.fconstraint, 1) << c.name;
            EXPECT_EQ(r.constraints[0].type, c.type) << c.name;
            EXPECT_EQ(r.constraints[0].surf_gco_id, p.sb);
            EXPECT_EQ(r.constraints[0].face_id, p.s.row_of_face(p.b));
            EXPECT_EQ(group, (std::vector<int>{p.s.row_of_face(p.a), p.s.row_of_face(p.b)}));
            EXPECT_EQ(count_of(log.text(), "Error in plane-plane compare\n"),
                      c.type == CONSTRAINT_NONE ? 1 : 0)
                << c.name << " debug " << debug;
        }
        free_plane(&c.other);
    }
}

TEST(IdentifyConstraints, TheToleranceIsRaisedToATenthOfAMicronInModelUnits)
{
    struct Case {
        double units, tol, gap;
        int type;
    } cases[] = {
        {25.4, 1e-6, 3e-6, CONSTRAINT_SAME_SURFACE}, // 3e-6 within 1e-4 / 25.4
        {25.4, 1e-6, 5e-6, CONSTRAINT_RELATED},      // beyond it
        {1.0, 1e-6, 5e-6, CONSTRAINT_SAME_SURFACE},  // within 1e-4
        {0.0, 1e-6, 5e-5, CONSTRAINT_SAME_SURFACE},  // no factor: 1e-4
        {25.4, 1e-3, 5e-4, CONSTRAINT_SAME_SURFACE}, // a larger tolerance stays
    };
    for (const Case& c : cases) {
        // Lives for one iteration, so the factor is restored before the next case sets its own.
        Units u(c.units);
        // With the origin at x = 1 the two frames differ even when the planes coincide within
        // tolerance, so the expected type is CONSTRAINT_SAME_SURFACE and not CONSTRAINT_IDENTICAL.
        Pair p(GCO_PLANE, plane_z(0), GCO_PLANE, plane_at({1, 0, c.gap}, {1, 0, 0}, {0, 1, 0}));
        p.finish();
        Records rec(p.s.t.nfaces);
        p.identify(rec, c.tol);
        EXPECT_EQ(rec[p.s.row_of_face(p.a)].constraints[0].type, c.type) << c.units << " " << c.gap;
    }
}

TEST(IdentifyConstraints, OneEntryPerNeighbourSurfaceAndNoneTowardsTheFacesOwnSurface)
{
    // The planes are 0.5 apart but joined by two tangent edges; what counts here is that both
    // edges name the same neighbour surface.
    Pair twice(GCO_PLANE, plane_z(0), GCO_PLANE, plane_z(0.5), 2);
    twice.finish();
    Records rec(twice.s.t.nfaces);
    twice.identify(rec);
    EXPECT_EQ(rec[twice.s.row_of_face(twice.a)].fconstraint, 1);

    // A closed surface split in two faces: both faces on one surface.
    Face_Set s;
    // The square's corners do not lie on the cylinder of radius 5. That does not disturb the test,
    // since the edge table is filled by hand and not measured.
    const int surf = s.surface(GCO_SREVOLUTION, cylinder_srev(5));
    const int v[4] = {s.vertex(0, 0, 0), s.vertex(1, 0, 0), s.vertex(1, 1, 0), s.vertex(0, 1, 0)};
    const int seam1 = s.edge(v[0], v[3]), seam2 = s.edge(v[1], v[2]);
    const int a = s.face(surf, {s.edge(v[0], v[1]), seam2, s.edge(v[2], v[3]), seam1});
    s.face(surf, {s.edge(v[1], v[0]), seam1, s.edge(v[3], v[2]), seam2});
    s.finish();
    s.tangent(seam1);
    s.tangent(seam2);
    Records own(s.t.nfaces);
    // Both rows carry the same surface id, so across either seam A finds its own surface again.
    own[0].surf_gco_id = own[1].surf_gco_id = surf;
    std::vector<int> group{s.row_of_face(a), -1};
    int count = 1;
    identify_surface_constraints(&s.m.b, a, 1e-3, &own[s.row_of_face(a)], s.t.edge_data,
                                 s.t.vertex_data, s.t.face_data, s.t.nfaces,
                                 &s.t.face_data[s.row_of_face(a)], group.data(), &count);
    EXPECT_EQ(own[s.row_of_face(a)].nconstraint, 0);
    EXPECT_EQ(count, 1);
}

TEST(IdentifyConstraints, ANeighbourSurfaceWithoutAFaceGetsFaceIdMinusOneAndStaysOutOfTheGroup)
{
    Pair p(GCO_PLANE, plane_z(0), GCO_PLANE, plane_z(0.5));
    // The neighbour's face is not one of the solid's faces.
    p.s.faces.pop_back();
    // B stays in the model and the shared edge still refers to it, but the solid is made only from
    // the faces left in the list, so B gets no row in face_data.
    p.finish();
    ASSERT_EQ(p.s.t.nfaces, 1);
    Records rec(1);
    const std::vector<int> group = p.identify(rec);
    ASSERT_EQ(rec[0].fconstraint, 1);
    EXPECT_EQ(rec[0].constraints[0].face_id, -1);
    EXPECT_EQ(rec[0].constraints[0].surf_gco_id, p.sb);
    EXPECT_EQ(group.size(), 1u);
}

TEST(IdentifyConstraints, ASrevAndATcylOfOneCylinderArePipeConstraintsWithTheEdgesIsoValues)
{
    Pair p(GCO_SREVOLUTION, cylinder_srev(5), GCO_TCYLINDER, circle_tcyl(5));
    // The forms are given as A's then B's. A's UMAX side is a line of constant u, which is the iso
    // type expected in the entry, and the two iso values arrive unchanged as value1 and value2.
    p.finish(EDGE_SIDE_UMAX, EDGE_SIDE_VMIN, 10.0, 0.0);
    Records rec(p.s.t.nfaces);
    p.identify(rec);
    const constraint_item& c = rec[p.s.row_of_face(p.a)].constraints[0];
    EXPECT_EQ(c.type, CONSTRAINT_PIPE);
    EXPECT_EQ(c.iso_type, ISO_CONSTANT_U);
    EXPECT_EQ(c.value1, 10.0);
    EXPECT_EQ(c.value2, 0.0);
}

namespace {

// Four faces round vertex V: spokes from V to P0..P3 and a rim; face i holds
// spokes i and i + 1. The surfaces are planes except where psurface is set.
struct Pinwheel {
    Face_Set s;
    int v;
    std::vector<int> faces, surfaces;
    explicit Pinwheel(std::vector<bool> psurface)
    {
        v = s.vertex(0, 0, 0);
        int p[4], spoke[4];
        for (int i = 0; i < 4; ++i) {
            p[i] = s.vertex(std::cos(i * kPi / 2), std::sin(i * kPi / 2), 0);
            spoke[i] = s.edge(v, p[i]);
        }
        for (int i = 0; i < 4; ++i) {
            // The height i keeps the four surfaces apart. Planes and nets are both flat here, so
            // only the surface type separates one pattern from another.
            const int surf =
                psurface[i]
                    ? s.surface(
                          GCO_PSURFACE,
                          make_net(1, 1, uniform_knots(2, 1), uniform_knots(2, 1),
                                   [i](int r, int c) {
                                       return std::vector<double>{double(c), double(r), double(i)};
                                   }))
                    : s.surface(GCO_PLANE, plane_z(i));
            surfaces.push_back(surf);
            // Walks V to P(i), along the rim to P(i + 1) and back to V, so the second spoke is
            // used against its own direction.
            faces.push_back(s.face(
                surf, {spoke[i], s.edge(p[i], p[(i + 1) % 4]), spoke[(i + 1) % 4]}, {1, 1, -1}));
        }
        s.finish();
    }
    // Identification of face k; its record, and the group.
    std::vector<int> identify(Records& rec, int k)
    {
        // No row lookup as in Pair: the faces are expected in the tables in the order in which
        // they were created.
        for (int f = 0; f < s.t.nfaces; ++f) rec[f].surf_gco_id = surfaces[f];
        std::vector<int> group(4, -1);
        group[0] = k;
        int count = 1;
        identify_surface_constraints(&s.m.b, faces[k], 1e-3, &rec[k], s.t.edge_data,
                                     s.t.vertex_data, s.t.face_data, s.t.nfaces, &s.t.face_data[k],
                                     group.data(), &count);
        group.resize(count);
        return group;
    }
};

} // namespace

TEST(IdentifyVertexConstraints, AVertexOnFourPlanesJoinsFacesThatShareNoEdge)
{
    Pinwheel w({false, false, false, false});
    // The four spokes name eight surfaces between them, two each; fill_vertex() drops repeats and
    // is left with four.
    ASSERT_EQ(w.s.vertex_data(w.v).nsurfs, 4);
    Records rec(4);
    Debug_Log log;
    const std::vector<int> group = w.identify(rec, 0);
    const surface_constraints& r = rec[0];
    // finish() leaves the spokes sharp, so faces 1 and 3 give no face entry although they share an
    // edge with face 0.
    EXPECT_EQ(r.fconstraint, 0);
    ASSERT_EQ(r.nconstraint, 1);
    EXPECT_EQ(r.pconstraint, 1);
    EXPECT_EQ(r.constraints[0].type, CONSTRAINT_VERTEX);
    // The fields of a face entry are reused here: the vertex id stands in for the surface id and
    // the vertex row for the face row.
    EXPECT_EQ(r.constraints[0].surf_gco_id, w.v);
    EXPECT_EQ(r.constraints[0].face_id, w.s.row_of_vertex(w.v));
    EXPECT_EQ(group.size(), 4u);
    // Faces 1, 2 and 3 are added, face 0 being in the group from the start.
    EXPECT_EQ(count_of(log.text(), "constraint to face list\n"), 3);
    EXPECT_EQ(count_of(log.text(), "Add vertex " + std::to_string(w.v) + " constraint(0) to face " +
                                       std::to_string(w.surfaces[0]) + "\n"),
              1);
}

TEST(IdentifyVertexConstraints, NoneWithTwoPsurfacesAtTheVertexNorOnAPsurfaceFace)
{
    // Faces 0 and 2 lie on psurfaces, and the plane face 1 between them is the one examined.
    Pinwheel two({true, false, true, false});
    Records rec(4);
    two.identify(rec, 1);
    EXPECT_EQ(rec[1].nconstraint, 0);
    Pinwheel one({true, false, false, false});
    Records rec1(4);
    one.identify(rec1, 0); // the psurface face
    EXPECT_EQ(rec1[0].nconstraint, 0);
    one.identify(rec1, 2); // a plane face at the same vertex: 3 planes, no constraint either
    EXPECT_EQ(rec1[2].nconstraint, 0);
}

TEST(FindNeighbourFaceEdge, TheOtherFaceAndTheEdgesPlaceInItsEntries)
{
    Pair p(GCO_PLANE, plane_z(0), GCO_PLANE, plane_z(1));
    p.finish();
    int face = -1, position = -1;
    ASSERT_EQ(find_neighbour_face_edge(&p.s.m.b, p.a, 1, &face, &position), 0);
    EXPECT_EQ(face, p.b);
    EXPECT_EQ(position, 3);
    // The edge at entry 0 has no second face, and A's entries end at 3, so neither call has a
    // neighbour to return.
    EXPECT_EQ(find_neighbour_face_edge(&p.s.m.b, p.a, 0, &face, &position), -1); // one face
    EXPECT_EQ(find_neighbour_face_edge(&p.s.m.b, p.a, 4, &face, &position), -1);
}

namespace {

using Maker = void* (*)();
// Marks an expected value that is not compared. NaN is not equal even to itself, so the test has
// to ask std::isnan.
const double kAny = std::numeric_limits<double>::quiet_NaN();

// A row runs from the input to the expected result: surfaces, edge forms and iso values first,
// then type, iso type and the two values of the entry.
struct Rule_Case {
    const char* name;
    int ta;
    // A function and not a ready surface, so that surfaces are built when the case runs and each
    // Pair receives new ones. ta must be the type of the record that a() builds, since Pair passes
    // the two on together.
    Maker a;
    int tb;
    Maker b;
    int form_a, form_b;
    double iso_a, iso_b;
    int type, iso;
    double v1, v2;
    const char* message; // written once, or null for none
};

void* cyl5()
{
    return cylinder_srev(5);
}
void* circ5()
{
    return circle_tcyl(5);
}
// Same axis as circ5 but a smaller radius, so the rulings are parallel while the surfaces differ.
void* circ3()
{
    return circle_tcyl(3);
}
void* z0()
{
    return plane_z(0);
}
// Touches the cylinder of radius 5 along the line x = 0, y = 5, which lies at angle pi / 2.
void* y5()
{
    return plane_at({0, 5, 0}, {1, 0, 0}, {0, 0, 1});
}
// The generator goes from radius 1 at z = 0 to radius 2 at z = 1, on the same axis as cyl5.
void* cone()
{
    return srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(1, 0, 0, 2, 0, 1));
}
// A tube of radius 2 round a circle of radius 10. Its points are 8 to 12 from the axis, so it does
// not reach the cylinder of radius 5; the two have only the axis in common.
void* torus()
{
    return srev_on({0, 0, 0}, {0, 0, 10}, GCO_CONIC,
                   arc_in({10, 0, 0}, {1, 0, 0}, {0, 0, 1}, 2, 0, 2 * kPi));
}
// A flat strip in the plane y = 5, with x from -3 to 3 and z from 0 to 10. It meets the cylinder
// of radius 5 along x = 0, the middle of its generator.
void* strip_y5()
{
    return tcyl_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(-3, 5, 0, 3, 5, 0));
}
// A flat unit square in z = 0, where the first index moves along y and the second along x.
void* net()
{
    return make_net(1, 1, uniform_knots(2, 1), uniform_knots(2, 1), [](int i, int j) {
        return std::vector<double>{double(j), double(i), 0};
    });
}
void* analytic()
{
    return cylinder(5);
}

constexpr int S = GCO_SREVOLUTION, T = GCO_TCYLINDER, P = GCO_PLANE, Q = GCO_PSURFACE;

// In many rows the edge's iso values pass straight into value1 and value2. The two srev strip rows
// instead replace 1 and 0 by the measured contact, angle pi / 2 and generator parameter 0.5. Type
// 0 does not imply cleared values: the srev row with no iso line keeps 7 and 0.5, the analytic
// cylinder row expects zeros. For a psurface face the expected iso type is A's own form, 4 or 2. A
// row with an error message may still expect a usable type, as the strip met off a meridian does
// with type 5.
const Rule_Case kRules[] = {
    // A srev face.
    {"srev: psurface on a parallel circle", S, cyl5, Q, net, 2, 1, 10, 0.5, 6, 1, 10, 0.5, nullptr},
    {"srev: psurface on a meridian", S, cyl5, Q, net, 4, 1, 7, 0.5, 5, 2, 7, 0.5, nullptr},
    {"srev: psurface on no iso line", S, cyl5, Q, net, 0, 1, 7, 0.5, 0, 0, 7, 0.5, nullptr},
    {"srev: strip touching along a line", S, cyl5, T, strip_y5, 4, 3, 1, 0, 5, 2, kPi / 2, 0.5,
     nullptr},
    {"srev: strip met off a meridian", S, cyl5, T, strip_y5, 2, 3, 1, 0, 5, 1, kPi / 2, 0.5,
     "Error in srev-tcyl type 3 match\n"},
    {"srev: identical srev", S, cyl5, S, cyl5, 2, 1, 10, 0, 1, 1, 10, 0, nullptr},
    {"srev: cone on the same axis", S, cyl5, S, cone, 2, 1, 10, 0, 4, 1, 10, 0, nullptr},
    {"srev: torus on the axis of a cylinder", S, cyl5, S, torus, 2, 1, 10, 0, 10, 1, 10, 0,
     nullptr},
    {"srev: plane along a meridian edge", S, cyl5, P, z0, 4, 0, 1.5, 0, 5, 2, 1.5, 3, nullptr},
    {"srev: plane found tangent", S, cyl5, P, y5, 0, 0, 0, 0, 5, 2, kPi / 2, kAny, nullptr},
    {"srev: plane not tangent", S, cyl5, P, z0, 0, 0, 0, 0, 0, 0, 0, 0,
     "Error in srev-plane p-edge\n"},
    {"srev: analytic cylinder", S, cyl5, GCO_CYLINDER, analytic, 2, 0, 1, 0, 0, 0, 0, 0, nullptr},
    // A tcyl face.
    {"tcyl: srev of the same cylinder", T, circ5, S, cyl5, 1, 3, 0.25, 2, 7, 1, 0.25, 2, nullptr},
    {"tcyl: plane on a ruling", T, circ5, P, z0, 1, 0, 0.25, 0, 6, 1, 0.25, 0, nullptr},
    {"tcyl: plane on a generator copy", T, circ5, P, z0, 3, 0, 0.25, 0, 6, 2, 0, 0,
     "Error in tcyl-plane fpedge\n"},
    {"tcyl: identical tcyl", T, circ5, T, circ5, 1, 2, 0.25, 0.75, 1, 1, 0.25, 0.75, nullptr},
    {"tcyl: parallel tcyl sharing a ruling", T, circ5, T, circ3, 1, 2, 0.25, 0.75, 4, 1, 0.25, 0.75,
     nullptr},
    {"tcyl: parallel tcyl on a generator copy", T, circ5, T, circ3, 3, 2, 0.25, 0.75, 0, 0, 0, 0,
     "Error in tcyl-tcyl type 4 match\n"},
    {"tcyl: psurface on a ruling", T, circ5, Q, net, 1, 3, 0.25, 0.5, 6, 1, 0.25, 0.5, nullptr},
    // A plane face.
    {"plane: psurface", P, z0, Q, net, 0, 3, 0, 0.5, 7, 3, 0, 0.5, nullptr},
    {"plane: strip on a generator copy", P, z0, T, strip_y5, 0, 4, 0, 0.5, 5, 0, 0, 0.5, nullptr},
    {"plane: circular tcyl on a generator copy", P, z0, T, circ5, 0, 4, 0, 0.5, 0, 0, 0, 0,
     "Error in plane tcyl type 5 constraint\n"},
    {"plane: tcyl on a ruling", P, z0, T, circ5, 0, 1, 0, 0.5, 6, 0, 0, 0.5, nullptr},
    {"plane: srev on a meridian", P, y5, S, cyl5, 0, 3, 0, 0.5, 5, 0, 0, 0.5, nullptr},
    {"plane: torus on a meridian", P, z0, S, torus, 0, 4, 0, 0.5, 0, 0, 0, 0,
     "Error in plane srev type 5 constraint\n"},
    {"plane: srev on a parallel circle", P, z0, S, cyl5, 0, 1, 0, 0.5, 6, 0, 0, 0.5, nullptr},
    {"plane: srev not tangent", P, z0, S, cyl5, 0, 0, 0, 0, 0, 0, 0, 0,
     "Error in plane srev constraint\n"},
    // A psurface face.
    {"psurface: the same net", Q, net, Q, net, 4, 3, 1, 0, 10, 4, 1, 0, nullptr},
    {"psurface: srev on its ruling side", Q, net, S, cyl5, 4, 1, 1, 10, 6, 4, 1, 10, nullptr},
    {"psurface: srev on its generator side", Q, net, S, cyl5, 4, 3, 1, 10, 5, 4, 1, 10, nullptr},
    {"psurface: plane", Q, net, P, z0, 2, 0, 1, 0, 7, 2, 1, 0, nullptr},
};

class Rules : public testing::TestWithParam<Rule_Case> {};

} // namespace

TEST_P(Rules, TypeIsoTypeAndValues)
{
    const Rule_Case& c = GetParam();
    Pair p(c.ta, c.a(), c.tb, c.b());
    p.finish(c.form_a, c.form_b, c.iso_a, c.iso_b);
    Records rec(p.s.t.nfaces);
    // Opened after the model is built, so the messages counted below come from the identification.
    Debug_Log log;
    p.identify(rec);
    const surface_constraints& r = rec[p.s.row_of_face(p.a)];
    // Stops the test before constraints[0] is read from a record that has no entry.
    ASSERT_EQ(r.fconstraint, 1);
    const constraint_item& item = r.constraints[0];
    EXPECT_EQ(item.type, c.type);
    EXPECT_EQ(item.iso_type, c.iso);
    // The tolerance is needed for values that are computed, such as the contact angle pi / 2.
    if (!std::isnan(c.v1)) {
        EXPECT_NEAR(item.value1, c.v1, 1e-6);
    }
    if (!std::isnan(c.v2)) {
        EXPECT_NEAR(item.value2, c.v2, 1e-6);
    }
    if (c.message) {
        EXPECT_EQ(count_of(log.text(), c.message), 1);
    }
    // One neighbour surface gives one such line, and the type it reports has to agree with the
    // record.
    EXPECT_EQ(count_of(log.text(), std::string("parallel int type ") + std::to_string(c.type)), 1);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them distinct,
// so rows must still differ after the replacement. "srev: identical srev" becomes
// "srev__identical_srev".
INSTANTIATE_TEST_SUITE_P(IdentifyConstraints, Rules, testing::ValuesIn(kRules),
                         [](const testing::TestParamInfo<Rule_Case>& info) {
                             std::string n;
                             // The cast to unsigned char matters because std::isalnum is undefined
                             // for negative values, which a plain char may hold.
                             for (const char* q = info.param.name; *q; ++q)
                                 n += std::isalnum(static_cast<unsigned char>(*q)) ? *q : '_';
                             return n;
                         });
