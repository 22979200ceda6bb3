// The NX user attributes of an object read into rows of a slot's attribute list: the object's own
// (or its feature's for some object types), arrays as one row, and a linked body's source's.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct UF_ATTR_info_s;
struct UF_ATTR_iterator_s;

// Objects whose feature's attributes never stand in for their own: NX's type 68 and a part
// occurrence (UF_component_type, UF_part_occurrence_subtype).
constexpr int NX_ATTR_NO_FEATURE_TYPE = 68;

// The object's NX user attributes (or, for the types is_attribute_feature_type_ug names, its
// feature's) appended as rows; 0, or -1 when NX cannot count them or the list's 16-bit count
// left some out (an error line names them).
int get_ug_attr(GCO_Data* slots, int gco_id, tag_t tag, int* added);
// The array in info and the attributes after it of the same title as one row; leaves the first
// attribute after the array in info (or none). 0, or -1 for a kind not known.
int read_attribute_array_ug(GCO_Data* slots, int gco_id, UF_ATTR_info_s* info,
                            UF_ATTR_iterator_s* iterator, tag_t tag);
// The source body's user attributes onto the slot: the number added (-1 when NX cannot count).
int read_linked_body_attributes_ug(GCO_Data* slots, int gco_id, tag_t source_body, int* added);
// 1 for the NX types whose feature's attributes stand in for their own (3, 5, 6, 9, 134, 196,
// 197), else 0.
int is_attribute_feature_type_ug(int nx_type);
