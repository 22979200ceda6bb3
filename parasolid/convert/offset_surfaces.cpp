/*
 * Builds copies of a Bezier-patched surface, or of a plane, moved by given distances along its
 * normals. A pair request first brings the surface to Bezier form by knot insertion; each patch is
 * then sampled at (degree+1) by (degree+1) parameters for points and unit normals. The samples are
 * moved by the distance, those on a common patch boundary are replaced by one agreed point, and
 * inverted basis matrices turn the points of each patch into control points over the base's own
 * knots. Sample grids run row by row with u fastest and hold both sides of an inner boundary, so
 * they step by degree+1 per span, while control nets share that line and step by degree. Collapsed
 * sides must be opened before sampling, since a normal cannot be taken where a tangent vanishes.
 */
#include "parasolid/convert/offset_surfaces.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/surface_records.h"
#include "maths/bspline_basis.h"
#include "maths/vecmath.h"
#include "geometry/pipes/pipe_swept.h"
#include "geometry/splines/knot_insert.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/convert/convert_common.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

using namespace convert;

namespace {

// A distance smaller than this leaves the surface where it is.
constexpr double kNoOffset = 0.001;
// Side collapse test and the distance a collapsed side is opened by, in millimetres.
constexpr double kCollapsedMm = 0.0025;
// Multiplies the collapse threshold, so a collapsed side is opened by 0.025 mm.
constexpr double kSpreadFactor = 10.0;
// Degenerate sides of the offset surfaces, in millimetres.
constexpr double kDegenerateMm = 0.01;
// Handed to vec_cross_unit; one sample whose cross product fails there ends the whole offset with
// -1.
constexpr double kNormalTol = 1e-9;
// Later spans sample from this fraction of the span inside their start knot.
constexpr double kSpanInset = 1e-5;
// Doubles per sample: point at 0, the two first derivatives at 3 and 6, unit normal at 9. The
// offsets +3, +6 and +9 used below depend on this layout.
constexpr int kSample = 12;
// Normals whose directions oppose (a fold) leave the point on its own normal.
constexpr double kFoldTol = 1e-12;
// Eigenvalues below this fraction of the largest count as zero in the least-squares point.
constexpr double kRankTol = 1e-10;

// A control point takes four doubles, x y z and weight, hence the stride of 4 within a row.
double* net_point(GCO_Psurface* ps, int row, int col)
{
    return ps->rows[row] + 4 * col;
}

// The knot arrays leave out the outermost knot at each end, so they hold two fewer than the
// textbook n + p + 1. A single cubic patch has n = 4, p = 3 and six knots: 0 0 0 1 1 1.
int stored_knot_count(int n, int p)
{
    return n + p - 1;
}

// ---- Bezier form

bool knots_in_bezier_form(const double* k, int n, int p)
{
    const int m = stored_knot_count(n, p);
    // Patches share their boundary control points, so s patches of degree p have s * p + 1 of
    // them; 7 points fit degree 3 (two patches), 8 do not.
    if (p < 1 || (n - 1) % p != 0) return false;
    // Interior knots have to come in runs of exactly p. With p = 3 and n = 7 there are nine knots,
    // and the one run tested is 3 to 5: equal among themselves, different from knots 2 and 6. The
    // span arithmetic elsewhere reads knots[degree * i] as the start of span i and relies on this.
    for (int i = p; i < m - p; i += p) {
        for (int r = 1; r < p; ++r)
            if (k[i + r] != k[i]) return false;
        if (k[i] == k[i - 1] || k[i] == k[i + p]) return false;
    }
    return true;
}

// The stored knots of one direction (explicit for kind n, implied uniform otherwise).
std::vector<double> direction_knots(const GCO_Psurface* ps, bool u)
{
    const int n = u ? ps->ncols : ps->nrows, p = u ? ps->degree_u : ps->degree_v;
    std::vector<double> k((size_t)stored_knot_count(n, p));
    const double* src = u ? ps->uknots : ps->vknots;
    if (ps->kind == 'n')
        std::memcpy(k.data(), src, sizeof(double) * k.size());
    else
        make_uniform_knots(p, (int)k.size(), k.data());
    return k;
}

// The interior knot values and how many more copies each needs to reach the degree.
std::vector<std::pair<double, int>> missing_copies(const std::vector<double>& k, int p)
{
    std::vector<std::pair<double, int>> out;
    const int m = (int)k.size();
    for (int i = p; i < m - p;) {
        // Runs are found by exact equality. For p = 3 and knots 0 0 0 1 2 2 3 3 3 the result is
        // {1, 2} and {2, 1}; a run already p long adds no entry.
        int j = i;
        while (j < m - p && k[j] == k[i]) ++j;
        if (j - i < p) out.push_back({k[i], p - (j - i)});
        i = j;
    }
    return out;
}

// Working form for knot insertion: coordinates and weights in separate arrays, row by row with nc
// points to a row, and the stored knots of both directions.
struct Flat_Net {
    std::vector<double> xyz, w, uk, vk;
    int nc = 0, nr = 0;
};

void insert_bezier_knots(Flat_Net* f, int p, int q, int rational)
{
    const auto mu = missing_copies(f->uk, p), mv = missing_copies(f->vk, q);
    int total_u = 0, total_v = 0;
    for (auto& m : mu) total_u += m.second;
    for (auto& m : mv) total_v += m.second;
    // The insertion routines get raw pointers and cannot grow the vectors, so room for the final
    // net and knots is made first. In the cubic example with 7 columns and 3 missing copies, the
    // net ends at 10 columns, which is 3 patches * 3 + 1.
    const size_t room = (size_t)(f->nc + total_u) * (size_t)(f->nr + total_v);
    f->xyz.resize(3 * room);
    f->w.resize(room);
    f->uk.resize(f->uk.size() + (size_t)total_u);
    f->vk.resize(f->vk.size() + (size_t)total_v);
    // These calls advance f->nc through the pointer, so the v insertions that follow run over the
    // widened rows.
    for (auto& m : mu)
        insert_psurface_knot_u(f->xyz.data(), &f->nc, f->nr, p, f->uk.data(), rational, f->w.data(),
                               m.first, m.second);
    for (auto& m : mv)
        insert_psurface_knot_v(f->xyz.data(), f->nc, &f->nr, q, f->vk.data(), rational, f->w.data(),
                               m.first, m.second);
}

// Gate for reading the net and knots: more control points than the degree in each direction, so
// there is at least one patch, and a kind whose knots are either stored ('n') or can be generated
// ('s', 'z').
bool net_readable(const GCO_Psurface* ps)
{
    return ps != nullptr && ps->rows != nullptr && ps->degree_u >= 1 && ps->degree_v >= 1 &&
           ps->ncols > ps->degree_u && ps->nrows > ps->degree_v &&
           (ps->kind == 's' || ps->kind == 'z' ||
            (ps->kind == 'n' && ps->uknots != nullptr && ps->vknots != nullptr));
}

// ---- sampling

void report_inversion(const double* M, const double* out, int n)
{
    print_error_message("Offset surface primitive matrix inversion failed\n");
    const double* mats[2] = {M, out};
    const char* names[2] = {"input mat\n", "output mat\n"};
    for (int k = 0; k < 2; ++k) {
        print_error_message("%s", names[k]);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) print_error_message(" %f", mats[k][r * n + c]);
            print_error_message(" \n");
        }
    }
}

