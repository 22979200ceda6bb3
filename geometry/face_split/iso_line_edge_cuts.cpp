/*
 * Cuts the edges of a face where their (u, v) curves cross an iso line, walking the face domain by
 * domain and entry by entry. For an entry, control points near the line are first moved onto it,
 * then a cheap polygon test drops curves that never come back to the line, and only the rest are
 * broken into Bezier pieces and searched. The search keeps its state in one Crossing_Search,
 * carried from piece to piece in curve order, because whether a touch counts as a crossing depends
 * on the side the curve came from. The crossings are then cleaned, thinned and cut, which
 * lengthens the very list being walked.
 */
#include "geometry/face_split/iso_line_edge_cuts.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/bezier_pieces.h"
#include "geometry/face_split/face_edge_cuts.h"
#include "geometry/face_split/split_params.h"
#include "geometry/splines/bezier_iso_params.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"

namespace {

// Control points are stored relative to the curve's origin while c is absolute, so one of the two
// must be shifted by this before they are compared.
double origin_of(const GCO_Pcurve* pc, int e)
{
    return e == 1 ? pc->origin.x : pc->origin.y;
}

} // namespace

void snap_pcurve_points_to_line(GCO_Pcurve* pc, double c, double tol, int e)
{
    if (!pc || !pc->points || pc->npoints < 1 || (e != 1 && e != 2)) return;
    // e = 1 gives ie 0 and io 1, e = 2 the reverse: x below is the coordinate across the line, y
    // the one along it.
    const int n = pc->npoints, ie = e - 1, io = 2 - e;
    // The line in the points' own frame: c = 5 with an origin of 2 gives 3.
    const double cp = c - origin_of(pc, e);
    auto x = [&](int j) -> double& { return pc->points[4 * j + ie]; };
    auto y = [&](int j) { return pc->points[4 * j + io]; };
    // The loop overwrites x as it goes, so the coordinates as they came are kept for the look back
    // at point j - 1.
    std::vector<double> before((size_t)n);
    for (int j = 0; j < n; ++j) before[j] = x(j);
    bool moved = false;
    for (int j = 0; j < n; ++j) {
        const double dj = std::fabs(x(j) - cp);
        if (!(dj < tol)) continue;
        // on a u line the previous point is judged as it was before this pass
        const double xp = j > 0 ? (e == 1 ? before[j - 1] : x(j - 1)) : 0.0;
        // With the line at 0, a previous point at 0.1 and this one at 0.3 with equal y: the step
        // across, 0.2, exceeds the step along, 0, so this point stays and the nearer one is left
        // to stand for the line.
        if (j > 0 && std::fabs(xp - cp) < dj && std::fabs(xp - x(j)) > std::fabs(y(j - 1) - y(j)))
            continue;
        if (j + 1 < n && std::fabs(x(j + 1) - cp) < dj &&
            std::fabs(x(j + 1) - x(j)) > std::fabs(y(j + 1) - y(j)))
            continue;
        // Carries the snap forward over the points that follow, ending at the first one that meets
        // neither test.
        for (int k = j + 1; k < n; ++k) {
            const double dk = std::fabs(x(k) - cp);
            const bool nearer_same_side = (x(k) - cp) * (x(j) - cp) > 0.0 && dk < dj;
            const bool nearer_after = k != n - 1 && dk < tol && std::fabs(x(k + 1) - cp) < dk;
            if (!nearer_same_side && !nearer_after) break;
            x(k) = cp;
        }
        // Set only after the run: nearer_same_side compares with the old x(j), and a point already
        // on the line would make its product 0.
        x(j) = cp;
        moved = true;
    }
    // The cached evaluation data was built from the old points and must go once one of them has
    // moved.
    if (moved) free_pcurve_eval_data(&pc->eval_cache);
}

void pcurve_touches_line(const GCO_Pcurve* pc, double c, int e, int* touches)
{
    *touches = 0;
    if (!pc || !pc->points || (e != 1 && e != 2)) return;
    const int n = pc->npoints, ie = e - 1;
    const double cp = c - origin_of(pc, e);
    int f = 0;
    while (f < n && !(std::fabs(pc->points[4 * f + ie] - cp) > 1e-9)) ++f;
    // The polygon lies on the line throughout, or leaves it only at its last point: nothing after
    // point f could come back.
    if (f >= n - 1) return;
    const double xf = pc->points[4 * f + ie] - cp;
    // Offsets 0, 2, 1, -1 give f = 1 and xf = 2; the last product is -2, so the line is touched.
    // Offsets 0, 2, 1 only start on the line and leave 0.
    for (int k = f + 1; k < n; ++k)
        if ((pc->points[4 * k + ie] - cp) * xf <= 0.0) {
            *touches = 1;
            return;
        }
}

