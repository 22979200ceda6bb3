// The smart option's checks of solid bodies in the driver's solids pass: occurrences of promoted
// or linked bodies, extracted bodies, bodies holding WAVE links (their features suppressed for
// the feature route), and the diagnostic line of a body occurrence.
#pragma once

#include "platform/nx/nx_tokens.h"

int ask_component_of_body_occ(tag_t body, tag_t* component);
// 1 a promotion or already listed; 0 neither, or a linked body; -1 on failure.
int check_promoted_body(tag_t prototype, tag_t solid);
// 0, or -1 for a dead body or when memory runs out.
int check_extract_body(tag_t prototype, tag_t solid);
// The number of LINKED_BODY features; 0 for none or a source that cannot be asked; -1 on failure.
int check_linked_body(tag_t prototype, tag_t solid);
