// Tapers, face offsets and hollows into draft (24), thicken (31) and shell (26) primitives: the
// parameter NX gives with its expression text, and the faces (a taper without faces its edges)
// read while the model stands before the feature.
#include "nx/read/form_features/face_operations.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/sketches.h"
#include "nx/read/features/blend_reading.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/reference_edges.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/form_features/face_operation_reading.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_history.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A parameter text NX handed out, given back when the holder goes.
struct Nx_Text {
    // Null until NX fills it through its address, which is how text_or_none tells that no text was
    // given.
    char* text = nullptr;
    Nx_Text() = default;
    // Not copyable, since two holders of one pointer would free the same text twice.
    Nx_Text(const Nx_Text&) = delete;
    Nx_Text& operator=(const Nx_Text&) = delete;
    ~Nx_Text() { UF_free(text); }
};

// Turns a typed free function, which takes the address of a pointer, into the void* form that
// place_face_primitive expects. The compiler builds one such function per record type, as with
// GCO_Pdrft and free_pdrft.
template <typename Record, void (*Free)(Record**)>
void free_record(void* record)
{
    // Free receives the address of this local copy, so the pointer the caller holds is not changed
    // and must not be used afterwards.
    auto* r = static_cast<Record*>(record);
    Free(&r);
}

void trace_faces(const Face_Lists& faces)
{
    for (int id : faces.ids) FEAT_TRACE("<FEAT> -   parent_face_id (gco id) = %d\n", id);
}

// ---- Tapers.

// The edges of the EDGE_REF references that are read (result 0, an id).
void read_reference_edges(Face_Read* r, const Face_References& refs, std::vector<int>* edges)
{
    for (int k = 0; k < refs.count(); ++k) {
        if (get_parent_type_from_string(refs.names[k].c_str()) != EDGE_REF) continue;
        // Reset for each reference, so that a read which sets no id cannot pass on the id of the
        // edge before it.
        int id = -1;
        // One slot stays for the primitive.
        r->status =
            get_alive_edge_gco_id(refs.tags[k], r->slots, r->capacity - 1, r->num_ents, &id);
        if (r->status == 0 && id != -1) edges->push_back(id);
    }
    FEAT_TRACE("<FEAT> -   num_parent_edges = %d\n", static_cast<int>(edges->size()));
}

// The tapered faces (the faces of smart containers in place of the references), else the edges,
// read while the taper is suppressed.
void collect_taper_parents(Face_Read* r, Face_Lists* faces, std::vector<int>* edges)
{
    uf_list_p_t list = nullptr;
    // The references have to be asked and read between the roll-back and its undo, because only
    // then does the model stand as it did before the taper.
    roll_back(r, &list);
    Face_References refs;
    if (ask_face_references(r, &refs) == 0) {
        FEAT_TRACE("<FEAT> : No. of parents = %d\n", refs.count());
        // Has to come before the faces are read: the reading picks references by their names, and
        // this step replaces both tags and names.
        take_container_faces(&refs);
        // With drop_unset false, a face whose id came out as -1 or 0 keeps its entry and counts as
        // a face in the test for edges below.
        read_reference_faces(r, refs, FACE_REF, false, faces);
        FEAT_TRACE("<FEAT> -   num_parent_faces = %d\n", static_cast<int>(faces->ids.size()));
        // Edges are only a fallback. A single face entry is enough to leave the edge references
        // unread.
        if (faces->ids.empty()) read_reference_edges(r, refs, edges);
    }
    // Stands outside the test of the references, so that the model is put back on the failure path
    // too.
    undo_rollback(r, &list);
}

bool make_draft(const Face_Read& r, Face_Lists& faces, std::vector<int>& edges,
                const double x_dir[3], const double location[3], Feature_Value angle)
{
    for (int id : edges) FEAT_TRACE("<FEAT> -   parent_edge_id (gco id) = %d\n", id);
    FEAT_TRACE("<FEAT> -    creating taper prim at gco id %d\n", *r.num_ents);
    Blend_Info info;
    // Leaves before the draft exists, so there is nothing to free here.
    if (info.info == nullptr) return false;
    // The id lists remain the caller's vectors, so they have to live and keep their size until the
    // draft has been created from them.
    info.lend_faces(faces.ids, faces.found);
    info.lend_edges(edges);
    // Location and direction are each optional: a null pointer leaves the value that info already
    // has.
    if (location != nullptr) info.info->location = {location[0], location[1], location[2]};
    if (x_dir != nullptr) info.info->x_dir = {x_dir[0], x_dir[1], x_dir[2]};
    GCO_Pdrft* draft = create_pdrft(GCO_FEATURE_FULL, info.info, angle);
    // From here the draft belongs to place_face_primitive, which frees it through the given
    // function when it cannot place it. That is why no failure path here frees it.
    return place_face_primitive(r, PSOL_DRAFT, draft, free_record<GCO_Pdrft, free_pdrft>);
}

} // namespace

