// The evaluators give the same bits as before their speed-up (the copy in
// eval_reference.h) on large sets of random records and parameters drawn from
// fixed seeds: psurfaces of every kind, degree and closure, with knots that
// repeat, nearly repeat, vanish at the ends or run backwards; parameters on,
// next to and between knots, outside the range and refused, in runs that share
// one value; the analytic surfaces; pcurves by kind, mode, trim and hint; the
// basis and the span search alone. Psurfaces and hinted pcurves agree to
// rounding instead where a run of evaluations in one span is summed from the
// span's polynomial.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "gco/store/gco_header.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/geometry/surfaces/eval_reference.h"
#include "tests/support/geometry/geom1_fixtures.h"

namespace {

namespace ref = eval_reference;

using Rng = std::mt19937_64;

double uniform(Rng& rng, double a, double b)
{
    return std::uniform_real_distribution<double>(a, b)(rng);
}

int pick(Rng& rng, int a, int b)
{
    return std::uniform_int_distribution<int>(a, b)(rng);
}

// Bitwise equality of two result arrays of the same call, prefilled alike.
// A NaN (from a NaN knot or parameter) matches any NaN: the sign and payload
// a NaN takes through a product are the compiler's and the processor's
// choice, not the evaluator's.
::testing::AssertionResult same_bits(const std::vector<double>& want,
                                     const std::vector<double>& got, const char* what, int index)
{
    for (size_t k = 0; k < want.size(); ++k) {
        uint64_t a, b;
        std::memcpy(&a, &want[k], 8);
        std::memcpy(&b, &got[k], 8);
        if (a != b && !(std::isnan(want[k]) && std::isnan(got[k])))
            return ::testing::AssertionFailure()
                   << what << " case " << index << " value " << k << ": " << want[k] << " before, "
                   << got[k] << " now";
    }
    return ::testing::AssertionSuccess();
}

// Where a run of evaluations in one span is summed from the span's
// polynomial (psurfaces, and pcurves evaluated one parameter at a time with a
// hint), the order of the sums differs from before: equal bits, or a
// difference within kRoundingUnits units of rounding of the size of its
// block of three (a point or a derivative), and at least of size floor (the
// control points' size).
constexpr double kRoundingUnits = 512.0;

::testing::AssertionResult same_to_rounding(const std::vector<double>& want,
                                            const std::vector<double>& got, const char* what,
                                            int index, double floor)
{
    for (size_t b = 0; b + 3 <= want.size(); b += 3) {
        double scale = floor;
        for (size_t k = b; k < b + 3; ++k)
            if (std::isfinite(want[k])) scale = std::max(scale, std::fabs(want[k]));
        for (size_t k = b; k < b + 3; ++k) {
            uint64_t x, y;
            std::memcpy(&x, &want[k], 8);
            std::memcpy(&y, &got[k], 8);
            if (x == y || (std::isnan(want[k]) && std::isnan(got[k]))) continue;
            if (std::fabs(got[k] - want[k]) <= kRoundingUnits * 0x1p-52 * scale) continue;
            return ::testing::AssertionFailure()
                   << what << " case " << index << " value " << k << ": " << want[k] << " before, "
                   << got[k] << " now, " << std::fabs(got[k] - want[k]) / (0x1p-52 * scale)
                   << " units";
        }
    }
    return ::testing::AssertionSuccess();
}

// The size of a net's poles and origin, the floor of same_to_rounding.
double pole_size(const double* P, int count, const Vec3& origin)
{
    double s = std::fabs(origin.x) + std::fabs(origin.y) + std::fabs(origin.z);
    double m = 0;
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            if (std::isfinite(P[4 * i + c])) m = std::max(m, std::fabs(P[4 * i + c]));
    return s + m;
}

// Stored knots (n + p - 1) of one of several shapes over a random range:
// clamped uniform, clamped with repeated and nearly repeated interior knots,
// unclamped, a vanishing last or first span, and (rarely) a vector that runs
// backwards somewhere or holds a NaN.
std::vector<double> random_knots(Rng& rng, int n, int p)
{
    const int m = n + p - 1;
    const double base = pick(rng, 0, 3) == 0 ? 0.0 : uniform(rng, -50.0, 50.0);
    const double scale = pick(rng, 0, 2) == 0 ? 1.0 : uniform(rng, 1e-3, 1e3);
    const int shape = pick(rng, 0, 10);
    std::vector<double> K(m);
    if (shape <= 2) { // clamped uniform
        for (int i = 0; i < m; ++i) K[i] = std::min(std::max(i - p + 1, 0), n - p);
    } else if (shape <= 7) { // clamped, random interior with repeats and near-repeats
        std::vector<double> inner;
        for (int i = 0; i < n - p - 1; ++i) inner.push_back(uniform(rng, 0.0, 1.0));
        std::sort(inner.begin(), inner.end());
        for (size_t i = 1; i < inner.size(); ++i) {
            const int r = pick(rng, 0, 7);
            if (r == 0) inner[i] = inner[i - 1];
            if (r == 1) inner[i] = inner[i - 1] + 1e-12;
            if (r == 2) inner[i] = inner[i - 1] + 3e-8;
        }
        for (int i = 0; i < p; ++i) K[i] = 0.0;
        for (size_t i = 0; i < inner.size(); ++i) K[p + i] = inner[i];
        for (int i = 0; i < p; ++i) K[m - 1 - i] = 1.0;
        if (shape == 6 && m - p - 1 >= p) K[m - p - 1] = 1.0 - 1e-11; // vanishing last span
        if (shape == 7 && p < m - 1) K[p] = std::min(K[p], 1e-11);    // vanishing first span
    } else if (shape == 8) {                                          // unclamped
        for (int i = 0; i < m; ++i) K[i] = i + uniform(rng, 0.0, 0.5);
    } else { // out of order, or (rarely) not a number inside
        for (int i = 0; i < m; ++i) K[i] = uniform(rng, 0.0, 1.0);
        std::sort(K.begin(), K.end());
        if (m > 3 && shape == 9) std::swap(K[pick(rng, 1, m - 2)], K[m / 2]);
        if (m > 3 && shape == 10) K[pick(rng, 1, m - 2)] = std::nan("");
    }
    for (double& k : K) k = base + scale * k;
    return K;
}

// Parameters of a direction with knots K: between knots, on knots, a hair
// beside them, near and beyond the ends, and runs of one value or of values
// within the reuse ranges. One list in four also holds parameters that are
// refused (two knot ranges outside and more), so that the other lists run to
// their end.
std::vector<double> random_params(Rng& rng, const std::vector<double>& K, int count)
{
    const double lo = K.front(), hi = K.back(), R = hi - lo;
    const bool refused = pick(rng, 0, 3) == 0;
    std::vector<double> t(count);
    for (int k = 0; k < count; ++k) {
        const int r = pick(rng, 0, 19);
        const double knot = K[pick(rng, 0, (int)K.size() - 1)];
        if (r <= 8)
            t[k] = uniform(rng, lo, hi);
        else if (r <= 10)
            t[k] = knot;
        else if (r == 11)
            t[k] = knot + (pick(rng, 0, 1) ? 1 : -1) * R * std::pow(10.0, -pick(rng, 7, 15));
        else if (r == 12)
            t[k] = refused ? uniform(rng, lo - 2.5 * R, hi + 2.5 * R)
                           : uniform(rng, lo - 1.9 * R, hi + 1.9 * R);
        else if (r == 13)
            t[k] = refused ? (pick(rng, 0, 1) ? lo - 2.0 * R : hi + 2.0 * R)
                           : (pick(rng, 0, 1) ? lo - 1e-3 * R : hi + 1e-3 * R);
        else if (r <= 16 && k > 0)
            t[k] = t[k - 1];
        else if (k > 0)
            t[k] = t[k - 1] + R * std::pow(10.0, -pick(rng, 6, 11)) * (pick(rng, 0, 1) ? 1 : -1);
        else
            t[k] = lo;
    }
    return t;
}

GCO_Psurface* random_psurface(Rng& rng)
{
    const char kinds[3] = {'n', 's', 'z'};
    const char kind = kinds[pick(rng, 0, 2)];
    const bool high = pick(rng, 0, 15) == 0;
    const int pu = high ? pick(rng, 8, 12) : pick(rng, 1, 7);
    const int pv = high ? pick(rng, 1, 12) : pick(rng, 1, 7);
    const int nc = pu + 1 + (pick(rng, 0, 2) == 0 ? 0 : pick(rng, 0, 12));
    const int nr = pv + 1 + (pick(rng, 0, 2) == 0 ? 0 : pick(rng, 0, 12));
    const bool rational = pick(rng, 0, 1) == 1;
    std::vector<double> pts;
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j)
            pts.insert(pts.end(), {uniform(rng, -10, 10), uniform(rng, -10, 10),
                                   uniform(rng, -10, 10), rational ? uniform(rng, 0.2, 3.0) : 1.0});
    const double origin[3] = {uniform(rng, -5, 5), uniform(rng, -5, 5), uniform(rng, -5, 5)};
    const std::vector<double> U = random_knots(rng, nc, pu), V = random_knots(rng, nr, pv);
    GCO_Psurface* ps =
        kind == 'n' ? create_psurface(802, pu, pv, nc, nr, pts.data(), 0.0, U.data(), V.data(),
                                      origin, 0, 0, rational ? 1 : 0, 0, 0, 0, 0)
                    : create_psurface(kind == 's' ? 800 : 801, pu, pv, nc, nr, pts.data(), 0.0);
    ps->rational = rational ? 1 : 0;
    ps->origin = Vec3{origin[0], origin[1], origin[2]};
    ps->uclosed = pick(rng, 0, 3) == 0 ? 1 : 0;
    ps->vclosed = pick(rng, 0, 3) == 0 ? 1 : 0;
    return ps;
}

