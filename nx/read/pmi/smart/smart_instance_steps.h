// Inside the smart model instance reader: one call's working record and the phases that fill it,
// in the order the reader runs them.
#pragma once

#include <cstdint>

#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/smart/product_definition_texts.h"
#include "nx/read/pmi/stroking/text_box_leaders.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;
struct UF_PD_product_attribute_s;
struct UF_PD_product_definition_data_s;

// The product definition kinds the reader makes a record of, and the sub_type of a locator
// designator's record.
constexpr int PD_KIND_FIRST = 1;
constexpr int PD_KIND_LAST = 17;
constexpr int DIM2_SUB_LOCATOR_DESIGNATOR = -2;
// A roughness record whose symbol names no surface finish code.
constexpr int DIM2_SUB_ROUGHNESS_UNKNOWN = 21;
// A balloon's text sits this share of its box's length right and height down of the origin.
constexpr double SMART_BALLOON_ORIGIN_SHIFT = 0.15;

struct Smart_Read {
    tag_t tag = NULL_TAG;
    int layer = 0;
    int top_part = 0; // 1: the objects cycled are the input part's
    GCO_Data* slots = nullptr;
    int g = 0;          // the slot the record is read into
    int32_t he_id = -1; // slot g's he_id at entry, given back when nothing is produced
    bool produced = false;
    GCO_Dimension2* record = nullptr; // slots[g].entity while read
    int first_text = 0;               // text f: the one given orient and origin
    int kind = 0;                     // the product definition's type t
    int standard = PD_SURFACE_FINISH_UNKNOWN;

    double text_size = 3.5;
    double stub_size = 0;
    double arrow_size = -1.0;
    int leader_side = -1;
    int leader_font = LINE_FONT_SOLID;

    tag_t product_definition = NULL_TAG;
    UF_PD_product_definition_data_s* data = nullptr;
    // The product attribute data last read (UF_free): the note reader chooses by it. Without an
    // attribute record every attribute comes in one block, the last of it chosen.
    UF_PD_product_attribute_s* attributes = nullptr;
    const UF_PD_product_attribute_s* last_attribute = nullptr;

    bool display_instance = false;
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // the annotation's, as last read
    bool box_known = false;
    double box[TEXT_BOX_VALUES] = {};
    double box_length = 0, box_height = 0;
    bool reoriented = false;
    double origin[3] = {0, 0, 0};                              // as step 10 asked it
    double annotation_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // before reorienting
    double view_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool leader_known = false;
    double leader_point[3] = {0, 0, 0};
};

// Logs the instance's smart-object parents and children, its scale and its type.
void smart_log_relatives(const Smart_Read& s);
// Text, stub and arrow size (the object's preferences, else the part's); with `again` the
// object's only, its leader side, text and stub size, the arrow size kept.
void smart_read_preferences(Smart_Read* s, bool again);
// The record from the product definition's data and attributes: kind, texts, datums. False when
// the instance yields nothing.
bool smart_read_definition(Smart_Read* s);
// Display instance, text box and its turn, orientation to the first view, associativity and the
// text's orient, the text box attribute, the text's origin.
void smart_read_placement(Smart_Read* s);
// The origin asked of NX (also when nothing is produced), and text f's origin from it.
void smart_set_text_origin(Smart_Read* s);
// The note reader of the last attribute's type, then a leader when it drew none.
void smart_read_note_and_leader(Smart_Read* s, int* counter);

// The text box corners in the annotation plane: c = M u, then bottom-left (c.x, c.y - H),
// bottom-right (c.x + L, c.y - H), top-left (c.x, c.y), top-right (c.x + L, c.y); turned about
// the top-left corner by angle_degrees (0: not turned). False when the turn cannot be made (the
// corners then stay unturned).
bool smart_text_box_corners(const double matrix[9], const double upper_left[3], double length,
                            double height, double angle_degrees, double box[TEXT_BOX_VALUES]);
// Bottom below top and left left of right, by swapping pairs; true when anything moved.
bool smart_normalise_box(double box[TEXT_BOX_VALUES]);