int read_taper_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                       const double x_dir[3], const double location[3], GCO_Data* slots,
                       int capacity, int* num_ents)
{
    Face_Read r;
    int result = FEATURE_READ_FAILED;
    if (!start_face_read("taper", feature, layer, idx, feat, count, slots, capacity, num_ents, &r,
                         &result))
        return result;
    // Parameters: the angle.
    Nx_Text angle;
    // The holder gives the text back on every return below, so none of them frees it by hand.
    if (report_uf_failure("Error calling UF_MODL_ask_taper_parms",
                          UF_MODL_ask_taper_parms(feature, NX_PARMS_EDIT, &angle.text)) != 0) {
        print_debug_message("<FEAT> - Error obtaining TAPER parameters for entity %d\n",
                            as_int(feature));
        return face_read_skipped(r);
    }
    // value.exp points into the text held by angle, or at a literal, and owns nothing. The holder
    // therefore has to outlive make_draft, which it does by standing at function scope.
    const Feature_Value value{evaluate_parameter_expression(angle.text), text_or_none(angle.text)};
    FEAT_TRACE("<FEAT> -   Taper Angle = %s Value %f\n", value.exp, value.value);
    // References: the faces, or the edges, before the taper.
    Face_Lists faces;
    std::vector<int> edges;
    // A feature read alone has no history around it to roll back. Its lists stay empty, and the
    // test below lets it through, so its draft is made without faces or edges.
    if (!r.alone) collect_taper_parents(&r, &faces, &edges);
    if (!r.alone && faces.ids.empty() && edges.empty()) {
        print_debug_message("\n");
        print_debug_message("<FEAT> - Error - unable to get face details for taper\n");
        return face_read_skipped(r);
    }
    // The primitive.
    trace_faces(faces);
    if (!make_draft(r, faces, edges, x_dir, location, value)) return face_read_skipped(r);
    // Alone, no step has set r.status, so it is still 0 and the result is FEATURE_READ. Otherwise
    // it holds the status of the undo, the last step of collect_taper_parents.
    return face_read_made(r);
}

namespace {

// ---- Face offsets.

// The offset faces, read while the offset is suppressed.
void collect_offset_faces(Face_Read* r, Face_Lists* faces)
{
    uf_list_p_t list = nullptr;
    roll_back(r, &list);
    Face_References refs;
    // Asked after the roll-back for the same reason as with a taper: the faces wanted are those
    // that exist before the offset acts.
    if (ask_face_references(r, &refs) == 0) {
        for (int k = 0; k < refs.count(); ++k)
            FEAT_TRACE("<FEAT> - ref_parents[%d] = %d\n", k, as_int(refs.tags[k]));
        read_reference_faces(r, refs, FACE_REF, false, faces);
    }
    FEAT_TRACE("<FEAT> -   num_parent_faces = %d\n", static_cast<int>(faces->ids.size()));
    // Runs whether or not the references could be asked, so that each roll-back is undone.
    undo_rollback(r, &list);
}

// One offset and one text per face.
bool make_thick(const Face_Read& r, Face_Lists& faces, Feature_Value offset)
{
    FEAT_TRACE("<FEAT> -    creating offset (thick) prim at gco id %d\n", *r.num_ents);
    // NX gives one offset for the whole feature, so it is repeated to match the id list: 3 faces
    // with an offset of 2.5 give three values of 2.5.
    const std::vector<double> values(faces.ids.size(), offset.value);
    // Every entry is the same borrowed pointer, not a copy of the text, so the text must last
    // until create_pthck returns.
    const std::vector<const char*> texts(faces.ids.size(), offset.exp);
    Blend_Info info;
    if (info.info == nullptr) return false;
    info.lend_faces(faces.ids, faces.found);
    GCO_Pthck* thick = create_pthck(GCO_FEATURE_FULL, info.info, values.data(), texts.data());
    return place_face_primitive(r, PSOL_THICK, thick, free_record<GCO_Pthck, free_pthck>);
}

} // namespace

int read_offset_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                        GCO_Data* slots, int capacity, int* num_ents)
{
    Face_Read r;
    int result = FEATURE_READ_FAILED;
    if (!start_face_read("offset", feature, layer, idx, feat, count, slots, capacity, num_ents, &r,
                         &result))
        return result;
    // Parameters: the offset.
    Nx_Text offset;
    if (report_uf_failure("Error calling UF_MODL_ask_offset_parms",
                          UF_MODL_ask_offset_parms(feature, NX_PARMS_EDIT, &offset.text)) != 0) {
        print_debug_message("<FEAT> - Error obtaining OFFSET parameters for entity %d\n",
                            as_int(feature));
        return face_read_skipped(r);
    }
    // As with the taper angle, the text is borrowed from the holder above, which lives until the
    // function returns.
    const Feature_Value value{evaluate_parameter_expression(offset.text),
                              text_or_none(offset.text)};
    FEAT_TRACE("<FEAT> -   Offset = %s Value %f\n", value.exp, value.value);
    // References: the faces before the offset; alone, one face not read.
    Face_Lists faces;
    if (r.alone) {
        // The single placeholder is needed: make_thick sizes its values and texts by this list,
        // and an empty list is refused just below.
        faces.ids.assign(1, -1);
        faces.found.assign(1, -1);
    } else {
        collect_offset_faces(&r, &faces);
    }
    // Unlike a taper, an offset has no edges to fall back on, so no faces means no primitive. A
    // feature read alone does not get here, because its placeholder fills the list.
    if (faces.ids.empty()) {
        print_debug_message("\n");
        print_debug_message("<FEAT> - Error - unable to get face details for offset\n");
        return face_read_skipped(r);
    }
    // The primitive.
    if (!r.alone) trace_faces(faces);
    if (!make_thick(r, faces, value)) return face_read_skipped(r);
    return face_read_made(r);
}
