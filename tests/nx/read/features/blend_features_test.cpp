// NX blends into fillet primitives: a constant blend over the edges it rounded, read while it is
// suppressed; variable blends with their fillet edge records (kinds, points, cliff edges); face
// blends over their faces; a blend read on its own; the radius checked against the feature's
// expression; what makes no primitive, and the dispatch's choice between the two blend readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "nx/read/features/blend_features.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/history/dispatch_table.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_modl.h"
#include "runtime/progress.h"
#include "tests/nx/read/features/suppression_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::occurrences;

namespace {

constexpr int LAYER = 5;
constexpr int ROOM = 400;

using Reader = int (*)(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*);

// A box's corners: min x, y, z, max x, y, z.
struct Box {
    double v[6];
};

class Blend_Test : public suppression_test::Suppression_Test {
protected:
    void SetUp() override
    {
        Suppression_Test::SetUp();
        clear_parameter_expression_cache();
        m_.add(GCO_DETAIL, create_detail(GCO_MODE_DEFAULT)); // someone else's slot 0
    }
    void TearDown() override
    {
        clear_parameter_expression_cache();
        Suppression_Test::TearDown();
    }

    // A new work part for a case of a table, with the reader's expression cache emptied.
    void fresh_part()
    {
        ASSERT_NE(new_part("case" + std::to_string(++parts_) + ".prt"), NULL_TAG);
        clear_parameter_expression_cache();
    }

    // The block 100 x 50 x 20 from the origin; its body in body_.
    tag_t block()
    {
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {const_cast<char*>("100"), const_cast<char*>("50"),
                            const_cast<char*>("20")};
        tag_t feature = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body_), 0);
        return feature;
    }

    // The box of a face, or the ends of an edge as a box (low corner first).
    static bool box_of(bool face, tag_t t, double b[6])
    {
        if (face) return UF_MODL_ask_bounding_box(t, b) == 0;
        UF_EVAL_p_t eval = nullptr;
        if (UF_EVAL_initialize(t, &eval) != 0) return false;
        double limits[2], ends[6], derivative[3];
        const bool ok = UF_EVAL_ask_limits(eval, limits) == 0 &&
                        UF_EVAL_evaluate(eval, 0, limits[0], ends, derivative) == 0 &&
                        UF_EVAL_evaluate(eval, 0, limits[1], ends + 3, derivative) == 0;
        UF_EVAL_free(eval);
        for (int k = 0; k < 3; ++k) {
            b[k] = std::min(ends[k], ends[k + 3]);
            b[k + 3] = std::max(ends[k], ends[k + 3]);
        }
        return ok;
    }
    // The body's face (or straight edge) whose box is the one given.
    tag_t object_at(bool faces, const Box& box)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(
            faces ? UF_MODL_ask_body_faces(body_, &list) : UF_MODL_ask_body_edges(body_, &list), 0);
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        tag_t found = NULL_TAG;
        for (int i = 0; i < n; ++i) {
            tag_t t = NULL_TAG;
            double b[6];
            UF_MODL_ask_list_item(list, i, &t);
            if (!box_of(faces, t, b)) continue;
            bool same = true;
            for (int k = 0; k < 6; ++k) same = same && std::fabs(b[k] - box.v[k]) < 1e-6;
            if (same) found = t;
        }
        UF_MODL_delete_list(&list);
        EXPECT_NE(found, NULL_TAG);
        return found;
    }
    // The top face's four edges: y = 0, x = 100, y = 50, x = 0 (all at z = 20).
    std::vector<tag_t> top_edges()
    {
        return {object_at(false, {{0, 0, 20, 100, 0, 20}}),
                object_at(false, {{100, 0, 20, 100, 50, 20}}),
                object_at(false, {{0, 50, 20, 100, 50, 20}}),
                object_at(false, {{0, 0, 20, 0, 50, 20}})};
    }
    // A bottom edge (z = 0), as a cliff edge.
    tag_t bottom_edge() { return object_at(false, {{0, 0, 0, 100, 0, 0}}); }
    tag_t face_at(int axis, double at)
    {
        Box b{{0, 0, 0, 100, 50, 20}};
        b.v[axis] = b.v[axis + 3] = at;
        return object_at(true, b);
    }

    tag_t blend(const char* radius, const std::vector<tag_t>& edges)
    {
        uf_list_p_t list = list_of(NULL_TAG);
        for (tag_t e : edges) EXPECT_EQ(UF_MODL_put_list_item(list, e), 0);
        tag_t feature = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_blend(const_cast<char*>(radius), list, 0, 0, 0, 0.0, &feature), 0);
        UF_MODL_delete_list(&list);
        return feature;
    }

    int read(Reader reader, std::vector<Feat_struc>& feat, int idx, std::string* log = nullptr,
             int capacity = ROOM)
    {
        int result = 0;
        const std::string text = messages([&] {
            result =
                reader(feat[static_cast<size_t>(idx)].ug_tag, LAYER, idx, feat.data(),
                       static_cast<int>(feat.size()), m_.slots(), capacity, &m_.block.num_ents);
        });
        if (log != nullptr) *log = text;
        return result;
    }
    // A feature read on its own, as the face feature attribute reads it.
    int read_alone(Reader reader, tag_t feature, std::string* log = nullptr)
    {
        nx_reader_state.single_feature_mode = 1;
        int result = 0;
        const std::string text = messages([&] {
            result = reader(feature, LAYER, 0, nullptr, 0, m_.slots(), ROOM, &m_.block.num_ents);
        });
        nx_reader_state.single_feature_mode = 0;
        if (log != nullptr) *log = text;
        return result;
    }

    // The primitive in the slot: header, he_id and kind checked.
    const GCO_Psol* psol_at(int id, tag_t feature, int kind)
    {
        const GCO_Data& slot = m_.slot(id);
        EXPECT_NE(slot.header, nullptr);
        if (slot.header == nullptr) return nullptr;
        EXPECT_EQ(slot.header->entity_type, GCO_PSOL);
        EXPECT_EQ(slot.header->layer_number, LAYER);
        EXPECT_EQ(slot.header->realm, 'm');
        EXPECT_EQ(slot.header->status, 'y');
        EXPECT_EQ(slot.header->visible, 'y');
        EXPECT_EQ(slot.header->usage, 'g');
        EXPECT_EQ(slot.he_id, static_cast<int>(feature));
        const auto* psol = static_cast<const GCO_Psol*>(slot.entity);
        EXPECT_EQ(psol->prim_type, kind);
        return psol->prim_type == kind && psol->prim.record != nullptr ? psol : nullptr;
    }
    const GCO_Pfill* fillet_at(int id, tag_t feature)
    {
        const GCO_Psol* psol = psol_at(id, feature, PSOL_FILLET);
        return psol != nullptr ? psol->prim.pfill : nullptr;
    }
    const GCO_Pvfll* variable_fillet_at(int id, tag_t feature)
    {
        const GCO_Psol* psol = psol_at(id, feature, PSOL_VAR_FILLET);
        return psol != nullptr ? psol->prim.pvfll : nullptr;
    }

    // A ZID edge read for the blend: its ends (vertices) at the points in either order.
    void expect_edge(int id, const Vec3& a, const Vec3& b)
    {
        ASSERT_GT(id, 0);
        ASSERT_LT(id, m_.block.num_ents);
        ASSERT_EQ(m_.slot(id).header->entity_type, GCO_EDGE);
        EXPECT_EQ(m_.slot(id).header->usage, 'g');
        const auto* edge = m_.record<GCO_Edge>(id);
        const Vec3 p = m_.record<GCO_Vertex>(edge->vertid[0])->org;
        const Vec3 q = m_.record<GCO_Vertex>(edge->vertid[1])->org;
        const auto near = [](const Vec3& u, const Vec3& v) {
            return std::fabs(u.x - v.x) + std::fabs(u.y - v.y) + std::fabs(u.z - v.z) < 1e-6;
        };
        EXPECT_TRUE((near(p, a) && near(q, b)) || (near(p, b) && near(q, a)))
            << p.x << " " << p.y << " " << p.z << " / " << q.x << " " << q.y << " " << q.z;
    }
    // The top edges' ends, in top_edges() order.
    void expect_top_edge(int id, int k)
    {
        const Vec3 corners[4] = {{0, 0, 20}, {100, 0, 20}, {100, 50, 20}, {0, 50, 20}};
        expect_edge(id, corners[k], corners[(k + 1) % 4]);
    }

    // The psols made from the slot on.
    int psols_from(int first)
    {
        int n = 0;
        for (int id = first; id < m_.block.num_ents; ++id)
            if (m_.slot(id).header != nullptr && m_.slot(id).header->entity_type == GCO_PSOL) ++n;
        return n;
    }

    Model m_{ROOM};
    tag_t body_ = NULL_TAG;
    int parts_ = 0;
};

