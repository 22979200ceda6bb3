// The records of direction objects, sections (their rules, inputs and output objects) and the
// extrude feature as data's data: written with their objects, the rules' records checked once
// every object is read (they name objects anywhere in the file), made tags at commit.
#include "platform/nx/core/rules.h"
#include "platform/nx/core/section_rules.h"
#include "platform/nx/part/qprt_check.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace nx::qprt {

namespace {

// Copies n doubles starting at v, so a single field can be passed by its address with n 1, as
// add_section does with the two tolerances. At least n values must be readable there.
Value reals_value(const double* v, std::size_t n)
{
    return Value{0, {}, std::vector<double>(v, v + n), {}};
}

Value text_value(const std::string& t)
{
    return Value{0, {}, {}, t};
}

// --- Writing.

// The written ids of a list's objects, those not written left out.
Value list_value(const std::vector<tag_t>& tags, const std::function<long long(tag_t)>& id_of)
{
    Value v;
    for (tag_t t : tags)
        if (const long long id = id_of(t); id != 0) v.integers.push_back(id);
    return v;
}

// An input and its nested rules, one record each, depth first.
void add_input(std::string* out, long long owner, const Section_Input& in, int depth,
               const std::function<long long(tag_t)>& id_of)
{
    // Both list slots go into the record whatever the type. A slot the input does not use stays
    // empty, and input_fields refuses ids in a list the type does not have.
    Value lists[2], tags, flags;
    for (std::size_t k = 0; k < in.lists.size() && k < 2; ++k)
        lists[k] = list_value(in.lists[k], id_of);
    // Unlike the lists, an object that is not written keeps its place here as 0. The reader
    // matches each tag by position against the type's shape and wants the exact count, so leaving
    // one out would shift the rest.
    for (tag_t t : in.tags) tags.integers.push_back(id_of(t));
    for (int f : in.flags) flags.integers.push_back(f);
    add_record(out, Kind::section_input,
               {integer(owner), integer(depth), integer(in.type), lists[0], lists[1], tags, flags,
                reals_value(in.reals.data(), in.reals.size())});
    // Nested records must follow their parent at once, since the file holds only a depth and no
    // parent id. Depths 1, 2, 2, 1 read back as one input with two nested ones, then a second
    // input.
    for (const Section_Input& nested : in.nested) add_input(out, owner, nested, depth + 1, id_of);
}

// Writes the section, then each rule followed by its own inputs and outputs. Inputs and outputs
// carry the section's id but no rule number, and the reader gives them to the last rule read, so
// this order must stay.
void add_section(std::string* out, const Object& o, const std::function<long long(tag_t)>& id_of)
{
    const Section_Data& d = o.section;
    add_record(out, Kind::section,
               {integer(o.id), integer(id_of(d.starting_object)), reals_value(d.starting_point, 3),
                reals_value(d.direction, 3)});
    for (const Section_Rule& rule : d.rules) {
        add_record(out, Kind::section_rule,
                   {integer(o.id), reals_value(&rule.chaining_tolerance, 1),
                    reals_value(&rule.distance_tolerance, 1), integer(id_of(rule.start_connector)),
                    integer(id_of(rule.end_connector)), reals_value(rule.help_point, 3),
                    reals_value(rule.intersection_points, 6)});
        for (const Section_Input& in : rule.inputs) add_input(out, o.id, in, 1, id_of);
        for (const Section_Output& s : rule.outputs) {
            const long long object = id_of(s.object);
            if (object == 0) continue; // gone with its object
            add_record(out, Kind::section_output,
                       {integer(o.id), integer(object), integer(id_of(s.start_connected)),
                        reals_value(s.start_point, 3), integer(id_of(s.end_connected)),
                        reals_value(s.end_point, 3)});
        }
    }
}

// The face labels whose face objects of the body are written (a label no written face carries
// would refuse the file).
Value written_face_labels(Store& store, const Object& feature,
                          const std::function<long long(tag_t)>& id_of)
{
    Value v;
    const Object* body = find_object(store, feature.reference);
    if (body == nullptr) return v;
    // The labels keep their order in face_labels. The break after the first matching face writes a
    // label once even if several faces of the body carry it, as extrude_faces refuses a label that
    // comes twice.
    for (int label : feature.model.face_labels)
        for (tag_t t : body->links)
            if (const Object* f = find_object(store, t); f != nullptr && is_topology(*f) &&
                                                         f->subtype == UF_solid_face_subtype &&
                                                         f->label == label && id_of(t) != 0) {
                v.integers.push_back(label);
                break;
            }
    return v;
}

void add_extrude(std::string* out, Store& store, const Object& o,
                 const std::function<long long(tag_t)>& id_of)
{
    const Extrude_Data& d = o.extrude;
    // The values go into the record by position while late_extrude reads them by name, so this
    // order has to agree with the field order of extrude_data. The texts come after the absent
    // bits and the face labels last.
    std::vector<Value> values = {integer(o.id),
                                 integer(id_of(d.section)),
                                 integer(id_of(d.direction)),
                                 Value{0, {d.start_type, d.end_type}, {}, {}},
                                 integer(d.taper_type),
                                 integer(d.offset_flag),
                                 integer(d.absent)};
    for (const std::string& t : d.texts) values.push_back(text_value(t));
    values.push_back(written_face_labels(store, o, id_of));
    add_record(out, Kind::extrude_data, std::move(values));
}

// --- Loading.

const Object* file_object(const Check& c, long long id)
{
    // Looking up with find leaves object_of_id unchanged for an unknown id, which gives null.
    // Callers turn that null into an error naming the id.
    const auto it = c.object_of_id.find(id);
    return it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
}

bool is_topology_of(const Object& o, int subtype)
{
    return o.type == UF_solid_type && o.subtype == subtype;
}

bool is_curve_of_file(const Object& o)
{
    // An edge counts as a curve here, so wherever a curve is accepted an edge of a body is too.
    return o.type == UF_line_type || o.type == UF_circle_type || o.type == UF_conic_type ||
           o.type == UF_spline_type || is_topology_of(o, UF_solid_edge_subtype);
}

bool takes(const Object& o, Section_Object kind)
{
    // A Section_Object value with no case here ends at the false below, so a new kind has to be
    // added to this switch before an input naming it can load.
    switch (kind) {
    case Section_Object::edge: return is_topology_of(o, UF_solid_edge_subtype);
    case Section_Object::face: return is_topology_of(o, UF_solid_face_subtype);
    case Section_Object::feature: return o.type == UF_feature_type;
    case Section_Object::body: return is_topology_of(o, UF_solid_body_subtype);
    case Section_Object::curve: return is_curve_of_file(o);
    case Section_Object::face_or_feature:
        return o.type == UF_feature_type || is_topology_of(o, UF_solid_face_subtype);
    }
    return false;
}

// A point, curve or edge of the file (output objects, connectors, the starting object); 0 none
// when optional.
bool output_object(Check& c, long long id, bool optional)
{
    // 0 passes before any lookup, but only where the reference is optional. Otherwise it fails the
    // id > 0 test below, as a negative id does.
    if (id == 0 && optional) return true;
    const Object* o = file_object(c, id);
    return (id > 0 && o != nullptr && (o->type == UF_point_type || is_curve_of_file(*o))) ||
           fail(c, reference_text(id) + " names no point, curve or edge");
}

bool finite_reals(const std::vector<double>& v)
{
    // An empty vector passes, so this says nothing about how many values there are. Callers that
    // index or copy into fixed arrays depend on the record's field having the right count already.
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// How far a direction's length may be from 1 (written "%.17g" from a unit vector).
constexpr double unit_length_tolerance = 1e-9;

bool check_direction(Check& c, const Record& r)
{
    const std::vector<double>& v = field(r, "vector").reals;
    const double length = std::hypot(v[0], v[1], v[2]);
    // The comparison is negated so that a NaN length fails too, since NaN is never less than the
    // tolerance. A length of 1.0000000005 is off by 5e-10 and passes, one of 1.00001 does not.
    if (!finite_reals(v) || !(std::fabs(length - 1) < unit_length_tolerance))
        return fail(c, "bad direction");
    Object* o = new_object(c, r, UF_smart_object_type, NX_direction_subtype);
    if (o == nullptr) return false;
    o->values = v;
    return true;
}

// Handles a section in two steps: the object is made now, so that later records can find it as
// their owner, and the record is queued for late_section to check its starting object.
bool check_section(Check& c, const Record& r)
{
    const std::vector<double>& point = field(r, "point").reals;
    const std::vector<double>& direction = field(r, "direction").reals;
    // Only finiteness is asked of the direction here. Its length is not looked at, unlike that of
    // a direction object in check_direction.
    if (!finite_reals(point) || !finite_reals(direction)) return fail(c, "bad section point");
    Object* o = new_object(c, r, NX_section_type, NX_section_subtype);
    if (o == nullptr) return false;
    // The starting object is checked with the rules, once every object is read.
    o->section.starting_object = static_cast<tag_t>(field(r, "starting").integer);
    // The arrays hold three values each, so the fields must bring exactly three. starting_object
    // above holds a file id, not a tag, until resolve_section_links replaces it.
    std::copy(point.begin(), point.end(), o->section.starting_point);
    std::copy(direction.begin(), direction.end(), o->section.direction);
    c.late.push_back(r);
    // The queued copy takes the line being read now, because c.line will have moved on by the time
    // the late checks run.
    c.late.back().line = c.line;
    return true;
}

// The section the record is of; null with the error.
Object* section_of(Check& c, const Record& r)
{
    return owner_of_type(c, r, NX_section_type, "section");
}

// The section record itself, late only for its starting object.
bool late_section(Check& c, const Record& r)
{
    return output_object(c, field(r, "starting").integer, true);
}

// Appends the rule to its section, which makes it the one that late_input and late_output fill
// until the next rule arrives. The queued records must therefore be handled in file order.
bool late_rule(Check& c, const Record& r)
{
    Object* s = section_of(c, r);
    if (s == nullptr) return false;
    Section_Rule rule;
    rule.chaining_tolerance = field(r, "chaining").reals[0];
    rule.distance_tolerance = field(r, "distance").reals[0];
    const long long start = field(r, "start_connector").integer;
    const long long end = field(r, "end_connector").integer;
    if (!output_object(c, start, true) || !output_object(c, end, true)) return false;
    rule.start_connector = static_cast<tag_t>(start);
    rule.end_connector = static_cast<tag_t>(end);
    const std::vector<double>& help = field(r, "help").reals;
    const std::vector<double>& cuts = field(r, "intersections").reals;
    std::copy(help.begin(), help.end(), rule.help_point);
    std::copy(cuts.begin(), cuts.end(), rule.intersection_points);
    // The rule has no inputs or outputs yet at this point, so this check can judge only its own
    // fields. What is attached later is checked record by record.
    if (!valid_section_rule(rule)) return fail(c, "bad section rule");
    // The size is tested before the push, so a section can hold exactly NX_SECTION_ITEMS_MAX rules
    // and the next one is refused.
    if (s->section.rules.size() >= static_cast<std::size_t>(NX_SECTION_ITEMS_MAX))
        return fail(c, "too many section rules");
    s->section.rules.push_back(std::move(rule));
    return true;
}

// The ids into tags still file ids, each naming an object the kind takes (0 only where
// optional); false with the error.
bool take_ids(Check& c, const std::vector<long long>& ids, Section_Object kind, bool optional,
              std::vector<tag_t>* out)
{
    // Ids are appended and out is not cleared, which lets input_fields call this once per tag on
    // the same vector. An accepted 0 is appended as well, so that the positions stay right. After
    // a failure out may be partly filled.
    for (long long id : ids) {
        const Object* o = id > 0 ? file_object(c, id) : nullptr;
        if (!(id == 0 && optional) && (o == nullptr || !takes(*o, kind)))
            return fail(c, reference_text(id) + " names no object its section input takes");
        out->push_back(static_cast<tag_t>(id));
    }
    return true;
}

// The input's fields as its type's shape lays them out; false with the error.
bool input_fields(Check& c, const Record& r, Section_Input* in)
{
    const Section_Input_Shape shape = section_input_shape(in->type);
    const char* list_keys[2] = {"list1", "list2"};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::vector<long long>& ids = field(r, list_keys[k]).integers;
        // A list beyond the type's count must be empty in the record and gets no entry in the
        // input, so in->lists ends up with exactly list_count lists, some of them possibly empty.
        if (k >= shape.list_count) {
            if (!ids.empty()) return fail(c, "a section input list its type has none of");
            continue;
        }
        if (ids.size() > static_cast<std::size_t>(NX_SECTION_ITEMS_MAX))
            return fail(c, "a section input list too long");
        in->lists.emplace_back();
        // 0 is not accepted inside a list, because the writer drops unwritten objects there.
        // resolve_input relies on this and looks up each list id without testing for 0.
        if (!take_ids(c, ids, shape.lists[k], false, &in->lists.back())) return false;
    }
    const std::vector<long long>& tags = field(r, "tags").integers;
    if (tags.size() != shape.tag_count) return fail(c, "section input objects not its type's");
    // Tags go through one at a time because each position has its own kind in the shape. 0 is
    // allowed, as the writer puts it for an object that was not written.
    for (std::size_t k = 0; k < tags.size(); ++k)
        if (!take_ids(c, {tags[k]}, shape.tags[k], true, &in->tags)) return false;
    // The number of flags and reals is not compared with the shape here. late_input passes the
    // filled input on to valid_section_input afterwards.
    for (long long f : field(r, "flags").integers) {
        if (f != 0 && f != 1) return fail(c, "a section input logical not 0 or 1");
        in->flags.push_back(static_cast<int>(f));
    }
    in->reals = field(r, "reals").reals;
    return true;
}

// The input a nested rule of the depth goes into (the last one at the depth above); null when
// there is none.
Section_Input* nesting_input(Section_Rule& rule, long long depth)
{
    if (rule.inputs.empty()) return nullptr;
    Section_Input* p = &rule.inputs.back();
    // Follows the last input at each level down to depth - 1. For depth 2 the loop does not run
    // and the rule's last input is the parent; for depth 3 it runs once and gives that input's
    // last nested one.
    for (long long d = 2; d < depth; ++d) {
        if (p->nested.empty()) return nullptr;
        p = &p->nested.back();
    }
    return p;
}

// Builds the input completely before looking for its place, so a refused record leaves the rule
// unchanged. Parents are found by position, which makes the order of the queued records matter
// here as well.
bool late_input(Check& c, const Record& r)
{
    Object* s = section_of(c, r);
    if (s == nullptr) return false;
    if (s->section.rules.empty()) return fail(c, "a section_input before its rule");
    Section_Rule& rule = s->section.rules.back();
    const long long depth = field(r, "depth").integer, type = field(r, "type").integer;
    if (depth < 1 || depth > NX_SECTION_NESTING_MAX) return fail(c, "bad section input depth");
    // The range is tested on the long long, before the cast to int could change the value.
    if (type < 0 || type > INT_MAX) return fail(c, "bad section input type");
    Section_Input in;
    in.type = static_cast<int>(type);
    if (!input_fields(c, r, &in)) return false;
    // Nested inputs are not attached yet. Each one gets its own call here with its own depth when
    // its record comes.
    if (!valid_section_input(in, static_cast<int>(depth))) return fail(c, "bad section input");
    std::vector<Section_Input>* into = &rule.inputs;
    if (depth > 1) {
        Section_Input* parent = nesting_input(rule, depth);
        // A depth that skips a level finds no parent: depth 3 straight after a depth 1 input that
        // has nothing nested gives null. A parent whose type does not nest is refused too.
        if (parent == nullptr || !section_input_shape(parent->type).nests)
            return fail(c, "a nested section input with no input to nest in");
        into = &parent->nested;
    }
    // The limit holds for each list by itself, either the rule's own inputs or those nested in one
    // parent, and not for the rule's total.
    if (into->size() >= static_cast<std::size_t>(NX_SECTION_ITEMS_MAX))
        return fail(c, "too many section inputs");
    into->push_back(std::move(in));
    return true;
}

bool late_output(Check& c, const Record& r)
{
    Object* s = section_of(c, r);
    if (s == nullptr) return false;
    if (s->section.rules.empty()) return fail(c, "a section_output before its rule");
    Section_Rule& rule = s->section.rules.back();
    Section_Output out;
    const long long object = field(r, "object").integer;
    const long long start = field(r, "start_connected").integer;
    const long long end = field(r, "end_connected").integer;
    // The output object itself must be there, while either connected object may be 0. The writer
    // skips an output whose object is not written but writes 0 for a missing connection.
    if (!output_object(c, object, false) || !output_object(c, start, true) ||
        !output_object(c, end, true))
        return false;
    out.object = static_cast<tag_t>(object);
    out.start_connected = static_cast<tag_t>(start);
    out.end_connected = static_cast<tag_t>(end);
    const std::vector<double>& a = field(r, "start").reals;
    const std::vector<double>& b = field(r, "end").reals;
    if (!finite_reals(a) || !finite_reals(b)) return fail(c, "bad section output point");
    std::copy(a.begin(), a.end(), out.start_point);
    std::copy(b.begin(), b.end(), out.end_point);
    if (rule.outputs.size() >= static_cast<std::size_t>(NX_SECTION_ITEMS_MAX))
        return fail(c, "too many section output objects");
    rule.outputs.push_back(out);
    return true;
}

// An optional reference to an object of the type and subtype; false with the error.
bool optional_of_type(Check& c, long long id, int type, int subtype, const char* what)
{
    const Object* o = id == 0 ? nullptr : file_object(c, id);
    // 0 means no reference and passes. Any other id must match both type and subtype, so a smart
    // object of another subtype is not taken as a direction.
    return id == 0 || (o != nullptr && o->type == type && o->subtype == subtype) ||
           fail(c, reference_text(id) + " names no " + what);
}

bool extrude_types(Check& c, const Record& r, Extrude_Data* d)
{
    const std::vector<long long>& limits = field(r, "limits").integers;
    const long long taper = field(r, "taper_type").integer;
    const long long offset = field(r, "offset").integer;
    const long long absent = field(r, "absent").integer;
    for (long long t : limits)
        if (t < NX_EXTRUDE_LIMIT_VALUE || t > NX_EXTRUDE_LIMIT_TYPE_MAX)
            return fail(c, "bad extrude limit type");
    if (taper < NX_EXTRUDE_TAPER_NONE || taper > NX_EXTRUDE_TAPER_TYPE_MAX)
        return fail(c, "bad extrude taper type");
    if (offset != 0 && offset != 1) return fail(c, "bad extrude offset flag");
    // absent holds one bit per text, so the valid range follows from the number of texts: with
    // five, 1 << 5 is 32 and the values 0 to 31 pass.
    if (absent < 0 || absent >= (1 << extrude_text_count))
        return fail(c, "bad extrude absent bits");
    d->start_type = static_cast<int>(limits[0]);
    d->end_type = static_cast<int>(limits[1]);
    d->taper_type = static_cast<int>(taper);
    d->offset_flag = static_cast<int>(offset);
    d->absent = static_cast<int>(absent);
    return true;
}

bool extrude_texts(Check& c, const Record& r, Extrude_Data* d)
{
    // The place of a key here is also its bit in absent and its index in texts, and add_extrude
    // writes the texts in that index order. Reordering the keys would change what stored bits
    // mean.
    const char* keys[extrude_text_count] = {"start", "end", "start_offset", "end_offset", "taper"};
    for (int k = 0; k < extrude_text_count; ++k) {
        d->texts[k] = field(r, keys[k]).text;
        if (!fits_expression_buffer(d->texts[k])) return fail(c, "an extrude text too long");
        // With absent 20, bits 2 and 4 are set, so start_offset and taper must be empty. An empty
        // text whose bit is clear is accepted, which keeps empty apart from absent. absent must
        // already be set by extrude_types.
        if ((d->absent & (1 << k)) != 0 && !d->texts[k].empty())
            return fail(c, "an absent extrude text that is not empty");
    }
    return true;
}

// The labels of faces of the feature's body, each once.
bool extrude_faces(Check& c, const Record& r, const Object& f, std::vector<int>* labels)
{
    for (long long label : field(r, "faces").integers) {
        // Labels are looked up by body, face subtype and label together, so a face of another body
        // with the same label does not count. A feature without a body can have no labels at all.
        if (label < 1 || label > INT_MAX ||
            c.labels.count({static_cast<long long>(f.reference), UF_solid_face_subtype, label}) ==
                0 ||
            f.reference == NULL_TAG)
            return fail(c, "an extrude face label that no face of its body carries");
        if (std::find(labels->begin(), labels->end(), label) != labels->end())
            return fail(c, "an extrude face label twice");
        labels->push_back(static_cast<int>(label));
    }
    return true;
}

bool late_extrude(Check& c, const Record& r)
{
    Object* f = owner_of_type(c, r, UF_feature_type, "feature");
    if (f == nullptr) return false;
    // This matches the writer, which gives extrude data only to features that are not modelled.
    if (f->text != NX_FEATURE_EXTRUDE || f->model.modelled)
        return fail(c, "extrude_data of a feature that is no EXTRUDE as data");
    // kept doubles as the mark that a record was already taken, so it is set only once everything
    // else has passed.
    if (f->extrude.kept) return fail(c, "a second extrude_data of the feature");
    Extrude_Data d;
    const long long section = field(r, "section").integer;
    const long long direction = field(r, "direction").integer;
    if (!optional_of_type(c, section, NX_section_type, NX_section_subtype, "section") ||
        !optional_of_type(c, direction, UF_smart_object_type, NX_direction_subtype, "direction"))
        return false;
    std::vector<int> labels;
    // The order matters: extrude_texts reads the absent bits that extrude_types stores. All of
    // them fill locals, so a failed record leaves the feature as it was.
    if (!extrude_types(c, r, &d) || !extrude_texts(c, r, &d) || !extrude_faces(c, r, *f, &labels))
        return false;
    d.section = static_cast<tag_t>(section);
    d.direction = static_cast<tag_t>(direction);
    d.kept = true;
    f->extrude = std::move(d);
    f->model.face_labels = std::move(labels);
    return true;
}

// Replaces file ids by tags in place, through all nested levels. Only the tags can be 0 and are
// tested for it; without the test the lookup would add an entry for id 0 to the map.
void resolve_input(Section_Input& in, std::map<int, tag_t>& tag_of_id)
{
    for (std::vector<tag_t>& list : in.lists)
        for (tag_t& t : list) t = tag_of_id[static_cast<int>(t)];
    for (tag_t& t : in.tags)
        if (t != NULL_TAG) t = tag_of_id[static_cast<int>(t)];
    for (Section_Input& nested : in.nested) resolve_input(nested, tag_of_id);
}

} // namespace

