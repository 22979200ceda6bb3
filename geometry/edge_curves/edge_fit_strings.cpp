/*
 * Turns a polyline edge into a (u, v) curve on a surface. For each sampling in a fixed list the
 * string is evaluated, inverted onto the surface, unwrapped at seams, repaired at degenerate sides
 * and snapped to the bounds, and the resulting points are fitted. A straight line is tried first;
 * otherwise pieces are fitted on their own and joined into one cubic B-spline. A fit with too many
 * poles moves on to the next sampling, while a failed step ends the whole search. The surface
 * properties are collected once and shared by all samplings.
 */
#include "geometry/edge_curves/edge_fit_strings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/edge_curves/edge_curve_fits.h"
#include "geometry/edge_curves/edge_fit_cubic.h"
#include "geometry/edge_curves/uv_unwrap.h"
#include "maths/bspline_fit.h"
#include "geometry/splines/uv_primitives.h"
#include "geometry/surfaces/projection/point_list_inversion.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "maths/vecmath.h"

namespace {

constexpr double kClosedStringGap = 1e-6;
constexpr double kShortString = 0.001;
constexpr double kShortStringShare = 0.01;
constexpr double kStringInversionTol = 1e-5;
constexpr double kSnapShare = 1e-5;
constexpr double kFlatSlope = 1e-7;
constexpr double kJoinTol = 1e-4;
constexpr double kBezierCorrection = 1e-4;
constexpr int kBezierRounds = 3;
constexpr double kBreakTol = 1e-4;
constexpr int kBezierSmallPiece = 12;
constexpr int kBezierPoles = 10;
constexpr int kMaxBreaks = 110;

// The samplings tried in turn: samples, piece size.
struct Attempt {
    int samples;
    int piece;
};
// Each sample count is a multiple of its piece size plus one, so whole pieces that share end
// points reach the last sample: 51 samples in pieces of 10 give 5 pieces, and 5 * 10 + 1 = 51. A
// new entry has to keep this relation.
constexpr Attempt kAttempts[] = {{21, 20},  {51, 10},  {101, 10}, {151, 10}, {201, 10},
                                 {251, 10}, {301, 10}, {351, 10}, {401, 10}, {451, 10}};

// Closure, degenerate sides, box and snap tolerances of the surface.
struct String_Surface {
    int cu = 0, cv = 0, du = 0, dv = 0;
    UvBox box{0.0, 0.0, 1.0, 1.0};
    double snap_u = 0.0, snap_v = 0.0;
};

void string_surface_setup(GCO_Block* block, int surf, String_Surface* ss)
{
    GCO_Data* slots = block->gco_data;
    surface_parameter_box(slots, surf, &ss->box);
    const int type = block_entity_type(block, surf);
    if (type == GCO_PSURFACE) {
        GCO_Psurface* ps = static_cast<GCO_Psurface*>(slots[surf].entity);
        psurface_closed_flags_default(ps, &ss->cu, &ss->cv, &ss->box);
        // The closure flags are also stored in the surface record, so this setup changes the block
        // and not just ss.
        ps->uclosed = static_cast<int16_t>(ss->cu);
        ps->vclosed = static_cast<int16_t>(ss->cv);
    } else if (type != GCO_PLANE) {
        // The closure test gets a copy of the box, so ss->box keeps the limits read above. If the
        // test fails the surface counts as open and no unwrapping takes place.
        UvBox b = ss->box;
        if (check_surface_closed(slots, surf, &ss->cu, &ss->cv, &b) != 0) ss->cu = ss->cv = 0;
    }
    surface_degenerate_flags_default(slots, surf, &ss->du, &ss->dv, &ss->box);
    const bool absolute_u = type == GCO_CYLINDER || type == GCO_CONE;
    // The snap distance is a share of the box width, so a width of 200 gives 0.002. For u on a
    // cylinder or cone it is 1e-5 itself, whatever the width.
    ss->snap_u = absolute_u ? kSnapShare : kSnapShare * (ss->box.umax - ss->box.umin);
    ss->snap_v = kSnapShare * (ss->box.vmax - ss->box.vmin);
}

void snap_to_bounds(double* uv, int n, const String_Surface& ss)
{
    for (int i = 0; i < n; ++i) {
        double& u = uv[2 * i];
        double& v = uv[2 * i + 1];
        if (std::fabs(u - ss.box.umin) < ss.snap_u)
            u = ss.box.umin;
        else if (std::fabs(u - ss.box.umax) < ss.snap_u)
            u = ss.box.umax;
        if (std::fabs(v - ss.box.vmin) < ss.snap_v)
            v = ss.box.vmin;
        else if (std::fabs(v - ss.box.vmax) < ss.snap_v)
            v = ss.box.vmax;
    }
}

// One sampling: 0 with the accepted curve, 1 when the fit is too large, -1
// on a failure.
int string_attempt(GCO_Block* block, int surf, const GCO_String* str, const String_Surface& ss,
                   const Attempt& at, GCO_Pcurve** out)
{
    const int n = at.samples;
    const double last = str->sections[0].npts - 1;
    std::vector<double> P(3 * n), params(n), SD(9 * n), uv(2 * n);
    // The samples are evenly spaced in the string parameter, not in length. A string of 5 points
    // has last = 4, so 21 samples lie 0.2 apart and every fifth one falls on a vertex.
    for (int i = 0; i < n; ++i) params[i] = last * i / (n - 1);
    if (eval_string_pts(str, n, params.data(), 0, P.data()) != 0) return -1;
    const double d = distance3(&P[0], &P[3 * (n - 1)]);
    int count = n;
    if (d <= kClosedStringGap) { // a closed string: its two ends only
        std::memcpy(&P[3], &P[3 * (n - 1)], 3 * sizeof(double));
        count = 2;
    }
    const double tol = string_inversion_tolerance(d);
    if (invert_point_list_marching(P.data(), count, block->gco_data, surf, tol, SD.data(),
                                   uv.data()) != 0)
        return -1;
    // The order matters: the extrapolation below takes differences between neighbouring points,
    // which a jump across a seam would spoil. Snapping comes last so that unwrapped and
    // extrapolated values are also put exactly on the bounds.
    if (ss.cu == 1 || ss.cv == 1) unwrap_closed_uv_values(uv.data(), count, ss.cu, ss.cv, ss.box);
    if (ss.du != 0 || ss.dv != 0)
        extrapolate_end_uv_on_degenerate_side(count, tol, uv.data(), ss.du, ss.dv, ss.box);
    snap_to_bounds(uv.data(), count, ss);
    GCO_Pcurve* pc = nullptr;
    if (fit_string_uv_points(uv.data(), count, at.piece, &pc) != 0) return -1;
    // The fit has to be clearly smaller than the sampling. The division is an integer one: 51
    // samples accept at most 24 points and 21 samples at most 9.
    if (pc->npoints < count / 2) {
        *out = pc;
        return 0;
    }
    free_pcurve(&pc);
    return 1;
}

// The free coordinate f of the end sample e, from samples i1 and i2 inward.
void extrapolate_free(double* uv, int n, int e, int i1, int i2, int f)
{
    const int g = 1 - f; // the fixed coordinate
    // Worked example with g values 0.1 at i1, 0.2 at i2 and 0 at the end, and f values 0.4 and
    // 0.6: the slope is -0.2 / -0.1 = 2, so the end gets 0.4 + 2 * (0 - 0.1) = 0.2. With fewer
    // than 4 points, or nearly equal g values, the neighbour's f is copied, which also avoids a
    // division by almost zero.
    const double slope_den = uv[2 * i1 + g] - uv[2 * i2 + g];
    if (n >= 4 && std::fabs(slope_den) > kFlatSlope)
        uv[2 * e + f] = uv[2 * i1 + f] + (uv[2 * i1 + f] - uv[2 * i2 + f]) / slope_den *
                                             (uv[2 * e + g] - uv[2 * i1 + g]);
    else
        uv[2 * e + f] = uv[2 * i1 + f];
}

bool on_degenerate_side(const double* p, double tol, int u_code, int v_code, const UvBox& b)
{
    // Each code names the degenerate sides of one direction: 1 the low side, 2 the high side, 3
    // both, 0 none.
    const bool ulow = u_code == 1 || u_code == 3, uhigh = u_code == 2 || u_code == 3;
    const bool vlow = v_code == 1 || v_code == 3, vhigh = v_code == 2 || v_code == 3;
    return (ulow && std::fabs(p[0] - b.umin) < tol) || (uhigh && std::fabs(p[0] - b.umax) < tol) ||
           (vlow && std::fabs(p[1] - b.vmin) < tol) || (vhigh && std::fabs(p[1] - b.vmax) < tol);
}

// One piece fitted on its own parameters 0 .. 1.
struct Piece {
    double L = 0.0; // chord length of the parameters
    std::vector<double> knots;
    std::vector<double> Q; // (u, v) poles
};

// Parameters and a Bezier pre-fit of the piece, for its knot breaks.
int piece_breaks(const double* W, int a, std::vector<double>& t, double* L, double* breaks,
                 int* count)
{
    // A piece of 20 intervals gets 10 poles and one of 10 intervals gets 8. Fewer than 5 intervals
    // leave under 3 poles and are refused.
    const int np = a + 1, m = a < kBezierSmallPiece ? a - 2 : kBezierPoles;
    if (m < 3) return -1;
    modified_chord_params(np, W, 2, t.data());
    *L = t[np - 1];
    // Coincident points have no chord length to divide by. L keeps the original scale, which
    // join_piece needs after t has been reduced to 0 .. 1.
    if (!(*L > 0.0)) return -1;
    for (double& x : t) x /= *L;
    std::vector<double> poles(2 * m);
    for (int round = 0; round < kBezierRounds; ++round) {
        if (fit_bezier_fixed_ends(W, np, t.data(), 2, m, poles.data()) != 0) return -1;
        double correction = 0.0, sq = 0.0;
        bezier_fit_error(poles.data(), m, np, W, 2, t.data(), &correction, &sq);
        // At most three rounds are made; a small or NaN correction ends them early.
        if (!(correction > kBezierCorrection)) break;
    }
    find_fit_segment_breaks(poles.data(), m, kBreakTol, 2, count, breaks);
    // The number of breaks is limited by the number of samples, so that the least-squares fit is
    // not asked for more freedom than the points support: a piece of 10 intervals may have up to
    // 7.
    return *count > a - 3 ? -1 : 0;
}

int fit_piece(const double* W, int a, Piece* piece)
{
    const int np = a + 1;
    std::vector<double> t(np);
    double breaks[kMaxBreaks];
    int count = 0;
    if (piece_breaks(W, a, t, &piece->L, breaks, &count) != 0) return -1;
    // Snapping gets count by address, so the knot vector has to be built after it, from the count
    // it leaves behind.
    snap_knots_to_params(&count, breaks, np, t.data());
    int mk = 0;
    double* knots = nullptr;
    build_knot_vector(count, breaks, 3, 1, &mk, &knots);
    // The pole count is mk - 2 throughout, so 6 knots are the least that a cubic with its 4 poles
    // can have.
    if (!knots || mk < 6) {
        std::free(knots);
        return -1;
    }
    piece->knots.assign(knots, knots + mk);
    std::free(knots);
    piece->Q.assign(2 * static_cast<size_t>(mk - 2), 0.0);
    return fit_bspline_least_squares(np, W, t.data(), 3, 2, mk, piece->knots.data(), mk - 2,
                                     piece->Q.data());
}

// The joined curve: knots and (u, v) poles.
struct Joined {
    std::vector<double> knots;
    std::vector<double> Q;
    double end_span = 0.0; // the last knot span of the last piece, in joined units
};

double leg(const double* a, const double* b)
{
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

// Appends a piece: tangent-continuously (its first pole and one knot
// dropped) when its start lies on the line of the two poles around it at the
// ratio of their legs, else with a corner.
void join_piece(Joined& J, const Piece& p)
{
    // The joined knot vector has to stay two longer than the pole list, as in each piece. Two
    // pieces of 4 poles and 6 knots give 7 poles and 9 knots at a corner, or 6 poles and 8 knots
    // at a smooth joint.
    const int mk = static_cast<int>(p.knots.size());
    double scale = p.L;
    if (J.Q.empty()) {
        for (double k : p.knots) J.knots.push_back(k * p.L);
        J.Q = p.Q;
    } else {
        const size_t nq = J.Q.size();
        const double* prev = &J.Q[nq - 4];
        const double b = leg(prev, &J.Q[nq - 2]), e = leg(&p.Q[0], &p.Q[2]);
        // With legs b = 1 and e = 3, r is 0.25. If prev is (0, 0) and the new piece's second pole
        // is (4, 0), X is (1, 0); a joint pole within 1e-4 of it adds nothing to the shape and can
        // go.
        const double r = b + e > 0.0 ? b / (e + b) : 0.0;
        const double X[2] = {prev[0] + r * (p.Q[2] - prev[0]), prev[1] + r * (p.Q[3] - prev[1])};
        if (leg(X, &p.Q[0]) < kJoinTol) {
            J.knots.pop_back();
            J.Q.resize(nq - 2);
        }
        const double K = J.knots.back();
        const double span = p.knots[3] - p.knots[0];
        // The new piece is stretched until its first knot span relates to the previous end span as
        // the legs do. With b = 1, e = 3, end_span = 0.5 and span = 1 the scale is 1.5, and 1.5 to
        // 0.5 is again 3 to 1. Without this the curve would change speed at the joint and the
        // dropped knot would alter its shape.
        scale = b > 0.0 && span > 0.0 ? e * J.end_span / (b * span) : 0.0;
        if (!(scale > 0.0) || !std::isfinite(scale)) scale = p.L; // no tangent to match
        // The first three knots are skipped because they repeat the joint value K, which the
        // joined vector already holds.
        for (int j = 3; j < mk; ++j) J.knots.push_back(K + scale * p.knots[j]);
        J.Q.insert(J.Q.end(), p.Q.begin() + 2, p.Q.end());
    }
    // the end span as it stands in the joined knots
    J.end_span = (p.knots[mk - 1] - p.knots[mk - 4]) * scale;
}

} // namespace

int edge_sampling_range(GCO_Data* slots, int curve_id, double* start, double* end, int* breakpoints)
{
    if (!slots || curve_id < 0 || !slots[curve_id].header || !slots[curve_id].entity) return -1;
    if (slots[curve_id].header->entity_type == GCO_STRING) {
        const GCO_String* s = static_cast<const GCO_String*>(slots[curve_id].entity);
        if (s->nsections < 1 || !s->sections || s->sections[0].npts < 2) return -1;
        *start = 0.0;
        *end = s->sections[0].npts - 1;
        *breakpoints = s->sections[0].npts;
        return 0;
    }
    const int type = slots[curve_id].header->entity_type;
    if (type != GCO_CONIC && type != GCO_PCURVE) return -1;
    *breakpoints = 2;
    return curve_param_range(slots, curve_id, start, end);
}

double string_inversion_tolerance(double d)
{
    // The two rules meet at the upper limit, as 1 % of 0.001 is 1e-5. A distance of 0.0005 gives
    // 5e-6. Ends closer than the closure gap take the fixed value, since a share of almost nothing
    // would be unreachable.
    return d > kClosedStringGap && d < kShortString ? kShortStringShare * d : kStringInversionTol;
}

int extrapolate_end_uv_on_degenerate_side(int n, double tol, double* uv, int u_code, int v_code,
                                          const UvBox& box)
{
    if (n < 2 || (u_code == 0 && v_code == 0)) return 0;
    // A degenerate side is a single point in space, so inversion cannot tell where along it a
    // sample lies. The coordinate running along the side is therefore the one to rebuild.
    const int f = u_code != 0 ? 1 : 0; // the coordinate made again
    // The remainder keeps the second index inside a list of two points, because extrapolate_free
    // reads both neighbours before it checks n.
    if (on_degenerate_side(uv, tol, u_code, v_code, box)) extrapolate_free(uv, n, 0, 1, 2 % n, f);
    if (on_degenerate_side(uv + 2 * (n - 1), tol, u_code, v_code, box))
        extrapolate_free(uv, n, n - 1, n - 2, n >= 3 ? n - 3 : 0, f);
    return 0;
}

int fit_string_uv_points(const double* uv, int n, int a, GCO_Pcurve** out)
{
    if (uv_points_to_pcurve(uv, n, out) == 0) return 0;
    // Piece i starts at point i * a, so with a = 10 piece 1 covers points 10 to 20 and shares
    // point 10 with piece 0.
    const int pieces = a > 0 ? n / a : 0;
    if (pieces < 1 || pieces * a + 1 > n) return -1;
    Joined J;
    for (int i = 0; i < pieces; ++i) {
        Piece p;
        if (fit_piece(uv + 2 * static_cast<size_t>(i) * a, a, &p) != 0) return -1;
        join_piece(J, p);
    }
    const int np = static_cast<int>(J.Q.size() / 2);
    std::vector<double> pts;
    pts.reserve(4 * static_cast<size_t>(np));
    for (int i = 0; i < np; ++i) pts.insert(pts.end(), {J.Q[2 * i], J.Q[2 * i + 1], 0.0, 1.0});
    GCO_Pcurve* pc = create_uv_bspline(3, np, pts.data(), J.knots.data());
    if (!pc) return -1;
    *out = pc;
    return 0;
}

int create_edge_curve_from_string(GCO_Block* block, int surface_id, int curve_id, int sense,
                                  double* ends, GCO_Pcurve** out)
{
    const GCO_String* str =
        static_cast<const GCO_String*>(block_record(block, curve_id, GCO_STRING));
    if (!str || !ends || !out || block_entity_type(block, surface_id) < 0 || str->nsections < 1 ||
        !str->sections || str->sections[0].npts < 2 || !str->sections[0].points)
        return -1;
    String_Surface ss;
    string_surface_setup(block, surface_id, &ss);
    for (const Attempt& at : kAttempts) {
        GCO_Pcurve* pc = nullptr;
        const int rc = string_attempt(block, surface_id, str, ss, at, &pc);
        // Only a fit that is too large leads to a finer sampling; an evaluation, inversion or
        // fitting failure is final. Neither ends nor *out has been written at that point.
        if (rc < 0) return -1;
        if (rc > 0) continue;
        const GCO_String_Section& sec = str->sections[0];
        const double* first = sec.points;
        const double* last = sec.points + 3 * (sec.npts - 1);
        // For a non-positive sense the curve is reversed and the end points are swapped with it,
        // so both describe the same direction. The ends are the string's own first and last
        // points, not values evaluated from the fit.
        if (sense <= 0) reverse_pcurve(&pc);
        std::memcpy(ends, sense > 0 ? first : last, 3 * sizeof(double));
        std::memcpy(ends + 3, sense > 0 ? last : first, 3 * sizeof(double));
        *out = pc;
        return 0;
    }
    return -1;
}
