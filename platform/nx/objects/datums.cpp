// Fixed datum axes and the work coordinate system of the work part.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

using namespace nx;

int UF_MODL_create_fixed_daxis(const double from[3], const double to[3], tag_t* axis)
{
    Call c("UF_MODL_create_fixed_daxis");
    c.in("from", from, 3).in("to", to, 3);
    if (!c.proceed()) return c.status();
    if (from == nullptr || to == nullptr || axis == nullptr)
        return c.finish(NX_status_null_argument);
    *axis = NULL_TAG;
    double values[6];
    std::copy_n(from, 3, values);
    std::copy_n(to, 3, values + 3);
    // The axis must pass the same check as a line. The reader of its direction divides by the
    // distance between the points and counts on them being distinct.
    if (!valid_line(values)) return c.finish(NX_status_bad_value);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    Object* object = add_object(store(), *part, UF_datum_axis_type, NX_fixed_datum_axis_subtype);
    if (object == nullptr) return c.finish(NX_status_tags_exhausted);
    // This order, from and then to, is what axis_length and nx_datum_axis_points rely on. A change
    // of layout has to be made in all three places.
    object->values.assign(values, values + 6);
    *axis = object->tag;
    c.out_tag("axis", *axis);
    return c.finish(0);
}

// Answers with the two stored points themselves, where UF_MODL_ask_datum_axis_parms gives an
// origin and a unit direction.
int nx_datum_axis_points(tag_t axis, double from[3], double to[3])
{
    // There is no Call here and so no c.proceed(), which is why the session is tested by hand
    // before the store is used, and why statuses are returned bare.
    if (session() == nullptr) return NX_status_not_initialized;
    if (from == nullptr || to == nullptr) return NX_status_null_argument;
    int status = 0;
    const Object* object = alive_of_type(axis, UF_datum_axis_type, &status);
    if (object == nullptr) return status;
    std::copy_n(object->values.begin(), 3, from);
    std::copy_n(object->values.begin() + 3, 3, to);
    return 0;
}

int UF_CSYS_ask_wcs(tag_t* wcs)
{
    Call c("UF_CSYS_ask_wcs");
    if (!c.proceed()) return c.status();
    if (wcs == nullptr) return c.finish(NX_status_null_argument);
    // The answer is the tag the work part holds, passed on as stored; the coordinate system itself
    // is not looked up.
    const Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    *wcs = part->wcs;
    c.out_tag("wcs", *wcs);
    return c.finish(0);
}

int UF_CSYS_set_wcs(tag_t csys)
{
    Call c("UF_CSYS_set_wcs");
    c.in_tag("csys", csys);
    if (!c.proceed()) return c.status();
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    int status = 0;
    const Object* object = alive_of_type(csys, UF_coordinate_system_type, &status);
    if (object == nullptr) return c.finish(status);
    // The work coordinate system has to belong to the work part, because the part keeps nothing
    // but its tag.
    if (object->part != part->tag) return c.finish(NX_status_wrong_type);
    // The comparison must come before the assignment. Setting the coordinate system that is
    // already in force succeeds but does not mark the part as modified.
    if (part->wcs != csys) part->modified = true;
    part->wcs = csys;
    return c.finish(0);
}
