// The dimension writer's start (type check, traces, dump, font calibration), the model road (3D
// notes and dimensions, the WCS kept), the kinds NX takes as associative 3D dimensions, the
// value text, the point-associative mark and label preferences; and what today's creators,
// none of them built yet, make of the main cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "nx/write/dimensions/dimension_3d.h"
#include "nx/write/dimensions/dimension_writer.h"
#include "nx/write/entity_dispatch.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/settings.h"
#include "tests/nx/write/dimensions/dimension_writer_fixture.h"

namespace {

using namespace dimension_writer_test;

// text() takes the text kind as a plain int and stores it in text_type, so the tests name the
// kinds they use as ints here.
constexpr int VALUE_TEXT = TEXT_KIND_VALUE;
constexpr int SIMPLE_TEXT = TEXT_KIND_SIMPLE;
constexpr int CH_A = 65;

class Dimension_Start : public Dimension_Writer_Test {};

// The four cases share one session, so the slots stay as they are and the recorded calls add up.
// Each refusal must give -1, a null tag, its own error line and a failed run status.
TEST_F(Dimension_Start, AnEntityThatIsNoDimensionIsRefusedBeforeAnyWriter)
{
    nx_write_settings.dev_debug = 1;
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const double p[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    const int line = add(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END));
    // A slot of the right type whose entity is null. It passes the type check and must be caught
    // by the separate check for the record, which has its own message.
    const int empty = add(GCO_DIMENSION2, nullptr);
    struct Case {
        int id;
        const char* line;
    };
    // The messages carry the slot number: the string was added first and is 0, the empty dimension
    // is 1. The numbers 5 and -1 name no slot that was added, and must be refused as a wrong type
    // instead of being read.
    const Case cases[] = {
        {line, "Error - Dimension 0 does not have correct type\n"},
        {empty, "Error - Dimension 1 has no dimension2 record\n"},
        {5, "Error - Dimension 5 does not have correct type\n"},
        {-1, "Error - Dimension -1 does not have correct type\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared for each case, because the failure left by the case before would otherwise
        // satisfy the check at the end of the loop.
        run_status.write_status = 0;
        // Any value but NULL_TAG will do: the check below then shows that the writer itself
        // cleared the tag on its early return.
        tag_t tag = 9;
        const std::string out = messages([&] { EXPECT_EQ(write(c.id, &tag), -1); });
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_TRUE(has(out, c.line)) << out;
        EXPECT_TRUE(has(out, "DEBG : Begin wr_dimension_ug\n")) << out;
        // The end trace is expected on the refusals too, with the result in brackets, so an early
        // return must still pass through it.
        EXPECT_TRUE(has(out, "DEBG : End wr_dimension_ug [-1]\n")) << out;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    }
    // Checked once after the loop, since calls gathers the names from all four cases. Merging has
    // its own counter because the fake for it adds nothing to calls.
    EXPECT_EQ(calls(), "");
    EXPECT_EQ(fakes.merges, 0);
}

// The same slot is written twice, first with both options off and then with both on, so the
// options alone account for the difference in the output.
TEST_F(Dimension_Start, RoutineTracesAndTheDumpFollowTheirOptions)
{
    const int id = drawing_dimension(DIM2_LINEAR);
    graphics(id);
    fakes.answers = {{"assorted", MADE}};
    tag_t tag = NULL_TAG;
    std::string out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    EXPECT_FALSE(has(out, "DEBG :")) << out;
    EXPECT_FALSE(has(out, "ZID DIMENSION2 OBJECT STRUCTURE")) << out;

    // Set straight in the settings, not through the environment. TearDown reads the environment
    // again, which keeps these values from reaching the next test.
    nx_write_settings.dev_debug = 1;
    nx_write_settings.dim_diags = NX_DIM_DIAGS_ON;
    out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    EXPECT_EQ(occurrences(out, "DEBG : Begin wr_dimension_ug\n"), 1) << out;
    EXPECT_EQ(occurrences(out, "DEBG : End wr_dimension_ug [0]\n"), 1) << out;
    EXPECT_EQ(occurrences(out, "ZID DIMENSION2 OBJECT STRUCTURE"), 1) << out;
}

// The fake creator makes its point only when it is given a tag pointer, but it records its name
// either way, so the call list shows that the road to the creator was taken.
TEST_F(Dimension_Start, ACallerWithoutATagStillHasTheDimensionWritten)
{
    const int id = drawing_dimension(DIM2_LINEAR);
    graphics(id);
    fakes.answers = {{"assorted", MADE}};
    EXPECT_EQ(write(id, nullptr), 0);
    EXPECT_EQ(calls(), "assorted");
}

// The calibration is made from the first dimension, and the program then ends with 0 whether it
// succeeded or not.
TEST_F(Dimension_Start, TheFontCalibrationEndsTheRunOnlyForOn)
{
    struct Case {
        const char* value;
        Answer abc;
        const char* calls;
        int exit_status;
    };
    // The value is compared with its case: "on" leaves the dimension to be written as usual. In
    // the third row Answer{} carries the result -1, a failed calibration, and the exit status is
    // still 0.
    const Case cases[] = {
        {"ON", MADE, "abc", 0},
        {"on", MADE, "assorted", NO_CALL},
        {"ON", Answer{}, "abc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.abc.result);
        // Starts the run afresh, which matters because the calibration is tried once per run:
        // without it the third row would not see "abc" again after the first. It also unsets the
        // variable, so set_env has to come after it.
        fresh();
        nx_write_settings.dev_debug = 1;
        set_env("KW_CREATE_ABC_FONT_FILE", c.value);
        const int id = drawing_dimension(DIM2_LINEAR);
        graphics(id);
        fakes.answers = {{"abc", c.abc}, {"assorted", MADE}};
        tag_t tag = NULL_TAG;
        // The fake exit records its status and returns, where std::exit would not. That is why
        // there is a result of 0 and an end trace to look at in the calibration rows.
        const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(fakes.exit_status, c.exit_status);
        EXPECT_EQ(occurrences(out, "DEBG : End wr_dimension_ug [0]\n"), 1) << out;
        // Worked through the rows: results 0, 0 and -1 give false, false and true. The error line
        // names dimension 1 because the drawing took slot 0.
        const bool failed = c.abc.result != 0 && has(c.calls, "abc");
        EXPECT_EQ(has(out, "Error - ABC font file not created from dimension 1\n"), failed) << out;
        EXPECT_EQ(run_status.write_status, failed ? RUN_STATUS_FAILED : 0);
    }
    // Where the exit returns (a test's), the calibration is not tried again on the next dimension.
    const int next = dimension(GCO_REALM_DRAWING, DIM2_LINEAR);
    graphics(next);
    // The variable is still "ON" and the answers are still those of the last row. Only the
    // recorded calls are cleared, so a second attempt would show as "abc" in the list.
    fakes.calls.clear();
    tag_t tag = NULL_TAG;
    EXPECT_EQ(write(next, &tag), 0);
    EXPECT_EQ(calls(), "assorted");
}

class Model_Dimension : public Dimension_Writer_Test {
public:
    // The tests compare the tag of the WCS and not its axes, so the writer has to put back the
    // same coordinate system object; an equal copy would not pass.
    static tag_t wcs()
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_wcs(&t), 0);
        return t;
    }
};

// The fake note sets another WCS before it answers, whether it then succeeds or fails. Without a
// restore on both ways out, the tags before and after would differ.
TEST_F(Model_Dimension, TextOnlyIsA3dNoteAndTheWcsIsThePartsAgainEitherWay)
{
    struct Case {
        const char* name;
        bool with_text;
        Answer note;
        int result;
        int error_lines;
    };
    // A creator that answers 0 but leaves no tag counts as a failure, as the last row shows. The
    // line about missing text is added only where the dimension has none, which makes two lines in
    // the third row and one in the other failures.
    const Case cases[] = {
        {"made", true, MADE, 0, 0},
        {"failed, with text", true, Answer{}, -1, 1},
        {"failed, no text", false, Answer{}, -1, 2},
        {"nothing made", true, NOTHING_MADE, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Taken after fresh(), because the tag has to belong to the session in which the dimension
        // is then written.
        const tag_t before = wcs();
        const int id = dimension(GCO_REALM_MODEL, DIM2_TEXT);
        if (c.with_text) text(id, SIMPLE_TEXT, {CH_A});
        fakes.note_moves_wcs = true;
        fakes.answers = {{"note", c.note}};
        tag_t tag = NULL_TAG;
        const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), c.result); });
        EXPECT_EQ(calls(), "note");
        // A model dimension has no drawing, and the note creator is told so with -1. The fake's
        // starting value is -2, so -1 also proves that it was called.
        EXPECT_EQ(fakes.drawing, -1);
        EXPECT_EQ(wcs(), before);
        // The sum of both messages is enough to tell the cases apart: 0 for success, 1 for a
        // failure with text, 2 for a failure without.
        const int lines = occurrences(out, "Error Creating UG 3D note entity 0\n") +
                          occurrences(out, "Error - Only 3D text is supported and this "
                                           "dimension has no text\n");
        EXPECT_EQ(lines, c.error_lines) << out;
        EXPECT_EQ(run_status.write_status, c.result == 0 ? 0 : RUN_STATUS_FAILED);
        if (c.result == 0) {
            EXPECT_EQ(tag, fakes.made["note"]);
        }
    }
}

