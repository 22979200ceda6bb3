// The drawing dimension writer's own steps: the split dimension line test, the view test of a
// master-model run, the tolerance text origin, the preference steps after creation, and the
// refusals made before any datum is looked at.
#include <gtest/gtest.h>

#include "nx/write/dimensions/associative/associative_2d.h"
#include "nx/write/drafting/drf_preferences.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/nx/write/dimensions/associative/drawing_dimension_fixture.h"
#include "tests/nx/write/frames/frame_analysis_fixture.h"

namespace drawing_dimension_test {
namespace {

// Calls single steps of the drawing dimension writer on records, points and NX dimensions that the
// fixture sets up, and runs the whole writer where a refusal or the working copy is the point.
// Tables hold input and expected result side by side, and a loop builds new entities for each row.
// Results come back as return codes, through output arguments such as view tags, origin and
// adjust, and as captured messages. The writer's settings, run_status and the environment are
// shared state, so a test sets them before the call that reads them, and the loop over the
// tolerance factors rebuilds the fixture between rows.
constexpr double VERTICAL = 1.570796;
// Values for appearance->standard. With two dimension lines the standard decides the result: the
// same gap from 8 to 12 gives 0 under ANSI and 1 under ISO with the arrows out.
constexpr int ANSI = 2;
constexpr int ISO = 0;

using quillon_test::line_of;

struct Gap_Case {
    const char* name;
    double angle;                             // the value text's base angle
    std::vector<std::array<double, 4>> lines; // dimension lines x0, y0, x1, y1
    int standard;
    // Becomes symbol_in of the row's one arrow. With two lines under ISO, arrows in turn the same
    // gap from 1 into 0.
    bool arrows_in;
    // What has_dim_line_gaps returns: 1 for gaps or for lines it cannot measure, 0 for none.
    int expected;
};

class Dim_Line_Gaps_Test : public Drawing_Dimension_Test {};

TEST_F(Dim_Line_Gaps_Test, SplitLinesAlongTheTextAxisAreGapsOnlyWhenTheirLengthsFallShort)
{
    // The extent along the text's axis is set against the sum of the line lengths. Joined along x:
    // 10 + 15 + 5 = 30 over 0 to 30, so 0. Gap: 8 + 8 + 10 = 26 against 30, so 1. Overlap: 12 + 12
    // + 10 = 34 against 30, also 1, so a surplus counts like a shortfall. The oblique row is
    // joined as well, yet gives 1, because its text follows neither axis.
    const Gap_Case cases[] = {
        {"joined along x", 0, {{0, 0, 10, 0}, {10, 0, 25, 0}, {25, 0, 30, 0}}, ISO, false, 0},
        {"gap along x", 0, {{0, 0, 8, 0}, {12, 0, 20, 0}, {20, 0, 30, 0}}, ISO, false, 1},
        {"overlap along x", 0, {{0, 0, 12, 0}, {8, 0, 20, 0}, {20, 0, 30, 0}}, ISO, false, 1},
        {"joined along y",
         VERTICAL,
         {{5, 0, 5, 10}, {5, 20, 5, 10}, {5, 20, 5, 30}},
         ISO,
         false,
         0},
        {"gap along y", VERTICAL, {{5, 0, 5, 10}, {5, 12, 5, 30}, {5, 30, 5, 31}}, ISO, false, 1},
        {"oblique text", 0.5, {{0, 0, 10, 0}, {10, 0, 20, 0}, {20, 0, 30, 0}}, ISO, false, 1},
        {"two under ANSI", 0, {{0, 0, 8, 0}, {12, 0, 20, 0}}, ANSI, false, 0},
        {"two, arrows in", 0, {{0, 0, 8, 0}, {12, 0, 20, 0}}, ISO, true, 0},
        {"two with a gap", 0, {{0, 0, 8, 0}, {12, 0, 20, 0}}, ISO, false, 1},
    };
    sheet();
    for (const Gap_Case& c : cases) {
        // A dimension of its own for each row, so that the lines of earlier rows do not enter the
        // sums.
        const int id = dimension(DIM2_LINEAR, 0, {30});
        GCO_Dimension2* d = record(id);
        // VERTICAL is a quarter turn rounded to six decimals, about 3e-7 short. The step has to
        // allow for that, or the joined lines along y would be taken for oblique text and give 1.
        d->text[0]->params.base_angle = c.angle;
        d->appearance->standard = c.standard;
        for (const auto& l : c.lines)
            quillon_test::add_graphics(d, line_of(l[0], l[1], l[2], l[3]));
        // An extension line beside the dimension lines is not measured.
        quillon_test::add_graphics(d, line_of(0, -40, 0, -50, DIM2_ROLE_EXTENSION));
        quillon_test::add_symbol(d, TERM_ARROW, TERM_FILLED, 0, 0)->symbol_in = c.arrows_in ? 1 : 0;
        EXPECT_EQ(has_dim_line_gaps(d, static_cast<int>(c.lines.size())), c.expected) << c.name;
    }
}

// Two early answers that differ: without graphics nothing is split, so 0; with a line but no text
// there is no base angle to measure along, so the answer is the cautious 1.
TEST_F(Dim_Line_Gaps_Test, NoGraphicsIsNoGapAndNoTextCannotBeMeasured)
{
    sheet();
    const int bare = dimension(DIM2_LINEAR, 0, {30});
    EXPECT_EQ(has_dim_line_gaps(record(bare), 3), 0);
    const int untexted = dimension(DIM2_LINEAR, 0, {30});
    GCO_Dimension2* d = record(untexted);
    quillon_test::add_graphics(d, line_of(0, 0, 30, 0));
    free_dimension2_text(&d->text[0]);
    // The count has to go with the text, so that no later code takes text[0] as still present.
    d->ntext = 0;
    EXPECT_EQ(has_dim_line_gaps(d, 3), 1);
}

TEST_F(Dim_Line_Gaps_Test, TheMeasuresAreTracedWithDebug)
{
    set_env("KWL_DEBUG", "1");
    sheet();
    const int id = dimension(DIM2_LINEAR, 0, {30});
    GCO_Dimension2* d = record(id);
    // Lines from 0 to 8, 12 to 20 and 20 to 28: the extent is 28 and the lengths add up to 3 x 8 =
    // 24, which gives the two traced numbers and a gap of 4.
    for (double x : {0.0, 12.0, 20.0}) quillon_test::add_graphics(d, line_of(x, 0, x + 8, 0));
    const std::string out = messages([&] { EXPECT_EQ(has_dim_line_gaps(d, 3), 1); });
    EXPECT_TRUE(has(out, "<DIM_INFO> -  Dist between min-max 'x' coords = 28.000000\n")) << out;
    EXPECT_TRUE(has(out, "<DIM_INFO> -  Cumulative dim line length = 24.000000\n")) << out;
    EXPECT_TRUE(has(out, "<DIM_INFO> -             dim line has gaps\n")) << out;
}

// One call of check_datum_views. It returns 0 when the views agree or need not, 1 when a draw
// datum was given the model datum's view, 2 when a draw datum already shared that view, and
// DIM_ASSOC_VIEWS_DIFFER for a refusal.
struct View_Case {
    const char* name;
    char realm0, realm1;
    int view0, view1; // indices into the views below (0: none)
    bool allow_all;
    int datums;
    int expected;
    // View indices after the call. The step writes into the objects it is given, and in this table
    // that happens in the two rows that return 1.
    int after0, after1;
};

TEST_F(Drawing_Dimension_Test, DatumViewsOfALinearDimensionMustAgree)
{
    // The model datum's view wins over the draw datum's, whichever comes first: (3, 1) becomes (1,
    // 1) and (2, 3) becomes (2, 2). Two draw datums have no model view to follow, so differing
    // views are refused and left as they were.
    const View_Case cases[] = {
        {"model, same view", 'm', 'm', 1, 1, false, 2, 0, 1, 1},
        {"model, other views", 'm', 'm', 1, 2, false, 2, DIM_ASSOC_VIEWS_DIFFER, 1, 2},
        {"model, all views allowed", 'm', 'm', 1, 2, true, 2, 0, 1, 2},
        {"one datum", 'm', 'm', 1, 2, false, 1, 0, 1, 2},
        {"draw in the model's view", 'd', 'm', 1, 1, false, 2, 2, 1, 1},
        {"draw takes the model's view", 'd', 'm', 3, 1, false, 2, 1, 1, 1},
        {"second draw takes it", 'm', 'd', 2, 3, false, 2, 1, 2, 2},
        {"two draws, other views", 'd', 'd', 1, 3, false, 2, DIM_ASSOC_VIEWS_DIFFER, 1, 3},
    };
    const tag_t views[] = {NULL_TAG, 101, 102, 103};
    for (const View_Case& c : cases) {
        // Assigned for each row, so that the one row that allows the views does not pass its
        // setting on to the rows after it.
        nx_write_environment.allow_all_datum_views = c.allow_all;
        const int a = point(0, 0, c.realm0, false), b = point(1, 0, c.realm1, false);
        const int ids[2] = {a, b};
        UF_DRF_object_s objects[2];
        objects[0].object_view_tag = views[c.view0];
        objects[1].object_view_tag = views[c.view1];
        EXPECT_EQ(check_datum_views(slots(), block_.num_ents, -1, ids, c.datums, objects),
                  c.expected)
            << c.name;
        EXPECT_EQ(objects[0].object_view_tag, views[c.after0]) << c.name;
        EXPECT_EQ(objects[1].object_view_tag, views[c.after1]) << c.name;
    }
}

// A value text 3.5 high at (60, 40), an upper tolerance text 2.5 high at (70, 42) and a lower one
// whose sub-text has its own origin (68, 37), on the sheet whose corner is (10, 5).
class Tolerance_Origin_Test : public Drawing_Dimension_Test {
protected:
    // Builds the record described above with the given tolerance type and returns its id. It also
    // makes the sheet, so the tests here call it once per fixture set-up.
    int toleranced(int tolerance_type)
    {
        sheet();
        const int id = dimension(DIM2_LINEAR, 0, {30});
        GCO_Dimension2* d = record(id);
        d->appearance->first_value->tolerance_show = DRAFT_YES;
        d->appearance->first_value->tolerance_type = tolerance_type;
        Gco_char_block2* upper = quillon_test::add_block(d, 70, 42, 0);
        upper->text_type = 2;
        quillon_test::add_subtext(upper, {'1'})->params.height = 2.5;
        // The block itself sits at (90, 90), but the sub-text's absolute origin (68, 37) has to
        // win. Going by the block would make the upper text at y 42 the lowest one.
        Gco_char_block2* lower = quillon_test::add_block(d, 90, 90, 0);
        lower->text_type = 3;
        GCO_Dim2_Subtext* s = quillon_test::add_subtext(lower, {'1'});
        s->params.height = 2.5;
        s->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
        s->origin = {68, 37};
        return id;
    }
    int origin_of(int id, double origin[3], double* adjust)
    {
        return get_tolerance_text_origin(slots(), sheet_, record(id), origin, adjust);
    }
};

TEST_F(Tolerance_Origin_Test, TheLowestToleranceTextAndTheHeightDifference)
{
    const int id = toleranced(6);
    // Starting adjust at -1 shows that the step wrote it, even where the result is 0.
    double origin[3] = {}, adjust = -1;
    EXPECT_EQ(origin_of(id, origin, &adjust), 0);
    // The lower text's y of 37 is below the upper text's 42, so the origin is (68 - 10, 37 - 5) =
    // (58, 32). Without factors the adjust is |3.5 - 2.5| = 1.
    EXPECT_DOUBLE_EQ(origin[0], 68 - CORNER_X);
    EXPECT_DOUBLE_EQ(origin[1], 37 - CORNER_Y);
    EXPECT_DOUBLE_EQ(origin[2], 0);
    EXPECT_DOUBLE_EQ(adjust, 1.0);
}

TEST_F(Tolerance_Origin_Test, TheFactorsScaleTheAdjust)
{
    struct Case {
        const char* adjust_factor; // null: unset
        const char* size_factor;
        int tolerance_type;
        double expected;
    };
    // The adjust is |value height - tolerance height / size factor| x adjust factor. With an
    // adjust factor of 2 alone that is |3.5 - 2.5| x 2 = 2.
    const Case cases[] = {
        {"2", nullptr, 6, 2.0},
        // The size factor counts only beside the adjust factor: 2.5 / 0.5 = 5, |3.5 - 5| x 2.
        {"2", "0.5", 6, 3.0},
        {nullptr, "0.5", 6, 1.0},
        // Kinds that NX draws at the value's size, or not at all, move nothing.
        {"2", nullptr, 5, 0},
        {"2", nullptr, 9, 0},
        {"2", nullptr, 10, 0},
        {"2", nullptr, 2, 0},
        {"2", nullptr, 15, 2.0},
        // A factor that is no number, or not above 0, is taken as 1.
        {"wide", nullptr, 6, 1.0},
        {"2", "0", 6, 2.0},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh environment: if the factor 2 of the row before stayed set, the
        // row with the size factor alone would give 3 instead of 1. The calls stay paired, since
        // gtest runs the last TearDown itself.
        TearDown();
        SetUp();
        if (c.adjust_factor != nullptr) set_env("KWL_TOL_ADJUST_FAC", c.adjust_factor);
        if (c.size_factor != nullptr) set_env("KWL_TOL_TEXT_SIZE_FAC", c.size_factor);
        const int id = toleranced(c.tolerance_type);
        double origin[3] = {}, adjust = -1;
        EXPECT_EQ(origin_of(id, origin, &adjust), 0);
        EXPECT_DOUBLE_EQ(adjust, c.expected)
            << (c.adjust_factor ? c.adjust_factor : "-") << " "
            << (c.size_factor ? c.size_factor : "-") << " " << c.tolerance_type;
    }
}

TEST_F(Tolerance_Origin_Test, NoToleranceShownOrNoneWrittenGivesOne)
{
    const int id = toleranced(6);
    double origin[3] = {}, adjust = -1;
    // The two tolerance texts are still in the record; the flag alone stops the step, which then
    // returns 1, an origin of 1e20 and an adjust of 0. A caller has to check the code before using
    // the origin.
    record(id)->appearance->first_value->tolerance_show = DRAFT_NO;
    EXPECT_EQ(origin_of(id, origin, &adjust), 1);
    EXPECT_DOUBLE_EQ(origin[0], 1e20);
    EXPECT_DOUBLE_EQ(adjust, 0);
    // Here the flag says shown but no tolerance text exists. Later the appearance is taken away
    // too, and that must also end in 1.
    const int plain = dimension(DIM2_LINEAR, 0, {30});
    record(plain)->appearance->first_value->tolerance_show = DRAFT_YES;
    EXPECT_EQ(origin_of(plain, origin, &adjust), 1);
    EXPECT_DOUBLE_EQ(origin[1], 1e20);
    free_dim2_appearance(&record(plain)->appearance);
    EXPECT_EQ(origin_of(plain, origin, &adjust), 1);
}

// A dimension with drafting preferences of its own: an empty assorted parts dimension.
tag_t dimension_with_preferences()
{
    return writer_test::empty_assorted_dimension();
}

int extension_lines_of(tag_t dimension)
{
    Drf_Preference_Arrays p;
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_EQ(ask_drf_preferences(dimension, &p), 0);
    return p.integers[drf_index(3)];
}

void set_extension_lines(tag_t dimension, int value)
{
    Drf_Preference_Arrays p;
    // The whole set is read first and written back with one entry changed, so the other
    // preferences keep their values.
    ASSERT_EQ(ask_drf_preferences(dimension, &p), 0);
    p.integers[drf_index(3)] = value;
    ASSERT_EQ(set_drf_preferences(dimension, p), 0);
}

TEST_F(Drawing_Dimension_Test, ReapplyTurnsTheExtensionLinesOffAndBack)
{
    const tag_t dim = dimension_with_preferences();
    set_extension_lines(dim, 2);
    // Cleared after the set-up, so that the counts below cover the reapply call alone.
    nx_journal_clear();
    EXPECT_EQ(reapply_dim_prefs_ug(dim), 0);
    EXPECT_EQ(extension_lines_of(dim), 2);
    // One call turns the lines off and a second puts the 2 back.
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_set_object_preferences"), 2);

    // Already without extension lines, and the part's own: only asked.
    set_extension_lines(dim, 4);
    nx_journal_clear();
    EXPECT_EQ(reapply_dim_prefs_ug(dim), 0);
    EXPECT_EQ(reapply_dim_prefs_ug(NULL_TAG), 0);
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_set_object_preferences"), 0);
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_DRF_set_preferences"), 0);
}

TEST_F(Drawing_Dimension_Test, ReapplyAndRegenerateFailuresAreMinusOne)
{
    const tag_t dim = dimension_with_preferences();
    set_extension_lines(dim, 1);
    // Fails the second call, the one that turns the lines back on. The value 1 set above matters:
    // with 4 the step would make no such call and the fault would not be met.
    ASSERT_EQ(nx_inject_faults("UF_DRF_set_object_preferences=ifail:1@2"), 0);
    EXPECT_EQ(reapply_dim_prefs_ug(dim), -1);
    nx_clear_faults();
    // Reapply reports through its return value and leaves write_status alone; regenerate, below,
    // also prints a line and sets the status.
    EXPECT_EQ(run_status.write_status, 0);

    EXPECT_EQ(regenerate_dim_prefs_ug(dim), 0);
    ASSERT_EQ(nx_inject_faults("UF_DRF_set_object_preferences=ifail:1@1"), 0);
    const std::string out = messages([&] { EXPECT_EQ(regenerate_dim_prefs_ug(dim), -1); });
    EXPECT_TRUE(has(out, "Error in regenerating drafting parameters for dimension")) << out;
    EXPECT_EQ(run_status.write_status, 1);
    nx_clear_faults();
    const int point_id = point(0, 0);
    // The tag of a point, not of a dimension, must end in -1 as well.
    EXPECT_EQ(reapply_dim_prefs_ug(static_cast<tag_t>(slot(point_id).tg_id)), -1);
}

TEST_F(Drawing_Dimension_Test, ListedSourceIdsAreRefusedWithTheQexProfileOnly)
{
    // Blanks and tabs separate the entries, also doubled and at the ends. The bad entry x12 costs
    // one message and does not stop the 12 after it from being read.
    set_env("KW_NON_ASSOC_IDS", " 7  x12 12\t30 ");
    sheet();
    const int id = dimension(DIM2_LINEAR, 0, {30});
    slot(id).he_id = 12;
    // A value that is no result, so that the check for NULL_TAG shows the refusal cleared it.
    tag_t tag = 99;
    nx_write_settings.qex = 1;
    const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), DIM_ASSOC_REFUSED); });
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(has(out, "<INFO> - Dim gco id " + std::to_string(id) +
                             " (he_id 12) to be processed as NON ASSOC\n"))
        << out;
    EXPECT_TRUE(has(out, "'x12' is not an id")) << out;
    // The list is kept: the entry is not complained of again.
    const std::string again = messages([&] { EXPECT_EQ(write(id, &tag), DIM_ASSOC_REFUSED); });
    EXPECT_FALSE(has(again, "is not an id")) << again;

    slot(id).he_id = 13;
    // The dimension has no datums and cannot be expected to succeed, so the test asks no more than
    // that the code is not the refusal.
    EXPECT_NE(write(id, &tag), DIM_ASSOC_REFUSED);
    slot(id).he_id = 12;
    nx_write_settings.qex = 0;
    const std::string off = messages([&] { EXPECT_NE(write(id, &tag), DIM_ASSOC_REFUSED); });
    EXPECT_FALSE(has(off, "NON ASSOC")) << off;
}

