// The grid facetting of one face: its steps in order, the single-facet shortcut of a flat face
// and the diagnostics dumps.
#include "catia4/write/conversion/facetted_solids/grid_facets.h"

#include <cmath>
#include <cstdlib>

#include "catia4/write/conversion/facetted_solids/grid_face_run.h"
#include "catia4/write/conversion/facetted_solids/inner_ring.h"
#include "catia4/write/conversion_keywords.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/base_surface/base_surface_facets.h"
#include "geometry/facets/base_surface/face_boundary_gather.h"
#include "geometry/facets/facet_params.h"
#include "runtime/messages.h"

namespace {

// A boundary point this far from the plane of a flat single-cell face keeps the full facetting.
constexpr double PLANAR_FACE_DISTANCE = 1e-5;
// Snap tolerances start at this fraction of the mean grid spacing.
constexpr double SNAP_FRACTION = 0.01;

// surf_facet_tol, which the landed grid steps read, at the conversion's tolerance meanwhile.
struct Facet_Tolerance_Scope {
    // This initialiser runs before the constructor's body, so it holds the old tolerance by the
    // time the body overwrites it.
    double saved = surf_facet_tol;
    Facet_Tolerance_Scope() { surf_facet_tol = catia_surface_facet_tol(); }
    ~Facet_Tolerance_Scope() { surf_facet_tol = saved; }
};

// An index outside the block's entities comes back unchanged, so the error message still has a
// number to print.
int surface_he_id(const Grid_Face_Run& r)
{
    const int id = r.face->surfid;
    return id >= 0 && id < r.block->num_ents ? r.block->gco_data[id].he_id : id;
}

int make_face_grid(Grid_Face_Run& r)
{
    // A face that arrives with a grid keeps it, and own_grid stays false so that the caller's
    // arrays are not freed. Fewer than two values in either direction make no cell, and the face
    // fails.
    if (r.face->nuvals != 0) return r.face->nuvals >= 2 && r.face->nvvals >= 2 ? 0 : -1;
    int rc = 0;
    {
        // The inner braces end the scope right after the call, so the previous tolerance is back
        // before the result is examined.
        Facet_Tolerance_Scope scope;
        rc = define_curved_face_uv_grid(r.block, 0, r.face, catia_surface_facet_tol());
    }
    // Set before the failure test: a call that failed after filling only one direction still
    // leaves arrays that facet_face_on_grid_catia must free.
    r.own_grid = r.face->nuvals > 0 || r.face->nvvals > 0;
    if (rc != 0 || r.face->nuvals < 2 || r.face->nvvals < 2) {
        print_error_message("Failure to create facet definition for base surface\n");
        return -1;
    }
    return 0;
}

int eval_grid_points_catia(Grid_Face_Run& r)
{
    if (eval_face_grid_point_values(r.block, r.face, &r.grid) != 0) return -1;
    // Collapsed sides are opened up before the cells are built, because the cells are computed
    // from these points and a side of coinciding points spans no area. The code is kept for moving
    // the boundary's points later.
    r.collapsed = separate_collapsed_grid_sides(&r.grid, r.face->nuvals, r.face->nvvals,
                                                r.face->surface_type);
    build_face_grid_cells(r.block, r.face, r.grid, &r.cells);
    return 0;
}

// One facet for a flat face of one cell: 0 added, 1 a point lies off the plane, -1 no room.
int add_planar_face_facet(Grid_Face_Run& r)
{
    // The test plane has the first cell's normal and passes through the first boundary point, so
    // the distances are relative to the boundary itself and not to the grid.
    const double* n = r.cells.data() + CELL_LR_NORMAL;
    const double* o = r.work->points + 3 * static_cast<long>(r.bnd.numbers[0]);
    for (int k = 0; k < r.w; ++k) {
        const double* p = r.work->points + 3 * static_cast<long>(r.bnd.numbers[k]);
        const double d = n[0] * (p[0] - o[0]) + n[1] * (p[1] - o[1]) + n[2] * (p[2] - o[2]);
        // Written as a negated <= so that a NaN distance also falls back to the full facetting.
        if (!(std::fabs(d) <= PLANAR_FACE_DISTANCE)) return 1;
    }
    // Room is made before anything is allocated or counted, so a failure here leaves the facet
    // list's count as it was.
    if (grow_facet_list(r.work, 1) != 0) return -1;
    std::vector<int32_t> loops;
    int nloops = 0;
    for (int s = 0; s < r.w; ++nloops) {
        int e = s + 1;
        while (e < r.w && r.bnd.flags[e] != BOUNDARY_LOOP_START) ++e;
        // Each loop is stored as its point count followed by its ids: loops of 4 and 3 points take
        // 4 + 3 + 2 = 9 integers. With a negative dirn a loop is read backwards, so for s = 0 and
        // e = 4 the order is 3, 2, 1, 0.
        loops.push_back(e - s);
        for (int q = s; q < e; ++q)
            loops.push_back(r.bnd.numbers[r.face->dirn < 0 ? s + e - 1 - q : q]);
        s = e;
    }
    // The facet keeps this array after the function returns, so it is a separate allocation and
    // not the local vector's storage.
    auto* ints = static_cast<int32_t*>(facet_malloc(sizeof(int32_t) * loops.size()));
    if (ints == nullptr) return -1;
    std::copy(loops.begin(), loops.end(), ints);
    Ogl_Work_Facet& f = r.work->facets[r.work->nfacets++];
    // The normal is negated under the same condition that reverses the loops, so the two must
    // change together to stay consistent.
    for (int c = 0; c < 3; ++c) f.normal[c] = r.face->dirn < 0 ? -n[c] : n[c];
    f.nloops = nloops;
    f.loops = ints;
    return 0;
}

// The ring against the grid, then every catia id, the strip and the facets inside the ring.
int ring_facets(Grid_Face_Run& r)
{
    Grid_Crossing_Options o;
    o.quad_cells = r.quad;
    // The lambda supplies the quad mode, which the callback's signature does not carry. Holding r
    // by reference is sound because the options are used only within this function.
    o.snap = [&r](const Face_Ogl_Record* face, double* points, int npts, const int32_t* flags,
                  double* du, double* dv, std::vector<Grid_Crossing_Record>* records,
                  std::vector<int>* snapped_of) {
        snap_ring_points_to_grid_catia(face, r.quad, points, npts, flags, du, dv, records,
                                       snapped_of);
    };
    o.diagonal = add_diagonal_crossing_catia;
    intersect_boundary_with_grid(r.face, r.ring, r.w, r.bnd.flags, r.du, r.dv, &r.records,
                                 &r.nsnapped, &o);
    if (classify_grid_points(r.face, r.ring, r.bnd.flags, r.w, r.records, &r.classes) != 0)
        return -1;
    // The ids are added in stages that share the run's state: grid points first, then
    // intersections, then the ring's own points. The strip is built after all three, since it
    // joins the boundary to the ring.
    if (add_grid_point_catids(r) != 0 || add_intersection_point_catids(r) != 0) return -1;
    if (r.diags) dump_facet_grid(r.face, r.records, r.nsnapped);
    if (add_offset_point_catids(r) != 0 || build_boundary_strip_facets(r) != 0) return -1;
    const int nv = r.face->nvvals;
    boundary_in_single_cell(&r.ring_table, r.bnd.flags, r.w, nv, r.quad);
    // A ring lying wholly in one cell crosses no grid lines that could be traced, so it becomes
    // one facet directly.
    if (r.ring_table.flag == 1)
        return add_boundary_as_facet(r.ring_table, r.bnd.flags, r.w, nv, r.face->dirn, r.cells,
                                     r.work);
    Facet_Trace_Input in;
    in.nuvals = r.face->nuvals;
    in.nvvals = nv;
    in.orientation = r.face->dirn;
    in.quad_cells = r.quad;
    in.npts = r.w;
    in.flags = r.bnd.flags;
    in.table = &r.ring_table;
    in.records = &r.records;
    in.nsnapped = r.nsnapped;
    in.classes = &r.classes;
    in.cells = &r.cells;
    in.work = r.work;
    return trace_boundary_facets(&in) != 0 ? -1 : 0;
}

int grid_face_steps(Grid_Face_Run& r)
{
    if (make_face_grid(r) != 0) return -1;
    if (gather_face_boundary_uv(r.face, r.face_index, r.edges, &r.bnd) != 0) return -1;
    int sense = 1;
    orient_face_boundary(&r.bnd, r.face, &sense);
    // The facets' sense is the face's own times the boundary's, so two reversals cancel: -1 times
    // -1 gives 1. It is settled here because both the planar shortcut and the tracing read dirn
    // later.
    r.face->dirn *= sense;
    r.w = r.bnd.npts;
    // The points array has room for two sets of w pairs. The ring starts 2 w doubles in, straight
    // after the boundary.
    r.ring = r.bnd.points + 2 * r.w;
    // A boundary of two points or fewer encloses nothing to facet.
    if (r.w < 3) return 0;
    if (eval_grid_points_catia(r) != 0) return -1;
    const int nu = r.face->nuvals, nv = r.face->nvvals;
    r.quad = grid_is_flat(r.grid, nu, nv);
    if (nu == 2 && nv == 2 && r.quad) {
        const int planar = add_planar_face_facet(r);
        // Only a result of 1, a point off the plane, goes on to the full facetting. Zero and -1
        // are final.
        if (planar <= 0) return planar;
    }
    // Only the (u,v) positions move, and they must move before the offset below, which derives the
    // ring from them.
    move_boundary_points_off_collapsed_sides(r.face, r.collapsed, r.bnd.points, r.bnd.flags, r.w);
    // Eleven u values from 0 to 10 have a mean spacing of 1, giving du = 0.01. These are starting
    // values: the offset step takes them by pointer and can only shrink them.
    r.du = SNAP_FRACTION * (r.face->uvals[nu - 1] - r.face->uvals[0]) / (nu - 1);
    r.dv = SNAP_FRACTION * (r.face->vvals[nv - 1] - r.face->vvals[0]) / (nv - 1);
    if (offset_face_boundary_inward(r.block, r.face->surfid, r.bnd.points, r.w, r.bnd.edge_starts,
                                    r.bnd.nedges, &r.du, &r.dv, r.ring) != 0) {
        print_error_message("Error on surface %s %d\n", catia_source_id_label(), surface_he_id(r));
        return -1;
    }
    if (r.diags) dump_facet_boundary(r.face, r.bnd, r.ring);
    return ring_facets(r);
}

} // namespace

int facet_face_on_grid_catia(GCO_Block* block, Face_Ogl_Record* face, int face_index,
                             const Solid_Edge_Ogl_Record* edges, Fsurf_Work_Arrays* work)
{
    Grid_Face_Run r;
    r.block = block;
    r.face = face;
    r.face_index = face_index;
    r.edges = edges;
    r.work = work;
    r.diags = solid_diags != 0;
    const int rc = grid_face_steps(r);
    // The steps return from many places, so the boundary and the grid are released here once,
    // whatever the result.
    free_face_uv_boundary(&r.bnd);
    if (r.own_grid) {
        std::free(face->uvals);
        std::free(face->vvals);
        // Clearing the counts along with the pointers matters, because make_face_grid takes a
        // nonzero nuvals to mean that the face already has a grid.
        face->uvals = face->vvals = nullptr;
        face->nuvals = face->nvvals = 0;
    }
    return rc;
}
