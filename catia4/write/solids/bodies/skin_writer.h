// The open solid writer: every face of an open solid (type 27) as a face
// element and, per shell, a skin element (*SKI, skin_elements.h) over them,
// or the faces alone ("noskins", a one-face shell not marked as a one-face
// skin, a shell with an invalid face).
#pragma once

#include <cstdint>

#include "catia4/write/elements/entities/solid_entity_writers.h"

// write_open_solid_catia's result when anything failed.
constexpr int CATIA_OPEN_SOLID_FAILED = -1;

// At this writer debug level every orientation a skin lists is 1.
constexpr int CATIA_DEBUG_UNIT_ORIENTATIONS = 101;

// The message of a shell that is to be a skin but holds a face without a
// source identifier: that face is not written.
constexpr const char* CATIA_SKIN_INVALID_FACE =
    "Error: failed to generate skin invalid face found\n";
