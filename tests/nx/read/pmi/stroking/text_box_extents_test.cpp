// An annotation's text box in the plane of a record's text 0: corners of a blank note's box
// (one cell 2.1 x 3.5) taken in by the orient and laid along the base angle; a box of no length
// kept without graphics and sized from sub-text 0 with them; records and objects refused, the
// failure reported only with debugging on.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/stroking/text_box_leaders.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

using Box = std::vector<double>;

class Text_Box_Extents : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        text_preferences(3.5, 0.6);
        d_ = create_dimension2(0);
        ASSERT_NE(d_, nullptr);
    }
    void TearDown() override
    {
        free_dimension2(&d_);
        Reader_Filter_Test::TearDown();
    }

    // Note texts of the size and aspect, gap 0.1 and line spacing 1.5.
    static void text_preferences(double size, double aspect)
    {
        int integers[NX_DRF_INTEGER_PREFERENCES] = {};
        double reals[NX_DRF_REAL_PREFERENCES] = {};
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
        reals[NX_NOTE_SIZE_REAL] = size;
        reals[NX_NOTE_ASPECT_REAL] = aspect;
        reals[NX_NOTE_GAP_REAL] = 0.1;
        reals[NX_NOTE_LINE_SPACING_REAL] = 1.5;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
    }
    // A note of one blank at (x, y, 0): its box's upper left (x, y + size).
    static tag_t blank_note(double x, double y)
    {
        std::string text = " ";
        char* lines[1] = {text.data()};
        const double origin[3] = {x, y, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(1, lines, origin, NX_NOTE_ORIENTATION_HORIZONTAL, &t), 0);
        return t;
    }
    // Text 0 of the orient and base angle, with one sub-text of 4 characters (height 2, width
    // 1.5, line spacing 1.25, character spacing 1.1) unless told none.
    void add_text(const Mat3& orient, double base_angle, bool subtext = true)
    {
        Gco_char_block2* block = create_dim2_text(0);
        ASSERT_NE(block, nullptr);
        block->orient = orient;
        block->params.base_angle = base_angle;
        if (subtext) {
            block->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
            GCO_Dim2_Subtext* s = create_dim2_subtext(0);
            s->string->nchars = 4;
            s->string->gco_chars = static_cast<int32_t*>(gco_calloc(4, sizeof(int32_t)));
            s->params = {};
            s->params.height = 2;
            s->params.width = 1.5;
            s->params.line_spacing = 1.25;
            s->params.inter_char_spacing = 1.1;
            block->stxt[0] = s;
            block->nstxt = 1;
        }
        d_->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        d_->text[0] = block;
        d_->ntext = 1;
    }
    void add_graphic()
    {
        d_->graphics = static_cast<GCO_Dim2_Graphics**>(gco_calloc(1, sizeof(GCO_Dim2_Graphics*)));
        d_->graphics[0] = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
        d_->ngraphics = 1;
    }
    Box extents(tag_t annotation, int expected = 0)
    {
        double e[TEXT_BOX_VALUES] = {};
        EXPECT_EQ(get_annotation_extenst(annotation, d_, e), expected);
        return Box(e, e + TEXT_BOX_VALUES);
    }
    static void expect_box(const Box& got, const Box& want)
    {
        for (int i = 0; i < TEXT_BOX_VALUES; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
    }

    GCO_Dimension2* d_ = nullptr;
};

const Mat3 kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Plane axes (columns): x along model y, y along model -x.
const Mat3 kQuarterTurn = {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};

TEST_F(Text_Box_Extents, TheCornersLieInTheTextPlaneAlongTheBaseAngle)
{
    const tag_t note = blank_note(5, 7); // upper left (5, 10.5), length 2.1, height 3.5
    add_text(kIdentity, 0);
    // Lower left, lower right, upper left, upper right.
    std::string log;
    log = messages([&] { expect_box(extents(note), {5, 7, 7.1, 7, 5, 10.5, 7.1, 10.5}); });
    EXPECT_TRUE(has(log, "INFO : text box origin (5.000000 10.500000 0.000000), box_height = "
                         "3.500000, box_length = 2.100000\n"))
        << log;
    // The upper left (5, 10.5) in the turned plane is (10.5, -5); the length runs along +y
    // there, the height along +x.
    free_dimension2_text(&d_->text[0]);
    gco_free(d_->text);
    d_->text = nullptr;
    d_->ntext = 0;
    add_text(kQuarterTurn, std::numbers::pi / 2);
    expect_box(extents(note), {14, -5, 14, -2.9, 10.5, -5, 10.5, -2.9});
}

TEST_F(Text_Box_Extents, ANoteInItsOwnPlaneGivesItsPlaneCorners)
{
    const double origin[3] = {2, 3, 4};
    std::string text = " ";
    char* lines[1] = {text.data()};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(1, lines, origin, NX_NOTE_ORIENTATION_HORIZONTAL, &note), 0);
    // Rows X = (0, 1, 0), Y = (0, 0, 1), Z = (1, 0, 0); the record's orient has them as columns.
    const double rows[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    tag_t matrix = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(note, matrix), 0);
    add_text(Mat3{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}, 0);
    expect_box(extents(note), {2, 3, 4.1, 3, 2, 6.5, 4.1, 6.5});
}

TEST_F(Text_Box_Extents, ABoxOfNoLengthIsSizedFromTheSubTextOnlyWithGraphics)
{
    text_preferences(3.5, 1e-7); // a blank 3.5e-7 long
    const tag_t note = blank_note(0, 0);
    add_text(kIdentity, 0);
    // No graphics: kept as NX gives it.
    expect_box(extents(note), {0, 0, 3.5e-7, 0, 0, 3.5, 3.5e-7, 3.5});
    // With graphics: height 2 x 1.25 = 2.5, length 4 x 1.5 x 1.1 = 6.6 from the same corner.
    add_graphic();
    expect_box(extents(note), {0, 1, 6.6, 1, 0, 3.5, 6.6, 3.5});
    // Nor height: both rebuilt.
    text_preferences(1e-7, 1);
    const tag_t tiny = blank_note(0, 0);
    expect_box(extents(tiny), {0, -2.5 + 1e-7, 6.6, -2.5 + 1e-7, 0, 1e-7, 6.6, 1e-7});
    // A sub-text that gives no size either: none.
    d_->text[0]->stxt[0]->params.width = 0;
    extents(note, -1);
    d_->text[0]->nstxt = 0;
    extents(note, -1);
    d_->text[0]->nstxt = 1; // freed with the record
}

TEST_F(Text_Box_Extents, RecordsWithoutTextAndObjectsWithoutBoxAreRefused)
{
    const tag_t note = blank_note(0, 0);
    extents(note, -1); // no text
    double e[TEXT_BOX_VALUES];
    EXPECT_EQ(get_annotation_extenst(note, nullptr, e), -1);
    add_text(kIdentity, 0, false);
    // A point has no text box; the failure is reported only when debugging.
    const tag_t p = line(0, 0, 0, 1, 0, 0);
    progress_log.debug_on = 0;
    std::string log = messages([&] { extents(p, -1); });
    EXPECT_FALSE(has(log, "calling UF_DRF_ask_annotation_text_box")) << log;
    progress_log.debug_on = 1;
    log = messages([&] { extents(p, -1); });
    EXPECT_TRUE(has(log, "ERROR : calling UF_DRF_ask_annotation_text_box (get_annotation_extenst)"))
        << log;
    // Without graphics a record needs no sub-text.
    expect_box(extents(note), {0, 0, 2.1, 0, 0, 3.5, 2.1, 3.5});
}

} // namespace
