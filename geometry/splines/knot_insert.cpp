/*
 * Refines B-splines by knot insertion and degree elevation, merges knot vectors and cuts curves at
 * a parameter. Stored knot vectors hold n + p - 1 values; degree_elevate_bspline instead takes n +
 * p + 1, with one more copy of each end value, and elevate_pcurve_degree converts between the two.
 * The plain insertion routines share boehm_insert and grow the caller's arrays in place, so these
 * need the room beforehand. insert_knot_curve works on copies and writes back no more points than
 * it was given.
 */
#include "geometry/splines/knot_insert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/curve_records.h"
#include "maths/bspline_basis.h"
#include "runtime/messages.h"

namespace {

// Boehm insertion over items of `item` doubles with `witem` weights each
// (coordinate c of an item belongs to weight c / cpw). The arrays have room
// for count more items and knots.
void boehm_insert(double* P, double* W, int item, int witem, int cpw, int n, int p, double* T,
                  double u, int count, bool tol_in_search)
{
    const double tol = 1e-7 * (T[n + p - 2] - T[0]);
    // Finds e, the first index from p to n - 1 whose knot is not below u, or n - 1 if there is
    // none; the copies of u go in front of it. With tol_in_search, a u at most tol above T[mid]
    // counts as having reached that knot.
    int lo = p - 1, hi = n - 1;
    while (lo < hi - 1) {
        const int mid = (lo + hi) / 2;
        const bool right = tol_in_search ? (u - tol > T[mid]) : (u > T[mid]);
        if (right)
            lo = mid;
        else
            hi = mid;
    }
    const int e = hi;
    // The blend is linear only in weighted coordinates, so they are multiplied here and divided
    // back at the end.
    if (W) {
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < item; ++c) P[i * item + c] *= W[i * witem + c / cpw];
    }
    for (int j = 0; j < count; ++j) {
        const int cur_n = n + j;
        const int cur_m = cur_n + p - 1;
        // Runs from the top down so that no item is overwritten before it has moved.
        for (int i = cur_n - 1; i >= e; --i) {
            std::memcpy(P + (i + 1) * item, P + i * item, sizeof(double) * item);
            if (W) std::memcpy(W + (i + 1) * witem, W + i * witem, sizeof(double) * witem);
        }
        // Going down, item h - 1 is still the old one when item h needs it. After j insertions
        // T[e] to T[e + j - 1] equal u, so the ratio would be 0 below the lower bound, which
        // therefore rises with j. With p = 2, T = 0 0 1 1 and u = 0.5, e is 2 and the points
        // become P0, (P0 + P1)/2, (P1 + P2)/2, P2.
        for (int h = e; h >= e + j - p + 1 && h >= 1; --h) {
            const double d = T[h + p - 1] - T[h - 1];
            // Where the two knots lie closer than tol the item is kept, which avoids a division by
            // nearly zero.
            const double a = d < tol ? 0.0 : (T[h + p - 1] - u) / d;
            for (int c = 0; c < item; ++c)
                P[h * item + c] = (1.0 - a) * P[h * item + c] + a * P[(h - 1) * item + c];
            if (W)
                for (int c = 0; c < witem; ++c)
                    W[h * witem + c] = (1.0 - a) * W[h * witem + c] + a * W[(h - 1) * witem + c];
        }
        // The knots move only after the blend, whose ratios refer to the vector before this
        // insertion.
        for (int i = cur_m - 1; i >= e; --i) T[i + 1] = T[i];
        T[e] = u;
    }
    const int total = n + count;
    if (W) {
        for (int i = 0; i < total; ++i)
            for (int c = 0; c < item; ++c) {
                const double w = W[i * witem + c / cpw];
                if (w != 0.0) P[i * item + c] /= w;
            }
    }
}

} // namespace

int insert_knot(double* points, int* n, int p, double* knots, int rational, double* weights,
                int dim, double u, int count)
{
    if (count <= 0) return 0;
    boehm_insert(points, rational ? weights : nullptr, dim, 1, dim, *n, p, knots, u, count, true);
    *n += count;
    return 0;
}

