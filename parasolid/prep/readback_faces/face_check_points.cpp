// Check points of a face: the facetting's face preparation, then per surface block the grid
// line points inside the face instead of facets.
#include "parasolid/prep/readback_faces/face_check_points.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/solid_prep/brep_ogl_prep.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "geometry/facets/drivers/face_facet_driver.h"
#include "geometry/facets/solid_prep/ogl_work_reload.h"
#include "geometry/facets/solid_prep/solid_facet_data.h"
#include "geometry/surfaces/projection/iso_line_intersection.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"

namespace {

constexpr double ON_GRID = 1e-11;
constexpr double NUDGE = 5e-12;
constexpr double GRID_TRIM = 0.01; // of the outer grid intervals
constexpr int SPARSE_GRID = 4;     // values a direction gets at least
constexpr double SPARSE_AT[SPARSE_GRID] = {0.1, 0.4, 0.6, 0.9};
constexpr double REFINE_FACTOR = 1e-4; // of the surface facet tolerance
constexpr double NEAR_GRID = 0.05;     // of the grid interval ending at a value
constexpr double GRID_OFFSET = 0.025;
constexpr double BARE_OFFSET = 0.05; // of an interval without grid values
constexpr double SHORT_INTERVAL = 0.25;
constexpr int GROW_POINTS = 50;
constexpr int ISO_U = 1, ISO_V = 2;

// The private block holding the face as a prepared one-face brep and its work records.
struct Check_Work {
    GCO_Block block{};
    int brep = -1;
    Face_Ogl_Record* faces = nullptr;
    Solid_Edge_Ogl_Record* edges = nullptr;
    int nfaces = 0, nedges = 0;
    Check_Work() { block.block_mode = GCO_BLOCK_FACE_FACETS; }
    ~Check_Work()
    {
        if (faces || edges) free_ogl_work_records(faces, edges, nfaces, nedges);
        free_gco_block(&block);
    }
};

bool is_face(const GCO_Block* m, int id)
{
    return m && id >= 0 && id < m->num_ents && m->gco_data[id].header && m->gco_data[id].entity &&
           m->gco_data[id].header->entity_type == GCO_FACE;
}

bool prepare_check_work(GCO_Block* model, int face_id, Check_Work* w)
{
    return extract_face_as_brep(model, face_id, 0, &w->block, &w->brep) == 0 &&
           prepare_brep_for_ogl(&w->block, w->brep) == 0 &&
           init_face_fsurf_grid(&w->block, w->brep) == 0 &&
           reinit_ogl_work_records(&w->block, w->brep, &w->faces, &w->edges, &w->nfaces,
                                   &w->nedges) == 0;
}

void empty_fsurf(OGL_Fsurf* f)
{
    free_ogl_fsurf(f);
    clear_ogl_fsurf(f);
}

// One crossing of a grid line with the boundary: its parameter along the line and its flag.
struct Crossing {
    double t;
    int flag;
};

// One point of the record, grown by 50 when full.
bool add_point(OGL_Fsurf* out, const double* P, double u, double v)
{
    if (out->npts >= out->point_capacity && grow_ogl_fsurf(out, GROW_POINTS, 1) != 0) return false;
    std::memcpy(out->points + 3 * out->npts, P, 3 * sizeof(double));
    out->uv[2 * out->npts] = u;
    out->uv[2 * out->npts + 1] = v;
    ++out->npts;
    return true;
}

// The surface point at (u,v) added when it evaluates. false only when the record cannot grow.
bool add_surface_point(GCO_Data* slots, int surface, double u, double v, OGL_Fsurf* out)
{
    const double uv[2] = {u, v};
    double P[3];
    if (eval_surface_pts(slots, surface, 1, uv, P) != 0) return true;
    return add_point(out, P, u, v);
}

// The line's setting: which parameter is fixed (0 u, 1 v) and the grid along it.
struct Grid_Line {
    GCO_Data* slots;
    int surface;
    int fixed;            // 0: a u line (u fixed), 1: a v line
    const double* across; // grid values along the line
    int nacross;
    double tol;
};

// The crossings of the line at w with every boundary segment, refined on the 3D curve of the
// segment's start point.
void line_crossings(const Grid_Line& g, double w, const double* pts, const int* curve_ids,
                    const int* per_loop, int nloops, std::vector<Crossing>* out)
{
    out->clear();
    const int f = g.fixed, o = 1 - g.fixed;
    int first = 0;
    for (int l = 0; l < nloops; first += per_loop[l], ++l) {
        for (int k = 0; k < per_loop[l]; ++k) {
            const int c = first + k, p = first + (k == 0 ? per_loop[l] - 1 : k - 1);
            const double* P = pts + 2 * p;
            const double* C = pts + 2 * c;
            if ((C[f] - w) * (w - P[f]) <= 0) continue;
            double uv[2];
            uv[f] = w;
            uv[o] = P[o] + (C[o] - P[o]) * (w - P[f]) / (C[f] - P[f]);
            double X[3], t = 0;
            const int id = curve_ids[p];
            if (id >= 0 && g.slots[id].entity && g.slots[id].header &&
                eval_surface_pts(g.slots, g.surface, 1, uv, X) == 0) {
                double refined[2] = {uv[0], uv[1]};
                if (intersect_curve_with_iso_line(
                        g.slots[id].entity, g.slots[id].header->entity_type, g.slots, g.surface,
                        f == 0 ? ISO_U : ISO_V, refined, X, g.tol, &t) == 0)
                    uv[o] = refined[o];
            }
            const bool up = f == 0 ? w - P[f] > 0 : w - P[f] < 0;
            out->push_back({uv[o], up ? 1 : -1});
        }
    }
    std::stable_sort(out->begin(), out->end(),
                     [](const Crossing& a, const Crossing& b) { return a.t < b.t; });
}

// One inside interval [a, b] of the line at w: the grid points inside (u lines), then its ends
// moved inward and added unless near a grid value. false when the record cannot grow.
bool interval_points(const Grid_Line& g, double w, Crossing* a, Crossing* b, OGL_Fsurf* out)
{
    const double* G = g.across;
    const double first_step = g.nacross > 1 ? G[1] - G[0] : 0.0;
    bool start_near = false, end_near = false, any = false;
    double start_off = 0, end_off = 0;
    for (int j = 0; j < g.nacross; ++j) {
        if (G[j] < a->t || G[j] > b->t) continue;
        if (g.fixed == 0) {
            const double uv[2] = {w, G[j]};
            if (!add_surface_point(g.slots, g.surface, uv[0], uv[1], out)) return false;
        }
        const double B = NEAR_GRID * (j > 0 ? G[j] - G[j - 1] : first_step);
        start_near = start_near || std::fabs(G[j] - a->t) < B;
        end_near = end_near || std::fabs(G[j] - b->t) < B;
        if (!any) start_off = GRID_OFFSET * (G[j] - a->t);
        end_off = GRID_OFFSET * (b->t - G[j]);
        any = true;
    }
    if (!any) {
        start_off = end_off = BARE_OFFSET * (b->t - a->t);
        if (g.fixed == 0 && b->t - a->t < SHORT_INTERVAL * first_step) end_near = true;
    }
    a->t += start_off;
    b->t -= end_off;
    auto at = [&](double t, double* uv) {
        uv[g.fixed] = w;
        uv[1 - g.fixed] = t;
    };
    double uv[2];
    at(a->t, uv);
    if (!start_near && !add_surface_point(g.slots, g.surface, uv[0], uv[1], out)) return false;
    at(b->t, uv);
    if (!end_near && !add_surface_point(g.slots, g.surface, uv[0], uv[1], out)) return false;
    return true;
}

// Every line of one direction. false when the record cannot grow.
bool lines_of_direction(const Grid_Line& g, const double* values, int nvalues, const double* pts,
                        const int* curve_ids, const int* per_loop, int nloops,
                        std::vector<Crossing>* work, OGL_Fsurf* out)
{
    for (int i = 0; i < nvalues; ++i) {
        line_crossings(g, values[i], pts, curve_ids, per_loop, nloops, work);
        for (size_t k = 0; k + 1 < work->size(); k += 2) {
            Crossing& a = (*work)[k];
            Crossing& b = (*work)[k + 1];
            if (a.flag != 1 || b.flag != -1) continue;
            if (!interval_points(g, values[i], &a, &b, out)) return false;
        }
    }
    return true;
}

// One coordinate (c: 0 u, 1 v) of the points of one loop moved off the grid values.
void nudge_loop(double* pts, int n, int c, const double* grid, int ngrid)
{
    bool first_follows_last = false;
    for (int k = 0; k < n; ++k) {
        double& x = pts[2 * k + c];
        for (int j = 0; j < ngrid; ++j) {
            const double g = grid[j];
            if (std::fabs(x - g) >= ON_GRID) continue;
            const double p = pts[2 * (k == 0 ? n - 1 : k - 1) + c];
            const double nx = pts[2 * (k == n - 1 ? 0 : k + 1) + c];
            if (std::fabs(p - g) <= ON_GRID) {
                x = p;
                if (k == 0) first_follows_last = true;
            } else if (std::fabs(nx - g) > ON_GRID) {
                const bool same_side = (nx - g) * (p - g) > 0;
                x = same_side && p < g ? g + NUDGE : g - NUDGE;
            } else {
                x = x > p ? g + NUDGE : g - NUDGE;
            }
        }
    }
    if (first_follows_last && n > 0) pts[c] = pts[2 * (n - 1) + c];
}

// Outer grid values moved 1% of their interval inward.
void trim_grid(std::vector<double>* g)
{
    const size_t n = g->size();
    if (n < 2) return;
    const double first = (*g)[1] - (*g)[0], last = (*g)[n - 1] - (*g)[n - 2];
    (*g)[0] += GRID_TRIM * first;
    (*g)[n - 1] -= GRID_TRIM * last;
}

// A direction with fewer than 4 values gets 4 across the first loop's box.
void fill_sparse_grid(std::vector<double>* g, double lo, double hi)
{
    if (g->size() >= SPARSE_GRID) return;
    g->assign(SPARSE_GRID, 0.0);
    for (int i = 0; i < SPARSE_GRID; ++i) (*g)[i] = lo + SPARSE_AT[i] * (hi - lo);
}

// Points per loop from the edge starts: an entry -s starts a new loop at point s.
std::vector<int> loop_sizes(const Face_Uv_Boundary& b)
{
    std::vector<int> starts = {0};
    for (int i = 1; i < b.nedges; ++i)
        if (b.edge_starts[i] < 0 && -b.edge_starts[i] < b.npts) starts.push_back(-b.edge_starts[i]);
    std::vector<int> sizes;
    for (size_t l = 0; l < starts.size(); ++l)
        sizes.push_back((l + 1 < starts.size() ? starts[l + 1] : b.npts) - starts[l]);
    return sizes;
}

// The 3D curve of the edge each boundary point lies on (-1 where none is known).
std::vector<int> point_curves(GCO_Block* block, const Face_Ogl_Record& face,
                              const Face_Uv_Boundary& b)
{
    std::vector<int> ids(b.npts, -1);
    const int kept = std::min(b.nedges, face_record_edge_count(&face));
    for (int i = 0; i < kept; ++i) {
        const int from = std::abs(b.edge_starts[i]);
        const int to = i + 1 < b.nedges ? std::abs(b.edge_starts[i + 1]) : b.npts;
        const int e = face.edge_list[i];
        int curve = -1;
        if (e > 0 && e < block->num_ents && block->gco_data[e].header &&
            block->gco_data[e].header->entity_type == GCO_EDGE && block->gco_data[e].entity)
            curve = static_cast<const GCO_Edge*>(block->gco_data[e].entity)->curvid;
        if (curve >= block->num_ents) curve = -1;
        for (int k = std::max(from, 0); k < std::min(to, b.npts); ++k) ids[k] = curve;
    }
    return ids;
}

// The block's grid, trimmed and filled out when sparse; the first loop's box taken when needed.
void check_grid(const Face_Ogl_Record& face, const Face_Uv_Boundary& b, int first_loop,
                std::vector<double>* u, std::vector<double>* v)
{
    u->assign(face.uvals, face.uvals + face.nuvals);
    v->assign(face.vvals, face.vvals + face.nvvals);
    trim_grid(u);
    trim_grid(v);
    if (u->size() >= SPARSE_GRID && v->size() >= SPARSE_GRID) return;
    double lo[2] = {b.points[0], b.points[1]}, hi[2] = {lo[0], lo[1]};
    for (int k = 1; k < first_loop; ++k)
        for (int c = 0; c < 2; ++c) {
            lo[c] = std::min(lo[c], b.points[2 * k + c]);
            hi[c] = std::max(hi[c], b.points[2 * k + c]);
        }
    fill_sparse_grid(u, lo[0], hi[0]);
    fill_sparse_grid(v, lo[1], hi[1]);
}

} // namespace

