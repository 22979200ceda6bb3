/*
 * Examines one pcurve for corners and backward-pointing tangents and prints a full listing of its
 * structure. The spike check and the dump share a path: the curve is chosen by slot id or pointer,
 * its stored or implied knots are reduced to distinct ones, and the segments between neighbouring
 * distinct knots are evaluated at both ends through pcurve_derivs_at_param. The corner test works
 * on knots and control points, without evaluation. Knot lists are malloc'ed, so the functions that
 * obtain them also see to their release. Evaluating may clear the curve's rational flag, so these
 * checks are not read-only.
 */
#include "parasolid/diagnostics/pcurve_checks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gco/store/curve_records.h"
#include "geometry/curves/curve_length.h"
#include "maths/bspline_basis.h"
#include "maths/vecmath.h"
#include "parasolid/diagnostics/knot_checks.h"
#include "parasolid/diagnostics/psurface_checks.h"
#include "parasolid/diagnostics/report_vectors.h"
#include "runtime/messages.h"

namespace {

constexpr double EQUAL_WEIGHT_TOL = 1e-8;
constexpr double CORNER_REL_TOL = 1e-6;
constexpr double SPIKE_SLACK = 1e-5;
constexpr double SMALL_VECTOR = 1e-5;
// Stands for zero curvature. It must stay above INFINITE_RADIUS so that a straight end prints as
// Infinite; a curvature below 1e-11 prints that way too.
constexpr double FLAT_RADIUS = 1e12;
constexpr double INFINITE_RADIUS = 1e11;
constexpr int MAX_ORDER = 2;
constexpr int VALUES_PER_SEGMENT = 18; // point, first and second derivative at both ends
constexpr int SPIKE_KNOTS_PER_LINE = 5;
constexpr int DUMP_KNOTS_PER_LINE = 8;

int stored_count(const GCO_Pcurve* pc)
{
    return pc->npoints + pc->degree - 1;
}

// The curve's stored knots: its own, or the uniform ones its kind implies (malloc'ed).
double* knots_of(const GCO_Pcurve* pc)
{
    return stored_or_uniform_knots(pc->knots, pc->knots != nullptr, pc->degree, pc->npoints);
}

bool usable(const GCO_Pcurve* pc)
{
    // The degree cap keeps the fixed basis buffer of pcurve_derivs_at_param large enough, and
    // degree + 1 points guarantee at least one span.
    return pc && pc->points && pc->degree >= 1 && pc->degree <= kBsplineMaxDegree &&
           pc->npoints >= pc->degree + 1;
}

// The first control point of span j of the distinct knots (the multiplicities before its end
// knot, less the degree), kept on the curve.
int span_of(const Knot_List_Check& k, int j, const GCO_Pcurve* pc)
{
    // Degree 3, 6 points and multiplicities 3, 1, 1, 3: span 1 sums 3 + 1 and starts at control
    // point 1. Asked for the last knot, the sum 8 gives 5, which is clamped to 2, the last start
    // with four points left.
    int sum = 0;
    for (int i = 0; i <= j && i < k.count; ++i) sum += k.mults[i];
    int span = sum - pc->degree;
    const int last = pc->npoints - pc->degree - 1;
    return span < 0 ? 0 : (span > last ? last : span);
}

// Weights sit in the fourth value of each point. When they agree with the first within 1e-8 the
// flag is dropped on the record itself, so later readers of the same curve see it as non-rational.
void clear_equal_weights(GCO_Pcurve* pc)
{
    if (pc->rational != 1) return;
    const double w0 = pc->points[3];
    for (int i = 1; i < pc->npoints; ++i)
        if (std::fabs(pc->points[4 * i + 3] - w0) > EQUAL_WEIGHT_TOL) return;
    pc->rational = 0;
}

GCO_Pcurve* chosen_curve(GCO_Data* slots, int gco_id, GCO_Pcurve* given)
{
    // A non-negative id wins over the pointer. It indexes slots directly, so the caller must pass
    // the id of a slot that holds a pcurve.
    if (gco_id < 0) return given;
    return slots ? static_cast<GCO_Pcurve*>(slots[gco_id].entity) : nullptr;
}

double radius_from(const Vec3& d1, const Vec3& d2, double* curvature)
{
    curve_curvature(d1, d2, curvature);
    return *curvature == 0.0 ? FLAT_RADIUS : 1.0 / *curvature;
}

void flush_progress()
{
    if (progress_log.progress_file != nullptr) std::fflush(progress_log.progress_file);
}

} // namespace

