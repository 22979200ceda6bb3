// What a drawing view shows of the model and what only it holds: its view-dependent objects read
// into entities, "ENT VIS ATTR" rows on the model objects erased from it or edited in it, and its
// "VIEW ENT VIS BITMASK" over the gco ids it shows. RD_view_dependent_objects_UG is declared with
// the drawing reader's table (drawings.h).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The NX type of a kanji note (the stand-in makes none; parts of NX hold them).
constexpr int NX_READ_KANJI_NOTE_TYPE = 13;

// 1 when slot id holds an entity of the neutral type the NX type stands for (point: point,
// line: string, circle and conic: conic, b-curve: pcurve, kanji note, drafting aid, dimension
// and section line: dimension2), else 0 (a pattern, any other type, a slot without header).
int match_ug_type_to_gco_type(tag_t tag, const GCO_Data* slots, int id, int nx_type);

// Puts on the view slot (its earlier bit mask rows replaced, its other rows kept) the
// "VIEW ENT VIS BITMASK" row of nbits bits, set for each slot below nbits whose he_id is one of
// the count objects (a body only when one of its faces, or else one of its edges, is among
// them; an edge's curve with it). 0; -1 when the row cannot be made or attached, for no slots,
// a view slot outside 0 .. nbits - 1 or a negative count.
int create_view_vis_attr(int nbits, GCO_Data* slots, int view_id, const char* view_name,
                         const tag_t* objects, int count);
