#include "geometry/surfaces/projection/psurface_nearest.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/projection/psurface_point_eval.h"
#include "maths/bspline_basis.h"

namespace {

// A region is searched only while its bound lies below the best distance by
// more than this (relative): answers nearer by less are not told apart.
constexpr double kPruneMargin = 1e-11;
// Bezier patches are quartered until their net is nearly bilinear (every
// pole within this fraction of the patch's size of the bilinear surface of
// its corners) or this deep below the span.
constexpr double kFlatness = 0.02;
constexpr int kMaxDepth = 8;
// Quarters of a net without a hull (a weight not positive) are searched from
// this depth on by descents alone.
constexpr int kMaxDepthUnbounded = 4;
constexpr int kNewtonIterations = 60;
constexpr int kLineSearchHalvings = 40;
// A descent ends after a Newton step this small against the box.
constexpr double kSettled = 1e-13;
constexpr double kRounding = 1e-15;

// ---- evaluation with second derivatives

struct Direction_Basis {
    double b[3 * (kBsplineMaxDegree + 1)];
    int first;
};

int basis_of(const double* K, int m, int p, double t, Direction_Basis* d)
{
    d->first = -1;
    return eval_bspline_basis_with_hint(m, p, K, t, 2, d->b, &d->first);
}

} // namespace