// The caller names the span, so a breakpoint can be evaluated from either side. out receives
// (x,y,z) for the point and then for each derivative up to order, which is clamped to 0..2: order
// 2 fills 9 values. Returns -1 for an unusable curve, a span out of range or missing knots,
// otherwise the result of the evaluation.
int pcurve_derivs_at_param(GCO_Pcurve* pcurve, double t, int span, int order, int add_origin,
                           double* out)
{
    if (!usable(pcurve) || span < 0 || span > pcurve->npoints - pcurve->degree - 1) return -1;
    clear_equal_weights(pcurve);
    order = order < 0 ? 0 : (order > MAX_ORDER ? MAX_ORDER : order);
    double* knots = knots_of(pcurve);
    if (!knots) return -1;
    double basis[(MAX_ORDER + 1) * (kBsplineMaxDegree + 1)];
    bspline_basis_derivs_in_span(pcurve->degree, knots, t, order, span, basis);
    free(knots);
    const double origin[3] = {pcurve->origin.x, pcurve->origin.y, pcurve->origin.z};
    return rational_curve_derivs_strided(pcurve->points, 4, pcurve->points + 3, 4, pcurve->degree,
                                         pcurve->rational, 3, order, basis, span,
                                         add_origin == 1 ? origin : nullptr, out);
}

// Returns 1 at the first corner found, and 0 for none, for an unusable curve, for degree 1, for a
// single span and when no knots can be made.
int pcurve_has_nonparallel_breakpoint(const GCO_Pcurve* pcurve, double tolerance)
{
    if (!usable(pcurve) || pcurve->degree == 1 || pcurve->npoints == pcurve->degree + 1) return 0;
    double* knots = knots_of(pcurve);
    if (!knots) return 0;
    int count = 0;
    double* values = nullptr;
    int* mults = nullptr;
    distinct_knots_with_mults_tol(knots, stored_count(pcurve), CORNER_REL_TOL, &count, &values,
                                  &mults);
    free(knots);
    int found = 0, b = 0;
    for (int j = 1; j < count - 1 && !found; ++j) {
        // b becomes the index of the control point lying on the curve at a full-multiplicity knot.
        // Degree 3 with multiplicities 3, 1, 3, 3 gives b = 1, then 4, and point 4 is where the
        // segments meet. Knots of lower multiplicity still have to be added before they are
        // skipped.
        b += mults[j];
        if (mults[j] != pcurve->degree || b < 1 || b + 1 >= pcurve->npoints) continue;
        const double* P = pcurve->points;
        const Vec3 d1 = unit_of(minus(vec_at(P + 4 * b), vec_at(P + 4 * (b - 1))));
        const Vec3 d2 = unit_of(minus(vec_at(P + 4 * (b + 1)), vec_at(P + 4 * b)));
        // The length of the difference of two unit vectors is 2 sin(angle / 2), close to the angle
        // in radians when small. A tolerance of 0.01 lets the directions differ by about 0.005, or
        // 0.29 degrees.
        found = vec_length(minus(d1, d2)) > 0.5 * tolerance ? 1 : 0;
    }
    free(values);
    free(mults);
    return found;
}

namespace {

// Point and first two derivatives (origin added) at both ends of span j: 18 values.
int segment_ends(GCO_Pcurve* pc, const Knot_List_Check& k, int j, double* out)
{
    // Both ends use the same span, so the derivatives at a knot shared by two segments are those
    // of this segment, even where the curve has a corner.
    const int span = span_of(k, j, pc);
    if (pcurve_derivs_at_param(pc, k.values[j], span, MAX_ORDER, 1, out) != 0) return -1;
    return pcurve_derivs_at_param(pc, k.values[j + 1], span, MAX_ORDER, 1, out + 9);
}

void print_raw_knots(const GCO_Pcurve* pc)
{
    if (pc->kind == 'n' && pc->knots)
        print_value_lines(print_progress_raw, "Knots ", " %.13f", pc->knots, stored_count(pc),
                          SPIKE_KNOTS_PER_LINE, SPIKE_KNOTS_PER_LINE);
}

} // namespace

