#include "parasolid/bridge/topology/ps_topology.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/topology/brep_access.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/kernel_lists.h"
#include "parasolid/bridge/signal_frame.h"
#include "platform/kernel/kernel_ki.h"

void free_ps_topology(Ps_Topology* topology)
{
    if (topology == nullptr) return;
    std::free(topology->tags);
    std::free(topology->edge_ids);
    std::free(topology->vertex_ids);
    *topology = Ps_Topology{};
}

namespace {

// Identifiers in a trace line: a break after every ten.
constexpr int TRACE_IDS_PER_LINE = 10;

// The CRTOBY table under construction. Edges and vertices are found by gco id through the maps;
// the lists keep the order of first use, which gives the identifiers.
struct Topology_Table {
    GCO_Block* block = nullptr;
    GCO_Brep* brep = nullptr;
    int body_type = KI_crtoby_solid;
    int nshells = 0, nfaces = 0, nloops = 0, nuses = 0;
    std::vector<int> classes;     // per position
    std::vector<int> child_lists; // per position, 0 for none
    std::vector<int> edge_ids, vertex_ids;
    std::unordered_map<int, int> edge_index, vertex_index;
    // Loops made of one vertex: the loop's position and the vertex's index.
    std::vector<std::pair<int, int>> vertex_loops;

    int face_base() const { return 1 + nshells; }
    int loop_base() const { return face_base() + nfaces; }
    int edge_base() const { return loop_base() + nloops; }
    int vertex_base() const { return edge_base() + static_cast<int>(edge_ids.size()); }
};

void delete_child_lists(Topology_Table& t)
{
    for (int& list : t.child_lists) {
        drop_kernel_entity(list);
        list = 0;
    }
}

// One line of identifiers under the diagnostics switch, closed by " for children of %d\n".
void trace_children(const char* head, int index, const int* ids, int n, int parent)
{
    if (!tolm_diags) return;
    print_info_message(head, index);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && i % TRACE_IDS_PER_LINE == 0) print_message_continuation(" \n        ");
        print_message_continuation(" %d ", ids[i]);
    }
    print_info_message(" \n");
    print_info_message(" for children of %d\n", parent);
}

// The children of the entity at position p, as an integer list (none for an empty list).
int set_children(Topology_Table& t, int p, const std::vector<int>& ids)
{
    if (ids.empty()) return 0;
    return create_ps_int_list(ids.data(), static_cast<int>(ids.size()), &t.child_lists[p]);
}

int count_table(GCO_Block* block, int brep_id, Topology_Table& t)
{
    t.block = block;
    t.brep = block_brep(block, brep_id);
    if (t.brep == nullptr) return ps_error_return("Error - gco id %d is no brep solid\n", brep_id);
    t.nshells = t.brep->nshells;
    t.nfaces = brep_face_total(t.brep);
    for (int f = 0; f < t.nfaces; ++f) {
        const GCO_Face* face = block_face(block, t.brep->faceid[f]);
        if (face == nullptr)
            return ps_error_return("Error - brep %d face %d is no face\n", brep_id,
                                   t.brep->faceid[f]);
        t.nloops += face->ndom;
        t.nuses += face_entry_total(face);
    }
    return 0;
}

int list_body_and_shells(Topology_Table& t)
{
    std::vector<int> ids;
    for (int s = 0; s < t.nshells; ++s) ids.push_back(s + 2);
    t.classes[0] = KI_class_body;
    if (set_children(t, 0, ids) != 0) return -1;
    if (tolm_diags) {
        print_message_continuation("body 1   shells");
        for (int id : ids) print_message_continuation(" %d", id);
        print_message_continuation(" \n");
    }
    int face = 0;
    for (int s = 0; s < t.nshells; ++s) {
        ids.clear();
        for (int k = 0; k < t.brep->nfaces[s]; ++k) ids.push_back(t.face_base() + 1 + face++);
        t.classes[1 + s] = KI_class_shell;
        if (set_children(t, 1 + s, ids) != 0) return -1;
        trace_children("shell [%d] faces - ", s, ids.data(), static_cast<int>(ids.size()), s + 2);
    }
    return 0;
}

int list_faces(Topology_Table& t)
{
    int loop = 0;
    std::vector<int> ids;
    for (int f = 0; f < t.nfaces; ++f) {
        const GCO_Face* face = block_face(t.block, t.brep->faceid[f]);
        ids.clear();
        for (int d = 0; d < face->ndom; ++d) ids.push_back(t.loop_base() + 1 + loop++);
        const int p = t.face_base() + f;
        t.classes[p] = KI_class_face;
        if (set_children(t, p, ids) != 0) return -1;
        trace_children("face [%3d] loops - ", f, ids.data(), static_cast<int>(ids.size()), p + 1);
    }
    return 0;
}

