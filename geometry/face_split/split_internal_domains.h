// The inner loops (holes) of a face split along an iso line, given to the new faces of their side
// that surround them, by the winding angle of each face's outer boundary about a point of the
// loop. Also used by the face splitting of the faceting's face preparation, with its own lists.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Face;

// The loop from entry start of the old face (its entries joined through curvends: an end holds
// minus the entry that follows) is traced, its entries taken in the visit counts, and added as a
// further domain of every face F[j] (j < k) of its side (sides[j] equal to edge_side[start])
// whose outer boundary winds about the loop's first point; the loop's edges then name that
// face where they named F[0]. 0, or -1 after "Error tracing internal domain - split edge
// found", "Error in close of internal domain for split face", "Error - Out of Memory in Assemble
// Internal Domain", or "Error in locating split face external domain for internal domain" (no
// face surrounds the loop: it would be lost).
int assemble_internal_domain(GCO_Block* block, const int* F, const int* sides, int k,
                             const GCO_Face* old_face, const int* edge_side, int* visits, int n,
                             int start, const int* curvends);
