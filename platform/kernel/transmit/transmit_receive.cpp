// Receiving transmit files: the records read are checked as a whole (classes,
// children, parents, geometry kinds, attribute values) and only then made into
// entities of the current partition.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/transmit/transmit_records.h"

#include <Geom2d_TrimmedCurve.hxx>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace kernel {
namespace {

// The class a class's children have (a loop's may also be one vertex).
int child_class_of(int cls)
{
    // The classes form one strict chain down to the vertex, so a body whose children follow it
    // cannot contain a cycle. 0 means that nothing may lie below.
    switch (cls) {
    case KI_class_body: return KI_class_region;
    case KI_class_region: return KI_class_shell;
    case KI_class_shell: return KI_class_face;
    case KI_class_face: return KI_class_loop;
    case KI_class_loop: return KI_class_fin;
    case KI_class_fin: return KI_class_edge;
    case KI_class_edge: return KI_class_vertex;
    default: return 0;
    }
}

bool geometry_fits(const Read_File& f, const Read_Entity& e)
{
    // No geometry is acceptable for any class; only a geometry that is named has to fit.
    if (e.geometry < 0) return true;
    const Read_Geometry& g = f.geometry[static_cast<size_t>(e.geometry)];
    switch (e.cls) {
    case KI_class_face: return !g.surface.IsNull();
    case KI_class_edge: return !g.curve.IsNull();
    // A point is recognised by its record kind, because the point member holds a value in the
    // other records too.
    case KI_class_vertex: return g.kind == 1; // a point record
    case KI_class_fin: return !g.curve2d.IsNull();
    default: return false;
    }
}

// Returns an empty string when all is well, otherwise the reason. Child::tag still holds the
// entity's number in the file at this stage, and parents counts how often each number is used as a
// child.
std::string check_children(const Read_Body& b, std::vector<int>* parents)
{
    for (size_t i = 0; i < b.entities.size(); ++i) {
        const Read_Entity& e = b.entities[i];
        // Compares two truths: entity 0 must be a body, and no other entity may be one.
        if ((i == 0) != (e.cls == KI_class_body)) return "the body must come first, and once";
        if (e.cls == KI_class_vertex && !e.children.empty()) return "a vertex has children";
        if (e.cls == KI_class_fin && e.children.size() != 1) return "a fin uses no single edge";
        if (e.cls == KI_class_edge && (e.children.empty() || e.children.size() > 2))
            return "an edge has not one or two vertices";
        for (const Child& c : e.children) {
            const int cls = b.entities[static_cast<size_t>(c.tag)].cls;
            // A loop may consist of a single vertex in place of fins; a vertex beside a second
            // child is refused.
            const bool vertex_loop =
                e.cls == KI_class_loop && cls == KI_class_vertex && e.children.size() == 1;
            if (cls != child_class_of(e.cls) && !vertex_loop) return "a child of the wrong class";
            // Counts uses, not different parents: a face listed twice by the same shell reaches 2
            // and is refused later.
            ++(*parents)[static_cast<size_t>(c.tag)];
        }
    }
    return "";
}

std::string check_body(const Read_File& f, const Read_Body& b)
{
    std::vector<int> parents(b.entities.size(), 0);
    const std::string why = check_children(b, &parents);
    if (!why.empty()) return why;
    for (size_t i = 1; i < b.entities.size(); ++i) {
        const Read_Entity& e = b.entities[i];
        // Edges are shared by fins and vertices by edges, so their number of uses is left open.
        // Everything else below the body must have exactly one parent: 0 would leave it detached,
        // and 2 would give it two owners.
        const bool single = e.cls != KI_class_edge && e.cls != KI_class_vertex;
        if (single && parents[i] != 1) return "an entity has not one parent";
        if (!geometry_fits(f, e)) return "geometry of the wrong kind";
        const bool tolerant = e.cls == KI_class_edge || e.cls == KI_class_vertex;
        if (!tolerant && e.tolerance != -1) return "a tolerance on an entity without one";
        if (e.solid != 0 && e.cls != KI_class_region) return "a solid entity that is no region";
        // The sign is tested first, since -1 must not be used as an index.
        if (e.pcurve >= 0 &&
            (e.cls != KI_class_fin || f.geometry[static_cast<size_t>(e.pcurve)].curve2d.IsNull()))
            return "a parameter curve that is none, or not on a fin";
    }
    // The loop starts at 1, so the body's own geometry is looked at here.
    return b.entities[0].geometry < 0 ? "" : "geometry on the body";
}

std::string check_attributes(const Read_File& f, const Read_Body& b)
{
    for (const Read_Attribute& a : b.attributes) {
        const Read_Type& t = f.types[static_cast<size_t>(a.type)];
        const int cls = b.entities[static_cast<size_t>(a.entity)].cls;
        if (std::find(t.owners.begin(), t.owners.end(), cls) == t.owners.end())
            return "an attribute on an entity its type does not allow";
        // Matches the lists by kind only: a type with fields integer, real, integer needs 2
        // integers, 1 real and no strings.
        const auto count = [&](int kind) {
            return static_cast<size_t>(std::count(t.fields.begin(), t.fields.end(), kind));
        };
        if (a.ints.size() != count(KI_field_integer) || a.reals.size() != count(KI_field_real) ||
            a.strings.size() != count(KI_field_string))
            return "attribute values do not fit their type";
    }
    return "";
}

// The session's type of each file type: found by name (with the same fields) or made.
std::string resolve_types(const Read_File& f, std::vector<int>* tags)
{
    // Fills tags in step with the file's types, so an attribute's type number indexes it directly.
    for (const Read_Type& t : f.types) {
        if (const Attrib_Def* d = find_attrib_def(t.name)) {
            // The fields decide whether a type of the same name can be used, as the values are
            // stored by them; owners and class are not compared.
            if (d->fields != t.fields)
                return "attribute type \"" + t.name + "\" differs from the session's";
            tags->push_back(d->tag);
            continue;
        }
        Attrib_Def d;
        d.name = t.name;
        d.attrib_class = t.attrib_class;
        d.owners = t.owners;
        d.fields = t.fields;
        tags->push_back(define_attrib(d));
    }
    return "";
}

// Makes entities from records that have passed the checks, and does not check them again. It
// refers to the file's records, which must outlive it. One Maker serves all bodies of a file, so
// geometry named by several entities or bodies becomes one entity with one tag.
struct Maker {
    const Read_File& f;
    std::map<int, int> geometry; // record -> tag

