/*
 * Turns a parametric curve into a CATIA curve element. Control starts in wr_pcurve_element_catia:
 * a kind n curve with weights that truly differ from 1 can go out as a NURBS record, and the other
 * curves are converted to polynomial segments, packed into one buffer and handed to the record
 * writer. Spline kinds pass through finish_spans, which drops tiny segments before it looks up
 * trim limits, because both limits and view trims are stored as segment numbers. Unusable geometry
 * travels as an empty packed curve with an OK status, and the entry point turns it into the
 * too-short error. The pending view trim entries are shared state, rewritten in place once packing
 * has succeeded.
 */
#include "catia4/write/elements/wireframe/pcurve_elements.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "catia4/write/elements/wireframe/curve_records.h"
#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/wireframe/power_spans.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "maths/bspline_fit.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double WEIGHT_ONE = 1e-7;       // a weight this near 1 is 1
constexpr double WEIGHT_EQUAL = 1e-6;     // weights this near the first are equal
// Scaled by the model dimension in tiny_segment_length: a dimension of 10000 gives a limit of
// 0.001.
constexpr double TINY_SEGMENT = 1e-7;     // of the model dimension
constexpr double TRIM_TOLERANCE = 5e-7;   // a trim end this far beyond the curve is silent
constexpr double VIEW_TRIM_RANGED = 1e-5; // a view trim entry nearer 0 covers the whole curve
constexpr double DISTINCT_KNOT = 1e-6;    // of the NURBS form's knot vector
constexpr int PCURVE_DUMP_LEVEL = 25;

