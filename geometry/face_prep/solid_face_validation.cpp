/*
 * Removes double edges from the faces of one solid, has the faces split and enters the resulting
 * new ones in its shells. validate_solid_faces_block drives this: it makes room from an estimate,
 * takes out edges that a loop runs along twice in opposite directions, passes each face to
 * process_face_vertex_loops and files the new faces at the end. Removing a double edge either
 * drops two neighbouring uses or cuts the loop in two. Records are addressed by id in one block
 * that can grow and lose entities on the way, so the solid is looked up again after such steps.
 */
#include "geometry/face_prep/solid_face_validation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/attributes/transform_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/face_vertex_loops.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_split/surface_check_points.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/entity_list_copy.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/topology_edits.h"
#include "runtime/messages.h"

namespace {

GCO_Brep* solid_record(GCO_Block* block, int id)
{
    auto* b = static_cast<GCO_Brep*>(block_record(block, id, GCO_BREP));
    return b != nullptr ? b : static_cast<GCO_Brep*>(block_record(block, id, GCO_OPEN_SOLID));
}

GCO_Edge* edge_record(GCO_Block* block, int id)
{
    return static_cast<GCO_Edge*>(block_record(block, id, GCO_EDGE));
}

// faceid is one flat list, shell after shell, so the sum of nfaces is its length.
int brep_total_faces(const GCO_Brep* b)
{
    int n = 0;
    for (int s = 0; s < b->nshells; ++s) n += b->nfaces[s];
    return n;
}

void lower(int* low, int id)
{
    if (id > 0 && id < *low) *low = id;
}

} // namespace

// Starts from the solid's own id and lowers it over the faces, surfaces, edges, edge curves and
// vertices. Ids of 0 or below are ignored by lower. Returns -1 if the id is no solid;
// validate_solid_faces_block uses the result as the start value of search.
int brep_lowest_gco_id(GCO_Block* block, int solid_id)
{
    const GCO_Brep* b = solid_record(block, solid_id);
    if (b == nullptr) return -1;
    int low = solid_id;
    for (int k = 0, n = brep_total_faces(b); k < n; ++k) {
        const GCO_Face* f = block_face(block, b->faceid[k]);
        if (f == nullptr) continue;
        lower(&low, b->faceid[k]);
        lower(&low, f->surfid);
        for (int u = 0; u < face_entry_total(f); ++u) {
            const int id = f->edgeptr[u];
            // A negative entry is a vertex loop and holds minus the vertex id: -7 names vertex 7.
            if (id < 0) lower(&low, -id);
            const GCO_Edge* e = edge_record(block, id);
            if (e == nullptr) continue;
            lower(&low, id);
            lower(&low, e->curvid);
            lower(&low, e->vertid[0]);
            lower(&low, e->vertid[1]);
        }
    }
    return low;
}

