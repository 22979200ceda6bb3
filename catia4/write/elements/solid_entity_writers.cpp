#include "catia4/write/elements/solid_entity_writers.h"

void write_routed_solid_catia(int, GCO_Block*, int, int32_t*) {}

Catia_Solid_Writers catia_solid_writers;
