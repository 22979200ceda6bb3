// ID symbols and user-defined symbols in a dimension2: the shape table (frame type, graphics
// count, length and height) for every NX type, the outlines worked out by hand, NX's own divider
// and circle taken when given, the frame's display from MPI 59-61, a frame replacing the one
// text 0 had, failed queries; user-defined symbols stroked from their font (moves, draws, a first
// point that draws), turned by their angle, their anchor turned into the annotation plane by the
// first text's orient or the object's matrix, and their failed queries.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/annotation_symbols.h"
#include "nx/read/reader_environment.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-4;
constexpr int kStyle = DRF_I_ID_SYMBOL_STYLE; // MPI 59: the ID symbol's colour, font, density

class Annotation_Symbols : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        const double green[3] = {0, 1, 0};
        ASSERT_EQ(UF_DISP_set_color(3, NX_COLOR_MODEL_RGB, "Green", green), 0);
        record_ = create_dimension2(0);
        ASSERT_NE(record_, nullptr);
        mpi_[kStyle + DRF_STYLE_COLOUR] = 3;
        mpi_[kStyle + DRF_STYLE_FONT] = 5;
        mpi_[kStyle + DRF_STYLE_DENSITY] = 2;
        run_status.read_status = 0;
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        run_status.read_status = 0;
        Reader_Filter_Test::TearDown();
    }

    static tag_t id_symbol(int type, double size, double cx = 0, double cy = 0,
                           std::vector<UF_DRF_symbol_line_s> lines = {},
                           std::vector<UF_DRF_symbol_arc_s> arcs = {})
    {
        const double origin[3] = {cx, cy, 0};
        tag_t s = NULL_TAG;
        EXPECT_EQ(nx_create_id_symbol(type, origin, size, static_cast<int>(lines.size()),
                                      lines.data(), static_cast<int>(arcs.size()), arcs.data(), &s),
                  0);
        return s;
    }

    struct Point {
        int pen, x, y;
    };
    static tag_t ud_symbol(double angle, double x, double y, double length, double height,
                           int anchor, const std::vector<Point>& points)
    {
        UF_DRF_symbol_data_t data;
        data.anchor_point[0] = x, data.anchor_point[1] = y;
        data.angle = angle, data.length = length, data.height = height;
        std::vector<UF_DRF_symbol_font_point_s> p;
        for (const Point& q : points) p.push_back({q.pen, q.x, q.y});
        UF_DRF_ud_symbol_font_info_t e;
        e.anchor = anchor, e.num_points = static_cast<int>(p.size()), e.points = p.data();
        tag_t s = NULL_TAG;
        EXPECT_EQ(nx_create_ud_symbol(&data, 1, &e, &s), 0);
        return s;
    }

    const GCO_Dim2_Graphics& g(int i) const { return *record_->graphics[i]; }
    const GCO_Text_Frame& frame() const { return *record_->text[0]->frame; }

    void expect_line(int i, double x1, double y1, double x2, double y2) const
    {
        SCOPED_TRACE("graphic " + std::to_string(i));
        ASSERT_EQ(g(i).sub_type, DIM2_GEOM_LINE);
        const Dim2_Line& l = g(i).dim_graphics.dim_line;
        EXPECT_NEAR(l.start.x, x1, kTol);
        EXPECT_NEAR(l.start.y, y1, kTol);
        EXPECT_NEAR(l.end.x, x2, kTol);
        EXPECT_NEAR(l.end.y, y2, kTol);
    }
    void expect_arc(int i, double x, double y, double r, double a0, double a1) const
    {
        SCOPED_TRACE("graphic " + std::to_string(i));
        ASSERT_EQ(g(i).sub_type, DIM2_GEOM_ARC);
        const Dim2_Arc& a = g(i).dim_graphics.dim_arc;
        EXPECT_NEAR(a.origin.x, x, kTol);
        EXPECT_NEAR(a.origin.y, y, kTol);
        EXPECT_NEAR(a.radius, r, kTol);
        EXPECT_NEAR(a.start_angle, a0, kTol);
        EXPECT_NEAR(a.end_angle, a1, kTol);
    }

    GCO_Dimension2* record_ = nullptr;
    int mpi_[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr_[NX_DRF_REAL_PREFERENCES] = {};
};

