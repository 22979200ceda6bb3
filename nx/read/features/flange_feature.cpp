// A flange adds faces onto a face of its body. The neutral model takes it as a closed brep of the
// flange's faces and of the attachment face as it stood before the flange (read with the flange
// suppressed), re-edged onto the flange's open edges, inside a volume primitive.
#include <vector>

#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/topology_records.h"
#include "nx/read/features/body_reading.h"
#include "nx/read/features/feature_faces.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/flange_feature.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_reading.h"

namespace {

// A flange's brep is made whole later, when the solid is assembled.
constexpr int BREP_INCOMPLETE = 0;
constexpr int ONE_SHELL = 1;
// The brep and its volume primitive.
constexpr int FLANGE_SLOTS = 2;

// What the reader was given, for its phases.
struct Feature_Read_Args {
    tag_t feature;
    int layer;
    Feat_struc* feat;
    int idx;
    GCO_Data* slots;
    int capacity;
    int* num_ents;
};

// The first reference parent that is the attachment face; NULL_TAG (error written) without.
tag_t attachment_face_of(tag_t feature)
{
    Nx_Array<tag_t> parents;
    Nx_Texts names;
    const int status =
        UF_MODL_ask_references_of_features(&feature, 1, &parents.data, &names.data, &parents.count);
    names.count = parents.count;
    if (report_uf_failure("Failure to ask references_of_features", status) != 0 ||
        parents.count <= 0) {
        print_debug_message("<FEAT> - Error getting parent attachment face for FLANGE\n");
        return NULL_TAG;
    }
    FEAT_TRACE("<FEAT> -   num_ref_parents = %d\n", parents.count);
    for (int k = 0; k < parents.count; ++k)
        if (get_parent_type_from_string(names.at(k)) == ATTACHMENT_FACE) return parents.data[k];
    print_debug_message("<FEAT> - Error getting parent attachment face id for FLANGE\n");
    return NULL_TAG;
}

// The flange's faces in list order, then the attachment face; false when NX cannot list them.
bool face_tags(tag_t feature, tag_t attachment, uf_list_p_t* list, std::vector<tag_t>* tags)
{
    int n = 0;
    if (report_uf_failure("Failure to ask feat faces", UF_MODL_ask_feat_faces(feature, list)) !=
            0 ||
        report_uf_failure("Failure to ask list count", UF_MODL_ask_list_count(*list, &n)) != 0)
        return false;
    FEAT_TRACE("<FEAT> -   No of Faces in Feature = %d tags:", n);
    for (int k = 0; k < n; ++k) {
        tag_t face = NULL_TAG;
        if (report_uf_failure("Failure to ask list item", UF_MODL_ask_list_item(*list, k, &face)) !=
            0)
            return false;
        tags->push_back(face);
        if (nx_reader_environment.debug) print_message_continuation(" %d", as_int(face));
    }
    if (nx_reader_environment.debug) print_message_continuation("\n");
    tags->push_back(attachment);
    return true;
}

// The feature brought back after its attachment face was read, whatever NX answers.
void bring_back(Feat_struc* rec, uf_list_p_t* list)
{
    if (*list == nullptr) return;
    report_uf_failure("Failure to unsuppress feature ", UF_MODL_unsuppress_feature(*list));
    rec->suppressed = 0;
    UF_MODL_delete_list(list);
}

// Every face read, the flange's sharing the edges read for the flange from its start; the
// attachment face with the model rolled back before the flange. False when a face was not read:
// its id is then unset and no brep can be made of the list.
bool read_faces(const Feature_Read_Args& a, std::vector<tag_t>* tags, std::vector<int>* ids,
                int flange_start, int* attachment_start)
{
    bool all_read = true;
    const size_t last = tags->size() - 1;
    for (size_t k = 0; k < tags->size(); ++k) {
        uf_list_p_t list = nullptr;
        if (k == last) {
            suppress_feature_for_parents(a.feat, a.idx, &list);
            *attachment_start = *a.num_ents;
        }
        if (get_feature_face_gco_id(&(*tags)[k], a.slots, a.num_ents, a.capacity, &(*ids)[k],
                                    flange_start) != 0 ||
            (*ids)[k] < 0) {
            print_error_message("<FEAT> - Error - face %d of FLANGE not read\n",
                                as_int((*tags)[k]));
            all_read = false;
        }
        if (k != last) continue;
        if (nx_reader_environment.debug && (*ids)[k] >= 0)
            print_face(static_cast<const GCO_Face*>(a.slots[(*ids)[k]].entity));
        bring_back(&a.feat[a.idx], &list);
    }
    return all_read;
}

// What this read added to the block taken away again.
void release_from(GCO_Data* slots, int first, int* num_ents)
{
    for (int id = first; id < *num_ents; ++id) {
        remove_gco_entity(slots, id);
        slots[id] = GCO_Data{};
    }
    *num_ents = first;
}

// The brep of the faces at *num_ents (room checked), the faces and the vertices read for the
// flange made its own. Its gco id, or -1 when memory runs out.
int place_brep(const Feature_Read_Args& a, const std::vector<int>& ids, int flange_start)
{
    const int32_t nfaces[1] = {static_cast<int32_t>(ids.size())};
    GCO_Brep* brep = create_bsolid(GCO_BSOLID_FULL, BREP_INCOMPLETE, ONE_SHELL, nfaces, ids.data());
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_BREP, a.layer, GCO_REALM_MODEL,
                                              DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    if (brep == nullptr || header == nullptr) {
        free_brep(&brep);
        free_entity_header(&header);
        print_error_message("<FEAT> - Error - no memory for the brep of FLANGE %d\n",
                            as_int(a.feature));
        return -1;
    }
    const int id = *a.num_ents;
    a.slots[id] = GCO_Data{0, 0, header, nullptr, nullptr, brep};
    for (int face : ids)
        if (a.slots[face].header != nullptr && a.slots[face].header->entity_type == GCO_FACE &&
            a.slots[face].entity != nullptr)
            static_cast<GCO_Face*>(a.slots[face].entity)->solid = id;
    for (int v = flange_start; v < id; ++v)
        if (a.slots[v].header != nullptr && a.slots[v].header->entity_type == GCO_VERTEX &&
            a.slots[v].entity != nullptr)
            static_cast<GCO_Vertex*>(a.slots[v].entity)->solid = id;
    return id;
}

} // namespace

