// The drafting text writers the dimension writer calls that this build does not have yet. Each
// answers as its callers expect a failure, and changes nothing: a writer makes no object (tag 0)
// and gives -1; the text preparations give -1 and leave the record as it was; the text rows
// give none. One place, so that the work that builds a writer takes it out of here.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Dimension2;

// The appended texts put onto a created dimension (framed: with the frame analysis' kind and
// line count): 0. Interim: -1, nothing set.
int set_appended_text_ug(tag_t dimension, const GCO_Dimension2* record);
int set_framed_appended_text_ug(tag_t dimension, const GCO_Dimension2* record, int frame_kind,
                                int frame_line_count);
