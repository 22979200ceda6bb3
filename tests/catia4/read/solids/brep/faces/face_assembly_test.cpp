// The assembly of a face from its edge slots (loops, dropped edges without a
// curve, edge records and vertices at the curve ends), the failure of a face
// without an outer loop, and the partial degeneracy repair of its psurface.
#include <string>
#include <vector>

#include "catia4/read/solids/brep/faces/face_assembly.h"
#include "catia4/read/solids/brep/face_repairs/partial_degeneracy.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "tests/support/catia4/catia4_model_builder.h"
#include "tests/support/catia4/uv_block_support.h"

namespace {

using namespace uv_support;

// The solid settings are global to the program, and a case below switches one of them on.
// Resetting them both before and after each test keeps a setting from reaching another test, also
// when a test ends early on a failed assertion.
class Catia4AssemblyTest : public Channel_Test {
protected:
    void SetUp() override
    {
        Channel_Test::SetUp();
        reset_catia4_solid_settings();
    }
    void TearDown() override
    {
        reset_catia4_solid_settings();
        Channel_Test::TearDown();
    }
};

// An edge slot as the face reader leaves it: the edge's (u,v) curve under an
// edge header, the element's number in he_id and its map entry.
int edge_slot(Uv_Block& u, const Slot_Spec& s, bool with_curve, int element, std::vector<int>& map)
{
    // Curve 0 stands for an edge without a 3D curve, which is what makes the assembly drop the
    // edge.
    const int curve = with_curve ? u.line(s.a, s.b) : 0;
    const int id = u.put(GCO_EDGE, u.uv(s.p, s.q, curve));
    u.block.gco_data[id].he_id = element;
    // The slot names its element and the map names the slot. A test that expects an edge to be
    // dropped has to look at both sides of this pair.
    map[element] = id;
    return id;
}

// Element numbers index the map directly, so it has one entry more than there are elements. Entry
// 0 holds the negated element count and the others start at -1, not read: for 10 elements, 11
// entries with map[0] = -10.
std::vector<int> entity_map(int elements)
{
    std::vector<int> map(static_cast<size_t>(elements) + 1, -1);
    map[0] = -elements;
    return map;
}

} // namespace

