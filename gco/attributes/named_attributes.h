// Attributes with fixed codes and names that readers, writers and the model
// checks exchange, and the small operations that add them to one slot.
#pragma once

#include <cstddef>
#include <cstdint>

struct GCO_Data;

// ---- generic adders
// Each builds a one-row list with create_attributes, merges it into the slot (add_attribute_record)
// and frees it: 0, or -1 when the list cannot be built or merged (a negative count, no slots, a
// negative id). A null text is stored as an empty text. The plain adders store flag 'u'; the
// _k_u adders the flag given, which must be ATTR_KNOWN or ATTR_UNKNOWN: any other writes three
// lines on the error channel and gives -1 (add_int_attribute_k_u: attributes.h).
int add_named_text_attribute(GCO_Data* slots, int id, int code, const char* name, const char* text);
int add_named_int_attribute(GCO_Data* slots, int id, int code, const char* name, int value);
int add_named_double_attribute(GCO_Data* slots, int id, int code, const char* name, double value);
int add_named_int_array_attribute(GCO_Data* slots, int id, int code, const char* name, int n,
                                  const int32_t* values);
int add_named_double_array_attribute(GCO_Data* slots, int id, int code, const char* name, int n,
                                     const double* values);
int add_text_attribute_k_u(GCO_Data* slots, int id, int code, const char* name, const char* text,
                           char flag);
int add_double_attribute_k_u(GCO_Data* slots, int id, int code, const char* name, double value,
                             char flag);
int add_int_arr_attribute_k_u(GCO_Data* slots, int id, int code, const char* name, int n,
                              const int32_t* values, char flag);

// ---- the entity's name: "TAG", code 1001, one text, flag 'k'
constexpr int32_t GCO_ATTR_TAG_CODE = 1001;
constexpr const char* GCO_ATTR_TAG_NAME = "TAG";

// Adds the TAG row: -2, without change, when the slot already has a row with code 1001 (of any
// type); -1 when it cannot be added; else 0.
int add_tag_attribute(GCO_Data* slots, int id, const char* text);
// Copies the text of the first TAG row (type 't') into buffer (size bytes, with its NUL): 0; -1
// when there is none or it does not fit (buffer then unchanged).
int get_tag_attribute(const GCO_Data* slots, int id, char* buffer, size_t size);
// A malloc'ed copy of the first TAG text, or null; the caller frees it.
char* dup_tag_attribute(const GCO_Data* slots, int id);

// ---- an entity's group: a text row named "SET", its value the group's name (the NX writer
// makes a group of each name; the NX reader names a PMI region's curves so)
constexpr int32_t ATTR_SET_NAME_CODE = 11001;
constexpr const char* ATTR_SET_NAME = "SET";

// ---- codes of the drafting attributes
// Extents box of a dimension2: 8 doubles, four 2D points.
constexpr int32_t GCO_ATTR_DIM_EXTENTS_CODE = 444445;
constexpr const char* GCO_ATTR_DIM_EXTENTS_NAME = "KW_ATTR_DIM_EXTENTS";
// One integer: the gco id of the dimension2 that carries the semantic data of this one.
constexpr int32_t GCO_ATTR_LINKED_DIM2_CODE = 30311;
// Stroked PMI: total length of the graphics, their centre of gravity, the annotation's text.
constexpr int32_t GCO_ATTR_PMI_POLYLINE_LEN_CODE = 201002021;
constexpr int32_t GCO_ATTR_PMI_POLYLINE_COG_CODE = 201002022;
constexpr int32_t GCO_ATTR_PMI_POLYLINE_UNICODE_CODE = 201002023;
constexpr const char* GCO_ATTR_PMI_POLYLINE_LEN_NAME = "PMI_POLYLINE_LEN";
constexpr const char* GCO_ATTR_PMI_POLYLINE_COG_NAME = "PMI_POLYLINE_COG";
constexpr const char* GCO_ATTR_PMI_POLYLINE_UNICODE_NAME = "PMI_POLYLINE_UNICODE";
// Names of a source annotation (one text each), and the marker that its datums' entity types
// go with it.
constexpr int32_t GCO_ATTR_ANNOTATION_NAME_CODE = 30101;
constexpr int32_t GCO_ATTR_ANNOTATION_USER_NAME_CODE = 30102;
constexpr int32_t GCO_ATTR_ASSOCIATED_TYPE_CODE = 30201;
// One integer (the code itself): the annotation's character spacing was refitted once.
constexpr int32_t GCO_ATTR_SPACING_ADJUSTED_CODE = 5430101;
constexpr const char* GCO_ATTR_SPACING_ADJUSTED_NAME = "adjusted";
// The faces a datum feature stands on, as "FACE,<id>,FACE,<id>...".
constexpr int32_t GCO_ATTR_AT_TYPE_CODE = 8884;
constexpr const char* GCO_ATTR_AT_TYPE_NAME = "AT-TYPE";

// Modification time text of the source object: flag 'u', one text value.
constexpr int32_t GCO_ATTR_MTIME_CODE = 20010904;
constexpr const char* GCO_ATTR_MTIME_NAME = "MTIME";

// Adds the MTIME row holding a copy of text (null is stored as an empty text).
// -2, without change, when the slot already has a row with that code (of any
// type); -1 when the slots are missing, the id is negative or the row cannot be
// built or merged; else 0.
int add_mtime_attribute(GCO_Data* slots, int id, const char* text);

// Attribute code of the part name the NX reader stores on a detail.
constexpr int32_t MPARTNAME_ATTRIBUTE_CODE = 21001;

// Copies the first text of the slot's first MPARTNAME attribute (type 't') into
// text (size bytes) and returns 0; -1 when the slot has no valid attribute list,
// no such attribute, or the name does not fit (text unchanged).
int get_mpartname_attribute(const GCO_Data* slots, int gco_id, char* text, size_t size);

// ---- codes of the view attributes the readers write and the writers read back
// A view_3d's layer visibility: one int flag per layer, layer L at L - 1, 1 visible.
constexpr int32_t KW_GCO_VIEW_3D_LAYMASK = 20141222;
// The per-view look of an entity ("ENT VIS ATTR"), flag 'k', letter 'i': eight 8-byte cells,
// ints but for the two parameters: the view's tag (ENT_VIS_ALL_VIEWS: every view), a segment,
// the start parameter (double), a segment, the end parameter (double), the font (-1
// unchanged, ENT_VIS_FONT_HIDDEN erased, up to ENT_VIS_FONT_MAX), the width code, the RGB
// colour (-1 unchanged).
constexpr int32_t GCO_ATTR_ENT_VIS_CODE = 2;
constexpr const char* GCO_ATTR_ENT_VIS_NAME = "ENT VIS ATTR";
constexpr int ENT_VIS_VALUE_COUNT = 8;
constexpr int ENT_VIS_ALL_VIEWS = -1;
constexpr int ENT_VIS_FONT_HIDDEN = 0;
constexpr int ENT_VIS_FONT_MAX = 7; // 1..7: an NX line font
