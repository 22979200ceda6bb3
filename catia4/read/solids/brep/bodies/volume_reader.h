// A CATIA V4 volume read into a B-rep solid (or kept as an open solid after
// a failed check), and a volume's faces read one by one as open solids when
// it cannot be read as a solid.
#pragma once

struct GCO_Block;

// The volume into slot *next (its faces after it), coloured by the caller's
// colour index where its own is missing.
//  0       a closed B-rep solid;
//  1 to 4  an open solid after a failed topology (1), shell (2), shell data
//          (3) or orientation (4) check;
//  -2      an open solid with faces left out (KW_ALLOW_CATIA_FACE_FAILURE);
//  -1, -19, -20, or a face status minus 100: not read (the slots it wrote
//          emptied, the map entries naming them reset, *next unchanged).
int RD_volume_CATIA(int model, int volume, int* gco_ids, int colour, GCO_Block* block, int* next);

// Every member face of the volume not yet read (map entry -1) as an open
// solid of its own. 0; -1 member error; -19; -20.
int RD_volume_faces_CATIA(int model, int volume, int* gco_ids, GCO_Block* block, int* next);
