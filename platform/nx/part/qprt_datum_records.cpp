// The checks of the datum plane, trace line, PMI object and smart container records, and of an
// expression's group.
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/part/qprt_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nx::qprt {
namespace {

// Joins origin, normal and size, in that order, into the one flat list that valid_datum_plane
// tests and the object then keeps in values. The object is made after the test, so a bad plane
// adds none here.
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
    // The end() test must stay in front of the type test, since the short circuit keeps it->second
    // from being read for an unknown id. An id whose object comes later in the file is not in the
    // map yet and is refused too.
    const auto it = c.object_of_id.find(shape);
    if (it == c.object_of_id.end() || !traceable_type(c.out->objects[it->second].type))
        return fail(c, reference_text(shape) + " names no curve");
    Object* o = new_object(c, r, UF_traceline_type, NX_traceline_subtype);
    if (o == nullptr) return false;
    // This is still the id from the file, held in a tag_t, not a tag of the store.
    o->reference = static_cast<tag_t>(shape);
    return true;
}

// The record gives nothing but the pair of type and subtype, so that pair is the whole check. Both
// are compared as long long first: 4294967297, for one, would narrow to 1 in a 32-bit int and be
// judged as type 1.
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
    // Each listed member gets one entry in links. An id below 1 is not refused here but stored as
    // NULL_TAG, which leaves the verdict to smart_container_valid.
    for (long long id : field(r, "members").integers)
        o->links.push_back(id < 1 ? NULL_TAG : static_cast<tag_t>(id));
    // The container was the last object added, so its index is size() - 1. An index is kept rather
    // than the pointer, as it stays right while further objects are added, and the line goes with
    // it so that a late fault can be told where the record stood.
    c.pending.push_back({c.out->objects.size() - 1, c.line});
    return true;
}

// --- GD&T, smart scalars and points, display instances. References stay file ids until the
// late pass has checked them and the commit has made them tags.

bool in_range(long long v, long long low, long long high)
{
    // Both ends are included. The test runs on long long so that callers can use it before they
    // narrow a file number to int or tag_t.
    return v >= low && v <= high;
}

