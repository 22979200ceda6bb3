// A selection rule's inputs between NX's form and the store's: one table of where each rule
// type's fields live in UF_SC_input_data_s, read in the order core/section_rules.h's shapes give.
#include "platform/nx/form_reading/section_inputs.h"

#include "platform/nx/core/memory.h"
#include "platform/nx/core/section_rules.h"

#include <algorithm>
#include <new>

namespace nx {

namespace {

// Where the fields of one rule type's input are: its lists (count, array), single objects,
// logicals, reals and nested rules, each in field order.
struct Input_Fields {
    // The four counts say how many slots of the arrays beside them are in use. Two slots of each
    // kind are enough because no case below adds more than two: tangent edges take two tags, two
    // flags and one real, intersect edges two lists. The builders check no bounds, so a rule type
    // with a third field of one kind needs larger arrays here first.
    int list_count = 0;
    int* counts[2] = {nullptr, nullptr};
    tag_t** lists[2] = {nullptr, nullptr};
    int tag_count = 0;
    tag_t* tags[2] = {nullptr, nullptr};
    int flag_count = 0;
    logical* flags[2] = {nullptr, nullptr};
    int real_count = 0;
    double* reals[2] = {nullptr, nullptr};
    // These three stay null except for region and tangent faces, whose cases set them together.
    // They are addresses of the input's own members, so the expanding side can store new blocks
    // through them.
    int* num_rules = nullptr;
    int** rule_types = nullptr;
    UF_SC_input_data_s** rules = nullptr;

