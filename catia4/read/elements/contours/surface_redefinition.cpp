// Surface redefinition: boundary parameters by arc length, the blended grid
// and the bicubic control net through it.
#include "catia4/read/elements/contours/surface_redefinition.h"

#include <cmath>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Samples per span along a boundary, and the collapse test of a boundary (mm).
constexpr int SAMPLES_PER_SPAN = 5;
// Stated in millimetres and divided by units_factor before use, so the test is made in the model's
// own unit.
constexpr double DEGENERATE_MM = 0.001;
// A tangent estimate at most this long (squared) is not normalised.
constexpr double SHORT_TANGENT = 1e-6;

// Indices into every spans[4] array here. The order alternates u and v, unlike the boundary table
// in util_redefine_surf, which lists both u boundaries first.
enum Span { LU_MIN = 0, LV_MIN = 1, LU_MAX = 2, LV_MAX = 3 };

// One boundary: along u at a fixed v, or along v at a fixed u.
struct Boundary {
    const char* name;
    bool along_u;
    double fixed, a, b; // the fixed parameter, the range [a, b] sampled
    int n;
    bool degenerate;
};

// Inverts the arc length numerically: it samples the boundary, sums the chords, then finds the
// parameters where the sum reaches equal shares. values receives n + 1 entries and span the
// average length of one share. n must be at least 1, since the step divides by it.
int sample_boundary(GCO_Data* slots, int id, const Boundary& bd, double* values, double* span)
{
    const int m = SAMPLES_PER_SPAN * bd.n;
    const double h = (bd.b - bd.a) / m;
    *span = 0.0;
    if (bd.degenerate) {
        print_info_message("%s boundary is degenerate\n", bd.name);
        for (int k = 0; k < bd.n; ++k) values[k] = bd.a + k * h;
        values[bd.n] = bd.b;
        return 0;
    }
    std::vector<double> t(m + 1), uv(2 * (m + 1)), p(3 * (m + 1)), length(m + 1, 0.0);
    for (int k = 0; k <= m; ++k) {
        // The last sample takes b itself, so rounding in a + k * h cannot carry it outside the
        // range.
        t[k] = k == m ? bd.b : bd.a + k * h;
        uv[2 * k] = bd.along_u ? t[k] : bd.fixed;
        uv[2 * k + 1] = bd.along_u ? bd.fixed : t[k];
    }
    if (eval_surface_pts(slots, id, m + 1, uv.data(), p.data()) != 0) return -1;
    for (int k = 1; k <= m; ++k) {
        const double* a = &p[3 * (k - 1)];
        const double* b = &p[3 * k];
        length[k] = length[k - 1] +
                    std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                              (b[2] - a[2]) * (b[2] - a[2]));
    }
    *span = length[m] / bd.n;
    values[0] = bd.a;
    // s is kept from one target to the next because the targets only grow, so the whole search is
    // a single pass over the samples.
    int s = 1;
    for (int k = 1; k < bd.n; ++k) {
        // The strict test leaves length[s - 1] <= target < length[s], so the divisor below is
        // positive and stretches of zero length are stepped over. With n = 2 and a total of 10 the
        // target is 5; if length[3] = 4 and length[4] = 6, the value lies halfway between t[3] and
        // t[4].
        const double target = k * length[m] / bd.n;
        while (s <= m && !(length[s] > target)) ++s;
        // s passes m when no sum exceeds the target, as when all the samples coincide; the value
        // is then the end of the range.
        values[k] = s > m ? bd.b
                          : t[s - 1] + (t[s] - t[s - 1]) * (target - length[s - 1]) /
                                           (length[s] - length[s - 1]);
    }
    values[bd.n] = bd.b;
    return 0;
}

struct V3 {
    double x, y, z;
};
V3 operator+(V3 a, V3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(double s, V3 a)
{
    return {s * a.x, s * a.y, s * a.z};
}
double length_squared(V3 a)
{
    return a.x * a.x + a.y * a.y + a.z * a.z;
}

// The grid and the net of one redefinition.
struct Net {
    int nu, nv;
    const double* grid;
    double* net;
    V3 P(int i, int j) const
    {
        // Rows run along u, so i counts in v and j in u. With nu = 3, P(2, 1) starts at double 3 *
        // (2 * 4 + 1) = 27.
        const double* p = grid + 3 * (static_cast<long long>(i) * (nu + 1) + j);
        return {p[0], p[1], p[2]};
    }
    void put(int row, int col, V3 v) const
    {
        // Each grid node owns a 2 x 2 block of poles, rows 2i and 2i + 1 by columns 2j and 2j + 1,
        // which makes a row 2nu + 2 poles wide.
        double* q = net + 4 * (static_cast<long long>(row) * (2 * nu + 2) + col);
        q[0] = v.x;
        q[1] = v.y;
        q[2] = v.z;
        q[3] = 1.0;
    }
};

// From node p0 towards its next two nodes.
V3 one_sided(V3 p0, V3 p1, V3 p2, bool halved)
{
    // Twice the derivative at p0 of the parabola through three evenly spaced nodes. Coordinates 0,
    // 3, 8 give 12 - 0 - 8 = 4, halved 2. The factor cancels in scaled() unless the vector is too
    // short to be normalised.
    const V3 t = 4.0 * p1 - 3.0 * p0 - p2;
    return halved ? 0.5 * t : t;
}

// T scaled to the length L / 3 (only divided by 3 when T is very short).
V3 scaled(V3 t, double length)
{
    // A third of the derivative is the distance from a cubic's end point to its next pole. A
    // tangent of length 4 with span length 6 is multiplied by 0.5 and comes out 2 long.
    const double l2 = length_squared(t);
    return l2 > SHORT_TANGENT ? (length / std::sqrt(l2) / 3.0) * t : (length / 3.0) * t;
}

// Span length along u at grid row i, linear between the two u boundaries. With nv = 4 and lengths
// 8 and 12, row 1 gives (3 * 8 + 12) / 4 = 9.
double lu_of(int i, int nv, const double spans[4])
{
    return ((nv - i) * spans[LU_MIN] + i * spans[LU_MAX]) / nv;
}

double lv_of(int j, int nu, const double spans[4])
{
    return ((nu - j) * spans[LV_MIN] + j * spans[LV_MAX]) / nu;
}

} // namespace

