// The annotation-plane origin and the parameters-only text: a note's origin turned by its plane's
// matrix, the text parameters of a drafting aid's preferences (a dimension's for a dimension),
// the session's preferences and then fixed defaults when the object's cannot be had, the gap
// rule of KW_UG_STEP_GAP_FIX, a record that already has a text, and the failed origin queries.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/annotation_origin.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Used only for values that come out of a multiplication or an angle conversion, such as 1 + 0.1 x
// 2 or pi / 6. The other numbers are compared exactly, because products such as 5 x 0.5 have no
// rounding error in binary.
constexpr double kEps = 1e-12;
// X along the model's Y, Y along its Z, Z along its X.
constexpr double kTurned[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};

// Buffers for one round trip through the preference calls: ask fills them, a test changes a few
// entries, and set takes the same four back. Everything has a starting value, so no entry is
// indeterminate even if the ask fails.
struct Prefs {
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char r[NX_DRF_SYMBOL_BUFSIZE] = "R", d[NX_DRF_SYMBOL_BUFSIZE] = "D";
};

// Each test starts with a record that has no text yet, calls the reader on a tag and then looks at
// text 0 through block() and sub(). The reader refuses a record that already has a text, so a test
// that reads twice has to free record_ and create it again in between.
class Annotation_Origin : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        const double green[3] = {0, 1, 0}, red[3] = {1, 0, 0};
        // Slots 3 and 4 are the colours that note() gives to drafting aid text and dimension text.
        // Fixing their RGB here lets the tests expect 0x00FF00 and 0xFF0000, and shows which of
        // the two sets of entries was read.
        ASSERT_EQ(UF_DISP_set_color(3, NX_COLOR_MODEL_RGB, "Green", green), 0);
        ASSERT_EQ(UF_DISP_set_color(4, NX_COLOR_MODEL_RGB, "Red", red), 0);
        record_ = create_dimension2(0);
        ASSERT_NE(record_, nullptr);
    }
    void TearDown() override
    {
        // Takes the address of record_, so it frees whichever record the test left there,
        // including one created halfway through.
        free_dimension2(&record_);
        Reader_Filter_Test::TearDown();
    }

    // A note at (10, 20, 3) made with a drafting aid text of size 5, aspect 0.5, gap 2, line
    // spacing 2, colour 3, font 1, density 2; a dimension text of size 7, colour 4; text angle 30,
    // orientation 3 at 0.75, centred.
    tag_t note()
    {
        Prefs p;
        // Asked first so that the entries not changed below go back to the session with the values
        // they had.
        EXPECT_EQ(UF_DRF_ask_preferences(p.mpi, p.mpr, p.r, p.d), 0);
        // The drafting aid entries differ from the dimension entries set below (size 5 against 7,
        // colour 3 against 4), so a reader that mixes up the two groups fails on height and
        // colour.
        p.mpr[44] = 5, p.mpr[45] = 0.5, p.mpr[46] = 2, p.mpr[47] = 2;
        p.mpi[87] = 3, p.mpi[88] = 1, p.mpi[89] = 2;
        p.mpr[32] = 7, p.mpi[78] = 4;
        p.mpr[3] = 30, p.mpi[9] = 3, p.mpr[6] = 0.75, p.mpi[10] = 2;
        // Has to come before the note is created, since the note is meant to be made under these
        // preferences. They also stay set for the session, which the dimension test relies on.
        EXPECT_EQ(UF_DRF_set_preferences(p.mpi, p.mpr, p.r, p.d), 0);
        char line[] = "A";
        char* lines[] = {line};
        const double at[3] = {10, 20, 3};
        tag_t n = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &n), 0);
        return n;
    }

    // Dereferences text[0] unchecked, so call it only after a read that has been asserted to
    // succeed.
    const Gco_char_block2& block() const { return *record_->text[0]; }
    const GCO_Dim2_Subtext& sub() const { return *record_->text[0]->stxt[0]; }

    GCO_Dimension2* record_ = nullptr;
};