bool all_finite(const std::vector<double>& values)
{
    // True for an empty list. NaN and both infinities fail.
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// A list of ids: each above 0 (a reference), count within the bound.
bool id_list(const std::vector<long long>& ids, size_t max, std::vector<tag_t>* out)
{
    // A list that is too long leaves *out as it was, while a bad id leaves it part filled: 5, 0, 7
    // returns false with {5} in it. Callers must therefore not use the list after false.
    if (ids.size() > max) return false;
    out->clear();
    for (long long id : ids) {
        if (!in_range(id, 1, std::numeric_limits<int>::max())) return false;
        out->push_back(static_cast<tag_t>(id));
    }
    return true;
}

// Works as id_list does, but takes the whole int range, so zero and negative numbers pass. A
// number outside int is refused rather than wrapped.
bool int_list(const std::vector<long long>& values, size_t max, std::vector<int>* out)
{
    if (values.size() > max) return false;
    out->clear();
    for (long long v : values) {
        if (!in_range(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
            return false;
        out->push_back(static_cast<int>(v));
    }
    return true;
}

// Fills the two lists of d directly. When the second one is bad the first is already stored, so d
// counts as filled only on true.
bool display_lists(const Record& r, Gdt_Display* d)
{
    return int_list(field(r, "display").integers, NX_GDT_DISPLAY_VALUES_MAX, &d->values) &&
           int_list(field(r, "last_display").integers, NX_GDT_DISPLAY_VALUES_MAX, &d->last_values);
}

// The length is counted in bytes and may equal the maximum. A NUL inside is refused because
// anything reading the text as a C string would stop there and lose the rest.
bool gdt_text(const std::string& text)
{
    return text.size() <= static_cast<size_t>(NX_GDT_TEXT_MAX) &&
           text.find('\0') == std::string::npos;
}

// Besides making the object, enters it in gdt_objects, the list that gdt_objects_valid walks once
// everything is read. An object made with plain new_object would miss that late check. The index
// is right only while the new object is still the last one.
Object* new_gdt_object(Check& c, const Record& r, int type, int subtype)
{
    Object* o = new_object(c, r, type, subtype);
    if (o != nullptr) c.gdt_objects.push_back({c.out->objects.size() - 1, c.line});
    return o;
}

// The owner of an of=@id record: a GD&T object of the subtype read before it.
Object* gdt_owner(Check& c, const Record& r, int subtype, const char* what)
{
    // owner() hands back an index as well, which is not needed here. Its null is passed on as it
    // is, and the callers turn it into false without adding a message.
    size_t index = 0;
    Object* o = owner(c, r, &index);
    // The comma drops the false of fail() and returns null instead, because this function returns
    // a pointer.
    if (o != nullptr && (o->type != UF_gdt_type || o->subtype != subtype))
        return fail(c, reference_text(o->id) + " names no " + what), nullptr;
    return o;
}

// Makes the object first and fills its gdt data in place, so a false return can leave it part
// filled. Faces, set faces and members are only bounded here; feature_valid looks them up later.
// The size and the directed dimension arrive in records of their own that name this feature.
bool check_gdt_feature(Check& c, const Record& r)
{
    Object* o = new_gdt_object(c, r, UF_gdt_type, NX_gdt_feature_subtype);
    if (o == nullptr) return false;
    Gdt_Data& g = o->gdt;
    g.name = field(r, "name").text;
    g.description = field(r, "description").text;
    g.label = field(r, "label").text;
    // The file has no separate flag: an empty label means no datum identifier. add_gdt_feature
    // writes an empty label for that case, so the state survives a round trip.
    g.has_label = !g.label.empty();
    const long long type = field(r, "type").integer, option = field(r, "option").integer;
    if (!gdt_text(g.name) || !gdt_text(g.description) || !gdt_text(g.label))
        return fail(c, "a GD&T text too long or holding a NUL");
    if (!in_range(type, 0, UF_GDT_FEATURE_TYPE_MAX) ||
        (option != 0 && option != UF_GDT_ALL_OVER_OPTION))
        return fail(c, "bad tolerance feature type or option");
    g.feature_type = static_cast<int>(type);
    g.option = static_cast<int>(option);
    // The face sets come as two flat lists, one of set sizes and one of all their faces in a row.
    // Counts 2, 1 with faces 11, 12, 13 mean the sets {11, 12} and {13}.
    std::vector<int> counts;
    std::vector<tag_t> set_faces;
    if (!id_list(field(r, "faces").integers, NX_GDT_FACES_MAX, &g.faces) ||
        !int_list(field(r, "set_counts").integers, NX_GDT_FACES_MAX, &counts) ||
        !id_list(field(r, "set_faces").integers, NX_GDT_FACES_MAX, &set_faces) ||
        !display_lists(r, &g.display) ||
        !int_list(field(r, "types").integers, NX_GDT_FRAMES_MAX * NX_GDT_FACES_MAX,
                  &g.tolerance_types) ||
        !id_list(field(r, "members").integers, UF_GDT_MULTIPLE_MAX, &g.members))
        return fail(c, "a bad or overlong list of a tolerance feature");
    // The face sets' counts must use up exactly their faces.
    size_t at = 0;
    // at never passes set_faces.size(), so the subtraction cannot wrap. With three faces and
    // counts 2, 2 the second count is held against 3 - 2 = 1 and refused. A negative count must be
    // caught before the cast, which would make it huge. A count of 0 gives an empty set.
    for (int n : counts) {
        if (n < 0 || static_cast<size_t>(n) > set_faces.size() - at)
            return fail(c, "face set counts past their faces");
        g.face_sets.emplace_back(set_faces.begin() + static_cast<std::ptrdiff_t>(at),
                                 set_faces.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += static_cast<size_t>(n);
    }
    // The loop catches counts that are too large; this catches the opposite. A count of 2 with
    // three faces ends with at = 2 and leaves one face in no set.
    if (at != set_faces.size()) return fail(c, "face set faces beyond their counts");
    const long long m = field(r, "multiple_field").integer;
    if (!in_range(m, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        return fail(c, "bad multiple datum field");
    g.multiple_field2 = static_cast<int>(m);
    return true;
}

// A size record's type, values, fields and display into the size.
bool read_size(const Record& r, Gdt_Size* s)
{
    // Shared by the plain size and the directed dimension, which differ only in where the result
    // goes. It writes display before the last test is done, so *s is to be used only on true.
    const long long type = field(r, "type").integer;
    const std::vector<double>& v = field(r, "values").reals;
    std::vector<int> f;
    if (!in_range(type, 0, NX_GDT_SIZE_TYPE_MAX) || !all_finite(v) ||
        !int_list(field(r, "fields").integers, 6, &f) || !display_lists(r, &s->display))
        return false;
    // size_values writes the three values and six fields in this same order. A change to one must
    // be made in the other, or a saved size reads back with its numbers swapped.
    s->type = static_cast<int>(type);
    s->nominal = v[0];
    s->upper = v[1];
    s->lower = v[2];
    s->field2 = f[0];
    s->field4 = f[1];
    s->field5 = f[2];
    s->field7 = f[3];
    s->field8 = f[4];
    s->field10 = f[5];
    return true;
}

// Adds no object of its own but fills the size of a feature read earlier. A feature holds one
// size, so a second record for it is refused instead of overwriting the first.
bool check_gdt_size(Check& c, const Record& r)
{
    Object* o = gdt_owner(c, r, NX_gdt_feature_subtype, "tolerance feature");
    if (o == nullptr) return false;
    if (o->gdt.has_size) return fail(c, "a second size tolerance of " + reference_text(o->id));
    if (!read_size(r, &o->gdt.size)) return fail(c, "bad size tolerance values");
    // Set only after read_size has succeeded, since check_gdt_directed, types_agree and the writer
    // all take this flag as proof that the size is filled.
    o->gdt.has_size = true;
    return true;
}

// Needs the feature's gdt_size record to have been read before it, so the order in the file is
// feature, size, directed dimension. add_gdt_feature writes them in that order.
bool check_gdt_directed(Check& c, const Record& r)
{
    Object* o = gdt_owner(c, r, NX_gdt_feature_subtype, "tolerance feature");
    if (o == nullptr) return false;
    Gdt_Data& g = o->gdt;
    if (!g.has_size || g.has_directed)
        return fail(c, "a directed dimension without its size, or a second one");
    const long long kind = field(r, "kind").integer;
    // At least one origin is required. The writer keeps to this by dropping the directed dimension
    // once none of its origins can be written.
    if (!in_range(kind, 0, NX_GDT_DIRECTED_KIND_MAX) || !read_size(r, &g.directed.size) ||
        !id_list(field(r, "origins").integers, NX_GDT_FACES_MAX, &g.directed.origins) ||
        g.directed.origins.empty())
        return fail(c, "bad directed dimension values");
    g.directed.kind = static_cast<int>(kind);
    g.has_directed = true;
    return true;
}

// The feature is range checked only and kept as an id, so it need not have been read yet;
// fcf_valid looks it up in the late pass. Frames and appended texts follow in their own records,
// and an FCF that gets no frame is refused there as well.
bool check_gdt_fcf(Check& c, const Record& r)
{
    const long long feature = field(r, "feature").integer, ch = field(r, "characteristic").integer;
    if (!in_range(ch, 0, NX_GDT_CHARACTERISTIC_MAX) ||
        !in_range(feature, 1, std::numeric_limits<int>::max()))
        return fail(c, "bad FCF characteristic or feature");
    Object* o = new_gdt_object(c, r, UF_gdt_type, NX_gdt_fcf_subtype);
    if (o == nullptr) return false;
    o->gdt.feature = static_cast<tag_t>(feature);
    o->gdt.characteristic = static_cast<int>(ch);
    return true;
}

// A frame's three references: a datum or 0 each, modifiers only on present ones, the modifier
// list used up exactly.
bool read_refs(const Record& r, Gdt_Frame* f)
{
    // The modifiers of all three references stand in one row, cut up by counts. Datums 7, 0, 9
    // with counts 1, 0, 2 and modifiers 3, 4, 5 give {3} to datum 7, nothing to the absent second
    // one and {4, 5} to datum 9, with at ending on 3.
    const std::vector<long long>& datums = field(r, "datums").integers;
    const std::vector<long long>& counts = field(r, "counts").integers;
    const std::vector<long long>& modifiers = field(r, "modifiers").integers;
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        // The range test on the count comes before its cast to size_t, which a negative number
        // would not survive. at never exceeds the modifier count, so the subtraction in the last
        // test cannot wrap.
        if (!in_range(datums[i], 0, std::numeric_limits<int>::max()) ||
            !in_range(counts[i], 0, NX_GDT_DATUM_MODIFIERS_MAX) ||
            (datums[i] == 0 && counts[i] != 0) ||
            static_cast<size_t>(counts[i]) > modifiers.size() - at)
            return false;
        Gdt_Datum_Ref& ref = f->refs[i];
        ref.present = datums[i] != 0;
        ref.datum = static_cast<tag_t>(datums[i]);
        for (long long k = 0; k < counts[i]; ++k, ++at) {
            if (!in_range(modifiers[at], std::numeric_limits<int>::min(),
                          std::numeric_limits<int>::max()))
                return false;
            ref.modifiers.push_back(static_cast<int>(modifiers[at]));
        }
    }
    // Modifiers left over belong to no reference, so the record is refused rather than cut short.
    return at == modifiers.size();
}

// Builds the frame in a local and moves it into the FCF once all its checks have passed, so a bad
// record leaves the frames as they were. Frames keep the order of their records.
bool check_gdt_frame(Check& c, const Record& r)
{
    Object* o = gdt_owner(c, r, NX_gdt_fcf_subtype, "FCF");
    if (o == nullptr) return false;
    // Tested before the push, so an FCF that is already full refuses the next frame.
    if (o->gdt.frames.size() >= static_cast<size_t>(NX_GDT_FRAMES_MAX))
        return fail(c, "more frames than an FCF holds");
    Gdt_Frame f;
    std::vector<int> t;
    const double value = field(r, "value").reals[0];
    // Of the five tolerance numbers the first and last have ranges of their own; the three between
    // may be any int. The finite test is needed beside value < 0 because a NaN compares false
    // there and would slip through.
    if (!int_list(field(r, "tolerance").integers, 5, &t) ||
        !in_range(t[0], 0, NX_GDT_ZONE_SHAPE_MAX) || !in_range(t[4], 0, NX_GDT_MODIFIER_MAX) ||
        !std::isfinite(value) || value < 0 || !read_refs(r, &f) || !display_lists(r, &f.display))
        return fail(c, "bad frame values");
    f.zone_shape = t[0];
    f.field1 = t[1];
    f.field2 = t[2];
    f.field4 = t[3];
    f.material_modifier = t[4];
    f.value = value;
    o->gdt.frames.push_back(std::move(f));
    return true;
}

bool check_gdt_text(Check& c, const Record& r)
{
    Object* o = gdt_owner(c, r, NX_gdt_fcf_subtype, "FCF");
    if (o == nullptr) return false;
    const long long location = field(r, "location").integer;
    // This is also what makes the index into appended valid, so it must stay ahead of the access
    // below.
    if (location != NX_GDT_APPENDED_ABOVE && location != NX_GDT_APPENDED_BELOW)
        return fail(c, "bad appended text location");
    std::vector<std::string>& lines = o->gdt.appended[location];
    const std::string& text = field(r, "text").text;
    // The line limit holds for each location by itself, so the lines above do not use up the room
    // of those below.
    if (!gdt_text(text) || lines.size() >= static_cast<size_t>(NX_GDT_APPENDED_LINES_MAX))
        return fail(c, "an appended line too long, or too many");
    lines.push_back(text);
    return true;
}

bool target_kind(long long kind)
{
    return kind == UF_GDT_DATUM_TARGET_POINT_TYPE || kind == UF_GDT_DATUM_TARGET_LINE_TYPE ||
           kind == UF_GDT_DATUM_TARGET_DIA_TYPE || kind == UF_GDT_DATUM_TARGET_RECT_TYPE;
}

// Tests everything before the object is made. A line target needs two different points and the
// other kinds one point with 0 in the second place: 21, 22 suits a line, 21, 21 does not, and 21,
// 0 suits a point target. Whether the ids name smart points is left to target_valid.
bool check_gdt_target(Check& c, const Record& r)
{
    const long long kind = field(r, "kind").integer, number = field(r, "number").integer;
    const long long datum = field(r, "datum").integer;
    const std::vector<long long>& points = field(r, "points").integers;
    const std::vector<double>& sizes = field(r, "sizes").reals;
    std::vector<int> fields;
    const bool line = kind == UF_GDT_DATUM_TARGET_LINE_TYPE;
    if (!target_kind(kind) || !in_range(number, 0, std::numeric_limits<int>::max()) ||
        !in_range(datum, 1, std::numeric_limits<int>::max()) ||
        !in_range(points[0], 1, std::numeric_limits<int>::max()) ||
        !(line ? in_range(points[1], 1, std::numeric_limits<int>::max()) && points[1] != points[0]
               : points[1] == 0) ||
        !all_finite(field(r, "location").reals) || !all_finite(sizes) || sizes[0] < 0 ||
        sizes[1] < 0 || !int_list(field(r, "fields").integers, 4, &fields))
        return fail(c, "bad datum target values");
    Object* o = new_gdt_object(c, r, UF_gdt_type, NX_gdt_target_subtype);
    if (o == nullptr) return false;
    Gdt_Target& t = o->gdt.target;
    t.kind = static_cast<int>(kind);
    t.datum = static_cast<tag_t>(datum);
    t.number = static_cast<int>(number);
    t.points[0] = static_cast<tag_t>(points[0]);
    t.points[1] = static_cast<tag_t>(points[1]);
    std::copy_n(field(r, "location").reals.begin(), 3, t.location);
    std::copy_n(sizes.begin(), 2, t.sizes);
    t.size_fields[0] = fields[0];
    t.size_fields[1] = fields[1];
    t.flag = fields[2];
    t.flag_field = fields[3];
    // The record has no type list, so the target's kind becomes its single entry. types_agree is
    // not run on targets.
    o->gdt.tolerance_types = {t.kind};
    return true;
}

// A smart scalar's or point's context and update option.
bool smart_basis(Check& c, const Record& r, Object* o)
{
    // The context is required and may not be 0, while an update option of 0 is allowed. The
    // callers have made the object by now, so a false from here fails the record after the object
    // was added.
    const long long context = field(r, "context").integer, update = field(r, "update").integer;
    if (!in_range(context, 1, std::numeric_limits<int>::max()) ||
        !in_range(update, 0, std::numeric_limits<int>::max()))
        return fail(c, "bad smart object context or update option");
    o->gdt.context = static_cast<tag_t>(context);
    o->gdt.update_option = static_cast<int>(update);
    return true;
}

// The value is kept as a list of one, the shape add_gdt_records asks for before it writes a
// scalar.
bool check_smart_scalar(Check& c, const Record& r)
{
    const double value = field(r, "value").reals[0];
    if (!std::isfinite(value)) return fail(c, "a smart scalar not finite");
    Object* o = new_gdt_object(c, r, UF_smart_object_type, NX_smart_scalar_subtype);
    if (o == nullptr) return false;
    o->values = {value};
    return smart_basis(c, r, o);
}

// Position and scalars are checked before the object is made, context and update option after it.
// The scalars go into links as file ids, and smart_valid confirms later that each names a smart
// scalar.
bool check_smart_point(Check& c, const Record& r)
{
    const std::vector<double>& at = field(r, "at").reals;
    std::vector<tag_t> scalars;
    if (!all_finite(at) || !id_list(field(r, "scalars").integers, 3, &scalars))
        return fail(c, "bad smart point values");
    Object* o = new_gdt_object(c, r, UF_smart_object_type, NX_smart_point_subtype);
    if (o == nullptr) return false;
    o->values = at;
    o->links = scalars;
    return smart_basis(c, r, o);
}

// The object shown and the face or edge it hangs on must be named, so 0 is refused for both. The
// view may be 0, which instance_valid takes as no view.
bool check_gdt_instance(Check& c, const Record& r)
{
    const long long type = field(r, "type").integer;
    const long long object = field(r, "object").integer, attach = field(r, "attach").integer;
    if ((type != UF_GDT_FCF_INSTANCE && type != UF_GDT_DATUM_INSTANCE) ||
        !in_range(object, 1, std::numeric_limits<int>::max()) ||
        !in_range(attach, 1, std::numeric_limits<int>::max()) ||
        !in_range(field(r, "view").integer, 0, std::numeric_limits<int>::max()) ||
        !all_finite(field(r, "origin").reals) || !all_finite(field(r, "attach_point").reals) ||
        !all_finite(field(r, "wcs_matrix").reals) || !all_finite(field(r, "wcs_origin").reals))
        return fail(c, "bad display instance values");
    // The subtype follows from the instance type in the record, so the two cannot disagree.
    const int subtype =
        type == UF_GDT_FCF_INSTANCE ? NX_GDT_INSTANCE_FCF_SUBTYPE : NX_GDT_INSTANCE_DATUM_SUBTYPE;
    Object* o = new_gdt_object(c, r, UF_gdt_instance_type, subtype);
    if (o == nullptr) return false;
    Gdt_Instance& i = o->gdt.instance;
    i.instance_type = static_cast<int>(type);
    i.object = static_cast<tag_t>(object);
    i.view = static_cast<tag_t>(field(r, "view").integer);
    i.attach = static_cast<tag_t>(attach);
    std::copy_n(field(r, "origin").reals.begin(), 3, i.origin);
    std::copy_n(field(r, "attach_point").reals.begin(), 3, i.attach_point);
    std::copy_n(field(r, "wcs_matrix").reals.begin(), 9, i.wcs_matrix);
    std::copy_n(field(r, "wcs_origin").reals.begin(), 3, i.wcs_origin);
    return true;
}

// What an instance or FCF read before it draws, once; the objects named are checked once every
// object is read (drawn_valid).
bool check_gdt_drawn(Check& c, const Record& r)
{
    size_t index = 0;
    Object* o = owner(c, r, &index);
    if (o == nullptr) return false;
    // Both kinds keep their lists in the same gdt fields, which lets one record serve either. A
    // feature or a target is refused as owner.
    const bool shows = o->type == UF_gdt_instance_type ||
                       (o->type == UF_gdt_type && o->subtype == NX_gdt_fcf_subtype);
    if (!shows) return fail(c, reference_text(o->id) + " names no display instance or FCF");
    // emplace does two jobs: it notes the line, which drawn_valid needs for its message, and its
    // second is false when the id is already there, which is how a repeated record is found.
    if (!c.drawn_lines.emplace(o->id, c.line).second)
        return fail(c, "a second gdt_drawn of " + reference_text(o->id));
    const size_t max = static_cast<size_t>(NX_GDT_DRAWN_MAX);
    Gdt_Data& g = o->gdt;
    if (!id_list(field(r, "curves").integers, max, &g.drawn_curves) ||
        !id_list(field(r, "texts").integers, max, &g.drawn_texts))
        return fail(c, "a bad or overlong list of what a display draws");
    // add_gdt_drawn writes no record for two empty lists, so a saved file does not run into this.
    if (g.drawn_curves.empty() && g.drawn_texts.empty())
        return fail(c, "a gdt_drawn drawing nothing");
    return true;
}

// Everything without a case of its own is read as a display instance. That holds because
// check_datum_record sends only GD&T and smart kinds here; a kind added there needs a case here
// too.
bool check_gdt_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::gdt_feature: return check_gdt_feature(c, r);
    case Kind::gdt_size: return check_gdt_size(c, r);
    case Kind::gdt_directed: return check_gdt_directed(c, r);
    case Kind::gdt_fcf: return check_gdt_fcf(c, r);
    case Kind::gdt_frame: return check_gdt_frame(c, r);
    case Kind::gdt_text: return check_gdt_text(c, r);
    case Kind::gdt_target: return check_gdt_target(c, r);
    case Kind::smart_scalar: return check_smart_scalar(c, r);
    case Kind::smart_point: return check_smart_point(c, r);
    case Kind::gdt_drawn: return check_gdt_drawn(c, r);
    default: return check_gdt_instance(c, r);
    }
}

// --- The late pass.

// The loaded object of a file id, or null.
Object* loaded(Check& c, tag_t id)
{
    // The pointer leads into the object list itself, so it must not be kept while objects are
    // being added. The checks below only read the list.
    const auto it = c.object_of_id.find(id);
    return it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
}

// An id that names nothing gives false just as a wrong type does, so callers need no null test
// first.
bool is_of(Check& c, tag_t id, int type, int subtype)
{
    const Object* o = loaded(c, id);
    return o != nullptr && o->type == type && o->subtype == subtype;
}

bool is_face(Check& c, tag_t id)
{
    return is_of(c, id, UF_solid_type, UF_solid_face_subtype);
}

bool faces_valid(Check& c, const std::vector<tag_t>& faces, const char* what)
{
    for (size_t i = 0; i < faces.size(); ++i) {
        if (!is_face(c, faces[i]))
            return fail(c, reference_text(faces[i]) + " names no face of the " + what);
        // Searches only the entries before i. For 4, 6, 4 the search at i = 2 finds the first 4
        // and the list is refused; at i = 0 the range is empty, and begin equals begin.
        if (std::find(faces.begin(), faces.begin() + static_cast<std::ptrdiff_t>(i), faces[i]) !=
            faces.begin() + static_cast<std::ptrdiff_t>(i))
            return fail(c, std::string("a face twice in the ") + what);
    }
    return true;
}

// The feature of the id when it carries a datum identifier (or, with multiple, is a datum).
const Object* datum_of(Check& c, tag_t id, bool multiple)
{
    const Object* o = loaded(c, id);
    if (o == nullptr || o->type != UF_gdt_type || o->subtype != NX_gdt_feature_subtype)
        return nullptr;
    // Frame references and datum instances pass multiple as true and accept both sorts. Targets
    // and the members of a multiple datum pass false, so one multiple datum cannot be a member of
    // another through its members alone.
    return o->gdt.has_label || (multiple && !o->gdt.members.empty()) ? o : nullptr;
}

// Counted what a feature's types say against what its records and fields hold.
bool types_agree(Check& c, const Object& f, size_t fcfs)
{
    const std::vector<int>& t = f.gdt.tolerance_types;
    auto n = [&t](int type) { return static_cast<size_t>(std::count(t.begin(), t.end(), type)); };
    // A type outside these five is not counted, so known stays below t.size() and the list is
    // refused.
    const size_t known = n(UF_GDT_DATUM_IDENTIFIER_TYPE) + n(UF_GDT_DATUM_MULTIPLE_TYPE) +
                         n(UF_GDT_GEOMETRIC_TOLERANCE_TYPE) + n(UF_GDT_SIZE_TOLERANCE_TYPE) +
                         n(UF_GDT_DIRECTED_DIMENSION_TYPE);
    // The list must name each thing as often as it is there: a labelled feature with two FCFs and
    // a size needs one identifier, two geometric tolerances and one size, four entries in all.
    // Members count once however many there are, and a label together with members is refused.
    if (known != t.size() || n(UF_GDT_GEOMETRIC_TOLERANCE_TYPE) != fcfs ||
        n(UF_GDT_SIZE_TOLERANCE_TYPE) != (f.gdt.has_size ? 1u : 0u) ||
        n(UF_GDT_DIRECTED_DIMENSION_TYPE) != (f.gdt.has_directed ? 1u : 0u) ||
        n(UF_GDT_DATUM_IDENTIFIER_TYPE) != (f.gdt.has_label ? 1u : 0u) ||
        n(UF_GDT_DATUM_MULTIPLE_TYPE) != (f.gdt.members.empty() ? 0u : 1u) ||
        (f.gdt.has_label && !f.gdt.members.empty()))
        return fail(c, "the tolerance types of " + reference_text(f.id) +
                           " disagree with what it carries");
    return true;
}

bool feature_valid(Check& c, const Object& f, size_t fcfs)
{
    const Gdt_Data& g = f.gdt;
    if (!faces_valid(c, g.faces, "tolerance feature")) return false;
    // The feature's own faces were proved to be faces just above, so it is enough that a set's
    // face occurs among them. One face may stand in several sets.
    for (const std::vector<tag_t>& set : g.face_sets)
        for (tag_t face : set)
            if (std::find(g.faces.begin(), g.faces.end(), face) == g.faces.end())
                return fail(c, reference_text(face) + " of a face set is no face of its feature");
    if (g.has_directed && !faces_valid(c, g.directed.origins, "directed dimension")) return false;
    // The count over the whole list must be 1, so a repeated member is refused at its first place
    // already.
    for (size_t i = 0; i < g.members.size(); ++i)
        if (datum_of(c, g.members[i], false) == nullptr ||
            std::count(g.members.begin(), g.members.end(), g.members[i]) != 1)
            return fail(c, reference_text(g.members[i]) + " names no datum identifier, or twice");
    return types_agree(c, f, fcfs);
}

bool fcf_valid(Check& c, const Object& o)
{
    if (!is_of(c, o.gdt.feature, UF_gdt_type, NX_gdt_feature_subtype))
        return fail(c, reference_text(o.gdt.feature) + " names no tolerance feature");
    if (o.gdt.frames.empty()) return fail(c, "an FCF without frames");
    // Absent references are passed over, so a frame need not have any datum.
    for (const Gdt_Frame& f : o.gdt.frames)
        for (const Gdt_Datum_Ref& ref : f.refs)
            if (ref.present && datum_of(c, ref.datum, true) == nullptr)
                return fail(c, reference_text(ref.datum) + " names no datum");
    return true;
}

bool target_valid(Check& c, const Object& o)
{
    const Gdt_Target& t = o.gdt.target;
    if (datum_of(c, t.datum, false) == nullptr)
        return fail(c, reference_text(t.datum) + " names no datum identifier");
    // The second point is empty for every kind but the line target, so an empty slot is not a
    // fault.
    for (tag_t p : t.points)
        if (p != NULL_TAG && !is_of(c, p, UF_smart_object_type, NX_smart_point_subtype))
            return fail(c, reference_text(p) + " names no smart point");
    return true;
}

// Serves scalars and points alike. check_smart_scalar puts nothing in links, so for a scalar only
// the context is looked up, and that may be an object of whatever type.
bool smart_valid(Check& c, const Object& o)
{
    if (loaded(c, o.gdt.context) == nullptr)
        return fail(c, reference_text(o.gdt.context) + " names no object");
    for (tag_t s : o.links)
        if (!is_of(c, s, UF_smart_object_type, NX_smart_scalar_subtype))
            return fail(c, reference_text(s) + " names no smart scalar");
    return true;
}

// An FCF instance names the tolerance feature, not the FCF, so it is valid when at least one FCF
// of the file points to that feature. A datum instance needs the feature to be a datum, single or
// multiple.
bool instance_valid(Check& c, const Object& o, const std::map<tag_t, size_t>& fcfs)
{
    const Gdt_Instance& i = o.gdt.instance;
    const Object* shown = loaded(c, i.object);
    const bool fcf = i.instance_type == UF_GDT_FCF_INSTANCE;
    if (shown == nullptr || shown->type != UF_gdt_type ||
        shown->subtype != NX_gdt_feature_subtype ||
        (fcf ? fcfs.count(i.object) == 0 : datum_of(c, i.object, true) == nullptr))
        return fail(c, reference_text(i.object) + " names nothing the instance can show");
    const Object* a = loaded(c, i.attach);
    if (a == nullptr || a->type != UF_solid_type ||
        (a->subtype != UF_solid_face_subtype && a->subtype != UF_solid_edge_subtype))
        return fail(c, reference_text(i.attach) + " names no face or edge");
    const Object* v = i.view == NULL_TAG ? nullptr : loaded(c, i.view);
    if (i.view != NULL_TAG && (v == nullptr || v->type != UF_view_type))
        return fail(c, reference_text(i.view) + " names no view");
    return true;
}

// What an instance or FCF draws names drawable objects (never itself, which is none); a fault is
// told at its gdt_drawn line.
bool drawn_valid(Check& c, const Object& o)
{
    for (const std::vector<tag_t>* list : {&o.gdt.drawn_curves, &o.gdt.drawn_texts})
        for (tag_t id : *list) {
            const Object* d = loaded(c, id);
            if (d != nullptr && drawable_type(d->type)) continue;
            // Filled lists come from check_gdt_drawn, which notes the line before it fills them,
            // so the entry exists. The message thus points at the gdt_drawn record and not at the
            // object's own.
            c.line = c.drawn_lines[o.id];
            return fail(c, reference_text(id) + " names nothing a display draws");
        }
    return true;
}

// Picks the check by elimination: what is no instance, smart object, FCF or target is taken for a
// feature. This rests on gdt_objects holding only what new_gdt_object made.
bool gdt_object_valid(Check& c, const Object& o, const std::map<tag_t, size_t>& fcfs)
{
    if (o.type == UF_gdt_instance_type) return instance_valid(c, o, fcfs) && drawn_valid(c, o);
    if (o.type == UF_smart_object_type) return smart_valid(c, o);
    if (o.subtype == NX_gdt_fcf_subtype) return fcf_valid(c, o) && drawn_valid(c, o);
    if (o.subtype == NX_gdt_target_subtype) return target_valid(c, o);
    // A feature that no FCF names has no entry in the map, which counts as 0.
    const auto it = fcfs.find(static_cast<tag_t>(o.id));
    return feature_valid(c, o, it == fcfs.end() ? 0 : it->second);
}

} // namespace

// A face container may hold faces only, and the other subtype edges only. Members are looked up by
// file id, so this has to run after all objects are read and before their ids are turned into
// tags.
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
        // Compares with the members before i only, so the second of two equal ids is the one that
        // fails. An empty container passes.
        if (std::find(container.links.begin(), container.links.begin() + i, id) !=
            container.links.begin() + i)
            return fail(c, "a smart container member twice");
    }
    return true;
}

