// The checks of the datum plane, trace line, PMI object and smart container records, and of an
// expression's group.
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/part/qprt_check.h"

#include <algorithm>
#include <limits>

namespace nx::qprt {
namespace {

bool check_dplane(Check& c, const Record& r)
{
    std::vector<double> v = field(r, "origin").reals;
    const std::vector<double>& normal = field(r, "normal").reals;
    v.insert(v.end(), normal.begin(), normal.end());
    v.push_back(field(r, "size").reals[0]);
    if (!valid_datum_plane(v.data())) return fail(c, "bad datum plane");
    Object* o = new_object(c, r, UF_datum_plane_type, NX_fixed_datum_plane_subtype);
    if (o == nullptr) return false;
    o->values = std::move(v);
    return true;
}

// A trace line's curve: a point, line, arc, conic or spline read before it.
bool check_traceline(Check& c, const Record& r)
{
    const long long shape = field(r, "shape").integer;
    const auto it = c.object_of_id.find(shape);
    if (it == c.object_of_id.end() || !traceable_type(c.out->objects[it->second].type))
        return fail(c, reference_text(shape) + " names no curve");
    Object* o = new_object(c, r, UF_traceline_type, NX_traceline_subtype);
    if (o == nullptr) return false;
    o->reference = static_cast<tag_t>(shape);
    return true;
}

bool check_pmi_object(Check& c, const Record& r)
{
    const long long type = field(r, "type").integer, subtype = field(r, "subtype").integer;
    // Bounded before the narrowing, so that no wrapped value passes.
    if (type < 0 || type > std::numeric_limits<int>::max() || subtype < 0 ||
        subtype > NX_PMI_SUBTYPE_MAX ||
        !valid_pmi_object(static_cast<int>(type), static_cast<int>(subtype)))
        return fail(c, "bad PMI object type or subtype");
    return new_object(c, r, static_cast<int>(type), static_cast<int>(subtype)) != nullptr;
}

// A smart container: its subtype and rule count; its members are checked once every object is
// read.
bool check_smart_container(Check& c, const Record& r)
{
    const long long subtype = field(r, "subtype").integer, rules = field(r, "rules").integer;
    if (subtype != NX_SMART_FACE_CONTAINER && subtype != NX_SMART_WIREFRAME_CONTAINER)
        return fail(c, "bad smart container subtype");
    if (rules < 0) return fail(c, "bad smart container rule count");
    Object* o = new_object(c, r, UF_smart_container_type, static_cast<int>(subtype));
    if (o == nullptr) return false;
    o->rule_count = static_cast<int>(rules);
    for (long long id : field(r, "members").integers)
        o->links.push_back(id < 1 ? NULL_TAG : static_cast<tag_t>(id));
    c.pending.push_back({c.out->objects.size() - 1, c.line});
    return true;
}

} // namespace

bool smart_container_valid(Check& c, const Object& container)
{
    const int subtype = container.subtype == NX_SMART_FACE_CONTAINER ? UF_solid_face_subtype
                                                                     : UF_solid_edge_subtype;
    for (size_t i = 0; i < container.links.size(); ++i) {
        const tag_t id = container.links[i];
        const auto it = c.object_of_id.find(id);
        if (it == c.object_of_id.end() || c.out->objects[it->second].type != UF_solid_type ||
            c.out->objects[it->second].subtype != subtype)
            return fail(c, reference_text(id) + " names no " +
                               (subtype == UF_solid_face_subtype ? "face" : "edge") +
                               " of the smart container");
        if (std::find(container.links.begin(), container.links.begin() + i, id) !=
            container.links.begin() + i)
            return fail(c, "a smart container member twice");
    }
    return true;
}

bool check_datum_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::smart_container: return check_smart_container(c, r);
    case Kind::dplane: return check_dplane(c, r);
    case Kind::traceline: return check_traceline(c, r);
    case Kind::pmi_object: return check_pmi_object(c, r);
    default: return fail(c, std::string("a ") + r.kind->word + " record out of place");
    }
}

bool check_expression_group(Check& c, const Record& r, Object* expression)
{
    expression->group = field(r, "group").text;
    return valid_expression_group(expression->group) || fail(c, "bad expression group");
}

} // namespace nx::qprt
