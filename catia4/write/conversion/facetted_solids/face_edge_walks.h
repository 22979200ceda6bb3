// The edges of a face as its facet definitions walk them (face_facets.h).
#pragma once

#include <vector>

#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "geometry/facets/facet_work.h"

// One edge of the face in loop order: its k-th point in walking order, catia id and (u,v) on the
// face.
struct Edge_Walk {
    const Solid_Edge_Ogl_Record* e = nullptr;
    Boundary_Edge b{};
    int n() const { return e->npts; }
    int at(int k) const { return b.first + b.direction * k; }
    int id(int k) const { return e->ipts[at(k)]; }
    const double* uv(int k) const { return e->uv + b.uv_offset + 2 * at(k); }
    void reverse()
    {
        b.direction = -b.direction;
        b.first = b.direction == 1 ? 0 : e->npts - 1;
    }
    std::vector<int> ids() const
    {
        std::vector<int> row(n());
        for (int k = 0; k < n(); ++k) row[k] = id(k);
        return row;
    }
    std::vector<double> uvs() const
    {
        std::vector<double> row(2 * static_cast<size_t>(n()));
        for (int k = 0; k < n(); ++k) row[2 * k] = uv(k)[0], row[2 * k + 1] = uv(k)[1];
        return row;
    }
};

// The face's edges sorted into walks (sort_face_boundary_edges); false when they cannot be.
bool face_edge_walks(const Face_Ogl_Record* face, int face_index,
                     const Solid_Edge_Ogl_Record* edges, std::vector<Edge_Walk>* out);

// The gco id of the curve of each walk's edge, for the definitions' diagnostics lines.
inline int walk_curve(const Edge_Walk& w)
{
    return w.e->curve_id;
}
