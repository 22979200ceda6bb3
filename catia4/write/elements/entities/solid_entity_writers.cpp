/*
 * Defines the solid writer table and the split-face count, initially 0.
 */
#include "catia4/write/elements/entities/solid_entity_writers.h"

Catia_Solid_Writers catia_solid_writers;
int catia_split_brep_faces = 0;
