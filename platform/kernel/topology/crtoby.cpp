// CRTOBY: a body from a table of classes, identifiers and child lists, checked
// before anything is made; a refused table answers the state and the
// identifier at fault.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/topology/body_edit.h"

#include <map>
#include <set>

using namespace kernel;

namespace {

// One row per entity: the same position in classes, ids and children describes the same one. A
// child is an identifier, negative when an edge is used backwards. check_ids fills index, which
// the later checks and build_table's inputs depend on.
struct Table {
    std::vector<int> classes, ids;
    std::vector<std::vector<int>> children;
    std::map<int, int> index; // identifier -> position
};

struct Verdict {
    int state = KI_crtoby_ok;
    int identifier = 0;
    bool bad() const { return state != KI_crtoby_ok; }
};

Verdict fault(int state, int identifier)
{
    return {state, identifier};
}

// The three lists, read; KI_bad_argument when their lengths or items are not usable.
int read_table(int classes, int ids, int children, Table* t)
{
    const List* c = find_list(classes);
    const List* i = find_list(ids);
    const List* k = find_list(children);
    // At least one list is missing, and the tags are tested in argument order so that the first
    // bad one decides the code.
    if (c == nullptr || i == nullptr || k == nullptr) {
        if (int code = check_tag(classes, KI_class_list)) return code;
        if (int code = check_tag(ids, KI_class_list)) return code;
        return check_tag(children, KI_class_list);
    }
    if (c->type != KI_list_integers || i->type != KI_list_integers || k->type != KI_list_tags)
        return KI_wrong_class;
    // Equal lengths let one position serve all three lists. Refusing empty ones means check_ids
    // can read row 0.
    if (c->ints.size() != i->ints.size() || c->ints.size() != k->ints.size() || c->ints.empty())
        return KI_bad_argument;
    t->classes = c->ints;
    t->ids = i->ints;
    for (int list : k->ints) {
        // A zero in place of a list means no children. The empty row must still be added, or later
        // rows would slip against their identifiers.
        if (list == 0) {
            t->children.emplace_back();
            continue;
        }
        const List* l = find_list(list);
        if (l == nullptr || l->type != KI_list_integers) return list == 0 ? 0 : KI_wrong_class;
        t->children.push_back(l->ints);
    }
    for (int cls : t->classes)
        if (cls < KI_class_vertex || cls > KI_class_body) return KI_bad_argument;
    return 0;
}

Verdict check_ids(Table& t)
{
    int bodies = 0;
    for (int cls : t.classes) bodies += cls == KI_class_body;
    // Exactly one body is allowed and it must be in row 0, which check_parents and build_table
    // treat specially.
    if (t.classes[0] != KI_class_body || bodies != 1) return fault(KI_crtoby_bad_body_id, t.ids[0]);
    for (size_t p = 0; p < t.ids.size(); ++p)
        if (!t.index.emplace(t.ids[p], static_cast<int>(p)).second)
            return fault(KI_crtoby_duplicate_id, t.ids[p]);
    return {};
}

// The class each class's children must have (vertex: none).
int child_class(int cls)
{
    // The table knows neither regions nor fins: a body lists shells and a loop lists edges
    // directly. build_table adds the two missing levels.
    switch (cls) {
    case KI_class_body: return KI_class_shell;
    case KI_class_shell: return KI_class_face;
    case KI_class_face: return KI_class_loop;
    case KI_class_loop: return KI_class_edge;
    case KI_class_edge: return KI_class_vertex;
    default: return 0;
    }
}

Verdict check_children(const Table& t)
{
    for (size_t p = 0; p < t.ids.size(); ++p) {
        std::set<int> seen;
        for (int child : t.children[p]) {
            // Only edges may be negative, so the sign is removed for the lookup and tested once
            // the class is known.
            const auto it = t.index.find(child < 0 ? -child : child);
            if (it == t.index.end()) return fault(KI_crtoby_undefined_child, child);
            const int cls = t.classes[static_cast<size_t>(it->second)];
            if (child < 0 && cls != KI_class_edge) return fault(KI_crtoby_undefined_child, child);
            // Children are compared with their sign. A loop may hold both 5 and -5, as a seam runs
            // once each way, but not 5 twice.
            if (!seen.insert(child).second) return fault(KI_crtoby_duplicate_child, child);
            const int want = child_class(t.classes[p]);
            // A loop may also hold a vertex in place of edges, for a face bounded at a single
            // point.
            const bool vertex_loop = t.classes[p] == KI_class_loop && cls == KI_class_vertex;
            // This names the parent, while the faults above name the child as written, sign
            // included.
            if (cls != want && !vertex_loop) return fault(KI_crtoby_wrong_child, t.ids[p]);
        }
    }
    return {};
}

Verdict check_counts(const Table& t)
{
    for (size_t p = 0; p < t.ids.size(); ++p) {
        const size_t n = t.children[p].size();
        const int cls = t.classes[p];
        // A face may have no loops, as a whole sphere has none, and a vertex has no children. An
        // edge needs one vertex when closed, or two.
        const bool needs = cls == KI_class_body || cls == KI_class_shell || cls == KI_class_loop ||
                           cls == KI_class_edge;
        if (needs && n == 0) return fault(KI_crtoby_few_children, t.ids[p]);
        if (cls == KI_class_edge && n > 2) return fault(KI_crtoby_many_children, t.ids[p]);
        // A vertex loop must hold its vertex alone, so any vertex among several children is
        // refused.
        if (cls == KI_class_loop && n > 1)
            for (int child : t.children[p])
                if (t.classes[static_cast<size_t>(t.index.at(child < 0 ? -child : child))] ==
                    KI_class_vertex)
                    return fault(KI_crtoby_many_children, t.ids[p]);
    }
    return {};
}

// Parents: every entity but the body has one (a face, loop, shell exactly one);
// an edge is used once or twice in a sheet, exactly twice in a solid.
Verdict check_parents(const Table& t, bool solid)
{
    std::map<int, int> uses;
    // Uses are counted without the sign, so 5 and -5 in one loop make two uses of edge 5. That is
    // how a seam satisfies the rule for solids.
    for (size_t p = 0; p < t.ids.size(); ++p)
        for (int child : t.children[p]) ++uses[child < 0 ? -child : child];
    // Row 0 is the body, which has no parent. Vertices need at least one use and have no upper
    // limit.
    for (size_t p = 1; p < t.ids.size(); ++p) {
        const int n = uses[t.ids[p]], cls = t.classes[p];
        if (n == 0) return fault(KI_crtoby_few_parents, t.ids[p]);
        const bool single = cls == KI_class_shell || cls == KI_class_face || cls == KI_class_loop;
        if (single && n > 1) return fault(KI_crtoby_many_parents, t.ids[p]);
        if (cls == KI_class_edge && n > 2) return fault(KI_crtoby_many_parents, t.ids[p]);
        if (cls == KI_class_edge && solid && n < 2) return fault(KI_crtoby_few_parents, t.ids[p]);
    }
    return {};
}

// The start and end vertex identifiers of an edge used with a sense.
std::pair<int, int> edge_ends(const Table& t, int signed_edge)
{
    const auto& v =
        t.children[static_cast<size_t>(t.index.at(signed_edge < 0 ? -signed_edge : signed_edge))];
    // An edge 5 with vertices 1 and 2 gives (1, 2) when used as 5 and (2, 1) as -5. With one
    // vertex, front and back are the same and the edge is closed. check_counts has ruled out an
    // empty list.
    const int a = v.front(), b = v.back();
    return signed_edge > 0 ? std::make_pair(a, b) : std::make_pair(b, a);
}

Verdict check_loops(const Table& t)
{
    for (size_t p = 0; p < t.ids.size(); ++p) {
        if (t.classes[p] != KI_class_loop) continue;
        const auto& uses = t.children[p];
        // A vertex loop has no edge ends to compare, and a vertex row would give edge_ends an
        // empty list.
        if (uses.size() == 1 &&
            t.classes[static_cast<size_t>(t.index.at(uses[0] < 0 ? -uses[0] : uses[0]))] ==
                KI_class_vertex)
            continue;
        // Each use must end where the next one starts, with the modulo joining the last to the
        // first. Edges 1-2, 2-3 and 3-1 pass. A loop of one edge is compared with itself, so that
        // edge must be closed.
        for (size_t i = 0; i < uses.size(); ++i)
            if (edge_ends(t, uses[i]).second != edge_ends(t, uses[(i + 1) % uses.size()]).first)
                return fault(KI_crtoby_bad_loop, t.ids[p]);
    }
    return {};
}

} // namespace

