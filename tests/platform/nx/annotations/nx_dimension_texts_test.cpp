// A dimension's texts: the ones set beside its own value and appended text, in their records'
// order with their kinds' preferences; the frames round the value and the dual text as lines of
// the annotation data walk; the text info, the text box over texts and frames, the renderer on a
// dimension's records; the reference flag and the lines shown; refusals that change nothing.
// Blank texts keep the geometry hand-computable: a blank spans its cell (size x aspect), from
// its baseline to one size above it.
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/core/session.h"
#include "platform/nx/drafting/dimension_measures.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_sket_reading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Spec = Nx_Dimension_Text_Spec;

// Gives a text of one type at (x, y). The z coordinate keeps the spec's default, so a test that
// needs another z sets it afterwards, as RefusalsChangeNothing does.
Spec spec(int type, double x, double y, std::vector<std::string> lines)
{
    Spec s;
    s.type = type;
    s.origin[0] = x;
    s.origin[1] = y;
    s.lines = std::move(lines);
    return s;
}

// One straight piece of a frame: the form tells box from bracket, and the ends are in the plane,
// without z.
struct Segment {
    int form = 0;
    double start[2] = {0, 0}, end[2] = {0, 0};
};

class Nx_Dimension_Texts_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the part and the preference calls below depend on
        // it.
        Nx_Test::SetUp();
        new_part("texts.prt");
        // Dimension texts of size 2, aspect 0.5, no gap, spacing 1 (a blank 1 wide, 2 high, a
        // pitch of 2); appended texts of size 4 (a blank 2 wide, 4 high); no decimals.
        ASSERT_EQ(UF_DRF_ask_preferences(integers_, reals_, radius_, diameter_), 0);
        // The four values are size, aspect, gap and spacing, and they lie next to each other in
        // the real preferences, so one copy places them. The arrays were filled from the current
        // preferences first, since setting hands over the whole arrays and not single entries.
        const double dimension[4] = {2, 0.5, 0, 1}, appended[4] = {4, 0.5, 0, 1};
        std::copy_n(dimension, 4, reals_ + NX_DIM_TEXT_SIZE_REAL);
        std::copy_n(appended, 4, reals_ + NX_APPENDED_TEXT_SIZE_REAL);
        // The NX_MPI and NX_MPR names count from 1, hence the - 1. Without decimals a length of 10
        // is shown as "10", which the tests compare literally.
        integers_[nx::NX_MPI_DECIMAL_PLACES - 1] = 0;
        ASSERT_EQ(UF_DRF_set_preferences(integers_, reals_, radius_, diameter_), 0);
    }

    // A PMI vertical dimension without data: no texts of its own.
    static tag_t pmi_dimension()
    {
        tag_t d = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(UF_dimension_type, UF_dim_vertical_subtype, &d), 0);
        return d;
    }

    // A horizontal dimension over a line 10 long, its origin (5, 8), with one appended line (none
    // for null).
    static tag_t measured_dimension(const char* appended_line = " ")
    {
        UF_CURVE_line_s l;
        // The other coordinates are left as the struct constructs them, giving a line from (0, 0)
        // to (10, 0).
        l.end_point[0] = 10;
        tag_t line = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &line), 0);
        UF_DRF_object_s a, b;
        a.object_tag = b.object_tag = line;
        a.object_assoc_type = b.object_assoc_type = NX_DRF_ASSOC_END_POINT;
        a.object_assoc_modifier = NX_DRF_END_FIRST;
        b.object_assoc_modifier = NX_DRF_END_LAST;
        // The string owns the writable buffer that appended_lines points into, so it must live
        // until the dimension has been created.
        std::string after = appended_line != nullptr ? appended_line : "";
        char* appended_lines[1] = {after.data()};
        UF_DRF_text_s text;
        // For null the text record stays as constructed and the dimension has its value text
        // alone. A blank string is different: it gives a real appended record.
        if (appended_line != nullptr) {
            text.lines_app_text = 1;
            text.appended_text = appended_lines;
        }
        double origin[3] = {5, 8, 0};
        tag_t dim = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &text, origin, &dim), 0);
        return dim;
    }

    // Asks the text records, copies them out and frees the block. The strings are added to lines
    // when it is given; they are appended, so a caller that uses the same vector twice must clear
    // it in between.
    static std::vector<UF_DRF_draft_aid_text_info_t>
    infos(tag_t dim, std::vector<std::string>* lines = nullptr)
    {
        int count = -1;
        UF_DRF_draft_aid_text_info_t* info = nullptr;
        EXPECT_EQ(UF_DRF_ask_draft_aid_text_info(dim, &count, &info), 0);
        // A count still at -1 after a failed call is taken as 0, which leaves an empty range
        // instead of a negative one.
        std::vector<UF_DRF_draft_aid_text_info_t> out(info, info + std::max(count, 0));
        if (lines != nullptr)
            for (const auto& i : out)
                for (int k = 0; k < i.num_lines; ++k) lines->push_back(i.text[k].string);
        for (auto& i : out) i.text = nullptr; // freed with the block below
        // The strings are copied before this point because they go with the block, which is also
        // why the copied records have their text pointers nulled.
        EXPECT_EQ(UF_DRF_free_text(count, &info), 0);
        return out;
    }

    // Keeps the order of the records, so that a test can compare kinds and order in one step.
    static std::vector<int> types(tag_t dim)
    {
        std::vector<int> t;
        for (const auto& i : infos(dim)) t.push_back(i.text_type);
        return t;
    }

    // The walk's items of the mask, with each line's segment.
    static std::vector<Segment> frame_lines(tag_t dim)
    {
        // The mask picks lines alone; text_items below sets its third entry to pick texts.
        const int lines_only[NX_ANN_MASK_SIZE] = {1, 0, 0, 0};
        std::vector<Segment> out;
        int cycle = 0;
        // The cycle starts the walk at 0 and comes back as 0 when there are no more items. The
        // guard ends the loop after 64 calls, so a walk that does not finish fails its test
        // instead of hanging it.
        for (int guard = 0; guard < 64; ++guard) {
            int data[NX_ANN_DATA_SIZE] = {}, type = 0, form = 0, segments = 0;
            double origin[3] = {}, angle = 0;
            EXPECT_EQ(UF_DRF_ask_ann_data(&dim, lines_only, &cycle, data, &type, &form, &segments,
                                          origin, &angle),
                      0);
            // This must come before the data is used, because the call that ends the walk brings
            // no item.
            if (cycle == 0) break;
            // Extension and dimension lines are passed over, so a measured dimension would answer
            // its frames alone too.
            if (form != NX_ANN_LINE_BASIC_TOL_BOX && form != NX_ANN_LINE_DUAL_BRACKET) continue;
            Segment s;
            s.form = form;
            EXPECT_EQ(segments, 1);
            // Segments count from 1, and a frame's line has just one. A box is therefore four
            // items of the walk and a pair of brackets six.
            EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(1, data, s.start, s.end), 0);
            out.push_back(s);
        }
        return out;
    }

    // A text as the walk gives it: the form is the text's type and the segments are its lines.
    struct Text_Item {
        int form = 0, segments = 0;
        double origin[3] = {0, 0, 0};
        std::vector<std::string> lines;
    };
    // Walks the texts as frame_lines walks the lines, with the same use of the cycle and the
    // guard, and reads the lines of an item through its data.
    static std::vector<Text_Item> text_items(tag_t dim)
    {
        const int texts_only[NX_ANN_MASK_SIZE] = {0, 0, 1, 0};
        std::vector<Text_Item> out;
        int cycle = 0;
        for (int guard = 0; guard < 64; ++guard) {
            int data[NX_ANN_DATA_SIZE] = {}, type = 0;
            Text_Item t;
            double angle = 0;
            EXPECT_EQ(UF_DRF_ask_ann_data(&dim, texts_only, &cycle, data, &type, &t.form,
                                          &t.segments, t.origin, &angle),
                      0);
            if (cycle == 0) break;
            // Lines are asked for by number from 1 up to and including the segment count.
            for (int k = 1; k <= t.segments; ++k) {
                char* text = nullptr;
                int length = 0, size = 0;
                EXPECT_EQ(UF_DRF_ask_text_data(k, data, &text, &length, &size), 0);
                t.lines.push_back(text);
                // Each string is an allocation of its own, copied into the item before it is
                // released.
                UF_free(text);
            }
            out.push_back(t);
        }
        return out;
    }

    // A wanted row is the form, then start x, start y, end x and end y. The order of the rows
    // counts, and so does the direction of a segment: the same edge drawn backwards does not
    // match.
    static void expect_segments(const std::vector<Segment>& got,
                                const std::vector<std::array<double, 5>>& want)
    {
        // Stops before the loop can index past the shorter list. It leaves this helper alone; the
        // calling test goes on.
        ASSERT_EQ(got.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(got[k].form, static_cast<int>(want[k][0]));
            EXPECT_NEAR(got[k].start[0], want[k][1], 1e-12);
            EXPECT_NEAR(got[k].start[1], want[k][2], 1e-12);
            EXPECT_NEAR(got[k].end[0], want[k][3], 1e-12);
            EXPECT_NEAR(got[k].end[1], want[k][4], 1e-12);
        }
    }

    // Reads the stored drafting data directly, not through the UF calls, so that a test can see
    // that a refusal left it unchanged. The tag must name a living object, since the pointer found
    // is followed at once.
    static nx::Drafting_Object& kept(tag_t object)
    {
        return nx::alive_object(nx::session()->store, object)->drafting;
    }

    // The preferences as SetUp left them. A test that wants another text angle changes its entry
    // here and hands the whole set to one dimension.
    int integers_[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals_[NX_DRF_REAL_PREFERENCES] = {};
    char radius_[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter_[NX_DRF_SYMBOL_BUFSIZE] = {};
};

TEST_F(Nx_Dimension_Texts_Test, RecordsComeValueFirstThenTheGivenThenTheAppendedText)
{
    const tag_t dim = measured_dimension();
    // Its own: the measured value "10" and the appended blank.
    EXPECT_EQ(types(dim), (std::vector<int>{NX_DIM_TEXT_VALUE, NX_DIM_TEXT_APPENDED_AFTER}));
    // The dual is given before the prefix and comes back in that order. Since no value text is
    // given, the measured one stays and takes the first place.
    ASSERT_EQ(
        nx_set_dimension_texts(
            dim, {spec(NX_DIM_TEXT_DUAL, 0, 0, {"D"}), spec(NX_DIM_TEXT_PREFIX, 0, 0, {"P"})}, 0),
        0);
    std::vector<std::string> lines;
    const auto got = infos(dim, &lines);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(types(dim), (std::vector<int>{NX_DIM_TEXT_VALUE, NX_DIM_TEXT_DUAL, NX_DIM_TEXT_PREFIX,
                                            NX_DIM_TEXT_APPENDED_AFTER}));
    EXPECT_EQ(lines, (std::vector<std::string>{"10", "D", "P", " "}));
    // The own value text stays at the dimension's origin.
    EXPECT_EQ(got[0].origin[0], 5);
    // The given texts sit at (0, 0), so (5, 8) can only be the dimension's own origin.
    EXPECT_EQ(got[0].origin[1], 8);

    // A value text given replaces its own where it is given; setting again replaces the set.
    ASSERT_EQ(nx_set_dimension_texts(dim,
                                     {spec(NX_DIM_TEXT_TOLERANCE, 1, 1, {"+0.1"}),
                                      spec(NX_DIM_TEXT_VALUE, 2, 3, {"12"})},
                                     0),
              0);
    // infos appends, so the lines of the first round have to go.
    lines.clear();
    const auto replaced = infos(dim, &lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"+0.1", "12", " "}));
    ASSERT_EQ(replaced.size(), 3u);
    EXPECT_EQ(replaced[1].text_type, NX_DIM_TEXT_VALUE);
    // A given value text is placed at its own origin, not at the (5, 8) of the dimension.
    EXPECT_EQ(replaced[1].origin[0], 2);
    EXPECT_EQ(replaced[1].origin[1], 3);

    // None clears them: the dimension's own again.
    ASSERT_EQ(nx_set_dimension_texts(dim, {}, 0), 0);
    EXPECT_EQ(types(dim), (std::vector<int>{NX_DIM_TEXT_VALUE, NX_DIM_TEXT_APPENDED_AFTER}));
}

