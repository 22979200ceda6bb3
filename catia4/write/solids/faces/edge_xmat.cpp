/*
 * Turns a face edge's (u,v) curve into polynomial segments local to surface patches, then into the
 * bytes an edge record stores. The encoder refuses unusable curves, converts the rest to
 * power-form spans, derives the trim range from the span breaks and packs each span with its
 * starting patch. The spans hold allocated memory, so they are freed once their numbers have been
 * copied into the xmat. Size, bytes and dump all work from that finished xmat, and the byte writer
 * relies on each segment having degree + 1 coefficients per direction.
 */
#include "catia4/write/solids/faces/edge_xmat.h"

#include <algorithm>
#include <cmath>

#include "catia4/write/elements/wireframe/curve_records.h"
#include "catia4/write/elements/wireframe/power_spans.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "runtime/messages.h"

namespace {

constexpr int XMAT_HEAD_UNITS = 4;
constexpr int XMAT_HEAD_BYTES = 32;
constexpr int SEGMENT_HEAD_BYTES = 16;
constexpr double EDGE_FIT_TOLERANCE_CAP = 1e-6;
constexpr double BOUNDARY_OFFSET = 1e-5; // a segment this near a patch boundary starts on it
constexpr double DERIVATIVE_ZERO = 1e-5; // derivatives within this of 0 tell no direction
constexpr double PATCH_NUDGE_U = 5e-6;
constexpr double PATCH_NUDGE_V = 5e-5;
constexpr int DISPLAY_DEFAULT = 20;
constexpr int DISPLAY_LIMIT = 1000;
constexpr int DISPLAY_FEW = 4;
constexpr int DIM_UV = 2;

// Two doublewords of segment head plus d + 1 coefficients for each of u and v: a cubic takes 2 + 4
// + 4 = 10, or 80 bytes.
int segment_units(int degree)
{
    return 2 * degree + 4;
}

// The stored knots of the pcurve (N + p - 1): its own for kind n, uniform
// clamped ones for kind s, 0 and 1 for a Bezier.
std::vector<double> pcurve_knots(const GCO_Pcurve* pc)
{
    const int n = pc->npoints, p = pc->degree;
    if (pc->kind == 'n') return std::vector<double>(pc->knots, pc->knots + n + p - 1);
    std::vector<double> knots;
    // The uniform knots end at the number of spans. With 6 poles of degree 3, last is 3 and the
    // list is 0 0 0 1 2 3 3 3, which is 6 + 3 - 1 = 8 values.
    const int last = pc->kind == 'z' ? 1 : n - p;
    for (int i = 0; i < p; ++i) knots.push_back(0.0);
    for (int i = 1; i <= n - p - 1 && pc->kind != 'z'; ++i) knots.push_back(i);
    for (int i = 0; i < p; ++i) knots.push_back(last);
    return knots;
}

// Must pass before the poles and knots are read, since the conversion indexes both without further
// checks. A Bezier needs exactly degree + 1 poles because its knots are only 0 and 1.
bool pcurve_usable(const GCO_Pcurve* pc)
{
    if (pc == nullptr || pc->points == nullptr || pc->degree < 1 || pc->npoints < pc->degree + 1)
        return false;
    if (pc->kind == 'n') return pc->knots != nullptr;
    if (pc->kind == 'z') return pc->npoints == pc->degree + 1;
    return pc->kind == 's';
}

// The spans of the (u,v) curve: within the tolerance for a rational curve
// under surfopt, else the splitting conversion. 0 or -1.
int uv_power_spans(const GCO_Pcurve* pc, Catia_Power_Spans* spans)
{
    const int n = pc->npoints;
    std::vector<double> poles(DIM_UV * static_cast<size_t>(n)), weights(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Points are stored four doubles apart with the weight last; the third value has no use in
        // a (u,v) curve.
        poles[DIM_UV * i] = pc->points[4 * i];
        poles[DIM_UV * i + 1] = pc->points[4 * i + 1];
        weights[i] = pc->points[4 * i + 3];
    }
    const std::vector<double> knots = pcurve_knots(pc);
    const int rational = pc->rational == 1 ? 1 : 0;
    const Catia_Bspline_Input in{poles.data(),   n,     pc->degree, knots.data(), rational,
                                 weights.data(), DIM_UV};
    if (catia_write_settings.surface_opt && rational) {
        // The cap keeps a looser surface tolerance from loosening the edge: a setting of 1e-3
        // still fits within 1e-6, while 1e-8 stays as it is.
        const double tol = std::min(catia_surfopt_tolerance(), EDGE_FIT_TOLERANCE_CAP);
        if (bspline_to_power_spans_opt(in, tol, spans) != 0) {
            print_error_message("Error in rational edge curve optimisation\n");
            return -1;
        }
        return 0;
    }
    return bspline_to_power_spans_split(in, spans);
}

// The segment (from 1) whose break range holds the value and its fraction.
void locate_trim(const double* b, int m, int from, double value, bool at_start, int* segment,
                 double* fraction)
{
    // Takes the first break strictly above the value. With breaks 0, 1, 2, 3 the value 1.5 gives
    // segment 2, fraction 0.5, and a start of exactly 1 gives segment 2, fraction 0. An end value
    // of 3 has no break above it and so becomes the last segment with fraction 1.
    for (int i = from; i <= m; ++i)
        if (b[i] > value) {
            *segment = i;
            *fraction = (value - b[i - 1]) / (b[i] - b[i - 1]);
            // A start before the first break would give a negative fraction; it is moved to the
            // curve's beginning.
            if (at_start && *fraction < 0.0) *fraction = 0.0;
            return;
        }
    *segment = at_start ? 1 : m;
    *fraction = at_start ? 0.0 : 1.0;
}

void set_trim_range(const GCO_Pcurve* pc, const Catia_Power_Spans& s, Catia_Edge_Xmat* x)
{
    x->first_segment = 1;
    x->start_fraction = 0.0;
    x->last_segment = s.m;
    x->end_fraction = 1.0;
    if (pc->trim <= 0) return;
    locate_trim(s.breaks, s.m, 1, pc->extents[0], true, &x->first_segment, &x->start_fraction);
    // The search for the end begins at the start's segment, so the last segment can't come before
    // the first.
    locate_trim(s.breaks, s.m, x->first_segment, pc->extents[1], false, &x->last_segment,
                &x->end_fraction);
}

// The segments with their patches, constant terms made local to them.
void pack_edge_segments_catia(const Catia_Power_Spans& s, const double origin[2], int patches_u,
                              int patches_v, Catia_Edge_Xmat* x)
{
    const int d = s.q, n = d + 1;
    x->degree = d;
    const int display = edge_display_points(catia_curve_display_points, s.m);
    for (int i = 0; i < s.m; ++i) {
        Catia_Edge_Segment seg;
        seg.display = display;
        seg.u.resize(n);
        seg.v.resize(n);
        // Each span holds n pairs (u, v) in rising powers, so span i begins 2 * n * i doubles in.
        const double* c = s.coefficients + static_cast<size_t>(i) * n * DIM_UV;
        for (int k = 0; k < n; ++k) {
            seg.u[k] = c[DIM_UV * k];
            seg.v[k] = c[DIM_UV * k + 1];
        }
        // The origin has to go in before the patch is chosen, since the patch depends on the full
        // surface coordinate. A shift changes only the constant term.
        seg.u[0] += origin[0];
        seg.v[0] += origin[1];
        seg.patch_u = edge_segment_patch(seg.u.data(), d, patches_u, PATCH_NUDGE_U);
        seg.patch_v = edge_segment_patch(seg.v.data(), d, patches_v, PATCH_NUDGE_V);
        // For example a constant of 2.3 among four patches lies in patch 3 and is stored as 0.3.
        // The higher coefficients do not change.
        seg.u[0] -= seg.patch_u - 1;
        seg.v[0] -= seg.patch_v - 1;
        x->segments.push_back(std::move(seg));
    }
}

} // namespace

