// The slots and records of the face-body sewing: the free-slot rule, the allocator and its
// capacity check, and the curve copy.
#include "catia4/write/conversion/sewing/sew_records.h"

#include <gtest/gtest.h>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/slot_block.h"

namespace {

// A block of `count` slots, every one holding a header, except the ones listed as freed.
void fill(GCO_Block* block, int count, std::initializer_list<int> freed)
{
    // The four spare slots matter because next_free_gco_slot is given the slot array and not the
    // block, so it cannot enlarge it. A failed assertion here leaves this helper, not the calling
    // test.
    ASSERT_EQ(expand_gco_block(block, count + 4), 0);
    block->num_ents = count;
    for (int id = 0; id < count; ++id) {
        block->gco_data[id].header =
            create_entity_header(GCO_HEADER_FULL, GCO_POINT, 0, 'm', 'y', 'y', 'n');
        block->gco_data[id].he_id = id + 100;
    }
    for (int id : freed) release_sew_slot(block->gco_data, id);
}

TEST(SewSlots, FreedSlotsComeFirstThenTheCountGrows)
{
    GCO_Block block{};
    fill(&block, 12, {5, 9});
    int cursor = 0, count = 12, slot = -1;
    // The slots handed out are not filled between calls, so it is the cursor moving past 5 that
    // keeps it from being returned twice. With 5 and 9 gone the search reaches the end, returns 12
    // and raises the count to 13.
    const int expected[3] = {5, 9, 12};
    for (int want : expected) {
        EXPECT_EQ(next_free_gco_slot(block.gco_data, &cursor, &count, &slot), 0);
        EXPECT_EQ(slot, want);
    }
    EXPECT_EQ(count, 13);
    EXPECT_EQ(cursor, 13);
    free_gco_block(&block);
}

TEST(SewSlots, FreeRule)
{
    // The removed mark frees a slot even when a header is present. Without that mark a slot is
    // free when it has no header and its id is 0; a header or any other id keeps it taken.
    struct Case {
        bool header;
        int he_id;
        bool free;
    } cases[] = {
        {false, GCO_ID_REMOVED, true},
        {true, GCO_ID_REMOVED, true},
        {false, 0, true},
        {false, GCO_ID_NONE, false}, // a slot the store has just made
        {true, 0, false},
        {false, 7, false},
    };
    for (const Case& c : cases) {
        GCO_Data slot{};
        slot.he_id = c.he_id;
        GCO_Header h{};
        slot.header = c.header ? &h : nullptr;
        EXPECT_EQ(gco_slot_is_free(slot), c.free) << c.header << " " << c.he_id;
    }
}

TEST(SewSlots, TakingASlotBeyondASmallCapacityGrowsTheBlock)
{
    // Capacity 2: a fifth of it is 0, which would not grow the block.
    for (int capacity : {1, 2, 4, 40}) {
        GCO_Block block{};
        ASSERT_EQ(expand_gco_block(&block, 1), 0);
        while (block.max_ents < capacity) ASSERT_EQ(expand_gco_block(&block, 1), 0);
        // Declaring all slots used makes the block full. They have no headers, but newly made
        // slots do not count as free, so the search passes them and the taken slot must be the old
        // capacity itself.
        block.num_ents = block.max_ents;
        const int before = block.max_ents;
        int cursor = 0, count = block.num_ents, slot = -1;
        EXPECT_EQ(take_sew_slot(&block, &cursor, &count, &slot), SEW_OK);
        EXPECT_EQ(slot, before);
        EXPECT_LT(slot, block.max_ents);
        // The slot comes back blank, ready for the caller to put in its header and entity.
        EXPECT_EQ(block.gco_data[slot].header, nullptr);
        EXPECT_EQ(block.gco_data[slot].entity, nullptr);
        free_gco_block(&block);
    }
}

TEST(SewRecords, ReleasedSlotIsEmptyAndFree)
{
    Slot_Block b;
    const double p[6] = {0, 0, 0, 1, 0, 0};
    const int id = b.add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END));
    release_sew_slot(b.block()->gco_data, id);
    const GCO_Data& s = b.block()->gco_data[id];
    EXPECT_EQ(s.header, nullptr);
    EXPECT_EQ(s.entity, nullptr);
    EXPECT_TRUE(gco_slot_is_free(s));
    // A slot without a header reports type 0, so callers can ask for the type of a released slot
    // without checking it first.
    EXPECT_EQ(sew_slot_type(b.block()->gco_data, id), 0);
}

TEST(SewRecords, CopyCurveCopiesCurveKindsAndRefusesOthers)
{
    const double p[6] = {0, 0, 0, 1, 2, 3};
    GCO_String* s = create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END);
    GCO_String* c = static_cast<GCO_String*>(copy_curve(s, GCO_STRING));
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, s);
    EXPECT_EQ(c->sections[0].points[5], 3.0);
    // The copy is freed while the original is used again below and freed at the end, so the two
    // must not share storage.
    free_string(&c);
    const std::string out = quillon_test::stdout_of([&] {
        // Here the record is good and the type is no curve kind; the next call has a curve type
        // and no record. Both must return null and print a message naming the function.
        EXPECT_EQ(copy_curve(s, GCO_PLANE), nullptr);
        EXPECT_EQ(copy_curve(nullptr, GCO_STRING), nullptr);
    });
    EXPECT_NE(out.find("copy_curve"), std::string::npos);
    free_string(&s);
}

TEST(SewRecords, ShortFaceDumpNamesNullEntries)
{
    quillon_test::Progress_Capture capture;
    // One loop with two entries, the second with edge 0. The arrays live on the stack and the face
    // borrows them, so it must not be freed as a record.
    int32_t nedges[1] = {2}, edges[2] = {7, 0}, dirs[2] = {1, -1};
    GCO_Face f{};
    f.solid = 3;
    f.surfid = 4;
    f.ndom = 1;
    f.nedges = nedges;
    f.edgeptr = edges;
    f.direction = dirs;
    f.dirn = -1;
    const std::string text = capture.written([&] { print_face_short(&f); });
    EXPECT_NE(text.find("face->dirn   -1\n"), std::string::npos);
    EXPECT_NE(text.find("     edgeptr 7, direction 1\n"), std::string::npos);
    // The entry is printed with its number and direction like the others, and the note about the
    // null edge follows on its own line.
    EXPECT_NE(text.find("     edgeptr 0, direction -1\n   null geometry edge\n"),
              std::string::npos);
}

} // namespace
