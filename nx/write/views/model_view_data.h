// What completes a modelling view made for a 3D view: origin and scale, a lightweight section
// when clip planes are given, the camera; and the helpers of the model-view pass (visible
// bodies, PMI erased from the standard views, the work view of the layout).
#pragma once

#include "platform/nx/nx_types.h"

struct GCO_Data;

// The view's origin, scale, section and camera from the 3D view at id. *view may be replaced by
// a section view's tag. 0 (an exception of the class interface written on standard output); -1
// when a standard view cannot be copied or the view's name read, or id holds no 3D view.
int set_pmi_model_view_data(tag_t* view, GCO_Data* slots, int id);
// The value of the object's information-listing line holding key (value_size bytes, cut to
// fit); 1 found, 0 not. An exception of the listing reaches the caller, the listing window
// pointed back and the file deleted first.
int ask_listing_value_ug(tag_t object, const char* key, char* value, int value_size);
// The part's first object of the name and NX type, or NULL_TAG.
tag_t find_object_by_name_ug(tag_t part, const char* name, int type);
// The bodies visible in the view (a malloc'd array the caller frees). 0.
int list_vis_bodies_in_created_view(tag_t view, const char* view_name, int* count, tag_t** bodies);
// Erases the objects from the eight standard views. 0.
int blank_pmi_from_std_views(const tag_t* objects, int count);
// Makes the view the work view of the current layout. 0.
int change_work_view(tag_t view, const char* view_name);
