// Feature primitives as kernel bodies: pipes along a line, offsets of a face and of a surface
// (and the face's retry at a relaxed tolerance), close solids and projections refused.
#include "parasolid/bodies/primitive_solids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "platform/kernel/kernel_session.h"
#include "tests/parasolid/bodies/body_fixture.h"
#include "tests/parasolid/convert/convert_test_support.h"
#include "tests/parasolid/convert/offset_test_support.h"
#include "tests/parasolid/convert/projection_test_support.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"

namespace {

const double kPi = std::acos(-1.0);

class Primitive_Solids : public Body_Test {
protected:
    struct Built {
        int result = -99, body = 0;
        std::string log, calls;
    };
    template <class Op>
    Built run(Slot_Block& model, int prim, Op op)
    {
        journal();
        Built b;
        b.log =
            log_of([&] { b.result = op(&model.block()->gco_data[prim], model.block(), &b.body); });
        b.calls = journal();
        return b;
    }
    static int pipe(Slot_Block& model, int curve, double radius)
    {
        GCO_Ppipe* p = create_ppipe(GCO_MODE_EMPTY);
        p->num_curves = 1;
        p->curve_ids = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
        p->curve_ids[0] = curve;
        p->outer_radius = radius;
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_PIPE);
        psol->prim.ppipe = p;
        return model.add(GCO_PSOL, psol);
    }
    static int offset(Slot_Block& model, int base, double o1, double o2)
    {
        GCO_Pofst* rec = create_pofst(GCO_MODE_EMPTY);
        rec->ref_id = base;
        rec->offset1 = o1;
        rec->offset2 = o2;
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_OFFSET);
        psol->prim.pofst = rec;
        return model.add(GCO_PSOL, psol);
    }
};

TEST_F(Primitive_Solids, AStraightPipeIsOneSolidCylinder)
{
    Slot_Block model;
    const int line = model.add(GCO_STRING, convert_test::line(0, 0, 0, 0, 0, 100));
    const int prim = pipe(model, line, 5);
    const Built b = run(model, prim, ps_pipe_solid);
    ASSERT_EQ(b.result, 0) << b.log;
    EXPECT_NEAR(volume_of(b.body) * 1e9, kPi * 25 * 100, 1e-3);
    EXPECT_EQ(calls_of(b.calls, "CRCYSO").size(), 1u);
    EXPECT_TRUE(calls_of(b.calls, "CRTOBY").empty());
}

TEST_F(Primitive_Solids, AnArcPipeIsItsDiscSweptRoundTheArc)
{
    // A quarter of the circle of radius 20 about the z axis, pipe radius 2: by Pappus the disc's
    // area times the path of its centre.
    Slot_Block model;
    const double centre[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int arc =
        model.add(GCO_CONIC, create_conic(GCO_CONIC_ARC, centre, 20.0, 0.0, kPi / 2, frame));
    const int prim = pipe(model, arc, 2);
    const Built b = run(model, prim, ps_pipe_solid);
    ASSERT_EQ(b.result, 0) << b.log;
    EXPECT_NEAR(volume_of(b.body) * 1e9, kPi * 4 * 20 * kPi / 2, 1e-2) << "material inside";
    EXPECT_EQ(calls_of(b.calls, "SWIENT").size(), 1u);
    EXPECT_TRUE(calls_of(b.calls, "CRTOBY").empty());
}

TEST_F(Primitive_Solids, ATooShortLineGoesThroughBrep)
{
    Slot_Block model;
    const int line = model.add(GCO_STRING, convert_test::line(0, 0, 0, 0, 0, 1e-5));
    int body = 0;
    EXPECT_EQ(create_ps_toroidal_pipe(model.block(), line, 5, &body), -1);
    EXPECT_EQ(body, 0);
    const double pts[9] = {0, 0, 0, 0, 0, 10, 0, 10, 10};
    const int bent =
        model.add(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 3, pts, GCO_STRING_END));
    EXPECT_EQ(create_ps_toroidal_pipe(model.block(), bent, 1, &body), -1);
}

