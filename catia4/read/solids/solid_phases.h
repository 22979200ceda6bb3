// What the read driver calls of the solids reader: its phases over the
// current workspace and the isolated solid reader. Each fills slots from
// block->num_ents on and sets the gco_ids entry of each element it reads.
#pragma once

#include "catia4/read/solids/brep/exact_solid_reader.h"
#include "catia4/read/solids/brep/model_readers.h"
#include "catia4/read/solids/brep/skin_reader.h"
#include "catia4/read/solids/isolated_solids.h"

struct GCO_Block;
struct GCO_Data;

// CSG solids (smart solids with their history when that setting is on): 0,
// or -1 when the entity search fails (solids/csg/csg_solid_reader.cpp).
int read_csg_gco(int model, int count, int workspace, const int* saved_mask, int* gco_ids,
                 GCO_Block* block, int* num_ents);

// The surface check file the face checks open during a read: closed after it.
void close_surface_check_file();