TEST_F(Model_Dimension, GraphicsSymbolsOrFramesMakeA3dDimension)
{
    struct Case {
        const char* name;
        bool associative_mode;
        char associative;
        int kind;
        Answer assoc_3d;
        const char* calls;
        bool info_lines;
    };
    // The associative creator is tried only if the run's mode, the dimension's own mark and its
    // kind all allow it; the last three rows each take one of these away. There it is set to
    // succeed, so a wrong call would show in the list. A failure, or success without an object,
    // falls back to assorted parts.
    const Case cases[] = {
        {"associative falls back", true, DRAFT_YES, DIM2_LINEAR, Answer{}, "assoc_3d assorted_3d",
         true},
        {"associative made", true, DRAFT_YES, DIM2_LINEAR, MADE, "assoc_3d", false},
        {"associative, nothing made", true, DRAFT_YES, DIM2_ANGULAR, NOTHING_MADE,
         "assoc_3d assorted_3d", true},
        {"default mode", false, DRAFT_YES, DIM2_LINEAR, MADE, "assorted_3d", false},
        {"not associative", true, DRAFT_NO, DIM2_LINEAR, MADE, "assorted_3d", false},
        {"a kind NX has no 3D form of", true, DRAFT_YES, DIM2_TEXT, MADE, "assorted_3d", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Has to follow fresh(), whose TearDown reads the settings from the environment again and
        // would undo it.
        if (c.associative_mode) associative_run();
        const tag_t before = wcs();
        const int id = dimension(GCO_REALM_MODEL, c.kind, c.associative);
        text(id, VALUE_TEXT, {CH_A});
        // The line is what turns the dimension from the note road: with the text alone it would be
        // written as a 3D note.
        graphics(id);
        fakes.answers = {{"assoc_3d", c.assoc_3d}, {"assorted_3d", MADE}};
        tag_t tag = NULL_TAG;
        const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
        EXPECT_EQ(calls(), c.calls);
        EXPECT_TRUE(has(out, "creating 3D dimension\n")) << out;
        EXPECT_EQ(has(out, "Error creating 3D associative dimension 0\n"), c.info_lines) << out;
        EXPECT_EQ(has(out, "Assorted parts dimension created successfully\n"), c.info_lines);
        // After a fallback the caller must get the tag of the assorted parts dimension. The flag
        // starts as NO_CALL, so the check also shows that the creator received it.
        if (has(c.calls, "assorted_3d")) {
            EXPECT_EQ(fakes.flag_3d, NX_DIM3D_VIEW_INDEPENDENT);
            EXPECT_EQ(tag, fakes.made["assorted_3d"]);
        }
        EXPECT_EQ(wcs(), before);
    }
}

// The kind is DIM2_TEXT, as in the note test, so the road is chosen by what the dimension holds.
// The note creator has no answer set here; a call to it would fail and appear in the list.
TEST_F(Model_Dimension, AFramedTextOrASymbolAloneIsNoNote)
{
    for (const bool framed : {true, false}) {
        SCOPED_TRACE(framed ? "framed" : "symbol");
        fresh();
        const int id = dimension(GCO_REALM_MODEL, DIM2_TEXT);
        GCO_Dim2_Subtext* s = text(id, SIMPLE_TEXT, {CH_A});
        // A zeroed frame is enough: its presence on the sub-text counts, not its contents.
        if (framed)
            s->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
        else
            symbol(id);
        fakes.answers = {{"assorted_3d", MADE}};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(write(id, &tag), 0);
        EXPECT_EQ(calls(), "assorted_3d");
    }
}

// A creator's failure is a failure even when it leaves a tag; so is a WCS NX cannot restore.
TEST_F(Model_Dimension, AFailedCreatorOrRestoreFailsTheCall)
{
    struct Case {
        const char* name;
        Answer assorted_3d;
        const char* fault;
    };
    // The first creator makes a point and hands over its tag, yet answers -1. In the second row
    // the creator succeeds and only putting back the WCS fails.
    const Case cases[] = {
        {"failed with a tag", Answer{-1, true}, nullptr},
        {"restore refused", MADE, "UF_CSYS_set_wcs=ifail:947004@1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const int id = dimension(GCO_REALM_MODEL, DIM2_LINEAR);
        graphics(id);
        fakes.answers = {{"assorted_3d", c.assorted_3d}};
        // Injected after fresh(), since TearDown clears the faults.
        if (c.fault != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.fault), 0);
        }
        tag_t tag = NULL_TAG;
        const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
        // In both rows the creator had set a tag, so the writer must take it back: a caller gets
        // no tag together with a failure.
        EXPECT_EQ(tag, NULL_TAG);
        // The line speaks of a note although assorted_3d was called: both model roads report their
        // failure with the same words.
        EXPECT_TRUE(has(out, "Error Creating UG 3D note entity 0\n")) << out;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    }
}