int eval_psurface_second_derivs(const double* uv, const GCO_Psurface* ps, double* out)
{
    const Psurface_Projection_Workspace& w = psurface_projection_workspace();
    if (!ps || w.surface != ps) return -1;
    const int pu = ps->degree_u, pv = ps->degree_v;
    Direction_Basis bu, bv;
    if (basis_of(w.u_knots, w.u_count, pu, uv[0], &bu) != 0 ||
        basis_of(w.v_knots, w.v_count, pv, uv[1], &bv) != 0)
        return -1;
    const int fu = std::clamp(bu.first, 0, ps->ncols - pu - 1);
    const int fv = std::clamp(bv.first, 0, ps->nrows - pv - 1);
    // homogeneous sums: A, Au, Av, Auu, Auv, Avv, each (x, y, z, w)
    double A[6][4] = {};
    const bool rational = ps->rational != 0;
    for (int l = 0; l <= pv; ++l) {
        const double* row = ps->rows[fv + l] + 4 * fu;
        const double nv[3] = {bv.b[l], bv.b[pv + 1 + l], bv.b[2 * (pv + 1) + l]};
        for (int i = 0; i <= pu; ++i) {
            const double* Q = row + 4 * i;
            const double wt = rational ? Q[3] : 1.0;
            const double H[4] = {wt * Q[0], wt * Q[1], wt * Q[2], wt};
            const double nu[3] = {bu.b[i], bu.b[pu + 1 + i], bu.b[2 * (pu + 1) + i]};
            const double c[6] = {nu[0] * nv[0], nu[1] * nv[0], nu[0] * nv[1],
                                 nu[2] * nv[0], nu[1] * nv[1], nu[0] * nv[2]};
            for (int k = 0; k < 6; ++k)
                for (int e = 0; e < 4; ++e) A[k][e] += c[k] * H[e];
        }
    }
    const double W = A[0][3];
    if (W == 0.0 || !std::isfinite(W)) return -1;
    double S[6][3];
    for (int e = 0; e < 3; ++e) {
        S[0][e] = A[0][e] / W;
        S[1][e] = (A[1][e] - S[0][e] * A[1][3]) / W;
        S[2][e] = (A[2][e] - S[0][e] * A[2][3]) / W;
        S[3][e] = (A[3][e] - 2 * S[1][e] * A[1][3] - S[0][e] * A[3][3]) / W;
        S[4][e] = (A[4][e] - S[1][e] * A[2][3] - S[2][e] * A[1][3] - S[0][e] * A[4][3]) / W;
        S[5][e] = (A[5][e] - 2 * S[2][e] * A[2][3] - S[0][e] * A[5][3]) / W;
    }
    const double O[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
    for (int k = 0; k < 6; ++k)
        for (int e = 0; e < 3; ++e) out[3 * k + e] = S[k][e] + (k == 0 ? O[e] : 0.0);
    return 0;
}

namespace {

double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// ---- the spans of one direction

// A non-empty span and the parameter interval its polynomial covers: the
// first and last spans reach the ends of the knot vector (the evaluator
// extrapolates them there), and a span too short to be told from its
// neighbour is covered by the one before it.
struct Span {
    int first; // first pole
    double lo, hi;
};

struct Direction {
    const double* K;
    int m, p, n;
    std::vector<Span> spans;
};

Direction direction_of(const double* K, int m, int p, int n)
{
    Direction d{K, m, p, n, {}};
    const double eps = 1e-7 * (K[m - 1] - K[0]);
    for (int s = 0; s <= n - p - 1; ++s)
        if (K[s + p] > K[s + p - 1] + eps) d.spans.push_back(Span{s, K[s + p - 1], K[s + p]});
    if (d.spans.empty()) return d;
    for (size_t i = 0; i + 1 < d.spans.size(); ++i) d.spans[i].hi = d.spans[i + 1].lo;
    d.spans.front().lo = K[0];
    d.spans.back().hi = K[m - 1];
    return d;
}

// ---- Bezier patches

// The Bezier net of one span patch in homogeneous coordinates (w x, w y,
// w z, w): p + 1 columns along u by q + 1 rows along v, over a parameter
// rectangle, held in the search's arena.
struct Patch {
    int p, q;
    double u0, u1, v0, v1;
    double* H;
    double* at(int row, int col) const { return H + 4 * (row * (p + 1) + col); }
    int count() const { return (p + 1) * (q + 1); }
};

// The Bezier points on [a, b] of the polynomial of the span of first pole
// s, from its p + 1 poles (stride doubles apart, in place). Blossoms: pole k
// is f(t[k+1] .. t[k+p]) with t[k] = K[s + k - 1]; the a's come in from the
// left (one level of de Boor's scheme each, the last point of level r being
// f(a^r, t[p+1] .. t[2p-r])), then the b's from the right, the point at j
// after level j being f(a^(p-j), b^j), Bezier point j.
void span_to_bezier(const double* K, int p, int s, double a, double b, double* d, int stride)
{
    const double* t = K + s - 1; // t[k] for k = 1 .. 2p
    double e[4 * (kBsplineMaxDegree + 1)];
    auto D = [&](int k) { return d + k * stride; };
    for (int c = 0; c < 4; ++c) e[4 * p + c] = D(p)[c];
    for (int r = 1; r <= p; ++r) {
        for (int k = p; k >= r; --k) {
            const double lo = t[k], hi = t[k + p - r + 1];
            const double x = (a - lo) / (hi - lo);
            for (int c = 0; c < 4; ++c) D(k)[c] = (1 - x) * D(k - 1)[c] + x * D(k)[c];
        }
        for (int c = 0; c < 4; ++c) e[4 * (p - r) + c] = D(p)[c];
    }
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const double x = (b - a) / (t[p + j - r + 1] - a);
            for (int c = 0; c < 4; ++c)
                e[4 * j + c] = x * e[4 * j + c] + (1 - x) * e[4 * (j - 1) + c];
        }
    for (int j = 0; j <= p; ++j)
        for (int c = 0; c < 4; ++c) D(j)[c] = e[4 * j + c];
}

void span_patch(const GCO_Psurface* ps, const Direction& du, const Direction& dv, const Span& su,
                const Span& sv, Patch* b)
{
    const int p = du.p, q = dv.p;
    *b = Patch{p, q, su.lo, su.hi, sv.lo, sv.hi, b->H};
    const bool rational = ps->rational != 0;
    for (int l = 0; l <= q; ++l) {
        const double* row = ps->rows[sv.first + l] + 4 * su.first;
        for (int i = 0; i <= p; ++i) {
            const double w = rational ? row[4 * i + 3] : 1.0;
            double* h = b->at(l, i);
            for (int e = 0; e < 3; ++e) h[e] = w * row[4 * i + e];
            h[3] = w;
        }
        span_to_bezier(du.K, p, su.first, su.lo, su.hi, b->at(l, 0), 4);
    }
    for (int i = 0; i <= p; ++i)
        span_to_bezier(dv.K, q, sv.first, sv.lo, sv.hi, b->at(0, i), 4 * (p + 1));
}

// de Casteljau at the middle of a run of count points, stride apart: the
// first half in place, the second into other.
void halve(double* pts, int count, int stride, double* other)
{
    const int n = count - 1;
    for (int e = 0; e < 4; ++e) other[n * stride + e] = pts[n * stride + e];
    for (int r = 1; r <= n; ++r) {
        for (int j = n; j >= r; --j)
            for (int e = 0; e < 4; ++e)
                pts[j * stride + e] = 0.5 * (pts[j * stride + e] + pts[(j - 1) * stride + e]);
        for (int e = 0; e < 4; ++e) other[(n - r) * stride + e] = pts[n * stride + e];
    }
}

// The four quarters of b into out (their nets already placed): low u low v,
// high u low v, low u high v, high u high v.
void quarter(const Patch& b, Patch* out)
{
    const double um = 0.5 * (b.u0 + b.u1), vm = 0.5 * (b.v0 + b.v1);
    const size_t n = 4 * (size_t)b.count();
    for (int k = 0; k < 4; ++k) {
        out[k] = Patch{b.p,
                       b.q,
                       k % 2 ? um : b.u0,
                       k % 2 ? b.u1 : um,
                       k / 2 ? vm : b.v0,
                       k / 2 ? b.v1 : vm,
                       out[k].H};
    }
    std::copy(b.H, b.H + n, out[0].H);
    for (int l = 0; l <= b.q; ++l) halve(out[0].at(l, 0), b.p + 1, 4, out[1].at(l, 0));
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i <= b.p; ++i)
            halve(out[k].at(0, i), b.q + 1, 4 * (b.p + 1), out[2 + k].at(0, i));
}

