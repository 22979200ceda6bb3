/*
 * Turns one bounded face into flat facets and then triangles in an fsurf. The boundary is laid
 * over a (u, v) grid whose cells are split along a diagonal into two flat triangles; grid points,
 * crossings and boundary points are numbered in that order, since later steps reuse earlier
 * numbers. A boundary whose first loop fits one triangle becomes a facet directly, otherwise it is
 * traced through the grid. Facets are collected in work arrays, which share the fsurf's point
 * numbering, and are tidied while copied out. Face_Run carries the state from step to step for one
 * call.
 */
#include "geometry/facets/base_surface/base_surface_facets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/gco_header.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "geometry/facets/base_surface/facet_grid_crossings.h"
#include "geometry/facets/triangulation/fsurf_triangulation.h"
#include "geometry/surfaces/degenerate_sides.h"
#include "geometry/surfaces/surface_box.h"
#include "runtime/messages.h"

int alloc_fsurf_points(OGL_Fsurf* fsurf, int count)
{
    count = std::max(count, 1);
    free_ogl_fsurf(fsurf);
    clear_ogl_fsurf(fsurf);
    fsurf->points = static_cast<double*>(facet_malloc(sizeof(double) * 3 * count));
    fsurf->uv = static_cast<double*>(facet_malloc(sizeof(double) * 2 * count));
    if (fsurf->points == nullptr || fsurf->uv == nullptr) {
        std::free(fsurf->points);
        std::free(fsurf->uv);
        fsurf->points = fsurf->uv = nullptr;
        print_error_message("Memory allocation error - cannot allocate initial memory");
        print_error_message(" for ogl facetted surface points creation\n");
        return -1;
    }
    fsurf->point_capacity = count;
    return 0;
}

int grow_work_points(Fsurf_Work_Arrays* work, OGL_Fsurf* fsurf, int extra)
{
    if (static_cast<long>(work->npts) + extra <= work->point_capacity &&
        static_cast<long>(fsurf->npts) + extra <= fsurf->point_capacity)
        return 0;
    const int step = std::max(work->growth_step, 0);
    // An extra smaller than the step is covered by the step alone; a larger one is added to it.
    // With capacity 100 and step 20, extra 5 gives 120 and extra 30 gives 150. The sum is kept in
    // long and limited so that 3 * cap still fits an int.
    const long cap = std::max(work->npts, work->point_capacity) + static_cast<long>(step) +
                     (extra >= step ? extra : 0);
    auto fail = [] {
        print_error_message("Memory allocation error - cannot allocate additional memory");
        print_error_message(" for ogl facetted surface points creation\n");
        return -1;
    };
    if (cap > INT32_MAX / 3) return fail();
    auto* wp = static_cast<double*>(facet_realloc(work->points, sizeof(double) * 3 * cap));
    if (wp == nullptr) return fail();
    // Each pointer is stored as soon as its realloc succeeds, because the old block is then gone.
    // The fsurf's capacity rises only after both of its arrays have grown, so a failure halfway
    // does not overstate the room.
    work->points = wp;
    work->point_capacity = static_cast<int32_t>(cap);
    auto* fp = static_cast<double*>(facet_realloc(fsurf->points, sizeof(double) * 3 * cap));
    if (fp == nullptr) return fail();
    fsurf->points = fp;
    auto* fu = static_cast<double*>(facet_realloc(fsurf->uv, sizeof(double) * 2 * cap));
    if (fu == nullptr) return fail();
    fsurf->uv = fu;
    fsurf->point_capacity = static_cast<int32_t>(cap);
    return 0;
}

