/*
 * Projects an edge's vertices onto its curve to learn which stretch the edge uses, and edits
 * curves where those parameters call for it. Reading the range leaves the curve as it was, while
 * trimming may put a new pcurve in the edge's slot. Both may use parameters beyond a closed
 * curve's own range; for a pcurve, trimming makes such a range real by joining the curve to itself
 * and cutting one period out. The generator snap stands apart: it edits the generator in place,
 * then drops the surface's cached evaluation data.
 */
#include "geometry/brep/edge_params.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/fixer_codes.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The trim flag of a pcurve is lifted while its whole range is asked for.
struct Trim_Lift {
    GCO_Pcurve* pc = nullptr;
    int16_t trim = 0;
    double extents[2] = {0, 0};
    explicit Trim_Lift(GCO_Block* block, int curve_id)
    {
        pc = fixer_record<GCO_Pcurve>(block, curve_id, GCO_PCURVE);
        if (!pc) return;
        trim = pc->trim;
        extents[0] = pc->extents[0];
        extents[1] = pc->extents[1];
        pc->trim = 0;
    }
    // Writes through the pointer taken at construction, so the pcurve must not be freed or
    // replaced while this object lives. Restoring the extents undoes anything written to them in
    // between.
    ~Trim_Lift()
    {
        if (!pc) return;
        pc->trim = trim;
        pc->extents[0] = extents[0];
        pc->extents[1] = extents[1];
    }
};

// Grows the end by the period, or lowers the start, so that the end lies past it.
void unwrap_params(double* params, const double* range, double period)
{
    // The start decides which end moves. With range 0 to 1 and period 1, a start of 0.7 and an end
    // of 0.2 give 0.7 to 1.2, while a start of 0.95, in the last tenth, is lowered and gives -0.05
    // to 0.2. The second test catches a start below the range, where the product is negative too.
    if ((params[0] - range[0]) * (range[1] - 0.1 * period - params[0]) >= 0.0 ||
        range[0] > params[0])
        params[1] += period;
    else
        params[0] -= period;
}

// Leaves *param alone when the vertex is missing or does not project, so the caller's preset, one
// end of the curve's range, stands.
void project_vertex(GCO_Block* block, int vertex_id, int curve_id, double* param)
{
    const GCO_Vertex* v = fixer_vertex(block, vertex_id);
    if (!v) return;
    const double P[3] = {v->org.x, v->org.y, v->org.z};
    double foot[3], t, d;
    if (project_point_to_curve(block->gco_data, curve_id, P, foot, &t, &d) == 0) *param = t;
}

bool is_arc_or_ellipse(GCO_Block* block, int curve_id)
{
    const GCO_Conic* c = fixer_record<GCO_Conic>(block, curve_id, GCO_CONIC);
    return c && (c->type == 'a' || c->type == 'e');
}

} // namespace

int get_edge_curve_params(GCO_Block* block, int edge_id, double* params)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    if (!edge || !fixer_is_curve(block, edge->curvid)) return -1;
    const int curve = edge->curvid;
    // Must come before the range is read, so that the parameters and the period refer to the whole
    // curve and not to its trimmed part.
    Trim_Lift lift(block, curve);
    double t0, t1;
    if (curve_param_range(block->gco_data, curve, &t0, &t1) != 0) return -1;
    double period = t1 - t0;
    params[0] = t0;
    params[1] = t1;
    project_vertex(block, edge->vertid[0], curve, &params[0]);
    project_vertex(block, edge->vertid[1], curve, &params[1]);
    int closed = 0;
    double range[2] = {t0, t1};
    GCO_Data* slot = &block->gco_data[curve];
    // Phase: a closed edge whose ends met runs once round a closed curve.
    if (edge->vertid[0] == edge->vertid[1] && std::fabs(params[1] - params[0]) < 0.01 * period) {
        // Both vertices project to one parameter here, which would read as an empty range. With a
        // range of 0 to 4 and the vertex at 1, the result is 1 to 5.
        if (check_curve_closed(slot, &closed, range) == 0 && closed) {
            params[1] = params[0] + period;
            return 0;
        }
    }
    // Phase: an end before its start is taken round the seam.
    if (params[1] - 1e-9 < params[0] && check_curve_closed(slot, &closed, range) == 0 && closed)
        unwrap_params(params, range, period);
    // Reached when the end is still not past the start, as for an arc that is not closed itself.
    // Angles repeat after a full turn, so two pi is the period here, not the arc's own sweep.
    if (params[1] - 1e-9 < params[0] && is_arc_or_ellipse(block, curve)) {
        check_curve_closed(slot, &closed, range);
        unwrap_params(params, range, kTwoPi);
    }
    return 0;
}

