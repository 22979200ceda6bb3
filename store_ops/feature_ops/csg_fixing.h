// The CSG fixing pass: the planes and directions of every operand of a CSG solid are gathered,
// squared together (align_csg_directions) and written back into the operands' records, so that
// faces meant to meet exactly do so when the solid is rebuilt as features.
#pragma once

#include "gco/store/gco_block.h"

struct Csg_Operand_Geometry;

// Runs the pass on the CSG solid in slot csol_id: one geometry per operand id of 0 or more, in
// operation order (left, then right; an entity used twice is gathered twice). The flag is not
// used. The result of the last write-back, or of the squaring when none ran; -1 when the slot
// holds no CSG solid.
int fix_csg_primitives(int csol_id, GCO_Block* block, int flag);

// Fills records[index] from the operand by its entity type and, for a psol, its primitive kind;
// an operand of no gathered kind fills nothing and gives 0.
int gather_csg_operand(GCO_Block* block, int operand_id, Csg_Operand_Geometry* records, int index);
// Writes records[index] back into the operand. A psol of a kind outside 1 to 15 gives
// "unknown type %d  %d\n" (kind, operand id) on the error channel and 0.
int write_back_csg_operand(GCO_Block* block, int operand_id, Csg_Operand_Geometry* records,
                           int index);
