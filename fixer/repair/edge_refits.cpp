/*
 * Picks a way to refit the curve of one edge from the kinds of its two surfaces and from where the
 * edge lies on each: on a side, on an interior iso line, or on neither. The transverse and
 * part-tangent entries use a side or conic method where one applies and otherwise intersect the
 * surfaces. The tangent entry works from a psurface side; an edge on a swept surface's side or on
 * an iso line has that surface converted or trimmed first, and the same entry then runs again on
 * the simpler case. Surfaces are edited in their slots of the block, so one edge's refit can
 * change what later edges on the same surface read.
 */
#include "fixer/repair/edge_refits.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixer/constraints/surface_comparison.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/repair/edge_end_fits.h"
#include "fixer/repair/psurf_side_planes.h"
#include "fixer/repair/psurf_side_projection.h"
#include "fixer/repair/repair_support.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/edits/surface_range_trims.h"
#include "geometry/surfaces/conversion/swept_psurfaces.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Relies on the four side forms being consecutive values, u sides before v sides; the tests
// against EDGE_SIDE_UMAX further down rest on the same order.
bool is_side(int form)
{
    return form >= EDGE_SIDE_UMIN && form <= EDGE_SIDE_VMAX;
}
bool is_iso(int form)
{
    return form == EDGE_SIDE_CONSTANT_U || form == EDGE_SIDE_CONSTANT_V;
}
int kind(GCO_Block* block, int s)
{
    return fixer_slot_type(block, s);
}
bool swept(GCO_Block* block, int s)
{
    return kind(block, s) == GCO_TCYLINDER || kind(block, s) == GCO_SREVOLUTION;
}
// Tolerances are divided by this, so a zero or negative factor is replaced by 1.
double units()
{
    return units_factor > 0.0 ? units_factor : 1.0;
}

// The format in head must take exactly five integers, in the order edge, two surfaces, two forms.
void trace_edge(const char* head, const Edge_Fix& f)
{
    if (fix_solid_debug)
        print_debug_message(head, f.e.edge, f.e.surface1, f.e.surface2, f.e.side1, f.e.side2);
}

// "psurf 12 form 3 " and the like; the line end after each when ends is set.
std::string describe(GCO_Block* block, int s, int form, bool ends)
{
    char text[96];
    const char* end = ends ? "\n" : "";
    switch (kind(block, s)) {
    case GCO_PSURFACE: std::snprintf(text, sizeof text, "psurf %d form %d", s, form); break;
    case GCO_TCYLINDER: std::snprintf(text, sizeof text, "tcyl %d form %d", s, form); break;
    case GCO_SREVOLUTION: std::snprintf(text, sizeof text, "srev %d form %d", s, form); break;
    case GCO_PLANE: std::snprintf(text, sizeof text, "plane %d", s); break;
    // Returns early because this text already carries its line end; the common return below would
    // add a second one.
    default: std::snprintf(text, sizeof text, "unknown %d%s", s, end); return text;
    }
    return std::string(text) + end;
}

std::string describe_pair(GCO_Block* block, const Edge_Data& e, bool ends)
{
    // The first surface's text ends with a space ("unknown" with the line end
    // where the texts keep them), the second's with the line end.
    const int k = kind(block, e.surface1);
    const bool known =
        k == GCO_PSURFACE || k == GCO_TCYLINDER || k == GCO_SREVOLUTION || k == GCO_PLANE;
    std::string first = describe(block, e.surface1, e.side1, !known && ends);
    if (known) first += " ";
    return first + "with " + describe(block, e.surface2, e.side2, ends);
}

// With two planes the first is returned, so callers can take the other surface as the partner.
int plane_of(GCO_Block* block, const Edge_Data& e)
{
    return kind(block, e.surface1) == GCO_PLANE   ? e.surface1
           : kind(block, e.surface2) == GCO_PLANE ? e.surface2
                                                  : -1;
}

bool edge_vertex_points(GCO_Block* block, const Edge_Data& e, double* a, double* b)
{
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    return edge && read_vertex(block, edge->vertid[0], a) && read_vertex(block, edge->vertid[1], b);
}

} // namespace

