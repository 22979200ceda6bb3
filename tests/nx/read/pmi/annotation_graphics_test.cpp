// The graphics and symbols of an annotation's lines, arcs and arrows: segments too short to draw,
// the role of each line form (a dimension line a leader in a note or datum feature), their
// colours; arcs with their asked angles; where an arrow attaches (an end within 1e-5 or one
// arrow size, the nearer end or on a tie the end, the line or arc itself in the second pass, no
// graphic at all); the symbol kinds of the arrow forms, diameter, angle, placement; records
// whose memory runs out; the reordering and the datum and GD&T leader corrections.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/annotation_graphics.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr double kPi = std::numbers::pi;
// One entry of the mask selects one kind of annotation piece: the first lines, the second arcs.
const int kLines[NX_ANN_MASK_SIZE] = {1, 0, 0, 0};
const int kArcs[NX_ANN_MASK_SIZE] = {0, 1, 0, 0};
constexpr int kGreen = 0x00FF00, kRed = 0xFF0000, kBlue = 0x0000FF;

// What one step of UF_DRF_ask_ann_data returns. The tests pass data on to the reader's functions,
// which ask NX for the single segments through it.
struct Walk_Item {
    int data[NX_ANN_DATA_SIZE] = {};
    int type = 0, form = 0, segments = 0;
    double origin[3] = {0, 0, 0};
    double radius_angle = 0;
};

// Holds a record, the two preference arrays and helpers that either obtain real items from NX or
// put lines and arcs directly into the record, so that attachment can be tested without NX
// geometry.
class Annotation_Graphics : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        const double green[3] = {0, 1, 0}, red[3] = {1, 0, 0}, blue[3] = {0, 0, 1};
        ASSERT_EQ(UF_DISP_set_color(3, NX_COLOR_MODEL_RGB, "Green", green), 0);
        ASSERT_EQ(UF_DISP_set_color(4, NX_COLOR_MODEL_RGB, "Red", red), 0);
        ASSERT_EQ(UF_DISP_set_color(5, NX_COLOR_MODEL_RGB, "Blue", blue), 0);
        // The record starts empty, and many tests free it and create a new one for each case. The
        // member is then replaced, so TearDown frees just the latest.
        d_ = create_dimension2(0);
        ASSERT_NE(d_, nullptr);
        mpi_[47] = 3;  // arrow line 1: green
        mpi_[78] = 4;  // dimension text: red
        mpi_[81] = 5;  // tolerance text: blue
        mpr_[5] = 2.5; // arrow size
        mpr_[27] = 30; // included angle
        mpi_[39] = 2;  // not filled
    }
    void TearDown() override
    {
        // Lifts the allocation limit, in case a test ended while one was in force; the set-up of
        // the next test would otherwise run out of memory.
        gco_allocations_left = -1;
        free_dimension2(&d_);
        Reader_Filter_Test::TearDown();
    }

    // The first item the mask gives of an assorted parts aid of these pieces.
    static Walk_Item first_item(UF_DRF_assortpart_line_t lines, UF_DRF_assortpart_arc_t arcs,
                                const int mask[NX_ANN_MASK_SIZE])
    {
        // Arrows and texts stay empty, so the aid consists of the lines or arcs passed in.
        UF_DRF_assortpart_arrow_t arrows;
        UF_DRF_assortpart_text_t texts;
        tag_t aid = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_assortpart_aid(&arcs, &arrows, &lines, &texts, &aid), 0);
        Walk_Item i;
        // A cycle of 0 asks for the first item; a value other than 0 afterwards means that one was
        // found.
        int cycle = 0;
        EXPECT_EQ(UF_DRF_ask_ann_data(&aid, mask, &cycle, i.data, &i.type, &i.form, &i.segments,
                                      i.origin, &i.radius_angle),
                  0);
        EXPECT_NE(cycle, 0);
        return i;
    }

    // A line item of these segments (4 values each).
    static Walk_Item line_item(std::vector<double> values)
    {
        // Static, because the line structure holds pointers to the values and their count, and the
        // tests go on using the item after this function returns. The next call replaces both, so
        // work with one line item at a time.
        static std::vector<double> kept;
        static int count = 0;
        kept = std::move(values);
        // A segment is x1, y1, x2, y2, so 16 values make four segments. A list whose length is not
        // a multiple of four loses its remainder.
        count = static_cast<int>(kept.size() / 4);
        return first_item({1, &count, kept.data()}, {}, kLines);
    }

    // Adds a line without NX, zeroed apart from role, kind and end points. Room in the list must
    // be made first, as growing it does not change ngraphics.
    void add_line(int role, double x1, double y1, double x2, double y2)
    {
        ASSERT_TRUE(grow_dim2_graphics(d_, 1));
        auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
        g->type = role;
        g->sub_type = DIM2_GEOM_LINE;
        g->dim_graphics.dim_line = {{x1, y1}, {x2, y2}};
        d_->graphics[d_->ngraphics++] = g;
    }
    // Adds an arc as a dimension graphic, with the angles in radians. sub_type tells the reader
    // which of the geometries in dim_graphics is filled, so it must match the fields set here.
    void add_arc(double cx, double cy, double r, double start, double end)
    {
        ASSERT_TRUE(grow_dim2_graphics(d_, 1));
        auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
        g->type = DIM2_ROLE_DIMENSION;
        g->sub_type = DIM2_GEOM_ARC;
        g->dim_graphics.dim_arc = {{cx, cy}, r, start, end};
        d_->graphics[d_->ngraphics++] = g;
    }
    // Goes through dr_ug_dim2_arrow, which looks for the graphic the point belongs to;
    // add_dim2_term_symbol in other tests takes the graphic from its caller instead. The angle
    // plays no part in the search.
    void arrow(double x, double y, int form = NX_ARROWHEAD_CLOSED)
    {
        const double p[2] = {x, y};
        dr_ug_dim2_arrow(d_, form, p, kPi / 2, mpi_, mpr_);
    }
    const GCO_Dim2_Term_Symbol& symbol(int k) const { return *d_->term_symbols[k]; }

    GCO_Dimension2* d_ = nullptr;
    int mpi_[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr_[NX_DRF_REAL_PREFERENCES] = {};
};

