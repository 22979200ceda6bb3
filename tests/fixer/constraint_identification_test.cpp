/*
 * Checks how the constraints of one face against its surroundings are worked out: which kind of
 * entry a tangent edge or a shared vertex gives, and which faces join the group. A test builds a
 * small model, finishes it so that the tables exist, and runs identify_surface_constraints on one
 * face. Pair serves faces joined by tangent edges, Pinwheel faces that meet at one vertex. The
 * call fills the face's record and appends to a group array whose first entry and count the caller
 * has set beforehand.
 */
#include "fixer/constraint_identification.h"

#include <gtest/gtest.h>

#include "runtime/settings.h"
#include "tests/fixer/constraint_fixtures.h"

using namespace constraint_test;

namespace {

// Face A on surface sa and face B on surface sb sharing `shared` edges (one
// or two), each tangent with the given forms; a third face C outside the
// solid meets B when outside is set.
struct Pair {
    Face_Set s;
    int a, b, sa, sb;
    std::vector<int> shared;
    // A and B are unit squares side by side, A over x from 0 to 1 and B over x from 1 to 2, with
    // the edge at x = 1 between them. With two shared edges A's side at x = 0 is listed in B as
    // well, so B then has five entries.
    Pair(int type_a, void* surf_a, int type_b, void* surf_b, int nshared = 1)
    {
        sa = s.surface(type_a, surf_a);
        sb = s.surface(type_b, surf_b);
        const int v[6] = {s.vertex(0, 0, 0), s.vertex(1, 0, 0), s.vertex(1, 1, 0),
                          s.vertex(0, 1, 0), s.vertex(2, 0, 0), s.vertex(2, 1, 0)};
        shared.push_back(s.edge(v[1], v[2]));
        if (nshared == 2) shared.push_back(s.edge(v[0], v[3]));
        const int back = nshared == 2 ? shared[1] : s.edge(v[3], v[0]);
        // The order of the entries matters to the neighbour test: shared[0] is entry 1 of A here
        // and entry 3 of B below.
        a = s.face(sa, {s.edge(v[0], v[1]), shared[0], s.edge(v[2], v[3]), back});
        std::vector<int> eb{s.edge(v[1], v[4]), s.edge(v[4], v[5]), s.edge(v[5], v[2]), shared[0]};
        if (nshared == 2) eb.push_back(shared[1]);
        b = s.face(sb, eb);
    }
    // The tables are built first, since tangent() writes into their edge rows. side_a and iso_a
    // describe the shared edge on A's surface, side_b and iso_b the same edge on B's.
    void finish(int side_a = 0, int side_b = 0, double iso_a = 0, double iso_b = 0)
    {
        s.finish();
        for (int e : shared) s.tangent(e, side_a, side_b, iso_a, iso_b);
    }
    // Identification of face A; the group afterwards.
    std::vector<int> identify(Records& rec, double tol = 1e-3)
    {
        const int row = s.row_of_face(a);
        // One slot per face is enough for a group that takes in the whole solid. Slot 0 already
        // holds A and count starts at 1, so further members follow from slot 1.
        std::vector<int> group(s.t.nfaces, -1);
        group[0] = row;
        // The loop below indexes rec by table row, so rec must hold at least nfaces records.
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
    // Member initialisers run before the constructor body, so this keeps the old factor and not
    // the new one.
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
        // Both passes expect the same message count, which shows that the comparison error is
        // logged with the debug flag off too. Planes that are not parallel still give one entry,
        // of type CONSTRAINT_NONE, and B still joins the group.
        for (bool debug : {false, true}) {
            // The model gets a copy, so c.other is still there for the second pass and is freed
            // once after both.
            Pair p(GCO_PLANE, plane_z(0), GCO_PLANE, copy_plane(&c.other));
            p.finish();
            Records rec(p.s.t.nfaces);
            Log_Capture log;
            fix_solid_debug = debug;
            const std::vector<int> group = p.identify(rec);
            // Cleared ahead of the first ASSERT, which leaves the test on failure and would keep
            // the global flag set for later tests.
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
        Units u(c.units);
        // The origin is moved to x = 1 as well, so a gap within the tolerance gives the same
        // surface and not an identical frame. At 25.4 the lower limit is about 3.94e-6, between
        // the gaps 3e-6 and 5e-6.
        Pair p(GCO_PLANE, plane_z(0), GCO_PLANE, plane_at({1, 0, c.gap}, {1, 0, 0}, {0, 1, 0}));
        p.finish();
        Records rec(p.s.t.nfaces);
        p.identify(rec, c.tol);
        EXPECT_EQ(rec[p.s.row_of_face(p.a)].constraints[0].type, c.type) << c.units << " " << c.gap;
    }
}

TEST(IdentifyConstraints, OneEntryPerNeighbourSurfaceAndNoneTowardsTheFacesOwnSurface)
{
    // Two tangent edges of A lead to the one surface sb, and the second must not add another
    // entry.
    Pair twice(GCO_PLANE, plane_z(0), GCO_PLANE, plane_z(0.5), 2);
    twice.finish();
    Records rec(twice.s.t.nfaces);
    twice.identify(rec);
    EXPECT_EQ(rec[twice.s.row_of_face(twice.a)].fconstraint, 1);

    // A closed surface split in two faces: both faces on one surface.
    Face_Set s;
    // Built without Pair, because Pair gives each of its faces a surface of its own.
    const int surf = s.surface(GCO_SREVOLUTION, cylinder_srev(5));
    const int v[4] = {s.vertex(0, 0, 0), s.vertex(1, 0, 0), s.vertex(1, 1, 0), s.vertex(0, 1, 0)};
    const int seam1 = s.edge(v[0], v[3]), seam2 = s.edge(v[1], v[2]);
    const int a = s.face(surf, {s.edge(v[0], v[1]), seam2, s.edge(v[2], v[3]), seam1});
    s.face(surf, {s.edge(v[1], v[0]), seam1, s.edge(v[3], v[2]), seam2});
    s.finish();
    s.tangent(seam1);
    s.tangent(seam2);
    Records own(s.t.nfaces);
    own[0].surf_gco_id = own[1].surf_gco_id = surf;
    std::vector<int> group{s.row_of_face(a), -1};
    int count = 1;
    identify_surface_constraints(&s.m.b, a, 1e-3, &own[s.row_of_face(a)], s.t.edge_data,
                                 s.t.vertex_data, s.t.face_data, s.t.nfaces,
                                 &s.t.face_data[s.row_of_face(a)], group.data(), &count);
    // nconstraint covers vertex entries as well as face entries, so zero rules out both.
    EXPECT_EQ(own[s.row_of_face(a)].nconstraint, 0);
    EXPECT_EQ(count, 1);
}

TEST(IdentifyConstraints, ANeighbourSurfaceWithoutAFaceGetsFaceIdMinusOneAndStaysOutOfTheGroup)
{
    Pair p(GCO_PLANE, plane_z(0), GCO_PLANE, plane_z(0.5));
    // The neighbour's face is not one of the solid's faces.
    p.s.faces.pop_back();
    // The list of faces has to be shortened before this call, which makes the solid from it. The
    // shared edge still leads to B's surface.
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
    // The entry is written from A's point of view: its iso type comes from A's side, UMAX, value1
    // is A's 10.0 and value2 is B's 0.0.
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
            // A separate surface for each face, at height i, makes V see four surfaces while a rim
            // vertex sees two.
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
            // The modulo closes the ring, so face 3 uses spokes 3 and 0. The last spoke is walked
            // from the rim back to V, hence its direction -1.
            faces.push_back(s.face(
                surf, {spoke[i], s.edge(p[i], p[(i + 1) % 4]), spoke[(i + 1) % 4]}, {1, 1, -1}));
        }
        s.finish();
    }
    // Identification of face k; its record, and the group.
    std::vector<int> identify(Records& rec, int k)
    {
        // Relies on table row f being the face created as number f; k is used both as a row and as
        // an index into faces.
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
    ASSERT_EQ(w.s.vertex_data(w.v).nsurfs, 4);
    Records rec(4);
    Debug_Log log;
    const std::vector<int> group = w.identify(rec, 0);
    const surface_constraints& r = rec[0];
    // No edge was made tangent, so the single entry comes from V alone.
    EXPECT_EQ(r.fconstraint, 0);
    ASSERT_EQ(r.nconstraint, 1);
    EXPECT_EQ(r.pconstraint, 1);
    EXPECT_EQ(r.constraints[0].type, CONSTRAINT_VERTEX);
    // In a vertex entry surf_gco_id holds the vertex id and face_id the row in the vertex table.
    EXPECT_EQ(r.constraints[0].surf_gco_id, w.v);
    EXPECT_EQ(r.constraints[0].face_id, w.s.row_of_vertex(w.v));
    EXPECT_EQ(group.size(), 4u);
    // One line for each of faces 1, 2 and 3; face 2 reaches the group through V only.
    EXPECT_EQ(count_of(log.text(), "constraint to face list\n"), 3);
    EXPECT_EQ(count_of(log.text(), "Add vertex " + std::to_string(w.v) + " constraint(0) to face " +
                                       std::to_string(w.surfaces[0]) + "\n"),
              1);
}

TEST(IdentifyVertexConstraints, NoneWithTwoPsurfacesAtTheVertexNorOnAPsurfaceFace)
{
    // Face 1 is a plane lying between the psurface faces 0 and 2.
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
    // Entry 0 belongs to A alone, and entry 4 is past the end of A's four entries (0 to 3).
    EXPECT_EQ(find_neighbour_face_edge(&p.s.m.b, p.a, 0, &face, &position), -1); // one face
    EXPECT_EQ(find_neighbour_face_edge(&p.s.m.b, p.a, 4, &face, &position), -1);
}
