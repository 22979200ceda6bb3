/*
 * Reads one kernel face into the slot array: its surface, the curves, edges and vertices of its
 * loops, then the face record that refers to them. rd_face drives the work and hands one running
 * slot count to the readers, so a record's index is the count at the moment it is placed. The
 * surface comes first because vertex loops are judged by its type, and edges are linked to the
 * face last, once the face's slot is known. An edge already read, for example for a neighbouring
 * face, is found by its tag and shared. A record that cannot be placed is freed by the function
 * that created it.
 */
#include "parasolid/readback/rd_faces.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/readback/rd_attributes.h"
#include "parasolid/readback/rd_curves.h"
#include "parasolid/readback/rd_edge_curves.h"
#include "parasolid/readback/rd_surfaces.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"

namespace {

constexpr int COLOUR_KIND = 100;
constexpr int OPACITY_PROPERTY = 6;
constexpr int CLOSED_EDGE_VERTEX_ROOM = 10;

// 0 when slot *num_ents may be written, else the entity-input failure.
int room_for_slot(int capacity, int num_ents)
{
    // With a capacity of 100 and 100 slots used, index 100 does not exist, so the failure reports
    // a need for 101.
    return num_ents < capacity ? 0 : report_entity_input_mismatch(capacity, num_ents + 1);
}

// An empty result can mean that nothing is connected or that the call failed, so callers test
// *ifail first. It holds the kernel's code or, after a good call, the status of copying the list
// out.
std::vector<int> connected_tags(int entity, int cls, int* ifail)
{
    int list = 0, count = 0;
    std::vector<int> tags;
    *ifail = 0;
    if (ps_call(IDCOEN, &entity, &cls, &list, &count, ifail) != 0) return tags;
    *ifail = take_tag_list(list, count, &tags);
    return tags;
}

int find_edge_slot(GCO_Data* slots, int first, int num_ents, int edge)
{
    // Matches the kernel tag that rd_edge_ps stores as the identifier of an edge slot, within the
    // range that starts at first.
    return find_readback_slot(slots, first, num_ents, GCO_EDGE, edge);
}

// The edge's curve read natively (rd_native_edge) or from its approximation.
int read_edge_curve(int edge, GCO_Data* slots, int* num_ents, int first)
{
    // Whatever stops the native read, the edge still gets its curve from rd_edge_curve_ps, so this
    // function fails only when that one does.
    if (!rd_native_edge) return rd_edge_curve_ps(edge, slots, num_ents, first);
    if (read_diags) print_read_message("         rd_native_edge  set\n");
    int curve = 0, ifail = 0;
    if (ps_call(IDCOFE, &edge, &curve, &ifail) != 0) {
        if (ifail == KI_missing_geom)
            print_info_message("INFO : edge %d has no associated geom curve\n", edge);
        else
            print_error_message("Error %d in identifying curve for edge id %d\n", ifail, edge);
        return rd_edge_curve_ps(edge, slots, num_ents, first);
    }
    int own = 0, type = 0, sense = 0;
    double params[2], ends[6];
    if (ps_call(OUGEEF, &edge, &own, &type, params, ends, &sense, &ifail) != 0) {
        print_error_message("OUGEEF edge geometry read error %d for edge tag %d\n", ifail, edge);
        return rd_edge_curve_ps(edge, slots, num_ents, first);
    }
    if (read_diags) {
        print_read_message(" Edge %d params %.8f %.8f curve (tag %d) type %d sense %d\n", edge,
                           params[0], params[1], curve, type, sense);
        print_read_message("  %.8f %.8f %.8f %.8f %.8f %.8f\n", ends[0] * scale_factor,
                           ends[1] * scale_factor, ends[2] * scale_factor, ends[3] * scale_factor,
                           ends[4] * scale_factor, ends[5] * scale_factor);
    }
    // Intersection curves and the three consecutive codes starting at KI_curve_spcurve are left to
    // the approximation.
    const bool own_kind = type != KI_curve_intersection &&
                          !(type >= KI_curve_spcurve && type <= KI_curve_spcurve + 2);
    // Taken before rd_curve gets the count by pointer, so that the usage is set on the slot where
    // the curve starts.
    const int id = *num_ents;
    if (curve != 0 && own_kind && rd_curve(curve, slots, num_ents) == 0) {
        set_readback_usage(slots, id, READBACK_USAGE_MEMBER);
        return 0;
    }
    return rd_edge_curve_ps(edge, slots, num_ents, first);
}

// A closed edge without vertex: one vertex at the curve's start listing the edge twice.
int closed_edge_vertex(GCO_Data* slots, int capacity, int* num_ents, int edge_id,
                       const double at[3], GCO_Edge* e)
{
    if (room_for_slot(capacity, *num_ents) != 0) return -1;
    int32_t edges[CLOSED_EDGE_VERTEX_ROOM];
    std::fill(edges, edges + CLOSED_EDGE_VERTEX_ROOM, -1);
    // The edge both starts and ends at this vertex, so it stands in the list twice; the remaining
    // places stay -1.
    edges[0] = edges[1] = edge_id;
    GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, at, -1, CLOSED_EDGE_VERTEX_ROOM, edges);
    if (v == nullptr) return -1;
    // The list has room for ten entries but holds two. unlist_edge finds the last entry through
    // this count, so it must match the filled places.
    v->ncurves = 2;
    const int id = *num_ents;
    // Identifier 0, because no kernel vertex stands behind this record.
    if (place_readback_slot(slots, id, GCO_VERTEX, v, READBACK_USAGE_MEMBER, 0) != 0) {
        free_vertex(&v);
        return -1;
    }
    log_ps_entity_read(id, "edge vertex", 0);
    e->vertid[0] = e->vertid[1] = id;
    ++*num_ents;
    return 0;
}

