// The stand-in's calls on what the work view shows (its visible and clipped objects) and on the
// part an object belongs to.
#pragma once

#include "platform/nx/nx_tokens.h"

// The objects of the view's part the view shows (alive, displayable, not blanked, on a layer the
// view shows, dependent on no other view), and those it clips; NULL_TAG: the work view. Both
// arrays are allocated (UF_free each; null for none). Our views have no clipping bounds, so the
// clipped list is always empty.
int UF_VIEW_ask_visible_objects(tag_t view, int* visible_count, tag_t** visible, int* clipped_count,
                                tag_t** clipped);
// The part the object is in (*part NULL_TAG on failure).
int UF_OBJ_ask_owning_part(tag_t object, tag_t* part);

// --- Reference sets of a part (UF_reference_set_type objects): a name (at most
// NX_REFSET_NAME_MAX characters), an origin, a matrix (rows) and members of its part.
constexpr int NX_REFSET_NAME_MAX = 30;
// *member true when the object is in some reference set of its part.
int UF_ASSEM_is_ref_set_member(tag_t object, logical* member);
// The reference sets of the object's part that hold it, in the part's order (UF_free the array;
// null for none).
int UF_ASSEM_ask_ref_sets(tag_t object, int* count, tag_t** ref_sets);
// The set's name, origin, matrix and alive members (UF_free the array; null for none).
int UF_ASSEM_ask_ref_set_data(tag_t ref_set, char name[NX_REFSET_NAME_MAX + 1], double origin[3],
                              double matrix[9], int* count, tag_t** members);
// Ours, for tests: a reference set of the work part, its name unique among the part's sets,
// members alive objects of the part (each once; null with count 0: none).
int nx_create_ref_set(const char* name, const double origin[3], const double matrix[9],
                      const tag_t* members, int count, tag_t* ref_set);
// The set's alive members in its order (UF_free the array; null for none); NX_status_wrong_type
// for an object that is no reference set.
int UF_ASSEM_ask_ref_set_members(tag_t ref_set, int* count, tag_t** members);
// The set's origin and matrix (rows) in its part, as made and as saved.
int UF_ASSEM_ask_orientation(tag_t ref_set, double origin[3], double matrix[9]);

// --- Objects of the work part by name (reference sets, drawings, any named object): the next
// alive object after *object (NULL_TAG: from the first) whose name equals name exactly, in
// creation order; *object NULL_TAG after the last. 0, or NX_status_no_work_part,
// NX_status_null_argument.
int UF_OBJ_cycle_by_name(const char* name, tag_t* object);
// The same over the objects of one type in the given loaded part; cycle_in_assembly true takes
// its occurrences too. NX_status_not_part for a part that is not loaded.
int UF_OBJ_cycle_by_name_and_type(tag_t part, const char* name, int type, logical cycle_in_assembly,
                                  tag_t* object);
