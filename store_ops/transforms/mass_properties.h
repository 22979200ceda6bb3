// The mass-property attribute (MPROPS: volume, area, centre of gravity) that transforms and
// model scaling rewrite, and the small attribute helpers of the block transforms.
#pragma once

#include "gco/store/gco_block.h"

// The first five MPROPS values of a brep solid, open solid, fsol, csol or fsol2 (types 26, 27,
// 28, 30, 47). 0; -1 for a slot without header, another type, no MPROPS row, or a row that is
// not five or more doubles.
int get_mprops_attribute(GCO_Data* slots, int id, double* out);
// The same for a design, detail or ditto (types 13, 35, 36).
int get_mprops_attribute_part(GCO_Data* slots, int id, double* out);
// Writes n values as the MPROPS attribute: into the existing row when it holds at least n
// doubles, else that row is deleted and a new "MPROPS" row of n doubles added. 0 or -1.
int scale_mass_property_attribute(GCO_Data* slots, int id, const double* values, int n);
// Adds a named one-int attribute unless the slot already has a row of that code.
void add_int_attribute_if_absent(GCO_Data* slots, int id, int code, const char* name, int value);