// Takes the edge off the end of its vertices' edge lists where it stands last.
void unlist_edge(GCO_Data* slots, const GCO_Edge* e, int edge_id)
{
    for (int k = 0; k < 2; ++k) {
        // An end that was not read still has the -1 given when the edge was created, and is
        // skipped below.
        const int v = e->vertid[k];
        if (v < 0 || slots[v].header == nullptr || slots[v].header->entity_type != GCO_VERTEX)
            continue;
        GCO_Vertex* vx = static_cast<GCO_Vertex*>(slots[v].entity);
        // Only the last entry can go without leaving a hole. For edge 9, a list of 4, 9 with count
        // 2 becomes 4, -1 with count 1; for edge 4 it would stay unchanged.
        if (vx->ncurves > 0 && vx->edgelist[vx->ncurves - 1] == edge_id) {
            vx->edgelist[vx->ncurves - 1] = -1;
            --vx->ncurves;
        }
    }
}

// Fills both vertid entries of a placed edge. No kernel vertex means a closed edge that gets a
// made-up vertex, one vertex serves both ends, and two are read in order, after which the curve is
// trimmed to them. More than two is an error.
int edge_vertices(int edge, int identifier, GCO_Data* slots, int capacity, int* num_ents, int first,
                  int edge_id, const double ends[6])
{
    GCO_Edge* e = static_cast<GCO_Edge*>(slots[edge_id].entity);
    int ifail = 0;
    const std::vector<int> vertices = connected_tags(edge, KI_class_vertex, &ifail);
    if (ifail != 0 || vertices.size() > 2)
        return ps_error_return("Error in vertex count for edge id %d\n", identifier);
    // ends begins with the curve's start point, so it can be passed on directly as the position.
    if (vertices.empty()) return closed_edge_vertex(slots, capacity, num_ents, edge_id, ends, e);
    double p0[3] = {ends[0], ends[1], ends[2]}, p1[3] = {ends[3], ends[4], ends[5]};
    int result = 0;
    for (int k = 0; k < 2 && result == 0; ++k) {
        // With a single vertex both passes use the same tag and the start point, so vertid[0] and
        // vertid[1] are both filled from it.
        const int v = vertices[vertices.size() == 1 ? 0 : k];
        double* p = (k == 0 || vertices.size() == 1) ? p0 : p1;
        if (room_for_slot(capacity, *num_ents) != 0) return -1;
        result = rd_vert_ps(v, edge_id, slots, num_ents, first, p, &e->vertid[k]);
    }
    if (result == 0 && vertices.size() == 2) {
        // Built from p0 and p1 after the vertex reads rather than from ends, so the trim uses the
        // points as those calls left them.
        const double pts[6] = {p0[0], p0[1], p0[2], p1[0], p1[1], p1[2]};
        result = trim_edge_curve_to_vertices(slots, e->curvid, pts, identifier);
    }
    // The edge has failed, so its vertices, which other edges may share, should not go on listing
    // it.
    if (result != 0 && vertices.size() == 2) unlist_edge(slots, e, edge_id);
    return result;
}

} // namespace

