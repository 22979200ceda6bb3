/*
 * Turns and shifts a tcyl until one straight line of it lies on a neighbouring plane, surface of
 * revolution or tcyl, then refits the edges the two share to that line. fix_tcyl_type6 picks the
 * variant by the neighbour's record kind; the variant changes T in place and hands back a point
 * and a direction, which refit_type6_edges passes on to the shared edges. A variant that turns T's
 * direction does so before it reads the generator point, because the point's place in space
 * depends on that direction. fix_tcyl_echo_type6 uses the same refit but only reads T.
 */
#include "fixer/solvers/tcyl/tcyl_straight_edge_fixes.h"

#include "fixer/solvers/edge_refit_support.h"
#include "fixer/solvers/srev_geometry.h"
#include "fixer/solvers/tcyl_geometry.h"
#include "fixer/solvers/tcyl/tcyl_ruling_fixes.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

// Neither the row nor the index is checked, so both must exist.
const constraint_item& item_of(const Fix_Context& c, int face, int index)
{
    return c.records[face].constraints[index];
}

// T's direction turned to d, between the traces of the type 6 fixes.
int turn_direction(GCO_Tcyl* t, const Tcyl_Line& own, const Vec3& d)
{
    // The old end positions are reused along the new direction: ends at 2 and 5 along own.d come
    // to stand at 2 and 5 along d, and the directrix keeps its length.
    trace_tcyl_vec("tcyl type6 orig vec", own.d, own.lo, own.hi);
    if (set_tcyl_line_directrix(t, d, own.lo, own.hi) != 0) return -1;
    trace_tcyl_vec("tcyl type6 reset vec", d, own.lo, own.hi);
    return 0;
}

// The point of T's ruling at u, moved to B (T's generator shifted by B - G).
int move_ruling_point(GCO_Tcyl* t, const Vec3& G, const Vec3& B)
{
    // The directrix is untouched, so the whole surface moves by B - G. shift_tcyl_generator
    // refuses a straight generator, hence only a conic or pcurve T gets through.
    return shift_tcyl_generator(t, sub(B, G));
}

// N flat: T's direction laid into N's plane and T's ruling at value1 onto it.
int onto_flat_tcyl(GCO_Tcyl* t, GCO_Tcyl* n, const Tcyl_Line& own, const Vec3& dN, double u,
                   Vec3* B, Vec3* D)
{
    // g and dN span N's plane: e is its normal and k the in-plane direction at right angles to g.
    // e x (own.d x e) leaves the part of own.d that lies in the plane. The turn stands last in the
    // chain, so a failed cross product returns with T unchanged.
    Vec3 S, S1, g, e, k, q;
    if (!tcyl_generator_line(n, &S, &S1, &g) || vec_cross_unit(g, dN, &e, 1e-8) != 0 ||
        vec_cross_unit(e, g, &k, 1e-8) != 0 || vec_cross_unit(own.d, e, &q, 1e-8) != 0 ||
        vec_cross_unit(e, q, D, 1e-8) != 0 || turn_direction(t, own, *D) != 0)
        return -1;
    Vec3 G;
    if (tcyl_generator_point(t, u, &G) != 0) return -1;
    // G is dropped at right angles onto N's plane: with S at the origin, g along x, k along y and
    // G = (2, 3, 0.5), B is (2, 3, 0).
    const Vec3 r = sub(G, S);
    *B = add(S, add(scale(g, dot(r, g)), scale(k, dot(r, k))));
    if (!tcyl_conic(t)) return move_ruling_point(t, G, *B);
    const Vec3 before = tcyl_circle_frame(t).c;
    fix_message(Fix_Channel::Trace, "tcyl type6 start conic org %-.8f %-.8f %-.8f", before.x,
                before.y, before.z);
    if (move_ruling_point(t, G, *B) != 0) return -1;
    const Vec3 after = tcyl_circle_frame(t).c;
    fix_message(Fix_Channel::Trace, "tcyl type6 modded conic org %-.8f %-.8f %-.8f", after.x,
                after.y, after.z);
    return 0;
}

