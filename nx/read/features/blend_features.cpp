// Constant-radius blends and face blends as fillet primitives (kind 23): the radius as NX's data
// gives it with the text of the feature's expression, the rounded edges or joined faces read as
// they stood before the blend.
#include "nx/read/features/blend_features.h"

#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "nx/read/features/blend_reading.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/reference_edges.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_history.h"
#include "runtime/messages.h"

namespace {

constexpr const char* NO_TEXT = "0.0";

struct Fillet_Radius {
    double value = 0.0;
    std::string text;
};

// The gco ids the blend rounds or joins, and whether one could not be read.
struct Blend_Parents {
    std::vector<int> ids;
    std::vector<int> found; // faces only
    bool failed = false;
};

void free_pfill_record(void* record)
{
    auto* pfill = static_cast<GCO_Pfill*>(record);
    free_pfill(&pfill);
}

bool make_fillet(const Blend_Read& r, Blend_Parents& parents, bool faces,
                 const Fillet_Radius& radius)
{
    Blend_Info info;
    if (faces)
        info.lend_faces(parents.ids, parents.found);
    else
        info.lend_edges(parents.ids);
    const char* text = radius.text.empty() ? NO_TEXT : radius.text.c_str();
    GCO_Pfill* pfill = info.info == nullptr
                           ? nullptr
                           : create_pfill(GCO_FEATURE_FULL, info.info, {radius.value, text});
    return place_blend_primitive(r, PSOL_FILLET, pfill, free_pfill_record);
}

// ---- Constant-radius blends.

// The radius NX's data gives, with the text of the feature's first expression.
Fillet_Radius constant_radius(tag_t feature, const char* data_text)
{
    Fillet_Radius radius{evaluate_parameter_expression(data_text),
                         data_text != nullptr ? data_text : ""};
    FEAT_TRACE("<FEAT> -   Blend Radius = %s Value %f\n", radius.text.c_str(), radius.value);
    Nx_Array<tag_t> expressions;
    ask_blend_expressions(feature, &expressions);
    if (expressions.count > 0)
        check_blend_expression(expressions.data[0],
                               {0, "radius", "Failure to ask expression 0 string",
                                "Failure to ask expression 0 value", radius.value},
                               &radius.text);
    return radius;
}

// The edges of the blend's edge references in order; true when the walk met a smart container
// (it stops there).
bool read_edge_references(const Blend_Read& r, const Blend_References& refs, Blend_Parents* edges)
{
    for (int k = 0; k < refs.tags.count; ++k) {
        if (!is_edge_reference(refs.names.at(k))) continue;
        int id = -1;
        const int status = read_blend_edge(r, refs.tags.data[k], &id);
        if (status == REFERENCE_SMART_CONTAINER) return true;
        if (status == 0)
            edges->ids.push_back(id);
        else
            edges->failed = true;
    }
    return false;
}

// The containers among the references with their edges (debug traces only).
void trace_containers(const Blend_References& refs)
{
    if (!nx_reader_environment.debug) return;
    for (int k = 0; k < refs.tags.count; ++k) {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(refs.tags.data[k], &type, &subtype) != 0 ||
            type != UF_smart_container_type)
            continue;
        int rules = 0;
        Nx_Array<tag_t> members;
        if (report_uf_failure("Error calling UF_MODL_ask_smart_wireframe_container",
                              UF_MODL_ask_smart_wireframe_container(
                                  refs.tags.data[k], &rules, &members.data, &members.count)) != 0)
            continue;
        if (members.data == nullptr) members.count = 0;
        print_debug_message("<FEAT> - %d rules returned from container\n", rules);
        print_debug_message("<FEAT> - %d edges returned from container\n", members.count);
        for (int e = 0; e < members.count; ++e)
            print_debug_message("<FEAT> - edge %d, tag %d\n", e + 1, as_int(members.data[e]));
    }
}

// A container's edges: those of the blend data, after the edges stored before it.
void read_blend_data_edges(const Blend_Read& r, const Blend_References& refs, Blend_Parents* edges)
{
    Edge_Blend_Data blend;
    if (ask_edge_blend_data(r.feature, &blend) == 0) {
        FEAT_TRACE("<FEAT> - there are %d blend edges\n", blend.edge_count());
        for (int k = 0; k < blend.edge_count(); ++k) {
            int id = -1;
            if (read_blend_edge(r, blend.data.edges[k].edge, &id) == 0)
                edges->ids.push_back(id);
            else
                edges->failed = true;
        }
    }
    trace_containers(refs);
}

