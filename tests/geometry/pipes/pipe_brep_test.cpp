// Pipe primitives made B-rep solids: the slot layout, the topology, the
// revolved and swept geometry, rings and the centre lines that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/pipes/pipe_brep.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using surface_test::Block;
using surface_test::kPi;
using surface_test::Log_Capture;

namespace {

// A model holding the centre-line curves in slots 1.. and the pipe in slot 0.
struct Pipe_Model {
    Block block;
    GCO_Data pipe{};
    explicit Pipe_Model(int curves) : block(curves + 1) {}
    void make_pipe(double outer, double inner, double tol = 0.01)
    {
        // Slot 0 is the pipe itself, so the centre line is slots 1 to n, taken in slot order.
        const int n = block.b.num_ents - 1;
        std::vector<int32_t> ids;
        for (int k = 1; k <= n; ++k) ids.push_back(k);
        GCO_Psol* ps = create_psol(GCO_FEATURE_FULL, PSOL_PIPE);
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
        ps->prim.ppipe =
            create_ppipe(GCO_FEATURE_FULL, fi, n, ids.data(), {outer, ""}, {inner, ""}, tol);
        free_feature_info(&fi);
        block.put(0, GCO_PSOL, ps);
        // The id 77 and layer 12 are marks the layout test looks for on the solid and on its
        // parts.
        block.b.gco_data[0].he_id = 77;
        block.b.gco_data[0].header->layer_number = 12;
        // Copied last, so that pipe carries the id as well. The copy shares its header and entity
        // pointers with slot 0.
        pipe = block.b.gco_data[0];
    }
};

// The result array of one conversion, freed with it.
struct Result {
    GCO_Data* slots = nullptr;
    int count = 0;
    ~Result()
    {
        // The bare array is wrapped in a block so that the block's own release routine can free
        // it. After a refused conversion this runs with null slots.
        GCO_Block b{slots, count, count, 0};
        free_gco_block(&b);
    }
    // A slot without a header gives -1, which equals no entity type, so loops over the whole array
    // can pass emptied slots and references to them show up as mismatches.
    int type(int id) const { return slots[id].header ? slots[id].header->entity_type : -1; }
    // The cast is unchecked: the caller has to name the record type that the slot really holds.
    template <typename T>
    T* rec(int id) const
    {
        return static_cast<T*>(slots[id].entity);
    }
};

GCO_String* line(const Vec3& a, const Vec3& b)
{
    const double p[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    return create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END);
}

// Arc of radius rc about centre in the xy plane from a0 to a1.
GCO_Conic* arc(double rc, const Vec3& centre, double a0, double a1)
{
    // Identity axes: the angles are radians, counter-clockwise from +x. The centre is handed over
    // as the address of x, so x, y and z must lie one after the other.
    const double orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return create_conic(GCO_CONIC_ARC, &centre.x, rc, a0, a1, orient);
}

// Slots without an entity are left out, so the sum of the counts can be below r.count, as it is
// for a ring.
std::map<int, int> type_counts(const Result& r)
{
    std::map<int, int> m;
    for (int id = 0; id < r.count; ++id)
        if (r.slots[id].entity) ++m[r.type(id)];
    return m;
}

// Largest |distance from the z axis - R| over a grid of every side surface.
double radial_error_z(const Result& r, double R)
{
    double worst = 0.0;
    for (int id = 0; id < r.count; ++id) {
        const int t = r.type(id);
        // Planes are skipped because their points lie inside the radius. The measure suits a solid
        // pipe about z only: an inner wall of radius 3 would count as an error of 2 against R = 5.
        if (t != GCO_SREVOLUTION && t != GCO_PSURFACE) continue;
        UvBox b;
        surface_uv_box(r.slots, id, &b);
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j) {
                // Seven steps from 0 to 6 include both ends of the domain, so the seams and the
                // end circles are sampled too.
                const double uv[2] = {b.umin + (b.umax - b.umin) * i / 6.0,
                                      b.vmin + (b.vmax - b.vmin) * j / 6.0};
                double P[3];
                EXPECT_EQ(eval_surface_pts(r.slots, id, 1, uv, P), 0);
                worst = std::max(worst, std::fabs(std::hypot(P[0], P[1]) - R));
            }
    }
    return worst;
}

