// The topology of an open solid as one sheet body. The topology builder wants every edge between
// two faces, so each closed ring of boundary edges is closed by an extra face for the build, and
// pierced away again once the body exists.
#include <cstdlib>
#include <vector>

#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/topology/brep_access.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/topology/ps_topology.h"
#include "parasolid/open_solids/open_solid_attach.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"

namespace {

constexpr int CHAIN_EDGES_PER_LINE = 20;

// A one-face edge with the sense the kernel sees it in its face (dirn x direction).
struct Boundary_Edge {
    // sense is 1 when the face runs the edge from vertid[0] to vertid[1] and -1 when it runs it
    // the other way. The face is kept as well, because the extra face borrows the surface and the
    // opposite dirn from it.
    int edge = 0, sense = 1, face = 0;
    int start = 0, end = 0; // its vertices in that sense
};

void debug_edge_lines(GCO_Block* work, int edge_id, const GCO_Edge* e)
{
    print_debug_message("DEBUG : Edge %d, he_id = %d\n", edge_id, work->gco_data[edge_id].he_id);
    const int curve = e->curvid;
    print_debug_message("DEBUG : edge curve %d, he_id = %d\n", curve,
                        block_has_id(work, curve) ? work->gco_data[curve].he_id : -1);
}

void dump_brep(GCO_Block* work, const GCO_Brep* brep)
{
    if (!ps_kwl_debug) return;
    print_brep(brep);
    for (int k = 0; k < brep_face_total(brep); ++k) {
        const GCO_Face* f = block_face(work, brep->faceid[k]);
        if (f == nullptr) continue;
        print_face(f);
        if (block_has_id(work, f->surfid)) print_surface(work->gco_data, f->surfid);
    }
}

// Every entry of every face: the one-face edges, each with its entry's sense.
std::vector<Boundary_Edge> collect_boundary_edges(GCO_Block* work, const GCO_Brep* brep)
{
    std::vector<Boundary_Edge> out;
    bool shared = false;
    for (int k = 0; k < brep_face_total(brep); ++k) {
        const int face_id = brep->faceid[k];
        const GCO_Face* f = block_face(work, face_id);
        for (int j = 0; f != nullptr && j < face_entry_total(f); ++j) {
            const int id = f->edgeptr[j];
            const auto* e = static_cast<const GCO_Edge*>(block_record(work, id, GCO_EDGE));
            // Slot 0 is the brep itself, so an id of 0 in edgeptr can't name an edge and stands
            // for an entry without one. Such an entry takes no part in a ring; other ids that lead
            // to no edge record are dropped without a message.
            if (e == nullptr) {
                if (id == 0) print_debug_message("DEBUG : NULL geometry edge - skipping\n");
                continue;
            }
            // An edge with two faces already has what the topology builder wants, so it must stay
            // out of the rings; an extra face on it would be a third.
            if (e->nface >= 2) {
                shared = true;
                print_debug_message("DEBUG : edge = %d has > 1 face\n", id);
                debug_edge_lines(work, id, e);
                continue;
            }
            Boundary_Edge b;
            b.edge = id;
            b.face = face_id;
            // Two reversals cancel out. With dirn -1 and direction 1 the sense is -1, so an edge
            // with vertid {4, 9} starts at 9 and ends at 4; with both negative it runs 4 to 9
            // again.
            b.sense = (f->dirn < 0 ? -1 : 1) * (f->direction[j] < 0 ? -1 : 1);
            b.start = b.sense > 0 ? e->vertid[0] : e->vertid[1];
            b.end = b.sense > 0 ? e->vertid[1] : e->vertid[0];
            print_debug_message("DEBUG : f1edges[%d] = %d\n", static_cast<int>(out.size()), id);
            debug_edge_lines(work, id, e);
            out.push_back(b);
        }
    }
    if (!shared) print_debug_message("DEBUG : all edges are '1-face' edges\n");
    return out;
}

void debug_chain(const std::vector<Boundary_Edge>& chain, bool closed)
{
    print_debug_message("DEBUG : edge_cnt = %d, add_it = %d\n", static_cast<int>(chain.size()),
                        closed ? 1 : 0);
    for (size_t i = 0; i < chain.size(); ++i) {
        const bool end = (i + 1) % CHAIN_EDGES_PER_LINE == 0 || i + 1 == chain.size();
        print_message_continuation("%d%c", chain[i].edge, end ? '\n' : ' ');
    }
}

// The closed rings of the boundary edges, each in chain order. -1 when the attempts run out.
int chain_rings(const std::vector<Boundary_Edge>& edges,
                std::vector<std::vector<Boundary_Edge>>* rings)
{
    // Each unused edge starts a chain, which grows by the first unused edge that starts at the
    // vertex where the chain now ends. For edges 5 (1 to 2), 7 (2 to 3) and 9 (3 to 1) the chain
    // is 5, 7, 9 and closes because 9 ends at vertex 1, where 5 began. Vertices are compared by
    // id, not by position.
    const int n = static_cast<int>(edges.size());
    std::vector<bool> used(edges.size(), false);
    int attempts = 0;
    for (int first = 0; first < n; ++first) {
        if (used[first]) continue;
        if (++attempts > n)
            return ps_error_return(
                "Error - unable to determine extra face edges after %d attempts\n", attempts);
        used[first] = true;
        std::vector<Boundary_Edge> chain{edges[first]};
        // A single edge that starts and ends at one vertex is a whole ring, so the growing loop
        // must not run and add a neighbour to it.
        bool closed = edges[first].start == edges[first].end;
        if (closed) print_debug_message("DEBUG : single edge with same vertex (arc?)\n");
        for (bool grew = true; !closed && grew;) {
            grew = false;
            for (int k = 0; k < n && !grew; ++k) {
                // Only starts are matched with the chain's end. This relies on start and end
                // having been put in the face's sense; with the raw vertid order neighbouring
                // edges could meet end to end and never join.
                if (used[k] || edges[k].start != chain.back().end) continue;
                used[k] = true;
                chain.push_back(edges[k]);
                grew = true;
                closed = chain.back().end == chain.front().start;
            }
        }
        debug_chain(chain, closed);
        // A chain that finds no further edge before it gets back to its start is only printed and
        // gets no extra face. Its edges stay marked as used.
        if (closed) rings->push_back(chain);
    }
    return 0;
}

// The face that closes one ring: run the other way round (see build_open_solid_topology).
GCO_Face* extra_face_record(GCO_Block* work, const std::vector<Boundary_Edge>& ring)
{
    // The first edge's face stands for the whole ring. Its surface id is shared with the extra
    // face, not copied, and the extra face takes the opposite dirn.
    const GCO_Face* owner = block_face(work, ring.front().face);
    const int dirn = owner->dirn < 0 ? 1 : -1;
    const int n = static_cast<int>(ring.size());
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, owner->surfid, 1, n, dirn);
    if (f == nullptr) return nullptr;
    f->nedges[0] = n;
    for (int k = 0; k < n; ++k) {
        // Listed backwards for a negative dirn: the ring in its order, each edge against itself.
        const Boundary_Edge& b = dirn < 0 ? ring[k] : ring[n - 1 - k];
        f->edgeptr[k] = b.edge;
        // In both cases dirn times direction comes out as minus b.sense, so the extra face runs
        // every edge opposite to its owner. Owner dirn 1 and ring 5, 7, 9 of sense 1: dirn -1,
        // edges 5, 7, 9 with direction 1. Owner dirn -1 and the same senses: dirn 1, edges 9, 7, 5
        // with direction -1.
        f->direction[k] = dirn < 0 ? b.sense : -b.sense;
    }
    return f;
}

