// The structure-only assembly walk (struct_read, upload_WQX): details and dittos from the part
// occurrences alone, no geometry read; and the names every detail of either walk gets.
#pragma once

#include "nx/read/body_history/body_details.h" // set_detail_name_ug and the name attributes
#include "platform/nx/nx_tokens.h"

struct GCO_Block;
struct GCO_Data;

// Text attributes (known, one value) the walks write on details and dittos.
constexpr int STRUCT_ATTR_REFERENCE_SET_CODE = 21105; // detail: its reference set
constexpr const char* STRUCT_ATTR_REFERENCE_SET = "REFERENCE_SET";
constexpr int STRUCT_ATTR_INSTANCE_REFSET_CODE = 445625; // ditto: its instance's reference set
constexpr const char* STRUCT_ATTR_INSTANCE_REFSET = "INSTANCEREFSETNAME";
constexpr int STRUCT_WALK_FAILED = -1;

// The part occurrence's part under refset (empty for the root) into details and dittos at the
// block's next free ids (its slot array may be replaced as it grows), appending to
// nx_reader_state.struct_read_parts. The root part occurrence (one without an instance) makes no
// detail. 0, or -1 when a step failed: then the read log gets "Part %s Tag %d" and the last NX
// error (or an empty line) and the run's read status becomes 1.
int process_assembly_struct(tag_t part_occ, GCO_Block* block, const char* refset);
// The detail's REFERENCE_SET attribute: 0 or the attribute writer's failure.
int add_reference_set_attribute(const char* refset, GCO_Data* slots, int gco_id);