TEST_F(Nx_Dimension_Texts_Test, APmiDimensionWithoutDataHasOnlyTheTextsGiven)
{
    const tag_t dim = pmi_dimension();
    EXPECT_TRUE(infos(dim).empty());
    EXPECT_TRUE(text_items(dim).empty());
    double corner[3] = {}, length = 0, height = 0;
    // Without a text there is nothing to enclose, and the call refuses instead of answering an
    // empty box.
    EXPECT_EQ(UF_DRF_ask_annotation_text_box(dim, corner, &length, &height), NX_status_bad_value);

    ASSERT_EQ(nx_set_dimension_texts(dim,
                                     {spec(NX_DIM_TEXT_VALUE, 10, 20, {"12"}),
                                      spec(NX_DIM_TEXT_APPENDED, 10, 15, {"A", "B"})},
                                     0),
              0);
    // In the walk: each a text item of its type's form, its lines the segments.
    const auto items = text_items(dim);
    // The appended text has two lines but is one item; its lines are told apart by segment number.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].form, NX_DIM_TEXT_VALUE);
    EXPECT_EQ(items[0].segments, 1);
    EXPECT_EQ(items[0].lines, (std::vector<std::string>{"12"}));
    EXPECT_EQ(items[1].form, NX_DIM_TEXT_APPENDED);
    EXPECT_EQ(items[1].segments, 2);
    EXPECT_EQ(items[1].lines, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(items[1].origin[1], 15);
    EXPECT_EQ(types(dim), (std::vector<int>{NX_DIM_TEXT_VALUE, NX_DIM_TEXT_APPENDED}));
}

TEST_F(Nx_Dimension_Texts_Test, EachTextHasItsKindsPreferencesAndItsLaidOutLengthAndHeight)
{
    const tag_t dim = pmi_dimension();
    // The text angle the dimension keeps is every text's (30 degrees).
    reals_[nx::NX_MPR_TEXT_ANGLE - 1] = 30;
    // The angle is set on this one dimension, not on the part, and before its texts are given.
    ASSERT_EQ(UF_DRF_set_object_preferences(dim, integers_, reals_, radius_, diameter_), 0);
    ASSERT_EQ(nx_set_dimension_texts(dim,
                                     {spec(NX_DIM_TEXT_DUAL, 1, 2, {"  ", " "}),
                                      spec(NX_DIM_TEXT_APPENDED, 0, 0, {" "}),
                                      spec(NX_DIM_TEXT_APPENDED_AFTER, 0, 0, {"   "})},
                                     0),
              0);
    // What a record should report. The length is that of the longest line, so the dual's second
    // line, a single blank, does not add to it.
    struct Want {
        int type;
        double size, length, height;
    };
    // Dual: two blanks 1 + 1 wide, its top 2 above the first baseline and the second baseline a
    // pitch of 2 below it. Appended kinds at size 4: a blank 2 wide, 4 high; three blanks 6.
    const Want want[] = {{NX_DIM_TEXT_DUAL, 2, 2, 4},
                         {NX_DIM_TEXT_APPENDED, 4, 2, 4},
                         {NX_DIM_TEXT_APPENDED_AFTER, 4, 6, 4}};
    const auto got = infos(dim);
    // Both lists are indexed together below, so their sizes must agree first.
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t k = 0; k < got.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(got[k].text_type, want[k].type);
        EXPECT_NEAR(got[k].size, want[k].size, 1e-12);
        EXPECT_NEAR(got[k].aspect_ratio, 0.5, 1e-12);
        EXPECT_NEAR(got[k].length, want[k].length, 1e-12);
        EXPECT_NEAR(got[k].height, want[k].height, 1e-12);
        // The preference is in degrees and the record in radians: 30 becomes pi / 6, about 0.5236.
        EXPECT_NEAR(got[k].angle, std::acos(-1.0) / 6, 1e-12);
    }
    EXPECT_EQ(got[0].num_lines, 2);
    // The origin stays at the start of the first baseline, though the second line reaches below
    // it.
    EXPECT_EQ(got[0].origin[0], 1);
    EXPECT_EQ(got[0].origin[1], 2);
}