namespace {

// One face's run: the face copy, its boundary and the grid data.
struct Face_Run {
    GCO_Block* block;
    // A copy of the record, but uvals and vvals remain pointers: unless own_grid is set, widening
    // the grid writes into the caller's arrays.
    Face_Ogl_Record face;
    const Solid_Edge_Ogl_Record* edges;
    OGL_Fsurf* fsurf;
    Face_Uv_Boundary boundary{};
    std::vector<double> work_uv{}; // the boundary's working copy
    Fsurf_Work_Arrays work{};
    // grid holds u, v, x, y, z per grid point, indexed i * nvvals + j; cells holds corner, edges
    // and normals per cell, indexed i * (nvvals - 1) + j.
    std::vector<double> grid{}, cells{};
    std::vector<Grid_Crossing_Record> records{};
    int nsnapped = 0;
    // Two entries per grid point: its class (a record index when not negative) and its point
    // number.
    std::vector<int32_t> classes{};
    Boundary_Point_Table table{};
    int orientation = 1;
    int ucode = 0, vcode = 0;
    UvBox box{};
    bool own_grid = false;
};

// Appends a point to the work arrays and fsurf; its number.
int add_point(Face_Run& r, const double* P, double u, double v)
{
    // Needs room made beforehand by grow_work_points. The point gets the same number in both
    // arrays, so facets built from work numbers stay valid in the fsurf.
    const int n = r.work.npts;
    std::memcpy(r.work.points + 3 * n, P, 3 * sizeof(double));
    std::memcpy(r.fsurf->points + 3 * n, P, 3 * sizeof(double));
    r.fsurf->uv[2 * n] = u;
    r.fsurf->uv[2 * n + 1] = v;
    r.work.npts = r.fsurf->npts = n + 1;
    return n;
}

// Only degenerate sides hold the boundary back; past any other side it may leave the box, and the
// grid is widened after it.
void clamp_boundary_to_degenerate_sides(Face_Run& r)
{
    for (int k = 0; k < r.boundary.npts; ++k) {
        double* q = r.boundary.points + 2 * k;
        if (low_side_degenerate(r.ucode)) q[0] = std::max(q[0], r.box.umin);
        if (high_side_degenerate(r.ucode)) q[0] = std::min(q[0], r.box.umax);
        if (low_side_degenerate(r.vcode)) q[1] = std::max(q[1], r.box.vmin);
        if (high_side_degenerate(r.vcode)) q[1] = std::min(q[1], r.box.vmax);
    }
}

// Widens one direction's outer grid lines to hold the boundary's extent [lo, hi].
void widen_grid(double* g, int n, double lo, double hi, int code, double box_lo, double box_hi)
{
    if (n < 2) return;
    // The margin keeps boundary points off the outermost grid lines. It is 4 % of the mean
    // interval, so 5 lines over an extent of 1 give 0.04 / 4 = 0.01; beyond 20 intervals it stays
    // at 0.002 of the extent.
    double m = n - 1 > 20 ? 0.002 * (hi - lo) : 0.04 * (hi - lo) / (n - 1);
    // Near a degenerate side the margin shrinks to a third of the distance left, so that lo - m
    // stays inside the box. The 1e-6 keeps a boundary lying on the side itself from reducing the
    // margin to nothing.
    if (low_side_degenerate(code) && lo < box_lo + 3 * m && lo > box_lo + 1e-6)
        m = (lo - box_lo) / 3;
    if (high_side_degenerate(code) && hi > box_hi - 3 * m && box_hi > hi + 1e-6)
        m = (box_hi - hi) / 3;
    if (lo - m < g[0]) g[0] = lo - m;
    if (code == UV_SIDE_LOW || (code == UV_SIDE_BOTH && g[0] < box_lo)) g[0] = box_lo;
    if (hi + m > g[n - 1]) g[n - 1] = hi + m;
    if (code == UV_SIDE_HIGH || (code == UV_SIDE_BOTH && g[n - 1] > box_hi)) g[n - 1] = box_hi;
}

void widen_face_grid(Face_Run& r)
{
    // The extent starts inverted, so it needs at least one boundary point; prepare_boundary stops
    // the run when there are fewer than three.
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (int k = 0; k < r.boundary.npts; ++k)
        for (int c = 0; c < 2; ++c) {
            lo[c] = std::min(lo[c], r.boundary.points[2 * k + c]);
            hi[c] = std::max(hi[c], r.boundary.points[2 * k + c]);
        }
    widen_grid(r.face.uvals, r.face.nuvals, lo[0], hi[0], r.ucode, r.box.umin, r.box.umax);
    widen_grid(r.face.vvals, r.face.nvvals, lo[1], hi[1], r.vcode, r.box.vmin, r.box.vmax);
}

int add_grid_points_to_fsurf(Face_Run& r)
{
    const int total = r.face.nuvals * r.face.nvvals;
    if (grow_work_points(&r.work, r.fsurf, total) != 0) return -1;
    if (solid_diags) print_info_message("Grid starting catid after %d ", r.work.npts);
    for (int k = 0; k < total; ++k) {
        // A class of zero or more names the crossing record that sits on this grid point. Handing
        // it the same number keeps the next step from making a second point there.
        int32_t& cls = r.classes[2 * k];
        if (cls == GRID_POINT_OUTSIDE) continue;
        const double* g = &r.grid[static_cast<size_t>(k) * GRID_POINT_DOUBLES];
        const int n = add_point(r, g + 2, g[0], g[1]);
        r.classes[2 * k + 1] = n;
        if (cls >= 0) r.records[cls].point_number = n;
    }
    if (solid_diags) print_info_message("     ending catid %d\n", r.work.npts);
    return 0;
}

int add_intersection_points_to_fsurf(Face_Run& r)
{
    if (grow_work_points(&r.work, r.fsurf, static_cast<int>(r.records.size())) != 0) return -1;
    const int nv = r.face.nvvals;
    for (Grid_Crossing_Record& rec : r.records) {
        // A negative code must already have its number from the grid step, or the face fails. Code
        // 0 cannot show a sign, so there the number alone tells.
        if (rec.code < 0 || (rec.code == 0 && rec.point_number >= 0)) {
            if (rec.point_number >= 0) continue;
            print_error_message("Error in generating intersection facet points\n");
            return -1;
        }
        if (rec.point_number >= 0) continue;
        int i, j, type;
        decode_grid_line_code(rec.code, nv, &i, &j, &type);
        int oi = i, oj = j;
        double f;
        if (type == GRID_U_PIECE) {
            oj = j + 1;
            f = (rec.uv[1] - r.face.vvals[j]) / (r.face.vvals[j + 1] - r.face.vvals[j]);
        } else {
            oi = i + 1;
            oj = type == GRID_DIAGONAL ? j + 1 : j;
            f = (rec.uv[0] - r.face.uvals[i]) / (r.face.uvals[i + 1] - r.face.uvals[i]);
        }
        const double* a = &r.grid[static_cast<size_t>(i * nv + j) * GRID_POINT_DOUBLES];
        const double* b = &r.grid[static_cast<size_t>(oi * nv + oj) * GRID_POINT_DOUBLES];
        double P[5];
        // All five values move by the same fraction, so the point lies on the straight side shared
        // by the flat triangles, not yet on the curved surface. Between u = 2 and u = 4 a crossing
        // at 2.5 has f = 0.25.
        for (int c = 0; c < 5; ++c) P[c] = a[c] + f * (b[c] - a[c]);
        rec.point_number = add_point(r, P + 2, P[0], P[1]);
    }
    return 0;
}

int number_boundary_points(Face_Run& r)
{
    const int n = r.boundary.npts, nu = r.face.nuvals, nv = r.face.nvvals;
    if (grow_work_points(&r.work, r.fsurf, n) != 0) return -1;
    if (solid_diags)
        print_info_message("Offset points catia ids and facet within grid\ntriangular facets\n");
    r.table.numbers.assign(n, -1);
    r.table.locations.assign(n, 0);
    // Snapped points reuse their record's number, and the first record found for a point wins. The
    // location becomes -|code| - 1, which is negative even for code 0: code 20 gives -21, and
    // -(-21) - 1 gives 20 back.
    for (int s = 0; s < r.nsnapped; ++s) {
        const int q = r.records[s].boundary_index;
        if (q < 0 || q >= n || r.table.numbers[q] >= 0) continue;
        r.table.numbers[q] = r.records[s].point_number;
        r.table.locations[q] = -std::abs(r.records[s].code) - 1;
    }
    for (int q = 0; q < n; ++q) {
        if (r.table.numbers[q] >= 0) continue;
        const double u = r.work_uv[2 * q], v = r.work_uv[2 * q + 1];
        // Values before the first line fall in the first cell and values on or past the last line
        // in the last, so the index stays valid at the rim of the grid.
        auto cell_of = [](const double* g, int m, double x) {
            for (int k = 1; k < m; ++k)
                if (x < g[k]) return k - 1;
            return m - 2;
        };
        const int g = cell_of(r.face.uvals, nu, u), h = cell_of(r.face.vvals, nv, v);
        const double a = (u - r.face.uvals[g]) / (r.face.uvals[g + 1] - r.face.uvals[g]);
        const double b = (v - r.face.vvals[h]) / (r.face.vvals[h + 1] - r.face.vvals[h]);
        // Cells are stored nv - 1 to a row, but locations count nv to a row as grid points do.
        // With nv = 4, g = 1, h = 2, a = 0.3 and b = 0.6 the cell is 5, the upper left triangle is
        // taken, and the location is 2 * 6 + 1 = 13.
        const double* c = &r.cells[static_cast<size_t>(g * (nv - 1) + h) * GRID_CELL_DOUBLES];
        const int t = b <= a ? 0 : 1;
        const double* e0 = c + (t == 0 ? CELL_LR_EDGE0 : CELL_UL_EDGE0);
        const double* e1 = c + (t == 0 ? CELL_LR_EDGE1 : CELL_UL_EDGE1);
        double P[3];
        for (int k = 0; k < 3; ++k) P[k] = c[CELL_CORNER + k] + a * e0[k] + b * e1[k];
        r.table.numbers[q] = add_point(r, P, u, v);
        r.table.locations[q] = 2 * (g * nv + h) + t;
        if (solid_diags)
            print_info_message("uvoff %f %f, catid %d facet %d\n", u, v, r.table.numbers[q],
                               r.table.locations[q]);
    }
    return 0;
}

// Whether every grid point of a loop lies on a side of triangle `location` (of its whole cell in
// quadrilateral mode).
bool loop_on_triangle_sides(const Boundary_Point_Table& t, int s, int e, int location, int nv,
                            bool quad_cells)
{
    // Codes are 3 * (i * nv + j) + type, so the right side belongs to grid point k + nv and the
    // top one to k + 1. For k = 6 and nv = 4 the lower right triangle has 19, 30 and 20; the
    // diagonal is repeated only to fill four places.
    const int k = location / 2, tri = location % 2;
    const int sides[3][4] = {{3 * k + 1, 3 * (k + nv), 3 * k + 2, 3 * k + 2},
                             {3 * k, 3 * k + 4, 3 * k + 2, 3 * k + 2},
                             {3 * k + 1, 3 * (k + nv), 3 * k + 4, 3 * k}};
    const int* side = sides[quad_cells ? 2 : tri];
    for (int q = s; q < e; ++q) {
        if (t.locations[q] >= 0) continue;
        const int code = -t.locations[q] - 1;
        if (std::find(side, side + 4, code) == side + 4) return false;
    }
    return true;
}

} // namespace