TEST_F(Annotation_Graphics, SegmentsOfNoLengthAreDroppedAndTheRestDrawnAsGiven)
{
    // |dx| + |dy|: 5e-6, 2e-5, exactly 1e-5 (not above it), and a plain segment.
    const Walk_Item item =
        line_item({0, 0, 3e-6, 2e-6, 1, 1, 1 + 1e-5, 1 + 1e-5, 0, 0, 1e-5, 0, 0, 0, 4, 3});
    ASSERT_EQ(item.segments, 4);
    dr_ug_dim2_line_segs(d_, item.data, NX_ANN_LINE_EXTENSION, item.segments, mpi_, mpr_);
    // The first segment measures 5e-6 and the third exactly 1e-5, so both are dropped. The second
    // and the fourth remain, in that order, as graphics 0 and 1.
    ASSERT_EQ(d_->ngraphics, 2);
    const GCO_Dim2_Graphics& kept = *d_->graphics[0];
    EXPECT_EQ(kept.dim_graphics.dim_line.start.x, 1);
    EXPECT_EQ(kept.dim_graphics.dim_line.end.y, 1 + 1e-5);
    const GCO_Dim2_Graphics& g = *d_->graphics[1];
    EXPECT_EQ(g.type, DIM2_ROLE_EXTENSION);
    EXPECT_EQ(g.sub_type, DIM2_GEOM_LINE);
    EXPECT_EQ(g.dim_graphics.dim_line.end.x, 4);
    EXPECT_EQ(g.dim_graphics.dim_line.end.y, 3);
    EXPECT_EQ(g.visible, 'y');
    EXPECT_EQ(g.colour, kGreen);
    EXPECT_EQ(g.line_font, 1);
    EXPECT_EQ(g.line_density, 1);
    EXPECT_EQ(g.line_width, -1.0);
    EXPECT_EQ(g.nsymbols, 0);
    // A segment NX refuses (past the item's) is left out.
    dr_ug_dim2_line_segs(d_, item.data, NX_ANN_LINE_EXTENSION, item.segments + 1, mpi_, mpr_);
    EXPECT_EQ(d_->ngraphics, 4);
}

