/*
 * Builds flat kernel sheet bodies from the curves of a contour. Each face builder first flattens
 * the contour with contour_rings into curve ids and ring sizes, then takes one of two routes. The
 * contour and revolution faces make their curves and points first, create the whole topology from
 * a table with CRTOBY and attach the geometry to it by position. The prism and vase faces start
 * from a minimum body, scribe one curve after another on it and attach the plane last. The table
 * route needs the curves of a ring listed head to tail, because neighbouring edges share a vertex
 * placed at the start of the later curve.
 */
#include "parasolid/bodies/contour_faces.h"
#include "parasolid/bridge/kernel_lists.h"

#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/vecmath.h"
#include "geometry/topology/face_access.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/geometry/ps_bspline_curve.h"
#include "parasolid/bridge/geometry/ps_curves.h"
#include "parasolid/bridge/geometry/ps_sheets.h"
#include "parasolid/bridge/signal_frame.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PLANE_NORMAL_TOL = 1e-7;
constexpr double ARC_TOL_MM = 0.01;        // a contour pcurve within this of an arc is its circle
constexpr double STRAIGHT_TOL_MM = 1e-4;   // a scribed pcurve within this of a line is the line
constexpr double HUGE_RADIUS_KERNEL = 1e4; // times scale_factor: beyond the kernel's reach
constexpr double REVOLUTION_AXIS_MM = 0.01;
// Compared with model distances as it stands, without the model_tolerance conversion that the
// millimetre limits get.
constexpr double VASE_AXIS_DISTANCE = 1e-6;
// Radians, cut just below two pi so that a full sweep still passes a >= test after rounding:
// 6.2831853 counts as full, 6.28 does not.
constexpr double FULL_TURN = 6.28318;
constexpr int OPEN_PROFILE = 0;
constexpr int CLOSED_PROFILE = 1;
constexpr int ALONG = 1;

// Positions go through this before a raw kernel call; directions must not, as they carry no
// length.
Vec3 scaled(const Vec3& p)
{
    return Vec3{ps_length(p.x), ps_length(p.y), ps_length(p.z)};
}

// Evaluates one parameter, 0 being the curve's start and 1 its end for the callers here. The
// result is written through &p->x, so Vec3 must keep x, y and z as three adjacent doubles. False
// for an id without an entity or a failed evaluation.
bool curve_point(GCO_Block* block, int id, double t, Vec3* p)
{
    if (block_entity_type(block, id) < 0) return false;
    return eval_curve_pts(block->gco_data, id, 1, &t, 1, &p->x) == 0;
}

// The plane of the contour as a kernel plane: its origin, its axes' normal.
int make_contour_plane(const Plane_Frame& plane, int* tag)
{
    Vec3 normal;
    // Parallel or zero axes have no cross product to normalise, so they are refused before the
    // kernel is called.
    if (vec_cross_unit(plane.x_axis, plane.y_axis, &normal, PLANE_NORMAL_TOL) != 0)
        return ps_error_return("Error in evaluation of contour plane normal\n");
    const Vec3 origin = scaled(plane.origin);
    int ifail = 0;
    if (ps_call(CRPLSU, &origin.x, &normal.x, tag, &ifail) != 0)
        return ps_error_return("Error %d in creation of contour plane\n", ifail);
    return 0;
}

// A kernel line from a towards b (model units); 0 or the ifail.
int make_line(const Vec3& a, const Vec3& b, int* tag)
{
    Vec3 d{b.x - a.x, b.y - a.y, b.z - a.z};
    // Two coincident points give no direction; they are answered with the kernel's own bad
    // argument code so that callers see one kind of failure.
    if (vec_normalise(&d) != 0) return KI_bad_argument;
    const Vec3 p = scaled(a);
    int ifail = 0;
    return ps_call(CRLICU, &p.x, &d.x, tag, &ifail);
}

// The sense is fixed because the geometry is already made in the direction wanted: the plane takes
// its normal from the contour's axes, and the curves run the way their edges do.
int attgeo(int entity, int geometry)
{
    int sense = ALONG, ifail = 0;
    return ps_call(ATTGEO, &entity, &geometry, &sense, &ifail);
}

