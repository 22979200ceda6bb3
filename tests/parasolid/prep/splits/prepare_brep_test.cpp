// prepare_brep: nothing copied for analytic faces, refusals, the estimate and capacity of a
// psurface face with a C0 knot and its split into the shell, and closed faces cut to their range.
#include "parasolid/prep/splits/prepare_brep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/prep/splits/closed_face_prep.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/slot_block.h"
#include "tests/support/kernel/zid_records.h"

namespace {

using brep_fixtures::uv_segment;

// A flat bicubic psurface (z = 0) with a C0 knot line at u = 1; u over 0 .. 2, v over 0 .. 1.
brep_fixtures::Face_Spec flat_c0_face(UvBox box)
{
    brep_fixtures::Face_Spec s;
    s.surface_type = GCO_PSURFACE;
    s.box = box;
    s.make_surface = []() -> void* {
        std::vector<double> poles;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 7; ++j) poles.insert(poles.end(), {j / 3.0, i / 3.0, 0, 1.0});
        return zid_records::psurface(3, 3, 7, 4, poles, {0, 0, 0, 1, 1, 1, 2, 2, 2},
                                     {0, 0, 0, 1, 1, 1});
    };
    return s;
}

// The model's edge curves replaced by two-point strings between their vertices.
void edges_to_strings(brep_fixtures::Brep_Model* m)
{
    for (int id = 0; id < m->block.num_ents; ++id) {
        GCO_Data& s = m->block.gco_data[id];
        if (!s.header || s.header->entity_type != GCO_EDGE) continue;
        const GCO_Edge* e = m->rec<GCO_Edge>(id);
        const GCO_Vertex *a = m->rec<GCO_Vertex>(e->vertid[0]),
                         *b = m->rec<GCO_Vertex>(e->vertid[1]);
        const double p[6] = {a->org.x, a->org.y, a->org.z, b->org.x, b->org.y, b->org.z};
        free_gco_entity(m->block.gco_data, e->curvid);
        m->block.gco_data[e->curvid].entity =
            create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END);
        m->block.gco_data[e->curvid].header->entity_type = GCO_STRING;
    }
}

TEST(Prepare_Brep, AnalyticFacesWithConicEdgesNeedNoCopy)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 1, 1}),
                   brep_fixtures::cylinder_face(2, {0, 0, 0}, UvBox{0, 0, 1, 1.0})},
                  &m),
              0);
    const int before = m.block.num_ents;
    int changed = -1;
    GCO_Block out{};
    Prepare_Brep_Info info;
    EXPECT_EQ(prepare_brep(&m.block, m.solid_id, &changed, &out, &info), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(info.estimate, 0);
    EXPECT_EQ(out.gco_data, nullptr);
    EXPECT_EQ(m.block.num_ents, before);
}

TEST(Prepare_Brep, AFaceWithANegativeHeIdIsInvalid)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep({flat_c0_face(UvBox{0, 0, 2, 1})}, &m), 0);
    m.block.gco_data[m.face_ids[0]].he_id = -1;
    quillon_test::Progress_Capture capture;
    int changed = 0;
    GCO_Block out{};
    std::string log =
        capture.written([&] { EXPECT_EQ(prepare_brep(&m.block, m.solid_id, &changed, &out), -1); });
    EXPECT_NE(log.find("Error: brep face[0] (" + std::to_string(m.face_ids[0]) + ") is invalid\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(changed, 0);
}

TEST(Prepare_Brep, APsurfaceFaceWithAC0KnotIsSplitIntoItsShell)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep({flat_c0_face(UvBox{0, 0, 2, 1})}, &m), 0);
    m.block.gco_data[m.solid_id].header->entity_type = GCO_OPEN_SOLID;
    edges_to_strings(&m);
    int changed = 0;
    GCO_Block out{};
    Prepare_Brep_Info info;
    ASSERT_EQ(prepare_brep(&m.block, m.solid_id, &changed, &out, &info), 0);
    // 6 for the psurface, then 3 x 4 entries x 2 pieces + 5 x 3 x 2 after the domain.
    EXPECT_EQ(info.estimate, 60);
    // The brep, 14 members (face, surface, 4 edges, 4 strings, 4 vertices) and 2 x 60 spare.
    EXPECT_EQ(info.capacity, 135);
    ASSERT_EQ(changed, 1);
    const GCO_Brep* brep = static_cast<GCO_Brep*>(out.gco_data[0].entity);
    EXPECT_EQ(out.gco_data[0].header->entity_type, GCO_OPEN_SOLID);
    ASSERT_EQ(brep->nshells, 1);
    ASSERT_EQ(brep->nfaces[0], 2);
    EXPECT_EQ(brep->faceid[0], 1);  // the old face keeps its place, renumbered first
    EXPECT_GT(brep->faceid[1], 14); // the new face after the copied members
    for (int k = 0; k < 2; ++k) {
        ASSERT_GE(brep->faceid[k], 0);
        EXPECT_EQ(out.gco_data[brep->faceid[k]].header->entity_type, GCO_FACE);
    }
    free_gco_block(&out);
}

