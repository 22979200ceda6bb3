// Dimensions and cross hatch as symbols: the graphics termination symbols
// become, the sub-elements a dimension or hatch appends, their centre and
// radius, and the symbol element written for one of them, worked out by hand.
#include <algorithm>
#include <cmath>

#include "catia4/write/drafting/dimension_symbols.h"
#include "catia4/write/drafting/symbol_elements.h"
#include "catia4/write/drafting/text_records.h"
#include "gco/attributes/colour_attributes.h"
#include "tests/catia4/write/drafting/annotation_test_support.h"

namespace {

using namespace drafting_test;
using namespace dimension_fixture;

const double kPi = 3.141592653589793;

// One sub-element of a symbol buffer: its header bytes and payload values.
struct Sub {
    // units is the length in steps of 8 bytes and includes the 8 byte header, so a sub-element of
    // n units carries n - 1 values.
    int units, type, subtype, layer, colour, thickness, style;
    std::vector<double> v;
};

// Walks the buffer from header to header and keeps the order of writing, which the tests use to
// see what was appended first or last.
std::vector<Sub> subs_of(const unsigned char* data, int length)
{
    std::vector<Sub> out;
    // The condition makes sure that a whole header lies inside the used length before it is read.
    for (int at = 0; at + 8 <= length;) {
        const unsigned char* h = data + at;
        Sub s{(h[0] << 8) | h[1], h[2], h[3], h[4], h[5], h[6], h[7], {}};
        // A length of 0 would never move the walk forward, so it ends here.
        if (s.units <= 0) break;
        // Type 98 is the text sub-element. It is listed with its header only, since its content is
        // not a plain row of doubles.
        if (s.type != 98)
            for (int i = 0; i + 1 < s.units; ++i) {
                const unsigned char* p = h + 8 + 8 * i;
                // A mainframe model stores IBM hexadecimal floating point and the others
                // big-endian IEEE doubles, so the same bytes have to be read in two ways.
                s.v.push_back(catia_output_model.mainframe ? ibm_to_ieee_double(p)
                                                           : read_be_double(p));
            }
        out.push_back(s);
        at += 8 * s.units;
    }
    return out;
}

std::vector<Sub> subs_of_type(const std::vector<Sub>& all, int type)
{
    std::vector<Sub> out;
    for (const Sub& s : all)
        if (s.type == type) out.push_back(s);
    return out;
}

// Gives each test a symbol buffer of its own. The writer functions append to it, and appended()
// decodes what it holds at that moment.
class DimensionSymbols : public AnnotationTest {
protected:
    Catia_Symbol_Buffer buffer;