// The counts of the feature's own edges and faces (only traced).
void trace_feature_topology(tag_t feature)
{
    if (!nx_reader_environment.debug) return;
    const struct {
        int (*ask)(tag_t, uf_list_s**);
        const char* trace;
    } queries[] = {{UF_MODL_ask_feat_edges, "<FEAT> -   No of Edges in Feature = %d tags:\n"},
                   {UF_MODL_ask_feat_faces, "<FEAT> -   No of Faces in Feature = %d tags:\n"}};
    for (const auto& q : queries) {
        uf_list_p_t list = nullptr;
        int count = 0;
        if (q.ask(feature, &list) == 0 && UF_MODL_ask_list_count(list, &count) == 0)
            print_debug_message(q.trace, count);
        if (list != nullptr) UF_MODL_delete_list(&list);
        if (q.ask == UF_MODL_ask_feat_edges) print_debug_message("<FEAT> - \n");
    }
}

// The rounded edges, read while the blend is suppressed; the status of bringing it back.
int collect_blend_edges(const Blend_Read& r, Blend_Parents* edges)
{
    uf_list_p_t list = nullptr;
    suppress_feature_for_parents(r.feats, r.idx, &list);
    Blend_References refs;
    if (ask_blend_references(r.feature, &refs) == 0) {
        FEAT_TRACE("<FEAT> - num_ref_parents = %d\n", refs.tags.count);
        if (read_edge_references(r, refs, edges)) read_blend_data_edges(r, refs, edges);
    }
    FEAT_TRACE("<FEAT> -   No of parent Edges stored = %d\n", static_cast<int>(edges->ids.size()));
    const int status = unsuppress_feature_after_read(r.feats, r.idx, &list);
    trace_feature_topology(r.feature);
    return status;
}

} // namespace

int read_blend_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                       GCO_Data* slots, int capacity, int* num_ents)
{
    Blend_Read r;
    int result = FEATURE_READ_FAILED;
    if (!start_blend_read(feature, layer, idx, feat, count, slots, capacity, num_ents, &r, &result))
        return result;
    // Parameters: the radius.
    char* data_text = nullptr;
    if (report_uf_failure("Error calling UF_MODL_ask_blend_parms",
                          UF_MODL_ask_blend_parms(feature, NX_PARMS_EDIT, &data_text)) != 0) {
        UF_free(data_text);
        print_debug_message("<FEAT> - Error obtaining BLEND parameters for entity %d\n",
                            as_int(feature));
        return blend_skipped(r);
    }
    const Fillet_Radius radius = constant_radius(feature, data_text);
    UF_free(data_text);
    // References: the edges before the blend.
    Blend_Parents edges;
    const int status = r.alone ? 0 : collect_blend_edges(r, &edges);
    if (!r.alone && edges.ids.empty()) {
        write_no_blend_edges();
        return blend_skipped(r);
    }
    // The primitive.
    trace_creating_fillet(r);
    if (!make_fillet(r, edges, false, radius)) return blend_skipped(r);
    // A primitive made answers made (in part when a step failed), never NX's raw status.
    return edges.failed || status != 0 ? FEATURE_READ_PARTLY : FEATURE_READ;
}

