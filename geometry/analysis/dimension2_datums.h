// What a linear dimension2's datums say about its kind.
#pragma once

struct GCO_Data;
struct GCO_Dimension2;

// Within this of the dimension's first value, an edge end's distance to a face is what the
// dimension measures.
constexpr double DIM2_FACE_EDGE_VALUE_TOL = 0.001;

// When the dimension's first two datums are an edge end (an edge slot whose datum has dim_point
// above 0) and a face slot, either way round, their he_ids taken as gco ids: 0, the index of
// the edge datum in *edge_datum and in *distance how far the end (the start of the edge's
// curve for DATUM_END_1, else its end) lies from its projection on the face's surface
// (tolerance 0.01). -1 for other datums, ids outside the block, or ends or a projection that
// cannot be found.
int face_edge_datum_distance(GCO_Data* slots, int count, const GCO_Dimension2& dimension,
                             int* edge_datum, double* distance);
// A linear dimension2 (not variable-axis) between an edge's end and a face whose distance is its
// value becomes a variable-axis one with the face datum first. Always 0.
int classify_face_edge_dim(GCO_Data* slots, int count, int id);
