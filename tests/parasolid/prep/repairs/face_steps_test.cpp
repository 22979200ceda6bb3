// Bow-tie psurfaces trimmed to the face's side of the collapsed knot line, loop vertices moved onto
// a nearby C0 knot line, shared loop corners given private vertices, and the error block.
#include "parasolid/prep/repairs/face_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/store/slot_block.h"
#include "tests/support/kernel/zid_records.h"

namespace {

using brep_fixtures::uv_segment;

// A degree-1 net of 4 columns (u knots 0 1 2 3) by 2 rows; the columns listed collapse to a
// point (x = column, y = z = 0).
GCO_Psurface* net_with_collapsed_columns(const std::vector<int>& collapsed)
{
    std::vector<double> pts;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            bool flat = false;
            for (int k : collapsed) flat = flat || k == c;
            pts.insert(pts.end(), {double(c), flat ? 0.0 : double(r), 0, 1});
        }
    return zid_records::psurface(1, 1, 4, 2, pts, {0, 1, 2, 3}, {0, 1});
}

// A degree-1 net of 2 columns by 4 rows (v knots 0 1 2 3); the rows listed collapse.
GCO_Psurface* net_with_collapsed_rows(const std::vector<int>& collapsed)
{
    std::vector<double> pts;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) {
            bool flat = false;
            for (int k : collapsed) flat = flat || k == r;
            pts.insert(pts.end(), {flat ? 0.0 : double(c), double(r), 0, 1});
        }
    return zid_records::psurface(1, 1, 2, 4, pts, {0, 1}, {0, 1, 2, 3});
}