TEST_F(Nx_Dimension_Texts_Test, FramesAreLinesOfTheWalkRoundTheirText)
{
    const tag_t dim = pmi_dimension();
    // A blank value text at (10, 20): glyphs x 10..11, y 20..22; the box stands 0.25 x 2 = 0.5
    // off them. A blank dual text at (0, 0): x 0..1, y 0..2, brackets 0.5 off, ticks 0.5 long.
    ASSERT_EQ(nx_set_dimension_texts(
                  dim,
                  {spec(NX_DIM_TEXT_VALUE, 10, 20, {" "}), spec(NX_DIM_TEXT_DUAL, 0, 0, {" "})},
                  NX_DIM_FRAME_BASIC_BOX | NX_DIM_FRAME_DUAL_BRACKETS),
              0);
    constexpr double B = NX_ANN_LINE_BASIC_TOL_BOX, D = NX_ANN_LINE_DUAL_BRACKET;
    // The box runs counter-clockwise from its lower left corner and closes there. A bracket is its
    // upright, drawn downwards, then the top and the bottom tick, which point in towards the text:
    // the left one from x -0.5 to 0, the right one from 1.5 to 1.
    expect_segments(frame_lines(dim), {{B, 9.5, 19.5, 11.5, 19.5},
                                       {B, 11.5, 19.5, 11.5, 22.5},
                                       {B, 11.5, 22.5, 9.5, 22.5},
                                       {B, 9.5, 22.5, 9.5, 19.5},
                                       {D, -0.5, 2.5, -0.5, -0.5},
                                       {D, -0.5, 2.5, 0, 2.5},
                                       {D, -0.5, -0.5, 0, -0.5},
                                       {D, 1.5, 2.5, 1.5, -0.5},
                                       {D, 1.5, 2.5, 1, 2.5},
                                       {D, 1.5, -0.5, 1, -0.5}});

    // Only the frames asked for; the box alone round the value text.
    ASSERT_EQ(nx_set_dimension_texts(dim, {spec(NX_DIM_TEXT_VALUE, 10, 20, {" "})},
                                     NX_DIM_FRAME_BASIC_BOX),
              0);
    // Four lines, the box alone: setting the texts again replaces the frames as well, so the six
    // bracket lines are gone.
    EXPECT_EQ(frame_lines(dim).size(), 4u);
    ASSERT_EQ(nx_set_dimension_texts(dim, {spec(NX_DIM_TEXT_VALUE, 10, 20, {" "})}, 0), 0);
    // The frames follow the flags of the latest call, and 0 removes them though the same text is
    // given.
    EXPECT_TRUE(frame_lines(dim).empty());
    // Without a value text there is nothing to box: the brackets alone.
    ASSERT_EQ(nx_set_dimension_texts(dim, {spec(NX_DIM_TEXT_DUAL, 0, 0, {" "})},
                                     NX_DIM_FRAME_BASIC_BOX | NX_DIM_FRAME_DUAL_BRACKETS),
              0);
    // Asking for a box without a value text is accepted and draws none. Brackets without a dual
    // text are refused instead, as RefusalsChangeNothing shows.
    const auto brackets = frame_lines(dim);
    EXPECT_EQ(brackets.size(), 6u);
    EXPECT_TRUE(std::all_of(brackets.begin(), brackets.end(),
                            [](const Segment& s) { return s.form == NX_ANN_LINE_DUAL_BRACKET; }));
}