// Projects both points onto the iso curve of the side and compares their parameters. On a side
// curve running from 0 to 4, feet at 1 and 3 give |1 - 3| / 4 = 0.5. The value 2 cannot be
// mistaken for a share, since feet inside the range give at most 1.
double psurf_side_fraction(GCO_Psurface* P, int form, const double* V1, const double* V2,
                           double tol)
{
    Psurf_Side_Info info;
    GCO_Pcurve* S = nullptr;
    if (!P || !psurf_side_info(P, form, &info) ||
        extract_nsurface_iso_curve(P, info.iso_direction, info.iso_value, 1, &S) != 0 || !S)
        return 2.0;
    // The fraction keeps its failure value unless both projections succeed and the range exceeds
    // 1e-5, which also keeps the division away from zero.
    double q[3], t1, t2, d, s0 = 0, s1 = 0;
    double fraction = 2.0;
    pcurve_param_range(S, &s0, &s1);
    if (project_point_to_pcurve_tol(S, V1, tol, q, &t1, &d) == 0 &&
        project_point_to_pcurve_tol(S, V2, tol, q, &t2, &d) == 0 && s1 - s0 > 1e-5)
        fraction = std::fabs(t1 - t2) / (s1 - s0);
    // The iso curve was made for this call, so it is freed whether or not the projections worked.
    free_pcurve(&S);
    return fraction;
}

// Needs side forms on both surfaces and at least one psurface, whose side is then projected onto
// the other surface. Any other combination returns -1, and fix_edge_type2 goes on to the
// intersection.
int fix_edge_type2_sides(const Edge_Fix& f)
{
    const Edge_Data& e = f.e;
    if (!is_side(e.side1) || !is_side(e.side2)) return -1;
    const bool p1 = kind(f.block, e.surface1) == GCO_PSURFACE,
               p2 = kind(f.block, e.surface2) == GCO_PSURFACE;
    int target = e.surface1, form = e.side1, other = e.surface2;
    if (!p1 && !p2) return -1;
    bool second = !p1;
    // With two psurfaces the one whose side the edge fills more gives the curve: shares of 0.4 and
    // 0.9 choose the second. Equal shares stay with the first.
    if (p1 && p2) {
        double a[3], b[3];
        if (!edge_vertex_points(f.block, e, a, b)) return -1;
        const double f1 =
            psurf_side_fraction(fixer_record<GCO_Psurface>(f.block, e.surface1, GCO_PSURFACE),
                                e.side1, a, b, 0.01 * f.t);
        const double f2 =
            psurf_side_fraction(fixer_record<GCO_Psurface>(f.block, e.surface2, GCO_PSURFACE),
                                e.side2, a, b, 0.01 * f.t);
        second = f2 > f1;
    }
    if (second) {
        target = e.surface2;
        form = e.side2;
        other = e.surface1;
    }
    return fix_psurf_edge_projection(f, target, form, other, 0);
}

// Projects the edge's two vertices onto the surface and compares their parameters along the side
// with the ends of the box. With v from 0 to 10 the margin is 0.1, so ends at 0.05 and 9.95 give 1
// | 2 = 3, while ends at 0.05 and 6 give 1. On failure the coverage is left unwritten.
int edge_side_coverage(GCO_Block* block, int s, int form, const Edge_Data& e, int* coverage)
{
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    if (!edge) return -1;
    UvBox box{0, 0, 0, 0};
    bool have = false;
    for (int k = 0; k < edge->nface && k < 2 && !have; ++k) {
        const GCO_Face* face = fixer_face(block, edge->faceid[k]);
        if (face && face->surfid == s) have = face_uv_box(face, &box) == 0;
    }
    // Without a box from one of the edge's faces on this surface, the surface's own box stands in.
    if (!have) surface_uv_box(block->gco_data, s, &box);
    double val[2];
    for (int k = 0; k < 2; ++k) {
        double V[3], r[9], uv[2] = {0, 0};
        if (!read_vertex(block, edge->vertid[k], V) ||
            project_point_to_surface(V, block->gco_data, s, 1e-4 / units(), 0, 0, r, uv) != 0)
            return -1;
        // A u side has constant u, so the position along it is read from v, and the other way
        // round for a v side.
        val[k] = form <= EDGE_SIDE_UMAX ? uv[1] : uv[0];
    }
    const double lo = form <= EDGE_SIDE_UMAX ? box.vmin : box.umin;
    const double hi = form <= EDGE_SIDE_UMAX ? box.vmax : box.umax;
    // Sorting the two ends makes the result independent of the edge's direction.
    const double w = 0.01 * (hi - lo), a = std::min(val[0], val[1]), b = std::max(val[0], val[1]);
    *coverage = (std::fabs(a - lo) < w ? 1 : 0) | (std::fabs(b - hi) < w ? 2 : 0);
    return 0;
}

