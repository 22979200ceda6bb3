// The NX writer's driver: the neutral model written as one NX part.
#pragma once

struct GCO_Block;

// Writes the block as the NX part of the given name. 0 when the part was written; -1 when it
// was not, with the write status set to 1.
int put_UG_gco_block(const char* part_name, GCO_Block* block);
