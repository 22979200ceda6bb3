/*
 * Provides the small pieces that the symbol's arrows and its facetted plane are built from: an
 * orthonormal text frame, one triangular facet, and the graphics entry that ties a facetted solid
 * to its symbol. They share no state. Those that modify a record do everything that can fail
 * first, so a failure leaves the caller's data usable.
 */
#include "nx/read/views/cutting_plane_frames.h"

#include <cmath>

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_intersect.h"
#include "maths/vecmath.h"
#include "nx/read/reader_environment.h"

namespace {

constexpr double FACET_NORMAL_MIN_LENGTH = 1e-6;
constexpr int32_t FACET_ONE_LOOP = 1;
constexpr int32_t TRIANGLE_VERTICES = 3;
constexpr double PLANE_GRAPHICS_LINE_WIDTH = -1.0;

Vec3 point_of(const GCO_Fsol* fsol, int k)
{
    const double* p = fsol->points + 3 * k;
    return {p[0], p[1], p[2]};
}

// Indices run from 0 to n - 1, so an empty solid (n = 0) accepts none.
bool inside(int k, int n)
{
    return k >= 0 && k < n;
}

} // namespace

// For p0 = (0, 0, 0), p1 = (2, 0, 0), p2 = (0, 0, 3), u is (1, 0, 0), v is (0, 0, 1) and w is (0,
// -1, 0), so matrix reads 1 0 0, 0 0 1, 0 -1 0.
int text_frame_from_3_points(const double p0[3], const double p1[3], const double p2[3],
                             double matrix[9])
{
    GCO_Plane* plane = nullptr;
    if (create_3pt_plane(p0, p1, p2, &plane) != 0 || plane == nullptr) return -1;
    if (nx_read_debugging()) print_plane(plane);
    Vec3 w;
    vec_cross(plane->uvec, plane->vvec, &w);
    // Columns u, v, w, made orthonormal again, handed back transposed: rows u, v, w.
    Mat3 m;
    for (int r = 0; r < 3; ++r) {
        m.m[r][0] = plane->uvec[r];
        m.m[r][1] = plane->vvec[r];
        m.m[r][2] = w[r];
    }
    // The plane belongs to this function and is no longer needed once its axes are copied into m.
    free_plane(&plane);
    mat3_orthonormalise(&m);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) matrix[3 * r + c] = m.m[c][r];
    return 1;
}

int set_fsol_facet_normal(GCO_Fsol* fsol, int facet, int b, int c, int d)
{
    if (fsol == nullptr || fsol->facets == nullptr || fsol->points == nullptr ||
        !inside(facet, fsol->nfac) || !inside(b, fsol->npts) || !inside(c, fsol->npts) ||
        !inside(d, fsol->npts))
        return -1;
    const Vec3 pb = point_of(fsol, b), pc = point_of(fsol, c), pd = point_of(fsol, d);
    const Vec3 e1{pc.x - pb.x, pc.y - pb.y, pc.z - pb.z}, e2{pd.x - pb.x, pd.y - pb.y, pd.z - pb.z};
    Vec3 n;
    vec_cross(e1, e2, &n);
    const double length = vec_length(n);
    // The length is twice the triangle's area: sides of 2 and 3 at a right angle give 6. Written
    // as a negated test so that a length that is not a number fails too.
    if (!(length > FACET_NORMAL_MIN_LENGTH)) return -1;
    auto* loops = static_cast<int32_t*>(gco_malloc(4 * sizeof(int32_t)));
    if (loops == nullptr) return -1;
    // A loop list starts with its vertex count, followed by that many point indices.
    loops[0] = TRIANGLE_VERTICES, loops[1] = b, loops[2] = c, loops[3] = d;
    Fsol_Facet& f = fsol->facets[facet];
    // The old list is released only now that its replacement exists, so running out of memory
    // keeps the facet whole.
    gco_free(f.loops);
    f.loops = loops;
    f.nloops = FACET_ONE_LOOP;
    f.normal = {n.x / length, n.y / length, n.z / length};
    return 0;
}

// Only the solid's id is recorded here, so the solid itself stays owned by its block slot.
int add_fsol_graphics_to_dim2(GCO_Dimension2* symbol, int fsol_id, int colour)
{
    if (symbol == nullptr) return 0;
    auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
    if (g == nullptr || !grow_dim2_graphics(symbol, 1)) {
        gco_free(g);
        return 0;
    }
    g->type = DIM2_ROLE_RENDER;
    g->sub_type = DIM2_GEOM_FSOL;
    g->dim_graphics.dim_fsol = fsol_id;
    g->visible = DRAFT_YES;
    g->colour = colour;
    g->line_font = LINE_FONT_SOLID;
    g->line_density = LINE_DENSITY_NORMAL;
    g->line_width = PLANE_GRAPHICS_LINE_WIDTH;
    symbol->graphics[symbol->ngraphics++] = g;
    return 1;
}