TEST_F(Annotation_Symbols, EveryIdSymbolTypeGetsItsFrameTypeSizeAndGraphicsCount)
{
    mpr_[DRF_AID_TEXT.real_base + DRF_KIND_SIZE] = 2.5;
    struct Case {
        int type;
        int frame_type;
        int graphics;
        double length, height, end_size;
    } const cases[] = {
        {1, TEXT_FRAME_CIRCLE, 1, 10, 10, -1},
        {2, TEXT_FRAME_SPLIT_CIRCLE, 2, 10, 10, -1},
        {3, TEXT_FRAME_SQUARE, 4, 7.0711, 7.0711, -1},
        {4, TEXT_FRAME_SPLIT_SQUARE, 5, 7.0711, 7.0711, -1},
        {5, TEXT_FRAME_HEXAGON, 6, 10, 8.6603, -1},
        {6, TEXT_FRAME_SPLIT_HEXAGON, 7, 10, 8.6603, -1},
        {7, TEXT_FRAME_TRIANGLE_UP, 3, 8.6603, 7.5, -1},
        {8, TEXT_FRAME_TRIANGLE_DOWN, 3, 8.6603, 7.5, -1},
        {9, TEXT_FRAME_QTR_CIRCLE, 3, 10, 10, -1},
        {10, TEXT_FRAME_ROUND_BOTH, 4, 10, 5, 2.5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("type " + std::to_string(k.type));
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(k.type, 10)), 0);
        ASSERT_EQ(record_->ntext, 1);
        ASSERT_NE(record_->text[0]->frame, nullptr);
        const GCO_Text_Frame& f = frame();
        EXPECT_EQ(f.type, k.frame_type);
        EXPECT_NEAR(f.length, k.length, kTol);
        EXPECT_NEAR(f.height, k.height, kTol);
        EXPECT_EQ(f.end_size, k.end_size);
        ASSERT_EQ(record_->ngraphics, k.graphics);
        ASSERT_EQ(f.ngraphics, k.graphics);
        for (int i = 0; i < k.graphics; ++i) {
            EXPECT_EQ(f.graphics[i], i);
            EXPECT_EQ(g(i).type, DIM2_ROLE_FRAME);
            EXPECT_EQ(g(i).visible, 'y');
            EXPECT_EQ(g(i).colour, 0x00FF00);
            EXPECT_EQ(g(i).line_font, 5);
            EXPECT_EQ(g(i).line_density, 2);
            EXPECT_EQ(g(i).line_width, 0.0);
            EXPECT_EQ(g(i).nsymbols, 0);
        }
        EXPECT_EQ(f.colour, 0x00FF00);
        EXPECT_EQ(f.int_colour, 0x00FF00);
        EXPECT_EQ(f.line_width, 0.0);
    }
}

TEST_F(Annotation_Symbols, TheOutlinesAreTheShapesWorkedOutByHand)
{
    // Circle, size 10 at (0, 0): one arc of radius 5 round the whole turn.
    ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(1, 10)), 0);
    expect_arc(0, 0, 0, 5, 0, 2 * kPi);
    // Square: corners at +-3.5355, clockwise from the top left.
    const double h = 3.5355;
    ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(3, 10)), 0);
    expect_line(1, -h, h, h, h);
    expect_line(2, h, h, h, -h);
    expect_line(3, h, -h, -h, -h);
    expect_line(4, -h, -h, -h, h);
    EXPECT_EQ(frame().graphics[0], 1);
    EXPECT_EQ(frame().graphics[3], 4);
    // Triangle up at (0, 4): the base at 4 - 2.1651, the apex at 4 + 4.3301.
    ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(7, 10, 0, 4)), 0);
    expect_line(5, 4.3301, 4 - 2.1651, -4.3301, 4 - 2.1651);
    expect_line(6, -4.3301, 4 - 2.1651, 0, 4 + 4.3301);
    expect_line(7, 0, 4 + 4.3301, 4.3301, 4 - 2.1651);
    // Triangle down: the base above, the apex below.
    ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(8, 10)), 0);
    expect_line(8, -4.3301, 2.1651, 4.3301, 2.1651);
    expect_line(9, 4.3301, 2.1651, 0, -4.3301);
    // One frame on text 0: each symbol's replaces the one before.
    EXPECT_EQ(record_->ntext, 1);
    EXPECT_EQ(frame().type, TEXT_FRAME_TRIANGLE_DOWN);
    EXPECT_EQ(frame().graphics[0], 8);
    EXPECT_EQ(record_->ngraphics, 11);
}

