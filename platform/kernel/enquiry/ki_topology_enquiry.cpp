// Enquiries of entities: IDCOEN IDCOFE IDPOFV IDSOFF OUIDEN ENENTY ENBYTY.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/topology/body_edit.h"

#include <algorithm>

using namespace kernel;

namespace {

// Drops a zero tag and a tag already present, and keeps first-seen order. Callers can therefore
// pass the result of face_of or geometry_of straight in, with no test for "none". The search is
// linear, so gathering n distinct tags takes on the order of n * n steps.
void add_unique(std::vector<int>* out, int tag)
{
    if (tag != 0 && std::find(out->begin(), out->end(), tag) == out->end()) out->push_back(tag);
}

int cls_of(int tag)
{
    // An unknown tag gives class 0 instead of an error, so the helpers below can compare classes
    // without a null test. The error code for a bad tag comes from connected.
    const Entity* e = find_entity(tag);
    return e == nullptr ? 0 : e->cls;
}

// A shell without faces: a wire's or minimum body's, holding the body's edges and vertices.
bool is_wireframe_shell(int tag)
{
    return cls_of(tag) == KI_class_shell && children_of(tag).empty();
}

// Faces below or at a topological entity (or around a vertex or an edge).
std::vector<int> faces_at(int tag)
{
    // Classes without a case, geometry among them, end with this list still empty.
    std::vector<int> out;
    switch (cls_of(tag)) {
    case KI_class_body: return faces_of(tag);
    case KI_class_region:
        for (int shell : children_of(tag))
            for (int f : children_of(shell)) out.push_back(f);
        return out;
    case KI_class_shell: return children_of(tag);
    case KI_class_face: return {tag};
    case KI_class_loop:
    case KI_class_fin: return {face_of(tag)};
    case KI_class_edge:
        for (int fin : fins_of_edge(tag)) add_unique(&out, face_of(fin));
        return out;
    case KI_class_vertex:
        // Finds the faces by scanning the whole body downwards, from face to loop to the loop's
        // children, so the cost grows with the body and not with the number of edges at the
        // vertex.
        for (int f : faces_of(body_of(tag)))
            for (int loop : children_of(f))
                for (int c : children_of(loop)) {
                    const int edge = cls_of(c) == KI_class_fin ? edge_of_fin(c) : 0;
                    // A loop's child may be a fin or a vertex itself. A fin is matched through its
                    // edge's end vertices; any other child is compared directly, which finds a
                    // face whose loop holds just this vertex.
                    const std::vector<int> v = edge != 0 ? children_of(edge) : std::vector<int>{c};
                    if (std::find(v.begin(), v.end(), tag) != v.end()) add_unique(&out, f);
                }
        return out;
    default: return out;
    }
}

std::vector<int> loops_at(int tag)
{
    std::vector<int> out;
    // A fin's owner is its loop, so no walk through the face is needed.
    if (cls_of(tag) == KI_class_fin) return {find_entity(tag)->owner};
    if (cls_of(tag) == KI_class_loop) return {tag};
    if (cls_of(tag) == KI_class_edge) {
        for (int fin : fins_of_edge(tag)) out.push_back(find_entity(fin)->owner);
        return out;
    }
    // What remains is answered by way of the faces, so an entity with no faces gives an empty
    // list.
    for (int f : faces_at(tag))
        for (int loop : children_of(f)) out.push_back(loop);
    return out;
}

std::vector<int> fins_at(int tag)
{
    if (cls_of(tag) == KI_class_fin) return {tag};
    // Taken directly from the edge: going through loops_at would bring in the other fins of those
    // loops.
    if (cls_of(tag) == KI_class_edge) return fins_of_edge(tag);
    std::vector<int> out;
    // Loops can have vertices as children too; the class test keeps these out of the result.
    for (int loop : loops_at(tag))
        for (int c : children_of(loop))
            if (cls_of(c) == KI_class_fin) out.push_back(c);
    return out;
}

std::vector<int> edges_at(int tag)
{
    std::vector<int> out;
    const int cls = cls_of(tag);
    if (cls == KI_class_edge) return {tag};
    // The body's own edge list is used because a walk through faces would find nothing in a wire.
    // A shell without faces gets the same full list.
    if (cls == KI_class_body || is_wireframe_shell(tag))
        return find_entity(body_of(tag))->topo().edges;
    if (cls == KI_class_vertex) {
        // The adjacency map gives just the edges that meet at the vertex, and also works where
        // there are no faces. The route through faces and fins would return the other edges of the
        // surrounding loops as well.
        const Adjacency& a = adjacency_of(body_of(tag));
        const auto it = a.vertex_edges.find(tag);
        return it == a.vertex_edges.end() ? out : it->second;
    }
    // A loop's edges in loop order, one per fin: a seam used twice is listed twice.
    if (cls == KI_class_loop) {
        for (int fin : fins_at(tag)) out.push_back(edge_of_fin(fin));
        return out;
    }
    // Unlike the loop case, repeats are dropped: a face whose single loop has fins on edges A, S,
    // B, S gives A, S, B here, while the loop itself gives all four.
    for (int fin : fins_at(tag)) add_unique(&out, edge_of_fin(fin));
    return out;
}

std::vector<int> vertices_at(int tag)
{
    std::vector<int> out;
    const int cls = cls_of(tag);
    if (cls == KI_class_vertex) return {tag};
    if (cls == KI_class_body || is_wireframe_shell(tag))
        return find_entity(body_of(tag))->topo().vertices;
    // Neighbouring edges share ends, so add_unique is what lists a shared vertex once.
    for (int e : edges_at(tag))
        for (int v : children_of(e)) add_unique(&out, v);
    // Adds vertices that are direct children of a loop and so belong to no edge found above. An
    // edge is left out, since its loops could contribute vertices that are not its ends.
    for (int loop : cls == KI_class_edge ? std::vector<int>() : loops_at(tag))
        for (int c : children_of(loop))
            if (cls_of(c) == KI_class_vertex) add_unique(&out, c);
    return out;
}

std::vector<int> geometry_at(int tag, int wanted)
{
    std::vector<int> holders;
    if (wanted == KI_class_point)
        holders = vertices_at(tag);
    else if (wanted == KI_class_surface)
        holders = faces_at(tag);
    else
        holders = cls_of(tag) == KI_class_fin ? std::vector<int>{tag} : edges_at(tag);
    std::vector<int> out;
    // Holders without geometry are skipped, and geometry shared by several holders is listed once.
    for (int h : holders) add_unique(&out, geometry_of(h));
    return out;
}

int connected(int entity, int cls, std::vector<int>* out)
{
    const Entity* e = find_entity(entity);
    if (e == nullptr) return KI_bad_tag;
    // Comes before the topology test, so an entity of a non-topological class can still be asked
    // for its own class and gives itself.
    if (e->cls == cls) {
        *out = {entity};
        return 0;
    }
    if (!e->is_topology()) return KI_wrong_class;
    const int body = e->topo().body;
    switch (cls) {
    case KI_class_body: *out = {body}; return 0;
    case KI_class_region: *out = regions_of(body); return 0;
    case KI_class_shell:
        for (int f : faces_at(entity)) add_unique(out, find_entity(f)->owner);
        if (e->cls == KI_class_body || e->cls == KI_class_region) *out = shells_of(body);
        return 0;
    case KI_class_face: *out = faces_at(entity); return 0;
    case KI_class_loop: *out = loops_at(entity); return 0;
    case KI_class_fin: *out = fins_at(entity); return 0;
    case KI_class_edge: *out = edges_at(entity); return 0;
    case KI_class_vertex: *out = vertices_at(entity); return 0;
    case KI_class_point:
    case KI_class_curve:
    case KI_class_surface: *out = geometry_at(entity, cls); return 0;
    // Reached after the entity has been accepted, so a bad tag is reported ahead of an unsupported
    // class.
    default: return KI_bad_argument;
    }
}

// A topological entity's attached geometry of the class, or KI_missing_geom.
int geometry_on(int tag, int holder_class, int* geometry)
{
    int code = 0;
    if (need(tag, holder_class, &code) == nullptr) return code;
    *geometry = geometry_of(tag);
    // The output is written before this test, so it holds 0 when KI_missing_geom is returned.
    return *geometry != 0 ? 0 : KI_missing_geom;
}

// Fills types with family, class and subtype. The count is 2 unless a subtype exists; the third
// slot is then 0. A body gives 3 entries, a point 2.
int entity_types(int tag, int* ntypes, int types[3])
{
    const Entity* e = find_entity(tag);
    if (e == nullptr) {
        // Attribute definitions are not found by find_entity, so they are looked up separately
        // before the tag is called bad.
        if (find_attrib_def(tag) == nullptr) return KI_bad_tag;
        types[0] = KI_family_other, types[1] = KI_class_attrib_def, types[2] = 0;
        *ntypes = 2;
        return 0;
    }
    types[1] = e->cls;
    types[2] = 0;
    *ntypes = 2;
    if (e->is_topology()) {
        types[0] = KI_family_topology;
        if (e->cls == KI_class_body) types[2] = e->topo().body_type, *ntypes = 3;
    } else if (e->is_geometry()) {
        types[0] = KI_family_geometry;
        if (e->cls != KI_class_point) types[2] = e->geom().type, *ntypes = 3;
    } else {
        types[0] = KI_family_other;
        if (e->cls == KI_class_list) types[2] = e->list().type, *ntypes = 3;
    }
    return 0;
}

} // namespace

