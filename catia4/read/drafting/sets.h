// The sets of a workspace and their members, and the SET attribute.
#pragma once

struct GCO_Data;

// The next set of the current workspace after previous (0 for the first):
// its CATIA id in *next, or *end 1 when the ring is back at the workspace.
// Status 0, the model load's, or 1992 for a broken link.
void next_set_v4(int model, int previous, int* next, int* end, int* status);
// The next member of a set after previous (0 for the first) along the ring of
// link 7; *end 1 back at the set. Status 0 or 1992.
void next_set_member_v4(int set, int previous, int* member, int* end, int* status);
// The text attribute "SET" (code 11001) with the set name: 0, or -2 when the
// slot already has one (an entity keeps its first set), -1 when it cannot be added.
int add_set_attribute(GCO_Data* slots, int gco_id, const char* set_name);