int estimate_validate_sizes(GCO_Block* block, int solid_id, int* extra_faces, int* extra_slots)
{
    *extra_faces = *extra_slots = 0;
    const GCO_Brep* b = solid_record(block, solid_id);
    if (b == nullptr) return -1;
    for (int k = 0, n = brep_total_faces(b); k < n; ++k) {
        const GCO_Face* f = block_face(block, b->faceid[k]);
        if (f == nullptr) continue;
        long d = 0, e = 0;
        for (int m = 0; m < f->ndom; ++m)
            if (f->nedges[m] == 1) ++d;
        int uc = 0, vc = 0;
        UvBox box{};
        if (check_surface_closed(block->gco_data, f->surfid, &uc, &vc, &box) == 0 && (uc || vc)) {
            // The 1000 added to an open direction's size makes its share almost vanish: a curve 10
            // high on an open v range of 10 adds 20 / 1010, about 0.02. The 0.01 floor keeps a
            // closed direction from dividing by almost nothing.
            const double pu = uc ? std::max(0.01, box.umax - box.umin) : box.umax - box.umin + 1000;
            const double pv = vc ? std::max(0.01, box.vmax - box.vmin) : box.vmax - box.vmin + 1000;
            const double cu = 0.5 * (box.umin + box.umax), cv = 0.5 * (box.vmin + box.vmax);
            UvBox span{cu, cv, cu, cv};
            for (int u = 0; u < face_entry_total(f); ++u) {
                const GCO_Pcurve* pc = f->edgecurve ? f->edgecurve[u] : nullptr;
                if (f->edgeptr[u] <= 0 || pc == nullptr) continue;
                UvBox cb{};
                pcurve_control_uv_box(pc, &cb);
                span = UvBox{std::min(span.umin, cb.umin), std::min(span.vmin, cb.vmin),
                             std::max(span.umax, cb.umax), std::max(span.vmax, cb.vmax)};
                d = static_cast<long>(d + 2 * (cb.vmax - cb.vmin) / pv +
                                      2 * (cb.umax - cb.umin) / pu);
            }
            const double su = span.umax - span.umin, sv = span.vmax - span.vmin;
            // Take a cylinder face bounded by two full circles, each a loop of one edge: d starts
            // at 2 and each circle adds 2 * 1, giving 6, while the span of one period gives e = 2.
            // That makes 2 faces and 4 * 6 + 2 * 2 = 28 slots.
            e = su > 0.5 * pu ? static_cast<long>(2 * su / pu) : 0;
            if (sv > 0.5 * pv) e = static_cast<long>(e + 2 * sv / pv);
        }
        *extra_faces += static_cast<int>(e);
        *extra_slots += static_cast<int>(4 * d + 2 * e);
    }
    return 0;
}

int remove_adjacent_double_edge(GCO_Block* block, int edge_id, int domain, int p1, int p2)
{
    GCO_Edge* e = edge_record(block, edge_id);
    if (e == nullptr || e->nface != 2 || e->faceid[0] != e->faceid[1]) return -1;
    GCO_Face* f = block_face(block, e->faceid[0]);
    const int start = f != nullptr ? face_domain_start(f, domain) : -1;
    if (start < 0 || p1 == p2) return -1;
    const int lo = std::min(p1, p2), hi = std::max(p1, p2);
    if (lo < start || hi >= start + f->nedges[domain] || f->edgeptr[lo] != edge_id ||
        f->edgeptr[hi] != edge_id)
        return -1;
    // The higher position goes first; removing lo first would move hi down by one.
    remove_face_entry(f, domain, hi);
    remove_face_entry(f, domain, lo);
    for (int k = 0; k < 2; ++k) {
        const int vid = e->vertid[k];
        auto* v = static_cast<GCO_Vertex*>(block_record(block, vid, GCO_VERTEX));
        if (v == nullptr) continue;
        // A vertex listing nothing but this edge, once or twice, has no other use and goes with
        // it; any other vertex merely loses the edge from its list.
        const bool only =
            (v->ncurves == 1 && v->edgelist[0] == edge_id) ||
            (v->ncurves == 2 && v->edgelist[0] == edge_id && v->edgelist[1] == edge_id);
        if (only)
            clear_gco_entity(block->gco_data, vid);
        else
            remove_edge_from_vertex(v, edge_id);
    }
    clear_gco_entity(block->gco_data, edge_id);
    return 0;
}

