// Wire and minimum bodies into ZID.
#include "parasolid/readback/rd_wire_bodies.h"

#include <algorithm>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_convert.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/readback/rd_attributes.h"
#include "parasolid/readback/rd_curves.h"
#include "parasolid/readback/rd_edge_curves.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"

namespace {

constexpr int COLOUR_KIND = 100;
// Passed to both conversions below; a curve that cannot be converted within it stays a pcurve.
constexpr double NATIVE_CURVE_TOL = 1e-7;

// The entities of a class connected to one: the ifail, tags in *tags.
int connected(int entity, int entity_class, std::vector<int>* tags, int* count)
{
    int list = 0, ifail = 0;
    *count = 0;
    IDCOEN(&entity, &entity_class, &list, count, &ifail);
    if (ifail != 0) return ifail;
    tags->clear();
    // Nothing connected is a success with an empty vector, so callers test the size themselves.
    // The list is dropped here because take_tag_list is not reached.
    if (*count == 0) {
        drop_kernel_entity(list);
        return 0;
    }
    return take_tag_list(list, *count, tags);
}

// Serves edges and vertices here, although the reader it calls is named for faces. A colour of
// zero or less adds no attribute.
void add_entity_colour(GCO_Data* slots, int id, int entity)
{
    const int colour = read_ps_face_colour(entity);
    if (colour > 0) add_colour_attribute_k_u(slots, id, COLOUR_KIND, colour, 'k');
}

// Works back from the last slot: with first 10 and *num_ents 13 it releases 12, 11 and 10 and
// leaves the count at 10. When nothing was added since first, it releases nothing.
void release_from(GCO_Data* slots, int first, int* num_ents)
{
    for (int id = *num_ents - 1; id >= first; --id) release_readback_slot(slots, id);
    *num_ents = first;
}

// A pcurve slot that the kernel says is a circle or a line becomes a conic or a string.
void native_form(GCO_Data* slots, int id, int curve)
{
    if (slots[id].header->entity_type != GCO_PCURVE) return;
    int type = 0, ifail = 0;
    double p[3], d[3], s[3], r1 = 0, r2 = 0;
    OUTCUR(&curve, &type, p, d, s, &r1, &r2, &ifail);
    // A failed enquiry is no error, nor is a failed conversion below: the slot simply keeps its
    // pcurve, and the caller is not told.
    if (ifail != 0) return;
    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(slots[id].entity);
    void* record = nullptr;
    int entity_type = 0;
    if (type == KI_curve_circle) {
        GCO_Conic* c = nullptr;
        if (pcurve_to_arc(pc, NATIVE_CURVE_TOL, &c) == 0) record = c, entity_type = GCO_CONIC;
    } else if (type == KI_curve_line) {
        GCO_String* s2 = nullptr;
        if (pcurve_to_line(pc, NATIVE_CURVE_TOL, &s2) == 0) record = s2, entity_type = GCO_STRING;
    }
    if (!record) return;
    // The pcurve is freed only once its replacement exists. The entity pointer and entity_type
    // must change together, since code such as the cast above relies on the type to know what the
    // pointer holds. The rest of the header stays as it was set up before the call.
    free_pcurve(&pc);
    slots[id].entity = record;
    slots[id].header->entity_type = entity_type;
}

const char* curve_kind(int entity_type)
{
    return entity_type == GCO_CONIC ? "conic arc" : entity_type == GCO_STRING ? "line" : "pcurve";
}

// Each edge once: its curve read, native where it can be, coloured. false on a failure.
bool read_wire_edges(const std::vector<int>& edges, GCO_Data* slots, int* num_ents, int first)
{
    std::vector<int> done;
    for (int edge : edges) {
        // Edges gathered from several loops can name the same edge twice: the list 5, 7, 5 reads 5
        // and 7 once each.
        if (std::find(done.begin(), done.end(), edge) != done.end()) continue;
        done.push_back(edge);
        int curve = 0, ifail = 0;
        IDCOFE(&edge, &curve, &ifail);
        if (ifail != 0) {
            print_error_message("Error %d in identifying curve for wire body edge id %d\n", ifail,
                                ps_identifier_of(edge));
            return false;
        }
        // A failure leaves the slots of the earlier edges in place; the callers free them with
        // release_from.
        if (rd_edge_curve_ps(edge, slots, num_ents, first) != 0) return false;
        // Relies on rd_edge_curve_ps having put the edge's curve in the last slot it filled.
        const int id = *num_ents - 1;
        set_readback_usage(slots, id, READBACK_USAGE_NATIVE);
        // The slot is tied to the tag of the curve, not of the edge, while the colour below comes
        // from the edge.
        slots[id].he_id = curve;
        add_entity_colour(slots, id, edge);
        native_form(slots, id, curve);
    }
    return true;
}

bool room_for(int capacity, int num_ents, int count)
{
    // The sum must stay below the capacity and may not reach it: with a capacity of 100 and 90
    // slots in use, 9 more are accepted and 10 are refused.
    if (num_ents + count < capacity) return true;
    report_entity_input_mismatch(capacity, num_ents + count);
    return false;
}

} // namespace

