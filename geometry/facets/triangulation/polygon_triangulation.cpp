#include "geometry/facets/triangulation/polygon_triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

int facet_triangle_count(int nloops, const int* loops)
{
    if (nloops <= 0 || loops == nullptr) return 0;
    long v = 0;
    for (int l = 0, pos = 0; l < nloops; ++l) {
        v += loops[pos];
        pos += loops[pos] + 1;
    }
    const long t = v + 2L * nloops - 4;
    return t > 0 ? static_cast<int>(t) : 0;
}

namespace {

constexpr double CONVEX_TURN = 1e-4;
constexpr double SIDE_TURN = 1e-4;
constexpr int DIAGONAL_SEARCH_LIMIT = 500;

// The working arrays of one polygon being cut (layout in triangulation.h): points and ids carry
// wrap entries, ids in the offset form.
struct Cut_Polygon {
    int m = 0;
    std::vector<double> points, edges, turns, chords, chord_dirs;
    std::vector<int> ids, blocked;

    int id(int k) const { return ids[((k % m + m) % m) + 1]; }
    const double* pt(int k) const { return &points[2 * ((k % m + m) % m)]; }
};

void set_wraps(Cut_Polygon& p)
{
    const int m = p.m;
    p.points[2 * m] = p.points[0];
    p.points[2 * m + 1] = p.points[1];
    p.points[2 * m + 2] = p.points[2];
    p.points[2 * m + 3] = p.points[3];
    p.ids[0] = p.ids[m];
    p.ids[m + 1] = p.ids[1];
}

void set_edge(Cut_Polygon& p, int k)
{
    const double* a = p.pt(k);
    const double* b = p.pt(k + 1);
    double dx = b[0] - a[0], dy = b[1] - a[1];
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len > 0.0) dx /= len, dy /= len;
    p.edges[2 * k] = dx;
    p.edges[2 * k + 1] = dy;
    p.edges[2 * p.m] = p.edges[0];
    p.edges[2 * p.m + 1] = p.edges[1];
}

// Turn, chord and chord direction of corner k (mod m) from the edge directions.
void set_corner(Cut_Polygon& p, int k)
{
    k = (k % p.m + p.m) % p.m;
    const int in = k == 0 ? p.m - 1 : k - 1;
    const double turn = p.edges[2 * in] * p.edges[2 * k + 1] - p.edges[2 * in + 1] * p.edges[2 * k];
    p.turns[k] = turn > CONVEX_TURN ? turn : 0.0;
    p.chords[k] = 0.0;
    p.chord_dirs[2 * k] = p.chord_dirs[2 * k + 1] = 0.0;
    if (p.turns[k] == 0.0) return;
    const double* a = p.pt(k - 1);
    const double* b = p.pt(k + 1);
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double len = std::sqrt(dx * dx + dy * dy);
    p.chords[k] = len;
    if (len > 0.0) {
        p.chord_dirs[2 * k] = dx / len;
        p.chord_dirs[2 * k + 1] = dy / len;
    }
}

void check_corner(Cut_Polygon& p, int k)
{
    k = (k % p.m + p.m) % p.m;
    mark_blocked_cut(k, p.points.data(), p.m, p.ids.data(), p.turns.data(), p.chord_dirs.data(),
                     p.chords.data(), p.blocked.data());
}

// Every direction, turn, chord and block flag afresh; the longest chord.
double rebuild(Cut_Polygon& p)
{
    set_wraps(p);
    for (int k = 0; k < p.m; ++k) set_edge(p, k);
    double h = 0.0;
    for (int k = 0; k < p.m; ++k) {
        set_corner(p, k);
        h = std::max(h, p.chords[k]);
    }
    for (int k = 0; k < p.m; ++k) check_corner(p, k);
    return h;
}

double cross2(const double* a, const double* b)
{
    return a[0] * b[1] - a[1] * b[0];
}

// Whether the corner's neighbours allow the cut at convex corner k.
bool neighbours_allow_cut(const Cut_Polygon& p, int k)
{
    const int prev = (k + p.m - 1) % p.m, next = (k + 1) % p.m;
    const bool prev_convex = p.turns[prev] > 0.0, next_convex = p.turns[next] > 0.0;
    if (!prev_convex && !next_convex) return true;
    const double r[2] = {-p.chord_dirs[2 * k], -p.chord_dirs[2 * k + 1]};
    const double* leaving_next = &p.edges[2 * next];
    const double* entering_prev = &p.edges[2 * ((prev + p.m - 1) % p.m)];
    const bool next_ok =
        !next_convex || cross2(r, leaving_next) < -SIDE_TURN || p.id(k - 1) == p.id(k + 2);
    const bool prev_ok =
        !prev_convex || cross2(r, entering_prev) > SIDE_TURN || p.id(k + 1) == p.id(k - 2);
    return next_ok && prev_ok;
}