const double* sample_at(const double* s, int U, int a, int b)
{
    return s + (size_t)kSample * ((size_t)b * U + a);
}
double* point_at(double* q, int U, int a, int b)
{
    return q + 3 * ((size_t)b * U + a);
}
void put(double* q, const Vec3& v)
{
    q[0] = v.x;
    q[1] = v.y;
    q[2] = v.z;
}

// The point at d from the tangent planes of both normals: the nearest such point to P.
Vec3 boundary_point(const Vec3& P, const Vec3& N1, const Vec3& N2, double d)
{
    // The step (N1 + N2) * d / c has length d along both normals, because its dot product with
    // either one is d * c / c. For perpendicular normals and d = 2, c is 1 and the point moves 2
    // along each; for equal normals c is 2 and the move is plain d * N1. Opposed normals bring c
    // to zero, so they are caught before the division.
    const double c = 1.0 + dot(N1, N2);
    if (c < kFoldTol) return add(P, scale(N1, d));
    return add(P, scale(add(N1, N2), d / c));
}

// Eigen-decomposition of a symmetric 3x3 matrix by Jacobi rotations.
void symmetric_eigen(double A[3][3], double V[3][3])
{
    // V starts as the identity and collects the rotations. At the end the diagonal of A holds the
    // eigenvalues and column e of V the eigenvector for A[e][e]; crossing_point reads both that
    // way.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) V[i][j] = i == j ? 1.0 : 0.0;
    for (int sweep = 0; sweep < 50; ++sweep) {
        const double off = A[0][1] * A[0][1] + A[0][2] * A[0][2] + A[1][2] * A[1][2];
        if (off < 1e-30) return;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q) {
                if (std::fabs(A[p][q]) < 1e-300) continue;
                const double th = (A[q][q] - A[p][p]) / (2.0 * A[p][q]);
                // The smaller root of t * t + 2 * th * t - 1 = 0, which keeps the rotation within
                // 45 degrees. The form with the sum in the denominator avoids cancellation when th
                // is large.
                const double t = (th >= 0 ? 1.0 : -1.0) / (std::fabs(th) + std::sqrt(th * th + 1));
                const double c = 1.0 / std::sqrt(t * t + 1), s = t * c;
                // Columns first, then rows: the two loops together apply the rotation from both
                // sides, which keeps A symmetric and brings A[p][q] to zero. V takes the column
                // step alone.
                for (int k = 0; k < 3; ++k) {
                    const double akp = A[k][p], akq = A[k][q];
                    A[k][p] = c * akp - s * akq;
                    A[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {
                    const double apk = A[p][k], aqk = A[q][k];
                    A[p][k] = c * apk - s * aqk;
                    A[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    const double vkp = V[k][p], vkq = V[k][q];
                    V[k][p] = c * vkp - s * vkq;
                    V[k][q] = s * vkp + c * vkq;
                }
            }
    }
}

// The least-squares point of the planes at d from P along each normal, nearest P where the
// normals leave it free (equal normals give P + dN).
Vec3 crossing_point(const Vec3& P, const Vec3* N, int n, double d)
{
    double A[3][3] = {}, b[3] = {}, V[3][3];
    // Sums the normal equations of N[k] . y = d, where y is the move away from P: A collects the
    // products of the normals, b the normals times d.
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < 3; ++i) {
            b[i] += N[k][i] * d;
            for (int j = 0; j < 3; ++j) A[i][j] += N[k][i] * N[k][j];
        }
    symmetric_eigen(A, V);
    const double top = std::fmax(std::fmax(A[0][0], A[1][1]), A[2][2]);
    Vec3 y{0, 0, 0};
    for (int e = 0; e < 3; ++e) {
        // Directions that no normal constrains are left out, which avoids a division by almost
        // zero and gives the shortest move. With two normals along x and two along y, A is diag(2,
        // 2, 0) and b is (2d, 2d, 0), so y is (d, d, 0) and z stays put.
        if (A[e][e] <= kRankTol * top) continue;
        const double c = (V[0][e] * b[0] + V[1][e] * b[1] + V[2][e] * b[2]) / A[e][e];
        y = add(y, scale(Vec3{V[0][e], V[1][e], V[2][e]}, c));
    }
    return add(P, y);
}

// True for the last sample of a span that has another span after it. With degree 3 and two spans
// the samples are 0 to 7: index 3 qualifies, while 7 is the outer end and does not. Its partner
// interior_first picks index 4.
bool interior_last(int index, int deg, int spans)
{
    return index % (deg + 1) == deg && index / (deg + 1) < spans - 1;
}
bool interior_first(int index, int deg)
{
    return index % (deg + 1) == 0 && index > 0;
}

// Samples a1 and a2 are the two sides of one inner u boundary. Writing the same Q to both makes
// the neighbouring patches meet after the offset, even where their normals differ at a crease.
void join_u_boundaries(const double* s, int nu, int nv, int p, int q, double d, double* out)
{
    const int U = nu * (p + 1), V = nv * (q + 1);
    for (int b = 0; b < V; ++b) {
        // Rows on an inner v boundary are skipped because four patches meet there; join_crossings
        // sets those points from all four normals.
        if (interior_first(b, q) || interior_last(b, q, nv)) continue;
        for (int i = 0; i + 1 < nu; ++i) {
            const int a1 = i * (p + 1) + p, a2 = a1 + 1;
            const double *s1 = sample_at(s, U, a1, b), *s2 = sample_at(s, U, a2, b);
            const Vec3 Q = boundary_point(at(s1), at(s1 + 9), at(s2 + 9), d);
            put(point_at(out, U, a1, b), Q);
            put(point_at(out, U, a2, b), Q);
        }
    }
}

// The same joining across inner v boundaries, with the crossing columns again left to
// join_crossings.
void join_v_boundaries(const double* s, int nu, int nv, int p, int q, double d, double* out)
{
    const int U = nu * (p + 1);
    for (int a = 0; a < U; ++a) {
        if (interior_first(a, p) || interior_last(a, p, nu)) continue;
        for (int j = 0; j + 1 < nv; ++j) {
            const int b1 = j * (q + 1) + q, b2 = b1 + 1;
            const double *s1 = sample_at(s, U, a, b1), *s2 = sample_at(s, U, a, b2);
            const Vec3 Q = boundary_point(at(s1), at(s1 + 9), at(s2 + 9), d);
            put(point_at(out, U, a, b1), Q);
            put(point_at(out, U, a, b2), Q);
        }
    }
}

void join_crossings(const double* s, int nu, int nv, int p, int q, double d, double* out)
{
    const int U = nu * (p + 1);
    for (int j = 0; j + 1 < nv; ++j)
        for (int i = 0; i + 1 < nu; ++i) {
            const int a[2] = {i * (p + 1) + p, i * (p + 1) + p + 1};
            const int b[2] = {j * (q + 1) + q, j * (q + 1) + q + 1};
            Vec3 N[4];
            // Bit 0 of k picks the u side and bit 1 the v side, so the four normals come from the
            // four patches around the corner. The write-back loop uses the same numbering.
            for (int k = 0; k < 4; ++k) N[k] = at(sample_at(s, U, a[k % 2], b[k / 2]) + 9);
            const Vec3 Q = crossing_point(at(sample_at(s, U, a[0], b[0])), N, 4, d);
            for (int k = 0; k < 4; ++k) put(point_at(out, U, a[k % 2], b[k / 2]), Q);
        }
}

// ---- interpolation

void interpolate_offset_patches(const double* pts, int nu, int nv, int p, int q, const double* ui,
                                const double* vi, int ncols, double* net)
{
    const int U = nu * (p + 1);
    std::vector<double> row(3 * (size_t)(p + 1)), rows(3 * (size_t)(p + 1) * (q + 1)),
        col(3 * (size_t)(q + 1)), res(3 * (size_t)(q + 1));
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const double* Mu = ui + (size_t)i * (p + 1) * (p + 1);
            const double* Mv = vi + (size_t)j * (q + 1) * (q + 1);
            // Tensor-product solve in two passes: the u inverse turns each of the q + 1 sample
            // rows into control values, then the v inverse is applied down each of the p + 1
            // columns of that result.
            for (int k = 0; k <= q; ++k) {
                const int b = j * (q + 1) + k;
                std::memcpy(row.data(), pts + 3 * ((size_t)b * U + i * (p + 1)),
                            sizeof(double) * row.size());
                apply_matrix_to_points(p + 1, Mu, row.data(),
                                       rows.data() + 3 * (size_t)k * (p + 1));
            }
            for (int m = 0; m <= p; ++m) {
                for (int k = 0; k <= q; ++k)
                    for (int c = 0; c < 3; ++c)
                        col[3 * k + c] = rows[3 * ((size_t)k * (p + 1) + m) + c];
                apply_matrix_to_points(q + 1, Mv, col.data(), res.data());
                for (int k = 0; k <= q; ++k) {
                    // Patches overlap by one line in the net. With p = 3, column 3 is written by
                    // patch 0 as m = 3 and again by patch 1 as m = 0. The two agree up to rounding
                    // because the boundary samples were joined beforehand and the end rows of the
                    // matrices reproduce the end samples.
                    double* P = net + 4 * ((size_t)(q * j + k) * ncols + p * i + m);
                    for (int c = 0; c < 3; ++c) P[c] = res[3 * k + c];
                    P[3] = 1.0;
                }
            }
        }
}

