// The model-level walks of the B-rep readers: every standalone volume, skin
// or SKD and face of the current workspace that passes the masks, read and
// decorated (tag, colour, visibility, mass properties).
#pragma once

struct GCO_Block;

// Standalone volumes. 0; -2 after a search error; -1 when a volume reports -5000.
int read_body_entities_cat(int model, int* gco_ids, GCO_Block* block, int drawing_count,
                           const int* drawing_ids);
// Standalone faces of a model read (the block grown as they come). 0; -2; -1.
int read_fac_gco_block(int model, int* gco_ids, GCO_Block* block, int drawing_count,
                       const int* drawing_ids);
// Standalone faces of a detail read: at most `count` search steps, no
// visibility data. 0; -2; -1.
int read_face_entities_cat(int model, int count, int* gco_ids, GCO_Block* block, int* num_ents);

// The block grown to three times its count when it holds less than half as
// much again; false when it could not grow.
bool grow_for_solids(GCO_Block* block, int drawing_count, const int* drawing_ids);
// The next element of the standard search with the drafting types left out;
// the search's status.
int next_model_entity(int model, struct Element_V4* e);
