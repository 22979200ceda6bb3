// The assorted parts dimension that keeps a label's frames as NX text frames: symbols as arrows
// (their own graphics not drawn again), frame graphics left out and separators kept, arcs
// turned to follow their start by at most a turn (hostile angles finish, a non-finite one
// skipped), every piece less the drawing's corner, the texts as the frame split's rows, and no
// object without a text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/framed_assorted_dimension.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using quillon_test::add_graphics;
using quillon_test::add_symbol;
using quillon_test::arc_of;
using quillon_test::int_array;
using quillon_test::line_of;
using writer_test::has;

constexpr double PI = std::numbers::pi;
constexpr double DEG = PI / 180;

// What was read back from NX, one inner vector per piece. An arc has five numbers, with its centre
// at 0 and 1, its start at 3 and its end at 4; an arrow has x, y and an angle in radians; a line
// has x0, y0, x1, y1; a text has its origin. The arrow_types and strings run parallel to arrows
// and texts.
struct Pieces {
    std::vector<std::vector<double>> arcs, arrows, lines, texts;
    std::vector<int> arrow_types;
    std::vector<std::string> strings;
};

// Unpacks the flat arrays that NX returns into one vector per piece, so that a test can compare a
// whole piece at once.
Pieces pieces_of(tag_t tag)
{
    Pieces p;
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    EXPECT_EQ(nx_ask_assorted_parts(tag, &arcs, &arrows, &lines, &texts), 0);
    // Arc k takes five doubles from 5 * k on, so the second arc is at 5 to 9; arrows step by 3 and
    // texts by 2 in the same way.
    for (int k = 0; k < arcs.count; ++k)
        p.arcs.emplace_back(arcs.data + 5 * k, arcs.data + 5 * k + 5);
    for (int k = 0; k < arrows.count; ++k) {
        p.arrow_types.push_back(arrows.types[k]);
        p.arrows.emplace_back(arrows.data + 3 * k, arrows.data + 3 * k + 3);
    }
    // Runs on across all lines and is not reset, because the segments of all lines lie end to end.
    // A line of two segments followed by one of one gives segments 0, 1 and 2, at offsets 0, 4 and
    // 8. The size of p.lines is thus a count of segments.
    int segment = 0;
    for (int k = 0; k < lines.count; ++k)
        for (int n = 0; n < lines.segments[k]; ++n, ++segment)
            p.lines.emplace_back(lines.data + 4 * segment, lines.data + 4 * segment + 4);
    for (int k = 0; k < texts.count; ++k) {
        p.strings.emplace_back(texts.strings[k]);
        p.texts.emplace_back(texts.data + 2 * k, texts.data + 2 * k + 2);
    }
    // Comes after the copying above: the arrays belong to NX, and the vectors and strings in p
    // must not point into them.
    nx_free_assorted_parts(&arcs, &arrows, &lines, &texts);
    return p;
}

class Framed_Assorted : public writer_test::Writer_Test {
protected:
    // A drawing slot whose lower left corner is (x, y).
    int sheet(double x, double y)
    {
        // Only x and y vary between the tests; they are the corner that the writer takes off every
        // piece.
        const int id =
            add(GCO_DRAWING, create_drawing(GCO_DRAWING_FULL, "sheet_1", 1, 1.0, x, y, 430.0, 302.0,
                                            1.0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0));
        tag_t drawing = NULL_TAG;
        EXPECT_EQ(nx_create_drawing("SHEET_1", &drawing), 0);
        EXPECT_EQ(UF_DRAW_open_drawing(drawing), 0);
        // Ties the record to the NX drawing just opened. The tests pass the slot id to create, not
        // this tag.
        slot(id).tg_id = static_cast<int32_t>(drawing);
        return id;
    }
    // A text dimension2 with one absolute sub-text "A" at (x, y), or no text.
    int dimension(bool with_text = true, double x = 120, double y = 80)
    {
        // Starts out associative, so that a test can see the writer turn the record to DRAFT_NO.
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = DIM2_TEXT;
        d->associative = DRAFT_YES;
        if (with_text) {
            Gco_char_block2* b = quillon_test::add_block(d, x, y, 0);
            GCO_Dim2_Subtext* s = quillon_test::add_subtext(b, {'A'});
            s->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
            s->origin = {x, y};
            s->nline = 1;
            // The line pitch is height times spacing, here 3.5 * 2.0 = 7. With one sub-text it
            // does not matter; the blank row test lowers the height to get a pitch of 5.
            s->params.height = 3.5;
            s->params.line_spacing = 2.0;
        }
        const int id = add(GCO_DIMENSION2, d);
        slot(id).header->realm = GCO_REALM_DRAWING;
        return id;
    }
    // The cast is unchecked, so the id must be one that dimension() returned. The slot keeps the
    // record.
    GCO_Dimension2* record(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }

