/*
 * Works out, for surface records held in a slot table, the uv parameter box, whether u or v closes
 * on itself, and which sides of the box collapse to a point. The range helpers at the top find
 * each type's u limits, and the per-type functions combine them with the v limits. The functions
 * taking slots and id pick the per-type function from the header's entity type. Side codes are bit
 * sums: 1 for the low side, 2 for the high side, 3 for both. Parametric surfaces keep their closed
 * flags and side codes in the record, so a later call may return stored results. The last
 * functions build uv boxes from the trimming curves of a face.
 */
#include "geometry/surfaces/surface_box.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_length.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kTwoPi = 8.0 * std::atan(1.0);
// Stands in for infinity wherever a surface has no natural end: planes, cylinders and the open
// side of a cone.
constexpr double kBig = 10000.0;

void set_box(UvBox* b, double u0, double v0, double u1, double v1)
{
    b->umin = u0;
    b->vmin = v0;
    b->umax = u1;
    b->vmax = v1;
}

// Compares coordinate by coordinate, so two points that pass can be up to sqrt(3) * tol apart. For
// control points the fourth double is not looked at.
bool agree(const double* a, const double* b, double tol)
{
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol &&
           std::fabs(a[2] - b[2]) <= tol;
}

double norm1(const double* a, const double* b)
{
    return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
}

// Rows run along v and columns along u; each control point takes four doubles, the coordinates in
// the first three.
inline const double* net(const GCO_Psurface* ps, int row, int col)
{
    return ps->rows[row] + 4 * col;
}

// Checks the row table and the counts, not the individual row pointers.
bool net_usable(const GCO_Psurface* ps)
{
    return ps && ps->rows && ps->ncols >= 1 && ps->nrows >= 1;
}

// Parameter range of a generator curve for the boxes.
void generator_range(const GCO_Generator* g, double* lo, double* hi)
{
    *lo = 0.0;
    *hi = 1.0;
    // The range 0 .. 1 set above is also what a string generator keeps, since no branch below
    // handles it.
    if (!g || !g->curve) return;
    if (g->curve_type == GCO_CONIC) {
        const GCO_Conic* c = (const GCO_Conic*)g->curve;
        *lo = c->start_angle;
        *hi = c->end_angle;
    } else if (g->curve_type == GCO_PCURVE) {
        const GCO_Pcurve* pc = (const GCO_Pcurve*)g->curve;
        if (pc->kind == 'n' && pc->trim == 1) {
            *lo = pc->extents[0];
            *hi = pc->extents[1];
        } else if (pc->kind == 'n' && pc->knots) {
            *lo = pc->knots[0];
            *hi = pc->knots[pc->npoints - 1];
        } else {
            *lo = 0.0;
            *hi = pc->npoints - pc->degree;
        }
    }
}

// Closure of a swept surface's generator and its u range.
void generator_closure(const GCO_Generator* g, double tol, int* closed, double* lo, double* hi)
{
    *closed = 0;
    *lo = 0.0;
    *hi = 1.0;
    // A string generator falls through both branches and is reported as open with the range 0 ..
    // 1.
    if (!g || !g->curve) return;
    if (g->curve_type == GCO_CONIC) {
        const GCO_Conic* c = (const GCO_Conic*)g->curve;
        *lo = c->start_angle;
        *hi = c->end_angle;
        *closed = (c->type == 'a' || c->type == 'e') &&
                  std::fabs(c->end_angle - c->start_angle - kTwoPi) < tol;
    } else if (g->curve_type == GCO_PCURVE) {
        const GCO_Pcurve* pc = (const GCO_Pcurve*)g->curve;
        *lo = pc->extents[0];
        *hi = pc->extents[1];
        // Only an untrimmed curve can count as closed, by its first and last control points. The
        // range above is taken from extents whatever the curve's kind, whereas generator_range
        // reads them only for a trimmed 'n' curve.
        if (pc->trim == 0 && pc->points && pc->npoints >= 2)
            *closed = agree(pc->points, pc->points + 4 * (pc->npoints - 1), tol);
    }
}