TEST_F(Nx_Dimension_Texts_Test, FramesTurnWithTheTextAngle)
{
    const tag_t dim = pmi_dimension();
    reals_[nx::NX_MPR_TEXT_ANGLE - 1] = 90;
    // The preferences belong to the dimension, so the frames are worked out with this angle when
    // the walk reads them.
    ASSERT_EQ(UF_DRF_set_object_preferences(dim, integers_, reals_, radius_, diameter_), 0);
    ASSERT_EQ(nx_set_dimension_texts(dim, {spec(NX_DIM_TEXT_VALUE, 10, 20, {" "})},
                                     NX_DIM_FRAME_BASIC_BOX),
              0);
    // Turned a quarter: the text's (x, y) lies at (10 - y, 20 + x); its box x -0.5..1.5, y
    // -0.5..2.5.
    constexpr double B = NX_ANN_LINE_BASIC_TOL_BOX;
    // The lower left corner (-0.5, -0.5) goes to (10 + 0.5, 20 - 0.5) = (10.5, 19.5), and the next
    // one, (1.5, -0.5), to (10.5, 21.5). The edges keep the order they have without a turn.
    expect_segments(frame_lines(dim), {{B, 10.5, 19.5, 10.5, 21.5},
                                       {B, 10.5, 21.5, 7.5, 21.5},
                                       {B, 7.5, 21.5, 7.5, 19.5},
                                       {B, 7.5, 19.5, 10.5, 19.5}});
}

