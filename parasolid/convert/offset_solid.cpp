/*
 * Turns an offset primitive into a closed solid in a new conversion block, choosing the route by
 * the type of the base: a face goes to offset_face_to_brep, a spline surface is handled here. The
 * surface is brought into Bezier form and offset twice; each Bezier patch becomes a face on both
 * offsets, and ruled side faces close the open boundaries. A Grid derives the slot numbers from
 * span counts and closed flags before anything is built, so records can refer to slots that are
 * filled later. The builders stop at the first failure, and offset_psurface_to_brep then frees the
 * whole block.
 */
#include "parasolid/convert/offset_solid.h"

#include <cmath>
#include <vector>

#include "gco/store/conversion/conversion_block.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/surface_box.h"
#include "parasolid/convert/convert_common.h"
#include "parasolid/convert/offset_surfaces.h"
#include "runtime/messages.h"

using namespace convert;

namespace {

constexpr char kUsageNormal = 'n';

// The block of a psurface base: grid columns C and rows R (the seam not repeated in the layout's
// closed direction), the face, edge and vertex counts and the first slot of each run.
struct Grid {
    // Both offsets must have the net size of the base, since p, q and ncols are used to index
    // either of them. They are owned by offset_psurface_to_brep.
    const GCO_Psurface* s[2] = {nullptr, nullptr};
    int p = 0, q = 0, nu = 0, nv = 0, ncols = 0;
    bool cu = false, cv = false;
    // F, E and V are counts, Es is the number of edges on one offset surface, and E0 and V0 are
    // the first edge and vertex slots.
    int C = 0, R = 0, F = 0, E = 0, V = 0, Es = 0, E0 = 0, V0 = 0;
    int sides = 0; // first side face index

