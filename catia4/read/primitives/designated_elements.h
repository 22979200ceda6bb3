// What the surface-based primitives (polyhedral, planar face, offset, close,
// projection) share: reading the element a primitive designates (a surface
// or plane through the element dispatch, a face or skin through the solids
// reader), carrying it by the placements, and simplifying its psurfaces.
#pragma once

#include "maths/vecmath.h"

struct GCO_Block;
struct GCO_Face;

// The designated element with what entity_info tells of it, and the slots
// its read made: `first`, the element's own slot (surface, plane) or the open
// or skin solid a face or skin read begins with.
struct Designated_V4 {
    int element = 0;
    int ptype = 0, stype = 0, lmat = 0, layer = 0, sho = 0, colour = 0, coldef = 0;
    int first = -1;
};

// entity_info of the element; its status.
int designated_info_v4(int model, int element, Designated_V4* d);

// The surface or plane through the element dispatch with the usage, in the
// next slot (gco_ids and he_id set). 0; 1 when its values cannot be read; 2
// when the dispatch refuses it.
enum Designated_Read : int {
    DESIGNATED_READ = 0,
    DESIGNATED_NO_VALUES = 1,
    DESIGNATED_REFUSED = 2
};
int read_designated_element_v4(int model, Designated_V4* d, int usage, int* gco_ids,
                               GCO_Block* block, int* next);
// The face (read_face_gco) or skin (RD_skin_CATIA) from the next slot on: 0
// or the reader's result.
int read_designated_face_v4(int model, Designated_V4* d, int* gco_ids, GCO_Block* block, int* next);
int read_designated_skin_v4(int model, Designated_V4* d, int* gco_ids, GCO_Block* block, int* next);

// The face record of face k of the first shell of the solid in slot `solid`
// (its gco id in *face_id); null when the ids do not lead to one.
GCO_Face* solid_face_v4(GCO_Block* block, int solid, int k, int* face_id);
// The number of faces of the solid's first shell; 0 when none.
int solid_first_shell_faces_v4(GCO_Block* block, int solid);

// The designated element carried by t: a psurface or plane in its slot, a
// face's or skin's solid with everything it uses. 0 or -1.
int carry_designated_v4(GCO_Block* block, const Designated_V4& d, const Transform4x3& t);

// A primitive's psurface in slot id simplified: its corners snapped within
// 0.0001, then, with prim_surf, redefined over cu x cv spans. Nothing for
// another kind.
void simplify_prim_surface_v4(GCO_Block* block, int id, int cu, int cv);
// The surfaces of the first `faces` faces of a solid's first shell simplified,
// each first logged with the line (its surface's gco id) when one is given.
void simplify_solid_faces_v4(GCO_Block* block, int solid, int faces, const char* line, int cu,
                             int cv);
