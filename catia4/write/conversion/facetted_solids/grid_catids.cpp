// Catia ids of the grid points inside the ring, of the ring's grid crossings and of the ring
// points, and the strip of facets between the boundary and the ring.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "catia4/write/conversion/facetted_solids/facet_primitives.h"
#include "catia4/write/conversion/facetted_solids/grid_face_run.h"
#include "catia4/write/conversion/facetted_solids/grid_facets.h"
#include "geometry/facets/base_surface/facet_grid_crossings.h"
#include "runtime/messages.h"

// Several loops lie one after another in the same arrays, and a flag marks where each begins. The
// last point of a loop is followed by its own first point, not by the next loop. With loops
// starting at 0 and 4 and 7 points in all, 3 is followed by 0 and 6 by 4.
int next_in_loop(const int32_t* flags, int npts, int k)
{
    if (k + 1 < npts && flags[k + 1] != BOUNDARY_LOOP_START) return k + 1;
    return loop_first(flags, k);
}

// The reverse step: in the same example the point before 4 is 6, found by running forward to the
// end of the loop.
int prev_in_loop(const int32_t* flags, int npts, int k)
{
    if (k > 0 && flags[k] != BOUNDARY_LOOP_START) return k - 1;
    int last = k;
    while (last + 1 < npts && flags[last + 1] != BOUNDARY_LOOP_START) ++last;
    return last;
}

// Index 0 counts as a loop start whatever its flag, so the search cannot run off the front.
int loop_first(const int32_t* flags, int k)
{
    while (k > 0 && flags[k] != BOUNDARY_LOOP_START) --k;
    return k;
}

namespace {

// Does not enlarge the array. Each caller first calls grow_boundary_points with the largest number
// of points it may add.
int append_point(Fsurf_Work_Arrays* work, const double* P)
{
    const int n = work->npts++;
    std::copy(P, P + 3, work->points + 3 * static_cast<long>(n));
    return n;
}

// Points lie row by row, j running fastest, and the coordinates follow the first two doubles of
// each entry.
const double* grid_xyz(const Grid_Face_Run& r, int i, int j)
{
    return r.grid.data() + static_cast<size_t>(i * r.face->nvvals + j) * GRID_POINT_DOUBLES + 2;
}

} // namespace

// Gives each grid point that is not outside the next free id. This has to run before the crossings
// and the ring points get theirs, since both may reuse these ids.
int add_grid_point_catids(Grid_Face_Run& r)
{
    const int total = r.face->nuvals * r.face->nvvals;
    if (grow_boundary_points(r.work, total) != 0) return -1;
    if (r.diags) print_info_message("Grid starting catid after %d ", r.work->npts);
    for (int k = 0; k < total; ++k) {
        // classes holds two ints per grid point: the state and then the catia id. A state of zero
        // or more is the index of the crossing record that sits on this grid point.
        const int32_t state = r.classes[2 * k];
        if (state == GRID_POINT_OUTSIDE) continue;
        const int id =
            append_point(r.work, r.grid.data() + static_cast<size_t>(k) * GRID_POINT_DOUBLES + 2);
        r.classes[2 * k + 1] = id;
        // Record and grid point share one id, so the facets on either side meet in the same point
        // instead of in two coincident ones.
        if (state >= 0) r.records[state].point_number = id;
    }
    if (r.diags) print_info_message("     ending catid %d\n", r.work->npts);
    return 0;
}

int add_intersection_point_catids(Grid_Face_Run& r)
{
    if (grow_boundary_points(r.work, static_cast<int>(r.records.size())) != 0) return -1;
    const double* U = r.face->uvals;
    const double* V = r.face->vvals;
    for (Grid_Crossing_Record& rec : r.records) {
        if (rec.point_number >= 0) continue;
        // A record on a grid point takes the grid point's catia id.
        if (rec.code < 0) {
            print_error_message("Error in generating intersection facet points\n");
            return -1;
        }
        // The code gives the lower corner i, j of the grid line piece and its kind. A V piece runs
        // to i + 1, a U piece to j + 1, and the remaining kind, the cell diagonal, to both.
        int i, j, type;
        decode_grid_line_code(rec.code, r.face->nvvals, &i, &j, &type);
        int oi = i + 1, oj = type == GRID_V_PIECE ? j : j + 1;
        // Fraction along the piece, taken from u unless u is constant on it. Between U values 2
        // and 4, u = 2.5 gives 0.25.
        double f = (rec.uv[0] - U[i]) / (U[i + 1] - U[i]);
        if (type == GRID_U_PIECE) {
            oi = i;
            f = (rec.uv[1] - V[j]) / (V[j + 1] - V[j]);
        }
        const double* a = grid_xyz(r, i, j);
        const double* b = grid_xyz(r, oi, oj);
        // The point is interpolated on the straight line between the two grid points, not
        // evaluated on the surface, so it lies on the edge of the grid's facets and leaves no gap
        // there.
        const double P[3] = {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]),
                             a[2] + f * (b[2] - a[2])};
        rec.point_number = append_point(r.work, P);
    }
    return 0;
}

