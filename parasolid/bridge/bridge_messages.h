// The bridge's messages: the error-and-return form, the entity-input check of the read-back and
// the GCO_TAG_MAP trace line of an entity written to the kernel.
#pragma once

#include "runtime/messages.h"

// A message writer of runtime/messages.h (print_error_message, print_info_message, ...), for
// steps whose callers choose the channel.
typedef int (*Ps_Print)(const char* format, ...);

// Writes the formatted message on the error channel and returns -1.
int ps_error_return(const char* format, ...) QUILLON_PRINTF(1, 2);

// "Error in entity input - %d allocated, %d input\n" on the error channel, the read status 1;
// returns -1.
int report_entity_input_mismatch(int allocated, int input);

// The trace of one entity written to the kernel. A source_id_label of 20 characters or more is
// emptied first. While gco_tag_map is on, "GCO_TAG_MAP [%s] : ZID Id [%d] HeId [%d] PS Tag [%d]\n"
// goes to the info channel even when that is off ("PS Tag [??]" for a tag of 0 or less). Then
// the failed form "Error in Parasolids write on gco id %d %s %d type %s\n" (error channel), or,
// for a positive tag, "INFO : gco id %d %s %d Parasolids tag %d " and "    ent type %s\n" on the
// write channel.
void log_gco_tag_map(int gco_id, int he_id, int tag, int failed, const char* kind_name);
