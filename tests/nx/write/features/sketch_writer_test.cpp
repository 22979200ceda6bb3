// The sketch writer: a ZID sketch as an NX sketch of its name holding its geometry, its text
// height from its first dimension or its extents, its status reported, the sketch closed and the
// WCS restored on every path, and its tg_id left for the constraint pass.
#include <cmath>
#include <string>
#include <vector>

#include "nx/write/entity_dispatch.h"
#include "runtime/settings.h"
#include "tests/nx/write/features/sketch_test_support.h"

namespace {

using sketch_test::has;
using sketch_test::occurrences;
using sketch_test::Sketch_Test;
using sketch_test::Text;

// Fixture for the sketch writer's tests. Each test builds slots, runs wr_sketch_ug inside
// messages() to catch the text it reports, then reads the resulting sketch back from NX by its
// name. The two helpers here also call NX themselves, so a fault still injected into one of those
// calls would hit the helper instead of the writer.
class Sketch_Writer : public Sketch_Test {
protected:
    double text_height(tag_t sketch)
    {
        // NX fills the whole preference array in one call and the text height is one entry of it.
        // The zeros give a defined result if the call fails, because EXPECT_EQ lets the function
        // run on.
        double values[NX_SKET_PREFERENCES] = {};
        EXPECT_EQ(UF_SKET_ask_preferences(sketch, values), 0);
        return values[NX_SKET_PREF_TEXT_HEIGHT];
    }

