// Degenerate pcurve ends removed, the brep walk that repairs them once per curve, and vertices
// that are left alone.
#include "parasolid/prep/repairs/degenerate_pcurves.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/prep/repairs/vertex_fold_back.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/progress_capture.h"
#include "tests/support/kernel/zid_records.h"

namespace {

// Checks the repair of pcurves with collapsed ends, first on single curves and then through the
// walk over a brep. xyz_of and knots_of turn a curve into plain vectors for whole comparisons.
// Degenerate_Brep swaps the first edge's curve of a square face for one with a doubled start; its
// tests then follow the repair mark in he_id, the log lines that tell by which way a curve was
// reached, and the vertex and tangent calls on the same model. The mark stays in the slot between
// walks, so the order of calls within a test matters.
std::vector<double> xyz_of(const GCO_Pcurve* pc)
{
    std::vector<double> out;
    for (int i = 0; i < pc->npoints; ++i)
        out.insert(out.end(), pc->points + 4 * i, pc->points + 4 * i + 3);
    return out;
}

// A curve stores npoints + degree - 1 knots: 3 points of degree 1 have 3, and 7 points of degree 3
// have 9.
std::vector<double> knots_of(const GCO_Pcurve* pc)
{
    return std::vector<double>(pc->knots, pc->knots + pc->npoints + pc->degree - 1);
}

// A repair takes out a control point together with a knot and keeps the parameter range: knots 0,
// 1, 2 become 0, 2. In the cubic case one of each goes at both ends, so 7 points and 9 knots
// become 5 and 7, without the knots 1 and 3. The kind s and kind z rows use the points and knots
// of the first row, so the kind alone accounts for their result of 0.
TEST(Degenerate_Pcurve_Ends, TheSpanNextToACollapsedEndGoes)
{
    struct Case {
        const char* name;
        int degree;
        std::vector<double> xyz, knots;
        char kind;
        int result;
        std::vector<double> xyz_after, knots_after;
    } cases[] = {
        {"first two points coincide",
         1,
         {0, 0, 0, 0, 0, 0, 5, 0, 0},
         {0, 1, 2},
         'n',
         1,
         {0, 0, 0, 5, 0, 0},
         {0, 2}},
        {"last two points coincide",
         1,
         {0, 0, 0, 5, 0, 0, 5, 0, 0},
         {0, 1, 2},
         'n',
         1,
         {0, 0, 0, 5, 0, 0},
         {0, 2}},
        {"both ends of a cubic",
         3,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 2, 0, 0, 2, 0, 0, 2, 0, 0},
         {0, 0, 0, 1, 2, 3, 4, 4, 4},
         'n',
         1,
         {0, 0, 0, 0, 0, 0, 1, 1, 0, 2, 0, 0, 2, 0, 0},
         {0, 0, 0, 2, 4, 4, 4}},
        {"a gap above the tolerance",
         1,
         {0, 0, 0, 2e-5, 0, 0, 5, 0, 0},
         {0, 1, 2},
         'n',
         0,
         {0, 0, 0, 2e-5, 0, 0, 5, 0, 0},
         {0, 1, 2}},
        {"no more points than degree + 1",
         2,
         {0, 0, 0, 0, 0, 0, 5, 0, 0},
         {0, 0, 1, 1},
         'n',
         0,
         {0, 0, 0, 0, 0, 0, 5, 0, 0},
         {0, 0, 1, 1}},
        {"kind s",
         1,
         {0, 0, 0, 0, 0, 0, 5, 0, 0},
         {0, 1, 2},
         's',
         0,
         {0, 0, 0, 0, 0, 0, 5, 0, 0},
         {0, 1, 2}},
        {"kind z",
         1,
         {0, 0, 0, 0, 0, 0, 5, 0, 0},
         {0, 1, 2},
         'z',
         0,
         {0, 0, 0, 0, 0, 0, 5, 0, 0},
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GCO_Pcurve* pc = zid_records::pcurve(c.degree, c.xyz, c.knots);
        pc->kind = c.kind;
        EXPECT_EQ(remove_degenerate_pcurve_ends(pc, 1e-5), c.result);
        EXPECT_EQ(xyz_of(pc), c.xyz_after);
        EXPECT_EQ(knots_of(pc), c.knots_after);
        free_pcurve(&pc);
    }
    EXPECT_EQ(remove_degenerate_pcurve_ends(nullptr, 1e-5), -1);
    GCO_Pcurve* empty = zid_records::pcurve(1, {0, 0, 0, 1, 0, 0}, {0, 1});
    // The type is changed just for this call and put back before the free, so the record is
    // released as the pcurve it is.
    empty->record_type = GCO_STRING;
    EXPECT_EQ(remove_degenerate_pcurve_ends(empty, 1e-5), -1) << "not a pcurve record";
    empty->record_type = GCO_PCURVE;
    free_pcurve(&empty);
}

// All three knots are 0, so the span beside the doubled point has no length to divide by. The text
// is compared, not the return value.
TEST(Degenerate_Pcurve_Ends, AnEmptyKnotSpanIsReportedOnTheDebugChannel)
{
    quillon_test::Progress_Capture capture;
    progress_log.debug_on = 1;
    GCO_Pcurve* pc = zid_records::pcurve(1, {0, 0, 0, 0, 0, 0, 5, 0, 0}, {0, 0, 0});
    std::string log = capture.written([&] { remove_degenerate_pcurve_ends(pc, 1e-5); });
    EXPECT_EQ(log, "ERROR: pcurve denom is zero\n");
    free_pcurve(&pc);
}

// A square plane face 10 x 10 whose first edge's curve is a degree-1 pcurve with a doubled start.
class Degenerate_Brep : public ::testing::Test {
protected:
    // The new curve stands still at (0, 0, 0) for parameters 0 to 1 and runs to (10, 0, 0) from 1
    // to 2. Later tests choose 0.5 or 1.5 to land in one span or the other.
    void SetUp() override
    {
        reset_bridge_settings();
        units_factor = 1.0;
        const auto face =
            brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 10, 10});
        ASSERT_EQ(brep_fixtures::build_one_shell_brep({face}, &model), 0);
        const GCO_Face* f = model.rec<GCO_Face>(model.face_ids[0]);
        edge_id = f->edgeptr[0];
        curve_id = model.rec<GCO_Edge>(edge_id)->curvid;
        GCO_Data& slot = model.slots()[curve_id];
        // The free routine is chosen by the slot's type, so the old curve must go before the type
        // is changed to GCO_PCURVE.
        gco_free_routine(slot.header->entity_type)(&slot.entity);
        slot.entity = zid_records::pcurve(1, {0, 0, 0, 0, 0, 0, 10, 0, 0}, {0, 1, 2});
        slot.header->entity_type = GCO_PCURVE;
    }
    // Settings are reset both before and after a test, so what one test changes through them does
    // not reach the next.
    void TearDown() override { reset_bridge_settings(); }
    // Looks the record up afresh at each call, and is valid because SetUp put a pcurve in this
    // slot.
    GCO_Pcurve* curve() { return model.rec<GCO_Pcurve>(curve_id); }

    brep_fixtures::Brep_Model model;
    int edge_id = 0, curve_id = 0;
};

