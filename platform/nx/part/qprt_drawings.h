// The part file's drawing and view display records: written from an object, checked as read.
#pragma once

#include "platform/nx/part/qprt_check.h"

#include <string>

namespace nx::qprt {

// An object's drawing record with its sheet, a model view's view display record where its
// settings differ from a new view's, a member view's placement and section.
void add_drawing_records(std::string* out, Store& store, const Object& o);
// A drafting object's records: its pieces, plane and strings when made from loose pieces, a
// dimension's inspection display, the preferences it keeps (nothing for another object).
void add_drafting_records(std::string* out, Store& store, const Object& o);
// A drawing, view display, assorted parts, assorted string or inspection record; false with the
// error.
bool check_drawing_record(Check& c, const Record& r);
// Once every record is read: the drawing has a name no other drawing has; an assorted parts
// object's drawing is one and it has a string for each text. False with the error.
bool late_drawing(Check& c, const Record& r);

} // namespace nx::qprt
