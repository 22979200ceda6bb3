/*
 * Joins two faces over a shared edge: the second face's outer loop takes the edge's place in the
 * first face's outer loop, and the inner loops of both follow. merge_adjacent_faces looks for
 * planar neighbours with parallel normals and calls merge_faces_across_edge, which fills a Merge
 * in find_shared and hands it from step to step. What can refuse the merge comes before
 * gather_entries, which takes the (u,v) curves out of both faces. The absorbed face and the shared
 * edge are cleared once their entries and vertex links have been dealt with.
 */
#include "parasolid/prep/structure/face_merge.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/solid_face_validation.h"
#include "geometry/face_split/face_loop_checks.h"
#include "geometry/topology/brep_access.h"
#include "geometry/topology/brep_topology_check.h"
#include "geometry/topology/topology_edits.h"
#include "runtime/messages.h"

namespace {

// Applied to a cosine: 1 - cos(a) is about a*a/2, so 1e-9 lets the normals differ by about 4.5e-5
// radians.
constexpr double COPLANAR_DOT_TOL = 1e-9;
// Plane frames that differ by less than this carry each other's (u,v) curves.
constexpr double SAME_FRAME_TOL = 1e-12;

const GCO_Plane* face_plane(const GCO_Block* block, const GCO_Face* f)
{
    return f != nullptr ? static_cast<const GCO_Plane*>(block_record(block, f->surfid, GCO_PLANE))
                        : nullptr;
}

// The unit normals' dot product; 0 when a normal has no length.
double normal_dot(const GCO_Plane* p, const GCO_Plane* q)
{
    const double lp = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    const double lq = std::sqrt(q->a * q->a + q->b * q->b + q->c * q->c);
    if (lp == 0.0 || lq == 0.0) return 0.0;
    return (p->a * q->a + p->b * q->b + p->c * q->c) / (lp * lq);
}

bool same_vec(const Vec3& a, const Vec3& b)
{
    return std::fabs(a.x - b.x) <= SAME_FRAME_TOL && std::fabs(a.y - b.y) <= SAME_FRAME_TOL &&
           std::fabs(a.z - b.z) <= SAME_FRAME_TOL;
}

// A null plane gives false, so a merge in which either face is no plane drops F1's (u,v) curves.
bool same_frame(const GCO_Plane* p, const GCO_Plane* q)
{
    return p != nullptr && q != nullptr && same_vec(p->org, q->org) && same_vec(p->uvec, q->uvec) &&
           same_vec(p->vvec, q->vvec);
}

// One entry of the merged face.
struct Entry {
    int32_t edge, sense;
    GCO_Pcurve* curve;
};

// F0 is kept and takes over the entries; F1 is emptied and removed. Curves taken from the faces
// belong to outer and inner until install_entries puts them into F0.
struct Merge {
    GCO_Block* block;
    int edge_id, f0_id, f1_id;
    GCO_Face *f0, *f1;
    int p0, p1;       // the shared edge's positions in the outer loops
    bool turn;        // F1's loops taken backwards, senses negated
    bool keep_curves; // F1's (u,v) curves lie in F0's (u,v) too
    std::vector<Entry> outer;
    std::vector<std::vector<Entry>> inner; // F0's, then F1's
};

// F1's entry at k, handed over (its curve cleared in F1).
Entry take_f1_entry(Merge& m, int k)
{
    Entry e{m.f1->edgeptr[k], m.f1->direction[k], m.f1->edgecurve[k]};
    m.f1->edgecurve[k] = nullptr;
    if (m.turn) e.sense = -e.sense;
    // (u,v) values measured in another frame do not fit F0's surface, so the curve is freed and
    // the entry goes on with a null one.
    if (!m.keep_curves && e.curve != nullptr) free_pcurve(&e.curve);
    return e;
}

Entry take_f0_entry(Merge& m, int k)
{
    Entry e{m.f0->edgeptr[k], m.f0->direction[k], m.f0->edgecurve[k]};
    m.f0->edgecurve[k] = nullptr;
    return e;
}

// F1's outer loop once round from next to the shared entry, which is left out.
void take_f1_outer(Merge& m, std::vector<Entry>* out)
{
    const int count = m.f1->nedges[0];
    for (int i = 1; i < count; ++i) {
        // The shared entry at p1 is not reached, as i stops at count - 1. With count 4 and p1 1
        // the order is 2, 3, 0, or 0, 3, 2 when turned; adding count keeps the left side of % from
        // going negative.
        const int k = m.turn ? (m.p1 - i + count) % count : (m.p1 + i) % count;
        out->push_back(take_f1_entry(m, k));
    }
}

// One inner domain of F1 (from first, count entries), forwards or backwards.
void take_f1_inner(Merge& m, int first, int count, std::vector<Entry>* out)
{
    for (int i = 0; i < count; ++i)
        out->push_back(take_f1_entry(m, first + (m.turn ? count - 1 - i : i)));
}

void gather_entries(Merge& m)
{
    const int n0 = m.f0->nedges[0];
    // F1's remaining edges go in where the shared edge stood, so the ring stays closed. An F0 loop
    // a, b, s, c and an F1 loop s, x, y, z give a, b, x, y, z, c.
    for (int k = 0; k < m.p0; ++k) m.outer.push_back(take_f0_entry(m, k));
    take_f1_outer(m, &m.outer);
    for (int k = m.p0 + 1; k < n0; ++k) m.outer.push_back(take_f0_entry(m, k));
    for (int d = 1, first = n0; d < m.f0->ndom; first += m.f0->nedges[d], ++d) {
        m.inner.emplace_back();
        for (int k = first; k < first + m.f0->nedges[d]; ++k)
            m.inner.back().push_back(take_f0_entry(m, k));
    }
    for (int d = 1, first = m.f1->nedges[0]; d < m.f1->ndom; first += m.f1->nedges[d], ++d) {
        m.inner.emplace_back();
        take_f1_inner(m, first, m.f1->nedges[d], &m.inner.back());
    }
}

// The merged face's new lists, allocated before anything changes.
struct Merged_Lists {
    int ndom = 0;
    int32_t *nedges = nullptr, *edges = nullptr, *senses = nullptr;
    GCO_Pcurve** curves = nullptr;
};

bool allocate_lists(const Merge& m, Merged_Lists* l)
{
    // The two outer loops become one, so faces with 2 and 3 loops give 4.
    l->ndom = m.f0->ndom + m.f1->ndom - 1;
    const size_t total = static_cast<size_t>(face_entry_total(m.f0) + face_entry_total(m.f1));
    l->nedges = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * l->ndom));
    l->edges = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * total));
    l->senses = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * total));
    l->curves = static_cast<GCO_Pcurve**>(std::calloc(total, sizeof(GCO_Pcurve*)));
    // All four or none: free accepts null, so a partly failed allocation is undone in full while
    // the faces are still as they were.
    if (l->nedges && l->edges && l->senses && l->curves) return true;
    std::free(l->nedges);
    std::free(l->edges);
    std::free(l->senses);
    std::free(l->curves);
    return false;
}

