// Face and edge objects of bodies, found again by the labels of ours on their kernel faces and
// edges, and UF_MODL_ask_body_faces / UF_MODL_ask_body_edges.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/kernel_labels.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <map>
#include <set>

using namespace nx;

namespace {

int kernel_class(Topology kind)
{
    return kind == Topology::face ? KI_class_face : KI_class_edge;
}

bool is_body(const Object& o)
{
    return o.status == UF_OBJ_ALIVE && o.type == UF_solid_type &&
           o.subtype == UF_solid_body_subtype && o.kernel_body != 0;
}

// What the kernel holds of the body: its faces (edges) in order, with their labels (0: none).
struct Kernel_View {
    int definition = 0;
    std::vector<int> entities, labels;
};

int read_view(const Object& body, Topology kind, Kernel_View* v)
{
    if (label_definition(&v->definition) != 0 ||
        kernel_topology(body.kernel_body, kernel_class(kind), &v->entities) != 0)
        return NX_status_kernel_failed;
    v->labels.assign(v->entities.size(), 0);
    for (size_t i = 0; i < v->entities.size(); ++i)
        if (read_label(v->definition, v->entities[i], &v->labels[i]) != 0)
            return NX_status_kernel_failed;
    return 0;
}

bool kept_with_body(const Object& o)
{
    return o.status == UF_OBJ_ALIVE || o.status == NX_OBJ_CONSUMED;
}

// The body's objects of the kind by label, the consumed ones among them: a label that comes back
// brings back its object.
std::map<int, Object*> objects_by_label(const Object& body, Topology kind)
{
    std::map<int, Object*> by_label;
    for (tag_t t : body.links) {
        Object* o = find_object(store(), t);
        if (o != nullptr && is_topology(*o) && kept_with_body(*o) &&
            o->subtype == static_cast<int>(kind) && o->body == body.tag)
            by_label.emplace(o->label, o);
    }
    return by_label;
}

// Each entity's object (null: to be made) and label; *relabel marks the entities whose label
// is missing or taken by an earlier entity of the body (a split face keeps its attribute).
struct Assignment {
    std::vector<Object*> objects;
    std::vector<bool> relabel;
};

Assignment assign(Kernel_View& v, const std::map<int, Object*>& by_label)
{
    int next = 1;
    for (int l : v.labels) next = std::max(next, l + 1);
    if (!by_label.empty()) next = std::max(next, by_label.rbegin()->first + 1);
    Assignment a;
    a.objects.assign(v.entities.size(), nullptr);
    a.relabel.assign(v.entities.size(), false);
    std::set<int> used;
    for (size_t i = 0; i < v.entities.size(); ++i) {
        if (v.labels[i] > 0 && used.insert(v.labels[i]).second) {
            const auto it = by_label.find(v.labels[i]);
            if (it != by_label.end()) a.objects[i] = it->second;
            continue;
        }
        v.labels[i] = next++;
        a.relabel[i] = true;
    }
    return a;
}

void drop_made(const std::vector<Object*>& made)
{
    for (Object* o : made) o->status = NX_OBJ_DELETED;
}

// The labels written, then new objects for the entities without one, displayed as their body.
// 0 or a status (no object made; a label written stays, unique in the body and harmless).
int make_missing(Object& body, Topology kind, const Kernel_View& v, Assignment& a, bool* changed)
{
    Part* part = find_part(store(), body.part);
    if (part == nullptr) return NX_status_no_kernel_entity;
    for (size_t i = 0; i < v.entities.size(); ++i)
        if (a.relabel[i] && write_label(v.definition, v.entities[i], v.labels[i]) != 0)
            return NX_status_kernel_failed;
    std::vector<Object*> made;
    for (Object*& o : a.objects) {
        if (o != nullptr) continue;
        o = add_object(store(), *part, UF_solid_type, static_cast<int>(kind));
        if (o == nullptr) return drop_made(made), NX_status_tags_exhausted;
        o->display = body.display;
        o->body = body.tag;
        made.push_back(o);
    }
    for (Object* o : made) body.links.push_back(o->tag);
    *changed = !made.empty();
    return 0;
}

// Objects whose label the body no longer holds are consumed: they stay with the body, label
// and all, for the label to bring them back (a consuming feature suppressed).
bool consume_vanished(const std::map<int, Object*>& by_label, const std::vector<int>& labels)
{
    const std::set<int> held(labels.begin(), labels.end());
    bool any = false;
    for (const auto& [label, o] : by_label) {
        if (held.count(label) != 0 || o->status == NX_OBJ_CONSUMED) continue;
        o->status = NX_OBJ_CONSUMED;
        o->kernel_entity = 0;
        any = true;
    }
    return any;
}

// The alive body object whose kernel body is the tag, or null.
Object* body_object_of(int kernel_body)
{
    if (Object* o = cached_object_of_entity(store(), kernel_body); o != nullptr && is_body(*o))
        return o;
    for (auto& [tag, o] : store().objects)
        if (is_body(o) && o.kernel_body == kernel_body) {
            cache_object_of_entity(store(), kernel_body, tag);
            return &o;
        }
    return nullptr;
}

// The kernel body of a kernel face or edge, and which of the two it is; 0 for another entity.
int owning_body(int entity, Topology* kind)
{
    int ntypes = 0, types[3] = {0, 0, 0}, ifail = 0;
    ENENTY(&entity, &ntypes, types, &ifail);
    if (ifail != 0 || ntypes < 2 || (types[1] != KI_class_face && types[1] != KI_class_edge))
        return 0;
    *kind = types[1] == KI_class_face ? Topology::face : Topology::edge;
    std::vector<int> bodies;
    if (kernel_topology(entity, KI_class_body, &bodies) != 0 || bodies.size() != 1) return 0;
    return bodies[0];
}

Object* linked_object(const Object& body, int entity)
{
    for (tag_t t : body.links) {
        Object* o = alive_object(store(), t);
        if (o != nullptr && o->kernel_entity == entity) return o;
    }
    return nullptr;
}

int ask_topology(const char* name, tag_t body, Topology kind, uf_list_p_t* list)
{
    Call c(name);
    c.in_tag("body", body);
    if (!c.proceed()) return c.status();
    if (list == nullptr) return c.finish(NX_status_null_argument);
    *list = nullptr;
    int status = 0;
    Object* o = alive(body, &status);
    if (o == nullptr) return c.finish(status);
    std::vector<tag_t> objects;
    // A B-surface is a sheet of one face, itself, as its face queries and trims take it.
    if (o->type == UF_bsurf_type && kind == Topology::face) {
        objects.push_back(o->tag);
    } else {
        if (o->type != UF_solid_type || o->subtype != UF_solid_body_subtype)
            return c.finish(NX_status_wrong_type);
        if (int s = body_topology_objects(*o, kind, &objects)) return c.finish(s);
    }
    *list = new_object_list(objects);
    const std::vector<int> shown(objects.begin(), objects.end());
    c.out(kind == Topology::face ? "faces" : "edges", shown.data(), static_cast<int>(shown.size()));
    return c.finish(0);
}

} // namespace

