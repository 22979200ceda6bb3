// The part file's lwsection_symbol record: a lightweight section's clip, cutting plane symbol
// and listing label, written where they differ from a new section's and checked as read.
#pragma once

#include "platform/nx/part/qprt_check.h"

#include <string>

namespace nx::qprt {

// The section's record after its lwsection record, when its values are not a new section's.
void add_section_symbol_record(std::string* out, const Object& o);
// An lwsection_symbol record: of an lwsection read before it, once, its values within their
// rules (core/section_symbol.h); false with the error.
bool check_section_symbol_record(Check& c, const Record& r);

} // namespace nx::qprt
