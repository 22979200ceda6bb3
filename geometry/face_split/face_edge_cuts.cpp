#include "geometry/face_split/face_edge_cuts.h"

#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/record_kinds.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_trim.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_split/degenerate_brep.h"
#include "geometry/face_split/edge_split_points.h"
#include "geometry/face_split/split_params.h"
#include "geometry/face_split/split_slots.h"
#include "geometry/splines/pcurve_bezier.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int kStart = 0;
constexpr int kEnd = 1;
// Slots a cut takes: the new edge, the new vertex, the new 3D curve.
constexpr int kSlotsPerCut = 3;
// Tolerance of the collapse test of a piece at a degenerate end.
constexpr double kCollapseTol = 0.01;

double knot_range(const GCO_Pcurve* pc)
{
    return pcurve_knot(pc, pc->npoints + pc->degree - 2) - pcurve_knot(pc, 0);
}

// The curve cut at t to start (end 0) or end (end 1) there, its knots kept.
void trim_to(GCO_Pcurve** pc, int end, double t)
{
    double a = 0.0, b = 0.0;
    pcurve_param_range(*pc, &a, &b);
    (*pc)->extents[0] = end == kStart ? t : a;
    (*pc)->extents[1] = end == kStart ? b : t;
    (*pc)->trim = 1;
    trim_pcurve_extent(pc);
}

} // namespace

// ---- collapse tests

int uv_stretch_collapses(GCO_Block* block, int surface_id, GCO_Pcurve* uv, double t0, double t1,
                         double tol)
{
    if (!block || !uv) return -1;
    double t[5], P[15], w[10], S[15];
    for (int k = 0; k < 5; ++k) t[k] = t0 + k * (t1 - t0) / 4.0;
    if (eval_pcurve_pts(uv, 5, t, 0, P) != 0) return -1;
    for (int k = 0; k < 5; ++k) {
        w[2 * k] = P[3 * k];
        w[2 * k + 1] = P[3 * k + 1];
    }
    if (eval_surface_pts(block->gco_data, surface_id, 5, w, S) != 0) return -1;
    for (int k = 4; k >= 1; --k)
        if (distance3(S + 3 * k, S) > tol) return 0;
    return 1;
}

int uv_curve_collapses(GCO_Block* block, int surface_id, GCO_Pcurve* uv, double tol)
{
    if (!uv) return -1;
    double a = 0.0, b = 0.0;
    pcurve_param_range(uv, &a, &b);
    return uv_stretch_collapses(block, surface_id, uv, a, b, tol);
}

// ---- closure of pieces on closed surfaces

namespace {

// One closed direction (coordinate index 0 u, 1 v) of a piece brought into [lo, hi].
void bring_into_period(GCO_Pcurve* pc, int coord, double lo, double hi)
{
    const double o = coord == 0 ? pc->origin.x : pc->origin.y;
    const double h = 2.5e-6 * (hi - lo);
    bool inside = false, below = false, above = false;
    for (int k = 0; k < pc->npoints; ++k) {
        const double x = pc->points[4 * k + coord];
        if (x > lo - o + h && x < hi - o - h) inside = true;
        if (x < lo - o - h) below = true;
        if (x > hi - o + h) above = true;
    }
    if (inside || (!below && !above)) return;
    const double shift = below ? hi - lo : lo - hi;
    for (int k = 0; k < pc->npoints; ++k) pc->points[4 * k + coord] += shift;
    free_pcurve_eval_data(&pc->eval_cache);
}

} // namespace

int check_split_edge_closure(GCO_Block* block, int face_id, int slot)
{
    GCO_Face* face = block_face(block, face_id);
    int uclosed = 0, vclosed = 0;
    UvBox box{};
    if (!face ||
        check_surface_closed(block->gco_data, face->surfid, &uclosed, &vclosed, &box) != 0) {
        print_error_message("Error in check for closed surface for edge split\n");
        return -1;
    }
    if (!uclosed && !vclosed) return 0;
    const int total = face_entry_total(face);
    for (int a = slot; a <= slot + 1; ++a) {
        GCO_Pcurve* pc = a >= 0 && a < total && face->edgecurve ? face->edgecurve[a] : nullptr;
        if (!pc || !pc->points) continue;
        if (uclosed) bring_into_period(pc, 0, box.umin, box.umax);
        if (vclosed) bring_into_period(pc, 1, box.vmin, box.vmax);
    }
    return 0;
}

