// Which entities a drawing or view shows: its layer mask, the erased-in-view mask of a view,
// the fold of the model's layers into the target's range, and the sheet point of a model point
// in a view. Masks hold bit k as bit (7 - k mod 8) of byte k / 8, 1 meaning on.
#pragma once

struct GCO_Attributes;
struct GCO_Data;

// 1 when the layer is visible in the drawing or view slots[id] (also for a layer outside its
// mask or without a mask), 0 when not; -1, reported, for another entity type.
int check_layer_visibility(const GCO_Data* slots, int id, int layer);

// 1 when the entity of the gco id is erased from the view whose attribute list is given (the
// last row of code 1 decides; an id beyond its bits reads the spare bit), else 0.
int is_ent_erased_in_view(const GCO_Attributes* list, int gco_id);

// Moves the layer of every live slot into lo..hi by the cycle_layer and base_layer settings.
// 0, or -1 without a change for a range with lo below 0 or hi not above lo, or a base_layer
// outside it.
int map_layers_into_range(GCO_Data* slots, int count, int lo, int hi);

// The sheet point of a model point in the first view numbered view_number:
// model_to_draw . p scaled by scale.x (both axes) plus model_origin; z kept. 0, or -1 when the
// count is not positive or there is no such view.
int map_point_to_view(const GCO_Data* slots, int count, int view_number, double* x, double* y,
                      double* z);
