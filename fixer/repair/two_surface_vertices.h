// Vertices on two surfaces, and the refit of an edge curve so that it ends
// exactly at its vertices: as an exact iso curve of its surface where the
// edge's (u,v) image is an iso line, otherwise as a pcurve massaged onto it.
#pragma once

#include <vector>

#include "fixer/core/fixer_tables.h"
#include "gco/store/gco_block.h"

// vertex_org_s2's failures.
enum Vertex_S2_Code {
    VERTEX_S2_NOT_TWO_SURFACES = -1, // not two surfaces and three edges
    VERTEX_S2_NOT_TWO_BOUNDARY = -2, // not two one-sided edges among the first three
    VERTEX_S2_BOTH_FIXED = -3,       // both boundary edges lead to fixed vertices
    VERTEX_S2_CROSSING = -6,         // the curve intersection failed
    VERTEX_S2_PROJECTION = -7,       // a projection onto a surface failed
    VERTEX_S2_ISO_CURVE = -8,        // the iso curve could not be had
    VERTEX_S2_TRIM = -9,             // the new iso curve could not be trimmed
    VERTEX_S2_PCURVE_TRIM = -10      // a pcurve's trim could not be applied
};

// The vertex solved on its two surfaces by Newton steps on their tangent
// planes (at most 10). 0 with the position written; -1 when a projection
// fails. *flag 1 when it already lay within t/2 of both tangent planes (not moved).
int vertex_org_s2_type4(GCO_Block* block, const Vertex_Data& v, double t, int* flag);

// A vertex on two surfaces with three edges, two of them one-sided: placed,
// its boundary edges refitted to it, and then its neighbours along the
// boundary in turn (a work list, so a long boundary costs no stack). Marks
// each vertex it treats with fix_state 4. 0, or a Vertex_S2_Code.
int vertex_org_s2(GCO_Block* block, Fixer_Tables* t, int vertex_row, double tol);

// The edge's curve ending at its vertices: an iso curve when it can be one,
// else a pcurve massaged onto the edge's first surface. 0, or non-zero.
int refit_edge_curve_to_vertices(GCO_Block* block, double t, const Edge_Data& e,
                                 const Vertex_Data* vertices);
// 0 when the edge's curve became an exact iso curve of its first surface
// between its vertices; non-zero otherwise.
int refit_edge_as_iso_curve(GCO_Block* block, double t, const Edge_Data& e,
                            const Vertex_Data* vertices);

// A pcurve's poles made absolute (3 doubles each) and its weights; rational
// when a weight differs from the first by more than tol.
struct Pcurve_Poles {
    std::vector<double> points, weights;
    int rational = 0;
};
Pcurve_Poles pcurve_poles(const struct GCO_Pcurve* pc, double tol);
// The edge curve of a slot as a pcurve in that slot (a conic exactly, a
// string of degree 1), trimmed. null when it cannot be.
struct GCO_Pcurve* edge_curve_as_pcurve(GCO_Block* block, int curve_id);
