// The box around a selection of a dimension's text items: four corners in the
// text direction (top-left, bottom-left, bottom-right, top-right; top is the
// side the normal points to), its centre and the text direction.
#pragma once

#include <vector>

// Scopes of the caller (1 to 6) and the selections of items.
enum Text_Box_Selection_V4 : int {
    BOX_ALL_ITEMS = 0,
    BOX_WHOLE_TEXT = 1,
    BOX_MAIN_LINE = 3,
    BOX_DUAL_LINE = 4,
};

struct Text_Box_Item_V4 {
    int code = 0;
    int group = 0; // 0 the main line, 1 the dual line
    double width = 0.0, height = 0.0;
    double centre[2] = {};
    double angle = 0.0; // degrees
};
struct Text_Box_V4 {
    double box[8] = {};
    double centre[2] = {};
    double direction[2] = {1.0, 0.0};
};

// The box of the items taken by the scope and the selection (0, 3 or 4), with
// the part spacing s2; the first item's angle gives the direction.
void text_box_of_items_v4(const std::vector<Text_Box_Item_V4>& items, double part_spacing,
                          int scope, int selection, Text_Box_V4* out);

// The box of a dimension's items: -1 no memory, item count - 20, an item - 30,
// -39 the text sizes, the whole text's box - 50 (selection 1, or selection 0
// with scope 5 or 6). The box and the centre are cleared first.
int text_part_box_v4(int position, int scope, int selection, Text_Box_V4* out);
