// Fixed datum planes, trace lines and PMI objects without data, made in the work part for tests
// (the part file makes them too).
#include "platform/nx/core/call.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace nx;

// Works without a Call and returns bare statuses, so that code with no journalled call of its own
// can use it. It does not test its pointers, which the caller must do, and it writes *plane only
// on success.
int nx::add_fixed_datum_plane(const double origin[3], const double normal[3], double display_size,
                              tag_t* plane)
{
    // Scaled by its largest component first, so that neither a very long nor a very short
    // normal loses its direction on the way to unit length.
    const double largest =
        std::max({std::fabs(normal[0]), std::fabs(normal[1]), std::fabs(normal[2])});
    // A normal of (0, 0, 0) gives a largest component of 0 and stops here, before it could be a
    // divisor. An infinite largest component is refused too.
    if (!std::isfinite(largest) || !(largest > 0)) return NX_status_bad_value;
    double v[datum_plane_value_count];
    std::copy_n(origin, 3, v);
    // With normal (0, 3e200, 4e200) the largest is 4e200, so v[3] to v[5] become (0, 0.75, 1).
    // Their length is 1.25 and the stored normal (0, 0.6, 0.8), without squaring a number near
    // 1e200.
    for (int i = 0; i < 3; ++i) v[3 + i] = normal[i] / largest;
    const double length = std::hypot(v[3], v[4], v[5]);
    for (int i = 0; i < 3; ++i) v[3 + i] /= length;
    // The display size sits behind the plane's own values: origin at 0 to 2, unit normal at 3 to
    // 5, then the size at index plane_value_count.
    v[plane_value_count] = display_size;
    // The finished array is checked before the part is looked up, so bad values are reported as
    // such even when there is no work part.
    if (!valid_datum_plane(v)) return NX_status_bad_value;
    Part* part = work_part(store());
    if (part == nullptr) return NX_status_no_work_part;
    Object* o = add_object(store(), *part, UF_datum_plane_type, NX_fixed_datum_plane_subtype);
    if (o == nullptr) return NX_status_tags_exhausted;
    o->values.assign(v, v + datum_plane_value_count);
    *plane = o->tag;
    return 0;
}

// The frame is worked out from the plane's values on each call. An existing matrix object is
// overwritten and keeps its tag, so a tag handed out earlier shows the plane's present frame;
// drafting_frame instead adds a new matrix when the frame has changed.
Object* nx::datum_plane_frame(Object& plane)
{
    double frame[9];
    datum_plane_matrix(plane.values.data(), frame);
    // find_object is used rather than alive_object because the matrix may be found in a state
    // other than alive, which is put right below. Asking for alive ones would add a second matrix
    // for the same plane.
    Object* m = find_object(store(), plane.frame_matrix);
    if (m == nullptr) return add_frame_matrix(store(), plane, frame);
    m->status = UF_OBJ_ALIVE; // a plane brought back (undo) has its frame again
    m->values.assign(frame, frame + 9);
    return m;
}

int nx_create_datum_plane(const double origin[3], const double normal[3], double display_size,
                          tag_t* plane)
{
    Call c("nx_create_datum_plane");
    c.in("origin", origin, 3).in("normal", normal, 3).in("display_size", display_size);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || normal == nullptr || plane == nullptr)
        return c.finish(NX_status_null_argument);
    *plane = NULL_TAG;
    const int status = add_fixed_datum_plane(origin, normal, display_size, plane);
    if (status != 0) return c.finish(status);
    // The normal recorded is the stored one of unit length, read from values[3] on, and not the
    // one passed in. For an input of (0, 0, 5) it is (0, 0, 1).
    c.out_tag("plane", *plane).out("normal", alive_object(store(), *plane)->values.data() + 3, 3);
    return c.finish(0);
}

int nx_create_traceline(tag_t shape, tag_t* traceline)
{
    Call c("nx_create_traceline");
    c.in_tag("shape", shape);
    if (!c.proceed()) return c.status();
    if (traceline == nullptr) return c.finish(NX_status_null_argument);
    *traceline = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    int status = 0;
    const Object* curve = alive(shape, &status);
    if (curve == nullptr) return c.finish(status);
    // The shape must be of a traceable type and lie in the work part, since the trace line is made
    // there and refers to it by tag.
    if (!traceable_type(curve->type) || curve->part != part->tag)
        return c.finish(NX_status_wrong_type);
    Object* o = add_object(store(), *part, UF_traceline_type, NX_traceline_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    // The trace line gets no values of its own; the tag of its shape is all it stores here.
    o->reference = shape;
    *traceline = o->tag;
    c.out_tag("traceline", *traceline);
    return c.finish(0);
}

int nx_create_pmi_object(int type, int subtype, tag_t* object)
{
    Call c("nx_create_pmi_object");
    c.in("type", type).in("subtype", subtype);
    if (!c.proceed()) return c.status();
    if (object == nullptr) return c.finish(NX_status_null_argument);
    *object = NULL_TAG;
    // Type and subtype are judged as a pair and before the part lookup, so a bad pair is reported
    // even when there is no work part.
    if (!valid_pmi_object(type, subtype)) return c.finish(NX_status_bad_value);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    Object* o = add_object(store(), *part, type, subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    *object = o->tag;
    c.out_tag("object", *object);
    return c.finish(0);
}