    // Runs the writer inside messages() so that its log can be checked, and returns the writer's
    // own result. A drawing of -1 means none, and then coordinates come out as they went in. The
    // log is handed over only when said is given.
    int create(int id, int drawing, tag_t* tag, std::string* said = nullptr)
    {
        int result = 0;
        const std::string log = messages([&] {
            result = create_non_assoc_dim2_with_frame_ug(slots(), block_.num_ents, id, drawing,
                                                         nullptr, 'y', FRAME_KIND_NONE, 0, tag);
        });
        if (said != nullptr) *said = log;
        return result;
    }
    static constexpr int FRAME_KIND_NONE = 0;
};

TEST_F(Framed_Assorted, AClosedArrowLandsLessTheCornerAndItsGraphicsAreNotDrawn)
{
    const int drawing = sheet(5, 2);
    const int id = dimension();
    GCO_Dimension2* d = record(id);
    add_graphics(d, line_of(105, 52, 103, 53)); // drawn by the arrow
    add_graphics(d, line_of(105, 52, 103, 51)); // drawn by the arrow
    add_graphics(d, line_of(105, 52, 105, 10)); // the arrow's leader
    // The tip (105, 52) less the corner (5, 2) must land at (100, 50).
    GCO_Dim2_Term_Symbol* s = add_symbol(d, 1, 0, 105, 52);
    // In degrees, while NX gets radians: 90 comes back as PI / 2.
    s->angle = 90;
    s->ngraphics = 2;
    // Indices into the dimension's graphics. Entries 0 and 1 are claimed by the symbol, so entry 2
    // alone is left to become a line, from (100, 50) to (100, 8).
    s->graphics = int_array({0, 1});
    tag_t tag = NULL_TAG;
    std::string said;
    ASSERT_EQ(create(id, drawing, &tag, &said), 0) << said;
    const Pieces p = pieces_of(tag);
    ASSERT_EQ(p.arrows.size(), 1u);
    EXPECT_EQ(p.arrow_types[0], NX_ARROWHEAD_CLOSED);
    EXPECT_EQ(p.arrows[0][0], 100);
    EXPECT_EQ(p.arrows[0][1], 50);
    EXPECT_NEAR(p.arrows[0][2], PI / 2, 1e-15);
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.lines[0], (std::vector<double>{100, 50, 100, 8}));
    // The writer changes the store's record itself, not just the NX object.
    EXPECT_EQ(d->associative, DRAFT_NO);
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Framed_Assorted, ArcsFollowTheirStartByAtMostATurn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An expected end of NaN means that the end is only checked to lie within a turn of the start.
    // In the first case 10 degrees lies before 350, so a turn is added and the end is 370. In the
    // second the sweep of 3 pi is cut to 2 pi, not reduced to the remainder pi.
    struct Case {
        const char* what;
        double start, end;
        bool made;       // among the arcs
        double expected; // its end
    } cases[] = {
        {"350 to 10 degrees", 350 * DEG, 10 * DEG, true, 10 * DEG + 2 * PI},
        {"3 pi long: a full circle", 0.5, 0.5 + 3 * PI, true, 0.5 + 2 * PI},
        {"an end of 1e300: a full circle", 1.0, 1e300, true, 1.0 + 2 * PI},
        {"an end of -1e300 ends within a turn", 1.0, -1e300, true, std::nan("")},
        {"a NaN end is skipped", 1.0, nan, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The status is sticky across calls, so each case starts from 0 to be judged on its own.
        run_status.write_status = 0;
        // The dimension brings its text "A", so an object is made even in the case whose only arc
        // is skipped.
        const int id = dimension();
        add_graphics(record(id), arc_of(120, 90, 4, c.start, c.end));
        tag_t tag = NULL_TAG;
        std::string said;
        ASSERT_EQ(create(id, -1, &tag, &said), 0) << said;
        const Pieces p = pieces_of(tag);
        ASSERT_EQ(p.arcs.size(), c.made ? 1u : 0u);
        // A skipped arc marks the run with status 1, although create still returns 0.
        EXPECT_EQ(run_status.write_status, c.made ? 0 : 1);
        if (!c.made) {
            EXPECT_TRUE(has(said, "values that are not finite - skipped\n")) << said;
            continue;
        }
        // Compared exactly: the end is moved, never the start.
        EXPECT_EQ(p.arcs[0][3], c.start);
        // Near 1e300 neighbouring doubles are much further apart than a turn, so no exact end can
        // be expected, only the range.
        if (std::isnan(c.expected)) {
            EXPECT_GE(p.arcs[0][4], c.start);
            EXPECT_LE(p.arcs[0][4], c.start + 2 * PI);
        } else {
            EXPECT_NEAR(p.arcs[0][4], c.expected, 1e-12);
        }
    }
}

