// Self-crossings of a face's (u,v) loops cut out, and points added to the boundary where its
// (u,v) chords stray from the surface.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "geometry/curves/curve_inversion.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"

bool uv_segments_cross(const double* p, const double* p1, const double* q, const double* q1,
                       double* s_out)
{
    // segments whose boxes lie apart share no point: the common case, without a division
    for (int c = 0; c < 2; ++c)
        if (std::max(p[c], p1[c]) < std::min(q[c], q1[c]) ||
            std::max(q[c], q1[c]) < std::min(p[c], p1[c]))
            return false;
    const double d1[2] = {p1[0] - p[0], p1[1] - p[1]}, d2[2] = {q1[0] - q[0], q1[1] - q[1]};
    const double x = d1[0] * d2[1] - d1[1] * d2[0];
    if (x * x <= 1e-10 * (d1[0] * d1[0] + d1[1] * d1[1]) * (d2[0] * d2[0] + d2[1] * d2[1]))
        return false;
    const double w[2] = {q[0] - p[0], q[1] - p[1]};
    const double r = (w[0] * d1[1] - w[1] * d1[0]) / x;
    if (r < 0.0 || r > 1.0) return false;
    const double s = (w[0] * d2[1] - w[1] * d2[0]) / x;
    *s_out = s;
    return (s > 1e-6 && s < 0.999999) || (s >= 0.0 && s <= 1.0 && r > 1e-6 && r < 0.999999);
}

int find_polygon_self_intersection(const double* P, int c, int* first, int* second)
{
    if (c < 4) return 0;
    // segment k runs from point k to k + 1; segment c - 1 closes the polygon
    const auto end = [P, c](int k) { return P + 2 * (k + 1 < c ? k + 1 : 0); };
    const auto cross = [&](int i, int k) {
        double s;
        if (!uv_segments_cross(P + 2 * i, end(i), P + 2 * k, end(k), &s)) return false;
        *first = i;
        *second = k;
        return true;
    };
    for (int i = 0; i <= c - 3; ++i) {
        // segment 0 neighbours the closing segment: it meets the one before that instead
        if (cross(i, i == 0 ? c - 2 : c - 1)) return -1;
        const int last = i == 0 ? c - 3 : c - 2;
        for (int k = i + 2; k <= last; ++k)
            if (cross(i, k)) return -1;
    }
    return 0;
}

int intersect_segment_lines_2d(const double* a0, const double* a1, const double* b0,
                               const double* b1, double* s, double* t, double* u, double* v)
{
    const double d1[2] = {a1[0] - a0[0], a1[1] - a0[1]}, d2[2] = {b1[0] - b0[0], b1[1] - b0[1]};
    const double l1 = std::hypot(d1[0], d1[1]), l2 = std::hypot(d2[0], d2[1]);
    if (l1 < 1e-5 || l2 < 1e-5) return 0;
    const double x = d1[0] * d2[1] - d1[1] * d2[0];
    if (std::fabs(x) / (l1 * l2) < 0.001) return 0;
    const double w[2] = {b0[0] - a0[0], b0[1] - a0[1]};
    *s = (w[0] * d2[1] - w[1] * d2[0]) / x;
    *t = (w[0] * d1[1] - w[1] * d1[0]) / x;
    *u = a0[0] + *s * d1[0];
    *v = a0[1] + *s * d1[1];
    return 1;
}

