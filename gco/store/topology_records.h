// Boundary-representation and facetted-solid records. Topology records refer to each other by
// gco id, never by pointer; only a face owns records of another kind (its edge curves).
#pragma once

#include <cstddef>
#include <cstdint>

#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Vertex {
    int32_t record_type; // 23
    Vec3 org;
    int32_t solid;
    int32_t ncurves;
    int32_t* edgelist;
};

struct GCO_Edge {
    int32_t record_type; // 24
    int32_t curvid;
    int32_t nface;
    int32_t faceid[2];  // -1 where there is no face
    int32_t vertid[2];  // start, end
    // The CATIA V4 face writer's elements per face side: the edge element and
    // the edge's curve element (or the mate edge's). Written by the neutral
    // file writer; not carried by copies.
    int32_t catia_edge[2];
    int32_t catia_curve[2];
};

// The vertex a face entry of the given direction starts from on the edge, and the one it ends
// at: the edge's start and end for a positive direction, the other way round otherwise.
inline int loop_start_vertex(const GCO_Edge* e, int direction)
{
    return e->vertid[direction > 0 ? 0 : 1];
}
inline int loop_end_vertex(const GCO_Edge* e, int direction)
{
    return e->vertid[direction > 0 ? 1 : 0];
}

struct GCO_Face {
    int32_t record_type; // 25
    int32_t solid;
    int32_t surfid;
    int32_t ndom;
    int32_t* nedges;        // max(ndom, 1)
    int32_t* edgeptr;       // edge id; -vertex id for a vertex loop; 0 an edge without geometry
    int32_t* direction;     // 1 or -1 per entry
    GCO_Pcurve** edgecurve; // (u,v) curve per entry, or null; owned
    int32_t dirn;
};

struct GCO_Brep {
    int32_t record_type; // 26 (also held by open solids, type 27)
    int32_t complet;
    int32_t nshells;
    int32_t* nfaces;
    int32_t* faceid;
};

constexpr int32_t FACET_NO_COLOUR = 0x01000000;

struct Fsol_Facet {
    Vec3 normal;
    int32_t nloops; // |nloops| loops
    int32_t* loops; // per loop: a vertex count, then that many point indices
    int32_t colour;
};

struct GCO_Fsol {
    int32_t record_type; // 28
    int32_t npts;
    int32_t nfac;
    double* points;
    Fsol_Facet* facets;
};

struct Facet2 {
    int32_t facet_type;
    int32_t nloops;
    int32_t face_id;
    int32_t reserved;
    int32_t* loops;
    int32_t colour;
};

struct Face_facets {
    int32_t face_id;
    int32_t nfacets;
    int32_t* facets;
};

struct GCO_Fsol2 {
    int32_t record_type; // 47
    int32_t npts;
    int32_t nfac;
    double* points;
    double* normals;
    Facet2* facets;
    int32_t nfaces;
    Face_facets** ffac;
};

// Number of int32 values in a facet's loops.
size_t facet_loop_size(const int32_t* loops, int32_t nloops);
// Number of edge entries of a face (its domain counts added up).
size_t face_entry_count(const GCO_Face* face);
// Number of face ids of a brep (its shell counts added up).
size_t brep_face_count(const GCO_Brep* brep);

// create_vertex: 2300 const double *org, solid, ncurves, const int32_t *edgelist.
GCO_Vertex* create_vertex(int mode, ...);
// create_edge: 2200 curvid, nface, const int32_t *faceids, const int32_t *vertids (2).
GCO_Edge* create_edge(int mode, ...);
// create_face: 2100 solid, surfid, ndom, total edges, dirn.
GCO_Face* create_face(int mode, ...);
// create_bsolid: 2400 complet, nshells, const int32_t *nfaces, const int32_t *faceids.
GCO_Brep* create_bsolid(int mode, ...);
// create_fsol: 2851 npts, nfac. create_fsol2: 2861 npts, nfac.
GCO_Fsol* create_fsol(int mode, ...);
GCO_Fsol2* create_fsol2(int mode, ...);

GCO_Vertex* copy_vertex(GCO_Vertex* const* holder);
GCO_Edge* copy_edge(GCO_Edge* const* holder);
GCO_Face* copy_face(GCO_Face* const* holder);
GCO_Fsol* copy_fsol(GCO_Fsol* const* holder);
GCO_Fsol2* copy_fsol2(GCO_Fsol2* const* holder);

void free_vertex(GCO_Vertex** holder);
void free_edge(GCO_Edge** holder);
void free_face(GCO_Face** holder);
void free_brep(GCO_Brep** holder);
void free_fsol(GCO_Fsol** holder);
void free_fsol2(GCO_Fsol2** holder);
void free_face_facets(Face_facets** holder);

// Splits edge E (S to T) at a point: E ends at the new vertex, the new edge runs from it to T.
// Both new slots must exist; num_slots bounds every id used (ids outside are reported and the
// split is not made). Returns 0, or -1 when an id is out of range or a record is missing.
int split_edge_entity(GCO_Data* slots, int edge_id, int curve_id, const Vec3& point,
                      int new_edge_id, int new_vertex_id, int num_slots);
// Sets flags[id - base] for every gco id the brep uses. Ids outside 0..num_slots-1 or whose
// flag index falls outside 0..nflags-1 are reported and treated as absent. Returns 0.
int mark_brep_ids(GCO_Data* slots, int brep_id, int base, int* flags, int num_slots, int nflags);

bool vertex_equal(const GCO_Vertex* a, const GCO_Vertex* b);
bool edge_equal(const GCO_Edge* a, const GCO_Edge* b);
bool face_equal(const GCO_Face* a, const GCO_Face* b);
bool brep_equal(const GCO_Brep* a, const GCO_Brep* b);
bool fsol_equal(const GCO_Fsol* a, const GCO_Fsol* b);
bool fsol2_equal(const GCO_Fsol2* a, const GCO_Fsol2* b);
bool face_facets_equal(const Face_facets* a, const Face_facets* b);
