/*
 * Evaluates a face's (u,v) grid on its surface and finds where the face's boundary meets that
 * grid. Boundary points close to a grid line or cell diagonal are first snapped onto it and
 * recorded; then each boundary segment is scanned against the u lines, the v lines and the
 * diagonals, and its crossings are chained in order along it. Grid points are classified
 * afterwards from these records, by looking at the nearest boundary above and below on the same u
 * line. A shared integer code ties the steps together: 3 * (i * nv + j) plus a piece type, or its
 * negative for a crossing at a grid point.
 */
#include "geometry/facets/base_surface/facet_grid_crossings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// With 4 v values, code 29 gives i = 29 / 12 = 2, j = 9 - 8 = 1 and type 29 - 27 = 2. The
// divisions expect a code that is not negative, and nvvals must not be 0.
void decode_grid_line_code(int code, int nvvals, int* i, int* j, int* type)
{
    *i = code / (3 * nvvals);
    *j = code / 3 - nvvals * *i;
    *type = code - 3 * (*i * nvvals + *j);
}

namespace {

// Used for messages; an index outside the block is reported as it stands instead of being looked
// up.
int surface_he_id(GCO_Block* block, int surfid)
{
    return surfid >= 0 && surfid < block->num_ents ? block->gco_data[surfid].he_id : surfid;
}

// Writes a minus b, so the end of an edge is passed before its start.
void store_vec(double* out, const double* a, const double* b)
{
    for (int c = 0; c < 3; ++c) out[c] = a[c] - b[c];
}

// The unit normal of the triangle with edges e0, e1; the surface normal at the cell corner
// when that fails, else (1, 0, 0) and one warning per call.
void triangle_normal(GCO_Block* block, const Face_Ogl_Record* face, const double* e0,
                     const double* e1, const double* corner_uv, const double* corner, bool* warned,
                     double* out)
{
    Vec3 n;
    if (vec_cross_unit(Vec3{e0[0], e0[1], e0[2]}, Vec3{e1[0], e1[1], e1[2]}, &n, 1e-6) == 0) {
        out[0] = n.x, out[1] = n.y, out[2] = n.z;
        return;
    }
    // A triangle with a collapsed edge has no usable cross product, but the surface may still have
    // a normal at the cell's corner.
    if (eval_surface_normal_uv(block->gco_data, face->surfid, corner_uv, out) == 0) return;
    out[0] = 1.0, out[1] = 0.0, out[2] = 0.0;
    // The substitute normal is written each time; just the message is held back after the first.
    if (*warned) return;
    *warned = true;
    print_warn_message("  Warning - facet normal evaluation error on surface %d\n",
                       surface_he_id(block, face->surfid));
    print_warn_message("        at %f, %f, %f\n", corner[0], corner[1], corner[2]);
}

} // namespace

int eval_face_grid_point_values(GCO_Block* block, const Face_Ogl_Record* face,
                                std::vector<double>* grid)
{
    const int nu = face->nuvals, nv = face->nvvals;
    if (nu <= 0 || nv <= 0 || face->uvals == nullptr || face->vvals == nullptr) return -1;
    // Points are stored row by row as i * nv + j, the same numbering that the crossing codes use.
    grid->assign(static_cast<size_t>(nu) * nv * GRID_POINT_DOUBLES, 0.0);
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            double* g = grid->data() + static_cast<size_t>(i * nv + j) * GRID_POINT_DOUBLES;
            g[0] = face->uvals[i];
            g[1] = face->vvals[j];
            // The evaluator reads (u,v) from the front of the record and writes the 3D point right
            // behind it. A failure abandons the grid partly filled, so its contents must not be
            // used after -1.
            if (eval_surface_pts(block->gco_data, face->surfid, 1, g, g + 2) != 0) {
                print_error_message("  Failure to evaluate surface %s %d for facet points\n",
                                    source_id_label, surface_he_id(block, face->surfid));
                return -1;
            }
        }
    return 0;
}

void build_face_grid_cells(GCO_Block* block, const Face_Ogl_Record* face,
                           const std::vector<double>& grid, std::vector<double>* cells)
{
    const int nu = face->nuvals, nv = face->nvvals;
    // A grid with a single line in one direction has no cells; the clamp keeps the count at 0
    // instead of negative.
    cells->assign(
        static_cast<size_t>(std::max(nu - 1, 0)) * std::max(nv - 1, 0) * GRID_CELL_DOUBLES, 0.0);
    bool warned = false;
    // The offset of 2 skips the (u,v) pair at the front of each grid record.
    auto P = [&](int i, int j) { return grid.data() + (i * nv + j) * GRID_POINT_DOUBLES + 2; };
    for (int i = 0; i + 1 < nu; ++i)
        for (int j = 0; j + 1 < nv; ++j) {
            // Cells are numbered with nv - 1 per row, unlike the grid points with nv: for nv = 4,
            // cell (2,1) is number 7 while point (2,1) is number 9.
            double* c = cells->data() + static_cast<size_t>(i * (nv - 1) + j) * GRID_CELL_DOUBLES;
            c[0] = face->uvals[i];
            c[1] = face->uvals[i + 1] - face->uvals[i];
            c[2] = face->vvals[j];
            c[3] = face->vvals[j + 1] - face->vvals[j];
            std::copy(P(i, j), P(i, j) + 3, c + CELL_CORNER);
            // The cell is split along the diagonal from (i,j) to (i+1,j+1). In both triangles the
            // first edge runs along u and the second along v, so the two cross products point to
            // the same side of the surface.
            store_vec(c + CELL_LR_EDGE0, P(i + 1, j), P(i, j));
            store_vec(c + CELL_LR_EDGE1, P(i + 1, j + 1), P(i + 1, j));
            store_vec(c + CELL_UL_EDGE0, P(i + 1, j + 1), P(i, j + 1));
            store_vec(c + CELL_UL_EDGE1, P(i, j + 1), P(i, j));
            const double corner_uv[2] = {c[0], c[2]};
            triangle_normal(block, face, c + CELL_LR_EDGE0, c + CELL_LR_EDGE1, corner_uv, P(i, j),
                            &warned, c + CELL_LR_NORMAL);
            triangle_normal(block, face, c + CELL_UL_EDGE0, c + CELL_UL_EDGE1, corner_uv, P(i, j),
                            &warned, c + CELL_UL_NORMAL);
        }
}