TEST_F(Primitive_Solids, APipeOfTwoArcsIsBuiltThroughBrep)
{
    // Two quarters of the circle of radius 20 about the z axis, pipe radius 2: no direct route
    // for two curves; the converted brep passes the validator and is built. Pappus: the disc's
    // area times half the circle.
    Slot_Block model;
    const double centre[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int first =
        model.add(GCO_CONIC, create_conic(GCO_CONIC_ARC, centre, 20.0, 0.0, kPi / 2, frame));
    const int second =
        model.add(GCO_CONIC, create_conic(GCO_CONIC_ARC, centre, 20.0, kPi / 2, kPi, frame));
    const int prim = pipe(model, first, 2);
    GCO_Ppipe* p = static_cast<GCO_Psol*>(model.block()->gco_data[prim].entity)->prim.ppipe;
    p->num_curves = 2;
    p->curve_ids = static_cast<int32_t*>(std::realloc(p->curve_ids, 2 * sizeof(int32_t)));
    p->curve_ids[1] = second;
    const Built b = run(model, prim, ps_pipe_solid);
    ASSERT_EQ(b.result, 0) << b.log;
    EXPECT_NEAR(volume_of(b.body) * 1e9, kPi * 4 * 20 * kPi, 1e-1) << "material inside";
    EXPECT_EQ(calls_of(b.calls, "CRTOBY").size(), 1u);
    EXPECT_TRUE(calls_of(b.calls, "SWIENT").empty());
    EXPECT_FALSE(has(b.log, "Error - solid")) << b.log;
}

TEST_F(Primitive_Solids, AProjectionIsItsConvertedBrepPreparedAndBuilt)
{
    // The 10 x 20 rectangle at height 10 projected straight down onto the ground: a box.
    projection_test::Proj_Model m({0, 0, 10}, {1, 0, 0}, {0, 1, 0});
    m.build({projection_test::rectangle(10)});
    m.add_primitive(m.face, {0, 0, -1}, projection_test::kGround);
    const Built b = run(m.model, m.prim, ps_project_solid);
    ASSERT_EQ(b.result, 0) << b.log;
    EXPECT_NEAR(volume_of(b.body) * 1e9, 10 * 20 * 10, 1e-6);
    // Along the target plane there is nothing to project: no block, -1.
    projection_test::Proj_Model flat({0, 0, 10}, {1, 0, 0}, {0, 1, 0});
    flat.build({projection_test::rectangle(10)});
    flat.add_primitive(flat.face, {1, 0, 0}, projection_test::kGround);
    const int entities = kernel_entity_count();
    EXPECT_EQ(run(flat.model, flat.prim, ps_project_solid).result, -1);
    EXPECT_EQ(kernel_entity_count(), entities);
}

TEST_F(Primitive_Solids, AnOffsetOfADegenerateSurfaceLosesItsShortEdgesFirst)
{
    // The bilinear patch whose v = 1 side stands in (0, 10, 0): the triangle of area 50, offset
    // 1 to 2. The side's edges of no length are collapsed before the build: five faces, not
    // six, and the prism's volume (within the patch's corner, where its normal is not defined).
    Slot_Block model;
    const int surface =
        model.add(GCO_PSURFACE,
                  offset_test::net_surface(
                      1, 1, 2, 2, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 10, 0}}, {0, 1}, {0, 1}));
    // The faces along the collapsed side keep a loop entry without an edge there: the kernel
    // closes their loops with an edge at that point, as at a sphere's pole, and the body checks
    // clean.
    const Built b = run(model, offset(model, surface, 1, 2), ps_offset_face_solid);
    EXPECT_EQ(b.result, 0) << b.log;
    ASSERT_GT(b.body, 0);
    EXPECT_EQ(kernel_calls::connected(b.body, KI_class_face).size(), 5u);
    EXPECT_NEAR(volume_of(b.body) * 1e9, 50.0, 0.25);
    EXPECT_EQ(calls_of(b.calls, "CRTOBY").size(), 1u);
}

