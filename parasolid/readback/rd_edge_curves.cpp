/*
 * Brings the curve of a kernel edge into slot *next, trying several sources in turn.
 * rd_edge_curve_ps asks for a B-curve approximation; if the kernel answers KI_not_approximated it
 * goes to the fins, and after another unusable answer to rd_create_curve_ps, which reads the
 * edge's own curve and turns to the fins itself when there is none. The fins call neither of the
 * others, so the chain ends there. They need surfaces already read, because an sp-curve is mapped
 * to space through its surface's slot. Kernel lists are either taken into vectors or dropped, so
 * an early return must deal with those still held.
 */
#include "parasolid/readback/rd_edge_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gco/store/gco_header.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/conversion/uv_curves.h"
#include "maths/vecmath.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/readback/rd_curves.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"

namespace {

// Used when surf_tol is zero or negative.
constexpr double EDGE_APPROX_TOL = 1e-6;
constexpr int MAX_EDGE_CONTROL_POINTS = 32760;
constexpr double SPCURVE_TO_SPACE_TOL = 1e-4;
// In kernel units: it is compared with vertex positions before they are scaled.
constexpr double COINCIDENT_VERTICES = 5e-6;
constexpr double TWO_PI = 6.283185307179586;

// The approximation's lists into a pcurve with its knots divided by their range.
int store_edge_approximation(int edge, int identifier, int vertices, int dimension, int order,
                             int count, int knots, int props, int nprops, GCO_Data* slots,
                             int* next)
{
    Ps_Bcurve_Data d;
    d.dimension = dimension, d.order = order, d.count = count;
    // The properties come first because the periodic token decides how many knots are read below
    // and whether the data are unwrapped. Without properties the curve counts as not periodic.
    if (nprops >= 1) {
        std::vector<int> tokens;
        take_int_list(props, nprops, &tokens);
        d.periodic = std::find(tokens.begin(), tokens.end(), KI_prop_periodic) != tokens.end();
    } else {
        drop_kernel_entity(props);
    }
    if (int code = take_real_list(vertices, dimension * count, &d.vertices)) {
        // The knots have not been taken yet, so this return has to drop them.
        drop_kernel_entity(knots);
        return ps_error_return("Error %d in reading control points for edge id %d\n", code,
                               identifier);
    }
    // With 8 control points and order 4, a periodic curve has 9 knots here and another one 12.
    if (int code = take_real_list(knots, count + (d.periodic ? 1 : order), &d.knots))
        return ps_error_return("Error %d in reading knot values for edge id %d\n", code,
                               identifier);
    // The first knot is not subtracted: knots from 2 to 6 become 0.5 to 1.5, one unit long but not
    // starting at zero. A zero range is left alone to avoid dividing by it. This comes before the
    // unwrapping, so the period used there is already 1.
    const double range = d.knots.back() - d.knots.front();
    if (range > 0)
        for (double& k : d.knots) k /= range;
    if (d.periodic) unwrap_periodic_bcurve(&d);
    GCO_Pcurve* pc = bcurve_data_to_pcurve(d);
    if (pc == nullptr)
        return ps_error_return("Error %d in reading knot values for edge id %d\n", 0, identifier);
    const int id = *next;
    // Once placed, the pcurve belongs to the slot; it is freed by hand only when the placing
    // fails.
    if (place_readback_slot(slots, id, GCO_PCURVE, pc, READBACK_USAGE_MEMBER, 0) != 0) {
        free_pcurve(&pc);
        return -1;
    }
    // The trim gets the address of the slot's own pointer, not pc, so a pointer it changes is
    // changed in the slot.
    if (trim_pcurve(reinterpret_cast<GCO_Pcurve**>(&slots[id].entity)) != 0)
        return ps_error_return("Error in trim of curve id %d\n", identifier);
    log_ps_entity_read(id, "edge curve", edge);
    ++*next;
    if (read_diags) print_read_message("         rd_edge_curve_ps end\n");
    return 0;
}

} // namespace