// The entry point for the records of this group. The kinds listed together go on to
// check_gdt_record, which chooses among them again, so a new one has to be added in both places.
bool check_datum_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::smart_container: return check_smart_container(c, r);
    case Kind::dplane: return check_dplane(c, r);
    case Kind::traceline: return check_traceline(c, r);
    case Kind::pmi_object: return check_pmi_object(c, r);
    case Kind::gdt_feature:
    case Kind::gdt_size:
    case Kind::gdt_directed:
    case Kind::gdt_fcf:
    case Kind::gdt_frame:
    case Kind::gdt_text:
    case Kind::gdt_target:
    case Kind::smart_scalar:
    case Kind::smart_point:
    case Kind::gdt_instance:
    case Kind::gdt_drawn: return check_gdt_record(c, r);
    default: return fail(c, std::string("a ") + r.kind->word + " record out of place");
    }
}

bool check_expression_group(Check& c, const Record& r, Object* expression)
{
    expression->group = field(r, "group").text;
    if (!valid_expression_group(expression->group)) return fail(c, "bad expression group");
    // Left out: "Number", kept as none set.
    expression->expression_type = field(r, "type").text;
    // Read from left to right: an empty type passes, a known one passes, and only otherwise is
    // fail() reached, whose false becomes the result.
    return expression->expression_type.empty() ||
           valid_expression_type(expression->expression_type) || fail(c, "bad expression type");
}

