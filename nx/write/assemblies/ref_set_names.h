// The names of the reference sets an object (or a feature's body) belongs to, for the writer's
// model reference set and the reader's reference-set tests.
#pragma once

#include "platform/nx/nx_tokens.h"

// *count names (malloc'ed copies in a malloc'ed array) and the sets' tags (NX's array, null for
// a non-member); an object in no reference set gives the one name "None". 1, or 0 when memory
// runs out (nothing left to free). Free both with free_ref_set_names.
int ask_ref_set_names_ug(tag_t object, int* count, tag_t** ref_sets, char*** names);
void free_ref_set_names(int count, tag_t* ref_sets, char** names);
// 1 when the object belongs to a reference set of exactly that name, else 0.
int is_ref_set_member_named_ug(tag_t object, const char* name);
