// Preparation of a gco block before it leaves the process: render (material) properties as
// attributes, facet point scaling, transform composition and colours passed on to the parts of
// a solid. The steps that need the geometry (edge simplification of B-rep solids, the members of
// groups moved once) are in output_prep_moves.h.
#pragma once

#include <cstdint>

#include "maths/vecmath.h"

struct GCO_Block;
struct GCO_Data;

// ---- material (render) properties: attributes of two values, a first value (the callers pass
// 100) and the property value; named by their code or their number 1 to 15.
constexpr int32_t GCO_MATERIAL_PROPERTY_BASE = 99991000;
enum Gco_Material_Property {
    GCO_AMBIENT_COLOUR = 1,
    GCO_DIFFUSE_COLOUR = 2,
    GCO_SPECULAR_COLOUR = 3,
    GCO_EMISSIVE_COLOUR = 4,
    GCO_SHININESS = 5,
    GCO_OPACITY = 6,
    GCO_AMBIENT_COEFF = 7,
    GCO_DIFFUSE_COEFF = 8,
    GCO_SPECULAR_COEFF = 9,
    GCO_TRANSPARENCY_COLOUR = 10,
    GCO_BUMP_INTENSITY = 11,
    GCO_BUMP_SOFTNESS = 12,
    GCO_REFLECTION = 13,
    GCO_REFRACTION_VALUE = 14,
    GCO_EMISSIVE_COEFF = 15,
};
// The first value the appearance inheritance gives every property.
constexpr int GCO_MATERIAL_FIRST_VALUE = 100;

struct Gco_Material_Property_Row {
    int number; // 1 to 15
    int32_t code;
    const char* name;
    char value_type; // 'i' colours, 'd' the others
};
// The property named by its number or its code; null outside the table.
const Gco_Material_Property_Row* gco_material_property(int property);
// Checks a shininess value: outside 0.0 to 1.0 "Shininess value %g outside ZID range 0.0 -
// 1.0\n" on the errors channel (the value is stored all the same).
void check_shininess_value(int property, double value);

// The property's value from the slot's rows with its code: a 'd' row gives its second double, and
// for the colour properties an 'i' row its second int; the last such row wins. 0, or -1 when
// there is none, the property is outside the table or the slot has no valid list.
int get_material_attribute(const GCO_Data* slots, int id, double* result, int property);
// Replaces the two values of the slot's row with the property's code (0), or adds the row, flag
// 'k' (1; "Failed to add attribute to ZID Entity\n" and -1 when it cannot be added). Colour
// properties hold ints (the value truncated), the others doubles. -1 outside the table.
int set_material_attribute(GCO_Data* slots, int id, int first, double value, int property);

// ---- whole-block helpers
// Every FACET_POINT row (code 241103) of every face gets its point (its first three values)
// multiplied by the factor. 0.
constexpr int32_t GCO_ATTR_FACET_POINT_CODE = 241103;
int scale_facet_point_attributes(GCO_Block* block, double factor);

// result = first, then second: 3x3 part first x second, translation first's translation times
// second's 3x3 part plus second's translation. result may be either argument. 0.
int compose_transform_matrix(const Transform4x3& second, const Transform4x3& first,
                             Transform4x3* result);

// The COLOUR (first, colour) on every face, face surface, edge (ids above 0) and edge curve of a
// brep or open solid: set where there is one, added otherwise. Other types are left alone.
void propagate_brep_colour(GCO_Block* block, int brep_id, int first, int colour);

// Usage letter marking a group member that has been transformed.
constexpr char GCO_USAGE_TRANSFORMED = 't';
constexpr char GCO_USAGE_USED = 'g';
