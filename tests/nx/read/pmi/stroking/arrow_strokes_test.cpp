// Arrowheads stroked from NX's arrow data: the triangle of a closed, open and arch-cross head (the
// closed one's base line in arrow line 1's style), a filled head's tip a length ahead of its
// origin, the cross only under the cross preference, the circle of any other head; the fills
// (nested triangles about the centroid, concentric circles) by the fill factor, 0 none and a
// negative one failed; the arrow data refused; the traces; memory that runs out all or nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/stroking/arrow_strokes.h"
#include "nx/read/reader_environment.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/store_allocations.h"

using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEps = 1e-6;
const int kArrows[NX_ANN_MASK_SIZE] = {0, 0, 0, 1};
constexpr int kGreen = 0x00FF00, kRed = 0xFF0000;
// Preferences counted from 0: arrowhead 1 type, filled control; arrow line 1 and arrowhead 1
// styles; arrow size, included angle, dot diameter.
constexpr int kArrowhead1 = 29, kFilled = 39, kArrowLine1 = 47, kArrowHead1 = 53;
constexpr int kArrowSize = 5, kArrowAngle = 27, kDotDiameter = 28;

struct Seg {
    double x0, y0, x1, y1;
};

class Arrow_Strokes : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        const double green[3] = {0, 1, 0}, red[3] = {1, 0, 0};
        ASSERT_EQ(UF_DISP_set_color(3, NX_COLOR_MODEL_RGB, "Green", green), 0);
        ASSERT_EQ(UF_DISP_set_color(4, NX_COLOR_MODEL_RGB, "Red", red), 0);
        // Asked once before any allocation limit: the colour table is the reader's, not ours.
        ASSERT_EQ(ug_colour_to_rgb(3), kGreen);
        ASSERT_EQ(ug_colour_to_rgb(4), kRed);
        d_ = create_dimension2(0);
        ASSERT_NE(d_, nullptr);
        mpi_[kArrowHead1] = 3; // head green, font 2, density 3
        mpi_[kArrowHead1 + 1] = 2;
        mpi_[kArrowHead1 + 2] = 3;
        mpi_[kArrowLine1] = 4; // arrow line red (its font and density not taken)
        mpi_[kArrowLine1 + 1] = 5;
        mpi_[kArrowLine1 + 2] = 2;
        // Arrow size 3, 30 degrees included (pi / 6), dots 2 across, closed heads not filled.
        preferences(2, 3, 30, 2);
    }
    void TearDown() override
    {
        gco_fail_allocations_after(-1);
        free_dimension2(&d_);
        Reader_Filter_Test::TearDown();
    }

    static void preferences(int filled, double size, double angle, double dot)
    {
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
        integers[kFilled] = filled;
        reals[kArrowSize] = size;
        reals[kArrowAngle] = angle;
        reals[kDotDiameter] = dot;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
    }

    // The data block of an assorted parts aid's one arrow of the type at (x, y), pointing the way
    // given (radians).
    struct Item {
        int data[NX_ANN_DATA_SIZE] = {};
    };
    static Item arrow(int type, double x, double y, double direction)
    {
        int types[] = {type};
        double values[] = {x, y, direction};
        UF_DRF_assortpart_arc_t arcs;
        UF_DRF_assortpart_arrow_t arrows{1, types, values};
        UF_DRF_assortpart_line_t lines;
        UF_DRF_assortpart_text_t texts;
        tag_t aid = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_assortpart_aid(&arcs, &arrows, &lines, &texts, &aid), 0);
        Item i;
        int cycle = 0, item_type = 0, form = 0, segments = 0;
        double origin[3], angle = 0;
        EXPECT_EQ(UF_DRF_ask_ann_data(&aid, kArrows, &cycle, i.data, &item_type, &form, &segments,
                                      origin, &angle),
                  0);
        EXPECT_EQ(item_type, NX_ANN_TYPE_ARROW);
        return i;
    }

    // A closed head with its tip at (0, 0) opening along +x (it points the other way, pi).
    static Item closed_at_origin() { return arrow(NX_ARROWHEAD_CLOSED, 0, 0, kPi); }

    int read(const Item& i) { return read_dim_arrow_ug(d_, i.data, mpi_, mpr_); }

    std::vector<Seg> lines(int from = 0) const
    {
        std::vector<Seg> out;
        for (int i = from; i < d_->ngraphics; ++i) {
            const GCO_Dim2_Graphics* g = d_->graphics[i];
            EXPECT_EQ(g->sub_type, DIM2_GEOM_LINE) << i;
            const Dim2_Line& l = g->dim_graphics.dim_line;
            out.push_back({l.start.x, l.start.y, l.end.x, l.end.y});
        }
        return out;
    }

    static void expect_segs(const std::vector<Seg>& got, const std::vector<Seg>& want,
                            const std::string& what)
    {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x0, want[i].x0, kEps) << what << " line " << i;
            EXPECT_NEAR(got[i].y0, want[i].y0, kEps) << what << " line " << i;
            EXPECT_NEAR(got[i].x1, want[i].x1, kEps) << what << " line " << i;
            EXPECT_NEAR(got[i].y1, want[i].y1, kEps) << what << " line " << i;
        }
    }

    void expect_style(int i, int colour, int font, int density) const
    {
        ASSERT_LT(i, d_->ngraphics);
        const GCO_Dim2_Graphics* g = d_->graphics[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(g->type, DIM2_ROLE_SYMBOL);
        EXPECT_EQ(g->visible, 'y');
        EXPECT_EQ(g->colour, colour);
        EXPECT_EQ(g->line_font, font);
        EXPECT_EQ(g->line_density, density);
        EXPECT_EQ(g->line_width, -1.0);
        EXPECT_EQ(g->nsymbols, 0);
        EXPECT_EQ(g->term_symbols, nullptr);
    }

    void clear()
    {
        free_dimension2(&d_);
        d_ = create_dimension2(0);
        ASSERT_NE(d_, nullptr);
    }

    GCO_Dimension2* d_ = nullptr;
    int mpi_[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr_[NX_DRF_REAL_PREFERENCES] = {};
};

// Tip (0, 0), angle 0, included pi / 6, length 3: d = 3 / cos(pi / 12) = 3.105829, the base
// corners (3, +-3 tan(pi / 12)) = (3, +-0.803848).
const Seg kUpper = {0, 0, 3, 0.803848}, kAxis = {0, 0, 3, 0}, kLower = {0, 0, 3, -0.803848};
const Seg kBase = {3, 0.803848, 3, -0.803848};

TEST_F(Arrow_Strokes, TriangleHeadsDrawTheirLinesFromTheTipAndAClosedOneItsBase)
{
    const struct {
        int type;
        std::vector<Seg> want;
    } cases[] = {
        {NX_ARROWHEAD_CLOSED, {kUpper, kAxis, kLower, kBase}},
        {NX_ARROWHEAD_OPEN, {kUpper, kAxis, kLower}},
        {NX_ARROWHEAD_ARCH_CROSS, {kUpper, kAxis, kLower}},
    };
    for (const auto& c : cases) {
        clear();
        EXPECT_EQ(read(arrow(c.type, 0, 0, kPi)), 0) << c.type;
        expect_segs(lines(), c.want, "type " + std::to_string(c.type));
        for (int i = 0; i < 3; ++i) expect_style(i, kGreen, 2, 3);
        // The base line: arrow line 1's colour, solid and normal.
        if (c.type == NX_ARROWHEAD_CLOSED) expect_style(3, kRed, 1, 1);
    }
    // After what the record held, which stays.
    EXPECT_EQ(read(arrow(NX_ARROWHEAD_OPEN, 0, 0, kPi)), 0);
    EXPECT_EQ(d_->ngraphics, 6);
}

TEST_F(Arrow_Strokes, AFilledClosedHeadGetsNestedTrianglesAboutItsCentroid)
{
    preferences(1, 3, 30, 2);
    nx_reader_environment.arrow_fill_fac = 2;
    EXPECT_EQ(read(closed_at_origin()), 0);
    // Centroid (2, 0); scaled by 1/3 and 2/3 towards the corners.
    const double y1 = 0.267949, y2 = 0.535898;
    expect_segs(lines(4),
                {{1.333333, 0, 2.333333, y1},
                 {2.333333, y1, 2.333333, -y1},
                 {2.333333, -y1, 1.333333, 0},
                 {0.666667, 0, 2.666667, y2},
                 {2.666667, y2, 2.666667, -y2},
                 {2.666667, -y2, 0.666667, 0}},
                "fill");
    for (int i = 4; i < 10; ++i) expect_style(i, kGreen, 2, 3);
}

TEST_F(Arrow_Strokes, AFilledHeadsTipLiesALengthAheadOfItsOrigin)
{
    // The stand-in gives a filled arrow whose point is at (3, 0) the origin (0, 0), angle 0.
    nx_reader_environment.arrow_fill_fac = 0;
    nx_reader_environment.debug = true;
    const std::string log =
        messages([&] { EXPECT_EQ(read(arrow(NX_ARROWHEAD_FILLED, 3, 0, 0)), 0); });
    expect_segs(
        lines(),
        {{3, 0, 0, -0.803848}, {3, 0, 0, 0}, {3, 0, 0, 0.803848}, {0, -0.803848, 0, 0.803848}},
        "filled head");
    expect_style(3, kRed, 1, 1);
    EXPECT_NE(log.find("Adjusted org =  (3.000000 0.000000)\n"), std::string::npos) << log;
    // With the default factor its ten triangles follow.
    nx_reader_environment.arrow_fill_fac = 10;
    clear();
    EXPECT_EQ(read(arrow(NX_ARROWHEAD_FILLED, 3, 0, 0)), 0);
    EXPECT_EQ(d_->ngraphics, 4 + 30);
}

TEST_F(Arrow_Strokes, TheNoneHeadIsACrossOnlyUnderTheCrossPreference)
{
    preferences(2, 2, 30, 2); // length 2: half diagonals 2 / sqrt 2
    const double s = 1.414214;
    mpi_[kArrowhead1] = DRF_ARROWHEAD_CROSS;
    EXPECT_EQ(read(arrow(NX_ARROWHEAD_NONE, 0, 0, 0.7)), 0);
    expect_segs(lines(), {{-s, -s, s, s}, {-s, s, s, -s}}, "cross");
    expect_style(0, kGreen, 2, 3);
    expect_style(1, kGreen, 2, 3);
    clear();
    for (int other : {int{NX_ARROWHEAD_NONE}, int{NX_ARROWHEAD_CLOSED}, 0}) {
        mpi_[kArrowhead1] = other;
        EXPECT_EQ(read(arrow(NX_ARROWHEAD_NONE, 0, 0, 0.7)), 0) << other;
        EXPECT_EQ(d_->ngraphics, 0) << other;
    }
}

TEST_F(Arrow_Strokes, AnyOtherHeadIsACircleOfItsHeightAcross)
{
    // A dot 2 across at (4, 5); an origin symbol 2 x 3 x tan(15) across.
    const struct {
        int type;
        double radius;
    } cases[] = {{NX_ARROWHEAD_DOT, 1}, {NX_ARROWHEAD_ORIGIN_SYMBOL, 3 * std::tan(kPi / 12)}};
    for (const auto& c : cases) {
        clear();
        EXPECT_EQ(read(arrow(c.type, 4, 5, 1)), 0);
        ASSERT_EQ(d_->ngraphics, 1);
        const GCO_Dim2_Graphics* g = d_->graphics[0];
        EXPECT_EQ(g->sub_type, DIM2_GEOM_ARC);
        EXPECT_EQ(g->dim_graphics.dim_arc.origin.x, 4);
        EXPECT_EQ(g->dim_graphics.dim_arc.origin.y, 5);
        EXPECT_NEAR(g->dim_graphics.dim_arc.radius, c.radius, 1e-12);
        EXPECT_EQ(g->dim_graphics.dim_arc.start_angle, 0.0);
        EXPECT_EQ(g->dim_graphics.dim_arc.end_angle, 2 * kPi);
        expect_style(0, kGreen, 2, 3);
    }
}

TEST_F(Arrow_Strokes, TheCircleFillDrawsConcentricCircles)
{
    const double centre[2] = {1, -2};
    EXPECT_EQ(dr_ug_arrow_fill_circle(d_, centre, 1, mpi_), 0);
    ASSERT_EQ(d_->ngraphics, 10);
    for (int k = 0; k < 10; ++k) {
        const Dim2_Arc& a = d_->graphics[k]->dim_graphics.dim_arc;
        EXPECT_EQ(d_->graphics[k]->sub_type, DIM2_GEOM_ARC);
        EXPECT_NEAR(a.radius, (k + 1) / 11.0, 1e-15) << k;
        EXPECT_EQ(a.origin.x, 1);
        EXPECT_EQ(a.origin.y, -2);
        EXPECT_EQ(a.end_angle, 2 * kPi);
        expect_style(k, kGreen, 2, 3);
    }
}

// A factor of 0 (also what a text that is no number reads as) fills nothing and succeeds; a
// negative one fails the fill with its error line; the outline stays either way.
TEST_F(Arrow_Strokes, TheFillFactorZeroFillsNothingAndANegativeOneFails)
{
    preferences(1, 3, 30, 2);
    const double c[2] = {0, 0}, tip[2] = {0, 0}, p0[2] = {3, 1}, p1[2] = {3, 0}, p2[2] = {3, -1};
    const struct {
        int factor;
        int result;
        bool error;
    } cases[] = {{0, 0, false}, {-1, -1, true}, {-7, -1, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.factor);
        nx_reader_environment.arrow_fill_fac = k.factor;
        clear();
        std::string log = messages([&] { EXPECT_EQ(read(closed_at_origin()), k.result); });
        EXPECT_EQ(d_->ngraphics, 4);
        EXPECT_EQ(log.find("ERROR : arrow fill factor") != std::string::npos, k.error) << log;
        clear();
        EXPECT_EQ(dr_ug_arrow_fill_triangle(d_, tip, p0, p1, p2, mpi_), k.result);
        EXPECT_EQ(dr_ug_arrow_fill_circle(d_, c, 1, mpi_), k.result);
        EXPECT_EQ(d_->ngraphics, 0);
    }
}

TEST_F(Arrow_Strokes, ArrowDataThatCannotBeHadIsReportedAndAddsNothing)
{
    const Item closed = closed_at_origin();
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_arrow_data=ifail:947004@1"), 0);
    std::string log = messages([&] { EXPECT_EQ(read(closed), 947004); });
    EXPECT_EQ(d_->ngraphics, 0);
    EXPECT_NE(log.find("ERROR : UF_DRF_ask_arrow_data - "), std::string::npos) << log;
    EXPECT_EQ(log.find("<INFO> - Arrow inst"), std::string::npos) << log;
    // A data block of no arrow item.
    Item none;
    EXPECT_NE(read(none), 0);
    EXPECT_EQ(d_->ngraphics, 0);
    // Null inputs.
    EXPECT_EQ(read_dim_arrow_ug(nullptr, closed.data, mpi_, mpr_), -1);
    EXPECT_EQ(read_dim_arrow_ug(d_, nullptr, mpi_, mpr_), -1);
    EXPECT_EQ(read_dim_arrow_ug(d_, closed.data, nullptr, mpr_), -1);
    EXPECT_EQ(read_dim_arrow_ug(d_, closed.data, mpi_, nullptr), 0) << "the reals are not used";
    const double at[2] = {0, 0};
    EXPECT_EQ(dr_ug_arrow_fill_triangle(nullptr, at, at, at, at, mpi_), -1);
    EXPECT_EQ(dr_ug_arrow_fill_triangle(d_, at, nullptr, at, at, mpi_), -1);
    EXPECT_EQ(dr_ug_arrow_fill_triangle(d_, at, at, at, at, nullptr), -1);
    EXPECT_EQ(dr_ug_arrow_fill_circle(d_, nullptr, 1, mpi_), -1);
    EXPECT_EQ(dr_ug_arrow_fill_circle(d_, at, 1, nullptr), -1);
    EXPECT_EQ(d_->ngraphics, 4);
}

TEST_F(Arrow_Strokes, TheDataIsTracedOnTheDebugChannelTheCornersWithKwlDebug)
{
    const Item closed = closed_at_origin();
    const std::string data = "<INFO> - Arrow inst 1 - type = 1, filled = 0\n"
                             "<INFO> - origin = (0.000000 0.000000), angle 0.000000, "
                             "include_angle = 0.523599\n"
                             "<INFO> - height 1.607695, length = 3.000000\n";
    // (The colour lookups may add their own lines after these.)
    std::string log = messages([&] { read(closed); });
    EXPECT_EQ(log.rfind(data, 0), 0u) << log;
    EXPECT_EQ(log.find("op0"), std::string::npos) << log;
    nx_reader_environment.debug = true;
    log = messages([&] { read(closed); });
    EXPECT_EQ(log.rfind(data + "op0 = 3.105829, p[0] =  (3.000000 0.803848)\n"
                               "          p[2] =  (3.000000 -0.803848)\n"
                               "          p[1] =  (3.000000 0.000000)\n",
                        0),
              0u)
        << log;
    const double tip[2] = {0, 0}, p0[2] = {3, 1}, p2[2] = {3, -1};
    log = messages([&] { dr_ug_arrow_fill_triangle(d_, tip, p0, nullptr, p2, mpi_); });
    EXPECT_EQ(log.rfind("          med  =  (2.000000 0.000000)\n", 0), 0u) << log;
}

// Memory refused at each allocation in turn: a fill adds all its strokes or none (and names the
// string it could not make), the outline all its lines or none; the record stays whole.
TEST_F(Arrow_Strokes, MemoryThatRunsOutAddsAllOrNothing)
{
    nx_reader_environment.arrow_fill_fac = 3;
    const double tip[2] = {0, 0}, p0[2] = {3, 1}, p2[2] = {3, -1};
    const auto fill = [&] { return dr_ug_arrow_fill_triangle(d_, tip, p0, nullptr, p2, mpi_); };
    const long needed = quillon_test::store_allocations_made([&] { fill(); });
    ASSERT_EQ(d_->ngraphics, 9);
    std::string log;
    for (long allowed = 0; allowed < needed; ++allowed) {
        SCOPED_TRACE(allowed);
        clear();
        log +=
            messages([&] { EXPECT_EQ(quillon_test::with_store_allocations(allowed, fill), -1); });
        EXPECT_EQ(d_->ngraphics, 0);
    }
    for (const char* n : {"1", "2", "3"})
        EXPECT_NE(log.find(std::string("Error - creating string ") + n + " for arrow fill\n"),
                  std::string::npos)
            << n << log;
    clear();
    EXPECT_EQ(quillon_test::with_store_allocations(needed, fill), 0);
    EXPECT_EQ(d_->ngraphics, 9);

    const double c[2] = {0, 0};
    for (long allowed = 0; allowed < 4; ++allowed) {
        clear();
        EXPECT_EQ(quillon_test::with_store_allocations(
                      allowed, [&] { return dr_ug_arrow_fill_circle(d_, c, 1, mpi_); }),
                  -1);
        EXPECT_EQ(d_->ngraphics, 0);
    }
    // The outline: the list and four lines.
    const Item closed = closed_at_origin();
    for (long allowed = 0; allowed < 5; ++allowed) {
        clear();
        EXPECT_EQ(quillon_test::with_store_allocations(allowed, [&] { return read(closed); }), -1);
        EXPECT_EQ(d_->ngraphics, 0);
    }
    // A factor whose sides no graphics list can count: refused before any buffer.
    nx_reader_environment.arrow_fill_fac = INT_MAX / 3 + 1;
    clear();
    EXPECT_EQ(fill(), -1);
    EXPECT_EQ(d_->ngraphics, 0);
}

} // namespace
