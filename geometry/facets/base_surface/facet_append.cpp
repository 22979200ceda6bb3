/*
 * Appends a one-loop polygon to the work facets, storing the loop as its point count followed by
 * the point numbers and turning order and normal together when the sense is negative.
 */
#include "geometry/facets/base_surface/facet_append.h"

#include "geometry/facets/base_surface/facet_grid_crossings.h"

int add_polygon_facet(const int32_t* ids, int n, const double* normal, int sense,
                      Fsurf_Work_Arrays* work)
{
    if (n < 3) return 0;
    if (work->nfacets >= work->facet_capacity && grow_facet_list(work, 1) != 0) return -1;
    auto* loop = static_cast<int32_t*>(facet_malloc(sizeof(int32_t) * (n + 1)));
    // The facet count has not moved yet, so a failure here leaves the facet list's contents as
    // they were.
    if (loop == nullptr) return -1;
    loop[0] = n;
    for (int k = 0; k < n; ++k) loop[1 + k] = sense > 0 ? ids[k] : ids[n - 1 - k];
    Ogl_Work_Facet& f = work->facets[work->nfacets++];
    for (int c = 0; c < 3; ++c) f.normal[c] = sense * normal[c];
    f.nloops = 1;
    f.loops = loop;
    return 0;
}
