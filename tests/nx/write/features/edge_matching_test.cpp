// The feature edge matcher on real stand-in bodies (prisms extruded from line profiles, so that a
// profile with collinear sides gives split edges and a cut corner a short bridge edge) against
// ZID parent edges made in the gco block: whole edges and their senses, split pieces, an edge
// over two candidates, an edge longer than its ZID edge, bridges, ribbons, the variable fillet's
// parameters as a working copy, the diagnostic points and traces, reference curves and failures.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/topology_records.h"
#include "nx/write/features/edge_matching.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_refsets.h"
#include "runtime/settings.h"
#include "tests/nx/write/features/analytic_primitives_test_support.h"
#include "tests/nx/write/features/forms/edge_feature_test_support.h"

namespace {

using creators_test::has;
using creators_test::occurrences;

struct P2 {
    double x, y;
};

struct Matched {
    int status = 0;
    int count = 0;
    bool list = false;
    std::vector<tag_t> edges;
    std::vector<int> senses;
    std::string log;
    Edge_Match_Details details;
};

bool same_point(const double* a, const Vec3& b)
{
    return std::fabs(a[0] - b.x) < 1e-6 && std::fabs(a[1] - b.y) < 1e-6 &&
           std::fabs(a[2] - b.z) < 1e-6;
}

// Vertices shared where edges meet and ZID edges on lines come from the edge feature fixture.
class Edge_Matching : public edge_feature_test::Edge_Feature_Test {
protected:
    void TearDown() override
    {
        units_factor = 1.0;
        Edge_Feature_Test::TearDown();
    }

    static GCO_Feature_Info* info_of(const std::vector<int>& edges)
    {
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        fi->num_edges = static_cast<int32_t>(edges.size());
        fi->edge_ids = static_cast<int32_t*>(std::calloc(edges.size() + 1, sizeof(int32_t)));
        for (size_t i = 0; i < edges.size(); ++i) fi->edge_ids[i] = edges[i];
        return fi;
    }

    // A fillet primitive whose parent edges are these.
    int fillet(const std::vector<int>& edges)
    {
        GCO_Feature_Info* fi = info_of(edges);
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_FILLET);
        psol->prim.pfill = create_pfill(GCO_FEATURE_FULL, fi, Feature_Value{1.0, "1.0"});
        free_feature_info(&fi);
        return add(GCO_PSOL, psol);
    }

