#include "geometry/face_split/degenerate_edges.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"
#include "geometry/splines/uv_primitives.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/fixer_codes.h"
#include "runtime/messages.h"

namespace {

constexpr int kMaxPasses = 10;
constexpr double kShortestEdge = 1e-6;

// The walk of one side pair: `deg` is the coordinate (0 u, 1 v) whose sides
// are degenerate, `oth` the other.
struct Walk {
    GCO_Face* face;
    int deg, oth;
    double lo, hi;  // the degenerate direction's range
    bool low, high; // active sides
    double c;       // period of the other direction, 0 when open
    double m, M, R; // side, gap and wide-extent tolerances
    bool v_form;
    // Direction along each side line in the other coordinate.
    int low_sense, high_sense;
};

double coord(const GCO_Pcurve* pc, int i, int c)
{
    return pc->points[4 * i + c] + (c == 0 ? pc->origin.x : pc->origin.y);
}

double start_of(const GCO_Pcurve* pc, int c)
{
    return coord(pc, 0, c);
}
double end_of(const GCO_Pcurve* pc, int c)
{
    return coord(pc, pc->npoints - 1, c);
}
int start_dir(const GCO_Pcurve* pc, int c)
{
    return coord(pc, 1, c) > coord(pc, 0, c) ? 1 : -1;
}
int end_dir(const GCO_Pcurve* pc, int c)
{
    const int n = pc->npoints;
    return coord(pc, n - 1, c) > coord(pc, n - 2, c) ? 1 : -1;
}
double extent(const GCO_Pcurve* pc, int c)
{
    return std::fabs(end_of(pc, c) - start_of(pc, c));
}

// Puts a curve's end (first or last control point) exactly onto a side.
void snap(GCO_Pcurve* pc, bool at_end, int c, double value)
{
    const int i = at_end ? pc->npoints - 1 : 0;
    pc->points[4 * i + c] = value - (c == 0 ? pc->origin.x : pc->origin.y);
    free_pcurve_eval_data(&pc->eval_cache);
}

// A degenerate edge recorded in a domain: where it goes and its segment.
struct Side_Edge {
    bool recorded = false, needed = false;
    int position = 0;
    double seg[4] = {0, 0, 0, 0};
};

// The state of the walk along one junction.
struct Junction {
    double o, e; // previous curve's end: degenerate and other coordinate
    int t;       // its end direction in the degenerate coordinate
    double I, D; // this curve's start
    int J;       // its start direction
    double prev_extent = 0;
};

// Steps 1 and 2.4: the previous curve's end snapped onto a side when the next
// curve leaves that side the other way.
void snap_end(const Walk& w, GCO_Pcurve* prev, const GCO_Pcurve* next, Junction* j)
{
    j->o = end_of(prev, w.deg);
    j->e = end_of(prev, w.oth);
    const int t = end_dir(prev, w.deg), J = start_dir(next, w.deg);
    j->prev_extent = extent(prev, w.deg);
    if (w.low && t == -1 && J == 1 && std::fabs(j->o - w.lo) < w.m) {
        snap(prev, true, w.deg, w.lo);
        j->o = w.lo;
        j->t = -1;
    } else if (w.high && t == 1 && J == -1 && std::fabs(j->o - w.hi) < w.m) {
        snap(prev, true, w.deg, w.hi);
        j->o = w.hi;
        j->t = 1;
    } else {
        j->t = t;
    }
}

// Step 2.1: this curve's start snapped onto the side the previous one reached.
void snap_start(const Walk& w, GCO_Pcurve* pc, Junction* j)
{
    j->I = start_of(pc, w.deg);
    j->J = start_dir(pc, w.deg);
    j->D = start_of(pc, w.oth);
    if (w.low && j->t < 0 && j->J > 0 && std::fabs(j->I - w.lo) < w.m) {
        snap(pc, false, w.deg, w.lo);
        j->I = w.lo;
        j->J = 1;
    } else if (w.high && j->t > 0 && j->J < 0 && std::fabs(j->I - w.hi) < w.m) {
        snap(pc, false, w.deg, w.hi);
        j->I = w.hi;
        j->J = -1;
    }
}

// Step 2.3.1 and 2.3.2: both ends onto a side within a local tolerance, wider
// next to a curve that spans much of the range.
void snap_both(const Walk& w, GCO_Pcurve* prev, GCO_Pcurve* pc, Junction* j)
{
    const double ke = std::fabs(end_of(pc, w.deg) - j->I);
    double S = w.m;
    if (ke > w.R && ke > j->prev_extent)
        S = 0.01 * ke;
    else if (j->prev_extent > w.R && j->prev_extent > ke)
        S = 0.01 * j->prev_extent;
    const double sides[2] = {w.lo, w.hi};
    const bool active[2] = {w.low, w.high};
    for (int s = 0; s < 2; ++s) {
        const double W = sides[s];
        if (!active[s] || !(std::fabs(j->I - W) > w.m) || !(std::fabs(j->I - j->o) < S) ||
            !(std::fabs(j->I - W) < S) || !(std::fabs(j->o - W) < S))
            continue;
        snap(pc, false, w.deg, W);
        snap(prev, true, w.deg, W);
        j->t = s == 0 ? -1 : 1;
        j->J = s == 0 ? 1 : -1;
        j->I = j->o = W;
        return;
    }
}

// Step 2.3.3: working values brought together next to the side they reach.
void pull_together(const Walk& w, Junction* j)
{
    double W;
    if (w.low && j->t < 0 && j->J > 0)
        W = w.lo;
    else if (w.high && j->t > 0 && j->J < 0)
        W = w.hi;
    else
        return;
    if (std::fabs(j->I - W) < w.m && std::fabs(j->o - W) < w.R)
        j->o = j->I;
    else if (std::fabs(j->o - W) < w.m && std::fabs(j->I - W) < w.R)
        j->I = j->o;
}

enum Junction_Result { JUNCTION_OK, JUNCTION_REPEAT, JUNCTION_OPEN };

// Records a side edge from (o, e) to (I, D'), D' the other coordinate of the
// start taken across the seam when the edge would run against its side's
// sense.
Junction_Result record_edge(const Walk& w, const Junction& j, int sense, int position,
                            Side_Edge* edge)
{
    if (edge->recorded) return JUNCTION_REPEAT;
    double target = j.D;
    if (!((j.D - j.e) * sense > 0.0)) target = j.D + sense * w.c;
    edge->recorded = true;
    edge->position = position;
    edge->needed = std::fabs(target - j.e) >= kShortestEdge;
    double* s = edge->seg;
    s[w.deg] = j.o;
    s[w.oth] = j.e;
    s[2 + w.deg] = j.I;
    s[2 + w.oth] = target;
    return JUNCTION_OK;
}

// Step 2.3.4: what the junction needs.
Junction_Result classify(const Walk& w, const Junction& j, double N, double U, int position,
                         Side_Edge* low_edge, Side_Edge* high_edge)
{
    if (std::fabs(j.I - j.o) < w.m) {
        if (w.low && std::fabs(j.I - w.lo) < w.m && j.t < 0 && j.J > 0)
            return record_edge(w, j, w.low_sense, position, low_edge);
        if (w.high && std::fabs(j.I - w.hi) < w.m && j.t > 0 && j.J < 0)
            return record_edge(w, j, w.high_sense, position, high_edge);
        return std::fabs(N - w.c) > w.M && N > U ? JUNCTION_OPEN : JUNCTION_OK;
    }
    if (!(N > U)) return JUNCTION_OK;
    if (w.v_form) return JUNCTION_OPEN;
    return std::fabs(j.I - j.o) > 10.0 * w.m || std::fabs(N - w.c) > 5.0 * w.M ? JUNCTION_OPEN
                                                                               : JUNCTION_OK;
}

bool domain_walkable(const GCO_Face* f, int start, int n)
{
    if (n < 1 || f->edgeptr[start] < 0) return false;
    for (int k = start; k < start + n; ++k) {
        const GCO_Pcurve* pc = f->edgecurve[k];
        if (!pc || !pc->points || pc->npoints < 2) return false;
    }
    return true;
}

// One domain's walk. The result of its worst junction.
Junction_Result walk_domain(const Walk& w, int start, int n, Side_Edge* low_edge,
                            Side_Edge* high_edge)
{
    GCO_Pcurve** cv = w.face->edgecurve + start;
    Junction j{};
    snap_end(w, cv[n - 1], cv[0], &j);
    Junction_Result worst = JUNCTION_OK;
    for (int k = 0; k < n; ++k) {
        GCO_Pcurve* prev = cv[(k + n - 1) % n];
        snap_start(w, cv[k], &j);
        const double N = std::fabs(j.D - j.e);
        if (N > w.M) {
            snap_both(w, prev, cv[k], &j);
            const double U =
                std::max(0.025, 0.2 * std::max(extent(cv[k], w.oth), extent(prev, w.oth)));
            if (std::fabs(j.I - j.o) > w.m && N > U) pull_together(w, &j);
            const Junction_Result r = classify(w, j, N, U, start + k, low_edge, high_edge);
            if (r == JUNCTION_OPEN) return r;
            if (r == JUNCTION_REPEAT) worst = r;
        }
        snap_end(w, cv[k], cv[(k + 1) % n], &j);
    }
    return worst;
}

// One pass over every domain. -1 when a domain cannot be closed; *repeat when
// a domain asked for another pass.
int walk_pass(const Walk& w, bool* repeat, bool* low_added, bool* high_added)
{
    GCO_Face* f = w.face;
    for (int d = 0; d < f->ndom; ++d) {
        const int start = face_domain_start(f, d), n = f->nedges[d];
        if (start < 0 || !domain_walkable(f, start, n)) continue;
        Side_Edge low_edge, high_edge;
        const Junction_Result r = walk_domain(w, start, n, &low_edge, &high_edge);
        if (r == JUNCTION_OPEN) {
            print_warn_message("WARN : Unable to process surface domain for surface id %d\n",
                               f->surfid);
            return -1;
        }
        if (r == JUNCTION_REPEAT) *repeat = true;
        const bool add_low = low_edge.needed, add_high = high_edge.needed;
        if (!add_low && !add_high) continue;
        if (insert_degenerate_domain_edges(f, add_low, add_high, low_edge.position,
                                           high_edge.position, low_edge.seg, high_edge.seg) != 0)
            return -1;
        *low_added = *low_added || add_low;
        *high_added = *high_added || add_high;
    }
    return 0;
}

int insert_side_edges(GCO_Face* face, const UvBox& box, int code, int closed, bool v_form,
                      int* added)
{
    *added = 0;
    if (!face || face->ndom < 1 || !face->nedges || !face->edgeptr || !face->edgecurve) return 0;
    const int deg = v_form ? 1 : 0, oth = 1 - deg;
    const double lo = v_form ? box.vmin : box.umin, hi = v_form ? box.vmax : box.umax;
    const double olo = v_form ? box.umin : box.vmin, ohi = v_form ? box.umax : box.vmax;
    const double dd = hi - lo, od = ohi - olo;
    const Walk w{face,
                 deg,
                 oth,
                 lo,
                 hi,
                 code == DEGENERATE_LOW || code == DEGENERATE_BOTH,
                 code == DEGENERATE_HIGH || code == DEGENERATE_BOTH,
                 closed == 1 ? od : 0.0,
                 std::min(1e-4, 0.001 * dd),
                 std::min(0.001, 0.001 * od),
                 0.1 * dd,
                 v_form,
                 v_form ? 1 : -1,
                 v_form ? -1 : 1};
    bool low_added = false, high_added = false, repeat = true;
    for (int pass = 0; pass < kMaxPasses && repeat; ++pass) {
        repeat = false;
        if (walk_pass(w, &repeat, &low_added, &high_added) != 0) {
            *added = int(low_added) + int(high_added);
            return -1;
        }
    }
    *added = int(low_added) + int(high_added);
    return 0;
}

// Grows the face's entry arrays to n entries.
bool grow_entries(GCO_Face* f, int n)
{
    int32_t* ptr = static_cast<int32_t*>(std::realloc(f->edgeptr, sizeof(int32_t) * n));
    if (ptr) f->edgeptr = ptr;
    int32_t* dir = static_cast<int32_t*>(std::realloc(f->direction, sizeof(int32_t) * n));
    if (dir) f->direction = dir;
    GCO_Pcurve** cv =
        static_cast<GCO_Pcurve**>(std::realloc(f->edgecurve, sizeof(GCO_Pcurve*) * n));
    if (cv) f->edgecurve = cv;
    return ptr && dir && cv;
}

// Puts a degenerate entry with its line before entry `at` of `total`.
void put_entry(GCO_Face* f, int at, int total, GCO_Pcurve* line)
{
    for (int k = total; k > at; --k) {
        f->edgeptr[k] = f->edgeptr[k - 1];
        f->direction[k] = f->direction[k - 1];
        f->edgecurve[k] = f->edgecurve[k - 1];
    }
    f->edgeptr[at] = 0;
    f->direction[at] = 1;
    f->edgecurve[at] = line;
    int end = 0;
    for (int d = 0; d < f->ndom; ++d) {
        end += f->nedges[d];
        if (at < end || d == f->ndom - 1) {
            ++f->nedges[d];
            return;
        }
    }
}

} // namespace