bool gdt_objects_valid(Check& c)
{
    // The counts are complete before the first check runs, because both feature_valid and
    // instance_valid depend on them. An FCF with a wrong feature id also adds an entry here, which
    // does no harm as fcf_valid refuses that FCF.
    std::map<tag_t, size_t> fcfs; // a feature's FCFs, by its file id
    for (const auto& [index, line] : c.gdt_objects) {
        const Object& o = c.out->objects[index];
        if (o.type == UF_gdt_type && o.subtype == NX_gdt_fcf_subtype) ++fcfs[o.gdt.feature];
    }
    // What hangs on a feature first, so that a reference gone astray is named as such rather
    // than as the feature's count of what it carries.
    for (const bool features : {false, true})
        for (const auto& [index, line] : c.gdt_objects) {
            const Object& o = c.out->objects[index];
            const bool feature = o.type == UF_gdt_type && o.subtype == NX_gdt_feature_subtype;
            // Set for each object in turn, so that fail() names the line of the record at fault
            // and not the last line read.
            c.line = line;
            // The first round takes everything but features, the second the features. If an FCF
            // names a feature id 40 that does not exist, the first round says so; otherwise the
            // feature it was meant for would be blamed for one FCF too few.
            if (feature == features && !gdt_object_valid(c, o, fcfs)) return false;
        }
    return true;
}

