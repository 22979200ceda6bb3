/*
 * Moves a srev with a straight generator until it touches two walls at once, then lays the shared
 * edges on the two lines of contact. Each neighbour is first classed by its surface, and the pair
 * of classes chooses the solver: two flat walls are solved here as a small linear system per axis
 * end, a flat and a circular one by fix_srev_2xtype5_b. Both solvers work out the new axis before
 * writing it, then rewrite the generator, then refit the edges wall by wall. The reporting
 * function at the end changes nothing.
 */
#include "fixer/solvers/srev/srev_two_walls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fixer/solvers/srev_geometry.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/tcyl_direction.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

// Below this a length divides nothing: the point or direction has none.
constexpr double kNoLength = 1e-9;

enum Wall_Kind { WALL_UNSUPPORTED, WALL_PLANE, WALL_FLAT_TCYL, WALL_CIRCLE };

// Filled in two steps: classify sets surface and kind, flat_frame later sets n and P. For a
// circular wall n and P stay zero.
struct Wall {
    int surface = -1;
    int kind = WALL_UNSUPPORTED;
    Vec3 n{}, P{}; // a flat wall's unit normal and point
};

Wall classify(const Fix_Context& c, int surface)
{
    Wall w;
    w.surface = surface;
    if (fixer_slot_type(c.block, surface) == GCO_PLANE) {
        w.kind = WALL_PLANE;
    } else if (const GCO_Tcyl* t = tcyl_of(c.block, surface)) {
        if (string_of(t->generator))
            w.kind = WALL_FLAT_TCYL;
        else if (arc_of(t->generator))
            w.kind = WALL_CIRCLE;
    }
    return w;
}

// The normal and point of a flat wall. false when they cannot be built.
bool flat_frame(const Fix_Context& c, Wall* w)
{
    if (w->kind == WALL_PLANE) {
        const auto* plane = fixer_record<GCO_Plane>(c.block, w->surface, GCO_PLANE);
        w->P = plane->org;
        return plane_normal(plane, &w->n);
    }
    // The two directions of a flat tcyl lie in its surface, so their cross product is its normal.
    // Nearly parallel directions leave no normal and the frame fails.
    Vec3 d, g;
    return flat_tcyl_lines(tcyl_of(c.block, w->surface), &d, &g, &w->P) &&
           vec_cross_unit(g, d, &w->n, 1e-8) == 0;
}

void trace_shift_line(const char* head, const Vec3& shift)
{
    trace_shift(Fix_Channel::Info_Trace, head, Vec3{0, 0, 0}, shift);
}

// The shift that puts X at distance r from both walls, each on X's side.
bool two_wall_shift(const Wall& w1, const Wall& w2, const Vec3& X, double r, Vec3* shift)
{
    const double s1 = dot(sub(X, w1.P), w1.n), s2 = dot(sub(X, w2.P), w2.n);
    // g1 and g2 turn each normal towards X's side, so g1 * s1 is the plain distance |s1|. A point
    // exactly on a wall counts as lying on the side away from its normal.
    const double g1 = s1 > 0.0 ? 1.0 : -1.0, g2 = s2 > 0.0 ? 1.0 : -1.0;
    // c is the cosine between the turned normals and M the determinant of the system solved below.
    // Parallel walls bring c to 1 or -1 and M to 0, where no unique shift exists.
    const double c = std::min(g1 * g2 * dot(w1.n, w2.n), 1.0), M = 1.0 - c * c;
    if (M < 1e-6) {
        fix_message(Fix_Channel::Info_Trace, "srev 2xtype5 parallel planes required");
        return false;
    }
    // The shift is a along the first turned normal plus b along the second, with a + c * b = r -
    // |s1| and c * a + b = r - |s2|. For walls at right angles c is 0: with r = 4 and distances 3
    // and 5, a = 1 and b = -1, so both distances become 4.
    const double a = (r - g1 * s1 - c * (r - g2 * s2)) / M;
    const double b = (r - g2 * s2 - c * (r - g1 * s1)) / M;
    *shift = add(scale(w1.n, g1 * a), scale(w2.n, g2 * b));
    trace_shift_line("srev 2xtype5 string axis shift:- ", *shift);
    return true;
}

// Each point of the generator's first section moved with the axis: the
// shifts of its ends weighted by the point's station on the new axis.
int follow_axis(GCO_Srev* s, const Vec3& shift_a, const Vec3& shift_b)
{
    GCO_String_Section& sec = static_cast<GCO_String*>(s->generator->curve)->sections[0];
    for (int i = 0; i < sec.npts; ++i) {
        double* G = sec.points + 3 * i;
        double F[3], t, d;
        // Stations are taken on the axis as it stands, so set_srev_axis must have run first. A
        // point at t = 0.25 moves by three quarters of shift_a and one quarter of shift_b. A
        // failed projection stops here with the earlier points already moved.
        if (project_point_to_string(s->axis, G, F, &t, &d) != 0) return -1;
        const Vec3 shift = add(scale(shift_a, 1.0 - t), scale(shift_b, t));
        for (int k = 0; k < 3; ++k) G[k] += shift[k];
    }
    srev_changed(s);
    return 0;
}

