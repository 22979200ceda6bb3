// The CSG primitives that designate another element of the model: the
// polyhedral surface or face, the planar face, the offset, the close and the
// import. Each reads the designated element into the block, carries it by
// traspa then trasfc, and (offset, close) adds a psol referring to it.
//
// The readers fill slots from *next on; the block grows as needed, so the
// caller fetches block->gco_data again after the call.
#pragma once

#include "maths/vecmath.h"

struct GCO_Block;
struct GCO_Data;

// The designated element and the u and v counts of sub-record 14.
void get_prim_surface_ref_v4(int primitive, int* element, int* cu, int* cv, int* ier);
// The same with the two offsets as model doubles, the first negated.
void get_offset_data_v4(int primitive, int* element, unsigned char first[8],
                        unsigned char second[8], int* cu, int* cv, int* ier);
// The volume of the solid an import primitive brings in; ier -1 when there is none.
void get_import_volume_v4(int primitive, int* volume, int* ier);

void read_polyhedral_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                              const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                              int* result_id, int* ier);
void read_planar_face_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                               const Transform4x3& traspa, int* gco_ids, GCO_Block* block,
                               int* next, int* result_id, int* ier);
void read_offset_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                          const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                          int* ier);
// import_request is set to 0: the caller's follow-up import of a close never runs.
void read_close_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                         const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                         int* import_request, int* ier);
// Grows the block by the model's entity count (count_ents_catia): 0, or -1
// when the growth fails. The slot array may move: callers take it afresh.
int grow_block_for_import_v4(int model, int solid, GCO_Block* block);
// Grows the block by the model's entity count before it reads the volume.
void read_import_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                          const Transform4x3& traspa, int placed, int* gco_ids, GCO_Block* block,
                          int* next, int* result_id, int* ier);

// The psurface of slot id replaced by a bicubic one over max(3, cu) x
// max(3, cv) spans through its boundaries spaced by arc length. 0, or -1 with
// the slot unchanged (counts above 256 included).
int redefine_prim_surface(GCO_Data* slots, int id, int cu, int cv);
// Deleting a local solid is not available here: status -1.
void delete_solid_stub(int solid, int* status);
