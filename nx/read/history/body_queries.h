// Questions the readers ask about promoted, linked and extracted bodies and about a detail's
// body colours, answered from the feature lists the pre-pass fills.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// Answers of detail_has_own_colour.
enum Detail_Colour_Answer : int {
    DETAIL_NO_BODY = -1,         // no body looked at
    DETAIL_DEFAULT_COLOURED = 0, // bodies looked at, none of its own colour
    DETAIL_OWN_COLOUR = 1,       // a body, or a face of one, of its own colour
};

// 1 when a promote record has the body as its parent body and a LINKED_BODY or PROMOTE_BODY
// feature noted, or an extract record has it as its body_id or, by magnitude, its
// parent_body_id; else 0.
int is_parent_of_derived_body(tag_t body);
// 1 when a promote record's tool body (Promote_Body::tool_body_tag) is the body; else 0.
int is_promotion_tool_body(tag_t body);
// 1 when NX names the feature's type "BREP"; else 0 (also when the type cannot be asked).
int is_brep_feature(tag_t feature);
// 1 for a csol, or a psol of primitive kind PSOL_VOLUME, whose he_id is a solid body (70/0) that
// is_promotion_tool_body accepts; else 0. "<INFO>" traces with the debug switch.
int is_referenced_body(GCO_Data* slots, int gco_id);
// Over the detail's members below end, in order: a first member that is no brep or open solid
// answers DETAIL_NO_BODY at once; later ones are skipped. A body, when displayable, or one of its
// faces of a colour other than the two default colours of nx_reader_state.colours answers
// DETAIL_OWN_COLOUR at once; bodies all of default colours DETAIL_DEFAULT_COLOURED; a slot that
// holds no detail DETAIL_NO_BODY. *linked_bodies (may be null): the LINKED_BODY features of the
// last body looked at (0 when none was).
int detail_has_own_colour(int end, GCO_Data* slots, int detail_id, int* linked_bodies);
