// What a linear dimension2's datums say about its kind.
#pragma once

struct GCO_Data;

// A linear dimension2 (not variable-axis) between an edge's end and a face whose distance is its
// value becomes a variable-axis one with the face datum first. Always 0.
int classify_face_edge_dim(GCO_Data* slots, int count, int id);
