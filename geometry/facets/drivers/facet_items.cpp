// Facets of the section's single items: whole surfaces on their grids, fsols,
// pipe primitives and the faces of a brep gathered into one record.
#include "geometry/facets/drivers/facet_items.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_prep/solid_face_validation.h"
#include "geometry/face_split/degenerate_edge_splits.h"
#include "geometry/facets/base_surface/base_surface_facets.h"
#include "geometry/facets/solid_prep/brep_ogl_prep.h"
#include "geometry/facets/drivers/face_facet_driver.h"
#include "geometry/facets/facet_params.h"
#include "geometry/facets/facet_work.h"
#include "geometry/facets/solid_prep/ogl_work_reload.h"
#include "geometry/facets/triangulation/polygon_triangulation.h"
#include "geometry/facets/solid_prep/solid_facet_data.h"
#include "geometry/pipes/pipe_brep.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Both limits describe the same threshold: a cell makes two facets, so 30000 facets are 15000
// cells.
constexpr int kGridFacetLimit = 30000;
constexpr int kGridStepDivisor = 15000;
constexpr double kNormalTol = 1e-13;
// Length of a one-triangle loop array: the point count 3, then three point indices.
constexpr int kTriangleLoop = 4;

// The grid of the surface's kind; false for another kind or a failed grid.
bool surface_grid(GCO_Block* b, int id, Face_Ogl_Record* rec)
{
    // The grid functions take an index into an array of face records, so a lone record is passed
    // as element 0. The value arrays they leave in it belong to the caller, even when false comes
    // back.
    rec->surfid = id;
    rec->surface_type = b->gco_data[id].header->entity_type;
    switch (rec->surface_type) {
    case GCO_PSURFACE: return define_psurface_uv_grid(b, 0, rec, surf_facet_tol) == 0;
    case GCO_TCYLINDER: return define_tcyl_uv_grid(b, 0, rec, surf_facet_tol) == 0;
    case GCO_SREVOLUTION: return define_srev_uv_grid(b, 0, rec, surf_facet_tol) == 0;
    case GCO_RSURFACE: return define_rsurface_uv_grid(b, 0, rec, surf_facet_tol) == 0;
    default: return false;
    }
}

// Takes indices 0, step, 2 * step and so on below n - 1, then the last value, so the surface's far
// boundary is kept whatever the step. With n = 8 and step = 3 the indices are 0, 3, 6 and 7, the
// final interval being shorter. Needs n >= 1.
std::vector<double> thinned(const double* v, int n, int step)
{
    std::vector<double> out;
    for (int i = 0; i < n - 1; i += step) out.push_back(v[i]);
    out.push_back(v[n - 1]);
    return out;
}

// Points, (u,v) pairs and facets with their loops and vertex normals for
// the whole grid. false (arrays released, record cleared) when memory runs out.
bool allocate_grid_fsurf(OGL_Fsurf* f, int nu, int nv)
{
    // A 3 by 2 grid needs 6 points and 4 facets, two for each of its 2 cells.
    const int np = nu * nv, nf = 2 * (nu - 1) * (nv - 1);
    f->points = static_cast<double*>(std::malloc(sizeof(double) * 3 * np));
    f->uv = static_cast<double*>(std::malloc(sizeof(double) * 2 * np));
    // Zeroed memory matters here: if a later allocation fails, the facets not yet reached hold
    // null pointers, which free accepts.
    f->facets = static_cast<OGL_Facet*>(std::calloc(static_cast<size_t>(nf), sizeof(OGL_Facet)));
    f->point_capacity = np;
    f->facet_capacity = nf;
    bool ok = f->points && f->uv && f->facets;
    for (int i = 0; ok && i < nf; ++i) {
        f->facets[i].loops = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * kTriangleLoop));
        f->facets[i].vertex_normals = static_cast<double*>(std::malloc(sizeof(double) * 9));
        ok = f->facets[i].loops && f->facets[i].vertex_normals;
    }
    if (ok) return true;
    // The release loop stops at nfacets, which is still short of the facets allocated here.
    f->nfacets = nf; // every facet allocated so far is released
    release_ogl_fsurf_arrays(f);
    clear_ogl_fsurf(f);
    return false;
}