// Returns the slot of an edge, reading it on first use. The order is fixed by the references: the
// curve is placed first because the edge stores its index, and the edge before its vertices
// because they are given the edge's index.
int rd_edge_ps(int edge, GCO_Data* slots, int capacity, int* num_ents, int first, int* edge_id)
{
    const int identifier = ps_identifier_of(edge);
    if (read_diags)
        print_read_message("         rd_edge_ps id %d, edge_tag = %d\n", identifier, edge);
    const int found = find_edge_slot(slots, first, *num_ents, edge);
    // Edges shared by two faces, or met twice in one face, end here on the second visit, so both
    // uses refer to one record.
    if (found >= 0) return *edge_id = found, 0;
    if (room_for_slot(capacity, *num_ents) != 0) return -1;
    const int curve_id = *num_ents;
    if (read_edge_curve(edge, slots, num_ents, first) != 0) return -1;
    // Checked again because the curve read has used up slots since the first check.
    if (room_for_slot(capacity, *num_ents) != 0) return -1;
    const int32_t faces[2] = {-1, -1}, verts[2] = {-1, -1};
    GCO_Edge* e = create_edge(GCO_EDGE_FULL, curve_id, 0, faces, verts);
    if (e == nullptr) return -1;
    const int id = *num_ents;
    if (place_readback_slot(slots, id, GCO_EDGE, e, READBACK_USAGE_MEMBER, edge) != 0) {
        free_edge(&e);
        return -1;
    }
    *edge_id = id;
    log_ps_entity_read(id, "edge", edge);
    ++*num_ents;
    double ends[6];
    // Parameters 0 and 1 are the two ends of the stored curve, so ends receives the start point
    // followed by the end point.
    const double t01[2] = {0.0, 1.0};
    if (eval_curve_pts(slots, curve_id, 2, t01, 1, ends) != 0)
        return ps_error_return("Error in evaluation of vertex for edge id %d\n", identifier);
    return edge_vertices(edge, identifier, slots, capacity, num_ents, first, id, ends);
}

// Finds the type of the face's surface before anything is stored. A face without geometry gets its
// own message, since its surface cannot be read at all.
int read_face_surface_ps(int face, int* surface_type)
{
    const int identifier = ps_identifier_of(face);
    int surface = 0, flag = 0, ifail = 0;
    if (ps_call(IDSOFF, &face, &surface, &flag, &ifail) != 0) {
        if (ifail == KI_missing_geom)
            return ps_error_return(
                "Error - missing surface (rubber face) - accessing surface of face id %d\n",
                identifier);
        return ps_error_return("Error %d in accessing surface of face id %d\n", ifail, identifier);
    }
    // Filled only because the call delivers them; the type is the one value passed on.
    double point[3], direction[3], r1 = 0, r2 = 0;
    int sense = 0;
    if (ps_call(OUTSUR, &surface, surface_type, point, direction, &r1, &r2, &sense, &ifail) != 0)
        return ps_error_return("Error %d in reading surface data for face id %d\n", ifail,
                               identifier);
    return 0;
}

