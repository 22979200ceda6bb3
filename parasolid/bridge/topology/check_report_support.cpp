/*
 * Reads back what a kernel body check left in its lists and relates it to the bridge's own
 * topology, for report code to print. Fault data and edge traces arrive as kernel lists, which are
 * copied into caller arrays through ps_call. Entity tags can then be turned into face or edge
 * places. Positions leave in model units through scale_factor, except in the closest-point query,
 * which stays in kernel units.
 */
#include "parasolid/bridge/topology/check_report_support.h"

#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/kernel_lists.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/topology/ps_topology.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"

Check_Faults read_check_faults(int token_list, int entity_list, int position_list, int n)
{
    Check_Faults f;
    // A negative n counts as zero, so the vectors come back empty and the kernel is not called.
    const int count = n > 0 ? n : 0;
    f.tokens.assign(count, 0);
    f.entities.assign(count, 0);
    f.positions.assign(count, 0);
    if (count == 0) return f;
    // Kernel list positions start at 1, so first = 1 with n entries covers the whole list.
    int first = 1, ifail = 0;
    // Tokens are plain integers and go through GTINLI; entities and positions are tags and need
    // GTTGLI.
    ps_call(GTINLI, &token_list, &first, &n, f.tokens.data(), &ifail);
    ps_call(GTTGLI, &entity_list, &first, &n, f.entities.data(), &ifail);
    ps_call(GTTGLI, &position_list, &first, &n, f.positions.data(), &ifail);
    return f;
}

bool read_fault_region(int position_list, double xyz[3])
{
    int first = 1, three = 3, ifail = 0;
    // A zero position list is answered before any kernel call.
    if (position_list == 0 || ps_call(GTRLLI, &position_list, &first, &three, xyz, &ifail) != 0)
        return false;
    for (int i = 0; i < 3; ++i) xyz[i] *= scale_factor;
    return true;
}

bool report_fault_region(int position_list)
{
    double xyz[3];
    if (!read_fault_region(position_list, xyz)) return false;
    print_error_message(" in region of X %.9f Y %.9f Z %.9f\n", xyz[0], xyz[1], xyz[2]);
    return true;
}

int find_face_index(const Ps_Topology* topology, int tag)
{
    // Tag 0 is never looked up and gives -1. The result is relative to first_face: with first_face
    // 4, a match at tags[6] returns 2.
    for (int i = 0; tag != 0 && i < topology->nfaces; ++i)
        if (topology->tags[topology->first_face + i] == tag) return i;
    return -1;
}

int find_edge_index(const Ps_Topology* topology, int tag)
{
    for (int i = 0; tag != 0 && i < topology->nedges; ++i)
        if (topology->tags[topology->first_edge + i] == tag) return i;
    return -1;
}

bool read_fault_faces(int list, int faces[2], int* ifail, int* count)
{
    *count = 0;
    if (ps_call(COLIST, &list, count, ifail) != 0) return false;
    // A count other than 2 also returns false, so callers must look at count as well as ifail to
    // tell the cases apart.
    if (*count != 2) return false;
    int first = 1, two = 2;
    return ps_call(GTTGLI, &list, &first, &two, faces, ifail) == 0;
}

bool trace_edge_vertices(int edge, int vertices[2])
{
    int cls = KI_class_vertex, list = 0, count = 0, ifail = 0;
    if (ps_call(IDCOEN, &edge, &cls, &list, &count, &ifail) != 0 || count != 2) {
        print_error_message("Edge trace error for vertices\n");
        return false;
    }
    int first = 1, two = 2;
    const bool read = ps_call(GTTGLI, &list, &first, &two, vertices, &ifail) == 0;
    // The list is deleted whether or not the read worked, hence the result kept in read.
    ps_call(DELENT, &list, &ifail);
    if (!read) print_error_message("Vertex trace error for vertex list\n");
    return read;
}

bool trace_vertex_point(int vertex, double xyz[3])
{
    int point = 0, kind = 0, ifail = 0;
    if (ps_call(IDPOFV, &vertex, &point, &ifail) != 0) {
        print_error_message("Point trace error for vertex\n");
        return false;
    }
    if (ps_call(OUTPOI, &point, &kind, xyz, &ifail) != 0) {
        print_error_message("Point coords read error for vertex\n");
        return false;
    }
    for (int i = 0; i < 3; ++i) xyz[i] *= scale_factor;
    return true;
}

int closest_on(int entity, const double point[3], double* distance, double* parameter)
{
    int list = 0;
    // CLPTEN takes a list, so the single entity is wrapped in one.
    if (create_ps_tag_list(&entity, 1, &list) != 0) return ps_ifail;
    double closest[3], parameters[2] = {0, 0};
    int nearest = 0, ifail = 0;
    ps_call(CLPTEN, point, &list, distance, closest, parameters, &nearest, &ifail);
    *parameter = parameters[0];
    // Cleanup codes go to a separate variable so that they cannot overwrite the ifail of CLPTEN
    // that is returned.
    int ignored = 0;
    ps_call(DELENT, &list, &ignored);
    if (nearest != 0) ps_call(DELENT, &nearest, &ignored);
    return ifail;
}
