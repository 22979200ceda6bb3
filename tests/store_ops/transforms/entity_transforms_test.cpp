// Moving, scaling and mirroring single entities and runs of gco ids.
#include "store_ops/transforms/entity_transforms.h"

#include <gtest/gtest.h>

#include <functional>

#include "gco/attributes/output_prep.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/record_kinds.h"
#include "store_ops/transforms/block_transforms.h"
#include "store_ops/transforms/drafting_transforms.h"
#include "store_ops/transforms/matrix_transforms.h"
#include "geometry/splines/conic_eval.h"
#include "tests/support/store/transform_fixtures.h"

using namespace transform_test;

namespace {

// Checks the entity transforms by building small blocks of records, transforming one slot or a run
// of slots in place, and reading the same records back through the block. Conics are compared by
// evaluated points as well as by fields, and frames by the sign of a determinant, since a mirror
// may rewrite a frame and keep the curve. The single-slot call reports a kind it cannot handle
// with -1, while a run passes over such kinds and adds up the failures of the rest. The
// surface-check switch is shared global state, so tests that set it put it back afterwards.
GCO_Conic* conic_of(char type, double a, double b, double s0, double s1)
{
    GCO_Conic* c = create_conic(0);
    c->type = type;
    c->hmajor = a;
    c->hminor = b;
    c->start_angle = s0;
    c->end_angle = s1;
    c->vertex = Vec3{1, 2, 0};
    mat3_identity(&c->orient);
    return c;
}

// Evaluates the record at one parameter value, so a test can compare positions on the curve
// independently of how its frame and range are stored.
Vec3 conic_point(const GCO_Conic* c, double phi)
{
    double p[3];
    EXPECT_EQ(eval_conic_pts(c, 1, &phi, 0, p), 0);
    return Vec3{p[0], p[1], p[2]};
}

// The sign gives the handedness: positive for a right-handed frame, negative once a mirror has
// been left in it.
double det(const Mat3& m)
{
    double d = 0;
    triple_product(m, &d);
    return d;
}

} // namespace

// The first seven kinds must come back equal to a deep copy taken beforehand; the plane is kept
// out of that loop because its offset is derived again even when nothing moves.
TEST(EntityTransforms, TheIdentityOnlyRecomputesAPlanesOffset)
{
    Block blk(8);
    blk.put(0, GCO_POINT, create_point(100, 1.0, 2.0, 3.0));
    blk.put(1, GCO_CONIC, conic_of('e', 3, 1, 0.2, 2.0));
    blk.put(2, GCO_STRING, line_string(0, 0, 0, 1, 2, 3));
    blk.put(3, GCO_CYLINDER, cylinder(2));
    blk.put(4, GCO_SPHERE, sphere(3));
    blk.put(5, GCO_VERTEX, make_vertex(4, 5, 6));
    blk.put(6, GCO_PSURFACE, make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                return std::vector<double>{double(j), double(i), 1.0 * i * j};
            }));
    for (int id = 0; id < 7; ++id) {
        const int type = blk[id].header->entity_type;
        void* before = gco_deep_copy_entity(type, blk[id].entity);
        EXPECT_EQ(transform_entity(&blk[id], identity()), 0) << type;
        EXPECT_TRUE(gco_entity_equal(type, before, blk[id].entity)) << type;
        // free_gco_entity takes a slot, not a bare record, so the copy is wrapped in a temporary
        // one that borrows the block's header for its entity type.
        GCO_Data copy{};
        copy.header = blk[id].header;
        copy.entity = before;
        free_gco_entity(&copy, 0);
    }
    // A plane whose stored offset disagrees with its origin gets d = -(n . org).
    const double O[3] = {0, 0, 2}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
    // The stored offset 5 contradicts the origin: with normal (0, 0, 1) and origin (0, 0, 2) the
    // offset becomes -(1 * 2) = -2, while normal and origin stay as they were.
    blk.put(7, GCO_PLANE, create_plane(2500, 0.0, 0.0, 1.0, 5.0, O, U, V));
    EXPECT_EQ(transform_entity(&blk[7], identity()), 0);
    const GCO_Plane* p = blk.rec<GCO_Plane>(7);
    EXPECT_EQ(p->d, -2.0);
    EXPECT_EQ(p->c, 1.0);
    EXPECT_EQ(p->org.z, 2.0);
}

