// The presentation fields of an annotation's description (sub-record 161),
// placed by the layout counts, the type and sub-type, the standard and the
// description head. Each takes the entity position and returns 0 or a
// negative status: -2 without sub-record 161 or for a field outside it, an
// inner query's status lowered by its step, -4 for a type it does not place.
#pragma once

// A simple text or text with leader: thicknesses and colours of text, frame
// and score, and five placement bytes.
struct Note_Params_V4 {
    float sizes[3] = {};
    int colours[3] = {};
    int justification = 0; // the anchor code, 1 to 9
    int spare = 0;         // the line justification, 1 left, 2 centre, 3 right
    int reference = 0;     // directional reference
    int orientation = 0;   // orientation mode
    int writing_rule = 0;
};
// Stack scan - 10, standard - 20.
int text_annotation_params_v4(int position, int type, Note_Params_V4* params);

struct Symbol_Params_V4 {
    int codes[3] = {};
    int classes[3] = {};
    int following = 0, following_copy = 0;
    int constant = 0;
    float last_value = 0.0f, first_value = 0.0f, length = 0.0f;
    float scale = 0.0f;
};
// Counts - 10, type - 20, standard - 30, -5 variant query.
int symbol_params_v4(int position, Symbol_Params_V4* params);

// The four presentation bytes of a linked distance or angular dimension.
struct Link_Params_V4 {
    int mode = 0;            // 3 in geometry mode 2
    int extra_extension = 0; // 1: one more extension line
    int shortened = 0;       // 1: the first dimension line component dropped
    int sign_rule = 0;       // above 1: the value carries a sign
};
// Counts - 10, -3 not linked, type - 20, -4 another type, standard - 30.
int linked_dimension_params_v4(int position, Link_Params_V4* params);

struct Extension_Params_V4 {
    double first = 0.0;
    double extension = 0.0;
    double gap = 0.0;
    double fourth = 0.0;
    double fifth = 0.0;
    int colour = 0;
    int texture = 0;
};
// Component c; a negative c is component -c read without the text gap.
// Counts - 10, type - 20, standard - 30, link place - 40, text extent - 50,
// -6 variant query.
int extension_line_params_v4(int position, int component, Extension_Params_V4* params);

struct Frame_Params_V4 {
    int first_class = 0; // in and out
    int k0 = 0, k1 = 0, k2 = 0;
    float size = 0.0f;
    int half0 = 0, half1 = 0;
};
// Counts - 10, -4 type query, stack scan - 20, standard - 30.
int frame_params_v4(int position, Frame_Params_V4* params);

// 1 when a curvilinear length dimension draws its arc component. Standard -10,
// type -20, counts - 30.
int length_arc_component_v4(int position, int* present);

struct Arc_Component_V4 {
    int present = 0;
    float single = 0.0f;
    int half = 0;
    int kind = 0;
};
// Cleared first; nothing is read beyond the counts unless the annotation is
// dual. Counts - 10, type -20, standard - 30, variant - 40.
int extension_arc_component_v4(int position, Arc_Component_V4* arc);

// The score lines: -2 type, -3 dual query, -10 stack scan, the score query's status.
int frame_geometric_component_count_v4(int position, int* count);