namespace {

// +1 when the fin runs along its edge, else -1; an edge without a curve to ask through is taken
// along.
int lone_fin_direction(int fin, int* direction)
{
    int curve = 0, type = 0, sense = 1, ifail = 0;
    double params[2], ends[6];
    // The fin's tag is passed where read_edge_curve passes an edge, so the sense returned is the
    // fin's. Sense 0 gives -1; a nonzero sense or a failed call gives 1.
    const bool asked = ps_call(OUGEEF, &fin, &curve, &type, params, ends, &sense, &ifail) == 0;
    *direction = !asked || sense != 0 ? 1 : -1;
    return 0;
}

// The direction of the edge at this place of the loop: by its two loops, or by its fins.
int edge_direction(int face_id_for_messages, int loop, int edge, int fin_here, bool fins_usable,
                   int* direction)
{
    int ifail = 0;
    const int cls_loop = KI_class_loop;
    int list = 0, count = 0;
    if (ps_call(IDCOEN, &edge, &cls_loop, &list, &count, &ifail) != 0)
        return ps_error_return("Error in edge direction processing for face id %d\n",
                               face_id_for_messages);
    std::vector<int> loops;
    if (take_tag_list(list, count, &loops) != 0)
        return ps_error_return("Error in edge list processing for face id %d\n",
                               face_id_for_messages);
    // With two different loops their order in the kernel's list settles the direction: the first
    // runs along the edge, the second against it. If both sides lie in the same loop, as on a
    // seam, the loops cannot tell them apart and the fins must.
    if (loops.size() == 2 && loops[0] != loops[1]) {
        *direction = loops[0] == loop ? 1 : -1;
        return 0;
    }
    // The fin of this place is known only when the fin and edge lists pair up by index, so without
    // that there is nothing left to decide by.
    if (!fins_usable)
        return ps_error_return("Error in loop - fin processing for face id %d\n",
                               face_id_for_messages);
    const std::vector<int> fins = connected_tags(edge, KI_class_fin, &ifail);
    if (ifail != 0 || fins.empty())
        return ps_error_return("Error in fin list processing for face id %d\n",
                               face_id_for_messages);
    // An edge's first fin runs along it when it has two; the one fin of a sheet's boundary edge
    // runs whichever way its face's loop takes it.
    if (fins.size() == 1 && fins[0] == fin_here) return lone_fin_direction(fin_here, direction);
    // Reached with two or more fins, or with a lone fin that is not the one at this place; the
    // latter matches neither test and ends in the error.
    if (fins[0] == fin_here) return *direction = 1, 0;
    if (fins.size() > 1 && fins[1] == fin_here) return *direction = -1, 0;
    return ps_error_return("Error in edge direction processing for face id %d\n",
                           face_id_for_messages);
}

} // namespace

// Fills the face's entries from position on, one per edge of the loop, and lowers *count to the
// number left once doubled edges are removed. The caller must have made room for the original
// count.
int read_face_loop_edges(int face, int loop, int* count, int edge_list, int position,
                         GCO_Data* slots, int capacity, int* num_ents, int first, GCO_Face* record)
{
    const int identifier = ps_identifier_of(face);
    std::vector<int> edges;
    if (take_tag_list(edge_list, *count, &edges) != 0)
        return ps_error_return("Error in edge processing for face id %d\n", identifier);
    int ifail = 0;
    std::vector<int> fins = connected_tags(loop, KI_class_fin, &ifail);
    // Edges and fins are matched by index, so lists of different length are of no use. That
    // becomes an error only if edge_direction finds it needs a fin.
    const bool fins_usable = ifail == 0 && fins.size() == edges.size();
    // An edge that follows itself goes with its twin.
    for (size_t i = 0; i + 1 < edges.size();) {
        if (edges[i] != edges[i + 1]) {
            ++i;
            continue;
        }
        // The index stays put after the removal, so the pair that moves up is tested as well: a,
        // b, b, c, c loses the b pair at index 1, then the c pair at the same index, leaving a.
        // The fins go in step to keep the pairing.
        edges.erase(edges.begin() + i, edges.begin() + i + 2);
        if (fins_usable) fins.erase(fins.begin() + i, fins.begin() + i + 2);
    }
    *count = static_cast<int>(edges.size());
    for (size_t i = 0; i < edges.size(); ++i) {
        const int at = position + static_cast<int>(i);
        // The entry receives the edge's slot index, whether the edge was read just now or found
        // from earlier.
        if (rd_edge_ps(edges[i], slots, capacity, num_ents, first, &record->edgeptr[at]) != 0)
            return -1;
        if (edge_direction(identifier, loop, edges[i], fins_usable ? fins[i] : 0, fins_usable,
                           &record->direction[at]) != 0)
            return -1;
        record->edgecurve[at] = nullptr;
    }
    return 0;
}

