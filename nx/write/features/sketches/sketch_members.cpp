// The entities a sketch holds and uses: its checked records, its geometry's NX tags (written again
// when the NX object is of another kind), and the on-demand write of what a constraint or
// dimension needs.
#include <cstdlib>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/sketches.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/entity_dispatch.h"
#include "nx/write/features/sketches.h"
#include "nx/write/features/sketches/sketch_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The usage letters of an entity written for another one, and of one written in its own right.
constexpr char USAGE_WRITE_NOW = 'n';
constexpr char USAGE_SERVING = 'g';

// The type test is what makes the static_cast sound: the entity pointer is untyped, so the
// header's entity_type must name the record T stands for. A slot of the right type with no record
// gives null too, so callers need just one null test.
template <typename T>
T* record_of(GCO_Data* slots, int count, int id, int type)
{
    if (!slot_in_block(slots, count, id) || slots[id].header->entity_type != type) return nullptr;
    return static_cast<T*>(slots[id].entity);
}

// Geometry already written as an NX object of its own ZID type is taken as it is.
bool written_as_own_type(const GCO_Data& s, int id)
{
    if (s.tg_id <= 0) return false;
    int type = 0, subtype = 0;
    const int status = UF_OBJ_ask_type_and_subtype(static_cast<tag_t>(s.tg_id), &type, &subtype);
    // An object whose type cannot be asked counts as not written, so the geometry goes on to
    // rewrite; the failure is reported only with diagnostics on.
    if (status != 0) {
        if (nx_write_settings.feat_diags != 0)
            report_uf_failure("Failure to ask type of sketch geometry object", status);
        return false;
    }
    const int zid = gco_type_of_ug_object(type, subtype);
    // A mapped type of 0 is never a match, whatever the slot's header holds.
    if (zid != 0 && zid == s.header->entity_type) return true;
    if (nx_write_settings.feat_diags != 0)
        print_debug_message("WARNING Sketch Geometry curve %d UG tag %d being reprocessed\n", id,
                            s.tg_id);
    return false;
}

// Written again: a failed write leaves the old tag, which must not be taken.
bool rewrite(GCO_Data* slots, int count, int id)
{
    // With the tag cleared first, a positive tag afterwards can only come from this write. Its NX
    // type is not asked again.
    slots[id].tg_id = 0;
    write_entity_on_demand(slots, count, id);
    return slots[id].tg_id > 0;
}

} // namespace

bool slot_in_block(const GCO_Data* slots, int count, int id)
{
    // The range is tested before the slot is read: with a count of 5, ids 0 to 4 pass, while -1
    // and 5 are turned away without touching the array.
    return slots != nullptr && id >= 0 && id < count && slots[id].header != nullptr;
}

GCO_Sketch* sketch_of(GCO_Data* slots, int count, int id)
{
    return record_of<GCO_Sketch>(slots, count, id, GCO_SKETCH);
}
GCO_Constraint* constraint_of(GCO_Data* slots, int count, int id)
{
    return record_of<GCO_Constraint>(slots, count, id, GCO_CONSTRAINT);
}
GCO_Dimension2* dimension2_of(GCO_Data* slots, int count, int id)
{
    return record_of<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
}
GCO_Expression* expression_of(GCO_Data* slots, int count, int id)
{
    return record_of<GCO_Expression>(slots, count, id, GCO_EXPRESSION);
}

void write_entity_on_demand(GCO_Data* slots, int count, int id)
{
    if (!slot_in_block(slots, count, id)) return;
    slots[id].header->usage = USAGE_WRITE_NOW;
    process_entity("", slots, count, id, 1.0, NX_IDENTITY_TRANSFORM);
    // The letter held before the call is not put back: whatever it was, the slot ends as 'g'.
    slots[id].header->usage = USAGE_SERVING;
}

// Reads the slot and its header unchecked, so the caller must have tested the id first, as with
// slot_in_block.
void print_sketch_member_line(const GCO_Data* slots, int id)
{
    const GCO_Data& s = slots[id];
    const GCO_Header& h = *s.header;
    print_write_message("INFO : Processing Gco id %d %s %d type %d realm %c id %d layer %d\n", id,
                        source_id_label, s.he_id, h.entity_type, h.realm, h.realm_id,
                        h.layer_number);
}

tag_t sketch_member_tag(GCO_Data* slots, int count, int id, int owner_id, int body_count,
                        const tag_t* bodies)
{
    if (!slot_in_block(slots, count, id)) return NULL_TAG;
    // The local tag is not used further: a successful match also stores the tag in the edge's
    // tg_id, which the lines below read. A failed match leaves tg_id as it was, so an edge without
    // a tag goes on to the on-demand write.
    if (slots[id].header->entity_type == GCO_EDGE) {
        tag_t edge = NULL_TAG;
        find_edge_tag_ug(slots, count, id, owner_id, body_count, bodies, &edge);
    }
    if (slots[id].tg_id <= 0) write_entity_on_demand(slots, count, id);
    return slots[id].tg_id > 0 ? static_cast<tag_t>(slots[id].tg_id) : NULL_TAG;
}

// The result is 0 on every path, so callers go by found. The array passes to the caller, who
// releases it with std::free, even when found is 0 because every curve was ignored.
int get_sketch_geometry_tags_ug(GCO_Data* slots, int count, int id, int* found, tag_t** tags)
{
    *found = 0;
    *tags = nullptr;
    const GCO_Sketch* sk = sketch_of(slots, count, id);
    if (sk == nullptr || sk->no_of_geoms < 1 || sk->geom_ids == nullptr) return 0;
    *tags = static_cast<tag_t*>(std::calloc(static_cast<size_t>(sk->no_of_geoms), sizeof(tag_t)));
    if (*tags == nullptr) return 0;
    // The tags are packed in geom_ids order: of three curves with the second ignored, found ends
    // at 2, the third curve's tag sits at index 1 and index 2 stays zero. An index in tags is
    // therefore not an index in geom_ids.
    for (int i = 0; i < sk->no_of_geoms; ++i) {
        const int g = sk->geom_ids[i];
        // The order matters: the slot test guards slots[g], and the rewrite runs only when the
        // existing tag was not accepted.
        const bool taken = slot_in_block(slots, count, g) &&
                           (written_as_own_type(slots[g], g) || rewrite(slots, count, g));
        if (!taken) {
            print_warn_message("WARNING Sketch Geometry curve %d being ignored\n", g);
            continue;
        }
        (*tags)[(*found)++] = static_cast<tag_t>(slots[g].tg_id);
    }
    return 0;
}
