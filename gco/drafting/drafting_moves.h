// Moving drafting entities from the 2D space of a view onto its drawing sheet. An entity in a
// view has realm 'v' and realm_id the view's number; a mover maps its points through the view's
// placement on the sheet (scale, then draw_angle and draw_tr when draw_data is 1, else the
// model_origin alone) and re-homes it to the drawing: realm 'd', realm_id the drawing's number.
// Each takes the slot array, the slot count and the entity's gco id, and returns 0 (also for an
// entity outside a view, left alone) or -1 when the entity is of another kind or its view
// cannot be found, before anything is changed.
#pragma once

struct GCO_Block;
struct GCO_Data;

// Texts (type 4); both axes scale by the view's scale.x.
int move_text_to_drawing(GCO_Data* slots, int count, int id);
// Dimensions (type 11) and dimension2 entities (type 37); also sets picture_number.
int move_dimension_to_drawing(GCO_Data* slots, int count, int id);
// Cross hatches (type 38) whose boundaries are graphics entries.
int move_xhatch_to_drawing(GCO_Data* slots, int count, int id);
