// The records of what a hollow or a SUBDIVIDE_FACE feature answers a history reader beyond its
// creator's data (hollow_data, hollow_offset, subdiv_data), and of what an SWP104 sweep as data
// answers (sweep_data): written after the feature, checked once every object is read (their
// faces and curves may come later), made tags at commit.
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/part/qprt_check.h"

#include <algorithm>

namespace nx::qprt {

namespace {

// The writer turns tags into file ids through id_of, where 0 means the object is not written, and
// emits records for features whose data is marked kept. On reading, late_face_operation_record
// sends each record to a handler that finds its feature, checks the ids against the file's objects
// and stores them, still as file ids, in tag_t fields. At commit resolve_face_operation_links
// replaces those ids with real tags. The kept flag ties the steps together: it refuses second
// records, lets hollow offsets follow their hollow data and decides what is written.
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

// The type test alone is not enough, since a solid's body or edge shares UF_solid_type; the
// subtype singles out the face.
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
    // Duplicates are sought in *out, so ids already there from earlier records count too. With ids
    // 12, 15, 12 the third fails, and 12 and 15 stay in *out; a caller that passes a local list
    // simply drops them on failure.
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
    // A hollow must be a made feature, while SUBDIVIDE_FACE and the sweep must be held as data;
    // the same kind name in the other state is refused.
    if (f->text != kind || f->model.modelled != made)
        return fail(c, std::string("a ") + r.kind->word + " of a feature that is no " +
                           (made ? "made " : "") + kind + (made ? "" : " as data")),
               nullptr;
    return f;
}

// The data is built in a local and moved to the feature last, so a failed check leaves the feature
// as it was and not marked kept.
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

// Each record adds one face with its thickness to the data that hollow_data started, so that
// record must come first. The two lists run in parallel: offset_faces[k] goes with
// offset_thicknesses[k].
bool late_hollow_offset(Check& c, const Record& r)
{
    Object* f = feature_of_kind(c, r, NX_FEATURE_HOLLOW, true);
    if (f == nullptr) return false;
    Face_Operation_Data& d = f->face_operation;
    if (!d.kept) return fail(c, "a hollow_offset before its hollow_data");
    const std::string& text = field(r, "thickness").text;
    // The text is tested before take_ids adds the face, and the thickness is pushed only after the
    // face is accepted, so a refused record leaves both lists the same length.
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
    // This only guards the cast to int; which projection types have a meaning is not judged here.
    if (type < 0 || type > INT32_MAX) return fail(c, "bad subdiv_data projection type");
    d.face = static_cast<tag_t>(face);
    d.projection_type = static_cast<int>(type);
    const std::vector<double>& v = field(r, "projection").reals;
    std::copy(v.begin(), v.end(), d.projection);
    d.kept = true;
    f->face_operation = std::move(d);
    return true;
}

// --- An SWP104 sweep as data (form_reading/sweep_data.cpp).

bool is_file_sweep_curve(const Check& c, long long id)
{
    const Object* o = file_object(c, id);
    return id > 0 && o != nullptr && sweep_curve_object(*o);
}

bool is_file_sweep_trim(const Check& c, long long id)
{
    const Object* o = file_object(c, id);
    return id > 0 && o != nullptr && sweep_trim_object(*o);
}

// A flag field: 0 or 1 into *flag; false with the error.
bool take_flag(Check& c, const Record& r, const char* key, int* flag)
{
    const long long v = field(r, key).integer;
    if (v != 0 && v != 1) return fail(c, std::string("a sweep_data ") + key + " not 0 or 1");
    *flag = static_cast<int>(v);
    return true;
}

bool late_sweep_data(Check& c, const Record& r)
{
    Object* f = feature_of_kind(c, r, NX_FEATURE_EXTRUSION, false);
    if (f == nullptr) return false;
    if (f->sweep_data.kept) return fail(c, "a second sweep_data of the feature");
    Sweep_Data d;
    const long long kind = field(r, "kind").integer, absent = field(r, "absent").integer;
    const long long option = field(r, "trim_option").integer;
    // The range test comes first because sweep_data_texts takes an int; a kind for which it gives
    // 0 texts is refused.
    if (kind < 0 || kind > INT32_MAX || sweep_data_texts(static_cast<int>(kind)) == 0)
        return fail(c, "bad sweep_data kind");
    if (absent < 0 || absent > INT32_MAX || option < 0 || option > INT32_MAX)
        return fail(c, "bad sweep_data absent texts or trim option");
    d.kind = static_cast<int>(kind);
    d.absent = static_cast<int>(absent);
    d.trim_option = static_cast<int>(option);
    // The order of the keys fixes the index in d.texts: taper is 0, limit1 is 1, up to offset2 at
    // 4. add_sweep_data writes the texts back by that order alone, so both must change together.
    for (const char* key : {"taper", "limit1", "limit2", "offset1", "offset2"})
        d.texts.push_back(field(r, key).text);
    // take_flag fills an int, while d.trimmed is set from a comparison, hence the detour through a
    // local.
    int trimmed = 0;
    if (!take_flag(c, r, "trimmed", &trimmed) || !take_flag(c, r, "region", &d.region_specified) ||
        !take_flag(c, r, "solid", &d.solid_creation))
        return false;
    d.trimmed = trimmed != 0;
    if (!take_ids(c, field(r, "profile").integers, is_file_sweep_curve, "sweep curve",
                  &d.profile) ||
        !take_ids(c, field(r, "guides").integers, is_file_sweep_curve, "sweep curve", &d.guides) ||
        !take_ids(c, field(r, "trim_objects").integers, is_file_sweep_trim, "trim object",
                  &d.trim_objects))
        return false;
    std::copy_n(field(r, "region_point").reals.begin(), 3, d.region_point);
    std::copy_n(field(r, "point").reals.begin(), 3, d.point);
    std::copy_n(field(r, "direction").reals.begin(), 3, d.direction);
    d.kept = true;
    // The rules that span several fields are tested once all of them are filled in, and before the
    // data reaches the feature.
    if (!valid_sweep_data(d))
        return fail(c, "a sweep_data whose texts, trim or direction break its rules");
    f->sweep_data = std::move(d);
    return true;
}

// The ids written of the objects (an object gone since left out).
std::vector<long long> written_ids(const std::vector<tag_t>& tags,
                                   const std::function<long long(tag_t)>& id_of)
{
    std::vector<long long> ids;
    for (tag_t t : tags)
        if (const long long id = id_of(t); id != 0) ids.push_back(id);
    return ids;
}

// The values carry no keys, so they must be listed in the order of the record's fields: the five
// texts stand between absent and trimmed, and the trim objects come before the trim option.
void add_sweep_data(std::string* out, const Object& o, const std::function<long long(tag_t)>& id_of)
{
    const Sweep_Data& d = o.sweep_data;
    if (!d.kept || o.model.modelled) return;
    // Comparing the sizes shows whether an object was lost: with 3 trim objects of which one has
    // id 0, trims holds 2 ids and the option written is NX_SWEEP_TRIM_NONE.
    const std::vector<long long> trims = written_ids(d.trim_objects, id_of);
    // A trim that lost an object it runs to (deleted since) runs to none.
    const int option = trims.size() == d.trim_objects.size() ? d.trim_option : NX_SWEEP_TRIM_NONE;
    // A Value is built as integer, integers, reals, text, so a point goes in the third place, an
    // id list in the second and a string in the fourth.
    const auto reals3 = [](const double* v) { return Value{0, {}, {v[0], v[1], v[2]}, {}}; };
    std::vector<Value> values = {integer(o.id), integer(d.kind),
                                 Value{0, written_ids(d.profile, id_of), {}, {}},
                                 Value{0, written_ids(d.guides, id_of), {}, {}}, integer(d.absent)};
    for (const std::string& t : d.texts) values.push_back(Value{0, {}, {}, t});
    values.push_back(integer(d.trimmed ? 1 : 0));
    values.push_back(Value{0, trims, {}, {}});
    values.push_back(integer(option));
    values.push_back(reals3(d.region_point));
    values.push_back(integer(d.region_specified));
    values.push_back(integer(d.solid_creation));
    values.push_back(reals3(d.point));
    values.push_back(reals3(d.direction));
    add_record(out, Kind::sweep_data, std::move(values));
}

} // namespace

