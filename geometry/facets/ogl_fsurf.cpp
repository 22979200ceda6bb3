/*
 * Resets, releases and measures facetted surfaces, whose facets own their loop and normal arrays.
 */
#include "geometry/facets/ogl_fsurf.h"

#include <cstdlib>

// Meant for a record that owns nothing yet: arrays still attached would be lost. The box is left
// alone.
void clear_ogl_fsurf(OGL_Fsurf* fsurf)
{
    if (fsurf == nullptr) return;
    fsurf->npts = 0;
    fsurf->nfacets = 0;
    fsurf->points = nullptr;
    fsurf->uv = nullptr;
    fsurf->facets = nullptr;
    fsurf->point_capacity = 0;
    fsurf->facet_capacity = 0;
}

void free_ogl_fsurf(OGL_Fsurf* fsurf)
{
    if (fsurf == nullptr) return;
    // The null test matters on a second call, because nfacets keeps its value.
    for (int32_t i = 0; fsurf->facets != nullptr && i < fsurf->nfacets; ++i) {
        std::free(fsurf->facets[i].loops);
        std::free(fsurf->facets[i].vertex_normals);
    }
    std::free(fsurf->facets);
    std::free(fsurf->points);
    std::free(fsurf->uv);
    fsurf->facets = nullptr;
    fsurf->points = nullptr;
    fsurf->uv = nullptr;
}

long ogl_facet_vertex_count(const OGL_Facet* facet)
{
    if (facet == nullptr || facet->loops == nullptr || facet->nloops <= 0) return 0;
    // Loops {3, 0, 1, 2, 3, 2, 1, 4} give 6.
    long pos = 0, vertices = 0;
    for (int32_t l = 0; l < facet->nloops; ++l) {
        int32_t count = facet->loops[pos];
        if (count > 0) vertices += count;
        pos += 1 + (count > 0 ? count : 0);
    }
    return vertices;
}
