// B-rep topology graphs: a body's kernel topology handed out as shared nodes with its geometry,
// a graph checked as a body's topology, and a new body made from a graph by the kernel's topology
// builder (CRTOBY) with the nodes' geometry attached (ATTGEO). A graph asked of a body carries the
// geometry of a kernel copy of the body (its donor), so that a body made from it shares nothing
// with the original; the donor goes when the graph is released, the geometry a new body carries
// staying with it.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/kernel_labels.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_brep.h"
#include "platform/nx/objects/access.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace nx;

namespace {

// The most nodes a graph handed in may have (a guard against a graph that never ends).
constexpr std::size_t max_nodes = 1 << 22;
// A kernel enquiry that failed while a graph was made.
constexpr int kernel_refused = NX_status_kernel_failed;

// --- Graphs asked of bodies: their nodes, kept here until released.

struct Graph {
    unsigned generation = 0; // the session that made it
    int donor = 0;           // the kernel copy whose geometry the nodes carry
    std::vector<std::unique_ptr<UF_BREP_topology_t>> nodes;
    std::vector<std::unique_ptr<UF_BREP_oriented_child_t[]>> children;
};

// By root; every node of every graph in nodes_of_graphs.
std::map<const UF_BREP_topology_t*, std::unique_ptr<Graph>>& graphs()
{
    static std::map<const UF_BREP_topology_t*, std::unique_ptr<Graph>> by_root;
    return by_root;
}

std::set<const UF_BREP_topology_t*>& nodes_of_graphs()
{
    static std::set<const UF_BREP_topology_t*> nodes;
    return nodes;
}

void delete_entity(int entity)
{
    int ifail = 0;
    if (entity != 0) DELENT(&entity, &ifail);
}

// The donor deleted in its own partition (the geometry a new body there carries stays).
void drop_donor(const Graph& g)
{
    if (g.donor == 0 || g.generation != session_generation()) return;
    int partition = 0, current = 0;
    if (kernel_partition_of(g.donor, &partition) != 0 ||
        kernel_ask_current_partition(&current) != 0)
        return;
    kernel_set_current_partition(partition);
    delete_entity(g.donor);
    kernel_set_current_partition(current);
}

void forget(const UF_BREP_topology_t* root)
{
    const auto it = graphs().find(root);
    if (it == graphs().end()) return;
    for (const auto& n : it->second->nodes) nodes_of_graphs().erase(n.get());
    graphs().erase(it);
}

// --- Making a graph of the donor.

struct Builder {
    Graph* graph = nullptr;
    std::map<int, UF_BREP_topology_t*> made; // kernel entity -> its node
    std::map<int, tag_t> faces, edges;       // label -> the original's face or edge object
    int labels = 0;                          // our label type
};

// The NX object of a donor face or edge: the original's of the same label.
tag_t object_of(const Builder& b, int entity, int kind)
{
    int label = 0;
    if (read_label(b.labels, entity, &label) != 0 || label == 0) return NULL_TAG;
    const std::map<int, tag_t>& by_label = kind == NX_BREP_KIND_FACE ? b.faces : b.edges;
    const auto it = by_label.find(label);
    return it == by_label.end() ? NULL_TAG : it->second;
}

// The node's own geometry (kind NONE when the kernel entity carries none).
UF_BREP_geometry_t geometry_of(int entity, int kind)
{
    UF_BREP_geometry_t g;
    int geometry = 0, ifail = 0;
    if (kind == NX_BREP_KIND_FACE) {
        int reversed = 0;
        IDSOFF(&entity, &geometry, &reversed, &ifail);
        g.kind = NX_BREP_GEOMETRY_SURFACE;
        g.sense = reversed != 0 ? NX_BREP_SENSE_AGAINST : NX_BREP_SENSE_ALONG;
    } else if (kind == NX_BREP_KIND_EDGE) {
        int curve = 0, type = 0, sense = 0;
        double range[2], ends[6];
        OUGEEF(&entity, &curve, &type, range, ends, &sense, &ifail);
        geometry = curve;
        g.kind = NX_BREP_GEOMETRY_CURVE;
        g.sense = sense != 0 ? NX_BREP_SENSE_ALONG : NX_BREP_SENSE_AGAINST;
    } else if (kind == NX_BREP_KIND_VERTEX) {
        IDPOFV(&entity, &geometry, &ifail);
        g.kind = NX_BREP_GEOMETRY_POINT;
    }
    if (ifail != 0 || geometry == 0) return UF_BREP_geometry_t{};
    g.entity = geometry;
    return g;
}

struct Child_Entity {
    int entity = 0;
    int kind = 0;
    int orientation = NX_BREP_FORWARD;
};

// The kernel entities below a node's entity, as its children. 0 or kernel_refused.
int children_of(int entity, int kind, std::vector<Child_Entity>* out)
{
    static const std::map<int, std::pair<int, int>> below = {
        {NX_BREP_KIND_SOLID, {KI_class_shell, NX_BREP_KIND_SHELL}},
        {NX_BREP_KIND_SHEET, {KI_class_shell, NX_BREP_KIND_SHELL}},
        {NX_BREP_KIND_SHELL, {KI_class_face, NX_BREP_KIND_FACE}},
        {NX_BREP_KIND_FACE, {KI_class_loop, NX_BREP_KIND_LOOP}},
        {NX_BREP_KIND_EDGE, {KI_class_vertex, NX_BREP_KIND_VERTEX}},
    };
    out->clear();
    std::vector<int> found;
    if (kind == NX_BREP_KIND_VERTEX) return 0;
    if (kind != NX_BREP_KIND_LOOP) {
        const auto& [cls, child_kind] = below.at(kind);
        if (kernel_topology(entity, cls, &found) != 0) return kernel_refused;
        for (int e : found) out->push_back({e, child_kind, NX_BREP_FORWARD});
        return 0;
    }
    // A loop: its edges one per fin, in loop order, each with the fin's sense; else its vertex.
    if (kernel_topology(entity, KI_class_fin, &found) != 0) return kernel_refused;
    for (int fin : found) {
        std::vector<int> edge;
        int curve = 0, type = 0, sense = 0, ifail = 0;
        double range[2], ends[6];
        OUGEEF(&fin, &curve, &type, range, ends, &sense, &ifail);
        if (ifail != 0 || kernel_topology(fin, KI_class_edge, &edge) != 0 || edge.size() != 1)
            return kernel_refused;
        out->push_back(
            {edge[0], NX_BREP_KIND_EDGE, sense != 0 ? NX_BREP_FORWARD : NX_BREP_REVERSED});
    }
    if (!found.empty()) return 0;
    if (kernel_topology(entity, KI_class_vertex, &found) != 0) return kernel_refused;
    for (int v : found) out->push_back({v, NX_BREP_KIND_VERTEX, NX_BREP_FORWARD});
    return 0;
}

UF_BREP_topology_t* new_node(Builder& b, int entity, int kind, tag_t tag)
{
    auto node = std::make_unique<UF_BREP_topology_t>();
    node->type = kind;
    node->tag = tag;
    node->geometry = geometry_of(entity, kind);
    if (kind == NX_BREP_KIND_FACE || kind == NX_BREP_KIND_EDGE)
        node->tag = object_of(b, entity, kind);
    UF_BREP_topology_t* raw = node.get();
    b.graph->nodes.push_back(std::move(node));
    b.made[entity] = raw;
    return raw;
}

// The node of a kernel entity and, the first time, of everything below it. 0 or kernel_refused.
int build(Builder& b, int entity, int kind, tag_t tag, UF_BREP_topology_t** out)
{
    if (const auto it = b.made.find(entity); it != b.made.end()) {
        *out = it->second;
        return 0;
    }
    UF_BREP_topology_t* node = new_node(b, entity, kind, tag);
    *out = node;
    std::vector<Child_Entity> below;
    if (int status = children_of(entity, kind, &below)) return status;
    if (below.empty()) return 0;
    auto children = std::make_unique<UF_BREP_oriented_child_t[]>(below.size());
    node->num_children = static_cast<int>(below.size());
    node->children = children.get();
    b.graph->children.push_back(std::move(children));
    for (std::size_t i = 0; i < below.size(); ++i) {
        UF_BREP_topology_t* child = nullptr;
        if (int status = build(b, below[i].entity, below[i].kind, NULL_TAG, &child)) return status;
        node->children[i].child = child;
        node->children[i].orientation = below[i].orientation;
    }
    return 0;
}

// The original's face and edge objects by label (every face and edge given one first).
int label_objects(Object& body, Builder* b)
{
    if (label_definition(&b->labels) != 0) return kernel_refused;
    for (const Topology kind : {Topology::face, Topology::edge}) {
        std::vector<tag_t> objects;
        if (int status = body_topology_objects(body, kind, &objects)) return status;
        for (tag_t t : objects)
            if (const Object* o = alive_object(store(), t))
                (kind == Topology::face ? b->faces : b->edges)[o->label] = t;
    }
    return 0;
}

// The root's kind for the kernel body: a solid's or a sheet's; 0 for any other body.
int root_kind(int kernel_body)
{
    int type = 0, ifail = 0;
    ENBYTY(&kernel_body, &type, &ifail);
    if (ifail != 0) return 0;
    return type == KI_body_solid   ? NX_BREP_KIND_SOLID
           : type == KI_body_sheet ? NX_BREP_KIND_SHEET
                                   : 0;
}

// The graph of the body object: 0 and its root, or a status (nothing kept).
int graph_of_body(Object& body, UF_BREP_topology_t** root)
{
    const int kind = root_kind(body.kernel_body);
    if (kind == 0) return NX_status_wrong_type;
    auto graph = std::make_unique<Graph>();
    graph->generation = session_generation();
    Builder b;
    b.graph = graph.get();
    if (int status = label_objects(body, &b)) return status;
    if (kernel_copy_body(body.kernel_body, &graph->donor) != 0) return kernel_refused;
    UF_BREP_topology_t* made = nullptr;
    // A graph half made is dropped whole: its root is never handed out.
    if (const int status = build(b, graph->donor, kind, body.tag, &made); status != 0) {
        delete_entity(graph->donor);
        return status;
    }
    for (const auto& n : graph->nodes) nodes_of_graphs().insert(n.get());
    graphs()[made] = std::move(graph);
    *root = made;
    return 0;
}

// --- A graph as the kernel's topology table.

struct Table {
    std::vector<int> classes, ids;
    std::vector<std::vector<int>> children;
    std::vector<const UF_BREP_topology_t*> nodes; // null for the body and shell made for a face
    bool solid = false;
};

int class_of_kind(int kind)
{
    switch (kind) {
    case NX_BREP_KIND_SHELL: return KI_class_shell;
    case NX_BREP_KIND_FACE: return KI_class_face;
    case NX_BREP_KIND_LOOP: return KI_class_loop;
    case NX_BREP_KIND_EDGE: return KI_class_edge;
    case NX_BREP_KIND_VERTEX: return KI_class_vertex;
    default: return 0;
    }
}

int enter(Table* t, std::map<const UF_BREP_topology_t*, int>* ids, const UF_BREP_topology_t* node,
          int cls)
{
    if (const auto it = ids->find(node); it != ids->end()) return it->second;
    const int id = static_cast<int>(t->ids.size()) + 1;
    if (node != nullptr) (*ids)[node] = id;
    t->classes.push_back(cls);
    t->ids.push_back(id);
    t->children.emplace_back();
    t->nodes.push_back(node);
    return id;
}

// The table's entries from the start node, each node once, breadth first. False for a graph
// that is no body's topology at all (a kind out of place, a null child, no end).
bool table_of(const UF_BREP_topology_t* start, Table* t)
{
    std::map<const UF_BREP_topology_t*, int> ids;
    t->solid = start->type == NX_BREP_KIND_SOLID;
    if (start->type == NX_BREP_KIND_FACE) {
        // Entering may grow the table: each id is had before its parent's list is touched.
        enter(t, &ids, nullptr, KI_class_body);
        const int shell = enter(t, &ids, nullptr, KI_class_shell);
        t->children[0].push_back(shell);
        const int face = enter(t, &ids, start, KI_class_face);
        t->children[1].push_back(face);
    } else if (start->type == NX_BREP_KIND_SOLID || start->type == NX_BREP_KIND_SHEET) {
        enter(t, &ids, start, KI_class_body);
    } else {
        return false;
    }
    for (std::size_t i = 0; i < t->nodes.size(); ++i) {
        const UF_BREP_topology_t* n = t->nodes[i];
        if (n == nullptr) continue;
        if (n->num_children < 0 || (n->num_children > 0 && n->children == nullptr)) return false;
        for (int k = 0; k < n->num_children; ++k) {
            const UF_BREP_oriented_child_t& c = n->children[k];
            const int cls = c.child == nullptr ? 0 : class_of_kind(c.child->type);
            const bool reversed = c.orientation == NX_BREP_REVERSED;
            if (cls == 0 || (c.orientation != NX_BREP_FORWARD && !reversed)) return false;
            if (reversed && (n->type != NX_BREP_KIND_LOOP || cls != KI_class_edge)) return false;
            const int id = enter(t, &ids, c.child, cls);
            t->children[i].push_back(reversed ? -id : id);
        }
        if (t->nodes.size() > max_nodes) return false;
    }
    return true;
}

int integer_list(const std::vector<int>& values, int type, int* list)
{
    int ifail = 0;
    const int position = 1, count = static_cast<int>(values.size());
    CRLIST(&type, list, &ifail);
    if (ifail == 0 && count > 0) {
        if (type == KI_list_tags)
            PTTGLI(list, &position, &count, values.data(), &ifail);
        else
            PTINLI(list, &position, &count, values.data(), &ifail);
    }
    return ifail;
}

// The state of a topology the builder refused.
int state_of_builder(int state)
{
    switch (state) {
    case KI_crtoby_bad_loop: return NX_BREP_STATE_BAD_LOOP;
    case KI_crtoby_disjoint_shell: return NX_BREP_STATE_DISJOINT_SHELL;
    case KI_crtoby_non_manifold: return NX_BREP_STATE_NON_MANIFOLD;
    default: return NX_BREP_STATE_TOPOLOGY_ERROR;
    }
}

// CRTOBY of the table: 0 and the kernel body with the tags in table order, or a problem state
// (nothing made); -1 when the kernel refused the lists themselves.
int build_table(const Table& t, int* body, std::vector<int>* tags)
{
    std::vector<int> lists, child_lists;
    int classes = 0, ids = 0, children = 0, ifail = 0;
    ifail |= integer_list(t.classes, KI_list_integers, &classes);
    ifail |= integer_list(t.ids, KI_list_integers, &ids);
    for (const std::vector<int>& c : t.children) {
        int list = 0;
        if (!c.empty()) ifail |= integer_list(c, KI_list_integers, &list);
        child_lists.push_back(list);
    }
    ifail |= integer_list(child_lists, KI_list_tags, &children);
    const int type = t.solid ? KI_crtoby_solid : KI_crtoby_sheet;
    int made = 0, state = 0, identifier = 0;
    if (ifail == 0) CRTOBY(&type, &classes, &ids, &children, &made, &state, &identifier, &ifail);
    for (int list : child_lists) delete_entity(list);
    for (int list : {classes, ids, children}) delete_entity(list);
    if (ifail != 0) return -1;
    if (state != KI_crtoby_ok) return state_of_builder(state);
    int count = 0;
    COLIST(&made, &count, &ifail);
    tags->assign(static_cast<std::size_t>(count > 0 ? count : 0), 0);
    const int position = 1;
    if (ifail == 0 && count > 0) GTTGLI(&made, &position, &count, tags->data(), &ifail);
    delete_entity(made);
    if (ifail != 0 || tags->size() != t.ids.size()) return -1;
    *body = tags->front();
    return 0;
}

// --- Geometry onto the new body.

int geometry_kind_of(int node_kind)
{
    return node_kind == NX_BREP_KIND_FACE     ? NX_BREP_GEOMETRY_SURFACE
           : node_kind == NX_BREP_KIND_EDGE   ? NX_BREP_GEOMETRY_CURVE
           : node_kind == NX_BREP_KIND_VERTEX ? NX_BREP_GEOMETRY_POINT
                                              : NX_BREP_GEOMETRY_NONE;
}

int kernel_class_of_geometry(int kind)
{
    return kind == NX_BREP_GEOMETRY_SURFACE ? KI_class_surface
           : kind == NX_BREP_GEOMETRY_CURVE ? KI_class_curve
                                            : KI_class_point;
}

// What ATTGEO's refusal of the node's geometry means as a state.
int state_of_attach(int ifail, int node_kind)
{
    if (ifail == KI_invalid_geometry) return NX_BREP_STATE_GEOMETRY_FAILS_CHECKS;
    if (ifail != KI_bad_geom_topol) return NX_BREP_STATE_INCONSISTENT_GEOMETRY;
    return node_kind == NX_BREP_KIND_FACE   ? NX_BREP_STATE_EDGE_NOT_ON_SURFACE
           : node_kind == NX_BREP_KIND_EDGE ? NX_BREP_STATE_VERTEX_NOT_ON_CURVE
                                            : NX_BREP_STATE_VERTEX_NOT_ON_SURFACE;
}

// 0 or the state that refuses one node's geometry.
int attach_one(const UF_BREP_topology_t& node, int entity, int current_partition)
{
    const UF_BREP_geometry_t& g = node.geometry;
    if (g.kind != geometry_kind_of(node.type) || g.entity == 0)
        return NX_BREP_STATE_INVALID_GEOMETRY;
    int ntypes = 0, types[3] = {0, 0, 0}, partition = 0, ifail = 0;
    ENENTY(&g.entity, &ntypes, types, &ifail);
    if (ifail != 0 || types[1] != kernel_class_of_geometry(g.kind) ||
        kernel_partition_of(g.entity, &partition) != 0 || partition != current_partition)
        return NX_BREP_STATE_INCONSISTENT_GEOMETRY;
    ATTGEO(&entity, &g.entity, &g.sense, &ifail);
    return ifail == 0 ? 0 : state_of_attach(ifail, node.type);
}

// Vertices first, then edges, then faces (the table holds them the other way round), so that
// each is checked against the geometry below it: a curve against its vertices' points, a surface
// against its edges and vertices.
void attach_all(const Table& t, const std::vector<int>& tags, std::vector<int>* states)
{
    int current = 0;
    kernel_ask_current_partition(&current);
    for (std::size_t i = t.nodes.size(); i-- > 0;) {
        const UF_BREP_topology_t* n = t.nodes[i];
        if (n == nullptr || geometry_kind_of(n->type) == NX_BREP_GEOMETRY_NONE) continue;
        if (int state = attach_one(*n, tags[i], current)) states->push_back(state);
    }
}

// --- States handed out.

struct States {
    std::vector<UF_BREP_state_t> list;
    void add(int code, unsigned char flags = 0)
    {
        UF_BREP_state_t s;
        s.code = code;
        s.flags = flags;
        list.push_back(s);
    }
    bool all_fixed() const
    {
        for (const UF_BREP_state_t& s : list)
            if ((s.flags & NX_HEAL_STATE_FIXED) == 0) return false;
        return true;
    }
    std::string text() const
    {
        std::string t = "[";
        for (const UF_BREP_state_t& s : list)
            t +=
                (t.size() > 1 ? ", " : "") + std::to_string(s.code) + "/" + std::to_string(s.flags);
        return t + "]";
    }
};

// The states of an injected "faults:C/F,..." entry (false when none was injected).
bool injected_states(const Call& c, States* s)
{
    const calls::Fault_Entry* f = c.injected();
    if (f == nullptr || f->kind != calls::Fault_Kind::faults) return false;
    for (const auto& [code, flags] : f->faults) s->add(code, static_cast<unsigned char>(flags));
    return true;
}

int hand_out(const States& s, int* count, UF_BREP_state_t** out)
{
    *count = 0;
    *out = nullptr;
    if (s.list.empty()) return 0;
    *out = static_cast<UF_BREP_state_t*>(allocate(s.list.size() * sizeof(UF_BREP_state_t)));
    if (*out == nullptr) return NX_status_no_memory;
    for (std::size_t i = 0; i < s.list.size(); ++i) (*out)[i] = s.list[i];
    *count = static_cast<int>(s.list.size());
    return 0;
}

// The topology's states as the builder finds them, trying it; the trial body deleted.
void topology_states(const UF_BREP_topology_t* start, States* s)
{
    Table t;
    if (!table_of(start, &t)) return s->add(NX_BREP_STATE_TOPOLOGY_ERROR);
    int body = 0;
    std::vector<int> tags;
    const int state = build_table(t, &body, &tags);
    if (state < 0) return s->add(NX_BREP_STATE_TOPOLOGY_ERROR);
    if (state > 0) return s->add(state);
    delete_entity(body);
}

// The new kernel body of the graph, or 0 with the states that stopped it (or a status).
int make_kernel_body(const UF_BREP_topology_t* start, States* s, int* body)
{
    *body = 0;
    Table t;
    if (!table_of(start, &t)) return s->add(NX_BREP_STATE_TOPOLOGY_ERROR), 0;
    std::vector<int> tags;
    int made = 0;
    const int state = build_table(t, &made, &tags);
    if (state != 0) return s->add(state < 0 ? NX_BREP_STATE_TOPOLOGY_ERROR : state), 0;
    std::vector<int> codes;
    attach_all(t, tags, &codes);
    if (codes.empty() && body_check_states(made, &codes) != 0) {
        delete_entity(made);
        return NX_status_kernel_failed;
    }
    for (int code : codes) s->add(code);
    if (!codes.empty()) {
        delete_entity(made);
        return 0;
    }
    *body = made;
    return 0;
}

void collect(UF_BREP_topology_t* root, std::vector<UF_BREP_topology_t*>* out)
{
    std::set<const UF_BREP_topology_t*> seen{root};
    out->push_back(root);
    for (std::size_t i = 0; i < out->size() && out->size() <= max_nodes; ++i) {
        const UF_BREP_topology_t* n = (*out)[i];
        if (n->num_children <= 0 || n->children == nullptr) continue;
        for (int k = 0; k < n->num_children; ++k) {
            UF_BREP_topology_t* c = n->children[k].child;
            if (c != nullptr && seen.insert(c).second) out->push_back(c);
        }
    }
}

} // namespace