TEST_F(Drawing_Dimension_Test, IdsThatNameNoDimensionOrDrawingAreErrors)
{
    sheet();
    const int id = dimension(DIM2_LINEAR, 0, {30});
    tag_t tag = NULL_TAG;
    std::string out = messages([&] {
        // The sheet's id is a valid slot but holds a drawing, so it is turned down as a dimension.
        EXPECT_EQ(create_associative_dimension2_ug(slots(), block_.num_ents, sheet_, sheet_, &tag,
                                                   &copy_, &adjustment_),
                  -1);
    });
    EXPECT_TRUE(has(out, "is not a dimension2")) << out;
    out = messages([&] {
        // Two ways to name no drawing: the dimension's own id, which is an entity of another type,
        // and an id beyond num_ents. Both must be caught before the slot is used as a drawing.
        EXPECT_EQ(create_associative_dimension2_ug(slots(), block_.num_ents, id, id, &tag, &copy_,
                                                   &adjustment_),
                  -1);
        EXPECT_EQ(create_associative_dimension2_ug(slots(), block_.num_ents, id,
                                                   block_.num_ents + 5, &tag, &copy_, &adjustment_),
                  -1);
    });
    EXPECT_EQ(occurrences(out, "has no drawing"), 2) << out;
    EXPECT_EQ(create_associative_dimension2_ug(slots(), block_.num_ents, id, sheet_, nullptr,
                                               &copy_, &adjustment_),
              -1);
}

