// Text and GD&T dimension2s as NX labels and GD&T symbols: the refusals that send them to an
// assorted parts dimension (limits, terminator symbols, vertical and surface reference leaders,
// blank texts) without writing anything, the object made on its drawing less the drawing's
// corner, the model text made in its own plane with the WCS given back, colour and name; and the
// fallback that keeps the frames as NX text frames in an assorted parts dimension.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/framed_assorted_dimension.h"
#include "nx/write/frames/labels.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_labels.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using quillon_test::add_graphics;
using quillon_test::add_symbol;
using quillon_test::line_of;
using writer_test::has;

// Goes into the drawing record and, as realm_id, into the header of each drawing dimension2, which
// ties the texts to that sheet.
constexpr int SHEET_NUMBER = 3;
// The two offsets differ, so an exchange of x and y would show: a text at (60, 45) must come out
// at (50, 25).
constexpr double CORNER_X = 10, CORNER_Y = 20;
// A quarter turn in radians, given as the base angle of a text that runs upwards.
constexpr double VERTICAL = 1.570796;
// A COLOUR kind the colour map does not know: mapped, it is NX colour 2.
constexpr int UNKNOWN_COLOUR_KIND = 2;
// Differs from the mapped colour, so a test can tell whether a writer went by the kind or by the
// value.
constexpr int RAW_COLOUR = 150;
constexpr int GDT_FLATNESS = 151; // a GD&T characteristic symbol

// The variables that the tests here set. They are cleared both before and after each test, because
// a failed ASSERT leaves a test before its own unsetenv is reached.
const char* const own_variables[] = {
    "KWL_MAX_NUM_LABEL_LEADERS", "KWL_MAX_NUM_FRAMES", "KWL_NO_VERT_LABEL_LEADERS",
    "KWL_PRINT_DIM2_LABEL",      "KWL_DEBUG",          "KWL_NOPREPROCESS_LABEL"};

// Leaders and frame lines are the same kind of line graphics; the role alone decides which limit
// and which refusal a line counts towards.
GCO_Dim2_Graphics* leader(double x0, double y0, double x1, double y1)
{
    return line_of(x0, y0, x1, y1, DIM2_ROLE_LEADER);
}

GCO_Dim2_Graphics* frame(double x0, double y0, double x1, double y1)
{
    return line_of(x0, y0, x1, y1, DIM2_ROLE_FRAME);
}

// The n lines of a box from (50, 40) to (70, 50): 4 sides, a fifth line dividing it.
void add_box(GCO_Dimension2* d, int lines)
{
    // The order matters: the first four close the box and the fifth splits it at x 60. Callers ask
    // for 4 or 5 because the surface reference refusal depends on that count; more than 5 would
    // run past the table.
    const double sides[5][4] = {
        {50, 40, 70, 40}, {70, 40, 70, 50}, {70, 50, 50, 50}, {50, 50, 50, 40}, {60, 40, 60, 50}};
    for (int k = 0; k < lines; ++k)
        add_graphics(d, frame(sides[k][0], sides[k][1], sides[k][2], sides[k][3]));
}

int count_of(tag_t part, int type)
{
    int n = 0;
    // NULL_TAG starts the cycle and its return ends it. An error code ends it as well, giving the
    // count so far.
    for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG;) ++n;
    return n;
}

