/*
 * Turns the fault lists of a kernel body check into messages about the faces, edges and vertices
 * concerned, and decides whether the body is kept in spite of them. The lists are read into
 * parallel arrays, and a switch on each fault's token picks the function that prints its details.
 * These functions share one record, through which a kernel tag leads to an index in the topology
 * and from there to an entity id in the block. An accepted inside-out body ends the walk at once;
 * face-to-face faults are counted and judged after the last fault. Open solids get a shorter walk
 * without topology or verdict.
 */
#include "parasolid/bridge/topology/ps_check_reports.h"

#include <cmath>
#include <cstring>

#include "gco/store/attributes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/topology/check_edge_reports.h"
#include "parasolid/bridge/topology/check_report_support.h"
#include "parasolid/bridge/topology/ps_topology.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int BODY_ACCEPTED = PS_CHECK_ACCEPTED;
constexpr double MASS_ACCURACY = 0.95;
constexpr double VERTEX_PROJECTION_TOL = 1e-9;

// What the fault writers share for one body. It owns nothing: block, brep and topology must
// outlive the report. brep may be null, in which case face ids come out as -1.
struct Report {
    int body;
    GCO_Block* block;
    int brep_id;
    const GCO_Brep* brep;
    const Ps_Topology* topology;
};

// Relies on the brep's faceid array and the topology's face tags having the same order, so that
// one index serves both. A negative index, as from a failed tag search, gives -1; there is no
// upper check, so the index must be below the face count.
int face_gco_id(const Report& r, int index)
{
    return r.brep != nullptr && index >= 0 ? r.brep->faceid[index] : -1;
}

// -1: go on with the next fault; BODY_ACCEPTED: the body is kept as it is.
int inside_out(const Report& r, int n)
{
    print_error_message("Body is inside out - tag %d\n", r.body);
    // Beside other faults a good volume proves nothing about the body, so the measurement is made
    // only when this is the sole fault.
    if (n != 1) return -1;
    int one = 1, option = KI_mass_periphery, amount = 0, mass = 0, centre = 0, inertia = 0,
        periphery = 0, ifail = 0;
    const double accuracy = MASS_ACCURACY;
    ps_call(MASSPR, &one, &r.body, &option, &accuracy, &amount, &mass, &centre, &inertia,
            &periphery, &ifail);
    double volume = 0.0;
    int first = 1, ignored = 0;
    if (ifail == 0) ps_call(GTRLLI, &amount, &first, &one, &volume, &ifail);
    // The lists are deleted before ifail is tested, so that they are freed after a failed read
    // too. The deletions report into their own variable, as otherwise they would overwrite the
    // code tested next.
    for (int list : {amount, mass, centre, inertia, periphery})
        if (list != 0) ps_call(DELENT, &list, &ignored);
    if (ifail != 0) {
        print_error_message("Mass property calc failure %d\n", ifail);
        return -1;
    }
    print_error_message("volume %.10f\n", volume);
    // The sign of the volume settles it: 0.002 or exactly 0 means the fault is ignored and the
    // body left alone, while -0.002 means the faces point inwards and the body is reversed in
    // place. The volume is not measured again after the reversal.
    if (volume >= 0.0) {
        print_write_message("Volume ok - error ignored\n");
        return BODY_ACCEPTED;
    }
    if (ps_call(NEGENT, &r.body, &ifail) == 0) {
        print_error_message("Body faces reversed\n");
        return BODY_ACCEPTED;
    }
    print_error_message("Body face reversal failed %d\n", ifail);
    return -1;
}

// Tells three kinds of fault that differ in their heading. The faces follow only when the fault
// position can be reported and read, since the debug print measures from that position. An entity
// that is not among the topology's face tags gets no face lines.
void self_intersects(const Report& r, int token, int entity, int position)
{
    print_error_message(token == KI_fault_face_self_int   ? "Error - face self intersects\n"
                        : token == KI_fault_geom_self_int ? "Error - geometry self intersects\n"
                                                          : "Error - degenerate geometry\n");
    double xyz[3];
    if (!report_fault_region(position) || !read_fault_region(position, xyz)) return;
    for (int i = 0; i < r.topology->nfaces; ++i) {
        if (r.topology->tags[r.topology->first_face + i] != entity) continue;
        // The face may be missing from the block although its tag is known; the surface is then
        // printed as -1.
        const GCO_Face* face = fixer_face(r.block, face_gco_id(r, i));
        print_error_message("   face gco id %d surface id %d\n", face_gco_id(r, i),
                            face != nullptr ? face->surfid : -1);
        print_fault_face_debug(entity, xyz, r.block, r.brep_id, r.topology);
    }
}