// A brep of one face on the surface whose (u,v) loop is the box (no edges: entries of null
// geometry carrying the (u,v) curves).
struct One_Face {
    Slot_Block b;
    int brep, face, surface;
    One_Face(GCO_Psurface* ps, UvBox box)
    {
        const int32_t nf[1] = {1};
        int32_t fid[1] = {1};
        brep = b.add(GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 0, 1, nf, fid));
        face = b.add(GCO_FACE, create_face(GCO_FACE_FULL, brep, 2, 1, 4, 1));
        surface = b.add(GCO_PSURFACE, ps);
        GCO_Face* f = b.rec<GCO_Face>(face);
        f->nedges[0] = 4;
        const double cu[5] = {box.umin, box.umax, box.umax, box.umin, box.umin};
        const double cv[5] = {box.vmin, box.vmin, box.vmax, box.vmax, box.vmin};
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

TEST(Bow_Tie, KnotOfTheFirstCollapseWithAnOpenLineAfterIt)
{
    struct Case {
        const char* name;
        GCO_Psurface* ps;
        int in_u, in_v;
        double knot;
    } cases[] = {
        {"column at u 1 collapses, later ones open", net_with_collapsed_columns({1}), 1, 0, 1},
        {"columns at u 1 and 2 collapse: no open interior column after",
         net_with_collapsed_columns({1, 2}), 0, 0, 0},
        {"only the last column collapses", net_with_collapsed_columns({3}), 0, 0, 0},
        {"rows from v 1 to the last interior knot collapse", net_with_collapsed_rows({1, 2}), 0, 1,
         1},
        {"row at v 1 collapses, row at v 2 does not", net_with_collapsed_rows({1}), 0, 0, 0},
        {"only the last row collapses", net_with_collapsed_rows({3}), 0, 0, 0},
    };
    for (auto& c : cases) {
        int in_u = -1, in_v = -1;
        double knot = 0;
        find_bow_tie_knot(c.ps, 1e-5, &in_u, &in_v, &knot);
        EXPECT_EQ(in_u, c.in_u) << c.name;
        EXPECT_EQ(in_v, c.in_v) << c.name;
        if (c.in_u || c.in_v) {
            EXPECT_DOUBLE_EQ(knot, c.knot) << c.name;
        }
        GCO_Psurface* ps = c.ps;
        free_psurface(&ps);
    }
}

TEST(Bow_Tie, SurfaceTrimmedToTheFacesSideOfTheKnotOnly)
{
    {
        // The face lies at and above the collapsed knot u = 1: [1, 3].
        One_Face m(net_with_collapsed_columns({1}), UvBox{1.0, 0, 2.5, 1});
        EXPECT_EQ(trim_bow_tie_surfaces(m.b.block(), m.brep), 0);
        EXPECT_NEAR(m.range().umin, 1.0, 1e-12);
        EXPECT_NEAR(m.range().umax, 3.0, 1e-12);
    }
    {
        // The face straddles the knot: untouched.
        One_Face m(net_with_collapsed_columns({1}), UvBox{0.5, 0, 2.5, 1});
        EXPECT_EQ(trim_bow_tie_surfaces(m.b.block(), m.brep), 0);
        EXPECT_EQ(m.range().umin, 0.0);
        EXPECT_EQ(m.range().umax, 3.0);
        EXPECT_EQ(m.b.rec<GCO_Psurface>(m.surface)->ncols, 4);
    }
    {
        // Rows collapse from v 1 on; the face lies below: [0, 1].
        One_Face m(net_with_collapsed_rows({1, 2}), UvBox{0, 0.2, 1, 0.9});
        EXPECT_EQ(trim_bow_tie_surfaces(m.b.block(), m.brep), 0);
        EXPECT_NEAR(m.range().vmin, 0.0, 1e-12);
        EXPECT_NEAR(m.range().vmax, 1.0, 1e-12);
    }
    {
        // A collapse only at the last row is no bow tie.
        One_Face m(net_with_collapsed_rows({3}), UvBox{0, 0.2, 1, 0.9});
        EXPECT_EQ(trim_bow_tie_surfaces(m.b.block(), m.brep), 0);
        EXPECT_EQ(m.b.rec<GCO_Psurface>(m.surface)->nrows, 4);
    }
}

std::vector<double> point_at(GCO_Block* block, int surface, double u, double v)
{
    const double uv[2] = {u, v};
    std::vector<double> p(3);
    eval_surface_pts(block->gco_data, surface, 1, uv, p.data());
    return p;
}

std::vector<double> ends_of(GCO_Block* block, int curve)
{
    std::vector<double> e(6);
    curve_end_points(block->gco_data, curve, e.data());
    return e;
}

TEST(Knot_Line_Vertices, VerticesNearAC0KnotLineMoveOntoItWithBothEdgeEnds)
{
    // The cubic psurface has a C0 knot line at u = 1; the face's right side lies at u = 1.005.
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::cubic_psurface_face({0, 0, 0}, UvBox{0.5, 0, 1.005, 2})}, &m),
              0);
    GCO_Block* block = &m.block;
    const int face_id = m.face_ids[0];
    GCO_Face* face = m.rec<GCO_Face>(face_id);
    const int surface = face->surfid;
    const int bottom = face->edgeptr[0], right = face->edgeptr[1], top = face->edgeptr[2];
    ASSERT_EQ(process_brep_faces_for_ps(block, face_id, 0.05), 0);

    const std::vector<double> low = point_at(block, surface, 1.0, 0),
                              high = point_at(block, surface, 1.0, 2);
    const GCO_Edge* r = m.rec<GCO_Edge>(right);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR((&m.rec<GCO_Vertex>(r->vertid[0])->org.x)[k], low[k], 1e-9);
        EXPECT_NEAR((&m.rec<GCO_Vertex>(r->vertid[1])->org.x)[k], high[k], 1e-9);
        EXPECT_NEAR(ends_of(block, r->curvid)[k], low[k], 1e-9);
        EXPECT_NEAR(ends_of(block, r->curvid)[3 + k], high[k], 1e-9);
        // The bottom edge (forwards) ends at the low point, the top edge (backwards) ends there
        // at its end too.
        EXPECT_NEAR(ends_of(block, m.rec<GCO_Edge>(bottom)->curvid)[3 + k], low[k], 1e-9);
        EXPECT_NEAR(ends_of(block, m.rec<GCO_Edge>(top)->curvid)[3 + k], high[k], 1e-9);
    }
}

