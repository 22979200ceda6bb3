// Bodies that start from a copy of another body: the copying body's EXTRACT_BODY, PROMOTION or
// LINKED_BODY feature becomes a ditto of the detail that holds the copied body, placed where the
// copy stands (identity), so that the rest of the history works on the ditto.
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/body_feature_readers.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "runtime/messages.h"

namespace {

constexpr double DITTO_SCALE = 1.0;
// The 3 x 3 identity by rows, then a zero translation: the copy stands where the body stands.
constexpr double IDENTITY_PLACEMENT[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
constexpr int NO_DETAIL = -1;

enum class Copy_Kind { extract, promotion };

const char* kind_text(Copy_Kind kind)
{
    return kind == Copy_Kind::extract ? "EXTRACT_BODY" : "PROMOTION";
}

Extract_Body* find_extract_record(tag_t feature)
{
    for (Extract_Body& e : nx_reader_state.extract_bodies)
        if (e.extract_tag == feature) return &e;
    return nullptr;
}

// The detail of the copied body, or NO_DETAIL. A record without a tool body reference (-1) names
// no body: it must not match the entries that have none either.
int detail_of_copied_body(int copied_body)
{
    if (copied_body <= 0) return NO_DETAIL;
    for (const Part_Struc& e : nx_reader_state.part_struc)
        if (e.body_tag == copied_body) return e.gco_detail_id >= 0 ? e.gco_detail_id : NO_DETAIL;
    return NO_DETAIL;
}

// The extracted body's own solid when the body is the prototype of a solid read as an
// occurrence; else the body itself.
int extract_ditto_source(tag_t body)
{
    if (UF_ASSEM_is_occurrence(body)) return as_int(body);
    const std::vector<Solid_Req>& solids = nx_reader_state.solids;
    FEAT_TRACE("<FEAT> - Body %d is NOT an occurrence\n", as_int(body));
    FEAT_TRACE("<FEAT> - No of sols = %d, num of sol occurences = %d\n",
               static_cast<int>(solids.size()), nx_reader_state.num_occurrences);
    for (size_t k = 0; k < solids.size(); ++k)
        FEAT_TRACE("<FEAT> - solids[%d].sol_list = %d, solids[%d].sol_occ_list = %d\n",
                   static_cast<int>(k), as_int(solids[k].tag), static_cast<int>(k),
                   as_int(solids[k].sol_occ));
    for (const Solid_Req& s : solids)
        if (s.sol_occ == body && s.tag != NULL_TAG) {
            FEAT_TRACE("<FEAT> - Body %d has occ %d\n", as_int(body), as_int(s.tag));
            return as_int(s.tag);
        }
    return as_int(body);
}

// The ditto of the detail in the next slot; its gco id, or -1 with nothing made (no room, no
// memory).
int place_ditto(int detail, int he_id, int layer, GCO_Data* slots, int capacity, int* next_id)
{
    if (slots == nullptr || next_id == nullptr || *next_id < 0 || *next_id >= capacity) {
        print_error_message("<FEAT> - Error - no room for the ditto of detail %d\n", detail);
        return -1;
    }
    GCO_Ditto* ditto = create_ditto(GCO_DITTO_FULL, detail, DITTO_SCALE, IDENTITY_PLACEMENT);
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_DITTO, layer, GCO_REALM_MODEL,
                                              DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    if (ditto == nullptr || header == nullptr) {
        free_ditto(&ditto);
        free_entity_header(&header);
        print_error_message("<FEAT> - Error - no memory for the ditto of detail %d\n", detail);
        return -1;
    }
    const int id = *next_id;
    GCO_Data& slot = slots[id];
    slot.entity = ditto;
    slot.header = header;
    slot.relations = nullptr;
    slot.attributes = nullptr;
    slot.he_id = he_id;
    ++*next_id;
    if (nx_reader_environment.debug)
        print_debug_message("Ditto created at gco id %d, referencing detail %d\n", id, detail);
    return id;
}

struct Copy_Call {
    Copy_Kind kind;
    tag_t body;
    tag_t feature;
    int layer;
    Feat_struc* rec;
    GCO_Data* slots;
    int capacity;
    int* next_id;
};

// Both readers: the record and the detail found, the ditto made; FEATURE_READ or
// FEATURE_READ_PARTLY with nothing made.
int read_copied_body(const Copy_Call& c)
{
    if (c.rec == nullptr) return FEATURE_READ_PARTLY;
    const char* fname = c.rec->fname.c_str();
    // The record and the detail.
    Extract_Body* record = find_extract_record(c.feature);
    if (record == nullptr) {
        print_debug_message("<FEAT> - Error - %s '%s' not yet processed\n", kind_text(c.kind),
                            fname);
        return FEATURE_READ_PARTLY;
    }
    const int detail = detail_of_copied_body(c.rec->tool_ref);
    if (detail == NO_DETAIL) {
        print_info_message("No matching detail id\n");
        return FEATURE_READ_PARTLY;
    }
    FEAT_TRACE("<FEAT> - %s '%s' is gco detail %d\n", kind_text(c.kind), fname, record->detail_id);
    FEAT_TRACE("<FEAT> - processing body id %d\n", as_int(c.body));
    FEAT_TRACE("<FEAT> - detail_id %d\n", detail);
    if (c.kind == Copy_Kind::extract && record->detail_id == NO_DETAIL) {
        print_debug_message("<FEAT> - Error - No gco detail id for EXTRACT_BODY '%s'\n", fname);
        return FEATURE_READ_PARTLY;
    }
    // The ditto.
    const int he_id = c.kind == Copy_Kind::extract ? extract_ditto_source(c.body) : as_int(c.body);
    const int ditto = place_ditto(detail, he_id, c.layer, c.slots, c.capacity, c.next_id);
    if (ditto < 0) return FEATURE_READ_PARTLY;
    c.rec->gco_id = ditto;
    if (c.kind == Copy_Kind::promotion) {
        if (record->detail_id == NO_DETAIL) record->detail_id = detail;
        record->ditto_id = ditto;
    }
    return FEATURE_READ;
}

Feat_struc* record_at(Feat_struc* feat, int idx, int count)
{
    return feat != nullptr && idx >= 0 && idx < count ? &feat[idx] : nullptr;
}

} // namespace

int read_extract_body_feature(tag_t body, tag_t feature, int layer, int idx, Feat_struc* feat,
                              int count, GCO_Data* slots, int capacity, int* next_id)
{
    return read_copied_body({Copy_Kind::extract, body, feature, layer, record_at(feat, idx, count),
                             slots, capacity, next_id});
}

int read_promotion_feature(tag_t body, tag_t feature, int layer, int idx, Feat_struc* feat,
                           int count, GCO_Data* slots, int capacity, int* next_id)
{
    return read_copied_body({Copy_Kind::promotion, body, feature, layer,
                             record_at(feat, idx, count), slots, capacity, next_id});
}
