/*
 * Changes the ranges of swept surfaces by editing the curves they are built from, then drops the
 * evaluation data cached from the old shape. The fitting and widening functions sit on top of the
 * plain setters: they measure the surface and its face first, work out the new range, and leave
 * the writing to the setters. Records are edited in place, so a step that succeeded stays in force
 * when a later one fails.
 */
#include "geometry/surfaces/edits/surface_setters.h"

#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_trim.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"

namespace {

// The first section of a straight string, when it has two points.
double* line_points(GCO_String* s)
{
    // The result can still be null when the section holds no point array, so callers test it.
    if (!s || s->nsections < 1 || !s->sections || s->sections[0].npts < 2) return nullptr;
    return s->sections[0].points;
}

} // namespace

int set_curve_param_limits(GCO_Generator* g, double first, double last)
{
    if (!g || !g->curve) return -1;
    switch (g->curve_type) {
    case GCO_CONIC: {
        GCO_Conic* c = static_cast<GCO_Conic*>(g->curve);
        c->start_angle = first;
        c->end_angle = last;
        return 0;
    }
    case GCO_PCURVE: {
        // This is the address of the generator's own curve field, so whatever trim_pcurve_extent
        // stores through it lands in the generator.
        GCO_Pcurve** holder = reinterpret_cast<GCO_Pcurve**>(&g->curve);
        (*holder)->trim = 1;
        (*holder)->extents[0] = first;
        (*holder)->extents[1] = last;
        return trim_pcurve_extent(holder);
    }
    case GCO_STRING: {
        GCO_String* s = static_cast<GCO_String*>(g->curve);
        double* p = line_points(s);
        const double params[2] = {first, last};
        double out[6];
        // Both new points are computed from the old line before either is overwritten. A line from
        // x = 0 to x = 10 with limits 0.2 and 0.6 becomes 2 to 6.
        if (!p || eval_string_pts(s, 2, params, 1, out) != 0) return -1;
        for (int q = 0; q < 6; ++q) p[q] = out[q];
        return 0;
    }
    default: return -1;
    }
}

int set_srev_generator_range(GCO_Srev* srev, double first, double last)
{
    if (!srev) return -1;
    const int rc = set_curve_param_limits(srev->generator, first, last);
    if (rc == 0) free_srevolution_eval_data(&srev->eval_cache);
    return rc;
}

int set_tcyl_generator_range(GCO_Tcyl* tcyl, double first, double last)
{
    if (!tcyl) return -1;
    const int rc = set_curve_param_limits(tcyl->generator, first, last);
    if (rc == 0) free_tcylinder_eval_data(&tcyl->eval_cache);
    return rc;
}

int set_srev_angles(GCO_Srev* srev, double start, double end)
{
    if (!srev) return -1;
    srev->start_angle = start;
    srev->end_angle = end;
    free_srevolution_eval_data(&srev->eval_cache);
    return 0;
}

int set_tcyl_bounds(GCO_Tcyl* tcyl, double low, double high)
{
    if (!tcyl) return -1;
    const GCO_Generator* d = tcyl->directrix;
    // A directrix of another curve type leaves s null, so the message below reports 0 sections and
    // 0 points.
    GCO_String* s = d && d->curve_type == GCO_STRING ? static_cast<GCO_String*>(d->curve) : nullptr;
    const int nsegs = s ? s->nsections : 0;
    const int nlocs = s && s->nsections > 0 && s->sections ? s->sections[0].npts : 0;
    if (nsegs != 1 || nlocs != 2 || !s->sections[0].points) {
        print_error_message("  Tcyl unsupported directrix definition nsegs %d nlocs %d\n", nsegs,
                            nlocs);
        return -1;
    }
    const double l0 = tcyl->low_bound, h0 = tcyl->high_bound;
    if (h0 == l0) return -1; // no length to map the new bounds onto
    double* p = s->sections[0].points;
    // The new bounds as fractions of the old ones. Old bounds 0 to 10 with new bounds 2 to 5 give
    // a = 0.2 and b = 0.5; a new low of -5 gives -0.5, which extends the line beyond its first
    // point.
    const double a = (low - l0) / (h0 - l0), b = (high - l0) / (h0 - l0);
    double P0[3], P1[3];
    for (int q = 0; q < 3; ++q) {
        const double step = p[3 + q] - p[q];
        P0[q] = p[q] + a * step;
        P1[q] = p[q] + b * step;
    }
    // Points and bounds must change together: a given v then still maps to the same place on the
    // directrix.
    for (int q = 0; q < 3; ++q) {
        p[q] = P0[q];
        p[3 + q] = P1[q];
    }
    tcyl->low_bound = low;
    tcyl->high_bound = high;
    free_tcylinder_eval_data(&tcyl->eval_cache);
    return 0;
}