// ---- the cut test of one parameter

namespace {

// Step 2 of the test: r from where s lies on the 3D curve (2 with the end parameter in *E
// when it lies near an end). -1 when the range cannot be had or s lies outside it.
int test_on_3d_curve(GCO_Block* block, int curve3d, double s, double range[2], double* E)
{
    if (block_entity_type(block, curve3d) == GCO_PCURVE) {
        const auto* C = static_cast<GCO_Pcurve*>(block->gco_data[curve3d].entity);
        const double k3 = 1e-6 * knot_range(C);
        pcurve_param_range(C, &range[0], &range[1]);
        int r = 1;
        if (std::fabs(s - range[0]) < k3 || std::fabs(s - range[1]) < k3)
            r = 0;
        else if (std::fabs(s - range[0]) < 100.0 * k3)
            r = 2, *E = range[0];
        else if (std::fabs(s - range[1]) < 100.0 * k3)
            r = 2, *E = range[1];
        return s < range[0] || s > range[1] ? -1 : r;
    }
    if (curve3d >= block->num_ents ||
        curve_param_range(block->gco_data, curve3d, &range[0], &range[1]) != 0)
        return -1;
    return s < range[0] || s > range[1] ? -1 : 1;
}

struct Param_Test {
    GCO_Block* block;
    GCO_Face* face;
    int slot;
    double t;
    int curve3d;
    double s;
    double delta;
};

// Steps 3 and 4: the (u, v) curve's ends, then a near end decided by the 3D distance.
int test_on_uv_curve(const Param_Test& p, int r, const double range[2], double E)
{
    GCO_Pcurve* U = p.face->edgecurve ? p.face->edgecurve[p.slot] : nullptr;
    if (U) {
        double u0 = 0.0, u1 = 0.0;
        pcurve_param_range(U, &u0, &u1);
        const double k = 1e-6 * knot_range(U);
        const bool forward = p.face->direction[p.slot] > 0;
        if (std::fabs(p.t - u0) < k || std::fabs(p.t - u1) < k) return 0;
        if (std::fabs(p.t - u0) < 100.0 * k && p.curve3d >= 0)
            r = 2, E = forward ? range[0] : range[1];
        else if (std::fabs(p.t - u1) < 100.0 * k && p.curve3d >= 0)
            r = 2, E = forward ? range[1] : range[0];
    }
    if (r != 2) return r;
    const double params[2] = {E, p.s};
    double pts[6];
    if (eval_curve_pts(p.block->gco_data, p.curve3d, 2, params, 0, pts) != 0) return -1;
    return distance3(pts, pts + 3) >= 2.2 * p.delta ? 1 : 0;
}

// Step 5: while a partly degenerate face is split, a parameter that is not cut is cut after all
// when the stretch between it and the 3D curve's nearer end shrinks to a point.
bool collapsed_end_stretch(const Param_Test& p, const double range[2])
{
    GCO_Pcurve* U = p.face->edgecurve[p.slot];
    double u0 = 0.0, u1 = 0.0;
    pcurve_param_range(U, &u0, &u1);
    const double tau = units_factor > 1e-4 ? 0.01 / units_factor : 0.01;
    const int dir = p.face->direction[p.slot];
    bool low_part;
    if (std::fabs(p.s - range[1]) > std::fabs(p.s - range[0]))
        low_part = dir > 0;
    else
        low_part = dir < 0;
    const double a = low_part ? u0 : p.t, b = low_part ? p.t : u1;
    return uv_stretch_collapses(p.block, p.face->surfid, U, a, b, tau) == 1;
}

// Step 6: the entry's end nearer t, and the touching end of its neighbour in the loop, put on w.
void snap_ends(const Param_Test& p, int domain, const double* w)
{
    GCO_Face* f = p.face;
    GCO_Pcurve** U = &f->edgecurve[p.slot];
    double u0 = 0.0, u1 = 0.0;
    pcurve_param_range(*U, &u0, &u1);
    const double k = 1e-6 * knot_range(*U);
    const int first = face_domain_start(f, domain), last = first + f->nedges[domain] - 1;
    const int end = std::fabs(p.t - u1) > std::fabs(p.t - u0) ? kStart : kEnd;
    const int j = end == kStart ? (p.slot == first ? last : p.slot - 1)
                                : (p.slot == last ? first : p.slot + 1);
    if (std::fabs(p.t - (end == kStart ? u0 : u1)) > k) trim_to(U, end, p.t);
    move_pcurve_end_point(*U, end, w);
    GCO_Pcurve** V = &f->edgecurve[j];
    if (!*V) return;
    const int vend = 1 - end; // the neighbour's end that touches this one
    double m[2] = {0.0, 0.0};
    pcurve_param_range(*V, &m[0], &m[1]);
    const double kv = 1e-6 * knot_range(*V);
    double foot[3], q = 0.0, d = 0.0;
    if (project_point_to_pcurve_tol(*V, w, 0.01 * kv, foot, &q, &d) == 0 &&
        std::fabs(q - m[vend]) > kv && std::fabs(q - m[vend]) < 0.1 * std::fabs(q - m[1 - vend]))
        trim_to(V, vend, q);
    move_pcurve_end_point(*V, vend, w);
}

} // namespace

