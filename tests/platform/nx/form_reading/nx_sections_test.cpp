// Sections as a history reader asks them: rules of every selection type handed back field by
// field (nested rules too) and freed whole, output objects in rule order, the curves they
// resolve to with their data in absolute coordinates, direction objects, and the fixtures'
// refusals.
#include "tests/platform/nx/form_reading/nx_form_reading_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_sweep_reading.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using nx_form_test::cube_face;
using nx_form_test::x_edge;

class NxSections : public nx_form_test::Form_Reading_Test {
protected:
    tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        // Unlike a fixed plane, each end has its own z, which the curve data test needs to tell
        // the three coordinates apart. A failed creation is recorded by the EXPECT, and the test
        // goes on with the tag as it was left.
        UF_CURVE_line_s l{{x0, y0, z0}, {x1, y1, z1}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }

    // A section of one rule of the given inputs and output objects; its status.
    int one_rule(std::vector<int> types, std::vector<UF_SC_input_data_s> inputs,
                 std::vector<UF_MODL_output_object_s> outputs, tag_t* section)
    {
        // The vectors are taken by value, so they give writable pointers that live until the
        // function returns. The number of rules comes from types alone, so inputs must be at least
        // as long. The status is returned unchecked because some tests expect a refusal.
        UF_MODL_section_rule_s rule;
        rule.num_rules = static_cast<int>(types.size());
        rule.rule_types = types.data();
        rule.rules = inputs.data();
        rule.n_output_objects = static_cast<int>(outputs.size());
        rule.output_objects = outputs.data();
        Nx_Section_Spec spec;
        spec.n_rules = 1;
        spec.rules = &rule;
        return nx_create_section(&spec, section);
    }

    static UF_MODL_output_object_s output(tag_t object)
    {
        // Sets just the object and leaves neighbours and points at the struct's own defaults,
        // which is enough wherever a test looks at order or curve data. A test that needs more
        // fills the fields in afterwards.
        UF_MODL_output_object_s o;
        o.output_object = object;
        return o;
    }
};

// The rules as asked, each freed through UF_MODL_free_section_data, the array through UF_free.
struct Asked_Rules {
    // Until the call answers, the status is -1, which differs from the expected success value.
    // With n at 0 and the array null from the start, the destructor has nothing to walk if a
    // refused call writes nothing.
    int status = -1;
    int n = 0;
    UF_MODL_section_rule_s* rules = nullptr;
    tag_t starting = NULL_TAG;
    double point[3] = {0, 0, 0}, direction[3] = {0, 0, 0};

    explicit Asked_Rules(tag_t section)
    {
        status = UF_MODL_ask_section(section, &n, &rules, &starting, point, direction);
    }
    ~Asked_Rules()
    {
        // The rules go first and the array last, since the array holds the pointers to each rule's
        // blocks. One object owns them all, so it is kept as a local and not copied; a copy would
        // free the same blocks a second time.
        for (int k = 0; k < n; ++k) UF_MODL_free_section_data(&rules[k]);
        UF_free(rules);
    }
};

// A null list or a count of 0 or less becomes an empty vector, so an absent list can be compared
// with an expected one without forming a range from a null pointer.
std::vector<tag_t> tags_of(const tag_t* tags, int n)
{
    return n > 0 && tags != nullptr ? std::vector<tag_t>(tags, tags + n) : std::vector<tag_t>{};
}

