// Checked access to B-rep solids of a block (brep solids and open solids share one record).
#pragma once

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/topology/face_access.h"

// The record of slot id when it is a brep solid or an open solid, else null.
inline GCO_Brep* block_brep(const GCO_Block* block, int id)
{
    const int type = block_entity_type(block, id);
    if (type != GCO_BREP && type != GCO_OPEN_SOLID) return nullptr;
    return static_cast<GCO_Brep*>(block->gco_data[id].entity);
}

// Number of face ids of the solid's shells (negative shell counts add nothing).
inline int brep_face_total(const GCO_Brep* brep)
{
    return brep == nullptr || brep->faceid == nullptr ? 0 : (int)brep_face_count(brep);
}

// True when id names a slot of the block.
inline bool block_has_id(const GCO_Block* block, int id)
{
    return block != nullptr && block->gco_data != nullptr && id >= 0 && id < block->num_ents;
}
