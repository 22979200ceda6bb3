// The queries that classify a dimension2 annotation and count its parts, in
// the style of the CATIA annotation routines. The flag and count queries take
// the entity position ((entity number - 1) x 8) and return 0 or a negative
// status; gyratp and the ring walk take the entity number and report 1994 for
// any failure. The counts of all the members at once are in member_counts.h.
#pragma once

// Around the reading of one member; they do nothing.
void annotation_access_begin_v4();
void annotation_access_end_v4();

struct Annotation_Class_V4 {
    int kind = 0;  // 98 for an annotation entry, 0 for a member or symbol entry
    int stype = 0; // the entry's secondary type
    int constant = 1;
    int type = 0; // the annotation type (0 when not read)
    int sub_type = 0;
    int extension_mode = 1; // 2 a single extension line, 3 a linked annotation
    int variant = 1;        // radius: 2 with the variant; chamfer: 3 - symbols
};
void gyratp(int entity, Annotation_Class_V4* out, int* status);

// The member after previous (0: the first entity itself) by its second link of
// type 122; member 0 and done when the ring is back at the first entity.
void next_linked_annotation_v4(int first, int previous, int* next, int* done, int* status);

// Type and sub-type (bytes 4 and 5 of 160); -2 without the sub-record. A type
// the reader does not read is answered 0, with a warning into the progress file.
int annotation_type_v4(int position, int* type, int* sub_type);
// 1 when byte 19 of 160 is 2; -2 without the sub-record.
int annotation_is_linked_v4(int position, int* flag);
// 1 when byte 2 of 163 is 4; -2 without the sub-record (the flag untouched).
int annotation_geometry_variant_v4(int position, int* flag);
// 1 when the annotation has a single extension line: -2, type - 10, variant - 20.
int single_extension_line_v4(int position, int* flag);

int annotation_symbol_count_v4(int position, int* count);
int dimension_line_count_v4(int position, int* count);
int annotation_text_count_v4(int position, int* count);
int extension_line_count_v4(int position, int* count);
int annotation_frame_count_v4(int position, int* count);
int leader_text_count_v4(int position, int* count);
int annotation_mask_count_v4(int position, int* count);
