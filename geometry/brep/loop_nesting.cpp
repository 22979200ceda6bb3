/*
 * Finds which loops of a planar profile lie inside which others. classify_profile_loops first
 * samples the curves of each loop into one polygon, then takes the first point of another loop as
 * origin, projects the polygon onto the plane's u and v axes around it and sums the angles turned.
 * A sum near a full turn means the point is enclosed, near zero that it is not. Samples leave out
 * a curve's last point, so the curves must be listed end to end in loop order.
 */
#include "geometry/brep/loop_nesting.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "gco/store/records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Arcs and ellipses: a sample per chord of sagitta about this many millimetres.
constexpr double kChordSpacing = 0.1;
// Hyperbolas and parabolas take a fixed number of samples.
constexpr int kOpenConicSamples = 10;
// No curve takes more samples than this, whatever its size.
constexpr int kMaxSamples = 1000000;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Samples of one curve of a loop; 0 for kinds that add none.
int sample_count(GCO_Block* block, int id)
{
    const int type = block_entity_type(block, id);
    void* rec = type >= 0 ? block->gco_data[id].entity : nullptr;
    if (type == GCO_CONIC) {
        const auto* c = static_cast<const GCO_Conic*>(rec);
        if (c->type != 'a' && c->type != 'e') return kOpenConicSamples;
        // The step is in radians and shrinks as the curve grows: with units_factor 1 and hmajor 10
        // it is sqrt(0.01) = 0.1, and a quarter turn gives 1.5708 / 0.1 + 1 = 16.7, cut to 16
        // samples.
        const double step = std::sqrt(kChordSpacing / (units_factor * c->hmajor));
        const double n = (c->end_angle - c->start_angle) / step + 1;
        // The range is tested before the cast, since converting too large a double to int is
        // undefined. A negative or NaN count falls through to one sample.
        return n >= 1 && n < kMaxSamples ? (int)n : (n >= kMaxSamples ? kMaxSamples : 1);
    }
    if (type == GCO_STRING) {
        const auto* s = static_cast<const GCO_String*>(rec);
        // The last point is left out because the next curve is taken to begin there, so five
        // points give four samples.
        return s->nsections > 0 && s->sections != nullptr && s->sections[0].npts > 1
                   ? s->sections[0].npts - 1
                   : 0;
    }
    if (type == GCO_PCURVE) {
        auto* p = static_cast<GCO_Pcurve*>(rec);
        // The cache is built on first use and stays with the curve; append_samples and first_point
        // call this function before they read it.
        if (p->eval_cache == nullptr && build_pcurve_eval_cache(p) != 0) return 0;
        return p->eval_cache != nullptr && p->eval_cache->sample_count > 1
                   ? p->eval_cache->sample_count - 1
                   : 0;
    }
    return 0;
}

void push(std::vector<double>* poly, const double* p)
{
    poly->insert(poly->end(), p, p + 3);
}

// The curve's samples appended to the polygon (a conic over its own range).
void append_samples(GCO_Block* block, int id, std::vector<double>* poly,
                    std::vector<double>* params)
{
    const int c = sample_count(block, id);
    if (c <= 0) return;
    const int type = block_entity_type(block, id);
    void* rec = block->gco_data[id].entity;
    if (type == GCO_CONIC) {
        const auto* conic = static_cast<const GCO_Conic*>(rec);
        params->resize(c);
        const double s = conic->end_angle - conic->start_angle;
        // The end angle itself is not reached: a sweep of 6.28 in four samples gives 0, 1.57, 3.14
        // and 4.71 past the start.
        for (int l = 0; l < c; ++l) (*params)[l] = conic->start_angle + l * s / c;
        std::vector<double> pts(3 * (size_t)c);
        // A curve that cannot be evaluated adds nothing, and the polygon runs straight across the
        // gap.
        if (eval_curve_pts(block->gco_data, id, c, params->data(), 0, pts.data()) != 0) return;
        poly->insert(poly->end(), pts.begin(), pts.end());
    } else if (type == GCO_STRING) {
        const GCO_String_Section& sec = static_cast<const GCO_String*>(rec)->sections[0];
        for (int l = 0; l < c; ++l) push(poly, sec.points + 3 * l);
    } else {
        const Pcurve_Eval_Cache* cache = static_cast<const GCO_Pcurve*>(rec)->eval_cache;
        // The cache is read in strides of six doubles, of which the first three are the point.
        for (int l = 0; l < c; ++l) push(poly, cache->samples + 6 * l);
    }
}

// The first point of a curve; false when it has none.
bool first_point(GCO_Block* block, int id, double* p)
{
    const int type = block_entity_type(block, id);
    void* rec = type >= 0 ? block->gco_data[id].entity : nullptr;
    if (type == GCO_CONIC) {
        const double zero = 0.0;
        return eval_conic_pts(static_cast<const GCO_Conic*>(rec), 1, &zero, 1, p) == 0;
    }
    if (type == GCO_STRING) {
        const auto* s = static_cast<const GCO_String*>(rec);
        if (s->nsections < 1 || s->sections == nullptr || s->sections[0].npts < 1) return false;
        for (int k = 0; k < 3; ++k) p[k] = s->sections[0].points[k];
        return true;
    }
    if (type != GCO_PCURVE || sample_count(block, id) <= 0) return false;
    const Pcurve_Eval_Cache* cache = static_cast<const GCO_Pcurve*>(rec)->eval_cache;
    for (int k = 0; k < 3; ++k) p[k] = cache->samples[k];
    return true;
}

