// Facet definitions of the faces of a facetted solid that need no grid: a plane face becomes one
// facet of its loops; faces of one loop of two, three or four edges become rows of facets
// between edges with equal point counts (the estimate arranged them). Faces whose counts or
// corners do not fit, and four-edge results that fail the facet check, go to the grid facetting
// (grid_facets.h).
//
// Each takes the gco block, a copy of the face's record, its index among the solid's faces, the
// solid-edge records and the facet data; each returns 0, or -1 after a message. Facets follow
// the face sense (dirn) of the record.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/facets/facet_work.h"

int facet_plane_face_catia(GCO_Block* block, Face_Ogl_Record* face, int face_index,
                           const Solid_Edge_Ogl_Record* edges, Fsurf_Work_Arrays* work);
int facet_two_edge_face_catia(GCO_Block* block, Face_Ogl_Record* face, int face_index,
                              const Solid_Edge_Ogl_Record* edges, Fsurf_Work_Arrays* work);
int facet_three_edge_face_catia(GCO_Block* block, Face_Ogl_Record* face, int face_index,
                                const Solid_Edge_Ogl_Record* edges, Fsurf_Work_Arrays* work);
int facet_four_edge_face_catia(GCO_Block* block, Face_Ogl_Record* face, int face_index,
                               const Solid_Edge_Ogl_Record* edges, Fsurf_Work_Arrays* work);

// The surface points at n (u,v) pairs appended to the facet data; ids[k] receives the k-th's
// catia id. The room is made first whatever the growth flag says (a caller that made it already
// loses nothing). 0, or -1 after "  Error in calculating points on surface %s %d\n" or the growth
// step's messages.
int add_surface_points_catia(GCO_Block* block, int surfid, int n, const double* uv, int growth,
                             int* ids, Fsurf_Work_Arrays* work);

// Chord-length parameters of a (u,v) polyline: 0 to exactly 1 by distance along it (evenly
// spaced when it has no length).
void chord_length_params_2d(const double* uv, double* params, int n);
