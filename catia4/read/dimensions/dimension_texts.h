// The texts of a type-91 dimension: its values, tolerances and free texts
// listed with their kinds, the formatting of one number, the joining of a
// prefix or multiplier to the value, and the text table the readers get.
#pragma once

#include <string>
#include <vector>

struct Dim_Block;
struct Dim_Header;
struct Dim_Tables;

// One entry per text: its length, kind (Dim_Text_Kind) and position along a
// distance's line; the characters back to back.
struct Dim_Text_List {
    int nbtxt = 0;
    std::vector<int> lengths;
    std::vector<int> kinds;       // building mode only
    std::vector<float> positions; // building mode only
    std::vector<unsigned char> chars;
};

// The texts of the block. mode DIM_TEXT_BUILD gives everything, any other
// mode the count and the lengths. W is the witness count of the header.
// 0; -1 when memory runs out; -2 for a class without texts; -3 when the
// block does not hold the numbers its counts place.
int list_dim_texts(int dim_class, int subkind, int W, int mode, Dim_Block& b, Dim_Text_List* list);

// One number as dimension text: decimals for a precision of 0 or more,
// degrees, minutes (and seconds below -2) for a negative one; unit slot 2
// shows the second value of a dual pair in the other unit. The length; the
// characters in mode DIM_TEXT_BUILD. 0, or -1 when the text cannot be made.
int format_dim_value(int dim_class, double value, int precision, int unit_slot, int mode,
                     int* length, std::string* text);

// Joins a multiplier or the prefix of a radius to the value in front of it.
void merge_dim_value_texts(int dim_class, Dim_Text_List* list);

// Writes the text table and, for a distance or radius, lengthens the line to
// carry the texts. h and w are the text height and character width.
void place_dim_texts(Dim_Block& b, const Dim_Header& header, const Dim_Text_List& list, double h,
                     double w, const std::vector<float>& angles, Dim_Tables* tables);
