/*
 * Brings a surface of revolution S into line with a neighbour N named by a constraint record, then
 * refits the edges the two faces share. The order is axis, generator, edges: the generator steps
 * of type 14 measure against S's axis and need it already lying on N's, and the edges are refitted
 * to the finished surface. The echo variant changes no surface and does the edge step alone. The
 * changes are written straight into S's records, so a step that fails leaves the earlier ones in
 * place.
 */
#include "fixer/solvers/srev/srev_axis_fixes.h"

#include <cmath>
#include <string>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/srev/srev_edge_refit.h"
#include "fixer/solvers/srev_geometry.h"
#include "gco/store/entity_dumps.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"

using namespace swept;

namespace {

// The arctangent of 1 is an eighth of a full turn.
const double kTwoPi = 8.0 * std::atan(1.0);

// The texts of one fix: its name in the traces and its edge messages' channel.
struct Axis_Fix {
    const char* name; // "type1", "echo type3" ...
    Fix_Channel channel;
};

int refit_edges(const Fix_Context& c, int face, int srev, int neighbour, const Axis_Fix& fix)
{
    const std::string refit = std::string("Error in refix of srev ") + fix.name + " edge %d";
    const std::string location =
        std::string("Error in location of srev ") + fix.name + " constraint edge";
    // The text holds bare pointers into the two strings above, so these must be named locals that
    // outlive the call. The %d in refit is left for the edge's number.
    const Shared_Edge_Text text{refit.c_str(), location.c_str(), fix.channel, fix.channel};
    return refit_shared_edges(c, face, srev, neighbour, text,
                              [&](int row) { return fix_srev_type1_edge(c, srev, row); });
}

void trace_axis(const char* heading, const Vec3& a0, const Vec3& a1)
{
    fix_message(Fix_Channel::Trace, "%s", heading);
    trace_two_points(a0, a1);
}

// S's generator takes N's place, shape and size (types 1 and 2: the
// generators compare equal). -1 for a generator S cannot take.
int copy_generator(GCO_Srev* s, const GCO_Srev* n)
{
    const int kind = generator_kind(s);
    // The kinds must agree before anything is written, since the casts below treat both curves as
    // the same type.
    if (kind != generator_kind(n)) return -1;
    if (kind == GCO_CONIC) {
        auto* to = static_cast<GCO_Conic*>(s->generator->curve);
        const auto* from = static_cast<const GCO_Conic*>(n->generator->curve);
        const Conic_Frame f = conic_frame(from);
        // The position goes over as centre and axes, through the frame helpers, not by copying the
        // placement fields of the record.
        if (set_conic_frame(to, f.c, f.x, f.y) != 0) return -1;
        to->hmajor = from->hmajor;
        to->hminor = from->hminor;
        to->start_angle = from->start_angle;
        to->end_angle = from->end_angle;
    } else if (kind == GCO_STRING) {
        auto* to = static_cast<GCO_String*>(s->generator->curve);
        const auto* from = static_cast<const GCO_String*>(n->generator->curve);
        // Point by point: both strings must have that place.
        if (to->nsections > from->nsections) return -1;
        // The size checks end before the first write, so a refused string keeps its points. S may
        // have fewer points than N; it then takes N's leading ones.
        for (int k = 0; k < to->nsections; ++k)
            if (to->sections[k].npts > from->sections[k].npts) return -1;
        for (int k = 0; k < to->nsections; ++k)
            for (int i = 0; i < 3 * to->sections[k].npts; ++i)
                to->sections[k].points[i] = from->sections[k].points[i];
    } else if (kind == GCO_PCURVE) {
        auto* to = static_cast<GCO_Pcurve*>(s->generator->curve);
        const auto* from = static_cast<const GCO_Pcurve*>(n->generator->curve);
        // Origin and control points are copied, four numbers to a point, while S keeps its own
        // knots; a different number of points would not fit them.
        if (to->npoints != from->npoints) return -1;
        to->origin = from->origin;
        for (int i = 0; i < 4 * to->npoints; ++i) to->points[i] = from->points[i];
        free_pcurve_eval_data(&to->eval_cache);
    } else {
        return -1;
    }
    srev_changed(s);
    return 0;
}

// S's angle range set against N's.
void abut_angles(GCO_Srev* s, const GCO_Srev* n)
{
    const double ss = s->start_angle, se = s->end_angle, ns = n->start_angle, ne = n->end_angle;
    double a0 = ss, a1 = se;
    // Two ranges that fill a turn meet at both ends, so this case goes first: a mere shift would
    // close one joint and leave the other. S takes exactly what N leaves. With N from 0 to 1 and S
    // from 1.00002 to 6.2832, S becomes 1 to 6.283185. If S starts below N, as -4.2832 to 1 beside
    // N from 1 to 2, it runs from N's end less a turn to N's start.
    if (std::fabs((se - ss) + (ne - ns) - kTwoPi) < 1e-4) {
        a0 = ss > ns ? ne : ne - kTwoPi;
        // S ends where N starts: S is shifted and keeps its width. S from 0 to 0.99995 with N
        // starting at 1 becomes 0.00005 to 1. The next case is the mirror image, and ranges that
        // meet nowhere within 1e-4 stay as they are.
        a1 = ss > ns ? ns + kTwoPi : ns;
    } else if (std::fabs(se - ns) < 1e-4) {
        a0 = ns - (se - ss);
        a1 = ns;
    } else if (std::fabs(ss - ne) < 1e-4) {
        a0 = ne;
        a1 = ne + (se - ss);
    }
    s->start_angle = a0;
    s->end_angle = a1;
    srev_changed(s);
}

// Types 1 and 2: S becomes N over its own (type 2: abutting) angle range.
int same_surface_fix(const Fix_Context& c, int face, int srev, int index, const Axis_Fix& fix,
                     bool abut)
{
    const int neighbour = c.records[face].constraints[index].surf_gco_id;
    GCO_Srev *s = srev_of(c.block, srev), *n = srev_of(c.block, neighbour);
    Vec3 a0, a1, n0, n1;
    if (!s || !n || !two_point_string(s->axis, &a0, &a1) || !two_point_string(n->axis, &n0, &n1))
        return -1;
    const std::string head = std::string("srev ") + fix.name;
    trace_axis((head + " original axis").c_str(), a0, a1);
    // S takes N's two axis points outright, unlike types 3 and 14, where S's own axis points are
    // projected.
    set_srev_axis(s, n0, n1);
    trace_axis((head + " modded axis").c_str(), n0, n1);
    if (abut) {
        abut_angles(s, n);
    } else {
        s->start_angle = n->start_angle;
        s->end_angle = n->end_angle;
    }
    // A generator that can't be taken ends the fix here, with axis and angles already changed and
    // the edges not refitted.
    if (copy_generator(s, n) != 0) return -1;
    return refit_edges(c, face, srev, neighbour, fix);
}

// Steps common to types 3 and 14: S's axis points onto N's axis line.
int project_axis(GCO_Srev* s, const GCO_Srev* n, const char* name)
{
    double ends[6], dir[3];
    if (line_string_direction(s->axis, ends, dir) != 0) return -1;
    // The two ends are dropped separately, so S gets the feet of its own axis points, not N's end
    // points.
    double F[6], t, d;
    if (nearest_point_on_string(n->axis, ends, F, &t, &d) != 0 ||
        nearest_point_on_string(n->axis, ends + 3, F + 3, &t, &d) != 0)
        return -1;
    bool moved = false;
    // The flag steers the traces alone; the axis is written in either case, so shifts below 1e-8
    // are taken up too.
    for (int k = 0; k < 6; ++k) moved = moved || std::fabs(F[k] - ends[k]) > 1e-8;
    const std::string head = std::string("srev ") + name;
    if (moved)
        trace_axis((head + " original axis").c_str(), at(ends), at(ends + 3));
    else
        fix_message(Fix_Channel::Trace, "%s axis no change", head.c_str());
    set_srev_axis(s, at(F), at(F + 3));
    if (moved) trace_axis((head + " modded axis").c_str(), at(F), at(F + 3));
    return 0;
}

// Both generator points moved to new places, traced as type 3 and 14 do.
void move_generator_line(GCO_Srev* s, const Vec3& p0, const Vec3& p1, const char* name)
{
    Vec3 g0, g1;
    // The result is not looked at: a caller must have read the generator as a line before, as both
    // callers do.
    generator_line(s, &g0, &g1);
    const std::string head = std::string("srev ") + name;
    if (same_point(g0, p0, 1e-8) && same_point(g1, p1, 1e-8)) {
        fix_message(Fix_Channel::Trace, "%s gen string no change", head.c_str());
    } else {
        fix_message(Fix_Channel::Trace, "%s original string", head.c_str());
        trace_two_points(g0, g1);
    }
    // Written even when the trace reports no change, so that differences below 1e-8 go in as well.
    set_generator_line(s, p0, p1);
    fix_message(Fix_Channel::Trace, "%s modded string", head.c_str());
    trace_two_points(p0, p1);
}

// Type 3: a conic takes N's centre and size in its own axes; a line its
// projection onto N's line.
int type3_generator(GCO_Srev* s, const GCO_Srev* n)
{
    const int kind = generator_kind(s);
    Vec3 g0, g1;
    if (kind == GCO_CONIC && generator_kind(n) == GCO_CONIC) {
        auto* to = static_cast<GCO_Conic*>(s->generator->curve);
        const auto* from = static_cast<const GCO_Conic*>(n->generator->curve);
        const Conic_Frame own = conic_frame(to);
        // S's own x and y axes stay, and with them its start and end angles, which are measured
        // from those axes. Types 1 and 2 take N's axes and angles together instead.
        if (set_conic_frame(to, conic_frame(from).c, own.x, own.y) != 0) return -1;
        to->hmajor = from->hmajor;
        to->hminor = from->hminor;
        srev_changed(s);
        return 0;
    }
    // What gets past the conic case must be a straight line; a pcurve, or a conic beside another
    // kind of generator, is refused.
    if (kind != GCO_STRING || !generator_line(s, &g0, &g1)) return -1;
    const GCO_String* line = string_of(n->generator);
    const double p0[3] = {g0.x, g0.y, g0.z}, p1[3] = {g1.x, g1.y, g1.z};
    double F0[3], F1[3], t, d;
    // A generator that does not project onto N's stays as it is.
    if (!line || nearest_point_on_string(line, p0, F0, &t, &d) != 0 ||
        nearest_point_on_string(line, p1, F1, &t, &d) != 0)
        return 0;
    // The projected ends replace the generator's, so S keeps its own stretch of N's line. In the
    // return above, the 0 lets the caller go on to the shared edges.
    move_generator_line(s, at(F0), at(F1), "type3");
    return 0;
}

} // namespace

