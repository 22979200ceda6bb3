// What the assembly readers share: the structure-only walk's dittos corrected for the
// orientation of their reference sets, its summary table, a reference set found by name and the
// display part set through the class interface.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Block;

// 0 always; every failure is logged and the next ditto or entry follows.
int post_process_ref_set_dittos_ug(GCO_Block* block);
// The table of parts, details and dittos of the structure-only walk (info channel). In its own
// namespace: the writer has a summary of the same name for its sub-parts.
namespace nx_read {
void print_part_processing_summary();
}
// The work part's reference set of that name: its tag, NULL_TAG when none.
tag_t ask_ref_set_tag_ug(const char* name);
// 0 when the display part was set, -1 when the class interface refused.
int set_active_display_part(tag_t part, const char* file_name);
