/*
 * Measures the edges and vertices of a solid against the geometry they belong to, and collapses
 * edges that have shrunk to almost nothing. The two checks work alike: sample or project, record
 * what is over the tolerance, then widen a surface or curve range that is overrun by a little, so
 * both may change the block as they measure. The collapse has two stages. Its loop edits the block
 * and the table rows under their old indices and marks what is gone; one compaction at the end
 * then renumbers the indices together.
 */
#include "fixer/core/fixer_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "fixer/core/edge_deviation.h"
#include "fixer/core/fixer_settings.h"
#include "geometry/brep/edge_collapse.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/edits/surface_range_trims.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/fixer_codes.h"
#include "runtime/messages.h"

namespace {

// Result codes of the checks.
constexpr int kCheckClean = 0;
constexpr int kCheckOverGap = 1;
constexpr int kCheckFailed = -1;

// Debug output alone, with no effect on the check's result. A gap between the two surfaces, with
// the curve within tolerance of both, is written as information.
void report_edge_gaps(const Edge_Data& e, int curve, double gap_tol)
{
    if (!fix_solid_debug) return;
    const bool over_a = e.curve_gap1 > gap_tol, over_b = e.curve_gap2 > gap_tol;
    const bool over_ab = e.surface_gap > gap_tol;
    if (over_a || over_b) {
        // Names the first surface when it is over, else the second. At a tolerance of 0.1, gaps of
        // 0.05 and 0.4 give one line, for surface2; gaps of 0.3 and 0.4 give a line for each
        // surface.
        print_info_message("Edge gco id %4d curve %4d vs surf %4d - dist %.10f\n", e.edge, curve,
                           over_a ? e.surface1 : e.surface2, over_a ? e.curve_gap1 : e.curve_gap2);
        if (over_a && over_b)
            print_info_message("                            vs surf %4d - dist %.10f\n", e.surface2,
                               e.curve_gap2);
        if (over_ab)
            print_info_message("                  surf %4d vs surf %4d - dist %.10f\n", e.surface1,
                               e.surface2, e.surface_gap);
    } else if (over_ab) {
        print_info_message("Edge gco id %4d  surf %4d vs surf %4d - dist %.10f - info only\n",
                           e.edge, e.surface1, e.surface2, e.surface_gap);
    }
}

// The new ends of a range [lo, hi] that [a, b] overruns by less than 1 %.
bool stretched_range(double lo, double hi, double a, double b, double* nlo, double* nhi)
{
    // An empty range (r = 0) is never stretched, since neither test below can then hold.
    const double r = hi - lo;
    *nlo = lo;
    *nhi = hi;
    // For [0, 10] the band is 0.1 wide: a = -0.05 gives a low end of -0.05, and a = -0.000001
    // gives -0.00002, because a stretch is at least 2e-6 of the range. With a = -0.5 the end stays
    // where it is.
    if (lo - 0.01 * r < a && a < lo) *nlo = std::min(a, lo - 2e-6 * r);
    if (hi < b && b < hi + 0.01 * r) *nhi = std::max(b, hi + 2e-6 * r);
    return *nlo != lo || *nhi != hi;
}

// A B-spline surface stretched to the edge's (u,v) extent on it.
void extend_psurface_to_edge(GCO_Block* block, int surface, const UvBox& edge_box)
{
    if (fixer_slot_type(block, surface) != GCO_PSURFACE) return;
    UvBox box;
    surface_uv_box(block->gco_data, surface, &box);
    double lo, hi;
    if (stretched_range(box.umin, box.umax, edge_box.umin, edge_box.umax, &lo, &hi) &&
        trim_surface_u_range(block->gco_data, surface, lo, hi) == 0 && fix_solid_debug)
        print_debug_message("Surface %d u extended from %f, %f to %f, %f\n", surface, box.umin,
                            box.umax, lo, hi);
    // Read again, because the u trim above may have changed the surface, and the v test and its
    // message need the box as it is now.
    surface_uv_box(block->gco_data, surface, &box);
    if (stretched_range(box.vmin, box.vmax, edge_box.vmin, edge_box.vmax, &lo, &hi) &&
        trim_surface_v_range(block->gco_data, surface, lo, hi) == 0 && fix_solid_debug)
        print_debug_message("Surface %d v extended from %f, %f to %f, %f\n", surface, box.vmin,
                            box.vmax, lo, hi);
}

// One edge measured into its entry. The check's result after it.
int check_one_edge(GCO_Block* block, int edge_id, double gap_tol, Edge_Data* e, int result)
{
    *e = Edge_Data{edge_id, e->start_vertex, e->end_vertex, -1, -1, 0, 0, 0, 0.0, 0.0, -1.0, -1.0,
                   -1.0};
    // By now the entry is reset except for its two vertex indices, so an edge that fails below
    // does not keep values measured in an earlier pass.
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    if (!edge) return kCheckFailed;
    e->surface1 = fixer_face_surface(block, edge->faceid[0]);
    e->surface2 = edge->nface == 2 ? fixer_face_surface(block, edge->faceid[1]) : -1;
    double range[2] = {0.0, -1.0};
    if (get_edge_curve_params(block, edge_id, range) != 0) {
        // Put back in case the failed call wrote to range: the sampling then gets the reversed
        // pair 0, -1 and no half-written range.
        range[0] = 0.0;
        range[1] = -1.0;
    }
    Edge_Deviation dev{};
    if (sample_edge_surface_deviation(block, edge->curvid, e->surface1, e->surface2, range, &dev) !=
        0) {
        print_error_message("Error %d in evaluation of edge for surfaces %d,%d curve %d\n", -1,
                            e->surface1, e->surface2, edge->curvid);
        return kCheckFailed;
    }
    // Has to come before the tests below, which read the gaps from the entry.
    store_edge_deviation(dev, e);
    // Only a clean result is raised to over gap, so a failure of an earlier edge is not hidden by
    // a gap found later.
    if (e->curve_gap1 > gap_tol && result == kCheckClean) result = kCheckOverGap;
    report_edge_gaps(*e, edge->curvid, gap_tol);
    // The stretch follows the measuring, so the gaps in the entry are those of the surfaces before
    // it.
    extend_psurface_to_edge(block, e->surface1, dev.uv_boxes[0]);
    if (e->surface2 >= 0) extend_psurface_to_edge(block, e->surface2, dev.uv_boxes[1]);
    // An edge with one face has no second side; whatever was stored for it above is cleared.
    if (e->surface2 < 0) {
        e->side2 = EDGE_SIDE_NONE;
        e->side_value2 = 0.0;
        e->curve_gap2 = 0.0;
    } else if (e->curve_gap2 > gap_tol && result == kCheckClean) {
        result = kCheckOverGap;
    }
    return result;
}

} // namespace

