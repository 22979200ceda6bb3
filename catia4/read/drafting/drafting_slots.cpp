#include "catia4/read/drafting/drafting_slots.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "catia4/read/drafting/drafting_index.h"
#include "catia4/read/driver/element_walk.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/relations.h"

namespace {

constexpr long long GROWTH_FACTOR = 3;

} // namespace

bool ensure_slots(GCO_Block* block, long long needed)
{
    if (needed <= block->max_ents) return true;
    long long n = GROWTH_FACTOR * block->num_ents;
    if (n < needed) n = needed;
    if (needed > INT_MAX) return false;
    if (n > INT_MAX) n = needed;
    const std::vector<int> drawings = drawings_gco(block->gco_data, block->num_ents);
    return realloc_gco_data(block, static_cast<int>(n), static_cast<int>(drawings.size()),
                            drawings.empty() ? nullptr : drawings.data()) == 0;
}

void empty_slots(GCO_Data* slots, int first, int end)
{
    for (int id = first; id < end; ++id) {
        GCO_Data& s = slots[id];
        free_gco_entity(slots, id);
        std::free(s.header);
        s.header = nullptr;
        if (s.attributes) free_attributes(&s.attributes);
        if (s.relations) free_relations(&s.relations);
        s = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    }
}
