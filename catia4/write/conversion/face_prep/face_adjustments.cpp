/*
 * Adjusts a face's geometry in place within the block, and supplies the small tables and boxes
 * that go with it. Moving a plane changes two things that must stay in step: the plane's origin
 * and the (u,v) curves of the face's edges. Removing a small edge first checks that a neighbouring
 * edge's curve already reaches the vertex at the far end.
 */
#include "catia4/write/conversion/face_prep/face_adjustments.h"

#include <cmath>
#include <limits>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/short_edges.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"

namespace {

constexpr double NEIGHBOUR_PROJECTION_TOL = 0.001; // times the model tolerance

template <typename T>
T* record_of(GCO_Block* block, int id, int type)
{
    return static_cast<T*>(block_record(block, id, type));
}

int entry_count(const GCO_Face* f)
{
    return face_entry_total(f);
}

// One missing or empty curve fails the whole face, which makes move_plane_to_face generate the
// edge data before using it.
bool has_every_curve(const GCO_Face* f)
{
    if (f->edgecurve == nullptr) return false;
    for (int k = 0; k < entry_count(f); ++k)
        if (f->edgecurve[k] == nullptr || f->edgecurve[k]->npoints < 1) return false;
    return true;
}

// Every curve: its first control point to (0, 0), its origin moved so that the curve moves by
// (-u, -v).
void rebase_face_curves(GCO_Face* f, double u, double v)
{
    for (int k = 0; k < entry_count(f); ++k) {
        GCO_Pcurve* pc = f->edgecurve[k];
        if (pc == nullptr || pc->npoints < 1) continue;
        // With first control point x 2, origin x 5 and u 5, the points drop by 2 and the origin
        // becomes 2: the curve started at 7 and now starts at 2, a move of -5. The evaluation data
        // is freed because it belongs to the old points.
        const double a = pc->points[0], b = pc->points[1];
        for (int i = 0; i < pc->npoints; ++i) {
            pc->points[4 * i] -= a;
            pc->points[4 * i + 1] -= b;
        }
        pc->origin.x += a - u;
        pc->origin.y += b - v;
        free_pcurve_eval_data(&pc->eval_cache);
    }
}

} // namespace

int move_plane_to_face(GCO_Block* block, int face_id)
{
    GCO_Face* f = block_face(block, face_id);
    if (f == nullptr) return -1;
    GCO_Plane* plane = record_of<GCO_Plane>(block, f->surfid, GCO_PLANE);
    if (plane == nullptr) return -1;
    if (!has_every_curve(f) && generate_face_edge_data_alt(block, face_id) != 0) return -1;
    // A face with no entries passes has_every_curve when its curve array exists, so the count is
    // tested again before entry 0 is read.
    if (entry_count(f) < 1 || f->edgecurve == nullptr || f->edgecurve[0] == nullptr) return -1;
    // Copied because the rebase changes this very origin, while every curve must be shifted by the
    // same pair that placed the plane.
    const double uv[2] = {f->edgecurve[0]->origin.x, f->edgecurve[0]->origin.y};
    double at[3];
    if (eval_plane_pts(plane, 1, uv, at) != 0) return -1;
    plane->org = Vec3{at[0], at[1], at[2]};
    rebase_face_curves(f, uv[0], uv[1]);
    return 0;
}

int plane_parameter_tables(const GCO_Plane* plane, Psurface_Refit_Tables* tables)
{
    double uu = 0.0, vv = 0.0;
    vec_dot(plane->uvec, plane->uvec, &uu);
    vec_dot(plane->vvec, plane->vvec, &vv);
    const double lu = std::sqrt(uu), lv = std::sqrt(vv);
    // For |U| = 2 the old range 0 to 0.5 maps to 0 to 1, so the new parameter measures length
    // along the vector.
    tables->ucount = tables->vcount = 2;
    tables->uold = {0.0, 1.0 / lu};
    tables->vold = {0.0, 1.0 / lv};
    tables->unew = tables->vnew = {0.0, 1.0};
    return 0;
}

namespace {

// The edge of the vertex's two that is not edge_id; 0 unless the vertex has exactly two.
int other_edge_of(GCO_Block* block, int vertex_id, int edge_id)
{
    const GCO_Vertex* v = record_of<GCO_Vertex>(block, vertex_id, GCO_VERTEX);
    if (v == nullptr || v->ncurves != 2 || v->edgelist == nullptr) return 0;
    return v->edgelist[0] == edge_id ? v->edgelist[1] : v->edgelist[0];
}

} // namespace

int remove_small_edge_on_neighbour(GCO_Block* block, int edge_id, double length, double tol)
{
    const GCO_Edge* e = record_of<GCO_Edge>(block, edge_id, GCO_EDGE);
    if (e == nullptr) return 0;
    const int ends[2] = {e->vertid[0], e->vertid[1]};
    const int others[2] = {other_edge_of(block, ends[0], edge_id),
                           other_edge_of(block, ends[1], edge_id)};
    // Without a two-edge vertex at either end there is no neighbour to take over, and the
    // small-edge test is skipped.
    if (others[0] <= 0 && others[1] <= 0) return 0;
    if (is_small_edge(block, edge_id, length) != 1) return 0;
    // Vertex i supplies the neighbour and the opposite vertex is the point tested against its
    // curve. A failed projection or removal at one end still lets the other end be tried.
    for (int i = 0; i < 2; ++i) {
        const GCO_Edge* neighbour = record_of<GCO_Edge>(block, others[i], GCO_EDGE);
        const GCO_Vertex* far = record_of<GCO_Vertex>(block, ends[1 - i], GCO_VERTEX);
        if (neighbour == nullptr || far == nullptr) continue;
        const double Q[3] = {far->org.x, far->org.y, far->org.z};
        double foot[3], t = 0.0, d = 0.0;
        if (project_point_to_curve_tol(block->gco_data, neighbour->curvid, Q,
                                       NEIGHBOUR_PROJECTION_TOL * tol, foot, &t, &d) != 0 ||
            !(d < tol))
            continue;
        if (remove_short_edge(block, edge_id, length) == 0) return 1;
    }
    return 0;
}

void init_box3(Box3* box)
{
    // Inverted limits let the first point added set both minimum and maximum; a box that receives
    // no point keeps min above max.
    const double big = std::numeric_limits<double>::max();
    for (int k = 0; k < 3; ++k) {
        box->min[k] = big;
        box->max[k] = -big;
    }
}

void box_add_pcurve_points(const GCO_Pcurve* pc, Box3* box)
{
    for (int i = 0; i < pc->npoints; ++i) {
        const double* p = pc->points + 4 * i;
        box_add_xyz(p[0] + pc->origin.x, p[1] + pc->origin.y, p[2] + pc->origin.z, box);
    }
}