// The knot vectors the evaluator reads for a psurface.
std::vector<double> psurface_knots(const GCO_Psurface* ps, bool u)
{
    const int p = u ? ps->degree_u : ps->degree_v, n = u ? ps->ncols : ps->nrows;
    std::vector<double> K(n + p - 1);
    if (ps->kind == 'n')
        std::memcpy(K.data(), u ? ps->uknots : ps->vknots, sizeof(double) * K.size());
    else
        make_uniform_knots(p, (int)K.size(), K.data());
    return K;
}

std::vector<double> psurface_pairs(Rng& rng, const GCO_Psurface* ps, int count)
{
    const std::vector<double> u = random_params(rng, psurface_knots(ps, true), count);
    const std::vector<double> v = random_params(rng, psurface_knots(ps, false), count);
    std::vector<double> uv(2 * count);
    for (int k = 0; k < count; ++k) {
        uv[2 * k] = u[k];
        uv[2 * k + 1] = v[k];
    }
    // a row along one u and a row along one v
    for (int k = count / 2; k < count / 2 + 6 && k < count; ++k) uv[2 * k] = uv[count];
    for (int k = 3 * count / 4; k < 3 * count / 4 + 6 && k < count; ++k) uv[2 * k + 1] = uv[1];
    return uv;
}