namespace {

// One less than the first grid value above x, within 0 .. n - 2.
int cell_below(const double* g, int n, double x)
{
    // Values outside the grid fall in the first or last cell. For 0, 1, 2, 3 the value 1 gives
    // cell 1, and 3 gives cell 2, so cell + 1 is still a grid index.
    for (int k = 1; k < n; ++k)
        if (x < g[k]) return std::max(k - 1, 0);
    return n - 2;
}

// The model-space point of (u, v) on the grid's facets and its location code.
int place_on_cell(const Grid_Face_Run& r, double u, double v, double* P)
{
    const int nu = r.face->nuvals, nv = r.face->nvvals;
    const double* U = r.face->uvals;
    const double* V = r.face->vvals;
    const int i = cell_below(U, nu, u), j = cell_below(V, nv, v);
    const double m = (u - U[i]) / (U[i + 1] - U[i]), l = (v - V[j]) / (V[j + 1] - V[j]);
    const double* p00 = grid_xyz(r, i, j);
    const double* p10 = grid_xyz(r, i + 1, j);
    const double* p11 = grid_xyz(r, i + 1, j + 1);
    const double* p01 = grid_xyz(r, i, j + 1);
    // Triangular cells are split along the diagonal from p00 to p11; above it the point lies in
    // the triangle with p01, on or below it in the one with p10.
    const bool upper = !r.quad && l > m;
    // A quadrilateral cell is interpolated from all four corners, a triangular one in the plane of
    // its own triangle, so the point lies on the facet that is to be written.
    for (int c = 0; c < 3; ++c) {
        if (r.quad)
            P[c] = p00[c] + m * (p10[c] - p00[c]) + l * m * (p11[c] - p10[c]) +
                   (1.0 - m) * l * (p01[c] - p00[c]);
        else if (upper)
            P[c] = p00[c] + m * (p11[c] - p01[c]) + l * (p01[c] - p00[c]);
        else
            P[c] = p00[c] + m * (p10[c] - p00[c]) + l * (p11[c] - p10[c]);
    }
    // Two codes per cell, the odd one for the upper triangle. With nv = 5, cell (2, 3) gives 26 or
    // 27.
    return (i * nv + j) * 2 + (upper ? 1 : 0);
}

} // namespace

// Runs after the grid points and crossings have their ids, because a snapped ring point takes the
// id of its record instead of adding a point.
int add_offset_point_catids(Grid_Face_Run& r)
{
    if (grow_boundary_points(r.work, r.w) != 0) return -1;
    if (r.diags) {
        print_info_message("Offset points catia ids and facet within grid\n");
        print_info_message(r.quad ? "quadrilateral facets\n" : "triangular facets\n");
    }
    // The first nsnapped records are those of snapped ring points. This table leads from ring
    // point to record; the first record wins when several name the same point.
    std::vector<int> snapped(r.w, -1);
    for (int s = 0; s < r.nsnapped; ++s) {
        const int k = r.records[s].boundary_index;
        if (k >= 0 && k < r.w && snapped[k] < 0) snapped[k] = s;
    }
    r.ring_table.numbers.assign(r.w, -1);
    r.ring_table.locations.assign(r.w, 0);
    for (int k = 0; k < r.w; ++k) {
        const double u = r.ring[2 * k], v = r.ring[2 * k + 1];
        if (snapped[k] >= 0) {
            const Grid_Crossing_Record& rec = r.records[snapped[k]];
            r.ring_table.numbers[k] = rec.point_number;
            // Always negative, even for code 0, which keeps it apart from the cell codes, which
            // start at 0.
            r.ring_table.locations[k] = -std::abs(rec.code) - 1;
        } else {
            double P[3];
            r.ring_table.locations[k] = place_on_cell(r, u, v, P);
            r.ring_table.numbers[k] = append_point(r.work, P);
        }
        if (r.diags)
            print_info_message("uvoff %f %f, catid %d facet %d\n", u, v, r.ring_table.numbers[k],
                               r.ring_table.locations[k]);
    }
    return 0;
}