// The approximation itself has no use for first; it is handed on for the surface search that the
// fins may need. Returns 0 or -1.
int rd_edge_curve_ps(int edge, GCO_Data* slots, int* next, int first)
{
    const int identifier = ps_identifier_of(edge);
    if (read_diags) print_read_message("         rd_edge_curve_ps id %d\n", identifier);
    const double tol = surf_tol > 0.0 ? surf_tol : EDGE_APPROX_TOL;
    int noptions = 0, options = 0, vertices = 0, dimension = 0, order = 0, count = 0, knots = 0;
    int props = 0, nprops = 0, ifail = 0;
    ps_call(OUBSED, &edge, &tol, &noptions, &options, &vertices, &dimension, &order, &count, &knots,
            &props, &nprops, &ifail);
    if (ifail == KI_not_approximated) return rd_fin_curve_ps(edge, slots, next, first);
    // Fewer control points than the order, or an order below 2, does not make a B-curve. Such an
    // answer counts as no approximation and leads to the edge's own curve, not to an error.
    if (ifail == 0 && count >= order && order >= 2) {
        // Too many points is a final error: the other sources are not tried.
        if (count > MAX_EDGE_CONTROL_POINTS) {
            drop_kernel_entity(vertices), drop_kernel_entity(knots), drop_kernel_entity(props);
            return ps_error_return("Error reading edge curve id %d - %d control points\n",
                                   identifier, count);
        }
        return store_edge_approximation(edge, identifier, vertices, dimension, order, count, knots,
                                        props, nprops, slots, next);
    }
    // The call succeeded but its data are unusable, so its three lists are still held here.
    if (ifail == 0)
        drop_kernel_entity(vertices), drop_kernel_entity(knots), drop_kernel_entity(props);
    return rd_create_curve_ps(edge, slots, next, first);
}

namespace {

// The slot from first to last whose he_id is the identifier of the surface tag; -1 when none.
int find_surface_slot(GCO_Data* slots, int first, int last, int surface_tag)
{
    // Slots are matched by identifier, so the tag is translated once before the search. Slots with
    // a null header are passed over, and a negative first starts at slot 0.
    const int identifier = ps_identifier_of(surface_tag);
    for (int i = std::max(first, 0); i <= last; ++i)
        if (slots[i].he_id == identifier && slots[i].header != nullptr) return i;
    return -1;
}

// One fin's curve into slot *next: 1 when it gave the edge's curve, 0 when its sp-curve lies in a
// surface not read yet (the slot given back), -1 on failure.
int fin_curve(int fin, bool second, int identifier, GCO_Data* slots, int* next, int first)
{
    int list = 0, count = 0, ifail = 0;
    const int cls = KI_class_curve;
    if (ps_call(IDCOEN, &fin, &cls, &list, &count, &ifail) != 0 || count < 1) {
        drop_kernel_entity(list);
        return ps_error_return("Error %d in read for curve for edge curve id %d\n", ifail,
                               identifier);
    }
    std::vector<int> curves;
    int type = 0;
    double point[3], direction[3], other[3], r1 = 0, r2 = 0;
    // Just the type is used from OUTCUR here; rd_curve is given the tag and reads the curve
    // itself.
    if ((ifail = take_tag_list(list, 1, &curves)) != 0 ||
        ps_call(OUTCUR, &curves[0], &type, point, direction, other, &r1, &r2, &ifail) != 0)
        return ps_error_return("Error %d in read of curve for edge curve id %d\n", ifail,
                               identifier);
    // rd_curve advances *next, so the index is kept to reach the record and to be able to give the
    // slot back.
    const int id = *next;
    if (rd_curve(curves[0], slots, next) != 0) return -1;
    if (type != KI_curve_spcurve) return 1;
    // uv points at the slot's entity pointer, so assigning *uv below exchanges the curve inside
    // the record.
    GCO_Pcurve** uv = reinterpret_cast<GCO_Pcurve**>(&slots[id].entity);
    // The two fins of an edge run in opposite directions, so the second one's curve is turned
    // round while still in surface parameters.
    if (second) reverse_pcurve(uv);
    const int surface = find_surface_slot(slots, first, id, pcurve_kernel_surface(*uv));
    if (surface < 0) {
        // With *next set back, the second fin's curve goes into the same slot.
        release_readback_slot(slots, id);
        *next = id;
        return 0;
    }
    GCO_Pcurve* space = nullptr;
    if (uv_pcurve_to_model_curve(*uv, &slots[surface], SPCURVE_TO_SPACE_TOL, &space) != 0 ||
        space == nullptr)
        return ps_error_return("Error in creation of geometry curve for SP curve id %d\n",
                               identifier);
    // The uv curve is the source of the space curve, so it can be freed only after the conversion
    // has succeeded.
    free_pcurve(uv);
    *uv = space;
    return 1;
}

} // namespace