// ---- distance bounds

// Distance from D to the box [lo, hi].
double box_distance(const double* D, const double* lo, const double* hi)
{
    double s = 0;
    for (int e = 0; e < 3; ++e) {
        const double g = D[e] < lo[e] ? lo[e] - D[e] : (D[e] > hi[e] ? D[e] - hi[e] : 0.0);
        s += g * g;
    }
    return std::sqrt(s);
}

// Cartesian points, 3 doubles each, with their net's corners: c[0] at the
// low ends of both directions, c[1] at the high end of the first, c[2] at
// the high end of the second, c[3] at both high ends.
struct Points {
    const double* X;
    int n;
    const double* c[4];
};

double axis_box_bound(const double* D, const Points& x)
{
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int k = 0; k < x.n; ++k)
        for (int e = 0; e < 3; ++e) {
            lo[e] = std::min(lo[e], x.X[3 * k + e]);
            hi[e] = std::max(hi[e], x.X[3 * k + e]);
        }
    return box_distance(D, lo, hi);
}

// The distance from D to the box of the points along the frame of their
// corners (first axis along the first direction, third along the normal);
// 0 when the corners give no frame.
double frame_box_bound(const double* D, const Points& x)
{
    double eu[3], ev[3], nn[3];
    for (int e = 0; e < 3; ++e) {
        eu[e] = (x.c[1][e] - x.c[0][e]) + (x.c[3][e] - x.c[2][e]);
        ev[e] = (x.c[2][e] - x.c[0][e]) + (x.c[3][e] - x.c[1][e]);
    }
    nn[0] = eu[1] * ev[2] - eu[2] * ev[1];
    nn[1] = eu[2] * ev[0] - eu[0] * ev[2];
    nn[2] = eu[0] * ev[1] - eu[1] * ev[0];
    const double ln = std::sqrt(dot3(nn, nn)), lu = std::sqrt(dot3(eu, eu));
    if (!(ln > 1e-300 && lu > 1e-300)) return 0.0;
    double axes[3][3];
    for (int e = 0; e < 3; ++e) {
        axes[0][e] = eu[e] / lu;
        axes[2][e] = nn[e] / ln;
    }
    axes[1][0] = axes[2][1] * axes[0][2] - axes[2][2] * axes[0][1];
    axes[1][1] = axes[2][2] * axes[0][0] - axes[2][0] * axes[0][2];
    axes[1][2] = axes[2][0] * axes[0][1] - axes[2][1] * axes[0][0];
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300}, fD[3];
    for (int k = 0; k < x.n; ++k)
        for (int a = 0; a < 3; ++a) {
            const double y = dot3(axes[a], &x.X[3 * k]);
            lo[a] = std::min(lo[a], y);
            hi[a] = std::max(hi[a], y);
        }
    for (int a = 0; a < 3; ++a) fD[a] = dot3(axes[a], D);
    return box_distance(fD, lo, hi);
}

