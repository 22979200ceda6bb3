// The vertex and edge tables of a B-rep solid's tolerance analysis, shared by
// the solid fixer: every edge and vertex once, with its gaps to the surfaces
// and curves that meet there, how each edge lies on its surfaces and where
// each vertex sits in its surfaces' (u,v) boxes.
#pragma once

#include "gco/store/gco_block.h"

// edge_class: how the two surfaces of an edge meet along it (unit normals).
enum Edge_Class {
    EDGE_TANGENT = 0,      // ||n1.n2| - 1| below 1e-5 all along
    EDGE_NEAR_TANGENT = 1, // below 1e-4
    EDGE_SHARP = 2,        // not parallel
    EDGE_MIXED = 3,        // tangent at some samples, sharp at others
    EDGE_ONE_SURFACE = 5   // the edge has one face
};

// side1, side2: the iso line of the surface the edge runs along.
enum Edge_Side {
    EDGE_SIDE_NONE = 0,
    EDGE_SIDE_UMIN = 1,
    EDGE_SIDE_UMAX = 2,
    EDGE_SIDE_VMIN = 3,
    EDGE_SIDE_VMAX = 4,
    EDGE_SIDE_CONSTANT_U = 5, // a line of constant u inside the box
    EDGE_SIDE_CONSTANT_V = 6  // a line of constant v inside the box
};

// uv_codes: where a vertex sits in a surface's (u,v) box.
enum Vertex_Box_Position {
    VERTEX_INSIDE = 0,
    VERTEX_CORNER_UMIN_VMIN = 1,
    VERTEX_CORNER_UMAX_VMIN = 2,
    VERTEX_CORNER_UMIN_VMAX = 3,
    VERTEX_CORNER_UMAX_VMAX = 4,
    VERTEX_SIDE_UMIN = 5,
    VERTEX_SIDE_UMAX = 6,
    VERTEX_SIDE_VMIN = 7,
    VERTEX_SIDE_VMAX = 8
};

// One face: for each of its entries the index of its edge in the edge table,
// -1 for entries that are no edge.
struct Face_Edge_Map {
    int face;
    int nentries;   // entries of the face (room of edge_index)
    int nedge_refs; // its positive entries
    int* edge_index;
};

struct Edge_Data {
    int edge;
    int start_vertex, end_vertex; // indexes in the vertex table of vertid[0], vertid[1]
    int surface1, surface2;       // surfaces of faceid[0] and faceid[1] (-1: one face)
    int edge_class;               // Edge_Class
    int side1, side2;             // Edge_Side on surface 1 and 2
    double side_value1, side_value2;
    double curve_gap1, curve_gap2; // curve to surface 1, to surface 2
    double surface_gap;            // surface to surface (one face: curve_gap1); -1 unmeasured
};

// Its four lists have `capacity` slots (the vertex's ncurves when they were
// made); the first nsurfs hold the surfaces found.
struct Vertex_Data {
    int vertex;
    int nsurfs;
    int capacity;
    int* surfaces;
    double* gaps;  // distance from each surface
    int* uv_codes; // Vertex_Box_Position on each surface
    int* edges;    // indexes in the edge table, -1 where unset
    int fix_state; // set by the fixer's vertex passes
    int fix_ref[3];
    double fix_end[2];
};

// Counts and lists the solid's faces, edges (each once, from its first face)
// and vertices (each once, plus those of vertex loops). The caller frees the
// two id lists (free) and the face maps (free_face_edge_maps). 0, or -1 when
// the slot is no solid or memory runs out (nothing to free then).
int build_vertex_edge_tables(GCO_Block* block, int solid_id, int* nfaces, int* nedges,
                             int* nvertices, int** edge_ids, int** vertex_ids,
                             Face_Edge_Map** face_maps);
void free_face_edge_maps(Face_Edge_Map* maps, int nfaces);

// Fills each edge's entry from sample_edge_surface_deviation; an edge with two
// faces whose second is -1 is lowered to one face. "Error %d in evaluation of
// edge for surfaces %d,%d curve %d" for an edge that cannot be measured. 0, or
// -1 when any edge failed.
int eval_edge_surface_gaps(GCO_Block* block, int nedges, const int* edge_ids, Edge_Data* edge_data);

// Makes each vertex's four lists and measures the vertex against every
// distinct surface of its edges' faces (its distance, and its place in the
// surface's box). A distance whose square reaches 0.01 / units_factor is kept
// and reported on the debug channel. -1 when any vertex has more surfaces than
// edges ("Error in vertex %d surface identification") or a projection fails.
int eval_vertex_surface_gaps(GCO_Block* block, int nvertices, const int* vertex_ids,
                             Vertex_Data* vertex_data);
// Frees the four lists of every entry (entries stay, counts 0).
void free_vertex_data_lists(Vertex_Data* vertex_data, int nvertices);

// Links the tables: each edge gets its vertices' indexes, each vertex its
// edges' indexes; a vertex where two edges run along sides of a surface gets
// that corner's code. 0, or -1 ("ERROR: vertex %d edge ref out of range
// (nedges=%d)").
int link_vertex_edges(GCO_Block* block, int nvertices, int nedges, int nfaces,
                      Vertex_Data* vertex_data, Edge_Data* edge_data);
inline int link_vertex_edge_tables(GCO_Block* block, int nvertices, int nedges, int nfaces,
                                   Vertex_Data* vertex_data, Edge_Data* edge_data)
{
    return link_vertex_edges(block, nvertices, nedges, nfaces, vertex_data, edge_data);
}

// Slot 0 of each vertex's gaps becomes its largest distance from any of its
// first nsurfs surfaces (the other slots are unchanged). 0, or -1 when a
// vertex is missing or a projection fails (that surface is then not counted).
int eval_vertex_max_surface_gap(GCO_Block* block, int nvertices, Vertex_Data* vertex_data);

// For each of the first nsurfs slots of a vertex whose edge index is set, the
// gap slot becomes the vertex's distance from that edge's curve. 0, or -1 when
// a projection fails (the slot holds 0) or the edge does not end at the vertex
// ("error in vertex-edge ids").
int eval_vertex_curve_gaps(GCO_Block* block, int nvertices, int nedges, Vertex_Data* vertex_data,
                           const Edge_Data* edge_data);

// Each vertex against the ends of its edges' curves: for every slot whose edge index is set, the
// distance from the vertex to the curve's end at that vertex (the larger of both ends of a
// closed edge) raises the slot's gap and the edge's curve_gap1. 0, or -1 when a curve's ends
// cannot be had ("Error in vertex %d edge %d end points\n"; that slot is not counted).
int eval_vertex_edge_gaps(GCO_Block* block, int nvertices, int nedges, Vertex_Data* vertex_data,
                          Edge_Data* edge_data);

// The length of the edge's curve between its vertices. 0, or -1 when the slot
// is no edge, its parameters cannot be had, its curve is of another kind or
// cannot be measured.
int edge_curve_length(GCO_Block* block, int edge_id, double* length);

// Pairs (start, end) of each edge's vertex parameters, 2 per edge; a value
// below -9999.9 means unknown and is found again by projection. Each pair is
// put in order on its curve (across the seam of a closed conic or pcurve); a
// pair that cannot be becomes (-99999, -99999). 0; -1 without pairs.
constexpr double EDGE_PARAM_UNKNOWN = -9999.9;
constexpr double EDGE_PARAMS_UNORDERED = -99999.0;
int order_edge_vertex_params(GCO_Block* block, int nedges, const Edge_Data* edges, double* pairs);