// Looks for the first loop whose inside points share one triangle and whose remaining points lie
// on the sides of that triangle (or of its cell). The flag is 1 when this is the boundary's first
// loop, 2 for a later one and 0 when no loop passes.
void boundary_in_single_cell(Boundary_Point_Table* table, const int32_t* flags, int npts, int nv,
                             bool quad_cells)
{
    table->flag = 0;
    for (int s = 0, loop = 0; s < npts; ++loop) {
        int e = s + 1;
        while (e < npts && flags[e] != BOUNDARY_LOOP_START) ++e;
        int location = -1;
        bool one = true;
        for (int q = s; q < e && one; ++q) {
            const int l = table->locations[q];
            if (l < 0) continue;
            if (location < 0) location = l;
            one = l == location;
        }
        // A loop with no point inside a cell has no triangle of its own: it does not pass.
        if (one && location >= 0 &&
            loop_on_triangle_sides(*table, s, e, location, nv, quad_cells)) {
            table->flag = loop == 0 ? 1 : 2;
            return;
        }
        s = e;
    }
}

namespace {

// The boundary's loops as one facet of the given normal (room for it made by the caller).
int add_loops_as_facet(const Boundary_Point_Table& table, const int32_t* flags, int n,
                       int orientation, const double* normal, Fsurf_Work_Arrays* work)
{
    std::vector<int32_t> loops;
    int nloops = 0;
    for (int s = 0; s < n; ++nloops) {
        int e = s + 1;
        while (e < n && flags[e] != BOUNDARY_LOOP_START) ++e;
        // Each loop is stored as its point count followed by its point numbers.
        loops.push_back(e - s);
        const size_t first = loops.size();
        for (int q = s; q < e; ++q) loops.push_back(table.numbers[q]);
        // The reversal keeps the loop's first point: 7 8 9 10 becomes 7 10 9 8. The normal is
        // flipped below as well, since the two must agree.
        if (orientation < 0) std::reverse(loops.begin() + first + 1, loops.end());
        s = e;
    }
    auto* ints = static_cast<int32_t*>(facet_malloc(sizeof(int32_t) * loops.size()));
    if (ints == nullptr) return -1;
    std::copy(loops.begin(), loops.end(), ints);
    Ogl_Work_Facet& f = work->facets[work->nfacets++];
    for (int a = 0; a < 3; ++a) f.normal[a] = orientation < 0 ? -normal[a] : normal[a];
    f.nloops = nloops;
    f.loops = ints;
    return 0;
}

} // namespace

