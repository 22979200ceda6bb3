// The shapes of a section's rule inputs and the checks of its values.
#include "platform/nx/core/section_rules.h"

#include <cmath>

namespace nx {

namespace {

using K = Section_Object;

// Looks up, for a selection rule type, which lists, single objects, logicals and reals its inputs
// hold, and checks and walks section data against that. Both valid_section_input and
// visit_section_objects start from section_input_shape, so the check and the walk agree on the
// kind each slot takes. Validation runs down from valid_section through valid_section_rule to
// valid_section_input, which calls itself for nested rules, and ends at the first refusal. Tags
// are not resolved here; a caller tests the objects by passing its own check to
// visit_section_objects. The constant table is the only shared state.
struct Shape_Row {
    int type;
    std::size_t lists;
    // The count before each pair tells how many entries mean anything; the rest is filler.
    // UF_SC_EDGE_BODY_EDGES has 0 lists and 1 tag, so its K::edge pair says nothing and its single
    // object is a body.
    K list_kinds[2];
    std::size_t tags;
    K tag_kinds[2];
    std::size_t flags;
    std::size_t reals;
    bool nests;
};

// One row a rule type, its fields as UF_SC_input_data_s lays them (nx_uf_sweep_reading.h).
constexpr Shape_Row shape_rows[] = {
    {UF_SC_EDGE_DUMB_EDGES, 1, {K::edge, K::edge}, 0, {K::edge, K::edge}, 0, 0, false},
    {UF_SC_EDGE_CHAIN_EDGES, 0, {K::edge, K::edge}, 2, {K::edge, K::edge}, 1, 0, false},
    {UF_SC_EDGE_TANGENT_EDGES, 0, {K::edge, K::edge}, 2, {K::edge, K::edge}, 2, 1, false},
    {UF_SC_EDGE_FACE_EDGES, 1, {K::face, K::face}, 0, {K::edge, K::edge}, 0, 0, false},
    {UF_SC_EDGE_BODY_EDGES, 0, {K::edge, K::edge}, 1, {K::body, K::body}, 0, 0, false},
    {UF_SC_EDGE_FEATURE_EDGES, 1, {K::feature, K::feature}, 0, {K::edge, K::edge}, 0, 0, false},
    {UF_SC_EDGE_SHBNDARY_EDGES, 0, {K::edge, K::edge}, 1, {K::body, K::body}, 0, 0, false},
    {UF_SC_EDGE_BOUNDARY_EDGES,
     1,
     {K::face_or_feature, K::face_or_feature},
     0,
     {K::edge, K::edge},
     0,
     0,
     false},
    {UF_SC_EDGE_VERTEX_EDGES, 0, {K::edge, K::edge}, 1, {K::edge, K::edge}, 1, 0, false},
    {UF_SC_EDGE_VERTEX_TANGENT_EDGES, 0, {K::edge, K::edge}, 1, {K::edge, K::edge}, 2, 1, false},
    {UF_SC_EDGE_INTERSECT_EDGES,
     2,
     {K::face_or_feature, K::face_or_feature},
     0,
     {K::edge, K::edge},
     0,
     0,
     false},
    {UF_SC_EDGE_MSEEDTAN_EDGES, 1, {K::edge, K::edge}, 0, {K::edge, K::edge}, 1, 1, false},
    {UF_SC_FACE_DUMB_FACES, 1, {K::face, K::face}, 0, {K::edge, K::edge}, 0, 0, false},
    {UF_SC_FACE_REGION_FACES, 1, {K::face, K::face}, 1, {K::face, K::face}, 0, 0, true},
    {UF_SC_FACE_TANGENT_FACES, 1, {K::face, K::face}, 1, {K::face, K::face}, 0, 1, true},
    {UF_SC_FACE_FEATURE_FACES, 1, {K::feature, K::feature}, 0, {K::edge, K::edge}, 0, 0, false},
    {UF_SC_FACE_BODY_FACES, 0, {K::edge, K::edge}, 1, {K::body, K::body}, 0, 0, false},
    {UF_SC_FACE_ADJACENT_FACES, 0, {K::edge, K::edge}, 1, {K::face, K::face}, 0, 0, false},
    {UF_SC_CURVE_DUMB_CURVES, 1, {K::curve, K::curve}, 0, {K::edge, K::edge}, 0, 0, false},
    {UF_SC_CURVE_FEATURE_CURVES, 1, {K::feature, K::feature}, 0, {K::edge, K::edge}, 0, 0, false},
    {UF_SC_CURVE_FEAT_CHAIN_CURVES,
     1,
     {K::feature, K::feature},
     2,
     {K::curve, K::curve},
     1,
     1,
     false},
    {UF_SC_CURVE_FEAT_TANGENT_CURVES,
     1,
     {K::feature, K::feature},
     2,
     {K::curve, K::curve},
     0,
     2,
     false},
    {UF_SC_BODY_DUMB_BODIES, 1, {K::body, K::body}, 0, {K::edge, K::edge}, 0, 0, false},
};

bool finite3(const double* v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// 0 passes and -0.001 does not; isfinite is needed for infinity, which the comparison alone would
// let through.
bool tolerance(double v)
{
    return std::isfinite(v) && v >= 0;
}

template <typename T>
bool within_items(const std::vector<T>& items)
{
    return items.size() <= static_cast<std::size_t>(NX_SECTION_ITEMS_MAX);
}

} // namespace

// A type without a row keeps the zero counts, so valid_section_input then takes only an input with
// no lists, tags, flags, reals or nested rules.
Section_Input_Shape section_input_shape(int type)
{
    Section_Input_Shape shape;
    shape.type = type;
    for (const Shape_Row& row : shape_rows) {
        if (row.type != type) continue;
        shape.list_count = row.lists;
        shape.tag_count = row.tags;
        for (int k = 0; k < 2; ++k) {
            shape.lists[k] = row.list_kinds[k];
            shape.tags[k] = row.tag_kinds[k];
        }
        shape.flag_count = row.flags;
        shape.real_count = row.reals;
        shape.nests = row.nests;
    }
    return shape;
}

bool valid_section_input(const Section_Input& input, int depth)
{
    const Section_Input_Shape shape = section_input_shape(input.type);
    // Testing the depth before recursing bounds the nesting: an input at NX_SECTION_NESTING_MAX
    // passes only without nested rules, as a nested one would arrive one deeper.
    if (input.type < 0 || depth < 1 || depth > NX_SECTION_NESTING_MAX) return false;
    // Counts must match exactly: UF_SC_EDGE_TANGENT_EDGES takes no list, 2 tags, 2 flags and 1
    // real. A single object that is not set still fills its slot, as NULL_TAG.
    if (input.lists.size() != shape.list_count || input.tags.size() != shape.tag_count ||
        input.flags.size() != shape.flag_count || input.reals.size() != shape.real_count)
        return false;
    for (const std::vector<tag_t>& list : input.lists)
        if (!within_items(list)) return false;
    for (int f : input.flags)
        if (f != 0 && f != 1) return false;
    for (double r : input.reals)
        if (!tolerance(r)) return false;
    // An empty nested list is fine for every type, whether or not its row nests.
    if (!input.nested.empty() && (!shape.nests || !within_items(input.nested))) return false;
    for (const Section_Input& nested : input.nested)
        if (!valid_section_input(nested, depth + 1)) return false;
    return true;
}

bool valid_section_rule(const Section_Rule& rule)
{
    if (!within_items(rule.inputs) || !within_items(rule.outputs)) return false;
    // The intersection points are two points in one run of six values, hence the second check from
    // offset 3.
    if (!tolerance(rule.chaining_tolerance) || !tolerance(rule.distance_tolerance) ||
        !finite3(rule.help_point) || !finite3(rule.intersection_points) ||
        !finite3(rule.intersection_points + 3))
        return false;
    for (const Section_Input& input : rule.inputs)
        if (!valid_section_input(input, 1)) return false;
    for (const Section_Output& out : rule.outputs)
        if (!finite3(out.start_point) || !finite3(out.end_point)) return false;
    return true;
}

bool valid_section(const Section_Data& section)
{
    // Only finiteness is tested, so a direction of zero length passes.
    if (!within_items(section.rules) || !finite3(section.starting_point) ||
        !finite3(section.direction))
        return false;
    for (const Section_Rule& rule : section.rules)
        if (!valid_section_rule(rule)) return false;
    return true;
}

bool visit_section_objects(const Section_Input& input,
                           const std::function<bool(tag_t, Section_Object)>& visit)
{
    const Section_Input_Shape shape = section_input_shape(input.type);
    // The bound by list_count keeps k inside the two-entry kinds array even for an input that was
    // not validated. Unlike single objects, a NULL_TAG inside a list does reach the visit.
    for (std::size_t k = 0; k < input.lists.size() && k < shape.list_count; ++k)
        for (tag_t t : input.lists[k])
            if (!visit(t, shape.lists[k])) return false;
    for (std::size_t k = 0; k < input.tags.size() && k < shape.tag_count; ++k)
        if (input.tags[k] != NULL_TAG && !visit(input.tags[k], shape.tags[k])) return false;
    // Nested rules follow the input's own objects, each read by the shape of its own type. Depth
    // is not counted here; valid_section_input is what limits it.
    for (const Section_Input& nested : input.nested)
        if (!visit_section_objects(nested, visit)) return false;
    return true;
}

} // namespace nx