    // A variable fillet: one fillet edge per parent edge, its radius points at the parameters.
    int variable_fillet(const std::vector<int>& edges, const std::vector<double>& parameters)
    {
        std::vector<GCO_Fillet_Point*> points;
        for (const double t : parameters)
            points.push_back(create_fillet_point(GCO_FEATURE_FULL, 2.0, "2.0", t, 0, 0.0));
        std::vector<GCO_Fillet_Edge*> fillet_edges;
        for (const int e : edges)
            fillet_edges.push_back(create_fillet_edge(GCO_FEATURE_FULL, 0, 0, e, {1, "1"}, {1, "1"},
                                                      static_cast<int>(points.size()),
                                                      points.data()));
        GCO_Feature_Info* fi = info_of(edges);
        const int32_t blend[PVFLL_BLEND_FLAGS] = {};
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_VAR_FILLET);
        psol->prim.pvfll = create_pvfll(GCO_FEATURE_FULL, fi, blend, 0.01,
                                        static_cast<int>(fillet_edges.size()), fillet_edges.data());
        free_feature_info(&fi);
        for (GCO_Fillet_Edge*& e : fillet_edges) free_fillet_edge(&e);
        for (GCO_Fillet_Point*& p : points) free_fillet_point(&p);
        return add(GCO_PSOL, psol);
    }

    // The solid of the closed profile (z = 0) extruded to z = height.
    tag_t prism(const std::vector<P2>& profile, double height)
    {
        uf_list_p_t curves = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&curves), 0);
        for (size_t i = 0; i < profile.size(); ++i) {
            const P2& a = profile[i];
            const P2& b = profile[(i + 1) % profile.size()];
            UF_CURVE_line_t line;
            line.start_point[0] = a.x, line.start_point[1] = a.y;
            line.end_point[0] = b.x, line.end_point[1] = b.y;
            tag_t t = NULL_TAG;
            EXPECT_EQ(UF_CURVE_create_line(&line, &t), 0);
            EXPECT_EQ(UF_MODL_put_list_item(curves, t), 0);
        }
        const std::string h = std::to_string(height);
        char* limits[2] = {const_cast<char*>("0.0"), const_cast<char*>(h.c_str())};
        char* offsets[2] = {const_cast<char*>("0.0"), const_cast<char*>("0.0")};
        char taper[] = "0.0";
        double point[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
        tag_t* features = nullptr;
        int n = 0;
        EXPECT_EQ(UF_MODL_create_extrusion(curves, nullptr, taper, limits, offsets, point, false,
                                           true, direction, UF_NULLSIGN, &features, &n),
                  0);
        UF_MODL_delete_list(&curves);
        tag_t body = NULL_TAG;
        if (n > 0) {
            EXPECT_EQ(UF_MODL_ask_feat_body(features[0], &body), 0);
        }
        UF_free(features);
        return body;
    }

    // The body's edge from a to b (either way round) and whether it runs from a; NULL_TAG when the
    // body has none.
    static tag_t nx_edge(tag_t body, const Vec3& a, const Vec3& b, bool* from_a = nullptr)
    {
        uf_list_p_t edges = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_edges(body, &edges), 0);
        int n = 0;
        UF_MODL_ask_list_count(edges, &n);
        tag_t found = NULL_TAG;
        for (int i = 0; i < n && found == NULL_TAG; ++i) {
            tag_t e = NULL_TAG;
            UF_MODL_ask_list_item(edges, i, &e);
            UF_EVAL_p_t ev = nullptr;
            double limits[2], s[3], t[3];
            EXPECT_EQ(UF_EVAL_initialize(e, &ev), 0);
            UF_EVAL_ask_limits(ev, limits);
            UF_EVAL_evaluate(ev, 0, limits[0], s, nullptr);
            UF_EVAL_evaluate(ev, 0, limits[1], t, nullptr);
            UF_EVAL_free(ev);
            const bool forward = same_point(s, a) && same_point(t, b);
            if (forward || (same_point(s, b) && same_point(t, a))) {
                found = e;
                if (from_a != nullptr) *from_a = forward;
            }
        }
        UF_MODL_delete_list(&edges);
        return found;
    }

    static int body_position(tag_t body, tag_t edge)
    {
        uf_list_p_t edges = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_edges(body, &edges), 0);
        int n = 0, at = -1;
        UF_MODL_ask_list_count(edges, &n);
        for (int i = 0; i < n && at < 0; ++i) {
            tag_t e = NULL_TAG;
            UF_MODL_ask_list_item(edges, i, &e);
            if (e == edge) at = i;
        }
        UF_MODL_delete_list(&edges);
        return at;
    }

    // The sense the matcher must give a whole edge of ZID curve a -> b: +1 when NX runs it from a.
    static int sense_of(tag_t body, const Vec3& a, const Vec3& b)
    {
        bool from_a = false;
        EXPECT_NE(nx_edge(body, a, b, &from_a), NULL_TAG);
        return from_a ? 1 : -1;
    }

    Matched match(int prim, tag_t body, int ribbon = 0, int* start = nullptr, int body_index = 0)
    {
        Matched m;
        int own_start = 0;
        uf_list_p_t list = nullptr;
        int* senses = nullptr;
        m.details.entity_count = block_.num_ents;
        m.log = messages([&] {
            m.status = select_feature_edges_ug(slots(), prim, body, body_index, ribbon,
                                               start != nullptr ? start : &own_start, &m.count,
                                               &list, &senses, &m.details);
        });
        m.list = list != nullptr;
        for (int i = 0; list != nullptr && i < m.count; ++i) {
            tag_t e = NULL_TAG;
            EXPECT_EQ(UF_MODL_ask_list_item(list, i, &e), 0);
            m.edges.push_back(e);
            m.senses.push_back(senses[i]);
        }
        if (list != nullptr) UF_MODL_delete_list(&list);
        std::free(senses);
        return m;
    }

};

