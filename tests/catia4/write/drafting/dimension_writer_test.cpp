// The dimension writer: arrows of each termination symbol kind on their
// hidden points, the graphics no arrow draws as 2D lines and circles, the
// smallest line, the nominal arrow length, and the statuses, worked out by
// hand.
#include "catia4/write/drafting/dimension_writer.h"
#include "catia4/write/drafting/text_records.h"
#include "catia4/write/model/file_ops.h"
#include "tests/catia4/write/drafting/annotation_test_support.h"

namespace {

using namespace drafting_test;
using namespace dimension_fixture;

const double kPi = 3.141592653589793;
// This factor rounds pi at the ninth decimal. At 450 degrees it gives 7.853981635 against
// 7.853981634 from kPi, a gap of about 1.03e-9, which is more than the 1e-9 tolerance of the arc
// test, so expected arc angles must be built with this constant.
const double kDegree = 3.141592654 / 180.0; // the writer's own degree factor

// Writes one dimension at a time through wr_dimension_catia and hands back the elements this
// appended, which the tests filter by type: 100 arrows, 80 points, 81 lines, 82 circles, 98 texts.
// Geometry is checked in an element's record, and visibility, colour, layer and line style in the
// bytes of its entry.
class DimensionWriter : public AnnotationTest {
protected:
    // The doubles of a record start at byte 24, so i = 4 reads byte 56. For an arrow, 0 and 1 are
    // the tail, 2 the direction in radians, 3 the length and 4 the scale; for a circle, 3 and 4
    // are the start and end angles.
    static double value(const Written& w, int i)
    {
        return model_double(w.record, 24 + 8 * size_t(i));
    }

