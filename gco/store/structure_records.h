// Structure and annotation records: design, espace, detail and group, ditto, text, material.
#pragma once

#include <cstdint>

#include "gco/store/attributes.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Design {
    int32_t record_type; // 13
    char* name;
    char read_leg_code; // 6 CATIA V4 reader, 5 NX reader, 0 not recorded
    int32_t creation_date;
    int32_t last_modification_date;
    double units;
};

struct GCO_Espace {
    int32_t record_type; // 16
    char* name;
    Vec3 offset;
    Vec3 scale;
    Mat3 mapping;
};

struct GCO_Detail {
    int32_t record_type; // 35, or 45 for a group
    int32_t num_ents;
    int32_t* ents;
};

struct GCO_Ditto {
    int32_t record_type; // 36
    int32_t detail_id;
    double scale;
    Mat3 matrix; // p maps to p.matrix
    Vec3 offset;
};

struct Text_Line {
    int32_t nchars;
    int32_t* gco_chars;
};

struct GCO_Text_Params {
    char justification;
    char vjustification;
    char proportional;
    char mirror;
    double height;
    double thickness;
    double slant;
    double width;
    double base_angle;
    double line_spacing;
    double inter_char_spacing;
};

constexpr int GCO_FONT_NAME_SIZE = 20;

struct GCO_Text {
    int32_t record_type; // 4
    int32_t nlines;
    Text_Line* string;
    Vec3 origin;
    GCO_Text_Params params;
    Mat3 orient;
    int32_t font_id;
    char font_name[GCO_FONT_NAME_SIZE];
};

struct GCO_Material_parameter {
    char unknown;
    int32_t type;
    char* ctype;
    char format; // 'c', 'd', 'f', 'i', 's', 't'
    int16_t numitems;
    GCO_Value_Cell* item;
};

struct GCO_Material {
    int32_t record_type; // 48
    char* name;
    char* family;
    int16_t type;
    int32_t num_analysis_parameters;
    GCO_Material_parameter** analysis;
    int32_t num_render_parameters;
    GCO_Material_parameter** render;
};

// NUM_ALLOC: allocated size of a detail's member list.
constexpr int GCO_ATTR_NUM_ALLOC = 50704;

// create_design: 900 name, read_leg_code, creation_date, last_modification_date, units.
GCO_Design* create_design(int mode, ...);
// create_espace: 1800 name, offset x, y, z, scale x, y, z, const double *mapping (9).
GCO_Espace* create_espace(int mode, ...);
// create_detail: 2700 / 2701 num_ents, const int32_t *ids; 0, -1 empty 35; 2, -2 empty 45.
GCO_Detail* create_detail(int mode, ...);
// create_ditto: 2710 detail_id, scale, const double * (matrix 9 then offset 3).
GCO_Ditto* create_ditto(int mode, ...);
// create_text: 500 nlines, origin x, y, z, justification, vjustification, proportional, mirror,
// height, thickness, slant, width, base_angle, line_spacing, inter_char_spacing, font_id,
// const char *font_name.
GCO_Text* create_text(int mode, ...);
// create_material: 3501 / 3502 name, family, type, n analysis, parameter array, n render, array.
GCO_Material* create_material(int mode, ...);
// create_material_parameter: 3601 unknown, type, ctype, format, numitems, const void *values;
// 3602 const GCO_Material_parameter *.
GCO_Material_parameter* create_material_parameter(int mode, ...);

GCO_Design* copy_design(GCO_Design* const* holder);
GCO_Espace* copy_espace(GCO_Espace* const* holder);
GCO_Detail* copy_detail(GCO_Detail* const* holder);
GCO_Ditto* copy_ditto(GCO_Ditto* const* holder);
GCO_Material* copy_material(GCO_Material* const* holder);

void free_design(GCO_Design** holder);
void free_espace(GCO_Espace** holder);
void free_detail(GCO_Detail** holder);
void free_ditto(GCO_Ditto** holder);
void free_text(GCO_Text** holder);
void free_material(GCO_Material** holder);
void free_material_parameter(GCO_Material_parameter** holder);

int create_detail_for_slot(GCO_Data* slots, int slot, GCO_Detail* const* holder);
int get_num_alloc_attribute(GCO_Data* slots, int slot, int* out);
int set_num_alloc_attribute(GCO_Data* slots, int slot, int value);
int transform_ditto(GCO_Ditto** holder, const Transform4x3& t, const Mat3& r, double s);

bool design_equal(const GCO_Design* a, const GCO_Design* b);
bool espace_equal(const GCO_Espace* a, const GCO_Espace* b);
bool detail_equal(const GCO_Detail* a, const GCO_Detail* b);
bool ditto_equal(const GCO_Ditto* a, const GCO_Ditto* b);
bool text_equal(const GCO_Text* a, const GCO_Text* b);
bool material_equal(const GCO_Material* a, const GCO_Material* b);
bool material_parameter_equal(const GCO_Material_parameter* a, const GCO_Material_parameter* b);