// A lower bound of the distance from D to the hull of the points: that to
// their axis box, or when that does not reach cut, to their box along the
// frame of their corners.
double hull_bound(const double* D, const Points& x, double cut)
{
    const double a = axis_box_bound(D, x);
    if (!(a < cut)) return a;
    return std::max(a, frame_box_bound(D, x));
}

// The Cartesian points of a patch into X; false when a weight is not
// positive.
bool patch_points(const Patch& b, double* X, Points* out)
{
    const int n = b.count();
    for (int k = 0; k < n; ++k) {
        const double* h = b.H + 4 * k;
        if (!(h[3] > 0)) return false;
        for (int e = 0; e < 3; ++e) X[3 * k + e] = h[e] / h[3];
    }
    const int p = b.p, q = b.q;
    *out = Points{X, n, {X, X + 3 * p, X + 3 * q * (p + 1), X + 3 * (q * (p + 1) + p)}};
    return true;
}

// Whether every point of a net lies within kFlatness of the net's size from
// the bilinear surface of its corners.
bool nearly_bilinear(const Points& x, int p, int q)
{
    double size2 = 0, dev2 = 0;
    for (int e = 0; e < 3; ++e) {
        size2 = std::max(size2, (x.c[3][e] - x.c[0][e]) * (x.c[3][e] - x.c[0][e]));
        size2 = std::max(size2, (x.c[1][e] - x.c[2][e]) * (x.c[1][e] - x.c[2][e]));
    }
    for (int l = 0; l <= q; ++l)
        for (int i = 0; i <= p; ++i) {
            const double s = (double)i / p, t = (double)l / q;
            double g = 0;
            for (int e = 0; e < 3; ++e) {
                const double y = (1 - s) * (1 - t) * x.c[0][e] + s * (1 - t) * x.c[1][e] +
                                 (1 - s) * t * x.c[2][e] + s * t * x.c[3][e];
                const double d = x.X[3 * (l * (p + 1) + i) + e] - y;
                g += d * d;
            }
            dev2 = std::max(dev2, g);
        }
    return dev2 <= kFlatness * kFlatness * 3 * size2;
}

// ---- the search

struct Search {
    const double* P;
    const GCO_Psurface* ps;
    double D[3]; // P less the origin
    Direction du, dv;
    double lo[2], hi[2];
    double best;
    double best_uv[2];
    bool refined;  // best comes from a descent (or is the known point)
    bool found;    // best is nearer than the known point
    double* arena; // the nets of a patch and its quarters at each depth
    double* X;     // Cartesian points of one net
    double cut() const { return best * (1 - kPruneMargin); }
};

void offer(Search* s, double d, double u, double v, bool refined)
{
    if (!(d < s->best)) return;
    s->best = d;
    s->best_uv[0] = u;
    s->best_uv[1] = v;
    s->refined = refined;
    s->found = true;
}

// A step of the descent on the free directions: Newton's where the Hessian
// of the squared distance is positive, else Gauss-Newton's. False when
// there is no step to take.
bool descent_step(const double* E, const double* r, const double* g, const bool* free_dir,
                  double* step)
{
    const double* Su = E + 3;
    const double* Sv = E + 6;
    const double a = dot3(Su, Su), b = dot3(Su, Sv), c = dot3(Sv, Sv);
    const double Huu = a + dot3(E + 9, r), Huv = b + dot3(E + 12, r), Hvv = c + dot3(E + 15, r);
    step[0] = step[1] = 0;
    if (free_dir[0] && free_dir[1]) {
        double h[3] = {Huu, Huv, Hvv};
        double det = h[0] * h[2] - h[1] * h[1];
        if (!(h[0] > 0 && det > 1e-14 * (a * c + 1e-300))) {
            const double mu = 1e-12 * (a + c);
            h[0] = a + mu, h[1] = b, h[2] = c + mu;
            det = h[0] * h[2] - h[1] * h[1];
        }
        if (!(det > 0)) return false;
        step[0] = -(h[2] * g[0] - h[1] * g[1]) / det;
        step[1] = -(h[0] * g[1] - h[1] * g[0]) / det;
        return true;
    }
    for (int k = 0; k < 2; ++k) {
        if (!free_dir[k]) continue;
        double h = k == 0 ? Huu : Hvv;
        if (!(h > 0)) h = k == 0 ? a : c;
        if (!(h > 0)) return false;
        step[k] = -g[k] / h;
        return true;
    }
    return false;
}