    void TearDown() override
    {
        // The buffer goes first, while the state set up by the base fixture still stands.
        free_symbol_buffer_catia(&buffer);
        AnnotationTest::TearDown();
    }
    std::vector<Sub> appended() const { return subs_of(buffer.data, buffer.length); }
};

TEST(TermSymbolGraphics, DotsAreFiveCirclesCrossesTwoLines)
{
    // The list starts as null with a count of 0. The functions under test grow it and raise the
    // count, and everything below is appended to this one list.
    GCO_Dim2_Graphics** list = nullptr;
    int count = 0;
    GCO_Dim2_Term_Symbol* dot = term_symbol(3, 0, 4, 5, 3.0, 0.0, {}, 2.0);
    dot->colour = 6;
    dot->line_font = 2;
    ASSERT_EQ(add_term_symbol_circles(&list, &count, 5, *dot), 0);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(list[5], nullptr) << "one empty slot behind the last";
    // A dot of diameter 2 has radius 1, and its five circles shrink by a fifth each time to look
    // filled: 5/5, 4/5, 3/5, 2/5 and 1/5.
    const double radii[5] = {1.0, 0.8, 0.6, 0.4, 0.2};
    for (int i = 0; i < 5; ++i) {
        const GCO_Dim2_Graphics& g = *list[i];
        EXPECT_EQ(g.type, DIM2_ROLE_LEADER);
        EXPECT_EQ(g.sub_type, DIM2_GEOM_ARC);
        EXPECT_EQ(g.nsymbols, 0);
        EXPECT_EQ(g.colour, 6);
        EXPECT_EQ(g.line_font, 2);
        EXPECT_NEAR(g.dim_graphics.dim_arc.radius, radii[i], 1e-15);
        EXPECT_EQ(g.dim_graphics.dim_arc.origin.x, 4);
        EXPECT_EQ(g.dim_graphics.dim_arc.start_angle, 0.0);
        // The full turn is this rounded constant and not 2 * pi, hence the exact comparison with
        // the literal.
        EXPECT_EQ(g.dim_graphics.dim_arc.end_angle, 6.283185);
    }
    // Length 3 over the nominal 3: arms of half-length 1.
    struct Case {
        // The flag a selects the shape: 0 gives a horizontal and a vertical line, 1 the two
        // diagonals. The eight coordinates are start and end of the first line, then of the
        // second, around the centre (4, 5).
        int type, sub_type, a;
        double x0, y0, x1, y1, x2, y2, x3, y3;
    } cases[] = {{2, 0, 0, 3, 5, 5, 5, 4, 4, 4, 6},  // plus
                 {7, 0, 0, 3, 5, 5, 5, 4, 4, 4, 6},  // a slash is a plus too
                 {6, 0, 1, 3, 4, 5, 6, 5, 4, 3, 6},  // X: the diagonals
                 {4, 5, 0, 3, 5, 5, 5, 4, 4, 4, 6}}; // in a circle: diam 2 over 2
    for (const Case& c : cases) {
        GCO_Dim2_Term_Symbol* t = term_symbol(c.type, c.sub_type, 4, 5, 3.0, 0.0, {}, 2.0);
        // The list still holds the dot's circles and the earlier crosses, so the new pair is found
        // from the old count on.
        const int before = count;
        ASSERT_EQ(add_term_symbol_cross(&list, &count, c.a, *t), 0);
        ASSERT_EQ(count, before + 2);
        const Dim2_Line& l0 = list[before]->dim_graphics.dim_line;
        const Dim2_Line& l1 = list[before + 1]->dim_graphics.dim_line;
        EXPECT_EQ(list[before]->sub_type, DIM2_GEOM_LINE);
        const double got[8] = {l0.start.x, l0.start.y, l0.end.x, l0.end.y,
                               l1.start.x, l1.start.y, l1.end.x, l1.end.y};
        const double want[8] = {c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3};
        for (int k = 0; k < 8; ++k) EXPECT_NEAR(got[k], want[k], 1e-15) << c.type << " " << k;
        // The functions only read the symbol, so the test still owns it. No dimension has taken it
        // over that would free it.
        std::free(t->graphics);
        std::free(t);
    }
    // The graphics are freed one by one before the array that points to them.
    for (int i = 0; i < count; ++i) free_dim2_graphics(&list[i]);
    std::free(list);
    std::free(dot);
}

TEST(TermSymbolGraphics, ACountThatDoesNotDescribeTheListAddsNothing)
{
    GCO_Dim2_Term_Symbol* dot = term_symbol(3, 0, 4, 5, 3.0, 0.0, {}, 2.0);
    // Neither count fits a null list: 3 promises entries that are not there and -1 is no count at
    // all. Both calls must return -1 and leave list and count untouched, so that the caller can
    // still free what it had.
    for (const int count : {3, -1}) {
        GCO_Dim2_Graphics** list = nullptr;
        int n = count;
        EXPECT_EQ(add_term_symbol_circles(&list, &n, 5, *dot), -1) << count;
        EXPECT_EQ(add_term_symbol_cross(&list, &n, 1, *dot), -1) << count;
        EXPECT_EQ(list, nullptr) << count;
        EXPECT_EQ(n, count);
    }
    std::free(dot);
}

TEST_F(DimensionSymbols, ArrowsLinesAndCirclesAroundTheirMean)
{
    // An arrow drawing graphic 0, a dot at (10, 0), a free line and an arc.
    GCO_Dim2_Graphics* invisible = line_graphic(0, 4, 8, 4, 3);
    // Hidden graphics are still written into a symbol, so this line must show up in the output and
    // in the centre.
    invisible->visible = 'n';
    const int id = block.add(
        GCO_DIMENSION2,
        dimension({}, {line_graphic(0, 0, 6, 0), invisible, arc_graphic(2, 2, 1, kPi, kPi / 2)},
                  {term_symbol(1, 3, 0, 0, 6.0, 90.0, {0}), term_symbol(3, 0, 10, 0, 3, 0, {}, 4)}),
        'd', 1, 5);
    double cx = 0, cy = 0, radius = 0;
    ASSERT_EQ(wr_dimension_in_symbol_catia(0, block.slots(), id, 2.0, &cx, &cy, &radius, &buffer),
              0);
    const std::vector<Sub> s = appended();
    // Type 100 is an arrow, 81 a line and 82 a circle or arc.
    const std::vector<Sub> arrows = subs_of_type(s, 100), lines = subs_of_type(s, 81),
                           circles = subs_of_type(s, 82);
    ASSERT_EQ(arrows.size(), 1u);
    // The subtype is 10 plus the kind of arrow head.
    EXPECT_EQ(arrows[0].subtype, 12) << "filled arrow: kind 2";
    // The head size is the scale times the symbol's length over the nominal 3: 2 * 6 / 3 = 4.
    EXPECT_NEAR(arrows[0].v[4], 2.0 * 6.0 / 3.0, 1e-12);
    // The tip is at (0, 0) and the angle of 90 degrees leads from it to the tail, 6 units up at
    // (0, 6). Seen from the tail the arrow points the other way, at 270 degrees.
    EXPECT_NEAR(arrows[0].v[2], 1.5 * kPi, 1e-9) << "pointing down from the tail at (0, 6)";
    EXPECT_NEAR(arrows[0].v[1], 6.0, 1e-12);
    EXPECT_EQ(arrows[0].layer, 5);
    ASSERT_EQ(lines.size(), 1u) << "graphic 0 is the arrow's; the invisible one is written";
    EXPECT_NEAR(lines[0].v[2], 4.0, 1e-12);
    // Colours are written as 0x80 plus the colour less one, so colour 3 becomes 0x82.
    EXPECT_EQ(lines[0].colour, 0x82);
    ASSERT_EQ(circles.size(), 6u) << "the arc and the dot's five";
    EXPECT_NEAR(circles[0].v[3], 180 * 3.141592654 / 180, 1e-9);
    // The arc ends at 90 degrees, before its start at 180, so a full turn is added: 90 + 360 =
    // 450. The end angle thus always follows the start.
    EXPECT_NEAR(circles[0].v[4], 450 * 3.141592654 / 180, 1e-9);
    EXPECT_NEAR(circles[1].v[2], 2.0, 1e-12);
    // The dimension itself has grown from three graphics to 3 + 5 = 8. Code that runs after this
    // call sees the longer list.
    EXPECT_EQ(dim(id)->ngraphics, 8) << "the dot's circles stay in the dimension";
    // Centre: lines' midpoints (3, 0), (4, 4), the arc's origin (2, 2) and
    // five times (10, 0), over 8; no texts.
    EXPECT_NEAR(cx, (3 + 4 + 2 + 50) / 8.0, 1e-12);
    EXPECT_NEAR(cy, (0 + 4 + 2) / 8.0, 1e-12);
    // Radius: the farthest line end or arc (origin distance plus radius).
    const double reach = std::max({std::hypot(cx, cy), std::hypot(6 - cx, cy),
                                   std::hypot(cx, 4 - cy), std::hypot(8 - cx, 4 - cy),
                                   std::hypot(2 - cx, 2 - cy) + 1, std::hypot(10 - cx, cy) + 2});
    EXPECT_NEAR(radius, reach, 1e-12);
    // A dimension drawn inside a symbol has no element number of its own and is marked with -9999
    // instead.
    EXPECT_EQ(block.slots()[id].tg_id, -9999);
}

TEST_F(DimensionSymbols, WithTextsTheirMeanCountsAsOnePointMore)
{
    const int id = block.add(GCO_DIMENSION2, dimension({text_block({subtext("AB", 0, 0)}, 20, 10)},
                                                       {line_graphic(0, 0, 4, 0)}));
    double cx = 0, cy = 0, radius = 0;
    wr_dimension_in_symbol_catia(0, block.slots(), id, 1.0, &cx, &cy, &radius, &buffer);
    EXPECT_EQ(subs_of_type(appended(), 98).size(), 1u);
    // The line's midpoint is (2, 0) and the text's origin (20, 10). The texts together weigh as
    // much as one graphic, so the centre is their plain mean, (11, 5).
    EXPECT_NEAR(cx, (20 + 2) / 2.0, 1e-12);
    EXPECT_NEAR(cy, 10 / 2.0, 1e-12);
    // The text's size (W 2 + pitch 3) / 4 against the line's ends.
    EXPECT_NEAR(radius, std::hypot(11, 5), 1e-12);
}

TEST_F(DimensionSymbols, TheOverrideColourColoursEverySubElement)
{
    const int id = block.add(
        GCO_DIMENSION2, dimension({}, {line_graphic(0, 0, 4, 0, 7)}, {term_symbol(5, 1, 0, 0)}));
    // The attribute's colour 12 has to win over the line's own colour 7 and the arrow's colour 0,
    // giving 0x80 + 11 in both.
    add_colour_attribute(block.slots(), id, 1, 12);
    double cx = 0, cy = 0, radius = 0;
    wr_dimension_in_symbol_catia(0, block.slots(), id, 1.0, &cx, &cy, &radius, &buffer);
    const std::vector<Sub> s = appended();
    ASSERT_EQ(s.size(), 2u);
    for (const Sub& sub : s) EXPECT_EQ(sub.colour, 0x80 + 11) << sub.type;
    // Arrows are appended before lines, so the first sub-element is the triangle.
    EXPECT_EQ(s[0].subtype, 13) << "an open triangle: kind 3";
}

TEST_F(DimensionSymbols, HatchLinesTakeTheLastBoundaryOrClassTwo)
{
    for (const bool boundary : {false, true}) {
        // Empties the buffer between the passes; otherwise the second pass would also count the
        // lines of the first.
        free_symbol_buffer_catia(&buffer);
        std::vector<GCO_Dim2_Graphics*> b;
        if (boundary) {
            b.push_back(line_graphic(0, 0, 10, 0, 4));
            b.push_back(line_graphic(0, 10, 10, 10, 9));
            b.back()->line_density = 3; // thin: class 1
            b.back()->line_font = 3;
        }
        // The third line is 0.0001 long, under the limit of 0.001, so it is not drawn. Its
        // midpoint (0, 0.00005) still counts in the centre.
        const int id = block.add(
            GCO_XHATCH, xhatch(b, {{{0, 2}, {10, 2}}, {{0, 4}, {10, 4}}, {{0, 0}, {0, 0.0001}}}));
        double cx = 0, cy = 0, radius = 0;
        ASSERT_EQ(wr_xhatch_in_symbol_catia(0, block.slots(), id, 5.0, &cx, &cy, &radius, &buffer),
                  0);
        const std::vector<Sub> lines = subs_of_type(appended(), 81);
        ASSERT_EQ(lines.size(), boundary ? 4u : 2u) << "the tiny hatch line is left out";
        // The boundary is written before the hatch, so the last line is a hatch line.
        const Sub& hatch = lines.back();
        // Thickness and colour come from the last boundary graphic, thin and colour 9, which is
        // written as 0x88. Without a boundary, class 2 and colour 0x80 apply. The line type is not
        // inherited: the boundary's line_font 3 leaves the hatch at style 0.
        EXPECT_EQ(hatch.thickness, boundary ? 1 : 2);
        EXPECT_EQ(hatch.style, 0) << "line type 1";
        EXPECT_EQ(hatch.colour, boundary ? 0x88 : 0x80);
        // Centre over boundary and hatch midpoints.
        const double sx = (boundary ? 10 : 0) + 5 + 5 + 0,
                     sy = (boundary ? 10 : 0) + 2 + 4 + 0.00005;
        // With a boundary the centre is (20 / 5, 16.00005 / 5), without one (10 / 3, 6.00005 / 3).
        const int n = (boundary ? 2 : 0) + 3;
        EXPECT_NEAR(cx, sx / n, 1e-12);
        EXPECT_NEAR(cy, sy / n, 1e-12);
        EXPECT_GT(radius, 0.0);
    }
    EXPECT_NE(captured().find("Warning dimension line length < 0.001000\n"), std::string::npos);
}

TEST_F(DimensionSymbols, NothingToDrawWritesNoSymbolAndNoNan)
{
    // An arrow symbol adds no graphic to the dimension, so one without any lines has nothing to
    // take a centre from.
    const int empty_dim = block.add(GCO_DIMENSION2, dimension({}, {}, {term_symbol(1, 1, 0, 0)}));
    const int empty_hatch = block.add(GCO_XHATCH, xhatch({}, {}));
    // Both counters are kept to show that an empty symbol uses up neither an element number nor a
    // symbol name.
    const int32_t t3 = catia_output_model.t3_counter;
    const int counter = catia_output_model.kind_counters[CATIA_SYMBOLS];
    EXPECT_EQ(wr_dimension_symbol_catia(0, block.slots(), empty_dim, 1.0), 0);
    EXPECT_EQ(wr_xhatch_symbol_catia(0, block.slots(), empty_hatch, 1.0), 0);
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    EXPECT_EQ(catia_output_model.kind_counters[CATIA_SYMBOLS], counter);
    // -3 marks an entity that was handled but left no element, unlike the -9999 of one drawn
    // inside a symbol.
    EXPECT_EQ(block.slots()[empty_dim].tg_id, -3);
    EXPECT_EQ(block.slots()[empty_hatch].tg_id, -3);
    // Three different nonzero values show that the outputs are left alone. A mean over no points
    // would be 0 / 0 and would overwrite them with NaN.
    double cx = 1, cy = 2, radius = 3;
    EXPECT_EQ(
        wr_dimension_in_symbol_catia(0, block.slots(), empty_dim, 1, &cx, &cy, &radius, &buffer),
        0);
    EXPECT_EQ(
        wr_xhatch_in_symbol_catia(0, block.slots(), empty_hatch, 1, &cx, &cy, &radius, &buffer), 0);
    EXPECT_EQ(buffer.length, 0);
    EXPECT_EQ(cx, 1);
    EXPECT_EQ(cy, 2);
    EXPECT_EQ(radius, 3);
    // A dot alone draws circles: it has a centre.
    const int dot = block.add(GCO_DIMENSION2, dimension({}, {}, {term_symbol(3, 0, 7, 8)}));
    // The dot's five circles are added to the dimension's graphics first, so there is something to
    // average and the symbol is written.
    EXPECT_EQ(wr_dimension_symbol_catia(0, block.slots(), dot, 1.0), 0);
    EXPECT_GT(catia_output_model.t3_counter, t3);
}

TEST_F(DimensionSymbols, ADimensionSymbolNamesItsElement)
{
    for (const bool validate : {false, true}) {
        catia_write_settings.validate = validate;
        catia_write_settings.draw_layer = 44;
        const int id = block.add(GCO_DIMENSION2, dimension({}, {line_graphic(0, 0, 4, 2)}));
        add_colour_attribute(block.slots(), id, 1, 3);
        // Each pass must find its own message, not the one logged by the pass before.
        clear_log();
        // The counter holds the number the next element will get, so it has to be read before the
        // symbol is written.
        const int32_t element = catia_output_model.t3_counter;
        ASSERT_EQ(wr_dimension_symbol_catia(0, block.slots(), id, 1.0), 0);
        const Bytes r = record_at(element);
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(entry_of(element)[4], 94);
        // Layer and colour are left as the current ones in the model: the layer from the
        // draw_layer setting, the colour from the attribute added above.
        EXPECT_EQ(catia_output_model.current_layer, 44);
        EXPECT_EQ(catia_output_model.current_colour, 3);
        // Centre (2, 1) as singles, radius sqrt(5).
        EXPECT_NEAR(model_single(r, 8 + 48 + 40), 2.0, 1e-6);
        EXPECT_NEAR(model_single(r, 8 + 48 + 44), 1.0, 1e-6);
        // The line runs from (0, 0) to (4, 2), so both ends lie sqrt(2 * 2 + 1 * 1) from the
        // centre (2, 1).
        EXPECT_NEAR(model_double(r, 8 + 48 + 48), std::sqrt(5.0), 1e-12);
        if (validate)
            EXPECT_EQ(get_tgid_jele(block.slots()[id].tg_id), element);
        else
            EXPECT_EQ(block.slots()[id].tg_id, -9999);
        EXPECT_NE(captured().find("Info: Added symdol SYM"), std::string::npos);
    }
    // The settings are global and outlive the test, so they are put back for the tests that
    // follow.
    catia_write_settings.validate = false;
    catia_write_settings.draw_layer = -1;
}

TEST_F(DimensionSymbols, AHatchSymbolLogsItsElement)
{
    const int id = block.add(GCO_XHATCH, xhatch({}, {{{0, 0}, {4, 0}}}));
    // As the log names the element by number, the number is read off the counter before the call.
    const int32_t element = catia_output_model.t3_counter;
    ASSERT_EQ(wr_xhatch_symbol_catia(0, block.slots(), id, 1.0), 0);
    const std::string log = captured();
    EXPECT_NE(log.find("catia id " + std::to_string(element) + " ident SYM"), std::string::npos)
        << log;
    EXPECT_NE(log.find("ent type xhatch"), std::string::npos);
    EXPECT_NE(log.find("Info: Added xhatch SYM"), std::string::npos);
}

TEST_F(DimensionSymbols, TermSymbolsOfEachKindInASymbol)
{
    // Cross, slash and X: two lines each; a closed circle one circle, a
    // filled one five, a cross in a circle one circle and two lines; a
    // symbol of no kind nothing.
    const struct {
        // lines and circles count only what the symbol itself adds. The dimension's own line comes
        // on top, hence the 1 + in the checks.
        int type, sub_type;
        size_t lines, circles;
    } cases[] = {{2, 0, 2, 0}, {7, 0, 2, 0}, {6, 0, 2, 0}, {4, 2, 0, 1},
                 {4, 3, 0, 5}, {4, 5, 2, 1}, {4, 1, 0, 1}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        free_symbol_buffer_catia(&buffer);
        const int id =
            block.add(GCO_DIMENSION2, dimension({}, {line_graphic(0, 0, 9, 0)},
                                                {term_symbol(c.type, c.sub_type, 5, 5)}));
        double cx = 0, cy = 0, radius = 0;
        ASSERT_EQ(
            wr_dimension_in_symbol_catia(0, block.slots(), id, 1.0, &cx, &cy, &radius, &buffer), 0);
        const std::vector<Sub> s = appended();
        EXPECT_EQ(subs_of_type(s, 81).size(), 1 + c.lines) << c.type << " " << c.sub_type;
        EXPECT_EQ(subs_of_type(s, 82).size(), c.circles) << c.type << " " << c.sub_type;
        EXPECT_TRUE(subs_of_type(s, 100).empty());
        // The added graphics stay in the dimension: for a cross in a circle that is 1 + 2 + 1 = 4.
        EXPECT_EQ(dim(id)->ngraphics, int(1 + c.lines + c.circles));
    }
}

TEST_F(DimensionSymbols, AFailedAppendGivesItsStatusAndTheRestIsStillWritten)
{
    // Lines and arrows need the frame of the current view and an arc does not, so one dimension
    // gives both failing and working appends.
    catia_output_model.current_view_number = 4321; // no view frame: lines and arrows fail
    const int id = block.add(GCO_DIMENSION2,
                             dimension({}, {line_graphic(0, 0, 9, 0), arc_graphic(0, 0, 2, 0, 1)},
                                       {term_symbol(1, 1, 0, 0)}));
    double cx = 0, cy = 0, radius = 0;
    // Each append replaces the status of the one before, and a failure does not stop the rest. A
    // return of 0 therefore tells only about the last append; the earlier failures show in the log
    // alone.
    EXPECT_EQ(wr_dimension_in_symbol_catia(0, block.slots(), id, 1.0, &cx, &cy, &radius, &buffer),
              0)
        << "the arc, appended last, decides";
    EXPECT_EQ(subs_of_type(appended(), 82).size(), 1u);
    const std::string log = captured();
    EXPECT_NE(log.find("Error create arrow/dimension failed\n"), std::string::npos);
    EXPECT_NE(log.find("Error create dimension line failed\n"), std::string::npos);
}

} // namespace
