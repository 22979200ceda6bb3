#include "catia4/write/solids/patch_form/edge_pcurve_fixing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "catia4/write/solids/patch_form/edge_pcurve_steps.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "geometry/splines/knot_insert.h"
#include "runtime/messages.h"

namespace {

constexpr double KNOT_FRACTION = 1e-7;

// What one fixing works on besides the curve.
struct Fix_Job {
    GCO_Data* slots = nullptr; // the surface (and the edge curve) by gco id
    int surface = 0;
    int curve = 0;
    bool against_curve = false; // the fixing against the edge curve runs
    int edge = 0;
    double small_tol = 0.0, u_length = 0.0, v_length = 0.0;
};

struct Distinct_Knots {
    std::vector<double> values;
    std::vector<int> mults;
};

int report_no_memory(Pcurve_Work* c)
{
    print_error_message("Error: Failed to malloc memory for fix edge\n");
    free_pcurve_work(c);
    return PCURVE_FIX_NO_CURVE;
}

// The curve's points (origin added), weights and knots, with room for the
// Bezier split of a clamped curve.
bool copy_into_work(const GCO_Pcurve* pc, Pcurve_Work* c)
{
    const int n = pc->npoints, d = pc->degree;
    c->d = d;
    c->rational = pc->rational != 0;
    if (!grow_pcurve_work(c, std::max(n, (n - d) * d + 1))) return false;
    for (int i = 0; i < n; ++i) {
        c->pts[2 * i] = pc->points[4 * i] + pc->origin.x;
        c->pts[2 * i + 1] = pc->points[4 * i + 1] + pc->origin.y;
        c->w[i] = c->rational ? pc->points[4 * i + 3] : 1.0;
    }
    std::memcpy(c->knots, pc->knots, sizeof(double) * (n + d - 1));
    c->n = n;
    return true;
}

// The first d knots make the first distinct knot; a knot beyond the degree
// at a distinct knot is dropped with one control point.
Distinct_Knots clean_knots(Pcurve_Work* c)
{
    const int d = c->d;
    const double tol = KNOT_FRACTION * (c->knots[c->n - 1] - c->knots[0]);
    Distinct_Knots dk{{c->knots[0]}, {d}};
    for (int i = d; i < c->n + d - 1;) {
        const double k = c->knots[i];
        if (k > dk.values.back() + tol) {
            dk.values.push_back(k);
            dk.mults.push_back(1);
            ++i;
        } else if (dk.mults.back() < d) {
            ++dk.mults.back();
            ++i;
        } else {
            const int p = i - d + 1, nk = c->n + d - 1;
            std::memmove(c->knots + i, c->knots + i + 1, sizeof(double) * (nk - i - 1));
            std::memmove(c->pts + 2 * p, c->pts + 2 * (p + 1), sizeof(double) * 2 * (c->n - p - 1));
            std::memmove(c->w + p, c->w + p + 1, sizeof(double) * (c->n - p - 1));
            --c->n;
        }
    }
    return dk;
}

// Every interior distinct knot raised to the degree; false when memory runs out.
bool split_into_bezier(Pcurve_Work* c, const Distinct_Knots& dk)
{
    int needed = 0;
    for (size_t m = 1; m + 1 < dk.values.size(); ++m) needed += c->d - dk.mults[m];
    const int room = c->capacity - c->n;
    if (needed > room && !grow_pcurve_work(c, needed - room)) return false;
    for (size_t m = 1; m + 1 < dk.values.size(); ++m)
        insert_knot(c->pts, &c->n, c->d, c->knots, c->rational, c->w, 2, dk.values[m],
                    c->d - dk.mults[m]);
    return true;
}

// New junctions where segments cross patch boundaries; false when memory
// runs out.
bool split_at_patch_boundaries(Pcurve_Work* c, const Breakpoint_Table& u, const Breakpoint_Table& v,
                               const Fix_Job& job, const Pcurve_Fix_Settings& settings)
{
    const int d = c->d, segments = (c->n - 1) / d;
    std::vector<double> values;
    for (int j = 0; j < segments; ++j)
        find_segment_patch_crossings(c->pts + 2 * j * d, c->w + j * d, c->knots + j * d, d,
                                     c->rational, u, v, job.u_length, job.v_length, settings,
                                     &values);
    const int room = c->capacity - c->n, needed = static_cast<int>(values.size()) * d;
    if (needed > room && !grow_pcurve_work(c, needed - room)) return false;
    for (double value : values)
        insert_knot(c->pts, &c->n, d, c->knots, c->rational, c->w, 2, value, d);
    return true;
}

// The new pcurve; the input's extents clamped to the new knot range.
GCO_Pcurve* build_pcurve(GCO_Pcurve* in, const Pcurve_Work& c)
{
    std::vector<double> points(4 * static_cast<size_t>(c.n));
    for (int i = 0; i < c.n; ++i) {
        points[4 * i] = c.pts[2 * i];
        points[4 * i + 1] = c.pts[2 * i + 1];
        points[4 * i + 3] = c.rational ? c.w[i] : 1.0;
    }
    in->extents[0] = std::max(in->extents[0], c.knots[0]);
    in->extents[1] = std::min(in->extents[1], c.knots[c.n + c.d - 2]);
    const double origin[3] = {0.0, 0.0, 0.0};
    return create_pcurve(GCO_PCURVE_NURBS, c.d, c.n, points.data(), c.knots, origin,
                         static_cast<int>(in->trim), in->extents, static_cast<int>(in->uniform),
                         static_cast<int>(in->rational), static_cast<int>(in->closed),
                         static_cast<int>(in->iges_type), static_cast<int>(in->planar));
}

// Points and knots present, more points than the degree, knots ascending.
bool usable_curve(const GCO_Pcurve* pc)
{
    if (pc == nullptr || pc->points == nullptr || pc->knots == nullptr || pc->degree < 1 ||
        pc->npoints <= pc->degree)
        return false;
    const int nk = pc->npoints + pc->degree - 1;
    for (int i = 1; i < nk; ++i)
        if (!(pc->knots[i] >= pc->knots[i - 1])) return false;
    return std::isfinite(pc->knots[0]) && std::isfinite(pc->knots[nk - 1]);
}

// Steps 5 to 10 on the working curve; the result of the small-segment removal.
int fix_working_curve(Pcurve_Work* c, const Breakpoint_Lists& lu, const Breakpoint_Lists& lv,
                      const Breakpoint_Table& u, const Breakpoint_Table& v, const Fix_Job& job,
                      const Pcurve_Fix_Settings& settings, bool* no_memory)
{
    snap_pcurve_junctions(c->pts, c->n, c->d, u, v, job.u_length, job.v_length, settings);
    if (u.patches * v.patches > 1) {
        if (!split_at_patch_boundaries(c, u, v, job, settings)) {
            *no_memory = true;
            return PCURVE_FIX_NO_CURVE;
        }
        snap_pcurve_junctions(c->pts, c->n, c->d, u, v, job.u_length, job.v_length, settings);
    }
    map_pcurve_to_patch_space(c->pts, c->n, lu, lv);
    if (job.against_curve)
        fix_edge_segments_catia(job.slots, job.surface, job.curve, c, u, v, job.u_length,
                                job.v_length, settings);
    if (job.edge == 0) return PCURVE_FIXED;
    return remove_small_pcurve_segments(c, job.slots + job.surface, job.small_tol, settings);
}

int fix_pcurve(GCO_Pcurve* pcurve, const Breakpoint_Lists& lu, const Breakpoint_Lists& lv,
               const Fix_Job& job, GCO_Pcurve** out)
{
    // Phase 1: the tables and the working curve.
    const Pcurve_Fix_Settings settings = current_pcurve_fix_settings();
    Breakpoint_Table u, v;
    if (!build_breakpoint_table(lu, 'u', &u) || !build_breakpoint_table(lv, 'v', &v))
        return PCURVE_FIX_NO_CURVE;
    if (!usable_curve(pcurve)) {
        print_error_message("Error: Invalid edge curve for fix edge\n");
        return PCURVE_FIX_NO_CURVE;
    }
    Pcurve_Work c;
    if (!copy_into_work(pcurve, &c) || !split_into_bezier(&c, clean_knots(&c)))
        return report_no_memory(&c);
    // Phase 2: the steps, then the new curve.
    bool no_memory = false;
    const int result = fix_working_curve(&c, lu, lv, u, v, job, settings, &no_memory);
    if (no_memory) return report_no_memory(&c);
    // A curve of one point would be no curve at all: the caller keeps the old one.
    GCO_Pcurve* made = c.n > 1 ? build_pcurve(pcurve, c) : nullptr;
    free_pcurve_work(&c);
    if (made == nullptr) {
        print_error_message("Error: No edge curve left by fix edge\n");
        return PCURVE_FIX_NO_CURVE;
    }
    *out = made;
    return result;
}

} // namespace

int fix_edge_pcurve_catia(GCO_Data* slots, int surface, int curve, GCO_Pcurve* pcurve,
                          const Breakpoint_Lists& u, const Breakpoint_Lists& v, int edge,
                          double small_tol, double u_length, double v_length, GCO_Pcurve** out)
{
    const Fix_Job job{slots, surface, curve, true, edge, small_tol, u_length, v_length};
    return fix_pcurve(pcurve, u, v, job, out);
}

int fix_pcurve_catia(GCO_Pcurve* pcurve, const Breakpoint_Lists& u, const Breakpoint_Lists& v,
                     int edge, GCO_Data surface, double small_tol, double u_length, double v_length,
                     GCO_Pcurve** out)
{
    const Fix_Job job{&surface, 0, 0, false, edge, small_tol, u_length, v_length};
    return fix_pcurve(pcurve, u, v, job, out);
}
