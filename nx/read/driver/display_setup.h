// The display part's set-up before anything is counted or read: default colours and the colour
// table, the layer mask from the part, one displayed part, the work view made a model view, the
// view fitting default, the section view count, and the valid reference sets of an assembly.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"

int get_default_colours_ug(int* default_object_colour, int* default_create_colour);
// 0, or -1 when memory runs out; outputs untouched when NX reports no colours.
int load_colour_table_ug(int* count, std::vector<int>* rgb, std::vector<std::string>* names,
                         std::vector<char>* has_name);
int set_part_layer_mask_ug();
int set_display_part_opt();
// The status of the view-name lookup; name and tag written only when a tag is found.
int ask_work_view_ug(std::string* name, tag_t* tag);
int set_modeling_application();
int get_view_fitting_option(int* setting);
int count_section_views_ug(const char* part_name, int* count);
int collect_valid_refsets_ug(tag_t part);
int collect_component_refsets_ug(tag_t part_occ);
// 1 added, 0 already present or refused, -1 out of memory.
int add_valid_refset(const char* part_name, tag_t occ, const char* refset_name, int has_children);