// The extra faces in new slots at the end of the first shell. Their ids, or -1 on failure.
int add_extra_faces(GCO_Block* work, const std::vector<std::vector<Boundary_Edge>>& rings,
                    std::vector<int>* ids)
{
    GCO_Brep* brep = block_brep(work, 0);
    const int extra = static_cast<int>(rings.size());
    if (extra == 0) return 0;
    // Room for all the extra faces is made at once and before the loop below, which holds a
    // reference into gco_data while it fills a slot.
    if (work->num_ents + extra > work->max_ents && expand_gco_block(work, extra) != 0)
        return ps_error_return("Error MALLOC ERROR %d allocated, %d used\n", work->max_ents,
                               work->num_ents + extra);
    const int total = brep_face_total(brep);
    auto* faces =
        static_cast<int32_t*>(std::realloc(brep->faceid, sizeof(int32_t) * (total + extra)));
    if (faces == nullptr)
        return ps_error_return("Error MALLOC ERROR %d allocated, %d used\n", total, total + extra);
    // Stored at once, because realloc may have released the old array; a return further down must
    // not leave the brep pointing at it.
    brep->faceid = faces;
    const int at = brep->nfaces[0];
    // faceid lists the faces shell by shell, so the later shells move up to open a gap after the
    // first. Going from the end keeps entries from being overwritten before they are moved. With
    // nfaces {3, 2} and two extra faces, entries 3 and 4 go to 5 and 6, the new ids go to 3 and 4,
    // and nfaces[0] becomes 5.
    for (int k = total - 1; k >= at; --k) faces[k + extra] = faces[k];
    // A ring comes from the edges of some face, so with at least one ring faces[0] exists. Its
    // header is the pattern for the headers of the new slots.
    GCO_Header* first_header = work->gco_data[faces[0]].header;
    if (first_header == nullptr)
        return ps_error_return("Error - face %d has no header\n", faces[0]);
    for (int r = 0; r < extra; ++r) {
        const int id = work->num_ents++;
        GCO_Data& slot = work->gco_data[id];
        slot = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, copy_entity_header(&first_header),
                        nullptr,     nullptr,     extra_face_record(work, rings[r])};
        slot.header->entity_type = GCO_FACE;
        faces[at + r] = id;
        ids->push_back(id);
    }
    brep->nfaces[0] += extra;
    return 0;
}

