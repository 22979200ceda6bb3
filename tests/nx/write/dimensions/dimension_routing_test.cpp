// The decision road of a drawing dimension2, tried with creators that record their calls: each
// row of the routing summary in associative mode, the associative creator's answers, the label
// fallbacks, the text count, colours, the run-wide switch to non-associative.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "nx/write/dimensions/dimension_writer.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/settings.h"
#include "tests/nx/write/dimensions/dimension_writer_fixture.h"

namespace {

using namespace dimension_writer_test;

// The kind of text is an input to the routing, not just content. In associative mode a DRAFT_YES
// linear dimension with a value text goes to assoc_2d, while the same dimension with only a simple
// text and no values goes straight to assorted.
constexpr int VALUE_TEXT = TEXT_KIND_VALUE;
constexpr int SIMPLE_TEXT = TEXT_KIND_SIMPLE;
constexpr int CH_A = 65;

// One row of the routing table. A row passes only if the creators are called in exactly the listed
// order, so an extra attempt fails it just as a missing one does.
struct Route {
    const char* name;
    // Must set the id before using helpers that take it. It may also set counts in the shared
    // fakes, so it has to run after fresh() and before write().
    std::function<void(Dimension_Writer_Test&, int&)> build; // makes the dimension, its id
    // Keyed by the creator's name in the call log. A creator with no entry answers with failure,
    // which is how a row forces the router on to its next fallback.
    std::map<std::string, Answer> answers;
    // The whole expected log, names separated by single spaces, in call order.
    const char* calls;
    int result;
};

class Drawing_Routing : public Dimension_Writer_Test {};

// Each route is proved by making its early creators fail and only the last one succeed. The rows
// share one loop, so state left by a row would show up as a wrong route in the next one.
TEST_F(Drawing_Routing, EachEntityTakesItsFirstChoiceThenItsFallbacksInOrder)
{
    const Route routes[] = {
        {"kanji text only: its note, nothing more",
         [](auto& t, int& id) {
             id = t.drawing_dimension(DIM2_TEXT);
             t.text(id, SIMPLE_TEXT, {CH_A}, "KANJI1");
         },
         {{"kanji", MADE}},
         "kanji",
         0},
        {"kanji with graphics: its note, then a dimension",
         [](auto& t, int& id) {
             // The note's success does not end the call when there are graphics. assoc_2d and
             // created have no answer and fail, so assorted draws the dimension after the note.
             id = t.drawing_dimension(DIM2_LINEAR, DRAFT_YES);
             t.text(id, VALUE_TEXT, {CH_A}, "KANJI1");
             t.graphics(id);
             fakes.dimension_lines = 1;
         },
         {{"kanji", MADE}, {"assorted", MADE}},
         "kanji assoc_2d created assorted",
         0},
        {"chinese among ordinary text: the chinese note",
         [](auto& t, int& id) {
             // The first text has no special font, so this row shows that the scan goes on to
             // later texts instead of deciding on the first one.
             id = t.drawing_dimension(DIM2_TEXT);
             t.text(id, SIMPLE_TEXT, {CH_A});
             t.text(id, SIMPLE_TEXT, {CH_A}, "chinese97");
         },
         {{"chinese", MADE}},
         "chinese",
         0},
        {"kanji, then chinese in a later text: the kind met last",
         [](auto& t, int& id) {
             // Across texts the last special font wins: KANJI1 is met first, chinese100 replaces
             // it, and only the chinese writer is called.
             id = t.drawing_dimension(DIM2_TEXT);
             t.text(id, SIMPLE_TEXT, {CH_A}, "KANJI1");
             t.text(id, SIMPLE_TEXT, {CH_A}, "chinese100");
         },
         {{"chinese", MADE}},
         "chinese",
         0},
        {"chinese ends the scan of its text: a later kanji sub-text there is not met",
         [](auto& t, int& id) {
             id = t.drawing_dimension(DIM2_TEXT);
             t.text(id, SIMPLE_TEXT, {CH_A}, "chinese97");
             // The second font has to sit in the same text, so the sub-text is added to text[0]
             // directly; another text() call would repeat the row above. chinese97 stops the scan
             // of this text, and KANJI1 after it cannot replace the kind.
             GCO_Dim2_Subtext* s = quillon_test::add_subtext(t.record(id)->text[0], {CH_A});
             std::strncpy(s->params.font_name, "KANJI1", DIM2_FONT_NAME_SIZE - 1);
         },
         {{"chinese", MADE}},
         "chinese",
         0},
        {"a kanji note that fails without graphics: nothing else",
         [](auto& t, int& id) {
             // With no graphics there is nothing left to draw, so a failed kanji note is the final
             // result and assorted is not tried.
             id = t.drawing_dimension(DIM2_TEXT);
             t.text(id, SIMPLE_TEXT, {CH_A}, "KANJI1");
         },
         {},
         "kanji",
         -1},
        {"text only: a note, and no fallback when it fails",
         [](auto& t, int& id) {
             id = t.drawing_dimension(DIM2_TEXT);
             t.text(id, SIMPLE_TEXT, {CH_A});
         },
         {},
         "note",
         -1},
        {"text with symbols: label, framed label, assorted parts",
         [](auto& t, int& id) {
             // The symbol and the four frame lines make this a label. label and framed both fail
             // here, which brings the router to assorted.
             id = t.drawing_dimension(DIM2_TEXT);
             t.text(id, SIMPLE_TEXT, {CH_A});
             t.graphics(id, 4);
             t.symbol(id);
             fakes.frames = 4;
         },
         {{"assorted", MADE}},
         "label framed assorted",
         0},
        {"gdt with a leader, no frames: label, assorted parts",
         [](auto& t, int& id) {
             // A leader is enough to try a label, but with no frame count set the framed label is
             // passed over.
             id = t.drawing_dimension(DIM2_GDT);
             t.text(id, SIMPLE_TEXT, {CH_A});
             t.graphics(id);
             fakes.leaders = 1;
         },
         {{"assorted", MADE}},
         "label assorted",
         0},
        {"text whose graphics count nowhere: a note, then assorted parts",
         [](auto& t, int& id) {
             // There are graphics, but no leader, frame or symbol that would make a label of them.
             // The note is tried first; because graphics exist, its failure leads on to assorted,
             // unlike the text-only row above.
             id = t.drawing_dimension(DIM2_TEXT);
             t.text(id, SIMPLE_TEXT, {CH_A});
             t.graphics(id);
         },
         {{"assorted", MADE}},
         "note assorted",
         0},
        {"value text, associative: datums, created points, assorted parts",
         [](auto& t, int& id) {
             // DRAFT_YES with a value text opens the full associative chain. Neither assoc_2d nor
             // created is answered, so both fail before assorted.
             id = t.drawing_dimension(DIM2_LINEAR, DRAFT_YES);
             t.text(id, VALUE_TEXT, {CH_A});
             t.graphics(id);
         },
         {{"assorted", MADE}},
         "assoc_2d created assorted",
         0},
        {"values and a value text, not associative: created points, assorted parts",
         [](auto& t, int& id) {
             // DRAFT_NO rules out the attempt on datums, so the chain starts one step later, at
             // created.
             id = t.drawing_dimension(DIM2_LINEAR, DRAFT_NO);
             t.text(id, VALUE_TEXT, {CH_A});
             t.values(id, 12.5);
             t.graphics(id);
         },
         {{"assorted", MADE}},
         "created assorted",
         0},
        {"anything else: assorted parts alone",
         [](auto& t, int& id) {
             // With DRAFT_NO, a simple text and no values, no associative condition holds and
             // assorted is the first choice, not a fallback.
             id = t.drawing_dimension(DIM2_LINEAR, DRAFT_NO);
             t.text(id, SIMPLE_TEXT, {CH_A});
             t.graphics(id);
         },
         {{"assorted", MADE}},
         "assorted",
         0},
        {"assorted parts failing: -1",
         [](auto& t, int& id) {
             id = t.drawing_dimension(DIM2_LINEAR, DRAFT_NO);
             t.graphics(id);
         },
         {},
         "assorted",
         -1},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        // Clears what the previous row left before the mode is set and the dimension is built. The
        // builder comes last of the three because it may set fake counts of its own.
        fresh();
        associative_run();
        int id = -1;
        r.build(*this, id);
        fakes.answers = r.answers;
        // A value other than NULL_TAG, so that the check on failing rows proves write() cleared
        // the tag and did not merely leave it alone.
        tag_t tag = 99;
        // A failing row ends with RUN_STATUS_FAILED here; without the reset the next successful
        // row would see that old status.
        run_status.write_status = 0;
        EXPECT_EQ(write(id, &tag), r.result);
        EXPECT_EQ(calls(), r.calls);
        // One merge for each write(), whichever route follows and whether or not it succeeds.
        EXPECT_EQ(fakes.merges, 1);
        if (r.result == 0) {
            EXPECT_NE(tag, NULL_TAG);
            EXPECT_EQ(run_status.write_status, 0);
        } else {
            EXPECT_EQ(tag, NULL_TAG);
            EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
        }
        EXPECT_EQ(fakes.drawing, sheet_) << "every writer is given the opened drawing";
    }
}

// The dimension has the same shape as the associative value text row, which gives "assoc_2d
// created assorted". Without associative_run() the same input must give "assorted" alone.
TEST_F(Drawing_Routing, DefaultModeGoesStraightToAssortedPartsWithoutTheInfoLines)
{
    const int id = drawing_dimension(DIM2_LINEAR, DRAFT_YES);
    text(id, VALUE_TEXT, {CH_A});
    graphics(id);
    fakes.answers = {{"assorted", MADE}};
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    EXPECT_EQ(calls(), "assorted");
    EXPECT_EQ(tag, fakes.made["assorted"]);
    EXPECT_FALSE(has(out, "<NON ASSOC>")) << out;
}

// assorted serves as the fallback for labels and for other dimensions, so the printed line is what
// tells the two apart. One dimension of each kind is written and its wording checked.
TEST_F(Drawing_Routing, AssociativeModePrintsWhatTheAssortedPartsStandFor)
{
    associative_run();
    const int label = drawing_dimension(DIM2_TEXT);
    text(label, SIMPLE_TEXT, {CH_A});
    graphics(label);
    symbol(label);
    // dimension() does not bring a drawing of its own; this one relies on the drawing that came
    // with the label above.
    const int linear = dimension(GCO_REALM_DRAWING, DIM2_LINEAR);
    graphics(linear);
    fakes.answers = {{"assorted", MADE}};
    tag_t tag = NULL_TAG;
    std::string out = messages([&] { EXPECT_EQ(write(label, &tag), 0); });
    EXPECT_TRUE(has(out, "Creating label as 'Assorted Parts Dimension'\n")) << out;
    EXPECT_FALSE(has(out, "Creating dimension as")) << out;
    out = messages([&] { EXPECT_EQ(write(linear, &tag), 0); });
    EXPECT_TRUE(has(out, "Creating dimension as 'Assorted Parts Dimension'\n")) << out;
}

// The associative 2D creator's answer decides what comes after it.
TEST_F(Drawing_Routing, TheAssociativeCreatorsAnswerDecidesTheNextAttempt)
{
    // The answer alone does not settle the next step: pt_assoc, and qex together with its
    // environment variable, change where the same answer leads.
    struct Case {
        const char* name;
        int answer;
        int pt_assoc;
        bool qex_no_point_assoc;
        const char* calls;
        const char* warning; // "" none
    };
    // The pair in the warning repeats the row's answer and pt_assoc: a refusal with pt_assoc 1
    // prints (-2 1), a plain failure with pt_assoc 0 prints (-1 0). Differing views go straight to
    // assorted even with pt_assoc set, and a refusal goes on to created points only with pt_assoc.
    const Case cases[] = {
        {"made", 0, 0, false, "assoc_2d", ""},
        {"views differ", DIM_ASSOC_VIEWS_DIFFER, 1, false, "assoc_2d assorted",
         "dims with datum objects in different views are not exported\n"},
        {"refused, no pt_assoc", DIM_ASSOC_REFUSED, 0, false, "assoc_2d assorted", ""},
        {"refused, pt_assoc", DIM_ASSOC_REFUSED, 1, false, "assoc_2d prepare created assorted",
         "Unable to create UG Associative Dimension 1 using supplied datum(s) (-2 1)\n"},
        {"failed, no pt_assoc: no preparation", -1, 0, false, "assoc_2d created assorted",
         "Unable to create UG Associative Dimension 1 using supplied datum(s) (-1 0)\n"},
        {"failed, qex without point dims", -1, 1, true, "assoc_2d assorted", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        associative_run();
        nx_write_settings.pt_assoc = c.pt_assoc;
        // The row sets qex and the variable together. With both, a failed datum attempt skips
        // prepare and created although pt_assoc is 1.
        if (c.qex_no_point_assoc) {
            nx_write_settings.qex = 1;
            set_env("KWL_NO_POINT_ASSOC_DIMS", "1");
        }
        const int id = drawing_dimension(DIM2_LINEAR, DRAFT_YES);
        // The expected warnings contain the number 1 as text, so a different id would make every
        // later comparison misleading.
        ASSERT_EQ(id, 1);
        text(id, VALUE_TEXT, {CH_A});
        graphics(id);
        // Only the answer 0 is paired with a made object. assorted succeeds in every row, so
        // write() returns 0 throughout and the call log alone shows the differences.
        fakes.answers = {{"assoc_2d", Answer{c.answer, c.answer == 0}}, {"assorted", MADE}};
        tag_t tag = NULL_TAG;
        const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
        EXPECT_EQ(calls(), c.calls);
        if (*c.warning != '\0') {
            EXPECT_TRUE(has(out, c.warning)) << out;
        } else {
            EXPECT_FALSE(has(out, "Unable to create")) << out;
        }
        // These two lines belong to the created-points attempt, and they are expected even though
        // that attempt then fails and assorted draws the dimension.
        if (has(c.calls, "created")) {
            EXPECT_TRUE(has(out, "using created points as datums\n")) << out;
            EXPECT_TRUE(has(out, "Dimension will be created as a non-associative UG dimension\n"))
                << out;
        }
        // The environment belongs to the whole process, so a variable set for one row is removed
        // before other code can read it.
        unsetenv("KWL_NO_POINT_ASSOC_DIMS");
    }
}

// Varies the conditions that choose the starting point of the chain. Only assorted is answered, so
// whatever was started also fails and shows in the log.
TEST_F(Drawing_Routing, TheFirstAttemptWhoseConditionHoldsIsTheOnlyOne)
{
    struct Case {
        const char* name;
        char associative;
        bool value_text;
        bool values;
        int ndatum;
        int pt_assoc;
        int qex;
        const char* ignore_fake;
        const char* calls;
    };
    // Some rows differ in a single input. The two with the fake ignored differ only in qex: 1
    // gives assoc_2d then created, 0 gives no attempt. The last two differ only in the datum
    // count: 0 with pt_assoc gives prepare then created, 2 gives assorted alone.
    const Case cases[] = {
        {"'y' without value text or values: nothing associative", DRAFT_YES, false, false, 1, 0, 0,
         nullptr, "assorted"},
        {"'y', fake ignored under qex: datums", DRAFT_YES, false, false, 1, 0, 1, "1",
         "assoc_2d created assorted"},
        {"'y', fake ignored without qex: no attempt", DRAFT_YES, false, false, 1, 0, 0, "1",
         "assorted"},
        {"values under qex: created points", DRAFT_NO, false, true, 1, 0, 1, nullptr,
         "created assorted"},
        {"'n' with pt_assoc: prepared created points", DRAFT_NO, false, false, 2, 1, 0, nullptr,
         "prepare created assorted"},
        {"'y' without datums, pt_assoc: prepared created points", DRAFT_YES, false, false, 0, 1, 0,
         nullptr, "prepare created assorted"},
        {"'y' with datums, pt_assoc, nothing else: none", DRAFT_YES, false, false, 2, 1, 0, nullptr,
         "assorted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        associative_run();
        nx_write_settings.pt_assoc = c.pt_assoc;
        nx_write_settings.qex = c.qex;
        if (c.ignore_fake != nullptr) set_env("KWL_IGNORE_FAKE", c.ignore_fake);
        const int id = drawing_dimension(DIM2_LINEAR, c.associative);
        text(id, c.value_text ? VALUE_TEXT : SIMPLE_TEXT, {CH_A});
        if (c.values) values(id, 4);
        record(id)->ndatum = c.ndatum; // counted only, never read here
        graphics(id);
        fakes.answers = {{"assorted", MADE}};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(write(id, &tag), 0);
        EXPECT_EQ(calls(), c.calls);
        // The count was raised with no datums behind it, so it goes back to 0 before anything can
        // release or walk the record by that count.
        record(id)->ndatum = 0;
        unsetenv("KWL_IGNORE_FAKE");
    }
}

// Follows one successful created-points route to its end: preparation, creation, the marking
// attribute, then a single colour call.
TEST_F(Drawing_Routing, ADimensionOnCreatedPointsIsMarkedAndColouredOnce)
{
    associative_run();
    nx_write_settings.pt_assoc = 1;
    fakes.prepare_copies = true; // the working copy is the call's to release
    const int id = drawing_dimension(DIM2_LINEAR, DRAFT_NO);
    text(id, VALUE_TEXT, {CH_A});
    graphics(id);
    colour(id, 186);
    // prepare answers success without an object, since it only readies the record; the tag must
    // come from created.
    fakes.answers = {{"prepare", NOTHING_MADE}, {"created", MADE}};
    // Cleared after the setup, so that the journal counts below cover write() alone.
    nx_journal_clear();
    tag_t tag = NULL_TAG;
    EXPECT_EQ(write(id, &tag), 0);
    EXPECT_EQ(calls(), "prepare created");
    EXPECT_EQ(tag, fakes.made["created"]);
    int title_type = 0;
    // The mark is an attribute of null type: it carries no value, and finding its title on the
    // object is the whole test.
    EXPECT_EQ(UF_ATTR_find_attribute(tag, UF_ATTR_null, NX_PT_ASSOC_TITLE, &title_type), 0);
    EXPECT_EQ(title_type, UF_ATTR_null);
    EXPECT_EQ(colour_of(tag), 186);
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_OBJ_set_color("), 1);
}

// A framed label made after the plain label failed ends the chain. The router must not colour it
// again, so the journal shows no colour call whether or not the record has a colour.
TEST_F(Drawing_Routing, ALabelMadeByAFallbackIsWrittenOnceWithOrWithoutColour)
{
    for (const bool coloured : {false, true}) {
        SCOPED_TRACE(coloured ? "coloured" : "no colour");
        fresh();
        associative_run();
        const int id = drawing_dimension(DIM2_TEXT);
        text(id, SIMPLE_TEXT, {CH_A});
        graphics(id, 4);
        symbol(id);
        fakes.frames = 4;
        if (coloured) colour(id, 31);
        // assorted would succeed if asked, so the log "label framed" proves that the router
        // stopped at the framed label.
        fakes.answers = {{"framed", MADE}, {"assorted", MADE}};
        nx_journal_clear();
        tag_t tag = NULL_TAG;
        EXPECT_EQ(write(id, &tag), 0);
        EXPECT_EQ(calls(), "label framed");
        EXPECT_EQ(tag, fakes.made["framed"]);
        // The framed label's writer colours it itself.
        EXPECT_EQ(occurrences(nx_journal_text(), "UF_OBJ_set_color("), 0);
    }
}

// The counterpart of the framed case: an assorted dimension gets its colour from the router,
// exactly once, even when it was reached through the label fallbacks.
TEST_F(Drawing_Routing, AssortedPartsAfterALabelAreColouredOnceAndNotMadeTwice)
{
    associative_run();
    const int id = drawing_dimension(DIM2_TEXT);
    text(id, SIMPLE_TEXT, {CH_A});
    graphics(id, 4);
    symbol(id);
    fakes.frames = 4;
    colour(id, 42);
    fakes.answers = {{"assorted", MADE}};
    nx_journal_clear();
    tag_t tag = NULL_TAG;
    EXPECT_EQ(write(id, &tag), 0);
    EXPECT_EQ(calls(), "label framed assorted");
    EXPECT_EQ(colour_of(tag), 42);
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_OBJ_set_color("), 1);

    // A failed assorted parts dimension is not tried again after the associative attempts.
    fresh();
    associative_run();
    // DRAFT_YES with a value text makes this both a label and a candidate for the associative
    // attempts. Nothing is answered, so assorted fails within the label chain, and the associative
    // chain that follows ends after created instead of asking for assorted again.
    const int again = drawing_dimension(DIM2_TEXT, DRAFT_YES);
    text(again, VALUE_TEXT, {CH_A});
    graphics(again);
    symbol(again);
    EXPECT_EQ(write(again, &tag), -1);
    EXPECT_EQ(calls(), "label assorted assoc_2d created");
}

// A frame is counted, which would normally bring in the framed label; the variable takes that step
// out, and the chain goes from label to assorted.
TEST_F(Drawing_Routing, FrameGraphicsSkipTheFramedLabelAndSeveralLeadersGetAStub)
{
    set_env("KWL_USE_FRAME_GRAPHICS", "1");
    const int id = drawing_dimension(DIM2_TEXT);
    text(id, SIMPLE_TEXT, {CH_A});
    graphics(id, 3);
    // More than one leader calls for the stub, which comes before the label. The stub has no
    // answer here, and the label is still tried after it.
    fakes.leaders = 2;
    fakes.frames = 1;
    fakes.answers = {{"assorted", MADE}};
    tag_t tag = NULL_TAG;
    EXPECT_EQ(write(id, &tag), 0);
    EXPECT_EQ(calls(), "stub label assorted");

    fresh();
    const int one = drawing_dimension(DIM2_TEXT);
    text(one, SIMPLE_TEXT, {CH_A});
    graphics(one);
    // A single leader needs no stub, and a label that is made ends the call at once.
    fakes.leaders = 1;
    fakes.answers = {{"label", MADE}};
    EXPECT_EQ(write(one, &tag), 0);
    EXPECT_EQ(calls(), "label");
    EXPECT_EQ(tag, fakes.made["label"]);
}

// A label writer's 0 without a tag made no label.
TEST_F(Drawing_Routing, ALabelAnswerWithoutATagIsNoLabel)
{
    // The label's answer of 0 is not enough. The router also looks for a tag, and without one it
    // falls back to assorted as if the label had failed.
    const int id = drawing_dimension(DIM2_GDT);
    text(id, SIMPLE_TEXT, {CH_A});
    graphics(id);
    fakes.leaders = 1;
    fakes.answers = {{"label", NOTHING_MADE}, {"assorted", MADE}};
    tag_t tag = NULL_TAG;
    EXPECT_EQ(write(id, &tag), 0);
    EXPECT_EQ(calls(), "label assorted");
    EXPECT_EQ(tag, fakes.made["assorted"]);
}

// Separates "nothing to write" from failure. The result is 0 only when the note reports success
// without an object and the texts hold no characters.
TEST_F(Drawing_Routing, ATextDimensionWithoutTextIsNoFailure)
{
    struct Case {
        const char* name;
        // Refers to an array that lives as long as the table in this test. A Case copied out of
        // that scope would point at a dead array.
        std::initializer_list<int32_t> chars;
        Answer note;
        int result;
        const char* line;
    };
    // The second row changes only the characters and the third only the note's answer; either
    // change alone turns 0 into -1 and replaces the message. The default Answer{} is a failure.
    const Case cases[] = {
        {"empty texts, nothing made",
         {},
         NOTHING_MADE,
         0,
         "Dimension 1 is a text dim with no text\n"},
        {"characters, nothing made",
         {CH_A},
         NOTHING_MADE,
         -1,
         "Error - Creating UG Non-associative Dimension 1\n"},
        {"empty texts, the note failed",
         {},
         Answer{},
         -1,
         "Error - Creating UG Non-associative Dimension 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const int id = drawing_dimension(DIM2_TEXT);
        text(id, SIMPLE_TEXT, c.chars);
        fakes.answers = {{"note", c.note}};
        // Set to a real-looking tag so that the NULL_TAG check means something. The tag must be
        // cleared even in the row that returns 0.
        tag_t tag = 7;
        const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), c.result); });
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_EQ(calls(), "note");
        EXPECT_TRUE(has(out, c.line)) << out;
        EXPECT_EQ(run_status.write_status, c.result == 0 ? 0 : RUN_STATUS_FAILED);
    }
}

// Graphics that count nowhere are still drawn: when that fails, an empty text is no excuse.
TEST_F(Drawing_Routing, AFailedAssortedPartsDimensionAfterAnEmptyNoteIsAFailure)
{
    const int id = drawing_dimension(DIM2_TEXT);
    text(id, SIMPLE_TEXT, {});
    graphics(id);
    // assorted is left without an answer, so it fails after the empty note. The same empty note
    // without graphics is accepted in the test above.
    fakes.answers = {{"note", NOTHING_MADE}};
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
    EXPECT_EQ(calls(), "note assorted");
    EXPECT_FALSE(has(out, "text dim with no text")) << out;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

// The switch is sticky. Once a write has seen the variable, neither a fresh read of the
// environment nor a reset of the run brings the associative attempts back.
TEST_F(Drawing_Routing, TheNonAssociativeSwitchHoldsForTheRestOfTheRun)
{
    associative_run();
    set_env("KW_UG_CREATE_NON_ASSOCIATIVE", "ON");
    const int first = drawing_dimension(DIM2_LINEAR, DRAFT_YES);
    text(first, VALUE_TEXT, {CH_A});
    graphics(first);
    // assoc_2d is not listed but would still appear in the log if it were tried, so "assorted"
    // alone shows that the switch overrides the associative mode.
    fakes.answers = {{"assorted", MADE}};
    tag_t tag = NULL_TAG;
    EXPECT_EQ(write(first, &tag), 0);
    EXPECT_EQ(calls(), "assorted");

    // A later part of the run reads its environment again without the variable.
    unsetenv("KW_UG_CREATE_NON_ASSOCIATIVE");
    read_nx_write_environment();
    reset_nx_write_run();
    // calls() returns the entire log, so the first write's entry has to go before the second is
    // compared.
    fakes.calls.clear();
    EXPECT_EQ(write(first, &tag), 0);
    EXPECT_EQ(calls(), "assorted");
    // reset_nx_write_run() must leave this flag standing; clearing it there would let one run mix
    // associative and non-associative dimensions.
    EXPECT_TRUE(dimension_writer_run.non_assoc_switched);
}

// The value is compared exactly: lower-case "on" leaves the associative route in place, and
// assoc_2d is still the first and only call.
TEST_F(Drawing_Routing, OnlyOnSwitchesToNonAssociative)
{
    for (const char* value : {"on", "GDT", ""}) {
        SCOPED_TRACE(value);
        fresh();
        associative_run();
        set_env("KW_UG_CREATE_NON_ASSOCIATIVE", value);
        const int id = drawing_dimension(DIM2_LINEAR, DRAFT_YES);
        text(id, VALUE_TEXT, {CH_A});
        graphics(id);
        fakes.answers = {{"assoc_2d", MADE}};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(write(id, &tag), 0);
        EXPECT_EQ(calls(), "assoc_2d");
    }
}

// The drawing is looked up before any route is chosen. When it is missing the log stays empty, the
// result is -1 and the run is marked as failed.
TEST_F(Drawing_Routing, AMissingDrawingEndsTheCallBeforeAnyWriter)
{
    const int id = dimension(GCO_REALM_DRAWING, DIM2_TEXT); // no drawing of that number
    text(id, SIMPLE_TEXT, {CH_A});
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
    EXPECT_EQ(calls(), "");
    EXPECT_TRUE(has(out, "Cannot find Drawing for Entity 0\n")) << out;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

// The journal shows the reapplying step through its preference query. It is expected once after a
// made label and not at all after a plain note, with the variable set in both halves.
TEST_F(Drawing_Routing, ReappliedLabelPreferencesOnlyAfterALabelWasTried)
{
    set_env("KW_REAPPLY_LABEL_PREFS", "1");
    const int id = drawing_dimension(DIM2_TEXT);
    text(id, SIMPLE_TEXT, {CH_A});
    // Graphics with a symbol lead to the label writer. The second half leaves both out, so the
    // same kind of dimension goes to the note.
    graphics(id);
    symbol(id);
    fakes.answers = {{"label", MADE}};
    nx_journal_clear();
    tag_t tag = NULL_TAG;
    EXPECT_EQ(write(id, &tag), 0);
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_ask_object_preferences("), 1);

    fresh();
    set_env("KW_REAPPLY_LABEL_PREFS", "1");
    const int note = drawing_dimension(DIM2_TEXT);
    text(note, SIMPLE_TEXT, {CH_A});
    fakes.answers = {{"note", MADE}};
    nx_journal_clear();
    EXPECT_EQ(write(note, &tag), 0);
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_ask_object_preferences("), 0);
}

} // namespace

namespace {

using namespace dimension_writer_test;

class Associative_Success : public Dimension_Writer_Test {};

// Under qex, an associative dimension drawn with exactly four frame lines is an inspection one.
TEST_F(Associative_Success, FourFrameLinesUnderQexAskForTheInspectionDisplay)
{
    // The last member is the number of inspection calls expected, not a log of creators as in the
    // tables above.
    struct Case {
        int qex;
        bool variable;
        int frames;
        int calls;
    };
    // The first row meets all three conditions. Each of the others breaks exactly one: three frame
    // lines, qex off, or the variable unset.
    const Case cases[] = {{1, true, 4, 1}, {1, true, 3, 0}, {0, true, 4, 0}, {1, false, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "qex " << c.qex << " frames " << c.frames);
        fresh();
        associative_run();
        nx_write_settings.qex = c.qex;
        if (c.variable) set_env("KWL_SET_INSPECTION_DIMS", "1");
        const int id = drawing_dimension(DIM2_LINEAR, DRAFT_YES);
        text(id, TEXT_KIND_VALUE, {65});
        // The drawn graphics stay at four in every row; what varies is the frame count the fake
        // reports, and that is the number the decision rests on.
        graphics(id, 4);
        fakes.frames = c.frames;
        fakes.answers = {{"assoc_2d", MADE}};
        tag_t tag = NULL_TAG;
        // The fake's point is no dimension: NX refuses, and the refusal names the call.
        const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
        // The refusal message stands in as proof that the call was made. write() still returns 0,
        // so a refused inspection display does not undo the dimension.
        EXPECT_EQ(occurrences(out, "UF_DRF_set_dim_inspection_type - "), c.calls) << out;
        unsetenv("KWL_SET_INSPECTION_DIMS");
    }
}

} // namespace

namespace {

using namespace dimension_writer_test;

class Debug_Dumps : public Dimension_Writer_Test {};

// With KWL_DEBUG the record is dumped where the datums failed (unless dim_diags dumped it at the
// start) and the working copy the preparation built.
TEST_F(Debug_Dumps, TheFallbackPathsDumpTheRecordAndTheWorkingCopy)
{
    // dim_diags moves one of the dumps to another place without changing the total, so the same
    // count of 2 covers two different paths.
    struct Case {
        int dim_diags;
        bool debug;
        int dumps;
    };
    // First row: one dump when the datums fail, one of the working copy. Second row: one at the
    // start, none at the datum failure, one of the working copy. Without KWL_DEBUG and dim_diags
    // there is no dump at all.
    const Case cases[] = {{0, true, 2}, {NX_DIM_DIAGS_ON, true, 2}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dim_diags << " " << c.debug);
        fresh();
        associative_run();
        nx_write_settings.pt_assoc = 1;
        nx_write_settings.dim_diags = c.dim_diags;
        if (c.debug) set_env("KWL_DEBUG", "1");
        // Without a working copy from the preparation there would be nothing for the second dump
        // to show.
        fakes.prepare_copies = true;
        const int id = drawing_dimension(DIM2_LINEAR, DRAFT_YES);
        text(id, TEXT_KIND_VALUE, {65});
        graphics(id);
        // assoc_2d fails for want of an answer, prepare succeeds, created fails and assorted
        // finishes. The route therefore passes both dump points in every row.
        fakes.answers = {{"prepare", NOTHING_MADE}, {"assorted", MADE}};
        tag_t tag = NULL_TAG;
        const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
        EXPECT_EQ(calls(), "assoc_2d prepare created assorted");
        EXPECT_EQ(occurrences(out, "ZID DIMENSION2 OBJECT STRUCTURE"), c.dumps) << out;
        // This progress line does not depend on the debug setting, so it is expected in the row
        // without dumps as well.
        EXPECT_TRUE(has(out, "Attempting PT ASSOC dim create\n")) << out;
    }
}

} // namespace
