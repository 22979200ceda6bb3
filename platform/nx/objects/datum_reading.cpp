// What the reader asks of datum axes: origin and direction, and length.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>

using namespace nx;

namespace {

// The alive fixed datum axis of the tag, or null with the status.
const Object* fixed_axis(tag_t tag, int* status)
{
    // Two failures are kept apart: alive_of_type sets the status when it finds no datum axis, and
    // an axis of another subtype gets NX_status_no_axis_parms.
    const Object* o = alive_of_type(tag, UF_datum_axis_type, status);
    if (o != nullptr && o->subtype != NX_fixed_datum_axis_subtype) {
        *status = NX_status_no_axis_parms;
        return nullptr;
    }
    return o;
}

// An axis is stored as two points, from in v[0] to v[2] and to in v[3] to v[5], and its length is
// their distance. From (0, 0, 0) to (0, 3, 4) it is 5.
double axis_length(const Object& axis)
{
    const double* v = axis.values.data();
    return std::hypot(v[3] - v[0], v[4] - v[1], v[5] - v[2]);
}

} // namespace

int UF_MODL_ask_datum_axis_parms(tag_t axis, double origin[3], double direction[3])
{
    Call c("UF_MODL_ask_datum_axis_parms");
    c.in_tag("axis", axis);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || direction == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = fixed_axis(axis, &status);
    if (o == nullptr) return c.finish(status);
    const double* v = o->values.data();
    const double length = axis_length(*o); // above 0: the two points are distinct
    std::copy_n(v, 3, origin);
    // The stored points are turned into a start and a unit vector: from (1, 0, 0) to (1, 0, 5)
    // gives origin (1, 0, 0) and direction (0, 0, 1).
    for (int i = 0; i < 3; ++i) direction[i] = (v[3 + i] - v[i]) / length;
    c.out("origin", origin, 3).out("direction", direction, 3);
    return c.finish(0);
}

// The size is the same length that UF_MODL_ask_datum_axis_parms divides by, so origin + size *
// direction gives the axis's second point again, up to rounding.
int UF_MODL_ask_daxis_size(tag_t axis, double* size)
{
    Call c("UF_MODL_ask_daxis_size");
    c.in_tag("axis", axis);
    if (!c.proceed()) return c.status();
    if (size == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = fixed_axis(axis, &status);
    if (o == nullptr) return c.finish(status);
    *size = axis_length(*o);
    c.out("size", *size);
    return c.finish(0);
}
