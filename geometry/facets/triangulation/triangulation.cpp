/*
 * Provides the steps from which a loop that cuts a polygon into triangles corner by corner can be
 * built: snapping points, testing for width, dropping flat vertices, testing a cut, removing a cut
 * corner and splitting the last four. Apart from snapping and the width test, the steps share one
 * layout: vertex i has its id in ids[i + 1], ids[0] and ids[n + 1] repeat the last and first id,
 * and points n and n + 1 repeat points 0 and 1. Edge i leaves vertex i, and chord k joins vertices
 * k - 1 and k + 1. Snapping belongs before the cut tests, which recognise a shared vertex by its
 * id.
 */
#include "geometry/facets/triangulation/triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/curves/curve_inversion.h"
#include "geometry/face_prep/facet_settings.h"

namespace {

// Per-axis snap tolerance: 1e-6, or a thousandth of a small extent.
double snap_tol(double extent)
{
    // Both branches meet at extent 0.001; an extent of 0.0005 gives 5e-7.
    return extent <= 0.001 ? extent / 1000.0 : 1e-6;
}

} // namespace

void snap_close_points(int* ids, int n, double* points)
{
    if (!ids || !points || n < 2) return;
    double lo[2] = {points[0], points[1]}, hi[2] = {points[0], points[1]};
    for (int i = 1; i < n; ++i)
        for (int c = 0; c < 2; ++c) {
            lo[c] = std::min(lo[c], points[2 * i + c]);
            hi[c] = std::max(hi[c], points[2 * i + c]);
        }
    const double tx = snap_tol(hi[0] - lo[0]), ty = snap_tol(hi[1] - lo[1]);
    // Point j takes over the id as well as the position of the first earlier match, which may
    // itself have been moved already.
    for (int j = 1; j < n; ++j)
        for (int k = 0; k < j; ++k) {
            const double dx = points[2 * j] - points[2 * k],
                         dy = points[2 * j + 1] - points[2 * k + 1];
            if (dx * dx < tx * tx && dy * dy < ty * ty) {
                ids[j] = ids[k];
                points[2 * j] = points[2 * k];
                points[2 * j + 1] = points[2 * k + 1];
                break;
            }
        }
}

namespace {

// The corner whose diagonal splits the quadrilateral: the one whose edges turn
// least, by the dots d_k = e_k-1 . e_k.
int quadrilateral_corner(const double* e)
{
    double d[4];
    for (int k = 0; k < 4; ++k) {
        const int p = (k + 3) % 4;
        d[k] = e[2 * p] * e[2 * k] + e[2 * p + 1] * e[2 * k + 1];
    }
    const int order[4] = {1, 2, 3, 0};
    int chosen = -1;
    double best = -1.0;
    if (d[1] > -0.9999) {
        chosen = 1;
        best = d[1];
    }
    // Corner 1 wins near ties: a later corner must lead by 1e-4, unless the best dot is already
    // above 0.9 or the later one is the first above zero.
    for (int i = 1; i < 4; ++i) {
        const double v = d[order[i]];
        if (v > best + 1e-4 || (v > best && (best > 0.9 || (v > 0.0 && best < 0.0)))) {
            best = v;
            chosen = order[i];
        }
    }
    if (best < -0.99999)
        for (int c : order)
            if (d[c] > best) {
                best = d[c];
                chosen = c;
            }
    // With no corner straighter than a right angle and none sharper, as in a rectangle, all dots
    // are about 0 and the diagonal joins corners 2 and 0.
    if (best < 1e-6 && *std::min_element(d, d + 4) > -1e-6) chosen = 2;
    // Every corner folding straight back leaves no choice: the first corner.
    return chosen < 0 ? 1 : chosen;
}

} // namespace