    // Another sketch can be opened: none was left current.
    void expect_no_sketch_open()
    {
        // Opening a sketch is itself the check, and terminating it at once leaves nothing open for
        // the next round of a looping test.
        char name[UF_OBJ_NAME_BUFSIZE] = "PROBE";
        tag_t probe = NULL_TAG;
        EXPECT_EQ(UF_SKET_initialize_sketch(name, &probe), 0);
        EXPECT_EQ(UF_SKET_terminate_sketch(), 0);
    }
};

// Blank and absent tags both fall back to the id, while a usable tag has its unfit characters
// replaced.
TEST_F(Sketch_Writer, NameIsTheSanitisedTagOrTheGcoIdAndTheConstraintPassFindsIt)
{
    struct Case {
        const char* tag;
        std::string expected; // empty: "SKETCH_<id>"
    };
    // In "my sketch!" the space and the exclamation mark each become an underscore, giving
    // "my_sketch_". Three blanks count as no tag at all, so the name comes from the sketch's id,
    // which differs in each round and keeps the names apart.
    for (const Case& c : {Case{nullptr, ""}, Case{"my sketch!", "my_sketch_"}, Case{"   ", ""}}) {
        const int a = add_line(0, 0, 0, 10, 0, 0), b = add_line(10, 0, 0, 10, 5, 0);
        const int sk = add_sketch({{a, b}, {}, {}, {}, {}}, c.tag);
        const std::string name = c.expected.empty() ? "SKETCH_" + std::to_string(sk) : c.expected;
        std::string text;
        const std::string written =
            messages([&] { EXPECT_EQ(wr_sketch_ug(slots(), count(), sk), 0); });
        // The lookup goes by name because the writer does not put the sketch's tag in the slot.
        const tag_t tag = sketch_named(name);
        ASSERT_NE(tag, NULL_TAG) << written;
        EXPECT_EQ(slot(sk).tg_id, GCO_ID_NONE) << "the constraint pass records the tag";
        EXPECT_EQ(members_of(tag).size(), 2u);
        EXPECT_TRUE(
            has(written,
                "INFO : 2 Geometry entities out of 2 successfully added to sketch " + name + "\n"))
            << written;
        // Two free lines: 4 open degrees each.
        EXPECT_TRUE(has(written, "SKETCH " + name +
                                     " STATUS (1) : Under constrained - 8 constraints required\n"))
            << written;
        EXPECT_TRUE(has(written, "INFO : gco id " + std::to_string(sk) + " NX id")) << written;
        tag_t again = NULL_TAG;
        messages([&] { constrain_sketch_ug(slots(), count(), sk, 0, nullptr, &again); });
        EXPECT_EQ(again, tag) << "reopened under the same name, not a new sketch";
        EXPECT_EQ(slot(sk).tg_id, static_cast<int32_t>(tag));
    }
    // One sketch for each of the three cases: reopening them in the constraint pass added none.
    EXPECT_EQ(count_of(UF_sketch_type), 3);
}

// Covers the order of choice for the text height: a sub-text height wins, and both a text block
// without sub-text and a sketch without dimensions fall back to the extents.
TEST_F(Sketch_Writer, TextHeightIsTheFirstSubTextElseTheDiagonalOver56)
{
    const int a = add_line(0, 0, 0, 30, 0, 0), b = add_line(30, 0, 0, 30, 40, 0);
    Text with_height;
    with_height.height = 7.5;
    Text without_height; // a text block without sub-text
    // Height 7.5 makes add_dimension attach a sub-text. The default height 0 of the next dimension
    // leaves its text block without one.
    const int d1 = add_dimension(DIM2_LINEAR, 0, {{a}}, &with_height);
    const int d2 = add_dimension(DIM2_LINEAR, 0, {{a}}, &without_height);
    const int x = add_expression("x=30");
    struct Case {
        std::vector<int> dims;
        double height;
    };
    // The lines' box runs from (0, 0, 0) to (30, 40, 0): diagonal 50.
    for (const Case& c : {Case{{d1}, 7.5}, Case{{d2}, 50.0 / 56}, Case{{}, 50.0 / 56}}) {
        // Sketch_Lists carries one count for dimensions and expressions together, so this list
        // must be as long as dims.
        const std::vector<int> exps(c.dims.size(), x);
        const int sk = add_sketch({{a, b}, c.dims, exps, {}, {}});
        // A failing ASSERT_EQ leaves only the lambda, so the tag check below is what stops the
        // test when no sketch was made.
        messages([&] { ASSERT_EQ(wr_sketch_ug(slots(), count(), sk), 0); });
        const tag_t tag = sketch_named("SKETCH_" + std::to_string(sk));
        ASSERT_NE(tag, NULL_TAG);
        // Without a sub-text height the result is 50 / 56, about 0.892857.
        EXPECT_NEAR(text_height(tag), c.height, 1e-9) << c.dims.size();
        // The second sketch takes the same geometry: it must be written again, not shared.
        for (int g : {a, b}) slot(g).tg_id = GCO_ID_NONE;
    }
}

// With no curve to widen it, the box keeps its starting size, so the result is large but finite
// and not zero.
TEST_F(Sketch_Writer, CharSizeOfEmptyGeometryIsTheStartBoxDiagonal)
{
    const int point = add_point(1, 2, 3); // points add nothing to the box
    const int sk = add_sketch({{point}, {}, {}, {}, {}});
    // The diagonal of a cube with side 200000 is about 346410.16, and divided by 56 that is about
    // 6185.896.
    EXPECT_NEAR(sketch_char_size(slots(), count(), sk), 200000 * std::sqrt(3.0) / 56, 1e-9);
    EXPECT_NEAR(sketch_char_size(slots(), count(), sk), 6185.9, 0.05);
}

TEST_F(Sketch_Writer, StatusTextsNameNxStatusesAndUnknownOtherwise)
{
    // Statuses 1 to 5 have texts. 0 and 6 lie just outside that range and -1 covers negative
    // input.
    const std::vector<std::pair<int, std::string>> cases = {{1, "Not evaluated"},
                                                            {2, "Under constrained"},
                                                            {3, "Well constrained"},
                                                            {4, "Over constrained"},
                                                            {5, "Inconsistently constrained"},
                                                            {0, "Unknown"},
                                                            {6, "Unknown"},
                                                            {-1, "Unknown"}};
    for (const auto& [status, text] : cases) EXPECT_EQ(sketch_status_text(status), text) << status;
}

// A refused object does not fail the write: the call still returns 0 and the other line is kept.
TEST_F(Sketch_Writer, ObjectNxRefusesKeepsItsNameAndIsWarned)
{
    const int a = add_line(0, 0, 0, 10, 0, 0), b = add_line(10, 0, 0, 10, 5, 0);
    const int sk = add_sketch({{a, b}, {}, {}, {}, {}}, "REFUSE");
    // Under this fault the first line, a, is added and the second, b, is refused.
    ASSERT_EQ(nx_inject_faults("UF_SKET_add_objects=answer:2@1"), 0);
    const std::string text = messages([&] { EXPECT_EQ(wr_sketch_ug(slots(), count(), sk), 0); });
    // Read after the write, so the warning is compared with the name the refused object still has.
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(static_cast<tag_t>(slot(b).tg_id), name);
    EXPECT_TRUE(has(text, "WARNING : Geometry tag " + std::to_string(slot(b).tg_id) + " name " +
                              name + " not added to sketch REFUSE \n"))
        << text;
    EXPECT_TRUE(
        has(text, "INFO : 1 Geometry entities out of 2 successfully added to sketch REFUSE\n"))
        << text;
    EXPECT_EQ(members_of(sketch_named("REFUSE")).size(), 1u);
}

// Whether a slot's existing tag is reused depends on the kind of NX object behind it, not just on
// the tag being set.
TEST_F(Sketch_Writer, GeometryOfAnotherNxKindIsWrittenAgainAndOfItsOwnKindTakenAsItIs)
{
    const int a = add_line(0, 0, 0, 10, 0, 0), b = add_line(10, 0, 0, 10, 5, 0);
    const int p = add_point(5, 5, 0);
    messages([&] { process_entity("", slots(), count(), a, 1.0, NX_IDENTITY_TRANSFORM); });
    messages([&] { process_entity("", slots(), count(), p, 1.0, NX_IDENTITY_TRANSFORM); });
    const int32_t line_a = slot(a).tg_id;
    ASSERT_GT(line_a, 0);
    slot(b).tg_id = slot(p).tg_id; // b claims the point's NX object
    // Counted after line a was written, so the later rise of one can only come from b.
    const int lines = count_of(UF_line_type);
    const int sk = add_sketch({{a, b}, {}, {}, {}, {}}, "KINDS");
    messages([&] { EXPECT_EQ(wr_sketch_ug(slots(), count(), sk), 0); });
    EXPECT_EQ(slot(a).tg_id, line_a) << "a line already written is taken as it is";
    EXPECT_NE(slot(b).tg_id, slot(p).tg_id) << "a string held by a point is written again";
    EXPECT_EQ(count_of(UF_line_type), lines + 1);
    const std::vector<tag_t> members = members_of(sketch_named("KINDS"));
    ASSERT_EQ(members.size(), 2u);
    // Members come in the order of the sketch's geometry list, so b is second.
    EXPECT_EQ(members[1], static_cast<tag_t>(slot(b).tg_id));
}

TEST_F(Sketch_Writer, GeometryThatCannotBeWrittenIsLeftOutWithItsWarning)
{
    const int a = add_line(0, 0, 0, 10, 0, 0);
    const int bad = add(GCO_STRING, nullptr); // no record: nothing can be written
    const int sk = add_sketch({{a, bad}, {}, {}, {}, {}}, "LEFT_OUT");
    const std::string text = messages([&] { EXPECT_EQ(wr_sketch_ug(slots(), count(), sk), 0); });
    EXPECT_TRUE(
        has(text, "WARNING Sketch Geometry curve " + std::to_string(bad) + " being ignored\n"))
        << text;
    // The total is 1, not 2: a curve that could not be written is dropped before the objects to
    // add are counted.
    EXPECT_TRUE(has(text, "INFO : 1 Geometry entities out of 1 successfully added")) << text;
}

TEST_F(Sketch_Writer, FailureAfterTheSketchOpenedClosesItRestoresTheWcsAndIsReturned)
{
    const tag_t wcs_before = wcs();
    struct Case {
        const char* fault;
        int status;
    };
    // The two faults hit different steps of the write, and each status must come back unchanged as
    // the return value.
    for (const Case& c : {Case{"UF_SKET_update_sketch=ifail:947099@1", 947099},
                          Case{"UF_SKET_create_sketch=ifail:947098@1", 947098}}) {
        // A new line and sketch each round, so the second case does not depend on what the first
        // left in its slots.
        const int a = add_line(0, 0, 0, 10, 0, 0);
        const int sk = add_sketch({{a}, {}, {}, {}, {}});
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        // Reset each round, otherwise the failed status left by the first case would satisfy the
        // check in the second.
        run_status.write_status = 0;
        const std::string text =
            messages([&] { EXPECT_EQ(wr_sketch_ug(slots(), count(), sk), c.status); });
        // Faults are cleared before the checks below make NX calls of their own.
        nx_clear_faults();
        EXPECT_TRUE(has(text, "ERROR : Error in NX write on gco id " + std::to_string(sk) +
                                  "   type Sketch\n"))
            << text;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
        EXPECT_EQ(wcs(), wcs_before);
        expect_no_sketch_open();
    }
}

TEST_F(Sketch_Writer, NameInUseIsRefusedAndTheFirstSketchKeepsItsGeometry)
{
    const int a = add_line(0, 0, 0, 10, 0, 0), b = add_line(10, 0, 0, 10, 5, 0);
    const int first = add_sketch({{a}, {}, {}, {}, {}}, "TWIN");
    const int second = add_sketch({{b}, {}, {}, {}, {}}, "TWIN");
    messages([&] { ASSERT_EQ(wr_sketch_ug(slots(), count(), first), 0); });
    // Cleared after the first write, so the failed status checked below belongs to the second.
    run_status.write_status = 0;
    const std::string text =
        messages([&] { EXPECT_EQ(wr_sketch_ug(slots(), count(), second), -1); });
    EXPECT_TRUE(has(text, "ERROR : Sketch name TWIN already in use - gco id " +
                              std::to_string(second) + " not written\n"))
        << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    // The refused write leaves no second sketch behind, and the one member below is the first
    // sketch's own line.
    EXPECT_EQ(count_of(UF_sketch_type), 1);
    EXPECT_EQ(members_of(sketch_named("TWIN")).size(), 1u);
}

TEST_F(Sketch_Writer, SlotWithoutSketchRecordIsAnErrorNotACrash)
{
    const int empty = add(GCO_SKETCH, nullptr);
    const int point = add_point(0, 0, 0);
    // Four ways to have no record: a sketch slot holding null, a slot of another type, a negative
    // id and an id past the last entity.
    for (int id : {empty, point, -1, count() + 3}) {
        run_status.write_status = 0;
        const std::string text =
            messages([&] { EXPECT_EQ(wr_sketch_ug(slots(), count(), id), -1); });
        EXPECT_TRUE(has(text, "holds no sketch record")) << id;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    }
    EXPECT_EQ(count_of(UF_sketch_type), 0);
}

// Failing to read the preferences is reported as an error, yet the write returns 0 and the
// geometry is still added.
TEST_F(Sketch_Writer, UnreadablePreferencesKeepNxsTextHeightAndTheWriteGoesOn)
{
    const int a = add_line(0, 0, 0, 30, 0, 0);
    const int sk = add_sketch({{a}, {}, {}, {}, {}}, "NX_HEIGHT");
    const std::string fault =
        "UF_SKET_ask_preferences=ifail:" + std::to_string(NX_status_bad_value) + "@1";
    ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
    const std::string text = messages([&] { EXPECT_EQ(wr_sketch_ug(slots(), count(), sk), 0); });
    // text_height asks for the same preferences, so the fault has to be gone before it is called.
    nx_clear_faults();
    EXPECT_TRUE(has(text, "ERROR : Failure to ask sketch preferences - ")) << text;
    // The line's extents would have given 30 / 56, about 0.536, so NX's default shows that no
    // height was set.
    EXPECT_EQ(text_height(sketch_named("NX_HEIGHT")), NX_SKET_DEFAULT_TEXT_HEIGHT);
    EXPECT_EQ(members_of(sketch_named("NX_HEIGHT")).size(), 1u);
}

TEST_F(Sketch_Writer, FeatDiagsTraceTheAddedGeometryAndTheExtents)
{
    // The trace lines checked below are written under this setting.
    nx_write_settings.feat_diags = 1;
    const int a = add_line(0, 0, 0, 30, 0, 0), b = add_line(30, 0, 0, 30, 40, 0);
    const int sk = add_sketch({{a, b}, {}, {}, {}, {}}, "TRACED");
    const std::string text = messages([&] { EXPECT_EQ(wr_sketch_ug(slots(), count(), sk), 0); });
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(UF_OBJ_ask_name(static_cast<tag_t>(slot(a).tg_id), name), 0);
    // The trace holds two names: ENT followed by the tag, and the name the object carries once it
    // is in the sketch, read back just above.
    EXPECT_TRUE(has(text, "SKETCH : Geometry tag " + std::to_string(slot(a).tg_id) + " name ENT" +
                              std::to_string(slot(a).tg_id) + " added to sketch TRACED as " + name +
                              " \n"))
        << text;
    EXPECT_TRUE(has(text, "<FEAT> : Sketch min extents : 0.000000, 0.000000, 0.000000\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> : Sketch max extents : 30.000000, 40.000000, 0.000000\n"))
        << text;
    // The same figures as in the text height test: sides 30 and 40 give 50, and 50 / 56 is printed
    // to six places.
    EXPECT_TRUE(
        has(text, "<FEAT> : Sketch diagonal length 50.000000, implies char size 0.892857\n"))
        << text;
}

} // namespace
