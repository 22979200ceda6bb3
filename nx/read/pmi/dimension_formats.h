// The appearance and value formats of a dimension read from NX: the dual display, and per value
// (first and dual) the value show, precisions, angular units, decimal separator, trailing zeros,
// tolerance show, type and site and the units, all from the dimension's drafting preferences.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Dim2_Appearance;
struct GCO_Dim2_Value_Format;

// Which value format dr_ug_dim2_value_format fills.
constexpr int NX_DIM2_FIRST_VALUE = 1;
constexpr int NX_DIM2_DUAL_VALUE = 2;

// Asks the object's drafting preferences into the preference array the value formats are read
// from ("Failure to ask object_preferences" and the fixed defaults of a read without preferences
// when NX cannot give them) and fills the appearance: ANSI, the dual display by the dual method,
// both value formats (each made when absent), single value, not folded. 0; -1 for a null
// appearance or when a value format cannot be made.
int dr_ug_dim2_appearance(tag_t tag, GCO_Dim2_Appearance* appearance);

// Fills the first (NX_DIM2_FIRST_VALUE) or dual (NX_DIM2_DUAL_VALUE) value format from the
// preference array dr_ug_dim2_appearance filled last; a value out of its range takes its
// fallback with a warning. Nothing for a null format or another which.
void dr_ug_dim2_value_format(int which, GCO_Dim2_Value_Format* format);
