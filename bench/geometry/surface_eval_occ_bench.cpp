// One (u, v) pair (or one curve parameter) per call: the suite's surface and
// curve evaluators beside Open CASCADE's on the same geometry, in the same
// process, so that each figure can be read as a ratio to the outside
// reference.
//
// Nets: kind n (or z, s) psurfaces, clamped uniform knots 0 .. n - p, poles
// P[i][j] = (j / (n - 1), i / (n - 1), 0.1 sin(2 pi x) cos(2 pi y) + 0.01 r),
// r uniform in [-1, 1) from std::mt19937 seeded 13; rational nets take
// weights 1 + 0.25 ((i + j) % 3). Parameters: 1024 pairs, either spread at
// random over the whole net ("spread") or in runs of 8 random pairs per span,
// the span itself random ("runs"), as a Newton iteration or a row of a
// tessellation gives them. Open CASCADE is timed through its surface (no
// span cache: Geom_BSplineSurface::D0 / D1) and through an adaptor (span
// cache: GeomAdaptor_Surface::D0 / D1); its best per-call path is the faster
// of the two. The point alone (BM_NetPoint, BM_AnalyticPoint) and the point
// with first derivatives (BM_NetPointDerivs, BM_AnalyticPointDerivs) are
// timed apart.
//
// Ellipse inversion: 1024 ellipses (semi-axes a = 1 .. 5, b = a / 1.2 ..
// a / 5.2, random centre and turn, std::mt19937 seeded 77) with one point
// each, inside and outside, in the plane and off it; the suite's closed-form
// projection against Open CASCADE's GeomAPI_ProjectPointOnCurve and its
// analytic Extrema_ExtPElC (the faster path). The counter farther_answers
// counts answers farther than the nearest of 4000 samples of the ellipse.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include <Extrema_ExtPElC.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Ellipse.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax3.hxx>
#include <gp_Elips.hxx>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"

