// The work data of the faceting: appending and growing facetted surfaces (OGL_Fsurf,
// ogl_fsurf.h), the work arrays of one base-surface faceting run, and the work records of one
// solid (per face, per solid edge, per solid vertex) that the solid's facet data is built in.
//
// Every allocation goes through the store's allocator (gco/store/memory/store_memory.h), so tests can
// refuse allocations; facet_allocation_byte_limit refuses single requests above a size as well.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/facets/ogl_fsurf.h"

// Largest single allocation of the faceting work data in bytes; 0 no limit. Lets a test stand for
// a machine on which only smaller blocks can be had.
extern size_t facet_allocation_byte_limit;

// Codes of the attribute rows that hold a solid's facet data (flag 'u'), on the solid, on each face
// and on each solid edge.
enum Ogl_Attribute_Code {
    OGL_ATTR_FACE_NEDGES = 11011,  // "BREP_FACE_OGL_NEDGES_LIST": kept edges per domain
    OGL_ATTR_FACE_EDGES = 11012,   // "BREP_FACE_OGL_EDGE_LIST": edge ids, then solid edge indices
    OGL_ATTR_EDGE_DATA = 11021,    // "BREP_EDGE_OGL_DATA": counts, positions, face indices
    OGL_ATTR_EDGE_CURVE_T = 11022, // "BREP_FACE_OGL_EDGE_CURVE_T": point parameters
    OGL_ATTR_EDGE_UV = 11023,      // "BREP_FACE_OGL_EDGE_UV": (u,v) on face 0, then face 1
    OGL_ATTR_EDGE_TPT = 11024,     // "BREP_FACE_OGL_EDGE_TPT": parameter pairs, end points
    OGL_ATTR_EDGE_IPTS = 11025,    // "BREP_FACE_OGL_EDGE_IPTS": point indices
    OGL_ATTR_SOLID_HEADER = 11101, // "BREP_SOL_OGL_DATA_HEADER": faces, solid edges
    OGL_ATTR_SOLID_EDGES = 11102,  // "BREP_SOL_OGL_EDGE_LIST": edge ids in solid edge order
};

// One work facet: normal, loop count and the loops (per loop a vertex count, then that many point
// indices; owned).
struct Ogl_Work_Facet {
    double normal[3];
    int32_t nloops;
    int32_t* loops;
};

struct Fsurf_Work_Arrays {
    int32_t npts;
    int32_t nfacets;
    double* points; // 3 per point
    Ogl_Work_Facet* facets;
    int32_t point_capacity;
    int32_t facet_capacity;
    int32_t growth_step; // points added when the points array runs full
};

// One face of a solid being faceted, in the order of the solid's face list.
struct Face_Ogl_Record {
    int32_t surfid;
    int32_t surface_type;
    int32_t dirn;
    int32_t ndom;
    int32_t* nedges;    // ndom: kept edges per domain (edges without geometry not counted)
    int32_t* edge_list; // 2K: the K kept edge gco ids in loop order, then their solid edge indices
    int32_t nuvals, nvvals;
    double* uvals; // nuvals grid values, present when nuvals > 0
    double* vvals;
};

// Positions of the two halves of Solid_Edge_Ogl_Record::tpt.
enum Edge_Tpt_Field {
    EDGE_TPT_PAIR0 = 0,
    EDGE_TPT_PAIR1 = 2,
    EDGE_TPT_START = 4,
    EDGE_TPT_END = 7
};
constexpr int EDGE_TPT_SIZE = 10;

// Number of kept edges of a face record (its domain counts added up).
int face_record_edge_count(const Face_Ogl_Record* face);

// One edge of the solid, in ascending gco id order of the edges.
struct Solid_Edge_Ogl_Record {
    int32_t curve_id;
    int32_t npts;          // points along the curve
    int32_t npts2;         // the count of the last point calculation or densifying
    double* params;        // npts normalised curve parameters; owned
    int32_t vertices[2];   // solid vertex indices (vertex gco ids once reloaded)
    int32_t positions[2];  // position in the flat edge list of face 0 and face 1
    int32_t faces[2];      // face gco ids, -1 where none
    int32_t face_index[2]; // indices among the face records, -1 where none
    // parameter pair of the (u,v) curve on face 0 and on face 1 (start first when the face uses
    // the edge in its own direction), start point, end point
    double tpt[EDGE_TPT_SIZE];
    int32_t* ipts; // npts indices into the solid's point array; owned
    double* uv;    // 4 npts: (u,v) of every point on face 0, then on face 1; owned
};

// One vertex of the solid while its topology is built (never reloaded).
struct Solid_Vertex_Ogl_Record {
    int32_t source_id; // the vertex's he_id, then its index in the solid's point array
    double point[3];
    int32_t nedges;
    int32_t* edges; // solid edge indices; owned
    int32_t* ends;  // per edge: 0 the vertex starts it, 1 it ends it; owned
};

// Moves the source's points, (u,v) pairs and facets behind the target's: every point index of a
// moved facet rises by the target's former point count, and the facets' loops and vertex normals
// change owner. A source without facets adds nothing. 0, or -1 when the target cannot grow (both
// records as they were).
int add_facets_to_fsurf(OGL_Fsurf* source, OGL_Fsurf* target);
// Room for extra points and extra facets. A capacity rises only together with its arrays: on a
// failed reallocation the record keeps its old arrays and capacities (the error lines are
// written). 0, or -1.
int grow_ogl_fsurf(OGL_Fsurf* fsurf, int extra_points, int extra_facets);

// Allocates the points and facets with both counts 0. When that fails it retries at 80 and then
// 64 percent of the sizes (each failure: "Failure to allocate memory for points array\n",
// "Continuing with reduced points allocation"); after the third failure "Memory unavailable for
// reduced number - terminating\n" and -1 with nothing allocated.
int alloc_fsurf_work_arrays(Fsurf_Work_Arrays* work, int point_capacity, int facet_capacity,
                            int growth_step);
// Room for `more` points in the work arrays' points: when short, the capacity becomes the larger
// of the point count and the capacity, plus the growth step, plus `more` when it is at least the
// growth step. A failed reallocation writes "Memory allocation error - cannot allocate additional
// memory", " for points creation\n" and gives -1 (the arrays as they were). 0 otherwise.
int grow_boundary_points(Fsurf_Work_Arrays* work, int more);
// Appends a point; its index, or -1 when there is no room.
int append_work_point(Fsurf_Work_Arrays* work, const double* point);
// Frees each work facet's loops, the points and the facets; pointers null, counts 0.
void free_fsurf_work_arrays(Fsurf_Work_Arrays* work);

// Frees every owned array of the records and both record arrays (either may be null).
void free_ogl_work_records(Face_Ogl_Record* faces, Solid_Edge_Ogl_Record* edges, int nfaces,
                           int nedges);
// Frees the owned arrays of vertex records and the record array.
void free_solid_vertex_records(Solid_Vertex_Ogl_Record* vertices, int nvertices);

// The buffers a base-surface faceting run holds besides its face record.
constexpr int FACE_FACET_BUFFERS = 10;
// Frees the face's grid values when grid_flag is 1 (counts to 0) and every buffer present
// (each becomes null); returns status unchanged.
int release_face_facet_buffers(int status, int grid_flag, Face_Ogl_Record* face,
                               void* buffers[FACE_FACET_BUFFERS]);

// Allocation of the faceting work data: the store's allocator under the byte limit.
void* facet_malloc(size_t bytes);
void* facet_calloc(size_t count, size_t size);
void* facet_realloc(void* p, size_t bytes);
