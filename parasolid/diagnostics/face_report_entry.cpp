// One entry of the face structure report: its (u,v) curve against the surface and the entries
// before it, then what stands behind it in 3D (a vertex loop, no geometry, or an edge).
#include <cmath>
#include <cstdlib>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/diagnostics/face_report_support.h"
#include "parasolid/diagnostics/knot_checks.h"
#include "parasolid/diagnostics/pcurve_checks.h"
#include "parasolid/diagnostics/report_vectors.h"
#include "runtime/messages.h"

namespace {

constexpr double CLOSED_2D = 0.001;      // a (u,v) curve longer than this between its ends...
constexpr double GAP_2D = 1e-4;          // ...and (u,v) ends apart by more than this
constexpr double BOX_SLACK = 1e-7;       // beyond the surface box by more than this
constexpr double ON_BOX_EDGE = 1e-6;     // within this of a side of the surface box
constexpr double SEGMENT_REL_TOL = 1e-8; // the (u,v) curve's segment ends

void print_points(const double* pts)
{
    for (int i = 0; i < FACE_SAMPLES; ++i)
        print_info_message("INS POI: X%f Y%f Z%f\n", pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]);
}

// The (u,v) curve's ends with their surface points, their distance and the gap to the curve
// before it.
void report_uv_ends(Face_Report* r, GCO_Pcurve* c, Entry_2d* e2, double* s, double* e)
{
    // Two packed (x,y,z) points, of which just x and y are used as (u,v). The zeros give the
    // prints below, and the caller's update of prev_2d, defined values to read when the ends
    // cannot be had.
    double ends[6] = {0, 0, 0, 0, 0, 0};
    const bool have = pcurve_end_points(c, ends) == 0;
    s[0] = ends[0];
    s[1] = ends[1];
    e[0] = ends[3];
    e[1] = ends[4];
    double uv[4] = {s[0], s[1], e[0], e[1]}, pts[6];
    e2->surface_ends = have && eval_surface_pts(r->slots, r->face->surfid, 2, uv, pts) == 0;
    if (!e2->surface_ends) {
        print_info_message("*    UNABLE TO EVALUATE SURFACE AT 2D EDGE END POINTS\n");
    } else {
        e2->ss = vec_at(pts);
        e2->se = vec_at(pts + 3);
    }
    const double d = std::hypot(e[0] - s[0], e[1] - s[1]);
    print_info_message("     2D edge curve end points:\n");
    print_info_message("     %f %f\n", s[0], s[1]);
    print_info_message("     %f %f\n", e[0], e[1]);
    print_info_message("     Distance between its end points = %.13f\n", d);
    // Ends apart in (u,v) can still land on one surface point, as when the curve runs once round a
    // closed direction. Ends (0, 2) and (6.28, 2) on a surface that closes in u at 6.28 give d =
    // 6.28 and no 3D distance, so the line is printed.
    if (e2->surface_ends && d > CLOSED_2D && distance3(e2->se, e2->ss) < r->tol)
        print_info_message("*      Expecting 3D edge to be NULL or CLOSED\n");
    // prev_2d still holds the end of the last entry that had a (u,v) curve, since report_uv_curve
    // replaces it after this call and a null curve leaves it alone. For a first entry it is what
    // the caller put there.
    const double gap = std::hypot(s[0] - r->prev_2d[0], s[1] - r->prev_2d[1]);
    if (gap > GAP_2D) {
        print_info_message("     Edge start DOES NOT match end point of previous 2D edge\n");
        print_info_message("       Current start point   %f %f\n", s[0], s[1]);
        print_info_message("       Previous end point    %f %f\n", r->prev_2d[0], r->prev_2d[1]);
        print_info_message("       Gap = %f\n", gap);
    } else {
        print_info_message("     Start point EQUAL to end point of previous edge\n");
    }
    if (c->trim) print_info_message("     Trim params %f %f\n", c->extents[0], c->extents[1]);
}

// The values index beyond[] as well as the side[] and at[] tables of report_bounds, so those must
// keep this order.
enum Beyond { BEYOND_UMIN = 0, BEYOND_VMIN = 1, BEYOND_UMAX = 2, BEYOND_VMAX = 3 };