// Holds the slots, the drawing and the dimension2s that the two writers work on. A test of a
// drawing label calls sheet() first, since write() passes sheet_ on; the model tests call the
// writers directly with -1 for the drawing.
class Label_Writer : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        // Done ahead of the base set-up, so that limits inherited from the shell have no part in
        // what it prepares.
        for (const char* v : own_variables) unsetenv(v);
        Writer_Test::SetUp();
    }
    void TearDown() override
    {
        Writer_Test::TearDown();
        for (const char* v : own_variables) unsetenv(v);
        // Read again only after the variables are gone; otherwise settings taken from this test's
        // environment would stay in force for the next one.
        read_nx_write_environment();
    }

    // The drawing slot (lower left corner at CORNER), its NX drawing open.
    int sheet()
    {
        sheet_ = add(GCO_DRAWING, create_drawing(GCO_DRAWING_FULL, "sheet_1", SHEET_NUMBER, 1.0,
                                                 CORNER_X, CORNER_Y, 430.0, 302.0, 1.0, 0, nullptr,
                                                 0, nullptr, 0, nullptr, 0, 0));
        tag_t drawing = NULL_TAG;
        EXPECT_EQ(nx_create_drawing("SHEET_1", &drawing), 0);
        EXPECT_EQ(UF_DRAW_open_drawing(drawing), 0);
        // Links the slot to the open NX drawing: the slot carries the tag as a signed number,
        // hence the cast.
        slot(sheet_).tg_id = static_cast<int32_t>(drawing);
        return sheet_;
    }

    // A drawing text dimension2 with one text at (60, 45) at the angle, its one sub-text of the
    // characters there (absolute, as the frame split needs it).
    int label(double base_angle = 0, std::initializer_list<int32_t> chars = {'A'})
    {
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = DIM2_TEXT;
        d->associative = DRAFT_NO;
        // The text and its sub-text share the place (60, 45), so the expected origin is the same
        // whichever of the two the writer goes by.
        Gco_char_block2* b = quillon_test::add_block(d, 60, 45, 0);
        b->params.base_angle = base_angle;
        GCO_Dim2_Subtext* s = quillon_test::add_subtext(b, chars);
        // Marks the origin as a place on the sheet; a relative one would be counted from the
        // text's own origin.
        s->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
        s->origin = {60, 45};
        s->nline = 1;
        s->params.height = 2.5;
        s->params.line_spacing = 2.0;
        // From here on the record belongs to the block, and tests reach it through its slot. It is
        // still open to change, which is how they add leaders, frames and symbols before writing.
        const int id = add(GCO_DIMENSION2, d);
        // Labels start out as drawing labels; the model tests overwrite the realm afterwards.
        slot(id).header->realm = GCO_REALM_DRAWING;
        slot(id).header->realm_id = SHEET_NUMBER;
        return id;
    }
    // The cast is unchecked, so the id must come from label() or feature_control_frame(), not from
    // sheet().
    GCO_Dimension2* record(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }

    // A feature control frame drawn by lines: a box x 10..40, y 0..10 with separators at x 20
    // and 30 (and its edges), cells of a GD&T symbol, "0.1" and "A", text 0 framed by every
    // line ("Use graphics"). Inconsistent: a box of two rows (separators at 20 and 30 above, 25
    // below) whose five cells all lie on its top row, which the frame analysis cannot read.
    int feature_control_frame(bool inconsistent = false)
    {
        struct Cell {
            std::vector<int32_t> chars;
            double x, y;
        };
        std::vector<std::array<double, 4>> lines;
        std::vector<Cell> cells;
        if (!inconsistent) {
            lines = {{10, 0, 40, 0}, {10, 10, 40, 10}};
            // Two horizontals and four verticals make the six lines that later tests count. Each
            // cell starts 1.5 to the right of its left separator, at half the height of the box.
            for (double x : {10.0, 20.0, 30.0, 40.0}) lines.push_back({x, 0, x, 10});
            cells = {{{GDT_FLATNESS}, 11.5, 5}, {{'0', '.', '1'}, 21.5, 5}, {{'A'}, 31.5, 5}};
        } else {
            // Ten lines here: three horizontals, four verticals in the upper row and three in the
            // lower. The cells of the lower row are given y 15 rather than 5, so B falls on the
            // very place of the first cell.
            for (double y : {0.0, 10.0, 20.0}) lines.push_back({10, y, 40, y});
            for (double x : {10.0, 20.0, 30.0, 40.0}) lines.push_back({x, 10, x, 20});
            for (double x : {10.0, 25.0, 40.0}) lines.push_back({x, 0, x, 10});
            cells = {{{GDT_FLATNESS}, 11.5, 15},
                     {{'0', '.', '1'}, 21.5, 15},
                     {{'A'}, 31.5, 15},
                     {{'B'}, 11.5, 15},
                     {{'0', '.', '2'}, 26.5, 15}};
        }
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = DIM2_GDT;
        d->associative = DRAFT_NO;
        // The graphics come before the frame is made, because the frame lists them by index and
        // takes their final count.
        for (const auto& l : lines) add_graphics(d, frame(l[0], l[1], l[2], l[3]));
        for (const Cell& c : cells) {
            Gco_char_block2* b = quillon_test::add_block(d, 0, 0, 0);
            b->text_type = TEXT_KIND_VALUE;
            GCO_Dim2_Subtext* st = quillon_test::add_subtext(b, {});
            // The sub-text is made with no characters and its array then replaced, so the old
            // array is freed first. The new one has one element more than nchars, left at zero as
            // the end mark.
            std::free(st->string->gco_chars);
            st->string->nchars = static_cast<int32_t>(c.chars.size());
            st->string->gco_chars = quillon_test::zeroed_array<int32_t>(c.chars.size() + 1);
            for (size_t k = 0; k < c.chars.size(); ++k) st->string->gco_chars[k] = c.chars[k];
            st->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
            st->origin = {c.x, c.y};
            st->nline = 1;
            st->params.width = 2.5;
            st->params.height = 3.5;
            st->params.line_spacing = 1.0;
        }
        GCO_Text_Frame* f = quillon_test::zeroed_array<GCO_Text_Frame>();
        f->type = TEXT_FRAME_USE_GRAPHICS;
        f->height = 10;
        // The frame takes in every line of the dimension, separators too: for the readable box the
        // indices are 0 to 5. It hangs on text 0 alone, although its lines enclose the cells of
        // the other texts as well.
        f->ngraphics = d->ngraphics;
        f->graphics = quillon_test::zeroed_array<int32_t>(d->ngraphics);
        for (int g = 0; g < d->ngraphics; ++g) f->graphics[g] = g;
        d->text[0]->frame = f;
        const int id = add(GCO_DIMENSION2, d);
        slot(id).header->realm = GCO_REALM_DRAWING;
        slot(id).header->realm_id = SHEET_NUMBER;
        return id;
    }

    // One entry for both writers, so that a test can send the same record through the label and
    // then through the framed fallback.
    int write(int id, tag_t* tag, bool framed = false)
    {
        return framed ? wr_label_non_assoc_dim2_ug(slots(), block_.num_ents, id, sheet_, tag)
                      : wr_label_ug(slots(), block_.num_ents, id, sheet_, tag);
    }

    // Stays -1, meaning no drawing, until sheet() has run.
    int sheet_ = -1;
};