int UF_BREP_ask_topology(tag_t body, UF_BREP_topology_t** topology)
{
    Call c("UF_BREP_ask_topology");
    c.in_tag("body", body);
    if (!c.proceed()) return c.status();
    if (topology == nullptr) return c.finish(NX_status_null_argument);
    *topology = nullptr;
    int status = 0;
    Object* o = alive_of_type(body, UF_solid_type, &status);
    if (o == nullptr) return c.finish(status);
    if (o->subtype != UF_solid_body_subtype || o->occurrence || o->kernel_body == 0)
        return c.finish(NX_status_wrong_type);
    if ((status = graph_of_body(*o, topology)) != 0) return c.finish(status);
    c.out("nodes", static_cast<int>(graphs().at(*topology)->nodes.size()));
    return c.finish(0);
}

int UF_BREP_validate_topology(const UF_BREP_topology_t* topology, int* num_states,
                              UF_BREP_state_t** states)
{
    Call c("UF_BREP_validate_topology");
    c.in("kind", topology == nullptr ? 0 : topology->type);
    if (!c.proceed()) return c.status();
    if (topology == nullptr || num_states == nullptr || states == nullptr)
        return c.finish(NX_status_null_argument);
    States s;
    if (!injected_states(c, &s)) topology_states(topology, &s);
    if (int status = hand_out(s, num_states, states)) return c.finish(status);
    c.out("count", *num_states).out_raw("states", s.text());
    return c.finish(0);
}

