// The bodies of a loaded part: their kernel bodies read from the transmit text of their records
// and their face and edge objects found again by label.
#pragma once

#include "platform/nx/core/store.h"
#include "platform/nx/part/qprt_io.h"

#include <string>

namespace nx::qprt {

inline bool is_body_record(const Object& o)
{
    return o.type == UF_solid_type && o.subtype == UF_solid_body_subtype;
}

// Each body's transmit text into the part's partition (current since attach_part): one body of
// its record's kind a text; then each face or edge object's kernel face or edge, the one of its
// body that carries its label. 0, or NX_status_file_damaged with *error naming the object.
int receive_bodies(Store& store, Part& part, const Loaded& loaded, std::string* error);

} // namespace nx::qprt
