// B-surfaces and planes of the work part, kept as given.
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

// Copies count doubles into a fresh block from allocate, or returns null when that fails. The copy
// is skipped on null, so a caller can request several arrays first and test them together
// afterwards, as nx_bsurf_data does.
double* allocated_copy(const double* values, size_t count)
{
    auto* out = static_cast<double*>(allocate(sizeof(double) * count));
    if (out != nullptr) std::copy_n(values, count, out);
    return out;
}

bool journal_sized(int count, int order)
{
    // Order must lie in 1 to NX_SPLINE_ORDER_MAX and count in order to max_poles. For example, 4
    // poles of order 4 pass, while 3 poles of order 4 do not.
    return order > 0 && order <= NX_SPLINE_ORDER_MAX && count >= order && count <= max_poles;
}

} // namespace

int UF_MODL_create_bsurf(int count_u, int count_v, int order_u, int order_v, const double* knots_u,
                         const double* knots_v, const double* poles, tag_t* tag, int* knot_fixup,
                         int* pole_fixup)
{
    Call c("UF_MODL_create_bsurf");
    c.in("num_poles_u", count_u).in("num_poles_v", count_v);
    c.in("order_u", order_u).in("order_v", order_v);
    // The journal reads the caller's arrays before valid_bsurf_input has run, so the array lengths
    // are bounded here first. The pole product is taken in long long because two counts that each
    // pass could still overflow an int. Arguments that fail are still journalled by their counts
    // and orders, without the arrays.
    if (journal_sized(count_u, order_u) && journal_sized(count_v, order_v) &&
        static_cast<long long>(count_u) * count_v <= max_poles) {
        c.in("knots_u", knots_u, count_u + order_u).in("knots_v", knots_v, count_v + order_v);
        c.in("poles", poles, count_u * count_v * pole_values);
    }
    if (!c.proceed()) return c.status();
    if (knots_u == nullptr || knots_v == nullptr || poles == nullptr || tag == nullptr ||
        knot_fixup == nullptr || pole_fixup == nullptr)
        return c.finish(NX_status_null_argument);
    *tag = NULL_TAG;
    *knot_fixup = *pole_fixup = 0;
    // Checked before any object is added, so refused input leaves the store as it was and the tag
    // at NULL_TAG.
    if (!valid_bsurf_input(count_u, count_v, order_u, order_v, knots_u, knots_v, poles))
        return c.finish(NX_status_bad_value);
    Part* part = find_part(store(), store().work_part);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    Object* o = add_object(store(), *part, UF_bsurf_type, NX_subtype_none);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    // One flat array holds the whole surface: the header with both counts and orders, then the u
    // knots, the v knots and the poles. nx_bsurf_data walks the same layout, so the two must
    // change together.
    o->values = bsurf_values(count_u, count_v, order_u, order_v, knots_u, knots_v, poles);
    *tag = o->tag;
    // The input is stored as given, so both fixup values are reported as 0.
    c.out_tag("bsurf", *tag).out("knot_fixup", 0).out("pole_fixup", 0);
    return c.finish(0);
}

int nx_bsurf_data(tag_t tag, Nx_Bsurf_Data* data)
{
    Call c("nx_bsurf_data");
    c.in_tag("bsurf", tag);
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(tag, UF_bsurf_type, &status);
    if (o == nullptr) return c.finish(status);
    const std::vector<double>& v = o->values;
    // The header keeps the counts and orders as doubles, in the order u count, v count, u order, v
    // order.
    const int nu = static_cast<int>(v[0]), nv = static_cast<int>(v[1]);
    const int ou = static_cast<int>(v[2]), ov = static_cast<int>(v[3]);
    const double* ku = v.data() + bsurf_header_count;
    // Each direction has count + order knots. With 4 by 4 poles of order 4, the v knots start 8
    // values after the u knots, and the poles 8 values after those.
    const double* kv = ku + nu + ou;
    Nx_Bsurf_Data d{nu, nv, ou, ov};
    d.knots_u = allocated_copy(ku, static_cast<size_t>(nu + ou));
    d.knots_v = allocated_copy(kv, static_cast<size_t>(nv + ov));
    d.poles = allocated_copy(kv + nv + ov, static_cast<size_t>(nu) * nv * pole_values);
    // The result is all or nothing: if one array could not be had, the others are released and
    // *data stays untouched. On success the three arrays pass to the caller.
    if (d.knots_u == nullptr || d.knots_v == nullptr || d.poles == nullptr) {
        UF_free(d.knots_u);
        UF_free(d.knots_v);
        UF_free(d.poles);
        return c.finish(NX_status_no_memory);
    }
    *data = d;
    c.out("num_poles_u", nu).out("num_poles_v", nv).out("order_u", ou).out("order_v", ov);
    return c.finish(0);
}

void uf5374(const double p1[3], const double p2[3], const double p3[3], tag_t* tag)
{
    Call c("uf5374");
    c.in("point1", p1, 3).in("point2", p2, 3).in("point3", p3, 3);
    // The function returns no status, so a caller sees failure only as NULL_TAG. That is why the
    // tag is reset on this path too, with its own null test because the argument check comes
    // later.
    if (!c.proceed()) {
        if (tag != nullptr) *tag = NULL_TAG;
        return;
    }
    if (p1 == nullptr || p2 == nullptr || p3 == nullptr || tag == nullptr) {
        c.finish(NX_status_null_argument);
        return;
    }
    *tag = NULL_TAG;
    // The first three values are the plane's origin, p1; the last three receive the unit normal
    // once the points have been accepted.
    double v[plane_value_count] = {p1[0], p1[1], p1[2], 0, 0, 0};
    const double a[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double b[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    // Cross product of the spans from p1 to p2 and from p1 to p3, so swapping p2 and p3 flips the
    // normal. Points (0,0,0), (2,0,0) and (0,3,0) give (0,0,6), of length 6, which is stored as
    // the normal (0,0,1).
    const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                         a[0] * b[1] - a[1] * b[0]};
    const double length = std::hypot(n[0], n[1], n[2]);
    // Points in a line (within the square of the smaller span) make no plane.
    const double span = std::min(std::hypot(a[0], a[1], a[2]), std::hypot(b[0], b[1], b[2]));
    // The comparison is negated so that a NaN length is refused as well. Coincident points give 0
    // > 0, which is also refused. Finite but huge coordinates can still overflow the length, hence
    // the last test.
    if (!finite_values(p1, 3) || !finite_values(p2, 3) || !finite_values(p3, 3) ||
        !(length > 1e-12 * span * span) || !std::isfinite(length)) {
        c.finish(NX_status_bad_value);
        return;
    }
    for (int i = 0; i < 3; ++i) v[3 + i] = n[i] / length;
    Part* part = find_part(store(), store().work_part);
    if (part == nullptr) {
        c.finish(NX_status_no_work_part);
        return;
    }
    Object* o = add_object(store(), *part, UF_plane_type, NX_subtype_none);
    if (o == nullptr) {
        c.finish(NX_status_tags_exhausted);
        return;
    }
    o->values.assign(v, v + plane_value_count);
    *tag = o->tag;
    c.out_tag("plane", *tag);
    c.finish(0);
}