// One item is a whole row of the net, 3 * ncols doubles with a weight per column, so a single pass
// inserts into every column.
int insert_psurface_knot_v(double* net, int ncols, int* nrows, int q, double* vknots, int rational,
                           double* weights, double v, int count)
{
    if (count <= 0) return 0;
    boehm_insert(net, rational ? weights : nullptr, 3 * ncols, ncols, 3, *nrows, q, vknots, v,
                 count, false);
    *nrows += count;
    return 0;
}

int insert_psurface_knot_u(double* net, int* ncols, int nrows, int p, double* uknots, int rational,
                           double* weights, double u, int count)
{
    if (count <= 0) return 0;
    const int nc = *ncols;
    const int nn = nc + count;
    // Every row is handled on its own copy of the knots; the rows are laid
    // out anew from the last so that nothing is overwritten.
    const int m = nc + p - 1;
    std::vector<double> row(static_cast<size_t>(nn) * 3), wrow(nn), T(m + count);
    for (int r = nrows - 1; r >= 0; --r) {
        std::memcpy(row.data(), net + static_cast<size_t>(r) * nc * 3, sizeof(double) * nc * 3);
        if (rational)
            std::memcpy(wrow.data(), weights + static_cast<size_t>(r) * nc, sizeof(double) * nc);
        std::memcpy(T.data(), uknots, sizeof(double) * m);
        boehm_insert(row.data(), rational ? wrow.data() : nullptr, 3, 1, 3, nc, p, T.data(), u,
                     count, false);
        std::memcpy(net + static_cast<size_t>(r) * nn * 3, row.data(), sizeof(double) * nn * 3);
        if (rational)
            std::memcpy(weights + static_cast<size_t>(r) * nn, wrow.data(), sizeof(double) * nn);
    }
    // boehm_insert turned each row's copy into the same extended vector, so the last one serves
    // the whole net.
    std::memcpy(uknots, T.data(), sizeof(double) * (m + count));
    *ncols = nn;
    return 0;
}