namespace {

// id_of gives 0 for an object that is not written, and such entries are dropped. The result can be
// shorter than tags, so it does not suit lists where the position of an entry has a meaning.
Value id_values(const std::vector<tag_t>& tags, const std::function<long long(tag_t)>& id_of)
{
    Value v;
    for (tag_t t : tags)
        if (const long long id = id_of(t); id != 0) v.integers.push_back(id);
    return v;
}

Value int_values(const std::vector<int>& values)
{
    Value v;
    v.integers.assign(values.begin(), values.end());
    return v;
}

Value real_values(std::vector<double> values)
{
    Value v;
    v.reals = std::move(values);
    return v;
}

Value text_value(const std::string& t)
{
    Value v;
    v.text = t;
    return v;
}

// Yields the part that both size records share, in the order read_size takes it in. The callers
// put the ids in front.
std::vector<Value> size_values(const Gdt_Size& s)
{
    return {integer(s.type), real_values({s.nominal, s.upper, s.lower}),
            int_values({s.field2, s.field4, s.field5, s.field7, s.field8, s.field10}),
            int_values(s.display.values), int_values(s.display.last_values)};
}

// The types the written feature carries: FCFs and a multiple datum's members only as written.
void add_gdt_feature(std::string* out, Store& store, const Object& o,
                     const std::function<long long(tag_t)>& id_of)
{
    const Gdt_Data& g = o.gdt;
    std::vector<tag_t> members;
    for (tag_t m : g.members)
        if (const Object* d = alive_object(store, m); d != nullptr && d->gdt.has_label)
            members.push_back(m);
    const Value origins = id_values(g.directed.origins, id_of);
    // A directed dimension without a size is not written, as check_gdt_directed would refuse it,
    // and neither is one without origins.
    const bool directed = g.has_size && g.has_directed && !origins.integers.empty();
    Value counts, set_faces;
    // Each count is taken after the dropped faces are gone, so counts and faces agree. Sets {11,
    // 12} and {13} with 12 deleted give counts 1, 1 and faces 11, 13. A set that loses all its
    // faces stays, with a count of 0.
    for (const std::vector<tag_t>& set : g.face_sets) {
        const Value ids = id_values(set, id_of);
        counts.integers.push_back(static_cast<long long>(ids.integers.size()));
        set_faces.integers.insert(set_faces.integers.end(), ids.integers.begin(),
                                  ids.integers.end());
    }
    std::vector<int> types;
    // Walks g.fcfs in step with the geometric tolerance entries, the first entry going with the
    // first FCF and so on. With two entries and the first FCF deleted, the first entry is left out
    // and the second kept, so the types match the number of FCFs that types_agree will count.
    size_t fcf = 0;
    for (int t : g.tolerance_types) {
        // An FCF deleted takes its geometric tolerance along.
        if (t == UF_GDT_GEOMETRIC_TOLERANCE_TYPE &&
            (fcf >= g.fcfs.size() || id_of(g.fcfs[fcf++]) == 0))
            continue;
        // Members all gone leave no multiple datum; origins all gone no directed dimension.
        if ((t == UF_GDT_DATUM_MULTIPLE_TYPE && members.empty()) ||
            (t == UF_GDT_DIRECTED_DIMENSION_TYPE && !directed))
            continue;
        types.push_back(t);
    }
    add_record(out, Kind::gdt_feature,
               {integer(o.id), id_values(g.faces, id_of), text_value(g.name),
                text_value(g.description), integer(g.feature_type), integer(g.option),
                int_values(g.display.values), int_values(g.display.last_values), counts, set_faces,
                int_values(types), text_value(g.has_label ? g.label : ""),
                id_values(members, id_of), integer(g.multiple_field2)});
    // Follows the feature's record because a size names its owner, which must have been read
    // before it.
    if (g.has_size) {
        std::vector<Value> v = size_values(g.size);
        v.insert(v.begin(), integer(o.id));
        add_record(out, Kind::gdt_size, std::move(v));
    }
    if (directed) {
        std::vector<Value> v = size_values(g.directed.size);
        // Both go in at the front, so the kind must be inserted first for the id to end up before
        // it. The origins close the record.
        v.insert(v.begin(), integer(g.directed.kind));
        v.insert(v.begin(), integer(o.id));
        v.push_back(origins);
        add_record(out, Kind::gdt_directed, std::move(v));
    }
}

// What an instance or FCF draws, as written: objects not written (deleted, of another part) left
// out, no record when nothing is left.
void add_gdt_drawn(std::string* out, const Object& o, const std::function<long long(tag_t)>& id_of)
{
    const Value curves = id_values(o.gdt.drawn_curves, id_of);
    const Value texts = id_values(o.gdt.drawn_texts, id_of);
    // check_gdt_drawn refuses a record that draws nothing, so writing one would make the file
    // unreadable.
    if (curves.integers.empty() && texts.integers.empty()) return;
    add_record(out, Kind::gdt_drawn, {integer(o.id), curves, texts});
}

// Whether the datum is one as written: an identifier, or a multiple datum with an identifier
// left among its members.
bool datum_written(Store& store, tag_t datum)
{
    // The writer's counterpart of datum_of with multiple set: it works on the tags of the live
    // store instead of file ids, and also asks that a member with a label is still alive.
    const Object* d = alive_object(store, datum);
    if (d == nullptr || d->type != UF_gdt_type || d->subtype != NX_gdt_feature_subtype)
        return false;
    if (d->gdt.has_label) return true;
    return std::any_of(d->gdt.members.begin(), d->gdt.members.end(), [&store](tag_t m) {
        const Object* i = alive_object(store, m);
        return i != nullptr && i->gdt.has_label;
    });
}

void add_gdt_fcf(std::string* out, Store& store, const Object& o,
                 const std::function<long long(tag_t)>& id_of)
{
    // Comes before the frames and texts, which name this FCF as their owner and can be read only
    // after it.
    add_record(out, Kind::gdt_fcf,
               {integer(o.id), integer(id_of(o.gdt.feature)), integer(o.gdt.characteristic)});
    for (const Gdt_Frame& f : o.gdt.frames) {
        Value datums, counts, modifiers;
        for (const Gdt_Datum_Ref& ref : f.refs) {
            // A reference whose datum is gone is left out with its modifiers.
            const long long id =
                ref.present && datum_written(store, ref.datum) ? id_of(ref.datum) : 0;
            // All three places are written even when a datum is gone, so the others keep their
            // rank. If the first has lost its datum and the second is datum 8 with one modifier,
            // the record gets datums 0, 8, 0 and counts 0, 1, 0, which fits the rule in read_refs
            // that an absent reference has no modifiers.
            datums.integers.push_back(id);
            counts.integers.push_back(id == 0 ? 0 : static_cast<long long>(ref.modifiers.size()));
            if (id != 0)
                modifiers.integers.insert(modifiers.integers.end(), ref.modifiers.begin(),
                                          ref.modifiers.end());
        }
        add_record(out, Kind::gdt_frame,
                   {integer(o.id),
                    int_values({f.zone_shape, f.field1, f.field2, f.field4, f.material_modifier}),
                    real_values({f.value}), datums, counts, modifiers, int_values(f.display.values),
                    int_values(f.display.last_values)});
    }
    // Lines go out in stored order within each location, so reading them back restores the same
    // lists.
    for (int location : {NX_GDT_APPENDED_ABOVE, NX_GDT_APPENDED_BELOW})
        for (const std::string& line : o.gdt.appended[location])
            add_record(out, Kind::gdt_text, {integer(o.id), integer(location), text_value(line)});
    add_gdt_drawn(out, o, id_of);
}

void add_gdt_target(std::string* out, const Object& o, const std::function<long long(tag_t)>& id_of)
{
    const Gdt_Target& t = o.gdt.target;
    Value points;
    // Both places are written as they are, without the dropping that id_values does, since the
    // first and second point must keep their positions.
    points.integers = {id_of(t.points[0]), id_of(t.points[1])};
    add_record(out, Kind::gdt_target,
               {integer(o.id), integer(t.kind), integer(id_of(t.datum)), integer(t.number), points,
                real_values({t.location[0], t.location[1], t.location[2]}),
                real_values({t.sizes[0], t.sizes[1]}),
                int_values({t.size_fields[0], t.size_fields[1], t.flag, t.flag_field})});
}

void add_gdt_instance(std::string* out, const Object& o,
                      const std::function<long long(tag_t)>& id_of)
{
    const Gdt_Instance& i = o.gdt.instance;
    // Braces around two pointers choose the range constructor of vector, so origin yields three
    // numbers and wcs_matrix nine. Braces around plain doubles, as for the sizes of a target, list
    // the values themselves.
    add_record(out, Kind::gdt_instance,
               {integer(o.id), integer(i.instance_type), integer(id_of(i.object)),
                integer(id_of(i.view)), integer(id_of(i.attach)),
                real_values({i.origin, i.origin + 3}),
                real_values({i.attach_point, i.attach_point + 3}),
                real_values({i.wcs_matrix, i.wcs_matrix + 9}),
                real_values({i.wcs_origin, i.wcs_origin + 3})});
    add_gdt_drawn(out, o, id_of);
}

} // namespace

