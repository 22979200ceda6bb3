// Facetted surfaces: the tessellation of one face, surface, pipe primitive or facetted solid, as
// the faceting services make it and the neutral file's facet section carries it.
#pragma once

#include <cstdint>

#include "maths/vecmath.h"

struct OGL_Facet {
    double normal[3];
    int32_t nloops;
    int32_t* loops;         // per loop: a vertex count, then that many point indices; owned
    int32_t owner;          // gco id of the face the facet belongs to (0 for fsol facets)
    double* vertex_normals; // 3 per loop vertex in loop order, or null; owned
};

struct OGL_Fsurf {
    int32_t npts;
    int32_t nfacets;
    double* points;    // 3 per point
    double* uv;        // 2 per point
    OGL_Facet* facets; // nfacets
    int32_t point_capacity;
    int32_t facet_capacity;
    Box3 box;
};

// Counts, capacities and array pointers to zero (nothing is released).
void clear_ogl_fsurf(OGL_Fsurf* fsurf);
// Releases each facet's loops and vertex normals, then the facets, points and (u,v) pairs; the
// array pointers become null, counts and capacities stay.
void free_ogl_fsurf(OGL_Fsurf* fsurf);
// Number of loop vertices of a facet (its loop counts added up).
long ogl_facet_vertex_count(const OGL_Facet* facet);
