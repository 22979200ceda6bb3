/*
 * Flattens strings and pcurves into a plane, in place, by taking from each point its height along
 * the plane's unit normal. The normal is found before anything is written, so a refused plane
 * leaves the curve as it was.
 */
#include "geometry/curves/plane_projection.h"

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "maths/vecmath.h"

namespace {

constexpr double kFrameTolerance = 1e-7;

Vec3 onto_plane(const Vec3& p, const Vec3& o, const Vec3& n)
{
    const double h = (p.x - o.x) * n.x + (p.y - o.y) * n.y + (p.z - o.z) * n.z;
    return Vec3{p.x - h * n.x, p.y - h * n.y, p.z - h * n.z};
}

} // namespace

int project_string_onto_plane(GCO_String* string, const GCO_Plane* plane)
{
    Vec3 n;
    if (vec_cross_unit(plane->uvec, plane->vvec, &n, kFrameTolerance) != 0) return -1;
    for (int k = 0; string->sections != nullptr && k < string->nsections; ++k) {
        GCO_String_Section& sec = string->sections[k];
        for (int i = 0; sec.points != nullptr && i < sec.npts; ++i) {
            double* p = sec.points + 3 * i;
            const Vec3 q = onto_plane(Vec3{p[0], p[1], p[2]}, plane->org, n);
            p[0] = q.x;
            p[1] = q.y;
            p[2] = q.z;
        }
    }
    return 0;
}

int project_pcurve_onto_plane(GCO_Pcurve* pc, const GCO_Plane* plane)
{
    Vec3 n;
    if (vec_cross_unit(plane->uvec, plane->vvec, &n, kFrameTolerance) != 0) return -1;
    const Vec3 o = pc->origin;
    const Vec3 o2 = onto_plane(o, plane->org, n);
    for (int i = 0; pc->points != nullptr && i < pc->npoints; ++i) {
        double* c = pc->points + 4 * i;
        // Poles are offsets from the origin: each is made absolute, projected, then stored
        // relative to the projected origin o2. The old origin must therefore stay in use until the
        // loop ends.
        const Vec3 a = onto_plane(Vec3{o.x + c[0], o.y + c[1], o.z + c[2]}, plane->org, n);
        c[0] = a.x - o2.x;
        c[1] = a.y - o2.y;
        c[2] = a.z - o2.z;
    }
    pc->origin = o2;
    // The cache was built from the old poles.
    free_pcurve_eval_data(&pc->eval_cache);
    return 0;
}