// Both triangles share the diagonal from corner c to c + 2, so a nearly straight corner is divided
// instead of becoming a flat triangle. The facets array needs room for two more records.
int split_quadrilateral(Polygon_Facet* facets, int* count, int n, const int* ids,
                        const double* edge_dirs)
{
    if (n != 4 || !facets || !count || !ids || !edge_dirs) return -1;
    const int c = quadrilateral_corner(edge_dirs);
    auto id = [&](int corner) { return ids[(corner % 4) + 1]; };
    facets[*count] = Polygon_Facet{3, {id(c + 2), id(c + 3), id(c)}};
    facets[*count + 1] = Polygon_Facet{3, {id(c), id(c + 1), id(c + 2)}};
    *count += 2;
    return 0;
}

namespace {

// Whether edge X-Y crosses the chord from C along w of length L.
bool edge_blocks_chord(const double* X, const double* Y, int idX, int idY, const double* C,
                       const double* w, double L, int id_before, int id_after)
{
    // o and u are the signed distances of X and Y from the chord's line, w being a unit vector;
    // values under 1e-9 count as on the line.
    double o = (X[0] - C[0]) * w[1] - (X[1] - C[1]) * w[0];
    double u = (Y[0] - C[0]) * w[1] - (Y[1] - C[1]) * w[0];
    if (o * o < 1e-18) o = 0.0;
    if (u * u < 1e-18) u = 0.0;
    if (u * o > 0.0) return false;
    const bool both_off = o * o >= 1e-10 && u * u >= 1e-10;
    const bool touches_end =
        idX == id_before || idX == id_after || idY == id_before || idY == id_after;
    // An edge that merely meets the chord at its own end vertex does not block it.
    if (!both_off && touches_end) return false;
    const double l = (X[0] - C[0]) * w[0] + (X[1] - C[1]) * w[1];
    const double g = (Y[0] - C[0]) * w[0] + (Y[1] - C[1]) * w[1];
    if (std::fabs(u - o) >= 1e-6) {
        // Position along the chord where the edge crosses its line: o = 1, u = -1, l = 2, g = 4
        // gives s = 3, which blocks a chord of length 5.
        const double s = l - (g - l) * o / (u - o);
        return s >= 0.0 && s <= L;
    }
    return !((l < 0.0 && g < 0.0) || (l > L && g > L));
}

} // namespace

int mark_blocked_cut(int k, const double* points, int n, const int* ids, const double* turns,
                     const double* chord_dirs, const double* chords, int* blocked)
{
    blocked[k] = 0;
    // A corner that does not turn positively gets 0 here too, so blocked[k] alone does not permit
    // a cut; turns[k] must be checked as well.
    if (!(turns[k] > 0.0)) return 0;
    const double* C = points + 2 * (k == 0 ? n - 1 : k - 1);
    const double* w = chord_dirs + 2 * k;
    const int id_before = ids[k], id_after = ids[k + 2];
    auto test = [&](int i) {
        return edge_blocks_chord(points + 2 * i, points + 2 * (i + 1), ids[i + 1], ids[i + 2], C, w,
                                 chords[k], id_before, id_after);
    };
    // Edges k - 2 to k + 1 touch the chord's ends and are skipped; where these indices wrap round,
    // the id test excuses them.
    for (int i = 0; i <= k - 3; ++i)
        if (test(i)) return blocked[k] = 1, 0;
    for (int i = k + 2; i <= n - 1; ++i)
        if (test(i)) return blocked[k] = 1, 0;
    return 0;
}

int polygon_has_width(int n, const double* points)
{
    return polygon_has_width(n, points, facet_tol());
}