// The extra faces out of work's brep again, their slots cleared.
void drop_extra_faces(GCO_Block* work, const std::vector<int>& ids)
{
    GCO_Brep* brep = block_brep(work, 0);
    // The total has to be read before nfaces[0] goes down, since it tells how far the later shells
    // must be moved back. With no ids the loop copies each entry onto itself and nothing changes.
    int total = brep_face_total(brep);
    const int at = brep->nfaces[0] - static_cast<int>(ids.size());
    for (int k = at; k + static_cast<int>(ids.size()) < total; ++k)
        brep->faceid[k] = brep->faceid[k + ids.size()];
    brep->nfaces[0] = at;
    // Only the contents of the slots go; num_ents keeps the value it reached when the faces were
    // added.
    for (int id : ids) clear_gco_entity(work->gco_data, id);
}

void debug_tags(const char* head, const std::vector<int>& tags)
{
    print_debug_message("%s", head);
    for (int tag : tags) print_message_continuation(" %d", tag);
    print_message_continuation("\n");
}

// PIERCE of every extra face, then its face and loop out of the tag array. -1 on a failure.
int pierce_extra_faces(Ps_Topology* t, int faces_before, int loops_before, int extra)
{
    // The tags lie in the order faces, loops, edges, vertices. The extra faces were put after
    // those of the first shell, so their tags start faces_before entries into the faces. For the
    // loops t->nfaces still counts the extra faces: with first_face 2, three faces and three loops
    // in one shell and one extra face, face_at is 5 and loop_at is 2 + 4 + 3 = 9.
    const int face_at = t->first_face + faces_before;
    const int loop_at = t->first_face + t->nfaces + loops_before;
    std::vector<int> face_tags(t->tags + face_at, t->tags + face_at + extra);
    std::vector<int> loop_tags(t->tags + loop_at, t->tags + loop_at + extra);
    for (int k = 0; k < extra; ++k) {
        int face = face_tags[k], ifail = 0;
        print_debug_message("DEBUG : Piercing face (indx=%d) tag %d\n", face_at + k, face);
        // A failure returns before the tag array and its counts are touched; the caller then frees
        // the whole topology.
        if (ps_call(PIERCE, &face, &ifail) != 0)
            return ps_error_return("Error %d in piercing face (tag %d)\n", ifail, face);
    }
    std::vector<int> kept;
    for (int p = 0; p < t->count; ++p)
        if (!(p >= face_at && p < face_at + extra) && !(p >= loop_at && p < loop_at + extra))
            kept.push_back(t->tags[p]);
    debug_tags("ltag_list = ", loop_tags);
    debug_tags("ktag_list = ", face_tags);
    for (size_t p = 0; p < kept.size(); ++p) t->tags[p] = kept[p];
    t->nfaces -= extra;
    t->nloops -= extra;
    // Every extra face brought one face tag and one loop tag, and both groups lie before the edges
    // and vertices, so those two starts move down by two per ring. In the example above entries 5
    // and 9 go and the later starts drop by 2.
    t->first_edge -= 2 * extra;
    t->first_vertex -= 2 * extra;
    t->count -= 2 * extra;
    return 0;
}

