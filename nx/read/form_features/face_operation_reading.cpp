// What the face operation readers share: their situation, results, references, face reads and
// the primitive's slot.
#include "nx/read/form_features/face_operation_reading.h"

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/body_reading.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/reference_edges.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_history.h"
#include "runtime/messages.h"

namespace {

constexpr const char* NO_TEXT = "0.0";

} // namespace

// *result is written only on failure. On success the caller's own starting value stays, so a
// caller has to return *result only when this gives false.
bool init_face_read(const char* what, tag_t feature, int layer, int idx, Feat_struc* feat,
                    int count, GCO_Data* slots, int capacity, int* num_ents, Face_Read* r,
                    int* result)
{
    if (init_feature_read(r, what, feature, layer, idx, feat, count, slots, capacity, num_ents))
        return true;
    *result = FEATURE_READ_FAILED;
    return false;
}

bool start_face_read(const char* what, tag_t feature, int layer, int idx, Feat_struc* feat,
                     int count, GCO_Data* slots, int capacity, int* num_ents, Face_Read* r,
                     int* result)
{
    if (!init_face_read(what, feature, layer, idx, feat, count, slots, capacity, num_ents, r,
                        result))
        return false;
    // Room is tested before the reader asks NX anything or rolls the model back, so a full block
    // ends the read with nothing to undo.
    if (room_for_read_primitive(*r)) return true;
    print_error_message("<FEAT> - Error - no room for the %s primitive of feature %d\n", what,
                        as_int(feature));
    *result = face_read_skipped(*r);
    return false;
}

int face_read_skipped(const Face_Read& r)
{
    // The order of the tests matters: a feature read alone may have no record, and the null test
    // has to come before child_tags is reached through rec.
    if (r.alone || r.rec == nullptr || r.rec->child_tags.empty()) return FEATURE_READ_FAILED;
    return FEATURE_HISTORY_ABANDON;
}

int face_read_made(const Face_Read& r)
{
    return r.status == 0 ? FEATURE_READ : FEATURE_READ_PARTLY;
}

int Face_References::count() const
{
    // The shorter of the two lists, so that an index below count() is valid in both: 3 tags with 2
    // names give 2.
    return static_cast<int>(tags.size() < names.size() ? tags.size() : names.size());
}

int ask_face_references(Face_Read* r, Face_References* refs)
{
    Nx_Array<tag_t> tags;
    Nx_Texts names;
    const int status =
        UF_MODL_ask_references_of_features(&r->feature, 1, &tags.data, &names.data, &tags.count);
    // NX fills one count for both arrays. It is set straight before the status is tested, so that
    // the early return also leaves each holder with a count that fits its pointer.
    if (tags.data == nullptr || tags.count < 0) tags.count = 0;
    names.count = names.data == nullptr ? 0 : tags.count;
    r->status = report_uf_failure("Failure to ask references_of_features", status);
    // On failure refs keeps what it held before the call.
    if (r->status != 0) return r->status;
    refs->tags = tags.copy();
    refs->names.clear();
    // A reference without its text has no role.
    for (int k = 0; k < tags.count; ++k) refs->names.emplace_back(names.at(k));
    return 0;
}

void take_container_faces(Face_References* refs)
{
    // The faces are gathered aside, because the references are replaced only if at least one of
    // them turns out to be a container. Without one, refs stays exactly as it was.
    Face_References faces;
    bool container = false;
    for (tag_t t : refs->tags)
        if (add_smart_face_container_faces(t, &faces.tags, &faces.names) ==
            REFERENCE_SMART_CONTAINER)
            container = true;
    if (!container) return;
    *refs = std::move(faces);
    FEAT_TRACE("<FEAT> : No. of parents (after container processing) = %d\n", refs->count());
    for (int k = 0; k < refs->count(); ++k)
        FEAT_TRACE("<FEAT> : parent %d, Tag %d, type '%s'\n", k, as_int(refs->tags[k]),
                   refs->names[k].c_str());
}

void read_reference_faces(Face_Read* r, Face_References& refs, int type, bool drop_unset,
                          Face_Lists* faces)
{
    const int n = refs.count();
    // These pointers borrow the strings in refs.names, so refs must not change until the loop is
    // done.
    std::vector<const char*> names;
    for (int k = 0; k < n; ++k) names.push_back(refs.names[k].c_str());
    // Both lists get their full length first, since the loop hands out the addresses of single
    // entries. The test counter < n keeps those addresses inside the lists.
    faces->ids.assign(n, -1);
    faces->found.assign(n, 0);
    int counter = 0, ordinal = 0;
    for (int k = 0; k < n && counter < n; ++k) {
        // The ordinal counts only references of the wanted type, not positions in the list: with
        // types A, F, F and F wanted, k = 1 reads ordinal 1 and k = 2 reads ordinal 2.
        if (get_parent_type_from_string(names[k]) != type) continue;
        ++ordinal;
        // One slot stays for the primitive.
        r->status = get_ref_face_gco_id(r->slots, r->num_ents, r->capacity - 1, n, names.data(),
                                        refs.tags.data(), type, ordinal, &counter,
                                        &faces->ids[counter], &faces->found[counter]);
        // A face that was read has already moved counter on, so its entry is counter - 1. Stepping
        // back lets the next face overwrite it: with counter 3 and ids[2] == 0, counter returns to
        // 2 and ids[2] to -1.
        if (drop_unset && counter > 0 && r->status == 0 &&
            (faces->ids[counter - 1] == -1 || faces->ids[counter - 1] == 0))
            faces->ids[--counter] = -1;
    }
    // Cuts off the entries that no face filled, so both lists end with the same length.
    faces->ids.resize(counter);
    faces->found.resize(counter);
}

void roll_back(Face_Read* r, uf_list_s** list)
{
    r->status = suppress_feature_for_parents(r->feats, r->idx, list);
}

void undo_rollback(Face_Read* r, uf_list_s** list)
{
    // Pairs with roll_back on the same list. The collectors call it even when the references could
    // not be asked, or the model would stay rolled back.
    r->status = unsuppress_feature_after_read(r->feats, r->idx, list);
}

bool place_face_primitive(const Face_Read& r, int kind, void* record,
                          void (*free_record)(void* record))
{
    return place_read_primitive(r, {kind, "face operation"}, record, free_record);
}

const char* text_or_none(const char* text)
{
    // The result is borrowed either way, NX's text or a literal, so it must not be freed through
    // this pointer.
    return text != nullptr ? text : NO_TEXT;
}