// Two rules of two output objects each: the rules, their tolerances, connectors, points and
// output objects come back in order, with the starting object, point and direction; the section
// answers its own type; freeing every rule and the array gives every block back.
TEST_F(NxSections, RulesComeBackWholeAndFreeWhole)
{
    const tag_t a = line(0, 0, 0, 10, 0, 0), b = line(10, 0, 0, 10, 10, 0);
    const tag_t c = line(10, 10, 0, 0, 10, 0), d = line(0, 10, 0, 0, 0, 0);
    // Counted before the section exists and compared at the very end, so the balance covers both
    // making the section and asking it. The section itself is still alive then, which means that
    // what it keeps for itself is not part of this count.
    const std::size_t before = nx_allocated_count();
    tag_t curves1[] = {a, b}, curves2[] = {c, d};
    int types[] = {UF_SC_CURVE_DUMB_CURVES};
    UF_SC_input_data_s in1, in2;
    in1.curve_dumb_input = {2, curves1};
    in2.curve_dumb_input = {2, curves2};
    UF_MODL_output_object_s outs1[] = {output(a), output(b)}, outs2[] = {output(c), output(d)};
    // Only the first output gets a neighbour and an end point. The others keep their defaults, so
    // a neighbour written to the wrong entry would leave this one without the value expected
    // below.
    outs1[0].end_connected_object = b;
    outs1[0].end_point[0] = 10;
    UF_MODL_section_rule_s rules[2];
    rules[0] = {1, types, &in1, 0.01, 0.02, a, b, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 2, outs1};
    rules[1] = {1, types, &in2, 0.03, 0.04, NULL_TAG, NULL_TAG, {}, {}, {}, 2, outs2};
    Nx_Section_Spec spec{2, rules, a, {1, 1, 0}, {0, 0, 1}};
    tag_t section = NULL_TAG;
    ASSERT_EQ(nx_create_section(&spec, &section), 0);
    int type = 0, subtype = -1;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(section, &type, &subtype), 0);
    EXPECT_EQ(type, NX_section_type);
    EXPECT_EQ(subtype, NX_section_subtype);
    {
        // The inner block exists for this object's sake: its destructor frees the rules and the
        // array at the closing brace, before the allocation count is compared. Moving the
        // comparison inside the block would find the blocks still held.
        Asked_Rules asked(section);
        ASSERT_EQ(asked.status, 0);
        ASSERT_EQ(asked.n, 2);
        EXPECT_EQ(asked.starting, a);
        EXPECT_EQ(asked.point[1], 1);
        EXPECT_EQ(asked.direction[2], 1);
        const UF_MODL_section_rule_s& r0 = asked.rules[0];
        EXPECT_EQ(r0.chaining_tolerance, 0.01);
        EXPECT_EQ(r0.distance_tolerance, 0.02);
        EXPECT_EQ(r0.start_connector, a);
        EXPECT_EQ(r0.end_connector, b);
        EXPECT_EQ(r0.help_point[2], 3);
        EXPECT_EQ(r0.intersection_point_1[0], 4);
        EXPECT_EQ(r0.intersection_point_2[2], 9);
        ASSERT_EQ(r0.num_rules, 1);
        EXPECT_EQ(r0.rule_types[0], UF_SC_CURVE_DUMB_CURVES);
        EXPECT_EQ(
            tags_of(r0.rules[0].curve_dumb_input.curves, r0.rules[0].curve_dumb_input.num_curves),
            (std::vector<tag_t>{a, b}));
        // Flattens the outputs of both rules into one list. The expected a, b, c, d fixes the
        // order of the rules and the order within each rule in a single comparison.
        std::vector<tag_t> outputs;
        for (int k = 0; k < asked.n; ++k)
            for (int j = 0; j < asked.rules[k].n_output_objects; ++j)
                outputs.push_back(asked.rules[k].output_objects[j].output_object);
        EXPECT_EQ(outputs, (std::vector<tag_t>{a, b, c, d}));
        EXPECT_EQ(r0.output_objects[0].end_connected_object, b);
        EXPECT_EQ(r0.output_objects[0].end_point[0], 10);
        EXPECT_EQ(asked.rules[1].start_connector, NULL_TAG);
    }
    EXPECT_EQ(nx_allocated_count(), before);
}

