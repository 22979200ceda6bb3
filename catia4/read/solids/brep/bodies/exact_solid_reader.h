// CATIA V4 exact solids (SOLIDE elements) read volume by volume into B-rep
// solids, each decorated with the solid's identity, layer, colour, rendering,
// mass properties and visibility.
#pragma once

struct GCO_Block;

// 0; -1 when the volumes of a solid cannot be counted.
int read_solide_gco(int model, int* gco_ids, GCO_Block* block, int drawing_count,
                    const int* drawing_ids);
// An exact solid not read as a B-rep while CSG solids are read: its faces,
// base surfaces and edge curves marked consumed. Always 0.
int set_nosolide_gco(int model, int solid, int* gco_ids);