// Expects a side form on one of the two surfaces; when the first has none, the second is taken to
// have it. O is the surface across the edge.
int fix_edge_type2_side(const Edge_Fix& f)
{
    const Edge_Data& e = f.e;
    const bool first = is_side(e.side1);
    const int S = first ? e.surface1 : e.surface2, form = first ? e.side1 : e.side2;
    const int O = first ? e.surface2 : e.surface1;
    int coverage = 0;
    // A side measured as covered in part is turned away here, and the caller then intersects the
    // surfaces instead. When the ends could not be measured the methods below are still tried.
    if (edge_side_coverage(f.block, S, form, e, &coverage) == 0 && coverage != 3) return -1;
    if (kind(f.block, O) == GCO_PLANE) {
        switch (kind(f.block, S)) {
        case GCO_PSURFACE: return project_psurf_side_to_plane(f, O, S, form);
        case GCO_TCYLINDER: return fix_edge_plane_tcyl_side(f, form);
        case GCO_SREVOLUTION: return fix_edge_plane_srev_side(f);
        default: return -1;
        }
    }
    if (kind(f.block, S) == GCO_PSURFACE)
        return fix_psurf_edge_projection(f, S, form, O, 0) == 0 ? 0 : -1;
    return -1;
}

// Tries the method fitted to the forms first and falls back to the general intersection. The side
// methods and the conic methods report failure by a non-zero return, which here means "try the
// next", not "give up".
int fix_edge_type2(const Edge_Fix& f)
{
    trace_edge("fix_edge_type2 edge gco_id %d surfs %d %d forms %d, %d\n", f);
    const bool s1 = is_side(f.e.side1), s2 = is_side(f.e.side2);
    if (s1 && s2) {
        if (fix_edge_type2_sides(f) == 0) return 0;
    } else if (s1 || s2) {
        if (fix_edge_type2_side(f) == 0) return 0;
        return fix_edge_intersection(f);
    } else {
        // Without a plane, plane is -1 and both conic tests fail on it before other is used.
        const int plane = plane_of(f.block, f.e);
        const int other = plane == f.e.surface1 ? f.e.surface2 : f.e.surface1;
        if (plane >= 0 && kind(f.block, other) == GCO_SREVOLUTION &&
            fix_edge_plane_srev_conic(f) == 0)
            return 0;
        if (plane >= 0 && kind(f.block, other) == GCO_TCYLINDER &&
            fix_edge_plane_tcyl_conic(f) == 0)
            return 0;
    }
    const int rc = fix_edge_intersection(f);
    if (rc != 0 && fix_solid_debug)
        print_debug_message("Error in type2 intersection calculation for edge %d\n", f.e.edge);
    // A refit that did not happen is reported, not passed off as done.
    return rc;
}

// The first surface that is a psurface with a side or iso form decides the method, and its result
// is returned with no further fallback. A psurface with neither form is passed over, so the second
// surface still gets its turn before the intersection.
int fix_edge_type3(const Edge_Fix& f)
{
    trace_edge("fix_edge_type3 edge gco_id %d surfs %d %d forms %d, %d\n", f);
    const Edge_Data& e = f.e;
    for (int k = 0; k < 2; ++k) {
        const int s = k == 0 ? e.surface1 : e.surface2, form = k == 0 ? e.side1 : e.side2;
        const int o = k == 0 ? e.surface2 : e.surface1, oform = k == 0 ? e.side2 : e.side1;
        if (kind(f.block, s) != GCO_PSURFACE) continue;
        if (is_side(form)) return fix_psurf_edge_type3(f, s, form, o, oform);
        // An iso form hands the whole edge to fix_edge_type0, which looks at the forms on both
        // surfaces afresh.
        if (is_iso(form)) return fix_edge_type0(f);
    }
    const int rc = fix_edge_intersection(f);
    if (rc != 0 && fix_solid_debug)
        print_debug_message("%s\ntype3 edge not fixed\n", describe_pair(f.block, e, false).c_str());
    return rc;
}

