// The texts of an annotation as its text queries read them: the annotation's
// anchor point and angle (160), the characters and attributes of a text entry
// of a chosen kind (165), and the lines its note texts stand on (166).
#pragma once

#include <string>
#include <vector>

// The anchor point (doubles at bytes 32 and 40 of 160); -2 without it.
int get_annotation_anchor_v4(int position, double point[2]);
// The annotation angle in radians (double at byte 24 of 160); -2 without it.
int get_ann_angle_v4(int position, double* angle);
// The lines of a simple text (byte 13 of 166); -4 without the sub-record.
int get_simple_text_line_count_v4(int position, int* lines);

// Text part codes 0 to 10 select the entry kinds 9, 3, 4, 6, 2, 5, 14, 15,
// 17, 13, 16; k counts the entries of that kind from 1.
constexpr int TEXT_PART_CODES = 11;

// The characters of the k-th entry (a zero byte among them ends them, the
// rest zeros). -2 without sub-record 165 or characters outside it, -4 another
// part code, -5 no k-th entry.
int get_text_part_chars_v4(int position, int part, int k, std::string* chars);

struct Text_Details_V4 {
    int found = 0;
    int code = 0; // -1
    int graphism = 0;
    char font_name[9] = "";
    double height = 0.0;
    int flag = 0; // 1
    char second_name[1] = "";
    int score_code = 0;   // 1
    double sizes[3] = {}; // text, frame and score thickness
    int colours[3] = {};  // their colour indexes (0: the annotation's)
    double length = 0.0;
    int justification = 0; // notes: the anchor code
    int placement = 0;     // notes: the line justification
};
// -2 without sub-record 165, -4 the standard, -5 another part code, -6 no k-th
// entry; type - 10, note parameters - 20, layout counts - 30, frame - 40,
// score - 50.
int get_text_part_details_v4(int position, int part, int k, Text_Details_V4* details);

// For each note text in display order (at most space of them): its line
// (from 1), its character count and its index among the entries of kinds 9
// and 15 (from 0). The texts past the space are reported, one line each.
struct Text_Order_V4 {
    std::vector<int> line, length, index;
};
// -2 without sub-record 165 or 166 (or an item outside it), -6 byte 10 of 166
// not 39, -7 an item code it does not know.
int get_text_part_order_v4(int position, int space, Text_Order_V4* order);
