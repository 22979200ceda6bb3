// The stand-in's calls on what the work view shows (its visible and clipped objects) and on the
// part an object belongs to.
#pragma once

#include "platform/nx/nx_tokens.h"

// The objects of the view's part the view shows (alive, displayable, not blanked, on a layer the
// view shows, dependent on no other view), and those it clips; NULL_TAG: the work view. Both
// arrays are allocated (UF_free each; null for none). Our views have no clipping bounds, so the
// clipped list is always empty.
int UF_VIEW_ask_visible_objects(tag_t view, int* visible_count, tag_t** visible, int* clipped_count,
                                tag_t** clipped);
// The part the object is in (*part NULL_TAG on failure).
int UF_OBJ_ask_owning_part(tag_t object, tag_t* part);
