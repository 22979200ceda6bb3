// The V4 model of the v4tohost dimension tests: a draft "SHEET" with one view "FRONT" of plane 1
// (scale 1, its plane origin at SHEET_TR on the sheet), and on the plane an ISO distance
// dimension, an ISO angle dimension and three draw arrows, each of its own colour; in the model a
// point carrying a 3D text. The dimensions are read into the drawing (dim_draw_realm): their
// positions are those of the plane moved by SHEET_TR.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/catia4/catia4_model_builder.h"

namespace host_dimension_models {

constexpr double PI = 3.14159265358979323846;

// V4 element types and the flags of an element shown with attributes of its own.
enum V4_Element_Type { V4_POINT = 1, V4_DRAW_POINT = 80, V4_DRAW_ARROW = 100 };
constexpr int OWN_ATTRIBUTES = 0x84;
// The draw arrow secondary types the model uses.
enum V4_Arrow_Stype { ARROW_CLOSED = 11, ARROW_CLOSED_CIRCLE = 17, ARROW_X = 21 };
// The V4 default colour table's fixed colours.
enum V4_Colour { V4_RED = 2, V4_GREEN = 3, V4_BLUE = 4, V4_YELLOW = 5 };

// The view's plane origin on the sheet.
constexpr double SHEET_TR[2] = {50, 40};
// The view's window on the sheet (x min, x max, y min, y max): every dimension lies inside it,
// and two drawn points far outside it make the view show more than the window, so that the
// drawing's lower left corner is the window's.
constexpr double VIEW_CLIP[4] = {20, 220, 10, 160};
constexpr double DRAWING_CORNER[2] = {VIEW_CLIP[0], VIEW_CLIP[2]};
constexpr double FAR_POINTS[2][2] = {{-100, -100}, {300, 300}};

// The distance dimension: from DISTANCE_AT along x, DISTANCE long.
constexpr double DISTANCE_AT[2] = {10, 20};
constexpr double DISTANCE = 40;
constexpr double WITNESS_LENGTH = 8;
// The angle dimension: its centre, radius and a quarter turn from the x axis.
constexpr double ANGLE_AT[2] = {20, 60};
constexpr double ANGLE_RADIUS = 15;
// A draw arrow: where its line starts, its direction (radians) and length.
struct Draw_Arrow {
    int stype;
    double x, y, angle, length;
    int colour;
};
inline const std::vector<Draw_Arrow>& draw_arrows()
{
    static const std::vector<Draw_Arrow> arrows = {
        {ARROW_CLOSED, 120, 20, PI / 2, 10, V4_RED},
        {ARROW_CLOSED_CIRCLE, 140, 20, 0, 10, V4_BLUE},
        {ARROW_X, 120, 60, PI, 10, V4_YELLOW},
    };
    return arrows;
}
// The 3D text on the model point.
constexpr const char* MODEL_TEXT = "MODEL";

// The entry holds the colour's index in the table less one.
inline Catia4Entry coloured(Catia4Entry e, int colour)
{
    e.flags = OWN_ATTRIBUTES;
    e.colour = colour - 1;
    return e;
}

inline void add_distance(Catia4Builder& b)
{
    Catia4DimBlock d;
    d.stype = 17; // a distance between two witness lines
    d.origin[0] = DISTANCE_AT[0];
    d.origin[1] = DISTANCE_AT[1];
    d.values = {DISTANCE};
    d.witness = {{2, WITNESS_LENGTH}};
    d.text_cells = {{1, DISTANCE / 2}};
    catia4_add_element(b, coloured(catia4_dimension_entry(d.stype, 1), V4_RED),
                       {{2, catia4_dimension_block(d, b.flavour)}});
}

inline void add_angle(Catia4Builder& b)
{
    Catia4DimBlock d;
    d.stype = 64; // an angle between two lines
    d.origin[0] = ANGLE_AT[0];
    d.origin[1] = ANGLE_AT[1];
    d.format = 0; // decimal degrees
    d.radius = ANGLE_RADIUS;
    d.values = {PI / 2};
    catia4_add_element(b, coloured(catia4_dimension_entry(d.stype, 1), V4_GREEN),
                       {{2, catia4_dimension_block(d, b.flavour)}});
}

inline void add_arrows(Catia4Builder& b)
{
    for (const Draw_Arrow& a : draw_arrows()) {
        Catia4Entry e = coloured(catia4_draw_entry(V4_DRAW_ARROW, 1), a.colour);
        e.stype = a.stype;
        catia4_add_element(
            b, e, {{2, catia4_arrow_record(a.x, a.y, a.angle, a.length, 1.0, 0, 0, b.flavour)}});
    }
}

inline void add_model_text(Catia4Builder& b)
{
    Catia4Text3d t;
    t.chars = MODEL_TEXT;
    t.position[0] = 5;
    t.position[1] = 6;
    t.position[2] = 7;
    Catia4Entry e = coloured(catia4_typed_entry(V4_POINT), V4_GREEN);
    Bytes block = catia4_text3d_block(t, b.flavour);
    catia4_add_element(b, e, {{2, model_doubles({5, 6, 7}, b.flavour)}, {4, block}});
}

// The model text, plane 1 with the dimension defaults, the sheet "SHEET" with its view "FRONT" and
// the far points: what the dimension models are drawn on. The sheet's draft.
inline Catia4Draft add_sheet_with_front_view(Catia4Builder& b)
{
    add_model_text(b);
    std::vector<Catia4Plane> planes(1);
    planes[0].number = 1;
    catia4_add_planes(b, planes);
    catia4_add_misc_record(b, 1, {{2, catia4_dimension_defaults(Catia4DimDefaults{}, b.flavour)}});
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View v;
    v.plane = 1;
    v.name = "FRONT";
    v.tr[0] = SHEET_TR[0];
    v.tr[1] = SHEET_TR[1];
    for (int k = 0; k < 4; ++k) v.clip[k] = VIEW_CLIP[k];
    catia4_add_view(b, d, v);
    for (const auto& p : FAR_POINTS)
        catia4_add_element(b, catia4_draw_entry(V4_DRAW_POINT, 1),
                           {{2, model_doubles({p[0], p[1]}, b.flavour)}});
    return d;
}

inline Bytes dimension_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    add_sheet_with_front_view(b);
    add_distance(b);
    add_angle(b);
    add_arrows(b);
    return catia4_file_bytes({catia4_structure(b)});
}

} // namespace host_dimension_models
