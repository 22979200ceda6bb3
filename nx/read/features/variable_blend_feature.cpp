// Variable-radius blends as variable fillet primitives (kind 30): one fillet edge record per
// blended edge with its radius points, each point's text that of the feature's expression it
// stands for.
#include <cstdio>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "nx/read/features/blend_features.h"
#include "nx/read/features/blend_reading.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/parameter_expressions.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "runtime/messages.h"

namespace {

struct Point_Build {
    double radius = 0.0;
    std::string text;
    double parameter = 0.0;
};

struct Edge_Build {
    int kind = FILLET_EDGE_UNSET;
    int edge = -1;
    int cliff = -1;
    double values[2] = {0.0, 0.0};
    std::string texts[2];
    std::vector<Point_Build> points;
};

// What the walk over the blend data gathers.
struct Variable_Blend {
    double default_radius = 0.0;
    std::string default_text; // expression 0's string, else the data's default radius text
    Nx_Array<tag_t> expressions;
    int next_expression = 1; // the next radius point's expression
    std::vector<tag_t> edge_refs;
    std::vector<Edge_Build> records;
    int total_points = 0;
    bool failed = false; // an edge not read
};

// The default radius and its expression (expression 0).
void read_default_radius(tag_t feature, const Edge_Blend_Data& blend, Variable_Blend* vb)
{
    vb->default_text = blend_buffer_text(blend.data.default_radius);
    vb->default_radius = evaluate_parameter_expression(vb->default_text.c_str());
    ask_blend_expressions(feature, &vb->expressions);
    if (vb->expressions.count > 0)
        check_blend_expression(vb->expressions.data[0],
                               {0, "default radius", "Failure to ask expression 0 string",
                                "Failure to ask expression 0 value", vb->default_radius},
                               &vb->default_text);
}

void collect_edge_references(const Blend_References& refs, int blend_edges, Variable_Blend* vb)
{
    FEAT_TRACE("<FEAT> - num_blend_edges = %d\n", blend_edges);
    FEAT_TRACE("<FEAT> - num_ref_parents = %d\n", refs.tags.count);
    for (int k = 0; k < refs.tags.count; ++k)
        if (is_edge_reference(refs.names.at(k))) vb->edge_refs.push_back(refs.tags.data[k]);
    if (static_cast<int>(vb->edge_refs.size()) != blend_edges)
        print_debug_message("<FEAT> - WARNING - mismatch on blend edges = %d : %d\n", blend_edges,
                            static_cast<int>(vb->edge_refs.size()));
}

// The entry's edge, else the reference in its place; false when neither can be read.
bool read_entry_edge(const Blend_Read& r, int i, const UF_MODL_edge_blend_edge_s& entry,
                     const Variable_Blend& vb, Edge_Build* e)
{
    if (r.alone) {
        FEAT_TRACE("<FEAT> - %d : ignoring edge %d from blend_data\n", i, as_int(entry.edge));
        return true;
    }
    FEAT_TRACE("<FEAT> - %d : accessing edge %d from blend_data\n", i, as_int(entry.edge));
    if (read_blend_edge(r, entry.edge, &e->edge) == 0) return true;
    if (i >= static_cast<int>(vb.edge_refs.size())) return false;
    const tag_t ref = vb.edge_refs[static_cast<size_t>(i)];
    FEAT_TRACE("<FEAT> - %d : accessing edge %d from parent_refs\n", i, as_int(ref));
    return read_blend_edge(r, ref, &e->edge) == 0;
}

void read_cliff_edge(const Blend_Read& r, int i, const UF_MODL_edge_blend_edge_s& entry,
                     Edge_Build* e)
{
    if (r.alone || entry.cliff_edge == NULL_TAG) return;
    FEAT_TRACE("<FEAT> - %d : accessing cliff edge %d from blend_data\n", i,
               as_int(entry.cliff_edge));
    int id = -1;
    if (read_blend_edge(r, entry.cliff_edge, &id) != 0) return;
    e->cliff = id;
    e->kind = FILLET_EDGE_CLIFF;
}

void read_edge_values(const Edge_Blend_Data& blend, const UF_MODL_edge_blend_edge_s& entry,
                      Edge_Build* e)
{
    const char* texts[2] = {entry.first_text, entry.second_text};
    for (int k = 0; k < 2; ++k) {
        const std::string text = blend_buffer_text(texts[k]);
        e->values[k] = blend.data.option_2 != 0 ? evaluate_parameter_expression(text.c_str()) : 0.0;
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.16g", e->values[k]);
        e->texts[k] = shown;
    }
}

void trace_point(int i, int j, const Point_Build& p)
{
    FEAT_TRACE("<FEAT> : Var Blend : Edge %d : Point %d : Radius %s Value %f : Parameter %f\n", i,
               j, p.text.c_str(), p.radius, p.parameter);
}

// The entry's radius points, each checked against the next of the feature's expressions; an
// entry without points one point of the default radius.
void read_points(int i, const UF_MODL_edge_blend_edge_s& entry, Variable_Blend* vb, Edge_Build* e)
{
    const int n = Edge_Blend_Data::point_count(entry);
    vb->total_points += n;
    if (n == 0) {
        e->points.push_back({vb->default_radius, vb->default_text, 0.0});
        trace_point(i, 0, e->points.back());
    }
    for (int j = 0; j < n; ++j) {
        const UF_MODL_edge_blend_point_s& p = entry.points[j];
        Point_Build point{0.0, blend_buffer_text(p.radius), p.parameter};
        point.radius = evaluate_parameter_expression(point.text.c_str());
        e->kind = FILLET_EDGE_VARIABLE;
        if (vb->next_expression < vb->expressions.count) {
            const int k = vb->next_expression++;
            check_blend_expression(vb->expressions.data[k],
                                   {k, "variable radius", "Failure to ask expression string",
                                    "Failure to ask expression value", point.radius},
                                   &point.text);
        }
        trace_point(i, j, point);
        e->points.push_back(std::move(point));
    }
}

// One fillet edge record per entry whose edge could be read; the kinds still open decided.
void build_records(const Blend_Read& r, const Edge_Blend_Data& blend, Variable_Blend* vb)
{
    for (int i = 0; i < blend.edge_count(); ++i) {
        const UF_MODL_edge_blend_edge_s& entry = blend.data.edges[i];
        Edge_Build e;
        if (!read_entry_edge(r, i, entry, *vb, &e)) {
            vb->failed = true;
            // Its points' expressions stay with it, not with the next edge's points.
            vb->next_expression += Edge_Blend_Data::point_count(entry);
            continue;
        }
        read_cliff_edge(r, i, entry, &e);
        read_edge_values(blend, entry, &e);
        read_points(i, entry, vb, &e);
        vb->records.push_back(std::move(e));
    }
    for (Edge_Build& e : vb->records)
        if (e.kind == FILLET_EDGE_UNSET)
            e.kind = vb->total_points > 0 ? FILLET_EDGE_VARIABLE : FILLET_EDGE_CONSTANT;
}

// The store's fillet edge record of one built edge (null when memory runs out).
GCO_Fillet_Edge* fillet_edge_record(const Edge_Build& e)
{
    std::vector<GCO_Fillet_Point> points(e.points.size());
    std::vector<const GCO_Fillet_Point*> at;
    for (size_t j = 0; j < e.points.size(); ++j) {
        points[j] = {e.points[j].radius, const_cast<char*>(e.points[j].text.c_str()),
                     e.points[j].parameter, 0, 0.0};
        at.push_back(&points[j]);
    }
    return create_fillet_edge(GCO_FEATURE_FULL, e.kind, e.edge, e.cliff,
                              {e.values[0], e.texts[0].c_str()}, {e.values[1], e.texts[1].c_str()},
                              static_cast<int>(at.size()), at.data());
}

void free_pvfll_record(void* record)
{
    auto* pvfll = static_cast<GCO_Pvfll*>(record);
    free_pvfll(&pvfll);
}

bool make_variable_fillet(const Blend_Read& r, const Edge_Blend_Data& blend,
                          const Variable_Blend& vb)
{
    std::vector<int> edge_ids;
    std::vector<GCO_Fillet_Edge*> records;
    for (const Edge_Build& e : vb.records) {
        edge_ids.push_back(e.edge);
        records.push_back(fillet_edge_record(e));
    }
    const UF_MODL_edge_blend_data_s& d = blend.data;
    const int32_t flags[PVFLL_BLEND_FLAGS] = {d.option_1, d.option_2, d.option_3, d.option_4,
                                              d.option_5};
    Blend_Info info;
    info.lend_edges(edge_ids);
    bool complete = info.info != nullptr;
    for (const GCO_Fillet_Edge* e : records) complete = complete && e != nullptr;
    GCO_Pvfll* pvfll = complete ? create_pvfll(GCO_FEATURE_FULL, info.info, flags, d.tolerance,
                                               static_cast<int>(records.size()), records.data())
                                : nullptr;
    for (GCO_Fillet_Edge*& e : records) free_fillet_edge(&e);
    return place_blend_primitive(r, PSOL_VAR_FILLET, pvfll, free_pvfll_record);
}

} // namespace

