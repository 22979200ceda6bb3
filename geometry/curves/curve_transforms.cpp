/*
 * Rotates, translates and re-ends conic, string and pcurve records in place. Points are row
 * vectors: the first three rows of the 4x3 matrix rotate, and the fourth is the translation added
 * afterwards. A string stores plain points, a pcurve stores poles relative to an origin, and a
 * conic stores its vertex in its own turned frame, so each kind needs its own arithmetic. Edits to
 * a pcurve drop or refresh its evaluation cache, whose samples would otherwise describe the former
 * shape.
 */
#include "geometry/curves/curve_transforms.h"

#include "gco/store/curve_records.h"
#include "geometry/curves/arc_tools.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

void rotate_xyz(const Transform4x3& t, double* p)
{
    // The input is copied first because p is overwritten while the sums still need it. Rows
    // (0,1,0), (-1,0,0), (0,0,1) take (1,0,0) to (0,1,0).
    const double x = p[0], y = p[1], z = p[2];
    for (int j = 0; j < 3; ++j) p[j] = x * t.m[0][j] + y * t.m[1][j] + z * t.m[2][j];
}

} // namespace

int rotate_conic_orient(const Transform4x3& t, GCO_Conic** holder)
{
    if (!holder || !*holder) return -1;
    Mat3& O = (*holder)->orient;
    // Each column of orient is an axis of the conic and is turned as rotate_xyz turns a point. The
    // vertex is given along these axes, so it turns with them and needs no change.
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r.m[i][j] += t.m[k][i] * O.m[k][j];
    O = r;
    return 0;
}

int translate_conic(const double* T, GCO_Conic** holder)
{
    if (!holder || !*holder || !T) return -1;
    GCO_Conic* c = *holder;
    // The vertex is held in the conic's frame, so T is projected on each axis. If column 0 is
    // (0,1,0), a T of (0,5,0) adds 5 to vertex[0].
    for (int j = 0; j < 3; ++j)
        c->vertex[j] +=
            T[0] * c->orient.m[0][j] + T[1] * c->orient.m[1][j] + T[2] * c->orient.m[2][j];
    return 0;
}

int rotate_conic(const Transform4x3& t, GCO_Conic** holder)
{
    // The rotation has to come first: translate_conic projects on the axes as they are after
    // turning.
    if (rotate_conic_orient(t, holder) != 0) return -1;
    return translate_conic(t.m[3], holder);
}

int rotate_string(const Transform4x3& t, GCO_String** holder)
{
    if (!holder || !*holder) return -1;
    GCO_String* s = *holder;
    for (int k = 0; k < s->nsections && s->sections; ++k)
        for (int i = 0; i < s->sections[k].npts && s->sections[k].points; ++i)
            rotate_xyz(t, s->sections[k].points + 3 * i);
    return 0;
}

int translate_point_array(Vec3* points, int n, const Vec3& translation)
{
    // A null array or an n below 1 does nothing and still returns 0.
    for (int i = 0; points != nullptr && i < n; ++i) {
        points[i].x += translation.x;
        points[i].y += translation.y;
        points[i].z += translation.z;
    }
    return 0;
}

int translate_string(const double* T, GCO_String** holder)
{
    if (!holder || !*holder || !T) return -1;
    GCO_String* s = *holder;
    for (int k = 0; k < s->nsections && s->sections; ++k)
        for (int i = 0; i < s->sections[k].npts && s->sections[k].points; ++i)
            for (int j = 0; j < 3; ++j) s->sections[k].points[3 * i + j] += T[j];
    return 0;
}

int transform_string(const Transform4x3& t, GCO_String** holder)
{
    // Translating first would rotate the translation as well.
    if (rotate_string(t, holder) != 0) return -1;
    return translate_string(t.m[3], holder);
}

int transform_pcurve_poles(const Transform4x3& t, GCO_Pcurve** holder)
{
    if (!holder || !*holder) return -1;
    GCO_Pcurve* p = *holder;
    // Poles are 4 doubles apart and only the first three are turned. The origin is turned too,
    // because a pole's place in space is origin plus pole.
    for (int i = 0; i < p->npoints && p->points; ++i) rotate_xyz(t, p->points + 4 * i);
    double o[3] = {p->origin.x, p->origin.y, p->origin.z};
    rotate_xyz(t, o);
    p->origin = Vec3{o[0], o[1], o[2]};
    free_pcurve_eval_data(&p->eval_cache);
    return 0;
}

int translate_pcurve(const double* T, GCO_Pcurve** holder)
{
    if (!holder || !*holder || !T) return -1;
    GCO_Pcurve* p = *holder;
    // Only the poles move. Adding T to the origin as well would shift the curve twice.
    for (int i = 0; i < p->npoints && p->points; ++i)
        for (int j = 0; j < 3; ++j) p->points[4 * i + j] += T[j];
    free_pcurve_eval_data(&p->eval_cache);
    return 0;
}

