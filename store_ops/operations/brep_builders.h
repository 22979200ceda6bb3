// Geometry that is not yet a solid built as B-rep topology in the neutral model: a surface as a
// one-face open solid bounded by its border curves, and a parallelepiped primitive as a small
// block holding a six-faced brep solid. (The pyramid primitive's steps are in pyramid_brep.h.)
//
// Every entity made gets a header (mode 600) with its source's layer, realm 'm', status 'y',
// visible 'y' and usage 'g'; the solid's usage is 'n'.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

// Sides of a surface's (u,v) box, in loop order: the iso curve at low v (running along u), at
// high u, at high v, at low u. The last two are reversed so that the four form one loop.
enum Surface_Side { SIDE_LOW_V = 0, SIDE_HIGH_U = 1, SIDE_HIGH_V = 2, SIDE_LOW_U = 3 };
constexpr int SURFACE_SIDES = 4;

// A side curve shorter than this is dropped (no edge).
constexpr double OPEN_SOLID_MIN_SIDE_LENGTH = 0.001;
// The most slots one surface takes: four curves, four edges, four vertices, the solid, the face.
constexpr int OPEN_SOLID_MAX_SLOTS = 14;

// The surface in slot surface_id as an open solid (type 27) of one face, built in the slots
// from *next_free on: the side curves kept, their edges, their vertices, the solid, the face.
// The block grows first to hold them; a slot among them that is already taken refuses the
// build. A surface closed in u or v goes to closed_surface_to_open_solid. Otherwise a side whose
// end of the box collapses to a point (tolerance 0.001 / units_factor) is skipped, as is a side
// curve shorter than 0.001. The new slots take the surface's he_id, the solid its attributes and
// relations, and the surface usage 'g'. 0 with the solid's id and the next free slot; -1 when a
// side curve cannot be extracted, measured or evaluated, no side is left, or the slots cannot
// be had: nothing is then left in the block.
int surface_to_open_solid(GCO_Block* block, int surface_id, int* solid_id, int* next_free);

// The same for a surface closed in u (uclosed 1: the low-u and high-u sides are one seam edge),
// in v, or both, with the surface's (u,v) box. -1 when neither flag is 1 or a flag is neither 0
// nor 1.
int closed_surface_to_open_solid(GCO_Block* block, int surface_id, int uclosed, int vclosed,
                                 const UvBox& box, int* solid_id, int* next_free);

// ---- parallelepiped

// Slot layout of the block of a parallelepiped: the solid, the six planes and faces (plane in
// the odd slot before its face), twelve edges, their twelve line strings (edge + 12), the eight
// corner vertices.
constexpr int BOX_SOLID_SLOT = 0;
constexpr int BOX_FIRST_FACE_SLOT = 2;
constexpr int BOX_FACES = 6;
constexpr int BOX_FIRST_EDGE_SLOT = 13;
constexpr int BOX_EDGES = 12;
constexpr int BOX_CURVE_OFFSET = 12;
constexpr int BOX_FIRST_VERTEX_SLOT = 37;
constexpr int BOX_VERTICES = 8;
constexpr int BOX_BLOCK_SLOTS = 45;

// The corner O, the three edge directions and lengths of a parallelepiped, and its corners:
// p0 = O, p1 = O + aX, p2 = O + bY, p3 = O + cZ, p4 = O + aX + bY, p5 = O + bY + cZ,
// p6 = O + aX + cZ, p7 = O + aX + bY + cZ.
struct Box_Frame {
    Vec3 X, Y, Z;
    double a, b, c;
    Vec3 p[BOX_VERTICES];
};
Box_Frame box_frame(const Vec3& O, const Vec3& X, const Vec3& Y, const Vec3& Z, const double* abc);

// The three steps, each filling its slots of a block whose slots have headers: the planes and
// faces (s = -1 for a left-handed frame), the edges with their line strings, the vertices. 0, or
// -1 when a face (degenerate plane) or a record cannot be made.
int add_box_faces(GCO_Data* slots, const Box_Frame& box);
int add_box_edges(GCO_Data* slots, const Box_Frame& box);
int add_box_vertices(GCO_Data* slots, const Box_Frame& box);

// A new block of 45 slots holding the brep solid (type 26, complet 0, one shell of the six
// faces) of the parallelepiped psol in the slot, every header like the primitive's (layer,
// realm, status, visible) with usage 'g', the solid's 'n'. 0 with *count 45; -1 for a slot
// without a parallelepiped or when a face cannot be made (out then empty).
int ppipd_to_brep_block(const GCO_Data* primitive_slot, GCO_Block* out, int* count);
