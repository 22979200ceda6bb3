// The texts of simple texts and texts with leader, laid out in lines around
// the annotation's anchor point.
#pragma once

#include "catia4/read/dimension2/access/note_text_entries.h"
#include "catia4/read/dimension2/dim_text_query.h"

// Text n (from 1): the n-th note entry with its writing point (the text's
// centre). 0; anchor - 10, details - 20, characters - 30, angle - 40, text
// count - 50, text order - 160.
int get_note_text_v4(int position, int n, Ann_Text_V4* text);

// The writing point of text n from the anchor: the single text's offset.
struct Note_Line_Layout_V4 {
    double anchor[2] = {};
    double angle = 0.0;    // radians
    double length = 0.0;   // W, the text's
    double height = 0.0;   // H
    int anchor_code = 0;   // 1 to 9
    int justification = 0; // 1 left, 3 right, else centre
};
// One text: the anchor plus its block offset (validate: the anchor itself).
void single_note_point_v4(const Note_Line_Layout_V4& l, bool validate, double point[2]);
// Several texts: text n among the order of get_text_part_order_v4 (0, 0 when
// it is not there).
void lined_note_point_v4(const Note_Line_Layout_V4& l, const Text_Order_V4& order, int n,
                         double point[2]);
