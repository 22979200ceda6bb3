// The derivative report of a psurface: knot lists, patch corners, patch sides, coincident
// boundary ends and the comparison of derivatives across patch boundaries.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gco/store/surface_records.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/diagnostics/psurface_checks.h"
#include "parasolid/diagnostics/report_vectors.h"
#include "runtime/messages.h"

namespace {

constexpr double SMALL_VECTOR = 1e-5;     // shorter: starred magnitude, zero unit direction
constexpr double FLAT_RADIUS = 1e12;      // the radius of a curvature of 0
constexpr double INFINITE_RADIUS = 1e11;  // radii above it print as "Infinite"
constexpr double SHORT_SIDE_FACTOR = 1.5; // sides up to this times the tolerance are starred
constexpr double RATIO_FLOOR = 1e-9;      // the smaller distance per parameter for a ratio
// Points per side with both ends included, so a length is the sum of 19 chords.
constexpr int SIDE_SAMPLES = 20;
constexpr int KNOTS_FIRST_LINE = 7;
constexpr int KNOTS_PER_LINE = 8;

// State shared by the whole report, filled in order: the knot checks set u and v, their counts
// give nu and nv, and the corner values come last. Patch (i, j) has i along v and j along u
// throughout.
struct Report {
    GCO_Psurface* s;
    double tol;
    Knot_List_Check u, v;
    int nu, nv; // patches per direction
    std::vector<double> corners;
};

// Valid only once corners is filled. With nu = 3, the dv of corner 3 in patch (1,2) starts at (1 *
// 3 + 2) * 72 + 18 * 3 + 3 * 3 = 423.
Vec3 corner_vec(const Report& r, int i, int j, int corner, int vec)
{
    const double* p =
        r.corners.data() + (size_t)(i * r.nu + j) * PATCH_CORNER_VALUES + 18 * corner + 3 * vec;
    return Vec3{p[0], p[1], p[2]};
}

// A straight iso line gets a large finite radius rather than infinity, so radii can be subtracted:
// two straight sides differ by 0, where infinity minus infinity would be no number.
double radius_from(const Vec3& d1, const Vec3& d2, double* curvature)
{
    curve_curvature(d1, d2, curvature);
    return *curvature == 0.0 ? FLAT_RADIUS : 1.0 / *curvature;
}

// Stars mark du and dv that nearly vanish. For dudv the caller turns them off, since a zero twist
// is ordinary, as on an evenly parametrised plane.
void print_magnitude(const Vec3& d, bool may_star)
{
    const double m = vec_length(d);
    const Vec3 u = unit_of(d);
    if (may_star && m < SMALL_VECTOR)
        print_info_message("*           Magnitude = %f, Unit dirn = %f %f %f\n", m, u.x, u.y, u.z);
    else
        print_info_message("            Magnitude = %f, Unit dirn = %f %f %f\n", m, u.x, u.y, u.z);
}

// A second derivative with the curvature and radius of its iso line.
void print_second(const char* lead, const Vec3& d1, const Vec3& d2)
{
    // d1 and d2 must be derivatives in the same parameter, or the curvature is not that of the iso
    // line.
    double cur = 0.0;
    const double rad = radius_from(d1, d2, &cur);
    if (rad > INFINITE_RADIUS)
        print_info_message("%s%f %f %f  (Cur = %f, Rad = Infinite)\n", lead, d2.x, d2.y, d2.z, cur);
    else
        print_info_message("%s%f %f %f  (Cur = %f, Rad = %f)\n", lead, d2.x, d2.y, d2.z, cur, rad);
}

void print_corner(const Report& r, int i, int j, int c)
{
    const Vec3 p = corner_vec(r, i, j, c, CORNER_POINT);
    const Vec3 du = corner_vec(r, i, j, c, CORNER_DU), dv = corner_vec(r, i, j, c, CORNER_DV);
    const Vec3 duv = corner_vec(r, i, j, c, CORNER_DUDV);
    print_info_message("  Corner %d:\n", c);
    print_info_message("    Pnt  =  X%f Y%f Z%f\n", p.x, p.y, p.z);
    print_info_message("    du   =  %f %f %f\n", du.x, du.y, du.z);
    print_magnitude(du, true);
    print_second("    d2u  =  ", du, corner_vec(r, i, j, c, CORNER_D2U));
    print_info_message("    dv   =  %f %f %f\n", dv.x, dv.y, dv.z);
    print_magnitude(dv, true);
    print_second("    d2v  =  ", dv, corner_vec(r, i, j, c, CORNER_D2V));
    print_info_message("    dudv =  %f %f %f\n", duv.x, duv.y, duv.z);
    print_magnitude(duv, false);
}

// The polyline length through 20 surface points from (u0, v0) to (u1, v1). -1 when the surface
// cannot be evaluated.
int side_length(GCO_Psurface* s, double u0, double v0, double u1, double v1, double* length)
{
    double uv[2 * SIDE_SAMPLES], pts[3 * SIDE_SAMPLES];
    for (int k = 0; k < SIDE_SAMPLES; ++k) {
        // Dividing by 19 makes t run from exactly 0 to exactly 1, so that both ends of the side
        // are sampled.
        const double t = (double)k / (SIDE_SAMPLES - 1);
        uv[2 * k] = u0 + t * (u1 - u0);
        uv[2 * k + 1] = v0 + t * (v1 - v0);
    }
    // length is written only after the evaluation succeeds. The chords cut corners, so on a curved
    // side the sum comes out slightly short.
    if (eval_psurface_pts(s, SIDE_SAMPLES, uv, pts) != 0) return -1;
    *length = 0.0;
    for (int k = 1; k < SIDE_SAMPLES; ++k) {
        const Vec3 a{pts[3 * k - 3], pts[3 * k - 2], pts[3 * k - 1]};
        const Vec3 b{pts[3 * k], pts[3 * k + 1], pts[3 * k + 2]};
        *length += vec_length(minus(b, a));
    }
    return 0;
}

enum Side { SIDE_VMIN = 0, SIDE_VMAX = 1, SIDE_UMIN = 2, SIDE_UMAX = 3 };

// The limit is inclusive: at tolerance 0.01, sides up to 0.015 are starred.
void print_side(const char* label, double length, double tol)
{
    if (length <= SHORT_SIDE_FACTOR * tol)
        print_info_message("*     %s =  %f\n", label, length);
    else
        print_info_message("      %s =  %f\n", label, length);
}

// a and b are the lengths of two opposite sides and span is their common parameter range, above
// zero because it lies between distinct knots. Lengths 2 and 6 over a span of 2 give rates 1 and 3
// and a ratio of 3.
void print_param_rates(const char* first, const char* second, double a, double b, double span)
{
    const double ra = a / span, rb = b / span;
    print_info_message("      Dist per unit param along %s =  %f\n", first, ra);
    print_info_message("      Dist per unit param along %s =  %f\n", second, rb);
    const double lo = std::fmin(ra, rb), hi = std::fmax(ra, rb);
    // The larger rate is divided by the smaller, so the ratio is at least 1. A side collapsed to a
    // point gets no ratio line, which also avoids dividing by zero.
    if (lo > RATIO_FLOOR) print_info_message("         Ratio =  %f\n", hi / lo);
}

// The sides of patch (i, j): their lines, and the surface's boundary lengths summed. -1 after
// "*  UNABLE TO EVALUATE SURFACE".
int report_patch_sides(const Report& r, int i, int j, double boundary[4])
{
    // j picks the u interval and i the v interval.
    const double u0 = r.u.values[j], u1 = r.u.values[j + 1];
    const double v0 = r.v.values[i], v1 = r.v.values[i + 1];
    double len[4];
    // All four lengths are computed before a line is printed, so a failure leaves no partial list
    // of sides and adds nothing to the boundary sums.
    if (side_length(r.s, u0, v0, u1, v0, &len[SIDE_VMIN]) != 0 ||
        side_length(r.s, u0, v1, u1, v1, &len[SIDE_VMAX]) != 0 ||
        side_length(r.s, u0, v0, u0, v1, &len[SIDE_UMIN]) != 0 ||
        side_length(r.s, u1, v0, u1, v1, &len[SIDE_UMAX]) != 0) {
        print_info_message("*  UNABLE TO EVALUATE SURFACE\n");
        return -1;
    }
    print_side("Patch width corners  0 -> 1", len[SIDE_VMIN], r.tol);
    print_side("Patch width corners  2 -> 3", len[SIDE_VMAX], r.tol);
    print_side("Patch height corners 0 -> 2", len[SIDE_UMIN], r.tol);
    print_side("Patch height corners 1 -> 3", len[SIDE_UMAX], r.tol);
    print_param_rates("vmin", "vmax", len[SIDE_VMIN], len[SIDE_VMAX], u1 - u0);
    print_param_rates("umin", "umax", len[SIDE_UMIN], len[SIDE_UMAX], v1 - v0);
    // These are separate tests because a patch can lie on several boundaries: with a single row of
    // patches, row 0 adds to both Vmin and Vmax.
    if (i == 0) boundary[SIDE_VMIN] += len[SIDE_VMIN];
    if (i == r.nv - 1) boundary[SIDE_VMAX] += len[SIDE_VMAX];
    if (j == 0) boundary[SIDE_UMIN] += len[SIDE_UMIN];
    if (j == r.nu - 1) boundary[SIDE_UMAX] += len[SIDE_UMAX];
    return 0;
}

void print_heading(const Report& r)
{
    print_info_message("Derivative equality tolerance being used = %f\n", r.tol);
    print_info_message("Degree in u-direction:  %d\n", r.s->degree_u);
    print_info_message("Degree in v-direction:  %d\n", r.s->degree_v);
    print_info_message("# of rows in control polygon:  %d\n", r.s->nrows);
    print_info_message("# of cols in control polygon:  %d\n", r.s->ncols);
    print_info_message("# of patches in u-direction:  %d\n", r.nu);
    print_info_message("# of patches in v-direction:  %d\n", r.nv);
    print_info_message("\n");
    if (r.s->rational) {
        print_info_message("Surface flagged as RATIONAL\n");
        print_info_message("\n");
    }
    const char* diagram[] = {"Patch corners numbered as follows:",
                             "     +--------+",
                             "  ^  |2      3|",
                             "  |  |        |",
                             "  v  |        |",
                             "     |0      1|",
                             "     +--------+",
                             "         u->",
                             ""};
    for (const char* line : diagram) print_info_message("%s\n", line);
}

// Coincident ends of one boundary, from the surface's own corners a and b.
void report_coincident(const char* format, const Vec3& a, const Vec3& b, double length, double tol,
                       bool examined)
{
    // The ends must be closer than the tolerance and also closer than the boundary is long. With
    // tolerance 0.01, a gap of 0.002 on a length of 12.5 is reported; a straight boundary only
    // 0.002 long is not, since its gap equals its length.
    const double d = vec_length(minus(b, a));
    if (!examined || d >= tol || d >= length) return;
    print_info_message(format, length);
    print_info_message("      Distance between end points = %f\n", d);
}

// Runs after all patch sides are summed, as it compares whole boundaries. A vcode of 1 leaves out
// Vmin, 2 leaves out Vmax, and any other nonzero value leaves out both; ucode does the same for
// Umin and Umax.
void report_boundaries(const Report& r, const double boundary[4])
{
    int ucode = 0, vcode = 0, uclosed = 0, vclosed = 0;
    UvBox box{};
    psurface_degenerate_flags(r.s, r.tol, &ucode, &vcode, &box);
    psurface_closed_flags(r.s, r.tol, &uclosed, &vclosed, &box);
    const int li = r.nv - 1, lj = r.nu - 1;
    // The surface's corners are the outer corners of the four extreme patches: corner 1, for
    // example, is corner 1 of the last patch in row 0.
    const Vec3 c0 = corner_vec(r, 0, 0, 0, CORNER_POINT);
    const Vec3 c1 = corner_vec(r, 0, lj, 1, CORNER_POINT);
    const Vec3 c2 = corner_vec(r, li, 0, 2, CORNER_POINT);
    const Vec3 c3 = corner_vec(r, li, lj, 3, CORNER_POINT);
    // Vmin and Vmax run along u, so on a surface closed in u their ends meet by nature and are not
    // reported. Umin and Umax depend on vclosed in the same way.
    report_coincident("\n*  Vmin edge end pts coincident but edge has length = %f\n", c0, c1,
                      boundary[SIDE_VMIN], r.tol, (vcode == 0 || vcode == 2) && uclosed != 1);
    report_coincident("\n*  Vmax edge end pts coincident but edge has length = %f\n", c2, c3,
                      boundary[SIDE_VMAX], r.tol, (vcode == 0 || vcode == 1) && uclosed != 1);
    report_coincident("\n*  Umin edge end pts coincident but edge has length = %f\n", c0, c2,
                      boundary[SIDE_UMIN], r.tol, (ucode == 0 || ucode == 2) && vclosed != 1);
    report_coincident("\n*  Umax edge end pts coincident but edge has length = %f\n", c1, c3,
                      boundary[SIDE_UMAX], r.tol, (ucode == 0 || ucode == 1) && vclosed != 1);
}

void report_knots(const Report& r)
{
    print_info_message("\n");
    // For the other kinds the knots are implied and not stored in the record, so only the blank
    // line is printed.
    if (r.s->kind != 'n' || !r.s->uknots || !r.s->vknots) return;
    print_value_lines(print_info_message, "U knots ", " %f", r.s->uknots,
                      r.s->ncols + r.s->degree_u - 1, KNOTS_FIRST_LINE, KNOTS_PER_LINE);
    print_value_lines(print_info_message, " \nV knots ", " %f", r.s->vknots,
                      r.s->nrows + r.s->degree_v - 1, KNOTS_FIRST_LINE, KNOTS_PER_LINE);
    print_info_message("\n");
}

// ---- Comparison across the boundaries between neighbouring patches

struct Max_Found {
    // Starts at 0, and keep_max takes only larger values, so set stays false when the differences
    // are all zero.
    double value = 0.0;
    int ai = 0, aj = 0, bi = 0, bj = 0, ca = 0, cb = 0;
    bool set = false;
};

// Patch A at (ai, aj) and its neighbour B, one step further in the direction compared.
struct Pair {
    int ai, aj, bi, bj;
};

// One direction of the comparison: the derivative compared, the corners of the two patches that
// meet (A's corners ca[k] against B's cb[k]) and the texts.
struct Compare_Dirn {
    const char* title;
    const char* name; // "du" or "dv"
    int d1, d2;       // the derivative and the second derivative of the iso line
    int ca[2], cb[2];
    const char* max_lines[5];
};

// A's u end, corners 1 and 3, meets B's u start, corners 0 and 2. Entries with the same k must
// name the same point of the surface, here first at v start and then at v end. The five texts are
// indexed by Max_Kind and must keep its order.
const Compare_Dirn compare_u = {"Comparing derivatives across adjacent patches in u-direction",
                                "du",
                                CORNER_DU,
                                CORNER_D2U,
                                {1, 3},
                                {0, 2},
                                {"   Max du magnitude difference found ................ = %f\n",
                                 "   Max du unit directions difference magnitude found  = %f\n",
                                 "   Max rad of curvature diff in u dirn found ........ = %f\n",
                                 "   Max dudv magnitude difference in u direction found = %f\n",
                                 "   Max dudv unit dirns diff magnitude in u dirn found = %f\n"}};

// A's v end, corners 2 and 3, meets B's v start, corners 0 and 1, again matched by u.
const Compare_Dirn compare_v = {"Comparing derivatives across adjacent patches in v-direction",
                                "dv",
                                CORNER_DV,
                                CORNER_D2V,
                                {2, 3},
                                {0, 1},
                                {"   Max dv magnitude difference found ................ = %f\n",
                                 "   Max dv unit directions difference magnitude found  = %f\n",
                                 "   Max rad of curvature diff in v dirn found ........ = %f\n",
                                 "   Max dudv magnitude difference in v direction found = %f\n",
                                 "   Max dudv unit dirns diff magnitude in v dirn found = %f\n"}};

enum Max_Kind { MAX_D = 0, MAX_D_UNIT = 1, MAX_RADIUS = 2, MAX_DUDV = 3, MAX_DUDV_UNIT = 4 };

// The patches and corners are stored with the value, because the closing lines name the place
// where each maximum was found.
void keep_max(Max_Found* m, double value, const Pair& p, int ca, int cb)
{
    if (value <= m->value) return; // a later equal value does not replace one
    *m = Max_Found{value, p.ai, p.aj, p.bi, p.bj, ca, cb, true};
}

// A derivative pair printed: both vectors, the difference of their lengths and of their unit
// directions. Gives the length of the unit difference.
double print_vector_pair(const char* name, const Pair& p, int ca, int cb, const Vec3& a,
                         const Vec3& b)
{
    print_info_message("    %s for (%d,%d) corner %d  =  %f %f %f\n", name, p.ai, p.aj, ca, a.x,
                       a.y, a.z);
    print_info_message("    %s for (%d,%d) corner %d  =  %f %f %f\n", name, p.bi, p.bj, cb, b.x,
                       b.y, b.z);
    print_info_message("       Magnitude difference = %f\n",
                       std::fabs(vec_length(a) - vec_length(b)));
    // The length of this vector depends only on the angle between the two: 0 when they are
    // parallel, about 1.414 at a right angle and 2 when they are opposed.
    const Vec3 du = minus(unit_of(a), unit_of(b));
    print_info_message("       Unit dirn difference = %f %f %f\n", du.x, du.y, du.z);
    const double m = vec_length(du);
    print_info_message("                  Magnitude = %f\n", m);
    print_info_message("\n");
    return m;
}

void print_radius_line(int i, int j, int corner, double radius)
{
    if (radius > INFINITE_RADIUS)
        print_info_message("    (%d,%d) corner %d Radius = Infinite\n", i, j, corner);
    else
        print_info_message("    (%d,%d) corner %d Radius = %f\n", i, j, corner, radius);
}

struct Pair_Values {
    Vec3 da[2], db[2], xa[2], xb[2]; // the derivative and dudv at A's and B's corners
    double ra[2], rb[2];             // radii of the iso line
    double d[2], rad[2], x[2];       // the six differences
};

// Each patch's values come from its own side of the boundary, so a smooth join gives equal vectors
// up to rounding and a crease shows as a difference.
Pair_Values pair_values(const Report& r, const Compare_Dirn& c, const Pair& p)
{
    Pair_Values v;
    double cur = 0.0;
    for (int k = 0; k < 2; ++k) {
        v.da[k] = corner_vec(r, p.ai, p.aj, c.ca[k], c.d1);
        v.db[k] = corner_vec(r, p.bi, p.bj, c.cb[k], c.d1);
        v.xa[k] = corner_vec(r, p.ai, p.aj, c.ca[k], CORNER_DUDV);
        v.xb[k] = corner_vec(r, p.bi, p.bj, c.cb[k], CORNER_DUDV);
        v.ra[k] = radius_from(v.da[k], corner_vec(r, p.ai, p.aj, c.ca[k], c.d2), &cur);
        v.rb[k] = radius_from(v.db[k], corner_vec(r, p.bi, p.bj, c.cb[k], c.d2), &cur);
        // This is the length of the difference vector, so a change of direction counts as well:
        // (1, 0, 0) against (0, 1, 0) gives about 1.414, though print_vector_pair shows a
        // magnitude difference of 0.
        v.d[k] = vec_length(minus(v.db[k], v.da[k]));
        // A straight side against a radius of 50 gives 1e12 - 50, which is beyond any usual
        // tolerance and so gets printed.
        v.rad[k] = std::fabs(v.ra[k] - v.rb[k]);
        v.x[k] = vec_length(minus(v.xb[k], v.xa[k]));
    }
    return v;
}

// One pair of neighbours: maxima kept, the lines of the values above the tolerance. True when
// the pair was printed.
bool compare_pair(const Report& r, const Compare_Dirn& c, const Pair& p, Max_Found max[5])
{
    const Pair_Values v = pair_values(r, c, p);
    bool beyond = false;
    // These three maxima take in every pair, including pairs that are not printed. The unit
    // direction maxima come from print_vector_pair and cover only vectors that differ by more than
    // the tolerance.
    for (int k = 0; k < 2; ++k) {
        keep_max(&max[MAX_D], v.d[k], p, c.ca[k], c.cb[k]);
        keep_max(&max[MAX_RADIUS], v.rad[k], p, c.ca[k], c.cb[k]);
        keep_max(&max[MAX_DUDV], v.x[k], p, c.ca[k], c.cb[k]);
        beyond = beyond || v.d[k] > r.tol || v.rad[k] > r.tol || v.x[k] > r.tol;
    }
    if (!beyond) return false;
    print_info_message("Differences between patches (%d,%d) & (%d,%d):\n", p.ai, p.aj, p.bi, p.bj);
    for (int k = 0; k < 2; ++k) {
        if (v.d[k] > r.tol) {
            double m = print_vector_pair(c.name, p, c.ca[k], c.cb[k], v.da[k], v.db[k]);
            keep_max(&max[MAX_D_UNIT], m, p, c.ca[k], c.cb[k]);
        }
        if (v.rad[k] > r.tol) {
            print_radius_line(p.ai, p.aj, c.ca[k], v.ra[k]);
            print_radius_line(p.bi, p.bj, c.cb[k], v.rb[k]);
            print_info_message("       Difference = %f\n", v.rad[k]);
            print_info_message("\n");
        }
    }
    // A second loop puts the dudv lines after the derivative and radius lines of both corners.
    for (int k = 0; k < 2; ++k)
        if (v.x[k] > r.tol) {
            double m = print_vector_pair("dudv", p, c.ca[k], c.cb[k], v.xa[k], v.xb[k]);
            keep_max(&max[MAX_DUDV_UNIT], m, p, c.ca[k], c.cb[k]);
        }
    return true;
}

// Needs at least two patches in the direction compared, which report_patches checks. With nu = 3
// and nv = 2 there are 2 * 2 = 4 pairs along u and 3 * 1 = 3 along v.
void compare_direction(const Report& r, const Compare_Dirn& c, bool along_u)
{
    print_info_message("%s\n", c.title);
    Max_Found max[5];
    bool printed = false;
    const int outer = along_u ? r.nv : r.nu, inner = (along_u ? r.nu : r.nv) - 1;
    for (int a = 0; a < outer; ++a)
        for (int b = 0; b < inner; ++b) {
            // The outer index is the row for u and the column for v, so it changes place in the
            // pair; the step to the neighbour is always in the inner index.
            const Pair p = along_u ? Pair{a, b, a, b + 1} : Pair{b, a, b + 1, a};
            if (compare_pair(r, c, p, max)) printed = true;
        }
    if (!printed) print_info_message("   No differences beyond tol found\n");
    // The maxima are listed only when some pair was printed. A kind is still left out when its own
    // maximum is within the tolerance, as for directions that agree while the lengths differ.
    for (int k = 0; printed && k < 5; ++k) {
        if (!max[k].set || max[k].value <= r.tol) continue;
        print_info_message(c.max_lines[k], max[k].value);
        print_info_message("       across patches (%d,%d) & (%d,%d), corners %d & %d\n", max[k].ai,
                           max[k].aj, max[k].bi, max[k].bj, max[k].ca, max[k].cb);
    }
    print_info_message("\n");
}

// Both knot lists checked; false after "Unable to continue due to knotlist error".
bool check_knot_lists(Report* r)
{
    double* uk = psurface_stored_knots(r->s, true);
    double* vk = psurface_stored_knots(r->s, false);
    bool ok = uk && vk;
    if (!ok) {
        print_info_message("Memory allocation error\n");
    } else {
        const int un = r->s->ncols + r->s->degree_u - 1, vn = r->s->nrows + r->s->degree_v - 1;
        // Both lists are checked before the results are combined, so a bad U list does not hide
        // the lines about V. r->u and r->v may hold memory even on failure, and the caller
        // releases them.
        const int uok = check_psurface_knot_list(uk, un, r->s->degree_u, KNOT_LIST_U, &r->u);
        const int vok = check_psurface_knot_list(vk, vn, r->s->degree_v, KNOT_LIST_V, &r->v);
        ok = uok == 1 && vok == 1;
        if (!ok) print_info_message("Unable to continue due to knotlist error\n");
    }
    // These lists serve only the check; psurface_patch_corner_derivs makes its own.
    free(uk);
    free(vk);
    return ok;
}

void flush_progress()
{
    // The test is needed because fflush with a null pointer flushes every open output stream.
    if (progress_log.progress_file != nullptr) std::fflush(progress_log.progress_file);
}

// Expects nu, nv and corners to be set. Sides are summed patch by patch into boundary, and the
// parts that look at the whole surface follow.
void report_patches(Report* r)
{
    double boundary[4] = {0.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < r->nv; ++i)
        for (int j = 0; j < r->nu; ++j) {
            print_info_message("Patch (%d,%d):\n", i, j);
            for (int c = 0; c < 4; ++c) print_corner(*r, i, j, c);
            // A failed side leaves the boundary sums incomplete, so the boundary, knot and
            // comparison parts are dropped with the remaining patches.
            if (report_patch_sides(*r, i, j, boundary) != 0) return;
        }
    report_boundaries(*r, boundary);
    report_knots(*r);
    if (r->nu >= 2) compare_direction(*r, compare_u, true);
    if (r->nv >= 2) compare_direction(*r, compare_v, false);
}

} // namespace

// The result is 0 on every path; failures show only in the printed lines. A null psurface prints
// nothing, and the order of the tests keeps it from being dereferenced.
int dump_psurface_derivatives(GCO_Psurface* psurface, double tolerance)
{
    Report r{psurface, tolerance, {}, {}, 0, 0, {}};
    // A net without its rows has no knot lists to check either.
    bool ok = psurface && psurface->rows && check_knot_lists(&r);
    if (psurface && !psurface->rows)
        print_info_message("Unable to continue due to knotlist error\n");
    if (ok) {
        // Each patch lies between two neighbouring distinct knots, so 4 distinct knots make 3
        // patches.
        r.nu = r.u.count - 1;
        r.nv = r.v.count - 1;
        // Printed before the corners are evaluated, so the degrees and counts appear even when the
        // evaluation fails.
        print_heading(r);
        if (psurface_patch_corner_derivs(psurface, r.u, r.v, &r.corners) != 0)
            print_info_message("*  UNABLE TO EVALUATE SURFACE\n");
        else
            report_patches(&r);
    }
    // Reached on every path, since the knot checks can leave distinct knots behind even when a
    // list is rejected.
    free_knot_list_check(&r.u);
    free_knot_list_check(&r.v);
    flush_progress();
    return 0;
}