// The edges shared with the wall onto the line from P0 to P1.
bool refit_contact(const Fix_Context& c, int face, int srev, int wall, const Vec3& P0,
                   const Vec3& P1, bool* failed)
{
    Vec3 D = sub(P1, P0);
    // Ends that coincide give no direction and end the fix, whereas an edge that fails to refit
    // only sets *failed, so that the other wall's edges still get their turn.
    if (vec_normalise(&D) != 0) return false;
    const Shared_Edge_Text text{"Error in refix of srev 2xtype5 edge %d",
                                "Error in location of srev 2xtype5 constraint edge",
                                Fix_Channel::Info_Trace, Fix_Channel::Info_Trace};
    if (refit_shared_edges(c, face, srev, wall, text, [&](int row) {
            return fix_srev_2xtype5_edge(c, srev, row, P0, D);
        }) != 0)
        *failed = true;
    return true;
}

Vec3 foot_on(const Wall& w, const Vec3& X)
{
    return sub(X, scale(w.n, dot(sub(X, w.P), w.n)));
}

// Each axis end is solved on its own, which serves cones as well as cylinders: the radius asked
// for is the end's perpendicular distance to the generator line, which is also its distance from a
// plane touching the surface along that line. Unequal shifts at the two ends tilt the axis.
int two_flat_walls(const Fix_Context& c, int face, int srev, Wall w[2])
{
    GCO_Srev* s = srev_of(c.block, srev);
    if (generator_kind(s) != GCO_STRING) {
        fix_message(Fix_Channel::Info_Trace, "srev-plane 2xtype 5 fix required for curve type %d",
                    generator_kind(s));
        return -1;
    }
    Vec3 A, B, shift_a, shift_b;
    const auto* line = static_cast<GCO_String*>(s->generator->curve);
    double foot[3], t, rA, rB;
    if (!two_point_string(s->axis, &A, &B)) return -1;
    const double pa[3] = {A.x, A.y, A.z}, pb[3] = {B.x, B.y, B.z};
    if (project_point_to_string(line, pa, foot, &t, &rA) != 0 ||
        project_point_to_string(line, pb, foot, &t, &rB) != 0)
        return -1;
    // Both shifts must exist before the axis is written, so parallel walls leave S as it was.
    if (!two_wall_shift(w[0], w[1], A, rA, &shift_a) ||
        !two_wall_shift(w[0], w[1], B, rB, &shift_b))
        return -1;
    const Vec3 A2 = add(A, shift_a), B2 = add(B, shift_b);
    set_srev_axis(s, A2, B2);
    if (follow_axis(s, shift_a, shift_b) != 0) return -1;
    bool failed = false;
    // The line of contact with a touching plane runs through the feet of the axis points, so the
    // new ends dropped onto each wall define it.
    for (int k = 0; k < 2; ++k)
        if (!refit_contact(c, face, srev, w[k].surface, foot_on(w[k], A2), foot_on(w[k], B2),
                           &failed))
            return -1;
    return failed ? -1 : 0;
}

} // namespace

int fix_srev_2xtype5(const Fix_Context& c, int face, int srev, const int* list)
{
    const constraint_item* items = c.records[face].constraints;
    Wall w[2] = {classify(c, items[list[0]].surf_gco_id), classify(c, items[list[1]].surf_gco_id)};
    if (!srev_of(c.block, srev)) return -1;
    if (w[0].kind == WALL_UNSUPPORTED || w[1].kind == WALL_UNSUPPORTED) {
        fix_message(Fix_Channel::Info_Trace, "2xtype5 for unsupported surface types required");
        return -1;
    }
    const int circles = (w[0].kind == WALL_CIRCLE) + (w[1].kind == WALL_CIRCLE);
    if (circles == 1) return fix_srev_2xtype5_b(c, face, srev, list);
    if (circles == 2) {
        fix_message(Fix_Channel::Info_Trace, "2xtype5 for unsupported tcyl types required");
        return -1;
    }
    if (!flat_frame(c, &w[0]) || !flat_frame(c, &w[1])) return -1;
    return two_flat_walls(c, face, srev, w);
}

