// Drawings: for one neutral drawing the draft (with its main view), the
// draft view, one view per neutral view with its layer filter, and the
// drawing's view table, which the second drafting pass reads.
#pragma once

#include <cstdint>
#include <vector>

#include "catia4/write/drafting/view_table.h"
#include "maths/vecmath.h"

struct GCO_Data;

// 0 or 10001-10006 (each reported, the run's write status failed). The
// table (view_count + 1 entries) and its count are given as soon as the
// table is built; before that they stay empty and 0.
int put_drawing_catia(int mnum, int drawing_id, GCO_Data* slots, int count, int written,
                      int* entries, std::vector<Drawing_View_Entry>* table);

// The number of views the drawing's table has past entry 0: the type-15
// slots whose he_id the drawing lists, one per listing, at most view_count.
int count_drawing_views_catia(const GCO_Data* slots, int count, int drawing_id);

// The view of the gco id in the drawing of the gco id: its view element,
// its layer filter, and its background plane. 0, or the status of the
// failed view creation or modification (a failed filter is reported only).
int put_view_catia(int mnum, GCO_Data* slots, int view_id, int32_t* view_element, int drawing_id,
                   int* plane);

// The origin of a view's background plane in the view's axes, in model units:
// the point of the plane that lies at the view's draw_tr on the sheet, so that
// the view keeps both its model_origin (the sheet point of the model origin)
// and its draw_tr; (0, 0) for a view without draw data. The view's 2D geometry
// is written relative to it.
Vec2 view_plane_origin_catia(const GCO_Data* slots, int view_id, int drawing_id);

// The draft view's box from the drawing's extents; the scale is kept. 0, or
// modify_view_catia's status.
int reset_draft_view_clip_catia(int mnum, int32_t view_element, GCO_Data* slots, int drawing_id);

// The layer filter name of a view: "f_" and the name (70 characters at
// most), or "f_" and the number in 10 right-aligned characters. Its length.
int view_filter_name_catia(const char* view_name, int number, char out[81]);
