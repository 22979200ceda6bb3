/*
 * Hands out, frees and inspects the entity slots of a GCO block for the sewing steps, and supplies
 * their diagnostics and curve copies. A new slot comes from take_sew_slot, which lets
 * next_free_gco_slot pick an index and then grows the block if that index lies past the capacity.
 * The caller owns the cursor and the count, so both must be carried from one call to the next.
 * release_sew_slot marks a slot so that gco_slot_is_free accepts it again.
 */
#include "catia4/write/conversion/sewing/sew_records.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "catia4/write/write_keywords.h"
#include "gco/store/curve_records.h"
#include "gco/store/tables/gco_errors.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "runtime/strings.h"

void Sew_Run::print(const char* format, ...) const
{
    if (!debug) return;
    va_list ap;
    va_start(ap, format);
    const std::string line = format_text_va(format, ap);
    va_end(ap);
    // The finished line goes through "%s", so a percent sign in it is not read as a conversion.
    print_info_message("%s", line.c_str());
}

bool sew_debug_switch()
{
    return catia_write_run_environment.debug_sew_solid;
}

bool gco_slot_is_free(const GCO_Data& slot)
{
    return slot.he_id == GCO_ID_REMOVED || (slot.header == nullptr && slot.he_id == 0);
}

int next_free_gco_slot(const GCO_Data* slots, int* cursor, int* count, int* slot)
{
    int found = *count;
    // The search starts at the cursor, so slots freed behind it are not looked at. With cursor 7,
    // count 10 and slots 7 to 9 in use, the slot is 10 and both count and cursor become 11.
    for (int id = std::max(*cursor, 0); id < *count; ++id)
        if (gco_slot_is_free(slots[id])) {
            found = id;
            break;
        }
    if (found == *count) ++*count;
    *slot = found;
    *cursor = found + 1;
    return 0;
}

int take_sew_slot(GCO_Block* block, int* cursor, int* count, int* slot)
{
    next_free_gco_slot(block->gco_data, cursor, count, slot);
    if (*slot < block->max_ents) return SEW_OK;
    // A fifth of a small capacity is 0, which would not grow the block at all.
    const int request = std::max(1, block->max_ents / 5);
    // The capacity is read again after growing, since one step may not reach the slot. Growing may
    // also replace gco_data, so callers fetch that pointer after this call.
    if (expand_gco_block(block, request) != 0 || *slot >= block->max_ents) return SEW_NO_MEMORY;
    return SEW_OK;
}

void release_sew_slot(GCO_Data* slots, int id)
{
    remove_gco_entity(slots, id);
    // Set after the removal, so the slot counts as free whatever its header holds.
    slots[id].he_id = GCO_ID_REMOVED;
}

int sew_slot_type(const GCO_Data* slots, int id)
{
    const GCO_Header* h = slots[id].header;
    return h != nullptr ? static_cast<int>(h->entity_type) : static_cast<int>(GCO_EMPTY);
}

void print_face_short(const GCO_Face* face)
{
    print_info_message("----------- ZID FACE OBJECT STRUCTURE -----------\n");
    print_info_message("face->solid  %d\n", face->solid);
    print_info_message("face->surfid %d\n", face->surfid);
    print_info_message("face->dirn   %d\n", face->dirn);
    print_info_message("face->ndom   %d\n", face->ndom);
    // k runs on across the domains because edgeptr and direction are flat arrays: with nedges 4
    // and 3, edge 0 of domain 1 is entry 4.
    int k = 0;
    for (int d = 0; d < face->ndom; ++d) {
        print_info_message("domain %d\n", d);
        print_info_message("   face->nedges[%d] %d\n", d, face->nedges[d]);
        for (int j = 0; j < face->nedges[d]; ++j, ++k) {
            print_info_message("   edge   %d\n", j);
            print_info_message("     edgeptr %d, direction %d\n", face->edgeptr[k],
                               face->direction[k]);
            if (face->edgeptr[k] == 0) print_info_message("   null geometry edge\n");
        }
    }
    print_info_message("---------------------- END ---------------------------\n");
}

void* copy_curve(const void* record, int entity_type)
{
    if (record != nullptr) {
        switch (entity_type) {
        case GCO_CONIC: {
            // The copy functions take the address of a non-const pointer, hence the cast and the
            // local variable.
            GCO_Conic* c = static_cast<GCO_Conic*>(const_cast<void*>(record));
            return copy_conic(&c);
        }
        case GCO_STRING: {
            GCO_String* s = static_cast<GCO_String*>(const_cast<void*>(record));
            return copy_string(&s);
        }
        case GCO_PCURVE: {
            GCO_Pcurve* p = static_cast<GCO_Pcurve*>(const_cast<void*>(record));
            return copy_pcurve(&p);
        }
        case GCO_COMP_CRV: {
            GCO_Comp_crv* c = static_cast<GCO_Comp_crv*>(const_cast<void*>(record));
            return copy_comp_crv(&c);
        }
        default: break;
        }
    }
    print_gco_error(GCO_ERR_BAD_OBJECT, "copy_curve");
    return nullptr;
}
