// Where the values and tolerances of a dimension lie in its geometry block,
// as the value queries count them: in 4-byte words from the block's start.
#pragma once

struct Dim_Block;

// The tolerance byte of a class; -1 for a class without one.
int tolerance_byte_of(int dim_class);
// The witness groups a distance's value queries step over: the int16 counts
// walked while they add up to less than the expected total (0 for a plain
// distance, nbval / 2 + 1 for a dual one, else nbval + 1).
int distance_groups_v4(Dim_Block& b, int stype);
// The word of value i (from 1); -1 for a secondary type of no known layout
// (or a block too short to tell).
long long value_word_v4(Dim_Block& b, int stype, int i);
// The word of the first upper tolerance; -1 as above. The upper tolerance of
// value i is at this word + i - 1, its lower one nbval words further.
long long tolerance_word_v4(Dim_Block& b, int stype);
// 1 for a dual dimension (byte 6 the dual mark).
bool dim_is_dual(Dim_Block& b);
