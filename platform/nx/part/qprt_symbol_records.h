// The part file's symbol records: a lightweight section's lwsection_symbol (its clip, cutting
// plane symbol and listing label, written where they differ from a new section's); id_symbol,
// ud_symbol and ud_symbol_entry (an ID symbol's type, origin, size, lines and arcs, a user-defined
// symbol's data and its symbol font entries, each with its plane). Written from the objects,
// checked as read.
#pragma once

#include "platform/nx/part/qprt_check.h"

#include <string>

namespace nx::qprt {

// The section's record after its lwsection record, when its values are not a new section's.
void add_section_symbol_record(std::string* out, const Object& o);
// An lwsection_symbol record: of an lwsection read before it, once, its values within their
// rules (core/section_symbol.h); false with the error.
bool check_section_symbol_record(Check& c, const Record& r);

// An ID symbol's or user-defined symbol's records (nothing for another object).
void add_symbol_records(std::string* out, const Object& o);
// An id_symbol, ud_symbol or ud_symbol_entry record: every count and list bounded before it is
// read, each value within its rules (nx_uf_labels.h); an entry of a user-defined symbol read
// before it, no more entries than it announced. False with the error.
bool check_symbol_record(Check& c, const Record& r);
// Once every record is read: each user-defined symbol has the entries it announced. False with
// the error and the line of its record in c.line.
bool symbols_valid(Check& c);

} // namespace nx::qprt
