// The tracking of one body as its two walks share it: the attribute link (face_tracking.cpp)
// and the geometric fallbacks of faces and edges without the attribute
// (face_tracking_geometry.cpp).
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Point;

// A face or edge slot of the range under its he_id.
struct He_Slot {
    int kind; // GCO_FACE or GCO_EDGE
    int he_id;
    int id;
};

// A measurable '#' edge slot of the solid and the middle of its curve.
struct Edge_Middle {
    int id;
    double point[3];
};

// What one tracking call works out once, when first needed, for all the body's entities. Slots
// never gain a kind or an he_id during the call (an invalid one only becomes a point), so these
// stay a superset of what a walk of the range would meet; each slot is checked again when used.
struct Track_Cache {
    bool he_slots_built = false;
    std::vector<He_Slot> he_slots; // by kind, he_id, then id
    bool edges_swept = false;      // the invalid edge slots emptied
    bool middles_built = false;
    std::vector<Edge_Middle> middles; // by id
    std::vector<int> middles_by_x;    // positions in middles, by the middle's x
    bool part_scale_known = false;
    double part_scale = 0; // kernel units per part unit; 0 when the part's units are unknown
};

struct Track_Body {
    tag_t body;
    int definition; // of "KWL/HE_ID"
    int solid_id;
    GCO_Data* slots;
    int lowest, highest; // the solid's gco id range
    GCO_Point* origin;   // what an invalid slot is emptied into
    Track_Cache* cache;
};

// A face without the attribute: linked to the face slots its middle point lies on (within
// 0.0001 mm), else to the nearest one. ps_face is its kernel face.
void link_face_by_distance(const Track_Body& t, int ps_face, tag_t face);
// An edge without the attribute: named from the nearest '#' TAG edge within 0.01. ps_edge is
// its kernel edge.
void name_edge_by_distance(const Track_Body& t, int ps_edge, tag_t edge);