int read_flange_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                        GCO_Data* slots, int capacity, int* num_ents)
{
    Feat_struc* rec = feature_record_at(feat, idx, count);
    if (rec == nullptr || slots == nullptr || num_ents == nullptr || *num_ents < 0) {
        print_error_message("<FEAT> - Error - FLANGE %d read without its record\n",
                            as_int(feature));
        return FEATURE_READ_PARTLY;
    }
    ask_feature_body(feature);
    const tag_t attachment = attachment_face_of(feature);
    if (attachment == NULL_TAG) return FEATURE_READ_PARTLY;
    uf_list_p_t faces = nullptr;
    std::vector<tag_t> tags;
    if (!face_tags(feature, attachment, &faces, &tags)) {
        if (faces != nullptr) UF_MODL_delete_list(&faces);
        return FEATURE_READ_PARTLY;
    }
    // Phase: the faces, the attachment face last.
    const Feature_Read_Args args{feature, layer, feat, idx, slots, capacity, num_ents};
    const int flange_start = *num_ents;
    int attachment_start = flange_start;
    std::vector<int> ids(tags.size(), -1);
    const bool read = read_faces(args, &tags, &ids, flange_start, &attachment_start);
    UF_MODL_delete_list(&faces);
    // Phase: the brep and its volume primitive, both or neither.
    if (read && *num_ents > capacity - FLANGE_SLOTS)
        print_error_message("<FEAT> - Error - no room for the brep of FLANGE %d\n",
                            as_int(feature));
    const int brep =
        read && *num_ents <= capacity - FLANGE_SLOTS ? place_brep(args, ids, flange_start) : -1;
    if (brep < 0) {
        release_from(slots, flange_start, num_ents);
        return FEATURE_READ_PARTLY;
    }
    reedge_attached_face(slots, num_ents, flange_start, attachment_start);
    rec->gco_id = brep;
    ++*num_ents;
    FEAT_TRACE("<FEAT> -     body_id (gco id %d) created for faceids\n", *num_ents);
    return add_volume_primitive(as_int(feature), layer, rec, slots, capacity, num_ents)
               ? FEATURE_READ
               : FEATURE_READ_PARTLY;
}