namespace {

void not_fixed(const Edge_Fix& f, bool psurface)
{
    // Reports the edge only when one of its curve gaps is above the tolerance; an edge within it
    // needs no refit, so nothing is printed.
    if (!fix_solid_debug || !(f.e.curve_gap1 > f.t || f.e.curve_gap2 > f.t)) return;
    if (psurface)
        print_debug_message("psurface type0 edge not fixed\n");
    else
        print_debug_message("type 0 required for curve %d on %s", edge_curve_id(f.block, f.e.edge),
                            describe_pair(f.block, f.e, true).c_str());
}

} // namespace

// The order of the tests matters. A psurface on its own side is used directly, the first surface
// before the second. A side on the other, non-psurface surface goes to fix_edge_type0_sur, and iso
// forms are looked at last. Both helpers come back here after changing a surface or a form.
int fix_edge_type0(const Edge_Fix& f)
{
    trace_edge("fix_edge_type0 edge gco_id %d surfs %d %d forms %d, %d\n", f);
    const Edge_Data& e = f.e;
    const bool p1 = kind(f.block, e.surface1) == GCO_PSURFACE,
               p2 = kind(f.block, e.surface2) == GCO_PSURFACE;
    const bool s1 = is_side(e.side1), s2 = is_side(e.side2);
    if (p1 && s1) return fix_psurf_edge_type0(f, e.surface1, e.side1, e.surface2, e.side2);
    if (p1 && p2 && s2) return fix_psurf_edge_type0(f, e.surface2, e.side2, e.surface1, e.side1);
    // The line above has taken the case of two psurfaces, so here the second surface is not one
    // and has to be converted before its side can be used.
    if (p1 && s2) return fix_edge_type0_sur(f);
    if (!p1 && p2 && s2) return fix_psurf_edge_type0(f, e.surface2, e.side2, e.surface1, e.side1);
    if (!p1 && p2 && s1) return fix_edge_type0_sur(f);
    if (p1 || p2) {
        if (e.side1 == 0 && e.side2 == 0) {
            not_fixed(f, true);
            return 0;
        }
        if (is_iso(e.side1) || is_iso(e.side2)) return fix_edge_type0_tsur(f);
    } else {
        if ((swept(f.block, e.surface1) && s1) || (swept(f.block, e.surface2) && s2))
            return fix_edge_type0_sur(f);
        if ((swept(f.block, e.surface1) && is_iso(e.side1)) ||
            (swept(f.block, e.surface2) && is_iso(e.side2)))
            return fix_edge_type0_tsur(f);
    }
    // An edge that no method claims is left as it is and counts as success, with a message if its
    // gaps are too large.
    not_fixed(f, false);
    return 0;
}

// P must be a psurface with side form fP. What happens depends on the kind of O: another psurface
// shares or matches the side, a swept surface receives a projection of it, and a plane pulls the
// side onto itself.
int fix_psurf_edge_type0(const Edge_Fix& f, int P, int fP, int O, int fO)
{
    const int curve = edge_curve_id(f.block, f.e.edge);
    switch (kind(f.block, O)) {
    case GCO_PSURFACE: {
        // Surfaces already closer than the tolerance need no change, so the edge can take P's side
        // curve as it stands.
        if (f.e.surface_gap < f.t) {
            const int r = refit_edge_from_psurf_side(f.block, P, fP, f.e);
            if (fix_solid_debug) {
                if (r == 0)
                    print_debug_message("psurf edge curve %d fixed\n", curve);
                else
                    print_debug_message("Failure to fix the psurf edge\n");
            }
            // The edge is accepted here when its vertices lie on the curve; otherwise the
            // projection at the end of this case makes another one.
            if (check_edge_vertices_on_curve(f.block, f.e, f.vertices, f.t) == 0) return 0;
        } else if (compare_psurface_sides(fixer_record<GCO_Psurface>(f.block, P, GCO_PSURFACE),
                                          fixer_record<GCO_Psurface>(f.block, O, GCO_PSURFACE), fP,
                                          fO, 0.01 / units()) == SIDES_SHARED) {
            // O is changed to fit P and P is left alone, so the curve taken from P's side
            // afterwards runs along both surfaces.
            int r = match_psurf_sides(f.block, P, fP, O, fO);
            if (r == 0) r = refit_edge_from_psurf_side(f.block, P, fP, f.e);
            if (fix_solid_debug)
                print_debug_message("edge matched psurfs %d, %d %s, curve %d\n", P, O,
                                    r == 0 ? "fixed" : "not fixed", curve);
            if (check_edge_vertices_on_curve(f.block, f.e, f.vertices, f.t) == 0) return r;
        }
        return fix_psurf_edge_projection(f, P, fP, O, 0);
    }
    case GCO_TCYLINDER:
    case GCO_SREVOLUTION: {
        const int r = fix_psurf_edge_projection(f, P, fP, O, 0);
        const char* name = kind(f.block, O) == GCO_TCYLINDER ? "tcyl" : "srev";
        if (fix_solid_debug) {
            if (r == 0)
                print_debug_message("psurf %d -> %s %d successful\n", P, name, O);
            else
                print_debug_message("psurf %d -> %s %d not successful curve %d\n", P, name, O,
                                    curve);
        }
        return r;
    }
    case GCO_PLANE: return move_psurf_side_to_plane(f, P, fP, O);
    default:
        if (fix_solid_debug) print_debug_message("unknown %d curve %d\n", O, curve);
        return 0;
    }
}