class Dimension_Helpers : public Dimension_Writer_Test {};

TEST_F(Dimension_Helpers, AssociativeThreeDKindsFollowTheirTable)
{
    struct Case {
        int kind;
        int sub_type;
        int expected;
    };
    // Linear takes sub-types 0 to 5 and radial 0 to 14, so the rows stand on both sides of those
    // limits: 5 passes and 6 does not, 14 passes and 15 does not. Angular, arc length and ordinate
    // pass whatever sub-type is given here, even 99 or -1.
    const Case cases[] = {
        {DIM2_LINEAR, 0, 1},      {DIM2_LINEAR, 5, 1},
        {DIM2_LINEAR, 6, 0},      {DIM2_LINEAR, -1, 0},
        {DIM2_RADIAL, 0, 1},      {DIM2_RADIAL, 14, 1},
        {DIM2_RADIAL, 15, 0},     {DIM2_ANGULAR, 99, 1},
        {DIM2_ARC_LENGTH, -1, 1}, {DIM2_KIND_ORDINATE, 2, 1},
        {DIM2_TEXT, 0, 0},        {DIM2_GDT, 0, 0},
        {DIM2_UNDEFINED, 0, 0},   {4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.sub_type);
        const int id = dimension(GCO_REALM_MODEL, c.kind);
        record(id)->sub_type = c.sub_type;
        EXPECT_EQ(is_assoc_3d_dim_kind(slots(), id), c.expected);
    }
    // A slot of another type and a null slot array are answered with 0, a plain no, so callers
    // need not check for them first.
    const int other = add(GCO_DRAWING, create_drawing(GCO_MODE_DEFAULT));
    EXPECT_EQ(is_assoc_3d_dim_kind(slots(), other), 0);
    EXPECT_EQ(is_assoc_3d_dim_kind(nullptr, 0), 0);
}

