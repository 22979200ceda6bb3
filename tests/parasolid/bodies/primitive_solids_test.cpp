// Feature primitives as kernel bodies: pipes along a line, offsets of a face and of a surface
// (and the face's retry at a relaxed tolerance), close solids and projections refused.
#include "parasolid/bodies/primitive_solids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "platform/kernel/kernel_session.h"
#include "tests/parasolid/bodies/body_fixture.h"
#include "tests/parasolid/convert/convert_test_support.h"
#include "tests/parasolid/convert/offset_test_support.h"
#include "tests/support/kernel_bodies.h"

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
    EXPECT_NEAR(std::fabs(volume_of(b.body)) * 1e9, kPi * 4 * 20 * kPi / 2, 1e-2);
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
        if (c.result == 0) EXPECT_GT(volume_of(b.body), 0.0);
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