// A feature control frame of six frame lines around the value text and two suffix texts: the
// working copy holds the analysed frames and the adjustment their kind and line count; a frame
// whose left edge has no separator leaves the record in use and no adjustment.
TEST_F(Drawing_Dimension_Test, FramedTextsOfManyFrameLinesAreRegroupedIntoTheWorkingCopy)
{
    sheet();
    set_env("KWL_DEBUG", "1");
    const int id = dimension(DIM2_LINEAR, 0, {30});
    frame_analysis_test::add_feature_control_frame(record(id));
    GCO_Dimension2* own = record(id);
    // A deep copy taken before the write, to show afterwards that regrouping worked on copy_ and
    // left the entity's own record alone.
    GCO_Dimension2* given = copy_dimension2(&own);
    tag_t tag = NULL_TAG;
    std::string out = messages([&] { write(id, &tag); });
    ASSERT_NE(copy_, nullptr) << out;
    EXPECT_NE(copy_, own);
    EXPECT_EQ(adjustment_.adjusted, 1);
    EXPECT_EQ(adjustment_.first, FRAME_KIND_SINGLE);
    EXPECT_EQ(adjustment_.second, 1);
    EXPECT_TRUE(has(out, "<DEBUG> - Copy of dim after frame adjust\n")) << out;
    EXPECT_EQ(frame_analysis_test::list_of(copy_->text[0]->stxt[0]->frame), (std::vector<int>{2}));
    EXPECT_EQ(frame_analysis_test::list_of(copy_->text[2]->frame), (std::vector<int>{5, 5, 5}));
    EXPECT_TRUE(dimension2_equal(own, given)) << "the entity's record as it was";
    free_dimension2(&given);

    // The test owns the working copy and frees it here. Both outputs have to be empty before the
    // second write, or the checks for no copy and no adjustment would see the first result.
    free_dimension2(&copy_);
    adjustment_ = Dim2_Frame_Adjustment{};
    const int open = dimension(DIM2_LINEAR, 0, {30});
    frame_analysis_test::add_feature_control_frame(record(open), true);
    out = messages([&] { write(open, &tag); });
    EXPECT_EQ(copy_, nullptr);
    EXPECT_EQ(adjustment_.adjusted, 0);
    EXPECT_TRUE(has(out, "Warning - unable to determine 1st frame separator\n")) << out;
    EXPECT_FALSE(has(out, "Copy of dim after frame adjust"));
}

} // namespace
} // namespace drawing_dimension_test