double side_of(const double* a, const double* b, const double* q)
{
    return (b[0] - a[0]) * (q[1] - a[1]) - (b[1] - a[1]) * (q[0] - a[0]);
}

// Whether the polygon leaves corner v of a counter-clockwise triangle (next n, previous q)
// into the triangle: a hole bridged in at a chord's end point lies inside the ear without
// crossing its chord, so its edges at the shared point are what show it.
bool enters_triangle_at(const double* v, const double* n, const double* q, const double* d,
                        double eps)
{
    return side_of(v, n, d) > eps && side_of(v, q, d) < -eps;
}

// True when no other corner of the polygon lies inside the ear of corner k (a, b, c) nor leaves a
// point the ear shares into it.
bool ear_is_empty(const Cut_Polygon& p, int k)
{
    const double *a = p.pt(k - 1), *b = p.pt(k), *c = p.pt(k + 1);
    const int ida = p.id(k - 1), idb = p.id(k), idc = p.id(k + 1);
    const double lo[2] = {std::min({a[0], b[0], c[0]}), std::min({a[1], b[1], c[1]})};
    const double hi[2] = {std::max({a[0], b[0], c[0]}), std::max({a[1], b[1], c[1]})};
    const double ext = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    const double eps = 1e-12 * ext * ext;
    for (int i = 2; i < p.m - 1; ++i) {
        const int j = k + i;
        const double* q = p.pt(j);
        if (q[0] < lo[0] || q[0] > hi[0] || q[1] < lo[1] || q[1] > hi[1]) continue;
        const int id = p.id(j);
        const double* shared = nullptr;
        const double *nx = nullptr, *pv = nullptr;
        if (id == ida || (q[0] == a[0] && q[1] == a[1]))
            shared = a, nx = b, pv = c;
        else if (id == idb || (q[0] == b[0] && q[1] == b[1]))
            shared = b, nx = c, pv = a;
        else if (id == idc || (q[0] == c[0] && q[1] == c[1]))
            shared = c, nx = a, pv = b;
        if (shared != nullptr) {
            if (enters_triangle_at(shared, nx, pv, p.pt(j - 1), eps) ||
                enters_triangle_at(shared, nx, pv, p.pt(j + 1), eps))
                return false;
            continue;
        }
        if (side_of(a, b, q) > eps && side_of(b, c, q) > eps && side_of(c, a, q) > eps)
            return false;
    }
    return true;
}

// The convex corner with the shortest valid chord whose neighbours allow the cut and whose ear
// holds no other part of the polygon; -1 for none.
int choose_ear(const Cut_Polygon& p, double h)
{
    std::vector<std::pair<double, int>> candidates;
    for (int k = 0; k < p.m; ++k) {
        if (!(p.turns[k] > 0.0) || p.blocked[k] || !(p.chords[k] < 2.0 * h)) continue;
        if (neighbours_allow_cut(p, k)) candidates.emplace_back(p.chords[k], k);
    }
    // Shortest first; most often the first is empty, so the rest stay unsorted.
    const auto longer = [](const auto& a, const auto& b) { return a > b; };
    std::make_heap(candidates.begin(), candidates.end(), longer);
    while (!candidates.empty()) {
        std::pop_heap(candidates.begin(), candidates.end(), longer);
        const int k = candidates.back().second;
        if (ear_is_empty(p, k)) return k;
        candidates.pop_back();
    }
    return -1;
}

bool sink_has_room(const Triangle_Sink& sink, int more)
{
    return *sink.count + more <= sink.capacity;
}

void write_triangle(const Triangle_Sink& sink, int a, int b, int c)
{
    sink.records[(*sink.count)++] = Polygon_Facet{3, {a, b, c}};
}

// Removes corner k (mod m) from every working array; the wrap entries are made afresh.
void drop_corner(Cut_Polygon& p, int k)
{
    k = (k % p.m + p.m) % p.m;
    p.points.erase(p.points.begin() + 2 * k, p.points.begin() + 2 * k + 2);
    p.edges.erase(p.edges.begin() + 2 * k, p.edges.begin() + 2 * k + 2);
    p.chord_dirs.erase(p.chord_dirs.begin() + 2 * k, p.chord_dirs.begin() + 2 * k + 2);
    p.ids.erase(p.ids.begin() + k + 1);
    p.turns.erase(p.turns.begin() + k);
    p.chords.erase(p.chords.begin() + k);
    p.blocked.erase(p.blocked.begin() + k);
    --p.m;
    if (p.m >= 2) set_wraps(p);
}

