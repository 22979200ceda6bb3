// The counts that place the fields of a dimension's description (161), the
// text sizes read from it, and the shift of the text of a chained dimension.
#pragma once

// The description layout counts, each 0 or a small count.
struct Layout_Counts_V4 {
    int form = 0;        // geometry mode 2 (byte 4 of 163; byte 70 of a chamfer)
    int dual = 0;        // the annotation shows a dual value
    int marked = 0;      // the description stack has an entry of a mark kind
    int framed = 0;      // the description stack has an entry of class 8
    int main_parts = 0;  // text kinds present of the main line (3, 4, 6, 2, 5)
    int dual_parts = 0;  // text kinds present of the dual line (14, 15, 17, 13, 16)
    int curvilinear = 0; // a length dimension of sub-type 2
    int linked = 0;      // a linked distance or angular dimension
};
// Dual query - 10, -2 without sub-record 163, -4 type query, -5 a type outside
// 0 to 6 and 15, text kinds - 20, stack scan - 30, linked query - 40.
int description_layout_counts_v4(int position, Layout_Counts_V4* counts);

struct Text_Sizes_V4 {
    float spacing = 0.0f;      // between stacked lines and around the parts
    float part_spacing = 0.0f; // after an extra text part
    float gap = 0.0f;          // of the text from the dimension line
    int gap_code = 0;          // 1 the whole gap, else half of it
};
// -2 without sub-record 161 (or a field outside it), counts - 10, type - 20,
// standard - 30, line count - 40, -4 a type outside 1 to 6, -6 variant query.
// On failure the sizes not reached keep their values.
int get_value_text_sizes_v4(int position, Text_Sizes_V4* sizes);

struct Text_Shift_V4 {
    int code = 0; // 1 to 5
    double distance = 0.0;
    double second_distance = 0.0;
    double angle = 0.0; // radians
};
// A linked distance or angular dimension only: -2 without sub-record 161,
// counts - 10, -3 not linked, type - 20, -4 another type, standard - 30,
// extension count - 40, extension parameters - 50.
int get_dim_text_placement_v4(int position, Text_Shift_V4* shift);