// Cone axial range and its degenerate code.
void cone_range(const GCO_Cone* c, double* lo, double* hi, int* code)
{
    const double a = c->cone_angle, r = c->radius;
    // Nearly a cylinder: the apex would lie extremely far off and the division by sin(a) below
    // would break down at zero, so both ends stay open and no side is degenerate.
    if (std::fabs(a) < 1e-7) {
        *lo = -kBig, *hi = kBig, *code = 0;
        return;
    }
    // Distance along the slant at which r + x * sin(a) reaches zero, the apex. Radius 5 and an
    // angle of 30 degrees give x = -10, so the range is -10 .. kBig with the apex at the low end
    // (code 1). With -30 degrees x = 10, and the apex is the high end (code 2).
    const double x = -r / std::sin(a);
    // With the apex at the origin the sign of x tells nothing, so the sign of the angle chooses
    // which half of the cone is kept.
    if (std::fabs(x) < 1e-11) {
        if (a < 0)
            *lo = -kBig, *hi = 0.0, *code = 2;
        else
            *lo = 0.0, *hi = kBig, *code = 1;
    } else if (x < 0) {
        *lo = x, *hi = kBig, *code = 1;
    } else {
        *lo = -kBig, *hi = x, *code = 2;
    }
}

// Torus tube-angle range; case 1 ring, 2 horn, 3 and 4 spindle.
int torus_range(const GCO_Torus* t, double tol, double* lo, double* hi, int* code)
{
    const double R = t->major_radius, rho = t->minor_radius;
    // Tested before the horn case, so a major radius even slightly above the minor one gives a
    // ring with no degenerate side.
    if (R > rho) {
        *lo = 0.0, *hi = kTwoPi, *code = 0;
        return 1;
    }
    *code = 3;
    // Only R equal to rho or just below it gets here as a horn. The range is centred on zero so
    // that the point touching the axis, at plus and minus pi, falls on both ends. For R zero or
    // negative the limit tol * R is not positive, the test fails and the spindle cases follow.
    if (std::fabs(R - rho) < tol * R) {
        *lo = -kPi, *hi = kPi;
        return 2;
    }
    if (R > 0) {
        // The ends are the angles where R + rho * cos(angle) is zero. R = 1 and rho = 2 give
        // acos(0.5) = 60 degrees, hence a range of -120 .. 120 degrees.
        const double a = kPi - std::acos(R / rho);
        *lo = -a, *hi = a;
        return 3;
    }
    // The same condition for R zero or negative: R = -1 and rho = 2 leave -60 .. 60 degrees, and R
    // = 0 leaves -90 .. 90.
    const double a = std::acos(-R / rho);
    *lo = -a, *hi = a;
    return 4;
}

bool rsurface_generators(const GCO_Rsurface* rs, GCO_Generator** g1, GCO_Generator** g2)
{
    // On false g1 and g2 are left unset, so a caller must return without using them.
    if (!rs || !rs->generators || !rs->generators[0] || !rs->generators[1]) return false;
    *g1 = rs->generators[0];
    *g2 = rs->generators[1];
    return true;
}

// Length of a generator for the degenerate tests; 1 when it cannot be had.
double generator_length(const GCO_Generator* g)
{
    // The fallback of 1 lies far above the usual tolerances, so a generator that cannot be
    // measured is not taken for a collapsed one.
    double len = 1.0;
    if (!g || !g->curve) return len;
    if (g->curve_type == GCO_CONIC) {
        if (get_conic_length((const GCO_Conic*)g->curve, &len) != 0) len = 1.0;
    } else if (g->curve_type == GCO_STRING) {
        get_string_length((const GCO_String*)g->curve, &len);
    } else if (g->curve_type == GCO_PCURVE) {
        if (get_pcurve_length((GCO_Pcurve*)g->curve, &len) != 0) len = 1.0;
    }
    return len;
}

} // namespace

void wrap_periodic_param(double value, double low, double high, double* out)
{
    const double period = high - low;
    // A range this short cannot be stepped through sensibly; the middle is returned whatever the
    // value.
    if (period < 1e-4) {
        *out = 0.5 * (low + high);
        return;
    }
    // Both ends count as inside, so a value equal to high is not moved to low. With the range 0 ..
    // 2 pi, 7.0 becomes about 0.717. The step limit ends the loop for a value so large that adding
    // or subtracting the period no longer changes it.
    if (value < low) {
        for (int i = 0; i < 100000 && value < low; ++i) value += period;
    } else if (value > high) {
        for (int i = 0; i < 100000 && value > high; ++i) value -= period;
    }
    *out = value;
}

