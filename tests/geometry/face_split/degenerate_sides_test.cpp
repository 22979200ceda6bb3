// Vertex loops at the poles that faces on degenerate closed surfaces enclose.
#include "geometry/face_split/degenerate_sides.h"

#include <gtest/gtest.h>

#include "gco/store/gco_header.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/fixer/core2_fixtures.h"

using namespace core2_test;

namespace {

const double kH = 0.5 * kPi;

// A model with a surface and a face on it whose entries carry the given (u,v)
// segments (edge ids 1, 2, ... that are never read; negative ids are vertex
// loops).
struct Pole_Face {
    Model m;
    int surf, face;
    Pole_Face(int type, void* surface, const std::vector<int>& nedges,
              const std::vector<std::vector<double>>& segs, std::vector<int> ids = {})
        : m(40)
    {
        surf = m.add(type, surface);
        if (ids.empty())
            for (size_t k = 0; k < segs.size(); ++k) ids.push_back(static_cast<int>(k) + 1);
        GCO_Face* f = make_face(surf, nedges, ids);
        for (size_t k = 0; k < segs.size(); ++k)
            f->edgecurve[k] = uv_line(segs[k][0], segs[k][1], segs[k][2], segs[k][3]);
        face = m.add(GCO_FACE, f);
    }
    GCO_Face* f() { return m.rec<GCO_Face>(face); }
    std::vector<int> entries() { return m.entries_of(face); }
    std::vector<double> seg(int k)
    {
        const GCO_Pcurve* c = f()->edgecurve[k];
        return {c->points[0], c->points[1], c->points[4], c->points[5]};
    }
};

// A sphere-like psurface about z, closed in u and collapsed along its first
// and last rows (the poles): 5 columns round a square, 3 rows.
GCO_Psurface* pole_net()
{
    return make_net(1, 1, {0, 1, 2, 3, 4}, {0, 1, 2}, [](int i, int j) {
        if (i != 1) return std::vector<double>{0, 0, i == 0 ? -1.0 : 1.0};
        const double a = 0.5 * kPi * (j % 4);
        return std::vector<double>{std::cos(a), std::sin(a), 0};
    });
}

// A cone about z with its apex at (0, 0, 1): degenerate at u = 0 only.
GCO_Srev* apex_cone()
{
    return srev_about_z(GCO_STRING, line_string(0, 0, 1, 1, 0, 0), 0.0, 2 * kPi);
}

} // namespace

TEST(ProcessDegenerateUSides, HemisphereGetsItsPoleByTheSenseOfItsLoop)
{
    struct Case {
        double v0, v1;
        double pole_z;
        std::vector<double> line;
    } cases[] = {
        {0, 2 * kPi, -1.0, {-kH, 2 * kPi, -kH, 0}}, // running +v: the south pole (umin)
        {2 * kPi, 0, 1.0, {kH, 0, kH, 2 * kPi}},    // running -v: the north pole (umax)
    };
    for (const Case& c : cases) {
        Pole_Face p(GCO_SPHERE, sphere(1.0), {1}, {{0, c.v0, 0, c.v1}});
        p.m.rec<GCO_Face>(p.face)->solid = 7;
        int next = p.m.next;
        ASSERT_EQ(process_degenerate_u_sides(3, p.f(), &p.m.b, &next), 0);
        ASSERT_EQ(p.f()->ndom, 2);
        EXPECT_EQ(next, p.m.next + 1);
        const int vid = p.m.next;
        EXPECT_EQ(p.entries(), (std::vector<int>{-vid, 1}));
        EXPECT_EQ(p.f()->nedges[0], 1);
        EXPECT_EQ(p.seg(0), c.line);
        const GCO_Header* h = p.m[vid].header;
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->entity_type, GCO_VERTEX);
        EXPECT_EQ(h->layer_number, 1);
        EXPECT_EQ(h->realm, 'm');
        EXPECT_EQ(h->status, 'y');
        EXPECT_EQ(h->visible, 'y');
        EXPECT_EQ(h->usage, 'g');
        EXPECT_EQ(p.m[vid].he_id, 0);
        const GCO_Vertex* v = p.m.rec<GCO_Vertex>(vid);
        EXPECT_NEAR(v->org.z, c.pole_z, 1e-12);
        EXPECT_EQ(v->solid, 7);
        EXPECT_EQ(v->ncurves, 0);
        // A second run adds nothing: the vertex loop wraps the other way.
        ASSERT_EQ(process_degenerate_u_sides(3, p.f(), &p.m.b, &next), 0);
        EXPECT_EQ(p.f()->ndom, 2);
        EXPECT_EQ(next, vid + 1);
    }
}