int check_edge_split_param(GCO_Block* block, int face_id, int domain, int slot, double t,
                           int curve3d, double s, double delta, const double* w)
{
    GCO_Face* face = block_face(block, face_id);
    if (!face || slot < 0 || slot >= face_entry_total(face)) return -1;
    const Param_Test p{block, face, slot, t, curve3d, s, delta};
    double range[2] = {0.0, 0.0}, E = 0.0;
    int r = 1;
    if (curve3d >= 0) r = test_on_3d_curve(block, curve3d, s, range, &E);
    if (r < 0) return -1;
    r = test_on_uv_curve(p, r, range, E);
    if (r != 0) return r;
    GCO_Pcurve* U = face->edgecurve ? face->edgecurve[slot] : nullptr;
    if (!U) return 0;
    if (degenerate_split_active == 1 && collapsed_end_stretch(p, range)) return 1;
    snap_ends(p, domain, w);
    return 0;
}

// ---- the cutter

namespace {

// What one cut made or changed; the cut under way is undone from it on a failure.
enum Cut_Outcome { CUT_FAILED = -1, NOT_CUT = 0, CUT_WITHOUT_ENTITIES = 1, CUT_MADE = 2 };

struct Cut_Point {
    double w[3] = {0.0, 0.0, 0.0}; // the cut point on the line, (u, v, 0)
    double X[3] = {0.0, 0.0, 0.0}; // the new vertex
    double s = 0.0;                // X's parameter on the 3D curve
    double delta = 0.0;            // distance of the surface point at w from the 3D curve
    int curve3d = -1;
    int new_edge = 0, new_vertex = -1, new_curve = -1;
};

struct Edge_Cut {
    GCO_Block* block;
    int face_id, domain, slot, e;
    double c;
    int edge;                        // the entry's edge; 0 or below for an entry without one
    int other;                       // the face across the edge when it is another face, else -1
    GCO_Face* saved = nullptr;       // the faces as they stood after the last parameter
    GCO_Face* saved_other = nullptr; // finished, put back on a failure
};

GCO_Face* copy_of(GCO_Block* block, int face_id)
{
    GCO_Face* f = block_face(block, face_id);
    return f ? copy_face(&f) : nullptr;
}

void put_back(GCO_Block* block, int face_id, GCO_Face** saved)
{
    if (!*saved) return;
    GCO_Data& s = block->gco_data[face_id];
    free_face(reinterpret_cast<GCO_Face**>(&s.entity));
    s.entity = *saved;
    *saved = nullptr;
}

void release_saved(Edge_Cut* cut)
{
    free_face(&cut->saved);
    free_face(&cut->saved_other);
}

// The faces' state kept as it now stands. false when a copy cannot be made.
bool keep_faces(Edge_Cut* cut)
{
    GCO_Face* f = copy_of(cut->block, cut->face_id);
    GCO_Face* o = cut->other >= 0 ? copy_of(cut->block, cut->other) : nullptr;
    if (!f || (cut->other >= 0 && !o)) {
        free_face(&f);
        free_face(&o);
        return false;
    }
    release_saved(cut);
    cut->saved = f;
    cut->saved_other = o;
    return true;
}

void restore_faces(Edge_Cut* cut)
{
    put_back(cut->block, cut->face_id, &cut->saved);
    if (cut->other >= 0) put_back(cut->block, cut->other, &cut->saved_other);
    release_saved(cut);
}

const GCO_Edge* edge_of(const Edge_Cut& cut)
{
    return static_cast<const GCO_Edge*>(block_record(cut.block, cut.edge, GCO_EDGE));
}

// The face across the edge, when the edge has two faces and the other is not this one.
int other_face_of(const Edge_Cut& cut)
{
    const GCO_Edge* edge = cut.edge > 0 ? edge_of(cut) : nullptr;
    if (!edge || edge->nface != 2) return -1;
    const int o = edge->faceid[0] == cut.face_id ? edge->faceid[1] : edge->faceid[0];
    return o == cut.face_id ? -1 : o;
}

// The curve's point at t moved along the curve onto the line (its tangent decides how far).
void onto_line(const double* D, int e, double c, double* w)
{
    const int ie = e - 1, io = 2 - e;
    double xe = D[ie], xo = D[io];
    const double de = D[3 + ie], dobj = D[3 + io];
    if (std::fabs(de) * 100.0 > std::fabs(dobj)) xo += (c - xe) * dobj / de;
    w[ie] = c;
    w[io] = xo;
    w[2] = 0.0;
}

// The new vertex: the surface point at w, moved along the line towards the 3D curve when the
// surface is a psurface and that brings it nearer.
void place_on_psurface(const Edge_Cut& cut, const GCO_Psurface* ps, Cut_Point* pt, const double* Q)
{
    double D[9];
    if (eval_psurface_pts_derivs(ps, 1, pt->w, D) != 0) return;
    const Vec3 P{D[0], D[1], D[2]}, Su{D[3], D[4], D[5]}, Sv{D[6], D[7], D[8]};
    Vec3 N;
    if (vec_cross_unit(Su, Sv, &N, 1e-7) != 0) {
        for (int k = 0; k < 3; ++k) pt->X[k] = Q[k];
        return;
    }
    const Vec3& T = cut.e == 1 ? Sv : Su;
    const Vec3 d{Q[0] - P.x, Q[1] - P.y, Q[2] - P.z};
    const double nd = point_dot(N, d);
    const Vec3 dt{d.x - nd * N.x, d.y - nd * N.y, d.z - nd * N.z};
    const double tt = point_dot(T, T), dtt = point_dot(dt, T);
    const double lambda = (tt < 1e-11 || 0.1 * std::fabs(dtt) > tt) ? 0.0 : dtt / tt;
    const double Pm[3] = {P.x + lambda * T.x, P.y + lambda * T.y, P.z + lambda * T.z};
    double foot[3], s = 0.0, dm = 0.0;
    if (project_point_to_curve_tol(cut.block->gco_data, pt->curve3d, Pm, 1e-9, foot, &s, &dm) ==
            0 &&
        pt->delta > dm) {
        for (int k = 0; k < 3; ++k) pt->X[k] = Pm[k];
        pt->s = s;
        pt->w[2 - cut.e] += lambda;
    }
}

// Steps 1 to 3: the cut point on the line, and for an entry with an edge its 3D point, its
// parameter on the 3D curve and the three new slots (made ready). -1 after the message.
int locate_cut(const Edge_Cut& cut, int next, double t, Cut_Point* pt)
{
    GCO_Face* face = block_face(cut.block, cut.face_id);
    GCO_Pcurve* U = face && face->edgecurve ? face->edgecurve[cut.slot] : nullptr;
    double D[6];
    if (!U || eval_pcurve_derivs_by_kind(U, 1, &t, 0, D) != 0) {
        print_error_message("Error in evaluation of edge curve split point\n");
        return -1;
    }
    onto_line(D, cut.e, cut.c, pt->w);
    if (cut.edge <= 0) {
        pt->new_edge = cut.edge; // the new piece names what the entry names
        return 0;
    }
    const GCO_Edge* edge = edge_of(cut);
    if (!edge || room_for_slots(cut.block, next, kSlotsPerCut) != 0) {
        print_error_message("Error - Out of Memory for gco block processing\n");
        return -1;
    }
    pt->curve3d = edge->curvid;
    pt->new_edge = next, pt->new_vertex = next + 1, pt->new_curve = next + 2;
    GCO_Data* slots = cut.block->gco_data;
    double P[3], Q[3];
    if (eval_surface_pts(slots, face->surfid, 1, pt->w, P) != 0) {
        print_error_message("Error in evaluation of edge curve surface point\n");
        return -1;
    }
    if (project_point_to_curve_tol(slots, pt->curve3d, P, 1e-9, Q, &pt->s, &pt->delta) != 0) {
        print_error_message("Error in evaluation of geometry curve split point\n");
        return -1;
    }
    for (int k = 0; k < 3; ++k) pt->X[k] = P[k];
    const auto* ps =
        static_cast<const GCO_Psurface*>(block_record(cut.block, face->surfid, GCO_PSURFACE));
    if (pt->delta > 1e-9 && ps) place_on_psurface(cut, ps, pt, Q);
    return 0;
}

// Step 7: at an end of the 3D curve, while a partly degenerate face is split, a piece that
// shrinks to a point keeps no edge. 1 when that was so (nothing more is made), 0 when the cut
// goes on, -1 when the test cannot evaluate.
int degenerate_end(const Edge_Cut& cut, const Cut_Point& pt)
{
    double s0 = 0.0, s1 = 0.0;
    if (degenerate_split_active != 1 ||
        curve_param_range(cut.block->gco_data, pt.curve3d, &s0, &s1) != 0)
        return 0;
    const double eps = 1e-6 * (s1 - s0);
    GCO_Face* f = block_face(cut.block, cut.face_id);
    const int i = cut.slot, dir = f->direction[i];
    const bool at_start = pt.s < s0 + eps;
    if (!at_start && !(pt.s > s1 - eps)) return 0;
    const int piece = at_start ? (dir > 0 ? i : i + 1) : (dir < 0 ? i : i + 1);
    const int r = uv_curve_collapses(cut.block, f->surfid, f->edgecurve[piece], kCollapseTol);
    if (r < 0) {
        print_error_message("Error in evaluation of edge curve surface point\n");
        return -1;
    }
    if (r == 0) return 0;
    if (at_start) {
        const int keep = piece == i ? i + 1 : i; // the other piece takes the edge
        f->edgeptr[keep] = cut.edge;
    }
    f->edgeptr[piece] = 0;
    return 1;
}

// Step 9: the edge's (u, v) curve in the face across it cut at the new vertex.
int cut_other_use(Edge_Cut* cut, const Cut_Point& pt)
{
    const GCO_Edge* edge = edge_of(*cut);
    const int o = edge->faceid[0] == cut->face_id ? edge->faceid[1] : edge->faceid[0];
    GCO_Face* of = block_face(cut->block, o);
    int use = -1, domain = -1;
    for (int d = 0; of && use < 0 && d < of->ndom; ++d)
        for (int k = face_domain_start(of, d);
             use < 0 && k < face_domain_start(of, d) + of->nedges[d]; ++k)
            if (of->edgeptr[k] == cut->edge &&
                (o != cut->face_id || (k != cut->slot && k != cut->slot + 1)))
                use = k, domain = d;
    if (use < 0) { // a face that does not list the edge: it cannot follow the cut
        print_error_message("Failure in splitting of seam edge face\n");
        return -1;
    }
    double s = 0.0;
    GCO_Pcurve* uv = of->edgecurve ? of->edgecurve[use] : nullptr;
    if (uv && eval_face_edge_points(cut->block->gco_data, of->surfid, uv, pt.X, &s) != 0) {
        print_error_message("Failure in splitting of seam edge next edge\n");
        return -1;
    }
    if (split_face_edge_uv_curve(cut->block, o, domain, use, s, pt.new_edge) != 0) {
        print_error_message("Failure in splitting of seam edge face\n");
        return -1;
    }
    if (o == cut->face_id && use < cut->slot) ++cut->slot; // the entry moved up behind it
    return check_split_edge_closure(cut->block, o, use);
}

// The 3D side of a cut, kept to be put back when a later step fails.
struct Cut_Undo {
    void* curve = nullptr; // the 3D curve's record before the cut
    int curve_type = 0;
    bool curve_cut = false;
    bool edge_cut = false;
    int end_vertex = -1;
};

void undo_3d(const Edge_Cut& cut, const Cut_Point& pt, Cut_Undo* u)
{
    GCO_Data* slots = cut.block->gco_data;
    if (u->curve_cut) {
        free_entity_record(u->curve_type, &slots[pt.curve3d].entity);
        slots[pt.curve3d].entity = u->curve;
        u->curve = nullptr;
    }
    free_entity_record(u->curve_type, &u->curve);
    auto* edge = static_cast<GCO_Edge*>(block_record(cut.block, cut.edge, GCO_EDGE));
    if (u->edge_cut && edge) {
        edge->vertid[1] = u->end_vertex;
        auto* v = static_cast<GCO_Vertex*>(block_record(cut.block, u->end_vertex, GCO_VERTEX));
        for (int k = 0; v && v->edgelist && k < v->ncurves; ++k)
            if (v->edgelist[k] == pt.new_edge) v->edgelist[k] = cut.edge;
    }
    empty_slot(cut.block, pt.new_edge, GCO_EDGE);
    empty_slot(cut.block, pt.new_vertex, GCO_VERTEX);
    empty_slot(cut.block, pt.new_curve, u->curve_type);
}

// Whether the new slot got the header, relations and attributes of the slot it was made from
// (the edge split makes them without reporting a copy that failed).
bool copied_in_full(const GCO_Data& from, const GCO_Data& to)
{
    return to.entity && to.header && (to.relations || !from.relations) &&
           (to.attributes || !from.attributes);
}

// Steps 8 and 10 (with 9 between): the 3D curve cut at s, the use across the edge cut, the new
// edge and vertex made. -1 after the message, with the 3D side as it was.
int cut_3d(Edge_Cut* cut, const Cut_Point& pt)
{
    GCO_Data* slots = cut->block->gco_data;
    Cut_Undo u;
    u.curve_type = slots[pt.curve3d].header->entity_type;
    u.curve = gco_copy_entity(u.curve_type, slots[pt.curve3d].entity);
    if (!u.curve || split_curve_at_param(slots, pt.curve3d, pt.new_curve, pt.s) != 0) {
        print_error_message("Failure in splitting of edge geometry curve\n");
        undo_3d(*cut, pt, &u);
        return -1;
    }
    u.curve_cut = true;
    if (u.curve_type == GCO_PCURVE) {
        auto* a = static_cast<GCO_Pcurve*>(slots[pt.curve3d].entity);
        auto* b = static_cast<GCO_Pcurve*>(slots[pt.new_curve].entity);
        a->closed = 0;
        b->closed = 0;
        move_pcurve_end_point(a, kEnd, pt.X);
        move_pcurve_end_point(b, kStart, pt.X);
    }
    if (edge_of(*cut)->nface == 2 && cut_other_use(cut, pt) != 0) {
        undo_3d(*cut, pt, &u);
        return -1;
    }
    u.end_vertex = edge_of(*cut)->vertid[1];
    u.edge_cut = true;
    const Vec3 X{pt.X[0], pt.X[1], pt.X[2]};
    const int start_vertex = edge_of(*cut)->vertid[0];
    if (split_edge_entity(slots, cut->edge, pt.new_curve, X, pt.new_edge, pt.new_vertex,
                          cut->block->max_ents) != 0 ||
        !copied_in_full(slots[cut->edge], slots[pt.new_edge]) ||
        !copied_in_full(slots[start_vertex], slots[pt.new_vertex])) {
        print_error_message("Failure in splitting of face edge\n");
        undo_3d(*cut, pt, &u);
        return -1;
    }
    free_entity_record(u.curve_type, &u.curve);
    return 0;
}

// One parameter, in the steps of the cut.
Cut_Outcome cut_at(Edge_Cut* cut, int next, double t)
{
    Cut_Point pt;
    if (locate_cut(*cut, next, t, &pt) != 0) return CUT_FAILED;
    const int r = check_edge_split_param(cut->block, cut->face_id, cut->domain, cut->slot, t,
                                         pt.curve3d, pt.s, pt.delta, pt.w);
    if (r < 0) print_error_message("Failure in edge split parameter check\n");
    if (r <= 0) return r < 0 ? CUT_FAILED : NOT_CUT;
    if (split_face_edge_uv_curve(cut->block, cut->face_id, cut->domain, cut->slot, t,
                                 pt.new_edge) != 0) {
        print_error_message("Failure in splitting of face edge\n");
        return CUT_FAILED;
    }
    GCO_Face* f = block_face(cut->block, cut->face_id);
    if (f->edgecurve[cut->slot]) move_pcurve_end_point(f->edgecurve[cut->slot], kEnd, pt.w);
    if (f->edgecurve[cut->slot + 1])
        move_pcurve_end_point(f->edgecurve[cut->slot + 1], kStart, pt.w);
    if (cut->edge <= 0) return CUT_WITHOUT_ENTITIES;
    const int d = degenerate_end(*cut, pt);
    if (d != 0) return d < 0 ? CUT_FAILED : CUT_WITHOUT_ENTITIES;
    return cut_3d(cut, pt) == 0 ? CUT_MADE : CUT_FAILED;
}

double range_start(GCO_Block* block, int face_id, int slot)
{
    GCO_Face* f = block_face(block, face_id);
    double a = 0.0, b = 0.0;
    if (f && f->edgecurve && f->edgecurve[slot]) pcurve_param_range(f->edgecurve[slot], &a, &b);
    return a;
}

} // namespace

