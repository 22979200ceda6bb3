// Where the history map and its print read the history and primitive records
// of a CSG solid: the record readers by default, a test's own source besides.
#pragma once

#include <vector>

#include "catia4/read/records/csg_history.h"
#include "catia4/read/records/primitive_records.h"

// Where the history map reads a history: the steps of `id` resolved through
// `resolver` into table (3 ints a step); 0, or the failing read's status.
using History_Source_V4 = int (*)(int id, int resolver, std::vector<int>* table);
int read_history_v4(int id, int resolver, std::vector<int>* table);

// Where the history print reads a primitive's kind code; -1 when unreadable.
using Primitive_Kind_Source_V4 = int (*)(int model, int solid, int primitive);
int read_primitive_kind_v4(int model, int solid, int primitive);
