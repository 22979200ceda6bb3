// Inside the GD&T readers: where their entities stand among the slots already read, and whether
// the next gco id has room. The block is never grown by a reader: a gco id at or past the
// capacity the NX reader gave it holds nothing.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// The first slot of from .. end - 1 (end cut to the block's capacity) read from the tag that is
// a datum feature (a dimension2 of dim_type 11), or a compound datum (type 45) too when asked;
// -1 for none.
int gdt_find_datum_slot(const GCO_Data* slots, int from, int end, tag_t tag, bool compound_too);
// The dimension2 record of the slot when its header says it is one, else null.
GCO_Dimension2* gdt_dimension2_at(GCO_Data* slots, int id);
// True when gco id lies inside the block's capacity; else "ERROR : no free gco id for <what> of
// GDT tag %d\n" and the read status set.
bool gdt_slot_in_block(int id, const char* what, tag_t tag);