TEST_F(Annotation_Symbols, RoundBothTakesItsHeightFromTheDraftingAidTextSize)
{
    // Size 12, text size 2.5: H 5, d = (12 - 5) / 2 = 3.5.
    mpr_[DRF_AID_TEXT.real_base + DRF_KIND_SIZE] = 2.5;
    ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(10, 12, 1, 2)), 0);
    EXPECT_EQ(frame().height, 5);
    EXPECT_EQ(frame().end_size, 2.5);
    expect_arc(0, 1 - 3.5, 2, 2.5, kPi / 2, 3 * kPi / 2);
    expect_arc(1, 1 + 3.5, 2, 2.5, -kPi / 2, kPi / 2);
    expect_line(2, 1 - 3.5, 4.5, 1 + 3.5, 4.5);
    expect_line(3, 1 - 3.5, -0.5, 1 + 3.5, -0.5);
}

TEST_F(Annotation_Symbols, HexagonsAndSplitShapesDrawTheirDividerFirst)
{
    // Split hexagon, size 8 at (0, 0): L 8, H 6.9282; the divider, then the six sides.
    ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(6, 8)), 0);
    const double hh = 3.4641;
    expect_line(0, -4, 0, 4, 0);
    expect_line(1, -2, hh, 2, hh);
    expect_line(2, 2, hh, 4, 0);
    expect_line(3, 4, 0, 2, -hh);
    expect_line(4, 2, -hh, -2, -hh);
    expect_line(5, -2, -hh, -4, 0);
    expect_line(6, -4, 0, -2, hh);
    // Split square, size 10: the divider as long as the square's side.
    ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(4, 10)), 0);
    expect_line(7, -3.5355, 0, 3.5355, 0);
    expect_line(8, -3.5355, 3.5355, 3.5355, 3.5355);
}

TEST_F(Annotation_Symbols, SplitCirclesTakeNxsLineAndArcWhenGiven)
{
    // Without NX's geometry: the horizontal divider of length S and the full circle.
    ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(2, 10, 3, 4)), 0);
    expect_line(0, -2, 4, 8, 4);
    expect_arc(1, 3, 4, 5, 0, 2 * kPi);
    // With them: NX's first line and first arc.
    UF_DRF_symbol_line_s l1, l2;
    l1.start[0] = 1, l1.start[1] = 2, l1.end[0] = 3, l1.end[1] = 4;
    l2.end[0] = 99;
    UF_DRF_symbol_arc_s a;
    a.center[0] = 7, a.center[1] = 8, a.radius = 4.5, a.start_angle = 0.25, a.end_angle = 3;
    ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(2, 10, 3, 4, {l1, l2}, {a})), 0);
    expect_line(2, 1, 2, 3, 4);
    expect_arc(3, 7, 8, 4.5, 0.25, 3);
    // A quarter circle: the vertical line first, then as a split circle (only an arc of NX's).
    ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(9, 10, 0, 0, {}, {a})), 0);
    expect_line(4, 0, 5, 0, -5);
    expect_line(5, -5, 0, 5, 0);
    expect_arc(6, 7, 8, 4.5, 0.25, 3);
}

TEST_F(Annotation_Symbols, TheFrameDisplayFollowsMpi59To61WithinTheirRanges)
{
    struct Case {
        int font, density;
        int line_font, line_density;
    } const cases[] = {
        {2, 1, 2, 1}, {7, 3, 7, 3}, {1, 0, 1, 1}, {8, 4, 1, 1}, {0, -1, 1, 1},
    };
    for (const Case& k : cases) {
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        mpi_[kStyle + DRF_STYLE_FONT] = k.font;
        mpi_[kStyle + DRF_STYLE_DENSITY] = k.density;
        ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(1, 2)), 0);
        EXPECT_EQ(frame().line_font, k.line_font) << k.font;
        EXPECT_EQ(frame().line_density, k.line_density) << k.density;
        EXPECT_EQ(g(0).line_font, k.line_font);
    }
}

TEST_F(Annotation_Symbols, AFrameGoesOnTheFirstTextReplacingItsFrameBehindTheGraphics)
{
    // A record with two texts, a frame on the first and one graphic already.
    record_->text = static_cast<Gco_char_block2**>(gco_calloc(2, sizeof(Gco_char_block2*)));
    record_->ntext = 2;
    record_->text[0] = create_dim2_text(0);
    record_->text[1] = create_dim2_text(0);
    record_->text[0]->frame = static_cast<GCO_Text_Frame*>(gco_calloc(1, sizeof(GCO_Text_Frame)));
    record_->text[0]->frame->type = TEXT_FRAME_RECTANGULAR;
    ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(2, 10)), 0);
    ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(1, 4)), 0);
    EXPECT_EQ(record_->ntext, 2);
    EXPECT_EQ(frame().type, TEXT_FRAME_CIRCLE);
    EXPECT_EQ(frame().graphics[0], 2);
    EXPECT_EQ(record_->text[1]->frame, nullptr);
}