// The topology table of the contour face and its rubber face (identifiers 1 to N).
Sheet_Topology planar_face_table(const int* ring_sizes, int nrings)
{
    // One edge and one vertex are made per curve, so m counts both. Both faces use the same edges,
    // which makes the pair a closed sheet until one face is removed.
    int m = 0;
    for (int r = 0; r < nrings; ++r) m += ring_sizes[r];
    Sheet_Topology t;
    auto add = [&](int cls, std::vector<int> children) {
        t.classes.push_back(cls);
        // Identifiers follow the order of the add calls, so the calls below must keep to the
        // numbering worked out in first_loop, first_edge and first_vertex.
        t.ids.push_back(static_cast<int>(t.ids.size()) + 1);
        t.children.push_back(std::move(children));
    };
    // One ring of four curves gives body 1, shell 2, faces 3 and 4, loops 5 and 6, edges 7 to 10
    // and vertices 11 to 14.
    const int first_loop = 5, first_edge = 5 + 2 * nrings, first_vertex = first_edge + m;
    std::vector<int> loops_a, loops_b;
    for (int r = 0; r < nrings; ++r) {
        loops_a.push_back(first_loop + r);
        loops_b.push_back(first_loop + nrings + r);
    }
    add(KI_class_body, {2});
    add(KI_class_shell, {3, 4});
    add(KI_class_face, loops_a);
    add(KI_class_face, loops_b);
    std::vector<std::vector<int>> forward(static_cast<size_t>(nrings));
    std::vector<std::vector<int>> edge_ends;
    // k is the number of curves in the rings already done, so it turns a position within a ring
    // into one in the flat curve list.
    for (int r = 0, k = 0; r < nrings; k += ring_sizes[r], ++r)
        for (int j = 0; j < ring_sizes[r]; ++j) {
            forward[static_cast<size_t>(r)].push_back(first_edge + k + j);
            // The modulo closes the ring: with four curves, edge 10 runs from vertex 14 back to
            // 11. A ring of one curve gets the same vertex at both ends.
            const int next = k + (j + 1) % ring_sizes[r];
            edge_ends.push_back({first_vertex + k + j, first_vertex + next});
        }
    for (const auto& ring : forward) add(KI_class_loop, ring);
    for (const auto& ring : forward) {
        std::vector<int> back;
        // The second face sees the ring from the other side, so its loop takes the edges in
        // reverse order and negated: 7, 8, 9, 10 becomes -10, -9, -8, -7.
        for (auto it = ring.rbegin(); it != ring.rend(); ++it) back.push_back(-*it);
        add(KI_class_loop, back);
    }
    for (const auto& ends : edge_ends) add(KI_class_edge, ends);
    for (int k = 0; k < m; ++k) add(KI_class_vertex, {});
    return t;
}

// CRTOBY of the table: the tags in table order. 0, or -1 after its message.
int make_table_body(const Sheet_Topology& t, std::vector<int>* tags)
{
    // All tags start at 0 and result at -1, so the clean-up at the end runs on every path and
    // success has to be reached explicitly.
    int classes = 0, ids = 0, children = 0, list = 0, state = 0, identifier = 0, ifail = 0;
    int result = -1;
    if (table_lists(t, &classes, &ids, &children) == 0) {
        const int body_type = KI_crtoby_sheet;
        ps_call(CRTOBY, &body_type, &classes, &ids, &children, &list, &state, &identifier, &ifail);
        // CRTOBY answers twice: ifail for the call and state for the topology itself. Both must be
        // good before the tag list is read.
        if (ifail != 0 || state != KI_crtoby_ok) {
            ps_error_return("CRTOBY error %d ret code %d\n", ifail, state);
        } else {
            const int first = 1, count = static_cast<int>(t.ids.size());
            tags->assign(static_cast<size_t>(count), 0);
            if (ps_call(GTTGLI, &list, &first, &count, tags->data(), &ifail) != 0)
                ps_error_return("Error %d in reading list of topology tags\n", ifail);
            else
                result = 0;
        }
    }
    // The child lists first, then the three lists and the answer.
    if (children != 0) {
        // children is a list of lists. Its members have to be read out while it still exists,
        // since dropping the outer list first would lose the tags needed to drop the inner ones.
        const int count = static_cast<int>(t.ids.size()), first = 1;
        std::vector<int> lists(static_cast<size_t>(count), 0);
        if (ps_call(GTTGLI, &children, &first, &count, lists.data(), &ifail) == 0)
            for (int l : lists) drop_kernel_entity(l);
    }
    for (int l : {classes, ids, children, list}) drop_kernel_entity(l);
    return result;
}

