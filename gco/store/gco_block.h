// The gco block: the growable array of slots, indexed by gco id, that holds one neutral model.
#pragma once

#include <cstdint>

struct GCO_Header;
struct GCO_Relations;
struct GCO_Attributes;

struct GCO_Data {
    int32_t he_id;
    int32_t tg_id;
    GCO_Header* header;
    GCO_Relations* relations;
    GCO_Attributes* attributes;
    void* entity;
};

struct GCO_Block {
    GCO_Data* gco_data;
    int32_t num_ents;
    int32_t max_ents;
    int32_t source_system;
    int32_t block_mode = 0; // where the block comes from: one of Gco_Block_Mode
};

// Origins of a block, told by block_mode.
enum Gco_Block_Mode {
    GCO_BLOCK_BREP_COPY = -1,
    GCO_BLOCK_TEMPORARY = 0,
    GCO_BLOCK_CATIA4 = 1,
    GCO_BLOCK_NX = 5,
    GCO_BLOCK_FACE_FACETS = 6,
    GCO_BLOCK_BRIDGE = 10,
    GCO_BLOCK_NEUTRAL_FILE = 10, // read from a neutral file
};

// Special identifier values of a slot.
constexpr int32_t GCO_ID_NONE = -1;
constexpr int32_t GCO_ID_REMOVED = -999;
constexpr int32_t GCO_HE_ID_FACE_FAILED = -9999;
constexpr int32_t GCO_HE_ID_MERGED_EDGE = -24;
constexpr int32_t GCO_HE_ID_MERGED_VERTEX = -23;

// Code and name of the read-leg attribute of the design entity.
constexpr int GCO_ATTR_READ_LEG_CODE = 30313;

int expand_gco_block(GCO_Block* block, int n);
void trim_gco_block(GCO_Block* block);
// Frees every slot and the slot array; a work copy is always freed.
int free_gco_block(GCO_Block* block);
// The program's last free of the run's model: kept as it is when KW_DONT_FREE_BLOCK is set
// (keep_run_model), since the process ends next; else free_gco_block. 0.
int free_run_model(GCO_Block* block);

void free_gco_entity(GCO_Data* slots, int id);
int clear_gco_entity(GCO_Data* slots, int id);
int remove_gco_entity(GCO_Data* slots, int id);

void widen_id_range(int value, int* low, int* high);
// The lowest and highest gco id the brep solid in slot id uses. num_slots bounds every slot the
// walk reads; ids outside the block are reported (error channel) and not followed. 0, or -1 when
// id is outside the block or the lowest id found is negative.
int get_brep_id_range(GCO_Data* slots, int id, int* low, int* high, int num_slots);
// he_id -1 on the solid in slot id and on everything it uses. Ids outside 0..num_slots-1 are
// reported and passed over. 0, or -1 when slot id is outside the block, has no header or is not
// of type 26 or 27.
int clear_brep_he_ids(GCO_Data* slots, int id, int num_slots);

int set_gco_read_leg_code(GCO_Block* block, int code);
int update_read_leg_code(GCO_Data* slots, int count, int code);

// Free routine of an entity type, as free_gco_entity dispatches it; null for the types that have
// none (0, 5, 12, 17 to 21, 43) and outside 0..48.
typedef void (*Gco_Free_Routine)(void** holder);
Gco_Free_Routine gco_free_routine(int entity_type);