// The edge blend data of a blend over the edges, the default radius text and the points given
// per edge (none: the default radius along it).
struct Blend_Data {
    std::vector<UF_MODL_edge_blend_edge_s> edges;
    std::vector<std::vector<UF_MODL_edge_blend_point_s>> points;
    UF_MODL_edge_blend_data_s data;

    Blend_Data(const char* default_radius, const std::vector<tag_t>& on)
        : edges(on.size()), points(on.size())
    {
        std::strcpy(data.default_radius, default_radius);
        for (size_t k = 0; k < on.size(); ++k) edges[k].edge = on[k];
    }
    void point(size_t edge, const char* radius, double parameter)
    {
        UF_MODL_edge_blend_point_s p;
        std::strcpy(p.radius, radius);
        p.parameter = parameter;
        points[edge].push_back(p);
    }
    const UF_MODL_edge_blend_data_s* get()
    {
        for (size_t k = 0; k < edges.size(); ++k) {
            edges[k].point_count = static_cast<int>(points[k].size());
            edges[k].points = points[k].empty() ? nullptr : points[k].data();
        }
        data.edge_count = static_cast<int>(edges.size());
        data.edges = edges.data();
        return &data;
    }
};

} // namespace

// A blend of radius 2 on the top face's four edges: one fillet primitive after the four ZID
// edges read as they stood before the blend (the blend suppressed for the read, back after),
// with 2 and the expression's text; the record names the primitive.
TEST_F(Blend_Test, AConstantBlendIsAFilletOverTheEdgesItRounded)
{
    const tag_t box = block();
    const std::vector<tag_t> edges = top_edges();
    const tag_t round = blend("r=2", edges);
    std::vector<Feat_struc> feat = records({box, round});
    const int first = m_.block.num_ents;
    std::string log;
    ASSERT_EQ(read(read_blend_feature, feat, 1, &log), FEATURE_READ) << log;
    const int prim = m_.block.num_ents - 1;
    const GCO_Pfill* pfill = fillet_at(prim, round);
    ASSERT_NE(pfill, nullptr);
    EXPECT_DOUBLE_EQ(pfill->radius, 2.0);
    EXPECT_STREQ(pfill->radius_exp, "r=2");
    ASSERT_EQ(pfill->feature_info->num_edges, 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_GE(pfill->feature_info->edge_ids[k], first);
        expect_top_edge(pfill->feature_info->edge_ids[k], k);
    }
    EXPECT_EQ(pfill->feature_info->num_faces, 0);
    EXPECT_EQ(feat[1].gco_id, prim);
    EXPECT_EQ(psols_from(first), 1);
    // The model stands after the blend again.
    EXPECT_EQ(suppressed(round), 0);
    EXPECT_EQ(feat[1].suppressed, 0);
    EXPECT_EQ(suppressed(box), 0);
}