// After corner k went: a bridge spike left behind runs out and back to one point; its tip and
// the repeated point go, so the polygon runs straight on. True when it removed them.
bool drop_bridge_spike(Cut_Polygon& p, int k, int id_km2, int id_km1, int id_kp1, int id_kp2)
{
    // In the smaller polygon the old corner k + 1 is at k, old k - 1 at k - 1.
    int a, b;
    if (id_km2 == id_kp1) {
        a = k - 1;
        b = k;
    } else if (id_km1 == id_kp2) {
        a = k;
        b = k + 1;
    } else {
        return false;
    }
    a = (a % p.m + p.m) % p.m;
    b = (b % p.m + p.m) % p.m;
    drop_corner(p, std::max(a, b));
    drop_corner(p, std::min(a, b));
    return true;
}

void tidy_polygon(int* n, std::vector<double>& xy, std::vector<int>& ids)
{
    snap_close_points(ids.data(), *n, xy.data());
    int m = 0;
    for (int i = 0; i < *n; ++i) {
        if (i + 1 < *n && ids[i] == ids[i + 1]) continue;
        ids[m] = ids[i];
        xy[2 * m] = xy[2 * i];
        xy[2 * m + 1] = xy[2 * i + 1];
        ++m;
    }
    if (m > 1 && ids[m - 1] == ids[0]) --m;
    *n = m;
}

Cut_Polygon make_cut_polygon(int n, const std::vector<double>& xy, const std::vector<int>& ids)
{
    Cut_Polygon p;
    p.m = n;
    p.points.assign(2 * (n + 2), 0.0);
    p.edges.assign(2 * (n + 1), 0.0);
    p.turns.assign(n + 1, 0.0);
    p.chords.assign(n + 1, 0.0);
    p.chord_dirs.assign(2 * (n + 1), 0.0);
    p.ids.assign(n + 2, 0);
    p.blocked.assign(n + 1, 0);
    std::copy(xy.begin(), xy.begin() + 2 * n, p.points.begin());
    std::copy(ids.begin(), ids.begin() + n, p.ids.begin() + 1);
    return p;
}

double side_of(const double* a, const double* b, const double* q);

// Twice the turned area of the triangle of corners i, j, k.
double corner_area(const Cut_Polygon& p, int i, int j, int k)
{
    return side_of(p.pt(i), p.pt(j), p.pt(k));
}

// The last four corners as two triangles. The split by the corners' turns alone can take the
// outside diagonal of a quadrilateral with a reflex corner, laying a triangle over the other:
// then the diagonal through the reflex corner is taken.
int split_last_four(const Triangle_Sink& sink, Cut_Polygon& p)
{
    if (!sink_has_room(sink, 2)) return -1;
    rebuild(p);
    const int at = *sink.count;
    if (split_quadrilateral(sink.records, sink.count, 4, p.ids.data(), p.edges.data()) != 0)
        return -1;
    int c = 0;
    while (c < 4 && p.id(c) != sink.records[at + 1].ids[0]) ++c;
    if (c == 4 || p.id(c + 1) != sink.records[at + 1].ids[1]) return 0;
    const double scale = std::fabs(corner_area(p, 0, 1, 2)) + std::fabs(corner_area(p, 2, 3, 0));
    const double eps = 1e-12 * scale;
    const bool overlaps =
        corner_area(p, c + 2, c + 3, c) < -eps || corner_area(p, c, c + 1, c + 2) < -eps;
    const int d = c + 1;
    if (!overlaps || corner_area(p, d + 2, d + 3, d) < -eps ||
        corner_area(p, d, d + 1, d + 2) < -eps)
        return 0;
    sink.records[at] = Polygon_Facet{3, {p.id(d + 2), p.id(d + 3), p.id(d)}};
    sink.records[at + 1] = Polygon_Facet{3, {p.id(d), p.id(d + 1), p.id(d + 2)}};
    return 0;
}

// Whether direction d from corner i points into the polygon there (a counter-clockwise
// polygon's inside lies in the turn from the leaving edge round to the arriving one).
bool points_inside_at(const Cut_Polygon& p, int i, const double* d)
{
    const double *P = p.pt(i), *prev = p.pt(i - 1), *next = p.pt(i + 1);
    const double e1[2] = {next[0] - P[0], next[1] - P[1]}, e0[2] = {prev[0] - P[0], prev[1] - P[1]};
    if (cross2(e1, e0) > 0.0) return cross2(e1, d) > 0.0 && cross2(d, e0) > 0.0;
    return !(cross2(e0, d) >= 0.0 && cross2(d, e1) >= 0.0);
}

