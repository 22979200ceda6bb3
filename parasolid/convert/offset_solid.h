// An offset-face primitive (the solid between two offset copies of a psurface or a face) as a
// B-rep solid in a conversion block (gco/store/conversion/conversion_block.h): slot 0 the brep, then the
// surface and face pairs, the edges, their curves in edge order, the vertices.
//
// A psurface base gives one face per Bezier patch of each offset copy (S1 at offset1 with dirn
// -1, S2 at offset2 with dirn +1) and a ruled side face per boundary span; a surface closed in
// v (or in both directions) has sides at u-min and u-max only, one closed in u at v-min and
// v-max only. A face base gives the two offset faces and a ruled side face per boundary piece
// of its loops (its edge curves cut at their C0 joints).
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Face;
struct GCO_Pcurve;
struct GCO_Psurface;

// The entry: the primitive's slot (a psol of an offset face), the model's slots and their
// count, the tolerance of the fitted edge curves (the face route). 0 with the new block, or -1
// with nothing handed back after "Error - cannot create offset solid from type %d" (a base of
// another kind), a message naming a base or face geometry outside the model, or the messages
// of the route.
int offset_solid_to_brep(const GCO_Data* primitive, GCO_Data* slots, int num_slots, double tol,
                         GCO_Data** out, int* count);

// The psurface routes: the base in its Bezier form (the caller's copy when the base had to be
// brought to it), its gco id for the messages. On a failed offset "Surface gco id %d" (error
// channel) and the base slot's usage 'n'. 0, or -1 with nothing handed back.
int offset_psurface_to_brep(const GCO_Data* primitive, GCO_Data* base_slot, int base_id,
                            GCO_Psurface* base, int closed_u, int closed_v, GCO_Data** out,
                            int* count);

// The face route. On a failed offset "Surface gco id %d" (info channel) and the face slot's
// usage 'n'. The face's edge arrays are its own again on every exit; the snapped curve ends
// stay. 0, or -1 with nothing handed back.
int offset_face_to_brep(const GCO_Data* primitive, GCO_Data* slots, int num_slots, int face_id,
                        double tol, GCO_Data** out, int* count);

// ---- steps of the face route, reachable for their own checks

// The face's edge arrays replaced by pieces: every (u,v) curve's end points snapped onto the
// surface box's sides within 1e-4 of its width (in the face's own curves), Bezier segments
// whose two ends meet in space (squared distance below 9e-6) removed, and every curve cut at
// its C0 joints. The replaced arrays are the caller's to put back (restore_face_edge_arrays);
// free_face_edge_pieces frees the pieces. 0, or -1 when memory runs out (face unchanged).
struct Face_Edge_Arrays {
    int32_t* nedges = nullptr;
    int32_t* edgeptr = nullptr;
    int32_t* direction = nullptr;
    GCO_Pcurve** edgecurve = nullptr;
    int total = 0;
};
int split_face_edge_curves(GCO_Face* face, GCO_Data* slots, Face_Edge_Arrays* kept);
void free_face_edge_pieces(GCO_Face* face);
void restore_face_edge_arrays(GCO_Face* face, Face_Edge_Arrays* kept);

// The ruled side surface between curve1 and curve2 (copies are brought to one degree) and its
// face of the four edges with directions 1, 1, -1, -1 and dirn +1. 0, or -1 after the ruled
// surface messages ("Error in offset face solid curves - non-equal degree", ...).
int make_ruled_side_face(const GCO_Pcurve* curve1, const GCO_Pcurve* curve2, const int* edges,
                         int solid, int surface_slot, GCO_Psurface** surface, GCO_Face** face);