namespace {

// A full knot vector U[0 .. m] the elevation can read: non-decreasing, each
// end value p + 1 times, no interior value more than p times.
bool clamped_knot_vector(const double* U, int m, int p)
{
    // Together with the order test below, equal values at 0 and p make the whole end group equal.
    // The comparisons are exact, so knots that differ only by rounding count as distinct.
    if (U[0] != U[p] || U[m - p] != U[m]) return false;
    int run = 1;
    for (int i = 1; i <= m; ++i) {
        if (!(U[i] >= U[i - 1])) return false;
        run = U[i] == U[i - 1] ? run + 1 : 1;
        if (run > p && i > p && i < m - p) return false;
    }
    return true;
}

// State of one degree elevation (the Bezier segment loop of Piegl and
// Tiller over homogeneous points of 4 doubles).
struct Elevation {
    // n is the number of points, m = n + p the index of the last knot, and ph = p + t the raised
    // degree.
    int n, p, t, ph, m;
    const double* Pw;
    const double* U;
    double* Qw = nullptr;      // result points
    double* Uh = nullptr;      // result knots
    double* bezalfs = nullptr; // (ph + 1) x (p + 1) elevation coefficients
    double* bpts = nullptr;    // the current Bezier segment
    double* ebpts = nullptr;   // the elevated segment
    double* next = nullptr;    // leftmost points of the next segment
    double* alfs = nullptr;    // knot insertion ratios
    // kind and cind are the next free knot and point of the result. a is the last knot index
    // holding ua, and b runs to the last one at the segment's end. r is the number of insertions
    // made at that end; starting at -1, it tells the first segment that there is nothing to
    // remove.
    int kind = 0, cind = 1, r = -1, a = 0, b = 0;
    double ua = 0;
    double& BA(int i, int j) { return bezalfs[i * (p + 1) + j]; }
    void release_work()
    {
        // Only scratch arrays are freed; Qw and Uh become the caller's results.
        std::free(bezalfs);
        std::free(bpts);
        std::free(ebpts);
        std::free(next);
        std::free(alfs);
        bezalfs = bpts = ebpts = next = alfs = nullptr;
    }
};

bool elevation_alloc(Elevation& e, int N, int NK)
{
    const int p = e.p, ph = e.ph;
    e.Qw = static_cast<double*>(std::malloc(sizeof(double) * 4 * N));
    e.Uh = static_cast<double*>(std::malloc(sizeof(double) * NK));
    e.bezalfs =
        static_cast<double*>(std::calloc(static_cast<size_t>(ph + 1) * (p + 1), sizeof(double)));
    e.bpts = static_cast<double*>(std::malloc(sizeof(double) * 4 * (p + 1)));
    e.ebpts = static_cast<double*>(std::malloc(sizeof(double) * 4 * (ph + 1)));
    // p - 1 is 0 for a line, and malloc(0) may return null, which the test below would take for a
    // failure.
    e.next = static_cast<double*>(std::malloc(sizeof(double) * 4 * (p > 1 ? p - 1 : 1)));
    e.alfs = static_cast<double*>(std::malloc(sizeof(double) * (p > 1 ? p - 1 : 1)));
    if (e.Qw && e.Uh && e.bezalfs && e.bpts && e.ebpts && e.next && e.alfs) return true;
    std::free(e.Qw);
    std::free(e.Uh);
    e.Qw = e.Uh = nullptr;
    e.release_work();
    return false;
}

// c[i][j] = C(p, j) C(t, i - j) / C(ph, i), symmetric about the middle.
void elevation_coefficients(Elevation& e)
{
    // Entries outside the j range keep the zeros from calloc. With p = 2 and t = 1, row 1 is 1/3,
    // 2/3, 0 and row 2 mirrors it as 0, 2/3, 1/3.
    const int p = e.p, t = e.t, ph = e.ph, ph2 = ph / 2;
    e.BA(0, 0) = 1.0;
    e.BA(ph, p) = 1.0;
    for (int i = 1; i <= ph2; ++i) {
        const double inv = 1.0 / binomial_coefficient(ph, i);
        for (int j = std::max(0, i - t); j <= std::min(p, i); ++j)
            e.BA(i, j) = inv * binomial_coefficient(p, j) *
                         (i - j == 0 ? 1.0 : binomial_coefficient(t, i - j));
    }
    for (int i = ph2 + 1; i <= ph - 1; ++i)
        for (int j = std::max(0, i - t); j <= std::min(p, i); ++j) e.BA(i, j) = e.BA(ph - i, p - j);
}

// Inserts ub r times into the current segment, keeping the points of the
// next one.
void insert_to_bezier(Elevation& e, int mul, double ub)
{
    const int p = e.p;
    const double numer = ub - e.ua;
    // U[a + 1] to U[a + mul] are ub, so the ratios start with the knot after them. For p = 2 and U
    // = 0 0 0 1 2 2 2, the first segment has the single ratio 1/2 and its last point becomes the
    // mean of P1 and P2.
    for (int k = p; k > mul; --k) e.alfs[k - mul - 1] = numer / (e.U[e.a + k] - e.ua);
    for (int j = 1; j <= e.r; ++j) {
        const int save = e.r - j, s = mul + j;
        for (int k = p; k >= s; --k) {
            const double al = e.alfs[k - s];
            for (int c = 0; c < 4; ++c)
                e.bpts[k * 4 + c] = al * e.bpts[k * 4 + c] + (1.0 - al) * e.bpts[(k - 1) * 4 + c];
        }
        // Filling next from r - 1 down to 0 leaves the saved points in curve order.
        for (int c = 0; c < 4; ++c) e.next[save * 4 + c] = e.bpts[p * 4 + c];
    }
}

void elevate_segment(Elevation& e, int lbz)
{
    for (int i = lbz; i <= e.ph; ++i) {
        for (int c = 0; c < 4; ++c) e.ebpts[i * 4 + c] = 0.0;
        for (int j = std::max(0, i - e.t); j <= std::min(e.p, i); ++j)
            for (int c = 0; c < 4; ++c) e.ebpts[i * 4 + c] += e.BA(i, j) * e.bpts[j * 4 + c];
    }
}

// Removes the knot ua oldr - 1 times from the result.
void remove_knot_ua(Elevation& e, int oldr, int lbz, double ub)
{
    // Works inwards from both sides, on finished points in Qw and on the new segment in ebpts,
    // until the two meet; each further removal starts one point wider. The copies of ua are not
    // yet in Uh, so ua - Uh[i] stays positive.
    int first = e.kind - 2, last = e.kind;
    const double den = ub - e.ua;
    const double bet = (ub - e.Uh[e.kind - 1]) / den;
    for (int tr = 1; tr < oldr; ++tr) {
        int i = first, j = last, kj = j - e.kind + 1;
        while (j - i > tr) {
            if (i < e.cind) {
                const double alf = (ub - e.Uh[i]) / (e.ua - e.Uh[i]);
                for (int c = 0; c < 4; ++c)
                    e.Qw[i * 4 + c] = alf * e.Qw[i * 4 + c] + (1.0 - alf) * e.Qw[(i - 1) * 4 + c];
            }
            if (j >= lbz) {
                const double gam =
                    (j - tr <= e.kind - e.ph + oldr) ? (ub - e.Uh[j - tr]) / den : bet;
                for (int c = 0; c < 4; ++c)
                    e.ebpts[kj * 4 + c] =
                        gam * e.ebpts[kj * 4 + c] + (1.0 - gam) * e.ebpts[(kj + 1) * 4 + c];
            }
            ++i;
            --j;
            --kj;
        }
        --first;
        ++last;
    }
}

// One pass of the segment loop: the segment ending at the knot U[b].
void elevate_next_segment(Elevation& e)
{
    const int p = e.p, ph = e.ph, i0 = e.b;
    while (e.b < e.m && e.U[e.b] == e.U[e.b + 1]) ++e.b;
    const int mul = e.b - i0 + 1;
    const double ub = e.U[e.b];
    const int oldr = e.r;
    // The insertions that bring ub to multiplicity p. At the last knot mul is p + 1, so r is -1
    // and nothing is inserted.
    e.r = p - mul;
    // Points around a joint are trimmed on both sides: with ph = 4 and two insertions, one segment
    // stops at point 3 and the next starts at point 2.
    const int lbz = oldr > 0 ? (oldr + 2) / 2 : 1;
    const int rbz = e.r > 0 ? ph - (e.r + 1) / 2 : ph;
    if (e.r > 0) insert_to_bezier(e, mul, ub);
    elevate_segment(e, lbz);
    if (oldr > 1) remove_knot_ua(e, oldr, lbz, ub);
    // ua had multiplicity p - oldr and gains t. The start knot (a == p) already has its copies.
    // This must follow remove_knot_ua, which counts from the old kind.
    if (e.a != p)
        for (int i = 0; i < ph - oldr; ++i) e.Uh[e.kind++] = e.ua;
    for (int j = lbz; j <= rbz; ++j) {
        for (int c = 0; c < 4; ++c) e.Qw[e.cind * 4 + c] = e.ebpts[j * 4 + c];
        ++e.cind;
    }
    if (e.b < e.m) {
        // The next segment begins with the points saved during insertion and takes the rest from
        // the input.
        for (int j = 0; j < e.r; ++j)
            for (int c = 0; c < 4; ++c) e.bpts[j * 4 + c] = e.next[j * 4 + c];
        for (int j = e.r; j <= p; ++j)
            for (int c = 0; c < 4; ++c) e.bpts[j * 4 + c] = e.Pw[(e.b - p + j) * 4 + c];
        e.a = e.b;
        ++e.b;
        e.ua = ub;
    } else {
        // kind is not advanced here; the caller derives the knot count from cind.
        for (int i = 0; i <= ph; ++i) e.Uh[e.kind + i] = ub;
    }
}

} // namespace

