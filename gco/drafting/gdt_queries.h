// What the GD&T writers read of a GD&T annotation: its frame rows' datums, tolerances and
// material conditions, its toleranced entities, origin faces and datum targets, its first values,
// and a frame line split into compartments. Annotation ids are checked against the block.
#pragma once

struct GCO_Data;

// Material conditions of a compartment (the last matching character wins).
constexpr int GDT_CONDITION_NONE = 5100;
constexpr int GDT_CONDITION_MAXIMUM = 5101;    // character 167
constexpr int GDT_CONDITION_REGARDLESS = 5102; // 168
constexpr int GDT_CONDITION_LEAST = 5103;      // 169

// The datum references (1023) of frame row row (from 1): those after the (row-1)-th frame-row
// separator (1024), up to the next; -1 for absent ones. 0, or -1 for no annotation.
int get_gdt_row_datums(GCO_Data* slots, int count, int id, int row, int* primary, int* secondary,
                       int* tertiary);
// value[row-1] and the material condition of the tolerance compartment of text line line: 0; -1
// not a gdt annotation; -2 row beyond nvals.
int get_gdt_row_tolerance(GCO_Data* slots, int count, int id, int row, int line, double* value,
                          int* condition);
// The material condition of the datum compartment (5201-5203) of text line line: the code; -1
// not gdt; -2 line beyond ntext; -3 no such sub-text.
int get_gdt_compartment_condition(GCO_Data* slots, int count, int id, int line, int compartment);
// The gco ids of the origin-face relations (1026) in order: *list allocated (std::free it; null
// for none). 0, or -1 when memory runs out.
int get_gdt_origin_faces(GCO_Data* slots, int count, int id, int** list, int* list_count);
// The first value, upper and lower tolerance: 0; -2 when nvals is 0; -1 no dimension2.
int get_dim2_first_values(GCO_Data* slots, int count, int id, double* value, double* upper,
                          double* lower);
// Text line line (from 1) of a single sub-text split at the separator character 200 into one
// sub-text a compartment, trailing blanks dropped. 0 (a line with several sub-texts stays); -1
// when memory runs out (the line unchanged).
int split_dim2_text_compartments(GCO_Data* slots, int count, int id, int line);
// The toleranced entities (1022) in relation order, or without them those reached through the
// annotation's datums (faces, then edges, then other curves and points); *all_over set when a
// 1025 relation exists. *list allocated (std::free it). 0, or -1 when memory runs out.
int get_gdt_toleranced_entities(GCO_Data* slots, int count, int id, int** list, int* list_count,
                                int* all_over);
// The gco ids of the datum-target relations (1027) in order: as get_gdt_origin_faces.
int get_gdt_datum_targets(GCO_Data* slots, int count, int id, int** list, int* list_count);
