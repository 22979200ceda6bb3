// The orderings of special configurations: psurfaces, fillet blocks, annuli
// and vertices shared by more than three surfaces.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "fixer/constraints/annulus_ordering.h"
#include "fixer/constraints/constraint_ordering.h"
#include "fixer/constraints/fillet_block_ordering.h"
#include "geometry/topology/fixer_codes.h"
#include "fixer/constraints/vertex_constraint_ordering.h"
#include "tests/fixer/constraints/constraint_fixtures.h"
#include "tests/support/scratch_dir.h"

using namespace constraint_test;

namespace {

std::vector<int> list(const int* a, int n)
{
    // Copies n entries from a plain array so that EXPECT_EQ can compare a whole list, count and
    // order included, with a vector literal.
    return std::vector<int>(a, a + n);
}

// Faces 0 .. n-1 on the surfaces given, in a block of their own.
struct Scene {
    Model m{64};
    Records rec;
    explicit Scene(const std::vector<std::pair<int, void*>>& surfaces)
        : rec(static_cast<int>(surfaces.size()))
    {
        // Surface f of the argument goes to face f, so the position in the braced list is the face
        // number that the tests use in their entries and lists. The id is the one the model hands
        // out, which is why later code asks surf(f) for it.
        for (size_t f = 0; f < surfaces.size(); ++f)
            rec[static_cast<int>(f)].surf_gco_id = m.add(surfaces[f].first, surfaces[f].second);
    }
    int surf(int f) { return rec[f].surf_gco_id; }
};

std::pair<int, void*> fillet_corner(double r)
{
    // A quarter circle of radius r about (20, 0, 0) in the xz plane, turned about the z axis. With
    // r = 5 the profile runs from (25, 0, 0) at angle 0 to (20, 0, 5) at pi / 2.
    return {GCO_SREVOLUTION, srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                                     arc_in({20, 0, 0}, {1, 0, 0}, {0, 0, 1}, r, 0, kPi / 2))};
}

std::pair<int, void*> blend_tcyl(double r)
{
    // Covers the same angles, 0 to pi / 2, as the corner's profile, so a corner and a blend made
    // with equal r have equal arcs.
    return {GCO_TCYLINDER, circle_tcyl(r, 0, kPi / 2)};
}

} // namespace

TEST(PsurfaceOrdering, APsurfaceComesAfterItsPlanesAndAfterAPsurfaceWhoseSideItsEdgeIsNotOn)
{
    // Two rows of two points with degree 1 both ways: the unit square at height z, with x
    // following the column j and y the row i.
    auto net = [](double z) {
        return std::pair<int, void*>{
            GCO_PSURFACE,
            make_net(1, 1, uniform_knots(2, 1), uniform_knots(2, 1), [z](int i, int j) {
                return std::vector<double>{double(j), double(i), z};
            })};
    };
    Scene s({net(0), {GCO_PLANE, plane_z(1)}, {GCO_PLANE, plane_z(2)}, net(3)});
    // Face 0's edge towards psurface 3 is inside its patch (form 6); on
    // face 3 it is a side (form 1).
    give(&s.rec[0], {towards(CONSTRAINT_PIPE, 1, s.surf(1)), towards(CONSTRAINT_PIPE, 2, s.surf(2)),
                     towards(CONSTRAINT_NONE, 3, s.surf(3), EDGE_SIDE_CONSTANT_V)});
    give(&s.rec[3], {towards(CONSTRAINT_NONE, 0, s.surf(0), EDGE_SIDE_UMIN)});
    order_psurf_constraints(&s.m.b, s.rec.r, 0);
    // Both planes must stand before face 0, while psurface 3 goes to the other list. The
    // comparison is exact, so an additional or repeated entry fails too.
    EXPECT_EQ(list(s.rec[0].beforelist, s.rec[0].nbefore), (std::vector<int>{1, 2}));
    EXPECT_EQ(list(s.rec[0].afterlist, s.rec[0].nafter), std::vector<int>{3});
    // Face 3 already follows face 0: its own rule keeps that.
    order_psurf_constraints(&s.m.b, s.rec.r, 3);
    EXPECT_EQ(s.rec[3].nafter, 0);
}