// ---- the refusals: -1, nothing written, the write status as it was

TEST_F(Label_Writer, RefusedLabelsWriteNothing)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> variables;
        double angle;
        std::function<void(GCO_Dimension2*)> build;
        std::initializer_list<int32_t> chars;
        // The message tells which refusal was met; the result -1 alone would be the same for every
        // case.
        const char* said;
    } cases[] = {
        {"3 leaders, at most 2.9",
         {{"KWL_MAX_NUM_LABEL_LEADERS", "2.9"}},
         0,
         [](GCO_Dimension2* d) {
             // The limit 2.9 counts as 2, so three leaders are one too many. They start at y 0, 1
             // and 2 and meet at (50, 40).
             for (int k = 0; k < 3; ++k) add_graphics(d, leader(0, k, 50, 40));
         },
         {'A'},
         "<DIM_INFO> - No. of leaders (3) is > max specified (2)\n"},
        {"a limit that reads as no number is 0",
         {{"KWL_MAX_NUM_LABEL_LEADERS", "nan"}},
         0,
         [](GCO_Dimension2* d) { add_graphics(d, leader(0, 0, 50, 40)); },
         {'A'},
         "<DIM_INFO> - No. of leaders (1) is > max specified (0)\n"},
        {"5 frame lines, at most 4",
         {{"KWL_MAX_NUM_FRAMES", "4"}},
         0,
         [](GCO_Dimension2* d) { add_box(d, 5); },
         {'A'},
         "<DIM_INFO> - No. of frames (5) is > max specified (4)\n"},
        {"two terminator symbols",
         {},
         0,
         [](GCO_Dimension2* d) {
             add_symbol(d, 1, 0, 5, 6);
             add_symbol(d, 1, 0, 7, 8);
         },
         {'A'},
         "<DIM_INFO> - No. of termination symbols (2) indicates non-standard label\n"},
        {"vertical leaders on horizontal text",
         {},
         0,
         [](GCO_Dimension2* d) {
             // The leader keeps x 30 from end to end, which makes it vertical. The box matters
             // too: without frame lines such a leader is accepted.
             add_box(d, 4);
             add_graphics(d, leader(30, 0, 30, 40));
         },
         {'A'},
         "<DIM_INFO> - Label with vertical leaders => Assorted Parts\n"},
        {"vertical leaders at 90 degrees with KWL_NO_VERT_LABEL_LEADERS",
         {{"KWL_NO_VERT_LABEL_LEADERS", "1"}},
         VERTICAL,
         [](GCO_Dimension2* d) {
             // At this angle the text runs along the leader and would be accepted; here the
             // variable alone brings about the refusal.
             add_box(d, 4);
             add_graphics(d, leader(30, 0, 30, 40));
         },
         {'A'},
         "<DIM_INFO> - Label with vertical leaders => Assorted Parts\n"},
        {"horizontal leaders with 4 frame lines",
         {},
         0,
         [](GCO_Dimension2* d) {
             // The leader runs along y 45 and meets the left side of the box at half its height.
             // Together with exactly four frame lines this is taken for a surface reference
             // symbol.
             add_box(d, 4);
             add_graphics(d, leader(0, 45, 50, 45));
         },
         {'A'},
         "<DIM_INFO> - Surface Reference symbol ? => Assorted Parts\n"},
        {"blanks only",
         {},
         0,
         [](GCO_Dimension2* d) { add_graphics(d, leader(0, 0, 50, 40)); },
         {' ', ' '},
         "<DIM_INFO> - No text in label\n"},
    };
    sheet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_env("KWL_DEBUG", "1");
        for (const auto& [name, value] : c.variables) set_env(name, value);
        const int id = label(c.angle, c.chars);
        c.build(record(id));
        // Tag and result start at values a refusal must change, so an early return that left them
        // alone would be noticed.
        tag_t tag = 1;
        int result = 0;
        const std::string said = messages([&] { result = write(id, &tag); });
        EXPECT_EQ(result, -1);
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_TRUE(has(said, c.said)) << said;
        // Counted over the whole part and not as a difference: the cases share one sheet, so a
        // single label made by any earlier case would show here too.
        EXPECT_EQ(count_of(part_, UF_drafting_entity_type), 0);
        // A refusal is an ordinary answer that sends the dimension to the fallback, so it must not
        // mark the run as failed.
        EXPECT_EQ(run_status.write_status, 0);
        // Cleared within the loop, or a limit set for one case would refuse the dimensions of the
        // next for the wrong reason.
        for (const auto& v : c.variables) unsetenv(v.first);
    }
}

