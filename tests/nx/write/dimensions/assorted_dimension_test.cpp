// A drawing dimension2 as an NX assorted parts dimension: termination symbols as arrows by the
// arrowhead table (the others and invisible ones left to their graphics), lines and arcs less
// the drawing's corner, graphics it cannot draw and symbols' graphics lists naming no graphics
// entry reported and left out, texts as rows at their origins (a damaged one left out), and NX's refusal.
#include "nx/write/dimensions/assorted_dimension.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "nx/write/dimensions/assorted_sets.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using writer_test::has;
using writer_test::occurrences;

namespace {

// Each test builds a drawing and a dimension2 record in memory, writes the dimension to the NX
// session, and reads the NX object back as plain numbers to compare. Graphics, symbols and texts
// have to be added before write(), which runs the writer once and keeps its result, tag and
// messages; made() then turns the tag into Parts. The record, its slots and
// run_status.write_status are shared state, so many tests also check what the writer left there.
// The last two tests go one level lower and hand their own sets to create_assorted_object.
constexpr double PI = std::numbers::pi;
constexpr double TURN = 2 * PI;
// Symbol angles are given in degrees but read back from NX in radians, so expected angles are
// multiplied by this: 30 * DEG is PI / 6.
constexpr double DEG = PI / 180;
// This links the dimension to its drawing: the same number goes into create_drawing and into the
// dimension's realm_id.
constexpr int SHEET_NUMBER = 3;
// The drawing's corner: every position NX gets is taken from it.
constexpr double X0 = 100, Y0 = 50;

// What an assorted parts object was made from, as plain vectors.
struct Parts {
    // Five values an arc: centre x and y, radius, start angle and end angle, the angles in
    // radians.
    std::vector<double> arcs;
    // One type an arrow, in step with arrows, which holds three values for each: x, y and the
    // angle in radians.
    std::vector<int> arrow_types;
    std::vector<double> arrows;
    // One entry a line, holding its number of segments; lines has four values a segment. A
    // polyline through three points is one entry of 2 with eight values.
    std::vector<int> segments;
    std::vector<double> lines;
    std::vector<std::string> texts;
    // Two values a string, x and y, in the order of texts.
    std::vector<double> text_origins;
    std::vector<int> arc_flags, text_flags;
    // The vectors are filled only when this is 0; -1 means NX has not been asked.
    int status = -1;
};

// Copies everything NX returns into vectors and strings that own their data, so tests can compare
// the parts after NX's records are freed.
Parts parts_of(tag_t object)
{
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    Parts p;
    p.status = nx_ask_assorted_parts(object, &arcs, &arrows, &lines, &texts);
    // The four records have no initial values here, so after a failed ask their counts and
    // pointers must not be read.
    if (p.status != 0) return p;
    p.arcs.assign(arcs.data, arcs.data + NX_ASSORT_ARC_VALUES * arcs.count);
    p.arrow_types.assign(arrows.types, arrows.types + arrows.count);
    p.arrows.assign(arrows.data, arrows.data + NX_ASSORT_ARROW_VALUES * arrows.count);
    p.segments.assign(lines.segments, lines.segments + lines.count);
    int total = 0;
    // lines.count counts polylines, not segments, so the length of the coordinate data has to be
    // summed. Segments {1, 1, 1} give 3 segments and 12 values; {2} gives 2 segments and 8 values.
    for (int n : p.segments) total += n;
    p.lines.assign(lines.data, lines.data + NX_ASSORT_SEGMENT_VALUES * total);
    for (int k = 0; k < texts.count; ++k) p.texts.emplace_back(texts.strings[k]);
    p.text_origins.assign(texts.data, texts.data + NX_ASSORT_TEXT_VALUES * texts.count);
    p.arc_flags.assign(arcs.flags, arcs.flags + arcs.count);
    p.text_flags.assign(texts.flags, texts.flags + texts.count);
    // This has to come after the last copy, since the assigns above read straight from these
    // records.
    nx_free_assorted_parts(&arcs, &arrows, &lines, &texts);
    return p;
}

// Returns void because gtest's ASSERT macros need it. A failed size check leaves only this helper,
// and the calling test goes on.
void expect_values(const std::vector<double>& got, const std::vector<double>& expected,
                   const char* what)
{
    // A differing size must stop here, or the loop could index past the end of expected.
    ASSERT_EQ(got.size(), expected.size()) << what;
    // The small tolerance allows for rounding when the corner is subtracted and degrees become
    // radians.
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], 1e-12) << what << k;
}