TEST(EntityTransforms, AScaleMultipliesLengthsButNotAxesOrAngles)
{
    Block blk(6);
    const double C[3] = {1, 2, 3};
    blk.put(0, GCO_CYLINDER, cylinder(1.5, C));
    blk.put(1, GCO_CONE, cone(1.0, 0.3));
    blk.put(2, GCO_TORUS, torus(5, 1));
    EXPECT_EQ(transform_entity(&blk[0], scaling(2)), 0);
    const GCO_Cylinder* cyl = blk.rec<GCO_Cylinder>(0);
    EXPECT_EQ(cyl->radius, 3.0);
    // The centre is scaled as a point about the origin, (1, 2, 3) to (2, 4, 6), whereas the two
    // axis vectors must still have length 1.
    EXPECT_EQ(gap(cyl->centre_point, Vec3{2, 4, 6}), 0.0);
    EXPECT_EQ(vec_length(cyl->centre_vector), 1.0);
    EXPECT_EQ(vec_length(cyl->reference_axis), 1.0);
    // The offset is added after the scaling: a centre at x = 0 lands at 2 * 0 + 1 = 1. Adding it
    // first would give 2.
    EXPECT_EQ(transform_entity(&blk[1], scaling(2, {1, 0, 0})), 0);
    EXPECT_EQ(blk.rec<GCO_Cone>(1)->cone_angle, 0.3);
    EXPECT_EQ(blk.rec<GCO_Cone>(1)->radius, 2.0);
    EXPECT_EQ(blk.rec<GCO_Cone>(1)->centre_point.x, 1.0);
    EXPECT_EQ(transform_entity(&blk[2], scaling(2)), 0);
    EXPECT_EQ(blk.rec<GCO_Torus>(2)->major_radius, 10.0);
    EXPECT_EQ(blk.rec<GCO_Torus>(2)->minor_radius, 2.0);

    // Conics: half axes doubled, the parameter range only for a parabola (its parameter is a
    // length); arcs and ellipses land where the scale puts their points.
    struct Case {
        char type;
        double s0, s1;
    } cases[] = {{'a', 0.1, 1.0}, {'e', 0.1, 1.0}, {'h', -0.5, 0.5}, {'p', -1.0, 2.0}};
    for (const Case& c : cases) {
        blk.put(3, GCO_CONIC, conic_of(c.type, 2, 1, c.s0, c.s1));
        // Taken before the call because the transform overwrites the record in place.
        const Vec3 before = conic_point(blk.rec<GCO_Conic>(3), 0.7);
        EXPECT_EQ(transform_entity(&blk[3], scaling(2)), 0);
        const GCO_Conic* r = blk.rec<GCO_Conic>(3);
        EXPECT_EQ(r->hmajor, 4.0) << c.type;
        EXPECT_EQ(r->hminor, 2.0) << c.type;
        // The parabola's range -1..2 becomes -2..4; the hyperbola keeps -0.5..0.5, as do the
        // angles of arcs and ellipses.
        const double f = c.type == 'p' ? 2.0 : 1.0;
        EXPECT_EQ(r->start_angle, f * c.s0) << c.type;
        EXPECT_EQ(r->end_angle, f * c.s1) << c.type;
        // For these two the parameter is unchanged by the scale, so the same 0.7 must give a point
        // exactly twice as far from the origin. This also covers the vertex at (1, 2, 0), which
        // has to move with the half axes.
        if (c.type == 'a' || c.type == 'e') {
            EXPECT_LT(gap(conic_point(r, 0.7), Vec3{2 * before.x, 2 * before.y, 2 * before.z}),
                      1e-12);
        }
    }
}

