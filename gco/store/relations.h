// Relation lists: fixed-size entries tying an entity to others by gco id under a code.
#pragma once

#include "gco/store/tables/create_modes.h"

#include <cstdint>

struct GCO_Relation {
    char flag;
    int32_t code;
    int32_t value;
};

struct GCO_Relations {
    int16_t count;
    GCO_Relation* entries;
};

// Modes: 0 / -1 empty; 1700 n triples code (int), flag (char), value (int);
// 1701 copy of n entries (const GCO_Relation *); 1703 code, flag, const int32_t * of n values.
GCO_Relations* create_relations(int mode, int n, ...);
// mode '=' / 999: GCO_Relations ** source holder; 1001: const GCO_Relation *.
GCO_Relations* modify_relations(GCO_Relations** holder, int mode, ...);
GCO_Relations* copy_relations(GCO_Relations* const* holder);
void free_relations(GCO_Relations** holder);

bool relations_equal(const GCO_Relations* a, const GCO_Relations* b);