// The offset surfaces are polynomial (weights 1), so they are not marked rational.
GCO_Psurface* fit_offset_psurface(const GCO_Psurface* base, double* pts, int nu, int nv,
                                  const double* ui, const double* vi)
{
    const int p = base->degree_u, q = base->degree_v, U = nu * (p + 1), V = nv * (q + 1);
    const Vec3 O = at(pts);
    // Makes the points relative to the first one, which goes to create_psurface as the origin.
    // This changes the caller's array, so it has to be refilled before another fit.
    for (size_t k = 0; k < (size_t)U * V; ++k)
        for (int c = 0; c < 3; ++c) pts[3 * k + c] -= O[c];
    std::vector<double> net(4 * (size_t)base->ncols * base->nrows);
    interpolate_offset_patches(pts, nu, nv, p, q, ui, vi, base->ncols, net.data());
    const double origin[3] = {O.x, O.y, O.z};
    return create_psurface(GCO_PSURFACE_NURBS, p, q, (int)base->ncols, (int)base->nrows, net.data(),
                           base->aux_value, base->uknots, base->vknots, origin,
                           (int)base->uniform_u, (int)base->uniform_v, 0, (int)base->uclosed,
                           (int)base->vclosed, (int)base->iges_type, (int)base->planar);
}

// Sides 0 and 1 are the first and last row of the net, 2 and 3 the first and last column. A side
// counts as collapsed when consecutive control points differ by at most a in each coordinate; each
// point then moves by b towards its neighbour on the next line in. As those neighbours normally
// lie apart, the side gains a length and a usable tangent.
void spread_side(GCO_Psurface* ps, int side, double a, double b)
{
    const bool row = side < 2;
    const int n = row ? ps->ncols : ps->nrows;
    const int line = side == 0 || side == 2 ? 0 : (row ? ps->nrows - 1 : ps->ncols - 1);
    const int next = line == 0 ? 1 : line - 1;
    auto pt = [&](int at_line, int k) {
        return row ? net_point(ps, at_line, k) : net_point(ps, k, at_line);
    };
    for (int k = 1; k < n; ++k)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(pt(line, k)[c] - pt(line, k - 1)[c]) > a) return;
    for (int k = 0; k < n; ++k) {
        double* P = pt(line, k);
        const Vec3 dir = sub(at(pt(next, k)), at(P));
        const double c = vec_length(dir);
        // A neighbour this close gives no dependable direction, and the division by c below could
        // blow up.
        if (c <= a) continue;
        for (int i = 0; i < 3; ++i) P[i] += b / c * dir[i];
    }
}