namespace {

void print_points(const char* format, const Fsurf_Work_Arrays* w, int a, int b)
{
    const double* p = w->points + 3 * static_cast<long>(a);
    const double* q = w->points + 3 * static_cast<long>(b);
    print_info_message(format, p[0], p[1], p[2], q[0], q[1], q[2]);
}

void print_point(const char* format, const Fsurf_Work_Arrays* w, int a)
{
    const double* p = w->points + 3 * static_cast<long>(a);
    print_info_message(format, p[0], p[1], p[2]);
}

// The strip of boundary segment k -> n whose ring segment crosses the grid at X (in order from
// the k end).
void strip_with_crossings(Grid_Face_Run& r, int Bk, int Bn, int Ik, int In,
                          const std::vector<int>& X)
{
    const int s = r.face->dirn;
    const int c = static_cast<int>(X.size());
    if (r.diags) {
        print_info_message("end 4 pts %d %d %d %d dirn %d\n", Bk, Bn, X[0], Ik, s);
        print_points("int/bdry inner points %f %f %f %f %f %f\n", r.work, X[0], Ik);
        print_points("bndary outer points %f %f %f %f %f %f\n", r.work, Bk, Bn);
    }
    add_quad_facet_catia(r.work, Bk, Bn, X[0], Ik, s);
    if (r.diags) {
        print_info_message("end 3 pts %d %d %d dirn %d\n", Bn, In, X[c - 1], s);
        print_points("int/bdry inner points %f %f %f %f %f %f\n", r.work, In, X[c - 1]);
        print_point("bdry outer points %f %f %f \n", r.work, Bn);
    }
    add_triangle_facet_catia(r.work, Bn, In, X[c - 1], s);
    // One triangle for each pair of neighbouring crossings, so nothing is added when there is only
    // one.
    for (int m = 0; m + 1 < c; ++m) {
        if (r.diags) {
            print_info_message("fill 3 pts %d %d %d  dirn %d\n", Bn, X[m + 1], X[m], s);
            print_point("intsect inner points %f %f %f \n", r.work, X[m + 1]);
        }
        add_triangle_facet_catia(r.work, Bn, X[m + 1], X[m], s);
    }
}

} // namespace

// Boundary point k and ring point k belong together, so each boundary segment and its ring segment
// enclose one piece of the strip. The ids of the boundary, ring and crossings must all be assigned
// before this runs.
int build_boundary_strip_facets(Grid_Face_Run& r)
{
    if (grow_facet_list(r.work, 5 * r.w) != 0) return -1;
    // The crossings of each ring segment, in order along it (the records hold them so).
    std::vector<std::vector<int>> crossings(r.w);
    // Starts after the snapped records, whose points are ring points and already end a segment.
    for (size_t q = r.nsnapped; q < r.records.size(); ++q) {
        const int seg = r.records[q].boundary_index;
        if (seg >= 0 && seg < r.w) crossings[seg].push_back(r.records[q].point_number);
    }
    const int s = r.face->dirn;
    for (int k = 0; k < r.w; ++k) {
        // The boundary's loop flags serve the ring too, as both use the same indices. The last
        // segment of each loop closes on that loop's first point.
        const int n = next_in_loop(r.bnd.flags, r.w, k);
        const int Bk = r.bnd.numbers[k], Bn = r.bnd.numbers[n];
        const int Ik = r.ring_table.numbers[k], In = r.ring_table.numbers[n];
        // With crossings the ring side must be broken at each one; a single quadrilateral would
        // leave those points in the middle of its edge, and the edges would not pair with the grid
        // facets inside.
        if (!crossings[k].empty()) {
            strip_with_crossings(r, Bk, Bn, Ik, In, crossings[k]);
            continue;
        }
        if (r.diags) {
            print_info_message("4 pts %d %d %d %d dirn %d\n", Bk, Bn, In, Ik, s);
            print_points("bndary inner points %f %f %f %f %f %f\n", r.work, Ik, In);
            print_points("bndary outer points %f %f %f %f %f %f\n", r.work, Bk, Bn);
        }
        add_quad_facet_catia(r.work, Bk, Bn, In, Ik, s);
    }
    return 0;
}
