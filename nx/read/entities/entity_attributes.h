// Finishing an entity read from an NX object (header, colour, line style, he_id, name, user
// attributes, PMI link) and the NX attribute readers it uses.
#pragma once

#include "nx/read/attributes/user_attributes.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct UF_ATTR_info_s;
struct UF_ATTR_iterator_s;

// The line style of curves (codes and names of the attributes, flag 'k').
constexpr int NX_ATTR_LINE_TYPE_CODE = 11111;
constexpr const char* NX_ATTR_LINE_TYPE_NAME = "KW_ATTR_LINE_TYPE";
constexpr int NX_ATTR_LINE_WIDTH_CODE = 11112;
constexpr const char* NX_ATTR_LINE_WIDTH_NAME = "LINE_WIDTH_MM";
constexpr int NX_LINE_FONT_STORED_MAX = 8; // fonts 1..8 are stored as they are
// The font stored for one above NX_LINE_FONT_STORED_MAX.
constexpr int NX_LINE_FONT_ABOVE_MAX = 1;
constexpr int NX_LINE_WIDTH_NAMED_MAX =
    2; // NX's widths 0, 1, 2 (thin, normal, thick): no attribute
// Millimetres of NX's numbered widths NX_WIDTH_NUMBERED_MIN .. NX_WIDTH_NUMBERED_MAX.
constexpr double NX_LINE_WIDTH_MM[] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
// The link of an entity to the gco id of its semantic PMI record (code GCO_ATTR_LINKED_DIM2_CODE).
constexpr const char* NX_ATTR_SEMANTIC_PMI_NAME = "KW_ATTR_SEMANTIC_PMI";

// Completes the slot gco_id for the NX object tag and advances *count once the slot at the count
// has a header. semantic_pmi_id: -1 no text extents, 0 extents only when the slot has none, above
// 0 always; stroked_pmi_id >= 0 asks for the PMI polyline attributes; linked_pmi_id > 0 links the
// entity to that semantic record. 0.
int finish_entity_ug(tag_t tag, GCO_Data* slots, int gco_id, int* count, int zid_type,
                     const char* type_word, int semantic_pmi_id, int stroked_pmi_id,
                     int linked_pmi_id);
// The line style of a curve slot (ZID types 2, 3 and 6; others nothing): a font below 1 makes
// *visible 'n', a font 1..8 is KW_ATTR_LINE_TYPE (above 8: 1), NX widths 5..13 LINE_WIDTH_MM.
void add_curve_line_style_ug(GCO_Data* slots, int gco_id, int zid_type, int font, int width,
                             char* visible);
constexpr int NX_TAG_LIST_GROWTH = 100; // cells append_tag_ug adds at a time
// Appends the tag, growing the list by 100 cells when one free cell is left (realloc: the owner
// free()s it); 0, or -1 when memory runs out (list, count and capacity unchanged).
int append_tag_ug(int tag, int** list, int* count, int* capacity);