// Whether the segment from corner i to corner j runs inside the polygon: it leaves both corners
// inwards, crosses no edge and passes through no other corner.
bool diagonal_is_inside(const Cut_Polygon& p, int i, int j)
{
    const double *a = p.pt(i), *b = p.pt(j);
    const double d[2] = {b[0] - a[0], b[1] - a[1]}, back[2] = {-d[0], -d[1]};
    if (d[0] == 0.0 && d[1] == 0.0) return false;
    if (!points_inside_at(p, i, d) || !points_inside_at(p, j, back)) return false;
    const double eps = 1e-12 * (d[0] * d[0] + d[1] * d[1]);
    for (int e = 0; e < p.m; ++e) {
        const double *x = p.pt(e), *y = p.pt(e + 1);
        const double sx = side_of(a, b, x), sy = side_of(a, b, y);
        const bool x_end = (x[0] == a[0] && x[1] == a[1]) || (x[0] == b[0] && x[1] == b[1]);
        // a corner on the open diagonal
        if (!x_end && std::fabs(sx) <= eps) {
            const double t =
                ((x[0] - a[0]) * d[0] + (x[1] - a[1]) * d[1]) / (d[0] * d[0] + d[1] * d[1]);
            if (t > 0.0 && t < 1.0) return false;
        }
        if (!((sx > eps && sy < -eps) || (sx < -eps && sy > eps))) continue;
        const double ta = side_of(x, y, a), tb = side_of(x, y, b);
        if ((ta > 0.0 && tb < 0.0) || (ta < 0.0 && tb > 0.0)) return false;
    }
    return true;
}

int triangulate_polygon_at(const Triangle_Sink& sink, int n, std::vector<double> xy,
                           std::vector<int> ids, double tol);

// The corners from i to j (mod m) as a polygon of its own, cut afresh.
int triangulate_run(const Triangle_Sink& sink, const Cut_Polygon& p, int i, int j, double tol)
{
    std::vector<double> xy;
    std::vector<int> ids;
    for (int k = i;; k = (k + 1) % p.m) {
        xy.insert(xy.end(), {p.pt(k)[0], p.pt(k)[1]});
        ids.push_back(p.id(k));
        if (k == j) break;
    }
    const int n = static_cast<int>(ids.size());
    return triangulate_polygon_at(sink, n, std::move(xy), std::move(ids), tol);
}

// Where no ear is left (a hole that came to hang from one point of the rest fills every ear),
// the polygon is split along its shortest inside diagonal and both parts are cut on their own.
// 1 when no diagonal was found, else the result of the parts.
int split_at_diagonal(const Triangle_Sink& sink, const Cut_Polygon& p, double tol)
{
    // The search tries every pair against every edge: beyond this size the failure is reported
    // rather than waited for.
    if (p.m > DIAGONAL_SEARCH_LIMIT) return 1;
    int bi = -1, bj = -1;
    double best = 0.0;
    for (int i = 0; i < p.m; ++i)
        for (int j = i + 2; j < p.m; ++j) {
            if ((i == 0 && j == p.m - 1) || p.id(i) == p.id(j)) continue;
            const double dx = p.pt(j)[0] - p.pt(i)[0], dy = p.pt(j)[1] - p.pt(i)[1];
            const double len = dx * dx + dy * dy;
            if ((bi >= 0 && !(len < best)) || !diagonal_is_inside(p, i, j)) continue;
            bi = i, bj = j, best = len;
        }
    if (bi < 0) return 1;
    const int first = triangulate_run(sink, p, bi, bj, tol);
    const int second = triangulate_run(sink, p, bj, bi, tol);
    return first != 0 || second != 0 ? -1 : 0;
}

// No ear can be cut: a flat rest is dropped, spikes removed and the rest cut afresh, else the
// rest is split along a diagonal; -1 when none of these can go on.
int no_cut_left(const Triangle_Sink& sink, Cut_Polygon& p, double tol)
{
    if (!polygon_has_width(p.m, p.points.data(), tol)) return 0;
    set_wraps(p);
    int m = p.m;
    if (remove_spike_points(&m, p.points.data(), p.ids.data(), tol)) {
        if (m <= 0) return 0;
        std::vector<double> xy(p.points.begin(), p.points.begin() + 2 * m);
        std::vector<int> ids(p.ids.begin() + 1, p.ids.begin() + 1 + m);
        return triangulate_polygon_at(sink, m, std::move(xy), std::move(ids), tol);
    }
    const int split = split_at_diagonal(sink, p, tol);
    if (split != 1) return split;
    if (debug_fix_solid_set())
        for (int k = 0; k < p.m; ++k) {
            const double* a = p.pt(k);
            const double* b = p.pt(k + 1);
            print_info_message("INSERT LINE : X %.6f Y %.6f Z 0.0, X %.6f Y%.6f\n", a[0], a[1],
                               b[0], b[1]);
        }
    print_error_message("Error in triangulation - cannot find valid cut\n");
    return -1;
}