namespace {

// The side's two end corners (their indexes in psurface_corner_points).
void side_corners(int form, int* a, int* b)
{
    // Indexed by form 1 to 4, with entry 0 as filler. Corner 0 is umin vmin, 1 umax vmin, 2 umin
    // vmax and 3 umax vmax, so the umax side (form 2) runs from corner 1 to corner 3.
    static const int kA[5] = {0, 0, 1, 0, 2}, kB[5] = {0, 2, 3, 1, 3};
    *a = kA[form];
    *b = kB[form];
}

double dist2(const double* a, const double* b)
{
    const double d = distance3(a, b);
    return d * d;
}

// Returns the knots that run along the side: a side of constant u is a curve in v, and the
// reverse.
double* side_knots(GCO_Psurface* ps, int form)
{
    return form <= EDGE_SIDE_UMAX ? ps->vknots : ps->uknots;
}

} // namespace

// Copies P's knot spacing and inner poles along the side into Q, reversed when the sides run in
// opposite directions. Every refusal comes before the first write to Q, which is why -1 means
// unchanged.
int match_psurf_sides(GCO_Block* block, int Pid, int fP, int Qid, int fQ)
{
    GCO_Psurface* P = fixer_record<GCO_Psurface>(block, Pid, GCO_PSURFACE);
    GCO_Psurface* Q = fixer_record<GCO_Psurface>(block, Qid, GCO_PSURFACE);
    Psurf_Side_Info ip, iq;
    // Poles and knots are copied one for one, so both sides need the same pole count and degree,
    // and at least two poles.
    if (!P || !Q || !psurf_side_info(P, fP, &ip) || !psurf_side_info(Q, fQ, &iq) ||
        !side_knots(P, fP) || !side_knots(Q, fQ) || ip.n != iq.n || ip.degree != iq.degree ||
        ip.n < 2)
        return -1;
    double cp[12], cq[12];
    psurface_corner_points(P, cp);
    psurface_corner_points(Q, cq);
    int pa, pb, qa, qb;
    side_corners(fP, &pa, &pb);
    side_corners(fQ, &qa, &qb);
    // The limits are on squared distances: 1e-4 means that corners must lie within 0.01 of each
    // other.
    const bool same =
        dist2(cp + 3 * pa, cq + 3 * qa) < 1e-4 && dist2(cp + 3 * pb, cq + 3 * qb) < 1e-4;
    const bool opposite =
        dist2(cp + 3 * pa, cq + 3 * qb) < 1e-4 && dist2(cp + 3 * pb, cq + 3 * qa) < 1e-4;
    if (!same && !opposite) return -1;
    // A direction with n poles has n + degree - 1 knots here, so this is the index of the last
    // one.
    const int n = ip.n, last = n + ip.degree - 2;
    const double* kp = side_knots(P, fP);
    double* kq = side_knots(Q, fQ);
    const double p0 = kp[0], p1 = kp[last], q0 = kq[0], q1 = kq[last];
    // An empty knot range would make the scaling below divide by zero.
    if (!(p1 > p0)) return -1;
    // Scales P's knots to Q's range, leaving Q's end knots as they are. With P at 0, 1, 4 and Q
    // running from 0 to 8, P's 1 becomes 1 * 8 / 4 = 2; for opposite sides it is measured from the
    // far end and becomes 8 - 2 = 6.
    for (int i = 1; i < last; ++i) {
        const double s = (kp[i] - p0) * (q1 - q0) / (p1 - p0);
        if (same)
            kq[i] = q0 + s;
        else
            kq[last - i] = q1 - s;
    }
    // The end poles are skipped, since the corners are shared with the neighbouring sides and
    // already agree within 0.01. Poles are stored relative to each surface's origin, hence the
    // shift from one origin to the other. With five poles on opposite sides, pole 1 goes to pole
    // 3.
    for (int i = 1; i <= n - 2; ++i) {
        const double* X = psurf_side_pole(P, fP, i);
        double* Y = psurf_side_pole(Q, fQ, same ? i : n - 1 - i);
        for (int c = 0; c < 3; ++c) Y[c] = X[c] + P->origin[c] - Q->origin[c];
    }
    // The evaluation cache belongs to the old poles and knots, so it must go after the net is
    // edited.
    free_psurface_eval_data(&Q->eval_cache);
    return 0;
}

