#include "parasolid/prep/repairs/face_output_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"

namespace {

// ---- knot removal

constexpr int HOMOGENEOUS = 4; // x w, y w, z w, w

// One direction of the net as curves: `lines` curves of n homogeneous points each, and the full
// knot vector of n + p + 1 values.
struct Knot_Lines {
    int n = 0, p = 0, lines = 0;
    std::vector<double> pw; // lines x n x 4
    std::vector<double> U;
    double* point(int line, int i)
    {
        return &pw[(static_cast<size_t>(line) * n + i) * HOMOGENEOUS];
    }
};

double distance4(const double* a, const double* b)
{
    double s = 0.0;
    for (int c = 0; c < HOMOGENEOUS; ++c) s += (a[c] - b[c]) * (a[c] - b[c]);
    return std::sqrt(s);
}

// The net's rows (u) or columns (v) as homogeneous curves, with the full knot vector.
void load_lines(const GCO_Psurface* ps, bool along_u, Knot_Lines* k)
{
    k->n = along_u ? ps->ncols : ps->nrows;
    k->p = along_u ? ps->degree_u : ps->degree_v;
    k->lines = along_u ? ps->nrows : ps->ncols;
    k->pw.assign(static_cast<size_t>(k->lines) * k->n * HOMOGENEOUS, 0.0);
    for (int l = 0; l < k->lines; ++l)
        for (int i = 0; i < k->n; ++i) {
            const double* q =
                along_u ? &ps->rows[l][HOMOGENEOUS * i] : &ps->rows[i][HOMOGENEOUS * l];
            const double w = ps->rational ? q[3] : 1.0;
            double* h = k->point(l, i);
            for (int c = 0; c < 3; ++c) h[c] = q[c] * w;
            h[3] = w;
        }
    // The stored form leaves out the outermost knot at each end: the end values repeat once more.
    const double* stored = along_u ? ps->uknots : ps->vknots;
    const int count = k->n + k->p - 1;
    k->U.assign(stored, stored + count);
    k->U.insert(k->U.begin(), stored[0]);
    k->U.push_back(stored[count - 1]);
}

// One copy of the knot U[r] (the last of its s copies) removed from every line when every line
// allows it within tol (Piegl and Tiller, algorithm A5.8, one removal). True when removed.
bool remove_knot_once(Knot_Lines* k, int r, int s, double tol)
{
    const int p = k->p, ord = p + 1;
    const double u = k->U[r];
    const int first = r - p, last = r - s, off = first - 1;
    // More copies than the degree and one would leave no point pair to compare.
    if (s > p + 1 || first < 1 || last + 1 >= k->n) return false;
    const int width = last + 2 - off;
    std::vector<double> temp(static_cast<size_t>(k->lines) * width * HOMOGENEOUS);
    for (int l = 0; l < k->lines; ++l) {
        double* t = &temp[static_cast<size_t>(l) * width * HOMOGENEOUS];
        auto T = [&](int index) { return t + HOMOGENEOUS * index; };
        std::memcpy(T(0), k->point(l, off), sizeof(double) * HOMOGENEOUS);
        std::memcpy(T(last + 1 - off), k->point(l, last + 1), sizeof(double) * HOMOGENEOUS);
        int i = first, j = last, ii = 1, jj = last - off;
        while (j - i > 0) {
            const double ai = (u - k->U[i]) / (k->U[i + ord] - k->U[i]);
            const double aj = (u - k->U[j]) / (k->U[j + ord] - k->U[j]);
            for (int c = 0; c < HOMOGENEOUS; ++c) {
                T(ii)[c] = (k->point(l, i)[c] - (1.0 - ai) * T(ii - 1)[c]) / ai;
                T(jj)[c] = (k->point(l, j)[c] - aj * T(jj + 1)[c]) / (1.0 - aj);
            }
            ++i, ++ii, --j, --jj;
        }
        double miss;
        if (j - i < 0) {
            miss = distance4(T(ii - 1), T(jj + 1));
        } else {
            const double ai = (u - k->U[i]) / (k->U[i + ord] - k->U[i]);
            double blend[HOMOGENEOUS];
            for (int c = 0; c < HOMOGENEOUS; ++c)
                blend[c] = ai * T(ii + 1)[c] + (1.0 - ai) * T(ii - 1)[c];
            miss = distance4(k->point(l, i), blend);
        }
        if (!(miss <= tol)) return false;
    }
    const int fout = (2 * r - s - p) / 2;
    std::vector<double> kept;
    kept.reserve(static_cast<size_t>(k->lines) * (k->n - 1) * HOMOGENEOUS);
    for (int l = 0; l < k->lines; ++l) {
        const double* t = &temp[static_cast<size_t>(l) * width * HOMOGENEOUS];
        for (int i = first, j = last; j - i > 0; ++i, --j) {
            std::memcpy(k->point(l, i), t + HOMOGENEOUS * (i - off), sizeof(double) * HOMOGENEOUS);
            std::memcpy(k->point(l, j), t + HOMOGENEOUS * (j - off), sizeof(double) * HOMOGENEOUS);
        }
        for (int i = 0; i < k->n; ++i)
            if (i != fout) kept.insert(kept.end(), k->point(l, i), k->point(l, i) + HOMOGENEOUS);
    }
    k->pw.swap(kept);
    --k->n;
    k->U.erase(k->U.begin() + r);
    return true;
}

// Every interior knot value, copy by copy while a copy can go. The number removed.
int remove_interior_knots(Knot_Lines* k, double tol)
{
    int removed = 0;
    int r = k->p + 1;
    while (r < k->n) {
        int last = r;
        while (last + 1 < k->n && k->U[last + 1] == k->U[r]) ++last;
        const int s = last - r + 1;
        if (remove_knot_once(k, last, s, tol)) {
            ++removed;
            continue; // the same value again, one copy fewer
        }
        r = last + 1;
    }
    return removed;
}

// The tolerance on weighted points that keeps the Euclidean poles within tol.
double homogeneous_tolerance(const GCO_Psurface* ps, double tol)
{
    if (!ps->rational) return tol;
    double wmin = 1e300, pmax = 0.0;
    for (int r = 0; r < ps->nrows; ++r)
        for (int c = 0; c < ps->ncols; ++c) {
            const double* q = &ps->rows[r][HOMOGENEOUS * c];
            wmin = std::min(wmin, q[3]);
            pmax = std::max(pmax, std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]));
        }
    return tol * wmin / (1.0 + pmax);
}