int insert_degenerate_u_edges(GCO_Face* face, const UvBox& box, int u_code, int closed_v,
                              int* added)
{
    return insert_side_edges(face, box, u_code, closed_v, false, added);
}

int insert_degenerate_v_edges(GCO_Face* face, const UvBox& box, int v_code, int closed_u,
                              int* added)
{
    return insert_side_edges(face, box, v_code, closed_u, true, added);
}

int insert_degenerate_domain_edges(GCO_Face* face, int add_low, int add_high, int low_index,
                                   int high_index, const double* low_seg, const double* high_seg)
{
    int total = face_entry_total(face);
    GCO_Pcurve *low_line = nullptr, *high_line = nullptr;
    if (add_low) create_uv_line_pcurve(low_seg[0], low_seg[1], low_seg[2], low_seg[3], &low_line);
    if (add_high)
        create_uv_line_pcurve(high_seg[0], high_seg[1], high_seg[2], high_seg[3], &high_line);
    if ((add_low && !low_line) || (add_high && !high_line) ||
        !grow_entries(face, total + int(add_low != 0) + int(add_high != 0))) {
        if (low_line) free_pcurve(&low_line);
        if (high_line) free_pcurve(&high_line);
        return -1;
    }
    if (add_low) {
        put_entry(face, std::clamp(low_index, 0, total), total, low_line);
        if (add_high && low_index < high_index) ++high_index;
        ++total;
    }
    if (add_high) put_entry(face, std::clamp(high_index, 0, total), total, high_line);
    return 0;
}
