#include "catia4/write/solids/patch_form/patch_surfaces.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/face_prep/surface_face_trims.h"
#include "maths/bspline_basis.h"
#include "geometry/topology/face_access.h"
#include "maths/vecmath.h"

namespace {

constexpr int POINT = 4; // x, y, z, w
constexpr double SHORTEST_RANGE = 1e-6;
constexpr int MOST_SCALE_STEPS = 10;
constexpr double HIGHEST_SPEED = 10.0;

// A control net as lines of positions: rows of columns for u, the
// transposed net for v.
struct Net {
    std::vector<double> p;
    int lines = 0, positions = 0;
    double* at(int line, int pos) { return p.data() + POINT * (line * positions + pos); }
};

Net read_net(const GCO_Psurface* ps)
{
    Net net;
    net.lines = ps->nrows;
    net.positions = ps->ncols;
    net.p.resize(static_cast<size_t>(POINT) * net.lines * net.positions);
    for (int r = 0; r < net.lines; ++r)
        std::memcpy(net.at(r, 0), ps->rows[r], sizeof(double) * POINT * net.positions);
    return net;
}

Net transposed(Net& net)
{
    Net t;
    t.lines = net.positions;
    t.positions = net.lines;
    t.p.resize(net.p.size());
    for (int a = 0; a < net.lines; ++a)
        for (int b = 0; b < net.positions; ++b)
            std::memcpy(t.at(b, a), net.at(a, b), sizeof(double) * POINT);
    return t;
}

// The rows laid out again as one block from rows[0], which owns it.
void write_net(GCO_Psurface* ps, Net& net)
{
    double* block = ps->rows[0];
    std::memcpy(block, net.p.data(), sizeof(double) * net.p.size());
    for (int r = 0; r < net.lines; ++r)
        ps->rows[r] = block + static_cast<size_t>(POINT) * r * net.positions;
    ps->nrows = static_cast<int16_t>(net.lines);
    ps->ncols = static_cast<int16_t>(net.positions);
    free_psurface_eval_data(&ps->eval_cache);
}

// Every point of positions b + 1 .. e lies within tol of position b, in every line.
bool patch_is_small(Net& net, int b, int e, double tol)
{
    for (int line = 0; line < net.lines; ++line)
        for (int pos = b + 1; pos <= e; ++pos)
            if (!(distance3(net.at(line, pos), net.at(line, b)) <= tol)) return false;
    return true;
}

void move_point(double* P, const double* h, double f)
{
    for (int c = 0; c < 3; ++c) P[c] += f * h[c];
}

// Closes the gap of the small patch b .. e (distinct knot i of nd) in every
// line, then deletes positions b + 1 .. e.
void collapse_patch(Net& net, int b, int e, int p, int i, int nd)
{
    const double s = p > 1 ? 1.0 / (p - 1) : 0.0;
    for (int line = 0; line < net.lines; ++line) {
        double *B = net.at(line, b), *E = net.at(line, e), h[3];
        const bool first = i == 1, last = i == nd - 1;
        for (int c = 0; c < 3; ++c) h[c] = first ? B[c] - E[c] : (last ? 1.0 : 0.5) * (E[c] - B[c]);
        for (int k = 1; k <= p - 2; ++k)
            move_point(first ? net.at(line, e + k) : net.at(line, b - k), h, 1.0 - k * s);
        if (first) continue;
        move_point(B, h, 1.0);
        B[3] = last ? E[3] : 0.5 * (B[3] + E[3]);
    }
    Net out;
    out.lines = net.lines;
    out.positions = net.positions - p;
    out.p.resize(static_cast<size_t>(POINT) * out.lines * out.positions);
    for (int line = 0; line < net.lines; ++line)
        for (int pos = 0, to = 0; pos < net.positions; ++pos)
            if (pos <= b || pos > e)
                std::memcpy(out.at(line, to++), net.at(line, pos), sizeof(double) * POINT);
    net = std::move(out);
}

// The face's (u, v) curves follow the removal of the span start .. end of
// coordinate coord (0 u, 1 v): later values drop by the span, values inside
// it go to its start.
void follow_removed_span(GCO_Face* face, int coord, double start, double end)
{
    if (face == nullptr || face->edgecurve == nullptr) return;
    const int total = face_entry_total(face);
    for (int k = 0; k < total; ++k) {
        GCO_Pcurve* pc = face->edgecurve[k];
        if (pc == nullptr || pc->points == nullptr) continue;
        const double o = coord == 0 ? pc->origin.x : pc->origin.y;
        for (int j = 0; j < pc->npoints; ++j) {
            double& x = pc->points[POINT * j + coord];
            if (x + o > end)
                x -= end - start;
            else if (x + o > start)
                x = start - o;
        }
        free_pcurve_eval_data(&pc->eval_cache);
    }
}

// The stored knots (count values) lose the p copies of distinct knot i and
// the values after them drop by span.
void remove_knot_copies(double* knots, int count, int p, int i, double span)
{
    for (int j = p * i; j + p < count; ++j) knots[j] = knots[j + p] - span;
}

// One direction: the patches of the lines of net, degree p, stored knots
// (net.positions + p - 1 values). True when a patch was removed.
bool remove_small_patches_along(Net& net, int p, double* knots, GCO_Face* face, int coord,
                                double tol)
{
    int nd = 0;
    double* vals = nullptr;
    int* mults = nullptr;
    distinct_knots_with_mults(knots, net.positions + p - 1, &nd, &vals, &mults);
    bool changed = false;
    // A direction keeps its last patch: removing it would leave no surface.
    for (int i = 1, b = 0; i < nd && nd > 2 && mults[i] >= p;) {
        const int e = p * i;
        if (e >= net.positions || !patch_is_small(net, b, e, tol)) {
            b = e;
            ++i;
            continue;
        }
        const int count = net.positions + p - 1;
        collapse_patch(net, b, e, p, i, nd);
        const double start = vals[i - 1], end = vals[i], span = end - start;
        for (int m = i; m + 1 < nd; ++m) {
            vals[m] = vals[m + 1] - span;
            mults[m] = mults[m + 1];
        }
        --nd;
        remove_knot_copies(knots, count, p, i, span);
        follow_removed_span(face, coord, start, end);
        changed = true;
    }
    std::free(vals);
    std::free(mults);
    return changed;
}

// The largest control-polygon length of the lines 0, last, every multiple of
// the other direction's degree q below the last, and q / 2 when the other
// direction is a single patch.
double largest_polygon_length(Net& net, int q)
{
    auto length = [&](int line) {
        double sum = 0.0;
        for (int pos = 0; pos + 1 < net.positions; ++pos)
            sum += distance3(net.at(line, pos), net.at(line, pos + 1));
        return sum;
    };
    const int last = net.lines - 1;
    double best = std::fmax(length(0), length(last));
    for (int line = q; q > 0 && line < last; line += q) best = std::fmax(best, length(line));
    if (q >= last && q > 1) best = std::fmax(best, length(q / 2));
    return best;
}

// g = 10^k, the smallest for k 0 .. 10 with length / (range g) <= 10.
double parameter_scale(double length, double range)
{
    double g = 1.0;
    for (int k = 0; k < MOST_SCALE_STEPS && length / (range * g) > HIGHEST_SPEED; ++k) g *= 10.0;
    return g;
}

double* counting_list(int count, bool from_zero, const double* values)
{
    auto* list = static_cast<double*>(gco_malloc(sizeof(double) * (count > 0 ? count : 1)));
    if (list == nullptr) return nullptr;
    for (int i = 0; i < count; ++i) list[i] = from_zero ? i : values[i];
    return list;
}

// One direction's pair of lists: old values (null: 0, 1, ...) and new 0, 1, ...
bool fill_lists(int count, const double* old_values, int* n, double** old_list, double** new_list)
{
    *old_list = counting_list(count, old_values == nullptr, old_values);
    *new_list = counting_list(count, true, nullptr);
    *n = count;
    if (*old_list != nullptr && *new_list != nullptr) return true;
    std::free(*old_list);
    std::free(*new_list);
    *old_list = *new_list = nullptr;
    *n = 0;
    return false;
}

// Both directions' lists (old values null: 0, 1, ...); none when one fails.
int both_lists(int cu, const double* ku, int cv, const double* kv, int* nu, double** old_u,
               double** new_u, int* nv, double** old_v, double** new_v)
{
    *nu = *nv = 0;
    *old_u = *new_u = *old_v = *new_v = nullptr;
    if (cu < 0 || cv < 0) return -1;
    if (!fill_lists(cu, ku, nu, old_u, new_u)) return -1;
    if (fill_lists(cv, kv, nv, old_v, new_v)) return 0;
    std::free(*old_u);
    std::free(*new_u);
    *old_u = *new_u = nullptr;
    *nu = 0;
    return -1;
}

} // namespace

