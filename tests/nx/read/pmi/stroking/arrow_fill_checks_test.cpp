// The arrow fill as a stroked drafting aid's arrows are read (read_dim_arrows_ug): a filled
// closed head of tip (0, 0), 30 degrees included, length 3, filled by a factor of 2 (triangles
// scaled about the centroid (2, 0) by 1/3 and 2/3); a filled dot 2 across (ten circles r k/11);
// factor 0 no fill; a negative one the fill failed, the outline kept.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "nx/read/pmi/stroking/arrow_strokes.h"
#include "nx/read/pmi/stroking/text_box_leaders.h"
#include "nx/read/reader_environment.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEps = 1e-6;
// Preferences counted from 0: arrow display, closed heads filled; arrow size, included angle,
// dot diameter.
constexpr int kArrowDisplay = 32, kFilled = 39;
constexpr int kArrowSize = 5, kArrowAngle = 27, kDotDiameter = 28;
constexpr int kFilledOn = 1;

class Arrow_Fill_Checks : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
        integers[kFilled] = kFilledOn;
        reals[kArrowSize] = 3;
        reals[kArrowAngle] = 30;
        reals[kDotDiameter] = 2;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
        mpi_[kArrowDisplay] = DRF_ARROWS_BOTH;
    }
    void TearDown() override
    {
        free_dimension2(&d_);
        Reader_Filter_Test::TearDown();
    }
    // An assorted parts aid of one arrow of the type at (x, y) pointing the way given.
    static tag_t aid(int type, double x, double y, double direction)
    {
        int types[] = {type};
        double values[] = {x, y, direction};
        UF_DRF_assortpart_arc_t arcs;
        UF_DRF_assortpart_arrow_t arrows{1, types, values};
        UF_DRF_assortpart_line_t lines;
        UF_DRF_assortpart_text_t texts;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_assortpart_aid(&arcs, &arrows, &lines, &texts, &t), 0);
        return t;
    }
    int read(tag_t object, int factor)
    {
        nx_reader_environment.arrow_fill_fac = factor;
        free_dimension2(&d_);
        d_ = create_dimension2(0);
        return read_dim_arrows_ug(object, d_, mpi_, mpr_);
    }
    GCO_Dimension2* d_ = nullptr;
    int mpi_[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr_[NX_DRF_REAL_PREFERENCES] = {};
};

TEST_F(Arrow_Fill_Checks, AFilledTriangleOfFactorTwoNestsTwoTrianglesAboutItsCentroid)
{
    // A closed head with its tip at (0, 0) opening along +x: base corners (3, +-3 tan 15).
    const tag_t head = aid(NX_ARROWHEAD_CLOSED, 0, 0, kPi);
    ASSERT_EQ(read(head, 2), 0);
    ASSERT_EQ(d_->ngraphics, 4 + 6);
    const double y1 = 0.267949, y2 = 0.535898;
    const double want[6][4] = {{1.333333, 0, 2.333333, y1},   {2.333333, y1, 2.333333, -y1},
                               {2.333333, -y1, 1.333333, 0},  {0.666667, 0, 2.666667, y2},
                               {2.666667, y2, 2.666667, -y2}, {2.666667, -y2, 0.666667, 0}};
    for (int i = 0; i < 6; ++i) {
        const GCO_Dim2_Graphics* g = d_->graphics[4 + i];
        ASSERT_EQ(g->sub_type, DIM2_GEOM_LINE) << i;
        const Dim2_Line& l = g->dim_graphics.dim_line;
        EXPECT_NEAR(l.start.x, want[i][0], kEps) << i;
        EXPECT_NEAR(l.start.y, want[i][1], kEps) << i;
        EXPECT_NEAR(l.end.x, want[i][2], kEps) << i;
        EXPECT_NEAR(l.end.y, want[i][3], kEps) << i;
    }
}

// NX fills no dot the stand-in draws: the dot's outline comes through the arrows' read, its
// fill through the circle fill of the same height.
TEST_F(Arrow_Fill_Checks, ACircleOfHeightTwoHasRadiusOneAndTenFillCirclesOfRadiusKOverEleven)
{
    ASSERT_EQ(read(aid(NX_ARROWHEAD_DOT, 4, 5, 0), 10), 0);
    ASSERT_EQ(d_->ngraphics, 1);
    const Dim2_Arc outline = d_->graphics[0]->dim_graphics.dim_arc;
    EXPECT_NEAR(outline.radius, 1, 1e-12);
    const double centre[2] = {outline.origin.x, outline.origin.y};
    ASSERT_EQ(dr_ug_arrow_fill_circle(d_, centre, outline.radius, mpi_), 0);
    ASSERT_EQ(d_->ngraphics, 11);
    for (int k = 1; k <= 10; ++k) {
        const Dim2_Arc& a = d_->graphics[k]->dim_graphics.dim_arc;
        EXPECT_NEAR(a.radius, k / 11.0, 1e-12) << k;
        EXPECT_EQ(a.origin.x, 4);
        EXPECT_EQ(a.origin.y, 5);
        EXPECT_EQ(a.start_angle, 0.0);
        EXPECT_EQ(a.end_angle, 2 * kPi);
    }
}

TEST_F(Arrow_Fill_Checks, FactorZeroFillsNothingAndANegativeOneFailsKeepingTheOutline)
{
    const struct {
        const char* what;
        int type, factor, result, graphics;
    } cases[] = {
        {"triangle, factor 0", NX_ARROWHEAD_CLOSED, 0, 0, 4},
        {"triangle, factor -1", NX_ARROWHEAD_CLOSED, -1, -1, 4},
        {"filled head, factor 0", NX_ARROWHEAD_FILLED, 0, 0, 4},
        {"filled head, factor -3", NX_ARROWHEAD_FILLED, -3, -1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t head = aid(c.type, 0, 0, kPi);
        std::string log = messages([&] { EXPECT_EQ(read(head, c.factor), c.result); });
        EXPECT_EQ(d_->ngraphics, c.graphics);
        EXPECT_EQ(log.find("ERROR : arrow fill factor") != std::string::npos, c.result != 0) << log;
    }
}

} // namespace
