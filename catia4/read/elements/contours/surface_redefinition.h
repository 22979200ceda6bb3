// The redefinition of a primitive's psurface as a bicubic psurface over a
// regular grid of nu x nv spans whose lines are spaced by arc length along
// the boundaries: the boundary parameters, the grid of surface points and
// the control net through it.
//
// Boundary arrays: u_min (v = va) and u_max (v = vb) hold nu + 1 u values,
// v_min (u = ua) and v_max (u = ub) nv + 1 v values. Span lengths: Lu_min,
// Lv_min, Lu_max, Lv_max, the average arc length of one span of each
// boundary (0 on a collapsed boundary). Grid points: (nv + 1) rows of nu + 1
// points (3 doubles). Net: 2nv + 2 rows of 2nu + 2 points (x, y, z, w).
#pragma once

struct GCO_Data;

// The four boundary distributions of the psurface in slot id; writes
// "util_redefine_surf udegen %d vdegen %d\n" and "uvexts %f %f %f %f\n". 0, or
// -1 when an evaluation fails or the slot holds no psurface.
int util_redefine_surf(GCO_Data* slots, int id, int nu, int nv, double* u_min, double* v_min,
                       double* u_max, double* v_max, double spans[4]);
// The grid of surface points at parameters blended from the boundaries. 0 or -1.
int blend_boundary_grid(GCO_Data* slots, int id, int nu, int nv, const double* u_min,
                        const double* v_min, const double* u_max, const double* v_max,
                        double* grid);
// The control net of the bicubic surface with double inner knots through the grid. 0.
int grid_to_bicubic_net(int nu, int nv, const double* grid, const double spans[4], double* net);

// The blocks of the net: the four corner nodes, the nodes of rows 0 and nv
// and of columns 0 and nu, and the inner nodes.
void bicubic_corner_blocks(int nu, int nv, const double* grid, const double spans[4], double* net);
void bicubic_boundary_blocks(int nu, int nv, const double* grid, const double spans[4],
                             double* net);
void bicubic_interior_blocks(int nu, int nv, const double* grid, const double spans[4],
                             double* net);