TEST_F(Degenerate_Brep, EachPcurveIsRepairedOnceAndKeepsItsMark)
{
    quillon_test::Progress_Capture capture;
    progress_log.debug_on = 1;
    std::vector<Vec3> corners;
    // Corners are gathered in slot order, and the loop after the repair goes through the slots in
    // the same order, so k pairs each vertex with its own old position.
    for (int id = 0; id < model.block.num_ents; ++id)
        if (model.slots()[id].header->entity_type == GCO_VERTEX)
            corners.push_back(model.rec<GCO_Vertex>(id)->org);
    const std::string log =
        capture.written([&] { EXPECT_EQ(fix_degenerate_pcurves(&model.block, 0), 0); });
    EXPECT_EQ(curve()->npoints, 2);
    EXPECT_EQ(model.slots()[curve_id].he_id, PS_PCURVE_REPAIRED);
    // The whole log is compared, so a second repair of the same curve would show as an extra line.
    EXPECT_EQ(log, "INFO : degen pcurve " + std::to_string(curve_id) + " (edge " +
                       std::to_string(edge_id) + ") fixed\n");
    // The square's corners are neither moved nor unfolded.
    size_t k = 0;
    for (int id = 0; id < model.block.num_ents; ++id)
        if (model.slots()[id].header->entity_type == GCO_VERTEX) {
            const Vec3 o = model.rec<GCO_Vertex>(id)->org;
            EXPECT_EQ(o.x, corners[k].x);
            EXPECT_EQ(o.y, corners[k++].y);
        }
    // A second walk finds the curve marked and leaves it.
    GCO_Pcurve* again = curve();
    // Doubles the start again by hand: the count goes back to 3 and the second point becomes a
    // copy of the first. The curve could be shortened once more, and staying at 3 shows that the
    // mark in he_id is respected.
    again->npoints = 3;
    std::memcpy(again->points + 4, again->points, sizeof(double) * 4);
    EXPECT_EQ(fix_degenerate_pcurves(&model.block, 0), 0);
    EXPECT_EQ(curve()->npoints, 3);
}

