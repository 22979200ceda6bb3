// Direction objects: smart objects (UF_smart_object_type, NX_direction_subtype) of a unit vector,
// the fixture that makes one and UF_SO_ask_direction_of_dirr.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>

using namespace nx;

int nx_create_direction(const double vector[3], tag_t* direction)
{
    Call c("nx_create_direction");
    // Three values are read for the record, so a null vector is left out here and refused below.
    if (vector != nullptr) c.in("vector", vector, 3);
    if (!c.proceed()) return c.status();
    if (vector == nullptr || direction == nullptr) return c.finish(NX_status_null_argument);
    *direction = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // hypot avoids overflow in the squares: three components of 1e200 still give a finite length
    // of about 1.73e200. A NaN or infinite component gives a length that is not finite and is
    // refused too.
    const double length = std::hypot(vector[0], vector[1], vector[2]);
    // A vector too short to make unit, or a huge one whose length overflows, has no direction.
    if (!std::isfinite(length) || !(length > 0)) return c.finish(NX_status_bad_value);
    // Added only after the checks, so a refused vector leaves no object in the part.
    Object* o = add_object(store(), *part, UF_smart_object_type, NX_direction_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    // Stored already divided by the length, so (0, 3, 4) is kept as (0, 0.6, 0.8) and readers need
    // not normalise.
    o->values = {vector[0] / length, vector[1] / length, vector[2] / length};
    *direction = o->tag;
    c.out_tag("direction", *direction);
    return c.finish(0);
}

int UF_SO_ask_direction_of_dirr(tag_t direction, double vector[3])
{
    Call c("UF_SO_ask_direction_of_dirr");
    c.in_tag("direction", direction);
    if (!c.proceed()) return c.status();
    if (vector == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(direction, UF_smart_object_type, &status);
    if (o == nullptr) return c.finish(status);
    // Other smart objects share the type, so the subtype decides; the size test guards the copy of
    // three values. On a refusal the caller's vector is left as it was.
    if (o->subtype != NX_direction_subtype || o->values.size() != 3)
        return c.finish(NX_status_wrong_type);
    std::copy_n(o->values.data(), 3, vector);
    c.out("vector", vector, 3);
    return c.finish(0);
}
