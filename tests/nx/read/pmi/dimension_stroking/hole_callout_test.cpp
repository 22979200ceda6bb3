// Hole callouts: the formula table (what is kept, room made ten at a time), the callout's lines
// from the settings (line breaks, hidden and empty parameters, tolerances, texts of any length),
// what a hole package adds (through marker, thread size, depth formulas), the exceptions; the
// callout of a PMI dimension by its class, measurement method and associated hole feature; the
// reference flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/pmi/dimension_stroking/hole_callout.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/progress_capture.h"

using reader_filter_test::has;
using reader_filter_test::occurrences;
using reader_filter_test::Reader_Filter_Test;

namespace {

namespace A = NXOpen::Annotations;
using Settings = A::HoleCalloutSettingsBuilder;

// Plain int copies of the builder's enumerators, so they can go to param and feature_type, which
// take an int and are also given bare numbers such as 77 and 14.
constexpr int kDiameter = Settings::ParametertypeDiameter;
constexpr int kDepth = Settings::ParametertypeDepth;
constexpr int kBreak = Settings::ParametertypeLineBreak;
constexpr int kThread = Settings::ParametertypeThreadSize;
// Used once, as a shown parameter of another type than the one before it, to prove that a change
// of type alone does not start a new line.
constexpr int kCounterBoreDiameter = 2;
constexpr int kGeneral = Settings::FeaturetypeGeneralHole;
constexpr int kThreaded = Settings::FeaturetypeThreadedHole;

// Builds one callout parameter. A callout line joins the prefixes, the value and the suffixes in
// that order with nothing put between them, so spaces have to be part of the texts given here.
Nx_Hole_Callout_Parameter param(int type, std::vector<std::string> prefixes, std::string value,
                                std::vector<std::string> suffixes, double tolerance = 0,
                                bool display = true)
{
    Nx_Hole_Callout_Parameter p;
    p.type = type;
    p.display = display;
    p.prefixes = std::move(prefixes);
    p.value = std::move(value);
    p.suffixes = std::move(suffixes);
    // The tolerance defaults to 0, which adds no text to the line, so tests that are not about
    // tolerances can leave it out.
    p.upper_tolerance_metric = tolerance;
    return p;
}
// A break has no texts of its own. It ends the line being built, and adds nothing when that line
// is still empty.
Nx_Hole_Callout_Parameter line_break()
{
    return param(kBreak, {}, "", {});
}

// Wraps parameters in one feature type. Its end also ends the line, so two feature types never
// share a line even without a break between them.
Nx_Hole_Callout_Feature feature_type(int type, std::vector<Nx_Hole_Callout_Parameter> parameters)
{
    Nx_Hole_Callout_Feature f;
    f.type = type;
    f.parameters = std::move(parameters);
    return f;
}

// What a callout gave: its answer, lines and whether the list was handed out null.
struct Callout {
    // Starts at -1, as the count does, so that a 0 seen by a test was really put there.
    int answer = -1;
    int count = -1;
    bool null_list = false;
    std::vector<std::string> lines;
};

// The lines handed out, then freed.
Callout taken(int answer, char** lines, int count)
{
    // Copies the texts into strings before the list is freed, since the char pointers are dead
    // afterwards. The free is also called with a null list and a count of 0, when a callout had no
    // lines, so it must accept that.
    Callout c;
    c.answer = answer;
    c.count = count;
    c.null_list = lines == nullptr;
    for (int i = 0; i < count && lines != nullptr; ++i) c.lines.emplace_back(lines[i]);
    free_hole_callout_lines(lines, count);
    return c;
}

// Runs the hole callout code on a displayed part and keeps what it logged and printed. Tests that
// arm faults rely on TearDown to disarm them.
class Hole_Callout : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        // The base fixture goes first because part_, displayed on the next line, belongs to it.
        Reader_Filter_Test::SetUp();
        ASSERT_EQ(UF_PART_set_display_part(part_), 0);
    }
    void TearDown() override
    {
        // Faults are global state. They are cleared before the base fixture cleans up, so that one
        // still armed cannot strike the cleanup or a later test.
        nx_clear_faults();
        Reader_Filter_Test::TearDown();
    }

    // The callout of the settings and hole feature; its log and standard output kept.
    Callout callout(std::vector<Nx_Hole_Callout_Feature> features, tag_t hole = NULL_TAG)
    {
        // The settings are a local that outlives the nested captures below; the lambdas use it and
        // the outputs by reference.
        Settings settings(std::move(features));
        char** lines = nullptr;
        int count = 0;
        int answer = -1;
        // Log messages and standard output are caught separately by two nested captures. Both
        // members are overwritten by the next call, so a test has to check log_ and out_ before it
        // asks for another callout.
        log_ = messages([&] {
            out_ = quillon_test::stdout_of(
                [&] { answer = get_hole_callout_text(&settings, &lines, &count, hole); });
        });
        return taken(answer, lines, count);
    }

    // Creates an expression from a text such as "p0=12.7" and returns its tag. EXPECT is used
    // because an ASSERT cannot stand in a function that returns a value; on failure the caller
    // goes on with what the call left in the tag.
    tag_t expression(const char* text)
    {
        tag_t e = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_exp_tag(text, &e), 0) << text;
        return e;
    }
    // Creates the feature from the spec. As with expressions, a failure is recorded but does not
    // stop the test.
    tag_t hole_package(const Nx_Hole_Package_Spec& spec)
    {
        tag_t f = NULL_TAG;
        EXPECT_EQ(nx_create_hole_package(spec, &f), 0);
        return f;
    }
    // An empty thread size makes a threaded hole without a size of its own, for which the callout
    // falls back to the parameter's value. With an empty name the feature shows up under a name
    // starting with "HOLE PACKAGE(".
    tag_t threaded_hole(const std::string& thread_size, const std::string& name = "")
    {
        Nx_Hole_Package_Spec spec;
        spec.type = NXOpen::Features::HolePackageBuilder::TypesThreadedHole;
        spec.thread_size = thread_size;
        spec.name = name;
        return hole_package(spec);
    }

    std::string log_, out_;
};

