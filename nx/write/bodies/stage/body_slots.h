// What the tracking and the surface check read of the ZID slots of one solid: its face and edge
// records by gco id, their TAG names, the unit scale between the kernel and the model, and the
// emptying of a slot that cannot be tracked.
#pragma once

#include <cstddef>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Edge;
struct GCO_Face;
struct GCO_Point;

// The slot's entity type, or -1 for an empty slot.
int body_slot_type(const GCO_Data* slots, int id);
// The slot's face (edge) record when it is a face (edge) with one, else null.
GCO_Face* body_face_record(GCO_Data* slots, int id);
GCO_Edge* body_edge_record(GCO_Data* slots, int id);
// True when the face slot belongs to the solid.
bool face_of_solid(GCO_Data* slots, int face_id, int solid_id);

// The kernel measures metres; the model's unit is units_factor millimetres.
double kernel_to_model_scale();
double model_to_kernel_scale();

// The slot's TAG text cleaned as an object name into name (size bytes), when the text begins
// with '#': true. False (name empty) for no TAG or another first character.
bool hash_tag_name(const GCO_Data* slots, int id, char* name, size_t size);

// An invalid face or edge slot becomes a point at the origin: he_id -1, its record freed, type
// point with a copy of origin. Later passes see a point where it was.
void empty_slot_into_point(GCO_Data* slots, int id, GCO_Point* origin);

// "Error code %d, %s\n" with NX's text of the status (or the text NX gives for none), on the
// error channel.
void print_uf_error_code(int status);
// "<ATTR> - Body tag '%d' - type %d, stype %d\n" on the debug channel.
void log_body_type(tag_t body);
