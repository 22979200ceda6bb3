// The display instances of GD&T objects in their annotation's plane, and the edge of a face
// nearest to an annotation's anchor.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct Gco_char_block2;

// A display instance of the object attached to attach: the instance tag (as int); 0 without
// KW_CREATE_DISPLAY_INSTANCE; -1 when it could not be made or the WCS could not be read.
int create_gdt_display_instance_ug(GCO_Data* slots, int count, int annotation, tag_t attach,
                                   tag_t object, int instance_type);
// A coordinate system at the world origin with the text's axes: 0, or -1.
int create_text_csys_ug(const Gco_char_block2* text, tag_t* csys);
// The edge of the face nearest to the annotation's anchor (moves the annotation's first
// terminator symbol onto it): 0 with *edge, -1 when no edge qualifies.
int find_nearest_face_edge(GCO_Data* slots, int count, int face, int annotation, int* edge);
