// Facetted solids written as NX facet models: a fsol (polygons split into triangles, or the
// triangle strips and fans of a CGR fsol) and a fsol2 (strips and fans grouped by face).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Fsol;
struct GCO_Fsol2;

// ZID attribute that marks a CGR fsol: code, name and first text value.
constexpr int FSOL_CGR_ATTR_CODE = 46238;
constexpr const char* FSOL_CGR_ATTR_NAME = "CGR_FLAG";
constexpr const char* FSOL_CGR_ATTR_VALUE = "CGR";
// Domain count of a CGR fan facet; kinds of fsol2 facets (any other kind is a strip).
constexpr int FSOL_CGR_FAN_DOMAINS = -2;
constexpr int FSOL2_STRIP = 2;
constexpr int FSOL2_FAN = 3;

// 0 with the facet model's tag; -1 with tag 0 when no model could be made or a facet has a wrong
// domain count (the model then stays unfinished in the part).
int create_fsol_ug(GCO_Data* slots, int count, int id, tag_t* tag);
int create_fsol2_ug(GCO_Data* slots, int count, int id, tag_t* tag);

// The triangles of one CGR strip or fan, and of one fsol2 strip. The status of the last facet
// added (a facet refused before NX is asked counts as -1).
int add_tristrip_facets_ug(const GCO_Fsol* fsol, int facet, tag_t model);
int add_fan_facets_ug(const GCO_Fsol* fsol, int facet, tag_t model);
int add_fsol2_tristrip_facets_ug(const GCO_Fsol2* fsol2, int facet, tag_t model);

// The packed 0xRRGGBB colour split into red, green and blue (0-255) and its nearest NX colour
// with that colour's name (name: room for NX_COLOR_NAME_MAX + 1). The status of the lookup.
int fsol2_colour_name_ug(int packed, int* red, int* green, int* blue, int* nx_colour, char* name);