// The edges of the refusals: each is made a label.
TEST_F(Label_Writer, LabelsAtTheEdgesOfTheRefusalsAreMade)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> variables;
        double angle;
        std::function<void(GCO_Dimension2*)> build;
    } cases[] = {
        {"2 leaders, at most 2.9",
         {{"KWL_MAX_NUM_LABEL_LEADERS", "2.9"}},
         0,
         [](GCO_Dimension2* d) {
             // Two leaders against a limit of 2: the refusal needs more than the limit, so
             // equality passes.
             for (int k = 0; k < 2; ++k) add_graphics(d, leader(0, k, 50, 40));
         }},
        {"one terminator symbol", {}, 0, [](GCO_Dimension2* d) { add_symbol(d, 1, 0, 5, 6); }},
        {"vertical leaders at 90 degrees",
         {},
         VERTICAL,
         [](GCO_Dimension2* d) {
             // The same box and leader as in the refused case, but the text is turned by 90
             // degrees and the variable is not set.
             add_box(d, 4);
             add_graphics(d, leader(30, 0, 30, 40));
         }},
        {"vertical leaders without frame lines",
         {{"KWL_NO_VERT_LABEL_LEADERS", "1"}},
         0,
         [](GCO_Dimension2* d) { add_graphics(d, leader(30, 0, 30, 40)); }},
        {"horizontal leaders with 5 frame lines",
         {},
         0,
         [](GCO_Dimension2* d) {
             // The fifth line divides the box, and the horizontal leader no longer reads as a
             // surface reference. With four lines the same leader is refused.
             add_box(d, 5);
             add_graphics(d, leader(0, 45, 50, 45));
         }},
    };
    sheet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, value] : c.variables) set_env(name, value);
        const int id = label(c.angle);
        c.build(record(id));
        tag_t tag = NULL_TAG;
        const std::string said = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
        ASSERT_NE(tag, NULL_TAG) << said;
        Nx_Label_Data read;
        ASSERT_EQ(nx_ask_label(tag, &read), 0);
        // Four of the cases have a leader and the one with just a symbol has no frame lines, so
        // none of them falls to the GD&T symbol that a framed text without leader becomes.
        EXPECT_EQ(read.subtype, UF_draft_label_subtype);
        for (const auto& v : c.variables) unsetenv(v.first);
    }
    EXPECT_EQ(run_status.write_status, 0);
}

// ---- what is made and where