    // The builders return the object so that a case can chain its fields. The order of the calls
    // becomes the order of the stored values, so swapping two tags in one case would swap their
    // meaning for sections already held. A list's count and array share one index, which moves on
    // after both are set.
    Input_Fields& list(int* count, tag_t** items)
    {
        counts[list_count] = count;
        lists[list_count++] = items;
        return *this;
    }
    Input_Fields& tag(tag_t* t) { return tags[tag_count++] = t, *this; }
    Input_Fields& flag(logical* f) { return flags[flag_count++] = f, *this; }
    Input_Fields& real(double* r) { return reals[real_count++] = r, *this; }
};

// This and the next three functions each cover a share of the rule types. A type that is not among
// the cases leaves f untouched, which is what lets fields_of run the four one after another
// without asking whose type it is.
void edge_fields(UF_SC_input_data_s& d, int type, Input_Fields& f)
{
    switch (type) {
    case UF_SC_EDGE_DUMB_EDGES:
        f.list(&d.edge_dumb_input.num_edges, &d.edge_dumb_input.edges);
        break;
    case UF_SC_EDGE_CHAIN_EDGES: {
        UF_SC_edge_chain_s& e = d.edge_chain_input;
        // Here start_edge becomes tags[0], end_edge tags[1] and from_start flags[0].
        f.tag(&e.start_edge).tag(&e.end_edge).flag(&e.from_start);
        break;
    }
    case UF_SC_EDGE_TANGENT_EDGES: {
        UF_SC_edge_tangent_s& e = d.edge_tangent_input;
        f.tag(&e.start_edge).tag(&e.end_edge).flag(&e.from_start).flag(&e.same_convexity);
        f.real(&e.angle_tol);
        break;
    }
    case UF_SC_EDGE_FACE_EDGES:
        f.list(&d.edge_face_input.num_faces, &d.edge_face_input.faces);
        break;
    case UF_SC_EDGE_BODY_EDGES: f.tag(&d.edge_body_input.body); break;
    case UF_SC_EDGE_FEATURE_EDGES:
        f.list(&d.edge_feature_input.num_features, &d.edge_feature_input.features);
        break;
    case UF_SC_EDGE_SHBNDARY_EDGES: f.tag(&d.edge_shbndary_input.sheet); break;
    case UF_SC_EDGE_BOUNDARY_EDGES:
        f.list(&d.edge_boundary_input.num_faces_n_features,
               &d.edge_boundary_input.faces_n_features);
        break;
    default: break;
    }
}

void more_edge_fields(UF_SC_input_data_s& d, int type, Input_Fields& f)
{
    switch (type) {
    case UF_SC_EDGE_VERTEX_EDGES:
        f.tag(&d.edge_vertex_input.start_edge).flag(&d.edge_vertex_input.from_start);
        break;
    case UF_SC_EDGE_VERTEX_TANGENT_EDGES: {
        UF_SC_edge_vertex_tangent_s& e = d.edge_vertex_tangent_input;
        f.tag(&e.start_edge).flag(&e.from_start).flag(&e.same_convexity).real(&e.angle_tol);
        break;
    }
    case UF_SC_EDGE_INTERSECT_EDGES: {
        UF_SC_edge_intersect_s& e = d.edge_intersect_input;
        // Two separate lists: the first side is lists[0] and the second lists[1], each with its
        // own count.
        f.list(&e.num_faces_n_features1, &e.faces_n_features1);
        f.list(&e.num_faces_n_features2, &e.faces_n_features2);
        break;
    }
    case UF_SC_EDGE_MSEEDTAN_EDGES: {
        UF_SC_edge_mseedtan_s& e = d.edge_mseedtan_input;
        f.list(&e.num_seed_edges, &e.seed_edges).flag(&e.same_convexity).real(&e.angle_tol);
        break;
    }
    default: break;
    }
}

void face_fields(UF_SC_input_data_s& d, int type, Input_Fields& f)
{
    switch (type) {
    case UF_SC_FACE_DUMB_FACES:
        f.list(&d.face_dumb_input.num_faces, &d.face_dumb_input.faces);
        break;
    case UF_SC_FACE_REGION_FACES: {
        UF_SC_face_region_s& e = d.face_region_input;
        f.list(&e.num_bndary_faces, &e.bndary_faces).tag(&e.seed_face);
        // Nested rules are recorded as the places of their count, types and records, not as a
        // list, because they need the recursion in flatten_nested and expand_section_input.
        f.num_rules = &e.num_rules, f.rule_types = &e.rule_types, f.rules = &e.rules;
        break;
    }
    case UF_SC_FACE_TANGENT_FACES: {
        UF_SC_face_tangent_s& e = d.face_tangent_input;
        f.list(&e.num_bndary_faces, &e.bndary_faces).tag(&e.seed_face).real(&e.angle_tol);
        f.num_rules = &e.num_rules, f.rule_types = &e.rule_types, f.rules = &e.rules;
        break;
    }
    case UF_SC_FACE_FEATURE_FACES:
        f.list(&d.face_feature_input.num_features, &d.face_feature_input.features);
        break;
    case UF_SC_FACE_BODY_FACES: f.tag(&d.face_body_input.body); break;
    case UF_SC_FACE_ADJACENT_FACES: f.tag(&d.face_adjacent_input.seed); break;
    default: break;
    }
}

void curve_and_body_fields(UF_SC_input_data_s& d, int type, Input_Fields& f)
{
    switch (type) {
    case UF_SC_CURVE_DUMB_CURVES:
        f.list(&d.curve_dumb_input.num_curves, &d.curve_dumb_input.curves);
        break;
    case UF_SC_CURVE_FEATURE_CURVES:
        f.list(&d.curve_feature_input.num_features, &d.curve_feature_input.features);
        break;
    case UF_SC_CURVE_FEAT_CHAIN_CURVES: {
        UF_SC_curve_feat_chain_s& e = d.curve_feat_chain_input;
        f.list(&e.num_features, &e.features).tag(&e.seed_curve).tag(&e.end_curve);
        f.flag(&e.from_seed_start).real(&e.gap_tol);
        break;
    }
    case UF_SC_CURVE_FEAT_TANGENT_CURVES: {
        UF_SC_curve_feat_tangent_s& e = d.curve_feat_tangent_input;
        f.list(&e.num_features, &e.features).tag(&e.seed_curve).tag(&e.end_curve);
        // The two elements of one array are stored as two reals, gap_angle_tols[0] first.
        f.real(&e.gap_angle_tols[0]).real(&e.gap_angle_tols[1]);
        break;
    }
    case UF_SC_BODY_DUMB_BODIES:
        f.list(&d.body_dumb_input.num_bodies, &d.body_dumb_input.bodies);
        break;
    default: break;
    }
}

// The result points into d, so d must outlive it and stay where it is. A type none of the four
// knows gives zero counts and null nested fields: reading then yields an input with nothing but
// its type, and valid_section_input has the last word on it.
Input_Fields fields_of(UF_SC_input_data_s& d, int type)
{
    Input_Fields f;
    edge_fields(d, type, f);
    more_edge_fields(d, type, f);
    face_fields(d, type, f);
    curve_and_body_fields(d, type, f);
    return f;
}

// Runs before an array is touched. A count of 0 passes with a null array, 3 with a null array is
// refused, and so is -1.
bool valid_count(int count, const void* items)
{
    return count >= 0 && count <= NX_SECTION_ITEMS_MAX && (count == 0 || items != nullptr);
}

// The nested rules of a region or tangent input into *out.
int flatten_nested(const Input_Fields& f, int depth, Section_Input* out)
{
    // A type without nested rules and a count of 0 both end here, before the depth is looked at,
    // so an input at the deepest level passes as long as it nests nothing.
    if (f.num_rules == nullptr || *f.num_rules == 0) return 0;
    const int n = *f.num_rules;
    // The depth is that of the input holding the rules, and its rules lie one level further down.
    // With a limit of 3, an input at depth 2 may hold rules and one at depth 3 may not.
    if (!valid_count(n, *f.rules) || (n > 0 && *f.rule_types == nullptr) ||
        depth >= NX_SECTION_NESTING_MAX)
        return NX_status_bad_value;
    for (int k = 0; k < n; ++k) {
        Section_Input nested;
        // Calls back into flatten_section_input, which comes here again for the next level. A
        // refusal leaves the earlier rules in out->nested, but out is the caller's local, which is
        // dropped.
        if (const int s =
                flatten_section_input((*f.rules)[k], (*f.rule_types)[k], depth + 1, &nested))
            return s;
        out->nested.push_back(std::move(nested));
    }
    return 0;
}

} // namespace

int flatten_section_input(const UF_SC_input_data_s& data, int type, int depth, Section_Input* out)
{
    UF_SC_input_data_s copy = data; // its pointers only read
    // f points into the local copy, while the arrays behind its pointers are still the caller's,
    // so nothing is released here.
    const Input_Fields f = fields_of(copy, type);
    Section_Input in;
    in.type = type;
    for (int k = 0; k < f.list_count; ++k) {
        const int n = *f.counts[k];
        // The count has to pass before it is used to form the end of the range below.
        if (!valid_count(n, *f.lists[k])) return NX_status_bad_value;
        // An empty list is stored too, so positions hold: intersect edges with nothing on the
        // first side still keep the second side at index 1.
        in.lists.emplace_back(*f.lists[k], *f.lists[k] + n);
    }
    for (int k = 0; k < f.tag_count; ++k) in.tags.push_back(*f.tags[k]);
    for (int k = 0; k < f.flag_count; ++k) in.flags.push_back(*f.flags[k]);
    for (int k = 0; k < f.real_count; ++k) in.reals.push_back(*f.reals[k]);
    if (const int s = flatten_nested(f, depth, &in)) return s;
    // The shape is judged once the nested rules are in. *out is written only after this passes, so
    // a refusal leaves the caller's value as it was.
    if (!valid_section_input(in, depth)) return NX_status_bad_value;
    *out = std::move(in);
    return 0;
}

bool expand_section_input(const Section_Input& input, UF_SC_input_data_s* out)
{
    *out = UF_SC_input_data_s{};
    // The same table that flatten_section_input reads by, so the value at index k returns to the
    // field it came from.
    const Input_Fields f = fields_of(*out, input.type);
    bool ok = true;
    // Bounded by both sides: an input with fewer lists than the type has fields leaves the rest as
    // emptied above. The loops for tags, flags and reals do the same.
    for (int k = 0; k < f.list_count && k < static_cast<int>(input.lists.size()); ++k) {
        // After one failure ok keeps further lists from being asked for. A count is set once its
        // array exists, so it does not promise elements that are not there.
        ok = ok && hand_out_tags(input.lists[k], f.lists[k]);
        if (ok) *f.counts[k] = static_cast<int>(input.lists[k].size());
    }
    for (int k = 0; k < f.tag_count && k < static_cast<int>(input.tags.size()); ++k)
        *f.tags[k] = input.tags[k];
    for (int k = 0; k < f.flag_count && k < static_cast<int>(input.flags.size()); ++k)
        *f.flags[k] = input.flags[k];
    for (int k = 0; k < f.real_count && k < static_cast<int>(input.reals.size()); ++k)
        *f.reals[k] = input.reals[k];
    const std::size_t n = input.nested.size();
    if (ok && f.num_rules != nullptr && n > 0) {
        *f.rule_types = static_cast<int*>(allocate(n * sizeof(int)));
        *f.rules = static_cast<UF_SC_input_data_s*>(allocate(n * sizeof(UF_SC_input_data_s)));
        ok = *f.rule_types != nullptr && *f.rules != nullptr;
        // The blocks are bytes from the allocator, so a record is started in each slot before one
        // is filled.
        for (std::size_t k = 0; ok && k < n; ++k) new (*f.rules + k) UF_SC_input_data_s();
        // Set before the rules are expanded: the free walks by this count, and with 0 it would
        // miss the lists of rules already done when a later one fails.
        if (ok) *f.num_rules = static_cast<int>(n);
        for (std::size_t k = 0; ok && k < n; ++k) {
            (*f.rule_types)[k] = input.nested[k].type;
            // A nested rule that fails has already given back its own arrays and is empty.
            ok = expand_section_input(input.nested[k], *f.rules + k);
        }
    }
    // The one exit for failures, whichever step ran out of memory.
    if (!ok) free_section_input(out, input.type);
    return ok;
}

// The type must be the one the input was filled for, since it decides which pointers are looked
// at.
void free_section_input(UF_SC_input_data_s* data, int type)
{
    const Input_Fields f = fields_of(*data, type);
    for (int k = 0; k < f.list_count; ++k) release(*f.lists[k]);
    if (f.num_rules != nullptr && *f.rules != nullptr && *f.rule_types != nullptr &&
        owns(*f.rules) && owns(*f.rule_types)) {
        // Only as many as the blocks hold: a count a caller changed reads no further.
        const std::size_t held = std::min({static_cast<std::size_t>(std::max(*f.num_rules, 0)),
                                           owned_size(*f.rules) / sizeof(UF_SC_input_data_s),
                                           owned_size(*f.rule_types) / sizeof(int)});
        // Nested inputs go first because the pointers to their arrays are stored in the block
        // released below. If both blocks hold two entries, a num_rules of 9 still walks two and
        // one of -1 walks none.
        for (std::size_t k = 0; k < held; ++k) free_section_input(*f.rules + k, (*f.rule_types)[k]);
    }
    // Outside the walk's condition on purpose: when only one of the two blocks could be allocated,
    // the walk is skipped and the other still has to go back.
    if (f.num_rules != nullptr) {
        release(*f.rules);
        release(*f.rule_types);
    }
    *data = UF_SC_input_data_s{};
}

} // namespace nx