// Compares the chord of each segment with the tangents at its ends: a tangent pointing against the
// chord means the curve turns back. A chord along (1,0,0) with a start tangent along (-0.6,0.8,0)
// gives -0.6 and is reported; a perpendicular tangent gives 0 and is not.
void check_pcurve_spikes(GCO_Data* slots, int gco_id, GCO_Pcurve* pcurve)
{
    GCO_Pcurve* pc = chosen_curve(slots, gco_id, pcurve);
    if (!usable(pc)) return;
    double* knots = knots_of(pc);
    Knot_List_Check k{};
    double tol = 0.0;
    const int result =
        knots ? tighten_knot_passes(knots, stored_count(pc), pc->degree, nullptr, nullptr, &k, &tol)
              : KNOT_PASSES_EXCESS;
    free(knots);
    if (result != KNOT_PASSES_OK) {
        print_progress_raw("*  Curve has invalid knot vector, cannot check for spikes\n");
        print_progress_raw("\n");
        print_raw_knots(pc);
    }
    double ends[VALUES_PER_SEGMENT];
    for (int j = 0; result == KNOT_PASSES_OK && j + 1 < k.count; ++j) {
        if (segment_ends(pc, k, j, ends) != 0) {
            print_progress_raw("Error obtaining derivative data\n");
            break;
        }
        const Vec3 c = unit_of(minus(vec_at(ends + 9), vec_at(ends)));
        const Vec3 t1 = unit_of(vec_at(ends + 3)), t2 = unit_of(vec_at(ends + 12));
        if (dot_point(c, t1) + SPIKE_SLACK < 0.0 || dot_point(c, t2) + SPIKE_SLACK < 0.0)
            print_progress_raw("*    Potential spike in segment [%d]\n", j);
    }
    free_knot_list_check(&k);
    flush_progress();
}

