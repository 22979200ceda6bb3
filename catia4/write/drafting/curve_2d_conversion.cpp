/*
 * Converts Bezier, B-spline and NURBS plane curves into a packed chain of power-form segments and
 * passes it to the 2D curve writer. The entry point checks the length and picks a converter by the
 * pcurve's kind. The Bezier converter changes basis directly, while the other two prepare knots
 * and share to_spans, which converts, drops tiny segments and adds the origin. Their trim
 * parameters are then located among the breaks that remain, so trimming has to follow the
 * conversion. Packing comes last and keeps only x and y.
 */
#include <cmath>
#include <vector>

#include "catia4/write/drafting/curve_2d.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/elements/wireframe/power_spans.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "geometry/curves/curve_length.h"
#include "maths/bspline_fit.h"
#include "runtime/messages.h"

namespace {

constexpr int DIM = 3;
constexpr double SMALLEST_FRACTION = 1e-7;
constexpr double WEIGHT_TOLERANCE = 1e-6;
constexpr int NO_SEGMENT = 1;

// Segments count from 1 and the fractions are positions within them, so the defaults cover the
// whole of a one-segment curve.
struct Limits {
    int first = 1, last = 1;
    double start = 0.0, end = 1.0;
};

// The pcurve's poles (x, y, z) and weights.
void poles_of(const GCO_Pcurve* pc, std::vector<double>* poles, std::vector<double>* weights)
{
    poles->resize(DIM * static_cast<size_t>(pc->npoints));
    weights->resize(static_cast<size_t>(pc->npoints));
    for (int i = 0; i < pc->npoints; ++i) {
        for (int k = 0; k < DIM; ++k) (*poles)[DIM * i + k] = pc->points[4 * i + k];
        (*weights)[i] = pc->points[4 * i + 3];
    }
}

void add_origin(const GCO_Pcurve* pc, Catia_Power_Spans& s)
{
    // Moving a polynomial changes only its constant term, so just the first of each segment's q +
    // 1 coefficient rows gets the origin.
    for (int i = 0; i < s.m; ++i)
        for (int k = 0; k < DIM; ++k) s.coefficients[(i * (s.q + 1)) * DIM + k] += pc->origin[k];
}

// The first segment in from..m whose end break passes t and the fraction of
// t within it; none: the last segment, with the fraction given.
bool segment_of(const Catia_Power_Spans& s, int from, double t, int* k, double* fraction)
{
    // The test is strict, so a value on an inner break belongs to the segment after it. With
    // breaks 0, 1, 3, t = 1 gives segment 2 at fraction 0 and t = 2 gives segment 2 at 0.5. A t on
    // the last break finds nothing and leaves the outputs untouched.
    for (int j = from; j <= s.m; ++j)
        if (s.breaks[j] > t) {
            *k = j;
            *fraction = (t - s.breaks[j - 1]) / (s.breaks[j] - s.breaks[j - 1]);
            return true;
        }
    return false;
}

Limits trimmed_limits(const Catia_Power_Spans& s, double t0, double t1, bool nurbs)
{
    Limits l;
    l.last = s.m;
    if (!segment_of(s, 1, t0, &l.first, &l.start)) {
        // For a start at or past the last break, a NURBS falls back to the curve's beginning,
        // while a B-spline takes the last segment: with breaks 0, 1, 3 and t0 = 3 the fraction is
        // (3 - 1) / (3 - 1) = 1.
        l.first = nurbs ? 1 : s.m;
        l.start = nurbs ? 0.0 : (t0 - s.breaks[s.m - 1]) / (s.breaks[s.m] - s.breaks[s.m - 1]);
    }
    // The search begins at the start's segment, so the last segment cannot come before the first.
    // An end on the last break lands here as the full last segment.
    if (!segment_of(s, l.first, t1, &l.last, &l.end)) {
        l.last = s.m;
        l.end = 1.0;
    }
    return l;
}

// Converts, drops tiny segments, adds the origin; 1 when none is left.
int to_spans(const GCO_Pcurve* pc, const std::vector<double>& knots, bool rational,
             Catia_Power_Spans* spans)
{
    std::vector<double> poles, weights;
    poles_of(pc, &poles, &weights);
    Catia_Bspline_Input in;
    in.poles = poles.data();
    in.count = pc->npoints;
    in.degree = pc->degree;
    in.knots = knots.data();
    in.rational = rational ? 1 : 0;
    in.weights = weights.data();
    in.dim = DIM;
    // The optimising converter is used only for rational curves, and only when the setting is on.
    const bool optimise = rational && catia_write_settings.surface_opt;
    const int status = optimise ? bspline_to_power_spans_opt(in, catia_surfopt_tolerance(), spans)
                                : bspline_to_power_spans(in, spans);
    if (status != 0) {
        if (optimise) print_error_message("Error in rational curve optimisation\n");
        return NO_SEGMENT;
    }
    // This can lower spans->m and change the breaks, so callers must read both afterwards. The
    // spans belong to the caller, which frees them on failure too.
    remove_tiny_poly_segments(spans->coefficients, spans->breaks, &spans->m, spans->q, DIM,
                              smallest_2d_length_catia());
    if (spans->m < 1) return NO_SEGMENT;
    add_origin(pc, *spans);
    return 0;
}

void pack_spans(const Catia_Power_Spans& s, const Limits& l, Packed_2D_Curve* out)
{
    pack_2d_curve_catia(l.first, l.last, l.start, l.end, s.m, s.q, s.coefficients, out);
}

} // namespace

