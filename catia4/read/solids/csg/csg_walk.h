// The walk of a CATIA V4 solid's CSG history: each step an operation on two
// operands (a primitive element, or -k the result of step k), read into a
// ZID CSG solid whose operands are the entities made from the primitives, or
// laid out as details and dittos (the tree form).
#pragma once

struct GCO_Block;

// Both forms take (model, solid element, layer, detail context (the workspace
// macros are read in), saved entity mask, entity map, block, slots in use).
// read_csg_history: 0, or -1 when the solid was rejected (everything made for
// it removed, its map entries reset, the element reported).
int read_csg_history(int model, int solid, int layer, int workspace, const int* saved_mask,
                     int* gco_ids, GCO_Block* block, int* num_ents);
// Always 0.
int read_csg_history_tree(int model, int solid, int layer, int workspace, const int* saved_mask,
                          int* gco_ids, GCO_Block* block, int* num_ents);

// Operands of operations 1-6 that are CSG solids themselves spliced into the
// solid's list (a one-operation primitive solid replaced by its operand),
// nested solids taking usage 'g'. status 0, or -1 when memory runs out (the
// solid keeps its lists).
void flatten_nested_csols(int csol_id, GCO_Block* block, int* status);

// The name the walk prints for an operation code ("Unknown" for codes without one).
const char* csg_operation_name_v4(int code);
// The code a step is read as with smart solids: 101-106 as 1-6, 108 as 4,
// 109 as 5; any other unchanged.
int csg_plain_operation_v4(int code);
// The tree form's name pattern of a primitive kind code ("cuboid %d" ...).
const char* csg_tree_name_v4(int kind);

// Operation codes of the history besides those of the ZID CSG solid.
enum Csg_History_Code : int {
    HISTORY_LIMIT_TRIM = 32,
    HISTORY_UNION_LIMIT_TRIM = 21,
    HISTORY_SUBTRACT_LIMIT_TRIM = 22,
    HISTORY_NAMED_LAST = 32, // codes 0-32 have names
    HISTORY_ASSOCIATIVE_BASE = 100,
    HISTORY_ASSOCIATIVE_FIRST = 101,
    HISTORY_ASSOCIATIVE_LAST = 106,
    HISTORY_ASSOCIATIVE_SPLIT_POSITIVE = 108,
    HISTORY_ASSOCIATIVE_SPLIT_NEGATIVE = 109,
};
// The history map's status of a solid that is no smart solid.
constexpr int CSG_NOT_A_SMART_SOLID = 2001;
// Per-step statuses.
enum Csg_Step_Status : int { STEP_READ = 0, STEP_PRIMITIVE_FAILED = -1, STEP_UNSUPPORTED = -2 };

// The history map the walk builds for each solid (the smart-solid readers'
// build_history_map, print_history_table and free_history_map); tests stand
// maps of their own in.
struct Csg_History_Map_Services_V4 {
    void (*build)(int model, int solid, int** slot_map, int* updated, int* status);
    void (*print)(int model, int solid, int n, const int* history, const int* slot_map);
    void (*free)();
};
extern Csg_History_Map_Services_V4 csg_history_map_services_v4;
Csg_History_Map_Services_V4 default_csg_history_map_services_v4();

// 1 once a smart solid's history was found not updated or the solid no smart solid.
extern int read_warning_status;