// --- The formula table.

TEST_F(Hole_Callout, AFormulaIsKeptOnlyWhenTheTextAfterTheFirstEqualsIsNoPlainNumber)
{
    struct Case {
        const char* equation;
        bool kept;
        const char* text;
    };
    // The first character after the first equals decides several of these: "12.7" and ".5" are
    // plain numbers and are dropped, while " 12" and "-12" are kept because a space or a minus
    // comes first. "a=b=c" splits at the first equals and keeps "b=c". The name before the equals
    // may be empty, as in "=p1".
    const Case cases[] = {
        {"depth=p0*2", true, "p0*2"}, {"depth=12.7", false, ""}, {"depth=.5", false, ""},
        {"depth=", false, ""},        {"depth", false, ""},      {"depth= 12", true, " 12"},
        {"depth=-12", true, "-12"},   {"a=b=c", true, "b=c"},    {"=p1", true, "p1"},
    };
    for (const Case& c : cases) {
        Formula_Table table;
        // The answer is 0 whether the formula is kept or not, so the table's count is what tells
        // the two apart. The value is passed in beside the text and stored as given: "p0*2" is
        // kept with 12.7, not worked out.
        EXPECT_EQ(add_formula_values_to_array(c.equation, 12.7, &table), 0);
        ASSERT_EQ(table.count, c.kept ? 1 : 0) << c.equation;
        // Room is made with the first kept formula, so a table that has kept nothing still has a
        // capacity of 0.
        EXPECT_EQ(table.capacity, c.kept ? 10 : 0) << c.equation;
        // With nothing kept there is no first entry, and reading texts[0] would run past the end.
        if (!c.kept) continue;
        EXPECT_EQ(table.texts[0], c.text) << c.equation;
        EXPECT_DOUBLE_EQ(table.values[0], 12.7);
    }
    // A null equation and a null table are both accepted: the answer is 0 and nothing is added.
    Formula_Table table;
    EXPECT_EQ(add_formula_values_to_array(nullptr, 1, &table), 0);
    EXPECT_EQ(add_formula_values_to_array("a=b", 1, nullptr), 0);
    EXPECT_EQ(table.count, 0);
}

TEST_F(Hole_Callout, TheFormulaTableGrowsTenAtATimeOnceTheCountPassesItsRoomLessTwo)
{
    Formula_Table table;
    std::vector<int> capacity_after;
    // The capacity is noted after each add, so index i holds the room after i + 1 entries.
    for (int i = 0; i < 20; ++i) {
        const std::string equation = "d" + std::to_string(i) + "=p" + std::to_string(i);
        add_formula_values_to_array(equation.c_str(), i, &table);
        capacity_after.push_back(table.capacity);
    }
    // Room 10 from the first entry; the 10th finds 9 > 8 and makes 20; the 20th finds 19 > 18.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(capacity_after[static_cast<size_t>(i)], 10) << i;
    for (int i = 9; i < 19; ++i) EXPECT_EQ(capacity_after[static_cast<size_t>(i)], 20) << i;
    EXPECT_EQ(capacity_after[19], 30);
    ASSERT_EQ(table.count, 20);
    // Looks at all twenty entries after the table has grown twice, because growing must carry over
    // the texts and values already stored and keep each pair at the same index.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(table.texts[static_cast<size_t>(i)], "p" + std::to_string(i));
        EXPECT_EQ(table.values[static_cast<size_t>(i)], i);
    }
}

TEST_F(Hole_Callout, RoutineTracesAreWrittenOnlyWhenTracing)
{
    Formula_Table table;
    // The same call is logged before and after the switch is set. The first check therefore needs
    // tracing to be off when the test starts.
    std::string log = messages([&] { add_formula_values_to_array("a=b", 1, &table); });
    EXPECT_FALSE(has(log, "DEBG")) << log;
    nx_reader_environment.routine_tracing = true;
    log = messages([&] { add_formula_values_to_array("a=b", 1, &table); });
    EXPECT_TRUE(has(log, "DEBG : Begin add_formula_values_to_array\n")) << log;
    EXPECT_TRUE(has(log, "DEBG : End add_formula_values_to_array [0]\n")) << log;
    // Even with no feature types at all, the begin and end traces are written.
    callout({});
    EXPECT_TRUE(has(log_, "DEBG : Begin get_hole_callout_text\n")) << log_;
    EXPECT_TRUE(has(log_, "DEBG : End get_hole_callout_text\n")) << log_;
}

// --- The lines of the settings alone.