namespace {

// Unlike the table of the same name kept on bodies, this one works on the caller's identifiers,
// before any entity exists. A seam puts the same face twice under its edge.
struct Adjacency {
    std::map<int, std::vector<int>> edge_faces;   // edge id -> faces using it
    std::map<int, std::vector<int>> face_edges;   // face id -> edges it uses
    std::map<int, std::vector<int>> vertex_faces; // vertex id -> faces of its vertex loops
    std::map<int, int> face_shell;
};

Adjacency adjacency(const Table& t)
{
    Adjacency a;
    for (size_t p = 0; p < t.ids.size(); ++p) {
        if (t.classes[p] == KI_class_shell)
            for (int face : t.children[p]) a.face_shell[face] = t.ids[p];
        if (t.classes[p] != KI_class_face) continue;
        for (int loop : t.children[p])
            for (int use : t.children[static_cast<size_t>(t.index.at(loop))]) {
                const int id = use < 0 ? -use : use;
                // Vertex loops are kept apart, because they tie a face to a point and not to a
                // neighbouring face.
                if (t.classes[static_cast<size_t>(t.index.at(id))] == KI_class_vertex) {
                    a.vertex_faces[id].push_back(t.ids[p]);
                    continue;
                }
                a.edge_faces[id].push_back(t.ids[p]);
                a.face_edges[t.ids[p]].push_back(id);
            }
    }
    return a;
}

// Faces reachable from the first through edges for which `passes` holds.
template <typename P>
std::set<int> connected(const Adjacency& a, int first, P passes)
{
    // A face is queued only when it is first reached, so the walk ends even where faces form a
    // ring.
    std::set<int> reached{first};
    std::vector<int> todo{first};
    while (!todo.empty()) {
        const int face = todo.back();
        todo.pop_back();
        const auto it = a.face_edges.find(face);
        // A face with no edges leads nowhere and remains reached on its own.
        if (it == a.face_edges.end()) continue;
        for (int edge : it->second) {
            if (!passes(edge)) continue;
            for (int other : a.edge_faces.at(edge))
                if (reached.insert(other).second) todo.push_back(other);
        }
    }
    return reached;
}

Verdict check_shells(const Table& t, const Adjacency& a)
{
    // A face has exactly one shell by now, so the lookup is sure to succeed. An edge whose faces
    // lie in two shells would join them, and the edge is named as the fault.
    for (const auto& [edge, faces] : a.edge_faces)
        for (int face : faces)
            if (a.face_shell.at(face) != a.face_shell.at(faces[0]))
                return fault(KI_crtoby_connected_shells, edge);
    for (size_t p = 0; p < t.ids.size(); ++p) {
        if (t.classes[p] != KI_class_shell) continue;
        const auto& faces = t.children[p];
        // Every edge may be crossed here. Faces that meet only at a vertex are not joined, so such
        // a shell counts as disjoint. check_counts makes sure there is a first face.
        const auto reached = connected(a, faces[0], [](int) { return true; });
        if (reached.size() != std::set<int>(faces.begin(), faces.end()).size())
            return fault(KI_crtoby_disjoint_shell, t.ids[p]);
    }
    return {};
}

// At each vertex the faces around it must be joined through its own edges.
Verdict check_vertices(const Table& t, const Adjacency& a)
{
    // Collects the edges at each vertex. The set keeps an edge once even if both its ends name
    // that vertex.
    std::map<int, std::set<int>> vertex_edges;
    for (size_t p = 0; p < t.ids.size(); ++p)
        if (t.classes[p] == KI_class_edge)
            for (int v : t.children[p]) vertex_edges[v].insert(t.ids[p]);
    for (size_t p = 0; p < t.ids.size(); ++p) {
        if (t.classes[p] != KI_class_vertex) continue;
        const int v = t.ids[p];
        std::set<int> faces;
        for (int edge : vertex_edges[v])
            for (int face : a.edge_faces.count(edge) ? a.edge_faces.at(edge) : std::vector<int>())
                faces.insert(face);
        // A face whose vertex loop sits here counts as well. Alone it passes, but beside other
        // faces it fails unless an edge at this vertex joins them.
        if (a.vertex_faces.count(v))
            faces.insert(a.vertex_faces.at(v).begin(), a.vertex_faces.at(v).end());
        if (faces.empty()) continue;
        const auto& mine = vertex_edges[v];
        // Only edges that end at this vertex may be crossed. Two fans of faces touching at their
        // tips are therefore found apart, even if they are joined elsewhere in the shell. The
        // faces reached are all in the set, so a smaller count means some were missed.
        const auto reached =
            connected(a, *faces.begin(), [&](int edge) { return mine.count(edge) != 0; });
        if (reached.size() < faces.size()) return fault(KI_crtoby_non_manifold, v);
    }
    return {};
}

Verdict check_table(Table& t, bool solid)
{
    // The order matters: each check relies on the ones before it, for example check_loops on known
    // children and edges with vertices. The first fault found is the one reported.
    Verdict v = check_ids(t);
    if (!v.bad()) v = check_children(t);
    if (!v.bad()) v = check_counts(t);
    if (!v.bad()) v = check_parents(t, solid);
    if (!v.bad()) v = check_loops(t);
    if (v.bad()) return v;
    const Adjacency a = adjacency(t);
    v = check_shells(t, a);
    return v.bad() ? v : check_vertices(t, a);
}

int region_for(int body, bool solid)
{
    // The outside region is added first, so it is the front one in regions_of. A solid gets a
    // second region for its material, and its shells hang under that one.
    const int outside = new_topology(KI_class_region, body, body);
    edit_entity(body)->topo().children.push_back({outside, 1});
    if (!solid) return outside;
    const int inside = new_topology(KI_class_region, body, body);
    edit_entity(inside)->topo().solid = true;
    edit_entity(body)->topo().children.push_back({inside, 1});
    return inside;
}

// The entities of an accepted table; their tags in table order.
std::vector<int> build_table(const Table& t, bool solid)
{
    const int body = new_body(solid ? KI_body_solid : KI_body_sheet);
    const int region = region_for(body, solid);
    std::map<int, int> tag{{t.ids[0], body}};
    // All entities are made before any are linked, so a row may name children that come later in
    // the table. They start out owned by the body.
    for (size_t p = 1; p < t.ids.size(); ++p)
        tag[t.ids[p]] = new_topology(t.classes[p], body, body);
    for (size_t p = 0; p < t.ids.size(); ++p) {
        // The body's shells hang under its region.
        const int parent = p == 0 ? region : tag[t.ids[p]];
        for (int child : t.children[p]) {
            const int c = tag[child < 0 ? -child : child];
            Entity* e = edit_entity(c);
            if (t.classes[p] == KI_class_loop && e->cls == KI_class_edge) {
                // Each use of an edge gets a fin of its own, owned by the loop, with the sign as
                // its sense. An edge used as 5 and -5 thus has two fins, +1 and -1.
                const int fin = new_topology(KI_class_fin, parent, body);
                edit_entity(fin)->topo().children.push_back({c, child < 0 ? -1 : 1});
                edit_entity(parent)->topo().children.push_back({fin, 1});
                continue;
            }
            // Shells, faces and loops get their real parent as owner. Edges and vertices can be
            // shared, so they remain owned by the body.
            if (t.classes[p] != KI_class_edge && t.classes[p] != KI_class_loop) e->owner = parent;
            edit_entity(parent)->topo().children.push_back({c, 1});
        }
    }
    Topology& bt = edit_entity(body)->topo();
    std::vector<int> tags;
    for (size_t p = 0; p < t.ids.size(); ++p) {
        // Tags are collected by row, so the answered list matches the caller's identifiers
        // position by position.
        tags.push_back(tag[t.ids[p]]);
        if (t.classes[p] == KI_class_edge) bt.edges.push_back(tags.back());
        if (t.classes[p] == KI_class_vertex) bt.vertices.push_back(tags.back());
    }
    return tags;
}

int build_body(int body_type, int classes, int ids, int children, int* tags, int* state,
               int* identifier)
{
    if (body_type != KI_crtoby_solid && body_type != KI_crtoby_sheet) return KI_bad_argument;
    Table t;
    if (int code = read_table(classes, ids, children, &t)) return code;
    const Verdict v = check_table(t, body_type == KI_crtoby_solid);
    *state = v.state;
    *identifier = v.identifier;
    *tags = 0;
    // A refused table is not an error of the call: it returns 0, with the reason in state and
    // identifier and no tag list.
    if (v.bad()) return 0;
    *tags = make_tag_list(build_table(t, body_type == KI_crtoby_solid));
    return 0;
}

} // namespace

void CRTOBY(const int* body_type, const int* classes, const int* identifiers, const int* children,
            int* tags, int* state, int* identifier, int* ifail)
{
    Call c("CRTOBY", ifail);
    if (!c.check(body_type, classes, identifiers, children, tags, state, identifier)) return;
    c.in("body_type", *body_type).in("classes", *classes).in("identifiers", *identifiers);
    c.in("children", *children);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        // An injected fault of kind state answers in place of the table, which is then not read.
        // Other kinds go on to the normal build.
        if (const Fault_Entry* f = c.injected()) {
            if (f->kind == Fault_Kind::state) {
                *tags = 0;
                *state = f->code;
                *identifier = f->identifier;
                return 0;
            }
        }
        return build_body(*body_type, *classes, *identifiers, *children, tags, state, identifier);
    });
    c.out("tags", *tags).out("state", *state).out("identifier", *identifier);
}
