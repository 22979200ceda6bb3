// A sewn body replaces the bodies it was sewn from: it is read anew, and the features whose
// entities stood for the sewn-up bodies take its entity and drop out of the history, their old
// B-reps kept in the model without source ids so that nothing maps onto them again.
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "nx/read/features/body_feature_readers.h"
#include "nx/read/features/body_reading.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/reader_environment.h"
#include "runtime/messages.h"

namespace {

constexpr int NO_SOLID = 0;

bool in_block(int id, int num_slots)
{
    return id > 0 && id < num_slots;
}

bool of_type(const GCO_Data* slots, int id, int num_slots, int type)
{
    return in_block(id, num_slots) && slots[id].header != nullptr &&
           slots[id].header->entity_type == type;
}

void clear_source(GCO_Data* slots, int id, int num_slots)
{
    if (in_block(id, num_slots)) slots[id].he_id = GCO_ID_NONE;
}

// One face's source ids, its surface's and those of the edges of its loops.
void invalidate_face(GCO_Data* slots, int f, int num_slots)
{
    slots[f].he_id = GCO_ID_NONE;
    const auto* face = static_cast<const GCO_Face*>(slots[f].entity);
    if (face == nullptr) return;
    clear_source(slots, face->surfid, num_slots);
    if (face->nedges == nullptr || face->edgeptr == nullptr) return;
    size_t pos = 0;
    for (int d = 0; d < face->ndom; ++d)
        for (int i = 0; i < face->nedges[d]; ++i, ++pos) {
            const int e = face->edgeptr[pos];
            if (!of_type(slots, e, num_slots, GCO_EDGE)) continue;
            slots[e].he_id = GCO_ID_NONE;
            const auto* edge = static_cast<const GCO_Edge*>(slots[e].entity);
            if (edge == nullptr) continue;
            clear_source(slots, edge->curvid, num_slots);
            clear_source(slots, edge->vertid[0], num_slots);
            clear_source(slots, edge->vertid[1], num_slots);
        }
}

// What one SEW feature's replacement works with.
struct Sew {
    Feat_struc* feat;
    int idx;
    GCO_Data* slots;
    int capacity;
    int first_new; // the first gco id the sewn body took: what lies below is earlier
    int new_id;    // the sewn body's entity
};

bool volume_of(const GCO_Data& slot, int brep)
{
    if (slot.header == nullptr || slot.header->entity_type != GCO_PSOL) return false;
    const auto* psol = static_cast<const GCO_Psol*>(slot.entity);
    return psol != nullptr && psol->prim_type == PSOL_VOLUME && psol->prim.solid_id == brep;
}

// The entity that stands for an earlier body of the tag: an open solid itself, a B-rep's volume
// primitive; NO_SOLID without one. *found: the body's B-rep slot.
int solid_of_reference(const Sew& s, int tag, const char* found_text, int* found)
{
    *found = find_brep_slot(s.slots, 0, s.first_new, tag);
    if (*found < 0) return NO_SOLID;
    FEAT_TRACE(found_text, tag, *found);
    if (s.slots[*found].header->entity_type == GCO_OPEN_SOLID) return *found;
    for (int id = 0; id < s.first_new; ++id)
        if (volume_of(s.slots[id], *found)) return id;
    return NO_SOLID;
}

// Feature j's entity gives way to the sewn body's: the old entities lose their source ids, the
// feature drops out of the history and the SEW becomes the primitive.
void replace_feature(const Sew& s, int j, int solid, int found, const char* text)
{
    s.slots[solid].he_id = GCO_ID_NONE;
    s.slots[found].he_id = GCO_ID_NONE;
    invalidate_brep(s.slots, found, s.capacity);
    Feat_struc& earlier = s.feat[j];
    FEAT_TRACE(text, j, earlier.fname.c_str(), earlier.gco_id, s.new_id);
    earlier.ftype_id = FEAT_NOPROCESS;
    earlier.gco_id = s.new_id;
    s.feat[s.idx].ftype_id = FEAT_PRIM;
}

void replace_targets(const Sew& s)
{
    for (const int tag : s.feat[s.idx].target_ref_feats) {
        int found = -1;
        const int solid = solid_of_reference(
            s, tag, "<FEAT> -     target ref body_id (%d) found at gco id = %d\n", &found);
        if (solid == NO_SOLID) continue;
        FEAT_TRACE("<FEAT> - Target sol_id = %d\n", solid);
        // Features replaced before by a body now sewn follow it on to this one.
        for (int j = 0; j < s.idx; ++j) {
            Feat_struc& f = s.feat[j];
            if (f.gco_id != solid || f.ftype_id != FEAT_NOPROCESS) continue;
            FEAT_TRACE("<FEAT> - Setting previous tool 'feat[%d].gco_id' '%s' from %d to %d\n", j,
                       f.fname.c_str(), f.gco_id, s.new_id);
            f.gco_id = s.new_id;
        }
        for (int j = 0; j < s.idx; ++j)
            if (s.feat[j].gco_id == solid && s.feat[j].ftype_id != FEAT_NOPROCESS) {
                replace_feature(s, j, solid, found,
                                "<FEAT> - Setting Target 'feat[%d].gco_id' '%s' from %d to %d\n");
                break;
            }
    }
}

void replace_tools(const Sew& s)
{
    for (const int tag : s.feat[s.idx].tool_ref_feats) {
        int found = -1;
        const int solid =
            solid_of_reference(s, tag, "<FEAT> -     tool_id (%d) found at gco id = %d\n", &found);
        if (solid == NO_SOLID) continue;
        FEAT_TRACE("<FEAT> - Tool sol_id = %d\n", solid);
        for (int j = 0; j < s.idx; ++j)
            if (s.feat[j].gco_id == solid) {
                replace_feature(s, j, solid, found,
                                "<FEAT> - Setting Tool 'feat[%d].gco_id' '%s' from %d to %d\n");
                break;
            }
    }
}

} // namespace

