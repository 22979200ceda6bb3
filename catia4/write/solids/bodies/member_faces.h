// What the solid and skin writers do around each face they gather: the face
// display of the STDFACE standard made that of a member face and put back,
// and the face written under its own name.
#pragma once

#include <cstdint>

struct GCO_Block;
struct GCO_Brep;
struct GCO_Data;

// STDFACE DISPMODE, BOUNDSHO and ISOSHO as they were.
struct Catia_Face_Display_Kept {
    int dispmode = 0, boundsho = 0, isosho = 0;
};

// Keeps them, then sets DISPMODE 0 and BOUNDSHO and ISOSHO 1 when the
// gathering element's MASK is 0, else 0: its member faces show their
// boundaries and iso-lines only when the element does not mask them.
Catia_Face_Display_Kept mask_member_face_display_catia(int mask);
void restore_face_display_catia(const Catia_Face_Display_Kept& kept);

// The face by wr_face_catia, its own name the identifier when tag names are
// on (the pending name of the solid kept around it). face[0] the ordinary
// copy, face[1] the solid copy; wr_face_catia's result.
int write_member_face_catia(int context, GCO_Block* block, int face_id, int member,
                            int32_t face[2]);

// The face's slot when the id names a face of the block, else null.
const GCO_Data* member_face_slot_catia(const GCO_Block* block, int face_id);

// The B-rep record of the slot when it holds one of the entity type whose
// shells can be walked: no negative count, the face list there when a shell
// has faces; else null.
GCO_Brep* solid_brep_catia(GCO_Block* block, int id, int type);