// The points are homogeneous (w x, w y, w z, w). On success both arrays come from malloc and
// belong to the caller; on -1 they are null and the counts 0.
int degree_elevate_bspline(int n, const double* Pw, int p, const double* U, int t, int* out_n,
                           double** out_points, int* out_knot_count, double** out_knots)
{
    *out_n = 0;
    *out_points = nullptr;
    *out_knot_count = 0;
    *out_knots = nullptr;
    if (n < p + 1 || p < 1 || t < 0) return -1;
    const int m = n + p; // index of the last knot
    // The segment loop reads as many points and knots as the vector's ends and
    // runs promise: an unclamped vector would take it past both arrays.
    if (!clamped_knot_vector(U, m, p)) return -1;
    int D = 1;
    for (int i = 1; i <= m; ++i)
        if (U[i] != U[i - 1]) ++D;
    Elevation e{n, p, t, p + t, m, Pw, U};
    // Each of the D - 1 spans adds t points and each distinct value t knots. A cubic with 5 points
    // and one inner knot, raised by 1, has D = 3 and gets 7 points and 12 knots.
    if (!elevation_alloc(e, n + t * (D - 1), n + p + 1 + t * D)) return -1;
    elevation_coefficients(e);
    e.kind = e.ph + 1;
    e.a = p;
    e.b = p + 1;
    e.ua = U[0];
    // The first point is final already, which is why the first segment is copied from point 1.
    for (int c = 0; c < 4; ++c) e.Qw[c] = Pw[c];
    for (int i = 0; i <= e.ph; ++i) e.Uh[i] = e.ua;
    for (int i = 0; i <= p; ++i)
        for (int c = 0; c < 4; ++c) e.bpts[i * 4 + c] = Pw[i * 4 + c];
    while (e.b < m) elevate_next_segment(e);
    e.release_work();
    *out_n = e.cind;
    *out_points = e.Qw;
    *out_knot_count = e.cind + e.ph + 1;
    *out_knots = e.Uh;
    return 0;
}

