// The attributes in which the reader records what each model view shows: per entity and view a
// state row, per view its entity bit mask and layer flags, and the few single-purpose rows the
// view readers write (section plane text, opacity, disclosure). The operations that write, find
// and print them; the view passes and the cutting plane reader share them.
#pragma once

#include <cstdint>
#include <vector>

#include "gco/attributes/named_attributes.h"      // KW_GCO_VIEW_3D_LAYMASK, GCO_ATTR_ENT_VIS_CODE
#include "gco/copy/block_copy_rules.h"            // GCO_ATTR_VIEW_VISIBLE_PMI_CODE
#include "gco/store/attributes.h"                 // GCO_ATTR_MASK_CODE
#include "nx/read/entities/pending_view_passes.h" // print_view_visibility_bits_ug

struct GCO_Data;
struct GCO_Detail;

// ---- the rows (the bit mask is the store's code GCO_ATTR_MASK_CODE, the layer flags
// KW_GCO_VIEW_3D_LAYMASK, the per-view look GCO_ATTR_ENT_VIS_CODE, the PMI cross references
// GCO_ATTR_VIEW_VISIBLE_PMI_CODE)
// Three ints in 8-byte cells: the view's gco id, its NX tag and the entity's View_Vis_State.
constexpr int32_t GCO_ATTR_3D_VIEW_VIS_CODE = 20150109;
constexpr const char* GCO_ATTR_3D_VIEW_VIS_NAME = "KW_GCO_OBJ_3D_VIEW_VIS";
constexpr int VIEW_VIS_VALUE_COUNT = 3;
constexpr const char* VIEW_ENT_VIS_BITMASK_NAME = "VIEW ENT VIS BITMASK";
constexpr const char* VIEW_VISIBLE_PMI_NAME = "view_visible_pmi";
// Three reals on the view_3d of a section view: the origin of its section plane.
constexpr int32_t GCO_ATTR_SECTION_PLANE_ORIGIN_CODE = 20161220;
constexpr const char* GCO_ATTR_SECTION_PLANE_ORIGIN_NAME = "SECTION_PLANE_ORIGIN";
// One text on a cutting plane symbol: the symbol's text.
constexpr int32_t GCO_ATTR_SECTION_PLANE_TEXT_CODE = 20161221;
constexpr const char* GCO_ATTR_SECTION_PLANE_TEXT_NAME = "KW_ATTR_SECTION_PLANE_TEXT";
// Three ints on a view_3d: its gco id, its NX tag, 1 when published for disclosure, else 0.
constexpr int32_t GCO_ATTR_PUBLISH_FOR_DISCLOSURE_CODE = 20200127;
constexpr const char* GCO_ATTR_PUBLISH_FOR_DISCLOSURE_NAME = "KW_ATTR_PUBLISH_FOR_DISCLOSURE";

// The third value of a GCO_ATTR_3D_VIEW_VIS_CODE row.
enum View_Vis_State {
    VIEW_VIS_HIDDEN = 0,
    VIEW_VIS_VISIBLE = 1,
    VIEW_VIS_VIEW_DEPENDENT = 2, // a view-dependent entity, PMI shown in the view, a cutting plane
};
// No row for the view (get_3d_view_vis_state).
constexpr int VIEW_VIS_NO_STATE = -1;
// tg_id of a view_3d that stands for a section (clip or slice) view.
constexpr int32_t VIEW_3D_SECTION_TG_ID = -999;

// ---- the view's entity bit mask: the two cells of its row, not owned. nbits ids, gco id i the
// bit 0x80 >> (i % 8) of byte i / 8; bytes holds (nbits + 8) / 8 bytes (the store's spare bit
// nbits included). Ids at or past nbits are slots made after the mask was built: never marked,
// and read as clear.
struct View_Bits {
    int32_t nbits = 0;
    unsigned char* bytes = nullptr;
};

// The mask of a row of code GCO_ATTR_MASK_CODE; an empty one (no bits) for any other row or a
// row without a buffer or with a negative count.
View_Bits view_bits_of_row(const GCO_Attribute& row);
// The first mask row of the view slot; empty when it has none.
View_Bits find_view_bits(const GCO_Data* slots, int view_id);
// True when the bit of id is set; false for an id outside 0 .. nbits - 1 or an empty mask.
bool view_bit_is_set(const View_Bits& bits, int id);
// Sets the bit of id: true, or false (nothing written) for an id outside 0 .. nbits - 1 or an
// empty mask.
bool set_view_bit(const View_Bits& bits, int id);

// The view's layer flags, flags[L - 1] for layer L (1 visible): the values of its first
// KW_GCO_VIEW_3D_LAYMASK row, or NX_LAYER_MAX flags all 1 when it has no such row or the row
// holds no values. true when a row with values was found.
bool view_3d_layer_flags(GCO_Data* slots, int view_id, std::vector<int>* flags);

// ---- the rows and the slots they name
// The three values of the slot's attribute row (a GCO_ATTR_3D_VIEW_VIS_CODE row): true, or false
// for a row of another kind or with fewer than three int values.
bool read_view_vis_row(GCO_Data* slots, int id, int row, int32_t values[VIEW_VIS_VALUE_COUNT]);
// The group detail of a cutting plane symbol (a dimension2 of kind DIM2_CUTTING_PLANE) in slot
// id: the record of the slot its tg_id names when that is a group (type 45) in use with members;
// else null. id must be a slot in use.
const GCO_Detail* cutting_plane_group_of(int count, const GCO_Data* slots, int id);

// ---- the operations
// Records the entity's state for the view (view_id, view_tag): 0 when the row was added (for a
// cutting plane symbol also to its group detail and members), 1 when the entity already has a
// row for the view (its state is kept), -1 for ids outside 0 .. count - 1 or no slots.
int set_3d_view_vis_attribute(int count, GCO_Data* slots, int id, int view_id, int view_tag,
                              int state);
// The state the entity's first row for the view records; VIEW_VIS_NO_STATE when none.
int get_3d_view_vis_state(GCO_Data* slots, int id, int view_id);
// 0 and *out the first gco id from start up to count - 1 whose slot has a header of type
// entity_type and a positive he_id equal to ident (find_slot_by_tg_id: |tg_id| equal to it);
// -1 with *out -1 otherwise.
int find_slot_by_he_id(int ident, const GCO_Data* slots, int count, int entity_type, int start,
                       int* out);
int find_slot_by_tg_id(int ident, const GCO_Data* slots, int count, int entity_type, int start,
                       int* out);
// 1 and origin the three values of the slot's SECTION_PLANE_ORIGIN row; 0 when the slot has no
// attribute list or no such row of three reals.
int get_section_plane_origin(GCO_Data* slots, int id, double origin[3]);
// -2, without change, when the slot already has a section plane text row; -1 when the row
// cannot be added; else 0.
int add_section_plane_text_attribute(GCO_Data* slots, int id, const char* text);
// Adds "OPACITY" (100.0 and value / 255 within 0.0 .. 1.0): 0, or -1 without slots, for a
// negative id or when the row cannot be added.
int add_opacity_attribute(GCO_Data* slots, int id, int value);
