// Stand-ins for the operations the solid quality passes call that other work
// provides: each answers its failure and changes nothing, so the passes run
// and report what they could not do. Removed as the real operations arrive.
#pragma once

#include "gco/gco_block.h"
#include "geometry/vecmath.h"

struct GCO_Face;
struct GCO_Psurface;
struct GCO_Rsurface;
struct GCO_Srev;

// ---- curve segment lists and the crossing search between two of them
struct Curve_Segment_List;

struct Segment_Hit {
    int type; // 1 touch, 2 within the tolerance, 3 an end near without crossing (or discarded)
    Vec3 point_a;
    Vec3 point_b;
    double distance;
    int other_curve; // -1 until reported
    double t_a, t_b;
};

struct Curve_Segment {
    int level; // 1 a top segment, 2 a fifth of one
    double t0, t1;
    int knot_span; // -1 until known
    Vec3 start, start_deriv;
    Vec3 end, end_deriv;
    Vec3 box_min, box_max;
    Curve_Segment_List* sub_list; // owned
    Segment_Hit* hit;             // owned
};

struct Curve_Segment_List {
    void* curve; // the curve record, not owned
    int kind;    // GCO_CONIC, GCO_STRING or GCO_PCURVE
    int count;
    Curve_Segment* segments; // owned
};

int build_conic_segment_boxes(void* conic, Curve_Segment_List* list);
int build_string_segment_boxes(void* string, Curve_Segment_List* list);
int build_pcurve_segment_boxes(void* pcurve, Curve_Segment_List* list);
int intersect_segment_lists(Curve_Segment_List* list_a, Curve_Segment_List* list_b,
                            const double* window_a, const double* window_b, double tol);
int find_shared_vertex_separation(Curve_Segment_List* list_a, Curve_Segment_List* list_b, int end_a,
                                  int end_b, double tol, const double* window_a,
                                  const double* window_b, double* t_a, double* t_b, int* code);
int report_face_intersections(Curve_Segment_List* list_a, int start_a_shared, int start_b_shared,
                              int end_a_shared, int end_b_shared, const double* window_a,
                              const double* window_b, GCO_Block* block, int face_id, int curve_a_id,
                              int curve_b_id, double tol);

// ---- edge refits and vertex moves onto the intersection of two surfaces
int move_vertex_to_intersection(GCO_Block* block, int vertex_id, int surface_a, int surface_b,
                                double tol);
int refit_plane_srev_edge_conic(GCO_Block* block, int edge_id, int surface_a, int surface_b,
                                double tol);
int refit_plane_tcyl_edge_conic(GCO_Block* block, int edge_id, int surface_a, int surface_b,
                                double tol);
int edge_curve_to_trimmed_pcurve(GCO_Block* block, int edge_id, int surface_a, int surface_b,
                                 double tol);

// ---- face preparation helpers
int process_degenerate_surface_edges(GCO_Block* block, int face_id, int uclosed, int vclosed,
                                     int ucode, int vcode, int* slot_counter);
int split_face_at_iso_param(GCO_Block* block, int face_id, int direction, double value,
                            int* slot_counter, int* count, int* ids);
int rsurface_to_ruled_psurface(GCO_Rsurface* rsurface, GCO_Psurface** out);
void trim_small_end_patches(GCO_Psurface* psurface, double tol);
int fit_face_srev_generator_to_axis(GCO_Block* block, int face_id, double tol);
int extend_srev_to_face(GCO_Block* block, int face_id);
int extend_tcyl_to_face(GCO_Block* block, int face_id);
int snap_generator_ends_to_axis(GCO_Srev* srev, double tol);
