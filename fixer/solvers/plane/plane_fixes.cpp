/*
 * Places the plane of one face against a neighbour that constrains it. Each moving fix derives a
 * new unit normal from the neighbour, usually kept on the side of the old one, turns the plane's
 * frame to it and slides the plane to a point it must contain. Fixes against a plane, srev or tcyl
 * neighbour then walk the face's edge map and refit the edges shared with it through
 * plane_curve_fixes, while the parallel and perpendicular fixes stop after the move. The plane has
 * to be final before the refits, since they take their target from it or from the same contact
 * data.
 */
#include "fixer/solvers/plane/plane_fixes.h"

#include <cmath>

#include "fixer/solvers/edge_refit_support.h"
#include "fixer/solvers/plane/plane_curve_fixes.h"
#include "fixer/solvers/plane/plane_frame.h"
#include "fixer/solvers/srev_geometry.h"
#include "fixer/solvers/tcyl_geometry.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

const constraint_item& item_of(const Fix_Context& c, int face, int index)
{
    return c.records[face].constraints[index];
}

GCO_Plane* plane_of(GCO_Block* block, int id)
{
    return fixer_record<GCO_Plane>(block, id, GCO_PLANE);
}

// Every edge shared with the plane other refitted onto P: minus the number
// of failed refits.
int refit_onto_plane(const Fix_Context& c, int face, int plane, int other, const GCO_Plane* P)
{
    // A negative row in the edge map has no edge and is skipped. One failed refit does not stop
    // the others: with three shared edges of which two fail, the sum is -2.
    int sum = 0;
    const Face_Edge_Map& f = c.face_data[face];
    for (int i = 0; i < f.nentries; ++i) {
        const int row = f.edge_index[i];
        if (row >= 0 && edge_other_surface(c.edge_data[row], plane) == other)
            sum += fix_plane_type1_curve(c, row, P) != 0 ? -1 : 0;
    }
    return sum;
}

// P's normal n_old turned to n; the traces of prefix around it.
int turn_traced(GCO_Plane* P, const Vec3& n, const char* prefix)
{
    trace_plane(prefix, "start", P);
    return turn_plane(P, n);
}

// The centroid of the end vertices of the face's edges (a vertex shared by
// two edges counts twice). false for a face without an edge.
bool edge_centroid(const Fix_Context& c, int face, Vec3* K)
{
    // Vertices are read where they stand now, including moves by earlier fixes. Around a closed
    // loop the double counting evens out, but in an open chain it weights the inner vertices:
    // edges A-B and B-C with x = 0, 2 and 10 give (0+2+2+10)/4 = 3.5.
    Vec3 sum{0, 0, 0};
    int count = 0;
    const Face_Edge_Map& f = c.face_data[face];
    for (int i = 0; i < f.nentries; ++i) {
        const int row = f.edge_index[i];
        if (row < 0 || c.edge_data[row].edge <= 0) continue;
        for (int end = 0; end < 2; ++end)
            if (const GCO_Vertex* v = vertex_of_row(c, edge_vertex_row(c, row, end))) {
                sum = add(sum, v->org);
                ++count;
            }
    }
    if (count == 0) return false;
    *K = scale(sum, 1.0 / count);
    return true;
}

// P turned to n and moved through the centroid of its face's edges.
int block_plane_move(const Fix_Context& c, int face, GCO_Plane* P, const Vec3& n,
                     const char* prefix)
{
    Vec3 K;
    // The centroid is found before anything is written, so a face without edges leaves P as it
    // was. The turn keeps org in place and plane_through then shifts along the new normal, which
    // is why the turn comes first.
    if (!edge_centroid(c, face, &K)) return -1;
    if (turn_traced(P, n, prefix) != 0) return -1;
    plane_through(P, K);
    trace_plane(prefix, "modded", P);
    return 0;
}