// Turns a loop without edges into one vertex entry. It returns 0 when the entry is made, -2 when a
// B-spline surface has no degenerate side for it and -3 for a plane or cylinder; read_face_loops
// may ignore the last two, while other results end the face.
int read_vertex_loop(int face, int loop, int position, GCO_Data* slots, int capacity, int* num_ents,
                     GCO_Face* record)
{
    const int identifier = ps_identifier_of(face);
    int ifail = 0;
    const int cls = KI_class_vertex;
    int list = 0, count = 0;
    if (ps_call(IDCOEN, &loop, &cls, &list, &count, &ifail) != 0)
        return ps_error_return("Error in loop vertex processing for face id %d\n", identifier);
    if (count != 1) {
        // On this path the list is not handed to take_tag_list, so it is dropped here.
        drop_kernel_entity(list);
        return ps_error_return("Error in null edge loop with %d vertices for face id %d\n", count,
                               identifier);
    }
    std::vector<int> vertex;
    if (take_tag_list(list, 1, &vertex) != 0)
        return ps_error_return("Error in loop vertex read processing for face id %d\n", identifier);
    // rd_face stores the surface before the loops, so its record can be inspected here to see
    // whether a lone vertex makes sense on it.
    const int surface = record->surfid;
    const int type = slots[surface].header != nullptr ? slots[surface].header->entity_type : 0;
    if (type == GCO_PSURFACE) {
        int uc = 0, vc = 0;
        UvBox box{};
        psurface_degenerate_flags_default(static_cast<GCO_Psurface*>(slots[surface].entity), &uc,
                                          &vc, &box);
        if (uc == 0 && vc == 0) return -2;
    } else if (type == GCO_PLANE || type == GCO_CYLINDER) {
        return -3;
    } else if (type != GCO_CONE && type != GCO_SPHERE && type != GCO_TORUS) {
        return ps_error_return("Error in surface type for vertex loop processing for face id %d\n",
                               identifier);
    }
    int point = 0, kind = 0;
    double xyz[3];
    if (ps_call(IDPOFV, &vertex[0], &point, &ifail) != 0)
        return ps_error_return("Error %d retrieving point id for loop vertex for face id %d\n",
                               ifail, identifier);
    if (ps_call(OUTPOI, &point, &kind, xyz, &ifail) != 0)
        return ps_error_return("Error %d retrieving point data for loop vertex for face id %d\n",
                               ifail, identifier);
    if (room_for_slot(capacity, *num_ents) != 0) return -1;
    // The kernel's point is brought to the model's units, as the slots hold scaled coordinates.
    const double at[3] = {xyz[0] * scale_factor, xyz[1] * scale_factor, xyz[2] * scale_factor};
    GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, at, -1, 0, nullptr);
    if (v == nullptr) return -1;
    const int id = *num_ents;
    if (place_readback_slot(slots, id, GCO_VERTEX, v, READBACK_USAGE_MEMBER,
                            ps_identifier_of(vertex[0])) != 0) {
        free_vertex(&v);
        return -1;
    }
    log_ps_entity_read(id, "vertex", vertex[0]);
    // The minus sign marks the entry as a vertex slot rather than an edge, and lets
    // link_edges_to_face pass over it.
    record->edgeptr[position] = -id;
    record->direction[position] = 1;
    record->edgecurve[position] = nullptr;
    ++*num_ents;
    return 0;
}