namespace {

// The vertex a use of the edge starts (end 0) or ends (end 1) at.
int use_vertex(const GCO_Edge* e, int direction, int end)
{
    // A use along the edge starts at vertid[0] and ends at vertid[1]; against it, the two change
    // places.
    const bool along = direction >= 1;
    return e->vertid[(end == 0) == along ? 0 : 1];
}

// Domain D cut at the two uses p1 < p2 into loop A (before p1 and after p2) and loop B (between).
int split_domain_at_slit(GCO_Block* block, GCO_Face* f, int D, int p1, int p2, int edge_id)
{
    GCO_Edge* e = edge_record(block, edge_id);
    const int d0 = face_domain_start(f, D), end = d0 + f->nedges[D];
    const int total = face_entry_total(f);
    // With p2 running back along the edge, the part outside p1 and p2 closes up at the vertex
    // where p1 starts, and the part between them at the vertex where p1 ends.
    const int start_v = use_vertex(e, f->direction[p1], 0),
              end_v = use_vertex(e, f->direction[p1], 1);
    // The lists are filled first because the rewrite below goes into the same arrays. For uses a b
    // S c d S e, loop A becomes a b e and loop B becomes c d, so 7 entries turn into 3 and 2.
    std::vector<int32_t> ids, dirs;
    std::vector<GCO_Pcurve*> curves;
    auto take = [&](int k) {
        ids.push_back(f->edgeptr[k]);
        dirs.push_back(f->direction[k]);
        curves.push_back(f->edgecurve ? f->edgecurve[k] : nullptr);
    };
    for (int k = d0; k < p1; ++k) take(k);
    for (int k = p2 + 1; k < end; ++k) take(k);
    const int na = static_cast<int>(ids.size());
    for (int k = p1 + 1; k < p2; ++k) take(k);
    const int nb = static_cast<int>(ids.size()) - na;
    // A loop of null-geometry uses only becomes a vertex loop at the slit's vertex there.
    auto vertex_loop = [&](int from, int count, int vertex) {
        long sum = 0;
        for (int k = from; k < from + count; ++k) sum += ids[k];
        if (sum != 0) return false;
        for (int k = from; k < from + count; ++k) ids[k] = -vertex;
        return true;
    };
    const bool a_loop = na > 0 && vertex_loop(0, na, start_v);
    const bool b_loop = nb > 0 && vertex_loop(na, nb, end_v);
    if (f->edgecurve) {
        if (f->edgecurve[p1]) free_pcurve(&f->edgecurve[p1]);
        if (f->edgecurve[p2]) free_pcurve(&f->edgecurve[p2]);
    }
    auto* nedges = static_cast<int32_t*>(std::realloc(f->nedges, sizeof(int32_t) * (f->ndom + 1)));
    if (nedges == nullptr) return -1;
    f->nedges = nedges;
    for (int k = 0; k < na + nb; ++k) {
        f->edgeptr[d0 + k] = ids[k];
        f->direction[d0 + k] = dirs[k];
        if (f->edgecurve) f->edgecurve[d0 + k] = curves[k];
    }
    // Entries of later domains close the gap of two. Going upwards is needed, since source and
    // target overlap.
    for (int k = end; k < total; ++k) {
        f->edgeptr[k - 2] = f->edgeptr[k];
        f->direction[k - 2] = f->direction[k];
        if (f->edgecurve) f->edgecurve[k - 2] = f->edgecurve[k];
    }
    // Counts are moved from the top down so that none is overwritten before it is copied.
    for (int m = f->ndom; m > D + 1; --m) f->nedges[m] = f->nedges[m - 1];
    f->nedges[D] = na;
    f->nedges[D + 1] = nb;
    ++f->ndom;
    for (int k = 0; k < 2; ++k) {
        auto* v = static_cast<GCO_Vertex*>(block_record(block, e->vertid[k], GCO_VERTEX));
        if (v == nullptr) continue;
        remove_edge_from_vertex(v, edge_id);
        // A vertex left without edges is expected only where one of the new loops names it as a
        // vertex loop; otherwise a warning is printed and the work goes on.
        const bool looped =
            (e->vertid[k] == start_v && a_loop) || (e->vertid[k] == end_v && b_loop);
        if (v->ncurves == 0 && !looped)
            print_warn_message("Inconsistency in vertex %d processing for double edge %d\n",
                               e->vertid[k], edge_id);
    }
    clear_gco_entity(block->gco_data, edge_id);
    return 0;
}

} // namespace