// The cells after a row that ended the grid early made no facets: their
// arrays go, as every reader of the record frees only the facets it counts.
void release_unmade_facets(OGL_Fsurf* f)
{
    for (int i = f->nfacets; i < f->facet_capacity; ++i) {
        std::free(f->facets[i].loops);
        std::free(f->facets[i].vertex_normals);
        f->facets[i].loops = nullptr;
        f->facets[i].vertex_normals = nullptr;
    }
}

// d is one point's 9 evaluated values: the position, then two derivative vectors. Their unit cross
// product is the normal; where they vanish or are parallel, as at a pole, there is none and the
// facet's flat normal is used instead.
void vertex_normal(const double* d, const double* fallback, double* out)
{
    Vec3 n;
    if (vec_cross_unit(Vec3{d[3], d[4], d[5]}, Vec3{d[6], d[7], d[8]}, &n, kNormalTol) == 0) {
        out[0] = n.x, out[1] = n.y, out[2] = n.z;
    } else {
        std::memcpy(out, fallback, 3 * sizeof(double));
    }
}

// The facet slot's loop and normal arrays must already be allocated, and the three points already
// stored and counted in npts, because the flat normal is computed from them.
void add_triangle(OGL_Fsurf* f, int a, int b, int c, const double* da, const double* db,
                  const double* dc)
{
    OGL_Facet& t = f->facets[f->nfacets];
    t.nloops = 1;
    t.loops[0] = 3, t.loops[1] = a, t.loops[2] = b, t.loops[3] = c;
    t.owner = 0;
    // Must come before the vertex normals, which fall back on t.normal.
    set_facet_normal(f, f->nfacets);
    vertex_normal(da, t.normal, t.vertex_normals);
    vertex_normal(db, t.normal, t.vertex_normals + 3);
    vertex_normal(dc, t.normal, t.vertex_normals + 6);
    ++f->nfacets;
}

// Row j evaluated and stored; the two facets of each cell to the row before.
bool add_row(GCO_Block* b, int id, const std::vector<double>& u, double v, int j,
             std::vector<double>* prev, OGL_Fsurf* f)
{
    // Rows must arrive in order from j = 0 with the same u values, since the indices of the
    // previous row are found by stepping back nu points. prev carries that row's derivatives from
    // call to call, so its vertex normals need no second evaluation.
    const int nu = static_cast<int>(u.size());
    std::vector<double> uv(2 * nu), d(9 * nu);
    for (int i = 0; i < nu; ++i) uv[2 * i] = u[i], uv[2 * i + 1] = v;
    // Returning before anything is stored means a failed row leaves neither points nor facets
    // behind.
    if (eval_surface_pts_derivs(b->gco_data, id, nu, uv.data(), d.data()) != 0) return false;
    const int base = f->npts;
    for (int i = 0; i < nu; ++i) {
        std::memcpy(&f->points[3 * (base + i)], &d[9 * i], 3 * sizeof(double));
        std::memcpy(&f->uv[2 * (base + i)], &uv[2 * i], 2 * sizeof(double));
    }
    // The count moves before the triangles are made, because set_facet_normal rejects indices at
    // or beyond npts.
    f->npts += nu;
    // Row 0 has no row before it and only stores points. For nu = 3 and j = 1, base is 3, and the
    // first cell has p = 0 and q = 3, giving triangles (0, 3, 1) and (1, 3, 4), which share the
    // diagonal 1-3.
    for (int i = 0; j > 0 && i + 1 < nu; ++i) {
        const int p = base - nu + i, q = base + i;
        add_triangle(f, p, q, p + 1, &(*prev)[9 * i], &d[9 * i], &(*prev)[9 * (i + 1)]);
        add_triangle(f, p + 1, q, q + 1, &(*prev)[9 * (i + 1)], &d[9 * i], &d[9 * (i + 1)]);
    }
    *prev = d;
    return true;
}

} // namespace

