// The rewriting of Until operations of CSG solids before the NX feature writer builds them: a
// cylinder drilled into a body up to a plane becomes a hole feature; any other limited cylinder
// becomes a prism, and a limited prism is fed directly into the operation that used the Until
// (its limit faces stay in its feature information). Also the conversion of a cylinder into a
// prism in place.
//
// Messages go to the debug channel and only when debug is 1, except the storage error.
#pragma once

#include "gco/store/gco_block.h"

// process_csg_until for every CSG solid of the block whose he_id is not negative (the block's
// count is read again on each step); the result of the last one, 0 when there is none.
int process_csg_untils(GCO_Block* block, int debug);
// Rewrites the Until operations of the CSG solid csol_id in place (operations replaced and
// removed, num_ops lowered). 0, the last failure of cylinder_to_extrusion, or -1 when the block
// cannot be grown (after "ERROR : unable to extend storage - no memory\n").
int process_csg_until(GCO_Block* block, int csol_id, int debug);

// The cylinder psol cylinder_id becomes a prism over a full circle of its radius in a new slot,
// swept along its axis over its height. 0; -1 (the cylinder unchanged) for a zero height
// ("ERROR : in cylinder definition - zero height\n"), a base plane that cannot be made ("Error
// creating plane for extrusion profile\n"), another entity, or when memory runs out.
int cylinder_to_extrusion(GCO_Block* block, int cylinder_id);