// A slot that holds no dimension2 is an error of the caller's: -1, the write status set.
TEST_F(Label_Writer, ASlotThatIsNoDimension2IsAnError)
{
    sheet();
    for (bool framed : {false, true}) {
        SCOPED_TRACE(framed ? "framed fallback" : "label");
        // Set back on each pass, so the second writer has to set the status itself and cannot
        // profit from the first.
        run_status.write_status = 0;
        tag_t tag = 1;
        // The drawing's own slot is passed as the dimension: a slot in use, but with a record of
        // another type.
        const std::string said = messages([&] { EXPECT_EQ(write(sheet_, &tag, framed), -1); });
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_TRUE(has(said, "is not a dimension2 to write\n")) << said;
        // Unlike a refusal, which also returns -1, this sets the write status; the status is what
        // tells the two apart.
        EXPECT_EQ(run_status.write_status, 1);
    }
}

TEST_F(Label_Writer, ADrawingLabelIsPlacedLessTheDrawingCorner)
{
    sheet();
    const int id = label();
    // A leader and no frame lines: a plain label. The frame lines without a leader in the next
    // test give the other subtype.
    add_graphics(record(id), leader(0, 0, 50, 40));
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, &tag), 0);
    Nx_Label_Data read;
    ASSERT_EQ(nx_ask_label(tag, &read), 0);
    EXPECT_EQ(read.subtype, UF_draft_label_subtype);
    EXPECT_EQ(read.origin[0], 50); // 60 - 10
    EXPECT_EQ(read.origin[1], 25); // 45 - 20
    // (0, 0) lies farther from the text than (50, 40): the leader ends there.
    EXPECT_EQ(read.model_position[0], -10);
    // The leader's end is shifted by the drawing's corner just as the text is: 0 - 10 and 0 - 20.
    EXPECT_EQ(read.model_position[1], -20);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_NE(read.rows[0].find('A'), std::string::npos) << read.rows[0];
}

TEST_F(Label_Writer, AFramedTextWithoutLeaderIsAGdtSymbol)
{
    sheet();
    const int id = label();
    // Four frame lines would refuse a text with a horizontal leader, but with no leader at all
    // they turn it into a GD&T symbol.
    add_box(record(id), 4);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, &tag), 0);
    Nx_Label_Data read;
    ASSERT_EQ(nx_ask_label(tag, &read), 0);
    EXPECT_EQ(read.subtype, UF_draft_gdt_subtype);
    EXPECT_EQ(read.leader_type, NX_GDT_SYMBOL_LEADER_PLAIN);
    EXPECT_EQ(read.frame_corner, NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT);
    EXPECT_EQ(read.origin[0], 50);
    EXPECT_EQ(read.origin[1], 25);
}

TEST_F(Label_Writer, TheTagNamesTheLabelAndTheColourMapsItsKind)
{
    struct Case {
        const char* what;
        const char* tag_text; // null: no TAG
        std::string name;     // "ENT": the default, ENT<tag>
        bool framed;
        int colour;
    } cases[] = {
        {"a blank in the tag", "A B", "A_B", false, NX_COLOUR_UNKNOWN_KIND},
        {"no tag", nullptr, "ENT", false, NX_COLOUR_UNKNOWN_KIND},
        {"the framed fallback keeps the value", "A B", "A_B", true, RAW_COLOUR},
    };
    sheet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = label();
        add_graphics(record(id), leader(0, 0, 50, 40));
        // The fallback is given a box as well, since it is the writer for framed texts.
        if (c.framed) add_box(record(id), 4);
        // Kind and value lead to different colours on purpose: the label goes by the kind and gets
        // the map's answer for an unknown one, the fallback takes the value 150 as it stands.
        ASSERT_EQ(add_colour_attribute(slots(), id, UNKNOWN_COLOUR_KIND, RAW_COLOUR), 0);
        if (c.tag_text != nullptr) {
            ASSERT_EQ(add_tag_attribute(slots(), id, c.tag_text), 0);
        }
        tag_t tag = NULL_TAG;
        const std::string said = messages([&] { EXPECT_EQ(write(id, &tag, c.framed), 0); });
        ASSERT_NE(tag, NULL_TAG) << said;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        ASSERT_EQ(UF_OBJ_ask_name(tag, name), 0);
        // The default name holds the tag, which is known only after the write, so it cannot stand
        // in the table. In a given name the blank becomes an underscore.
        const std::string expected =
            c.name == "ENT" ? "ENT" + std::to_string(static_cast<int>(tag)) : c.name;
        EXPECT_EQ(std::string(name), expected);
        UF_OBJ_disp_props_t props;
        ASSERT_EQ(UF_OBJ_ask_display_properties(tag, &props), 0);
        EXPECT_EQ(props.color, c.colour);
    }
}