void psurface_uv_box(const GCO_Psurface* ps, UvBox* box)
{
    // Both knot vectors are needed, otherwise both directions use the uniform range, one unit per
    // span: 7 columns of degree 3 give u in 0 .. 4. The last knot index fits a vector of ncols +
    // degree_u - 1 knots, so 4 columns of degree 3 end at index 5.
    if (ps->kind == 'n' && ps->uknots && ps->vknots)
        set_box(box, ps->uknots[0], ps->vknots[0], ps->uknots[ps->ncols + ps->degree_u - 2],
                ps->vknots[ps->nrows + ps->degree_v - 2]);
    else
        set_box(box, 0.0, 0.0, ps->ncols - ps->degree_u, ps->nrows - ps->degree_v);
}

void tcyl_uv_box(const GCO_Tcyl* tcyl, UvBox* box)
{
    double lo, hi;
    generator_range(tcyl->generator, &lo, &hi);
    set_box(box, lo, tcyl->low_bound, hi, tcyl->high_bound);
}

void srev_uv_box(const GCO_Srev* srev, UvBox* box)
{
    double lo, hi;
    generator_range(srev->generator, &lo, &hi);
    set_box(box, lo, srev->start_angle, hi, srev->end_angle);
}

void cone_uv_box(const GCO_Cone* cone, UvBox* box)
{
    double lo, hi;
    int code;
    cone_range(cone, &lo, &hi, &code);
    set_box(box, lo, 0.0, hi, kTwoPi);
}

void torus_uv_box(const GCO_Torus* torus, UvBox* box)
{
    double lo, hi;
    int code;
    // The tolerance equals that of the closed flags and the default degenerate flags, so the three
    // agree on the box when R is close to rho. A different tol given to torus_degenerate_flags can
    // select another case and another box.
    torus_range(torus, 1e-6, &lo, &hi, &code);
    set_box(box, lo, 0.0, hi, kTwoPi);
}

void psurface_closed_flags(GCO_Psurface* ps, double tol, int* uclosed, int* vclosed, UvBox* box)
{
    psurface_uv_box(ps, box);
    // Flags already in the record win and tol is then ignored. A surface found open in both
    // directions stores zeros, which look like no result, so it is tested again on each call.
    if (ps->uclosed + ps->vclosed > 0) {
        *uclosed = ps->uclosed;
        *vclosed = ps->vclosed;
        return;
    }
    const int nc = ps->ncols, nr = ps->nrows;
    int u = 0, v = 0;
    // Closing in u needs at least one column between the first and the last.
    if (net_usable(ps) && nc >= 3) {
        u = 1;
        for (int i = 0; i < nr && u; ++i)
            if (!agree(net(ps, i, 0), net(ps, i, nc - 1), tol)) u = 0;
        // Matching ends are not enough: a patch narrower than tol would pass too. Some inner
        // control point must lie more than ten times the end gap from its row's start; with a gap
        // of 0.0005 that means beyond 0.005. When the gap is zero any distance will do, but a net
        // shrunk to one point still fails.
        if (u) {
            bool spread = false;
            for (int i = 0; i < nr && !spread; ++i) {
                const double gap = norm1(net(ps, i, nc - 1), net(ps, i, 0));
                for (int j = 1; j <= nc - 2 && !spread; ++j)
                    if (norm1(net(ps, i, j), net(ps, i, 0)) > 10 * gap) spread = true;
            }
            if (!spread) u = 0;
        }
    }
    // The same two tests for v, with the first and last rows compared column by column.
    if (net_usable(ps) && nr >= 3) {
        v = 1;
        for (int j = 0; j < nc && v; ++j)
            if (!agree(net(ps, 0, j), net(ps, nr - 1, j), tol)) v = 0;
        if (v) {
            bool spread = false;
            for (int j = 0; j < nc && !spread; ++j) {
                const double gap = norm1(net(ps, nr - 1, j), net(ps, 0, j));
                for (int i = 1; i <= nr - 2 && !spread; ++i)
                    if (norm1(net(ps, i, j), net(ps, 0, j)) > 10 * gap) spread = true;
            }
            if (!spread) v = 0;
        }
    }
    // Written into the record, so later calls with another tol get this answer if either flag is
    // set.
    ps->uclosed = (int16_t)u;
    ps->vclosed = (int16_t)v;
    *uclosed = u;
    *vclosed = v;
}

