// Sections (NX_section_type): the fixture that makes one of its rules, and UF_MODL_ask_section /
// UF_MODL_free_section_data, which hand a section's rules out whole and take them back.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/section_rules.h"
#include "platform/nx/form_reading/section_inputs.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <new>

using namespace nx;

namespace {

// Edges are not curves here. Callers that take them as well ask topology_status separately.
bool is_curve_object(const Object& o)
{
    return o.type == UF_line_type || o.type == UF_circle_type || o.type == UF_conic_type ||
           o.type == UF_spline_type;
}

// A face or edge (subtype) of the part, alive or consumed: 0, NX_status_bad_tag or
// NX_status_wrong_type.
int topology_status(tag_t t, int subtype, tag_t part)
{
    // Looked up first because a consumed face or edge still counts. One that is found but has the
    // other subtype, or lies in another part, is a wrong type rather than a bad tag.
    if (const Object* o = topology_as_made(store(), t))
        return o->subtype == subtype && o->part == part ? 0 : NX_status_wrong_type;
    // Not a face or edge at all: a living object of another sort is a wrong type, and a tag with
    // nothing alive behind it is a bad one.
    return alive_object(store(), t) == nullptr ? NX_status_bad_tag : NX_status_wrong_type;
}

// An alive object of the part the test takes: 0, NX_status_bad_tag or NX_status_wrong_type.
template <typename Test>
int alive_status(tag_t t, tag_t part, Test takes)
{
    const Object* o = alive_object(store(), t);
    if (o == nullptr) return NX_status_bad_tag;
    // The part is tested along with the kind, so the right sort of object in another part gives
    // the wrong type status.
    return o->part == part && takes(*o) ? 0 : NX_status_wrong_type;
}

// Unlike faces and edges, a feature has to be alive.
int feature_status(tag_t t, tag_t part)
{
    return alive_status(t, part, [](const Object& o) { return o.type == UF_feature_type; });
}

// An object a rule's field of the kind names.
int object_status(tag_t t, Section_Object kind, tag_t part)
{
    // Edges and faces go through the test that accepts consumed topology, features and bodies
    // through the one that wants a living object.
    switch (kind) {
    case Section_Object::edge: return topology_status(t, UF_solid_edge_subtype, part);
    case Section_Object::face: return topology_status(t, UF_solid_face_subtype, part);
    case Section_Object::feature: return feature_status(t, part);
    case Section_Object::body:
        return alive_status(t, part, [](const Object& o) {
            return o.type == UF_solid_type && o.subtype == UF_solid_body_subtype;
        });
    case Section_Object::curve:
        // A curve field takes an edge too. The status of the curve test is dropped and the edge
        // test's answer is reported, so a living point ends as a wrong type and a dead tag as a
        // bad one.
        if (alive_status(t, part, is_curve_object) == 0) return 0;
        return topology_status(t, UF_solid_edge_subtype, part);
    case Section_Object::face_or_feature:
        // The same two steps: a feature settles it, otherwise the answer is that of the face test.
        if (feature_status(t, part) == 0) return 0;
        return topology_status(t, UF_solid_face_subtype, part);
    }
    // Reached when kind is none of the values above, since each case returns.
    return NX_status_wrong_type;
}

// An output object (or a connected object, or the starting object): a point or curve of the part,
// or an edge of its bodies.
int output_status(tag_t t, tag_t part)
{
    // Only success counts from this first test. For the rest the edge test decides, so its status
    // is the one a caller sees.
    const int s = alive_status(
        t, part, [](const Object& o) { return o.type == UF_point_type || is_curve_object(o); });
    return s == 0 ? 0 : topology_status(t, UF_solid_edge_subtype, part);
}

// Goes through inputs, then connectors, then outputs, and the first refusal met is the one
// returned.
int rule_objects_status(const Section_Rule& rule, tag_t part)
{
    int status = 0;
    // The visitor reports just whether it went through, so the lambda leaves the reason in status,
    // and its false ends the visit. A null tag inside an input is refused here, because an input's
    // fields must name something.
    const auto check = [&](tag_t t, Section_Object kind) {
        status = t == NULL_TAG ? NX_status_bad_tag : object_status(t, kind, part);
        return status == 0;
    };
    for (const Section_Input& input : rule.inputs)
        if (!visit_section_objects(input, check)) return status;
    // A null connector means there is none and is skipped, and so is a null connected object
    // below.
    for (tag_t t : {rule.start_connector, rule.end_connector})
        if (t != NULL_TAG && (status = output_status(t, part)) != 0) return status;
    for (const Section_Output& out : rule.outputs) {
        // The output object itself has no such exemption for null.
        if ((status = output_status(out.object, part)) != 0) return status;
        for (tag_t t : {out.start_connected, out.end_connected})
            if (t != NULL_TAG && (status = output_status(t, part)) != 0) return status;
    }
    return 0;
}

// One rule in the store's form: 0 or NX_status_bad_value.
int flatten_rule(const UF_MODL_section_rule_s& r, Section_Rule* out)
{
    const auto valid_count = [](int n, const void* items) {
        return n >= 0 && n <= NX_SECTION_ITEMS_MAX && (n == 0 || items != nullptr);
    };
    // rule_types runs parallel to rules and has no count of its own, so it is checked against
    // num_rules. Both arrays are settled before either is read.
    if (!valid_count(r.num_rules, r.rules) || (r.num_rules > 0 && r.rule_types == nullptr) ||
        !valid_count(r.n_output_objects, r.output_objects))
        return NX_status_bad_value;
    for (int k = 0; k < r.num_rules; ++k) {
        Section_Input input;
        // The rule's own inputs are level 1, and the nesting limit is counted from there.
        if (const int s = flatten_section_input(r.rules[k], r.rule_types[k], 1, &input)) return s;
        out->inputs.push_back(std::move(input));
    }
    out->chaining_tolerance = r.chaining_tolerance;
    out->distance_tolerance = r.distance_tolerance;
    out->start_connector = r.start_connector;
    out->end_connector = r.end_connector;
    std::copy_n(r.help_point, 3, out->help_point);
    // The two points share one array of six: the first takes 0 to 2, the second 3 to 5.
    // expand_rule splits them at the same place.
    std::copy_n(r.intersection_point_1, 3, out->intersection_points);
    std::copy_n(r.intersection_point_2, 3, out->intersection_points + 3);
    for (int k = 0; k < r.n_output_objects; ++k) {
        const UF_MODL_output_object_s& o = r.output_objects[k];
        Section_Output made;
        made.object = o.output_object;
        made.start_connected = o.start_connected_object;
        made.end_connected = o.end_connected_object;
        std::copy_n(o.start_point, 3, made.start_point);
        std::copy_n(o.end_point, 3, made.end_point);
        out->outputs.push_back(made);
    }
    // The whole rule is judged after it is filled, so on a refusal *out holds rejected values. The
    // caller passes a local and drops it.
    return valid_section_rule(*out) ? 0 : NX_status_bad_value;
}

// The section in the store's form, its objects those of the part: 0 or the refusal.
int section_of_spec(const Nx_Section_Spec& spec, tag_t part, Section_Data* out)
{
    // A count of 0 with null rules gets past this test, and valid_section then decides whether a
    // section without rules will do.
    if (spec.n_rules < 0 || spec.n_rules > NX_SECTION_ITEMS_MAX ||
        (spec.n_rules > 0 && spec.rules == nullptr))
        return NX_status_bad_value;
    for (int k = 0; k < spec.n_rules; ++k) {
        Section_Rule rule;
        if (const int s = flatten_rule(spec.rules[k], &rule)) return s;
        out->rules.push_back(std::move(rule));
    }
    out->starting_object = spec.starting_object;
    std::copy_n(spec.starting_point, 3, out->starting_point);
    std::copy_n(spec.direction, 3, out->direction);
    // Values are settled for the whole section before a tag is looked up, so a bad count in the
    // last rule is reported ahead of a bad tag in the first.
    if (!valid_section(*out)) return NX_status_bad_value;
    for (const Section_Rule& rule : out->rules)
        if (const int s = rule_objects_status(rule, part)) return s;
    // The starting object is optional and is held to the same kinds as an output.
    if (out->starting_object != NULL_TAG) return output_status(out->starting_object, part);
    return 0;
}

// One rule in NX's form, its arrays new; false when memory runs out (nothing held then).
bool expand_rule(const Section_Rule& rule, UF_MODL_section_rule_s* out)
{
    *out = UF_MODL_section_rule_s{};
    const std::size_t n = rule.inputs.size(), m = rule.outputs.size();
    bool ok = true;
    if (n > 0) {
        out->rule_types = static_cast<int*>(allocate(n * sizeof(int)));
        out->rules = static_cast<UF_SC_input_data_s*>(allocate(n * sizeof(UF_SC_input_data_s)));
        ok = out->rule_types != nullptr && out->rules != nullptr;
        // Started empty in one pass before the first input is expanded.
        for (std::size_t k = 0; ok && k < n; ++k) new (out->rules + k) UF_SC_input_data_s();
        // Set as soon as both blocks exist and before the inputs are filled, because the free
        // walks by this count and would otherwise miss the lists of inputs already done.
        if (ok) out->num_rules = static_cast<int>(n);
        for (std::size_t k = 0; ok && k < n; ++k) {
            out->rule_types[k] = rule.inputs[k].type;
            ok = expand_section_input(rule.inputs[k], out->rules + k);
        }
    }
    // Skipped once an input has failed, so no further memory is asked for.
    if (ok && m > 0) {
        out->output_objects =
            static_cast<UF_MODL_output_object_s*>(allocate(m * sizeof(UF_MODL_output_object_s)));
        ok = out->output_objects != nullptr;
        for (std::size_t k = 0; ok && k < m; ++k) {
            const Section_Output& o = rule.outputs[k];
            // Outputs hold tags and points but no arrays, so starting and filling one in the same
            // pass cannot fail half way.
            UF_MODL_output_object_s* made = new (out->output_objects + k) UF_MODL_output_object_s();
            made->output_object = o.object;
            made->start_connected_object = o.start_connected;
            made->end_connected_object = o.end_connected;
            std::copy_n(o.start_point, 3, made->start_point);
            std::copy_n(o.end_point, 3, made->end_point);
        }
        if (ok) out->n_output_objects = static_cast<int>(m);
    }
    // Copied even when memory has run out, which does no harm as the rule is handed to the free
    // below.
    out->chaining_tolerance = rule.chaining_tolerance;
    out->distance_tolerance = rule.distance_tolerance;
    out->start_connector = rule.start_connector;
    out->end_connector = rule.end_connector;
    std::copy_n(rule.help_point, 3, out->help_point);
    std::copy_n(rule.intersection_points, 3, out->intersection_point_1);
    std::copy_n(rule.intersection_points + 3, 3, out->intersection_point_2);
    // A partial rule goes back through the call a reader uses, whose walk reaches the inputs
    // expanded so far.
    if (!ok) UF_MODL_free_section_data(out);
    return ok;
}

// The section's rules in NX's form (null for none); false when memory runs out.
bool hand_out_rules(const Section_Data& d, UF_MODL_section_rule_s** rules)
{
    *rules = nullptr;
    const std::size_t n = d.rules.size();
    if (n == 0) return true;
    auto* out = static_cast<UF_MODL_section_rule_s*>(allocate(n * sizeof(UF_MODL_section_rule_s)));
    if (out == nullptr) return false;
    // The rules get the same treatment as their inputs: started in each slot first, then filled
    // one by one.
    for (std::size_t k = 0; k < n; ++k) new (out + k) UF_MODL_section_rule_s();
    for (std::size_t k = 0; k < n; ++k)
        if (!expand_rule(d.rules[k], out + k)) {
            // Rule k has already cleaned up after itself, so a failure at k = 2 frees rules 0 and
            // 1 and then the block. *rules is still null, as it is set only after the last rule
            // succeeds.
            for (std::size_t j = 0; j < k; ++j) UF_MODL_free_section_data(out + j);
            release(out);
            return false;
        }
    *rules = out;
    return true;
}

} // namespace

