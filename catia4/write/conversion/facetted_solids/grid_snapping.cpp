// The grid's collapsed sides and flatness, boundary points moved off collapsed sides, and the
// ring's snapping onto the grid and its diagonal crossings.
#include <algorithm>
#include <cmath>
#include <vector>

#include "catia4/write/conversion/facetted_solids/grid_face_run.h"
#include "catia4/write/conversion/facetted_solids/grid_facets.h"
#include "gco/store/gco_header.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "geometry/facets/base_surface/uv_segments.h"

namespace {

// Grid points closer than this (squared) coincide.
constexpr double COINCIDENT_SQUARED = 1e-10;
constexpr double COLLAPSED_MOVE = 0.1;
// A boundary point this close to a collapsed side is moved off it.
constexpr double COLLAPSED_SIDE_NEAR = 1e-4;
constexpr double FLAT_SINE = 1e-6;
constexpr double FLAT_DISTANCE = 9e-6;

// Points are stored row by row, nv to each i, and the + 2 skips the two doubles ahead of a point's
// three coordinates. The pointer leads into the vector itself, so writing through it changes the
// grid.
double* xyz(std::vector<double>* grid, int nv, int i, int j)
{
    return grid->data() + static_cast<size_t>(i * nv + j) * GRID_POINT_DOUBLES + 2;
}

// The squared distance spares a square root: the limit of 1e-10 corresponds to points less than
// 1e-5 apart.
bool coincide(const double* p, const double* q)
{
    const double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2] < COINCIDENT_SQUARED;
}

void move_tenth(double* p, const double* towards)
{
    for (int c = 0; c < 3; ++c) p[c] += COLLAPSED_MOVE * (towards[c] - p[c]);
}

} // namespace

// Only the first two points of a side are compared, but when they coincide the whole side is
// moved. The sides are handled in turn on the same grid, so a later test or move sees the points
// as earlier moves left them.
int separate_collapsed_grid_sides(std::vector<double>* grid, int nu, int nv, int surface_type)
{
    if (nu < 2 || nv < 2) return COLLAPSED_NONE;
    int code = COLLAPSED_NONE;
    if (coincide(xyz(grid, nv, 0, 0), xyz(grid, nv, 0, 1))) {
        for (int j = 0; j < nv; ++j) move_tenth(xyz(grid, nv, 0, j), xyz(grid, nv, 1, j));
        code = COLLAPSED_U_FIRST;
    }
    if (coincide(xyz(grid, nv, nu - 1, 0), xyz(grid, nv, nu - 1, 1))) {
        for (int j = 0; j < nv; ++j) move_tenth(xyz(grid, nv, nu - 1, j), xyz(grid, nv, nu - 2, j));
        // The u codes add up: 1 for the first side plus 2 for the last gives 3, COLLAPSED_U_BOTH.
        code += COLLAPSED_U_LAST;
    }
    if (surface_type == GCO_SREVOLUTION) return code;
    if (coincide(xyz(grid, nv, 0, 0), xyz(grid, nv, 1, 0))) {
        for (int i = 0; i < nu; ++i) move_tenth(xyz(grid, nv, i, 0), xyz(grid, nv, i, 1));
        // Assigned, not added, so any u code is dropped here. The u sides' points nevertheless
        // stay where they were moved.
        code = COLLAPSED_V_FIRST;
    }
    if (coincide(xyz(grid, nv, 0, nv - 1), xyz(grid, nv, 1, nv - 1))) {
        for (int i = 0; i < nu; ++i) move_tenth(xyz(grid, nv, i, nv - 1), xyz(grid, nv, i, nv - 2));
        // The u codes go no higher than 3, so COLLAPSED_V_FIRST here can only come from the test
        // just above. Any other code is replaced by COLLAPSED_V_LAST.
        code = code == COLLAPSED_V_FIRST ? COLLAPSED_V_BOTH : COLLAPSED_V_LAST;
    }
    return code;
}

