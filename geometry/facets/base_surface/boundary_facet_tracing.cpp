/*
 * Walks every grid triangle, or whole cell in quadrilateral mode, round its sides and turns the
 * parts inside the face into work facets. A walk position is side number plus fraction, so 1.25 is
 * a quarter along the second side. walk_facet collects points while the side is inside, walk_inbnd
 * follows the boundary from where it leaves the side to where it comes back, and walk_out passes
 * over stretches outside; they call one another until the round is used up. At each crossing
 * line_inout decides between them from the boundary's steps before and after it, taking the face
 * to lie on the boundary's left. All walks of a triangle share one Cell_Trace, whose sorted index
 * is valid only while the crossing records stay unchanged, so double snaps are resolved before it
 * is built.
 */
#include "geometry/facets/base_surface/boundary_facet_tracing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "runtime/messages.h"

namespace {

// A full walk ends this short of the side count.
constexpr double FULL_WALK_SHORT = 1e-6;

// Positive when b points to the left of a, zero when they are parallel; the side tests below rest
// on this sign.
double cross2(const double* a, const double* b)
{
    return a[0] * b[1] - a[1] * b[0];
}

double dot2(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1];
}

} // namespace

// Tells whether the walk along S is inside the face just after a boundary point with incoming step
// P and outgoing step N. The face lies left of the boundary, so at a left turn S must be left of
// both steps and at a right turn left of either one. Example: S = (1,0) with P = N = (0,-1) gives
// f = g = 1, hence in; with P = N = (0,1) both are -1, hence out.
int line_inout(const double* S, const double* P, const double* N)
{
    const double f = cross2(N, S), g = cross2(P, S), h = cross2(N, P);
    if (f > 1e-10) {
        // S is left of N but parallel to P. If P runs with S the side goes on into the face; if P
        // runs against it, the boundary has just come back over the stretch ahead, which counts as
        // out.
        if (std::fabs(g) < 1e-10) return dot2(P, S) > 0.0 ? LINE_IN : LINE_OUT;
        return g > 0.0 || h > 0.0 ? LINE_IN : LINE_OUT;
    }
    // N is parallel to S. When both point the same way the side ahead is the boundary itself and
    // counts as in.
    if (f >= -1e-10) return dot2(S, N) > 0.0 || g >= 1e-10 ? LINE_IN : LINE_OUT;
    if (solid_diags && g > 0.0 && g < 1e-10)
        print_warn_message("line_inout check - possible inconsistency %.12f\n", g);
    // Here N turns off to the left of S. The side ahead can still be inside at a right turn, and
    // that gets its own result because two facets meet at the point: one follows the boundary,
    // another starts along the side.
    return g <= 1e-10 || h < 0.0 ? LINE_OUT : LINE_IN_RIGHT_TURN;
}

// Decodes base code a = 3 * (i * nv + j) and gives the grid piece under the side, the grid point
// it leads to and its (u,v) step. A backward side uses the piece stored at the point it reaches,
// so direction -1 means piece parameters fall along the walk. With nv = 4 and a = 18 (i = 1, j =
// 2), side 2 gives piece 20 and reaches 33, point (2,3); side -2 gives piece 5 and reaches 3,
// point (0,1).
void triangle_side_step(int a, int side, int nv, const std::vector<double>& cells, int* piece,
                        int* direction, int* reached, double* step)
{
    const int i = a / (3 * nv), j = a / 3 - nv * i;
    auto du = [&](int c) {
        // The width of column c is read from its first cell, which needs nv - 1 cells stored per
        // column; dv reads row heights from the first column in the same way.
        return cells[static_cast<size_t>(c * (nv - 1)) * GRID_CELL_DOUBLES + 1];
    };
    auto dv = [&](int r) { return cells[static_cast<size_t>(r) * GRID_CELL_DOUBLES + 3]; };
    *direction = side > 0 ? 1 : -1;
    step[0] = step[1] = 0.0;
    switch (side) {
    case 1: *piece = a + 1, *reached = a + 3 * nv, step[0] = du(i); break;
    case 2: *piece = a + 2, *reached = a + 3 * nv + 3, step[0] = du(i), step[1] = dv(j); break;
    case 3: *piece = a, *reached = a + 3, step[1] = dv(j); break;
    case -1: *piece = a - 3 * nv + 1, *reached = a - 3 * nv, step[0] = -du(i - 1); break;
    case -2:
        *piece = a - 3 * nv - 1, *reached = a - 3 * nv - 3, step[0] = -du(i - 1),
        step[1] = -dv(j - 1);
        break;
    case -3: *piece = a - 3, *reached = a - 3, step[1] = -dv(j - 1); break;
    // Its step stays zero, for which line_inout answers out, so looking one side past the last
    // cannot start a facet.
    default: // the empty slot after the last side
        *piece = -1, *reached = a, *direction = 1;
        break;
    }
}

// Sorts indices and leaves the records in place, because grid point classes name records by index
// and the snapped records must stay at the front. Records of equal code keep their order.
std::vector<int> sort_crossings_by_code(const std::vector<Grid_Crossing_Record>& records)
{
    std::vector<int> index(records.size());
    for (size_t i = 0; i < index.size(); ++i) index[i] = static_cast<int>(i);
    std::stable_sort(index.begin(), index.end(),
                     [&](int a, int b) { return records[a].code < records[b].code; });
    return index;
}

