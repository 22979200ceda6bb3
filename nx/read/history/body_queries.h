// Questions the readers ask about promoted, linked and extracted bodies and about a detail's
// body colours, answered from the feature lists the pre-pass fills.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// 1 when a promote record has the body as its parent body and a LINKED_BODY or PROMOTE_BODY
// feature noted, or an extract record has it as its body_id or, by magnitude, its
// parent_body_id; else 0.
int is_parent_of_derived_body(tag_t body);
// 1 when a promote record's tool body is the body; else 0.
int is_promotion_tool_body(tag_t body);
// 1 when NX names the feature's type "BREP".
int is_brep_feature(tag_t feature);
// 1 for a csol, or a psol of primitive kind 14, whose he_id is a solid body (70/0) that
// is_promotion_tool_body accepts; else 0.
int is_referenced_body(GCO_Data* slots, int gco_id);
// 1 as soon as a brep or open solid of the detail (members below ditto_id), when displayable, or
// one of its faces has a colour other than the two default colours of nx_reader_state.colours;
// 0 when all bodies seen have default colours; -1 when the detail holds no brep solid (or
// detail_id holds no detail). *linked_bodies (may be null) counts the LINKED_BODY features of
// the bodies asked before the answer was known.
int detail_has_own_colour(int end, GCO_Data* slots, int detail_id, int* linked_bodies);