    // Face indices run over the patches of the first offset, those of the second, then the side
    // faces; face_slot turns an index into a slot.
    int patch(int k, int i, int j) const { return k * nu * nv + j * nu + i; }
    // Side faces by boundary: 0 v-min, 1 v-max (one per u span), 2 u-min, 3 u-max (per v span).
    int side(int b, int span) const
    {
        // A closed direction has no boundary, so just two of the four runs exist and they are
        // packed from sides on. In an open grid with nu = 2, nv = 1 and sides = 4, v-min has faces
        // 4 and 5, v-max 6 and 7, u-min 8 and u-max 9.
        if (cv) return sides + (b - 2) * nv + span;
        if (cu) return sides + b * nu + span;
        return b < 2 ? sides + b * nu + span : sides + 2 * nu + (b - 2) * nv + span;
    }
    // In a closed direction the last grid line is the first one again, so both must give the same
    // edge and vertex slots.
    int wrap_i(int i) const { return cu && i == nu ? 0 : i; }
    int wrap_j(int j) const { return cv && j == nv ? 0 : j; }
    int u_edge(int k, int j, int i) const { return E0 + k * Es + wrap_j(j) * nu + i; }
    // On each surface the R * nu edges along u come first, then the nv * C edges along v. Cross
    // edges follow both surfaces at E0 + 2 * Es.
    int v_edge(int k, int j, int i) const { return E0 + k * Es + R * nu + j * C + wrap_i(i); }
    int vertex(int k, int i, int j) const { return V0 + k * R * C + wrap_j(j) * C + wrap_i(i); }
    int face_slot(int f) const { return 2 * f + 2; }
    bool on_boundary(int i, int j) const
    {
        const bool ui = !cu && (i == 0 || i == nu), vj = !cv && (j == 0 || j == nv);
        return cv ? ui : (cu ? vj : ui || vj);
    }
};

void lay_out(Grid* g)
{
    // An open direction has one more grid line than spans. The open boundary has as many points as
    // spans, so boundary counts both side faces and cross edges. For an open grid with nu = 2 and
    // nv = 1: C = 3, R = 2, F = 10, Es = 7, E = 20 and V = 12, which gives V - E + F = 2 as a
    // simple closed solid needs. E0 is 21, V0 is 61, and the block has 73 slots.
    g->C = g->nu + (g->cu ? 0 : 1);
    g->R = g->nv + (g->cv ? 0 : 1);
    const int boundary = g->cv ? 2 * g->nv : (g->cu ? 2 * g->nu : 2 * (g->nu + g->nv));
    g->sides = 2 * g->nu * g->nv;
    g->F = g->sides + boundary;
    g->Es = g->R * g->nu + g->nv * g->C;
    g->E = 2 * g->Es + boundary;
    g->V = 2 * g->R * g->C;
    g->E0 = 2 * g->F + 1;
    g->V0 = g->E0 + 2 * g->E;
}

// Cross edges in their order: open row 0, row nv, column 0 and column nu without the corners;
// closed in v columns 0 and nu; closed in u rows 0 and nv.
std::vector<std::pair<int, int>> cross_points(const Grid& g)
{
    std::vector<std::pair<int, int>> pts;
    if (!g.cv) {
        const int last = g.cu ? g.nu - 1 : g.nu;
        for (int j : {0, g.nv})
            for (int i = 0; i <= last; ++i) pts.push_back({i, j});
    }
    if (!g.cu) {
        // The rows of an open grid already include the corners, so its columns run from 1 to nv -
        // 1 and add nothing when nv is 1.
        const int lo = g.cv ? 0 : 1, hi = g.cv ? g.nv - 1 : g.nv - 1;
        for (int i : {0, g.nu})
            for (int j = lo; j <= hi; ++j) pts.push_back({i, j});
    }
    return pts;
}

int cross_edge(const Grid& g, int i, int j)
{
    // The slot follows from the position in cross_points, the same order in which
    // build_cross_edges fills them. The result 0, which is the brep's slot, means that the point
    // is not on an open boundary.
    const auto pts = cross_points(g);
    for (size_t k = 0; k < pts.size(); ++k)
        if (pts[k].first == g.wrap_i(i) && pts[k].second == g.wrap_j(j))
            return g.E0 + 2 * g.Es + (int)k;
    return 0;
}

Vec3 net_abs(const GCO_Psurface* s, int col, int row)
{
    return add(s->origin, at(s->rows[row] + 4 * col));
}
Vec3 grid_point(const Grid& g, int k, int i, int j)
{
    // In Bezier form the net points at multiples of the degrees lie on the surface, so patch
    // corners are read straight from the net.
    return net_abs(g.s[k], g.p * g.wrap_i(i), g.q * g.wrap_j(j));
}

// The pcurve of degree+1 net points from start (counted row by row) stepping by step.
GCO_Pcurve* extract_net_curve(const GCO_Psurface* s, int start, int step, int degree)
{
    std::vector<double> poles(4 * (size_t)(degree + 1)), knots(2 * (size_t)degree);
    // Step 1 runs along u and step ncols along v. With 7 columns and degree 3, start 24 and step 1
    // give row 3, columns 3 to 6, while start 3 and step 7 give column 3, rows 0 to 3. Poles are
    // stored relative to the first one, which becomes the origin, and weights are carried over.
    const Vec3 O = net_abs(s, start % s->ncols, start / s->ncols);
    for (int k = 0; k <= degree; ++k) {
        const int idx = start + k * step;
        const double* P = s->rows[idx / s->ncols] + 4 * (idx % s->ncols);
        const Vec3 A = sub(add(s->origin, at(P)), O);
        poles[4 * k] = A.x, poles[4 * k + 1] = A.y, poles[4 * k + 2] = A.z, poles[4 * k + 3] = P[3];
    }
    for (int k = 0; k < degree; ++k) knots[k] = 0.0, knots[degree + k] = 1.0;
    const double origin[3] = {O.x, O.y, O.z}, extents[2] = {0.0, 1.0};
    return create_pcurve(GCO_PCURVE_NURBS, degree, degree + 1, poles.data(), knots.data(), origin,
                         0, extents, 0, 0, 0, 0, 0);
}

const double kUnitSquare[8] = {0, 0, 1, 0, 1, 1, 0, 1};
// The loop goes once round the unit square, but opposite edges run the same way, with rising u or
// v, so the third and fourth are traversed backwards.
const int kLoopDirs[4] = {1, 1, -1, -1};

GCO_Face* unit_square_face(int surface, int dirn, const int* edges)
{
    GCO_Face* f = one_loop_face(0, surface, dirn, 4, edges, kLoopDirs);
    if (f != nullptr && !set_polygon_uv_lines(f, 4, kUnitSquare)) free_face(&f);
    return f;
}

GCO_Psurface* net_psurface(const GCO_Psurface* like, int p, int q, int nc, int nr,
                           const std::vector<double>& net, const Vec3& O)
{
    // A single Bezier patch over the unit square needs degree knots at 0 and degree knots at 1 in
    // each direction. The poles in net are relative to O.
    std::vector<double> uk(2 * (size_t)p), vk(2 * (size_t)q);
    for (int k = 0; k < p; ++k) uk[k] = 0.0, uk[p + k] = 1.0;
    for (int k = 0; k < q; ++k) vk[k] = 0.0, vk[q + k] = 1.0;
    const double origin[3] = {O.x, O.y, O.z};
    return create_psurface(GCO_PSURFACE_NURBS, p, q, nc, nr, net.data(), 0.0, uk.data(), vk.data(),
                           origin, (int)like->uniform_u, (int)like->uniform_v, (int)like->rational,
                           0, 0, (int)like->iges_type, (int)like->planar);
}

int place_pair(GCO_Data* out, int face_index, GCO_Psurface* s, GCO_Face* f)
{
    // Takes over both records: either both go into the block or both are freed, so callers can
    // pass results that may be null.
    if (s == nullptr || f == nullptr) {
        if (s != nullptr) free_psurface(&s);
        if (f != nullptr) free_face(&f);
        return -1;
    }
    place_conversion_record(out, 2 * face_index + 1, GCO_PSURFACE, s);
    place_conversion_record(out, 2 * face_index + 2, GCO_FACE, f);
    return 0;
}

int make_patch_face(const Grid& g, int k, int i, int j, GCO_Data* out)
{
    const GCO_Psurface* S = g.s[k];
    std::vector<double> net;
    // Neighbouring patches share their border poles: in degree 3, patch i = 0 takes columns 0 to 3
    // and patch i = 1 takes 3 to 6.
    for (int r = g.q * j; r <= g.q * j + g.q; ++r)
        for (int c = g.p * i; c <= g.p * i + g.p; ++c)
            net.insert(net.end(), S->rows[r] + 4 * c, S->rows[r] + 4 * c + 4);
    const int f = g.patch(k, i, j);
    // The edges at v = 0, u = 1, v = 1 and u = 0, matching the corners of kUnitSquare.
    const int edges[4] = {g.u_edge(k, j, i), g.v_edge(k, j, i + 1), g.u_edge(k, j + 1, i),
                          g.v_edge(k, j, i)};
    return place_pair(out, f, net_psurface(S, g.p, g.q, g.p + 1, g.q + 1, net, S->origin),
                      unit_square_face(g.face_slot(f) - 1, k == 0 ? -1 : 1, edges));
}

// The side face along a stretch of n = degree + 1 net points from start stepping by step: S1's
// points in row 0, S2's in row 1, relative to S1's first; edges S1's, far cross, S2's, near cross.
int make_side_face(const Grid& g, int start, int step, int degree, int f, int dirn,
                   const int* edges, GCO_Data* out)
{
    const GCO_Psurface *S1 = g.s[0], *S2 = g.s[1];
    const Vec3 O = net_abs(S1, start % g.ncols, start / g.ncols);
    std::vector<double> net;
    for (const GCO_Psurface* S : {S1, S2})
        for (int k = 0; k <= degree; ++k) {
            const int idx = start + k * step;
            const double* P = S->rows[idx / g.ncols] + 4 * (idx % g.ncols);
            // The two offsets have their own origins, so a pole is made absolute before O is taken
            // off.
            const Vec3 A = sub(add(S->origin, at(P)), O);
            net.insert(net.end(), {A.x, A.y, A.z, P[3]});
        }
    return place_pair(out, f, net_psurface(S1, degree, 1, degree + 1, 2, net, O),
                      unit_square_face(g.face_slot(f) - 1, dirn, edges));
}

int build_side_faces(const Grid& g, GCO_Data* out)
{
    // Turns the side faces outwards. Take u along x, v along y and the second offset above the
    // first in z. At v-min the side surface runs along x and then z, and the cross product of x
    // and z is -y, which points out (1); at v-max the same normal points in (-1). At u-min y and z
    // give x, which points in, and at u-max it points out.
    static const int kDirn[4] = {1, -1, -1, 1};
    for (int b = 0; b < 4; ++b) {
        const bool u_side = b >= 2;
        if ((u_side && g.cu) || (!u_side && g.cv)) continue;
        const int spans = u_side ? g.nv : g.nu;
        for (int s = 0; s < spans; ++s) {
            int start = 0, step = 0, degree = 0, edges[4];
            if (u_side) {
                const int i = b == 2 ? 0 : g.nu;
                start = g.q * s * g.ncols + g.p * i, step = g.ncols, degree = g.q;
                // At the last span of a closed v direction s + 1 equals nv, which cross_edge wraps
                // back to row 0.
                const int e[4] = {g.v_edge(0, s, i), cross_edge(g, i, s + 1), g.v_edge(1, s, i),
                                  cross_edge(g, i, s)};
                std::copy(e, e + 4, edges);
            } else {
                const int j = b == 0 ? 0 : g.nv;
                start = g.q * j * g.ncols + g.p * s, step = 1, degree = g.p;
                const int e[4] = {g.u_edge(0, j, s), cross_edge(g, s + 1, j), g.u_edge(1, j, s),
                                  cross_edge(g, s, j)};
                std::copy(e, e + 4, edges);
            }
            if (make_side_face(g, start, step, degree, g.side(b, s), kDirn[b], edges, out) != 0)
                return -1;
        }
    }
    return 0;
}

int place_edge(const Grid& g, GCO_Data* out, int edge, int type, void* curve, int f0, int f1,
               int v0, int v1)
{
    if (curve == nullptr) return -1;
    // The curve sits E slots after its edge. It is placed first, so that it is released with the
    // block if the edge cannot be made. f0 and f1 are face indices, not slots.
    place_conversion_record(out, edge + g.E, type, curve);
    const int32_t faces[2] = {g.face_slot(f0), g.face_slot(f1)}, verts[2] = {v0, v1};
    GCO_Edge* e = create_edge(GCO_EDGE_FULL, edge + g.E, 2, faces, verts);
    if (e == nullptr) return -1;
    place_conversion_record(out, edge, GCO_EDGE, e);
    return 0;
}

// The faces either side of a grid line: the patch of the span before (or the side face of the
// open boundary, or the last span across the seam) and the patch of the span after.
int face_before(const Grid& g, int k, int line, int span, bool u_line)
{
    // For an edge along u the grid lines are rows, counted in v spans, so line and span change
    // places in the calls to patch.
    const int spans = u_line ? g.nv : g.nu;
    const bool closed = u_line ? g.cv : g.cu;
    if (line > 0) return u_line ? g.patch(k, span, line - 1) : g.patch(k, line - 1, span);
    if (closed) return u_line ? g.patch(k, span, spans - 1) : g.patch(k, spans - 1, span);
    return g.side(u_line ? 0 : 2, span);
}
int face_after(const Grid& g, int k, int line, int span, bool u_line)
{
    const int spans = u_line ? g.nv : g.nu;
    // In a closed direction line stays below spans, because R or C equals the span count there, so
    // the side face is taken on open boundaries only.
    if (line < spans) return u_line ? g.patch(k, span, line) : g.patch(k, line, span);
    return g.side(u_line ? 1 : 3, span);
}

int build_surface_edges(const Grid& g, int k, GCO_Data* out)
{
    // R and C leave out the repeated seam line, so a seam edge is made once, from row or column 0,
    // and serves the last patch as well.
    for (int j = 0; j < g.R; ++j)
        for (int i = 0; i < g.nu; ++i)
            if (place_edge(g, out, g.u_edge(k, j, i), GCO_PCURVE,
                           extract_net_curve(g.s[k], g.q * j * g.ncols + g.p * i, 1, g.p),
                           face_before(g, k, j, i, true), face_after(g, k, j, i, true),
                           g.vertex(k, i, j), g.vertex(k, i + 1, j)) != 0)
                return -1;
    for (int j = 0; j < g.nv; ++j)
        for (int i = 0; i < g.C; ++i)
            if (place_edge(g, out, g.v_edge(k, j, i), GCO_PCURVE,
                           extract_net_curve(g.s[k], g.q * j * g.ncols + g.p * i, g.ncols, g.q),
                           face_before(g, k, i, j, false), face_after(g, k, i, j, false),
                           g.vertex(k, i, j), g.vertex(k, i, j + 1)) != 0)
                return -1;
    return 0;
}

// The two side faces that meet at a boundary grid point.
void cross_faces(const Grid& g, int i, int j, int* f0, int* f1)
{
    const bool row_side = !g.cv && (j == 0 || j == g.nv);
    const bool col_side = !g.cu && (i == 0 || i == g.nu);
    // With nu = 2 and nv = 1, the corner (2, 0) gives side(0, 1) = 5 and side(3, 0) = 9.
    if (row_side && col_side) { // corner of an open surface
        *f0 = g.side(j == 0 ? 0 : 1, i == 0 ? 0 : g.nu - 1);
        *f1 = g.side(i == 0 ? 2 : 3, j == 0 ? 0 : g.nv - 1);
    } else if (row_side) {
        // Away from the corners i is 0 only when u is closed, and the face before is then that of
        // the last span, across the seam.
        const int b = j == 0 ? 0 : 1;
        *f0 = g.side(b, i == 0 ? g.nu - 1 : i - 1);
        *f1 = g.side(b, i);
    } else {
        const int b = i == 0 ? 2 : 3;
        *f0 = g.side(b, j == 0 ? g.nv - 1 : j - 1);
        *f1 = g.side(b, j);
    }
}

int build_cross_edges(const Grid& g, GCO_Data* out)
{
    const auto pts = cross_points(g);
    for (size_t k = 0; k < pts.size(); ++k) {
        const int i = pts[k].first, j = pts[k].second;
        int f0 = 0, f1 = 0;
        cross_faces(g, i, j, &f0, &f1);
        if (place_edge(g, out, g.E0 + 2 * g.Es + (int)k, GCO_STRING,
                       segment_string(grid_point(g, 0, i, j), grid_point(g, 1, i, j)), f0, f1,
                       g.vertex(0, i, j), g.vertex(1, i, j)) != 0)
            return -1;
    }
    return 0;
}

int build_vertices(const Grid& g, GCO_Data* out)
{
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < g.R; ++j)
            for (int i = 0; i < g.C; ++i) {
                std::vector<int32_t> edges;
                if (i > 0 || g.cu) edges.push_back(g.u_edge(k, j, i == 0 ? g.nu - 1 : i - 1));
                if (i < g.nu) edges.push_back(g.u_edge(k, j, i));
                if (j > 0 || g.cv) edges.push_back(g.v_edge(k, j == 0 ? g.nv - 1 : j - 1, i));
                if (j < g.nv) edges.push_back(g.v_edge(k, j, i));
                if (g.on_boundary(i, j)) edges.push_back(cross_edge(g, i, j));
                const Vec3 P = grid_point(g, k, i, j);
                const double org[3] = {P.x, P.y, P.z};
                GCO_Vertex* v =
                    create_vertex(GCO_VERTEX_FULL, org, 0, (int)edges.size(), edges.data());
                if (v == nullptr) return -1;
                place_conversion_record(out, g.vertex(k, i, j), GCO_VERTEX, v);
            }
    return 0;
}