int transform_pcurve(const Transform4x3& t, GCO_Pcurve** holder)
{
    if (!holder || !*holder) return -1;
    free_pcurve_eval_data(&(*holder)->eval_cache);
    if (transform_pcurve_poles(t, holder) != 0) return -1;
    return translate_pcurve(t.m[3], holder);
}

int set_conic_end_point(GCO_Conic* c, const double* P, int which)
{
    if (!c || !P || (which != 0 && which != 1)) return -1;
    if (c->type == 'a') {
        // The arc is sampled at its start, middle and end in normalised parameters. The end named
        // by which is replaced by P, and the new arc runs through the kept middle and other end.
        const double par[3] = {0.0, 0.5, 1.0};
        double pts[9];
        if (eval_conic_pts(c, 3, par, 1, pts) != 0) return -1;
        for (int j = 0; j < 3; ++j) pts[which == 0 ? j : 6 + j] = P[j];
        GCO_Conic* arc = nullptr;
        const int rc = arc_from_3_points(pts, &arc);
        if (rc != 0) return rc;
        // Only the geometry is copied, so the record's remaining fields survive. Failures return
        // before this point and leave the conic as it was.
        c->vertex = arc->vertex;
        c->hmajor = arc->hmajor;
        c->start_angle = arc->start_angle;
        c->end_angle = arc->end_angle;
        c->orient = arc->orient;
        free_conic(&arc);
        return 0;
    }
    // Other conic types are not reshaped: the call succeeds only if P already lies within about
    // 3.2e-4 (the root of 1e-7) of the end.
    const double t = which;
    double Q[3];
    if (eval_conic_pts(c, 1, &t, 1, Q) != 0) return -1;
    const double d2 = (Q[0] - P[0]) * (Q[0] - P[0]) + (Q[1] - P[1]) * (Q[1] - P[1]) +
                      (Q[2] - P[2]) * (Q[2] - P[2]);
    return d2 < 1e-7 ? 0 : -1;
}

int set_string_end_point(GCO_String* s, const double* P, int which)
{
    if (!s || !P || (which != 0 && which != 1)) return -1;
    // a string without a point has no end to move
    if (s->nsections < 1 || !s->sections) return -1;
    // The last point is that of the last section, which may differ from the first.
    GCO_String_Section& sec = s->sections[which == 0 ? 0 : s->nsections - 1];
    if (sec.npts < 1 || !sec.points) return -1;
    double* q = sec.points + (which == 0 ? 0 : 3 * (sec.npts - 1));
    for (int j = 0; j < 3; ++j) q[j] = P[j];
    return 0;
}

int set_pcurve_end_point(GCO_Pcurve* p, const double* P, int which)
{
    if (!p || !P || (which != 0 && which != 1)) return -1;
    if (p->npoints < 1 || !p->points) return -1;
    double* q = p->points + (which == 0 ? 0 : 4 * (p->npoints - 1));
    // P is a place in space, the pole is relative to the origin: with origin x 10 and P x 12, the
    // pole gets 2.
    q[0] = P[0] - p->origin.x;
    q[1] = P[1] - p->origin.y;
    q[2] = P[2] - p->origin.z;
    Pcurve_Eval_Cache* c = p->eval_cache;
    if (c) {
        const double t = which;
        double D[6];
        // Evaluated after the pole has changed, so the end sample gets the new point and
        // derivative. A cache without samples, or a failed evaluation, drops the cache.
        if (c->samples && c->sample_count > 0 && eval_pcurve_pts_derivs(p, 1, &t, 1, D) == 0) {
            double* dst = c->samples + (which == 0 ? 0 : 6 * (c->sample_count - 1));
            for (int j = 0; j < 6; ++j) dst[j] = D[j];
        } else {
            free_pcurve_eval_data(&p->eval_cache);
        }
    }
    return 0;
}

void rebase_point_list(GCO_Pcurve* pcurve)
{
    if (pcurve == nullptr || pcurve->points == nullptr || pcurve->npoints < 1) return;
    // Copied beforehand, since the first pass of the loop turns this pole into zero. With origin x
    // 10 and poles 2 and 5, the result is origin 12 and poles 0 and 3, so the places 12 and 15
    // stay the same.
    const double first[3] = {pcurve->points[0], pcurve->points[1], pcurve->points[2]};
    for (int i = 0; i < pcurve->npoints; ++i)
        for (int j = 0; j < 3; ++j) pcurve->points[4 * i + j] -= first[j];
    pcurve->origin =
        Vec3{pcurve->origin.x + first[0], pcurve->origin.y + first[1], pcurve->origin.z + first[2]};
    free_pcurve_eval_data(&pcurve->eval_cache);
}
