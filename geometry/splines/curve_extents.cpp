/*
 * Grows a caller's box around conic, string and pcurve records. Each routine returns without
 * touching the box when the slot, its entity or the box is null, and casts the entity without
 * testing its kind, so the caller must pair routine and record. Conics are evaluated through
 * eval_conic_pts, while the other two read stored points directly.
 */
#include "geometry/splines/curve_extents.h"

#include <cmath>

#include "gco/store/curve_records.h"
#include "geometry/splines/conic_eval.h"

void conic_extents(GCO_Data* slot, Box3* box)
{
    if (!slot || !slot->entity || !box) return;
    const GCO_Conic* c = static_cast<const GCO_Conic*>(slot->entity);
    const double pi = 4.0 * std::atan(1.0);
    double pts[3 * 9];
    if (c->type == 'a' || c->type == 'e') {
        const double s0 = c->start_angle, s1 = c->end_angle;
        // Two ends plus at most one value for each of two angles on three axes: 2 + 3 * 2 = 8.
        double params[8];
        int n = 0;
        params[n++] = s0;
        params[n++] = s1;
        const double d = c->type == 'e' ? c->hminor / c->hmajor : 1.0;
        for (int k = 0; k < 3; ++k) {
            // Along model axis k a frame point (a cos t, b sin t) moves as a m[k][0] cos t + b
            // m[k][1] sin t, which is stationary at this angle and half a turn from it.
            const double th = std::atan2(d * c->orient.m[k][1], c->orient.m[k][0]);
            const double cand[2] = {th, s0 > th ? th + pi : th - pi};
            for (double t : cand) {
                if (s0 < t && t < s1) {
                    params[n++] = t;
                    continue;
                }
                // The range may lie turns away from the angle: with s0 = 3 and s1 = 6, t = -pi/2
                // is found as 3 pi/2 at j = 1.
                for (int j = -3; j <= 3; ++j) {
                    const double u = t + 2.0 * j * pi;
                    if (s0 < u && u < s1) {
                        params[n++] = u;
                        break;
                    }
                }
            }
        }
        if (eval_conic_pts(c, n, params, 0, pts) != 0) return;
        for (int i = 0; i < n; ++i) box_add_xyz(pts[3 * i], pts[3 * i + 1], pts[3 * i + 2], box);
        return;
    }
    double params[9];
    for (int i = 0; i < 9; ++i) params[i] = 0.125 * i;
    if (eval_conic_pts(c, 9, params, 1, pts) != 0) return;
    for (int i = 0; i < 9; ++i) box_add_xyz(pts[3 * i], pts[3 * i + 1], pts[3 * i + 2], box);
}

void string_extents(GCO_Data* slot, Box3* box)
{
    if (!slot || !slot->entity || !box) return;
    const GCO_String* s = static_cast<const GCO_String*>(slot->entity);
    if (!s->sections) return;
    for (int k = 0; k < s->nsections; ++k) {
        const GCO_String_Section& sec = s->sections[k];
        if (!sec.points) continue;
        for (int i = 0; i < sec.npts; ++i)
            box_add_xyz(sec.points[3 * i], sec.points[3 * i + 1], sec.points[3 * i + 2], box);
    }
}

void pcurve_extents(GCO_Data* slot, Box3* box)
{
    if (!slot || !slot->entity || !box) return;
    const GCO_Pcurve* p = static_cast<const GCO_Pcurve*>(slot->entity);
    if (!p->points) return;
    for (int i = 0; i < p->npoints; ++i)
        box_add_xyz(p->origin.x + p->points[4 * i], p->origin.y + p->points[4 * i + 1],
                    p->origin.z + p->points[4 * i + 2], box);
}
