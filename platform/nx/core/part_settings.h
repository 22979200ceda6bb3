// A new part's settings (our defaults: the palette, the work view, the drafting preferences)
// and the rules every saved setting obeys, shared by the calls that set them and the loader.
#pragma once

#include "platform/nx/core/store.h"

#include <string>

namespace nx {

Part_Settings new_part_settings(int units);
// The palette of a new part: the background and 216 named colours.
const std::vector<Colour>& default_palette();

bool valid_display_parameters(const std::vector<int>& values);
bool valid_gdt_standard(int standard);
bool valid_gdt_edge_selection(int selection);
bool valid_layer_status(int status);
bool valid_palette_number(int color);
bool valid_colour(const Colour& colour); // a name of 1..NX_COLOR_NAME_MAX, values 0..1
bool valid_view_display(const int values[NX_VIEW_DISPLAY_VALUE_COUNT]);
// Rows X and Y made unit and square, Z their cross product; false for zero or parallel axes.
bool view_matrix_from_axes(const double x[3], const double y[3], double matrix[9]);
// Clipping statuses NX_VIEW_CLIP_*, finite distances, the front plane not behind the back one
// when both lie at their distance.
bool valid_view_clipping(const int status[2], const double distance[2]);
// An XY clip of finite values, xmin below xmax and ymin below ymax.
bool valid_view_xy_clip(const double xy_clip[4]);
// NX_VIEW_PARALLEL with distance 0, or NX_VIEW_PERSPECTIVE with a finite distance above 0.
bool valid_view_projection(int projection, double eye_distance);
bool valid_view(const View_Settings& view);
bool valid_symbol(const std::string& symbol); // 1..NX_DRF_SYMBOL_MAX printable characters
bool valid_drafting(const Drafting_Preferences& drafting);
bool valid_tolerance(double tolerance);

// Whether settings are those of a new part (a saved part writes only those that are not).
bool same_view(const View_Settings& a, const View_Settings& b);
bool same_drafting(const Drafting_Preferences& a, const Drafting_Preferences& b);
bool same_colour(const Colour& a, const Colour& b);

} // namespace nx