const std::vector<P2> SQUARE = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST_F(Edge_Matching, WholeEdgeTakesItsSenseFromItsEnds)
{
    const tag_t body = prism(SQUARE, 5);
    ASSERT_NE(body, NULL_TAG);
    struct Case {
        Vec3 a, b;
    };
    // Each side of the square both ways round: the two senses must be opposite.
    const std::vector<Case> cases = {{{0, 0, 0}, {10, 0, 0}},    {{10, 0, 0}, {0, 0, 0}},
                                     {{10, 0, 0}, {10, 10, 0}},  {{10, 10, 0}, {10, 0, 0}},
                                     {{0, 10, 5}, {0, 0, 5}},    {{0, 0, 5}, {0, 10, 5}},
                                     {{10, 10, 0}, {10, 10, 5}}, {{10, 10, 5}, {10, 10, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << "," << c.a.z << " -> " << c.b.x
                                        << "," << c.b.y << "," << c.b.z);
        const Matched m = match(fillet({zid_edge(c.a, c.b)}), body);
        ASSERT_EQ(m.status, 0) << m.log;
        ASSERT_EQ(m.count, 1) << m.log;
        EXPECT_EQ(m.edges[0], nx_edge(body, c.a, c.b));
        EXPECT_EQ(m.senses[0], sense_of(body, c.a, c.b));
    }
    // In one call the edges come back in the order of the parent edges, whatever NX's order.
    const Vec3 p[4] = {{0, 10, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const Matched m =
        match(fillet({zid_edge(p[2], p[3]), zid_edge(p[0], p[1]), zid_edge(p[1], p[2])}), body);
    ASSERT_EQ(m.count, 3) << m.log;
    EXPECT_EQ(m.edges, (std::vector<tag_t>{nx_edge(body, p[2], p[3]), nx_edge(body, p[0], p[1]),
                                           nx_edge(body, p[1], p[2])}));
    EXPECT_EQ(m.senses, (std::vector<int>{sense_of(body, p[2], p[3]), sense_of(body, p[0], p[1]),
                                          sense_of(body, p[1], p[2])}));
}

TEST_F(Edge_Matching, BothPiecesOfASplitZidEdgeMatchInPassOne)
{
    // The bottom side is two collinear lines, so NX has two edges where the ZID edge is one.
    const tag_t body = prism({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {0, 10}}, 5);
    const Vec3 a{0, 0, 0}, mid{10, 0, 0}, b{20, 0, 0};
    const tag_t first = nx_edge(body, a, mid), second = nx_edge(body, mid, b);
    ASSERT_NE(first, NULL_TAG);
    ASSERT_NE(second, NULL_TAG);
    nx_write_settings.feat_diags = 1;
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "ZID edge reversed" : "ZID edge forward");
        const Matched m =
            match(fillet({reversed ? zid_edge(b, a) : zid_edge(a, b)}), body, 0, nullptr, 1);
        ASSERT_EQ(m.status, 0) << m.log;
        ASSERT_EQ(m.count, 2) << m.log;
        EXPECT_EQ(occurrences(m.log, "<FEAT> : Pass 1 Orientation"), 2) << m.log;
        EXPECT_FALSE(has(m.log, "Pass 2")) << m.log;
        // Each piece takes its sense from the end it shares with the ZID edge.
        const int sign = reversed ? -1 : 1;
        for (int i = 0; i < 2; ++i) {
            const tag_t piece = m.edges[i];
            ASSERT_TRUE(piece == first || piece == second);
            const int expected = piece == first ? sense_of(body, a, mid) : sense_of(body, mid, b);
            EXPECT_EQ(m.senses[i], sign * expected);
        }
    }
}

TEST_F(Edge_Matching, EdgeFromOneCandidatesStartToTheNextOnesEndMatchesTheNext)
{
    const tag_t body = prism({{0, 0}, {20, 0}, {20, 10}, {0, 10}}, 5);
    const Vec3 a{0, 0, 0}, mid{10, 0, 0}, b{20, 0, 0};
    const int first = zid_edge(a, mid), second = zid_edge(mid, b);
    nx_write_settings.feat_diags = 1;
    const Matched m = match(fillet({first, second}), body, 0, nullptr, 1);
    ASSERT_EQ(m.status, 0) << m.log;
    ASSERT_EQ(m.count, 1) << m.log;
    EXPECT_EQ(m.edges[0], nx_edge(body, a, b));
    // The first candidate's codes stay: its start and mid with the second's end make the match.
    const int curve = static_cast<const GCO_Edge*>(slot(second).entity)->curvid;
    EXPECT_TRUE(
        has(m.log, " Match " + std::to_string(second) + " Curve " + std::to_string(curve) + "\n"))
        << m.log;
    EXPECT_EQ(m.senses[0], sense_of(body, a, b));
}

TEST_F(Edge_Matching, EdgeLongerAtOneEndMatchesInPassTwoWithSensePlus)
{
    const tag_t body = prism({{0, 0}, {20, 0}, {20, 10}, {0, 10}}, 5);
    const Vec3 a{0, 0, 0}, b{20, 0, 0};
    nx_write_settings.feat_diags = 1;
    struct Case {
        Vec3 a, b;
        const char* trace; // null: no match
        int sense;         // 0: that of the NX edge against a -> b
    };
    const std::vector<Case> cases = {
        {{-5, 0, 0}, {15, 0, 0}, "<FEAT> : Pass 2 Edge ", 1}, // the start inside, the end beyond
        {{15, 0, 0}, {-5, 0, 0}, "<FEAT> : Pass 2 Edge ", 1}, // the same reversed
        {{5, 0, 0}, {25, 0, 0}, "<FEAT> : Pass 2 Edge ", 1},  // beyond at the other end
        {{25, 0, 0}, {5, 0, 0}, "<FEAT> : Pass 2 Edge ", 1},
        // One end at an end of the ZID curve, the other beyond its other end.
        {{0, 0, 0}, {15, 0, 0}, "<FEAT> : Pass 2 Edge ", 1},
        {{15, 0, 0}, {0, 0, 0}, "<FEAT> : Pass 2 Edge ", 1},
        {{20, 0, 0}, {5, 0, 0}, "<FEAT> : Pass 2 Edge ", 1},
        {{5, 0, 0}, {20, 0, 0}, "<FEAT> : Pass 2 Edge ", 1},
        // Longer at both ends: only the mid point lies on the ZID curve, both its ends on the edge.
        {{5, 0, 0}, {15, 0, 0}, "<FEAT> : Pass 2 Edge ", 1},
        // The NX edge wholly inside: a whole match whose ends lie inside, either way round.
        {{-5, 0, 0}, {25, 0, 0}, "<FEAT> : Pass 1 Ends not matched Orientation ", 0},
        {{25, 0, 0}, {-5, 0, 0}, "<FEAT> : Pass 1 Ends not matched Orientation ", 0},
        {{-5, 0.5, 0}, {15, 0.5, 0}, nullptr, 0}, // beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << " -> " << c.b.x << " at y " << c.a.y);
        const Matched m = match(fillet({zid_edge(c.a, c.b)}), body, 0, nullptr, 1);
        ASSERT_EQ(m.status, 0) << m.log;
        ASSERT_EQ(m.count, c.trace != nullptr ? 1 : 0) << m.log;
        EXPECT_EQ(m.list, c.trace != nullptr);
        if (c.trace == nullptr) continue;
        EXPECT_EQ(m.edges[0], nx_edge(body, a, b));
        const bool reversed = c.a.x > c.b.x;
        EXPECT_EQ(m.senses[0], c.sense != 0 ? c.sense : (reversed ? -1 : 1) * sense_of(body, a, b));
        EXPECT_TRUE(has(m.log, c.trace)) << m.log;
    }
}

TEST_F(Edge_Matching, BridgeBetweenTwoPiecesTakesTheFirstPiecesSense)
{
    // The corner (10, 0) cut off: the short edge (9, 0) - (10, 1) lies on neither ZID edge.
    const tag_t body = prism({{0, 0}, {9, 0}, {10, 1}, {10, 10}, {0, 10}}, 5);
    const Vec3 a{0, 0, 0}, corner{10, 0, 0}, b{10, 10, 0};
    const tag_t p = nx_edge(body, a, {9, 0, 0}), bridge = nx_edge(body, {9, 0, 0}, {10, 1, 0}),
                q = nx_edge(body, {10, 1, 0}, b);
    ASSERT_NE(bridge, NULL_TAG);
    nx_write_settings.feat_diags = 1;
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "first ZID edge reversed" : "forward");
        const int first = reversed ? zid_edge(corner, a) : zid_edge(a, corner);
        const Matched m = match(fillet({first, zid_edge(corner, b)}), body, 0, nullptr, 1);
        ASSERT_EQ(m.status, 0) << m.log;
        ASSERT_EQ(m.count, 3) << m.log;
        EXPECT_EQ(m.edges, (std::vector<tag_t>{p, q, bridge}));
        // A piece that ends inside its ZID curve takes its sense from its ends' parameters.
        EXPECT_EQ(m.senses[0],
                  reversed ? -sense_of(body, a, {9, 0, 0}) : sense_of(body, a, {9, 0, 0}));
        // The bridge's sense is that of the piece met first in body order.
        EXPECT_EQ(m.senses[2],
                  body_position(body, p) < body_position(body, q) ? m.senses[0] : m.senses[1]);
        EXPECT_TRUE(has(m.log, "<FEAT> : Pass 3 Edge " + std::to_string(bridge) + " Distance "))
            << m.log;
    }
}

