// DATUM_PLANE features as ZID planes (type 22) for the features placed on them: the plane's
// origin converted from part units to output units, read once into the block and found again by
// the DATUM_PLANE feature's tag (he_id) for every later feature on it.
#include "nx/read/form_features/datum_planes.h"

#include <string>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/reader_state.h"
#include "nx/read/surface_records.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "runtime/messages.h"

namespace {

// The word a DATUM_PLANE parent's name holds.
constexpr const char* DATUM_PLANE_NAME = "DATUM_PLANE";

// The first parent whose name holds DATUM_PLANE, or NULL_TAG.
tag_t first_datum_plane_parent(const Feat_struc& rec)
{
    for (tag_t parent : rec.parent_tags) {
        const std::string name = feature_name_text(parent, "Failure to ask feature name");
        // Asked as NX asks it; the type itself decides nothing here.
        (void)feature_type_text(parent, "Failure to ask feature type");
        if (name.find(DATUM_PLANE_NAME) != std::string::npos) return parent;
    }
    return NULL_TAG;
}

// A plane slot read before for the DATUM_PLANE feature, or -1.
int plane_slot_of(const GCO_Data* slots, int num_ents, tag_t plane)
{
    for (int id = 0; id < num_ents; ++id) {
        const GCO_Data& s = slots[id];
        if (s.he_id == as_int(plane) && s.header != nullptr && s.header->entity_type == GCO_PLANE)
            return id;
    }
    return -1;
}

// The plane read into the next free slot with the datum plane's header (blanked: it serves the
// features on it). False, the slot left free, when there is no room or it cannot be read.
bool read_plane_slot(GCO_Data* slots, int capacity, int* num_ents, int layer, tag_t plane)
{
    if (*num_ents < 0 || *num_ents >= capacity) return false;
    GCO_Data& slot = slots[*num_ents];
    GCO_Data read{};
    if (read_datum_plane_feature(plane, &read) != 0) return false;
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_PLANE, layer, GCO_REALM_MODEL,
                                              DRAFT_YES, DRAFT_NO, DRAFT_USAGE_SERVING);
    if (header == nullptr) {
        auto* record = static_cast<GCO_Plane*>(read.entity);
        free_plane(&record);
        return false;
    }
    slot.entity = read.entity;
    slot.header = header;
    slot.relations = nullptr;
    slot.attributes = nullptr;
    slot.he_id = as_int(plane);
    ++*num_ents;
    return true;
}

} // namespace

int read_datum_plane_feature(tag_t feature, GCO_Data* slot)
{
    if (slot == nullptr) return -1;
    double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
    char* offset = nullptr;
    char* angle = nullptr;
    const int status = UF_MODL_ask_datum_plane_parms(feature, origin, normal, &offset, &angle);
    UF_free(offset);
    UF_free(angle);
    if (report_uf_failure("UF_MODL_ask_datum_plane_parms", status) != 0) return -1;
    // Only the origin is a length; the normal keeps its direction and size.
    const double factor = nx_length_factor();
    for (double& c : origin) c *= factor;
    void* record = nullptr;
    if (build_plane_record_ug(origin, normal, &record) != 0) return -1;
    slot->entity = record;
    return 0;
}

int find_datum_plane_parent(GCO_Data* slots, int capacity, int* num_ents, int layer, int* gco_id,
                            Feat_struc* feat, int idx)
{
    if (slots == nullptr || num_ents == nullptr || gco_id == nullptr || feat == nullptr ||
        idx < 0 || *num_ents < 0 || *num_ents > capacity)
        return DATUM_PLANE_PARENT_NONE;
    const tag_t plane = first_datum_plane_parent(feat[idx]);
    if (as_int(plane) <= 0) return DATUM_PLANE_PARENT_NONE;
    if (const int id = plane_slot_of(slots, *num_ents, plane); id >= 0) {
        print_debug_message("<FEAT> -     plane_id (%d) already read (gco id = %d)\n",
                            as_int(plane), id);
        *gco_id = id;
        return DATUM_PLANE_PARENT_FOUND;
    }
    print_debug_message("<FEAT> -     processing plane_id (%d) into gco id %d\n", as_int(plane),
                        *num_ents);
    if (!read_plane_slot(slots, capacity, num_ents, layer, plane)) {
        print_debug_message("<FEAT> - ERROR - reading datum plane entity - ug tag %d)\n",
                            as_int(plane));
        return DATUM_PLANE_PARENT_UNREADABLE;
    }
    *gco_id = *num_ents - 1;
    print_debug_message("<FEAT> -     Finished processing plane_id (%d)\n", as_int(plane));
    return DATUM_PLANE_PARENT_FOUND;
}

int get_datum_plane_parent_gco_id(GCO_Data* slots, int capacity, int* num_ents, int layer,
                                  int* count, int* gco_id, Feat_struc* feat, int idx)
{
    if (count == nullptr) return 0;
    if (find_datum_plane_parent(slots, capacity, num_ents, layer, gco_id, feat, idx) ==
        DATUM_PLANE_PARENT_FOUND)
        ++*count;
    return 0;
}