int clamp_split_pieces_to_side(GCO_Block* block, int face_id, int first, int a, int e, double c,
                               double tol)
{
    GCO_Face* f = block_face(block, face_id);
    if (!f || !f->edgecurve || (e != 1 && e != 2)) return 0;
    const int total = face_entry_total(f), ie = e - 1;
    // The bound is inclusive because a cuts leave a + 1 pieces.
    for (int s = first; s <= first + a && s < total; ++s) {
        GCO_Pcurve* pc = s >= 0 ? f->edgecurve[s] : nullptr;
        if (!pc || !pc->points) continue;
        const double o = origin_of(pc, e);
        double lo = 0.0, hi = 0.0;
        for (int j = 0; j < pc->npoints; ++j) {
            const double t = pc->points[4 * j + ie] + o - c;
            lo = std::fmin(lo, t);
            hi = std::fmax(hi, t);
        }
        // The side is the one the piece reaches farther into: offsets from -3 to 0.5 make it a
        // piece below. Equal reach counts as above.
        const bool below = hi < std::fabs(lo);
        for (int j = 0; j < pc->npoints; ++j) {
            double& x = pc->points[4 * j + ie];
            const double t = x + o - c;
            if (below && t > tol) x = c + 0.9 * tol - o;
            if (!below && -t > tol) x = c - 0.9 * tol - o;
        }
        free_pcurve_eval_data(&pc->eval_cache);
    }
    return 0;
}

