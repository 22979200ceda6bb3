// The readers of the solids reader that the primitive readers call: volumes,
// skins and faces of the model, the picks of a primitive, and the source of
// an import in the history. They come with the solids reader; until then each
// answers with its failure, so that the primitive that needs one fails and is
// reported.
#pragma once

struct GCO_Data;

// A volume into the slots from *next on; negative on failure.
int RD_volume_CATIA(int model, int volume, int* gco_ids, int flag, GCO_Data* slots, int* next);
// A skin (type 13) into the slots from *next on, its B-rep solid first; 0 or non-zero.
int RD_skin_CATIA(int model, int skin, int inside_skd, int colour, int colour_defaulted, int type,
                  int* gco_ids, GCO_Data* slots, int* next, void* accumulator);
// A face into the slots from *next on, an open solid first; 0 or non-zero.
int read_face_gco(int model, int face, int lmat, int layer, int* gco_ids, GCO_Data* slots,
                  int* next);
// The CATIA ids of the elements the primitive (its Index entry at byte
// offset entry) refers to by references of the kind, in a new list the caller
// frees; null when there is none, or with a non-zero status.
int* get_pick_elements_v4(int kind, int count, int entry, int* number, int* status);
// The solid element an import primitive brings in; 0 when there is none.
int get_import_source_v4(int primitive);