// Tries the first two fins in order and keeps the first curve that can be had in space. A fin
// whose surface is not read yet becomes an error only if the other gives nothing either, while a
// -1 from a fin ends the search at once.
int rd_fin_curve_ps(int edge, GCO_Data* slots, int* next, int first)
{
    const int identifier = ps_identifier_of(edge);
    if (read_diags) print_read_message("         rd_fin_curve_ps id %d\n", identifier);
    int list = 0, count = 0, ifail = 0;
    const int cls = KI_class_fin;
    if (ps_call(IDCOEN, &edge, &cls, &list, &count, &ifail) != 0 || count < 1) {
        drop_kernel_entity(list);
        return ps_error_return("Error %d in read for fins for edge curve id %d\n", ifail,
                               identifier);
    }
    // An edge of a sheet's boundary has one fin: the second is then null.
    std::vector<int> fins;
    ifail = take_tag_list(list, std::min(count, 2), &fins);
    // The padding zeros are what the loop below skips as missing fins.
    fins.resize(2, 0);
    if (ifail != 0 || (fins[0] == 0 && fins[1] == 0))
        return ps_error_return("Error %d in read of fin for edge curve id %d\n", ifail, identifier);
    int found = 0;
    for (int i = 0; i < 2 && found == 0; ++i) {
        if (fins[i] == 0) continue;
        found = fin_curve(fins[i], i == 1, identifier, slots, next, first);
        if (found < 0) return -1;
    }
    if (found == 0)
        return ps_error_return("Error in definition of geometry curve for SP curve id %d\n",
                               identifier);
    // *next has already moved on, so the curve stands one slot before it.
    log_ps_entity_read(*next - 1, "fin curve", edge);
    if (read_diags) print_read_message("         rd_fin_curve_ps end\n");
    return 0;
}