struct Plane_Coords {
    const GCO_Plane* plane;
    const double* origin;
    Vec2 at(const double* p) const
    {
        const double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
        return Vec2{d[0] * plane->uvec.x + d[1] * plane->uvec.y + d[2] * plane->uvec.z,
                    d[0] * plane->vvec.x + d[1] * plane->vvec.y + d[2] * plane->vvec.z};
    }
};

// One step of the winding sum from (x1, y1) to (x2, y2).
double winding_step(const Vec2& a, const Vec2& b)
{
    const double a1 = std::atan2(a.y, a.x), a2 = std::atan2(b.y, b.x), d = a2 - a1;
    if (a.x * b.x < 0 && a.y * b.y < 0) { // between opposite quadrants: the side decides
        // The raw difference can be off by a full turn, so the cross product tells on which side
        // the step passes the origin. From (1, 1) to (-2, -1) it is 1, a left turn: -198.4 + 360 =
        // 161.6 degrees. To (-1, -2) it is -1, and the step stays -161.6.
        if (b.y * a.x - a.y * b.x > 0) return a.y > 0 ? std::fabs(d + kTwoPi) : std::fabs(d);
        return a.y < 0 ? -std::fabs(d - kTwoPi) : -std::fabs(d);
    }
    if (b.x < 0) {
        // Crossing the negative u axis makes atan2 jump by a full turn: from (-1, 1) to (-1, -1)
        // the raw difference is -270 degrees and becomes 90.
        if (b.y < 0 && a1 > 0) return d + kTwoPi;
        if (b.y >= 0 && a1 < 0) return d - kTwoPi;
    }
    return d;
}

void trace_step(const Plane_Coords& pc, const std::vector<double>& poly, int index, const Vec2& a,
                const Vec2& b, double sum)
{
    for (int k = 0; k < 3; ++k) {
        print_debug_message("ncdata_pts[%d] = %f\n", 3 * index + k, poly[3 * index + k]);
        print_debug_message("org[%d]        = %f\n", k, pc.origin[k]);
        print_debug_message("uvec[%d]       = %f\n", k, pc.plane->uvec[k]);
        print_debug_message("vvec[%d]       = %f\n", k, pc.plane->vvec[k]);
    }
    print_debug_message("u1, v1         = %f %f\n", a.x, a.y);
    print_debug_message("u2, v2         = %f %f\n", b.x, b.y);
    print_debug_message("u1\tu2\tv1\tv2\tangA\tangB\tsumAng\n");
    print_debug_message("%f\t%f\t%f\t%f\t%f\t%f\t%f\n", a.x, b.x, a.y, b.y, std::atan2(a.y, a.x),
                        std::atan2(b.y, b.x), sum);
}

// The winding angle of the polygon around the point origin.
double winding_angle(const std::vector<double>& poly, const Plane_Coords& pc, int debug)
{
    const int n = (int)(poly.size() / 3);
    if (n == 0) return 0.0;
    double sum = 0.0;
    Vec2 a = pc.at(&poly[0]);
    for (int i = 1; i <= n; ++i) {
        const int index = i < n ? i : 0; // the first point again closes the polygon
        const Vec2 b = pc.at(&poly[3 * index]);
        sum += winding_step(a, b);
        if (debug >= 1) trace_step(pc, poly, index, a, b, sum);
        if (debug >= 1 && i == n) {
            const double aa = std::atan2(a.y, a.x), ab = std::atan2(b.y, b.x);
            print_debug_message("angA: %f, angB: %f, angB - angA: %f, sumAng: %f\n", aa, ab,
                                ab - aa, sum);
        }
        a = b;
    }
    return sum;
}

} // namespace

int classify_profile_loops(int n, int* result, const int* counts, const int* curve_ids,
                           const GCO_Plane* plane, GCO_Block* block, int debug)
{
    if (n <= 0 || result == nullptr || counts == nullptr || plane == nullptr) return 0;
    std::vector<std::vector<double>> polygons(n);
    std::vector<int> first_curve(n, -1);
    std::vector<double> params;
    // The offset into curve_ids moves on before j does, as it reads counts[j]; counts of 3, 0 and
    // 2 give offsets 0, 3 and 3.
    for (int j = 0, at = 0; j<n; at += counts[j]> 0 ? counts[j] : 0, ++j) {
        result[j] = -1;
        if (counts[j] > 0) first_curve[j] = curve_ids[at];
        for (int c = 0; c < counts[j]; ++c)
            append_samples(block, curve_ids[at + c], &polygons[j], &params);
    }
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
            double origin[3];
            // A loop with no curves, or whose first curve yields no point, keeps -1.
            if (k == j || first_curve[k] < 0 || !first_point(block, first_curve[k], origin))
                continue;
            // The sign of the sum follows the loop's direction, so only its size is compared, with
            // half a turn as the limit to leave room for rounding. If several loops enclose k, the
            // one with the highest index stays.
            if (std::fabs(winding_angle(polygons[j], Plane_Coords{plane, origin}, debug)) >
                std::numbers::pi)
                result[k] = j;
        }
    return 0;
}
