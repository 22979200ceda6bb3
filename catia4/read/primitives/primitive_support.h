// What the CSG primitive readers share: room in the block for the slots a
// primitive makes (their number comes from the file, so the block grows as
// they are made), new slots with their headers, the fixed fields of a
// primitive's sub-record, the texts of values, and the carrying of what a
// primitive reads by its placement transforms.
#pragma once

#include "maths/vecmath.h"

struct GCO_Block;
struct GCO_Data;
struct GCO_Feature_Info;
struct Primitive_Subrecord_V4;

// Room for count more slots from *next on: the block grows when needed, so
// callers fetch block->gco_data again after the call. False when it cannot grow.
bool primitive_room_v4(GCO_Block* block, const int* next, long long count);

// A new slot at *next (room made): the record, a header (600: the type, the
// layer, realm 'm', status and visibility 'y', the usage) and he_id; *next
// grows by one. The gco id, or -1 (the record is then the caller's).
int new_primitive_slot_v4(GCO_Block* block, int* next, int entity_type, int layer, int usage,
                          void* record, int he_id);
// A psol of the kind holding the record; null (the record still the
// caller's) when either is missing.
struct GCO_Psol;
GCO_Psol* psol_holding_v4(int kind, void* record);
// The psol in a new slot (entity type 29, usage 'n', he_id the CSG solid).
// The gco id, or -1 (the psol and its record are freed).
int new_psol_slot_v4(GCO_Block* block, int* next, GCO_Psol* psol, int layer, int solid);

// Fixed fields of a sub-record's data: false when they do not lie in it.
bool subrecord_bytes_v4(const Primitive_Subrecord_V4& s, long long offset, int bytes,
                        unsigned char* out);
bool subrecord_i16_v4(const Primitive_Subrecord_V4& s, long long offset, int* value);
bool subrecord_doubles_v4(const Primitive_Subrecord_V4& s, long long offset, int count,
                          double* out);

// A value's text, "%.16g" (buffer of 32 bytes).
const char* value_text_v4(double value, char text[32]);
// The layer of an element (cirlay); 0 when it cannot be had.
int element_layer_v4(int model, int catia_id);

// T.p with the offset, and a direction without it.
Vec3 carry_point_v4(const Transform4x3& t, const Vec3& p);
Vec3 carry_direction_v4(const Transform4x3& t, const Vec3& d);
// The determinant of T's 3x3 part: negative for a mirroring placement.
double placement_determinant_v4(const Transform4x3& t);

// The entity of a slot carried in place by a placement: a psurface, a plane
// (rigidly), a facetted solid of the given kind, a curve; and a B-rep or open
// solid with every entity it uses. 0, or -1 when it cannot be carried.
int carry_psurface_v4(GCO_Data* slot, const Transform4x3& t);
int carry_plane_v4(GCO_Data* slot, const Transform4x3& t);
int carry_fsol_v4(GCO_Data* slot, int kind, const Transform4x3& t);
int carry_entity_v4(GCO_Data* slot, const Transform4x3& t);
int carry_brep_v4(GCO_Block* block, int brep_id, const Transform4x3& t);
