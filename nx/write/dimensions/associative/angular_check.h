// A created angular dimension read back and compared with the neutral one (its value, its arc's
// radius, its arrows), and the move of a far text towards the dimension arc before creation.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Dimension2;

constexpr int ANGULAR_CHECK_ACCEPTED = 0;
constexpr int ANGULAR_CHECK_VALUE = 1;
constexpr int ANGULAR_CHECK_RADIUS = 2;
constexpr int ANGULAR_CHECK_ARROWS = 3;

// ANGULAR_CHECK_*. drawing_offset is the drawing's minimum extent (x, y), which the creator took
// off the dimension's positions.
int check_created_angular_dim(const GCO_Dimension2* dimension, tag_t tag,
                              const double drawing_offset[2]);
// Pulls an origin (x, y) far from the dimension arc half-way towards it when the record has a
// leader; text_distance receives the origin's distance from the arc's centre (unset without an
// arc). Always 0.
int adjust_angular_text_origin(const GCO_Dimension2* dimension, double origin[2],
                               double* text_distance);
