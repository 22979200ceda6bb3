// The sign of the value of a chained distance or angular dimension: whether
// it points the same way as the first dimension of its chain.
#pragma once

// 2 same direction (also outside a chain, or the group's own element), 1
// opposite, 0 undecided. The first member of a chain sets the direction that
// the later ones compare with (kept until the model is dropped). -2 without
// sub-record 163 (or its points outside it), -3 neither the same nor the
// opposite direction, link place - 10, type - 20.
int linked_dimension_direction_v4(int position, int* sign);
