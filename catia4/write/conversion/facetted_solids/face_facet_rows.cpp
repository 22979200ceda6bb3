// Faces of three edges (rows from the base to the apex) and of four edges (rows between the
// first and third edge, placed by a blended interpolation of all four).
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "catia4/write/conversion/facetted_solids/face_edge_walks.h"
#include "catia4/write/conversion/facetted_solids/face_facets.h"
#include "catia4/write/conversion/facetted_solids/facet_primitives.h"
#include "catia4/write/conversion/facetted_solids/fsol_checks.h"
#include "catia4/write/conversion/facetted_solids/grid_facets.h"
#include "gco/store/gco_header.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/base_surface/facet_grid_crossings.h"
#include "runtime/messages.h"

namespace {

// Corners closer than this (squared, in (u,v)) meet.
constexpr double CORNER_GAP_SQUARED = 1e-6;

// The limit is on the squared distance, so corners up to 0.001 apart in (u,v) count as one. No
// square root is needed.
bool corners_meet(const double* p, const double* q)
{
    return (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) <= CORNER_GAP_SQUARED;
}

void print_rows(const std::vector<int>& Q, const std::vector<int>& R)
{
    for (const std::vector<int>* row : {&Q, &R}) {
        for (int id : *row) print_info_message(" %d ", id);
        print_info_message("\n");
    }
}

} // namespace

// The third edge E is the base, and the two sides S0 and S1 climb from its ends to a common apex.
// Each row joins matching points of the sides, so both need the same count g. Different counts or
// open corners pass the face to the grid facetting before a facet is added.
int facet_three_edge_face_catia(GCO_Block* block, Face_Ogl_Record* face, int face_index,
                                const Solid_Edge_Ogl_Record* edges, Fsurf_Work_Arrays* work)
{
    std::vector<Edge_Walk> walks;
    if (!face_edge_walks(face, face_index, edges, &walks) || walks.size() != 3) return -1;
    Edge_Walk &S0 = walks[0], &S1 = walks[1], &E = walks[2];
    if (solid_diags)
        print_info_message("3 edges %d %d %d\n", walk_curve(S0), walk_curve(S1), walk_curve(E));
    const int g = S0.n();
    if (S1.n() != g) return facet_face_on_grid_catia(block, face, face_index, edges, work);
    const int c = E.n();
    // In loop order S1 runs down from the apex to E's start. Reversed, S1(G) and S0(G) stand at
    // the same height and S1(0) meets E(0). The walk is a local copy, so the grid fallback still
    // sees the face as it was.
    S1.reverse();
    // Room for the worst case: g - 1 rows of c - 1 quadrilaterals, each perhaps split into two
    // triangles, and c - 2 new points on each of the g - 2 rows between base and apex.
    if (grow_facet_list(work, (2 * c - 2) * (g - 1)) != 0 ||
        grow_boundary_points(work, (c - 2) * std::max(g - 2, 0)) != 0)
        return -1;
    if (!corners_meet(S1.uv(0), E.uv(0)) || !corners_meet(S0.uv(g - 1), S1.uv(g - 1)) ||
        !corners_meet(S0.uv(0), E.uv(c - 1)))
        return facet_face_on_grid_catia(block, face, face_index, edges, work);
    const int s = face->dirn;
    std::vector<int> Q = E.ids(), R(c);
    std::vector<double> uv(2 * static_cast<size_t>(std::max(c - 2, 0)));
    for (int G = 1; G <= g - 1; ++G) {
        const double K = static_cast<double>(G) / (g - 1);
        if (G < g - 1) {
            for (int i = 1; i <= c - 2; ++i) {
                const double p = static_cast<double>(i) / (c - 1);
                // A row is the straight line in (u,v) between S1(G) and S0(G), plus the base's
                // deviation from its own chord, which fades by 1 - K towards the apex. With g = 5,
                // row 1 keeps three quarters of that deviation. With c = 5, position 1 lies a
                // quarter of the way from S1 to S0.
                for (int k = 0; k < 2; ++k)
                    uv[2 * (i - 1) + k] =
                        (1.0 - K) * (E.uv(i)[k] - ((1.0 - p) * E.uv(0)[k] + p * E.uv(c - 1)[k])) +
                        (1.0 - p) * S1.uv(G)[k] + p * S0.uv(G)[k];
            }
            if (add_surface_points_catia(block, face->surfid, c - 2, uv.data(), 0, R.data() + 1,
                                         work) != 0)
                return -1;
            // The row ends are the edges' own ids, not new points, so the neighbouring faces use
            // the same points and no gap opens.
            R[0] = S1.id(G);
            R[c - 1] = S0.id(G);
        } else {
            // The last row shrinks to the apex: all its entries are the one id, and the row below
            // closes onto it with triangles instead of quadrilaterals.
            std::fill(R.begin(), R.end(), S0.id(g - 1));
        }
        if (solid_diags) print_rows(Q, R);
        for (int k = 0; k <= c - 2; ++k) {
            if (G < g - 1)
                add_quad_facet_catia(work, Q[k], Q[k + 1], R[k + 1], R[k], s);
            else
                add_triangle_facet_catia(work, Q[k], Q[k + 1], R[k], s);
        }
        Q = R;
    }
    return 0;
}

