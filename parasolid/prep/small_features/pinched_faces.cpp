/*
 * Repairs a face whose boundary touches itself, or nearly does, at a point. The analysis leaves
 * its findings as attributes on the face; the fixing loop reads one place, turns its two ids into
 * loop positions, and then joins two loops, splits one loop in two, or merges or removes a tiny
 * edge. After a successful fix the face is analysed again, because positions and ids found earlier
 * no longer hold. The loop edits work on copied lists of entries, and the pcurve pointers in them
 * pass from face to face without being duplicated. Faces split off are inserted right behind their
 * source in the solid's list, and the outermost routine relies on that order to find them.
 */
#include "parasolid/prep/small_features/pinched_faces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/copy/block_copy.h"
#include "gco/store/attributes.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "geometry/brep/edge_params.h"
#include "geometry/brep/face_loops.h"
#include "geometry/brep/short_edges.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_segments.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_split/face_split_domains.h"
#include "geometry/face_split/surface_check_points.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/topology/brep_topology_check.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/topology_edits.h"
#include "parasolid/prep/small_features/sliver_faces.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Two ids followed by the three coordinates of the place; fix_places reads the point from index 2.
constexpr int SELF_INTERSECT_VALUES = 5;
// The two ids come first here too, but the point is read from indices 3 to 5.
constexpr int MIN_WIDTH_VALUES = 9;
constexpr int GROW_FOR_NEW_FACE = 100;

// One entry of a face's loops, moved as a whole between loops and faces.
struct Entry {
    // Ids of 0 or below are skipped wherever the edge record is looked up.
    int edge;
    int dir;
    // A plain pointer that is not freed with the entry; the face whose edgecurve list holds it is
    // the owner.
    GCO_Pcurve* curve;
};
using Loops = std::vector<std::vector<Entry>>;

// Copies the pointers, not the curves, so until put_loops runs the face and the result refer to
// the same pcurves. The flat arrays are cut by nedges: counts of 3 and 2 give entries 0 to 2 and 3
// to 4. A negative ndom gives no loops.
Loops take_loops(const GCO_Face* f)
{
    Loops loops(static_cast<size_t>(std::max(f->ndom, 0)));
    int at = 0;
    for (int d = 0; d < f->ndom; ++d)
        for (int i = 0; i < f->nedges[d]; ++i, ++at)
            loops[static_cast<size_t>(d)].push_back(
                {f->edgeptr[at], f->direction[at], f->edgecurve[at]});
    return loops;
}

// The face's lists rebuilt from the loops (the curves move; the old arrays are freed). false
// when memory runs out (the face unchanged).
bool put_loops(GCO_Face* f, const Loops& loops)
{
    size_t total = 0;
    for (const auto& l : loops) total += l.size();
    // At least one element is asked for, since malloc(0) may return null and would then look like
    // running out of memory.
    const size_t n = std::max<size_t>(total, 1), nd = std::max<size_t>(loops.size(), 1);
    auto* edges = static_cast<int32_t*>(malloc(n * sizeof(int32_t)));
    auto* dirs = static_cast<int32_t*>(malloc(n * sizeof(int32_t)));
    auto* curves = static_cast<GCO_Pcurve**>(calloc(n, sizeof(GCO_Pcurve*)));
    auto* counts = static_cast<int32_t*>(malloc(nd * sizeof(int32_t)));
    if (!edges || !dirs || !curves || !counts) {
        free(edges);
        free(dirs);
        free(curves);
        free(counts);
        return false;
    }
    size_t at = 0;
    for (size_t d = 0; d < loops.size(); ++d) {
        counts[d] = static_cast<int32_t>(loops[d].size());
        for (const Entry& e : loops[d]) {
            edges[at] = e.edge;
            dirs[at] = e.dir;
            curves[at++] = e.curve;
        }
    }
    // Only the arrays are freed. A curve that is not in the given loops is not released here, so
    // the caller must have another face to take it.
    free(f->edgeptr);
    free(f->direction);
    free(f->edgecurve);
    free(f->nedges);
    f->edgeptr = edges;
    f->direction = dirs;
    f->edgecurve = curves;
    f->nedges = counts;
    f->ndom = static_cast<int32_t>(loops.size());
    return true;
}

