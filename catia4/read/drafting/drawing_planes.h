// Which background planes the block's drawings and views carry.
#pragma once

struct GCO_Data;

// 1 when one of the first count slots holds a drawing whose number is the plane.
int drawing_exists_gco(const GCO_Data* slots, int count, int plane);
// 1 for plane 0, or when the block's first drawing or any view has the plane;
// 0 otherwise (also without any drawing).
int is_required_bpln(int plane, const GCO_Data* slots, int count);