class Assorted_Dimension_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        sheet_ = add(GCO_DRAWING,
                     create_drawing(GCO_DRAWING_FULL, "SHEET1", SHEET_NUMBER, 1.0, X0, Y0, 500.0,
                                    350.0, 1.0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0));
        id_ = add(GCO_DIMENSION2, create_dimension2(0));
        // The dimension names its drawing by sheet number, 3, and not by the slot index kept in
        // sheet_.
        slot(id_).header->realm = GCO_REALM_DRAWING;
        slot(id_).header->realm_id = SHEET_NUMBER;
        // Starts as YES so that a DRAFT_NO found after a write shows that the writer changed it.
        d()->associative = DRAFT_YES;
    }

    // Looks the record up through its slot at each call. The cast is unchecked, so id_ must name
    // the dimension2 added in SetUp.
    GCO_Dimension2* d() { return static_cast<GCO_Dimension2*>(slot(id_).entity); }

    // Takes the position in drawing coordinates and the angle in degrees. The graphics are indexes
    // into the dimension's graphics list, in the order they were added. The pointer returned lets
    // a test change the symbol further, such as hiding it.
    GCO_Dim2_Term_Symbol* symbol(int kind, int variant, double x, double y, double degrees,
                                 std::initializer_list<int32_t> graphics = {})
    {
        GCO_Dim2_Term_Symbol* s = quillon_test::add_symbol(d(), kind, variant, x, y);
        s->angle = degrees;
        // Count and array are set together; with no graphics given, both stay as add_symbol left
        // them.
        if (graphics.size() > 0) {
            s->ngraphics = static_cast<int32_t>(graphics.size());
            s->graphics = quillon_test::int_array(graphics);
        }
        return s;
    }
    // Appends one line, so the order of these calls decides the index by which a symbol lists it:
    // the first is graphics 0.
    void line(double x0, double y0, double x1, double y1)
    {
        quillon_test::add_graphics(d(), quillon_test::line_of(x0, y0, x1, y1));
    }

    struct Outcome {
        int result = 0;
        tag_t tag = NULL_TAG;
        std::string out;
    };
    // Runs the writer inside messages(), which gathers its output, and keeps the return value and
    // tag through the reference capture. It checks nothing itself, so tests of failure can use it
    // too.
    Outcome write()
    {
        Outcome o;
        o.out = messages([&] {
            o.result =
                create_non_associative_dimension2_ug(slots(), block_.num_ents, id_, sheet_, &o.tag);
        });
        return o;
    }
    // The written dimension's parts; a failure to write or ask fails the test.
    Parts made(const Outcome& o)
    {
        // EXPECT and not ASSERT, because a function that returns a value cannot use gtest's ASSERT
        // macros.
        EXPECT_EQ(o.result, 0) << o.out;
        EXPECT_NE(o.tag, NULL_TAG) << o.out;
        Parts p = parts_of(o.tag);
        EXPECT_EQ(p.status, 0);
        return p;
    }

    int sheet_ = -1, id_ = -1;
};