// Where a descent stands: uv, the evaluation there, P's offset and the
// squared distance.
struct Descent {
    double uv[2];
    double E[18];
    double r[3];
    double f;
};

// The longest part of step (halved up to `halvings` times) that lowers the
// squared distance, kept in the box.
bool line_search(const Search& s, const double* step, int halvings, Descent* d)
{
    double t = 1;
    for (int h = 0; h < halvings; ++h, t *= 0.5) {
        double x[2];
        for (int k = 0; k < 2; ++k) x[k] = std::clamp(d->uv[k] + t * step[k], s.lo[k], s.hi[k]);
        if (x[0] == d->uv[0] && x[1] == d->uv[1]) return false;
        double F[18];
        if (eval_psurface_second_derivs(x, s.ps, F) != 0) continue;
        const double q[3] = {F[0] - s.P[0], F[1] - s.P[1], F[2] - s.P[2]};
        const double fq = dot3(q, q);
        if (!(fq < d->f)) continue;
        d->uv[0] = x[0], d->uv[1] = x[1];
        std::copy(F, F + 18, d->E);
        std::copy(q, q + 3, d->r);
        d->f = fq;
        return true;
    }
    return false;
}

// Descent on the squared distance from uv, kept in the box: Newton steps,
// and scaled gradient steps where a Newton step cannot lower it, until a
// step is below rounding of the box. The distance reached, or a huge value
// when the surface cannot be evaluated.
double descend(const Search& s, double* uv)
{
    Descent d{{uv[0], uv[1]}, {}, {}, 0};
    if (eval_psurface_second_derivs(uv, s.ps, d.E) != 0) return 1e300;
    for (int e = 0; e < 3; ++e) d.r[e] = d.E[e] - s.P[e];
    d.f = dot3(d.r, d.r);
    const double small[2] = {kSettled * (s.hi[0] - s.lo[0]), kSettled * (s.hi[1] - s.lo[1])};
    for (int it = 0; it < kNewtonIterations; ++it) {
        const double g[2] = {dot3(d.E + 3, d.r), dot3(d.E + 6, d.r)};
        bool free_dir[2];
        for (int k = 0; k < 2; ++k)
            free_dir[k] = !(d.uv[k] <= s.lo[k] && g[k] > 0) && !(d.uv[k] >= s.hi[k] && g[k] < 0);
        double step[2];
        if (descent_step(d.E, d.r, g, free_dir, step) && g[0] * step[0] + g[1] * step[1] < 0) {
            // a step this short, or one whose gain is below the rounding of
            // the distance, is the last
            const bool last = (std::fabs(step[0]) <= small[0] && std::fabs(step[1]) <= small[1]) ||
                              -(g[0] * step[0] + g[1] * step[1]) <= kRounding * d.f;
            if (last) {
                line_search(s, step, 1, &d);
                break;
            }
            if (line_search(s, step, kLineSearchHalvings, &d)) continue;
        }
        const double a = dot3(d.E + 3, d.E + 3), c = dot3(d.E + 6, d.E + 6);
        step[0] = free_dir[0] && a > 0 ? -g[0] / a : 0.0;
        step[1] = free_dir[1] && c > 0 ? -g[1] / c : 0.0;
        if (!line_search(s, step, kLineSearchHalvings, &d)) break;
    }
    uv[0] = d.uv[0];
    uv[1] = d.uv[1];
    return std::sqrt(d.f);
}

bool holds(const Patch& b, const double* uv)
{
    return uv[0] >= b.u0 && uv[0] <= b.u1 && uv[1] >= b.v0 && uv[1] <= b.v1;
}

// A patch that can hold a nearer point and is nearly flat (or small): the
// descent from its middle, unless the best point, refined, lies in it.
void search_leaf(Search* s, const Patch& b)
{
    if (s->refined && holds(b, s->best_uv)) return;
    double uv[2] = {0.5 * (b.u0 + b.u1), 0.5 * (b.v0 + b.v1)};
    const double d = descend(*s, uv);
    offer(s, d, uv[0], uv[1], true);
}

