// The (u, v) edge data of B-rep faces: generation for every entry of a face
// (two methods and two regenerations; its (u, v) extent is in surface_box.h),
// the split of one entry, the reversal of a face alone or with its surface, the simplification
// of face surfaces, and small queries on (u, v) curves.
//
// A face whose edge data fails is marked in its slot: he_id -9999 (see
// gco_block.h), -9998 while a marked face is regenerated. Every id a face
// names is checked against the block and the slot's entity type; a bad one
// fails its entry like a curve that cannot be made.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Face;
struct GCO_Pcurve;

// report 1 writes the entry messages ("Error in generation of face %d edge
// data\n" and the vertex-loop and degenerate-edge forms); the marks are made
// whatever report says. An entry that had a curve keeps it when a new one
// cannot be made (-1, no message, no mark). 0, or -1.
int generate_face_edge_data(GCO_Block* block, int face_id, double tol, int report);
// The alternate builders, always reporting, without the mfclt check.
int generate_face_edge_data_alt(GCO_Block* block, int face_id);
// Every entry anew by the simple method; a marked face is marked -9998 first.
int regenerate_face_edge_data(GCO_Block* block, int face_id);
// Only the entries without a curve, by the simple method.
int regenerate_face_simple_edge_data(GCO_Block* block, int face_id);

// Splits entry (face-wide index) of the domain at parameter t of its curve;
// the new edge follows the old one along the loop. The new edge id names an
// edge, an empty slot of the block that is to receive it, or no edge (0 or
// below). 0, or -1 when a trim fails ("Error in evaluation of face edge split
// curve\n") or an id is bad.
int split_face_edge_uv_curve(GCO_Block* block, int face_id, int domain, int entry, double t,
                             int new_edge_id);

// Opposite sense: dirn, directions and curves reversed, entries of every
// domain in reverse order.
void reverse_face_sense(GCO_Face* face);
// Reverses the face's surface and carries the face's curves over to it.
void reverse_face_surface(GCO_Block* block, int face_id);

// The psurface in the slot recognised as a srev within tol and then, where it can be, as a
// cylinder, cone, sphere or torus, which takes the slot's place (the psurface freed). 1 when
// replaced, with *sense -1 when the analytic surface's normal runs the other way (faces on it
// must be reversed), else 1; 0 when the slot holds no psurface or it is no surface of revolution.
int simplify_psurface_slot(GCO_Block* block, int surface_id, double tol, int* sense);

// Psurfaces of the faces of B-rep solids (slots below count) recognised as
// surfaces of revolution or analytic surfaces within tol, with their edge
// data made again. Always 0.
int simplify_face_surfaces(GCO_Block* block, int count, double tol);

// Appends an edge to a vertex's edge list. 0, or -1 when the slot is not a
// vertex or memory runs out.
int add_vertex_edge(GCO_Block* block, int vertex_id, int edge_id);
// Sum of (u[k] - u[k-1]) (v[k] + v[k-1]) over the control points (or five
// samples for a trimmed or rational curve). 0, or -1.
int pcurve_uv_area(GCO_Pcurve* pc, double* area);
