// The end-of-read list of entities: rows by kind with subordinates apart,
// the empty model, and the listing level of LIST_ENTITIES.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/reports/entity_summary.h"

namespace {

// A block of headers only (no records): the summary reads none for these types.
struct Summary_Block {
    GCO_Block block{nullptr, 0, 0, -1};
    explicit Summary_Block(int n)
    {
        expand_gco_block(&block, n);
        // The loops of the tests run over ids below n, so from here num_ents covers every slot,
        // whether or not set has filled it. A test that leaves a slot out on purpose marks it with
        // he_id -1.
        block.num_ents = n;
    }
    ~Summary_Block() { free_gco_block(&block); }
    void set(int id, int type, char usage = 'n')
    {
        GCO_Data& s = block.gco_data[id];
        s.he_id = id;
        s.header = create_entity_header(600, type, 0, 'm', 0, 'y', usage);
    }
};

// Both the text and the count are results: print_entity_summary prints to stdout only what the
// screen switch lets through, and it may rewrite *count. The switch is forced on for the call and
// put back before returning, so tests do not affect one another through it.
std::string summary_screen(GCO_Block* block, int* count)
{
    const int saved = progress_log.screen_on;
    progress_log.screen_on = 1;
    testing::internal::CaptureStdout();
    print_entity_summary(block, count);
    progress_log.screen_on = saved;
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(EntitySummary, RowsTellStandaloneAndSubordinateEntitiesApart)
{
    Summary_Block m(11);
    // Ids 0 and 1 are subordinate and 2 to 4 stand alone, which gives the expected row of 5 in
    // total, 3 standalone and 2 subordinate.
    for (int id = 0; id < 5; ++id) m.set(id, GCO_POINT, id < 2 ? 'g' : 'n');
    // With all three faces subordinate the standalone column is left blank, not printed as 0.
    for (int id = 5; id < 8; ++id) m.set(id, GCO_FACE, 'g');
    m.set(8, GCO_DETAIL, 'g');
    m.set(9, GCO_DESIGN); // no row
    m.set(10, GCO_POINT);
    // The slot keeps its header, so he_id alone takes it out of the summary: the points row stays
    // at 5 instead of 6.
    m.block.gco_data[10].he_id = -1; // absent
    int count = m.block.num_ents;
    const std::string screen = summary_screen(&m.block, &count);
    EXPECT_NE(screen.find("  Points        5        3           2       \n"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("  Faces         3                    3       \n"), std::string::npos);
    EXPECT_NE(screen.find("  Details       1       \n"), std::string::npos);
    // The design and the absent slot have no row, yet the count is left at 11. It is reset only
    // where no entity at all is listed, as in the design-only test.
    EXPECT_EQ(count, 11);
}

TEST(EntitySummary, DimensionKindsGoToTheirRows)
{
    struct Case {
        int dim_type;
        const char* label;
    };
    const Case cases[] = {{0, "Dimensions"}, {16, "Dimensions"}, {24, "Dimensions"}, {9, "Texts"},
                          {23, "Texts"},     {10, "GDT"},        {14, "Roughness"},  {11, "Datum"},
                          {12, "Datum"},     {13, "Symbols"},    {-1, "Symbols"}};
    for (const Case& c : cases) {
        Summary_Block m(1);
        m.set(0, GCO_DIMENSION2);
        GCO_Dimension2 d{};
        d.dim_type = c.dim_type;
        // d is declared after m and is destroyed first, so the slot has to be emptied before the
        // end of the loop body. Otherwise free_gco_block would be handed a pointer to a stack
        // record.
        m.block.gco_data[0].entity = &d;
        bool sub = false;
        const int row = entity_summary_row(&m.block, 0, &sub);
        // Comparing labels and not row numbers lets the rows be reordered without touching the
        // cases.
        EXPECT_STREQ(entity_summary_label(row), c.label) << c.dim_type;
        m.block.gco_data[0].entity = nullptr; // the record is the test's
    }
}

TEST(EntitySummary, DesignOnlyModelHasNoEntitiesAndItsCountBecomes0)
{
    Summary_Block m(1);
    m.set(0, GCO_DESIGN);
    int count = 1;
    const std::string screen = summary_screen(&m.block, &count);
    EXPECT_NE(screen.find("  No entities found\n"), std::string::npos) << screen;
    EXPECT_EQ(count, 0);
    // A failed read (negative count) says so and keeps its count.
    count = -1;
    EXPECT_NE(summary_screen(&m.block, &count).find("  Error in reading model\n"),
              std::string::npos);
    EXPECT_EQ(count, -1);
}

TEST(EntitySummary, ListingLevelOfTheEnvironmentValue)
{
    EXPECT_EQ(list_entities_level(nullptr), 0);
    EXPECT_EQ(list_entities_level(""), 2);
    // A digit followed by a letter is refused as a whole and gives 0; the leading 2 is not used.
    EXPECT_EQ(list_entities_level("2a"), 0);
    EXPECT_EQ(list_entities_level("3"), 3);
    // Fourteen digits do not fit a 32-bit int; the level is capped at 1000000 and does not wrap.
    EXPECT_EQ(list_entities_level("99999999999999"), 1000000);
}

TEST(EntitySummary, TheSurfaceCountTakesTheSurfaceKindsAndNoPlaneOrAbsentSlot)
{
    Summary_Block m(9);
    const int surfaces[] = {GCO_PSURFACE, GCO_TCYLINDER, GCO_SREVOLUTION,
                            GCO_RSURFACE, GCO_CYLINDER,  GCO_TORUS};
    for (int i = 0; i < 6; ++i) m.set(i, surfaces[i], i == 0 ? 'g' : 'n'); // a member counts too
    m.set(6, GCO_PLANE);
    m.set(7, GCO_POINT);
    m.set(8, GCO_SPHERE);
    m.block.gco_data[8].he_id = -1; // absent
    int count = m.block.num_ents;
    summary_screen(&m.block, &count);
    EXPECT_EQ(surface_entity_count, 6);
    // The next summary counts afresh.
    Summary_Block points(1);
    points.set(0, GCO_POINT);
    // The count is set again because the earlier call had the address of this variable and it must
    // now describe the one-slot block.
    count = 1;
    summary_screen(&points.block, &count);
    EXPECT_EQ(surface_entity_count, 0);
}
