// What the solid writer finds out about a solid before it leaves the process: its kind word,
// the colour, density and name its bodies will get, and the gco ids tracking searches.
#pragma once

#include "nx/write/bodies/body_stage.h"

struct GCO_Data;

// The ZID attribute of a solid's density; its first value is the density.
constexpr int GCO_ATTR_DENSITY_CODE = 80002;

// "B-Rep", "Facetted", "Primitive", "CSG"; null for a type that is no solid.
const char* solid_kind_word(int type);

// Fills the solid's record from slot id: entity type, kind word ("" after "ERROR : Invalid Solid
// type found -- %d\n" and the write status for a type that is no solid), colour, density (B-rep
// only), name base and, when tracking is wanted, the id range of a B-rep.
void prepare_imported_solid(GCO_Data* slots, int count, int id, Imported_Solid* solid);

// Tracking is wanted: surf_check, assoc or write_names.
bool tracking_wanted();