// The signed (u,v) area of a chain: its curves' areas and the closing terms between them.
double chain_area(const std::vector<Entry>& chain, bool closing)
{
    // The closing term is (x1 - x0)(y0 + y1) over the gap from one curve's end to the next one's
    // start. By that term alone a unit square run counter-clockwise gives 0 + 0 - 2 + 0 = -2, so a
    // negative sum means counter-clockwise. The callers test the sign and not the size.
    double area = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
        double a = 0;
        if (chain[i].curve && pcurve_area_xy(chain[i].curve, &a) == 0) area += a;
        if (!closing) continue;
        double s0[2], e0[2], s1[2], e1[2];
        // The last entry is closed against the first, and a chain of one entry against itself.
        const Entry& next = chain[(i + 1) % chain.size()];
        if (uv_curve_ends(chain[i].curve, s0, e0) && uv_curve_ends(next.curve, s1, e1))
            area += (s1[0] - e0[0]) * (e0[1] + s1[1]);
    }
    return area;
}

// Entries from position a round to b (inclusive) of one loop.
std::vector<Entry> chain_of(const std::vector<Entry>& loop, int a, int b)
{
    // The loop must not be empty and a must lie in it. With five entries, a = 3 and b = 1 give 3,
    // 4, 0, 1; a equal to b gives that one entry. The size test ends the walk after one full turn
    // even if b is never met.
    std::vector<Entry> out;
    const int n = static_cast<int>(loop.size());
    for (int i = a;; i = (i + 1) % n) {
        out.push_back(loop[static_cast<size_t>(i)]);
        if (i == b || static_cast<int>(out.size()) >= n) break;
    }
    return out;
}

bool grow_for(GCO_Block* block, int slots)
{
    // A block with too little room grows by at least GROW_FOR_NEW_FACE slots, so asking for 3 with
    // 1 free expands it by 100.
    return block->max_ents - block->num_ents >= slots ||
           expand_gco_block(block, std::max(GROW_FOR_NEW_FACE, slots)) == 0;
}

// The vertices of the two sides at p merged when they differ. 0 or -1.
int merge_pinch_vertices(GCO_Block* block, const GCO_Face* f, int c, int g, double x)
{
    // c and g are positions in the face's present lists, so this has to run before put_loops
    // rearranges them.
    const GCO_Edge *C = fixer_edge(block, f->edgeptr[c]), *G = fixer_edge(block, f->edgeptr[g]);
    if (C == nullptr || G == nullptr) return -1;
    // Both entries end at the pinch, and which vertex of the edge that is depends on the direction
    // in which the loop runs it.
    const int a = loop_end_vertex(C, f->direction[c]), b = loop_end_vertex(G, f->direction[g]);
    return a == b ? 0 : merge_vertices(block, a, b, x);
}

// A face in two new slots: a copy of F's surface and a face of one loop of the entries; its
// edges name it in place of F; it goes right after F in F's shell. The new face id, or -1.
int make_face_of(GCO_Block* block, int face_id, const std::vector<Entry>& loop)
{
    if (!grow_for(block, 3)) return -1;
    const GCO_Face* f = fixer_face(block, face_id);
    // The two slots are taken from the end of the block: with num_ents at 40 the surface goes to
    // 40, the face to 41, and num_ents becomes 42.
    const int surface = block->num_ents, id = surface + 1;
    if (copy_gco_data(block->gco_data, f->surfid, block->gco_data, surface) != 0) return -1;
    block->num_ents = id + 1;
    GCO_Face* nf =
        create_face(GCO_FACE_FULL, f->solid, surface, 1, static_cast<int>(loop.size()), f->dirn);
    GCO_Header* header = copy_entity_header(&block->gco_data[face_id].header);
    // The new face is first given one empty loop, so that if the real list cannot be built,
    // free_face finds no curve in it that still belongs to the old face.
    if (nf == nullptr || header == nullptr || !put_loops(nf, Loops{{}})) {
        free_face(&nf);
        free_entity_header(&header);
        return -1;
    }
    // The curves move to the new face only once nothing can fail any more.
    if (!put_loops(nf, Loops{loop})) {
        free_face(&nf);
        free_entity_header(&header);
        return -1;
    }
    block->gco_data[id].entity = nf;
    block->gco_data[id].header = header;
    block->gco_data[id].he_id = block->gco_data[face_id].he_id;
    for (const Entry& e : loop)
        if (GCO_Edge* edge = e.edge > 0 ? fixer_edge(block, e.edge) : nullptr)
            for (int k = 0; k < 2; ++k)
                if (edge->faceid[k] == face_id) {
                    // One side is renamed per entry. An edge with this face on both sides that
                    // occurs twice in the loop thus gets both sides renamed, while one with its
                    // other use in the old face keeps that side.
                    edge->faceid[k] = id;
                    break;
                }
    GCO_Brep* brep = fixer_solid(block, fixer_face(block, face_id)->solid);
    // Without a solid record there is no shell list to extend, and the face is still returned.
    if (brep == nullptr) return id;
    const int total = static_cast<int>(brep_face_count(brep));
    std::vector<int32_t> faces(brep->faceid, brep->faceid + total),
        counts(brep->nfaces, brep->nfaces + brep->nshells);
    int shell = 0, start = 0;
    for (int i = 0; i < total; ++i) {
        // Steps to the shell that holds position i, passing over empty shells. With counts 2 and
        // 3, position 2 moves start to 2 and shell to 1, so the second count is the one raised.
        while (shell < brep->nshells && i >= start + counts[static_cast<size_t>(shell)])
            start += counts[static_cast<size_t>(shell++)];
        if (faces[static_cast<size_t>(i)] != face_id) continue;
        // A list 5, 7, 9 with face 7 split and new id 12 becomes 5, 7, 12, 9. fix_pinched_face
        // walks the positions behind the source face and depends on this.
        faces.insert(faces.begin() + i + 1, id);
        ++counts[static_cast<size_t>(shell)];
        break;
    }
    GCO_Brep* grown =
        create_bsolid(GCO_BSOLID_FULL, brep->complet, brep->nshells, counts.data(), faces.data());
    if (grown == nullptr) return -1;
    // The old solid record is freed and its slot gets the new one, so a GCO_Brep pointer taken
    // before this call must be fetched again.
    free_brep(&brep);
    block->gco_data[fixer_face(block, face_id)->solid].entity = grown;
    return id;
}

} // namespace