// F0's lists replaced by the merged ones (F0's own shared-edge curve freed).
void install_entries(Merge& m, const Merged_Lists& l)
{
    size_t at = 0;
    auto put = [&](const std::vector<Entry>& list) {
        for (const Entry& e : list) {
            l.edges[at] = e.edge;
            l.senses[at] = e.sense;
            l.curves[at++] = e.curve;
        }
    };
    l.nedges[0] = static_cast<int32_t>(m.outer.size());
    put(m.outer);
    for (size_t d = 0; d < m.inner.size(); ++d) {
        l.nedges[d + 1] = static_cast<int32_t>(m.inner[d].size());
        put(m.inner[d]);
    }
    GCO_Face* f = m.f0;
    // The old lists and counts must still be in place here. gather_entries cleared the curves it
    // took, so just the one at p0 is left to free.
    for (int k = 0; k < face_entry_total(f); ++k)
        if (f->edgecurve[k] != nullptr) free_pcurve(&f->edgecurve[k]);
    std::free(f->nedges);
    std::free(f->edgeptr);
    std::free(f->direction);
    std::free(f->edgecurve);
    f->nedges = l.nedges;
    f->edgeptr = l.edges;
    f->direction = l.senses;
    f->edgecurve = l.curves;
    f->ndom = l.ndom;
}