int add_points_to_fsurf(const OGL_Fsurf* from, OGL_Fsurf* to)
{
    if (!from || !to) return -1;
    if (from->npts <= 0) return 0;
    if (to->point_capacity < to->npts + from->npts && grow_ogl_fsurf(to, from->npts, 1) != 0)
        return -1;
    std::memcpy(to->points + 3 * to->npts, from->points, sizeof(double) * 3 * from->npts);
    std::memcpy(to->uv + 2 * to->npts, from->uv, sizeof(double) * 2 * from->npts);
    to->npts += from->npts;
    return 0;
}

void nudge_boundary_off_grid(const Face_Ogl_Record* face, double* points, int nloops,
                             const int* per_loop)
{
    double* loop = points;
    for (int l = 0; l < nloops; loop += 2 * per_loop[l], ++l) {
        nudge_loop(loop, per_loop[l], 0, face->uvals, face->nuvals);
        nudge_loop(loop, per_loop[l], 1, face->vvals, face->nvvals);
    }
}

int grid_line_check_points(GCO_Data* slots, const Face_Ogl_Record* face, const double* points,
                           const int* curve_ids, const int* per_loop, int nloops, OGL_Fsurf* out)
{
    int total = 0;
    for (int l = 0; l < nloops; ++l) total += per_loop[l];
    std::vector<Crossing> work;
    try {
        work.reserve(static_cast<size_t>(total));
    } catch (...) {
        print_error_message("Memory allocation error in COPTS point definition\n");
        return -1;
    }
    const double tol = REFINE_FACTOR * surf_facet_tol;
    const Grid_Line u_lines{slots, face->surfid, 0, face->vvals, face->nvvals, tol};
    const Grid_Line v_lines{slots, face->surfid, 1, face->uvals, face->nuvals, tol};
    if (!lines_of_direction(u_lines, face->uvals, face->nuvals, points, curve_ids, per_loop, nloops,
                            &work, out) ||
        !lines_of_direction(v_lines, face->vvals, face->nvvals, points, curve_ids, per_loop, nloops,
                            &work, out))
        return -1;
    return 0;
}

