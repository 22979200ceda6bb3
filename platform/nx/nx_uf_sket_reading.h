// What the sketch reader asks of a sketch: its information (subtype, name, csys and its twelve
// values), features, geometry, dimensions and geometric constraints as stored, and the drafting
// preferences a sketch dimension was made with. The rules of nx_uf.h's opening hold
// (journalled, injectable); a dead tag or an object of another kind answers non-zero.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_sket.h"

// --- The sketch, its features and geometry.


// --- Dimensions, constraints and dimension preferences.

