/*
 * Tests facets for a unit normal that agrees with their circulation and, for polygons, for flat
 * loops that do not cross themselves and run the right way. Polygon points are mapped into a 2D
 * frame laid in the facet's plane, where crossing and circulation are decided. One entry point
 * tests a single facet without changing it and stops at its first fault. The other goes through
 * the whole list, reports the faults and corrects triangle normals in place. Both use the same
 * fault tests, so they judge by the same tolerances.
 */
#include "catia4/write/conversion/facetted_solids/fsol_checks.h"

#include <cmath>
#include <vector>

#include "catia4/write/conversion/facetted_solids/facet_primitives.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A normal is accepted with a length from 0.99999 to 1.00001.
constexpr double UNIT_LENGTH_SLACK = 1e-5;
// At or below this length a normal is not rescaled, and the triangle fails.
constexpr double SMALLEST_NORMAL = 1e-6;

const double* point(const Fsurf_Work_Arrays* w, int id)
{
    return w->points + 3 * static_cast<long>(id);
}

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A triangle always lies in a plane and cannot cross itself, so it needs only the tests of its
// normal.
bool is_triangle(const Ogl_Work_Facet& f)
{
    return f.nloops == 1 && f.loops[0] == 3;
}

// The triangle test: whether its normal points inwards, and whether its length misses 1.
struct Triangle_Faults {
    bool inwards;
    bool length;
    double L;
};

Triangle_Faults triangle_faults(const Fsurf_Work_Arrays* w, const Ogl_Work_Facet& f)
{
    double T[3];
    // The sense is passed as 1 because the stored ids are already in their final order. A stored
    // normal (0, 0, -1) on a triangle that runs counterclockwise about +z gives a negative product
    // and counts as inwards. catia_normal can print its own messages, even during the single-facet
    // check.
    catia_normal(w, f.loops[1], f.loops[2], f.loops[3], 1, T);
    const double L = std::sqrt(dot(f.normal, f.normal));
    return Triangle_Faults{dot(f.normal, T) < 0.0, std::fabs(L - 1.0) > UNIT_LENGTH_SLACK, L};
}

// The frame of a polygon facet in its plane (u along P1 - P0, v along N x (P1 - P0), both scaled
// by |P1 - P0|^2) and the distance from the plane.
struct Facet_Frame {
    const double* P0;
    double x[3], y[3];
    const double* N;
    void place(const double* P, double* uv, double* d) const
    {
        // P1 itself lands on u = 1, v = 0, so (u,v) is measured in units of |P1 - P0|. The
        // distance d is not scaled that way, which lets it be compared with the planarity
        // tolerance.
        const double r[3] = {P[0] - P0[0], P[1] - P0[1], P[2] - P0[2]};
        uv[0] = dot(x, r);
        uv[1] = dot(y, r);
        *d = dot(N, r);
    }
};

bool facet_frame(const Fsurf_Work_Arrays* w, const Ogl_Work_Facet& f, Facet_Frame* fr)
{
    const int n = f.loops[0];
    const int32_t* ids = f.loops + 1;
    // This is n / 2 in whole numbers, a point about halfway round the loop and so usually well
    // away from P0: position 2 of 4 or 5, 3 of 6. A loop can pass through its first point again
    // there, and then the first different id is taken.
    int p1 = (n + 2) / 2 - 1;
    if (ids[p1] == ids[0]) {
        p1 = -1;
        for (int k = 1; k <= n - 2 && p1 < 0; ++k)
            if (ids[k] != ids[0]) p1 = k;
    }
    if (p1 < 0) return false;
    fr->P0 = point(w, ids[0]);
    fr->N = f.normal;
    const double* P1 = point(w, ids[p1]);
    const double X[3] = {P1[0] - fr->P0[0], P1[1] - fr->P0[1], P1[2] - fr->P0[2]};
    const double D = dot(X, X);
    // Two different ids can still name the same place, which gives no direction for u and would
    // divide by zero below.
    if (!(D > 0.0)) return false;
    const double* N = f.normal;
    const double NX[3] = {N[1] * X[2] - N[2] * X[1], N[2] * X[0] - N[0] * X[2],
                          N[0] * X[1] - N[1] * X[0]};
    for (int c = 0; c < 3; ++c) fr->x[c] = X[c] / D, fr->y[c] = NX[c] / D;
    return true;
}

// A view into the facet's own list, valid only while that list exists.
struct Loop_View {
    int count;
    const int32_t* ids;
};

