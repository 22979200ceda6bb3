// The per-view look of a model object in a drawing view ("ENT VIS ATTR" rows, layout with
// GCO_ATTR_ENT_VIS_CODE): erased from the view, or drawn there in another font, width or colour
// over a parameter range. The drawing views' readers write one row per view and range.
#pragma once

struct GCO_Data;

// Width codes of the row (cell 6) from the object's NX width.
constexpr int ENT_VIS_WIDTH_CODE_THIN = 1;   // NX_WIDTH_THIN
constexpr int ENT_VIS_WIDTH_CODE_THICK = 4;  // NX_WIDTH_THICK
constexpr int ENT_VIS_WIDTH_CODE_NORMAL = 2; // any other width
// The colour index that leaves the colour unchanged (cell 7 -1).
constexpr int ENT_VIS_COLOUR_UNCHANGED = -1;

// Appends one row to the slot (its attribute list made when it has none): the view's tag, the
// range start .. end, the font when 0 to ENT_VIS_FONT_MAX (else -1), the width code of the NX
// width and the RGB of the colour index (ENT_VIS_COLOUR_UNCHANGED: -1). 0; -1 when the row
// cannot be made or the list cannot grow ("Error in malloc/realloc for visiblity attributes\n"),
// or without slots or for a negative id.
int add_ent_vis_attr(GCO_Data* slots, int id, int view_tag, double start, double end, int font,
                     int width, int colour);