// KW_UG_VAR_BLEND unset: a blend with radius points is read as a constant-radius fillet
// (kind 23); set, as a variable fillet (kind 30). One primitive either way, operation fillet.
TEST_F(Blend_Test, TheVariableReaderIsTriedOnlyWithKwUgVarBlend)
{
    const struct {
        bool var_blend;
        int kind;
    } cases[] = {{false, PSOL_FILLET}, {true, PSOL_VAR_FILLET}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.var_blend);
        fresh_part();
        const tag_t box = block();
        Blend_Data data("r=3", top_edges());
        data.point(1, "2", 0);
        data.point(1, "4", 1);
        tag_t round = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_edge_blend(data.get(), &round), 0);
        std::vector<Feat_struc> feat = records({box, round});
        const Feature_Dispatch_Row& row = find_dispatch_row(NX_FEATURE_BLEND);
        Feature_Read_Call call;
        call.feature = round;
        call.layer = LAYER;
        call.idx = 1;
        call.feat = feat.data();
        call.count = 2;
        call.slots = m_.slots();
        call.capacity = ROOM;
        call.next_id = &m_.block.num_ents;
        call.var_blend = c.var_blend;
        const int first = m_.block.num_ents;
        int oper = -1, result = 0;
        const std::string log =
            messages([&] { result = dispatch_feature(row, call, CSG_NULL, &oper); });
        EXPECT_EQ(result, FEATURE_READ) << log;
        EXPECT_EQ(oper, CSG_FILLET);
        EXPECT_EQ(psols_from(first), 1);
        EXPECT_NE(psol_at(m_.block.num_ents - 1, round, c.kind), nullptr);
        EXPECT_EQ(feat[1].gco_id, m_.block.num_ents - 1);
    }
}

namespace {

// What a fillet edge record must hold.
struct Record_Want {
    int kind;
    std::vector<double> radii; // one per point
    std::vector<double> parameters;
};

void expect_records(const GCO_Pvfll& v, const std::vector<Record_Want>& want)
{
    ASSERT_EQ(v.num_fillet_edges, static_cast<int>(want.size()));
    ASSERT_EQ(v.feature_info->num_edges, static_cast<int>(want.size()));
    for (size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k);
        const GCO_Fillet_Edge& e = *v.fillet_edges[k];
        EXPECT_EQ(e.constraint_type, want[k].kind);
        EXPECT_EQ(e.edge_flag, v.feature_info->edge_ids[k]); // the record's edge, the info's
        ASSERT_EQ(e.num_points, static_cast<int>(want[k].radii.size()));
        for (int j = 0; j < e.num_points; ++j) {
            EXPECT_DOUBLE_EQ(e.points[j]->radius, want[k].radii[static_cast<size_t>(j)]);
            EXPECT_DOUBLE_EQ(e.points[j]->parameter, want[k].parameters[static_cast<size_t>(j)]);
            EXPECT_EQ(e.points[j]->tangency_type, 0);
            EXPECT_EQ(e.points[j]->tangency, 0.0);
        }
    }
}

} // namespace

// A variable blend without points: kind 1 records with one point each (the default radius 3 at
// parameter 0, its expression's text). With points on one edge, that edge's record holds them
// and every other record becomes kind 2 as well. The data's flags and tolerance go with it, the
// two edge values 0 unless the second flag is set.
TEST_F(Blend_Test, AVariableBlendHasAFilletEdgeRecordPerEdge)
{
    const std::vector<double> d{3}, z{0};
    struct Case {
        const char* name;
        bool points_on_second;
        char second_flag;
        std::vector<Record_Want> want;
        double value1, value2;
        const char* text1;
    };
    const Case cases[] = {
        {"no points", false, 0, {{1, d, z}, {1, d, z}, {1, d, z}, {1, d, z}}, 0, 0, "0"},
        {"points on one edge",
         true,
         1,
         {{2, d, z}, {2, {2, 4}, {0, 1}}, {2, d, z}, {2, d, z}},
         1.5,
         0.25,
         "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_part();
        const tag_t box = block();
        const std::vector<tag_t> edges = top_edges();
        Blend_Data data("r=3", edges);
        if (c.points_on_second) {
            data.point(1, "2", 0);
            data.point(1, "4", 1);
        }
        data.data.option_1 = 1;
        data.data.option_2 = c.second_flag;
        data.data.option_3 = 1;
        data.data.option_5 = 1;
        data.data.tolerance = 0.01;
        for (auto& e : data.edges) {
            std::strcpy(e.first_text, "1.5");
            std::strcpy(e.second_text, "0.25");
        }
        tag_t round = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_edge_blend(data.get(), &round), 0);
        std::vector<Feat_struc> feat = records({box, round});
        std::string log;
        ASSERT_EQ(read(read_variable_blend_feature, feat, 1, &log), FEATURE_READ) << log;
        const GCO_Pvfll* v = variable_fillet_at(m_.block.num_ents - 1, round);
        ASSERT_NE(v, nullptr);
        expect_records(*v, c.want);
        for (int k = 0; k < 4; ++k) {
            expect_top_edge(v->feature_info->edge_ids[k], k);
            const GCO_Fillet_Edge& e = *v->fillet_edges[k];
            EXPECT_EQ(e.edge_id, -1); // no cliff edge
            EXPECT_DOUBLE_EQ(e.edge_value1, c.value1);
            EXPECT_DOUBLE_EQ(e.edge_value2, c.value2);
            EXPECT_STREQ(e.edge_value1_exp, c.text1);
        }
        // The default radius's point carries the default radius's expression.
        EXPECT_STREQ(v->fillet_edges[0]->points[0]->radius_exp, "r=3");
        const int flags[PVFLL_BLEND_FLAGS] = {1, c.second_flag, 1, 0, 1};
        for (int k = 0; k < PVFLL_BLEND_FLAGS; ++k) EXPECT_EQ(v->blend_flags[k], flags[k]) << k;
        EXPECT_DOUBLE_EQ(v->tolerance, 0.01);
        EXPECT_FALSE(has(log, "<ERROR>")) << log;
        EXPECT_EQ(suppressed(round), 0);
    }
}