// The seam of the layout's closed direction made exact on both offsets (x, y, z averaged).
void close_seam(GCO_Psurface* s, bool cu, bool cv)
{
    // Seam edges and vertices are read from the first row or column, while the last patch takes
    // its poles from the last one, so the two have to agree for that patch to meet its edges.
    // Weights are not averaged.
    if (cv)
        for (int c = 0; c < s->ncols; ++c)
            for (int k = 0; k < 3; ++k) {
                double *a = s->rows[0] + 4 * c, *b = s->rows[s->nrows - 1] + 4 * c;
                a[k] = b[k] = 0.5 * (a[k] + b[k]);
            }
    if (cu)
        for (int r = 0; r < s->nrows; ++r)
            for (int k = 0; k < 3; ++k) {
                double *a = s->rows[r], *b = s->rows[r] + 4 * (s->ncols - 1);
                a[k] = b[k] = 0.5 * (a[k] + b[k]);
            }
    if (s->eval_cache != nullptr) free_psurface_eval_data(&s->eval_cache);
}

int build_grid_solid(Grid* g, GCO_Data* out)
{
    if (place_conversion_brep(out, 0, g->F, 0) != 0) return -1;
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < g->nv; ++j)
            for (int i = 0; i < g->nu; ++i)
                if (make_patch_face(*g, k, i, j, out) != 0) return -1;
    if (build_side_faces(*g, out) != 0) return -1;
    for (int k = 0; k < 2; ++k)
        if (build_surface_edges(*g, k, out) != 0) return -1;
    if (build_cross_edges(*g, out) != 0) return -1;
    return build_vertices(*g, out);
}

