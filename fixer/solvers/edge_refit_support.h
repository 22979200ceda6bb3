// What the tcyl and plane solvers' edge refits share: the walk over the edges
// a face shares with a neighbour that counts an edge found even when its
// refit fails, the refit of an edge onto a straight line, the vertex shift
// trace and the angle range of a refitted circle.
#pragma once

#include <functional>

#include "fixer/solvers/fix_support.h"

// As refit_shared_edges (the failed refit reported, the walk going on), but
// the answer is 0 whenever the face shares an edge with the neighbour and -1
// (after the location message) when it shares none.
int refit_found_edges(const Fix_Context& c, int face, int surface, int neighbour,
                      const Shared_Edge_Text& text, const std::function<int(int)>& refit);

// The vertex format (with the vertex's gco id), then " %-.8f" for each
// coordinate of to - from and a closing space, as one trace line.
void trace_vertex_shift(const char* format, int vertex, const Vec3& from, const Vec3& to);

// The texts of an edge put on a line: the vertex trace (with the vertex's
// gco id) and the curve trace (with the curve's).
struct Line_Edge_Text {
    const char* vertex;
    const char* curve;
};
// Both vertices of the edge onto the line through P along the unit D,
// whatever their state (state 1 on the edge's curve), then the curve onto
// the line: a string's first two points, every control point of a pcurve
// (origin and weights kept). 0, or -1 for another curve kind or a missing
// vertex (vertices already moved stay moved).
int fit_edge_to_line(const Fix_Context& c, int edge_row, const Vec3& P, const Vec3& D,
                     const Line_Edge_Text& text);

// The first two points of the string's first section projected onto the
// line through P along the unit D. false when it has not two points.
bool string_onto_line(GCO_String* s, const Vec3& P, const Vec3& D);

// A refitted circle's angle range from the start vertex's angle a0 to the
// end vertex's a1: a1 a turn on when below a0; on a closed edge (one vertex
// at both ends) always a whole turn.
void set_edge_conic_range(GCO_Conic* conic, double a0, double a1, bool closed);
// The edge's two ends are one vertex.
bool closed_edge(const Fix_Context& c, int edge_row);

// Dumps of the old and new curve of a refit under the two headings, only
// while the debug switch is on and the new conic is not the old curve
// (conics_equal at 1e-8).
void trace_conic_refit(GCO_Block* block, int curve, const GCO_Conic* fresh, const char* original,
                       const char* modded);