namespace {

// A chain's outline in (u,v), for the inner loops' placement.
std::vector<double> chain_outline(const std::vector<Entry>& chain)
{
    std::vector<GCO_Pcurve*> curves;
    for (const Entry& e : chain)
        if (e.curve) curves.push_back(e.curve);
    int count = 0;
    double* uv = nullptr;
    std::vector<double> out;
    if (sample_pcurve_list_points(static_cast<int>(curves.size()), curves.data(), &count, &uv) ==
            0 &&
        uv) {
        // count is in points, hence two doubles for each. A failed sampling leaves the outline
        // empty.
        out.assign(uv, uv + 2 * count);
        free(uv);
    }
    return out;
}

// True when the inner loop's curves lie inside the outline (points at a third and two thirds).
bool loop_inside(const std::vector<Entry>& loop, const std::vector<double>& outline)
{
    // One of the two sample points of one curve is enough to accept the loop; curves that are
    // missing or cannot be evaluated are passed over.
    for (const Entry& e : loop) {
        if (e.curve == nullptr) continue;
        double a = 0, b = 0, p[6];
        pcurve_param_range(e.curve, &a, &b);
        const double t[2] = {a + 0.3333 * (b - a), a + 0.6666 * (b - a)};
        if (eval_pcurve_pts(e.curve, 2, t, 0, p) != 0) continue;
        const int n = static_cast<int>(outline.size() / 2);
        // The evaluation writes three values per point, so the second point starts at p + 3.
        if (point_in_uv_polygon(n, outline.data(), p) == 0 ||
            point_in_uv_polygon(n, outline.data(), p + 3) == 0)
            return true;
    }
    return false;
}

} // namespace

// Works on the outer loop, which starts at entry 0, so the face-wide positions in s serve as loop
// positions too. The pinch cuts it into e to g and h to c: with six entries and c = 1, e = 2, g =
// 3, h = 4 the chains are 2, 3 and 4, 5, 0, 1.
int split_pinched_face(GCO_Block* block, int face_id, const Pinch_Place& s, double x)
{
    GCO_Face* f = fixer_face(block, face_id);
    if (f == nullptr || f->ndom < 1) return -1;
    Loops loops = take_loops(f);
    const std::vector<Entry> first = chain_of(loops[0], s.e, s.g),
                             second = chain_of(loops[0], s.h, s.c);
    const double a1 = chain_area(first, true), a2 = chain_area(second, true);
    // Neither chain could bound a face when both areas are positive; this is refused before
    // anything is changed.
    if (a1 > 0 && a2 > 0) return -1;
    if (merge_pinch_vertices(block, f, s.c, s.g, x) != 0) return -1;
    // With opposite signs the loop stays whole, and sharing one vertex at the pinch is the entire
    // fix.
    if ((a1 > 0) != (a2 > 0)) return 0;
    const std::vector<double> outline1 = chain_outline(first), outline2 = chain_outline(second);
    Loops kept{first};
    std::vector<Entry> moved_loops;
    std::vector<std::vector<Entry>> holes_for_new;
    for (size_t d = 1; d < loops.size(); ++d) {
        // An inner loop leaves only when it is found in the second outline and not in the first; a
        // doubtful one stays with the old face.
        if (!loop_inside(loops[d], outline1) && loop_inside(loops[d], outline2))
            holes_for_new.push_back(loops[d]);
        else
            kept.push_back(loops[d]);
    }
    const int id = make_face_of(block, face_id, second);
    if (id < 0) return -1;
    f = fixer_face(block, face_id);
    // The old face drops the second chain only after the new face has taken it, so a failure in
    // between does not leave those curves without an owner.
    if (!put_loops(f, kept)) return -1;
    if (!holes_for_new.empty()) {
        GCO_Face* nf = fixer_face(block, id);
        Loops all = take_loops(nf);
        for (const auto& h : holes_for_new) {
            all.push_back(h);
            for (const Entry& e : h)
                if (GCO_Edge* edge = e.edge > 0 ? fixer_edge(block, e.edge) : nullptr)
                    for (int k = 0; k < 2; ++k)
                        if (edge->faceid[k] == face_id) edge->faceid[k] = id;
        }
        put_loops(nf, all);
    }
    return 0;
}

