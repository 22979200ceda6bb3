// Drawing views that share a view number: a number and copies of the view-dependent entities
// for every later view, new names for repeated ones; then view-dependent drafting moved into
// its drawing.
#pragma once

struct GCO_Data;
struct GCO_Block;

int prepare_multiple_views_ug(const char* part_name, int first_id, int end_id, double scale,
                              const double transform[12], int* extra, GCO_Block* block);
// The copies: a malloc'd array of *count slots the caller takes over and frees.
int duplicate_view_dep_ents(GCO_Data* slots, int count, GCO_Data** copies, int* copy_count);