// N circular: T along N's axis and T's ruling at value1 onto N.
int onto_circular_tcyl(GCO_Tcyl* t, GCO_Tcyl* n, const Tcyl_Line& own, const Vec3& dN, double u,
                       Vec3* B, Vec3* D)
{
    // T must already run along the normal of N's circle; the test comes before any write, so a
    // refusal leaves T as it was.
    if (!parallel(conic_normal(tcyl_conic(n)), own.d, 1e-8)) {
        fix_message(Fix_Channel::Trace, "Error in processing ot tcyl type6t conic");
        return -1;
    }
    *D = dot(dN, own.d) < 0.0 ? scale(dN, -1.0) : dN;
    // D is N's direction with the sense of T's old one: dN = (0, 0, 1) and own.d = (0, 0, -1) give
    // (0, 0, -1), so T is not reversed.
    if (turn_direction(t, own, *D) != 0) return -1;
    Vec3 G;
    double R[9], uv[2];
    if (tcyl_generator_point(t, u, &G) != 0) return -1;
    const double P[3] = {G.x, G.y, G.z};
    if (project_point_to_tcyl(P, n, 1e-8, 0, 1, R, uv) != 0) return -1;
    *B = at(R);
    return move_ruling_point(t, G, *B);
}

int refit_type6_edges(const Fix_Context& c, int face, int tcyl, int neighbour, const Vec3& F,
                      const Vec3& D, const char* location)
{
    const Shared_Edge_Text text{"Error in refix of tcyl type6 edge %d", location,
                                Fix_Channel::Error, Fix_Channel::Error};
    return refit_found_edges(c, face, tcyl, neighbour, text,
                             [&](int row) { return fix_tcyl_type6_edge(c, row, F, D); });
}

} // namespace

int fix_tcyl_type6(const Fix_Context& c, int face, int tcyl, int index)
{
    const int neighbour = item_of(c, face, index).surf_gco_id;
    Vec3 F, D;
    int rc = -1;
    switch (fixer_slot_type(c.block, neighbour)) {
    case GCO_PLANE: rc = fix_tcyl_type6_plane(c, face, tcyl, index, &F, &D); break;
    case GCO_SREVOLUTION: rc = fix_tcyl_type6_srev(c, face, tcyl, index, &F, &D); break;
    case GCO_TCYLINDER: rc = fix_tcyl_type6_tcyl(c, face, tcyl, index, &F, &D); break;
    default: return -1;
    }
    // Without F and D there is no line to refit to, so the shared edges stay as they are when the
    // variant fails, even if T was already partly changed.
    if (rc != 0) return rc;
    return refit_type6_edges(c, face, tcyl, neighbour, F, D,
                             "Error in location of tcyl type6 constraint edge");
}

int fix_tcyl_type6_plane(const Fix_Context& c, int face, int tcyl, int index, Vec3* F, Vec3* D)
{
    const constraint_item& item = item_of(c, face, index);
    const auto* plane = fixer_record<GCO_Plane>(c.block, item.surf_gco_id, GCO_PLANE);
    GCO_Tcyl* t = tcyl_of(c.block, tcyl);
    Tcyl_Line own;
    Vec3 n, q, G;
    if (!plane || !t || !tcyl_line(t, &own) || !plane_normal(plane, &n)) return -1;
    // n x (own.d x n) is own.d laid into the plane with its sense kept: own.d = (0.6, 0, 0.8) and
    // n = (0, 0, 1) give q = (0, -1, 0) and D = (1, 0, 0). A direction along n has no such part
    // and fails before T is touched.
    if (vec_cross_unit(own.d, n, &q, 1e-8) != 0 || vec_cross_unit(n, q, D, 1e-8) != 0) return -1;
    if (turn_direction(t, own, *D) != 0 || tcyl_generator_point(t, item.value1, &G) != 0) return -1;
    const double P[3] = {G.x, G.y, G.z};
    double R[9], uv[2];
    if (project_point_to_plane(P, plane, R, uv) != 0) return -1;
    *F = at(R);
    return move_ruling_point(t, G, *F);
}