namespace {

// The crossing search of one curve over its Bezier pieces, which it may put on the line.
struct Crossing_Search {
    // Both arrays are owned here and freed by the destructor. A joint is stored twice, as the end
    // of one piece and the start of the next, and moving one copy leaves the other.
    double* pts = nullptr; // m (d + 1) points of 3 doubles
    double* b = nullptr;   // m + 1 breaks
    int m = 0, d = 0, ie = 0, e = 0;
    double c = 0.0, tol = 0.0;
    std::vector<double> L; // the crossings found
    size_t cap = 0;
    bool full = false;
    int sigma = 0, rho = 0; // the side reached; 1 while a run on the line is undecided
    double eps = 0.0;       // where that run began
    ~Crossing_Search()
    {
        std::free(pts);
        std::free(b);
    }
    double& at(int l, int j) { return pts[3 * (l * (d + 1) + j) + ie]; }
    void add(double t)
    {
        // A crossing beyond cap is not stored; full is raised instead, and find_crossings turns
        // that into a failure.
        if (L.size() >= cap)
            full = true;
        else
            L.push_back(t);
    }
    int side_of(double x) const { return x < c ? -1 : 1; }
};

// Step 8.2 and 8.3: the curve passes through the joint before (after) piece l when the points
// on either side of it lie across the line; a point three places along the same piece decides
// where the polygon next to the joint is flat.
void joint_before(Crossing_Search& s, int l)
{
    if (!(std::fabs(s.at(l, 0) - s.c) < s.tol)) return;
    const double from = s.c - s.at(l - 1, s.d - 1);
    // With c = 5, a point at 4 before the joint and one at 7 after it give 1 * 2 > 0, so the curve
    // passes through. A curve that only touches the line gives a negative product.
    const bool passes =
        from * (s.at(l, 1) - s.c) > 0.0 || (s.d >= 3 && from * (s.at(l, 3) - s.c) > 0.0);
    if (!passes) return;
    // joint_after may have recorded this same break while the piece before was scanned.
    if (s.L.empty() || std::fabs(s.L.back() - s.b[l]) >= 1e-8) s.add(s.b[l]);
    s.at(l, 0) = s.c;
}

void joint_after(Crossing_Search& s, int l)
{
    if (!(std::fabs(s.at(l, s.d) - s.c) < s.tol)) return;
    const double to = s.at(l + 1, 1) - s.c;
    const bool passes =
        (s.c - s.at(l, s.d - 1)) * to > 0.0 || (s.d >= 3 && (s.c - s.at(l, s.d - 3)) * to > 0.0);
    if (!passes) return;
    s.add(s.b[l + 1]);
    s.at(l, s.d) = s.c;
    // The end now lies exactly on the line and tells no side, so the side comes from the first
    // point beyond the joint.
    s.sigma = s.at(l + 1, 1) > s.c ? 1 : -1;
    s.rho = 0;
}

// Step 8.4: the crossings inside piece l.
void inner_crossings(Crossing_Search& s, int l, std::vector<double>& roots,
                     const std::vector<double>& weights)
{
    const double* piece = s.pts + 3 * l * (s.d + 1);
    const double p0 = s.at(l, 0), p1 = s.at(l, s.d);
    int count = 0;
    if (find_bezier_iso_params(piece, weights.data(), s.d, 0, s.c, s.tol, s.e, (int)roots.size(),
                               &count, roots.data()) != 0)
        s.full = true;
    const double span = std::fabs(p1 - p0);
    // Ends on opposite sides must have a crossing between them, so a short piece is searched again
    // more finely: a span of 0.002 with tol 0.001 is retried at 0.0001.
    if (count == 0 && (p1 - s.c) * (s.c - p0) > 0.0 && 0.05 * span < s.tol &&
        find_bezier_iso_params(piece, weights.data(), s.d, 0, s.c, 0.05 * span, s.e,
                               (int)roots.size(), &count, roots.data()) != 0)
        s.full = true;
    // Roots run over 0 .. 1 within the piece: 0.25 between breaks 2 and 4 becomes 2.5.
    for (int k = 0; k < count; ++k) s.add(s.b[l] + (s.b[l + 1] - s.b[l]) * roots[k]);
}

void scan_piece(Crossing_Search& s, int l, std::vector<double>& roots,
                const std::vector<double>& weights)
{
    // Comparing with this count later shows whether this piece yielded a crossing.
    const size_t k_l = s.L.size();
    if (s.rho == 0)
        for (int j = 0; j <= s.d; ++j)
            if (std::fabs(s.at(l, j) - s.c) < s.tol) {
                s.rho = 1;
                // The run's start is estimated from the point's rank: j = 1 of degree 4 between
                // breaks 0 and 1 gives 0.25.
                s.eps = s.b[l] + (s.b[l + 1] - s.b[l]) * j / s.d;
                break;
            }
    if (l > 0) joint_before(s, l);
    if (l < s.m - 1) joint_after(s, l);
    inner_crossings(s, l, roots, weights);
    const double end = s.at(l, s.d);
    // A sigma of 0, for a curve that has had no side yet, makes the product 0, so leaving a run at
    // the curve's start is no crossing.
    if (s.L.size() == k_l && std::fabs(end - s.c) > s.tol && s.sigma * (end - s.c) < 0.0 &&
        s.rho == 1) {
        s.add(s.eps); // the curve left a run on the line to the other side
        s.sigma = s.side_of(end);
        s.rho = 0;
    }
    if (std::fabs(end - s.c) < s.tol && s.L.size() == k_l) {
        if (s.rho == 0) s.rho = 1, s.eps = s.b[l + 1];
    } else if (end < s.c - 1e-5 * s.tol) {
        s.sigma = -1, s.rho = 0;
    } else if (end > s.c + 1e-5 * s.tol) {
        s.sigma = 1, s.rho = 0;
    }
}

// Step 9: no crossing found. A curve from one side to the other through a joint on the line is
// cut there; otherwise a run on the line that the curve leaves to the other side is cut where it
// began.
void look_again(Crossing_Search& s)
{
    const double ps = s.at(0, 0), pe = s.at(s.m - 1, s.d);
    if (s.m > 1 && (ps - s.c) * (pe - s.c) < 0.0 && std::fabs(ps - s.c) > s.tol &&
        std::fabs(pe - s.c) > s.tol)
        for (int j = 1; j < s.m; ++j)
            if (std::fabs(s.at(j, 0) - s.c) < 0.1 * s.tol) {
                s.add(s.b[j]);
                return;
            }
    int from = -1;
    // A curve that starts on the line has no side yet; it takes that of its first control point
    // off the line, and the search goes on from the next piece.
    if (std::fabs(ps - s.c) < 0.1 * s.tol) {
        s.rho = 1, s.eps = s.b[0], s.sigma = 0;
        for (int l = 0; from < 0 && l < s.m - 1; ++l)
            for (int j = 0; from < 0 && j <= s.d; ++j)
                if (s.at(l, j) != s.c) s.sigma = s.side_of(s.at(l, j)), from = l + 1;
    } else {
        s.sigma = s.side_of(ps), s.rho = 0;
        for (int l = 1; from < 0 && l < s.m; ++l)
            if (std::fabs(s.at(l, 0) - s.c) < 0.1 * s.tol) s.rho = 1, s.eps = s.b[l], from = l;
    }
    if (s.sigma == 0 || s.rho != 1 || from < 0) return;
    for (int l = from; l < s.m; ++l) {
        for (int j = 0; j <= s.d; ++j) {
            const double x = s.at(l, j);
            if (s.sigma * (x - s.c) < 0.0 && s.rho == 1) {
                s.add(s.eps);
                s.sigma = s.side_of(x), s.rho = 0;
            }
        }
        if (std::fabs(s.at(l, 0) - s.c) < 0.1 * s.tol && s.rho == 0) s.rho = 1, s.eps = s.b[l];
    }
}

// Steps 5 to 9: the crossings of the curve. -1 when its pieces cannot be had or the crossings
// overflow their list.
int find_crossings(GCO_Pcurve* U, int e, double c, double tol, Crossing_Search* s)
{
    s->e = e, s->ie = e - 1, s->c = c, s->tol = tol;
    if (pcurve_to_bezier_pieces(U, &s->pts, &s->b, &s->m, &s->d) != 0 || s->m < 1 || s->d < 1) {
        print_error_message("Error in Bezier pieces of face edge curve for iso line split\n");
        return -1;
    }
    s->cap = (size_t)s->m * s->d * 3;
    s->L.reserve(s->cap);
    // Unit weights: the pieces are searched as plain polynomials.
    std::vector<double> roots(s->cap), weights((size_t)s->d + 1, 1.0);
    const double p0 = s->at(0, 0);
    s->sigma = std::fabs(p0 - c) < tol ? 0 : s->side_of(p0);
    for (int l = 0; l < s->m; ++l) scan_piece(*s, l, roots, weights);
    if (s->L.empty()) look_again(*s);
    if (s->full) {
        print_error_message("Error in iso line crossings of face edge curve - list full\n");
        return -1;
    }
    return 0;
}

// One entry: snapped, searched, cleaned and cut. *next is the entry to look at after it.
int cut_entry(GCO_Block* block, int face_id, int* num_ents, int domain, int s, int e, double c,
              double tol, int* next)
{
    *next = s + 1;
    GCO_Face* f = block_face(block, face_id);
    GCO_Pcurve* U = f->edgecurve ? f->edgecurve[s] : nullptr;
    if (!U) return 0;
    const int first = face_domain_start(f, domain), last = first + f->nedges[domain] - 1;
    // Neighbours wrap within the domain: with entries 4 to 6, entry 4 has 6 before it and 5 after
    // it.
    GCO_Pcurve* prev = f->edgecurve[s == first ? last : s - 1];
    GCO_Pcurve* after = f->edgecurve[s == last ? first : s + 1];
    // The snap reaches four times as far as the search and must come before the touch test, which
    // reads the moved points.
    snap_pcurve_points_to_line(U, c, 4.0 * tol, e);
    int touches = 0;
    pcurve_touches_line(U, c, e, &touches);
    if (!touches) return 0;
    Crossing_Search cs;
    if (find_crossings(U, e, c, tol, &cs) != 0) return -1;
    std::vector<double> L = cs.L;
    int k = (int)L.size();
    if (k > 0) clean_split_params(L.data(), &k, cs.b[0], cs.b[cs.m], e, c, U, prev, after);
    // Counted before the thinning below, to tell later whether crossings were left uncut.
    const int found = k;
    if (k > 1 &&
        drop_split_params_along_line(block, face_id, s, e, c, 4.0 * tol, &k, L.data()) != 0)
        return -1;
    // Starts as no cut, which sends *next to s + 1; two cuts at slot s give s + 3, past all three
    // pieces, so they are not searched again.
    Edge_Cut_Span span{s, 0};
    if (k > 0 && cut_edge_at_split_params(block, face_id, num_ents, k, L.data(), domain, s, e, c,
                                          &span) != 0)
        return -1;
    if (span.pieces > 0 && span.pieces < found)
        clamp_split_pieces_to_side(block, face_id, span.slot, span.pieces, e, c, tol);
    *next = span.slot + span.pieces + 1;
    return 0;
}

} // namespace

int split_face_edges_at_iso_line(GCO_Block* block, int face_id, int* num_ents, int e, double c,
                                 double tol)
{
    if (!block_face(block, face_id) || !num_ents || (e != 1 && e != 2)) return -1;
    for (int d = 0; d < block_face(block, face_id)->ndom; ++d) {
        for (int s = face_domain_start(block_face(block, face_id), d);;) {
            // Fetched anew for each entry, since a cut adds entries to the face and may grow the
            // block; the end of the domain is read from it again too.
            const GCO_Face* f = block_face(block, face_id);
            if (s >= face_domain_start(f, d) + f->nedges[d]) break;
            if (cut_entry(block, face_id, num_ents, d, s, e, c, tol, &s) != 0) return -1;
        }
    }
    return 0;
}
