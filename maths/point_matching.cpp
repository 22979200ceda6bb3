#include "maths/point_matching.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "runtime/messages.h"

namespace {

constexpr int kCells = 100;
constexpr long kGridSize = (long)kCells * kCells * kCells;
// The box is widened by this many tolerances on every side.
constexpr double kWiden = 1.5;

struct Grid {
    double lo[3];
    double size[3];
    // head[c] is 1 + the first point of cell c, 0 for an empty cell (so calloc makes it empty).
    int* head;
    std::vector<int> next; // -1 ends a list
    std::vector<int> cell; // of each point
    std::vector<int> occupied;
};

// A cell index along one axis, kept within 0 .. 99 whatever the coordinate (one on the upper
// side, or not a number, would land outside the grid).
int axis_index(double x, double lo, double size)
{
    const double q = std::floor((x - lo) / size);
    if (!(q >= 0.0)) return 0;
    return q >= kCells - 1 ? kCells - 1 : (int)q;
}

int cell_of(const Grid& g, const int* ijk)
{
    return (ijk[0] * kCells + ijk[1]) * kCells + ijk[2];
}

void set_frame(Grid* g, const Vec3* points, int count, double tol)
{
    for (int k = 0; k < 3; ++k) {
        double lo = points[0][k], hi = points[0][k];
        for (int i = 1; i < count; ++i) {
            lo = std::min(lo, points[i][k]);
            hi = std::max(hi, points[i][k]);
        }
        g->lo[k] = lo - kWiden * tol;
        g->size[k] = (hi - lo + 2 * kWiden * tol) / kCells;
    }
}

void insert_points(Grid* g, const Vec3* points, int count)
{
    for (int i = 0; i < count; ++i) {
        int ijk[3];
        for (int k = 0; k < 3; ++k) ijk[k] = axis_index(points[i][k], g->lo[k], g->size[k]);
        const int c = cell_of(*g, ijk);
        if (g->head[c] == 0) g->occupied.push_back(c);
        g->next[i] = g->head[c] - 1;
        g->head[c] = i + 1;
        g->cell[i] = c;
    }
}

struct Matcher {
    Grid& g;
    const Vec3* points;
    const Vec3* normals;
    double tol, ntol;
    int* map;

    bool matches(int a, int b) const
    {
        if (points_equal_tol(points[a], points[b], tol) != 0) return false;
        return ntol < 0.0 || points_equal_tol(normals[a], normals[b], ntol) == 0;
    }
    // Matches of point p in cell c, walking from after p in its own cell, from the head in others.
    void search_cell(int p, int c)
    {
        int prev = c == g.cell[p] ? p : -1;
        int b = prev >= 0 ? g.next[p] : g.head[c] - 1;
        while (b >= 0) {
            const int after = g.next[b];
            if (b != p && matches(p, b)) {
                map[b] = p;
                if (prev < 0)
                    g.head[c] = after + 1;
                else
                    g.next[prev] = after;
            } else {
                prev = b;
            }
            b = after;
        }
    }
    // The point's own cell, and the cell below along each axis it lies within tol of.
    void search(int p)
    {
        int ijk[3], lower[3];
        for (int k = 0; k < 3; ++k) {
            ijk[k] = axis_index(points[p][k], g.lo[k], g.size[k]);
            const double into = points[p][k] - g.lo[k] - ijk[k] * g.size[k];
            lower[k] = ijk[k] > 0 && into < tol ? ijk[k] - 1 : ijk[k];
        }
        for (int mask = 0; mask < 8; ++mask) {
            int q[3];
            bool distinct = true;
            for (int k = 0; k < 3; ++k) {
                q[k] = mask & (1 << k) ? lower[k] : ijk[k];
                if ((mask & (1 << k)) && lower[k] == ijk[k]) distinct = false;
            }
            if (distinct) search_cell(p, cell_of(g, q));
        }
    }
};

// The grid of the calls of this thread: allocated (empty) at the first call and kept, each call
// emptying the cells it filled, so that a call on a few points does not pay for a whole grid.
struct Grid_Store {
    int* head = nullptr;
    ~Grid_Store() { std::free(head); }
};
thread_local Grid_Store grid_store;

int* grid_heads()
{
    if (grid_store.head == nullptr)
        grid_store.head = static_cast<int*>(std::calloc(kGridSize, sizeof(int)));
    return grid_store.head;
}

} // namespace

int points_equal_tol(const Vec3& a, const Vec3& b, double tol)
{
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(a[k] - b[k]) <= tol)) return -1;
    return 0;
}

int match_points_and_normals(const Vec3* points, const Vec3* normals, int count, double tol,
                             double ntol, int* map)
{
    if (count <= 0) return 0;
    Grid g{};
    g.head = grid_heads();
    if (g.head == nullptr) {
        print_info_message("match_points_and_normals: Memory allocation error\n");
        return -1;
    }
    try {
        g.next.assign(count, -1);
        g.cell.assign(count, 0);
        g.occupied.reserve(std::min<long>(count, kGridSize)); // no allocation while cells fill
    } catch (...) {
        return -1;
    }
    set_frame(&g, points, count, tol);
    insert_points(&g, points, count);
    for (int i = 0; i < count; ++i) map[i] = i;
    Matcher m{g, points, normals, tol, ntol, map};
    for (int c : g.occupied)
        for (int p = g.head[c] - 1; p >= 0; p = g.next[p]) m.search(p);
    for (int i = 0; i < count; ++i) {
        int r = map[i];
        for (int steps = 0; map[r] != r && steps < count; ++steps) r = map[r];
        map[i] = r;
    }
    for (int c : g.occupied) g.head[c] = 0;
    return 0;
}
