/*
 * Defines the reader's shared globals and the helpers that use them; the length factor follows
 * part_units_factor, so it falls back to 1 after a reset until a walk sets the units again.
 */
#include "nx/read/reader_state.h"

#include "runtime/settings.h"

#include <cmath>

Nx_Reader_State nx_reader_state;
int pmi_release_ok = 0;
double part_units_factor = 0.0;

namespace {
constexpr double METRIC_PART_UNITS = 1.0;
constexpr double INCH_PART_UNITS = 25.4;
} // namespace

double nx_length_factor()
{
    if (part_units_factor <= 0) return 1.0;
    if (part_units_factor == METRIC_PART_UNITS && units_factor == INCH_PART_UNITS)
        return 1.0 / INCH_PART_UNITS;
    if (part_units_factor == INCH_PART_UNITS && units_factor == METRIC_PART_UNITS)
        return INCH_PART_UNITS;
    return 1.0;
}

namespace {

constexpr double NX_COMPONENT_SCALE = 255.0;

// A component outside 0..1 is held to it, so that a packed value never spills into its
// neighbour's byte.
int channel(double component)
{
    // Written as a negation so that a NaN component also gives 0 and never reaches the integer
    // cast.
    if (!(component > 0.0)) return 0;
    if (component >= 1.0) return static_cast<int>(NX_COMPONENT_SCALE);
    return static_cast<int>(std::trunc(component * NX_COMPONENT_SCALE));
}

} // namespace

int nx_packed_rgb(const double rgb[3])
{
    // Example: (1, 0.5, 0) gives channels 255, 127 and 0, packed as 16744192.
    return (channel(rgb[0]) * 256 + channel(rgb[1])) * 256 + channel(rgb[2]);
}

void reset_nx_reader_state()
{
    const int view_fitting = nx_reader_state.view_fitting;
    nx_reader_state = Nx_Reader_State{};
    nx_reader_state.view_fitting = view_fitting;
    part_units_factor = 0.0;
}