// Every rule type's fields as UF_SC_input_data_s lays them: distinct values in, the same values
// out (a swapped list, flag or tolerance shows); a nested region rule twice over; a type the
// listing does not name keeps nothing.
TEST_F(NxSections, EveryRuleTypeKeepsItsOwnFields)
{
    const tag_t e1 = x_edge(block_, 0, 0), e2 = x_edge(block_, 100, 100);
    const tag_t f1 = cube_face(block_, 2, 100), f2 = cube_face(block_, 0, 0);
    const tag_t ft = block_feature_, body = block_, crv = line(0, 0, 0, 1, 1, 1);
    // The lists overlap but differ in order or contents, so a list returned for the wrong field is
    // noticed. The mixed list holds a face and a feature together for the rule types that accept
    // both.
    tag_t edges[] = {e1, e2}, faces[] = {f1, f2}, feats[] = {ft}, mixed[] = {f2, ft};
    tag_t curves[] = {crv, e1}, bodies[] = {body};
    int nested_types[] = {UF_SC_FACE_DUMB_FACES};
    UF_SC_input_data_s nested;
    // Points at the second face, so the nested input lists f2 while the region around it is seeded
    // at f1. A reader that mixed up the outer and the nested level would return the wrong face.
    nested.face_dumb_input = {1, faces + 1};
    // Each case pairs a writer and a reader for one rule type: fill sets the fields on the way in
    // and check compares the same fields on the way out. Both capture the arrays above by
    // reference, so those must stay in scope for as long as the cases run.
    struct Case {
        int type;
        std::function<void(UF_SC_input_data_s&)> fill;
        std::function<void(const UF_SC_input_data_s&)> check;
    };
    const auto same = [](const tag_t* got, int n, std::vector<tag_t> want) {
        EXPECT_EQ(tags_of(got, n), want);
    };
    const Case cases[] = {
        {UF_SC_EDGE_DUMB_EDGES,
         [&](auto& d) {
             d.edge_dumb_input = {2, edges};
         },
         [&](const auto& d) {
             same(d.edge_dumb_input.edges, d.edge_dumb_input.num_edges, {e1, e2});
         }},
        {UF_SC_EDGE_CHAIN_EDGES,
         [&](auto& d) {
             d.edge_chain_input = {e1, e2, true};
         },
         [&](const auto& d) {
             EXPECT_EQ(d.edge_chain_input.start_edge, e1);
             EXPECT_EQ(d.edge_chain_input.end_edge, e2);
             EXPECT_EQ(d.edge_chain_input.from_start, 1);
         }},
        {UF_SC_EDGE_TANGENT_EDGES,
         [&](auto& d) {
             // The missing end edge is allowed and must come back as NULL_TAG. That differs from a
             // list, where a NULL_TAG among the members refuses the whole section.
             d.edge_tangent_input = {e2, NULL_TAG, false, 0.5, true};
         },
         [&](const auto& d) {
             EXPECT_EQ(d.edge_tangent_input.start_edge, e2);
             EXPECT_EQ(d.edge_tangent_input.end_edge, NULL_TAG);
             EXPECT_EQ(d.edge_tangent_input.from_start, 0);
             EXPECT_EQ(d.edge_tangent_input.angle_tol, 0.5);
             EXPECT_EQ(d.edge_tangent_input.same_convexity, 1);
         }},
        {UF_SC_EDGE_FACE_EDGES,
         [&](auto& d) {
             d.edge_face_input = {2, faces};
         },
         [&](const auto& d) {
             same(d.edge_face_input.faces, d.edge_face_input.num_faces, {f1, f2});
         }},
        {UF_SC_EDGE_BODY_EDGES, [&](auto& d) { d.edge_body_input.body = body; },
         [&](const auto& d) { EXPECT_EQ(d.edge_body_input.body, body); }},
        {UF_SC_EDGE_FEATURE_EDGES,
         [&](auto& d) {
             d.edge_feature_input = {1, feats};
         },
         [&](const auto& d) {
             same(d.edge_feature_input.features, d.edge_feature_input.num_features, {ft});
         }},
        {UF_SC_EDGE_SHBNDARY_EDGES, [&](auto& d) { d.edge_shbndary_input.sheet = body; },
         [&](const auto& d) { EXPECT_EQ(d.edge_shbndary_input.sheet, body); }},
        {UF_SC_EDGE_BOUNDARY_EDGES,
         [&](auto& d) {
             d.edge_boundary_input = {2, mixed};
         },
         [&](const auto& d) {
             same(d.edge_boundary_input.faces_n_features,
                  d.edge_boundary_input.num_faces_n_features, {f2, ft});
         }},
        {UF_SC_EDGE_VERTEX_EDGES,
         [&](auto& d) {
             d.edge_vertex_input = {e2, true};
         },
         [&](const auto& d) {
             EXPECT_EQ(d.edge_vertex_input.start_edge, e2);
             EXPECT_EQ(d.edge_vertex_input.from_start, 1);
         }},
        {UF_SC_EDGE_VERTEX_TANGENT_EDGES,
         [&](auto& d) {
             d.edge_vertex_tangent_input = {e1, true, 0.25, false};
         },
         [&](const auto& d) {
             EXPECT_EQ(d.edge_vertex_tangent_input.start_edge, e1);
             EXPECT_EQ(d.edge_vertex_tangent_input.from_start, 1);
             EXPECT_EQ(d.edge_vertex_tangent_input.angle_tol, 0.25);
             EXPECT_EQ(d.edge_vertex_tangent_input.same_convexity, 0);
         }},
        {UF_SC_EDGE_INTERSECT_EDGES,
         [&](auto& d) {
             // The two lists have different lengths, 1 and 2, and different contents, so either a
             // swapped pair of lists or a swapped pair of counts fails the check.
             d.edge_intersect_input = {1, faces, 2, mixed};
         },
         [&](const auto& d) {
             const UF_SC_edge_intersect_s& e = d.edge_intersect_input;
             same(e.faces_n_features1, e.num_faces_n_features1, {f1});
             same(e.faces_n_features2, e.num_faces_n_features2, {f2, ft});
         }},
        {UF_SC_EDGE_MSEEDTAN_EDGES,
         [&](auto& d) {
             d.edge_mseedtan_input = {2, edges, 0.75, true};
         },
         [&](const auto& d) {
             same(d.edge_mseedtan_input.seed_edges, d.edge_mseedtan_input.num_seed_edges, {e1, e2});
             EXPECT_EQ(d.edge_mseedtan_input.angle_tol, 0.75);
             EXPECT_EQ(d.edge_mseedtan_input.same_convexity, 1);
         }},
        {UF_SC_FACE_DUMB_FACES,
         [&](auto& d) {
             d.face_dumb_input = {1, faces};
         },
         [&](const auto& d) { same(d.face_dumb_input.faces, d.face_dumb_input.num_faces, {f1}); }},
        {UF_SC_FACE_REGION_FACES,
         [&](auto& d) { d.face_region_input = {f1, 1, faces + 1, 1, nested_types, &nested}; },
         [&](const auto& d) {
             const UF_SC_face_region_s& r = d.face_region_input;
             EXPECT_EQ(r.seed_face, f1);
             same(r.bndary_faces, r.num_bndary_faces, {f2});
             ASSERT_EQ(r.num_rules, 1);
             EXPECT_EQ(r.rule_types[0], UF_SC_FACE_DUMB_FACES);
             same(r.rules[0].face_dumb_input.faces, r.rules[0].face_dumb_input.num_faces, {f2});
         }},
        {UF_SC_FACE_TANGENT_FACES,
         [&](auto& d) { d.face_tangent_input = {f2, 2, faces, 0.125, 0, nullptr, nullptr}; },
         [&](const auto& d) {
             const UF_SC_face_tangent_s& t = d.face_tangent_input;
             EXPECT_EQ(t.seed_face, f2);
             same(t.bndary_faces, t.num_bndary_faces, {f1, f2});
             EXPECT_EQ(t.angle_tol, 0.125);
             // An input made without nested rules answers a count of 0 and a null pointer, not a
             // pointer to an empty block, and a reader may test either one.
             EXPECT_EQ(t.num_rules, 0);
             EXPECT_EQ(t.rules, nullptr);
         }},
        {UF_SC_FACE_FEATURE_FACES,
         [&](auto& d) {
             d.face_feature_input = {1, feats};
         },
         [&](const auto& d) {
             same(d.face_feature_input.features, d.face_feature_input.num_features, {ft});
         }},
        {UF_SC_FACE_BODY_FACES, [&](auto& d) { d.face_body_input.body = body; },
         [&](const auto& d) { EXPECT_EQ(d.face_body_input.body, body); }},
        {UF_SC_FACE_ADJACENT_FACES, [&](auto& d) { d.face_adjacent_input.seed = f2; },
         [&](const auto& d) { EXPECT_EQ(d.face_adjacent_input.seed, f2); }},
        {UF_SC_CURVE_DUMB_CURVES,
         [&](auto& d) {
             d.curve_dumb_input = {2, curves};
         },
         [&](const auto& d) {
             same(d.curve_dumb_input.curves, d.curve_dumb_input.num_curves, {crv, e1});
         }},
        {UF_SC_CURVE_FEATURE_CURVES,
         [&](auto& d) {
             d.curve_feature_input = {1, feats};
         },
         [&](const auto& d) {
             same(d.curve_feature_input.features, d.curve_feature_input.num_features, {ft});
         }},
        {UF_SC_CURVE_FEAT_CHAIN_CURVES,
         [&](auto& d) { d.curve_feat_chain_input = {1, feats, crv, e1, true, 0.5}; },
         [&](const auto& d) {
             const UF_SC_curve_feat_chain_s& c = d.curve_feat_chain_input;
             same(c.features, c.num_features, {ft});
             EXPECT_EQ(c.seed_curve, crv);
             EXPECT_EQ(c.end_curve, e1);
             EXPECT_EQ(c.from_seed_start, 1);
             EXPECT_EQ(c.gap_tol, 0.5);
         }},
        {UF_SC_CURVE_FEAT_TANGENT_CURVES,
         [&](auto& d) {
             // The two tolerances sit in one array and get different values, 0.25 and 2, so an
             // exchange of the pair shows. The seed and end curves are likewise the reverse of
             // those in the chain case before it.
             d.curve_feat_tangent_input = {1, feats, e1, crv, {0.25, 2}};
         },
         [&](const auto& d) {
             const UF_SC_curve_feat_tangent_s& c = d.curve_feat_tangent_input;
             same(c.features, c.num_features, {ft});
             EXPECT_EQ(c.seed_curve, e1);
             EXPECT_EQ(c.end_curve, crv);
             EXPECT_EQ(c.gap_angle_tols[0], 0.25);
             EXPECT_EQ(c.gap_angle_tols[1], 2);
         }},
        {UF_SC_BODY_DUMB_BODIES,
         [&](auto& d) {
             d.body_dumb_input = {1, bodies};
         },
         [&](const auto& d) {
             same(d.body_dumb_input.bodies, d.body_dumb_input.num_bodies, {body});
         }},
        {99,
         [&](auto& d) {
             // The list is filled in but must not survive, as type 99 gives no meaning to it. The
             // section is still accepted and the number 99 itself comes back, which the loop
             // checks for every case.
             d.curve_dumb_input = {2, curves};
         },
         [&](const auto& d) { EXPECT_EQ(d.curve_dumb_input.num_curves, 0); }},
    };
    const std::size_t before = nx_allocated_count();
    for (const Case& c : cases) {
        SCOPED_TRACE("rule type " + std::to_string(c.type));
        UF_SC_input_data_s in;
        c.fill(in);
        tag_t section = NULL_TAG;
        ASSERT_EQ(one_rule({c.type}, {in}, {}, &section), 0);
        // Declared inside the loop so that its destructor runs at the end of each round. The count
        // taken before the loop can then be compared after it, and blocks left over by any one
        // rule type would show there.
        Asked_Rules asked(section);
        ASSERT_EQ(asked.status, 0);
        ASSERT_EQ(asked.n, 1);
        ASSERT_EQ(asked.rules[0].num_rules, 1);
        EXPECT_EQ(asked.rules[0].rule_types[0], c.type);
        c.check(asked.rules[0].rules[0]);
    }
    EXPECT_EQ(nx_allocated_count(), before);
}