TEST_F(Annotation_Graphics, EachLineFormHasItsRoleAndColour)
{
    const Walk_Item item = line_item({0, 0, 5, 0});
    // The annotation's type changes the role for the dimension line form: a text or datum feature
    // makes it a leader. The colour depends on the form alone: dual brackets take entry 78,
    // tolerance boxes entry 81 and the other forms entry 47.
    struct Case {
        int form, dim_type, role, colour;
    } cases[] = {
        {NX_ANN_LINE_EXTENSION, DIM2_LINEAR, DIM2_ROLE_EXTENSION, kGreen},
        {NX_ANN_LINE_DIMENSION, DIM2_LINEAR, DIM2_ROLE_DIMENSION, kGreen},
        {NX_ANN_LINE_DIMENSION, DIM2_TEXT, DIM2_ROLE_LEADER, kGreen},
        {NX_ANN_LINE_DIMENSION, DIM2_DATUM_FEATURE, DIM2_ROLE_LEADER, kGreen},
        {NX_ANN_LINE_DIMENSION, 18, DIM2_ROLE_DIMENSION, kGreen}, // a centre line
        {NX_ANN_LINE_LEADER, DIM2_LINEAR, DIM2_ROLE_LEADER, kGreen},
        {NX_ANN_LINE_DUAL_BRACKET, DIM2_LINEAR, DIM2_ROLE_DUAL_BRACKET, kRed},
        {NX_ANN_LINE_BASIC_TOL_BOX, DIM2_GDT, DIM2_ROLE_BASIC_TOL, kBlue},
        {NX_ANN_LINE_ISO, DIM2_LINEAR, DIM2_ROLE_ISO, kGreen},
        {NX_ANN_LINE_ADDED, DIM2_LINEAR, DIM2_ROLE_ADDED, kGreen},
        {2, DIM2_LINEAR, DIM2_ROLE_UNKNOWN, kGreen},
        {10, DIM2_LINEAR, DIM2_ROLE_UNKNOWN, kGreen},
    };
    for (const Case& c : cases) {
        // A record of its own for each case, because the role depends on the dim_type stored in
        // it.
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = c.dim_type;
        dr_ug_dim2_line_segs(d, item.data, c.form, 1, mpi_, mpr_);
        ASSERT_EQ(d->ngraphics, 1) << c.form;
        EXPECT_EQ(d->graphics[0]->type, c.role) << c.form << " in " << c.dim_type;
        EXPECT_EQ(d->graphics[0]->colour, c.colour) << c.form;
        free_dimension2(&d);
    }
}

TEST_F(Annotation_Graphics, ArcsTakeTheEntrysCentreAndRadiusAndTheAskedAngles)
{
    static int flags[] = {0};
    // Centre x and y, radius, start angle and end angle, in radians.
    static double values[] = {1, 2, 3, 0.5, 2.0};
    const Walk_Item item = first_item({}, {1, flags, values}, kArcs);
    // Centre and radius are passed in from the item, while the angles are asked from NX for each
    // segment through the item's data.
    dr_ug_dim2_arc_segs(d_, item.data, item.segments, item.origin, item.radius_angle, mpi_, mpr_);
    ASSERT_EQ(d_->ngraphics, 1);
    const GCO_Dim2_Graphics& g = *d_->graphics[0];
    EXPECT_EQ(g.type, DIM2_ROLE_DIMENSION);
    EXPECT_EQ(g.sub_type, DIM2_GEOM_ARC);
    const Dim2_Arc& a = g.dim_graphics.dim_arc;
    EXPECT_EQ(a.origin.x, 1);
    EXPECT_EQ(a.origin.y, 2);
    EXPECT_EQ(a.radius, 3);
    EXPECT_EQ(a.start_angle, 0.5);
    EXPECT_EQ(a.end_angle, 2.0);
    EXPECT_EQ(g.colour, kGreen);
    EXPECT_EQ(g.line_width, -1.0);
    // A second segment NX does not have is left out.
    dr_ug_dim2_arc_segs(d_, item.data, 2, item.origin, item.radius_angle, mpi_, mpr_);
    // The first segment is added again and the second is refused, so the count goes from 1 to 2.
    EXPECT_EQ(d_->ngraphics, 2);
}