void psurface_closed_flags_default(GCO_Psurface* ps, int* uclosed, int* vclosed, UvBox* box)
{
    psurface_closed_flags(ps, 0.001, uclosed, vclosed, box);
}

void tcyl_closed_flags(const GCO_Tcyl* tcyl, int* uclosed, UvBox* box)
{
    double lo, hi;
    // There is no flag for v, the straight sweep direction; check_surface_closed reports it as 0.
    generator_closure(tcyl->generator, 0.001, uclosed, &lo, &hi);
    set_box(box, lo, tcyl->low_bound, hi, tcyl->high_bound);
}

// u follows the generator and closes when the generator does; v is the sweep angle and closes when
// it spans a full turn within 1e-4.
void srev_closed_flags(const GCO_Srev* srev, int* uclosed, int* vclosed, UvBox* box)
{
    double lo, hi;
    generator_closure(srev->generator, 1e-4, uclosed, &lo, &hi);
    set_box(box, lo, srev->start_angle, hi, srev->end_angle);
    *vclosed = std::fabs(srev->end_angle - srev->start_angle - kTwoPi) < 1e-4;
}

void rsurface_closed_flags(const GCO_Rsurface* rs, int* uclosed, int* vclosed, UvBox* box)
{
    set_box(box, 0, 0, 1, 1);
    *uclosed = 0;
    *vclosed = 0;
    GCO_Generator *g1, *g2;
    if (!rsurface_generators(rs, &g1, &g2)) return;
    int c1, c2;
    double lo, hi;
    // The surface closes in u only when both generators do, since a single open one leaves a gap
    // along the rulings. The ranges are dropped because the box is always the normalised 0 .. 1.
    generator_closure(g1, 0.001, &c1, &lo, &hi);
    generator_closure(g2, 0.001, &c2, &lo, &hi);
    *uclosed = c1 && c2;
}

void torus_closed_flags(const GCO_Torus* torus, int* uclosed, int* vclosed, UvBox* box)
{
    double lo, hi;
    int code;
    // Ring and horn tori cover the full tube circle and so close in u. A spindle stops where it
    // meets the axis, at two different points, and stays open.
    const int kind = torus_range(torus, 1e-6, &lo, &hi, &code);
    set_box(box, lo, 0.0, hi, kTwoPi);
    *uclosed = kind <= 2;
    *vclosed = 1;
}

// Returns -1 with a message for a bad slot or an unhandled type, and then leaves the flags and the
// box untouched.
int check_surface_closed(GCO_Data* slots, int id, int* uclosed, int* vclosed, UvBox* box)
{
    if (!slots || id < 0 || !slots[id].header || !slots[id].entity) {
        print_error_message("Error in checking of surface for closed condition\n");
        return -1;
    }
    void* e = slots[id].entity;
    switch (slots[id].header->entity_type) {
    case GCO_PSURFACE:
        psurface_closed_flags_default((GCO_Psurface*)e, uclosed, vclosed, box);
        return 0;
    case GCO_TCYLINDER:
        tcyl_closed_flags((GCO_Tcyl*)e, uclosed, box);
        *vclosed = 0;
        return 0;
    case GCO_SREVOLUTION: srev_closed_flags((GCO_Srev*)e, uclosed, vclosed, box); return 0;
    case GCO_RSURFACE:
        rsurface_closed_flags((GCO_Rsurface*)e, uclosed, vclosed, box);
        *vclosed = 0;
        return 0;
    case GCO_PLANE:
        *uclosed = *vclosed = 0;
        set_box(box, -kBig, -kBig, kBig, kBig);
        return 0;
    // For both types v is the angle around the axis, so it closes and u does not.
    case GCO_CYLINDER:
    case GCO_SPHERE:
        *uclosed = 0;
        *vclosed = 1;
        surface_uv_box(slots, id, box);
        return 0;
    case GCO_CONE:
        *uclosed = 0;
        *vclosed = 1;
        cone_uv_box((GCO_Cone*)e, box);
        return 0;
    case GCO_TORUS: torus_closed_flags((GCO_Torus*)e, uclosed, vclosed, box); return 0;
    default: print_error_message("Error in checking of surface for closed condition\n"); return -1;
    }
}

