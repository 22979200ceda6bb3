// Geometry of pick resolution: faces read into scratch slots past the block's
// count and thrown away again, boxes of faces and surfaces, and the tests of
// edges against surfaces, trims and each other.
#pragma once

#include <vector>

#include "gco/store/gco_block.h"

struct GCO_Face;
struct Feature_Pick;

// The tolerance of pick resolution: 0.01 mm in model units.
double pick_tolerance();

// Scratch slots from the block's count on; end is the next free one.
struct Pick_Scratch {
    int model = 1;
    GCO_Block* block = nullptr;
    int* gco_ids = nullptr;
    int end = 0;
};
Pick_Scratch start_pick_scratch(int model, GCO_Block* block, int* gco_ids);
// Frees the scratch slots from mark to the end, resetting their map entries.
void release_pick_scratch(Pick_Scratch* scratch, int mark);

// Reads a face (its record returned) or a surface (no record) into scratch;
// *surface the gco id of its surface. Null and -1 for anything else or a
// failed read.
GCO_Face* read_scratch_face_gco(Pick_Scratch* scratch, int entity, int* surface, int* status);

// The box (x min, x max, y min, y max, z min, z max) of a face or surface
// element. status -1 for a plane; unchanged for another type (false).
bool get_face_box_v4(int entity, double box[6], int* status);

// 1 when the edge's vertices and three of its points lie on the surface.
int edge_on_surface_gco(int edge, int surface, double tolerance, GCO_Data* slots);
// 1 bounded by the trims, 0 not touching them, -1/-2 touching one at the
// start / end, -3 lying on one of exactly two.
int edge_trim_state_gco(int curve, int trim_count, const int* trims, double tolerance,
                        GCO_Data* slots);
// 1 when A's end meets B (start or end) and, when tangency is checked, their
// tangents there are parallel within the threshold.
int curves_meet_tangent_gco(int a, int b, double tolerance, GCO_Data* slots);

// The local solid's faces (elements) whose boxes overlap the search box,
// narrowed to base surfaces B1 and B2 with KW_USE_UNDERLYING_SURFACE.
std::vector<int> select_candidate_faces_gco(const std::vector<int>& faces, const double box[6],
                                            int b1, int b2);
