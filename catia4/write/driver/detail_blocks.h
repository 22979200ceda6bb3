// The detail models of an assembly work on a block of their own: one detail's entities copied
// out of the model, and that block transformed to the detail's scale and mirroring.
#pragma once

struct GCO_Block;
struct GCO_Data;

// copy_detail_block_catia's failure, after its error line.
constexpr int DETAIL_COPY_FAILED = -1;

// The ids of a detail come from the model: 0 when detail_id lies inside the slots and holds a
// detail record whose members all lie inside the slots, else DETAIL_COPY_FAILED after the error.
int check_detail_ids_catia(const GCO_Data* slots, int count, int detail_id);

// The detail at detail_id, with everything its members use, copied into out (empty on entry)
// with renumbered ids; the caller frees out with free_gco_block. Its ids are checked first
// (check_detail_ids_catia). 0, or DETAIL_COPY_FAILED (out empty).
int copy_detail_block_catia(GCO_Data* slots, int count, int detail_id, GCO_Block* out);

// The entities of slots first to last (and what they use) through the placement matrix: three
// rotation rows, then the translation row. 0, or non-zero when a transform was refused or the
// range is none.
int transform_block_catia(GCO_Data* slots, int first, int last, const double matrix[4][3]);
