/*
 * Checks split_edges_at_degeneracy on faces that need no split and on ids that are not faces, then
 * find_other_face_edge_use on two adjoining tiles. Each test builds a one-shell model from face
 * specs and works on its block through entity ids.
 */
#include "geometry/degenerate_edge_splits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gco/topology_records.h"
#include "geometry/face_splits.h"
#include "tests/geometry/surface_kernel_fixtures.h"
#include "tests/support/brep_fixtures.h"

namespace {

using namespace brep_fixtures;
using surface_test::Log_Capture;

struct Split_Case {
    const char* name;
    Face_Spec spec;
};

TEST(SplitEdgesAtDegeneracy, NoDegeneratePointInsideAnEdgeChangesNothing)
{
    const Split_Case cases[] = {
        {"plane", plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})},
        {"cylinder", cylinder_face(2.0, {0, 0, 0}, {0, 0, 5, 2})},
        // Meridians from pole to pole end at the poles.
        {"sphere meridians", sphere_face(3.0, {0, 0, 0}, {-M_PI / 2, 0.5, M_PI / 2, 2.0})},
    };
    for (const Split_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({c.spec}, &m), 0);
        const int before = m.block.num_ents;
        // Starts at the block's entity count; if it is unchanged after the call, no id was used
        // for a new entity.
        int next = before;
        const int entries = m.rec<GCO_Face>(m.face_ids[0])->nedges[0];
        EXPECT_EQ(split_edges_at_degeneracy(m.face_ids[0], &m.block, &next), 0);
        EXPECT_EQ(next, before);
        EXPECT_EQ(m.rec<GCO_Face>(m.face_ids[0])->nedges[0], entries);
    }
}

TEST(SplitEdgesAtDegeneracy, BadFaceIdFails)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &m),
              0);
    int next = m.block.num_ents;
    // The solid's id lies inside the block but names another kind of entity, while the next id
    // lies past its end.
    EXPECT_EQ(split_edges_at_degeneracy(m.solid_id, &m.block, &next), -1); // not a face
    EXPECT_EQ(split_edges_at_degeneracy(m.block.num_ents + 5, &m.block, &next), -1);
}

TEST(FindOtherFaceEdgeUse, SharedEdgeOfTwoTiles)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(
                  tiles(plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2, 1}, 0), 2, 1, 0), &m),
              0);
    const GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    int shared = -1;
    // Finds the common edge by its face count instead of assuming a position in the loop, which
    // depends on how the fixture orders the entries.
    for (int k = 0; k < f->nedges[0]; ++k) {
        const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[k]);
        if (e->nface == 2) shared = k;
    }
    ASSERT_GE(shared, 0);
    // Preset to -1, which none of the checks below accept, so an output left unset is caught.
    int of = -1, oe = -1, od = -1;
    ASSERT_EQ(find_other_face_edge_use(&m.block, m.face_ids[0], shared, &of, &oe, &od), 0);
    EXPECT_EQ(of, m.face_ids[1]);
    ASSERT_GE(oe, 0);
    // The two faces may list the edge at different positions, so the entity ids are compared, not
    // the indices.
    EXPECT_EQ(m.rec<GCO_Face>(of)->edgeptr[oe], f->edgeptr[shared]);
    EXPECT_EQ(od, 0);
    // An edge of one face only has no other use.
    const int single = shared == 0 ? 1 : 0;
    // Entry 0 serves unless it is the shared edge itself, in which case entry 1 is taken.
    EXPECT_EQ(find_other_face_edge_use(&m.block, m.face_ids[0], single, &of, &oe, &od), -1);
}

} // namespace