// The 20 samples against the surface box; which sides they cross, with the index of the first
// sample at each extreme.
struct Sample_Bounds {
    double lo[2], hi[2];
    int lo_at[2], hi_at[2];
    bool beyond[4];
};

// Sample 0 seeds both extremes and the strict comparisons keep the earliest sample on a tie. The
// result speaks for the 20 samples, not for the curve between them.
Sample_Bounds sample_bounds(const double* pts, const UvBox& box, bool plane)
{
    Sample_Bounds b{
        {pts[0], pts[1]}, {pts[0], pts[1]}, {0, 0}, {0, 0}, {false, false, false, false}};
    for (int i = 1; i < FACE_SAMPLES; ++i)
        for (int a = 0; a < 2; ++a) {
            const double v = pts[3 * i + a];
            if (v < b.lo[a]) {
                b.lo[a] = v;
                b.lo_at[a] = i;
            }
            if (v > b.hi[a]) {
                b.hi[a] = v;
                b.hi_at[a] = i;
            }
        }
    // A plane keeps its extremes but gets no side flagged, so report_bounds takes the
    // within-bounds branch and nothing is remembered for it.
    if (plane) return b;
    // The slack absorbs rounding: with umin = 0 a sample at u = -0.00000005 passes, one at
    // -0.0000002 is flagged.
    b.beyond[BEYOND_UMIN] = b.lo[0] < box.umin - BOX_SLACK;
    b.beyond[BEYOND_VMIN] = b.lo[1] < box.vmin - BOX_SLACK;
    b.beyond[BEYOND_UMAX] = b.hi[0] > box.umax + BOX_SLACK;
    b.beyond[BEYOND_VMAX] = b.hi[1] > box.vmax + BOX_SLACK;
    return b;
}

bool on_box_edge(const double* p, const UvBox& box)
{
    // One coordinate near its limit is enough; the other is not looked at. This tolerance is ten
    // times BOX_SLACK, so a point that overshoots a side by less than the slack still counts as on
    // it.
    return std::fabs(p[0] - box.umin) <= ON_BOX_EDGE || std::fabs(p[0] - box.umax) <= ON_BOX_EDGE ||
           std::fabs(p[1] - box.vmin) <= ON_BOX_EDGE || std::fabs(p[1] - box.vmax) <= ON_BOX_EDGE;
}

// The sides crossed, or the curve within the box. True when a side is crossed.
bool report_bounds(const Face_Report& r, const double* pts, const Sample_Bounds& b)
{
    const char* side[4] = {"u-min", "v-min", "u-max", "v-max"};
    const int at[4] = {b.lo_at[0], b.lo_at[1], b.hi_at[0], b.hi_at[1]};
    bool any = false;
    for (int k = 0; k < 4; ++k) {
        if (!b.beyond[k]) continue;
        any = true;
        print_info_message("*    Curve GOES BEYOND %s boundary of surface\n", side[k]);
        print_info_message("       Point index [%d] of %d, u,v = (%f, %f)\n", at[k], FACE_SAMPLES,
                           pts[3 * at[k]], pts[3 * at[k] + 1]);
    }
    const UvBox& s = r.surface_box;
    if (any) {
        print_info_message("       Surf min u,v  = (%f,%f)\n", s.umin, s.vmin);
        print_info_message("       Surf max u,v  = (%f,%f)\n", s.umax, s.vmax);
        print_info_message("       Curve min u,v = (%f,%f)\n", b.lo[0], b.lo[1]);
        print_info_message("       Curve max u,v = (%f,%f)\n", b.hi[0], b.hi[1]);
        return true;
    }
    print_info_message("     Curve is within parametric bounds of surface\n");
    if (on_box_edge(pts, s))
        print_info_message("       Start point is right on an edge of the surface *\n");
    if (on_box_edge(pts + 3 * (FACE_SAMPLES - 1), s))
        print_info_message("       End point is right on an edge of the surface *\n");
    return false;
}