namespace {

// Runs from 0 to 1 with zero slope at both ends, so a side's influence levels off at the opposite
// sides. For example 0.25 gives 0.15625 and 0.5 gives 0.5.
double blend(double x)
{
    return x * x * (3.0 - 2.0 * x);
}

// The four sides of a four-edge face, B and T running from L to R, L and R from B to T.
struct Four_Sides {
    // These refer to the caller's walks, which must outlive this struct and already be turned the
    // same way in pairs. The vectors hold the chord-length parameters of the walks as they then
    // run.
    const Edge_Walk &B, &R, &T, &L;
    std::vector<double> sB, sT, tL, tR;
};

// The (u,v) of row j, position i, by the blended (Coons) interpolation of the sides.
void coons_uv(const Four_Sides& f, int i, int j, double* uv)
{
    const int c = f.B.n();
    const double ds = f.sT[i] - f.sB[i], dt = f.tR[j] - f.tL[j];
    // Position i joins sB[i] on B to sT[i] on T, and row j joins tL[j] on L to tR[j] on R. This
    // solves s = sB + ds * t and t = tL + dt * s for their crossing. With sB 0.2, sT 0.4, tL 0.4
    // and tR 0.6, s is 0.28 / 0.96, about 0.292, and t about 0.458.
    const double s = (f.sB[i] + ds * f.tL[j]) / (1.0 - ds * dt);
    const double t = f.tL[j] + s * dt;
    const double sg = blend(s), ta = blend(t);
    // The blend between B and T plus the blend between L and R counts the four corners twice, so
    // the blend of the corners alone is subtracted.
    for (int k = 0; k < 2; ++k)
        uv[k] = (1.0 - ta) * f.B.uv(i)[k] + ta * f.T.uv(i)[k] + (1.0 - sg) * f.L.uv(j)[k] +
                sg * f.R.uv(j)[k] -
                (1.0 - ta) * ((1.0 - sg) * f.B.uv(0)[k] + sg * f.B.uv(c - 1)[k]) -
                ta * ((1.0 - sg) * f.T.uv(0)[k] + sg * f.T.uv(c - 1)[k]);
}

std::vector<double> chord_params(const Edge_Walk& w)
{
    const std::vector<double> uv = w.uvs();
    std::vector<double> p(w.n());
    chord_length_params_2d(uv.data(), p.data(), w.n());
    return p;
}

// The face's rows of quadrilaterals. -1 when a row's points cannot be made.
int four_edge_rows(GCO_Block* block, const Face_Ogl_Record* face, const Four_Sides& f,
                   Fsurf_Work_Arrays* work)
{
    const int c = f.B.n(), a = f.R.n(), s = face->dirn;
    std::vector<int> Q = f.B.ids(), N(c);
    std::vector<double> uv(2 * static_cast<size_t>(std::max(c - 2, 0)));
    for (int j = 1; j <= a - 1; ++j) {
        if (j < a - 1) {
            // Only the c - 2 inner positions are computed. The row's ends come from L and R below,
            // and the last row is T itself, which keeps the edge points shared with the
            // neighbouring faces.
            for (int i = 1; i <= c - 2; ++i) coons_uv(f, i, j, uv.data() + 2 * (i - 1));
            if (add_surface_points_catia(block, face->surfid, c - 2, uv.data(), 0, N.data() + 1,
                                         work) != 0)
                return -1;
            N[0] = f.L.id(j);
            N[c - 1] = f.R.id(j);
        } else {
            N = f.T.ids();
        }
        if (solid_diags) print_rows(Q, N);
        for (int k = 0; k <= c - 2; ++k)
            add_quad_facet_catia(work, Q[k], Q[k + 1], N[k + 1], N[k], s);
        Q = N;
    }
    return 0;
}

// Facets from `first` on taken back, with the points from `points` on.
void take_back(Fsurf_Work_Arrays* work, int points, int first)
{
    // The loop lists belong to the facets, so they are freed before the count drops, as nothing
    // would refer to them afterwards. The capacity of the arrays stays.
    for (int i = first; i < work->nfacets; ++i) {
        std::free(work->facets[i].loops);
        work->facets[i].loops = nullptr;
    }
    work->nfacets = first;
    work->npts = points;
}

} // namespace

