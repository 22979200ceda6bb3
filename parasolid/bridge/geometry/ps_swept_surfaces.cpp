// Surfaces of revolution, tabulated cylinders, ruled surfaces and psurfaces.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/curve_convert.h"
#include "maths/bspline_basis.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/edits/surface_setters.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/geometry/ps_curves.h"
#include "parasolid/bridge/geometry/ps_surfaces.h"
#include "parasolid/bridge/signal_frame.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/settings.h"

namespace {

// Builds kernel surfaces from surfaces of revolution, tabulated cylinders, ruled surfaces and
// psurfaces. The swept and ruled kinds first turn their generators into kernel curves, place them
// where needed, and then sweep or loft them. A psurface with a full interior knot is first tried
// as a surface of revolution, and falls back to its net and knots when that does not succeed.
// Lengths pass through ps_length on their way to the kernel, while angles and knots do not.
constexpr double SNAP_MM = 1e-4;             // generator ends onto the axis
constexpr double SREV_ROUTE_MM = 1e-5;       // a psurface recognised as a surface of revolution
constexpr double WIDEN = 0.001;              // of a range, at each open end
constexpr double TINY_START_ANGLE = 1e-7;    // start angles below it are 0 (or -1e-7)
constexpr double NO_ROTATION = 1e-10;        // start angles below it need no rotation
constexpr double FULL_SWEEP_LIMIT = 6.28318; // sweeps beyond it are one whole turn
constexpr double FULL_SWEEP = 6.28318530717958;
constexpr double NO_TRANSLATION = 5e-9;
// These are bits, tested one at a time, so a generator with both ends on the axis reports 3.
constexpr int SNAPPED_START = 1, SNAPPED_END = 2;

// The first two points of a string's first block (the axis of a srev, a tcyl's directrix).
const double* first_two_points(const GCO_String* string)
{
    // The result points into the string itself: six values, start point then second point. It is
    // valid only as long as the string lives, and null when the first block has fewer than two
    // points.
    if (string == nullptr || string->nsections < 1 || string->sections == nullptr) return nullptr;
    const GCO_String_Section& s = string->sections[0];
    return s.npts >= 2 ? s.points : nullptr;
}

// Steps 1 to 5 of a surface of revolution: closure, ends onto the axis, ranges widened, a
// string generator made a pcurve. 0, or -1 after its message.
int prepare_srev(GCO_Srev* srev)
{
    int generator_closed = 0, full_turn = 0;
    UvBox range{};
    // The closure flags and the parameter range are taken before snapping, and the widening below
    // works from that range.
    srev_closed_flags(srev, &generator_closed, &full_turn, &range);
    int ends = 0, unused = 0;
    UvBox snapped{};
    const bool snap_ok =
        snap_srev_generator_to_axis(srev, model_tolerance(SNAP_MM), &ends, &unused, &snapped) == 0;
    // A failed snap is reported and marks the run as failed, but the surface is still attempted.
    // Only the widening of the generator is skipped, since ends may then not be relied on.
    if (!snap_ok) {
        print_error_message("Error in processing for degenerate srev\n");
        run_status.write_status = RUN_STATUS_FAILED;
    }
    if (snap_ok && !generator_closed) {
        const double s = range.umin, e = range.umax;
        // This is s minus 0.1% of the range: for 0 to 10 the limits become -0.01 and 10.01. An end
        // snapped onto the axis keeps its value, because extending it would carry the curve past
        // the axis.
        const double first = ends & SNAPPED_START ? s : s * (1 + WIDEN) - e * WIDEN;
        const double last = ends & SNAPPED_END ? e : e * (1 + WIDEN) - s * WIDEN;
        if (set_curve_param_limits(srev->generator, first, last) != 0)
            return ps_error_return("Error in processing of srev generator curve\n");
    }
    // The same widening applies to the angles, so a partial turn from 0 to 3 becomes -0.003 to
    // 3.003. A full turn is left alone, as it has no open ends.
    if (!full_turn) {
        const double s = srev->start_angle, e = srev->end_angle;
        srev->start_angle = s * (1 + WIDEN) - e * WIDEN;
        srev->end_angle = e * (1 + WIDEN) - s * WIDEN;
    }
    GCO_Generator* g = srev->generator;
    if (g != nullptr && g->curve_type == GCO_STRING) {
        GCO_Pcurve* pc = nullptr;
        // The conversion comes before the string is freed, so a failure leaves the generator
        // holding its original curve. Afterwards the curve and its type must change together,
        // because readers cast the curve by that type.
        if (string_to_pcurve(static_cast<const GCO_String*>(g->curve), &pc) != 0)
            return ps_error_return("Error in creation of srev generator curve\n");
        GCO_String* string = static_cast<GCO_String*>(g->curve);
        free_string(&string);
        g->curve = pc;
        g->curve_type = GCO_PCURVE;
    }
    // The record's shape changed under its evaluation data.
    free_srevolution_eval_data(&srev->eval_cache);
    return 0;
}

// The generator turned about the axis to the start angle h (unless h is 0).
int rotate_to_start(int curve, const double* point, const double* direction, double h)
{
    if (std::fabs(h) <= NO_ROTATION) return 0;
    int transform = 0, ifail = 0;
    ps_call(CREROT, point, direction, &h, &transform, &ifail);
    // The kernel reports a rotation that amounts to nothing as an error code; here it means that
    // the curve is already in place.
    if (ifail == KI_identity_transform) return 0;
    if (ifail != 0) return ps_error_return("Error %d in positioning of srev generator\n", ifail);
    if (ps_call(APPTRA, &curve, &transform, &ifail) != 0)
        return ps_error_return("Error %d in transformation of srev generator\n", ifail);
    return 0;
}

// The psurface's knots of one direction in the kernel's form (count values).
void psurface_knots(const GCO_Psurface* ps, bool along_u, std::vector<double>* knots)
{
    // The kernel form has one more knot at either end than the stored one. With degree 3 and 4
    // points, the six values 0 0 0 1 1 1 fill slots 1 to 6, and copying the neighbours into slots
    // 0 and 7 gives 0 0 0 0 1 1 1 1.
    const int degree = along_u ? ps->degree_u : ps->degree_v;
    const int count = (along_u ? ps->ncols : ps->nrows) + degree + 1;
    knots->assign(static_cast<size_t>(count), 0.0);
    const double* stored = along_u ? ps->uknots : ps->vknots;
    if (ps->kind == 'n')
        for (int i = 0; i < count - 2; ++i) (*knots)[static_cast<size_t>(i + 1)] = stored[i];
    else
        make_uniform_knots(degree, count - 2, knots->data() + 1);
    knots->front() = (*knots)[1];
    knots->back() = (*knots)[static_cast<size_t>(count - 2)];
}

bool has_full_interior_knot(const double* knots, int count, int degree)
{
    int n = 0;
    double* values = nullptr;
    int* mults = nullptr;
    distinct_knots_with_mults(knots, count, &n, &values, &mults);
    bool found = false;
    // The first and last distinct knots are left out, since their multiplicity describes the ends
    // of the surface. With fewer than three distinct knots the loop does not run.
    for (int i = 1; i + 1 < n && !found; ++i) found = mults[i] == degree;
    std::free(values);
    std::free(mults);
    return found;
}

} // namespace