constexpr double kSentinel = -7.25e100;

TEST(EvalIdentity, PsurfacesBatchedAndOnePairPerCall)
{
    Rng rng(41);
    int evaluations = 0;
    for (int c = 0; c < 1500; ++c) {
        GCO_Psurface* ps = random_psurface(rng);
        const int count = pick(rng, 1, 48);
        const std::vector<double> uv = psurface_pairs(rng, ps, count);
        for (int derivs = 0; derivs < 2; ++derivs) {
            const int w = derivs ? 9 : 3;
            std::vector<double> want(w * count, kSentinel), got(w * count, kSentinel);
            const int rw = ref::psurface_eval(ps, count, uv.data(), derivs == 1, want.data());
            const int rg = derivs ? eval_psurface_pts_derivs(ps, count, uv.data(), got.data())
                                  : eval_psurface_pts(ps, count, uv.data(), got.data());
            ASSERT_EQ(rw, rg) << "case " << c;
            const double floor = pole_size(ps->rows[0], ps->ncols * ps->nrows, ps->origin);
            ASSERT_TRUE(same_to_rounding(want, got, "batched", c, floor));
            // one pair per call, twice over, so that any memory of an earlier
            // call is met by the same and by a different record
            for (int rep = 0; rep < 2; ++rep)
                for (int k = 0; k < count; ++k) {
                    std::vector<double> a(w, kSentinel), b(w, kSentinel);
                    const int ra = ref::psurface_eval(ps, 1, &uv[2 * k], derivs == 1, a.data());
                    const int rb = derivs ? eval_psurface_pts_derivs(ps, 1, &uv[2 * k], b.data())
                                          : eval_psurface_pts(ps, 1, &uv[2 * k], b.data());
                    ASSERT_EQ(ra, rb) << "case " << c << " pair " << k;
                    ASSERT_TRUE(same_to_rounding(a, b, "one pair", c, floor));
                }
            evaluations += 3 * count;
        }
        free_psurface(&ps);
    }
    EXPECT_GT(evaluations, 200000);
}