// The control points split into poles (x, y, z) and weights.
struct Pcurve_Poles {
    // Three doubles per pole and one weight per pole, in the same order; the stored points
    // interleave them four by four.
    std::vector<double> poles, weights;
};
// Conversions to polynomials ask for poles without the origin and let pack_spans add it at the
// end; the NURBS form asks for it here. Doing both would shift the curve twice.
Pcurve_Poles split_poles(const GCO_Pcurve* pc, bool with_origin)
{
    Pcurve_Poles out;
    const int n = pc->npoints;
    out.poles.resize(3 * static_cast<size_t>(n));
    out.weights.resize(static_cast<size_t>(n));
    const double origin[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
    for (int i = 0; i < n; ++i) {
        for (int a = 0; a < 3; ++a)
            out.poles[3 * i + a] = pc->points[4 * i + a] + (with_origin ? origin[a] : 0.0);
        out.weights[i] = pc->points[4 * i + 3];
    }
    return out;
}

unsigned char* empty_packed()
{
    // Four zeroed doublewords are just the 32-byte header with no segments; its first halfword of
    // 0 is what marks the curve as empty.
    return static_cast<unsigned char*>(catia_calloc(4, 8));
}

// Geometry that can't be converted still returns CATIA_OK here, so a caller must test the first
// halfword as well as the status. Only a failed allocation gives an error, and then *packed is
// null.
int empty_result(unsigned char** packed)
{
    *packed = empty_packed();
    return *packed != nullptr ? static_cast<int>(CATIA_OK)
                              : static_cast<int>(CATIA_IDENT_NO_MEMORY);
}

// The first and last segment used and the local limits in them.
struct Packed_Limits {
    // Numbered from 1, as the packed header stores them.
    int first, last;
    double start, end;
};

// The segment of a parameter: the first i (from `from`) whose end break
// exceeds it, with the parameter local to it.
bool segment_of(const double* breaks, int m, int from, double t, int* segment, double* local)
{
    // The comparison is strict, so a parameter on an inner break belongs to the segment that
    // follows: with breaks 0, 1, 2, 3 the value 1 gives segment 2 at local 0. A value on the last
    // break finds nothing and returns false, and a value before the first break gives a negative
    // local parameter.
    for (int i = from; i <= m; ++i)
        if (breaks[i] > t) {
            *segment = i;
            *local = (t - breaks[i - 1]) / (breaks[i] - breaks[i - 1]);
            return true;
        }
    return false;
}

Packed_Limits locate_limits(const double* breaks, int m, double start, double end)
{
    Packed_Limits lim{1, m, 0.0, 1.0};
    if (!segment_of(breaks, m, 1, start, &lim.first, &lim.start)) {
        lim.first = 1;
        lim.start = 0.0;
    }
    // The search starts at the first segment used, so last is never below first. An end on the
    // final break isn't found and takes the fallback: with breaks 0, 1, 2, 3 and end 3 the result
    // is segment 3 at local 1.
    if (!segment_of(breaks, m, lim.first, end, &lim.last, &lim.end)) {
        lim.last = m;
        lim.end = 1.0;
    }
    return lim;
}

// The pending view trim entries onto the segments: their segment numbers at
// bytes 8-11 and their ranges local to them.
void map_view_trims(const double* breaks, int m)
{
    // Entries are overwritten with local ranges, so this must run once per curve; a second pass
    // would read local values as curve parameters.
    for (int k = 0; k < view_trim_entries_catia(); ++k) {
        unsigned char* entry = view_trim_entry_catia(k);
        const double start = view_trim_start_catia(entry), end = view_trim_end_catia(entry);
        if (!(std::fabs(start) > VIEW_TRIM_RANGED || std::fabs(end) > VIEW_TRIM_RANGED)) continue;
        // These defaults stand when the start isn't found: both ends sit at local 1 of the last
        // segment.
        int i = m, j = m;
        double local_start = 1.0, local_end = 1.0;
        // An entry starting at or past the curve's end has no segment: it is
        // kept as an empty range at the end.
        if (segment_of(breaks, m, 1, start, &i, &local_start)) {
            if (local_start < 0.0) local_start = 0.0;
            // An end on or past the last break is measured in the last segment; exactly on it this
            // gives local 1.
            if (!segment_of(breaks, m, i, end, &j, &local_end)) {
                j = m;
                local_end = (end - breaks[m - 1]) / (breaks[m] - breaks[m - 1]);
            }
        }
        put_be16_at(entry, 8, i);
        put_be16_at(entry, 10, j);
        set_view_trim_range_catia(entry, local_start, local_end);
    }
}

// Packs the spans (origin added to every c0) within the limits.
int pack_spans(const Catia_Power_Spans& spans, const double* origin, const Packed_Limits& lim,
               unsigned char** packed)
{
    const int m = spans.m, q = spans.q;
    // Moving a curve changes only its constant terms, so c0 alone takes the origin. Each segment
    // holds q + 1 rows of 3, so for q = 3 segment i = 2 starts at index 24. The spans are changed
    // in place and must not be packed twice.
    for (int i = 0; i < m; ++i)
        for (int a = 0; a < 3; ++a)
            spans.coefficients[3 * static_cast<size_t>(i) * (q + 1) + a] += origin[a];
    *packed = static_cast<unsigned char*>(
        catia_calloc(static_cast<size_t>(packed_curve_units_catia(m, q)), 8));
    if (*packed == nullptr) return CATIA_IDENT_NO_MEMORY;
    pack_3d_curve_catia(lim.first, lim.last, lim.start, lim.end, m, q, spans.coefficients, *packed);
    return CATIA_OK;
}

double tiny_segment_length()
{
    return TINY_SEGMENT * catia_output_model.model_dimension;
}

} // namespace

// ---------------------------------------------------------------- kind z