TEST_F(Edge_Matching, RibbonsGrowThroughSharedVerticesAndAdvanceTheStart)
{
    const tag_t body = prism(SQUARE, 5);
    const Vec3 p[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    // Chained 0-1-2 but listed 0, 2, 1: one ribbon takes all three.
    const int e0 = zid_edge(p[0], p[1]), e1 = zid_edge(p[1], p[2]), e2 = zid_edge(p[2], p[3]);
    int start = 0;
    Matched m = match(fillet({e0, e2, e1}), body, 1, &start);
    ASSERT_EQ(m.status, 0) << m.log;
    EXPECT_EQ(start, 3);
    ASSERT_EQ(m.count, 3);
    EXPECT_EQ(m.edges, (std::vector<tag_t>{nx_edge(body, p[0], p[1]), nx_edge(body, p[1], p[2]),
                                           nx_edge(body, p[2], p[3])}));

    // A closed loop of four, then an edge apart: start 0 -> 4 -> 5, then nothing left.
    const int e3 = zid_edge(p[3], p[0]);
    const int apart = zid_edge({0, 0, 5}, {10, 0, 5});
    const int loop = fillet({e0, e1, e2, e3, apart});
    start = 0;
    m = match(loop, body, 1, &start);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(m.count, 4);
    m = match(loop, body, 1, &start);
    EXPECT_EQ(start, 5);
    ASSERT_EQ(m.count, 1);
    EXPECT_EQ(m.edges[0], nx_edge(body, {0, 0, 5}, {10, 0, 5}));
    m = match(loop, body, 1, &start);
    EXPECT_EQ(m.status, -1);
    EXPECT_FALSE(m.list);
    EXPECT_EQ(start, 5);
    // Normal mode leaves the start alone and takes every parent edge.
    start = 2;
    m = match(loop, body, 0, &start);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(m.count, 5);
}

TEST_F(Edge_Matching, NoParentEdgesAndNoMatchesGiveNoList)
{
    const tag_t body = prism(SQUARE, 5);
    const std::size_t allocated = nx_allocated_count();
    for (const bool any : {false, true}) {
        SCOPED_TRACE(any ? "an edge nowhere on the body" : "no parent edges");
        const int prim = any ? fillet({zid_edge({50, 50, 0}, {60, 50, 0})}) : fillet({});
        const Matched m = match(prim, body);
        EXPECT_EQ(m.status, 0) << m.log;
        EXPECT_EQ(m.count, 0);
        EXPECT_FALSE(m.list);
    }
    EXPECT_EQ(nx_allocated_count(), allocated) << "evaluators and lists all given back";
}

TEST_F(Edge_Matching, VariableFilletParametersReversedOnACopyOncePerCall)
{
    const tag_t body = prism(SQUARE, 5);
    const Vec3 a{0, 0, 0}, b{10, 0, 0};
    const int forward = variable_fillet({zid_edge(a, b)}, {0.25, 0.6});
    const int backward = variable_fillet({zid_edge(b, a)}, {0.25, 0.6});
    const bool nx_from_a = sense_of(body, a, b) == 1;
    for (const int prim : {forward, backward}) {
        // The ZID edge running against its NX edge has its parameters as 1 - t.
        const bool against = (prim == forward) != nx_from_a;
        const std::vector<double> expected =
            against ? std::vector<double>{0.75, 0.4} : std::vector<double>{0.25, 0.6};
        for (int call = 0; call < 2; ++call) {
            SCOPED_TRACE(testing::Message() << "prim " << prim << " call " << call);
            const Matched m = match(prim, body, 0, nullptr, call);
            ASSERT_EQ(m.count, 1) << m.log;
            ASSERT_EQ(m.details.fillet_parameters.size(), 1u);
            ASSERT_EQ(m.details.fillet_parameters[0].size(), 2u);
            EXPECT_NEAR(m.details.fillet_parameters[0][0], expected[0], 1e-12);
            EXPECT_NEAR(m.details.fillet_parameters[0][1], expected[1], 1e-12);
            const GCO_Fillet_Edge* record =
                static_cast<GCO_Psol*>(slot(prim).entity)->prim.pvfll->fillet_edges[0];
            EXPECT_EQ(record->points[0]->parameter, 0.25) << "the record keeps its values";
            EXPECT_EQ(record->points[1]->parameter, 0.6);
        }
    }
    // Another kind of primitive has no parameters to give.
    EXPECT_TRUE(match(fillet({zid_edge(a, b)}), body).details.fillet_parameters.empty());
}

TEST_F(Edge_Matching, DiagnosticsOnlyUnderFeatDiagsAndOnlyForTheFirstBodyInNormalMode)
{
    const tag_t body = prism(SQUARE, 5);
    const Vec3 p[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const int e0 = zid_edge(p[0], p[1]), e1 = zid_edge(p[1], p[2]);
    const int prim = fillet({e0, e1});
    const int v[3] = {vertex_at(p[0]), vertex_at(p[1]), vertex_at(p[2])};
    struct Case {
        int diags, body_index, ribbon;
        int points; // vertex points made
        bool traces;
    };
    const Case cases[] = {
        {0, 0, 0, 0, false}, {1, 1, 0, 0, true}, {1, 0, 1, 0, true}, {1, 0, 0, 3, true}};
    Matched plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "diags " << c.diags << " body " << c.body_index << " ribbon " << c.ribbon);
        nx_write_settings.feat_diags = c.diags;
        const int points_before = count_of(UF_point_type);
        int start = 0;
        const Matched m = match(prim, body, c.ribbon, &start, c.body_index);
        ASSERT_EQ(m.status, 0) << m.log;
        EXPECT_EQ(m.count, 2);
        if (plain.count == 0) plain = m;
        EXPECT_EQ(m.edges, plain.edges) << "the matching itself is the same";
        EXPECT_EQ(m.senses, plain.senses);
        EXPECT_EQ(count_of(UF_point_type) - points_before, c.points);
        EXPECT_EQ(has(m.log, "<FEAT>"), c.traces) << m.log;
        if (!c.traces) continue;
        EXPECT_TRUE(has(m.log, "<FEAT> : No. of edges in body = 12\n")) << m.log;
        EXPECT_TRUE(has(m.log, "<FEAT> : Closest Edges and distances\n"));
    }
    // The shared vertex is named once, by the first edge that has it.
    const std::string names[3] = {
        "F" + std::to_string(prim) + "E" + std::to_string(e0) + "V" + std::to_string(v[0]),
        "F" + std::to_string(prim) + "E" + std::to_string(e0) + "V" + std::to_string(v[1]),
        "F" + std::to_string(prim) + "E" + std::to_string(e1) + "V" + std::to_string(v[2])};
    for (int k = 0; k < 3; ++k) {
        tag_t point = NULL_TAG;
        ASSERT_EQ(UF_OBJ_cycle_by_name(names[k].c_str(), &point), 0) << names[k];
        ASSERT_NE(point, NULL_TAG) << names[k];
        double at[3] = {0, 0, 0};
        ASSERT_EQ(UF_CURVE_ask_point_data(point, at), 0);
        EXPECT_TRUE(same_point(at, p[k])) << names[k];
    }
}

