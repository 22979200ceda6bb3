// Sketches in the part file: a sketch's placement, preferences, members and feature; each
// constraint's geometries or each dimension's objects, origin and expression; the moved order
// of features. Every id is checked once all objects are read; a dangling one names its line.
#include "platform/nx/part/qprt_sketches.h"

#include "platform/nx/core/part_settings.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>

namespace nx::qprt {

namespace {

// Turns tags into file ids. A tag without a live object becomes 0 instead of being left out, so
// the list keeps its length and entry i still lines up with entry i of the vertex, help or assoc
// lists written beside it.
Value ids_of(Store& store, const std::vector<tag_t>& tags)
{
    Value v;
    for (tag_t t : tags) {
        const Object* o = alive_object(store, t);
        v.integers.push_back(o == nullptr ? 0 : o->id);
    }
    return v;
}

// The single form of ids_of: the id of the live object, or 0 when there is none.
Value id_of(Store& store, tag_t t)
{
    const Object* o = alive_object(store, t);
    return integer(o == nullptr ? 0 : o->id);
}

// Copies the n values, so the returned Value does not depend on the caller's array; n of 0 gives
// an empty list.
Value reals_of(const double* v, size_t n)
{
    Value out;
    out.reals.assign(v, v + n);
    return out;
}

Value ints_of(std::vector<long long> v)
{
    Value out;
    out.integers = std::move(v);
    return out;
}

// The sketch's constraint list is not written. Each constraint or dimension record names its
// sketch instead, and late_owner rebuilds the list from those names. The values go in by position
// while first_sketch and late_sketch read them by field name, so their order here must stay that
// of the record kind.
void add_sketch(std::string* out, Store& store, const Object& o)
{
    const Sketch_Data& s = o.sketch;
    add_record(out, Kind::sketch,
               {integer(o.id), reals_of(s.matrix, 9), reals_of(s.preferences, NX_SKET_PREFERENCES),
                ids_of(store, s.members), id_of(store, o.reference), integer(s.evaluated ? 1 : 0)});
    // The subtype record must follow the sketch record, because check_sketch_subtype looks for a
    // sketch already read. A sketch of the current subtype needs none, as first_sketch gives it
    // that subtype.
    if (o.subtype != UF_v13_sketch_subtype)
        add_record(out, Kind::sketch_subtype, {integer(o.id), integer(o.subtype)});
}

// A dimension's drafting preferences, when it kept them.
void add_object_preferences(std::string* out, const Object& o)
{
    const Object_Preferences& p = o.constraint.preferences;
    // A list of the full size is the mark that preferences were kept; with any other size no
    // record is written.
    if (p.integers.size() != static_cast<size_t>(NX_DRF_INTEGER_PREFERENCES)) return;
    Value radius, diameter;
    radius.text = p.radius_symbol;
    diameter.text = p.diameter_symbol;
    // The two empty values at the end are the text parameter block, which text_block refuses for a
    // sketch dimension.
    add_record(out, Kind::object_preferences,
               {integer(o.id), ints_of({p.integers.begin(), p.integers.end()}),
                reals_of(p.reals.data(), p.reals.size()), radius, diameter, Value(), Value()});
}

// Spreads the structures over parallel lists, one entry per geometry, except that the help points
// take three reals each. Two geometries give two ids, two vertex types and six help point reals.
// first_constraint checks these same proportions before it puts the structures together again.
void add_constraint(std::string* out, Store& store, const Object& o)
{
    const Sketch_Constraint& k = o.constraint;
    std::vector<tag_t> tags;
    std::vector<long long> vertex, index, help, assoc, modifier;
    std::vector<double> points, params;
    for (const UF_SKET_con_geom_t& g : k.geoms) {
        tags.push_back(g.geom_tag);
        vertex.push_back(g.vertex_type), index.push_back(g.vertex_index);
        help.push_back(g.use_help), params.push_back(g.help_param);
        points.insert(points.end(), g.help_point, g.help_point + 3);
    }
    // A geometric constraint ends here. What follows reads k.objects and the expression, which
    // belong to a dimension.
    if (o.subtype == NX_geometric_constraint_subtype) {
        add_record(out, Kind::sketch_constraint,
                   {integer(o.id), id_of(store, k.sketch), integer(k.type), ids_of(store, tags),
                    ints_of(vertex), ints_of(index), ints_of(help),
                    reals_of(points.data(), points.size()),
                    reals_of(params.data(), params.size())});
        return;
    }
    // The tags gathered from k.geoms must go first, or the dimension's id list would be longer
    // than its assoc and modifier lists and first_dimension would refuse the record.
    tags.clear();
    for (const UF_SKET_dim_object_t& d : k.objects) {
        tags.push_back(d.object_tag);
        assoc.push_back(d.object_assoc_type), modifier.push_back(d.object_assoc_modifier);
    }
    add_record(out, Kind::sketch_dimension,
               {integer(o.id), id_of(store, k.sketch), integer(k.type), ids_of(store, tags),
                ints_of(assoc), ints_of(modifier), reals_of(k.origin, 3),
                id_of(store, k.expression)});
    // Written after the dimension's own record, since check_object_preferences must find the
    // dimension among the objects already read.
    add_object_preferences(out, o);
}

// The object the id names if it is of one of the types, else null.
const Object* named(Check& c, long long id, std::initializer_list<int> types)
{
    const auto it = c.object_of_id.find(id);
    if (it == c.object_of_id.end()) return nullptr;
    // The map holds positions in c.out->objects, so the object is looked up there each time.
    const Object& o = c.out->objects[it->second];
    return std::find(types.begin(), types.end(), o.type) != types.end() ? &o : nullptr;
}

// Points and curves; for a constraint or dimension also edges of bodies.
bool sketch_geometry(Check& c, const std::vector<long long>& ids, bool edges = false)
{
    for (long long id : ids) {
        const Object* o = named(c, id,
                                {UF_point_type, UF_line_type, UF_circle_type, UF_conic_type,
                                 UF_spline_type, UF_solid_type});
        // Solids are let through the type list above so that edges can be told apart here. An edge
        // passes for a constraint or dimension but not as a sketch member, and a solid object of
        // another subtype is refused in both cases.
        const bool edge = o != nullptr && o->type == UF_solid_type;
        if (o == nullptr || (edge && (!edges || o->subtype != UF_solid_edge_subtype)))
            return fail(c, reference_text(id) + (edges ? " names no point, curve or edge"
                                                       : " names no point or curve"));
    }
    return true;
}

// The object the first pass made for this same record. The id is not tested here, so call it only
// for records that first_sketch, first_constraint or first_dimension accepted.
Object* owned(Check& c, const Record& r)
{
    const auto it = c.object_of_id.find(field(r, "id").integer);
    return &c.out->objects[it->second];
}

// Runs when all objects are read, so members and feature may stand after the sketch in the file.
// What it stores are still file ids held in tag_t fields; resolve_sketch_links turns them into
// tags at commit.
bool late_sketch(Check& c, const Record& r)
{
    Object* s = owned(c, r);
    const std::vector<long long>& members = field(r, "members").integers;
    if (!sketch_geometry(c, members)) return false;
    for (long long m : members) {
        // Counts over the whole list, so a repeated id fails at its first appearance: with members
        // 5, 7, 5 the first 5 already counts two.
        if (std::count(members.begin(), members.end(), m) != 1)
            return fail(c, reference_text(m) + " is a member twice");
        s->sketch.members.push_back(static_cast<tag_t>(m));
    }
    const long long feature = field(r, "feature").integer;
    const Object* f = named(c, feature, {UF_feature_type});
    // The link must hold both ways: the feature the sketch names must be a sketch feature whose
    // one link is this sketch. Links are still ids at this point, which is why links[0] is
    // compared with the id and not with a tag.
    if (f == nullptr || f->text != NX_FEATURE_SKETCH || f->links.size() != 1 ||
        static_cast<long long>(f->links[0]) != s->id)
        return fail(c, reference_text(feature) + " names no feature of the sketch");
    s->reference = static_cast<tag_t>(feature);
    return true;
}

// The sketch a constraint or dimension belongs to, its list given the constraint.
bool late_owner(Check& c, const Record& r, Object* k)
{
    const long long id = field(r, "sketch").integer;
    const auto it = c.object_of_id.find(id);
    if (it == c.object_of_id.end() || c.out->objects[it->second].type != UF_sketch_type)
        return fail(c, reference_text(id) + " names no sketch");
    // Here the sketch gets its constraint list, in the order in which the late records are
    // handled.
    c.out->objects[it->second].sketch.constraints.push_back(static_cast<tag_t>(k->id));
    k->constraint.sketch = static_cast<tag_t>(id);
    return true;
}

// Completes the geometries first_constraint prepared, after joining the constraint to its sketch.
// Edges are accepted here, unlike among a sketch's members.
bool late_constraint(Check& c, const Record& r)
{
    Object* k = owned(c, r);
    if (!late_owner(c, r, k)) return false;
    const std::vector<long long>& ids = field(r, "objects").integers;
    if (!sketch_geometry(c, ids, true)) return false;
    // first_constraint sized geoms by this same id list, so each index has its entry.
    for (size_t i = 0; i < ids.size(); ++i)
        k->constraint.geoms[i].geom_tag = static_cast<tag_t>(ids[i]);
    return true;
}

// Works as late_constraint does, on the objects list first_dimension sized, and then also needs an
// expression.
bool late_dimension(Check& c, const Record& r)
{
    Object* k = owned(c, r);
    if (!late_owner(c, r, k)) return false;
    const std::vector<long long>& ids = field(r, "objects").integers;
    if (!sketch_geometry(c, ids, true)) return false;
    for (size_t i = 0; i < ids.size(); ++i)
        k->constraint.objects[i].object_tag = static_cast<tag_t>(ids[i]);
    const long long e = field(r, "expression").integer;
    // The expression is required: an id that does not name one refuses the record.
    if (named(c, e, {NX_expression_type}) == nullptr)
        return fail(c, reference_text(e) + " names no expression");
    k->constraint.expression = static_cast<tag_t>(e);
    return true;
}

// Rebuilds part.history in the order listed. Each id must name a feature and appear once; they are
// stored as ids, like the other links of the late pass.
bool late_feature_order(Check& c, const Record& r)
{
    const std::vector<long long>& ids = field(r, "features").integers;
    for (long long id : ids) {
        if (named(c, id, {UF_feature_type}) == nullptr)
            return fail(c, reference_text(id) + " names no feature");
        if (std::count(ids.begin(), ids.end(), id) != 1)
            return fail(c, reference_text(id) + " is in the feature order twice");
        c.out->part.history.push_back(static_cast<tag_t>(id));
    }
    return true;
}

// Neither NaN nor an infinity passes. An empty list does, so where a list may not be empty its
// length is tested apart.
bool all_finite(const std::vector<double>& v)
{
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

// Both bounds are included and an empty list passes. The callers use it before they narrow the
// values to int.
bool in_range(const std::vector<long long>& v, long long low, long long high)
{
    return std::all_of(v.begin(), v.end(), [&](long long x) { return x >= low && x <= high; });
}

// The first pass makes the object so that later records can name it, and fills in what depends on
// no other object. Members and feature wait for late_sketch.
bool first_sketch(Check& c, const Record& r)
{
    Object* s = new_object(c, r, UF_sketch_type, UF_v13_sketch_subtype);
    if (s == nullptr) return false;
    const std::vector<double>& m = field(r, "matrix").reals;
    const std::vector<double>& p = field(r, "preferences").reals;
    const long long evaluated = field(r, "evaluated").integer;
    if (!all_finite(m) || !all_finite(p) || (evaluated != 0 && evaluated != 1))
        return fail(c, "bad sketch placement or preferences");
    std::copy(m.begin(), m.end(), s->sketch.matrix);
    std::copy(p.begin(), p.end(), s->sketch.preferences);
    // add_sketch_records writes only placed sketches, so without this a loaded sketch would be
    // missing from the next save.
    s->sketch.placed = true;
    s->sketch.evaluated = evaluated == 1;
    return true;
}

// A sketch of another kind than the current one: once, after its sketch record.
bool check_sketch_subtype(Check& c, const Record& r)
{
    Object* s = owner_of_type(c, r, UF_sketch_type, "sketch");
    if (s == nullptr) return false;
    const long long subtype = field(r, "subtype").integer;
    // The current subtype is refused too: it is what first_sketch sets, and the test below takes
    // it to mean that no subtype record has been read yet.
    if (subtype != NX_pre_v13_sketch_subtype && subtype != NX_extracted_sketch_subtype)
        return fail(c, "bad sketch subtype");
    // No separate flag is kept. A subtype that has already moved away from the initial one shows
    // an earlier record.
    if (s->subtype != UF_v13_sketch_subtype)
        return fail(c, "a second sketch_subtype of the sketch");
    s->subtype = static_cast<int>(subtype);
    return true;
}

// Checks list lengths first, then values, and only then fills the geometries. The ids in the
// objects list give just the count here; late_constraint checks what they name.
bool first_constraint(Check& c, const Record& r)
{
    Object* k = new_object(c, r, NX_sketch_constraint_type, NX_geometric_constraint_subtype);
    if (k == nullptr) return false;
    const size_t n = field(r, "objects").integers.size();
    const std::vector<long long>& vertex = field(r, "vertex").integers;
    const std::vector<long long>& index = field(r, "vertex_index").integers;
    const std::vector<long long>& help = field(r, "help").integers;
    const std::vector<double>& points = field(r, "help_points").reals;
    const std::vector<double>& params = field(r, "help_params").reals;
    const long long type = field(r, "type").integer;
    // These tests let the loop below index all lists by i. For n of 2 the help points must number
    // 6 and the other lists 2 each.
    if (n < 1 || vertex.size() != n || index.size() != n || help.size() != n ||
        points.size() != 3 * n || params.size() != n)
        return fail(c, "the constraint's lists differ in length");
    // The accepted types form two separate ranges, and a value outside both is refused. The range
    // tests on vertex, help and index also make the narrowing to int further down lossless.
    if (!((type >= UF_SKET_fixed && type <= UF_SKET_tangent) ||
          (type >= UF_SKET_point_on_string && type <= UF_SKET_assoc_offset)) ||
        !in_range(vertex, UF_SKET_no_vertex, NX_SKET_VERTEX_TYPE_MAX) ||
        !in_range(help, UF_SKET_no_help, UF_SKET_help_parameter) ||
        !in_range(index, INT32_MIN, INT32_MAX) || !all_finite(points) || !all_finite(params))
        return fail(c, "bad constraint type or geometry");
    k->constraint.type = static_cast<int>(type);
    k->constraint.geoms.resize(n);
    for (size_t i = 0; i < n; ++i) {
        UF_SKET_con_geom_t& g = k->constraint.geoms[i];
        g.vertex_type = static_cast<int>(vertex[i]), g.vertex_index = static_cast<int>(index[i]);
        g.use_help = static_cast<int>(help[i]), g.help_param = params[i];
        // Geometry i takes reals 3i to 3i+2, so the third one, i of 2, takes values 6, 7 and 8.
        std::copy_n(points.begin() + static_cast<long>(3 * i), 3, g.help_point);
    }
    return true;
}

// The dimension's counterpart of first_constraint: it sizes and fills the objects apart from their
// tags, which late_dimension sets together with the sketch and the expression.
bool first_dimension(Check& c, const Record& r)
{
    Object* k = new_object(c, r, NX_sketch_constraint_type, NX_dimensional_constraint_subtype);
    if (k == nullptr) return false;
    const size_t n = field(r, "objects").integers.size();
    const std::vector<long long>& assoc = field(r, "assoc").integers;
    const std::vector<long long>& modifier = field(r, "modifiers").integers;
    const std::vector<double>& origin = field(r, "origin").reals;
    const long long type = field(r, "type").integer;
    if (n < 1 || assoc.size() != n || modifier.size() != n)
        return fail(c, "the dimension's lists differ in length");
    // The perimeter type is tested by itself because it is not part of the radius to angular
    // range.
    if (!((type >= UF_SKET_radius_dim && type <= UF_SKET_angular_dim) ||
          type == UF_SKET_perimeter_dim) ||
        !in_range(assoc, UF_SKET_end_point, UF_SKET_tangency) ||
        !in_range(modifier, 0, NX_SKET_TANGENCY_PERCENT_MAX) || !all_finite(origin))
        return fail(c, "bad dimension type, object or origin");
    k->constraint.type = static_cast<int>(type);
    k->constraint.objects.resize(n);
    for (size_t i = 0; i < n; ++i) {
        k->constraint.objects[i].object_assoc_type = static_cast<int>(assoc[i]);
        k->constraint.objects[i].object_assoc_modifier = static_cast<int>(modifier[i]);
    }
    std::copy(origin.begin(), origin.end(), k->constraint.origin);
    return true;
}

// The preferences of a sketch dimension or drafting object read before; false with the error.
// A note's text parameter block: both fields or neither, finite, only for a note.
bool text_block(Check& c, const Record& r, bool sketch_dimension, Object_Preferences* p)
{
    const std::vector<long long>& integers = field(r, "text_integers").integers;
    const std::vector<double>& reals = field(r, "text_reals").reals;
    // Both lists empty is the ordinary case of no block and leaves p without one.
    if (integers.empty() && reals.empty()) return true;
    // Past the line above at least one list has values, so a sketch dimension is refused whatever
    // they are, and for others a lone list is refused.
    if (sketch_dimension || integers.empty() || reals.empty() || !all_finite(reals))
        return fail(c, "bad text parameter block of " + reference_text(field(r, "of").integer));
    p->text_integers.assign(integers.begin(), integers.end());
    p->text_reals = reals;
    return true;
}

// One record kind serves two owners, which keep the preferences in different places. The owner
// must be read before this record, because the id is resolved at once and not in the late pass.
bool check_object_preferences(Check& c, const Record& r)
{
    const long long id = field(r, "of").integer;
    const auto it = c.object_of_id.find(id);
    Object* k = it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
    const bool sketch_dimension = k != nullptr && k->type == NX_sketch_constraint_type &&
                                  k->subtype == NX_dimensional_constraint_subtype;
    const bool drafting_object =
        k != nullptr &&
        (k->type == UF_dimension_type || k->type == UF_drafting_entity_type ||
         (is_tabular_section(*k) && k->table.note != NULL_TAG) || is_smart_model_instance(*k));
    if (!sketch_dimension && !drafting_object)
        return fail(c, reference_text(id) + " names no drafting object or sketch dimension");
    Object_Preferences& p = sketch_dimension ? k->constraint.preferences : k->drafting.preferences;
    // A filled integer list is the mark of an earlier record, so a second one cannot overwrite the
    // first.
    if (!p.integers.empty()) return fail(c, reference_text(id) + " has its preferences twice");
    const std::vector<long long>& integers = field(r, "integers").integers;
    const std::vector<double>& reals = field(r, "reals").reals;
    const std::string& radius = field(r, "radius").text;
    const std::string& diameter = field(r, "diameter").text;
    if (!in_range(integers, INT32_MIN, INT32_MAX) || !all_finite(reals) || !valid_symbol(radius) ||
        !valid_symbol(diameter))
        return fail(c, "bad object preferences");
    p.integers.assign(integers.begin(), integers.end());
    p.reals = reals;
    p.radius_symbol = radius;
    p.diameter_symbol = diameter;
    return text_block(c, r, sketch_dimension, &p);
}

} // namespace

// A sketch that was never placed writes nothing. add_constraint picks the record kind by subtype.
void add_sketch_records(std::string* out, Store& store, const Object& o)
{
    if (o.type == UF_sketch_type && o.sketch.placed) add_sketch(out, store, o);
    if (o.type == NX_sketch_constraint_type) add_constraint(out, store, o);
}

// An empty history means the features were not moved; then no record is written.
void add_feature_order(std::string* out, Store& store, const Part& part)
{
    if (part.history.empty()) return;
    add_record(out, Kind::feature_order, {ids_of(store, part.history)});
}

// The first pass for all kinds of this file. Sketches, constraints, dimensions and the feature
// order are queued for late_sketch_record. A feature_order matches none of the tests below, so it
// goes to the queue unread.
bool check_sketch_record(Check& c, const Record& r)
{
    if (r.kind->kind == Kind::sketch_subtype) return check_sketch_subtype(c, r);
    bool ok = true;
    if (r.kind->kind == Kind::sketch) ok = first_sketch(c, r);
    if (r.kind->kind == Kind::sketch_constraint) ok = first_constraint(c, r);
    if (r.kind->kind == Kind::sketch_dimension) ok = first_dimension(c, r);
    // Returns before the queue, like the subtype: the owner is already known, so nothing is left
    // for the late pass.
    if (r.kind->kind == Kind::object_preferences) return check_object_preferences(c, r);
    if (!ok) return false;
    c.late.push_back(r);
    // The late pass runs when reading has moved on, so the copy keeps the line its errors should
    // name.
    c.late.back().line = c.line;
    return true;
}

bool late_sketch_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::sketch: return late_sketch(c, r);
    case Kind::sketch_constraint: return late_constraint(c, r);
    case Kind::sketch_dimension: return late_dimension(c, r);
    case Kind::feature_order: return late_feature_order(c, r);
    default: return true;
    }
}

// Call it once per object: after it the fields hold tags, and a second run would look those up as
// if they were ids. An object without sketch data has empty lists and null links here, so nothing
// changes in it.
void resolve_sketch_links(Object& placed, std::map<int, tag_t>& tag_of_id)
{
    auto resolve = [&tag_of_id](tag_t& t) {
        // A null link stays null. Without the test the map's operator would add an entry for 0.
        if (t != NULL_TAG) t = tag_of_id[static_cast<int>(t)];
    };
    for (tag_t& m : placed.sketch.members) resolve(m);
    for (tag_t& k : placed.sketch.constraints) resolve(k);
    // The reference field belongs to Object and not to the sketch data, so it is converted here
    // for sketches alone.
    if (placed.type == UF_sketch_type) resolve(placed.reference);
    resolve(placed.constraint.sketch);
    resolve(placed.constraint.expression);
    for (UF_SKET_con_geom_t& g : placed.constraint.geoms) resolve(g.geom_tag);
    for (UF_SKET_dim_object_t& d : placed.constraint.objects) resolve(d.object_tag);
}

} // namespace nx::qprt
