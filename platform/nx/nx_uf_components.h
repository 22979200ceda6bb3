// The function interface of the NX stand-in, continued: building an assembly in the session
// (adding components to a part, the part occurrence of a new instance, the objects of a part
// occurrence), closing a part alone while its occurrences stay, loading a closed child again,
// and dropping the undo marks. Included by nx_uf.h; the rules of nx_uf.h's opening hold.
#pragma once

#include "platform/nx/nx_tokens.h"

struct UF_PART_load_status_s;

// --- Components added to a loaded part.
// Adds a component of the part file part_name to parent_part: a component record of the parent
// (saved with it) placed at origin with its X and Y axes the rows csys_matrix[0..2] and [3..5]
// (X made unit, Y made unit at right angles to it, Z their cross product), on layer (0: the
// parent's work layer, -1: its objects keep their own layers, else 1..256), named instance_name (at most NX_OBJ_NAME_MAX characters;
// null or empty: the file's name without folder and extension, upper case). The child loads
// through the session's load options as an open loads a first-level child (a relative name
// found in the search folders, then beside the parent) unless a part of that file is loaded;
// the display and work parts stay. The parent's occurrence tree grows by the new part occurrence
// and what lies below it (another loaded assembly holding the parent sees it after a reopen).
// refset_name null or empty: the entire part; else (at most 384 bytes) a reference set the child
// holds.
// Refused, nothing added, *instance NULL_TAG: NX_status_not_part (parent),
// NX_status_null_argument, NX_status_name_too_long, NX_status_bad_value (an empty file name,
// layer out of range, axes not independent), the open's status for a child that does not load
// (NX_status_file_missing, a damaged file's, NX_status_part_loaded for the parent itself or a
// part of the same identity), NX_status_not_found (no such reference set in the child: the child
// stays loaded). error_status (may be null) lists the part that did not load with its code; free
// it with UF_PART_free_load_status.
int UF_ASSEM_add_part_to_assembly(tag_t parent_part, const char* part_name, const char* refset_name,
                                  const char* instance_name, const double origin[3],
                                  const double csys_matrix[6], int layer, tag_t* instance,
                                  UF_PART_load_status_s* error_status);

// --- Part occurrences of instances.
// The part occurrence of the instance below parent_part_occ (NULL_TAG: the root part occurrence
// of the instance's part, the displayed part's assembly); NULL_TAG when there is none.
tag_t UF_ASSEM_ask_part_occ_of_inst(tag_t parent_part_occ, tag_t instance);
// The next object occurrence lying in the part occurrence after object (NULL_TAG: from the
// first), in creation order; NULL_TAG after the last or for a tag that is no part occurrence.
// Body occurrences have the mass properties of their prototype placed by the occurrence's 4x4.
tag_t UF_ASSEM_cycle_ents_in_part_occ(tag_t part_occ, tag_t object);
// Loads the part of the part occurrence when it is not loaded (its file as the occurrence
// names it) and gives its occurrences below the part occurrence their objects again. 0 when the
// part is loaded or loads; else the open's status, the load status (may be null) listing the
// part; free it with UF_PART_free_load_status.
int UF_ASSEM_ensure_child_loaded(tag_t part_occ, UF_PART_load_status_s* error_status);

// --- Undo marks.
// Drops every undo mark of the session; 0.
int UF_UNDO_delete_all_marks();