// Writes the records that belong to one object, and nothing for an object that meets none of the
// conditions. A direction is written only when it has its three values.
void add_section_records(std::string* out, Store& store, const Object& o,
                         const std::function<long long(tag_t)>& id_of)
{
    if (o.type == UF_smart_object_type && o.subtype == NX_direction_subtype && o.values.size() == 3)
        add_record(out, Kind::direction, {integer(o.id), reals_value(o.values.data(), 3)});
    if (o.type == NX_section_type) add_section(out, o, id_of);
    if (o.type == UF_feature_type && o.extrude.kept && !o.model.modelled)
        add_extrude(out, store, o, id_of);
}

bool check_section_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::direction: return check_direction(c, r);
    case Kind::section: return check_section(c, r);
    // Rules, inputs, outputs and extrude data wait as they are, since they may name objects that
    // come later in the file. A direction names none and is finished at once.
    default:
        c.late.push_back(r);
        c.late.back().line = c.line;
        return true;
    }
}

// Runs on the queued records once all objects are known. They must come in the order they were
// queued, because rules, inputs and outputs are tied together only by what came before them.
bool late_section_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::section: return late_section(c, r);
    case Kind::section_rule: return late_rule(c, r);
    case Kind::section_input: return late_input(c, r);
    case Kind::section_output: return late_output(c, r);
    case Kind::extrude_data: return late_extrude(c, r);
    default: return true;
    }
}

// Call this once per placed object: the same fields hold file ids before and tags after, so a
// second run would look tags up as if they were ids. The map must already hold each object
// referred to.
void resolve_section_links(Object& placed, std::map<int, tag_t>& tag_of_id)
{
    const auto resolve = [&tag_of_id](tag_t& t) {
        if (t != NULL_TAG) t = tag_of_id[static_cast<int>(t)];
    };
    Section_Data& s = placed.section;
    resolve(s.starting_object);
    for (Section_Rule& rule : s.rules) {
        resolve(rule.start_connector);
        resolve(rule.end_connector);
        for (Section_Input& in : rule.inputs) resolve_input(in, tag_of_id);
        for (Section_Output& o : rule.outputs) {
            resolve(o.object);
            resolve(o.start_connected);
            resolve(o.end_connected);
        }
    }
    resolve(placed.extrude.section);
    resolve(placed.extrude.direction);
}

} // namespace nx::qprt
