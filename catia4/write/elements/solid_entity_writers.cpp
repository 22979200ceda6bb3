/*
 * Defines the shared table of solid writers, preset to the default functions.
 */
#include "catia4/write/elements/solid_entity_writers.h"

Catia_Solid_Writers catia_solid_writers;
