/*
 * Finds vertices that lie within a tolerance of each other and merges each set into its first
 * member. match_vertex_positions only reads points and records, by list index, which earlier point
 * each one matched. merge_coincident_vertices then applies that result to the block: the first
 * vertex takes over the edges of the others, whose slots are released. The vertex list must
 * therefore be the same, in the same order, in both steps. A grid over the bounding box limits the
 * comparisons, with a plain search as the fallback.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "catia4/write/conversion/sewing/sew_bodies.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/vertex_position.h"

namespace {

constexpr int kCells = 100;       // cells per axis of the matching grid
constexpr double kMinCell = 1e-5; // a thinner cell falls back to comparing every position
constexpr double kWiden = 1e-4;   // the box widened by this share of its extent on each side

bool matches(const Vec3& a, const Vec3& b, double tol)
{
    const double dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y), dz = std::fabs(a.z - b.z);
    // A difference above tol on one axis already puts the distance above tol, so most of the work
    // is spared for distant points.
    if (dx > tol || dy > tol || dz > tol) return false;
    double d = 0.0;
    return *vec_distance(a, b, &d) <= tol;
}

// Distinct positions sorted into cells, each cell a linked list held in arrays. heads gives the
// newest node of a cell, next leads to the one entered before it, and -1 ends the chain.
struct Grid {
    double min[3];
    double cell[3];
    std::vector<int> heads; // cell -> first node
    std::vector<int> next;  // node -> next node
    std::vector<int> node_position;

    // The cell range to search on one axis, and the vertex's own cell.
    void range(const Vec3& p, double tol, int axis, int* lo, int* hi, int* own) const
    {
        const double offset = p[axis] - min[axis];
        int i = static_cast<int>(std::floor(offset / cell[axis]));
        // Keeps rounding at the faces of the box from giving an index outside the grid.
        i = std::clamp(i, 0, kCells - 1);
        const double rem = offset - i * cell[axis];
        *own = i;
        *lo = *hi = i;
        // Near a cell border the neighbouring cell is searched too, as a match may have been
        // entered there. With min -0.01, cell 1.0002, tol 0.01 and coordinate 2.0, the offset is
        // 2.01, the cell 2 and rem 0.0096; that is below 0.02, so cells 1 and 2 are searched.
        if (rem < 2 * tol && i > 0)
            *lo = i - 1;
        else if (cell[axis] - rem < 2 * tol && i < kCells - 1)
            *hi = i + 1;
    }
    // Cell (1, 2, 3) is (1 * 100 + 2) * 100 + 3 = 10203; the last cell is 999999.
    static int index(int i, int j, int k) { return (i * kCells + j) * kCells + k; }
};

// The grid over the points' box; false when a cell would be too thin or memory is short.
bool make_grid(const std::vector<Vec3>& points, Grid* g)
{
    Box3 box{{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}};
    for (const Vec3& p : points) box_add_point(p, &box);
    for (int a = 0; a < 3; ++a) {
        const double widen = (box.max[a] - box.min[a]) * kWiden;
        g->min[a] = box.min[a] - widen;
        g->cell[a] = (box.max[a] + widen - g->min[a]) / kCells;
        // Points that share one coordinate give an extent and a cell size of 0 on that axis.
        // Refusing it here also keeps range from dividing by zero.
        if (g->cell[a] < kMinCell) return false;
    }
    try {
        // The table has a million entries however few points there are, so running out of memory
        // is treated as a reason to do without the grid.
        g->heads.assign(static_cast<size_t>(kCells) * kCells * kCells, -1);
        g->next.reserve(points.size());
        g->node_position.reserve(points.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void report(const Sew_Run* run, const std::vector<int>* ids, int vertex, int first)
{
    if (run != nullptr && ids != nullptr)
        run->print("Vertex %d matched to vertex %d\n", (*ids)[static_cast<size_t>(vertex)],
                   (*ids)[static_cast<size_t>(first)]);
}

} // namespace

Vertex_Matches match_vertex_positions(const std::vector<Vec3>& points, double tol, bool use_grid,
                                      const Sew_Run* run, const std::vector<int>* ids)
{
    Vertex_Matches m;
    m.match.assign(points.size(), -1);
    std::vector<Vec3> positions;
    Grid grid{};
    const bool gridded = use_grid && !points.empty() && make_grid(points, &grid);
    // Each point is compared with the first point of every candidate position, not with later
    // members, so matches do not chain. On a line with tol 1, points 0, 0.8 and 1.6 give two
    // positions: 0.8 matches 0, but 1.6 is too far from 0 and starts its own.
    for (size_t v = 0; v < points.size(); ++v) {
        const Vec3& p = points[v];
        int found = -1, own[3] = {0, 0, 0};
        if (gridded) {
            int lo[3], hi[3];
            for (int a = 0; a < 3; ++a) grid.range(p, tol, a, &lo[a], &hi[a], &own[a]);
            for (int i = lo[0]; i <= hi[0] && found < 0; ++i)
                for (int j = lo[1]; j <= hi[1] && found < 0; ++j)
                    for (int k = lo[2]; k <= hi[2] && found < 0; ++k)
                        for (int n = grid.heads[static_cast<size_t>(Grid::index(i, j, k))];
                             n >= 0 && found < 0; n = grid.next[static_cast<size_t>(n)]) {
                            const int pos = grid.node_position[static_cast<size_t>(n)];
                            if (matches(p, positions[static_cast<size_t>(pos)], tol)) found = pos;
                        }
        } else {
            for (size_t pos = 0; pos < positions.size() && found < 0; ++pos)
                if (matches(p, positions[pos], tol)) found = static_cast<int>(pos);
        }
        // found counts distinct positions, while match holds point indices, so first translates.
        // If point 2 of three coincides with point 1, first is 0, 1, match is -1, -1, 1 and
        // match_count is 0, 1.
        if (found >= 0) {
            m.match[v] = m.first[static_cast<size_t>(found)];
            ++m.match_count[static_cast<size_t>(found)];
            report(run, ids, static_cast<int>(v), m.match[v]);
            continue;
        }
        const int pos = static_cast<int>(positions.size());
        positions.push_back(p);
        m.first.push_back(static_cast<int>(v));
        m.match_count.push_back(0);
        // A position is entered in its own cell only; the widened range of the search reaches
        // across the borders.
        if (gridded) {
            int& head = grid.heads[static_cast<size_t>(Grid::index(own[0], own[1], own[2]))];
            grid.next.push_back(head);
            grid.node_position.push_back(pos);
            head = static_cast<int>(grid.next.size()) - 1;
        }
    }
    return m;
}

namespace {

// Moves one end per call, the start first, so an edge with both ends at v needs two calls.
int end_at(GCO_Edge* e, int v, int r)
{
    if (e->vertid[0] == v)
        e->vertid[0] = r;
    else if (e->vertid[1] == v)
        e->vertid[1] = r;
    else
        return SEW_VERTEX_NOT_EDGE_END;
    return SEW_OK;
}

// The vertices that matched representative index `first` (their list indices in `members`)
// handed over to it.
int merge_position(Sew_Run* run, const std::vector<int>& vertices, const std::vector<int>& members,
                   int first)
{
    GCO_Data* slots = run->block->gco_data;
    const int r = vertices[static_cast<size_t>(first)];
    GCO_Vertex* rv = static_cast<GCO_Vertex*>(slots[r].entity);
    // The representative's own edges come first and keep their order.
    std::vector<int32_t> merged(rv->edgelist, rv->edgelist + rv->ncurves);
    for (int i : members) {
        const int v = vertices[static_cast<size_t>(i)];
        const GCO_Vertex* vv = static_cast<const GCO_Vertex*>(slots[v].entity);
        for (int k = 0; k < vv->ncurves; ++k) {
            const int e = vv->edgelist[k];
            if (sew_slot_type(slots, e) != GCO_EDGE) return SEW_VERTEX_NOT_EDGE_END;
            GCO_Edge* ed = static_cast<GCO_Edge*>(slots[e].entity);
            const bool listed = std::find(merged.begin(), merged.end(), e) != merged.end();
            // A closed edge is added twice on first sight, once for each end. When v lists it a
            // second time it is already in merged, so nothing is added and only its other end is
            // moved.
            if (!listed) {
                merged.push_back(e);
                if (ed->vertid[0] == ed->vertid[1]) merged.push_back(e);
            }
            if (end_at(ed, v, r) != 0) return SEW_VERTEX_NOT_EDGE_END;
        }
        // Released only after its edge list has been walked, because vv points at the record freed
        // here.
        release_sew_slot(slots, v);
    }
    // At least one element is requested, since malloc of 0 bytes may return null and would be
    // taken for a lack of memory.
    int32_t* list =
        static_cast<int32_t*>(std::malloc(std::max<size_t>(merged.size(), 1) * sizeof(int32_t)));
    if (list == nullptr) return SEW_NO_MEMORY;
    std::copy(merged.begin(), merged.end(), list);
    std::free(rv->edgelist);
    rv->edgelist = list;
    rv->ncurves = static_cast<int32_t>(merged.size());
    fix_vertex_position(run->block, r, 0.001);
    return SEW_OK;
}

} // namespace

int merge_coincident_vertices(Sew_Run* run, std::vector<int>* vertices,
                              const Vertex_Matches& matches)
{
    // The vertices of each position, in list order.
    std::vector<std::vector<int>> members(vertices->size());
    for (size_t i = 0; i < matches.match.size(); ++i)
        if (matches.match[i] >= 0)
            members[static_cast<size_t>(matches.match[i])].push_back(static_cast<int>(i));
    // Positions with no match are left as they are; an error stops the loop with the earlier
    // positions already merged.
    for (size_t pos = 0; pos < matches.first.size(); ++pos) {
        if (matches.match_count[pos] < 1) continue;
        const int first = matches.first[pos];
        const int rc = merge_position(run, *vertices, members[static_cast<size_t>(first)], first);
        if (rc != 0) return rc;
    }
    GCO_Data* slots = run->block->gco_data;
    // Erased last, because matches and members hold indices into the list as it was passed in.
    // Afterwards those indices no longer fit it. A merged vertex is recognised by its missing
    // header.
    vertices->erase(std::remove_if(vertices->begin(), vertices->end(),
                                   [&](int v) { return slots[v].header == nullptr; }),
                    vertices->end());
    return SEW_OK;
}