TEST_F(Annotation_Origin, ADraftingAidGetsAOneBlankTextWithItsOwnPreferences)
{
    const tag_t n = note();
    ASSERT_EQ(dr_ug_dim2_plane_origin(n, record_), 0);
    ASSERT_EQ(record_->ntext, 1);
    const Gco_char_block2& b = block();
    EXPECT_EQ(b.text_type, DIM2_TEXT_FAKE);
    EXPECT_EQ(b.nlines, 1);
    ASSERT_EQ(b.nstxt, 1);
    EXPECT_EQ(b.origin.x, 10);
    EXPECT_EQ(b.origin.y, 20);
    EXPECT_EQ(b.origin.z, 3);
    // The note was given no matrix of its own, so its plane is expected to have the model's axes
    // and the origin above stays as created.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(b.orient.m[i][j], i == j ? 1 : 0);
    EXPECT_EQ(b.params.justification, 'l');
    EXPECT_EQ(b.params.vjustification, 'b');
    EXPECT_EQ(b.params.horiz_just, 'c');
    EXPECT_EQ(b.params.proportional, 'n');
    EXPECT_EQ(b.params.mirror, 'n');
    EXPECT_EQ(b.params.direction, 'l');
    // The preference holds 30 degrees, while the record holds radians: 30 x pi / 180 = pi / 6.
    EXPECT_NEAR(b.params.base_angle, std::numbers::pi / 6, kEps);
    EXPECT_EQ(b.orientation_relative_to, DIM2_ORIENT_DIM_LINE);
    EXPECT_EQ(b.text_orientation, DIM2_TEXT_ALONG);
    EXPECT_EQ(b.text_to_dim_line_dist, 0.75);
    EXPECT_EQ(b.frame, nullptr);
    EXPECT_EQ(b.score, nullptr);
    const GCO_Dim2_Subtext& s = sub();
    EXPECT_EQ(s.nline, 1);
    EXPECT_EQ(s.origin_in_use, DIM2_ORIGIN_RELATIVE);
    EXPECT_EQ(s.params.height, 5);
    // Height times aspect: 5 x 0.5 = 2.5.
    EXPECT_EQ(s.params.width, 2.5);
    EXPECT_EQ(s.params.line_spacing, 3);
    // For gap factor 2 this is 2 x 1.333, twice the spacing that the fixed defaults give.
    EXPECT_NEAR(s.params.inter_char_spacing, 2.666, kEps);
    EXPECT_EQ(s.params.colour, 0x00FF00);
    EXPECT_EQ(s.params.font_id, 1);
    EXPECT_EQ(s.params.text_density, 2);
    // The string is a single blank and not the note's own "A": the text is there only to carry the
    // parameters.
    ASSERT_EQ(s.string->nchars, 1);
    EXPECT_EQ(s.string->gco_chars[0], ' ');

    // KW_UG_STEP_GAP_FIX: 1 + 0.1 x the gap factor.
    free_dimension2(&record_);
    // A new record is needed, because the one just read has a text and a second read into it would
    // return 1.
    record_ = create_dimension2(0);
    nx_reader_environment.step_gap_fix = true;
    ASSERT_EQ(dr_ug_dim2_plane_origin(n, record_), 0);
    // With the note's gap factor of 2: 1 + 0.1 x 2 = 1.2, in place of the 2.666 above.
    EXPECT_NEAR(sub().params.inter_char_spacing, 1.2, kEps);
}

