// The arrows NX shows on a drafting aid or dimension, read by the arrow display preference: both,
// the first or the second only, none (a line per arrow); on a dimension showing one, the arrow
// on an end of one of its dimension lines; the status of the last arrow read; the listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/stroking/text_box_leaders.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::occurrences;
using reader_filter_test::Reader_Filter_Test;

namespace {

struct Point2 {
    double x, y;
    bool operator==(const Point2&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Point2& p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}

class Dim_Arrows : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        d_ = create_dimension2(0);
        ASSERT_NE(d_, nullptr);
        mpi_[39] = 2; // not filled
        mpr_[5] = 2;  // arrow size
    }
    void TearDown() override
    {
        free_dimension2(&d_);
        Reader_Filter_Test::TearDown();
    }

    // An assorted parts aid or dimension of two dot arrows, at (10, 0) and (20, 0).
    static tag_t two_arrows(bool dimension)
    {
        int types[2] = {NX_ARROWHEAD_DOT, NX_ARROWHEAD_DOT};
        double data[6] = {10, 0, 0, 20, 0, 0};
        UF_DRF_assortpart_arc_t arcs;
        UF_DRF_assortpart_arrow_t arrows;
        UF_DRF_assortpart_line_t lines;
        UF_DRF_assortpart_text_t texts;
        UF_DRF_init_assortpart_arc(&arcs);
        UF_DRF_init_assortpart_arrow(&arrows);
        UF_DRF_init_assortpart_line(&lines);
        UF_DRF_init_assortpart_text(&texts);
        arrows.count = 2;
        arrows.types = types;
        arrows.data = data;
        tag_t t = NULL_TAG;
        EXPECT_EQ(dimension ? UF_DRF_create_assortpart_dim(&arcs, &arrows, &lines, &texts, &t)
                            : UF_DRF_create_assortpart_aid(&arcs, &arrows, &lines, &texts, &t),
                  0);
        return t;
    }
    // A dimension line (or a line of another role) of the record from (0, 0) to (x, 0).
    void add_line(int role, double x)
    {
        ASSERT_TRUE(grow_dim2_graphics(d_, 1));
        auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
        g->type = role;
        g->sub_type = DIM2_GEOM_LINE;
        g->dim_graphics.dim_line = {{0, 0}, {x, 0}};
        d_->graphics[d_->ngraphics++] = g;
    }
    // The centres of the circles the dot heads were drawn as, in order.
    std::vector<Point2> heads() const
    {
        std::vector<Point2> out;
        for (int i = 0; i < d_->ngraphics; ++i) {
            const GCO_Dim2_Graphics* g = d_->graphics[i];
            if (g->type == DIM2_ROLE_SYMBOL && g->sub_type == DIM2_GEOM_ARC)
                out.push_back({g->dim_graphics.dim_arc.origin.x, g->dim_graphics.dim_arc.origin.y});
        }
        return out;
    }
    std::string read(tag_t object, int display, int expected = 0)
    {
        mpi_[32] = display;
        return messages(
            [&] { EXPECT_EQ(read_dim_arrows_ug(object, d_, mpi_, mpr_), expected) << display; });
    }

    GCO_Dimension2* d_ = nullptr;
    int mpi_[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr_[NX_DRF_REAL_PREFERENCES] = {};
};

const Point2 kFirst{10, 0}, kSecond{20, 0};

TEST_F(Dim_Arrows, AnAidShowsTheArrowsItsPreferenceSays)
{
    const tag_t aid = two_arrows(false);
    struct Case {
        int display;
        std::vector<Point2> read;
    };
    const Case cases[] = {{1, {kFirst, kSecond}}, {2, {kFirst}}, {3, {kSecond}}, {4, {}}, {0, {}}};
    for (const Case& c : cases) {
        free_dimension2(&d_);
        d_ = create_dimension2(0);
        const std::string log = read(aid, c.display);
        EXPECT_EQ(heads(), c.read) << c.display;
        const bool none = c.read.empty();
        EXPECT_EQ(has(log, "INFO : Arrow id 1 is NOT shown - ignoring\n"), none) << log;
        EXPECT_EQ(has(log, "INFO : Arrow id 2 is NOT shown - ignoring\n"), none) << log;
    }
}

TEST_F(Dim_Arrows, ADimensionShowingOneReadsTheArrowOnADimensionLineEnd)
{
    const tag_t dimension = two_arrows(true);
    // The second arrow ends the dimension line, the first does not: with the first shown only,
    // the second is read.
    add_line(DIM2_ROLE_LEADER, 10); // no dimension line: passed over
    add_line(DIM2_ROLE_DIMENSION, 20);
    std::string log = read(dimension, 2);
    EXPECT_EQ(heads(), (std::vector<Point2>{kSecond}));
    EXPECT_TRUE(has(log, "INFO : dist from dim line end (igra = 1) to arrow origin = 10.000000\n"))
        << log;
    EXPECT_TRUE(has(log, "INFO : dist from dim line end (igra = 1) to arrow origin = 0.000000\n"));
    EXPECT_FALSE(has(log, "(igra = 0)"));
    // Both shown: both, in NX's order.
    read(dimension, 1);
    EXPECT_EQ(heads(), (std::vector<Point2>{kSecond, kFirst, kSecond}));
}

TEST_F(Dim_Arrows, ADimensionShowingOneWithNoArrowOnALineEndReadsNone)
{
    const tag_t dimension = two_arrows(true);
    add_line(DIM2_ROLE_DIMENSION, 15);
    read(dimension, 3);
    EXPECT_TRUE(heads().empty());
}

TEST_F(Dim_Arrows, TheLastArrowsStatusIsTheAnswer)
{
    const tag_t aid = two_arrows(false);
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_arrow_data=ifail:947004@2"), 0);
    read(aid, 1, 947004);
    EXPECT_EQ(heads(), (std::vector<Point2>{kFirst}));
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_arrow_data=ifail:947004@1"), 0);
    read(aid, 1, 0);
    EXPECT_EQ(heads(), (std::vector<Point2>{kFirst, kSecond}));
    // NX cannot walk the object: its status.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_ann_data=ifail:947004@1"), 0);
    read(aid, 1, 947004);
    const tag_t gone = two_arrows(false);
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    EXPECT_NE(read_dim_arrows_ug(gone, d_, mpi_, mpr_), 0);
    EXPECT_EQ(read_dim_arrows_ug(aid, nullptr, mpi_, mpr_), -1);
    EXPECT_EQ(read_dim_arrows_ug(aid, d_, nullptr, mpr_), -1);
    EXPECT_EQ(heads().size(), 2u);
}

TEST_F(Dim_Arrows, TheDiagnosticsListEachArrow)
{
    const tag_t aid = two_arrows(false);
    addin_options.run.rddim_diags = 1;
    const std::string log = read(aid, 4);
    EXPECT_TRUE(has(log, "Dimension " + std::to_string(aid) + " Part 0 Type 4 Modifier 4 Nsegs "))
        << log;
    EXPECT_TRUE(has(log, "............. Part 1 Type 4 Modifier 4 Nsegs ")) << log;
    EXPECT_TRUE(has(log, ".............Origin X = 20, Y = 0, Z = 0, Angle = 0\n")) << log;
    addin_options.run.rddim_diags = 0;
    EXPECT_FALSE(has(read(aid, 4), "Part 0"));
}

} // namespace