int surface_grid_step(int nu, int nv)
{
    // A 201 by 201 grid has 40000 cells, or 80000 facets, so the step is 40000 / 15000 + 1 = 3.
    // Applied in both directions it leaves 68 by 68 values and 8978 facets. Exactly 15000 cells
    // still gives step 1.
    const long cells = static_cast<long>(nu - 1) * (nv - 1);
    return 2 * cells > kGridFacetLimit ? static_cast<int>(cells / kGridStepDivisor) + 1 : 1;
}

// f must come in cleared: its array pointers are overwritten without being freed, and rows are
// appended from its current counts.
int facet_surface_entity(GCO_Block* b, int id, OGL_Fsurf* f)
{
    if (id < 0 || id >= b->num_ents || !b->gco_data[id].header || !b->gco_data[id].entity) return 0;
    Face_Ogl_Record rec{};
    // Fewer than two values in a direction make no cell, so such a grid counts as nothing to
    // facet.
    const bool gridded = surface_grid(b, id, &rec) && rec.nuvals >= 2 && rec.nvvals >= 2;
    std::vector<double> u, v;
    if (gridded) {
        const int step = surface_grid_step(rec.nuvals, rec.nvvals);
        u = thinned(rec.uvals, rec.nuvals, step);
        v = thinned(rec.vvals, rec.nvvals, step);
    }
    // The thinned copies are already taken, and the record started zeroed, so these frees also
    // suit a kind that got no grid.
    std::free(rec.uvals);
    std::free(rec.vvals);
    if (!gridded) return 0;
    if (!allocate_grid_fsurf(f, static_cast<int>(u.size()), static_cast<int>(v.size()))) return -1;
    std::vector<double> prev;
    // a row that cannot be evaluated ends the facets: every index stays valid
    for (size_t j = 0; j < v.size(); ++j)
        if (!add_row(b, id, u, v[j], static_cast<int>(j), &prev, f)) break;
    // Needed after a full grid too only in form: nfacets then equals the capacity and the loop
    // does nothing.
    release_unmade_facets(f);
    // a surface's facets belong to the surface
    mark_fsurf_facets_owner(f, id);
    return 0;
}

void set_facet_normal(OGL_Fsurf* f, int k)
{
    OGL_Facet& t = f->facets[k];
    // Preset result for the early returns below and for collinear or coincident points.
    t.normal[0] = 0.0, t.normal[1] = 0.0, t.normal[2] = 1.0;
    int idx[3];
    int got = 0;
    // Loops lie end to end in one array, each a count followed by its indices, so the next starts
    // 1 + n further on. Points may be drawn from a second loop if the first has fewer than three.
    for (int l = 0, at = 0; l < t.nloops && got < 3; ++l) {
        const int n = t.loops[at];
        for (int i = 0; i < n && got < 3; ++i) idx[got++] = t.loops[at + 1 + i];
        at += 1 + n;
    }
    if (got < 3) return;
    for (int i = 0; i < 3; ++i)
        if (idx[i] < 0 || idx[i] >= f->npts) return;
    auto P = [&](int i) {
        return Vec3{f->points[3 * i], f->points[3 * i + 1], f->points[3 * i + 2]};
    };
    Vec3 a, c, n;
    // Both edges start at the middle point. For (0,0), (1,0), (1,1) they are c = (0,1) and a =
    // (-1,0), and c x a points along +z.
    vec_sub(P(idx[2]), P(idx[1]), &c);
    vec_sub(P(idx[0]), P(idx[1]), &a);
    if (vec_cross_unit(c, a, &n, kNormalTol) == 0)
        t.normal[0] = n.x, t.normal[1] = n.y, t.normal[2] = n.z;
}

// Only facets below nfacets have their own arrays freed. As the counts stay, a record to be used
// again must be cleared afterwards.
void release_ogl_fsurf_arrays(OGL_Fsurf* f)
{
    for (int i = 0; f->facets && i < f->nfacets; ++i) {
        std::free(f->facets[i].loops);
        std::free(f->facets[i].vertex_normals);
    }
    std::free(f->facets);
    std::free(f->points);
    std::free(f->uv);
    f->facets = nullptr;
    f->points = nullptr;
    f->uv = nullptr;
}