namespace {

// The points of loop l run from f to b; the loop of each first edge.
struct Loop_Span {
    int f, b;
};

std::vector<Loop_Span> loop_spans(const Face_Uv_Boundary* bd)
{
    std::vector<Loop_Span> spans;
    for (int i = 0; i < bd->nedges; ++i) {
        if (i > 0 && bd->edge_starts[i] >= 0) continue;
        int j = i + 1;
        while (j < bd->nedges && bd->edge_starts[j] >= 0) ++j;
        const int f = std::abs(bd->edge_starts[i]);
        spans.push_back(
            Loop_Span{f, j < bd->nedges ? std::abs(bd->edge_starts[j]) - 1 : bd->npts - 1});
    }
    return spans;
}

int32_t away_from_zero(int32_t start, int by)
{
    return start < 0 ? start - by : start + by;
}

int32_t toward_zero(int32_t start, int by)
{
    return start < 0 ? start + by : start - by;
}

// Removes edge positions from .. to (inclusive) from the edge starts and both halves of the
// face's edge list, and from the count of the domain that held them.
void remove_edges(Face_Uv_Boundary* bd, Face_Ogl_Record* face, int from, int to)
{
    const int r = to - from + 1, K = face_record_edge_count(face);
    if (r <= 0) return;
    std::vector<int32_t> ids(face->edge_list, face->edge_list + K),
        idx(face->edge_list + K, face->edge_list + 2 * K);
    ids.erase(ids.begin() + from, ids.begin() + to + 1);
    idx.erase(idx.begin() + from, idx.begin() + to + 1);
    std::copy(ids.begin(), ids.end(), face->edge_list);
    std::copy(idx.begin(), idx.end(), face->edge_list + K - r);
    for (int d = 0, o = 0; d < face->ndom; o += face->nedges[d++])
        if (from >= o && from < o + face->nedges[d]) {
            face->nedges[d] -= r;
            break;
        }
    std::memmove(bd->edge_starts + from, bd->edge_starts + to + 1,
                 sizeof(int32_t) * (bd->nedges - to - 1));
    bd->nedges -= r;
}

// One repair: P(i + 1) becomes X and points i + 2 .. j leave; edges that began there leave too,
// the last of them kept running through X.
void cut_crossing(Face_Uv_Boundary* bd, Face_Ogl_Record* face, int i, int j, const double* X)
{
    const int R = j - i - 1;
    bd->points[2 * (i + 1)] = X[0];
    bd->points[2 * (i + 1) + 1] = X[1];
    const int tail = bd->npts - (j + 1);
    std::memmove(bd->points + 2 * (i + 2), bd->points + 2 * (j + 1), sizeof(double) * 2 * tail);
    std::memmove(bd->flags + i + 2, bd->flags + j + 1, sizeof(int32_t) * tail);
    std::memmove(bd->numbers + i + 2, bd->numbers + j + 1, sizeof(int32_t) * tail);
    bd->npts -= R;
    int m = 1;
    while (m < bd->nedges && std::abs(bd->edge_starts[m]) <= i) ++m;
    int M = m;
    while (M < bd->nedges && std::abs(bd->edge_starts[M]) <= j) ++M;
    if (M != m) {
        // edge M - 1 runs on through X from position m
        const bool negative = bd->edge_starts[m] < 0;
        const int K = face_record_edge_count(face);
        face->edge_list[m] = face->edge_list[M - 1];
        face->edge_list[K + m] = face->edge_list[K + M - 1];
        bd->edge_starts[m] = negative ? -(i + 1) : i + 1;
        remove_edges(bd, face, m + 1, M - 1);
        M = m + 1;
    }
    for (int k = M; k < bd->nedges; ++k) bd->edge_starts[k] = toward_zero(bd->edge_starts[k], R);
}

// The crossing point of segment i and the segment from point j to point j_end: the lines'
// meeting point, else the middle of segment i when the other is the longer, else of the other.
void crossing_point(const Face_Uv_Boundary* bd, int i, int j, int j_end, double* X)
{
    const double* a0 = bd->points + 2 * i;
    const double* a1 = a0 + 2;
    const double* b0 = bd->points + 2 * j;
    const double* b1 = bd->points + 2 * j_end;
    double s, t;
    if (intersect_segment_lines_2d(a0, a1, b0, b1, &s, &t, &X[0], &X[1]) == 1) return;
    const double la = std::hypot(a1[0] - a0[0], a1[1] - a0[1]);
    const double lb = std::hypot(b1[0] - b0[0], b1[1] - b0[1]);
    const double* p = lb > la ? a0 : b0;
    const double* q = lb > la ? a1 : b1;
    X[0] = 0.5 * (p[0] + q[0]);
    X[1] = 0.5 * (p[1] + q[1]);
}

} // namespace

