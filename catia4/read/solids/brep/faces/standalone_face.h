// A CATIA V4 face read on its own into an open solid: the solid's slot
// first, then the face's slots; the face's single-edge loops split and its
// null edges rebuilt. A face that fails keeps its geometry: the standalone
// surface and curves are moved down to the solid's slot on.
#pragma once

struct GCO_Block;

// 0 (an open solid in slot *next, whose map entry the face's element now
// holds); -1 when a repair failed; else the face reader's status. *next and
// item_start move past the last slot kept.
int read_face_gco(int model, int face, int lmat, int layer, int* gco_ids, GCO_Block* block,
                  int* next);

// The standalone slots from `from` to end - 1 (usage 'n') moved down to
// consecutive slots from `to` on, their map entries following; every other
// slot of the range is freed. Returns the slot after the last kept.
int keep_standalone_slots(GCO_Block* block, int from, int end, int to, int* gco_ids);