// The conditions exclude one another, so an object goes into one branch at most and other types
// write nothing. Smart objects are written only with the number of values their record holds, one
// for a scalar and three for a point.
void add_gdt_records(std::string* out, Store& store, const Object& o,
                     const std::function<long long(tag_t)>& id_of)
{
    if (o.type == UF_gdt_type && o.subtype == NX_gdt_feature_subtype)
        add_gdt_feature(out, store, o, id_of);
    if (o.type == UF_gdt_type && o.subtype == NX_gdt_fcf_subtype) add_gdt_fcf(out, store, o, id_of);
    if (o.type == UF_gdt_type && o.subtype == NX_gdt_target_subtype) add_gdt_target(out, o, id_of);
    if (o.type == UF_gdt_instance_type) add_gdt_instance(out, o, id_of);
    if (o.type == UF_smart_object_type && o.subtype == NX_smart_scalar_subtype &&
        o.values.size() == 1)
        add_record(out, Kind::smart_scalar,
                   {integer(o.id), real_values(o.values), integer(id_of(o.gdt.context)),
                    integer(o.gdt.update_option)});
    if (o.type == UF_smart_object_type && o.subtype == NX_smart_point_subtype &&
        o.values.size() == 3)
        add_record(out, Kind::smart_point,
                   {integer(o.id), id_values(o.links, id_of), real_values(o.values),
                    integer(id_of(o.gdt.context)), integer(o.gdt.update_option)});
}

