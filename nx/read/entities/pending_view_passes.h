// The view passes the entity reader and the part reading driver call, defined in nx/read/views/.
// Declared here, below both callers, so that the entity reader reaches them without including
// the driver or the views.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Block;
struct GCO_Data;

// The part's 3D model views at the counter (nx/read/views/model_views.h, declared here for the
// entity reader), and the PMI read linked to the views that show it
// (nx/read/views/view_dependent_pmi.h).
int read_3d_views(tag_t part, GCO_Data* slots, int* counter);
int check_view_dependent_pmi(tag_t part, GCO_Data* slots, int first, int* counter);
// The view-dependent entities of the views from first up to num - 1
// (nx/read/views/view_entity_visibility.h).
int process_3d_view_dep_ents(GCO_Data* slots, int first, int num);
// The view's entity bit masks on the info channel: 0 (nx/read/views/view_visibility.cpp).
int print_view_visibility_bits_ug(GCO_Data* slots, int view_id);
