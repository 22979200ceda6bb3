/*
 * Turns three points into a conic record holding a circular arc, and removes poles of a B-spline
 * curve at joints whose two sides already share a tangent direction. The two routines are
 * independent. The first hands a newly created record to its caller; the second edits the given
 * curve's poles, knots, extents and pole count in place.
 */
#include "geometry/curves/arc_tools.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "maths/bspline_basis.h"
#include "maths/vecmath.h"

namespace {

Vec3 v3(const double* p)
{
    return Vec3{p[0], p[1], p[2]};
}
Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

int arc_from_3_points(const double* pts, GCO_Conic** out)
{
    const double t = 1e-7;
    const Vec3 P0 = v3(pts), P1 = v3(pts + 3), P2 = v3(pts + 6);
    Vec3 e1 = sub(P1, P0);
    const Vec3 w = sub(P2, P0);
    if (dot(e1, e1) < 1e-10) return -1;
    if (vec_normalise(&e1) != 0) return -1;
    Vec3 n, e2;
    // The normal comes from P1 and P2 as seen from P0, so the arc passes P0, P1, P2 in order of
    // increasing angle. Points in one line have no normal and are refused.
    if (vec_cross_unit(e1, w, &n, t) != 0) return -1;
    if (vec_cross_unit(n, e1, &e2, t) != 0) return -1;
    const double x1 = dot(sub(P1, P0), e1);
    const double x2 = dot(w, e1);
    const double y2 = dot(w, e2);
    if (std::fabs(y2) < t) return -1;
    const double cx = 0.5 * x1;
    // The centre is equally far from all three points in the e1, e2 axes at P0. With P1 at (1, 0)
    // and P2 at (1, 1), cx = 0.5 and cy = 0.5 + 0 = 0.5.
    const double cy = 0.5 * y2 + (x2 - x1) * x2 / (2.0 * y2);
    const Vec3 C{P0.x + cx * e1.x + cy * e2.x, P0.y + cx * e1.y + cy * e2.y,
                 P0.z + cx * e1.z + cy * e2.z};
    Vec3 a = sub(P0, C);
    const double r = std::sqrt(dot(a, a));
    if (vec_normalise(&a) != 0) return -1;
    Vec3 b;
    if (vec_cross_unit(n, a, &b, t) != 0) return -1;
    const Vec3 q = sub(P2, C);
    double theta = std::atan2(dot(q, b), dot(q, a));
    if (theta < 0.0) theta += 8.0 * std::atan(1.0);
    Vec3 vertex;
    Mat3 frame;
    if (frame_from_axes(C, &a, &b, &vertex, &frame) != 0) return -1;
    const double vx[3] = {vertex.x, vertex.y, vertex.z};
    GCO_Conic* arc = create_conic(200, vx, r, 0.0, theta, &frame.m[0][0]);
    if (!arc) return -1;
    *out = arc;
    return 0;
}

int merge_tangent_joint_knots(GCO_Pcurve* pc, double tol)
{
    if (!pc || pc->kind != 'n' || pc->degree < 2 || !pc->knots || !pc->points) return 0;
    const int p = pc->degree;
    const int nk = pc->npoints + p - 1;
    int K = 0;
    double* vals = nullptr;
    int* mults = nullptr;
    distinct_knots_with_mults(pc->knots, nk, &K, &vals, &mults);
    if (K < 3 || !vals || !mults) {
        std::free(vals);
        std::free(mults);
        return 0;
    }
    bool merged = false;
    int b = 0;
    for (int kp = 1; kp <= K - 2; ++kp) {
        b += mults[kp - 1];
        // With the stored form the first value appears p times, so the pole
        // at a full-multiplicity joint is the sum of the earlier counts.
        if (mults[kp] != p) continue;
        if (b < 1 || b + 1 >= pc->npoints) continue;
        double* P = pc->points;
        double d1[3], d0[3];
        for (int c = 0; c < 3; ++c) {
            d1[c] = P[(b + 1) * 4 + c] - P[(b - 1) * 4 + c];
            d0[c] = P[b * 4 + c] - P[(b - 1) * 4 + c];
        }
        const double d11 = d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2];
        const double d01 = d0[0] * d1[0] + d0[1] * d1[1] + d0[2] * d1[2];
        double dev;
        // Neighbours that coincide give no direction to divide by, so dev is set to a value that
        // fails the test below.
        if (d11 < tol * tol) {
            dev = 10.0 * tol * tol;
        } else {
            dev = 0.0;
            for (int c = 0; c < 3; ++c) {
                const double v = d0[c] - d01 / d11 * d1[c];
                dev += v * v;
            }
        }
        if (!(dev < tol * tol && d01 > tol)) continue;
        const double e = (d11 - d01) / d01;
        // e is the ratio of the pole legs after and before the joint, and f stretches the next
        // span until the knot spans have that ratio too. Legs 1 and 2 with unit spans give d11 =
        // 9, d01 = 3, e = 2 and f = 2. The joint pole is then implied by its neighbours.
        const double f = e * (vals[kp] - vals[kp - 1]) / (vals[kp + 1] - vals[kp]);
        const double kv = vals[kp];
        for (int q = kp + 1; q < K; ++q) vals[q] = kv + f * (vals[q] - kv);
        for (int x = 0; x < 2; ++x)
            if (pc->extents[x] > kv) pc->extents[x] = kv + f * (pc->extents[x] - kv);
        for (int i = b; i + 1 < pc->npoints; ++i)
            for (int c = 0; c < 4; ++c) P[i * 4 + c] = P[(i + 1) * 4 + c];
        pc->npoints -= 1;
        // This keeps the knot count at npoints + p - 1 and keeps b right for later joints: at
        // degree 3 with counts of 3, the next joint pole moves from 6 to 5.
        mults[kp] -= 1;
        merged = true;
    }
    if (merged) {
        int c = 0;
        for (int q = 0; q < K; ++q)
            for (int r = 0; r < mults[q]; ++r) pc->knots[c++] = vals[q];
        // the curve's representation changed: its cached samples are stale
        free_pcurve_eval_data(&pc->eval_cache);
    }
    std::free(vals);
    std::free(mults);
    return 0;
}