namespace {

struct Loop_Range {
    int first, last;
};

// First and last boundary point of the loop holding point m. The scan back stops at the start flag
// or at point 0; the scan forward begins at m + 1, so m may itself be a loop start.
Loop_Range loop_of(const int32_t* flags, int npts, int m)
{
    int s = std::clamp(m, 0, npts - 1);
    while (s > 0 && flags[s] != BOUNDARY_LOOP_START) --s;
    int e = m + 1;
    while (e < npts && flags[e] != BOUNDARY_LOOP_START) ++e;
    return Loop_Range{s, e - 1};
}

// Order along the boundary: segment number first, then the position on that segment.
bool before(const Grid_Crossing_Record& a, const Grid_Crossing_Record& b)
{
    return a.boundary_index < b.boundary_index ||
           (a.boundary_index == b.boundary_index && a.segment_param < b.segment_param);
}

} // namespace

// Looks only at records of r's own loop and wraps round at its end. With records at 0.2 and 0.6 of
// the same segment and no others, the first leads to the second and the second back to the first.
// A record alone in its loop gives itself.
int next_crossing_along_boundary(const std::vector<Grid_Crossing_Record>& records, int r,
                                 const int32_t* flags, int npts)
{
    const int m = records[r].boundary_index;
    const double p = records[r].segment_param;
    const Loop_Range loop = loop_of(flags, npts, m);
    int next = -1, first = -1;
    for (int k = 0; k < static_cast<int>(records.size()); ++k) {
        const Grid_Crossing_Record& c = records[k];
        if (k == r || c.boundary_index < loop.first || c.boundary_index > loop.last) continue;
        if (first < 0 || before(c, records[first])) first = k;
        // On r's own segment a record must lie more than 1e-6 further on, so one at practically
        // the same place is not taken as the next.
        const bool after =
            c.boundary_index > m || (c.boundary_index == m && c.segment_param > p + 1e-6);
        if (after && (next < 0 || before(c, records[next]))) next = k;
    }
    if (next >= 0) return next;
    return first >= 0 ? first : r;
}

namespace {

enum Snap_Outcome { SNAP_KEEP, SNAP_A_FIRST, SNAP_B_FIRST, SNAP_REMOVE_A, SNAP_REMOVE_B };

// x and y are cosines against the piece direction; the larger x puts a first.
Snap_Outcome cmp(double x, double y)
{
    return x > y ? SNAP_A_FIRST : SNAP_B_FIRST;
}

// Side and cosine of step X against the piece direction L.
struct Step_View {
    double s, c;
};

Step_View view(const double* L, const double* X)
{
    // The sine's sign tells the side of L the step heads to, the cosine how far it leans forward
    // along L. A step of no length gives zeros, so the sign tests treat it like one running along
    // the piece.
    const double len = std::hypot(X[0], X[1]);
    if (len == 0.0) return Step_View{0.0, 0.0};
    return Step_View{cross2(L, X) / len, dot2(L, X) / len};
}

// Here b crosses the piece, since its incoming and outgoing steps head to the same side. The arms
// of a and b lying on one side of the piece are compared, and the boundary whose arm leans further
// forward comes later, which keeps the two from crossing. An arm back to the previous point is the
// incoming step reversed, hence the negated cosines.
Snap_Outcome both_one_sided_b(Step_View Pa, Step_View Na, Step_View Pb, Step_View Nb)
{
    if (Na.s > 0) return Nb.s > 0 ? cmp(Nb.c, Na.c) : cmp(-Pb.c, Na.c);
    if (Na.s < 0) return Nb.s < 0 ? cmp(Nb.c, Na.c) : cmp(-Pb.c, Na.c);
    // The next step of a runs along the piece and tells nothing, so its incoming step is used
    // instead.
    if (Pa.s > 0) return Nb.s >= 0 ? cmp(Pa.c, Pb.c) : cmp(Nb.c, -Pa.c);
    if (Pa.s < 0) return Nb.s <= 0 ? cmp(Pa.c, Pb.c) : cmp(Nb.c, -Pa.c);
    return SNAP_KEEP;
}

// Reached only when a crosses the piece and b does not, because snap_order tests b first. The
// choice therefore starts from b: its next step, or its incoming one when the next runs along the
// piece.
Snap_Outcome one_sided_a(Step_View Pa, Step_View Na, Step_View Pb, Step_View Nb)
{
    if (Nb.s > 0) return Na.s > 0 ? cmp(Na.c, Nb.c) : cmp(Nb.c, -Pa.c);
    if (Nb.s < 0) return Na.s >= 0 ? cmp(Nb.c, -Pa.c) : cmp(Nb.c, Na.c);
    if (Pb.s > 0) return Na.s >= 0 ? cmp(Pa.c, Pb.c) : cmp(-Pb.c, Na.c);
    if (Pb.s < 0) return Na.s <= 0 ? cmp(Pa.c, Pb.c) : cmp(-Pb.c, Na.c);
    return SNAP_KEEP;
}

// Order along direction L of two records snapped to the same place. Steps heading to the same side
// before and after mean the boundary crosses the piece there; otherwise it only touches the piece
// or runs along it.
Snap_Outcome snap_order(const double* L, const Grid_Crossing_Record& a,
                        const Grid_Crossing_Record& b)
{
    const Step_View Pa = view(L, a.prev_step), Na = view(L, a.next_step);
    const Step_View Pb = view(L, b.prev_step), Nb = view(L, b.next_step);
    if (Pb.s * Nb.s > 0) return both_one_sided_b(Pa, Na, Pb, Nb);
    if (Pa.s * Na.s > 0) return one_sided_a(Pa, Na, Pb, Nb);
    // Neither crosses and they leave to opposite sides, so either order would do.
    if (Na.s * Nb.s < 0) return SNAP_A_FIRST;
    // Both touch from one side. If b leans further forward with both arms, it lies wholly ahead
    // and a goes first; if only its next step does, a sits within b's corner and is dropped. The
    // line after does the same with the roles exchanged.
    if (Nb.c > Na.c) return -Pb.c > Na.c ? SNAP_A_FIRST : SNAP_REMOVE_A;
    return -Pa.c > Nb.c ? SNAP_B_FIRST : SNAP_REMOVE_B;
}

// Unit (u,v) direction of a grid piece in the direction of rising piece_param. A diagonal takes
// its cell's width and height, and is left unscaled when shorter than about 1e-8.
void piece_direction(int code, int nv, const std::vector<double>& cells, double* L)
{
    int i, j, type;
    decode_grid_line_code(code, nv, &i, &j, &type);
    L[0] = type == GRID_U_PIECE ? 0.0 : 1.0;
    L[1] = type == GRID_U_PIECE ? 1.0 : 0.0;
    if (type != GRID_DIAGONAL) return;
    const double* c = &cells[static_cast<size_t>(i * (nv - 1) + j) * GRID_CELL_DOUBLES];
    L[0] = c[1];
    L[1] = c[3];
    const double len = std::hypot(L[0], L[1]);
    if (len > 1e-8) L[0] /= len, L[1] /= len;
}

} // namespace