TEST_F(Label_Writer, AModelLabelIsMadeInItsPlaneAndTheWcsIsGivenBack)
{
    for (bool framed : {false, true}) {
        SCOPED_TRACE(framed ? "framed fallback" : "label");
        const int id = label();
        slot(id).header->realm = GCO_REALM_MODEL;
        add_graphics(record(id), leader(0, 0, 50, 40));
        if (framed) add_box(record(id), 4);
        // The text's plane turned a quarter about x.
        Mat3& m = record(id)->text[0]->orient;
        // The columns are the axes of the text. Starting from the identity, the second becomes (0,
        // 0, 1) and the third (0, -1, 0), while x stays: y then points along the model's z.
        m.m[1][1] = 0, m.m[2][2] = 0, m.m[2][1] = 1, m.m[1][2] = -1;
        tag_t before = NULL_TAG;
        ASSERT_EQ(UF_CSYS_ask_wcs(&before), 0);
        // Counted before the write, so the later comparison shows that the writer leaves no
        // coordinate system of its own in the part.
        const int systems = count_of(part_, UF_coordinate_system_type);
        tag_t tag = NULL_TAG;
        const std::string said = messages([&] {
            // Called directly and not through write(), with -1 for the drawing, as a model text
            // lies on no sheet.
            EXPECT_EQ(framed ? wr_label_non_assoc_dim2_ug(slots(), block_.num_ents, id, -1, &tag)
                             : wr_label_ug(slots(), block_.num_ents, id, -1, &tag),
                      0);
        });
        EXPECT_NE(tag, NULL_TAG) << said;
        tag_t after = NULL_TAG;
        ASSERT_EQ(UF_CSYS_ask_wcs(&after), 0);
        // The WCS must be the same object as before, not merely an equal one; whatever is written
        // next depends on it.
        EXPECT_EQ(after, before);
        EXPECT_EQ(count_of(part_, UF_coordinate_system_type), systems);
        tag_t drawing = 1;
        double matrix[9], origin[3];
        ASSERT_EQ(nx_ask_drafting_plane(tag, &drawing, matrix, origin), 0);
        // A label made in the model belongs to no drawing. The variable began as 1, so the null
        // has to come from the query.
        EXPECT_EQ(drawing, NULL_TAG);
        // The WCS it was made in: the text's plane, its y axis the model's z.
        EXPECT_EQ(matrix[3], 0);
        EXPECT_EQ(matrix[4], 0);
        EXPECT_EQ(matrix[5], 1);
    }
    EXPECT_EQ(run_status.write_status, 0);
}

