// The continuity conversion of a chain of polynomial segments: how smoothly
// the segments join within a tolerance, the knots that keep that smoothness,
// and the poles fitted segment by segment and averaged where segments share them.
#include <cmath>
#include <vector>

#include "catia4/read/elements/curve_segments.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "runtime/messages.h"

namespace {

// The coefficients of one coordinate's chain.
struct Chain_Coefs {
    const double* in[3];
    int order;
    double at(int c, int segment, int power) const { return in[c][segment * order + power]; }
};

double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double factorial(int n)
{
    double f = 1.0;
    for (int i = 2; i <= n; ++i) f *= i;
    return f;
}

// k! / (k - i)!
double falling(int k, int i)
{
    double f = 1.0;
    for (int j = 0; j < i; ++j) f *= k - j;
    return f;
}

// Whether every joint m from l on still lies within the tolerance when the
// fix r of joint l, scaled as the parameters of the later joints require,
// is added to what earlier joints moved it by.
bool fix_fits_downstream(const double* r, int l, int segments, int order_i, const double* ratio,
                         const std::vector<double>& error, double tol2)
{
    double F = 1.0, A = 1.0, P = 1.0;
    for (int m = l; m <= segments - 2; ++m) {
        double v[3];
        for (int c = 0; c < 3; ++c) v[c] = F * r[c] + error[3 * m + c];
        if (dot3(v, v) > tol2) return false;
        if (order_i > 1) {
            P *= ratio[m + 1];
            A += P;
            F = std::pow(A, order_i + 1);
        }
    }
    return true;
}

void add_fix(const double* r, int l, int segments, std::vector<double>* error)
{
    for (int m = l; m <= segments - 2; ++m)
        for (int c = 0; c < 3; ++c) (*error)[3 * m + c] += r[c];
}

// First derivatives at joint l: C1 when the next segment's start tangent is
// a positive multiple of this one's end tangent, within the tolerance.
void first_order_joint(const Chain_Coefs& k, int l, int segments, double tol2, double* u,
                       double* ratio, int* continuity, std::vector<double>* error)
{
    const int d = k.order - 1;
    double end[3], start[3];
    for (int c = 0; c < 3; ++c) {
        end[c] = 0.0;
        for (int p = 1; p <= d; ++p) end[c] += p * k.at(c, l, p);
        start[c] = k.at(c, l + 1, 1);
    }
    const double n2 = dot3(end, end);
    continuity[l] = 0;
    if (n2 <= 0.0) {
        // No tangent to compare with: a plain joint, the next segment as long.
        ratio[l + 1] = 1.0;
    } else {
        const double lambda = dot3(end, start) / n2;
        double r[3];
        for (int c = 0; c < 3; ++c) r[c] = start[c] - lambda * end[c];
        if (d >= 2 && lambda > 0.0 && fix_fits_downstream(r, l, segments, 1, ratio, *error, tol2)) {
            continuity[l] = 1;
            ratio[l + 1] = lambda;
            add_fix(r, l, segments, error);
        } else {
            ratio[l + 1] = std::sqrt(dot3(start, start) / n2);
        }
    }
    u[l + 2] = u[l + 1] + ratio[l + 1] * (u[l + 1] - u[l]);
}

// The i-th derivatives at a joint of continuity i - 1.
void higher_order_joint(const Chain_Coefs& k, int l, int i, int segments, double tol2,
                        const double* ratio, int* continuity, std::vector<double>* error)
{
    const int d = k.order - 1;
    const double scale = std::pow(ratio[l + 1], i) / factorial(i);
    double r[3];
    for (int c = 0; c < 3; ++c) {
        double di = 0.0;
        for (int p = i; p <= d; ++p) di += falling(p, i) * k.at(c, l, p);
        r[c] = k.at(c, l + 1, i) - di * scale;
    }
    if (!fix_fits_downstream(r, l, segments, i, ratio, *error, tol2)) return;
    continuity[l] = i;
    add_fix(r, l, segments, error);
}

// Each segment's poles as its inverse collocation matrix times its sample
// points, averaged with the matrix's column sums where segments share a pole.
// false when a pole lies outside the net or no segment gives it weight.
bool average_segment_poles(int segments, int order, int poles, const double* inverses,
                           const double* weights, const int* spans, const double* points,
                           double tol, double* out)
{
    std::vector<double> sum(3 * static_cast<size_t>(poles), 0.0), weight(poles, 0.0);
    for (int i = 0; i < segments; ++i) {
        const double* M = inverses + static_cast<size_t>(i) * order * order;
        const double* S = points + 3 * static_cast<size_t>(i) * order;
        for (int a = 0; a < order; ++a) {
            const int g = spans[i] + a;
            if (g < 0 || g >= poles) return false;
            const double w = weights[i * order + a];
            weight[g] += w;
            for (int c = 0; c < 3; ++c) {
                double v = 0.0;
                for (int b = 0; b < order; ++b) v += M[a * order + b] * S[3 * b + c];
                sum[3 * g + c] += w * v;
            }
        }
    }
    for (int g = 0; g < poles; ++g) {
        if (!(weight[g] >= tol)) {
            print_error_message("Pole not defined %d\n", g);
            return false;
        }
        for (int c = 0; c < 3; ++c) out[3 * g + c] = sum[3 * g + c] / weight[g];
    }
    return true;
}

} // namespace