TEST_F(Annotation_Origin, TheOriginIsTurnedIntoThePlaneAndTheBlockKeepsItsAxesAsColumns)
{
    const tag_t n = note();
    tag_t m = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(kTurned, &m), 0);
    // Only the axes of the note change; its origin is still (10, 20, 3) in model coordinates, so
    // the difference in the result comes from the turning alone.
    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(n, m), 0);
    ASSERT_EQ(dr_ug_dim2_plane_origin(n, record_), 0);
    const Gco_char_block2& b = block();
    // (10, 20, 3) in the axes X = y, Y = z, Z = x.
    EXPECT_EQ(b.origin.x, 20);
    EXPECT_EQ(b.origin.y, 3);
    EXPECT_EQ(b.origin.z, 10);
    // Row i of kTurned is a plane axis and lands in column i of orient. For example kTurned[1],
    // the Y part of the X axis, is found in m[1][0]. The identity of the previous test could not
    // tell rows from columns.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(b.orient.m[j][i], kTurned[3 * i + j]) << i << j;
}

TEST_F(Annotation_Origin, ADimensionTakesTheDimensionTextEntries)
{
    note(); // sets the session's preferences
    tag_t dimension = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, 0, &dimension), 0);
    const double origin[3] = {1, 2, 3};
    // Called directly with an origin, which it stores as given; the turning into the plane belongs
    // to dr_ug_dim2_plane_origin.
    ASSERT_EQ(dr_ug_dim2_text_params(record_, origin, dimension), 0);
    EXPECT_EQ(sub().params.height, 7);
    EXPECT_EQ(sub().params.colour, 0xFF0000);
    EXPECT_EQ(block().origin.z, 3);
}

TEST_F(Annotation_Origin, WithoutAnyPreferencesTheFixedDefaultsApply)
{
    tag_t aid = NULL_TAG;
    // A bare object, not one from note(), because the defaults are reached only when the object
    // has no preferences to offer and the session's query, failed below, gives none either.
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 0, &aid), 0);
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_preferences=ifail:947004@1"), 0);
    const double origin[3] = {0, 0, 0};
    ASSERT_EQ(dr_ug_dim2_text_params(record_, origin, aid), 0);
    const GCO_Dim2_Subtext& s = sub();
    EXPECT_EQ(s.params.height, 1.0);
    EXPECT_EQ(s.params.width, 1.0);
    EXPECT_EQ(s.params.line_spacing, 1.5);
    EXPECT_NEAR(s.params.inter_char_spacing, 1.333, kEps);
    // Compared through the same conversion, so the test does not depend on which RGB colour 1 has.
    EXPECT_EQ(s.params.colour, ug_colour_to_rgb(1));
    EXPECT_EQ(s.params.font_id, 1);
    EXPECT_EQ(s.params.text_density, 1);
    EXPECT_EQ(block().params.horiz_just, 'l');
    EXPECT_EQ(block().orientation_relative_to, DIM2_ORIENT_SCREEN);
    EXPECT_EQ(block().text_to_dim_line_dist, 0.0);
    EXPECT_EQ(block().params.base_angle, 0.0);
}

TEST_F(Annotation_Origin, ARecordThatHasATextGetsNothingMore)
{
    const tag_t n = note();
    ASSERT_EQ(dr_ug_dim2_plane_origin(n, record_), 0);
    // A text already present gives 1 and a message, distinct from the -1 that a null record gets
    // below.
    const std::string log = messages([&] { EXPECT_EQ(dr_ug_dim2_plane_origin(n, record_), 1); });
    EXPECT_TRUE(has(log, "Expecting  ntext==0 => this is a params only routine")) << log;
    EXPECT_EQ(record_->ntext, 1);
    EXPECT_EQ(dr_ug_dim2_text_params(nullptr, nullptr, n), -1);
}