int util_redefine_surf(GCO_Data* slots, int id, int nu, int nv, double* u_min, double* v_min,
                       double* u_max, double* v_max, double spans[4])
{
    if (!slots[id].header || slots[id].header->entity_type != GCO_PSURFACE || !slots[id].entity)
        return -1;
    int ud = 0, vd = 0;
    UvBox box;
    psurface_degenerate_flags(static_cast<GCO_Psurface*>(slots[id].entity),
                              DEGENERATE_MM / units_factor, &ud, &vd, &box);
    print_info_message("util_redefine_surf udegen %d vdegen %d\n", ud, vd);
    print_info_message("uvexts %f %f %f %f\n", box.umin, box.vmin, box.umax, box.vmax);
    // A flag of 1 marks the minimum side, 2 the maximum and 3 both. vd goes with the boundaries
    // along u, because each of those lies at a fixed v.
    const Boundary boundaries[4] = {
        {"u_min", true, box.vmin, box.umin, box.umax, nu, vd == 1 || vd == 3},
        {"u_max", true, box.vmax, box.umin, box.umax, nu, vd == 2 || vd == 3},
        {"v_min", false, box.umin, box.vmin, box.vmax, nv, ud == 1 || ud == 3},
        {"v_max", false, box.umax, box.vmin, box.vmax, nv, ud == 2 || ud == 3}};
    // Both pointer tables must keep the order of the boundary table, as one index k runs through
    // all three.
    double* values[4] = {u_min, u_max, v_min, v_max};
    double* span_of[4] = {&spans[LU_MIN], &spans[LU_MAX], &spans[LV_MIN], &spans[LV_MAX]};
    for (int k = 0; k < 4; ++k)
        if (sample_boundary(slots, id, boundaries[k], values[k], span_of[k]) != 0) return -1;
    return 0;
}

int blend_boundary_grid(GCO_Data* slots, int id, int nu, int nv, const double* u_min,
                        const double* v_min, const double* u_max, const double* v_max, double* grid)
{
    const double urange = u_min[nu] - u_min[0], vrange = v_min[nv] - v_min[0];
    std::vector<double> uv(2 * (nu + 1));
    for (int i = 0; i <= nv; ++i) {
        const double g = vrange != 0.0 ? (v_max[i] - v_min[i]) / vrange : 0.0;
        for (int j = 0; j <= nu; ++j) {
            const double f = urange != 0.0 ? (u_max[j] - u_min[j]) / urange : 0.0;
            const double denominator = 1.0 - f * g;
            // Each grid point is where the lines u = u_min[j] + f * v and v = v_min[i] + g * u
            // cross; a zero denominator means they are parallel. With ranges 0 to 1, u_min[j] =
            // 0.4, u_max[j] = 0.6 and both v values 0.5, f is 0.2 and g is 0, giving (0.5, 0.5).
            if (denominator == 0.0) return -1;
            uv[2 * j] = (u_min[j] + f * v_min[i]) / denominator;
            uv[2 * j + 1] = (v_min[i] + g * u_min[j]) / denominator;
        }
        if (eval_surface_pts(slots, id, nu + 1, uv.data(),
                             grid + 3 * static_cast<long long>(i) * (nu + 1)) != 0)
            return -1;
    }
    return 0;
}