// A record of an analytic kind with its frame as given (the create calls
// square the axes, which would hide the frames that cannot be evaluated).
template <typename T>
T* analytic_record(int type, const Vec3& C, const Vec3& A, const Vec3& X)
{
    T* s = static_cast<T*>(std::calloc(1, sizeof(T)));
    s->record_type = type;
    s->centre_point = C;
    s->centre_vector = A;
    s->reference_axis = X;
    return s;
}

int analytic_pair(int kind, Rng& rng, int count, const double* uv, bool derivs, double* want,
                  double* got)
{
    Vec3 C{uniform(rng, -9, 9), uniform(rng, -9, 9), uniform(rng, -9, 9)};
    Vec3 A{uniform(rng, -1, 1), uniform(rng, -1, 1), uniform(rng, -1, 1)};
    Vec3 X{uniform(rng, -1, 1), uniform(rng, -1, 1), uniform(rng, -1, 1)};
    if (pick(rng, 0, 9) == 0) X = Vec3{2 * A.x, 2 * A.y, 2 * A.z}; // no frame
    if (pick(rng, 0, 9) == 0) A = Vec3{0, 0, 1e-7};                // too short
    const double R = uniform(rng, 0.1, 20), r = uniform(rng, 0.05, 5);
    const double a = pick(rng, 0, 4) == 0 ? 0.0 : uniform(rng, -1.5, 1.5);
    int rw = 0, rg = 0;
    switch (kind) {
    case 0: {
        GCO_Plane* p = static_cast<GCO_Plane*>(std::calloc(1, sizeof(GCO_Plane)));
        p->org = C;
        p->uvec = A;
        p->vvec = X;
        rw = ref::plane_eval(p, count, uv, derivs, want);
        rg = derivs ? eval_plane_pts_derivs(p, count, uv, got) : eval_plane_pts(p, count, uv, got);
        std::free(p);
        break;
    }
    case 1: {
        auto* s = analytic_record<GCO_Cylinder>(GCO_CYLINDER, C, A, X);
        s->radius = R;
        rw = ref::analytic_eval(ref::Analytic::cylinder, C, A, X, R, 0.0, 0.0, count, uv, derivs,
                                want);
        rg = derivs ? eval_cylinder_pts_derivs(s, count, uv, got)
                    : eval_cylinder_pts(s, count, uv, got);
        std::free(s);
        break;
    }
    case 2: {
        auto* s = analytic_record<GCO_Cone>(GCO_CONE, C, A, X);
        s->radius = R;
        s->cone_angle = a;
        rw = ref::analytic_eval(ref::Analytic::cone, C, A, X, R, 0.0, a, count, uv, derivs, want);
        rg = derivs ? eval_cone_pts_derivs(s, count, uv, got) : eval_cone_pts(s, count, uv, got);
        std::free(s);
        break;
    }
    case 3: {
        auto* s = analytic_record<GCO_Sphere>(GCO_SPHERE, C, A, X);
        s->radius = R;
        rw = ref::analytic_eval(ref::Analytic::sphere, C, A, X, R, 0.0, 0.0, count, uv, derivs,
                                want);
        rg =
            derivs ? eval_sphere_pts_derivs(s, count, uv, got) : eval_sphere_pts(s, count, uv, got);
        std::free(s);
        break;
    }
    default: {
        auto* s = analytic_record<GCO_Torus>(GCO_TORUS, C, A, X);
        s->major_radius = R;
        s->minor_radius = r;
        rw = ref::analytic_eval(ref::Analytic::torus, C, A, X, R, r, 0.0, count, uv, derivs, want);
        rg = derivs ? eval_torus_pts_derivs(s, count, uv, got) : eval_torus_pts(s, count, uv, got);
        std::free(s);
        break;
    }
    }
    return rw == rg ? 0 : -1;
}

