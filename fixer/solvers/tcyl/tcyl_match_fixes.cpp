/*
 * Moves a tcyl onto its already solved neighbour, then rebuilds the edges the two share. Each of
 * the three surface fixes reads both straight directrices, writes the neighbour's direction over
 * the tcyl's own bounds, copies or adapts the generator, and passes the shared edges to
 * fix_tcyl_type1_edge. The order matters: the generator step works with the offset and frame of
 * the reset tcyl, and the edge step reads the finished surface. The edge step places the vertices
 * first, then picks a refit by curve type and by the iso line the edge follows. A rebuilt curve
 * goes into the edge's existing slot, so its curve id stays the same.
 */
#include "fixer/solvers/tcyl/tcyl_match_fixes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/constrained_edge_vertices.h"
#include "fixer/solvers/edge_refit_support.h"
#include "fixer/solvers/srev_geometry.h"
#include "fixer/solvers/tcyl_geometry.h"
#include "gco/store/entity_dumps.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/face_split/split_params.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/conversion/uv_curves.h"

using namespace swept;

namespace {

// The texts of one fix: its name and the channel of its edge messages.
struct Match_Fix {
    const char* name; // "type1", "type2", "type3"
    // Types 1 and 3 pass Error, type 2 passes Debug. Apart from the name this is the sole
    // difference between types 1 and 2.
    Fix_Channel channel;
};

int refit_edges(const Fix_Context& c, int face, int tcyl, int neighbour, const Match_Fix& fix)
{
    const std::string refit = std::string("Error in refix of tcyl ") + fix.name + " edge %d";
    const std::string location =
        std::string("Error in location of tcyl ") + fix.name + " constraint edge";
    // text holds bare pointers into the two strings above, so both have to stay named locals that
    // outlive the refit_found_edges call.
    const Shared_Edge_Text text{refit.c_str(), location.c_str(), fix.channel, fix.channel};
    return refit_found_edges(c, face, tcyl, neighbour, text,
                             [&](int row) { return fix_tcyl_type1_edge(c, tcyl, row); });
}

// Both tcyls with straight directrices: T's line, N's direction.
bool read_pair(const Fix_Context& c, int tcyl, int neighbour, GCO_Tcyl** t, GCO_Tcyl** n,
               Tcyl_Line* own, Vec3* dN)
{
    *t = tcyl_of(c.block, tcyl);
    *n = tcyl_of(c.block, neighbour);
    Tcyl_Line other;
    // Both directrices are read before anything is written, so a false result leaves T as it was.
    if (!*t || !*n || !tcyl_line(*t, own) || !tcyl_line(*n, &other)) return false;
    *dN = other.d;
    return true;
}

// Points of N's string, in space, given to T's over the places both have.
void copy_string_points(GCO_Tcyl* t, GCO_Tcyl* n)
{
    GCO_String *to = tcyl_string(t), *from = tcyl_string(n);
    // Stored points are relative to each tcyl's own offset. Setting pT + qT = pN + qN gives pT =
    // pN + (qN - qT), which is this shift.
    const Vec3 shift = sub(tcyl_offset(n), tcyl_offset(t));
    const int sections = std::min(to->nsections, from->nsections);
    for (int k = 0; k < sections; ++k) {
        const int m = std::min(to->sections[k].npts, from->sections[k].npts);
        // Points are packed x, y, z, so i % 3 picks the coordinate of the shift. With 3 points in
        // T and 2 in N, m is 2: six numbers are written and T's third point stays.
        for (int i = 0; i < 3 * m; ++i)
            to->sections[k].points[i] = from->sections[k].points[i] + shift[i % 3];
    }
}

// Control points of N's pcurve given to T's over the indices both have; the
// origins in space agree afterwards (type 1, 2) or T keeps its own (type 3).
void copy_pcurve_points(GCO_Tcyl* t, GCO_Tcyl* n, bool own_origin)
{
    GCO_Pcurve *to = tcyl_pcurve(t), *from = tcyl_pcurve(n);
    const Vec3 shift = sub(tcyl_offset(n), tcyl_offset(t));
    Vec3 move{0, 0, 0};
    // A control point lies in space at origin + p + offset. If T keeps its origin, the whole
    // difference goes into the points: with origins 2 on T and 5 on N and a shift of 1, move is 4,
    // so N's p = 3 becomes 7, and 2 + 7 equals 5 + 3 + 1. Otherwise the origin takes the shift and
    // the points are copied unmoved.
    if (own_origin)
        move = add(sub(from->origin, to->origin), shift);
    else
        to->origin = add(from->origin, shift);
    const int m = std::min(to->npoints, from->npoints);
    // A control point takes four numbers. Only the first three are moved; the fourth is copied
    // unchanged.
    for (int i = 0; i < m; ++i)
        for (int k = 0; k < 4; ++k)
            to->points[4 * i + k] = from->points[4 * i + k] + (k < 3 ? move[k] : 0.0);
    // The cached evaluation data belongs to the old control points and must not outlive them.
    free_pcurve_eval_data(&to->eval_cache);
}

// Types 1 and 2: T's generator takes N's place, shape and extent.
int copy_generator(GCO_Tcyl* t, GCO_Tcyl* n)
{
    const int kind = tcyl_generator_kind(t);
    // Nothing is converted between kinds. The test also lets the branches below use N's curve
    // without a null test of their own.
    if (kind != tcyl_generator_kind(n)) return -1;
    if (kind == GCO_CONIC) {
        GCO_Conic *to = tcyl_conic(t), *from = tcyl_conic(n);
        const Conic_Frame f = tcyl_circle_frame(n);
        if (set_tcyl_circle_frame(t, f.c, f.x, f.y) != 0) return -1;
        to->hmajor = from->hmajor;
        to->hminor = from->hminor;
        // The angles are measured from the frame's x axis, so they are copied together with the
        // frame; related_conic, which keeps an arc's own x axis, leaves them alone.
        to->start_angle = from->start_angle;
        to->end_angle = from->end_angle;
    } else if (kind == GCO_STRING) {
        copy_string_points(t, n);
    } else if (kind == GCO_PCURVE) {
        copy_pcurve_points(t, n, false);
    } else {
        return -1;
    }
    tcyl_changed(t);
    return 0;
}

int same_surface_fix(const Fix_Context& c, int face, int tcyl, int index, const Match_Fix& fix)
{
    const int neighbour = c.records[face].constraints[index].surf_gco_id;
    GCO_Tcyl *t, *n;
    Tcyl_Line own;
    Vec3 dN;
    if (!read_pair(c, tcyl, neighbour, &t, &n, &own, &dN)) return -1;
    const std::string head = std::string("tcyl ") + fix.name;
    trace_tcyl_vec((head + " original vec").c_str(), dN, own.lo, own.hi);
    // dN is written with its own sign, while T's lo and hi stay. fix_tcyl_type3 differs here: it
    // turns dN to T's side first.
    if (set_tcyl_line_directrix(t, dN, own.lo, own.hi) != 0) return -1;
    trace_tcyl_vec((head + " reset vec").c_str(), dN, own.lo, own.hi);
    if (copy_generator(t, n) != 0) return -1;
    return refit_edges(c, face, tcyl, neighbour, fix);
}

// Type 3 on a conic: N's normal and centre and size; T's own turn
// (an arc keeps its x axis, so its angles mean what they meant).
int related_conic(GCO_Tcyl* t, GCO_Tcyl* n)
{
    GCO_Conic *to = tcyl_conic(t), *from = tcyl_conic(n);
    if (!from) return -1;
    const Conic_Frame own = tcyl_circle_frame(t), other = tcyl_circle_frame(n);
    // N's normal may point the other way; flipping it to T's side keeps T's sense of rotation.
    Vec3 z = dot(other.n, own.n) < 0.0 ? scale(other.n, -1.0) : other.n;
    Vec3 x = own.x, y;
    if (to->type != 'a') x = dot(other.x, own.x) < 0.0 ? scale(other.x, -1.0) : other.x;
    // Two cross products make x perpendicular to the new normal while staying as close as possible
    // to the wanted axis. With z = (0.6, 0, 0.8) and x = (1, 0, 0), y becomes (0, 1, 0) and x
    // becomes (0.8, 0, -0.6). An x parallel to z has no such answer and gives -1 before T's frame
    // is touched.
    if (vec_cross_unit(z, x, &y, 1e-8) != 0 || vec_cross_unit(y, z, &x, 1e-8) != 0) return -1;
    if (set_tcyl_circle_frame(t, other.c, x, y) != 0) return -1;
    to->hmajor = from->hmajor;
    to->hminor = from->hminor;
    return 0;
}

// Type 3 on a line: each end onto N's string in space (an end that does not
// project stays); other layouts take N's points by place.
void related_string(GCO_Tcyl* t, GCO_Tcyl* n)
{
    GCO_String *to = tcyl_string(t), *from = tcyl_string(n);
    Vec3 p0, p1;
    if (!two_point_string(to, &p0, &p1)) {
        copy_string_points(t, n);
        return;
    }
    const Vec3 qT = tcyl_offset(t), qN = tcyl_offset(n);
    for (int i = 0; i < 2; ++i) {
        // The end goes from T's stored coordinates to space and on to N's. With qT = (0, 0, 10)
        // and qN = (0, 0, 4), a stored (1, 2, 0) becomes (1, 2, 6); the foot returns by the
        // opposite shift.
        const Vec3 p = sub(add(string_point(to, i), qT), qN);
        const double P[3] = {p.x, p.y, p.z};
        double F[3], s, d;
        if (project_point_to_string(from, P, F, &s, &d) == 0)
            set_string_point(to, i, sub(add(at(F), qN), qT));
    }
}

// T's kind picks the branch, and N must have a curve of that kind: the string and pcurve branches
// test it here, related_conic tests it itself.
int related_generator(GCO_Tcyl* t, GCO_Tcyl* n)
{
    const int kind = tcyl_generator_kind(t);
    if (kind == GCO_CONIC) {
        if (related_conic(t, n) != 0) return -1;
    } else if (kind == GCO_STRING && tcyl_string(n)) {
        related_string(t, n);
    } else if (kind == GCO_PCURVE && tcyl_pcurve(n)) {
        copy_pcurve_points(t, n, true);
    } else {
        return -1;
    }
    tcyl_changed(t);
    return 0;
}

// ---- the edge refit

const char* const kLabel = "tcyl type1/2";

// The edge's iso line on T: 1 a ruling, 2 a copy of the generator, 0 none;
// w its value (a pcurve's from the edge table, else 0).
int edge_iso_kind(const Fix_Context& c, GCO_Tcyl* t, int tcyl, int edge_row, int type, void* curve,
                  double* w)
{
    *w = 0.0;
    // A straight edge on a tcyl with a curved generator has to be a ruling. With a string
    // generator it could run along either family, so no iso line is claimed.
    if (type == GCO_STRING) return tcyl_generator_kind(t) != GCO_STRING ? 1 : 0;
    if (type == GCO_CONIC) {
        if (!tcyl_conic(t)) return 0;
        const auto* edge = static_cast<const GCO_Conic*>(curve);
        const Conic_Frame g = tcyl_circle_frame(t), e = conic_frame(edge);
        if (!parallel(g.n, e.n, 1e-4)) return 0;
        const Vec3 gap = sub(e.c, g.c);
        // Only the offset across the axis counts, since a copy of the generator may lie anywhere
        // along T's direction. The test is on the squared length: an offset of 0.006 gives 3.6e-5
        // and passes, 0.02 gives 4e-4 and fails.
        const Vec3 across = sub(gap, scale(e.n, dot(gap, e.n)));
        return dot(across, across) < 1e-4 && std::fabs(g.r - edge->hmajor) < 1e-4 ? 2 : 0;
    }
    if (type != GCO_PCURVE) return 0;
    const Edge_Data& e = c.edge_data[edge_row];
    const int form = edge_form(e, tcyl);
    *w = edge_iso_value(e, tcyl);
    // For a pcurve the edge table's form decides: 1, 2 and 5 are rulings, 3, 4 and 6 are copies of
    // the generator, and the rest is handled as a free curve.
    if (form == 1 || form == 2 || form == 5) return 1;
    return form == 3 || form == 4 || form == 6 ? 2 : 0;
}

// A pcurve off T's iso lines: its (u,v) curve on T mapped back onto T and
// trimmed to the vertices. Every failure keeps a curve in the slot and is 0.
int refit_free_pcurve(const Fix_Context& c, int tcyl, int edge_row, int curve_id)
{
    GCO_Pcurve *uv = nullptr, *fresh = nullptr;
    double uv_ends[6];
    // Both steps work finer than the gap tolerance: with gap_tol 0.01 the (u,v) curve is made to
    // 0.001 and mapped back to 0.0025.
    int rc = create_edge_curve(c.block, tcyl, curve_id, 1, c.gap_tol * 0.1, uv_ends, &uv);
    if (rc == 0 && uv)
        rc = uv_pcurve_to_model_curve(uv, &c.block->gco_data[tcyl], c.gap_tol * 0.25, &fresh);
    if (uv) free_pcurve(&uv);
    if (rc != 0 || !fresh) {
        if (fresh) free_pcurve(&fresh);
        fix_message(Fix_Channel::Trace, "Error in setting tcyl type 1/2 pcurve edge curve %d",
                    curve_id);
        return 0;
    }
    // The new curve must be in the slot before the next call, which looks up the vertices'
    // parameters through the edge and so has to find this curve there.
    replace_slot_record(c.block, curve_id, GCO_PCURVE, fresh);
    double t[2];
    if (get_edge_curve_params(c.block, c.edge_data[edge_row].edge, t) != 0) return 0;
    // Trimming needs a rising range. If the parameters are equal or reversed, the untrimmed curve
    // stays in the slot and the trace below reports it.
    if (t[0] < t[1]) {
        fresh->extents[0] = t[0];
        fresh->extents[1] = t[1];
        fresh->trim = 1;
        if (trim_pcurve(&fresh) == 0) return 0;
    }
    fix_message(Fix_Channel::Trace, "Error in resetting tcyl type 1/2 pcurve edge curve %d",
                curve_id);
    return 0;
}

// T's iso curve as a pcurve (a conic exactly, a string of degree 1).
GCO_Pcurve* iso_pcurve(GCO_Tcyl* t, int kind, double w)
{
    int type = 0;
    void* iso = nullptr;
    if (extract_tcyl_iso_curve(t, kind, w, 0, &type, &iso) != 0) return nullptr;
    GCO_Pcurve* pc = nullptr;
    int rc = 0;
    if (type == GCO_PCURVE) {
        // An iso curve that is already a pcurve is handed straight to the caller, who owns the
        // result; the other kinds are converted and the extracted record is freed.
        return static_cast<GCO_Pcurve*>(iso);
    } else if (type == GCO_CONIC) {
        rc = conic_to_pcurve_exact(static_cast<GCO_Conic*>(iso), &pc);
    } else if (type == GCO_STRING) {
        rc = string_to_pcurve(static_cast<GCO_String*>(iso), &pc);
    } else {
        rc = -1;
    }
    free_curve_record(type, iso);
    if (rc != 0 && pc) free_pcurve(&pc);
    return rc == 0 ? pc : nullptr;
}

// A pcurve on T's iso line at w: cut to the vertices, running from the start
// vertex, its end points put on them.
int refit_iso_pcurve(const Fix_Context& c, GCO_Tcyl* t, int kind, double w, int curve_id,
                     const Vec3* ends)
{
    GCO_Pcurve* pc = iso_pcurve(t, kind, w);
    if (!pc) return -1;
    double foot[3], t0, t1, d0, d1;
    const double P0[3] = {ends[0].x, ends[0].y, ends[0].z},
                 P1[3] = {ends[1].x, ends[1].y, ends[1].z};
    int rc = project_point_to_pcurve_tol(pc, P0, 1e-8, foot, &t0, &d0);
    if (rc == 0) rc = project_point_to_pcurve_tol(pc, P1, 1e-8, foot, &t1, &d1);
    if (rc == 0) {
        // The range is stored rising whichever vertex comes first. With t0 = 0.8 and t1 = 0.2 the
        // curve is cut to 0.2..0.8 and reversed further down, so that it starts at the first
        // vertex.
        pc->extents[0] = std::min(t0, t1);
        pc->extents[1] = std::max(t0, t1);
        pc->trim = 1;
        rc = trim_pcurve(&pc);
    }
    if (rc != 0) {
        free_pcurve(&pc);
        return -1;
    }
    if (t0 > t1) reverse_pcurve(&pc);
    // End indices 0 and 1 match the vertices only after the reversal, so the end points are moved
    // here and not earlier. A distance within 1e-8 is left alone.
    if (d0 > 1e-8) move_pcurve_end_point(pc, 0, P0);
    if (d1 > 1e-8) move_pcurve_end_point(pc, 1, P1);
    // The slot is written last, so each failure above leaves the old curve in place.
    replace_slot_record(c.block, curve_id, GCO_PCURVE, pc);
    return 0;
}

// A conic edge on a copy of T's generator: that copy through the vertices.
int refit_iso_conic(const Fix_Context& c, GCO_Tcyl* t, int kind, double w, int edge_row,
                    int curve_id, const Vec3* ends)
{
    // edge_iso_kind gives a conic either 2 or 0; 0 means it is not coaxial with T's generator or
    // differs in radius, and then there is no copy to build.
    if (kind != 2) {
        fix_message(Fix_Channel::Error, "Error in support for type1/2 conic curve");
        return -1;
    }
    int type = 0;
    void* iso = nullptr;
    if (extract_tcyl_iso_curve(t, 2, w, 0, &type, &iso) != 0) return -1;
    if (type != GCO_CONIC) {
        free_curve_record(type, iso);
        fix_message(Fix_Channel::Error, "Error in support for type1/2 iso v curve type");
        return -1;
    }
    auto* fresh = static_cast<GCO_Conic*>(iso);
    auto* old = static_cast<GCO_Conic*>(c.block->gco_data[curve_id].entity);
    // The new conic is turned to the old one's sense before the projections, because the angles
    // found below depend on that sense.
    if (dot(conic_normal(fresh), conic_normal(old)) < 0.0) reverse_conic(&fresh);
    double angle[2], foot[3], d;
    for (int i = 0; i < 2; ++i) {
        const double P[3] = {ends[i].x, ends[i].y, ends[i].z};
        if (project_point_to_conic_numeric(fresh, P, foot, &angle[i], &d) != 0) {
            free_conic(&fresh);
            return -1;
        }
    }
    // On a closed edge both vertices project to the same place, so the range cannot be told from
    // the angles alone and the flag is passed along.
    set_edge_conic_range(fresh, angle[0], angle[1], closed_edge(c, edge_row));
    if (fix_solid_debug) {
        fix_message(Fix_Channel::Trace, "type 1/2 iso v edge original conic :-");
        print_conic(old);
        fix_message(Fix_Channel::Trace, "type 1/2 iso v edge modified conic :-");
        print_conic(fresh);
    }
    replace_slot_record(c.block, curve_id, GCO_CONIC, fresh);
    return 0;
}

} // namespace