TEST(PsurfaceOrdering, TheSideRuleNeverRecordsARelationThatWouldMakeACycle)
{
    Scene s({{GCO_PSURFACE, make_net(1, 1, uniform_knots(2, 1), uniform_knots(2, 1),
                                     [](int i, int j) {
                                         return std::vector<double>{double(j), double(i), 0};
                                     })},
             {GCO_PSURFACE, make_net(1, 1, uniform_knots(2, 1), uniform_knots(2, 1),
                                     [](int i, int j) {
                                         return std::vector<double>{double(j), double(i), 1};
                                     })},
             {GCO_PLANE, plane_z(2)}});
    give(&s.rec[0], {towards(CONSTRAINT_NONE, 1, s.surf(1), 0)});
    // The marks are unequal on purpose: 0 on face 0 and a side on face 1. That is the pattern
    // which, without the chain recorded below, would place face 1 after face 0.
    give(&s.rec[1], {towards(CONSTRAINT_NONE, 0, s.surf(0), EDGE_SIDE_UMAX)});
    // 1 precedes 0 through plane 2; the side rule would put 1 after 0.
    record_after_directly(s.rec.r, 1, 2);
    // The earlier face is the second argument and the later one the third, so the two calls build
    // the chain 1, 2, 0. There is no direct entry between 1 and 0.
    record_after_directly(s.rec.r, 2, 0);
    order_psurf_constraints(&s.m.b, s.rec.r, 0);
    EXPECT_EQ(face_precedes(s.rec.r, 0, 1), 0);
    // The answer has to come from following the chain through face 2, since only 1 to 2 and 2 to 0
    // were recorded. Had the side rule added 0 before 1, the chain would have closed into a loop.
    EXPECT_EQ(face_precedes(s.rec.r, 1, 0), 1); // and the walk ends
}

TEST(FilletBlocks, ATcylWithinAHundredthOfTheRadiusJoinsTheBlockAndTakesItsRadius)
{
    // The limit is a hundredth of the corner's radius, 5 / 100 = 0.05. A blend of 5.04 is off by
    // 0.04 and joins; one of 5.06 is off by 0.06 and stays out.
    struct Case {
        double radius;
        bool joins;
    } cases[] = {{5.04, true}, {5.06, false}};
    for (const Case& c : cases) {
        Scene s({fillet_corner(5), blend_tcyl(c.radius)});
        give(&s.rec[0], {towards(CONSTRAINT_FILLET, 1, s.surf(1))});
        give(&s.rec[1], {towards(CONSTRAINT_FILLET, 0, s.surf(0))});
        Debug_Log log;
        const int group[2] = {0, 1};
        // The result is 0 in both rounds: a blend that does not fit is left out of the block and
        // is not an error.
        EXPECT_EQ(check_fillet_blocks(&s.m.b, s.rec.r, group, 2, 1e-3), 0);
        const GCO_Tcyl* t = s.m.rec<GCO_Tcyl>(s.surf(1));
        // The radius is read back from the model's own generator curve, because joining the block
        // changes the geometry itself and not just the constraint records.
        const double r = static_cast<const GCO_Conic*>(t->generator->curve)->hmajor;
        // Exact equality is intended. A joining blend is given the corner's radius, not a value
        // near it, and a rejected one must keep its own radius untouched.
        EXPECT_EQ(r, c.joins ? 5.0 : c.radius);
        EXPECT_EQ(count_of(log.text(), "Fillet blend tcyl radius 5.040000000 to 5.000000000\n"),
                  c.joins ? 1 : 0);
        // In the block the corner comes after the blend (10p).
        EXPECT_EQ(in_before_list(s.rec[0], 1), c.joins);
    }
}