int edge_xmat_units_catia(const Catia_Edge_Xmat& xmat)
{
    return XMAT_HEAD_UNITS + static_cast<int>(xmat.segments.size()) * segment_units(xmat.degree);
}

int edge_display_points(int total, int m)
{
    int result = total;
    // With 4 segments, a total of 100 gives 100 / 4 + 1 = 26 each, while a total of 10 gives 4
    // because 12 is not below it.
    if (total > 0 && m > 1) result = 3 * m < total ? total / m + 1 : DISPLAY_FEW;
    if (result == 0 || result == 1 || result >= DISPLAY_LIMIT) return DISPLAY_DEFAULT;
    return result;
}

int edge_segment_patch(const double* c, int degree, int patches, double nudge)
{
    if (patches < 2) return 1;
    // The nudge lifts a value just short of a boundary onto it: 1.999997 + 5e-6 truncates to 2,
    // not 1. The test below then sees a difference of -3e-6 and treats the segment as starting on
    // the boundary. There is no patch before the first, hence k > 0.
    int k = static_cast<int>(c[0] + nudge);
    if (c[0] - k < BOUNDARY_OFFSET && k > 0) {
        double factorial = 1.0, falling = 1.0;
        for (int j = 1; j <= degree; ++j) {
            factorial *= j;
            falling *= degree - j + 1;
            // This is the j-th derivative at the segment's start divided by d (d - 1) ... (d - j +
            // 1), so the sign is kept and only the size compared with the threshold changes. For a
            // cubic the first value is c[1] / 3.
            const double derivative = factorial * c[j] / falling;
            // The first derivative clearly different from zero decides the direction. Running
            // forward keeps the patch, running back takes the one before, and if all are near zero
            // the patch stays.
            if (derivative > DERIVATIVE_ZERO) break;
            if (derivative < -DERIVATIVE_ZERO) {
                --k;
                break;
            }
        }
    }
    // The far edge of the surface belongs to the last patch: 4.0 among four patches gives k = 4,
    // clamped to 3, so patch 4 with a local value of 1.0.
    k = std::clamp(k, 0, patches - 1);
    return k + 1;
}