// A model label whose WCS cannot be switched or given back ends at once, the write status set.
TEST_F(Label_Writer, WcsFailuresOfAModelLabelEndTheWrite)
{
    struct Case {
        const char* what;
        // The number after the @ picks the call that fails. The label switches the WCS twice,
        // first to the text's plane and then back, so @2 lets the label be made and fails on the
        // way back.
        const char* fault;
        const char* said;
        bool made; // the label exists (the failure came after it)
    } cases[] = {
        {"asking the WCS", "UF_CSYS_ask_wcs=ifail:947004@1", "Error 947004 asking WCS - ", false},
        {"setting the text's plane", "UF_CSYS_set_wcs=ifail:947004@1",
         "Error 947004 setting WCS - ", false},
        {"giving the WCS back", "UF_CSYS_set_wcs=ifail:947004@2", "Error 947004 setting WCS - ",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run_status.write_status = 0;
        const int id = label();
        slot(id).header->realm = GCO_REALM_MODEL;
        add_graphics(record(id), leader(0, 0, 50, 40));
        // Taken anew in each pass, after the dimension2 is built, because the label of an earlier
        // case would stay in the part.
        const int labels = count_of(part_, UF_drafting_entity_type);
        // Injected as the last step before the write, so the calls are counted from there and none
        // made while building the case uses up the fault.
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        tag_t tag = NULL_TAG;
        const std::string said =
            messages([&] { EXPECT_EQ(wr_label_ug(slots(), block_.num_ents, id, -1, &tag), -1); });
        // Cleared before the part is looked at, so that a fault still waiting cannot reach the
        // checks or the next case.
        nx_clear_faults();
        EXPECT_TRUE(has(said, c.said)) << said;
        EXPECT_EQ(run_status.write_status, 1);
        // In the last case the writer returns -1 although its label is in the part: a failed
        // result does not mean that nothing was made.
        EXPECT_EQ(count_of(part_, UF_drafting_entity_type), labels + (c.made ? 1 : 0));
    }
}

TEST_F(Label_Writer, TheDumpsFollowKwlPrintDim2Label)
{
    sheet();
    const int id = label();
    add_graphics(record(id), leader(0, 0, 50, 40));
    // Five lines and not four, since only the divided box keeps clear of the refusals that depend
    // on the frame lines. The box gives the frame limits (50, 40) to (70, 50) in the message.
    add_box(record(id), 5);
    set_env("KWL_DEBUG", "1");
    tag_t tag = NULL_TAG;
    const std::string quiet = messages([&] { write(id, &tag); });
    EXPECT_TRUE(
        has(quiet, "<DIM_INFO> - Frame min(50.000000,40.000000), max(70.000000,50.000000)\n"))
        << quiet;
    EXPECT_TRUE(
        has(quiet, "<DIM_INFO> - Leader min(0.000000,0.000000), max(50.000000,40.000000)\n"))
        << quiet;
    set_env("KWL_PRINT_DIM2_LABEL", "1");
    const std::string dumped = messages([&] { write(id, &tag); });
    // The same record is written a second time with KWL_DEBUG still set, so the longer output is
    // due to the added variable.
    EXPECT_GT(dumped.size(), quiet.size());
}

// Under the qex option a fake text becomes the label's value text, unless
// KWL_NOPREPROCESS_LABEL is set.
TEST_F(Label_Writer, TheQexOptionPreprocessesTheLabelText)
{
    sheet();
    // The order matters: the variable is set in the second pass and not taken back inside the
    // loop, so the pass without it has to come first.
    for (bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "KWL_NOPREPROCESS_LABEL" : "preprocessed");
        set_env("KWL_DEBUG", "1");
        if (skipped) set_env("KWL_NOPREPROCESS_LABEL", "1");
        nx_write_settings.qex = 1;
        const int id = label();
        record(id)->value_factor = 1.0;
        record(id)->text[0]->text_type = DIM2_TEXT_FAKE;
        add_graphics(record(id), leader(0, 0, 50, 40));
        tag_t tag = NULL_TAG;
        const std::string said = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
        EXPECT_NE(tag, NULL_TAG) << said;
        // Looks at the model's own record: preprocessing changes the text type there, where the
        // frame analysis further down works on a copy.
        EXPECT_EQ(record(id)->text[0]->text_type, skipped ? DIM2_TEXT_FAKE : TEXT_KIND_VALUE);
        // The message must appear exactly when preprocessing ran, so its absence is checked in the
        // skipped pass too.
        EXPECT_EQ(has(said, "<DIM_INFO> - Label preprocess text returns '"), !skipped) << said;
    }
}

// ---- frames drawn by graphics

TEST_F(Label_Writer, AFeatureControlFrameIsAnalysedOnACopyAndBecomesAFramedGdtSymbol)
{
    sheet();
    set_env("KWL_DEBUG", "1");
    const int id = feature_control_frame();
    tag_t tag = NULL_TAG;
    const std::string said = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    ASSERT_NE(tag, NULL_TAG) << said;
    EXPECT_TRUE(has(said, "<DEBUG> - Copy of label dim\n")) << said;
    EXPECT_TRUE(has(said, "<DEBUG> - new label type with frame graphics\n")) << said;
    Nx_Label_Data read;
    ASSERT_EQ(nx_ask_label(tag, &read), 0);
    // The dimension has frame lines and no leader, so the analysed frame becomes a GD&T symbol
    // like the plain box above.
    EXPECT_EQ(read.subtype, UF_draft_gdt_subtype);
    ASSERT_EQ(read.rows.size(), 1u);
    // One row: the frame opened, its cells separated, the frame closed.
    EXPECT_EQ(read.rows[0].rfind("<&70>", 0), 0u) << read.rows[0];
    EXPECT_NE(read.rows[0].find("0.1"), std::string::npos) << read.rows[0];
    // The closing code is five characters long, so the last five characters of the row are
    // compared.
    EXPECT_EQ(read.rows[0].substr(read.rows[0].size() - 5), "<&90>") << read.rows[0];
    // The model's record keeps its frame as it was: the analysis wrote on its copy.
    ASSERT_NE(record(id)->text[0]->frame, nullptr);
    // Two horizontals and four verticals. Had the analysis worked on the record itself, a later
    // write of the same dimension would start from a changed frame.
    EXPECT_EQ(record(id)->text[0]->frame->ngraphics, 6);
}