void cure_boundary_self_intersections(Face_Uv_Boundary* bd, Face_Ogl_Record* face)
{
    bool repaired = true;
    while (repaired) {
        repaired = false;
        for (const Loop_Span& l : loop_spans(bd)) {
            int a, b;
            if (find_polygon_self_intersection(bd->points + 2 * l.f, l.b - l.f + 1, &a, &b) == 0)
                continue;
            const int i = l.f + a, j = l.f + b;
            double X[2];
            // segment j ends at the loop's first point when it is the loop's last
            crossing_point(bd, i, j, j == l.b ? l.f : j + 1, X);
            cut_crossing(bd, face, i, j, X);
            repaired = true;
            break;
        }
    }
}

// ---- refinement at the u grid lines

namespace {

// Room for one more point: the three arrays grow to the count plus 20.
bool boundary_room(Face_Uv_Boundary* bd)
{
    if (bd->npts + 1 < bd->capacity) return true;
    const int cap = bd->npts + 20;
    double* points = static_cast<double*>(facet_malloc(sizeof(double) * 4 * cap));
    int32_t* flags = static_cast<int32_t*>(facet_malloc(sizeof(int32_t) * cap));
    int32_t* numbers = static_cast<int32_t*>(facet_malloc(sizeof(int32_t) * cap));
    if (points == nullptr || flags == nullptr || numbers == nullptr) {
        std::free(points);
        std::free(flags);
        std::free(numbers);
        return false;
    }
    std::memcpy(points, bd->points, sizeof(double) * 2 * bd->npts);
    std::memcpy(flags, bd->flags, sizeof(int32_t) * bd->npts);
    std::memcpy(numbers, bd->numbers, sizeof(int32_t) * bd->npts);
    std::free(bd->points);
    std::free(bd->flags);
    std::free(bd->numbers);
    bd->points = points;
    bd->flags = flags;
    bd->numbers = numbers;
    bd->capacity = cap;
    return true;
}

void insert_point(Face_Uv_Boundary* bd, int at, double u, double v, int number)
{
    const int tail = bd->npts - at;
    std::memmove(bd->points + 2 * (at + 1), bd->points + 2 * at, sizeof(double) * 2 * tail);
    std::memmove(bd->flags + at + 1, bd->flags + at, sizeof(int32_t) * tail);
    std::memmove(bd->numbers + at + 1, bd->numbers + at, sizeof(int32_t) * tail);
    bd->points[2 * at] = u;
    bd->points[2 * at + 1] = v;
    bd->flags[at] = BOUNDARY_POINT;
    bd->numbers[at] = number;
    ++bd->npts;
    for (int k = 0; k < bd->nedges; ++k)
        if (std::abs(bd->edge_starts[k]) >= at)
            bd->edge_starts[k] = away_from_zero(bd->edge_starts[k], 1);
}

struct Refine_Segment {
    GCO_Block* block;
    int surf_id;
    double tol;
    double us, vs, ue, ve;
    double Ps[3], Pe[3];
};

// The v where grid line u crosses the segment's chord on the surface, when the surface there lies
// more than a quarter of the tolerance from the chord. false to leave the line.
bool line_point(const Refine_Segment& sg, double u, double* v_out)
{
    const double s = (u - sg.us) / (sg.ue - sg.us);
    double uv[2] = {u, sg.vs + s * (sg.ve - sg.vs)}, Q[3], C[3], t, d;
    if (eval_surface_pts(sg.block->gco_data, sg.surf_id, 1, uv, Q) != 0) return false;
    project_point_to_segment(sg.Ps, sg.Pe, Q, 3, C, &t, &d);
    if (!(d > 0.25 * sg.tol) || !(t > 0.0 && t < 1.0)) return false;
    const double D[3] = {sg.Pe[0] - sg.Ps[0], sg.Pe[1] - sg.Ps[1], sg.Pe[2] - sg.Ps[2]};
    for (int pass = 0; pass < 3; ++pass) {
        double result[9], derivs[9], s1, s2, X[3];
        if (project_point_to_surface(C, sg.block->gco_data, sg.surf_id, 1e-5, 1, 1, result, uv) !=
            0)
            return false;
        *v_out = uv[1];
        uv[0] = u;
        if (eval_surface_pts_derivs(sg.block->gco_data, sg.surf_id, 1, uv, derivs) != 0)
            return false;
        if (intersect_lines_3d(sg.Ps, D, derivs, derivs + 6, &s1, &s2, X) == 1) {
            std::copy(X, X + 3, C);
        } else {
            double foot[3];
            project_point_to_segment(sg.Ps, sg.Pe, derivs, 3, foot, &t, &d);
            std::copy(foot, foot + 3, C);
        }
    }
    return true;
}

// The u lines of one segment (from point p to `next`); returns the points inserted, -1 when the
// arrays could not grow.
int refine_segment(Refine_Segment& sg, const Face_Ogl_Record* face, Face_Uv_Boundary* bd, int p,
                   int* counter)
{
    const double* U = face->uvals;
    const double Cu = 1e-6 * (U[face->nuvals - 1] - U[0]);
    const double Cv = face->nvvals > 0 && face->vvals
                          ? 1e-6 * (face->vvals[face->nvvals - 1] - face->vvals[0])
                          : 0.0;
    if (std::fabs(sg.ue - sg.us) <= Cu || std::fabs(sg.ve - sg.vs) <= Cv) return 0;
    const double c0[2] = {sg.us, sg.vs}, c1[2] = {sg.ue, sg.ve};
    int L, H, vl, vh;
    grid_index_range(face, c0, c1, &L, &H, &vl, &vh);
    if (L >= H) return 0;
    const double D = 0.01 * std::min(U[L + 1] - U[L], U[H] - U[H - 1]);
    if (std::fabs(sg.ue - sg.us) <= D) return 0;
    const double uv[4] = {sg.us, sg.vs, sg.ue, sg.ve};
    double ends[6];
    if (eval_surface_pts(sg.block->gco_data, sg.surf_id, 2, uv, ends) != 0) return 0;
    std::copy(ends, ends + 3, sg.Ps);
    std::copy(ends + 3, ends + 6, sg.Pe);
    const bool up = sg.ue >= sg.us;
    int inserted = 0;
    for (int step = 0; step <= H - L; ++step) {
        const int k = up ? L + step : H - step;
        const double lo = std::min(sg.us, sg.ue), hi = std::max(sg.us, sg.ue);
        if (!(U[k] > lo + D && U[k] < hi - D)) continue;
        double v;
        if (!line_point(sg, U[k], &v)) continue;
        if (!boundary_room(bd)) return -1;
        insert_point(bd, p + 1 + inserted, U[k], v, (*counter)++);
        ++inserted;
    }
    return inserted;
}

} // namespace

