// A selection rule's inputs between NX's form (UF_SC_input_data_s, the member of its type) and the
// store's (Section_Input: lists, single objects, logicals, reals, nested rules in field order).
#pragma once

#include "platform/nx/core/store.h"
#include "platform/nx/nx_uf_sweep_reading.h"

namespace nx {

// The input of the type, nested rules depth levels down (from 1), into *out: 0, or
// NX_status_bad_value for a count below 0 or above NX_SECTION_ITEMS_MAX, a list missing, nesting
// deeper than NX_SECTION_NESTING_MAX, or values valid_section_input refuses. Objects are not
// checked here.
int flatten_section_input(const UF_SC_input_data_s& data, int type, int depth, Section_Input* out);
// The input in NX's form, its arrays (lists, nested rule types and rules) from the one allocator;
// false when memory runs out (nothing held then).
bool expand_section_input(const Section_Input& input, UF_SC_input_data_s* out);
// Gives back the arrays an input of the type holds (nested rules first), those the allocator
// gave, and empties it.
void free_section_input(UF_SC_input_data_s* data, int type);

} // namespace nx