TEST_F(Edge_Matching, ReferenceCurvesNamedByPrimitiveAndEdgeInColourFour)
{
    const int e0 = zid_edge({0, 0, 0}, {10, 0, 0}), e1 = zid_edge({10, 0, 0}, {10, 7, 0});
    const int prim = fillet({e0, e1});
    nx_write_settings.feat_diags = 1;
    const int lines_before = count_of(UF_line_type);
    int status = -1;
    const std::string log = messages([&] { status = file_reference_edges_ug(slots(), prim); });
    EXPECT_EQ(status, 0) << log;
    EXPECT_EQ(count_of(UF_line_type) - lines_before, 2);
    const double lengths[2] = {10, 7};
    for (int k = 0; k < 2; ++k) {
        const std::string name =
            "F" + std::to_string(prim) + "E" + std::to_string(k == 0 ? e0 : e1);
        tag_t curve = NULL_TAG;
        ASSERT_EQ(UF_OBJ_cycle_by_name(name.c_str(), &curve), 0);
        ASSERT_NE(curve, NULL_TAG) << name;
        UF_OBJ_disp_props_t props;
        ASSERT_EQ(UF_OBJ_ask_display_properties(curve, &props), 0);
        EXPECT_EQ(props.color, 4);
        UF_CURVE_line_t line;
        ASSERT_EQ(UF_CURVE_ask_line_data(curve, &line), 0);
        EXPECT_NEAR(distance3(line.start_point, line.end_point), lengths[k], 1e-9);
        EXPECT_TRUE(has(log, "<FEAT> : Reference Edge Curve tag " + std::to_string(curve) +
                                 " name " + name + " stored in part\n"))
            << log;
    }
    // No parent edges: nothing filed, 0; not a primitive: a failure.
    EXPECT_EQ(file_reference_edges_ug(slots(), fillet({})), 0);
    EXPECT_EQ(count_of(UF_line_type) - lines_before, 2);
    std::string text = messages([&] { status = file_reference_edges_ug(slots(), e0); });
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(has(text, "ERROR : ")) << text;
    // A parent edge that cannot be filed fails the call though a later one is filed.
    const int not_an_edge = add_line(0, 0, 0, 1, 0, 0);
    text = messages([&] { status = file_reference_edges_ug(slots(), fillet({not_an_edge, e0})); });
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(has(text, "WARNING : ZID edge " + std::to_string(not_an_edge))) << text;
    EXPECT_EQ(count_of(UF_line_type) - lines_before, 3);
}