TEST(PipeBrep, StraightSolidPipeHasTheTwentyFiveSlotLayout)
{
    Pipe_Model m(1);
    m.block.put(1, GCO_STRING, line({0, 0, 0}, {0, 0, 10}));
    m.make_pipe(5.0, 0.0);
    Result r;
    ASSERT_EQ(
        convert_pipe_to_brep(&m.pipe, m.block.slots(), m.block.b.num_ents, &r.slots, &r.count), 0);
    // One solid, then surface and face pairs in slots 1 to 8, edges 9 to 14, their curves 15 to 20
    // and vertices 21 to 24. In the cases tested here the count is 14 per piece and pass, 6 per
    // pass and 5 more: 14 + 6 + 5 = 25.
    ASSERT_EQ(r.count, 25);
    const std::map<int, int> want{{GCO_BREP, 1},        {GCO_PLANE, 2}, {GCO_FACE, 4},
                                  {GCO_SREVOLUTION, 2}, {GCO_EDGE, 6},  {GCO_CONIC, 4},
                                  {GCO_STRING, 2},      {GCO_VERTEX, 4}};
    EXPECT_EQ(type_counts(r), want);
    EXPECT_EQ(r.slots[0].he_id, 77);
    EXPECT_EQ(r.slots[0].header->usage, 'n');
    EXPECT_EQ(r.slots[5].header->usage, 'g');
    EXPECT_EQ(r.slots[5].header->layer_number, 12);
    const GCO_Brep* s = r.rec<GCO_Brep>(0);
    ASSERT_EQ(s->nshells, 1);
    ASSERT_EQ(s->nfaces[0], 4);
    EXPECT_EQ(std::vector<int>(s->faceid, s->faceid + 4), (std::vector<int>{2, 4, 6, 8}));
    // the seams are strings, every other edge curve a conic; every edge has two faces
    for (int k = 0; k < 6; ++k) {
        const GCO_Edge* e = r.rec<GCO_Edge>(9 + k);
        EXPECT_EQ(e->nface, 2);
        EXPECT_EQ(e->curvid, 15 + k);
        EXPECT_EQ(r.type(15 + k), k == 2 || k == 3 ? GCO_STRING : GCO_CONIC) << k;
    }
    // an outer pass along the pipe in u: dirn -1
    EXPECT_EQ(r.rec<GCO_Face>(4)->dirn, -1);
    // The start plane's normal points along the pipe, into the material, so the start face has -1
    // and the end face +1.
    EXPECT_EQ(r.rec<GCO_Face>(2)->dirn, -1);
    EXPECT_EQ(r.rec<GCO_Face>(8)->dirn, 1);
    EXPECT_LT(radial_error_z(r, 5.0), 1e-9);
}

TEST(PipeBrep, StartFrameOfALineAlongZ)
{
    Pipe_Model m(1);
    m.block.put(1, GCO_STRING, line({1, 2, 3}, {1, 2, 13}));
    m.make_pipe(2.0, 0.0);
    Result r;
    ASSERT_EQ(
        convert_pipe_to_brep(&m.pipe, m.block.slots(), m.block.b.num_ents, &r.slots, &r.count), 0);
    const GCO_Plane* p = r.rec<GCO_Plane>(1);
    // For a line up z the section axes are u = +y and v = -x, whose cross product is +z, the
    // pipe's direction. The plane is z - 3 = 0, hence c = 1 and d = -3.
    EXPECT_NEAR(p->uvec.x, 0, 1e-12);
    EXPECT_NEAR(p->uvec.y, 1, 1e-12);
    EXPECT_NEAR(p->vvec.x, -1, 1e-12);
    EXPECT_NEAR(p->vvec.y, 0, 1e-12);
    EXPECT_NEAR(p->c, 1, 1e-12);
    EXPECT_NEAR(p->d, -3, 1e-12);
    // vertex (0, 0) lies at angle 0 of the start section: P0 + r R
    const GCO_Vertex* v = r.rec<GCO_Vertex>(21);
    EXPECT_NEAR(v->org.x, 1, 1e-9);
    EXPECT_NEAR(v->org.y, 4, 1e-9);
    EXPECT_NEAR(v->org.z, 3, 1e-9);
    // Seam 1 is half a turn from seam 0, so y is 2 - 2 = 0 where the start vertex had 2 + 2 = 4.
    const GCO_Vertex* w = r.rec<GCO_Vertex>(24); // end, seam 1
    EXPECT_NEAR(w->org.y, 0, 1e-9);
    EXPECT_NEAR(w->org.z, 13, 1e-9);
}

