/*
 * Moves the ends of an edge's curve to the positions of the edge's two vertices, and checks
 * whether the vertices lie on the curve. The positions are read from the block at each call, not
 * from the Vertex_Data argument. Each fitter projects both vertices onto the curve to learn their
 * parameters, then edits the curve record in place, so the vertices themselves never move. The
 * edge pass picks the fitter by the curve's kind after the refit, since the refit may have changed
 * that kind.
 */
#include "fixer/repair/edge_end_fits.h"

#include <cmath>

#include "fixer/core/fixer_settings.h"
#include "fixer/repair/repair_support.h"
#include "gco/store/curve_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"

namespace {

// The positions of the edge's two vertices; false when one is missing.
bool edge_vertices(GCO_Block* block, const Edge_Data& e, double* a, double* b)
{
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    return edge && read_vertex(block, edge->vertid[0], a) && read_vertex(block, edge->vertid[1], b);
}

} // namespace

int fit_conic_edge_ends(GCO_Block* block, int curve, const Edge_Data& e, const Vertex_Data*)
{
    GCO_Conic* c = fixer_record<GCO_Conic>(block, curve, GCO_CONIC);
    double a[3], b[3], q[3], p1, p2, d;
    if (!c || !edge_vertices(block, e, a, b) || project_point_to_conic(c, a, q, &p1, &d) != 0 ||
        project_point_to_conic(c, b, q, &p2, &d) != 0)
        return 0;
    const double s = c->start_angle, en = c->end_angle;
    // With a start angle of 0.5, a vertex at -0.3 extends the arc and one at 0.55 shortens it, but
    // one at 0.7 is taken as too far inside and ignored. The 1e-12 margin keeps rounding noise
    // from counting as a shortening.
    if ((s - 1.0 < p1 && p1 < s) || (s + 1e-12 < p1 && p1 < s + 0.1)) {
        if (fix_solid_debug)
            print_debug_message("conic %d start change from %-.8f to %-.8f\n", curve, s, p1);
        c->start_angle = p1;
    }
    if ((en < p2 && p2 < en + 1.0) || (en - 0.1 < p2 && p2 < en - 1e-12)) {
        if (fix_solid_debug)
            print_debug_message("conic %d end change from %-.8f to %-.8f\n", curve, en, p2);
        c->end_angle = p2;
    }
    return 0;
}

int fit_string_edge_ends(GCO_Block* block, int curve, const Edge_Data& e, const Vertex_Data*)
{
    GCO_String* s = fixer_record<GCO_String>(block, curve, GCO_STRING);
    double a[3], b[3], q[3], t1, t2, d;
    if (!s || s->nsections < 1 || !edge_vertices(block, e, a, b) ||
        project_point_to_string(s, a, q, &t1, &d) != 0 ||
        project_point_to_string(s, b, q, &t2, &d) != 0)
        return 0;
    GCO_String_Section& first = s->sections[0];
    GCO_String_Section& last = s->sections[s->nsections - 1];
    if (first.npts < 1 || last.npts < 1 || !first.points || !last.points) return 0;
    // The vertex with the smaller parameter goes to the first point, so the string keeps its own
    // direction even when it runs against the edge: t1 = 0.8 and t2 = 0.1 put b first.
    const double* lo = t1 < t2 ? a : b;
    const double* hi = t1 < t2 ? b : a;
    for (int c = 0; c < 3; ++c) {
        first.points[c] = lo[c];
        last.points[3 * (last.npts - 1) + c] = hi[c];
    }
    return 0;
}

int fit_pcurve_edge_ends(GCO_Block* block, int curve, const Edge_Data& e, const Vertex_Data*)
{
    // An edge that closes on a single vertex gives the same parameter twice and so no range to
    // trim; it is left as it is.
    if (e.start_vertex == e.end_vertex) return 0;
    // The address of the slot is kept, not just the record, because trimming may put another
    // pcurve there; pc is read again from it afterwards.
    GCO_Pcurve** slot = fixer_slot_type(block, curve) == GCO_PCURVE
                            ? reinterpret_cast<GCO_Pcurve**>(&block->gco_data[curve].entity)
                            : nullptr;
    double a[3], b[3];
    if (!slot || !edge_vertices(block, e, a, b)) return -1;
    GCO_Pcurve* pc = *slot;
    double q[3], t1, t2, d;
    const double* start = a;
    const double* end = b;
    int rc = 0;
    if (project_point_to_pcurve(pc, a, q, &t1, &d) == 0 &&
        project_point_to_pcurve(pc, b, q, &t2, &d) == 0) {
        const int n = pc->npoints, last = 4 * (n - 1);
        bool closed = n > 1;
        for (int c = 0; c < 3; ++c)
            if (std::fabs(pc->points[c] - pc->points[last + c]) > 0.001) closed = false;
        if (t1 > t2 && closed && pc->knots) {
            // The edge crosses the seam, so one parameter is shifted by a full period. With knots
            // from 0 to 10, t1 = 9 and t2 = 2 become -1 and 2, while t1 = 4 and t2 = 2 become 4
            // and 12.
            const double k0 = pc->knots[0], R = pc->knots[n + pc->degree - 2] - k0;
            (t1 > k0 + 0.5 * R ? t1 -= R : t2 += R);
        }
        // Still descending means that the curve runs from b to a, so the end poles must take the
        // vertices the other way round.
        if (t1 >= t2) std::swap(start, end);
        rc = trim_pcurve_wrapped(slot, std::min(t1, t2), std::max(t1, t2));
    } else if (pc->trim) {
        rc = trim_pcurve(slot);
    }
    if (rc != 0) return -1;
    pc = *slot;
    double* P0 = pc->points;
    double* P1 = pc->points + 4 * (pc->npoints - 1);
    for (int c = 0; c < 3; ++c) {
        // Poles are stored relative to the pcurve's origin, four doubles apart, while vertex
        // positions are absolute.
        P0[c] = start[c] - pc->origin[c];
        P1[c] = end[c] - pc->origin[c];
    }
    // The cached evaluation data belongs to the old poles and would give stale points.
    free_pcurve_eval_data(&pc->eval_cache);
    return 0;
}

int check_edge_vertices_on_curve(GCO_Block* block, const Edge_Data& e, const Vertex_Data*,
                                 double tol)
{
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    if (!edge || !fixer_is_curve(block, edge->curvid)) return -1;
    int rc = 0;
    for (int end = 0; end < 2; ++end) {
        double V[3], q[3], t, d;
        // The projection is asked for a hundredth of tol, so that its own error hardly affects the
        // comparison with tol.
        if (!read_vertex(block, edge->vertid[end], V) ||
            project_point_to_curve_tol(block->gco_data, edge->curvid, V, 0.01 * tol, q, &t, &d) !=
                0) {
            rc = -1;
            // The other end is still checked, so the debug output can report both.
            continue;
        }
        if (d <= tol) continue;
        rc = -1;
        if (fix_solid_debug)
            print_debug_message("Edge gco id %d curve id %d vertex gco id %d - dist %.10f\n",
                                e.edge, edge->curvid, edge->vertid[end], d);
    }
    return rc;
}
