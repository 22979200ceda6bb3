// The curves of a sweep's profile: NX profile objects (curves, body edges) as ZID curves, a list
// of curves put end to end, and an ordered list split into its closed loops (domains).
#pragma once

#include <vector>

#include "platform/nx/nx_types.h"

struct GCO_Data;

// The profile objects, in the caller's order, as gco ids of ZID curves (conics, strings,
// pcurves) appended to *ids (cleared first). A curve already in the block under the object's tag
// is reused; an edge's curve found so is copied into a slot of the profile's own; others are read
// into new slots from *next_id on, never at or past capacity. A dead edge is replaced in tags by
// its alive successor. Minus the number of objects that could not be read, else the status of
// the loop's last NX call (0 when it succeeded). The curves read stay on a failure. A full block
// fails each object that needs a slot, with an error line; bad arguments (no block, list or
// tags, *next_id not within 0..capacity) fail every object after an error line (-1 for none).
int read_profile_curves(GCO_Data* slots, int capacity, int* next_id, int count, tag_t* tags,
                        std::vector<int>* ids);
// ids[0..count) put in place into one chain (ends joined within 0.1 mm). 0, or -1 when the list
// is empty, two curves cross, a curve has no end points, or no chain can be built (the list is
// then as given; a crossing found on the way may leave it partly reordered). A chain whose free
// ends stay apart is still 0. The traces go straight into the progress file (with KWL_DEBUG),
// escaped there in an XML progress file.
int order_boundary_curves(GCO_Data* slots, int* ids, int count);
// The number of closed chains of the ordered list (at least 1), with *counts the curves of each
// in list order; ends meet within 0.01 model units per coordinate. -1 after an error line (counts
// empty) for an empty list or a curve without end points.
int get_curve_domains(GCO_Data* slots, const int* ids, int count, std::vector<int>* counts);
// The distance between the start point ends[0..2] and the end point ends[3..5].
void curve_end_gap(const double* ends, double* distance);
