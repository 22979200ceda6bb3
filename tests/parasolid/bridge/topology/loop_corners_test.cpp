// The loop-corner check: two edge curves of a loop that cross short of their common vertex
// raise the vertex's tolerance to cover the gap.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/ps_tolerances.h"
#include "parasolid/bridge/topology/tolerance_attributes.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"

namespace {

using brep_fixtures::Brep_Model;

// A triangle A V B: the curve of A -> V runs along the x axis past the origin to (k, 0, 0), the
// curve of V -> B along the y axis from (0, -k, 0); the two cross at the origin, short of the
// vertex V = (c, -c, 0), at the distance c sqrt 2.
struct Corner_Face {
    Brep_Model m;
    enum { A = 1, V, B, E1, C1, E2, C2, E3, C3, FACE };
    Corner_Face(double c, double k) : Corner_Face(c, k, Vec3{0, -k, 0}, Vec3{0, 1, 0}) {}
    // The curve of V -> B given by its ends.
    Corner_Face(double c, double k, Vec3 next_start, Vec3 next_end)
    {
        expand_gco_block(&m.block, 11);
        m.block.num_ents = 11;
        const Vec3 a{-1, 0, 0}, v{c, -c, 0}, b{0, 1, 0};
        const int32_t ea[2] = {E1, E3}, ev[2] = {E1, E2}, eb[2] = {E2, E3};
        put(A, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, &a.x, 0, 2, ea));
        put(V, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, &v.x, 0, 2, ev));
        put(B, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, &b.x, 0, 2, eb));
        edge(E1, C1, A, V, Vec3{-1, 0, 0}, Vec3{k, 0, 0});
        edge(E2, C2, V, B, next_start, next_end);
        edge(E3, C3, B, A, b, a);
        GCO_Face* f = create_face(GCO_FACE_FULL, 0, 0, 1, 3, 1);
        f->nedges[0] = 3;
        const int32_t loop[3] = {E1, E2, E3};
        for (int i = 0; i < 3; ++i) f->edgeptr[i] = loop[i], f->direction[i] = 1;
        put(FACE, GCO_FACE, f);
        const int32_t nfaces[1] = {1}, faces[1] = {FACE};
        put(0, GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, faces));
    }
    void put(int id, int type, void* record)
    {
        m.slots()[id].header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
        m.slots()[id].entity = record;
    }
    void edge(int id, int curve, int v0, int v1, Vec3 p, Vec3 q)
    {
        const double xyz[6] = {p.x, p.y, p.z, q.x, q.y, q.z};
        put(curve, GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, xyz, GCO_STRING_END));
        const int32_t faces[2] = {FACE, -1}, verts[2] = {v0, v1};
        put(id, GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 1, faces, verts));
    }
    std::vector<double> rows(int code)
    {
        std::vector<double> values;
        const GCO_Attributes* a = m.slots()[V].attributes;
        for (int r = 0; a != nullptr && r < a->count; ++r) {
            if (a->rows[r].code != code) continue;
            int n = 1;
            double value = 0;
            get_double_attribute_values(m.slots(), V, r, &n, &value);
            values.push_back(value);
        }
        return values;
    }
};

class Loop_Corners : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_bridge_settings();
        units_factor = 1.0;
    }
};

TEST_F(Loop_Corners, AGapInsideTheReachIsCoveredByVertexTol)
{
    const double d = 0.01 * std::sqrt(2.0);
    Corner_Face f(0.01, 0.02);
    EXPECT_EQ(check_loop_corner_crossing(&f.m.block, Corner_Face::FACE, 0, 1), 0);
    const std::vector<double> tol = f.rows(ATTR_VERTEX_TOL);
    ASSERT_EQ(tol.size(), 1u);
    EXPECT_NEAR(tol[0], 1.01 * d, 1e-9);
    // covered now: a second look changes nothing
    EXPECT_EQ(check_loop_corner_crossing(&f.m.block, Corner_Face::FACE, 0, 1), 0);
    EXPECT_EQ(f.rows(ATTR_VERTEX_TOL).size(), 1u);
    EXPECT_TRUE(f.rows(ATTR_VERTEX_TOL_MULT).empty());
}

TEST_F(Loop_Corners, ASmallerVertexTolGetsAFactor)
{
    const double d = 0.01 * std::sqrt(2.0);
    Corner_Face f(0.01, 0.02);
    add_named_double_attribute(f.m.slots(), Corner_Face::V, ATTR_VERTEX_TOL, ATTR_VERTEX_TOL_NAME,
                               0.005);
    EXPECT_EQ(check_loop_corner_crossing(&f.m.block, Corner_Face::FACE, 0, 1), 0);
    ASSERT_EQ(f.rows(ATTR_VERTEX_TOL_MULT).size(), 1u);
    EXPECT_NEAR(f.rows(ATTR_VERTEX_TOL_MULT)[0], 1.01 * d / 0.005, 1e-9);
    // the brep's pass then makes VERTEX_TOL the product
    Corner_Face g(0.01, 0.02);
    add_named_double_attribute(g.m.slots(), Corner_Face::V, ATTR_VERTEX_TOL, ATTR_VERTEX_TOL_NAME,
                               0.005);
    EXPECT_EQ(check_vertex_edge_curve_tolerances(&g.m.block, 0), 0);
    EXPECT_NEAR(g.rows(ATTR_VERTEX_TOL).at(0), 1.01 * d, 1e-9);
    // a VERTEX_TOL larger than the gap is left alone
    Corner_Face h(0.01, 0.02);
    add_named_double_attribute(h.m.slots(), Corner_Face::V, ATTR_VERTEX_TOL, ATTR_VERTEX_TOL_NAME,
                               0.02);
    EXPECT_EQ(check_loop_corner_crossing(&h.m.block, Corner_Face::FACE, 0, 1), 0);
    EXPECT_EQ(h.rows(ATTR_VERTEX_TOL), std::vector<double>{0.02});
    EXPECT_TRUE(h.rows(ATTR_VERTEX_TOL_MULT).empty());
}