int eval_face_grid_points(GCO_Block* block, const Face_Ogl_Record* face, std::vector<double>* grid,
                          std::vector<double>* cells)
{
    // The cells are differences of the evaluated points, so they are built only when each point
    // was found.
    if (eval_face_grid_point_values(block, face, grid) != 0) return -1;
    build_face_grid_cells(block, face, *grid, cells);
    return 0;
}

void reduce_snap_tolerances(const double* p, int npts, double* u_tol, double* v_tol)
{
    double a = *u_tol, c = *v_tol;
    for (int i = 0; i < npts; ++i)
        for (int j = i + 1; j < npts; ++j) {
            const double du = std::fabs(p[2 * i] - p[2 * j]),
                         dv = std::fabs(p[2 * i + 1] - p[2 * j + 1]);
            // Pairs already apart in one parameter need nothing. Coincident pairs, within 1e-5 in
            // both, are passed over because they would drive the tolerance to almost 0.
            if (!(du < 2 * a && dv < 2 * c) || (du * du <= 1e-10 && dv * dv <= 1e-10)) continue;
            // Shrinks the tolerance of the parameter in which the pair is relatively further
            // apart. With both at 0.1, du = 0.15 and dv = 0.02 the ratios are 0.75 and 0.1, so a
            // becomes 0.0675. Then 2 * a = 0.135 is less than du, and one u line cannot catch both
            // points.
            if (du / (2 * a) > dv / (2 * c))
                a = 0.45 * du;
            else
                c = 0.45 * dv;
        }
    *u_tol = a;
    *v_tol = c;
}

