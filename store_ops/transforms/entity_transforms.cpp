// Per-kind steps of the entity transforms: conics, planes, swept surfaces, texts, constrained
// points, espaces and the analytic surfaces.
#include "store_ops/transforms/entity_transforms.h"

#include <cmath>

#include "gco/store/records.h"
#include "store_ops/transforms/record_transforms.h"
#include "geometry/curves/curve_transforms.h"

namespace {

// In the row-vector form T is the fourth row, so it can be handed on as a plain three-double
// offset. The pointer leads into t and is valid only as long as t is.
const double* offset_row(const Transform4x3& t)
{
    return t.m[3];
}

void scale_vec(Vec3* v, double s)
{
    *v = Vec3{v->x * s, v->y * s, v->z * s};
}

void rotate_vec(const Transform4x3& t, Vec3* v)
{
    // The copy is needed because each new component reads all three old ones; writing straight
    // into v would mix turned and unturned values. The offset row is not applied, so directions
    // can go through here as well as points.
    const Vec3 p = *v;
    for (int j = 0; j < 3; ++j) (*v)[j] = p.x * t.m[0][j] + p.y * t.m[1][j] + p.z * t.m[2][j];
}

// A generator curve of a swept or ruled surface by its kind; other kinds are left alone (0).
int transform_generator_curve(GCO_Generator* g, const Transform4x3& m, const Transform4x3& u,
                              double s, double mirror)
{
    // An absent generator counts as success, so the swept and ruled steps need no null check of
    // their own.
    if (g == nullptr) return 0;
    // curve_type decides how the curve pointer is read, so the two must agree. Conics need U, s
    // and the mirror sign separately, while strings and pcurves take M whole.
    switch (g->curve_type) {
    case GCO_CONIC:
        return transform_conic(reinterpret_cast<GCO_Conic**>(&g->curve), m, u, s, mirror);
    case GCO_STRING: return transform_string(m, reinterpret_cast<GCO_String**>(&g->curve));
    case GCO_PCURVE: return transform_pcurve(m, reinterpret_cast<GCO_Pcurve**>(&g->curve));
    default: return 0;
    }
}

// The three analytic steps share the record layout: a point and two axes.
template <class Surface>
int rotate_analytic(const Transform4x3& n, Surface** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    Surface* r = *holder;
    rotate_vec(n, &r->centre_point);
    rotate_vec(n, &r->reference_axis);
    rotate_vec(n, &r->centre_vector);
    // With the U of split_transform this offset is zero and the sum changes nothing; it matters
    // when a caller passes a rigid transform with its own offset row. The two axes never receive
    // it, being directions.
    const double* t = offset_row(n);
    r->centre_point =
        Vec3{r->centre_point.x + t[0], r->centre_point.y + t[1], r->centre_point.z + t[2]};
    return 0;
}

template <class Surface>
int translate_analytic(const double* offset, Surface** holder)
{
    if (holder == nullptr || *holder == nullptr || offset == nullptr) return -1;
    Vec3& p = (*holder)->centre_point;
    p = Vec3{p.x + offset[0], p.y + offset[1], p.z + offset[2]};
    return 0;
}

template <class Surface>
int analytic_steps(GCO_Data* slot, const Transform4x3& m, const Transform4x3& u, double s,
                   int (*rotate)(const Transform4x3&, Surface**), int (*scale)(double, Surface**),
                   int (*translate)(const double*, Surface**))
{
    // The steps take the address of the slot's own entity pointer, viewed as Surface. The caller
    // must pick Surface from the entity type, or the record would be read with the wrong layout.
    auto** holder = reinterpret_cast<Surface**>(&slot->entity);
    return rotate(u, holder) + scale(s, holder) + translate(offset_row(m), holder);
}

} // namespace