// The foot of a point on the sweep axis.
Vec3 axis_foot(const Ps_Sweep_Axis& axis, const Vec3& p)
{
    // The projection takes two points, so the axis is given as its point and a second one a
    // direction vector further on.
    const Vec3 b{axis.point.x + axis.direction.x, axis.point.y + axis.direction.y,
                 axis.point.z + axis.direction.z};
    Vec3 foot;
    double t = 0.0, d = 0.0;
    project_point_to_segment(&axis.point.x, &b.x, &p.x, 3, &foot.x, &t, &d);
    return foot;
}

// std::hypot, not distance3: it rounds otherwise, and a profile end this near the limit must
// keep the side it has always fallen on.
double distance(const Vec3& a, const Vec3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The closing chain of an open profile from its last end back to its first: to the axis, along
// it, out again; ends within min_distance of the axis need no line of their own.
std::vector<std::pair<Vec3, Vec3>> closing_lines(const Vec3& first, const Vec3& last,
                                                 const Ps_Sweep_Axis& axis, double min_distance)
{
    // With both ends off the axis the chain has three lines: last to its foot, foot to foot, and
    // foot to first. With both ends on it, one line from last to first is left.
    const Vec3 f_last = axis_foot(axis, last), f_first = axis_foot(axis, first);
    const bool last_off = distance(last, f_last) > min_distance;
    const bool first_off = distance(first, f_first) > min_distance;
    std::vector<std::pair<Vec3, Vec3>> lines;
    if (last_off) lines.push_back({last, f_last});
    // An end that counts as on the axis is used itself rather than its foot, so the chain still
    // meets the profile exactly there.
    lines.push_back({last_off ? f_last : last, first_off ? f_first : first});
    if (first_off) lines.push_back({f_first, first});
    return lines;
}

// The profile starts at parameter 0 of the first curve and ends at parameter 1 of the last. The
// empty test must come first, as front and back need an element.
bool profile_ends(GCO_Block* block, const Ps_Contour_Rings& rings, Vec3* first, Vec3* last)
{
    return !rings.ids.empty() && curve_point(block, rings.ids.front(), 0.0, first) &&
           curve_point(block, rings.ids.back(), 1.0, last);
}

} // namespace

// Goes down from the body to its shells and from the first shell to its faces. Later shells are
// not looked at, and a failed query gives an empty vector, which callers must test before taking
// front.
std::vector<int> first_shell_faces(int body)
{
    int cls = KI_class_shell, shells = 0, n = 0, ifail = 0, shell = 0;
    const int one = 1;
    if (ps_call(IDCOEN, &body, &cls, &shells, &n, &ifail) != 0 || n < 1) return {};
    // Kernel list positions count from 1, so one serves both as the start position and as the
    // number of items.
    ps_call(GTTGLI, &shells, &one, &one, &shell, &ifail);
    drop_kernel_entity(shells);
    int faces = 0;
    cls = KI_class_face;
    if (ps_call(IDCOEN, &shell, &cls, &faces, &n, &ifail) != 0) return {};
    // The clamp keeps a negative count from turning into a huge unsigned size.
    std::vector<int> tags(static_cast<size_t>(std::max(n, 0)), 0);
    if (n > 0) ps_call(GTTGLI, &faces, &one, &n, tags.data(), &ifail);
    drop_kernel_entity(faces);
    return tags;
}

// Runs CHCKEN and returns the number of faults, with the first fault's token in first (0 when
// there is none). When the check itself cannot run it returns -1 and leaves first alone, so
// callers set it beforehand.
int count_body_faults(int body, int* first)
{
    int none = 0, n = 0, tokens = 0, entities = 0, positions = 0, ifail = 0;
    if (ps_call(CHCKEN, &body, &none, &none, &n, &tokens, &entities, &positions, &ifail) != 0)
        return -1;
    *first = 0;
    const int one = 1;
    if (n > 0) ps_call(GTINLI, &tokens, &one, &one, first, &ifail);
    for (int list : {tokens, entities, positions}) drop_kernel_entity(list);
    return n;
}