int fix_srev_type1(const Fix_Context& c, int face, int srev, int index)
{
    // Without abutting, S also takes N's start and end angles.
    return same_surface_fix(c, face, srev, index, {"type1", Fix_Channel::Error}, false);
}

int fix_srev_type2(const Fix_Context& c, int face, int srev, int index)
{
    // With abutting, S keeps an angle range of its own, set against N's.
    return same_surface_fix(c, face, srev, index, {"type2", Fix_Channel::Error}, true);
}

int fix_srev_type3(const Fix_Context& c, int face, int srev, int index)
{
    const int neighbour = c.records[face].constraints[index].surf_gco_id;
    GCO_Srev *s = srev_of(c.block, srev), *n = srev_of(c.block, neighbour);
    // The axis comes first, and the test stops at a null surface before either one is used.
    if (!s || !n || project_axis(s, n, "type3") != 0) return -1;
    if (type3_generator(s, n) != 0) {
        fix_message(Fix_Channel::Trace, "Error in processing of srev type3 constraint");
        return -1;
    }
    return refit_edges(c, face, srev, neighbour, {"type3", Fix_Channel::Trace});
}

int fix_srev_echo_type3(const Fix_Context& c, int face, int srev, int index)
{
    const int neighbour = c.records[face].constraints[index].surf_gco_id;
    // Both must be surfaces of revolution, though neither is changed: the shared edges are
    // refitted to S as it stands.
    if (!srev_of(c.block, srev) || !srev_of(c.block, neighbour)) return -1;
    return refit_edges(c, face, srev, neighbour, {"echo type3", Fix_Channel::Trace});
}

