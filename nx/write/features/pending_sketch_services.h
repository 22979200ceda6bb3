// A service the sketch passes call that this build does not have yet: the drafting text
// preferences of the text writer. It answers a failure (-1) and sets nothing, so that its callers
// take their own failure paths.
#pragma once

#include "platform/nx/nx_uf.h"

struct Gco_char_block2;

// The drafting text preferences of the next annotation from the text block. Until the text
// writer is built: -1, nothing set.
int change_drafting_text2_ug(const Gco_char_block2* text, int integer_base, int real_base,
                             int colour_mode, int tolerance_type);