int joint_continuity(int segments, int degree, const double* x, const double* y, const double* z,
                     double tolerance, double* joints, int* continuity)
{
    const Chain_Coefs k{{x, y, z}, degree + 1};
    const int n = segments;
    const double tol2 = tolerance * tolerance;
    std::vector<double> error(3 * static_cast<size_t>(n > 1 ? n - 1 : 1), 0.0);
    std::vector<double> ratio(n > 0 ? n : 1, 1.0);
    // Each joint's gap, end of one segment to start of the next.
    for (int j = 0; j + 1 < n; ++j)
        for (int c = 0; c < 3; ++c) {
            double end = 0.0;
            for (int p = 0; p <= degree; ++p) end += k.at(c, j, p);
            error[3 * j + c] = end - k.at(c, j + 1, 0);
        }
    joints[0] = 0.0;
    if (n >= 1) joints[1] = 1.0;
    for (int l = 0; l + 1 < n; ++l)
        first_order_joint(k, l, n, tol2, joints, ratio.data(), continuity, &error);
    for (int i = 2; i <= degree - 1; ++i)
        for (int l = 0; l + 1 < n; ++l)
            if (continuity[l] == i - 1)
                higher_order_joint(k, l, i, n, tol2, ratio.data(), continuity, &error);
    return 0;
}

void eval_segments_at(int count, const double* samples, int segments, int order, const double* x,
                      const double* y, const double* z, double* points)
{
    const double* in[3] = {x, y, z};
    for (int s = 0; s < count; ++s) {
        const double v = samples[s];
        int i = v >= segments - 1 ? segments - 1 : v > 0.0 ? static_cast<int>(v) : 0;
        const double t = v - i;
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            for (int p = order - 1; p >= 0; --p) sum = sum * t + in[c][i * order + p];
            points[3 * s + c] = sum;
        }
    }
}

int segments_to_bspline_cont(int segments, int degree, const double* x, const double* y,
                             const double* z, double* start, double* end, int start_segment,
                             int end_segment, double tolerance, int* poles, double* pole_values,
                             double* origin, double* knots)
{
    const int n = segments, d = degree, order = d + 1;
    if (n < 1 || d < 1 || start_segment < 0 || end_segment >= n) return -1;
    std::vector<double> u(n + 1);
    std::vector<int> continuity(n > 1 ? n - 1 : 1, 0);
    joint_continuity(n, d, x, y, z, tolerance, u.data(), continuity.data());
    for (double v : u)
        if (!std::isfinite(v)) return -1;
    // Knots and samples: order samples per segment, as segment plus fraction
    // and as a parameter of the whole curve.
    const size_t samples = static_cast<size_t>(n) * order;
    std::vector<double> all(static_cast<size_t>(n + 1) * d), local(samples), global(samples);
    int count = 0;
    merge_patch_knots(n, d, continuity.data(), u.data(), all.data(), &count, local.data(),
                      global.data());
    const int npoles = count - d + 1;
    std::vector<double> points(3 * samples);
    eval_segments_at(static_cast<int>(samples), local.data(), n, order, x, y, z, points.data());
    std::vector<double> inverses(samples * order), weights(samples);
    std::vector<int> spans(n);
    if (optimise_knot_continuity(n, d, count, all.data(), global.data(), inverses.data(),
                                 weights.data(), spans.data()) != 0)
        return -1;
    if (!average_segment_poles(n, order, npoles, inverses.data(), weights.data(), spans.data(),
                               points.data(), tolerance, pole_values))
        return -1;
    for (int c = 0; c < 3; ++c) origin[c] = (c == 0 ? x : c == 1 ? y : z)[0];
    for (int g = 0; g < npoles; ++g)
        for (int c = 0; c < 3; ++c) pole_values[3 * g + c] -= origin[c];
    for (int i = 0; i < count; ++i) knots[i] = all[i];
    *poles = npoles;
    *start = u[start_segment] + *start * (u[start_segment + 1] - u[start_segment]);
    *end = u[end_segment] + *end * (u[end_segment + 1] - u[end_segment]);
    return 0;
}