TEST(EvalIdentity, AnalyticSurfaces)
{
    Rng rng(43);
    for (int c = 0; c < 5000; ++c) {
        const int count = pick(rng, 1, 40);
        const uint64_t seed = rng(); // the same record for every evaluation of the case
        std::vector<double> uv(2 * count);
        for (double& x : uv) x = pick(rng, 0, 9) == 0 ? 0.0 : uniform(rng, -10.0, 10.0);
        for (int derivs = 0; derivs < 2; ++derivs) {
            const int w = derivs ? 9 : 3;
            std::vector<double> want(w * count, kSentinel), got(w * count, kSentinel);
            Rng frame(seed);
            ASSERT_EQ(
                analytic_pair(c % 5, frame, count, uv.data(), derivs == 1, want.data(), got.data()),
                0)
                << "case " << c;
            ASSERT_TRUE(same_bits(want, got, "analytic", c));
            // one pair per call
            for (int k = 0; k < count; ++k) {
                Rng again(seed);
                std::vector<double> x(w, kSentinel), y(w, kSentinel);
                ASSERT_EQ(
                    analytic_pair(c % 5, again, 1, &uv[2 * k], derivs == 1, x.data(), y.data()), 0);
                ASSERT_TRUE(same_bits(x, y, "analytic one pair", c));
            }
        }
    }
}

GCO_Pcurve* random_pcurve(Rng& rng)
{
    const char kinds[3] = {'n', 's', 'z'};
    const char kind = kinds[pick(rng, 0, 2)];
    const int p = pick(rng, 0, 15) == 0 ? pick(rng, 8, 14) : pick(rng, 1, 7);
    const int n = kind == 'z' ? p + 1 : p + 1 + pick(rng, 0, 20);
    const bool rational = pick(rng, 0, 1) == 1;
    std::vector<double> pts;
    for (int i = 0; i < n; ++i)
        pts.insert(pts.end(), {uniform(rng, -10, 10), uniform(rng, -10, 10), uniform(rng, -10, 10),
                               rational ? uniform(rng, 0.2, 3.0) : 1.0});
    // now and then weights that all but agree, which settle to non-rational
    if (rational && pick(rng, 0, 7) == 0)
        for (int i = 0; i < n; ++i) pts[4 * i + 3] = 1.5 + (i % 2) * 1e-9;
    const std::vector<double> K = random_knots(rng, n, p);
    const double origin[3] = {uniform(rng, -5, 5), uniform(rng, -5, 5), uniform(rng, -5, 5)};
    const double ext[2] = {K.front() + 0.1 * (K.back() - K.front()),
                           K.back() - 0.2 * (K.back() - K.front())};
    GCO_Pcurve* pc = create_pcurve(702, p, n, pts.data(), K.data(), origin, 0, ext, 0,
                                   rational ? 1 : 0, 0, 0, 0);
    pc->kind = kind;
    if (kind != 'n' && pick(rng, 0, 2) != 0) { // kinds s and z mostly carry no knots
        std::free(pc->knots);
        pc->knots = nullptr;
    }
    pc->trim = pick(rng, 0, 3) == 0 ? 1 : 0;
    return pc;
}

// A field-for-field copy (copy_pcurve rebuilds the knots of kinds s and z).
GCO_Pcurve* clone_pcurve(const GCO_Pcurve* a)
{
    const int m = a->npoints + a->degree - 1;
    std::vector<double> K(m, 0.0);
    if (a->knots) K.assign(a->knots, a->knots + m);
    const double origin[3] = {a->origin.x, a->origin.y, a->origin.z};
    GCO_Pcurve* b = create_pcurve(702, (int)a->degree, (int)a->npoints, a->points, K.data(), origin,
                                  (int)a->trim, a->extents, (int)a->uniform, (int)a->rational,
                                  (int)a->closed, (int)a->iges_type, (int)a->planar);
    b->kind = a->kind;
    if (!a->knots) {
        std::free(b->knots);
        b->knots = nullptr;
    }
    return b;
}

// Parameters of a pcurve in its own range, or normalised ones in mode 1.
std::vector<double> pcurve_params(Rng& rng, const GCO_Pcurve* pc, int mode, int count)
{
    if (mode == 1) {
        const std::vector<double> unit = {0.0, 0.0, 0.25, 0.5, 1.0, 1.0};
        return random_params(rng, unit, count);
    }
    double lo, hi;
    pcurve_param_range(pc, &lo, &hi);
    std::vector<double> K;
    if (pc->knots)
        K.assign(pc->knots, pc->knots + pc->npoints + pc->degree - 1);
    else
        K = {lo, 0.5 * (lo + hi), hi};
    return random_params(rng, K, count);
}

