/*
 * Appends deep copies of chosen slots to another block. copy_entity_list makes room first, then
 * tests the type of each listed slot and has copy_gco_slot fill the next free slot of dest.
 * num_ents is raised only after a copy succeeds, so a failed one never becomes a slot in use.
 * release_gco_slot undoes a partial copy.
 */
#include "geometry/topology/entity_list_copy.h"

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/record_kinds.h"
#include "gco/store/relations.h"
#include "runtime/messages.h"

namespace {

// A type added here also needs support in gco_copy_entity: a null copy ends the whole list with
// the out of memory message.
constexpr int kCopiedTypes[] = {GCO_POINT,    GCO_CONIC,    GCO_STRING,    GCO_TEXT,
                                GCO_PCURVE,   GCO_PSURFACE, GCO_TCYLINDER, GCO_SREVOLUTION,
                                GCO_RSURFACE, GCO_PLANE,    GCO_FSOL,      GCO_CYLINDER,
                                GCO_CONE,     GCO_SPHERE,   GCO_TORUS,     GCO_COMP_CRV,
                                GCO_VIEW_3D,  GCO_FSOL2,    GCO_MATERIAL};

} // namespace

void release_gco_slot(GCO_Data* slot)
{
    if (!slot) return;
    // The record goes before the header, because the header's entity type selects the routine that
    // frees it.
    if (slot->entity && slot->header) {
        Gco_Free_Routine routine = gco_free_routine(slot->header->entity_type);
        if (routine) routine(&slot->entity);
    }
    if (slot->header) free_entity_header(&slot->header);
    if (slot->relations) free_relations(&slot->relations);
    if (slot->attributes) free_attributes(&slot->attributes);
    *slot = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
}

bool entity_list_copy_type(int entity_type)
{
    for (int t : kCopiedTypes)
        if (t == entity_type) return true;
    return false;
}

// dst must be empty, as its pointers are overwritten without being freed.
int copy_gco_slot(const GCO_Data& src, GCO_Data* dst)
{
    if (!src.header || !src.entity || !dst) return -1;
    dst->he_id = src.he_id;
    dst->tg_id = src.tg_id;
    dst->header = copy_entity_header(&src.header);
    // Relations that fail the structure check are not copied. If the source has them, the test of
    // ok below then fails the whole copy instead of silently dropping them; attributes are treated
    // alike.
    if (check_gco_structure(GCO_KIND_RELATIONS, &src.relations) == 0)
        dst->relations = copy_relations(&src.relations);
    if (check_gco_structure(GCO_KIND_ATTRIBUTES, &src.attributes) == 0)
        dst->attributes = copy_attributes(&src.attributes);
    dst->entity = gco_copy_entity(src.header->entity_type, src.entity);
    const bool ok = dst->header && dst->entity && (dst->relations || !src.relations) &&
                    (dst->attributes || !src.attributes);
    if (ok) return 0;
    release_gco_slot(dst);
    return -1;
}

int copy_entity_list(GCO_Data* source, const int* ids, int count, GCO_Block* dest)
{
    if (!dest || count < 0 || (count > 0 && (!source || !ids))) return -1;
    // Room is made for the full count, even if some slots are later refused: 8 of 10 slots used
    // and a count of 3 call for growth.
    if (dest->max_ents < dest->num_ents + count && expand_gco_block(dest, count) != 0) {
        print_error_message("Error - Out of Memory for gco block processing\n");
        return -1;
    }
    // The ids index source without a range test, so they must be valid slots. Refused slots leave
    // no gap: if the second of three is refused, the third follows directly after the first.
    for (int k = 0; k < count; ++k) {
        const GCO_Data& src = source[ids[k]];
        // A slot without a record is an empty one, whatever its header says.
        const int type = src.header && src.entity ? (int)src.header->entity_type : (int)GCO_EMPTY;
        // The type is tested before anything is copied: a refused slot keeps no copy.
        if (!entity_list_copy_type(type)) {
            print_error_message("Error in copy entity list - unsupported type %d for this option\n",
                                type);
            continue;
        }
        if (copy_gco_slot(src, &dest->gco_data[dest->num_ents]) != 0) {
            print_error_message("Error - Out of Memory for gco block processing\n");
            // Copies already appended stay in dest and are included in num_ents.
            return -1;
        }
        dest->num_ents++;
    }
    return 0;
}
