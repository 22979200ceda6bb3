// The part finished before its save: datums and sketches blanked, SET names as groups,
// drawings out of date updated, the one-view layout on the default model view.
#pragma once

#include "gco/attributes/named_attributes.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_types.h"

struct GCO_Data;

// ZID attributes read here: an entity's group (a text row ATTR_SET_NAME_CODE named "SET" or
// "set"), and on the design entity the view the part opens in, by name or by its 3D view's
// he_id.
constexpr const char* ATTR_SET_NAME_LOWER = "set";
constexpr int ATTR_DEFAULT_VIEW_NAME_CODE = 20150213;
constexpr int ATTR_DEFAULT_VIEW_HE_ID_CODE = 20150216;

// The one-view layout the part is left in, and what is passed to make it: its arrangement,
// scale, and the clipping status of both planes of its view (NX's automatic clipping).
constexpr const char* NX_ISO_LAYOUT = "ISO_LAYOUT";
constexpr int NX_ISO_LAYOUT_ARRANGEMENT = 1;
constexpr double NX_ISO_LAYOUT_SCALE = 1.0;
constexpr int NX_ISO_LAYOUT_CLIP_STATUS = NX_VIEW_CLIP_AUTOMATIC;

int blank_datums_and_sketches_ug();
int create_groups_from_sets_ug(GCO_Data* slots, int count);
// 1 updated and saved, 0 none out of date, -1 no drawing or no list.
int update_out_of_date_drawings_ug(tag_t part);
// 1 when the slot carries a default view name (*name malloc'd, the caller frees) or he_id.
int ask_default_view_attrs(char** name, int* he_id, GCO_Data* slots, int id);
int set_iso_layout_view_ug(const char* view_name);