// One cell that fails is enough for false. A grid with fewer than two values in either direction
// has no cells and gives true.
bool grid_is_flat(const std::vector<double>& grid, int nu, int nv)
{
    auto P = [&](int i, int j) {
        return grid.data() + static_cast<size_t>(i * nv + j) * GRID_POINT_DOUBLES + 2;
    };
    for (int i = 0; i + 1 < nu; ++i)
        for (int j = 0; j + 1 < nv; ++j) {
            const double* o = P(i, j);
            double a[3], b[3], c[3], n[3];
            for (int k = 0; k < 3; ++k) {
                a[k] = P(i + 1, j)[k] - o[k];
                b[k] = P(i + 1, j + 1)[k] - o[k];
                c[k] = P(i, j + 1)[k] - o[k];
            }
            // The cross product of the cell's first edge and its diagonal. Its length divided by
            // both their lengths is the sine of the angle between them.
            n[0] = a[1] * b[2] - a[2] * b[1];
            n[1] = a[2] * b[0] - a[0] * b[2];
            n[2] = a[0] * b[1] - a[1] * b[0];
            const double ln = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
            const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
            // Zero-length edges and NaN values count as not flat. Passing this test also means ln
            // is above zero, which the division below relies on.
            if (!(la > 0.0 && lb > 0.0 && ln / (la * lb) >= FLAT_SINE)) return false;
            // For a unit square whose corner P(i,j+1) is lifted by 1e-5, n is (0, 0, 1) and the
            // distance is 1e-5, over the 9e-6 allowed, so the cell is not flat.
            if (!(std::fabs((n[0] * c[0] + n[1] * c[1] + n[2] * c[2]) / ln) <= FLAT_DISTANCE))
                return false;
        }
    return true;
}

namespace {

// One side of the grid a boundary point may lie on: the coordinate across it (0 u, 1 v), its
// value and whether it is a first side.
struct Grid_Side {
    int across;
    double value;
    bool first;
};

// A code names either u sides or v sides, so the list holds at most two entries, both across the
// same coordinate. COLLAPSED_NONE gives an empty list.
std::vector<Grid_Side> collapsed_sides(const Face_Ogl_Record* f, int code)
{
    std::vector<Grid_Side> sides;
    const double* U = f->uvals;
    const double* V = f->vvals;
    if (code == COLLAPSED_U_FIRST || code == COLLAPSED_U_BOTH) sides.push_back({0, U[0], true});
    if (code == COLLAPSED_U_LAST || code == COLLAPSED_U_BOTH)
        sides.push_back({0, U[f->nuvals - 1], false});
    if (code == COLLAPSED_V_FIRST || code == COLLAPSED_V_BOTH) sides.push_back({1, V[0], true});
    if (code == COLLAPSED_V_LAST || code == COLLAPSED_V_BOTH)
        sides.push_back({1, V[f->nvvals - 1], false});
    return sides;
}

// A loop as the index of its first point and its number of points. Neighbours wrap round within
// this range.
struct Loop_Span {
    int first, count;
};

// The two output indices are required by the call but not used, since only the yes or no matters
// here.
bool loop_crosses_itself(const double* points, const Loop_Span& l)
{
    int a = 0, b = 0;
    return find_polygon_self_intersection(points + 2 * l.first, l.count, &a, &b) != 0;
}

// The tries of a moved point in turn until its loop does not cross itself; the last try stays.
void untangle_moved_boundary_point(double* points, const Loop_Span& l, double* q, int x,
                                   double side, double near, double mean, double pred, double succ)
{
    const int y = 1 - x;
    const double after_move = q[y];
    // These fractions bring the point back towards the side, leaving 5% and then 1% of the gap.
    // With near at 0.2 and the side at 0, the tries are 0.01 and 0.002.
    const double across[2] = {0.95, 0.99};
    for (double f : across) {
        if (!loop_crosses_itself(points, l)) return;
        q[x] = near + f * (side - near);
        q[y] = (1.0 - f) * mean + f * after_move;
    }
    // Now the point slides along the side while its distance from it stays as the last try above
    // left it. With neighbours at 0 and 1 the positions run 0.5, 0.6, 0.4, 0.7 and so on out to
    // 0.9 and 0.1, so it never passes a neighbour.
    const int ks[10] = {0, 0, 1, -1, 2, -2, 3, -3, 4, -4};
    for (int k : ks) {
        // The test comes before each new try, so a try that worked is kept when the next pass
        // begins.
        if (!loop_crosses_itself(points, l)) return;
        q[y] = mean + k * 0.1 * (succ - pred);
    }
}

void move_off_side(double* points, const Loop_Span& l, int k, const Grid_Side& s)
{
    double* q = points + 2 * k;
    // The negated comparison leaves a NaN coordinate alone as well as a point that is far enough
    // from the side.
    if (!(std::fabs(q[s.across] - s.value) < COLLAPSED_SIDE_NEAR)) return;
    const int end = l.first + l.count;
    const double* a = points + 2 * (k > l.first ? k - 1 : end - 1);
    const double* c = points + 2 * (k + 1 < end ? k + 1 : l.first);
    const int x = s.across, y = 1 - x;
    // The neighbour closer to the side sets how far the point may go: the smaller coordinate for a
    // first side, the larger for a last one. For a side at 0 with neighbours at 0.2 and 0.4, near
    // is 0.2 and the point goes to 0.1.
    const double near = s.first ? std::min(a[x], c[x]) : std::max(a[x], c[x]);
    const double mean = 0.5 * (a[y] + c[y]);
    q[x] = 0.5 * (s.value + near);
    q[y] = mean;
    // q already holds the new position at this point, because the untangling starts by testing it.
    untangle_moved_boundary_point(points, l, q, x, s.value, near, mean, a[y], c[y]);
}

} // namespace

