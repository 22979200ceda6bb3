// Points where a point or a line meets a plane or a face, the face's point nearest a point and
// its properties there, and planes by point and normal. A face is a face object of a body or a
// B-surface object (its whole surface, as a sheet of one face); the kernel answers on the face
// itself or on a kernel sheet made for the call. Lengths in the part's units.
#include "platform/kernel/kernel_facets.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_face_queries.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <vector>

using namespace nx;

namespace {

// A line parallel to a plane within this much of its length has no single point on it.
constexpr double parallel_tolerance = 1e-12;
// The step of the central differences of the second derivatives, of the face's parameter span.
constexpr double difference_step = 1e-5;
// A principal curvature below this (per part unit) is a flat direction: radius 0.
constexpr double flat_curvature = 1e-9;

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The kernel face of a face object, or of a sheet made for the call from a B-surface object
// (deleted by close_face), with the surface it lies on and whether it runs against it.
struct Face_View {
    int face = 0;
    int surface = 0;
    bool reversed = false;
    int made_body = 0;
    double scale = 1;
};

void close_face(const Face_View& v)
{
    delete_kernel_entities({v.made_body});
}

int first_face(int body, int* face)
{
    const int cls = KI_class_face, one = 1;
    int list = 0, count = 0, ifail = 0;
    IDCOEN(&body, &cls, &list, &count, &ifail);
    if (ifail == 0 && count > 0) GTTGLI(&list, &one, &one, face, &ifail);
    delete_kernel_entities({list});
    return ifail == 0 && count > 0 ? 0 : NX_status_kernel_failed;
}

int sheet_of_bsurf(const Object& o, Face_View* v)
{
    if (make_kernel_bsurf_sheet(o, v->scale, &v->made_body) != 0) return NX_status_kernel_failed;
    return first_face(v->made_body, &v->face);
}

// A face object or a B-surface object of a loaded part; NX_status_wrong_type for another.
int open_face(const Object& o, Face_View* v)
{
    const Part* part = find_part(store(), o.part);
    if (part == nullptr) return NX_status_bad_tag;
    v->scale = kernel_scale(*part);
    int status = 0;
    if (o.type == UF_bsurf_type) {
        status = sheet_of_bsurf(o, v);
    } else if (o.type == UF_solid_type && o.subtype == UF_solid_face_subtype) {
        v->face = kernel_entity_of(o);
        if (v->face == 0) status = NX_status_no_kernel_entity;
    } else {
        return NX_status_wrong_type;
    }
    int sense = 0, ifail = 0;
    if (status == 0) IDSOFF(&v->face, &v->surface, &sense, &ifail);
    if (status == 0 && ifail != 0) status = NX_status_kernel_failed;
    v->reversed = sense != 0;
    if (status != 0) close_face(*v);
    return status;
}

// The face's point nearest p (kernel units), the surface's parameters there and the distance.
int closest_on_face(const Face_View& v, const double p[3], double at[3], double uv[2],
                    double* distance)
{
    const int tags = KI_list_tags, from = 1, one = 1;
    int list = 0, nearest = 0, ifail = 0;
    CRLIST(&tags, &list, &ifail);
    if (ifail == 0) PTTGLI(&list, &from, &one, &v.face, &ifail);
    double parameters[2] = {0, 0}, foot[3];
    if (ifail == 0) CLPTEN(p, &list, distance, at, parameters, &nearest, &ifail);
    delete_kernel_entities({list, nearest});
    // The surface's own parameters of the point, as ENPOPS takes them.
    if (ifail == 0) ENPAPS(&v.surface, at, uv, foot, &ifail);
    return ifail == 0 ? 0 : NX_status_kernel_failed;
}

// Point, first derivatives and their mixed derivative (kernel units), and the surface normal.
int surface_at(const Face_View& v, double u, double w, double values[12], double normal[3])
{
    const int first = 1, with_normal = 1;
    int ifail = 0;
    ENPOPS(&v.surface, &u, &w, &first, &first, &with_normal, values, normal, &ifail);
    return ifail == 0 ? 0 : NX_status_bad_value;
}

} // namespace