namespace {

// The generator's two end points and, for each, whether it lies within tol of
// the axis line with its foot there.
struct Generator_Ends {
    double S[3], E[3];
    double foot[2][3];
    bool near[2] = {false, false};
};

int measure_ends(GCO_Srev* srev, double tol, Generator_Ends* g)
{
    // Normalised parameters, so the ends are found alike for every generator type the evaluator
    // takes.
    const double params[2] = {0.0, 1.0};
    double pts[6];
    const double* axis = line_points(srev->axis);
    if (!axis || eval_generator_points(srev->generator, 2, params, 1, pts) != 0) {
        print_error_message("Error in evaluation of srev generator curve\n");
        return -1;
    }
    for (int q = 0; q < 3; ++q) {
        g->S[q] = pts[q];
        g->E[q] = pts[3 + q];
    }
    for (int end = 0; end < 2; ++end) {
        double t, d;
        project_point_to_segment(axis, axis + 3, end == 0 ? g->S : g->E, 3, g->foot[end], &t, &d);
        // The comparison is strict, so a tol of 0 marks no end as near.
        g->near[end] = d < tol;
    }
    return 0;
}

// Moves one end of a string or untrimmed pcurve generator onto a point.
void move_generator_end(GCO_Generator* gen, int end, const double* P)
{
    if (gen->curve_type == GCO_STRING) {
        double* p = line_points(static_cast<GCO_String*>(gen->curve));
        if (!p) return;
        for (int q = 0; q < 3; ++q) p[3 * end + q] = P[q];
    } else if (gen->curve_type == GCO_PCURVE) {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(gen->curve);
        // A trimmed pcurve ends at its extents, which need not be at its first or last pole, so
        // moving a pole would not put the end on the axis.
        if (pc->trim || !pc->points || pc->npoints < 1) return;
        double* cp = pc->points + 4 * (end == 0 ? 0 : pc->npoints - 1);
        // Poles are stored relative to the curve's origin: with origin.x = 10, a target x of 12 is
        // stored as 2. The fourth value, the weight, is left as it is.
        cp[0] = P[0] - pc->origin.x;
        cp[1] = P[1] - pc->origin.y;
        cp[2] = P[2] - pc->origin.z;
        free_pcurve_eval_data(&pc->eval_cache);
    }
}

void snap_near_ends(GCO_Srev* srev, const Generator_Ends& g)
{
    bool moved = false;
    for (int end = 0; end < 2; ++end)
        if (g.near[end]) {
            move_generator_end(srev->generator, end, g.foot[end]);
            // Set even when move_generator_end left the curve alone, as for a conic; the only
            // effect is that the cache is dropped.
            moved = true;
        }
    // The cached circles belong to the old generator.
    if (moved) free_srevolution_eval_data(&srev->eval_cache);
}

// Callers need to test the returned surface only: it is non-null only if the face was found as
// well.
GCO_Srev* face_srev(GCO_Block* block, int face_id, GCO_Face** face)
{
    *face = block_face(block, face_id);
    return *face ? static_cast<GCO_Srev*>(block_record(block, (*face)->surfid, GCO_SREVOLUTION))
                 : nullptr;
}

} // namespace

int snap_generator_ends_to_axis(GCO_Srev* srev, double tol)
{
    if (!srev || !srev->generator) return -1;
    Generator_Ends g;
    if (measure_ends(srev, tol, &g) != 0) return -1;
    snap_near_ends(srev, g);
    return 0;
}

int fit_face_srev_generator_to_axis(GCO_Block* block, int face_id, double tol)
{
    GCO_Face* face = nullptr;
    GCO_Srev* srev = face_srev(block, face_id, &face);
    if (!srev || !srev->generator) return -1;
    Generator_Ends g;
    if (measure_ends(srev, tol, &g) != 0) return -1;
    snap_near_ends(srev, g);
    // An end on the axis settles the fit. Past this point nothing was moved, so g.S and g.E still
    // describe the current generator.
    if (g.near[0] || g.near[1]) return 0;
    // Not null here, since measure_ends has already succeeded with the same axis.
    const double* axis = line_points(srev->axis);
    const double chord[3] = {g.E[0] - g.S[0], g.E[1] - g.S[1], g.E[2] - g.S[2]};
    const double dir[3] = {axis[3] - axis[0], axis[4] - axis[1], axis[5] - axis[2]};
    double s1, s2, X[3];
    UvBox box;
    // s1 is the place of the crossing along the chord. With the ends 2 units on one side of the
    // axis and 6 on the other, it is 0.25. A value of 0 or 1, or lines that do not meet, leaves
    // the generator uncut, and the function still returns 0.
    if (intersect_lines_3d(g.S, chord, axis, dir, &s1, &s2, X) == 1 && s1 > 0.0 && s1 < 1.0 &&
        face_uv_box(face, &box) == 0)
        set_srev_generator_range(srev, box.umin, box.umax);
    return 0;
}

