// The body check's edge faults (a vertex off its edge's curve, an edge's vertices touching) and
// the debug report of a faulty face: the ZID edge and vertices, and the kernel's own view.
#include <cmath>

#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/topology/fixer_access.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/kernel_lists.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/topology/check_edge_reports.h"
#include "parasolid/bridge/topology/check_report_support.h"
#include "parasolid/bridge/topology/ps_check_reports.h"
#include "parasolid/bridge/topology/ps_topology.h"
#include "parasolid/bridge/topology/tolerance_attributes.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"

namespace {

// The kernel's length for the tag, turned into model units. A failed read gives an unscaled -1, so
// a tolerance of -1.000000 in the report means it could not be read, not that it was measured.
double kernel_tolerance(int tag)
{
    double t = 0.0;
    int ifail = 0;
    if (ps_call(OUTLEN, &tag, &t, &ifail) != 0) return -1.0;
    return t * scale_factor;
}

// Each kernel vertex's tolerance and closest point on the kernel edge (kernel point in).
void report_vertex_on_edge(int edge, int vertex, const double model_xyz[3])
{
    // Points arrive in model units and the kernel works in its own, so they are divided first: at
    // a scale factor of 1000, an x of 25 goes in as 0.025.
    const double P[3] = {model_xyz[0] / scale_factor, model_xyz[1] / scale_factor,
                         model_xyz[2] / scale_factor};
    double distance = 0.0, parameter = 0.0;
    const int ifail = closest_on(edge, P, &distance, &parameter);
    if (ifail != 0) {
        print_error_message("Vert %d to PS edge error %d\n", vertex, ifail);
        return;
    }
    // Only the distance is a length and is scaled back; the parameter is a position on the curve
    // and is printed as the kernel gave it.
    print_write_message("Vert %d to PS edge at param %f distance %f set tol %f\n", vertex,
                        parameter, distance * scale_factor, kernel_tolerance(vertex));
}

// The two kernel vertices of the edge with their points; false when they cannot be had.
bool kernel_vertices(int edge, int vertices[2], double points[2][3], bool found[2])
{
    // Only a failed edge trace fails the whole function. A vertex whose point cannot be read still
    // leaves the result true with its found flag false, so callers must test found[i] before using
    // points[i].
    if (!trace_edge_vertices(edge, vertices)) return false;
    for (int i = 0; i < 2; ++i) {
        found[i] = trace_vertex_point(vertices[i], points[i]);
        if (found[i])
            print_error_message("Vertex tag %d coords %.8f %.8f %.8f\n", vertices[i], points[i][0],
                                points[i][1], points[i][2]);
    }
    return true;
}

// Measures both vertices against the curve attached to this one fin, where report_vertex_on_edge
// measures against the edge. Comparing the two sets of distances shows whether a vertex lies near
// the edge but away from one fin's curve.
void report_fin(int fin, const int vertices[2], double points[2][3], const bool found[2])
{
    int curve = 0, type = 0, sense = 0, ifail = 0;
    double params[2], ends[6];
    if (ps_call(OUGEEF, &fin, &curve, &type, params, ends, &sense, &ifail) != 0) {
        print_error_message("Fin GE read error %d for fin tag %d\n", ifail, fin);
        return;
    }
    print_write_message("Fin %d params %.8f %.8f curve type %d sense %d\n", fin, params[0],
                        params[1], type, sense);
    // The six values are two points, x y z each, and are lengths, so they are scaled; the
    // parameters on the line before are not.
    print_write_message("  %.8f %.8f %.8f %.8f %.8f %.8f\n", ends[0] * scale_factor,
                        ends[1] * scale_factor, ends[2] * scale_factor, ends[3] * scale_factor,
                        ends[4] * scale_factor, ends[5] * scale_factor);
    for (int i = 0; i < 2; ++i) {
        if (!found[i]) continue;
        const double P[3] = {points[i][0] / scale_factor, points[i][1] / scale_factor,
                             points[i][2] / scale_factor};
        double distance = 0.0, parameter = 0.0;
        // The curve tag goes where report_vertex_on_edge passes an edge tag; the point must again
        // be in kernel units.
        const int code = closest_on(curve, P, &distance, &parameter);
        if (code != 0)
            print_error_message("Vert %d to PS fin curve %d error %d\n", vertices[i], curve, code);
        else
            print_write_message("Vert %d to PS fin curve %d distance %f param %f\n", vertices[i],
                                curve, distance * scale_factor, parameter);
    }
}

void report_edge_fins(int edge, const int vertices[2], double points[2][3], const bool found[2])
{
    int cls = KI_class_fin, list = 0, count = 0, ifail = 0;
    // The read below asks for two entries into an array of two, so any other count stops here,
    // with the same message as a failed call.
    if (ps_call(IDCOEN, &edge, &cls, &list, &count, &ifail) != 0 || count != 2) {
        print_error_message("Edge trace error for fins\n");
        return;
    }
    int fins[2], first = 1, two = 2;
    // The outcome is kept in a flag because the delete that follows reuses ifail. The list is
    // deleted before the flag is tested, so a failed read releases it too.
    const bool read = ps_call(GTTGLI, &list, &first, &two, fins, &ifail) == 0;
    ps_call(DELENT, &list, &ifail);
    if (!read) {
        print_error_message("Fin trace error for fin list\n");
        return;
    }
    for (int fin : fins) report_fin(fin, vertices, points, found);
}

// The ZID edge's vertices projected onto its curve, and the curve's extent.
void report_zid_edge_vertices(GCO_Block* block, const GCO_Edge* edge)
{
    // Everything here is gco data in model units, so nothing is scaled. A vertex id that gives no
    // record, or a projection that returns nonzero, just leaves out its line.
    for (int id : edge->vertid) {
        const GCO_Vertex* v = fixer_vertex(block, id);
        if (v == nullptr) continue;
        const double P[3] = {v->org.x, v->org.y, v->org.z};
        double foot[3], t = 0.0, d = 0.0;
        if (project_point_to_curve(block->gco_data, edge->curvid, P, foot, &t, &d) == 0)
            print_write_message("vertex %d curve %d dist %.9f param %.9f\n", id, edge->curvid, d,
                                t);
    }
    double s = 0.0, e = 0.0;
    if (curve_param_range(block->gco_data, edge->curvid, &s, &e) == 0)
        print_write_message("curve extents %.9f %.9f\n", s, e);
}

} // namespace