// Turns two loops that meet at the pinch into one by running into the second loop and back out at
// the same point. The two places must lie in different loops.
int join_pinched_domains(GCO_Block* block, int face_id, Pinch_Place s, double x)
{
    GCO_Face* f = fixer_face(block, face_id);
    int k1 = 0, p1 = 0, k2 = 0, p2 = 0;
    if (f == nullptr || !face_entry_domain(f, s.c, &k1, &p1) ||
        !face_entry_domain(f, s.g, &k2, &p2))
        return -1;
    // The lower loop goes first, so erasing the higher one below does not shift the index of the
    // joined one. Each end entry is swapped together with its start entry.
    if (k1 > k2) {
        std::swap(s.c, s.g);
        std::swap(s.e, s.h);
        std::swap(k1, k2);
    }
    if (merge_pinch_vertices(block, f, s.c, s.g, x) != 0) return -1;
    const int o1 = face_domain_start(f, k1), o2 = face_domain_start(f, k2);
    Loops loops = take_loops(f);
    const std::vector<Entry>&L1 = loops[static_cast<size_t>(k1)],
          &L2 = loops[static_cast<size_t>(k2)];
    const int c = s.c - o1, e = s.e - o1, g = s.g - o2, h = s.h - o2;
    // With four entries in L1, c = 1, e = 2, and three in L2, g = 0, h = 1, the result is L1 0, 1,
    // then L2 1, 2, 0, then L1 2, 3. Where g or c is the last of its loop, h or e wraps to 0 and
    // the matching insert is skipped, as the loop has already been copied whole.
    std::vector<Entry> joined(L1.begin(), L1.begin() + c + 1);
    joined.insert(joined.end(), L2.begin() + h, L2.end());
    if (g < h) joined.insert(joined.end(), L2.begin(), L2.begin() + g + 1);
    if (e > c) joined.insert(joined.end(), L1.begin() + e, L1.end());
    loops[static_cast<size_t>(k1)] = joined;
    loops.erase(loops.begin() + k2);
    return put_loops(f, loops) ? 0 : -1;
}

// Cuts one loop at the pinch into an outer part A and a middle part B, then gives the part with
// negative area a face of its own. Both places must be in the same loop.
int split_pinched_inner_loop(GCO_Block* block, int face_id, Pinch_Place s, double x)
{
    GCO_Face* f = fixer_face(block, face_id);
    int k = 0, pc = 0, kg = 0, pg = 0;
    if (f == nullptr || !face_entry_domain(f, s.c, &k, &pc) ||
        !face_entry_domain(f, s.g, &kg, &pg) || k != kg)
        return -1;
    // Puts c before g, which the slicing below takes for granted.
    if (pc > pg) {
        std::swap(s.c, s.g);
        std::swap(s.e, s.h);
    }
    const int o = face_domain_start(f, k);
    Loops loops = take_loops(f);
    const std::vector<Entry>& L = loops[static_cast<size_t>(k)];
    const int c = s.c - o, e = s.e - o, g = s.g - o, h = s.h - o, n = static_cast<int>(L.size());
    // With six entries and c = 1, e = 2, g = 3, h = 4, A is 0, 1, 4, 5 and B is 2, 3. If h wrapped
    // to 0, A ends at c; if e equals c, B stays empty.
    std::vector<Entry> A(L.begin(), L.begin() + c + 1), B;
    if (h > c) A.insert(A.end(), L.begin() + h, L.end());
    for (int i = e; i <= g && i < n && e > c; ++i) B.push_back(L[static_cast<size_t>(i)]);
    const double aA = chain_area(A, false), aB = chain_area(B, false);
    if (!B.empty()) {
        // Two positive parts are both holes. A two-entry part is settled by merging the vertices,
        // and anything longer is refused.
        if (aA > 0 && aB > 0)
            return B.size() == 2 ? merge_pinch_vertices(block, f, s.c, s.g, x) : -1;
        if (aA < 0 && aB < 0) return -1;
    }
    if (merge_pinch_vertices(block, f, s.c, s.g, x) != 0) return -1;
    const bool a_leaves = aA < 0;
    const std::vector<Entry> leaving = a_leaves ? A : B;
    loops[static_cast<size_t>(k)] = a_leaves ? B : A;
    if (leaving.empty()) return put_loops(f, loops) ? 0 : -1;
    // The arrays are replaced but the curves are not freed, so the pointers held in leaving stay
    // valid for the new face.
    if (!put_loops(f, loops)) return -1;
    return make_face_of(block, face_id, leaving) < 0 ? -1 : 0;
}