TEST(EvalIdentity, PcurvesByKindModeAndHint)
{
    Rng rng(47);
    for (int c = 0; c < 3000; ++c) {
        GCO_Pcurve* a = random_pcurve(rng);
        GCO_Pcurve* b = clone_pcurve(a);
        const int mode = pick(rng, 0, 1);
        const int count = pick(rng, 1, 40);
        const std::vector<double> t = pcurve_params(rng, a, mode, count);
        for (int form = 0; form < 3; ++form) {
            const int w = form == 0 ? 3 : 6;
            std::vector<double> want(w * count, kSentinel), got(w * count, kSentinel);
            int rw, rg;
            if (form == 0) {
                rw = ref::pcurve_pts(a, count, t.data(), mode, want.data());
                rg = eval_pcurve_pts(b, count, t.data(), mode, got.data());
            } else if (form == 1) {
                rw = ref::pcurve_derivs_by_kind(a, count, t.data(), mode, want.data());
                rg = eval_pcurve_derivs_by_kind(b, count, t.data(), mode, got.data());
            } else {
                rw = ref::pcurve_pts_derivs(a, count, t.data(), mode, want.data());
                rg = eval_pcurve_pts_derivs(b, count, t.data(), mode, got.data());
            }
            ASSERT_EQ(rw, rg) << "case " << c << " form " << form;
            ASSERT_TRUE(same_bits(want, got, "pcurve list", c));
            for (int k = 0; k < count; ++k) { // one parameter per call
                std::vector<double> x(w, kSentinel), y(w, kSentinel);
                rw = form == 0 ? ref::pcurve_pts(a, 1, &t[k], mode, x.data())
                               : ref::pcurve_derivs_by_kind(a, 1, &t[k], mode, x.data());
                rg = form == 0 ? eval_pcurve_pts(b, 1, &t[k], mode, y.data())
                               : eval_pcurve_derivs_by_kind(b, 1, &t[k], mode, y.data());
                ASSERT_EQ(rw, rg) << "case " << c << " parameter " << k;
                ASSERT_TRUE(same_bits(x, y, "pcurve one parameter", c));
            }
        }
        // the hinted evaluation along the parameters, hints carried through
        const std::vector<double> own = pcurve_params(rng, a, 0, count);
        for (int order = 0; order <= 2; ++order) {
            Pcurve_Span_Hint ha, hb;
            if (order == 2 && a->npoints > a->degree + 2) {
                ha.lowest = hb.lowest = 1;
                ha.highest = hb.highest = a->npoints - a->degree - 2;
            }
            for (int k = 0; k < count; ++k) {
                std::vector<double> x(9, kSentinel), y(9, kSentinel);
                const int rw = ref::eval_pcurve_derivs_hint(a, own[k], order, &ha, x.data());
                const int rg = eval_pcurve_derivs_hint(b, own[k], order, &hb, y.data());
                ASSERT_EQ(rw, rg) << "case " << c << " hint order " << order;
                ASSERT_EQ(ha.span, hb.span) << "case " << c;
                ASSERT_TRUE(same_to_rounding(x, y, "pcurve hint", c,
                                             pole_size(a->points, a->npoints, a->origin)));
            }
        }
        free_pcurve(&a);
        free_pcurve(&b);
    }
}

// A generator curve of a random kind: an arc or ellipse, a polyline string
// or a random pcurve.
GCO_Generator* random_generator(Rng& rng)
{
    const int kind = pick(rng, 0, 2);
    if (kind == 0) {
        const double v[3] = {uniform(rng, -5, 5), uniform(rng, -5, 5), uniform(rng, -5, 5)};
        return geom1_test::make_generator(
            GCO_CONIC, geom1_test::make_conic(pick(rng, 0, 1) ? 'a' : 'e', uniform(rng, 1, 4),
                                              uniform(rng, 0.5, 1), uniform(rng, -1, 1),
                                              uniform(rng, 1.5, 6), v, uniform(rng, -1, 1)));
    }
    if (kind == 1) {
        std::vector<double> pts;
        for (int i = pick(rng, 2, 6); i > 0; --i)
            for (int c = 0; c < 3; ++c) pts.push_back(uniform(rng, -6, 6));
        return geom1_test::make_generator(GCO_STRING, geom1_test::make_string({pts}));
    }
    return geom1_test::make_generator(GCO_PCURVE, random_pcurve(rng));
}