TEST(EntityTransforms, AMirrorKeepsFramesRightHandedAndTurnsSolidsRound)
{
    Block blk(8);
    // Conic: the frame becomes right-handed again, the curve is the mirror image.
    blk.put(0, GCO_CONIC, conic_of('a', 1, 1, 0, 1.5));
    const Vec3 before[2] = {conic_point(blk.rec<GCO_Conic>(0), 0.2),
                            conic_point(blk.rec<GCO_Conic>(0), 1.3)};
    // The determinant alone would also accept a frame put right by flipping an axis in the curve's
    // plane. Comparing points at 0.2 and 1.3 excludes that, as the same parameters must give the
    // mirrored positions.
    EXPECT_EQ(transform_entity(&blk[0], mirror_x()), 0);
    const GCO_Conic* c = blk.rec<GCO_Conic>(0);
    EXPECT_GT(det(c->orient), 0.0);
    EXPECT_LT(gap(conic_point(c, 0.2), Vec3{-before[0].x, before[0].y, before[0].z}), 1e-12);
    EXPECT_LT(gap(conic_point(c, 1.3), Vec3{-before[1].x, before[1].y, before[1].z}), 1e-12);

    // Plane x = 2: rotated to x = -2 and its normal negated back to +x.
    const double O[3] = {2, 0, 0}, U[3] = {0, 1, 0}, V[3] = {0, 0, 1};
    blk.put(1, GCO_PLANE, create_plane(2500, 1.0, 0.0, 0.0, -2.0, O, U, V));
    // The offset follows the final normal: with normal +x and origin x = -2 it is -(1 * -2) = 2.
    EXPECT_EQ(transform_entity(&blk[1], mirror_x()), 0);
    const GCO_Plane* p = blk.rec<GCO_Plane>(1);
    EXPECT_EQ(p->a, 1.0);
    EXPECT_EQ(p->org.x, -2.0);
    EXPECT_EQ(p->d, 2.0);

    GCO_Face* face = make_face(1, {0}, {});
    face->dirn = 1;
    blk.put(2, GCO_FACE, face);
    // This call receives the slot without its block, and the sense is flipped once. In a run, a
    // face on a cylinder has its sense flipped a second time together with its edges.
    EXPECT_EQ(transform_entity(&blk[2], mirror_x()), 0);
    EXPECT_EQ(face->dirn, -1);

    // Plain fsol: loop indices reversed, the count first.
    blk.put(3, GCO_FSOL, fsol_of({0, 0, 0, 1, 0, 0, 0, 1, 0}, {3, 0, 1, 2}, -1));
    EXPECT_EQ(transform_entity(&blk[3], mirror_x()), 0);
    const int32_t* loop = blk.rec<GCO_Fsol>(3)->facets[0].loops;
    // A mirror reverses the winding of a polygon, so 0, 1, 2 becomes 2, 1, 0 to compensate. The
    // leading 3 is the count and must stay in front.
    EXPECT_EQ(std::vector<int>(loop, loop + 4), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(blk.rec<GCO_Fsol>(3)->points[3], -1.0);

    // CGR fsol (2 positions, 2 normals): normals rotated then negated, loops kept.
    blk.put(4, GCO_FSOL, fsol_of({0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0}, {2, 0, 1}, 1));
    GCO_Attributes* cgr = create_attributes(1900, 1, 46238, 'u', "CGR_FLAG", 't', 1, "CGR");
    // The attribute has to be on the slot before the transform, because it decides whether the
    // second half of the points is treated as normals.
    add_attribute_record(blk.slots(), 4, cgr);
    free_attributes(&cgr);
    EXPECT_EQ(transform_entity(&blk[4], mirror_x()), 0);
    const double* q = blk.rec<GCO_Fsol>(4)->points;
    // Position (1, 0, 0) goes to (-1, 0, 0). The normals turn to (-1, 0, 0) and (0, 1, 0), and
    // negating them gives (1, 0, 0) and (0, -1, 0).
    EXPECT_EQ(std::vector<double>(q, q + 12),
              (std::vector<double>{0, 0, 0, -1, 0, 0, 1, 0, 0, 0, -1, 0}));
    // Entry 1 is the first index after the count; a reversed loop would hold 1 here.
    EXPECT_EQ(blk.rec<GCO_Fsol>(4)->facets[0].loops[1], 0);

    // CSG solid: split operations exchanged, the others kept.
    const Csg_Operation ops[3] = {
        {CSG_SPLIT_POSITIVE, 1, 2}, {CSG_SPLIT_NEGATIVE, 3, -1}, {CSG_UNION, 4, -2}};
    const int32_t values[3] = {0, 0, 0};
    blk.put(5, GCO_CSOL, create_csol(GCO_CSOL_FULL, 3, ops, values));
    // A mirror exchanges the two sides of a splitting surface, so the codes must be exchanged to
    // keep the same part; a union has no side to choose.
    EXPECT_EQ(transform_entity(&blk[5], mirror_x()), 0);
    const Csg_Operation* r = blk.rec<GCO_Csol>(5)->ops;
    EXPECT_EQ(r[0].code, CSG_SPLIT_NEGATIVE);
    EXPECT_EQ(r[1].code, CSG_SPLIT_POSITIVE);
    EXPECT_EQ(r[2].code, CSG_UNION);
}

// The same kinds are judged differently by the two entry points: -1 when asked for singly, nothing
// added to the total in a run. Callers that sum results over a block depend on the second.
TEST(EntityTransforms, KindsWithoutAStepFailAloneAndCountNothingInARun)
{
    Block blk(6);
    blk.put(0, GCO_DRAWING, create_drawing(-1));
    blk.put(1, GCO_VIEW, create_view(-1));
    const int32_t n = 1, faces[1] = {5};
    blk.put(2, GCO_BREP, create_bsolid(2400, 0, 1, &n, faces));
    blk.put(3, GCO_EDGE, make_edge(0, 0, 0));
    blk.put(4, GCO_DETAIL, create_detail(-1));
    const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 5};
    blk.put(5, GCO_DITTO, create_ditto(2710, 4, 1.0, placement));
    std::vector<void*> before;
    for (int id = 0; id < 6; ++id) {
        EXPECT_EQ(transform_entity(&blk[id], translation(1, 2, 3)), -1) << id;
        // Copied after the single call, so the comparison further down measures what the run does
        // to the records.
        before.push_back(gco_deep_copy_entity(blk[id].header->entity_type, blk[id].entity));
    }
    EXPECT_EQ(transform_entity_range(&blk.b, 0, 6, translation(1, 2, 3)), 0);
    for (int id = 0; id < 6; ++id) {
        const int type = blk[id].header->entity_type;
        EXPECT_TRUE(gco_entity_equal(type, before[id], blk[id].entity)) << id;
        GCO_Data copy{};
        copy.header = blk[id].header;
        copy.entity = before[id];
        free_gco_entity(&copy, 0);
    }
}

