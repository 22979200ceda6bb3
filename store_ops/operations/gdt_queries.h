// Queries the writers of GD&T ask of annotations: the geometry a tolerance or datum feature
// applies to, datum targets, the variable-axis linear dimension, the orthogonality of a frame
// matrix, and the compartments of a feature control frame (its split text, datum references,
// tolerance and zone code, first value).
#pragma once

#include "maths/vecmath.h"

struct GCO_Block;
struct GCO_Data;

// The ids the annotation applies to (newly allocated, the caller frees it; null with count 0
// when none) and flag 1 when it has relation 1025. From its relations 1022; else, for a
// dimension2, from its face datums (the others are then removed from it), a face or edge datum
// of a dimension2 it names, its edge datums, or its point and curve datums. Ids outside the block
// are reported and left out. 0.
int get_tolerance_feature_ids(GCO_Block* block, int id, int** list, int* count, int* flag);

// The related ids of the relations 1027 (newly allocated, null with count 0 when none); ids
// outside the block are reported and left out. 0.
int get_datum_target_ids(GCO_Block* block, int id, int** list, int* count);

// A linear dimension2 between a face and an edge end becomes a variable-axis dimension (its
// datums put face first) when the end lies its value (within 0.001) from the face. 0.
int set_face_edge_dim2_variable_axis(GCO_Block* block, int id);

// 1 when m.m^T differs from the identity by more than tol in some entry, else 0.
int mat3_not_orthogonal(const Mat3& m, double tol);

// Splits the first sub-text of text block n (from 1) at its division characters (200) into one
// sub-text per compartment, trailing blanks dropped. 0 (also when there is nothing to split),
// -5 for a block beyond the text, -1 when memory runs out.
int split_frame_text(GCO_Data* slots, int id, int n);

// The first three datum references (relations 1023) of frame f (from 1; relations 1024 open the
// next frame); -1 where there are fewer. 0.
int get_frame_datum_refs(GCO_Data* slots, int id, int f, int* first, int* second, int* third);

// value[f - 1] of a GD&T dimension2 and the zone code of the tolerance compartment of text
// block t: its second sub-text; the first of block t + 1 when block t holds only the symbol (one
// sub-text of one character); else its one sub-text. 0; -1 for another kind, -2 for f beyond its
// values.
int get_frame_tolerance(GCO_Data* slots, int id, int f, int t, double* value, int* zone);

// value[0], upper_tol_value[0], lower_tol_value[0]: 0; -2 without values (or not a dimension2).
int get_dim2_first_value(GCO_Data* slots, int id, double* value, double* upper, double* lower);

// The related ids of the relations 1026 (newly allocated; null with count 0 when none). 0.
int collect_relation_ids(GCO_Data* slots, int id, int** list, int* count);

// The zone code (5100-5103) of compartment code c (5201-5203 a datum, else the tolerance) of
// text block b (from 1): -1 for a dimension2 other than GD&T, -2 for a block beyond the text, -3
// for a block without that compartment.
int gdt_compartment_modifier(GCO_Data* slots, int id, int b, int c);