TEST_F(Catia4AssemblyTest, VerticesFollowTheLoopWhateverTheEdgeDirections)
{
    Uv_Block u;
    // On this plane (u,v) equals (x,y), so the (u,v) ends and the 3D ends of a slot can be written
    // with the same numbers.
    u.plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    std::vector<int> map = entity_map(10);
    // a triangle whose middle edge runs against the loop
    const std::vector<Slot_Spec> specs = {{{0, 0}, {2, 0}, {0, 0, 0}, {2, 0, 0}},
                                          {{0, 2}, {2, 0}, {0, 2, 0}, {2, 0, 0}},
                                          {{0, 2}, {0, 0}, {0, 2, 0}, {0, 0, 0}}};
    std::vector<int> edges;
    for (int k = 0; k < 3; ++k) edges.push_back(edge_slot(u, specs[k], true, 5 + k, map));
    const Bytes values = catia4_face_loops({3});
    // The builder takes the first free slot through next and moves it on. The block's own count
    // stays as it was until the caller stores next in it.
    int next = u.block.num_ents;
    const int f = next, A = f + 1;
    ASSERT_EQ(util_build_face(values.data(), 8, &next, 7, 0, edges.data(), 3, &u.block, map.data()),
              0)
        << text();
    u.block.num_ents = next;
    // Four slots are used: the face at f, then one vertex for each of the three corners, from A
    // on.
    EXPECT_EQ(next, f + 4);
    const GCO_Face* face = static_cast<GCO_Face*>(u.block.gco_data[f].entity);
    // The loop goes from (2,0) to (0,2) on its second side, while that edge runs from (0,2) to
    // (2,0), hence the -1 in the middle.
    EXPECT_EQ(std::vector<int>(face->direction, face->direction + 3), (std::vector<int>{1, -1, 1}));
    EXPECT_EQ(face->surfid, u.surface);
    auto vertid = [&](int k) {
        const GCO_Edge* e = static_cast<GCO_Edge*>(u.block.gco_data[edges[k]].entity);
        return std::vector<int>{e->vertid[0], e->vertid[1]};
    };
    EXPECT_EQ(vertid(0), (std::vector<int>{A, A + 1}));
    // Vertex ids are stored in the edge's own direction, not the loop's: the second edge starts at
    // corner 2 and ends at corner 1. Whoever walks the loop has to apply the face's direction
    // first.
    EXPECT_EQ(vertid(1), (std::vector<int>{A + 2, A + 1}));
    EXPECT_EQ(vertid(2), (std::vector<int>{A + 2, A}));
    const double corners[3][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    for (int k = 0; k < 3; ++k) {
        const GCO_Data& s = u.block.gco_data[A + k];
        ASSERT_EQ(s.header->entity_type, GCO_VERTEX);
        EXPECT_EQ(s.header->layer_number, 7);
        EXPECT_EQ(s.header->usage, 'g');
        const GCO_Vertex* v = static_cast<GCO_Vertex*>(s.entity);
        EXPECT_NEAR(v->org.x, corners[k][0], 1e-12);
        EXPECT_NEAR(v->org.y, corners[k][1], 1e-12);
        // Vertex k lies where loop slot k starts. Its list names the arriving edge first, then the
        // leaving one: for k = 0 these are edges[2] and edges[0].
        EXPECT_EQ(std::vector<int>(v->edgelist, v->edgelist + 2),
                  (std::vector<int>{edges[(k + 2) % 3], edges[k]}));
    }
}

TEST_F(Catia4AssemblyTest, AFaceWithoutOuterEdgesFailsUnlessReadFaceAllowsIt)
{
    struct Case {
        const char* name;
        bool read_face;
        int solid;
        int status;
    };
    // The switch alone is not enough: with it on, the face passes when the solid's slot is 0 and
    // still fails when it is -1.
    const Case cases[] = {{"no switch", false, 0, -1},
                          {"READ_FACE, owned", true, 0, 0},
                          {"READ_FACE, no owner", true, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catia4_solid_environment.face_failure_read_face = c.read_face;
        Uv_Block u;
        u.plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        std::vector<int> map = entity_map(20);
        std::vector<int> edges;
        // outer loop: two edges without 3D curves; inner loop: a triangle
        edges.push_back(edge_slot(u, {{0, 0}, {4, 0}, {}, {}}, false, 1, map));
        // The two outer edges run to (4,0) and back, both without a curve. Dropping them leaves
        // the outer loop with no edge, while the inner loop keeps its three.
        edges.push_back(edge_slot(u, {{4, 0}, {0, 0}, {}, {}}, false, 2, map));
        const std::vector<Slot_Spec> hole = {{{1, 1}, {1, 2}, {1, 1, 0}, {1, 2, 0}},
                                             {{1, 2}, {2, 1}, {1, 2, 0}, {2, 1, 0}},
                                             {{2, 1}, {1, 1}, {2, 1, 0}, {1, 1, 0}}};
        for (int k = 0; k < 3; ++k) edges.push_back(edge_slot(u, hole[k], true, 3 + k, map));
        const Bytes values = catia4_face_loops({2, 3});
        int next = u.block.num_ents;
        const int start = next;
        // The log grows over the cases, so the search starts at its present length. Otherwise a
        // message from an earlier case would satisfy the check.
        const size_t before = text().size();
        EXPECT_EQ(util_build_face(values.data(), 8, &next, 0, c.solid, edges.data(), 5, &u.block,
                                  map.data()),
                  c.status);
        u.block.num_ents = std::max(u.block.num_ents, next);
        EXPECT_NE(text().find("Error: Degenerate face found with no external edges\n", before),
                  std::string::npos);
        // the dropped edges' slots are emptied and their map entries reset
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(u.block.gco_data[edges[k]].he_id, -1);
            EXPECT_EQ(u.block.gco_data[edges[k]].entity, nullptr);
            EXPECT_EQ(map[1 + k], -1);
        }
        if (c.status == 0) {
            const GCO_Face* f = static_cast<GCO_Face*>(u.block.gco_data[start].entity);
            // The emptied outer loop keeps its place with a count of 0, so the hole remains loop 1
            // and does not become the outer one.
            EXPECT_EQ(f->nedges[0], 0);
            EXPECT_EQ(f->nedges[1], 3);
            // One face and three vertices: the dropped edges add no vertex slots.
            EXPECT_EQ(next, start + 4);
        } else {
            EXPECT_EQ(next, start);
            // Slots 2 to 4 hold elements 3 to 5, so the map index is again k + 1.
            for (int k = 2; k < 5; ++k) EXPECT_EQ(map[1 + k], -1); // the kept edges too
        }
    }
}

namespace {

// A cubic-in-v psurface of 6 rows and 2 columns whose rows 0 to 3 meet at
// column 0 (and at column 1 too when whole); v knots 0 0 0 1 2 3 3 3.
GCO_Psurface* collapsing_net(bool whole)
{
    double net[48];
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 2; ++c) {
            double* p = net + 8 * r + 4 * c;
            // Rows 0 to 3 share y = 0, and rows 4 and 5 lie at y = 1 and 2.
            const int row = r < 4 ? 0 : r - 3;
            p[0] = c;
            p[1] = row;
            // This height decides the case. At column 1 it is r unless whole is set, so there the
            // first four rows spread over z = 0 to 3 and only their column 0 points coincide.
            p[2] = whole || c == 0 ? 0 : r;
            p[3] = 1;
        }
    // Each knot vector holds poles + degree - 1 values, without the extra outer knot at either
    // end: 2 + 1 - 1 = 2 for u and 6 + 3 - 1 = 8 for v.
    const double uk[2] = {0, 1}, vk[8] = {0, 0, 0, 1, 2, 3, 3, 3}, origin[3] = {0, 0, 0};
    return create_psurface(GCO_PSURFACE_NURBS, 1, 3, 2, 6, net, 0.0, uk, vk, origin, 0, 0, 0, 0, 0,
                           0, 0);
}

} // namespace

