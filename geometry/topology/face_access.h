// Checked access to the slots that faces, edges and vertices name by gco id.
// The ids come from files: every one is tested against the block and the
// slot's entity type before its record is used.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Face;
struct GCO_Pcurve;

// Entity type of slot id, or -1 when id lies outside the block's slots in
// use or the slot has no header or no record.
int block_entity_type(const GCO_Block* block, int id);
// The record of slot id when its entity type is `type`, else null.
void* block_record(const GCO_Block* block, int id, int type);
// The face record of slot id, or null when the slot is not a face or its
// entry arrays cannot be walked (missing arrays, a negative count).
GCO_Face* block_face(const GCO_Block* block, int id);

// Number of entries of all domains, and the index of the first entry of a
// domain (-1 outside 0 .. ndom - 1).
int face_entry_total(const GCO_Face* face);
int face_domain_start(const GCO_Face* face, int domain);
// Frees the (u, v) curves the face holds over its entries and leaves each
// entry null; an entry without one is passed over (the store reports a free
// of nothing as an error).
void free_face_uv_curves(GCO_Face* face);
// Domain and position of an entry index; false outside the face.
bool face_entry_domain(const GCO_Face* face, int entry, int* domain, int* position);

// Start and end (u, v) of a (u, v) curve: its first and last control points
// plus its origin. False for a curve without points.
bool uv_curve_ends(const GCO_Pcurve* pc, double* start, double* end);
