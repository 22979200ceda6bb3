// The CSG history of a CATIA V4 CSG solid (its sub-record 11): the number of
// its operations and their table in the order of reduction.
#pragma once

// The number of operations; 0 and ier 0 for a solid without history.
void get_history_size_v4(const int* mnum, const int* id, int* count, int* ier);
// ids: the solid whose history is read, and the element whose Index entry
// resolves the operands (0: the solid). table receives 3 x count ints: the
// operator code and two operands (a CATIA id, or -j for the result of
// operation j). ier 1991 when count is 0 or less, the history cannot be read
// or an operation cannot be found (the table is then all zeros).
void get_history_table_v4(const int* mnum, const int ids[2], const int* count, int* table,
                          int* ier);
// The code that replaces operator 4 for the primitive: 4 when its split flag
// is 1, else 5. ier 1992, 1999, 1991, or 1889 for a short sub-record 14.
void resolve_split_operator_v4(const int* id, int* code, int* ier);
