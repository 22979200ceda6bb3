// Entity header, entity type codes and the record checks shared by every record.
#pragma once

#include <cstdint>

#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/entity_types.h"

// The entity type codes, named by the entity-type list (entity_types.h).
#define GCO_ENTITY_ENUM_ROW(code, enum_name, ...) enum_name = code,
enum Gco_Entity_Type { GCO_ENTITY_TYPES(GCO_ENTITY_ENUM_ROW) };
#undef GCO_ENTITY_ENUM_ROW

constexpr int GCO_MAX_ENTITY_TYPE = GCO_MATERIAL;

// GCO_TYPE_* flags of each entity type, from the entity-type list.
#define GCO_ENTITY_FLAGS_ROW(code, enum_name, name, Record, role, fields, free_fn, copy_fn,        \
                             dump_fn, flags)                                                       \
    flags,
inline constexpr unsigned kGcoEntityTypeFlags[] = {GCO_ENTITY_TYPES(GCO_ENTITY_FLAGS_ROW)};
#undef GCO_ENTITY_FLAGS_ROW

// GCO_TYPE_* flags of the type; 0 outside the list.
inline unsigned gco_entity_type_flags(int entity_type)
{
    return entity_type >= 0 && entity_type <= GCO_MAX_ENTITY_TYPE ? kGcoEntityTypeFlags[entity_type]
                                                                  : 0u;
}

// The nine surface kinds (psurface, tcylinder, srevolution, rsurface, plane, cylinder, cone,
// sphere, torus) and the three curve kinds (conic, string, pcurve) of the list.
inline bool gco_type_is_surface(int entity_type)
{
    return (gco_entity_type_flags(entity_type) & GCO_TYPE_SURFACE) != 0;
}
inline bool gco_type_is_curve(int entity_type)
{
    return (gco_entity_type_flags(entity_type) & GCO_TYPE_CURVE) != 0;
}

// 16 bytes, one per entity: realm_id is packed against realm, so that the header holds its
// thirteen bytes of fields and three of padding.
struct GCO_Header {
    uint8_t entity_type;
    int32_t layer_number;
    char realm;
    int32_t realm_id __attribute__((packed));
    char status;
    char visible;
    char usage;
};
static_assert(sizeof(GCO_Header) == 16, "an entity header is 16 bytes");

// Modes: 600 all fields given, 601 type given with defaults, -1 as 601 with type 1, 0 all zero.
GCO_Header* create_entity_header(int mode, int entity_type, int layer_number, int realm, int status,
                                 int visible, int usage);
GCO_Header* copy_entity_header(GCO_Header* const* holder);
void free_entity_header(GCO_Header** holder);

// The holder is the address of the pointer that holds the record (any T**).
inline int check_gco_structure(int kind, const void* holder)
{
    if ((gco_entity_type_flags(kind) & GCO_TYPE_CHECKED) == 0 || holder == nullptr) return -1;
    return *static_cast<const void* const*>(holder) != nullptr ? 0 : -1;
}
int check_null_structure(int kind, const void* holder);

// True, after reporting code 1 for the routine, when the holder holds a record whose leading
// record_type names another kind (a brep record serves types 26 and 27, a detail 35 and 45).
// A record_type of 0 is a record laid out by hand without its code and is accepted.
bool gco_wrong_kind(int kind, const void* holder, const char* routine);