    // Makes geometry on first use and gives the same tag afterwards, so a record that nothing uses
    // makes no entity. Returns 0 for none.
    int geometry_entity(int index)
    {
        if (index < 0) return 0;
        if (geometry.count(index)) return geometry[index];
        const Read_Geometry& g = f.geometry[static_cast<size_t>(index)];
        int tag = 0;
        if (!g.surface.IsNull())
            tag = add_surface(g.surface);
        else if (!g.curve.IsNull())
            tag = add_curve(g.curve);
        else if (!g.curve2d.IsNull()) {
            // An sp-curve needs the tag of its surface, which is made now if nothing has used it
            // yet. The reader made sure that this record is a surface, so the call goes no deeper
            // than that.
            tag = add_spcurve(geometry_entity(g.surface_ref), g.curve2d);
            if (!Handle(Geom2d_TrimmedCurve)::DownCast(g.curve2d).IsNull())
                edit_entity(tag)->geom().type = KI_curve_trimmed;
        } else
            tag = add_point(g.point);
        return geometry[index] = tag;
    }

    int body(const Read_Body& b, const std::vector<int>& types);
};

int Maker::body(const Read_Body& b, const std::vector<int>& types)
{
    const int body = new_body(b.type);
    // tags runs parallel to the file's entities, with the body at 0. All entities are created
    // before any is filled in, because children may have higher numbers than their parents.
    std::vector<int> tags{body};
    for (size_t i = 1; i < b.entities.size(); ++i)
        tags.push_back(new_topology(b.entities[i].cls, body, body));
    Partition& p = current_partition();
    for (size_t i = 0; i < b.entities.size(); ++i) {
        const Read_Entity& r = b.entities[i];
        Entity* e = edit_entity(tags[i]);
        e->identifier = r.identifier;
        // Keeps the partition's next identifier above those received: if it stands at 5 and an
        // entity brings 9, it becomes 10.
        p.next_identifier = std::max(p.next_identifier, r.identifier + 1);
        Topology& t = e->topo();
        t.geom_sense = r.sense, t.tolerance = r.tolerance, t.solid = r.solid != 0;
        if (r.pcurve >= 0) {
            // The fin holds the curve itself; no geometry entity is made for this use.
            t.pcurve = f.geometry[static_cast<size_t>(r.pcurve)].curve2d;
            t.pcurve_first = r.pcurve_first, t.pcurve_last = r.pcurve_last;
        }
        t.geometry = geometry_entity(r.geometry);
        for (const Child& c : r.children) {
            t.children.push_back({tags[static_cast<size_t>(c.tag)], c.sense});
            const int cls = b.entities[static_cast<size_t>(c.tag)].cls;
            // Edges and vertices can have several parents, so no single one is recorded as owner;
            // the body's lists below keep track of them instead.
            if (cls != KI_class_edge && cls != KI_class_vertex)
                edit_entity(tags[static_cast<size_t>(c.tag)])->owner = tags[i];
        }
        if (r.cls == KI_class_edge) edit_entity(body)->topo().edges.push_back(tags[i]);
        if (r.cls == KI_class_vertex) edit_entity(body)->topo().vertices.push_back(tags[i]);
    }
    for (const Read_Attribute& a : b.attributes) {
        Entity& attribute = create_entity(KI_class_attribute);
        attribute.owner = tags[static_cast<size_t>(a.entity)];
        // The type number of the file becomes the session's tag through types, which resolve_types
        // filled in the same order.
        attribute.data = Attribute{types[static_cast<size_t>(a.type)], a.ints, a.reals, a.strings};
        edit_entity(attribute.owner)->attributes.push_back(attribute.tag);
    }
    return body;
}

int receive(const char* text, size_t size, std::vector<int>* bodies, std::string* message)
{
    Scanner s(text, size);
    Read_File f;
    if (!read_file(s, &f)) {
        *message = s.error();
        return KI_bad_argument;
    }
    // Every body is checked before anything is made, so a bad last body does not leave the earlier
    // ones behind in the partition.
    for (const Read_Body& b : f.bodies) {
        std::string why = check_body(f, b);
        if (why.empty()) why = check_attributes(f, b);
        if (!why.empty()) {
            *message = why;
            return KI_bad_argument;
        }
    }
    std::vector<int> types;
    // Comes after the body checks because it can define new attribute types in the session.
    if (std::string why = resolve_types(f, &types); !why.empty()) {
        *message = why;
        return KI_bad_argument;
    }
    Maker m{f, {}};
    for (const Read_Body& b : f.bodies) bodies->push_back(m.body(b, types));
    return 0;
}

std::string file_contents(const char* path, bool* ok)
{
    std::string all;
    // Binary mode matters: strings are given with their length in characters, and translated line
    // ends would shift the count.
    FILE* f = std::fopen(path, "rb");
    *ok = f != nullptr;
    if (f == nullptr) return all;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) all.append(buffer, n);
    *ok = std::ferror(f) == 0;
    std::fclose(f);
    return all;
}

} // namespace
} // namespace kernel