int add_boundary_as_facet(const Boundary_Point_Table& table, const int32_t* flags, int n, int nv,
                          int orientation, const std::vector<double>& cells,
                          Fsurf_Work_Arrays* work)
{
    if (grow_facet_list(work, 1) != 0) return -1;
    // Only flag 1 makes a facet here: with the first loop inside one flat triangle, one normal
    // serves for it and its holes. Any other flag is no failure.
    if (table.flag != 1) return 0;
    int location = -1;
    for (int q = 0; q < n && location < 0; ++q)
        if (table.locations[q] >= 0) location = table.locations[q];
    if (location < 0) return -1;
    const int k = location / 2, i = k / nv, j = k % nv;
    const double* c = &cells[static_cast<size_t>(i * (nv - 1) + j) * GRID_CELL_DOUBLES];
    const double* normal = c + (location % 2 ? CELL_UL_NORMAL : CELL_LR_NORMAL);
    return add_loops_as_facet(table, flags, n, orientation, normal, work);
}

namespace {

double point_gap(const OGL_Fsurf* fs, int a, int b)
{
    const double* p = fs->points + 3 * a;
    const double* q = fs->points + 3 * b;
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
}

// One work loop with repeats and points closer than a hundredth of T dropped.
std::vector<int> tidy_loop(const OGL_Fsurf* fs, const int32_t* v, int count)
{
    std::vector<int> kept;
    for (int i = 0; i < count; ++i) {
        // Repeats are found by number against the point just before, closeness by distance from
        // the last point kept, so a run of tiny steps is not dropped once it has gone far enough.
        if (!kept.empty() &&
            (v[i] == v[i - 1] || point_gap(fs, v[i], kept.back()) < 0.01 * surf_facet_tol))
            continue;
        kept.push_back(v[i]);
    }
    if (kept.size() > 1 && kept.back() == kept.front()) kept.pop_back();
    return kept;
}

bool degenerate_surface(const Face_Run& r)
{
    return r.ucode != UV_SIDE_NONE || r.vcode != UV_SIDE_NONE;
}

int copy_work_facets(Face_Run& r)
{
    OGL_Fsurf* fs = r.fsurf;
    auto* facets =
        static_cast<OGL_Facet*>(facet_calloc(std::max(r.work.nfacets, 1), sizeof(OGL_Facet)));
    if (facets == nullptr) return -1;
    int count = 0;
    for (int w = 0; w < r.work.nfacets; ++w) {
        const Ogl_Work_Facet& src = r.work.facets[w];
        std::vector<std::vector<int>> loops;
        bool dropped_outer = false;
        for (int l = 0, pos = 0; l < src.nloops; ++l) {
            const int n = src.loops[pos];
            std::vector<int> kept = tidy_loop(fs, src.loops + pos + 1, n);
            pos += n + 1;
            // Fewer than three points enclose nothing. A lost hole is reported and left out; a
            // lost outer loop takes the whole facet with it, silently when it is the only loop and
            // points were merged away.
            if (kept.size() >= 3) {
                if (l == 0 || !loops.empty()) loops.push_back(std::move(kept));
                continue;
            }
            if (l == 0) {
                if (!(src.nloops == 1 && static_cast<int>(kept.size()) < n))
                    print_error_message("OGL facetting - invalid outer domain data for surface\n");
                dropped_outer = true;
                break;
            }
            print_error_message(degenerate_surface(r)
                                    ? "OGL facetting - invalid domain data for degenerate surface\n"
                                    : "OGL facetting - invalid domain data for surface\n");
        }
        if (dropped_outer || loops.empty()) continue;
        size_t total = 0;
        for (const auto& l : loops) total += l.size() + 1;
        auto* ints = static_cast<int32_t*>(facet_malloc(sizeof(int32_t) * total));
        if (ints == nullptr) {
            for (int f = 0; f < count; ++f) std::free(facets[f].loops);
            std::free(facets);
            return -1;
        }
        size_t p = 0;
        for (const auto& l : loops) {
            ints[p++] = static_cast<int32_t>(l.size());
            for (int v : l) ints[p++] = v;
        }
        OGL_Facet& f = facets[count++];
        std::copy(src.normal, src.normal + 3, f.normal);
        f.nloops = static_cast<int32_t>(loops.size());
        f.loops = ints;
    }
    fs->facets = facets;
    fs->nfacets = fs->facet_capacity = count;
    return 0;
}

// Moves boundary points in place onto the curves of the solid edges they came from, so the facets
// using those numbers follow. It has to run after finish_fsurf, which sets the points from the
// surface.
void snap_boundary_to_edges(Face_Run& r)
{
    const int ne = r.boundary.nedges, n = r.boundary.npts;
    const int kept = face_record_edge_count(&r.face);
    for (int k = 0; k < ne && k < kept; ++k) {
        const int from = std::abs(r.boundary.edge_starts[k]);
        // The range includes the next edge's first point, so a shared corner is projected onto
        // both curves in turn. Starts can be negative, hence the abs.
        const int to = k + 1 < ne ? std::abs(r.boundary.edge_starts[k + 1]) : n - 1;
        const int solid_edge = r.face.edge_list[kept + k];
        const int curve = r.edges[solid_edge].curve_id;
        for (int q = from; q <= to && q < n; ++q) {
            double* P = r.fsurf->points + 3 * r.table.numbers[q];
            double pt[3], t, d;
            // A projection that fails, or lands a full tolerance or more away, leaves the point
            // where it is; the negated test also catches a NaN distance.
            if (project_point_to_curve(r.block->gco_data, curve, P, pt, &t, &d) != 0 ||
                !(d < surf_facet_tol))
                continue;
            std::copy(pt, pt + 3, P);
            if (solid_diags) print_info_message("X %f Y %f Z %f\n", P[0], P[1], P[2]);
        }
    }
    if (solid_diags && n > 0) {
        const double* P = r.fsurf->points + 3 * r.table.numbers[0];
        print_info_message("X %f Y %f Z %f\n", P[0], P[1], P[2]);
    }
}

} // namespace