TEST(ProcessDegenerateUSides, BandOfOppositeLoopsEnclosesNoPole)
{
    // Lower loop at u = -0.5 running -v, upper at u = 0.5 running +v.
    Pole_Face p(GCO_SPHERE, sphere(1.0), {1, 1},
                {{-0.5, 2 * kPi, -0.5, 0}, {0.5, 0, 0.5, 2 * kPi}});
    int next = p.m.next;
    ASSERT_EQ(process_degenerate_u_sides(3, p.f(), &p.m.b, &next), 0);
    EXPECT_EQ(p.f()->ndom, 2);
    EXPECT_EQ(next, p.m.next);
}

TEST(ProcessDegenerateUSides, PoleWantedOnASideThatIsNotDegenerate)
{
    // A cone degenerate at its apex (u = 0): a loop at the rim running -v
    // wants a pole at u = 1.
    Pole_Face p(GCO_SREVOLUTION, apex_cone(), {1}, {{1, 2 * kPi, 1, 0}});
    Log_Capture log;
    int next = p.m.next;
    EXPECT_EQ(process_degenerate_u_sides(1, p.f(), &p.m.b, &next), -1);
    EXPECT_TRUE(log.has("WARN : Unable to process degenerate surface edges for surface id " +
                        std::to_string(p.surf)));
    EXPECT_EQ(p.f()->ndom, 1);
    EXPECT_EQ(next, p.m.next);
}

TEST(ProcessDegenerateUSides, NoWrappingLoopOnASurfaceClosedInVOnly)
{
    // A sphere: two domains, the first clockwise in (u,v), asks for both
    // poles (umax first); one domain, or a counter-clockwise first, nothing.
    const std::vector<double> cw[4] = {
        {-0.5, 1, -0.5, 2}, {-0.5, 2, 0.5, 2}, {0.5, 2, 0.5, 1}, {0.5, 1, -0.5, 1}};
    const std::vector<double> ccw[4] = {
        {-0.5, 1, 0.5, 1}, {0.5, 1, 0.5, 2}, {0.5, 2, -0.5, 2}, {-0.5, 2, -0.5, 1}};
    const std::vector<double> hole[4] = {
        {-0.1, 3, -0.1, 3.2}, {-0.1, 3.2, 0.1, 3.2}, {0.1, 3.2, 0.1, 3}, {0.1, 3, -0.1, 3}};
    struct Case {
        const std::vector<double>* first;
        bool second;
        int ndom;
    } cases[] = {{cw, true, 4}, {cw, false, 1}, {ccw, true, 2}};
    for (const Case& c : cases) {
        std::vector<std::vector<double>> segs(c.first, c.first + 4);
        if (c.second) segs.insert(segs.end(), hole, hole + 4);
        Pole_Face p(GCO_SPHERE, sphere(1.0),
                    c.second ? std::vector<int>{4, 4} : std::vector<int>{4}, segs);
        int next = p.m.next;
        ASSERT_EQ(process_degenerate_u_sides(3, p.f(), &p.m.b, &next), 0);
        ASSERT_EQ(p.f()->ndom, c.ndom);
        if (c.ndom == 4) {
            EXPECT_EQ(p.seg(0), (std::vector<double>{kH, 0, kH, 2 * kPi}));
            EXPECT_EQ(p.seg(1), (std::vector<double>{-kH, 2 * kPi, -kH, 0}));
            EXPECT_NEAR(p.m.rec<GCO_Vertex>(-p.f()->edgeptr[0])->org.z, 1.0, 1e-12);
        }
    }
    // Degenerate on one side only: the loops enclose both poles, -1.
    Pole_Face p(GCO_SPHERE, sphere(1.0), {4, 4},
                std::vector<std::vector<double>>{cw[0], cw[1], cw[2], cw[3], hole[0], hole[1],
                                                 hole[2], hole[3]});
    Log_Capture log;
    int next = p.m.next;
    EXPECT_EQ(process_degenerate_u_sides(1, p.f(), &p.m.b, &next), -1);
    EXPECT_TRUE(log.has("Unable to process degenerate surface edges for surf id"));
}

