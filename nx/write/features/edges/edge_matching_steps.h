// What the edge matcher's files share: the working record of an NX edge, the candidate ZID edges
// and the search state the named phases pass on.
#pragma once

#include <vector>

#include "nx/write/features/edge_matching.h"

struct GCO_Data;
struct GCO_Feature_Info;

// Where an NX edge's start point lies on a ZID curve; code 2 is always the same-named end of the
// curve (its start for a start point, its end for an end point), code 3 the opposite one.
constexpr int EDGE_CODE_NONE = 0;
constexpr int EDGE_CODE_INSIDE = 1;
constexpr int EDGE_CODE_SAME_END = 2;
constexpr int EDGE_CODE_OTHER_END = 3;

// matched_edge: not matched yet; a bridge taken by the third pass.
constexpr int EDGE_UNMATCHED = -1;
constexpr int EDGE_BRIDGE = 1;

// Tolerances in mm (divided by units_factor for the part) and fractions of a curve's range.
constexpr double EDGE_MATCH_TOLERANCE_MM = 0.02;
constexpr double EDGE_JOINT_TOLERANCE_MM = 0.001;
constexpr double EDGE_END_MARGIN = 0.001;
constexpr double EDGE_MIN_OVERLAP = 0.001;
// A line edge measured without NX counts as far only beyond the tolerance by this fraction.
constexpr double EDGE_FAR_ROUNDING = 1e-6;

// The reference curves' colour.
constexpr int EDGE_REFERENCE_COLOUR = 4;

// One edge of the NX body, in body order.
struct NX_Edge_Match {
    tag_t edge = NULL_TAG;
    int start_code = EDGE_CODE_NONE;
    int end_code = EDGE_CODE_NONE;
    int mid_code = EDGE_CODE_NONE;
    int matched_edge = EDGE_UNMATCHED;
    int orientation = 0;
    double start[3] = {0, 0, 0};
    double end[3] = {0, 0, 0};
    double mid[3] = {0, 0, 0};
    double t0 = 0, t1 = 0;
    UF_EVAL_p_t evaluator = nullptr;
    bool straight = false; // a line edge: the segment start - end, measured without NX
};

// A ZID edge matched against: its curve record and the curve's own parameter range c0..c1.
struct Edge_Candidate {
    int edge_id = -1;
    int curve_id = -1;
    void* curve = nullptr;
    int curve_type = 0;
    double c0 = 0, c1 = 0;
    bool usable = false; // a curve the projections can take
};

// A point projected onto a candidate's curve.
struct Curve_Point {
    bool on = false; // within the match tolerance and the range with its margins
    double p = 0;    // the curve parameter
    double d = 0;    // the distance
};

struct Edge_Search {
    GCO_Data* slots = nullptr;
    int entity_count = 0; // 0: ids not checked above
    int prim_id = 0;
    int prim_type = 0;
    const GCO_Feature_Info* info = nullptr;
    tag_t body = NULL_TAG;
    int body_index = 0;
    bool ribbon = false;
    double match_tol = 0;
    double joint_tol = 0;
    std::vector<Edge_Candidate> candidates;
    uf_list_p_t body_edges = nullptr;
    std::vector<NX_Edge_Match> edges;
    uf_list_p_t list = nullptr;
    int* orientation = nullptr;
    int listed = 0;
    int status = 0;
    long projections = 0;
    std::vector<std::vector<double>> fillet_parameters;
};

bool edge_feat_diags();
// The NX status after its report; false when the search must stop.
bool edge_nx_ok(Edge_Search& s, const char* context, int status);
// The slot's record when it is alive and of the type, else null.
void* edge_slot_record(const Edge_Search& s, int id, int type);

// The candidate set: all parent edges, or the ribbon grown from *start (*start then advanced).
bool build_candidates(Edge_Search& s, int* start);
// Under feat_diags, for body 0 in normal mode: the parent edges' vertices as named points.
void file_vertex_points(const Edge_Search& s);
// The body's edges with their evaluators, limits and start, end and mid points.
bool gather_nx_edges(Edge_Search& s);
// The point projected onto the candidate's curve (counted).
Curve_Point project_on_candidate(Edge_Search& s, const Edge_Candidate& c, const double* point);
// Whole edges; then pieces overlapping a ZID edge.
void match_whole_edges(Edge_Search& s);
bool match_partial_edges(Edge_Search& s);
// The list of the matched edges in candidate order with their senses, the variable fillet's
// parameters as the edges run; then the bridges of the third pass.
bool assemble_edge_list(Edge_Search& s);
bool add_bridge_edges(Edge_Search& s);
