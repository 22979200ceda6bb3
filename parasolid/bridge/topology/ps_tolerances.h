// Tolerant modelling: the measured gaps of ZID edges and vertices (EDGE_TOL, VERTEX_TOL) made
// into kernel tolerances, the retry with larger ones after a failed body check, the loop-corner
// check that raises vertex tolerances where two edge curves cross short of their vertex, and the
// kernel point of a vertex. Lengths handed to the kernel are model lengths / scale_factor.
#pragma once

#include "gco/store/gco_block.h"

struct Ps_Topology;

// A kernel point at the vertex's org / scale_factor (CRCAPO). 0 with *point; -1 after "Error %d
// in creation of vertex point\n" (or for a slot that is no vertex).
int create_ps_vertex_point(GCO_Block* block, int vertex_id, int* point);

// The first EDGE_TOL row of the edge, c0 = value / scale_factor, made the edge's kernel tolerance:
// first max(pstolmin, c0 f) (f the level factor), then up to four tries closing in on c0 f, then
// c0, then c0 f when pstolmin was larger, then (1 + 0.05 k) c0 for k below trunc((1.2 f - 1) 20).
// Nothing for an edge without EDGE_TOL or c0 <= 5e-9. The first entity of the last SETLEN's
// replacement list becomes *tag. 0, or -1 when every try was refused. Under tolm_diags each try
// writes its "TOL_MOD : Tolerance %g applied to ..." line.
int set_ps_edge_tolerance(GCO_Block* block, int edge_id, int* tag, int level);
// The first VERTEX_TOL row, a = value / scale_factor: t = max(a, pstolmin) is set when it exceeds
// the vertex's present tolerance, closing in on min(a, pstolmin) up to four times while refused.
// 0, or -1 when refused.
int set_ps_vertex_tolerance(GCO_Block* block, int vertex_id, int* tag);

// After a body check found n faults (the tokens' and entities' kernel lists): when every fault
// is 13818, 13822 or 13823, the kernel rolls back to the last roll mark and every edge tolerance
// is set again with the level trunc(x), then every vertex tolerance. When the roll-back fails
// ("Error %d in roll back for tolerant model processing\n"), each faulty entity's tolerance is
// raised (the vertices of the edge for 13818) to pstolmin, or x times the present one. 0, or -1
// for any other fault (nothing changed). The topology's tags may be replaced.
int retry_tolerant_modelling(int token_list, int entity_list, int n, double x, GCO_Block* block,
                             Ps_Topology* topology);

// The corner check over every loop of the brep (vertex_check): each corner's crossing gap is
// recorded on its vertex (check_loop_corner_crossing); then every vertex that has both
// VERTEX_TOL g and VERTEX_TOL_MULT m (last rows) gets VERTEX_TOL m g. 0, or -1 when a corner could
// not be measured.
int check_vertex_edge_curve_tolerances(GCO_Block* block, int brep_id);
// The corner between the face's entries at pos and next (the next edge entry of the same loop):
// where the two edge curves cross before their common vertex at a distance d with a 1e-5 < d < a
// (a = 0.1 mm), the vertex's VERTEX_TOL (or VERTEX_TOL_MULT) is raised to cover 1.01 d. 0, or -1
// when the corner vertex, a projection or an evaluation is missing.
int check_loop_corner_crossing(GCO_Block* block, int face_id, int pos, int next);
