// The solid writer: a ZID solid (B-rep, facetted, primitive, CSG) written as a neutral file,
// turned into a transmit file by the outside converter, imported and handed to the body stage.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// 0, or -1 (the write status set where the failure asks for it). *tag the first live body.
int wr_solid_ug(GCO_Data* slots, int count, int id, tag_t* tag);
// A B-rep solid entity: the work layer set from its header, then wr_solid_ug; its status.
int wr_brep_solid_entity_ug(GCO_Data* slots, int count, int id, tag_t* tag);
// "%s number %d in HEXMEND for solid conversion\n" on the error channel for the exit code.
void solid_error_text(int exit_code);
// The shared neutral file of the non-B-rep solids and the last transmit file: forgotten before
// the entities, deleted (and forgotten) when the driver or the detail pass finishes.
void forget_solid_temp_files();
void delete_solid_temp_files();