// The variant decides for an arrow, where only TERM_OPEN gives the open head, but not for a
// triangle, which is filled either way. A type outside the table, such as 99, falls back to
// graphics.
TEST(Drawing_Arrowheads, ByTypeAndVariant)
{
    struct Case {
        int type, variant, arrowhead;
    } cases[] = {
        {TERM_NONE, TERM_VARIANT_NONE, NX_ARROWHEAD_NONE},
        {TERM_ARROW, TERM_OPEN, NX_ARROWHEAD_OPEN},
        {TERM_ARROW, TERM_VARIANT_NONE, NX_ARROWHEAD_CLOSED},
        {TERM_ARROW, TERM_CLOSED, NX_ARROWHEAD_CLOSED},
        {TERM_ARROW, TERM_FILLED, NX_ARROWHEAD_CLOSED},
        {TERM_CROSS, TERM_VARIANT_NONE, NX_ARROWHEAD_ARCH_CROSS},
        {TERM_X, TERM_VARIANT_NONE, NX_ARROWHEAD_ARCH_CROSS},
        {TERM_SLASH, TERM_VARIANT_NONE, NX_ARROWHEAD_ARCH_CROSS},
        {TERM_DOT, TERM_FILLED, NX_ARROWHEAD_DOT},
        {TERM_CIRCLE, TERM_VARIANT_NONE, NX_ARROWHEAD_ORIGIN_SYMBOL},
        {TERM_TRIANGLE, TERM_OPEN, NX_ARROWHEAD_FILLED},
        {TERM_TRIANGLE, TERM_FILLED, NX_ARROWHEAD_FILLED},
        {TERM_UNDEFINED, TERM_VARIANT_NONE, NX_ARROWHEAD_AS_GRAPHICS},
        {TERM_PLUS, TERM_VARIANT_NONE, NX_ARROWHEAD_AS_GRAPHICS},
        {TERM_SQUARE, TERM_OPEN, NX_ARROWHEAD_AS_GRAPHICS},
        {99, TERM_OPEN, NX_ARROWHEAD_AS_GRAPHICS},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawing_arrowhead_type(c.type, c.variant), c.arrowhead)
            << c.type << "/" << c.variant;
    }
    // The numbers NX takes.
    EXPECT_EQ(NX_ARROWHEAD_NONE, 6);
    EXPECT_EQ(NX_ARROWHEAD_OPEN, 2);
    EXPECT_EQ(NX_ARROWHEAD_CLOSED, 1);
    EXPECT_EQ(NX_ARROWHEAD_ARCH_CROSS, 3);
    EXPECT_EQ(NX_ARROWHEAD_DOT, 4);
    EXPECT_EQ(NX_ARROWHEAD_ORIGIN_SYMBOL, 5);
    EXPECT_EQ(NX_ARROWHEAD_FILLED, 7);
}

// Each symbol at (200 + 10k, 100 + k), angle 30k degrees; those without an arrowhead warn.
TEST_F(Assorted_Dimension_Test, SymbolsBecomeArrowsFromTheDrawingCorner)
{
    // The order matters: a symbol's place here is the number in its message, and the two without
    // an arrowhead come last, as 9 and 10.
    const int kinds[][2] = {
        {TERM_NONE, 0},     {TERM_ARROW, TERM_OPEN}, {TERM_ARROW, 0}, {TERM_CROSS, 0},
        {TERM_X, 0},        {TERM_SLASH, 0},         {TERM_DOT, 0},   {TERM_CIRCLE, 0},
        {TERM_TRIANGLE, 0}, {TERM_UNDEFINED, 0},     {TERM_PLUS, 0}};
    int k = 0;
    for (const auto& kind : kinds) {
        symbol(kind[0], kind[1], 200 + 10 * k, 100 + k, 30 * k);
        ++k;
    }
    const Outcome o = write();
    const Parts p = made(o);
    // Nine arrows from eleven symbols. TERM_NONE still makes an arrow, of type 6, and is not left
    // to graphics.
    EXPECT_EQ(p.arrow_types, (std::vector<int>{6, 2, 1, 3, 3, 3, 4, 5, 7}));
    std::vector<double> expected;
    for (int j = 0; j < 9; ++j) {
        // Symbol 4, for example, is placed at (240, 104) with 120 degrees and comes back at (140,
        // 54) with 120 * DEG.
        expected.insert(expected.end(), {100.0 + 10 * j, 50.0 + j, 30 * j * DEG});
    }
    expect_values(p.arrows, expected, "arrows");
    const std::string id = std::to_string(id_);
    EXPECT_TRUE(has(o.out, "Dimension " + id + " Symbol 9 - processed as graphics\n")) << o.out;
    EXPECT_TRUE(has(o.out, "Dimension " + id + " Symbol 10 - processed as graphics\n")) << o.out;
    EXPECT_EQ(occurrences(o.out, "processed as graphics"), 2) << o.out;
    // Leaving a symbol to its graphics is only a warning, so the write status stays 0.
    EXPECT_EQ(run_status.write_status, 0);
    EXPECT_EQ(d()->associative, DRAFT_NO);
}