int nx::body_topology_objects(Object& body, Topology kind, std::vector<tag_t>* objects)
{
    objects->clear();
    if (!is_body(body)) return NX_status_no_kernel_entity;
    Kernel_View v;
    if (int status = read_view(body, kind, &v)) return status;
    const std::map<int, Object*> by_label = objects_by_label(body, kind);
    Assignment a = assign(v, by_label);
    bool made = false;
    if (int status = make_missing(body, kind, v, a, &made)) return status;
    const bool vanished = consume_vanished(by_label, v.labels);
    bool revived = false;
    for (size_t i = 0; i < v.entities.size(); ++i) {
        Object* o = a.objects[i];
        revived = revived || o->status != UF_OBJ_ALIVE;
        o->status = UF_OBJ_ALIVE;
        o->kernel_entity = v.entities[i];
        o->label = v.labels[i];
        cache_object_of_entity(store(), o->kernel_entity, o->tag);
        objects->push_back(o->tag);
    }
    if (made || vanished || revived) mark_modified(store(), body);
    return 0;
}

tag_t nx::topology_object_of_entity(int entity)
{
    if (const Object* o = cached_object_of_entity(store(), entity); o != nullptr && is_topology(*o))
        return o->tag;
    Topology kind = Topology::face;
    const int kernel_body = entity == 0 ? 0 : owning_body(entity, &kind);
    Object* body = kernel_body == 0 ? nullptr : body_object_of(kernel_body);
    if (body == nullptr) return NULL_TAG;
    if (const Object* o = linked_object(*body, entity)) return o->tag;
    std::vector<tag_t> objects;
    if (body_topology_objects(*body, kind, &objects) != 0) return NULL_TAG;
    const Object* o = linked_object(*body, entity);
    return o == nullptr ? NULL_TAG : o->tag;
}

