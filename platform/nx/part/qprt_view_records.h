// The part file's camera, lightweight section and view_sync records: written from an object,
// checked as read.
#pragma once

#include "platform/nx/part/qprt_check.h"

#include <string>

namespace nx::qprt {

// A camera's or a section's record, or a model view's view_sync record when it keeps its
// layout's views in step.
void add_view_records(std::string* out, Store& store, const Object& o);
// A camera, lwsection or view_sync record; false with the error.
bool check_view_record(Check& c, const Record& r);
// Once every record is read: the views, bodies and names they give; false with the error.
bool late_view_record(Check& c, const Record& r);

} // namespace nx::qprt
