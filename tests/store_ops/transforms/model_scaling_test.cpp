// Transforms that carry a scale: single entities and ditto contents, solids with their mass
// properties, CSG solids, feature primitives, 3D views and composite curves.
#include "store_ops/transforms/model_scaling.h"

#include <gtest/gtest.h>

#include <numbers>

#include "gco/attributes/transform_attributes.h"
#include "gco/store/records.h"
#include "store_ops/transforms/entity_transforms.h"
#include "store_ops/transforms/matrix_transforms.h"
#include "store_ops/transforms/scaled_transforms.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/transform_fixtures.h"

using namespace transform_test;
using quillon_test::Progress_Capture;

namespace {

// The parts of m handed to transform_entity_scaled.
int scaled(Block& blk, int id, const Transform4x3& m)
{
    Transform_Parts p;
    EXPECT_EQ(split_transform(m, &p), 0);
    return transform_entity_scaled(&blk.b, id, m, p.unit, p.scale, p.det);
}

GCO_Psol* psol_of(int kind, void* record)
{
    GCO_Psol* p = create_psol(0);
    p->prim_type = kind;
    p->prim.record = record;
    return p;
}

} // namespace

TEST(ModelScaling, AScaledMatrixMovesPointsThroughItsRowsAndOffset)
{
    Block blk(2);
    blk.put(0, GCO_POINT, create_point(100, 1.0, 1.0, 0.0));
    EXPECT_EQ(transform_entity_with_scale(&blk.b, 0, scaling(2, {5, 0, 0})), 0);
    const GCO_Point* p = blk.rec<GCO_Point>(0);
    EXPECT_EQ(gap(Vec3{p->x, p->y, p->z}, Vec3{7, 2, 0}), 0.0);
    // Mass properties: volume by s^3, area by s^2, the centre of gravity as a point.
    double values[5] = {1, 6, 1, 0, 0};
    transform_mprops_values(values, scaling(2, {0, 0, 5}), 2);
    EXPECT_EQ(std::vector<double>(values, values + 5), (std::vector<double>{8, 24, 2, 0, 5}));
}