int read_wire_shell_edges(int body, int shell, GCO_Data* slots, int capacity, int* num_ents)
{
    const int first = *num_ents;
    if (read_diags) print_read_message("   RD_wire_shell id %d\n", ps_identifier_of(shell));
    std::vector<int> edges;
    int count = 0;
    if (connected(shell, KI_class_edge, &edges, &count) != 0) {
        print_error_message("Error in edge count for face %id d\n", ps_identifier_of(shell));
        return -1;
    }
    if (!room_for(capacity, *num_ents, count)) return -1;
    // A shell that yields no slot counts as a failure too, so an empty edge list also ends here
    // with -1.
    if (!read_wire_edges(edges, slots, num_ents, first) || *num_ents == first) {
        release_from(slots, first, num_ents);
        print_error_message("Error in reading data for wire body shell id %d\n",
                            ps_identifier_of(shell));
        return -1;
    }
    if (*num_ents - first == 1)
        print_read_message("INFO : PS body tag %d Stored as ZID object %d type %s\n", body, first,
                           curve_kind(slots[first].header->entity_type));
    else
        print_read_message("INFO : PS body tag %d Stored as ZID objects %d to %d type wireframe\n",
                           body, first, *num_ents - 1);
    return 0;
}

int RD_wire_shell(int body, int shell, GCO_Data* slots, int capacity, int* num_ents)
{
    const int first = *num_ents;
    std::vector<int> faces, loops, edges;
    int count = 0;
    if (int ifail = connected(shell, KI_class_face, &faces, &count)) {
        print_error_message("Error %d in identifying face list for shell %d\n", ifail,
                            ps_identifier_of(shell));
        return -1;
    }
    if (faces.empty()) return read_wire_shell_edges(body, shell, slots, capacity, num_ents);
    // This failure prints nothing, and no slot has been filled yet.
    if (faces.size() > 1) return -1;
    const int face = faces[0];
    if (read_diags) {
        print_read_message("   RD_wire_shell id %d\n", ps_identifier_of(shell));
        print_read_message("      rd_wire_face id %d (tag %d)\n", ps_identifier_of(face), face);
    }
    int nedges = 0;
    if (connected(face, KI_class_loop, &loops, &count) != 0) {
        print_error_message("Error in domain count for face id %d\n", ps_identifier_of(face));
        return -1;
    }
    // Fetched for its count: nedges lets the room be tested before anything is written, while the
    // edges to read are taken from the loops.
    if (connected(face, KI_class_edge, &edges, &nedges) != 0) {
        print_error_message("Error in edge count for face %id d\n", ps_identifier_of(face));
        return -1;
    }
    if (!room_for(capacity, *num_ents, nedges)) return -1;
    // The loops are joined into one list so that read_wire_edges catches an edge repeated across
    // loops as well as within one.
    std::vector<int> all;
    for (int loop : loops) {
        std::vector<int> in_loop;
        if (connected(loop, KI_class_edge, &in_loop, &count) != 0) {
            print_error_message("Error in edge processing for face id %d\n",
                                ps_identifier_of(face));
            return -1;
        }
        all.insert(all.end(), in_loop.begin(), in_loop.end());
    }
    if (!read_wire_edges(all, slots, num_ents, first) || *num_ents == first) {
        release_from(slots, first, num_ents);
        print_error_message("Error in reading data for wire body shell id %d\n",
                            ps_identifier_of(shell));
        return -1;
    }
    if (*num_ents - first == 1)
        print_read_message("INFO : PS body tag %d Stored as ZID object %d \n", body, first);
    else
        print_read_message("INFO : PS body tag %d Stored as ZID objects %d to %d\n", body, first,
                           *num_ents - 1);
    return 0;
}

// Goes from shell to vertex to point and requires exactly one at each step. The point supplies the
// geometry, the vertex the colour.
int RD_minimal_shell(int body, int shell, GCO_Data* slots, int capacity, int* num_ents)
{
    if (read_diags) print_read_message("   RD_minimal_shell id %d\n", ps_identifier_of(shell));
    std::vector<int> vertices, points;
    int count = 0, ifail = connected(shell, KI_class_vertex, &vertices, &count);
    if (ifail != 0) {
        print_error_message("Error %d in identifying vertex list for shell %d\n", ifail,
                            ps_identifier_of(shell));
        return -1;
    }
    if (count != 1 || vertices.size() != 1) {
        print_error_message("Error - %d vertices found for minimal body\n", count);
        return -1;
    }
    const int vertex = vertices[0];
    if (read_diags)
        print_read_message("      rd_minimal_vertex id %d (tag %d)\n", ps_identifier_of(vertex),
                           vertex);
    if (!room_for(capacity, *num_ents, 1)) return -1;
    ifail = connected(vertex, KI_class_point, &points, &count);
    if (ifail != 0) {
        print_error_message("Error %d in identifying point list for vertex %d\n", ifail,
                            ps_identifier_of(vertex));
        return -1;
    }
    if (count != 1 || points.size() != 1) {
        print_error_message("Error - %d points found for minimal body vertex\n", count);
        return -1;
    }
    // Noted first, because rd_point is given *num_ents to advance.
    const int id = *num_ents;
    const int result = rd_point(points[0], slots, num_ents);
    // Colour and message need a filled slot; a failure of rd_point is passed on to the caller as
    // it is.
    if (result == 0) {
        add_entity_colour(slots, id, vertex);
        print_read_message("INFO : PS body tag %d Stored as ZID object %d type point\n", body, id);
    }
    return result;
}
