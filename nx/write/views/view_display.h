// The display settings of a drawing view rewritten: for a master-model drawing part, or for
// hidden-line removal when the drawing view writer places a view.
#pragma once

#include "platform/nx/nx_tokens.h"

// set_view_display_ug's modes: the drawing part's normal rewrite, or hidden-line removal.
constexpr int NX_VIEW_DISPLAY_NORMAL = 0;
constexpr int NX_VIEW_DISPLAY_HIDDEN_LINE = 1;

// Rewrites the display settings of the view (view_name as messages name it) for a drawing
// part (NX_VIEW_DISPLAY_NORMAL) or for hidden-line removal (NX_VIEW_DISPLAY_HIDDEN_LINE). 0, or
// the status of the read or the write that failed (the view as it was).
int set_view_display_ug(tag_t view, const char* view_name, int mode);