TEST(ModelScaling, DittoContentsTurnTextAnglesAndScaleTolerances)
{
    Block blk(4);
    GCO_Text* text = create_text(-1);
    text->params.base_angle = 3.0;
    text->origin = Vec3{1, 0, 0};
    blk.put(0, GCO_TEXT, text);
    const int32_t ids[1] = {3}, dirs[1] = {1}, cont[1] = {0};
    blk.put(1, GCO_COMP_CRV, create_comp_crv(3700, 1, ids, dirs, cont, 0, 0.01));
    blk.put(2, GCO_FSOL2, create_fsol2(2861, 4, 1));
    blk.rec<GCO_Fsol2>(2)->facets[0].nloops = 1;
    blk.rec<GCO_Fsol2>(2)->facets[0].loops = ints({4, 0, 1, 2, 3});
    blk.put(3, GCO_STRING, line_string(0, 0, 0, 1, 0, 0));
    // A turn by -0.5 about z: the direction angle of its first row is 0.5, so 3.0 reaches 3.5
    // and comes back by pi; a mirror in x with a scale of 10 for the rest.
    const Transform4x3 turn = turn_z(-0.5);
    EXPECT_EQ(transform_dditto(&blk.b, 0, 1, turn), 0);
    EXPECT_NEAR(text->params.base_angle, 3.5 - std::numbers::pi, 1e-15);
    EXPECT_NEAR(text->origin.x, std::cos(0.5), 1e-15);
    EXPECT_EQ(transform_dditto(&blk.b, 1, 3, rows({-10, 0, 0, 0, 10, 0, 0, 0, 10})), 0);
    EXPECT_NEAR(blk.rec<GCO_Comp_crv>(1)->tolerance, 0.1, 1e-15);
    const int32_t* loop = blk.rec<GCO_Fsol2>(2)->facets[0].loops;
    EXPECT_EQ(std::vector<int>(loop, loop + 5), (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(blk.rec<GCO_String>(3)->sections[0].points[3], 1.0); // not in the range
    // The scaled dispatcher takes the member curves of a composite curve along.
    EXPECT_EQ(scaled(blk, 1, scaling(10)), 0);
    EXPECT_NEAR(blk.rec<GCO_Comp_crv>(1)->tolerance, 1.0, 1e-15);
    EXPECT_EQ(blk.rec<GCO_String>(3)->sections[0].points[3], 10.0);
}

TEST(ModelScaling, ABrepScaledMovesEachSharedVertexOnce)
{
    fixer_test::Model m;
    fixer_test::Box box;
    box.build(m);
    add_doubles(m.slots(), 0, GCO_ATTR_MPROPS_CODE, GCO_ATTR_MPROPS_NAME, {1, 6, 0.5, 0.5, 0.5});
    EXPECT_EQ(scaled(m, 0, scaling(2, {1, 0, 0})), 0);
    for (int k = 0; k < 8; ++k) {
        const Vec3 o = m.rec<GCO_Vertex>(box.v[k])->org;
        EXPECT_EQ(gap(o, Vec3{2.0 * (k & 1) + 1, 2.0 * (k >> 1 & 1), 2.0 * (k >> 2 & 1)}), 0.0)
            << k;
    }
    // Each plane and each edge string moved once as well.
    const GCO_Plane* top = m.rec<GCO_Plane>(box.planes[1]);
    EXPECT_EQ(top->org.z, 2.0);
    EXPECT_EQ(top->d, -2.0);
    EXPECT_EQ(doubles_of(m.slots(), 0, GCO_ATTR_MPROPS_CODE),
              (std::vector<double>{8, 24, 2, 1, 1}));
    // A brep that names a slot outside the block counts it as a failure and moves the rest.
    m.rec<GCO_Edge>(box.edges[0])->curvid = 100000;
    EXPECT_LT(scaled(m, 0, translation(0, 0, 1)), 0);
    EXPECT_EQ(m.rec<GCO_Vertex>(box.v[0])->org.z, 1.0);
}

TEST(ModelScaling, AMirroredBrepAnswersTheLastEdgeDataCallOfItsAnalyticFaces)
{
    // Two faces of the box on cylinders: under a mirror each gets its edge
    // data made again, and the brep's result is the last of these calls', here
    // 0, whatever the member transforms gave (an edge naming a slot outside
    // the block fails one).
    fixer_test::Model m;
    fixer_test::Box box;
    box.build(m);
    const double o[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    for (int k : {0, 1}) {
        GCO_Data& slot = m.slots()[box.planes[k]];
        GCO_Plane* plane = static_cast<GCO_Plane*>(slot.entity);
        free_plane(&plane);
        slot.entity = create_cylinder(GCO_CYLINDER_FULL, 50.0, o, axis, x);
        slot.header->entity_type = GCO_CYLINDER;
    }
    m.rec<GCO_Edge>(box.edges[11])->curvid = 100000;
    Progress_Capture log;
    int result = -5;
    log.written([&] { result = scaled(m, 0, mirror_x()); });
    EXPECT_EQ(result, 0);
}

TEST(ModelScaling, PrimitivesMoveByKindAndRefuseOthersWithTheirKind)
{
    Progress_Capture log;
    Block blk(4);
    GCO_Prot* sphere_rec = static_cast<GCO_Prot*>(std::calloc(1, sizeof(GCO_Prot)));
    sphere_rec->point1 = Vec3{1, 0, 0};
    sphere_rec->point2 = Vec3{0, 1, 0};
    sphere_rec->radius1 = 1;
    blk.put(0, GCO_PSOL, psol_of(PSOL_SPHERE, sphere_rec));
    GCO_Prot* cyl_rec = static_cast<GCO_Prot*>(std::calloc(1, sizeof(GCO_Prot)));
    cyl_rec->point1 = Vec3{1, 0, 0};
    cyl_rec->point2 = Vec3{0, 1, 0};
    blk.put(1, GCO_PSOL, psol_of(PSOL_CYLINDER, cyl_rec));
    blk.put(2, GCO_PSOL, psol_of(PSOL_PYRAMID, std::calloc(1, sizeof(GCO_Pprmd))));
    GCO_Psol* volume = create_psol(0);
    volume->prim_type = PSOL_VOLUME;
    volume->prim.solid_id = 1;
    blk.put(3, GCO_PSOL, volume);
    const Transform4x3 t = scaling(2, {0, 0, 1}), u = identity();
    EXPECT_EQ(transform_primitive_scaled(t, u, 2, 0, &blk.b), 0);
    EXPECT_EQ(gap(sphere_rec->point1, Vec3{2, 0, 1}), 0.0);
    EXPECT_EQ(gap(sphere_rec->point2, Vec3{0, 1, 0}), 0.0); // a sphere has one point
    EXPECT_EQ(sphere_rec->radius1, 2.0);
    EXPECT_EQ(transform_primitive_scaled(t, u, 2, 1, &blk.b), 0);
    EXPECT_EQ(gap(cyl_rec->point2, Vec3{0, 2, 1}), 0.0);
    EXPECT_EQ(log.written([&] { EXPECT_EQ(transform_primitive_scaled(t, u, 2, 2, &blk.b), -1); }),
              "Unsupported primitive type for transformation\n type 9\n");
    EXPECT_EQ(log.written([&] { EXPECT_EQ(transform_primitive_scaled(t, u, 2, 3, &blk.b), -1); }),
              "Unsupported primitive type for transformation\n type volume\n");
}

TEST(ModelScaling, ASplitOperationMovesItsSurfaceAndOnlyTheSecondOperand)
{
    Block blk(4);
    blk.put(1, GCO_PSURFACE, make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                return std::vector<double>{double(j), double(i), 0};
            }));
    GCO_Prot* r = static_cast<GCO_Prot*>(std::calloc(1, sizeof(GCO_Prot)));
    r->point1 = Vec3{1, 1, 1};
    blk.put(2, GCO_PSOL, psol_of(PSOL_SPHERE, r));
    const double O[3] = {0, 0, 1}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
    blk.put(3, GCO_PLANE, create_plane(2500, 0.0, 0.0, 1.0, -1.0, O, U, V));
    const Csg_Operation ops[2] = {{CSG_SPLIT_POSITIVE, 1, 2}, {CSG_SPLIT_NEGATIVE, 3, -1}};
    const int32_t values[2] = {0, 0};
    GCO_Csol* csol = create_csol(GCO_CSOL_FULL, 2, ops, values);
    blk.put(0, GCO_CSOL, csol);
    const Transform4x3 t = scaling(2, {0, 0, 5});
    EXPECT_EQ(transform_csol_scaled(t, identity(), 2, csol, &blk.b), 0);
    EXPECT_EQ(blk.rec<GCO_Psurface>(1)->rows[1][1], 2.0);
    EXPECT_EQ(blk.rec<GCO_Psurface>(1)->rows[1][2], 5.0);
    EXPECT_EQ(gap(r->point1, Vec3{2, 2, 7}), 0.0);
    // The cutting plane is turned and scaled about the origin, not moved by the offset.
    EXPECT_EQ(blk.rec<GCO_Plane>(3)->org.z, 2.0);
    EXPECT_EQ(blk.rec<GCO_Plane>(3)->d, -2.0);
    // Under a mirror the split codes change places, and twice restores them.
    const Transform4x3 mirror = mirror_x();
    EXPECT_EQ(scaled(blk, 0, mirror), 0);
    EXPECT_EQ(csol->ops[0].code, CSG_SPLIT_NEGATIVE);
    EXPECT_EQ(scaled(blk, 0, mirror), 0);
    EXPECT_EQ(csol->ops[0].code, CSG_SPLIT_POSITIVE);
}

TEST(ModelScaling, AView3dKeepsUnitDirectionsAndMovesItsPoints)
{
    Block blk(1);
    GCO_View3d* v = static_cast<GCO_View3d*>(std::calloc(1, sizeof(GCO_View3d)));
    v->record_type = GCO_VIEW_3D;
    v->xvec = Vec3{1, 0, 0};
    v->yvec = Vec3{0, 1, 0};
    v->scale = 1;
    v->xmax = 2;
    blk.put(0, GCO_VIEW_3D, v);
    add_doubles(blk.slots(), 0, GCO_ATTR_VIEW_VECTOR_CODE, GCO_VIEW_CLIP_PLANE_NORM, {0, 0, 1});
    add_doubles(blk.slots(), 0, GCO_ATTR_VIEW_VECTOR_CODE, GCO_VIEW_CLIP_PLANE_ORG, {1, 1, 1});
    add_doubles(blk.slots(), 0, GCO_ATTR_VIEW_VECTOR_CODE, "OTHER", {1, 1, 1});
    EXPECT_EQ(scaled(blk, 0, scaling(3, {1, 0, 0})), 0);
    EXPECT_EQ(v->scale, 3.0);
    EXPECT_EQ(v->xmax, 6.0);
    EXPECT_EQ(v->xvec.x, 1.0);
    const GCO_Attributes* a = blk[0].attributes;
    EXPECT_EQ(a->rows[0].values[2].d, 1.0);
    EXPECT_EQ(a->rows[1].values[0].d, 4.0);
    EXPECT_EQ(a->rows[1].values[1].d, 3.0);
    EXPECT_EQ(a->rows[2].values[0].d, 1.0);
    EXPECT_EQ(transform_view_3d(identity(), identity(), 1, &blk.b, 5), -1);
}

TEST(ModelScaling, EveryPrimitiveKindMovesItsPointsFramesAndNamedEntities)
{
    Block blk(12);
    const Transform4x3 t = scaling(2, {0, 0, 1});
    const Transform4x3 u = identity();
    const int32_t one_curve[1] = {1};
    const int32_t counts[1] = {1};
    blk.put(1, GCO_STRING, line_string(1, 0, 0, 2, 0, 0)); // the contour or pipe curve
    blk.put(2, GCO_PSURFACE, make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                return std::vector<double>{double(j), double(i), 0};
            }));
    blk.put(3, GCO_FACE, make_face(2, {0}, {}));
    const Plane_Frame frame{{1, 1, 1}, {1, 0, 0}, {0, 1, 0}};

    GCO_Ppipd* box = zeroed<GCO_Ppipd>();
    box->origin = Vec3{1, 1, 1};
    box->lengths[0] = 3;
    box->extra_length = 1;
    GCO_Prswp* vase = zeroed<GCO_Prswp>();
    vase->contour = build_cont_def(1, counts, one_curve, 1, &frame);
    vase->axis_point = Vec3{0, 0, 1};
    GCO_Ppipe* pipe = zeroed<GCO_Ppipe>();
    pipe->num_curves = 1;
    pipe->curve_ids = ints({1});
    pipe->outer_radius = 1;
    pipe->tolerance = 0.5;
    GCO_Plswp* prism = zeroed<GCO_Plswp>();
    prism->start_dist = 1;
    prism->end_dist = 2;
    prism->start_plane = frame;
    GCO_Pofst* offset = zeroed<GCO_Pofst>();
    offset->ref_id = 3; // a face: its surface is moved
    offset->offset1 = 1;
    GCO_Pproj* project = zeroed<GCO_Pproj>();
    project->ref_id = 2;
    project->proj_plane = frame;
    struct Case {
        int kind;
        void* record;
    } cases[] = {{PSOL_BOX, box},     {PSOL_VASE, vase},     {PSOL_PIPE, pipe},
                 {PSOL_PRISM, prism}, {PSOL_OFFSET, offset}, {PSOL_PROJECT, project}};
    int id = 4;
    for (const Case& c : cases) {
        blk.put(id, GCO_PSOL, psol_of(c.kind, c.record));
        EXPECT_EQ(transform_primitive_scaled(t, u, 2, id, &blk.b), 0) << c.kind;
        ++id;
    }
    EXPECT_EQ(gap(box->origin, Vec3{2, 2, 3}), 0.0);
    EXPECT_EQ(box->lengths[0], 6.0);
    EXPECT_EQ(box->extra_length, 2.0);
    EXPECT_EQ(gap(vase->contour->plane.origin, Vec3{2, 2, 3}), 0.0);
    EXPECT_EQ(gap(vase->axis_point, Vec3{0, 0, 3}), 0.0);
    EXPECT_EQ(pipe->outer_radius, 2.0);
    EXPECT_EQ(pipe->tolerance, 1.0);
    EXPECT_EQ(prism->end_dist, 4.0);
    EXPECT_EQ(gap(prism->start_plane.origin, Vec3{2, 2, 3}), 0.0);
    EXPECT_EQ(offset->offset1, 2.0);
    EXPECT_EQ(gap(project->proj_plane.origin, Vec3{2, 2, 3}), 0.0);
    // The string went through the vase, the pipe and the prism (whose contour is empty): twice.
    EXPECT_EQ(blk.rec<GCO_String>(1)->sections[0].points[3], 8.0);
    // The psurface through the offset's face and the projection: twice.
    EXPECT_EQ(blk.rec<GCO_Psurface>(2)->rows[1][6], 3.0);
    // A projection naming no psurface fails; a primitive id that is no psol too.
    project->ref_id = 1;
    EXPECT_EQ(transform_primitive_scaled(t, u, 2, 9, &blk.b), -1);
    EXPECT_EQ(transform_primitive_scaled(t, u, 2, 1, &blk.b), -1);
    // An isol moves the plain fsol it names.
    blk.put(10, GCO_FSOL, fsol_of({1, 1, 1}, {1, 0}, 1));
    GCO_Psol* isol = create_psol(0);
    isol->prim_type = PSOL_ISOL;
    isol->prim.solid_id = 10;
    blk.put(11, GCO_PSOL, isol);
    EXPECT_EQ(transform_primitive_scaled(t, u, 2, 11, &blk.b), 0);
    EXPECT_EQ(blk.rec<GCO_Fsol>(10)->points[2], 3.0);
}