namespace {

bool ends_agree(const GCO_Pcurve* a, const GCO_Pcurve* b)
{
    const double* last = a->points + 4 * (a->npoints - 1);
    const double* first = b->points;
    const double ao[3] = {a->origin.x, a->origin.y, a->origin.z};
    const double bo[3] = {b->origin.x, b->origin.y, b->origin.z};
    for (int c = 0; c < 3; ++c)
        if (std::fabs(last[c] + ao[c] - first[c] - bo[c]) > 1e-4) return false;
    return std::fabs(last[3] - first[3]) <= 1e-4;
}

// Expects equal degrees p and ends that already agree. A curve of n points has n + p - 1 knots
// here: for p = 3, two curves of 4 points with knots 0 0 0 1 1 1 give 7 points and the knots 0 0 0
// 1 1 1 2 2 2.
GCO_Pcurve* joined_curve(const GCO_Pcurve* a, const GCO_Pcurve* b)
{
    const int p = a->degree, n1 = a->npoints, n2 = b->npoints, n = n1 + n2 - 1;
    std::vector<double> pts(4 * static_cast<size_t>(n)), knots(static_cast<size_t>(n + p - 1));
    const double shift[3] = {b->origin.x - a->origin.x, b->origin.y - a->origin.y,
                             b->origin.z - a->origin.z};
    for (int i = 0; i < 4 * n1; ++i) pts[i] = a->points[i];
    // Starts at 1 because the second curve's first point is the first curve's last. The shift
    // restates the others relative to the first curve's origin, which the result keeps.
    for (int i = 1; i < n2; ++i) {
        const double* q = b->points + 4 * i;
        double* o = &pts[4 * (n1 + i - 1)];
        for (int c = 0; c < 3; ++c) o[c] = q[c] + shift[c];
        o[3] = q[3];
    }
    for (int i = 0; i < n1 + p - 1; ++i) knots[i] = a->knots[i];
    const double offset = a->knots[n1 + p - 2] - b->knots[0];
    // Skips the second curve's first p knots, as the first curve's closing knots stand for them;
    // this relies on those p knots being equal.
    for (int i = p; i < n2 + p - 1; ++i) knots[n1 + p - 1 + i - p] = b->knots[i] + offset;
    const double origin[3] = {a->origin.x, a->origin.y, a->origin.z};
    const double extents[2] = {knots.front(), knots.back()};
    const int rational = a->rational || b->rational;
    return create_pcurve(GCO_PCURVE_NURBS, p, n, pts.data(), knots.data(), origin, 0, extents, 0,
                         rational, 0, 0, 0);
}

bool joinable(const GCO_Pcurve* pc)
{
    return pc && pc->kind == 'n' && pc->knots && pc->points && pc->npoints >= 1;
}

} // namespace

int join_pcurves(GCO_Pcurve* first, GCO_Pcurve* second, GCO_Pcurve** out)
{
    *out = nullptr;
    if (!first || !second || first->degree != second->degree) return -1;
    GCO_Pcurve* a = copy_pcurve(&first);
    GCO_Pcurve* b = copy_pcurve(&second);
    int rc = -1;
    // The order matters: trimming first makes the compared ends those of the trimmed curves, and
    // joinable must pass before ends_agree reads the point arrays.
    if (a && b && trim_pcurve(&a) == 0 && trim_pcurve(&b) == 0 && joinable(a) && joinable(b) &&
        ends_agree(a, b)) {
        *out = joined_curve(a, b);
        rc = *out ? 0 : -1;
    }
    free_pcurve(&a);
    free_pcurve(&b);
    return rc;
}