// B is mapped linearly onto A's range; merged and for_a use A's parameter, for_b uses B's. With A
// = 0 0 1 2 2 and B = 0 0 3 4 4, s is 0.5, merged becomes 0 0 1 1.5 2 2, for_a gets 1.5 and for_b
// gets 2.
int merge_knot_vectors(const double* A, int na, const double* B, int nb, double* merged,
                       int* merged_count, double* for_a, int* count_a, double* for_b, int* count_b)
{
    *merged_count = 0;
    *count_a = 0;
    *count_b = 0;
    if (na < 1 || nb < 1) return -1;
    const double rangeB = B[nb - 1] - B[0];
    const double rangeA = A[na - 1] - A[0];
    if (rangeB < 1e-5 || rangeA < 1e-5) return -1;
    const double s = rangeA / rangeB;
    const double tol = 1e-7 * rangeA;
    int j = 0, k = 0;
    for (int step = 0; step < na + nb; ++step) {
        if (j >= na && k >= nb) break;
        if (k >= nb) {
            // B used up: A's knot alone
            for_b[(*count_b)++] = (A[j] - A[0]) / s + B[0];
            merged[(*merged_count)++] = A[j++];
            continue;
        }
        const double bp = A[0] + s * (B[k] - B[0]);
        if (j >= na) {
            for_a[(*count_a)++] = bp;
            merged[(*merged_count)++] = bp;
            ++k;
            continue;
        }
        if (A[j] < bp - tol) {
            for_b[(*count_b)++] = (A[j] - A[0]) / s + B[0];
            merged[(*merged_count)++] = A[j++];
        } else {
            ++k;
            if (bp < A[j] - tol) {
                for_a[(*count_a)++] = bp;
                merged[(*merged_count)++] = bp;
            } else {
                // Within tol the two are one knot and A's value is kept. A match uses up one copy
                // on either side, so an inner knot held twice by A and once by B goes into for_b
                // once.
                merged[(*merged_count)++] = A[j++];
                if (j >= na) break;
            }
        }
    }
    return 0;
}

