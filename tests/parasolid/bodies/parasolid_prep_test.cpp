// Curves of a block's solids brought into the bridge's forms: straight pcurves become strings
// in every loop, pcurves of implied knots get explicit ones.
#include "parasolid/bodies/parasolid_prep.h"

#include <gtest/gtest.h>

#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "tests/support/progress_capture.h"
#include "tests/support/breps/sew_fixtures.h"

namespace {

using brep_fixtures::Brep_Model;
using sew_fixtures::Curve_Kind;
using sew_fixtures::Sheet_Builder;

// A square plate 10 x 10 with a square hole 4 x 4, every edge a straight degree-1 pcurve; the
// hole's first edge bowed (a Bezier of degree 2 whose middle pole is 1 off its chord).
struct Plate {
    Brep_Model m;
    int face = -1, body = -1, bowed = -1;
    std::vector<int> edges;
    Plate()
    {
        Sheet_Builder b(&m, true);
        const std::vector<Vec3> outer = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        const std::vector<Vec3> inner = {{3, 3, 0}, {3, 7, 0}, {7, 7, 0}, {7, 3, 0}};
        std::vector<int> loop_edges, dirs;
        for (const auto* ring : {&outer, &inner})
            for (size_t k = 0; k < ring->size(); ++k) {
                const int v0 = b.vertex((*ring)[k]), v1 = b.vertex((*ring)[(k + 1) % ring->size()]);
                edges.push_back(b.edge(v0, v1, Curve_Kind::line_pcurve));
            }
        face = b.put(GCO_FACE, nullptr);
        GCO_Face* f = create_face(GCO_FACE_FULL, 0, 0, 2, 8, 1);
        f->nedges[0] = f->nedges[1] = 4;
        for (int k = 0; k < 8; ++k) {
            f->edgeptr[k] = edges[static_cast<size_t>(k)];
            f->direction[k] = 1;
            GCO_Edge* e = m.rec<GCO_Edge>(edges[static_cast<size_t>(k)]);
            e->faceid[e->nface++] = face;
        }
        m.block.gco_data[face].entity = f;
        body = b.body({face}, GCO_OPEN_SOLID);
        b.finish();
        // The hole's first edge, from (3, 3) to (3, 7), bowed out to x = 2 at its middle.
        bowed = m.rec<GCO_Edge>(edges[4])->curvid;
        GCO_Pcurve* old = m.rec<GCO_Pcurve>(bowed);
        free_pcurve(&old);
        const double poles[12] = {3, 3, 0, 1, 1, 5, 0, 1, 3, 7, 0, 1};
        m.block.gco_data[bowed].entity = create_pcurve(GCO_PCURVE_BEZIER, 2, 3, poles);
    }
    int curve_type(int k)
    {
        return m.block.gco_data[m.rec<GCO_Edge>(edges[k])->curvid].header->entity_type;
    }
};

TEST(ParasolidPrep, StraightPcurvesOfEveryLoopBecomeStringsAndTheRestGetKnots)
{
    Plate p;
    int count = p.m.block.num_ents;
    quillon_test::Progress_Capture capture;
    int rc = -1;
    EXPECT_EQ(capture.written([&] { rc = prepare_for_parasolid(&p.m.block, &count); }), "");
    EXPECT_EQ(rc, 0);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(p.curve_type(k), k == 4 ? GCO_PCURVE : GCO_STRING) << k;
    const GCO_String* s = p.m.rec<GCO_String>(p.m.rec<GCO_Edge>(p.edges[5])->curvid);
    ASSERT_EQ(s->nsections, 1);
    ASSERT_EQ(s->sections[0].npts, 2);
    EXPECT_DOUBLE_EQ(s->sections[0].points[1], 7.0); // (3, 7) to (7, 7)
    EXPECT_DOUBLE_EQ(s->sections[0].points[3], 7.0);
    const GCO_Pcurve* bowed = p.m.rec<GCO_Pcurve>(p.bowed);
    EXPECT_EQ(bowed->kind, 'n');
    ASSERT_NE(bowed->knots, nullptr);
    const std::vector<double> knots(bowed->knots, bowed->knots + 4);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 1, 1}));
    EXPECT_DOUBLE_EQ(bowed->extents[1], 1.0);
}

TEST(ParasolidPrep, SolidsMarkedInvalidAreLeftAlone)
{
    Plate p;
    p.m.block.gco_data[p.body].he_id = -1;
    EXPECT_EQ(prepare_curves_for_parasolid(&p.m.block, p.m.block.num_ents), 0);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(p.curve_type(k), GCO_PCURVE) << k;
}

} // namespace