void dump_facet_boundary(const Face_Ogl_Record* face, const Face_Uv_Boundary& boundary,
                         const double* working)
{
    print_info_message("Boundary definition\nNbounds %d nedges %d\n", face->ndom,
                       face->ndom > 0 ? face->nedges[0] : 0);
    for (int d = 1; d < face->ndom; ++d) print_info_message(" %d", face->nedges[d]);
    print_info_message("\n");
    for (int k = 0; k < boundary.npts; ++k)
        print_info_message("%2d u %8.5f, v %8.5f, off u %8.5f, v %8.5f\n", boundary.flags[k],
                           boundary.points[2 * k], boundary.points[2 * k + 1], working[2 * k],
                           working[2 * k + 1]);
    for (int k = 0; k < boundary.npts; ++k)
        print_info_message("X %8.5f Y %8.5f,\n", working[2 * k], working[2 * k + 1]);
}

namespace {

void dump_values(const double* g, int n)
{
    for (int k = 0; k < n; ++k) {
        print_info_message("%f ", g[k]);
        if (k + 1 == 12 || (k + 1 > 12 && (k + 1 - 12) % 11 == 0)) print_info_message(" \n");
    }
}

} // namespace

void dump_facet_grid(const Face_Ogl_Record* face, const std::vector<Grid_Crossing_Record>& records,
                     int nsnapped)
{
    print_info_message("Grid - nuvals %d nvvals %d\nuvals ", face->nuvals, face->nvvals);
    dump_values(face->uvals, face->nuvals);
    print_info_message("\nvvals ");
    dump_values(face->vvals, face->nvvals);
    print_info_message("\n");
    print_info_message("Intersects of boundary with grid - first %d snapped\n", nsnapped);
    print_info_message("num = (i*nvval+j)*3+lntype, i,j lower left corner in grid\n");
    print_info_message("ln type = 0, const u, 1 const v, 2 diag\n");
    for (size_t k = 0; k < records.size(); ++k)
        print_info_message("%d num %4d  seg %4d   u %8.5f, v %8.5f  catid %d\n",
                           static_cast<int>(k), records[k].code, records[k].boundary_index,
                           records[k].uv[0], records[k].uv[1], records[k].point_number);
}

