// The top of the NX reader: one NX part, a single part or an assembly with its structure, read
// into a fresh gco block.
#pragma once

struct GCO_Block;

// The number of slots in use after a read; 0 or less: nothing should be written (the read
// status then says why). The block and its slots are the caller's afterwards.
int read_ug_part(const char* part_path, GCO_Block* block, const char* output_name);