std::vector<Loop_View> facet_loops(const Ogl_Work_Facet& f)
{
    std::vector<Loop_View> loops;
    // p steps over a count and its ids: for 4, a, b, c, d, 3, e, f, g the loops start at 0 and 5.
    for (int j = 0, p = 0; j < f.nloops; ++j) {
        loops.push_back(Loop_View{f.loops[p], f.loops + p + 1});
        p += f.loops[p] + 1;
    }
    return loops;
}

// Whether the segments starting at a and b of a loop share a point (by catia id).
bool segments_share_point(const Loop_View& l, int a, int b)
{
    // The remainder closes the loop, so the last segment ends at the first point.
    const int sa = l.ids[a], ea = l.ids[(a + 1) % l.count];
    const int sb = l.ids[b], eb = l.ids[(b + 1) % l.count];
    return sa == sb || sa == eb || sb == ea || ea == eb;
}

void list_loop(const Fsurf_Work_Arrays* w, const Loop_View& l, const Facet_Frame& fr)
{
    print_error_message("Points ");
    for (int k = 0; k < l.count; ++k) {
        print_error_message(" %d ", l.ids[k]);
        if ((k + 1) % 11 == 0) print_error_message("\n");
    }
    print_error_message("\n");
    print_error_message("points on this facet :-\n");
    for (int k = 0; k < l.count; ++k) {
        const double* P = point(w, l.ids[k]);
        print_error_message("x %f y %f z %f\n", P[0], P[1], P[2]);
    }
    print_error_message(" uvector %f %f %f\n", fr.x[0], fr.x[1], fr.x[2]);
    print_error_message(" vvector %f %f %f\n", fr.y[0], fr.y[1], fr.y[2]);
    print_error_message(" normal  %f %f %f\n", fr.N[0], fr.N[1], fr.N[2]);
}

// The faults of one loop of a polygon facet; reported when `report`.
bool loop_faults(const Fsurf_Work_Arrays* w, int i, int j, bool single_loop, const Loop_View& l,
                 const Facet_Frame& fr, bool report)
{
    // Without `report` the first fault ends the test. With it all three tests run, so one pass
    // shows everything wrong with the loop.
    bool fault = false;
    const double tol = facet_planarity_tolerance();
    std::vector<double> uv(2 * static_cast<size_t>(l.count));
    for (int k = 0; k < l.count; ++k) {
        double d = 0.0;
        fr.place(point(w, l.ids[k]), uv.data() + 2 * k, &d);
        if (std::fabs(d) <= tol) continue;
        if (!report) return true;
        print_error_message("Error on facet %d = non planar point (%f) point %d\n", i, d, l.ids[k]);
        fault = true;
    }
    int a = 0, b = 0;
    // Segments with a common point id touch there by construction, as neighbours do, or where a
    // loop passes through a point twice. Such a meeting is not counted as a crossing.
    if (find_polygon_self_intersection(uv.data(), l.count, &a, &b) != 0 &&
        !segments_share_point(l, a, b)) {
        if (!report) return true;
        print_error_message("Error on facet %d = boundary self intersection ", i);
        if (single_loop)
            print_error_message("\n");
        else
            print_error_message("- loop %d\n", j);
        print_error_message("\n");
        print_error_message("Segments beginning at point %d & %d\n", l.ids[a], l.ids[b]);
        print_error_message("uv data :-\n");
        for (int k = 0; k < l.count; ++k)
            print_error_message("u %f v %f\n", uv[2 * k], uv[2 * k + 1]);
        fault = true;
    }
    // Sums to minus twice the enclosed area for a counterclockwise loop: the unit square (0,0),
    // (1,0), (1,1), (0,1) gives -2. The frame is right-handed about the normal, so the outer loop
    // must not be positive and a hole must not be negative. Zero passes for both.
    double A = 0.0;
    for (int k = 0; k < l.count; ++k) {
        const int n = (k + 1) % l.count;
        A += (uv[2 * n] - uv[2 * k]) * (uv[2 * n + 1] + uv[2 * k + 1]);
    }
    if ((j == 0 && A > 0.0) || (j > 0 && A < 0.0)) {
        if (!report) return true;
        print_error_message("Error on facet %d ", i);
        if (j == 0)
            print_error_message(" = clockwise circulation\n");
        else
            print_error_message("loop %d  = clockwise circulation\n", j);
        fault = true;
    }
    return fault;
}

