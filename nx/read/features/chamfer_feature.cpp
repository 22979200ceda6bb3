// A chamfer into a chamfer primitive: its subtype, offsets and angle (values from NX's texts,
// texts from the feature's expressions), the edges it chamfered read as they stood before it, and
// its own faces. A chamfer a mirror set made has no faces of its own to read: its source
// chamfer's face is copied and carried through the set's mirror.
#include <cmath>
#include <vector>

#include "gco/copy/block_copy.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/topology_records.h"
#include "nx/read/features/chamfer_feature.h"
#include "nx/read/features/feature_faces.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/reference_edges.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_reading.h"
#include "store_ops/transforms/matrix_transforms.h"

namespace {

constexpr double EXPRESSION_TOLERANCE = 1e-5;
constexpr const char* NO_TEXT = "0.0";
enum Chamfer_Text : int { OFFSET1 = 0, OFFSET2 = 1, ANGLE = 2, CHAMFER_TEXTS = 3 };

const char* shown(const char* text)
{
    return text != nullptr ? text : "";
}

// The chamfer's subtype and its three texts (NX's allocations) with their values.
struct Chamfer_Parms {
    int subtype = 0;
    char* texts[CHAMFER_TEXTS] = {nullptr, nullptr, nullptr};
    double values[CHAMFER_TEXTS] = {0.0, 0.0, 0.0};
    Chamfer_Parms() = default;
    Chamfer_Parms(const Chamfer_Parms&) = delete;
    Chamfer_Parms& operator=(const Chamfer_Parms&) = delete;
    ~Chamfer_Parms()
    {
        for (char* t : texts) UF_free(t);
    }
};

// What one read works on, and what it found.
struct Chamfer_Read {
    tag_t feature;
    int layer;
    int idx;
    Feat_struc* feat;
    int count;
    GCO_Data* slots;
    int capacity;
    int* num_ents;
    Feat_struc* rec = nullptr; // null in single_feature_mode
    std::vector<int> edges;
    std::vector<int> faces;
    int status = 0;       // the last status-returning step's
    bool no_room = false; // the block filled up: the feature fails
};

// A feature that others build on cannot be left out: its body's history is given up.
int failure_result(const Chamfer_Read& r)
{
    return r.rec == nullptr || r.rec->child_tags.empty() ? FEATURE_READ_FAILED
                                                         : FEATURE_HISTORY_ABANDON;
}

// One expression taken into a text, as the subtype asks.
struct Expression_Use {
    int expression;
    int text;
    const char* label;
};

// The text becomes the expression's; its value is only compared with the parameter's. The
// status of the last query.
int take_expression(tag_t exp, const Expression_Use& use, Chamfer_Parms* p)
{
    static constexpr const char* STRING_FAILURES[2] = {"Failure to ask expression 0 string",
                                                       "Failure to ask expression 1 string"};
    static constexpr const char* VALUE_FAILURES[2] = {"Failure to ask expression 0 value",
                                                      "Failure to ask expression 1 value"};
    char* text = nullptr;
    int status =
        report_uf_failure(STRING_FAILURES[use.expression], UF_MODL_ask_exp_tag_string(exp, &text));
    if (status == 0 && text != nullptr) {
        UF_free(p->texts[use.text]);
        p->texts[use.text] = text;
    } else {
        UF_free(text);
    }
    double value = 0.0;
    status =
        report_uf_failure(VALUE_FAILURES[use.expression], UF_MODL_ask_exp_tag_value(exp, &value));
    if (status != 0) return status;
    const double parameter = p->values[use.text];
    if (std::fabs(value - parameter) > EXPRESSION_TOLERANCE)
        print_error_message("<ERROR> -     exp[%d] (%s) string = %s value = %f != %f \n",
                            use.expression, use.label, shown(p->texts[use.text]), value, parameter);
    else
        FEAT_TRACE("<FEAT> -     exp[%d] (%s) string = %s value = %f\n", use.expression, use.label,
                   shown(p->texts[use.text]), value);
    return status;
}

// The feature's expressions into the texts: the first always as offset 1, the second as offset 2
// or as the angle by the subtype. The status of the last query.
int take_expressions(tag_t feature, Chamfer_Parms* p)
{
    Nx_Array<tag_t> exps;
    int status = report_uf_failure("Failure to ask expressions of feature",
                                   UF_MODL_ask_exps_of_feature(feature, &exps.count, &exps.data));
    if (status != 0 || exps.data == nullptr) return status;
    FEAT_TRACE("<FEAT> -   num_exps = %d\n", exps.count);
    if (exps.count >= 1) status = take_expression(exps.data[0], {0, OFFSET1, "offset 1"}, p);
    if (exps.count < 2) return status;
    if (p->subtype == NX_CHAMFER_DOUBLE_OFFSET)
        status = take_expression(exps.data[1], {1, OFFSET2, "offset 2"}, p);
    else if (p->subtype == NX_CHAMFER_OFFSET_ANGLE)
        status = take_expression(exps.data[1], {1, ANGLE, "offset angle"}, p);
    return status;
}

// NX's parameters, their values and the expressions' texts; false when NX cannot give them.
bool read_parameters(tag_t feature, Chamfer_Parms* p, int* status)
{
    if (UF_MODL_ask_chamfer_parms(feature, NX_PARMS_EDIT, &p->subtype, &p->texts[OFFSET1],
                                  &p->texts[OFFSET2], &p->texts[ANGLE]) != 0) {
        print_debug_message("<FEAT> - Error obtaining CHAMFER parameters for entity %d\n",
                            as_int(feature));
        return false;
    }
    if (nx_reader_environment.debug && p->subtype != 0) {
        print_debug_message("<FEAT> -   Chamfer Sub_type = %d\n", p->subtype);
        print_debug_message("<FEAT> -   Chamfer Offset1 = %s\n", shown(p->texts[OFFSET1]));
        print_debug_message("<FEAT> -   Chamfer Offset2 = %s\n", shown(p->texts[OFFSET2]));
        print_debug_message("<FEAT> -   Chamfer Theta = %s\n", shown(p->texts[ANGLE]));
    }
    for (int k = 0; k < CHAMFER_TEXTS; ++k)
        p->values[k] = evaluate_parameter_expression(p->texts[k]);
    *status = take_expressions(feature, p);
    FEAT_TRACE("<FEAT> -   off1 = %f, off2 = %f, off_angle = %f\n", p->values[OFFSET1],
               p->values[OFFSET2], p->values[ANGLE]);
    return true;
}

// The chamfered edges, read while the model stands before the chamfer.
void read_parent_edges(Chamfer_Read* r)
{
    Nx_Array<tag_t> parents;
    Nx_Texts names;
    const int status = UF_MODL_ask_references_of_features(&r->feature, 1, &parents.data,
                                                          &names.data, &parents.count);
    names.count = parents.count;
    if (report_uf_failure("Failure to ask references_of_features", status) != 0) return;
    FEAT_TRACE("<FEAT> -   num_ref_parents = %d\n", parents.count);
    for (int k = 0; k < parents.count; ++k) {
        const int type = get_parent_type_from_string(names.at(k));
        if (type != CHAMFER_DEF_EDGE && type != EDGE_REF) continue;
        int id = -1;
        r->status = get_alive_edge_gco_id(parents.data[k], r->slots, r->capacity, r->num_ents, &id);
        if (r->status == 0) r->edges.push_back(id);
    }
}

// The chamfer brought back after its parents were read (this reader's own texts).
void bring_back(Chamfer_Read* r, uf_list_p_t* list)
{
    if (r->rec->suppressed == 1) {
        FEAT_TRACE("\n");
        FEAT_TRACE("\n");
        FEAT_TRACE("<FEAT> - Unsuppressing previously suppressed features \n");
        if (change_list(*list, false, "Failure to unsuppress feature ") != 0)
            print_debug_message("<FEAT> - ERROR failure unsuppressing feature %d\n", r->idx);
        else
            r->rec->suppressed = 0;
    }
    if (*list != nullptr) UF_MODL_delete_list(list);
}

// The edges the chamfer made, for the trace only (asked only when it is written).
void trace_feature_edges(tag_t feature)
{
    if (!nx_reader_environment.debug) return;
    uf_list_p_t list = nullptr;
    int n = 0;
    if (UF_MODL_ask_feat_edges(feature, &list) == 0 && UF_MODL_ask_list_count(list, &n) == 0) {
        print_debug_message("<FEAT> -   No of Edges in Feature = %d tags:", n);
        for (int k = 0; k < n; ++k) {
            tag_t edge = NULL_TAG;
            UF_MODL_ask_list_item(list, k, &edge);
            print_message_continuation(" %d", as_int(edge));
        }
        print_message_continuation("\n");
    }
    if (list != nullptr) UF_MODL_delete_list(&list);
}

// The chamfer's own faces, each read anew (its slots' he_ids negated).
void read_chamfer_faces(Chamfer_Read* r)
{
    uf_list_p_t list = nullptr;
    int n = 0;
    if (report_uf_failure("Failure to ask feat faces", UF_MODL_ask_feat_faces(r->feature, &list)) ==
            0 &&
        report_uf_failure("Failure to ask list count", UF_MODL_ask_list_count(list, &n)) == 0) {
        FEAT_TRACE("<FEAT> -   No of Faces in Feature = %d tags:\n", n);
        for (int k = 0; k < n; ++k) {
            tag_t face = NULL_TAG;
            if (UF_MODL_ask_list_item(list, k, &face) != 0) continue;
            FEAT_TRACE("<FEAT> - Face tag %d\n", as_int(face));
            int id = -1;
            r->status = get_feature_face_gco_id(&face, r->slots, r->num_ents, r->capacity, &id, -1);
            if (r->status == 0) r->faces.push_back(id);
        }
        FEAT_TRACE("\n");
    }
    if (list != nullptr) UF_MODL_delete_list(&list);
}

} // namespace

