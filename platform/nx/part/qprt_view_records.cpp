// Cameras, lightweight sections and views kept in step in the part file.
#include "platform/nx/part/qprt_view_records.h"

#include "platform/nx/core/camera_values.h"
#include "platform/nx/nx_types.h"

#include <algorithm>

namespace nx::qprt {
namespace {

Value reals(const double* v, std::size_t n)
{
    Value value;
    value.reals.assign(v, v + n);
    return value;
}

// The id of the alive object of the same part the reference names, else 0.
long long id_of(Store& store, const Object& o, tag_t reference)
{
    const Object* r = alive_object(store, reference);
    return r != nullptr && r->part == o.part ? r->id : 0;
}

// The object of this file an id names, if of the type; null otherwise.
const Object* object_of_type(Check& c, long long id, int type)
{
    const auto it = c.object_of_id.find(id);
    if (it == c.object_of_id.end()) return nullptr;
    const Object& o = c.out->objects[it->second];
    return o.type == type ? &o : nullptr;
}

bool later(Check& c, const Record& r)
{
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

bool check_camera(Check& c, const Record& r)
{
    const std::vector<double>& values = field(r, "values").reals;
    if (!valid_camera_data(camera_data_of(values.data())))
        return fail(c, "the camera's values make no camera");
    Object* o = new_object(c, r, UF_camera_type, NX_camera_subtype);
    if (o == nullptr) return false;
    o->values = values;
    o->reference = static_cast<tag_t>(field(r, "view").integer);
    return later(c, r);
}

bool check_section(Check& c, const Record& r)
{
    // Reals as read are finite.
    const std::vector<double>& origin = field(r, "origin").reals;
    double rows[9];
    if (!section_frame(field(r, "normal").reals.data(), rows))
        return fail(c, "the section's plane needs a non-zero normal");
    Object* o = new_object(c, r, NX_lightweight_section_type, NX_lightweight_section_subtype);
    if (o == nullptr) return false;
    o->values = {origin[0], origin[1], origin[2], rows[6], rows[7], rows[8]};
    o->reference = static_cast<tag_t>(field(r, "view").integer);
    for (long long id : field(r, "bodies").integers) {
        if (id < 1) return fail(c, reference_text(id) + " names no body");
        o->links.push_back(static_cast<tag_t>(id));
    }
    return later(c, r);
}

void add_section_shape(std::string* out, const Object& o)
{
    const Section_Shape& s = o.section_shape;
    if (is_default_section_shape(s)) return;
    add_record(out, Kind::lwsection_shape,
               {integer(o.id), integer(s.type), integer(s.clip_type), integer(s.show_cap ? 1 : 0),
                reals(s.cap_rgb, 3), reals(s.thickness, 3), reals(s.origins[0], 6),
                reals(s.normals[0], 6)});
}

bool check_section_shape(Check& c, const Record& r)
{
    Object* o = owner_of_type(c, r, NX_lightweight_section_type, "lightweight section");
    if (o == nullptr) return false;
    if (!c.section_shapes.insert(o->id).second)
        return fail(c, "a second lwsection_shape of the section");
    Section_Shape s;
    // Integers as read lie within 32 bits; reals are finite.
    const long long cap = field(r, "cap").integer;
    s.type = integer_field(r, "type");
    s.clip_type = integer_field(r, "clip");
    s.show_cap = cap == 1;
    const auto take = [&](const char* key, double* to) {
        const std::vector<double>& v = field(r, key).reals;
        std::copy(v.begin(), v.end(), to);
    };
    take("cap_colour", s.cap_rgb);
    take("thickness", s.thickness);
    take("origins", s.origins[0]);
    take("normals", s.normals[0]);
    if ((cap != 0 && cap != 1) || !valid_section_shape(s))
        return fail(c, "the section's shape values break their rules (type 0-2, clip 0-1, cap "
                       "0-1, colour 0..1, thickness 0 or more, a box's normals not zero)");
    o->section_shape = s;
    return true;
}

bool check_view_sync(Check& c, const Record& r)
{
    Object* view = owner_of_type(c, r, UF_view_type, "model view");
    if (view == nullptr) return false;
    if (view->sync_views) return fail(c, "a second view_sync of the view");
    view->sync_views = true;
    return true;
}

// The view a camera or section names: none, or a model view no other one names.
bool late_view(Check& c, const Record& r, std::set<long long>* taken, const char* what)
{
    const long long view = field(r, "view").integer;
    if (view == 0) return true;
    if (object_of_type(c, view, UF_view_type) == nullptr)
        return fail(c, reference_text(view) + " names no model view");
    return taken->insert(view).second ||
           fail(c, std::string("a second ") + what + " of view " + reference_text(view));
}

bool late_section_bodies(Check& c, const Object& section)
{
    std::set<tag_t> seen;
    for (tag_t id : section.links) {
        if (object_of_type(c, id, UF_solid_type) == nullptr)
            return fail(c, reference_text(id) + " names no body");
        if (!seen.insert(id).second) return fail(c, "a body twice in the section");
    }
    return !section.name.empty() || fail(c, "a section without a name");
}

} // namespace

void add_view_records(std::string* out, Store& store, const Object& o)
{
    if (o.type == UF_camera_type && o.values.size() == camera_value_count)
        add_record(out, Kind::camera,
                   {integer(o.id), integer(id_of(store, o, o.reference)),
                    reals(o.values.data(), camera_value_count)});
    if (o.type == NX_lightweight_section_type && o.values.size() == section_value_count) {
        Value bodies;
        for (tag_t body : o.links)
            if (const long long id = id_of(store, o, body); id != 0) bodies.integers.push_back(id);
        add_record(out, Kind::lwsection,
                   {integer(o.id), integer(id_of(store, o, o.reference)), reals(o.values.data(), 3),
                    reals(o.values.data() + 3, 3), bodies});
        add_section_shape(out, o);
    }
    if (o.type == UF_view_type && o.sync_views) add_record(out, Kind::view_sync, {integer(o.id)});
}

bool check_view_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::camera: return check_camera(c, r);
    case Kind::lwsection: return check_section(c, r);
    case Kind::lwsection_shape: return check_section_shape(c, r);
    default: return check_view_sync(c, r);
    }
}

bool late_view_record(Check& c, const Record& r)
{
    const Object& o = c.out->objects[c.object_of_id.at(field(r, "id").integer)];
    if (r.kind->kind == Kind::camera) return late_view(c, r, &c.camera_views, "camera");
    return late_view(c, r, &c.sectioned_views, "section") && late_section_bodies(c, o);
}

} // namespace nx::qprt
