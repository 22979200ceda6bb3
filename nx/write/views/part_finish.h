// The part finished before its save: datums and sketches blanked, SET names as groups,
// drawings out of date updated, the one-view layout on the default model view.
#pragma once

#include "platform/nx/nx_types.h"

struct GCO_Data;

int blank_datums_and_sketches_ug();
int create_groups_from_sets_ug(GCO_Data* slots, int count);
// 1 updated and saved, 0 none out of date, -1 no drawing or no list.
int update_out_of_date_drawings_ug(tag_t part);
// 1 when the slot carries a default view name (*name malloc'd, the caller frees) or he_id.
int ask_default_view_attrs(char** name, int* he_id, GCO_Data* slots, int id);
int set_iso_layout_view_ug(const char* view_name);
