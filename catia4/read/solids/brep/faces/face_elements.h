// The elements one face is read from, each into the next free slot: its base
// surface, the 3D curves and the (u,v) edge curves of its edges, a 3D curve
// made from a (u,v) curve, the mapping of (u,v) points onto the surface's
// knots, and the emulated search for the partner edges of an edge.
//
// Each reader takes the next free gco id in/out, makes room for its slot,
// sets the element's map entry and the slot's he_id, and advances the id.
#pragma once

struct GCO_Block;

// The value buffer the face reader shares with the curve and edge readers.
struct Face_Values {
    unsigned char* data = nullptr;
    int capacity = 0; // 8-byte values
};
// A buffer of 5000 values; false without memory.
bool start_face_values(Face_Values* buffer);
void free_face_values(Face_Values* buffer);
// The element's values (lmat of them) into the buffer; the read status. A
// count the loaded model cannot hold is refused without allocating.
int read_face_element_values(int model, int element, int lmat, Face_Values* buffer);

// The base surface (a plane or a surface element): *surface in the element,
// out its gco id. 0; -1 no memory or slot, -3 no element information, -4
// values not read, -5 neither plane nor surface, -6 not converted.
int util_face_srf(int model, int* surface, int layer, int* gco_ids, GCO_Block* block, int* next);
// A 3D curve read into this solid (its map entry lies below item_start), or
// its existing gco id. 0; -1, -11 (no information, composite), -12.
int util_face_crv(int model, int* curve, int layer, Face_Values* buffer, int* gco_ids,
                  GCO_Block* block, int* next);
// The edge's (u,v) curve with its surface and curve links (curve 0: none).
// 0; -1, -9 (no information), -10 (not an edge), -13 (values not read).
int util_dr_edge(int model, int edge, int surface, int curve, int layer, Face_Values* buffer,
                 int* gco_ids, GCO_Block* block, int* next);
// A 3D curve traced on the surface by the edge's (u,v) curve, marked CREATED.
// 0 made; 1 none can be made (the curve collapses); another value fails.
int util_create_face_crv(int surface, int edge_slot, double tol, GCO_Block* block, int* next);
// The edge curve's span-index (u,v) control points mapped onto the surface's
// distinct knots (the "cont" mode); nothing unless the surface is a kind n
// psurface.
void util_edge_uv_to_knots(GCO_Block* block, int surface, int edge_slot);
// The next element along the edge's link-11 chain from position (0: the
// edge): is_edge 1 for an edge, end 1 when the chain closed. ier 1992 for a
// missing link, 1991 when the walk does not end.
void cisedg(int model, int edge, int position, int* next, int* is_edge, int* end, int* ier);