namespace {

// One direction's new range: the surface's, widened to the face's with a
// margin, kept within one period on a closed direction. false when the face
// needs no widening or cannot be held within a period.
bool widened_range(double blo, double bhi, double flo, double fhi, bool closed, double* lo,
                   double* hi)
{
    // For a surface range 0 to 1 and a face range 0.5 to 1.2, d is 3.5e-5 and the result is 0 to
    // 1.200035; the side that already holds the face keeps its bound.
    const double d = 5e-5 * (fhi - flo);
    *lo = blo;
    *hi = bhi;
    if (flo < blo) *lo = flo - d;
    if (fhi > bhi) *hi = fhi + d;
    if (*lo == blo && *hi == bhi) return false;
    // The surface's present range counts as the period, so a closed direction that needs widening
    // exceeds it and has its range shifted instead of grown.
    const double P = bhi - blo;
    if (!closed || !(*hi - *lo > P)) return true;
    // Period 6.28 and face 1 to 7: the span of 6 plus both margins fits, so the range becomes
    // 0.9997 to 7.0003.
    if (P - 2.0 * d > fhi - flo) {
        *lo = flo - d;
        *hi = fhi + d;
        return true;
    }
    // The face fits but its margins do not, so the range is one whole period starting at the
    // face's low end.
    if (P >= fhi - flo) {
        *lo = flo;
        *hi = flo + P;
        return true;
    }
    // lo and hi hold an overlong range here, so a caller must not use them after false on a closed
    // direction.
    return false;
}

bool widens(double blo, double bhi, double flo, double fhi)
{
    // A face that ends exactly on the surface's bound needs no widening.
    return flo < blo || fhi > bhi;
}

} // namespace

int extend_srev_to_face(GCO_Block* block, int face_id)
{
    GCO_Face* face = nullptr;
    GCO_Srev* srev = face_srev(block, face_id, &face);
    UvBox B, F;
    if (!srev || !srev->generator) return -1;
    srev_uv_box(srev, &B);
    if (face_uv_box(face, &F) != 0) return -1;
    int uc = 0, vc = 0;
    bool flags_read = false, u_changed = false;
    double lo, hi;
    if (widens(B.umin, B.umax, F.umin, F.umax)) {
        // A straight generator cannot close on itself, so uc stays 0 and the flags are not
        // computed yet.
        if (srev->generator->curve_type != GCO_STRING) {
            srev_closed_flags(srev, &uc, &vc, &B);
            flags_read = true;
        }
        if (widened_range(B.umin, B.umax, F.umin, F.umax, uc == 1, &lo, &hi)) {
            if (set_srev_generator_range(srev, lo, hi) != 0) return -1;
            u_changed = true;
        }
    }
    const bool v_widens = widens(B.vmin, B.vmax, F.vmin, F.vmax);
    if (!u_changed && !v_widens) return 0;
    if (!v_widens) return 1;
    // If the u step read the flags, its vc is used; that reading was made before the generator was
    // changed.
    if (!flags_read) srev_closed_flags(srev, &uc, &vc, &B);
    if (!widened_range(B.vmin, B.vmax, F.vmin, F.vmax, vc == 1, &lo, &hi)) return u_changed ? 1 : 0;
    return set_srev_angles(srev, lo, hi) == 0 ? 1 : -1;
}

int extend_tcyl_to_face(GCO_Block* block, int face_id)
{
    GCO_Face* face = block_face(block, face_id);
    GCO_Tcyl* tcyl =
        face ? static_cast<GCO_Tcyl*>(block_record(block, face->surfid, GCO_TCYLINDER)) : nullptr;
    UvBox B, F;
    if (!tcyl || !tcyl->generator) return -1;
    tcyl_uv_box(tcyl, &B);
    if (face_uv_box(face, &F) != 0) return -1;
    bool changed = false;
    double lo, hi;
    if (widens(B.umin, B.umax, F.umin, F.umax)) {
        int uc = 0;
        tcyl_closed_flags(tcyl, &uc, &B);
        if (widened_range(B.umin, B.umax, F.umin, F.umax, uc == 1, &lo, &hi)) {
            if (set_tcyl_generator_range(tcyl, lo, hi) != 0) return -1;
            changed = true;
        }
    }
    if (widens(B.vmin, B.vmax, F.vmin, F.vmax)) {
        // The result can be ignored: v is passed as not closed and widens has just held, so the
        // range does change.
        widened_range(B.vmin, B.vmax, F.vmin, F.vmax, false, &lo, &hi);
        changed = true;
    } else {
        // With u alone widened, the surface's own v range is set again below, so success still
        // depends on a directrix that set_tcyl_bounds accepts.
        lo = B.vmin;
        hi = B.vmax;
    }
    if (!changed) return 0;
    return set_tcyl_bounds(tcyl, lo, hi) == 0 ? 1 : -1;
}
