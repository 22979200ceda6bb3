// The listing of whole sections: rules with their output objects handed back in rule order,
// output curves by curve type, and what a failed call leaves of the listing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nx/read/profiles/section_dump.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "tests/nx/read/profiles/section_dump_fixture.h"

namespace section_dump_test {
namespace {

using reader_base_test::has;
using reader_base_test::occurrences;

// Start of a logged error line. Tests append the code and " at line " but no line number, so
// moving the call inside its source file does not break them.
const char* const HEAD = "*** ERROR code ";

// Builds sections out of lines made in a fresh part and captures what dump_section_data writes
// about them. curve_rule fills one rule, section_of turns a list of rules into a section, and dump
// returns the listing while filling the outputs. The rule structures hold raw pointers into
// vectors and variables owned by the caller, so these must stay alive and unresized until
// section_of has returned; for two_rules they are members of the fixture.
class Section_Data_Test : public Section_Dump_Test {
protected:
    void SetUp() override
    {
        // The base set-up starts the session, so it has to run before a part can be created in it.
        Section_Dump_Test::SetUp();
        saved_part("section.prt");
    }

    // Only x and y are set; the listing test expects z as 0.000000, so it relies on the structure
    // starting out zeroed. A failed call is recorded with EXPECT because ASSERT cannot be used in
    // a function that returns a value.
    tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_s l;
        l.start_point[0] = x0;
        l.start_point[1] = y0;
        l.end_point[0] = x1;
        l.end_point[1] = y1;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }

    tag_t identity_matrix()
    {
        // With the identity as orientation, the construction axes of the arc and the conic are
        // listed as plain 1, 0, 0 and 0, 1, 0.
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        tag_t m = NULL_TAG;
        EXPECT_EQ(UF_CSYS_create_matrix(identity, &m), 0);
        return m;
    }

    // A rule of dumb curves resolved to the curves, each joined to the next.
    UF_MODL_section_rule_s curve_rule(std::vector<tag_t>& curves,
                                      std::vector<UF_MODL_output_object_s>& outputs, int& type,
                                      UF_SC_input_data_s& input)
    {
        type = UF_SC_CURVE_DUMB_CURVES;
        input.curve_dumb_input.num_curves = static_cast<int>(curves.size());
        // No copy is made here: the rule reads the curves through this pointer, so growing the
        // vector afterwards could leave it dangling.
        input.curve_dumb_input.curves = curves.data();
        outputs.assign(curves.size(), UF_MODL_output_object_s{});
        for (std::size_t i = 0; i < curves.size(); ++i) {
            outputs[i].output_object = curves[i];
            // Links run forward only, and the last object gets none. With two curves, the first
            // names the second as its end neighbour and the second names nothing, which decides
            // which connected-object lines appear in the listing.
            if (i + 1 < curves.size()) outputs[i].end_connected_object = curves[i + 1];
        }
        UF_MODL_section_rule_s rule;
        // One inner rule per section rule, so type and input can be single variables passed by
        // address instead of arrays.
        rule.num_rules = 1;
        rule.rule_types = &type;
        rule.rules = &input;
        rule.chaining_tolerance = 0.0254;
        rule.distance_tolerance = 0.01;
        rule.n_output_objects = static_cast<int>(outputs.size());
        rule.output_objects = outputs.data();
        // The returned copy still points at the caller's type, input and outputs, so a change made
        // to them before section_of is called still takes effect.
        return rule;
    }

    tag_t section_of(const std::vector<UF_MODL_section_rule_s>& rules, tag_t start = NULL_TAG)
    {
        Nx_Section_Spec spec;
        spec.n_rules = static_cast<int>(rules.size());
        spec.rules = rules.data();
        spec.starting_object = start;
        // Non-zero x here and z below make the starting point and the direction distinguishable
        // from the all-zero points elsewhere in the listing.
        spec.starting_point[0] = 1;
        spec.direction[2] = 1;
        tag_t section = NULL_TAG;
        EXPECT_EQ(nx_create_section(&spec, &section), 0);
        return section;
    }

