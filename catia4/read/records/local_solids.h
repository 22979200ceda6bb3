// Relimited references of a smart solid and the faces of its local solids.
// Entries are Index byte offsets; elements are element numbers (CATIA ids).
#pragma once

#include <vector>

// Reads the relimited edge at entry offset `edge`: its reference type and
// position and the referenced element (an entry offset). status: 0; 1 not a
// relimited edge; 2 sub-record 190 missing; 3 of an unknown layout.
void get_relimited_edge_v4(int edge, int* type, int* position, int* referenced, int* status);

// The face elements that (type, position, referenced entry) names. *status
// is set on failure (2, 4, 5, 10, or that of a chain's relimited edge; 12 for
// a chain of relimited edges deeper than the bound). Messages go to the
// progress file alone.
std::vector<int> get_local_solid_faces_v4(int type, int position, int referenced, int* count,
                                          int* status);

// The base surface of the face that a functional surface (type 36) names;
// *kind 10 when it is a plane, else 5. status 0; 1 not of type 36; 2 no face.
void eval_functional_surface_v4(int model, int element, int* surface, int* count, int* kind,
                                int* status);

// The faces of a local solid (element number) as entry offsets, with their
// face numbers in *numbers; sorted by number when `sorted`. status 2 or 3 for
// a bad sub-solid (passed over).
std::vector<int> list_local_solid_faces_v4(int local, bool sorted, int* count,
                                           std::vector<int>* numbers, int* status);

// The elements that the primitive (entry offset) refers to by relimited
// edges of reference type `kind`: the faces of the first `count` such
// references, in a new list the caller frees; null when there is none.
int* get_pick_elements_v4(int kind, int count, int entry, int* number, int* status);
// The element an import primitive brings in: the history map's answer.
int get_import_source_v4(int primitive);