// A cliff edge read makes kind 4, but only on an edge without points; another edge's points
// make the plain edges kind 2, none leave them kind 1. The blend data's references are none:
// the mismatch is warned whatever KWL_DEBUG.
TEST_F(Blend_Test, ACliffEdgeMakesKindFourOnlyWithoutPoints)
{
    struct Case {
        const char* name;
        std::vector<bool> cliff; // per edge
        std::vector<bool> points;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {"with points elsewhere", {true, true, false}, {false, true, false}, {4, 2, 2}},
        {"no points", {true, false}, {false, false}, {4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_part();
        block();
        const std::vector<tag_t> top = top_edges();
        const tag_t cliff = bottom_edge();
        const tag_t round = feat(NX_FEATURE_BLEND, {}, body_);
        Blend_Data data("2", std::vector<tag_t>(top.begin(), top.begin() + c.kinds.size()));
        for (size_t k = 0; k < c.kinds.size(); ++k) {
            if (c.cliff[k]) data.edges[k].cliff_edge = cliff;
            if (c.points[k]) data.point(k, "1.5", 0.5);
        }
        ASSERT_EQ(nx_set_edge_blend_data(round, data.get()), 0);
        std::vector<Feat_struc> feat = records({round});
        std::string log;
        ASSERT_EQ(read(read_variable_blend_feature, feat, 0, &log), FEATURE_READ) << log;
        EXPECT_TRUE(has(log, "<FEAT> - WARNING - mismatch on blend edges = " +
                                 std::to_string(c.kinds.size()) + " : 0\n"))
            << log;
        const GCO_Pvfll* v = variable_fillet_at(m_.block.num_ents - 1, round);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->num_fillet_edges, static_cast<int>(c.kinds.size()));
        for (size_t k = 0; k < c.kinds.size(); ++k) {
            SCOPED_TRACE(k);
            const GCO_Fillet_Edge& e = *v->fillet_edges[k];
            EXPECT_EQ(e.constraint_type, c.kinds[k]);
            expect_top_edge(e.edge_flag, static_cast<int>(k));
            if (c.cliff[k])
                expect_edge(e.edge_id, {0, 0, 0}, {100, 0, 0});
            else
                EXPECT_EQ(e.edge_id, -1);
        }
    }
}

// A smart container among a blend's references: the edges stored from the references before it
// keep their place, the blend data's edges follow; the references after it are not walked.
TEST_F(Blend_Test, AContainerReferenceTakesTheEdgesFromTheBlendData)
{
    block();
    const std::vector<tag_t> top = top_edges();
    tag_t container = NULL_TAG;
    ASSERT_EQ(nx_create_smart_container(NX_SMART_WIREFRAME_CONTAINER, 1, &top[1], 2, &container),
              0);
    const tag_t round = feat(NX_FEATURE_BLEND, {}, body_);
    references(round, {top[0], container, top[3]},
               {"blend_def edge", "blend_def edge", "blend_def edge"});
    Blend_Data data("2", {top[1], top[2]});
    ASSERT_EQ(nx_set_edge_blend_data(round, data.get()), 0);
    std::vector<Feat_struc> feat = records({round});
    debug_on();
    std::string log;
    ASSERT_EQ(read(read_blend_feature, feat, 0, &log), FEATURE_READ) << log;
    const GCO_Pfill* pfill = fillet_at(m_.block.num_ents - 1, round);
    ASSERT_NE(pfill, nullptr);
    ASSERT_EQ(pfill->feature_info->num_edges, 3);
    for (int k = 0; k < 3; ++k) expect_top_edge(pfill->feature_info->edge_ids[k], k);
    EXPECT_DOUBLE_EQ(pfill->radius, 2.0);
    EXPECT_STREQ(pfill->radius_exp, "2");
    EXPECT_TRUE(has(log, "<FEAT> - there are 2 blend edges\n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - 1 rules returned from container\n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - 2 edges returned from container\n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - edge 2, tag " + std::to_string(top[2]) + "\n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> -   No of parent Edges stored = 3\n")) << log;
}

// A blend read on its own (a face's feature): no suppression, no references read. The constant
// blend has no edges; the variable blend one record per edge of edge -1 and no cliff edge.
TEST_F(Blend_Test, ABlendReadAloneReadsNoEdges)
{
    block();
    const std::vector<tag_t> top = top_edges();
    Blend_Data data("r=3", top);
    data.edges[0].cliff_edge = bottom_edge();
    tag_t round = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_edge_blend(data.get(), &round), 0);
    const struct {
        Reader reader;
        int kind;
    } cases[] = {{read_blend_feature, PSOL_FILLET}, {read_variable_blend_feature, PSOL_VAR_FILLET}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const int first = m_.block.num_ents;
        int result = 0;
        const std::string journal = journal_of([&] { result = read_alone(c.reader, round); });
        EXPECT_EQ(result, FEATURE_READ);
        ASSERT_EQ(m_.block.num_ents, first + 1); // the primitive alone
        EXPECT_EQ(calls(journal, "UF_MODL_suppress_feature"), 0) << journal;
        EXPECT_EQ(calls(journal, "UF_PS_ask_ps_tag_of_object"), 0) << journal;
        const GCO_Psol* psol = psol_at(first, round, c.kind);
        ASSERT_NE(psol, nullptr);
        if (c.kind == PSOL_FILLET) {
            EXPECT_EQ(psol->prim.pfill->feature_info->num_edges, 0);
            EXPECT_DOUBLE_EQ(psol->prim.pfill->radius, 3.0);
            continue;
        }
        const GCO_Pvfll& v = *psol->prim.pvfll;
        ASSERT_EQ(v.num_fillet_edges, 4);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(v.fillet_edges[k]->edge_flag, -1);
            EXPECT_EQ(v.fillet_edges[k]->edge_id, -1);
            EXPECT_EQ(v.fillet_edges[k]->constraint_type, 1); // no edge has points
            EXPECT_EQ(v.feature_info->edge_ids[k], -1);
        }
    }
}

