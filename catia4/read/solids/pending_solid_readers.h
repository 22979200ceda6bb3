// What the primitive readers call of the smart-solid reader: the picks of a
// primitive and the source of an import in the history. Until that reader
// comes each answers with its failure, so that the primitive that needs one
// fails and is reported.
#pragma once

// The CATIA ids of the elements the primitive (its Index entry at byte
// offset entry) refers to by references of the kind, in a new list the caller
// frees; null when there is none, or with a non-zero status.
int* get_pick_elements_v4(int kind, int count, int entry, int* number, int* status);
// The solid element an import primitive brings in; 0 when there is none.
int get_import_source_v4(int primitive);
