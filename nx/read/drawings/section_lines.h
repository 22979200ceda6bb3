// A drawing's section line (NX type 202) into a dimension2 of kind section line: its segments
// as graphics, its arrows as term symbols, the section views it makes marked.
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The dimension2 of a section line: its kind and, by NX's section line kind, its variant.
constexpr int DIM2_KIND_SECTION_LINE = 22;
constexpr int DIM2_SUB_SXLINE_SIMPLE = 1;
constexpr int DIM2_SUB_SXLINE_STEPPED = 2;
constexpr int DIM2_SUB_SXLINE_HALF = 3;
constexpr int DIM2_SUB_SXLINE_REVOLVED = 4;
// A view slot that a section line makes a section view.
constexpr int SXLINE_SECTION_VIEW_TYPE = 1;

// The section line into the record of slots[slot] (the caller makes the header, entity type 37,
// and advances); its segments' curve tags appended to *members (*member_count their number);
// the view slots below slot that it makes section views get view_type 1, the parent view and
// the section line's tag. NX failures are logged and the read goes on. 0;
// -1, no record, when the arguments are unusable or memory runs out.
int RD_section_line_UG(tag_t sxline, GCO_Data* slots, int slot, int* member_count,
                       std::vector<tag_t>* members);
// The section views of the section lines read into [first, end) (dimension2 slots of kind 22,
// he_id the line's tag) marked on the view slots of [first, end) as RD_section_line_UG marks them:
// for a drawing whose section view is read after its parent view's objects. NX is asked again;
// a line it cannot give now marks nothing more.
void mark_section_line_views_ug(GCO_Data* slots, int first, int end);
