// One CATIA V4 face element read into consecutive slots for a caller that
// owns the solid: its base surface, per edge its 3D curve (when this solid
// has not read it yet), its edge slot and a created 3D curve (when neither it
// nor a partner edge has one), then the face and its vertices.
#pragma once

struct GCO_Block;

// The mass-property accumulator of a solid: area sum, weight sum, and the
// area-weighted x, y, z sums. A fresh one has a weight sum of -1.
constexpr int FACE_ACCUMULATOR_SIZE = 5;
void start_face_accumulator(double* accumulator);

// The face into the slots from *next on, owned by solid (its gco id).
//  0     the face made; *next moves past its last slot;
//  -100  a face failure: the slots made stay counted, the base surface and the
//        curves read for it are standalone entities (usage 'n');
//  -5000 no memory for the value buffer;
//  other negative statuses: nothing counted (*next unchanged, the slots
//        written emptied and their map entries reset).
// The accumulator may be null.
int RD_face_CATIA(int model, int face, int lmat, int layer, int solid, int* gco_ids,
                  GCO_Block* block, int* next, double* accumulator);

// The map entry of every element read into a slot from first to end - 1
// that still names its slot becomes -1.
void reset_entity_marks(const GCO_Block* block, int first, int end, int* gco_ids);
// The slots from first to end - 1 given up: their map entries reset and
// everything they hold freed.
void abandon_slots(GCO_Block* block, int first, int end, int* gco_ids);
