// The PK calls: regions, shells and their signs, mass and boxes, distances,
// repairs of geometry and topology, error callbacks and behaviours.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/kernel/kernel_pk.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"

using namespace kernel_calls;
using namespace kernel_bodies;

namespace {

// Adds nothing to Kernel_Test. It only gives the suite its name, so setup and teardown come from
// the base fixture.
class Pk : public Kernel_Test {};

// Runs a PK query that hands back a counted array, copies the tags into a vector and gives the
// array back through PK_MEMORY_free, so callers own nothing of the kernel's. A failing query is
// recorded but does not stop the test. If it leaves n at 0 the result is empty, so check the size
// before indexing where that can happen.
std::vector<int> pk_tags(PK_ERROR_code_t (*ask)(int, int*, int**), int entity)
{
    int n = 0, *tags = nullptr;
    EXPECT_EQ(ask(entity, &n, &tags), 0);
    std::vector<int> out(tags, tags + n);
    PK_MEMORY_free(tags);
    return out;
}

TEST_F(Pk, ASolidHasTheVoidOutsideAndOneSolidRegionBoundedByAnExternalShell)
{
    const Built b = solid_body(cuboid({0, 0, 0}, 1, 1, 1));
    const std::vector<int> regions = pk_tags(PK_BODY_ask_regions, b.body);
    // The order matters below: regions[0] is the void outside and regions[1] the solid. The size
    // is asserted, not expected, because both are indexed next.
    ASSERT_EQ(regions.size(), 2u);
    PK_LOGICAL_t solid = -1;
    PK_REGION_is_solid(regions[0], &solid);
    EXPECT_EQ(solid, PK_LOGICAL_false);
    PK_REGION_is_solid(regions[1], &solid);
    EXPECT_EQ(solid, PK_LOGICAL_true);
    const std::vector<int> shells = pk_tags(PK_REGION_ask_shells, regions[1]);
    ASSERT_EQ(shells.size(), 1u);
    int sign = 0;
    EXPECT_EQ(PK_SHELL_find_sign(shells[0], &sign), 0);
    EXPECT_EQ(sign, KI_shell_external);
    int ifail = 0;
    // NEGENT turns the body over in place. The shell tag found before is asked again, and the
    // later checks show that the faces are still six and the shell list is the same, so only the
    // sign has changed.
    NEGENT(&b.body, &ifail);
    PK_SHELL_find_sign(shells[0], &sign);
    EXPECT_EQ(sign, KI_shell_void) << "turned inside out it bounds a void";
    EXPECT_EQ(pk_tags(PK_BODY_ask_faces, b.body).size(), 6u);
    EXPECT_EQ(pk_tags(PK_BODY_ask_shells, b.body), shells);
    // One face of the cube made into a sheet encloses no volume, so its shell is neither external
    // nor void but open.
    const Built sheet = sheet_body(single_face(cuboid({0, 0, 0}, 1, 1, 1), 0));
    PK_SHELL_find_sign(pk_tags(PK_BODY_ask_shells, sheet.body)[0], &sign);
    EXPECT_EQ(sign, KI_shell_open);
    int type = 0;
    // A face tag is valid but of the wrong class, which is a failure of its own, distinct from a
    // bad tag.
    EXPECT_EQ(PK_BODY_ask_type(b.faces[0], &type), KI_wrong_class);
}

TEST_F(Pk, MassPropertiesAndTheBoxOfACuboid)
{
    // The first triple is the low corner and the rest are the side lengths, so the cuboid spans x
    // 1 to 3, y 2 to 6 and z 3 to 9. The volume is 2 x 4 x 6 = 48 and the centre is (2, 4, 6).
    const Built b = solid_body(cuboid({1, 2, 3}, 2, 4, 6));
    double amount = 0, mass = 0, centre[3], inertia[9], periphery = 0;
    PK_TOPOL_eval_mass_props_o_t options;
    ASSERT_EQ(PK_TOPOL_eval_mass_props(1, &b.body, 0.99, &options, &amount, &mass, centre, inertia,
                                       &periphery),
              0);
    EXPECT_NEAR(amount, 48, 1e-9);
    // For a solid the periphery is the surface area: each pair of sides once, 2 x 4, 2 x 6 and 4 x
    // 6, then doubled for opposite faces, 88 in all.
    EXPECT_NEAR(periphery, 2 * (8 + 12 + 24), 1e-9);
    EXPECT_NEAR(centre[0], 2, 1e-9);
    EXPECT_NEAR(centre[1], 4, 1e-9);
    EXPECT_NEAR(centre[2], 6, 1e-9);
    PK_BOX_t box;
    ASSERT_EQ(PK_TOPOL_find_box_2(b.body, nullptr, &box), 0);
    // The box holds the three minima first and then the three maxima: coord[0] is the low x, 1,
    // and coord[5] the high z, 3 + 6 = 9.
    EXPECT_NEAR(box.coord[0], 1, 1e-9);
    EXPECT_NEAR(box.coord[5], 9, 1e-9);
    // All other arguments repeat the call that passed above, so the refusal can come only from the
    // options' version.
    options.o_t_version = 6;
    EXPECT_EQ(PK_TOPOL_eval_mass_props(1, &b.body, 0.99, &options, &amount, &mass, centre, inertia,
                                       &periphery),
              KI_bad_argument);
}

// A 4 x 4 x 4 cube with two 1 x 1 x 1 cavities: one solid region of an external and two void
// shells; the region's mass takes the cavities away: 64 - 2 = 62, area 96 + 2 x 6 = 108, and
// the centre moves away from the cavities (both at the low corner side).
TEST_F(Pk, ACubeWithTwoCavitiesIsOneSolidRegionOfAnExternalAndTwoVoidShells)
{
    // The cavities are cuboids with their faces reversed, so that they face into the hole. They
    // span z 1 to 2 and 2.5 to 3.5, touching neither each other nor the cube's walls, so each one
    // keeps a shell of its own.
    const Polyhedron p =
        joined(joined(cuboid({0, 0, 0}, 4, 4, 4), reversed(cuboid({1, 1, 1}, 1, 1, 1))),
               reversed(cuboid({1, 1, 2.5}, 1, 1, 1)));
    const Built b = solid_body(p);
    ASSERT_NE(b.body, 0) << b.state;
    const std::vector<int> regions = pk_tags(PK_BODY_ask_regions, b.body);
    ASSERT_EQ(regions.size(), 2u);
    const std::vector<int> shells = pk_tags(PK_REGION_ask_shells, regions[1]);
    ASSERT_EQ(shells.size(), 3u);
    // The external shell is expected first and the voids after it. A change in the order of
    // PK_REGION_ask_shells would fail here.
    const int want[3] = {KI_shell_external, KI_shell_void, KI_shell_void};
    for (int s = 0; s < 3; ++s) {
        int sign = 0;
        EXPECT_EQ(PK_SHELL_find_sign(shells[static_cast<size_t>(s)], &sign), 0);
        EXPECT_EQ(sign, want[s]) << s;
    }
    double amount = 0, mass = 0, centre[3], inertia[9], periphery = 0;
    // The region is measured here, not the body, and null options are accepted in place of a
    // filled struct.
    ASSERT_EQ(PK_TOPOL_eval_mass_props(1, &regions[1], 0.99, nullptr, &amount, &mass, centre,
                                       inertia, &periphery),
              0);
    EXPECT_NEAR(amount, 62, 1e-9);
    EXPECT_NEAR(periphery, 108, 1e-9);
    // moments about x: 64 x 2 - 1.5 - 1.5 over 62
    EXPECT_NEAR(centre[0], (128 - 3) / 62.0, 1e-9);
    // In z the cavity centres are 1.5 and 2.5 + 0.5 = 3, so the moment is 64 x 2 - 1.5 - 3 =
    // 123.5, which over 62 gives about 1.992.
    EXPECT_NEAR(centre[2], (128 - 1.5 - 3) / 62.0, 1e-9);
    EXPECT_EQ(PK_TOPOL_eval_mass_props(1, &regions[0], 0.99, nullptr, &amount, &mass, centre,
                                       inertia, &periphery),
              KI_wrong_class)
        << "the void outside holds no material";
}

// A wire or minimum body: one void region of one shell without faces, which holds the body's
// edges and vertices.
TEST_F(Pk, AWireAndAMinimumBodyHaveOneShellHoldingTheirEdgesAndVertices)
{
    const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, r = 1;
    int curve = 0, wire = 0, ifail = 0, none = 0;
    CRCICU(c, n, &r, &curve, &ifail);
    CRBYGE(&curve, &none, nullptr, nullptr, &wire, &ifail);
    ASSERT_EQ(ifail, 0);
    PK_POINT_sf_t sf{{1, 2, 3}};
    int point = 0, minimum = 0;
    ASSERT_EQ(PK_POINT_create(&sf, &point), 0);
    ASSERT_EQ(PK_POINT_make_minimum_body(point, &minimum), 0);
    // Both bodies go through the same checks; only the count of edges differs between them.
    for (int body : {wire, minimum}) {
        const std::vector<int> regions = pk_tags(PK_BODY_ask_regions, body);
        ASSERT_EQ(regions.size(), 1u);
        const std::vector<int> shells = pk_tags(PK_REGION_ask_shells, regions[0]);
        ASSERT_EQ(shells.size(), 1u);
        int sign = 0;
        EXPECT_EQ(PK_SHELL_find_sign(shells[0], &sign), 0);
        EXPECT_EQ(sign, KI_shell_open);
        // The count starts at -1 so that the 0 expected for faces has to be written by the call.
        int list = 0, count = -1;
        const int faces = KI_class_face, edges = KI_class_edge, vertices = KI_class_vertex;
        IDCOEN(&shells[0], &faces, &list, &count, &ifail);
        EXPECT_EQ(count, 0);
        IDCOEN(&shells[0], &edges, &list, &count, &ifail);
        // The wire keeps its whole circle as one edge, while the minimum body is a lone vertex
        // without edges.
        EXPECT_EQ(count, body == wire ? 1 : 0);
        IDCOEN(&shells[0], &vertices, &list, &count, &ifail);
        EXPECT_EQ(count, 1) << "a closed circle has one vertex, a minimum body its own";
    }
    double box[6];
    // A wire has no faces to take a box from, so this covers the path that uses the edge. box[3]
    // is the high x, which the circle of radius 1 about the origin reaches at 1.
    ENBXEN(&wire, box, &ifail);
    EXPECT_EQ(ifail, 0) << "the wire's shape is its edge";
    EXPECT_NEAR(box[3], 1, 1e-7);
}

TEST_F(Pk, BodyTypesAndShellSignsAnswerWhatTheyAreGiven)
{
    const Built b = solid_body(cuboid({0, 0, 0}, 1, 1, 1));
    // The body and its shell are made before any answer is injected, so nothing done in making
    // them can count as one of the uses numbered below.
    const int shell = pk_tags(PK_BODY_ask_shells, b.body)[0];
    // Each entry names a call, the answer it should give and, after the @, which use gets that
    // answer. Here the second ENBYTY and the first PK_SHELL_find_sign are answered from the list,
    // and the other use of each goes to the kernel.
    ASSERT_EQ(kernel_inject_faults("ENBYTY=answer:5604@2;PK_SHELL_find_sign=answer:3552@1"), 0);
    int type = 0, ifail = 0, sign = 0;
    ENBYTY(&b.body, &type, &ifail);
    EXPECT_EQ(type, KI_body_solid) << "the first use answers for real";
    ENBYTY(&b.body, &type, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(type, KI_body_wire);
    EXPECT_EQ(PK_SHELL_find_sign(shell, &sign), 0);
    EXPECT_EQ(sign, KI_shell_open);
    // The injected answer is spent after one use, so the second call sees the cube's real external
    // shell again.
    EXPECT_EQ(PK_SHELL_find_sign(shell, &sign), 0);
    EXPECT_EQ(sign, KI_shell_external);
    // The answer is set for a first use, but the call is given a shell. The check of the entity's
    // class must win over the injected answer.
    ASSERT_EQ(kernel_inject_faults("ENBYTY=answer:5602@1"), 0);
    ENBYTY(&shell, &type, &ifail);
    EXPECT_EQ(ifail, KI_wrong_class) << "an answer stands only for a body";
}

TEST_F(Pk, ParameterBoxesOfAFaceAndOfBoundedAndUnboundedSurfaces)
{
    const Built b = solid_body(cuboid({0, 0, 0}, 1, 1, 1));
    PK_UVBOX_t box;
    ASSERT_EQ(PK_FACE_find_uvbox(b.faces[0], &box), 0);
    // param holds the low u and v and then the high u and v, so this is the width in u. A unit
    // face gives 1.
    EXPECT_NEAR(std::fabs(box.param[2] - box.param[0]), 1, 1e-9);
    int surface = 0, sense = 0, ifail = 0;
    // The face is bounded but the plane under it is not, so the same box question succeeds on the
    // face and fails on its surface.
    IDSOFF(&b.faces[0], &surface, &sense, &ifail);
    EXPECT_EQ(PK_SURF_ask_uvbox(surface, &box), KI_bad_parameter) << "a plane has no box";
    const double c[3] = {0, 0, 0}, r = 1;
    int sphere = 0;
    CRSPSU(c, &r, &sphere, &ifail);
    ASSERT_EQ(PK_SURF_ask_uvbox(sphere, &box), 0);
    // From param[1] to param[3] is the range of v, which on a sphere runs from pole to pole: half
    // a turn, whatever the radius.
    EXPECT_NEAR(box.param[3] - box.param[1], M_PI, 1e-12);
}

TEST_F(Pk, TheDistanceFromAPointToAFaceAndItsNearestPoint)
{
    const Built b = solid_body(cuboid({0, 0, 0}, 1, 1, 1));
    PK_POINT_sf_t sf = {{0.25, 0.5, 3}};
    PK_POINT_t point = 0;
    PK_BODY_t minimum = 0;
    ASSERT_EQ(PK_POINT_create(&sf, &point), 0);
    // PK_TOPOL_range measures between topological entities, so the bare point has to be wrapped in
    // a minimum body first.
    ASSERT_EQ(PK_POINT_make_minimum_body(point, &minimum), 0);
    PK_range_result_t range;
    ASSERT_EQ(PK_TOPOL_range(minimum, b.faces[5], &range), 0); // the face z = 1
    EXPECT_EQ(range.result, KI_range_found);
    // The point stands at z = 3 above the face at z = 1, and its foot (0.25, 0.5, 1) lies inside
    // the face, so the distance is 3 - 1 = 2.
    EXPECT_NEAR(range.distance, 2, 1e-9);
    // The ends follow the order of the arguments: end[1] belongs to the second one, the face.
    EXPECT_EQ(range.end[1].entity, b.faces[5]);
    EXPECT_NEAR(range.end[1].vector[0], 0.25, 1e-9);
    const double p[3] = {0.25, 0.5, 3};
    double distance = 0, closest[3], params[2];
    int nearest = 0, ifail = 0;
    // The face z = 1 comes second in the list, so CLPTEN has to compare and cannot just take the
    // first. Any other face is farther than 2: the side x = 0, for one, is sqrt(0.25 x 0.25 + 2 x
    // 2), about 2.016, away.
    const int faces = tag_list({b.faces[0], b.faces[5]});
    CLPTEN(p, &faces, &distance, closest, params, &nearest, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(distance, 2, 1e-9);
    EXPECT_EQ(tags_of(nearest)[0], b.faces[5]);
    const int minimum_entities[] = {minimum};
    EXPECT_EQ(PK_ENTITY_delete(1, minimum_entities), 0);
    // After the delete the tag is dead. body_type reports a failure as the negated code, hence the
    // minus sign.
    EXPECT_EQ(body_type(minimum), -KI_bad_tag);
}

TEST_F(Pk, ACurveCrossingItselfIsFoundAndNotFixed)
{
    // A polyline of three legs whose first and last legs cross.
    const int dimension = 3, order = 2, count = 4, zero = 0;
    // Order 2 makes the curve straight between its points, and 4 points of order 2 need 4 + 2 = 6
    // knots. The first leg runs along y = x and the last along y = 1 - x, so they meet at (0.5,
    // 0.5).
    const double points[] = {0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0}, knots[] = {0, 0, 1, 2, 3, 3};
    int curve = 0, ifail = 0;
    CRBSPC(&dimension, &order, &count, points, knots, &zero, nullptr, &curve, &ifail);
    ASSERT_EQ(ifail, 0);
    int n = 0, status = 0;
    PK_CURVE_self_int_t* found = nullptr;
    ASSERT_EQ(PK_CURVE_find_self_int(curve, nullptr, &n, &found), 0);
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(found[0].position[0], 0.5, 0.02);
    PK_MEMORY_free(found);
    // n still holds 1 from the search above, so the 0 expected below shows that the repair writes
    // its own count.
    PK_CURVE_t* fixed = nullptr;
    ASSERT_EQ(PK_CURVE_fix_self_int(curve, nullptr, &n, &fixed, &status), 0);
    EXPECT_EQ(status, KI_fix_not_done);
    EXPECT_EQ(n, 0);
    // With the self-intersection check on (the default), it cannot become an edge.
    const Built b = run_crtoby(table_of(cuboid({0, 0, 0}, 1, 1, 1)), KI_crtoby_solid);
    int sense = 1;
    ATTGEO(&b.edges[0], &curve, &sense, &ifail);
    EXPECT_EQ(ifail, KI_invalid_geometry);
}

TEST_F(Pk, ASurfaceSideNearlyCollapsedIsCollapsedExactly)
{
    // A bilinear patch whose u-low side spans 1e-6: within 1e-5 of a point.
    const int dimension = 3, order = 2, count = 2, zero = 0;
    // The points run in u first: the first and third make the u-low side, from (0, 0, 0) to (0,
    // 1e-6, 0), while the u-high side has length 1. Only the u-low side can count as collapsed.
    const double points[] = {0, 0, 0, 1, 0, 0, 0, 1e-6, 0, 1, 1, 0}, knots[] = {0, 0, 1, 1};
    int patch = 0, ifail = 0, n = 0;
    CRBSPS(&dimension, &order, &order, &count, &count, points, knots, knots, &zero, nullptr, &patch,
           &ifail);
    ASSERT_EQ(ifail, 0);
    PK_SURF_degen_t* degens = nullptr;
    ASSERT_EQ(PK_SURF_find_degens(patch, nullptr, &n, &degens), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(degens[0].side, 1);
    // The list is given back before degens is used again, since the second search overwrites the
    // pointer.
    PK_SURF_degens_f(n, degens);
    PK_SURF_fix_degens_o_t options;
    // The tolerance must be above the side's length of 1e-6, or the side would not count as near
    // enough to a point to be collapsed.
    options.tolerance = 1e-5;
    PK_SURF_t fixed = 0;
    ASSERT_EQ(PK_SURF_fix_degens(patch, &options, &fixed), 0);
    // The result is a new surface with a tag of its own, so callers must go on with fixed and not
    // with patch.
    EXPECT_NE(fixed, patch);
    ASSERT_EQ(PK_SURF_find_degens(fixed, nullptr, &n, &degens), 0);
    // A side collapsed exactly is no longer reported; the search lists only sides that are nearly
    // collapsed.
    EXPECT_EQ(n, 0);
}

TEST_F(Pk, EdgeRepairGivesAGapItsToleranceAndShellRepairTurnsAnInsideOutSolid)
{
    const Polyhedron p = cuboid({0, 0, 0}, 1, 1, 1);
    const Table t = table_of(p);
    const Built b = run_crtoby(t, KI_crtoby_solid);
    int ifail = 0, one = 1, lenient = KI_param_attach_lenient;
    // Lenient attaching has to be set before the ATTGEO below: the moved line misses its vertices,
    // and this test needs it attached so that there is something to repair.
    SEINTP(&lenient, &one, &ifail);
    ASSERT_EQ(attach_geometry(p, t, b, false), 0);
    // The first edge's line moved 2e-6 off its vertices and faces.
    int curve = 0, moved = 0;
    IDCOFE(&b.edges[0], &curve, &ifail);
    // The edge must lose its old curve before it can take another.
    DETGEO(&curve, &ifail);
    // The edge runs up the z axis from the origin, so a line along +z through x = 2e-6 is parallel
    // to it at that distance.
    const double a[3] = {2e-6, 0, 0}, d[3] = {0, 0, 1};
    CRLICU(a, d, &moved, &ifail);
    int sense = 1;
    ATTGEO(&b.edges[0], &moved, &sense, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_GT(fault_count(b.body), 0);
    PK_EDGE_repair_o_t options;
    PK_TOPOL_track_r_t tracking;
    ASSERT_EQ(PK_EDGE_repair(1, &b.edges[0], &options, &tracking), 0);
    EXPECT_EQ(tracking.n_track_records, 1);
    // The records are released before tracking is filled again by the shell repair.
    PK_TOPOL_track_r_f(&tracking);
    double tolerance = 0;
    OUTLEN(&b.edges[0], &tolerance, &ifail);
    // The tolerance has to cover the gap, so it must exceed 2e-6. With it in place the next check
    // finds no faults, though the line itself is still off.
    EXPECT_GT(tolerance, 2e-6);
    EXPECT_EQ(fault_count(b.body), 0);
    options.max_tolerance = 1e-9;
    // Turning the body over gives it a negative volume. PK_BODY_repair_shells must notice this and
    // turn it back, which the positive amount below confirms.
    NEGENT(&b.body, &ifail);
    int status = 0;
    ASSERT_EQ(PK_BODY_repair_shells(b.body, nullptr, &tracking, &status), 0);
    EXPECT_EQ(status, KI_shells_repaired);
    EXPECT_GT(amount(b.body), 0);
    PK_TOPOL_track_r_f(&tracking);
}

// The edge's line moved by the offset off its vertices and faces.
void move_edge_line(int edge, const double offset[3])
{
    // The edge needs two distinct vertices; a closed edge would fail here. An ASSERT in a helper
    // leaves only the helper, so the calling test runs on after such a failure.
    const std::vector<int> v = connected(edge, KI_class_vertex);
    ASSERT_EQ(v.size(), 2u);
    double p[2][3];
    int ifail = 0;
    for (int k = 0; k < 2; ++k) {
        int point = 0, kind = 0;
        IDPOFV(&v[k], &point, &ifail);
        OUTPOI(&point, &kind, p[k], &ifail);
    }
    int curve = 0, moved = 0, sense = 1;
    IDCOFE(&edge, &curve, &ifail);
    // The old curve is detached first, and the vertices stay where they were. That is what opens
    // the gap.
    DETGEO(&curve, &ifail);
    // Start and direction come from the vertices, so the new line is parallel to the edge and the
    // gap is the part of the offset across it: for a vertical edge and (2e-6, 0, 0), all of 2e-6.
    const double a[3] = {p[0][0] + offset[0], p[0][1] + offset[1], p[0][2] + offset[2]};
    const double d[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    CRLICU(a, d, &moved, &ifail);
    // Callers must have set lenient attaching beforehand, since the line misses the vertices by
    // design.
    ATTGEO(&edge, &moved, &sense, &ifail);
    ASSERT_EQ(ifail, 0);
}

TEST_F(Pk, EdgeRepairsOneByOneGiveEachGapItsToleranceAndARollBackTakesThemAll)
{
    // A unit cube with its four vertical edges' lines moved 2, 3, 4 and 5 um off (their faces
    // and vertices); each repaired by a call of its own gets 1.1 times its gap, and its
    // vertices at least that. The check passes after the last; a roll-back to a mark set
    // before the repairs (with the body's shape made already) brings every fault back, and a
    // call whose last edge is refused leaves all its edges as they were.
    const Polyhedron p = cuboid({0, 0, 0}, 1, 1, 1);
    const Table t = table_of(p);
    const Built b = run_crtoby(t, KI_crtoby_solid);
    int ifail = 0, one = 1, lenient = KI_param_attach_lenient;
    SEINTP(&lenient, &one, &ifail);
    ASSERT_EQ(attach_geometry(p, t, b, false), 0);
    std::vector<int> vertical;
    for (size_t k = 0; k < t.edges.size(); ++k) {
        const auto& pa = p.points[static_cast<size_t>(t.edges[k][0])];
        const auto& pb = p.points[static_cast<size_t>(t.edges[k][1])];
        // Equal x and y at both ends means the edge runs along z. The table's edges and the built
        // body's edges share one order, so index k names the same edge in both.
        if (pa[0] == pb[0] && pa[1] == pb[1]) vertical.push_back(b.edges[k]);
    }
    ASSERT_EQ(vertical.size(), 4u);
    const double gaps[4] = {2e-6, 3e-6, 4e-6, 5e-6};
    for (size_t k = 0; k < 4; ++k) {
        const double offset[3] = {gaps[k], 0, 0};
        move_edge_line(vertical[k], offset);
    }
    // The count is kept, not written as a fixed number, because the refused call and the roll-back
    // must each bring back exactly this state.
    const int faults = fault_count(b.body);
    ASSERT_GT(faults, 0);
    PK_EDGE_repair_o_t options;
    // One call for all four, the last refused (a smaller allowance than its gap): nothing moves.
    options.max_tolerance = 4.5e-6;
    // The third edge needs 1.1 x 4e-6 = 4.4e-6 and still fits within 4.5e-6, but the fourth has a
    // gap of 5e-6. So three edges could be repaired before the refusal and must be left untouched
    // all the same.
    EXPECT_EQ(PK_EDGE_repair(4, vertical.data(), &options, nullptr), KI_bad_tolerance);
    EXPECT_EQ(fault_count(b.body), faults);
    options.max_tolerance = 1e-5;
    ROLSMK(&ifail);
    ASSERT_EQ(ifail, 0);
    for (size_t k = 0; k < 4; ++k) {
        ASSERT_EQ(PK_EDGE_repair(1, &vertical[k], &options, nullptr), 0);
        double tolerance = 0;
        OUTLEN(&vertical[k], &tolerance, &ifail);
        // The first edge gets 1.1 x 2e-6 = 2.2e-6 and the last 5.5e-6, both under the allowance of
        // 1e-5. The leeway of 2 percent of the gap is for how the gap is measured.
        EXPECT_NEAR(tolerance, 1.1 * gaps[k], 0.02 * gaps[k]);
        // The four vertical edges share no vertex, so each vertex takes its tolerance from one
        // repair only.
        for (int v : connected(vertical[k], KI_class_vertex)) {
            OUTLEN(&v, &tolerance, &ifail);
            EXPECT_GE(tolerance, 1.1 * gaps[k] * 0.98);
        }
    }
    EXPECT_EQ(fault_count(b.body), 0);
    // The body was made before the mark, so its tag outlives the roll-back and can be checked
    // again.
    ROLBLM(&ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(fault_count(b.body), faults);
}

TEST_F(Pk, FaceRepairTurnsLoopsThatRunBackwards)
{
    int body = 0, vertex = 0, ifail = 0, edge = 0;
    CRMINO(&body, &vertex, &ifail);
    // The first corner is repeated as the fifth, so the fourth edge closes the square and parts
    // the face in two.
    const double c[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const int l = line(c[i], c[i + 1]);
        SCRIBE(&body, &l, c[i], c[i + 1], &edge, &ifail);
    }
    const std::vector<int> faces = connected(body, KI_class_face);
    // The plane's normal is +z, and with sense 1 the face faces the same way.
    const double z[3] = {0, 0, 1};
    int p = plane(c[0], z), sense = 1;
    ATTGEO(&faces[1], &p, &sense, &ifail); // the face whose loop runs clockwise about +z
    ASSERT_GT(fault_count(body), 0);
    ASSERT_EQ(PK_FACE_repair(1, &faces[1], nullptr, nullptr), 0);
    EXPECT_EQ(fault_count(body), 0);
}

TEST_F(Pk, FaceRepairsOneByOneTurnEveryBackwardsFaceAfterTheFirstTurn)
{
    // A unit cube whose bottom, front and left faces lie on planes facing into the cube: their
    // loops run backwards about their surfaces. Repaired one face per call, in the body's order,
    // each of those three is turned (tracked) and no other; after the first turn the faces that
    // follow are looked at alone (the body's shape is not made again for each), and the last
    // two turns must be found all the same.
    const Polyhedron p = cuboid({0, 0, 0}, 1, 1, 1);
    const Table t = table_of(p);
    const Built b = run_crtoby(t, KI_crtoby_solid);
    // The true geometry is attached before the lenient setting is made, since it fits; only the
    // turned planes further down rely on leniency.
    ASSERT_EQ(attach_geometry(p, t, b, false), 0);
    int ifail = 0, one = 1, lenient = KI_param_attach_lenient;
    SEINTP(&lenient, &one, &ifail);
    std::vector<int> flipped;
    for (size_t k = 0; k < b.faces.size(); ++k) {
        // The cycles of the polyhedron's shell and the faces of the body share one order, so cycle
        // k gives the corners of face k.
        const std::vector<int>& cycle = p.shells[0][k];
        const auto& a = p.points[static_cast<size_t>(cycle[0])];
        const auto& c = p.points[static_cast<size_t>(cycle[1])];
        const auto& d = p.points[static_cast<size_t>(cycle[2])];
        // Two consecutive sides of the face give its outward normal as u x v.
        const double u[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double v[3] = {d[0] - c[0], d[1] - c[1], d[2] - c[2]};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                             u[0] * v[1] - u[1] * v[0]};
        // On a cube's face only one part of the normal is not zero, so the sum has its sign: the
        // bottom gives (0, 0, -1), sum -1, and is turned, while the top gives +1 and is skipped.
        if (n[0] + n[1] + n[2] >= 0) continue; // the faces facing -x, -y or -z
        int surface = 0, sense = 0;
        IDSOFF(&b.faces[k], &surface, &sense, &ifail);
        DETGEO(&surface, &ifail);
        // The new plane passes through the same corner with the opposite normal. It is the same
        // set of points, so the face still fits and only its direction is wrong.
        const double into[3] = {-n[0], -n[1], -n[2]}, at[3] = {a[0], a[1], a[2]};
        int inward = plane(at, into), forward = 1;
        ATTGEO(&b.faces[k], &inward, &forward, &ifail);
        ASSERT_EQ(ifail, 0);
        flipped.push_back(b.faces[k]);
    }
    ASSERT_EQ(flipped.size(), 3u);
    std::vector<int> turned;
    for (int face : b.faces) {
        PK_FACE_repair_o_t options;
        PK_TOPOL_track_r_t tracking;
        ASSERT_EQ(PK_FACE_repair(1, &face, &options, &tracking), 0) << face;
        for (int r = 0; r < tracking.n_track_records; ++r)
            turned.push_back(tracking.track_records[r].original[0]);
        PK_TOPOL_track_r_f(&tracking);
    }
    // Both lists follow the body's face order, so equality checks which faces were turned, that
    // each was turned once, and the order.
    EXPECT_EQ(turned, flipped);
    // Turned again: every face now runs forwards about its surface, and none is turned.
    for (int face : b.faces) {
        PK_FACE_repair_o_t options;
        PK_TOPOL_track_r_t tracking;
        ASSERT_EQ(PK_FACE_repair(1, &face, &options, &tracking), 0) << face;
        EXPECT_EQ(tracking.n_track_records, 0) << face;
        PK_TOPOL_track_r_f(&tracking);
    }
}

// Kept outside the fixture because the handler is a plain function that is handed only a name and
// a code, with no way to reach a test object.
int failures = 0;
void count_failure(const char*, PK_ERROR_code_t)
{
    ++failures;
}

TEST_F(Pk, ErrorCallbacksAndBehavioursAreReadBackAsSet)
{
    PK_ERROR_frustrum_t saved, mine;
    // The callbacks in place are saved so that they can be put back below; otherwise count_failure
    // would stay registered after this part.
    ASSERT_EQ(PK_ERROR_ask_callbacks(&saved), 0);
    EXPECT_EQ(saved.handler_fn, nullptr);
    mine.handler_fn = count_failure;
    PK_ERROR_register_callbacks(mine);
    int type = 0;
    // No entity has this tag, so the call fails and the handler runs once.
    PK_BODY_ask_type(999999, &type);
    EXPECT_EQ(failures, 1);
    PK_ERROR_register_callbacks(saved);
    PK_BODY_ask_type(999999, &type);
    // The count stays at 1 although the same call fails again, which shows that the restored
    // callbacks have replaced the counting one.
    EXPECT_EQ(failures, 1);
    int previous = -1, now = 0;
    ASSERT_EQ(PK_SESSION_set_behaviour(KI_behaviour_sewing, &previous), 0);
    // The call hands back the behaviour it replaces, and 0 is the one in force before any is set.
    EXPECT_EQ(previous, 0);
    PK_SESSION_ask_behaviour(&now);
    EXPECT_EQ(now, KI_behaviour_sewing);
    int ten = KI_param_self_int_check, value = -1, ifail = 0, zero = 0;
    OUINTP(&ten, &value, &ifail);
    // The self-intersection check is on by default. Setting it to 0 must then show up when it is
    // read back.
    EXPECT_EQ(value, 1);
    SEINTP(&ten, &zero, &ifail);
    OUINTP(&ten, &value, &ifail);
    EXPECT_EQ(value, 0);
    // The parameter is a switch that takes 0 or 1, so 2 is refused.
    int bad = 2;
    SEINTP(&ten, &bad, &ifail);
    EXPECT_EQ(ifail, KI_bad_argument);
}

} // namespace
