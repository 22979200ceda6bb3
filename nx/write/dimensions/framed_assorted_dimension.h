// A text or GD&T dimension2 that could not become a label as an NX assorted parts dimension
// whose frames stay NX text frames: its frame graphics are left out and its texts are split into
// rows with frame codes, so that NX draws the frames.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// The record (null: the slot's own) as an assorted parts dimension on the drawing of gco id
// drawing (-1: none, no offset): its visible symbols as arrows, its visible graphics but frames
// as lines and arcs, and the rows of process_frame_text2_ug (orientation letter, frame kind and
// frame line count of the frame analysis), all less the drawing's corner. The record is marked
// non-associative and, under the qex option, its prefix origin adjusted. 0 with *tag; without an
// object (no text, a failed text split, NX made none, a slot that is no dimension2 or drawing):
// "Error creating non-associative UG dimension \n", -1 and *tag NULL_TAG, the write status as
// it was (the dimension writer retries with its assorted parts writer, which reports a loss).
// Graphics that cannot be drawn (an unknown sub-type, values that are not finite) are left out
// with an error line and the write status set; the object is made from the rest.
int create_non_assoc_dim2_with_frame_ug(GCO_Data* slots, int count, int id, int drawing,
                                        GCO_Dimension2* dimension, char letter, int frame_kind,
                                        int frame_line_count, tag_t* tag);

// The label writer's preparation (the frame analysis, the text preferences, the WCS of a model
// text, colour and name; no limits, blanks accepted, the COLOUR value unmapped), the object made
// by create_non_assoc_dim2_with_frame_ug. A dimension was made when the result is 0 and the tag
// is not 0; -1 when the frame analysis failed or a WCS change could not be made or undone.
int wr_label_non_assoc_dim2_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);