    // A section of two rules of two lines each.
    tag_t two_rules()
    {
        // The four lines run round a closed 10 by 5 rectangle: (0,0), (10,0), (10,5), (0,5) and
        // back. The first rule takes two sides, the second the other two, and no link is set
        // between a_[1] and b_[0].
        a_ = {line(0, 0, 10, 0), line(10, 0, 10, 5)};
        b_ = {line(10, 5, 0, 5), line(0, 5, 0, 0)};
        return section_of(
            {curve_rule(a_, out_a_, type_a_, in_a_), curve_rule(b_, out_b_, type_b_, in_b_)},
            a_[0]);
    }

    // Returns the info lines written during the call, which is itself expected to succeed. This
    // also holds in the tests that inject faults: a failing NX call shows up in the text, not in
    // the return value.
    std::string dump(tag_t section, Section_Outputs* outputs)
    {
        return messages([&] { EXPECT_EQ(dump_section_data(section, outputs), 0); });
    }

    std::vector<tag_t> a_, b_;
    std::vector<UF_MODL_output_object_s> out_a_, out_b_;
    int type_a_ = 0, type_b_ = 0;
    UF_SC_input_data_s in_a_, in_b_;
};

// The expected text ends in a newline, so callers can append the next expected line directly.
std::string line_name(tag_t t, const std::string& label)
{
    return object_line(label, t, "line normal", UF_line_type, 0);
}

TEST_F(Section_Data_Test, TwoRulesOfTwoOutputObjects)
{
    const tag_t section = two_rules();
    // Counted after the section is built, so the comparison below covers only what the listing
    // call allocates.
    const std::size_t held = nx_allocated_count();
    Section_Outputs outputs;
    const std::string out = dump(section, &outputs);
    EXPECT_EQ(outputs.tags, (std::vector<tag_t>{a_[0], a_[1], b_[0], b_[1]}));
    EXPECT_EQ(outputs.parents, std::vector<std::string>(4, "Extrude Section"));
    EXPECT_EQ(nx_allocated_count(), held); // everything NX handed out went back

    // The first rule whole, then the second's objects after it.
    const std::string label = "sec_rules[ii].output_objects[jj].";
    // The first "ii = 0" counts section rules, the second counts the inner rules of that one. The
    // end_connected_object line appears for a_[0] but not for a_[1], which has no neighbour set.
    const std::string first_rule =
        "ii = 0\nn_rules = 1\nii = 0\nrule_types[ii] = 34\nUF_SC_CURVE_DUMB_CURVES = 34\n"
        "rules[ii].curve_dumb_input.num_curves = 2\n"
        "jj = 0\n" +
        line_name(a_[0], "rules[ii].curve_dumb_input.curves[jj]") + "jj = 1\n" +
        line_name(a_[1], "rules[ii].curve_dumb_input.curves[jj]") +
        "sec_rules[ii].chaining_tolerance = 0.025400\n"
        "sec_rules[ii].distance_tolerance = 0.010000\n"
        "sec_rules[ii].help_point = 0.000000, 0.000000, 0.000000\n"
        "sec_rules[ii].intersection_point_1 = 0.000000, 0.000000, 0.000000\n"
        "sec_rules[ii].intersection_point_2 = 0.000000, 0.000000, 0.000000\n"
        "sec_rules[ii].n_output_objects = 2\n" +
        line_name(a_[0], label + "output_object") + label +
        "start_point = 0.000000, 0.000000, 0.000000\n" +
        line_name(a_[1], label + "end_connected_object") + label +
        "end_point = 0.000000, 0.000000, 0.000000\n" + line_name(a_[1], label + "output_object") +
        label + "start_point = 0.000000, 0.000000, 0.000000\n" + label +
        "end_point = 0.000000, 0.000000, 0.000000\n";
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(out.rfind(first_rule, 0), 0u) << out;
    // Inner rule counters stop at 0 because each section rule holds one, so the first "ii = 1"
    // marks the second section rule.
    const std::size_t second = out.find("ii = 1\n");
    ASSERT_NE(second, std::string::npos);
    // A failed find gives npos, which is larger than any size, so the comparison also proves that
    // the text was found.
    EXPECT_LT(out.find(line_name(b_[0], label + "output_object"), second), out.size());
    EXPECT_TRUE(has(out, line_name(a_[0], "starting_object") +
                             "starting_point = 1.000000, 0.000000, 0.000000\n"
                             "direction = 0.000000, 0.000000, 1.000000\n"
                             "n_curves = 4\n"
                             "jj = 0\nindices[jj] = 0\n"
                             "Line:\n"
                             " Start coordinates:  &curve_data[3] = 0.000000, 0.000000, 0.000000\n"
                             " End coordinates:  &curve_data[6] = 10.000000, 0.000000, 0.000000\n"
                             "jj = 1\nindices[jj] = 1\n"))
        << out;
    EXPECT_TRUE(has(out, "jj = 3\nindices[jj] = 3\nLine:\n")) << out;
    EXPECT_EQ(occurrences(out, "*** ERROR"), 0);
}

TEST_F(Section_Data_Test, CurveTypesListed)
{
    const tag_t matrix = identity_matrix();
    std::vector<tag_t> curves;
    const double at[3] = {1, 2, 3};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    curves.push_back(point);
    UF_CURVE_arc_s arc;
    arc.matrix_tag = matrix;
    arc.end_angle = M_PI / 2;
    arc.arc_center[0] = 20;
    arc.radius = 4;
    tag_t arc_tag = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_arc(&arc, &arc_tag), 0);
    curves.push_back(arc_tag);
    UF_CURVE_conic_s conic;
    conic.matrix_tag = matrix;
    conic.conic_type = UF_conic_ellipse_subtype;
    conic.end_param = M_PI;
    conic.k1 = 5;
    conic.k2 = 3;
    tag_t conic_tag = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_conic(&conic, &conic_tag), 0);
    curves.push_back(conic_tag);
    // Two poles of order 2 need 2 + 2 = 4 knots. The poles are four numbers each, x, y, z and
    // weight, giving (0,0,0) and (1,1,0) with weight 1.
    const double knots[4] = {0, 0, 1, 1};
    const double poles[8] = {0, 0, 0, 1, 1, 1, 0, 1};
    tag_t spline = NULL_TAG;
    int fix1 = 0, fix2 = 0;
    ASSERT_EQ(UF_MODL_create_spline(2, 2, knots, poles, &spline, &fix1, &fix2), 0);
    curves.push_back(spline);
    std::vector<UF_MODL_output_object_s> outputs;
    int type = 0;
    UF_SC_input_data_s input;
    UF_MODL_section_rule_s rule = curve_rule(curves, outputs, type, input);
    // Has to follow curve_rule, which would overwrite it. The rule points at input, so it now
    // selects the arc alone, while its output objects remain all four curves.
    input.curve_dumb_input = {1, &curves[1]}; // a point is no curve a rule selects
    const tag_t section = section_of({rule});
    Section_Outputs got;
    const std::string out = dump(section, &got);
    EXPECT_EQ(got.tags, curves);
    const std::string label = "sec_rules[ii].output_objects[jj].output_object";
    EXPECT_TRUE(has(out, object_line(label, arc_tag, "arc", UF_circle_type, 0))) << out;
    EXPECT_TRUE(has(out, object_line(label, conic_tag, "conic ellipse", UF_conic_type,
                                     UF_conic_ellipse_subtype)))
        << out;
    // The spline's poles follow its knots: with 2 poles and order 2, the knots fill entries 5 to 8
    // and the poles start at 5 + 4 = 9.
    const std::string curves_part =
        "n_curves = 4\njj = 0\nindices[jj] = 0\n"
        "Point:\n  Absolute coordinates:curve_data = 1.000000, 2.000000, 3.000000\n"
        "jj = 1\nindices[jj] = 1\n"
        "Arc:\n Start angle (radians):  curve_data[3] = 0.000000\n"
        " End angle (radians):  curve_data[4] = 1.570796\n"
        " Center coordinates:  &curve_data[6] = 20.000000, 0.000000, 0.000000\n"
        " X axis of construction plane:  &curve_data[9] = 1.000000, 0.000000, 0.000000\n"
        " Y axis of construction plane:  &curve_data[12] = 0.000000, 1.000000, 0.000000\n"
        "jj = 2\nindices[jj] = 2\n"
        "Conic:\n Center coordinates:  &curve_data[8] = 0.000000, 0.000000, 0.000000\n"
        " axis1:  &curve_data[11] = 1.000000, 0.000000, 0.000000\n"
        " axis2:  &curve_data[14] = 0.000000, 1.000000, 0.000000\n"
        "jj = 3\nindices[jj] = 3\n"
        "Spline:\n Number of poles:  curve_data[3] = 2.000000\n"
        " Order:  curve_data[4] = 2.000000\n"
        " Knots:  &curve_data[5] = 0.000000, 0.000000, 1.000000, 1.000000\n"
        " Poles:  (&curve_data[5])+(int)(curve_data[3]+curve_data[4]) = 0.000000, 0.000000, "
        "0.000000, 1.000000, 1.000000, 1.000000, 0.000000, 1.000000\n";
    // The rule's "num_curves = " does not contain this text, so the match is the curve count.
    // Comparing from there to the end also proves that nothing is written after the last curve.
    const std::size_t at_curves = out.find("n_curves = ");
    ASSERT_NE(at_curves, std::string::npos) << out;
    EXPECT_EQ(out.substr(at_curves), curves_part);
}

