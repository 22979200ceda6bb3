// What the two model-view passes (model_views.cpp, model_view_visibility.cpp) share.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_View3d;

namespace model_views_internal {

// The layer flags uc6447 takes.
constexpr int MODEL_VIEW_LAYER_FLAGS = NX_LAYER_MAX;

// The NX object types that take part in view visibility whatever their subtype; 7, 22 and 144
// are types the stand-in makes no object of.
constexpr int VIEW_VISIBILITY_TYPES[] = {UF_point_type,
                                         UF_line_type,
                                         UF_circle_type,
                                         UF_conic_type,
                                         7,
                                         UF_spline_type,
                                         22,
                                         UF_drafting_entity_type,
                                         UF_dimension_type,
                                         UF_coordinate_system_type,
                                         UF_plane_type,
                                         UF_faceted_model_type,
                                         144,
                                         UF_drafting_region_type,
                                         UF_smart_object_type,
                                         UF_traceline_type,
                                         UF_tabular_note_type,
                                         UF_datum_plane_type,
                                         UF_feature_type,
                                         UF_gdt_type};

// The 3D view record of the slot, or null for another slot or none.
GCO_View3d* view_record(GCO_Data* slots, int id);
// The record's name, "" for none.
const char* view_name(const GCO_View3d* view);
// The view's layer-mask row as MODEL_VIEW_LAYER_FLAGS flags (a short row: its missing layers
// off); false when the view has no such row or an empty one.
bool layer_flags(GCO_Data* slots, int id, int flags[MODEL_VIEW_LAYER_FLAGS]);

} // namespace model_views_internal
