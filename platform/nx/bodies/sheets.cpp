// Sheet bodies of the work part, made in the kernel: a B-surface trimmed by loops of curves
// (uf5409), a curve swept along a direction (uf5340) or revolved about an axis
// (UF_MODL_create_revolved).
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace nx;

namespace {

// A curve's distance from the surface is sampled at this many points.
constexpr int off_surface_samples = 16;
// The same limit of 65536 applies to the number of loops and to the curves of each single loop.
constexpr int max_trim_loops = 1 << 16;

// The caller's pointers as they came, any of which but surface may be null until check_trim has
// passed. curves and senses run on through all loops: with curve_counts {4, 1}, entries 0 to 3
// form the first loop and entry 4 the second.
struct Trim_Input {
    const tag_t* surface;
    const double* tolerance;
    const int* trim_flag;
    const int* loop_count;
    const int* curve_counts;
    const int* loop_types;
    const tag_t* curves;
    const int* senses;
};

// Null is accepted and gives false, so the result of alive_object can be passed straight in. Of
// the conics only ellipses qualify. The sweep and the revolve use the same test for their
// generators.
bool trimmable_curve(const Object* o)
{
    if (o == nullptr || o->part != store().work_part) return false;
    return o->type == UF_line_type || o->type == UF_circle_type || o->type == UF_spline_type ||
           (o->type == UF_conic_type && o->subtype == UF_conic_ellipse_subtype);
}

// uf5409's argument checks in its order: 0 or the status 1..8; *total the number of curves.
int check_trim(const Trim_Input& in, int* total)
{
    // The surface pointer is followed without a test, because uf5409 has already refused a null
    // one.
    Object* s = alive_object(store(), *in.surface);
    if (s == nullptr || s->type != UF_bsurf_type || s->part != store().work_part)
        return NX_TRIM_BAD_SURFACE;
    // Writing the test as !(x > 0) also catches a NaN, for which every ordered comparison is
    // false.
    if (in.tolerance == nullptr || !(*in.tolerance > 0) || !std::isfinite(*in.tolerance))
        return NX_TRIM_BAD_TOLERANCE;
    if (in.trim_flag == nullptr || *in.trim_flag != NX_TRIM_FLAG) return NX_TRIM_BAD_FLAG;
    if (in.loop_count == nullptr || *in.loop_count < 1 || *in.loop_count > max_trim_loops)
        return NX_TRIM_BAD_LOOP_COUNT;
    if (in.curve_counts == nullptr) return NX_TRIM_BAD_CURVE_COUNT;
    *total = 0;
    for (int l = 0; l < *in.loop_count; ++l) {
        // The counts must be valid before curves and senses are read, since their sum is the
        // length assumed for both arrays.
        if (in.curve_counts[l] < 1 || in.curve_counts[l] > max_trim_loops)
            return NX_TRIM_BAD_CURVE_COUNT;
        *total += in.curve_counts[l];
    }
    if (in.loop_types == nullptr) return NX_TRIM_BAD_LOOP_TYPE;
    // The first loop has to be the outer boundary and every later one a hole, so a single loop is
    // always a boundary.
    for (int l = 0; l < *in.loop_count; ++l)
        if (in.loop_types[l] != (l == 0 ? NX_TRIM_LOOP_BOUNDARY : NX_TRIM_LOOP_HOLE))
            return NX_TRIM_BAD_LOOP_TYPE;
    if (in.curves == nullptr) return NX_TRIM_BAD_CURVE;
    for (int i = 0; i < *total; ++i)
        if (!trimmable_curve(alive_object(store(), in.curves[i]))) return NX_TRIM_BAD_CURVE;
    if (in.senses == nullptr) return NX_TRIM_BAD_SENSE;
    for (int i = 0; i < *total; ++i)
        if (in.senses[i] != NX_SENSE_FORWARD && in.senses[i] != NX_SENSE_REVERSED)
            return NX_TRIM_BAD_SENSE;
    return NX_TRIM_OK;
}

// Whether the kernel curve strays beyond tolerance (kernel units) from the surface anywhere
// sampled.
bool off_surface(int surface, int curve, double tolerance)
{
    double range[2];
    int periodic = 0, ifail = 0;
    ENCUPA(&curve, range, &periodic, &ifail);
    // A kernel failure counts as being off the surface, here and in the loop below, so a curve
    // that could not be measured is never reported as lying on it.
    if (ifail != 0) return true;
    // Both ends are included. For a range of 0 to 2 the parameter goes 0, 0.125, 0.25 and so on up
    // to 2.
    for (int i = 0; i <= off_surface_samples; ++i) {
        const double t = range[0] + (range[1] - range[0]) * i / off_surface_samples;
        double point[3], uv[2], foot[3];
        const int nderivs = 0;
        ENPOPC(&curve, &t, &nderivs, point, &ifail);
        // With no derivatives asked for, ENPOPC gives just the position. ENPAPS then finds the
        // matching point on the surface, and the distance between the two is what is compared.
        if (ifail == 0) ENPAPS(&surface, point, uv, foot, &ifail);
        if (ifail != 0 ||
            std::hypot(point[0] - foot[0], point[1] - foot[1], point[2] - foot[2]) > tolerance)
            return true;
    }
    return false;
}

// What one trim has made in the kernel, recorded as it is made so that drop can clear it from any
// stage. off only gathers a warning and does not stop the trim.
struct Kernel_Trim {
    int surface = 0;
    std::vector<int> curves, lists;
    bool off = false;
};

// Curves and lists are working material and go in every case. The surface goes only when no sheet
// was made, because a finished sheet lies on it.
void drop(Kernel_Trim& k, bool with_surface)
{
    for (int c : k.curves) delete_kernel_entities({c});
    for (int l : k.lists) delete_kernel_entities({l});
    if (with_surface) delete_kernel_entities({k.surface});
}

// The loops as the kernel's tag list of tag lists of curves, each curve run by its sense.
int kernel_loops(const Trim_Input& in, double scale, double tolerance, Kernel_Trim* k, int* loops)
{
    const int tags = KI_list_tags;
    int ifail = 0;
    CRLIST(&tags, loops, &ifail);
    if (ifail != 0) return ifail;
    // Each list is recorded as soon as it exists, so a failure at a later step still leaves drop
    // able to delete it.
    k->lists.push_back(*loops);
    // next is not reset between loops, because curves and senses are flat arrays across all of
    // them.
    int next = 0;
    for (int l = 0; l < *in.loop_count; ++l) {
        int loop = 0;
        CRLIST(&tags, &loop, &ifail);
        if (ifail != 0) return ifail;
        k->lists.push_back(loop);
        for (int i = 0; i < in.curve_counts[l]; ++i, ++next) {
            const Object* o = alive_object(store(), in.curves[next]);
            int curve = 0;
            const bool reversed = in.senses[next] == NX_SENSE_REVERSED;
            if (int code = make_kernel_curve(*o, reversed, scale, &curve)) return code;
            k->curves.push_back(curve);
            // Once one curve has strayed, the remaining ones are no longer sampled; a single stray
            // is enough for the warning.
            k->off = k->off || off_surface(k->surface, curve, tolerance);
            // Positions in kernel lists count from 1, hence the added one here and for the loop
            // below.
            const int position = i + 1, one = 1;
            PTTGLI(&loop, &position, &one, &curve, &ifail);
            if (ifail != 0) return ifail;
        }
        const int position = l + 1, one = 1;
        PTTGLI(loops, &position, &one, &loop, &ifail);
        if (ifail != 0) return ifail;
    }
    return 0;
}

// The trimmed sheet's kernel body, or 0 when the kernel refuses the loops.
int trim_in_kernel(const Trim_Input& in, const Object& surface, const Part& part, bool* off)
{
    // The tolerance arrives in part units and everything sent to the kernel is scaled. With a
    // scale of 0.001, a tolerance of 0.01 becomes 0.00001.
    const double scale = kernel_scale(part), tolerance = *in.tolerance * scale;
    Kernel_Trim k;
    int loops = 0;
    if (make_kernel_bsurf(surface, scale, &k.surface) != 0) return 0;
    if (kernel_loops(in, scale, tolerance, &k, &loops) != 0) return drop(k, true), 0;
    const int spcurves = 0, check = 1, option = KI_crtsfa_repair;
    int body = 0, face = 0, state = 0, ifail = 0;
    CRTSFA(&k.surface, &spcurves, &loops, &tolerance, &tolerance, &check, &option, &body, &face,
           &state, &ifail);
    // Success of the call alone is not enough: the face state must be good too, otherwise the
    // loops count as refused and the surface is dropped.
    const bool made = ifail == 0 && state == KI_face_ok && body != 0;
    drop(k, !made);
    *off = k.off;
    return made ? body : 0;
}

// The object becomes the sheet of the kernel body.
void become_sheet(Object& o, int body)
{
    // The object keeps its tag, so the tag that named the B-surface names the sheet from now on.
    // The stored values are cleared because the geometry is now held by the kernel body.
    o.type = UF_solid_type;
    o.subtype = UF_solid_body_subtype;
    o.values.clear();
    o.kernel_body = body;
    mark_modified(store(), o);
}

// A new sheet object of the work part for the kernel body; null (the body deleted) without tags.
Object* new_sheet(Part& part, int body)
{
    // This takes over the body in either case: the new object holds it, or it is deleted, so
    // callers have nothing to clean up for it after a null.
    Object* o = add_object(store(), part, UF_solid_type, UF_solid_body_subtype);
    if (o == nullptr) {
        delete_kernel_entities({body});
        return nullptr;
    }
    o->kernel_body = body;
    return o;
}

// The direction is only tested, not normalised: (0.6, 0.8, 0) passes, while (1, 1, 0), with a
// length of about 1.414, is refused.
bool unit_vector(const double d[3])
{
    return finite_values(d, 3) && std::fabs(std::hypot(d[0], d[1], d[2]) - 1) < 1e-9;
}

// The kernel curve's point at the start of its range.
int curve_start(int curve, double point[3])
{
    double range[2];
    int periodic = 0, ifail = 0;
    const int nderivs = 0;
    ENCUPA(&curve, range, &periodic, &ifail);
    // The point is filled only when the result is 0.
    if (ifail == 0) ENPOPC(&curve, &range[0], &nderivs, point, &ifail);
    return ifail;
}

// Moves the kernel curve along the unit direction by distance (kernel units).
int translate(int curve, const double direction[3], double distance)
{
    // A curve already in place needs no transform, so the kernel is not asked for one of zero
    // length.
    if (distance == 0) return 0;
    int transform = 0, ifail = 0;
    CRETRA(direction, &distance, &transform, &ifail);
    if (ifail == 0) APPTRA(&curve, &transform, &ifail);
    // The transform has done its work once applied to the curve, and it is deleted whether or not
    // that succeeded.
    delete_kernel_entities({transform});
    return ifail;
}

// A sheet body of a kernel surface; the surface is gone either way but in the body.
int sheet_of_surface(int surface, int* body)
{
    const int noptions = 0;
    int ifail = 0;
    CRBYGE(&surface, &noptions, nullptr, nullptr, body, &ifail);
    if (ifail != 0) delete_kernel_entities({surface});
    return ifail;
}

// The generator's kernel curve in the work part, checked: 0 or the status.
int generator_curve(tag_t generator, Part** part, int* curve)
{
    // On success the caller owns the kernel curve and must delete it. A generator outside the work
    // part is refused as a wrong type, because trimmable_curve tests the part as well.
    int status = 0;
    const Object* o = alive(generator, &status);
    if (o == nullptr) return status;
    *part = find_part(store(), store().work_part);
    if (*part == nullptr) return NX_status_no_work_part;
    if (!trimmable_curve(o)) return NX_status_wrong_type;
    return make_kernel_curve(*o, false, kernel_scale(**part), curve) == 0 ? 0 : NX_status_bad_value;
}

// The limits are positions along the direction, measured from the origin, not distances from the
// curve. At scale 1, with the curve starting at (0, 0, 5), direction (0, 0, 1) and limits 2 and
// 10, place is 5, the curve moves by -3 to start at 2 and is swept by 8.
int sweep_sheet(tag_t generator, const double limits[2], const double d[3], tag_t* sheet)
{
    // Equal limits are refused too, since they would sweep nothing.
    if (!unit_vector(d) || !finite_values(limits, 2) || !(limits[1] > limits[0]))
        return NX_status_bad_value;
    Part* part = nullptr;
    int curve = 0, surface = 0, body = 0;
    if (int status = generator_curve(generator, &part, &curve)) return status;
    const double scale = kernel_scale(*part);
    double start[3];
    const double vector[3] = {d[0] * (limits[1] - limits[0]) * scale,
                              d[1] * (limits[1] - limits[0]) * scale,
                              d[2] * (limits[1] - limits[0]) * scale};
    int ifail = curve_start(curve, start);
    // The start point is in kernel units, so dividing by the scale gives a place that can be
    // compared with the limits in part units.
    const double place = (d[0] * start[0] + d[1] * start[1] + d[2] * start[2]) / scale;
    if (ifail == 0) ifail = translate(curve, d, (limits[0] - place) * scale);
    if (ifail == 0) CRSEPS(&curve, vector, &surface, &ifail);
    if (ifail == 0) ifail = sheet_of_surface(surface, &body);
    // The curve only served to build the surface and is deleted on success and failure alike,
    // before the result is judged.
    delete_kernel_entities({curve});
    if (ifail != 0) return NX_status_bad_value;
    // Should tags run out, new_sheet deletes the body itself.
    const Object* o = new_sheet(*part, body);
    if (o == nullptr) return NX_status_tags_exhausted;
    *sheet = o->tag;
    return 0;
}

constexpr double radians_per_degree = 3.14159265358979323846 / 180;
constexpr const char* revolved_kind = "REVOLVED";

// A limit text: a whole number in degrees.
bool parse_degrees(const char* text, double* degrees)
{
    // The number must take up the text to its end: "90" and "22.5" pass, "90deg" and an empty text
    // do not. strtod would also read "inf" or "nan", which the finite test refuses.
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    *degrees = std::strtod(text, &end);
    return *end == '\0' && std::isfinite(*degrees);
}

// One curve revolved into a sheet's kernel body: 0 or a kernel code.
int revolve_curve(int curve, const double point[3], const double axis[3], double start,
                  double sweep, int* body)
{
    // The curve is first turned to the start angle and then swept from there. Limits of 30 and 120
    // degrees arrive as the radians of 30 and 90: a turn by 30, then a sweep of 90. The curve
    // itself is changed, so callers pass a copy made for this purpose.
    int ifail = 0, surface = 0;
    if (start != 0) {
        int transform = 0;
        CREROT(point, axis, &start, &transform, &ifail);
        if (ifail == 0) APPTRA(&curve, &transform, &ifail);
        delete_kernel_entities({transform});
    }
    if (ifail == 0) CRSIPS(&curve, point, axis, &sweep, &surface, &ifail);
    if (ifail == 0) ifail = sheet_of_surface(surface, body);
    return ifail;
}

// Arguments that have passed revolve_input. The point is still in part units, the axis has length
// 1, and sweep is the angle from start, not the end angle.
struct Revolve_Input {
    std::vector<tag_t> curves;
    double start = 0, sweep = 0; // radians
    double point[3] = {0, 0, 0}, axis[3] = {0, 0, 0};
};

// The revolved feature with a sheet per curve; 0 or the status (nothing made).
int revolve(Part& part, const Revolve_Input& in, tag_t* feature)
{
    // Work goes in three stages, all kernel bodies, then their sheet objects, then the feature, so
    // that a refusal by the kernel comes before any object has been added.
    const double scale = kernel_scale(part);
    // The point is a position and is scaled; the axis is a pure direction and is passed on
    // unscaled.
    const double point[3] = {in.point[0] * scale, in.point[1] * scale, in.point[2] * scale};
    std::vector<int> bodies;
    int code = 0;
    for (tag_t t : in.curves) {
        int curve = 0, body = 0;
        code = make_kernel_curve(*alive_object(store(), t), false, scale, &curve);
        if (code == 0) code = revolve_curve(curve, point, in.axis, in.start, in.sweep, &body);
        delete_kernel_entities({curve});
        // The first curve that fails ends the loop. The bodies made before it are deleted in the
        // next one, which makes no sheets once code is set.
        if (code != 0) break;
        bodies.push_back(body);
    }
    std::vector<tag_t> sheets;
    for (int body : bodies) {
        const Object* o = code == 0 ? new_sheet(part, body) : nullptr;
        if (o == nullptr) delete_kernel_entities({body});
        if (o == nullptr && code == 0) code = NX_status_tags_exhausted;
        if (o != nullptr) sheets.push_back(o->tag);
    }
    Object* f =
        code == 0 ? add_object(store(), part, UF_feature_type, NX_feature_subtype) : nullptr;
    if (f == nullptr) {
        // The sheet objects stay in the store but are marked deleted, so their tags no longer name
        // anything alive.
        for (tag_t t : sheets) store().objects[t].status = NX_OBJ_DELETED;
        for (int body : bodies) delete_kernel_entities({body});
        // Up to here code may hold a kernel code, which means nothing to the caller. Only running
        // out of tags is passed on as it is; the rest becomes a bad value.
        return code != 0 ? (code == NX_status_tags_exhausted ? code : NX_status_bad_value)
                         : NX_status_tags_exhausted;
    }
    f->text = revolved_kind;
    f->inputs = in.curves;
    f->links = sheets;
    // There is always a first sheet: revolve_input refuses an empty list, and reaching this point
    // means that each curve gave a sheet.
    f->reference = sheets.front();
    *feature = f->tag;
    return 0;
}

// The revolve's arguments checked: 0 or the status.
int revolve_input(uf_list_p_t objects, char* limits[2], const double point[3],
                  const double direction[3], int sign, Revolve_Input* in)
{
    int count = 0;
    // An unknown list and an empty one are refused alike.
    if (UF_MODL_ask_list_count(objects, &count) != 0 || count < 1) return NX_status_bad_value;
    for (int i = 0; i < count; ++i) {
        tag_t t = NULL_TAG;
        UF_MODL_ask_list_item(objects, i, &t);
        if (!trimmable_curve(alive_object(store(), t))) return NX_status_wrong_type;
        in->curves.push_back(t);
    }
    double from = 0, to = 0;
    // Only the difference is limited, to more than 0 and at most 360 degrees: 350 to 370 is a
    // valid sweep of 20, while 0 to 361 is refused. No sign but NX_SIGN_NULL is accepted.
    if (!parse_degrees(limits[0], &from) || !parse_degrees(limits[1], &to) || !(to > from) ||
        to - from > 360 || sign != NX_SIGN_NULL || !finite_values(point, 3) ||
        !finite_values(direction, 3))
        return NX_status_bad_value;
    const double length = std::hypot(direction[0], direction[1], direction[2]);
    // A zero direction gives no axis and would lead to a division by zero below.
    if (!(length > 0)) return NX_status_bad_value;
    in->start = from * radians_per_degree;
    in->sweep = (to - from) * radians_per_degree;
    for (int i = 0; i < 3; ++i) {
        in->point[i] = point[i];
        // Here, unlike in the sweep, any length will do: (0, 0, 2) becomes (0, 0, 1).
        in->axis[i] = direction[i] / length;
    }
    return 0;
}

} // namespace

