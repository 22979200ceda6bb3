// What the read driver calls of the solids reader: its phases over the
// current workspace and the isolated solid reader. Each fills slots from
// block->num_ents on and sets the gco_ids entry of each element it reads.
#pragma once

#include "catia4/read/solids/brep/bodies/exact_solid_reader.h"
#include "catia4/read/solids/brep/bodies/model_readers.h"
#include "catia4/read/solids/brep/bodies/skin_reader.h"
#include "catia4/read/solids/isolated_solids.h"

struct GCO_Block;
struct GCO_Data;

// The surface check file the face checks open during a read: closed after it.
void close_surface_check_file();