int invalidate_brep(GCO_Data* slots, int brep_id, int num_slots)
{
    if (slots == nullptr || brep_id < 0 || brep_id >= num_slots) return -1;
    const GCO_Header* header = slots[brep_id].header;
    if (header == nullptr ||
        (header->entity_type != GCO_BREP && header->entity_type != GCO_OPEN_SOLID))
        return -1;
    FEAT_TRACE("<FEAT> - invalidating brep %d\n", brep_id);
    const auto* brep = static_cast<const GCO_Brep*>(slots[brep_id].entity);
    const size_t faces = brep != nullptr && brep->faceid != nullptr ? brep_face_count(brep) : 0;
    for (size_t k = 0; k < faces; ++k)
        if (of_type(slots, brep->faceid[k], num_slots, GCO_FACE))
            invalidate_face(slots, brep->faceid[k], num_slots);
    return 0;
}

int read_sew_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                     GCO_Data* slots, int capacity, int* next_id, int* merge_status, int colour)
{
    Feat_struc* rec = feature_record_at(feat, idx, count);
    if (rec == nullptr || slots == nullptr || next_id == nullptr) {
        print_error_message("<FEAT> - Error - SEW feature %d without its record\n",
                            static_cast<int>(feature));
        return FEATURE_READ_FAILED;
    }
    const Feature_Body fb = ask_feature_body(feature);
    if (fb.body == NULL_TAG) {
        print_error_message("<FEAT> - Error - feature '%s' has no body to read\n",
                            rec->fname.c_str());
        return FEATURE_READ_FAILED;
    }
    // The sewn body, always read anew: the bodies it holds now differ from what was read.
    const int first_new = *next_id;
    if (read_feature_body_into_gco(fb.body, layer, idx, feat, slots, capacity, next_id,
                                   merge_status, colour) != 0) {
        print_error_message("<FEAT> - Error - no B-rep of body %d for feature '%s'\n",
                            static_cast<int>(fb.body), rec->fname.c_str());
        return FEATURE_READ_FAILED;
    }
    if (fb.type == NX_BODY_TYPE_SOLID &&
        !add_volume_primitive(static_cast<int>(fb.body), layer, rec, slots, capacity, next_id))
        return FEATURE_READ_FAILED;
    const Sew s{feat, idx, slots, capacity, first_new, rec->gco_id};
    replace_targets(s);
    replace_tools(s);
    return FEATURE_READ;
}
