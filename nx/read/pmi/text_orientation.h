// What the annotation texts of both text readers take from an NX annotation alike: the
// annotation plane's matrix and how a text block stands by NX's text orientation and
// justification preferences.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Dimension2;
struct Gco_char_block2;

constexpr int NX_MATRIX_VALUES = 9;

// The object's matrix by rows; the identity when NX cannot give it (with the warning lines when
// warn is set).
void dr_ug_annotation_matrix(tag_t tag, double m[NX_MATRIX_VALUES], bool warn);

// The block's orient from the object's matrix: its rows (the plane's axes) become the orient's
// columns; the identity when the matrix cannot be had.
void dr_ug_text_orient(Gco_char_block2* block, tag_t tag);

// orientation_relative_to, text_orientation and text_to_dim_line_dist by the text orientation
// preference (any other value: as horizontal), from the object's preference arrays.
void dr_ug_text_orientation(Gco_char_block2* block, const int* mpi, const double* mpr);

// The block's horizontal justification character by NX's preference (any other: left).
char dr_ug_horizontal_justification(int preference);

// A new text block's placement by the preferences: justified left and bottom, horizontally by
// the justification preference, not proportional or mirrored, left to right, at the text angle.
void dr_ug_text_block_params(Gco_char_block2* block, const int* mpi, const double* mpr);

// Appends the block to the record's texts (the record then owns it): false, the record as it was,
// when memory runs out.
bool append_dim2_text(GCO_Dimension2* dimension2, Gco_char_block2* block);