// Separates pairs of snapped records that share a piece and lie within 1.1e-6 of each other, as a
// walk could not tell their order. Snapped records are the first *nsnapped entries; a removal
// lowers that count and renumbers the classes. Groups of three or more are left alone. The result
// is 0 in every case.
int resolve_double_snaps(std::vector<Grid_Crossing_Record>* records, int* nsnapped,
                         const std::vector<double>& cells, int nvvals,
                         std::vector<int32_t>* classes)
{
    auto& rec = *records;
    for (int b = 0; b < *nsnapped; ++b) {
        int a = -1, matches = 0;
        for (int k = b + 1; k < *nsnapped; ++k)
            if (rec[k].code == rec[b].code &&
                std::fabs(rec[k].piece_param - rec[b].piece_param) <= 1.1e-6) {
                a = k;
                ++matches;
            }
        // Grid points (negative codes) have no piece to order along.
        if (matches != 1 || rec[b].code < 0) continue;
        double L[2];
        piece_direction(rec[b].code, nvvals, cells, L);
        const Snap_Outcome o = snap_order(L, rec[a], rec[b]);
        if (o == SNAP_A_FIRST || o == SNAP_B_FIRST) {
            // F is to come first along the piece, so it moves back by 1.5e-6, more than the 1e-6
            // by which next_crossing_on_piece must see a record ahead. Two records at 0.5 become
            // 0.4999985 and 0.5. An F at or below 2.5e-6 stays, since moving it would bring it
            // within 1e-6 of the piece's start, and S moves forward instead.
            Grid_Crossing_Record& F = rec[o == SNAP_A_FIRST ? a : b];
            Grid_Crossing_Record& S = rec[o == SNAP_A_FIRST ? b : a];
            if (F.piece_param > 2.5e-6)
                F.piece_param -= 1.5e-6;
            else
                S.piece_param += 1.5e-6;
            // Both records stand for one place, so they share a point number; the walks recognise
            // a closed or already visited point by number.
            F.point_number = S.point_number;
        } else if (o == SNAP_REMOVE_A || o == SNAP_REMOVE_B) {
            const int gone = o == SNAP_REMOVE_A ? a : b, kept = o == SNAP_REMOVE_A ? b : a;
            rec.erase(rec.begin() + gone);
            // Grid point classes name records by index: they follow the move.
            if (classes != nullptr)
                for (size_t g = 0; g < classes->size(); g += 2) {
                    // Only values naming a record change. With record 4 removed and 2 kept, class
                    // 4 becomes 2 and 6 becomes 5; with 2 removed and 5 kept, class 2 becomes 4,
                    // because the kept record has moved down too.
                    int32_t& c = (*classes)[g];
                    if (c == gone)
                        c = kept > gone ? kept - 1 : kept;
                    else if (c > gone)
                        --c;
                }
            --*nsnapped;
            // Another record has slid into slot b, so the loop must look at that slot again.
            if (gone <= b) --b;
        }
    }
    return 0;
}