// The fsol itself is triangulated in place, so the counts are read only after that call.
int add_fsol_to_fsurf(GCO_Fsol* fsol, OGL_Fsurf* f)
{
    if (!fsol || triangulate_fsol_polygons(fsol) != 0) return -1;
    const int np = fsol->npts, nf = fsol->nfac;
    // Growth is asked for only in the direction that lacks room, and then by the full number being
    // added, not just the shortfall.
    const int more_pts = f->npts + np > f->point_capacity ? np : 0;
    const int more_fac = f->nfacets + nf > f->facet_capacity ? nf : 0;
    if ((more_pts || more_fac) && grow_ogl_fsurf(f, more_pts, more_fac) != 0) return -1;
    const int base = f->npts;
    std::memcpy(&f->points[3 * base], fsol->points, sizeof(double) * 3 * np);
    // fsol points carry no (u,v): zero pairs
    std::memset(&f->uv[2 * base], 0, sizeof(double) * 2 * np);
    for (int i = 0; i < nf; ++i) {
        const Fsol_Facet& s = fsol->facets[i];
        const int n = s.loops ? s.loops[0] : 0;
        OGL_Facet& t = f->facets[f->nfacets + i];
        t = OGL_Facet{};
        t.nloops = 1;
        t.loops = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (1 + n)));
        if (!t.loops) return -1;
        t.loops[0] = n;
        // Indices are shifted past the points already held: with base = 10, the loop 3, 0, 1, 2
        // becomes 3, 10, 11, 12.
        for (int k = 0; k < n; ++k) t.loops[1 + k] = s.loops[1 + k] + base;
        t.normal[0] = s.normal.x, t.normal[1] = s.normal.y, t.normal[2] = s.normal.z;
    }
    f->npts += np;
    f->nfacets += nf;
    return 0;
}

int facet_pipe_primitive(GCO_Block* b, int id, OGL_Fsurf* f)
{
    if (id < 0 || id >= b->num_ents || b->gco_data[id].he_id < 0) return 0;
    GCO_Block pipe{};
    pipe.block_mode = GCO_BLOCK_BREP_COPY;
    if (convert_pipe_to_brep(&b->gco_data[id], b->gco_data, b->num_ents, &pipe.gco_data,
                             &pipe.num_ents) != 0) {
        run_status.write_status = RUN_STATUS_FAILED;
        print_error_message("Error in conversion of pipe primitive gco id %d\n", id);
        return 0;
    }
    // The conversion hands back only the slot array and its count, so the capacity is set to
    // match.
    pipe.max_ents = pipe.num_ents;
    // The brep sits in slot 0 and takes over the primitive's he_id, which facet_brep_into_fsurf
    // prints in its messages.
    pipe.gco_data[0].he_id = b->gco_data[id].he_id;
    if (facet_brep_into_fsurf(&pipe, 0, f) != 0) {
        // Since the return value stays 0, the write status is how a caller learns of the failure.
        run_status.write_status = RUN_STATUS_FAILED;
        print_error_message("Error in conversion of pipe primitive to facetted form gco id %d\n",
                            id);
    }
    free_gco_block(&pipe);
    return 0;
}