void move_boundary_points_off_collapsed_sides(const Face_Ogl_Record* face, int code, double* points,
                                              const int32_t* flags, int w)
{
    // The points are changed in place, so a point's predecessor may already have been moved when
    // its own turn comes.
    const std::vector<Grid_Side> sides = collapsed_sides(face, code);
    if (sides.empty()) return;
    for (int s = 0; s < w;) {
        int e = s + 1;
        while (e < w && flags[e] != BOUNDARY_LOOP_START) ++e;
        const Loop_Span l{s, e - s};
        // The loop's first point goes last.
        for (int k = s + 1; k <= e; ++k)
            for (const Grid_Side& side : sides) move_off_side(points, l, k < e ? k : s, side);
        s = e;
    }
}

namespace {

// The last grid value within tol of x, scanning while x lies above value - 2 tol; -1 for none.
int last_line_within(const double* g, int n, double x, double tol)
{
    // The values must ascend, because the scan stops at the first line lying 2 tol or more above
    // x. If two lines are both within tol, the later one wins. With lines at 0 and 1 and a tol of
    // 0.01, x = 0.995 gives index 1.
    int found = -1;
    for (int k = 0; k < n && x > g[k] - 2.0 * tol; ++k)
        if (std::fabs(x - g[k]) < tol) found = k;
    return found;
}

// The cell (i, j), the fraction f of the way along its diagonal and the diagonal's v there. An i
// of -1 means that none was found.
struct Diagonal_At {
    int i = -1, j = -1;
    double f = 0.0, v = 0.0;
};

// The first cell diagonal within tol of (u, v) in the column that strictly holds u.
Diagonal_At diagonal_within(const Face_Ogl_Record* face, double u, double v, double tol)
{
    const double* U = face->uvals;
    const double* V = face->vvals;
    for (int i = 0; i + 1 < face->nuvals; ++i) {
        const double f = (u - U[i]) / (U[i + 1] - U[i]);
        // Strict bounds leave out points exactly on a u line, so at most one column passes.
        if (!(f > 0.0 && f < 1.0)) continue;
        for (int j = 0; j + 1 < face->nvvals; ++j) {
            // The tolerance is measured along v only. In a cell with u from 0 to 2 and v from 0 to
            // 4, u = 0.5 gives f = 0.25 and a diagonal v of 1, so a point at v = 1.003 matches
            // with a tol of 0.01.
            const double dv = V[j] + f * (V[j + 1] - V[j]);
            if (std::fabs(dv - v) < tol) return Diagonal_At{i, j, f, dv};
        }
    }
    return Diagonal_At{};
}

// The interval holding x: the last k with g[k] < x, at most n - 2.
int interval_below(const double* g, int n, double x)
{
    // A value on a line goes to the interval below it: with 0, 1, 2 and x = 1 the result is 0.
    // Values under the first line also give 0, and the cap keeps k + 1 a valid index for callers.
    int f = 0;
    for (int k = 0; k + 1 < n; ++k)
        if (g[k] < x) f = k;
    return f;
}

// The record of a ring point on the grid; false when it lies on no line.
bool snapped_ring_record(const Face_Ogl_Record* face, bool quad, const double* q, double du,
                         double dv, Grid_Crossing_Record* r)
{
    const int nu = face->nuvals, nv = face->nvvals;
    const double* U = face->uvals;
    const double* V = face->vvals;
    const int i = last_line_within(U, nu, q[0], du), j = last_line_within(V, nv, q[1], dv);
    r->uv[0] = q[0];
    r->uv[1] = q[1];
    if (i >= 0 && j >= 0) {
        // A grid point is tested first because it lies on both a u and a v line. Its code is the
        // point's index times 3, negated: i = 2, j = 1 with nv = 4 gives -27. The other cases add
        // a piece kind to the positive product.
        r->code = -(i * nv + j) * 3;
        r->uv[0] = U[i];
        r->uv[1] = V[j];
    } else if (i >= 0) {
        const int b = interval_below(V, nv, q[1]);
        r->code = (i * nv + b) * 3 + GRID_U_PIECE;
        // The fraction along the piece of the u line between two v values: with V at 0, 2, 4 and v
        // = 3, b is 1 and the parameter 0.5.
        r->piece_param = (q[1] - V[b]) / (V[b + 1] - V[b]);
        r->uv[0] = U[i];
    } else if (j >= 0) {
        const int a = interval_below(U, nu, q[0]);
        r->code = (a * nv + j) * 3 + GRID_V_PIECE;
        r->piece_param = (q[0] - U[a]) / (U[a + 1] - U[a]);
        r->uv[1] = V[j];
    } else {
        // Flat grids keep their cells whole, so there is no diagonal to lie on in that mode.
        const Diagonal_At d = quad ? Diagonal_At{} : diagonal_within(face, q[0], q[1], dv);
        if (d.i < 0) return false;
        r->code = (d.i * nv + d.j) * 3 + GRID_DIAGONAL;
        r->piece_param = d.f;
        r->uv[1] = d.v;
    }
    return true;
}

} // namespace

