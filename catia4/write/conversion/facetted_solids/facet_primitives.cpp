/*
 * Appends triangles and quadrilaterals to a solid's facet data and computes the triangle normals.
 * A quadrilateral is first tested for flatness: a flat one becomes one polygon facet, and another
 * goes through the triangle routine twice. The face sense travels down with the points, and
 * circulation and normal are turned together at the end, so callers pass corners in the same order
 * for either sense. Point ids must already be valid indices, as they are not checked here.
 */
#include "catia4/write/conversion/facetted_solids/facet_primitives.h"

#include <cmath>
#include <cstdint>

#include "geometry/facets/base_surface/facet_append.h"
#include "geometry/facets/base_surface/facet_grid_crossings.h"
#include "runtime/messages.h"

namespace {

// Below this a side or a normal has no direction.
constexpr double SHORTEST_SIDE = 1e-7;
// A quadrilateral's fourth point within this of the plane of the other three keeps it whole.
constexpr double QUAD_PLANARITY = 9e-6;

const double* point(const Fsurf_Work_Arrays* work, int id)
{
    return work->points + 3 * static_cast<long>(id);
}

void sub(const double* p, const double* q, double* out)
{
    for (int k = 0; k < 3; ++k) out[k] = p[k] - q[k];
}

void cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double length(const double* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

} // namespace

void catia_normal(const Fsurf_Work_Arrays* work, int a, int b, int c, int s, double* normal)
{
    const double* A = point(work, a);
    double r1[3], r2[3];
    sub(point(work, b), A, r1);
    sub(point(work, c), A, r2);
    // Only the two sides that start at a are measured. The fallback normal does not take the sense
    // into account.
    const double l1 = length(r1), l2 = length(r2);
    if (l1 < SHORTEST_SIDE || l2 < SHORTEST_SIDE) {
        print_warn_message("  Warning - facet too small - size %f by %f\n", l1, l2);
        print_warn_message("        at %f, %f, %f\n", A[0], A[1], A[2]);
        print_warn_message("  Normal set to 1,0,0\n");
        normal[0] = 1.0, normal[1] = 0.0, normal[2] = 0.0;
        return;
    }
    // With unit sides the cross product's length is the sine of the angle at a, so the limit below
    // tests how nearly the corners are in line, not how large the triangle is.
    for (int k = 0; k < 3; ++k) r1[k] /= l1, r2[k] /= l2;
    double m[3];
    cross(r1, r2, m);
    double len = length(m);
    if (len < SHORTEST_SIDE) {
        print_error_message("  Error - catia_normal magnitude error, points %d %d %d\n", a, b, c);
        print_error_message("  X %f Y %f Z %f\n", A[0], A[1], A[2]);
        // Dividing by the limit instead of the true length gives a normal shorter than 1: a length
        // of 5e-8 gives 0.5. The facet checks later find it by that length.
        len = SHORTEST_SIDE;
    }
    for (int k = 0; k < 3; ++k) normal[k] = s * m[k] / len;
}

void add_triangle_facet_catia(Fsurf_Work_Arrays* work, int a, int b, int c, int sense)
{
    if (work->nfacets >= work->facet_capacity && grow_facet_list(work, 1) != 0) return;
    auto* loop = static_cast<int32_t*>(facet_malloc(sizeof(int32_t) * 4));
    if (loop == nullptr) return;
    loop[0] = 3;
    // Exchanging a and c around b reverses the circulation.
    loop[1] = sense > 0 ? a : c;
    loop[2] = b;
    loop[3] = sense > 0 ? c : a;
    Ogl_Work_Facet& f = work->facets[work->nfacets];
    // The normal of a, b, c times the sense agrees with the stored circulation either way.
    catia_normal(work, a, b, c, sense, f.normal);
    f.nloops = 1;
    f.loops = loop;
    // Counted last, so a failed allocation leaves no half-filled facet in the list.
    ++work->nfacets;
}

void add_quad_facet_catia(Fsurf_Work_Arrays* work, int a, int b, int c, int d, int sense)
{
    const double* A = point(work, a);
    double ab[3], ac[3], ad[3], q1[3], q2[3];
    sub(point(work, b), A, ab);
    sub(point(work, c), A, ac);
    sub(point(work, d), A, ad);
    cross(ab, ac, q1);
    cross(ac, ad, q2);
    const double n1 = length(q1), n2 = length(q2);
    // q1 and q2 are normals of the halves a, b, c and a, c, d, with lengths of twice their areas.
    // The larger half gives the steadier plane, and the corner outside it is tested against that
    // plane. A unit square with d raised by 0.001 is off by about 0.001 and gets split.
    const bool first = n1 > n2;
    const double* q = first ? q1 : q2;
    const double n = first ? n1 : n2;
    const double* test = first ? ad : ab;
    if (n > 0.0) {
        const double u[3] = {q[0] / n, q[1] / n, q[2] / n};
        const double off = u[0] * test[0] + u[1] * test[1] + u[2] * test[2];
        const double turn = q1[0] * q2[0] + q1[1] * q2[1] + q1[2] * q2[2];
        // A positive turn means both halves face the same way, so b and d lie on opposite sides of
        // the diagonal a-c. A folded quadrilateral fails this even when it is flat.
        if (std::fabs(off) < QUAD_PLANARITY && turn > 0.0) {
            const int32_t ids[4] = {a, b, c, d};
            add_polygon_facet(ids, 4, u, sense, work);
            return;
        }
    }
    // Both branches cut along b-d into the same two triangles and differ only in the corner each
    // starts from. The triangle routine does the reversing.
    if (sense > 0) {
        add_triangle_facet_catia(work, a, b, d, sense);
        add_triangle_facet_catia(work, d, b, c, sense);
    } else {
        add_triangle_facet_catia(work, b, d, a, sense);
        add_triangle_facet_catia(work, c, d, b, sense);
    }
}
