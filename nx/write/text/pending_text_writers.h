// The drafting text writers the dimension writer calls that this build does not have yet. Each
// answers as its callers expect a failure, and changes nothing: a writer makes no object (tag 0)
// and gives -1; the text preparations give -1 and leave the record as it was; the text rows
// give none. One place, so that the work that builds a writer takes it out of here.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// Kanji and Chinese notes of a dimension2's texts, in the model (drawing -1) or on the drawing of
// that gco id: 0 with the tag of the last note made, -1 after an error.
int wr_kanji_note_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);
int wr_chinese_note_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);
// The appended texts put onto a created dimension (framed: with the frame analysis' kind and
// line count): 0. Interim: -1, nothing set.
int set_appended_text_ug(tag_t dimension, const GCO_Dimension2* record);
int set_framed_appended_text_ug(tag_t dimension, const GCO_Dimension2* record, int frame_kind,
                                int frame_line_count);