namespace {

// What the steps of one dump share. k owns its arrays until dump_pcurve_structure frees them;
// range turns the relative knot tolerance into the absolute one that is printed, so 1e-8 over a
// range of 10 prints as 0.0000001.
struct Structure {
    GCO_Pcurve* pc;
    double tol;
    double range; // last stored knot less the first
    Knot_List_Check k;
};

void print_rule()
{
    print_info_message("-------------------------------------------------\n");
}

void print_invalid_block(const Structure& s, double tol_tried)
{
    print_info_message("*      Possible invalid knot vector. Terminating dump.\n");
    print_info_message("         Tolerance checked to = %.15f\n", tol_tried * s.range);
    print_info_message("     \n");
    if (s.pc->kind == 'n' && s.pc->knots)
        print_value_lines(print_info_message, "     Knots ", "      %.13f", s.pc->knots,
                          stored_count(s.pc), SPIKE_KNOTS_PER_LINE, SPIKE_KNOTS_PER_LINE);
    print_rule();
}

void note_tightening(void* context, const Knot_Excess& found)
{
    const Structure* s = static_cast<const Structure*>(context);
    print_info_message("* Multiplicity > deg found. Tightening knot tol to %.15f\n",
                       found.next_tol * s->range);
}

// The knot check of the report; false after the invalid block.
bool check_structure_knots(Structure* s)
{
    double* knots = knots_of(s->pc);
    const int n = stored_count(s->pc);
    // Set before the passes run, because note_tightening reads it through the context pointer.
    s->range = knots ? knots[n - 1] - knots[0] : 0.0;
    double tol = KNOT_FIRST_REL_TOL;
    const int result =
        knots ? tighten_knot_passes(knots, n, s->pc->degree, note_tightening, s, &s->k, &tol)
              : KNOT_PASSES_EXCESS;
    free(knots);
    if (result == KNOT_PASSES_SHORT_END)
        print_info_message("*      Multiplicity < deg found at one end of knot vector\n");
    if (result != KNOT_PASSES_OK) {
        print_invalid_block(*s, tol);
        return false;
    }
    print_info_message("     Knot vector OK with tol %.15f\n", tol * s->range);
    return true;
}

void print_ranges(const Structure& s)
{
    const GCO_Pcurve* pc = s.pc;
    const double first = s.k.values[0], last = s.k.values[s.k.count - 1];
    print_info_message("     # of segments    = %d\n", s.k.count - 1);
    print_info_message("     Pcurve org       = %.13f, %.13f, %.13f\n", pc->origin.x, pc->origin.y,
                       pc->origin.z);
    print_info_message("     Start param      = %.13f\n", first);
    print_info_message("     End param        = %.13f (Diff = %.13f)\n", last, last - first);
    if (pc->trim) {
        print_info_message("     Trimflag is set:\n");
        print_info_message("       Extents are [%.13f, %.13f] (Diff = %.13f)\n", pc->extents[0],
                           pc->extents[1], pc->extents[1] - pc->extents[0]);
    }
    if (pc->rational == 1)
        print_info_message("     Pcurve is rational\n");
    else
        print_info_message("     Pcurve is NOT rational\n");
    if (s.k.count < 3) return;
    bool same = true;
    // Interior knots are 1 to count - 2, held against the first of them: multiplicities 3, 1, 1, 3
    // print ALL = 1, while 3, 1, 2, 3 print MIXED.
    for (int j = 2; j < s.k.count - 1; ++j) same = same && s.k.mults[j] == s.k.mults[1];
    if (same)
        print_info_message("     Intermediate knot mults are ALL = %d\n", s.k.mults[1]);
    else
        print_info_message("     Intermediate knot mults are MIXED\n");
}

// One end of a segment: its point, derivative with magnitude and curvature.
void print_segment_end(const char* heading, const double* v)
{
    const Vec3 p = vec_at(v), d1 = vec_at(v + 3), d2 = vec_at(v + 6);
    const Vec3 u = unit_of(d1);
    const double m = vec_length(d1);
    print_info_message("%s\n", heading);
    print_info_message("       Pnt  =  %f %f %f\n", p.x, p.y, p.z);
    print_info_message("       du   =  %f %f %f\n", d1.x, d1.y, d1.z);
    if (m < SMALL_VECTOR)
        print_info_message("*         Magnitude = %.13f, Unit dirn = %.13f %.13f %.13f\n", m, u.x,
                           u.y, u.z);
    else
        print_info_message("          Magnitude = %.13f, Unit dirn = %.13f %.13f %.13f\n", m, u.x,
                           u.y, u.z);
    print_info_message("       d2u  =  %f %f %f\n", d2.x, d2.y, d2.z);
    double cur = 0.0;
    const double rad = radius_from(d1, d2, &cur);
    if (rad > INFINITE_RADIUS)
        print_info_message("               (Cur = %f, Rad = Infinite)\n", cur);
    else
        print_info_message("               (Cur = %f, Rad = %f)\n", cur, rad);
}

void print_segment_length(const Structure& s, int j)
{
    const double range[2] = {s.k.values[j], s.k.values[j + 1]};
    double length = 0.0;
    if (pcurve_length_between(s.pc, range, &length) != 0) {
        print_info_message("*      UNABLE TO CALC SEGMENT LENGTH\n");
        return;
    }
    if (length > s.tol)
        print_info_message("      Segment length =  %.13f\n", length);
    else
        print_info_message("*     Segment length =  %.13f\n", length);
    print_info_message("      Length per unit param for segment = %.13f\n",
                       length / (range[1] - range[0]));
}

void print_segment_controls(const Structure& s, int j)
{
    const GCO_Pcurve* pc = s.pc;
    const int first = span_of(s.k, j, pc);
    print_info_message("      Control points affecting this segment:\n");
    // degree + 1 points shape a segment: degree 3 with first = 1 lists 1 to 4. The origin is added
    // for printing, as the stored points are relative to it, and a weight of 0 or less is starred.
    for (int k = 0; k <= pc->degree; ++k) {
        const double* P = pc->points + 4 * (first + k);
        const double x = P[0] + pc->origin.x, y = P[1] + pc->origin.y, z = P[2] + pc->origin.z;
        if (P[3] > 0.0)
            print_info_message("       Index [%d] (%f %f %f %f)\n", first + k, x, y, z, P[3]);
        else
            print_info_message("*      Index [%d] (%f %f %f %f)\n", first + k, x, y, z, P[3]);
    }
}

// Every segment in turn; false after a failed evaluation.
bool print_segments(Structure* s, double* work)
{
    const double first = s->k.values[0], last = s->k.values[s->k.count - 1];
    for (int j = 0; j + 1 < s->k.count; ++j) {
        double* v = work + (size_t)VALUES_PER_SEGMENT * j;
        if (segment_ends(s->pc, s->k, j, v) != 0) {
            print_info_message("     Error obtaining derivative data\n");
            return false;
        }
        const double a = s->k.values[j], b = s->k.values[j + 1];
        print_info_message("     Segment %d\n", j);
        print_info_message("      Param range [%.13f, %.13f]  Diff = %.13f\n", a, b, b - a);
        print_info_message("       %.13f is %f per cent along param range\n", a,
                           (a - first) * 100.0 / (last - first));
        print_segment_end("      Start:", v);
        print_segment_end("      End:", v + 9);
        print_info_message("       Mult =  %d\n", s->k.mults[j + 1]);
        print_segment_length(*s, j);
        print_segment_controls(*s, j);
    }
    return true;
}

void print_total_length(const Structure& s)
{
    double length = 0.0;
    if (get_pcurve_length(s.pc, &length) != 0) {
        print_info_message("*      UNABLE TO CALC TOTAL CURVE LENGTH\n");
        return;
    }
    if (length > s.tol)
        print_info_message("     Total curve length =  %.13f\n", length);
    else
        print_info_message("*    Total curve length =  %.13f\n", length);
    print_info_message("     Length per unit param for curve = %.13f\n",
                       length / (s.k.values[s.k.count - 1] - s.k.values[0]));
}

// Spans, lengths and the knot list, after a knot check that passed.
void print_structure_body(Structure* s)
{
    print_ranges(*s);
    // At least one block is requested, since malloc of 0 bytes may return null and would look like
    // a failed allocation.
    double* work = (double*)malloc(sizeof(double) * VALUES_PER_SEGMENT *
                                   (size_t)(s->k.count > 1 ? s->k.count - 1 : 1));
    if (!work) {
        print_info_message("     Memory allocation error\n");
        return;
    }
    const bool done = print_segments(s, work);
    free(work);
    // After a failed segment the total length, knot list and closing rule are left out.
    if (!done) return;
    print_total_length(*s);
    print_info_message("     \n");
    if (s->pc->kind == 'n' && s->pc->knots)
        print_value_lines(print_info_message, "     Knots ", "      %f", s->pc->knots,
                          stored_count(s->pc), DUMP_KNOTS_PER_LINE, DUMP_KNOTS_PER_LINE);
    print_rule();
}

} // namespace

// The header is printed for any input; an unusable curve then gets just the closing rule, after
// the id when there is one. The body needs the distinct knots, so it runs when the knot check has
// passed, and the release works on either path because k starts empty.
void dump_pcurve_structure(GCO_Data* slots, int gco_id, GCO_Pcurve* pcurve, double tolerance)
{
    GCO_Pcurve* pc = chosen_curve(slots, gco_id, pcurve);
    print_info_message("----------- ZID PCURVE OBJECT STRUCTURE -----------\n");
    if (gco_id >= 0) print_info_message("     Gco id of Pcurve = %d\n", gco_id);
    if (!usable(pc)) {
        print_rule();
        flush_progress();
        return;
    }
    print_info_message("     Pcurve degree    = %d\n", pc->degree);
    print_info_message("     # of control pts = %d\n", pc->npoints);
    Structure s{pc, tolerance, 0.0, {}};
    if (check_structure_knots(&s)) print_structure_body(&s);
    free_knot_list_check(&s.k);
    flush_progress();
}