void IDCOEN(const int* entity, const int* entity_class, int* list, int* count, int* ifail)
{
    Call c("IDCOEN", ifail);
    if (!c.check(entity, entity_class, list, count)) return;
    c.in("entity", *entity).in("class", *entity_class);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        std::vector<int> found;
        if (int code = connected(*entity, *entity_class, &found)) return code;
        // The single-tag answers of faces_at and the loop's edge list can carry a 0 for "none"; it
        // must go before the list is made and counted.
        found.erase(std::remove(found.begin(), found.end(), 0), found.end());
        *list = make_tag_list(found);
        *count = static_cast<int>(found.size());
        return 0;
    });
    c.out("list", *list).out("count", *count);
}

void IDCOFE(const int* edge, int* curve, int* ifail)
{
    Call c("IDCOFE", ifail);
    if (!c.check(edge, curve)) return;
    c.in("edge", *edge);
    if (!c.proceed()) return;
    c.run([&]() -> int { return geometry_on(*edge, KI_class_edge, curve); });
    c.out("curve", *curve);
}

void IDPOFV(const int* vertex, int* point, int* ifail)
{
    Call c("IDPOFV", ifail);
    if (!c.check(vertex, point)) return;
    c.in("vertex", *vertex);
    if (!c.proceed()) return;
    c.run([&]() -> int { return geometry_on(*vertex, KI_class_vertex, point); });
    c.out("point", *point);
}

