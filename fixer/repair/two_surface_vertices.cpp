/*
 * Moves vertices shared by two surfaces onto both and makes the edges that meet there follow. The
 * walk places a vertex, refits its boundary edges and goes on to each edge's far vertex, until it
 * meets one already treated or of another kind. The fix_state in the vertex table keeps it from
 * coming back, so it is set before neighbours are visited. Edges along a side or iso line are
 * replaced by the iso curve, while others have their ends bent to the vertex. Changes go straight
 * into the block without rollback, so a failure code can leave earlier vertices and edges altered.
 */
#include "fixer/repair/two_surface_vertices.h"

#include <algorithm>
#include <cmath>

#include "fixer/core/edge_massage.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/repair/repair_support.h"
#include "fixer/repair/vertex_origin_fixers.h"
#include "gco/store/curve_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/projection/iso_line_intersection.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/fixer_codes.h"
#include "runtime/messages.h"

namespace {

const double kTwoPi = 8.0 * std::atan(1.0);

bool is_psurface(GCO_Block* block, int s)
{
    return fixer_slot_type(block, s) == GCO_PSURFACE;
}

bool moved(const double* a, const double* b, double by)
{
    for (int c = 0; c < 3; ++c)
        if (std::fabs(a[c] - b[c]) > by) return true;
    return false;
}

} // namespace

// Each pass replaces both surfaces by their tangent planes at V's feet and steps to the nearest
// point on both planes. V is a local copy: a failed projection returns -1 with the stored vertex
// unmoved, while running out of passes still stores the last V and returns 0.
int vertex_org_s2_type4(GCO_Block* block, const Vertex_Data& v, double t, int* flag)
{
    *flag = 0;
    double V[3], V0[3];
    if (v.nsurfs < 2 || v.capacity < 2 || !read_vertex(block, v.vertex, V)) return -1;
    std::copy(V, V + 3, V0);
    const int s1 = v.surfaces[0], s2 = v.surfaces[1];
    bool converged = false;
    for (int it = 0; it < 10 && !converged; ++it) {
        Surface_Foot f1, f2;
        if (surface_foot(block, s1, V, 1e-9, 0, &f1) != 0 ||
            surface_foot(block, s2, V, 1e-9, 0, &f2) != 0)
            return -1;
        double c = 0, d = 0;
        for (int k = 0; k < 3; ++k) {
            c += (V[k] - f1.foot[k]) * f1.normal[k];
            d += (V[k] - f2.foot[k]) * f2.normal[k];
        }
        // Tested on the first pass only, before any step: a vertex within half of t of both
        // surfaces stays exactly where it is, and flag tells the walk that edges ending there need
        // no pull.
        if (it == 0 && std::fabs(c) < 0.5 * t && std::fabs(d) < 0.5 * t) {
            *flag = 1;
            return 0;
        }
        const double e = std::min(dot3(f1.normal, f2.normal), 1.0), f = 1.0 - e * e;
        // f is the squared sine of the angle between the normals and the divisor of the step
        // below; under 0.01, about 6 degrees, the step would grow out of proportion. Opposed
        // normals are caught too, since e is squared.
        if (f < 0.01) {
            // Nearly parallel planes: the foot on the exact kind, or between both.
            const bool p1 = is_psurface(block, s1), p2 = is_psurface(block, s2);
            for (int k = 0; k < 3; ++k)
                V[k] = p1 != p2 ? (p1 ? f2.foot[k] : f1.foot[k]) : 0.5 * (f1.foot[k] + f2.foot[k]);
            break;
        }
        double step2 = 0;
        for (int k = 0; k < 3; ++k) {
            // Solves c + x + e*y = 0 and d + e*x + y = 0 for the moves x and y along the two
            // normals. With c = 0.32, d = 0 and e = 0.6, f is 0.64, x is -0.5 and y is 0.3, which
            // brings both distances to 0.
            const double s = (d * e - c) / f * f1.normal[k] + (c * e - d) / f * f2.normal[k];
            V[k] += s;
            step2 += s * s;
        }
        converged = step2 < 1e-16;
    }
    if (fix_solid_debug && moved(V, V0, 5e-9))
        print_info_message("vertex %d surfs %d %d type4 %s shift %-.8f  %-.8f  %-.8f\n", v.vertex,
                           s1, s2, converged ? "converged" : "unconverged", V[0] - V0[0],
                           V[1] - V0[1], V[2] - V0[2]);
    write_vertex(block, v.vertex, V);
    return 0;
}