// Whether a polygon facet fails: off its plane, crossing itself or running the wrong way.
bool polygon_faults(const Fsurf_Work_Arrays* w, int i, bool report)
{
    const Ogl_Work_Facet& f = w->facets[i];
    Facet_Frame fr{};
    // No second point to lay the frame along: the facet has no plane to be tested in.
    if (!facet_frame(w, f, &fr)) {
        if (report) print_error_message("Error on facet %d = no facet frame\n", i);
        return true;
    }
    // The frame comes from the first loop, and the holes are placed in it too, so they are tested
    // against the same plane and direction.
    const std::vector<Loop_View> loops = facet_loops(f);
    bool any = false;
    for (int j = 0; j < static_cast<int>(loops.size()); ++j) {
        const bool fault = loop_faults(w, i, j, loops.size() == 1, loops[j], fr, report);
        if (fault && !report) return true;
        any = any || fault;
        // From the first faulty loop on, the later loops are listed as well, even if they have no
        // fault of their own.
        if (any) list_loop(w, loops[j], fr);
    }
    return any;
}

// Returns true when the triangle is usable afterwards, including when its normal had to be
// corrected. The faults are worked out before the flip, which is harmless because negating a
// normal does not change its length.
bool check_triangle(Fsurf_Work_Arrays* w, int i)
{
    Ogl_Work_Facet& f = w->facets[i];
    const Triangle_Faults t = triangle_faults(w, f);
    const int32_t* ids = f.loops + 1;
    if (t.inwards) {
        print_error_message("Error on facet %d = normal for 3 pt facet incorrect\n", i);
        print_error_message("Points %d %d %d\n", ids[0], ids[1], ids[2]);
        for (int k = 0; k < 3; ++k) {
            const double* P = point(w, ids[k]);
            print_error_message("x %f y %f z %f\n", P[0], P[1], P[2]);
        }
        print_error_message("Warning only - normal corrected\n");
        // The circulation is taken as right and the normal follows it, so the ids stay as they
        // are.
        for (double& c : f.normal) c = -c;
    }
    if (!t.length) return true;
    print_error_message("Error on facet %d = normal magnitude %f\n", i, t.L);
    print_error_message("Points %d %d %d\n", ids[0], ids[1], ids[2]);
    // catia_normal leaves a short normal for nearly collinear corners. One of length 0.5 is scaled
    // back to 1, while one near zero has no usable direction and fails. The negated comparison
    // also rejects a length that is not a number.
    if (!(t.L > SMALLEST_NORMAL)) return false;
    for (double& c : f.normal) c /= t.L;
    print_error_message("Magnitude correction performed\n");
    return true;
}

} // namespace

double facet_planarity_tolerance()
{
    // The limit is fifty times tighter when units_factor is within 0.1 of 25.4. It is read at each
    // call, so a changed setting takes effect at once.
    return std::fabs(units_factor - 25.4) < 0.1 ? 1e-5 : 5e-4;
}

void facet_point_distance(const Fsurf_Work_Arrays* work, int a, int b, double* distance)
{
    const double* p = point(work, a);
    const double* q = point(work, b);
    *distance = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                          (p[2] - q[2]) * (p[2] - q[2]));
}

// facet_four_edge_face_catia uses this to decide whether its rows stand. A facet without loops
// fails here, though the pass over the whole list skips it. A single loop of fewer than three
// points passes in both.
int check_one_facet_catia(const Fsurf_Work_Arrays* work, int i)
{
    const Ogl_Work_Facet& f = work->facets[i];
    if (f.nloops < 1) return -1;
    if (is_triangle(f)) {
        const Triangle_Faults t = triangle_faults(work, f);
        return t.inwards || t.length ? -1 : 0;
    }
    if (f.nloops == 1 && f.loops[0] < 3) return 0;
    return polygon_faults(work, i, false) ? -1 : 0;
}

int check_facet_normals_catia(Fsurf_Work_Arrays* work)
{
    // The pass goes on after a failure, so that every faulty facet is reported. Polygon facets are
    // only reported, so a fault in one always makes the result -1, while a corrected triangle does
    // not.
    bool pass = true;
    for (int i = 0; i < work->nfacets; ++i) {
        const Ogl_Work_Facet& f = work->facets[i];
        if (f.nloops < 1 || (f.nloops == 1 && f.loops[0] < 3)) continue;
        if (is_triangle(f)) {
            if (!check_triangle(work, i)) pass = false;
        } else if (polygon_faults(work, i, true)) {
            pass = false;
        }
    }
    return pass ? 0 : -1;
}
