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

// A DATUM_CSYS feature's coordinate system, origin point, three datum axes and three datum planes: the first of each kind among the objects it made, in order (NULL_TAG for those it did not make).
int UF_MODL_ask_datum_csys_components(tag_t feature, tag_t* csys, tag_t* origin, tag_t axes[3], tag_t planes[3]);

// --- Instance sets.