int create_ps_srev_surface(GCO_Srev* srev, int* tag)
{
    if (srev == nullptr || srev->generator == nullptr)
        return ps_error_return("Error in creation of srev generator curve\n");
    // This has to precede the creation of the curve, which must be built from the snapped and
    // widened generator. It also changes the caller's record.
    if (prepare_srev(srev) != 0) return -1;
    int curve = 0;
    if (create_ps_generator_curve(srev->generator, &curve) != 0)
        return ps_error_return("Error in creation of srev generator curve\n");
    const double* axis = first_two_points(srev->axis);
    if (axis == nullptr)
        return ps_error_return("Error %d in creation of surface of revolution\n", KI_bad_argument);
    double point[3];
    // The direction stays in record units because it is normalised below, whereas the axis point
    // needs scaling. An axis whose two points coincide is refused at that step.
    Vec3 direction{axis[3] - axis[0], axis[4] - axis[1], axis[5] - axis[2]};
    for (int c = 0; c < 3; ++c) point[c] = ps_length(axis[c]);
    if (vec_normalise(&direction) != 0)
        return ps_error_return("Error %d in creation of surface of revolution\n", KI_bad_argument);
    const double dir[3] = {direction.x, direction.y, direction.z};
    double h = srev->start_angle;
    // A start of 5e-8 becomes 0, also in the record. A start of -5e-8 becomes -1e-7 in h only,
    // which is large enough for rotate_to_start to apply it.
    if (h > 0 && h < TINY_START_ANGLE) h = srev->start_angle = 0.0;
    if (h < 0 && h > -TINY_START_ANGLE) h = -TINY_START_ANGLE;
    if (rotate_to_start(curve, point, dir, h) != 0) return -1;
    // The sweep is measured from the adjusted h, so the end angle stays where the record puts it.
    // Widening can push a nearly complete turn past 2 pi: 0 to 6.28 would grow to about 6.2926,
    // and is cut back to one whole turn.
    double sweep = srev->end_angle - h;
    if (sweep > FULL_SWEEP_LIMIT) sweep = FULL_SWEEP;
    int ifail = 0;
    if (ps_call(CRSIPS, &curve, point, dir, &sweep, tag, &ifail) != 0)
        return ps_error_return("Error %d in creation of surface of revolution\n", ifail);
    return 0;
}