TEST_F(Nx_Dimension_Texts_Test, AMeasuredDimensionsFramesFollowItsOwnLines)
{
    // No appended text, so the dimension's own texts are just the measured value.
    const tag_t dim = measured_dimension(nullptr);
    // A dual alone is given, yet the box flag takes effect, because the measured value is a value
    // text too.
    ASSERT_EQ(nx_set_dimension_texts(dim, {spec(NX_DIM_TEXT_DUAL, 0, 0, {" "})},
                                     NX_DIM_FRAME_BASIC_BOX | NX_DIM_FRAME_DUAL_BRACKETS),
              0);
    const int lines_only[NX_ANN_MASK_SIZE] = {1, 0, 0, 0};
    std::vector<int> forms;
    int cycle = 0;
    // The cycle is 0 both before the first call and after the last, so it can be tested only once
    // a call has been made. The size limit ends a walk that does not finish.
    do {
        int data[NX_ANN_DATA_SIZE] = {}, type = 0, form = 0, segments = 0;
        double origin[3] = {}, angle = 0;
        ASSERT_EQ(UF_DRF_ask_ann_data(&dim, lines_only, &cycle, data, &type, &form, &segments,
                                      origin, &angle),
                  0);
        if (cycle != 0) forms.push_back(form);
    } while (cycle != 0 && forms.size() < 64);
    // Its own extension and dimension lines first, then the box round "10", then the brackets.
    const auto first_frame = std::find_if(forms.begin(), forms.end(),
                                          [](int f) { return f >= NX_ANN_LINE_DUAL_BRACKET; });
    // Without this the check below would pass on an empty range even if the dimension drew no
    // lines of its own.
    ASSERT_NE(first_frame, forms.begin());
    EXPECT_TRUE(std::all_of(forms.begin(), first_frame, [](int f) {
        return f == NX_ANN_LINE_EXTENSION || f == NX_ANN_LINE_DIMENSION;
    }));
    std::vector<int> frames(first_frame, forms.end());
    // Four box lines of form 7, then six bracket lines of form 6.
    EXPECT_EQ(frames, (std::vector<int>{7, 7, 7, 7, 6, 6, 6, 6, 6, 6}));
}

TEST_F(Nx_Dimension_Texts_Test, TheTextBoxHoldsEveryTextAndTheFrames)
{
    // The box is answered as its upper left corner with a length to the right and a height
    // downwards. One dimension serves for the whole table, since setting the texts replaces what
    // the case before left.
    const tag_t dim = pmi_dimension();
    struct Case {
        const char* what;
        std::vector<Spec> texts;
        int frames;
        double corner[2], length, height;
    };
    // In the case of three texts the glyphs span x 10..11, 12..13 and 10..12, which gives a length
    // of 3. Their y spans are 20..22, 21..23 and 10..14, so the top is 23 and the height 23 - 10 =
    // 13. The box round one blank reaches from 9.5 to 11.5 and from 19.5 to 22.5, hence 2 by 3.
    const Case cases[] = {
        {"one blank", {spec(NX_DIM_TEXT_VALUE, 10, 20, {" "})}, 0, {10, 22}, 1, 2},
        {"with its box",
         {spec(NX_DIM_TEXT_VALUE, 10, 20, {" "})},
         NX_DIM_FRAME_BASIC_BOX,
         {9.5, 22.5},
         2,
         3},
        // A dual blank 2 to the right and 1 up, an appended blank (4 high) below.
        {"three texts",
         {spec(NX_DIM_TEXT_VALUE, 10, 20, {" "}), spec(NX_DIM_TEXT_DUAL, 12, 21, {" "}),
          spec(NX_DIM_TEXT_APPENDED, 10, 10, {" "})},
         0,
         {10, 23},
         3,
         13},
        // The brackets 0.5 off the dual's glyphs (x 12..13, y 21..23): x 10..13.5, y 20..23.5.
        {"brackets round the dual",
         {spec(NX_DIM_TEXT_VALUE, 10, 20, {" "}), spec(NX_DIM_TEXT_DUAL, 12, 21, {" "})},
         NX_DIM_FRAME_DUAL_BRACKETS,
         {10, 23.5},
         3.5,
         3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(nx_set_dimension_texts(dim, c.texts, c.frames), 0);
        double corner[3] = {}, length = 0, height = 0;
        ASSERT_EQ(UF_DRF_ask_annotation_text_box(dim, corner, &length, &height), 0);
        EXPECT_NEAR(corner[0], c.corner[0], 1e-12);
        EXPECT_NEAR(corner[1], c.corner[1], 1e-12);
        EXPECT_NEAR(length, c.length, 1e-12);
        EXPECT_NEAR(height, c.height, 1e-12);
    }
}

// The renderer's strokes of a dimension's text records: the x extent of what it draws.
struct Extent {
    // The limits start the wrong way round, so the first point added sets both. If nothing is
    // drawn, high - low is minus infinity and cannot match a length.
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    int chars = 0;
    void add(double x)
    {
        low = std::min(low, x);
        high = std::max(high, x);
    }
};

// Serves for moving the pen as well as for drawing, so the start of a stroke counts as much as its
// end. The user pointer carries the Extent given to UF_DRF_render_text.
int at_position(const double p[3], void* user, bool*)
{
    static_cast<Extent*>(user)->add(p[0]);
    return 0;
}

// The ends of an arc are not enough, since its x is furthest out where the angle is a multiple of
// pi. For an arc from pi/2 to 3pi/2 both ends lie at the centre's x, but k starts at ceil(0.5) = 1
// and adds the point at pi, a full radius to the left; k = 2 is past the end. The angles must run
// upwards, or the loop adds nothing.
int at_arc(const double c[3], double r, double start, double end, void* user)
{
    auto* e = static_cast<Extent*>(user);
    e->add(c[0] + r * std::cos(start));
    e->add(c[0] + r * std::cos(end));
    const double pi = std::acos(-1.0);
    // Where the arc passes angle 0 or pi (counter-clockwise from start to end).
    for (double k = std::ceil(start / pi); k * pi <= end; ++k) e->add(c[0] + r * std::cos(k * pi));
    return 0;
}

// Counts characters and leaves the extent alone, which comes from the strokes.
int at_char(const double*, char, void* user)
{
    ++static_cast<Extent*>(user)->chars;
    return 0;
}

TEST_F(Nx_Dimension_Texts_Test, TheRendererStrokesADimensionsRecordsAsLongAsTheirInfoSays)
{
    const tag_t part = UF_PART_ask_display_part();
    const tag_t dim = pmi_dimension();
    ASSERT_EQ(nx_set_dimension_texts(dim,
                                     {spec(NX_DIM_TEXT_VALUE, 3, 4, {"12.5"}),
                                      spec(NX_DIM_TEXT_APPENDED, 3, 0, {"TYP", "0"})},
                                     0),
              0);
    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_draft_aid_text_info(dim, &count, &info), 0);
    ASSERT_EQ(count, 2);
    UF_DRF_render_callbacks_t callbacks;
    callbacks.set_to_position = at_position;
    callbacks.draw_to_position = at_position;
    callbacks.draw_arc = at_arc;
    callbacks.draw_char = at_char;
    for (int k = 0; k < count; ++k) {
        SCOPED_TRACE(k);
        // The pointers are borrowed from the info block, so the block is freed after the loop and
        // not before.
        std::vector<char*> lines;
        for (int j = 0; j < info[k].num_lines; ++j) lines.push_back(info[k].text[j].string);
        // A new extent for each record, or the second would be measured together with the first.
        Extent e;
        ASSERT_EQ(UF_DRF_render_text(part, dim, info[k].num_lines, lines.data(), &info[k],
                                     &callbacks, &e),
                  0);
        EXPECT_EQ(e.chars, 4); // "12.5"; "TYP" and "0"
        // What the strokes cover must agree with the length reported from the layout. For "TYP"
        // over "0" that is the width of the longer line.
        EXPECT_NEAR(e.high - e.low, info[k].length, 1e-9);
        // Keeps the comparison above from being met by a text without width.
        EXPECT_GT(info[k].length, 0);
    }
    ASSERT_EQ(UF_DRF_free_text(count, &info), 0);
}