int nx_create_section(const Nx_Section_Spec* spec, tag_t* section)
{
    Call c("nx_create_section");
    // A null spec is refused further down, after the call is recorded, so its fields may not be
    // read here without asking.
    if (spec != nullptr) c.in("n_rules", spec->n_rules).in_tag("starting", spec->starting_object);
    if (!c.proceed()) return c.status();
    if (spec == nullptr || section == nullptr) return c.finish(NX_status_null_argument);
    *section = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    Section_Data data;
    // The spec is copied and checked in full before an object is added, so a refusal leaves no
    // half-made section in the store.
    if (const int status = section_of_spec(*spec, part->tag, &data)) return c.finish(status);
    Object* o = add_object(store(), *part, NX_section_type, NX_section_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    // Moved in last: the arrays now belong to the object, and nothing points back to the caller's
    // spec.
    o->section = std::move(data);
    *section = o->tag;
    c.out_tag("section", *section);
    return c.finish(0);
}

// The count, rules and starting object are emptied once the pointers are known to be good, so a
// later refusal shows none. starting_point and direction are written on success alone.
int UF_MODL_ask_section(tag_t section, int* n_rules, UF_MODL_section_rule_s** rules,
                        tag_t* starting_object, double starting_point[3], double direction[3])
{
    Call c("UF_MODL_ask_section");
    c.in_tag("section", section);
    if (!c.proceed()) return c.status();
    if (n_rules == nullptr || rules == nullptr || starting_object == nullptr ||
        starting_point == nullptr || direction == nullptr)
        return c.finish(NX_status_null_argument);
    *n_rules = 0;
    *rules = nullptr;
    *starting_object = NULL_TAG;
    int status = 0;
    const Object* o = alive_of_type(section, NX_section_type, &status);
    if (o == nullptr) return c.finish(status);
    const Section_Data& d = o->section;
    // The step that can run out of memory comes before the remaining results are filled in, so a
    // failure leaves the count at 0 and the rules null.
    if (!hand_out_rules(d, rules)) return c.finish(NX_status_no_memory);
    *n_rules = static_cast<int>(d.rules.size());
    *starting_object = d.starting_object;
    std::copy_n(d.starting_point, 3, starting_point);
    std::copy_n(d.direction, 3, direction);
    c.out("n_rules", *n_rules).out_tag("starting_object", *starting_object);
    return c.finish(0);
}

// Takes back what one rule holds, not the record itself: the array of rules from
// UF_MODL_ask_section is a block of its own. The record is left empty, so a second call on it
// finds no arrays.
int UF_MODL_free_section_data(UF_MODL_section_rule_s* rule)
{
    Call c("UF_MODL_free_section_data");
    if (!c.proceed()) return c.status();
    if (rule == nullptr) return c.finish(NX_status_null_argument);
    // Sizes are asked for and entries read only when the allocator gave both blocks. Arrays from
    // elsewhere are not walked.
    if (rule->rules != nullptr && rule->rule_types != nullptr && owns(rule->rules) &&
        owns(rule->rule_types)) {
        // Only as many inputs as the blocks hold: a count a caller changed reads no further.
        const std::size_t held = std::min({static_cast<std::size_t>(std::max(rule->num_rules, 0)),
                                           owned_size(rule->rules) / sizeof(UF_SC_input_data_s),
                                           owned_size(rule->rule_types) / sizeof(int)});
        // Inputs before their block, since the pointers to their lists are stored inside it.
        for (std::size_t k = 0; k < held; ++k)
            free_section_input(rule->rules + k, rule->rule_types[k]);
    }
    // Done whether or not the walk ran, which covers a rule that got one of its two input blocks
    // and not the other.
    release(rule->rules);
    release(rule->rule_types);
    release(rule->output_objects);
    *rule = UF_MODL_section_rule_s{};
    return c.finish(0);
}