namespace {

// ---- Face blends.

// The radius NX's data gives, with the text of the feature's second expression when it has one.
Fillet_Radius face_blend_radius(tag_t feature, const char* data_text)
{
    Fillet_Radius radius{evaluate_parameter_expression(data_text),
                         data_text != nullptr ? data_text : ""};
    FEAT_TRACE("<FEAT> : Face Blend Radius = %s Value %f \n", radius.text.c_str(), radius.value);
    Nx_Array<tag_t> expressions;
    ask_blend_expressions(feature, &expressions);
    if (expressions.count >= 2)
        check_blend_expression(expressions.data[1],
                               {1, "radius", "Failure to ask expression 1 string",
                                "Failure to ask expression 1 value", radius.value},
                               &radius.text);
    return radius;
}

// The references, or in place of them the faces of the smart containers among them.
void face_references(const Blend_References& refs, std::vector<tag_t>* tags,
                     std::vector<std::string>* names)
{
    std::vector<tag_t> container_faces;
    std::vector<std::string> container_names;
    bool container = false;
    for (int k = 0; k < refs.tags.count; ++k)
        if (add_smart_face_container_faces(refs.tags.data[k], &container_faces, &container_names) ==
            REFERENCE_SMART_CONTAINER)
            container = true;
    if (container) {
        *tags = std::move(container_faces);
        *names = std::move(container_names);
    } else {
        tags->assign(refs.tags.data, refs.tags.data + refs.tags.count);
        for (int k = 0; k < refs.tags.count; ++k) names->emplace_back(refs.names.at(k));
    }
    const int n = static_cast<int>(tags->size() < names->size() ? tags->size() : names->size());
    FEAT_TRACE("<FEAT> : No. of parents (after container processing) = %d\n", n);
    for (int k = 0; k < n; ++k)
        FEAT_TRACE("<FEAT> : parent %d, Tag %d, type '%s'\n", k, as_int((*tags)[k]),
                   (*names)[k].c_str());
}

// The face reference at position p read as the (p + 1)-th face reference, as NX numbers a face
// blend's faces.
void read_reference_faces(const Blend_Read& r, std::vector<tag_t>& tags,
                          const std::vector<std::string>& names, Blend_Parents* faces)
{
    const int n = static_cast<int>(tags.size() < names.size() ? tags.size() : names.size());
    std::vector<const char*> texts;
    for (int k = 0; k < n; ++k) texts.push_back(names[k].c_str());
    faces->ids.assign(n, 0);
    faces->found.assign(n, 0);
    int counter = 0;
    for (int p = 0; p < n && counter < n; ++p) {
        if (get_parent_type_from_string(texts[p]) != FACE_REF) continue;
        // One slot stays for the primitive.
        get_ref_face_gco_id(r.slots, r.num_ents, r.capacity - 1, n, texts.data(), tags.data(),
                            FACE_REF, p + 1, &counter, &faces->ids[counter],
                            &faces->found[counter]);
    }
    if (counter > n) counter = n;
    faces->ids.resize(counter);
    faces->found.resize(counter);
    FEAT_TRACE("<FEAT> : No. of parent faces = %d\n", counter);
}

// The face blend's own texts for bringing the feature back; the status.
int undo_face_blend_rollback(const Blend_Read& r, uf_list_p_t* list)
{
    int status = 0;
    if (r.rec->suppressed == 1 && *list != nullptr) {
        FEAT_TRACE("<FEAT> : Unsuppressing previously suppressed features \n");
        status = change_list(*list, false, "Failure to unsuppress feature ");
        if (status != 0)
            print_error_message("ERROR : Failure unsuppressing feature %d\n", r.idx);
        else
            r.rec->suppressed = 0;
    }
    if (*list != nullptr) UF_MODL_delete_list(list);
    return status;
}

// The joined faces, read while the face blend is suppressed; the status of bringing it back.
int collect_blend_faces(const Blend_Read& r, Blend_Parents* faces)
{
    uf_list_p_t list = nullptr;
    suppress_feature_for_parents(r.feats, r.idx, &list);
    Blend_References refs;
    if (ask_blend_references(r.feature, &refs) == 0) {
        FEAT_TRACE("<FEAT> : No. of parents = %d\n", refs.tags.count);
        std::vector<tag_t> tags;
        std::vector<std::string> names;
        face_references(refs, &tags, &names);
        read_reference_faces(r, tags, names, faces);
    }
    return undo_face_blend_rollback(r, &list);
}

} // namespace

int read_face_blend_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                            GCO_Data* slots, int capacity, int* num_ents)
{
    Blend_Read r;
    int result = FEATURE_READ_FAILED;
    if (!start_blend_read(feature, layer, idx, feat, count, slots, capacity, num_ents, &r, &result))
        return result;
    // Parameters: the radius.
    UF_MODL_blend_face_data_s data;
    UF_MODL_blend_face_limits_s limits;
    if (report_uf_failure("Error calling UF_MODL_ask_blend_face_data",
                          UF_MODL_ask_blend_face_data(feature, &data, &limits)) != 0) {
        UF_free(data.radius);
        print_error_message("ERROR : obtaining FACE_BLEND parameters for entity %d\n",
                            as_int(feature));
        return blend_skipped(r);
    }
    const Fillet_Radius radius = face_blend_radius(feature, data.radius);
    UF_free(data.radius);
    // References: the faces before the blend.
    Blend_Parents faces;
    const int status = r.alone ? 0 : collect_blend_faces(r, &faces);
    if (!r.alone && faces.ids.empty()) {
        print_error_message("ERROR : Unable to get any face details for face blend\n");
        print_error_message("ERROR : Blend will NOT be processed\n");
        return blend_skipped(r);
    }
    // The primitive.
    FEAT_TRACE("<FEAT> : Creating fillet prim at gco id %d\n", *num_ents);
    if (!make_fillet(r, faces, true, radius)) return blend_skipped(r);
    return status != 0 ? FEATURE_READ_PARTLY : FEATURE_READ;
}