int process_double_edge_vertices(GCO_Block* block, int edge_id)
{
    GCO_Edge* e = edge_record(block, edge_id);
    if (e == nullptr || e->nface != 2 || e->faceid[0] != e->faceid[1]) return -1;
    GCO_Face* f = block_face(block, e->faceid[0]);
    if (f == nullptr) return -1;
    std::vector<int> uses;
    for (int k = 0; k < face_entry_total(f); ++k)
        if (f->edgeptr[k] == edge_id) uses.push_back(k);
    if (uses.size() != 2) return -1;
    int D1 = -1, D2 = -1, pos = 0;
    if (!face_entry_domain(f, uses[0], &D1, &pos) || !face_entry_domain(f, uses[1], &D2, &pos) ||
        D1 != D2)
        return -1;
    const int p1 = uses[0], p2 = uses[1], d0 = face_domain_start(f, D1), end = d0 + f->nedges[D1];
    // When the uses are next to each other, or last and first in the loop, there is nothing on one
    // side of them, and a cut would make an empty loop. Both are simply taken out.
    if (p2 == p1 + 1 || (p1 == d0 && p2 == end - 1))
        return remove_adjacent_double_edge(block, edge_id, D1, p1, p2);
    return split_domain_at_slit(block, f, D1, p1, p2, edge_id);
}

int remove_face_double_edges(GCO_Block* block, int face_id)
{
    // Each removal changes positions and counts, so the search starts again from a fresh face
    // pointer. It comes to an end because another round follows only after the face has lost
    // entries.
    for (bool again = true; again;) {
        again = false;
        GCO_Face* f = block_face(block, face_id);
        if (f == nullptr) return 0;
        for (int D = 0; D < f->ndom && !again; ++D) {
            const int d0 = face_domain_start(f, D), n = f->nedges[D];
            for (int a = d0; a < d0 + n && !again; ++a)
                for (int b = a + 1; b < d0 + n && !again; ++b) {
                    if (f->edgeptr[a] <= 0 || f->edgeptr[a] != f->edgeptr[b] ||
                        f->direction[a] != -f->direction[b])
                        continue;
                    // A loop made of nothing but the two uses encloses no area. As the only loop
                    // it takes the face with it; otherwise just the loop goes.
                    if (n == 2) {
                        if (f->ndom == 1) return delete_face_from_solid(block, face_id);
                        remove_face_domain(D, f);
                        again = true;
                        continue;
                    }
                    // The smaller count shows that the loop did change; without this test, a
                    // removal that left the loop as long as before would be repeated without end.
                    if (process_double_edge_vertices(block, f->edgeptr[a]) == 0 &&
                        block_face(block, face_id)->nedges[D] < n) {
                        again = true;
                        continue;
                    }
                }
        }
    }
    return 0;
}