void uf5409(const tag_t* surface, const double* tolerance, const int* trim_flag,
            const int* loop_count, const int* curve_counts, const int* loop_types,
            const tag_t* curves, const int* senses, int* status)
{
    Call c("uf5409");
    c.in_tag("surface", surface == nullptr ? NULL_TAG : *surface);
    if (tolerance != nullptr) c.in("tolerance", *tolerance);
    if (loop_count != nullptr) c.in("loops", *loop_count);
    // There is no return value, so a failure decided by the call itself also has to reach the
    // caller through status, when it is given.
    if (!c.proceed()) {
        if (status != nullptr) *status = c.status();
        return;
    }
    if (status == nullptr || surface == nullptr) {
        if (status != nullptr) *status = NX_TRIM_BAD_SURFACE;
        c.finish(NX_status_null_argument);
        return;
    }
    const Trim_Input in{surface,      tolerance,  trim_flag, loop_count,
                        curve_counts, loop_types, curves,    senses};
    int total = 0;
    *status = check_trim(in, &total);
    if (*status == NX_TRIM_OK) {
        // check_trim has shown the surface to be alive and in the work part, which is why neither
        // the object nor its part is tested again.
        Object* s = alive_object(store(), *surface);
        const Part* part = find_part(store(), s->part);
        bool off = false;
        const int body = trim_in_kernel(in, *s, *part, &off);
        if (body == 0)
            *status = NX_TRIM_REFUSED;
        else {
            // The object is changed only after the kernel has made the sheet; a refused trim
            // leaves the B-surface as it was.
            become_sheet(*s, body);
            *status = off ? NX_TRIM_CURVES_OFF_SURFACE : NX_TRIM_OK;
        }
    }
    c.out("status", *status);
    c.finish(*status);
}