// Graphics 0 and 1 draw the visible arrow, graphic 2 the invisible one, graphic 3 the
// undefined symbol, graphic 4 is the dimension line: the arrow alone hides its graphics.
TEST_F(Assorted_Dimension_Test, OnlyVisibleArrowsHideTheirGraphics)
{
    line(110, 60, 120, 60);
    line(110, 60, 120, 62);
    line(300, 60, 310, 60);
    line(400, 60, 410, 60);
    line(110, 60, 400, 60);
    symbol(TERM_ARROW, TERM_CLOSED, 110, 60, 180, {0, 1});
    symbol(TERM_ARROW, TERM_CLOSED, 300, 60, 0, {2})->visible = DRAFT_NO;
    symbol(TERM_UNDEFINED, 0, 400, 60, 0, {3});
    const Parts p = made(write());
    EXPECT_EQ(p.arrow_types, (std::vector<int>{NX_ARROWHEAD_CLOSED}));
    // The arrow at (110, 60) less the corner (100, 50) is (10, 10), and its 180 degrees are PI.
    expect_values(p.arrows, {10, 10, PI}, "arrow");
    EXPECT_EQ(p.segments, (std::vector<int>{1, 1, 1}));
    // Graphics 2, 3 and 4 remain, in the order of the record: graphic 2 from x 300 to 310 becomes
    // 200 to 210.
    expect_values(p.lines, {200, 10, 210, 10, 300, 10, 310, 10, 10, 10, 300, 10}, "lines");
}

// When arrows hide each graphics entry, the line and arc sets stay empty and the dimension is
// still made.
TEST_F(Assorted_Dimension_Test, ADimensionOfArrowGraphicsOnlyHasNoLines)
{
    line(110, 60, 120, 60);
    line(200, 60, 190, 60);
    symbol(TERM_ARROW, TERM_OPEN, 110, 60, 180, {0});
    symbol(TERM_ARROW, TERM_OPEN, 200, 60, 0, {1});
    const Parts p = made(write());
    EXPECT_EQ(p.arrow_types.size(), 2u);
    EXPECT_TRUE(p.segments.empty());
    EXPECT_TRUE(p.lines.empty());
    EXPECT_TRUE(p.arcs.empty());
}

// Arcs less the corner, their ends turned: 350 to 10 degrees gains a turn, a sweep of three
// half turns is one full circle from its start; invisible graphics are not drawn.
TEST_F(Assorted_Dimension_Test, ArcsAndLinesFromTheDrawingCorner)
{
    quillon_test::add_graphics(d(), quillon_test::arc_of(150, 80, 5, 350 * DEG, 10 * DEG));
    quillon_test::add_graphics(d(), quillon_test::arc_of(160, 90, 2, 1.0, 1.0 + 3 * PI));
    line(101, 51, 103, 57);
    line(0, 0, 1, 1);
    // Two arcs and one line come before it, so index 3 is the line from (0, 0) to (1, 1).
    d()->graphics[3]->visible = DRAFT_NO;
    const Outcome o = write();
    const Parts p = made(o);
    // Two arcs of five values each. The assert also keeps the read of p.arcs[4] below in range.
    ASSERT_EQ(p.arcs.size(), 10u);
    expect_values(p.arcs, {50, 30, 5, 350 * DEG, 10 * DEG + TURN, 60, 40, 2, 1.0, 1.0 + TURN},
                  "arcs");
    EXPECT_EQ(p.arcs[4], 10 * DEG + TURN); // the end given, plus one turn
    EXPECT_EQ(p.segments, (std::vector<int>{1}));
    expect_values(p.lines, {1, 1, 3, 7}, "line");
    EXPECT_EQ(run_status.write_status, 0) << o.out;
}

