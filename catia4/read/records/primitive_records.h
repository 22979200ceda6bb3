// The records of CSG primitives: the search of a primitive's sub-records
// along its chain, its kind, colour, parameters and placement, and the
// isolated solid an isolate stands for (the number of neutral entities reading
// a primitive makes is counted in entity_count.h). Element arguments are CATIA
// ids; the model number is not used.
#pragma once

#include "maths/vecmath.h"

// A sub-record found along a primitive's chain: its data and the word offset
// of the Index entry of the record that holds it.
struct Primitive_Subrecord_V4 {
    long long data = -1; // Data byte offset of its data
    long long bytes = 0; // its data length by the 16-bit length word
    int holder = -1;
};

// The first sub-record of the type along the chain of element n
// (continuation entries of type code below -1, sub-records stepped by their
// 16-bit length). 0; 1992 when a record has no sub-records or the chain ends
// without it, 1999 for a continuation entry without a Data record, 1991 at
// the walk bound.
int find_primitive_subrecord_v4(int n, int type, Primitive_Subrecord_V4* found);
// The element that link 10 of the entry holding the sub-record designates
// (its CATIA id); 0 when there is none.
int subrecord_link10_element_v4(const Primitive_Subrecord_V4& found);

// A row of the kind table: the secondary type of the primitive's entry, its
// kind code, the name the CSG table prints and the word the primitive reader
// logs.
struct Primitive_Kind_Row_V4 {
    int stype;
    int kind;
    const char* name;
    const char* word;
};
// The row of a secondary type, searched in the table's order; null when the
// type is not in it, or is 100 without KW_ALLOW_CATIA_POL_ENT.
const Primitive_Kind_Row_V4* primitive_kind_of_stype_v4(int stype);
// The row of a kind code; null when none.
const Primitive_Kind_Row_V4* primitive_kind_row_v4(int kind);

// The kind, the colour (as cirvis gives it), the 12 parameter values
// (trasfc) and the 12 placement values (traspa: the inverse of sub-record 34,
// the identity without it), each 96 bytes of model doubles. ier 3032 for a
// secondary type outside the table, the status of cirvis, 1992, 1999, 1991,
// or 1889 for a short sub-record or a singular placement.
constexpr int PRIMITIVE_PARAMETER_BYTES = 96;
void get_primitive_data_v4(const int* mnum, const int* reserved, const int* id, int* kind,
                           int* colour, unsigned char parameters[96], unsigned char placement[96],
                           int* ier);
// The twelve model doubles of a placement as a transform: three axis images
// (values 0-2, 3-5, 6-8), then the offset (9-11).
Transform4x3 primitive_transform_v4(const unsigned char values[96]);

// The isolated solid that an isolate primitive stands for.
void get_primitive_solid_v4(const int* mnum, const int* reserved, const int* primitive, int* solid,
                            int* ier);