TEST_F(Hole_Callout, LinesFollowTheParametersAndTheirBreaks)
{
    struct Case {
        const char* name;
        std::vector<Nx_Hole_Callout_Feature> features;
        std::vector<std::string> lines;
    };
    // In the first case "<O>", "", "10" and " MM" join to "<O>10 MM", the break ends that line,
    // and "M", "8x1.25", "" and " TAP" make the second. In the next case the leading, doubled and
    // final breaks each meet an empty line, or end one already filled, so six parameters give just
    // "10" and "12".
    const std::vector<Case> cases = {
        {"diameter, break, thread size",
         {feature_type(kGeneral, {param(kDiameter, {"<O>", ""}, "10", {" MM"}), line_break(),
                                  param(kThread, {"M"}, "8x1.25", {"", " TAP"})})},
         {"<O>10 MM", "M8x1.25 TAP"}},
        {"leading and doubled breaks",
         {feature_type(kGeneral, {line_break(), param(kDiameter, {}, "10", {}), line_break(),
                                  line_break(), param(kDiameter, {}, "12", {}), line_break()})},
         {"10", "12"}},
        {"pieces on one line in order",
         {feature_type(kGeneral, {param(kDiameter, {"A", "B"}, "C", {"D", "E"}),
                                  param(kCounterBoreDiameter, {"F"}, "G", {"H"})})},
         {"ABCDEFGH"}},
        {"a hidden parameter shows nothing",
         {feature_type(kGeneral, {param(kDiameter, {"<O>"}, "10", {" X"}, 0.5, false),
                                  param(kDiameter, {}, "12", {})})},
         {"12"}},
        {"empty pieces only: no line",
         {feature_type(kGeneral, {param(kDiameter, {"", ""}, "", {""}), line_break(),
                                  param(kDiameter, {}, "", {})}),
          feature_type(kThreaded, {param(kThread, {}, "M6", {})})},
         {"M6"}},
        {"each feature type ends its line",
         {feature_type(kGeneral, {param(kDiameter, {}, "10", {})}),
          feature_type(kThreaded, {param(kThread, {}, "M6", {})})},
         {"10", "M6"}},
        {"no feature types", {}, {}},
    };
    for (const Case& c : cases) {
        const Callout got = callout(c.features);
        EXPECT_EQ(got.answer, 0) << c.name;
        EXPECT_EQ(got.lines, c.lines) << c.name;
        EXPECT_EQ(got.count, static_cast<int>(c.lines.size())) << c.name;
        // No lines means a null list with a count of 0, not an allocated empty list. Callers can
        // test either one.
        EXPECT_EQ(got.null_list, c.lines.empty()) << c.name;
    }
}

TEST_F(Hole_Callout, APositiveUpperToleranceFollowsTheSuffixesInSixSignificantDigits)
{
    struct Case {
        double tolerance;
        const char* line;
    };
    // The number is written as %g would write it: 0.1234567 is rounded to 0.123457, and very small
    // or large values go to exponent form, so 1234567 becomes 1.23457e+06. Zero and negative
    // tolerances add nothing, not even the "<$t>" mark.
    const Case cases[] = {
        {0.1, "10 MM <$t>0.1"},
        {0, "10 MM"},
        {-0.1, "10 MM"},
        {2.5, "10 MM <$t>2.5"},
        {0.0000123, "10 MM <$t>1.23e-05"},
        {1234567, "10 MM <$t>1.23457e+06"},
        {0.1234567, "10 MM <$t>0.123457"},
    };
    for (const Case& c : cases) {
        const Callout got =
            callout({feature_type(kGeneral, {param(kDiameter, {}, "10", {" MM"}, c.tolerance)})});
        EXPECT_EQ(got.lines, std::vector<std::string>{c.line}) << c.tolerance;
    }
    // The tolerance alone makes a line.
    const Callout alone = callout({feature_type(kGeneral, {param(kDiameter, {}, "", {}, 0.1)})});
    // The space before "<$t>" belongs to the tolerance text itself, so it stays at the start of a
    // line that has nothing else.
    EXPECT_EQ(alone.lines, std::vector<std::string>{" <$t>0.1"});
}

TEST_F(Hole_Callout, TextsOfAnyLengthAreKeptWhole)
{
    // Far beyond 511 characters a line, 127 a value: nothing cut, nothing overrun.
    const std::string prefix(700, 'P'), value(300, 'V'), suffix(200, 'S');
    const Callout got =
        callout({feature_type(kGeneral, {param(kDiameter, {prefix}, value, {suffix}, 0.25)})});
    // Stops here if there is no line, because the next checks index the first one.
    ASSERT_EQ(got.count, 1);
    EXPECT_EQ(got.lines[0], prefix + value + suffix + " <$t>0.25");
    // 700 + 300 + 200 for the three texts, plus 9 for " <$t>0.25".
    EXPECT_EQ(got.lines[0].size(), 1209u);
}

TEST_F(Hole_Callout, TheDebugLinesNameFeatureAndParameterTypes)
{
    // Types 77 and 9 have no name known to the logger and are logged as numbers. Type 14 is
    // hidden, yet its type line is still expected, so the type is logged before the display flag
    // stops the rest.
    callout(
        {feature_type(kThreaded, {param(kDiameter, {"", "<O>"}, "10", {"A", "", "B"}), line_break(),
                                  param(77, {}, "x", {}), param(14, {}, "y", {}, 0, false)}),
         feature_type(9, {})});
    // Indexes count from 0 and are those in the parameter's own list: with suffixes "A", "" and
    // "B" the empty one is skipped, but "B" is still logged as suffix 2.
    for (const char* line :
         {"INFO : Feature (0 of 2) Type 'FeaturetypeThreadedHole'\n",
          "INFO :   Parameter (0 of 4) Type 'ParametertypeDiameter'\n",
          "INFO :     Prefix 1 str '<O>'\n", "INFO :       ParamStr '10'\n",
          "INFO :         Suffix 0 str 'A'\n", "INFO :         Suffix 2 str 'B'\n",
          "INFO :   Parameter (1 of 4) Type 'ParametertypeLineBreak'\n",
          "INFO :   Parameter (2 of 4) Type '77'\n", "INFO :       ParamStr 'x'\n",
          "INFO :   Parameter (3 of 4) Type 'ParametertypeAngle'\n",
          "INFO : Feature (1 of 2) Type '9'\n"})
        EXPECT_TRUE(has(log_, line)) << line << log_;
    EXPECT_FALSE(has(log_, "Prefix 0")) << "an empty prefix is not listed";
    EXPECT_FALSE(has(log_, "ParamStr 'y'")) << "a hidden parameter is not read";
}

// --- What a hole package adds.