// Flattens the domains into one id list plus a size per ring: domains of 4 and 1 curves give five
// ids and sizes 4 and 1. The sizes add up to the number of ids, which the table route uses to
// match curves to edges.
Ps_Contour_Rings contour_rings(const GCO_Cont_Sol* contour)
{
    Ps_Contour_Rings rings;
    if (contour == nullptr || contour->doms == nullptr) return rings;
    for (int d = 0; d < contour->num_doms; ++d) {
        const GCO_Cont_Dom* dom = contour->doms[d];
        // Empty domains are left out, so no ring has size 0 and no loop without edges reaches the
        // table.
        if (dom == nullptr || dom->curve_ids == nullptr || dom->num_curves <= 0) continue;
        rings.ids.insert(rings.ids.end(), dom->curve_ids, dom->curve_ids + dom->num_curves);
        rings.sizes.push_back(dom->num_curves);
    }
    return rings;
}

int create_ps_minimum_body(int* body, int* vertex)
{
    int ifail = 0;
    if (ps_call(CRMINO, body, vertex, &ifail) != 0)
        return ps_error_return("Error %d in creation of minimum body\n", ifail);
    return 0;
}

int create_ps_contour_curve(GCO_Block* block, int id, int* tag)
{
    if (block_entity_type(block, id) < 0) return -1;
    GCO_Data* slot = &block->gco_data[id];
    if (slot->header->entity_type == GCO_PCURVE) {
        GCO_Conic* arc = nullptr;
        // A pcurve close enough to an arc becomes a kernel conic instead of a spline. The arc is
        // allocated by the conversion and freed here whether or not the kernel accepts it.
        if (pcurve_to_arc(static_cast<GCO_Pcurve*>(slot->entity), model_tolerance(ARC_TOL_MM),
                          &arc) == 0) {
            const int result = create_ps_conic_curve(arc, ALONG, tag);
            free_conic(&arc);
            return result;
        }
    }
    const char* kind = nullptr;
    return create_ps_curve(slot, ALONG, &kind, tag);
}

// Fills curves and points side by side; both arrays need room for n tags. points[k] is the start
// of curve k, and the table makes vertex k the start of edge k, so the two orders must stay the
// same.
int create_ps_contour_curves(const int* ids, int n, GCO_Block* block, int* curves, int* points)
{
    for (int k = 0; k < n; ++k) {
        if (create_ps_contour_curve(block, ids[k], &curves[k]) != 0)
            return ps_error_return("Error in creation of curve id %d for contour face\n", ids[k]);
        Vec3 start;
        if (!curve_point(block, ids[k], 0.0, &start))
            return ps_error_return(
                "Error in evaluation of vertex for curve id %d for contour face\n", ids[k]);
        if (create_ps_point(start.x, start.y, start.z, &points[k]) != 0)
            return ps_error_return("Error in creation of vertex for curve id %d for contour face\n",
                                   ids[k]);
    }
    return 0;
}

// Takes the tags in ring order and attaches them by position. The body is handed out once all
// geometry is on it, and set back to 0 when the check does not come out with zero faults.
int build_ps_planar_face(const int* curves, const int* points, const int* ring_sizes, int nrings,
                         const Plane_Frame& plane, int* body)
{
    int surface = 0;
    if (make_contour_plane(plane, &surface) != 0) return -1;
    const Sheet_Topology t = planar_face_table(ring_sizes, nrings);
    std::vector<int> tags;
    if (make_table_body(t, &tags) != 0) return -1;
    // Table positions: body, shell, the two faces, 2 nrings loops, the edges, the vertices.
    const int first_edge = 4 + 2 * nrings;
    // What follows the loops is half edges and half vertices. For one ring of four curves there
    // are 14 tags and first_edge is 6, so count is (14 - 6) / 2 = 4.
    const int count = (static_cast<int>(tags.size()) - first_edge) / 2;
    int ifail = 0;
    // Tags are indexed from 0 while table identifiers start at 1: tags[3] is face 4, the rubber
    // face, and tags[2] is face 3, the one that stays and gets the plane.
    if (ps_call(PIERCE, &tags[3], &ifail) != 0)
        return ps_error_return("Error %d in removing rubber face\n", ifail);
    if ((ifail = attgeo(tags[2], surface)) != 0)
        return ps_error_return("Error %d in attaching plane to contour face\n", ifail);
    for (int k = 0; k < count; ++k)
        if ((ifail = attgeo(tags[static_cast<size_t>(first_edge + k)], curves[k])) != 0)
            return ps_error_return("Error %d in attaching curve to edge\n", ifail);
    for (int k = 0; k < count; ++k)
        if ((ifail = attgeo(tags[static_cast<size_t>(first_edge + count + k)], points[k])) != 0)
            return ps_error_return("Error %d in attaching point to vertex\n", ifail);
    *body = tags[0];
    // With nocheck set the body is returned without running CHCKEN.
    if (nocheck) return 0;
    int first = 0;
    const int n = count_body_faults(*body, &first);
    if (n == 0) return 0;
    *body = 0;
    if (n == 1) return ps_error_return("Contour face creation - CHCKEN gives error %d\n", first);
    return ps_error_return("Contour face creation - CHCKEN gives %d errors \n", n);
}