// The srev's contact with P (type 5): the touching point W and the new
// normal N, with t the direction across the axis in P.
bool srev_contact(GCO_Srev* s, const GCO_Plane* P, const Vec3& n_old, Vec3* W, Vec3* N, Vec3* t)
{
    Axis axis;
    Vec3 n_perp;
    // The second product leaves n_perp as the part of n_old across the axis, made unit. A plane
    // square to the axis has no such part and fails here.
    if (!srev_axis_line(s, &axis) || vec_cross_unit(axis.d, n_old, t, 1e-8) != 0 ||
        vec_cross_unit(*t, axis.d, &n_perp, 1e-8) != 0)
        return false;
    Vec3 A = axis.a0;
    double G[3], C[3], u, r;
    // Looks for the generator point G nearest to the axis point A. The line from A to G is square
    // to the generator, which later gives the normal, so G must not coincide with A; after one
    // step along the axis a second coincidence gives up.
    for (int attempt = 0;; ++attempt) {
        const double Q[3] = {A.x, A.y, A.z};
        if (project_point_to_generator(s->generator, Q, G, &u, &r) != 0) return false;
        if (r >= 1e-5) break;
        // The axis point lies on the generator (a cone's apex): one unit on.
        if (attempt > 0) return false;
        A = add(A, axis.d);
    }
    if (project_point_to_string(s->axis, G, C, &u, &r) != 0) return false;
    const double radius = distance3(at(G), at(C));
    // G is in effect swung about the axis to the side where P lies, and the sign in N undoes that
    // of W so that N keeps P's sense. With radius 5, A and C at the origin, P->org (5,0,0) and
    // n_old (-1,0,0), side is -1, W is (5,0,0) and N is (-1,0,0).
    const double side = dot(sub(P->org, A), n_old) > 0.0 ? 1.0 : -1.0;
    *W = add(at(C), scale(n_perp, side * radius));
    *N = scale(sub(*W, A), side);
    return vec_normalise(N) == 0;
}

} // namespace

// Copies the neighbour's coefficients, origin and axes as they are instead of deriving them, so no
// rounding difference arises between the two planes. P may change its sense here, because the
// normal is taken over without a sign test.
int fix_plane_type1(const Fix_Context& c, int face, int plane, int index)
{
    const int other = item_of(c, face, index).surf_gco_id;
    GCO_Plane *P = plane_of(c.block, plane), *Q = plane_of(c.block, other);
    if (!P || !Q) return -1;
    trace_plane("Plane type1", "start", P);
    P->a = Q->a;
    P->b = Q->b;
    P->c = Q->c;
    P->d = Q->d;
    P->org = Q->org;
    P->uvec = Q->uvec;
    P->vvec = Q->vvec;
    trace_plane("Plane type1", "modded", P);
    return refit_onto_plane(c, face, plane, other, P);
}

int fix_plane_type2(const Fix_Context& c, int face, int plane, int index)
{
    const int other = item_of(c, face, index).surf_gco_id;
    GCO_Plane *P = plane_of(c.block, plane), *Q = plane_of(c.block, other);
    Vec3 n_old, m;
    if (!P || !Q || !plane_normal(P, &n_old) || !plane_normal(Q, &m)) return -1;
    // The neighbour's normal is flipped where needed to stay on P's side: n_old (0,0,1) and m
    // (0,0,-1) give n (0,0,1).
    const Vec3 n = dot(n_old, m) > 0.0 ? m : scale(m, -1.0);
    if (turn_traced(P, n, "Plane type2") != 0) return -1;
    plane_through(P, Q->org);
    trace_plane("Plane type2", "modded", P);
    return refit_onto_plane(c, face, plane, other, P);
}

// Refits the shared edges to P as it stands; the neighbour is only checked to be a plane and gives
// no geometry.
int fix_plane_echo_type1(const Fix_Context& c, int face, int plane, int index)
{
    const int other = item_of(c, face, index).surf_gco_id;
    GCO_Plane* P = plane_of(c.block, plane);
    if (!P || !plane_of(c.block, other)) return -1;
    return refit_onto_plane(c, face, plane, other, P);
}

int fix_plane_type5(const Fix_Context& c, int face, int plane, int index)
{
    const int other = item_of(c, face, index).surf_gco_id;
    GCO_Srev* s = srev_of(c.block, other);
    GCO_Plane* P = plane_of(c.block, plane);
    Vec3 n_old, W, N, t, D;
    if (!s || !P || !plane_normal(P, &n_old) || !srev_contact(s, P, n_old, &W, &N, &t)) return -1;
    fix_message(Fix_Channel::Trace, "Plane type5 start normal %-.8f %-.8f %-.8f", n_old.x, n_old.y,
                n_old.z);
    // A failed turn is remembered in the result, but origin, coefficients and edges are still
    // handled below.
    int result = turn_plane(P, N) == 0 ? 0 : -1; // the contact is still set
    const double shift = dot(sub(W, P->org), N);
    P->org = add(P->org, scale(N, shift));
    P->a = N.x;
    P->b = N.y;
    P->c = N.z;
    P->d = -dot(N, P->org);
    fix_message(Fix_Channel::Trace, "Plane type5 origin correction %-.8f", shift);
    fix_message(Fix_Channel::Trace, "Plane type5 modded normal %-.8f %-.8f %-.8f", N.x, N.y, N.z);
    // D is square to both t and N, so the line through W lies in the new plane and follows the
    // srev's profile at the contact; for a cylinder it runs along the axis.
    if (vec_cross_unit(t, N, &D, 1e-8) != 0) return -1;
    bool found = false;
    const Face_Edge_Map& f = c.face_data[face];
    for (int i = 0; i < f.nentries; ++i) {
        const int row = f.edge_index[i];
        if (row < 0 || edge_other_surface(c.edge_data[row], plane) != other) continue;
        found = true;
        fix_plane_type5_curve(c, row, W, D);
    }
    return found ? result : -1;
}

