// The part file's id_symbol, ud_symbol and ud_symbol_entry records: an ID symbol's type, origin,
// size, lines and arcs, a user-defined symbol's data and its symbol font entries, each with its
// plane; written from the objects, checked as read.
#pragma once

#include "platform/nx/part/qprt_check.h"

#include <string>

namespace nx::qprt {

// An ID symbol's or user-defined symbol's records (nothing for another object).
void add_symbol_records(std::string* out, const Object& o);
// An id_symbol, ud_symbol or ud_symbol_entry record: every count and list bounded before it is
// read, each value within its rules (nx_uf_symbols.h); an entry of a user-defined symbol read
// before it, no more entries than it announced. False with the error.
bool check_symbol_record(Check& c, const Record& r);
// Once every record is read: each user-defined symbol has the entries it announced. False with
// the error and the line of its record in c.line.
bool symbols_valid(Check& c);

} // namespace nx::qprt
