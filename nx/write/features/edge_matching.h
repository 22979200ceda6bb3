// The NX edges of a body written by this writer that match a primitive's ZID parent edges, found
// by geometry (whole edges, pieces NX split, short bridges between matched pieces); and the
// parent edges filed in the part as named curves when a feature on them cannot be made.
#pragma once

#include <vector>

#include "platform/nx/nx_uf.h"

struct GCO_Data;

// The NX edges of body that match the parent edges of the primitive prim_id: an NX list into
// *list (null when none), its length into *count and one sense (+1 / -1) per listed edge into
// *orientation (malloc'd for as many entries as the body has edges, the caller's; null when no
// list is handed out). body_index is the body's place among the operation's bodies. ribbon 1
// matches the one chain of parent edges grown from *start and advances *start by its length;
// ribbon 0 matches all and leaves *start. 0 or a failure status (then no list and a count of 0).
int select_feature_edges_ug(GCO_Data* slots, int prim_id, tag_t body, int body_index, int ribbon,
                            int* start, int* count, uf_list_p_t* list, int** orientation);

// What a caller may tell the matcher and learn from it beyond the list.
struct Edge_Match_Details {
    // In: the slots in the block; the gco ids met are checked against it when above 0.
    int entity_count = 0;
    // Out: the points projected onto ZID curves by this call.
    long projections = 0;
    // Out, for a variable fillet: the radius point parameters of each fillet edge of its record
    // as the listed edges run (1 - t where the first edge listed for that fillet edge runs
    // against its ZID curve). A working copy: the record keeps its own values.
    std::vector<std::vector<double>> fillet_parameters;
};

// select_feature_edges_ug with the details (null for none).
int select_feature_edges_ug(GCO_Data* slots, int prim_id, tag_t body, int body_index, int ribbon,
                            int* start, int* count, uf_list_p_t* list, int** orientation,
                            Edge_Match_Details* details);

// The parent edges of prim_id written as curves named "F<prim>E<edge>" in colour 4. The status of
// the last NX call, 0 when the primitive has no parent edges.
int file_reference_edges_ug(GCO_Data* slots, int prim_id);
