// What one pass of a pipe primitive makes before its B-rep is laid out: the
// half-tube surfaces, the edge curves, the end planes and the cross-section
// points. Shared by the revolved construction (pipe_brep.h) and the swept one
// (pipe_swept.h).
//
// Numbering, A centre-line pieces: surface 2j + h is piece j, half h (half 0
// covers section angles 0 .. pi, half 1 pi .. 2 pi). Edge curve k of the
// 4A + 2: k = h the start circle half h, 4j + 2 + h seam h of piece j,
// 4j + 4 + h the circle half h closing piece j. Section point 2c + h is
// cross-section c (0 .. A) at section angle h pi.
#pragma once

#include <vector>

#include "maths/vecmath.h"

struct GCO_Plane;

struct Pipe_Pass_Geometry {
    int surface_type = 0; // GCO_SREVOLUTION or GCO_PSURFACE
    std::vector<void*> surfaces;
    std::vector<int> curve_types;
    std::vector<void*> curves;
    GCO_Plane* start_plane = nullptr;
    GCO_Plane* end_plane = nullptr;
    std::vector<Vec3> sections;
};

// Frees every record the pass holds and empties it.
void free_pipe_pass_geometry(Pipe_Pass_Geometry* pass);

// out = a + b.
void add_xyz(const double* a, const double* b, double* out);

// The store's free routines report an empty holder; pipe scratch is often empty.
template <typename T>
void free_if(T** holder, void (*free_fn)(T**))
{
    if (holder && *holder) free_fn(holder);
}