namespace {

// Room for n entries in the face's three entry arrays (new entries empty).
int grow_entries(GCO_Face* f, int* room, int n)
{
    if (n <= *room) return 0;
    // Each new pointer is stored as soon as its realloc succeeds, because the old block is then
    // gone. If a later one fails, the face still holds valid pointers and free_face can release
    // them; *room keeps its old value.
    int32_t* e = static_cast<int32_t*>(std::realloc(f->edgeptr, sizeof(int32_t) * n));
    if (e != nullptr) f->edgeptr = e;
    int32_t* d = static_cast<int32_t*>(std::realloc(f->direction, sizeof(int32_t) * n));
    if (d != nullptr) f->direction = d;
    GCO_Pcurve** c = static_cast<GCO_Pcurve**>(std::realloc(f->edgecurve, sizeof(GCO_Pcurve*) * n));
    if (c != nullptr) f->edgecurve = c;
    if (e == nullptr || d == nullptr || c == nullptr) return -1;
    for (int i = *room; i < n; ++i)
        f->edgeptr[i] = 0, f->direction[i] = 1, f->edgecurve[i] = nullptr;
    *room = n;
    return 0;
}

// The loops into the face's domains: edges read, vertex loops made; empty domains dropped.
int read_face_loops(int face, int identifier, int type, const std::vector<int>& loops,
                    GCO_Data* slots, int capacity, int* num_ents, int first, GCO_Face* f, int* room)
{
    // The next free entry over all domains. It moves only by entries really kept, so those of the
    // domains lie one after another without gaps.
    int position = 0;
    for (size_t d = 0; d < loops.size(); ++d) {
        int loop = loops[d], list = 0, count = 0, ifail = 0;
        const int cls = KI_class_edge;
        if (ps_call(IDCOEN, &loop, &cls, &list, &count, &ifail) != 0)
            return ps_error_return("Error in edge processing for face id %d\n", identifier);
        f->nedges[d] = count;
        if (count > 0) {
            // Grows for the full count, before doubled edges are removed. If that fails the list
            // has not been handed on yet, so it is dropped here.
            if (grow_entries(f, room, position + count) != 0) return drop_kernel_entity(list), -1;
            if (read_face_loop_edges(face, loop, &f->nedges[d], list, position, slots, capacity,
                                     num_ents, first, f) != 0)
                return -1;
            // Uses the lowered count, so the next loop overwrites places freed by doubled edges.
            position += f->nedges[d];
            continue;
        }
        drop_kernel_entity(list);
        if (grow_entries(f, room, position + 1) != 0) return -1;
        const int r = read_vertex_loop(face, loop, position, slots, capacity, num_ents, f);
        if (r == 0) {
            f->nedges[d] = 1;
            ++position;
        } else if (r == -2) {
            // A torus, a sphere or a face with another loop can do without this vertex, so the
            // loop is skipped. On other surfaces it was the only boundary, and the face cannot go
            // on without it.
            if (type != KI_surface_torus && type != KI_surface_sphere && loops.size() < 2)
                return ps_error_return(
                    "Error in processing for vertex loop - unable to continue for face id %d\n",
                    identifier);
            print_warn_message("Warning - Vertex loop not at degenerate point - ignored\n");
        } else if (r == -3) {
            print_warn_message("Warning - Vertex loop on plane surface - ignored\n");
        } else {
            return -1;
        }
    }
    // Ignored vertex loops and loops emptied of doubled edges still count 0. Counts of 4, 0, 2
    // become 4, 2 with ndom 2; the entries need no move, since an empty domain took none.
    int kept = 0;
    for (int d = 0; d < f->ndom; ++d)
        if (f->nedges[d] > 0) f->nedges[kept++] = f->nedges[d];
    f->ndom = kept;
    return 0;
}

// A reversed face: every direction negated, each domain's entries in reverse order.
void reverse_face_entries(GCO_Face* f)
{
    int start = 0;
    for (int d = 0; d < f->ndom; ++d) {
        const int n = f->nedges[d];
        // Edges 5, 7, 9 with directions 1, 1, -1 become 9, 7, 5 with 1, -1, -1. The edgecurve
        // array is left alone because its entries are all still null at this stage.
        std::reverse(f->edgeptr + start, f->edgeptr + start + n);
        std::reverse(f->direction + start, f->direction + start + n);
        for (int i = start; i < start + n; ++i) f->direction[i] = -f->direction[i];
        start += n;
    }
}

// Colour and translucency from the kernel face.
void face_appearance(int face, GCO_Data* slots, int id)
{
    // A colour of 0 or less adds no attribute.
    const int colour = read_ps_face_colour(face);
    if (colour > 0) add_colour_attribute_k_u(slots, id, COLOUR_KIND, colour, 'k');
    const double t = read_ps_face_translucency(face);
    // Translucency is stored as its complement: 0.3 gives an opacity of 0.7. At 0 nothing is
    // added.
    if (t > 0)
        add_material_property_attribute(slots, id, COLOUR_KIND, 1.0 - t, OPACITY_PROPERTY, 'k');
}

// Enters the face in each edge its loops use. An edge has room for two uses, so a seam that occurs
// twice in one face takes both places with the same face, and a third use is an error.
int link_edges_to_face(GCO_Data* slots, const GCO_Face* f, int id)
{
    int total = 0;
    for (int d = 0; d < f->ndom; ++d) total += f->nedges[d];
    for (int i = 0; i < total; ++i) {
        const int e = f->edgeptr[i];
        // Vertex loops are stored as negative slot indices and have no edge to link.
        if (e <= 0) continue;
        GCO_Edge* edge = static_cast<GCO_Edge*>(slots[e].entity);
        if (edge->nface >= 2)
            return ps_error_return("Error in number of faces for gco edge id %d\n", e);
        edge->faceid[edge->nface++] = id;
    }
    return 0;
}

} // namespace