TEST(EntityTransforms, ARunAddsUpItsFailuresAndGoesOn)
{
    Block blk(5);
    // Builds a cylinder from a directrix of the given curve kind and a generator that is a
    // vertical line at x = 1. The kind of the directrix decides whether the transform succeeds.
    auto tcyl = [](int directrix_type, void* directrix) {
        GCO_Generator* d = generator_of(directrix_type, directrix);
        GCO_Generator* g = generator_of(GCO_STRING, line_string(1, 0, 0, 1, 0, 1));
        GCO_Tcyl* t = create_tcylinder(0);
        t->directrix = d;
        t->generator = g;
        t->high_bound = 1;
        return t;
    };
    blk.put(0, GCO_TCYLINDER, tcyl(GCO_PCURVE, uv_line(0, 0, 1, 0)));
    blk.put(1, GCO_TEXT, create_text(-1));
    blk.put(2, GCO_TCYLINDER, tcyl(GCO_PCURVE, uv_line(0, 0, 1, 0)));
    blk.put(3, GCO_TCYLINDER, tcyl(GCO_STRING, line_string(0, 0, 0, 0, 0, 1)));
    blk.put(4, GCO_POINT, create_point(100, 0.0, 0.0, 0.0));
    // Slots 0 and 2 have a parameter-space directrix and give -1 each, hence -2. Slots 3 and 4,
    // which come after the failures, must still be moved.
    EXPECT_EQ(transform_entity_range(&blk.b, 0, 5, translation(1, 0, 0)), -2);
    // The good tcylinder: its generator moved, its directrix (a direction) not.
    const GCO_Tcyl* t = blk.rec<GCO_Tcyl>(3);
    EXPECT_EQ(static_cast<GCO_String*>(t->generator->curve)->sections[0].points[0], 2.0);
    EXPECT_EQ(static_cast<GCO_String*>(t->directrix->curve)->sections[0].points[0], 0.0);
    EXPECT_EQ(blk.rec<GCO_Text>(1)->origin.x, 0.0); // texts are not handled by a run
    EXPECT_EQ(blk.rec<GCO_Point>(4)->x, 1.0);
    // A run beyond the block stops at its end.
    EXPECT_EQ(transform_entity_range(&blk.b, 4, 50, translation(1, 0, 0)), 0);
    EXPECT_EQ(blk.rec<GCO_Point>(4)->x, 2.0);
}