TEST_F(Hole_Callout, AThreadedHoleShowsItsOwnThreadSizeForEveryThreadSizeParameter)
{
    // Longer than 31 characters, kept whole.
    const std::string size = "M10x1.5-6H LH THREAD OF A LONG DESCRIPTION";
    // The hole's size takes the place of the parameter's value and leaves its prefixes and
    // suffixes alone, so "<", "M8", ">" becomes the size between angle brackets. The second
    // parameter has an empty value and still gets the size.
    const tag_t hole = threaded_hole(size);
    const Callout got =
        callout({feature_type(kThreaded, {param(kThread, {"<"}, "M8", {">"}), line_break(),
                                          param(kThread, {}, "", {})})},
                hole);
    EXPECT_EQ(got.lines, (std::vector<std::string>{"<" + size + ">", size}));
    // Without a thread size of its own, the parameter's value text.
    const Callout plain =
        callout({feature_type(kThreaded, {param(kThread, {}, "M8", {})})}, threaded_hole(""));
    EXPECT_EQ(plain.lines, std::vector<std::string>{"M8"});
}

TEST_F(Hole_Callout, ADepthFormulaShowsAsItsWholeValueWhereverItsTextStands)
{
    // These come first because the depth expressions below refer to them by name. Their values are
    // 12.7, -12.7 and 3000000000.7.
    expression("p0=12.7");
    expression("neg=0-12.7");
    expression("big=3000000000.7");
    Nx_Hole_Package_Spec spec;
    spec.type = NXOpen::Features::HolePackageBuilder::TypesThreadedHole;
    // What the callout matches is the text after the equals, here "p0", and not the name
    // "hole_depth". The thread depth likewise records "neg" with the value -12.7.
    spec.threaded_hole_depth = expression("hole_depth=p0");
    spec.thread_depth = expression("thread_depth=neg");
    const tag_t hole = hole_package(spec);
    // Prefixes, value and suffixes are each compared as a whole with the recorded formulas. "p0"
    // becomes 12, "[p0]" does not match and stays, the value "p0" becomes 12 and the suffix "neg"
    // becomes -12, which join to "12[p0]12-12". The trailing space in "p0 " is enough to prevent a
    // match.
    const Callout got =
        callout({feature_type(kThreaded, {param(kDiameter, {"p0", "[p0]"}, "p0", {"neg"}),
                                          line_break(), param(kDepth, {}, "neg", {}), line_break(),
                                          param(kDiameter, {}, "p0 ", {})})},
                hole);
    // Truncated toward zero; a text that is not the formula exactly stays.
    EXPECT_EQ(got.lines, (std::vector<std::string>{"12[p0]12-12", "-12", "p0 "}));

    // Beyond int: written whole, never wrapped. A drill size hole records its drill depth.
    Nx_Hole_Package_Spec drill;
    drill.type = NXOpen::Features::HolePackageBuilder::TypesDrillSizeHole;
    // 3000000000.7 loses its fraction but is still above 2147483647, the largest 32-bit int, so
    // the conversion to text must not pass through int.
    drill.drill_size_hole_depth = expression("drill_depth=big*1");
    const Callout wide =
        callout({feature_type(kGeneral, {param(kDepth, {}, "big*1", {})})}, hole_package(drill));
    EXPECT_EQ(wide.lines, std::vector<std::string>{"3000000000"});
}

TEST_F(Hole_Callout, OnlyNumberExpressionsOfTheHoleTypesThatHaveThemAreRecorded)
{
    expression("p0=12.7");
    const tag_t depth = expression("hole_depth=p0");
    // Returns the lines for a hole of the given type whose depth formula is "p0": "12" if the
    // formula was recorded, "p0" if not.
    const auto one = [&](int type, const char* expression_type) {
        // The expression type is changed on the shared depth expression and is never set back, so
        // the call that passes "String" has to stay the last one.
        if (expression_type != nullptr) {
            EXPECT_EQ(nx_set_expression_type(depth, expression_type), 0);
        }
        Nx_Hole_Package_Spec spec;
        spec.type = type;
        // Both depth fields get the same expression, so the difference between the results comes
        // from the hole type or the expression type and not from a missing depth.
        spec.threaded_hole_depth = depth;
        spec.drill_size_hole_depth = depth;
        return callout({feature_type(kGeneral, {param(kDiameter, {}, "p0", {})})},
                       hole_package(spec))
            .lines;
    };
    using B = NXOpen::Features::HolePackageBuilder;
    EXPECT_EQ(one(B::TypesDrillSizeHole, nullptr), std::vector<std::string>{"12"});
    EXPECT_EQ(one(B::TypesGeneralHole, nullptr), std::vector<std::string>{"p0"});
    EXPECT_EQ(one(B::TypesScrewClearanceHole, nullptr), std::vector<std::string>{"p0"});
    // Threaded holes do record a number expression, as the depth formula test shows; here the
    // "String" type is what keeps it out.
    EXPECT_EQ(one(B::TypesThreadedHole, "String"), std::vector<std::string>{"p0"});
}