void add_face_operation_data(std::string* out, const Object& o,
                             const std::function<long long(tag_t)>& id_of)
{
    if (o.type == UF_feature_type) add_sweep_data(out, o, id_of);
    const Face_Operation_Data& d = o.face_operation;
    if (o.type != UF_feature_type || !d.kept) return;
    if (o.text == NX_FEATURE_HOLLOW) {
        // This record goes out before the offsets, as late_hollow_offset refuses an offset whose
        // feature has no hollow data yet.
        add_record(
            out, Kind::hollow_data,
            {integer(o.id), Value{0, {}, {d.tolerance}, {}}, ids_value(d.boundary_faces, id_of)});
        // A face that is not written takes its thickness with it, so the remaining pairs still
        // match: if the second of three faces is gone, the first and third are written with their
        // own texts.
        for (size_t k = 0; k < d.offset_faces.size() && k < d.offset_thicknesses.size(); ++k)
            if (const long long id = id_of(d.offset_faces[k]); id != 0)
                add_record(out, Kind::hollow_offset,
                           {integer(o.id), integer(id), Value{0, {}, {}, d.offset_thicknesses[k]}});
    } else if (o.text == NX_FEATURE_SUBDIVIDE_FACE) {
        // The face is looked up before anything is written because the record cannot do without
        // it, while a lost curve is just left out of its list.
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
    case Kind::sweep_data: return late_sweep_data(c, r);
    default: return true;
    }
}

// This may run only once on an object: a second pass would take the new tags for file ids. An id
// missing from the map gets a null tag, as operator[] adds an empty entry for it.
void resolve_face_operation_links(Object& placed, std::map<int, tag_t>& tag_of_id)
{
    Face_Operation_Data& d = placed.face_operation;
    for (std::vector<tag_t>* list : {&d.boundary_faces, &d.offset_faces, &d.curves})
        for (tag_t& t : *list) t = tag_of_id[static_cast<int>(t)];
    // Only subdiv_data sets the face, so other objects still have NULL_TAG here; without the test
    // the lookup would add an entry for it to the shared map.
    if (d.face != NULL_TAG) d.face = tag_of_id[static_cast<int>(d.face)];
    Sweep_Data& sweep = placed.sweep_data;
    for (std::vector<tag_t>* list : {&sweep.profile, &sweep.guides, &sweep.trim_objects})
        for (tag_t& t : *list) t = tag_of_id[static_cast<int>(t)];
}

} // namespace nx::qprt
