// Builders of semantic GD&T as dimension2 entities (feature control frames with their size
// tolerance, datum features, datum targets) with their relations to the model geometry, and
// the two tables between characteristic codes and the symbol characters of the annotation
// fonts. A builder fills the slot *next of the block (grown as needed) and leaves *next one past
// the last slot it filled; the block's entity count covers every slot filled.
#pragma once

#include "gco/drafting/gdt_codes.h"
#include "maths/vecmath.h"

struct GCO_Block;
struct GCO_Data;

// A GD&T dimension2 with room for n frame texts and values (counted 0 until filled), relations
// 1025 (when flag is set) then 1022 per face. The slot's gco id, or -1.
int create_gdt_dim2(GCO_Block* block, int* next, const int* faces, int nfaces, int n, int flag);

// A relation 1026 per face. 0.
int add_gdt_directed_faces(GCO_Data* slots, int id, int count, const int* ids);

// Enters the size tolerance as value 0 and the first text (its symbol character). 0; -1 for a
// slot that is no GD&T-capable dimension2 (reported) or when memory runs out; -2, reported, when
// frame texts came first (the values are still entered).
int set_gdt_size_tolerance(GCO_Data* slots, int id, int code, double value, double upper,
                           double lower);

// The symbol character of a characteristic code; 32 (a blank) for another code.
int gdt_code_to_gco_char(int code);

// The characteristic code of the frame on the text line (from 1): -1 an entity kind without
// frames, -2 no text block or sub-text for the line, -4 a first character that is no
// characteristic symbol, -5 a line beyond the text blocks no composite frame accounts for.
int get_gdt_symbol_code(GCO_Data* slots, int id, int line);

// A datum target of the kind labelled label, with its point entities at p1 (and p2 for a line
// target) in the slots after it; on a slot that already holds an annotation only its values are
// set. The target's gco id, or -1.
int create_datum_target_dim2(GCO_Block* block, int* next, int kind, const char* label,
                             const double* sizes, const Vec3& p1, const Vec3& p2);

// A datum feature labelled label on the faces (relations 1022 and the AT-TYPE text) with its
// targets (relations 1027); an annotation already in the slot is turned into one. Its gco id,
// or -1.
int create_datum_feature_dim2(GCO_Block* block, int* next, const int* faces, int nfaces,
                              const char* label, int ntargets, const int* targets);
