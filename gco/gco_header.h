// Entity header, entity type codes and the record checks shared by every record.
#pragma once

#include <cstdint>

enum Gco_Entity_Type {
    GCO_EMPTY = 0,
    GCO_POINT = 1,
    GCO_CONIC = 2,
    GCO_STRING = 3,
    GCO_TEXT = 4,
    GCO_DESIGN_INSTANCE = 5,
    GCO_PCURVE = 6,
    GCO_PSURFACE = 7,
    GCO_TCYLINDER = 8,
    GCO_SREVOLUTION = 9,
    GCO_RSURFACE = 10,
    GCO_DIMENSION = 11,
    GCO_COMPLEX = 12,
    GCO_DESIGN = 13,
    GCO_DRAWING = 14,
    GCO_VIEW = 15,
    GCO_ESPACE = 16,
    GCO_KIND_HEADER = 17,
    GCO_KIND_RELATIONS = 18,
    GCO_KIND_ATTRIBUTES = 19,
    GCO_KIND_GENERATOR = 20,
    GCO_KIND_21 = 21,
    GCO_PLANE = 22,
    GCO_VERTEX = 23,
    GCO_EDGE = 24,
    GCO_FACE = 25,
    GCO_BREP = 26,
    GCO_OPEN_SOLID = 27,
    GCO_FSOL = 28,
    GCO_PSOL = 29,
    GCO_CSOL = 30,
    GCO_CYLINDER = 31,
    GCO_CONE = 32,
    GCO_SPHERE = 33,
    GCO_TORUS = 34,
    GCO_DETAIL = 35,
    GCO_DITTO = 36,
    GCO_DIMENSION2 = 37,
    GCO_XHATCH = 38,
    GCO_CST = 39,
    GCO_CONSTRAINT = 40,
    GCO_SKETCH = 41,
    GCO_EXPRESSION = 42,
    GCO_ANALYSIS = 43,
    GCO_COMP_CRV = 44,
    GCO_GROUP = 45,
    GCO_VIEW_3D = 46,
    GCO_FSOL2 = 47,
    GCO_MATERIAL = 48,
};

constexpr int GCO_MAX_ENTITY_TYPE = 48;

struct GCO_Header {
    uint8_t entity_type;
    int32_t layer_number;
    char realm;
    int32_t realm_id;
    char status;
    char visible;
    char usage;
};

// Modes: 600 all fields given, 601 type given with defaults, -1 as 601 with type 1, 0 all zero.
GCO_Header* create_entity_header(int mode, int entity_type, int layer_number, int realm, int status,
                                 int visible, int usage);
GCO_Header* copy_entity_header(GCO_Header* const* holder);
void free_entity_header(GCO_Header** holder);

// The holder is the address of the pointer that holds the record (any T**).
int check_gco_structure(int kind, const void* holder);
int check_null_structure(int kind, const void* holder);

// True, after reporting code 1 for the routine, when the holder holds a record whose leading
// record_type names another kind (a brep record serves types 26 and 27, a detail 35 and 45).
// A record_type of 0 is a record laid out by hand without its code and is accepted.
bool gco_wrong_kind(int kind, const void* holder, const char* routine);
