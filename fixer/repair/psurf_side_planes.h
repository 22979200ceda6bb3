// A psurface side moved into the plane of an edge that runs along it: slid
// along the net's lines onto the plane (a transverse edge), or moved along
// the plane normal by a limited, tapered amount (a tangent edge).
#pragma once

#include "fixer/repair/edge_intersection_refits.h"

// Every side pole slid along its neighbouring line's direction onto the
// plane, corners at the edge's vertices put exactly on them; the edge curve
// becomes the side curve. 0, or non-zero (nothing changed when an
// intersection fails).
int project_psurf_side_to_plane(const Edge_Fix& f, int plane, int P, int side);
// The side poles of the edge's stretch moved along the plane normal by their
// distance, limited to twice the edge's largest gap and tapered to the
// stretch's ends, the next line dragged along; then the edge curve refitted
// from the side. -1 before any change when the normal or a vertex
// projection fails or the form is not a side.
int move_psurf_side_to_plane(const Edge_Fix& f, int P, int side, int plane);