namespace {

// Type 14, conic: the centre at N's axial station and distance, in its own
// direction from the axis (shifted along the axis when it lies on it).
int type14_conic(GCO_Srev* s, const GCO_Srev* n)
{
    const GCO_Conic* from = conic_of(n->generator);
    auto* to = static_cast<GCO_Conic*>(s->generator->curve);
    if (!from) return -1;
    const Conic_Frame fs = conic_frame(to);
    const Vec3 PN = conic_frame(from).c, PS = fs.c;
    const double pn[3] = {PN.x, PN.y, PN.z}, ps[3] = {PS.x, PS.y, PS.z};
    double CN[3], CS[3], tn, dn, ts, ds;
    Vec3 centre = PS;
    // If either centre fails to project, S keeps its centre but still takes N's size below.
    if (project_point_to_string(s->axis, pn, CN, &tn, &dn) == 0 &&
        project_point_to_string(s->axis, ps, CS, &ts, &ds) == 0) {
        if (std::fabs(ds - dn) > 1e-7 || std::fabs(ts - tn) > 1e-7) {
            fix_message(Fix_Channel::Debug, "srev type14 original conic");
            print_conic(to);
        }
        // The offset of S's centre from the axis is rescaled to N's distance and set at N's
        // station. On the z axis, with N's centre at (0,5,3) and S's at (4,0,1), the factor is 5 /
        // 4 and the result (5,0,3). At 1e-4 or less from the axis the offset gives no usable
        // direction and the division would blow up, so the centre is shifted along the axis.
        centre =
            ds > 1e-4 ? add(at(CN), scale(sub(PS, at(CS)), dn / ds)) : add(PS, sub(at(CN), at(CS)));
    }
    if (set_conic_frame(to, centre, fs.x, fs.y) != 0) return -1;
    to->hmajor = from->hmajor;
    to->hminor = from->hminor;
    srev_changed(s);
    return 0;
}

// Type 14, line: each end off the axis moved radially to N's distance at its
// axial station, N's distance interpolated along N's line.
int type14_line(GCO_Srev* s, const GCO_Srev* n)
{
    Vec3 g[2], h[2];
    if (!generator_line(s, &g[0], &g[1])) return -1;
    // Without a two-point line in N there is nothing to interpolate: S's generator stays, and 0
    // lets the edges be refitted.
    if (!two_point_string(string_of(n->generator), &h[0], &h[1])) return 0;
    double t[2], r[2], ts[2], d[2], F[2][3], foot[3];
    for (int i = 0; i < 2; ++i) {
        const double ph[3] = {h[i].x, h[i].y, h[i].z}, pg[3] = {g[i].x, g[i].y, g[i].z};
        // The ends of both lines are measured on S's axis, so the stations t and ts share one
        // scale and can be compared directly.
        if (project_point_to_string(s->axis, ph, foot, &t[i], &r[i]) != 0 ||
            project_point_to_string(s->axis, pg, F[i], &ts[i], &d[i]) != 0)
            return 0;
    }
    Vec3 moved[2] = {g[0], g[1]};
    // If N's ends share one station, its distance is no function of the station and the slope
    // below would divide by nearly zero; S's line then keeps its points.
    if (std::fabs(t[1] - t[0]) > 1e-5)
        for (int i = 0; i < 2; ++i)
            if (d[i] > 1e-5) {
                // With N's stations 0 and 1 at distances 2 and 4, an S end at station 0.25 wants 2
                // + 0.25 * 2 = 2.5; standing at 5, its offset is halved. Stations outside N's ends
                // are extrapolated.
                const double want = r[0] + (ts[i] - t[0]) * (r[1] - r[0]) / (t[1] - t[0]);
                moved[i] = add(at(F[i]), scale(sub(g[i], at(F[i])), want / d[i]));
            }
    move_generator_line(s, moved[0], moved[1], "type14");
    return 0;
}

// The radial frames of S and N at the first pair of points (origins, then
// control points of one index) that both stand off the axis.
bool radial_frames(const GCO_Srev* s, const GCO_Pcurve* ps, const GCO_Pcurve* pn, const Vec3& a,
                   Vec3* g_s, Vec3* h_s, Vec3* t_n, Vec3* p_n)
{
    // Index -1 stands for the origin. Control points are stored relative to it, so it is added
    // before they are projected. N is read at the same index, which needs equal point counts,
    // checked by the caller.
    for (int i = -1; i < ps->npoints; ++i) {
        const Vec3 QS = i < 0 ? ps->origin : add(ps->origin, at(ps->points + 4 * i));
        const Vec3 QN = i < 0 ? pn->origin : add(pn->origin, at(pn->points + 4 * i));
        const double qs[3] = {QS.x, QS.y, QS.z}, qn[3] = {QN.x, QN.y, QN.z};
        double FS[3], FN[3], t, ds, dn;
        if (project_point_to_string(s->axis, qs, FS, &t, &ds) != 0 ||
            project_point_to_string(s->axis, qn, FN, &t, &dn) != 0 || ds <= 1e-4 || dn <= 1e-4)
            continue;
        const Vec3 rs = sub(QS, at(FS)), rn = sub(QN, at(FN));
        // The second product restores the radial direction square to the axis; the first gives the
        // direction around it. S and N use the same order of factors, so the two frames have the
        // same handedness and the map between them is a turn, not a mirror image.
        if (vec_cross_unit(rs, a, h_s, 1e-6) == 0 && vec_cross_unit(a, *h_s, g_s, 1e-6) == 0 &&
            vec_cross_unit(rn, a, p_n, 1e-6) == 0 && vec_cross_unit(a, *p_n, t_n, 1e-6) == 0)
            return true;
    }
    return false;
}

// Type 14, pcurve: N's generator turned about the common axis into S's
// meridian half-plane. The turn is about the axis line itself, so that an
// axis away from the model origin turns the generator in place.
int type14_pcurve(GCO_Srev* s, const GCO_Srev* n)
{
    auto* ps = static_cast<GCO_Pcurve*>(s->generator->curve);
    const GCO_Pcurve* pn = pcurve_of(n->generator);
    Vec3 A0, A1, g_s, h_s, t_n, p_n;
    if (!pn || pn->npoints != ps->npoints || !two_point_string(s->axis, &A0, &A1)) return -1;
    Vec3 a = sub(A1, A0);
    if (vec_normalise(&a) != 0) return -1;
    // If no pair of points stands off the axis, no turn can be found; S's generator stays and the
    // edges are still refitted.
    if (!radial_frames(s, ps, pn, a, &g_s, &h_s, &t_n, &p_n)) return 0;
    auto turn = [&](const Vec3& Q) {
        const Vec3 q = sub(Q, A0);
        // The axial part is kept, the part along N's radial direction goes to S's, and the part
        // around the axis likewise. With the z axis through zero, N's radial direction x and S's
        // y, the point (3,0,2) becomes (0,3,2).
        return add(add(add(A0, scale(a, dot(q, a))), scale(g_s, dot(q, t_n))),
                   scale(h_s, dot(q, p_n)));
    };
    // The new origin must be set before the loop, which stores the control points relative to it.
    ps->origin = turn(pn->origin);
    for (int i = 0; i < ps->npoints; ++i) {
        // The point is turned at its full position and then made relative again; turning the bare
        // offset would bring the axis position in wrongly.
        const Vec3 q = sub(turn(add(pn->origin, at(pn->points + 4 * i))), ps->origin);
        double* p = ps->points + 4 * i;
        p[0] = q.x;
        p[1] = q.y;
        p[2] = q.z;
        // The fourth value is no coordinate, so the turn does not touch it.
        p[3] = pn->points[4 * i + 3];
    }
    // The cached evaluation data belongs to the old control points.
    free_pcurve_eval_data(&ps->eval_cache);
    srev_changed(s);
    return 0;
}

} // namespace

int fix_srev_type14(const Fix_Context& c, int face, int srev, int index)
{
    const int neighbour = c.records[face].constraints[index].surf_gco_id;
    GCO_Srev *s = srev_of(c.block, srev), *n = srev_of(c.block, neighbour);
    if (!s || !n || project_axis(s, n, "type14") != 0) return -1;
    // The start value stands for generator kinds without a case below, which are thus refused.
    int rc = -1;
    switch (generator_kind(s)) {
    case GCO_CONIC: rc = type14_conic(s, n); break;
    case GCO_STRING: rc = type14_line(s, n); break;
    case GCO_PCURVE: rc = type14_pcurve(s, n); break;
    default: break;
    }
    if (rc != 0) {
        fix_message(Fix_Channel::Trace, "Error in processing of srev type14 constraint");
        return -1;
    }
    return refit_edges(c, face, srev, neighbour, {"type14", Fix_Channel::Trace});
}