int encode_edge_uv_curve_catia(GCO_Pcurve* pcurve, int patches_u, int patches_v,
                               Catia_Edge_Xmat* xmat)
{
    *xmat = Catia_Edge_Xmat{};
    // The xmat has just been reset, so both refusals leave it empty rather than holding an earlier
    // edge.
    if (!pcurve_usable(pcurve)) return CATIA_EDGE_NO_SEGMENTS;
    Catia_Power_Spans spans;
    if (uv_power_spans(pcurve, &spans) != 0 || spans.m < 1) {
        free_power_spans_catia(&spans);
        return CATIA_EDGE_NO_SEGMENTS;
    }
    set_trim_range(pcurve, spans, xmat);
    const double origin[2] = {pcurve->origin.x, pcurve->origin.y};
    pack_edge_segments_catia(spans, origin, patches_u, patches_v, xmat);
    free_power_spans_catia(&spans);
    return CATIA_EDGE_XMAT_OK;
}

std::vector<unsigned char> edge_xmat_bytes_catia(const Catia_Edge_Xmat& x, bool mainframe)
{
    // The zero fill supplies the reserved fields, which are not written one by one below.
    std::vector<unsigned char> b(8 * static_cast<size_t>(edge_xmat_units_catia(x)), 0);
    put_be16_at(b.data(), 0, x.first_segment);
    put_be16_at(b.data(), 2, x.last_segment);
    put_double_at(b.data(), 8, x.start_fraction, mainframe);
    put_double_at(b.data(), 16, x.end_fraction, mainframe);
    put_be16_at(b.data(), 24, static_cast<int>(x.segments.size()));
    const int n = x.degree + 1;
    int at = XMAT_HEAD_BYTES;
    for (const Catia_Edge_Segment& s : x.segments) {
        put_be16_at(b.data(), at, segment_units(x.degree));
        put_be16_at(b.data(), at + 2, n);
        put_be16_at(b.data(), at + 4, s.display);
        put_be16_at(b.data(), at + 8, s.patch_u);
        put_be16_at(b.data(), at + 10, s.patch_v);
        for (int k = 0; k < n; ++k) {
            put_double_at(b.data(), at + SEGMENT_HEAD_BYTES + 8 * k, s.u[k], mainframe);
            // The v values follow all the u values. In a cubic segment u fills bytes 16 to 47 and
            // v bytes 48 to 79, and the next segment starts at 80.
            put_double_at(b.data(), at + SEGMENT_HEAD_BYTES + 8 * (n + k), s.v[k], mainframe);
        }
        at += 8 * segment_units(x.degree);
    }
    return b;
}

void dump_edge_xmat(const Catia_Edge_Xmat& x)
{
    const int m = static_cast<int>(x.segments.size());
    print_info_message("%d %d %d %d\n%f\n%f\n%d %d %d %d\n", x.first_segment, x.last_segment, 0, 0,
                       x.start_fraction, x.end_fraction, m, 0, 0, 0);
    for (const Catia_Edge_Segment& s : x.segments) {
        print_info_message("%d %d %d %d\n", segment_units(x.degree), x.degree + 1, s.display, 0);
        print_info_message("%d %d %d %d\n", s.patch_u, s.patch_v, 0, 0);
        for (double c : s.u) print_info_message("%f   ", c);
        print_info_message("\n");
        for (double c : s.v) print_info_message("%f   ", c);
        print_info_message("\n");
    }
}
