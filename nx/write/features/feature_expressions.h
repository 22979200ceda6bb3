// Dimension texts for NX feature calls, and contour curves written on their plane.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The text to pass to NX for a dimension of value `value` whose expression text is `text`
// (null or empty: none): the text itself, the name of an expression already in use within 0.001
// of the value, or the value ("%.16g"). malloc'd (free it).
char* make_expression_string_ug(const char* text, double value);

// An NX expression of the text's value times factor, made under a name NX chooses:
// "name=right side", NX's (UF_free it); null when NX made or gave none.
char* create_multiplied_expression_ug(const char* text, double value, double factor);
// Deletes the expression the string names (null, empty or a bare number: nothing). 0 or the NX
// status of the last call.
int delete_expression_ug(const char* string);

// The curves (gco ids) written with the WCS on plane (origin, x axis, y axis); their tags into
// tags (room for count), the number made into *created. 0 or -1.
int create_contour_curves_ug(int count, const int* curve_ids, GCO_Data* slots,
                             const double plane[9], int* created, tag_t* tags);