namespace {

// A plane within one grid cell whose trace through the cell's two triangles failed (a hole
// that grazes the diagonal): the traced facets go and the boundary, holes and all, becomes one
// facet, which the polygon triangulation cuts whole; half the face is not left out.
int boundary_as_one_facet(Face_Run& r, int traced_from)
{
    // Freed slots are cleared and the count is set back, so the final cleanup does not meet the
    // same loops again.
    for (int f = traced_from; f < r.work.nfacets; ++f) {
        std::free(r.work.facets[f].loops);
        r.work.facets[f] = Ogl_Work_Facet{};
    }
    r.work.nfacets = traced_from;
    if (grow_facet_list(&r.work, 1) != 0) return -1;
    // Cell 0 is the only cell of a 2 by 2 grid, and on a plane either triangle's normal serves.
    const double* normal = &r.cells[CELL_LR_NORMAL];
    return add_loops_as_facet(r.table, r.boundary.flags, r.boundary.npts, r.orientation, normal,
                              &r.work) == 0
               ? 0
               : -1;
}

// Steps up to the traced facets; -1, -2 or 0.
int grid_and_trace(Face_Run& r)
{
    const int n = r.boundary.npts, nu = r.face.nuvals, nv = r.face.nvvals;
    surface_degenerate_flags(r.block->gco_data, r.face.surfid, 0.01 * surf_facet_tol, &r.ucode,
                             &r.vcode, &r.box);
    if (r.ucode != UV_SIDE_NONE || r.vcode != UV_SIDE_NONE) clamp_boundary_to_degenerate_sides(r);
    // Widening comes before evaluation, since the grid points and cells are computed from the
    // lines as they stand then.
    widen_face_grid(r);
    if (eval_face_grid_points(r.block, &r.face, &r.grid, &r.cells) != 0) return -1;
    // The snap tolerances are 1 % of the mean grid spacing, at most 0.02: seven lines over 0 .. 3
    // are 0.5 apart and give 0.005.
    const double tu = std::min(0.02, 0.01 * (r.face.uvals[nu - 1] - r.face.uvals[0]) / (nu - 1));
    const double tv = std::min(0.02, 0.01 * (r.face.vvals[nv - 1] - r.face.vvals[0]) / (nv - 1));
    r.work_uv.assign(r.boundary.points, r.boundary.points + 2 * n);
    if (solid_diags) dump_facet_boundary(&r.face, r.boundary, r.work_uv.data());
    intersect_boundary_with_grid(&r.face, r.work_uv.data(), n, r.boundary.flags, tu, tv, &r.records,
                                 &r.nsnapped);
    if (classify_grid_points(&r.face, r.work_uv.data(), r.boundary.flags, n, r.records,
                             &r.classes) != 0)
        return -1;
    if (add_grid_points_to_fsurf(r) != 0 || add_intersection_points_to_fsurf(r) != 0) return -1;
    if (solid_diags) dump_facet_grid(&r.face, r.records, r.nsnapped);
    if (number_boundary_points(r) != 0) return -1;
    boundary_in_single_cell(&r.table, r.boundary.flags, n, nv);
    if (r.table.flag == 1)
        return add_boundary_as_facet(r.table, r.boundary.flags, n, nv, r.orientation, r.cells,
                                     &r.work);
    Facet_Trace_Input in;
    in.nuvals = nu;
    in.nvvals = nv;
    in.orientation = r.orientation;
    in.npts = n;
    in.flags = r.boundary.flags;
    in.table = &r.table;
    in.records = &r.records;
    in.nsnapped = r.nsnapped;
    in.classes = &r.classes;
    in.cells = &r.cells;
    in.work = &r.work;
    const int traced_from = r.work.nfacets;
    if (trace_boundary_facets(&in) == 0) return 0;
    return r.face.surface_type == GCO_PLANE && nu == 2 && nv == 2
               ? boundary_as_one_facet(r, traced_from)
               : BASE_FACETS_PARTIAL;
}

// Triangles, box, surface points and normals of the copied facets.
int finish_fsurf(Face_Run& r)
{
    OGL_Fsurf* fs = r.fsurf;
    // Loops of a negatively oriented face are reversed and so run the other way in (u, v).
    // Negating u turns them back for the triangulation; the second call restores the values
    // exactly, and does so before the result is tested.
    auto mirror = [&] {
        for (int p = 0; p < fs->npts; ++p) fs->uv[2 * p] = -fs->uv[2 * p];
    };
    if (r.orientation < 0) mirror();
    const int t = triangulate_fsurf_facets(fs);
    if (r.orientation < 0) mirror();
    if (t != 0) return -1;
    set_fsurf_box(fs);
    if (eval_fsurf_points_normals(fs, r.block->gco_data, r.face.surfid) != 0) {
        print_error_message("Error in generation of fsurf points and normals\n");
        return -1;
    }
    // Normals evaluated from the surface do not know the face's sense, so they are turned to match
    // the flipped facet normals.
    if (r.orientation < 0)
        for (int f = 0; f < fs->nfacets; ++f) {
            const long nv = ogl_facet_vertex_count(&fs->facets[f]);
            for (long k = 0; k < 3 * nv; ++k)
                fs->facets[f].vertex_normals[k] = -fs->facets[f].vertex_normals[k];
        }
    return 0;
}

int prepare_boundary(Face_Run& r, int index)
{
    if (r.face.nuvals == 0) {
        if (define_face_uv_grid(r.block, 0, &r.face, surf_facet_tol) != 0 || r.face.nuvals < 2 ||
            r.face.nvvals < 2) {
            print_error_message("Failure to create facet definition for base surface\n");
            return -1;
        }
        // Remembered so that facet_face_surface frees the grid made here and leaves a given one to
        // its owner.
        r.own_grid = true;
    }
    if (r.face.nuvals < 2 || r.face.nvvals < 2) return -1;
    if (build_face_uv_boundary(&r.face, index, r.edges, &r.boundary) != 0) return -1;
    if (r.boundary.npts < 3) return 1;
    // Curing comes before orienting, because a loop that crosses itself has no single sense;
    // refinement then works on the settled boundary.
    cure_boundary_self_intersections(&r.boundary, &r.face);
    int sense = 1;
    orient_face_boundary(&r.boundary, &r.face, &sense);
    r.orientation = r.face.dirn * sense;
    int counter = 0;
    refine_face_boundary_uv(r.block, &r.face, r.edges, &counter, surf_facet_tol, &r.boundary);
    return 0;
}

} // namespace

