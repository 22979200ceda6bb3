// What the body check reports share: the faults' lists read, faces and edges found among the
// topology's tags, and the kernel traces of an edge's vertices and fins.
#pragma once

#include <vector>

#include "gco/store/gco_block.h"

struct Ps_Topology;

struct Check_Faults {
    std::vector<int> tokens, entities, positions;
};
// Reads the three lists of n entries; a list that cannot be read leaves zeros.
Check_Faults read_check_faults(int token_list, int entity_list, int position_list, int n);

// The fault's three position reals times scale_factor: true when read.
bool read_fault_region(int position_list, double xyz[3]);
// " in region of X %.9f Y %.9f Z %.9f\n" (error channel) when the region is read; true then.
bool report_fault_region(int position_list);

// The place of the face tag among the topology's faces, or -1.
int find_face_index(const Ps_Topology* topology, int tag);
// The place of the edge tag among the topology's edges, or -1.
int find_edge_index(const Ps_Topology* topology, int tag);
// The two faces of a face-to-face fault's entity list: true with them, else the kernel code and
// the number read in ifail and count.
bool read_fault_faces(int list, int faces[2], int* ifail, int* count);

// The two kernel vertices of an edge (IDCOEN): true with them, else "Edge trace error for
// vertices\n" or "Vertex trace error for vertex list\n" on the error channel.
bool trace_edge_vertices(int edge, int vertices[2]);
// The vertex's point in model units (IDPOFV, OUTPOI): true with it, else "Point trace error for
// vertex\n" or "Point coords read error for vertex\n".
bool trace_vertex_point(int vertex, double xyz[3]);
// The closest point of the tag list of one entity to a point (kernel units): the kernel code.
int closest_on(int entity, const double point[3], double* distance, double* parameter);