int create_ps_contour_face(const GCO_Cont_Sol* contour, const Plane_Frame& plane, GCO_Block* block,
                           int* body)
{
    const Ps_Contour_Rings rings = contour_rings(contour);
    const int n = static_cast<int>(rings.ids.size());
    if (n == 0) return -1;
    std::vector<int> curves(static_cast<size_t>(n)), points(static_cast<size_t>(n));
    if (create_ps_contour_curves(rings.ids.data(), n, block, curves.data(), points.data()) != 0)
        return -1;
    return build_ps_planar_face(curves.data(), points.data(), rings.sizes.data(),
                                static_cast<int>(rings.sizes.size()), plane, body);
}

// Poles are stored four doubles apart, so the second one starts at p[4]. They are relative to the
// pcurve's origin, which has to be added to both.
int create_ps_line_from_pcurve(const GCO_Pcurve* pcurve, int* tag)
{
    const double* p = pcurve->points;
    const Vec3 o = pcurve->origin;
    return make_line(Vec3{p[0] + o.x, p[1] + o.y, p[2] + o.z},
                     Vec3{p[4] + o.x, p[5] + o.y, p[6] + o.z}, tag);
}

// Uses the first two points of the first section. A negative sense keeps the line through a but
// turns its direction.
int create_ps_line_from_string(const GCO_String* string, int sense, int* tag)
{
    if (string->nsections < 1 || string->sections[0].npts < 2) return -1;
    const double* p = string->sections[0].points;
    const Vec3 a{p[0], p[1], p[2]}, b{p[3], p[4], p[5]};
    if (sense >= 0) return make_line(a, b, tag);
    // b mirrored through a: with a at x = 1 and b at x = 3, back is at x = -1, so the line runs
    // towards negative x.
    const Vec3 back{2 * a.x - b.x, 2 * a.y - b.y, 2 * a.z - b.z};
    return make_line(a, back, tag);
}

// Picks the simplest kernel curve that fits: a line, then a circle, then a spline or whatever
// create_ps_curve makes of the entity. Of the conics, only those with a huge radius are converted;
// the rest go straight to create_ps_curve.
int create_ps_scribe_curve(GCO_Block* block, int id, int* tag)
{
    if (block_entity_type(block, id) < 0) return -1;
    GCO_Data* slot = &block->gco_data[id];
    const double tol = model_tolerance(STRAIGHT_TOL_MM);
    GCO_Pcurve* pc = nullptr;
    bool own = false;
    if (slot->header->entity_type == GCO_CONIC) {
        const auto* conic = static_cast<const GCO_Conic*>(slot->entity);
        if (conic->hmajor <= scale_factor * HUGE_RADIUS_KERNEL ||
            conic_to_pcurve_exact(conic, &pc) != 0)
            pc = nullptr;
        // own marks a pcurve made here from a conic, which must be freed at the end. A pcurve
        // taken from the block belongs to the block and must not be.
        own = pc != nullptr;
    } else if (slot->header->entity_type == GCO_PCURVE) {
        pc = static_cast<GCO_Pcurve*>(slot->entity);
    }
    if (pc == nullptr) {
        const char* kind = nullptr;
        return create_ps_curve(slot, ALONG, &kind, tag);
    }
    int result = -1;
    GCO_String* line = nullptr;
    GCO_Conic* arc = nullptr;
    // The shortcut and the arc test are for the block's own pcurves. Fitting an arc to a converted
    // conic would bring back the huge radius it was converted to avoid, so that one becomes a line
    // or a spline.
    if (!own && pc->degree == 1 && pc->npoints == 2)
        result = create_ps_line_from_pcurve(pc, tag);
    else if (pcurve_to_line(pc, tol, &line) == 0)
        result = create_ps_line_from_string(line, ALONG, tag);
    else if (!own && pcurve_to_arc(pc, tol, &arc) == 0)
        result = create_ps_circle(arc, ALONG, tag);
    else if (own)
        result = create_ps_bspline_curve(pc, ALONG, tag);
    else {
        const char* kind = nullptr;
        result = create_ps_curve(slot, ALONG, &kind, tag);
    }
    if (line != nullptr) free_string(&line);
    if (arc != nullptr) free_conic(&arc);
    if (own) free_pcurve(&pc);
    return result;
}

