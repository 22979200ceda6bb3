// Objects of one view of a drawing (or of the sheet itself) read into neutral entities whose
// header names that view.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Block;

// Where a view-dependent object stands: its view (a negative tag for an object of the sheet
// itself: realm 'd' and the drawing as realm id), the view's name, the drawing, the drawing's unit
// code, and the caller's section lines (count and list; none: null).
struct View_Dependent_Place {
    int view = -1;
    std::string view_name;
    int drawing = 0;
    int unit_code = 0;
    int* section_line_count = nullptr;
    std::vector<tag_t>* section_lines = nullptr;
};

// Reads one object into the next free slot (*next_id, advanced past it when read, and past the
// members a drafting reader stored after it); an object not taken (blanked, not displayable, its
// layer off) is read with visible 'n'; one the entity mask refuses, of a type without a reader
// here, whose reader failed, or with no slot left adds none. 0 in every case.
int read_view_dependent_object_ug(tag_t object, int* next_id, GCO_Block* block,
                                  const View_Dependent_Place& place);
