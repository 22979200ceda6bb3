// A part's font table: the first alive object of UF_font_table_type. Helpers inside the
// stand-in's calls; no journal line of their own.
#pragma once

#include "platform/nx/core/store.h"

namespace nx {

// The font every font table holds at position 1.
constexpr const char* NX_FIRST_FONT = "blockfont";

// The part's font table, or null.
Object* find_font_table(Store& store, const Part& part);
// The part's font table, made holding NX_FIRST_FONT when it has none; null without tags.
Object* part_font_table(Store& store, Part& part);

} // namespace nx