void surface_uv_box(GCO_Data* slots, int id, UvBox* box)
{
    // The unit box is the true answer for a ruled surface, which has no case below, and also what
    // a bad slot or an unhandled type gets. Nothing tells the caller which of these applied.
    set_box(box, 0, 0, 1, 1);
    if (!slots || id < 0 || !slots[id].header || !slots[id].entity) return;
    void* e = slots[id].entity;
    switch (slots[id].header->entity_type) {
    case GCO_PSURFACE: psurface_uv_box((GCO_Psurface*)e, box); break;
    case GCO_TCYLINDER: tcyl_uv_box((GCO_Tcyl*)e, box); break;
    case GCO_SREVOLUTION: srev_uv_box((GCO_Srev*)e, box); break;
    case GCO_CYLINDER: set_box(box, -kBig, 0.0, kBig, kTwoPi); break;
    case GCO_CONE: cone_uv_box((GCO_Cone*)e, box); break;
    case GCO_SPHERE: set_box(box, -0.5 * kPi, 0.0, 0.5 * kPi, kTwoPi); break;
    case GCO_TORUS: torus_uv_box((GCO_Torus*)e, box); break;
    default: break;
    }
}

void psurface_degenerate_flags(GCO_Psurface* ps, double tol, int* ucode, int* vcode, UvBox* box)
{
    psurface_uv_box(ps, box);
    // The stored value is 4 * vcode + ucode + 1, so that 0 can mean not yet worked out. A value of
    // 7 unpacks to vcode 1 and ucode 2: the low v side and the high u side. Stored codes are
    // returned whatever tol is passed.
    if (ps->degenerate_code > 0) {
        *vcode = (ps->degenerate_code - 1) / 4;
        *ucode = ps->degenerate_code - 1 - 4 * *vcode;
        return;
    }
    *ucode = *vcode = 0;
    // Leaves without storing a code, so the test is repeated once the net is there.
    if (!net_usable(ps)) return;
    const int nc = ps->ncols, nr = ps->nrows;
    // A side at constant u is one column of the net, and it collapses when all its points agree
    // with the one in row 0. With a single row every column passes, and the check on the remaining
    // columns then clears both u flags.
    auto column_collapsed = [&](int j, double t) {
        for (int i = 1; i < nr; ++i)
            if (!agree(net(ps, i, j), net(ps, 0, j), t)) return false;
        return true;
    };
    auto row_collapsed = [&](int i, double t) {
        for (int j = 1; j < nc; ++j)
            if (!agree(net(ps, i, j), net(ps, i, 0), t)) return false;
        return true;
    };
    bool ulo = column_collapsed(0, tol);
    bool uhi = nc > 1 && column_collapsed(nc - 1, tol);
    bool vlo = row_collapsed(0, tol);
    bool vhi = nr > 1 && row_collapsed(nr - 1, tol);
    // A pole makes sense only if the surface widens away from it. If all the other columns
    // collapse as well, even judged at five times the tolerance, the whole patch is thin in v and
    // neither u side is reported.
    if (ulo || uhi) {
        bool all = true;
        for (int j = ulo ? 1 : 0; j <= (uhi ? nc - 2 : nc - 1) && all; ++j)
            if (!column_collapsed(j, 5 * tol)) all = false;
        if (all) ulo = uhi = false;
    }
    // The same check for the rows, against a patch that is thin in u throughout.
    if (vlo || vhi) {
        bool all = true;
        for (int i = vlo ? 1 : 0; i <= (vhi ? nr - 2 : nr - 1) && all; ++i)
            if (!row_collapsed(i, 5 * tol)) all = false;
        if (all) vlo = vhi = false;
    }
    *ucode = (ulo ? 1 : 0) + (uhi ? 2 : 0);
    *vcode = (vlo ? 1 : 0) + (vhi ? 2 : 0);
    ps->degenerate_code = (int16_t)(4 * *vcode + *ucode + 1);
}

void psurface_degenerate_flags_default(GCO_Psurface* ps, int* ucode, int* vcode, UvBox* box)
{
    psurface_degenerate_flags(ps, 1e-6, ucode, vcode, box);
}