void snap_ring_points_to_grid_catia(const Face_Ogl_Record* face, bool quad, double* points,
                                    int npts, const int32_t* flags, double* du, double* dv,
                                    std::vector<Grid_Crossing_Record>* records,
                                    std::vector<int>* snapped_of)
{
    // The tolerances are reduced through the caller's pointers before any point moves, and both
    // passes below use the reduced values.
    reduce_snap_tolerances(points, npts, du, dv);
    const int nu = face->nuvals, nv = face->nvvals;
    // All points are moved in this pass and the records made in a second one, since a record's
    // steps to its neighbours need their final positions.
    for (int k = 0; k < npts; ++k) {
        double* q = points + 2 * k;
        const int i = last_line_within(face->uvals, nu, q[0], *du);
        const int j = last_line_within(face->vvals, nv, q[1], *dv);
        if (i >= 0) q[0] = face->uvals[i];
        if (j >= 0) q[1] = face->vvals[j];
        if (i < 0 && j < 0 && !quad) {
            const Diagonal_At d = diagonal_within(face, q[0], q[1], *dv);
            // Only v changes, so the point keeps its u and meets the diagonal straight above or
            // below.
            if (d.i >= 0) q[1] = d.v;
        }
    }
    // Points that lie on no line or diagonal keep -1, so the array has an entry for each ring
    // point.
    snapped_of->assign(npts, -1);
    for (int k = 0; k < npts; ++k) {
        Grid_Crossing_Record r{};
        if (!snapped_ring_record(face, quad, points + 2 * k, *du, *dv, &r)) continue;
        const double* n = points + 2 * next_in_loop(flags, npts, k);
        const int prev = prev_in_loop(flags, npts, k);
        r.boundary_index = k;
        r.point_number = -1;
        for (int c = 0; c < 2; ++c) {
            // Both steps point in the direction of travel round the loop: from here to the next
            // point, and from the previous point to here.
            r.next_step[c] = n[c] - r.uv[c];
            r.prev_step[c] = r.uv[c] - points[2 * prev + c];
        }
        (*snapped_of)[k] = static_cast<int>(records->size());
        // The index stored above was the size before this push, which is where the record lands.
        // Pushing first would make it one too high.
        records->push_back(r);
    }
}

