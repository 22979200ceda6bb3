/*
 * Repairs two kinds of face loop: a loop of one single edge is split in two, and a null edge whose
 * (u,v) curve has real length in space is given an edge, vertex and curve of its own. Both take
 * three ids at *next for each repair and advance it, so repairs already made stay when a later one
 * returns -1. The split needs the same 3D point as a parameter on each face's own (u,v) curve,
 * which invert_point_on_face_edge finds by sampling and then narrowing a bracket of three samples.
 */
#include "catia4/read/solids/brep/face_repairs/face_split_repair.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/face_repairs/vertex_refit.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/conversion/uv_curves.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int STEPS_PER_SPAN = 5;
constexpr int MAX_ITERATIONS = 15;
// Compared with squared distances, so a chord of about 1e-3 or shorter counts as flat.
constexpr double FLAT_BRACKET = 1e-6;
constexpr double CONVERGED = 1e-5;
constexpr double NULL_EDGE_TOL_MM = 1e-4;
constexpr int IDS_PER_REPAIR = 3;

double dot_diff(const double* T, const double* a, const double* b, const double* c)
{
    // (T - a) . (c - b)
    return (T[0] - a[0]) * (c[0] - b[0]) + (T[1] - a[1]) * (c[1] - b[1]) +
           (T[2] - a[2]) * (c[2] - b[2]);
}

// The squared distance, so limits compared with it must be squared too.
double sq(const double* a, const double* b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
           (a[2] - b[2]) * (a[2] - b[2]);
}

// The surface point of the (u,v) curve at t; false after its message.
bool surface_point(GCO_Block* block, int surface, GCO_Pcurve* uv, double t, double* P,
                   const char* surface_message)
{
    double p[3];
    if (eval_pcurve_pts(uv, 1, &t, 0, p) != 0) {
        print_error_message("Error: in evaluation of face edge curve points\n");
        return false;
    }
    const double at[2] = {p[0], p[1]};
    if (eval_surface_pts(block->gco_data, surface, 1, at, P) != 0) {
        print_error_message("%s", surface_message);
        return false;
    }
    return true;
}

enum Bracket_Case { AT_FIRST, AT_LAST, INSIDE };

// Three neighbouring samples in rising parameter order with their surface points. The kind is
// fixed when the search starts, while update_bracket keeps the latest estimate in the middle.
struct Bracket {
    double t[3];
    double P[3][3];
    Bracket_Case kind;
};

double next_estimate(const Bracket& b, const double* T)
{
    const double* P0 = b.P[0];
    const double* P1 = b.P[1];
    const double* P2 = b.P[2];
    double den = 0.0, s = 0.0;
    switch (b.kind) {
    case AT_FIRST:
        // Projects T on the chord from P0 to P1 and carries the fraction over to the parameter:
        // with t 0 and 0.2 and T level with a quarter of the chord, s is 0.25 and the estimate
        // 0.05. The flat test comes first because den is the divisor.
        den = sq(P1, P0);
        if (den <= FLAT_BRACKET) return b.t[0];
        s = dot_diff(T, P0, P0, P1) / den;
        return b.t[0] + s * (b.t[1] - b.t[0]);
    case AT_LAST:
        den = sq(P2, P1);
        if (den <= FLAT_BRACKET) return b.t[1];
        s = dot_diff(T, P1, P1, P2) / den;
        return b.t[1] + s * (b.t[1] - b.t[0]);
    default:
        den = sq(P2, P0);
        // Returning the middle parameter ends the search, since the caller's previous estimate is
        // that same value and the difference becomes 0.
        if (den <= FLAT_BRACKET) return b.t[1];
        s = dot_diff(T, P1, P1, P2) / den;
        return b.t[1] + s * (b.t[2] - b.t[0]);
    }
}