// Rules without output objects hand back nothing (the extrude reader then uses the feature's
// references); so does a section NX cannot answer for, whose rule part ends at its error lines.
TEST_F(Section_Data_Test, NothingToHandBack)
{
    UF_MODL_section_rule_s empty_rule;
    const tag_t empty = section_of({empty_rule});
    Section_Outputs outputs;
    // A leftover tag from an earlier use, to show that the call empties the outputs even when it
    // has nothing to add.
    outputs.tags = {7};
    std::string out = dump(empty, &outputs);
    EXPECT_TRUE(outputs.tags.empty());
    EXPECT_TRUE(outputs.parents.empty());
    // The section was made without a starting object, so the starting point follows the object
    // count directly.
    EXPECT_TRUE(has(out, "sec_rules[ii].n_output_objects = 0\nstarting_point = ")) << out;
    EXPECT_TRUE(has(out, "n_curves = 0\n")) << out;
    // A caller that wants the listing only.
    EXPECT_EQ(messages([&] { EXPECT_EQ(dump_section_data(empty, nullptr), 0); }), out);

    const tag_t section = two_rules();
    // Faults are joined by semicolons, and the number after @ says which call of that function is
    // hit. Here the first section query fails and the first message lookup returns the given text.
    const std::string faults = "UF_MODL_ask_section=ifail:" + std::to_string(NX_status_wrong_type) +
                               "@1;UF_get_fail_message=text:Not a section@1";
    ASSERT_EQ(nx_inject_faults(faults.c_str()), 0);
    out = dump(section, &outputs);
    EXPECT_TRUE(outputs.tags.empty());
    EXPECT_EQ(out.rfind(HEAD + std::to_string(NX_status_wrong_type) + " at line ", 0), 0u) << out;
    EXPECT_TRUE(has(out, ":\n+++  Not a section\n UF_MODL_ask_section(section, &n_rules, "
                         "&sec_rules, &starting_object, starting_point, direction)\n"
                         "n_curves = 4\n"))
        << out; // the curves are asked all the same
    EXPECT_FALSE(has(out, "ii = ")) << out;
    EXPECT_FALSE(has(out, "starting_object = ")) << out;
}