// Turns the file ids in an object's gdt data into tags of the store. It may run only once for an
// object: afterwards the fields hold tags, and a second run would look those up as if they were
// ids.
void resolve_gdt_links(Object& placed, std::map<int, tag_t>& tag_of_id)
{
    const bool gdt =
        placed.type == UF_gdt_type || placed.type == UF_gdt_instance_type ||
        (placed.type == UF_smart_object_type &&
         (placed.subtype == NX_smart_scalar_subtype || placed.subtype == NX_smart_point_subtype));
    if (!gdt) return;
    auto resolve = [&tag_of_id](tag_t& t) {
        // An empty reference stays empty. operator[] would add a zero tag for an id it does not
        // know, so the map must be complete and the ids checked before this runs.
        if (t != NULL_TAG) t = tag_of_id[static_cast<int>(t)];
    };
    Gdt_Data& g = placed.gdt;
    for (tag_t& t : g.faces) resolve(t);
    for (std::vector<tag_t>& set : g.face_sets)
        for (tag_t& t : set) resolve(t);
    for (tag_t& t : g.directed.origins) resolve(t);
    for (tag_t& t : g.members) resolve(t);
    for (Gdt_Frame& f : g.frames)
        for (Gdt_Datum_Ref& ref : f.refs) resolve(ref.datum);
    for (std::vector<tag_t>* drawn : {&g.drawn_curves, &g.drawn_texts})
        for (tag_t& t : *drawn) resolve(t);
    // Every kind of object goes through all these fields, so those its kind does not use must be
    // NULL_TAG for resolve to pass over them.
    for (tag_t* t : {&g.feature, &g.target.datum, &g.target.points[0], &g.target.points[1],
                     &g.instance.object, &g.instance.view, &g.instance.attach, &g.context})
        resolve(*t);
}