TEST(ProcessDegenerateVSides, ClockwiseDomainsOnAPoleNet)
{
    // Closed in u (0 .. 4), degenerate at both v sides (0 and 2).
    const std::vector<std::vector<double>> square = {
        {1, 0.5, 1, 1.5}, {1, 1.5, 3, 1.5}, {3, 1.5, 3, 0.5}, {3, 0.5, 1, 0.5}};
    const std::vector<std::vector<double>> hole = {
        {2, 0.9, 2.1, 0.9}, {2.1, 0.9, 2.1, 1.0}, {2.1, 1.0, 2, 1.0}, {2, 1.0, 2, 0.9}};
    {
        Pole_Face p(GCO_PSURFACE, pole_net(), {4}, square);
        int next = p.m.next;
        ASSERT_EQ(process_degenerate_v_sides(3, p.f(), &p.m.b, &next), 0);
        EXPECT_EQ(p.f()->ndom, 1);
    }
    std::vector<std::vector<double>> both = square;
    both.insert(both.end(), hole.begin(), hole.end());
    Pole_Face p(GCO_PSURFACE, pole_net(), {4, 4}, both);
    int next = p.m.next;
    ASSERT_EQ(process_degenerate_v_sides(3, p.f(), &p.m.b, &next), 0);
    ASSERT_EQ(p.f()->ndom, 4);
    EXPECT_EQ(p.seg(0), (std::vector<double>{4, 2, 0, 2})); // vmax first
    EXPECT_EQ(p.seg(1), (std::vector<double>{0, 0, 4, 0}));
    EXPECT_NEAR(p.m.rec<GCO_Vertex>(-p.f()->edgeptr[0])->org.z, 1.0, 1e-12);
    EXPECT_NEAR(p.m.rec<GCO_Vertex>(-p.f()->edgeptr[1])->org.z, -1.0, 1e-12);
}

TEST(ProcessDegenerateUSides, NewVerticesGoWhereTheCounterSaysOnceTheBlockHasRoom)
{
    // A counter beyond the block grows it; a counter on a slot in use is
    // refused, the face unchanged.
    Pole_Face p(GCO_SPHERE, sphere(1.0), {1}, {{0, 0, 0, 2 * kPi}});
    int next = p.m.b.max_ents + 3;
    ASSERT_EQ(process_degenerate_u_sides(3, p.f(), &p.m.b, &next), 0);
    EXPECT_GE(p.m.b.max_ents, next);
    EXPECT_EQ(p.m.b.num_ents, next);
    EXPECT_EQ(p.m[next - 1].header->entity_type, GCO_VERTEX);
    Pole_Face q(GCO_SPHERE, sphere(1.0), {1}, {{0, 0, 0, 2 * kPi}});
    int taken = q.surf;
    EXPECT_EQ(process_degenerate_u_sides(3, q.f(), &q.m.b, &taken), -1);
    EXPECT_EQ(taken, q.surf);
    EXPECT_EQ(q.f()->ndom, 1);
    EXPECT_EQ(q.m.type(q.surf), GCO_SPHERE);
    // Both poles wanted, the first vertex's slot free and the second's taken
    // (slot 0 is free, slot 1 holds the surface): the first slot is emptied
    // again and the face keeps its domains.
    const std::vector<std::vector<double>> segs = {
        {-0.5, 1, -0.5, 2},   {-0.5, 2, 0.5, 2},     {0.5, 2, 0.5, 1},   {0.5, 1, -0.5, 1},
        {-0.1, 3, -0.1, 3.2}, {-0.1, 3.2, 0.1, 3.2}, {0.1, 3.2, 0.1, 3}, {0.1, 3, -0.1, 3}};
    Pole_Face r(GCO_SPHERE, sphere(1.0), {4, 4}, segs);
    int zero = 0;
    const int before = r.m.b.num_ents;
    EXPECT_EQ(process_degenerate_u_sides(3, r.f(), &r.m.b, &zero), -1);
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(r.m[0].header, nullptr);
    EXPECT_EQ(r.m[0].entity, nullptr);
    EXPECT_EQ(r.m.b.num_ents, before);
    EXPECT_EQ(r.f()->ndom, 2);
}