namespace {

// The face-wide entry of an id: an edge of the face, or the curve of one of its edges.
int resolve_entry(GCO_Block* block, const GCO_Face* f, int id)
{
    // Edge ids are tried over the whole face before curve ids, so an edge match wins. An edge used
    // twice in the face resolves to its first entry.
    const int n = static_cast<int>(face_entry_count(f));
    for (int i = 0; i < n; ++i)
        if (f->edgeptr[i] > 0 && f->edgeptr[i] == id && fixer_edge(block, id)) return i;
    for (int i = 0; i < n; ++i) {
        const GCO_Edge* e = f->edgeptr[i] > 0 ? fixer_edge(block, f->edgeptr[i]) : nullptr;
        if (e != nullptr && e->curvid == id) return i;
    }
    return -1;
}

double dist_to(const GCO_Vertex* v, const double* p)
{
    // A missing vertex counts as infinitely far, so it never passes a tolerance test.
    return v ? std::sqrt((v->org.x - p[0]) * (v->org.x - p[0]) +
                         (v->org.y - p[1]) * (v->org.y - p[1]) +
                         (v->org.z - p[2]) * (v->org.z - p[2]))
             : 1e300;
}

int entry_after(const GCO_Face* f, int at, int step)
{
    int d = 0, pos = 0;
    if (!face_entry_domain(f, at, &d, &pos)) return -1;
    const int first = face_domain_start(f, d), n = f->nedges[d];
    // Wraps inside the entry's own loop. For a loop starting at 4 with three entries, stepping -1
    // from 4 gives 4 + (0 - 1 + 3) % 3 = 6. Adding n keeps the remainder from going negative.
    return first + (pos + step + n) % n;
}

// The side (c ends at p, e starts there) an entry gives. -1 when a split fails; *split 1 when
// the entry was split (later positions moved up by one).
int side_at(GCO_Block* block, int face_id, int at, const double* p, double a, int* c, int* e,
            int* split)
{
    *split = 0;
    const GCO_Face* f = fixer_face(block, face_id);
    const GCO_Edge* E = fixer_edge(block, f->edgeptr[at]);
    if (E == nullptr) return -1;
    const bool start = dist_to(fixer_vertex(block, loop_start_vertex(E, f->direction[at])), p) <= a;
    const bool end = dist_to(fixer_vertex(block, loop_end_vertex(E, f->direction[at])), p) <= a;
    // An edge with both ends within a of the point is its own predecessor and successor;
    // fix_pinch_place treats that as a collapsed side.
    if (start && end) {
        *c = *e = at;
    } else if (start) {
        *e = at;
        *c = entry_after(f, at, -1);
    } else if (end) {
        *c = at;
        *e = entry_after(f, at, 1);
    } else {
        // The point is away from both ends, so a vertex has to be made there first.
        if (split_edge_at_point(block, f->edgeptr[at], p, a) != 0) return -1;
        *split = 1;
        f = fixer_face(block, face_id);
        // The new piece follows the old one along the loop.
        *c = at;
        *e = at + 1;
    }
    return *c >= 0 && *e >= 0 ? 0 : -1;
}

} // namespace

