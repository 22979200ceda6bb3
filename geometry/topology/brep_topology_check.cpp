/*
 * Checks that the records of one solid agree with each other, printing and counting defects as it
 * goes. check_brep_topology goes through the solid's face list, the loops of a face and the
 * entries of a loop, and takes an edge entry through four steps: link to the face, use by two
 * faces, vertices, continuity. The steps share one Topology_Check with the block, the solid's id
 * and a counter for each kind of defect. At the end the counters decide whether a summary is
 * printed and which code is returned. The records themselves are only read.
 */
#include "geometry/topology/brep_topology_check.h"

#include <algorithm>

#include "gco/store/records.h"
#include "geometry/topology/brep_access.h"
#include "runtime/messages.h"

namespace {

// What check_edge_face_links and the open-solid test answer.
constexpr int kLinkNoFaces = 1;
constexpr int kLinkBroken = 3;
constexpr int kLinkSameWay = 2; // both uses run one way (either sign)
// What check_vertex_edge_link answers.
constexpr int kVertexNotVertex = 1;
constexpr int kVertexNoEdge = 2;
constexpr int kVertexNoSolid = 3;

// Context and tallies of one run. check_brep_topology fills the first three members by position,
// so their order matters.
struct Topology_Check {
    GCO_Block* block;
    int solid;
    bool brep_solid; // type 26; an open solid (27) may have edges of one face
    int orientation = 0;
    int entity_type = 0;
    int back_pointer = 0;
    int continuity = 0;
    int unclassified = 0;
    int total() const
    {
        return orientation + entity_type + back_pointer + continuity + unclassified;
    }
};

// Null unless id names a filled slot of type edge, so the result needs a null test but the id
// needs no range test first.
const GCO_Edge* edge_of(const GCO_Block* block, int id)
{
    return static_cast<const GCO_Edge*>(block_record(block, id, GCO_EDGE));
}

// Callers read only faceid[0] and faceid[1], so a count from a damaged record is cut to that
// range: 7 gives 2 and -1 gives 0.
int face_count_of(const GCO_Edge* e)
{
    return std::clamp(e->nface, 0, 2);
}

// Position of edge_id in the face's entries from start on, or -1.
int find_entry(const GCO_Face* face, int edge_id, int start)
{
    // A start past the last entry gives -1. check_edge_face_links relies on this when the first
    // use it found is the face's last entry.
    const int n = face_entry_total(face);
    for (int k = std::max(start, 0); k < n; ++k)
        if (face->edgeptr[k] == edge_id) return k;
    return -1;
}

// Step 4: the edge links back to the face, and a second use in one loop has a double link.
void check_face_link(Topology_Check& c, int f, const GCO_Edge* e, int edge_id, int first, int pos,
                     const GCO_Face* face)
{
    const int nface = face_count_of(e);
    if (std::find(e->faceid, e->faceid + nface, f) == e->faceid + nface) {
        print_info_message("#TMSG2 Error - solid %d face id %d edge id %d does not link to face\n",
                           c.solid, f, edge_id);
        ++c.back_pointer;
        return;
    }
    const bool double_link = e->nface == 2 && e->faceid[0] == e->faceid[1];
    // Only entries before pos in the same loop are compared, so a pair of uses is reported once,
    // at the later one. With loop entries 5, 7, 5 edge 5 passes at the first position and fails at
    // the third unless both its face ids are equal.
    for (int k = first; k < pos && !double_link; ++k) {
        if (face->edgeptr[k] != edge_id) continue;
        print_info_message("#TMSG2 Error - solid %d face id %d edge id %d used twice by face does "
                           "not have double link\n",
                           c.solid, f, edge_id);
        ++c.back_pointer;
    }
}

// Step 5: the two uses of the edge run opposite ways.
void check_edge_use(Topology_Check& c, int f, const GCO_Edge* e, int edge_id)
{
    // This runs once for each use of an edge, so an edge met from both its faces is judged twice:
    // two uses running the same way add 2 to orientation, not 1.
    int code = 0;
    // A boundary edge of an open solid has one face and could not pass the two-face test, so it
    // only has to name the face being checked.
    if (!c.brep_solid && e->nface == 1)
        code = e->faceid[0] == f ? 0 : kLinkBroken;
    else
        code = check_edge_face_links(c.block, edge_id);
    if (code == 0) return;
    if (code == kLinkNoFaces) {
        ++c.back_pointer;
        if (!c.brep_solid) return;
    }
    print_info_message("#TMSG3 Error - solid %d face id %d edge id %d ", c.solid, f, edge_id);
    if (code == kLinkNoFaces) {
        print_info_message("- nfaces incorrect %d\n", e->nface);
    } else if (code == kLinkSameWay || code == -kLinkSameWay) {
        print_info_message("- usage incorrect %d\n", code);
        ++c.orientation;
    } else if (code == kLinkBroken) {
        print_info_message("- linkage incorrect\n");
        ++c.back_pointer;
    } else {
        // Reached when direction or dirn holds something other than 1 or -1; two directions of 2
        // with dirn 1, for example, sum to 4.
        print_info_message(" \n");
        ++c.unclassified;
    }
}

// Step 6: both vertices are vertices of the solid that list the edge.
void check_edge_vertices(Topology_Check& c, int f, const GCO_Edge* e, int edge_id)
{
    // Both ends are tested even if the first fails. The index printed is the place in vertid, not
    // the order in which the loop meets the vertices.
    for (int index = 0; index < 2; ++index) {
        const int v = e->vertid[index];
        if (v <= 0) {
            print_info_message("#TMSG4 Error - solid %d face id %d  edge id %d  vertex id %d  "
                               "invalid\n",
                               c.solid, f, edge_id, v);
            ++c.entity_type;
            continue;
        }
        const int r = check_vertex_edge_link(c.block, v, edge_id, c.solid);
        if (r == 0) continue;
        print_info_message("#TMSG4 Error - solid %d face id %d edge id %d ", c.solid, f, edge_id);
        if (r == kVertexNotVertex) {
            print_info_message("vertex %d (id %d) is not a vertex\n", index, v);
            ++c.entity_type;
        } else if (r == kVertexNoEdge || r == kVertexNoSolid) {
            print_info_message(r == kVertexNoEdge ? "vertex %d (id %d) does not link to edge\n"
                                                  : "vertex %d (id %d) does not link to solid\n",
                               index, v);
            ++c.back_pointer;
        } else {
            print_info_message(" \n");
            ++c.unclassified;
        }
    }
}

// Step 7: the edge ends where the next edge of the loop starts.
void check_continuity(Topology_Check& c, int f, const GCO_Face* face, int pos, int first, int last,
                      int dom)
{
    // e needs no null test because check_entry has already found this entry to be an edge. The
    // next entry may not be one; it is then left for the walk to report at its own position.
    const GCO_Edge* e = edge_of(c.block, face->edgeptr[pos]);
    int next = -1;
    if (next_loop_edge_index(face, pos, dom, first, last, &next) != 0) return;
    const GCO_Edge* n = edge_of(c.block, face->edgeptr[next]);
    if (n == nullptr) return;
    // The direction chooses which end counts. An edge with vertices 3, 4 used forward ends at 4; a
    // next edge with vertices 5, 4 used backward starts at its vertid[1], also 4, so the two join.
    const int v = face->direction[pos] > 0 ? e->vertid[1] : e->vertid[0];
    const int w = face->direction[next] > 0 ? n->vertid[0] : n->vertid[1];
    if (v == w) return;
    print_info_message("#TMSG2 Error - solid %d face id %d edge id %d vert %d does not link to\n",
                       c.solid, f, face->edgeptr[pos], v);
    print_info_message("#TMSG2                        next edge id %d vert %d \n",
                       face->edgeptr[next], w);
    ++c.continuity;
}

// The sign of an entry tells what it is: above 0 an edge id, below 0 the negated id of a vertex
// that forms a loop, 0 a separator with nothing to check. The edge record must be found before the
// four steps run, since they read it without a test of their own.
void check_entry(Topology_Check& c, int f, const GCO_Face* face, int dom, int pos, int first,
                 int last)
{
    const int entry = face->edgeptr[pos];
    if (entry == 0) return;
    if (entry < 0) {
        // INT32_MIN has no positive counterpart, so negating it would overflow. It becomes -1, for
        // which block_record finds no slot, and is reported like any other bad vertex loop.
        const int v = entry == INT32_MIN ? -1 : -entry;
        const auto* vertex = static_cast<const GCO_Vertex*>(block_record(c.block, v, GCO_VERTEX));
        if (vertex != nullptr && vertex->solid != c.solid) {
            print_info_message("#TMSG5 Error - vertex id %d does not link to solid %d\n", v,
                               c.solid);
            ++c.back_pointer;
        } else if (vertex == nullptr) {
            print_info_message(
                "#TMSG1 Error - solid %d face id %d edge id %d is not a vertex loop\n", c.solid, f,
                entry);
            ++c.entity_type;
        }
        return;
    }
    const GCO_Edge* e = edge_of(c.block, entry);
    if (e == nullptr) {
        print_info_message("#TMSG1 Error - solid %d face id %d edge id %d is not an edge\n",
                           c.solid, f, entry);
        ++c.entity_type;
        return;
    }
    check_face_link(c, f, e, entry, first, pos, face);
    check_edge_use(c, f, e, entry);
    check_edge_vertices(c, f, e, entry);
    check_continuity(c, f, face, pos, first, last, dom);
}

void check_face(Topology_Check& c, int n, int f)
{
    const GCO_Face* face = block_face(c.block, f);
    if (face == nullptr) {
        print_info_message("#TMSG1 Error - solid %d face %d (id %d) is not a face\n", c.solid, n,
                           f);
        ++c.entity_type;
        return;
    }
    // A wrong solid link is counted but the loops are still walked, whereas a slot that is not a
    // usable face ends the check of that face above.
    if (face->solid != c.solid) {
        print_info_message("#TMSG2 Error - solid %d face id %d does not link to solid\n", c.solid,
                           f);
        ++c.back_pointer;
    }
    // The loops lie one after another in the entry arrays, so first advances by each count: counts
    // 4 and 3 give positions 0 .. 3 and 4 .. 6. An empty loop has last one below first, and the
    // inner loop does not run.
    for (int dom = 0, first = 0; dom < face->ndom; first += std::max(face->nedges[dom], 0), ++dom) {
        const int last = first + face->nedges[dom] - 1;
        for (int pos = first; pos <= last; ++pos) check_entry(c, f, face, dom, pos, first, last);
    }
}

void print_summary(const Topology_Check& c)
{
    const char* stars =
        "#TMSG0 *******************************************************************\n";
    print_info_message("#TMSG0\n");
    print_info_message("%s", stars);
    print_info_message("#TMSG0 Topology exceptions for solid id %d ...\n", c.solid);
    if (c.orientation > 0) {
        print_info_message("#TMSG0\n");
        print_info_message("#TMSG0 %5d Orientation errors\n", c.orientation);
    }
    if (c.entity_type > 0) {
        print_info_message("#TMSG0\n");
        print_info_message("#TMSG0 %5d Entity type errors - corrupt body\n", c.entity_type);
    }
    if (c.back_pointer > 0 && c.continuity == 0) {
        print_info_message("#TMSG0\n");
        print_info_message("#TMSG0 %5d Back pointer errors\n", c.back_pointer);
        if (c.entity_type == 0)
            print_info_message("#TMSG0 It may be possible to extract and resew the faces\n");
    }
    if (c.unclassified > 0) {
        print_info_message("#TMSG0\n");
        print_info_message("#TMSG0 %5d Unclassified errors\n", c.unclassified);
    }
    print_info_message("#TMSG0\n");
    print_info_message("%s", stars);
}

} // namespace

