// CSG solids: the construction history of a solid as an ordered list of operations, each
// combining two operands; its creator, copy, dump and free.
//
// Operands: a positive value is a gco id, -k the result of operation k (numbered from 1), 0 none.
#pragma once

#include <cstdint>

#include "gco/store/tables/create_modes.h"
#include "gco/store/gco_block.h"

// Operation codes.
enum Csg_Op_Code {
    CSG_NULL = 0, // the solid is its left operand alone
    CSG_UNION = 1,
    CSG_INTERSECT = 2,
    CSG_SUBTRACT = 3, // left minus right
    CSG_SPLIT_POSITIVE = 4,
    CSG_SPLIT_NEGATIVE = 5,
    CSG_ASSEMBLE = 6,
    CSG_FILLET = 11,
    CSG_DRAFT = 12,
    CSG_CHAMFER = 13,
    CSG_SHELL = 14,
    CSG_SEW_POSITIVE = 18,
    CSG_SEW_NEGATIVE = 19,
    CSG_UNTIL = 20, // the left operand limited by faces
    CSG_THICK = 28,
    CSG_TRANSFORM = 30,
    CSG_ADD_HOLE = 100,
    CSG_ADD_SLOT = 101,
    CSG_ADD_GROOVE = 102,
    CSG_ADD_POCKET = 103,
    CSG_ADD_BOSS = 104,
    CSG_ADD_PAD = 105,
    CSG_ADD_USER = 106,
    CSG_INSTANCE = 107,
};
// An operation code a reader could not map; until processing stops at a consumer of this code.
constexpr int32_t CSG_OP_UNREAD = -1;

// One operation: its code and two operands (three int32, as the readers store them).
struct Csg_Operation {
    int32_t code; // Csg_Op_Code
    int32_t left;
    int32_t right;
    friend bool operator==(const Csg_Operation&, const Csg_Operation&) = default;
};

struct GCO_Csol {
    int32_t record_type; // 30
    int32_t num_ops;
    Csg_Operation* ops; // room for num_ops + 1 operations
    int32_t* op_values; // one per operation
    int32_t num_breps;
    int32_t* brep_ids;
};

// GCO_CSOL_FULL: num_ops, ops, op_values, num_breps, brep_ids. The defaults of
// GCO_MODE_EMPTY and GCO_MODE_DEFAULT (mode read as 16 bits); any other mode reports code 2 and
// gives them; code 6 and null when memory runs out.
GCO_Csol* create_csol(int mode, int num_ops = 0, const Csg_Operation* ops = nullptr,
                      const int32_t* op_values = nullptr, int num_breps = 0,
                      const int32_t* brep_ids = nullptr);
// Null reports code 1 and gives null; no operations give the defaults.
GCO_Csol* copy_csol(GCO_Csol* const* holder);
void free_csol(GCO_Csol** holder);
bool csol_equal(const GCO_Csol* a, const GCO_Csol* b);

// The operation history of the CSG solid slots[id] on the info channel; another entity gives
// "Error - entity is not a CSG solid\n". Operand ids outside the num_slots slots print as
// "unknown".
void print_csol(const GCO_Data* slots, int id, int num_slots);

// The name and word the dump prints for an operation code ("Unknown", "and " outside the list).
const char* csg_op_name(int code);
const char* csg_op_word(int code);