// ---- The mirrored chamfer's face.
namespace {

// The one face of the source chamfer's primitive; -1 when it is no chamfer or holds no face or
// several.
int source_chamfer_face(const Chamfer_Read& r, int primitive)
{
    if (primitive < 0 || primitive >= *r.num_ents) return -1;
    const GCO_Data& s = r.slots[primitive];
    if (s.header == nullptr || s.header->entity_type != GCO_PSOL || s.entity == nullptr) return -1;
    const auto* psol = static_cast<const GCO_Psol*>(s.entity);
    if (psol->prim_type != PSOL_CHAMFER) return -1;
    const GCO_Feature_Info* info = psol_feature_info(psol);
    if (info == nullptr || info->num_feat_faces != 1 || info->feat_face_ids == nullptr) return -1;
    return info->feat_face_ids[0];
}

// Where the copy of an id of the copied range lies: ids inside it move by the shift, others are
// not in the copy (-1); negative ids stay.
struct Id_Shift {
    int low;
    int high;
    int shift;
    int operator()(int id) const
    {
        if (id < 0) return id;
        return id >= low && id <= high ? id + shift : GCO_ID_NONE;
    }
};

// The copy's references moved to the copies: the face's surface and entries (a vertex loop's
// negated vertex id too), each edge's curve, faces and vertices, each vertex's edges.
void shift_references(GCO_Data* slots, int first, int end, const Id_Shift& to_copy)
{
    for (int id = first; id < end; ++id) {
        const GCO_Data& s = slots[id];
        if (s.header == nullptr || s.entity == nullptr) continue;
        if (s.header->entity_type == GCO_FACE) {
            auto* f = static_cast<GCO_Face*>(s.entity);
            f->surfid = to_copy(f->surfid);
            const int total = static_cast<int>(face_entry_count(f));
            for (int k = 0; f->edgeptr != nullptr && k < total; ++k)
                f->edgeptr[k] = f->edgeptr[k] < 0
                                    ? -to_copy(-f->edgeptr[k])
                                    : (f->edgeptr[k] > 0 ? to_copy(f->edgeptr[k]) : 0);
        } else if (s.header->entity_type == GCO_EDGE) {
            auto* e = static_cast<GCO_Edge*>(s.entity);
            e->curvid = to_copy(e->curvid);
            for (int k = 0; k < 2; ++k) {
                e->faceid[k] = to_copy(e->faceid[k]);
                e->vertid[k] = to_copy(e->vertid[k]);
            }
        } else if (s.header->entity_type == GCO_VERTEX) {
            auto* v = static_cast<GCO_Vertex*>(s.entity);
            for (int k = 0; v->edgelist != nullptr && k < v->ncurves; ++k)
                v->edgelist[k] = to_copy(v->edgelist[k]);
        }
    }
}

void release_copies(GCO_Data* slots, int first, int* num_ents)
{
    for (int id = first; id < *num_ents; ++id) {
        remove_gco_entity(slots, id);
        slots[id] = GCO_Data{};
    }
    *num_ents = first;
}

// The source face with its surface, edges, curves and vertices copied to new ids, references
// moved and then carried through the mirror (a face's mirror turns its surface: it must be the
// copy's). The new face's id; -1 when there is nothing to copy or a copy failed (nothing kept).
int copy_mirrored_face(Chamfer_Read* r, int face, const Transform4x3& mirror)
{
    int low = 0, high = 0;
    r->status = get_face_id_range(r->slots, face, &low, &high, *r->num_ents);
    if (r->status != 0) return -1;
    FEAT_TRACE("<FEAT> - Chamfer parent face %d - gco range (%d - %d)\n", face, low, high);
    const int first = *r->num_ents;
    if (high - low + 1 > r->capacity - first) {
        print_error_message("<FEAT> - Error - no room to copy face %d for mirrored chamfer\n",
                            face);
        r->no_room = true;
        return -1;
    }
    for (int id = low; id <= high; ++id) {
        r->status = copy_gco_data(r->slots, id, r->slots, *r->num_ents);
        if (r->status != 0) {
            // Ids past a missing copy would all be one off: the copy is given up whole.
            print_debug_message("<FEAT> - Error copying ent (gco id %d) for mirrored chamfer\n",
                                id);
            release_copies(r->slots, first, r->num_ents);
            return -1;
        }
        r->slots[(*r->num_ents)++].he_id = 0;
    }
    const Id_Shift to_copy{low, high, first - low};
    shift_references(r->slots, first, *r->num_ents, to_copy);
    GCO_Block block{r->slots, *r->num_ents, r->capacity, 0};
    for (int id = first; id < *r->num_ents; ++id)
        if (transform_entity_with_scale(&block, id, mirror) != 0)
            FEAT_TRACE("<FEAT> - gco id %d of the mirrored chamfer face not transformed\n", id);
    return to_copy(face);
}

// A member of a mirror set: one face, the mirrored copy of its source chamfer's (-1 when that
// holds none or several); no face when the chamfer is no member or its source is not read.
void mirror_source_face(Chamfer_Read* r)
{
    tag_t source = NULL_TAG;
    const tag_t set = find_mirror_set_of_member(r->feature, &source);
    if (set == NULL_TAG) return;
    Transform4x3 mirror{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};
    int source_primitive = -1;
    get_mirror_set_transform(set, source, &mirror, &source_primitive, r->slots, r->num_ents);
    if (source_primitive == -1) return;
    const Feat_struc* src = nullptr;
    for (int k = 0; k < r->count && src == nullptr; ++k)
        if (r->feat[k].ug_tag == source) src = &r->feat[k];
    if (src == nullptr) return;
    const int face = source_chamfer_face(*r, src->gco_id);
    r->faces.push_back(face >= 0 ? copy_mirrored_face(r, face, mirror) : GCO_ID_NONE);
}

// The chamfer primitive at *num_ents; false when memory runs out (nothing placed).
bool place_chamfer(Chamfer_Read* r, const Chamfer_Parms& p)
{
    FEAT_TRACE("<FEAT> -    creating chamfer prim at gco id %d\n", *r->num_ents);
    GCO_Feature_Info* info = create_feature_info(GCO_MODE_DEFAULT);
    GCO_Pchmf* pchmf = nullptr;
    if (info != nullptr) {
        info->num_edges = static_cast<int32_t>(r->edges.size());
        info->edge_ids = r->edges.empty() ? nullptr : r->edges.data();
        info->num_feat_faces = static_cast<int32_t>(r->faces.size());
        info->feat_face_ids = r->faces.empty() ? nullptr : r->faces.data();
        const auto text = [&p](int k) { return p.texts[k] != nullptr ? p.texts[k] : NO_TEXT; };
        pchmf = create_pchmf(GCO_FEATURE_FULL, info, p.subtype, {p.values[OFFSET1], text(OFFSET1)},
                             {p.values[OFFSET2], text(OFFSET2)}, {p.values[ANGLE], text(ANGLE)});
        // The arrays are the reader's: the record holds copies.
        info->edge_ids = nullptr;
        info->feat_face_ids = nullptr;
        free_feature_info(&info);
    }
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_CHAMFER);
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_PSOL, r->layer, GCO_REALM_MODEL,
                                              DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    if (pchmf == nullptr || psol == nullptr || header == nullptr) {
        free_pchmf(&pchmf);
        free_psol(&psol);
        free_entity_header(&header);
        print_error_message("<FEAT> - Error - no memory for the chamfer primitive of %d\n",
                            as_int(r->feature));
        return false;
    }
    psol->prim.pchmf = pchmf;
    const int id = (*r->num_ents)++;
    r->slots[id] = GCO_Data{as_int(r->feature), 0, header, nullptr, nullptr, psol};
    if (r->rec != nullptr) r->rec->gco_id = id;
    return true;
}