// The index of edge gco id g in the edge list, appended on first use.
int edge_index_of(Topology_Table& t, int g)
{
    const auto found = t.edge_index.emplace(g, static_cast<int>(t.edge_ids.size()));
    if (found.second) t.edge_ids.push_back(g);
    return found.first->second;
}

// The index of vertex gco id g; a vertex loop appends its vertex without a search, and an edge
// end meets the first entry of that gco id.
int vertex_index_of(Topology_Table& t, int g, bool search)
{
    const int next = static_cast<int>(t.vertex_ids.size());
    if (search) {
        const auto found = t.vertex_index.emplace(g, next);
        if (!found.second) return found.first->second;
    } else {
        t.vertex_index.emplace(g, next);
    }
    t.vertex_ids.push_back(g);
    return next;
}

// The children of one loop: signed edge identifiers (walked backwards on a reversed face), or
// the index of the vertex of a vertex loop (*vertex, children empty).
void walk_loop(Topology_Table& t, const GCO_Face* face, int first, int n, std::vector<int>& ids,
               int* vertex)
{
    ids.clear();
    *vertex = -1;
    for (int i = 0; i < n; ++i) {
        const int e = face->dirn >= 0 ? first + i : first + n - 1 - i;
        const int g = face->edgeptr[e];
        if (g > 0) {
            const int sense = face->dirn * face->direction[e];
            ids.push_back((t.loop_base() + 1 + t.nloops + edge_index_of(t, g)) * sense);
        } else if (g < 0 && n == 1) {
            *vertex = vertex_index_of(t, -g, false);
        }
    }
}

int list_loops(Topology_Table& t)
{
    int loop = 0;
    std::vector<int> ids;
    for (int f = 0; f < t.nfaces; ++f) {
        const int face_id = t.brep->faceid[f];
        const GCO_Face* face = block_face(t.block, face_id);
        int first = 0;
        for (int d = 0; d < face->ndom; ++d, ++loop) {
            const int n = face->nedges[d];
            int vertex = -1;
            walk_loop(t, face, first, n, ids, &vertex);
            first += n;
            const int p = t.loop_base() + loop;
            t.classes[p] = KI_class_loop;
            if (ids.empty() && vertex < 0)
                return ps_error_return("Face %d heid %d has no edges !\n", face_id,
                                       t.block->gco_data[face_id].he_id);
            if (vertex >= 0) {
                t.vertex_loops.emplace_back(p, vertex);
                continue;
            }
            if (set_children(t, p, ids) != 0) return -1;
            trace_children("loop [%3d] edges -  ", d, ids.data(), static_cast<int>(ids.size()),
                           p + 1);
        }
    }
    return 0;
}

// The identifiers of an edge's vertices, appended to the vertex list on first use.
int list_edge_vertices(Topology_Table& t, int k, std::vector<int>& ids)
{
    const int g = t.edge_ids[k];
    const GCO_Edge* edge = static_cast<const GCO_Edge*>(block_record(t.block, g, GCO_EDGE));
    if (edge == nullptr) return ps_error_return("Error - edge %d is no edge\n", g);
    ids.clear();
    const int ends = edge->vertid[0] == edge->vertid[1] ? 1 : 2;
    for (int i = 0; i < ends; ++i) {
        if (block_record(t.block, edge->vertid[i], GCO_VERTEX) == nullptr)
            return ps_error_return("Error - edge %d vertex %d is no vertex\n", g, edge->vertid[i]);
        ids.push_back(vertex_index_of(t, edge->vertid[i], true));
    }
    return 0;
}

int list_edges_and_vertices(Topology_Table& t)
{
    const int nedges = static_cast<int>(t.edge_ids.size());
    std::vector<std::vector<int>> ends(nedges);
    for (int k = 0; k < nedges; ++k)
        if (list_edge_vertices(t, k, ends[k]) != 0) return -1;
    const int base = t.vertex_base();
    const int nvertices = static_cast<int>(t.vertex_ids.size());
    t.classes.resize(base + nvertices);
    t.child_lists.resize(base + nvertices, 0);
    for (const auto& [p, v] : t.vertex_loops) {
        const int id = base + 1 + v;
        if (create_ps_int_list(&id, 1, &t.child_lists[p]) != 0) return -1;
    }
    for (int k = 0; k < nedges; ++k) {
        for (int& v : ends[k]) v += base + 1;
        const int p = t.edge_base() + k;
        t.classes[p] = KI_class_edge;
        if (set_children(t, p, ends[k]) != 0) return -1;
        if (tolm_diags) {
            print_info_message("edge [%3d] vertices -   %d %d", k, ends[k][0],
                               ends[k].size() > 1 ? ends[k][1] : 0);
            print_message_continuation(" \n");
            print_info_message(" for children of %d\n", p + 1);
        }
    }
    for (int v = 0; v < nvertices; ++v) t.classes[base + v] = KI_class_vertex;
    return 0;
}

