// The gco id to element number map: pass-through when off, nodes in creation
// order linked by gco id when on, and the reverse index.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "catia4/write/entity_masks.h"
#include "catia4/write/tgid_map.h"
#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"

namespace {

// Both hooks free the map and restore the write settings, because both are global: a case that
// turned validate on or left nodes behind would change the indexes the next case expects.
class TgidMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_catia_write_settings();
        free_catia_tgid_map();
    }
    void TearDown() override
    {
        free_catia_tgid_map();
        reset_catia_write_settings();
    }
    // The map records nothing until validate is set, so a case must call this before its first
    // map_catia_tgid.
    static void on() { catia_write_settings.validate = true; }
};

// With validate off the two directions cancel out: map_catia_tgid hands back the element number
// 123 in place of a node index, and get_tgid_jele hands that 123 back again. The queries that need
// a node answer -1, silently.
TEST_F(TgidMap, OffPassesValuesThrough)
{
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(map_catia_tgid(7, 123), 123);
    EXPECT_EQ(get_tgid_jele(123), 123);
    EXPECT_EQ(find_element_number_catia(0, 0), -1);
    EXPECT_EQ(count_tgid_jele(0), -1);
    EXPECT_EQ(lookup_tgid_map_catia(7, -9999, 55), -9999);
    EXPECT_EQ(find_tgid_index(7), -1) << "nothing was recorded";
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(TgidMap, NodesKeepCreationIndexesAndAscendingLinks)
{
    on();
    EXPECT_EQ(map_catia_tgid(5, 50), 0);
    EXPECT_EQ(map_catia_tgid(3, 30), 1);
    EXPECT_EQ(map_catia_tgid(9, 90), 2);
    // A known gco id makes no new node: 51 joins 50 under node 0, at position 1.
    EXPECT_EQ(map_catia_tgid(5, 51), 0);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(print_catia_tgid_map(), 3);
    // The last four columns are gco id, element count, previous node and next node. Node 0 holds
    // gco id 5 with two elements, between node 1 (gco id 3) and node 2 (gco id 9); -1 ends the
    // chain on either side.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "0 0 5 2 1 2\n1 1 3 1 -1 0\n2 2 9 1 0 -1\n");
    EXPECT_EQ(find_element_number_catia(0, 1), 51);
    EXPECT_EQ(get_tgid_jele(1), 30);
    EXPECT_EQ(find_tgid_index(4), 0) << "the smallest gco id not below 4";
    EXPECT_EQ(find_tgid_index(10), 2) << "the largest not above 10";
}

TEST_F(TgidMap, RepeatsRaiseUsesAndPlaceholdersAreReplaced)
{
    on();
    const int index = map_catia_tgid(4, 77);
    map_catia_tgid(4, 77);
    // The repeated pair adds no second element; it raises the use count of the first to 2.
    EXPECT_EQ(count_tgid_jele(index), 1);
    EXPECT_EQ(get_jele_use_count(index, 77), 2);
    const int g = map_catia_tgid(8, CATIA_JELE_PLACEHOLDER);
    map_catia_tgid(8, CATIA_JELE_PLACEHOLDER);
    EXPECT_EQ(get_jele_use_count(g, CATIA_JELE_PLACEHOLDER), 2);
    // The lookup overwrites the placeholder with 812 and returns the node's index.
    EXPECT_EQ(lookup_tgid_map_catia(8, CATIA_JELE_PLACEHOLDER, 812), g);
    EXPECT_EQ(get_tgid_jele(g), 812);
    EXPECT_EQ(lookup_tgid_map_catia(6, 1, 2), -1) << "no node";
}

TEST_F(TgidMap, TheTableGrowsByTenAndBadIndexesWarnOnlyWhereSaid)
{
    on();
    // Eleven nodes go one past the first ten, so the table has to grow while indexes 0 to 10 stay
    // as handed out.
    for (int g = 0; g < 11; ++g) EXPECT_EQ(map_catia_tgid(100 + g, g + 1), g);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(get_tgid_jele(11), -1);
    EXPECT_EQ(get_tgid_jele(-1), -1);
    EXPECT_EQ(find_element_number_catia(11, 0), -1);
    EXPECT_EQ(find_element_number_catia(3, 5), -1);
    // Four bad queries give two lines, and index -1 is in neither. The second line reads index 3,
    // position 5, 11 nodes.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Warn: NO JELE for 11 11\nWarn: NO JELE for 3 5 11\n");
}

TEST_F(TgidMap, TheReverseIndexFindsLowestPositionsAndCountsDuplicates)
{
    on();
    map_catia_tgid(2, 40);
    map_catia_tgid(7, 12);
    map_catia_tgid(9, 40);
    // The index must be built after the last pair is mapped. Sorted by element number it holds 12,
    // 40, 40, so 12 is at position 0 and the first 40 at position 1; the other 40 is the one
    // duplicate.
    build_jele_index();
    EXPECT_EQ(search_jele_index(12), 0);
    EXPECT_EQ(search_jele_index(12), 0) << "the memo";
    EXPECT_EQ(search_jele_index(40), 1);
    EXPECT_EQ(find_gco_id_of_jele(12), 7);
    EXPECT_EQ(count_jele_duplicates(40), 1);
    EXPECT_EQ(find_gco_id_of_jele(13), -1);
    EXPECT_EQ(search_jele_index(41), -1);
    mark_jele(12);
    EXPECT_EQ(is_jele_marked(12), 1);
    // The two list calls allocate the arrays and the caller releases them with free.
    int* marked = nullptr;
    int* unmarked = nullptr;
    ASSERT_EQ(list_marked_jele(&marked), 1);
    EXPECT_EQ(marked[0], 12);
    // Both entries of 40 are listed, so duplicates count separately here.
    ASSERT_EQ(list_unmarked_jele(&unmarked), 2);
    EXPECT_EQ(unmarked[0], 40);
    std::free(marked);
    std::free(unmarked);
    ::testing::internal::CaptureStdout();
    print_jele_index();
    EXPECT_EQ(::testing::internal::GetCapturedStdout().substr(0, 6), "12 7\n4");
}

TEST_F(TgidMap, SearchesOfOneTwoAndThreeEntries)
{
    on();
    // Unsorted on purpose: with three entries the sorted positions differ from the gco ids, so
    // mixing up the two would show.
    const int numbers[3] = {30, 10, 20};
    for (int n = 1; n <= 3; ++n) {
        free_catia_tgid_map();
        for (int i = 0; i < n; ++i) map_catia_tgid(i, numbers[i]);
        build_jele_index();
        for (int i = 0; i < n; ++i) EXPECT_EQ(find_gco_id_of_jele(numbers[i]), i) << n;
        EXPECT_EQ(search_jele_index(5), -1);
        // With three entries 25 falls between 20 and 30, while 5 and 35 lie beyond the ends.
        EXPECT_EQ(search_jele_index(25), -1);
        EXPECT_EQ(search_jele_index(35), -1);
    }
}

// ---------------------------------------------------------------- masks

TEST(EntityMask, KindEntryTimesLayerEntryAndLayersOutsideTheMask)
{
    reset_catia_write_settings();
    GCO_Header h{};
    GCO_Conic arc{};
    arc.type = 'a';
    GCO_Data slot{};
    slot.header = &h;
    slot.entity = &arc;
    h.entity_type = GCO_CONIC;
    h.layer_number = 5;
    EXPECT_EQ(passes_entity_mask(&slot), 1) << "no mask file";
    Catia_Write_Masks& m = catia_write_settings.masks;
    m.given = true;
    m.entity[CATIA_MASK_ARC] = 0;
    EXPECT_EQ(passes_entity_mask(&slot), 0);
    arc.type = 'e';
    EXPECT_EQ(passes_entity_mask(&slot), 1) << "an ellipse takes the conic entry";
    m.layer[5] = 0;
    EXPECT_EQ(passes_entity_mask(&slot), 0);
    // These layers have no entry to close, so the kind's entry decides alone; closing the conic
    // entry below then stops the ellipse on layer 100000.
    for (int layer : {-1, 1025, 100000}) {
        h.layer_number = layer;
        EXPECT_EQ(passes_entity_mask(&slot), 1) << layer;
    }
    m.entity[CATIA_MASK_CONIC] = 0;
    EXPECT_EQ(passes_entity_mask(&slot), 0);
    h.entity_type = GCO_DRAWING;
    EXPECT_EQ(passes_entity_mask(&slot), 1) << "kinds without an entry";
    reset_catia_write_settings();
}

} // namespace