// With the model rolled back: the chamfered edges; then the chamfer's faces (or the mirrored
// one).
void read_references(Chamfer_Read* r)
{
    uf_list_p_t list = nullptr;
    suppress_feature_for_parents(r->feat, r->idx, &list);
    read_parent_edges(r);
    bring_back(r, &list);
    trace_feature_edges(r->feature);
    read_chamfer_faces(r);
    if (r->faces.empty()) mirror_source_face(r);
}

} // namespace

int read_chamfer_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                         GCO_Data* slots, int capacity, int* num_ents)
{
    const bool single = nx_reader_state.single_feature_mode != 0;
    Chamfer_Read r{feature,  layer,   idx, feat, count, slots, capacity,
                   num_ents, nullptr, {},  {},   0,     false};
    r.rec = single ? nullptr : (feat != nullptr && idx >= 0 && idx < count ? &feat[idx] : nullptr);
    if (slots == nullptr || num_ents == nullptr || *num_ents < 0 || (!single && r.rec == nullptr)) {
        print_error_message("<FEAT> - Error - CHAMFER %d read without its record\n",
                            as_int(feature));
        return FEATURE_READ_FAILED;
    }
    Chamfer_Parms p;
    if (!read_parameters(feature, &p, &r.status)) return failure_result(r);
    if (!single) read_references(&r);
    if (!single && r.edges.empty()) {
        FEAT_TRACE("\n");
        print_debug_message("<FEAT> - Error - unable to get edge details for chamfer\n");
        return failure_result(r);
    }
    if (r.no_room || *num_ents >= capacity) {
        if (!r.no_room)
            print_error_message("<FEAT> - Error - no room for the chamfer primitive of %d\n",
                                as_int(feature));
        return failure_result(r);
    }
    if (!place_chamfer(&r, p)) return failure_result(r);
    // A step that failed on the way leaves the primitive short of what it read.
    return r.status == 0 ? FEATURE_READ : FEATURE_READ_PARTLY;
}