// Moves p onto the crossing of the two curves, and leaves it untouched if a step fails or the
// crossing falls outside either curve's parameter range. Ids that are not curves, such as edge
// ids, also leave p as it was.
void refine_crossing_point(GCO_Block* block, int id1, int id2, double* p)
{
    const int t1 = fixer_is_curve(block, id1) ? fixer_slot_type(block, id1) : -1;
    const int t2 = fixer_is_curve(block, id2) ? fixer_slot_type(block, id2) : -1;
    if (t1 < 0 || t2 < 0) return;
    double X[3] = {p[0], p[1], p[2]}, t = 0, a = 0, b = 0;
    // The tolerance is scaled by the units: a factor of 0.001 gives 0.001, and a factor of 0 or
    // below falls back to 1e-6.
    const double tol = units_factor > 0 ? 1e-6 / units_factor : 1e-6;
    if (intersect_curves_near_point(block->gco_data[id1].entity, t1, block->gco_data[id2].entity,
                                    t2, X, tol, &t) != 0 ||
        curve_param_range(block->gco_data, id1, &a, &b) != 0 || t < std::min(a, b) ||
        t > std::max(a, b))
        return;
    double foot[3], t2p = 0, d = 0;
    if (project_point_to_curve_by_kind(block->gco_data[id2].entity, t2, X, tol, foot, &t2p, &d) !=
            0 ||
        curve_param_range(block->gco_data, id2, &a, &b) != 0 || t2p < std::min(a, b) ||
        t2p > std::max(a, b))
        return;
    for (int k = 0; k < 3; ++k) p[k] = X[k];
}

// Samples the edge and projects the samples onto the next edge's curve. Gives 1 when more than
// half land within that edge's range and the largest distance is below x, 0 when not, -1 when the
// data cannot be read.
int edge_runs_along_next(GCO_Block* block, int face_id, int entry, double x)
{
    const GCO_Face* f = fixer_face(block, face_id);
    const GCO_Edge* E = f ? fixer_edge(block, f->edgeptr[entry]) : nullptr;
    const int next_at = f ? entry_after(f, entry, 1) : -1;
    const GCO_Edge* N = next_at >= 0 ? fixer_edge(block, f->edgeptr[next_at]) : nullptr;
    double range[2], nrange[2];
    if (E == nullptr || N == nullptr ||
        get_edge_curve_params(block, f->edgeptr[entry], range) != 0 ||
        get_edge_curve_params(block, f->edgeptr[next_at], nrange) != 0)
        return -1;
    int k = 10;
    if (fixer_slot_type(block, E->curvid) == GCO_STRING) k = 5;
    if (const GCO_Pcurve* pc = fixer_record<GCO_Pcurve>(block, E->curvid, GCO_PCURVE))
        k = pc->npoints + 3;
    if (const GCO_Conic* cn = fixer_record<GCO_Conic>(block, E->curvid, GCO_CONIC))
        k = std::max(5, static_cast<int>(5 * std::fabs(cn->end_angle - cn->start_angle)) + 2);
    std::vector<double> t(static_cast<size_t>(k)), pts(3 * static_cast<size_t>(k));
    // Samples run from 0.001 to 0.999 of the range, leaving out the ends, since the shared corner
    // would always measure as touching.
    for (int i = 0; i < k; ++i)
        t[static_cast<size_t>(i)] =
            range[0] + (range[1] - range[0]) * (0.001 + 0.998 * i / (k - 1));
    if (eval_curve_pts(block->gco_data, E->curvid, k, t.data(), 0, pts.data()) != 0) return -1;
    const double lo = std::min(nrange[0], nrange[1]), hi = std::max(nrange[0], nrange[1]),
                 w = 1e-4 * (hi - lo);
    int counted = 0;
    double worst = 0;
    for (int i = 0; i < k; ++i) {
        double foot[3], tn = 0, d = 0;
        if (project_point_to_curve(block->gco_data, N->curvid, &pts[3 * static_cast<size_t>(i)],
                                   foot, &tn, &d) != 0)
            continue;
        const bool within = tn >= lo - w && tn <= hi + w;
        // The first sample that faces the next edge but lies too far off ends the count; those
        // counted so far must still be a majority. With k = 10, six are enough and five are not.
        if (within && d > x) break;
        if (within) {
            ++counted;
            worst = std::max(worst, d);
        }
    }
    return 2 * counted > k && worst < x ? 1 : 0;
}