TEST(PipeBrep, HollowPipeHasAnInnerPassWithReversedDomains)
{
    Pipe_Model m(1);
    m.block.put(1, GCO_STRING, line({0, 0, 0}, {0, 0, 10}));
    m.make_pipe(5.0, 3.0);
    Result r;
    ASSERT_EQ(
        convert_pipe_to_brep(&m.pipe, m.block.slots(), m.block.b.num_ents, &r.slots, &r.count), 0);
    // One piece with two passes: 14 * 2 + 6 * 2 + 5 = 45.
    ASSERT_EQ(r.count, 45);
    const GCO_Face* start = r.rec<GCO_Face>(2);
    ASSERT_EQ(start->ndom, 2);
    // Entries 0 and 1 are the outer half circles, 2 and 3 the inner ones, which run the other way
    // round because they bound the hole.
    EXPECT_EQ(start->direction[0], 1);
    EXPECT_EQ(start->direction[2], -1);
    EXPECT_EQ(start->direction[3], -1);
    // the inner half circles run backwards: half 0 from (-3, 0) to (3, 0)
    const GCO_Pcurve* inner = start->edgecurve[2];
    EXPECT_NEAR(inner->points[0], -3, 1e-12);
    EXPECT_NEAR(inner->points[4 * 6], 3, 1e-12);
    const GCO_Pcurve* outer = start->edgecurve[0];
    EXPECT_NEAR(outer->points[0], 5, 1e-12);
    // Points are stored four numbers apart, the fourth being the weight. A half circle is three
    // arcs of 60 degrees with seven control points. Point 3 is the middle arc's corner at 90
    // degrees, at 5 / cos 30 = 5.7735, and corner weights are cos 30.
    EXPECT_NEAR(outer->points[4 * 3 + 1], 5 / std::sin(kPi / 3), 1e-12);
    EXPECT_NEAR(outer->points[4 * 1 + 3], std::cos(kPi / 6), 1e-15);
    EXPECT_EQ(r.rec<GCO_Face>(4)->dirn, -1); // outer side
    EXPECT_EQ(r.rec<GCO_Face>(8)->dirn, 1);  // inner side
    // edges of the inner pass (from D + E = 13 + 6) name inner vertices
    EXPECT_EQ(r.rec<GCO_Edge>(19)->vertid[0], 13 + 24 + 4);
}

TEST(PipeBrep, InnerRadiusNotBelowOuterGivesOnePass)
{
    // An inner radius equal to or above the outer one is not refused: the pipe is built solid,
    // with the same 25 slots as for 0.
    for (double inner : {0.0, 5.0, 6.0}) {
        Pipe_Model m(1);
        m.block.put(1, GCO_STRING, line({0, 0, 0}, {10, 0, 0}));
        m.make_pipe(5.0, inner);
        Result r;
        ASSERT_EQ(
            convert_pipe_to_brep(&m.pipe, m.block.slots(), m.block.b.num_ents, &r.slots, &r.count),
            0);
        EXPECT_EQ(r.count, 25) << inner;
    }
}

TEST(PipeBrep, TwoArcsMakingACircleCloseIntoARing)
{
    Pipe_Model m(2);
    m.block.put(1, GCO_CONIC, arc(10, {0, 0, 0}, 0, kPi));
    m.block.put(2, GCO_CONIC, arc(10, {0, 0, 0}, kPi, 2 * kPi));
    m.make_pipe(2.0, 1.0);
    Result r;
    ASSERT_EQ(
        convert_pipe_to_brep(&m.pipe, m.block.slots(), m.block.b.num_ents, &r.slots, &r.count), 0);
    // The count is that of an open pipe with two pieces and two passes, 56 + 12 + 5 = 73. Closing
    // the ring empties slots but does not renumber the others.
    EXPECT_EQ(r.count, 14 * 2 * 2 + 6 * 2 + 5);
    const GCO_Brep* s = r.rec<GCO_Brep>(0);
    // Without end faces nothing joins the outer wall to the inner one, so each becomes a shell of
    // its own.
    ASSERT_EQ(s->nshells, 2);
    EXPECT_EQ(s->nfaces[0], 4);
    EXPECT_EQ(s->nfaces[1], 4);
    const std::map<int, int> counts = type_counts(r);
    EXPECT_EQ(counts.count(GCO_PLANE), 0u);
    EXPECT_EQ(counts.at(GCO_FACE), 8);
    EXPECT_EQ(counts.at(GCO_VERTEX), 8); // the end vertices left the solid
    // every vertex has four edges, every edge two faces of the solid
    for (int id = 0; id < r.count; ++id) {
        // Four edges meet at a vertex: two half circles of the section and the seams of the two
        // pieces.
        if (r.type(id) == GCO_VERTEX) {
            EXPECT_EQ(r.rec<GCO_Vertex>(id)->ncurves, 4) << id;
        }
        if (r.type(id) == GCO_EDGE) {
            const GCO_Edge* e = r.rec<GCO_Edge>(id);
            // An id still naming a removed end face or end vertex would read as -1 here.
            for (int f = 0; f < 2; ++f) EXPECT_EQ(r.type(e->faceid[f]), GCO_FACE) << id;
            for (int v = 0; v < 2; ++v) EXPECT_EQ(r.type(e->vertid[v]), GCO_VERTEX) << id;
        }
    }
    // the side surfaces lie at the tube radius from the bend circle
    for (int id = 0; id < r.count; ++id) {
        if (r.type(id) != GCO_SREVOLUTION) continue;
        UvBox b;
        surface_uv_box(r.slots, id, &b);
        for (int i = 0; i <= 4; ++i) {
            const double uv[2] = {b.umin + (b.umax - b.umin) * i / 4, (b.vmin + b.vmax) / 2};
            double P[3];
            ASSERT_EQ(eval_surface_pts(r.slots, id, 1, uv, P), 0);
            // Distance from the bend circle of radius 10: the point (12, 0, 0) gives 2, the outer
            // wall, and (11, 0, 0) gives 1, the inner one.
            const double d = std::hypot(std::hypot(P[0], P[1]) - 10.0, P[2]);
            EXPECT_TRUE(std::fabs(d - 2.0) < 1e-9 || std::fabs(d - 1.0) < 1e-9) << d;
        }
    }
}