// Prints the type codes the kernel gives for the tag. When the kernel refuses the query, n is set
// to 0, so the heading appears with an empty list.
void invalid_geometry(int entity)
{
    int n = 0, types[3] = {0, 0, 0}, ifail = 0;
    if (ps_call(ENENTY, &entity, &n, types, &ifail) != 0) n = 0;
    print_error_message("Error - Invalid Geometry Tag %d Found - Type codes are:-\n", entity);
    print_error_message("\n");
    for (int i = 0; i < n && i < 3; ++i) print_message_continuation("%d   ", types[i]);
    print_message_continuation("\n");
}

// Prints both tags with their topology indices; a tag the topology does not hold shows as a dash,
// so the line keeps two columns.
void face_indices(const Report& r, const int faces[2])
{
    print_error_message(" face tags %d %d    index ", faces[0], faces[1]);
    for (int k = 0; k < 2; ++k) {
        const int i = find_face_index(r.topology, faces[k]);
        if (i >= 0)
            print_message_continuation(" %d ", i);
        else
            print_message_continuation(" - ");
    }
    print_message_continuation(" \n");
}

// Here the entity is a list of two faces, not a face tag. An unreadable position merely drops the
// region line, whereas unreadable faces end the report with the kernel code and the count found.
void face_face_inconsistency(const Report& r, int entity, int position)
{
    print_error_message("Error - face - face inconsistency\n");
    double xyz[3];
    if (read_fault_region(position, xyz))
        print_error_message(" in region of X %f Y %f Z %f\n", xyz[0], xyz[1], xyz[2]);
    int faces[2], ifail = 0, count = 0;
    if (!read_fault_faces(entity, faces, &ifail, &count)) {
        print_error_message(" cannot get face tags %d %d\n", ifail, count);
        return;
    }
    face_indices(r, faces);
}

// The edges of the edge list whose two faces are these: each one's middle point.
void shared_edge_middles(const Report& r, int f0, int f1)
{
    for (int k = 0; k < r.topology->nedges; ++k) {
        const GCO_Edge* edge = fixer_edge(r.block, r.topology->edge_ids[k]);
        // The two faces may be stored on the edge in either order, so both are tried.
        if (edge == nullptr || !((edge->faceid[0] == f0 && edge->faceid[1] == f1) ||
                                 (edge->faceid[0] == f1 && edge->faceid[1] == f0)))
            continue;
        // Evaluates the curve at parameter 0.5, which is the middle of a 0 to 1 range but not
        // necessarily half of the length. An edge whose curve cannot be evaluated prints nothing.
        const double half = 0.5;
        double P[3];
        if (eval_curve_pts(r.block->gco_data, edge->curvid, 1, &half, 1, P) == 0)
            print_write_message(" edge mid point %f %f %f\n", P[0], P[1], P[2]);
    }
}

// Names the two surfaces and then the places where the faces meet, which is where to look first.
// If either face cannot be traced back to the block, the tags and indices are printed instead.
void face_face_problem(const Report& r, int entity)
{
    print_error_message("Error - face - face checking problem - may be ok\n");
    int faces[2], ifail = 0, count = 0;
    if (!read_fault_faces(entity, faces, &ifail, &count)) {
        print_info_message(" cannot get face tags %d %d\n", ifail, count);
        return;
    }
    const int i0 = find_face_index(r.topology, faces[0]),
              i1 = find_face_index(r.topology, faces[1]);
    const GCO_Face* f0 = i0 >= 0 ? fixer_face(r.block, face_gco_id(r, i0)) : nullptr;
    const GCO_Face* f1 = i1 >= 0 ? fixer_face(r.block, face_gco_id(r, i1)) : nullptr;
    if (f0 == nullptr || f1 == nullptr) {
        face_indices(r, faces);
        return;
    }
    const int s0 = f0->surfid, s1 = f1->surfid;
    // The slot type is tested before the slot is read, because surfid may not refer to a usable
    // entry; -1 then stands for no source id.
    const int h0 = fixer_slot_type(r.block, s0) >= 0 ? r.block->gco_data[s0].he_id : -1;
    const int h1 = fixer_slot_type(r.block, s1) >= 0 ? r.block->gco_data[s1].he_id : -1;
    // Source ids are printed only as a pair. With h0 = 412 and h1 = -1 the line falls back to the
    // block's own surface and face ids for both.
    if (h0 < 0 || h1 < 0)
        print_write_message("Surface gco ids %d %d; face gco ids %d %d\n", s0, s1,
                            face_gco_id(r, i0), face_gco_id(r, i1));
    else
        print_write_message("Surfaces id %d %d  origid %s%d, %s%d\n", s0, s1, source_id_label, h0,
                            source_id_label, h1);
    shared_edge_middles(r, face_gco_id(r, i0), face_gco_id(r, i1));
}