int refine_face_boundary_uv(GCO_Block* block, const Face_Ogl_Record* face,
                            const Solid_Edge_Ogl_Record* edges, int* counter, double tol,
                            Face_Uv_Boundary* bd)
{
    if (face->nuvals < 2 || face->uvals == nullptr) return 0;
    const int K = face_record_edge_count(face);
    Refine_Segment sg{block, face->surfid, tol, 0, 0, 0, 0, {}, {}};
    for (int e = 0; e < bd->nedges; ++e) {
        const int start = std::abs(bd->edge_starts[e]);
        const bool loop_last = e + 1 >= bd->nedges || bd->edge_starts[e + 1] < 0;
        const int loop_first = [&] {
            int k = e;
            while (k > 0 && bd->edge_starts[k] >= 0) --k;
            return std::abs(bd->edge_starts[k]);
        }();
        int end = e + 1 < bd->nedges ? std::abs(bd->edge_starts[e + 1]) : bd->npts;
        // an iso-parametric edge reduced to its end points is straight in (u,v)
        const int se = e < K ? face->edge_list[K + e] : -1;
        if (end - start == 1 && se >= 0 && edges[se].npts > 2) continue;
        for (int p = start; p < end; ++p) {
            const int next = p + 1 < end || !loop_last ? p + 1 : loop_first;
            sg.us = bd->points[2 * p];
            sg.vs = bd->points[2 * p + 1];
            sg.ue = bd->points[2 * next];
            sg.ve = bd->points[2 * next + 1];
            const int added = refine_segment(sg, face, bd, p, counter);
            if (added < 0) return -1;
            p += added;
            end += added;
        }
    }
    return 0;
}
