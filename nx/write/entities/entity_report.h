// What every entity writer shares with the driver: the work-layer rule, the one report line per
// written entity (also given for the intermediate objects a face is built from), and the
// failure of an entity write, which always fails the part write.
#pragma once

#include "platform/nx/nx_tokens.h"

// The layer rule of every write wrapper: 1..256 as it is, else the base layer, else with
// cycle_layer the remainder by 256, else 256. 0, or NX's status (reported; write status 1).
int set_work_layer_ug(int layer);

// The report line of one written entity: its NX id, name, type and colour on success, the error
// line on failure (write status 1), nothing when no object was made.
void report_entity_write_ug(int id, tag_t tag, int result, const char* type_text);

// The write status of the run set to failed: an entity was not written, or not whole.
void fail_entity_write();