TEST_F(Section_Data_Test, FailedCurveCallsLeaveTheRest)
{
    const tag_t section = two_rules();
    Section_Outputs outputs;
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_output_curves_from_section=ifail:3@1"), 0);
    std::string out = dump(section, &outputs);
    // The rules were read before the curve query failed, so their four objects are still handed
    // back.
    EXPECT_EQ(outputs.tags.size(), 4u);
    EXPECT_TRUE(has(out, "UF_MODL_ask_output_curves_from_section( section, &n_curves, &indices, "
                         "&curve_structs)\nn_curves = 0\n"))
        << out;
    // The text is 13 characters long with its newline, so this checks that the listing stops at
    // the zero count.
    EXPECT_EQ(out.substr(out.size() - 13), "n_curves = 0\n");

    // The second curve's data cannot be asked: its error lines, and the other curves.
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("UF_CURVE_ask_curve_struct_data=ifail:3@2"), 0);
    out = dump(section, &outputs);
    EXPECT_TRUE(has(out, "jj = 1\nindices[jj] = 1\n*** ERROR code 3 at line ")) << out;
    EXPECT_TRUE(has(out, "UF_CURVE_ask_curve_struct_data(curve_struct, &type, &curve_data)\n"
                         "jj = 2\nindices[jj] = 2\nLine:\n"))
        << out;
    // Four lines less the one whose data could not be read.
    EXPECT_EQ(occurrences(out, "Line:\n"), 3);

    nx_clear_faults();
}

} // namespace
} // namespace section_dump_test
