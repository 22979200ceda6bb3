// Marking an entity shown in a model view in the view's entity bit mask, together with what it
// stands for in the block: the members a ditto places (down through nested dittos), an edge's
// curve, the group of a cutting plane symbol. Every line goes to the debug channel.
//
// Both take the slots and the number in use (count), the view's gco id and name, its bit mask
// and its layer flags (layer_flags[L - 1] for layer L, 1 visible; layer_count of them). Ids at
// or past the mask's bits (slots made after it was built) are never marked.
#pragma once

#include "nx/read/views/view_visibility.h"

struct GCO_Data;

// Sets the bit of id and the bits of what it stands for: 0.
int mark_entity_visible_in_view(GCO_Data* slots, int count, int id, int view_id,
                                const char* view_name, View_Bits bits, const int* layer_flags,
                                int layer_count);
// Sets the bits of the members of the ditto's detail that the view shows (model entities shown,
// not 3D views, on a visible layer and not hidden by their view rows), recursing into nested
// dittos: 0, or -1 when ditto_id is no ditto slot in use.
int mark_ditto_members_visible_in_view(GCO_Data* slots, int count, int ditto_id, int view_id,
                                       const char* view_name, View_Bits bits,
                                       const int* layer_flags, int layer_count);
