/*
 * Works directly on the store's records: the readers report a missing or unsuitable part by null,
 * 0 or false, and the setters overwrite coordinates in place without checking them. The setters
 * that take a srev end in srev_changed, since its evaluation data was built from the old numbers.
 * set_string_point and the conic edits take a bare curve and drop nothing, so a caller that uses
 * them on a srev's generator has to call srev_changed after its last write.
 */
#include "fixer/solvers/srev_geometry.h"

#include <cmath>
#include <initializer_list>

#include "gco/store/gco_header.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/tcyl_direction.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

GCO_Srev* srev_of(GCO_Block* block, int id)
{
    return fixer_record<GCO_Srev>(block, id, GCO_SREVOLUTION);
}

GCO_Tcyl* tcyl_of(GCO_Block* block, int id)
{
    return fixer_record<GCO_Tcyl>(block, id, GCO_TCYLINDER);
}

int generator_kind(const GCO_Srev* srev)
{
    return srev && srev->generator && srev->generator->curve ? srev->generator->curve_type : 0;
}

bool srev_axis_line(const GCO_Srev* srev, Axis* axis)
{
    return srev_axis(srev, axis);
}

void set_srev_axis(GCO_Srev* srev, const Vec3& a0, const Vec3& a1)
{
    set_string_point(srev->axis, 0, a0);
    set_string_point(srev->axis, 1, a1);
    srev_changed(srev);
}

bool generator_line(const GCO_Srev* srev, Vec3* p0, Vec3* p1)
{
    return two_point_string(string_of(srev->generator), p0, p1);
}

void set_generator_line(GCO_Srev* srev, const Vec3& p0, const Vec3& p1)
{
    auto* s = static_cast<GCO_String*>(srev->generator->curve);
    set_string_point(s, 0, p0);
    set_string_point(s, 1, p1);
    srev_changed(srev);
}

void srev_changed(GCO_Srev* srev)
{
    free_srevolution_eval_data(&srev->eval_cache);
}

void set_conic_range(GCO_Conic* conic, double a0, double a1)
{
    conic->start_angle = a0;
    // Only one turn is added: 5 to 1 becomes 5 to about 7.283, while equal angles stay an empty
    // range.
    conic->end_angle = a1 < a0 ? a1 + 8.0 * std::atan(1.0) : a1;
}

Vec3 conic_normal(const GCO_Conic* conic)
{
    return Vec3{conic->orient.m[0][2], conic->orient.m[1][2], conic->orient.m[2][2]};
}

void negate_conic_axes(GCO_Conic* conic, int k, int l)
{
    // The centre is stored in frame coordinates, so negating an axis and its coordinate cancels
    // out in space, and negating two axes keeps the frame's handedness. k and l must differ, or
    // the second pass undoes the first.
    for (int axis : {k, l}) {
        for (int r = 0; r < 3; ++r) conic->orient.m[r][axis] = -conic->orient.m[r][axis];
        conic->vertex[axis] = -conic->vertex[axis];
    }
}

Vec3 string_point(const GCO_String* s, int i)
{
    return at(s->sections[0].points + 3 * i);
}

void set_string_point(GCO_String* s, int i, const Vec3& p)
{
    double* q = s->sections[0].points + 3 * i;
    q[0] = p.x;
    q[1] = p.y;
    q[2] = p.z;
}

bool plane_normal(const GCO_Plane* plane, Vec3* n)
{
    return plane && vec_cross_unit(plane->uvec, plane->vvec, n, 1e-8) == 0;
}

bool flat_tcyl_lines(const GCO_Tcyl* tcyl, Vec3* d, Vec3* g, Vec3* P0)
{
    double lo, hi, ends[6], dir[3];
    const GCO_String* line = tcyl ? string_of(tcyl->generator) : nullptr;
    if (!line || tcyl_line_direction(tcyl, d, &lo, &hi) != 0 ||
        line_string_direction(line, ends, dir) != 0)
        return false;
    *g = at(dir);
    *P0 = at(ends);
    return true;
}

const GCO_Conic* circle_tcyl_axis(const GCO_Tcyl* tcyl, Vec3* d)
{
    double lo, hi;
    const GCO_Conic* conic = tcyl ? conic_of(tcyl->generator) : nullptr;
    return conic && tcyl_line_direction(tcyl, d, &lo, &hi) == 0 ? conic : nullptr;
}

void pcurve_onto_line(GCO_Pcurve* pcurve, const Vec3& P, const Vec3& D)
{
    const Vec3 L = sub(P, pcurve->origin); // the line taken relative to the origin
    for (int i = 0; i < pcurve->npoints; ++i) {
        double* q = pcurve->points + 4 * i;
        // D must have unit length; the fourth value of each point is kept. With origin (10,0,0), P
        // (10,5,0) and D (1,0,0), L is (0,5,0) and a stored (3,7,1) becomes (3,5,0).
        const Vec3 f = add(L, scale(D, dot(sub(at(q), L), D)));
        q[0] = f.x;
        q[1] = f.y;
        q[2] = f.z;
    }
    free_pcurve_eval_data(&pcurve->eval_cache);
}

GCO_Conic* parallel_circle(GCO_Srev* srev, double u)
{
    int type = 0;
    void* curve = nullptr;
    if (!srev || extract_srev_iso_curve(srev, 1, u, 0, &type, &curve) != 0) return nullptr;
    if (type == GCO_CONIC) return static_cast<GCO_Conic*>(curve);
    // A curve of another kind is released here; a returned conic is the caller's to free.
    Gco_Free_Routine free_routine = gco_free_routine(type);
    if (free_routine) free_routine(&curve);
    return nullptr;
}