// With direction and dirn each 1 or -1, the sum of two uses is -2, 0 or 2, so it cannot be
// confused with the codes 1 and 3.
int check_edge_face_links(GCO_Block* block, int edge_id)
{
    const GCO_Edge* e = edge_of(block, edge_id);
    if (e == nullptr || e->nface != 2) return kLinkNoFaces;
    int sum = 0, found = -1;
    for (int k = 0; k < 2; ++k) {
        const GCO_Face* face = block_face(block, e->faceid[k]);
        if (face == nullptr || face->ndom <= 0) return kLinkBroken;
        // If both uses lie in one face, the second search must start after the first hit, or it
        // would find the same entry again and never give 0. Entries 5, 7, 5 give edge 5 at 0 and
        // then at 2; an edge listed once gives -1 and so a broken link.
        const bool same = k == 1 && e->faceid[1] == e->faceid[0];
        found = find_entry(face, edge_id, same ? found + 1 : 0);
        if (found < 0) return kLinkBroken;
        sum += face->direction[found] * face->dirn;
    }
    return sum;
}

// The tests stop at the first failure, so a vertex that lacks the edge and also names another
// solid answers 2.
int check_vertex_edge_link(GCO_Block* block, int vertex_id, int edge_id, int solid_id)
{
    const auto* v = static_cast<const GCO_Vertex*>(block_record(block, vertex_id, GCO_VERTEX));
    if (v == nullptr) return kVertexNotVertex;
    // A missing list gives n = 0, so the search below sees an empty range instead of reading
    // through null.
    const int n = v->edgelist != nullptr ? std::max(v->ncurves, 0) : 0;
    if (std::find(v->edgelist, v->edgelist + n, edge_id) == v->edgelist + n) return kVertexNoEdge;
    return v->solid != solid_id ? kVertexNoSolid : 0;
}

