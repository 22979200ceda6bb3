// Neighbouring planar faces that lie on one plane merged into one face of the model's own brep,
// so that fewer and larger faces reach the kernel. Slots are never removed: the absorbed face
// and the shared edge become empty slots (type 0, he_id -1, tg_id -999).
#pragma once

#include "gco/store/gco_block.h"

// Walks the brep's faces (all shells): a face on a plane merges across each edge of its outer
// loop that it holds as faceid[0] with the edge's other face when that lies on a plane whose
// unit normal is the same within 1e-9 in the dot product (opposite normals: the other face is
// reversed with its plane first). After a merge the face's doubly used edges are resolved and the
// same face is examined again. Always 0; nothing happens for a slot of another type than 26, 27.
int merge_adjacent_faces(GCO_Block* block, int brep_id);

// F1 = the edge's faceid[1] absorbed into F0 = faceid[0]: F0's outer loop takes F1's outer loop
// in place of the shared edge (forwards with its senses when the faces' dirn agree, backwards
// with the senses negated when not), then F1's inner loops follow F0's (turned the same way), and
// every edge that named F1 names F0. F1 and the shared edge are cleared, the edge leaves its
// vertices' lists, F1 leaves the solid's face list (its shell one face fewer), and the solid's
// topology is checked ("Solid %d problem in merge\n" on the info channel when it has problems).
// Where the faces' dirn differed F0's sense is set by its (u,v) area and its edge curves are
// freed; (u,v) curves of F1 drawn on a plane parametrised otherwise than F0's are freed too, as
// they do not lie in F0's (u,v). 0 when merged (also when F1 was not in the solid's list); -1,
// nothing changed, when the slot is no edge, the edge has not two different faces, it is not in
// the outer loop of both, or memory runs out.
int merge_faces_across_edge(GCO_Block* block, int edge_id);