// The record stores poles relative to its origin; here they come out absolute. rational is set
// when a weight differs from the first by more than tol, so equal weights of 2 count as
// non-rational yet are still returned.
Pcurve_Poles pcurve_poles(const GCO_Pcurve* pc, double tol)
{
    Pcurve_Poles out;
    for (int i = 0; i < pc->npoints; ++i) {
        const double* P = pc->points + 4 * i;
        out.points.insert(out.points.end(),
                          {P[0] + pc->origin.x, P[1] + pc->origin.y, P[2] + pc->origin.z});
        out.weights.push_back(P[3]);
        if (std::fabs(P[3] - pc->points[3]) > tol) out.rational = 1;
    }
    return out;
}

// The slot itself is converted, so the block owns the result, and a conic or string is gone even
// if the trim then fails. The trim cuts the record to the edge's stretch, which lets callers treat
// the first and last poles as its ends.
GCO_Pcurve* edge_curve_as_pcurve(GCO_Block* block, int curve_id)
{
    GCO_Pcurve* pc = nullptr;
    switch (fixer_slot_type(block, curve_id)) {
    case GCO_CONIC:
        if (conic_to_pcurve_exact(fixer_record<GCO_Conic>(block, curve_id, GCO_CONIC), &pc) != 0 ||
            !pc)
            return nullptr;
        replace_curve(block, curve_id, GCO_PCURVE, pc);
        break;
    case GCO_STRING:
        if (string_to_pcurve(fixer_record<GCO_String>(block, curve_id, GCO_STRING), &pc) != 0 ||
            !pc)
            return nullptr;
        replace_curve(block, curve_id, GCO_PCURVE, pc);
        break;
    case GCO_PCURVE: break;
    default: return nullptr;
    }
    GCO_Pcurve** slot = reinterpret_cast<GCO_Pcurve**>(&block->gco_data[curve_id].entity);
    if (trim_pcurve(slot) != 0) return nullptr;
    return *slot;
}

int refit_edge_curve_to_vertices(GCO_Block* block, double t, const Edge_Data& e,
                                 const Vertex_Data* vertices)
{
    // When the iso refit fails it may already have moved a vertex or replaced the curve, so the
    // curve and the vertex positions are read only afterwards.
    if (refit_edge_as_iso_curve(block, t, e, vertices) == 0) return 0;
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    if (!edge || !fixer_is_curve(block, edge->curvid)) return -1;
    GCO_Pcurve* pc = edge_curve_as_pcurve(block, edge->curvid);
    double a[3], b[3];
    if (!pc || !pc->knots || pc->npoints < 2 || !read_vertex(block, edge->vertid[0], a) ||
        !read_vertex(block, edge->vertid[1], b))
        return -1;
    Pcurve_Poles p = pcurve_poles(pc, 1e-7);
    std::copy(a, a + 3, p.points.begin());
    std::copy(b, b + 3, p.points.end() - 3);
    std::vector<double> knots(pc->knots, pc->knots + pc->npoints + pc->degree - 1);
    return massage_points_to_surfaces(block, e.surface1, -1, pc, t, pc->npoints, pc->degree,
                                      knots.data(), p.points.data(), p.weights.data(), p.rational,
                                      0, MASSAGE_ON_INTERSECTION);
}

