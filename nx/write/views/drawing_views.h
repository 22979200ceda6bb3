// Drawings as NX sheets and drawing views as member views: the modelling view prepared for a
// view, its import into the sheet, hidden-line, erase and look of what it shows, and its
// view-dependent entities.
#pragma once

#include "platform/nx/nx_types.h"

struct GCO_Data;
struct GCO_Block;

int wr_drawing_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int wr_view_ug(GCO_Data* slots, int count, int id, tag_t* tag);
// The display settings KWC_UG_VIEW_SETTINGS and KWC_UG_SILHOUETTE_OFF give; 0 or the NX status.
int apply_view_settings_ug(const char* view_name);
int process_drawing_views_ug(const char* part_name, int first_id, int end_id, int extra,
                             double scale, const double transform[12], GCO_Block* block);
int import_view_to_drawing_ug(GCO_Data* slots, int count, int view_id);
int move_view_entity_to_sheet_ug(GCO_Block* block, int id, int view_id, int drawing_id);
int check_hlrerase_ug(GCO_Block* block, int view_id, int solid_id, int first_id, int end_id);
