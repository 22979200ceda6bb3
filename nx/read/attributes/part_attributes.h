// Part-level information as attributes of the design (slot 0) or of a detail: the program
// version, the default view, the part's user attributes and expressions, its layer categories,
// the GD&T standard and the layer status. Each only adds rows.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct UF_ATTR_info_s;

// The attributes added (code, name).
constexpr int NX_ATTR_VERSION_CODE = 33300002;
constexpr const char* NX_ATTR_VERSION_NAME = "KW_ATTR_VERSION";
constexpr int NX_ATTR_DEF_VIEW_NAME_CODE = 20150213;
constexpr const char* NX_ATTR_DEF_VIEW_NAME_NAME = "DEF_VIEW_NAME";
constexpr int NX_ATTR_DEF_VIEW_HEID_CODE = 20150216;
constexpr const char* NX_ATTR_DEF_VIEW_HEID_NAME = "DEF_VIEW_HEID";
constexpr int NX_ATTR_USER_CODE = 0; // user attributes and expressions: the title as name
constexpr int NX_ATTR_LAYER_CATEGORY_CODE = 20309;
constexpr int NX_ATTR_GDT_STANDARD_CODE = 120906;
constexpr const char* NX_ATTR_GDT_STANDARD_NAME = "GDT_STANDARD";
constexpr int NX_ATTR_PART_LAYMASK_CODE = 20150422;
constexpr const char* NX_ATTR_PART_LAYMASK_NAME = "KW_GCO_PART_LAYMASK";
// GDT_STANDARD's values for NX's tolerancing standards 1, 2 and 3 (from NX_GDT_STANDARD_MIN);
// NX's other standards add none.
constexpr int NX_GDT_STANDARD_VALUES[] = {5303, 5301, 5302};

// KW_ATTR_VERSION (33300002); 0, or -2 when the slot has one.
int add_attr_version_ug(GCO_Data* slots, int gco_id, const char* version);
// DEF_VIEW_NAME (20150213) then DEF_VIEW_HEID (20150216): 1 added, 0 when the slot has either,
// -1 for no name.
int add_default_view_attrs_ug(const char* view_name, tag_t view, GCO_Data* slots, int gco_id);
// The object's user attributes as rows; 0, or -1 when NX cannot count them or the list's 16-bit
// row count left some out (an error line names them).
int read_user_attributes_ug(GCO_Data* slots, int gco_id, tag_t object, int* added);
// One user attribute as a row (flag 'u', code 0, the title): 0, or -1 for a kind not stored.
int add_user_attribute_ug(GCO_Data* slots, int gco_id, const UF_ATTR_info_s* info);
// The work part's expressions as text rows "name" = right-hand side; 0, or -1 after an NX
// exception or when the list's 16-bit row count left some out. The part tag serves only in
// messages. *added: the rows of the last group read.
int get_nx_part_expressions(GCO_Data* slots, int gco_id, tag_t part, int* added);
// One group's equations ("name=right-hand side") as text rows (flag 'u', code 0, the name cut to
// 79 characters); an equation without '=' is passed over, and so is a name that has a user row
// among the slot's first earlier_rows rows (those there before the expressions were read), so
// that a name a later group defines again gives a second row. The rows added; *full when the
// list's 16-bit row count ended the group (an error line).
int add_expression_group_rows(GCO_Data* slots, int gco_id, int earlier_rows,
                              const std::vector<std::string>& equations, bool* full);
// One row (20309) of 256 flags per layer category; 0, or -1 when memory runs out.
int read_layer_categories_ug(GCO_Data* slots, int gco_id, tag_t part, int* added);
// GDT_STANDARD (120906): 5303, 5301, 5302 for NX's standards 1, 2, 3; 0, or -1 when NX cannot
// give the standard. The tag is not used.
int add_gdt_standard_ug(tag_t part, GCO_Data* slots, int gco_id);
// KW_GCO_PART_LAYMASK of layers 1..256 (status 1, 2, 3 give 1); add_part_laymask_attr's result.
int add_layer_status_ug(GCO_Data* slots, int gco_id, tag_t part);
// 1 when the slot has the mask already, -1 when it is no design (13) or detail (35), else the
// store's result.
int add_part_laymask_attr(GCO_Data* slots, int gco_id, int count, const int* flags);