namespace {

// The iso line an edge's (u,v) image lies on: direction (1 constant u, 2
// constant v), its value and the free parameter at each end.
struct Iso_Image {
    int direction = 0;
    double value = 0, free_param[2] = {0, 0};
};

int iso_image(GCO_Block* block, const Edge_Data& e, int curve, Iso_Image* out)
{
    GCO_Pcurve* uv = nullptr;
    double ends[6];
    if (create_edge_curve_alt(block, e.surface1, curve, 1, ends, &uv) != 0 || !uv) return -1;
    int rc = -1;
    // Only a two-pole image can count as an iso line, and one extent must exceed ten times the
    // other. From (0.30, 0) to (0.32, 1), du is 0.02 and dv is 1, giving constant u at 0.31 with
    // free parameters 0 and 1; a slanted or pointlike image gives -1.
    if (uv->npoints == 2) {
        const double us = uv->points[0] + uv->origin.x, vs = uv->points[1] + uv->origin.y;
        const double ue = uv->points[4] + uv->origin.x, ve = uv->points[5] + uv->origin.y;
        const double du = std::fabs(ue - us), dv = std::fabs(ve - vs);
        if (dv > 10.0 * du) {
            *out = Iso_Image{1, 0.5 * (us + ue), {vs, ve}};
            rc = 0;
        } else if (du > 10.0 * dv) {
            *out = Iso_Image{2, 0.5 * (vs + ve), {us, ue}};
            rc = 0;
        }
    }
    free_pcurve(&uv);
    return rc;
}

// The end's vertex moved onto the iso line where its other edge crosses it.
int iso_end_vertex(GCO_Block* block, double t, const Edge_Data& e, int end, Iso_Image* iso)
{
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    const int vid = edge->vertid[end];
    const GCO_Vertex* v = fixer_vertex(block, vid);
    if (!v) return -1;
    double uv[2] = {iso->direction == 1 ? iso->value : iso->free_param[end],
                    iso->direction == 1 ? iso->free_param[end] : iso->value};
    double P[3];
    if (eval_surface_pts(block->gco_data, e.surface1, 1, uv, P) != 0) return -1;
    const double V[3] = {v->org.x, v->org.y, v->org.z};
    // A vertex within t of the iso line's end stays put. A farther one slides along its one other
    // edge, so exactly two edges are required; a third would be left behind by the move.
    if (distance3(P, V) <= t) return 0;
    if (v->ncurves != 2) return -1;
    const int other = v->edgelist[0] == e.edge ? v->edgelist[1] : v->edgelist[0];
    const int oc = edge_curve_id(block, other);
    if (oc < 0) return -1;
    double q[3] = {V[0], V[1], V[2]}, param;
    if (intersect_curve_with_iso_line(block->gco_data[oc].entity, fixer_slot_type(block, oc),
                                      block->gco_data, e.surface1, iso->direction, uv, q, 1e-8,
                                      &param) != 0 ||
        eval_surface_pts(block->gco_data, e.surface1, 1, uv, P) != 0)
        return -1;
    // The caller trims the iso curve with this value, so without the update the curve would stop
    // short of the moved vertex or overrun it.
    iso->free_param[end] = iso->direction == 1 ? uv[1] : uv[0];
    write_vertex(block, vid, P);
    return 0;
}

} // namespace

int refit_edge_as_iso_curve(GCO_Block* block, double t, const Edge_Data& e, const Vertex_Data*)
{
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    const int curve = edge_curve_id(block, e.edge);
    Iso_Image iso;
    if (curve < 0 || iso_image(block, e, curve, &iso) != 0) return -1;
    // Both ends are settled before the old curve is touched, but the first vertex stays moved if
    // the second end fails.
    for (int end = 0; end < 2; ++end)
        if (iso_end_vertex(block, t, e, end, &iso) != 0) return -1;
    int type = 0;
    void* record = nullptr;
    if (extract_iso_curve(block->gco_data, e.surface1, iso.direction, iso.value, 0, &type,
                          &record) != 0 ||
        !record)
        return -1;
    replace_curve(block, edge->curvid, type, record);
    const double a = iso.free_param[0], b = iso.free_param[1];
    const int rc =
        trim_curve_to_range(block->gco_data, edge->curvid, std::min(a, b), std::max(a, b));
    // The trim gets an ascending range, so an edge running from 0.8 to 0.2 is cut to 0.2 to 0.8
    // and then turned to start at its first vertex again.
    if (rc == 0 && a > b) reverse_curve(&block->gco_data[edge->curvid]);
    return rc;
}

