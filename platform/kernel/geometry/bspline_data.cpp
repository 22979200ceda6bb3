/*
 * Converts B-spline curves and surfaces between flat arrays of points and knots and Open CASCADE
 * objects, in both directions. The make functions run in a fixed order: sizes, then points, then
 * knots, because the point and knot checks index their arrays with counts that the size check has
 * already bounded. split_knots then yields distinct values with multiplicities, which are copied
 * into 1-based arrays for the constructors. The way back reads poles and weights into one vertex
 * list and expands the knots again through flat_knots. Failures travel as non-zero codes, and a
 * result handle is assigned after the last check has passed.
 */
#include "platform/kernel/geometry/bspline_data.h"

#include "platform/kernel/core/access.h"
#include "platform/kernel/kernel_tokens.h"

#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <cmath>

namespace kernel {
namespace {

// Most control points per direction (a guard against sizes from files).
constexpr int max_points = 1000000;

// Shifts from the vector's 0-based index to the array's range 1..size. The callers pass lists
// filled by split_knots, which hold at least two values because an empty knot range has been
// refused by then.
TColStd_Array1OfReal real_array(const std::vector<double>& v)
{
    TColStd_Array1OfReal a(1, static_cast<int>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) a(static_cast<int>(i) + 1) = v[i];
    return a;
}

TColStd_Array1OfInteger int_array(const std::vector<int>& v)
{
    TColStd_Array1OfInteger a(1, static_cast<int>(v.size()));
    for (size_t i = 0; i < v.size(); ++i) a(static_cast<int>(i) + 1) = v[i];
    return a;
}

// Weights of a rational point array (every dim-th value), all positive.
int check_points(int dimension, long count, const double* points, bool rational)
{
    // The product is formed in long because a surface passes count_u * count_v here, not the count
    // of one direction.
    const long n = count * dimension;
    if (!all_finite(points, n)) return KI_bad_argument;
    if (!rational) return 0;
    // The weight is the last value of each point: with dimension 4, point 2 has its weight at
    // index 2 * 4 + 3 = 11. The negated comparison refuses zero as well as negative weights.
    for (long i = 0; i < count; ++i)
        if (!(points[i * dimension + dimension - 1] > 0)) return KI_invalid_geometry;
    return 0;
}

// Flat knots of one direction from Open CASCADE's distinct knots.
void flat_knots(const TColStd_Array1OfReal& knots, const TColStd_Array1OfInteger& mults,
                bool periodic, std::vector<double>* out)
{
    // The output vector is reused storage, so old knots must go before new ones are appended.
    out->clear();
    const int first = knots.Lower();
    for (int i = first; i <= knots.Upper(); ++i) {
        // One period: the first knot once, every other expanded (the last closes the period
        // with the first's multiplicity). Widened by p knots of the neighbouring periods on each
        // side this is the clamped-looking vector whose poles are the engine's, first pole first.
        const int m = periodic ? (i == first ? 1 : mults(i)) : mults(i);
        // Repeats each value m times. Periodic knots 0, 1, 2 with multiplicities 2, 1, 2 give 0,
        // 1, 2, 2: four values for the three poles, one more than the count.
        for (int k = 0; k < m; ++k) out->push_back(knots(i));
    }
}

} // namespace

// Run-length encodes the knot vector. Order 4 with 5 points and knots 0 0 0 0 0.5 1 1 1 1 gives
// values 0, 0.5, 1 and multiplicities 4, 1, 4, whose sum is 9 = 5 + 4. The caller must supply
// count + order knots and sizes accepted by check_bspline_sizes. The two output lists may already
// be filled when a multiplicity is refused, so use them on a 0 result only.
int split_knots(const double* knots, int count, int order, std::vector<double>* values,
                std::vector<int>* mults)
{
    const int n = count + order;
    // This has to come before the order test: a comparison with NaN is false, so the loop below
    // would let a NaN through.
    if (!all_finite(knots, n)) return KI_bad_knots;
    for (int i = 1; i < n; ++i)
        if (knots[i] < knots[i - 1]) return KI_bad_knots;
    // These two knots bound the parameter range on which the curve is defined. In the order 4, 5
    // point example they are knots[3] = 0 and knots[5] = 1.
    if (!(knots[order - 1] < knots[count])) return KI_bad_knots;
    values->clear();
    mults->clear();
    for (int i = 0; i < n; ++i) {
        // Equality is exact. Knots that differ by a rounding error stay separate values, each with
        // its own multiplicity.
        if (!values->empty() && knots[i] == values->back())
            ++mults->back();
        else {
            values->push_back(knots[i]);
            mults->push_back(1);
        }
    }
    for (size_t i = 0; i < mults->size(); ++i) {
        if ((*mults)[i] > order) return KI_repeated_knots;
        // The first and last values may occur order times, which clamps the curve to its end
        // points. An interior value that often would let the curve jump there, so the limit inside
        // is order - 1.
        const bool interior = i > 0 && i + 1 < mults->size();
        if (interior && (*mults)[i] == order) return KI_discontinuous_curve;
    }
    // Open CASCADE wants the sum of multiplicities to equal count + order, which
    // the expansion above keeps; ends beyond order were refused.
    return 0;
}

// Order is degree + 1, so order 2 is a polyline. The order is judged before the count is compared
// with it, so a bad order is reported as such and not as too few points.
int check_bspline_sizes(int order, int count)
{
    if (order < 2) return KI_order_lt_2;
    if (order > 26) return KI_bad_order; // beyond the engine's largest degree (25)
    if (count < order) return KI_insufficient_points;
    if (count > max_points) return KI_too_many_control_pts;
    return 0;
}

// The knot array must hold count + order values even for a closed shape, since the curve is built
// as non-periodic. On failure the caller's handle is left as it was.
int make_bspline_curve(int dimension, int order, int count, const double* points,
                       const double* knots, Handle(Geom_BSplineCurve) * curve)
{
    if (dimension != 3 && dimension != 4) return KI_bad_argument;
    if (int code = check_bspline_sizes(order, count)) return code;
    const bool rational = dimension == 4;
    if (int code = check_points(dimension, count, points, rational)) return code;
    std::vector<double> values;
    std::vector<int> mults;
    if (int code = split_knots(knots, count, order, &values, &mults)) return code;
    TColgp_Array1OfPnt poles(1, count);
    TColStd_Array1OfReal weights(1, count);
    for (int i = 0; i < count; ++i) {
        // Points are packed without gaps, dimension values apiece, so the stride is 4 when weights
        // are present and 3 otherwise.
        const double* p = points + static_cast<long>(i) * dimension;
        poles(i + 1) = gp_Pnt(p[0], p[1], p[2]);
        // The x, y, z values are taken as they stand and are not divided by the weight. For a
        // plain curve the weights are filled with 1 but not passed to the constructor.
        weights(i + 1) = rational ? p[3] : 1.0;
    }
    // Open CASCADE takes the degree, hence order - 1 in the constructor calls below.
    const auto k = real_array(values);
    const auto m = int_array(mults);
    *curve = rational ? new Geom_BSplineCurve(poles, weights, k, m, order - 1)
                      : new Geom_BSplineCurve(poles, k, m, order - 1);
    return 0;
}

// Same steps as the 3D version with one coordinate fewer. Dimension 3 means u, v and a weight
// here, whereas make_bspline_curve reads it as plain x, y, z.
int make_bspline_curve2d(int dimension, int order, int count, const double* points,
                         const double* knots, Handle(Geom2d_BSplineCurve) * curve)
{
    if (dimension != 2 && dimension != 3) return KI_bad_argument;
    if (int code = check_bspline_sizes(order, count)) return code;
    const bool rational = dimension == 3;
    if (int code = check_points(dimension, count, points, rational)) return code;
    std::vector<double> values;
    std::vector<int> mults;
    if (int code = split_knots(knots, count, order, &values, &mults)) return code;
    TColgp_Array1OfPnt2d poles(1, count);
    TColStd_Array1OfReal weights(1, count);
    for (int i = 0; i < count; ++i) {
        const double* p = points + static_cast<long>(i) * dimension;
        poles(i + 1) = gp_Pnt2d(p[0], p[1]);
        weights(i + 1) = rational ? p[2] : 1.0;
    }
    const auto k = real_array(values);
    const auto m = int_array(mults);
    *curve = rational ? new Geom2d_BSplineCurve(poles, weights, k, m, order - 1)
                      : new Geom2d_BSplineCurve(poles, k, m, order - 1);
    return 0;
}

int make_bspline_surface(int dimension, int order_u, int order_v, int count_u, int count_v,
                         const double* points, const double* knots_u, const double* knots_v,
                         Handle(Geom_BSplineSurface) * surface)
{
    if (dimension != 3 && dimension != 4) return KI_bad_argument;
    if (int code = check_bspline_sizes(order_u, count_u)) return code;
    if (int code = check_bspline_sizes(order_v, count_v)) return code;
    // Each direction may pass its own limit while the grid does not: 2000 x 2000 is 4,000,000
    // points and is refused. The test stands before the points are read and the arrays allocated.
    if (static_cast<long>(count_u) * count_v > max_points) return KI_too_many_control_pts;
    const bool rational = dimension == 4;
    if (int code = check_points(dimension, static_cast<long>(count_u) * count_v, points, rational))
        return code;
    std::vector<double> ku, kv;
    std::vector<int> mu, mv;
    // Each direction has its own knot vector and is checked alone, so a code returned here does
    // not tell which direction failed.
    if (int code = split_knots(knots_u, count_u, order_u, &ku, &mu)) return code;
    if (int code = split_knots(knots_v, count_v, order_v, &kv, &mv)) return code;
    TColgp_Array2OfPnt poles(1, count_u, 1, count_v);
    TColStd_Array2OfReal weights(1, count_u, 1, count_v);
    for (int j = 0; j < count_v; ++j)
        for (int i = 0; i < count_u; ++i) {
            // u runs fastest. With count_u = 3, the point i = 1, j = 2 is number 2 * 3 + 1 = 7,
            // and with dimension 4 it starts at value 28. surface_to_flat writes the same order.
            const double* p = points + (static_cast<long>(j) * count_u + i) * dimension;
            poles(i + 1, j + 1) = gp_Pnt(p[0], p[1], p[2]);
            weights(i + 1, j + 1) = rational ? p[3] : 1.0;
        }
    const auto aku = real_array(ku), akv = real_array(kv);
    const auto amu = int_array(mu), amv = int_array(mv);
    *surface =
        rational
            ? new Geom_BSplineSurface(poles, weights, aku, akv, amu, amv, order_u - 1, order_v - 1)
            : new Geom_BSplineSurface(poles, aku, akv, amu, amv, order_u - 1, order_v - 1);
    return 0;
}

// Fills the u fields, the dimension and the vertices. The v fields are not touched, so a
// Bspline_Out that held a surface before keeps its old v data.
void curve_to_flat(const Handle(Geom_BSplineCurve) & curve, Bspline_Out* out)
{
    const bool rational = curve->IsRational();
    out->dimension = rational ? 4 : 3;
    out->order_u = curve->Degree() + 1;
    out->count_u = curve->NbPoles();
    out->periodic_u = curve->IsPeriodic();
    out->vertices.clear();
    // Poles are numbered from 1. The weight follows its own point directly, matching the stride of
    // 4 that make_bspline_curve reads.
    for (int i = 1; i <= out->count_u; ++i) {
        const gp_Pnt p = curve->Pole(i);
        out->vertices.insert(out->vertices.end(), {p.X(), p.Y(), p.Z()});
        if (rational) out->vertices.push_back(curve->Weight(i));
    }
    flat_knots(curve->Knots(), curve->Multiplicities(), out->periodic_u, &out->knots_u);
}

// Writes dimension 3 for a rational curve and 2 otherwise, so the dimension alone does not tell a
// rational 2D curve from a plain 3D one.
void curve2d_to_flat(const Handle(Geom2d_BSplineCurve) & curve, Bspline_Out* out)
{
    const bool rational = curve->IsRational();
    out->dimension = rational ? 3 : 2;
    out->order_u = curve->Degree() + 1;
    out->count_u = curve->NbPoles();
    out->periodic_u = curve->IsPeriodic();
    out->vertices.clear();
    for (int i = 1; i <= out->count_u; ++i) {
        const gp_Pnt2d p = curve->Pole(i);
        out->vertices.insert(out->vertices.end(), {p.X(), p.Y()});
        if (rational) out->vertices.push_back(curve->Weight(i));
    }
    flat_knots(curve->Knots(), curve->Multiplicities(), out->periodic_u, &out->knots_u);
}

void surface_to_flat(const Handle(Geom_BSplineSurface) & surface, Bspline_Out* out)
{
    // Being rational in one direction is enough to store a weight for every pole, because the flat
    // form has a single stride for the whole grid.
    const bool rational = surface->IsURational() || surface->IsVRational();
    out->dimension = rational ? 4 : 3;
    out->order_u = surface->UDegree() + 1;
    out->order_v = surface->VDegree() + 1;
    out->count_u = surface->NbUPoles();
    out->count_v = surface->NbVPoles();
    out->periodic_u = surface->IsUPeriodic();
    out->periodic_v = surface->IsVPeriodic();
    out->vertices.clear();
    // v is the outer loop, so the vertices come out row by row as make_bspline_surface expects
    // them.
    for (int j = 1; j <= out->count_v; ++j)
        for (int i = 1; i <= out->count_u; ++i) {
            const gp_Pnt p = surface->Pole(i, j);
            out->vertices.insert(out->vertices.end(), {p.X(), p.Y(), p.Z()});
            if (rational) out->vertices.push_back(surface->Weight(i, j));
        }
    // The two directions are expanded independently; one may be periodic and the other not.
    flat_knots(surface->UKnots(), surface->UMultiplicities(), out->periodic_u, &out->knots_u);
    flat_knots(surface->VKnots(), surface->VMultiplicities(), out->periodic_v, &out->knots_v);
}

} // namespace kernel