int fix_tcyl_type6_srev(const Fix_Context& c, int face, int tcyl, int index, Vec3* F, Vec3* D)
{
    const constraint_item& item = item_of(c, face, index);
    GCO_Srev* n = srev_of(c.block, item.surf_gco_id);
    GCO_Tcyl* t = tcyl_of(c.block, tcyl);
    Axis axis;
    if (!n || !t || generator_kind(n) != GCO_STRING || item.iso_type != ISO_CONSTANT_V ||
        !tcyl_string(t) || !srev_axis_line(n, &axis))
        return -1;
    Tcyl_Line own;
    Vec3 S, S1, g, nT;
    if (!tcyl_line(t, &own) || !tcyl_generator_line(t, &S, &S1, &g)) {
        fix_message(Fix_Channel::Trace, "Error in tcyl-srev type 6 fix tcyl");
        return -1;
    }
    if (vec_cross_unit(own.d, g, &nT, 1e-8) != 0) return -1;
    // The axis ends are dropped into T's plane, the one through S with normal nT. When that plane
    // touches a cylinder or cone of revolution, the axis seen square to the plane covers the line
    // of contact, so this is where the edge belongs.
    const Vec3 A0 = sub(axis.a0, scale(nT, dot(sub(axis.a0, S), nT)));
    const Vec3 A1 = sub(axis.a1, scale(nT, dot(sub(axis.a1, S), nT)));
    // The edge is sampled at both ends of the generator, u = 0 and u = 1, so that each end can get
    // its own correction.
    const double uv[4] = {0.0, item.value1, 1.0, item.value1};
    double P[6], feet[6], s, d;
    if (eval_tcyl_pts(t, 2, uv, P) != 0) return -1;
    const double a0[3] = {A0.x, A0.y, A0.z}, a1[3] = {A1.x, A1.y, A1.z};
    project_point_to_segment(a0, a1, P, 3, feet, &s, &d);
    project_point_to_segment(a0, a1, P + 3, 3, feet + 3, &s, &d);
    GCO_String* gen = tcyl_string(t);
    const Vec3 G0 = string_point(gen, 0), G1 = string_point(gen, 1);
    const Vec3 s0 = sub(at(feet), at(P)), s1 = sub(at(feet + 3), at(P + 3));
    fix_message(Fix_Channel::Trace, "tcyl type6 orig gen %-.8f %-.8f %-.8f, %-.8f %-.8f  %-.8f",
                G0.x, G0.y, G0.z, G1.x, G1.y, G1.z);
    fix_message(Fix_Channel::Trace, "tcyl type6  gen offset %-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f",
                s0.x, s0.y, s0.z, s1.x, s1.y, s1.z);
    // Moving a generator end by s carries the ruling that starts there by s, so both samples land
    // on their feet. The two shifts can differ, which turns the generator within T's plane; the
    // directrix is not written.
    set_string_point(gen, 0, add(G0, s0));
    set_string_point(gen, 1, add(G1, s1));
    tcyl_changed(t);
    *F = at(feet);
    *D = sub(at(feet + 3), at(feet));
    // Coinciding feet give no direction, and this shows only after the generator has been written.
    return vec_normalise(D) == 0 ? 0 : -1;
}

int fix_tcyl_type6_tcyl(const Fix_Context& c, int face, int tcyl, int index, Vec3* F, Vec3* D)
{
    const constraint_item& item = item_of(c, face, index);
    GCO_Tcyl *t = tcyl_of(c.block, tcyl), *n = tcyl_of(c.block, item.surf_gco_id);
    Tcyl_Line own, other;
    if (!t || !n || !tcyl_line(n, &other) || !tcyl_line(t, &own)) return -1;
    // Stays -1 for a pcurve N, which takes neither branch, and T is then unchanged.
    int rc = -1;
    if (tcyl_string(n))
        rc = onto_flat_tcyl(t, n, own, other.d, item.value1, F, D);
    else if (tcyl_conic(n))
        rc = onto_circular_tcyl(t, n, own, other.d, item.value1, F, D);
    return rc == 0 && vec_normalise(D) == 0 ? 0 : -1;
}

int fix_tcyl_echo_type6(const Fix_Context& c, int face, int tcyl, int index)
{
    const constraint_item& item = item_of(c, face, index);
    const auto* plane = fixer_record<GCO_Plane>(c.block, item.surf_gco_id, GCO_PLANE);
    if (!plane) {
        fix_message(Fix_Channel::Trace, "echo tcyl type 6 surface %d required",
                    fixer_slot_type(c.block, item.surf_gco_id));
        return 0;
    }
    GCO_Tcyl* t = tcyl_of(c.block, tcyl);
    Tcyl_Line own;
    Vec3 n, W;
    if (!t || !tcyl_line(t, &own) || !plane_normal(plane, &n)) return -1;
    // value2 matters only for a pcurve generator; a conic gives its centre and a string its first
    // point. The refitted line runs through this point's foot on the plane, along T's present
    // direction.
    if (tcyl_echo_point(t, item.value2, &W) != 0) return -1;
    const double P[3] = {W.x, W.y, W.z};
    double R[9], uv[2];
    if (project_point_to_plane(P, plane, R, uv) != 0) return -1;
    return refit_type6_edges(c, face, tcyl, item.surf_gco_id, at(R), own.d,
                             "Error in location of tcyl echo type6 constraint edge");
}