TEST_F(Loop_Corners, GapsOutsideTheReachOrCornersInOrderAreNotRecorded)
{
    const struct {
        double c, k;
    } cases[] = {
        {0.1, 0.2}, // d = 0.141 beyond a = 0.1 mm
        {0.0, 0.0}, // the curves meet exactly at the vertex
    };
    for (const auto& c : cases) {
        Corner_Face f(c.c, c.k);
        EXPECT_EQ(check_loop_corner_crossing(&f.m.block, Corner_Face::FACE, 0, 1), 0) << c.c;
        EXPECT_TRUE(f.rows(ATTR_VERTEX_TOL).empty()) << c.c << " " << c.k;
    }
    // in inches a is 0.1 / 25.4: the 0.0141 gap is beyond it
    units_factor = 25.4;
    Corner_Face inch(0.01, 0.02);
    check_loop_corner_crossing(&inch.m.block, Corner_Face::FACE, 0, 1);
    EXPECT_TRUE(inch.rows(ATTR_VERTEX_TOL).empty());
}

TEST_F(Loop_Corners, ACornerWithoutAVertexCannotBeMeasured)
{
    Corner_Face f(0.01, 0.02);
    f.m.rec<GCO_Edge>(Corner_Face::E1)->vertid[1] = Corner_Face::C1; // a curve, not a vertex
    EXPECT_EQ(check_loop_corner_crossing(&f.m.block, Corner_Face::FACE, 0, 1), -1);
    EXPECT_EQ(check_vertex_edge_curve_tolerances(&f.m.block, 0), -1);
}

TEST_F(Loop_Corners, TheVertexAttributesDecideHowTheGapIsCovered)
{
    const double d = 0.01 * std::sqrt(2.0);
    const struct {
        double C, D, m;
        double want_C, want_m; // -1: no such row
    } cases[] = {
        {0.005, -1, 1.5, 0.005, 1.01 * d / 0.005}, // m C = 0.0075 < d: the factor grows
        {0.005, -1, 3.0, 0.005, 3.0},              // m C = 0.015 covers d
        {0.005, 0.02, -1, 0.02, -1},               // VERTEX_CURVE_TOL raises C past d
        {1e-10, -1, -1, 1e-9, 1.01 * d / 1e-9},    // a tiny C is taken as 1e-9
    };
    for (const auto& c : cases) {
        Corner_Face f(0.01, 0.02);
        GCO_Data* slots = f.m.slots();
        add_named_double_attribute(slots, Corner_Face::V, ATTR_VERTEX_TOL, ATTR_VERTEX_TOL_NAME,
                                   c.C);
        if (c.D > 0)
            add_named_double_attribute(slots, Corner_Face::V, ATTR_VERTEX_CURVE_TOL,
                                       ATTR_VERTEX_CURVE_TOL_NAME, c.D);
        if (c.m > 0)
            add_named_double_attribute(slots, Corner_Face::V, ATTR_VERTEX_TOL_MULT,
                                       ATTR_VERTEX_TOL_MULT_NAME, c.m);
        EXPECT_EQ(check_loop_corner_crossing(&f.m.block, Corner_Face::FACE, 0, 1), 0);
        EXPECT_NEAR(f.rows(ATTR_VERTEX_TOL).at(0), c.want_C, 1e-12) << c.C;
        const std::vector<double> m = f.rows(ATTR_VERTEX_TOL_MULT);
        if (c.want_m < 0)
            EXPECT_TRUE(m.empty()) << c.C;
        else
            EXPECT_NEAR(m.at(0), c.want_m, 1e-6 * c.want_m) << c.C;
    }
}

TEST_F(Loop_Corners, ParallelTangentsAtTheCorner)
{
    // the next curve goes on along +x: a smooth corner
    Corner_Face smooth(0.01, 0.02, Vec3{0.02, 0, 0}, Vec3{1, 0, 0});
    EXPECT_EQ(check_loop_corner_crossing(&smooth.m.block, Corner_Face::FACE, 0, 1), 0);
    EXPECT_TRUE(smooth.rows(ATTR_VERTEX_TOL).empty());
    // a hairpin: the next curve runs back along y = -0.05, never meeting the first
    Corner_Face hairpin(0.01, 0.02, Vec3{0.02, -0.05, 0}, Vec3{-1, -0.05, 0});
    EXPECT_EQ(check_loop_corner_crossing(&hairpin.m.block, Corner_Face::FACE, 0, 1), 0);
    EXPECT_TRUE(hairpin.rows(ATTR_VERTEX_TOL).empty());
    // the vertex on the first curve itself
    Corner_Face on(0.0, 0.02, Vec3{0.0, -0.05, 0}, Vec3{-1, -0.05, 0});
    EXPECT_EQ(check_loop_corner_crossing(&on.m.block, Corner_Face::FACE, 0, 1), 0);
    EXPECT_TRUE(on.rows(ATTR_VERTEX_TOL).empty());
}

} // namespace
