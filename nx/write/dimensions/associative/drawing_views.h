// The neutral views of a drawing's NX member views, and whether a drawing point lies in a view.
#pragma once

struct GCO_Data;
struct GCO_View;

// No neutral view matches the NX member view of this entry.
constexpr int VIEW_MAP_NONE = -1;

// One gco id a member view of the drawing of the gco id, in NX's order (VIEW_MAP_NONE where no
// neutral view's name matches); *view_map is allocated (free with std::free; null for none). The
// status of the last NX call.
int map_drawing_views_ug(GCO_Data* slots, int count, int drawing, int** view_map, int* view_count);
// Strictly inside the view's extents (a point on the border is outside).
bool is_point_in_view(const GCO_View& view, double x, double y);