const GCO_Pofst* offset_record(const GCO_Data* prim)
{
    if (prim == nullptr || prim->header == nullptr || prim->header->entity_type != GCO_PSOL ||
        prim->entity == nullptr)
        return nullptr;
    const GCO_Psol* psol = static_cast<const GCO_Psol*>(prim->entity);
    return psol->prim_type == PSOL_OFFSET ? psol->prim.pofst : nullptr;
}

int convert_psurface_base(const GCO_Data* primitive, GCO_Data* slots, int id, GCO_Data** out,
                          int* count)
{
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(slots[id].entity);
    int uc = 0, vc = 0;
    UvBox box{};
    // The flags are taken from the surface as given, before any conversion, and a value other than
    // 1 counts as open below.
    psurface_closed_flags_default(ps, &uc, &vc, &box);
    GCO_Psurface* bezier = nullptr;
    if (!psurface_in_bezier_form(ps) && psurface_to_bezier_form(ps, &bezier) != 0) {
        print_error_message("Error - failure to evaluate surface for offset\n");
        print_error_message("Surface gco id %d\n", id);
        slots[id].header->usage = kUsageNormal;
        return -1;
    }
    // bezier is null when the surface was already in Bezier form, and the model's own surface is
    // then used directly.
    const int rc = offset_psurface_to_brep(primitive, &slots[id], id, bezier ? bezier : ps, uc == 1,
                                           vc == 1, out, count);
    if (bezier != nullptr) free_psurface(&bezier);
    return rc;
}

} // namespace