namespace {

// The state one triangle's walks share.
struct Cell_Trace {
    Facet_Trace_Input* in;
    int start_code; // base code of the start grid point
    int sides[5];   // side codes in walking order, then 0
    int nsides;     // 3 for a triangle, 4 for a whole cell
    int start_number;
    std::vector<int> sorted;
    int capacity; // facet point buffer: records + n + 4
};

enum Walk_Result { WALK_FAIL = -1, WALK_ON = 0, WALK_DONE = 1 };

// Where a walk stands: the side, the position on it and the grid point it starts from.
struct Walk_At {
    int side;
    double pos;
    int grid;
};

const Grid_Crossing_Record& rec(const Cell_Trace& ct, int r)
{
    return (*ct.in->records)[r];
}

// Classes are stored in pairs per grid point, the class and then the point number. Dividing by 3
// drops the piece type, so any of a point's three codes will do. A negative number means the point
// has none.
int grid_number(const Cell_Trace& ct, int code)
{
    return (*ct.in->classes)[2 * (code / 3) + 1];
}

struct Side_Step {
    int piece, direction, reached;
    double step[2];
};

Side_Step side_step(const Cell_Trace& ct, int grid, int side)
{
    Side_Step s;
    triangle_side_step(grid, ct.sides[side], ct.in->nvvals, *ct.in->cells, &s.piece, &s.direction,
                       &s.reached, s.step);
    return s;
}

// The grid point a walk starting at side `side` sets out from.
int grid_before_side(const Cell_Trace& ct, int side)
{
    int g = ct.start_code;
    for (int s = 0; s < side; ++s) g = side_step(ct, g, s).reached;
    return g;
}

// A record on grid point a has code -a or -a - 1. For a = 0 the first of these is 0, which is also
// the code of an ordinary piece, so there the record must also lie at the piece's start.
bool at_grid_point(const Grid_Crossing_Record& r, int a)
{
    if (a == 0) return (r.code == 0 && r.piece_param < 1e-5) || r.code == -1;
    return r.code == -a || r.code == -a - 1;
}

// The next record along the side beyond position p; -1 for none.
int next_crossing_on_piece(const Cell_Trace& ct, const Side_Step& st, double p, double* q)
{
    // p and *q run in walking direction, piece_param in piece direction. Walking backward from p =
    // 0.3 accepts parameters below 0.7; of records at 0.5 and 0.2 it takes 0.5 and returns *q =
    // 0.5.
    const auto& records = *ct.in->records;
    auto lo = std::lower_bound(ct.sorted.begin(), ct.sorted.end(), st.piece,
                               [&](int r, int code) { return records[r].code < code; });
    int best = -1;
    for (auto it = lo; it != ct.sorted.end() && records[*it].code == st.piece; ++it) {
        const double pp = records[*it].piece_param;
        if (st.direction > 0) {
            if (pp > p + 1e-6 && (best < 0 || pp < records[best].piece_param)) best = *it;
        } else if (pp < (1.0 - p) - 1e-6 && (best < 0 || pp > records[best].piece_param)) {
            best = *it;
        }
    }
    if (best >= 0) {
        *q = st.direction > 0 ? records[best].piece_param : 1.0 - records[best].piece_param;
        return best;
    }
    // Nothing lies ahead on the piece itself, but a record may sit on the grid point at its end.
    // Such records have negative codes and are missed by the search above; they count as position
    // 1.
    for (int r = 0; r < static_cast<int>(records.size()); ++r)
        if (at_grid_point(records[r], st.reached)) {
            *q = 1.0;
            return r;
        }
    return -1;
}

// The facet point buffer of one facet trace; appending beyond the capacity is counted only.
struct Point_Buffer {
    std::vector<int> points;
    int count = 0;
    int capacity;
    void add(int n)
    {
        if (count < capacity) points[count] = n;
        ++count;
    }
    bool holds_before_last(int n) const
    {
        // The last point is left out because the caller has just added the number it asks about.
        for (int i = 0; i + 1 < std::min(count, capacity); ++i)
            if (points[i] == n) return true;
        return false;
    }
};

// Appends the points after r0 up to and including r1. In a loop of points 0 to 9, going from
// segment 8 to the middle of segment 2 adds points 9, 0, 1 and 2, then r1's own number.
void append_boundary_points(const Cell_Trace& ct, int r0, int r1, Point_Buffer* buf)
{
    const Grid_Crossing_Record& a = rec(ct, r0);
    const Grid_Crossing_Record& b = rec(ct, r1);
    const int m0 = a.boundary_index, m1 = b.boundary_index;
    const auto& numbers = ct.in->table->numbers;
    if (m1 == m0 && r1 != r0) {
        buf->add(b.point_number);
        return;
    }
    if (m1 > m0) {
        for (int m = m0 + 1; m <= m1; ++m) buf->add(numbers[m]);
    } else {
        const Loop_Range loop = loop_of(ct.in->flags, ct.in->npts, m0);
        for (int m = m0 + 1; m <= loop.last; ++m) buf->add(numbers[m]);
        for (int m = loop.first; m <= m1; ++m) buf->add(numbers[m]);
    }
    // A crossing at the very start of its segment is boundary point m1, which the loops above have
    // added already.
    if (b.segment_param > 1e-6) buf->add(b.point_number);
}

int walk_facet(Cell_Trace& ct, double f, double t);
int walk_out(Cell_Trace& ct, double f, double t);

// The last side of a walk to t and the end fraction on it.
void walk_end(double t, double e, int* last, double* E)
{
    // An end that lies on a corner belongs to the side before it: t = 2.0 gives last side 1 with
    // end 1.0, while t = 2.999999 gives side 2 with end 0.999999.
    const double fl = std::floor(t), fr = t - fl;
    *last = fr >= e ? static_cast<int>(fl) : static_cast<int>(fl) - 1;
    *E = fr < e ? 1.0 : fr;
}

// A nested facet trace from another start point; the start point number is put back after.
int walk_facet_from(Cell_Trace& ct, int start_number, double f, double t)
{
    const int saved = ct.start_number;
    ct.start_number = start_number;
    const int r = walk_facet(ct, f, t);
    ct.start_number = saved;
    return r;
}

// Appends a work facet of the loops (each a counted list, reversed for o <= 0); 0, or -1 when
// the list cannot grow or the loops cannot be allocated.
int add_work_facet(Fsurf_Work_Arrays* work, const double* normal, int o,
                   const std::vector<std::vector<int>>& loops)
{
    // An outer loop of fewer than three points has no area; it is skipped and counts as success.
    if (loops.empty() || loops[0].size() < 3) return 0;
    // Room is made before the loop list is allocated and nfacets rises only after both succeed, so
    // a failure leaves the facets already stored unchanged.
    if (work->nfacets >= work->facet_capacity && grow_facet_list(work, 1) != 0) return -1;
    size_t total = 0;
    for (const auto& l : loops) total += l.size() + 1;
    auto* ints = static_cast<int32_t*>(facet_malloc(sizeof(int32_t) * total));
    if (ints == nullptr) return -1;
    // Layout is count, points, count, points. Loops {5,6,7} and {9,10,11,12} are stored as 3 5 6 7
    // 4 9 10 11 12, or for negative orientation as 3 7 6 5 4 12 11 10 9. Reversing the points goes
    // with the normal negated below.
    size_t pos = 0;
    for (const auto& l : loops) {
        ints[pos++] = static_cast<int32_t>(l.size());
        if (o > 0)
            for (int v : l) ints[pos++] = v;
        else
            for (auto it = l.rbegin(); it != l.rend(); ++it) ints[pos++] = *it;
    }
    Ogl_Work_Facet& f = work->facets[work->nfacets++];
    for (int c = 0; c < 3; ++c) f.normal[c] = o * normal[c];
    f.nloops = static_cast<int32_t>(loops.size());
    f.loops = ints;
    return 0;
}

// Plane coordinates of a point in the cell's lower-right triangle frame.
void project_facet_point_2d(const double* cell, const double* P, double* xy)
{
    // The same frame serves both triangles of a cell; what matters is that the polygon and the
    // point tested against it are projected alike.
    const double d[3] = {P[0] - cell[CELL_CORNER], P[1] - cell[CELL_CORNER + 1],
                         P[2] - cell[CELL_CORNER + 2]};
    xy[0] = d[0] * cell[CELL_LR_EDGE0] + d[1] * cell[CELL_LR_EDGE0 + 1] +
            d[2] * cell[CELL_LR_EDGE0 + 2];
    xy[1] = d[0] * cell[CELL_LR_EDGE1] + d[1] * cell[CELL_LR_EDGE1 + 1] +
            d[2] * cell[CELL_LR_EDGE1 + 2];
}

// Whether the test point lies inside the polygon: crossings of the line through it counted on
// each side, both odd.
bool point_in_facet_polygon(const std::vector<std::vector<double>>& poly, const double* x)
{
    // For a unit square and the point (0.5, 0.5), the edge at x = 0 counts left and the one at x =
    // 1 right, so the point is inside.
    int left = 0, right = 0;
    const size_t n = poly.size();
    for (size_t k = 0; k < n; ++k) {
        const double* a = poly[k].data();
        const double* b = poly[(k + 1) % n].data();
        // Heights within 1e-4 of the test line are set to zero and count as not above it. An edge
        // lying on the line is thus skipped, and the division below only sees edges whose ends
        // differ in height.
        double ya = a[1] - x[1], yb = b[1] - x[1];
        if (std::fabs(ya) < 1e-4) ya = 0.0;
        if (std::fabs(yb) < 1e-4) yb = 0.0;
        // Half-open rule: a vertex on the line counts with the edge above it.
        if ((ya > 0.0) == (yb > 0.0)) continue;
        const double xc = a[0] + (b[0] - a[0]) * (0.0 - ya) / (yb - ya);
        (xc < x[0] ? left : right)++;
    }
    return (left % 2) == 1 && (right % 2) == 1;
}

// Turns a finished point list into a work facet with the normal of the triangle walked; a negative
// second side selects the upper-left one. The limit equals the buffer capacity, and a list that
// reached it is refused because points past it were counted without being stored.
int store_traced_facet(const Cell_Trace& ct, const Point_Buffer& buf)
{
    const Facet_Trace_Input& in = *ct.in;
    const int limit = static_cast<int>(in.records->size()) + in.npts + 4;
    if (buf.count > limit - 1 || buf.count > buf.capacity) {
        // Storing would read past the buffer: the triangle fails instead.
        print_error_message("#################### Error n catids used %d, malloced %d\n",
                            buf.count + 1, limit);
        return -1;
    }
    int i, j, type;
    decode_grid_line_code(ct.start_code, in.nvvals, &i, &j, &type);
    const int tri = ct.sides[1] < 0 ? 1 : 0;
    const double* cell =
        &(*in.cells)[static_cast<size_t>(i * (in.nvvals - 1) + j) * GRID_CELL_DOUBLES];
    const double* normal = cell + (tri ? CELL_UL_NORMAL : CELL_LR_NORMAL);
    std::vector<std::vector<int>> loops{
        std::vector<int>(buf.points.begin(), buf.points.begin() + buf.count)};
    // With flag 2 a later boundary loop may lie inside one triangle without touching its sides, so
    // the walks cannot meet it. It is added here as a hole of the facet around it.
    if (in.table->flag == 2) {
        // Locations number the triangles two to a cell: with nvvals = 4, cell (1,2) and the
        // upper-left half give 2 * 6 + 1 = 13.
        const int g = 2 * (i * in.nvvals + j) + tri;
        std::vector<std::vector<double>> poly;
        for (int p : loops[0]) {
            std::vector<double> xy(2);
            project_facet_point_2d(cell, in.work->points + 3 * p, xy.data());
            poly.push_back(xy);
        }
        for (int s = 0; s < in.npts;) {
            int e = s + 1;
            while (e < in.npts && in.flags[e] != BOUNDARY_LOOP_START) ++e;
            // The loop at point 0 is excluded, and each other loop needs all its points in this
            // triangle. As several facets can come from one triangle, the loop's first point then
            // decides whether this facet is the one enclosing it.
            bool all = s > 0;
            for (int k = s; k < e && all; ++k) all = in.table->locations[k] == g;
            if (all) {
                double x[2];
                project_facet_point_2d(cell, in.work->points + 3 * in.table->numbers[s], x);
                if (point_in_facet_polygon(poly, x)) {
                    if (solid_diags)
                        print_info_message("Included inner loop facet %d from %d to %d\n", g, s,
                                           e - 1);
                    loops.emplace_back(in.table->numbers.begin() + s,
                                       in.table->numbers.begin() + e);
                }
            }
            s = e;
        }
    }
    return add_work_facet(in.work, normal, in.orientation, loops);
}

void diag(const char* format, double a, double b)
{
    if (solid_diags) print_info_message(format, a, b);
}

// The side of the walk to t that holds r1 and the position on it; false when none does.
bool find_reentry(const Cell_Trace& ct, int r1, double t, int* side, double* q, int* from,
                  Side_Step* step)
{
    // Searches from side 0 and not from the leaving position, so the caller must check that the
    // side found is not an earlier one. A grid point record matches the piece whose code it
    // negates, or the side that ends at that point.
    const Grid_Crossing_Record& r = rec(ct, r1);
    int g = ct.start_code;
    for (int s = 0; s <= static_cast<int>(std::floor(t)) && s < ct.nsides; ++s) {
        const Side_Step st = side_step(ct, g, s);
        double param = -1.0;
        if (r.code == st.piece)
            param = r.piece_param;
        else if (r.code < 0 && -r.code == st.piece)
            param = r.piece_param;
        else if (at_grid_point(r, st.reached))
            param = st.direction > 0 ? 1.0 : 0.0;
        if (param >= 0.0) {
            *side = s;
            *q = st.direction > 0 ? param : 1.0 - param;
            *from = g;
            *step = st;
            return true;
        }
        g = st.reached;
    }
    return false;
}

// The walk left the face at r0 (leaving position w0): the facet follows the boundary to where it
// comes back into the triangle, or closes.
// `along` is the record the boundary is followed from: r0, or a snapped record where the boundary
// touched the triangle and left again at once (the walk keeps r0's leaving position then).
int walk_inbnd(Cell_Trace& ct, double t, int r0, int io0, double w0, Point_Buffer* buf, Walk_At* at,
               int along)
{
    // Each continuation from a touching record appends at least one point, so the capacity test
    // below also ends the recursion when the boundary finds no way back in.
    const Facet_Trace_Input& in = *ct.in;
    const int r1 = next_crossing_along_boundary(*in.records, along, in.flags, in.npts);
    if (solid_diags)
        print_info_message("Trace_inbnd from %f to %f, last intsect %d, next %d\n", w0, t, r0, r1);
    append_boundary_points(ct, along, r1, buf);
    if (buf->count >= buf->capacity) {
        print_error_message("Tracing error 207\n");
        return WALK_FAIL;
    }
    // The boundary is back at the facet's first point. That point has been appended again and is
    // dropped: 7, 12, 13, 7 is stored as 7, 12, 13. The rest of the round, from w0 to t, still
    // needs its own walk, outside or as a second facet at a right turn.
    if (rec(ct, r1).point_number == buf->points[0]) {
        --buf->count;
        if (store_traced_facet(ct, *buf) != 0) return WALK_FAIL;
        if (solid_diags) print_info_message("Inbnd closes facet\n");
        int r = 0;
        if (io0 < 0)
            r = walk_out(ct, w0, t);
        else if (io0 == LINE_IN_RIGHT_TURN)
            r = walk_facet_from(ct, rec(ct, r0).point_number, w0, t);
        return r == 0 ? WALK_DONE : WALK_FAIL;
    }
    int s = 0, from = 0;
    double q = 0.0;
    Side_Step st;
    if (!find_reentry(ct, r1, t, &s, &q, &from, &st)) {
        print_error_message("Tracing error 203\n");
        return WALK_FAIL;
    }
    // Only a snapped record can touch the triangle without entering it, so only there are the
    // steps tested again. An ordinary crossing must simply come back no earlier than the side it
    // left from.
    if (r1 < in.nsnapped) {
        const int io1 = line_inout(st.step, rec(ct, r1).prev_step, rec(ct, r1).next_step);
        if (io1 == LINE_OUT || io1 == LINE_IN_RIGHT_TURN) {
            if (solid_diags) print_info_message("Inbnd continues\n");
            return walk_inbnd(ct, t, r0, io0, w0, buf, at, r1);
        }
    } else if (s < static_cast<int>(std::floor(w0))) {
        print_error_message("Tracing error 205\n");
        return WALK_FAIL;
    }
    // The facet resumes at s + q, which leaves the stretch between w0 and there uncovered. It is
    // walked now, as outside or as a separate facet starting at r0's point; a stretch under 1e-6
    // does nothing.
    int r = 0;
    if (io0 < 0)
        r = walk_out(ct, w0, s + q);
    else if (io0 == LINE_IN_RIGHT_TURN)
        r = walk_facet_from(ct, rec(ct, r0).point_number, w0, s + q);
    if (r != 0) return WALK_FAIL;
    // A return at the very end of a side resumes on the next one, so that the corner is not met a
    // second time.
    if (q >= 0.999999)
        *at = Walk_At{s + 1, 0.0, st.reached};
    else
        *at = Walk_At{s, q, from};
    return WALK_ON;
}

// One step of a facet walk at record r (position q on the current side); WALK_ON to go on.
int facet_walk_record(Cell_Trace& ct, double t, int last, int r, double q, const Side_Step& st,
                      Point_Buffer* buf, Walk_At* at)
{
    const Grid_Crossing_Record& R = rec(ct, r);
    if (buf->count >= buf->capacity) {
        print_error_message("Tracing error 206\n");
        return WALK_FAIL;
    }
    // The crossing belongs to the facet whichever way the walk goes on, so it is added before
    // deciding.
    buf->add(R.point_number);
    int io;
    // The current side ends at a grid point record, so it is the next side that must be tested
    // against the boundary. Starting it at 1e-6 keeps crossings right at the corner from being
    // taken again. On the last side there is no next one and the boundary is followed.
    if (R.code < 0) {
        io = LINE_OUT;
        if (at->side < last) {
            const Side_Step next = side_step(ct, st.reached, at->side + 1);
            io = line_inout(next.step, R.prev_step, R.next_step);
            if (io >= 0) {
                *at = Walk_At{at->side + 1, 1e-6, st.reached};
                return WALK_ON;
            }
            io = LINE_OUT;
        }
    } else {
        io = line_inout(st.step, R.prev_step, R.next_step);
        if (solid_diags && r >= ct.in->nsnapped && io != LINE_OUT)
            print_error_message("fsol_trace_facet inout err 1\n %f %f %f %f %f %f\n", st.step[0],
                                st.step[1], R.prev_step[0], R.prev_step[1], R.next_step[0],
                                R.next_step[1]);
        // The facet has passed this point before, so the walk stays on the side instead of
        // following the boundary from it again.
        if (io == LINE_IN_RIGHT_TURN && buf->holds_before_last(R.point_number)) io = LINE_IN;
        if (io == LINE_IN) {
            at->pos = q;
            return WALK_ON;
        }
    }
    // The leaving position combines side and fraction: leaving at the end of side 1 gives 2.0.
    return walk_inbnd(ct, t, r, io, at->side + q, buf, at, r);
}

// Traces one facet along the sides from position f to t, starting with ct.start_number, and stores
// it once closed. It returns 0 when done, also for a stretch under 1e-6, and -1 on a tracing error
// or failed storage.
int walk_facet(Cell_Trace& ct, double f, double t)
{
    if (t - f < 1e-6) return 0;
    int last;
    double E;
    walk_end(t, 1e-6, &last, &E);
    Point_Buffer buf;
    buf.capacity = ct.capacity;
    buf.points.assign(buf.capacity, -1);
    buf.add(ct.start_number);
    // Only a walk round the whole outline can close on its own start; for a triangle that means f
    // near 0 and t above 2.999995. A partial walk has to be closed by the boundary, and reaching a
    // free corner on its last side is an error.
    const bool closable = f < 1e-6 && t > ct.nsides - 5e-6;
    diag("Trace facet from %f to %f\n", f, t);
    const int first = static_cast<int>(std::floor(f));
    Walk_At at{first, f - first, grid_before_side(ct, first)};
    while (at.side <= last && at.side < ct.nsides) {
        const Side_Step st = side_step(ct, at.grid, at.side);
        double q = 0.0;
        const int r = next_crossing_on_piece(ct, st, at.pos, &q);
        if (solid_diags)
            print_info_message("trace facet next point inext %d, parameter %f\n", r, q);
        if (r < 0) {
            if (buf.count >= buf.capacity) {
                print_error_message("Tracing error 206\n");
                return -1;
            }
            // No crossing remains on this side, so its end corner belongs to the facet and must
            // have a point number.
            const int number = grid_number(ct, st.reached);
            if (number < 0) {
                print_error_message("Tracing error 208\n");
                return -1;
            }
            buf.add(number);
            if (at.side == last) {
                if (!closable) {
                    print_error_message("Tracing facet error 204\n");
                    return -1;
                }
                // The corner just added is the start point again, so it is taken off before
                // storing.
                --buf.count;
                if (solid_diags) print_info_message("facet closed\n");
                return store_traced_facet(ct, buf);
            }
            at = Walk_At{at.side + 1, 0.0, st.reached};
            continue;
        }
        // The start corner is itself a crossing record and has been reached again; it is already
        // the first point, so nothing is added.
        if (at.side == last && q > E - 1e-6 && closable) {
            if (solid_diags) print_info_message("facet closed\n");
            return store_traced_facet(ct, buf);
        }
        const int w = facet_walk_record(ct, t, last, r, q, st, &buf, &at);
        if (w == WALK_FAIL) return -1;
        if (w == WALK_DONE) return 0;
    }
    return 0;
}

// Passes over a stretch outside the face without collecting points. The first crossing that leads
// inside starts a facet there, and that walk takes over the whole remainder up to t.
int walk_out(Cell_Trace& ct, double f, double t)
{
    if (t - f < 1e-6) return 0;
    int last;
    double E;
    walk_end(t, 1e-7, &last, &E);
    diag("Trace_out from %f to %f\n", f, t);
    const int first = static_cast<int>(std::floor(f));
    Walk_At at{first, f - first, grid_before_side(ct, first)};
    while (at.side <= last && at.side < ct.nsides) {
        const Side_Step st = side_step(ct, at.grid, at.side);
        double q = 0.0;
        const int r = next_crossing_on_piece(ct, st, at.pos, &q);
        if (solid_diags)
            print_info_message("trace out i %d inext %d parameter %f\n", at.side, r, q);
        // A crossing at the end of the last side is ignored: when walk_inbnd asks for this
        // stretch, it is the point where its own facet resumes, and starting another there would
        // trace the area twice.
        if (r < 0 || (at.side == last && q >= E - 1e-6)) {
            at = Walk_At{at.side + 1, 0.0, st.reached};
            continue;
        }
        const Grid_Crossing_Record& R = rec(ct, r);
        if (R.code < 0) {
            // At a corner the next side decides. After the last side this reads the empty slot,
            // which comes out as outside.
            const Side_Step next = side_step(ct, st.reached, at.side + 1);
            if (line_inout(next.step, R.prev_step, R.next_step) > 0)
                return walk_facet_from(ct, R.point_number, at.side + 1, t);
            at = Walk_At{at.side + 1, 0.0, st.reached};
            continue;
        }
        // A crossing that does not lead inside only moves the position on, so the search continues
        // beyond it.
        const int io = line_inout(st.step, R.prev_step, R.next_step);
        if (solid_diags && r >= ct.in->nsnapped && io < 0)
            print_error_message("fsol_trace_out inout err 1\n %f %f %f %f %f %f\n", st.step[0],
                                st.step[1], R.prev_step[0], R.prev_step[1], R.next_step[0],
                                R.next_step[1]);
        if (io > 0) return walk_facet_from(ct, R.point_number, at.side + q, t);
        at.pos = q;
    }
    return 0;
}

// Chooses the first walk from the class of the start grid point: outside, a record index when a
// crossing lies on the point, or else inside. With a record, the direction of the first side
// decides.
int start_cell_triangle_trace(Cell_Trace& ct)
{
    const int k = ct.start_code / 3;
    const int cls = (*ct.in->classes)[2 * k];
    auto say = [&](const char* what) {
        if (solid_diags)
            print_info_message("******* start trace %s ip %d, first line type %d\n", what, k,
                               ct.start_code);
    };
    if (cls == GRID_POINT_OUTSIDE) {
        say("out");
        return walk_out(ct, 0.0, ct.nsides - FULL_WALK_SHORT);
    }
    if (cls >= 0) {
        const Side_Step st = side_step(ct, ct.start_code, 0);
        const Grid_Crossing_Record& R = rec(ct, cls);
        if (line_inout(st.step, R.prev_step, R.next_step) < 1) {
            say("out");
            // Starts just past the corner, whose own record has already been judged here.
            return walk_out(ct, 1e-6, ct.nsides - FULL_WALK_SHORT);
        }
    }
    say("facet");
    ct.start_number = (*ct.in->classes)[2 * k + 1];
    return walk_facet(ct, 0.0, ct.nsides - FULL_WALK_SHORT);
}

} // namespace

