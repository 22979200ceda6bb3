// Sliver faces closed up corner by corner, the refusals, and the edge split and merge at a corner.
#include "parasolid/prep/small_features/sliver_faces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixer/core/topology_edit_log.h"
#include "geometry/topology/brep_topology_check.h"
#include "parasolid/prep/small_features/edge_spikes.h"
#include "parasolid/prep/small_features/pinched_faces.h"
#include "runtime/messages.h"
#include "tests/parasolid/prep/small_features/polygon_faces.h"
#include "tests/support/progress_capture.h"

namespace {

using polygon_faces::Polygon_Solid;

TEST(Sliver_Face, AThreeEdgeFaceWithAShortEdgeLosesTheEdgeThenTheFace)
{
    Polygon_Solid m({{0, 0}, {10, 0}, {10, 0.001}});
    ASSERT_EQ(m.brep()->nfaces[0], 1);
    EXPECT_EQ(remove_sliver_face(m.block(), m.solid, m.face, 0.01), 0);
    EXPECT_TRUE(m.face_gone());
    EXPECT_EQ(m.brep()->nfaces[0], 0);
    EXPECT_EQ(m.block()->gco_data[m.edges[1]].entity, nullptr); // the short edge
}

TEST(Sliver_Face, ARoundFaceWhoseSharpestCornerIsWideIsRefused)
{
    // A regular 70-gon: every corner measures pi - 2 pi / 70 = 3.05 rad.
    std::vector<std::vector<double>> corners;
    for (int i = 0; i < 70; ++i)
        corners.push_back({std::cos(2 * M_PI * i / 70), std::sin(2 * M_PI * i / 70)});
    Polygon_Solid m(corners);
    EXPECT_EQ(remove_sliver_face(m.block(), m.solid, m.face, 0.01), -1);
    EXPECT_FALSE(m.face_gone());
}

TEST(Sliver_Face, AFaceNotInItsSolidOrOfTwoLoopsIsRefused)
{
    Polygon_Solid m({{0, 0}, {10, 0}, {10, 0.001}});
    EXPECT_EQ(remove_sliver_face(m.block(), m.solid, m.plane, 0.01), -1);
    GCO_Brep* brep = m.b.rec<GCO_Brep>(m.solid);
    brep->faceid[0] = -1;
    EXPECT_EQ(remove_sliver_face(m.block(), m.solid, m.face, 0.01), -1);
    EXPECT_FALSE(m.face_gone());
}

TEST(Sliver_Face, FarEndsTwoTolerancesApartSplitTheLongerEdgeThenMerge)
{
    // Corner at the origin; T runs to (10, 0), O comes back from (9.98, 0.002).
    Polygon_Solid m({{0, 0}, {10, 0}, {9.98, 0.002}});
    quillon_test::Progress_Capture capture;
    progress_log.debug_on = 1;
    std::string log = capture.written(
        [&] { EXPECT_EQ(remove_sliver_face(m.block(), m.solid, m.face, 0.01), 0); });
    EXPECT_NE(log.find("attempt to split one of the edges"), std::string::npos) << log;
    EXPECT_NE(log.find("attempt to merge the 4 edges"), std::string::npos) << log;
    EXPECT_TRUE(m.face_gone());
}

TEST(Sliver_Face, TheSplitSideGoesIntoTheNeighbourWithOrWithoutUvCurves)
{
    // A thin triangle (the sliver, face 0) on the long side of a 10 x 5 rectangle (face 1): its
    // far ends lie 0.02 apart, so the shared side is split at (9.98, 0) before the corner's
    // edges merge.
    for (bool uv : {true, false}) {
        SCOPED_TRACE(uv);
        polygon_faces::Polygon_Sheet m({{0, 0}, {10, 0}, {9.98, 0.002}, {10, -5}, {0, -5}},
                                       {{0, 1, 2}, {0, 4, 3, 1}}, true);
        if (!uv) m.drop_uv_curves(1);
        ASSERT_EQ(check_brep_topology(m.block(), m.solid), 0);
        EXPECT_EQ(remove_sliver_face(m.block(), m.solid, m.faces[0], 0.01), 0);
        EXPECT_EQ(m.brep()->nfaces[0], 1);
        // The rectangle's side is now two pieces, (0, 0) to (9.98, 0) to (10, 0), and its loop
        // closes.
        EXPECT_EQ(m.face(1)->nedges[0], 5);
        EXPECT_EQ(check_brep_topology(m.block(), m.solid), 0);
    }
}

TEST(Split_Edge, AnEdgeTheFaceUsesTwiceGetsItsPieceInBothPlaces)
{
    // A 2 x 2 square with a slit from its corner (2, 2) in to (1, 1) and back: one edge, both
    // its uses in the one face. Split at its middle, each use takes the new piece.
    polygon_faces::Polygon_Sheet m({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}},
                                   {{0, 1, 2, 4, 2, 3}}, true);
    const int slit = m.edge(2, 4);
    ASSERT_EQ(check_brep_topology(m.block(), m.solid), 0);
    const double middle[3] = {1.5, 1.5, 0};
    ASSERT_EQ(split_edge_at_point(m.block(), slit, middle, 0.01), 0);
    const GCO_Face* f = m.face(0);
    ASSERT_EQ(f->nedges[0], 8);
    const int piece = m.block()->num_ents - 1;
    int slit_uses = 0, piece_uses = 0;
    for (int k = 0; k < 8; ++k) {
        slit_uses += f->edgeptr[k] == slit;
        piece_uses += f->edgeptr[k] == piece;
    }
    EXPECT_EQ(slit_uses, 2);
    EXPECT_EQ(piece_uses, 2);
    EXPECT_EQ(check_brep_topology(m.block(), m.solid), 0);
}