TEST_F(Edge_Matching, BadArgumentsFailWithoutAList)
{
    const tag_t body = prism(SQUARE, 5);
    const int edge = zid_edge({0, 0, 0}, {10, 0, 0});
    const int prim = fillet({edge});
    struct Case {
        const char* what;
        int prim;
        int ribbon;
        int start;
        const char* text;
    };
    const Case cases[] = {
        {"not a primitive", edge, 0, 0, "ERROR : feature "},
        {"past the block", block_.num_ents + 5, 0, 0, "ERROR : feature "},
        {"negative id", -1, 0, 0, "ERROR : feature "},
        {"ribbon flag 2", prim, 2, 0, "ERROR : edges of feature "},
        {"ribbon start past the edges", prim, 1, 1, "ERROR : no ribbon of feature "},
        {"ribbon start negative", prim, 1, -1, "ERROR : no ribbon of feature "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int start = c.start;
        const Matched m = match(c.prim, body, c.ribbon, &start);
        EXPECT_EQ(m.status, -1);
        EXPECT_EQ(m.count, 0);
        EXPECT_FALSE(m.list);
        EXPECT_TRUE(has(m.log, c.text)) << m.log;
    }
    // A parent edge that is not an edge is passed over; the others still match.
    const int line = add_line(0, 10, 0, 10, 10, 0);
    const Matched m = match(fillet({line, edge}), body);
    EXPECT_EQ(m.status, 0);
    ASSERT_EQ(m.count, 1);
    EXPECT_EQ(m.edges[0], nx_edge(body, {0, 0, 0}, {10, 0, 0}));
    EXPECT_TRUE(has(m.log, "WARNING : ZID edge " + std::to_string(line) + " of feature ")) << m.log;
    // A parent edge named twice lists its NX edge once.
    const Matched twice = match(fillet({edge, edge}), body);
    EXPECT_EQ(twice.status, 0) << twice.log;
    EXPECT_EQ(twice.count, 1);
    // Null outputs.
    int count_out = 0, start = 0;
    uf_list_p_t list = nullptr;
    EXPECT_EQ(
        select_feature_edges_ug(slots(), prim, body, 0, 0, &start, &count_out, &list, nullptr), -1);
    // Not a body.
    const Matched none = match(prim, NULL_TAG);
    EXPECT_NE(none.status, 0);
    EXPECT_FALSE(none.list);
}

// Each NX call that fails ends the search with its status, no list and nothing left allocated.
TEST_F(Edge_Matching, NxFailureEndsTheSearch)
{
    const tag_t body = prism({{0, 0}, {20, 0}, {20, 10}, {0, 10}}, 5);
    // One whole edge, one needing the second pass (its evaluator's closest points).
    const int prim = fillet({zid_edge({0, 10, 0}, {20, 10, 0}), zid_edge({-5, 0, 0}, {15, 0, 0})});
    struct Case {
        const char* fault;
        const char* context;
    };
    const Case cases[] = {
        {"UF_MODL_ask_body_edges=ifail:947005@1", "Failure to ask body edges"},
        {"UF_MODL_ask_list_count=ifail:947005@1", "Failure to ask body edge count"},
        {"UF_MODL_ask_list_item=ifail:947005@3", "Failure to ask body edge list item"},
        {"UF_EVAL_initialize=ifail:947005@2", "Failure to ask body edge evaluator"},
        {"UF_EVAL_ask_limits=ifail:947005@4", "Failure to ask body edge limits"},
        {"UF_EVAL_evaluate=ifail:947005@1", "Failure to ask body edge start point"},
        {"UF_EVAL_evaluate=ifail:947005@5", "Failure to ask body edge end point"},
        {"UF_EVAL_evaluate=ifail:947005@9", "Failure to ask body edge middle point"},
        {"UF_EVAL_evaluate_closest_point=ifail:947005@1",
         "Failure to evaluate closest pt to curve"},
        {"UF_MODL_create_list=ifail:947005@1", "Failure to create feature edge list"},
        {"UF_MODL_put_list_item=ifail:947005@1", "Failure to add to feature edge list"},
        {"UF_MODL_ask_list_count=ifail:947005@2", "Failure to ask feature edge count"},
        {"UF_MODL_delete_list=ifail:947005@1", "Failure to delete to feat edge list"},
    };
    const Matched good = match(prim, body);
    ASSERT_EQ(good.count, 2) << good.log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::size_t allocated = nx_allocated_count();
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        const Matched m = match(prim, body);
        nx_clear_faults();
        EXPECT_EQ(m.status, NX_status_wrong_type);
        EXPECT_EQ(m.count, 0);
        EXPECT_FALSE(m.list);
        EXPECT_TRUE(has(m.log, std::string("ERROR : ") + c.context + " - ")) << m.log;
        // A delete NX refuses leaves the body's list behind; nothing else is left.
        if (std::strncmp(c.fault, "UF_MODL_delete_list", 19) != 0) {
            EXPECT_EQ(nx_allocated_count(), allocated);
        }
    }
}