TEST_F(Annotation_Graphics, AnArrowAttachesToTheGraphicItEnds)
{
    // Ends are tried first on both graphics, then the line or arc itself. The point (12.5, 0) is
    // 2.5 from the end (10, 0), exactly the arrow size, so it matches that end. The point (3, 0)
    // is 3 and 7 from the ends and matches neither, so the second pass takes the line, with the
    // location undefined. An arc has no arrow size match at its ends: (0, 7.5) finds nothing.
    struct Case {
        const char* what;
        double x, y;
        int graphic, location;
    } cases[] = {
        {"2e-6 beyond the end", 10 + 2e-6, 0, 0, TERM_AT_END},
        {"on the start", 0, 0, 0, TERM_AT_START},
        {"one arrow size before the start", -2.5, 0, 0, TERM_AT_START},
        {"one arrow size after the end", 12.5, 0, 0, TERM_AT_END},
        {"mid-line", 3, 0, 0, TERM_AT_UNDEFINED},
        {"on the line beyond its end", 20, 0, 0, TERM_AT_UNDEFINED},
        {"one size off the line", 3, 2.5, 0, TERM_AT_UNDEFINED},
        {"the arc's end", 1e-6, 5, 1, TERM_AT_END},
        {"the arc's start", 5, 3e-6, 1, TERM_AT_START},
        {"on the arc", 5 * std::cos(kPi / 4), 5 * std::sin(kPi / 4), 1, TERM_AT_UNDEFINED},
        {"one size from the arc's end", 0, 7.5, -1, TERM_AT_UNDEFINED},
        {"nowhere", 50, 50, -1, TERM_AT_UNDEFINED},
    };
    for (const Case& c : cases) {
        free_dimension2(&d_);
        d_ = create_dimension2(0);
        // A value other than the undefined one, so that its reset by the added arrow can be seen.
        d_->sub_type = 4;
        // The line's y = 0 also runs through the arc's start at (5, 0). The case there still gives
        // graphic 1, because a match with an end goes before lying on a line.
        add_line(DIM2_ROLE_DIMENSION, 0, 0, 10, 0);
        add_arc(0, 0, 5, 0, kPi / 2);
        arrow(c.x, c.y);
        ASSERT_EQ(d_->nsymbols, 1) << c.what;
        EXPECT_EQ(symbol(0).assoc_graphics, c.graphic) << c.what;
        EXPECT_EQ(symbol(0).location, c.location) << c.what;
        EXPECT_EQ(d_->sub_type, DIM2_SUB_UNDEFINED) << c.what;
        for (int g = 0; g < 2; ++g) {
            // The link is kept on both sides: the symbol names its graphic and the graphic lists
            // the symbol's index, here 0. For -1 neither graphic may list it.
            const int listed = g == c.graphic ? 1 : 0;
            ASSERT_EQ(d_->graphics[g]->nsymbols, listed) << c.what;
            if (listed == 1) {
                EXPECT_EQ(d_->graphics[g]->term_symbols[0], 0);
            }
        }
    }
}

TEST_F(Annotation_Graphics, TheNearerEndTakesTheArrowAndATieGoesToTheEnd)
{
    // The point (5, 0) is 5 from either end, so both match with equal distance and the end is
    // chosen.
    mpr_[5] = 5; // both ends one arrow size away from the middle
    add_line(DIM2_ROLE_DIMENSION, 0, 0, 10, 0);
    arrow(5, 0);
    EXPECT_EQ(symbol(0).location, TERM_AT_END);
    // An end match on a later graphic wins over lying on an earlier line.
    free_dimension2(&d_);
    d_ = create_dimension2(0);
    add_line(DIM2_ROLE_DIMENSION, 0, 0, 10, 0);
    add_line(DIM2_ROLE_LEADER, 3, 0, 3, 10);
    // The point is 3 and 7 from the ends of the first line, neither of them the arrow size of 5,
    // but it is the start of the second line. The search must therefore try the ends of all
    // graphics before it accepts a point along a line.
    arrow(3, 0);
    EXPECT_EQ(symbol(0).assoc_graphics, 1);
    EXPECT_EQ(symbol(0).location, TERM_AT_START);
}

TEST_F(Annotation_Graphics, GraphicsOfOtherGeometryAreNeverEnded)
{
    add_line(DIM2_ROLE_DIMENSION, 0, 0, 10, 0);
    // The coordinates stay in place, so a search that ignored sub_type would attach the arrow to
    // the start of this graphic.
    d_->graphics[0]->sub_type = DIM2_GEOM_CONIC; // its line fields mean nothing then
    add_line(DIM2_ROLE_DIMENSION, 20, 0, 30, 0);
    arrow(0, 0);
    EXPECT_EQ(symbol(0).assoc_graphics, 1); // on the second's line, beyond its start
    EXPECT_EQ(symbol(0).location, TERM_AT_UNDEFINED);
    // This would be the end of the first graphic if it were a line. It is 10 away from the second
    // line's start, so it attaches there just as a point in line with it.
    arrow(10, 0);
    EXPECT_EQ(symbol(1).assoc_graphics, 1);
    EXPECT_EQ(d_->graphics[0]->nsymbols, 0);
    // Nothing to reorder in a record of one graphic, or none, or of no record.
    order_dim2_graphics(nullptr);
    GCO_Dimension2* empty = create_dimension2(0);
    order_dim2_graphics(empty);
    EXPECT_EQ(empty->ngraphics, 0);
    free_dimension2(&empty);
}

