// Which local solid of the smart solid's history consumes a primitive, which
// operation that is and what stands for its other operand.
#pragma once

// a > 0: the local solid recorded for primitive a (or, when a has no triple
// and its extra pointer 1 names a face-list local solid, that element), with
// *slot the other operand's local solid, *entry the operation's and *type the
// type code of the element that the local solid's extra pointer 1 names.
// a <= 0: the other operand of the operand being read, from the walk's
// position. 0 when the current workspace has no map; outputs start at 0.
int find_primitive_in_history_map(int a, int* slot, int* entry, int* type);
