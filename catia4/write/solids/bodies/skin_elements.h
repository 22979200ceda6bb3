// The skin element (*SKI): a shell of written face elements listed with
// their orientations.
#pragma once

#include <cstdint>

#include "catia4/write/solids/bodies/solid_records.h"

// Writes the skin over n face elements with their orientation values (1 or
// -1); the identifier display takes the face writer's centre sum as the
// skin's centre (the caller divides it by n). *skin the element number.
// 0, 1001 / 1002 (identifier), 1, 3, 4, 951-953; nothing is appended on a
// failure.
int write_skin_catia(int n, const int32_t* faces, const int* orientations, int32_t* skin);