int face_block_check_points(GCO_Block* block, const Face_Ogl_Record* face, int index,
                            const Solid_Edge_Ogl_Record* edges, OGL_Fsurf* out)
{
    Face_Ogl_Record f = *face;
    bool own_grid = false;
    if (f.nuvals == 0) {
        if (define_face_uv_grid(block, 0, &f, surf_facet_tol) != 0 || f.nuvals < 1 ||
            f.nvvals < 1) {
            print_error_message("Failure to create facet definition for base surface\n");
            return -1;
        }
        own_grid = true;
    }
    Face_Uv_Boundary b{};
    int result = build_face_uv_boundary(&f, index, edges, &b) == 0 ? 0 : -1;
    if (result == 0 && b.npts >= 3) {
        int sense = 1, counter = 0;
        orient_face_boundary(&b, &f, &sense);
        f.dirn *= sense;
        refine_face_boundary_uv(block, &f, edges, &counter, surf_facet_tol, &b);
        const std::vector<int> sizes = loop_sizes(b);
        const std::vector<int> curves = point_curves(block, f, b);
        std::vector<double> u, v;
        check_grid(f, b, sizes[0], &u, &v);
        Face_Ogl_Record g = f;
        g.uvals = u.data();
        g.vvals = v.data();
        g.nuvals = static_cast<int32_t>(u.size());
        g.nvvals = static_cast<int32_t>(v.size());
        nudge_boundary_off_grid(&g, b.points, static_cast<int>(sizes.size()), sizes.data());
        result = grid_line_check_points(block->gco_data, &g, b.points, curves.data(), sizes.data(),
                                        static_cast<int>(sizes.size()), out);
    }
    free_face_uv_boundary(&b);
    if (own_grid) {
        std::free(f.uvals);
        std::free(f.vvals);
    }
    return result;
}

int create_check_face_facets(GCO_Block* model, int face_id, OGL_Fsurf* out)
{
    if (!out) return -1;
    clear_ogl_fsurf(out);
    if (!is_face(model, face_id) || !(surf_facet_tol > 0)) return -1;
    Check_Work w;
    if (!prepare_check_work(model, face_id, &w)) return -1;
    for (int i = 0; i < w.nfaces; ++i) {
        OGL_Fsurf local;
        clear_ogl_fsurf(&local);
        const int status = face_block_check_points(&w.block, &w.faces[i], i, w.edges, &local);
        if (status == 0 && add_points_to_fsurf(&local, out) != 0) empty_fsurf(out);
        if (status != 0) {
            print_error_message("Error in creation of OGL facetted definition of face %d", face_id);
            print_error_message(" surface block %d\n", w.faces[i].surfid);
        }
        empty_fsurf(&local);
    }
    return 0;
}