// A ZID curve whose ends cannot be evaluated ends the second pass with an error, no list.
TEST_F(Edge_Matching, ZidCurveWithoutEndsEndsTheSearch)
{
    const tag_t body = prism(SQUARE, 5);
    const double p[3] = {5, 0, 0};
    const int curve = add_string(p, p, nullptr, nullptr, 1);
    const int faces[2] = {-1, -1}, verts[2] = {-1, -1};
    const int edge = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, verts));
    const std::size_t allocated = nx_allocated_count();
    const Matched m = match(fillet({edge}), body);
    EXPECT_EQ(m.status, -1);
    EXPECT_EQ(m.count, 0);
    EXPECT_FALSE(m.list);
    EXPECT_TRUE(has(m.log, "Error evaluating ZID edge " + std::to_string(edge) + " curve " +
                               std::to_string(curve) + " ends\n"))
        << m.log;
    EXPECT_EQ(nx_allocated_count(), allocated);
}

// The third pass's list failure ends the search as the others do.
TEST_F(Edge_Matching, BridgeThatCannotBeListedEndsTheSearch)
{
    const tag_t body = prism({{0, 0}, {9, 0}, {10, 1}, {10, 10}, {0, 10}}, 5);
    const int prim = fillet({zid_edge({0, 0, 0}, {10, 0, 0}), zid_edge({10, 0, 0}, {10, 10, 0})});
    ASSERT_EQ(nx_inject_faults("UF_MODL_put_list_item=ifail:947005@3"), 0);
    const Matched m = match(prim, body);
    nx_clear_faults();
    EXPECT_EQ(m.status, NX_status_wrong_type);
    EXPECT_FALSE(m.list);
    EXPECT_TRUE(has(m.log, "ERROR : Failure to add to feature edge list - ")) << m.log;
}