// Parameter curves must be rescaled where a surface parameter is a length: both on a plane, the
// first on a cylinder or cone, neither on a sphere. A scale of 1.0000005 counts as 1 and leaves
// the curve untouched.
TEST(EntityTransforms, FaceCurvesFollowTheScaleOfPlanesCylindersAndCones)
{
    struct Case {
        double s;
        int surface_type;
        double fu, fv;
    } cases[] = {{1.0000005, GCO_CYLINDER, 1, 1},
                 {2, GCO_CYLINDER, 2, 1},
                 {2, GCO_CONE, 2, 1},
                 {2, GCO_PLANE, 2, 2},
                 {2, GCO_SPHERE, 1, 1}};
    for (const Case& c : cases) {
        Block blk(2);
        void* surface = c.surface_type == GCO_CYLINDER ? (void*)cylinder(1)
                        : c.surface_type == GCO_CONE   ? (void*)cone(1, 0.5)
                        : c.surface_type == GCO_PLANE  ? (void*)plane_xy()
                                                       : (void*)sphere(1);
        blk.put(0, c.surface_type, surface);
        blk.put(1, GCO_FACE, face_with_curve(0, 1, 2, 3, 4));
        // The run starts at slot 1, so the surface in slot 0 is consulted for its kind but not
        // transformed itself.
        EXPECT_EQ(transform_entity_range(&blk.b, 1, 2, scaling(c.s)), 0);
        const GCO_Pcurve* pc = blk.rec<GCO_Face>(1)->edgecurve[0];
        // Points lie four doubles apart, with u and v in front. Scaling by 2 on a cylinder takes
        // (1, 2) to (2, 2) and (3, 4) to (6, 4).
        EXPECT_DOUBLE_EQ(pc->points[0], c.fu * 1) << c.s << " " << c.surface_type;
        EXPECT_DOUBLE_EQ(pc->points[1], c.fv * 2) << c.s << " " << c.surface_type;
        EXPECT_DOUBLE_EQ(pc->points[4], c.fu * 3) << c.s << " " << c.surface_type;
        EXPECT_DOUBLE_EQ(pc->points[5], c.fv * 4) << c.s << " " << c.surface_type;
    }
}

TEST(EntityTransforms, AMirroredFaceOnAnAnalyticSurfaceIsTurnedRound)
{
    Block blk(4);
    blk.put(0, GCO_CYLINDER, cylinder(1));
    blk.put(1, GCO_PLANE, plane_xy());
    blk.put(2, GCO_FACE, make_face(0, {2}, {7, 8}, {1, -1}));
    blk.put(3, GCO_FACE, make_face(1, {2}, {7, 8}, {1, -1}));
    EXPECT_EQ(transform_entity_range(&blk.b, 2, 4, mirror_x()), 0);
    const GCO_Face* on_cylinder = blk.rec<GCO_Face>(2);
    EXPECT_EQ(on_cylinder->dirn, 1); // negated, then negated again with its edges
    // The edge list is reversed and its directions negated: edges 7, 8 with 1, -1 become 8, 7 with
    // 1, -1. The face on the plane keeps its edge order and has just its sense flipped.
    EXPECT_EQ(on_cylinder->edgeptr[0], 8);
    EXPECT_EQ(on_cylinder->direction[0], 1);
    const GCO_Face* on_plane = blk.rec<GCO_Face>(3);
    EXPECT_EQ(on_plane->dirn, -1);
    EXPECT_EQ(on_plane->edgeptr[0], 7);
}

