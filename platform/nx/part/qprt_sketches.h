// The sketch records of the part file: sketches, their constraints and dimensions, and the
// order of the part's features once moved.
#pragma once

#include "platform/nx/part/qprt_check.h"

namespace nx::qprt {

// Writes the records of a sketch (its subtype when not a current one) or a sketch constraint
// (nothing for another object).
void add_sketch_records(std::string* out, Store& store, const Object& o);
// Writes the feature_order record when the part's features were moved.
void add_feature_order(std::string* out, Store& store, const Part& part);
// The first pass of a sketch, sketch_constraint or sketch_dimension record: the object made,
// its references checked late. feature_order: checked late. sketch_subtype: its sketch (read
// before it) given the subtype. False with the error.
bool check_sketch_record(Check& c, const Record& r);
// The late pass: every id names an object of the right type; false with the error.
bool late_sketch_record(Check& c, const Record& r);
// At commit: the ids of the sketch data made tags.
void resolve_sketch_links(Object& placed, std::map<int, tag_t>& tag_of_id);

} // namespace nx::qprt