// A conic, a pcurve and an fsol cannot be drawn here: each is an error and the write status,
// the rest is still made.
TEST_F(Assorted_Dimension_Test, GraphicsOfOtherKindsAreLeftOutAndReported)
{
    line(110, 60, 120, 60);
    for (int kind : {DIM2_GEOM_CONIC, DIM2_GEOM_PCURVE, DIM2_GEOM_FSOL}) {
        quillon_test::add_graphics(d(), quillon_test::graphics_of(kind));
    }
    const Outcome o = write();
    const Parts p = made(o);
    EXPECT_EQ(p.segments, (std::vector<int>{1}));
    const std::string id = std::to_string(id_);
    for (int kind : {DIM2_GEOM_CONIC, DIM2_GEOM_PCURVE, DIM2_GEOM_FSOL}) {
        EXPECT_TRUE(has(o.out, "Invalid DIM2 Graphics subtype " + std::to_string(kind) +
                                   " dimension " + id + "\n"))
            << o.out;
    }
    // The write status is 1 although the call itself returned 0, which made() has checked: a
    // partial result is reported without being a failure.
    EXPECT_EQ(run_status.write_status, 1);
}

// A dimension with no graphics, symbols or texts is not an error: it still becomes an NX object,
// and the associative flag is still cleared.
TEST_F(Assorted_Dimension_Test, AnEmptyDimensionReachesNxWithFourEmptyRecords)
{
    const Outcome o = write();
    const Parts p = made(o);
    EXPECT_TRUE(p.arcs.empty());
    EXPECT_TRUE(p.arrow_types.empty());
    EXPECT_TRUE(p.segments.empty());
    EXPECT_TRUE(p.texts.empty());
    EXPECT_EQ(run_status.write_status, 0) << o.out;
    EXPECT_EQ(d()->associative, DRAFT_NO);
}

// The symbols' graphics lists come from the file: an index naming no graphics entry is skipped
// (never read past the graphics), and so is a list missing for its count; the graphics they
// would have hidden are drawn.
TEST_F(Assorted_Dimension_Test, SymbolListsNamingNoGraphicsAreSkipped)
{
    line(110, 60, 120, 60);
    line(130, 60, 140, 60);
    line(150, 60, 160, 60);
    // With three graphics the valid indexes are 0 to 2. So 0 hides its line, 3 is one past the
    // end, and -1 and 1000000 are far outside.
    symbol(TERM_ARROW, TERM_OPEN, 110, 60, 0, {0, 3, -1, 1000000});
    GCO_Dim2_Term_Symbol* listless = symbol(TERM_DOT, 0, 150, 60, 0);
    // The symbol was made without a graphics array, so now its count promises two entries that are
    // not there.
    listless->ngraphics = 2;
    const Outcome o = write();
    const Parts p = made(o);
    // A bad list costs a symbol only the hiding of its graphics; both arrows are still made.
    EXPECT_EQ(p.arrow_types, (std::vector<int>{NX_ARROWHEAD_OPEN, NX_ARROWHEAD_DOT}));
    expect_values(p.lines, {30, 10, 40, 10, 50, 10, 60, 10}, "lines");
    const std::string id = std::to_string(id_);
    for (const char* bad : {" 3 ", " -1 ", " 1000000 "}) {
        EXPECT_TRUE(has(o.out, "Dimension " + id + " Symbol 0 lists graphics" + bad +
                                   "outside 0 to 2 - entry skipped\n"))
            << bad << o.out;
    }
    EXPECT_TRUE(has(o.out, "Dimension " + id + " Symbol 1 has no list of its 2 graphics")) << o.out;
    EXPECT_EQ(run_status.write_status, 1);
}

