// A section's cutting plane built as an entity of its own, on request: a one-face open solid in
// a group detail, or a facetted solid of two triangles; either marked as shown in the section's
// view (state 2) and named by the symbol's label.
#pragma once

struct GCO_Block;
struct GCO_Dimension2;

// What the new entities take from the symbol and its section view.
struct Cutting_Plane_Place {
    int symbol_id = -1; // the symbol's gco id (its tg_id is read and set)
    int view_id = -1;   // the owning view_3d's gco id
    int view_tag = 0;   // its NX tag
    int layer = 0;      // the symbol's layer
    int colour = -1;    // the symbol's colour (RGB); below 0: none
    const char* label = "";
};

// From e = block->num_ents: the plane through origin with normal z (axes x, y) at e, the corner
// vertices e+1..e+4, the side strings e+5..e+8 (corner 1-2, 2-3, 3-4, 4-1), their edges
// e+9..e+12, the face e+13 (one loop, senses 1, its edge curves generated), the open solid e+14
// and its group detail e+15; he_id 0 and the symbol's tg_id on each, then the symbol's tg_id
// e+15; COLOUR and OPACITY on the face and the solid, TAG (a label not empty) on the solid and
// the detail, state 2 for the view on the face, solid and detail. block->num_ents becomes e+16;
// the open solid's id. -1, the block as it was, when a record cannot be made.
int make_cutting_plane_face_ug(GCO_Block* block, const Cutting_Plane_Place& place,
                               const double origin[3], const double x[3], const double y[3],
                               const double z[3], const double corners[4][3]);

// The facetted solid of the four corners (triangles 0 1 2 and 0 2 3; a failed first one leaves
// the second in facet 0) at the next slot: he_id 0, the symbol's tg_id, type 28, usage 'g',
// COLOUR (a colour of 0 or more), OPACITY, TAG (a label not empty), state 2 for the view, listed
// in the symbol's graphics (colour below 0 as 0). Its gco id; -1 (nothing made) for a missing
// argument or a record that cannot be made.
int make_cutting_plane_fsol_ug(GCO_Block* block, GCO_Dimension2* symbol,
                               const Cutting_Plane_Place& place, const double corners[4][3]);