int cut_ears(const Triangle_Sink& sink, Cut_Polygon& p, double tol)
{
    double h = rebuild(p);
    for (int pass = 0, passes = p.m - 2; pass < passes && p.m >= 5; ++pass) {
        const int k = choose_ear(p, h);
        if (k < 0) return no_cut_left(sink, p, tol);
        if (!sink_has_room(sink, 1)) return -1;
        const int km2 = p.id(k - 2), km1 = p.id(k - 1), kp1 = p.id(k + 1), kp2 = p.id(k + 2);
        write_triangle(sink, km1, p.id(k), kp1);
        drop_corner(p, k);
        const bool spike = drop_bridge_spike(p, k, km2, km1, kp1, kp2);
        if (p.m == 4) return split_last_four(sink, p);
        if (p.m < 4) return 0;
        if (spike) {
            h = rebuild(p);
            continue;
        }
        // The two corners beside the cut change; the others keep their values.
        const int prev = (k + p.m - 1) % p.m, next = k % p.m;
        set_edge(p, prev);
        for (int c : {prev, next}) {
            set_corner(p, c);
            h = std::max(h, p.chords[c]);
        }
        check_corner(p, prev);
        check_corner(p, next);
    }
    return 0;
}

int triangulate_polygon_at(const Triangle_Sink& sink, int n, std::vector<double> xy,
                           std::vector<int> ids, double tol)
{
    tidy_polygon(&n, xy, ids);
    if (n < 3) return 0;
    if (n == 3) {
        if (!sink_has_room(sink, 1)) return -1;
        write_triangle(sink, ids[0], ids[1], ids[2]);
        return 0;
    }
    Cut_Polygon p = make_cut_polygon(n, xy, ids);
    if (n == 4) return split_last_four(sink, p);
    return cut_ears(sink, p, tol);
}

} // namespace

int triangulate_polygon(const Triangle_Sink& sink, int n, const double* xy, const int* ids,
                        double tol)
{
    if (n <= 0 || xy == nullptr || ids == nullptr || sink.records == nullptr ||
        sink.count == nullptr)
        return n <= 0 ? 0 : -1;
    return triangulate_polygon_at(sink, n, std::vector<double>(xy, xy + 2 * n),
                                  std::vector<int>(ids, ids + n), tol);
}