namespace {

bool grow_for(GCO_Block* block, int solid_id, int extra)
{
    if (block->max_ents >= block->num_ents + extra) return true;
    if (expand_gco_block(block, extra) == 0) return true;
    print_error_message("Memory allocation failure in validate process\n");
    print_error_message("Error processing solid gco id %d\n", solid_id);
    return false;
}

// Step 4: double edges of faces on closed surfaces. 1 when a shell lost all its faces.
int remove_closed_surface_double_edges(GCO_Block* block, int solid_id)
{
    GCO_Brep* b = solid_record(block, solid_id);
    for (int s = 0, first = 0; b != nullptr && s < b->nshells; first += b->nfaces[s], ++s)
        for (int k = 0; k < b->nfaces[s];) {
            const int face_id = b->faceid[first + k];
            const GCO_Face* f = block_face(block, face_id);
            int uc = 0, vc = 0;
            UvBox box{};
            if (f == nullptr ||
                check_surface_closed(block->gco_data, f->surfid, &uc, &vc, &box) != 0 ||
                !(uc || vc)) {
                ++k;
                continue;
            }
            const int before = b->nfaces[s];
            remove_face_double_edges(block, face_id);
            b = solid_record(block, solid_id);
            // Losing the solid itself, or the last face of a shell, ends the pass with 1, on which
            // validate_solid_faces_block returns 0 without splitting anything.
            if (b == nullptr) return 1;
            if (b->nfaces[s] == 0) return 1;
            // If the face was deleted, the shell's next face is expected at position k, so k moves
            // on only when the count is unchanged.
            if (b->nfaces[s] == before) ++k;
        }
    return 0;
}

// Step 6: the new faces filed after their shells' old ones; every face, its edges' vertices,
// curves and its surface marked as the solid's.
int file_new_faces(GCO_Block* block, int solid_id, const std::vector<int>& new_faces,
                   const std::vector<int>& per_shell)
{
    GCO_Brep* b = solid_record(block, solid_id);
    if (b == nullptr) return -1;
    std::vector<int32_t> ids;
    size_t next = 0;
    for (int s = 0, first = 0; s < b->nshells; first += b->nfaces[s], ++s) {
        const int old = b->nfaces[s];
        ids.insert(ids.end(), b->faceid + first, b->faceid + first + old);
        int added = 0;
        // A new face that has since vanished is skipped but still uses up its place in per_shell,
        // which keeps next in step with the shells.
        for (int k = 0; k < per_shell[s] && next < new_faces.size(); ++k, ++next)
            if (block_face(block, new_faces[next]) != nullptr) {
                ids.push_back(new_faces[next]);
                ++added;
            }
        b->nfaces[s] = old + added;
    }
    // At least one entry is asked for, as malloc(0) may return null and would look like a failure.
    auto* list =
        static_cast<int32_t*>(std::malloc(sizeof(int32_t) * std::max<size_t>(ids.size(), 1)));
    if (list == nullptr) return -1;
    std::copy(ids.begin(), ids.end(), list);
    std::free(b->faceid);
    b->faceid = list;
    for (int32_t face_id : ids) {
        GCO_Face* f = block_face(block, face_id);
        if (f == nullptr) continue;
        f->solid = solid_id;
        for (int u = 0; u < face_entry_total(f); ++u) {
            const int id = f->edgeptr[u];
            if (id >= block->num_ents) {
                print_debug_message("validate_solid_faces_block edge out of range %d\n", id);
                return -1;
            }
            // Entries without a real edge are set to 0. That also wipes the vertex ids of vertex
            // loops, so this belongs after all steps that read them.
            if (id <= 0) {
                f->edgeptr[u] = 0;
                continue;
            }
            const GCO_Edge* e = edge_record(block, id);
            if (e == nullptr) continue;
            for (int v : e->vertid) {
                auto* vx = static_cast<GCO_Vertex*>(block_record(block, v, GCO_VERTEX));
                if (vx != nullptr) vx->solid = solid_id;
            }
            if (e->curvid > 0 && e->curvid < block->num_ents && block->gco_data[e->curvid].header)
                block->gco_data[e->curvid].header->usage = 'g';
        }
        if (f->surfid > 0 && f->surfid < block->num_ents && block->gco_data[f->surfid].header)
            block->gco_data[f->surfid].header->usage = 'g';
    }
    return 0;
}

} // namespace