int bezier_pcurve_to_packed_catia(const GCO_Pcurve* pc, unsigned char** packed)
{
    // A Bezier curve is a single segment, so its pole count must be exactly the degree plus 1.
    const int p = pc->degree;
    if (p < 1 || pc->npoints != p + 1) return empty_result(packed);
    const Pcurve_Poles poles = split_poles(pc, false);
    std::vector<double> c(3 * static_cast<size_t>(p + 1));
    bezier_to_power_basis(poles.poles.data(), p, 3, c.data());
    double chord[3] = {0.0, 0.0, 0.0};
    // The sum of c1 to cp is the curve's value at 1 minus its value at 0, which is the vector from
    // start to end.
    for (int k = 1; k <= p; ++k)
        for (int a = 0; a < 3; ++a) chord[a] += c[3 * k + a];
    const double chord2 = chord[0] * chord[0] + chord[1] * chord[1] + chord[2] * chord[2];
    const double c1 = c[3] * c[3] + c[4] * c[4] + c[5] * c[5];
    const double tol = tiny_segment_length();
    // Both tests must hold: a closed curve has a zero chord, yet its c1, the derivative at the
    // start, shows that it has extent. Squares are compared to spare the roots.
    if (chord2 < tol * tol && c1 < tol * tol) return empty_result(packed);
    // Borrows the coefficients from the vector c, so it must not go to free_power_spans_catia.
    Catia_Power_Spans one{c.data(), nullptr, 1, p, 3};
    const double origin[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
    const bool trimmed = pc->trim == 1;
    // The parameter range is already 0 to 1, so the trim extents serve directly as local limits.
    const Packed_Limits lim{1, 1, trimmed ? pc->extents[0] : 0.0, trimmed ? pc->extents[1] : 1.0};
    return pack_spans(one, origin, lim, packed);
}

// ---------------------------------------------------------------- kinds s and n

namespace {

// Tiny segments out, then the packed curve within the limits and the view trims mapped.
template <typename Limits>
int finish_spans(const GCO_Pcurve* pc, Catia_Power_Spans* spans, Limits limits,
                 unsigned char** packed)
{
    // Must come before the limits and view trims: removal can change the segment count and breaks,
    // and numbers found earlier would point at other segments.
    remove_tiny_poly_segments(spans->coefficients, spans->breaks, &spans->m, spans->q, 3,
                              tiny_segment_length());
    if (spans->m < 1) return empty_result(packed);
    // The whole curve by default; the callback leaves it alone when the curve isn't trimmed, and
    // returns false to give an empty curve.
    Packed_Limits lim{1, spans->m, 0.0, 1.0};
    if (!limits(*spans, &lim)) return empty_result(packed);
    const double origin[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
    const int status = pack_spans(*spans, origin, lim, packed);
    // Left until packing has succeeded, so a failed allocation leaves the pending entries as they
    // were.
    if (status == CATIA_OK) map_view_trims(spans->breaks, spans->m);
    return status;
}

// Compares with the first weight, not with 1: weights that are all 2 cancel out, and the curve is
// converted as a polynomial one. scan_weights, by contrast, would mark that curve.
bool truly_rational(const GCO_Pcurve* pc)
{
    if (pc->rational != 1) return false;
    for (int i = 1; i < pc->npoints; ++i)
        if (std::fabs(pc->points[4 * i + 3] - pc->points[3]) > WEIGHT_EQUAL) return true;
    return false;
}

// A trim range beyond the breaks is brought onto them; false (after the
// error lines) for a range that ends before it starts.
bool nurbs_trim_limits(GCO_Pcurve* pc, const Catia_Power_Spans& s, Packed_Limits* lim)
{
    // Untrimmed curves keep the full range set by finish_spans.
    if (pc->trim < 1) return true;
    double start = pc->extents[0], end = pc->extents[1];
    if (end < start) {
        print_error_message("Error in curve data\n");
        print_error_message("   trim curve start parameter > end parameter\n");
        return false;
    }
    const double first = s.breaks[0], last = s.breaks[s.m];
    if (start < first) {
        if (first - start > TRIM_TOLERANCE) {
            print_warn_message("Warning - trim curve start parameter %.18f < curve start %.18f\n",
                               start, first);
            print_warn_message("Value reset to %f\n", first);
        }
        // The clamped value is also written back to the curve, even when the gap is too small for
        // a warning: a start 3e-7 before the first break moves silently. The same holds for the
        // end.
        start = pc->extents[0] = first;
    }
    if (end > last) {
        if (end - last > TRIM_TOLERANCE) {
            print_warn_message("Warning - trim curve end parameter %.18f > curve end %.18f \n", end,
                               last);
            print_warn_message("Value reset to %f\n", last);
        }
        end = pc->extents[1] = last;
    }
    *lim = locate_limits(s.breaks, s.m, start, end);
    return true;
}

} // namespace

int bspline_pcurve_to_packed_catia(const GCO_Pcurve* pc, unsigned char** packed)
{
    const int n = pc->npoints, p = pc->degree;
    if (p < 1 || n < p + 1) return empty_result(packed);
    std::vector<double> knots;
    // Builds a uniform knot vector of n + p - 1 values with p equal knots at each end. For n = 6
    // and p = 3 it is 0 0 0 1 2 3 3 3, so the curve runs from 0 to n - p and its trim extents are
    // read on that scale.
    for (int i = 0; i < p; ++i) knots.push_back(0.0);
    for (int i = 1; i <= n - p - 1; ++i) knots.push_back(i);
    for (int i = 0; i < p; ++i) knots.push_back(n - p);
    const Pcurve_Poles poles = split_poles(pc, false);
    const Catia_Bspline_Input in{
        poles.poles.data(), n, p, knots.data(), pc->rational == 1 ? 1 : 0, poles.weights.data(), 3};
    Catia_Power_Spans spans;
    if (bspline_to_power_spans(in, &spans) != 0) return empty_result(packed);
    const int status = finish_spans(
        pc, &spans,
        [pc](const Catia_Power_Spans& s, Packed_Limits* lim) {
            if (pc->trim >= 1) *lim = locate_limits(s.breaks, s.m, pc->extents[0], pc->extents[1]);
            return true;
        },
        packed);
    free_power_spans_catia(&spans);
    return status;
}

int nurbs_pcurve_to_packed_catia(GCO_Pcurve* pc, unsigned char** packed)
{
    const int n = pc->npoints, p = pc->degree;
    if (p < 1 || n < p + 1 || pc->knots == nullptr) return empty_result(packed);
    const Pcurve_Poles poles = split_poles(pc, false);
    const bool rational = truly_rational(pc);
    const Catia_Bspline_Input in{poles.poles.data(),   n, p, pc->knots, rational ? 1 : 0,
                                 poles.weights.data(), 3};
    Catia_Power_Spans spans;
    // The optimising conversion is used only for curves whose weights really vary; everything else
    // takes the ordinary conversion.
    if (catia_write_settings.surface_opt && rational) {
        if (bspline_to_power_spans_opt(in, catia_surfopt_tolerance(), &spans) != 0) {
            print_error_message("Error in rational curve optimisation\n");
            return empty_result(packed);
        }
    } else if (bspline_to_power_spans(in, &spans) != 0) {
        return empty_result(packed);
    }
    const int status = finish_spans(
        pc, &spans,
        [pc](const Catia_Power_Spans& s, Packed_Limits* lim) {
            return nurbs_trim_limits(pc, s, lim);
        },
        packed);
    free_power_spans_catia(&spans);
    return status;
}

// ---------------------------------------------------------------- the element

namespace {

// The weights of a rational kind n curve: marked when one differs from 1; a
// negative one unmarks it and ends the scan.
struct Weight_Scan {
    bool marked = false;
    bool negative = false;
};
Weight_Scan scan_weights(const GCO_Pcurve* pc)
{
    Weight_Scan scan;
    for (int i = 0; i < pc->npoints; ++i) {
        const double w = pc->points[4 * i + 3];
        // Drops any mark set by earlier weights: 1, 0.5, -1 ends as negative and unmarked, which
        // sends the curve to the polynomial form.
        if (w < 0.0) return {false, true};
        if (std::fabs(w - 1.0) > WEIGHT_ONE) scan.marked = true;
    }
    return scan;
}

// The NURBS form's distinct knots: a value further than 1e-6 from the last
// distinct one starts a new one; each keeps its last occurrence and count.
struct Nurbs_Knots {
    std::vector<double> values;
    std::vector<int> mults;
};
Nurbs_Knots nurbs_knots(const GCO_Pcurve* pc)
{
    // The curve stores n + p - 1 knots; repeating the first and the last gives the n + p + 1 of
    // the full vector. For n = 5 and p = 3, stored knots 0 0 0 1 2 2 2 become the values 0, 1, 2
    // with multiplicities 4, 1, 4.
    const int stored = pc->npoints + pc->degree - 1;
    std::vector<double> full;
    full.push_back(pc->knots[0]);
    full.insert(full.end(), pc->knots, pc->knots + stored);
    full.push_back(pc->knots[stored - 1]);
    Nurbs_Knots k;
    for (double v : full) {
        if (!k.values.empty() && !(std::fabs(v - k.values.back()) > DISTINCT_KNOT)) {
            // The comparison value moves along with each merge, so a chain of close knots such as
            // 0, 8e-7, 1.6e-6 collapses into one, valued 1.6e-6.
            k.values.back() = v;
            ++k.mults.back();
            continue;
        }
        k.values.push_back(v);
        k.mults.push_back(1);
    }
    return k;
}

void dump_nurbs_form(GCO_Pcurve* pc, const Pcurve_Poles& poles, const Nurbs_Knots& k, double start,
                     double end)
{
    print_pcurve(pc);
    FILE* f = progress_log.progress_file;
    if (f == nullptr) return;
    std::fprintf(f, "icrea    %d\n", 0);
    std::fprintf(f, "npol     %d\n", pc->npoints);
    for (int i = 0; i < pc->npoints; ++i)
        std::fprintf(f, "pole[%3d]  %12f %12f %12f\n", i, poles.poles[3 * i],
                     poles.poles[3 * i + 1], poles.poles[3 * i + 2]);
    std::fprintf(f, "irat     %d\n", 1);
    for (int i = 0; i < pc->npoints; ++i)
        std::fprintf(f, "weight[%3d]  %12f\n", i, poles.weights[i]);
    std::fprintf(f, "ndeg     %d\n", pc->degree);
    std::fprintf(f, "nbvns    %d\n", static_cast<int>(k.values.size()));
    std::fprintf(f, "iuni     %d\n", pc->uniform);
    std::fprintf(f, "imod     %d\n", 1);
    int running = 0;
    for (size_t i = 0; i < k.mults.size(); ++i) {
        // Prints running totals, not single counts: multiplicities 4, 1, 4 appear as 4, 5, 9.
        running += k.mults[i];
        std::fprintf(f, "mult[%3d]  %d\n", static_cast<int>(i), running);
    }
    for (size_t i = 0; i < k.values.size(); ++i)
        std::fprintf(f, "vn[%3d]  %12f\n", static_cast<int>(i), k.values[i]);
    std::fprintf(f, "udeb     %12f\n", start);
    std::fprintf(f, "ufin     %12f\n", end);
    std::fflush(f);
}

int write_nurbs_form(GCO_Pcurve* pc, int32_t element[2])
{
    const Pcurve_Poles poles = split_poles(pc, true);
    const Nurbs_Knots k = nurbs_knots(pc);
    const double start = pc->extents[0], end = pc->extents[1];
    if (debug_level == PCURVE_DUMP_LEVEL) dump_nurbs_form(pc, poles, k, start, end);
    // Only borrows the arrays of poles and k, which must outlive the write call below.
    Catia_Nurbs_Curve curve;
    curve.poles = pc->npoints;
    curve.points = poles.poles.data();
    curve.rational = 1;
    curve.weights = poles.weights.data();
    curve.degree = pc->degree;
    curve.knots = static_cast<int>(k.values.size());
    curve.multiplicities = k.mults.data();
    curve.knot_values = k.values.data();
    curve.start = start;
    curve.end = end;
    curve.source = pc;
    // Fills element[0] alone; element[1] keeps what the caller put there, since this form has no
    // solid copy.
    return wr_nurbs_curve_records_catia(curve, &element[0]);
}

int packed_of_kind(GCO_Pcurve* pc, unsigned char** packed)
{
    switch (pc->kind) {
    case 'n': return nurbs_pcurve_to_packed_catia(pc, packed);
    case 's': return bspline_pcurve_to_packed_catia(pc, packed);
    case 'z': return bezier_pcurve_to_packed_catia(pc, packed);
    default: return CATIA_UNKNOWN_CURVE_KIND;
    }
}

} // namespace

int wr_pcurve_element_catia(GCO_Pcurve* pc, bool nurbs_allowed, int32_t element[2])
{
    if (pc == nullptr || pc->points == nullptr) return CATIA_UNKNOWN_CURVE_KIND;
    // Needs stored knots and the caller's consent; a curve that fails any of these tests goes to
    // the polynomial form without a message.
    if (pc->kind == 'n' && nurbs_allowed && pc->rational == 1 && pc->knots != nullptr) {
        const Weight_Scan scan = scan_weights(pc);
        if (scan.marked) return write_nurbs_form(pc, element);
        print_progress_text(
            scan.negative
                ? "Warning: Created Bezier curve because curve contains negative weights\n"
                : "Warning: Created Bezier curve because all weights == 1.0\n");
    }
    unsigned char* packed = nullptr;
    int status = packed_of_kind(pc, &packed);
    // Nothing to free here: on each failing path packed is still null.
    if (status != CATIA_OK) return status;
    // Catches every empty result, including a reversed trim range or too few points, not only
    // short curves.
    if (packed_halfword_catia(packed, 0) < 1) {
        print_progress_text("Error - curve segment length too small\n");
        status = CATIA_ELEMENT_TOO_SHORT;
    } else {
        status = wr_poly_curve_records_catia(packed, element);
    }
    std::free(packed);
    return status;
}