TEST_F(Catia4AssemblyTest, CollapsedFirstRowsAreTrimmedAwayACornerIsMarked)
{
    GCO_Psurface* whole = collapsing_net(true);
    fix_psurface_partial_degen(whole, 1e-3);
    EXPECT_LT(whole->nrows, 6); // the first span cut away, trimmed to [V[3], V[7]] = [1, 3]
    EXPECT_DOUBLE_EQ(whole->vknots[0], 1.0);
    // With degree 3 there are nrows + 2 knots, so nrows + 1 is the last index whatever number of
    // rows the trim leaves.
    EXPECT_DOUBLE_EQ(whole->vknots[whole->nrows + 1], 3.0);
    EXPECT_EQ(whole->partial_degeneracy, 0);
    EXPECT_EQ(run_status.read_status, 0);
    free_psurface(&whole);

    for (int level : {0, 200}) {
        SCOPED_TRACE(level);
        debug_level = level;
        // The pass at level 0 leaves the status at 1. Without this reset the pass at level 200,
        // which expects 0, would see the old value.
        run_status.read_status = 0;
        GCO_Psurface* corner = collapsing_net(false);
        const size_t before = text().size();
        fix_psurface_partial_degen(corner, 1e-3);
        // A net that collapses at one column only is not trimmed: it keeps its six rows and gets
        // the mark instead.
        EXPECT_EQ(corner->nrows, 6);
        EXPECT_EQ(corner->partial_degeneracy, GCO_PDEGEN_PARTIAL);
        EXPECT_EQ(run_status.read_status, level == 200 ? 0 : 1);
        EXPECT_NE(text().find("Surface partial degeneracy located\n", before), std::string::npos);
        free_psurface(&corner);
    }
}

TEST_F(Catia4AssemblyTest, TheFacesSurfaceKeepsTheMarkAsPdegen)
{
    Uv_Block u;
    u.surface = u.put(GCO_PSURFACE, collapsing_net(false));
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, u.surface, 0, 1, 1);
    const int face = u.put(GCO_FACE, f);
    // The call is given the face's slot, yet the result is looked up on the surface's slot, which
    // the face refers to.
    util_face_pdegen(&u.block, face, 1e-3);
    int row = 0;
    // The row found here is needed to read the value, so a missing attribute has to stop the test.
    ASSERT_EQ(find_attribute(u.block.gco_data, u.surface, GCO_ATTR_PDEGEN_CODE, &row), 0);
    int32_t value = 0;
    int n = 1;
    get_int_attribute_values(u.block.gco_data, u.surface, row, &n, &value);
    EXPECT_EQ(value, GCO_PDEGEN_PARTIAL);
    // the code itself is cleared: the attribute is the lasting mark
    EXPECT_EQ(static_cast<GCO_Psurface*>(u.block.gco_data[u.surface].entity)->partial_degeneracy,
              0);
    EXPECT_EQ(run_status.read_status, 1);
}