void srev_degenerate_flags(GCO_Srev* srev, double tol, int* ucode, int* vcode, UvBox* box)
{
    *ucode = *vcode = 0;
    srev_uv_box(srev, box);
    const GCO_String* axis = srev->axis;
    // The first axis section must hold two points, stored one after the other as A and A + 3.
    // Without them the codes stay 0, but the box is already set.
    if (!axis || axis->nsections < 1 || !axis->sections || axis->sections[0].npts < 2 ||
        !axis->sections[0].points)
        return;
    const double* A = axis->sections[0].points;
    // A side at constant u is the circle swept by one end of the generator, so it shrinks to a
    // point when that end lies on the axis. The ends are in the generator's own range, not
    // normalised.
    const double params[2] = {box->umin, box->umax};
    double pts[6];
    if (eval_generator_points(srev->generator, 2, params, 0, pts) != 0) return;
    double foot[3], t, d;
    project_point_to_segment(A, A + 3, pts, 3, foot, &t, &d);
    if (d < tol) *ucode += 1;
    project_point_to_segment(A, A + 3, pts + 3, 3, foot, &t, &d);
    if (d < tol) *ucode += 2;
}

void srev_degenerate_flags_default(GCO_Srev* srev, int* ucode, int* vcode, UvBox* box)
{
    // A fixed model-space distance, not scaled by the units.
    const double tol = 1e-5;
    *ucode = *vcode = 0;
    srev_uv_box(srev, box);
    const GCO_String* axis = srev->axis;
    if (!axis || axis->nsections < 1 || !axis->sections || axis->sections[0].npts < 2 ||
        !axis->sections[0].points)
        return;
    const double* A = axis->sections[0].points;
    const double low[2] = {box->umin, box->vmin}, high[2] = {box->umax, box->vmax};
    double P[3], foot[3], t, d;
    // Unlike srev_degenerate_flags, this evaluates the surface itself at two opposite corners of
    // the box. A failure at the low corner skips only that side; the high one is still tested.
    if (eval_srev_pts(srev, 1, low, P) == 0) {
        project_point_to_segment(A, A + 3, P, 3, foot, &t, &d);
        if (d <= tol) *ucode += 1;
    }
    if (eval_srev_pts(srev, 1, high, P) != 0) return;
    project_point_to_segment(A, A + 3, P, 3, foot, &t, &d);
    if (d <= tol) *ucode += 2;
}

void torus_degenerate_flags_default(const GCO_Torus* torus, int* ucode, int* vcode, UvBox* box)
{
    torus_degenerate_flags(torus, 1e-6, ucode, vcode, box);
}