TEST_F(Framed_Assorted, FramesAreLeftToTheTextsAndOtherGraphicsKept)
{
    const int id = dimension();
    GCO_Dimension2* d = record(id);
    // Frame role, so it must not come out as a line; only the separator does.
    add_graphics(d, line_of(110, 75, 130, 75, DIM2_ROLE_FRAME));
    GCO_Dim2_Graphics* frame_arc = arc_of(120, 80, 10, 0, PI);
    // The field type holds the role and sub_type the geometry, so this stays an arc while counting
    // as a frame.
    frame_arc->type = DIM2_ROLE_FRAME;
    add_graphics(d, frame_arc);
    add_graphics(d, line_of(120, 75, 120, 85, DIM2_ROLE_SEPARATOR));
    GCO_Dim2_Graphics* hidden = line_of(0, 0, 1, 1);
    hidden->visible = DRAFT_NO;
    add_graphics(d, hidden);
    // A geometry that the writer cannot turn into a piece. It is reported and sets the status to
    // 1, but the pieces around it are still made and create returns 0.
    GCO_Dim2_Graphics* conic = quillon_test::graphics_of(DIM2_GEOM_CONIC);
    add_graphics(d, conic);
    tag_t tag = NULL_TAG;
    std::string said;
    ASSERT_EQ(create(id, -1, &tag, &said), 0) << said;
    const Pieces p = pieces_of(tag);
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.lines[0], (std::vector<double>{120, 75, 120, 85}));
    EXPECT_TRUE(p.arcs.empty());
    EXPECT_TRUE(
        has(said, "Error - Invalid DIM2 Graphics subtype 2 dimension " + std::to_string(id) + "\n"))
        << said;
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Framed_Assorted, TextRowsAndGraphicsMoveByTheDrawingCorner)
{
    // The corner has an x of 20 and a y of 0, so x must shift and y must stay; mixing up the two
    // would show in each piece.
    const int drawing = sheet(20, 0);
    const int id = dimension(true, 120, 80);
    add_graphics(record(id), line_of(120, 80, 140, 80, DIM2_ROLE_LEADER));
    add_graphics(record(id), arc_of(130, 90, 2, 0, 1));
    tag_t tag = NULL_TAG;
    std::string said;
    ASSERT_EQ(create(id, drawing, &tag, &said), 0) << said;
    const Pieces p = pieces_of(tag);
    ASSERT_EQ(p.texts.size(), 1u);
    // The text origin follows the same corner as the graphics: 120 - 20 = 100.
    EXPECT_EQ(p.texts[0], (std::vector<double>{100, 80}));
    // Searched for rather than compared whole, as the string may carry NX text codes besides the
    // letter.
    EXPECT_NE(p.strings[0].find('A'), std::string::npos) << p.strings[0];
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.lines[0], (std::vector<double>{100, 80, 120, 80}));
    ASSERT_EQ(p.arcs.size(), 1u);
    EXPECT_EQ(p.arcs[0][0], 110);
    EXPECT_EQ(p.arcs[0][1], 90);
}