// Reads two nodes inwards from each corner, so nu and nv must be at least 2; the boundary blocks
// need the same.
void bicubic_corner_blocks(int nu, int nv, const double* grid, const double spans[4], double* net)
{
    const Net g{nu, nv, grid, net};
    for (int ci = 0; ci < 2; ++ci)
        for (int cj = 0; cj < 2; ++cj) {
            // di and dj step into the grid from either end, so tu and tv point inwards at all four
            // corners and are always added.
            const int i = ci ? nv : 0, j = cj ? nu : 0, di = ci ? -1 : 1, dj = cj ? -1 : 1;
            const V3 p = g.P(i, j);
            const V3 tu = scaled(one_sided(p, g.P(i, j + dj), g.P(i, j + 2 * dj), true),
                                 spans[ci ? LU_MAX : LU_MIN]);
            const V3 tv = scaled(one_sided(p, g.P(i + di, j), g.P(i + 2 * di, j), true),
                                 spans[cj ? LV_MAX : LV_MIN]);
            const int outer_row = ci ? 2 * nv + 1 : 0, inner_row = ci ? 2 * nv : 1;
            const int outer_col = cj ? 2 * nu + 1 : 0, inner_col = cj ? 2 * nu : 1;
            g.put(outer_row, outer_col, p);
            g.put(outer_row, inner_col, p + tu);
            g.put(inner_row, outer_col, p + tv);
            g.put(inner_row, inner_col, p + tu + tv);
        }
}

void bicubic_boundary_blocks(int nu, int nv, const double* grid, const double spans[4], double* net)
{
    const Net g{nu, nv, grid, net};
    for (int side = 0; side < 2; ++side) {
        const int i = side ? nv : 0, di = side ? -1 : 1;
        const int outer = side ? 2 * nv + 1 : 0, inner = side ? 2 * nv : 1;
        for (int j = 1; j < nu; ++j) {
            const V3 p = g.P(i, j);
            // Along the edge the tangent is the difference of the two neighbours, and the poles at
            // p - tu and p + tu have the node as their midpoint. The node itself is not stored.
            const V3 tu = scaled(g.P(i, j + 1) - g.P(i, j - 1), spans[side ? LU_MAX : LU_MIN]);
            const V3 tv =
                scaled(one_sided(p, g.P(i + di, j), g.P(i + 2 * di, j), true), lv_of(j, nu, spans));
            g.put(outer, 2 * j, p - tu);
            g.put(outer, 2 * j + 1, p + tu);
            g.put(inner, 2 * j, p - tu + tv);
            g.put(inner, 2 * j + 1, p + tu + tv);
        }
    }
    for (int side = 0; side < 2; ++side) {
        const int j = side ? nu : 0, dj = side ? -1 : 1;
        const int outer = side ? 2 * nu + 1 : 0, inner = side ? 2 * nu : 1;
        // Starts at 1 and stops before nv because the corner blocks already hold the end nodes.
        for (int i = 1; i < nv; ++i) {
            const V3 p = g.P(i, j);
            const V3 tu = scaled(one_sided(p, g.P(i, j + dj), g.P(i, j + 2 * dj), false),
                                 lu_of(i, nv, spans));
            const V3 tv = scaled(g.P(i + 1, j) - g.P(i - 1, j), spans[side ? LV_MAX : LV_MIN]);
            g.put(2 * i, outer, p - tv);
            g.put(2 * i + 1, outer, p + tv);
            g.put(2 * i, inner, p - tv + tu);
            g.put(2 * i + 1, inner, p + tv + tu);
        }
    }
}

void bicubic_interior_blocks(int nu, int nv, const double* grid, const double spans[4], double* net)
{
    const Net g{nu, nv, grid, net};
    for (int i = 1; i < nv; ++i)
        for (int j = 1; j < nu; ++j) {
            const V3 p = g.P(i, j);
            // Scaled to length 1 / 3 only; the span lengths are applied per pole below, since they
            // differ within the block.
            const V3 tu = scaled(g.P(i, j + 1) - g.P(i, j - 1), 1.0);
            const V3 tv = scaled(g.P(i + 1, j) - g.P(i - 1, j), 1.0);
            const double lu = lu_of(i, nv, spans), lv = lv_of(j, nu, spans);
            // Half the change in span length between the neighbouring rows. For lengths 8 and 12
            // over nv = 4, du is 1, so at row 1, where lu is 9, the block's first row uses 8 and
            // its second 10.
            const double du = (lu_of(i + 1, nv, spans) - lu_of(i - 1, nv, spans)) / 2.0;
            const double dv = (lv_of(j + 1, nu, spans) - lv_of(j - 1, nu, spans)) / 2.0;
            // The offsets of the four poles cancel in sum, so their average stays at the node.
            g.put(2 * i, 2 * j, p - (lu - du) * tu - (lv - dv) * tv);
            g.put(2 * i, 2 * j + 1, p + (lu - du) * tu - (lv + dv) * tv);
            g.put(2 * i + 1, 2 * j, p - (lu + du) * tu + (lv - dv) * tv);
            g.put(2 * i + 1, 2 * j + 1, p + (lu + du) * tu + (lv + dv) * tv);
        }
}

int grid_to_bicubic_net(int nu, int nv, const double* grid, const double spans[4], double* net)
{
    // The three calls write separate blocks that together fill the whole net, so their order does
    // not matter.
    bicubic_corner_blocks(nu, nv, grid, spans, net);
    bicubic_boundary_blocks(nu, nv, grid, spans, net);
    bicubic_interior_blocks(nu, nv, grid, spans, net);
    return 0;
}
