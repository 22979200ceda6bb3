// Until the solid fixer's core is in the build: its edge parameters, and its topology repairs
// answering failure, so that a short edge stays where it is. The short-edge tests are complete.
#include "geometry/fixer_services.h"

#include <cmath>
#include <numbers>

#include "gco/records.h"
#include "geometry/brep_access.h"
#include "geometry/curve_edit.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_inversion.h"
#include "geometry/psurface_sides.h"
#include "geometry/surface_box.h"
#include "runtime/messages.h"

namespace {

// Parameters this close count as one.
constexpr double kParamTolerance = 1e-9;
// Ends of a closed edge this close, relative to the range, are its two ends.
constexpr double kClosedEdgeShare = 0.01;
// Share of the period at the end of the range in which unwrap moves the start back instead of the
// end forward.
constexpr double kUnwrapShare = 0.1;

// A pcurve's trim flag cleared while its full range is read, and put back on every path.
struct Trim_Saver {
    // Stays null for a slot that holds no pcurve, and the destructor then has nothing to put back.
    GCO_Pcurve* pc = nullptr;
    int16_t trim = 0;
    explicit Trim_Saver(GCO_Data* slot)
    {
        if (slot->header->entity_type != GCO_PCURVE) return;
        pc = static_cast<GCO_Pcurve*>(slot->entity);
        trim = pc->trim;
        pc->trim = 0;
    }
    ~Trim_Saver()
    {
        if (pc != nullptr) pc->trim = trim;
    }
};

// Puts the end parameter after the start by one period. A start in the last tenth of the range
// moves down, any other start leaves the end to move up: with range 0 to 1 and period 1, (0.6,
// 0.2) becomes (0.6, 1.2) and (0.95, 0.2) becomes (-0.05, 0.2).
void unwrap(double* params, double period, const double* range)
{
    const double r0 = range[0], r1 = range[1];
    if ((params[0] - r0) * (r1 - kUnwrapShare * period - params[0]) >= 0.0 || r0 > params[0])
        params[1] += period;
    else
        params[0] -= period;
}

const GCO_Vertex* vertex_of(GCO_Block* block, int id)
{
    return static_cast<const GCO_Vertex*>(block_record(block, id, GCO_VERTEX));
}

double distance(const Vec3& a, const Vec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// Whether the edge is short enough to go on removing it.
bool removal_wanted(GCO_Block* block, int edge_id, double tol)
{
    // The gate uses twice tol, wider than the tests on the faces, so an edge between tol and 2 tol
    // gets past here and may still be refused there.
    if (is_small_edge(block, edge_id, 2.0 * tol) == 1) return true;
    if (trim_edge_curve_to_vertices(block, edge_id, 0) == 0)
        return is_small_edge(block, edge_id, 2.0 * tol) == 1;
    double params[2];
    // An end that does not come after its start also asks for removal. Edges running over the seam
    // of a closed curve were unwrapped by get_edge_curve_params, so they do not look reversed
    // here.
    return get_edge_curve_params(block, edge_id, params) == 0 && params[1] <= params[0];
}

// A face of one domain of one or two entries is removed whole; 1 when nothing decided here.
int small_face_answer(GCO_Block* block, int edge_id, int face_id, double tol)
{
    const GCO_Face* face = block_face(block, face_id);
    if (face == nullptr || face->ndom != 1) return 1;
    if (face->nedges[0] == 1)
        return is_small_edge(block, edge_id, tol) == 1 ? remove_small_face(block, face_id, tol) : 1;
    if (face->nedges[0] != 2) return 1;
    // The entry that is not this edge. A zero there means the face has no second edge, and the
    // face goes without a further size test.
    const int other = face->edgeptr[0] == edge_id ? face->edgeptr[1] : face->edgeptr[0];
    if (other == 0) return remove_small_face(block, face_id, tol);
    const int small = is_small_edge(block, other, tol);
    if (small <= 0) return small < 0 ? -1 : 1;
    // With tol 0.01, an edge of length 0.015 beside one of 0.005 got through removal_wanted (limit
    // 0.02) but is not small here, so the answer is -2 and remove_short_edge stops.
    return is_small_edge(block, edge_id, tol) == 1 ? remove_small_face(block, face_id, tol) : -2;
}

// The degenerate sides of the surfaces of the edge's faces tidied before the collapse.
void tidy_face_surfaces(GCO_Block* block, const GCO_Edge* edge, double tol)
{
    for (int k = 0; k < edge->nface && k < 2; ++k) {
        const GCO_Face* face = block_face(block, edge->faceid[k]);
        if (face == nullptr) continue;
        const int type = block_entity_type(block, face->surfid);
        if (type < 0) continue;
        // The slot is indexed after the type test, which has turned away a surface id without an
        // entity.
        GCO_Data* slot = &block->gco_data[face->surfid];
        if (type == GCO_PSURFACE) static_cast<GCO_Psurface*>(slot->entity)->degenerate_code = 0;
        int du = 0, dv = 0;
        UvBox box{};
        surface_degenerate_flags(block->gco_data, face->surfid, tol, &du, &dv, &box);
        if (du + dv <= 0) continue;
        if (type == GCO_PSURFACE)
            psurface_collapse_degenerate_sides(static_cast<GCO_Psurface*>(slot->entity), du, dv);
        else if (type == GCO_SREVOLUTION)
            snap_srev_generator_to_axis(static_cast<GCO_Srev*>(slot->entity), tol, &du, &dv, &box);
    }
}

} // namespace

int get_edge_curve_params(GCO_Block* block, int edge_id, double* params)
{
    const auto* edge = static_cast<const GCO_Edge*>(block_record(block, edge_id, GCO_EDGE));
    const int type = edge != nullptr ? block_entity_type(block, edge->curvid) : -1;
    if (type != GCO_CONIC && type != GCO_STRING && type != GCO_PCURVE) return -1;
    GCO_Data* slots = block->gco_data;
    GCO_Data* slot = &slots[edge->curvid];
    // Has to stand before the range is read: with the trim flag at 0 the range and the projections
    // below refer to the whole curve.
    Trim_Saver saver(slot);
    double t0 = 0.0, t1 = 0.0;
    if (curve_param_range(slots, edge->curvid, &t0, &t1) != 0) return -1;
    double period = t1 - t0;
    // The curve's own ends are the defaults; they stay when a vertex is missing or its projection
    // fails, and the result is still 0.
    params[0] = t0;
    params[1] = t1;
    for (int k = 0; k < 2; ++k) {
        const GCO_Vertex* v = vertex_of(block, edge->vertid[k]);
        double q[3], foot[3], t = 0.0, d = 0.0;
        if (v == nullptr) continue;
        q[0] = v->org.x, q[1] = v->org.y, q[2] = v->org.z;
        if (project_point_to_curve(slots, edge->curvid, q, foot, &t, &d) == 0) params[k] = t;
    }
    int closed = 0;
    double range[2] = {t0, t1};
    const bool have_closure = check_curve_closed(slot, &closed, range) == 0 && closed;
    // With one vertex at both ends the two projections fall on the same parameter, so the end is
    // set one period on: (0.3, 0.3) with period 1 becomes (0.3, 1.3). Ends already a whole range
    // apart fail the 0.01 test and stay as they are.
    if (edge->vertid[0] == edge->vertid[1] &&
        std::fabs(params[1] - params[0]) <= kClosedEdgeShare * period && have_closure) {
        params[1] = params[0] + period;
        return 0;
    }
    if (params[1] - kParamTolerance < params[0] && have_closure) unwrap(params, period, range);
    const auto* conic = type == GCO_CONIC ? static_cast<const GCO_Conic*>(slot->entity) : nullptr;
    // An open arc fails the closure test, yet its angles repeat after a full turn, so the period
    // here is 2 pi and not the length of its range. A closed conic put in order by the step above
    // no longer meets the condition.
    if (params[1] - kParamTolerance < params[0] && conic != nullptr &&
        (conic->type == 'a' || conic->type == 'e')) {
        period = 2.0 * std::numbers::pi;
        unwrap(params, period, range);
    }
    return 0;
}

// Interim answers of the fixer's repairs: nothing is changed.
int trim_edge_curve_to_vertices(GCO_Block*, int, int)
{
    return -1;
}
int remove_small_face(GCO_Block*, int, double)
{
    return -1;
}
int collapse_edge(GCO_Block*, int, int)
{
    return -1;
}
int fix_vertex_position(GCO_Block*, int, double)
{
    return -1;
}
int snap_srev_generator_to_axis(GCO_Srev*, double, int*, int*, UvBox*)
{
    return -1;
}

int is_small_edge(GCO_Block* block, int edge_id, double tol)
{
    const auto* edge = static_cast<const GCO_Edge*>(block_record(block, edge_id, GCO_EDGE));
    if (edge == nullptr) return -1;
    const GCO_Vertex* a = vertex_of(block, edge->vertid[0]);
    const GCO_Vertex* b = vertex_of(block, edge->vertid[1]);
    if (a == nullptr || b == nullptr) return -1;
    // A quick way out: the polygon measured below cannot be shorter than the straight line between
    // the vertices. Written with a negation, it also answers 0 for a distance that is not a
    // number.
    if (!(distance(a->org, b->org) < tol)) return 0;
    // Inner points catch a curve that leaves and comes back. A full circle of radius 1 on one
    // vertex has distance 0 between its ends, but its four chords of 1.414 add up to about 5.66.
    const double t[3] = {0.25, 0.5, 0.75};
    double p[9];
    if (!block_has_id(block, edge->curvid) ||
        eval_curve_pts(block->gco_data, edge->curvid, 3, t, 1, p) != 0)
        return -1;
    const Vec3 p1{p[0], p[1], p[2]}, p2{p[3], p[4], p[5]}, p3{p[6], p[7], p[8]};
    const double length =
        distance(a->org, p1) + distance(p1, p2) + distance(p2, p3) + distance(p3, b->org);
    return length < tol ? 1 : 0;
}

int remove_short_edge(GCO_Block* block, int edge_id, double tol)
{
    auto* edge = static_cast<GCO_Edge*>(block_record(block, edge_id, GCO_EDGE));
    if (edge == nullptr || !removal_wanted(block, edge_id, tol)) return -1;
    for (int k = 0; k < edge->nface && k < 2; ++k) {
        const int answer = small_face_answer(block, edge_id, edge->faceid[k], tol);
        // The first face that gives a decision ends the call; 1 means go on to the next face, then
        // to the collapse.
        if (answer != 1) return answer;
    }
    const GCO_Vertex* a = vertex_of(block, edge->vertid[0]);
    const GCO_Vertex* b = vertex_of(block, edge->vertid[1]);
    if (a == nullptr || b == nullptr) return -1;
    // Taken before collapse_edge, which merges one of the two vertices into the other.
    const Vec3 middle{(a->org.x + b->org.x) / 2, (a->org.y + b->org.y) / 2,
                      (a->org.z + b->org.z) / 2};
    tidy_face_surfaces(block, edge, tol);
    // Read while the edge still exists, since the collapse removes it.
    const int kept = edge->vertid[1];
    if (collapse_edge(block, edge_id, edge->vertid[0]) != 0) {
        print_error_message("Error in deletion of short edge %d\n", edge_id);
        return -1;
    }
    if (fix_vertex_position(block, kept, 0.1 * tol) != 0) {
        // Looked up again by id, so that no pointer from before the collapse is used.
        auto* v = static_cast<GCO_Vertex*>(block_record(block, kept, GCO_VERTEX));
        if (v != nullptr) v->org = middle;
    }
    return 0;
}
