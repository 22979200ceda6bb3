// Datum objects made fit for an associative dimension: a blanked arc for a radius dimension's
// circular curve, a blanked model point for a datum that lies in the drawing; the drawing's
// views and the way back from a drawing point into the model.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_dimensions.h"

struct GCO_Data;

// 0 when object's association refers to an arc (or a circular edge) afterwards; -1 when the
// datum of datum_id cannot give one; else the status of the last NX step. drawing is the
// dimension's drawing gco id (-1: none, the drawing is not reopened).
int ensure_object_is_arc(GCO_Data* slots, int count, int datum_id, int drawing,
                         UF_DRF_object_s* object);
// Model points for the datums that lie in the drawing (draw_datum_ids[j] their gco ids, -1 a
// model datum), each through the view that holds its start: the status of the last NX step, or
// -1 when the drawing's view or a datum's view is not found.
int check_datum_objects(GCO_Data* slots, int count, int drawing, const int draw_datum_ids[],
                        UF_DRF_object_s objects[], int n);
// 0 with the work part's drawing of the name, 1 (tag 0) when there is none.
int find_drawing_by_name_ug(const char* name, tag_t* drawing);
// A drawing point into the model through the view of view_id, undoing map_point_to_view for
// z = 0. 0.
int map_view_point_to_model(GCO_Data* slots, int view_id, double point[3]);
// Back on the dimension's drawing after model geometry was made: drawing display, and the
// drawing reopened when NX has another one current (by tag, by name, then by uc6494 with an
// error line naming routine). The status of the last NX step.
int return_to_drawing_ug(GCO_Data* slots, int drawing, const char* routine);
// The same with the switch to the drawing display reported under display_context.
int return_to_drawing_ug(GCO_Data* slots, int drawing, const char* routine,
                         const char* display_context);