TEST_F(Hole_Callout, AHoleThroughAllShowsThroughForItsDepth)
{
    using B = NXOpen::Features::HolePackageBuilder;
    expression("p0=12.7");
    struct Case {
        int type;
        int option;
        const char* line;
        bool option_listed;
    };
    // The marker " THRU" replaces the depth's value and nothing else: "<O>", "10", " " and then
    // "<D>", " THRU", "/" give "<O>10 <D> THRU/". For a screw clearance hole the option is not
    // looked at, so neither the marker nor the log line appears.
    const Case cases[] = {
        {B::TypesGeneralHole, NX_HOLE_DEPTH_LIMIT_THROUGH_ALL, "<O>10 <D> THRU/", true},
        {B::TypesDrillSizeHole, NX_HOLE_DEPTH_LIMIT_THROUGH_ALL, "<O>10 <D> THRU/", true},
        {B::TypesThreadedHole, NX_HOLE_DEPTH_LIMIT_THROUGH_ALL, "<O>10 <D> THRU/", true},
        // Not through: the depth's value text, substituted where the type records its depth.
        {B::TypesGeneralHole, 0, "<O>10 <D>p0/", true},
        {B::TypesDrillSizeHole, 0, "<O>10 <D>12/", true},
        {B::TypesScrewClearanceHole, NX_HOLE_DEPTH_LIMIT_THROUGH_ALL, "<O>10 <D>p0/", false},
    };
    for (const Case& c : cases) {
        Nx_Hole_Package_Spec spec;
        spec.type = c.type;
        spec.depth_limit_option = c.option;
        // Type and option go into the name so that every case creates an expression of its own.
        // The text after the equals is "p0" each time, which is what the callout has to match.
        spec.threaded_hole_depth = spec.drill_size_hole_depth = expression(
            ("depth" + std::to_string(c.type) + "_" + std::to_string(c.option) + "=p0").c_str());
        const Callout got = callout({feature_type(kGeneral, {param(kDiameter, {"<O>"}, "10", {" "}),
                                                             param(kDepth, {"<D>"}, "p0", {"/"})})},
                                    hole_package(spec));
        EXPECT_EQ(got.lines, std::vector<std::string>{c.line}) << c.type << " " << c.option;
        // Compares presence with the expected flag, so the check also fails if the option is
        // logged for a hole type that should not be asked.
        EXPECT_EQ(has(log_, "INFO : Hole Depth Limit Option = " + std::to_string(c.option) + "\n"),
                  c.option_listed)
            << c.type << log_;
    }
    // A tolerance still follows the marker.
    Nx_Hole_Package_Spec spec;
    // The hole type is left at its default and no depth is given; the depth limit option is enough
    // to bring up the marker in place of the value "5".
    spec.depth_limit_option = NX_HOLE_DEPTH_LIMIT_THROUGH_ALL;
    const Callout got =
        callout({feature_type(kGeneral, {param(kDepth, {}, "5", {}, 0.1)})}, hole_package(spec));
    EXPECT_EQ(got.lines, std::vector<std::string>{" THRU <$t>0.1"});
}

TEST_F(Hole_Callout, AHoleFeatureThatIsNoHolePackageAddsNothing)
{
    // This feature has HOLE in its type but is not a hole package, so the callout must fall back
    // to the value text without an exception being printed.
    const tag_t simple = feature("SIMPLE_HOLE", solid_block());
    const Callout got = callout({feature_type(kThreaded, {param(kThread, {}, "M8", {})})}, simple);
    EXPECT_EQ(got.lines, std::vector<std::string>{"M8"});
    EXPECT_EQ(out_, "");
}

// --- Exceptions.

TEST_F(Hole_Callout, AnExceptionLeavesTheCallersLinesAndIsReported)
{
    const tag_t hole = threaded_hole("M6");
    // There is a parameter on both sides of a break, so a failure part way through could leave
    // some lines already built. None of them may reach the caller.
    const std::vector<Nx_Hole_Callout_Feature> features = {feature_type(
        kThreaded, {param(kThread, {}, "x", {}), line_break(), param(kDiameter, {}, "y", {})})};
    struct Case {
        const char* fault;
        const char* out;
    };
    // A fault names the call, what it throws and, after the @, which call it strikes. With a code
    // and message, as in "947002/gone", an NX exception is reported with both; plain text such as
    // "boom" is reported as an unknown exception.
    const Case cases[] = {
        {"NXOpen::Annotations::HoleCalloutSettingsBuilder::GetNthParameterValue=text:947004/"
         "no value@2",
         "ERROR : Exception thrown in 'get_hole_callout_text' : Message : no value Code : "
         "947004\n"},
        {"NXOpen::Features::HolePackageBuilder::Type=text:947002/gone@1",
         "ERROR : Exception thrown in 'get_hole_callout_text' : Message : gone Code : 947002\n"},
        {"NXOpen::Annotations::HoleCalloutSettingsBuilder::GetListOfParameters=text:boom@1",
         "ERROR : Unknown Exception thrown for Hole Callout Text "},
        {"NXOpen::Features::HolePackageBuilder::ThreadSize=text:boom@1",
         "ERROR : Unknown Exception thrown for Hole Callout Text "},
    };
    nx_reader_environment.routine_tracing = true;
    for (const Case& c : cases) {
        // Disarms the previous case's fault so that it cannot also strike this one.
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(c.fault), 0) << c.fault;
        // The call is made directly and not through callout(), whose taken() would pass the list
        // to the freeing function. The list here lives on the stack and must never be freed.
        Settings settings(features);
        char held[] = "held";
        char* list[] = {held};
        // Output arguments that already hold something: a list and a count of 7. After an
        // exception both must be as they were, so results are to be stored once nothing more can
        // throw.
        char** lines = list;
        int count = 7;
        int answer = -1;
        // Cleared just before the call, so that the journal check below sees this case alone.
        nx_journal_clear();
        log_ = messages([&] {
            out_ = quillon_test::stdout_of(
                [&] { answer = get_hole_callout_text(&settings, &lines, &count, hole); });
        });
        // An exception does not show in the answer, which stays 0; the printed line is the sign of
        // it.
        EXPECT_EQ(answer, 0) << c.fault;
        EXPECT_EQ(out_, c.out) << c.fault;
        // Compares the pointers themselves: the caller's own list must still be in place, not a
        // copy with the same text.
        EXPECT_EQ(lines, list) << c.fault;
        EXPECT_EQ(count, 7) << c.fault;
        EXPECT_TRUE(has(log_, "DEBG : End get_hole_callout_text\n")) << c.fault;
        // Expected outputs with "Code" are the NX exceptions. Those must also be confirmed through
        // AssertErrorCode, and the unknown ones must not.
        const bool nx_one = has(c.out, "Code");
        EXPECT_EQ(has(nx_journal_text(), "NXOpen::NXException::AssertErrorCode"), nx_one)
            << c.fault;
    }
    // A failing confirmation changes nothing.
    nx_clear_faults();
    // Two faults, joined by a semicolon: the exception itself and then a failing AssertErrorCode
    // while it is being handled. The report must stay the same.
    ASSERT_EQ(nx_inject_faults("NXOpen::Features::HolePackageBuilder::Type=text:947002/gone@1;"
                               "NXOpen::NXException::AssertErrorCode=ifail:947004@1"),
              0);
    const Callout got = callout(features, hole);
    EXPECT_EQ(got.answer, 0);
    EXPECT_EQ(out_, "ERROR : Exception thrown in 'get_hole_callout_text' : Message : gone Code : "
                    "947002\n");
}

