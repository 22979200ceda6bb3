// The function interface of the NX stand-in, continued: what the writer's passes over a written
// assembly ask: reference sets made and filled, attributes of instances and occurrences (asked by
// title and type, locked, counted by title, a time given as text), and many layer states set at
// once. A part occurrence's colour, blank status and attributes are kept per instance path and
// saved with its assembly, so that a reopened assembly shows them again. Included by its callers
// beside nx_uf.h, whose rules hold.
#pragma once

#include "platform/nx/nx_tokens.h"

struct UF_ATTR_iterator_s;

// --- Reference sets of the work part. The customer default "Assemblies_ModelReferenceSet" names
// the model reference set: a set made under that name is of subtype
// UF_reference_design_model_subtype, any other of NX_reference_set_subtype. Without that default
// UF_get_customer_default answers NX_CUSTOMER_DEFAULT_UNSET for it.
// A new set: its name (1..NX_REFSET_NAME_MAX characters, no other set of the part has it), origin,
// matrix (rows, orthonormal) and members (alive objects of the part, no occurrence, each once).
int UF_ASSEM_create_ref_set(const char* name, const double origin[3], const double matrix[9],
                            const tag_t* members, int count, tag_t* ref_set);
// Adds the members to the set (its order, after those it holds); one it holds already, or given
// twice, is refused, as is an occurrence or an object of another part: then nothing is added.
int UF_ASSEM_add_ref_set_members(tag_t ref_set, int count, const tag_t* members);

// --- User attributes. UF_ATTR_ask_part_attrs (nx_uf.h) also takes an instance or a part
// occurrence. Asked by title and type (index UF_ATTR_NOT_ARRAY: the single value or any
// entry of an array; 0, 1 ...: that entry).
int UF_ATTR_has_user_attribute_with_title_and_type(tag_t object, const char* title, int type,
                                                   int index, logical* has_attribute);
// *locked 1 when the attribute is there and locked; 0 when it is not locked or not there.
int UF_ATTR_get_user_attribute_lock_with_title_and_type(tag_t object, const char* title, int type,
                                                        int index, logical* locked);
// Locks or unlocks the attribute; NX_status_not_found when the object has none of the title,
// type and index. A locked attribute keeps its value: setting it again answers
// NX_status_attribute_locked and changes nothing.
int UF_ATTR_set_user_attribute_lock(tag_t object, const char* title, int type, int index,
                                    logical lock);
// The number of distinct titles among the attributes the iterator visits (an array counts once).
int UF_ATTR_count_user_attribute_titles(tag_t object, const UF_ATTR_iterator_s* iterator,
                                        int* count);
// A date/time attribute given as text: the two values UF_ATTR_set_time_user_attribute keeps
// (date, time), whole numbers separated by one blank ("20240313 915"; ours). Another text is
// refused.
int UF_ATTR_set_string_time_user_attribute(tag_t object, const char* title, int index,
                                           const char* value, logical update);

// --- Layers of the work part: count entries of layer (NX_LAYER_MIN..NX_LAYER_MAX, each once)
// and status (NX_LAYER_STATUS_WORK .. NX_LAYER_STATUS_INVISIBLE), set whole or not at all. At
// most one entry makes its layer the work layer; without one the work layer stays and must not
// be given another status.
struct UF_LAYER_status_info_s {
    int layer_number = 0;
    int layer_status = 0;
};
using UF_LAYER_status_info_t = UF_LAYER_status_info_s;
int UF_LAYER_set_many_layers_status(int count, const UF_LAYER_status_info_s* statuses);
