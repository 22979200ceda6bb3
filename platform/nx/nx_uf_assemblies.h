// The function interface of the NX stand-in, continued: what reading a part with its components
// asks of the session (customer defaults, quiet opens with the whole load status, load states,
// search folders) and of its assembly (part occurrences, components, instances, body
// occurrences, explosions). Included by nx_uf.h; the rules of nx_uf.h's opening hold.
#pragma once

#include "platform/nx/nx_tokens.h"

struct UF_PART_load_status_s;

// --- Customer defaults of the session (none until set; tests set them).
// The value of the default (allocated: UF_free it); NX_status_not_found when it is not set.
// unused is taken and not read.
int UF_get_customer_default(const char* name, int unused, char** value);
// Ours, for tests: sets the default (value non-null) or removes it (null).
int nx_set_customer_default(const char* name, const char* value);

// --- Opening parts with their components. UF_PART_open (nx_uf.h) and UF_PART_open_quiet load
// the part and, as the session's assembly options say, the parts its components name; the load
// status lists every part that did not load (a child missing, damaged or refused) with a
// non-zero code, and the parent opens all the same. A ".jt" name opens the JT double's output
// (a part file) of that name.
int UF_PART_open_quiet(const char* file_name, tag_t* part, UF_PART_load_status_s* status);
// NX_PART_NOT_LOADED, NX_PART_FULLY_LOADED or NX_PART_PARTIALLY_LOADED for the file name.
int UF_PART_is_loaded(const char* file_name);
// The search folders of the load options, in order (allocated: UF_free_string_array the names,
// UF_free the flags; both null for none). sub_dirs: 1 where the folder's subfolders are searched.
int UF_ASSEM_ask_search_directories(int* count, char*** directories, logical** sub_dirs);
// Ours, for tests: the search folders in order (count 0: none; sub_dirs null: none searched
// below its folder). Our load options file sets them too (part/load_options.h).
int nx_set_search_directories(int count, const char* const* directories, const logical* sub_dirs);

// --- Part occurrences (UF_component_type, UF_part_occurrence_subtype) of the loaded assembly.
// The root part occurrence of a part that has components; NULL_TAG for one that has none.
tag_t UF_ASSEM_ask_root_part_occ(tag_t part);
// The child part occurrences in the order of their components (*children allocated: UF_free
// it; null for none); the count, or -1 for a tag that is no part occurrence.
int UF_ASSEM_ask_part_occ_children(tag_t part_occ, tag_t** children);
// A part occurrence's part file name, reference set and instance name, its origin and 3x3
// matrix (rows) in its parent, and the 4x4 transform composed down the path from the root (rows;
// the translation in the last column). The origin and matrix are the component's position in the
// arrangement its parent part occurrence uses (the root: its part's active one), the instance's
// own when that arrangement does not place it (nx_uf_arrangements.h). Given an instance, the same
// from its component record: its own file name, reference set, name and placement in its parent
// part's active arrangement, the transform that placement alone.
int UF_ASSEM_ask_component_data(tag_t part_occ, char part_name[MAX_FSPEC_BUFSIZE],
                                char refset_name[NX_REFSET_NAME_BUFSIZE],
                                char instance_name[UF_OBJ_NAME_BUFSIZE], double origin[3],
                                double csys_matrix[9], double transform[4][4]);
// The instance (the component record of the parent part) of a part occurrence; NULL_TAG for the
// root or a tag that is no part occurrence.
tag_t UF_ASSEM_ask_inst_of_part_occ(tag_t part_occ);
// 1 for an occurrence (a part occurrence, or an object occurrence of a child part's object).
logical UF_ASSEM_is_occurrence(tag_t object);
// The prototype (the child part's own object) of an object occurrence, or the part of a part
// occurrence; NULL_TAG for an object that is no occurrence.
tag_t UF_ASSEM_ask_prototype_of_occ(tag_t occurrence);
// The part occurrence an object occurrence lies in; NULL_TAG for an object that is none.
tag_t UF_ASSEM_ask_part_occurrence(tag_t occurrence);
// The part occurrences of the instance: below parent_part_occ only (its children that are the
// instance's), or with NULL_TAG every loaded part occurrence of it in any assembly, in the order
// the trees were built (*part_occs allocated: UF_free it; null for none). The count; -1 for a tag
// that is no alive instance.
int UF_ASSEM_ask_part_occs_of_inst(tag_t parent_part_occ, tag_t instance, tag_t** part_occs);
// The part that holds the instance's component record; NULL_TAG for a tag that is no instance.
tag_t UF_ASSEM_ask_parent_of_instance(tag_t instance);
// The work part (NULL_TAG: none) and setting it to a loaded part (NX_status_not_part otherwise:
// the work part stays). The display part is not changed.
tag_t UF_ASSEM_ask_work_part();
int UF_ASSEM_set_work_part(tag_t part);
// The explosions of the part (*explosions allocated: UF_free it; null for none).
int UF_ASSEM_ask_explosions(tag_t part, int* count, tag_t** explosions);

// --- Components hidden in views and the parents of part occurrences (part/hidden_components.cpp).
// The part occurrences hidden in the model view themselves (a hidden parent's children are not
// listed), in the view's part's creation order (*components allocated: UF_free it; null for
// none). NX_status_bad_tag for a tag that is no alive model view.
int UF_ASSEM_ask_hidden_comps(tag_t view, int* count, tag_t** components);
// The parent part occurrence of a part occurrence (the root for a first-level one); NULL_TAG for
// the root. NX_status_bad_tag for a tag that is no part occurrence.
int UF_ASSEM_ask_parent_component(tag_t component, tag_t* parent);

// --- Explosions (part/explosions.cpp). An explosion moves some part occurrences of its
// assembly in the model views that show it; the assembly's own placement is not changed.
// The explosion the model view shows (*explosion NULL_TAG when it shows none, or when the
// explosion has been deleted); NX_status_bad_tag for a tag that is no alive model view.
int UF_ASSEM_ask_view_explosion(tag_t view, tag_t* explosion);
// The position of the part occurrence in the explosion, as set (rows: e_pos[3][3] too); the
// identity for a part occurrence of the explosion's assembly that it does not move.
// NX_status_bad_tag for no alive explosion or part occurrence, NX_status_bad_value for a part
// occurrence of another assembly.
int UF_ASSEM_ask_comp_position(tag_t explosion, tag_t part_occ, double e_pos[4][4]);
// Ours, for tests: a new explosion of the part (a part with components) named name (1 to
// NX_OBJ_NAME_MAX characters), moving nothing yet.
int nx_create_explosion(tag_t part, const char* name, tag_t* explosion);
// Ours, for tests: the model view (of the explosion's part) shows the explosion; NULL_TAG shows
// none.
int nx_set_view_explosion(tag_t view, tag_t explosion);
// Ours, for tests: the part occurrence (of the explosion's assembly) takes the position e_pos in
// the explosion (finite values, e_pos[3][3] not 0; the identity again moves it back).
int nx_set_explosion_position(tag_t explosion, tag_t part_occ, const double e_pos[4][4]);