TEST_F(Annotation_Symbols, AFailedIdSymbolQueryAddsNothingAndMarksTheRead)
{
    const tag_t s = id_symbol(1, 10);
    for (const char* fault : {"UF_DRF_ask_id_symbol_info=ifail:947004@1",
                              "UF_DRF_ask_id_symbol_geometry=ifail:947004@1"}) {
        run_status.read_status = 0;
        ASSERT_EQ(nx_inject_faults(fault), 0);
        int status = 0;
        const std::string log =
            messages([&] { status = dr_ug_dim2_id_symbol(record_, mpi_, mpr_, s); });
        EXPECT_EQ(status, 947004) << fault;
        EXPECT_TRUE(has(log, "Error 947004 asking ID symbol information for tag")) << log;
        EXPECT_EQ(run_status.read_status, 1);
        EXPECT_EQ(record_->ntext, 0);
        EXPECT_EQ(record_->ngraphics, 0);
    }
    // Not an ID symbol at all.
    const tag_t other = ud_symbol(0, 0, 0, 1, 1, 0, {{0, 1, 1}});
    EXPECT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, other), NX_status_wrong_type);
    EXPECT_EQ(record_->ngraphics, 0);
    EXPECT_EQ(dr_ug_dim2_id_symbol(nullptr, mpi_, mpr_, s), -1);
}

TEST_F(Annotation_Symbols, AUserDefinedSymbolStrokesItsDrawsAsLines)
{
    // Unit 1 (length and height 127), angle 0, anchor (0, 0), font anchor 0; in the WCS.
    const tag_t s = ud_symbol(0, 0, 0, 127, 127, 0,
                              {{1, 0, 0}, {0, 10, 0}, {0, 10, 10}, {1, 20, 20}, {0, 30, 20}});
    ASSERT_EQ(dr_ug_dim2_ud_symbol(record_, nullptr, nullptr, s), 0);
    ASSERT_EQ(record_->ngraphics, 3);
    expect_line(0, 0, 0, 10, 0);
    expect_line(1, 10, 0, 10, 10);
    expect_line(2, 20, 20, 30, 20);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g(i).type, DIM2_ROLE_UNKNOWN);
        EXPECT_EQ(g(i).visible, 'y');
        EXPECT_EQ(g(i).line_width, -1.0);
        EXPECT_EQ(g(i).nsymbols, 0);
    }
    // The object's display: colour 3 (green), its font and width as NX gives them.
    ASSERT_EQ(UF_OBJ_set_color(s, 3), 0);
    ASSERT_EQ(UF_OBJ_set_font(s, 2), 0);
    ASSERT_EQ(UF_OBJ_set_line_width(s, 2), 0);
    ASSERT_EQ(dr_ug_dim2_ud_symbol(record_, nullptr, nullptr, s), 0);
    ASSERT_EQ(record_->ngraphics, 6);
    EXPECT_EQ(g(5).colour, 0x00FF00);
    EXPECT_EQ(g(5).line_font, 2);
    EXPECT_EQ(g(5).line_density, 2);
}

TEST_F(Annotation_Symbols, AFirstPointThatDrawsGetsItsOwnRoom)
{
    // n points, every one drawing: n lines, the first from the font's origin, each in room
    // reserved for it (a reserve of n - 1 would be written past).
    const tag_t s = ud_symbol(0, 1, 2, 127, 127, 0, {{0, 10, 0}, {0, 10, 10}, {0, 0, 10}});
    ASSERT_EQ(dr_ug_dim2_ud_symbol(record_, nullptr, nullptr, s), 0);
    ASSERT_EQ(record_->ngraphics, 3);
    expect_line(0, 1, 2, 11, 2);
    expect_line(1, 11, 2, 11, 12);
    expect_line(2, 11, 12, 1, 12);
    // One point that draws: one line.
    ASSERT_EQ(dr_ug_dim2_ud_symbol(record_, nullptr, nullptr,
                                   ud_symbol(0, 0, 0, 127, 127, 0, {{0, 5, 5}})),
              0);
    ASSERT_EQ(record_->ngraphics, 4);
    expect_line(3, 0, 0, 5, 5);
    // Moves only: nothing.
    ASSERT_EQ(dr_ug_dim2_ud_symbol(record_, nullptr, nullptr,
                                   ud_symbol(0, 0, 0, 127, 127, 0, {{1, 5, 5}, {1, 6, 6}})),
              0);
    EXPECT_EQ(record_->ngraphics, 4);
}