using namespace kernel;

int kernel_receive_text(const char* text, size_t size, int* n_bodies, int** bodies,
                        std::string* message)
{
    int ifail = 0;
    std::string why;
    Call c("kernel_receive", &ifail);
    if (!c.check(text, n_bodies, bodies)) return ifail;
    // Only the recorded argument is cut to what an int holds; receive() gets the full size.
    c.in("size", static_cast<int>(std::min<size_t>(size, 2147483647u)));
    if (!c.proceed()) return ifail;
    std::vector<int> made;
    c.run([&]() -> int { return receive(text, size, &made, &why); }, KI_bad_argument);
    if (ifail == 0) {
        *n_bodies = static_cast<int>(made.size());
        *bodies = static_cast<int*>(std::malloc(std::max<size_t>(made.size(), 1) * sizeof(int)));
        if (*bodies != nullptr) std::copy(made.begin(), made.end(), *bodies);
        c.out("bodies", made.data(), static_cast<long>(made.size()));
    } else if (why.empty()) {
        // No reason was set by the reader or the checks, so the failure arose later, while the
        // entities were being made.
        why = "the geometry engine refused the file's geometry";
    }
    if (message != nullptr) *message = why;
    return ifail;
}

// Reads the whole file into memory and passes it on as text. An unreadable file gives
// KI_bad_argument without a message; a refused one has its reason printed to stderr after the
// path. An empty file counts as read and is then refused by the reader.
int kernel_receive(const char* path, int* n_bodies, int** bodies)
{
    if (path == nullptr) return KI_bad_argument;
    bool ok = false;
    const std::string all = file_contents(path, &ok);
    if (!ok) return KI_bad_argument;
    std::string message;
    const int code = kernel_receive_text(all.data(), all.size(), n_bodies, bodies, &message);
    if (code != 0 && !message.empty()) std::fprintf(stderr, "%s: %s\n", path, message.c_str());
    return code;
}