namespace {

// The check points of a face given (u,v) on its surface, and that surface kept in a work block
// for sharing them out after a split. -1 when the copy cannot be made; *kept tells whether there
// is one.
int keep_check_surface(GCO_Block* block, int face_id, GCO_Block* work, bool* kept)
{
    *kept = false;
    const GCO_Face* f = block_face(block, face_id);
    if (!surf_check || f == nullptr || update_face_surface_check_data(block, face_id) != 0)
        return 0;
    const int surface = f->surfid;
    // The copy is needed because the split may give the face another surface, while the (u,v) of
    // the check points refer to the old one.
    if (copy_entity_list(block->gco_data, &surface, 1, work) != 0) return -1;
    *kept = true;
    return 0;
}

// The split face's check points shared among it and its new faces. -1 when the list cannot be
// made.
int share_check_points(GCO_Block* block, int face_id, const int* ids, int made, GCO_Block* work)
{
    auto* list = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(made + 1)));
    if (list == nullptr) {
        print_error_message("Memory allocation error in closed surface split process for face %d\n",
                            face_id);
        return -1;
    }
    list[0] = face_id;
    std::copy(ids, ids + made, list + 1);
    apportion_surface_check_data(block, list, made + 1, work, 0);
    std::free(list);
    return 0;
}

} // namespace

// Returns 0 on success, when validation is off and when a shell has lost all its faces; -1 for a
// missing solid or a failed allocation or filing; otherwise the code that
// process_face_vertex_loops gave.
int validate_solid_faces_block(GCO_Block* block, int solid_id)
{
    if (solid_validation_off()) return 0;
    const GCO_Brep* b = solid_record(block, solid_id);
    if (b == nullptr) return -1;
    int search = std::max(brep_lowest_gco_id(block, solid_id), 0);
    int E = 0, S = 0;
    estimate_validate_sizes(block, solid_id, &E, &S);
    if (S > 0 && S <= 99999 && !grow_for(block, solid_id, S)) return -1;
    if (remove_closed_surface_double_edges(block, solid_id) != 0) return 0;
    b = solid_record(block, solid_id);
    std::vector<int> new_faces, per_shell(b->nshells, 0);
    int result = 0, done = 0;
    const int total = brep_total_faces(b);
    // New faces are collected and not filed yet, so they are not visited themselves and do not
    // shift the positions in faceid while the loop runs.
    for (int s = 0, first = 0; s < b->nshells && result == 0; first += b->nfaces[s], ++s)
        for (int k = 0; k < b->nfaces[s] && result == 0; ++k, ++done) {
            // Asks for 30 slots for each face still to do, but at least 300: with 50 faces the
            // first round asks for 1500, the last for 300.
            if (!grow_for(block, solid_id, std::max(300, 30 * (total - done)))) return -1;
            b = solid_record(block, solid_id);
            const int face_id = b->faceid[first + k];
            GCO_Block work{};
            bool kept = false;
            if (keep_check_surface(block, face_id, &work, &kept) != 0) {
                free_gco_block(&work);
                return -1;
            }
            if (block_face(block, face_id) == nullptr || block->gco_data[face_id].he_id < 0) {
                free_gco_block(&work);
                continue;
            }
            const int old_surface = block_face(block, face_id)->surfid;
            int count = block->num_ents, made = 0;
            int* ids = nullptr;
            const int rc = process_face_vertex_loops(block, face_id, &search, &count, &made, &ids);
            if (rc != 0) {
                // A negative he_id marks the face as given up, and the test above skips such a
                // face on a later call. result ends both loops, yet the faces made so far are
                // still filed before it is returned.
                block->gco_data[face_id].he_id = -1;
                result = rc;
            } else if (made > 0) {
                if (block_face(block, face_id)->surfid != old_surface)
                    block->gco_data[old_surface].he_id = -1;
                if (kept && share_check_points(block, face_id, ids, made, &work) != 0) {
                    std::free(ids);
                    free_gco_block(&work);
                    block->num_ents = std::max(block->num_ents, count);
                    return -1;
                }
                new_faces.insert(new_faces.end(), ids, ids + made);
                per_shell[s] += made;
            }
            std::free(ids);
            free_gco_block(&work);
            // The larger value is taken so that the count never drops, whether the slots were
            // added through count or through num_ents itself.
            block->num_ents = std::max(block->num_ents, count);
        }
    if (!new_faces.empty() && file_new_faces(block, solid_id, new_faces, per_shell) != 0) return -1;
    return result;
}
