// The records of what a hollow or a SUBDIVIDE_FACE feature answers a history reader beyond its
// creator's data (hollow_data, hollow_offset, subdiv_data): written after the feature, checked
// once every object is read (their faces and curves may come later), made tags at commit.
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/part/qprt_check.h"

#include <algorithm>

namespace nx::qprt {

namespace {

Value ids_value(const std::vector<tag_t>& tags, const std::function<long long(tag_t)>& id_of)
{
    Value v;
    for (tag_t t : tags)
        if (const long long id = id_of(t); id != 0) v.integers.push_back(id);
    return v;
}

// The object of a file id, or null.
const Object* file_object(const Check& c, long long id)
{
    const auto it = c.object_of_id.find(id);
    return it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
}

bool is_file_face(const Check& c, long long id)
{
    const Object* o = file_object(c, id);
    return id > 0 && o != nullptr && o->type == UF_solid_type &&
           o->subtype == UF_solid_face_subtype;
}

bool is_file_curve(const Check& c, long long id)
{
    const Object* o = file_object(c, id);
    return id > 0 && o != nullptr &&
           (o->type == UF_line_type || o->type == UF_circle_type || o->type == UF_conic_type ||
            o->type == UF_spline_type);
}

// The ids, each naming what the test accepts and each once, into *out (still file ids).
bool take_ids(Check& c, const std::vector<long long>& ids, bool (*accepts)(const Check&, long long),
              const char* what, std::vector<tag_t>* out)
{
    for (long long id : ids) {
        if (!accepts(c, id)) return fail(c, reference_text(id) + " names no " + what);
        if (std::find(out->begin(), out->end(), static_cast<tag_t>(id)) != out->end())
            return fail(c, reference_text(id) + " named twice");
        out->push_back(static_cast<tag_t>(id));
    }
    return true;
}

// The feature the record is of, of the kind, made or as data as the kind is.
Object* feature_of_kind(Check& c, const Record& r, const char* kind, bool made)
{
    Object* f = owner_of_type(c, r, UF_feature_type, "feature");
    if (f == nullptr) return nullptr;
    if (f->text != kind || f->model.modelled != made)
        return fail(c, std::string("a ") + r.kind->word + " of a feature that is no " +
                           (made ? "made " : "") + kind + (made ? "" : " as data")),
               nullptr;
    return f;
}

bool late_hollow_data(Check& c, const Record& r)
{
    Object* f = feature_of_kind(c, r, NX_FEATURE_HOLLOW, true);
    if (f == nullptr) return false;
    if (f->face_operation.kept) return fail(c, "a second hollow_data of the feature");
    Face_Operation_Data d;
    d.tolerance = field(r, "tolerance").reals[0]; // the format's reals are finite
    if (!take_ids(c, field(r, "boundary").integers, is_file_face, "face", &d.boundary_faces))
        return false;
    d.kept = true;
    f->face_operation = std::move(d);
    return true;
}

bool late_hollow_offset(Check& c, const Record& r)
{
    Object* f = feature_of_kind(c, r, NX_FEATURE_HOLLOW, true);
    if (f == nullptr) return false;
    Face_Operation_Data& d = f->face_operation;
    if (!d.kept) return fail(c, "a hollow_offset before its hollow_data");
    const std::string& text = field(r, "thickness").text;
    if (!fits_expression_buffer(text)) return fail(c, "a hollow_offset text too long");
    if (!take_ids(c, {field(r, "face").integer}, is_file_face, "face", &d.offset_faces))
        return false;
    d.offset_thicknesses.push_back(text);
    return true;
}

bool late_subdiv_data(Check& c, const Record& r)
{
    Object* f = feature_of_kind(c, r, NX_FEATURE_SUBDIVIDE_FACE, false);
    if (f == nullptr) return false;
    if (f->face_operation.kept) return fail(c, "a second subdiv_data of the feature");
    Face_Operation_Data d;
    const long long face = field(r, "face").integer;
    if (!is_file_face(c, face)) return fail(c, reference_text(face) + " names no face");
    if (!take_ids(c, field(r, "curves").integers, is_file_curve, "curve", &d.curves)) return false;
    const long long type = field(r, "projection_type").integer;
    if (type < 0 || type > INT32_MAX) return fail(c, "bad subdiv_data projection type");
    d.face = static_cast<tag_t>(face);
    d.projection_type = static_cast<int>(type);
    const std::vector<double>& v = field(r, "projection").reals;
    std::copy(v.begin(), v.end(), d.projection);
    d.kept = true;
    f->face_operation = std::move(d);
    return true;
}

} // namespace

void add_face_operation_data(std::string* out, const Object& o,
                             const std::function<long long(tag_t)>& id_of)
{
    const Face_Operation_Data& d = o.face_operation;
    if (o.type != UF_feature_type || !d.kept) return;
    if (o.text == NX_FEATURE_HOLLOW) {
        add_record(
            out, Kind::hollow_data,
            {integer(o.id), Value{0, {}, {d.tolerance}, {}}, ids_value(d.boundary_faces, id_of)});
        for (size_t k = 0; k < d.offset_faces.size() && k < d.offset_thicknesses.size(); ++k)
            if (const long long id = id_of(d.offset_faces[k]); id != 0)
                add_record(out, Kind::hollow_offset,
                           {integer(o.id), integer(id), Value{0, {}, {}, d.offset_thicknesses[k]}});
    } else if (o.text == NX_FEATURE_SUBDIVIDE_FACE) {
        const long long face = id_of(d.face);
        if (face == 0) return; // its face was not kept: the data cannot stand
        add_record(out, Kind::subdiv_data,
                   {integer(o.id), integer(face), ids_value(d.curves, id_of),
                    integer(d.projection_type),
                    Value{0, {}, {d.projection[0], d.projection[1], d.projection[2]}, {}}});
    }
}

bool late_face_operation_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::hollow_data: return late_hollow_data(c, r);
    case Kind::hollow_offset: return late_hollow_offset(c, r);
    case Kind::subdiv_data: return late_subdiv_data(c, r);
    default: return true;
    }
}

void resolve_face_operation_links(Object& placed, std::map<int, tag_t>& tag_of_id)
{
    Face_Operation_Data& d = placed.face_operation;
    for (std::vector<tag_t>* list : {&d.boundary_faces, &d.offset_faces, &d.curves})
        for (tag_t& t : *list) t = tag_of_id[static_cast<int>(t)];
    if (d.face != NULL_TAG) d.face = tag_of_id[static_cast<int>(d.face)];
}

} // namespace nx::qprt