// A row the split left without text (the sub-texts two lines apart) is a single blank at its
// origin, so that the rows below keep their places.
TEST_F(Framed_Assorted, ARowWithoutTextIsABlank)
{
    const int id = dimension(true, 120, 80);
    GCO_Dim2_Subtext* a = record(id)->text[0]->stxt[0];
    a->params.height = 2.5; // a line pitch of 5
    GCO_Dim2_Subtext* b = quillon_test::add_subtext(record(id)->text[0], {'B'});
    b->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    // A stands at y = 80 and B at 70. With a pitch of 5 the rows are 80, 75 and 70, so the middle
    // one has no sub-text.
    b->origin = {120, 70};
    b->nline = 1;
    b->params.height = 2.5;
    b->params.line_spacing = 2.0;
    // Set before create runs, since the last two checks look for debug lines in the log.
    set_env("KWL_DEBUG", "1");
    tag_t tag = NULL_TAG;
    std::string said;
    ASSERT_EQ(create(id, -1, &tag, &said), 0) << said;
    const Pieces p = pieces_of(tag);
    ASSERT_EQ(p.strings.size(), 3u) << said;
    EXPECT_NE(p.strings[0].find('A'), std::string::npos) << p.strings[0];
    EXPECT_EQ(p.strings[1], " ");
    EXPECT_NE(p.strings[2].find('B'), std::string::npos) << p.strings[2];
    EXPECT_TRUE(has(said, "<DEBUG> - NULL stxt at text_str[1]\n")) << said;
    EXPECT_TRUE(has(said, "process_frame_text2_ug returns 3 lines of text\n")) << said;
}

TEST_F(Framed_Assorted, WithoutATextOrItsRowsNothingIsMade)
{
    // A null said means that only the general error line is checked.
    struct Case {
        const char* what;
        bool with_text;
        bool relative; // the split wants absolute origins
        const char* said;
    } cases[] = {
        {"no text", false, false, nullptr},
        {"a split that fails", true, true,
         "Error processing text and frames - retry with frame graphics\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run_status.write_status = 0;
        const int id = dimension(c.with_text);
        // Something to draw is present in both cases, so the failure comes from the text and not
        // from an empty dimension.
        add_graphics(record(id), line_of(0, 0, 10, 0));
        if (c.relative) record(id)->text[0]->stxt[0]->origin_in_use = DIM2_ORIGIN_RELATIVE;
        // Set to a value other than NULL_TAG, so that the check below proves that the writer
        // cleared it.
        tag_t tag = 1;
        std::string said;
        EXPECT_EQ(create(id, -1, &tag, &said), -1);
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_TRUE(has(said, "Error creating non-associative UG dimension \n")) << said;
        if (c.said != nullptr) {
            EXPECT_TRUE(has(said, c.said)) << said;
        }
        // The dimension writer retries with its own assorted parts writer: nothing is lost yet.
        EXPECT_EQ(run_status.write_status, 0);
        int type = 0, subtype = 0;
        // The cycle starts from NULL_TAG and gives NULL_TAG again after the last object, so the
        // body is entered only if the part holds an object of the dimension type, and that is the
        // failure.
        for (tag_t o = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part_, UF_dimension_type, &o) == 0 && o != NULL_TAG;) {
            ASSERT_EQ(UF_OBJ_ask_type_and_subtype(o, &type, &subtype), 0);
            ADD_FAILURE() << "an object was made";
        }
    }
}

TEST_F(Framed_Assorted, ASymbolWithoutArrowKeepsItsGraphics)
{
    const int id = dimension();
    add_graphics(record(id), line_of(0, 0, 2, 2));
    // No arrow belongs to type 99. The symbol still claims entry 0, but with no arrow drawn in its
    // place the line must be kept, or it would be lost.
    GCO_Dim2_Term_Symbol* s = add_symbol(record(id), 99, 0, 0, 0);
    s->ngraphics = 1;
    s->graphics = int_array({0});
    tag_t tag = NULL_TAG;
    std::string said;
    ASSERT_EQ(create(id, -1, &tag, &said), 0) << said;
    EXPECT_TRUE(has(said, "Warning - Dimension " + std::to_string(id) +
                              " Symbol 0 - processed as graphics\n"))
        << said;
    const Pieces p = pieces_of(tag);
    EXPECT_TRUE(p.arrows.empty());
    EXPECT_EQ(p.lines.size(), 1u);
}

TEST_F(Framed_Assorted, ADrawingThatIsNoDrawingIsAnError)
{
    const int id = dimension();
    tag_t tag = NULL_TAG;
    std::string said;
    // The dimension's own id serves as the drawing: a valid slot holding the wrong kind of entity,
    // so the type check is what refuses it and not the range check.
    EXPECT_EQ(create(id, id, &tag, &said), -1);
    EXPECT_TRUE(has(said, "is not a drawing entity")) << said;
    EXPECT_TRUE(has(said, "Error creating non-associative UG dimension \n")) << said;
}

} // namespace