int UF_MODL_create_plane(const double origin[3], const double normal[3], tag_t* plane)
{
    Call c("UF_MODL_create_plane");
    c.in("origin", origin, origin != nullptr ? 3 : 0);
    c.in("normal", normal, normal != nullptr ? 3 : 0);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || normal == nullptr || plane == nullptr)
        return c.finish(NX_status_null_argument);
    *plane = NULL_TAG;
    const double length = std::hypot(normal[0], normal[1], normal[2]);
    if (!finite_values(origin, 3) || !finite_values(normal, 3) || !(length > 0) ||
        !std::isfinite(length))
        return c.finish(NX_status_bad_value);
    Part* part = find_part(store(), store().work_part);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    Object* o = add_object(store(), *part, UF_plane_type, NX_subtype_none);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->values = {origin[0],          origin[1],          origin[2],
                 normal[0] / length, normal[1] / length, normal[2] / length};
    *plane = o->tag;
    c.out_tag("plane", *plane);
    return c.finish(0);
}

int UF_MODL_ask_face_parm(tag_t face, const double reference[3], double parm[2],
                          double face_point[3])
{
    Call c("UF_MODL_ask_face_parm");
    c.in_tag("face", face).in("reference", reference, reference != nullptr ? 3 : 0);
    if (!c.proceed()) return c.status();
    if (reference == nullptr || parm == nullptr || face_point == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive(face, &status);
    if (o == nullptr) return c.finish(status);
    if (!finite_values(reference, 3)) return c.finish(NX_status_bad_value);
    Face_View v;
    if ((status = open_face(*o, &v)) != 0) return c.finish(status);
    const double p[3] = {reference[0] * v.scale, reference[1] * v.scale, reference[2] * v.scale};
    double at[3] = {0, 0, 0}, uv[2] = {0, 0}, distance = 0;
    status = closest_on_face(v, p, at, uv, &distance);
    close_face(v);
    if (status != 0) return c.finish(status);
    for (int i = 0; i < 3; ++i) face_point[i] = at[i] / v.scale;
    parm[0] = uv[0];
    parm[1] = uv[1];
    c.out("parm", parm, 2).out("face_point", face_point, 3);
    return c.finish(0);
}

namespace {

// The second derivative along one parameter (index 0 u, 1 v): central differences of the first
// derivative inside the face's parameter box.
int second_derivative(const Face_View& v, const double uv[2], const double box[4], int along,
                      double out[3])
{
    const double low = box[2 * along], high = box[2 * along + 1];
    const double h = difference_step * (high - low);
    out[0] = out[1] = out[2] = 0;
    if (!(h > 0) || !std::isfinite(h)) return 0;
    double at[2][2] = {{uv[0], uv[1]}, {uv[0], uv[1]}};
    at[0][along] = std::max(low, uv[along] - h);
    at[1][along] = std::min(high, uv[along] + h);
    double values[2][12], normal[3];
    for (int k = 0; k < 2; ++k)
        if (int status = surface_at(v, at[k][0], at[k][1], values[k], normal)) return status;
    const double step = at[1][along] - at[0][along];
    const int first = 3 + 3 * along;
    for (int i = 0; i < 3; ++i) out[i] = (values[1][first + i] - values[0][first + i]) / step;
    return 0;
}

// The sizes of the principal radii from the two fundamental forms; 0 along a flat direction.
void principal_radii(const double du[3], const double dv[3], const double duu[3],
                     const double duv[3], const double dvv[3], const double n[3], double radii[2])
{
    const double e = dot(du, du), f = dot(du, dv), g = dot(dv, dv);
    const double l = dot(duu, n), m = dot(duv, n), nn = dot(dvv, n);
    const double area = e * g - f * f;
    radii[0] = radii[1] = 0;
    if (!(area > 0)) return;
    const double mean = (e * nn - 2 * f * m + g * l) / (2 * area);
    const double gauss = (l * nn - m * m) / area;
    const double root = std::sqrt(std::max(0.0, mean * mean - gauss));
    const double k[2] = {mean + root, mean - root};
    for (int i = 0; i < 2; ++i)
        radii[i] = std::fabs(k[i]) > flat_curvature ? 1 / std::fabs(k[i]) : 0;
}

struct Face_Props {
    double point[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
};

int face_props_at(const Face_View& v, const double parm[2], Face_Props* p)
{
    double values[12], normal[3], box[4], duu[3], dvv[3];
    int ifail = 0;
    ENPBEN(&v.face, box, &ifail);
    if (ifail != 0) return NX_status_kernel_failed;
    if (int status = surface_at(v, parm[0], parm[1], values, normal)) return status;
    if (int status = second_derivative(v, parm, box, 0, duu)) return status;
    if (int status = second_derivative(v, parm, box, 1, dvv)) return status;
    const double s = v.scale, sign = v.reversed ? -1 : 1;
    double duv[3];
    for (int i = 0; i < 3; ++i) {
        p->point[i] = values[i] / s;
        p->u1[i] = values[3 + i] / s;
        p->v1[i] = values[6 + i] / s;
        duv[i] = values[9 + i] / s;
        p->u2[i] = duu[i] / s;
        p->v2[i] = dvv[i] / s;
        p->normal[i] = sign * normal[i];
    }
    principal_radii(p->u1, p->v1, p->u2, duv, p->v2, normal, p->radii);
    return 0;
}

} // namespace

int UF_MODL_ask_face_props(tag_t face, const double parm[2], double point[3], double u1[3],
                           double v1[3], double u2[3], double v2[3], double unit_norm[3],
                           double radii[2])
{
    Call c("UF_MODL_ask_face_props");
    c.in_tag("face", face).in("parm", parm, parm != nullptr ? 2 : 0);
    if (!c.proceed()) return c.status();
    if (parm == nullptr || point == nullptr || u1 == nullptr || v1 == nullptr || u2 == nullptr ||
        v2 == nullptr || unit_norm == nullptr || radii == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive(face, &status);
    if (o == nullptr) return c.finish(status);
    if (!finite_values(parm, 2)) return c.finish(NX_status_bad_value);
    Face_View v;
    if ((status = open_face(*o, &v)) != 0) return c.finish(status);
    Face_Props p{};
    status = face_props_at(v, parm, &p);
    close_face(v);
    if (status != 0) return c.finish(status);
    for (int i = 0; i < 3; ++i) {
        point[i] = p.point[i];
        u1[i] = p.u1[i];
        v1[i] = p.v1[i];
        u2[i] = p.u2[i];
        v2[i] = p.v2[i];
        unit_norm[i] = p.normal[i];
    }
    radii[0] = p.radii[0];
    radii[1] = p.radii[1];
    c.out("point", point, 3).out("unit_norm", unit_norm, 3).out("radii", radii, 2);
    return c.finish(0);
}

// The face's box in its surface's parameters (umin, umax, vmin, vmax), as
// UF_MODL_ask_face_props takes them.
int UF_MODL_ask_face_uv_minmax(tag_t face, double uv_min_max[4])
{
    Call c("UF_MODL_ask_face_uv_minmax");
    c.in_tag("face", face);
    if (!c.proceed()) return c.status();
    if (uv_min_max == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive(face, &status);
    if (o == nullptr) return c.finish(status);
    Face_View v;
    if ((status = open_face(*o, &v)) != 0) return c.finish(status);
    double box[4];
    int ifail = 0;
    ENPBEN(&v.face, box, &ifail);
    close_face(v);
    if (ifail != 0) return c.finish(NX_status_kernel_failed);
    std::copy_n(box, 4, uv_min_max);
    c.out("uv_min_max", uv_min_max, 4);
    return c.finish(0);
}

namespace {

struct Hit {
    double point[3] = {0, 0, 0};
    double parm1 = 0;
    double parm2[2] = {0, 0};
};

bool is_plane(const Object& o)
{
    return (o.type == UF_plane_type || o.type == UF_datum_plane_type) && o.values.size() >= 6;
}

bool is_point_or_line(const Object& o)
{
    return (o.type == UF_point_type && o.values.size() >= 3) ||
           (o.type == UF_line_type && o.values.size() >= 6);
}

// A line's parameter at a point on it: the fraction of the way from its start to its end.
double line_fraction(const Object& line, const double p[3])
{
    const double* v = line.values.data();
    const double d[3] = {v[3] - v[0], v[4] - v[1], v[5] - v[2]};
    const double r[3] = {p[0] - v[0], p[1] - v[1], p[2] - v[2]};
    const double length2 = dot(d, d);
    return length2 > 0 ? dot(r, d) / length2 : 0;
}

// Against a plane: the foot of a point within tolerance of it (so that the distance to the hit is
// the point's gap), or the point where the line crosses it (a line along the plane meets it in no
// single point).
void plane_hits(const Object& first, const Object& plane, double tolerance, std::vector<Hit>* hits)
{
    const double* o = plane.values.data();
    const double* n = o + 3;
    const double* p0 = first.values.data();
    const double r[3] = {o[0] - p0[0], o[1] - p0[1], o[2] - p0[2]};
    Hit h;
    if (first.type == UF_point_type) {
        const double gap = dot(r, n);
        if (std::fabs(gap) > tolerance) return;
        for (int i = 0; i < 3; ++i) h.point[i] = p0[i] + gap * n[i];
        hits->push_back(h);
        return;
    }
    const double d[3] = {p0[3] - p0[0], p0[4] - p0[1], p0[5] - p0[2]};
    const double length = std::sqrt(dot(d, d)), across = dot(n, d);
    if (!(length > 0) || std::fabs(across) <= parallel_tolerance * length) return;
    const double t = dot(r, n) / across;
    if (t * length < -tolerance || (t - 1) * length > tolerance) return;
    for (int i = 0; i < 3; ++i) h.point[i] = p0[i] + t * d[i];
    h.parm1 = t;
    hits->push_back(h);
}

// The face's parameters at a point of it (part units in, kept as found).
int face_hit(const Face_View& v, const Object& first, const double p[3], Hit* h)
{
    const double k[3] = {p[0] * v.scale, p[1] * v.scale, p[2] * v.scale};
    double at[3], distance = 0;
    if (int status = closest_on_face(v, k, at, h->parm2, &distance)) return status;
    for (int i = 0; i < 3; ++i) h->point[i] = p[i];
    if (first.type == UF_line_type) h->parm1 = line_fraction(first, p);
    return 0;
}

int line_face_points(const Face_View& v, const Object& line, std::vector<double>* xyz)
{
    int curve = 0, list = 0, count = 0;
    if (make_kernel_curve(line, false, v.scale, &curve) != 0) return NX_status_kernel_failed;
    int code = kernel_intersect_curve(curve, v.face, &list, &count);
    xyz->assign(static_cast<size_t>(3 * count), 0);
    const int from = 1, reals = 3 * count;
    if (code == 0 && count > 0) GTRLLI(&list, &from, &reals, xyz->data(), &code);
    delete_kernel_entities({curve, list});
    if (code != 0) return NX_status_kernel_failed;
    for (double& x : *xyz) x /= v.scale;
    return 0;
}

// Against a face: the face's point nearest a point within tolerance of it, or the points where
// the line crosses it.
int face_hits(const Object& first, const Face_View& v, double tolerance, std::vector<Hit>* hits)
{
    std::vector<double> xyz;
    if (first.type == UF_point_type) {
        const double* p = first.values.data();
        const double k[3] = {p[0] * v.scale, p[1] * v.scale, p[2] * v.scale};
        double at[3], uv[2], distance = 0;
        if (int status = closest_on_face(v, k, at, uv, &distance)) return status;
        if (distance / v.scale <= tolerance)
            xyz = {at[0] / v.scale, at[1] / v.scale, at[2] / v.scale};
    } else if (int status = line_face_points(v, first, &xyz)) {
        return status;
    }
    for (size_t i = 0; i + 2 < xyz.size(); i += 3) {
        Hit h;
        if (int status = face_hit(v, first, xyz.data() + i, &h)) return status;
        hits->push_back(h);
    }
    return 0;
}

// Each record allocated, and the array of them; nothing handed out when memory runs out.
bool hand_out_hits(const std::vector<Hit>& hits, UF_MODL_intersect_info_p_t** out)
{
    *out = nullptr;
    if (hits.empty()) return true;
    auto* array = static_cast<UF_MODL_intersect_info_p_t*>(
        allocate(sizeof(UF_MODL_intersect_info_p_t) * hits.size()));
    if (array == nullptr) return false;
    for (size_t i = 0; i < hits.size(); ++i) {
        void* block = allocate(sizeof(UF_MODL_intersect_info_s));
        if (block == nullptr) {
            for (size_t k = 0; k < i; ++k) release(array[k]);
            release(array);
            return false;
        }
        array[i] = new (block) UF_MODL_intersect_info_s;
        for (int c = 0; c < 3; ++c) array[i]->point[c] = hits[i].point[c];
        array[i]->object_1_parm[0] = hits[i].parm1;
        array[i]->object_2_parm[0] = hits[i].parm2[0];
        array[i]->object_2_parm[1] = hits[i].parm2[1];
    }
    *out = array;
    return true;
}

int find_hits(const Object& first, const Object& second, double tolerance, std::vector<Hit>* hits)
{
    if (is_plane(second)) {
        plane_hits(first, second, tolerance, hits);
        return 0;
    }
    Face_View v;
    if (int status = open_face(second, &v)) return status;
    const int status = face_hits(first, v, tolerance, hits);
    close_face(v);
    return status;
}

} // namespace

int UF_MODL_intersect_objects(tag_t object1, tag_t object2, double tolerance, int* count,
                              UF_MODL_intersect_info_p_t** intersections)
{
    Call c("UF_MODL_intersect_objects");
    c.in_tag("object1", object1).in_tag("object2", object2).in("tolerance", tolerance);
    if (!c.proceed()) return c.status();
    if (count == nullptr || intersections == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *intersections = nullptr;
    int status = 0;
    const Object* first = alive(object1, &status);
    const Object* second = first != nullptr ? alive(object2, &status) : nullptr;
    if (second == nullptr) return c.finish(status);
    if (!is_point_or_line(*first)) return c.finish(NX_status_wrong_type);
    if (!(tolerance > 0) || !std::isfinite(tolerance)) return c.finish(NX_status_bad_value);
    std::vector<Hit> hits;
    if ((status = find_hits(*first, *second, tolerance, &hits)) != 0) return c.finish(status);
    if (!hand_out_hits(hits, intersections)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(hits.size());
    c.out("count", *count);
    for (const Hit& h : hits) c.out("point", h.point, 3);
    return c.finish(0);
}

// --- Surface evaluators of faces.

// What the caller holds: a block of the one allocator (UF_EVALSF_free gives it back).
struct UF_EVALSF_s {
    char unused = 0;
};

namespace {

// The face of each surface evaluator handed out (kept here, as the curve evaluators' objects
// are: a block freed and given again is never read as an evaluator).
std::map<const UF_EVALSF_s*, tag_t>& surface_evaluators()
{
    static std::map<const UF_EVALSF_s*, tag_t> given;
    return given;
}

tag_t face_of(const UF_EVALSF_s* e)
{
    const auto it = surface_evaluators().find(e);
    if (it == surface_evaluators().end()) return NULL_TAG;
    if (owns(e)) return it->second;
    surface_evaluators().erase(it);
    return NULL_TAG;
}

} // namespace

int UF_EVALSF_initialize(tag_t face, UF_EVALSF_p_t* evaluator)
{
    Call c("UF_EVALSF_initialize");
    c.in_tag("face", face);
    if (!c.proceed()) return c.status();
    if (evaluator == nullptr) return c.finish(NX_status_null_argument);
    *evaluator = nullptr;
    int status = 0;
    const Object* o = alive(face, &status);
    if (o == nullptr) return c.finish(status);
    if (o->type != UF_solid_type || o->subtype != UF_solid_face_subtype)
        return c.finish(NX_status_wrong_type);
    if (kernel_entity_of(*o) == 0) return c.finish(NX_status_no_kernel_entity);
    auto* e = static_cast<UF_EVALSF_s*>(allocate(sizeof(UF_EVALSF_s)));
    if (e == nullptr) return c.finish(NX_status_no_memory);
    surface_evaluators()[e] = face;
    *evaluator = e;
    return c.finish(0);
}

int UF_EVALSF_find_closest_point(UF_EVALSF_p_t evaluator, const double point[3],
                                 UF_EVALSF_pos3_t* position)
{
    Call c("UF_EVALSF_find_closest_point");
    c.in("point", point, point == nullptr ? 0 : 3);
    if (!c.proceed()) return c.status();
    if (evaluator == nullptr || point == nullptr || position == nullptr)
        return c.finish(NX_status_null_argument);
    const tag_t face = face_of(evaluator);
    if (face == NULL_TAG) return c.finish(NX_status_bad_value);
    int status = 0;
    const Object* o = alive(face, &status);
    if (o == nullptr) return c.finish(status);
    if (!finite_values(point, 3)) return c.finish(NX_status_bad_value);
    Face_View v;
    if ((status = open_face(*o, &v)) != 0) return c.finish(status);
    const double p[3] = {point[0] * v.scale, point[1] * v.scale, point[2] * v.scale};
    double at[3] = {0, 0, 0}, uv[2] = {0, 0}, distance = 0;
    status = closest_on_face(v, p, at, uv, &distance);
    close_face(v);
    if (status != 0) return c.finish(status);
    for (int i = 0; i < 3; ++i) position->pnt3[i] = at[i] / v.scale;
    position->uv[0] = uv[0];
    position->uv[1] = uv[1];
    position->distance = distance / v.scale;
    c.out("distance", position->distance).out("uv", position->uv, 2);
    c.out("pnt3", position->pnt3, 3);
    return c.finish(0);
}

int UF_EVALSF_free(UF_EVALSF_p_t* evaluator)
{
    Call c("UF_EVALSF_free");
    if (!c.proceed()) return c.status();
    if (evaluator == nullptr) return c.finish(NX_status_null_argument);
    if (*evaluator == nullptr) return c.finish(0);
    if (face_of(*evaluator) == NULL_TAG) return c.finish(NX_status_bad_value);
    surface_evaluators().erase(*evaluator);
    UF_free(*evaluator);
    *evaluator = nullptr;
    return c.finish(0);
}
