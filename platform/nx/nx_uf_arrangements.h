// The function interface of the NX stand-in, continued: arrangements of an assembly part
// (NX_arrangement_type objects, saved with the part). An arrangement places some of the part's
// components (an origin and a matrix each); a component it does not place keeps its own
// placement. Every assembly part has one default arrangement (made when first asked for, named
// NX_DEFAULT_ARRANGEMENT_NAME, placing nothing), and one active arrangement (the default until set); each of
// its part occurrences below another assembly uses one arrangement of its part (the part's
// active one until set). UF_ASSEM_ask_component_data places by them. Names through
// UF_OBJ_ask_name. Included by its callers beside nx_uf.h, whose rules hold.
#pragma once

#include "platform/nx/nx_tokens.h"

// The part's default and active arrangements (*arrangement NULL_TAG for a part without
// components, answer 0); NX_status_not_part for a tag that is no loaded part.
int UF_ASSEM_ask_default_arrangement(tag_t part, tag_t* arrangement);
int UF_ASSEM_ask_active_arrangement(tag_t part, tag_t* arrangement);
// Makes the arrangement its part's active one; the part occurrences that use the part's active
// arrangement (none set their own) and the root place by it.
int UF_ASSEM_set_active_arrangement(tag_t arrangement);
// The arrangement the part occurrence's children are placed by: the one set for it, else its
// part's active one (NULL_TAG for a part occurrence whose part has no components);
// NX_status_bad_tag for a tag that is no part occurrence.
int UF_ASSEM_ask_used_arrangement(tag_t part_occ, tag_t* arrangement);
// Sets it: an arrangement of the part occurrence's part (NX_status_bad_value for another's).
// Not saved (a reopened assembly uses the active ones again).
int UF_ASSEM_set_used_arrangement(tag_t part_occ, tag_t arrangement);
// The part's arrangements in creation order, the default first (*arrangements allocated: UF_free
// it; null for none).
int UF_ASSEM_ask_arrangements_in_part(tag_t part, int* count, tag_t** arrangements);

// Ours, for tests: a new arrangement of the part (a part with components) named name (1 to
// NX_OBJ_NAME_MAX characters, no other arrangement of the part has it) placing nothing yet.
int nx_create_arrangement(tag_t part, const char* name, tag_t* arrangement);
// Ours, for tests: places the instance (a component of the arrangement's part) in the arrangement
// at origin with the matrix rows (orthonormal).
int nx_set_arrangement_position(tag_t arrangement, tag_t instance, const double origin[3],
                                const double matrix[9]);