// The blend data's radius text evaluates to 2 while the feature's expression stands at 2.1 (the
// part's expressions were cached before the blend made its own, so that the text gives its
// leading number): the disagreement on the error channel (even with the debug channel off), and
// the primitive keeps 2 with the expression's text. The variable reader checks the default
// radius and each radius point the same way.
TEST_F(Blend_Test, ARadiusDisagreeingWithItsExpressionIsReportedAndKept)
{
    const struct {
        bool variable;
        Reader reader;
        const char* line;
    } cases[] = {
        {false, read_blend_feature,
         "<ERROR> -     exp[0] (radius) string = r=2+d value = 2.100000 != 2.000000 \n"},
        {true, read_variable_blend_feature,
         "<ERROR> -     exp[0] (default radius) string = r=2+d value = 2.100000 != 2.000000 \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        fresh_part();
        tag_t d = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_exp_tag("d=0.1", &d), 0);
        EXPECT_DOUBLE_EQ(evaluate_parameter_expression("d=0.1"), 0.1); // the cache holds d
        const tag_t box = block();
        const std::vector<tag_t> top = top_edges();
        tag_t round = NULL_TAG;
        Blend_Data data("r=2+d", top);
        data.point(1, "p=3+d", 0.5);
        if (c.variable)
            ASSERT_EQ(UF_MODL_create_edge_blend(data.get(), &round), 0);
        else
            round = blend("r=2+d", top);
        std::vector<Feat_struc> feat = records({box, round});
        progress_log.debug_on = 0;
        std::string log;
        ASSERT_EQ(read(c.reader, feat, 1, &log), FEATURE_READ) << log;
        progress_log.debug_on = 1;
        EXPECT_TRUE(has(log, c.line)) << log;
        const auto* psol = static_cast<const GCO_Psol*>(m_.slot(m_.block.num_ents - 1).entity);
        ASSERT_NE(psol, nullptr);
        if (!c.variable) {
            ASSERT_EQ(psol->prim_type, PSOL_FILLET);
            EXPECT_DOUBLE_EQ(psol->prim.pfill->radius, 2.0);
            EXPECT_STREQ(psol->prim.pfill->radius_exp, "r=2+d");
        } else {
            ASSERT_EQ(psol->prim_type, PSOL_VAR_FILLET);
            const GCO_Fillet_Point& p = *psol->prim.pvfll->fillet_edges[0]->points[0];
            EXPECT_DOUBLE_EQ(p.radius, 2.0);
            EXPECT_STREQ(p.radius_exp, "r=2+d");
            // The radius point too: its text gives 3, its expression 3.1.
            EXPECT_TRUE(has(log, "<ERROR> -     exp[1] (variable radius) string = p=3+d value = "
                                 "3.100000 != 3.000000 \n"))
                << log;
            const GCO_Fillet_Point& q = *psol->prim.pvfll->fillet_edges[1]->points[0];
            EXPECT_DOUBLE_EQ(q.radius, 3.0);
            EXPECT_STREQ(q.radius_exp, "p=3+d");
        }
    }
}

// Each radius point goes with its own expression: an edge without points after one with points
// takes the default radius's text, not the last point's; an edge that cannot be read takes its
// points' expressions with it, so the next edge's point is not checked against them.
TEST_F(Blend_Test, EveryRadiusPointKeepsItsOwnExpression)
{
    const tag_t box = block();
    const std::vector<tag_t> top = top_edges();
    Blend_Data data("r=3", {top[0], top[1], top[2]});
    data.point(0, "p0=2.5", 0);
    data.point(1, "p1=3.5", 0.5);
    tag_t round = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_edge_blend(data.get(), &round), 0);
    std::vector<Feat_struc> feat = records({box, round});
    // The first edge neither from the blend data nor from its reference.
    ASSERT_EQ(nx_inject_faults("UF_PS_ask_ps_tag_of_object=ifail:947015@1;"
                               "UF_PS_ask_ps_tag_of_object=ifail:947015@2"),
              0);
    std::string log;
    ASSERT_EQ(read(read_variable_blend_feature, feat, 1, &log), FEATURE_READ_PARTLY) << log;
    EXPECT_FALSE(has(log, "<ERROR>")) << log;
    const GCO_Pvfll* v = variable_fillet_at(m_.block.num_ents - 1, round);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->num_fillet_edges, 2);
    expect_records(*v, {{2, {3.5}, {0.5}}, {2, {3}, {0}}});
    EXPECT_STREQ(v->fillet_edges[0]->points[0]->radius_exp, "p1=3.5");
    EXPECT_STREQ(v->fillet_edges[1]->points[0]->radius_exp, "r=3");
    expect_top_edge(v->fillet_edges[0]->edge_flag, 1);
    expect_top_edge(v->fillet_edges[1]->edge_flag, 2);
    EXPECT_EQ(suppressed(round), 0);
}