TEST_F(Label_Writer, AFrameTheAnalysisCannotReadRefusesBothWriters)
{
    sheet();
    for (bool framed : {false, true}) {
        SCOPED_TRACE(framed ? "framed fallback" : "label");
        // A new record for each writer, so that neither sees what the other may have done to it.
        const int id = feature_control_frame(true);
        tag_t tag = 1;
        const std::string said = messages([&] { EXPECT_EQ(write(id, &tag, framed), -1); });
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_TRUE(has(said, "Warning - num frame lines vs num lines of text inconsistent\n"))
            << said;
    }
    EXPECT_EQ(count_of(part_, UF_drafting_entity_type), 0);
    // Labels and dimensions are both counted, as the label writer would leave the first and the
    // fallback the second. The status stays 0 because this too is a refusal and not an error.
    EXPECT_EQ(count_of(part_, UF_dimension_type), 0);
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Label_Writer, TheFramedFallbackKeepsAnAnalysedFrameAsTextCodes)
{
    sheet();
    set_env("KWL_DEBUG", "1");
    const int id = feature_control_frame();
    tag_t tag = NULL_TAG;
    // The same control frame as for the label, sent straight to the fallback without a refusal
    // before it.
    const std::string said = messages([&] { EXPECT_EQ(write(id, &tag, true), 0); });
    ASSERT_NE(tag, NULL_TAG) << said;
    EXPECT_TRUE(has(said, "process_frame_text2_ug returns 1 lines of text\n")) << said;
    EXPECT_TRUE(has(said, "<DEBUG> - tot_ntext = 1\n")) << said;
    EXPECT_TRUE(has(said, "<DEBUG> - Dim in 'create_non_assoc_dim2_with_frame_ug'\n")) << said;
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    ASSERT_EQ(nx_ask_assorted_parts(tag, &arcs, &arrows, &lines, &texts), 0);
    EXPECT_EQ(lines.count, 0) << "the six frame lines are the text's frame codes";
    ASSERT_EQ(texts.count, 1);
    const std::string row = texts.strings[0];
    EXPECT_EQ(row.rfind("<&70>", 0), 0u) << row;
    // The row starts at the frame's left edge on the cells' line, less the drawing's corner.
    EXPECT_EQ(texts.data[0], 10 - CORNER_X);
    EXPECT_EQ(texts.data[1], 5 - CORNER_Y);
    nx_free_assorted_parts(&arcs, &arrows, &lines, &texts);
}

// ---- the fallback with framed texts

TEST_F(Label_Writer, TheFramedFallbackTakesWhatTheLabelRefuses)
{
    sheet();
    // One of several grounds for refusal in this dimension: two leaders against a limit of 1,
    // leaders that are vertical beside a box, two terminator symbols and a text of blanks only.
    set_env("KWL_MAX_NUM_LABEL_LEADERS", "1");
    const int id = label(0, {' '});
    add_box(record(id), 4);
    add_graphics(record(id), leader(30, 0, 30, 40));
    add_graphics(record(id), leader(31, 0, 31, 40));
    add_symbol(record(id), 1, 1, 30, 0);
    add_symbol(record(id), 1, 1, 31, 0);
    tag_t tag = NULL_TAG;
    // The refusal comes first on purpose: the record that goes to the fallback has already been
    // through the label writer, the order in which the two are meant to be used.
    ASSERT_EQ(write(id, &tag), -1);
    const std::string said = messages([&] { EXPECT_EQ(write(id, &tag, true), 0); });
    ASSERT_NE(tag, NULL_TAG) << said;
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    ASSERT_EQ(nx_ask_assorted_parts(tag, &arcs, &arrows, &lines, &texts), 0);
    // The two leaders, the frame left to the text's codes; two open arrows.
    EXPECT_EQ(lines.count, 2);
    EXPECT_EQ(arrows.count, 2);
    EXPECT_EQ(texts.count, 1);
    nx_free_assorted_parts(&arcs, &arrows, &lines, &texts);
    // The dimension was not associative before the two writes and must not be afterwards, as the
    // record stays in the model.
    EXPECT_EQ(record(id)->associative, DRAFT_NO);
}

} // namespace
