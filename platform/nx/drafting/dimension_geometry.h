// The model geometry associative dimensions measure: the ends of points, lines, arcs and solid
// edges, the circles of arcs and circular edges, and how a model point is seen in a dimension's
// plane. Helpers of dimension_measures.cpp; no journal line of their own (the kernel enquiries of
// an edge write theirs).
#pragma once

#include "platform/nx/core/store.h"
#include "platform/nx/nx_uf_drawings.h"

namespace nx {

// A circle or arc in model coordinates: centre, unit axes u and v of its plane, radius, and the
// angles (radians, from u towards v) its ends lie at; full when it closes on itself.
struct Model_Circle {
    double centre[3] = {0, 0, 0};
    double u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    double radius = 0;
    double start = 0, end = 0;
};

// The end of a point (itself), line, arc or solid edge: NX_DRF_END_FIRST or NX_DRF_END_LAST.
bool model_end_point(const Object& object, int end, double point[3]);
// An arc's or a circular edge's circle.
bool model_circle(const Object& object, Model_Circle* circle);
// A line's or a linear edge's two ends.
bool model_line(const Object& object, double start[3], double end[3]);

// How model points are seen in a dimension's plane: p' = linear . p + offset; scale is the
// factor lengths are seen at, through_view whether a member view gave it.
struct Plane_Map {
    double linear[2][3] = {{1, 0, 0}, {0, 1, 0}};
    double offset[2] = {0, 0};
    double scale = 1;
    bool through_view = false;
};
// The map for the object of an association of the dimension: the WCS plane kept at the
// dimension's creation in modelling display; on a drawing, the member view the association
// names, unless the object lies on a drawing itself (its own coordinates, as any other view).
Plane_Map plane_map(const Object& dimension, const UF_DRF_object_s& association,
                    const Object& object);
void map_point(const Plane_Map& map, const double model[3], double plane[2]);
// The point of the circle seen in the plane that lies farthest along the unit direction (its
// nearest to a point that way when it faces the plane).
void circle_extreme(const Plane_Map& map, const Model_Circle& circle, const double direction[2],
                    double plane[2]);

} // namespace nx