namespace {

// The constraint's point projected onto the srev: its u.
bool srev_iso_at(const Fix_Context& c, int srev, const double* org, Vec3* S, double* u)
{
    // Only the first three numbers of R, the surface point, are used. uv[0] picks the parallel
    // circle the edges are refitted to, so plane and circle come from the same projection.
    double R[9], uv[2];
    if (project_point_to_surface(org, c.block->gco_data, srev, 1e-8, 0, 1, R, uv) != 0) {
        fix_message(Fix_Channel::Error, "Error in plane srev type6 iso definition");
        return false;
    }
    *S = at(R);
    *u = uv[0];
    return true;
}

int refit_type6(const Fix_Context& c, int face, int plane, int other, bool srev,
                const char* location, const std::function<int(int)>& refit)
{
    // The neighbour kind only selects the message; the caller's refit does the geometry for each
    // edge row.
    const Shared_Edge_Text text{srev ? "Error in refix of plane srev type6 edge %d"
                                     : "Error in refix of plane tcyl type6 edge %d",
                                location, Fix_Channel::Error, Fix_Channel::Error};
    return refit_found_edges(c, face, plane, other, text, refit);
}

// Against a tcyl: P turned to hold the ruling direction p and moved through
// the tcyl's generator point at value2.
int plane_on_ruling(const Fix_Context& c, int face, int plane, const constraint_item& item,
                    GCO_Plane* P, const Vec3& n_old)
{
    GCO_Tcyl* t = tcyl_of(c.block, item.surf_gco_id);
    Tcyl_Line line;
    Vec3 h, q, Q;
    // q is n_old without its part along the ruling: line.d (0,0,1) and n_old (0.8,0,0.6) give q
    // (1,0,0). The tests run in order, so P is already turned if the generator point then fails.
    if (!tcyl_line(t, &line) || vec_cross_unit(line.d, n_old, &h, 1e-8) != 0 ||
        vec_cross_unit(h, line.d, &q, 1e-8) != 0 || turn_traced(P, q, "Plane tcyl type6") != 0 ||
        tcyl_generator_point(t, item.value2, &Q) != 0)
        return -1;
    plane_through(P, Q);
    trace_plane("Plane tcyl type6", "modded", P);
    return refit_type6(c, face, plane, item.surf_gco_id, false,
                       "Error in identification of constraint edge",
                       [&](int row) { return fix_plane_type6_curve(c, row, Q, line.d); });
}

// Against a srev: P square to the axis (in P's sense) through the
// constraint's point on the srev.
int plane_across_axis(const Fix_Context& c, int face, int plane, const constraint_item& item,
                      GCO_Plane* P, const Vec3& n_old)
{
    Axis axis;
    Vec3 S;
    double u;
    if (!srev_axis_line(srev_of(c.block, item.surf_gco_id), &axis)) return -1;
    const Vec3 q = dot(axis.d, n_old) < 0.0 ? scale(axis.d, -1.0) : axis.d;
    // The srev point is found before the turn, so a failed projection leaves P untouched. The
    // circle at u lies square to the axis through S, hence in the moved plane.
    if (!srev_iso_at(c, item.surf_gco_id, item.org, &S, &u)) return -1;
    if (turn_traced(P, q, "Plane srev type6") != 0) return -1;
    plane_through(P, S);
    trace_plane("Plane srev type6", "modded", P);
    return refit_type6(
        c, face, plane, item.surf_gco_id, true, "Error in identification of constraint edge",
        [&](int row) { return fix_plane_type6s_curve(c, row, item.surf_gco_id, u); });
}

} // namespace

int fix_plane_type6(const Fix_Context& c, int face, int plane, int index)
{
    const constraint_item& item = item_of(c, face, index);
    GCO_Plane* P = plane_of(c.block, plane);
    Vec3 n_old;
    if (!P || !plane_normal(P, &n_old)) return -1;
    // The type of the neighbour's slot decides between holding a ruling and cutting across an
    // axis; other kinds fail before P is written.
    switch (fixer_slot_type(c.block, item.surf_gco_id)) {
    case GCO_TCYLINDER: return plane_on_ruling(c, face, plane, item, P, n_old);
    case GCO_SREVOLUTION: return plane_across_axis(c, face, plane, item, P, n_old);
    default: return -1;
    }
}

