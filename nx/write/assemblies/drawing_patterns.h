// Dittos of empty details that name outside parts, written as drawing patterns: each pattern
// part the mapping file gives for the detail's reference (or the reference itself) retrieved
// with the ditto's orientation, origin and scale; with qex grouped, moved to the pattern layer
// and, for matching pattern parts, given triangle markers linked to their text notes.
#pragma once

#include "nx/write/assemblies/pattern_files.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The ZID attribute of a detail that names the outside part (its first text).
constexpr int NX_ATTR_EXT_REF_PART = 21002;

// The patterns of one ditto: 0 with the last pattern's tag, or -1 with tag 0 (a rejected
// matrix, no reference, a missing pattern part or a failed retrieval; the patterns retrieved
// before stay). No write error is counted.
int wr_drawing_pattern_ug(GCO_Data* slots, int count, int id, double scale,
                          const double transform[12], tag_t* tag);

// The triangle markers of the text notes of list.entries[index]'s pattern part (its file name
// as retrieved), each at its note's origin plus the entry's position, on layer (0: none) and in
// group (NULL_TAG: none). The status of opening or closing the pattern part.
int add_pattern_text_links_ug(const Pattern_List& list, int index, int layer, tag_t group);

// The pattern part "dreieck" of the folder prefix retrieved at origin with the WCS orientation,
// named "MANU_TEXT" with the string attribute "TEXTLINK" holding linked_name, on layer (0:
// none) and in group (NULL_TAG: none). 0 or the status of the retrieval.
int add_triangle_pattern_ug(const char* prefix, const double origin[3], int layer, tag_t group,
                            const char* linked_name);