void add_diagonal_crossing_catia(const Face_Ogl_Record* face, const double* s0, const double* s1,
                                 int seg, int i, int j, double e,
                                 std::vector<Grid_Crossing_Record>* found)
{
    const double* U = face->uvals;
    const double* V = face->vvals;
    const double d0[2] = {U[i], V[j]}, d1[2] = {U[i + 1], V[j + 1]};
    double a = 0.0, b = 0.0;
    int sign = 0;
    if (intersect_segments_2d(s0, s1, d0, d1, &a, &b, &sign) != 0) return;
    // Crossings at an end are dropped: the diagonal's ends are grid points and the segment's ends
    // are points of the ring, neither of which is a crossing inside a cell.
    if (!(a > 0.0 && a < 1.0 && b > 0.0 && b < 1.0)) return;
    const double du = d1[0] - d0[0], dv = d1[1] - d0[1], r2 = du * du + dv * dv;
    // For a point lying e from the diagonal, measured along v, mu and mv are the u and v parts of
    // the perpendicular from it to the diagonal. With du = 3, dv = 4 and e = 0.025, r2 is 25,
    // giving mu = 0.012 and mv = 0.009.
    const double mu = e * du * dv / r2, mv = e * du * du / r2;
    const double X[2] = {s0[0] + a * (s1[0] - s0[0]), s0[1] + a * (s1[1] - s0[1])};
    // Both differences must be within their limits for the crossing to be dropped. Being close in
    // u alone is not enough.
    for (const double* end : {s0, s1})
        if (std::fabs(X[0] - end[0]) <= mu && std::fabs(X[1] - end[1]) <= mv) return;
    Grid_Crossing_Record r{};
    // Coded in the same way as a snapped point on a diagonal in snapped_ring_record, so both kinds
    // of record name the same cell piece.
    r.code = (i * face->nvvals + j) * 3 + GRID_DIAGONAL;
    r.boundary_index = seg;
    r.point_number = -1;
    r.segment_param = a;
    // The fraction runs from P(i,j) to P(i+1,j+1), the same direction as the f of diagonal_within.
    r.piece_param = b;
    for (int c = 0; c < 2; ++c) {
        r.uv[c] = X[c];
        r.next_step[c] = s1[c] - X[c];
        r.prev_step[c] = X[c] - s0[c];
    }
    // A sign of zero is recorded as -1, so sense is 1 or -1 and nothing else.
    r.sense = sign > 0 ? 1 : -1;
    found->push_back(r);
}