TEST_F(Primitive_Solids, OnlyAFaceOffsetIsRetriedAtARelaxedTolerance)
{
    // A twisted bilinear patch over 10 x 10 (no extrusion, no revolution), offset 1 to 2, as the
    // surface itself or as a square face on it; the first build refused by the kernel.
    struct Case {
        bool face;
        int result;
        size_t builds;
    } cases[] = {{true, 0, 2}, {false, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        Slot_Block model;
        const int surface = model.add(
            GCO_PSURFACE,
            offset_test::net_surface(1, 1, 2, 2, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 3}},
                                     {0, 1}, {0, 1}));
        int base = surface;
        if (c.face) {
            std::vector<int> edges;
            for (int k = 0; k < 4; ++k) {
                const int32_t faces[2] = {0, 0}, verts[2] = {0, 0};
                edges.push_back(
                    model.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, 0, 2, faces, verts)));
            }
            GCO_Face* f = create_face(GCO_FACE_FULL, 0, surface, 1, 4, 1);
            f->nedges[0] = 4;
            const double uv[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
            for (int k = 0; k < 4; ++k) {
                f->edgeptr[k] = edges[static_cast<size_t>(k)];
                f->direction[k] = 1;
                f->edgecurve[k] = convert_test::nurbs(
                    1, {uv[k][0], uv[k][1], 0, 1, uv[k + 1][0], uv[k + 1][1], 0, 1}, {0, 1});
            }
            base = model.add(GCO_FACE, f);
        }
        const int prim = offset(model, base, 1, 2);
        ASSERT_EQ(kernel_inject_faults("CRTOBY=state:15102@1"), 0);
        const Built b = run(model, prim, ps_offset_face_solid);
        kernel_clear_faults();
        EXPECT_EQ(b.result, c.result) << b.log;
        EXPECT_EQ(calls_of(b.calls, "CRTOBY").size(), c.builds);
        EXPECT_EQ(has(b.log, "Offset face solid creation - retry with relaxed tolerance\n"), c.face)
            << b.log;
        if (c.result == 0) {
            EXPECT_GT(volume_of(b.body), 0.0);
        }
    }
}

TEST_F(Primitive_Solids, AClosedTubeIsClosedByItsCapsIntoASolid)
{
    // The rational circle of radius 5 in u (closed), extruded 10 along z in v.
    const double w = std::sqrt(0.5), r = 5;
    const double xy[9][3] = {{r, 0, 1},   {r, r, w},  {0, r, 1},  {-r, r, w}, {-r, 0, 1},
                             {-r, -r, w}, {0, -r, 1}, {r, -r, w}, {r, 0, 1}};
    std::vector<offset_test::P3> pts;
    std::vector<double> weights;
    for (double z : {0.0, 10.0})
        for (const auto& p : xy) {
            pts.push_back({p[0], p[1], z});
            weights.push_back(p[2]);
        }
    Slot_Block model;
    const int surface = model.add(
        GCO_PSURFACE,
        offset_test::net_surface(2, 1, 9, 2, pts, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, {0, 1}, weights));
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_CLOSE);
    psol->prim.pclos = create_pclos(GCO_MODE_EMPTY);
    psol->prim.pclos->ref_id = surface;
    const int prim = model.add(GCO_PSOL, psol);
    const Built b = run(model, prim, ps_close_solid);
    ASSERT_EQ(b.result, 0) << b.log;
    EXPECT_NEAR(volume_of(b.body) * 1e9, kPi * 25 * 10, 1e-2);
    EXPECT_FALSE(has(b.log, "degenerate surface for close solid")) << b.log;
}