    // Writes the dimension; the elements it appended.
    std::vector<Written> write(GCO_Dimension2* d, double scale = 1.0, int* status = nullptr,
                               char visible = 'y')
    {
        const int id = block.add(GCO_DIMENSION2, d, 'd', 1, 1, visible);
        // Taken before the writer runs, so a test that writes several dimensions gets back just
        // the elements of the latest one.
        const int32_t from = catia_output_model.t3_counter;
        const int s = wr_dimension_catia(0, block.slots(), id, scale);
        if (status != nullptr) *status = s;
        return written_from(from);
    }
};

TEST(ArrowKinds, EachSymbolKindAndVariant)
{
    // In type 1 the sub types 0 and 5 fall back to kind 5, the kind of sub type 1. The types 0, 8
    // and the negative ones give kind 0, which draws no arrow. Type 3 is the one type here whose
    // factor is not 1.
    struct Case {
        int type, sub_type, kind;
        double factor;
    } cases[] = {
        {1, 1, 5, 1},  {1, 2, 1, 1},  {1, 3, 2, 1},   {1, 4, 6, 1},   {1, 0, 5, 1},  {1, 5, 5, 1},
        {2, 3, 12, 1}, {7, 0, 12, 1}, {3, 1, 9, .25}, {3, 3, 9, .25}, {4, 2, 7, 1},  {4, 3, 9, 1},
        {4, 5, 10, 1}, {4, 1, 8, 1},  {5, 3, 4, 1},   {5, 2, 3, 1},   {6, 0, 11, 1}, {-1, 3, 0, 1},
        {0, 3, 0, 1},  {8, 3, 0, 1},  {-2, 1, 0, 1},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a call that left the factor unset would fail, kind
        // 0 included.
        double factor = -1;
        EXPECT_EQ(arrow_kind_catia(c.type, c.sub_type, &factor), c.kind)
            << c.type << " " << c.sub_type;
        EXPECT_EQ(factor, c.factor) << c.type << " " << c.sub_type;
    }
}

TEST_F(DimensionWriter, ADotIsKindNineAtAQuarterOfTheScaleAFilledCircleAtAll)
{
    // Both symbols have length 3 and view scale 1, so length / 3 is 1 and the arrow's scale is the
    // factor alone: 0.25 for type 3, 1 for type 4 with sub type 3.
    for (const auto& [type, sub, scale] : {std::tuple{3, 0, 0.25}, std::tuple{4, 3, 1.0}}) {
        const std::vector<Written> w =
            write(dimension({}, {}, {term_symbol(type, sub, 10, 20, 3.0, 0.0)}));
        const std::vector<Written> arrows = of_type(w, 100);
        ASSERT_EQ(arrows.size(), 1u) << type;
        EXPECT_EQ(arrows[0].entry[5], 19) << "kind 9 + 10";
        EXPECT_NEAR(value(arrows[0], 4), scale, 1e-12) << type;
        // Its two points are hidden.
        const std::vector<Written> points = of_type(w, 80);
        ASSERT_EQ(points.size(), 2u);
        // Both bits of 0x44 are set in the entry of a visible element and clear in that of a
        // hidden one.
        for (const Written& p : points) EXPECT_EQ(p.entry[12] & 0x44, 0);
    }
}

TEST_F(DimensionWriter, TheArrowPointsFromItsTailToTheSymbol)
{
    // The symbol's angle, in degrees, leads from the symbol out to the tail; the stored direction
    // leads back, half a turn on and reduced to one turn. So 270 + 180 = 450 becomes 90 degrees,
    // which is pi / 2.
    const struct {
        double angle, direction;
    } cases[] = {{0, kPi}, {270, kPi / 2}, {90, 3 * kPi / 2}};
    for (const auto& c : cases) {
        const std::vector<Written> arrows =
            of_type(write(dimension({}, {}, {term_symbol(1, 3, 10, 20, 5.0, c.angle)}), 2.0), 100);
        ASSERT_EQ(arrows.size(), 1u);
        const double t = c.angle * kPi / 180;
        // For 270 degrees the tail of the symbol at (10, 20) with length 5 lies at (10, 15).
        EXPECT_NEAR(value(arrows[0], 0), 10 + 5 * std::cos(t), 1e-9) << "tail x";
        EXPECT_NEAR(value(arrows[0], 1), 20 + 5 * std::sin(t), 1e-9) << "tail y";
        EXPECT_NEAR(value(arrows[0], 2), c.direction, 1e-9) << c.angle;
        EXPECT_NEAR(value(arrows[0], 3), 5.0, 1e-9);
        EXPECT_NEAR(value(arrows[0], 4), 2.0 * 5.0 / 3.0, 1e-12) << "view scale x length / 3";
        EXPECT_EQ(arrows[0].entry[5], 12) << "filled arrow kind 2";
    }
}

TEST_F(DimensionWriter, TheNominalLengthIsThreeMillimetresWithDreva)
{
    units_factor = 25.4;
    catia_write_settings.dreva_options = true;
    const std::vector<Written> arrows =
        of_type(write(dimension({}, {}, {term_symbol(1, 1, 0, 0, 3.0 / 25.4, 0)}), 2.0), 100);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_NEAR(value(arrows[0], 4), 2.0, 1e-12);
    catia_write_settings.dreva_options = false;
}

TEST_F(DimensionWriter, GraphicsThatNoArrowDrawsAreLinesAndCircles)
{
    // Symbol 0 (an arrow) draws graphic 0 and lists two indices that are no
    // graphics of the dimension; the "none" symbol draws nothing.
    std::vector<GCO_Dim2_Graphics*> g{line_graphic(0, 0, 10, 0), line_graphic(0, 5, 10, 5),
                                      arc_graphic(1, 2, 3, 3 * kPi / 2, kPi / 2),
                                      line_graphic(0, 9, 4, 9)};
    g[3]->visible = 'n';
    g[1]->line_font = 3;    // line type 5
    g[1]->line_density = 3; // thin: class 1
    g[1]->colour = 7;
    auto* conic = fresh<GCO_Dim2_Graphics>();
    // No element is expected for a conic: the counts below are met by graphics 1 and 3 as lines
    // and graphic 2 as a circle.
    conic->sub_type = DIM2_GEOM_CONIC;
    g.push_back(conic);
    // Indices 17 and -1 lie outside the five graphics and must be passed over. Graphic 1 is listed
    // too, but by a symbol that makes no arrow, so it still has to be written as a line.
    const std::vector<Written> w = write(dimension(
        {}, g, {term_symbol(1, 1, 0, 0, 3, 0, {0, 17, -1}), term_symbol(0, 1, 0, 0, 3, 0, {1})}));
    const std::vector<Written> lines = of_type(w, 81), circles = of_type(w, 82);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(of_type(w, 100).size(), 1u);
    EXPECT_NEAR(value(lines[0], 2), 5.0, 1e-12) << "graphic 1";
    EXPECT_EQ(lines[0].entry[14], 0) << "class 1";
    EXPECT_EQ(lines[0].entry[15], 0x40) << "line type 5";
    // The entry holds the colour less one: 7 is stored as 6.
    EXPECT_EQ(lines[0].entry[13], 6);
    EXPECT_EQ(lines[0].entry[12] & 0x44, 0x44);
    EXPECT_EQ(lines[1].entry[12] & 0x44, 0) << "the invisible graphic is written hidden";
    // From 3 pi / 2 to pi / 2: 270 to 450 degrees.
    EXPECT_NEAR(value(circles[0], 3), 270 * kDegree, 1e-9);
    EXPECT_NEAR(value(circles[0], 4), 450 * kDegree, 1e-9);
    EXPECT_EQ(circles[0].entry[14], 2) << "normal density: class 2";
}

TEST_F(DimensionWriter, ALineNoLongerThanTheSmallestIsNotWritten)
{
    units_factor = 25.4;
    // The limit is 0.001 mm in the model's unit, here 0.00003937, which the warning prints as
    // 0.000039. The first line is exactly that long and is dropped, so the limit itself counts as
    // too short; the second, twice as long, is kept.
    const double smallest = 0.001 / 25.4;
    const std::vector<Written> w = write(
        dimension({}, {line_graphic(0, 0, smallest, 0), line_graphic(0, 0, 0, 2 * smallest)}));
    ASSERT_EQ(of_type(w, 81).size(), 1u);
    EXPECT_NE(captured().find("Warning dimension line length < 0.000039\n"), std::string::npos);
}

TEST_F(DimensionWriter, AnInvisibleSymbolGetsAHiddenArrow)
{
    GCO_Dim2_Term_Symbol* t = term_symbol(5, 3, 0, 0);
    // Visibility is taken from the symbol here: the dimension itself is added to the block as
    // visible.
    t->visible = 'n';
    t->colour = 3;
    const std::vector<Written> arrows = of_type(write(dimension({}, {}, {t})), 100);
    ASSERT_EQ(arrows.size(), 1u);
    const Bytes e = entry_of(arrows[0].element);
    EXPECT_EQ(e[12] & 0x44, 0);
    EXPECT_EQ(e[5], 14) << "filled triangle kind 4";
    EXPECT_EQ(e[13], 2) << "the symbol's colour";
}

TEST_F(DimensionWriter, TheStatusIsThatOfTheLastStep)
{
    // A colour outside 0..125 is refused (452): the last step's status,
    // which the entity log reports.
    GCO_Dim2_Graphics* g = line_graphic(0, 0, 5, 0);
    // The line is the dimension's last graphic, so no later step replaces the status of its
    // refused colour.
    g->colour = 200;
    int status = -1;
    write(dimension({}, {g}), 1.0, &status);
    EXPECT_EQ(status, 452);
    EXPECT_NE(captured().find("Error 452 failed to modify line colour\n"), std::string::npos);
    EXPECT_NE(captured().find("Catia write error 452 on gco id"), std::string::npos);
    // A good dimension written after the failed one returns 0: the status does not carry over
    // between calls.
    write(dimension({}, {line_graphic(0, 0, 5, 0)}), 1.0, &status);
    EXPECT_EQ(status, 0);
}

TEST_F(DimensionWriter, AnArrowWhosePointCannotBeMadeLeavesItsGraphicsToDraw)
{
    arm_catia_file_fault(CATIA_OP_ALLOC, 1);
    int status = -1;
    const std::vector<Written> w =
        write(dimension({}, {line_graphic(0, 0, 5, 0)}, {term_symbol(1, 1, 0, 0, 3, 0, {0})}), 1.0,
              &status);
    // Disarmed before the checks, so the fault stays confined to this one write.
    reset_catia_file_faults();
    EXPECT_NE(captured().find("cidpt1 error - error code 1994\n"), std::string::npos);
    EXPECT_EQ(of_type(w, 100).size(), 0u);
    // The symbol lists graphic 0, which normally leaves it to the arrow. Graphics are given up
    // just to an arrow that was really made; otherwise this line would vanish from the drawing.
    EXPECT_EQ(of_type(w, 81).size(), 1u);
    EXPECT_EQ(status, 0);
}

TEST_F(DimensionWriter, AnArrowThatCannotBeMadeLeavesItsGraphicsToDraw)
{
    // No view frame for the current plane: the arrow fails after its two
    // points; the circle it would have drawn is written (it needs no frame).
    catia_output_model.current_view_number = 4321;
    int status = -1;
    const std::vector<Written> w =
        write(dimension({}, {arc_graphic(1, 2, 3, 0, kPi)}, {term_symbol(1, 1, 0, 0, 3, 0, {0})}),
              1.0, &status);
    EXPECT_NE(captured().find("Error create arrow/dimension failed\n"), std::string::npos);
    EXPECT_EQ(of_type(w, 100).size(), 0u);
    EXPECT_EQ(of_type(w, 80).size(), 2u) << "its points stay, hidden";
    for (const Written& p : of_type(w, 80)) EXPECT_EQ(p.entry[12] & 0x44, 0);
    ASSERT_EQ(of_type(w, 82).size(), 1u);
    EXPECT_EQ(status, 0) << "the circle's steps came last";
}

TEST_F(DimensionWriter, TheDimensionGoesToTheDrawingLayer)
{
    // Of these options 33 is used as the layer number, while -1 and 255 both lead to layer 1.
    for (const auto& [option, layer] : {std::pair{-1, 1}, std::pair{33, 33}, std::pair{255, 1}}) {
        catia_write_settings.draw_layer = option;
        const std::vector<Written> lines =
            of_type(write(dimension({}, {line_graphic(0, 0, 5, 0)})), 81);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].entry[10], layer) << option;
    }
    catia_write_settings.draw_layer = -1;
}

TEST_F(DimensionWriter, TextsComeBetweenArrowsAndLinesAndClearTheirFramesGraphics)
{
    GCO_Dim2_Subtext* st = subtext("12");
    // The frame claims graphic 0. The texts must be written before the loose graphics, as they
    // clear the graphics their frames use; in the other order the line at y = 0 would be written a
    // second time.
    st->frame = frame({0});
    const std::vector<Written> w = write(
        dimension({text_block({st}, 0, 0)}, {line_graphic(0, 0, 5, 0), line_graphic(0, 1, 5, 1)}));
    EXPECT_EQ(of_type(w, 98).size(), 1u);
    ASSERT_EQ(of_type(w, 81).size(), 1u) << "the frame's graphic is the text's";
    // The y of the start point tells the two graphics apart: 1 is the second line, which no frame
    // uses.
    EXPECT_NEAR(value(of_type(w, 81)[0], 2), 1.0, 1e-12);
}

} // namespace
