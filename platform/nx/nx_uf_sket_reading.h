// What the sketch reader asks of a sketch: its information (subtype, name, csys and its twelve
// values), features, geometry, dimensions and geometric constraints as stored, and the drafting
// preferences a sketch dimension was made with. The rules of nx_uf.h's opening hold
// (journalled, injectable); a dead tag or an object of another kind answers non-zero.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sket.h"

// --- The sketch, its features and geometry.
// Subtypes of a sketch (UF_sketch_type), NX's own numbers: a sketch made by
// UF_SKET_initialize_sketch is a current one; the older and the extracted kinds come only from
// the fixture nx_set_sketch_subtype (saved with the part).
constexpr int NX_pre_v13_sketch_subtype = 0;
constexpr int UF_v13_sketch_subtype = 1;
constexpr int NX_extracted_sketch_subtype = 2;
// The twelve values of a sketch's coordinate system: its x, y and z axis rows, then its origin.
constexpr int NX_SKET_CSYS_VALUES = 12;
constexpr int NX_SKET_CSYS_ORIGIN = 9; // where the origin starts
struct UF_SKET_info_s {
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int subtype = 0;
    tag_t csys_tag = NULL_TAG; // ours: none (a sketch is placed by its matrix alone)
    double csys[NX_SKET_CSYS_VALUES] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};
using UF_SKET_info_t = UF_SKET_info_s;

// The alive sketch's name, subtype, coordinate system object and values (z = x cross y); a sketch
// of any loaded part.
int UF_SKET_ask_sketch_info(tag_t sketch, UF_SKET_info_t* info);
// A new list (UF_MODL_delete_list it) of the alive features made from the sketch: those that
// take its sketch feature as an input, in creation order; empty when none does.
int UF_SKET_ask_sketch_features(tag_t sketch, uf_list_p_t* features);
// The sketch's alive members in the order added (UF_free the array; null for none).
int UF_SKET_ask_geoms_of_sketch(tag_t sketch, int* count, tag_t** geoms);
// Fixture: the sketch's subtype (NX_pre_v13_sketch_subtype, UF_v13_sketch_subtype,
// NX_extracted_sketch_subtype; another NX_status_bad_value), saved with its part.
int nx_set_sketch_subtype(tag_t sketch, int subtype);

// --- Dimensions, constraints and dimension preferences.
// The sketch's dimensions (geometric constraints) in creation order: a new array (UF_free it;
// null when there are none). NX_status_wrong_type for another object.
int UF_SKET_ask_dimensions_of_sketch(tag_t sketch, int* count, tag_t** dimensions);
int UF_SKET_ask_geo_cons_of_sketch(tag_t sketch, int* count, tag_t** constraints);
// A dimension of the sketch as stored: its type (17-23, 36), its two objects (a distance given
// one curve: its first and last end points; a dimension of one object: the second NULL_TAG with
// UF_SKET_assoc_type_none), its origin and expression (a script's `answer:` gives the type).
// NX_status_wrong_type for a dimension of another sketch or a geometric constraint.
int UF_SKET_read_dimension(tag_t sketch, tag_t dimension, UF_SKET_con_type_t* type,
                           UF_SKET_dim_object_t* object1, UF_SKET_dim_object_t* object2,
                           double origin[3], tag_t* expression);
// A geometric constraint of the sketch as stored: its type and a new array of its geometries
// (UF_free it; a script's `answer:` gives the type). NX_status_wrong_type for one of another
// sketch or a dimension.
int UF_SKET_read_geometric_constraint(tag_t sketch, tag_t constraint, UF_SKET_con_type_t* type,
                                      int* count, UF_SKET_con_geom_t** geoms);
// The drafting preferences a drafting object keeps (UF_DRF_ask_preferences' arrays and symbols):
// those in force when it was made, as UF_DRF_set_object_preferences changed them since; of a
// dimension, drafting aid or sketch dimension. NX_status_not_found for one that kept none (an
// older part file, a note), NX_status_wrong_type for another object.
int UF_DRF_ask_object_preferences(tag_t object, int integers[NX_DRF_INTEGER_PREFERENCES],
                                  double reals[NX_DRF_REAL_PREFERENCES], char* radius_symbol,
                                  char* diameter_symbol);