TEST(ProcessDegenerateSurfaceEdges, StepsRunAndTheLastStepIsTheAnswer)
{
    // A cone of a line generator (no edge split): the rim loop running +v
    // gets the apex's vertex loop, 0.
    {
        Pole_Face p(GCO_SREVOLUTION, apex_cone(), {1}, {{1, 0, 1, 2 * kPi}});
        int next = p.m.next;
        EXPECT_EQ(process_degenerate_surface_edges(&p.m.b, p.face, 0, 1, 1, 0, &next), 0);
        ASSERT_EQ(p.f()->ndom, 2);
        EXPECT_NEAR(p.m.rec<GCO_Vertex>(-p.f()->edgeptr[0])->org.z, 1.0, 1e-12);
    }
    // A sphere: its edges are to be split at the poles first, which cannot be
    // done yet; the loop still gets its vertex loop, and that last step's 0 is
    // the result.
    {
        Pole_Face p(GCO_SPHERE, sphere(1.0), {1}, {{0, 0, 0, 2 * kPi}});
        int next = p.m.next;
        EXPECT_EQ(process_degenerate_surface_edges(&p.m.b, p.face, 0, 1, 3, 0, &next), 0);
        EXPECT_EQ(p.f()->ndom, 2);
    }
    // Nothing to do: closed in no direction, or degenerate on no side.
    Pole_Face p(GCO_SREVOLUTION, apex_cone(), {1}, {{1, 0, 1, 2 * kPi}});
    int next = p.m.next;
    EXPECT_EQ(process_degenerate_surface_edges(&p.m.b, p.face, 0, 0, 1, 0, &next), 0);
    EXPECT_EQ(process_degenerate_surface_edges(&p.m.b, p.face, 0, 1, 0, 0, &next), 0);
    EXPECT_EQ(p.f()->ndom, 1);
}

TEST(RebuildVertexLoopCurves, LoopsTakeTheLineOfTheirVertexSide)
{
    Pole_Face p(GCO_SPHERE, sphere(1.0), {1, 1}, {{0, 0, 0, 0}, {0, 0, 0, 0}});
    const int south = p.m.vertex(0, 0, -1), north = p.m.vertex(0, 0, 1);
    p.f()->edgeptr[0] = -north;
    p.f()->edgeptr[1] = -south;
    const UvBox box{-kH, 0, kH, 2 * kPi};
    ASSERT_EQ(rebuild_vertex_loop_curves(&p.m.b, p.f(), box, 1), 0);
    EXPECT_EQ(p.seg(0), (std::vector<double>{kH, 0, kH, 2 * kPi}));
    EXPECT_EQ(p.seg(1), (std::vector<double>{-kH, 2 * kPi, -kH, 0}));
    // A vertex at the equator, as near one pole as the other: its curve's
    // start decides.
    const int middle = p.m.vertex(1, 0, 0);
    p.f()->edgeptr[0] = -middle;
    free_pcurve(&p.f()->edgecurve[0]);
    p.f()->edgecurve[0] = uv_line(1.0, 3, 1.0, 4);
    ASSERT_EQ(rebuild_vertex_loop_curves(&p.m.b, p.f(), box, 1), 0);
    EXPECT_EQ(p.seg(0), (std::vector<double>{kH, 0, kH, 2 * kPi}));
    // A loop whose vertex is missing.
    p.f()->edgeptr[0] = -p.surf;
    Log_Capture log;
    EXPECT_EQ(rebuild_vertex_loop_curves(&p.m.b, p.f(), box, 1), -1);
    EXPECT_TRUE(log.has("Error in processing vertex loop domain surface id"));
}

TEST(DomainIntegrals, SignedAreasOfALoop)
{
    // The unit square counter-clockwise: u dv sums to +2, v du to -2.
    Pole_Face p(GCO_SPHERE, sphere(1.0), {4},
                {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}});
    double a = 0;
    ASSERT_EQ(domain_u_dv_integral(p.f(), 0, &a), 0);
    EXPECT_NEAR(a, 2.0, 1e-12);
    ASSERT_EQ(pcurve_area_yx(p.f()->edgecurve[1], &a), 0); // (1,0) to (1,1): 1 x 2
    EXPECT_NEAR(a, 2.0, 1e-12);
    ASSERT_EQ(domain_v_du_integral(p.f(), 0, &a), 0);
    EXPECT_NEAR(a, -2.0, 1e-12);
    EXPECT_EQ(domain_u_dv_integral(p.f(), 1, &a), -1);
}

TEST(CloseSeamLoopAtPoles, OneSeamEdgeUsedTwice)
{
    // Closed in u (0 .. 1), v from 0 to 1: the seam edge runs from vmin to
    // vmax at u = 1 and back at u = 0; both junctions lie on v sides.
    const UvBox box{0, 0, 1, 1};
    Pole_Face p(GCO_SPHERE, sphere(1.0), {2}, {{1, 0, 1, 1}, {0, 1, 0, 0}}, {5, 5});
    ASSERT_EQ(close_seam_loop_at_poles(p.f(), box), 0);
    EXPECT_EQ(p.entries(), (std::vector<int>{0, 5, 0, 5}));
    EXPECT_EQ(p.seg(0), (std::vector<double>{0, 0, 1, 0}));
    EXPECT_EQ(p.seg(2), (std::vector<double>{1, 1, 0, 1}));
    Pole_Face q(GCO_SPHERE, sphere(1.0), {2}, {{1, 0, 1, 1}, {0, 1, 0, 0}}, {5, 6});
    EXPECT_EQ(close_seam_loop_at_poles(q.f(), box), -1);
}

