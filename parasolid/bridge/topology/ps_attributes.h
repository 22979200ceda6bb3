// Attributes written to kernel entities: the face colour and translucency, the ZID he_id of
// faces, edges and vertices, a moniker per face and a GUID table per body. The attribute type
// tags live for the kernel session they were found in (forgotten when another starts); a tag of
// 0 turns its attachment off.
#pragma once

#include "gco/store/gco_block.h"

struct Platform_Uuid;

// The type names, as the read-back finds them again.
constexpr const char* PS_ATTR_COLOUR = "SDL/TYSA_COLOUR";
constexpr const char* PS_ATTR_TRANSLUCENCY = "SDL/TYSA_TRANSLUCENCY";
constexpr const char* PS_ATTR_HE_ID = "KWL/HE_ID";
constexpr const char* PS_ATTR_BODY_ID = "MONIKER/BODY_ID_ATTRIB";
constexpr const char* PS_ATTR_GUID_TABLE = "MONIKER/GUID_TABLE_ATTRIB";
constexpr const char* PS_ATTR_MONIKER_DATA = "MONIKER/MONIKER_DATA_ATTRIB";
// The second text of a body's GUID table, and the UUID text used when none can be made.
constexpr const char* PS_GUID_TABLE_OWNER = "Quillon Solutions Vextorian";
constexpr const char* PS_FALLBACK_UUID = "5f0c2a7e-91d4-4b3a-8e6f-2c7d1a9b0e34";

struct Ps_Attribute_Types {
    int colour, translucency, he_id, body_id, guid_table, moniker_data;
};
const Ps_Attribute_Types& ps_attribute_types();
// Forgets every type tag (a new kernel session).
void reset_ps_attribute_types();

// Finds the colour and translucency types once (never defined here: "Error %d attempting to get
// COLOUR attribute tag\n"), and finds or defines the he_id and moniker types on every call
// (failures reported, the tag left 0). Returns 0.
int define_ps_attribute_types();

// The attributes of one ZID face, edge, vertex, brep solid or open solid on the kernel entity
// made from it: the last attachment's kernel code, 0 when it succeeded or nothing was attached.
int attach_ps_attributes(GCO_Block* block, int gco_id, int tag);

// Every face of the body its own tag as moniker, and the body a GUID table. 0, or -1 when the
// shells or a shell's faces cannot be had; the GUID table's failure code otherwise.
int attach_moniker_attributes(int body);

// A new UUID's text (36 characters), malloc'ed (the caller frees it); the fixed
// PS_FALLBACK_UUID when none can be made ("ERROR : %d generating UUID for monikers\n").
char* create_moniker_uuid();
// Tests: the source of new UUIDs (null: the system's).
void set_moniker_uuid_source(int (*source)(Platform_Uuid* uuid));
