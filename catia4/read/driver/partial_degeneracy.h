// The faces of the block's solids that the reader flagged as partly
// degenerate (PDEGEN 6 on their surface).
#pragma once

struct GCO_Block;

// Every flagged face is split by the degenerate-surface repair, which comes
// with the geometry services later: until then each flagged face fails
// ("Error whilst checking Face id %d for partial degeneracy"), counts in
// *failed and sets the read status. Returns 0.
int fix_partial_degeneracy_pending(GCO_Block* block, int* failed);
