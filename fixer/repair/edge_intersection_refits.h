// Edge curves recomputed on the intersection of their two surfaces: the
// exact ellipse or circle where a plane cuts a cylinder or cone, the tcyl's
// generator carried onto a plane along its direction, and otherwise the edge
// curve as a pcurve massaged onto both surfaces.
#pragma once

#include "fixer/core/fixer_tables.h"
#include "gco/store/gco_block.h"

// Every refit takes the block, the edge pass's tolerance t, a copy of the
// edge's entry and the vertex table.
struct Edge_Fix {
    GCO_Block* block;
    double t;
    Edge_Data e;
    const Vertex_Data* vertices;
};

// The edge's conic as the section of a plane and a srev cylinder or cone. 0
// (also for a section too close to a parabola, unchanged); -1 when the pair
// or the curve does not fit, a frame fails, or the section is a hyperbola.
int fix_edge_plane_srev_conic(const Edge_Fix& f);
// The same for a plane and a tcyl swept from a circle; a pcurve arc edge
// becomes the conic.
int fix_edge_plane_tcyl_conic(const Edge_Fix& f);
// The curve as a pcurve trimmed to its vertices and massaged onto both
// surfaces (a plane section of a conic edge first). The last massage's
// result; -1 when the curve cannot become a pcurve or a trim fails.
int fix_edge_intersection(const Edge_Fix& f);
// A srev side on a plane: the conic section; -1 when the plane has no normal.
int fix_edge_plane_srev_side(const Edge_Fix& f);
// A tcyl side on a plane: ends fitted when its rulings lie along the plane,
// else the conic section, else the generator carried onto the plane.
int fix_edge_plane_tcyl_side(const Edge_Fix& f, int side_form);
// The tcyl's generator carried along its direction onto the plane becomes
// the edge curve, running the old curve's way. 0, or -1.
int fix_edge_plane_tcyl_directrix(const Edge_Fix& f);