TEST_F(Annotation_Origin, FailedOriginAndMatrixQueriesAreReportedAndReadingGoesOn)
{
    const tag_t n = note();
    // Both queries fail within a single read, yet the read must still return 0 and build its text.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_origin=ifail:947004@1;"
                               "UF_CSYS_ask_matrix_values=ifail:947004@1"),
              0);
    const std::string log = messages([&] { EXPECT_EQ(dr_ug_dim2_plane_origin(n, record_), 0); });
    EXPECT_TRUE(has(log, "ERROR : UF_DRF_ask_origin - ")) << log;
    EXPECT_TRUE(has(log, "Warning - Failure to obtain 3D drafting object origin for tag " +
                             std::to_string(n)))
        << log;
    EXPECT_TRUE(has(log, "Warning - Failure to obtain 3D drafting object matrix for tag " +
                             std::to_string(n)))
        << log;
    // With no origin obtained the block falls back to zero, which is clearly different from the
    // note's (10, 20, 3).
    EXPECT_EQ(block().origin.x, 0);
    EXPECT_EQ(block().origin.z, 0);
    // This time the query for the matrix tag fails, one step before the query for its values, and
    // it has its own warning.
    ASSERT_EQ(nx_inject_faults("UF_CSYS_ask_matrix_of_object=ifail:947004@1"), 0);
    free_dimension2(&record_);
    record_ = create_dimension2(0);
    const std::string again = messages([&] { dr_ug_dim2_plane_origin(n, record_); });
    EXPECT_TRUE(has(again, "Warning - Failure to obtain 3D drafting object matrix tag for tag "))
        << again;
    EXPECT_EQ(block().origin.x, 10) << "turned by the identity";
}

TEST_F(Annotation_Origin, AnOccurrenceWithoutItsPrototypeIsWarnedOfNotReported)
{
    const tag_t n = note();
    // The second fault makes the note pass for an occurrence, although it has no prototype to fall
    // back on.
    ASSERT_EQ(
        nx_inject_faults("UF_DRF_ask_origin=ifail:947004@1;UF_ASSEM_is_occurrence=answer:1@1"), 0);
    const std::string log = messages([&] { EXPECT_EQ(dr_ug_dim2_plane_origin(n, record_), 0); });
    // For an occurrence the failed query is no error in itself, so only the warning below may
    // appear.
    EXPECT_FALSE(has(log, "ERROR : UF_DRF_ask_origin - ")) << log;
    EXPECT_TRUE(has(log, "Warning - Failure to obtain 3D drafting object origin for tag ")) << log;
    EXPECT_EQ(block().origin.x, 0);
}

} // namespace