// The texts pile up on one record, so each check covers all those added before it: a simple text
// and an upper tolerance do not count, and the value text is found though it comes last.
TEST_F(Dimension_Helpers, AValueTextIsOneOfTypeOne)
{
    const int id = dimension(GCO_REALM_MODEL, DIM2_LINEAR);
    EXPECT_EQ(has_dim2_value_text(record(id)), 0) << "no texts";
    text(id, SIMPLE_TEXT, {CH_A});
    text(id, TEXT_KIND_UPPER_TOL, {CH_A});
    EXPECT_EQ(has_dim2_value_text(record(id)), 0);
    text(id, VALUE_TEXT, {});
    EXPECT_EQ(has_dim2_value_text(record(id)), 1) << "an empty value text is still one";
    EXPECT_EQ(has_dim2_value_text(nullptr), 0);
}

// The mark is the attribute's presence under its title; a null attribute carries no value. It is
// looked up through NX, so the test does not rest on the message alone.
TEST_F(Dimension_Helpers, ThePointAssociativeMarkIsANullAttribute)
{
    set_env("KWL_DEBUG", "1");
    const double at[3] = {1, 2, 3};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    std::string out = messages([&] { EXPECT_EQ(assign_pt_assoc_attr_ug(point), 0); });
    int type = 0;
    EXPECT_EQ(UF_ATTR_find_attribute(point, UF_ATTR_null, "KW_PT_ASSOC", &type), 0);
    EXPECT_EQ(type, UF_ATTR_null);
    EXPECT_TRUE(has(out, "pt_assoc attr successfully assigned\n")) << out;

    // For a null tag the test asks for some non-zero result and does not fix the code.
    out = messages([&] { EXPECT_NE(assign_pt_assoc_attr_ug(NULL_TAG), 0); });
    EXPECT_TRUE(has(out, "UF_ATTR_assign for pt_assoc  - ")) << out;
    EXPECT_FALSE(has(out, "successfully")) << out;
}

