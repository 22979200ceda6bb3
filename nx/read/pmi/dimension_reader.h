// The semantic reader of an NX dimension (RD_dimension2_UG, declared with the other PMI readers
// in pmi_readers.h): kind and sub-kind by NX's dimension type, appearance and value formats,
// the value and its tolerances, texts, lines, arcs and arrows, the dimension and projection
// angles and the associated geometry; and the diagnostic listing of what NX gives of it.
#pragma once

#include "platform/nx/nx_uf_dimensions.h"

// The dimension2 kind (dim_type) and variant of an NX dimension type, as both dimension readers
// map them: false, with -1 and -1, for a type outside the table.
bool dimension2_kind_of_nx_type(int nx_type, int* dim_type, int* sub_type);

// The listing of NX's dimension information on the debug channel: the counts, then each text
// (its parameters and lines), line set (its segments and associated objects), arc and arrow (of
// NX's arrowhead types 1..6). Nothing for a null information.
void print_ug_dim_info(const UF_DRF_dimension_info_t* info);