// Bad rules refuse the section with the status that says why, and make nothing.
TEST_F(NxSections, BadRulesAreRefused)
{
    const tag_t e1 = x_edge(block_, 0, 0), f1 = cube_face(block_, 2, 100);
    const tag_t crv = line(0, 0, 0, 1, 0, 0), dead = line(0, 0, 0, 0, 1, 0);
    // The tag was valid a moment ago and now names a deleted object, which is a different refusal
    // from an object of the wrong kind: the case that uses it expects a bad tag, not a wrong type.
    ASSERT_EQ(UF_OBJ_delete_object(dead), 0);
    tag_t edges[] = {e1}, a_face[] = {f1}, with_null[] = {e1, NULL_TAG};
    // Region rules nested ten deep: deeper than a section may hold.
    std::vector<UF_SC_input_data_s> chain(10);
    std::vector<int> region_types(10, UF_SC_FACE_REGION_FACES);
    // Links each element to the next, stopping one short so that no pointer goes past the end; the
    // last element keeps its defaults. Both vectors have their full size beforehand, since growing
    // them would move the elements and break the links. Starting at chain[0] gives ten levels.
    for (std::size_t k = 0; k + 1 < chain.size(); ++k)
        chain[k].face_region_input = {f1, 0, nullptr, 1, &region_types[k + 1], &chain[k + 1]};
    struct Case {
        const char* name;
        int type;
        std::function<void(UF_SC_input_data_s&)> fill;
        tag_t output;
        int status;
    };
    // Each case has one thing wrong. Where the input is bad the output is the valid curve, and in
    // the last two the input is an empty list and the output is at issue. A malformed value gives
    // bad_value, an object of the wrong kind wrong_type, and a null or deleted one bad_tag.
    const Case cases[] = {
        {"a count below 0", UF_SC_EDGE_DUMB_EDGES,
         [&](auto& d) {
             d.edge_dumb_input = {-1, edges};
         },
         crv, NX_status_bad_value},
        {"a list missing", UF_SC_EDGE_DUMB_EDGES,
         [&](auto& d) {
             d.edge_dumb_input = {1, nullptr};
         },
         crv, NX_status_bad_value},
        {"a logical of 2", UF_SC_EDGE_CHAIN_EDGES,
         [&](auto& d) {
             d.edge_chain_input = {e1, e1, 2};
         },
         crv, NX_status_bad_value},
        {"a tolerance below 0", UF_SC_EDGE_TANGENT_EDGES,
         [&](auto& d) {
             d.edge_tangent_input = {e1, e1, 0, -0.1, 0};
         },
         crv, NX_status_bad_value},
        {"a tolerance not finite", UF_SC_CURVE_FEAT_CHAIN_CURVES,
         [&](auto& d) { d.curve_feat_chain_input = {0, nullptr, crv, crv, 0, NAN}; }, crv,
         NX_status_bad_value},
        {"nested too deep", UF_SC_FACE_REGION_FACES, [&](auto& d) { d = chain[0]; }, crv,
         NX_status_bad_value},
        {"a face among edges", UF_SC_EDGE_DUMB_EDGES,
         [&](auto& d) {
             d.edge_dumb_input = {1, a_face};
         },
         crv, NX_status_wrong_type},
        {"no object in a list", UF_SC_EDGE_DUMB_EDGES,
         [&](auto& d) {
             d.edge_dumb_input = {2, with_null};
         },
         crv, NX_status_bad_tag},
        {"a deleted curve", UF_SC_CURVE_DUMB_CURVES,
         [&](auto& d) {
             // A null list with a count of 0 is a proper empty list, in contrast to the case above
             // with a count of 1 and no list. The refusal here can therefore come only from the
             // deleted output object.
             d.curve_dumb_input = {0, nullptr};
         },
         dead, NX_status_bad_tag},
        {"a face as output object", UF_SC_CURVE_DUMB_CURVES,
         [&](auto& d) {
             d.curve_dumb_input = {0, nullptr};
         },
         f1, NX_status_wrong_type},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UF_SC_input_data_s in;
        c.fill(in);
        // The value 77 must be overwritten with NULL_TAG, so a refused call also clears the
        // caller's tag and cannot leave an old one looking like a new section.
        tag_t section = 77;
        EXPECT_EQ(one_rule({c.type}, {in}, {output(c.output)}, &section), c.status);
        EXPECT_EQ(section, NULL_TAG);
    }
    Nx_Section_Spec spec;
    spec.n_rules = -1;
    tag_t section = NULL_TAG;
    EXPECT_EQ(nx_create_section(&spec, &section), NX_status_bad_value);
    // The count is put right first, so the infinite component is the one thing left to refuse. A
    // section with no rules is itself acceptable, as the curve data test shows with an empty spec.
    spec.n_rules = 0;
    spec.direction[0] = INFINITY;
    EXPECT_EQ(nx_create_section(&spec, &section), NX_status_bad_value);
    // Looks through the part for any section left by the refusals above. It has to come before the
    // next creation, which succeeds and puts a section in the part.
    EXPECT_EQ(nx_form_test::next_of_type(part_, NX_section_type), NULL_TAG);
    // Eight deep is as deep as a section may hold.
    EXPECT_EQ(one_rule({UF_SC_FACE_REGION_FACES}, {chain[2]}, {}, &section), 0);
}