// Entries missing from the record's lists are skipped with an error line each.
TEST_F(Assorted_Dimension_Test, MissingEntriesAreSkipped)
{
    line(110, 60, 120, 60);
    line(130, 60, 140, 60);
    free_dim2_graphics(&d()->graphics[0]);
    symbol(TERM_DOT, 0, 150, 60, 0);
    symbol(TERM_DOT, 0, 160, 60, 0);
    std::free(d()->term_symbols[0]);
    // The list keeps its length, so the writer meets a null entry at index 0 and the second symbol
    // keeps index 1.
    d()->term_symbols[0] = nullptr;
    const Outcome o = write();
    const Parts p = made(o);
    expect_values(p.lines, {30, 10, 40, 10}, "lines");
    // Only the second dot is left: (160, 60) less the corner is (60, 10).
    expect_values(p.arrows, {60, 10, 0}, "arrows");
    const std::string id = std::to_string(id_);
    EXPECT_TRUE(has(o.out, "Dimension " + id + " Graphics 0 missing - skipped\n")) << o.out;
    EXPECT_TRUE(has(o.out, "Dimension " + id + " Symbol 0 missing - skipped\n")) << o.out;
    EXPECT_EQ(run_status.write_status, 1);
}

// NX takes no value that is not finite: such an entry is left out, not the dimension.
TEST_F(Assorted_Dimension_Test, EntriesWithValuesNotFiniteAreLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // One bad value, here the end's y, is enough to drop the whole line.
    line(110, 60, 120, nan);
    quillon_test::add_graphics(d(), quillon_test::arc_of(150, 80, inf, 0, 1));
    line(130, 60, 140, 60);
    // The position is finite and only the angle is not, so this covers the check of the angle.
    symbol(TERM_ARROW, TERM_OPEN, 110, 60, nan, {1});
    symbol(TERM_DOT, 0, 150, 60, 0);
    const Outcome o = write();
    const Parts p = made(o);
    expect_values(p.lines, {30, 10, 40, 10}, "lines");
    EXPECT_TRUE(p.arcs.empty());
    expect_values(p.arrows, {50, 10, 0}, "arrows");
    const std::string id = std::to_string(id_);
    for (const char* what : {" Graphics 0 ", " Graphics 1 ", " Symbol 0 "}) {
        EXPECT_TRUE(has(o.out, "Dimension " + id + what + "has values that are not finite"))
            << what << o.out;
    }
    EXPECT_EQ(run_status.write_status, 1);
}

// A text is one string a row at the row's origin less the drawing's corner; a damaged text (a
// sub-text entry missing) is left out: an error line and the write status.
TEST_F(Assorted_Dimension_Test, TextsAreRowsFromTheDrawingCorner)
{
    line(110, 60, 120, 60);
    GCO_Dim2_Subtext* s =
        quillon_test::add_subtext(quillon_test::add_block(d(), 115, 65, 0), {'4', '2'});
    s->params.height = 2.5;
    s->params.width = 2;
    s->params.line_spacing = 1;
    s->params.text_density = 1;
    d()->text[0]->nlines = 1;
    Gco_char_block2* holed = quillon_test::add_block(d(), 130, 65, 0);
    quillon_test::add_subtext(holed, {'7'});
    // The entry is taken out only for the write. Its pointer is kept so that it can go back into
    // the record.
    GCO_Dim2_Subtext* kept = holed->stxt[0];
    holed->stxt[0] = nullptr;
    const Outcome o = write();
    // Without this the record would no longer hold the sub-text, and nothing would own it.
    holed->stxt[0] = kept;
    const Parts p = made(o);
    ASSERT_EQ(p.texts.size(), 1u) << o.out;
    // Only the last two characters are compared; whatever the row has before them is left open.
    // The row needs at least two characters, or substr would throw.
    EXPECT_EQ(p.texts[0].substr(p.texts[0].size() - 2), "42") << p.texts[0];
    // Left and bottom justified, one row as high as the block: the text's own origin.
    expect_values(p.text_origins, {15, 15}, "text origins");
    EXPECT_EQ(p.segments, (std::vector<int>{1}));
    // Texts are numbered from 0 in the message, so the damaged second one is text 1.
    EXPECT_TRUE(has(o.out, "No text rows for text 1 of dimension " + std::to_string(id_))) << o.out;
    EXPECT_FALSE(has(o.out, "No text rows for text 0")) << o.out;
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Assorted_Dimension_Test, NxRefusingIsAFailure)
{
    line(110, 60, 120, 60);
    // Makes the create call fail with status 947004, the number expected in the messages below.
    ASSERT_EQ(nx_inject_faults("UF_DRF_create_assortpart_dim=ifail:947004@1"), 0);
    const Outcome o = write();
    // Cleared straight after the write, so that the fault cannot touch later NX calls.
    nx_clear_faults();
    EXPECT_EQ(o.result, -1);
    EXPECT_EQ(o.tag, NULL_TAG);
    // The status, NX's message for it, and the failure.
    EXPECT_EQ(o.out, "Error 947004 from UF_DRF_create_assortpart_dim\n"
                     "ERROR : UF_DRF_create_assortpart_dim - A value is out of its range\n"
                     "Error creating non-associative UG dimension \n");
    EXPECT_EQ(run_status.write_status, 1);
    // The flag is cleared even when NX refuses and no object was made.
    EXPECT_EQ(d()->associative, DRAFT_NO);
}