TEST(PipeBrep, ThreeArcsOfACircleKeepTheirEndFaces)
{
    Pipe_Model m(3);
    for (int k = 0; k < 3; ++k)
        m.block.put(1 + k, GCO_CONIC, arc(10, {0, 0, 0}, k * 2 * kPi / 3, (k + 1) * 2 * kPi / 3));
    m.make_pipe(2.0, 0.0);
    Result r;
    ASSERT_EQ(
        convert_pipe_to_brep(&m.pipe, m.block.slots(), m.block.b.num_ents, &r.slots, &r.count), 0);
    // These arcs also return to their start, yet the pipe stays open: two side faces for each of
    // three pieces and two ends make 8.
    EXPECT_EQ(r.rec<GCO_Brep>(0)->nfaces[0], 2 * 3 + 2);
    // an arc piece runs around the section in u: outer dirn +1
    EXPECT_EQ(r.rec<GCO_Face>(4)->dirn, 1);
}

TEST(PipeBrep, LongSingleStringGoesTheSweptWay)
{
    Pipe_Model m(1);
    const double p[9] = {0, 0, 0, 0, 0, 10, 0, 10, 10};
    m.block.put(1, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 3, p, GCO_STRING_END));
    m.make_pipe(1.0, 0.0);
    Result r;
    ASSERT_EQ(
        convert_pipe_to_brep(&m.pipe, m.block.slots(), m.block.b.num_ents, &r.slots, &r.count), 0);
    // The conversion changes its input: the caller's string in slot 1 is a pcurve afterwards.
    EXPECT_EQ(m.block.b.gco_data[1].header->entity_type, GCO_PCURVE);
    // both segments swept: two pieces, four psurfaces
    EXPECT_EQ(type_counts(r).at(GCO_PSURFACE), 4);
    EXPECT_EQ(r.count, 14 * 2 + 6 + 5);
}

TEST(PipeBrep, RefusedCentreLinesNameTheType)
{
    struct Case {
        const char* name;
        std::vector<int> types;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"string then conic", {GCO_STRING, GCO_CONIC}, " - type 2\n"},
        {"comp_crv alone", {GCO_COMP_CRV}, " - type 44\n"},
    };
    for (const Case& c : cases) {
        Pipe_Model m(static_cast<int>(c.types.size()));
        for (size_t k = 0; k < c.types.size(); ++k) {
            const int id = static_cast<int>(k) + 1;
            if (c.types[k] == GCO_STRING) m.block.put(id, GCO_STRING, line({0, 0, 0}, {10, 0, 0}));
            // The arc starts at (10, 0, 0), where the line ends, and in the same direction, so the
            // refusal comes from the type and not from a gap or a kink.
            if (c.types[k] == GCO_CONIC)
                m.block.put(id, GCO_CONIC, arc(5, {10, 5, 0}, -kPi / 2, 0));
            if (c.types[k] == GCO_COMP_CRV) {
                const int32_t ids[1] = {0}, dirs[1] = {1}, cont[1] = {0};
                m.block.put(id, GCO_COMP_CRV, create_comp_crv(3700, 1, ids, dirs, cont, 0, -1.0));
            }
        }
        m.make_pipe(1.0, 0.0);
        Log_Capture log;
        Result r;
        EXPECT_EQ(
            convert_pipe_to_brep(&m.pipe, m.block.slots(), m.block.b.num_ents, &r.slots, &r.count),
            -1)
            << c.name;
        EXPECT_EQ(r.slots, nullptr);
        EXPECT_TRUE(log.has("Error - unsupported curve for split contour - type")) << log.text();
        EXPECT_TRUE(log.has(c.message)) << c.name << log.text();
        // The string was already turned into a pcurve before the conic was refused, so a failed
        // call also leaves the model changed.
        if (c.types[0] == GCO_STRING) {
            EXPECT_EQ(m.block.b.gco_data[1].header->entity_type, GCO_PCURVE);
        }
    }
}

} // namespace