TEST(Prepare_Brep, AnUnsupportedMemberTypeEndsTheCall)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep({flat_c0_face(UvBox{0, 0, 2, 1})}, &m), 0);
    // A vertex becomes a point: the copy meets a type it does not take.
    const GCO_Edge* e = m.rec<GCO_Edge>(m.rec<GCO_Face>(m.face_ids[0])->edgeptr[0]);
    const int vertex = e->vertid[0];
    free_gco_entity(m.block.gco_data, vertex);
    const double p[3] = {0, 0, 0};
    m.block.gco_data[vertex].entity = create_point(GCO_POINT_ARRAY, p);
    m.block.gco_data[vertex].header->entity_type = GCO_POINT;
    quillon_test::Progress_Capture capture;
    int changed = 0;
    GCO_Block out{};
    std::string log =
        capture.written([&] { EXPECT_EQ(prepare_brep(&m.block, m.solid_id, &changed, &out), -1); });
    EXPECT_NE(log.find("Error in prepare brep - unsupported type 1\n"), std::string::npos) << log;
    EXPECT_EQ(changed, 0);
}

// A face on the closed psurface cylinder (u round 0 .. 4, closed) over the u range.
struct Cylinder_Face {
    Slot_Block b;
    int surface, face;
    Cylinder_Face(double u0, double u1)
    {
        surface = b.add(GCO_PSURFACE, zid_records::closed_cylinder_psurface(1, 1));
        face = b.add(GCO_FACE, create_face(GCO_FACE_FULL, -1, surface, 1, 4, 1));
        GCO_Face* f = b.rec<GCO_Face>(face);
        f->nedges[0] = 4;
        const double cu[5] = {u0, u1, u1, u0, u0}, cv[5] = {0, 0, 1, 1, 0};
        for (int k = 0; k < 4; ++k) {
            f->edgeptr[k] = 0;
            f->direction[k] = 1;
            f->edgecurve[k] = uv_segment(cu[k], cv[k], cu[k + 1], cv[k + 1]);
        }
    }
    UvBox range()
    {
        UvBox r;
        psurface_uv_box(b.rec<GCO_Psurface>(surface), &r);
        return r;
    }
};

TEST(Closed_Face_Prep, AHalfTurnFaceCutsTheSurfaceToItsRangeAndAMargin)
{
    struct Case {
        const char* name;
        double u0, u1, lo, hi;
    } cases[] = {
        {"away from the ends: 0.1 % of the period each side", 1, 3, 1 - 0.004, 3 + 0.004},
        {"start within 5 %: the surface's start kept", 0.1, 2.1, 0, 2.1 + 0.004},
    };
    for (const auto& c : cases) {
        Cylinder_Face m(c.u0, c.u1);
        // The surface's points at the expected ends, before the cut.
        double before[6];
        const double ends[4] = {c.lo, 0, c.hi, 0};
        ASSERT_EQ(eval_surface_pts(m.b.block()->gco_data, m.surface, 2, ends, before), 0);
        ASSERT_EQ(prepare_closed_psurface_face(m.b.block(), m.face), 0) << c.name;
        // The cut re-bases the knots: the new range has the expected length and its ends are
        // the old surface's points there.
        const UvBox r = m.range();
        EXPECT_NEAR(r.umax - r.umin, c.hi - c.lo, 1e-9) << c.name;
        double after[6];
        const double new_ends[4] = {r.umin, 0, r.umax, 0};
        ASSERT_EQ(eval_surface_pts(m.b.block()->gco_data, m.surface, 2, new_ends, after), 0);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(after[k], before[k], 1e-9) << c.name;
        // The (u,v) curves are dropped, to be rebuilt on the cut surface.
        EXPECT_EQ(m.b.rec<GCO_Face>(m.face)->edgecurve[0], nullptr);
    }
}

} // namespace