// Freeing reads no further than the blocks it handed out hold, whatever counts a caller left in
// them (a nested count too), and leaves arrays it never gave alone.
TEST_F(NxSections, FreeingReadsNoFurtherThanItsBlocks)
{
    const tag_t f1 = cube_face(block_, 2, 100), f2 = cube_face(block_, 0, 0);
    tag_t faces[] = {f1, f2};
    int nested_types[] = {UF_SC_FACE_DUMB_FACES, UF_SC_FACE_DUMB_FACES};
    UF_SC_input_data_s nested[2];
    nested[0].face_dumb_input = {1, faces};
    nested[1].face_dumb_input = {2, faces};
    UF_SC_input_data_s region;
    region.face_region_input = {f1, 2, faces, 2, nested_types, nested};
    tag_t section = NULL_TAG;
    ASSERT_EQ(one_rule({UF_SC_FACE_REGION_FACES}, {region}, {}, &section), 0);
    const std::size_t before = nx_allocated_count();
    int n = 0;
    UF_MODL_section_rule_s* rules = nullptr;
    tag_t starting = NULL_TAG;
    double point[3], direction[3];
    ASSERT_EQ(UF_MODL_ask_section(section, &n, &rules, &starting, point, direction), 0);
    ASSERT_EQ(n, 1);
    // Proves that the blocks handed out are counted at all. Without this, the equal counts at the
    // end would also hold if the counter never moved.
    EXPECT_GT(nx_allocated_count(), before);
    // The true counts are 1 here and 2 in the nested region, while 1 << 20 is 1048576. A free that
    // trusted these fields would run far past both arrays, so it has to go by the size of the
    // blocks it allocated.
    rules[0].num_rules = 1 << 20;
    rules[0].rules[0].face_region_input.num_rules = 1 << 20;
    EXPECT_EQ(UF_MODL_free_section_data(&rules[0]), 0);
    // Freeing leaves the rule empty with null pointers, so nothing dangling remains in it. The
    // array that holds the rule is a block of its own and is still freed by the UF_free below.
    EXPECT_EQ(rules[0].num_rules, 0);
    EXPECT_EQ(rules[0].rules, nullptr);
    UF_free(rules);
    EXPECT_EQ(nx_allocated_count(), before);
    // A rule of the caller's own arrays: emptied, nothing freed.
    int types[] = {UF_SC_FACE_DUMB_FACES};
    UF_SC_input_data_s own;
    own.face_dumb_input = {2, faces};
    // Every pointer in this rule leads to a local variable, and handing one of those to a heap
    // free would be undefined. The call must recognise that the arrays are not its own, clear the
    // rule's pointers and leave the input behind them as it was.
    UF_MODL_section_rule_s mine{1, types, &own, 0, 0, NULL_TAG, NULL_TAG, {}, {}, {}, 0, nullptr};
    EXPECT_EQ(UF_MODL_free_section_data(&mine), 0);
    EXPECT_EQ(mine.rules, nullptr);
    EXPECT_EQ(own.face_dumb_input.faces, faces);
    EXPECT_EQ(UF_MODL_free_section_data(nullptr), NX_status_null_argument);
}