// Writes the gco view first, then the kernel's. An edge tag missing from the topology loses only
// the gco part, since the kernel part needs nothing but the tag.
void report_vertex_off_curve(int edge_tag, GCO_Block* block, const Ps_Topology* topology)
{
    print_error_message("Vertex not on curve - edge tag %d\n", edge_tag);
    const int k = find_edge_index(topology, edge_tag);
    const GCO_Edge* edge = k >= 0 ? fixer_edge(block, topology->edge_ids[k]) : nullptr;
    if (edge != nullptr) {
        print_error_message("    gco edge id %d ", topology->edge_ids[k]);
        print_message_continuation(" vertex ids %d %d\n", edge->vertid[0], edge->vertid[1]);
        report_zid_edge_vertices(block, edge);
    }
    int vertices[2];
    double points[2][3];
    bool found[2] = {false, false};
    // Past this point only the found flags say which of the two points can be used.
    if (!kernel_vertices(edge_tag, vertices, points, found)) return;
    for (int i = 0; i < 2; ++i)
        if (found[i]) report_vertex_on_edge(edge_tag, vertices[i], points[i]);
    report_edge_fins(edge_tag, vertices, points, found);
}

// Shares its opening and the vertex-to-edge lines with report_vertex_off_curve, but leaves out the
// fins and the projection onto the gco curve. Instead it lists the tolerance attributes stored on
// the gco vertices and on the edges meeting there, to be read beside the kernel's tolerances.
void report_vertices_touch(int edge_tag, GCO_Block* block, const Ps_Topology* topology)
{
    print_error_message("Vertices touch - edge tag %d\n", edge_tag);
    const int k = find_edge_index(topology, edge_tag);
    const GCO_Edge* edge = k >= 0 ? fixer_edge(block, topology->edge_ids[k]) : nullptr;
    if (edge != nullptr) {
        print_error_message("  gco edge id %d ", topology->edge_ids[k]);
        print_message_continuation(": gco curve id %d ", edge->curvid);
        print_message_continuation(" vertex ids %d %d\n", edge->vertid[0], edge->vertid[1]);
    }
    int vertices[2];
    double points[2][3];
    bool found[2] = {false, false};
    if (!kernel_vertices(edge_tag, vertices, points, found)) return;
    for (int i = 0; i < 2; ++i) {
        if (found[i]) report_vertex_on_edge(edge_tag, vertices[i], points[i]);
        // Not tied to found[i]: the gco attributes are still reported when the kernel point could
        // not be read. The kernel and gco vertices are paired by index alone; their positions are
        // not compared.
        const GCO_Vertex* v = edge != nullptr ? fixer_vertex(block, edge->vertid[i]) : nullptr;
        if (v == nullptr) continue;
        double value = 0.0;
        if (first_tolerance_row(block->gco_data, edge->vertid[i], ATTR_VERTEX_TOL, &value, nullptr))
            print_error_message("   vertex %d error attribute %f\n", edge->vertid[i], value);
        // A vertex may have no edge list, and an id in the list that gives no edge record is
        // skipped before its attributes are read.
        for (int j = 0; v->edgelist != nullptr && j < v->ncurves; ++j) {
            const int e = v->edgelist[j];
            if (fixer_edge(block, e) != nullptr &&
                first_tolerance_row(block->gco_data, e, ATTR_EDGE_TOL, &value, nullptr))
                print_error_message("   vertex %d edge %d error attribute %f\n", edge->vertid[i], e,
                                    value);
        }
    }
}

