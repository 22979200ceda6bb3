// Splines of the work part: made as given, asked with their range, trimmed at a point.
#include "platform/nx/core/call.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>

using namespace nx;

namespace {

// A copy of the values from the one allocator; null when memory runs out.
double* allocated_copy(const double* values, int count)
{
    // Whoever receives the copy owns it and gives it back through UF_free, as the failure path of
    // UF_CURVE_ask_spline_data does.
    auto* out = static_cast<double*>(allocate(sizeof(double) * static_cast<size_t>(count)));
    if (out != nullptr) std::copy_n(values, count, out);
    return out;
}

double distance(const double a[3], const double b[3])
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

} // namespace

int UF_MODL_create_spline(int count, int order, const double* knots, const double* poles,
                          tag_t* tag, int* knot_fixup, int* pole_fixup)
{
    Call c("UF_MODL_create_spline");
    c.in("num_poles", count).in("order", order);
    // The array lengths follow from count and order, so the arrays are recorded only when both are
    // plausible: 4 poles of order 4 mean 8 knots. Without this test a wild count would read far
    // past the caller's arrays. The refusal itself comes later, from valid_spline_input.
    const bool sized =
        order > 0 && order <= NX_SPLINE_ORDER_MAX && count >= order && count <= max_poles;
    if (sized) c.in("knots", knots, count + order).in("poles", poles, count * pole_values);
    if (!c.proceed()) return c.status();
    if (knots == nullptr || poles == nullptr || tag == nullptr || knot_fixup == nullptr ||
        pole_fixup == nullptr)
        return c.finish(NX_status_null_argument);
    *tag = NULL_TAG;
    *knot_fixup = *pole_fixup = 0;
    // The outputs are cleared by now, so refused input leaves NULL_TAG and zero fixups. It also
    // comes before add_object, so no half-made spline enters the part.
    if (!valid_spline_input(count, order, knots, poles)) return c.finish(NX_status_bad_value);
    Part* part = find_part(store(), store().work_part);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    Object* o = add_object(store(), *part, UF_spline_type, NX_subtype_none);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->values = spline_values(count, order, knots, poles);
    *tag = o->tag;
    c.out_tag("spline", *tag).out("knot_fixup", 0).out("pole_fixup", 0);
    return c.finish(0);
}

int UF_CURVE_ask_spline_data(tag_t tag, UF_CURVE_spline_p_t spline)
{
    Call c("UF_CURVE_ask_spline_data");
    c.in_tag("spline", tag);
    if (!c.proceed()) return c.status();
    if (spline == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(tag, UF_spline_type, &status);
    if (o == nullptr) return c.finish(status);
    const Spline_View s = spline_view(o->values);
    // The view points into the object's own values, so the caller gets separate arrays that
    // outlast later edits of the spline.
    double* knots = allocated_copy(s.knots, s.count + s.order);
    double* poles = allocated_copy(s.poles, s.count * pole_values);
    // Either copy may have failed, so both pointers are released. The caller's structure is filled
    // only after this point and stays untouched on failure.
    if (knots == nullptr || poles == nullptr) {
        UF_free(knots);
        UF_free(poles);
        return c.finish(NX_status_no_memory);
    }
    spline->num_poles = s.count;
    spline->order = s.order;
    spline->is_rational = 0;
    // The fourth value of a pole is its weight. Weights that all equal the first, even if they are
    // all 2, do not make the spline rational; the comparison is exact.
    for (int i = 1; i < s.count; ++i)
        if (s.poles[i * pole_values + 3] != s.poles[3]) spline->is_rational = 1;
    spline->knots = knots;
    spline->poles = poles;
    spline->start_param = s.start;
    spline->end_param = s.end;
    c.out("num_poles", s.count).out("order", s.order).out("is_rational", spline->is_rational);
    c.out("start", s.start).out("end", s.end);
    return c.finish(0);
}

int UF_CURVE_edit_trim_curve(tag_t curve, tag_t bounding, const double end_point[3],
                             const double help_point[3])
{
    Call c("UF_CURVE_edit_trim_curve");
    c.in_tag("curve", curve).in_tag("bounding_object", bounding);
    c.in("end_point", end_point, 3).in("help_point", help_point, 3);
    if (!c.proceed()) return c.status();
    if (end_point == nullptr || help_point == nullptr) return c.finish(NX_status_null_argument);
    if (!finite_values(end_point, 3) || !finite_values(help_point, 3))
        return c.finish(NX_status_bad_value);
    int status = 0;
    Object* o = alive_of_type(curve, UF_spline_type, &status);
    if (o == nullptr) return c.finish(status);
    const Object* point = alive_of_type(bounding, UF_point_type, &status);
    if (point == nullptr) return c.finish(status);
    const Part* part = find_part(store(), o->part);
    // Curve and point must both belong to the work part; a point from another part is refused even
    // if it lies on the spline.
    if (o->part != store().work_part || point->part != o->part || part == nullptr)
        return c.finish(NX_status_wrong_type);
    // The end to trim is the one nearer end_point; the bounding point must lie on the spline.
    const Spline_View s = spline_view(o->values);
    double first[3], last[3], off = 0;
    spline_point(s, s.start, first);
    spline_point(s, s.end, last);
    // Gives the parameter closest to the point, with the remaining distance in off, which is then
    // held against the part's tolerance.
    const double t = nearest_parameter(s, point->values.data(), &off);
    if (off > part->tolerance) return c.finish(NX_status_bad_value);
    // A tie trims the start, which is what happens on a closed spline, where both ends coincide.
    const bool at_start = distance(end_point, first) <= distance(end_point, last);
    // Something must remain on the kept side. On a range of 0 to 1, t = 0.3 trims the end to
    // 0..0.3 or the start to 0.3..1; trimming the end at t = 0 would leave nothing and is refused.
    if (at_start ? t >= s.end : t <= s.start) return c.finish(NX_status_bad_value);
    // Slots 2 and 3 hold the start and end parameters. Knots and poles stay as they are, so only
    // the range narrows.
    o->values[at_start ? 2 : 3] = t;
    mark_modified(store(), *o);
    c.out("start", o->values[2]).out("end", o->values[3]);
    return c.finish(0);
}