TEST_F(Annotation_Graphics, FormEightAndOthersAddNothing)
{
    add_line(DIM2_ROLE_DIMENSION, 0, 0, 10, 0);
    d_->sub_type = 4;
    // The point is the end of the line, where a known form would attach. What stops the arrow is
    // its form alone, and the record's sub_type keeps its 4 as well.
    for (const int form : {0, 8, 9, -1}) arrow(10, 0, form);
    EXPECT_EQ(d_->nsymbols, 0);
    EXPECT_EQ(d_->sub_type, 4);
    EXPECT_EQ(d_->graphics[0]->nsymbols, 0);
}

TEST_F(Annotation_Graphics, EachArrowFormGivesItsSymbolKind)
{
    struct Case {
        // filled goes into preference entry 39: 2 means an outline, while 0 and 1 both fill a
        // closed arrow. It matters for the closed, dot and filled forms; in the other rows the
        // variant comes from the form.
        int form, filled, type, sub_type;
    } cases[] = {
        {NX_ARROWHEAD_CLOSED, 2, TERM_ARROW, TERM_CLOSED},
        {NX_ARROWHEAD_CLOSED, 1, TERM_ARROW, TERM_FILLED},
        {NX_ARROWHEAD_CLOSED, 0, TERM_ARROW, TERM_FILLED},
        {NX_ARROWHEAD_OPEN, 1, TERM_ARROW, TERM_OPEN},
        {NX_ARROWHEAD_ARCH_CROSS, 1, TERM_SLASH, TERM_VARIANT_NONE},
        {NX_ARROWHEAD_DOT, 1, TERM_DOT, TERM_FILLED},
        {NX_ARROWHEAD_DOT, 2, TERM_DOT, TERM_VARIANT_NONE},
        {NX_ARROWHEAD_ORIGIN_SYMBOL, 1, TERM_CIRCLE, TERM_VARIANT_NONE},
        {NX_ARROWHEAD_NONE, 1, TERM_X, TERM_VARIANT_NONE},
        {NX_ARROWHEAD_FILLED, 1, TERM_TRIANGLE, TERM_FILLED},
        {NX_ARROWHEAD_FILLED, 2, TERM_TRIANGLE, TERM_VARIANT_NONE},
        {8, 1, TERM_NONE, TERM_VARIANT_NONE},
    };
    for (const Case& c : cases) {
        GCO_Dimension2* d = create_dimension2(0);
        mpi_[39] = c.filled;
        // Called directly, form 8 does add a symbol, of type TERM_NONE. It is dr_ug_dim2_arrow
        // that leaves such forms out, so a new caller of this function must filter them itself.
        add_dim2_term_symbol(d, c.form, 0, -1, TERM_AT_UNDEFINED, 0, 0, mpi_, mpr_);
        ASSERT_EQ(d->nsymbols, 1);
        EXPECT_EQ(d->term_symbols[0]->type, c.type) << c.form << "/" << c.filled;
        EXPECT_EQ(d->term_symbols[0]->sub_type, c.sub_type) << c.form << "/" << c.filled;
        free_dimension2(&d);
    }
}