namespace {

// The loops of the boundary: for each point the next and the previous point of its loop.
struct Loop_Links {
    std::vector<int> next, prev;
};

Loop_Links loop_links(const int32_t* flags, int npts)
{
    // Flags -1, 1, 1, -1, 1 give next = 1, 2, 0, 4, 3 and prev = 2, 0, 1, 4, 3. A loop of one
    // point links to itself.
    Loop_Links l;
    l.next.resize(npts);
    l.prev.resize(npts);
    for (int s = 0; s < npts;) {
        int e = s + 1;
        while (e < npts && flags[e] != BOUNDARY_LOOP_START) ++e;
        for (int k = s; k < e; ++k) {
            l.next[k] = k + 1 < e ? k + 1 : s;
            l.prev[k] = k > s ? k - 1 : e - 1;
        }
        s = e;
    }
    return l;
}

bool is_loop_last(const Loop_Links& l, int k)
{
    // Links run forward except at the end of a loop, where they return to its start; the equality
    // covers a loop of one point.
    return l.next[k] <= k;
}

struct Snap_Tolerances {
    double a, c;   // snapping
    double wa, wc; // search windows
};

// Tolerances shrunk so snapping can neither merge two boundary points nor fold a turning point.
Snap_Tolerances shrink_tolerances(const double* p, int npts, const Loop_Links& l, double a0,
                                  double c0)
{
    double a = a0, c = c0;
    reduce_snap_tolerances(p, npts, &a, &c);
    // A turning point in one parameter whose neighbours lie close in the other.
    auto fold = [&](int x, double* tol) {
        // x is the parameter that turns, y the one whose tolerance is shrunk.
        const int y = 1 - x;
        for (int k = 0; k < npts; ++k) {
            if (is_loop_last(l, k)) continue;
            const double* q = p + 2 * k;
            const double* pp = p + 2 * l.prev[k];
            const double* pn = p + 2 * l.next[k];
            // The product is negative when the steps into and out of the point have opposite
            // signs; a step of 0 is not a turn.
            if (!((q[x] - pp[x]) * (pn[x] - q[x]) < 0.0)) continue;
            const double w = 2 * *tol;
            if (!(std::fabs(q[y] - pp[y]) < w && std::fabs(q[y] - pn[y]) < w &&
                  std::fabs(pp[y] - pn[y]) < w))
                continue;
            // Normally the distance between the neighbours sets the tolerance. If they are level
            // with each other that distance is useless, and the larger distance to the turning
            // point is taken. Neighbours at 0.03 and 0.05 give a span of 0.02 and a tolerance of
            // 0.009.
            const double span = std::fabs(pp[y] - pn[y]) <= 1e-6
                                    ? std::max(std::fabs(q[y] - pp[y]), std::fabs(pn[y] - q[y]))
                                    : std::fabs(pp[y] - pn[y]);
            *tol = 0.45 * span;
        }
    };
    // A turn in u is folded by snapping in v, and the other way round, so each pass gets the
    // opposite tolerance.
    fold(0, &c);
    fold(1, &a);
    // The stronger of the two reductions is applied to both, keeping the proportion of the
    // starting tolerances. From 0.1 and 0.1, reduced to 0.05 and 0.1, both end at 0.05.
    const double ra = a / a0, rc = c / c0;
    if (ra < 1.0 && ra < rc)
        c = c0 * ra;
    else if (rc < 1.0 && rc < ra)
        a = a0 * rc;
    // The window is twice the tolerance but has a floor, so it is never narrower than the
    // tolerance itself. For a0 = 0.1 a tolerance of 0.05 gives 0.1, and one of 0.0005 gives 0.002.
    return Snap_Tolerances{a, c, a > 0.01 * a0 ? 2 * a : 0.02 * a0,
                           c > 0.01 * c0 ? 2 * c : 0.02 * c0};
}

// The first grid value within tol, searching while x lies beyond value - window.
bool snap_to_line(const double* g, int n, double tol, double window, double* x)
{
    // Relies on ascending values: once a line lies a whole window beyond x, the later ones are
    // further still. The first line within tol wins, even if the next is nearer.
    for (int k = 0; k<n&& * x> g[k] - window; ++k)
        if (std::fabs(*x - g[k]) < tol) {
            *x = g[k];
            return true;
        }
    return false;
}

struct Diagonal_Hit {
    // Cell -1 means that no diagonal was hit; f is the fraction along the diagonal.
    int k = -1, m = -1;
    double f = 0.0;
};

Diagonal_Hit snap_to_diagonal(const Face_Ogl_Record* face, double c, double* q)
{
    Diagonal_Hit hit;
    const double* U = face->uvals;
    const double* V = face->vvals;
    for (int k = 0; k + 1 < face->nuvals; ++k) {
        const double f = (q[0] - U[k]) / (U[k + 1] - U[k]);
        // The fraction f places the point between lines k and k+1: 0 or less means no later column
        // can hold it, 1 or more that it lies further on.
        if (f <= 0.0) break;
        if (f >= 1.0) continue;
        for (int m = 0; m + 1 < face->nvvals; ++m) {
            // Only v moves, so the point keeps its place in u. In a cell with u from 0 to 1 and v
            // from 0 to 2, the point (0.25, 0.52) has f = 0.25 and moves to v = 0.5 if c exceeds
            // 0.02.
            const double v = V[m] + f * (V[m + 1] - V[m]);
            if (std::fabs(v - q[1]) < c) {
                q[1] = v;
                return Diagonal_Hit{k, m, f};
            }
        }
        break;
    }
    return hit;
}

// The line within tol of x, or -1.
int line_at(const double* g, int n, double x, double tol)
{
    // Called after snapping with a hundredth of the tolerance, so it recognises points that sit on
    // a line rather than points near one.
    for (int k = 0; k < n; ++k)
        if (std::fabs(x - g[k]) < tol) return k;
    return -1;
}

// The interval holding x: the last k with g[k] < x, at most n - 2.
int interval_of(const double* g, int n, double x)
{
    int f = 0;
    // The comparison is strict, so a value equal to line k belongs to the interval before it; a
    // value below the first line gets interval 0.
    for (int k = 0; k + 1 < n; ++k)
        if (g[k] < x) f = k;
    return f;
}

Grid_Crossing_Record snapped_record(const Face_Ogl_Record* face, const double* q, int k,
                                    const Snap_Tolerances& t, const Diagonal_Hit& d, bool* made)
{
    const int nu = face->nuvals, nv = face->nvvals;
    const double* U = face->uvals;
    const double* V = face->vvals;
    Grid_Crossing_Record r{};
    r.boundary_index = k;
    // No point number has been assigned yet. The segment parameter stays 0, which places the
    // record at the start of the segment with the same index.
    r.point_number = -1;
    r.uv[0] = q[0];
    r.uv[1] = q[1];
    *made = true;
    const int C = line_at(U, nu, q[0], 0.01 * t.a), D = line_at(V, nv, q[1], 0.01 * t.c);
    // A point on two lines must be tested first, since it would pass either single-line test as
    // well. With nv = 4, lines C = 2 and D = 1 give the code -27.
    if (C >= 0 && D >= 0) {
        r.code = -3 * (C * nv + D);
        r.uv[0] = U[C];
        r.uv[1] = V[D];
    } else if (D >= 0 && nu >= 2) {
        const int F = interval_of(U, nu, q[0]);
        r.code = 3 * (F * nv + D) + GRID_V_PIECE;
        r.piece_param = (q[0] - U[F]) / (U[F + 1] - U[F]);
        r.uv[1] = V[D];
    } else if (C >= 0 && nv >= 2) {
        const int F = interval_of(V, nv, q[1]);
        r.code = 3 * (C * nv + F) + GRID_U_PIECE;
        r.piece_param = (q[1] - V[F]) / (V[F + 1] - V[F]);
        r.uv[0] = U[C];
    } else if (d.k >= 0) {
        r.code = 3 * (d.k * nv + d.m) + GRID_DIAGONAL;
        r.piece_param = d.f;
    } else {
        *made = false;
    }
    return r;
}

// The snapping pass: points moved onto lines, one record per point on the grid.
Snap_Tolerances snap_boundary(const Face_Ogl_Record* face, double* p, int npts, const Loop_Links& l,
                              double a0, double c0, std::vector<Grid_Crossing_Record>* records,
                              std::vector<int>* snapped_of)
{
    const Snap_Tolerances t = shrink_tolerances(p, npts, l, a0, c0);
    std::vector<Diagonal_Hit> diag(npts);
    for (int k = 0; k < npts; ++k) {
        double* q = p + 2 * k;
        const bool su = snap_to_line(face->uvals, face->nuvals, t.a, t.wa, &q[0]);
        const bool sv = snap_to_line(face->vvals, face->nvvals, t.c, t.wc, &q[1]);
        // A point already on a line is left alone, because moving its v onto a diagonal would take
        // it off a v line.
        if (!su && !sv && face->nuvals >= 2 && face->nvvals >= 2)
            diag[k] = snap_to_diagonal(face, t.c, q);
    }
    snapped_of->assign(npts, -1);
    // A second pass is needed because the steps below use both neighbours, which must have reached
    // their final positions.
    for (int k = 0; k < npts; ++k) {
        bool made = false;
        Grid_Crossing_Record r = snapped_record(face, p + 2 * k, k, t, diag[k], &made);
        if (!made) continue;
        const double* n = p + 2 * l.next[k];
        const double* b = p + 2 * l.prev[k];
        // These steps lead to the neighbouring boundary points; they are shortened later if the
        // segment in between has crossings.
        r.next_step[0] = n[0] - r.uv[0];
        r.next_step[1] = n[1] - r.uv[1];
        r.prev_step[0] = r.uv[0] - b[0];
        r.prev_step[1] = r.uv[1] - b[1];
        (*snapped_of)[k] = static_cast<int>(records->size());
        records->push_back(r);
    }
    return t;
}

// Marks a line that has not been dealt with on the current segment. Other marks hold the index of
// the crossing line at a grid point, or 0 when the line is simply done.
constexpr int MARK_NONE = -1;

// Crossing finder of one boundary segment.
struct Segment_Scan {
    const Face_Ogl_Record* face;
    const double* s0;
    const double* s1;
    int seg;
    double ta, tc;
    // The ranges of u lines, L to H, and v lines, M to N, around the segment.
    int L = 0, H = 0, M = 0, N = 0;
    std::vector<int> umark{}, vmark{}; // indexed from L and M
    std::vector<Grid_Crossing_Record> found{};

