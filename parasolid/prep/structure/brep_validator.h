// The structure check of a ZID brep solid before it becomes a kernel body: every broken link
// between faces, edges and vertices, and every vertex too far from its edge's curve, from the
// face's (u,v) edge curve or from the face's surface, reported on the error channel. Nothing is
// changed.
#pragma once

#include "gco/store/gco_block.h"

// The tolerance of validate_brep_default_tol: sqrt(1e-7) model units.
constexpr double BREP_VALIDATE_DEFAULT_TOL = 3.1622776601683794e-4;

// What check_edge_vertex_link finds of one vertex of one edge of a face.
enum Edge_Vertex_Link_Code {
    EDGE_VERTEX_OK = 0,
    EDGE_VERTEX_NOT_VERTEX = 1,
    EDGE_VERTEX_NO_EDGE_LINK = 2,
    EDGE_VERTEX_NO_SOLID_LINK = 3,
    EDGE_VERTEX_OFF_CURVE = 4,
    EDGE_VERTEX_OFF_UV_CURVE = 5,
    EDGE_VERTEX_OFF_SURFACE = 6,
};

// Walks every face of every shell (numbered from 0 over all shells), every loop and every entry
// (numbered from 0 within the face) and writes one line per fault found: a face slot that is no
// face, an entry that is no edge, an edge that does not name the face, the edge's own face links
// (check_edge_face_links), a vertex id of 0 or less, and what check_edge_vertex_link finds of
// each of the edge's two vertices. "Maximum distance error found was %f\n" closes a walk that
// found a vertex farther than tol from its geometry. 0 when nothing was found, -1 otherwise
// ("Error - entity %d is not a brep solid\n" when id is no brep solid).
int validate_brep(GCO_Block* block, int id, double tol);
// The same with the tolerance sqrt(1e-7).
int validate_brep_default_tol(GCO_Block* block, int id);

// The checks of vertex vertex_id of edge edge_id at entry `entry` of face face_id of brep
// brep_id: the links (codes 1 to 3), then the vertex against the edge's curve end (4), against
// the end of the entry's (u,v) curve on the face's surface (5) and, when that is off, against
// the surface itself (6). For codes 4 to 6 *distance is how far the vertex lies (always more than
// tol). An evaluation that fails passes its check. Distances are compared as squares.
int check_edge_vertex_link(GCO_Block* block, int vertex_id, int edge_id, int face_id, int brep_id,
                           double tol, int entry, double* distance);
