// The general fields of a dimension2 annotation: its dimension standard, dual
// mode, chamfer measure type, the text kinds present, its place in a linked
// group, the kind of its group, and the scan of its description stack (166).
// Each takes the annotation's entity position and returns 0 or a negative
// status; outputs of a failing accessor keep what they held, but for those it
// sets first (stated).
#pragma once

// Byte 1 of sub-record 160, or the KW_CATIA4_DIM_STD number when that is set.
// 0 and -2 without the sub-record.
int annotation_dim_standard_v4(int position, int* standard);

// 1 when the annotation shows a dual value. -2 without sub-record 164, the
// type query's status, -4 for a chamfer whose value count is not 1, 2 or 4.
int annotation_dual_mode_v4(int position, int* dual);

// A chamfer's measure: 1 one value, 2 two distances, 3 distance and angle, 4
// angle and distance. -2 type query, -3 not a chamfer, values - 10, dual - 20.
int chamfer_measure_type_v4(int position, int* measure);

// Twelve flags, 1 absent or 2 present, by entry kind (3, 4, 6, 2, 5 | 14, 15,
// 17, 13, 16 | 10, 11); all set to 1 first. -2 without sub-record 165.
int text_kind_flags_v4(int position, int flags[12]);

// The place of a linked annotation: 0 not linked, 1 first, 2 middle, 3 last
// member of its group, 4 the group's own element; set to 0 first. -2 no Index
// entry, -3 a broken link, -4 an entry of another type, linked query - 10.
int annotation_link_position_v4(int position, int* place);
// The same walk for any member entry, without the linked test: 0 to 3.
int annotation_group_position_v4(int position, int* place);

// Byte 4 of sub-record 167 of the group's head; 0 for an annotation outside a
// group. -2 no Index entry, -3 broken link, -4 the chain does not end at an
// annotation, -5 no head slot, -6 no sub-record 167.
int group_head_kind_v4(int position, int* kind);

// The scan of the description stack.
struct Stack_Flags_V4 {
    int marked = 0;      // an entry of a mark kind is present
    int mark_kind = 0;   // 3, 2 or 1 by the mark; kept when no mark was met
    int framed = 0;      // an entry of class 8 is present
    int first_class = 0; // a byte of the first entry of non-zero class
};
// The last walk is kept by position and answered again, status and all,
// without reading (whatever the type, sub-type and dual flag). -2 without
// sub-record 164 or 166 (or a field outside them), -4 an entry code it does
// not know, -5 the standard query failed.
int description_stack_flags_v4(int position, int type, int sub_type, int dual,
                               Stack_Flags_V4* flags);
