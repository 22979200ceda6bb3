// The primitives that stand for a solid element of the model: the isolate
// (an isolated, faceted solid of one or more bodies) and the volume.
#pragma once

#include "maths/vecmath.h"

struct GCO_Block;

// The facetted solid of each body (he_id and gco_ids its element) and a psol
// of kind 15 referring to it; the last psol is the primitive's slot. ier 0,
// the status of a query, -1 when a body cannot be read, -2 when it cannot be
// placed.
void read_isolate_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                           const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                           int* ier);
void read_isolate_bodies_gco(int model, int solid, int element, int count,
                             const Transform4x3& trasfc, const Transform4x3& traspa, int* gco_ids,
                             GCO_Block* block, int* next, int* ier);

// The element a volume (or planar face) primitive designates; ier 3032 when
// it is not a plane, a face or a solid, or the status of the search.
void get_volume_prim_data_v4(int primitive, int* element, int* ier);
// The volume's B-rep solid (usage 'g'), carried by traspa then trasfc when
// placed is 1, and a psol of kind 14 referring to it. ier 0 or -1.
void make_volume_prim_gco(int model, int solid, int element, const Transform4x3& trasfc,
                          const Transform4x3& traspa, int placed, int* gco_ids, GCO_Block* block,
                          int* next, int* ier);