int fix_tcyl_type1(const Fix_Context& c, int face, int tcyl, int index)
{
    return same_surface_fix(c, face, tcyl, index, {"type1", Fix_Channel::Error});
}

int fix_tcyl_type2(const Fix_Context& c, int face, int tcyl, int index)
{
    return same_surface_fix(c, face, tcyl, index, {"type2", Fix_Channel::Debug});
}

int fix_tcyl_type3(const Fix_Context& c, int face, int tcyl, int index)
{
    const int neighbour = c.records[face].constraints[index].surf_gco_id;
    GCO_Tcyl *t, *n;
    Tcyl_Line own;
    Vec3 dN;
    if (!read_pair(c, tcyl, neighbour, &t, &n, &own, &dN)) return -1;
    fix_message(Fix_Channel::Trace, "tcyl type3 original vec %-.8f %-.8f %-.8f", own.d.x, own.d.y,
                own.d.z);
    // T keeps its orientation so that lo and hi keep their meaning. With own.d = (0, 0, 1) and dN
    // = (0, 0, -1) the product is -1 and d becomes (0, 0, 1).
    const Vec3 d = dot(own.d, dN) > 0.0 ? dN : scale(dN, -1.0);
    if (set_tcyl_line_directrix(t, d, own.lo, own.hi) != 0) return -1;
    fix_message(Fix_Channel::Trace, "tcyl type3 reset vec %-.8f %-.8f %-.8f", d.x, d.y, d.z);
    if (related_generator(t, n) != 0) return -1;
    return refit_edges(c, face, tcyl, neighbour, {"type3", Fix_Channel::Error});
}