    // um and vm expect an index inside the range; um_at and vm_at accept others and report no
    // mark, which the cell tests need for neighbouring lines.
    int& um(int k) { return umark[k - L]; }
    int& vm(int j) { return vmark[j - M]; }
    int um_at(int k) const { return k >= L && k <= H ? umark[k - L] : MARK_NONE; }
    int vm_at(int j) const { return j >= M && j <= N ? vmark[j - M] : MARK_NONE; }

    void add(int code, double s, double pp, double u, double v, int sense)
    {
        Grid_Crossing_Record r{};
        r.code = code;
        r.boundary_index = seg;
        r.point_number = -1;
        r.segment_param = s;
        r.piece_param = pp;
        r.uv[0] = u;
        r.uv[1] = v;
        r.sense = sense;
        found.push_back(r);
    }
};

void mark_segment_ends(Segment_Scan& sc)
{
    const double* U = sc.face->uvals;
    const double* V = sc.face->vvals;
    // Lines that an end already touches are marked so the scans do not report a second crossing
    // beside the end's own snapped record.
    for (const double* e : {sc.s0, sc.s1}) {
        for (int k = sc.L; k <= sc.H; ++k) {
            if (!(std::fabs(U[k] - e[0]) < sc.ta)) continue;
            sc.um(k) = 0;
            for (int j = sc.M; j <= sc.N; ++j)
                if (std::fabs(V[j] - e[1]) < sc.tc) {
                    // The end sits on a grid point, so each of its two lines notes the other.
                    sc.um(k) = j;
                    sc.vm(j) = k;
                    break;
                }
        }
        for (int j = sc.M; j <= sc.N; ++j)
            if (sc.vm(j) == MARK_NONE && std::fabs(V[j] - e[1]) < sc.tc) sc.vm(j) = 0;
    }
}

void scan_u_lines(Segment_Scan& sc)
{
    const int nv = sc.face->nvvals;
    const double* U = sc.face->uvals;
    const double* V = sc.face->vvals;
    const double du = sc.s1[0] - sc.s0[0], dv = sc.s1[1] - sc.s0[1];
    // A segment this narrow in u is treated as parallel to the u lines, which also keeps du away
    // from 0 in the division below.
    if (!(std::fabs(du) > sc.ta)) return;
    const int sense = du > 0.0 ? 1 : -1;
    for (int k = sc.L; k <= sc.H; ++k) {
        if (sc.um(k) != MARK_NONE) continue;
        const double s = (U[k] - sc.s0[0]) / du;
        if (!(s > 0.0 && s < 1.0)) continue;
        const double v = sc.s0[1] + s * dv;
        int j = -1;
        // A crossing close to a v line counts as the grid point itself and takes the grid's
        // coordinates. Marking both lines stops the v scan, which runs next, from recording it
        // again.
        for (int m = sc.M; m <= sc.N && j < 0; ++m)
            if (std::fabs(V[m] - v) < sc.tc) j = m;
        if (j >= 0) {
            sc.add(-3 * (k * nv + j), s, 0.0, U[k], V[j], sense);
            sc.um(k) = j;
            sc.vm(j) = k;
            continue;
        }
        if (nv < 2) continue;
        // Finds the v interval that holds the crossing, starting at the range's lower line; the
        // limit nv - 2 keeps line j + 1 inside the grid.
        j = std::min(sc.M, nv - 2);
        while (j < nv - 2 && !(v < V[j + 1])) ++j;
        sc.add(3 * (k * nv + j) + GRID_U_PIECE, s, (v - V[j]) / (V[j + 1] - V[j]), U[k], v, sense);
        sc.um(k) = 0;
    }
}

void scan_v_lines(Segment_Scan& sc)
{
    const int nu = sc.face->nuvals, nv = sc.face->nvvals;
    const double* U = sc.face->uvals;
    const double* V = sc.face->vvals;
    const double du = sc.s1[0] - sc.s0[0], dv = sc.s1[1] - sc.s0[1];
    if (!(std::fabs(dv) > sc.tc)) return;
    // The sense is 1 when v falls along the segment, whereas on u lines it is 1 when u grows.
    const int sense = -dv > 0.0 ? 1 : -1;
    for (int j = sc.M; j <= sc.N; ++j) {
        if (sc.vm(j) != MARK_NONE) continue;
        const double s = (V[j] - sc.s0[1]) / dv;
        if (!(s > 0.0 && s < 1.0)) continue;
        const double u = sc.s0[0] + s * du;
        int k = -1;
        for (int m = sc.L; m <= sc.H && k < 0; ++m)
            if (std::fabs(U[m] - u) < sc.ta) k = m;
        if (k >= 0) {
            // A segment that lies on the u line itself meets the grid point without crossing that
            // line. Its code is one lower, so with nv = 4 the point (2,1) gives -28 instead of
            // -27, and the search along u lines passes it by.
            const bool along =
                std::fabs(sc.s0[0] - U[k]) < sc.ta && std::fabs(sc.s1[0] - U[k]) < sc.ta;
            sc.add(-3 * (k * nv + j) - (along ? 1 : 0), s, 0.0, U[k], V[j], sense);
            sc.um(k) = j;
            sc.vm(j) = k;
            continue;
        }
        if (nu < 2) continue;
        k = std::min(sc.L, nu - 2);
        while (k < nu - 2 && !(u < U[k + 1])) ++k;
        sc.add(3 * (k * nv + j) + GRID_V_PIECE, s, (u - U[k]) / (U[k + 1] - U[k]), u, V[j], sense);
        sc.vm(j) = 0;
    }
}

// Parameters along the segment and along the diagonal where their lines meet; both -10 when
// they are too close to parallel.
void segment_diagonal_params(const double* p0, const double* p1, const double* d0, const double* d1,
                             double* t, double* d)
{
    const double r[2] = {p1[0] - p0[0], p1[1] - p0[1]};
    const double q[2] = {d1[0] - d0[0], d1[1] - d0[1]};
    const double w[2] = {d0[0] - p0[0], d0[1] - p0[1]};
    // Solves p0 + t * r = d0 + d * q by cross products; the shared denominator is 0 for parallel
    // directions.
    const double cross = r[0] * q[1] - r[1] * q[0];
    const double nt = w[0] * q[1] - w[1] * q[0];
    const double nd = w[0] * r[1] - w[1] * r[0];
    // The test fails when both parameters would be 10 or more in size, so a rejected meeting lies
    // far outside both segments. The value -10 then falls outside 0 to 1, and the caller drops it.
    if (!(cross * cross > 0.01 * std::min(nt * nt, nd * nd)) || cross == 0.0) {
        *t = *d = -10.0;
        return;
    }
    *t = nt / cross;
    *d = nd / cross;
}

bool cell_skipped(const Segment_Scan& sc, int k, int j, const std::vector<int>& end_codes)
{
    // A grid point counts as touched when its two lines name each other. At either end of the
    // diagonal that already accounts for the meeting.
    auto corner = [&](int a, int b) { return sc.um_at(a) == b && sc.vm_at(b) == a; };
    if (corner(k, j) || corner(k + 1, j + 1)) return true;
    // Two neighbouring u lines marked with the same row mean that the segment runs along that v
    // line, here the cell's lower side; the next tests cover the upper, left and right sides. Row
    // 0 is left out because 0 is also the plain mark for a line that is done.
    if (j > 0 && sc.um_at(k) == j && sc.um_at(k + 1) == j) return true;
    if (sc.um_at(k) == j + 1 && sc.um_at(k + 1) == j + 1) return true;
    if (k > 0 && sc.vm_at(j) == k && sc.vm_at(j + 1) == k) return true;
    if (sc.vm_at(j) == k + 1 && sc.vm_at(j + 1) == k + 1) return true;
    // An end snapped onto this very diagonal has its record already.
    const int code = 3 * (k * sc.face->nvvals + j) + GRID_DIAGONAL;
    return std::find(end_codes.begin(), end_codes.end(), code) != end_codes.end();
}

void scan_diagonals(Segment_Scan& sc, const std::vector<int>& end_codes,
                    const Grid_Crossing_Options* options)
{
    const int nv = sc.face->nvvals;
    const double* U = sc.face->uvals;
    const double* V = sc.face->vvals;
    const double T = sc.tc;
    for (int k = sc.L; k < sc.H && k + 1 < sc.face->nuvals; ++k)
        for (int j = sc.M; j < sc.N && j + 1 < nv; ++j) {
            if (cell_skipped(sc, k, j, end_codes)) continue;
            // A supplied diagonal test replaces the one below and adds its own records to the
            // segment's list.
            if (options != nullptr && options->diagonal) {
                options->diagonal(sc.face, sc.s0, sc.s1, sc.seg, k, j, T, &sc.found);
                continue;
            }
            const double d0[2] = {U[k], V[j]}, d1[2] = {U[k + 1], V[j + 1]};
            double t, d;
            segment_diagonal_params(sc.s0, sc.s1, d0, d1, &t, &d);
            if (!(t > 0.0 && t < 1.0 && d > 0.0 && d < 1.0)) continue;
            const double u = sc.s0[0] + t * (sc.s1[0] - sc.s0[0]);
            const double v = sc.s0[1] + t * (sc.s1[1] - sc.s0[1]);
            const double cu = d1[0] - d0[0], cv = d1[1] - d0[1], L2 = cu * cu + cv * cv;
            // Wu and Wv are the u and v parts of the perpendicular to the diagonal from a point T
            // away from it in v. In a square cell both are T / 2.
            const double Wu = T * cu * cv / L2, Wv = T * cu * cu / L2;
            bool keep = true;
            for (const double* e : {sc.s0, sc.s1}) {
                // A crossing away from both ends is kept. One close to an end is kept only if it
                // is not within a tenth of the window and one of the ends lies on a side line of
                // the cell.
                if (!(std::fabs(u - e[0]) <= Wu && std::fabs(v - e[1]) <= Wv)) continue;
                const bool tight =
                    std::fabs(u - e[0]) <= 0.1 * Wu && std::fabs(v - e[1]) <= 0.1 * Wv;
                bool on_line = false;
                for (const double* x : {sc.s0, sc.s1})
                    on_line = on_line || std::fabs(x[0] - U[k]) <= 0.001 * Wv ||
                              std::fabs(x[0] - U[k + 1]) <= 0.001 * Wv ||
                              std::fabs(x[1] - V[j]) <= 0.001 * Wv ||
                              std::fabs(x[1] - V[j + 1]) <= 0.001 * Wv;
                keep = keep && !tight && on_line;
            }
            if (!keep) continue;
            const double r[2] = {sc.s1[0] - sc.s0[0], sc.s1[1] - sc.s0[1]};
            // The sense is 1 when the segment passes from the upper left triangle to the lower
            // right one: the direction (1, 0) against the diagonal (1, 1) gives 1 * 1 - 0 * 1 = 1.
            sc.add(3 * (k * nv + j) + GRID_DIAGONAL, t, d, u, v,
                   r[0] * cv - r[1] * cu > 0.0 ? 1 : -1);
        }
}

// The segment's records in order along it, each with its steps to its neighbours.
void chain_segment(Segment_Scan& sc, std::vector<Grid_Crossing_Record>* records, int start_rec,
                   int end_rec)
{
    auto& f = sc.found;
    // Crossings are found by kind of line, not by position. The stable sort keeps the scan order
    // for equal parameters.
    std::stable_sort(f.begin(), f.end(), [](const auto& a, const auto& b) {
        return a.segment_param < b.segment_param;
    });
    for (size_t i = 0; i < f.size(); ++i) {
        // The outermost crossings have no neighbour on one side, so they take the segment's own
        // end there.
        const double* before = i == 0 ? sc.s0 : f[i - 1].uv;
        const double* after = i + 1 == f.size() ? sc.s1 : f[i + 1].uv;
        for (int c = 0; c < 2; ++c) {
            f[i].prev_step[c] = f[i].uv[c] - before[c];
            f[i].next_step[c] = after[c] - f[i].uv[c];
        }
    }
    // The snapped records at the ends pointed to the next boundary point; with a crossing in
    // between they must point to that crossing instead.
    if (!f.empty()) {
        for (int c = 0; c < 2; ++c) {
            if (start_rec >= 0)
                (*records)[start_rec].next_step[c] = f.front().uv[c] - (*records)[start_rec].uv[c];
            if (end_rec >= 0)
                (*records)[end_rec].prev_step[c] = (*records)[end_rec].uv[c] - f.back().uv[c];
        }
    }
    // Appending leaves the earlier records at their positions, so the stored indices of the
    // snapped ones stay valid.
    records->insert(records->end(), f.begin(), f.end());
}

} // namespace