void rsurface_degenerate_flags(GCO_Rsurface* rs, double tol, int* ucode, int* vcode, UvBox* box)
{
    *ucode = *vcode = 0;
    set_box(box, 0, 0, 1, 1);
    GCO_Generator *g1, *g2;
    if (!rsurface_generators(rs, &g1, &g2)) return;
    // A side at constant v is a whole generator: curve 1 at v = 0, curve 2 at v = 1. These codes
    // stand even if the evaluation of the corners fails below.
    if (generator_length(g1) < tol) *vcode += 1;
    if (generator_length(g2) < tol) *vcode += 2;
    // The corners come out as (0,0), (1,0), (0,1), (1,1), so S and S + 6 are the two ends of the
    // ruling at u = 0, and S + 3 and S + 9 those at u = 1. A ruling of no length makes its u side
    // degenerate. The evaluator already allows for jdir.
    const double uv[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    double S[12];
    if (eval_rsurface_pts(rs, 4, uv, S) != 0) return;
    if (distance3(S, S + 6) < tol) *ucode += 1;
    if (distance3(S + 3, S + 9) < tol) *ucode += 2;
}

void rsurface_degenerate_flags_default(GCO_Rsurface* rs, int* ucode, int* vcode, UvBox* box)
{
    const double tol = 0.001;
    *ucode = *vcode = 0;
    set_box(box, 0, 0, 1, 1);
    GCO_Generator *g1, *g2;
    if (!rsurface_generators(rs, &g1, &g2)) return;
    // The middle sample is needed because a closed generator has coinciding ends; the distance out
    // to the middle and back shows that it has not collapsed.
    const double params[3] = {0.0, 0.5, 1.0};
    double c1[9], c2[9];
    if (eval_generator_points(g1, 3, params, 1, c1) != 0 ||
        eval_generator_points(g2, 3, params, 1, c2) != 0)
        return;
    // The samples are a cheap first test, and the length is worked out only when they coincide. It
    // catches a curve that returns to the same point at all three samples.
    if (distance3(c1, c1 + 3) + distance3(c1 + 3, c1 + 6) < tol && generator_length(g1) < tol)
        *vcode += 1;
    if (distance3(c2, c2 + 3) + distance3(c2 + 3, c2 + 6) < tol && generator_length(g2) < tol)
        *vcode += 2;
    // With jdir 1 curve 1 runs against u, so its last sample faces the start of curve 2.
    const double* c1_at_u0 = rs->jdir == 1 ? c1 + 6 : c1;
    const double* c1_at_u1 = rs->jdir == 1 ? c1 : c1 + 6;
    if (distance3(c1_at_u0, c2) < tol) *ucode += 1;
    if (distance3(c1_at_u1, c2 + 6) < tol) *ucode += 2;
}

void torus_degenerate_flags(const GCO_Torus* torus, double tol, int* ucode, int* vcode, UvBox* box)
{
    double lo, hi;
    // ucode is 0 for a ring and 3 for a horn or spindle, where both ends of the u range lie on the
    // axis. tol is relative to the major radius.
    torus_range(torus, tol, &lo, &hi, ucode);
    *vcode = 0;
    set_box(box, lo, 0.0, hi, kTwoPi);
}

void cone_degenerate_flags(const GCO_Cone* cone, int* ucode, int* vcode, UvBox* box)
{
    double lo, hi;
    cone_range(cone, &lo, &hi, ucode);
    *vcode = 0;
    set_box(box, lo, 0.0, hi, kTwoPi);
}

namespace {

// With defaults set tol is ignored and each type uses its own built-in tolerance. A bad slot or an
// unhandled type gives codes of 0 and leaves the box as it was, unlike surface_uv_box.
void degenerate_dispatch(GCO_Data* slots, int id, double tol, bool defaults, int* ucode, int* vcode,
                         UvBox* box)
{
    *ucode = *vcode = 0;
    if (!slots || id < 0 || !slots[id].header || !slots[id].entity) return;
    void* e = slots[id].entity;
    switch (slots[id].header->entity_type) {
    case GCO_PSURFACE:
        psurface_degenerate_flags((GCO_Psurface*)e, defaults ? 1e-6 : tol, ucode, vcode, box);
        break;
    case GCO_TCYLINDER: tcyl_uv_box((GCO_Tcyl*)e, box); break;
    case GCO_SREVOLUTION:
        if (defaults)
            srev_degenerate_flags_default((GCO_Srev*)e, ucode, vcode, box);
        else
            srev_degenerate_flags((GCO_Srev*)e, tol, ucode, vcode, box);
        break;
    case GCO_RSURFACE:
        if (defaults)
            rsurface_degenerate_flags_default((GCO_Rsurface*)e, ucode, vcode, box);
        else
            rsurface_degenerate_flags((GCO_Rsurface*)e, tol, ucode, vcode, box);
        break;
    case GCO_PLANE: set_box(box, -kBig, -kBig, kBig, kBig); break;
    case GCO_CYLINDER: set_box(box, -kBig, 0.0, kBig, kTwoPi); break;
    case GCO_CONE: cone_degenerate_flags((GCO_Cone*)e, ucode, vcode, box); break;
    // u is the latitude, and both of its ends are poles at any radius.
    case GCO_SPHERE:
        *ucode = 3;
        set_box(box, -0.5 * kPi, 0.0, 0.5 * kPi, kTwoPi);
        break;
    case GCO_TORUS:
        if (defaults)
            torus_degenerate_flags_default((GCO_Torus*)e, ucode, vcode, box);
        else
            torus_degenerate_flags((GCO_Torus*)e, tol, ucode, vcode, box);
        break;
    default: break;
    }
}

} // namespace

void surface_degenerate_flags(GCO_Data* slots, int id, double tol, int* ucode, int* vcode,
                              UvBox* box)
{
    degenerate_dispatch(slots, id, tol, false, ucode, vcode, box);
}

void surface_degenerate_flags_default(GCO_Data* slots, int id, int* ucode, int* vcode, UvBox* box)
{
    // The 0.0 is never used as a tolerance, because the defaults flag replaces it.
    degenerate_dispatch(slots, id, 0.0, true, ucode, vcode, box);
}

int eval_rsurface_pts(GCO_Rsurface* rs, int count, const double* uv, double* out)
{
    GCO_Generator *g1, *g2;
    if (!rsurface_generators(rs, &g1, &g2)) return -1;
    // The types are checked before the first point, so an unsupported generator prints once and
    // leaves out untouched. A failure in the loop below keeps the points already written.
    for (const GCO_Generator* g : {g1, g2}) {
        if (g->curve_type != GCO_CONIC && g->curve_type != GCO_STRING &&
            g->curve_type != GCO_PCURVE) {
            print_error_message("  Unsupported Rsurface generator\n");
            return -1;
        }
    }
    for (int k = 0; k < count; ++k) {
        double u = uv[2 * k];
        const double v = uv[2 * k + 1];
        // jdir 1 pairs the rulings with curve 1 reversed: u = 0.2 joins curve 1 at 0.8 to curve 2
        // at 0.2.
        double u1 = rs->jdir == 1 ? 1.0 - u : u;
        double a[3], b[3];
        if (eval_generator_points(g1, 1, &u1, 1, a) != 0) return -1;
        if (eval_generator_points(g2, 1, &u, 1, b) != 0) return -1;
        // Straight blend along the ruling, curve 1 at v = 0 and curve 2 at v = 1; v is not
        // clamped, so values outside 0 .. 1 extend the ruling.
        for (int c = 0; c < 3; ++c) out[3 * k + c] = a[c] + v * (b[c] - a[c]);
    }
    return 0;
}

namespace {

void extend(UvBox* b, double u, double v, bool* started)
{
    // The first point replaces whatever the box held, so callers need not initialise it. Sharing
    // one started flag over several curves gathers them all into one box.
    if (!*started) {
        *b = UvBox{u, v, u, v};
        *started = true;
        return;
    }
    b->umin = std::min(b->umin, u);
    b->umax = std::max(b->umax, u);
    b->vmin = std::min(b->vmin, v);
    b->vmax = std::max(b->vmax, v);
}

void add_control_points(const GCO_Pcurve* pc, UvBox* b, bool* started)
{
    // The control points are relative to the curve's origin, which must be added to get uv. A
    // curve without points adds nothing.
    for (int i = 0; pc->points && i < pc->npoints; ++i)
        extend(b, pc->points[4 * i] + pc->origin.x, pc->points[4 * i + 1] + pc->origin.y, started);
}

} // namespace

int face_uv_box(const GCO_Face* f, UvBox* box)
{
    if (!f || !f->edgecurve) return -1;
    bool started = false;
    const int total = face_entry_total(f);
    for (int k = 0; k < total; ++k)
        if (f->edgecurve[k]) add_control_points(f->edgecurve[k], box, &started);
    // With no control point at all the box is left untouched and -1 is returned.
    return started ? 0 : -1;
}

int face_domain_uv_box(const GCO_Face* f, int domain, UvBox* box)
{
    const int start = face_domain_start(f, domain);
    if (start < 0 || !f->edgecurve) return -1;
    bool started = false;
    static const double params[11] = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
    for (int k = start; k < start + f->nedges[domain]; ++k) {
        GCO_Pcurve* pc = f->edgecurve[k];
        if (!pc || !pc->points || pc->npoints < 1) continue;
        // Gives the box a first point before any evaluation, so a rational curve that fails to
        // evaluate still leaves a started box.
        if (!started)
            extend(box, pc->points[0] + pc->origin.x, pc->points[1] + pc->origin.y, &started);
        // A non-rational curve stays within the hull of its control points, so their box contains
        // it, perhaps with room to spare. A rational one is sampled at 11 parameters instead and
        // adds the box of those samples.
        if (!pc->rational) {
            add_control_points(pc, box, &started);
            continue;
        }
        double P[33];
        if (eval_pcurve_pts(pc, 11, params, 1, P) != 0) continue;
        for (int i = 0; i < 11; ++i) extend(box, P[3 * i], P[3 * i + 1], &started);
    }
    return started ? 0 : -1;
}

void pcurve_control_uv_box(const GCO_Pcurve* pc, UvBox* box)
{
    if (!pc || !box) return;
    // Has no status to return: a curve without control points leaves the box as the caller passed
    // it.
    bool started = false;
    add_control_points(pc, box, &started);
}