// The parameters the patches are fitted at: a later span's first sample is evaluated just
// inside the span, but the point it ends up with is the common boundary point, which lies at the
// span's start knot; fitted at the inset parameter, every point of the patch would sit off its
// (u,v) by up to 1e-5 of the span.
std::vector<double> span_start_params(const std::vector<double>& t, const double* knots, int spans,
                                      int degree)
{
    std::vector<double> out = t;
    for (int i = 1; i < spans; ++i) out[(size_t)i * (degree + 1)] = knots[degree * i];
    return out;
}

void free_all(GCO_Psurface** out, int count)
{
    for (int k = 0; k < count; ++k)
        if (out[k] != nullptr) free_psurface(&out[k]);
}

} // namespace

// Kind 'n' is required even if generated knots would pass the test, because offset_psurface reads
// the stored knot arrays directly.
bool psurface_in_bezier_form(const GCO_Psurface* ps)
{
    return ps != nullptr && ps->kind == 'n' && net_readable(ps) &&
           knots_in_bezier_form(ps->uknots, ps->ncols, ps->degree_u) &&
           knots_in_bezier_form(ps->vknots, ps->nrows, ps->degree_v);
}

// Leaves the given surface unchanged and returns a new one that the caller frees. Knot insertion
// alters the net but not the shape, so origin, closedness and the other attributes carry over,
// while the two uniform flags are passed as 0.
int psurface_to_bezier_form(const GCO_Psurface* ps, GCO_Psurface** out)
{
    *out = nullptr;
    if (!net_readable(ps)) return -1;
    Flat_Net f;
    f.nc = ps->ncols;
    f.nr = ps->nrows;
    f.uk = direction_knots(ps, true);
    f.vk = direction_knots(ps, false);
    f.xyz.resize(3 * (size_t)f.nc * f.nr);
    f.w.resize((size_t)f.nc * f.nr);
    for (int r = 0; r < f.nr; ++r)
        for (int c = 0; c < f.nc; ++c) {
            const double* P = ps->rows[r] + 4 * c;
            const size_t k = (size_t)r * f.nc + c;
            for (int i = 0; i < 3; ++i) f.xyz[3 * k + i] = P[i];
            f.w[k] = P[3];
        }
    insert_bezier_knots(&f, ps->degree_u, ps->degree_v, ps->rational);
    std::vector<double> net(4 * (size_t)f.nc * f.nr);
    for (size_t k = 0; k < (size_t)f.nc * f.nr; ++k) {
        for (int i = 0; i < 3; ++i) net[4 * k + i] = f.xyz[3 * k + i];
        net[4 * k + 3] = f.w[k];
    }
    const double origin[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
    *out = create_psurface(GCO_PSURFACE_NURBS, (int)ps->degree_u, (int)ps->degree_v, f.nc, f.nr,
                           net.data(), ps->aux_value, f.uk.data(), f.vk.data(), origin, 0, 0,
                           (int)ps->rational, (int)ps->uclosed, (int)ps->vclosed,
                           (int)ps->iges_type, (int)ps->planar);
    return *out != nullptr ? 0 : -1;
}

void spread_degenerate_sides(GCO_Psurface* ps)
{
    const double a = kCollapsedMm / units_factor, b = kSpreadFactor * a;
    for (int side = 0; side < 4; ++side) spread_side(ps, side, a, b);
    // The cached evaluation data was made from the net before its sides moved, so it has to go or
    // later evaluations could use the old shape.
    if (ps->eval_cache != nullptr) free_psurface_eval_data(&ps->eval_cache);
}

void offset_sample_params(const double* knots, int spans, int degree, double* out)
{
    for (int i = 0; i < spans; ++i) {
        const double t0 = knots[degree * i], L = knots[degree * i + degree] - t0;
        // A parameter on a shared knot belongs to two patches; the inset puts this sample inside
        // the later one, so its normal is that patch's own. For degree 2 and knots 0 0 1 1 2 2 the
        // parameters are 0, 0.5, 1 and then 1.00001, 1.500005, 2.
        const double start = i == 0 ? t0 : t0 + kSpanInset * L;
        const double step = (i == 0 ? L : (1.0 - kSpanInset) * L) / degree;
        for (int k = 0; k < degree; ++k) out[i * (degree + 1) + k] = start + k * step;
        // Taken straight from the knot array, not from start + degree * step, so rounding cannot
        // carry it past the end of the span.
        out[i * (degree + 1) + degree] = knots[degree * i + degree];
    }
}

// Evaluates one row of constant v per call and writes U * V samples, u fastest. A failed
// evaluation or normal stops at once with -1, leaving the samples partly filled.
int sample_psurface_for_offset(GCO_Psurface* ps, int U, int V, const double* u, const double* v,
                               double* samples)
{
    std::vector<double> uv(2 * (size_t)U), d(9 * (size_t)U);
    for (int b = 0; b < V; ++b) {
        for (int a = 0; a < U; ++a) {
            uv[2 * a] = u[a];
            uv[2 * a + 1] = v[b];
        }
        if (eval_psurface_pts_derivs(ps, U, uv.data(), d.data()) != 0) {
            print_error_message("Error - failure to evaluate surface for offset\n");
            return -1;
        }
        for (int a = 0; a < U; ++a) {
            double* s = samples + (size_t)kSample * ((size_t)b * U + a);
            std::memcpy(s, d.data() + 9 * a, sizeof(double) * 9);
            Vec3 N{};
            if (vec_cross_unit(at(s + 3), at(s + 6), &N, kNormalTol) != 0) {
                print_error_message("Error - failure to evaluate surface normal for offset -\n");
                print_error_message("surface is degenerate\n");
                return -1;
            }
            put(s + 9, N);
        }
    }
    return 0;
}

void offset_sample_points(const double* samples, int nu, int nv, int p, int q, double d,
                          double* out)
{
    const size_t n = (size_t)nu * (p + 1) * nv * (q + 1);
    // This plain move of each sample by d along its own normal has to come first, since the joins
    // overwrite the boundary points. The joins read the samples and not out, and write to separate
    // points, so their order among themselves does not matter.
    for (size_t k = 0; k < n; ++k) {
        const double* s = samples + kSample * k;
        put(out + 3 * k, add(at(s), scale(at(s + 9), d)));
    }
    join_u_boundaries(samples, nu, nv, p, q, d, out);
    join_v_boundaries(samples, nu, nv, p, q, d, out);
    join_crossings(samples, nu, nv, p, q, d, out);
}

int bezier_span_inverses(int spans, int degree, const double* params, double* out)
{
    const int n = degree + 1;
    std::vector<double> M((size_t)n * n), knots(2 * (size_t)degree), basis((size_t)n);
    for (int s = 0; s < spans; ++s) {
        const double* t = params + (size_t)s * n;
        const double L = t[degree] - t[0];
        // Each span is moved to start at 0 and becomes a single Bezier patch of length L; t[j] -
        // t[0] below matches this shift.
        for (int k = 0; k < degree; ++k) knots[k] = 0.0, knots[degree + k] = L;
        std::fill(M.begin(), M.end(), 0.0);
        // The end rows are set as unit rows, not evaluated, so the first and last control points
        // equal the end samples exactly. Neighbouring patches need this to share a boundary line.
        M[0] = 1.0;
        M[(size_t)degree * n + degree] = 1.0;
        for (int j = 1; j < degree; ++j) {
            int first = 0;
            if (eval_bspline_basis(2 * degree, degree, knots.data(), t[j] - t[0], 0, basis.data(),
                                   &first) != 0) {
                report_inversion(M.data(), out + (size_t)s * n * n, n);
                return -1;
            }
            for (int k = 0; k < n; ++k) M[(size_t)j * n + first + k] = first + k < n ? basis[k] : 0;
        }
        double* inv = out + (size_t)s * n * n;
        if (mat_invert(M.data(), n, inv) != 0) {
            report_inversion(M.data(), inv, n);
            return -1;
        }
    }
    return 0;
}

// Produces one surface per distance from a single sampling of the base. The base is changed in
// place, since its collapsed sides are opened, and it must already be in Bezier form. On failure
// the entries of out hold no surface to free.
int offset_psurface(GCO_Psurface* base, int count, const double* distances, GCO_Psurface** out)
{
    for (int k = 0; k < count; ++k) out[k] = nullptr;
    if (!psurface_in_bezier_form(base)) {
        print_error_message("Error - failure to evaluate surface for offset\n");
        return -1;
    }
    const int p = base->degree_u, q = base->degree_v;
    const int nu = (base->ncols - 1) / p, nv = (base->nrows - 1) / q;
    const int U = nu * (p + 1), V = nv * (q + 1);
    std::vector<double> u((size_t)U), v((size_t)V), samples((size_t)kSample * U * V);
    offset_sample_params(base->uknots, nu, p, u.data());
    offset_sample_params(base->vknots, nv, q, v.data());
    // Has to precede the sampling: along a collapsed side one tangent vanishes and the normal
    // could not be computed.
    spread_degenerate_sides(base);
    if (sample_psurface_for_offset(base, U, V, u.data(), v.data(), samples.data()) != 0) return -1;
    std::vector<double> ui((size_t)nu * (p + 1) * (p + 1)), vi((size_t)nv * (q + 1) * (q + 1));
    // The matrices use these parameters although the samples were taken at u and v: the joined
    // points belong to the span start knots themselves.
    const std::vector<double> mu = span_start_params(u, base->uknots, nu, p),
                              mv = span_start_params(v, base->vknots, nv, q);
    if (bezier_span_inverses(nu, p, mu.data(), ui.data()) != 0 ||
        bezier_span_inverses(nv, q, mv.data(), vi.data()) != 0)
        return -1;
    std::vector<double> pts(3 * (size_t)U * V);
    for (int k = 0; k < count; ++k) {
        // Refills pts from the samples for each distance, which is needed because the fit shifts
        // the array by its first point.
        offset_sample_points(samples.data(), nu, nv, p, q, distances[k], pts.data());
        out[k] = fit_offset_psurface(base, pts.data(), nu, nv, ui.data(), vi.data());
        if (out[k] == nullptr) {
            free_all(out, count);
            return -1;
        }
    }
    int uc = 0, vc = 0;
    UvBox box{};
    // The flags are found once, on the base, and applied to each offset copy, so the copies get
    // the same sides collapsed.
    psurface_degenerate_flags(base, kDegenerateMm / units_factor, &uc, &vc, &box);
    if (uc != 0 || vc != 0)
        for (int k = 0; k < count; ++k) psurface_collapse_degenerate_sides(out[k], uc, vc);
    return 0;
}

int offset_psurface_pair(GCO_Psurface* base, double offset1, double offset2, GCO_Psurface** s1,
                         GCO_Psurface** s2)
{
    *s1 = *s2 = nullptr;
    GCO_Psurface* bezier = nullptr;
    if (!psurface_in_bezier_form(base)) {
        if (psurface_to_bezier_form(base, &bezier) != 0) {
            print_error_message("Error - failure to evaluate surface for offset\n");
            return -1;
        }
    }
    // A base already in Bezier form is worked on directly, so the opening of its collapsed sides
    // stays in the caller's surface. Otherwise the temporary copy takes the change and is freed
    // below.
    GCO_Psurface* work = bezier != nullptr ? bezier : base;
    int rc = 0;
    // the copy is of the base as given, before the offset opens its collapsed sides
    if (std::fabs(offset1) < kNoOffset) {
        *s1 = copy_psurface(&work);
        rc = offset_psurface(work, 1, &offset2, s2);
    } else if (std::fabs(offset2) < kNoOffset) {
        *s2 = copy_psurface(&work);
        rc = offset_psurface(work, 1, &offset1, s1);
    } else {
        const double d[2] = {offset1, offset2};
        GCO_Psurface* both[2] = {nullptr, nullptr};
        rc = offset_psurface(work, 2, d, both);
        *s1 = both[0];
        *s2 = both[1];
    }
    if (bezier != nullptr) free_psurface(&bezier);
    // A copy or offset that came back null counts as a failure too, so the caller receives both
    // surfaces or neither.
    if (rc == 0 && (*s1 == nullptr || *s2 == nullptr)) rc = -1;
    if (rc != 0) {
        if (*s1 != nullptr) free_psurface(s1);
        if (*s2 != nullptr) free_psurface(s2);
    }
    return rc;
}

// Moves the plane's origin along the unit normal and adjusts the constant term to match, keeping
// the coefficients and the u and v vectors. An offset within kNoOffset, or a normal of zero
// length, leaves the position as it is.
int offset_plane_pair(const GCO_Plane* plane, double offset1, double offset2, GCO_Plane** p1,
                      GCO_Plane** p2)
{
    const Vec3 n{plane->a, plane->b, plane->c};
    const double len = vec_length(n);
    const double d[2] = {offset1, offset2};
    GCO_Plane** out[2] = {p1, p2};
    for (int k = 0; k < 2; ++k) {
        double org[3] = {plane->org.x, plane->org.y, plane->org.z};
        double dd = plane->d;
        if (std::fabs(d[k]) > kNoOffset && len > 0.0) {
            for (int c = 0; c < 3; ++c) org[c] += d[k] * n[c] / len;
            // The normal need not have unit length, so the constant changes by distance times len.
            // With normal (0, 0, 2) and d = -4 the plane is z = 2; an offset of 3 gives -4 - 3 * 2
            // = -10, which is z = 5.
            dd -= d[k] * len;
        }
        const double u[3] = {plane->uvec.x, plane->uvec.y, plane->uvec.z};
        const double v[3] = {plane->vvec.x, plane->vvec.y, plane->vvec.z};
        *out[k] = create_plane(GCO_PLANE_FULL, plane->a, plane->b, plane->c, dd, org, u, v);
    }
    return 0;
}