int nx::kernel_entity_of(const Object& object)
{
    if (!is_topology(object) || !kept_with_body(object)) return 0;
    Object* body = body_of_topology(object);
    if (body == nullptr) return 0;
    Topology kind = Topology::face;
    if (object.status == UF_OBJ_ALIVE && object.kernel_entity != 0 &&
        owning_body(object.kernel_entity, &kind) == body->kernel_body)
        return object.kernel_entity;
    // The kernel changed the body since (a consumed label may be back): found again by label.
    std::vector<tag_t> objects;
    const auto subtype = static_cast<Topology>(object.subtype);
    if (body_topology_objects(*body, subtype, &objects) != 0) return 0;
    const Object* again = alive_object(store(), object.tag);
    return again == nullptr ? 0 : again->kernel_entity;
}

namespace {

// Whether an alive object's kernel entity is still one of its body's and carries its label:
// bringing the body's objects up to date would leave it as it is.
bool still_current(const Object& o, const Object& body)
{
    Topology kind = Topology::face;
    int definition = 0, label = 0;
    return o.status == UF_OBJ_ALIVE && o.kernel_entity != 0 &&
           owning_body(o.kernel_entity, &kind) == body.kernel_body &&
           label_definition(&definition) == 0 &&
           read_label(definition, o.kernel_entity, &label) == 0 && label == o.label;
}

} // namespace

void nx::refresh_face_or_edge(Object& object)
{
    if (!is_topology(object) || !kept_with_body(object)) return;
    if (Object* body = body_of_topology(object)) {
        std::vector<tag_t> objects;
        if (!still_current(object, *body))
            body_topology_objects(*body, static_cast<Topology>(object.subtype), &objects);
        return;
    }
    // A body a replay has rolled back (its feature suppressed) holds nothing meanwhile; a body
    // deleted for good took its objects along already. They come back by label with the body.
    object.status = NX_OBJ_CONSUMED;
    object.kernel_entity = 0;
}

Object* nx::body_of_topology(const Object& object)
{
    if (!is_topology(object)) return nullptr;
    Object* body = alive_object(store(), object.body);
    return body != nullptr && is_body(*body) ? body : nullptr;
}

int UF_MODL_ask_body_faces(tag_t body, uf_list_p_t* faces)
{
    return ask_topology("UF_MODL_ask_body_faces", body, Topology::face, faces);
}

int UF_MODL_ask_body_edges(tag_t body, uf_list_p_t* edges)
{
    return ask_topology("UF_MODL_ask_body_edges", body, Topology::edge, edges);
}

namespace {

int ask_body_of(const char* name, tag_t object, int subtype, tag_t* body)
{
    Call c(name);
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (body == nullptr) return c.finish(NX_status_null_argument);
    *body = NULL_TAG;
    int status = 0;
    // A consumed face or edge is still its body's.
    const Object* o = alive_or_consumed(object, &status);
    if (o == nullptr) return c.finish(status);
    if (o->type != UF_solid_type || o->subtype != subtype) return c.finish(NX_status_wrong_type);
    const Object* owner = body_of_topology(*o);
    if (owner == nullptr) return c.finish(NX_status_bad_tag);
    *body = owner->tag;
    c.out_tag("body", *body);
    return c.finish(0);
}

} // namespace

int UF_MODL_ask_face_body(tag_t face, tag_t* body)
{
    return ask_body_of("UF_MODL_ask_face_body", face, UF_solid_face_subtype, body);
}

int UF_MODL_ask_edge_body(tag_t edge, tag_t* body)
{
    return ask_body_of("UF_MODL_ask_edge_body", edge, UF_solid_edge_subtype, body);
}
