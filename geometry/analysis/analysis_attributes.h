// The attributes the solid tolerance analysis writes on the vertices, edges
// and faces of a B-rep solid: their codes and names, and small readers of a
// single value.
#pragma once

#include "gco/store/gco_block.h"

enum Analysis_Attribute_Code {
    ATTR_EDGE_TOL = 5001,
    ATTR_VERTEX_TOL = 5002,
    ATTR_FACE_EDGE_TOL = 5003,
    ATTR_VERTEX_CURVE_TOL = 5004,
    ATTR_EDGE_CURVE_LENGTH = 5010,
    ATTR_FACE_EDGE_ANGLES = 5020,
    ATTR_FACE_SLIVER_WIDTH = 5025,
    ATTR_FACE_EDGE_EDGE_WIDTH = 5026,
    ATTR_FACE_SELF_INTERSECT = 5030,
    ATTR_FACE_MIN_WIDTH = 5035,
    ATTR_FACE_SPLIT_DOMAINS = 5040,
    ATTR_EDGE_TYPE_AND_FORM = 5101
};

constexpr const char* ATTR_EDGE_TOL_NAME = "EDGE_TOL";
constexpr const char* ATTR_VERTEX_TOL_NAME = "VERTEX_TOL";
constexpr const char* ATTR_FACE_EDGE_TOL_NAME = "FACE_EDGE_TOL";
constexpr const char* ATTR_VERTEX_CURVE_TOL_NAME = "VERTEX_CURVE_TOL";
constexpr const char* ATTR_EDGE_CURVE_LENGTH_NAME = "EDGE_CURVE_LENGTH";
constexpr const char* ATTR_FACE_EDGE_ANGLES_NAME = "FACE_EDGE_ANGLES";
constexpr const char* ATTR_FACE_SLIVER_WIDTH_NAME = "FACE_SLIVER_WIDTH";
constexpr const char* ATTR_FACE_EDGE_EDGE_WIDTH_NAME = "FACE_EDGE_EDGE_WIDTH";
constexpr const char* ATTR_FACE_SELF_INTERSECT_NAME = "FACE_SELF_INTERSECT";
constexpr const char* ATTR_FACE_MIN_WIDTH_NAME = "FACE_MIN_WIDTH";
constexpr const char* ATTR_FACE_SPLIT_DOMAINS_NAME = "FACE_SPLIT_DOMAINS";
constexpr const char* ATTR_EDGE_TYPE_AND_FORM_NAME = "EDGE_TYPE_AND_FORM";

// EDGE_TYPE_AND_FORM: the edge class and its sides on its surfaces.
constexpr int EDGE_FORM_SHARP = 1;          // two faces meeting at an angle all along
constexpr int EDGE_FORM_TANGENT = 100;      // + 10 side on surface 1 + side on surface 2
constexpr int EDGE_FORM_PART_TANGENT = 200; // likewise
constexpr int EDGE_FORM_ONE_FACE = 1000;    // + side on its surface

// The first value of the first row with the code, when it is a real (an
// integer) row. 0, or -1 when there is none.
int first_real_attribute(GCO_Block* block, int id, int code, double* value);
int first_int_attribute(GCO_Block* block, int id, int code, int* value);
// Deletes the first row with the code. 1 when one was deleted, else 0.
int delete_first_attribute(GCO_Block* block, int id, int code);