int create_ps_tcyl_surface(GCO_Tcyl* tcyl, int* tag)
{
    int curve = 0;
    if (tcyl == nullptr || create_ps_generator_curve(tcyl->generator, &curve) != 0)
        return ps_error_return("Error in creation of tcyl generator curve\n");
    const GCO_Generator* directrix = tcyl->directrix;
    const double* D = directrix != nullptr && directrix->curve_type == GCO_STRING
                          ? first_two_points(static_cast<const GCO_String*>(directrix->curve))
                          : nullptr;
    if (D == nullptr)
        return ps_error_return("Error %d in creation of sweep surface\n", KI_bad_argument);
    double d[3], s[3];
    for (int c = 0; c < 3; ++c) {
        // d keeps its full length, as it gives the sweep both its direction and its extent. s is
        // the scaled start of the directrix.
        d[c] = ps_length(D[3 + c] - D[c]);
        s[c] = ps_length(D[c]);
    }
    // The generator is placed by the whole of the directrix start (S = G + D0 + f (D1 - D0)),
    // not only by its part along the sweep.
    const double distance = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    int ifail = 0;
    // The translation is given as a direction and a distance, and a directrix that starts at the
    // origin has no direction to offer. The generator is then already in position.
    if (distance > NO_TRANSLATION) {
        int transform = 0;
        if (ps_call(CRETRA, s, &distance, &transform, &ifail) != 0)
            return ps_error_return("Error %d in positioning of tcyl generator\n", ifail);
        if (ps_call(APPTRA, &curve, &transform, &ifail) != 0)
            return ps_error_return("Error %d in transformation of tcyl generator\n", ifail);
    }
    if (ps_call(CRSEPS, &curve, d, tag, &ifail) != 0)
        return ps_error_return("Error %d in creation of sweep surface\n", ifail);
    return 0;
}