// Compares as many values as want holds, so got must point to at least that many; further values
// in got go unseen. The index is added to the message because one call covers a whole run of
// numbers.
void expect_near(const double* got, std::vector<double> want)
{
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << k;
}

// Output objects of two rules: a line, an arc and an edge, then a point, a conic and a spline.
// The edge has no curve structure, so the indices skip it; every structure's data is the
// curve's in absolute coordinates (an arc and a conic in a matrix turned a quarter about Z,
// centre (1, 2, 3) in its frame: absolute (-2, 1, 3)); one UF_free of the array frees them all.
TEST_F(NxSections, OutputCurvesCarryTheirDataAndSkipEdges)
{
    // The rows are the frame's axes: X is (0, 1, 0), Y is (-1, 0, 0) and Z is unchanged. The
    // centre (1, 2, 3) therefore becomes 1 times X plus 2 times Y plus 3 times Z, which is (-2, 1,
    // 3).
    const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    tag_t matrix = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(quarter, &matrix), 0);
    const tag_t l = line(1, 2, 3, 4, 5, 6);
    UF_CURVE_arc_s arc{matrix, 0, M_PI / 2, {1, 2, 3}, 5};
    tag_t a = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_arc(&arc, &a), 0);
    UF_CURVE_conic_s conic{matrix, UF_conic_ellipse_subtype, M_PI / 2, -1, 1, {1, 2, 3}, 4, 2};
    tag_t e = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_conic(&conic, &e), 0);
    // Two poles of order 2 need 2 + 2 = 4 knots. Each pole takes four numbers, the last being its
    // weight, so the second pole has weight 2 and a lost or ignored weight would show in the data
    // expected below.
    const double knots[] = {0, 0, 1, 1}, poles[] = {0, 0, 0, 1, 2, 4, 6, 2};
    tag_t s = NULL_TAG;
    int fix1 = 0, fix2 = 0;
    ASSERT_EQ(UF_MODL_create_spline(2, 2, knots, poles, &s, &fix1, &fix2), 0);
    const tag_t p = point(7, 8, 9), edge = x_edge(block_, 0, 0);
    UF_MODL_output_object_s outs1[] = {output(l), output(a), output(edge)};
    UF_MODL_output_object_s outs2[] = {output(p), output(e), output(s)};
    UF_MODL_section_rule_s rules[2];
    rules[0].n_output_objects = 3;
    rules[0].output_objects = outs1;
    rules[1].n_output_objects = 3;
    rules[1].output_objects = outs2;
    Nx_Section_Spec spec{2, rules, NULL_TAG, {}, {}};
    tag_t section = NULL_TAG;
    ASSERT_EQ(nx_create_section(&spec, &section), 0);
    const std::size_t before = nx_allocated_count();
    int n = 0, *indices = nullptr;
    UF_CURVE_struct_p_t* structs = nullptr;
    ASSERT_EQ(UF_MODL_ask_output_curves_from_section(section, &n, &indices, &structs), 0);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(std::vector<int>(indices, indices + n), (std::vector<int>{0, 1, 3, 4, 5}));
    struct Want {
        int type;
        std::vector<double> data;
    };
    // The layouts differ by kind. The arc gives its two angles, the radius 5, the absolute centre
    // and then the X and Y axes of its matrix. The spline gives its pole count and order, the four
    // knots, the eight pole numbers and the closing pair 0 and 1, 19 values in all with the
    // leading zeros.
    const Want wants[] = {
        {UF_line_type, {0, 0, 0, 1, 2, 3, 4, 5, 6}},
        {UF_circle_type, {0, 0, 0, 0, M_PI / 2, 5, -2, 1, 3, 0, 1, 0, -1, 0, 0}},
        {UF_point_type, {7, 8, 9}},
        // Its axes are the matrix's X and Y turned a quarter: Y (-1, 0, 0) and -X (0, -1, 0).
        {UF_conic_type,
         {0, 0, 0, UF_conic_ellipse_subtype, -1, 1, 4, 2, -2, 1, 3, -1, 0, 0, 0, -1, 0}},
        {UF_spline_type, {0, 0, 0, 2, 2, 0, 0, 1, 1, 0, 0, 0, 1, 2, 4, 6, 2, 0, 1}},
    };
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE("curve " + std::to_string(k));
        int type = 0;
        double* data = nullptr;
        ASSERT_EQ(UF_CURVE_ask_curve_struct_data(structs[k], &type, &data), 0);
        EXPECT_EQ(type, wants[k].type);
        expect_near(data, wants[k].data);
        UF_free(data);
    }
    UF_free(indices);
    UF_free(structs);
    EXPECT_EQ(nx_allocated_count(), before);
    // A structure that is none of ours is refused, not read.
    struct Fake {
        unsigned magic = 0;
    } fake;
    int type = 0;
    double* data = nullptr;
    EXPECT_EQ(
        UF_CURVE_ask_curve_struct_data(reinterpret_cast<UF_CURVE_struct_p_t>(&fake), &type, &data),
        NX_status_bad_value);
    EXPECT_EQ(data, nullptr);
    // A section without output objects answers none; another object is refused.
    Nx_Section_Spec empty;
    tag_t bare = NULL_TAG;
    ASSERT_EQ(nx_create_section(&empty, &bare), 0);
    // The variables still hold the count 5 and two pointers already freed above. The checks for 0
    // and null thus prove that an empty answer overwrites all three, and that a caller may free
    // them afterwards without freeing old blocks again.
    EXPECT_EQ(UF_MODL_ask_output_curves_from_section(bare, &n, &indices, &structs), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(indices, nullptr);
    EXPECT_EQ(structs, nullptr);
    EXPECT_EQ(UF_MODL_ask_output_curves_from_section(l, &n, &indices, &structs),
              NX_status_wrong_type);
    Asked_Rules wrong(l);
    EXPECT_EQ(wrong.status, NX_status_wrong_type);
}