TEST(Knot_Line_Vertices, AOnePatchFaceIsUnchanged)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(
        brep_fixtures::build_one_shell_brep(
            {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 1, 1})}, &m),
        0);
    const GCO_Face* face = m.rec<GCO_Face>(m.face_ids[0]);
    const int e = face->edgeptr[1];
    const std::vector<double> before = ends_of(&m.block, m.rec<GCO_Edge>(e)->curvid);
    EXPECT_EQ(process_brep_faces_for_ps(&m.block, m.face_ids[0], 0.05), 0);
    EXPECT_EQ(ends_of(&m.block, m.rec<GCO_Edge>(e)->curvid), before);
}

TEST(Shared_Vertices, CornersAtAVertexOfThreeEdgesGetPrivateVertices)
{
    // Two plane faces side by side share an edge; the shared corner vertices have three edges.
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  brep_fixtures::tiles(
                      brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 2, 1}),
                      2, 1, 0),
                  &m),
              0);
    const int before = m.block.num_ents;
    ASSERT_EQ(split_shared_vertices(&m.block, m.solid_id), 0);
    // The two vertices of three edges each give one corner a private vertex.
    EXPECT_EQ(m.block.num_ents, before + 2);
    for (int id = before; id < m.block.num_ents; ++id) {
        const GCO_Vertex* v = m.rec<GCO_Vertex>(id);
        ASSERT_EQ(v->ncurves, 2);
        for (int k = 0; k < 2; ++k) {
            const GCO_Edge* e = m.rec<GCO_Edge>(v->edgelist[k]);
            EXPECT_TRUE(e->vertid[0] == id || e->vertid[1] == id);
        }
    }
    // No vertex lists an edge that does not end at it.
    for (int id = 1; id < m.block.num_ents; ++id) {
        if (m.block.gco_data[id].header->entity_type != GCO_VERTEX) continue;
        const GCO_Vertex* v = m.rec<GCO_Vertex>(id);
        for (int k = 0; k < v->ncurves; ++k) {
            const GCO_Edge* e = m.rec<GCO_Edge>(v->edgelist[k]);
            EXPECT_TRUE(e->vertid[0] == id || e->vertid[1] == id) << "vertex " << id;
        }
    }
}

TEST(Error_Block, SurfaceGreenAndEdgeCurvesRedOnLayersInTurn)
{
    One_Face m(net_with_collapsed_columns({}), UvBox{0, 0, 1, 1});
    GCO_Face* f = m.b.rec<GCO_Face>(m.face);
    for (int k = 0; k < 4; ++k) f->edgeptr[k] = k + 10; // positive entries (only the curves count)
    GCO_Block errors{};
    int layer = 5;
    ASSERT_EQ(add_face_to_error_block(&errors, &layer, m.b.block(), m.face), 0);
    ASSERT_EQ(errors.num_ents, 5);
    EXPECT_EQ(layer, 10);
    for (int id = 0; id < 5; ++id) {
        int kind = 0, colour = 0;
        ASSERT_EQ(get_colour_attribute(errors.gco_data, id, &kind, &colour), 0);
        EXPECT_EQ(colour, id == 0 ? 65280 : 16711680);
        EXPECT_EQ(errors.gco_data[id].header->usage, 'n');
        EXPECT_EQ(errors.gco_data[id].header->layer_number, 5 + id);
        EXPECT_EQ(errors.gco_data[id].header->entity_type, id == 0 ? GCO_PSURFACE : GCO_PCURVE);
    }
    EXPECT_EQ(add_face_to_error_block(&errors, &layer, m.b.block(), m.surface), -1);
    free_gco_block(&errors);
}

} // namespace