// --- The callout of a PMI dimension.

class Pmi_Hole_Callout : public Hole_Callout {
protected:
    // A PMI dimension of the class, measured by the method, associated with the objects, its
    // callout a thread size parameter of value "OWN".
    tag_t dimension(int dimension_class, int method, std::vector<tag_t> objects = {})
    {
        // The object is created with the horizontal subtype whatever class is asked for; the class
        // that the code under test sees comes from the data set below.
        tag_t d = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(UF_dimension_type, UF_dim_horizontal_subtype, &d), 0);
        Nx_Pmi_Dimension_Data data;
        data.dimension_class = dimension_class;
        data.measurement_method = method;
        data.associated_objects = std::move(objects);
        // The value shows where a line came from: "T=OWN" is the callout's own value, while
        // "T=M12" means that the associated hole's thread size took its place.
        data.callout = {feature_type(kThreaded, {param(kThread, {"T="}, "OWN", {})})};
        EXPECT_EQ(nx_set_pmi_dimension_data(d, data), 0);
        return d;
    }
    // The callout of the dimension; its log, standard output and journal kept.
    Callout read(tag_t d)
    {
        char** lines = nullptr;
        // Starts at -1 so that a count of 0 proves that the function set it, also on the paths
        // that give no callout.
        int count = -1;
        int answer = -1;
        // Creating the objects may have filled the journal, so it is emptied here; tests then find
        // what this one read called.
        nx_journal_clear();
        log_ = messages([&] {
            out_ = quillon_test::stdout_of(
                [&] { answer = get_pmi_hole_callout_data(d, nullptr, &lines, &count); });
        });
        journal_ = nx_journal_text();
        return taken(answer, lines, count);
    }
    std::string journal_;
};

TEST_F(Pmi_Hole_Callout, TheFourClassesMeasuredAsACalloutAskItWithTheirBuilder)
{
    const tag_t hole = threaded_hole("M12");
    struct Case {
        int dimension_class;
        const char* creator;
        bool hole_style_asked;
    };
    // The cylindrical class goes through the linear builder and is not asked for a hole style. The
    // other three share the radial builder and are asked.
    const Case cases[] = {
        {NX_PMI_DIMENSION_HOLE, "CreatePmiRadialDimensionBuilder", true},
        {NX_PMI_DIMENSION_DIAMETER, "CreatePmiRadialDimensionBuilder", true},
        {NX_PMI_DIMENSION_RADIUS, "CreatePmiRadialDimensionBuilder", true},
        {NX_PMI_DIMENSION_CYLINDRICAL, "CreatePmiLinearDimensionBuilder", false},
    };
    for (const Case& c : cases) {
        const tag_t d = dimension(c.dimension_class, NX_MEASUREMENT_METHOD_HOLE_CALLOUT, {hole});
        const Callout got = read(d);
        EXPECT_EQ(got.answer, 0);
        EXPECT_EQ(got.lines, std::vector<std::string>{"T=M12"}) << c.creator;
        EXPECT_TRUE(has(journal_, c.creator)) << c.dimension_class;
        // An equality, so the cylindrical case fails if the question is asked after all.
        EXPECT_EQ(has(journal_, "IsHoleStyle"), c.hole_style_asked) << c.dimension_class;
        EXPECT_TRUE(has(journal_, "UF_VIEW_ask_work_view(")) << journal_;
        EXPECT_TRUE(has(journal_, "UF_DRF_ask_dimension_text(")) << journal_;
        EXPECT_EQ(out_, "");
        EXPECT_FALSE(has(log_, "ERROR")) << log_;
    }
}

TEST_F(Pmi_Hole_Callout, NoCalloutForAnotherMethodOrClass)
{
    const tag_t hole = threaded_hole("M12");
    const tag_t n = line(0, 0, 0, 1, 0, 0);
    // One wrong method with a right class, one right method with a class that has no callout, an
    // object that is no dimension, and no object. The neighbouring method number shows that the
    // method must match exactly.
    const tag_t objects[] = {
        dimension(NX_PMI_DIMENSION_DIAMETER, NX_MEASUREMENT_METHOD_HOLE_CALLOUT - 1, {hole}),
        dimension(NX_PMI_DIMENSION_PLAIN, NX_MEASUREMENT_METHOD_HOLE_CALLOUT, {hole}),
        n,
        NULL_TAG,
    };
    for (tag_t d : objects) {
        const Callout got = read(d);
        EXPECT_EQ(got.answer, 0) << d;
        EXPECT_EQ(got.count, 0) << d;
        EXPECT_TRUE(got.null_list) << d;
        // The callout's settings must not even be opened for these objects, which the missing
        // GetListOfFeatures call shows.
        EXPECT_FALSE(has(journal_, "GetListOfFeatures")) << d;
        EXPECT_EQ(out_, "") << d;
    }
    // A line is no dimension: its text status is reported, nothing more.
    read(n);
    EXPECT_TRUE(has(log_, "ERROR : UF_DRF_ask_dimension_text - ")) << log_;
    char** lines = nullptr;
    int count = 0;
    // A missing list or count pointer is accepted and answered with 0.
    EXPECT_EQ(get_pmi_hole_callout_data(objects[1], nullptr, nullptr, &count), 0);
    EXPECT_EQ(get_pmi_hole_callout_data(objects[1], nullptr, &lines, nullptr), 0);
}