TEST_F(Annotation_Graphics, ASymbolsSizesAngleAndPlacementComeFromThePreferences)
{
    add_line(DIM2_ROLE_DIMENSION, 0, 0, 10, 0);
    // Entry 0 decides the direction of the arrows: 3 gives arrows pointing out, and the 2 set
    // before the second symbol gives arrows pointing in.
    mpi_[0] = 3; // arrows out
    add_dim2_term_symbol(d_, NX_ARROWHEAD_CLOSED, kPi / 2, 0, TERM_AT_END, 10, 0, mpi_, mpr_);
    mpi_[0] = 2;
    // An index the record does not have: no graphic.
    add_dim2_term_symbol(d_, NX_ARROWHEAD_OPEN, -kPi, 5, TERM_AT_START, 1, 2, mpi_, mpr_);
    ASSERT_EQ(d_->nsymbols, 2);
    const GCO_Dim2_Term_Symbol& s = symbol(0);
    EXPECT_EQ(s.assoc_graphics, 0);
    EXPECT_EQ(s.location, TERM_AT_END);
    EXPECT_EQ(s.visible, 'y');
    EXPECT_EQ(s.length, 2.5);
    // 2 x 2.5 x tan(15 degrees).
    EXPECT_NEAR(s.diam, 1.3397459621556, 1e-12);
    // The angle goes in as radians and is stored in degrees, pi / 2 as 90. It is not brought into
    // a positive range, as the -180 of the second symbol shows.
    EXPECT_NEAR(s.angle, 90, 1e-12);
    EXPECT_EQ(s.symbol_in, TERM_POINTS_OUT);
    EXPECT_EQ(s.colour, kGreen);
    EXPECT_EQ(s.int_colour, kGreen);
    EXPECT_EQ(s.line_font, 1);
    EXPECT_EQ(s.line_density, 1);
    EXPECT_EQ(s.line_width, -1.0);
    EXPECT_EQ(s.position.x, 10);
    EXPECT_EQ(s.ngraphics, 0);
    const GCO_Dim2_Term_Symbol& t = symbol(1);
    EXPECT_EQ(t.assoc_graphics, -1);
    EXPECT_NEAR(t.angle, -180, 1e-12);
    EXPECT_EQ(t.symbol_in, TERM_POINTS_IN);
    EXPECT_EQ(t.position.y, 2);
    ASSERT_EQ(d_->graphics[0]->nsymbols, 1);
    EXPECT_EQ(d_->graphics[0]->term_symbols[0], 0);
}

TEST_F(Annotation_Graphics, MemoryRunningOutLeavesTheRecordWhole)
{
    add_line(DIM2_ROLE_DIMENSION, 0, 0, 10, 0);
    // The item is obtained before the limit is set, so that the failures fall in the function
    // under test.
    const Walk_Item item = line_item({0, 0, 5, 0});
    // With 0, 1 or 2 allocations allowed, adding a symbol to this record fails at a later step
    // each time. The symbol must then be missing from both lists, as an index in the graphic
    // without its symbol would point to nothing.
    for (long left = 0; left < 3; ++left) {
        gco_allocations_left = left;
        add_dim2_term_symbol(d_, NX_ARROWHEAD_CLOSED, 0, 0, TERM_AT_END, 10, 0, mpi_, mpr_);
        // The limit is lifted before the checks, since -1 stands for no limit and the test
        // framework should not meet it.
        gco_allocations_left = -1;
        EXPECT_EQ(d_->nsymbols, 0) << left;
        EXPECT_EQ(d_->graphics[0]->nsymbols, 0) << left;
    }
    for (long left = 0; left < 2; ++left) {
        gco_allocations_left = left;
        dr_ug_dim2_line_segs(d_, item.data, NX_ANN_LINE_LEADER, 1, mpi_, mpr_);
        gco_allocations_left = -1;
        // The count still covers just the line added at the start: a graphic that could not be
        // stored is not counted.
        EXPECT_EQ(d_->ngraphics, 1) << left;
    }
    // The lists grown before still serve.
    add_dim2_term_symbol(d_, NX_ARROWHEAD_CLOSED, 0, 0, TERM_AT_END, 10, 0, mpi_, mpr_);
    EXPECT_EQ(d_->nsymbols, 1);
    EXPECT_EQ(d_->graphics[0]->nsymbols, 1);
}

TEST_F(Annotation_Graphics, GraphicsAreOrderedDimensionsLeadersThenTheRest)
{
    const int roles[] = {DIM2_ROLE_LEADER, DIM2_ROLE_DIMENSION, DIM2_ROLE_EXTENSION,
                         DIM2_ROLE_DIMENSION};
    // The x coordinate records the position each line was added at, which makes the order within a
    // group visible.
    for (int k = 0; k < 4; ++k) add_line(roles[k], k, 0, k, 1);
    order_dim2_graphics(d_);
    // The lines added at 1 and 3 are dimensions and come first, then the leader from 0, then the
    // extension from 2. The two dimensions keep their relative order, which matters where the
    // first and second dimension line are styled differently.
    const int roles_after[] = {DIM2_ROLE_DIMENSION, DIM2_ROLE_DIMENSION, DIM2_ROLE_LEADER,
                               DIM2_ROLE_EXTENSION};
    const double x_after[] = {1, 3, 0, 2}; // each group in its order
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(d_->graphics[k]->type, roles_after[k]) << k;
        EXPECT_EQ(d_->graphics[k]->dim_graphics.dim_line.start.x, x_after[k]) << k;
    }
}