// With first 0, last 3 and entries 5, 0, 7, 0, position 0 steps over the separator to 2, and
// position 2 wraps to 0 because only a separator follows it. When -1 is returned, out is not
// written.
int next_loop_edge_index(const GCO_Face* face, int pos, int dom, int first, int last, int* out)
{
    (void)dom;
    const int32_t* e = face->edgeptr;
    int next = -1;
    if (pos != last) {
        if (e[pos + 1] > 0)
            next = pos + 1;
        else if (pos + 2 <= last && e[pos + 2] > 0)
            next = pos + 2;
        else if (pos + 1 == last && e[first] > 0)
            next = first;
    } else if (e[first] > 0) {
        // In a loop of one edge this is pos itself, so check_continuity then requires the edge to
        // start and end at the same vertex.
        next = first;
    } else if (last - first + 1 >= 3 && e[first + 1] > 0) {
        // The loop begins with a separator, so wrapping goes to the entry after it: with 0, 5, 7
        // the edge after 7 is 5.
        next = first + 1;
    }
    if (next < 0) return -1;
    *out = next;
    return 0;
}

int check_brep_topology(GCO_Block* block, int id)
{
    const GCO_Brep* brep = block_brep(block, id);
    if (brep == nullptr) {
        print_info_message("#TMSG0 Error - entity %d is not a brep solid or open solid\n", id);
        return -1;
    }
    // A solid without shells has no faces to walk and counts as having no defects.
    if (brep->nshells <= 0) return 0;
    Topology_Check c{block, id, block_entity_type(block, id) == GCO_BREP};
    const int n = brep_face_total(brep);
    for (int k = 0; k < n; ++k) check_face(c, k, brep->faceid[k]);
    if (c.total() == 0) return 0;
    print_summary(c);
    // Entity type errors take precedence: a single one gives -2 however many other defects were
    // counted.
    return c.entity_type > 0 ? -2 : -1;
}