namespace {

TEST(EntityMask, EachKindReadsItsOwnEntry)
{
    reset_catia_write_settings();
    struct Case {
        int type;
        int entry; // 0: no entry of its own
    };
    const Case cases[] = {
        {GCO_POINT, CATIA_MASK_POINT},       {GCO_STRING, CATIA_MASK_LINE},
        {GCO_PCURVE, CATIA_MASK_CURVE},      {GCO_PSURFACE, CATIA_MASK_SURFACE},
        {GCO_TCYLINDER, CATIA_MASK_SURFACE}, {GCO_SREVOLUTION, CATIA_MASK_SURFACE},
        {GCO_PLANE, CATIA_MASK_SURFACE},     {GCO_VERTEX, CATIA_MASK_FACE},
        {GCO_EDGE, CATIA_MASK_FACE},         {GCO_FACE, CATIA_MASK_FACE},
        {GCO_OPEN_SOLID, CATIA_MASK_FACE},   {GCO_BREP, CATIA_MASK_BREP},
        {GCO_FSOL, CATIA_MASK_SOLID},        {GCO_TEXT, 0}};
    Catia_Write_Masks& m = catia_write_settings.masks;
    m.given = true;
    for (const Case& c : cases) {
        GCO_Header h{};
        h.entity_type = static_cast<uint8_t>(c.type);
        GCO_Data slot{};
        slot.header = &h;
        // One entry is closed and the others stay open, so a kind that read a neighbour's entry
        // would pass and fail the check.
        for (int e = 1; e < CATIA_MASK_ENTRIES; ++e) m.entity[e] = e == c.entry ? 0 : 1;
        EXPECT_EQ(passes_entity_mask(&slot), c.entry == 0 ? 1 : 0) << c.type;
    }
    reset_catia_write_settings();
}

} // namespace
