// The reader's test for an integer attribute row holding one value: the view readers ask it
// before linking an entity to a view, so that an entity in two views is linked once per view.
#pragma once

struct GCO_Data;

// The answer of nx_has_int_attribute_value when a row holds the value.
constexpr int NX_INT_ATTRIBUTE_HELD = -2;

// NX_INT_ATTRIBUTE_HELD when any row of the code on slots[id] holds exactly one integer and it
// equals value; else 0 (also without slots, for a negative id or a slot without attributes).
int nx_has_int_attribute_value(GCO_Data* slots, int id, int code, int value);
