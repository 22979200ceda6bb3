// The steps of the history table, one line per feature kind, and what they share: the table
// being built, the feature at hand and the record its line acted on.
#pragma once

#include "gco/store/csg_records.h"
#include "nx/read/features/feature_records.h"

struct History_Build {
    Feat_struc* feat = nullptr;
    int count = 0;
    Csg_Operation* table = nullptr;
    int room = 0; // lines the table holds
    const int* feat_oper = nullptr;
    int prim_ops = 0;
    int line = 0;  // lines written, the number of the one being built from 0
    int m = 0;     // the feature at hand
    int ipos = -1; // the record the feature's line acted on, -1 none
    // The operand that stands for the line being built.
    int marker() const { return -(line + 1); }
};

// Appends the line; 1 when the table has no room left.
int write_history_line(History_Build* b, Csg_Operation line);
// The line of a boolean feature, of a tool operation and of a primitive booleaned when made;
// 0, else 1 (the history given up).
int boolean_line(History_Build* b);
int operation_line(History_Build* b);
int booleaned_primitive_line(History_Build* b);