// The corners of a Bezier net lie on the surface.
void offer_corners(Search* s, const Patch& b, const Points& x)
{
    const double us[4] = {b.u0, b.u1, b.u0, b.u1}, vs[4] = {b.v0, b.v0, b.v1, b.v1};
    for (int k = 0; k < 4; ++k) {
        const double g[3] = {x.c[k][0] - s->D[0], x.c[k][1] - s->D[1], x.c[k][2] - s->D[2]};
        offer(s, std::sqrt(dot3(g, g)), us[k], vs[k], false);
    }
}

// The patch b, whose net is the first of its depth's five in the arena;
// its quarters go to the other four.
void search_patch(Search* s, const Patch& b, int depth)
{
    Points x;
    // a weight that is not positive bounds nothing: the quarters may do better
    const bool hull = patch_points(b, s->X, &x);
    if (hull) {
        offer_corners(s, b, x);
        if (!(hull_bound(s->D, x, s->cut()) < s->cut())) return;
    }
    if (depth >= (hull ? kMaxDepth : kMaxDepthUnbounded) ||
        (hull && nearly_bilinear(x, b.p, b.q))) {
        search_leaf(s, b);
        return;
    }
    const size_t n = 4 * (size_t)b.count();
    Patch parts[4];
    for (int k = 0; k < 4; ++k) parts[k].H = b.H + n * (1 + k);
    quarter(b, parts);
    std::pair<double, int> order[4];
    for (int k = 0; k < 4; ++k) {
        Points y;
        order[k] = {patch_points(parts[k], s->X, &y) ? hull_bound(s->D, y, s->cut()) : 0.0, k};
    }
    std::sort(order, order + 4);
    double* next = b.H + 5 * n;
    for (const auto& o : order) {
        if (!(o.first < s->cut())) continue;
        std::copy(parts[o.second].H, parts[o.second].H + n, next);
        Patch c = parts[o.second];
        c.H = next;
        search_patch(s, c, depth + 1);
    }
}

// ---- the bounds of the spans, kept in the psurface's cache

// One block of doubles: a header, then per span (u fastest) its Bezier
// net's axis box and its box along the frame of its corners (axes all zero
// when the corners give no frame), then the nodes of a tree of blocks of
// spans, halved along their longer side, each with the box of its spans and
// its two halves (-1 for a single span). Node 0 holds every span.
constexpr int kHeader = 4;      // span counts in u and v, node count, spare
constexpr int kSpanRecord = 21; // box lo, hi; three axes; frame lo, hi
constexpr int kNodeRecord = 12; // a0, a1, b0, b1; box lo, hi; halves

struct Span_Bounds {
    const double* spans;
    const double* nodes;
};

// The axis box and the frame box of a net's points into rec.
void record_span(const Points& x, double* rec)
{
    double* lo = rec;
    double* hi = rec + 3;
    for (int e = 0; e < 3; ++e) lo[e] = 1e300, hi[e] = -1e300;
    for (int k = 0; k < x.n; ++k)
        for (int e = 0; e < 3; ++e) {
            lo[e] = std::min(lo[e], x.X[3 * k + e]);
            hi[e] = std::max(hi[e], x.X[3 * k + e]);
        }
    double* axes = rec + 6;
    std::fill(axes, axes + 15, 0.0);
    double eu[3], ev[3], nn[3];
    for (int e = 0; e < 3; ++e) {
        eu[e] = (x.c[1][e] - x.c[0][e]) + (x.c[3][e] - x.c[2][e]);
        ev[e] = (x.c[2][e] - x.c[0][e]) + (x.c[3][e] - x.c[1][e]);
    }
    nn[0] = eu[1] * ev[2] - eu[2] * ev[1];
    nn[1] = eu[2] * ev[0] - eu[0] * ev[2];
    nn[2] = eu[0] * ev[1] - eu[1] * ev[0];
    const double ln = std::sqrt(dot3(nn, nn)), lu = std::sqrt(dot3(eu, eu));
    if (!(ln > 1e-300 && lu > 1e-300)) return;
    for (int e = 0; e < 3; ++e) {
        axes[e] = eu[e] / lu;
        axes[6 + e] = nn[e] / ln;
    }
    axes[3] = axes[7] * axes[2] - axes[8] * axes[1];
    axes[4] = axes[8] * axes[0] - axes[6] * axes[2];
    axes[5] = axes[6] * axes[1] - axes[7] * axes[0];
    double* flo = rec + 15;
    double* fhi = rec + 18;
    for (int a = 0; a < 3; ++a) flo[a] = 1e300, fhi[a] = -1e300;
    for (int k = 0; k < x.n; ++k)
        for (int a = 0; a < 3; ++a) {
            const double y = dot3(axes + 3 * a, &x.X[3 * k]);
            flo[a] = std::min(flo[a], y);
            fhi[a] = std::max(fhi[a], y);
        }
}