// No edge read (the block holds the primitive's slot and no more, so that no edge fits): the
// "unable to get any edge details" lines whatever KWL_DEBUG, no primitive, the primitive's slot
// untouched; -2 without children, -99 with.
TEST_F(Blend_Test, ABlendWithoutAnEdgeMakesNothing)
{
    const struct {
        Reader reader;
        bool children;
        int result;
    } cases[] = {
        {read_blend_feature, false, FEATURE_READ_FAILED},
        {read_blend_feature, true, FEATURE_HISTORY_ABANDON},
        {read_variable_blend_feature, false, FEATURE_READ_FAILED},
        {read_variable_blend_feature, true, FEATURE_HISTORY_ABANDON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.children << " " << c.result);
        fresh_part();
        const tag_t box = block();
        const tag_t round = blend("r=2", top_edges());
        std::vector<Feat_struc> feat = records({box, round});
        if (c.children) feat[1].child_tags = {box};
        const int first = m_.block.num_ents;
        std::string log;
        EXPECT_EQ(read(c.reader, feat, 1, &log, first + 1), c.result);
        EXPECT_EQ(m_.block.num_ents, first);
        EXPECT_EQ(m_.slot(first).header, nullptr);
        EXPECT_EQ(feat[1].gco_id, 0);
        EXPECT_TRUE(has(log, "\n<FEAT> - Error - unable to get any edge details for blend\n\n"
                             "<FEAT> - Error - blend will NOT be processed\n\n"))
            << log;
        EXPECT_EQ(suppressed(round), 0);
    }
}

// A block without room for the primitive: the feature given up before NX is asked anything
// (-2, or -99 with children), for each of the three readers.
TEST_F(Blend_Test, AFullBlockFailsTheFeature)
{
    const tag_t box = block();
    const tag_t round = blend("r=2", top_edges());
    const Reader readers[] = {read_blend_feature, read_variable_blend_feature,
                              read_face_blend_feature};
    for (const Reader reader : readers) {
        for (const bool children : {false, true}) {
            std::vector<Feat_struc> feat = records({box, round});
            if (children) feat[1].child_tags = {box};
            const int first = m_.block.num_ents;
            std::string log;
            const std::string journal = journal_of([&] {
                EXPECT_EQ(read(reader, feat, 1, &log, first),
                          children ? FEATURE_HISTORY_ABANDON : FEATURE_READ_FAILED);
            });
            EXPECT_EQ(m_.block.num_ents, first);
            EXPECT_TRUE(has(log, "<FEAT> - Error - no room for the fillet primitive of feature " +
                                     std::to_string(round) + "\n"))
                << log;
            EXPECT_EQ(calls(journal, "UF_MODL_suppress_feature"), 0) << journal;
        }
    }
}

// NX gives no blend parameters (a blend made as data without them): "Error obtaining ..."
// whatever KWL_DEBUG, nothing made; -2 without children, -99 with, and -2 alone.
TEST_F(Blend_Test, ABlendWithoutParametersMakesNothing)
{
    block();
    const tag_t round = feat(NX_FEATURE_BLEND, {}, body_);
    const tag_t face_round = feat(NX_FEATURE_FACE_BLEND, {}, body_);
    const struct {
        Reader reader;
        tag_t feature;
        const char* line;
    } cases[] = {
        {read_blend_feature, round, "<FEAT> - Error obtaining BLEND parameters for entity %d\n"},
        {read_variable_blend_feature, round,
         "<FEAT> - Error obtaining BLEND parameters for entity %d\n"},
        {read_face_blend_feature, face_round,
         "ERROR : obtaining FACE_BLEND parameters for entity %d\n"},
    };
    for (const auto& c : cases) {
        char line[128];
        std::snprintf(line, sizeof line, c.line, static_cast<int>(c.feature));
        SCOPED_TRACE(line);
        for (const bool children : {false, true}) {
            std::vector<Feat_struc> feat = records({c.feature});
            if (children) feat[0].child_tags = {round};
            const int first = m_.block.num_ents;
            std::string log;
            EXPECT_EQ(read(c.reader, feat, 0, &log),
                      children ? FEATURE_HISTORY_ABANDON : FEATURE_READ_FAILED);
            EXPECT_TRUE(has(log, line)) << log;
            EXPECT_EQ(m_.block.num_ents, first);
        }
        EXPECT_EQ(read_alone(c.reader, c.feature), FEATURE_READ_FAILED);
    }
}

// Calls the readers cannot work with: a clear error and FEATURE_READ_FAILED, nothing made.
TEST_F(Blend_Test, AReaderWithoutItsRecordsOrSlotsRefuses)
{
    const tag_t box = block();
    const tag_t round = blend("r=2", top_edges());
    std::vector<Feat_struc> feat = records({box, round});
    const Reader readers[] = {read_blend_feature, read_variable_blend_feature,
                              read_face_blend_feature};
    for (const Reader reader : readers) {
        const int first = m_.block.num_ents;
        int next = first;
        const struct {
            const char* name;
            Feat_struc* feat;
            int idx, count;
            GCO_Data* slots;
            int* num_ents;
        } cases[] = {
            {"no records", nullptr, 1, 0, m_.slots(), &next},
            {"index past the records", feat.data(), 2, 2, m_.slots(), &next},
            {"negative index", feat.data(), -1, 2, m_.slots(), &next},
            {"no slots", feat.data(), 1, 2, nullptr, &next},
            {"no count", feat.data(), 1, 2, m_.slots(), nullptr},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            int result = 0;
            const std::string log = messages([&] {
                result = reader(round, LAYER, c.idx, c.feat, c.count, c.slots, ROOM, c.num_ents);
            });
            EXPECT_EQ(result, FEATURE_READ_FAILED);
            EXPECT_TRUE(has(log, "read without its records\n")) << log;
            EXPECT_EQ(next, first);
        }
    }
}

