// The part file's PMI records: a PMI (NX_pmi_type) with its kind, display instances, associated
// objects and label, and an annotation's associative origin. Both are checked once every object
// is read, as they may name objects written after them.
#pragma once

#include "platform/nx/part/qprt_check.h"

#include <functional>
#include <map>
#include <string>

namespace nx::qprt {

// The object's pmi or assoc_origin record (nothing for another object); id_of gives the written
// id of an object (0: not written, left out of a list, none as the other annotation).
void add_pmi_records(std::string* out, const Object& o,
                     const std::function<long long(tag_t)>& id_of);
// A pmi record (its object made, its fields within their rules) or an assoc_origin record, both
// kept for late checking; false with the error.
bool check_pmi_record(Check& c, const Record& r);
// A late pmi or assoc_origin record: what it names exists and is of its kind, each once, an
// annotation displaying one PMI and having one origin; true for a record of another kind. False
// with the error.
bool late_pmi_record(Check& c, const Record& r);
// At commit: the file ids the PMI and origin data hold made tags.
void resolve_pmi_links(Object& placed, std::map<int, tag_t>& tag_of_id);

} // namespace nx::qprt