// A span whose Bezier weights are not all positive (an end span taken
// beyond its knots can turn them): no hull, a bound of 0.
void unbounded_span(double* rec)
{
    for (int e = 0; e < 3; ++e) rec[e] = -1e300, rec[3 + e] = 1e300;
    std::fill(rec + 6, rec + kSpanRecord, 0.0);
}

double span_record_bound(const double* D, const double* rec, double cut)
{
    const double box = box_distance(D, rec, rec + 3);
    const bool framed = rec[12] != 0.0 || rec[13] != 0.0 || rec[14] != 0.0; // a normal axis
    if (!(box < cut) || !framed) return box;
    const double fD[3] = {dot3(rec + 6, D), dot3(rec + 9, D), dot3(rec + 12, D)};
    return std::max(box, box_distance(fD, rec + 15, rec + 18));
}

// The nodes of spans a0..a1 by b0..b1 from index `at` on; the index after
// the last.
int build_nodes(double* nodes, const double* spans, int nu, int a0, int a1, int b0, int b1, int at)
{
    double* node = nodes + kNodeRecord * at;
    node[0] = a0, node[1] = a1, node[2] = b0, node[3] = b1;
    if (a0 == a1 && b0 == b1) {
        const double* rec = spans + kSpanRecord * (b0 * nu + a0);
        std::copy(rec, rec + 6, node + 4);
        node[10] = node[11] = -1;
        return at + 1;
    }
    int h[2][4] = {{a0, a1, b0, b1}, {a0, a1, b0, b1}};
    if (a1 - a0 >= b1 - b0)
        h[0][1] = (a0 + a1) / 2, h[1][0] = (a0 + a1) / 2 + 1;
    else
        h[0][3] = (b0 + b1) / 2, h[1][2] = (b0 + b1) / 2 + 1;
    int next = at + 1;
    for (int k = 0; k < 2; ++k) {
        node[10 + k] = next;
        next = build_nodes(nodes, spans, nu, h[k][0], h[k][1], h[k][2], h[k][3], next);
    }
    const double* l = nodes + kNodeRecord * (int)node[10];
    const double* r = nodes + kNodeRecord * (int)node[11];
    for (int e = 0; e < 3; ++e) {
        node[4 + e] = std::min(l[4 + e], r[4 + e]);
        node[7 + e] = std::max(l[7 + e], r[7 + e]);
    }
    return next;
}

// The bounds of every span of the psurface, made once into its cache. Null
// when memory runs out.
const double* span_bounds(Search* s)
{
    Psurface_Eval_Cache* c = s->ps->eval_cache;
    const int nu = (int)s->du.spans.size(), nv = (int)s->dv.spans.size();
    if (c && c->nearest_bounds && c->nearest_bounds[0] == nu && c->nearest_bounds[1] == nv)
        return c->nearest_bounds;
    auto* ps = const_cast<GCO_Psurface*>(s->ps);
    if (!c) c = ps->eval_cache = static_cast<Psurface_Eval_Cache*>(gco_calloc(1, sizeof(*c)));
    if (!c) return nullptr;
    gco_free(c->nearest_bounds);
    const int spans = nu * nv, nodes = 2 * spans - 1;
    c->nearest_bounds = static_cast<double*>(gco_malloc(
        sizeof(double) * (kHeader + (size_t)kSpanRecord * spans + (size_t)kNodeRecord * nodes)));
    double* B = c->nearest_bounds;
    if (!B) return nullptr;
    B[0] = nu, B[1] = nv, B[2] = nodes, B[3] = 0;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            Patch b{};
            b.H = s->arena;
            span_patch(s->ps, s->du, s->dv, s->du.spans[i], s->dv.spans[j], &b);
            Points x;
            double* rec = B + kHeader + kSpanRecord * (j * nu + i);
            if (patch_points(b, s->X, &x))
                record_span(x, rec);
            else
                unbounded_span(rec);
        }
    build_nodes(B + kHeader + kSpanRecord * spans, B + kHeader, nu, 0, nu - 1, 0, nv - 1, 0);
    return B;
}