TEST(FilletBlocks, ParallelPlanesBoundingABlendGetTypeTwelveTowardsEachOther)
{
    // The two rounds differ only in whether plane 2 already has a face before it, which is what
    // decides the order of the parallel pair.
    for (bool second_has_before : {false, true}) {
        // 0 corner, 1 blend, 2 and 3 the parallel planes z = 0 and z = 10, 4 elsewhere.
        Scene s({fillet_corner(5),
                 blend_tcyl(5),
                 {GCO_PLANE, plane_z(0)},
                 {GCO_PLANE, plane_z(10)},
                 {GCO_PLANE, plane_at({0, 0, 0}, {0, 1, 0}, {0, 0, 1})}});
        give(&s.rec[0], {towards(CONSTRAINT_FILLET, 1, s.surf(1))});
        // Face 1 is the link between the two planes: it has a ruling towards each of them, at z =
        // 0 and at z = 10, while the planes have no entry towards each other yet.
        give(&s.rec[1],
             {towards(CONSTRAINT_FILLET, 0, s.surf(0)), towards(CONSTRAINT_RULING, 2, s.surf(2)),
              towards(CONSTRAINT_RULING, 3, s.surf(3))});
        // Only plane 2 gets a point constraint. It sits at index 1, just where the new face
        // constraint has to go, so the insertion must shift it.
        give(&s.rec[2], {towards(CONSTRAINT_RULING, 1, s.surf(1))},
             {towards(CONSTRAINT_VERTEX, 0, 77)});
        give(&s.rec[3], {towards(CONSTRAINT_RULING, 1, s.surf(1))});
        // Puts face 4 before plane 2, which gives plane 2 a before entry. Without it neither plane
        // has one, and plane 3, the later of the pair, goes first.
        if (second_has_before) record_after_directly(s.rec.r, 4, 2);
        ASSERT_EQ(order_fillet_block(&s.m.b, s.rec.r, 0, 5, 1e-3), 0);
        // The plane with before entries goes first; else the later of the pair.
        const int first = second_has_before ? 2 : 3, second = second_has_before ? 3 : 2;
        EXPECT_TRUE(in_after_list(s.rec[first], second)) << second_has_before;
        // 5 - f is the partner plane: 3 for face 2 and 2 for face 3. Each plane started with one
        // ruling, so the new entry is found at index 1 and fconstraint is 2.
        for (int f : {2, 3}) {
            const surface_constraints& r = s.rec[f];
            ASSERT_EQ(r.fconstraint, 2);
            EXPECT_EQ(r.constraints[1].type, CONSTRAINT_FLAT_PARALLEL);
            EXPECT_EQ(r.constraints[1].face_id, 5 - f);
            EXPECT_EQ(r.constraints[1].surf_gco_id, s.surf(5 - f));
        }
        // The vertex entry was at index 1 and is now at 2, after the two face constraints.
        // pconstraint stays 1 because the entry was moved and not copied.
        EXPECT_EQ(s.rec[2].constraints[2].type, CONSTRAINT_VERTEX); // moved up, kept
        EXPECT_EQ(s.rec[2].pconstraint, 1);
    }
}