int UF_BREP_make_body(const UF_BREP_topology_t* topology, tag_t* body, int* num_states,
                      UF_BREP_state_t** states)
{
    Call c("UF_BREP_make_body");
    c.in("kind", topology == nullptr ? 0 : topology->type);
    if (!c.proceed()) return c.status();
    if (topology == nullptr || body == nullptr || num_states == nullptr || states == nullptr)
        return c.finish(NX_status_null_argument);
    *body = NULL_TAG;
    *num_states = 0;
    *states = nullptr;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    States s;
    int kernel_body = 0;
    const bool injected = injected_states(c, &s);
    if (!injected || s.all_fixed()) {
        States made;
        if (int status = make_kernel_body(topology, &made, &kernel_body)) return c.finish(status);
        if (!injected) s = made;
    }
    Object* o = nullptr;
    if (kernel_body != 0) {
        o = add_object(store(), *part, UF_solid_type, UF_solid_body_subtype);
        if (o == nullptr) delete_entity(kernel_body);
        if (o == nullptr) return c.finish(NX_status_tags_exhausted);
        o->kernel_body = kernel_body;
    }
    if (int status = hand_out(s, num_states, states)) {
        if (o != nullptr) UF_OBJ_delete_object(o->tag);
        return c.finish(status);
    }
    *body = o == nullptr ? NULL_TAG : o->tag;
    c.out_tag("body", *body).out("count", *num_states).out_raw("states", s.text());
    return c.finish(0);
}

