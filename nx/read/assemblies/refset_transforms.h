// What the assembly readers share: the structure-only walk's dittos corrected for the
// orientation of their reference sets, its summary table, a reference set found by name and the
// display part set through the class interface.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Block;

// INSTANCEREFSETNAME: the reference set a component's instance names, on its ditto.
constexpr int INSTANCE_REFSET_ATTRIBUTE_CODE = 445625;
constexpr const char* INSTANCE_REFSET_ATTRIBUTE_NAME = "INSTANCEREFSETNAME";
// A reference set that holds nothing: its dittos are never corrected.
constexpr const char* EMPTY_REFSET_NAME = "Empty";
// Tolerances of the correction: a matrix element off the identity, and the origin's length per
// unit of the parent factor, below which the reference set counts as the part's own frame.
constexpr double REFSET_ROTATION_TOL = 1e-6;
constexpr double REFSET_TRANSLATION_TOL = 1e-5;

// Every ditto of the structure-only walk's part list whose usable reference set (its
// INSTANCEREFSETNAME, else its entry's; not empty, not "Empty") is rotated or moved from its
// part's origin gets D' = R^T D and T - D'^T o (o scaled by parent factor / units_factor when
// the part's and its parent's units differ). Closes every part first and the parts it opened
// after. 0 always; every failure is logged and the next ditto or entry follows.
int post_process_ref_set_dittos_ug(GCO_Block* block);
// The table of parts, details and dittos of the structure-only walk (info channel). In its own
// namespace: the writer has a summary of the same name for its sub-parts.
namespace nx_read {
void print_part_processing_summary();
}
// The work part's reference set of that name (cycled, then by name): its tag, NULL_TAG with
// "Error getting ref set info\n" when none.
tag_t ask_ref_set_tag_ug(const char* name);
// 0 when the display part was set, -1 when the class interface refused (reported on the
// standard output).
int set_active_display_part(tag_t part, const char* file_name);
