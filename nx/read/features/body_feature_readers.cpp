// Features the neutral model has no parameters for (through-curve and skin surfaces, imported
// bodies) are read as their bodies: the body through the kernel into B-rep entities unless it is
// in the model already, and a solid's B-rep wrapped in a volume primitive the CSG history can
// take as an operand.
#include "nx/read/features/body_feature_readers.h"

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/features/body_reading.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/features/sweep_dump.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

bool holds_brep(const GCO_Data& slot)
{
    return slot.header != nullptr &&
           (slot.header->entity_type == GCO_BREP || slot.header->entity_type == GCO_OPEN_SOLID);
}

// What one reader call is given.
struct Body_Read {
    tag_t feature;
    int layer;
    int idx;
    Feat_struc* feat;
    int count;
    GCO_Data* slots;
    int capacity;
    int* next_id;
    int* merge_status;
    int colour;
};

// The record and the feature's body, or null with the error written.
Feat_struc* record_with_body(const Body_Read& r, Feature_Body* fb)
{
    Feat_struc* rec = feature_record_at(r.feat, r.idx, r.count);
    if (rec == nullptr || r.slots == nullptr || r.next_id == nullptr) {
        print_error_message("<FEAT> - Error - feature %d read as a body without its record\n",
                            as_int(r.feature));
        return nullptr;
    }
    *fb = ask_feature_body(r.feature);
    if (fb->body != NULL_TAG) return rec;
    print_error_message("<FEAT> - Error - feature '%s' has no body to read\n", rec->fname.c_str());
    return nullptr;
}

// A body read before (by an earlier feature, or as a body of the part) is not read again: the
// feature takes its B-rep. True when there is one.
bool take_earlier_read(const Body_Read& r, Feat_struc* rec, tag_t body)
{
    const int id = find_brep_slot(r.slots, 0, *r.next_id, as_int(body));
    if (id < 0) return false;
    FEAT_TRACE("<FEAT> -     body_id (%d) already read (gco id = %d)\n", as_int(body), id);
    rec->gco_id = id;
    return true;
}

// The body read unless it was, and a solid's volume primitive: FEATURE_READ, or
// FEATURE_READ_FAILED when no B-rep came out or the primitive has no room.
int read_and_wrap(const Body_Read& r, Feat_struc* rec, const Feature_Body& fb, bool read_before)
{
    if (!read_before &&
        read_feature_body_into_gco(fb.body, r.layer, r.idx, r.feat, r.slots, r.capacity, r.next_id,
                                   r.merge_status, r.colour) != 0) {
        print_error_message("<FEAT> - Error - no B-rep of body %d for feature '%s'\n",
                            as_int(fb.body), rec->fname.c_str());
        return FEATURE_READ_FAILED;
    }
    if (fb.type != NX_BODY_TYPE_SOLID) return FEATURE_READ;
    return add_volume_primitive(as_int(r.feature), r.layer, rec, r.slots, r.capacity, r.next_id)
               ? FEATURE_READ
               : FEATURE_READ_FAILED;
}

// The feature's reference parents classified (the codes are not kept); their number, or -1
// when NX cannot give them.
int classify_references(tag_t feature)
{
    Nx_Array<tag_t> parents;
    Nx_Texts names;
    const int status =
        UF_MODL_ask_references_of_features(&feature, 1, &parents.data, &names.data, &parents.count);
    names.count = parents.count;
    if (report_uf_failure("Failure to ask references_of_features", status) != 0) return -1;
    if (parents.count <= 0) return 0;
    FEAT_TRACE("<FEAT> -   num_ref_parents = %d\n", parents.count);
    for (int k = 0; k < parents.count; ++k) get_parent_type_from_string(names.at(k));
    return parents.count;
}

Body_Read body_read(tag_t feature, int layer, int idx, Feat_struc* feat, int count, GCO_Data* slots,
                    int capacity, int* next_id, int* merge_status, int colour)
{
    return {feature, layer, idx, feat, count, slots, capacity, next_id, merge_status, colour};
}

} // namespace

Feature_Body ask_feature_body(tag_t feature)
{
    Feature_Body fb;
    if (report_uf_failure("Failure to ask feature body",
                          UF_MODL_ask_feat_body(feature, &fb.body)) != 0)
        fb.body = NULL_TAG;
    if (fb.body == NULL_TAG) return fb;
    if (report_uf_failure("Failure to ask body type", UF_MODL_ask_body_type(fb.body, &fb.type)) !=
        0)
        fb.type = 0;
    if (fb.type == NX_BODY_TYPE_SOLID)
        FEAT_TRACE("<FEAT> -     body id (%d) is a SOLID body\n", as_int(fb.body));
    else if (fb.type == NX_BODY_TYPE_SHEET)
        FEAT_TRACE("<FEAT> -     body id (%d) is a SHEET body\n", as_int(fb.body));
    else
        FEAT_TRACE("<FEAT> -     body id (%d) not a SHEET or a SOLID body\n", as_int(fb.body));
    return fb;
}