namespace {

constexpr double LEVEL_EDGE = 1e-6;
constexpr double NO_CROSSING = -10000.0;

struct Bridge_Point {
    int id;
    double x, y;
};

struct Crossed_Edge {
    int at = -1; // position of the edge's start in the polygon
    double x = NO_CROSSING;
};

// The x where edge a-b meets the level y = hy; false when it does not reach it.
bool level_crossing(Bridge_Rule rule, const Bridge_Point& a, const Bridge_Point& b, double hx,
                    double hy, double* x)
{
    if ((a.y - hy) * (b.y - hy) > 0.0) return false;
    if (std::fabs(b.y - a.y) < LEVEL_EDGE) {
        if (rule == Bridge_Rule::fsurf && a.x < hx && b.x < hx)
            *x = std::max(a.x, b.x);
        else
            *x = std::fabs(a.y - hy) <= std::fabs(b.y - hy) ? a.x : b.x;
        return true;
    }
    *x = a.x + (b.x - a.x) * (hy - a.y) / (b.y - a.y);
    return true;
}

// The polygon edge a ray from the hole's leftmost point towards smaller x meets first. Where two
// edges meet the ray at one x (the two passes of a bridge, or a corner on the ray), the one
// running down is kept: the inside of a counter-clockwise polygon lies on its right, towards
// the hole.
Crossed_Edge cast_left(Bridge_Rule rule, const std::vector<Bridge_Point>& poly,
                       const Bridge_Point& h)
{
    Crossed_Edge kept;
    const int n = static_cast<int>(poly.size());
    bool kept_down = false;
    for (int i = 0; i < n; ++i) {
        const Bridge_Point& a = poly[i];
        const Bridge_Point& b = poly[(i + 1) % n];
        double x;
        if (!level_crossing(rule, a, b, h.x, h.y, &x) || !(x < h.x)) continue;
        const bool down = b.y < a.y;
        const bool same_edge =
            kept.at >= 0 && poly[kept.at].id == a.id && poly[(kept.at + 1) % n].id == b.id;
        const bool tie = kept.at >= 0 && x == kept.x && down && !kept_down;
        if (same_edge ? down : x > kept.x || tie) {
            kept = Crossed_Edge{i, x};
            kept_down = down;
        }
    }
    return kept;
}

double turn_of(double ax, double ay, double bx, double by, double qx, double qy)
{
    return (bx - ax) * (qy - ay) - (by - ay) * (qx - ax);
}

// Whether q lies in the triangle a, b, c (either turn), its edges included.
bool in_triangle(const Bridge_Point& a, const Bridge_Point& b, const Bridge_Point& c,
                 const Bridge_Point& q)
{
    const double s1 = turn_of(a.x, a.y, b.x, b.y, q.x, q.y);
    const double s2 = turn_of(b.x, b.y, c.x, c.y, q.x, q.y);
    const double s3 = turn_of(c.x, c.y, a.x, a.y, q.x, q.y);
    return (s1 >= 0.0 && s2 >= 0.0 && s3 >= 0.0) || (s1 <= 0.0 && s2 <= 0.0 && s3 <= 0.0);
}

// Whether the way from corner i of the polygon towards (dx, dy) starts inside it; sense is +1
// for a counter-clockwise polygon, -1 for a clockwise one.
bool opens_towards(const std::vector<Bridge_Point>& poly, int i, double dx, double dy, int sense)
{
    const int n = static_cast<int>(poly.size());
    const Bridge_Point &v = poly[i], &prev = poly[(i + n - 1) % n], &next = poly[(i + 1) % n];
    double e1[2] = {next.x - v.x, next.y - v.y}, e0[2] = {prev.x - v.x, prev.y - v.y};
    if (sense < 0) std::swap(e0, e1);
    const auto cross = [](const double* a, double bx, double by) { return a[0] * by - a[1] * bx; };
    if (e1[0] * e0[1] - e1[1] * e0[0] > 0.0)
        return cross(e1, dx, dy) > 0.0 && -cross(e0, dx, dy) > 0.0;
    return !(cross(e0, dx, dy) >= 0.0 && -cross(e1, dx, dy) >= 0.0);
}

// The vertex the bridge from h may reach: the crossed edge's end, or where a polygon vertex lies
// in the triangle of h, the crossing and that end, the one seen at the least angle from the ray
// (the nearest on ties), since no edge can then come between it and h.
int visible_vertex(const std::vector<Bridge_Point>& poly, const Bridge_Point& h,
                   const Crossed_Edge& edge, int at)
{
    const Bridge_Point crossing{-1, edge.x, h.y};
    const Bridge_Point bv = poly[at];
    int best = at;
    double best_cos = -2.0, best_d2 = 0.0;
    for (int i = 0; i < static_cast<int>(poly.size()); ++i) {
        const Bridge_Point& q = poly[i];
        if (i != at && (!(q.x < h.x) || !in_triangle(h, crossing, bv, q))) continue;
        const double dx = h.x - q.x, dy = q.y - h.y, d2 = dx * dx + dy * dy;
        if (!(d2 > 0.0)) continue;
        const double c = dx / std::sqrt(d2);
        if (c > best_cos || (c == best_cos && d2 < best_d2)) best = i, best_cos = c, best_d2 = d2;
    }
    return best;
}

// Position of the bridge vertex the hole is spliced in after.
int bridge_position(Bridge_Rule rule, const std::vector<Bridge_Point>& poly, const Bridge_Point& h,
                    const Crossed_Edge& edge, int sense)
{
    const int n = static_cast<int>(poly.size());
    const Bridge_Point& a = poly[edge.at];
    const Bridge_Point& b = poly[(edge.at + 1) % n];
    bool first = a.x < h.x;
    if (rule == Bridge_Rule::fsurf) first = first && std::fabs(b.y - a.y) > LEVEL_EDGE;
    const int chosen = visible_vertex(poly, h, edge, first ? edge.at : (edge.at + 1) % n);
    // A point the polygon passes more than once (an earlier bridge's end) is left at the pass
    // whose corner opens towards the hole; else the last pass.
    const Bridge_Point& q = poly[chosen];
    int last = chosen;
    for (int i = 0; i < n; ++i) {
        if (poly[i].id != q.id && (poly[i].x != q.x || poly[i].y != q.y)) continue;
        if (opens_towards(poly, i, h.x - q.x, h.y - q.y, sense)) return i;
        if (rule == Bridge_Rule::fsurf && poly[i].id == q.id) last = i;
    }
    return last;
}

void splice_hole(std::vector<Bridge_Point>& poly, int at, const std::vector<Bridge_Point>& hole,
                 int left)
{
    std::vector<Bridge_Point> piece;
    const int m = static_cast<int>(hole.size());
    for (int i = 0; i < m; ++i) piece.push_back(hole[(left + i) % m]);
    piece.push_back(hole[left]);
    piece.push_back(poly[at]);
    poly.insert(poly.begin() + at + 1, piece.begin(), piece.end());
}

} // namespace

