// After the part's assembly and entities: the part structure list dumped, the selected drawings
// read, and the pattern parts the drawings placed read into the model.
#pragma once

#include <vector>

struct GCO_Block;
struct Nx_Pattern_Record;

// The part structure list on the debug channel (nothing when empty).
void print_part_struc_ug();
// The last NX or reader status (0 when all went well).
int read_drawings_ug(GCO_Block* block);
// 0, or -1 when the block is full.
int read_pattern_parts_ug(GCO_Block* block, const std::vector<Nx_Pattern_Record>& patterns);
