// Which entities each model view shows: hidden components and blanked bodies recorded as hidden
// in the view, and the view's entity visibility bit mask built from NX's visible objects, the
// recorded per-view states, the view's layer mask and the PMI cross references.
#pragma once

struct GCO_Data;

// Every view_3d slot with an NX tag from first up to num - 1, in turn made the work view: its
// hidden components and blanked bodies recorded, its bit mask built, and with pfd_views or
// pfd_views_filter its disclosure flag recorded. 0, or -1 when a view could not be made the work
// view (the views after it are not processed).
int process_3d_view_dep_ents(GCO_Data* slots, int first, int num);

// The "VIEW ENT VIS BITMASK" row of view view_id (named name) over the num slots in use, from
// the sorted list of the count NX tags the view shows. 0 (nothing built for an empty list); -1
// when the layer flags cannot be allocated or the row cannot be made (written; the read status
// set).
int build_view_ent_vis_bitmask(int num, GCO_Data* slots, int view_id, const char* name, int count,
                               const int* visible);
