/*
 * Builds, walks, edits and deletes the graph of a body, whose entities refer to each other by tag.
 * Regions, shells, faces, loops and fins hang below the body through child lists, while edges and
 * vertices are listed on the body itself and reached from fins and edges. Each body also holds two
 * derived results, a cached shape and an adjacency table, which are dropped by touch_body and
 * touch_geometry. Code that changes the graph must call the one that fits, or later readers get
 * stale answers.
 */
#include "platform/kernel/topology/body_edit.h"

#include "platform/kernel/core/access.h"
#include "platform/kernel/kernel_tokens.h"

#include <algorithm>
#include <set>

namespace kernel {

// Only the upward links, owner and body, are set here. The caller must add the new tag to its
// parent's children or to the body's lists, or the walks will not find it.
int new_topology(int cls, int owner, int body)
{
    Entity& e = create_entity(cls);
    e.owner = owner;
    Topology t;
    t.body = body;
    e.data = t;
    return e.tag;
}

int new_body(int body_type)
{
    Entity& e = create_entity(KI_class_body);
    Topology t;
    // A body is its own body, so body_of gives a sensible answer for it as well as for its parts.
    t.body = e.tag;
    t.body_type = body_type;
    e.data = t;
    return e.tag;
}

int new_void_region(int body)
{
    const int region = new_topology(KI_class_region, body, body);
    edit_entity(body)->topo().children.push_back({region, 1});
    return region;
}

int new_wireframe_shell(int body)
{
    // The body must already have a region, since front() of an empty vector is undefined.
    // new_minimum_body therefore makes the void region first.
    const int region = regions_of(body).front();
    const int shell = new_topology(KI_class_shell, region, body);
    edit_entity(region)->topo().children.push_back({shell, 1});
    return shell;
}

int new_minimum_body(int* vertex)
{
    const int body = new_body(KI_body_minimum);
    new_void_region(body);
    new_wireframe_shell(body);
    *vertex = new_topology(KI_class_vertex, body, body);
    // The vertex is listed on the body and not under the shell, which is where entities_of looks
    // for it.
    edit_entity(body)->topo().vertices.push_back(*vertex);
    return body;
}

int attach_record(int topology, int geometry)
{
    edit_entity(topology)->topo().geometry = geometry;
    // The first topology to carry a geometry record becomes its owner, and later ones leave that
    // unchanged. Sharing is therefore found through users_of and not through owner. The geometry
    // tag must exist, as it is used without a test.
    if (find_entity(geometry)->owner == 0) edit_entity(geometry)->owner = topology;
    touch_geometry(body_of(topology));
    return 0;
}

int body_of(int tag)
{
    const Entity* e = find_entity(tag);
    return e != nullptr && e->is_topology() ? e->topo().body : 0;
}

void touch_body(int body)
{
    const Entity* e = find_entity(body);
    if (e == nullptr || e->cls != KI_class_body) return;
    // With nothing cached there is nothing to drop, and the body is not opened for editing.
    if (!e->topo().cache && !e->topo().adjacency) return;
    Topology& t = edit_entity(body)->topo();
    t.cache.reset();
    t.adjacency.reset();
}

void touch_geometry(int body)
{
    const Entity* e = find_entity(body);
    // Adjacency survives, because it records which entities use each other and not where they lie.
    if (e == nullptr || e->cls != KI_class_body || !e->topo().cache) return;
    edit_entity(body)->topo().cache.reset();
}

namespace {

std::shared_ptr<Adjacency> build_adjacency(int body)
{
    auto a = std::make_shared<Adjacency>();
    const Entity* b = find_entity(body);
    for (int e : b->topo().edges)
        for (const Child& v : find_entity(e)->topo().children) {
            std::vector<int>& list = a->vertex_edges[v.tag];
            // A closed edge names the same vertex at both ends. Comparing with the last entry
            // keeps such an edge from being listed twice, since its children are visited one after
            // the other.
            if (list.empty() || list.back() != e) list.push_back(e);
        }
    // Fins against their edge are set aside and appended after the others. Fins 10 (+), 11 (-) and
    // 12 (+) on one edge come out as 10, 12, 11, which gives fins_of_edge its order.
    std::unordered_map<int, std::vector<int>> backward;
    for (int fin : fins_of_body(body)) {
        const Child& use = find_entity(fin)->topo().children.front();
        (use.sense > 0 ? a->edge_fins[use.tag] : backward[use.tag]).push_back(fin);
    }
    for (auto& [edge, fins] : backward) {
        std::vector<int>& all = a->edge_fins[edge];
        all.insert(all.end(), fins.begin(), fins.end());
    }
    return a;
}

} // namespace

const Adjacency& adjacency_of(int body)
{
    // A tag that is no body gets this shared empty table, so callers can search the result without
    // a test.
    static const Adjacency none;
    const Entity* b = find_entity(body);
    if (b == nullptr || b->cls != KI_class_body) return none;
    if (!b->topo().adjacency) edit_entity(body)->topo().adjacency = build_adjacency(body);
    // The body is looked up again and not read through b, which was fetched before the edit. Do
    // not hold the returned reference across touch_body, which drops the table.
    return *find_entity(body)->topo().adjacency;
}

std::vector<int> users_of(int geometry)
{
    std::vector<int> users;
    // This scans every entity of the current partition, so its cost grows with the partition and
    // not with the body.
    for (const auto& [tag, e] : current_partition().entities)
        if (e->is_topology() && e->topo().geometry == geometry) users.push_back(tag);
    return users;
}

void touch_users_of(int geometry)
{
    // A body with many users is touched repeatedly, but touch_geometry returns early once the
    // cached shape is gone.
    for (int user : users_of(geometry)) touch_geometry(body_of(user));
}

// The tags are returned as a copy, so a caller may change the child list while going through them.
std::vector<int> children_of(int tag)
{
    std::vector<int> out;
    const Entity* e = find_entity(tag);
    if (e == nullptr || !e->is_topology()) return out;
    for (const Child& c : e->topo().children) out.push_back(c.tag);
    return out;
}

namespace {

// Goes one level down from all parents at once, keeping their order. A cls of 0 takes children of
// any class. The walks below chain this step, each starting again from the body.
std::vector<int> children_of_all(const std::vector<int>& parents, int cls)
{
    std::vector<int> out;
    for (int p : parents)
        for (int c : children_of(p))
            if (cls == 0 || (find_entity(c) != nullptr && find_entity(c)->cls == cls))
                out.push_back(c);
    return out;
}

} // namespace

std::vector<int> regions_of(int body)
{
    return children_of_all({body}, KI_class_region);
}
std::vector<int> shells_of(int body)
{
    return children_of_all(regions_of(body), KI_class_shell);
}
std::vector<int> faces_of(int body)
{
    return children_of_all(shells_of(body), KI_class_face);
}
std::vector<int> loops_of_body(int body)
{
    return children_of_all(faces_of(body), KI_class_loop);
}
std::vector<int> fins_of_body(int body)
{
    return children_of_all(loops_of_body(body), KI_class_fin);
}

int edge_of_fin(int fin)
{
    const Entity* e = find_entity(fin);
    if (e == nullptr || e->cls != KI_class_fin || e->topo().children.empty()) return 0;
    return e->topo().children[0].tag;
}

std::vector<int> fins_of_edge(int edge)
{
    const Adjacency& a = adjacency_of(body_of(edge));
    const auto it = a.edge_fins.find(edge);
    return it == a.edge_fins.end() ? std::vector<int>() : it->second;
}

int face_of(int tag)
{
    const Entity* e = find_entity(tag);
    // Climbs by owner from fin to loop to face, and a face answers itself. Edges and vertices give
    // 0, since they may belong to several faces.
    while (e != nullptr && e->cls != KI_class_face) {
        if (e->cls != KI_class_fin && e->cls != KI_class_loop) return 0;
        e = find_entity(e->owner);
    }
    return e == nullptr ? 0 : e->tag;
}

std::vector<int> entities_of(int body)
{
    std::vector<int> out = regions_of(body);
    // Each group lies one level below the one before. Edges and vertices follow from the body's
    // own lists, so an edge used by two fins is not added once for each use.
    for (const auto& group :
         {shells_of(body), faces_of(body), loops_of_body(body), fins_of_body(body)})
        out.insert(out.end(), group.begin(), group.end());
    const Entity* b = find_entity(body);
    if (b != nullptr && b->is_topology()) {
        out.insert(out.end(), b->topo().edges.begin(), b->topo().edges.end());
        out.insert(out.end(), b->topo().vertices.begin(), b->topo().vertices.end());
    }
    // delete_body_contents relies on the body being last and removes it with pop_back.
    out.push_back(body);
    return out;
}

void delete_attributes(int tag)
{
    const Entity* e = find_entity(tag);
    if (e == nullptr) return;
    // The list is copied so that the loop does not depend on what erase_entity does to the
    // entity's own list.
    const std::vector<int> attributes = e->attributes;
    for (int a : attributes) erase_entity(a);
}

void delete_body_contents(int body, bool keep_body)
{
    std::vector<int> doomed = entities_of(body);
    if (keep_body) doomed.pop_back(); // the body comes last
    const std::set<int> doomed_set(doomed.begin(), doomed.end());
    std::set<int> geometry;
    // Geometry tags must be gathered before anything is erased, because they are read from the
    // topology that carries them. The set holds a record shared by several faces once.
    for (int tag : doomed)
        if (int g = geometry_of(tag)) geometry.insert(g);
    if (keep_body) geometry.erase(0);
    // Geometry that topology outside the body still carries stays.
    for (const auto& [tag, e] : current_partition().entities)
        if (e->is_topology() && doomed_set.count(tag) == 0) geometry.erase(e->topo().geometry);
    for (int tag : doomed) {
        // Attributes go first, since their tags are read from the entity about to be erased.
        delete_attributes(tag);
        erase_entity(tag);
    }
    for (int g : geometry) {
        delete_attributes(g);
        erase_entity(g);
    }
    if (keep_body) {
        // The kept body still lists the erased tags, so its lists and both caches are emptied.
        Topology& t = edit_entity(body)->topo();
        t.children.clear();
        t.edges.clear();
        t.vertices.clear();
        t.geometry = 0;
        t.cache.reset();
        t.adjacency.reset();
    }
}

void delete_body(int body)
{
    delete_body_contents(body, false);
}

int geometry_of(int tag)
{
    const Entity* e = find_entity(tag);
    return e != nullptr && e->is_topology() ? e->topo().geometry : 0;
}

void reverse_loops(int face)
{
    for (int loop : children_of(face)) {
        Topology& lt = edit_entity(loop)->topo();
        // Turning a loop takes both steps: fins a, b, c become c, b, a, and each sense is negated
        // so that the end of one edge still meets the start of the next. A loop made of a single
        // vertex has no fin to negate.
        std::reverse(lt.children.begin(), lt.children.end());
        for (const Child& c : std::vector<Child>(lt.children))
            if (find_entity(c.tag)->cls == KI_class_fin) {
                Child& use = edit_entity(c.tag)->topo().children[0];
                use.sense = -use.sense;
            }
    }
    // The fin senses decide the order within the adjacency table, so it must be dropped together
    // with the shape.
    touch_body(body_of(face));
}

void reverse_face(int face)
{
    Topology& t = edit_entity(face)->topo();
    // The sense is a 0 or 1 flag here, unlike the +1 and -1 of fins.
    t.geom_sense = t.geom_sense == 0 ? 1 : 0;
    reverse_loops(face);
}

void transform_geometry(int tag, const gp_Trsf& trsf)
{
    const Entity* e = find_entity(tag);
    if (e == nullptr || !e->is_geometry()) return;
    Geometry& g = edit_entity(tag)->geom();
    // Transformed gives a moved copy typed as general geometry, hence the cast back. Whoever holds
    // the old handle keeps the unmoved curve.
    if (!g.curve.IsNull()) g.curve = Handle(Geom_Curve)::DownCast(g.curve->Transformed(trsf));
    if (!g.surface.IsNull())
        g.surface = Handle(Geom_Surface)::DownCast(g.surface->Transformed(trsf));
    if (e->cls == KI_class_point) g.point.Transform(trsf);
}

int transform_body(int body, const gp_Trsf& trsf)
{
    // A record shared by several entities must move only once. Without the set, a plane under two
    // faces shifted by 5 would end up 10 away.
    std::set<int> geometry;
    for (int tag : entities_of(body))
        if (int g = geometry_of(tag)) geometry.insert(g);
    for (int g : geometry) transform_geometry(g, trsf);
    touch_geometry(body);
    return 0;
}

} // namespace kernel
