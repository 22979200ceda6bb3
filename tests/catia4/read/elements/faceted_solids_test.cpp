// Faceted solids: facets of point lists into an fsol, the edge-based form
// chained into point lists first, facet colours from the side table, and
// the refusals of numbers that index nothing.
#include <string>
#include <vector>

#include "catia4/read/elements/composite_curves.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/reader_settings.h"
#include "gco/store/topology_records.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

// Values of 16-bit words and model doubles, value by value.
struct Fsol_Values {
    // The buffer starts empty and is never sized here, so its length is whatever the put helpers
    // have written up to.
    Bytes b;
    // Writes from the first word of the given value, four words to a value; a longer list runs on
    // into the next value.
    void words(size_t value, std::vector<int> w)
    {
        for (size_t i = 0; i < w.size(); ++i) put_be16(b, 8 * value + 2 * i, w[i]);
    }
    void reals(size_t value, const std::vector<double>& v)
    {
        for (size_t i = 0; i < v.size(); ++i)
            put_model_double(b, 8 * (value + i), v[i], CATIA4_WORKSTATION);
    }
    // Whole values: a last value with fewer than four words written would not be counted, so tests
    // that end on words fill all four.
    int count() const { return static_cast<int>(b.size() / 8); }
};

// The triangle (0,0,0), (1,0,0), (0,1,0): value 0 and the points.
Fsol_Values triangle_points(std::vector<int> head)
{
    Fsol_Values v;
    v.words(0, head);
    v.reals(1, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    return v;
}

// The edge form of one loop over the points (0,0,0), (1,0,0), (0,1,0),
// (1,1,0): its item of three edges (values 13 to 18), then the edge table.
Fsol_Values edge_form(const std::vector<std::vector<int>>& edges, int loops = 1)
{
    // Layout for three edges: value 0 the head, 1 to 12 the four points, 13 the loop header, 14 to
    // 16 the normal, 17 and 18 the edge numbers, 19 to 21 the table, 22 values in all.
    Fsol_Values v;
    v.words(0, {4, 1, static_cast<int>(edges.size()), loops});
    v.reals(1, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
    v.words(13, {6, -1}); // six values, one item, the face's first loop
    v.reals(14, {0, 0, 1});
    // The fifth word falls into value 18, which the next line then fills completely.
    v.words(17, {4, 1, 2, 3, 0}); // count 4: three edges and a word more
    v.words(18, {0, 0, 0, 0});
    std::vector<int> table;
    for (const std::vector<int>& e : edges) table.insert(table.end(), {e[0], e[1], 0});
    // Rounds up to whole values. Three edges give 9 words, padded to 12, which is 3 values; two
    // edges give 6, padded to 8.
    table.resize((table.size() + 3) / 4 * 4, 0);
    for (size_t i = 0; i < table.size() / 4; ++i)
        v.words(19 + i, std::vector<int>(table.begin() + 4 * i, table.begin() + 4 * i + 4));
    return v;
}

// A copy of the whole loop list: each loop is its point count followed by that many point indices.
std::vector<int> loops_of(const Fsol_Facet& f)
{
    return std::vector<int>(f.loops, f.loops + facet_loop_size(f.loops, f.nloops));
}

} // namespace

class Catia4FsolTest : public Catia4DriverTest {
protected:
    // Holds the last solid converted; loops free it before the next conversion and TearDown frees
    // what is left.
    GCO_Fsol* fsol = nullptr;

    void TearDown() override
    {
        if (fsol) free_fsol(&fsol);
        // The option is global, so a test that turns it on would otherwise change the facet
        // colours of the tests after it.
        facet_colour_option = 0;
        Catia4DriverTest::TearDown();
    }
};

TEST_F(Catia4FsolTest, EdgeLoopsChainIntoPointLists)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int>> edges;
        std::vector<int> loops;
    };
    // The point shared by the first two edges fixes the direction. In the last case 2-3 and 1-2
    // share point 2, so the loop runs 3, 2, 1 and back to 3, which is 2, 1, 0, 2 from zero. The
    // count of 4 includes the repeated first point.
    const Case cases[] = {
        {"second edge reversed", {{1, 2}, {3, 2}, {3, 1}}, {4, 0, 1, 2, 0}},
        {"first edge reversed", {{2, 1}, {2, 3}, {3, 1}}, {4, 0, 1, 2, 0}},
        {"in order", {{1, 2}, {2, 3}, {3, 1}}, {4, 0, 1, 2, 0}},
        {"first edge backwards", {{2, 3}, {1, 2}, {3, 1}}, {4, 2, 1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fsol_Values v = edge_form(c.edges);
        if (fsol) free_fsol(&fsol);
        ASSERT_EQ(dr_cat_fsol_edges(0, v.b.data(), v.count(), &fsol), 0);
        EXPECT_EQ(fsol->npts, 4);
        EXPECT_EQ(fsol->nfac, 1);
        // Points are flat x, y, z triples, so index 3 is the x of the second point (1, 0, 0).
        EXPECT_EQ(fsol->points[3], 1.0);
        EXPECT_EQ(fsol->facets[0].nloops, 1);
        EXPECT_EQ(fsol->facets[0].normal.z, 1.0);
        EXPECT_EQ(loops_of(fsol->facets[0]), c.loops);
        EXPECT_EQ(fsol->facets[0].colour, FACET_NO_COLOUR);
    }
}

TEST_F(Catia4FsolTest, EdgesThatDoNotChainAreReported)
{
    capture_all();
    struct Case {
        const char* name;
        std::vector<std::vector<int>> edges;
        const char* message;
    };
    // The message lists the points that failed to meet: both edges when the first two share none,
    // or the point reached (3) and the next edge (1 4) later on. In the last case the item still
    // names edge 3 while the table holds two.
    const Case cases[] = {
        {"first two apart",
         {{1, 2}, {3, 4}, {3, 1}},
         "Error: Facet edges do not match, pts 1 2 3 4\n"},
        {"third apart", {{1, 2}, {2, 3}, {1, 4}}, "Error: Facet edges do not match, pts 3 1 4\n"},
        {"an edge number past the table",
         {{1, 2}, {2, 3}},
         "Error: Processing Solid - facets chain incorrect\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fsol_Values v = edge_form(c.edges);
        EXPECT_EQ(dr_cat_fsol_edges(0, v.b.data(), v.count(), &fsol), -1);
        EXPECT_EQ(fsol, nullptr);
        EXPECT_NE(take_log().find(c.message), std::string::npos);
    }
}

TEST_F(Catia4FsolTest, ALoopChainThatRunsPastTheValuesIsIncorrect)
{
    capture_all();
    struct Case {
        const char* name;
        int length, loops;
    };
    for (const Case& c :
         {Case{"a negative length", -6, 1}, Case{"a length past the values", 60, 1},
          Case{"more loops than blocks", 6, 3}, Case{"a block without its vector", 2, 1}}) {
        SCOPED_TRACE(c.name);
        Fsol_Values v = edge_form({{1, 2}, {3, 2}, {3, 1}}, c.loops);
        // Overwrites the header that edge_form wrote. A length of 2 leaves one value after the
        // header where the vector needs three; 60 from value 13 runs far beyond the 22 values
        // present.
        v.words(13, {c.length, -1});
        EXPECT_EQ(dr_cat_fsol_edges(0, v.b.data(), v.count(), &fsol), -1);
        EXPECT_NE(take_log().find("Error: Processing Solid - facets chain incorrect\n"),
                  std::string::npos);
    }
}

TEST_F(Catia4FsolTest, PointListsBecomeFacetsIndexedFromZero)
{
    Fsol_Values v = triangle_points({3, 1});
    v.words(10, {-1}); // one list (its sign is not counted)
    v.reals(11, {0, 0, 1});
    v.words(14, {3, 1, 2, 3});
    ASSERT_EQ(dr_cat_fsol(0, v.b.data(), v.count(), &fsol), 0);
    EXPECT_EQ(fsol->facets[0].nloops, 1);
    // Unlike the edge form, a point list is not closed: the count stays 3 and the first point is
    // not repeated.
    EXPECT_EQ(loops_of(fsol->facets[0]), (std::vector<int>{3, 0, 1, 2}));
}

TEST_F(Catia4FsolTest, NumbersOutsideThePointsAndValuesThatRunOutAreRefused)
{
    // The expiry message is looked for on standard output, so the log has to write to the screen
    // here.
    progress_log.screen_on = 1;
    struct Case {
        const char* name;
        std::vector<int> head, list;
        bool expired;
    };
    // Only lists that run out of values give the message. The list of 30 needs 31 words, or 8
    // values, and one is left. Bad point numbers, and 40 points where 15 values exist, are refused
    // without it.
    const Case cases[] = {
        {"point 4 of 3", {3, 1}, {3, 1, 2, 4}, false},
        {"point 0", {3, 1}, {3, 0, 1, 2}, false},
        {"two facets, one stored", {3, 2}, {3, 1, 2, 3}, true},
        {"a list longer than the values", {3, 1}, {30, 1, 2, 3}, true},
        {"more points than values", {40, 1}, {3, 1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fsol_Values v = triangle_points(c.head);
        v.words(10, {1});
        v.reals(11, {0, 0, 1});
        v.words(14, c.list);
        testing::internal::CaptureStdout();
        EXPECT_EQ(dr_cat_fsol(0, v.b.data(), v.count(), &fsol), -1);
        // Ends the capture before the next round starts one, since googletest allows a single
        // stdout capture at a time.
        const std::string screen = testing::internal::GetCapturedStdout();
        EXPECT_EQ(fsol, nullptr);
        EXPECT_EQ(screen.find("Fsolid xmat expired before all facets defined \n") !=
                      std::string::npos,
                  c.expired)
            << screen;
    }
}

TEST_F(Catia4FsolTest, SideTableBytesColourTheFacets)
{
    facet_colour_option = 1;
    struct Case {
        int side;
        int colour;
    };
    // 130 is the other side of colour 126, which is none of the table's: white.
    for (const Case& c : {Case{130, 0xFFFFFF + 0x2000000}, Case{128, FACET_NO_COLOUR}}) {
        SCOPED_TRACE(c.side);
        // One byte for the solid's one facet. It is set again in each round because the conversion
        // empties the table.
        reader_state_v4.facet_colours = {static_cast<unsigned char>(c.side)};
        Fsol_Values v = edge_form({{1, 2}, {3, 2}, {3, 1}});
        if (fsol) free_fsol(&fsol);
        ASSERT_EQ(dr_cat_fsol_edges(0, v.b.data(), v.count(), &fsol), 0);
        EXPECT_EQ(fsol->facets[0].colour, c.colour);
        EXPECT_TRUE(reader_state_v4.facet_colours.empty()); // used once
    }
}
