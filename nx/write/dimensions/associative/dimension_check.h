// A created associative dimension read back and compared with the neutral dimension2 it was made
// for: its value text against the neutral value, rounded to the value format's precision.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Dimension2;

constexpr int DIM_CHECK_ACCEPTED = 0;
constexpr int DIM_CHECK_MISMATCH = 1;  // a different value, or a value text without sub-texts
constexpr int DIM_CHECK_ROUNDING = -2; // the value texts' numbers differ: a rounding difference

// DIM_CHECK_*: the comparison is skipped (accepted) for a record without values or value format.
int check_created_dim(const GCO_Dimension2* dimension, tag_t tag);
