// The NX writer's driver: the neutral model written as one NX part.
#pragma once

struct GCO_Block;

// Writes the block as the NX part of the given name (".prt" appended unless it ends with it),
// in fixed passes under the error budget (max_nerr). The status of the last NX call it checked
// (0 in a clean run); -1 when the model's preparation failed before any part was made. Every
// outcome the caller needs is in the write status: 1 when anything failed to be written.
int put_UG_gco_block(const char* part_name, GCO_Block* block);