int check_solid_edges(GCO_Block* block, int nedges, double gap_tol, const int* edge_list,
                      Edge_Data* edge_data)
{
    int result = kCheckClean;
    for (int i = 0; i < nedges; ++i) {
        const int r = check_one_edge(block, edge_list[i], gap_tol, &edge_data[i], result);
        // The running result goes into each call and comes back. Clean, over gap, failed gives 0,
        // 1, -1; a failure followed by an edge over the gap stays -1, and the remaining edges are
        // still measured.
        result = r == kCheckFailed ? kCheckFailed : r;
    }
    return result;
}

namespace {

// What the tests of one vertex share: its point P, its table row v, its index for the messages,
// and a result that goes from clean to over gap but not back.
struct Vertex_Check {
    GCO_Block* block;
    double gap_tol;
    int index;
    Vertex_Data* v;
    double P[3];
    int result;
};

// Second index into kExtentNames, so the order low, high must match the names there. The first
// index is the direction, 0 for u and 1 for v.
enum Range_End { RANGE_LOW, RANGE_HIGH };

const char* const kExtentNames[2][2] = {{"u min", "u max"}, {"v min", "v max"}};

// A parameter p just below lo (or above hi) stretches the range to it;
// farther out only the message is written.
void stretch_to_vertex(Vertex_Check* c, int surface, int dir, double p, double lo, double hi)
{
    // For [0, 1]: p = -0.005 moves the low end to -0.005, p = -1e-7 moves it to -2e-6, p = -0.02
    // is only reported, and p within 1e-11 of the end changes nothing. The high end mirrors this.
    const double r = hi - lo;
    double nlo = lo, nhi = hi;
    int end = -1;
    if (lo - 0.01 * r < p && p < lo - 1e-11) {
        nlo = p > lo - 2e-6 * r ? lo - 2e-6 * r : p;
    } else if (p <= lo - 0.01 * r) {
        end = RANGE_LOW;
    } else if (hi + 1e-11 < p && p < hi + 0.01 * r) {
        nhi = p < hi + 2e-6 * r ? hi + 2e-6 * r : p;
    } else if (p >= hi + 0.01 * r) {
        end = RANGE_HIGH;
    }
    if (end >= 0) {
        if (fix_solid_debug)
            print_debug_message(
                "Vertex gco id %d id %d vs surface id %d - %s extent %.8f vs %.8f\n", c->v->vertex,
                c->index, surface, kExtentNames[dir][end], p, end == RANGE_LOW ? lo : hi);
        return;
    }
    // The exact comparison is enough, as nlo and nhi are plain copies of lo and hi unless a branch
    // above set them.
    if (nlo == lo && nhi == hi) return;
    GCO_Data* slots = c->block->gco_data;
    if (dir == 0)
        trim_surface_u_range(slots, surface, nlo, nhi);
    else
        trim_surface_v_range(slots, surface, nlo, nhi);
}

void check_vertex_surface(Vertex_Check* c, int surface)
{
    double S[9], uv[2] = {0.0, 0.0};
    // The projection gets a hundredth of the gap tolerance, so that its own error stays small
    // beside the gap being tested.
    if (project_point_to_surface(c->P, c->block->gco_data, surface, 0.01 * c->gap_tol, 0, 1, S,
                                 uv) != 0)
        return;
    const double d =
        std::sqrt((S[0] - c->P[0]) * (S[0] - c->P[0]) + (S[1] - c->P[1]) * (S[1] - c->P[1]) +
                  (S[2] - c->P[2]) * (S[2] - c->P[2]));
    if (d > c->gap_tol) {
        c->result = kCheckOverGap;
        c->v->fix_state = VERTEX_FIX_OVER_GAP;
        if (fix_solid_debug)
            print_debug_message("Vertex gco id %d id %d (ns %d) vs surface id %d - dist %.10f\n",
                                c->v->vertex, c->index, c->v->nsurfs, surface, d);
        // The range is not stretched for a vertex off the surface, so the parameters of its foot
        // go unused.
        return;
    }
    if (fixer_slot_type(c->block, surface) == GCO_PLANE) return;
    UvBox box;
    surface_uv_box(c->block->gco_data, surface, &box);
    stretch_to_vertex(c, surface, 0, uv[0], box.umin, box.umax);
    // The u step may have trimmed the surface, so the box is read again before v is compared.
    surface_uv_box(c->block->gco_data, surface, &box);
    stretch_to_vertex(c, surface, 1, uv[1], box.vmin, box.vmax);
}

void report_curve_extent(int curve, int vertex, double t, double g, double h, bool failed)
{
    if (!fix_solid_debug) return;
    if (failed)
        print_debug_message(
            "Curve %d extents - vertex %d at %f outside %f %f - extrapolation failed\n", curve,
            vertex, t, g, h);
    else
        print_debug_message("Curve %d extents - vertex %d at %f outside %f %f\n", curve, vertex, t,
                            g, h);
}

void check_vertex_edge(Vertex_Check* c, int edge_id)
{
    const GCO_Edge* edge = fixer_edge(c->block, edge_id);
    if (!edge) return;
    GCO_Data* slots = c->block->gco_data;
    double foot[3], t, d;
    if (project_point_to_curve_tol(slots, edge->curvid, c->P, 0.01 * c->gap_tol, foot, &t, &d) != 0)
        return;
    if (d > c->gap_tol) {
        c->result = kCheckOverGap;
        c->v->fix_state = VERTEX_FIX_OVER_GAP;
        if (fix_solid_debug)
            print_debug_message("Vertex gco id %d id %d vs edge id %d curve id %d - dist %.10f\n",
                                c->v->vertex, c->index, edge_id, edge->curvid, d);
    }
    // Unlike the surface test, a gap over the tolerance does not end the work here: the curve's
    // range is still compared and may be stretched.
    double g, h;
    if (curve_param_range(slots, edge->curvid, &g, &h) != 0) return;
    const double r = h - g;
    const bool starts = edge->vertid[0] == c->v->vertex, ends = edge->vertid[1] == c->v->vertex;
    // Just beyond the end at the vertex: the curve is stretched to it.
    bool tried = false;
    int trim = 0;
    // When the edge has this vertex at both ends, the low end is tried first. For a range [0, 2]
    // the band is 0.02 wide, so t = -0.01 trims the curve to [-0.01, 2].
    if (starts && g - 0.01 * r < t && t < g) {
        tried = true;
        trim = trim_curve_to_range(slots, edge->curvid, t, h);
    } else if (ends && h < t && t < h + 0.01 * r) {
        tried = true;
        trim = trim_curve_to_range(slots, edge->curvid, g, t);
    }
    // A stretch that succeeds is silent. A parameter beyond the band, or beyond the end that is
    // not at this vertex, is reported and the curve stays as it is.
    if (tried && trim != 0)
        report_curve_extent(edge->curvid, c->v->vertex, t, g, h, true);
    else if (!tried && (t < g || t > h))
        report_curve_extent(edge->curvid, c->v->vertex, t, g, h, false);
}

} // namespace