// Builds the lists that lead back from a feature to its FCFs, targets and instances out of the
// references they hold. Those must be tags by now, so resolve_gdt_links comes first. It appends
// without clearing, so a second run on the same part would enter everything twice.
void link_gdt_objects(Store& store, const Part& part)
{
    for (tag_t t : part.objects) {
        const Object& o = store.objects[t];
        Object* owner = nullptr;
        if (o.type == UF_gdt_type && o.subtype == NX_gdt_fcf_subtype)
            if ((owner = find_object(store, o.gdt.feature)) != nullptr)
                owner->gdt.fcfs.push_back(t);
        if (o.type == UF_gdt_type && o.subtype == NX_gdt_target_subtype)
            if ((owner = find_object(store, o.gdt.target.datum)) != nullptr)
                owner->gdt.targets.push_back(t);
        if (o.type == UF_gdt_instance_type)
            if ((owner = find_object(store, o.gdt.instance.object)) != nullptr)
                owner->gdt.instances.push_back(t);
    }
}

// Tells whether what the object depends on is still there, so that its record would be accepted on
// reading. The longest chain is a target at depth 0, its point at 1 and the point's scalar at 2.
// What has no case below, such as a feature, gives true.
bool gdt_written(Store& store, const Object& o, int depth)
{
    auto alive_one = [&store](tag_t t) { return alive_object(store, t) != nullptr; };
    // A smart point over scalars over a context: never deeper than that.
    if (depth > 2) return false;
    if (o.type == UF_gdt_type && o.subtype == NX_gdt_fcf_subtype) return alive_one(o.gdt.feature);
    if (o.type == UF_gdt_type && o.subtype == NX_gdt_target_subtype) {
        const Gdt_Target& t = o.gdt.target;
        const Object* d = alive_object(store, t.datum);
        if (d == nullptr || !d->gdt.has_label) return false;
        for (tag_t p : t.points) {
            const Object* point = alive_object(store, p);
            // An unused second point does not count against the target, but a point that was set
            // and is gone does, and so does one whose own scalars or context are gone.
            if (p != NULL_TAG && (point == nullptr || !gdt_written(store, *point, depth + 1)))
                return false;
        }
        return true;
    }
    if (o.type == UF_smart_object_type && o.subtype == NX_smart_point_subtype) {
        // All three scalars must be present and alive; a point that has lost one is not written
        // with the remaining two.
        if (o.links.size() != 3 || !alive_one(o.gdt.context)) return false;
        return std::all_of(o.links.begin(), o.links.end(), [&](tag_t s) {
            const Object* scalar = alive_object(store, s);
            return scalar != nullptr && gdt_written(store, *scalar, depth + 1);
        });
    }
    if (o.type == UF_smart_object_type && o.subtype == NX_smart_scalar_subtype)
        return alive_one(o.gdt.context);
    if (o.type == UF_gdt_instance_type) {
        const Object* shown = alive_object(store, o.gdt.instance.object);
        if (shown == nullptr || !alive_one(o.gdt.instance.attach)) return false;
        // A datum instance falls away with the label of its datum, or with the last labelled
        // member of a multiple one, even if the feature itself lives on.
        if (o.gdt.instance.instance_type != UF_GDT_FCF_INSTANCE)
            return datum_written(store, shown->tag);
        // The instance names the feature, so one live FCF on it is enough to keep the instance.
        return std::any_of(shown->gdt.fcfs.begin(), shown->gdt.fcfs.end(), alive_one);
    }
    return true;
}

} // namespace nx::qprt
