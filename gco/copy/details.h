// Details (named groups of entities, type 35, or 45 for groups) and the dittos (type 36) that
// place them: the copy of one detail with everything its members use into a block of its own,
// and the marking and id range that copy works on. The explosion of placed dittos into
// transformed copies of their details is in store_ops/operations/detail_explosion.h.
//
// Ids read from the model are checked: members outside the block or without a header, and ids
// outside the block, are not followed; a detail that reaches itself is walked once.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Feature_Info;

// ---- copy of one detail

// A new block holding, from slot 1 on in source order, copies of the members of detail_id and of
// everything they use; slot 0 holds the detail's header (usage 'g', he_id and tg_id -1), its
// relations and attributes and no record, so that the block operations never carry it.
// Top-level copies keep usage 'n', what they use gets 'g'. Ditto members get no record. The
// caller frees out. 0; -1 when the range cannot be had or the detail is none, after
// "Error - Out of Memory for detail processing - Aborting\n" when out cannot grow, after
// "Error in copy detail block - unsupported type %d\n" for a member or used entity of a type it
// does not copy (a detail, type 35, or a cross hatch among them), or after
// "Error in copy detail block - gco_id %d to %d\n" (source id, new id) for a copy without a
// record; out is then empty.
int copy_detail_block(const GCO_Block* source, int detail_id, GCO_Block* out);

// The lowest and highest gco id the detail and what its members use take: members, every id
// mark_detail_ids marks, the visible-PMI values of its dimension2s and the constraint geometry
// of its sketches' constraints. 0; -1 for a slot holding no detail; non-zero when the range of a
// brep member reaches a negative id.
int get_detail_id_range(const GCO_Data* slots, int num_slots, int detail_id, int* low, int* high);
// The same for a group member, widening the caller's [low, high].
int get_nested_detail_id_range(const GCO_Data* slots, int num_slots, int detail_id, int* low,
                               int* high);

// map[id - low] = 1 for every id the members of the detail use (not the detail itself), by the
// members' types; ids outside the block or the map are not marked. Always 0.
int mark_detail_ids(const GCO_Data* slots, int num_slots, int detail_id, int low, int* map,
                    int map_size);
// The four reference lists of a primitive: edges (ids above 0) with their curves and vertices,
// faces with what they use.
void mark_psol_ids(const GCO_Data* slots, int num_slots, const GCO_Feature_Info* lists, int low,
                   int* map, int map_size);
// A face, its surface, the edges of its loops with their curves and vertices, and the vertices
// of its vertex loops. Only the id itself for a slot holding no face.
void mark_face_ids(const GCO_Data* slots, int num_slots, int face_id, int low, int* map,
                   int map_size);

// ---- explosion