double smallest_2d_length_catia()
{
    // Scales with the model: a dimension of 10000 gives a limit of 0.001.
    return SMALLEST_FRACTION * catia_output_model.model_dimension;
}

void pack_2d_curve_catia(int first, int last, double start, double end, int count, int degree,
                         const double* coefficients, Packed_2D_Curve* out)
{
    out->first = first;
    out->last = last;
    out->start_fraction = start;
    out->end_fraction = end;
    out->marker = 0;
    out->segments.assign(static_cast<size_t>(count), Packed_2D_Segment{});
    for (int i = 0; i < count; ++i) {
        Packed_2D_Segment& s = out->segments[i];
        s.degree = degree;
        // The coefficients are one flat array with (degree + 1) * 3 doubles per segment, so at
        // degree 3 segment i starts at 12 * i.
        const double* c = coefficients + static_cast<size_t>(i) * (degree + 1) * DIM;
        for (int j = 0; j <= degree; ++j) {
            s.x.push_back(c[DIM * j]);
            s.y.push_back(c[DIM * j + 1]);
        }
    }
}

int bezier_to_2d_curve_catia(const GCO_Pcurve* pc, Packed_2D_Curve* out)
{
    *out = Packed_2D_Curve{};
    const int d = pc->degree;
    std::vector<double> poles, weights, c(DIM * static_cast<size_t>(d + 1));
    poles_of(pc, &poles, &weights);
    bezier_to_power_basis(poles.data(), d, DIM, c.data());
    // In power form, P(1) - P(0) is the sum of all coefficients but the constant one, so this
    // gives the chord without evaluating the curve.
    double chord[DIM] = {};
    for (int j = 1; j < pc->npoints && j <= d; ++j)
        for (int k = 0; k < DIM; ++k) chord[k] += c[DIM * j + k];
    const double smallest = smallest_2d_length_catia();
    const double chord_length =
        std::sqrt(chord[0] * chord[0] + chord[1] * chord[1] + chord[2] * chord[2]);
    const double c1 = d >= 1 ? std::sqrt(c[3] * c[3] + c[4] * c[4] + c[5] * c[5]) : 0.0;
    // Both must be small: a closed curve has no chord but is kept if its linear coefficient, the
    // tangent at its start, is long enough.
    if (chord_length < smallest && c1 < smallest) return NO_SEGMENT;
    for (int k = 0; k < DIM; ++k) c[k] += pc->origin[k];
    // A single Bezier already runs over 0..1, so its extents serve directly as the fractions.
    const bool trimmed = pc->trim == 1;
    pack_2d_curve_catia(1, 1, trimmed ? pc->extents[0] : 0.0, trimmed ? pc->extents[1] : 1.0, 1, d,
                        c.data(), out);
    return 0;
}