// A circular NX edge (measured by NX, not as a segment) against a ZID circle: the bottom circle
// of a cylinder is found, the top one 10 above is not.
TEST_F(Edge_Matching, CircleEdgeOfACylinderMatchesItsZidCircle)
{
    double origin[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
    char height[] = "10", diameter[] = "10";
    tag_t feature = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, direction, &feature), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    GCO_Conic* circle = conic('a', 0, 2 * M_PI, 5, 5);
    circle->vertex = Vec3{0, 0, 0};
    const int curve = add(GCO_CONIC, circle);
    const Vec3 on_circle{5, 0, 0};
    const int faces[2] = {-1, -1}, verts[2] = {vertex_at(on_circle), vertex_at(on_circle)};
    const int edge = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, verts));
    const Matched m = match(fillet({edge}), body);
    ASSERT_EQ(m.status, 0) << m.log;
    ASSERT_EQ(m.count, 1) << m.log;
    int type = 0;
    ASSERT_EQ(UF_MODL_ask_edge_type(m.edges[0], &type), 0);
    EXPECT_EQ(type, UF_MODL_CIRCULAR_EDGE);
    UF_EVAL_p_t ev = nullptr;
    double limits[2], mid[3];
    ASSERT_EQ(UF_EVAL_initialize(m.edges[0], &ev), 0);
    UF_EVAL_ask_limits(ev, limits);
    UF_EVAL_evaluate(ev, 0, (limits[0] + limits[1]) / 2, mid, nullptr);
    UF_EVAL_free(ev);
    EXPECT_NEAR(mid[2], 0.0, 1e-9) << "the bottom circle";
    EXPECT_NEAR(std::hypot(mid[0], mid[1]), 5.0, 1e-9);
}

TEST_F(Edge_Matching, TolerancesFollowTheModelUnits)
{
    // 0.01 off the body: within 0.02 mm in a millimetre model, beyond 0.02 / 25.4 in an inch one.
    const tag_t body = prism(SQUARE, 5);
    const int prim = fillet({zid_edge({0, 0.01, 0}, {10, 0.01, 0})});
    EXPECT_EQ(match(prim, body).count, 1);
    units_factor = 25.4;
    EXPECT_EQ(match(prim, body).count, 0);
}

TEST_F(Edge_Matching, ProjectionsAreCountedPerCall)
{
    const tag_t body = prism(SQUARE, 5);
    // A single parent edge nowhere on the body: three projections per NX edge in the first pass;
    // the second projects only the end its codes choose, here none.
    const Matched m = match(fillet({zid_edge({50, 50, 0}, {60, 50, 0})}), body);
    EXPECT_EQ(m.details.projections, 12 * 3);
    // Against a side of the square: 12 x 3 in the first pass, then one end for each edge that
    // touches the side at one end (the two sides and two uprights at its ends).
    const Matched side = match(fillet({zid_edge({0, 0, 0}, {10, 0, 0})}), body);
    ASSERT_EQ(side.count, 1);
    EXPECT_EQ(side.details.projections, 12 * 3 + 4);
    // A whole match stops at its candidate: with the side listed first, the second candidate
    // is never tried for the edge on the side.
    const Matched two =
        match(fillet({zid_edge({0, 0, 0}, {10, 0, 0}), zid_edge({50, 50, 0}, {60, 50, 0})}), body);
    ASSERT_EQ(two.count, 1);
    EXPECT_EQ(two.details.projections, 12 * 3 + 11 * 3 + 4 * 2);
}

} // namespace
