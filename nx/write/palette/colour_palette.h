// The colour palette of the work part set from the model's true colours, and every entity's
// COLOUR attribute turned into an NX colour number. Run once per part, after its model entities.
#pragma once

#include <cstddef>

struct GCO_Data;

// Longest palette entry name the writer forms (an NX name, "#" and a sharer's number).
constexpr size_t NX_PALETTE_NAME_MAX = 32;

// Rewrites palette entries so that each distinct packed colour (kind 100) of the counted slots
// is shown exactly: the most used colour nearest an entry redefines it, the others nearest the
// same entry take free entries while there are enough. Then convert_colour_attributes, whose
// result is returned. NX failures are reported per colour and the step goes on.
int set_colour_palette_ug(GCO_Data* slots, int count);

// Every counted slot that is not a face and has a COLOUR attribute gets kind 5 and its NX colour
// number. The sum of set_colour_attribute's results (0 when all were rewritten).
int convert_colour_attributes(GCO_Data* slots, int count);