// Puts new poles at equal steps on the straight lines between the old ones and repeats each knot n
// times, so the shape stays the same. Both directions are raised when both are linear. The caller
// owns the new psurface.
int raise_linear_psurface_degree(const GCO_Psurface* ps, int n, GCO_Psurface** out)
{
    *out = nullptr;
    if (!ps || !ps->rows || n < 2 || (ps->degree_u != 1 && ps->degree_v != 1) || !ps->uknots ||
        !ps->vknots)
        return -1;
    const bool ru = ps->degree_u == 1, rv = ps->degree_v == 1;
    // Each of the ncols - 1 spans becomes n steps: 3 columns raised to degree 3 give 2 * 3 + 1 =
    // 7.
    const int nc = ru ? (ps->ncols - 1) * n + 1 : ps->ncols;
    const int nr = rv ? (ps->nrows - 1) * n + 1 : ps->nrows;
    // Row r, column c of the raised net from the old one, linear between old poles.
    auto old_at = [&](double r, double c, int k) {
        // On the last row or column the upper neighbour is clamped to the same pole, which keeps
        // the read inside the net; its weight is zero there.
        const int r0 = std::min(static_cast<int>(r), ps->nrows - 1),
                  c0 = std::min(static_cast<int>(c), ps->ncols - 1);
        const int r1 = std::min(r0 + 1, ps->nrows - 1), c1 = std::min(c0 + 1, ps->ncols - 1);
        const double fr = r - r0, fc = c - c0;
        const double a = ps->rows[r0][4 * c0 + k] * (1 - fc) + ps->rows[r0][4 * c1 + k] * fc;
        const double b = ps->rows[r1][4 * c0 + k] * (1 - fc) + ps->rows[r1][4 * c1 + k] * fc;
        return a * (1 - fr) + b * fr;
    };
    std::vector<double> net;
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c)
            for (int k = 0; k < 4; ++k)
                net.push_back(old_at(rv ? static_cast<double>(r) / n : r,
                                     ru ? static_cast<double>(c) / n : c, k));
    // Linear knots 0, 1, 2 with n = 3 become 0, 0, 0, 1, 1, 1, 2, 2, 2. That is 9 knots, matching
    // 7 poles + degree 3 - 1.
    auto knots = [&](const double* k, int count, bool raise) {
        std::vector<double> v;
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < (raise ? n : 1); ++j) v.push_back(k[i]);
        return v;
    };
    const std::vector<double> uk = knots(ps->uknots, ps->ncols + ps->degree_u - 1, ru);
    const std::vector<double> vk = knots(ps->vknots, ps->nrows + ps->degree_v - 1, rv);
    // The raised direction is created with its uniform flag at 0 because its knots are now
    // repeated; a direction left alone keeps its flag.
    const double origin[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
    *out = create_psurface(GCO_PSURFACE_NURBS, ru ? n : ps->degree_u, rv ? n : ps->degree_v, nc, nr,
                           net.data(), ps->aux_value, uk.data(), vk.data(), origin,
                           ru ? 0 : static_cast<int>(ps->uniform_u),
                           rv ? 0 : static_cast<int>(ps->uniform_v), static_cast<int>(ps->rational),
                           static_cast<int>(ps->uclosed), static_cast<int>(ps->vclosed), 0,
                           static_cast<int>(ps->planar));
    return *out ? 0 : -1;
}

