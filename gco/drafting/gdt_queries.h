// What the GD&T writers read of a GD&T annotation: its frame rows' datums, tolerances and
// material conditions, its toleranced entities, origin faces and datum targets, its first values,
// and a frame line split into compartments.
//
// Contracts shared by every reading: slots holds count slots; an annotation id outside 0 ..
// count-1, or a slot that holds no dimension2, is no annotation. Text lines and frame rows count
// from 1. Every gco id a reading hands out lies inside the block: an id of the file that does not
// (a relation value, a datum's he_id) is reported on the error channel, left out, and the reading
// answers -2 so that a writer can fall back rather than write part of the GD&T. A list is
// allocated with std::malloc (std::free it), null with count 0 when empty; when memory runs out
// the answer is -1 with an empty list.
#pragma once

struct GCO_Data;

// Material conditions of a compartment (the last matching character wins).
constexpr int GDT_CONDITION_NONE = 5100;
constexpr int GDT_CONDITION_MAXIMUM = 5101;    // character 167
constexpr int GDT_CONDITION_REGARDLESS = 5102; // 168
constexpr int GDT_CONDITION_LEAST = 5103;      // 169

// The datum references (1023) of frame row row: the first three after the (row-1)-th frame-row
// separator (1024), up to the next, in relation order; -1 for absent ones (and for one outside
// the block, which it keeps the place of). 0; -1 no annotation (all three -1); -2 a reference
// outside the block.
int get_gdt_row_datums(GCO_Data* slots, int count, int id, int row, int* primary, int* secondary,
                       int* tertiary);
// value[row-1] and the material condition of the tolerance compartment of text line line: its
// sub-text 2, or the first sub-text of the next line when the line's only sub-text is a single
// character (the symbol alone); none for a line without either. 0; -1 not a gdt annotation
// (dim_type 10); -2 row outside 1 .. nvals (nothing written).
int get_gdt_row_tolerance(GCO_Data* slots, int count, int id, int row, int line, double* value,
                          int* condition);
// The material condition of the datum compartment (5201-5203: sub-text 3, 4 or 5) of text line
// line: the code; -1 not gdt; -2 line outside 1 .. ntext; -3 no such sub-text (or another code).
int get_gdt_compartment_condition(GCO_Data* slots, int count, int id, int line, int compartment);
// The gco ids of the origin-face relations (1026) in order. 0, -1 or -2.
int get_gdt_origin_faces(GCO_Data* slots, int count, int id, int** list, int* list_count);
// The first value, upper and lower tolerance: 0; -2 when nvals is 0 (or a value list is
// missing); -1 no dimension2. Nothing is written unless 0.
int get_dim2_first_values(GCO_Data* slots, int count, int id, double* value, double* upper,
                          double* lower);
// Text line line of a single sub-text split at the separator character 200 into one sub-text a
// compartment (an empty one between two separators keeps its place), trailing blanks dropped;
// each takes the source's line, origin and parameters and a copy of its frame, or a plain frame
// of its colour. The annotation is dumped before and after a split. 0 (also when there is
// nothing to split; a line with several sub-texts stays); -1 when memory runs out (the line
// unchanged); -2 no annotation or no such line.
int split_dim2_text_compartments(GCO_Data* slots, int count, int id, int line);
// The toleranced entities (1022) in relation order, or without them, for a dimension2, the
// entities its datums name: faces, then edges, then other curves and points, each once;
// *all_over set when a 1025 relation exists. 0, -1 or -2.
int get_gdt_toleranced_entities(GCO_Data* slots, int count, int id, int** list, int* list_count,
                                int* all_over);
// The gco ids of the datum-target relations (1027) in order. 0, -1 or -2.
int get_gdt_datum_targets(GCO_Data* slots, int count, int id, int** list, int* list_count);