TEST_F(Pmi_Hole_Callout, TheLastAssociatedHoleFeatureByNameOrTypeIsTheCalloutsHole)
{
    const tag_t curve = line(0, 0, 0, 5, 0, 0);
    const tag_t first = threaded_hole("M6");              // "HOLE PACKAGE(...)"
    const tag_t by_type = threaded_hole("M8", "Tapped1"); // the name lacks HOLE
    const tag_t extrude = feature("EXTRUDE", solid_block());

    // The order of this list matters. The feature named HOLE PACKAGE gives M6, then the tapped one
    // qualifies by its type and replaces it with M8; the extrude after it qualifies neither by
    // name nor by type and changes nothing.
    Callout got = read(dimension(NX_PMI_DIMENSION_HOLE, NX_MEASUREMENT_METHOD_HOLE_CALLOUT,
                                 {curve, first, by_type, extrude}));
    EXPECT_EQ(got.lines, std::vector<std::string>{"T=M8"}) << log_;
    int type = 0, subtype = 0;
    // The curve's type numbers are asked from NX, so the expected log line does not depend on
    // fixed values.
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(curve, &type, &subtype), 0);
    for (const std::string& line :
         {"INFO : Obj 0, Tag " + std::to_string(curve) + ", Type " + std::to_string(type) + " " +
              std::to_string(subtype) + "\n",
          "INFO : Obj 1, Tag " + std::to_string(first) + ", Type 205 0\n",
          std::string("INFO : Feature Type 'HOLE PACKAGE', name 'HOLE PACKAGE("),
          std::string("INFO : Feature Type 'HOLE PACKAGE', name 'Tapped1'\n"),
          "INFO : Obj 3, Tag " + std::to_string(extrude) + ", Type 205 0\n"})
        EXPECT_TRUE(has(log_, line)) << line << log_;
    // Three features are described; the curve gets an object line but no feature line.
    EXPECT_EQ(occurrences(log_, "INFO : Feature Type '"), 3) << log_;
    EXPECT_TRUE(has(journal_, "IsHoleStyle")) << "asked with a hole feature";

    // A feature that is no hole leaves the earlier hole; none at all: the callout without one.
    got = read(
        dimension(NX_PMI_DIMENSION_HOLE, NX_MEASUREMENT_METHOD_HOLE_CALLOUT, {first, extrude}));
    EXPECT_EQ(got.lines, std::vector<std::string>{"T=M6"});
    got = read(
        dimension(NX_PMI_DIMENSION_HOLE, NX_MEASUREMENT_METHOD_HOLE_CALLOUT, {curve, extrude}));
    EXPECT_EQ(got.lines, std::vector<std::string>{"T=OWN"});
    EXPECT_FALSE(has(journal_, "IsHoleStyle")) << "asked only with a hole feature";

    // A name holding HOLE makes a later feature of another kind the hole: no hole package, so
    // the callout shows its own thread size.
    const tag_t named = feature("EXTRUDE", solid_block(10));
    Nx_Feature_Data data;
    data.name = "COUNTER_HOLE_1";
    ASSERT_EQ(nx_set_feature_data(named, &data), 0);
    got =
        read(dimension(NX_PMI_DIMENSION_HOLE, NX_MEASUREMENT_METHOD_HOLE_CALLOUT, {first, named}));
    // The extrude comes last and so replaces the M6 hole. The earlier hole is not used as a
    // fallback, although it could have given a thread size.
    EXPECT_EQ(got.lines, std::vector<std::string>{"T=OWN"});
    EXPECT_TRUE(has(log_, "INFO : Feature Type 'EXTRUDE', name 'COUNTER_HOLE_1'\n")) << log_;
    // Case counts: "hole" is no hole.
    data.name = "hole_1";
    ASSERT_EQ(nx_set_feature_data(named, &data), 0);
    got =
        read(dimension(NX_PMI_DIMENSION_HOLE, NX_MEASUREMENT_METHOD_HOLE_CALLOUT, {first, named}));
    // With the lower case name the extrude no longer qualifies, and the M6 hole before it counts
    // again.
    EXPECT_EQ(got.lines, std::vector<std::string>{"T=M6"});
}

TEST_F(Pmi_Hole_Callout, AnAssociatedObjectDeletedSinceIsPassedOverButCounted)
{
    const tag_t curve = line(0, 0, 0, 5, 0, 0);
    const tag_t hole = threaded_hole("M6");
    const tag_t d =
        dimension(NX_PMI_DIMENSION_HOLE, NX_MEASUREMENT_METHOD_HOLE_CALLOUT, {curve, hole});
    // Deleted after the dimension was made, so the dimension still lists the dead tag when it is
    // read.
    ASSERT_EQ(UF_OBJ_delete_object(curve), 0);
    const Callout got = read(d);
    EXPECT_EQ(got.lines, std::vector<std::string>{"T=M6"});
    // The dead object gets no log line, but the hole keeps index 1: the index is the place in the
    // list, not a count of living objects.
    EXPECT_FALSE(has(log_, "INFO : Obj 0,")) << log_;
    EXPECT_TRUE(has(log_, "INFO : Obj 1, Tag " + std::to_string(hole) + ", Type 205 0\n")) << log_;
    EXPECT_EQ(out_, "");
}