TEST(ProcessDegenerateUSides, LoopsStartingTogetherOrderedByPosition)
{
    // Two loops starting at v = 0: a band (lower at u = -0.5 running -v, upper
    // at 0.5 running +v) holds no pole; the face outside them (lower running
    // +v, upper -v) holds both, the high one first.
    struct Case {
        double lower_dir, upper_dir;
        int ndom;
    } cases[] = {{-1, 1, 2}, {1, -1, 4}};
    for (const Case& c : cases) {
        Pole_Face p(GCO_SPHERE, sphere(1.0), {1, 1},
                    {{0.5, 0, 0.5, c.upper_dir * 2 * kPi}, {-0.5, 0, -0.5, c.lower_dir * 2 * kPi}});
        int next = p.m.next;
        ASSERT_EQ(process_degenerate_u_sides(3, p.f(), &p.m.b, &next), 0);
        ASSERT_EQ(p.f()->ndom, c.ndom);
        if (c.ndom == 4) {
            EXPECT_NEAR(p.m.rec<GCO_Vertex>(-p.f()->edgeptr[0])->org.z, 1.0, 1e-12);
            EXPECT_NEAR(p.m.rec<GCO_Vertex>(-p.f()->edgeptr[1])->org.z, -1.0, 1e-12);
        }
    }
}

TEST(ProcessDegenerateUSides, SurfaceClosedBothWaysWeighsItsDomains)
{
    // On a torus (closed in u and v), taking its u sides as degenerate: a
    // clockwise outer domain with a smaller counter-clockwise hole asks for
    // both poles; the counter-clockwise domain alone, or a hole larger than
    // the outer domain, asks for none.
    const std::vector<std::vector<double>> cw = {
        {1, 1, 1, 3}, {1, 3, 3, 3}, {3, 3, 3, 1}, {3, 1, 1, 1}};
    const std::vector<std::vector<double>> ccw = {
        {1, 1, 3, 1}, {3, 1, 3, 3}, {3, 3, 1, 3}, {1, 3, 1, 1}};
    auto hole = [](double s) {
        const double a = 2 - s, b = 2 + s;
        return std::vector<std::vector<double>>{
            {a, a, b, a}, {b, a, b, b}, {b, b, a, b}, {a, b, a, a}};
    };
    struct Case {
        std::vector<std::vector<double>> outer;
        double hole;
        int ndom;
    } cases[] = {{cw, 0.2, 4}, {ccw, 0.0, 1}, {cw, 1.5, 2}};
    for (const Case& c : cases) {
        std::vector<std::vector<double>> segs = c.outer;
        std::vector<int> nedges = {4};
        if (c.hole > 0) {
            const auto h = hole(c.hole);
            segs.insert(segs.end(), h.begin(), h.end());
            nedges.push_back(4);
        }
        Pole_Face p(GCO_TORUS, torus(3.0, 1.0), nedges, segs);
        int next = p.m.next;
        ASSERT_EQ(process_degenerate_u_sides(3, p.f(), &p.m.b, &next), 0);
        EXPECT_EQ(p.f()->ndom, c.ndom) << c.hole;
    }
}

TEST(ProcessDegenerateSurfaceEdges, FaceWithoutUvDataThatCannotBeBuilt)
{
    // The cone's rim edge without (u,v) curves: the entry builds them first.
    // The edge's curve is a string of one point, of which no (u,v) curve can
    // be made, so the face is left as it was and -1 comes back with the
    // builder's message.
    Model m(40);
    const int surf = m.add(GCO_SREVOLUTION, apex_cone());
    const int v = m.vertex(1, 0, 0);
    const double rim[3] = {1, 0, 0};
    const int e =
        m.edge(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 1, rim, GCO_STRING_END), v, v);
    const int face = m.face(surf, {1}, {e}, {1});
    m.link();
    int next = m.next;
    Log_Capture log;
    EXPECT_EQ(process_degenerate_surface_edges(&m.b, face, 0, 1, 1, 0, &next), -1);
    EXPECT_TRUE(log.has("Error in generation of face " + std::to_string(face) + " edge data"));
    EXPECT_EQ(m.rec<GCO_Face>(face)->ndom, 1);
    EXPECT_EQ(next, m.next);
}