void IDSOFF(const int* face, int* surface, int* sense, int* ifail)
{
    Call c("IDSOFF", ifail);
    if (!c.check(face, surface, sense)) return;
    c.in("face", *face);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        // The surface is fetched first, so a face without one fails before the sense is written. A
        // geom_sense of 1 gives sense 0, any other value gives 1.
        if (int code = geometry_on(*face, KI_class_face, surface)) return code;
        *sense = find_entity(*face)->topo().geom_sense == 1 ? 0 : 1;
        return 0;
    });
    c.out("surface", *surface).out("sense", *sense);
}

void OUIDEN(const int* entity, int* identifier, int* ifail)
{
    Call c("OUIDEN", ifail);
    if (!c.check(entity, identifier)) return;
    c.in("entity", *entity);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        const Entity* e = find_entity(*entity);
        if (e == nullptr) {
            // An attribute definition has no entity record to hold an identifier, so its tag
            // serves as one.
            if (find_attrib_def(*entity) == nullptr) return KI_bad_tag;
            *identifier = *entity;
            return 0;
        }
        *identifier = e->identifier;
        return 0;
    });
    c.out("identifier", *identifier);
}

void ENENTY(const int* entity, int* ntypes, int types[3], int* ifail)
{
    Call c("ENENTY", ifail);
    if (!c.check(entity, ntypes, types)) return;
    c.in("entity", *entity);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        const int code = entity_types(*entity, ntypes, types);
        // An injected answer names the entity's class (a wire assembly, which nothing makes).
        const Fault_Entry* f = c.injected();
        // Replaces the class alone, and just when the real enquiry succeeded; the family, subtype
        // and count remain those of the actual entity.
        if (code == 0 && f != nullptr && f->kind == Fault_Kind::answer) types[1] = f->code;
        return code;
    });
    c.out("types", types, 3);
}

void ENBYTY(const int* body, int* type, int* ifail)
{
    Call c("ENBYTY", ifail);
    if (!c.check(body, type)) return;
    c.in("body", *body);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        int code = 0;
        // The tag is checked before an injected answer is considered, so an injected type cannot
        // hide a bad body.
        const Entity* b = need(*body, KI_class_body, &code);
        if (b == nullptr) return code;
        const Fault_Entry* f = c.injected();
        *type = f != nullptr && f->kind == Fault_Kind::answer ? f->code : b->topo().body_type;
        return 0;
    });
    c.out("type", *type);
}