TEST_F(Pmi_Hole_Callout, AnExceptionIsReportedWithTheTagAndNoLines)
{
    const tag_t hole = threaded_hole("M12");
    const tag_t d = dimension(NX_PMI_DIMENSION_HOLE, NX_MEASUREMENT_METHOD_HOLE_CALLOUT, {hole});
    const std::string tag = std::to_string(d);
    struct Case {
        const char* fault;
        std::string out;
    };
    const Case cases[] = {
        {"NXOpen::Annotations::PmiDimensionBuilder::AssociatedObjects=text:947004/no objects@1",
         "ERROR : Exception thrown in 'get_pmi_hole_callout_data' for tag " + tag +
             " Message : no objects Code : 947004\n"},
        {"NXOpen::Annotations::DimensionMeasurementBuilder::Method=text:odd@1",
         "ERROR : Unknown Exception thrown for Hole Callout PMI Tag " + tag + "\n"},
    };
    // The answer is 0 here too. The count is 0 although read() starts it at -1, so the outputs are
    // set to empty before anything can throw.
    for (const Case& c : cases) {
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(c.fault), 0) << c.fault;
        const Callout got = read(d);
        EXPECT_EQ(got.answer, 0) << c.fault;
        EXPECT_EQ(got.count, 0) << c.fault;
        EXPECT_TRUE(got.null_list) << c.fault;
        EXPECT_EQ(out_, c.out) << c.fault;
    }
    // NX's statuses of the view and text questions are reported; the callout still comes.
    nx_clear_faults();
    // The work view question fails with a status, not an exception. It is logged, and the callout
    // goes on to give the M12 line.
    ASSERT_EQ(nx_inject_faults("UF_VIEW_ask_work_view=ifail:947004@1"), 0);
    const Callout got = read(d);
    EXPECT_EQ(got.lines, std::vector<std::string>{"T=M12"});
    EXPECT_TRUE(has(log_, "ERROR : UF_VIEW_ask_work_view - ")) << log_;
}

// --- The reference flag.

TEST_F(Pmi_Hole_Callout, TheReferenceFlagComesFromTheFlagOrTheReferenceToleranceType)
{
    struct Case {
        bool reference;
        int tolerance_type;
        int flag;
    };
    // The flag is 1 when either source says so. The tolerance type one below the reference type
    // gives 0, which shows that the type is compared for equality and not against a limit.
    const Case cases[] = {
        {false, 0, 0},
        {true, 0, 1},
        {false, NX_TOLERANCE_TYPE_REFERENCE, 1},
        {true, NX_TOLERANCE_TYPE_REFERENCE, 1},
        {false, NX_TOLERANCE_TYPE_REFERENCE - 1, 0},
    };
    for (const Case& c : cases) {
        tag_t d = NULL_TAG;
        ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, UF_dim_vertical_subtype, &d), 0);
        Nx_Pmi_Dimension_Data data;
        data.reference = c.reference;
        data.tolerance_type = c.tolerance_type;
        ASSERT_EQ(nx_set_pmi_dimension_data(d, data), 0);
        // 7 is neither of the two values the function writes, so an untouched flag can be told
        // from one set to 0.
        int flag = 7;
        EXPECT_EQ(check_dim_reference_type(d, &flag), 0);
        EXPECT_EQ(flag, c.flag) << c.reference << " " << c.tolerance_type;
    }
    // A plain dimension without PMI data is no reference dimension; other objects leave the flag.
    tag_t plain = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, UF_dim_vertical_subtype, &plain), 0);
    int flag = 7;
    EXPECT_EQ(check_dim_reference_type(plain, &flag), 0);
    EXPECT_EQ(flag, 0);
    // A line and the null tag are answered with 0 and the flag keeps its 7, so a caller has to set
    // the flag beforehand if it may pass such objects.
    for (tag_t other : {line(0, 0, 0, 1, 0, 0), NULL_TAG}) {
        flag = 7;
        EXPECT_EQ(check_dim_reference_type(other, &flag), 0);
        EXPECT_EQ(flag, 7) << other;
    }
    // A null flag pointer is accepted as well.
    EXPECT_EQ(check_dim_reference_type(plain, nullptr), 0);
}

TEST_F(Pmi_Hole_Callout, AReferenceFlagExceptionIsReportedAndTheFlagKeepsWhatWasSet)
{
    tag_t d = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, UF_dim_vertical_subtype, &d), 0);
    Nx_Pmi_Dimension_Data data;
    // With the reference flag on, the first question sets the output to 1. This makes it visible
    // below how far the function came before the exception.
    data.reference = true;
    ASSERT_EQ(nx_set_pmi_dimension_data(d, data), 0);
    const std::string tag = std::to_string(d);
    struct Case {
        const char* fault;
        int flag;
        std::string out;
    };
    // The first fault strikes the first question, before anything is written, and the flag stays
    // 7. The second strikes the tolerance type question, after the reference flag has already set
    // 1, and that 1 is kept.
    const Case cases[] = {
        {"NXOpen::Annotations::Dimension::ReferenceDimensionFlag=text:947002/dead@1", 7,
         "ERROR : Exception thown in 'check_dim_reference_type' for tag " + tag +
             " Message : dead Code : 947002\n"},
        {"NXOpen::Annotations::Dimension::ToleranceType=text:odd@1", 1,
         "ERROR : Unknown Exception thown for PMI Tag " + tag + "\n"},
    };
    for (const Case& c : cases) {
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(c.fault), 0) << c.fault;
        int flag = 7, answer = -1;
        const std::string out =
            quillon_test::stdout_of([&] { answer = check_dim_reference_type(d, &flag); });
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(flag, c.flag) << c.fault;
        EXPECT_EQ(out, c.out) << c.fault;
    }
    // A deleted dimension: NX's own exception.
    nx_clear_faults();
    // The tag number is kept and used after the delete, so the exception comes from NX and not
    // from an injected fault.
    ASSERT_EQ(UF_OBJ_delete_object(d), 0);
    int flag = 7;
    const std::string out = quillon_test::stdout_of([&] { check_dim_reference_type(d, &flag); });
    // The wording of the message is NX's own and is not compared; the start of the line and the
    // code at its end are.
    EXPECT_TRUE(has(out, "ERROR : Exception thown in 'check_dim_reference_type' for tag " + tag +
                             " Message : "))
        << out;
    EXPECT_TRUE(has(out, " Code : " + std::to_string(NX_status_bad_tag) + "\n")) << out;
    // The dead dimension fails at the first question, so nothing has been written to the flag.
    EXPECT_EQ(flag, 7);
}

} // namespace