// Pairs whose u runs over the generator's own range (or 0 .. 1 for a ruled
// surface) a little beyond its ends, v over angles or the ruling.
std::vector<double> swept_pairs(Rng& rng, const GCO_Generator* g, bool normalised, int count)
{
    double lo = 0.0, hi = 1.0;
    if (!normalised && g->curve_type == GCO_PCURVE)
        pcurve_param_range(static_cast<const GCO_Pcurve*>(g->curve), &lo, &hi);
    if (!normalised && g->curve_type == GCO_STRING)
        hi = static_cast<const GCO_String*>(g->curve)->sections[0].npts - 1;
    if (!normalised && g->curve_type == GCO_CONIC) {
        const GCO_Conic* c = static_cast<const GCO_Conic*>(g->curve);
        lo = c->start_angle;
        hi = c->end_angle;
    }
    std::vector<double> uv(2 * count);
    for (int k = 0; k < count; ++k) {
        uv[2 * k] = uniform(rng, lo - 0.1 * (hi - lo), hi + 0.1 * (hi - lo));
        uv[2 * k + 1] = uniform(rng, -4.0, 4.0);
    }
    return uv;
}

// A random surface of revolution (kind 0), tabulated cylinder (1) or ruled
// surface (2), with pairs over its generator, evaluated by the frozen copy
// (old) or the library.
struct Swept_Case {
    int kind = 0;
    GCO_Srev* sr = nullptr;
    GCO_Tcyl* tc = nullptr;
    GCO_Rsurface* rs = nullptr;
    std::vector<double> uv;

    Swept_Case(Rng& rng, int k, int count) : kind(k)
    {
        if (kind == 0) {
            sr = static_cast<GCO_Srev*>(std::calloc(1, sizeof(GCO_Srev)));
            sr->record_type = GCO_SREVOLUTION;
            sr->axis = geom1_test::make_string(
                {{uniform(rng, -1, 1), uniform(rng, -1, 1), uniform(rng, -1, 1),
                  uniform(rng, -1, 1), uniform(rng, -1, 1), uniform(rng, 1, 3)}});
            sr->generator = random_generator(rng);
            uv = swept_pairs(rng, sr->generator, false, count);
        } else if (kind == 1) {
            tc = static_cast<GCO_Tcyl*>(std::calloc(1, sizeof(GCO_Tcyl)));
            tc->record_type = GCO_TCYLINDER;
            tc->low_bound = uniform(rng, -2, 0);
            tc->high_bound = uniform(rng, 1, 3);
            tc->directrix = geom1_test::make_generator(
                GCO_STRING, geom1_test::make_string({{0, 0, 0, uniform(rng, -1, 1),
                                                      uniform(rng, -1, 1), uniform(rng, 1, 4)}}));
            tc->generator = random_generator(rng);
            uv = swept_pairs(rng, tc->generator, false, count);
        } else {
            rs = static_cast<GCO_Rsurface*>(std::calloc(1, sizeof(GCO_Rsurface)));
            rs->record_type = GCO_RSURFACE;
            rs->jdir = pick(rng, 0, 1);
            rs->generators = static_cast<GCO_Generator**>(std::calloc(2, sizeof(GCO_Generator*)));
            rs->generators[0] = random_generator(rng);
            rs->generators[1] = random_generator(rng);
            uv = swept_pairs(rng, rs->generators[0], true, count);
        }
    }
    ~Swept_Case()
    {
        if (sr) free_srevolution(&sr);
        if (tc) free_tcylinder(&tc);
        if (rs) free_rsurface(&rs);
    }
    int eval(bool old, bool derivs, int n, const double* pairs, double* out) const
    {
        if (kind == 0)
            return old ? ref::srev_eval(sr, n, pairs, derivs, out)
                       : (derivs ? eval_srev_pts_derivs(sr, n, pairs, out)
                                 : eval_srev_pts(sr, n, pairs, out));
        if (kind == 1)
            return old ? ref::tcyl_eval(tc, n, pairs, derivs, out)
                       : (derivs ? eval_tcyl_pts_derivs(tc, n, pairs, out)
                                 : eval_tcyl_pts(tc, n, pairs, out));
        return old ? ref::rsurface_pts_derivs(rs, n, pairs, out)
                   : eval_rsurface_pts_derivs(rs, n, pairs, out);
    }
};

