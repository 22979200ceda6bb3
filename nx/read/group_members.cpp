/*
 * Adds a slot id to the member list of a group in a GCO block. The ids and the group's slot are
 * checked first, then the list is searched for the member, and only then is it grown by one place.
 * A refusal or a lack of memory leaves the group as it was.
 */
#include "nx/read/group_members.h"

#include <cstddef>
#include <cstdint>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/structure_records.h"
#include "runtime/messages.h"

namespace {

// The group detail of the slot, or null: a header of type 45 and its record.
GCO_Detail* group_of(const GCO_Block& block, int id)
{
    const GCO_Data& s = block.gco_data[id];
    if (s.header == nullptr || s.header->entity_type != GCO_GROUP) return nullptr;
    return static_cast<GCO_Detail*>(s.entity);
}

bool holds(const GCO_Detail& group, int member)
{
    // A group without a list holds nothing, whatever its count says.
    if (group.ents == nullptr) return false;
    for (int i = 0; i < group.num_ents; ++i)
        if (group.ents[i] == member) return true;
    return false;
}

} // namespace

int add_group_member(GCO_Block* block, int group, int member)
{
    if (block == nullptr || block->gco_data == nullptr || group < 0 || member < 0 ||
        group >= block->num_ents || member >= block->num_ents)
        return -1;
    GCO_Detail* detail = group_of(*block, group);
    if (detail == nullptr) return -1;
    if (holds(*detail, member)) {
        const GCO_Data& m = block->gco_data[member];
        print_info_message("INFO : Gco id (%d) Tag %d GcoType %d is aleady a group member\n",
                           member, m.he_id, m.header != nullptr ? m.header->entity_type : -1);
        return -1;
    }
    // A missing list or a count of 0 or less starts afresh, so the first member lands at index 0.
    const int count = detail->num_ents > 0 && detail->ents != nullptr ? detail->num_ents : 0;
    auto* grown = static_cast<int32_t*>(
        gco_realloc(detail->ents, static_cast<size_t>(count + 1) * sizeof(int32_t)));
    // The detail still has its old list and count here, as both are replaced only after the growth
    // worked.
    if (grown == nullptr) {
        print_error_message("ERROR : no memory to add gco id %d to group %d\n", member, group);
        return -1;
    }
    grown[count] = member;
    detail->ents = grown;
    detail->num_ents = count + 1;
    // A NUM_ALLOC row, where the group has one, tells the size of the list.
    int allocated = 0;
    get_num_alloc_attribute(block->gco_data, group, &allocated);
    // A group without the row is not given one.
    if (allocated > 0) set_num_alloc_attribute(block->gco_data, group, detail->num_ents);
    return 0;
}