int bridge_facet_holes(Bridge_Rule rule, int nloops, const int* loops, double* xy, int* ids, int* n)
{
    std::vector<std::vector<Bridge_Point>> rings;
    for (int l = 0, pos = 0, v = 0; l < nloops; ++l) {
        std::vector<Bridge_Point> ring;
        for (int i = 0; i < loops[pos]; ++i, ++v)
            ring.push_back(Bridge_Point{loops[pos + 1 + i], xy[2 * v], xy[2 * v + 1]});
        pos += loops[pos] + 1;
        rings.push_back(std::move(ring));
    }
    if (rings.empty()) return *n = 0, 0;
    std::vector<Bridge_Point> poly = rings[0];
    double twice_area = 0.0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Bridge_Point &p = poly[i], &q = poly[(i + 1) % poly.size()];
        twice_area += p.x * q.y - q.x * p.y;
    }
    const int sense = twice_area < 0.0 ? -1 : 1;
    std::vector<std::pair<int, int>> holes; // (hole, its leftmost vertex)
    for (int l = 1; l < nloops; ++l) {
        int left = 0;
        for (int i = 1; i < static_cast<int>(rings[l].size()); ++i)
            if (rings[l][i].x < rings[l][left].x) left = i;
        if (!rings[l].empty()) holes.emplace_back(l, left);
    }
    std::stable_sort(holes.begin(), holes.end(), [&](const auto& a, const auto& b) {
        return rings[a.first][a.second].x < rings[b.first][b.second].x;
    });
    for (const auto& [l, left] : holes) {
        const Bridge_Point& h = rings[l][left];
        const Crossed_Edge edge = cast_left(rule, poly, h);
        // A hole no edge lies left of cannot be joined; it stays out of the polygon.
        if (edge.at < 0) continue;
        splice_hole(poly, bridge_position(rule, poly, h, edge, sense), rings[l], left);
    }
    for (size_t i = 0; i < poly.size(); ++i) {
        ids[i] = poly[i].id;
        xy[2 * i] = poly[i].x;
        xy[2 * i + 1] = poly[i].y;
    }
    *n = static_cast<int>(poly.size());
    return 0;
}

int bridge_fsol_facet_holes(const GCO_Fsol* fsol, int facet, double* xy, int* ids, int* n)
{
    const Fsol_Facet& f = fsol->facets[facet];
    return bridge_facet_holes(Bridge_Rule::fsol, std::abs(f.nloops), f.loops, xy, ids, n);
}

