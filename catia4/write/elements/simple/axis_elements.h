// Axis elements (*AXI): an origin and three axis directions, the third
// worked out from the first two; a left-handed system stores its third axis
// negated and says so in the entry's line-type byte.
#pragma once

#include <cstdint>

struct GCO_Espace;

// Handedness flags of wr_axis_element_catia: 2 (also 3, 6, 7) left-handed.
constexpr int CATIA_AXIS_RIGHT_HANDED = 0;
constexpr int CATIA_AXIS_LEFT_HANDED = 2;

// The element of the axes: identifier from the pending axis name (the name
// and at least one blank, to whole doublewords) or "*AXI" and the axis
// counter, which advances either way. *element is set once the entry is
// built; *status 0, 1001, 1002, 1, 3, 4.
void wr_axis_element_catia(const double origin[3], const double first[3], const double second[3],
                           int handedness, int32_t* element, int* status);

// The espace's axes: left-handed when its third row points against the
// product of the first two; when the first two give no third axis (parallel,
// or one too short), its third row made unit is taken. No status: *element
// stays as it was when the entry could not be built.
void wr_axis_catia(const GCO_Espace* espace, int32_t* element);
