// The 3D views of the model as named NX modelling views, and what each shows: its layers, its
// erased entities and the PMI tied to it.
#pragma once

#include "gco/attributes/named_attributes.h"
#include "platform/nx/nx_types.h"

struct GCO_Data;
struct GCO_Block;

// The scratch work view the 3D views are set up on; the driver deletes it at the write's end.
constexpr const char* NX_SCRATCH_VIEW_NAME = "Dummy";

// The buffer create_model_view_ug fills with the work view's name.
constexpr int NX_MODEL_VIEW_NAME_BUFSIZE = 385;
// The ZID attribute of a 3D view that lists its layer visibility (KW_GCO_VIEW_3D_LAYMASK) is
// passed to NX as it is.

// Every 3D view of the block (detail_id 0) or of one detail's members as a modelling view; then
// each written PMI limited to the views that show it. 0, or -1 when the work lists cannot be
// had.
int create_3d_views_ug(GCO_Block* block, int detail_id);
// One 3D view: its tag (> 0) or -1. *created 1 when this call made or adopted the view, 0 when
// the slot already had one. work_view_name (NX_MODEL_VIEW_NAME_BUFSIZE) receives the name of
// the work view the new view was saved from.
tag_t create_model_view_ug(GCO_Data* slots, int id, int* created, char* work_view_name);
// Cleans a view name in place; its new length.
int clean_view_name_ug(char* name);
// Each created 3D view's layers and erased entities applied in NX. 0, or -1 without memory.
int process_ent_visibility_in_3d_views(GCO_Block* block, int detail_id);
// Whether objects of the NX type and subtype take part in view visibility.
int is_view_vis_type_ug(int type, int subtype);