// Finds the two sides that meet at p and picks the repair from how they lie. i1 and i2 may be edge
// ids or curve ids of the face.
int fix_pinch_place(GCO_Block* block, int face_id, int i1, int i2, const double* p, double a)
{
    const GCO_Face* f = fixer_face(block, face_id);
    if (f == nullptr) return -1;
    int first = resolve_entry(block, f, i1), second = resolve_entry(block, f, i2);
    if (first < 0 || second < 0) return -1;
    // The lower position is handled first, so a split there moves the second by exactly one.
    if (first > second) std::swap(first, second);
    Pinch_Place s{};
    int split = 0;
    if (side_at(block, face_id, first, p, a, &s.c, &s.e, &split) != 0) return -1;
    second += split;
    if (side_at(block, face_id, second, p, a, &s.g, &s.h, &split) != 0) return -1;
    // A split of the second edge moves every later entry up by one, side one's too when it
    // wrapped round to the loop's end (the first edge starting the loop at p).
    if (split) {
        // For example, if entry 0 starts at p in a loop of five, c is 4; splitting entry 2 then
        // makes it 5.
        if (s.c > second) ++s.c;
        if (s.e > second) ++s.e;
    }
    // The two entries are plain neighbours at a common corner: if 2 ends and 3 starts at p, both
    // sides come out as 2 and 3, and there is nothing to separate.
    if (s.c == s.g) return -1;
    f = fixer_face(block, face_id);
    int dc = 0, pc = 0, dg = 0, pg = 0;
    face_entry_domain(f, s.c, &dc, &pc);
    face_entry_domain(f, s.g, &dg, &pg);
    if (dc != dg) return join_pinched_domains(block, face_id, s, a);
    // The stretch between the two places is one or two edges long. Two edges that run along each
    // other are merged, and a single short one is removed; otherwise the topology must pass its
    // check before the loop is cut.
    if (s.g == s.e + 1 || (s.g == s.e && s.c != s.e)) {
        if (s.g != s.e && edge_runs_along_next(block, face_id, s.e, a) == 1 &&
            merge_sliver_corner_edges(block, f->edgeptr[s.e], f->edgeptr[s.g], face_id, a) == 0)
            return 0;
        if (s.g == s.e && is_small_edge(block, f->edgeptr[s.e], a) == 1)
            return remove_short_edge(block, f->edgeptr[s.e], a);
        if (check_brep_topology(block, f->solid) != 0) return -1;
    }
    // A collapsed side is one edge that begins and ends at p. In the outer loop it is left alone
    // and reported as done.
    const bool collapsed = s.c == s.e || s.g == s.h;
    if (dc == 0 && !collapsed) return split_pinched_face(block, face_id, s, a);
    if (dc == 0) return 0;
    return split_pinched_inner_loop(block, face_id, s, a);
}

// Both attributes are removed first, so after a failure the face carries no stale place. The lists
// are indexed by entry, with null where there is no usable curve, and are freed on either outcome.
int analyse_face_self_intersection(GCO_Block* block, int face_id, double tol)
{
    delete_named_attribute(block->gco_data, face_id, ATTR_FACE_SELF_INTERSECT);
    delete_named_attribute(block->gco_data, face_id, ATTR_FACE_MIN_WIDTH);
    const GCO_Face* f = fixer_face(block, face_id);
    if (f == nullptr) return -1;
    const int n = static_cast<int>(face_entry_count(f));
    std::vector<Curve_Segment_List*> lists(static_cast<size_t>(std::max(n, 1)), nullptr);
    int rc = 0;
    for (int i = 0; i < n && rc == 0; ++i) {
        const GCO_Edge* e = f->edgeptr[i] > 0 ? fixer_edge(block, f->edgeptr[i]) : nullptr;
        if (e == nullptr || !fixer_is_curve(block, e->curvid)) continue;
        if (build_curve_segment_boxes(block->gco_data[e->curvid].entity,
                                      fixer_slot_type(block, e->curvid),
                                      &lists[static_cast<size_t>(i)]) != 0)
            rc = -1;
    }
    if (rc == 0) check_face_self_intersection(block, face_id, lists.data(), tol);
    for (Curve_Segment_List* l : lists)
        if (l) free_curve_segment_boxes(l);
    return rc;
}

