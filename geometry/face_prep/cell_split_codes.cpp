/*
 * Turns (u,v) geometry into the cell and line codes that loop tracing works with. Points are
 * compared with the min, mid and max lines of a direction within a tolerance scaled to its period,
 * and a point on two lines is resolved through a table of each cell's sides. Choosing a curve's
 * half can also move the curve by a period, so it must come before anything that reads the curve's
 * final position.
 */
#include "geometry/face_prep/cell_split_codes.h"

#include <cmath>

#include "gco/store/curve_records.h"

namespace {

double coord(const GCO_Pcurve* pc, int k, int c)
{
    // Points are stored four values apart and relative to the curve's origin, so the origin is
    // added before comparing with a line.
    return pc->points[4 * k + c] + (c == 0 ? pc->origin.x : pc->origin.y);
}

void shift_curve(GCO_Pcurve* pc, int c, double by)
{
    for (int k = 0; k < pc->npoints; ++k) pc->points[4 * k + c] += by;
    // The cached evaluation data was built from the old points and must go once they move.
    free_pcurve_eval_data(&pc->eval_cache);
}

} // namespace

void edge_cell_half(GCO_Pcurve* pc, const Split_Lines& l, int d, int* half)
{
    *half = 1;
    if (pc == nullptr || pc->points == nullptr || pc->npoints < 1) return;
    const int c = d == 1 ? 0 : 1;
    const double lo = d == 1 ? l.umin : l.vmin, mid = d == 1 ? l.umid : l.vmid,
                 hi = d == 1 ? l.umax : l.vmax, P = hi - lo, t = 5e-6 * P;
    // A first point clear of all three lines settles the half by itself; on a line, later points
    // must decide.
    const double c0 = coord(pc, 0, c);
    double line;
    if (c0 < lo + t) {
        line = lo;
    } else if (c0 < mid - t) {
        *half = 1;
        return;
    } else if (c0 < mid + t) {
        line = mid;
    } else if (c0 < hi - t) {
        *half = 2;
        return;
    } else {
        line = hi;
    }
    for (int k = 1; k < pc->npoints; ++k) {
        const double x = coord(pc, k, c);
        if (std::fabs(x - line) > t) {
            *half = mid > 0.5 * (line + x) ? 1 : 2;
            return;
        }
    }
    // Along the line: the cell on the curve's left.
    const int o = 1 - c;
    const double travel = coord(pc, pc->npoints - 1, o) - coord(pc, 0, o);
    // True when the side of lower values is on the curve's left, as for a u line walked with
    // rising v. Zero travel counts as false.
    const bool left_high = d == 1 ? travel > 0.0 : travel < 0.0;
    if (line == mid) {
        *half = left_high ? 1 : 2;
    } else if (line == lo) {
        *half = left_high ? 2 : 1;
        if (left_high) shift_curve(pc, c, P);
    } else {
        *half = left_high ? 2 : 1;
        if (!left_high) shift_curve(pc, c, -P);
    }
}

int point_on_cell_line(const Split_Lines& l, int closed_u, int closed_v, const double* uv,
                       int* u_line, int* v_line)
{
    *u_line = *v_line = -1;
    if (closed_u) {
        const double values[3] = {l.umin, l.umid, l.umax}, e = 1e-5 * (l.umax - l.umin);
        // The index is doubled to leave the odd numbers for v lines; adding 1 later gives the line
        // code.
        for (int k = 0; k < 3 && *u_line < 0; ++k)
            if (std::fabs(uv[0] - values[k]) <= e) *u_line = 2 * k;
    }
    if (closed_v) {
        const double values[3] = {l.vmin, l.vmid, l.vmax}, e = 1e-5 * (l.vmax - l.vmin);
        for (int k = 0; k < 3 && *v_line < 0; ++k)
            if (std::fabs(uv[1] - values[k]) <= e) *v_line = 2 * k + 1;
    }
    return *u_line >= 0 || *v_line >= 0 ? 1 : 0;
}

int is_right_turn(const GCO_Pcurve* prev, const GCO_Pcurve* next)
{
    if (prev == nullptr || next == nullptr || prev->npoints < 2 || next->npoints < 2) return 0;
    // Chords over up to two segments at the joint give the directions. Only differences are used,
    // so the origins drop out.
    const int n = prev->npoints, back = n >= 3 ? n - 3 : n - 2, ahead = next->npoints >= 3 ? 2 : 1;
    const double a[2] = {prev->points[4 * (n - 1)] - prev->points[4 * back],
                         prev->points[4 * (n - 1) + 1] - prev->points[4 * back + 1]};
    const double b[2] = {next->points[4 * ahead] - next->points[0],
                         next->points[4 * ahead + 1] - next->points[1]};
    // A negative cross product is a clockwise turn: (1, 0) followed by (0, -1) gives -1. Straight
    // on and exact reversal both give 0.
    return a[0] * b[1] - a[1] * b[0] < 0.0 ? 1 : 0;
}

int corner_boundary_code(const Split_Lines& l, int u_line, int v_line, int cell, int end, int* code,
                         double* param)
{
    // The cell's sides counter-clockwise from its bottom (line codes).
    static const int sides[4][4] = {{2, 3, 4, 1}, {2, 5, 4, 3}, {4, 3, 6, 1}, {4, 5, 6, 3}};
    if (cell < 1 || cell > 4) return -1;
    const int uc = u_line + 1, vc = v_line + 1;
    for (int k = 0; k < 4; ++k) {
        const int in = sides[cell - 1][k], out = sides[cell - 1][(k + 1) % 4];
        if (!((in == uc && out == vc) || (in == vc && out == uc))) continue;
        // The walk arrives along `in` and leaves along `out`.
        const int side = end == 1 ? in : out, other = side == in ? out : in;
        *code = side;
        *param = split_line_value(l, other);
        return 0;
    }
    return -1;
}

int cell_boundary_code(const Split_Lines& l, int closed_u, int closed_v, const double* uv, int cell,
                       int end, int* code, double* param)
{
    int ui = -1, vi = -1;
    if (!point_on_cell_line(l, closed_u, closed_v, uv, &ui, &vi)) return -1;
    // A corner lies on two lines, so cell and end must choose between them; on a single line they
    // are not consulted.
    if (ui >= 0 && vi >= 0) return corner_boundary_code(l, ui, vi, cell, end, code, param);
    if (ui >= 0) {
        *code = ui + 1;
        *param = uv[1];
    } else {
        *code = vi + 1;
        *param = uv[0];
    }
    return 0;
}