// Cuts the curve at u: side 1 keeps the part up to u, any other value the part from u on.
int insert_knot_curve(double* points, int* n, int p, double* knots, int rational, double* weights,
                      int dim, double u, int side)
{
    const int n0 = *n;
    const int m = n0 + p - 1;
    if (n0 < 1 || p < 1 || m < 2) return -1;
    const double tolk = 1e-7 * (knots[m - 1] - knots[0]);
    std::vector<double> P(static_cast<size_t>(n0 + p) * dim), W(n0 + p, 1.0), T(m + p);
    std::memcpy(P.data(), points, sizeof(double) * n0 * dim);
    if (rational) std::memcpy(W.data(), weights, sizeof(double) * n0);
    std::memcpy(T.data(), knots, sizeof(double) * m);
    const double bound = side == 1 ? tolk : 10.0 * tolk;
    int r = 0, j = 0;
    bool second_cut = false;
    const double asked = u;
    for (int i = p; i < m - p && T[i] < u + bound; ++i) {
        bool hit = std::fabs(T[i] - u) < tolk;
        if (!hit) {
            // A knot within 10 tolk on the side to be kept becomes the cut itself, so that no
            // sliver span is left there.
            const bool snap = side == 2 ? (T[i] > u && T[i] - u < 10.0 * tolk)
                                        : (T[i] < u && u - T[i] < 10.0 * tolk);
            if (snap) {
                hit = true;
                second_cut = true;
            }
        }
        if (hit) {
            // j counts the copies already at the cut; p - j more make the curve pass through a
            // control point there.
            u = T[i];
            for (int k = i; k < m && T[k] < u + tolk; ++k) ++j;
            break;
        }
        ++r;
    }
    int nn = n0;
    if (p - j > 0) {
        if (insert_knot(P.data(), &nn, p, T.data(), rational, W.data(), dim, u, p - j) != 0)
            return -1;
    }
    int kept_n, kept_k, first_pole, first_knot;
    // With p = 2, knots 0 0 1 2 2 and u = 1.5, r is 1 and the insertion gives 0 0 1 1.5 1.5 2 2.
    // Side 1 keeps the first 5 knots and 4 points, the other side the last 4 knots and 3 points;
    // the point at the cut belongs to both.
    if (side == 1) {
        kept_k = r + 2 * p;
        kept_n = p + r + 1;
        first_pole = 0;
        first_knot = 0;
    } else {
        // Copies beyond p are passed over, so that the kept vector starts with just p of them.
        if (j > p) r += j - p;
        kept_k = nn - r - 1;
        kept_n = nn - r - p;
        first_pole = nn - kept_n;
        first_knot = p + r;
    }
    if (kept_n < 1 || kept_n > nn || first_knot < 0 || first_knot + kept_k > nn + p - 1) return -1;
    std::memcpy(points, P.data() + static_cast<size_t>(first_pole) * dim,
                sizeof(double) * kept_n * dim);
    if (rational) std::memcpy(weights, W.data() + first_pole, sizeof(double) * kept_n);
    std::memcpy(knots, T.data() + first_knot, sizeof(double) * kept_k);
    // Knots that were already there can differ from u by up to tolk, so the end group is made
    // exactly equal.
    if (j > 0) {
        if (side == 1)
            for (int i = kept_k - p; i < kept_k; ++i) knots[i] = u;
        else
            for (int i = 0; i < p; ++i) knots[i] = u;
    }
    *n = kept_n;
    // After a snapped cut the shortened curve is cut again at the asked value, which stretches its
    // end span to it. Requiring fewer points than before makes the recursion end.
    if (second_cut && *n < n0)
        return insert_knot_curve(points, n, p, knots, rational, weights, dim, asked, side);
    return 0;
}

