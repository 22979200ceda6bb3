// A created associative dimension read back and compared with the neutral dimension2 it was made
// for: its value text against the neutral value, rounded to the value format's precision. Also
// what the checks share: the model's unit text and the cycle of a created dimension's items.
#pragma once

#include <functional>
#include <string>

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_drawing_parts.h"

struct GCO_Dimension2;
struct GCO_Dim2_Value_Format;

constexpr int DIM_CHECK_ACCEPTED = 0;
constexpr int DIM_CHECK_MISMATCH = 1;  // a different value, or a value text without sub-texts
constexpr int DIM_CHECK_ROUNDING = -2; // the value texts' numbers differ: a rounding difference

// DIM_CHECK_*: the comparison is skipped (accepted) for a record without values or value format;
// a null record is DIM_CHECK_MISMATCH (nothing to accept it against).
int check_created_dim(const GCO_Dimension2* dimension, tag_t tag);

// --- Shared by the checks.

constexpr double DIM_CHECK_MM_PER_INCH = 25.4;
constexpr double DIM_CHECK_UNITS_FACTOR_TOL = 1e-5;

// "MM" when units_factor is within DIM_CHECK_UNITS_FACTOR_TOL of 1, "IN" within it of 25.4, else
// "".
const char* model_unit_text();
// The value taken to the value format's units when the model's unit text and the format's units
// are both non-empty and differ (divided by 25.4 in a millimetre model, else multiplied); the
// value itself otherwise (also for a null format).
double value_in_format_units(double value, const GCO_Dim2_Value_Format* format);

// One item of a created dimension's annotation data.
struct Dim_Ann_Item {
    int cycle = 0; // 1 for the first item
    int type = 0;
    int form = 0;
    int segments = 0;
    double origin[3] = {0, 0, 0};
    double radius_angle = 0;
    int data[NX_ANN_DATA_SIZE] = {};
};

// Visits every item of the dimension that the mask selects, in order. A refused call ends the
// cycle, unreported (as its cycle flag does).
void for_each_dim_ann_item(tag_t dimension, const int mask[NX_ANN_MASK_SIZE],
                           const std::function<void(const Dim_Ann_Item&)>& visit);
// The trace label of an item: "Dimension <tag>" for the first, "............." for the others.
std::string dim_ann_item_label(tag_t dimension, const Dim_Ann_Item& item);
// The first line of an item's text (uc5574); empty when NX refuses it (reported).
std::string dim_ann_item_text(const Dim_Ann_Item& item);