int fix_plane_echo_type6(const Fix_Context& c, int face, int plane, int index)
{
    const constraint_item& item = item_of(c, face, index);
    const char* location = "Error in identification of echo type6 constraint edge";
    GCO_Plane* P = plane_of(c.block, plane);
    if (!P) return -1;
    if (GCO_Tcyl* t = tcyl_of(c.block, item.surf_gco_id)) {
        Tcyl_Line line;
        Vec3 W;
        double R[9], uv[2];
        if (!tcyl_line(t, &line) || tcyl_echo_point(t, item.value2, &W) != 0) return -1;
        const double p[3] = {W.x, W.y, W.z};
        // The tcyl's point is dropped onto P so that the refit line starts in the plane. Its
        // direction stays the tcyl's own, so the line lies in P only as far as the ruling is
        // already parallel to it.
        if (project_point_to_plane(p, P, R, uv) != 0) return -1;
        const Vec3 F = at(R);
        return refit_type6(c, face, plane, item.surf_gco_id, false, location,
                           [&](int row) { return fix_plane_type6_curve(c, row, F, line.d); });
    }
    Vec3 S;
    double u;
    if (!srev_of(c.block, item.surf_gco_id) || !srev_iso_at(c, item.surf_gco_id, item.org, &S, &u))
        return -1;
    return refit_type6(c, face, plane, item.surf_gco_id, true, location, [&](int row) {
        return fix_plane_type6s_curve(c, row, item.surf_gco_id, u);
    });
}

// Takes the neighbour's normal as type 2 does, but passes through the centroid of P's own edges,
// so the distance between the two planes is not forced to zero.
int fix_plane_type12(const Fix_Context& c, int face, int plane, int index)
{
    GCO_Plane *P = plane_of(c.block, plane),
              *Q = plane_of(c.block, item_of(c, face, index).surf_gco_id);
    Vec3 n_old, m;
    if (!P || !Q || !plane_normal(P, &n_old) || !plane_normal(Q, &m)) return -1;
    const Vec3 n = dot(m, n_old) > 0.0 ? m : scale(m, -1.0);
    return block_plane_move(c, face, P, n, "Plane type12");
}

// Removes from P's normal its part along the neighbour's: m (0,0,1) and n_old (0.6,0,0.8) give n
// (1,0,0). The result is already on n_old's side, so no sign test is needed. Parallel planes leave
// nothing to turn to and fail.
int fix_plane_type13(const Fix_Context& c, int face, int plane, int index)
{
    GCO_Plane *P = plane_of(c.block, plane),
              *Q = plane_of(c.block, item_of(c, face, index).surf_gco_id);
    Vec3 n_old, m, h, n;
    if (!P || !Q || !plane_normal(P, &n_old) || !plane_normal(Q, &m) ||
        vec_cross_unit(m, n_old, &h, 1e-8) != 0 || vec_cross_unit(h, m, &n, 1e-8) != 0)
        return -1;
    return block_plane_move(c, face, P, n, "Plane type13");
}

int fix_plane_2xtype13(const Fix_Context& c, int face, int plane, const int* list)
{
    GCO_Plane* P = plane_of(c.block, plane);
    GCO_Plane* Q1 = plane_of(c.block, item_of(c, face, list[0]).surf_gco_id);
    GCO_Plane* Q2 = plane_of(c.block, item_of(c, face, list[1]).surf_gco_id);
    Vec3 n_old, m1, m2, h, n;
    if (!P || !Q1 || !Q2 || !plane_normal(P, &n_old) || !plane_normal(Q1, &m1) ||
        !plane_normal(Q2, &m2))
        return -1;
    // A normal square to both neighbours is their cross product. When m1 and m2 are parallel that
    // product fails, and the normal is made square to m1 alone, as in type 13.
    if (vec_cross_unit(m1, m2, &n, 1e-8) != 0 &&
        (vec_cross_unit(m1, n_old, &h, 1e-8) != 0 || vec_cross_unit(h, m1, &n, 1e-8) != 0))
        return -1;
    // The cross product's sign depends on the order of the neighbours: m1 (1,0,0) and m2 (0,1,0)
    // give (0,0,1), which is flipped if P faced down.
    if (dot(n, n_old) <= 0.0) n = scale(n, -1.0);
    return block_plane_move(c, face, P, n, "Plane 2xtype13");
}