int elevate_pcurve_degree(GCO_Pcurve* pc, int t)
{
    if (!pc || !pc->points || !pc->knots || pc->npoints < 2 || pc->degree < 1 || t < 0) return -1;
    if (t == 0) return 0;
    const int n = pc->npoints, p = pc->degree;
    const bool rational = pc->rational > 0;
    std::vector<double> hp(4 * n), U(n + p + 1);
    for (int i = 0; i < n; ++i) {
        const double w = rational ? pc->points[4 * i + 3] : 1.0;
        for (int c = 0; c < 3; ++c) hp[4 * i + c] = w * pc->points[4 * i + c];
        hp[4 * i + 3] = w;
    }
    // Adds the extra copy of each end value that the elevation expects; both are dropped again
    // when the knots are copied back.
    U[0] = pc->knots[0];
    for (int i = 0; i < n + p - 1; ++i) U[i + 1] = pc->knots[i];
    U[n + p] = pc->knots[n + p - 2];
    int N = 0, NK = 0;
    double *Q = nullptr, *UK = nullptr;
    if (degree_elevate_bspline(n, hp.data(), p, U.data(), t, &N, &Q, &NK, &UK) != 0) return -1;
    double* knots = static_cast<double*>(std::malloc(sizeof(double) * (NK > 2 ? NK - 2 : 1)));
    // npoints is stored as int16_t, so a larger count is refused.
    if (!knots || N > 32767) {
        std::free(knots);
        std::free(Q);
        std::free(UK);
        return -1;
    }
    for (int i = 0; i < N; ++i) {
        const double w = Q[4 * i + 3];
        if (w != 0.0)
            for (int c = 0; c < 3; ++c) Q[4 * i + c] /= w;
        if (!rational) Q[4 * i + 3] = 1.0;
    }
    for (int i = 0; i < NK - 2; ++i) knots[i] = UK[i + 1];
    std::free(UK);
    // The record changes only once nothing can fail any more, so -1 leaves it as it was. It takes
    // over Q, which came from malloc.
    std::free(pc->points);
    std::free(pc->knots);
    pc->points = Q;
    pc->knots = knots;
    pc->degree = static_cast<int16_t>(p + t);
    pc->npoints = static_cast<int16_t>(N);
    // The cached samples describe the old representation.
    free_pcurve_eval_data(&pc->eval_cache);
    return 0;
}

// Rewrites a two-point line as one Bezier span of degree a. With a = 3 the knots are k0 k0 k0 k1
// k1 k1 and the points lie at 0, 1/3, 2/3 and 1 of the way.
int expand_line_pcurve(GCO_Pcurve** holder, int a)
{
    if (!holder || !*holder) return -1;
    GCO_Pcurve* pc = *holder;
    if (pc->degree != 1 || pc->npoints != 2 || !pc->points || !pc->knots || a < 1) return -1;
    const double k0 = pc->knots[0], k1 = pc->knots[1];
    // The ends are copied first because the point loop overwrites the old second point when a
    // exceeds 1.
    double P0[4], P1[4];
    for (int c = 0; c < 4; ++c) {
        P0[c] = pc->points[c];
        P1[c] = pc->points[4 + c];
    }
    double* knots = static_cast<double*>(std::realloc(pc->knots, sizeof(double) * 2 * a));
    if (!knots) {
        print_error_message("Error 9718 in realloc knotslist array\n");
        return -1;
    }
    // Stored at once, since realloc may have released the old block and the next realloc can still
    // fail.
    pc->knots = knots;
    double* pts = static_cast<double*>(std::realloc(pc->points, sizeof(double) * 4 * (a + 1)));
    if (!pts) {
        // the knots keep their first two values, so the record is as it was
        knots[0] = k0;
        knots[1] = k1;
        print_error_message("Error 9719 in realloc control_point array\n");
        return -1;
    }
    pc->points = pts;
    for (int i = 0; i < a; ++i) {
        knots[i] = k0;
        knots[a + i] = k1;
    }
    for (int i = 0; i <= a; ++i) {
        for (int c = 0; c < 3; ++c) pts[4 * i + c] = P0[c] + (P1[c] - P0[c]) * i / a;
        pts[4 * i + 3] = 1.0;
    }
    pc->degree = static_cast<int16_t>(a);
    pc->npoints = static_cast<int16_t>(a + 1);
    free_pcurve_eval_data(&pc->eval_cache);
    return 0;
}