// The faces whose tag is the entity, each told by the writer given.
template <class Tell>
void for_faces_of(const Report& r, int entity, Tell tell)
{
    // Runs on after a match, so every face carrying the tag is told. A matching face that is
    // missing from the block is passed over, which lets the writers use the face pointer without a
    // test.
    for (int i = 0; i < r.topology->nfaces; ++i) {
        if (r.topology->tags[r.topology->first_face + i] != entity) continue;
        const int id = face_gco_id(r, i);
        const GCO_Face* face = fixer_face(r.block, id);
        if (face != nullptr) tell(i, id, face);
    }
}

// Measures how far the face's vertices lie from its surface, since the fault itself names just the
// face. The vertex at fault is the one with the large err value.
void vertex_off_surface(const Report& r, int entity)
{
    for_faces_of(r, entity, [&](int i, int id, const GCO_Face* face) {
        print_error_message("Vertex not on surface - face %d id %d surface %d\n", i, id,
                            face->surfid);
        const int total = static_cast<int>(face_entry_count(face));
        for (int e = 0; e < total; ++e) {
            const GCO_Edge* edge =
                face->edgeptr[e] > 0 ? fixer_edge(r.block, face->edgeptr[e]) : nullptr;
            if (edge == nullptr) continue;
            // Takes the vertex where the loop enters the edge: the first one when the edge runs
            // forwards, the second when it runs backwards. Going round a closed loop this meets
            // each corner through one edge instead of two.
            const int vid = face->direction[e] > 0 ? edge->vertid[0] : edge->vertid[1];
            const GCO_Vertex* v = fixer_vertex(r.block, vid);
            if (v == nullptr) continue;
            const double P[3] = {v->org.x, v->org.y, v->org.z};
            double result[9], uv[2];
            if (project_point_to_surface(P, r.block->gco_data, face->surfid, VERTEX_PROJECTION_TOL,
                                         0, 0, result, uv) == 0) {
                // The first three values of result are the projected point. For a vertex at (1, 2,
                // 3) projected to (1, 2, 3.002) the err printed is 0.002. If the projection fails,
                // the coordinates are printed without an err.
                const double d = std::sqrt((P[0] - result[0]) * (P[0] - result[0]) +
                                           (P[1] - result[1]) * (P[1] - result[1]) +
                                           (P[2] - result[2]) * (P[2] - result[2]));
                print_error_message("  vertex %d coords %9f %9f %9f err %.10f\n", vid, P[0], P[1],
                                    P[2], d);
            } else {
                print_error_message("  vertex %d coords %f %f %f\n", vid, P[0], P[1], P[2]);
            }
        }
    });
}

// Lists the edges of the face with the tolerance set in the kernel and the one stored as an
// attribute, so that the two can be compared. Each edge is one output line built from
// continuations, and the newline comes last whichever parts were found.
void edge_off_surface(const Report& r, int entity)
{
    for_faces_of(r, entity, [&](int i, int id, const GCO_Face* face) {
        print_error_message("Edge not on surface - face %d id %d surface %d\n", i, id,
                            face->surfid);
        const int total = static_cast<int>(face_entry_count(face));
        for (int e = 0; e < total; ++e) {
            const int edge_id = face->edgeptr[e];
            const GCO_Edge* edge = edge_id > 0 ? fixer_edge(r.block, edge_id) : nullptr;
            if (edge == nullptr) continue;
            print_error_message("  edge %d curve %d", edge_id, edge->curvid);
            // Goes from the edge id back to its kernel tag: edge_ids[k] belongs to the tag at
            // first_edge + k. The kernel's tolerance is multiplied by scale_factor to bring it to
            // model units.
            for (int k = 0; k < r.topology->nedges; ++k) {
                if (r.topology->edge_ids[k] != edge_id) continue;
                int tag = r.topology->tags[r.topology->first_edge + k], ifail = 0;
                double t = 0.0;
                if (ps_call(OUTLEN, &tag, &t, &ifail) == 0)
                    print_message_continuation("  set tol %f", t * scale_factor);
                break;
            }
            const GCO_Attributes* a = r.block->gco_data[edge_id].attributes;
            double value = 0.0;
            int n = 1;
            // Looks at the first attribute row alone; an edge tolerance stored in a later row is
            // not printed.
            if (a != nullptr && a->count > 0 && a->rows[0].code == ATTR_EDGE_TOL &&
                get_double_attribute_values(r.block->gco_data, edge_id, 0, &n, &value) == 0 &&
                value > 0.0)
                print_message_continuation("  offset dist %f", value);
            print_message_continuation(" \n");
        }
    });
}

