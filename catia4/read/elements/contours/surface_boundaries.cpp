// Boundary pcurves of a psurface and its parameter-square face.
#include "catia4/read/elements/contours/surface_boundaries.h"

#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "maths/vecmath.h"

namespace {

// A side whose points lie closer than this (summed squares) is degenerate.
constexpr double DEGENERATE_SIDE_SQUARED = 0.001;
constexpr int SIDES = 4;
enum { IGES_LINE = 1 };

const double* net_point(const GCO_Psurface* ps, int row, int col)
{
    // A net point takes four values, x, y, z and weight, and is relative to the surface origin.
    return ps->rows[row] + 4 * col;
}

// The stored knots of one direction: the record's, or those its kind implies.
std::vector<double> direction_knots(const GCO_Psurface* ps, bool u)
{
    const int n = u ? ps->ncols : ps->nrows, d = u ? ps->degree_u : ps->degree_v;
    // A direction has points + degree - 1 knots, so 4 points of degree 3 take 6. Stored knots are
    // used for kind 'n' alone; other kinds, or a missing array, get uniform ones.
    std::vector<double> knots(n + d - 1 > 0 ? n + d - 1 : 0);
    const double* stored = u ? ps->uknots : ps->vknots;
    if (ps->kind == 'n' && stored)
        knots.assign(stored, stored + knots.size());
    else if (!knots.empty())
        make_uniform_knots(d, static_cast<int>(knots.size()), knots.data());
    return knots;
}

} // namespace

int surface_boundary_to_pcurve(const GCO_Psurface* ps, int side, GCO_Pcurve** out)
{
    *out = nullptr;
    if (!ps || !ps->rows || ps->ncols < 2 || ps->nrows < 2 || side < 0 || side >= SIDES) return -1;
    // Sides 0 to 3 are the first row, the last column, the last row and the first column. The last
    // two run backwards, so each side starts at the corner where the one before ended and the four
    // close into a loop.
    const bool along_u = side == 0 || side == 2, backwards = side >= 2;
    const int n = along_u ? ps->ncols : ps->nrows;
    const int fixed = side == 0 || side == 3 ? 0 : (along_u ? ps->nrows - 1 : ps->ncols - 1);
    const double o[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
    std::vector<double> points(4 * static_cast<size_t>(n));
    double origin[3] = {0, 0, 0}, spread = 0.0;
    for (int k = 0; k < n; ++k) {
        const int i = backwards ? n - 1 - k : k;
        const double* p = along_u ? net_point(ps, fixed, i) : net_point(ps, i, fixed);
        for (int q = 0; q < 3; ++q) {
            // The first point visited becomes the origin of the pcurve, so its own control point
            // is (0, 0, 0).
            if (k == 0) origin[q] = o[q] + p[q];
            points[4 * k + q] = o[q] + p[q] - origin[q];
            if (k > 0) {
                // Steps between neighbouring points are summed rather than the distance from end
                // to end, so a side that closes on itself still counts as a curve. A side shrunk
                // to one point sums to 0 and is refused; two points 0.03 apart give 0.0009 and are
                // refused too.
                const double step = points[4 * k + q] - points[4 * (k - 1) + q];
                spread += step * step;
            }
        }
        points[4 * k + 3] = p[3];
    }
    if (spread < DEGENERATE_SIDE_SQUARED) return -1;
    std::vector<double> knots = direction_knots(ps, along_u);
    if (knots.empty()) return -1;
    // Run backwards, the knots are mirrored with the points.
    if (backwards) {
        const double first = knots.front(), last = knots.back();
        std::vector<double> mirrored(knots.rbegin(), knots.rend());
        // Reversing the order alone would leave the knots descending. Reflecting them keeps the
        // range and turns the spacing round: 0, 0, 1, 3, 3 becomes 0, 0, 2, 3, 3.
        for (double& k : mirrored) k = first + last - k;
        knots.swap(mirrored);
    }
    const double extents[2] = {knots.front(), knots.back()};
    *out = create_pcurve(GCO_PCURVE_NURBS, along_u ? ps->degree_u : ps->degree_v, n, points.data(),
                         knots.data(), origin, 0, extents, 0, ps->rational, 0, 0, 0);
    return *out ? 0 : -1;
}

int create_parameter_square_face(GCO_Block* block, int solid, int surface, const int edges[4],
                                 const int directions[4], double u0, double u1, double v0,
                                 double v1, int* next)
{
    const int id = *next;
    // The face goes into the slot numbered *next, which must lie inside the block. A failure
    // return leaves both the block and *next unchanged.
    if (id < 0 || id >= block->max_ents) return -1;
    GCO_Face* face = create_face(GCO_FACE_FULL, solid, surface, 1, SIDES, 1);
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_FACE, 0, 'm', 'y', 'y', 'g');
    if (!face || !header) {
        free_face(&face);
        free_entity_header(&header);
        return -1;
    }
    face->nedges[0] = SIDES;
    // Corners and steps are in (u, v), in the same order as the sides of
    // surface_boundary_to_pcurve, so edges[k] should be the edge of side k. For u from 0 to 2 and
    // v from 0 to 1 the third edge starts at (2, 1) and steps (-2, 0).
    const double origins[SIDES][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const double steps[SIDES][2] = {{u1 - u0, 0}, {0, v1 - v0}, {u0 - u1, 0}, {0, v0 - v1}};
    const double knots[2] = {0.0, 1.0}, extents[2] = {0.0, 1.0};
    for (int k = 0; k < SIDES; ++k) {
        face->edgeptr[k] = edges[k];
        face->direction[k] = directions[k];
        const double points[8] = {0, 0, 0, 1, steps[k][0], steps[k][1], 0, 1};
        const double origin[3] = {origins[k][0], origins[k][1], 0.0};
        face->edgecurve[k] = create_pcurve(GCO_PCURVE_NURBS, 1, 2, points, knots, origin, 0,
                                           extents, 0, 0, 0, IGES_LINE, 0);
    }
    GCO_Data& slot = block->gco_data[id];
    slot.entity = face;
    slot.header = header;
    // The counter moves on once the slot is filled, so the face's index is the value *next had on
    // entry.
    ++*next;
    return 0;
}