// CRTOBY on the table's three lists; the tags read into out on success.
int call_crtoby(Topology_Table& t, Ps_Topology* out)
{
    const int n = static_cast<int>(t.classes.size());
    std::vector<int> ids(n);
    for (int p = 0; p < n; ++p) ids[p] = p + 1;
    int lists[3] = {0, 0, 0};
    int result = -1;
    if (create_ps_tag_list(t.child_lists.data(), n, &lists[2]) == 0 &&
        create_ps_int_list(t.classes.data(), n, &lists[0]) == 0 &&
        create_ps_int_list(ids.data(), n, &lists[1]) == 0) {
        int body_type = t.body_type, tag_list = 0, state = 0, identifier = 0, ifail = 0;
        ps_call(CRTOBY, &body_type, &lists[0], &lists[1], &lists[2], &tag_list, &state, &identifier,
                &ifail);
        if (ifail == 0 && state == KI_crtoby_ok) {
            out->tags = static_cast<int*>(std::malloc(sizeof(int) * n));
            const int first = 1;
            if (ps_call(GTTGLI, &tag_list, &first, &n, out->tags, &ifail) == 0)
                result = 0;
            else
                ps_error_return("Error %d in reading list of topology tags\n", ifail);
        } else {
            report_crtoby_fault(ifail, state, identifier, static_cast<int>(t.vertex_ids.size()),
                                t.vertex_ids.data(), t.vertex_base(), t.block);
        }
        drop_kernel_entity(tag_list);
    }
    for (int list : lists) drop_kernel_entity(list);
    return result;
}

int* copy_ints(const std::vector<int>& values)
{
    int* copy = static_cast<int*>(std::malloc(sizeof(int) * (values.size() + 1)));
    if (!values.empty()) std::memcpy(copy, values.data(), sizeof(int) * values.size());
    return copy;
}

} // namespace

int create_ps_topology(GCO_Block* block, int brep_id, Ps_Topology* out, int body_type)
{
    *out = Ps_Topology{};
    Topology_Table t;
    t.body_type = body_type;
    if (count_table(block, brep_id, t) != 0) return -1;
    const int size = 5 * t.nuses + t.nshells + t.nfaces + t.nloops + 1;
    if (tolm_diags)
        print_info_message("Initial topology count total %d, faces %d loops %d edges %d\n", size,
                           t.nfaces, t.nloops, t.nuses);
    t.classes.assign(t.loop_base() + t.nloops, 0);
    t.child_lists.assign(t.loop_base() + t.nloops, 0);
    int status = list_body_and_shells(t);
    if (status == 0) status = list_faces(t);
    if (status == 0) status = list_loops(t);
    if (status == 0) {
        t.classes.resize(t.vertex_base(), 0);
        t.child_lists.resize(t.vertex_base(), 0);
        status = list_edges_and_vertices(t);
    }
    const int listed = static_cast<int>(t.classes.size()) - static_cast<int>(t.vertex_ids.size());
    if (status == 0 && listed != t.vertex_base())
        status = ps_error_return("Error in edge-vertex topology %d %d\n", listed, t.vertex_base());
    if (status == 0) status = call_crtoby(t, out);
    delete_child_lists(t);
    if (status != 0) {
        free_ps_topology(out);
        return -1;
    }
    out->nshells = t.nshells;
    out->nfaces = t.nfaces;
    out->nloops = t.nloops;
    out->nedges = static_cast<int>(t.edge_ids.size());
    out->nvertices = static_cast<int>(t.vertex_ids.size());
    out->first_face = t.face_base();
    out->first_edge = t.edge_base();
    out->first_vertex = t.vertex_base();
    out->count = static_cast<int>(t.classes.size());
    out->edge_ids = copy_ints(t.edge_ids);
    out->vertex_ids = copy_ints(t.vertex_ids);
    return 0;
}