// Reads a face with everything it refers to, and gives back its slot and the kernel type of its
// surface. The face record is placed last among these, so its index is higher than those of its
// surface and newly read edges.
int rd_face(int face, GCO_Data* slots, int capacity, int* num_ents, int first, int* face_id,
            int* surface_type)
{
    const int identifier = ps_identifier_of(face);
    if (read_diags) print_read_message("      rd_face id %d (tag %d)\n", identifier, face);
    int ifail = 0;
    const std::vector<int> loops = connected_tags(face, KI_class_loop, &ifail);
    if (ifail != 0) return ps_error_return("Error in domain count for face id %d\n", identifier);
    const std::vector<int> edges = connected_tags(face, KI_class_edge, &ifail);
    if (ifail != 0) return ps_error_return("Error in edge count for face %id d\n", identifier);
    const int nloops = static_cast<int>(loops.size()), nedges = static_cast<int>(edges.size());
    // An early estimate, made before anything is stored: three slots per edge and two for the
    // surface and face. With 10 slots used and 4 edges that is 24, so a capacity of 24 is refused
    // and 25 accepted. The readers of edges and vertices still check each slot, since vertex loops
    // are not counted here.
    if (*num_ents + 3 * nedges + 2 >= capacity)
        return report_entity_input_mismatch(capacity, *num_ents + 3 * nedges + 2);
    if (read_face_surface_ps(face, surface_type) != 0) return -1;
    // A face without loops would cover the whole surface, which the types in this range do not
    // allow; other types may come without any.
    if (nloops == 0 && *surface_type >= KI_surface_plane && *surface_type <= KI_surface_cone)
        return ps_error_return("Error in domain count for face id %d\n", identifier);
    const int surface_id = *num_ents;
    int dirn = 1;
    if (rd_face_surface(face, *surface_type, slots, num_ents, &dirn) != 0) return -1;
    set_readback_usage(slots, surface_id, READBACK_USAGE_MEMBER);
    // One entry for each edge and one for each loop that may turn out to be a lone vertex, and
    // never zero. A loop that runs over an edge twice can need more, which grow_entries supplies.
    int room = std::max(nloops + nedges, 1);
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, surface_id, nloops, room, dirn);
    if (f == nullptr) return -1;
    // The face is not in a slot yet, so a failure here must free it. Edges and vertices already
    // placed stay in their slots.
    if (read_face_loops(face, identifier, *surface_type, loops, slots, capacity, num_ents, first, f,
                        &room) != 0 ||
        room_for_slot(capacity, *num_ents) != 0) {
        free_face(&f);
        return -1;
    }
    // The surface was kept in its own sense against the face's, so the loops are turned round to
    // match. This must wait until empty domains are gone, because it walks the entries by the
    // final counts.
    if (dirn < 0) reverse_face_entries(f);
    const int id = *num_ents;
    if (place_readback_slot(slots, id, GCO_FACE, f, READBACK_USAGE_MEMBER, face) != 0) {
        free_face(&f);
        return -1;
    }
    face_appearance(face, slots, id);
    *face_id = id;
    log_ps_entity_read(id, "face", face);
    ++*num_ents;
    // From the placement on, the slot holds the face, so a failure here returns without freeing
    // it.
    return link_edges_to_face(slots, f, id);
}