// In contrast to a refused create call, a failing init is only reported: the write returns 0 and
// the line still reaches NX.
TEST_F(Assorted_Dimension_Test, AFailingInitIsReportedAndTheWorkGoesOn)
{
    line(110, 60, 120, 60);
    ASSERT_EQ(nx_inject_faults("UF_DRF_init_assortpart_arrow=ifail:947004@1"), 0);
    const Outcome o = write();
    nx_clear_faults();
    const Parts p = made(o);
    EXPECT_EQ(p.segments, (std::vector<int>{1}));
    EXPECT_TRUE(has(o.out, "Error 947004 from UF_DRF_init_assortpart_arrow\n")) << o.out;
}

TEST_F(Assorted_Dimension_Test, DebugDumpsTheRecord)
{
    // With this variable set, the writer also prints the record, under a heading that names the
    // calling function.
    set_env("KWL_DEBUG", "1");
    const Outcome o = write();
    EXPECT_EQ(o.result, 0) << o.out;
    EXPECT_TRUE(has(o.out, "Dim in 'create_non_associative_dimension2_ug'\n")) << o.out;
}

TEST_F(Assorted_Dimension_Test, WhatIsNotADimensionOrDrawingIsAnError)
{
    // A slot of another kind whose entity is null, so the writer has to check the kind before it
    // uses the entity.
    const int point = add(GCO_POINT, nullptr);
    struct Case {
        int id, drawing;
        std::string line;
    } cases[] = {
        {point, sheet_, "Dimension " + std::to_string(point) + " is not a dimension2 entity"},
        {-1, sheet_, "Dimension -1 is not a dimension2 entity"},
        {1000, sheet_, "Dimension 1000 is not a dimension2 entity"},
        {id_, point, "Drawing " + std::to_string(point) + " of dimension"},
        {id_, -1, "Drawing -1 of dimension"},
    };
    for (const Case& c : cases) {
        // Reset for each case, or the 1 left by the case before would satisfy the check at the end
        // of the loop.
        run_status.write_status = 0;
        // Any value but NULL_TAG will do: it shows that the function itself clears the tag on
        // failure.
        tag_t tag = 99;
        const std::string out = messages([&] {
            EXPECT_EQ(create_non_associative_dimension2_ug(slots(), block_.num_ents, c.id,
                                                           c.drawing, &tag),
                      -1);
        });
        EXPECT_EQ(tag, NULL_TAG) << c.line;
        EXPECT_TRUE(has(out, c.line)) << out;
        EXPECT_TRUE(has(out, "Error creating non-associative UG dimension \n")) << out;
        EXPECT_EQ(run_status.write_status, 1) << c.line;
    }
    tag_t tag = NULL_TAG;
    // Neither null slots nor a null place for the tag may crash the call; both return -1.
    EXPECT_EQ(create_non_associative_dimension2_ug(nullptr, 0, 0, 0, &tag), -1);
    EXPECT_EQ(create_non_associative_dimension2_ug(slots(), block_.num_ents, id_, sheet_, nullptr),
              -1);
}

