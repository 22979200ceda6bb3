// Ties the faces and edges of an imported body back to the ZID faces and edges they came from
// (tg_id, FACE_SPLIT_LIST, names), looks up kernel attribute definitions by title, and copies the
// ZID attributes of linked faces and edges onto them. Only the slots lowest .. highest (the
// solid's get_brep_id_range) are searched.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The kernel's attribute definition of that title into *definition: 0, or -1 (warned) when
// there is none.
int find_attribute_type_ps(const char* title, int* definition);

// 0, the status of a failed UF_PS_ask_ps_tag_of_object, or -1 when the body's edges or faces
// cannot be listed.
int track_body_faces_edges_ug(tag_t body, int definition, int solid_id, GCO_Data* slots, int lowest,
                              int highest);

// The attributes of every face and edge slot whose tg_id is one of the body's faces or edges,
// written onto them. The status of the last call, or -1 when the lists fail.
int add_system_attributes_ug(tag_t body, int solid_id, GCO_Data* slots, int lowest, int highest);