namespace {

// What rd_create_curve_ps knows of the edge.
struct Edge_Ends {
    int curve = 0;
    int type = 0;
    double p0[3] = {0, 0, 0}, p1[3] = {0, 0, 0};           // kernel units
    double point[3] = {0, 0, 0}, direction[3] = {0, 0, 0}; // OUTCUR's
    // p0 then p1 multiplied by scale_factor, the units of the curves in the slots.
    double scaled[6] = {0, 0, 0, 0, 0, 0};
    // Either 0 or 2 after edge_curve_and_ends succeeds. With 0, p0 and p1 are copies of point and
    // direction.
    int nvertices = 0;
};

// A straight degree-1 pcurve between the two scaled ends into slot *next.
int store_straight_edge(const Edge_Ends& e, GCO_Data* slots, int* next)
{
    GCO_String* s = create_string(GCO_STRING_SEGMENT_ARRAY, e.scaled, GCO_STRING_END);
    if (s == nullptr) return -1;
    GCO_Pcurve* pc = nullptr;
    const int made = string_to_pcurve(s, &pc);
    // The string is only a step towards the pcurve and is freed before the result is tested, so
    // both outcomes release it.
    free_string(&s);
    if (made != 0 || pc == nullptr) return -1;
    if (place_readback_slot(slots, *next, GCO_PCURVE, pc, READBACK_USAGE_MEMBER, 0) != 0) {
        free_pcurve(&pc);
        return -1;
    }
    ++*next;
    return 0;
}

// Goes from the vertex to its point and from there to the coordinates, in kernel units. A vertex
// without a point gives -1; no message is printed here, as the caller does that.
int vertex_position(int vertex, double xyz[3])
{
    int point = 0, kind = 0, ifail = 0;
    if (ps_call(IDPOFV, &vertex, &point, &ifail) != 0 || point == 0) return -1;
    return ps_call(OUTPOI, &point, &kind, xyz, &ifail) != 0 ? -1 : 0;
}

// The edge's one curve, its type and its vertices' positions. 1 when the edge has no curve (the
// fins are the road), 0, or -1 after the message.
int edge_curve_and_ends(int edge, int identifier, Edge_Ends* e)
{
    int list = 0, count = 0, ifail = 0;
    int cls = KI_class_curve;
    if (ps_call(IDCOEN, &edge, &cls, &list, &count, &ifail) != 0)
        return ps_error_return("Error %d in read for curve for edge id %d\n", ifail, identifier);
    if (count == 0) return drop_kernel_entity(list), 1;
    if (count > 1) {
        drop_kernel_entity(list);
        return ps_error_return("Error in count %d in read for curve for edge id %d\n", count,
                               identifier);
    }
    std::vector<int> tags;
    double other[3], r1 = 0, r2 = 0;
    if ((ifail = take_tag_list(list, 1, &tags)) != 0 ||
        ps_call(OUTCUR, &tags[0], &e->type, e->point, e->direction, other, &r1, &r2, &ifail) != 0)
        return ps_error_return("Error %d in read for curve tag for edge id %d\n", ifail,
                               identifier);
    e->curve = tags[0];
    cls = KI_class_vertex;
    if (ps_call(IDCOEN, &edge, &cls, &list, &e->nvertices, &ifail) != 0)
        return ps_error_return("Error in vertex count for edge id %d\n", identifier);
    // Only these two kinds may come without vertices, since OUTCUR's point and direction then
    // serve as their ends.
    const bool no_vertex_curve = e->type == KI_curve_intersection || e->type == KI_curve_bcurve;
    if (e->nvertices == 0 && !no_vertex_curve) {
        drop_kernel_entity(list);
        return ps_error_return("Error in vertex processing for edge id %d\n", identifier);
    }
    // A single vertex is refused too: the ends are filled from exactly two vertices or from none.
    if (e->nvertices != 2 && e->nvertices != 0) {
        drop_kernel_entity(list);
        return ps_error_return("Error in vertex count for edge id %d\n", identifier);
    }
    if (e->nvertices == 2) {
        if (take_tag_list(list, 2, &tags) != 0)
            return ps_error_return("Error in vertex retrieval for edge id %d\n", identifier);
        if (vertex_position(tags[0], e->p0) != 0 || vertex_position(tags[1], e->p1) != 0)
            return ps_error_return("Error in vertex processing for edge id %d\n", identifier);
    } else {
        drop_kernel_entity(list);
        // Both vectors are used as end positions here, so the direction is scaled below like a
        // point.
        std::copy(e->point, e->point + 3, e->p0);
        std::copy(e->direction, e->direction + 3, e->p1);
    }
    for (int i = 0; i < 3; ++i) {
        e->scaled[i] = e->p0[i] * scale_factor;
        e->scaled[3 + i] = e->p1[i] * scale_factor;
    }
    return 0;
}

// One call of OUCOCU: the list and its count of reals replace the previous ones.
struct Sampling {
    int curve = 0;
    // Kept between calls because scale_sampling multiplies them in place.
    double tol = 0, length = 0;
    int list = 0, count = 0, code = 0;
};

// Drops the previous list before asking again. Code that has given the list up elsewhere must
// therefore set s->list to 0, or it would be dropped twice. The outcome is left in s->code for the
// caller.
void sample(Sampling* s, const double* from, const double* to)
{
    drop_kernel_entity(s->list);
    s->list = 0, s->count = 0;
    const double chord = 0.05;
    s->code = 0;
    ps_call(OUCOCU, &s->curve, from, to, &s->tol, &chord, &s->length, &s->list, &s->count,
            &s->code);
}

// The factors accumulate: 5 and then 3 leave the tolerance and the length at 15 times their start.
// The chord setting stays the same.
void scale_sampling(Sampling* s, double factor, const double* from, const double* to)
{
    s->tol *= factor;
    s->length *= factor;
    sample(s, from, to);
}

// Fewer points when the last pass gave very many.
void size_step(Sampling* s, const double* from, const double* to)
{
    if (s->code != 0 || s->count <= 500) return;
    // The count is of reals, three to a point: 600 gives factor 2, 1500 gives 3 and 2500 gives 10.
    // There is one further sampling and no loop, so the new count may still be high.
    const double f = s->count > 2000 ? 10.0 : (s->count > 900 ? 3.0 : 2.0);
    scale_sampling(s, f, from, to);
}

// reverse says the points run from p1 to p0; trim says they were taken between OUTCUR's point and
// direction and must still be cut to the ends.
struct Pass_Result {
    std::vector<double> points;
    bool reverse = false, trim = false;
};

// One sampling pass of an intersection curve. 0, 1 when two points came back (the edge is then
// straight), -1 after the message.
int sample_pass(const Edge_Ends& e, int identifier, double length, bool last, int previous_count,
                bool second, Sampling* s, Pass_Result* r)
{
    s->curve = e.curve;
    s->tol = 1e-6;
    // The step follows the size of the edge: a length of 2 gives 0.02, while below 0.1 it is fixed
    // at 0.001 with the tighter tolerance. A second pass after more than 1000 reals starts ten
    // times looser.
    if (length < 0.1) {
        s->length = 0.001;
    } else {
        s->length = length * 0.01;
        s->tol = std::nextafter(second && previous_count > 1000 ? 1e-4 : 1e-5, 0.0);
    }
    sample(s, e.p0, e.p1);
    // Loosening by 50 takes a tolerance of 1e-6 to 5e-5. Point counts are reduced on the last pass
    // only, as an earlier one just measures the length.
    if (s->code == KI_tolerances_too_tight) {
        scale_sampling(s, 50.0, e.p0, e.p1);
        if (last) size_step(s, e.p0, e.p1);
    } else if (last && s->code == 0) {
        // Both steps can apply: 3000 reals are sampled again at 5 times, and if 1200 still come
        // back, again at 3 times that.
        if (s->count > 1000) scale_sampling(s, 5.0, e.p0, e.p1);
        size_step(s, e.p0, e.p1);
    }
    // The kernel wants the ends the other way round; the finished curve is reversed later to run
    // from p0 again.
    if (s->code == KI_ends_reversed) {
        sample(s, e.p1, e.p0);
        r->reverse = true;
    }
    // Tested after the retries above, so it also catches a retry that failed. The last resort
    // samples between the curve's own two positions and leaves the cutting to the trim.
    if (s->code != 0) {
        sample(s, e.point, e.direction);
        r->trim = true;
        if (s->code != 0)
            return ps_error_return("Error %d in read for curve points for edge id %d\n", s->code,
                                   identifier);
    }
    if (s->count < 6) {
        drop_kernel_entity(s->list), s->list = 0;
        return ps_error_return("Error in point definition - %d - for edge id %d\n", s->count,
                               identifier);
    }
    // Six reals are two points, which make nothing but a straight segment.
    if (s->count == 6) return drop_kernel_entity(s->list), s->list = 0, 1;
    const int code = take_real_list(s->list, s->count, &r->points);
    // The list has been taken, but s->count stays because the caller reads it for the next pass.
    s->list = 0;
    if (code != 0)
        return ps_error_return("Error %d in extract for curve points for edge id %d\n", code,
                               identifier);
    return 0;
}

// The points lie flat as x, y, z: nine reals give two segments. Fewer than two points give 0.
double polyline_length(const std::vector<double>& p)
{
    double length = 0;
    for (size_t i = 3; i + 2 < p.size(); i += 3) length += distance3(&p[i - 3], &p[i]);
    return length;
}

// Samples the curve, fits a cubic through the points, then trims and turns it as the last pass
// demands. *next advances only at the end.
int rebuild_intersection_curve(int edge, int identifier, Edge_Ends& e, GCO_Data* slots, int* next)
{
    // Two vertices give a length estimate from their distance, so one pass is enough. Without
    // vertices the first pass assumes a length of 1 and measures the polyline, and the second
    // samples with that length.
    const int passes = e.nvertices == 2 ? 1 : 2;
    double length = e.nvertices == 2 ? distance3(e.p0, e.p1) : 1.0;
    Sampling s;
    Pass_Result r;
    int previous = 0;
    for (int pass = 0; pass < passes; ++pass) {
        r = Pass_Result{};
        const int got =
            sample_pass(e, identifier, length, pass == passes - 1, previous, pass == 1, &s, &r);
        if (got < 0) return -1;
        if (got == 1) return store_straight_edge(e, slots, next);
        previous = s.count;
        if (pass + 1 < passes) length = polyline_length(r.points);
    }
    // Sampling and measuring are in kernel units, so the scaling waits until the passes are done.
    for (double& v : r.points) v *= scale_factor;
    GCO_Pcurve* pc = nullptr;
    // s.tol is the tolerance after any loosening, so a coarser sampling also keeps fewer points in
    // the fit.
    if (fit_polyline_cubic_pcurve(r.points.data(), static_cast<int>(r.points.size() / 3),
                                  5.0 * s.tol, &pc) != 0)
        return ps_error_return("Error in creation of intersection curve for edge %d\n", identifier);
    const int id = *next;
    if (place_readback_slot(slots, id, GCO_PCURVE, pc, READBACK_USAGE_MEMBER, 0) != 0) {
        free_pcurve(&pc);
        return -1;
    }
    // Projection and trimming address the curve by its slot, so it has to be placed first.
    if (r.trim && trim_edge_curve_to_vertices(slots, id, e.scaled, identifier) != 0) return -1;
    if (r.reverse) reverse_curve(&slots[id]);
    log_ps_entity_read(id, "edge curve", edge);
    ++*next;
    if (read_diags) print_read_message("         rd_create_curve_ps end\n");
    return 0;
}

} // namespace