TEST(AnnulusOrdering, ARingMemberClosedByOnePlaneComesAfterItAndItsRepeatAfterIt)
{
    // The rounds differ in whether the closing plane has a neighbour besides the ring. The order
    // of the faces is the same in both; only the rule that reports it changes, 20a with the
    // neighbour and 20b without.
    for (bool plane_has_outside : {false, true}) {
        // 0 and 1 torus-like srevs of a ring, 2 the closing plane, 3 a srev of
        // 0's profile on its axis, 4 a face beyond the plane.
        Scene s({fillet_corner(5),
                 fillet_corner(5),
                 {GCO_PLANE, plane_z(0)},
                 fillet_corner(5),
                 {GCO_PLANE, plane_z(3)}});
        // Face 0 has one entry for each relation tested: the parallel one makes the ring with face
        // 1, the touch one leads to the closing plane and the profile one to its repeat, face 3.
        give(&s.rec[0],
             {towards(CONSTRAINT_PARALLEL, 1, s.surf(1)), towards(CONSTRAINT_TOUCH, 2, s.surf(2)),
              towards(CONSTRAINT_SAME_PROFILE, 3, s.surf(3))});
        give(&s.rec[1], {towards(CONSTRAINT_PARALLEL, 0, s.surf(0))});
        // Both branches name the vector type because a braced list cannot be an operand of the
        // conditional operator.
        give(&s.rec[2],
             plane_has_outside
                 ? std::vector<constraint_item>{towards(CONSTRAINT_TOUCH, 0, s.surf(0)),
                                                towards(CONSTRAINT_NONE, 4, s.surf(4))}
                 : std::vector<constraint_item>{towards(CONSTRAINT_TOUCH, 0, s.surf(0))});
        give(&s.rec[3], {towards(CONSTRAINT_SAME_PROFILE, 0, s.surf(0))});
        Debug_Log log;
        ASSERT_EQ(order_annulus_constraints(&s.m.b, s.rec.r, 0, 5), 0);
        // Together with the next check this gives the chain 2, 0, 3: the plane settles the ring
        // member, and the repeat then follows the member whose profile it shares.
        EXPECT_TRUE(in_before_list(s.rec[0], 2));
        EXPECT_TRUE(in_before_list(s.rec[3], 0));
        EXPECT_EQ(s.rec[0].constraints[0].iso_type, ISO_CONSTANT_U); // type 4 of a srev
        const std::string text = log.text();
        EXPECT_EQ(count_of(text, plane_has_outside ? "constraint 20a - 0 is after 2\n"
                                                   : "constraint 20b - 0 is after 2\n"),
                  1);
        EXPECT_EQ(count_of(text, "constraint 20e - 3 is after 0\n"), 1);
        // The 2 counts the ring members, faces 0 and 1. The plane and the repeated srev are
        // ordered by the same call but do not count as members.
        EXPECT_EQ(count_of(text, "Annulus constraints 2  starting with constraint 0 surface "), 1);
    }
    Scene plane({{GCO_PLANE, plane_z(0)}});
    // A lone plane gives no ring to start from, and the call reports this with -1.
    EXPECT_EQ(order_annulus_constraints(&plane.m.b, plane.rec.r, 0, 1), -1);
}