namespace {

// A tcyl or srev as a psurface (a tcyl raised to degree 3 when raise is set). null when it cannot be.
GCO_Psurface* swept_as_psurface(GCO_Block* block, int s, bool raise)
{
    GCO_Psurface* ps = nullptr;
    if (const GCO_Tcyl* t = fixer_record<GCO_Tcyl>(block, s, GCO_TCYLINDER)) {
        if (tcyl_to_psurface_linear(t, &ps) != 0 || !ps) return nullptr;
        GCO_Psurface* raised = nullptr;
        // If the raise fails, the linear psurface is still a usable result and is returned
        // instead. The caller owns whichever one comes back.
        if (raise && raise_linear_psurface_degree(ps, 3, &raised) == 0) {
            free_psurface(&ps);
            ps = raised;
        }
        return ps;
    }
    if (const GCO_Srev* r = fixer_record<GCO_Srev>(block, s, GCO_SREVOLUTION))
        if (srev_to_psurface_rational(r, &ps) == 0) return ps;
    return nullptr;
}

// The (u,v) curves of the edge's first face on surface s made again. false when that fails.
bool regenerate_face(GCO_Block* block, const Edge_Data& e, int s)
{
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    for (int k = 0; edge && k < edge->nface && k < 2; ++k) {
        GCO_Face* face = fixer_face(block, edge->faceid[k]);
        if (!face || face->surfid != s) continue;
        // With no curves made yet there is nothing out of date, so this counts as success.
        if (!face->edgecurve || !face->edgecurve[0]) return true;
        const int total = static_cast<int>(face_entry_count(face));
        // The old curves hold parameters of the surface before its conversion, so they are freed
        // before new ones are generated in the same entries.
        for (int i = 0; i < total; ++i)
            if (face->edgecurve[i]) free_pcurve(&face->edgecurve[i]);
        return generate_face_edge_data_alt(block, edge->faceid[k]) == 0;
    }
    return true;
}

} // namespace

// Replaces the swept surface in its slot and starts again. The converted surface is then a
// psurface on its own side, so fix_edge_type0 goes straight to fix_psurf_edge_type0 and cannot
// return here.
int fix_edge_type0_sur(const Edge_Fix& f)
{
    if (fix_solid_debug)
        print_debug_message("fix_edge_type0_sur edge gco_id %d forms %d, %d\n", f.e.edge, f.e.side1,
                            f.e.side2);
    int s = -1;
    GCO_Psurface* ps = nullptr;
    if (is_side(f.e.side1) && (ps = swept_as_psurface(f.block, f.e.surface1, true)))
        s = f.e.surface1;
    if (!ps && is_side(f.e.side2) && (ps = swept_as_psurface(f.block, f.e.surface2, false)))
        s = f.e.surface2;
    if (!ps) return -1;
    // The slot number stays the same, so faces and edges that refer to it now reach the psurface.
    // The old entity is freed before its pointer is overwritten, and the header type must change
    // too, because the dispatch reads the kind from the slot.
    free_gco_entity(f.block->gco_data, s);
    f.block->gco_data[s].entity = ps;
    f.block->gco_data[s].header->entity_type = GCO_PSURFACE;
    if (!regenerate_face(f.block, f.e, s)) return -1;
    return fix_edge_type0(f);
}

namespace {

// A form 5 or 6 at the face's box edge becomes the side there, the surface trimmed to it.
bool trim_to_side(GCO_Block* block, const Edge_Data& e, int s, double iso, int* form)
{
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    UvBox face_box{0, 0, 0, 0}, box{0, 0, 0, 0};
    bool have = false;
    for (int k = 0; edge && k < edge->nface && k < 2 && !have; ++k) {
        const GCO_Face* face = fixer_face(block, edge->faceid[k]);
        if (face && face->surfid == s) have = face_uv_box(face, &face_box) == 0;
    }
    // The test below compares the iso value with the face's box, so without one the form stays as
    // it is.
    if (!have) return false;
    surface_uv_box(block->gco_data, s, &box);
    const bool u = *form == EDGE_SIDE_CONSTANT_U;
    const double lo = u ? face_box.umin : face_box.vmin, hi = u ? face_box.umax : face_box.vmax;
    // The margin is 1% of the face's range. With a face running in u from 0 to 2 the margin is
    // 0.02, so an iso value of 0.01 trims the surface to start at 0.01 and the form becomes
    // EDGE_SIDE_UMIN.
    const double w = 0.01 * (hi - lo);
    const double slo = u ? box.umin : box.vmin, shi = u ? box.umax : box.vmax;
    const int dir = u ? 1 : 2;
    if (std::fabs(iso - lo) < w) {
        trim_surface_at_iso(block, s, dir, 1, iso, shi);
        *form = u ? EDGE_SIDE_UMIN : EDGE_SIDE_VMIN;
        return true;
    }
    if (std::fabs(iso - hi) < w) {
        trim_surface_at_iso(block, s, dir, 2, slo, iso);
        *form = u ? EDGE_SIDE_UMAX : EDGE_SIDE_VMAX;
        return true;
    }
    return false;
}

} // namespace