// The first side crossed in the order u-min, u-max, v-min, v-max: the surface point of that
// sample and its (u,v) with the crossing coordinate put on the box.
void remember_beyond(const Face_Report& r, const double* pts, const Sample_Bounds& b, Entry_2d* e2)
{
    // Both u sides come before the v sides, unlike the enum order, and the return after the first
    // hit keeps one crossing per entry. With u-max and v-min both crossed, u-max is remembered,
    // though report_bounds lists v-min first.
    const int order[4] = {BEYOND_UMIN, BEYOND_UMAX, BEYOND_VMIN, BEYOND_VMAX};
    const UvBox& s = r.surface_box;
    for (int k : order) {
        if (!b.beyond[k]) continue;
        const bool u = k == BEYOND_UMIN || k == BEYOND_UMAX;
        const int i = k == BEYOND_UMIN   ? b.lo_at[0]
                      : k == BEYOND_UMAX ? b.hi_at[0]
                      : k == BEYOND_VMIN ? b.lo_at[1]
                                         : b.hi_at[1];
        e2->remembered = true;
        e2->q = vec_at(e2->surface_pts + 3 * i);
        e2->q_uv[0] = pts[3 * i];
        e2->q_uv[1] = pts[3 * i + 1];
        const double limit = k == BEYOND_UMIN   ? s.umin
                             : k == BEYOND_UMAX ? s.umax
                             : k == BEYOND_VMIN ? s.vmin
                                                : s.vmax;
        // Just the crossing coordinate moves to the limit. With umax = 1 and a sample at (1.2,
        // 0.4), q is the surface point at (1.2, 0.4) while q_uv becomes (1, 0.4).
        e2->q_uv[u ? 0 : 1] = limit;
        return;
    }
}

// The 20 samples of the (u,v) curve: bounds, corners and spikes, listings, surface points.
void report_uv_samples(Face_Report* r, GCO_Pcurve* c, int m, Entry_2d* e2)
{
    double t[FACE_SAMPLES], pts[3 * FACE_SAMPLES];
    // Without the cast the integer division would give 0 for every sample but the last. The
    // parameters run from 0 to 1 as fractions of the curve, which goes with the 1 passed to
    // eval_pcurve_pts.
    for (int i = 0; i < FACE_SAMPLES; ++i) t[i] = (double)i / (FACE_SAMPLES - 1);
    if (eval_pcurve_pts(c, FACE_SAMPLES, t, 1, pts) != 0) {
        print_info_message("*    UNABLE to check parametric bounds for this 2D edge\n");
        return;
    }
    const Sample_Bounds b = sample_bounds(pts, r->surface_box, r->surface_type == GCO_PLANE);
    const bool beyond = report_bounds(*r, pts, b);
    if (pcurve_has_nonparallel_breakpoint(c, r->tol) == 1)
        print_info_message("*    Curve has at least one NON-PARALLEL breakpoint tangency\n");
    check_pcurve_spikes(r->slots, -1, c);
    if (r->points()) {
        print_info_message("     20 points actually on the 2D edge %d :-\n", m);
        print_points(pts);
    }
    double uv[2 * FACE_SAMPLES];
    for (int i = 0; i < FACE_SAMPLES; ++i) {
        uv[2 * i] = pts[3 * i];
        uv[2 * i + 1] = pts[3 * i + 1];
    }
    e2->surface_points =
        eval_surface_pts(r->slots, r->face->surfid, FACE_SAMPLES, uv, e2->surface_pts) == 0;
    if (e2->surface_points && r->points()) {
        print_info_message("     20 points on surface from 2D edge %d :-\n", m);
        print_points(e2->surface_pts);
    }
    if (beyond && e2->surface_points) remember_beyond(*r, pts, b, e2);
}