int intersect_boundary_with_grid(const Face_Ogl_Record* face, double* points, int npts,
                                 const int32_t* flags, double u_tol, double v_tol,
                                 std::vector<Grid_Crossing_Record>* records, int* nsnapped,
                                 const Grid_Crossing_Options* options)
{
    records->clear();
    *nsnapped = 0;
    // With no points or no grid the result is an empty record list, not an error.
    if (npts <= 0 || face->nuvals <= 0 || face->nvvals <= 0) return 0;
    const Loop_Links l = loop_links(flags, npts);
    std::vector<int> snapped_of;
    Snap_Tolerances t{};
    // A supplied snapping step may change the tolerances through the pointers, and the scans below
    // use what it leaves there. Either way the points are moved in the caller's array.
    if (options != nullptr && options->snap) {
        snapped_of.assign(npts, -1);
        t.a = u_tol;
        t.c = v_tol;
        options->snap(face, points, npts, flags, &t.a, &t.c, records, &snapped_of);
    } else {
        t = snap_boundary(face, points, npts, l, u_tol, v_tol, records, &snapped_of);
    }
    *nsnapped = static_cast<int>(records->size());
    // Cells kept as quads have no diagonal to cross.
    const bool diagonals = options == nullptr || !options->quad_cells;
    for (int n = 0; n < npts; ++n) {
        // The scans use slightly less than the snapping tolerance. The built-in snapping leaves a
        // point off a line only at the full tolerance or more, so such a point is not taken for
        // one that touches the line.
        Segment_Scan sc{face, points + 2 * n, points + 2 * l.next[n], n, 0.95 * t.a, 0.95 * t.c};
        grid_index_range(face, sc.s0, sc.s1, &sc.L, &sc.H, &sc.M, &sc.N);
        sc.umark.assign(sc.H - sc.L + 1, MARK_NONE);
        sc.vmark.assign(sc.N - sc.M + 1, MARK_NONE);
        // The order matters: the marks of the ends steer the u scan, its marks steer the v scan,
        // and the diagonal test reads them all.
        mark_segment_ends(sc);
        scan_u_lines(sc);
        scan_v_lines(sc);
        std::vector<int> end_codes;
        for (int e : {n, l.next[n]})
            if (snapped_of[e] >= 0) end_codes.push_back((*records)[snapped_of[e]].code);
        if (diagonals) scan_diagonals(sc, end_codes, options);
        chain_segment(sc, records, snapped_of[n], snapped_of[l.next[n]]);
    }
    return 0;
}

