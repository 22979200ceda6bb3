// Whether an object's text is Chinese, so that it takes no mapped attributes
// (KWL_NO_CHINESE_ATTRS): a note in the font "chinesef", a dimension2 with a sub-text in the
// font "chinese".
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

constexpr const char* NX_CHINESE_NOTE_FONT = "chinesef";
constexpr const char* ZID_CHINESE_FONT = "chinese";

bool holds_chinese_text(GCO_Data* slots, int id, tag_t tag);