int read_variable_blend_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                                GCO_Data* slots, int capacity, int* num_ents)
{
    Blend_Read r;
    int result = FEATURE_READ_FAILED;
    if (!start_blend_read(feature, layer, idx, feat, count, slots, capacity, num_ents, &r, &result))
        return result;
    Edge_Blend_Data blend;
    if (ask_edge_blend_data(feature, &blend) != 0) {
        print_debug_message("<FEAT> - Error obtaining BLEND parameters for entity %d\n",
                            as_int(feature));
        return blend_skipped(r);
    }
    uf_list_p_t list = nullptr;
    if (!r.alone) suppress_feature_for_parents(r.feats, r.idx, &list);
    Variable_Blend vb;
    read_default_radius(feature, blend, &vb);
    // References: the blend's edges, the references in place of those that cannot be read.
    Blend_References refs;
    const int status = ask_blend_references(feature, &refs);
    if (status != 0) {
        // Brought back here, not left for the constant-radius reader that is tried next.
        if (!r.alone) unsuppress_feature_after_read(r.feats, r.idx, &list);
        return status;
    }
    collect_edge_references(refs, blend.edge_count(), &vb);
    build_records(r, blend, &vb);
    const int undone = r.alone ? 0 : unsuppress_feature_after_read(r.feats, r.idx, &list);
    if (vb.records.empty()) {
        write_no_blend_edges();
        return blend_skipped(r);
    }
    // The primitive.
    trace_creating_fillet(r);
    if (!make_variable_fillet(r, blend, vb)) return blend_skipped(r);
    // A primitive made answers made, whatever failed: the dispatch must not read it again.
    return vb.failed || undone != 0 ? FEATURE_READ_PARTLY : FEATURE_READ;
}