int offset_psurface_to_brep(const GCO_Data* primitive, GCO_Data* base_slot, int base_id,
                            GCO_Psurface* base, int closed_u, int closed_v, GCO_Data** out,
                            int* count)
{
    *out = nullptr;
    *count = 0;
    const GCO_Pofst* rec = offset_record(primitive);
    Grid g;
    g.p = base->degree_u, g.q = base->degree_v, g.ncols = base->ncols;
    // This needs Bezier form, where a net has degree * spans + 1 points in each direction: 7
    // columns of degree 3 give 2 spans.
    g.nu = (base->ncols - 1) / g.p, g.nv = (base->nrows - 1) / g.q;
    g.cv = closed_v != 0;
    // A base closed in both directions is laid out as closed in v only, so its two u ends get side
    // faces.
    g.cu = !g.cv && closed_u != 0;
    lay_out(&g);
    // The slots are one for the brep, two per face (surface and face), two per edge (edge and
    // curve) and one per vertex.
    if (rec == nullptr ||
        grow_conversion_block(out, count, 1 + 2 * g.F + 2 * g.E + g.V, primitive->header) != 0)
        return -1;
    GCO_Psurface *s1 = nullptr, *s2 = nullptr;
    if (offset_psurface_pair(base, rec->offset1, rec->offset2, &s1, &s2) != 0) {
        print_error_message("Surface gco id %d\n", base_id);
        base_slot->header->usage = kUsageNormal;
        free_conversion_block(out, count);
        return -1;
    }
    close_seam(s1, g.cu, g.cv);
    close_seam(s2, g.cu, g.cv);
    g.s[0] = s1, g.s[1] = s2;
    const int rc = build_grid_solid(&g, *out);
    // The records in the block were built from poles copied out of the two offsets, so these can
    // go whether or not the build succeeded.
    free_psurface(&s1);
    free_psurface(&s2);
    if (rc != 0) free_conversion_block(out, count);
    return rc;
}

int offset_solid_to_brep(const GCO_Data* primitive, GCO_Data* slots, int num_slots, double tol,
                         GCO_Data** out, int* count)
{
    *out = nullptr;
    *count = 0;
    const GCO_Pofst* rec = offset_record(primitive);
    if (rec == nullptr) {
        print_error_message("Error in conversion - not an offset face primitive\n");
        return -1;
    }
    const int id = rec->ref_id;
    if (id < 0 || id >= num_slots || slots[id].header == nullptr || slots[id].entity == nullptr) {
        print_error_message("Error - offset solid base gco id %d is not in the model\n", id);
        return -1;
    }
    const int type = slots[id].header->entity_type;
    // tol is passed to the face route only; on this one the edge curves are read from the nets
    // without fitting. A plane given directly as the base ends in the error below.
    if (type == GCO_PSURFACE) return convert_psurface_base(primitive, slots, id, out, count);
    if (type == GCO_FACE)
        return offset_face_to_brep(primitive, slots, num_slots, id, tol, out, count);
    print_error_message("Error - cannot create offset solid from type %d\n", type);
    return -1;
}