void crossing_sense(const double* points, const int32_t* flags, int npts, int segment, double param,
                    int* above, int* below)
{
    *above = *below = 0;
    if (segment < 0 || segment >= npts) return;
    const Loop_Links l = loop_links(flags, npts);
    const double* p = points + 2 * segment;
    const double* pn = points + 2 * l.next[segment];
    const double* pp = points + 2 * l.prev[segment];
    const double dout = pn[0] - p[0];
    // Inside a segment its own direction decides. Loops run counter-clockwise with the inside on
    // their left, so a segment towards larger u has the inside above it (1) and the outside below
    // (-1).
    if (param > 1e-4) {
        if (dout > 0.0) *above = 1, *below = -1;
        if (dout < 0.0) *above = -1, *below = 1;
        return;
    }
    // At the start point of the segment the arriving segment counts as well as the leaving one.
    const double din = p[0] - pp[0], vin = p[1] - pp[1], vout = pn[1] - p[1];
    // If u keeps its direction the boundary passes through and the sides differ as on a plain
    // segment. If u turns back, both sides are alike: a left turn such as the rightmost corner of
    // a square gives -1, a right turn gives 1.
    if (din * dout > 0.0) {
        *above = din > 0.0 ? 1 : -1;
        *below = -*above;
    } else if (din * dout < 0.0) {
        *above = *below = din * vout - vin * dout < 0.0 ? 1 : -1;
    } else if (dout == 0.0 && din > 0.0) {
        // When one of the two segments runs along the u line, only the side away from it is set.
        // The other side stays 0, since the boundary itself lies there. Arriving towards larger u
        // and leaving downwards puts the inside above.
        if (vout <= 0.0)
            *above = 1;
        else
            *below = -1;
    } else if (dout == 0.0 && din < 0.0) {
        if (vout > 0.0)
            *below = 1;
        else
            *above = -1;
    } else if (din == 0.0 && dout > 0.0) {
        if (vin > 0.0)
            *above = 1;
        else
            *below = -1;
    } else if (din == 0.0 && dout < 0.0) {
        if (vin <= 0.0)
            *below = 1;
        else
            *above = -1;
    }
}