int UF_BREP_release_topology(UF_BREP_topology_t* topology, UF_BREP_release_fn_t free_node)
{
    Call c("UF_BREP_release_topology");
    c.in("kind", topology == nullptr ? 0 : topology->type).in("callback", free_node ? 1 : 0);
    if (!c.proceed()) return c.status();
    if (topology == nullptr) return c.finish(NX_status_null_argument);
    const auto it = graphs().find(topology);
    if (it == graphs().end()) {
        if (free_node == nullptr || nodes_of_graphs().count(topology) != 0)
            return c.finish(NX_status_bad_value);
        std::vector<UF_BREP_topology_t*> nodes;
        collect(topology, &nodes);
        for (UF_BREP_topology_t* n : nodes) free_node(n);
        c.out("nodes", static_cast<int>(nodes.size()));
        return c.finish(0);
    }
    if (free_node != nullptr)
        for (const auto& n : it->second->nodes) free_node(n.get());
    c.out("nodes", static_cast<int>(it->second->nodes.size()));
    drop_donor(*it->second);
    forget(topology);
    return c.finish(0);
}

int UF_BREP_ask_geometry(const UF_BREP_topology_t* node, UF_BREP_geometry_t** geometry)
{
    Call c("UF_BREP_ask_geometry");
    c.in("kind", node == nullptr ? 0 : node->type);
    if (!c.proceed()) return c.status();
    if (node == nullptr || geometry == nullptr) return c.finish(NX_status_null_argument);
    *geometry = nullptr;
    if (geometry_kind_of(node->type) == NX_BREP_GEOMETRY_NONE)
        return c.finish(NX_status_wrong_type);
    if (node->geometry.kind == NX_BREP_GEOMETRY_NONE) return c.finish(NX_status_not_found);
    auto* g = static_cast<UF_BREP_geometry_t*>(allocate(sizeof(UF_BREP_geometry_t)));
    if (g == nullptr) return c.finish(NX_status_no_memory);
    *g = node->geometry;
    *geometry = g;
    c.out("geometry", g->kind).out("sense", g->sense).out("entity", g->entity);
    return c.finish(0);
}

int UF_BREP_attach_geometry(UF_BREP_topology_t* node, const UF_BREP_geometry_t* geometry)
{
    Call c("UF_BREP_attach_geometry");
    c.in("kind", node == nullptr ? 0 : node->type);
    if (geometry != nullptr) c.in("geometry", geometry->kind).in("entity", geometry->entity);
    if (!c.proceed()) return c.status();
    if (node == nullptr || geometry == nullptr) return c.finish(NX_status_null_argument);
    const int wanted = geometry_kind_of(node->type);
    if (wanted == NX_BREP_GEOMETRY_NONE) return c.finish(NX_status_wrong_type);
    if (geometry->kind != wanted) return c.finish(NX_status_bad_value);
    node->geometry = *geometry;
    return c.finish(0);
}

int UF_BREP_free_geometry_data(UF_BREP_geometry_t* geometry)
{
    Call c("UF_BREP_free_geometry_data");
    if (!c.proceed()) return c.status();
    if (geometry == nullptr) return c.finish(NX_status_null_argument);
    return c.finish(release(geometry) ? 0 : NX_status_bad_value);
}