namespace {

// k counts edges within the topology and leads to both names of the edge: with first_edge 7 and k
// 2, the gco id is edge_ids[2] and the kernel tag is tags[9].
void debug_edge(int k, const double position[3], GCO_Block* block, const Ps_Topology* topology)
{
    const int edge_id = topology->edge_ids[k];
    const int tag = topology->tags[topology->first_edge + k];
    double value = 0.0;
    if (first_tolerance_row(block->gco_data, edge_id, ATTR_EDGE_TOL, &value, nullptr))
        print_debug_message("   Edge %d offset attribute %f\n", edge_id, value);
    print_debug_message("   Edge tag %d defined tolerance %f\n", tag, kernel_tolerance(tag));
    // The caller's position is in model units, as print_fault_face_debug prints it unchanged; the
    // kernel call needs it divided.
    const double P[3] = {position[0] / scale_factor, position[1] / scale_factor,
                         position[2] / scale_factor};
    int list = 0;
    double distance = 0.0, closest[3] = {0, 0, 0}, parameters[2];
    int nearest = 0, ifail = 0;
    // The closest-point call takes a list of entities, so the single edge tag is wrapped in one
    // that this function must delete again, whether or not the call succeeds.
    if (create_ps_tag_list(&tag, 1, &list) == 0) {
        if (ps_call(CLPTEN, P, &list, &distance, closest, parameters, &nearest, &ifail) == 0)
            print_debug_message("   Offset of error point to edge %f at X %.4f Y %.4f Z %.4f\n",
                                distance * scale_factor, closest[0] * scale_factor,
                                closest[1] * scale_factor, closest[2] * scale_factor);
        ps_call(DELENT, &list, &ifail);
        // nearest starts at 0, so it is deleted only when the call handed back an entity.
        if (nearest != 0) ps_call(DELENT, &nearest, &ifail);
    }
    int vertices[2];
    // A failed trace ends only this edge's report; the caller goes on to the next edge.
    if (!trace_edge_vertices(tag, vertices)) return;
    for (int v : vertices) {
        double xyz[3];
        if (!trace_vertex_point(v, xyz)) continue;
        print_debug_message("      Vertex tag %d coords X %.4f Y %.4f Z %.4f\n", v, xyz[0], xyz[1],
                            xyz[2]);
        print_debug_message("             defined tolerance %f\n", kernel_tolerance(v));
    }
}

} // namespace

// Finds the faulty face by its kernel tag, then prints the gco face, its surface and each of its
// edges. Nothing is written unless debug_print_face is on, and a tag that matches no face of the
// topology prints nothing either.
void print_fault_face_debug(int tag, const double position[3], GCO_Block* block, int brep_id,
                            const Ps_Topology* topology)
{
    if (!debug_print_face) return;
    const GCO_Brep* brep = fixer_solid(block, brep_id);
    for (int i = 0; brep != nullptr && i < topology->nfaces; ++i) {
        if (topology->tags[topology->first_face + i] != tag) continue;
        // The i-th face tag of the topology stands for the i-th face of the brep. This holds only
        // while both keep the same order and the brep has at least nfaces faces.
        const int face_id = brep->faceid[i];
        const GCO_Face* face = fixer_face(block, face_id);
        print_debug_message("Debug face info for face %d\n", face_id);
        print_debug_message(" in region of X %.9f Y %.9f Z %.9f\n", position[0], position[1],
                            position[2]);
        // Tested after the two heading lines, so a missing face record still leaves its id and the
        // fault's position in the output.
        if (face == nullptr) continue;
        print_face(face);
        print_surface(block->gco_data, face->surfid);
        const int total = static_cast<int>(face_entry_count(face));
        // Entries of zero or below are not edge ids and are passed over. The others are searched
        // for in edge_ids to get the index debug_edge needs: an edge the topology lacks prints
        // nothing, and one the face lists twice is printed twice.
        for (int e = 0; e < total; ++e)
            for (int k = 0; face->edgeptr[e] > 0 && k < topology->nedges; ++k)
                if (topology->edge_ids[k] == face->edgeptr[e])
                    debug_edge(k, position, block, topology);
    }
}
