// The components of a dimension's lines: the parts of its dimension line and
// leader (main line, second part, leader main and second part), built from the
// stored points (163) and the line parameters (161), joined to a linked
// partner; its extension lines and a note's leader segments; the line a
// dimension's text follows and the angles of that line and of the text.
#pragma once

// One drawn component.
struct Line_Component_V4 {
    int kind = 0; // dimension line: 1 to 4; extension line: its number
    double thickness = 0.0;
    int colour = 0;  // CATIA colour index, 0 the annotation's
    int texture = 0; // CATIA texture code
    int form = 0;    // 1 straight, 2 arc, 3 curve
    double points[6] = {};
};

// Component n (101: component 1 without a linked dimension's shift) with the
// measure flag (0: placeholder lengths in place of measured ones). -2 no
// values (angular), -4 no sub-record 163, -6 no such component, -7 type, -8 a
// type it does not draw, -9 standard, link place - 100, line parameters - 10,
// the builders - 20 to - 90.
int dr_cat_dim_line_geometry_v4(int position, int n, int measure, Line_Component_V4* c);

// Component n joined to the linked partner: geometry - 10, link place - 20,
// -2 no Index entry, -3 a broken link, -4 no partner slot, the partner's - 10.
int dim_line_component_v4(int position, int n, int measure, Line_Component_V4* c);

// Extension line n (for a text with leader, leader segment n): kind in/out,
// length x, overrun b, gap c. -2 no sub-record 163 (or a leader outside it),
// -4 no such line, count - 10, type - 20, single line - 30, link order - 40,
// owner - 50. Thickness and colour are set for a text with leader only.
struct Extension_Input_V4 {
    double x = 0.0, b = 0.0, c = 0.0;
};
int dr_cat_dim_extension_geometry_v4(int position, int n, int* kind, const Extension_Input_V4& in,
                                     double points[6], double* thickness, int* colour);

// Extension line component n with its style: type - 10, parameters - 20, -29
// the geometry.
int extension_line_component_v4(int position, int n, Line_Component_V4* c);

// The text orientation of 161: mode, reference and the stored angle
// (radians). -2, descriptor - 10, type - 20, standard - 30, -4 a type outside
// 1 to 6, -6 the variant query.
int dr_cat_dim_text_orientation_v4(int position, int* mode, int* reference, double* angle);

// The line a dimension's text follows: form 1 straight, 2 arc, its points
// (start, end, centre). The measure flag goes to the component. Type - 10,
// link place - 20, line count - 30, component - 40, extension count - 50,
// extension line - 60.
int dr_cat_dim_main_line_v4(int position, int measure, int* form, double points[6]);
// The line angle and the text angle (radians): orientation - 10 (the line
// angle untouched), line - 20 (the line angle keeps the caller's value,
// normalised).
int dr_cat_dim_text_angle_v4(int position, double* line_angle, double* text_angle);

// The angle of a line (form 1, start to end, turned to point towards +x, or
// +y when upright) or of the tangent at the middle of an arc (form 2); finite
// also for coincident points or a zero radius.
double dim_line_angle_v4(int form, const double points[6]);
// In [0, 2 pi) by remainder; below 1e-4 in magnitude, or not finite, 0.
double normalised_line_angle_v4(double angle);
