// Degenerate sides of faces on closed surfaces for the Parasolid bridge:
// closing each domain across a pole and giving poles inside a face their
// vertex loops.
//
// Not available yet: both operations answer -1 without changing the face.
#pragma once

struct GCO_Block;
struct GCO_Face;

// Surface closed in v, degenerate on its u sides (code 1, 2 or 3); next_id:
// the caller's counter of the next free slot. 0 or -1.
int process_degenerate_u_sides(int u_code, GCO_Face* face, GCO_Block* block, int* next_id);
// Surface closed in u, degenerate on its v sides. 0 or -1.
int process_degenerate_v_sides(int v_code, GCO_Face* face, GCO_Block* block, int* next_id);