void uf5340(const tag_t* generator, const double limits[2], const double direction[3], tag_t* sheet)
{
    Call c("uf5340");
    c.in_tag("generator", generator == nullptr ? NULL_TAG : *generator);
    c.in("limits", limits, 2).in("direction", direction, 3);
    // The caller gets no status from this function, so a null tag is its only sign of failure. It
    // is set before anything can return early.
    if (sheet != nullptr) *sheet = NULL_TAG;
    if (!c.proceed()) return;
    if (generator == nullptr || limits == nullptr || direction == nullptr || sheet == nullptr) {
        c.finish(NX_status_null_argument);
        return;
    }
    const int status = sweep_sheet(*generator, limits, direction, sheet);
    c.out_tag("sheet", *sheet);
    c.finish(status);
}

int UF_MODL_create_revolved(uf_list_p_t objects, char* limits[2], double point[3],
                            double direction[3], int sign, uf_list_p_t* features)
{
    Call c("UF_MODL_create_revolved");
    if (limits != nullptr) c.in_text("start", limits[0]).in_text("end", limits[1]);
    c.in("point", point, 3).in("direction", direction, 3).in("sign", sign);
    if (!c.proceed()) return c.status();
    if (limits == nullptr || point == nullptr || direction == nullptr || features == nullptr)
        return c.finish(NX_status_null_argument);
    *features = nullptr;
    Part* part = find_part(store(), store().work_part);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    Revolve_Input in;
    // All arguments are checked before revolve makes anything.
    if (int status = revolve_input(objects, limits, point, direction, sign, &in))
        return c.finish(status);
    tag_t feature = NULL_TAG;
    if (int status = revolve(*part, in, &feature)) return c.finish(status);
    // The list holds one feature however many curves were revolved; the sheets are reached through
    // the feature's links.
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    UF_MODL_put_list_item(list, feature);
    *features = list;
    c.out_tag("feature", feature);
    return c.finish(0);
}

