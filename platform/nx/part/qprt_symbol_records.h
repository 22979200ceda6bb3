// The part file's symbol records: a lightweight section's lwsection_symbol (its clip, cutting
// plane symbol and listing label, written where they differ from a new section's); id_symbol,
// ud_symbol and ud_symbol_entry (an ID symbol's type, origin, size, lines and arcs, a user-defined
// symbol's data and its symbol font entries, each with its plane); tabular notes; smart model
// instances with their product definitions. Written from the objects, checked as read.
#pragma once

#include "platform/nx/part/qprt_check.h"

#include <functional>
#include <map>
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

// Tabular notes. Whether the object is a tabular note or section written by its own records (not
// as a PMI object without data).
bool tabular_records_object(const Object& o);
// A note's records (tabular_note, then its rows, columns, cells and merges) or a section's
// (tabular_section), nothing for another object; id_of gives the written id of an object.
void add_tabular_records(std::string* out, Store& store, const Object& o,
                         const std::function<long long(tag_t)>& id_of);
// A tabular_note, tabular_section, tabular_row, tabular_column, tabular_cell or tabular_merge
// record: counts bounded before anything is kept, members and sections of a note read before
// them and no more than it announced, merges inside its rows and columns and apart, texts and
// values within their rules (core/rules.h). False with the error.
bool check_tabular_record(Check& c, const Record& r);
// Once every record is read: each note has every row, column, cell and section it announced and
// its table is whole (core/rules.h); its members go to the loaded part. False with the error and
// the line of its record in c.line.
bool tabular_notes_valid(Check& c);
// At commit, once every object has its tag: each loaded note's rows, columns and cells made, its
// sections linked; the part's modified state kept. False when tags or ids ran out.
bool make_tabular_members(Store& store, Part& part, const Loaded& loaded,
                          std::map<int, tag_t>& tag_of_id);

// Smart model instances. The instance's records (smart_instance, its smart_line records, then
// its product_definition with its pd_text, pd_attribute, pd_value, pd_value_data and pd_string
// records, qprt_format.h), nothing for another object; id_of gives the written id of an object.
void add_smart_instance_records(std::string* out, Store& store, const Object& o,
                                const std::function<long long(tag_t)>& id_of);
// One of those records: every count and text bounded (core/rules.h) before it is kept, each of
// an instance read before it, in the order its instance's records announced. False with the
// error.
bool check_smart_record(Check& c, const Record& r);
// Once every record is read: each instance has every record it announced and its references
// name objects of the file. False with the error and the line of its record in c.line.
bool smart_instances_valid(Check& c);
// At commit, once every object has its tag: each loaded instance's product definition and
// attributes made its members, its references resolved; the part's modified state kept. False
// when tags or ids ran out.
bool make_smart_definitions(Store& store, Part& part, const Loaded& loaded,
                            std::map<int, tag_t>& tag_of_id);

} // namespace nx::qprt