Feat_struc* feature_record_at(Feat_struc* feat, int idx, int count)
{
    return feat != nullptr && idx >= 0 && idx < count ? &feat[idx] : nullptr;
}

int find_brep_slot(const GCO_Data* slots, int from, int to, int source)
{
    if (slots == nullptr) return -1;
    for (int id = from < 0 ? 0 : from; id < to; ++id)
        if (holds_brep(slots[id]) && slots[id].he_id == source) return id;
    return -1;
}

bool add_volume_primitive(int source, int layer, Feat_struc* rec, GCO_Data* slots, int capacity,
                          int* next_id)
{
    if (*next_id < 0 || *next_id >= capacity) {
        print_error_message("<FEAT> - Error - no room for the volume primitive of '%s'\n",
                            rec->fname.c_str());
        return false;
    }
    FEAT_TRACE("<FEAT> -    creating volume prim at gco id %d for brep gco %d\n", *next_id,
               rec->gco_id);
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_VOLUME);
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_PSOL, layer, GCO_REALM_MODEL,
                                              DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    if (psol == nullptr || header == nullptr) {
        free_psol(&psol);
        free_entity_header(&header);
        print_error_message("<FEAT> - Error - no memory for the volume primitive of '%s'\n",
                            rec->fname.c_str());
        return false;
    }
    psol->prim.solid_id = rec->gco_id;
    GCO_Data& slot = slots[*next_id];
    slot.entity = psol;
    slot.header = header;
    slot.relations = nullptr;
    slot.attributes = nullptr;
    slot.he_id = source;
    rec->gco_id = (*next_id)++;
    return true;
}

int read_feature_body_into_gco(tag_t body, int layer, int idx, Feat_struc* feat, GCO_Data* slots,
                               int capacity, int* next_id, int* merge_status, int colour)
{
    if (feat == nullptr || slots == nullptr || next_id == nullptr) return -1;
    FEAT_TRACE("<FEAT> -     processing body_id (%d) into gco\n", as_int(body));
    const int first = *next_id;
    // The read reports its own failures; what it made is looked through all the same.
    RD_ps_solid_UG(body, layer, slots, capacity, next_id, merge_status, colour);
    const int id = find_brep_slot(slots, first, *next_id, as_int(body));
    if (id >= 0) {
        slots[id].header->usage = DRAFT_USAGE_SERVING;
        FEAT_TRACE("<FEAT> -     body_id (%d) at gco id = %d\n", as_int(body), id);
        feat[idx].gco_id = id;
    }
    FEAT_TRACE("<FEAT> -     Finished processing body_id (%d)\n", as_int(body));
    return id >= 0 ? 0 : -1;
}

int read_brep_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      GCO_Data* slots, int capacity, int* next_id, int* merge_status, int colour)
{
    const Body_Read r =
        body_read(feature, layer, idx, feat, count, slots, capacity, next_id, merge_status, colour);
    Feature_Body fb;
    Feat_struc* rec = record_with_body(r, &fb);
    if (rec == nullptr) return FEATURE_READ_FAILED;
    const bool read_before = take_earlier_read(r, rec, fb.body);
    return read_and_wrap(r, rec, fb, read_before);
}

int read_thru_curve_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                            GCO_Data* slots, int capacity, int* next_id, int* merge_status,
                            int colour)
{
    const Body_Read r =
        body_read(feature, layer, idx, feat, count, slots, capacity, next_id, merge_status, colour);
    Feature_Body fb;
    Feat_struc* rec = record_with_body(r, &fb);
    if (rec == nullptr) return FEATURE_READ_FAILED;
    const bool read_before = take_earlier_read(r, rec, fb.body);
    // A surface through curves without the curves it runs through is not read.
    if (classify_references(feature) <= 0) return FEATURE_READ_PARTLY;
    return read_and_wrap(r, rec, fb, read_before);
}

int read_skin_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      GCO_Data* slots, int capacity, int* next_id, int* merge_status, int colour)
{
    const Body_Read r =
        body_read(feature, layer, idx, feat, count, slots, capacity, next_id, merge_status, colour);
    Feature_Body fb;
    Feat_struc* rec = record_with_body(r, &fb);
    if (rec == nullptr) return FEATURE_READ_FAILED;
    const bool read_before = take_earlier_read(r, rec, fb.body);
    // A skin is read whatever its references say.
    if (classify_references(feature) <= 0)
        print_debug_message("<FEAT> - Error getting parent sheet body tag for SKIN\n");
    const int result = read_and_wrap(r, rec, fb, read_before);
    if (result == FEATURE_READ && nx_reader_environment.debug) dump_sweep_definition(feature);
    return result;
}