int rd_create_curve_ps(int edge, GCO_Data* slots, int* next, int first)
{
    const int identifier = ps_identifier_of(edge);
    if (read_diags) print_read_message("         rd_create_curve_ps id %d\n", identifier);
    Edge_Ends e;
    const int found = edge_curve_and_ends(edge, identifier, &e);
    if (found < 0) return -1;
    if (found == 1) return rd_fin_curve_ps(edge, slots, next, first);
    // Tested before the type, so such short edges are neither sampled nor trimmed.
    if (e.nvertices == 2 && distance3(e.p0, e.p1) < COINCIDENT_VERTICES)
        return store_straight_edge(e, slots, next);
    if (e.type == KI_curve_intersection)
        return rebuild_intersection_curve(edge, identifier, e, slots, next);
    const int id = *next;
    if (rd_curve(e.curve, slots, next) != 0)
        return ps_error_return("Error in curve data read - type %d for edge id %d\n", e.type,
                               identifier);
    // Without vertices only a B-curve gets this far, and it keeps its full extent.
    if (e.nvertices == 2) return trim_edge_curve_to_vertices(slots, id, e.scaled, identifier);
    return 0;
}

// Cuts the curve in the slot to the part between two points, given in slot units, so that it runs
// from the first to the second. Each point is projected to find its parameter, so it need not lie
// exactly on the curve.
int trim_edge_curve_to_vertices(GCO_Data* slots, int curve_id, const double points[6],
                                int edge_identifier)
{
    double foot[3], t0 = 0, t1 = 0, d = 0;
    if (project_point_to_curve(slots, curve_id, points, foot, &t0, &d) != 0)
        return ps_error_return("Error in trimming of intersection curve for edge %d\n",
                               edge_identifier);
    if (project_point_to_curve(slots, curve_id, points + 3, foot, &t1, &d) != 0)
        return ps_error_return("Error in trimming of intersection curve for Edge %d\n",
                               edge_identifier);
    bool reverse = false;
    if (t0 > t1) {
        const GCO_Conic* conic = slots[curve_id].header->entity_type == GCO_CONIC
                                     ? static_cast<const GCO_Conic*>(slots[curve_id].entity)
                                     : nullptr;
        // On an arc or ellipse, t0 beyond t1 means the range passes the zero angle. With t0 = 5.5
        // and t1 = 1, t0 becomes about -0.783 and the direction is kept. Other curves get the ends
        // exchanged and are reversed.
        if (conic != nullptr && (conic->type == 'a' || conic->type == 'e')) {
            t0 -= TWO_PI;
        } else {
            std::swap(t0, t1);
            reverse = true;
        }
    }
    if (trim_curve_to_range(slots, curve_id, t0, t1) != 0)
        return ps_error_return("Error in trim of intersection curve for edge %d\n",
                               edge_identifier);
    // The range belongs to the unreversed parameters, so the trim has to come first.
    if (reverse) reverse_curve(&slots[curve_id]);
    return 0;
}

