// The value and tolerance texts of a dimension, built from the numbers of
// sub-record 164 in character groups (integer part, fraction parts, signs,
// separators), each group with its character count and width.
#pragma once

#include <string>
#include <vector>

#include "catia4/read/dimension2/access/dim_values.h"

struct Value_Text_Layout_V4 {
    int value_count = 0;
    int value_flag[DIM_VALUES_MAX] = {};   // the precision mode of each value
    int value_groups[DIM_VALUES_MAX] = {}; // groups of each value
    float value_height[DIM_VALUES_MAX] = {};
    std::vector<int> value_chars; // per group, over all values in order
    std::vector<float> value_widths;
    std::string value_string; // the groups' characters, value after value
    int tolerance_count = 0;
    int tolerance_groups[DIM_VALUES_MAX] = {};
    float tolerance_height[DIM_VALUES_MAX] = {};
    std::vector<int> tolerance_chars;
    std::vector<float> tolerance_widths;
    std::string tolerance_string;
    int block_form = 0; // the value font word of sub-record 164
};
// The texts of every value and tolerance. -2 without sub-record 165, values -
// 10, type - 20, dual query - 30, a formatting failure - 40 (the groups built
// so far are kept).
int value_text_layout_v4(int position, Value_Text_Layout_V4* layout);

// Width of a group of n characters at a height.
float group_width_v4(int n, float height);