// ndom is the number of loops of a face. A slot without a face record adds none.
int count_loops_of(GCO_Block* work, const GCO_Brep* brep, int nfaces)
{
    int loops = 0;
    for (int k = 0; k < nfaces; ++k) {
        const GCO_Face* f = block_face(work, brep->faceid[k]);
        loops += f != nullptr ? f->ndom : 0;
    }
    return loops;
}

int loops_of_first_shell(GCO_Block* work, const GCO_Brep* brep)
{
    return count_loops_of(work, brep, brep->nfaces[0]);
}

int count_loops(GCO_Block* work, const GCO_Brep* brep)
{
    return count_loops_of(work, brep, brep_face_total(brep));
}

} // namespace

// An early return leaves *out empty, as it was set on entry. Otherwise the steps depend on their
// order: rings are found on the unchanged brep, extra faces added, the body built, the extra faces
// pierced, and only then are they taken out of work, so that its brep lists the same faces as the
// remaining tags.
int build_open_solid_topology(GCO_Block* work, Ps_Topology* out)
{
    *out = Ps_Topology{};
    GCO_Brep* brep = block_brep(work, 0);
    if (brep == nullptr || brep->nshells < 1)
        return ps_error_return("Error - no open solid to build\n");
    print_debug_message("DEBUG : Processing brep (he_id = %d)\n", work->gco_data[0].he_id);
    dump_brep(work, brep);
    std::vector<std::vector<Boundary_Edge>> rings;
    if (chain_rings(collect_boundary_edges(work, brep), &rings) != 0) return -1;
    // These counts have to be taken before add_extra_faces raises nfaces[0]. The first pair
    // locates the extra tags, the second tells how many faces and loops the build gained.
    const int faces_before = brep->nfaces[0], loops_before = loops_of_first_shell(work, brep);
    const int faces_total = brep_face_total(brep), loops_total = count_loops(work, brep);
    print_debug_message("DEBUG : Total faces = %d, loops = %d\n", faces_total, loops_total);
    const int extra = static_cast<int>(rings.size());
    print_debug_message("DEBUG : Total extra faces = %d, extra loops = %d\n", extra, extra);
    std::vector<int> extra_ids;
    if (add_extra_faces(work, rings, &extra_ids) != 0) return -1;
    int status = create_ps_topology(work, 0, out, KI_crtoby_sheet);
    if (status == 0 && extra > 0) {
        const int faces_added = out->nfaces - faces_total, loops_added = out->nloops - loops_total;
        // Piercing goes by position in the tag array, so it is done only when the build gained
        // exactly one face and one loop per ring; with other numbers the computed places could
        // hold the tags of real faces.
        if (faces_added == extra && loops_added == extra) {
            status = pierce_extra_faces(out, faces_before, loops_before, extra);
            drop_extra_faces(work, extra_ids);
        } else {
            print_debug_message("DEBUG : Extra faces/loops added mis-match (%d, %d)\n", faces_added,
                                loops_added);
        }
    } else {
        // Reached when the build failed, or when there were no rings; in the second case the id
        // list is empty and the brep stays as it is.
        drop_extra_faces(work, extra_ids);
    }
    if (status != 0) free_ps_topology(out);
    return status;
}