namespace {

// Computed at start-up rather than written as a literal. The benchmarks read it once main runs
// them, after this file's constants are set.
const double kPi = 4.0 * std::atan(1.0);
// Length of every input list here. The timed loops index with i++ % kPairs, so a list shorter than
// this would be read past its end.
constexpr int kPairs = 1024;
// Divides kPairs exactly (1024 / 8 = 128 runs), so the wrap from the last input back to the first
// also falls on a run boundary.
constexpr int kRun = 8;

// Which implementation a benchmark times.
enum Side { kOurs = 0, kOccSurface = 1, kOccAdaptor = 2 };

// A square net: the same pole count n, degree p and knot vector serve both directions, which is
// why one of each is stored.
struct Net {
    int n = 0, p = 0;
    char kind = 'n';
    bool rational = false;
    // The weight is stored even for a polynomial net, where it is 1, so a pole takes four doubles
    // in either case.
    std::vector<double> pts; // n x n x (x, y, z, w), row by row
    // Holds n + p - 1 values, with each end knot repeated p times rather than p + 1. occ_net adds
    // the missing repetition through its multiplicities.
    std::vector<double> knots;
    // Upper end of the parameter domain in both directions, n - p. With unit knot spacing it is
    // also the number of spans per direction.
    double range = 0;
};

// Needs n > p, so that there is at least one span. The result depends on the arguments alone, so
// each side of a comparison gets the same poles.
Net make_net(int n, int p, char kind, bool rational)
{
    Net net;
    net.n = n;
    net.p = p;
    net.kind = kind;
    net.rational = rational;
    // A fixed seed local to the call: the noise does not depend on which benchmarks ran before or
    // on their order.
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> r(-1.0, 1.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The 1.0 in the divisor forces floating-point division; with integers every quotient
            // but the last would be 0.
            const double x = j / (n - 1.0), y = i / (n - 1.0);
            const double z = 0.1 * std::sin(2 * kPi * x) * std::cos(2 * kPi * y) + 0.01 * r(rng);
            // Weights cycle through 1, 1.25 and 1.5 along rows and columns. For example i = 1, j =
            // 1 gives 1 + 0.25 * 2 = 1.5.
            net.pts.insert(net.pts.end(), {x, y, z, rational ? 1.0 + 0.25 * ((i + j) % 3) : 1.0});
        }
    // The three loops give p zeros, the interior knots 1 .. n - p - 1, and p copies of n - p. For
    // n = 40, p = 3 that is 3 + 36 + 3 = 42 values. For n = 4, p = 3 the middle loop is empty and
    // the knots are 0 0 0 1 1 1, a single patch.
    for (int k = 0; k < p; ++k) net.knots.push_back(0.0);
    for (int k = 1; k < n - p; ++k) net.knots.push_back(k);
    for (int k = 0; k < p; ++k) net.knots.push_back(n - p);
    net.range = n - p;
    return net;
}

// The net as slot 0 of a one-slot model.
struct Net_Model {
    GCO_Block block{};
    explicit Net_Model(const Net& net)
    {
        const double origin[3] = {0, 0, 0};
        // The slot array has to exist before gco_data[0] is filled, so this call comes first.
        expand_gco_block(&block, 1);
        block.num_ents = 1;
        block.gco_data[0].header = create_entity_header(600, GCO_PSURFACE, 0, 'm', 'y', 'y', 'n');
        // Degree, pole count and knots are each passed twice, once per direction, because the net
        // is square.
        auto* ps = static_cast<GCO_Psurface*>(
            create_psurface(802, net.p, net.p, net.n, net.n, net.pts.data(), 0.0, net.knots.data(),
                            net.knots.data(), origin, 0, 0, net.rational ? 1 : 0, 0, 0, 0, 0));
        // The creation call is given no kind letter, so the kind is set on the finished record.
        // Kinds n, z and s thus start from identical poles and knots.
        ps->kind = net.kind;
        block.gco_data[0].entity = ps;
    }
    // Releases the model when the benchmark's branch ends, after the timed loop.
    ~Net_Model() { free_gco_block(&block); }
};

// The net with full knot multiplicities.
Handle(Geom_BSplineSurface) occ_net(const Net& net)
{
    // nk counts distinct knots, 0 .. n - p. For n = 40, p = 3 there are 38, and their
    // multiplicities sum to 4 + 36 + 4 = 44 = n + p + 1, the total Open CASCADE requires.
    const int n = net.n, p = net.p, nk = n - p + 1;
    // Open CASCADE arrays are declared with their bounds, here from 1, hence the + 1 on every
    // index below.
    TColgp_Array2OfPnt poles(1, n, 1, n);
    TColStd_Array2OfReal weights(1, n, 1, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Row i starts at pole n * i and each pole spans four doubles. With n = 4, pole (1, 2)
            // begins at 4 * 6 = 24.
            const double* q = &net.pts[4 * (n * i + j)];
            // u runs along a row (j), v across the rows (i)
            poles.SetValue(j + 1, i + 1, gp_Pnt(q[0], q[1], q[2]));
            // Weights must use the same swapped indices as the poles, or a rational net would
            // describe another surface than the suite's.
            weights.SetValue(j + 1, i + 1, q[3]);
        }
    TColStd_Array1OfReal knots(1, nk);
    TColStd_Array1OfInteger mults(1, nk);
    for (int k = 0; k < nk; ++k) {
        knots.SetValue(k + 1, k);
        mults.SetValue(k + 1, k == 0 || k == nk - 1 ? p + 1 : 1);
    }
    // The weights are filled in either case but handed over for a rational net alone. A polynomial
    // net uses the constructor without them, to match the rational flag of 0 given to the suite's
    // record.
    if (net.rational)
        return new Geom_BSplineSurface(poles, weights, knots, knots, mults, mults, p, p);
    return new Geom_BSplineSurface(poles, knots, knots, mults, mults, p, p);
}

// kPairs pairs over [0, range]^2, spread at random or in runs per span.
std::vector<double> pair_list(double range, bool runs)
{
    // Flat list, u at even and v at odd positions, so &uv[2 * k] can be passed directly as one
    // pair.
    std::vector<double> uv(2 * kPairs);
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> d(0.0, range), f(0.0, 1.0);
    // Declared outside the loop so that the span chosen at the start of a run holds for its other
    // seven pairs.
    int su = 0, sv = 0;
    for (int k = 0; k < kPairs; ++k) {
        if (!runs) {
            uv[2 * k] = d(rng);
            uv[2 * k + 1] = d(rng);
            continue;
        }
        // f is below 1, so the truncated product lies in 0 .. range - 1. With range 37, a draw of
        // 0.5 gives 18.5 and so span 18. With range 1 the span is 0 for every run.
        if (k % kRun == 0) {
            su = (int)(f(rng) * range);
            sv = (int)(f(rng) * range);
        }
        // inside the span, clear of its knots
        uv[2 * k] = su + 0.05 + 0.9 * f(rng);
        // The offset stays between 0.05 and 0.95 of the unit-wide span. For sv = 12 and a draw of
        // 0.5, v is 12.5.
        uv[2 * k + 1] = sv + 0.05 + 0.9 * f(rng);
    }
    return uv;
}

// Call it after the timed loop, when the iteration count is final. The rate flag divides
// iterations by elapsed time and the invert flag turns that into seconds per iteration: 1,000,000
// iterations in 0.05 s give 5e-8, printed as 50n. It relies on one evaluation per iteration.
void count_pairs(benchmark::State& state)
{
    state.counters["ns_per_call"] = benchmark::Counter(
        (double)state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Args: n, degree, kind letter, rational, runs, side.
void BM_NetPointDerivs(benchmark::State& state)
{
    // Everything before the range-for over state is setup and is not timed. The kind letter
    // travels as an integer argument and is cast back here.
    const Net net = make_net((int)state.range(0), (int)state.range(1), (char)state.range(2),
                             state.range(3) != 0);
    const std::vector<double> uv = pair_list(net.range, state.range(4) != 0);
    const int side = (int)state.range(5);
    size_t i = 0;
    if (side == kOurs) {
        Net_Model m(net);
        // Nine values: the point and two first derivatives, three coordinates each.
        double out[9];
        for (auto _ : state) {
            const double* q = &uv[2 * (i++ % kPairs)];
            eval_surface_pts_derivs(m.block.gco_data, 0, 1, q, out);
            benchmark::DoNotOptimize(out);
        }
    } else {
        Handle(Geom_BSplineSurface) s = occ_net(net);
        // Built once before the loop so that its cache survives from call to call; an adaptor made
        // per iteration would show no gain from the runs.
        GeomAdaptor_Surface a(s);
        gp_Pnt P;
        gp_Vec Du, Dv;
        for (auto _ : state) {
            const double* q = &uv[2 * (i++ % kPairs)];
            // side is constant for the whole loop, so this branch goes the same way at each
            // iteration and adds next to nothing to the figure.
            if (side == kOccSurface)
                s->D1(q[0], q[1], P, Du, Dv);
            else
                a.D1(q[0], q[1], P, Du, Dv);
            // Keeps the results observable; without it the optimizer could drop evaluations whose
            // output nobody reads.
            benchmark::DoNotOptimize(P);
            benchmark::DoNotOptimize(Du);
            benchmark::DoNotOptimize(Dv);
        }
    }
    count_pairs(state);
}

// Args as BM_NetPointDerivs: the point alone.
void BM_NetPoint(benchmark::State& state)
{
    // Same seeds and arguments as BM_NetPointDerivs, hence the same net and pairs. The difference
    // between the two figures for one argument row is the cost of the derivatives.
    const Net net = make_net((int)state.range(0), (int)state.range(1), (char)state.range(2),
                             state.range(3) != 0);
    const std::vector<double> uv = pair_list(net.range, state.range(4) != 0);
    const int side = (int)state.range(5);
    size_t i = 0;
    if (side == kOurs) {
        Net_Model m(net);
        double out[3];
        for (auto _ : state) {
            const double* q = &uv[2 * (i++ % kPairs)];
            eval_surface_pts(m.block.gco_data, 0, 1, q, out);
            benchmark::DoNotOptimize(out);
        }
    } else {
        Handle(Geom_BSplineSurface) s = occ_net(net);
        GeomAdaptor_Surface a(s);
        gp_Pnt P;
        for (auto _ : state) {
            const double* q = &uv[2 * (i++ % kPairs)];
            if (side == kOccSurface)
                s->D0(q[0], q[1], P);
            else
                a.D0(q[0], q[1], P);
            benchmark::DoNotOptimize(P);
        }
    }
    count_pairs(state);
}

// The analytic kinds: centre at the origin, axis z, reference x.
void BM_AnalyticPointDerivs(benchmark::State& state)
{
    const int type = (int)state.range(0), side = (int)state.range(1);
    std::mt19937 rng(19);
    std::uniform_real_distribution<double> d(-1.5, 1.5);
    std::vector<double> uv(2 * kPairs);
    // Both coordinates stay within 1.5 of zero. That is short of pi / 2, so Open CASCADE's sphere
    // is not evaluated at a pole, and its cone, of radius 2 + v sin 0.4, keeps a radius above 1.4,
    // clear of the apex.
    for (double& x : uv) x = d(rng);
    size_t i = 0;
    if (side == kOurs) {
        GCO_Block block{};
        expand_gco_block(&block, 1);
        block.num_ents = 1;
        // X and A serve as reference direction and axis of the round kinds; V is used by the plane
        // alone, as its second in-plane direction.
        const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, A[3] = {0, 0, 1}, V[3] = {0, 1, 0};
        void* rec = nullptr;
        switch (type) {
        case GCO_PLANE: rec = create_plane(2500, 0.0, 0.0, 1.0, 0.0, O, X, V); break;
        case GCO_CYLINDER: rec = create_cylinder(3000, 2.0, O, X, A); break;
        case GCO_CONE: rec = create_cone(3100, 2.0, 0.4, O, X, A); break;
        case GCO_SPHERE: rec = create_sphere(3200, 2.0, O, X, A); break;
        default: rec = create_torus(3300, 3.0, 1.0, O, X, A); break;
        }
        // The header's type must be the one the record was built for, since the slot's entity is
        // an untyped pointer.
        block.gco_data[0].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
        block.gco_data[0].entity = rec;
        double out[9];
        for (auto _ : state) {
            eval_surface_pts_derivs(block.gco_data, 0, 1, &uv[2 * (i++ % kPairs)], out);
            benchmark::DoNotOptimize(out);
        }
        free_gco_block(&block);
    } else {
        const gp_Ax3 frame(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
        Handle(Geom_Surface) s;
        switch (type) {
        case GCO_PLANE: s = new Geom_Plane(frame); break;
        case GCO_CYLINDER: s = new Geom_CylindricalSurface(frame, 2.0); break;
        // Open CASCADE takes the half-angle before the radius, the reverse of create_cone above.
        // Swapping the two would still compile and give another cone.
        case GCO_CONE: s = new Geom_ConicalSurface(frame, 0.4, 2.0); break;
        case GCO_SPHERE: s = new Geom_SphericalSurface(frame, 2.0); break;
        default: s = new Geom_ToroidalSurface(frame, 3.0, 1.0); break;
        }
        GeomAdaptor_Surface a(s);
        gp_Pnt P;
        gp_Vec Du, Dv;
        for (auto _ : state) {
            const double* q = &uv[2 * (i++ % kPairs)];
            // Open CASCADE's analytic kinds take the angle first
            const double u = type == GCO_PLANE ? q[0] : q[1], v = type == GCO_PLANE ? q[1] : q[0];
            if (side == kOccSurface)
                s->D1(u, v, P, Du, Dv);
            else
                a.D1(u, v, P, Du, Dv);
            benchmark::DoNotOptimize(P);
            benchmark::DoNotOptimize(Du);
            benchmark::DoNotOptimize(Dv);
        }
    }
    count_pairs(state);
}

// The record of an analytic kind of BM_AnalyticPointDerivs as slot 0.
struct Analytic_Model {
    // Zeroed first, so that expand_gco_block starts from an empty block.
    GCO_Block block{};
    explicit Analytic_Model(int type)
    {
        expand_gco_block(&block, 1);
        block.num_ents = 1;
        const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, A[3] = {0, 0, 1}, V[3] = {0, 1, 0};
        void* rec = nullptr;
        switch (type) {
        case GCO_PLANE: rec = create_plane(2500, 0.0, 0.0, 1.0, 0.0, O, X, V); break;
        case GCO_CYLINDER: rec = create_cylinder(3000, 2.0, O, X, A); break;
        case GCO_CONE: rec = create_cone(3100, 2.0, 0.4, O, X, A); break;
        case GCO_SPHERE: rec = create_sphere(3200, 2.0, O, X, A); break;
        // Any type not listed builds a torus; analytic_args passes GCO_TORUS for this case.
        default: rec = create_torus(3300, 3.0, 1.0, O, X, A); break;
        }
        block.gco_data[0].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
        block.gco_data[0].entity = rec;
    }
    ~Analytic_Model() { free_gco_block(&block); }
};

// The same kinds and pairs, the point alone.
void BM_AnalyticPoint(benchmark::State& state)
{
    const int type = (int)state.range(0), side = (int)state.range(1);
    // The seed and range match those of BM_AnalyticPointDerivs, so both time the same pairs.
    std::mt19937 rng(19);
    std::uniform_real_distribution<double> d(-1.5, 1.5);
    std::vector<double> uv(2 * kPairs);
    for (double& x : uv) x = d(rng);
    size_t i = 0;
    if (side == kOurs) {
        Analytic_Model m(type);
        double out[3];
        for (auto _ : state) {
            eval_surface_pts(m.block.gco_data, 0, 1, &uv[2 * (i++ % kPairs)], out);
            benchmark::DoNotOptimize(out);
        }
    } else {
        const gp_Ax3 frame(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
        Handle(Geom_Surface) s;
        switch (type) {
        case GCO_PLANE: s = new Geom_Plane(frame); break;
        case GCO_CYLINDER: s = new Geom_CylindricalSurface(frame, 2.0); break;
        case GCO_CONE: s = new Geom_ConicalSurface(frame, 0.4, 2.0); break;
        case GCO_SPHERE: s = new Geom_SphericalSurface(frame, 2.0); break;
        default: s = new Geom_ToroidalSurface(frame, 3.0, 1.0); break;
        }
        GeomAdaptor_Surface a(s);
        gp_Pnt P;
        for (auto _ : state) {
            const double* q = &uv[2 * (i++ % kPairs)];
            // All kinds but the plane swap the pair: the list entry (0.3, 1.2) is evaluated at u =
            // 1.2, v = 0.3 here, which is the same surface point the suite computes from (0.3,
            // 1.2).
            const double u = type == GCO_PLANE ? q[0] : q[1], v = type == GCO_PLANE ? q[1] : q[0];
            if (side == kOccSurface)
                s->D0(u, v, P);
            else
                a.D0(u, v, P);
            benchmark::DoNotOptimize(P);
        }
    }
    count_pairs(state);
}

// ---- ellipse inversion

struct Ellipse_Case {
    double a, b, theta, s0;
    double centre[3];
    double Q[3];
    // An upper bound on the true distance: the samples lie on the ellipse, so none can be nearer
    // than the real closest point, and a correct answer does not exceed it beyond rounding.
    double nearest_sample; // distance
};

// All values come from one generator in statement order. Adding, removing or reordering a draw
// changes every case after it.
std::vector<Ellipse_Case> ellipse_cases()
{
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> f(0.0, 1.0);
    std::vector<Ellipse_Case> cases(kPairs);
    for (Ellipse_Case& c : cases) {
        c.a = 1 + 4 * f(rng);
        // The divisor runs from 1.2 to 5.2, so b stays below a, as gp_Elips needs with its major
        // radius first, and no case is a circle. For a = 3 and a draw of 0.2 the divisor is 2 and
        // b is 1.5.
        c.b = c.a / (1.2 + 4 * f(rng));
        c.centre[0] = f(rng) - 0.5;
        c.centre[1] = f(rng) - 0.5;
        c.centre[2] = 0;
        c.s0 = 2 * kPi * f(rng);
        c.theta = 2 * kPi * f(rng);
        // The offset reaches 1.6 a either way in x and y, which puts points on both sides of the
        // ellipse. For a = 2 and a draw of 0.75 it is 1.6 * 2 * 0.25 * 2 = 1.6.
        c.Q[0] = c.centre[0] + 1.6 * c.a * (f(rng) - 0.5) * 2;
        c.Q[1] = c.centre[1] + 1.6 * c.a * (f(rng) - 0.5) * 2;
        c.Q[2] = (f(rng) - 0.5) * c.a;
        c.nearest_sample = 1e300;
        const double ct = std::cos(c.theta), st = std::sin(c.theta);
        for (int k = 0; k < 4000; ++k) {
            // The sample in the ellipse's own axes. k stops at 3999, since 4000 would repeat the
            // first sample.
            const double t = 2 * kPi * k / 4000.0, x = c.a * std::cos(t), y = c.b * std::sin(t);
            // Turns the sample by theta, moves it to the centre and subtracts the query point. The
            // z term is just -Q[2] because the centre and the plane lie at z = 0.
            const double d[3] = {c.centre[0] + x * ct - y * st - c.Q[0],
                                 c.centre[1] + x * st + y * ct - c.Q[1], -c.Q[2]};
            c.nearest_sample =
                std::min(c.nearest_sample, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
        }
    }
    return cases;
}

// The turn goes into the frame's X direction, which carries the major axis, so the curve coincides
// with the conic created from the same theta.
gp_Elips occ_ellipse(const Ellipse_Case& c)
{
    const gp_Ax2 frame(gp_Pnt(c.centre[0], c.centre[1], c.centre[2]), gp_Dir(0, 0, 1),
                       gp_Dir(std::cos(c.theta), std::sin(c.theta), 0));
    return gp_Elips(frame, c.a, c.b);
}

// Args: side.
void BM_EllipseInversion(benchmark::State& state)
{
    const std::vector<Ellipse_Case> cases = ellipse_cases();
    const int side = (int)state.range(0);
    // Three parallel lists, one per side and all indexed like cases. They are filled for whichever
    // side runs, so that no construction falls inside the timed loop.
    std::vector<GCO_Conic*> conics;
    std::vector<Handle(Geom_Ellipse)> curves;
    std::vector<gp_Elips> ellipses;
    for (const Ellipse_Case& c : cases) {
        const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // The parameter range is one full turn starting at s0, so the whole ellipse is available
        // to the projection wherever the range begins.
        conics.push_back(create_conic(GCO_CONIC_ELLIPSE, c.centre, c.theta, c.a, c.b, c.s0,
                                      c.s0 + 2 * kPi, I));
        ellipses.push_back(occ_ellipse(c));
        curves.push_back(new Geom_Ellipse(ellipses.back()));
    }
    size_t i = 0;
    long farther = 0, answers = 0;
    GeomAPI_ProjectPointOnCurve projector;
    for (auto _ : state) {
        const size_t k = i++ % kPairs;
        const Ellipse_Case& c = cases[k];
        // 1e300 stands for no answer and is reset each iteration, so a miss cannot inherit the
        // previous distance.
        double d = 1e300;
        if (side == kOurs) {
            double pt[3], t;
            // A nonzero return is a failure; d is put back to the sentinel in case the call had
            // already written to it.
            if (project_point_to_conic(conics[k], c.Q, pt, &t, &d) != 0) d = 1e300;
        } else if (side == kOccSurface) {
            projector.Init(gp_Pnt(c.Q[0], c.Q[1], c.Q[2]), curves[k]);
            if (projector.NbPoints() > 0) d = projector.LowerDistance();
        } else {
            Extrema_ExtPElC x(gp_Pnt(c.Q[0], c.Q[1], c.Q[2]), ellipses[k], 1e-12, 0.0, 2 * kPi);
            // The extrema include farthest as well as nearest points, hence the minimum over all
            // of them. They are numbered from 1 and report squared distances.
            if (x.IsDone())
                for (int n = 1; n <= x.NbExt(); ++n) d = std::min(d, std::sqrt(x.SquareDistance(n)));
        }
        benchmark::DoNotOptimize(d);
        answers += d < 1e300;
        // Misses are left out here and show up as unanswered. Counting is per iteration: one
        // farther case met in 10 passes over the list adds 10.
        farther += d < 1e300 && d > c.nearest_sample;
    }
    // Taken by reference because free_conic wants the address of the pointer itself.
    for (GCO_Conic*& c : conics) free_conic(&c);
    state.counters["farther_answers"] = (double)farther;
    state.counters["unanswered"] = (double)(state.iterations() - answers);
    count_pairs(state);
}

// A rational clamped curve of the degree given with 100 spans on uniform
// knots 0 .. 100, winding gently in space (as the curve benchmarks' curve).
struct Curve {
    // n is the pole count, 100 + p. pts holds four doubles per pole (x, y, z, weight) and knots
    // holds n + p - 1 values.
    int p = 0, n = 0;
    std::vector<double> pts, knots;
};

Curve make_curve(int p)
{
    Curve c;
    const int spans = 100;
    c.p = p;
    c.n = spans + p;
    for (int i = 0; i < c.n; ++i)
        c.pts.insert(c.pts.end(), {(double)i, 3.0 * std::sin(0.3 * i), 2.0 * std::cos(0.17 * i),
                                   1.0 + 0.25 * (i % 3)});
    for (int i = 0; i < c.n + p - 1; ++i) {
        // Shifted by p - 1 and then clamped to 0 .. 100. For p = 3, i = 0, 1, 2 all give 0, i = 3
        // gives 1, and i = 102, 103, 104 all give 100, so each end knot appears p times.
        const double v = i - p + 1;
        c.knots.push_back(v < 0 ? 0 : (v > spans ? spans : v));
    }
    return c;
}

std::vector<double> param_list(bool runs)
{
    std::vector<double> t(kPairs);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> f(0.0, 1.0);
    int s = 0;
    for (int k = 0; k < kPairs; ++k) {
        if (!runs) {
            t[k] = 100.0 * f(rng);
            continue;
        }
        // Picks one of the spans 0 .. 99 for the next eight parameters. The factor 100 must match
        // the span count in make_curve.
        if (k % kRun == 0) s = (int)(100.0 * f(rng));
        t[k] = s + 0.05 + 0.9 * f(rng);
    }
    return t;
}

// Args: degree, runs, side. Point with two derivatives.
void BM_CurveTwoDerivs(benchmark::State& state)
{
    const Curve c = make_curve((int)state.range(0));
    const std::vector<double> t = param_list(state.range(1) != 0);
    const int side = (int)state.range(2);
    size_t i = 0;
    if (side == kOurs) {
        // A record on the stack that borrows the vectors of c. It must not go to free_pcurve, and
        // c has to outlive it.
        GCO_Pcurve pc{};
        pc.record_type = 6;
        pc.kind = 'n';
        pc.degree = (int16_t)c.p;
        pc.npoints = (int16_t)c.n;
        pc.rational = 1;
        pc.points = const_cast<double*>(c.pts.data());
        pc.knots = const_cast<double*>(c.knots.data());
        // Lives outside the loop so that a call can start from the span the previous one left. In
        // runs mode seven of eight calls stay in that span.
        Pcurve_Span_Hint hint;
        double out[9];
        for (auto _ : state) {
            eval_pcurve_derivs_hint(&pc, t[i++ % kPairs], 2, &hint, out);
            benchmark::DoNotOptimize(out);
        }
    } else {
        // One more than the 100 spans of make_curve. For p = 3 the multiplicities sum to 4 + 99 +
        // 4 = 107 = 103 + 3 + 1.
        const int nk = 101;
        TColgp_Array1OfPnt poles(1, c.n);
        TColStd_Array1OfReal weights(1, c.n), knots(1, nk);
        TColStd_Array1OfInteger mults(1, nk);
        for (int k = 0; k < c.n; ++k) {
            poles.SetValue(k + 1, gp_Pnt(c.pts[4 * k], c.pts[4 * k + 1], c.pts[4 * k + 2]));
            weights.SetValue(k + 1, c.pts[4 * k + 3]);
        }
        for (int k = 0; k < nk; ++k) {
            knots.SetValue(k + 1, k);
            mults.SetValue(k + 1, k == 0 || k == nk - 1 ? c.p + 1 : 1);
        }
        Handle(Geom_BSplineCurve) g = new Geom_BSplineCurve(poles, weights, knots, mults, c.p);
        GeomAdaptor_Curve a(g);
        gp_Pnt P;
        gp_Vec D1, D2;
        for (auto _ : state) {
            const double x = t[i++ % kPairs];
            // For curves, kOccSurface means calling the Geom curve directly and kOccAdaptor means
            // going through the adaptor.
            if (side == kOccSurface)
                g->D2(x, P, D1, D2);
            else
                a.D2(x, P, D1, D2);
            benchmark::DoNotOptimize(P);
            benchmark::DoNotOptimize(D1);
            benchmark::DoNotOptimize(D2);
        }
    }
    count_pairs(state);
}

void net_args(benchmark::internal::Benchmark* b)
{
    // n, degree, kind, rational, runs
    const long nets[][5] = {{4, 3, 'n', 0, 1},  {4, 3, 'z', 0, 1},  {4, 3, 'n', 1, 1},
                            {6, 5, 'n', 0, 1},  {8, 7, 'n', 0, 1},  {40, 3, 'n', 0, 1},
                            {40, 3, 's', 0, 1}, {40, 5, 'n', 0, 1}, {40, 3, 'n', 0, 0},
                            {40, 5, 'n', 0, 0}};
    // The side varies fastest, so the three figures to compare stand next to each other in the
    // output. Ten nets give 30 benchmarks.
    for (const auto& a : nets)
        for (long side = kOurs; side <= kOccAdaptor; ++side)
            b->Args({a[0], a[1], a[2], a[3], a[4], side});
    // Names are matched by position: their order must follow both Args above and the state.range
    // indices in the benchmarks.
    b->ArgNames({"n", "p", "kind", "rat", "runs", "side"});
}

void analytic_args(benchmark::internal::Benchmark* b)
{
    // Five types by three sides, 15 benchmarks for each function it is applied to.
    for (long type : {GCO_PLANE, GCO_CYLINDER, GCO_CONE, GCO_SPHERE, GCO_TORUS})
        for (long side = kOurs; side <= kOccAdaptor; ++side) b->Args({type, side});
    b->ArgNames({"type", "side"});
}

void curve_args(benchmark::internal::Benchmark* b)
{
    // Three degrees, runs before spread, three sides: 18 benchmarks.
    for (long p : {3, 5, 7})
        for (long runs : {1, 0})
            for (long side = kOurs; side <= kOccAdaptor; ++side) b->Args({p, runs, side});
    b->ArgNames({"p", "runs", "side"});
}

} // namespace

void ellipse_args(benchmark::internal::Benchmark* b)
{
    // Here side 1 stands for GeomAPI_ProjectPointOnCurve and side 2 for Extrema_ExtPElC.
    for (long side = kOurs; side <= kOccAdaptor; ++side) b->Args({side});
    b->ArgNames({"side"});
}

// The point and derivative benchmarks share one argument function, so their rows pair up one to
// one.
BENCHMARK(BM_NetPoint)->Apply(net_args);
BENCHMARK(BM_NetPointDerivs)->Apply(net_args);
BENCHMARK(BM_AnalyticPoint)->Apply(analytic_args);
BENCHMARK(BM_AnalyticPointDerivs)->Apply(analytic_args);
BENCHMARK(BM_EllipseInversion)->Apply(ellipse_args);
BENCHMARK(BM_CurveTwoDerivs)->Apply(curve_args);