int create_ps_ruled_surface(GCO_Rsurface* rsurface, int* tag)
{
    int curves[2] = {0, 0};
    // Both curves must exist before the loft, and their order in the array follows the order of
    // the generators.
    for (int k = 0; k < 2; ++k)
        if (rsurface == nullptr || rsurface->generators == nullptr ||
            create_ps_generator_curve(rsurface->generators[k], &curves[k]) != 0)
            return ps_error_return("Error in creation of rsurf generator curve\n");
    const int ncurves = 2, noptions = 1, options[1] = {KI_loft_ruled};
    const double values[1] = {0.0};
    int ifail = 0;
    if (ps_call(CRLFPS, &ncurves, curves, &noptions, options, values, tag, &ifail) != 0)
        return ps_error_return("Error %d in creation of lofted ruled surface\n", ifail);
    return 0;
}

bool psurface_has_full_interior_knot(const GCO_Psurface* ps)
{
    if (ps == nullptr || ps->kind != 'n' || ps->uknots == nullptr || ps->vknots == nullptr)
        return false;
    // The count matches the stored knot array, which lacks the two outer kernel knots. A full knot
    // in either direction is enough.
    return has_full_interior_knot(ps->uknots, ps->ncols + ps->degree_u - 1, ps->degree_u) ||
           has_full_interior_knot(ps->vknots, ps->nrows + ps->degree_v - 1, ps->degree_v);
}

int create_ps_psurface(GCO_Psurface* ps, int* tag)
{
    if (psurface_has_full_interior_knot(ps)) {
        GCO_Srev* srev = nullptr;
        // A failure on this route is not final. Messages from the attempt may already have been
        // printed even though the fallback succeeds and 0 is returned. The temporary srev is freed
        // whether or not its surface was made.
        if (psurface_to_srev(ps, &srev, model_tolerance(SREV_ROUTE_MM)) == 0 && srev != nullptr) {
            const int result = create_ps_srev_surface(srev, tag);
            free_srevolution(&srev);
            if (result == 0) return 0;
        }
    }
    return create_ps_bspline_surface(ps, tag);
}

int create_ps_bspline_surface(const GCO_Psurface* ps, int* tag)
{
    // Knot arrays are demanded only for kind n; for the others psurface_knots generates uniform
    // values.
    if (ps == nullptr || ps->rows == nullptr || ps->ncols < 1 || ps->nrows < 1 ||
        (ps->kind == 'n' && (ps->uknots == nullptr || ps->vknots == nullptr)))
        return ps_error_return("Error %d in creation of surface\n", KI_bad_argument);
    std::vector<double> uknots, vknots;
    psurface_knots(ps, true, &uknots);
    psurface_knots(ps, false, &vknots);
    const int dimension = ps->rational == 1 ? 4 : 3;
    // A 4 by 4 rational net needs 64 values, a non-rational one 48.
    const size_t size = static_cast<size_t>(ps->ncols) * ps->nrows * dimension;
    double* points = static_cast<double*>(std::malloc(sizeof(double) * size));
    if (points == nullptr)
        return ps_error_return("Error %d in creation of surface (out of memory)\n", -1);
    const double origin[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
    double* out = points;
    for (int r = 0; r < ps->nrows; ++r)
        for (int c = 0; c < ps->ncols; ++c) {
            // Stored points are four values apart even when the net is not rational; the weight is
            // then skipped. The origin offset is added before scaling because both are in record
            // units, and the weight is passed on unscaled.
            const double* P = ps->rows[r] + 4 * c;
            for (int k = 0; k < 3; ++k) *out++ = ps_length(P[k] + origin[k]);
            if (dimension == 4) *out++ = P[3];
        }
    const int order_u = ps->degree_u + 1, order_v = ps->degree_v + 1, ncols = ps->ncols,
              nrows = ps->nrows, nprops = 0, props[1] = {0};
    int ifail = 0;
    // The outcome is read from ifail after the buffer is freed, so success and failure share one
    // release.
    ps_call(CRBSPS, &dimension, &order_u, &order_v, &ncols, &nrows, points, uknots.data(),
            vknots.data(), &nprops, props, tag, &ifail);
    std::free(points);
    if (ifail != 0) return ps_error_return("Error %d in creation of surface\n", ifail);
    return 0;
}
