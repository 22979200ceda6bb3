#include "catia4/write/elements/solid_entity_writers.h"

namespace {
constexpr int SOLID_NOT_WRITTEN = -1;
}

int write_fsol_catia(int, GCO_Data*, int32_t*)
{
    return SOLID_NOT_WRITTEN;
}

void write_routed_solid_catia(int, GCO_Block*, int, int32_t*) {}

Catia_Solid_Writers catia_solid_writers;
