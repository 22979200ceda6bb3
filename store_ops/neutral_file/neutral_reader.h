// The neutral file reader: a .kvn file, text or binary, back into a gco block. get_gco reads the
// file header and then, for every gco id in order, the slot ids, the header, relations and
// attributes sections and the typed body of the entity type (the writer's own layout, see
// neutral_writer.h and body_reader.h), and ends with the polygon conversion of marked facetted
// solids (polygon_conversion.h).
//
// A damaged file gives an error line and -1, never more: every count, length, id and type the
// file holds is checked before it is used.
#pragma once

#include "store_ops/neutral_file/gco_file_reader.h"

struct GCO_Block;
struct GCO_Data;

// Reads the file into the block: the slots the block held are freed, 5N zeroed slots take their
// place, the N entities of the file fill slots 0 to N-1 (both identifiers from the file).
// num_ents becomes N (also after a failure, so that freeing the block frees what was read) and
// units_factor the file's unit factor. N, or -1 after the error lines.
int get_gco(const char* path, GCO_Block* block);

// The sections of one entity frame into its slot; 0, or the first failed field (no message of
// their own). The header is made also when a later field of it fails.
int get_header(GcoFileReader* reader, GCO_Data* slot);
int get_relations(GcoFileReader* reader, GCO_Data* slot);
int get_attributes(GcoFileReader* reader, GCO_Data* slot);

// The name the read messages give an entity type ("redundant edge", "3d view"...); null for a
// type the file cannot carry.
const char* kvn_read_type_name(int entity_type, int he_id);
