// What part occurrences hold of their own (a colour, a blank status, attributes), kept by
// instance path: the ids of the components from the root down. Occurrences are built again at
// every open; the data kept with the assembly part (Part::occurrence_data, saved as its
// occurrence records) is given back to them as they are built.
#pragma once

#include "platform/nx/core/store.h"

#include <map>
#include <string>
#include <vector>

namespace nx::assembly {

using Occurrence_Map = std::map<std::vector<int>, Occurrence_Data>;

// The most components a path goes through (the loader's bound on the tree's depth).
constexpr size_t occurrence_path_max = 64;

// The ids of the components from the root down to the part occurrence; empty for the root or an
// object that is no part occurrence.
std::vector<int> instance_path(Store& store, const Object& part_occurrence);
// What the assembly's part occurrences hold now, over what the part kept for paths not loaded.
Occurrence_Map occurrence_data_now(Store& store, const Part& assembly);
// Before the assembly's occurrences are dropped and built again: the part keeps what they hold.
void keep_occurrence_data(Store& store, Part& assembly);
// Gives each part occurrence of the assembly what the part kept for its path, and each object
// occurrence what it kept for its path and prototype.
void apply_occurrence_data(Store& store, const Part& assembly);

using Object_Occurrence_Map = std::map<Object_Occurrence_Key, Object_Occurrence_Data>;
// The longest prototype handle a record keeps.
constexpr size_t occurrence_handle_max = 128;
// The key of an object occurrence (a component's point, line, arc, plane or csys); an empty
// path for any other object.
Object_Occurrence_Key object_occurrence_key(Store& store, const Object& occurrence);
// The key of any occurrence: a part occurrence's path with no handle, or an object
// occurrence's; an empty path for the root or what is no occurrence.
Object_Occurrence_Key any_occurrence_key(Store& store, const Object& o);
// The assembly's live occurrences by key.
std::map<Object_Occurrence_Key, tag_t> occurrences_by_key(Store& store, const Part& assembly);
// What the assembly's object occurrences hold now (edits by view id), over what the part kept
// for occurrences not loaded.
Object_Occurrence_Map object_occurrence_data_now(Store& store, const Part& assembly);
// The occurrence members of the assembly's groups now by group id, with those the part kept for
// occurrences not loaded.
std::map<int, std::vector<Object_Occurrence_Key>> group_occurrences_now(Store& store,
                                                                        const Part& assembly);

} // namespace nx::assembly

namespace nx::qprt {

// The occurrence and occurrence_attribute records of the assembly, one line each.
std::string occurrence_records_text(Store& store, const Part& assembly);

} // namespace nx::qprt
