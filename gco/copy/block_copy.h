// Carrying entities from one gco block into another. Each carried entity gets a new gco id and
// every gco id its record (and attributes 60010, 30311 and 30301) holds is rewritten, so that
// the copies refer to each other and never to the source. Copies are deep; a move hands the
// records over. Relations are carried unchanged.
//
// Ids read from the model are checked against the source: a reference with no new id (outside
// the source, or to an entity not carried) is written -1 (0 for a face entry or a CSG operand,
// whose -1 would name something else); attribute values outside the source stay as they are.
#pragma once

#include "gco/store/gco_block.h"

// Copies one slot into a slot of another array without renumbering: ids, header, relations,
// attributes, and the record by its type (a group through create_detail_for_slot). 0; -1 after
// "Error in copy gco_data entity - unsupported type %d\n" (error channel) for a type it does not
// copy (drawings, views, solids and CSG solids among them): the destination then keeps what was
// copied and no record. -1 also when a part or the record cannot be made (the store reports
// why): what was made is released and the destination left empty (he_id and tg_id -1). The
// destination's old contents are overwritten, not freed.
int copy_gco_data(GCO_Data* source, int source_id, GCO_Data* destination, int destination_id);

// Appends copies of the source's entities to the destination, from its num_ents on, in source
// order: every slot with a header, a record and a he_id of 0 or more, and everything a brep or
// open solid among them uses. The destination grows once, first. Vertex edge lists keep the ids
// inside the source; details keep their carried members. 0; -1 after "Error in copy block -
// unsupported type %d\n" for a carried type it does not copy, when the destination cannot grow,
// or when a part or record cannot be copied (what was made is released): both blocks are then
// unchanged, the slots past the destination's num_ents empty. The source is never changed.
int copy_gco_block(GCO_Block* source, GCO_Block* destination);

// The same, handing the records over: the source's moved slots are left empty (the caller
// frees the source). Vertex and detail lists are rewritten whole (a member not carried becomes
// -1, then copy_move_block_gco_block drops it). -1 after "Error in move block - unsupported type
// %d\n" before anything moves.
int move_gco_block(GCO_Block* source, GCO_Block* destination);

// Drops the negative members of every detail (type 35, he_id 0 or more) of the block, with
// "copy_move_block_gco_block : Removed Invalid Detail Entities for Detail %d\n" (info channel)
// for each detail that lost some.
void copy_move_block_gco_block(GCO_Block* block);

// A new compact block holding the brep or open solid in slot brep_id at gco id 0 and exactly the
// faces, surfaces, edges, curves and vertices it uses from 1 on; capacity twice the slots used,
// spare slots with he_id and tg_id 0. The caller frees out. 0; -1 when the solid's range cannot
// be had, after "Error in copy brep block - unsupported type %d\n" for a used entity of another
// kind (a point as an edge's curve), or when a part or record cannot be copied (nothing made is
// kept): out is then untouched.
int copy_brep_block(const GCO_Block* source, int brep_id, GCO_Block* out);

// The lowest and highest gco id one face uses: itself, its surface, the edges of its loops with
// their curves and vertices, and the vertices of its vertex loops. Ids outside the num_slots
// slots are not followed. 0; -1 for a face id outside the block or a slot holding no face.
int get_face_id_range(const GCO_Data* slots, int face_id, int* low, int* high, int num_slots);