TEST_F(Dimension_Helpers, LabelPreferencesAreSetAgainUnchanged)
{
    set_env("KWL_DEBUG", "1");
    // An assorted parts dimension serves as the label: it is a drafting object, so it has
    // preferences to read and set.
    const tag_t label = empty_assorted_dimension();
    int before[NX_DRF_INTEGER_PREFERENCES] = {}, after[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals_before[NX_DRF_REAL_PREFERENCES] = {}, reals_after[NX_DRF_REAL_PREFERENCES] = {};
    char r0[NX_DRF_SYMBOL_BUFSIZE] = {}, d0[NX_DRF_SYMBOL_BUFSIZE] = {};
    char r1[NX_DRF_SYMBOL_BUFSIZE] = {}, d1[NX_DRF_SYMBOL_BUFSIZE] = {};
    ASSERT_EQ(UF_DRF_ask_object_preferences(label, before, reals_before, r0, d0), 0);
    // Emptied after the object is made and read, so that the count below covers the function's own
    // calls only.
    nx_journal_clear();
    const std::string out = messages([&] { EXPECT_EQ(reapply_label_prefs_ug(label), 0); });
    // Equal preferences before and after would also be found if nothing had been set. The journal
    // shows that the setting did take place, and once.
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_set_object_preferences("), 1);
    ASSERT_EQ(UF_DRF_ask_object_preferences(label, after, reals_after, r1, d1), 0);
    EXPECT_TRUE(std::equal(before, before + NX_DRF_INTEGER_PREFERENCES, after));
    EXPECT_TRUE(std::equal(reals_before, reals_before + NX_DRF_REAL_PREFERENCES, reals_after));
    EXPECT_STREQ(r0, r1);
    EXPECT_STREQ(d0, d1);
    // MPI 2, the leader orientation, is element 1.
    EXPECT_TRUE(has(out, "Leader line from L/R = " + std::to_string(before[1]) + "\n")) << out;
}

TEST_F(Dimension_Helpers, ARefusedSettingOfTheLabelPreferencesIsAFailure)
{
    const tag_t label = empty_assorted_dimension();
    ASSERT_EQ(nx_inject_faults("UF_DRF_set_object_preferences=ifail:947004@1"), 0);
    const std::string out = messages([&] { EXPECT_EQ(reapply_label_prefs_ug(label), -1); });
    EXPECT_TRUE(has(out, "UF_DRF_set_object_preferences - ")) << out;
}

// A point has no drafting preferences, so the reading fails first. The function must then stop:
// the journal has to show no setting, which would otherwise send values that were never read.
TEST_F(Dimension_Helpers, LabelPreferencesOfAnObjectWithoutThemAreAFailure)
{
    const double at[3] = {1, 2, 3};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    nx_journal_clear();
    const std::string out = messages([&] { EXPECT_EQ(reapply_label_prefs_ug(point), -1); });
    EXPECT_TRUE(has(out, "UF_DRF_ask_object_preferences - ")) << out;
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_set_object_preferences("), 0);
}

// Today's creators: the writers this build has, the others answering failure until they are
// built.
class Todays_Creators : public Dimension_Writer_Test {
public:
    // The base class installs the fakes, so the real creators have to be put in after it. The
    // calibration exit stays the fake one, which keeps the test program alive. The call list stays
    // empty in this suite, so its tests look at the NX objects and messages.
    void SetUp() override
    {
        Dimension_Writer_Test::SetUp();
        dimension_creators = default_dimension_creators();
    }
};

// The assorted parts dimension is made from the graphics and its text's rows.
TEST_F(Todays_Creators, ADrawingLinearDimensionInDefaultModeIsAnAssortedPartsDimension)
{
    // Marked associative, but the run is left in its default mode. The associative road is
    // therefore not tried, and neither of its two messages may appear.
    const int id = drawing_dimension(DIM2_LINEAR, DRAFT_YES);
    // The codes 49 and 50 are the characters 1 and 2, which the row read back below must end with.
    text(id, VALUE_TEXT, {49, 50});
    graphics(id, 3);
    colour(id, 6);
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    EXPECT_FALSE(has(out, "<NON ASSOC>")) << out;
    EXPECT_FALSE(has(out, "Unable to create UG Associative Dimension")) << out;
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(tag, &type, &subtype), 0);
    EXPECT_EQ(type, UF_dimension_type);
    EXPECT_EQ(subtype, UF_dim_assorted_parts_subtype);
    EXPECT_EQ(colour_of(tag), 6);
    EXPECT_FALSE(has(out, "No text rows for text")) << out;
    EXPECT_EQ(run_status.write_status, 0);
    EXPECT_EQ(record(id)->ntext, 1) << "a single text is left as it is";
    // Its text is one row: the size and font codes NX needs, then the characters.
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    ASSERT_EQ(nx_ask_assorted_parts(tag, &arcs, &arrows, &lines, &texts), 0);
    ASSERT_EQ(texts.count, 1);
    const std::string row = texts.strings[0];
    // Only the last two characters are compared, because the codes in front of them are not this
    // test's concern.
    EXPECT_EQ(row.substr(row.size() - 2), "12") << row;
    // The asked data belongs to the caller, who has to give it back once the strings have been
    // read.
    nx_free_assorted_parts(&arcs, &arrows, &lines, &texts);
}

// The writer's driver hands every dimension2 to it and keeps the tag in the slot.
TEST_F(Todays_Creators, TheDriversWrapperKeepsTheDimensionsTag)
{
    const int id = drawing_dimension(DIM2_LINEAR);
    graphics(id, 2);
    EXPECT_EQ(process_entity(path("pe").c_str(), slots(), block_.num_ents, id, 1.0,
                             NX_IDENTITY_TRANSFORM),
              0);
    int type = 0, subtype = 0;
    // The tag is taken from the slot, as process_entity is given none to fill. That NX knows its
    // type shows it to be a real object.
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(static_cast<tag_t>(slot(id).tg_id), &type, &subtype), 0);
    EXPECT_EQ(subtype, UF_dim_assorted_parts_subtype);
}

// One terminator symbol makes a label; two refuse it, and the text becomes an assorted parts
// dimension (its relative sub-text cannot keep NX frames, so the frames are drawn as lines).
// Either is coloured once.
TEST_F(Todays_Creators, ALabelWithSymbolsAndFramesIsALabelOrAssortedPartsColouredOnce)
{
    struct Case {
        const char* what;
        int symbols;
        int type, subtype;
        int fallbacks; // "Creating label as 'Assorted Parts Dimension'" lines
        int colour;    // the label maps the CATIA colour code 5 to NX's 6
    } cases[] = {
        {"one symbol: a label", 1, UF_drafting_entity_type, UF_draft_label_subtype, 0, 6},
        {"two symbols: assorted parts", 2, UF_dimension_type, UF_dim_assorted_parts_subtype, 1, 5},
    };
    // Set once before the loop: there is no fresh() in it, so both cases share the session, the
    // settings and the one drawing sheet.
    associative_run();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = drawing_dimension(DIM2_TEXT);
        text(id, SIMPLE_TEXT, {CH_A});
        // Four horizontal lines in the frame role, from x 0 to 10: k 0 and 1 lie at y 0, k 2 and 3
        // at y 5.
        for (int k = 0; k < 4; ++k) {
            const double y = k < 2 ? 0.0 : 5.0;
            quillon_test::add_graphics(record(id),
                                       quillon_test::line_of(0, y, 10, y, DIM2_ROLE_FRAME));
        }
        for (int k = 0; k < c.symbols; ++k) symbol(id);
        colour(id, 5);
        // Emptied in each round because the session is shared; the second case would otherwise
        // count the first one's colouring as well and find 2.
        nx_journal_clear();
        tag_t tag = NULL_TAG;
        const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
        EXPECT_EQ(occurrences(out, "Creating label as 'Assorted Parts Dimension'\n"), c.fallbacks)
            << out;
        // The fallback is reported in the wording for labels, not in the one for dimensions.
        EXPECT_FALSE(has(out, "Creating dimension as")) << out;
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(tag, &type, &subtype), 0);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(subtype, c.subtype);
        EXPECT_EQ(colour_of(tag), c.colour);
        EXPECT_EQ(occurrences(nx_journal_text(), "UF_OBJ_set_color("), 1);
    }
}

