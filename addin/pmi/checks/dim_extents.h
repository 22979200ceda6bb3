// The extent attributes of a dimension2's gco slot, and the rotation of a dimension2 by its base
// angle (so that its first text is horizontal). Rotations are about z, counter-clockwise, angles
// in radians.
//
//   KW_ATTR_DIM_EXTENTS     444445  8 doubles: corners (x0,y0) (x1,y0) (x0,y1) (x1,y1)
//   KW_ATTR_DIM_EXTENTS_ROT 444446  9 doubles: those corners rotated, then the angle
//   KW_ATTR_FRAME_EXTENTS   30409   6 doubles per frame: lower-left (x,y,z), upper-right (x,y,z)
#pragma once

struct GCO_Data;
struct GCO_Dimension2;

constexpr int DIM_EXTENTS_ROT_CODE = 444446;
constexpr const char* DIM_EXTENTS_ROT_NAME = "KW_ATTR_DIM_EXTENTS_ROT";
constexpr int DIM_EXTENTS_ROT_VALUES = 9;
constexpr const char* FRAME_EXTENTS_NAME = "KW_ATTR_FRAME_EXTENTS";
constexpr int FRAME_EXTENTS_VALUES = 6;

// Appends one frame's two points to the slot's frame extents (a new attribute when there is
// none). 0, or -1 after an error line when memory runs out (the slot keeps what it had).
int add_frame_extents_attribute(GCO_Data* slots, int id, const double lower_left[3],
                                const double upper_right[3]);

// Rotates the four corners of extents[0..7] by the angle (traced), sets extents[8] to the angle
// and stores the nine values. The result of set_rotated_dim_extents_attribute.
int rotate_dim_extents(GCO_Data* slots, int id, double angle, double extents[9]);

// The nine values replace those of the slot's first rotated-extents attribute (the result of
// set_real_attribute_values), or a new attribute is appended (0); -1 when memory runs out.
int set_rotated_dim_extents_attribute(GCO_Data* slots, int id, const double values[9]);

// Rotates the texts (absolute sub-text origins away from zero, text origins), graphics and
// termination symbols by the angle and clears the base angles. 1 when rotated; 0 for a dimension
// without texts, or when the angle and the first text's base angle differ in magnitude by more
// than 0.001 (reported, nothing changed).
int rotate_dim2_by_angle(GCO_Dimension2* d, double angle);