namespace {

// Rows of a record on constant-u line i: its grid point row, or the row where its piece starts;
// -1 when the record is not on that line.
int record_row_on_u_line(const Grid_Crossing_Record& r, int i, int nv)
{
    const int a = std::abs(r.code);
    if (a % 3 != 0 || a / (3 * nv) != i) return -1;
    return a / 3 - nv * i;
}

bool record_at_grid_point(const Grid_Crossing_Record& r, int a)
{
    // Code 0 has no sign that could mark a grid point, so the piece parameter decides: near 0 it
    // is point (0,0), further on it is a piece starting there.
    if (a == 0) return (r.code == 0 && r.piece_param < 1e-5) || r.code == -1;
    return r.code == -a || r.code == -a - 1;
}

int line_class(const double* points, const int32_t* flags, int npts,
               const std::vector<Grid_Crossing_Record>& records, int lo, int hi, int a, int i,
               int j)
{
    // dmin is the side above the nearest record below, dmax the side below the nearest record
    // above. Both describe the same stretch of the u line, so they have to agree.
    int dmin = 0, dmax = 0, ignore = 0;
    if (lo >= 0)
        crossing_sense(points, flags, npts, records[lo].boundary_index, records[lo].segment_param,
                       &dmin, &ignore);
    if (hi >= 0)
        crossing_sense(points, flags, npts, records[hi].boundary_index, records[hi].segment_param,
                       &ignore, &dmax);
    if (lo < 0 && hi < 0) return GRID_POINT_OUTSIDE;
    // With nothing above, the stretch runs off the grid and must be outside; an inside mark
    // contradicts that. The result 0 tells the caller that the records do not fit together.
    if (hi < 0) {
        if (dmin != 1) return GRID_POINT_OUTSIDE;
        print_error_message("Inconsistency in tracing facets 103\n");
        print_error_message("corner %d uline %d vseg %d dirmin %d\n", a, i, j, dmin);
        return 0;
    }
    if (lo < 0) {
        if (dmax != 1) return GRID_POINT_OUTSIDE;
        print_error_message("Inconsistency in tracing facets 1022\n");
        print_error_message("corner %d uline %d vseg %d dirmax %d\n", a, i, j, dmax);
        return 0;
    }
    if (dmin != dmax) {
        print_error_message("Inconsistency in tracing facets 101\n");
        print_error_message("corner %d uline %d vseg %d dmin %d dmax %d\n", a, i, j, dmin, dmax);
        return 0;
    }
    return dmin == 1 ? GRID_POINT_INSIDE : GRID_POINT_OUTSIDE;
}

} // namespace