void update_bracket(Bracket& b, double t, const double* P)
{
    auto take = [&](int into, double tv, const double* pv) {
        b.t[into] = tv;
        for (int c = 0; c < 3; ++c) b.P[into][c] = pv[c];
    };
    // The old middle is moved to an end before the new sample overwrites it. From 0, 0.2, 0.4 an
    // estimate of 0.05 gives 0, 0.05, 0.2; one of 0.35 gives 0.2, 0.35, 0.4; one of 0.22 lies near
    // the middle and replaces only that.
    if (t < 0.5 * (b.t[0] + b.t[1])) {
        take(2, b.t[1], b.P[1]);
        take(1, t, P);
    } else if (t > 0.5 * (b.t[1] + b.t[2])) {
        take(0, b.t[1], b.P[1]);
        take(1, t, P);
    } else {
        take(1, t, P);
    }
}

// The samples of the search: the first distinct knot, then five steps across every span.
bool samples_of(GCO_Pcurve* uv, std::vector<double>* t)
{
    int m = 0;
    double* k = distinct_knot_values(uv->knots, uv->npoints + uv->degree - 1, uv->degree, &m);
    // Two distinct knots are the least that make a span, and they already give 6 samples, so the
    // caller can count on the three its bracket needs. Three knots give 11. The knot array belongs
    // to this function and is freed on both ways out.
    if (!k || m < 2) {
        std::free(k);
        return false;
    }
    t->push_back(k[0]);
    for (int j = 1; j < m; ++j)
        for (int q = 1; q <= STEPS_PER_SPAN; ++q)
            t->push_back(k[j - 1] + q * (k[j] - k[j - 1]) / STEPS_PER_SPAN);
    std::free(k);
    return true;
}

} // namespace

int invert_point_on_face_edge(GCO_Block* block, int surface, GCO_Pcurve* uv, const double* T,
                              double* result)
{
    std::vector<double> t;
    if (!uv || uv->kind != 'n' || !uv->knots || !uv->points || !brep_is_surface(block, surface) ||
        !samples_of(uv, &t))
        return -1;
    const int n = static_cast<int>(t.size());
    std::vector<double> p(3 * static_cast<size_t>(n)), uv2(2 * static_cast<size_t>(n)),
        S(3 * static_cast<size_t>(n));
    if (eval_pcurve_pts(uv, n, t.data(), 0, p.data()) != 0) {
        print_error_message("Error: in evaluation of face edge curve points\n");
        return -1;
    }
    // The curve points come three values apiece and the surface evaluator takes pairs, so the
    // third value is dropped.
    for (int i = 0; i < n; ++i) {
        uv2[2 * i] = p[3 * i];
        uv2[2 * i + 1] = p[3 * i + 1];
    }
    if (eval_surface_pts(block->gco_data, surface, n, uv2.data(), S.data()) != 0) {
        print_error_message("Eror in evaluation of surface points for face edge\n");
        return -1;
    }
    int nearest = 0;
    // The strict comparison keeps the lowest parameter among equally near samples, so on a closed
    // edge whose ends both meet T exactly the start is chosen.
    for (int i = 1; i < n; ++i)
        if (sq(&S[3 * i], T) < sq(&S[3 * nearest], T)) nearest = i;
    Bracket b;
    b.kind = nearest == 0 ? AT_FIRST : nearest == n - 1 ? AT_LAST : INSIDE;
    // The bracket must stay within the samples: of 11, nearest 4 takes 3 to 5, nearest 0 takes 0
    // to 2 and nearest 10 takes 8 to 10.
    const int from = b.kind == AT_FIRST ? 0 : b.kind == AT_LAST ? n - 3 : nearest - 1;
    for (int k = 0; k < 3; ++k) {
        b.t[k] = t[from + k];
        for (int c = 0; c < 3; ++c) b.P[k][c] = S[3 * (from + k) + c];
    }
    double previous = b.t[1], estimate = previous;
    for (int it = 0; it < MAX_ITERATIONS; ++it) {
        estimate = next_estimate(b, T);
        if (std::fabs(estimate - previous) < CONVERGED) {
            *result = 0.5 * (estimate + previous);
            return 0;
        }
        previous = estimate;
        double P[3];
        if (!surface_point(block, surface, uv, estimate, P,
                           "Error: in evaluation of surface points for face edge\n"))
            return -1;
        update_bracket(b, estimate, P);
    }
    *result = estimate;
    // Running out of iterations is not an error: the last estimate is handed back with status 0.
    return 0;
}