namespace {

// The values of the first row of the code when it holds `count` doubles.
bool place_values(GCO_Block* block, int face_id, int code, int count, double* values)
{
    int row = -1, n = count;
    // n goes in as count and must come back unchanged, so a row of another length is not used.
    return find_attribute(block->gco_data, face_id, code, &row) == 0 &&
           get_double_attribute_values(block->gco_data, face_id, row, &n, values) == 0 &&
           n == count;
}

// Every recorded place of one kind on the face, fixed in turn and the face analysed again.
void fix_places(GCO_Block* block, int face_id, int code, int count, double x, bool is_new)
{
    const int n = static_cast<int>(face_entry_count(fixer_face(block, face_id)));
    const char* what = code == ATTR_FACE_SELF_INTERSECT ? "self intersect" : "pinch point";
    double v[MIN_WIDTH_VALUES];
    // The entry count at the start bounds the work: a face with 6 entries gets at most 36 rounds,
    // which stops a place that keeps being found again.
    for (int round = 0; round < n * n && place_values(block, face_id, code, count, v); ++round) {
        double* p = code == ATTR_FACE_SELF_INTERSECT ? v + 2 : v + 3;
        print_info_message("#AMSG00 %s %d has %s at %f, %f, %f\n", is_new ? "New face" : "Face",
                           face_id, what, p[0], p[1], p[2]);
        const int i1 = static_cast<int>(v[0]), i2 = static_cast<int>(v[1]);
        refine_crossing_point(block, i1, i2, p);
        const GCO_Face* f = fixer_face(block, face_id);
        // Read before the fix, which may replace or remove the face record.
        const int solid = f ? f->solid : -1;
        if (fix_pinch_place(block, face_id, i1, i2, p, x) != 0) {
            print_info_message("#AMSG00 Solid %d Face %d fix failed at %f, %f, %f\n", solid,
                               face_id, p[0], p[1], p[2]);
            return;
        }
        print_info_message("#AMSG00 Solid %d Face %d fixed at %f, %f, %f\n", solid, face_id, p[0],
                           p[1], p[2]);
        // Drops the place just handled and records what remains; without it the next round would
        // read the same row.
        if (analyse_face_self_intersection(block, face_id, x) != 0) return;
    }
}

void fix_face_places(GCO_Block* block, int face_id, double x, bool is_new)
{
    fix_places(block, face_id, ATTR_FACE_SELF_INTERSECT, SELF_INTERSECT_VALUES, x, is_new);
    // The first pass may have removed the face. Its own analyses have also refreshed the width
    // attribute read here.
    if (fixer_face(block, face_id))
        fix_places(block, face_id, ATTR_FACE_MIN_WIDTH, MIN_WIDTH_VALUES, x, is_new);
}

// The face's place in its solid's face list, or -1.
int face_position(GCO_Block* block, int solid_id, int face_id)
{
    const GCO_Brep* b = fixer_solid(block, solid_id);
    const int n = b ? static_cast<int>(brep_face_count(b)) : 0;
    // The position is counted over all shells together, matching the flat list that make_face_of
    // extends.
    for (int i = 0; i < n; ++i)
        if (b->faceid[i] == face_id) return i;
    return -1;
}

} // namespace

// Returns 0 once the face has been worked through; a place that could not be fixed shows up in the
// messages, not in the result.
int fix_pinched_face(GCO_Block* block, int face_id, double x)
{
    GCO_Face* f = fixer_face(block, face_id);
    if (f == nullptr) return -1;
    const int solid = f->solid;
    const int at = face_position(block, solid, face_id);
    if (at < 0) return -1;
    int row = -1;
    // Places recorded earlier are used as they are, and the analysis runs only when neither
    // attribute is present.
    if (find_attribute(block->gco_data, face_id, ATTR_FACE_SELF_INTERSECT, &row) != 0 &&
        find_attribute(block->gco_data, face_id, ATTR_FACE_MIN_WIDTH, &row) != 0)
        analyse_face_self_intersection(block, face_id, x);
    // The chain areas and outlines need pcurves, so a face without them gets them for the
    // duration, and they are freed again at the end.
    const bool built = face_entry_count(f) > 0 && f->edgecurve[0] == nullptr;
    if (built && regenerate_face_edge_data(block, face_id) != 0) {
        print_error_message("Failure to create simple face edge curves - cannot proceed\n");
        return -1;
    }
    const int before = static_cast<int>(brep_face_count(fixer_solid(block, solid)));
    fix_face_places(block, face_id, x, false);
    // Faces split off stand right after the face they came from; each is handled once.
    for (int k = 1;; ++k) {
        const GCO_Brep* b = fixer_solid(block, solid);
        const int now = b ? static_cast<int>(brep_face_count(b)) : 0;
        // The growth in the face count says how many positions to visit. With at = 3 and a count
        // going from 10 to 12, positions 4 and 5 are handled. The count is read afresh on each
        // turn, so faces split off from a new face are reached as well.
        if (k > now - before || at + k >= now) break;
        const int id = b->faceid[at + k];
        analyse_face_self_intersection(block, id, x);
        fix_face_places(block, id, x, true);
    }
    if (built) free_face_uv_curves(fixer_face(block, face_id));
    return 0;
}