namespace {

// An occurrence in a.prt of b.prt's turned arc, through a component at (100, 20, 5), whose
// prototype is a note of b.prt (text at (1, 2, 3)): its own origin query failing, its origin is
// the occurrence's translation turned into the plane plus the prototype's text origin. Traced
// step by step with KWL_DEBUG.
TEST_F(Annotation_Origin, AnOccurrenceWhoseOriginQueryFailsTakesItsTranslationAndTheTextOrigin)
{
    // The matrix has the values of kTurned, and the arc lies in it. The note's origin (1, 2, 3)
    // has three different parts, so a swapped axis would show in the sum.
    nx_test::write_text(
        path("b.prt"),
        nx_test::part_file("b", 4,
                           {"matrix id=1 values=0,1,0,0,0,1,1,0,0",
                            "arc id=2 matrix=@1 angles=0,3 centre=0,0,0 radius=5", "note id=3",
                            "note_text of=@3 type=1 font=0 origin=1,2,3 size=2.5 height=3 "
                            "gap=0.5 line_spacing=1 aspect=0.5 lines=\"A\" angle=0"}));
    nx_test::write_text(
        path("a.prt"),
        nx_test::part_file("a", 2, {nx_test::component(1, "b.prt", "", "B", "100,20,5")}));
    tag_t a = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &a, &status), 0) << nx_last_load_error();
    tag_t occurrence = NULL_TAG;
    for (const tag_t t : nx_test::objects_of_type(a, UF_circle_type))
        if (UF_ASSEM_is_occurrence(t)) occurrence = t;
    ASSERT_NE(occurrence, NULL_TAG);
    tag_t b = NULL_TAG;
    // b.prt can be looked up by its path because opening a.prt has loaded it as a component. The
    // note is its only drafting entity.
    for (const tag_t t : nx_test::objects_of_type(UF_PART_ask_part_tag(path("b.prt").c_str()),
                                                  UF_drafting_entity_type))
        b = t;
    ASSERT_NE(b, NULL_TAG);
    // The real prototype of the occurrence is the arc; this answer puts the note in its place. It
    // holds for one call, so it is injected again before the second read.
    ASSERT_EQ(nx_inject_faults(
                  ("UF_ASSEM_ask_prototype_of_occ=answer:" + std::to_string(b) + "@1").c_str()),
              0);
    nx_reader_environment.debug = true;
    double o[3] = {0, 0, 0};
    const std::string log =
        messages([&] { dr_ug_dim2_annotation_plane_origin(occurrence, o, true); });
    // (100, 20, 5) in the axes X = y, Y = z, Z = x is (20, 5, 100); plus (1, 2, 3).
    EXPECT_EQ(o[0], 21);
    EXPECT_EQ(o[1], 7);
    EXPECT_EQ(o[2], 103);
    EXPECT_FALSE(has(log, "ERROR : UF_DRF_ask_origin - ")) << log;
    EXPECT_TRUE(has(log, "INFO : occurrence tag " + std::to_string(occurrence) + ", proto tag " +
                             std::to_string(b)))
        << log;
    EXPECT_TRUE(has(log, "dim tag " + std::to_string(b) + " is type 25, subtype ")) << log;
    EXPECT_TRUE(has(log, "INFO : draft aid origin = (1.000000 2.000000 3.000000)")) << log;
    // The component is placed without rotation, so the translation is the last column: the first
    // row ends in 100.
    EXPECT_TRUE(has(log, " UF_ASSEM_ask_transform_of_occ gives :-\n1.000000 0.000000 0.000000 "
                         "100.000000\n"))
        << log;
    EXPECT_TRUE(has(log, "rot_matrix for dim tag is\n0.000000 1.000000 0.000000\n")) << log;
    EXPECT_TRUE(has(log, "origin_drft for dim tag is\n21.000000 7.000000 103.000000\n")) << log;

    // Without traces nothing of them is written.
    ASSERT_EQ(nx_inject_faults(
                  ("UF_ASSEM_ask_prototype_of_occ=answer:" + std::to_string(b) + "@1").c_str()),
              0);
    const std::string quiet =
        messages([&] { dr_ug_dim2_annotation_plane_origin(occurrence, o, false); });
    // The debug setting is still on here, so it is the false argument that keeps the traces out.
    EXPECT_FALSE(has(quiet, "origin_drft")) << quiet;
}

// A query that fails leaves o as the caller had it; without a matrix the identity turns it.
TEST_F(Annotation_Origin, FailedQueriesLeaveTheOriginAsItWasTurnedByTheIdentity)
{
    const tag_t n = note();
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_origin=ifail:947004@1;"
                               "UF_CSYS_ask_matrix_of_object=ifail:947004@1"),
              0);
    // Values that are neither zero nor the note's origin, so that o being left alone can be told
    // from its being cleared or filled.
    double o[3] = {4, 5, 6};
    messages([&] { dr_ug_dim2_annotation_plane_origin(n, o, false); });
    EXPECT_EQ(o[0], 4);
    EXPECT_EQ(o[1], 5);
    EXPECT_EQ(o[2], 6);
    dr_ug_dim2_annotation_plane_origin(n, nullptr, false); // nothing to fill: no crash
    // Asked with the traces, NX's answer is traced.
    const std::string log = messages([&] { dr_ug_dim2_annotation_plane_origin(n, o, true); });
    // The injected faults were spent on the first call, so this one gets the note's real origin,
    // and o no longer matters as a starting value.
    EXPECT_TRUE(has(log, "INFO : UF_DRF_ask_origin gives = (10.000000 20.000000 3.000000)\n"))
        << log;
}

} // namespace