int UF_MODL_ask_body_type(tag_t body, int* type)
{
    Call c("UF_MODL_ask_body_type");
    c.in_tag("body", body);
    if (!c.proceed()) return c.status();
    if (type == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(body, UF_solid_type, &status);
    if (o == nullptr) return c.finish(status);
    // A body occurrence is of its prototype's type.
    if (o->occurrence && (o = alive_object(store(), o->prototype)) == nullptr)
        return c.finish(NX_status_no_kernel_entity);
    // This is tested after the step to the prototype, so that an occurrence is judged by the body
    // it stands for. Faces share the type with bodies and are turned away by the subtype.
    if (o->subtype != UF_solid_body_subtype || o->kernel_body == 0)
        return c.finish(NX_status_no_kernel_entity);
    int ifail = 0;
    // The answer is the kernel's own body type token, written straight to the caller's variable.
    ENBYTY(&o->kernel_body, type, &ifail);
    if (ifail != 0) return c.finish(NX_status_no_kernel_entity);
    // A script may say what type NX reports.
    if (const calls::Fault_Entry* e = c.injected();
        e != nullptr && e->kind == calls::Fault_Kind::answer)
        *type = e->code;
    c.out("type", *type);
    return c.finish(0);
}

int nx_body_kernel_body(tag_t body, int* kernel_body)
{
    Call c("nx_body_kernel_body");
    c.in_tag("body", body);
    if (!c.proceed()) return c.status();
    if (kernel_body == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(body, UF_solid_type, &status);
    if (o == nullptr) return c.finish(status);
    // The object's own kernel_body is what counts: unlike UF_MODL_ask_body_type, this does not go
    // on to the prototype of an occurrence.
    if (o->kernel_body == 0) return c.finish(NX_status_no_kernel_entity);
    *kernel_body = o->kernel_body;
    c.out("kernel_body", *kernel_body);
    return c.finish(0);
}