void missing_vertex(const Report& r, int entity, int position)
{
    for_faces_of(r, entity, [&](int i, int id, const GCO_Face* face) {
        print_error_message(
            "Missing vertex at surface singularity - face %d gco id %d surface id %d\n", i, id,
            face->surfid);
        // Stands inside the face callback, so the region is told once per matching face and not at
        // all when no face matches.
        report_fault_region(position);
    });
}

void loops_inconsistent(const Report& r, int entity)
{
    for_faces_of(r, entity, [&](int i, int id, const GCO_Face* face) {
        print_error_message("Loops inconsistent for face %d id %d surface %d\n", i, id,
                            face->surfid);
        print_face(face);
        print_surface(r.block->gco_data, face->surfid);
    });
}

void other_fault(int token, int entity)
{
    print_error_message("CHCKEN error %d", token);
    if (entity > 0)
        print_message_continuation(" tag %d\n", entity);
    else
        print_message_continuation(" \n");
}

// One fault told; BODY_ACCEPTED when the body is to be kept at once.
int report_fault(const Report& r, int token, int entity, int position, int n, int* face_faults)
{
    // The inside-out case is the one that can accept a body from here. The two face-to-face tokens
    // raise face_faults for the caller's final count; the rest just print.
    switch (token) {
    case KI_fault_inside_out: return inside_out(r, n);
    case KI_fault_face_self_int:
    case KI_fault_geom_self_int:
    case KI_fault_degenerate: self_intersects(r, token, entity, position); break;
    case KI_fault_bad_geom_tag: invalid_geometry(entity); break;
    case KI_fault_face_face:
        ++*face_faults;
        face_face_inconsistency(r, entity, position);
        break;
    case KI_fault_vertex_not_on_curve: report_vertex_off_curve(entity, r.block, r.topology); break;
    case KI_fault_vertices_touch: report_vertices_touch(entity, r.block, r.topology); break;
    case KI_fault_vertex_not_on_surface: vertex_off_surface(r, entity); break;
    case KI_fault_edge_not_on_surface: edge_off_surface(r, entity); break;
    case KI_fault_missing_vertex: missing_vertex(r, entity, position); break;
    case KI_fault_bad_loops: loops_inconsistent(r, entity); break;
    case KI_fault_checker_failed:
        ++*face_faults;
        face_face_problem(r, entity);
        break;
    default: other_fault(token, entity);
    }
    return -1;
}

} // namespace

int report_body_check_faults(int body, int token_list, int entity_list, int position_list, int n,
                             GCO_Block* block, int brep_id, const Ps_Topology* topology)
{
    if (std::strlen(source_id_label) >= SOURCE_ID_LABEL_SIZE - 0) source_id_label[0] = '\0';
    const Check_Faults f = read_check_faults(token_list, entity_list, position_list, n);
    const Report r{body, block, brep_id, fixer_solid(block, brep_id), topology};
    int face_faults = 0;
    for (size_t i = 0; i < f.tokens.size(); ++i)
        if (report_fault(r, f.tokens[i], f.entities[i], f.positions[i], n, &face_faults) ==
            BODY_ACCEPTED)
            return BODY_ACCEPTED;
    // Accepts the body when every fault was face-to-face. With n = 3, two inconsistencies and one
    // checker failure give 3 and the body is kept; replace one by an edge off its surface and the
    // count is 2, so the answer is 0.
    if (n > 0 && face_faults == n) {
        print_error_message("Errors may be incorrect - downgraded to warning\n");
        print_error_message("Solid will be created\n");
        return BODY_ACCEPTED;
    }
    return 0;
}

// Works from the tokens, tags and positions alone, without block or topology, so no entity ids are
// printed. Face-to-face faults have no case of their own here and come out as plain CHCKEN errors.
int report_face_check_faults(int token_list, int entity_list, int position_list, int n)
{
    const Check_Faults f = read_check_faults(token_list, entity_list, position_list, n);
    for (size_t i = 0; i < f.tokens.size(); ++i) {
        switch (f.tokens[i]) {
        case KI_fault_inside_out:
            print_error_message("Body is inside out - tag %d\n", f.entities[i]);
            break;
        case KI_fault_face_self_int:
        case KI_fault_geom_self_int:
            print_error_message("Error - geometry self intersects\n");
            report_fault_region(f.positions[i]);
            break;
        case KI_fault_vertex_not_on_surface: print_error_message("Vertex not on surface\n"); break;
        case KI_fault_edge_not_on_surface: print_error_message("Edge not on surface\n"); break;
        case KI_fault_bad_loops: print_error_message("Loops inconsistent\n"); break;
        case KI_fault_missing_vertex:
            print_error_message("Missing vertex at surface singularity\n");
            report_fault_region(f.positions[i]);
            break;
        default: other_fault(f.tokens[i], f.entities[i]);
        }
    }
    return 0;
}