TEST_F(Annotation_Symbols, TheAngleTurnsEveryOffsetAndTheFontAnchor)
{
    // Angle 90: R = (0, -1, 1, 0). Unit 0.1; anchor (5, 5); font anchor X 10, Y 0: off (1, 0),
    // turned (0, 1), so the base is (5, 4). (10, 0) -> offset (1, 0) -> (0, 1): (5, 5);
    // (0, 20) -> (0, 2) -> (-2, 0): (3, 4).
    nx_reader_environment.debug = true;
    const tag_t s =
        ud_symbol(90, 5, 5, 12.7, 12.7, 10 * NX_UD_ANCHOR_PACK, {{0, 10, 0}, {0, 0, 20}});
    int status = -5;
    const std::string log =
        messages([&] { status = dr_ug_dim2_ud_symbol(record_, nullptr, nullptr, s); });
    ASSERT_EQ(status, 0);
    ASSERT_EQ(record_->ngraphics, 2);
    expect_line(0, 5, 4, 5, 5);
    expect_line(1, 5, 5, 3, 4);
    EXPECT_TRUE(has(log, "INFO : Font Anchor Point X=10 Y=0")) << log;
    EXPECT_TRUE(has(log, "INFO : Original anchor point = (5.000000 5.000000 0.000000)")) << log;
    EXPECT_TRUE(has(log, "matrix = (0.000000 -1.000000 1.000000 0.000000)")) << log;
    EXPECT_TRUE(has(log, "INFO : Point[1] Pen status = Draw X=5.000000 Y=5.000000")) << log;
    EXPECT_TRUE(has(log, "INFO : Transformed Model Anchor Point X=5.000000 Y=5.000000")) << log;
    EXPECT_TRUE(has(log, "INFO : User Defined Symbol Tag " + std::to_string(s))) << log;
}

TEST_F(Annotation_Symbols, TheAnchorTurnsIntoTheAnnotationPlane)
{
    // The plane's axes as rows M: X along the model's Y, Y along -X. M (1, 2, 0) = (2, -1, 0).
    const tag_t s = ud_symbol(0, 1, 2, 127, 127, 0, {{0, 1, 0}});
    record_->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
    record_->ntext = 1;
    record_->text[0] = create_dim2_text(0);
    const double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) record_->text[0]->orient.m[i][j] = m[3 * j + i];
    ASSERT_EQ(dr_ug_dim2_ud_symbol(record_, nullptr, nullptr, s), 0);
    expect_line(0, 2, -1, 3, -1);
    // Without a text: the object's own matrix, the WCS it was made in.
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    const double origin[3] = {0, 0, 0};
    ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_csys(origin, matrix, &csys), 0);
    ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
    GCO_Dimension2* bare = create_dimension2(0);
    ASSERT_EQ(
        dr_ug_dim2_ud_symbol(bare, nullptr, nullptr, ud_symbol(0, 1, 2, 127, 127, 0, {{0, 1, 0}})),
        0);
    ASSERT_EQ(bare->ngraphics, 1);
    EXPECT_NEAR(bare->graphics[0]->dim_graphics.dim_line.start.x, 2, kTol);
    EXPECT_NEAR(bare->graphics[0]->dim_graphics.dim_line.start.y, -1, kTol);
    // No matrix to be had: the anchor stays.
    ASSERT_EQ(nx_inject_faults("UF_CSYS_ask_matrix_of_object=ifail:947004@1"), 0);
    ASSERT_EQ(dr_ug_dim2_ud_symbol(bare, nullptr, nullptr, s), 0);
    ASSERT_EQ(bare->ngraphics, 2);
    EXPECT_NEAR(bare->graphics[1]->dim_graphics.dim_line.start.x, 1, kTol);
    EXPECT_NEAR(bare->graphics[1]->dim_graphics.dim_line.start.y, 2, kTol);
    free_dimension2(&bare);
}

