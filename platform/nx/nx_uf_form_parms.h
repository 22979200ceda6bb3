// What the feature readers ask of form features, face operations, transforms, patches and
// instance sets: their parameters as the "name=formula" texts of the feature's expressions
// (edit flag 1; texts allocated, UF_free them). A feature of another kind, or a dead tag,
// answers non-zero and gives nothing. The rules of nx_uf.h's opening hold (journalled,
// injectable). Fixture calls (nx_*) set what the stand-in's creators do not make.
#pragma once

#include "platform/nx/nx_tokens.h"

// --- Face operations: taper, offset, hollow, thicken sheet, subdivide face.


// --- Scale and mirror.


// --- Trim body, patch and planes.


// --- Placed form features: bosses, pads, pockets, slots, grooves, holes; datum csys.


// --- Instance sets.

