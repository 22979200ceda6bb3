// Draw texts and notes into dimension2 texts: one text block of sub-texts,
// and for a note its leaders with their arrows.
#pragma once

struct GCO_Data;
struct GCO_Dimension2;

// The draw text into slot *num_ents (the block has room), which is then
// advanced; its header gets realm 'v' and the plane. 0, or -1 (reported by
// the caller) for an unreadable text or a kind that is not converted.
int dr_cat_draw_text(int model, int entity, int layer, int usage, double view_angle,
                     double view_scale, int colour, int* num_ents, GCO_Data* slots, int bpln);

// Appends the text's block to the dimension2: 0 or -1. start is the number of
// slots in use (the drawing of the plane gives the scale).
int dr_cat_text(int model, int entity, int layer, int usage, double view_angle, int bpln,
                int colour, int start, GCO_Data* slots, GCO_Dimension2* d);
// The text, then the note's leaders and arrows: 0, -1, or the status of the
// leader geometry.
int dr_cat_note(int model, int entity, int layer, int usage, double view_angle, double view_scale,
                int bpln, int colour, int start, GCO_Data* slots, GCO_Dimension2* d);