void search_node(Search* s, const Span_Bounds& sb, int k, double bound)
{
    if (!(bound < s->cut())) return;
    const double* node = sb.nodes + kNodeRecord * k;
    if (node[10] < 0) {
        const int a = (int)node[0], b = (int)node[2], nu = (int)s->du.spans.size();
        if (!(span_record_bound(s->D, sb.spans + kSpanRecord * (b * nu + a), s->cut()) < s->cut()))
            return;
        Patch p{};
        p.H = s->arena;
        span_patch(s->ps, s->du, s->dv, s->du.spans[a], s->dv.spans[b], &p);
        search_patch(s, p, 0);
        return;
    }
    int h[2] = {(int)node[10], (int)node[11]};
    double d[2];
    for (int i = 0; i < 2; ++i) {
        const double* c = sb.nodes + kNodeRecord * h[i];
        d[i] = box_distance(s->D, c + 4, c + 7);
    }
    if (d[1] < d[0]) std::swap(h[0], h[1]), std::swap(d[0], d[1]);
    search_node(s, sb, h[0], d[0]);
    search_node(s, sb, h[1], d[1]);
}

// Weights that the hull bounds can rely on.
bool weights_positive(const GCO_Psurface* ps)
{
    if (!ps->rational) return true;
    for (int r = 0; r < ps->nrows; ++r)
        for (int c = 0; c < ps->ncols; ++c)
            if (!(ps->rows[r][4 * c + 3] > 0) || !std::isfinite(ps->rows[r][4 * c + 3]))
                return false;
    return true;
}

// The search's scratch, kept from call to call: psurface projections never
// nest.
std::vector<double>& scratch()
{
    static std::vector<double> s;
    return s;
}

} // namespace

int search_psurface_nearest(const double* P, const GCO_Psurface* ps, const Psurface_Nearest* known,
                            Psurface_Nearest* out)
{
    const Psurface_Projection_Workspace& w = psurface_projection_workspace();
    if (!P || !ps || w.surface != ps || !weights_positive(ps)) return -1;
    const size_t net = 4 * (size_t)(ps->degree_u + 1) * (ps->degree_v + 1);
    std::vector<double>& pool = scratch();
    pool.resize(net * (1 + 5 * (kMaxDepth + 1)));
    Search s{P,
             ps,
             {P[0] - ps->origin.x, P[1] - ps->origin.y, P[2] - ps->origin.z},
             direction_of(w.u_knots, w.u_count, ps->degree_u, ps->ncols),
             direction_of(w.v_knots, w.v_count, ps->degree_v, ps->nrows),
             {w.u_knots[0], w.v_knots[0]},
             {w.u_knots[w.u_count - 1], w.v_knots[w.v_count - 1]},
             known ? known->distance : 1e300,
             {known ? known->uv[0] : 0.0, known ? known->uv[1] : 0.0},
             known != nullptr,
             false,
             pool.data() + net,
             pool.data()};
    if (s.du.spans.empty() || s.dv.spans.empty()) return -1;
    const double* B = span_bounds(&s);
    if (!B) return -1;
    const Span_Bounds sb{B + kHeader, B + kHeader + kSpanRecord * (size_t)(B[0] * B[1])};
    search_node(&s, sb, 0, box_distance(s.D, sb.nodes + 4, sb.nodes + 7));
    if (s.found && !s.refined) {
        double uv[2] = {s.best_uv[0], s.best_uv[1]};
        const double d = descend(s, uv);
        if (d <= s.best) s.best = d, s.best_uv[0] = uv[0], s.best_uv[1] = uv[1];
    }
    if (!s.found || (known && !(s.best < known->distance * (1 - kPruneMargin)))) return 1;
    out->uv[0] = s.best_uv[0];
    out->uv[1] = s.best_uv[1];
    out->distance = s.best;
    return 0;
}