// A direction object answers its unit vector and its type; zero, unfinite and huge-but-finite
// vectors: the first two refused, the last made unit.
TEST_F(NxSections, DirectionObjectsAnswerTheirUnitVector)
{
    // The length is 5, the root of 9 plus 16, so the unit vector is (0.6, 0.8, 0) and differs
    // clearly from the input in both components.
    const double v[3] = {3, 4, 0};
    tag_t d = NULL_TAG;
    ASSERT_EQ(nx_create_direction(v, &d), 0);
    double got[3] = {0, 0, 0};
    ASSERT_EQ(UF_SO_ask_direction_of_dirr(d, got), 0);
    expect_near(got, {0.6, 0.8, 0});
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(d, &type, &subtype), 0);
    EXPECT_EQ(type, UF_smart_object_type);
    EXPECT_EQ(subtype, NX_direction_subtype);
    // Squaring 1e308 overflows a double to infinity, and dividing by that length would give a zero
    // vector. The creation must scale the vector before it measures it for (0, 0, 1) to come out.
    const double huge[3] = {0, 0, 1e308};
    ASSERT_EQ(nx_create_direction(huge, &d), 0);
    ASSERT_EQ(UF_SO_ask_direction_of_dirr(d, got), 0);
    expect_near(got, {0, 0, 1});
    for (const std::vector<double>& bad :
         {std::vector<double>{0, 0, 0}, std::vector<double>{NAN, 1, 0},
          std::vector<double>{INFINITY, 0, 0}}) {
        tag_t t = 5;
        EXPECT_EQ(nx_create_direction(bad.data(), &t), NX_status_bad_value);
        EXPECT_EQ(t, NULL_TAG);
    }
    EXPECT_EQ(UF_SO_ask_direction_of_dirr(block_, got), NX_status_wrong_type);
    tag_t pmi = NULL_TAG;
    // Makes an object that has the same type as a direction but is none. The refusal shows that
    // the type alone does not decide, and that a walk over smart objects has to look at the status
    // of each answer.
    ASSERT_EQ(nx_create_pmi_object(UF_smart_object_type, 1, &pmi), 0);
    EXPECT_EQ(UF_SO_ask_direction_of_dirr(pmi, got), NX_status_wrong_type);
    EXPECT_EQ(UF_SO_ask_direction_of_dirr(NULL_TAG, got), NX_status_bad_tag);
}

} // namespace