TEST(EntityTransforms, ATransformWithoutAFirstColumnIsRefused)
{
    // The first entries of the three rows are zero, so the matrix has no first column and its
    // determinant is 0.
    const Transform4x3 flat = rows({0, 1, 0, 0, 1, 0, 0, 0, 1});
    Block blk(3);
    blk.put(0, GCO_POINT, create_point(100, 1.0, 2.0, 3.0));
    blk.put(1, GCO_FSOL, fsol_of({1, 1, 1}, {1, 0}, 1));
    blk.put(2, GCO_DETAIL, create_detail(2700, 1, std::vector<int32_t>{0}.data()));
    GCO_Data* slots = blk.slots();
    std::function<int()> calls[] = {
        [&] { return transform_entity(&slots[0], flat); },
        [&] { return transform_entity_range(&blk.b, 0, 3, flat); },
        [&] { return transform_dditto(&blk.b, 0, 3, flat); },
        [&] { return transform_entity_with_scale(&blk.b, 0, flat); },
        [&] { return transform_block(&blk.b, flat); },
        [&] { return transform_detail(&blk.b, 2, flat); },
        [&] { return transform_fsol(0, flat, reinterpret_cast<GCO_Fsol**>(&slots[1].entity)); },
    };
    // The calls share one block and run in turn, so the checks below show that none of the seven
    // refusals altered a coordinate before returning.
    for (auto& call : calls) EXPECT_EQ(call(), -1);
    EXPECT_EQ(blk.rec<GCO_Point>(0)->x, 1.0);
    EXPECT_EQ(blk.rec<GCO_Point>(0)->y, 2.0);
    EXPECT_EQ(blk.rec<GCO_Fsol>(1)->points[0], 1.0);
    // The fsol points a dimension2 draws stay too.
    GCO_Dimension2* d = create_dimension2(0);
    Gco_char_block2* b = create_dim2_text(0);
    mat3_identity(&b->orient);
    d->ntext = 1;
    d->text = zeroed<Gco_char_block2*>(1);
    d->text[0] = b;
    // This call's result is not examined, so the refusal is seen through the untouched point of
    // the fsol in slot 1.
    transform_dimension2_fsol_points(flat, d, &blk.b, 1);
    EXPECT_EQ(blk.rec<GCO_Fsol>(1)->points[0], 1.0);
    free_dimension2(&d);
}

TEST(EntityTransforms, SurfaceCheckPointsTravelWithSurfacesUnderTheSwitch)
{
    for (int on : {0, 1}) {
        Block blk(2);
        blk.put(0, GCO_PLANE, plane_xy());
        blk.put(1, GCO_POINT, create_point(100, 0.0, 0.0, 0.0));
        for (int id : {0, 1})
            add_doubles(blk.slots(), id, GCO_ATTR_FACET_POINT_CODE, "FACET_POINT", {1, 2, 3, 7, 8});
        // Switched on just around the run, then cleared before any check, so that a failed
        // assertion cannot leave it set for later tests.
        surf_check = on;
        EXPECT_EQ(transform_entity_range(&blk.b, 0, 2, turn_z(std::atan(1) * 2, {10, 0, 0})), 0);
        surf_check = 0;
        const std::vector<double> moved = doubles_of(blk.slots(), 0, GCO_ATTR_FACET_POINT_CODE);
        // A fatal check, because the loop below indexes five values.
        ASSERT_EQ(moved.size(), 5u);
        // A quarter turn takes (1, 2, 3) to (-2, 1, 3), and the offset of 10 in x gives (8, 1, 3).
        // The trailing 7 and 8 are not coordinates and stay.
        const std::vector<double> want =
            on ? std::vector<double>{8, 1, 3, 7, 8} : std::vector<double>{1, 2, 3, 7, 8};
        for (int k = 0; k < 5; ++k) EXPECT_NEAR(moved[k], want[k], 1e-12) << on << k;
        // A point carries no surface check.
        EXPECT_EQ(doubles_of(blk.slots(), 1, GCO_ATTR_FACET_POINT_CODE)[0], 1.0);
    }
}

