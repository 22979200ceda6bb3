// A brep solid or open solid cut into one self-contained open solid per face, so that each face
// can be repaired, split and built on its own without touching the model or the other faces.
#pragma once

#include "gco/store/gco_block.h"

// A new block (block_mode GCO_BLOCK_BRIDGE) holding one piece per usable face, in shell and face
// order. A piece from base h: h an open solid of one shell and one face (its he_id the face's),
// h+1 the face's copy, h+2 its surface's, then one slot per distinct edge for the edge's curve,
// one per distinct edge for the edge (nface 1, or 2 with both faceid h+1 when the model edge
// names one face twice), and one slot per vertex reference: the first copies the vertex (its
// edgelist reduced to the piece's edges), a repeated one stays empty (type 0). The block holds
// 2 x the sum over the faces of (entries + 2 x edge entries + 3) slots, num_ents those used.
//
// A face whose he_id is negative, or whose loops fail check_face_links (reported there), or
// whose vertex loop names no vertex, is left out. 0 when every usable face was copied; -1 when
// the slot is no brep or open solid (out left empty), or when a surface or curve could not be
// copied: "Error trying to copy surface id %d for face id %d\n" / "Error trying to copy curve id
// %d for face id %d edge\n", the rest of that shell is skipped and out holds the pieces finished
// before. While the debug channel is on, edges used twice by one face are reported first. The
// model is not changed; out belongs to the caller (free_separated_faces).
int separate_brep_faces(const GCO_Block* model, int brep_id, GCO_Block* out);

// separate_brep_faces as both open-solid drivers start: false (out freed) when it failed with no
// piece, "Error in separation of brep solid faces for Parasolid\n"; a failure that kept pieces
// is reported ("Error detected in separation of brep solid faces\n" and "...continuing with
// successfully extracted faces\n") and goes on with them.
bool separate_brep_faces_for_bodies(const GCO_Block* model, int brep_id, GCO_Block* out);

// Frees every slot of a separated block (records, headers, relations, attributes) and the array,
// whatever KW_DONT_FREE_BLOCK says: the block is the bridge's own work copy.
void free_separated_faces(GCO_Block* block);
