// The inputs of a section's selection rules: one table of every rule type's name line and
// inputs, each input read from the rule's record by a small reader.
#include <string>

#include "nx/read/profiles/section_dump.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "runtime/messages.h"

namespace {

using In = UF_SC_input_data_s;

// The kind picks both the field of Input_Value that a row's reader fills and the case of
// list_input that prints it. The two must agree: a reader that fills number under the kind flag
// would compile, and the listing would show the default FALSE. A new kind needs a case in
// list_input as well.
enum class Input_Kind { object, list, tolerance, flag, nested };

// What one input reader gives: the fields of its kind.
struct Input_Value {
    // Used by the kind object alone. The default NULL_TAG makes dump_section_object print nothing,
    // so an input that is not set leaves no line.
    tag_t object = NULL_TAG;
    // count and items belong together, as do num_rules, rule_types and rules below. The pointers
    // refer to arrays of the rule's record and are not owned here, so a value must not outlive the
    // record it was read from.
    int count = 0;
    const tag_t* items = nullptr;
    double number = 0;
    logical flag = false;
    int num_rules = 0;
    const int* rule_types = nullptr;
    const In* rules = nullptr;
};

// One printed input of a rule type: how to show it, under which label, and how to fetch it. Rows
// without a reader mark the end of a rule type's inputs.
struct Rule_Input {
    Input_Kind kind;
    // Null for the nested kind, whose lines get their labels from list_rule_inputs. The other
    // kinds need a text here, because rule_label appends it to a std::string.
    const char* label;      // after "rules[ii]."; a list's count
    // Needed for the kind list only; the other kinds leave it null and never look at it.
    const char* item_label; // a list's elements
    // A plain function pointer, so the lambdas of the table must capture nothing. Each one reads
    // the member of the record that belongs to its row's rule type, so it may be called only on a
    // record of that type.
    Input_Value (*read)(const In&);
};

// The longest rows of the table use five inputs, for example UF_SC_EDGE_TANGENT_EDGES, so one slot
// is spare. A row with more than six would not compile until this is raised.
constexpr int MAX_RULE_INPUTS = 6;

// A row of the table. Inputs that a row does not write are zero-initialized, so their reader is
// null and ends the loop in list_rule_inputs; a row filled to the last slot ends with the array
// instead.
struct Rule_Type {
    int type;
    const char* name;
    Rule_Input inputs[MAX_RULE_INPUTS]; // in order, up to the first without a reader
};

// This and the next four helpers each fill the fields of one kind and leave the others at their
// defaults, so that a table row stays a single expression.
Input_Value object(tag_t t)
{
    Input_Value v;
    v.object = t;
    return v;
}
// The array is passed on as a pointer, not copied, and a null array is allowed: list_input then
// prints the count without elements.
Input_Value list(int count, const tag_t* items)
{
    Input_Value v;
    v.count = count;
    v.items = items;
    return v;
}
Input_Value number(double d)
{
    Input_Value v;
    v.number = d;
    return v;
}
Input_Value flag(logical f)
{
    Input_Value v;
    v.flag = f;
    return v;
}
// types and rules are parallel arrays of n entries: types[i] tells how rules[i] is to be read.
Input_Value nested(int n, const int* types, const In* rules)
{
    Input_Value v;
    v.num_rules = n;
    v.rule_types = types;
    v.rules = rules;
    return v;
}

// One-letter names keep each row of the table below short; they are used nowhere else.
constexpr Input_Kind O = Input_Kind::object;
constexpr Input_Kind L = Input_Kind::list;
constexpr Input_Kind T = Input_Kind::tolerance;
constexpr Input_Kind F = Input_Kind::flag;
constexpr Input_Kind N = Input_Kind::nested;

// clang-format off
const Rule_Type RULE_TYPES[] = {
    {UF_SC_EDGE_DUMB_EDGES, "UF_SC_EDGE_DUMB_EDGES", {
        {L, "edge_dumb_input.num_edges", "edge_dumb_input.edges[jj]",
         [](const In& r) { return list(r.edge_dumb_input.num_edges, r.edge_dumb_input.edges); }}}},
    {UF_SC_EDGE_CHAIN_EDGES, "UF_SC_EDGE_CHAIN_EDGES", {
        {O, "edge_chain_input.start_edge", nullptr, [](const In& r) { return object(r.edge_chain_input.start_edge); }},
        {O, "edge_chain_input.end_edge", nullptr, [](const In& r) { return object(r.edge_chain_input.end_edge); }},
        {F, "edge_chain_input.from_start", nullptr, [](const In& r) { return flag(r.edge_chain_input.from_start); }}}},
    {UF_SC_EDGE_TANGENT_EDGES, "UF_SC_EDGE_TANGENT_EDGES", {
        {O, "edge_tangent_input.start_edge", nullptr, [](const In& r) { return object(r.edge_tangent_input.start_edge); }},
        {O, "edge_tangent_input.end_edge", nullptr, [](const In& r) { return object(r.edge_tangent_input.end_edge); }},
        {F, "edge_tangent_input.from_start", nullptr, [](const In& r) { return flag(r.edge_tangent_input.from_start); }},
        {T, "edge_tangent_input.angle_tol", nullptr, [](const In& r) { return number(r.edge_tangent_input.angle_tol); }},
        {F, "edge_tangent_input.same_convexity", nullptr, [](const In& r) { return flag(r.edge_tangent_input.same_convexity); }}}},
    {UF_SC_EDGE_FACE_EDGES, "UF_SC_EDGE_FACE_EDGES", {
        {L, "edge_face_input.num_faces", "edge_face_input.faces[jj]",
         [](const In& r) { return list(r.edge_face_input.num_faces, r.edge_face_input.faces); }}}},
    {UF_SC_EDGE_BODY_EDGES, "UF_SC_EDGE_BODY_EDGES", {
        {O, "edge_body_input.body", nullptr, [](const In& r) { return object(r.edge_body_input.body); }}}},
    {UF_SC_EDGE_FEATURE_EDGES, "UF_SC_EDGE_FEATURE_EDGES", {
        {L, "edge_feature_input.num_features", "edge_feature_input.features[jj]",
         [](const In& r) { return list(r.edge_feature_input.num_features, r.edge_feature_input.features); }}}},
    {UF_SC_EDGE_SHBNDARY_EDGES, "UF_SC_EDGE_SHBNDARY_EDGES", {
        {O, "edge_shbndary_input.sheet", nullptr, [](const In& r) { return object(r.edge_shbndary_input.sheet); }}}},
    {UF_SC_EDGE_BOUNDARY_EDGES, "UF_SC_EDGE_BOUNDARY_EDGES", {
        {L, "edge_boundary_input.num_faces_n_features", "edge_boundary_input.faces_n_features[jj]",
         [](const In& r) { return list(r.edge_boundary_input.num_faces_n_features, r.edge_boundary_input.faces_n_features); }}}},
    {UF_SC_EDGE_VERTEX_EDGES, "UF_SC_EDGE_VERTEX_EDGES", {
        {O, "edge_vertex_input.start_edge", nullptr, [](const In& r) { return object(r.edge_vertex_input.start_edge); }},
        {F, "edge_vertex_input.from_start", nullptr, [](const In& r) { return flag(r.edge_vertex_input.from_start); }}}},
    {UF_SC_EDGE_VERTEX_TANGENT_EDGES, "UF_SC_EDGE_VERTEX_TANGENT_EDGES", {
        {O, "edge_vertex_tangent_input.start_edge", nullptr, [](const In& r) { return object(r.edge_vertex_tangent_input.start_edge); }},
        {F, "edge_vertex_tangent_input.from_start", nullptr, [](const In& r) { return flag(r.edge_vertex_tangent_input.from_start); }},
        {T, "edge_vertex_tangent_input.angle_tol", nullptr, [](const In& r) { return number(r.edge_vertex_tangent_input.angle_tol); }},
        {F, "edge_vertex_tangent_input.same_convexity", nullptr, [](const In& r) { return flag(r.edge_vertex_tangent_input.same_convexity); }}}},
    {UF_SC_EDGE_INTERSECT_EDGES, "UF_SC_EDGE_INTERSECT_EDGES", {
        {L, "edge_intersect_input. num_faces_n_features1", "edge_intersect_input.faces_n_features1[jj]",
         [](const In& r) { return list(r.edge_intersect_input.num_faces_n_features1, r.edge_intersect_input.faces_n_features1); }},
        {L, "edge_intersect_input. num_faces_n_features2", "edge_intersect_input.faces_n_features2[jj]",
         [](const In& r) { return list(r.edge_intersect_input.num_faces_n_features2, r.edge_intersect_input.faces_n_features2); }}}},
    {UF_SC_EDGE_MSEEDTAN_EDGES, "UF_SC_EDGE_MSEEDTAN_EDGES", {
        {L, "edge_mseedtan_input.num_seed_edges", "edge_mseedtan_input.seed_edges[jj]",
         [](const In& r) { return list(r.edge_mseedtan_input.num_seed_edges, r.edge_mseedtan_input.seed_edges); }},
        {T, "edge_mseedtan_input.angle_tol", nullptr, [](const In& r) { return number(r.edge_mseedtan_input.angle_tol); }},
        {F, "edge_mseedtan_input.same_convexity", nullptr, [](const In& r) { return flag(r.edge_mseedtan_input.same_convexity); }}}},
    {UF_SC_FACE_DUMB_FACES, "UF_SC_FACE_DUMB_FACES", {
        {L, "face_dumb_input.num_faces", "face_dumb_input.faces[jj]",
         [](const In& r) { return list(r.face_dumb_input.num_faces, r.face_dumb_input.faces); }}}},
    {UF_SC_FACE_REGION_FACES, "UF_SC_FACE_REGION_FACES", {
        {O, "face_region_input.seed_face", nullptr, [](const In& r) { return object(r.face_region_input.seed_face); }},
        {L, "face_region_input.num_bndary_faces", "face_region_input.bndary_faces[jj]",
         [](const In& r) { return list(r.face_region_input.num_bndary_faces, r.face_region_input.bndary_faces); }},
        {N, nullptr, nullptr, [](const In& r) {
             // The region's own rules go back through the same table, so they may be of any listed
             // type, including another region rule. This recursion is what MAX_RULE_DEPTH bounds.
             return nested(r.face_region_input.num_rules, r.face_region_input.rule_types, r.face_region_input.rules); }}}},
    {UF_SC_FACE_TANGENT_FACES, "UF_SC_FACE_TANGENT_FACES", {
        {O, "face_tangent_input.seed_face", nullptr, [](const In& r) { return object(r.face_tangent_input.seed_face); }},
        {L, "face_tangent_input.num_bndary_faces", "face_tangent_input.bndary_faces[jj]",
         [](const In& r) { return list(r.face_tangent_input.num_bndary_faces, r.face_tangent_input.bndary_faces); }},
        {T, "face_tangent_input.angle_tol", nullptr, [](const In& r) { return number(r.face_tangent_input.angle_tol); }},
        {N, nullptr, nullptr, [](const In& r) {
             return nested(r.face_tangent_input.num_rules, r.face_tangent_input.rule_types, r.face_tangent_input.rules); }}}},
    {UF_SC_FACE_FEATURE_FACES, "UF_SC_FACE_FEATURE_FACES", {
        {L, "face_feature_input.num_features", "face_feature_input.features[jj]",
         [](const In& r) { return list(r.face_feature_input.num_features, r.face_feature_input.features); }}}},
    {UF_SC_FACE_BODY_FACES, "UF_SC_FACE_BODY_FACES", {
        {O, "face_body_input.body", nullptr, [](const In& r) { return object(r.face_body_input.body); }}}},
    {UF_SC_FACE_ADJACENT_FACES, "UF_SC_FACE_ADJACENT_FACES", {
        {O, "face_adjacent_input.seed", nullptr, [](const In& r) { return object(r.face_adjacent_input.seed); }}}},
    {UF_SC_CURVE_DUMB_CURVES, "UF_SC_CURVE_DUMB_CURVES", {
        {L, "curve_dumb_input.num_curves", "curve_dumb_input.curves[jj]",
         [](const In& r) { return list(r.curve_dumb_input.num_curves, r.curve_dumb_input.curves); }}}},
    {UF_SC_CURVE_FEATURE_CURVES, "UF_SC_CURVE_FEATURE_CURVES", {
        {L, "curve_feature_input.num_features", "curve_feature_input.features[jj]",
         [](const In& r) { return list(r.curve_feature_input.num_features, r.curve_feature_input.features); }}}},
    {UF_SC_CURVE_FEAT_CHAIN_CURVES, "UF_SC_CURVE_FEAT_CHAIN_CURVES", {
        {L, "curve_feat_chain_input.num_features", "curve_feat_chain_input.features[jj]",
         [](const In& r) { return list(r.curve_feat_chain_input.num_features, r.curve_feat_chain_input.features); }},
        {O, "curve_feat_chain_input.seed_curve", nullptr, [](const In& r) { return object(r.curve_feat_chain_input.seed_curve); }},
        {O, "curve_feat_chain_input.end_curve", nullptr, [](const In& r) { return object(r.curve_feat_chain_input.end_curve); }},
        {F, "curve_feat_chain_input.from_seed_start", nullptr, [](const In& r) { return flag(r.curve_feat_chain_input.from_seed_start); }},
        {T, "curve_feat_chain_input.gap_tol", nullptr, [](const In& r) { return number(r.curve_feat_chain_input.gap_tol); }}}},
    {UF_SC_CURVE_FEAT_TANGENT_CURVES, "UF_SC_CURVE_FEAT_TANGENT_CURVES", {
        {L, "curve_feat_tangent_input.num_features", "curve_feat_tangent_input.features[jj]",
         [](const In& r) { return list(r.curve_feat_tangent_input.num_features, r.curve_feat_tangent_input.features); }},
        {O, "curve_feat_tangent_input.seed_curve", nullptr, [](const In& r) { return object(r.curve_feat_tangent_input.seed_curve); }},
        {O, "curve_feat_tangent_input.end_curve", nullptr, [](const In& r) { return object(r.curve_feat_tangent_input.end_curve); }},
        {T, "curve_feat_tangent_input.gap_angle_tols[0]", nullptr, [](const In& r) { return number(r.curve_feat_tangent_input.gap_angle_tols[0]); }},
        {T, "curve_feat_tangent_input.gap_angle_tols[1]", nullptr, [](const In& r) { return number(r.curve_feat_tangent_input.gap_angle_tols[1]); }}}},
    {UF_SC_BODY_DUMB_BODIES, "UF_SC_BODY_DUMB_BODIES", {
        {L, "body_dumb_input.num_bodies", "body_dumb_input.bodies[jj]",
         [](const In& r) { return list(r.body_dumb_input.num_bodies, r.body_dumb_input.bodies); }}}},
};
// clang-format on

// Region and tangent face rules hold rules of their own: a record nested deeper than this is
// not listed (its owner's data is not a tree NX makes).
constexpr int MAX_RULE_DEPTH = 16;

// The table's row for a type, found by a linear search, or null for a type without a row. The
// pointer refers to the constant table and stays valid for the whole run.
const Rule_Type* rule_type(int type)
{
    for (const Rule_Type& t : RULE_TYPES)
        if (t.type == type) return &t;
    return nullptr;
}

// Declared ahead because the two functions call each other: list_input comes back here for a
// nested input.
void list_rule_inputs(int n, const int* types, const In* inputs, int depth);

// The "[ii]" is literal text, not the index: the "ii = ..." line printed before a rule's inputs
// tells which rule is meant. The label must not be null.
std::string rule_label(const char* label)
{
    return std::string("rules[ii].") + label;
}

// Reads one input from the rule and prints it by its kind. The rule must be of the type whose row
// the input comes from. depth is the level of the list that holds the rule and matters only for
// nested rules.
void list_input(const Rule_Input& input, const In& rule, int depth)
{
    const Input_Value v = input.read(rule);
    switch (input.kind) {
    case Input_Kind::object: dump_section_object(rule_label(input.label).c_str(), v.object); break;
    case Input_Kind::tolerance: dump_double(rule_label(input.label).c_str(), v.number); break;
    case Input_Kind::flag: dump_logical(rule_label(input.label).c_str(), v.flag); break;
    case Input_Kind::list: {
        // The count comes out even when it is zero or the array is null. With a count of 2 the
        // lines are the count, "jj = 0", the first object, "jj = 1" and the second object; an
        // element that is NULL_TAG leaves its jj line alone.
        dump_int(rule_label(input.label).c_str(), v.count);
        const std::string item = rule_label(input.item_label);
        // The null test is part of the loop condition, so a count without an array prints no
        // elements rather than reading through a null pointer.
        for (int jj = 0; v.items != nullptr && jj < v.count; ++jj) {
            dump_int("jj", jj);
            dump_section_object(item.c_str(), v.items[jj]);
        }
        break;
    }
    // The nested list starts with its own n_rules line. Its labels carry the same "rules[ii]."
    // prefix as the outer ones, so only the order of the lines shows which list they belong to.
    case Input_Kind::nested: list_rule_inputs(v.num_rules, v.rule_types, v.rules, depth + 1); break;
    }
}

// Prints the count, then for each rule its index, its type number and, for a type in the table,
// the name line and the inputs in table order. types and inputs must both hold n entries; n of
// zero or less prints the count only.
void list_rule_inputs(int n, const int* types, const In* inputs, int depth)
{
    // The outer list has depth 0, so depth 16 is still listed and depth 17 gives this message.
    // Without the limit, a record that leads back to itself would recurse until the stack runs
    // out.
    if (depth > MAX_RULE_DEPTH) {
        print_info_message("rules nested deeper than %d levels not listed\n", MAX_RULE_DEPTH);
        return;
    }
    dump_int("n_rules", n);
    // Tested after the count is printed, so the listing still shows how many rules were reported
    // when one of the arrays is absent.
    if (types == nullptr || inputs == nullptr) return;
    for (int ii = 0; ii < n; ++ii) {
        dump_int("ii", ii);
        dump_int("rule_types[ii]", types[ii]);
        const Rule_Type* t = rule_type(types[ii]);
        // Without a row it is not known which member of the record holds the inputs, so the record
        // is not touched and the loop goes on to the next rule.
        if (t == nullptr) continue; // other types: their number only
        dump_int(t->name, t->type);
        for (const Rule_Input& input : t->inputs) {
            // The first empty slot ends the row. A slot without a reader in the middle of a row
            // would hide the inputs after it.
            if (input.read == nullptr) break;
            list_input(input, inputs[ii], depth);
        }
    }
}

} // namespace

// The entry for the rest of the listing: it starts at depth 0 and leaves the arrays to the caller,
// since nothing here frees or keeps them.
void dump_rule_inputs(int n, const int* types, const UF_SC_input_data_s* inputs)
{
    list_rule_inputs(n, types, inputs, 0);
}
