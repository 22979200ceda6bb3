// The plane data of a lightweight section: per plane its near and far origins, its axis direction
// and the start and end points along it, a box's six bounding planes, the thickness floor, the
// clip origin's adjustment and the cap colour's packing. Pure functions.
#pragma once

#include <cstdint>

#include "nx/read/model_views/section_bodies.h"

// A thickness below this is taken as none given: the slab gets SECTION_MIN_SLAB_MM instead.
constexpr double SECTION_THICKNESS_FLOOR = 0.01;
constexpr double SECTION_MIN_SLAB_MM = 0.2;
// An adjustment distance of this magnitude or less leaves the clip origin where it is.
constexpr double SECTION_ADJUST_MIN = 1e-5;
// The cap colour's kind for map_catia_colour: a packed RGB value.
constexpr int SECTION_CAP_COLOUR_KIND = 100;

// One plane of a section (model units): near origin O and normal N as the builder gives them,
// thickness t, far origin O2 = O - t N, direction D and the points A and B with B = A + t D (A
// the point of smaller x: D = -N, A = O, B = O2 when O2 lies at larger x, else D = N, A = O2,
// B = O).
struct Section_Plane {
    double origin[3] = {};
    double normal[3] = {};
    double thickness = 0;
    double far_origin[3] = {};
    double direction[3] = {};
    double start[3] = {};
    double end[3] = {};
};

// Millimetres per model unit of the part being read (1 until a part's units are known).
double section_unit_factor();
// The thickness, SECTION_MIN_SLAB_MM / unit_factor when below SECTION_THICKNESS_FLOOR.
double floored_section_thickness(double thickness, double unit_factor);
// The plane's far origin, direction and end points from its origin, normal and thickness.
Section_Plane make_section_plane(const double origin[3], const double normal[3], double thickness);
// The box of the planes X, Y, Z: bounding planes (B_k, N_k), (A_k, -N_k) for k = X, Y, Z, the
// directions D_k as rows, the thicknesses t_k.
Box_Section make_box_section(const Section_Plane planes[3]);
// origin + (distance_mm / unit_factor) normal when adjusting with |distance_mm| above
// SECTION_ADJUST_MIN, else origin.
void adjusted_clip_origin(const double origin[3], const double normal[3], bool adjust,
                          double distance_mm, double unit_factor, double out[3]);
// The packed RGB value of a colour of components 0..1: ((255 r x 256 + 255 g) x 256 + 255 b),
// computed in floating point and truncated once.
int packed_cap_colour(double red, double green, double blue);

// The rows a lightweight section puts on its view's slot (besides CLIP_PLANE_ORG and
// CLIP_PLANE_NORM of transform_attributes.h and SECTION_PLANE_ORIGIN of view_visibility.h).
constexpr int SECTION_CORNER_POINT_VALUES = 12;
constexpr int32_t GCO_ATTR_SECTION_PLANE_CORNERS_CODE = 201612016;
constexpr const char* GCO_ATTR_SECTION_PLANE_CORNERS_NAME = "SECTION_PLANE_CORNER_PTS";
constexpr int SECTION_EXTENT_VALUES = 6;
constexpr int32_t GCO_ATTR_SECTION_EXTENTS_CODE = 20161222;
constexpr const char* GCO_ATTR_SECTION_EXTENTS_NAME = "SECTION_EXTENTS";
// The extents' start: minimum at +SECTION_EXTENT_START, maximum at -SECTION_EXTENT_START.
constexpr double SECTION_EXTENT_START = 100000;