namespace {

// The blend row's reader as the history walk calls it, KW_UG_VAR_BLEND set.
int dispatch_blend(std::vector<Feat_struc>& feat, int idx, Model& m)
{
    Feature_Read_Call call;
    call.feature = feat[static_cast<size_t>(idx)].ug_tag;
    call.layer = LAYER;
    call.idx = idx;
    call.feat = feat.data();
    call.count = static_cast<int>(feat.size());
    call.slots = m.slots();
    call.capacity = ROOM;
    call.next_id = &m.block.num_ents;
    call.var_blend = true;
    int oper = 0;
    return dispatch_feature(find_dispatch_row(NX_FEATURE_BLEND), call, CSG_NULL, &oper);
}

} // namespace

// The variable reader's reference query fails: its status, nothing made and the blend brought
// back by the variable reader itself; the dispatch then reads it as a constant-radius fillet.
TEST_F(Blend_Test, AFailedReferenceQueryLeavesTheBlendToTheConstantReader)
{
    const tag_t box = block();
    const tag_t round = blend("r=2", top_edges());
    std::vector<Feat_struc> feat = records({box, round});
    const int first = m_.block.num_ents;
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_references_of_features=ifail:947015@1"), 0);
    std::string log;
    EXPECT_EQ(read(read_variable_blend_feature, feat, 1, &log), NX_status_no_kernel_entity);
    EXPECT_EQ(psols_from(first), 0);
    EXPECT_EQ(suppressed(round), 0);
    EXPECT_EQ(feat[1].suppressed, 0);
    EXPECT_TRUE(has(log, "Failure to ask references_of_features")) << log;

    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_references_of_features=ifail:947015@1"), 0);
    EXPECT_EQ(messages([&] { EXPECT_EQ(dispatch_blend(feat, 1, m_), FEATURE_READ); }).empty(),
              false);
    EXPECT_EQ(psols_from(first), 1);
    const GCO_Pfill* pfill = fillet_at(m_.block.num_ents - 1, round);
    ASSERT_NE(pfill, nullptr);
    EXPECT_EQ(pfill->feature_info->num_edges, 4);
    EXPECT_EQ(suppressed(round), 0);
}

// A variable primitive made while bringing the blend back fails: made in part (-1), so that the
// dispatch does not read the blend a second time over it.
TEST_F(Blend_Test, AVariablePrimitiveMadeIsNotReadAgain)
{
    const tag_t box = block();
    const tag_t round = blend("r=2", top_edges());
    std::vector<Feat_struc> feat = records({box, round});
    const int first = m_.block.num_ents;
    ASSERT_EQ(nx_inject_faults("UF_MODL_unsuppress_feature=ifail:947042@1"), 0);
    std::string log;
    log = messages([&] { EXPECT_EQ(dispatch_blend(feat, 1, m_), FEATURE_READ_PARTLY); });
    EXPECT_TRUE(has(log, "<FEAT> - ERROR - failure unsuppressing feature 1\n")) << log;
    EXPECT_EQ(psols_from(first), 1);
    EXPECT_NE(variable_fillet_at(m_.block.num_ents - 1, round), nullptr);
    EXPECT_EQ(feat[1].gco_id, m_.block.num_ents - 1);
}

// A face blend over its face references: the p-th reference (from 0) reads the (p + 1)-th face
// reference, so that a list starting with another parent reads one face fewer (the second
// face); each face a ZID face found. Its radius text is the data's without a second expression.
TEST_F(Blend_Test, AFaceBlendReadsItsFaceReferences)
{
    const struct {
        const char* name;
        bool other_first;
        int faces;
    } cases[] = {{"faces only", false, 2}, {"another parent first", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_part();
        block();
        const tag_t top = face_at(2, 20), front = face_at(1, 0);
        const tag_t round = feat(NX_FEATURE_FACE_BLEND, {}, body_);
        std::vector<tag_t> parents{top, front};
        std::vector<const char*> texts{" Face  from BLOCK(1)", " Face  from BLOCK(1)"};
        if (c.other_first) {
            parents.insert(parents.begin(), body_);
            texts.insert(texts.begin(), "Tool Body");
        }
        references(round, parents, texts);
        ASSERT_EQ(nx_set_face_blend_data(round, "1.5"), 0);
        std::vector<Feat_struc> feat = records({round});
        const int first = m_.block.num_ents;
        std::string log;
        ASSERT_EQ(read(read_face_blend_feature, feat, 0, &log), FEATURE_READ) << log;
        const GCO_Pfill* pfill = fillet_at(m_.block.num_ents - 1, round);
        ASSERT_NE(pfill, nullptr);
        EXPECT_DOUBLE_EQ(pfill->radius, 1.5);
        EXPECT_STREQ(pfill->radius_exp, "1.5");
        EXPECT_EQ(pfill->feature_info->num_edges, 0);
        ASSERT_EQ(pfill->feature_info->num_faces, c.faces);
        for (int k = 0; k < c.faces; ++k) {
            const int id = pfill->feature_info->face_ids[k];
            ASSERT_GE(id, first);
            EXPECT_EQ(m_.slot(id).header->entity_type, GCO_FACE);
            EXPECT_EQ(pfill->feature_info->face_flags[k], 1);
        }
        EXPECT_EQ(feat[0].gco_id, m_.block.num_ents - 1);
    }
}

// A face blend whose references are a smart face container reads the container's faces; one
// without any face reference makes nothing (both error lines); alone, a primitive without faces.
TEST_F(Blend_Test, AFaceBlendTakesAContainersFacesAndNeedsOne)
{
    block();
    const tag_t faces[2] = {face_at(2, 20), face_at(0, 0)};
    tag_t container = NULL_TAG;
    ASSERT_EQ(nx_create_smart_container(NX_SMART_FACE_CONTAINER, 2, faces, 2, &container), 0);
    const tag_t round = feat(NX_FEATURE_FACE_BLEND, {}, body_);
    references(round, {container}, {" Face  from BLOCK(1)"});
    ASSERT_EQ(nx_set_face_blend_data(round, "1.5"), 0);
    std::vector<Feat_struc> recs = records({round});
    std::string log;
    ASSERT_EQ(read(read_face_blend_feature, recs, 0, &log), FEATURE_READ) << log;
    const GCO_Pfill* pfill = fillet_at(m_.block.num_ents - 1, round);
    ASSERT_NE(pfill, nullptr);
    EXPECT_EQ(pfill->feature_info->num_faces, 2);

    const tag_t bare = feat(NX_FEATURE_FACE_BLEND, {}, body_);
    references(bare, {body_}, {"Tool Body"});
    ASSERT_EQ(nx_set_face_blend_data(bare, "1.5"), 0);
    std::vector<Feat_struc> bare_feat = records({bare});
    bare_feat[0].child_tags = {round};
    const int first = m_.block.num_ents;
    progress_log.debug_on = 0;
    ASSERT_EQ(read(read_face_blend_feature, bare_feat, 0, &log), FEATURE_HISTORY_ABANDON);
    progress_log.debug_on = 1;
    EXPECT_TRUE(has(log, "ERROR : Unable to get any face details for face blend\n"
                         "ERROR : Blend will NOT be processed\n"))
        << log;
    EXPECT_EQ(m_.block.num_ents, first);

    EXPECT_EQ(read_alone(read_face_blend_feature, bare), FEATURE_READ);
    const GCO_Pfill* alone = fillet_at(first, bare);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->feature_info->num_faces, 0);
}

