// Benchmark models built slot by slot: a record appended to a growing gco block with a visible
// model-space header, its he_id its gco id.
#pragma once

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"

namespace bench_support {

// The new slot's gco id.
inline int put_slot(GCO_Block& block, int type, void* record)
{
    if (block.num_ents >= block.max_ents) expand_gco_block(&block, 64);
    const int id = block.num_ents++;
    block.gco_data[id].header = create_entity_header(GCO_HEADER_FULL, type, 1, 'm', 'y', 'y', 'n');
    block.gco_data[id].entity = record;
    block.gco_data[id].he_id = id;
    return id;
}

} // namespace bench_support
