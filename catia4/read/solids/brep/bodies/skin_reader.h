// CATIA V4 skins (sets of faces forming one open surface body) and SKDs
// (groups of skins) read into open solids: one shell listing the skin's
// faces, faces that share a model curve stitched into one edge and one
// vertex per corner.
#pragma once

struct GCO_Block;

// Every skin and SKD of the current workspace that passes the masks. 0; -2
// after an entity search error; -1 when a reader reports -5000.
int read_skin_entities_cat(int model, int mode, int* gco_ids, GCO_Block* block, int drawing_count,
                           const int* drawing_ids);

// Element types RD_skin_CATIA reads: a skin, or a face read as a one-face skin.
enum Skin_Element_Type { SKIN_ELEMENT = 13, FACE_AS_SKIN = 6 };

// One skin into an open solid at *next (its faces after it). 0 (also for a
// skin left out: a limit-2 offset skin, a skin without faces); -1; -19; -20;
// a face reader status minus 100. A failure rolls the skin back (*next not
// advanced, the slots emptied, the map entries reset).
int RD_skin_CATIA(int model, int skin, int inside_skd, int colour, int colour_defaulted, int type,
                  int* gco_ids, GCO_Block* block, int* next, double* accumulator);
// The shown skins of an SKD, each through RD_skin_CATIA. 0; 4351 (no
// members); 4352 (every skin hidden); -1; -19.
int RD_skd_CATIA(int model, int skd, int colour, int colour_defaulted, int* gco_ids,
                 GCO_Block* block, int* next, double* accumulator);

// The faces of the list stitched (their shared curves' edges paired, their
// corners merged). 0 or -1.
int util_skin_sort(int nfaces, const int* faces, GCO_Block* block, int N, int* gco_ids);

// The skin's faces onto a new stack; with sub-record 31 (or 59) also their
// orientations and offsets. ier non-zero when a stack cannot be filled or
// the sub-record holds fewer faces than the skin.
void get_skin_faces_v4(int model, int skin, int* faces, int* orientations, int* offsets, int* ier);
// The members of the owner of the wanted kind (3: skins), shown ones unless
// visibility_off, onto a new stack. ier 4351 without members, 4352 when none
// was taken.
void get_skd_skins_v4(int model, int kind, int visibility_off, int owner, int* stack, int* ier);
// The stack store's ask and get by reference; the store's status in ier.
void stack_ask_ptr(const int* stack, int* length, int* count, int* ier);
void stack_get_ptr(const int* stack, const int* index, void* item, int* ier);
