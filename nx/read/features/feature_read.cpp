#include "nx/read/features/feature_read.h"

#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/body_reading.h"
#include "nx/read/reader_state.h"
#include "runtime/messages.h"

bool init_feature_read(Feature_Read* r, const char* what, tag_t feature, int layer, int idx,
                       Feat_struc* feat, int count, GCO_Data* slots, int capacity, int* num_ents)
{
    r->feature = feature;
    r->layer = layer;
    r->idx = idx;
    r->slots = slots;
    r->capacity = capacity;
    r->num_ents = num_ents;
    r->alone = nx_reader_state.single_feature_mode != 0;
    r->feats = r->alone ? nullptr : feat;
    r->rec = r->alone ? nullptr : feature_record_at(feat, idx, count);
    if (slots != nullptr && num_ents != nullptr && (r->alone || r->rec != nullptr)) return true;
    print_error_message("<FEAT> - Error - %s feature %d read without its records\n", what,
                        as_int(feature));
    return false;
}

bool room_for_read_primitive(const Feature_Read& r)
{
    return r.num_ents != nullptr && *r.num_ents >= 0 && *r.num_ents < r.capacity;
}

bool place_read_primitive(const Feature_Read& r, const Primitive_Placing& p, void* record,
                          void (*free_record)(void* record))
{
    GCO_Psol* psol = room_for_read_primitive(r) && record != nullptr
                         ? create_psol(GCO_FEATURE_FULL, p.kind)
                         : nullptr;
    GCO_Header* header =
        psol == nullptr ? nullptr
                        : create_entity_header(GCO_HEADER_FULL, GCO_PSOL, r.layer, GCO_REALM_MODEL,
                                               DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    if (header == nullptr) {
        free_psol(&psol);
        if (record != nullptr) free_record(record);
        print_error_message("<FEAT> - Error - the %s primitive of feature %d not made\n", p.what,
                            as_int(r.feature));
        return false;
    }
    psol->prim.record = record;
    GCO_Data& slot = r.slots[*r.num_ents];
    slot.entity = psol;
    slot.header = header;
    slot.relations = nullptr;
    slot.attributes = nullptr;
    slot.he_id = as_int(r.feature);
    if (!r.alone && !p.keep_gco_id && r.rec != nullptr) r.rec->gco_id = *r.num_ents;
    ++*r.num_ents;
    return true;
}
