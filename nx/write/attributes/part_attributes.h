// What belongs to an NX part as a whole: the expressions made from the ZID expression entities,
// and the part attributes made from the attributes of the design entity or of a detail.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// Every text of a part attribute holds at most this many characters.
constexpr int NX_PART_ATTR_TEXT_MAX = 132;

// The expressions of the n gco ids, in order; those that fail are tried again in later passes
// (at most n), so that one may refer to another listed after it. Each slot's tg_id becomes the
// expression's tag, -1 when it could not be made. The status of the last NX call.
int create_expressions_ug(GCO_Data* slots, int count, int n, const int* ids);

// The attributes of the design entity (slot 0) or of a detail (its gco id) as string
// attributes of the part: one value at index -3, several at 0, 1, 2 ...; a null one an empty
// text at -3. *written: the rows written. The status of the last NX call, -1 when memory ran
// out, 0 when the slot is not of the kind its index asks for.
int write_part_attributes_ug(GCO_Data* slots, int slot_index, tag_t part, int* written);

// The "%f " text of a value into text (NX_PART_ATTR_TEXT_MAX + 1 bytes); a value too large for
// that form is written as "%e ", so that it is never cut.
void part_attr_number_text(double value, char* text);