int fix_tcyl_type1_edge(const Fix_Context& c, int tcyl, int edge_row)
{
    GCO_Tcyl* t = tcyl_of(c.block, tcyl);
    const int curve_id = edge_curve(c, edge_row);
    if (!t || curve_id < 0) return -1;
    int type = 0;
    void* curve = curve_record(c.block, curve_id, &type);
    double w;
    const int kind = edge_iso_kind(c, t, tcyl, edge_row, type, curve, &w);
    // w goes in by address and is read again by the iso refits below, so this call has to come
    // before them.
    if (fix_constrained_edge_vertices(c.block, tcyl, edge_row, kind, &w, kLabel, c.edge_data,
                                      c.vertex_data) != 0)
        return -1;
    const GCO_Vertex* v0 = vertex_of_row(c, edge_vertex_row(c, edge_row, 0));
    const GCO_Vertex* v1 = vertex_of_row(c, edge_vertex_row(c, edge_row, 1));
    if (!v0 || !v1) return -1;
    // The vertices are read only now, after the call above may have moved them; each refit below
    // aims at these positions.
    const Vec3 ends[2] = {v0->org, v1->org};
    fix_message(Fix_Channel::Trace, "tcyl type1/2 curve %d fix", curve_id);
    switch (type) {
    case GCO_STRING: {
        auto* s = static_cast<GCO_String*>(curve);
        if (s->nsections < 1 || s->sections[0].npts < 2) return -1;
        set_string_point(s, 0, ends[0]);
        set_string_point(s, 1, ends[1]);
        return 0;
    }
    case GCO_PCURVE:
        return kind == 0 ? refit_free_pcurve(c, tcyl, edge_row, curve_id)
                         : refit_iso_pcurve(c, t, kind, w, curve_id, ends);
    case GCO_CONIC: return refit_iso_conic(c, t, kind, w, edge_row, curve_id, ends);
    // A curve of another type is left as it is, with only its vertices treated.
    default: return 0;
    }
}
