// The emulated text query of an annotation: text n with its characters, font,
// size, angle and writing point. Dimensions lay their texts out from their
// text block, the geometry of their dimension line and their placement
// parameters; simple texts and texts with leader from their anchor point. Also
// the count of the stacked text elements the texts draw.
#pragma once

#include <string>

#include "catia4/read/dimension2/access/component_styles.h"
#include "catia4/read/dimension2/access/description_accessors.h"
#include "catia4/read/dimension2/access/dim_descriptor.h"
#include "catia4/read/dimension2/access/text_items.h"

struct Ann_Text_V4 {
    int kind = 0;
    int count = 0;
    std::string chars; // in the model's character code
    char font[5] = ""; // the 4-character graphism name
    int writing_mode = 0;
    double position[4] = {}; // linear writing point x, y; circular x, y (0)
    double sizes[5] = {};    // length, character height, slant, spacing factor, angle (degrees)
    int flags[5] = {};
    double thickness = 0.0;
    int colour = 0;
    int texture = 0;
};

// Text n (from 1) of the annotation (by entity number): 0; 1994 when the type
// or the text cannot be read; 1995 for a type other than 1 to 6, 9 and 15.
// A dimension's kinds above 100 come back less 100 steps.
int get_ann_text_v4(int model, int entity, int n, Ann_Text_V4* text);

// Everything the layout of a dimension's text uses, gathered once.
struct Dim_Text_Scene_V4 {
    Dim_Text_Block_V4 block;
    int writing_mode = 0; // 1 straight, 2 arc
    double p[3][2] = {};  // P0, P1, P2 (an arc's centre)
    Text_Sizes_V4 sizes;
    int standard = 0;
    Line_Style_V4 style;
    double line_angle = 0.0; // lambda
    double text_angle = 0.0; // alpha
    int type = 0;
    // Asked only by some cases: their answers and statuses.
    int place = 0, place_status = 0;
    int head_kind = 0, head_status = 0;
    Link_Params_V4 link;
    int link_status = 0;
    Text_Shift_V4 shift;
    int shift_status = 0;
    double first_value = 0.0;
    int direction_code = 0, values_status = 0;  // sub-record 164
    int geometry_mode = 0, geometry_status = 0; // sub-record 163
    int arc_kind = 0; // the separator's kind code (2 when it cannot be had)
};

// Text t (from 0) of a gathered scene: its kind (unreduced), characters,
// size, angle and writing point; *dual_group 1 for a text of the dual line.
// 0, -80 a text number past the block, -2 a kind without a rule, -3 or -4
// sub-record 164 or 163 missing where needed, -80 + the head kind's status.
int place_dim_text_v4(const Dim_Text_Scene_V4& scene, int t, Ann_Text_V4* text, int* dual_group);

// Text n (from 1) of a dimension: block - 10, line - 20, sizes - 30, standard
// - 40, style - 50, angles - 60, type - 70, then as place_dim_text_v4.
int get_dim_text_v4(int position, int n, Ann_Text_V4* text, int* dual_group);

// The stacked text elements (items 501 to 505): text count - 10, an item - 20.
int text_geometric_component_count_v4(int position, int* count);