TEST(EntityTransforms, TextsAndEspacesTakeTheirFrames)
{
    Block blk(2);
    GCO_Text* text = create_text(-1);
    text->origin = Vec3{1, 0, 0};
    blk.put(0, GCO_TEXT, text);
    // A quarter turn about z: orient = R^T, the origin moved by T along the new axes.
    EXPECT_EQ(transform_entity(&blk[0], turn_z(std::atan(1) * 2, {0, 0, 5})), 0);
    // The turn sends x to y, which would put +1 at [0][1] of a row matrix; the transpose has it at
    // [1][0] and the -1 here.
    EXPECT_NEAR(text->orient.m[0][1], -1.0, 1e-15);
    EXPECT_NEAR(text->orient.m[1][0], 1.0, 1e-15);
    EXPECT_NEAR(text->origin.z, 5.0, 1e-15);

    const double mapping[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    blk.put(1, GCO_ESPACE, create_espace(1800, "E", 1.0, 0.0, 0.0, 1.0, 1.0, 1.0, mapping));
    // The matrix combines a mirror with a scale of 2. The size goes into the scale field and the
    // mapping must end up right-handed, while the offset moves like a point, with the 3 in y
    // added.
    EXPECT_EQ(transform_entity(&blk[1], rows({-2, 0, 0, 0, 2, 0, 0, 0, 2}, {0, 3, 0})), 0);
    const GCO_Espace* e = blk.rec<GCO_Espace>(1);
    EXPECT_GT(det(e->mapping), 0.0);
    EXPECT_EQ(e->offset.x, -2.0);
    EXPECT_EQ(e->offset.y, 3.0);
    EXPECT_EQ(e->scale.z, 2.0);
}

TEST(EntityTransforms, DraftingAndParametricKindsGoToTheirOwnSteps)
{
    Block blk(5);
    const int32_t ids[1] = {4}, dirs[1] = {1}, cont[1] = {0};
    blk.put(0, GCO_COMP_CRV, create_comp_crv(3700, 1, ids, dirs, cont, 0, 0.01));
    blk.put(1, GCO_EXPRESSION, create_expression(0));
    GCO_Xhatch* x = create_xhatch(0);
    x->angle = 0.25;
    blk.put(2, GCO_XHATCH, x);
    // A dimension with nothing set but its record type is enough for the call to succeed.
    GCO_Dimension* d = zeroed<GCO_Dimension>();
    d->record_type = GCO_DIMENSION;
    blk.put(3, GCO_DIMENSION, d);
    blk.put(4, GCO_STRING, line_string(0, 0, 0, 1, 0, 0));
    // The hatch angle takes the direction angle of the turn, which reads a turn by -0.5 as 0.5.
    const Transform4x3 m = turn_z(-0.5);
    const Transform4x3 ten = scaling(10);
    EXPECT_EQ(transform_entity(&blk[0], ten), 0);
    // The tolerance is a length and takes the scale: 0.01 * 10 = 0.1.
    EXPECT_NEAR(blk.rec<GCO_Comp_crv>(0)->tolerance, 0.1, 1e-15);
    EXPECT_EQ(blk.rec<GCO_String>(4)->sections[0].points[3], 1.0); // members are not its step
    EXPECT_EQ(transform_entity(&blk[1], m), 0);
    EXPECT_EQ(transform_entity(&blk[2], m), 0);
    EXPECT_NEAR(x->angle, 0.75, 1e-12);
    EXPECT_EQ(transform_entity(&blk[3], m), 0);
    // A run leaves all four alone.
    EXPECT_EQ(transform_entity_range(&blk.b, 0, 4, ten), 0);
    // The run applies the scale to the composite curve's tolerance again, 0.1 * 10 = 1.0. The
    // hatch angle stays at 0.75, as a pure scale has no turn to add.
    EXPECT_NEAR(blk.rec<GCO_Comp_crv>(0)->tolerance, 1.0, 1e-15);
    EXPECT_NEAR(x->angle, 0.75, 1e-12);
}

TEST(EntityTransforms, TheSurfaceCheckSwitchHasThreeSpellings)
{
    struct Case {
        const char* word;
        int claimed;
    } cases[] = {{"surf_check", 1}, {"SURF_CHCK", 1}, {"surf_check_file", 0}, {"surf", 0}};
    for (const Case& c : cases) {
        // Resetting for each word keeps a switch set by the previous case from hiding a word that
        // sets nothing.
        reset_transform_settings();
        char* words[2] = {const_cast<char*>(c.word), const_cast<char*>("x.txt")};
        int position = 0;
        EXPECT_EQ(apply_transform_keyword(2, words, &position), c.claimed) << c.word;
        // "surf_check_file" sets the switch although it is reported as unclaimed, so the return
        // value does not tell whether the switch changed. "surf" shows that a mere prefix is not
        // accepted.
        EXPECT_EQ(surf_check, std::string(c.word) == "surf" ? 0 : 1) << c.word;
        EXPECT_EQ(position, 0); // the file name is the reader's to take
    }
    reset_transform_settings();
}
