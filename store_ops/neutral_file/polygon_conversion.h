// The polygon conversion that ends a neutral file read: the facets of marked facetted solids
// (CGR or textured fsols carrying attribute 46241) whose outer loop has more than three vertices
// become triangles. A convex loop without holes becomes the fan about its first vertex; a
// concave loop, or one with holes, is cut into triangles that cover the same area.
#pragma once

struct GCO_Block;
struct GCO_Data;

// The attribute that marks a CGR or textured fsol for the conversion.
constexpr int GCO_ATTR_POLYS_TO_TRIS = 46241;
// The read leg code of a model read from CATIA V4, whose polygons are kept.
constexpr int KVN_READ_LEG_CATIA_V4 = 1;

// The conversion over slots 0 to count-1 (fsols of type 28 with a header and an he_id of 0 or
// more); nothing with polys_to_tris_off or for a model whose read leg code is CATIA V4's.
void convert_polygons_to_tris(GCO_Data* slots, int count);
// Converts the fsol of slot id when fsol_polygon_check allows it.
void convert_fsol_polygons(GCO_Data* slots, int id);
// Whether the fsol of slot id is converted: a CGR or textured fsol carrying attribute 46241,
// which is then removed. A plain fsol is never converted; the first one of the run (each one
// with debug messages on) that holds a polygon is reported.
bool fsol_polygon_check(GCO_Data* slots, int id);

// The read leg code: the value of the last integer attribute 30313 of the first design slot.
// 0, or -1 (the code left alone) without a design slot, attributes or such an attribute.
int get_read_leg_code(const GCO_Block* block, int* code);
int find_read_leg_code(const GCO_Data* slots, int count, int* code);
bool is_catia_v4_read_leg(int code);

// Clears the run-wide notes of the conversion (the polygons-found message written, a plain fsol
// scanned), as a new run starts with them cleared.
void reset_polygon_conversion_notes();
