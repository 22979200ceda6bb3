// The tolerance attributes of ZID edges and vertices as the kernel bridge reads them: one double
// per row, several rows of one code possible, each reader naming the row it takes.
#pragma once

#include "gco/store/gco_block.h"

// The vertex's factor for its VERTEX_TOL (a named double, code 155002).
constexpr int ATTR_VERTEX_TOL_MULT = 155002;
constexpr const char* ATTR_VERTEX_TOL_MULT_NAME = "VERTEX_TOL_MULT";

// The first (or last) row of the code holding a double: 1 with its value and row, else 0 (no
// attribute list, no such row, or a row without a double). A name, when given, must match too.
int first_tolerance_row(GCO_Data* slots, int id, int code, double* value, int* row);
int last_tolerance_row(GCO_Data* slots, int id, int code, const char* name, double* value,
                       int* row);
// Sets the row's one value.
void set_tolerance_row(GCO_Data* slots, int id, int row, double value);
// Sets every row of the code to the value: the number of rows set.
int set_all_tolerance_rows(GCO_Data* slots, int id, int code, double value);