// A degenerate curve on the next edge is met first as a neighbour at the first edge's vertex.
TEST_F(Degenerate_Brep, ANeighboursCurveIsRepairedFromTheVertex)
{
    const int next_edge = model.rec<GCO_Face>(model.face_ids[0])->edgeptr[1];
    const GCO_Edge* next = model.rec<GCO_Edge>(next_edge);
    // The end points are copied by value and become the new curve's points a, a, b, so it still
    // joins the edge's own vertices, with its start doubled.
    const Vec3 a = model.rec<GCO_Vertex>(next->vertid[0])->org;
    const Vec3 b = model.rec<GCO_Vertex>(next->vertid[1])->org;
    const int next_curve = next->curvid;
    GCO_Data& slot = model.slots()[next_curve];
    gco_free_routine(slot.header->entity_type)(&slot.entity);
    slot.entity = zid_records::pcurve(1, {a.x, a.y, a.z, a.x, a.y, a.z, b.x, b.y, b.z}, {0, 1, 2});
    slot.header->entity_type = GCO_PCURVE;
    quillon_test::Progress_Capture capture;
    progress_log.debug_on = 1;
    const std::string log =
        capture.written([&] { EXPECT_EQ(fix_degenerate_pcurves(&model.block, 0), 0); });
    EXPECT_EQ(model.rec<GCO_Pcurve>(next_curve)->npoints, 2);
    EXPECT_EQ(model.slots()[next_curve].he_id, PS_PCURVE_REPAIRED);
    // A curve reached from a vertex is logged without an edge id, one reached as its edge's own
    // curve with it. The first edge's curve is degenerate too and adds to the log, so this
    // searches for the line instead of comparing the whole text.
    EXPECT_NE(log.find("INFO : degen pcurve " + std::to_string(next_curve) + " fixed\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("(edge " + std::to_string(next_edge) + ")"), std::string::npos)
        << "met as a neighbour first, never again as its own edge";
}

TEST_F(Degenerate_Brep, WithoutFixDegenTheCurvesStay)
{
    fix_degen = 0;
    EXPECT_EQ(fix_degenerate_pcurves(&model.block, 0), 0);
    EXPECT_EQ(curve()->npoints, 3);
    // An untouched slot still has its own index in he_id, which is how it differs from a marked
    // one.
    EXPECT_EQ(model.slots()[curve_id].he_id, curve_id);
    // With fix_degen at 0, even an id that is not a brep gives 0 and no error.
    EXPECT_EQ(fix_degenerate_pcurves(&model.block, model.face_ids[0]), 0) << "not a brep";
}

TEST_F(Degenerate_Brep, VerticesThatAreNoFoldBackAreLeft)
{
    // The corner (10, 10), away from the degenerate pcurve.
    const int face_id = model.face_ids[0];
    const GCO_Edge* edge = model.rec<GCO_Edge>(model.rec<GCO_Face>(face_id)->edgeptr[1]);
    const int vertex_id = edge->vertid[1];
    GCO_Vertex* v = model.rec<GCO_Vertex>(vertex_id);
    const Vec3 before = v->org;
    EXPECT_EQ(fix_vertex_fold_back(&model.block, face_id, vertex_id), 0) << "a square corner";
    EXPECT_EQ(v->org.x, before.x);
    // Three edges at the vertex.
    int32_t three[3] = {v->edgelist[0], v->edgelist[1], v->edgelist[1]};
    // The stack array is lent to the vertex for one call. The saved list and the count of 2 must
    // be put back, or the vertex would be left pointing to an array that ends with this test.
    // Repeating an edge id is enough here, as it is the count of three that matters.
    int32_t* saved = v->edgelist;
    v->edgelist = three;
    v->ncurves = 3;
    EXPECT_EQ(fix_vertex_fold_back(&model.block, face_id, vertex_id), 0);
    v->edgelist = saved;
    v->ncurves = 2;
    EXPECT_EQ(fix_vertex_fold_back(&model.block, face_id, edge_id), -1) << "not a vertex";
    EXPECT_EQ(fix_vertex_fold_back(&model.block, vertex_id, vertex_id), -1) << "not a face";
    // At (0, 0) the pcurve has no tangent: the evaluation fails.
    EXPECT_EQ(fix_vertex_fold_back(&model.block, face_id, model.rec<GCO_Edge>(edge_id)->vertid[0]),
              -1);
}

TEST_F(Degenerate_Brep, TangentsOfTwoCurves)
{
    // Edge 0 runs along x from (0,0), the curve of the last edge along y from (0,0).
    const GCO_Face* f = model.rec<GCO_Face>(model.face_ids[0]);
    const int other = model.rec<GCO_Edge>(f->edgeptr[3])->curvid;
    Curve_Tangent_Compare c;
    // Parameter 1.5 is the middle of the moving span, so the point is (5, 0, 0). The distance of 5
    // reaches to (0, 0), the nearest point of the other curve.
    ASSERT_EQ(compare_curve_tangents(&model.block, curve_id, other, 1.5, 1, 1, &c), 0);
    EXPECT_NEAR(c.cosine, 0.0, 1e-12);
    EXPECT_NEAR(c.pa[0], 5.0, 1e-12) << "half way along the second span";
    EXPECT_NEAR(c.distance, 5.0, 1e-9);
    // Against itself the distance is 0, so the second curve is not simply taken at its start,
    // which would give 5. The last sense of -1 turns the second tangent round, and the cosine goes
    // from 1 to -1.
    ASSERT_EQ(compare_curve_tangents(&model.block, curve_id, curve_id, 1.5, 1, -1, &c), 0);
    EXPECT_NEAR(c.cosine, -1.0, 1e-12);
    EXPECT_NEAR(c.distance, 0.0, 1e-12);
    // Its first span has no tangent.
    EXPECT_EQ(compare_curve_tangents(&model.block, curve_id, other, 0.5, 1, 1, &c), -1);
}

} // namespace