// Builds records that meet the conditions of the datum symbol correction, or miss one of them, on
// top of the annotation fixture.
class Datum_Symbol_Leaders : public Annotation_Graphics {
protected:
    // One triangle symbol, one text of one framed sub-text, graphics dimension, extension,
    // dimension.
    void build(int symbol_type, int symbols, int subtexts, bool framed)
    {
        add_line(DIM2_ROLE_DIMENSION, 0, 0, 1, 0);
        add_line(DIM2_ROLE_EXTENSION, 0, 0, 0, 1);
        add_line(DIM2_ROLE_DIMENSION, 1, 0, 1, 1);
        for (int k = 0; k < symbols; ++k)
            add_dim2_term_symbol(d_, NX_ARROWHEAD_FILLED, 0, -1, 0, 0, 0, mpi_, mpr_);
        // The type is overwritten after the symbol is made, so one arrow form serves both for
        // triangles and for other kinds.
        for (int k = 0; k < symbols; ++k) d_->term_symbols[k]->type = symbol_type;
        d_->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        d_->text[0] = create_dim2_text(0);
        d_->ntext = 1;
        Gco_char_block2* t = d_->text[0];
        // There is room for two sub-texts, so build must not be asked for more. A frame is put on
        // the first, so framed needs at least one.
        t->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(2, sizeof(GCO_Dim2_Subtext*)));
        for (int k = 0; k < subtexts; ++k) t->stxt[t->nstxt++] = create_dim2_subtext(0);
        if (framed)
            t->stxt[0]->frame = static_cast<GCO_Text_Frame*>(gco_calloc(1, sizeof(GCO_Text_Frame)));
    }
    std::vector<int> roles() const
    {
        std::vector<int> r;
        for (int k = 0; k < d_->ngraphics; ++k) r.push_back(d_->graphics[k]->type);
        return r;
    }
};

TEST_F(Datum_Symbol_Leaders, ATriangleAndOneFramedLetterTurnDimensionLinesIntoLeaders)
{
    build(TERM_TRIANGLE, 1, 1, true);
    // Both dimension lines change, not just the first; the extension line keeps its role.
    fix_datum_symbol_leaders(d_);
    EXPECT_EQ(roles(), (std::vector<int>{DIM2_ROLE_LEADER, DIM2_ROLE_EXTENSION, DIM2_ROLE_LEADER}));
}

TEST_F(Datum_Symbol_Leaders, AnyOtherRecordKeepsItsLines)
{
    // Each case breaks one condition and keeps the others: the kind of symbol, exactly one symbol,
    // exactly one sub-text, or its frame.
    struct Case {
        const char* what;
        int symbol_type, symbols, subtexts;
        bool framed;
    } cases[] = {
        {"an arrow", TERM_ARROW, 1, 1, true},     {"two triangles", TERM_TRIANGLE, 2, 1, true},
        {"no symbol", TERM_TRIANGLE, 0, 1, true}, {"two sub-texts", TERM_TRIANGLE, 1, 2, true},
        {"no frame", TERM_TRIANGLE, 1, 1, false},
    };
    for (const Case& c : cases) {
        free_dimension2(&d_);
        d_ = create_dimension2(0);
        build(c.symbol_type, c.symbols, c.subtexts, c.framed);
        fix_datum_symbol_leaders(d_);
        EXPECT_EQ(roles(),
                  (std::vector<int>{DIM2_ROLE_DIMENSION, DIM2_ROLE_EXTENSION, DIM2_ROLE_DIMENSION}))
            << c.what;
    }
}