TEST_F(Nx_Dimension_Texts_Test, RefusalsChangeNothing)
{
    const tag_t dim = pmi_dimension();
    const std::vector<Spec> before = {spec(NX_DIM_TEXT_VALUE, 1, 2, {"12"}),
                                      spec(NX_DIM_TEXT_DUAL, 1, 0, {"[0.47]"})};
    // A valid state to start from: two texts and the brackets. After a refused call exactly this
    // must still be there.
    ASSERT_EQ(nx_set_dimension_texts(dim, before, NX_DIM_FRAME_DUAL_BRACKETS), 0);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The helper takes no z, so it is set by hand; the case shows that the third coordinate is
    // checked as well.
    Spec at_infinity = spec(NX_DIM_TEXT_DUAL, 0, 0, {"x"});
    at_infinity.origin[2] = inf;
    struct Case {
        const char* what;
        std::vector<Spec> texts;
        int frames;
    };
    // Each case breaks one rule and is refused as a bad value. The limits are tried one step past
    // their end, and the string with a NUL is given its length, since it would otherwise stop at
    // "a".
    const Case cases[] = {
        {"too many", std::vector<Spec>(NX_DIM_TEXTS_MAX + 1, spec(NX_DIM_TEXT_DUAL, 0, 0, {"x"})),
         0},
        {"type below", {spec(NX_DIM_TEXT_VALUE - 1, 0, 0, {"x"})}, 0},
        {"type above", {spec(NX_DIM_TEXT_APPENDED_AFTER + 1, 0, 0, {"x"})}, 0},
        {"two values",
         {spec(NX_DIM_TEXT_VALUE, 0, 0, {"1"}), spec(NX_DIM_TEXT_VALUE, 0, 0, {"2"})},
         0},
        {"no lines", {spec(NX_DIM_TEXT_DUAL, 0, 0, {})}, 0},
        {"too many lines",
         {spec(NX_DIM_TEXT_DUAL, 0, 0, std::vector<std::string>(NX_DIM_TEXT_LINES_MAX + 1, "x"))},
         0},
        {"a line too long",
         {spec(NX_DIM_TEXT_DUAL, 0, 0, {std::string(NX_DIM_TEXT_LINE_MAX + 1, 'x')})},
         0},
        {"a NUL", {spec(NX_DIM_TEXT_DUAL, 0, 0, {std::string("a\0b", 3)})}, 0},
        {"a line end", {spec(NX_DIM_TEXT_DUAL, 0, 0, {"a\nb"})}, 0},
        {"origin NaN", {spec(NX_DIM_TEXT_DUAL, nan, 0, {"x"})}, 0},
        {"origin infinite", {at_infinity}, 0},
        {"other flags", {spec(NX_DIM_TEXT_DUAL, 0, 0, {"x"})}, 4},
        {"negative flags", {spec(NX_DIM_TEXT_DUAL, 0, 0, {"x"})}, -1},
        {"brackets without a dual",
         {spec(NX_DIM_TEXT_VALUE, 0, 0, {"x"})},
         NX_DIM_FRAME_DUAL_BRACKETS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nx_set_dimension_texts(dim, c.texts, c.frames), NX_status_bad_value);
        // Read from the store, so a set that was partly written before the refusal would show. The
        // refused lists have other sizes, other frames or both, apart from the case of two values,
        // which differs in its text alone.
        EXPECT_EQ(kept(dim).dimension_texts.size(), 2u);
        EXPECT_EQ(kept(dim).dimension_frames, NX_DIM_FRAME_DUAL_BRACKETS);
    }
    // The longest of everything is taken.
    EXPECT_EQ(nx_set_dimension_texts(
                  dim,
                  std::vector<Spec>(
                      NX_DIM_TEXTS_MAX,
                      spec(NX_DIM_TEXT_DUAL, 0, 0,
                           std::vector<std::string>(NX_DIM_TEXT_LINES_MAX,
                                                    std::string(NX_DIM_TEXT_LINE_MAX, 'x')))),
                  NX_DIM_FRAME_DUAL_BRACKETS),
              0);

    // Objects that are no dimension.
    tag_t note = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &note), 0);
    // The texts are the valid ones from above, so the object is the one reason for the refusal.
    EXPECT_EQ(nx_set_dimension_texts(note, before, 0), NX_status_wrong_type);
    EXPECT_EQ(nx_set_dimension_texts(NULL_TAG, before, 0), NX_status_bad_tag);
    ASSERT_EQ(UF_OBJ_delete_object(note), 0);
    // The tag of a deleted object is answered like the null tag, not as an object of the wrong
    // type.
    EXPECT_EQ(nx_set_dimension_texts(note, before, 0), NX_status_bad_tag);
}

