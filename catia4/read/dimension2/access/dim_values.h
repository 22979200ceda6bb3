// The values of a dimension (sub-record 164): up to four values with their
// precision, display format and height factor, their tolerances, and the
// decimal marks of the first and the dual value.
#pragma once

constexpr int DIM_VALUES_MAX = 4;

struct Annotation_Values_V4 {
    int count = 0;           // V, 0 to 4
    int tolerance_count = 0; // N, 1 or even, at most 4
    double value[DIM_VALUES_MAX] = {};
    double upper[DIM_VALUES_MAX] = {}; // by value number - 1
    double lower[DIM_VALUES_MAX] = {};
    double precision[DIM_VALUES_MAX] = {};
    int format[DIM_VALUES_MAX] = {}; // display format; 6 and 8 refined by the angle form
    int mode[DIM_VALUES_MAX] = {};   // 1 decimal, else fraction
    float height[DIM_VALUES_MAX] = {};
    int font = 0; // graphism id of values and tolerances; 48 also means 40-byte groups
    int mark = 0, dual_mark = 0;
};
// -2 without sub-record 164 or for a group or tolerance entry outside it, -4
// more than four values, -5 a bad tolerance count, -6 a bad tolerance entry
// (those before it are kept). Outputs the record does not fill keep theirs.
int annotation_values_v4(int position, Annotation_Values_V4* values);

// Both set to 0 first. -2 without sub-record 164 (or a format outside it), -4
// when the dual query fails.
int dr_cat_dim_decimal_marks_v4(int position, int type, int* mark, int* dual_mark);
// Mark 2 for formats 2 and 7, else 1; the dual mark 0 for a dual format 0.
int decimal_mark_of_format(int format, int dual_format, int* mark, int* dual_mark);