// Works on a local copy, so the edge table keeps its iso form. The second surface is tried only
// when the first did not change. Each pass turns one iso form into a side before calling
// fix_edge_type0, so the recursion ends.
int fix_edge_type0_tsur(const Edge_Fix& f)
{
    if (fix_solid_debug)
        print_debug_message("fix_edge_type0_tsur edge gco_id %d forms %d, %d\n", f.e.edge,
                            f.e.side1, f.e.side2);
    Edge_Fix g = f;
    bool changed =
        is_iso(g.e.side1) && trim_to_side(f.block, f.e, f.e.surface1, f.e.side_value1, &g.e.side1);
    if (!changed && is_iso(g.e.side2))
        changed = trim_to_side(f.block, f.e, f.e.surface2, f.e.side_value2, &g.e.side2);
    return changed ? fix_edge_type0(g) : -1;
}

int snap_to_psurface_knot(const GCO_Psurface* ps, double* value, int direction, double fraction)
{
    const bool u = direction == 1;
    const double* k = u ? ps->uknots : ps->vknots;
    const int nk = u ? ps->ncols + ps->degree_u - 1 : ps->nrows + ps->degree_v - 1;
    if (!k || nk < 2) return 0;
    std::vector<double> d{k[0]};
    const double range = std::fabs(k[nk - 1] - k[0]);
    // Repeated knots are merged, since a span of zero width would give a window of zero.
    for (int i = 1; i < nk; ++i)
        if (k[i] - d.back() > 1e-7 * range) d.push_back(k[i]);
    if (d.size() < 2) return 0;
    const double x = *value;
    // The first knot has no span below it, so it is tested apart from the loop, using the span
    // above on both sides.
    if (std::fabs(x - d[0]) < fraction * (d[1] - d[0])) {
        *value = d[0];
        return 1;
    }
    for (size_t i = 1; i < d.size(); ++i) {
        const bool below = x <= d[i] && d[i] - x < fraction * (d[i] - d[i - 1]);
        const bool above = i + 1 < d.size() && x >= d[i] && x - d[i] < fraction * (d[i + 1] - d[i]);
        if (below || above) {
            *value = d[i];
            return 1;
        }
    }
    return 0;
}

// Side 1 cuts at low and side 2 at high; the other bound is passed through to the trim.
int trim_surface_at_iso(GCO_Block* block, int s, int direction, int side, double low, double high)
{
    auto trim = [&](double a, double b) {
        return direction == 1 ? trim_surface_u_range(block->gco_data, s, a, b)
                              : trim_surface_v_range(block->gco_data, s, a, b);
    };
    if (const GCO_Psurface* ps = fixer_record<GCO_Psurface>(block, s, GCO_PSURFACE)) {
        double value = side == 1 ? low : high;
        if (snap_to_psurface_knot(ps, &value, direction, 0.001)) {
            // The snapped value is used only if it lies inside the range, so the kept part never
            // grows. With knots 0, 1, 2, a low of 0.9995 is cut at 1 and leaves no sliver before
            // the knot, while 1.0005 would snap outwards to 1 and is therefore cut at 1.0005
            // below.
            if (side == 1 && value > low) {
                const int rc = trim(value, high);
                if (rc != 0) return rc;
                return 0;
            }
            if (side != 1 && value < high) {
                const int rc = trim(low, value);
                if (rc != 0) return rc;
                return 0;
            }
        }
    }
    return trim(low, high);
}