TEST_F(Nx_Dimension_Texts_Test, AnAssortedPartsDimensionHasNoTextRecordsAndTakesNone)
{
    int segments[1] = {1}, text_flag = 0;
    double line_data[NX_ASSORT_SEGMENT_VALUES] = {0, 0, 10, 0};
    double text_data[NX_ASSORT_TEXT_VALUES] = {5, 1};
    char string[] = "AB";
    char* strings[] = {string};
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    UF_DRF_init_assortpart_arc(&arcs);
    UF_DRF_init_assortpart_arrow(&arrows);
    UF_DRF_init_assortpart_line(&lines);
    UF_DRF_init_assortpart_text(&texts);
    // Just lines and texts are filled in; arcs and arrows stay as their init calls left them.
    lines.count = 1, lines.segments = segments, lines.data = line_data;
    texts.count = 1, texts.flags = &text_flag, texts.data = text_data, texts.strings = strings;
    tag_t dim = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_assortpart_dim(&arcs, &arrows, &lines, &texts, &dim), 0);
    // Its string "AB" is one of the pieces it was made from and does not count as a text record.
    // The lines shown are therefore none as well.
    EXPECT_TRUE(infos(dim).empty());
    int count = -1;
    char** shown = nullptr;
    ASSERT_EQ(UF_DRF_ask_dimension_text(dim, NULL_TAG, &count, &shown), 0);
    EXPECT_EQ(count, 0);
    // The spec is valid and the object is a dimension; it is refused for its kind.
    EXPECT_EQ(nx_set_dimension_texts(dim, {spec(NX_DIM_TEXT_DUAL, 0, 0, {"x"})}, 0),
              NX_status_wrong_type);
    EXPECT_TRUE(kept(dim).dimension_texts.empty());
}

