// Checks of the loops of B-rep faces for the model analysis: the orientation
// measure of a face in the (u, v) space of its surface, the area of one loop,
// and the connectivity and double-edge checks of consecutive loop entries.
// Every id a record names is checked against the block and the slot's type.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Face;

// Modes of the loop checks: report, mark the edges with attributes, or both.
enum Loop_Check_Mode { LOOP_CHECK_REPORT = 1, LOOP_CHECK_MARK = 2, LOOP_CHECK_BOTH = 3 };

// Attributes the loop checks write in the marking modes.
constexpr int ATTR_EDGE_CONNECTIVITY_ERROR = 6050;
constexpr int ATTR_EDGE_ADJACENCY = 6060;
constexpr const char* ATTR_EDGE_CONNECTIVITY_ERROR_NAME = "EDGE_CONNECTIVITY_ERROR";
constexpr const char* ATTR_EDGE_ADJACENCY_NAME = "EDGE_ADJACENCY";

// Minus twice the signed (u, v) area the face's loops enclose: negative for an
// outer loop running counter-clockwise, positive for a face oriented the wrong
// way. Curves missing from the face are made for the measure and freed; curve
// origins shifted across seams are put back. 0, or -1 when the surface cannot
// be examined or a face without edges is no whole closed surface.
int compute_face_uv_area(GCO_Block* block, int face_id, double* area);

// Twice the signed integral over one domain's curves (mode 1: y dx, mode 2:
// x dy) with the straight joins between them, and with close the join back to
// the start. 0, or -1 when the domain does not exist.
int loop_uv_area(const GCO_Face* face, int domain, int close, int mode, double* area);

// Votes whether shell `shell` of a brep solid (complet 0) points outwards, at
// the vertices of its faces with the largest x, y and z: outward 1 or -1; -1
// for another solid or shell, or when the votes cancel (outward 0).
int check_brep_face_orientation(GCO_Block* block, int id, int shell, int* outward);

// Consecutive entries whose edges do not meet at a common vertex (as used).
// -1 when the slot is no face, else 0 with the number found.
int check_face_vertex_connectivity(GCO_Block* block, int face_id, int mode, int* count);
// Consecutive entries holding the same edge. *count is 0 first; -1 when the
// slot is no face, else 0 with the number found.
int check_face_edge_adjacency(GCO_Block* block, int face_id, int mode, int* count);