int polygon_has_width(int n, const double* points, double ft)
{
    if (n < 2) return 0;
    int far = 0;
    double far_d2 = -1.0;
    for (int i = 1; i < n; ++i) {
        const double dx = points[2 * i] - points[0], dy = points[2 * i + 1] - points[1];
        if (dx * dx + dy * dy > far_d2) {
            far_d2 = dx * dx + dy * dy;
            far = i;
        }
    }
    if (far_d2 < 1e-4 * ft * ft) return 0;
    // Width means some point lies more than 0.01 ft from the segment between point 0 and the point
    // farthest from it.
    for (int i = 1; i < n; ++i) {
        if (i == far) continue;
        double foot[2], t, d;
        project_point_to_segment(points, points + 2 * far, points + 2 * i, 2, foot, &t, &d);
        if (d > 0.01 * ft) return 1;
    }
    return 0;
}

int remove_spike_points(int* n, double* points, int* ids)
{
    return remove_spike_points(n, points, ids, facet_tol());
}

int remove_spike_points(int* n, double* points, int* ids, double tol)
{
    const double limit = 0.01 * tol;
    double prev[2] = {points[2 * (*n - 1)], points[2 * (*n - 1) + 1]};
    int removed = 0;
    for (int k = 0; k < *n;) {
        double foot[2], t, d;
        // Vertex k is measured against the segment from its successor to the last vertex kept.
        // After a removal k stays put, so the vertex that moved in is tested against the same
        // prev.
        project_point_to_segment(points + 2 * (k + 1), prev, points + 2 * k, 2, foot, &t, &d);
        if (d < limit && t <= 1.0) {
            // The later points and ids, wrap copies included, move down by one.
            std::memmove(points + 2 * k, points + 2 * (k + 1), sizeof(double) * 2 * (*n + 1 - k));
            std::memmove(ids + k + 1, ids + k + 2, sizeof(int) * (*n - k));
            --*n;
            removed = 1;
            continue;
        }
        prev[0] = points[2 * k];
        prev[1] = points[2 * k + 1];
        ++k;
    }
    return removed;
}

// n is the count before removal and is passed by value, so the caller must lower its own count.
void remove_polygon_corner(int* ids, int n, int k, double* points, double* turns, double* chords,
                           double* edge_dirs, double* chord_dirs, int* blocked)
{
    const double chord[2] = {chord_dirs[2 * k], chord_dirs[2 * k + 1]};
    std::memmove(ids + k + 1, ids + k + 2, sizeof(int) * (n - k));
    std::memmove(points + 2 * k, points + 2 * (k + 1), sizeof(double) * 2 * (n - 1 - k));
    std::memmove(edge_dirs + 2 * k, edge_dirs + 2 * (k + 1), sizeof(double) * 2 * (n - 1 - k));
    const int m = n - 1;
    // The wrap copies of the smaller polygon.
    points[2 * m] = points[0];
    points[2 * m + 1] = points[1];
    points[2 * m + 2] = points[2];
    points[2 * m + 3] = points[3];
    ids[0] = ids[m];
    ids[m + 1] = ids[1];
    const int joined = k == 0 ? m - 1 : k - 1;
    edge_dirs[2 * joined] = chord[0];
    edge_dirs[2 * joined + 1] = chord[1];
    // Copied after the joined edge is set, because for k = 1 that edge is edge 0.
    edge_dirs[2 * m] = edge_dirs[0];
    edge_dirs[2 * m + 1] = edge_dirs[1];
    if (k + 1 < n) {
        const int tail = n - 2 - k;
        // Old entry k + 1 is dropped and entry k keeps the removed corner's values: with n = 6 and
        // k = 2, entries 4 and 5 move to 3 and 4. The caller must recompute both corners beside
        // the cut, since their neighbours changed.
        std::memmove(turns + k + 1, turns + k + 2, sizeof(double) * std::max(tail, 0));
        std::memmove(chords + k + 1, chords + k + 2, sizeof(double) * std::max(tail, 0));
        std::memmove(blocked + k + 1, blocked + k + 2, sizeof(int) * std::max(tail, 0));
        std::memmove(chord_dirs + 2 * (k + 1), chord_dirs + 2 * (k + 2),
                     sizeof(double) * 2 * std::max(tail, 0));
    }
}
