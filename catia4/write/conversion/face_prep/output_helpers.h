// Small helpers of the CATIA V4 writer: a ruled surface turned exactly into a psurface, the
// single-face-skin marker of an entity and a text's leading blanks (the character sets of one
// kind are listed beside their table, font_table.h).
#pragma once

#include <cstdint>

#include "catia4/write/font_table.h"
#include "gco/store/gco_block.h"

struct GCO_Psurface;
struct GCO_Rsurface;

// The psurface ruled between the exact pcurves of the two generators (curve 1 reversed when jdir
// is 1, so that both boundaries run the same way). 0, or -1: a generator that cannot be
// converted, or a failed ruling after "Error in conversion of ruled surface to psurface %d\n"
// with its code.
int rsurface_to_psurface_catia(const GCO_Rsurface* rsurface, GCO_Psurface** out);

// 1 when the entity's attribute list holds the single-face-skin attribute (code 60904), else 0.
int has_single_face_skin_attribute(GCO_Data* slots, int id);

// The leading blanks (' ' only) of the text removed in place.
void trim_leading_blanks(char* text);