// A primitive made while the feature cannot be brought back answers made in part, never NX's
// status: the constant blend with the usual line, the face blend with its own on the error
// channel.
TEST_F(Blend_Test, APrimitiveMadeWithTheFeatureLeftSuppressedIsReadInPart)
{
    const tag_t box = block();
    const tag_t round = blend("r=2", top_edges());
    std::vector<Feat_struc> recs0 = records({box, round});
    ASSERT_EQ(nx_inject_faults("UF_MODL_unsuppress_feature=ifail:947042@1"), 0);
    std::string log;
    EXPECT_EQ(read(read_blend_feature, recs0, 1, &log), FEATURE_READ_PARTLY);
    EXPECT_TRUE(has(log, "<FEAT> - ERROR - failure unsuppressing feature 1\n")) << log;
    EXPECT_NE(fillet_at(m_.block.num_ents - 1, round), nullptr);

    const tag_t face_round = feat(NX_FEATURE_FACE_BLEND, {}, body_);
    references(face_round, {face_at(2, 20)}, {" Face  from BLOCK(1)"});
    ASSERT_EQ(nx_set_face_blend_data(face_round, "1.5"), 0);
    std::vector<Feat_struc> recs = records({face_round});
    ASSERT_EQ(nx_inject_faults("UF_MODL_unsuppress_feature=ifail:947042@1"), 0);
    progress_log.debug_on = 0;
    EXPECT_EQ(read(read_face_blend_feature, recs, 0, &log), FEATURE_READ_PARTLY);
    progress_log.debug_on = 1;
    EXPECT_TRUE(has(log, "ERROR : Failure unsuppressing feature 0\n")) << log;
    const GCO_Pfill* pfill = fillet_at(m_.block.num_ents - 1, face_round);
    ASSERT_NE(pfill, nullptr);
    EXPECT_EQ(pfill->feature_info->num_faces, 1);
}

// An edge that cannot be read: the variable reader reads the reference in its place (all four
// records, made whole), and only when that fails too leaves the edge out (made in part); the
// constant reader has no second source and leaves it out.
TEST_F(Blend_Test, AnEdgeNotReadIsTakenFromTheReferencesOrLeftOut)
{
    const char* first_read = "UF_PS_ask_ps_tag_of_object=ifail:947015@1";
    const char* both_reads =
        "UF_PS_ask_ps_tag_of_object=ifail:947015@1;UF_PS_ask_ps_tag_of_object=ifail:947015@2";
    const struct {
        Reader reader;
        const char* faults;
        int result;
        int edges;
        bool from_references;
    } cases[] = {
        {read_variable_blend_feature, first_read, FEATURE_READ, 4, true},
        {read_variable_blend_feature, both_reads, FEATURE_READ_PARTLY, 3, true},
        {read_blend_feature, first_read, FEATURE_READ_PARTLY, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.faults << " " << c.edges);
        fresh_part();
        const tag_t box = block();
        const std::vector<tag_t> top = top_edges();
        Blend_Data data("r=3", top);
        tag_t round = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_edge_blend(data.get(), &round), 0);
        std::vector<Feat_struc> feat = records({box, round});
        debug_on();
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        std::string log;
        EXPECT_EQ(read(c.reader, feat, 1, &log), c.result) << log;
        const auto* psol = static_cast<const GCO_Psol*>(m_.slot(m_.block.num_ents - 1).entity);
        ASSERT_NE(psol, nullptr);
        const GCO_Feature_Info* info = psol_feature_info(psol);
        ASSERT_EQ(info->num_edges, c.edges);
        // The edges kept are the later ones when the first is left out.
        for (int k = 0; k < c.edges; ++k) expect_top_edge(info->edge_ids[k], k + 4 - c.edges);
        EXPECT_EQ(has(log, "<FEAT> - 0 : accessing edge " + std::to_string(top[0]) +
                               " from parent_refs\n"),
                  c.from_references)
            << log;
        nx_clear_faults();
    }
}
