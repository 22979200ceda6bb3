// The box of the text elements of each part of a dimension's text (part 0 the
// value with its tolerances, part 1 the dual value), grown element by element
// in the text direction: what the mask around the text and the score lines
// under, over and through a value are built from.
#pragma once

#include <vector>

#include "catia4/read/dimension2/access/plane_vectors.h"

struct Text_Element_V4 {
    int kind = 0; // the layout's item code
    int part = 0; // 0 or 1
    double length = 0.0, height = 0.0;
    P2 centre;
    double angle = 0.0; // degrees
};

// The elements of the dimension's text, in order: count - 20, -1 no memory,
// an element - 30.
int text_elements_v4(int position, std::vector<Text_Element_V4>* elements);

struct Part_Box_V4 {
    bool started = false;
    P2 ur, ll;           // upper-right and lower-left corners
    double length = 0.0; // running length along u
};

// Grows the parts' boxes over the taken elements (null take: every element);
// gap: what kinds 15 and 16 add. chamfer_starts: kinds 101 and 201 start a
// part's box as kind 1 does.
void grow_part_boxes(const std::vector<Text_Element_V4>& elements, const std::vector<bool>* take,
                     double gap, bool chamfer_starts, P2 u, Part_Box_V4 parts[2]);

// The text direction of the first element.
P2 text_direction_of(const std::vector<Text_Element_V4>& elements);
