// The history and primitive records of a CSG solid that the history map and
// its print read. They come with the readers of those records; until then the
// answers are those of a model without them (pending_history_records.cpp).
#pragma once

#include <vector>

// The number of operations of the solid's history; 0 and ier 0 for a solid
// without history.
void get_history_size_v4(const int* mnum, const int* id, int* count, int* ier);
// ids: the solid whose history is read and the element whose Index entry
// resolves the operands (0: the solid). table receives 3 x count ints:
// operator code and two operands (a CATIA id, or -j for operation j's result).
void get_history_table_v4(const int* mnum, const int ids[2], const int* count, int* table,
                          int* ier);
// The primitive's kind, colour, parameters and placement (96 bytes each).
void get_primitive_data_v4(const int* mnum, const int* reserved, const int* id, int* kind,
                           int* colour, unsigned char parameters[96], unsigned char placement[96],
                           int* ier);

// Where the history map reads a history: the steps of `id` resolved through
// `resolver` into table (3 ints a step); 0, or the failing read's status.
using History_Source_V4 = int (*)(int id, int resolver, std::vector<int>* table);
int read_history_v4(int id, int resolver, std::vector<int>* table);

// Where the history print reads a primitive's kind code; -1 when unreadable.
using Primitive_Kind_Source_V4 = int (*)(int model, int solid, int primitive);
int read_primitive_kind_v4(int model, int solid, int primitive);