// The tube of radius 5 and height 10 (the rational circle in u, closed), its bottom row's
// points 5 and 6 moved onto point 4 when asked: that Bezier span stands still in one point.
GCO_Psurface* tube(bool collapsed)
{
    const double w = std::sqrt(0.5), r = 5;
    const double xy[9][3] = {{r, 0, 1},   {r, r, w},  {0, r, 1},  {-r, r, w}, {-r, 0, 1},
                             {-r, -r, w}, {0, -r, 1}, {r, -r, w}, {r, 0, 1}};
    std::vector<offset_test::P3> pts;
    std::vector<double> weights;
    for (double z : {0.0, 10.0})
        for (int k = 0; k < 9; ++k) {
            const int from = collapsed && z == 0.0 && (k == 5 || k == 6) ? 4 : k;
            pts.push_back({xy[from][0], xy[from][1], z});
            weights.push_back(xy[from][2]);
        }
    return offset_test::net_surface(2, 1, 9, 2, pts, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, {0, 1},
                                    weights);
}

int close_primitive(Slot_Block& model, int surface)
{
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_CLOSE);
    psol->prim.pclos = create_pclos(GCO_MODE_EMPTY);
    psol->prim.pclos->ref_id = surface;
    return model.add(GCO_PSOL, psol);
}

TEST_F(Primitive_Solids, ADegenerateSideIsRepairedBeforeTheSurfaceIsClosed)
{
    // The stalled span opens towards the next point: the model's surface is changed and closed.
    Slot_Block model;
    const int surface = model.add(GCO_PSURFACE, tube(true));
    const Built b = run(model, close_primitive(model, surface), ps_close_solid);
    ASSERT_EQ(b.result, 0) << b.log;
    EXPECT_TRUE(has(b.log, "Degenerate surface fixed for close solid\n")) << b.log;
    const auto* ps = static_cast<const GCO_Psurface*>(model.block()->gco_data[surface].entity);
    EXPECT_GT(std::fabs(ps->rows[0][4 * 5 + 1] - ps->rows[0][4 * 4 + 1]), 0.0) << "point 5 moved";
    EXPECT_GT(volume_of(b.body), 0.0);
    EXPECT_LT(volume_of(b.body) * 1e9, kPi * 25 * 10) << "a quarter of its bottom drawn in";
    // A side whose stalled span has no distinct point after it: reported, and the closing goes
    // on (to refuse this open patch).
    std::vector<offset_test::P3> pts;
    const double x[10] = {0, 0.3, 0.6, 1, 1.3, 1.6, 2, 2, 2, 2};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 10; ++col)
            pts.push_back({row == 0 ? x[col] : col / 3.0, 1.0 * row, 0});
    Slot_Block open;
    const int patch =
        open.add(GCO_PSURFACE,
                 offset_test::net_surface(3, 3, 10, 4, pts, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3},
                                          {0, 0, 0, 1, 1, 1}));
    const Built refused = run(open, close_primitive(open, patch), ps_close_solid);
    EXPECT_EQ(refused.result, -1);
    const size_t error =
        refused.log.find("Error in processing degenerate surface for close solid\n");
    ASSERT_NE(error, std::string::npos) << refused.log;
    EXPECT_GT(refused.log.size(), error + 60) << "the conversion still ran: " << refused.log;
}

TEST_F(Primitive_Solids, APrimitiveOfAnotherKindIsRefused)
{
    Slot_Block model;
    const int line = model.add(GCO_STRING, convert_test::line(0, 0, 0, 0, 0, 100));
    const int prim = pipe(model, line, 5);
    int body = 0;
    const GCO_Data* slot = &model.block()->gco_data[prim];
    EXPECT_EQ(ps_close_solid(slot, model.block(), &body), -1);
    EXPECT_EQ(ps_offset_face_solid(slot, model.block(), &body), -1);
    EXPECT_EQ(ps_project_solid(slot, model.block(), &body), -1);
    EXPECT_EQ(body, 0);
}

} // namespace
