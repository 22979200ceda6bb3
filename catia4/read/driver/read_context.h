// The state of one read_cat_gco: what its phases and the dispatch of one
// element share.
#pragma once

#include <vector>

#include "catia4/read/driver_codes.h"
#include "catia4/read/walk/element_walk.h"

struct GCO_Block;

struct Read_Context_V4 {
    int model = 0;
    int* gco_ids = nullptr;
    GCO_Block* block = nullptr;
    int count = 0;
    Value_Buffer_V4 xmat;
    double ditto_matrix[12] = {};
    int saved_mask[ENTITY_MASK_ENTRIES] = {};
    bool mask_borrowed = false; // component mode or structure only emptied the mask
    std::vector<int> drawings;  // gco ids of the drawings the drafts phase made
    int plane = 0;              // the element's background plane
    const char* name = "";      // the element's kind in the read lines
    int reserved_end = 0;       // the slots one element may fill end before this
};

// Slots reserved in the block for what the element can make (reserved_end set); false when the
// block cannot grow.
bool reserve_element_room(Read_Context_V4& r, const Element_V4& e);
// The element's identifier as the slot's TAG and its colour index as RGB.
void add_element_tag_and_colour(Read_Context_V4& r, int id, int jent, int col);
// The element's texts (Text mask on), each into a slot of its own; the element fails when the
// block cannot make room for all of them.
void read_element_texts(Read_Context_V4& r, const Element_V4& e);
// The dispatch of one wanted element. false when the read must end (a value
// buffer that cannot grow).
bool dispatch_element(Read_Context_V4& r, Element_V4& e);
// Empties the slots a failed reader left behind, from num_ents to reserved_end.
void empty_uncommitted_slots(Read_Context_V4& r);