int trace_boundary_facets(Facet_Trace_Input* in)
{
    // Must come before the sort and the capacity below, since it can shift and remove records and
    // lower nsnapped.
    resolve_double_snaps(in->records, &in->nsnapped, *in->cells, in->nvvals, in->classes);
    Cell_Trace ct{};
    ct.in = in;
    ct.sorted = sort_crossings_by_code(*in->records);
    ct.capacity = static_cast<int>(in->records->size()) + in->npts + 4;
    const int ncells = std::max(in->nuvals - 1, 0) * std::max(in->nvvals - 1, 0);
    // Room for two facets per cell is made up front; cells giving more let the list grow as facets
    // are added.
    if (grow_facet_list(in->work, 2 * ncells) != 0) return -1;
    int result = 0;
    for (int i = 0; i + 1 < in->nuvals; ++i)
        for (int j = 0; j + 1 < in->nvvals; ++j) {
            ct.start_code = 3 * (i * in->nvvals + j);
            if (in->quad_cells) {
                std::copy(CELL_SIDES, CELL_SIDES + 4, ct.sides);
                // The zero marks the slot after the last side, which may be read when a walk looks
                // one side ahead.
                ct.sides[4] = 0;
                ct.nsides = 4;
                if (start_cell_triangle_trace(ct) != 0) result = -1;
                continue;
            }
            for (const int* sides : {LOWER_RIGHT_SIDES, UPPER_LEFT_SIDES}) {
                std::copy(sides, sides + 3, ct.sides);
                ct.sides[3] = 0;
                ct.nsides = 3;
                // A failed triangle is remembered but does not stop the others, so the facets
                // traced before and after it are kept.
                if (start_cell_triangle_trace(ct) != 0) result = -1;
            }
        }
    return result;
}