void repoint_edges(Merge& m)
{
    GCO_Face* f = m.f0;
    // F0 already has the merged lists, so F1's former edges are reached through it. An edge that
    // joined the two faces elsewhere ends up with F0 in both places.
    for (int k = 0; k < face_entry_total(f); ++k) {
        auto* e = static_cast<GCO_Edge*>(block_record(m.block, f->edgeptr[k], GCO_EDGE));
        if (e == nullptr) continue;
        for (int j = 0; j < 2; ++j)
            if (e->faceid[j] == m.f1_id) e->faceid[j] = m.f0_id;
    }
}

// F1 out of the solid's face list, its shell one face fewer; false when it is not there.
bool drop_from_solid(GCO_Brep* brep, int face_id)
{
    const int total = brep_face_total(brep);
    for (int k = 0, shell = 0, end = 0; k < total; ++k) {
        // end is the number of faces in the shells before this one. With shells of 3 and 2 faces,
        // k = 3 moves end to 3 and shell to 1. The while also steps over empty shells.
        while (shell < brep->nshells && k >= end + brep->nfaces[shell])
            end += brep->nfaces[shell++];
        if (brep->faceid[k] != face_id || shell >= brep->nshells) continue;
        for (int j = k; j + 1 < total; ++j) brep->faceid[j] = brep->faceid[j + 1];
        --brep->nfaces[shell];
        return true;
    }
    return false;
}

void remove_shared_edge(Merge& m)
{
    const auto* e = static_cast<const GCO_Edge*>(block_record(m.block, m.edge_id, GCO_EDGE));
    for (int j = 0; j < 2; ++j) {
        auto* v = static_cast<GCO_Vertex*>(block_record(m.block, e->vertid[j], GCO_VERTEX));
        if (v != nullptr) remove_edge_from_vertex(v, m.edge_id);
    }
    clear_gco_entity(m.block->gco_data, m.edge_id);
}

// With the faces' dirn differing, F0's sense is set again from its (u,v) area.
void resettle_sense(Merge& m)
{
    // The area is measured on freshly generated (u,v) curves. A positive area reverses the sense;
    // a zero or negative one, or a failed calculation, leaves it. All curves are freed afterwards,
    // so F0 ends without any.
    generate_face_edge_data_alt(m.block, m.f0_id);
    double area = 0.0;
    if (compute_face_uv_area(m.block, m.f0_id, &area) == 0 && area > 0.0) reverse_face_sense(m.f0);
    for (int k = 0; k < face_entry_total(m.f0); ++k)
        if (m.f0->edgecurve[k] != nullptr) free_pcurve(&m.f0->edgecurve[k]);
}

