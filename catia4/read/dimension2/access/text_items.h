// The text items of a dimension (pieces of values and tolerances, the text
// parts, the chamfer sign) in drawing order, with the widths and heights of
// its main and dual text lines.
#pragma once

#include <string>
#include <vector>

#include "catia4/read/dimension2/access/dim_descriptor.h"
#include "catia4/read/dimension2/access/text_parts.h"
#include "catia4/read/dimension2/access/value_text_layout.h"

struct Dim_Text_Item_V4 {
    int code = 0; // the item codes (1, 401, 501, 2, 3, 7 to 11, 15, 16, 101, 117, 201, 217, ...)
    int font = 0; // graphism id
    float width = 0.0f;
    float height = 0.0f;
    int count = 0; // its characters in the block's characters
};
struct Dim_Text_Block_V4 {
    double w1 = 0.0, w2 = 0.0; // main and dual line widths
    double h1 = 0.0, h2 = 0.0; // main and dual line heights
    int first_dual = 0;        // index of the first dual-line item, 9999 without one
    std::vector<Dim_Text_Item_V4> items;
    std::string chars; // the items' characters in item order
};

// What the text items and the text extent are built from.
struct Text_Inputs_V4 {
    Value_Text_Layout_V4 layout;
    Text_Parts_V4 parts;
    Text_Sizes_V4 sizes;
    int dual = 0;
    int type = 0;
    float sign_size = 0.0f; // the chamfer sign's
};
// Value strings - 10, text parts - 20, text sizes - 30, dual query - 40, type - 50.
int gather_text_inputs_v4(int position, Text_Inputs_V4* in);

// The block from the inputs.
void build_text_block_v4(const Text_Inputs_V4& in, Dim_Text_Block_V4* block);
// The main and dual line widths (and the value segment widths, the chamfer
// sign's set to its size).
void text_line_widths_v4(const Text_Inputs_V4& in, float* w1, float* w2,
                         std::vector<float>* segment_widths);

// The gathered and built block; the failing input's status.
int get_dim_text_block_v4(int position, Dim_Text_Block_V4* block);