namespace {

// An edge vertex_org_s2 refits at a vertex, and the vertex at its other end.
struct S2_Refit {
    int edge_row = -1;
    int other_row = -1;
};

// One vertex's frame of the walk: the edges still to refit.
struct S2_Frame {
    int row = -1;
    int flag = 0; // vertex_org_s2_type4 found it already good
    std::vector<S2_Refit> refits;
    size_t next = 0;
};

int other_end(const Edge_Data& e, int row)
{
    return e.start_vertex == row ? e.end_vertex : e.start_vertex;
}

bool vertex_with(const Fixer_Tables* t, int row, int nsurfs, int ncurves, GCO_Block* block)
{
    // A row outside the table answers false, which ends the walk in that direction. The surface
    // count comes from the table and the edge count from the vertex record; a negative ncurves
    // accepts any count.
    if (row < 0 || row >= t->nvertices) return false;
    const GCO_Vertex* z = fixer_vertex(block, t->vertex_data[row].vertex);
    return z && t->vertex_data[row].nsurfs == nsurfs && (ncurves < 0 || z->ncurves == ncurves);
}

// Steps up to the mark: the vertex placed and the edges to refit chosen.
// 1 when the vertex was already treated (nothing to do).
int s2_place(GCO_Block* block, Fixer_Tables* t, int row, double tol, S2_Frame* f)
{
    Vertex_Data& v = t->vertex_data[row];
    if (v.fix_state == VERTEX_FIX_THROUGH_SURFACES) return 1;
    if (!vertex_with(t, row, 2, 3, block) || v.capacity < 3) return VERTEX_S2_NOT_TWO_SURFACES;
    std::vector<int> boundary;
    int shared = -1;
    for (int k = 0; k < 3; ++k) {
        const int e = v.edges[k];
        if (e < 0 || e >= t->nedges) return VERTEX_S2_NOT_TWO_BOUNDARY;
        (t->edge_data[e].edge_class == EDGE_ONE_SURFACE ? boundary.push_back(e) : void(shared = e));
    }
    if (boundary.size() != 2 || shared < 0) return VERTEX_S2_NOT_TWO_BOUNDARY;
    int marks[2];
    for (int k = 0; k < 2; ++k) {
        const Edge_Data& e = t->edge_data[boundary[k]];
        const int o = other_end(e, row);
        // 0 is an edge on no side, 1 a side edge whose far vertex is still open, 2 a side edge
        // whose far vertex is already fixed. A 2 edge keeps its curve: with one, the vertex goes
        // where that curve crosses the shared edge and only the other edge is refitted; with two,
        // the vertex has no freedom left.
        marks[k] = e.side1 == 0 ? 0
                   : (o < 0 || o >= t->nvertices ||
                      t->vertex_data[o].fix_state < VERTEX_FIX_THROUGH_SURFACES)
                       ? 1
                       : 2;
    }
    if (marks[0] == 2 && marks[1] == 2) return VERTEX_S2_BOTH_FIXED;
    double V0[3], V[3];
    read_vertex(block, v.vertex, V0);
    std::copy(V0, V0 + 3, V);
    f->row = row;
    if (marks[0] == 2 || marks[1] == 2) {
        const int B = boundary[marks[0] == 2 ? 0 : 1], A = boundary[marks[0] == 2 ? 1 : 0];
        const int cx = edge_curve_id(block, t->edge_data[shared].edge);
        const int cb = edge_curve_id(block, t->edge_data[B].edge);
        double par[2];
        if (cx < 0 || cb < 0 ||
            intersect_curves_near_point(block->gco_data[cx].entity, fixer_slot_type(block, cx),
                                        block->gco_data[cb].entity, fixer_slot_type(block, cb), V,
                                        0.01 * tol, par) != 0)
            return VERTEX_S2_CROSSING;
        write_vertex(block, v.vertex, V);
        f->refits.push_back(S2_Refit{A, other_end(t->edge_data[A], row)});
    } else {
        // A failure here leaves the vertex where it was. The position is read back because the
        // call writes to the block, and the two feet below only establish that it projects onto
        // both surfaces of the shared edge.
        vertex_org_s2_type4(block, v, tol, &f->flag);
        read_vertex(block, v.vertex, V);
        Surface_Foot a, b;
        if (surface_foot(block, t->edge_data[shared].surface1, V, 1e-8, 0, &a) != 0)
            return VERTEX_S2_PROJECTION;
        if (surface_foot(block, t->edge_data[shared].surface2, V, 1e-8, 0, &b) != 0)
            return VERTEX_S2_ISO_CURVE;
        for (int e : boundary) f->refits.push_back(S2_Refit{e, other_end(t->edge_data[e], row)});
    }
    v.fix_state = VERTEX_FIX_THROUGH_SURFACES;
    if (fix_solid_debug && moved(V, V0, 1e-8))
        print_debug_message("vertex_org_s2 vertex %d surfs %d %d shift %.8f %.8f %.8f\n", v.vertex,
                            v.surfaces[0], v.surfaces[1], V[0] - V0[0], V[1] - V0[1], V[2] - V0[2]);
    return 0;
}

// The parameters of a conic iso curve put in the edge's order against the old conic.
void orient_conic_params(const GCO_Conic* old_c, GCO_Conic** made, bool v_is_start, double* pv,
                         double* po)
{
    if (old_c && (old_c->type == 'a' || old_c->type == 'e')) {
        const Mat3& a = old_c->orient;
        const Mat3& b = (*made)->orient;
        // Dot product of the third columns of the two orientations, the conics' axes: negative
        // means the new conic turns the other way. Reversing it flips the sense of its parameters,
        // so both ends are negated with it.
        if (a.m[0][2] * b.m[0][2] + a.m[1][2] * b.m[1][2] + a.m[2][2] * b.m[2][2] < 0.0) {
            reverse_conic(made);
            *pv = -*pv;
            *po = -*po;
        }
    }
    // Puts the edge's end past its start on the periodic conic: a start of 5.5 and an end of 0.7
    // become 5.5 and 6.98, an arc of 1.48 across the seam.
    if (v_is_start && *pv > *po) *po += kTwoPi;
    if (!v_is_start && *pv < *po) *pv += kTwoPi;
}

// A boundary edge on a side or iso line of its surface becomes that iso curve.
int s2_refit_iso(GCO_Block* block, const Edge_Data& e, int vrow, const Fixer_Tables* t)
{
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    const int curve = edge_curve_id(block, e.edge);
    const int orow = other_end(e, vrow);
    double V[3], O[3];
    if (!edge || curve < 0 || orow < 0 || orow >= t->nvertices ||
        !read_vertex(block, t->vertex_data[vrow].vertex, V) ||
        !read_vertex(block, t->vertex_data[orow].vertex, O))
        return VERTEX_S2_PROJECTION;
    Surface_Foot fv, fo;
    if (surface_foot(block, e.surface1, V, 1e-8, 0, &fv) != 0 ||
        surface_foot(block, e.surface1, O, 1e-8, 0, &fo) != 0)
        return VERTEX_S2_PROJECTION;
    const int s = e.side1;
    const bool const_u = s == EDGE_SIDE_UMIN || s == EDGE_SIDE_UMAX || s == EDGE_SIDE_CONSTANT_U;
    const bool const_v = s == EDGE_SIDE_VMIN || s == EDGE_SIDE_VMAX || s == EDGE_SIDE_CONSTANT_V;
    if (!const_u && !const_v) return 0;
    const int dir = const_u ? 1 : 2;
    double pv = const_u ? fv.uv[1] : fv.uv[0], po = const_u ? fo.uv[1] : fo.uv[0];
    int type = 0;
    void* record = nullptr;
    // The iso value comes from the foot of V, the vertex just placed, so the new curve passes
    // through that foot; O supplies only the parameter of the other end.
    if (extract_iso_curve(block->gco_data, e.surface1, dir, const_u ? fv.uv[0] : fv.uv[1], 0, &type,
                          &record) != 0 ||
        !record)
        return VERTEX_S2_ISO_CURVE;
    const bool v_is_start = edge->vertid[0] == t->vertex_data[vrow].vertex;
    if (type == GCO_CONIC) {
        GCO_Conic* made = static_cast<GCO_Conic*>(record);
        // Must come before replace_curve, which frees the old conic read here. The reversal works
        // through a pointer to the record, hence the copy back into record.
        orient_conic_params(fixer_record<GCO_Conic>(block, curve, GCO_CONIC), &made, v_is_start,
                            &pv, &po);
        record = made;
    } else if (type == GCO_STRING) {
        double q[3], d;
        const GCO_String* str = static_cast<const GCO_String*>(record);
        // A string is trimmed by positions along itself, so these replace the surface parameters;
        // a failed search falls back to 0 for V and 1 for O.
        if (nearest_point_on_string(str, V, q, &pv, &d) != 0) pv = 0.0;
        if (nearest_point_on_string(str, O, q, &po, &d) != 0) po = 1.0;
    }
    replace_curve(block, curve, type, record);
    const double start = v_is_start ? pv : po, end = v_is_start ? po : pv;
    if (trim_curve_to_range(block->gco_data, curve, std::min(start, end), std::max(start, end)) !=
        0)
        return VERTEX_S2_TRIM;
    if (start > end) reverse_curve(&block->gco_data[curve]);
    return 0;
}

// A boundary edge on no iso line: its end at the vertex pulled onto it.
int s2_refit_end(GCO_Block* block, double tol, const Edge_Data& e, int vrow, const Fixer_Tables* t)
{
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    const int curve = edge_curve_id(block, e.edge);
    double V[3];
    if (!edge || curve < 0 || !read_vertex(block, t->vertex_data[vrow].vertex, V)) return 0;
    const bool at_start = edge->vertid[0] == t->vertex_data[vrow].vertex;
    if (GCO_String* s = fixer_record<GCO_String>(block, curve, GCO_STRING)) {
        double q[3], pos, d;
        if (nearest_point_on_string(s, V, q, &pos, &d) != 0 || s->nsections < 1) return 0;
        GCO_String_Section& sec = s->sections[pos < 0.5 ? 0 : s->nsections - 1];
        if (sec.npts < 1) return 0;
        std::copy(V, V + 3, sec.points + (pos < 0.5 ? 0 : 3 * (sec.npts - 1)));
        return 0;
    }
    GCO_Pcurve** slot = reinterpret_cast<GCO_Pcurve**>(&block->gco_data[curve].entity);
    if (fixer_slot_type(block, curve) != GCO_PCURVE) return 0;
    if (trim_pcurve(slot) != 0) return VERTEX_S2_PCURVE_TRIM;
    GCO_Pcurve* pc = *slot;
    // The pull halves from pole to pole: a cubic with enough poles moves its end pole by the full
    // gap, the next by 1/2 and the third by 1/4. The limit n - 2 keeps the pole at the far end
    // still, so the other vertex does not lose its curve.
    const int n = pc->npoints, w = std::min(pc->degree - 1, n - 2);
    if (n < 2) return 0;
    const int first = at_start ? 0 : n - 1, dir = at_start ? 1 : -1;
    const double* E = pc->points + 4 * first;
    const double d[3] = {V[0] - E[0] - pc->origin.x, V[1] - E[1] - pc->origin.y,
                         V[2] - E[2] - pc->origin.z};
    double f = 1.0;
    for (int i = 0; i <= w; ++i, f *= 0.5)
        for (int c = 0; c < 3; ++c) pc->points[4 * (first + dir * i) + c] += f * d[c];
    // The cached evaluation data was built for the poles before the pull and must go before the
    // curve is evaluated again.
    free_pcurve_eval_data(&pc->eval_cache);
    if (e.curve_gap1 < tol && e.curve_gap2 < tol && e.surface_gap < tol)
        refit_edge_curve_to_vertices(block, tol, e, t->vertex_data);
    return 0;
}

} // namespace