// Batched lists longer than the work areas of the swept kinds, and one pair
// per call.
TEST(EvalIdentity, SweptAndRuledSurfaces)
{
    Rng rng(59);
    for (int c = 0; c < 600; ++c) {
        const int count = pick(rng, 1, 200);
        const Swept_Case sc(rng, c % 3, count);
        const double* uv = sc.uv.data();
        for (int derivs = sc.kind == 2 ? 1 : 0; derivs < 2; ++derivs) {
            const int w = derivs ? 9 : 3;
            std::vector<double> want(w * count, kSentinel), got(w * count, kSentinel);
            const int rw = sc.eval(true, derivs == 1, count, uv, want.data());
            ASSERT_EQ(rw, sc.eval(false, derivs == 1, count, uv, got.data())) << "case " << c;
            if (rw == 0) {
                ASSERT_TRUE(same_bits(want, got, "swept", c));
            }
            for (int k = 0; k < count; k += 7) {
                std::vector<double> x(w, kSentinel), y(w, kSentinel);
                ASSERT_EQ(sc.eval(true, derivs == 1, 1, uv + 2 * k, x.data()),
                          sc.eval(false, derivs == 1, 1, uv + 2 * k, y.data()));
                ASSERT_TRUE(same_bits(x, y, "swept one pair", c));
            }
        }
    }
}

TEST(EvalIdentity, BasisSpanAndCurveKernel)
{
    Rng rng(53);
    for (int c = 0; c < 6000; ++c) {
        const int p = pick(rng, 0, 10) == 0 ? pick(rng, 8, 20) : pick(rng, 1, 7);
        const int n = p + 1 + pick(rng, 0, 25), m = n + p - 1;
        const std::vector<double> K = random_knots(rng, n, p);
        const std::vector<double> t = random_params(rng, K, 24);
        const int order = pick(rng, 0, 4);
        for (int k = 0; k < 24; ++k) {
            std::vector<double> a((p + 1) * (order + 1), kSentinel), b(a);
            int fa = -5, fb = -5;
            const int ra = ref::eval_bspline_basis(m, p, K.data(), t[k], order, a.data(), &fa);
            const int rb = eval_bspline_basis(m, p, K.data(), t[k], order, b.data(), &fb);
            ASSERT_EQ(ra, rb) << "case " << c;
            ASSERT_EQ(fa, fb) << "case " << c;
            ASSERT_TRUE(same_bits(a, b, "basis", c));
            int sa = pick(rng, -2, n), sb = sa;
            ref::find_knot_span(m, p, K.data(), t[k], &sa);
            find_knot_span(m, p, K.data(), t[k], &sb);
            ASSERT_EQ(sa, sb) << "case " << c;
        }
        // de Casteljau on homogeneous points of 1 to 3 dimensions, either
        // side of the switch of the derivative form at 0.95
        {
            const int dim = pick(rng, 1, 3), q = std::min(p, 12);
            std::vector<double> H((dim + 1) * (q + 1));
            for (double& x : H) x = uniform(rng, 0.2, 3.0);
            const double t0 = pick(rng, 0, 1) ? uniform(rng, 0.9, 1.1) : uniform(rng, -0.2, 1.2);
            std::vector<double> a(3 * dim, kSentinel), b(a); // point, then point and derivative
            ASSERT_EQ(ref::eval_rational_bezier_point(H.data(), dim, q, t0, a.data()),
                      eval_rational_bezier_point(H.data(), dim, q, t0, b.data()));
            ASSERT_EQ(ref::eval_bezier_point_deriv(H.data(), dim, q, t0, a.data() + dim),
                      eval_bezier_point_deriv(H.data(), dim, q, t0, b.data() + dim));
            ASSERT_TRUE(same_bits(a, b, "de Casteljau", c));
        }
        // the curve kernel over the same knots, rational or not, 1 to 3 dimensions
        const int dim = pick(rng, 1, 3), rational = pick(rng, 0, 1);
        std::vector<double> P(dim * n), W(n);
        for (double& x : P) x = uniform(rng, -10, 10);
        for (double& x : W) x = uniform(rng, 0.2, 3.0);
        for (int k = 0; k < 24; ++k) {
            std::vector<double> a(dim * (order + 1), kSentinel), b(a);
            const int ra = ref::eval_bspline_curve_derivs(P.data(), n, p, K.data(), rational,
                                                          W.data(), dim, order, t[k], a.data());
            const int rb = eval_bspline_curve_derivs(P.data(), n, p, K.data(), rational, W.data(),
                                                     dim, order, t[k], b.data());
            ASSERT_EQ(ra, rb) << "case " << c;
            ASSERT_TRUE(same_bits(a, b, "curve kernel", c));
        }
    }
}

} // namespace