TEST(Sliver_Face, OneSplitAtACornerAndTheFaceIsRefusedWhenItsFarEndsStillDoNotMeet)
{
    // The sharpest corner is the origin: T runs to (1.5, 0), O comes back from D, 1.00002 x e
    // (e = 1.01 x 0.01) above (1, 0). T is split under D, and the new far ends still lie that
    // far apart: refused. (A second split, of O under (1, 0), would bring them within e.)
    const double e = 1.01 * 0.01;
    Polygon_Solid m({{0, 0}, {1.5, 0}, {1, 1.00002 * e}});
    EXPECT_EQ(remove_sliver_face(m.block(), m.solid, m.face, 0.01), -1);
    ASSERT_FALSE(m.face_gone());
    EXPECT_EQ(m.b.rec<GCO_Face>(m.face)->nedges[0], 4) << "one split, of T";
    EXPECT_EQ(check_brep_topology(m.block(), m.solid), 0);
}

TEST(Topology_Log, RemovalsAreLoggedWhileTheSwitchIsOn)
{
    reset_topology_edit_log();
    topology_edit_log_on = 1;
    Polygon_Solid m({{0, 0}, {10, 0}, {10, 0.001}});
    EXPECT_EQ(remove_sliver_face(m.block(), m.solid, m.face, 0.01), 0);
    EXPECT_GT(topology_edit_log.counts[TOPOLOGY_EDIT_FACES], 0);
    EXPECT_EQ(topology_edit_log.total, static_cast<int>(topology_edit_log.nodes.size()));
    topology_edit_log_on = 0;
    reset_topology_edit_log();
}

} // namespace

namespace {

TEST(Bad_Record_Ids, IdsOutsideTheBlockOrOfTheWrongKindFailTheStep)
{
    struct Case {
        const char* name;
        int bad_id; // put in the face's first entry
    } cases[] = {{"outside the block", 9999}, {"the plane, not an edge", 2}};
    for (const auto& c : cases) {
        Polygon_Solid m({{0, 0}, {10, 0}, {10, 0.001}});
        m.b.rec<GCO_Face>(m.face)->edgeptr[0] = c.bad_id == 2 ? m.plane : c.bad_id;
        const double p[3] = {10, 0, 0};
        EXPECT_EQ(fix_face_edge_spike(m.block(), m.face, 0, 0.01), -1) << c.name;
        EXPECT_EQ(fix_pinch_place(m.block(), m.face, c.bad_id, m.edges[1], p, 0.001), -1) << c.name;
        EXPECT_EQ(merge_sliver_corner_edges(m.block(), c.bad_id, m.edges[1], m.face, 0.01), -1)
            << c.name;
        EXPECT_EQ(split_edge_at_point(m.block(), c.bad_id == 2 ? m.plane : c.bad_id, p, 0.001), -1)
            << c.name;
        EXPECT_EQ(remove_two_edge_face(m.block(), m.solid, m.face), 0) << c.name; // three entries
    }
}

} // namespace