// Each curve is drawn on the body between its evaluated ends, in list order. The first failure
// stops the loop and leaves the earlier curves on the body; a SCRIBE failure is returned as the
// kernel's ifail.
int scribe_contour_curves(int body, const int* ids, int n, GCO_Block* block)
{
    for (int k = 0; k < n; ++k) {
        Vec3 a, b;
        if (!curve_point(block, ids[k], 0.0, &a) || !curve_point(block, ids[k], 1.0, &b))
            return ps_error_return(
                "Error in evaluation of vertex for curve id %d for contour face\n", ids[k]);
        int curve = 0;
        if (create_ps_scribe_curve(block, ids[k], &curve) != 0)
            return ps_error_return("Error in creation of curve id %d for contour face\n", ids[k]);
        const Vec3 s = scaled(a), e = scaled(b);
        int edge = 0, ifail = 0;
        if (ps_call(SCRIBE, &body, &curve, &s.x, &e.x, &edge, &ifail) == 0) continue;
        // Crossing an existing edge or vertex means the contour cuts itself, so the user gets a
        // message of its own besides the code.
        if (ifail == KI_crossing_edge || ifail == KI_crossing_vertex)
            print_error_message("Error - contour self intersects\n");
        return ifail;
    }
    return 0;
}

// The body is the minimum body itself, changed in place by the scribing, so body is already set
// when a curve fails.
int create_ps_contour_body(const int* ids, int n, GCO_Block* block, int* body)
{
    int vertex = 0;
    if (create_ps_minimum_body(body, &vertex) != 0 ||
        scribe_contour_curves(*body, ids, n, block) != 0)
        return ps_error_return("Error in creation of contour face\n");
    return 0;
}

// Run after the scribing. The plane goes on the first face the kernel lists for the first shell.
int attach_plane_to_contour_body(int body, const Plane_Frame& plane)
{
    int surface = 0;
    if (make_contour_plane(plane, &surface) != 0) return -1;
    const std::vector<int> faces = first_shell_faces(body);
    if (faces.empty()) return ps_error_return("Error %d in attaching plane to rubber face\n", -1);
    const int ifail = attgeo(faces.front(), surface);
    if (ifail != 0) return ps_error_return("Error %d in attaching plane to rubber face\n", ifail);
    return 0;
}

int create_ps_prism_face(const GCO_Cont_Sol* contour, const Plane_Frame& plane, GCO_Block* block,
                         int* body)
{
    const Ps_Contour_Rings rings = contour_rings(contour);
    // The scribing route handles a single ring; a contour with holes, or an empty one, is refused
    // without a message.
    if (rings.sizes.size() != 1) return -1;
    Vec3 normal;
    // The normal is not used further here. Working it out now turns away bad axes before a body is
    // made, as the plane is attached only at the end.
    if (vec_cross_unit(plane.x_axis, plane.y_axis, &normal, PLANE_NORMAL_TOL) != 0)
        return ps_error_return("Error in evaluation of contour plane normal\n");
    if (create_ps_contour_body(rings.ids.data(), rings.sizes[0], block, body) != 0)
        return ps_error_return("Error in creation of contour body\n");
    if (attach_plane_to_contour_body(*body, plane) != 0) return -1;
    int first = 0;
    const int n = count_body_faults(*body, &first);
    // Faults are reported and mark the run as failed, but the body is still returned with 0,
    // unlike in build_ps_planar_face.
    if (n > 0) {
        print_error_message("%d CHCKEN Error(s) on prism face , 1st is %d\n", n, first);
        run_status.write_status = RUN_STATUS_FAILED;
    }
    return 0;
}

