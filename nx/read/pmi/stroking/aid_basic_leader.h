// The basic leader of a stroked drafting aid that has no leader of its own: a leader from the
// point NX associates the aid with to its text box (its left or right edge, by the leader side),
// or to its text origin when it has no box.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;
struct Aid_Reorient_State;

// What the stroked reader knows of the aid when it adds the leader.
struct Aid_Basic_Leader_Input {
    tag_t tag;
    GCO_Data* slots;
    int aid_slot; // the aid's own slot; the record becomes its entity
    int* gco_id;  // the reader's current slot; not moved (the leader adds graphics only)
    const Aid_Reorient_State* view; // null or not reoriented: the aid's own plane
    double origin[3];               // the aid's origin (model coordinates)
    int geometric;                  // drawn geometry gets no leader
    int leader_side;                // the leader orientation preference: 1 left, else right
    double stub_size;
    double arrow_size;
    int line_font;
};

// Adds the leader when NX gives the aid an association and the record holds no leader graphic
// yet, unless the kind is geometric: from the first association's point to the text box (a
// reoriented aid's box in the view-facing plane, as the reorientation stored it; an aid's own the
// box NX lays its texts out in; a balloon's the square round its circle), a reoriented aid
// flipped in X taking the side the point lies on; without a box to the text origin. 0 when drawn
// or when nothing is called for; -1 for missing arguments or when the leader cannot be made.
int add_stroked_aid_basic_leader(const Aid_Basic_Leader_Input& in, GCO_Dimension2* record);