namespace {

// Vertex V at the origin with four spokes along +x, +y, -x, -y; face i lies
// between spokes i and i + 1 on the surface given. Spoke 0 (between faces 3
// and 0) is tangent when tangent_spoke is set; every face holds a vertex
// constraint for V.
struct Star {
    Face_Set s;
    int v;
    std::vector<int> faces, spokes;
    // Null until give_all() stores the address of the caller's records. order() and entry()
    // dereference it, so give_all() has to run first and the records must outlive these calls.
    Records* rec = nullptr;
    std::vector<int> group{0, 1, 2, 3};
    Star(const std::vector<std::pair<int, void*>>& surfaces, bool tangent_spoke)
    {
        v = s.vertex(0, 0, 0);
        const double d[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        std::vector<int> tips;
        for (int i = 0; i < 4; ++i) {
            tips.push_back(s.vertex(d[i][0], d[i][1], 0));
            spokes.push_back(s.edge(v, tips[i]));
        }
        for (int i = 0; i < 4; ++i) {
            const int surf = s.surface(surfaces[i].first, surfaces[i].second);
            // Each face is a triangle: out along spoke i, across to the next tip, and back along
            // spoke i + 1, which is why the last sense is -1. The remainder closes the star: face
            // 3 runs from spoke 3 to spoke 0, so each spoke is shared by two faces.
            faces.push_back(
                s.face(surf, {spokes[i], s.edge(tips[i], tips[(i + 1) % 4]), spokes[(i + 1) % 4]},
                       {1, 1, -1}));
        }
        s.finish();
        if (tangent_spoke) s.tangent(spokes[0]);
    }
    void give_all(Records& r, int constrained_face = -1)
    {
        rec = &r;
        // A vertex entry holds the row of the vertex in its face_id and the vertex id in its
        // surf_gco_id. A face_id is therefore a face only in a face constraint.
        const int row = s.row_of_vertex(v);
        for (int f = 0; f < 4; ++f) {
            r[f].surf_gco_id = s.m.rec<GCO_Face>(faces[f])->surfid;
            std::vector<constraint_item> fc;
            // With the default of -1 no face gets this entry. For the chosen face it occupies
            // index 0, and the vertex entry moves to index 1.
            if (f == constrained_face)
                fc.push_back(towards(CONSTRAINT_RULING, 0, r[0].surf_gco_id));
            give(&r[f], fc, {towards(CONSTRAINT_VERTEX, row, v)});
        }
    }
    int order()
    {
        return order_vertex_constraints(&s.m.b, s.t.face_data, s.t.edge_data, s.t.vertex_data,
                                        rec->r, group.data(), 4);
    }
    const constraint_item& entry(int f)
    {
        const surface_constraints& r = (*rec)[f];
        // Face constraints come first, so index fconstraint is the first point constraint, and
        // give_all() gives each face exactly one. For a face with a ruling this is index 1, for
        // the others index 0.
        return r.constraints[r.fconstraint];
    }
};

std::pair<int, void*> plane_normal(double nx, double ny, double nz)
{
    // A plane through the origin whose normal u x v is (nx, ny, nz).
    Vec3 n{nx, ny, nz}, u, helper{0, 0, 1}, v;
    vec_cross_unit(n, helper, &u, 1e-12);
    vec_cross(n, u, &v);
    const double O[3] = {0, 0, 0}, U[3] = {u.x, u.y, u.z}, V[3] = {v.x, v.y, v.z};
    Vec3 check;
    vec_cross(u, v, &check);
    return {GCO_PLANE, create_plane(2500, nx, ny, nz, 0.0, O, U, V)};
}

// A parallelogram with corners at plus or minus a, plus or minus b, so its middle is the origin,
// where the star has its vertex. The patch is flat, with a normal along a x b, but is stored as a
// psurface and so takes the part of a non-plane.
std::pair<int, void*> flat_net(const Vec3& a, const Vec3& b)
{
    return {GCO_PSURFACE,
            make_net(1, 1, uniform_knots(2, 1), uniform_knots(2, 1), [=](int i, int j) {
                const double s = 2.0 * j - 1, t = 2.0 * i - 1;
                return std::vector<double>{s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z};
            })};
}

} // namespace

TEST(VertexOrdering, LevelOneTakesTheSteepestCrossingFaceAndNoFaceAtExactlyAFiftieth)
{
    // T is the direction of spoke 0, the x axis, so |T.N| is the x part of a normal. Face 2 has
    // 0.5 in both rounds. At 0.05 face 1 does not count and face 2 is taken; at 0.06 face 1 is
    // taken although face 2 has the larger value.
    struct Case {
        double w; // |T.N| of face 1, which carries a face constraint
        int crossing;
    } cases[] = {{0.05, 2}, {0.06, 1}};
    for (const Case& c : cases) {
        const double ny = std::sqrt(1 - c.w * c.w);
        Star star({plane_normal(0, 0, 1), plane_normal(c.w, ny, 0),
                   plane_normal(0.5, std::sqrt(0.75), 0), plane_normal(0, 0, 1)},
                  true);
        Records rec(4);
        star.give_all(rec, 1);
        const GCO_Plane* p1 = star.s.m.rec<GCO_Plane>(rec[1].surf_gco_id);
        Vec3 n;
        vec_cross_unit(p1->uvec, p1->vvec, &n, 1e-9);
        // The equality must be exact, because the case of 0.05 sits right on the limit: an error
        // in the last digit of the normal could change which face is chosen.
        ASSERT_EQ(std::fabs(n.x), c.w) << "the fixture's normal";
        // Face 1's face constraint names face row 0, the vertex's own row:
        // only point constraints are taken for the vertex's entry.
        ASSERT_EQ(star.s.row_of_vertex(star.v), 0);
        Debug_Log log;
        ASSERT_EQ(star.order(), 0);
        EXPECT_EQ(rec[1].constraints[0].type, CONSTRAINT_RULING);
        // Faces 0 and 3 meet along the tangent spoke and one of faces 1 and 2 crosses it. The
        // remaining one is the face that has to pass through the vertex.
        const int other = c.crossing == 2 ? 1 : 2;
        const int curve = star.s.m.rec<GCO_Edge>(star.spokes[0])->curvid;
        EXPECT_EQ(star.entry(other).type, CONSTRAINT_POINT) << c.w;
        EXPECT_EQ(star.entry(other).iso_type, POINT_ON_CURVE);
        // The vertex is described as the point where a curve meets a surface: value1 has the id of
        // the curve under spoke 0 and value2 that of the crossing surface.
        EXPECT_EQ(star.entry(other).value1, curve);
        EXPECT_EQ(star.entry(other).value2, rec[c.crossing].surf_gco_id);
        // These three faces fix the point, so they come before the remaining face. Their entries
        // keep the vertex type and only change iso_type; the three relations account for the three
        // log lines counted below.
        for (int k : {0, 3, c.crossing}) {
            EXPECT_TRUE(in_before_list(rec[other], k)) << c.w << " " << k;
            EXPECT_EQ(star.entry(k).type, CONSTRAINT_VERTEX);
            EXPECT_EQ(star.entry(k).iso_type, POINT_ON_CURVE);
        }
        EXPECT_EQ(count_of(log.text(), "constraint 9 - vertex "), 3);
    }
}

TEST(VertexOrdering, MultiPointThreeNonPlanesAndAPlaneFixTheVertexThroughTheThree)
{
    // The nets have normals along (0, -0.2, 1), (0, -1, 0) and (1, 0, -0.2). Their determinant is
    // 1, so the three meet in the origin alone and can fix the vertex without the plane.
    Star star({flat_net({1, 0, 0}, {0, 1, 0.2}), flat_net({1, 0, 0.3}, {0, 0, 1}),
               flat_net({0, 1, 0}, {0.2, 0, 1}), plane_normal(1, 1, 1)},
              false);
    Records rec(4);
    star.give_all(rec);
    Debug_Log log;
    ASSERT_EQ(star.order(), 0);
    const Vertex_Data& vd = star.s.vertex_data(star.v);
    EXPECT_EQ(vd.fix_state, VERTEX_FIX_THREE_FACES);
    // The references are face numbers, here the three nets. The plane, face 3, is left to be
    // fitted through the point they give.
    EXPECT_EQ(list(vd.fix_ref, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(star.entry(3).type, CONSTRAINT_POINT);
    EXPECT_EQ(star.entry(3).iso_type, POINT_MULTI);
    EXPECT_EQ(list(rec[3].beforelist, rec[3].nbefore), (std::vector<int>{0, 1, 2}));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(star.entry(k).type, CONSTRAINT_VERTEX);
        EXPECT_EQ(star.entry(k).iso_type, POINT_MULTI);
    }
    EXPECT_EQ(count_of(log.text(), "constraint -4 3 is after "), 3);
}

TEST(VertexOrdering, MultiPointFourNonPlanesIsReportedAsNeedingMore)
{
    Star star({flat_net({1, 0, 0}, {0, 1, 0.2}), flat_net({1, 0, 0.3}, {0, 0, 1}),
               flat_net({0, 1, 0}, {0.2, 0, 1}), flat_net({1, 1, 0}, {0, 0.3, 1})},
              false);
    Records rec(4);
    star.give_all(rec);
    Debug_Log log;
    EXPECT_EQ(star.order(), -1);
    const std::string text = log.text();
    // The text is expected four times, as many as there are faces with an entry for the vertex, so
    // the call does not stop at the first failure although it returns -1.
    EXPECT_EQ(count_of(text, "Multi point constraint 4 in 4 required\n"), 4);
    EXPECT_EQ(count_of(text, "Error in evaluation of level m vertex constraint\n"), 4);
    // A failed vertex must not look fixed: fix_state keeps its 0.
    EXPECT_EQ(star.s.vertex_data(star.v).fix_state, 0);
}

TEST(VertexOrdering, TheProgressFileIsFlushedAfterEachVertexConstraint)
{
    Star star({flat_net({1, 0, 0}, {0, 1, 0.2}), flat_net({1, 0, 0.3}, {0, 0, 1}),
               flat_net({0, 1, 0}, {0.2, 0, 1}), flat_net({1, 1, 0}, {0, 0.3, 1})},
              false);
    Records rec(4);
    star.give_all(rec);
    // mkstemp writes the final name over the six X characters, so this has to be an array that can
    // be changed and not a pointer to a literal.
    char path[] = "/tmp/quillon_vertex_flush_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE* file = fdopen(fd, "w");
    ASSERT_NE(file, nullptr);
    // Full buffering with 65536 bytes keeps the 24 characters written below in memory until
    // something flushes them. The call must come before any other operation on the stream.
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
    // With the switches reset the failing rule adds no text of its own, which lets the test
    // compare the whole content of the file.
    reset_progress_log_switches();
    progress_log.progress_file = file;
    std::fputs("before the vertex rules\n", file); // buffered
    star.order();                                  // the rule fails quietly (no switch)
    // The file is read by its path while the stream is still open, so only flushed text is seen.
    // After fclose the text would be there in any case and the test would prove nothing.
    const std::string got = quillon_test::read_whole_file(path, "");
    // progress_log is shared with the other tests, so it has to let go of the stream before the
    // stream is closed.
    progress_log.progress_file = nullptr;
    std::fclose(file);
    std::remove(path);
    EXPECT_EQ(got, "before the vertex rules\n");
}

TEST(VertexOrdering, MultiPointTwoNonPlanesTakeACandidatePlaneAsTheirThirdFace)
{
    // The vertex lists its surfaces as its spokes meet them: faces 0, 3, 1,
    // 2. Faces 0 and 1 (nets) are fixed; planes 3 and 2 are candidates, in
    // that order, and plane 3 becomes the third face.
    struct Case {
        const char* name;
        Vec3 n2, n3; // normals of the candidate planes (faces 2 and 3)
        int state;
        const char* third_line;
    } cases[] = {
        {"crossing planes: the first candidate",
         {1, 0, 0},
         {1, 1, 1},
         VERTEX_FIX_THREE_FACES,
         "constraint -4 2 is after 3\n"},
        {"planes parallel to the fixed faces: the type -5 choice",
         {0, 0, 1},
         {0, 1, 0},
         VERTEX_FIX_THREE_FACES_PARALLEL,
         "constraint -5 3 is after 1\n"},
    };
    // The nets have normals along z and y. In the first round plane 3, with (1, 1, 1), cuts both
    // in a single point. In the second, plane 2 is parallel to face 0 and plane 3 to face 1, so
    // neither gives such a point, and only the state tells that the same three faces were chosen
    // differently.
    for (const Case& c : cases) {
        Star star({flat_net({1, 0, 0}, {0, 1, 0}), flat_net({1, 0, 0}, {0, 0, 1}),
                   plane_normal(c.n2.x, c.n2.y, c.n2.z), plane_normal(c.n3.x, c.n3.y, c.n3.z)},
                  false);
        Records rec(4);
        star.give_all(rec);
        Debug_Log log;
        ASSERT_EQ(star.order(), 0) << c.name;
        const Vertex_Data& vd = star.s.vertex_data(star.v);
        EXPECT_EQ(vd.fix_state, c.state) << c.name;
        EXPECT_EQ(list(vd.fix_ref, 3), (std::vector<int>{0, 1, 3})) << c.name;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(star.entry(k).iso_type, POINT_MULTI) << c.name << k;
        // Plane 2 is the face left over, so it alone is checked for the point type and follows the
        // other three, while iso_type is the same on all four.
        EXPECT_EQ(star.entry(2).type, CONSTRAINT_POINT) << c.name;
        EXPECT_EQ(list(rec[2].beforelist, rec[2].nbefore), (std::vector<int>{0, 1, 3})) << c.name;
        EXPECT_EQ(count_of(log.text(), c.third_line), 1) << c.name;
    }
}