namespace {

// The neighbour face of a shared edge split at the same 3D point.
int split_neighbour(GCO_Block* block, int face_id, int edge, const double* S, int new_edge,
                    int curve_he_id)
{
    const GCO_Edge* e = brep_edge(block, edge);
    // An edge without exactly two faces has no neighbour to keep in step, and a face that meets
    // itself along the edge is passed over below.
    if (!e || e->nface != 2) return 0;
    const int other = e->faceid[0] == face_id ? e->faceid[1] : e->faceid[0];
    GCO_Face* f = brep_face(block, other);
    if (!f || other == face_id) return 0;
    for (int d = 0, s = 0; d < f->ndom; s += f->nedges[d], ++d)
        for (int k = s; k < s + f->nedges[d]; ++k) {
            if (f->edgeptr[k] != edge) continue;
            double t = 0.0;
            // The neighbour has its own (u,v) curve for the edge, with its own parameter, so the
            // 3D point is inverted again instead of reusing the first face's t.
            if (invert_point_on_face_edge(block, f->surfid, f->edgecurve[k], S, &t) != 0) {
                print_error_message("Error: in evaluation of single edge split point");
                print_message_continuation(" - catia curve id %d\n", curve_he_id);
                return -1;
            }
            if (split_face_edge_uv_curve(block, other, d, k, t, new_edge) != 0) {
                print_error_message("Failure in splitting of single edge face\n");
                return -1;
            }
            // Leaves at the first match, because f and the loop counters were read before the
            // split changed the face.
            return 0;
        }
    return 0;
}

// One single-edge loop at slot k of domain d split at its curve's end.
int split_loop(GCO_Block* block, int face_id, int d, int k, int* next)
{
    GCO_Face* f = brep_face(block, face_id);
    const int edge = f->edgeptr[k];
    const GCO_Edge* e = brep_edge(block, edge);
    const int n = *next;
    if (!e || !brep_is_curve(block, e->curvid) || !brep_room(block, n, IDS_PER_REPAIR)) return -1;
    const int c = e->curvid;
    const int he = block->gco_data[c].he_id;
    // The ids are n for the second curve, n + 1 for the new edge and n + 2 for the new vertex:
    // from *next = 120 they are 120, 121 and 122, and *next ends at 123. If a step after the curve
    // division fails, *next stays at n + 1 and so keeps the new curve.
    for (int id = n; id < n + IDS_PER_REPAIR; ++id) empty_brep_slot(block->gco_data, id);
    // The guard lives until the function returns, so the neighbour's split in the return statement
    // still sees the new ids counted.
    Counted_Slots counted(block, n + IDS_PER_REPAIR);
    if (split_curve_in_two(block->gco_data, c, n) != 0) {
        print_error_message("Error: in curve division for single edge face");
        print_message_continuation(" catia id %d\n", he);
        return -1;
    }
    *next = n + 1;
    const double one = 1.0;
    // The curve in slot c now ends at the division, so its point at parameter 1 is the place where
    // the edge and both faces' (u,v) curves are to be split.
    double S[3];
    if (eval_curve_pts(block->gco_data, c, 1, &one, 1, S) != 0) {
        print_error_message("Error: in evaluation of single edge curve catia id %d\n", he);
        return -1;
    }
    double t = 0.0;
    if (invert_point_on_face_edge(block, f->surfid, f->edgecurve[k], S, &t) != 0) {
        print_error_message("Error: in evaluation of single edge split point catia curve id %d\n",
                            he);
        return -1;
    }
    // The new edge and vertex first: the (u,v) split names the new edge.
    if (split_edge_entity(block->gco_data, edge, n, Vec3{S[0], S[1], S[2]}, n + 1, n + 2,
                          block->max_ents) != 0 ||
        split_face_edge_uv_curve(block, face_id, d, k, t, n + 1) != 0) {
        print_error_message("Failure in splitting of single edge face\n");
        return -1;
    }
    *next = n + IDS_PER_REPAIR;
    return split_neighbour(block, face_id, edge, S, n + 1, he);
}

} // namespace