// The surface points at the (u,v) curve's distinct knots.
void report_uv_segment_ends(Face_Report* r, GCO_Pcurve* c, Entry_2d* e2)
{
    double* knots = stored_or_uniform_knots(c->knots, c->knots != nullptr, c->degree, c->npoints);
    int n = 0;
    double* values = nullptr;
    int* mults = nullptr;
    // If no knot list could be made, n stays 0 and values null; the n == 0 test below then stops
    // the evaluation from reading them.
    if (knots)
        distinct_knots_with_mults_tol(knots, c->npoints + c->degree - 1, SEGMENT_REL_TOL, &n,
                                      &values, &mults);
    free(knots);
    free(mults);
    std::vector<double> pts(3 * (size_t)n), uv(2 * (size_t)n), on(3 * (size_t)n);
    // The distinct knots are raw parameter values, not fractions, hence the 0 where
    // report_uv_samples passes 1.
    if (n == 0 || eval_pcurve_pts(c, n, values, 0, pts.data()) != 0) {
        print_info_message("*    UNABLE to evaluate seg end points for this 2D edge\n");
    } else {
        for (int i = 0; i < n; ++i) {
            uv[2 * i] = pts[3 * i];
            uv[2 * i + 1] = pts[3 * i + 1];
        }
        if (eval_surface_pts(r->slots, r->face->surfid, n, uv.data(), on.data()) != 0) {
            print_info_message("*    UNABLE to evaluate surface at uv_pts\n");
        } else {
            e2->segment_points = true;
            print_info_message("     Points on surface from 2D edge seg end points :-\n");
            print_info_message("     Number of points = %d\n", n);
            for (int i = 0; i < n; ++i) {
                e2->segment_surface.push_back(vec_at(&on[3 * i]));
                print_info_message("     (%d) %f %f %f\n", i + 1, on[3 * i], on[3 * i + 1],
                                   on[3 * i + 2]);
            }
        }
    }
    free(values);
}

void report_uv_curve(Face_Report* r, GCO_Pcurve* c, int m, Entry_2d* e2)
{
    print_info_message("     Edgecurve degree %d\n", c->degree);
    print_info_message("     Edgecurve npts %d\n", c->npoints);
    double s[2], e[2];
    // Has to run before prev_2d is replaced below, or the gap would be measured to this curve's
    // own end.
    report_uv_ends(r, c, e2, s, e);
    report_uv_samples(r, c, m, e2);
    report_uv_segment_ends(r, c, e2);
    r->prev_2d[0] = e[0];
    r->prev_2d[1] = e[1];
    if (r->details()) dump_pcurve_structure(r->slots, -1, c, r->tol);
}

} // namespace

// index picks the entry in the face's arrays, while m is the number shown in the report. The 2D
// part runs first because the 3D part draws on what it leaves in e2; with a null curve e2 keeps
// its defaults and every flag is false.
void report_face_entry(Face_Report* r, int index, int m)
{
    print_info_message("   2D edge   %d\n", m);
    Entry_2d e2;
    GCO_Pcurve* c = r->face->edgecurve ? r->face->edgecurve[index] : nullptr;
    if (c)
        report_uv_curve(r, c, m, &e2);
    else
        print_info_message("     Null 2D edge\n");
    // The sign selects the case: below 0 is a vertex loop whose vertex sits in slot -g, 0 has no
    // geometry, above 0 is an edge. So g = -12 reads slot 12, and if that is no vertex the point
    // prints as zeros.
    const int g = r->face->edgeptr[index];
    if (g < 0) {
        print_info_message("   3D edge curve  %d (gco_id = %d)\n", m, g);
        print_info_message("   Edge is a VERTEX LOOP\n");
        const GCO_Vertex* v = static_cast<const GCO_Vertex*>(
            report_slot_record(r->slots, r->num_slots, -g, GCO_VERTEX));
        const Vec3 p = v ? v->org : Vec3{0, 0, 0};
        print_info_message("     %f %f %f\n", p.x, p.y, p.z);
    } else if (g == 0) {
        print_info_message("   Null geometry edge\n");
        // An entry without geometry should shrink to a point in 3D, so surface points of the (u,v)
        // ends further apart than tol contradict it.
        if (e2.surface_ends && distance3(e2.se, e2.ss) > r->tol)
            print_info_message("*    This DOES NOT agree with 2D edge\n");
    } else {
        report_entry_edge(r, index, m, e2);
    }
    // The null test matters: fflush on a null pointer would flush every open output stream.
    if (progress_log.progress_file != nullptr) std::fflush(progress_log.progress_file);
}
