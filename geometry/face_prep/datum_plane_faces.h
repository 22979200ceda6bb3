// Datum planes that arrive as one rectangular face with very long edges are
// shrunk to a square of a target size about the plane's origin.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Plane;
struct GCO_Vertex;

// Attributes that mark an open solid as a datum plane face.
constexpr int ATTR_DATUM_PLANE = 30318;
constexpr int ATTR_DATUM_PLANE_FACE = 22100;

// The quadrant of the vertex about the plane's origin: 0 (+u, +v), 1 (-u, +v),
// 2 (-u, -v), 3 (+u, -v); -1 on the u or v axis.
int plane_quadrant(const GCO_Plane* plane, const GCO_Vertex* vertex);

// Squares the datum plane faces among slots 0 to count - 1 with the target
// size; faces with an edge shorter than min_edge are left. The number made
// square, or -1 when an edge test or an edge data regeneration fails.
int scale_datum_plane_faces(GCO_Block* block, int count, int target_size, double min_edge);
