// What the kernel body readers (ps_bodies.cpp, brep_rebuild.cpp, body_faces.cpp) share: the
// settings taken once per call, the colour of a read and the texts of problem states.
#pragma once

#include <optional>
#include <string>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct UF_BREP_state_s;

// What read_solid_faces_ug and extract_solid_faces_ug answer for an object that is no live body
// or a body without faces.
constexpr int ENTITY_NOT_QUALIFIED = -99;

// The process-wide settings a body read consults, as they stand when it starts.
struct Ps_Read_Settings {
    bool regenerate = false;    // regen_brep
    bool heal = false;          // heal_nx_read
    bool names = true;          // read_names
    bool attrs = false;         // read_attrs
    bool face_features = false; // face_feat_attr
    bool exploded = false;      // noditto
    int ref_set_mode = 1;
    bool debug = false;     // the debug channel's lines
    bool kwl_debug = false; // KWL_DEBUG itself (the face-feature attribute needs it)
};
Ps_Read_Settings take_ps_read_settings();

// The colour of a body read: the override's, or the body's own.
struct Read_Colour {
    int colour = 0; // NX colour index
    bool overridden = false;
    int rgb = -1; // negative: unknown
    std::optional<std::string> name;
};

// What every new slot's pass needs of the read.
struct Ps_Slot_Pass {
    GCO_Data* slots;
    int capacity;
    int* count;
    int* merge_status;
    int layer;
    tag_t caller_tag; // the body or occurrence the caller passed
    const Read_Colour* colour;
    const Ps_Read_Settings* settings;
};

// Which list a problem state is printed for: the healing list knows fewer texts.
enum Brep_State_List : int {
    BREP_STATES_VALIDATE = 0,
    BREP_STATES_MAKE_BODY = 1,
    BREP_STATES_HEAL = 2,
};
// The text of a problem state code in that list; "" for a code it does not name.
const char* brep_state_text(int code, Brep_State_List list);
// The info lines of a list of states: "INFO: state %d code %d (%s) is " and "fixed" or "NOT fixed".
void print_brep_states(int count, const UF_BREP_state_s* states, Brep_State_List list);