namespace {

Vec3 fsol_point(const GCO_Fsol* fsol, int id)
{
    const double* p = fsol->points + 3 * id;
    return Vec3{p[0], p[1], p[2]};
}

double dot3(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 minus3(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

} // namespace

int project_fsol_facet_2d(const GCO_Fsol* fsol, int facet, double* xy, int* n)
{
    const Fsol_Facet& f = fsol->facets[facet];
    const int nloops = std::abs(f.nloops);
    const int* loop = f.loops;
    const int n0 = loop[0];
    if (n0 < 2) return -1;
    const int a = loop[1];
    int b;
    if (nloops <= 1 && n0 <= 3) {
        b = loop[2] == a && n0 > 2 ? loop[3] : loop[2];
    } else {
        b = loop[(n0 + 2) / 2];
        for (int i = 2; b == a && i <= n0; ++i) b = loop[i];
    }
    const Vec3 A = fsol_point(fsol, a);
    Vec3 d = minus3(fsol_point(fsol, b), A);
    if (dot3(d, d) < 1e-9) {
        for (int i = 2; i <= n0; ++i)
            if (loop[i] != a && loop[i] != b) {
                d = minus3(fsol_point(fsol, loop[i]), A);
                break;
            }
        if (dot3(d, d) < 1e-9) return -1;
    }
    const double dd = dot3(d, d);
    const Vec3& N = f.normal;
    const Vec3 e{N.y * d.z - N.z * d.y, N.z * d.x - N.x * d.z, N.x * d.y - N.y * d.x};
    int v = 0;
    for (int l = 0, pos = 0; l < nloops; ++l) {
        for (int i = 0; i < loop[pos]; ++i, ++v) {
            const Vec3 q = minus3(fsol_point(fsol, loop[pos + 1 + i]), A);
            xy[2 * v] = dot3(q, d) / dd;
            xy[2 * v + 1] = dot3(q, e) / dd;
        }
        pos += loop[pos] + 1;
    }
    *n = v;
    return 0;
}

namespace {

bool fsol_facet_is_triangle(const Fsol_Facet& f)
{
    return std::abs(f.nloops) <= 1 && (f.nloops == 0 || (f.loops != nullptr && f.loops[0] == 3));
}

// Loops whose counts and point indices all lie within the fsol (its data may come from a file).
bool fsol_facet_sound(const GCO_Fsol* fsol, const Fsol_Facet& f)
{
    if (f.nloops == 0) return true;
    if (f.loops == nullptr || std::abs(f.nloops) > (1 << 24)) return false;
    for (int l = 0, pos = 0; l < std::abs(f.nloops); ++l) {
        const int count = f.loops[pos];
        if (count < 0 || count > (1 << 24)) return false;
        for (int i = 1; i <= count; ++i)
            if (f.loops[pos + i] < 0 || f.loops[pos + i] >= fsol->npts) return false;
        pos += count + 1;
    }
    return true;
}

int fsol_facet_vertices(const Fsol_Facet& f)
{
    int v = 0;
    for (int l = 0, pos = 0; l < std::abs(f.nloops); ++l) {
        v += f.loops[pos];
        pos += f.loops[pos] + 1;
    }
    return v;
}

// The triangles of one facet appended to tris; false when it could not be triangulated.
bool triangulate_fsol_facet(GCO_Fsol* fsol, int facet, std::vector<Polygon_Facet>& tris, int* count)
{
    const Fsol_Facet& f = fsol->facets[facet];
    const int nloops = std::abs(f.nloops);
    const int v = fsol_facet_vertices(f);
    std::vector<double> xy(2 * (v + 2 * nloops + 2));
    std::vector<int> ids(v + 2 * nloops + 2);
    int n = 0;
    if (project_fsol_facet_2d(fsol, facet, xy.data(), &n) != 0) return true;
    bridge_fsol_facet_holes(fsol, facet, xy.data(), ids.data(), &n);
    const int room = facet_triangle_count(nloops, f.loops);
    const Triangle_Sink sink{tris.data(), count, *count + room};
    return triangulate_polygon(sink, n, xy.data(), ids.data(), surf_facet_tol) == 0;
}

} // namespace

int triangulate_fsol_polygons(GCO_Fsol* fsol)
{
    if (fsol == nullptr || fsol->nfac <= 0 || fsol->facets == nullptr) return 0;
    long total = 0;
    bool all_triangles = true;
    for (int i = 0; i < fsol->nfac; ++i) {
        const Fsol_Facet& f = fsol->facets[i];
        // A facet pointing outside the fsol cannot be triangulated.
        if (!fsol_facet_sound(fsol, f)) {
            run_status.write_status = RUN_STATUS_FAILED;
            return -1;
        }
        all_triangles = all_triangles && fsol_facet_is_triangle(f);
        total += facet_triangle_count(std::abs(f.nloops), f.loops);
    }
    if (all_triangles) return 0;
    std::vector<Polygon_Facet> tris(static_cast<size_t>(std::max(total, 1L)));
    std::vector<int> owner(tris.size());
    int count = 0;
    bool failed = false;
    for (int i = 0; i < fsol->nfac; ++i) {
        const int before = count;
        if (!triangulate_fsol_facet(fsol, i, tris, &count)) {
            run_status.write_status = RUN_STATUS_FAILED;
            failed = true;
        }
        std::fill(owner.begin() + before, owner.begin() + count, i);
    }
    if (failed) return -1;
    auto* facets = static_cast<Fsol_Facet*>(gco_calloc(std::max(count, 1), sizeof(Fsol_Facet)));
    if (facets == nullptr) return -1;
    for (int t = 0; t < count; ++t) {
        auto* loops = static_cast<int32_t*>(gco_malloc(4 * sizeof(int32_t)));
        if (loops == nullptr) {
            for (int u = 0; u < t; ++u) std::free(facets[u].loops);
            std::free(facets);
            return -1;
        }
        loops[0] = 3;
        std::copy(tris[t].ids, tris[t].ids + 3, loops + 1);
        const Fsol_Facet& from = fsol->facets[owner[t]];
        facets[t] = Fsol_Facet{from.normal, 1, loops, from.colour};
    }
    for (int i = 0; i < fsol->nfac; ++i) std::free(fsol->facets[i].loops);
    std::free(fsol->facets);
    fsol->facets = facets;
    fsol->nfac = count;
    return 0;
}
