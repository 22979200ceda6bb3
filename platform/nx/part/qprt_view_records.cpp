// Cameras, lightweight sections and views kept in step in the part file; the section lines and
// kanji notes of drawings.
#include "platform/nx/part/qprt_view_records.h"

#include "platform/nx/core/camera_values.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_drafting_objects.h"

#include <algorithm>

namespace nx::qprt {
namespace {

// Copies n doubles from v, which must point to at least n in a row; a caller can pass the first
// row of a two-dimensional array with the count of all its rows, as add_section_shape does for
// origins and normals.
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
    // An object of another part gives 0 as well, so a record names only objects of the part being
    // written. Single references write that 0 as it is; lists leave it out.
    return r != nullptr && r->part == o.part ? r->id : 0;
}

// The object of this file an id names, if of the type; null otherwise.
const Object* object_of_type(Check& c, long long id, int type)
{
    const auto it = c.object_of_id.find(id);
    if (it == c.object_of_id.end()) return nullptr;
    // The map gives an index into objects, not an address. The pointer returned here holds only
    // until another object is added, since that may move them all.
    const Object& o = c.out->objects[it->second];
    return o.type == type ? &o : nullptr;
}

// Keeps a copy of the record for late_view_record, because the ids it names may belong to objects
// further down the file. The line is stored with it so that an error found then can still be
// placed. The result is true so that a check can end with this call.
bool later(Check& c, const Record& r)
{
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

bool check_camera(Check& c, const Record& r)
{
    const std::vector<double>& values = field(r, "values").reals;
    // The values go in by bare pointer with no count, so the list must already have its full
    // length here.
    if (!valid_camera_data(camera_data_of(values.data())))
        return fail(c, "the camera's values make no camera");
    Object* o = new_object(c, r, UF_camera_type, NX_camera_subtype);
    if (o == nullptr) return false;
    o->values = values;
    // This is the id written in the file, not yet the tag of an object; late_view checks that it
    // names a model view.
    o->reference = static_cast<tag_t>(field(r, "view").integer);
    return later(c, r);
}

bool check_section(Check& c, const Record& r)
{
    // Reals as read are finite.
    const std::vector<double>& origin = field(r, "origin").reals;
    double rows[9];
    // A zero normal gives no frame and is refused. Otherwise the last row of the frame, rows[6] to
    // rows[8], is kept as the section's normal in place of the numbers read.
    if (!section_frame(field(r, "normal").reals.data(), rows))
        return fail(c, "the section's plane needs a non-zero normal");
    Object* o = new_object(c, r, NX_lightweight_section_type, NX_lightweight_section_subtype);
    if (o == nullptr) return false;
    // Origin in 0 to 2, normal in 3 to 5: add_view_records writes the two triples back from these
    // same places.
    o->values = {origin[0], origin[1], origin[2], rows[6], rows[7], rows[8]};
    o->reference = static_cast<tag_t>(field(r, "view").integer);
    for (long long id : field(r, "bodies").integers) {
        // Refused before the cast, so that no zero or negative number is kept as a link. Whether
        // the id names a body, and only once, waits for late_section_bodies.
        if (id < 1) return fail(c, reference_text(id) + " names no body");
        o->links.push_back(static_cast<tag_t>(id));
    }
    return later(c, r);
}

void add_section_shape(std::string* out, const Object& o)
{
    const Section_Shape& s = o.section_shape;
    // A default shape gets no record, so a section read without one must keep the shape it was
    // created with.
    if (is_default_section_shape(s)) return;
    // The values are given by position while check_section_shape reads them by name, so their
    // order here has to follow the order of the kind's fields.
    add_record(out, Kind::lwsection_shape,
               {integer(o.id), integer(s.type), integer(s.clip_type), integer(s.show_cap ? 1 : 0),
                reals(s.cap_rgb, 3), reals(s.thickness, 3), reals(s.origins[0], 6),
                reals(s.normals[0], 6)});
}

bool check_section_shape(Check& c, const Record& r)
{
    Object* o = owner_of_type(c, r, NX_lightweight_section_type, "lightweight section");
    if (o == nullptr) return false;
    // The ids already seen are kept apart from the shape itself, since a record may carry default
    // values and the shape alone would not show that one was read.
    if (!c.section_shapes.insert(o->id).second)
        return fail(c, "a second lwsection_shape of the section");
    Section_Shape s;
    // Integers as read lie within 32 bits; reals are finite.
    const long long cap = field(r, "cap").integer;
    s.type = integer_field(r, "type");
    s.clip_type = integer_field(r, "clip");
    s.show_cap = cap == 1;
    // Copies as many numbers as the field has, so each target needs room for its field's full
    // count: 3 for the colour and the thickness, 6 for the origins and the normals.
    const auto take = [&](const char* key, double* to) {
        const std::vector<double>& v = field(r, key).reals;
        std::copy(v.begin(), v.end(), to);
    };
    take("cap_colour", s.cap_rgb);
    take("thickness", s.thickness);
    take("origins", s.origins[0]);
    take("normals", s.normals[0]);
    // The cap is tested as the number read because show_cap has already lost it: a cap of 2 gives
    // false there, which valid_section_shape could not tell from 0.
    if ((cap != 0 && cap != 1) || !valid_section_shape(s))
        return fail(c, "the section's shape values break their rules (type 0-2, clip 0-1, cap "
                       "0-1, colour 0..1, thickness 0 or more, a box's normals not zero)");
    // The section takes the shape only once all of it has passed.
    o->section_shape = s;
    return true;
}

bool check_view_sync(Check& c, const Record& r)
{
    Object* view = owner_of_type(c, r, UF_view_type, "model view");
    if (view == nullptr) return false;
    // The record carries no value, its presence alone sets the flag, so a flag already set means a
    // second record.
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
    // The insert is the test: the first camera of view 12 adds 12 and passes, the next one finds
    // it there and fails. Cameras and sections bring separate sets, so one view may have one of
    // each, and view 0 never gets this far.
    return taken->insert(view).second ||
           fail(c, std::string("a second ") + what + " of view " + reference_text(view));
}

bool late_section_bodies(Check& c, const Object& section)
{
    std::set<tag_t> seen;
    // The links still hold ids of the file at this point. A section without bodies passes, one
    // without a name does not.
    for (tag_t id : section.links) {
        if (object_of_type(c, id, UF_solid_type) == nullptr)
            return fail(c, reference_text(id) + " names no body");
        if (!seen.insert(id).second) return fail(c, "a body twice in the section");
    }
    return !section.name.empty() || fail(c, "a section without a name");
}

Value integers_of(const std::vector<long long>& v)
{
    Value value;
    value.integers = v;
    return value;
}

void add_section_line_records(std::string* out, Store& store, const Object& o)
{
    const Section_Line_Kept& k = o.drafting.section_line;
    // Lines and segments share one kept structure: a segment uses its line and segment type, and
    // has its curve in the object's own reference.
    if (o.type == NX_section_segment_type) {
        add_record(out, Kind::sxsegment,
                   {integer(o.id), integer(id_of(store, o, k.line)), integer(k.segment_type),
                    integer(id_of(store, o, o.reference))});
        return;
    }
    // A section view deleted since is no longer one.
    std::vector<long long> views;
    for (tag_t view : o.inputs)
        if (const long long id = id_of(store, o, view); id != 0) views.push_back(id);
    const double display[2] = {k.display.arrow_length, k.display.arrow_angle};
    add_record(out, Kind::sxline,
               {integer(o.id), integer(k.kind), reals(k.arrow_direction, 3),
                integer(id_of(store, o, k.parent_view)), integers_of(views), reals(display, 2),
                integer(k.display.arrow_style)});
}

void add_kanji_object_record(std::string* out, const Object& o)
{
    const Kanji_Object_Kept& k = o.drafting.kanji_object;
    const std::vector<long long> data(k.line_data.begin(), k.line_data.end());
    // The order is fixed by check_kanji_object, which takes the values back by index: size factor
    // 0, angle 1, origin 2 to 4, height 5, width 6, gap 7.
    const double values[8] = {k.size_factor, k.angle,  k.origin[0], k.origin[1],
                              k.origin[2],   k.height, k.width,     k.gap};
    add_record(out, Kind::kanji_object,
               {integer(o.id), integers_of(data), integer(k.density), reals(values, 8)});
}

bool check_sxline(Check& c, const Record& r)
{
    const long long kind = field(r, "kind").integer, style = field(r, "style").integer;
    const std::vector<double>& display = field(r, "display").reals;
    // The range tests on kind and style count on the constants between the two named ends being
    // consecutive.
    if (kind < UF_DRAW_simple_sxline || kind > UF_DRAW_half_sxline)
        return fail(c, "bad section line kind");
    if (style < UF_DRAW_sxline_arrow_closed || style > UF_DRAW_sxline_arrow_filled ||
        display[0] < 0)
        return fail(c, "bad section line display");
    Object* o = new_object(c, r, UF_section_line_type, NX_subtype_none);
    if (o == nullptr) return false;
    Section_Line_Kept& k = o->drafting.section_line;
    k.kind = static_cast<int>(kind);
    std::copy_n(field(r, "arrow").reals.data(), 3, k.arrow_direction);
    k.parent_view = static_cast<tag_t>(field(r, "parent").integer);
    k.display.arrow_length = display[0];
    k.display.arrow_angle = display[1];
    k.display.arrow_style = static_cast<int>(style);
    for (long long id : field(r, "views").integers) {
        if (id < 1) return fail(c, reference_text(id) + " names no section view");
        // Section views go to inputs because links is where check_sxsegment gathers the line's
        // segments.
        o->inputs.push_back(static_cast<tag_t>(id));
    }
    return later(c, r);
}

bool check_sxsegment(Check& c, const Record& r)
{
    size_t line_index = 0;
    // The section line's record has to come before those of its segments. The index is taken along
    // with the pointer because it stays right when the objects move.
    Object* line = owner(c, r, &line_index);
    if (line == nullptr) return false;
    if (line->type != UF_section_line_type)
        return fail(c, reference_text(field(r, "of").integer) + " names no section line");
    // Tested before the segment is added, so a line may hold exactly NX_SXLINE_SEGMENT_MAX of them
    // and the next one is refused.
    if (line->links.size() >= static_cast<size_t>(NX_SXLINE_SEGMENT_MAX))
        return fail(c, "too many segments of a section line");
    const long long type = field(r, "type").integer;
    if (type < UF_DRAW_sxseg_arrow || type > UF_DRAW_sxseg_bend)
        return fail(c, "bad section line segment type");
    Object* o = new_object(c, r, NX_section_segment_type, NX_subtype_none);
    // The new object may have moved the line: by its index from here.
    if (o == nullptr) return false;
    o->reference = static_cast<tag_t>(field(r, "curve").integer);
    o->drafting.section_line.segment_type = static_cast<int>(type);
    o->drafting.section_line.line = static_cast<tag_t>(field(r, "of").integer);
    // Segments are linked in the order of their records. late_sxline relies on these links to tell
    // a line without segments.
    c.out->objects[line_index].links.push_back(static_cast<tag_t>(o->id));
    return later(c, r);
}

bool check_kanji_object(Check& c, const Record& r)
{
    const std::vector<long long>& data = field(r, "data").integers;
    // Each value is a 32-bit one as read.
    if (data.size() > static_cast<size_t>(NX_KANJI_DATA_MAX))
        return fail(c, "too much kanji note data");
    const long long density = field(r, "density").integer;
    if (density < 1 || density > 3) return fail(c, "bad kanji note density");
    Object* o = new_object(c, r, UF_kanji_note_type, NX_subtype_none);
    if (o == nullptr) return false;
    Kanji_Object_Kept& k = o->drafting.kanji_object;
    k.line_data.assign(data.begin(), data.end());
    k.density = static_cast<int>(density);
    const std::vector<double>& v = field(r, "values").reals;
    k.size_factor = v[0];
    k.angle = v[1];
    std::copy_n(v.data() + 2, 3, k.origin);
    k.height = v[5];
    k.width = v[6];
    k.gap = v[7];
    // Nothing is put off for later here, as the record names no other object.
    return true;
}

// A member view of this file, else null.
const Object* member_view(Check& c, long long id)
{
    const Object* v = object_of_type(c, id, UF_view_type);
    return v != nullptr && v->view_type == NX_VIEW_TYPE_DRAWING_MEMBER ? v : nullptr;
}

bool late_sxline(Check& c, const Object& line)
{
    const long long parent = static_cast<long long>(line.drafting.section_line.parent_view);
    // Parent 0 means none and leaves p null; the views below are then not compared with a parent's
    // drawing.
    const Object* p = parent != 0 ? member_view(c, parent) : nullptr;
    if (parent != 0 && p == nullptr)
        return fail(c, reference_text(parent) + " names no member view");
    std::set<tag_t> seen;
    for (tag_t id : line.inputs) {
        const Object* v = member_view(c, id);
        if (v == nullptr) return fail(c, reference_text(id) + " names no member view");
        if (p != nullptr && v->member.drawing != p->member.drawing)
            return fail(c, "a section view on another drawing than its parent view");
        if (!seen.insert(id).second) return fail(c, "a section view twice in the section line");
    }
    // The list of section views may be empty, the list of segments may not.
    return !line.links.empty() || fail(c, "a section line without segments");
}

bool late_sxsegment(Check& c, const Object& segment)
{
    const long long curve = static_cast<long long>(segment.reference);
    // Unlike a camera's view, a curve of 0 is not let through as none: it has to be found as a
    // line or arc.
    if (object_of_type(c, curve, UF_line_type) == nullptr &&
        object_of_type(c, curve, UF_circle_type) == nullptr)
        return fail(c, reference_text(curve) + " names no line or arc");
    // The set belongs to the whole check, not to one section line, so curve 40 in a segment of one
    // line cannot serve a segment of another.
    return c.segment_curves.insert(curve).second || fail(c, "a curve of two section line segments");
}

} // namespace

// Can be called for any object; one that matches none of the types below adds nothing.
void add_view_records(std::string* out, Store& store, const Object& o)
{
    if (o.type == UF_section_line_type || o.type == NX_section_segment_type)
        add_section_line_records(out, store, o);
    if (o.type == UF_kanji_note_type) add_kanji_object_record(out, o);
    // The count is tested first because the values are then read by pointer for a fixed length; a
    // camera with another number of values is not written.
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
        // Has to follow the lwsection record, since reading the shape looks up a section already
        // read.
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
    case Kind::sxline: return check_sxline(c, r);
    case Kind::sxsegment: return check_sxsegment(c, r);
    case Kind::kanji_object: return check_kanji_object(c, r);
    // Any kind not listed is taken for a view_sync, so a new kind of view record needs its own
    // case here.
    default: return check_view_sync(c, r);
    }
}

bool late_view_record(Check& c, const Record& r)
{
    // To be called once all objects are read. Only records kept by later come here, each after its
    // object was made, which is why at() can expect to find the id.
    const Object& o = c.out->objects[c.object_of_id.at(field(r, "id").integer)];
    if (r.kind->kind == Kind::camera) return late_view(c, r, &c.camera_views, "camera");
    if (r.kind->kind == Kind::sxline) return late_sxline(c, o);
    if (r.kind->kind == Kind::sxsegment) return late_sxsegment(c, o);
    // What remains is an lwsection, the only other kind put off. Its bodies are looked at only if
    // its view passed, so the first error stands.
    return late_view(c, r, &c.sectioned_views, "section") && late_section_bodies(c, o);
}

} // namespace nx::qprt