int create_ps_revolution_face(const GCO_Cont_Sol* contour, const Plane_Frame& plane,
                              const Ps_Sweep_Axis& axis, GCO_Block* block, int* body)
{
    const Ps_Contour_Rings rings = contour_rings(contour);
    const int n = static_cast<int>(rings.ids.size());
    if (n == 0) return -1;
    std::vector<int> curves(static_cast<size_t>(n)), points(static_cast<size_t>(n));
    if (create_ps_contour_curves(rings.ids.data(), n, block, curves.data(), points.data()) != 0)
        return -1;
    // A copy, because the closing lines of an open profile lengthen the last ring.
    std::vector<int> sizes = rings.sizes;
    if (contour->closed == OPEN_PROFILE) {
        Vec3 first, last;
        if (!profile_ends(block, rings, &first, &last))
            return ps_error_return("Error in evaluation of end point for curve id %d for contour "
                                   "face\n",
                                   rings.ids.back());
        // The chain is the last ring; its closing lines follow it.
        for (const auto& [a, b] :
             closing_lines(first, last, axis, model_tolerance(REVOLUTION_AXIS_MM))) {
            int line = 0, point = 0;
            if (make_line(a, b, &line) != 0 || create_ps_point(a.x, a.y, a.z, &point) != 0)
                return ps_error_return("Error in creation of curve id %d for contour face\n",
                                       rings.ids.back());
            // Each closing line adds a curve, its start point and one to the ring size, keeping
            // the three in step. A profile of 3 curves with both ends off the axis grows from 3 to
            // 6; the last line ends at the profile's start, where the table closes the ring.
            curves.push_back(line);
            points.push_back(point);
            ++sizes.back();
        }
    }
    return build_ps_planar_face(curves.data(), points.data(), sizes.data(),
                                static_cast<int>(sizes.size()), plane, body);
}

// The scribing counterpart of the closing step in create_ps_revolution_face: the same chain, drawn
// on the body one line at a time. No points are made, since SCRIBE takes the ends as coordinates.
int close_vase_profile(int body, const Vec3& first, const Vec3& last, const Ps_Sweep_Axis& axis,
                       double min_distance)
{
    for (const auto& [a, b] : closing_lines(first, last, axis, min_distance)) {
        int line = 0, edge = 0, ifail = 0;
        if (make_line(a, b, &line) != 0) return -1;
        const Vec3 s = scaled(a), e = scaled(b);
        if (ps_call(SCRIBE, &body, &line, &s.x, &e.x, &edge, &ifail) != 0) return -1;
    }
    return 0;
}

int create_ps_vase_face(const GCO_Cont_Sol* contour, const Plane_Frame& plane,
                        const Ps_Sweep_Axis& axis, double sweep_angle, GCO_Block* block, int* body)
{
    const Ps_Contour_Rings rings = contour_rings(contour);
    if (rings.sizes.size() != 1) return -1;
    if (create_ps_contour_body(rings.ids.data(), rings.sizes[0], block, body) != 0)
        return ps_error_return("Error in creation of contour body\n");
    const bool open = contour->closed == OPEN_PROFILE;
    // An open profile swept a full turn stays as scribed, without closing lines or a plane, and so
    // does a contour marked neither open nor closed. An open one swept less, say 3.14, is closed
    // through the axis and becomes a face.
    if ((open && sweep_angle >= FULL_TURN) || (!open && contour->closed != CLOSED_PROFILE))
        return 0;
    if (open) {
        Vec3 first, last;
        if (!profile_ends(block, rings, &first, &last) ||
            close_vase_profile(*body, first, last, axis, VASE_AXIS_DISTANCE) != 0)
            return ps_error_return("Error in closing face for vase solid\n");
    }
    if (attach_plane_to_contour_body(*body, plane) != 0) return -1;
    int first = 0;
    const int n = count_body_faults(*body, &first);
    // Faults are only reported here: the body is kept, the result stays 0 and the run status is
    // not touched.
    if (n > 0) print_error_message("vase face has %d errors\n", n);
    return 0;
}