int split_transform(const Transform4x3& m, Transform_Parts* out)
{
    // Only the first column is measured, so M must scale equally in all directions. With rows (0,
    // 2, 0), (-2, 0, 0), (0, 0, 2) the column is (0, -2, 0) and s is 2.
    const double s =
        std::sqrt(m.m[0][0] * m.m[0][0] + m.m[1][0] * m.m[1][0] + m.m[2][0] * m.m[2][0]);
    // A zero (or not-a-number) first column leaves nothing to divide by.
    if (!(s > 0.0) || !std::isfinite(s)) return -1;
    // The braces zero the struct and the loops fill only the 3x3 part, which is what leaves the
    // offset row of unit at zero.
    Transform_Parts p{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.unit.m[r][c] = m.m[r][c] / s;
    p.scale = s;
    // Taken from R rather than R / s, so the scale enters cubed. For the diagonal (-2, 2, 2), s is
    // 2, unit is (-1, 1, 1) and det is -8: as s is positive, the reflection itself stays in unit.
    triple_product(transform_mat3(m), &p.det);
    *out = p;
    return 0;
}

int transform_conic(GCO_Conic** holder, const Transform4x3& m, const Transform4x3& u, double s,
                    double mirror)
{
    if (holder == nullptr || *holder == nullptr || (*holder)->record_type != GCO_CONIC) return -1;
    GCO_Conic* c = *holder;
    const int result = rotate_conic(u, holder);
    if (mirror < 0.0) {
        // The rotated frame is left-handed: rebuild it with z = x cross y, keeping the curve.
        Vec3 g, x, y, z, t;
        Mat3 f{};
        // The vertex is stored along the conic's own axes, so changing orient alone would move the
        // curve. The pair is first turned into a point and axes, then x and y are made into a new
        // frame with its matching vertex; z is not passed on, since it is the axis that has to
        // flip.
        mat3_apply_axes(c->vertex, c->orient, &g, &x, &y, &z);
        // Vertex and orient are replaced together or not at all, because each is meaningful only
        // with the other.
        if (frame_from_axes(g, &x, &y, &t, &f) == 0) {
            c->vertex = t;
            c->orient = f;
        }
    }
    // The scale comes before the offset, giving s.vertex + T; the other order would scale T too.
    // For a coordinate 3 with s = 2 and an offset of 5 along that axis the result is 11, not 16.
    scale_vec(&c->vertex, s);
    translate_conic(offset_row(m), holder);
    c->hmajor *= s;
    c->hminor *= s;
    // A parabola's parameter is a length along its axis system, so a range of -3 to 3 becomes -6
    // to 6 for s = 2. The ranges of the other conic types do not change with size.
    if (c->type == 'p') {
        c->start_angle *= s;
        c->end_angle *= s;
    }
    return result;
}

// d can stay because a rotation keeps the dot product of normal and origin. That holds only when
// the 3x3 part of t is free of scale, so pass U here and not M.
int rotate_plane(const Transform4x3& t, GCO_Plane** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    GCO_Plane* p = *holder;
    Vec3 n{p->a, p->b, p->c};
    rotate_vec(t, &n);
    p->a = n.x;
    p->b = n.y;
    p->c = n.z;
    rotate_vec(t, &p->org);
    rotate_vec(t, &p->uvec);
    rotate_vec(t, &p->vvec);
    return 0;
}

int translate_plane(const double* offset, GCO_Plane** holder)
{
    if (holder == nullptr || *holder == nullptr || offset == nullptr) return -1;
    GCO_Plane* p = *holder;
    p->org = Vec3{p->org.x + offset[0], p->org.y + offset[1], p->org.z + offset[2]};
    // Keeps a.x + b.y + c.z + d = 0 true for the moved points: with normal (0, 0, 1), d = -5 and
    // an offset of (0, 0, 2), the plane z = 5 becomes z = 7 and d becomes -7.
    p->d -= p->a * offset[0] + p->b * offset[1] + p->c * offset[2];
    return 0;
}

int transform_plane_rigid(const Transform4x3& t, GCO_Plane** holder)
{
    // The rotation must come first, because translate_plane works out the change of d from the
    // normal as it then stands.
    if (rotate_plane(t, holder) != 0) return -1;
    return translate_plane(offset_row(t), holder);
}

int transform_plane(GCO_Plane** holder, const Transform4x3& m, const Transform4x3& u, double s,
                    double mirror)
{
    if (holder == nullptr || *holder == nullptr || (*holder)->record_type != GCO_PLANE) return -1;
    const int result = transform_plane_rigid(u, holder);
    GCO_Plane* p = *holder;
    // A mirror reverses the handedness of uvec, vvec and the normal taken together; negating the
    // normal restores it while both in-plane axes stay as rotated.
    if (mirror < 0.0) {
        p->a = -p->a;
        p->b = -p->b;
        p->c = -p->c;
        p->d = -p->d;
    }
    const double* t = offset_row(m);
    // org has already been turned by U, whose offset is zero, so the scale and the real offset of
    // M are still to be applied here.
    p->org = Vec3{s * p->org.x + t[0], s * p->org.y + t[1], s * p->org.z + t[2]};
    // Derived afresh from the final normal and origin, since d is a distance and changes with both
    // the scale and the offset. It has to follow the update of org.
    p->d = -(p->a * p->org.x + p->b * p->org.y + p->c * p->org.z);
    return result;
}

int transform_psurface(const Transform4x3& m, GCO_Psurface** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    // The cached evaluation data belongs to the old poles and would give stale results once they
    // move. It is dropped first, so it is gone even when the pole step fails.
    free_psurface_eval_data(&(*holder)->eval_cache);
    if (transform_psurface_poles(m, holder) != 0) return -1;
    return translate_psurface(offset_row(m), holder);
}

int transform_srev(GCO_Srev** holder, const Transform4x3& m, const Transform4x3& u, double s,
                   double mirror)
{
    if (holder == nullptr || *holder == nullptr || (*holder)->record_type != GCO_SREVOLUTION)
        return -1;
    GCO_Srev* r = *holder;
    if (r->axis != nullptr) transform_string(m, &r->axis);
    transform_generator_curve(r->generator, m, u, s, mirror);
    // The cached data depends on the axis and the generator, which have both just been moved in
    // place.
    free_srevolution_eval_data(&r->eval_cache);
    return 0;
}

int transform_tcyl(GCO_Tcyl** holder, const Transform4x3& m, const Transform4x3& u, double s,
                   double mirror)
{
    if (holder == nullptr || *holder == nullptr || (*holder)->record_type != GCO_TCYLINDER)
        return -1;
    GCO_Tcyl* t = *holder;
    free_tcylinder_eval_data(&t->eval_cache);
    // A directrix is required, whereas a missing generator is accepted further down and counts 0.
    if (t->directrix == nullptr || t->directrix->curve_type != GCO_STRING) return -1;
    // The directrix is a direction: rotated, never moved.
    if (rotate_string(m, reinterpret_cast<GCO_String**>(&t->directrix->curve)) != 0) return -1;
    return transform_generator_curve(t->generator, m, u, s, mirror);
}

int transform_rsurface(GCO_Rsurface** holder, const Transform4x3& m, const Transform4x3& u,
                       double s, double mirror)
{
    if (holder == nullptr || *holder == nullptr || (*holder)->record_type != GCO_RSURFACE)
        return -1;
    GCO_Rsurface* r = *holder;
    // Corners are optional, and a failure here does not stop the generators. On -1 the record may
    // therefore be partly transformed.
    int result = r->corners != nullptr ? transform_string(m, &r->corners) : 0;
    for (int g = 0; r->generators != nullptr && g < 2; ++g)
        result += transform_generator_curve(r->generators[g], m, u, s, mirror);
    return result < 0 ? -1 : 0;
}

int transform_text(const Transform4x3& m, GCO_Text** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    GCO_Text* t = *holder;
    Mat3 o{};
    // The product is summed into a separate zeroed matrix because every element still needs the
    // old orient.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) o.m[i][j] += m.m[k][i] * t->orient.m[k][j];
    t->orient = o;
    const double* T = offset_row(m);
    // Each component of origin gains the dot product of T with the matching column of o, so the
    // offset is measured along the text's new axes, not the old ones.
    for (int j = 0; j < 3; ++j)
        t->origin[j] += T[0] * o.m[0][j] + T[1] * o.m[1][j] + T[2] * o.m[2][j];
    return 0;
}

int transform_cst(const Transform4x3& m, GCO_Cst** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    GCO_Cst* c = *holder;
    for (int i = 0; c->cst_pt_blk != nullptr && i < c->num_points; ++i) {
        double* p = c->cst_pt_blk[i].cst_pt;
        // transform_point works on a point record behind a holder, so the raw coordinates are
        // wrapped in a local one and copied back only on success. A failure part way leaves the
        // earlier points already moved.
        GCO_Point point{GCO_POINT, p[0], p[1], p[2]};
        GCO_Point* holder_point = &point;
        if (transform_point(m, &holder_point) != 0) return -1;
        p[0] = point.x;
        p[1] = point.y;
        p[2] = point.z;
    }
    return 0;
}

int transform_espace(GCO_Espace** holder, const Transform4x3& m, const Transform4x3& u, double s,
                     double mirror)
{
    if (holder == nullptr || *holder == nullptr || (*holder)->record_type != GCO_ESPACE) return -1;
    GCO_Espace* e = *holder;
    const int result = rotate_espace(u, holder);
    if (mirror < 0.0) {
        Vec3 g, x, y, z, t;
        Mat3 f{};
        // Only the axes matter here, so a zero origin is passed and the point that comes back is
        // ignored. Unlike a conic's vertex, the offset needs no rewriting when the mapping
        // changes.
        mat3_apply_axes(Vec3{0.0, 0.0, 0.0}, e->mapping, &g, &x, &y, &z);
        if (frame_from_axes(g, &x, &y, &t, &f) == 0) e->mapping = f;
    }
    // Scaled before translate_espace adds T, so that T itself is not multiplied by s.
    scale_vec(&e->offset, s);
    scale_vec(&e->scale, s);
    translate_espace(offset_row(m), holder);
    return result;
}

int rotate_cylinder(const Transform4x3& n, GCO_Cylinder** h)
{
    return rotate_analytic(n, h);
}
int rotate_cone(const Transform4x3& n, GCO_Cone** h)
{
    return rotate_analytic(n, h);
}
int rotate_sphere(const Transform4x3& n, GCO_Sphere** h)
{
    return rotate_analytic(n, h);
}
int rotate_torus(const Transform4x3& n, GCO_Torus** h)
{
    return rotate_analytic(n, h);
}
int translate_cylinder(const double* t, GCO_Cylinder** h)
{
    return translate_analytic(t, h);
}
int translate_cone(const double* t, GCO_Cone** h)
{
    return translate_analytic(t, h);
}
int translate_sphere(const double* t, GCO_Sphere** h)
{
    return translate_analytic(t, h);
}
int translate_torus(const double* t, GCO_Torus** h)
{
    return translate_analytic(t, h);
}

int scale_cylinder(double s, GCO_Cylinder** h)
{
    if (h == nullptr || *h == nullptr) return -1;
    // The axes are directions and keep their length; only the point and the radius carry size.
    scale_vec(&(*h)->centre_point, s);
    (*h)->radius *= s;
    return 0;
}

int scale_cone(double s, GCO_Cone** h)
{
    if (h == nullptr || *h == nullptr) return -1;
    scale_vec(&(*h)->centre_point, s);
    (*h)->radius *= s;
    return 0;
}

int scale_sphere(double s, GCO_Sphere** h)
{
    if (h == nullptr || *h == nullptr) return -1;
    scale_vec(&(*h)->centre_point, s);
    (*h)->radius *= s;
    return 0;
}

// Both radii take the same factor, so the proportions of the tube hold: radii 10 and 2 with s = 3
// become 30 and 6.
int scale_torus(double s, GCO_Torus** h)
{
    if (h == nullptr || *h == nullptr) return -1;
    scale_vec(&(*h)->centre_point, s);
    (*h)->major_radius *= s;
    (*h)->minor_radius *= s;
    return 0;
}

// There is no mirror argument: a reflection in U goes into the point and axes as it is, and the
// side of the faces lying on the surface is dealt with by transform_face.
int transform_analytic_surface(GCO_Data* slot, const Transform4x3& m, const Transform4x3& u,
                               double s)
{
    if (slot == nullptr || slot->header == nullptr || slot->entity == nullptr) return -1;
    switch (slot->header->entity_type) {
    case GCO_CYLINDER:
        return analytic_steps<GCO_Cylinder>(slot, m, u, s, rotate_cylinder, scale_cylinder,
                                            translate_cylinder);
    case GCO_CONE:
        return analytic_steps<GCO_Cone>(slot, m, u, s, rotate_cone, scale_cone, translate_cone);
    case GCO_SPHERE:
        return analytic_steps<GCO_Sphere>(slot, m, u, s, rotate_sphere, scale_sphere,
                                          translate_sphere);
    case GCO_TORUS:
        return analytic_steps<GCO_Torus>(slot, m, u, s, rotate_torus, scale_torus, translate_torus);
    default: return -1;
    }
}
