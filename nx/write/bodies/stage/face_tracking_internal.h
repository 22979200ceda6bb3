// The tracking of one body as its two walks share it: the attribute link (face_tracking.cpp)
// and the geometric fallbacks of faces and edges without the attribute
// (face_tracking_geometry.cpp).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Point;

struct Track_Body {
    tag_t body;
    int definition; // of "KWL/HE_ID"
    int solid_id;
    GCO_Data* slots;
    int lowest, highest; // the solid's gco id range
    GCO_Point* origin;   // what an invalid slot is emptied into
};

// A face without the attribute: linked to the face slots its middle point lies on (within
// 0.0001 mm), else to the nearest one. ps_face is its kernel face.
void link_face_by_distance(const Track_Body& t, int ps_face, tag_t face);
// An edge without the attribute: named from the nearest '#' TAG edge within 0.01.
void name_edge_by_distance(const Track_Body& t, tag_t edge);