bool find_shared(Merge& m)
{
    const auto* e = static_cast<const GCO_Edge*>(block_record(m.block, m.edge_id, GCO_EDGE));
    if (e == nullptr || e->nface != 2 || e->faceid[0] == e->faceid[1]) return false;
    m.f0_id = e->faceid[0];
    m.f1_id = e->faceid[1];
    m.f0 = block_face(m.block, m.f0_id);
    m.f1 = block_face(m.block, m.f1_id);
    if (m.f0 == nullptr || m.f1 == nullptr || m.f0->edgecurve == nullptr ||
        m.f1->edgecurve == nullptr)
        return false;
    int d0 = -1, d1 = -1, at0 = 0, at1 = 0;
    // The edge must lie in both outer loops, as gather_entries splices only those.
    if (find_edge_in_face(m.f0, m.edge_id, &d0, &m.p0, &at0) != 0 || d0 != 0) return false;
    if (find_edge_in_face(m.f1, m.edge_id, &d1, &m.p1, &at1) != 0 || d1 != 0) return false;
    // Turning reverses the order of F1's entries as well as their senses, so that they still join
    // end to end.
    m.turn = m.f0->dirn * m.f1->dirn <= 0;
    m.keep_curves = same_frame(face_plane(m.block, m.f0), face_plane(m.block, m.f1));
    return true;
}

} // namespace

int merge_faces_across_edge(GCO_Block* block, int edge_id)
{
    Merge m{block, edge_id, 0, 0, nullptr, nullptr, 0, 0, false, false, {}, {}};
    if (!find_shared(m)) return -1;
    // Read now, because F1's record is cleared before the answer is used.
    const bool dirn_differ = m.f0->dirn != m.f1->dirn;
    const int solid = m.f0->solid;
    Merged_Lists lists;
    if (!allocate_lists(m, &lists)) return -1;
    gather_entries(m);
    install_entries(m, lists);
    repoint_edges(m);
    clear_gco_entity(block->gco_data, m.f1_id);
    GCO_Brep* brep = block_brep(block, solid);
    const bool listed = brep != nullptr && drop_from_solid(brep, m.f1_id);
    remove_shared_edge(m);
    // A topology problem is printed, but the merge stands and the result is still 0.
    if (listed && check_brep_topology(block, solid) != 0)
        print_info_message("Solid %d problem in merge\n", solid);
    if (dirn_differ) resettle_sense(m);
    return 0;
}

int merge_adjacent_faces(GCO_Block* block, int brep_id)
{
    GCO_Brep* brep = block_brep(block, brep_id);
    if (brep == nullptr || brep->faceid == nullptr) return 0;
    // The total is read afresh on each turn because a merge shortens the list, and i moves on only
    // when no merge was made.
    for (int i = 0; i < brep_face_total(brep);) {
        const int face_id = brep->faceid[i];
        GCO_Face* f = block_face(block, face_id);
        const GCO_Plane* plane = face_plane(block, f);
        bool merged = false;
        const int n = plane != nullptr && f->ndom > 0 ? f->nedges[0] : 0;
        for (int k = 0; k < n && !merged; ++k) {
            const auto* e =
                static_cast<const GCO_Edge*>(block_record(block, f->edgeptr[k], GCO_EDGE));
            // The pair is taken from the side of the edge's first face, so that the face being
            // examined is F0 in the merge and stays.
            if (e == nullptr || e->nface != 2 || e->faceid[0] != face_id) continue;
            const int other = e->faceid[1];
            const GCO_Plane* q =
                other != face_id ? face_plane(block, block_face(block, other)) : nullptr;
            if (q == nullptr) continue;
            // Comparing normals is enough: parallel planes that have an edge in common are the
            // same plane.
            double dot = normal_dot(plane, q);
            if (std::fabs(dot + 1.0) <= COPLANAR_DOT_TOL) {
                // The neighbour is turned before the merge, as find_shared reads its dirn and its
                // plane frame. A dot of -0.9999999995 becomes 0.9999999995 and passes the test
                // below.
                reverse_face_surface(block, other);
                dot = -dot;
            }
            if (std::fabs(dot - 1.0) > COPLANAR_DOT_TOL) continue;
            if (merge_faces_across_edge(block, f->edgeptr[k]) != 0) continue;
            // Where the two faces met along more than one edge, the merged loop now holds the
            // other shared edges twice.
            remove_face_double_edges(block, face_id);
            // n and k belong to the lists that the merge replaced, so the scan of this face has to
            // end here.
            merged = true;
        }
        if (!merged) ++i;
    }
    return 0;
}