// An explicit stack makes the walk depth first. On a chain of side edges, the neighbour reached
// along one edge finds that edge marked 2 and refits only the other, so the walk moves on in one
// direction. A neighbour's failure ends the whole walk.
int vertex_org_s2(GCO_Block* block, Fixer_Tables* t, int vertex_row, double tol)
{
    if (vertex_row < 0 || vertex_row >= t->nvertices) return VERTEX_S2_NOT_TWO_SURFACES;
    std::vector<S2_Frame> stack(1);
    int rc = s2_place(block, t, vertex_row, tol, &stack[0]);
    if (rc != 0) return rc > 0 ? 0 : rc;
    while (!stack.empty()) {
        S2_Frame& f = stack.back();
        if (f.next == f.refits.size()) {
            stack.pop_back();
            continue;
        }
        // r, row and e are copies, and f must not be used after the push_back below, which may
        // move the frames.
        const S2_Refit r = f.refits[f.next++];
        const int row = f.row;
        const Edge_Data e = t->edge_data[r.edge_row];
        // flag skips only the pull, as an unmoved vertex leaves no new gap; an edge on a side or
        // iso line is rebuilt regardless.
        if (e.side1 >= 1)
            rc = s2_refit_iso(block, e, row, t);
        else if (!f.flag)
            rc = s2_refit_end(block, tol, e, row, t);
        if (rc != 0) return rc;
        // The neighbour along the boundary next, before this vertex's other edge.
        if (vertex_with(t, r.other_row, 2, 3, block)) {
            S2_Frame next;
            rc = s2_place(block, t, r.other_row, tol, &next);
            if (rc < 0) return rc;
            if (rc == 0) stack.push_back(std::move(next));
        } else if (vertex_with(t, r.other_row, 1, -1, block) &&
                   t->vertex_data[r.other_row].fix_state == VERTEX_FIX_ONE_SURFACE) {
            // A neighbour on one surface was fixed while this edge still had its earlier curve, so
            // it is fixed again against the present one.
            const Vertex_Fix_Args a{block, &t->vertex_data[r.other_row], t->edge_data, t->nedges,
                                    tol};
            rc = fix_vertex_org1(a);
            if (rc != 0) return rc;
        }
    }
    return 0;
}
