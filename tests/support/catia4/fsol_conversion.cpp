/*
 * Turns one solid of a block into a facetted solid in separate steps that share a Conversion. The
 * order is prepare, estimate, edge_points, faces, check, fsol, since each step uses records,
 * counts or work arrays left by earlier ones. The bool steps return false on failure, while the
 * int steps pass on the status of the routine they call.
 */
#include "tests/support/catia4/fsol_conversion.h"

#include <algorithm>
#include <cstdlib>

#include "catia4/write/conversion/facetted_solids/fsol_building.h"
#include "catia4/write/conversion/facetted_solids/fsol_checks.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "geometry/facets/solid_prep/edge_facet_points.h"
#include "geometry/facets/solid_prep/face_uv_loops.h"

#include "geometry/face_prep/facet_settings.h"
namespace fsol_conversion {

// Saved before prepare overwrites the global tolerance, so the destructor can restore it even when
// prepare failed or never ran.
Conversion::Conversion() : saved_tol(surf_facet_tol) {}

Conversion::~Conversion()
{
    free_fsurf_work_arrays(&work);
    free_solid_ogl_records(&r);
    surf_facet_tol = saved_tol;
}

bool prepare(GCO_Block* block, int solid_id, double tol, Conversion* c)
{
    c->block = block;
    c->solid_id = solid_id;
    c->tol = tol;
    surf_facet_tol = tol;
    if (build_solid_ogl_records(block, solid_id, &c->r) != 0) return false;
    return facet_edge_curves(block, c->r.nedges, c->r.edges, &c->max_segs, &c->sum_segs) == 0;
}

void estimate(Conversion* c)
{
    // The segment total is the starting value; the estimate gets it by address and may change it.
    c->points = c->sum_segs;
    estimate_facetted_solid_size_catia(c->block, c->r.nedges, c->r.nfaces, c->r.edges, c->r.faces,
                                       c->tol, &c->points, &c->facets);
}

namespace {

// Edge arrays for the largest count the estimate settled on.
bool size_edge_arrays(Conversion* c)
{
    // Starting at 2 keeps max_segs at 1 or more. With counts of 5 and 9 as the largest, most is 9,
    // each uv array holds 36 doubles and max_segs becomes 8, replacing the value from prepare.
    int most = 2;
    for (int e = 0; e < c->r.nedges; ++e)
        most = std::max({most, c->r.edges[e].npts, c->r.edges[e].npts2});
    for (int e = 0; e < c->r.nedges; ++e) {
        Solid_Edge_Ogl_Record& s = c->r.edges[e];
        s.params = static_cast<double*>(std::calloc(most, sizeof(double)));
        s.ipts = static_cast<int32_t*>(std::calloc(most, sizeof(int32_t)));
        s.uv = static_cast<double*>(std::calloc(4 * static_cast<size_t>(most), sizeof(double)));
        if (s.params == nullptr || s.ipts == nullptr || s.uv == nullptr) return false;
    }
    c->max_segs = most - 1;
    return true;
}

} // namespace

bool edge_points(Conversion* c)
{
    // Edge arrays come first because the point calculation below fills them; estimates under 16
    // are raised to 16.
    if (!size_edge_arrays(c) ||
        alloc_fsurf_work_arrays(&c->work, std::max(c->points, 16), std::max(c->facets, 16),
                                2 * c->r.nedges) != 0)
        return false;
    return calc_solid_edge_points(c->block, c->max_segs, c->r.nedges, c->r.edges, c->r.nvertices,
                                  c->r.vertices, &c->work) == 0 &&
           create_face_uv_boundaries(c->block, c->r.faces, c->r.nfaces, c->r.edges, &c->work) == 0;
}

int faces(Conversion* c)
{
    // A face keeps -1 unless the facet routine writes its entry.
    c->first_facet.assign(c->r.nfaces, -1);
    return define_solid_face_facets_catia(c->block, c->r.faces, c->r.nfaces, c->r.edges, &c->work,
                                          c->first_facet.data());
}

int check(Conversion* c)
{
    return check_facetted_solid_catia(&c->work, c->sort_passes);
}

int fsol(Conversion* c)
{
    return create_fsol_from_facets_catia(&c->work, &c->block->gco_data[c->solid_id]);
}

} // namespace fsol_conversion