int check_solid_vertices(GCO_Block* block, double gap_tol, int nvertices, Vertex_Data* vertex_data,
                         Edge_Data*)
{
    int result = kCheckClean;
    for (int i = 0; i < nvertices; ++i) {
        const GCO_Vertex* vertex = fixer_vertex(block, vertex_data[i].vertex);
        // A row whose vertex is not in the block is passed over and does not change the result.
        if (!vertex) continue;
        Vertex_Check c{
            block,      gap_tol, i, &vertex_data[i], {vertex->org.x, vertex->org.y, vertex->org.z},
            kCheckClean};
        // The surfaces come from the table row, the edges from the vertex record in the block.
        for (int k = 0; k < vertex_data[i].nsurfs; ++k)
            check_vertex_surface(&c, vertex_data[i].surfaces[k]);
        for (int k = 0; k < vertex->ncurves; ++k) check_vertex_edge(&c, vertex->edgelist[k]);
        // A clean vertex leaves the result of earlier ones standing.
        if (c.result != kCheckClean) result = c.result;
    }
    return result;
}

namespace {

double vertex_gap(const GCO_Vertex* a, const double* P)
{
    return std::sqrt((a->org.x - P[0]) * (a->org.x - P[0]) + (a->org.y - P[1]) * (a->org.y - P[1]) +
                     (a->org.z - P[2]) * (a->org.z - P[2]));
}

// The curve has no parameter length left between the edge's vertices: the
// edge's end parameter is not above its start (within the 1e-9 by which the
// parameters are put in order).
bool parameters_collapsed(GCO_Block* block, int edge_id)
{
    // Parameters that cannot be read count as not collapsed, which keeps the edge. With a start of
    // 2.0, an end of 2.0 + 5e-10 is collapsed and one of 2.0 + 2e-9 is not.
    double params[2];
    return get_edge_curve_params(block, edge_id, params) == 0 && params[1] - 1e-9 < params[0];
}

// Steps 1 to 4: whether the edge may be collapsed.
bool zero_length_candidate(GCO_Block* block, const Fixer_Tables* t, int i, double limit)
{
    const Edge_Data& e = t->edge_data[i];
    const GCO_Edge* edge = fixer_edge(block, e.edge);
    // An edge with the same vertex at both ends has nothing to merge, and a negative index would
    // reach outside vertex_data below.
    if (!edge || edge->vertid[0] == edge->vertid[1] || e.start_vertex < 0 || e.end_vertex < 0)
        return false;
    const bool two_s = t->vertex_data[e.start_vertex].nsurfs == 2;
    const bool two_e = t->vertex_data[e.end_vertex].nsurfs == 2;
    if (!two_s && !two_e && !parameters_collapsed(block, e.edge)) return false;
    const GCO_Vertex* a = fixer_vertex(block, edge->vertid[0]);
    const GCO_Vertex* b = fixer_vertex(block, edge->vertid[1]);
    if (!a || !b) return false;
    const double B[3] = {b->org.x, b->org.y, b->org.z}, half = 0.5;
    double M[3];
    // Written as a negated less-than so that a distance that is not a number also turns the edge
    // away.
    if (!(vertex_gap(a, B) < limit)) return false;
    // The ends alone do not prove an edge short: a curve that loops round can bring them close
    // together while its middle is far off. The point at 0.5 must therefore also lie near the end
    // vertex.
    if (eval_curve_pts(block->gco_data, edge->curvid, 1, &half, 1, M) != 0 ||
        !(vertex_gap(b, M) < limit))
        return false;
    for (int k = 0; k < edge->nface && k < 2; ++k) {
        const GCO_Face* face = fixer_face(block, edge->faceid[k]);
        // A first loop of four entries still has three once this edge is taken out of it.
        if (!face || face->ndom < 1 || face->nedges[0] < 4) return false;
    }
    return true;
}

// The elements are moved bytewise by realloc, so T must be a plain type and the list must be null
// or come from malloc. A size of 0 is requested as 1, so null can only mean failure; *list then
// still points to the old block.
template <typename T>
bool grow(T** list, int old_n, int new_n, T fill)
{
    T* p = static_cast<T*>(std::realloc(*list, sizeof(T) * (new_n > 0 ? new_n : 1)));
    if (!p) return false;
    for (int k = old_n; k < new_n; ++k) p[k] = fill;
    *list = p;
    return true;
}

// Step 6 for the vertices: the kept vertex takes the gone one's edges. -1
// when its lists cannot be grown.
int merge_vertex_rows(GCO_Block* block, Fixer_Tables* t, int i, int kept, int gone)
{
    // Done at once, because later turns of the collapse loop find the ends of their edges through
    // these indices.
    for (int j = 0; j < t->nedges; ++j) {
        if (t->edge_data[j].start_vertex == gone) t->edge_data[j].start_vertex = kept;
        if (t->edge_data[j].end_vertex == gone) t->edge_data[j].end_vertex = kept;
    }
    Vertex_Data* k = &t->vertex_data[kept];
    const Vertex_Data* g = &t->vertex_data[gone];
    // The kept vertex's edges come first, then those of the gone one, without empty slots and
    // without edge i. Rows of 3 and 4 edges that both hold i give 5.
    std::vector<int> edges;
    for (const Vertex_Data* v : {static_cast<const Vertex_Data*>(k), g})
        for (int s = 0; s < v->capacity; ++s)
            if (v->edges[s] >= 0 && v->edges[s] != i) edges.push_back(v->edges[s]);
    const GCO_Vertex* zid = fixer_vertex(block, k->vertex);
    // Never below the old capacity, so no list shrinks, and never below the vertex record's own
    // count of curves.
    const int n = std::max({static_cast<int>(edges.size()), zid ? zid->ncurves : 0, k->capacity});
    if (!grow(&k->edges, k->capacity, n, -1) || !grow(&k->surfaces, k->capacity, n, -1) ||
        !grow(&k->gaps, k->capacity, n, 0.0) || !grow(&k->uv_codes, k->capacity, n, 0))
        return -1;
    // Raised only after all four lists have grown. If one fails midway, the old capacity stays,
    // and each list still covers it.
    k->capacity = n;
    for (int s = 0; s < n; ++s) k->edges[s] = s < static_cast<int>(edges.size()) ? edges[s] : -1;
    return 0;
}

// Step 6 for the faces: the edge's index leaves their maps, its entry gone
// (or, where the face kept an entry in its place, set to -1).
void drop_face_refs(GCO_Block* block, Fixer_Tables* t, int i, const int* faces, int nface)
{
    for (int f = 0; f < t->nfaces; ++f) {
        Face_Edge_Map* m = &t->face_data[f];
        if (m->face != faces[0] && (nface < 2 || m->face != faces[1])) continue;
        const GCO_Face* face = fixer_face(block, m->face);
        // Counted after the collapse, so comparing it with the map's size tells whether the face
        // really lost an entry.
        const int now = face ? static_cast<int>(face_entry_count(face)) : 0;
        for (int s = 0; s < m->nentries; ++s) {
            if (m->edge_index[s] != i) continue;
            --m->nedge_refs;
            if (now < m->nentries) {
                // With entries 7, 3, 9 and i = 3, a face now at two entries gets 7, 9; a face
                // still at three gets 7, -1, 9, which keeps the map in step with the face's
                // entries.
                for (int r = s + 1; r < m->nentries; ++r) m->edge_index[r - 1] = m->edge_index[r];
                --m->nentries;
                // The next entry has moved into slot s, so the slot is looked at again.
                --s;
            } else {
                m->edge_index[s] = -1;
            }
        }
    }
}

// Step 7: the tables lose the collapsed edges and the gone vertices, every
// index into them renumbered.
void compact_tables(Fixer_Tables* t, const std::vector<char>& edge_gone,
                    const std::vector<char>& vertex_gone)
{
    // Old index to new, -1 for what is gone: with the middle one of three edges collapsed, the map
    // is 0, -1, 1.
    std::vector<int> edge_map(t->nedges, -1), vertex_map(t->nvertices, -1);
    int ne = 0, nv = 0;
    for (int i = 0; i < t->nedges; ++i)
        if (!edge_gone[i]) {
            edge_map[i] = ne;
            t->edge_data[ne] = t->edge_data[i];
            t->edge_list[ne++] = t->edge_list[i];
        }
    for (int i = 0; i < t->nvertices; ++i) {
        if (vertex_gone[i]) {
            // Must happen before a later row is copied over this one, which would lose the
            // pointers to its lists.
            free_vertex_data_lists(&t->vertex_data[i], 1);
            continue;
        }
        vertex_map[i] = nv;
        // The copy takes the list pointers along, so rows from nv on may repeat pointers that
        // lower rows now own and must not be freed.
        t->vertex_data[nv] = t->vertex_data[i];
        t->vertex_list[nv++] = t->vertex_list[i];
    }
    // Empty slots (-1) and values outside the map pass through unchanged.
    auto remap = [](const std::vector<int>& map, int x) {
        return x >= 0 && x < static_cast<int>(map.size()) ? map[x] : x;
    };
    for (int i = 0; i < ne; ++i) {
        t->edge_data[i].start_vertex = remap(vertex_map, t->edge_data[i].start_vertex);
        t->edge_data[i].end_vertex = remap(vertex_map, t->edge_data[i].end_vertex);
    }
    for (int v = 0; v < nv; ++v)
        for (int s = 0; s < t->vertex_data[v].capacity; ++s)
            t->vertex_data[v].edges[s] = remap(edge_map, t->vertex_data[v].edges[s]);
    for (int f = 0; f < t->nfaces; ++f)
        for (int s = 0; s < t->face_data[f].nentries; ++s)
            t->face_data[f].edge_index[s] = remap(edge_map, t->face_data[f].edge_index[s]);
    t->nedges = ne;
    t->nvertices = nv;
}

} // namespace