TEST_F(Annotation_Graphics, AGdtDimensionLineMeetingItsLeaderAtTheSymbolBecomesALeader)
{
    // a is the dimension line and b the leader, each as x1, y1, x2, y2; q is where the symbol
    // sits. The line becomes a leader when the two share an end point and q is at the far end of
    // either. With a from (0, 0) to (5, 0) and b from (0, 0) to (0, 5), that is (5, 0) or (0, 5).
    // The shared point itself does not count, and a q that is 2e-4 off is too far.
    struct Case {
        const char* what;
        double a[4], b[4], q[2];
        bool leader;
    } cases[] = {
        {"starts meet, A's end on Q", {0, 0, 5, 0}, {0, 0, 0, 5}, {5, 0}, true},
        {"starts meet, B's end on Q", {0, 0, 5, 0}, {0, 0, 0, 5}, {0, 5}, true},
        {"A's start on B's end, A's end on Q", {0, 0, 5, 0}, {0, 5, 0, 0}, {5, 0}, true},
        {"A's start on B's end, B's start on Q", {0, 0, 5, 0}, {0, 5, 0, 0}, {0, 5}, true},
        {"ends meet, A's start on Q", {5, 0, 0, 0}, {0, 5, 0, 0}, {5, 0}, true},
        {"ends meet, B's start on Q", {5, 0, 0, 0}, {0, 5, 0, 0}, {0, 5}, true},
        {"A's end on B's start, A's start on Q", {5, 0, 0, 0}, {0, 0, 0, 5}, {5, 0}, true},
        {"A's end on B's start, B's end on Q", {5, 0, 0, 0}, {0, 0, 0, 5}, {0, 5}, true},
        {"Q within 1e-4", {0, 0, 5, 0}, {0, 0, 0, 5}, {5 + 5e-5, -5e-5}, true},
        {"Q 2e-4 away", {0, 0, 5, 0}, {0, 0, 0, 5}, {5 + 2e-4, 0}, false},
        {"the meeting point on Q", {0, 0, 5, 0}, {0, 0, 0, 5}, {0, 0}, false},
        {"lines apart", {0, 0, 5, 0}, {1, 1, 1, 5}, {5, 0}, false},
    };
    for (const Case& c : cases) {
        free_dimension2(&d_);
        d_ = create_dimension2(0);
        d_->dim_type = DIM2_GDT;
        add_line(DIM2_ROLE_DIMENSION, c.a[0], c.a[1], c.a[2], c.a[3]);
        add_line(DIM2_ROLE_LEADER, c.b[0], c.b[1], c.b[2], c.b[3]);
        // The symbol is tied to no graphic, so the correction has to work from its position alone.
        add_dim2_term_symbol(d_, NX_ARROWHEAD_CLOSED, 0, -1, 0, c.q[0], c.q[1], mpi_, mpr_);
        fix_gdt_leader(d_);
        EXPECT_EQ(d_->graphics[0]->type, c.leader ? DIM2_ROLE_LEADER : DIM2_ROLE_DIMENSION)
            << c.what;
        // The leader keeps its role in each case, whether the other line is changed or not.
        EXPECT_EQ(d_->graphics[1]->type, DIM2_ROLE_LEADER) << c.what;
    }
}

TEST_F(Annotation_Graphics, OnlyAGdtRecordOfOneSymbolADimensionLineAndALeaderIsCorrected)
{
    // Builds a record that would be corrected, the symbol at the far end (5, 0) of the dimension
    // line, with one condition varied by each argument, and returns the role the first line has
    // afterwards.
    const auto check = [&](int dim_type, int symbols, bool third, int second_role) {
        free_dimension2(&d_);
        d_ = create_dimension2(0);
        d_->dim_type = dim_type;
        add_line(DIM2_ROLE_DIMENSION, 0, 0, 5, 0);
        add_line(second_role, 0, 0, 0, 5);
        if (third) add_line(DIM2_ROLE_EXTENSION, 9, 9, 9, 8);
        for (int k = 0; k < symbols; ++k)
            add_dim2_term_symbol(d_, NX_ARROWHEAD_CLOSED, 0, -1, 0, 5, 0, mpi_, mpr_);
        fix_gdt_leader(d_);
        return d_->graphics[0]->type;
    };
    // The one combination that is corrected. The calls after it change a single argument each:
    // another annotation type, a second symbol, a third graphic, and an extension in place of the
    // leader.
    EXPECT_EQ(check(DIM2_GDT, 1, false, DIM2_ROLE_LEADER), DIM2_ROLE_LEADER);
    EXPECT_EQ(check(DIM2_TEXT, 1, false, DIM2_ROLE_LEADER), DIM2_ROLE_DIMENSION);
    EXPECT_EQ(check(DIM2_GDT, 2, false, DIM2_ROLE_LEADER), DIM2_ROLE_DIMENSION);
    EXPECT_EQ(check(DIM2_GDT, 1, true, DIM2_ROLE_LEADER), DIM2_ROLE_DIMENSION);
    EXPECT_EQ(check(DIM2_GDT, 1, false, DIM2_ROLE_EXTENSION), DIM2_ROLE_DIMENSION);
}

} // namespace
