// The plane record as the plane solver keeps it consistent after every
// move: (a, b, c) the unit normal unit(uvec x vvec), d = -(normal . org), and
// uvec, vvec, normal a right-handed orthonormal frame. A new normal n
// rebuilds the vectors as vvec = unit(n x uvec), then uvec = unit(vvec x n),
// so the new uvec is the old one laid into the new plane. And the plane's
// four-line traces (origin, vectors, each before and after a move).
#pragma once

#include "gco/store/surface_records.h"
#include "maths/vecmath.h"

// The plane turned to the unit normal n (vectors rebuilt, (a, b, c) = n, d
// recomputed). -1 with nothing written when n lies along uvec (1e-8).
int turn_plane(GCO_Plane* plane, const Vec3& n);
// The origin moved along the plane's normal so that the plane passes
// through X; d recomputed.
void plane_through(GCO_Plane* plane, const Vec3& X);
// The signed offset of X from the plane along its normal.
double plane_offset(const GCO_Plane* plane, const Vec3& X);

// "<head>  %-.8f %-.8f %-.8f" with the origin, as a trace.
void trace_plane_org(const char* head, const GCO_Plane* plane);
// head, then "%-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f" with uvec and vvec.
void trace_plane_vectors(const char* head, const GCO_Plane* plane);
// The group "<prefix> <word> org" and "<prefix> <word> vectors" (word
// "start" or "modded").
void trace_plane(const char* prefix, const char* word, const GCO_Plane* plane);