int facet_face_surface(GCO_Block* block, const Face_Ogl_Record* face, int index,
                       const Solid_Edge_Ogl_Record* edges, OGL_Fsurf* fsurf)
{
    Face_Run r{block, *face, edges, fsurf};
    int result = prepare_boundary(r, index);
    if (result == 0) {
        const int n = r.boundary.npts, nu = r.face.nuvals, nv = r.face.nvvals;
        const int e = r.boundary.nedges;
        // First estimates, computed in long and limited before the casts to int. For nu = 10, nv =
        // 8 and n = 40 this is 80 + 50 + 40 + 80 = 250 points; 4 edges give 8 * 80 = 640 facets.
        // Later steps ask for more room where they need it.
        const long points = static_cast<long>(nu) * nv + 5L * nu + 5L * nv + 2L * n;
        const long facets = (e + 4L) * nu * nv;
        if (points > INT32_MAX / 4 || facets > INT32_MAX / 4 ||
            alloc_fsurf_work_arrays(&r.work, static_cast<int>(points), static_cast<int>(facets),
                                    nu * nv) != 0 ||
            alloc_fsurf_points(fsurf, static_cast<int>(points)) != 0) {
            print_error_message("Initial error allocation failure\n");
            result = -1;
        }
    }
    if (result == 0) result = grid_and_trace(r);
    // A partial trace is still copied and finished, and the partial code is returned unless one of
    // these steps fails.
    if (result == 0 || result == BASE_FACETS_PARTIAL) {
        const int copied = copy_work_facets(r);
        if (copied != 0 || fsurf->nfacets == 0) {
            result = -1;
        } else {
            if (finish_fsurf(r) != 0) result = -1;
            snap_boundary_to_edges(r);
        }
    }
    if (result == 1) result = 0; // under three boundary points: nothing to facet
    // Reached on each path, also when the work arrays were not allocated; they start zeroed in
    // Face_Run. The fsurf is left to the caller even after a failure.
    free_face_uv_boundary(&r.boundary);
    free_fsurf_work_arrays(&r.work);
    if (r.own_grid) {
        std::free(r.face.uvals);
        std::free(r.face.vvals);
    }
    return result;
}