int split_single_edge_faces(int face_id, GCO_Block* block, int* next)
{
    for (int d = 0, s = 0;; ++d) {
        // The face is looked up afresh for each domain, and its edge count is read again after a
        // split. If domain 0 has grown from one edge to two, domain 1 starts at slot 2; the old
        // count would point into the middle of domain 0.
        const GCO_Face* f = brep_face(block, face_id);
        if (!f || d >= f->ndom) return 0;
        if (f->nedges[d] == 1 && f->edgeptr[s] > 0 && split_loop(block, face_id, d, s, next) != 0)
            return -1;
        s += brep_face(block, face_id)->nedges[d];
    }
}

namespace {

// P0 and P1 are the surface points at the start and end of the null edge's (u,v) curve; before and
// after are the slots next to it in the loop, wrapped at its ends.
struct Null_Edge {
    int slot, before, after; // face-wide slots
    double P0[3], P1[3];
};

// A real edge for the null edge: curve C, vertex V and edge E at the next ids.
void rebuild_one(GCO_Block* block, int face_id, const Null_Edge& z, GCO_Pcurve* curve, int* next)
{
    // Needs has_neighbours to have succeeded, since the neighbouring edges and the shared vertex
    // are used without a test, and three emptied slots at *next. The curve passes to slot C, so
    // the caller must not free it afterwards.
    GCO_Face* f = brep_face(block, face_id);
    GCO_Data* slots = block->gco_data;
    const int E = *next, V = E + 1, C = E + 2;
    const int q_edge = f->edgeptr[z.after];
    GCO_Edge* p = brep_edge(block, f->edgeptr[z.before]);
    GCO_Edge* q = brep_edge(block, q_edge);
    const int Vp = loop_end_vertex(p, f->direction[z.before]);
    GCO_Vertex* vp = brep_vertex(block, Vp);
    // The vertex both neighbours shared moves to the start of the null edge, and the new vertex V
    // takes the other end, so the loop runs p, Vp, E, V, q.
    vp->org = Vec3{z.P0[0], z.P0[1], z.P0[2]};
    for (int i = 0; i < vp->ncurves; ++i)
        if (vp->edgelist[i] == q_edge) {
            // The following edge no longer starts at Vp, so E takes its place in the list. Only
            // one entry is replaced: in a loop of two slots the edges before and after are the
            // same one, which still ends at Vp.
            vp->edgelist[i] = E;
            break;
        }
    // The start of an edge used forwards is vertid[0], and of one used backwards vertid[1].
    q->vertid[f->direction[z.after] >= 1 ? 0 : 1] = V;
    const int32_t edges[2] = {E, q_edge}, faces[2] = {face_id, -1}, ends[2] = {Vp, V};
    slots[V].entity = create_vertex(GCO_VERTEX_FULL, z.P1, vp->solid, 2, edges);
    slots[E].entity = create_edge(GCO_EDGE_FULL, C, 1, faces, ends);
    slots[C].entity = curve;
    f->edgeptr[z.slot] = E;
    f->direction[z.slot] = 1;
    slots[E].header = copy_entity_header(&slots[q_edge].header);
    slots[V].header = copy_entity_header(&slots[Vp].header);
    slots[V].he_id = 0;
    slots[C].header = copy_entity_header(&slots[Vp].header);
    // The header was copied from a vertex, so its type must be changed or brep_is_curve would
    // reject the slot.
    if (slots[C].header) slots[C].header->entity_type = GCO_PCURVE;
    *next = E + IDS_PER_REPAIR;
    // This comes last because brep_edge and brep_vertex find a slot only when both its record and
    // its header are in place.
    snap_vertex_edge_ends(block, Vp);
    snap_vertex_edge_ends(block, V);
}

// The null edge's neighbours in its loop: real edges with vertices on both sides.
bool has_neighbours(GCO_Block* block, const GCO_Face* f, int s, int n, Null_Edge* z)
{
    // With one slot the null edge would be its own neighbour. With two, before and after are the
    // same slot, which is allowed.
    if (n < 2) return false;
    const int k = z->slot - s;
    z->before = s + (k + n - 1) % n;
    z->after = s + (k + 1) % n;
    const GCO_Edge* p = brep_edge(block, f->edgeptr[z->before]);
    const GCO_Edge* q = brep_edge(block, f->edgeptr[z->after]);
    return p && q && brep_vertex(block, loop_end_vertex(p, f->direction[z->before])) &&
           brep_slot_type(block, f->edgeptr[z->after]) == GCO_EDGE;
}

} // namespace