// The lines put back as the psurface's net and knots of that direction.
int store_lines(GCO_Psurface* ps, bool along_u, const Knot_Lines& k)
{
    const int ncols = along_u ? k.n : ps->ncols, nrows = along_u ? ps->nrows : k.n;
    const size_t points = static_cast<size_t>(ncols) * nrows;
    double* block = static_cast<double*>(std::malloc(points * HOMOGENEOUS * sizeof(double)));
    double** rows =
        static_cast<double**>(std::malloc(static_cast<size_t>(nrows) * sizeof(double*)));
    const int count = k.n + k.p - 1;
    double* knots = static_cast<double*>(std::malloc(static_cast<size_t>(count) * sizeof(double)));
    if (!block || !rows || !knots) {
        std::free(block), std::free(rows), std::free(knots);
        return -1;
    }
    for (int r = 0; r < nrows; ++r) rows[r] = block + static_cast<size_t>(r) * ncols * HOMOGENEOUS;
    for (int l = 0; l < k.lines; ++l)
        for (int i = 0; i < k.n; ++i) {
            const double* h = &k.pw[(static_cast<size_t>(l) * k.n + i) * HOMOGENEOUS];
            double* q = along_u ? &rows[l][HOMOGENEOUS * i] : &rows[i][HOMOGENEOUS * l];
            for (int c = 0; c < 3; ++c) q[c] = h[3] != 0.0 ? h[c] / h[3] : h[c];
            q[3] = ps->rational ? h[3] : 1.0;
        }
    std::memcpy(knots, k.U.data() + 1, static_cast<size_t>(count) * sizeof(double));
    std::free(ps->rows ? ps->rows[0] : nullptr);
    std::free(ps->rows);
    ps->rows = rows;
    double** held = along_u ? &ps->uknots : &ps->vknots;
    std::free(*held);
    *held = knots;
    ps->ncols = static_cast<int16_t>(ncols);
    ps->nrows = static_cast<int16_t>(nrows);
    free_psurface_eval_data(&ps->eval_cache);
    return 0;
}

bool net_usable(const GCO_Psurface* ps)
{
    return ps && ps->kind == 'n' && ps->rows && ps->rows[0] && ps->uknots && ps->vknots &&
           ps->degree_u >= 1 && ps->degree_v >= 1 && ps->ncols > ps->degree_u &&
           ps->nrows > ps->degree_v;
}

} // namespace

int reduce_knot_multiplicity(GCO_Psurface* ps, double tol)
{
    if (!net_usable(ps)) return 0;
    const double h = homogeneous_tolerance(ps, tol);
    try {
        for (const bool along_u : {true, false}) {
            Knot_Lines k;
            load_lines(ps, along_u, &k);
            if (remove_interior_knots(&k, h) == 0) continue;
            if (store_lines(ps, along_u, k) != 0) return -1;
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

// ---- (u,v) curves onto the surface box

namespace {

constexpr double UV_REPAIR_FRACTION = 1e-4;

// Moves the coordinate (0 u, 1 v) of points just outside [low, high] onto the side. True when
// one moved.
bool clamp_coordinate(GCO_Pcurve* pc, int c, double low, double high)
{
    const double origin = c == 0 ? pc->origin.x : pc->origin.y;
    const double reach = UV_REPAIR_FRACTION * (high - low);
    bool moved = false;
    for (int i = 0; i < pc->npoints; ++i) {
        double& x = pc->points[4 * i + c];
        const double at = x + origin;
        if (at < low && at >= low - reach) {
            x = low - origin;
            moved = true;
        } else if (at > high && at <= high + reach) {
            x = high - origin;
            moved = true;
        }
    }
    return moved;
}

} // namespace

int repair_face_uv_edges(GCO_Block* block, int face_id)
{
    GCO_Face* face = block_face(block, face_id);
    if (!face) return -1;
    const int type = block_entity_type(block, face->surfid);
    if (type < 0 || type == GCO_PLANE || !face->edgecurve) return 0;
    int uclosed = 0, vclosed = 0;
    UvBox box{0, 0, 1, 1};
    if (check_surface_closed(block->gco_data, face->surfid, &uclosed, &vclosed, &box) != 0)
        return 0;
    int changed = 0;
    const int total = face_entry_total(face);
    for (int k = 0; k < total; ++k) {
        GCO_Pcurve* pc = face->edgecurve[k];
        if (!pc || !pc->points) continue;
        bool moved = false;
        if (!uclosed && box.umax > box.umin) moved |= clamp_coordinate(pc, 0, box.umin, box.umax);
        if (!vclosed && box.vmax > box.vmin) moved |= clamp_coordinate(pc, 1, box.vmin, box.vmax);
        if (!moved) continue;
        free_pcurve_eval_data(&pc->eval_cache);
        ++changed;
    }
    return changed;
}
