// The inputs of selection rules, by rule type: objects, counts with their lists, tolerances,
// flags, and the rules a face rule holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/profiles/section_dump.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "tests/nx/read/profiles/section_dump_fixture.h"

namespace section_dump_test {
namespace {

// Checks how dump_rule_inputs turns parallel arrays of rule types and rule inputs into text, where
// the type decides which member of the input is read. Each test fills inputs by hand, captures the
// listing through messages() and compares it with the expected lines, or with counted fragments
// where nesting is deep. The edge and face helpers build expected object lines from the block's
// tags, so make_block() has to run before them.
class Section_Rules_Test : public Section_Dump_Test {
protected:
    std::string edge(const std::string& label, int i) const
    {
        return object_line(label, edges_[i], "solid edge", UF_solid_type, UF_solid_edge_subtype);
    }
    std::string face(const std::string& label, int i) const
    {
        return object_line(label, faces_[i], "solid face", UF_solid_type, UF_solid_face_subtype);
    }
};

TEST_F(Section_Rules_Test, ListsAndNestedRules)
{
    make_block();
    tag_t dumb_edges[2] = {edges_[0], edges_[1]};
    tag_t boundary[1] = {faces_[1]};
    int nested_types[1] = {UF_SC_FACE_BODY_FACES};
    UF_SC_input_data_s nested[1];
    nested[0].face_body_input.body = body_;
    UF_SC_input_data_s rules[3];
    // Count first, then the list. The input holds only a pointer, so the arrays above must outlive
    // the dump.
    rules[0].edge_dumb_input = {2, dumb_edges};
    rules[1].face_tangent_input.seed_face = faces_[0];
    rules[1].face_tangent_input.num_bndary_faces = 1;
    rules[1].face_tangent_input.bndary_faces = boundary;
    rules[1].face_tangent_input.angle_tol = 0.5;
    rules[1].face_tangent_input.num_rules = 1;
    rules[1].face_tangent_input.rule_types = nested_types;
    rules[1].face_tangent_input.rules = nested;
    // Entry i says how rules[i] is read. For 77 no member is expected to be read, which is why
    // rules[2] is left unfilled.
    int types[3] = {UF_SC_EDGE_DUMB_EDGES, UF_SC_FACE_TANGENT_FACES, 77};
    // Labels carry the literal text ii and jj; the index lines before them give the values. The
    // nested rules are listed inside rule 1, after its angle_tol, with their own n_rules and ii
    // starting again at 0 and no indent, and then the outer list goes on at ii = 2.
    const std::string expected =
        "n_rules = 3\n"
        "ii = 0\nrule_types[ii] = 0\nUF_SC_EDGE_DUMB_EDGES = 0\n"
        "rules[ii].edge_dumb_input.num_edges = 2\n"
        "jj = 0\n" +
        edge("rules[ii].edge_dumb_input.edges[jj]", 0) + "jj = 1\n" +
        edge("rules[ii].edge_dumb_input.edges[jj]", 1) +
        "ii = 1\nrule_types[ii] = 18\nUF_SC_FACE_TANGENT_FACES = 18\n" +
        face("rules[ii].face_tangent_input.seed_face", 0) +
        "rules[ii].face_tangent_input.num_bndary_faces = 1\n"
        "jj = 0\n" +
        face("rules[ii].face_tangent_input.bndary_faces[jj]", 1) +
        "rules[ii].face_tangent_input.angle_tol = 0.500000\n"
        "n_rules = 1\nii = 0\nrule_types[ii] = 20\nUF_SC_FACE_BODY_FACES = 20\n" +
        object_line("rules[ii].face_body_input.body", body_, "solid body", UF_solid_type,
                    UF_solid_body_subtype) +
        "ii = 2\nrule_types[ii] = 77\n"; // another type: its number only
    EXPECT_EQ(messages([&] { dump_rule_inputs(3, types, rules); }), expected);
}

TEST_F(Section_Rules_Test, ObjectsFlagsAndTolerancesInOrder)
{
    make_block();
    struct Case {
        int type;
        UF_SC_input_data_s input;
        std::string lines; // after the name line
    };
    // The cases start out value-initialised, which the third relies on: its num_features is never
    // set and is expected to print as 0.
    std::vector<Case> cases(3);
    cases[0].type = UF_SC_EDGE_CHAIN_EDGES;
    cases[0].input.edge_chain_input = {edges_[2], NULL_TAG, true};
    cases[0].lines = edge("rules[ii].edge_chain_input.start_edge", 2) +
                     "rules[ii].edge_chain_input.from_start = TRUE\n"; // no end edge: no line
    tag_t first[1] = {edges_[3]};
    tag_t second[2] = {faces_[4], faces_[5]};
    cases[1].type = UF_SC_EDGE_INTERSECT_EDGES;
    // An edge goes in the first list and faces in the second, to show that each line's type comes
    // from the object itself and not from the list it is in.
    cases[1].input.edge_intersect_input = {1, first, 2, second};
    // The space after the dot in the two count labels is part of the expected text. jj starts
    // again at 0 for the second list.
    cases[1].lines = "rules[ii].edge_intersect_input. num_faces_n_features1 = 1\n"
                     "jj = 0\n" +
                     edge("rules[ii].edge_intersect_input.faces_n_features1[jj]", 3) +
                     "rules[ii].edge_intersect_input. num_faces_n_features2 = 2\n"
                     "jj = 0\n" +
                     face("rules[ii].edge_intersect_input.faces_n_features2[jj]", 4) + "jj = 1\n" +
                     face("rules[ii].edge_intersect_input.faces_n_features2[jj]", 5);
    cases[2].type = UF_SC_CURVE_FEAT_TANGENT_CURVES;
    cases[2].input.curve_feat_tangent_input.seed_curve = edges_[6];
    cases[2].input.curve_feat_tangent_input.end_curve = edges_[7];
    cases[2].input.curve_feat_tangent_input.gap_angle_tols[0] = 0.01;
    cases[2].input.curve_feat_tangent_input.gap_angle_tols[1] = 0.5;
    // The tolerances have their index written into the label, so no jj line comes before them.
    cases[2].lines = "rules[ii].curve_feat_tangent_input.num_features = 0\n" +
                     edge("rules[ii].curve_feat_tangent_input.seed_curve", 6) +
                     edge("rules[ii].curve_feat_tangent_input.end_curve", 7) +
                     "rules[ii].curve_feat_tangent_input.gap_angle_tols[0] = 0.010000\n"
                     "rules[ii].curve_feat_tangent_input.gap_angle_tols[1] = 0.500000\n";
    const char* names[] = {"UF_SC_EDGE_CHAIN_EDGES", "UF_SC_EDGE_INTERSECT_EDGES",
                           "UF_SC_CURVE_FEAT_TANGENT_CURVES"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The number is expected twice, once as rule_types[ii] and once after the constant's name,
        // so a type listed under another's name fails here.
        const std::string type = std::to_string(cases[i].type);
        EXPECT_EQ(messages([&] { dump_rule_inputs(1, &cases[i].type, &cases[i].input); }),
                  "n_rules = 1\nii = 0\nrule_types[ii] = " + type + "\n" + names[i] + " = " + type +
                      "\n" + cases[i].lines)
            << names[i];
    }
}

// A count with no list, or no rules at all, lists the counts only.
TEST_F(Section_Rules_Test, CountsWithoutTheirArrays)
{
    UF_SC_input_data_s input;
    input.curve_dumb_input.num_curves = 4; // no array: nothing read
    int type = UF_SC_CURVE_DUMB_CURVES;
    EXPECT_EQ(messages([&] { dump_rule_inputs(1, &type, &input); }),
              "n_rules = 1\nii = 0\nrule_types[ii] = 34\nUF_SC_CURVE_DUMB_CURVES = 34\n"
              "rules[ii].curve_dumb_input.num_curves = 4\n");
    // The count is written before the arrays are looked at, so it appears even when both are null.
    EXPECT_EQ(messages([&] { dump_rule_inputs(2, nullptr, nullptr); }), "n_rules = 2\n");
    // Here the arrays are given but the count is 0, so the count alone decides that nothing is
    // listed.
    EXPECT_EQ(messages([&] { dump_rule_inputs(0, &type, &input); }), "n_rules = 0\n");
}

// Region rules inside region rules, deeper than any NX makes: listed to a depth, no further.
TEST_F(Section_Rules_Test, DeepNestingStops)
{
    constexpr int DEPTH = 40;
    // Sized once and never grown, so the pointers between levels set below stay valid.
    std::vector<UF_SC_input_data_s> levels(DEPTH);
    // One type value can serve every level, since each level holds a single rule of the same kind.
    int type = UF_SC_FACE_REGION_FACES;
    // Each level points to the next; stopping one short keeps &levels[i + 1] inside the vector.
    for (int i = 0; i + 1 < DEPTH; ++i) {
        levels[i].face_region_input.num_rules = 1;
        levels[i].face_region_input.rule_types = &type;
        levels[i].face_region_input.rules = &levels[i + 1];
    }
    const std::string out = messages([&] { dump_rule_inputs(1, &type, levels.data()); });
    // The outermost rule plus 16 nested levels makes 17 name lines out of the 40 built. The 17
    // inside the searched text is the rule type's number and matches the count only by chance.
    EXPECT_EQ(reader_base_test::occurrences(out, "UF_SC_FACE_REGION_FACES = 17\n"), 17);
    // The cut is announced in the listing, so a shortened one cannot be taken for a complete one.
    EXPECT_TRUE(reader_base_test::has(out, "rules nested deeper than 16 levels not listed\n"));
}

} // namespace
} // namespace section_dump_test