int delete_zero_length_edges(GCO_Block* block, double gap_tol, Fixer_Tables* t)
{
    // With a gap_tol of 0.001, the vertices must be less than 0.1 apart.
    const double limit = 100.0 * gap_tol;
    std::vector<char> edge_gone(t->nedges, 0), vertex_gone(t->nvertices, 0);
    int result = 0;
    for (int i = 0; i < t->nedges && result == 0; ++i) {
        if (edge_gone[i] || !zero_length_candidate(block, t, i, limit)) continue;
        const Edge_Data& e = t->edge_data[i];
        const GCO_Edge* edge = fixer_edge(block, e.edge);
        // Copied before the collapse, which may change the edge record; the face maps are updated
        // from these copies afterwards.
        const int faces[2] = {edge->faceid[0], edge->faceid[1]}, nface = edge->nface;
        // The vertex on two surfaces goes into the one on more.
        const bool start_goes = t->vertex_data[e.start_vertex].nsurfs == 2;
        // When both ends lie on two surfaces the start goes; when neither does, the end goes.
        const int gone = start_goes ? e.start_vertex : e.end_vertex;
        const int kept = start_goes ? e.end_vertex : e.start_vertex;
        if (collapse_edge(block, e.edge, t->vertex_data[gone].vertex) != 0) {
            if (fix_solid_debug) print_info_message("Error deleting zero length edge\n");
            continue;
        }
        // The block is already collapsed here, so even when the lists cannot grow the edge and
        // vertex are marked gone. The loop then stops, and the tables are still compacted.
        if (merge_vertex_rows(block, t, i, kept, gone) != 0) result = -1;
        drop_face_refs(block, t, i, faces, nface);
        edge_gone[i] = 1;
        vertex_gone[gone] = 1;
    }
    compact_tables(t, edge_gone, vertex_gone);
    return result;
}