namespace {

// A two-point pcurve generator that is straight within 1e-5 becomes its string.
bool straight_generator(GCO_Srev* s)
{
    const int kind = generator_kind(s);
    GCO_Pcurve* pc = kind == GCO_PCURVE ? static_cast<GCO_Pcurve*>(s->generator->curve) : nullptr;
    GCO_String* line = nullptr;
    // The pcurve is freed only once the string exists and has a single section; pointer and type
    // are then changed together. A pcurve that is not straight enough stays in place and gives
    // false.
    if (pc && pc->npoints == 2 && pcurve_to_line(pc, 1e-5, &line) == 0) {
        if (line->nsections != 1) {
            free_string(&line);
            return false;
        }
        free_pcurve(&pc);
        s->generator->curve = line;
        s->generator->curve_type = GCO_STRING;
        srev_changed(s);
        return true;
    }
    return kind == GCO_STRING;
}

// The circular tcyl's contact line at angle theta: its axis (C, D), the
// radial direction R there and the radius h.
struct Circle_Wall {
    Vec3 C, D, R;
    double h;
};

bool circle_wall(const Fix_Context& c, int surface, double theta, Circle_Wall* t)
{
    const GCO_Conic* arc = circle_tcyl_axis(tcyl_of(c.block, surface), &t->D);
    if (!arc) return false;
    const Conic_Frame f = conic_frame(arc);
    t->C = f.c;
    t->h = arc->hmajor;
    t->R = add(scale(f.x, std::cos(theta)), scale(f.y, std::sin(theta)));
    return true;
}

// The axis and generator that touch both walls, worked out before anything
// is written.
struct Wall_Fit {
    Vec3 L[2], A[2]; // contact points on the tcyl, new axis points
    Vec3 F[2], G[2]; // generator points' feet on the old axis, new generator points
    double s[2];     // the feet's heights above the flat wall
};

bool fit_between(GCO_Srev* s, const Wall& flat, const Circle_Wall& t, Wall_Fit* fit)
{
    Vec3 axis[2], gen[2];
    if (!two_point_string(s->axis, &axis[0], &axis[1]) || !generator_line(s, &gen[0], &gen[1]))
        return false;
    for (int i = 0; i < 2; ++i) {
        fit->L[i] = add(add(t.C, scale(t.D, dot(sub(axis[i], t.C), t.D))), scale(t.R, t.h));
        // p tells on which side of the contact point the old axis lies: 1 when it is further out
        // along R, -1 when it is back towards the tcyl's axis. The new axis stays on that side.
        const double p = dot(sub(fit->L[i], axis[i]), t.R) < 0.0 ? 1.0 : -1.0;
        const double h = dot(sub(fit->L[i], flat.P), flat.n), q = h > 0.0 ? 1.0 : -1.0;
        // The new axis point lies a distance rho from L along p * R, and its height above the flat
        // wall must be rho too: rho = |h| + rho * p * q * (R . n), so rho = |h| / den. With |h| =
        // 2 and p * q * (R . n) = 0.5, rho is 4 and the height is 2 + 4 * 0.5 = 4.
        const double den = 1.0 - p * q * dot(t.R, flat.n);
        if (std::fabs(den) < kNoLength) return false; // the ray runs along the wall's normal
        fit->A[i] = add(fit->L[i], scale(t.R, p * h * q / den));
    }
    Vec3 dir = sub(axis[1], axis[0]);
    if (vec_normalise(&dir) != 0) return false;
    for (int l = 0; l < 2; ++l) {
        fit->F[l] = add(axis[0], scale(dir, dot(sub(gen[l], axis[0]), dir)));
        const double rho = distance3(gen[l], fit->F[l]);
        if (rho < kNoLength) return false; // a generator point on the axis has no direction
        fit->s[l] = dot(sub(fit->F[l], flat.P), flat.n);
        // Brings the offset from the foot to length |s| and keeps its direction: a point 5 from
        // the axis whose foot is 4 above the wall gets the factor 4 / 5 - 1 = -0.2 and ends 4 from
        // the foot.
        fit->G[l] = add(gen[l], scale(sub(gen[l], fit->F[l]), std::fabs(fit->s[l]) / rho - 1.0));
    }
    return true;
}

void trace_pair(const char* head, const Vec3& a0, const Vec3& a1, const Vec3& b0, const Vec3& b1)
{
    const Vec3 d0 = sub(b0, a0), d1 = sub(b1, a1);
    const double sum = std::fabs(d0.x) + std::fabs(d0.y) + std::fabs(d0.z) + std::fabs(d1.x) +
                       std::fabs(d1.y) + std::fabs(d1.z);
    // The limit is on the sum over both ends, so either both shifts are traced or neither.
    if (sum <= 1e-5) return;
    trace_shift_line(head, d0);
    trace_shift_line(head, d1);
}

} // namespace

