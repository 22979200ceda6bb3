// The records and slots of the face-body split and the sewing of open bodies: the result codes of
// a sewing run, the free-slot rule, the slot allocator with its capacity check, the debug switch
// (KW_DEBUG_SEW_SOLID, read with the writer's environment) and the small dumps and copies the sewing steps share.
#pragma once

#include "gco/store/gco_block.h"
#include "runtime/messages.h"

struct GCO_Face;

// Results of the sewing steps (0 sewn).
enum Sew_Result {
    SEW_OK = 0,
    SEW_SMALL_FEATURES_FAILED = -1,
    SEW_BAD_ENTRY = 1001,
    SEW_TOO_FEW_FACES = 1002,
    SEW_NO_MEMORY = 1003,
    SEW_VERTEX_NOT_EDGE_END = 1004,
    SEW_EVALUATION = 1005,
    SEW_EDGE_NOT_IN_FACE = 1006,
    SEW_UV_CURVE = 1007,
    SEW_NOT_MERGED = 1008,
    SEW_TOO_MANY_GROUPS = 1009,
};

// The state one sewing run hands its edge and vertex steps: the block, the cursor for new slots,
// the sewing tolerance and the debug switch.
struct Sew_Run {
    GCO_Block* block = nullptr;
    int cursor = 0;
    double tol = 0.0;
    bool debug = false;
    // Diagnostics through the information channel while debug is on.
    void print(const char* format, ...) const QUILLON_PRINTF(2, 3);
};

// The switch as the environment gives it now.
bool sew_debug_switch();

// A slot is free for reuse when its he_id is -999, or when it has no header and its he_id is 0.
bool gco_slot_is_free(const GCO_Data& slot);

// The first free slot from the cursor up to (not including) the count; when none, the count
// itself, and the count grows by one. The cursor becomes the slot plus one. Always 0; it does not
// look at the capacity (take_sew_slot does).
int next_free_gco_slot(const GCO_Data* slots, int* cursor, int* count, int* slot);

// next_free_gco_slot on the block, then the block grown (by a fifth of its capacity, at least one
// slot) when the slot lies at or beyond the capacity. 0, or SEW_NO_MEMORY when the block cannot
// hold the slot.
int take_sew_slot(GCO_Block* block, int* cursor, int* count, int* slot);

// Entity record, header, relations and attributes freed; he_id -999, so the slot is free.
void release_sew_slot(GCO_Data* slots, int id);

// Entity type of a slot; 0 when it has no header.
int sew_slot_type(const GCO_Data* slots, int id);

// The short face dump of the sewing diagnostics (information channel).
void print_face_short(const GCO_Face* face);

// A copy of a conic (2), string (3), pcurve (6) or composite curve (44) record; null, after the
// store's error 1 for "copy_curve", for a null record or another type.
void* copy_curve(const void* record, int entity_type);