// UF_DRF_ask_origin answers a dimension as UF_DRF_ask_dim_info does: the origin it was made
// with, a value text's given it, a PMI dimension's without data (0, 0, 0), an assorted parts
// dimension's first string's.
TEST_F(Nx_Dimension_Texts_Test, ADimensionsOriginIsItsValueTexts)
{
    const tag_t measured = measured_dimension(nullptr), bare = pmi_dimension(),
                given = pmi_dimension();
    // The dual comes first on purpose: the origin must be that of the value text, not that of the
    // first record.
    ASSERT_EQ(nx_set_dimension_texts(
                  given,
                  {spec(NX_DIM_TEXT_DUAL, 1, 1, {"D"}), spec(NX_DIM_TEXT_VALUE, 10, 20, {"12"})},
                  0),
              0);
    int segments[1] = {1}, text_flag = 0;
    double line_data[NX_ASSORT_SEGMENT_VALUES] = {0, 0, 10, 0};
    double text_data[NX_ASSORT_TEXT_VALUES] = {5, 1};
    char string[] = "AB";
    char* strings[] = {string};
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    UF_DRF_init_assortpart_arc(&arcs);
    UF_DRF_init_assortpart_arrow(&arrows);
    UF_DRF_init_assortpart_line(&lines);
    UF_DRF_init_assortpart_text(&texts);
    lines.count = 1, lines.segments = segments, lines.data = line_data;
    tag_t stringless = NULL_TAG, assorted = NULL_TAG;
    // Created while the text block still holds no strings. The same blocks are then filled further
    // for the second dimension, so the order of these two calls matters.
    ASSERT_EQ(UF_DRF_create_assortpart_dim(&arcs, &arrows, &lines, &texts, &stringless), 0);
    texts.count = 1, texts.flags = &text_flag, texts.data = text_data, texts.strings = strings;
    ASSERT_EQ(UF_DRF_create_assortpart_dim(&arcs, &arrows, &lines, &texts, &assorted), 0);
    struct Case {
        const char* what;
        tag_t dim;
        double origin[3];
    };
    const Case cases[] = {{"measured", measured, {5, 8, 0}},
                          {"PMI without data", bare, {0, 0, 0}},
                          {"a value text given", given, {10, 20, 0}},
                          {"assorted parts", assorted, {5, 1, 0}},
                          {"assorted parts without strings", stringless, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting at -1 tells a written (0, 0, 0) from an origin the call did not touch.
        double origin[3] = {-1, -1, -1}, info_origin[3] = {-1, -1, -1};
        ASSERT_EQ(UF_DRF_ask_origin(c.dim, origin), 0);
        // Compared as vectors, so that a mismatch shows all three coordinates at once.
        EXPECT_EQ(std::vector<double>(origin, origin + 3),
                  std::vector<double>(c.origin, c.origin + 3));
        int type = 0;
        UF_DRF_dimension_info_t* info = nullptr;
        // The second call must give the same origin as UF_DRF_ask_origin; its info block is not
        // looked at and is freed straight away.
        ASSERT_EQ(UF_DRF_ask_dim_info(c.dim, &type, info_origin, &info), 0);
        UF_DRF_free_dimension(&info);
        EXPECT_EQ(std::vector<double>(info_origin, info_origin + 3),
                  std::vector<double>(c.origin, c.origin + 3));
    }
}

TEST_F(Nx_Dimension_Texts_Test, TheReferenceFlagAndTheLinesShown)
{
    const tag_t dim = pmi_dimension();
    int reference = -1;
    ASSERT_EQ(UF_DRF_ask_dim_reference_type(dim, &reference), 0);
    EXPECT_EQ(reference, NX_DIM_NOT_REFERENCE);
    // The tolerance type alone does not make the flag.
    Nx_Pmi_Dimension_Data data;
    data.tolerance_type = NX_TOLERANCE_TYPE_REFERENCE;
    ASSERT_EQ(nx_set_pmi_dimension_data(dim, data), 0);
    ASSERT_EQ(UF_DRF_ask_dim_reference_type(dim, &reference), 0);
    EXPECT_EQ(reference, NX_DIM_NOT_REFERENCE);
    data.reference = true;
    ASSERT_EQ(nx_set_pmi_dimension_data(dim, data), 0);
    ASSERT_EQ(UF_DRF_ask_dim_reference_type(dim, &reference), 0);
    EXPECT_EQ(reference, NX_DIM_REFERENCE);
    EXPECT_EQ(UF_DRF_ask_dim_reference_type(dim, nullptr), NX_status_null_argument);

    int count = -1;
    char** lines = nullptr;
    // With no texts the call succeeds with a count of 0 and a null array, so there is nothing to
    // free.
    ASSERT_EQ(UF_DRF_ask_dimension_text(dim, NULL_TAG, &count, &lines), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(lines, nullptr);
    ASSERT_EQ(nx_set_dimension_texts(dim,
                                     {spec(NX_DIM_TEXT_PREFIX, 0, 0, {"2X"}),
                                      spec(NX_DIM_TEXT_VALUE, 0, 0, {"12"}),
                                      spec(NX_DIM_TEXT_APPENDED, 0, 0, {"THRU", "ALL"})},
                                     0),
              0);
    ASSERT_EQ(UF_DRF_ask_dimension_text(dim, NULL_TAG, &count, &lines), 0);
    // The lines of the records are put end to end in the order given: one, one and two make 4. The
    // value does not move to the front.
    ASSERT_EQ(count, 4);
    EXPECT_EQ(std::vector<std::string>(lines, lines + count),
              (std::vector<std::string>{"2X", "12", "THRU", "ALL"}));
    // Releases the strings together with the array that holds them.
    UF_free_string_array(count, lines);

    // Refusals: another object, a dead one, a view that is none.
    const tag_t p = point(0, 0, 0);
    EXPECT_EQ(UF_DRF_ask_dim_reference_type(p, &reference), NX_status_wrong_type);
    EXPECT_EQ(UF_DRF_ask_dimension_text(p, NULL_TAG, &count, &lines), NX_status_wrong_type);
    // Here the dimension is good and the second argument is not: a point is no view. NULL_TAG,
    // used above, is accepted there.
    EXPECT_EQ(UF_DRF_ask_dimension_text(dim, p, &count, &lines), NX_status_wrong_type);
    EXPECT_EQ(UF_DRF_ask_dimension_text(dim, NULL_TAG, nullptr, &lines), NX_status_null_argument);
    // With the point deleted the same call answers bad tag, so a dead view is told apart from an
    // object that is no view.
    ASSERT_EQ(UF_OBJ_delete_object(p), 0);
    EXPECT_EQ(UF_DRF_ask_dimension_text(dim, p, &count, &lines), NX_status_bad_tag);
    // The dimension is deleted last because the checks above need it alive.
    ASSERT_EQ(UF_OBJ_delete_object(dim), 0);
    EXPECT_EQ(UF_DRF_ask_dim_reference_type(dim, &reference), NX_status_bad_tag);
    EXPECT_EQ(UF_DRF_ask_dimension_text(dim, NULL_TAG, &count, &lines), NX_status_bad_tag);
}

} // namespace