int bspline_to_2d_curve_catia(const GCO_Pcurve* pc, Packed_2D_Curve* out)
{
    *out = Packed_2D_Curve{};
    const int n = pc->npoints, p = pc->degree;
    // Clamped uniform knots: p zeros, 1 .. n - p - 1, p copies of n - p.
    std::vector<double> knots;
    // The count is p + (n - p - 1) + p = n + p - 1. Five poles of degree 3 give 0, 0, 0, 1, 2, 2,
    // 2.
    for (int i = 0; i < p; ++i) knots.push_back(0.0);
    for (int i = 1; i <= n - p - 1; ++i) knots.push_back(i);
    for (int i = 0; i < p; ++i) knots.push_back(n - p);
    Catia_Power_Spans s;
    const int result = to_spans(pc, knots, pc->rational != 0, &s);
    if (result == 0) {
        const Limits l = pc->trim == 1 ? trimmed_limits(s, pc->extents[0], pc->extents[1], false)
                                       : Limits{1, s.m, 0.0, 1.0};
        pack_spans(s, l, out);
    }
    free_power_spans_catia(&s);
    return result;
}

int nurbs_to_2d_curve_catia(GCO_Pcurve* pc, Packed_2D_Curve* out)
{
    *out = Packed_2D_Curve{};
    // Weights that all match the first within the tolerance cancel out, so such a curve is
    // converted as a plain polynomial one.
    bool rational = false;
    for (int i = 1; pc->rational != 0 && i < pc->npoints; ++i)
        rational = rational || std::fabs(pc->points[4 * i + 3] - pc->points[3]) > WEIGHT_TOLERANCE;
    const std::vector<double> knots(pc->knots, pc->knots + pc->npoints + pc->degree - 1);
    Catia_Power_Spans s;
    int result = to_spans(pc, knots, rational, &s);
    Limits l{1, s.m, 0.0, 1.0};
    // The breaks are looked at only after a successful conversion. Reversed extents are refused
    // before any clamping changes them.
    if (result == 0 && pc->trim == 1) {
        if (pc->extents[0] > pc->extents[1]) {
            print_error_message("Error in curve data\n");
            print_error_message("   trim curve start parameter > end parameter\n");
            result = NO_SEGMENT;
        } else {
            if (pc->extents[0] < s.breaks[0]) {
                print_warn_message("Warning - trim draw curve start parameter < curve start\n");
                print_warn_message("Value reset to %f\n", s.breaks[0]);
                // The clamp writes into the caller's pcurve, which is why this converter takes it
                // non-const.
                pc->extents[0] = s.breaks[0];
            }
            if (pc->extents[1] > s.breaks[s.m]) {
                print_warn_message("Warning - trim draw curve end parameter > curve end\n");
                print_warn_message("Value reset to %f\n", s.breaks[s.m]);
                pc->extents[1] = s.breaks[s.m];
            }
            l = trimmed_limits(s, pc->extents[0], pc->extents[1], true);
        }
    }
    if (result == 0) pack_spans(s, l, out);
    free_power_spans_catia(&s);
    return result;
}

void wr_2d_pcurve_catia(GCO_Pcurve* pcurve, int32_t* element, int* status)
{
    *element = CATIA_JENT_NOTHING;
    *status = CATIA_DRAFTING_OK;
    double length = 0.0;
    get_pcurve_length(pcurve, &length);
    if (length < smallest_2d_length_catia()) {
        print_warn_message("Warning - curve length too small - %f\n", length);
        *element = CATIA_JENT_TOO_SMALL;
        *status = CATIA_DRAFTING_TOO_SMALL;
        return;
    }
    Packed_2D_Curve curve;
    int result = 0;
    switch (pcurve->kind) {
    case 'z': result = bezier_to_2d_curve_catia(pcurve, &curve); break;
    case 's': result = bspline_to_2d_curve_catia(pcurve, &curve); break;
    case 'n': result = nurbs_to_2d_curve_catia(pcurve, &curve); break;
    // An unknown kind returns with the element number still at nothing written.
    default: *status = CATIA_DRAFTING_FAILED; return;
    }
    // Whatever made a converter fail, including reversed trim extents, is reported to the caller
    // as too small.
    if (result != 0) {
        print_error_message("Error - curve segment length too small\n");
        *element = CATIA_JENT_TOO_SMALL;
        *status = CATIA_DRAFTING_TOO_SMALL;
        return;
    }
    put_2d_curve_catia(&curve, element, status);
}
