// Sheet bodies of single surfaces for the CSG feature writer: a psurface as a sheet of its
// B-spline patches (a topology table given to CRTOBY, geometry attached, the closing face
// pierced), an analytic surface as the sheet of the whole surface; and the widening of a
// psurface's open sides.
#pragma once

#include <vector>

#include "gco/store/gco_block.h"

struct GCO_Psurface;

// The shape of a patch grid's topology. Open: (nu+1)(nv+1) vertices, nu(nv+1) edges along u,
// nv(nu+1) along v. Closed in v: the top row of vertices and edges is the bottom row. Closed in
// u: the last column is the first. Low u side collapsed: the first column of vertices is one
// vertex and its edges along v vanish. The closing face of a grid closed in one direction (a
// tube) has one loop per open end.
enum Sheet_Variant { SHEET_OPEN, SHEET_V_CLOSED, SHEET_U_CLOSED, SHEET_U_COLLAPSED };

// The table CRTOBY takes, in its order: body, shell, the nu nv patch faces (row after row) and
// the closing face, the loops, the edges along u, the edges along v, the vertices. Identifiers
// 1 .. N in table order; a child list holds identifiers (negative for an edge used against its
// direction), empty for a vertex.
struct Sheet_Topology {
    std::vector<int> classes, ids;
    std::vector<std::vector<int>> children;
    int faces = 0, u_edges = 0, v_edges = 0, vertices = 0; // counts (faces without the closing one)
    int first_face = 0, closing_face = 0, first_u_edge = 0, first_v_edge = 0, first_vertex = 0;
};
Sheet_Topology sheet_topology(int nu, int nv, Sheet_Variant variant);
// A table as CRTOBY's three kernel lists: the classes, the identifiers and a tag list of the
// child lists (0 for an entity without children). 0, or -1 (the list helpers reported it).
int table_lists(const Sheet_Topology& t, int* classes, int* ids, int* children);

// The geometry of a patch grid, indexed as the topology orders it. direct_sheet holds a body
// when the grid was one patch whose sheet could be made directly (then nothing else is made).
struct Psurface_Patches {
    int nu = 0, nv = 0;
    std::vector<int> surfaces, u_curves, v_curves, points;
    int direct_sheet = 0;
};

// The patches of the psurface between its u breaks (the first and last knot and every interior
// knot of full multiplicity; only the ends for kinds other than n) and its v breaks; a grid
// closed in v with one v span and several u spans is cut in the middle of v (and likewise in u).
// Each patch's surface, its edge curves (iso curves of its sides, sense +1) and its corner
// points. 0, or -1 after "Error in surface vtrim for patch creation\n", "... utrim ...",
// "Error in Parasolid surface patch creation\n", "Error in Parasolid surface edge definition\n",
// "Error in Parasolid surface edge creation\n" or "Error in Parasolid surface vertex
// creation\n".
int create_psurface_patches(GCO_Psurface* psurface, Sheet_Variant variant, Psurface_Patches* out);

// The sheet body of the psurface in slot id (a single Bezier patch directly, else the patch
// grid). 0; -1 on failure, the body tag then -1. With the check option the body is checked: one
// fault 13829 (the checker failed) is reported and the body kept, any other fault drops it.
int create_ps_sheet_body(GCO_Block* block, int id, int* body);
// The sheet of a cylinder, cone, sphere or torus (CRBYGE). 0, -1 (another entity, or the
// surface failed), or CRBYGE's ifail after "Error %d in creating body from analytic surface\n"
// (write status 1).
int create_ps_analytic_sheet_body(GCO_Block* block, int id, int* body);
// CRBYGE of one surface. 0, or -1 after "Error in conversion of surface as sheet body - error
// %d\n".
int create_ps_sheet_from_surface(int surface, int* body);

// Every open side of the psurface in slot id moves out by distance (model units): the first and
// last rows when it is not closed in v, the first and last point of every row when it is not
// closed in u (closure within distance); a point moves along its leg to its neighbour when that
// leg is longer than distance. 0, or -1 when the slot holds no psurface.
int extend_psurface_sides(GCO_Block* block, int id, double distance);