// The same case as the row without text in the model tests, but here the failure comes from the
// real note creator and not from a set answer.
TEST_F(Todays_Creators, AModelTextWithoutTextFailsWithBothLines)
{
    const int id = dimension(GCO_REALM_MODEL, DIM2_TEXT);
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
    EXPECT_TRUE(has(out, "Error Creating UG 3D note entity 0\n")) << out;
    EXPECT_TRUE(has(out, "Error - Only 3D text is supported and this dimension has no text\n"))
        << out;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

// Without KW_USE_FONT the calibration measures nothing; the run still ends with 0.
TEST_F(Todays_Creators, AFailedCalibrationStillEndsTheRunWithZero)
{
    // This variable is not among those the fixture clears, so a value from the surrounding shell
    // would let the calibration go further.
    unsetenv("KW_USE_FONT");
    set_env("KW_CREATE_ABC_FONT_FILE", "ON");
    const int id = drawing_dimension(DIM2_LINEAR);
    text(id, VALUE_TEXT, {49, 50});
    graphics(id);
    tag_t tag = NULL_TAG;
    // The missing font is reported on standard output, which is captured here separately from what
    // messages() returns. The capture has to start before the write and ends where its text is
    // fetched.
    testing::internal::CaptureStdout();
    const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "KW_USE_FONT not defined\n");
    EXPECT_EQ(fakes.exit_status, 0);
    // The drawing took slot 0, so the dimension is number 1.
    EXPECT_TRUE(has(out, "Error - ABC font file not created from dimension 1\n")) << out;
    EXPECT_EQ(tag, NULL_TAG) << "no dimension is written";
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

} // namespace