int unwrap_closed_pcurve(GCO_Pcurve* pcurve, const double* point, GCO_Pcurve** out)
{
    *out = nullptr;
    int closed = 0;
    double range[2];
    if (!pcurve || check_pcurve_closed(pcurve, &closed, range) != 0 || !closed) return -1;
    double foot[3], t, d;
    if (project_point_to_pcurve_tol(pcurve, point, 1e-5, foot, &t, &d) != 0) return -1;
    const double period = range[1] - range[0], near = 0.001 * period;
    if (std::fabs(t - range[0]) < near && std::fabs(t - range[1]) < near) return 0;
    GCO_Pcurve* joined = nullptr;
    // The doubled curve is two periods long, so the wanted stretch lies inside it wherever t
    // falls. With a range of 0 to 2 and t at 0.5, it runs from 0 to 4 and is cut to 0.5 to 2.5.
    if (join_pcurves(pcurve, pcurve, &joined) != 0) return -1;
    joined->trim = 1;
    joined->extents[0] = t;
    joined->extents[1] = t + period;
    if (trim_pcurve(&joined) != 0) {
        free_pcurve(&joined);
        return 0;
    }
    *out = joined;
    return 0;
}

namespace {

int vertex_param(GCO_Block* block, int vertex_id, int curve_id, double* t)
{
    const GCO_Vertex* v = fixer_vertex(block, vertex_id);
    if (!v) return -1;
    const double P[3] = {v->org.x, v->org.y, v->org.z};
    double foot[3], d;
    return project_point_to_curve(block->gco_data, curve_id, P, foot, t, &d) == 0 ? 0 : -1;
}

// The curve of the slot restarted at the start vertex; s and e move with it.
int unwrap_edge_pcurve(GCO_Block* block, const GCO_Edge* edge, double* s, double* e)
{
    GCO_Pcurve* pc = fixer_record<GCO_Pcurve>(block, edge->curvid, GCO_PCURVE);
    const GCO_Vertex* start = fixer_vertex(block, edge->vertid[0]);
    if (!pc || !start) return -1;
    const double P[3] = {start->org.x, start->org.y, start->org.z};
    GCO_Pcurve* unwrapped = nullptr;
    if (unwrap_closed_pcurve(pc, P, &unwrapped) != 0) return -1;
    if (!unwrapped) return 0;
    // The old record is freed and the new one takes over its slot, so a pointer to the old pcurve
    // is dead from here on.
    free_pcurve(&pc);
    block->gco_data[edge->curvid].entity = unwrapped;
    // One shift for both parameters keeps the length of the range: with s 0.7, e 1.2 and new
    // extents starting at 0, they become 0 and 0.5.
    const double moved = unwrapped->extents[0] - *s;
    *s += moved;
    *e += moved;
    return 0;
}

} // namespace

int trim_edge_curve_to_vertices(GCO_Block* block, int edge_id, int)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    if (!edge) return -1;
    const int curve = edge->curvid;
    double s, e;
    if (vertex_param(block, edge->vertid[0], curve, &s) != 0 ||
        vertex_param(block, edge->vertid[1], curve, &e) != 0)
        return -1;
    if (s <= e - 1e-9) return trim_curve_to_range(block->gco_data, curve, s, e);
    int closed = 0;
    double range[2];
    {
        // The scope ends the lift before the curve is trimmed or replaced; held longer, its
        // destructor would write to a pcurve that unwrap_edge_pcurve has freed.
        Trim_Lift lift(block, curve);
        if (check_curve_closed(&block->gco_data[curve], &closed, range) != 0) closed = 0;
    }
    if (!closed) return trim_curve_to_range(block->gco_data, curve, s, e);
    // Phase: the range taken across the seam.
    const double m = range[0], l = range[1], p = l - m;
    if (edge->vertid[0] == edge->vertid[1] &&
        (std::fabs(s - m) < 0.001 * p || std::fabs(s - l) < 0.001 * p))
        return 0;
    // On a range of 0 to 1, parameters 0.7 and 0.2 become 0.7 and 1.2, while a start at the upper
    // end moves down instead, so 1 and 0.2 become 0 and 0.2.
    if ((m < s && s < l) || s <= m)
        e += p;
    else
        s -= p;
    // A pcurve is rebuilt only when the range leaves its own by more than a millionth of the
    // period; other curve kinds get the range as it is.
    if ((s < m - 1e-6 * p || e > l + 1e-6 * p) && fixer_slot_type(block, curve) == GCO_PCURVE &&
        unwrap_edge_pcurve(block, edge, &s, &e) != 0)
        return -1;
    return trim_curve_to_range(block->gco_data, curve, s, e);
}

