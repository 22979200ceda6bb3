// What the vertex and edge passes share: checked reads of the tables' rows
// and the records they name, a point's foot and normal on a surface, a
// curve's nearest point and tangent, and a curve record put into its slot.
#pragma once

#include "fixer/core/fixer_tables.h"
#include "gco/store/gco_block.h"
#include <cmath>

#include "maths/vecmath.h"

// A point and its foot on a surface with the unit normal there.
struct Surface_Foot {
    double foot[3] = {0, 0, 0};
    double normal[3] = {0, 0, 0};
    double uv[2] = {0, 0};
    double dist = 0;
};

// P onto surface s (start 1: from f->uv). 0, or -1 when the slot is no
// surface of the fixer or the projection or the normal fails.
int surface_foot(GCO_Block* block, int s, const double* P, double tol, int start, Surface_Foot* f);

// The point of curve c nearest P with its unit tangent. 0, or -1.
int curve_point_tangent(GCO_Block* block, int c, const double* P, double tol, double* point,
                        double* tangent, double* param = nullptr);

// The vertex record of a gco id, its position and its move.
bool read_vertex(GCO_Block* block, int vertex_id, double* p);
bool write_vertex(GCO_Block* block, int vertex_id, const double* p);

// The edge row's entry, or null when the row lies outside the table.
const Edge_Data* edge_row(const Edge_Data* edges, int nedges, int row);
// The curve of an edge gco id when it is a conic, string or pcurve, else -1.
int edge_curve_id(GCO_Block* block, int edge_id);

// The pcurve trimmed to [lo, hi]. A closed pcurve (end poles within 0.001)
// whose range [lo, hi] runs over its seam by less than a period is first
// made to run twice round, so that the trim keeps the arc across the seam.
// 0, or the trim's failure.
int trim_pcurve_wrapped(struct GCO_Pcurve** holder, double lo, double hi);

// The record takes slot id with the entity type; the old record is freed.
void replace_curve(GCO_Block* block, int id, int type, void* record);

inline double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
