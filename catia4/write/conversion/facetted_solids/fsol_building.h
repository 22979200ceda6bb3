// A brep solid turned into a facetted solid (GCO_Fsol, type 28) for CATIA V4 output, whose
// planar facets join without gaps because neighbouring faces share the points of their common
// edges. The solid writers call, in order: the estimate (edge orders, equal point counts on
// opposite edges, face grids, and the sizes the facet data needs), the face facets, the check
// (fsol_checks.h) and the fsol's creation, which replaces the brep record in its slot.
#pragma once

#include <utility>
#include <vector>

#include "gco/store/gco_block.h"
#include "geometry/facets/facet_work.h"

// Sums of the estimate's facet groups above which it reports or caps them.
constexpr long FSOL_ESTIMATE_FACET_CAP = 50000;
constexpr long FSOL_ESTIMATE_FACET_REPORT = 100000;

// *points holds the solid's edge segments on entry (facet_edge_curves) and the point estimate on
// return; *facets the facet estimate. Changes the edge order of 3-edge faces, the point counts of
// the edges of 2-edge faces, the target point counts (npts2) of edges and the faces' grids.
void estimate_facetted_solid_size_catia(GCO_Block* block, int nedges, int nfaces,
                                        Solid_Edge_Ogl_Record* edges, Face_Ogl_Record* faces,
                                        double tol, int* points, int* facets);

// The facets of every face in turn (each given a copy of its record); first_facet[k] receives the
// facet count before face k. 0, or -1 at the first face that fails ("Failure to create facetted
// definition of face %d" " surface block %d\n"), the facets made until then kept.
int define_solid_face_facets_catia(GCO_Block* block, Face_Ogl_Record* faces, int nfaces,
                                   const Solid_Edge_Ogl_Record* edges, Fsurf_Work_Arrays* work,
                                   int* first_facet);

// The fsol of the facet data into the brep's slot (every facet colour FACET_NO_COLOUR), the brep
// record freed (its faces, edges and vertices stay in their slots) and the header's type 28.
// 0, or -1 with the slot unchanged: more than 32767 points or facets ("Error in size of
// facetted solid\n", "      Solid requires %d points,  %d facets\n"), no memory ("Unable to
// allocate sufficient memory for solid\n"), or a slot that holds no brep solid.
int create_fsol_from_facets_catia(const Fsurf_Work_Arrays* work, GCO_Data* slot);

// ---- steps of the estimate

// The edges of a one-loop face of three edges rotated so that the first two have the closest
// point counts.
void order_triangle_face_edges(Face_Ogl_Record* face, const Solid_Edge_Ogl_Record* edges);
// Both edges of a two-edge face at the larger point count (at least 3); the points added.
int match_two_edge_face_counts(const Face_Ogl_Record* face, Solid_Edge_Ogl_Record* edges);
// Positions of the opposite edge pairs of a one-loop face: (0, 1) for 2 or 3 edges, (0, 2) and
// (1, 3) for 4, none otherwise.
std::vector<std::pair<int, int>> face_opposite_edge_pairs(const Face_Ogl_Record* face);
// The face across edge e from face f and the edge opposite e in it; false when there is none
// (no face, several loops, a plane, or not 2, 3 or 4 edges).
bool opposite_edge_across_face(const Face_Ogl_Record* faces, const Solid_Edge_Ogl_Record* edges,
                               int f, int e, int* g, int* opposite);
// The chain of opposite edges from face f's pair (e1, e2), walked at most `limit` steps each way,
// every edge of it given the chain's count as target; the points added.
int equalise_edge_chain_counts(const Face_Ogl_Record* faces, Solid_Edge_Ogl_Record* edges, int f,
                               int e1, int e2, int limit);