namespace {

// One surface block of a face appended to the brep's record; false when
// the record was emptied (a failed block without facets).
void facet_brep_block(GCO_Block* pb, Face_Ogl_Record* faces, int i,
                      const Solid_Edge_Ogl_Record* edges, OGL_Fsurf* f)
{
    OGL_Fsurf local;
    clear_ogl_fsurf(&local);
    Face_Ogl_Record copy = faces[i];
    const int status = facet_face_surface(pb, &copy, i, edges, &local);
    const int made = local.nfacets;
    // Status -2 with facets is a partial result worth keeping; -2 without facets is treated like
    // any other failure.
    if (status == 0 || (status == -2 && made > 0)) {
        if (add_facets_to_fsurf(&local, f) != 0)
            print_error_message("Error in addition of brep face facets to brep block\n");
        if (status == -2) {
            print_error_message("Errors in creation of OGL facetted definition of face %d surface "
                                "block %d\n",
                                i, faces[i].surfid);
            print_error_message("   ...continuing with partial facetting performed\n");
        }
    } else {
        // only this block is lost: the faces before it keep their facets
        print_info_message("Failure to create OGL facetted definition of face %d surface block "
                           "%d\n",
                           i, faces[i].surfid);
    }
    free_ogl_fsurf(&local);
}

// The face at position k of the brep into f. -1 when it cannot be extracted
// or its facet data cannot be built.
int facet_brep_face(GCO_Block* b, int brep_id, int k, int face_id, OGL_Fsurf* f)
{
    print_info_message("solid %d face [%d] gco_id %d miptr %d\n", brep_id, k, face_id,
                       face_id >= 0 && face_id < b->num_ents ? b->gco_data[face_id].he_id : -1);
    // Each face works in its own block, so preparation does not alter the slots of b.
    GCO_Block pb{};
    pb.block_mode = GCO_BLOCK_FACE_FACETS;
    int one = -1;
    if (extract_face_as_brep(b, face_id, 0, &pb, &one) != 0) {
        print_error_message("Error in face extract for ogl processing\n");
        free_gco_block(&pb);
        return -1;
    }
    // A thousandth of the facet tolerance, but at least 1e-5: a tolerance of 0.1 gives 1e-4, while
    // 0.001 or an unset negative one gives 1e-5.
    const double tol = std::max(1e-5, surf_facet_tol * 0.001);
    // The extracted face sits in the slot after its solid, hence one + 1. A failure here is
    // reported and the face still goes on to preparation.
    if (generate_face_edge_data(&pb, one + 1, tol, 1) != 0)
        print_error_message("Error in face curvelist creation for ogl\n");
    int rc = 0;
    if (prepare_brep_for_ogl(&pb, one) == 0) {
        Face_Ogl_Record* faces = nullptr;
        Solid_Edge_Ogl_Record* edges = nullptr;
        int nf = 0, ne = 0;
        // Order matters: the facet data is built first, and the work records are then loaded from
        // the prepared block.
        if (init_face_fsurf_grid(&pb, one) != 0 ||
            reinit_ogl_work_records(&pb, one, &faces, &edges, &nf, &ne) != 0) {
            rc = -1;
        } else {
            for (int i = 0; i < nf; ++i) facet_brep_block(&pb, faces, i, edges, f);
            print_info_message("face %d number of facets %d\n", k, f->nfacets);
            free_ogl_work_records(faces, edges, nf, ne);
        }
    }
    free_gco_block(&pb);
    return rc;
}

} // namespace

int facet_brep_into_fsurf(GCO_Block* b, int brep_id, OGL_Fsurf* f)
{
    if (brep_id < 0 || brep_id >= b->num_ents || !b->gco_data[brep_id].header ||
        !b->gco_data[brep_id].entity)
        return -1;
    const int he = b->gco_data[brep_id].he_id;
    print_info_message("Solid OGL conversion initialisation - brep solid %s %d gco id %d\n",
                       source_id_label, he, brep_id);
    const GCO_Brep* s = static_cast<GCO_Brep*>(b->gco_data[brep_id].entity);
    // The ids are copied out first, so the walk does not depend on the brep's own list while faces
    // are extracted from b.
    const std::vector<int> ids(s->faceid, s->faceid + brep_face_count(s));
    // The first face that returns an error ends the walk; facets of earlier faces stay in f.
    for (size_t k = 0; k < ids.size(); ++k)
        if (facet_brep_face(b, brep_id, static_cast<int>(k), ids[k], f) != 0) return -1;
    print_info_message("brep %d fsol points total %d  facets total %d\n", brep_id, f->npts,
                       f->nfacets);
    return 0;
}

// Overwrites the owner of the whole record, including facets appended earlier, so it suits a
// record whose facets share one owner.
void mark_fsurf_facets_owner(OGL_Fsurf* f, int id)
{
    for (int i = 0; f->facets && i < f->nfacets; ++i) f->facets[i].owner = id;
}
