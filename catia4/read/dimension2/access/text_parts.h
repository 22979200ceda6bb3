// The free texts around a dimension's value (sub-record 165): prefix, suffix,
// texts above and below the value line, the text after the value and two
// extra texts, each on the main line and (but the extras) on the dual line.
#pragma once

#include <string>

// Text parts by their entry kind (2 to 17).
constexpr int TEXT_PART_KINDS = 18;

struct Text_Part_V4 {
    int count = 0;
    int font = 0;
    float width = 0.0f;  // n f 0.7285714 H + (n - 1) 0.2 H
    float height = 0.0f; // f H
    std::string chars;
};
struct Text_Parts_V4 {
    Text_Part_V4
        part[TEXT_PART_KINDS]; // by entry kind; a later entry of a kind replaces an earlier
    const Text_Part_V4& operator[](int kind) const { return part[kind]; }
};
// Every part cleared first. -2 without sub-record 165 (or an entry whose
// characters lie outside it).
int dr_cat_dim_text_part_strings_v4(int position, Text_Parts_V4* parts);

// The size of the chamfer sign: 1.75.
int dr_cat_dim_chamfer_sign_size_v4(int position, float* size);