int rebuild_null_face_edges(int face_id, GCO_Block* block, int* next)
{
    // Turns the millimetre limit into model units: a units_factor of 1000 gives 1e-7.
    const double tol = NULL_EDGE_TOL_MM / units_factor;
    const GCO_Face* f = brep_face(block, face_id);
    if (!f) return 0;
    for (int d = 0, s = 0; d < f->ndom; s += f->nedges[d], ++d)
        for (int k = s; k < s + f->nedges[d]; ++k) {
            // An edge id of 0 marks the null edge; without a (u,v) curve there is nothing to
            // measure or rebuild.
            if (f->edgeptr[k] != 0 || !f->edgecurve || !f->edgecurve[k]) continue;
            Null_Edge z{k, 0, 0, {0, 0, 0}, {0, 0, 0}};
            double ends[6];
            if (pcurve_end_points(f->edgecurve[k], ends) != 0) return -1;
            // The end points come as three values each, so the second u and v are at 3 and 4.
            const double uv[4] = {ends[0], ends[1], ends[3], ends[4]};
            double P[6];
            if (!brep_is_surface(block, f->surfid) ||
                eval_surface_pts(block->gco_data, f->surfid, 2, uv, P) != 0)
                return -1;
            for (int c = 0; c < 3; ++c) {
                z.P0[c] = P[c];
                z.P1[c] = P[3 + c];
            }
            // Ends that meet in space within the tolerance are a true null edge, such as a pole,
            // and it stays as it is.
            if (sq(z.P0, z.P1) <= tol * tol || !has_neighbours(block, f, s, f->nedges[d], &z))
                continue;
            GCO_Pcurve* curve = nullptr;
            if (uv_pcurve_to_model_curve(f->edgecurve[k], &block->gco_data[f->surfid], tol,
                                         &curve) != 0) {
                // A curve that cannot be converted leaves this null edge unrepaired without
                // failing the face; whatever was built so far is freed, as no slot owns it yet.
                if (curve) free_pcurve(&curve);
                continue;
            }
            if (!brep_room(block, *next, IDS_PER_REPAIR)) {
                free_pcurve(&curve);
                return -1;
            }
            // Emptying comes before filling because rebuild_one overwrites the pointers, and
            // anything still held there would be lost.
            for (int id = *next; id < *next + IDS_PER_REPAIR; ++id)
                empty_brep_slot(block->gco_data, id);
            rebuild_one(block, face_id, z, curve, next);
            // The new edge goes into the null edge's own slot, so the loop's counts and the
            // positions s and k still hold.
            f = brep_face(block, face_id);
        }
    return 0;
}