namespace {

// Moves one generator end onto the meeting point X at parameter q, when q
// lies within g of that end. 0, or -1 (q elsewhere, nothing moved).
int move_generator_end(GCO_Generator* gen, const UvBox& box, double q, const double* X)
{
    const double g = 0.1 * (box.umax - box.umin);
    if (gen->curve_type == GCO_CONIC) {
        GCO_Conic* c = static_cast<GCO_Conic*>(gen->curve);
        // Changing the angle is enough for a conic, since q already lies on it; X is not used.
        if (std::fabs(c->start_angle - q) < g)
            c->start_angle = q;
        else if (std::fabs(c->end_angle - q) < g)
            c->end_angle = q;
        else
            return -1;
        return 0;
    }
    if (gen->curve_type == GCO_STRING) {
        GCO_String* s = static_cast<GCO_String*>(gen->curve);
        if (s->nsections < 1 || s->sections[0].npts < 2) return -1;
        double* pts = s->sections[0].points;
        double* target = std::fabs(q) < g ? pts : std::fabs(q - 1.0) < g ? pts + 3 : nullptr;
        if (!target) return -1;
        for (int c = 0; c < 3; ++c) target[c] = X[c];
        return 0;
    }
    if (gen->curve_type == GCO_PCURVE) {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(gen->curve);
        double* target = std::fabs(q - box.umin) < g   ? pc->points
                         : std::fabs(q - box.umax) < g ? pc->points + 4 * (pc->npoints - 1)
                                                       : nullptr;
        if (!target) return -1;
        const double O[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
        for (int c = 0; c < 3; ++c) target[c] = X[c] - O[c];
        free_pcurve_eval_data(&pc->eval_cache);
        return 0;
    }
    return -1;
}

// One end of the generator: its degenerate code bit, and the snap onto the
// axis. *examined is set when the end was near enough to be moved.
int snap_generator_end(GCO_Srev* srev, double tol, const UvBox& box, int end, int* u_code,
                       bool* examined)
{
    const double uv[2] = {end == 0 ? box.umin : box.umax, end == 0 ? box.vmin : box.vmax};
    double P[3];
    if (eval_srev_pts(srev, 1, uv, P) != 0) return -1;
    const double* axis = srev->axis->sections[0].points;
    double foot[3], t, d;
    project_point_to_segment(axis, axis + 3, P, 3, foot, &t, &d);
    // With tol 0.001, an end 0.002 from the axis is not degenerate, one at 0.0005 is degenerate
    // and a candidate for moving, and one at 0.00000005 is degenerate but close enough to stay.
    if (d >= tol) return 0;
    *u_code |= end == 0 ? DEGENERATE_LOW : DEGENERATE_HIGH;
    if (d <= 1e-4 * tol) return 0;
    *examined = true;
    double q;
    if (intersect_curve_with_line_string(srev->generator->curve, srev->generator->curve_type,
                                         srev->axis, P, 1e-4 * tol, &q) != 0)
        return 0;
    return move_generator_end(srev->generator, box, q, P);
}

} // namespace

int snap_srev_generator_to_axis(GCO_Srev* srev, double tol, int* u_code, int* v_code, UvBox* box)
{
    *u_code = *v_code = 0;
    // snap_generator_end reads the generator's curve and two axis points unchecked, so they are
    // tested here. On this return the box is not written.
    if (!srev || !srev->generator || !srev->generator->curve || !srev->axis ||
        srev->axis->nsections < 1 || srev->axis->sections[0].npts < 2)
        return -1;
    srev_uv_box(srev, box);
    // Both ends are judged against this copy, as moving the start may change the range.
    const UvBox start_box = *box;
    bool examined = false;
    int rc = snap_generator_end(srev, tol, start_box, 0, u_code, &examined);
    if (rc == 0) rc = snap_generator_end(srev, tol, start_box, 1, u_code, &examined);
    // Also done when the second end failed, because the start may have moved by then.
    if (examined) {
        free_srevolution_eval_data(&srev->eval_cache);
        srev_uv_box(srev, box);
    }
    return rc;
}