int classify_grid_points(const Face_Ogl_Record* face, const double* points, const int32_t* flags,
                         int npts, const std::vector<Grid_Crossing_Record>& records,
                         std::vector<int32_t>* classes)
{
    const int nu = face->nuvals, nv = face->nvvals;
    // Two entries are reserved per grid point; the first is filled here and the second stays -1.
    classes->assign(2 * static_cast<size_t>(std::max(nu, 0)) * std::max(nv, 0), -1);
    const int nrec = static_cast<int>(records.size());
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const int a = 3 * (i * nv + j);
            int32_t& cls = (*classes)[2 * (i * nv + j)];
            int on = -1;
            // A grid point on the boundary gets the index of its first record instead of a class,
            // and the search along the line is skipped.
            for (int r = 0; r < nrec && on < 0; ++r)
                if (record_at_grid_point(records[r], a)) on = r;
            if (on >= 0) {
                cls = on;
                continue;
            }
            int lo = -1, hi = -1;
            for (int r = 0; r < nrec; ++r) {
                const int row = record_row_on_u_line(records[r], i, nv);
                if (row < 0) continue;
                const double v = records[r].uv[1];
                // A piece starting at row j lies between j and j + 1, so it counts as above point
                // j, while one starting at j - 1 counts as below.
                if (row < j) {
                    if (lo < 0 || v > records[lo].uv[1]) lo = r;
                } else if (hi < 0 || v < records[hi].uv[1]) {
                    hi = r;
                }
            }
            const int c = line_class(points, flags, npts, records, lo, hi, a, i, j);
            // One contradiction ends the classification; the points not reached yet keep -1.
            if (c == 0) return -1;
            cls = c;
        }
    return 0;
}

int grow_facet_list(Fsurf_Work_Arrays* work, int extra)
{
    if (work == nullptr || extra < 0) return -1;
    // The sum is formed in the wider type, and a missing array forces an allocation even if the
    // capacity looks sufficient.
    if (static_cast<long>(work->nfacets) + extra <= work->facet_capacity && work->facets != nullptr)
        return 0;
    const int step = std::max(work->growth_step, 0);
    // A step of 100 grows by 100 for 30 extra facets, but by 250 for 150 extra.
    long added = step + (extra >= step ? extra : 0);
    const long base = std::max(work->nfacets, work->facet_capacity);
    // Each failed attempt asks for less, moving halfway towards the bare need. For a step of 100
    // and 30 extra the growth tried is 100, 65, 47, 38, 34 and 32.
    for (int attempt = 0; attempt < 6; ++attempt) {
        const long capacity = std::max(base + added, static_cast<long>(work->nfacets) + extra);
        auto* facets = capacity <= INT32_MAX ? static_cast<Ogl_Work_Facet*>(facet_realloc(
                                                   work->facets, sizeof(Ogl_Work_Facet) * capacity))
                                             : nullptr;
        if (facets != nullptr) {
            // Clears the entries added behind the old capacity; the loop reads that old value, so
            // the new one is stored after it.
            for (long f = work->facet_capacity; f < capacity; ++f) facets[f] = Ogl_Work_Facet{};
            work->facets = facets;
            work->facet_capacity = static_cast<int32_t>(capacity);
            return 0;
        }
        const long halved = (added + extra) / 2;
        // Stops early when halving would reach the bare need or no longer make the request
        // smaller.
        if (!(halved > extra) || halved >= added) break;
        added = halved;
    }
    print_error_message("Memory allocation error - cannot allocate additional memory");
    print_error_message(" for facet creation\n");
    print_error_message("Current allocation %d facets, require %d additional facets\n",
                        work->facet_capacity, extra);
    return -1;
}