int fix_srev_2xtype5_b(const Fix_Context& c, int face, int srev, const int* list)
{
    const constraint_item* items = c.records[face].constraints;
    GCO_Srev* s = srev_of(c.block, srev);
    Wall w[2] = {classify(c, items[list[0]].surf_gco_id), classify(c, items[list[1]].surf_gco_id)};
    const int k = w[0].kind == WALL_CIRCLE ? 0 : 1; // the circular tcyl's entry
    Wall& flat = w[1 - k];
    Circle_Wall t;
    Wall_Fit fit;
    // The tests run in this order because later ones use what earlier ones settled: a non-null
    // srev, the wall kinds, a string generator, and t for fit_between.
    if (!s || w[k].kind != WALL_CIRCLE || flat.kind == WALL_CIRCLE ||
        flat.kind == WALL_UNSUPPORTED || !flat_frame(c, &flat) || !straight_generator(s) ||
        !circle_wall(c, w[k].surface, items[list[k]].value2, &t) || !fit_between(s, flat, t, &fit))
        return -1;
    Vec3 axis[2], gen[2];
    // Both reads succeeded in fit_between and nothing has changed since, so their results are not
    // tested. The old points serve the traces only.
    two_point_string(s->axis, &axis[0], &axis[1]);
    generator_line(s, &gen[0], &gen[1]);
    trace_pair("srev 2xtype5 b string axis shift:- ", axis[0], axis[1], fit.A[0], fit.A[1]);
    set_srev_axis(s, fit.A[0], fit.A[1]);
    trace_pair("srev 2xtype5 b string generator shift:- ", gen[0], gen[1], fit.G[0], fit.G[1]);
    set_generator_line(s, fit.G[0], fit.G[1]);
    bool failed = false;
    const Vec3 on_flat[2] = {sub(fit.F[0], scale(flat.n, fit.s[0])),
                             sub(fit.F[1], scale(flat.n, fit.s[1]))};
    if (!refit_contact(c, face, srev, flat.surface, on_flat[0], on_flat[1], &failed) ||
        !refit_contact(c, face, srev, w[k].surface, fit.L[0], fit.L[1], &failed))
        return -1;
    return failed ? -1 : 0;
}

int fix_srev_2xtype5_edge(const Fix_Context& c, int srev, int edge_row, const Vec3& P,
                          const Vec3& D)
{
    const int curve = edge_curve(c, edge_row);
    if (curve < 0) return -1;
    // Needs D of unit length; P may be any point of the line.
    auto onto_line = [&](const Vec3& X) { return add(P, scale(D, dot(sub(X, P), D))); };
    for (int i = 0; i < 2; ++i) {
        const int row = edge_vertex_row(c, edge_row, i);
        GCO_Vertex* v = vertex_of_row(c, row);
        if (!v) return -1;
        Vertex_Data& entry = c.vertex_data[row];
        trace_vertex_already_set(entry);
        const Vec3 moved = onto_line(v->org);
        char head[64];
        std::snprintf(head, sizeof head, "srev 2xtype5 vertex %d shift ", entry.vertex);
        trace_shift(Fix_Channel::Trace, head, v->org, moved);
        v->org = moved;
        mark_on_curve(entry, curve, i);
    }
    fix_message(Fix_Channel::Trace, "srev 2xtype5 curve %d fix", curve);
    int type = 0;
    void* record = curve_record(c.block, curve, &type);
    // The vertices have been moved and marked by now, so a curve of another type returns -1 with
    // them already on the line.
    if (type == GCO_STRING) {
        auto* s = static_cast<GCO_String*>(record);
        if (s->nsections < 1) return -1;
        for (int i = 0; i < s->sections[0].npts; ++i)
            set_string_point(s, i, onto_line(string_point(s, i)));
        return 0;
    }
    if (type != GCO_PCURVE) return -1;
    // Projection onto a line is an affine map, so projecting the control points projects the whole
    // curve.
    pcurve_onto_line(static_cast<GCO_Pcurve*>(record), P, D);
    return 0;
}

int report_missing_constraint(const Fix_Context& c, int face, int srev, int index)
{
    const int neighbour = c.records[face].constraints[index].surf_gco_id;
    const Face_Edge_Map& f = c.face_data[face];
    for (int i = 0; i < f.nentries; ++i) {
        const int row = f.edge_index[i];
        if (row < 0 || edge_other_surface(c.edge_data[row], srev) != neighbour) continue;
        const GCO_Edge* e = fixer_edge(c.block, c.edge_data[row].edge);
        fix_message(Fix_Channel::Info,
                    "Missing contraint for surfaces %d %d, face %d, edge %d, curve %d", srev,
                    neighbour, face, c.edge_data[row].edge, e ? e->curvid : -1);
        fix_message(Fix_Channel::Info, "                      vertices %d %d",
                    e ? e->vertid[0] : -1, e ? e->vertid[1] : -1);
    }
    return 0;
}