int facet_four_edge_face_catia(GCO_Block* block, Face_Ogl_Record* face, int face_index,
                               const Solid_Edge_Ogl_Record* edges, Fsurf_Work_Arrays* work)
{
    // Remembered before anything is appended, so that a rejected result can be removed exactly.
    const int points0 = work->npts, facets0 = work->nfacets;
    std::vector<Edge_Walk> walks;
    if (!face_edge_walks(face, face_index, edges, &walks) || walks.size() != 4) return -1;
    Edge_Walk &B = walks[0], &R = walks[1], &T = walks[2], &L = walks[3];
    if (solid_diags)
        print_info_message("4 edges %d %d %d %d\n", walk_curve(B), walk_curve(R), walk_curve(T),
                           walk_curve(L));
    const int c = B.n(), a = R.n();
    if (L.n() != a || T.n() != c)
        return facet_face_on_grid_catia(block, face, face_index, edges, work);
    // In loop order T runs from R back to L, and L from T back to B. Both are turned before the
    // corner tests and the chord parameters, which rely on equal positions facing each other.
    T.reverse();
    L.reverse();
    if (grow_facet_list(work, (2 * a - 2) * (c - 1)) != 0 ||
        grow_boundary_points(work, std::max(a - 2, 0) * std::max(c - 2, 0)) != 0)
        return -1;
    if (face->surface_type == GCO_SREVOLUTION &&
        (!corners_meet(B.uv(c - 1), R.uv(0)) || !corners_meet(L.uv(a - 1), T.uv(0)) ||
         !corners_meet(R.uv(a - 1), T.uv(c - 1)) || !corners_meet(B.uv(0), L.uv(0))))
        return facet_face_on_grid_catia(block, face, face_index, edges, work);
    const Four_Sides f{
        B, R, T, L, chord_params(B), chord_params(T), chord_params(L), chord_params(R)};
    if (four_edge_rows(block, face, f, work) != 0) return -1;
    // One failing facet rejects the whole face. The rows are removed first, so the grid facetting
    // starts from the counts found on entry and the face is not covered twice.
    for (int i = facets0; i < work->nfacets; ++i)
        if (check_one_facet_catia(work, i) != 0) {
            take_back(work, points0, facets0);
            return facet_face_on_grid_catia(block, face, face_index, edges, work);
        }
    return 0;
}
