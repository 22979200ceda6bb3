// The neutral file a solid leaves the process in: a B-rep alone, through a compact copy of what
// it uses, in a folder of its own; the other kinds through the whole model, written once per
// part into the folder they share.
#pragma once

#include "nx/write/bodies/converter/solid_temp_files.h"

struct GCO_Block;
struct GCO_Data;

// The compact copy of the B-rep in slot id; false after "ERROR : in copying of brep solid for
// UG\n" (the write status set).
bool copy_brep_solid(GCO_Data* slots, int count, int id, GCO_Block* compact);
// Writes the compact block into base.gco of a new folder and frees it. False after "ERROR : in
// filing of brep solid for NX in ZID format\n" (the write status set; nothing left behind).
bool file_brep_solid(GCO_Block* compact, Solid_Temp_Names* names);
// The shared base.gco: written with the whole model by the first non-B-rep solid of the part,
// then reused. False after "ERROR : in filing of %s solid for UG in ZID format\n" (the write
// status set).
bool file_shared_solids(GCO_Data* slots, int count, const char* kind_word, Solid_Temp_Names* names);
