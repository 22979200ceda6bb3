// After the part's assembly and entities: the selected drawings read, and the pattern parts the
// drawings placed read into the model.
#pragma once

#include <vector>

struct GCO_Block;
struct Nx_Pattern_Record;

// The last NX or reader status (0 when all went well).
int read_drawings_ug(GCO_Block* block);
// 0, or -1 when the block is full.
int read_pattern_parts_ug(GCO_Block* block, const std::vector<Nx_Pattern_Record>& patterns);