// Sets whose vectors disagree never reach NX.
TEST_F(Assorted_Dimension_Test, InconsistentSetsAreRefused)
{
    // Each set breaks one rule: an arc with 3 of its 5 values, an arrow without a type, 2 segments
    // with 4 values where 8 are needed, a negative segment count, and a text without an origin.
    Assorted_Sets partial_arc;
    partial_arc.arcs = {1, 2, 3};
    Assorted_Sets untyped_arrow;
    untyped_arrow.arrows = {1, 2, 0};
    Assorted_Sets short_lines;
    short_lines.line_segments = {2};
    short_lines.lines = {0, 0, 1, 1};
    Assorted_Sets negative;
    negative.line_segments = {-1};
    Assorted_Sets unplaced_text;
    unplaced_text.texts = {"A"};
    for (const Assorted_Sets* s :
         {&partial_arc, &untyped_arrow, &short_lines, &negative, &unplaced_text}) {
        tag_t tag = 99;
        const std::string out = messages(
            [&] { EXPECT_EQ(create_assorted_object(*s, Assorted_Kind::dimension, &tag), -1); });
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_TRUE(has(out, "Inconsistent assorted parts records")) << out;
    }
    Assorted_Sets whole;
    add_assorted_line(whole, 0, 0, 1, 1);
    tag_t aid = NULL_TAG;
    // The same kind of set can also become a drafting aid: the kind passed in decides the NX type
    // and subtype checked below.
    EXPECT_EQ(create_assorted_object(whole, Assorted_Kind::drafting_aid, &aid), 0);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(aid, &type, &subtype), 0);
    EXPECT_EQ(type, UF_drafting_entity_type);
    EXPECT_EQ(subtype, UF_draft_assorted_parts_subtype);
}

// What the sets hold reaches NX as given, a flag 1 with every arc and string.
TEST_F(Assorted_Dimension_Test, TheSetsReachNxAsGiven)
{
    Assorted_Sets sets;
    add_assorted_arc(sets, 1, 2, 3, 0.5, 1.5);
    add_assorted_arc(sets, 4, 5, 6, 0, 1);
    add_assorted_arrow(sets, NX_ARROWHEAD_DOT, 7, 8, 0.25);
    // Three points make one polyline of two segments. The middle point (1, 0) ends the first and
    // starts the second, so it appears twice in the values read back.
    const double xy[] = {0, 0, 1, 0, 1, 1};
    add_assorted_polyline(sets, xy, 3);
    // The second string has control codes in it and must come back unchanged, character for
    // character.
    sets.texts = {"12.5", "<&70><+>A<+><&90>"};
    sets.text_origins = {10, 20, 30, 40};
    tag_t tag = NULL_TAG;
    const std::string out = messages(
        [&] { EXPECT_EQ(create_assorted_object(sets, Assorted_Kind::dimension, &tag), 0); });
    EXPECT_EQ(out, "");
    const Parts p = parts_of(tag);
    ASSERT_EQ(p.status, 0);
    // Compared exactly, without a tolerance: at this level no corner is subtracted and no angle
    // converted.
    EXPECT_EQ(p.arcs, (std::vector<double>{1, 2, 3, 0.5, 1.5, 4, 5, 6, 0, 1}));
    EXPECT_EQ(p.arc_flags, (std::vector<int>{1, 1}));
    EXPECT_EQ(p.arrow_types, (std::vector<int>{NX_ARROWHEAD_DOT}));
    EXPECT_EQ(p.arrows, (std::vector<double>{7, 8, 0.25}));
    EXPECT_EQ(p.segments, (std::vector<int>{2}));
    EXPECT_EQ(p.lines, (std::vector<double>{0, 0, 1, 0, 1, 0, 1, 1}));
    EXPECT_EQ(p.texts, sets.texts);
    EXPECT_EQ(p.text_origins, sets.text_origins);
    EXPECT_EQ(p.text_flags, (std::vector<int>{1, 1}));
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(tag, &type, &subtype), 0);
    EXPECT_EQ(type, UF_dimension_type);
    EXPECT_EQ(subtype, UF_dim_assorted_parts_subtype);
    EXPECT_EQ(create_assorted_object(sets, Assorted_Kind::dimension, nullptr), -1);
}

} // namespace