int cut_edge_at_split_params(GCO_Block* block, int face_id, int* num_ents, int n,
                             const double* params, int domain, int slot, int e, double c,
                             Edge_Cut_Span* span)
{
    GCO_Face* face = block_face(block, face_id);
    if (span) *span = Edge_Cut_Span{slot, 0};
    const int first = face_domain_start(face, domain);
    if (!face || !num_ents || first < 0 || slot < first || slot >= first + face->nedges[domain] ||
        (e != 1 && e != 2))
        return -1;
    if (n < 1) return 0;
    Edge_Cut cut{block, face_id, domain, slot, e, c, face->edgeptr[slot], -1};
    cut.other = other_face_of(cut);
    if (!keep_faces(&cut)) {
        print_error_message("Failure in splitting of face edge\n");
        return -1;
    }
    int pieces = 0;
    double shift = 0.0; // a piece's knots start at 0 again after a cut: the rest follow it
    for (int p = n - 1; p >= 0; --p) {
        const double before = range_start(block, face_id, cut.slot);
        const Cut_Outcome r = cut_at(&cut, *num_ents, params[p] + shift);
        if (r == CUT_FAILED) {
            restore_faces(&cut);
            return -1;
        }
        if (r != NOT_CUT) {
            ++pieces;
            shift += range_start(block, face_id, cut.slot) - before;
        }
        if (r == CUT_MADE) count_slots(block, num_ents, kSlotsPerCut);
        if (p > 0 && !keep_faces(&cut)) { // what stands now is consistent: it stays
            print_error_message("Failure in splitting of face edge\n");
            release_saved(&cut);
            return -1;
        }
    }
    release_saved(&cut);
    if (span) *span = Edge_Cut_Span{cut.slot, pieces};
    return 0;
}