namespace {

// The points of the polyline the fit goes through: the ends, and between them the points that
// stand more than tol from the last one kept.
int kept_polyline_points(const double* q, int m, double tol, std::vector<int>* kept)
{
    // h is the first inner point more than tol from the start, d the last one more than tol from
    // the end. Without both there is nothing to fit and the result is -1.
    int h = -1, d = -1;
    for (int i = 1; i <= m - 2 && h < 0; ++i)
        if (distance3(&q[3 * i], q) > tol) h = i;
    for (int i = m - 2; i >= 1 && d < 0; --i)
        if (distance3(&q[3 * i], &q[3 * (m - 1)]) > tol) d = i;
    if (h < 0 || d < 0) return -1;
    kept->assign({0});
    // The end zones meet, so one middle point is kept. For x = 0, 1, 2, 3, 4, 5 and tol 2.5, h is
    // 3 and d is 2, which keeps points 0, 2 and 5.
    if (h >= d) {
        kept->push_back((h + d) / 2);
        kept->push_back(m - 1);
        return 0;
    }
    kept->push_back(h);
    for (int i = h + 1; i <= d; ++i)
        if (distance3(&q[3 * i], &q[3 * kept->back()]) > tol) kept->push_back(i);
    // d is wanted as the last inner point because it keeps its distance from the end. With the
    // same points and tol 1.5, h is 2 and d is 3; they are 1 apart, more than 0.75, so both stay.
    // A closer d would replace the last one kept.
    if (kept->back() != d) {
        if (distance3(&q[3 * d], &q[3 * kept->back()]) <= tol / 2)
            kept->back() = d;
        else
            kept->push_back(d);
    }
    kept->push_back(m - 1);
    return 0;
}

} // namespace

