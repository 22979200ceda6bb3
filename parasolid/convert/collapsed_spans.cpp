/*
 * Searches the first and last line of control points in both directions of a surface for a break
 * of multiplicity equal to the degree whose following points all coincide with it. Such a span
 * goes to the spreading routine, which moves its points in small steps towards the nearest
 * distinct points on either side. Points are edited in place in the surface's rows, so the second
 * direction sees corners the first may have moved. A failure ends the search at once.
 */
#include "parasolid/convert/collapsed_spans.h"

#include <cmath>
#include <cstdlib>

#include "gco/store/surface_records.h"
#include "maths/bspline_basis.h"

namespace {

// Point j of a boundary line.
double* line_point(GCO_Psurface* ps, int direction, int line, int j)
{
    return direction == 1 ? ps->rows[line] + 4 * j : ps->rows[j] + 4 * line;
}

// The test is per coordinate, so an offset of 0.9 tol in each of x, y and z passes here although
// its length, about 1.56 tol, counts as distinct in distinct_neighbour.
bool within(const double* a, const double* b, double tol)
{
    for (int c = 0; c < 3; ++c)
        if (std::fabs(a[c] - b[c]) > tol) return false;
    return true;
}

// The first point from `from` stepping by `step` (while the index stays inside lo .. hi) that
// lies farther than tol from point ref: its unit direction, distance and the points passed.
bool distinct_neighbour(GCO_Psurface* ps, int direction, int line, int ref, int from, int step,
                        int lo, int hi, double tol, double* D, double* L, int* passed)
{
    const double* P = line_point(ps, direction, line, ref);
    *passed = 0;
    for (int j = from; j >= lo && j <= hi; j += step) {
        const double* Q = line_point(ps, direction, line, j);
        const double w[3] = {Q[0] - P[0], Q[1] - P[1], Q[2] - P[2]};
        const double len = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        if (len > tol) {
            for (int c = 0; c < 3; ++c) D[c] = w[c] / len;
            *L = len;
            return true;
        }
        ++*passed;
    }
    return false;
}

// Points base + sign j (j = 1 .. k) moved by j x step along D.
void move_points(GCO_Psurface* ps, int direction, int line, int base, int sign, int k, double L,
                 const double* D, double tol)
{
    // With room to spare the steps are 2 tol, otherwise they divide L evenly, so the last point
    // stays short of the neighbour. For k = 2 and tol = 0.001, L = 1 gives steps of 0.002 and L =
    // 0.003 gives 0.001.
    const double step = L > (2.0 * k + 2.0) * tol ? 2.0 * tol : L / (k + 1);
    for (int j = 1; j <= k; ++j) {
        double* P = line_point(ps, direction, line, base + sign * j);
        for (int c = 0; c < 3; ++c) P[c] += j * step * D[c];
    }
}

// The boundary lines of one direction searched for collapsed spans: 1, 0, or -1.
int fix_direction(GCO_Psurface* ps, double tol, int direction)
{
    const int p = direction == 1 ? ps->degree_u : ps->degree_v;
    const int n = direction == 1 ? ps->ncols : ps->nrows;
    const int lines = direction == 1 ? ps->nrows : ps->ncols;
    const double* knots = direction == 1 ? ps->uknots : ps->vknots;
    if (knots == nullptr || p < 1 || n < 2 || lines < 1) return 0;
    int count = 0;
    double* values = nullptr;
    int* mults = nullptr;
    distinct_knots_with_mults(knots, n + p - 1, &count, &values, &mults);
    int result = 0;
    const int boundary[2] = {0, lines - 1};
    for (int b = 0; b < 2 && result >= 0 && count > 0; ++b) {
        int c = mults[0];
        for (int k = 1; k < count - 1 && result >= 0; ++k) {
            // A break of multiplicity p puts point c on the boundary curve. With degree 3 and
            // knots 0 0 0 1 1 1 2 2 2 there are 7 points, c is 3 at the middle break, and points 4
            // to 6 are compared with point 3.
            bool collapsed = mults[k] == p && c + p < n;
            const double* P = line_point(ps, direction, boundary[b], c);
            for (int j = c + 1; collapsed && j <= c + p; ++j)
                collapsed = within(line_point(ps, direction, boundary[b], j), P, tol);
            if (collapsed)
                result = spread_collapsed_psurface_span(ps, tol, direction, boundary[b], c) == 0
                             ? 1
                             : -1;
            c += mults[k];
        }
        if (b == 0 && lines == 1) break;
    }
    std::free(values);
    std::free(mults);
    return result;
}

} // namespace

int spread_collapsed_psurface_span(GCO_Psurface* ps, double tol, int direction, int line, int c)
{
    const int p = direction == 1 ? ps->degree_u : ps->degree_v;
    const int n = direction == 1 ? ps->ncols : ps->nrows;
    const int h = p / 2, base = c + h - 1;
    double D1[3], D2[3], L1 = 0.0, L2 = 0.0;
    int passed = 0;
    // Backward: j = 1 while j < c - 1, so points c - 1 down to 2.
    if (!distinct_neighbour(ps, direction, line, c, c - 1, -1, 2, c - 1, tol, D1, &L1, &passed))
        return -1;
    // Counting the passed points makes the moves reach back to point c - passed, the earliest
    // coincident one. Degree 3 gives h = 1 and base = c, so nothing moves backward unless earlier
    // points coincide too.
    const int k1 = h - 1 + passed;
    move_points(ps, direction, line, base, -1, k1, L1, D1, tol);
    const int q = c + p - 1;
    if (!distinct_neighbour(ps, direction, line, q, q + 1, 1, q + 1, n - 1, tol, D2, &L2, &passed))
        return -1;
    const int k2 = p - h + passed;
    move_points(ps, direction, line, base, 1, k2, L2, D2, tol);
    if (ps->eval_cache != nullptr) free_psurface_eval_data(&ps->eval_cache);
    return 0;
}

int fix_psurface_collapsed_spans(GCO_Psurface* ps, double tol)
{
    if (ps == nullptr || ps->kind != 'n' || ps->rows == nullptr) return 0;
    int result = 0;
    for (int direction = 1; direction <= 2; ++direction) {
        const int r = fix_direction(ps, tol, direction);
        if (r < 0) return -1;
        if (r > 0) result = 1;
    }
    return result;
}
