// The V4 model of the v4tohost associative dimension tests: a draft "SHEET" with one view "FRONT"
// of plane 1 (scale 1, its plane origin at SHEET_TR on the sheet), and on the plane two points
// with a horizontal distance between them, a circle with a radius dimension on it and two lines
// meeting at ANGLE_AT with the angle between them dimensioned. Every dimension names its
// geometry as parents, so that its datums are the written objects of that geometry.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/catia4/catia4_model_builder.h"

namespace host_assoc_models {

constexpr double PI = 3.14159265358979323846;
constexpr int V4_DRAW_POINT = 80, V4_DRAW_LINE = 81, V4_DRAW_CIRCLE = 82;
// The dimension kinds used: a distance between two witness lines, an outer radius, an angle
// between two lines.
constexpr int DISTANCE_STYPE = 17, RADIUS_STYPE = 85, ANGLE_STYPE = 64;

constexpr double SHEET_TR[2] = {50, 40};
constexpr double VIEW_CLIP[4] = {0, 250, 0, 200};

// The points and their distance along x.
constexpr double POINT_A[2] = {10, 20};
constexpr double DISTANCE = 40;
// The circle.
constexpr double CIRCLE_AT[2] = {120, 40};
constexpr double RADIUS = 15;
// The lines: from ANGLE_AT along x, and at ANGLE to it, each LINE_LENGTH long.
constexpr double ANGLE_AT[2] = {20, 100};
constexpr double ANGLE = PI / 6;
constexpr double LINE_LENGTH = 50;
// The decimals each value is written with.
constexpr int DECIMALS = 2;

// A draw line from (x, y) along the direction a: its normal (-sin a, cos a), its distance from
// the origin along that normal, and its ends' parameters along (cos a, sin a) from the foot.
inline Bytes draw_line(double x, double y, double a, double length, Catia4Flavour f)
{
    const double nx = -std::sin(a), ny = std::cos(a);
    const double t0 = x * std::cos(a) + y * std::sin(a);
    return model_doubles({nx, ny, x * nx + y * ny, t0, t0 + length}, f);
}

inline uint32_t add_distance(Catia4Builder& b)
{
    const uint32_t a =
        catia4_add_element(b, catia4_draw_entry(V4_DRAW_POINT, 1),
                           {{2, model_doubles({POINT_A[0], POINT_A[1]}, b.flavour)}});
    const uint32_t c =
        catia4_add_element(b, catia4_draw_entry(V4_DRAW_POINT, 1),
                           {{2, model_doubles({POINT_A[0] + DISTANCE, POINT_A[1]}, b.flavour)}});
    Catia4DimBlock d;
    d.stype = DISTANCE_STYPE;
    d.format = DECIMALS;
    d.origin[0] = POINT_A[0];
    d.origin[1] = POINT_A[1] + 10;
    d.values = {DISTANCE};
    d.witness = {{2, 10}};
    d.text_cells = {{1, DISTANCE / 2}};
    return catia4_add_element(
        b, catia4_dimension_entry(d.stype, 1, {catia4_entry_of(b, a), catia4_entry_of(b, c)}),
        {{2, catia4_dimension_block(d, b.flavour)}});
}

// The radius on its circle; a free text given is placed by the placement byte (1 before, 2 after
// the value).
inline uint32_t add_radius(Catia4Builder& b, const std::string& free_text = "", int place = 0)
{
    const uint32_t c = catia4_add_element(
        b, catia4_draw_entry(V4_DRAW_CIRCLE, 1),
        {{2, model_doubles({CIRCLE_AT[0], CIRCLE_AT[1], RADIUS, 0, 2 * PI}, b.flavour)}});
    Catia4DimBlock d;
    d.stype = RADIUS_STYPE;
    d.format = DECIMALS;
    d.origin[0] = CIRCLE_AT[0] + RADIUS * std::cos(PI / 9);
    d.origin[1] = CIRCLE_AT[1] + RADIUS * std::sin(PI / 9);
    d.theta = PI / 9;
    d.at20 = 5;
    d.values = {RADIUS};
    if (!free_text.empty()) {
        d.free_texts = {free_text};
        d.places[0] = place;
    }
    return catia4_add_element(b, catia4_dimension_entry(d.stype, 1, {catia4_entry_of(b, c)}),
                              {{2, catia4_dimension_block(d, b.flavour)}});
}

inline uint32_t add_angle(Catia4Builder& b)
{
    const uint32_t l1 =
        catia4_add_element(b, catia4_draw_entry(V4_DRAW_LINE, 1),
                           {{2, draw_line(ANGLE_AT[0], ANGLE_AT[1], 0, LINE_LENGTH, b.flavour)}});
    const uint32_t l2 = catia4_add_element(
        b, catia4_draw_entry(V4_DRAW_LINE, 1),
        {{2, draw_line(ANGLE_AT[0], ANGLE_AT[1], ANGLE, LINE_LENGTH, b.flavour)}});
    Catia4DimBlock d;
    d.stype = ANGLE_STYPE;
    d.origin[0] = ANGLE_AT[0];
    d.origin[1] = ANGLE_AT[1];
    d.format = 1; // decimal degrees with the decimals below
    d.decimals = DECIMALS;
    d.radius = 30;
    d.values = {ANGLE};
    return catia4_add_element(
        b, catia4_dimension_entry(d.stype, 1, {catia4_entry_of(b, l1), catia4_entry_of(b, l2)}),
        {{2, catia4_dimension_block(d, b.flavour)}});
}

inline Bytes assoc_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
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
    add_distance(b);
    add_radius(b);
    add_angle(b);
    return catia4_file_bytes({catia4_structure(b)});
}

} // namespace host_assoc_models
