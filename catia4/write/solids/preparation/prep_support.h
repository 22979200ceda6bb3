// What the B-rep preparation passes share: the live test of a slot, removal with the failure
// count, the usage letter, the face lists of solids and the plain lines of the progress file.
//
// A slot is live when its he_id is 0 or more and it has a header and a record; a pass removes an
// entity by setting its he_id to -1 (the record stays) and counts it.
#pragma once

#include <unordered_map>
#include <vector>

#include "gco/store/gco_block.h"
#include "runtime/messages.h"

struct GCO_Brep;
struct GCO_Face;

// Usage letters of entity headers: a free entity, and an entity of a solid written as a solid.
constexpr char USAGE_FREE = 'n';
constexpr char USAGE_SOLID = 'g';

// he_id of an entity the preparation removed.
constexpr int PREP_REMOVED = -1;

// The entity type of a live slot, else -1.
int live_entity_type(const GCO_Block* model, int id);
// The record of a live slot of that type, else null.
void* live_record(const GCO_Block* model, int id, int type);
// The face record of a live face slot, else null.
GCO_Face* live_face(const GCO_Block* model, int id);
// The brep record of a live slot of type 26 or 27, else null.
GCO_Brep* live_solid(const GCO_Block* model, int id);
// The same, live or not; null also when its shell and face lists cannot be walked.
GCO_Brep* solid_record(const GCO_Block* model, int id);

// he_id -1 and one more failure.
void remove_counted(GCO_Block* model, int id, int* failures);
// Sets the usage letter of the slot's header (nothing without one).
void set_usage(GCO_Block* model, int id, char usage);

// The face ids of a solid, shell after shell (a copy: passes change the solid's lists).
std::vector<int> solid_face_ids(const GCO_Brep* brep);

// Live faces by the surface slot they lie on, for the surfaces whose entity type `counted` takes.
using Surface_Users = std::unordered_map<int, int>;
Surface_Users live_faces_by_surface(const GCO_Block* model, bool (*counted)(int surface_type));

// While other counted faces still lie on the face's surface, the face gets a copy of it of its
// own in a new slot (the block may move), so that a pass may fit the surface to this face alone:
// the last face keeps the original. False when the copy cannot be made (the face is as it was).
bool give_face_own_surface(GCO_Block* model, int face_id, Surface_Users* users);

// A line written straight into the progress file, without channel or prefix, and flushed.
void progress_line(const char* format, ...) QUILLON_PRINTF(1, 2);