// Makes a cubic that passes through the kept points with a continuous tangent, two control points
// for each. The result is -1 with *out null when fewer than three points come in or the kept ones
// are too close together.
int fit_polyline_cubic_pcurve(const double* points, int count, double tol, GCO_Pcurve** out)
{
    *out = nullptr;
    if (points == nullptr || count < 3) return -1;
    std::vector<int> idx;
    if (kept_polyline_points(points, count, tol, &idx) != 0) return -1;
    const int c = static_cast<int>(idx.size());
    if (2 * c > INT16_MAX) return -1;
    auto K = [&](int j) { return &points[3 * idx[j]]; };
    std::vector<double> cp(3 * 2 * static_cast<size_t>(c));
    // Three equal knots at each end and two at each inner point make 2c + 2: three kept points
    // give 6 control points and 8 knots.
    std::vector<double> knots = {0, 0, 0};
    double chord = 0;
    auto put = [&](int at, const double* p) { std::copy(p, p + 3, &cp[3 * at]); };
    put(0, K(0));
    for (int j = 1; j + 1 < c; ++j) {
        const double a = distance3(K(j), K(j - 1)), b = distance3(K(j + 1), K(j));
        if (a + b < tol) return -1;
        double t[3], len = 0;
        for (int i = 0; i < 3; ++i) {
            // Weighting each chord by the other's length makes t bisect the two directions. Chords
            // (1, 0) and (0, 2) give (2/3, 2/3). If the path turns straight back they cancel, and
            // the length test below refuses the fit.
            t[i] = ((K(j)[i] - K(j - 1)[i]) * b + (K(j + 1)[i] - K(j)[i]) * a) / (a + b);
            len += t[i] * t[i];
        }
        len = std::sqrt(len);
        if (len < tol) return -1;
        for (int i = 0; i < 3; ++i) {
            // Control points 2j and 2j + 1 lie either side of the kept point, a third of the
            // neighbouring chord away. The point itself is not stored: the double knot makes the
            // curve pass through it.
            cp[3 * (2 * j) + i] = K(j)[i] - t[i] / len * a / 3.0;
            cp[3 * (2 * j + 1) + i] = K(j)[i] + t[i] / len * b / 3.0;
        }
        chord += a;
        knots.push_back(chord);
        knots.push_back(chord);
    }
    chord += distance3(K(c - 1), K(c - 2));
    knots.insert(knots.end(), {chord, chord, chord});
    // Runs after the loop because it builds on the control points set there. For a straight start
    // from x = 0 to 3, control point 2 is at 2 and control point 1 comes to 0.5.
    for (int i = 0; i < 3; ++i) {
        cp[3 + i] = cp[6 + i] + (K(0)[i] - K(1)[i]) / 2.0;
        cp[3 * (2 * c - 2) + i] = cp[3 * (2 * c - 3) + i] + (K(c - 1)[i] - K(c - 2)[i]) / 2.0;
    }
    put(2 * c - 1, K(c - 1));
    std::vector<double> pts(4 * 2 * static_cast<size_t>(c));
    for (int i = 0; i < 2 * c; ++i) {
        // Control points are stored relative to the first kept point, which is passed to
        // create_pcurve along with them; the fourth value is the weight.
        for (int k = 0; k < 3; ++k) pts[4 * i + k] = cp[3 * i + k] - K(0)[k];
        pts[4 * i + 3] = 1.0;
    }
    const double extents[2] = {0.0, chord};
    *out = create_pcurve(GCO_PCURVE_NURBS, 3, 2 * c, pts.data(), knots.data(), K(0), 0, extents, 0,
                         0, 0, 0, 0);
    return *out != nullptr ? 0 : -1;
}