void remove_small_patches_catia(GCO_Psurface* ps, GCO_Face* face, double tol)
{
    if (ps == nullptr || ps->kind != 'n' || ps->rows == nullptr || ps->uknots == nullptr ||
        ps->vknots == nullptr || ps->nrows < 1 || ps->ncols < 1)
        return;
    Net net = read_net(ps);
    bool changed = remove_small_patches_along(net, ps->degree_u, ps->uknots, face, 0, tol);
    Net columns = transposed(net);
    if (remove_small_patches_along(columns, ps->degree_v, ps->vknots, face, 1, tol)) {
        net = transposed(columns);
        changed = true;
    }
    if (changed) write_net(ps, net);
}

int scale_surface_parameters_catia(GCO_Psurface* ps, GCO_Face* face, int nu, double* old_u, int nv,
                                   double* old_v, double* u_length, double* v_length)
{
    // Phase 1: the ranges and the lengths.
    const double u_range = old_u[nu - 1] - old_u[0], v_range = old_v[nv - 1] - old_v[0];
    if (!(u_range >= SHORTEST_RANGE) || !(v_range >= SHORTEST_RANGE)) return -1;
    Net net = read_net(ps);
    Net columns = transposed(net);
    *u_length = largest_polygon_length(net, ps->degree_v);
    *v_length = largest_polygon_length(columns, ps->degree_u);
    // Phase 2: the lists and the face's curves.
    const UvBox old_box{old_u[0], old_v[0], old_u[nu - 1], old_v[nv - 1]};
    UvBox new_box = old_box;
    const double gu = parameter_scale(*u_length, u_range), gv = parameter_scale(*v_length, v_range);
    int which = 0;
    if (gu > 1.0) {
        for (int i = 0; i < nu; ++i) old_u[i] *= gu;
        new_box.umin *= gu;
        new_box.umax *= gu;
        which |= UV_DIRECTION_U;
    }
    if (gv > 1.0) {
        for (int i = 0; i < nv; ++i) old_v[i] *= gv;
        new_box.vmin *= gv;
        new_box.vmax *= gv;
        which |= UV_DIRECTION_V;
    }
    if (which != 0 && face != nullptr) remap_face_pcurves(face, which, old_box, new_box);
    return 0;
}

int surface_breakpoint_lists_catia(const GCO_Psurface* ps, int* nu, double** old_u, double** new_u,
                                   int* nv, double** old_v, double** new_v)
{
    const int du = ps->degree_u, dv = ps->degree_v;
    switch (ps->kind) {
    case 'n': {
        int cu = 0, cv = 0;
        double* ku = distinct_knot_values(ps->uknots, ps->ncols + du - 1, du, &cu);
        double* kv = distinct_knot_values(ps->vknots, ps->nrows + dv - 1, dv, &cv);
        // a list of distinct knots that could not be made counts as none
        if (ku == nullptr || kv == nullptr) cu = cv = -1;
        const int status = both_lists(cu, ku, cv, kv, nu, old_u, new_u, nv, old_v, new_v);
        std::free(ku);
        std::free(kv);
        return status;
    }
    case 's':
        return both_lists(ps->ncols - du + 1, nullptr, ps->nrows - dv + 1, nullptr, nu, old_u,
                          new_u, nv, old_v, new_v);
    case 'z': return both_lists(2, nullptr, 2, nullptr, nu, old_u, new_u, nv, old_v, new_v);
    default: return -1;
    }
}
