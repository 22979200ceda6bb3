// Reading the words of a transmit file into its records.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/transmit/transmit_format.h"
#include "platform/kernel/transmit/transmit_geometry.h"
#include "platform/kernel/transmit/transmit_records.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace kernel {
namespace {

// Reads a count and then that many integers from lo to hi, both included. The limits must fit an
// int, or the cast would change values. Items are appended, so the caller passes an empty list.
bool int_list(Scanner& s, long lo, long hi, std::vector<int>* out)
{
    long n = 0, v = 0;
    if (!s.count(&n, 2)) return false;
    for (long i = 0; i < n; ++i) {
        if (!s.integer(&v, lo, hi)) return false;
        out->push_back(static_cast<int>(v));
    }
    return true;
}

bool read_types(Scanner& s, Read_File* f)
{
    long n = 0, cls = 0;
    if (!s.expect("types") || !s.count(&n, 8)) return false;
    for (long i = 0; i < n; ++i) {
        Read_Type t;
        if (!s.expect("T") || !s.text(&t.name, 1000) || !s.integer(&cls, 0, 1000000) ||
            !int_list(s, KI_class_vertex, KI_class_fin, &t.owners) ||
            !int_list(s, KI_field_integer, KI_field_string, &t.fields))
            return false;
        // An attribute type needs a name to be matched by, a class it may sit on and a field to
        // hold.
        if (t.name.empty() || t.owners.empty() || t.fields.empty())
            return s.fail("an attribute type is empty");
        t.attrib_class = static_cast<int>(cls);
        f->types.push_back(t);
    }
    return true;
}

bool read_geometry(Scanner& s, Read_File* f)
{
    long n = 0;
    if (!s.expect("geometry") || !s.count(&n, 8)) return false;
    for (long i = 0; i < n; ++i) {
        Read_Geometry g;
        // The records read so far are passed as the earlier ones, and the new one is appended only
        // once complete. Record 5 can therefore name 0 to 4 but not itself, which rules out
        // circular references.
        if (!s.expect("G") || !read_geometry_record(s, f->geometry, &g)) return false;
        f->geometry.push_back(g);
    }
    return true;
}

// Checks one entity's words by themselves. Child numbers may point ahead to entities not yet read,
// so here they are only held within the body's n entities; whether the classes fit is settled once
// the whole body is there.
bool read_entity(Scanner& s, long n, long ngeometry, Read_Entity* e)
{
    long cls = 0, identifier = 0, geometry = 0, sense = 0, solid = 0, pcurve = 0, nchildren = 0;
    if (!s.expect("E") || !s.integer(&cls, KI_class_vertex, KI_class_fin) ||
        !s.integer(&identifier, 0, 2000000000) || !s.integer(&geometry, -1, ngeometry - 1) ||
        !s.integer(&sense, 0, 1) || !s.real(&e->tolerance) || !s.integer(&solid, 0, 1) ||
        !s.integer(&pcurve, -1, ngeometry - 1) || !s.real(&e->pcurve_first) ||
        !s.real(&e->pcurve_last) || !s.count(&nchildren, 4))
        return false;
    e->pcurve = static_cast<int>(pcurve);
    // The range words are present on every E line but matter only when a parameter curve is named.
    // The negated test also refuses a NaN.
    if (pcurve >= 0 && !(e->pcurve_first < e->pcurve_last))
        return s.fail("a parameter curve runs backwards");
    if (cls == 5009) return s.fail("an unknown entity class");
    // -1 stands for no tolerance; any other value must be above 0 and at most 1, so 0 is refused.
    if (e->tolerance != -1 && !(e->tolerance > 0 && e->tolerance <= 1))
        return s.fail("a tolerance is out of range");
    e->cls = static_cast<int>(cls), e->identifier = static_cast<int>(identifier);
    e->geometry = static_cast<int>(geometry), e->sense = static_cast<int>(sense);
    e->solid = static_cast<int>(solid);
    for (long i = 0; i < nchildren; ++i) {
        long child = 0, child_sense = 0;
        if (!s.integer(&child, 0, n - 1) || !s.integer(&child_sense, -1, 1)) return false;
        // The scanner's range of -1 to 1 lets 0 through, but a child is used either forwards or
        // backwards.
        if (child_sense == 0) return s.fail("a child has no sense");
        e->children.push_back({static_cast<int>(child), static_cast<int>(child_sense)});
    }
    return true;
}

// Values come as three lists by kind, integers, reals and strings, not in the order of the type's
// fields. Whether their numbers suit the type is checked later.
bool read_attribute(Scanner& s, long nentities, long ntypes, Read_Attribute* a)
{
    long entity = 0, type = 0, n = 0;
    // Entity 0 is allowed, so an attribute can sit on the body itself. The lowest integer is
    // written as a subtraction because 2147483648 does not fit a 32-bit long.
    if (!s.expect("A") || !s.integer(&entity, 0, nentities - 1) ||
        !s.integer(&type, 0, ntypes - 1) || !int_list(s, -2147483647L - 1, 2147483647L, &a->ints) ||
        !s.count(&n, 2))
        return false;
    a->entity = static_cast<int>(entity), a->type = static_cast<int>(type);
    a->reals.resize(static_cast<size_t>(n));
    for (double& r : a->reals)
        if (!s.real(&r)) return false;
    if (!s.count(&n, 2)) return false;
    a->strings.resize(static_cast<size_t>(n));
    for (std::string& text : a->strings)
        if (!s.text(&text, 1000000)) return false;
    return true;
}

bool read_body(Scanner& s, const Read_File& f, Read_Body* b)
{
    long type = 0, n = 0, nattributes = 0;
    if (!s.expect("body") || !s.integer(&type, KI_body_solid, KI_body_wire) || !s.count(&n, 16))
        return false;
    // Later checks read entity 0 without asking whether it exists.
    if (n < 1) return s.fail("a body without entities");
    b->type = static_cast<int>(type);
    b->entities.resize(static_cast<size_t>(n));
    for (Read_Entity& e : b->entities)
        if (!read_entity(s, n, static_cast<long>(f.geometry.size()), &e)) return false;
    if (!s.expect("attributes") || !s.count(&nattributes, 8)) return false;
    b->attributes.resize(static_cast<size_t>(nattributes));
    for (Read_Attribute& a : b->attributes)
        if (!read_attribute(s, n, static_cast<long>(f.types.size()), &a)) return false;
    return true;
}

} // namespace

bool read_file(Scanner& s, Read_File* f)
{
    long version = 0, n = 0;
    if (!s.expect(transmit_magic) || !s.integer(&version, transmit_version, transmit_version))
        return false;
    // Types and geometry must be read before the bodies, because their final sizes are the limits
    // for the numbers that entities and attributes refer to.
    if (!read_types(s, f) || !read_geometry(s, f)) return false;
    if (!s.expect("bodies") || !s.count(&n, 16)) return false;
    f->bodies.resize(static_cast<size_t>(n));
    for (Read_Body& b : f->bodies)
        if (!read_body(s, *f, &b)) return false;
    // The end word must also be the last thing in the text, so two files joined together are
    // refused.
    return s.expect("end") && (s.at_end() || s.fail("text after the end"));
}

} // namespace kernel
