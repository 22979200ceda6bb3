// Further attributes with fixed codes and names: frame and dimension extents, stroked PMI data,
// facet points and face split tags, sewing tolerance and single face skins, exploded dittos, the
// body and facet association, mass and render properties, and the appearance a copied instance
// inherits. Every operation takes the slots and a gco id.
#pragma once

#include <cstdint>

#include "gco/attributes/transform_attributes.h"

struct GCO_Attributes;
struct GCO_Block;
struct GCO_Data;

constexpr int32_t GCO_ATTR_FRAME_EXTENTS_CODE = 30409;
constexpr int32_t GCO_ATTR_EXPLODED_CODE = 20160805;
constexpr const char* GCO_ATTR_EXPLODED_NAME = "KW_ATTR_EXPLODED";
constexpr int GCO_EXPLODED_VALUES = 13; // the view name, then 12 numbers of a 4x3 transform
constexpr int32_t GCO_ATTR_FACET_ASSOCIATION_CODE = 20110804;
constexpr const char* GCO_ATTR_FACET_ASSOCIATION_NAME = "KW_BODY_FACET_ASSOCIATION";
constexpr const char* GCO_ATTR_FACET_POINT_NAME = "FACET_POINT";
constexpr int32_t GCO_ATTR_FACE_SPLIT_LIST_CODE = 121203;
constexpr const char* GCO_ATTR_FACE_SPLIT_LIST_NAME = "FACE_SPLIT_LIST";
constexpr int32_t GCO_ATTR_SEWING_TOLERANCE_CODE = 70904;
constexpr const char* GCO_ATTR_SEWING_TOLERANCE_NAME = "SEWING_TOLERANCE";
constexpr int32_t GCO_ATTR_SINGLE_FACE_SKIN_CODE = 60904;
constexpr const char* GCO_ATTR_SINGLE_FACE_SKIN_NAME = "SINGLE_FACE_SKIN";
constexpr int GCO_MPROPS_CAPACITY = 20; // code and name in transform_attributes.h
constexpr int32_t GCO_ATTR_CSYS_TYPE_CODE = 10161121;
constexpr const char* GCO_ATTR_MATERIAL_NAME = "MATERIAL_NAME";
constexpr int GCO_DIM_EXTENTS_VALUES = 8;

// Frame extents of an annotation (code 30409): values 0 to 2 into p1, 3 to 5 into p2, from the
// first such row of doubles. 1, or 0 when there is none or it holds fewer than six values.
int get_frame_extents_attribute(const GCO_Data* slots, int id, double p1[3], double p2[3]);
// From the list's first row with code 444445 and type 'd': its 8 values (1), or 0 when it holds
// another number of values or there is none.
int get_dim_extents_attribute(const GCO_Attributes* list, double out[8]);
// The extents row of the slot gets the 8 values, or is appended. 0, or -1 after "Error: in
// malloc/realloc for KW_ATTR_DIM_EXTENTS attr\n".
int set_dim_extents_attribute(GCO_Data* slots, int id, const double values[8]);

// Length (PMI_POLYLINE_LEN) and centre (PMI_POLYLINE_COG) of a stroked PMI polyline, the last
// row of each winning. 1 when either was found, else 0.
int get_pmi_polyline_attributes(const GCO_Data* slots, int id, double* length, double centre[3]);
// A new copy (the caller frees it) of the PMI_POLYLINE_UNICODE text: 0, or -1 without it.
int get_pmi_polyline_unicode_attribute(const GCO_Data* slots, int id, char** text);
// A new copy of the first CSYS_TYPE text, or null.
char* dup_csys_type_attribute(const GCO_Data* slots, int id);

// FACET_POINT (241103): x, y, z of the point, then u, v. 0 or -1.
int add_facet_point_attribute(GCO_Data* slots, int id, const double point[3], const double uv[2]);
// Appends an NX face tag to the face's FACE_SPLIT_LIST (121203). 0; 1 (nothing stored) for a
// face without attributes; -1 when the list cannot grow.
int add_face_split_tag(GCO_Data* slots, int id, int tag);

// SEWING_TOLERANCE of a brep or open solid: its first value set, or the row added. 0, or -1 for
// another type or when it cannot be added.
int set_sewing_tolerance_attribute(GCO_Data* slots, int id, double tolerance);
// SINGLE_FACE_SKIN (value 0) on an open solid without one: 0; -2 when there is one; -1 for
// another type or when it cannot be added.
int add_single_face_skin_attribute(GCO_Data* slots, int id);

// The exploded placement of a ditto: the view name and the 12 numbers as texts ("%f"). 0, or -1
// for a slot that is no ditto or when the row cannot be appended.
int add_exploded_attribute(GCO_Data* slots, int id, const double values[12], const char* text);

// Brep and facet twins (KW_BODY_FACET_ASSOCIATION): the partner's NX tag on the slot. own_type
// decides where the slot has no header (26, 28 or 47), partner_type names the partner. 0 when
// added, 1 when the same tag was there, -1 on an invalid type or when it cannot be added.
int put_body_facet_association_attr(GCO_Data* slots, int id, int own_type, int partner_type,
                                    int tag);
// The partner's tag into *tag: 1; -1 stored and 0 without the attribute.
int get_body_facet_association(const GCO_Data* slots, int id, int* tag);
// The same question asked of a facetted solid: the tag of the body it was made from.
inline int get_fsol_solid_tag(const GCO_Data* slots, int id, int* tag)
{
    return get_body_facet_association(slots, id, tag);
}

// MPROPS (80001) with the n values: a row of n or more values replaced, a shorter one replaced by
// a new row. 0, or -1 (a row of more than 20 values, or when it cannot be stored).
int set_mass_property_attribute(GCO_Data* slots, int id, const double* values, int n);
// A render property row of two values (first, value), property by number or code, flag 'u' when
// given 'u' else 'k': 1 when added; 0 when a row with the code was there (only its flag set);
// -1 for a property outside the table or when it cannot be added.
int add_material_property_attribute(GCO_Data* slots, int id, int first, double value, int property,
                                    char flag);

// The colour, the render properties 5 to 9 and 1 to 4 and the MATERIAL_NAME of a source slot
// passed on to a copy of it (to every part of a copied solid for the colour). The result of the
// last colour or property step that ran, 0 when none ran.
int inherit_instance_appearance(const GCO_Data* source, int source_id, GCO_Block* target,
                                int target_id);

// Ascending, in place.
void sort_ints(int* values, int n);
