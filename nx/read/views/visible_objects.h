// What a model view really shows: the view made the display part's work view, fitted, and its
// visible objects asked of NX, with its view-dependent objects and the components shown on
// their objects' own layers; and the view's visible bodies mapped to their prototypes.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The NX tags the view (view_id, view_tag, name) shows into *list (malloc'ed, the caller frees it
// with free; null for none) and *count. On the way: a ditto of a component whose objects keep
// their own layers takes the layer of a body it shows; a ditto on COMPONENT_ORIGINAL_LAYER takes
// the first layer of its members' dittos the view shows (state visible for the view); a
// view-dependent dimension or drafting entity gets state view-dependent. 0; -1 when the layer
// flags or the list cannot be allocated. After an NX exception (written to standard output) 0
// with nothing handed back.
int list_vis_objects_in_view(int view_id, tag_t view_tag, const char* name, int* count, int** list,
                             GCO_Data* slots, int num);
// The bodies the view shows into *list and *count as list_vis_objects_in_view hands its list
// back: a body occurrence as its prototype, a promotion as the body it promotes. 0.
int list_vis_bodies_in_view(tag_t view_tag, const char* name, int* count, int** list);
