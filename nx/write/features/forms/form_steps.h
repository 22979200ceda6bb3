// What the blend and chamfer creators share: the primitive of the kind looked up, the matched
// edges of a body (all at once or one ribbon at a time), a made feature named and traced, texts
// checked against NX's expression buffers, and the totals, counters and filing after all bodies.
#pragma once

#include <functional>

#include "nx/write/features/edge_matching.h"
#include "platform/nx/nx_uf.h"

struct GCO_Data;
struct GCO_Feature_Info;
struct GCO_Psol;

// The working state of one blend or chamfer operation over its bodies.
struct Edge_Feature_Run {
    GCO_Data* slots = nullptr;
    int entity_count = 0;
    int prim_id = 0;
    const GCO_Feature_Info* info = nullptr;
    int parent_edges = 0; // the primitive's parent edges (nedges)
    int selected = 0;     // edges listed by the bodies' selections
    int made = 0;         // features made
    int result = 0;
    tag_t* feature = nullptr; // the caller's: the last feature made
};

// The counters of one kind of feature in the summary record.
struct Edge_Feature_Counters {
    int* ok = nullptr;
    int* failed = nullptr;
    int* problem = nullptr;
};

// The matched edges of one body: the list (null when none) and its length.
struct Edge_Selection {
    int status = 0;
    int count = 0;
    uf_list_p_t list = nullptr;
    Edge_Match_Details details;
};

// The psol of the kind at prim_id with its record and feature information; null with the error
// written otherwise.
const GCO_Psol* edge_feature_primitive(const GCO_Data* slots, int entity_count, int prim_id,
                                       int kind);
// The run for a primitive found; *feature cleared.
Edge_Feature_Run start_edge_feature_run(GCO_Data* slots, int entity_count, int prim_id,
                                        const GCO_Psol* psol, tag_t* feature);

// The matched edges of the body: ribbon 0 all parent edges, 1 the ribbon from *start (advanced).
Edge_Selection select_edges(const Edge_Feature_Run& r, tag_t body, int body_index, int ribbon,
                            int* start);
// The list deleted (context reported on failure); the NX status.
int delete_edge_list(Edge_Selection& e, const char* context);
// Each ribbon of the body in turn from position 0 until the start reaches the parent edges:
// visit(selection, first parent edge, parent edges in it) deletes nothing; the list is deleted
// after it ("Failure to delete to blend edge list"). visit false ends the walk; so does a ribbon
// that does not advance the start.
void for_each_ribbon(const Edge_Feature_Run& r, tag_t body, int body_index,
                     const std::function<bool(Edge_Selection&, int, int)>& visit);

enum class Edge_Feature_Kind { blend, chamfer };
// A feature NX made: counted; a tag kept as the last feature and traced with its name (empty
// when NX gives none, "Failure to ask feature name").
void take_edge_feature(Edge_Feature_Run& r, Edge_Feature_Kind kind, tag_t feature, tag_t body);

// Whether the text fits NX's expression buffers; the error written when it does not.
bool expression_text_fits(const char* text, int prim_id);

// After all bodies: the totals traced, the mismatch warned, the counters kept (nothing made with
// result 0: failed, result -1; else made into problem after a mismatch or ok). The result.
int finish_edge_feature_run(Edge_Feature_Run& r, const Edge_Feature_Counters& counters);
