// Recognition of fillet psurfaces (one family of iso-curves circular arcs) and the swap of a
// recognised fillet for its rebuilt form.
#include <algorithm>
#include <cmath>
#include <string>

#include "catia4/write/conversion/face_prep/fillet_debug.h"
#include "catia4/write/conversion/face_prep/fillet_surfaces.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "runtime/settings.h"

namespace {

constexpr double DEFAULT_OFFSET = 1e-5; // fraction of a parameter range
// A degenerate side whose first pole step is no longer than this keeps the default offset, because
// side_offset divides by that step.
constexpr double SMALLEST_SIDE_STEP = 1e-6;
constexpr double FIRST_U_CURVE_OFFSETS = 5.0;
constexpr double SKIPPED_SPAN_FRACTION = 1e-7;
// The start curves are tested at tol itself. Samples along a walk may miss an arc by 5 tol, and by
// 10 tol only while the retry allowance lasts.
constexpr double SAMPLE_TOL_FACTOR = 5.0, RETRY_TOL_FACTOR = 10.0;
constexpr int ISO_CONSTANT_U = 1, ISO_CONSTANT_V = 2;
constexpr int DEGENERATE_LOW = 1, DEGENERATE_HIGH = 2;
constexpr int CHECK_NO_FILLET = 1, CHECK_FAILED = -1;

// Measures between two poles given as (row, column), using x, y and z and passing over the fourth
// stored value. Columns run along u, rows along v.
double pole_distance(const GCO_Psurface* ps, int ra, int ca, int rb, int cb)
{
    const double* a = ps->rows[ra] + 4 * ca;
    const double* b = ps->rows[rb] + 4 * cb;
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// The offset of one side: 1e-5, or for a degenerate side 2 t / (degree d) when d is above 1e-6.
double side_offset(bool degenerate, int degree, double d, double tol)
{
    // On a unit range with equal weights a Bezier end moves at degree * d per unit of parameter,
    // so 2 tol / (degree * d) steps about 2 tol away from a collapsed side. With tol 1e-4, degree
    // 3 and d 0.5 that is 2e-4 / 1.5, about 1.33e-4. The max keeps a small tol from bringing the
    // offset below 1e-5.
    if (!degenerate || d <= SMALLEST_SIDE_STEP) return DEFAULT_OFFSET;
    return std::max(2.0 * tol / (degree * d), DEFAULT_OFFSET);
}

struct Side_Offsets {
    double u0, u1, v0, v1;
};

Side_Offsets side_offsets(const GCO_Psurface* ps, int ucode, int vcode, double tol)
{
    // Each side is judged by the pole step next to it, u along the first row and v down the first
    // column. The indices c - 2 and r - 2 need two poles each way, which checkable() has
    // established.
    const int c = ps->ncols, r = ps->nrows;
    Side_Offsets o;
    o.u0 = side_offset(ucode & DEGENERATE_LOW, ps->degree_u, pole_distance(ps, 0, 0, 0, 1), tol);
    o.u1 = side_offset(ucode & DEGENERATE_HIGH, ps->degree_u, pole_distance(ps, 0, c - 2, 0, c - 1),
                       tol);
    o.v0 = side_offset(vcode & DEGENERATE_LOW, ps->degree_v, pole_distance(ps, 0, 0, 1, 0), tol);
    o.v1 = side_offset(vcode & DEGENERATE_HIGH, ps->degree_v, pole_distance(ps, r - 2, 0, r - 1, 0),
                       tol);
    return o;
}

// The running radius of a walk and its trend.
struct Radius_Walk {
    // The average covers the current run of radii only; sum and count restart with it. start() has
    // to come before the first take(), which would otherwise compare with an average of 0.
    double tol = 0.0, sum = 0.0, average = 0.0;
    int count = 0, trend = FILLET_TREND_CONSTANT;
    void start(double r)
    {
        sum = average = r;
        count = 1;
    }
    void take(double r)
    {
        // The mean follows small changes, so a slowly drifting radius stays in the run until one
        // sample lies more than tol from it. With tol 0.01 and average 5, a radius of 5.004 gives
        // 5.002; a following 5.1 turns a constant trend to increasing and restarts the average at
        // 5.1.
        if (std::fabs(r - average) <= tol) {
            sum += r;
            ++count;
            average = sum / count;
            return;
        }
        // A changing radius does not reject the surface, it only sets the trend. The first
        // departure gives the direction and a later one the other way makes it mixed. Mixed is
        // final, though radii within tol of the kept average still enter it.
        switch (trend) {
        case FILLET_TREND_CONSTANT:
            trend = r > average ? FILLET_TREND_INCREASING : FILLET_TREND_DECREASING;
            break;
        case FILLET_TREND_INCREASING:
            if (r < average - tol) trend = FILLET_TREND_MIXED;
            break;
        case FILLET_TREND_DECREASING:
            if (r > average + tol) trend = FILLET_TREND_MIXED;
            break;
        default: break;
        }
        // A radius that moved on starts a new average; a mixed walk keeps the last one.
        if (trend != FILLET_TREND_MIXED) start(r);
    }
};

// One direction's walk over its knot spans.
struct Direction_Walk {
    int direction; // ISO_CONSTANT_U or ISO_CONSTANT_V
    int count;     // control points
    int degree;
    // Holds count + degree - 1 values, so the last one is at count + degree - 2.
    const double* knots;
    int last_index; // the walk runs knot index degree .. last_index - 1
    int lowered_at; // the knot index whose last sample is lowered
    double high_offset;
    int allowance;
};

void print_knots(const Fillet_Debug& dbg, const double* K, int n)
{
    if (!dbg.on) return;
    dbg.print("knot vector limits %f %f\n", K[0], K[n - 1]);
    std::string line;
    char item[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(item, sizeof item, " %f", K[i]);
        line += item;
    }
    dbg.print("%s\n", line.c_str());
}

// The arc of the iso-curve at p within 5 t, or 10 t at the cost of one retry. 0, 1 (no arc or
// the retries used up) or -1 (no curve).
int sample_arc(GCO_Psurface* ps, const Direction_Walk& w, double p, double tol, int* retries,
               const Fillet_Debug& dbg, GCO_Conic** arc)
{
    GCO_Pcurve* pc = nullptr;
    if (extract_psurface_iso_curve(ps, w.direction, p, 0, &pc) != 0) {
        if (w.direction == ISO_CONSTANT_U)
            dbg.print("Error return on iso curve %f\n", p);
        else
            dbg.print("Error return in creating v iso curve\n");
        return CHECK_FAILED;
    }
    int result = 0;
    // Missing 5 tol is not final: the looser test may still accept the curve, but each such
    // success uses up one retry. With an allowance of 3 the fourth loose arc ends the walk.
    if (pcurve_to_arc(pc, SAMPLE_TOL_FACTOR * tol, arc) != 0) {
        dbg.print("trying lower tolerance\n");
        if (pcurve_to_arc(pc, RETRY_TOL_FACTOR * tol, arc) != 0) {
            dbg.print("Nonzero return from change_pcurve_arc at both tolerances\n");
            result = CHECK_NO_FILLET;
        } else if (++*retries > w.allowance) {
            dbg.print("Maximum number of higher tolerance checkes reached in fillet check\n");
            // walk_radii frees an arc only after a 0 return, so an arc that was found but refused
            // has to be released here.
            free_conic(arc);
            result = CHECK_NO_FILLET;
        } else {
            dbg.print("successful at lower tolerance n %d max %d\n", *retries, w.allowance);
        }
    }
    free_pcurve(&pc);
    return result;
}

// The walk of one direction from the first radius. 0 when every sample is an arc.
int walk_radii(GCO_Psurface* ps, const Direction_Walk& w, double tol, int* retries,
               const Fillet_Debug& dbg, Radius_Walk* radii)
{
    const int m = w.degree + 2;
    const double* K = w.knots;
    const double range = K[w.count + w.degree - 2] - K[0];
    for (int i = w.degree; i < w.last_index; ++i) {
        const double length = K[i] - K[i - 1];
        // Repeated knots give spans of length 0, which hold nothing to sample. For degree 3 (m =
        // 5) over a range of 1, spans up to 5e-7 are passed over; written as a negation, the test
        // also skips a NaN length.
        if (!(length > SKIPPED_SPAN_FRACTION * m * range)) continue;
        if (w.direction == ISO_CONSTANT_U) dbg.print("U step %f\n", length / m);
        for (int j = 1; j <= m; ++j) {
            // The samples include the span's end but not its start. For degree 3 on a span from 0
            // to 1 they fall at 0.2, 0.4, 0.6, 0.8 and 1.0.
            double p = K[i - 1] + j * length / m;
            if (i == w.lowered_at && j == m) {
                dbg.print("adjusting %f down by %f\n", p, w.high_offset * range);
                p -= w.high_offset * range;
            }
            dbg.print("i %d j %d\n", i, j);
            dbg.print(w.direction == ISO_CONSTANT_U ? "Evaluating U iso curve at %f\n"
                                                    : "Evaluating V iso curve at %f\n",
                      p);
            GCO_Conic* arc = nullptr;
            const int r = sample_arc(ps, w, p, tol, retries, dbg, &arc);
            dbg.print("iret %d\n", r);
            // The first sample without an acceptable arc ends the walk. The radii then cover only
            // part of the direction, so callers use them only after a 0 return.
            if (r != 0) return r;
            radii->take(arc->hmajor);
            if (w.direction == ISO_CONSTANT_U)
                dbg.print("u check i %d j %d ncheck_j %d radius %f avg_radius %f mono %d iret %d\n",
                          i, j, m, arc->hmajor, radii->average, radii->trend, r);
            else
                dbg.print("v check i %d j %d param %f radius %f angles %f %f\n", i, j, p,
                          arc->hmajor, arc->start_angle, arc->end_angle);
            free_conic(&arc);
        }
        dbg.print("check_fillet_psurface - end of j loop\n");
    }
    return 0;
}

struct Check_State {
    GCO_Psurface* ps;
    double tol;
    Side_Offsets off;
    // Runs on through both walks without a reset: loose arcs met in the u walk are still counted
    // when the v walk compares the number with its own allowance.
    int retries = 0;
    Fillet_Debug dbg;
};

int u_check(Check_State& s, double first_radius, Radius_Walk* radii)
{
    GCO_Psurface* ps = s.ps;
    const int cols = ps->ncols, du = ps->degree_u, m = du + 2;
    s.dbg.print("Starting u check with r = %f\n", first_radius);
    s.dbg.print("nknots %d ncheck_i %d ncheck_j %d\n", cols + du - 1, cols - 1, m);
    print_knots(s.dbg, ps->uknots, cols + du - 1);
    // The start curve's radius seeds the average and counts as its first sample.
    radii->start(first_radius);
    const Direction_Walk w{ISO_CONSTANT_U, cols,     du,       ps->uknots,
                           cols - 1,       cols - 2, s.off.u1, std::max(1, m * (cols - 1))};
    return walk_radii(ps, w, s.tol, &s.retries, s.dbg, radii);
}

int v_check(Check_State& s, double first_radius, Radius_Walk* radii)
{
    GCO_Psurface* ps = s.ps;
    const int rows = ps->nrows, dv = ps->degree_v, m = dv + 2;
    // With a single span (rows = dv + 1) the walk has to reach i = dv, the index of that span's
    // end knot. A limit of rows - 1 would equal dv and leave the loop empty.
    const int L = rows == dv + 1 ? rows : rows - 1;
    s.dbg.print("fillet  %d\n", L);
    s.dbg.print("Starting v check - iret %d nknots %d ncheck_j %d\n", 0, rows + dv - 1, m);
    print_knots(s.dbg, ps->vknots, rows + dv - 1);
    radii->start(first_radius);
    // Allows one loose arc for every ten of m * L, but at least one. Degree 3 with L = 7 gives 5 *
    // 7 / 10 = 3 by integer division.
    const Direction_Walk w{ISO_CONSTANT_V,         rows, dv, ps->vknots, L, rows - 2, s.off.v1,
                           std::max(1, m * L / 10)};
    return walk_radii(ps, w, s.tol, &s.retries, s.dbg, radii);
}

// The first curves of both families: 0, or -1 when one cannot be taken.
int first_curves(Check_State& s, GCO_Conic** u_arc, GCO_Conic** v_arc)
{
    GCO_Pcurve *cu = nullptr, *cv = nullptr;
    // The offset is a fraction of the range and goes in unscaled with a last argument of 1,
    // whereas the walks pass knot values with 0.
    if (extract_psurface_iso_curve(s.ps, ISO_CONSTANT_U, FIRST_U_CURVE_OFFSETS * s.off.u0, 1,
                                   &cu) != 0)
        return -1;
    s.dbg.print("fillet v curve at %f\n", s.off.v0);
    if (extract_psurface_iso_curve(s.ps, ISO_CONSTANT_V, s.off.v0, 1, &cv) != 0) {
        free_pcurve(&cu);
        return -1;
    }
    // A start curve that is no arc is not an error. The null pointer tells check_fillet_psurface
    // to leave that family out of the walks.
    if (pcurve_to_arc(cu, s.tol, u_arc) != 0) *u_arc = nullptr;
    if (pcurve_to_arc(cv, s.tol, v_arc) != 0) *v_arc = nullptr;
    free_pcurve(&cu);
    free_pcurve(&cv);
    s.dbg.print("u0 %d v0 %d\n", *u_arc ? 1 : 0, *v_arc ? 1 : 0);
    s.dbg.print("Udegree %d Vdegree %d\n", s.ps->degree_u, s.ps->degree_v);
    s.dbg.print("control net %d %d\n", s.ps->ncols, s.ps->nrows);
    return 0;
}

bool checkable(const GCO_Psurface* ps)
{
    // These conditions carry the index arithmetic that follows: two poles each way for the end
    // steps in side_offsets, and degree 1 or more so that a walk starting at knot index degree can
    // read the knot before it.
    return ps != nullptr && ps->kind == 'n' && ps->rows != nullptr && ps->uknots != nullptr &&
           ps->vknots != nullptr && ps->ncols >= 2 && ps->nrows >= 2 && ps->degree_u >= 1 &&
           ps->degree_v >= 1;
}

} // namespace

// Tests the two families separately. A family is walked only if its start curve is an arc within
// tol, and it counts only if the whole walk succeeds; the two outcomes are then combined into one
// kind. The outputs are set first, so they are defined on every return.
int check_fillet_psurface(GCO_Psurface* ps, double tol, int* kind, double* radius, int* trend)
{
    *kind = FILLET_NONE;
    *radius = 0.0;
    *trend = 0;
    if (!checkable(ps)) return CHECK_FAILED;
    Check_State s{ps, tol, {}, 0, fillet_debug_switch()};
    int ucode = 0, vcode = 0;
    UvBox box{0, 0, 1, 1};
    psurface_degenerate_flags(ps, tol, &ucode, &vcode, &box);
    s.dbg.print("Checking for general fillet surface\n");
    s.dbg.print("udegen %d vdegen %d\n", ucode, vcode);
    // Needs the degeneracy codes from the call above, and has to be filled before first_curves and
    // both walks read it.
    s.off = side_offsets(ps, ucode, vcode, tol);
    s.dbg.print("v0tol %f v1tol %f\n", s.off.v0, s.off.v1);
    s.dbg.print("fillet u curve at %f\n", FIRST_U_CURVE_OFFSETS * s.off.u0);
    GCO_Conic *u_arc = nullptr, *v_arc = nullptr;
    if (first_curves(s, &u_arc, &v_arc) != 0) return CHECK_FAILED;
    int result = CHECK_NO_FILLET;
    if (u_arc != nullptr) {
        Radius_Walk radii;
        radii.tol = tol;
        result = u_check(s, u_arc->hmajor, &radii);
        if (result == 0) {
            *kind = FILLET_ARCS_CONSTANT_U;
            *radius = radii.average;
            *trend = radii.trend;
            s.dbg.print("Set general v fillet %f type %d num_radii %d\n", radii.average,
                        radii.trend, radii.count);
        }
    }
    // The v outcome is merged into the u outcome. A failed v walk cannot undo a u success, and a
    // successful one clears an earlier u failure. When both succeed, radius keeps the u walk's
    // average, and the trend value 3 is also that of a decreasing radius, so a reader must look at
    // kind first.
    if (v_arc != nullptr) {
        Radius_Walk radii;
        radii.tol = tol;
        const int v_result = v_check(s, v_arc->hmajor, &radii);
        if (v_result != 0) {
            result = *kind == FILLET_ARCS_CONSTANT_U ? 0 : v_result;
        } else if (*kind == FILLET_ARCS_CONSTANT_U) {
            *kind = FILLET_ARCS_BOTH;
            *trend = FILLET_TREND_BOTH_FAMILIES;
            s.dbg.print("Bidirectional sculptured fillet\n");
            result = 0;
        } else {
            *kind = FILLET_ARCS_CONSTANT_V;
            *radius = radii.average;
            *trend = radii.trend;
            result = 0;
        }
    }
    if (u_arc != nullptr) free_conic(&u_arc);
    if (v_arc != nullptr) free_conic(&v_arc);
    return result;
}

namespace {

constexpr double DEFAULT_FILLET_TOL = 1e-4;
constexpr double EDGE_DATA_TOL = 1e-4;

// Inverts the pole count of a C1 spline, spans * (degree - 1) + 2. Degree 5 with 14 poles gives 12
// / 4 = 3 spans, and one Bezier span of degree + 1 poles gives 1. Degree 1 is taken apart because
// degree - 1 would divide by zero.
long spans_of(int count, int degree)
{
    return degree < 2 ? count - 1 : (count - 2) / (degree - 1);
}

} // namespace

long fillet_size_bound(const GCO_Psurface* ps)
{
    const bool bicubic_quadratic = ps->degree_u == 3 && ps->degree_v == 2;
    // A 10 by 3 net of degrees 3 and 2 gives 7 * 1 * 60 = 420, a 4 by 3 net 1 * 1 * 40 = 40.
    // Column counts from 5 to 9 fall to the factor 100.
    const int f = bicubic_quadratic && ps->ncols >= 10  ? 60
                  : bicubic_quadratic && ps->ncols == 4 ? 40
                                                        : 100;
    return static_cast<long>(ps->ncols - ps->degree_u) * (ps->nrows - ps->degree_v) * f;
}

long rebuilt_fillet_size(const GCO_Psurface* ps)
{
    // Degrees 5 and 3 with one span by two give 6 * 4 * 1 * 2 = 48.
    return static_cast<long>(ps->degree_u + 1) * (ps->degree_v + 1) *
           spans_of(ps->ncols, ps->degree_u) * spans_of(ps->nrows, ps->degree_v);
}

double fillet_tolerance_or_default(double tol)
{
    if (tol > 0.0) return tol;
    // The comparison keeps a zero or tiny factor out of the division. A factor of 0.001 gives a
    // tolerance of 0.1.
    return units_factor > 1e-5 ? DEFAULT_FILLET_TOL / units_factor : DEFAULT_FILLET_TOL;
}

int replace_fillet_surface(GCO_Block* block, int face_id, double tol)
{
    tol = fillet_tolerance_or_default(tol);
    const GCO_Face* f = block_face(block, face_id);
    if (f == nullptr) return 0;
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(block_record(block, f->surfid, GCO_PSURFACE));
    if (ps == nullptr) return 0;
    int kind = 0, trend = 0;
    double radius = 0.0;
    // An iso-curve that could not be taken (-1) is treated like a surface that is no fillet: the
    // face stays as it is and the caller gets 0.
    if (check_fillet_psurface(ps, tol, &kind, &radius, &trend) != 0) return 0;
    // Taken from the old surface while it still exists, since the old record is freed before the
    // slot is refilled.
    const long bound = fillet_size_bound(ps);
    GCO_Psurface* rebuilt = nullptr;
    if (convert_fillet_psurface(ps, kind, 1, tol, &rebuilt) != 0) return -1;
    if (rebuilt_fillet_size(rebuilt) >= bound) {
        free_psurface(&rebuilt);
        return 0;
    }
    // From here on there is no way back, so every refusal has to come earlier. Only the local
    // pointer is passed to the free, so the slot still holds the old address until the next line
    // stores the rebuilt surface.
    free_psurface(&ps);
    block->gco_data[f->surfid].entity = rebuilt;
    // Comes after the slot is refilled, so that the edge data is made for the rebuilt surface.
    generate_face_edge_data(block, face_id, EDGE_DATA_TOL, 0);
    return 1;
}
