// The fixes of two tcyl faces T and N that meet along a ruling (a straight
// line of the tcyl along its direction): type 4, N of parallel direction
// sharing the ruling (T's generator moved so that the ruling lies on both;
// when the faces share both end rulings the generator is bent to them,
// fix_tcyl_type4b), and type 12, one of the two flat (T turned so that the
// rulings or planes agree). Then the shared edges are refitted as the ruling.
// Also the edge refits that put an edge on a straight line or on an iso line
// of a surface, which the type 6 fixes use too.
#pragma once

#include "fixer/solvers/fix_support.h"

// Both take the group's tables, the face row, T's gco id and the constraint's
// index; 0 when a shared edge was found (a failed refit is reported), else
// -1. N of the wrong kind fails before T changes.
int fix_tcyl_type4(const Fix_Context& c, int face, int tcyl, int index);
int fix_tcyl_type12(const Fix_Context& c, int face, int tcyl, int index);
// T and N share both end rulings: edge_rows[k] is the k-th shared edge, with
// T's and N's forms of it (1 or 2, T's adding up to 3). The generator's ends
// go onto N's end rulings and the edges onto the lines through them. 0 or -1.
int fix_tcyl_type4b(const Fix_Context& c, int face, int tcyl, int index, const int* edge_rows,
                    const int* t_forms, const int* n_forms);

// The edge on the line through P along the unit d (fit_edge_to_line with the
// type 4 or type 6 traces).
int fix_tcyl_type4_edge(const Fix_Context& c, int edge_row, const Vec3& P, const Vec3& d);
int fix_tcyl_type6_edge(const Fix_Context& c, int edge_row, const Vec3& P, const Vec3& d);
// The edge as the ruling at u = w of the tcyl surface: its vertices placed on
// it (fix_edge_vertices_at_iso), its curve made the two-point line between
// them. 0 or -1.
int fix_tcyl_type12_edge(const Fix_Context& c, int surface, double w, int edge_row);

// Both end vertices of the edge put on the surface's iso line k (1 constant
// u, 2 constant v) at w: a free vertex onto the line (snapped onto the box's
// side within 1e-5), state 1 on the edge's curve; a vertex on a curve that
// crosses the line to the crossing, state 3; a held vertex stays (reported
// when its parameter is more than 1e-7 off w: "Vertex error - over
// constrained vertices"). label begins every trace. 0, or -1 when a
// projection (before anything moves), a crossing or an evaluation failed.
int fix_edge_vertices_at_iso(const Fix_Context& c, int surface, int edge_row, int k, double w,
                             const char* label);
