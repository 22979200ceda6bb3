// The solution order of a fix group: every face is solved after the faces in
// its beforelist, so that each solver moves one surface onto neighbours that
// stay put. The special configurations (psurfaces, fillet blocks) are ordered
// first, then sweeps of local rules classify every face constraint as before
// or after, deleting what cannot be classified when the sweeps stall; the
// vertices shared by more than three surfaces are resolved; and the faces are
// placed, psurfaces towards the end.
//
// A relation "Y after X" is always written on both sides (Y in X's afterlist,
// X in Y's beforelist) and only when Y does not already precede X, so the
// before relation has no cycles. Face rows below 0 (a neighbour without a
// face) are never recorded nor followed.
#pragma once

#include "fixer/constraints/surface_constraints.h"
#include "gco/store/gco_block.h"
#include "fixer/core/tolerance_tables.h"

// group: n face rows (n >= 2) in the order they joined; tol: the fixer
// tolerance, passed to the surface comparisons; order: room for n rows. 0
// with a complete order, -1 otherwise.
int order_surface_constraints(GCO_Block* block, Face_Edge_Map* face_data, Edge_Data* edge_data,
                              Vertex_Data* vertex_data, surface_constraints* records,
                              const int* group, int n, double tol, int* order);

// Records y after x. -1 without change when y precedes x (also when y is x),
// when x already stands in y's beforelist, or for a row below 0; else 0.
int set_face_after(surface_constraints* records, int x, int y);
// 1 when a is b, or a stands in b's beforelist or (through any chain of
// beforelists) before some face of it; else 0. Every face is visited once,
// so a damaged relation with a cycle cannot make it run without end.
int face_precedes(const surface_constraints* records, int a, int b);

// The local rules for face f whose surface has entity type kind.
void order_face_by_kind(GCO_Block* block, surface_constraints* records, int f, int kind,
                        double tol);
// Deletes every face constraint (but type 9) whose neighbour is in neither
// list of its face.
void delete_unordered_constraints(surface_constraints* records, const int* group, int n);
// 0 when every face of f's beforelist stands among the first k entries of
// order, else -1.
int faces_before_placed(const surface_constraints* records, int f, const int* order, int k);
// Places, right after face f, its neighbours linked by types 1 to 3 that are
// members of the group, not placed yet and whose before faces all are (only
// for a srev, tcyl or plane face). placed: flags by group position.
void place_linked_faces(GCO_Block* block, const surface_constraints* records, int f, int* order,
                        int* k, char* placed, const int* group, int n);

// Pair kinds of two open constraints a, b of face f.
int tcyl_constraint_pair_kind(GCO_Block* block, const surface_constraints* records, int f,
                              const constraint_item& a, const constraint_item& b);
int srev_constraint_pair_kind(GCO_Block* block, const surface_constraints* records, int f,
                              const constraint_item& a, const constraint_item& b);
// 1 when the two neighbours' surfaces are the same surface by the comparison
// of their kind, else 0.
int constraint_surfaces_equal(GCO_Block* block, const constraint_item& a, const constraint_item& b,
                              double tol);

// set_face_after(x, y); when it records the relation and the switch is on,
// the trace format (later face y, then earlier face x) through write. 0 or -1
// as set_face_after.
using Message_Writer = int (*)(const char*, ...);
int record_after(surface_constraints* records, int x, int y, const char* format,
                 Message_Writer write);