TEST_F(Annotation_Symbols, UserDefinedSymbolsWithoutFontOrDataAddNothing)
{
    const tag_t s = ud_symbol(0, 0, 0, 127, 127, 0, {{0, 1, 0}});
    nx_reader_environment.routine_tracing = true;
    // No font data: the INFO line (the failure itself only while debugging) and the status.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_ud_symbol_font_info=ifail:947004@1"), 0);
    int status = 0;
    std::string log =
        messages([&] { status = dr_ug_dim2_ud_symbol(record_, nullptr, nullptr, s); });
    EXPECT_EQ(status, 947004);
    EXPECT_TRUE(has(log, "INFO : No symbol data for Draft Aid Tag " + std::to_string(s))) << log;
    EXPECT_TRUE(has(log, "ERROR : Failure asking UD symbol font information - ")) << log;
    EXPECT_TRUE(has(log, "DEBG : Begin dr_ug_dim2_ud_symbol")) << log;
    EXPECT_TRUE(has(log, "DEBG : End dr_ug_dim2_ud_symbol [947004]")) << log;
    EXPECT_EQ(run_status.read_status, 0);
    EXPECT_EQ(record_->ngraphics, 0);
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_ud_symbol_font_info=ifail:947004@1"), 0);
    progress_log.debug_on = 0;
    log = messages([&] { status = dr_ug_dim2_ud_symbol(record_, nullptr, nullptr, s); });
    EXPECT_FALSE(has(log, "Failure asking UD symbol font information")) << log;
    progress_log.debug_on = 1;
    // No symbol data: read status 1.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_symbol_data=ifail:947004@1"), 0);
    log = messages([&] { status = dr_ug_dim2_ud_symbol(record_, nullptr, nullptr, s); });
    EXPECT_EQ(status, 947004);
    EXPECT_TRUE(has(log, "ERROR : Failure asking UD symbol data - ")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_EQ(record_->ngraphics, 0);
    // An ID symbol is no user-defined symbol; a null record is refused.
    EXPECT_EQ(dr_ug_dim2_ud_symbol(record_, nullptr, nullptr, id_symbol(1, 2)),
              NX_status_wrong_type);
    EXPECT_EQ(dr_ug_dim2_ud_symbol(nullptr, nullptr, nullptr, s), -1);
    // A failed rotation leaves the offset unturned and marks the read.
    run_status.read_status = 0;
    ASSERT_EQ(nx_inject_faults("UF_MTX2_vec_multiply=ifail:947004@2"), 0);
    ASSERT_EQ(dr_ug_dim2_ud_symbol(record_, nullptr, nullptr, s), 0);
    EXPECT_EQ(run_status.read_status, 1);
    expect_line(0, 0, 0, 1, 0);
}

TEST_F(Annotation_Symbols, MemoryRunningOutLeavesTheRecordAsItWas)
{
    // Every allocation point of a split square (frame, index list, five graphics, the list's
    // growth, the text and its list) failing in turn: -1, read status 1, nothing added.
    const tag_t s = id_symbol(4, 10);
    int failures = 0;
    for (long k = 0; k < 64; ++k) {
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        run_status.read_status = 0;
        gco_fail_allocations_after(k);
        const int status = dr_ug_dim2_id_symbol(record_, mpi_, mpr_, s);
        gco_fail_allocations_after(-1);
        if (status == 0) break;
        ++failures;
        EXPECT_EQ(status, -1);
        EXPECT_EQ(run_status.read_status, 1);
        EXPECT_EQ(record_->ntext, 0);
        EXPECT_EQ(record_->ngraphics, 0);
    }
    EXPECT_GE(failures, 8);
    EXPECT_EQ(record_->ngraphics, 5);
    // A user-defined symbol keeps the lines made before memory ran out (the room for both
    // and the first line had, the second not).
    const tag_t u = ud_symbol(0, 0, 0, 127, 127, 0, {{0, 1, 0}, {0, 2, 0}});
    run_status.read_status = 0;
    gco_fail_allocations_after(2);
    const int status = dr_ug_dim2_ud_symbol(record_, nullptr, nullptr, u);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_EQ(record_->ngraphics, 6);
}

TEST_F(Annotation_Symbols, ATextListWithoutItsFirstTextGetsOne)
{
    record_->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
    record_->ntext = 1;
    ASSERT_EQ(dr_ug_dim2_id_symbol(record_, mpi_, mpr_, id_symbol(1, 10)), 0);
    ASSERT_NE(record_->text[0], nullptr);
    EXPECT_EQ(frame().type, TEXT_FRAME_CIRCLE);
}

} // namespace
