/*
 * Tests the record store: the block of slots that grows, trims and frees, the header, attributes
 * and relations a slot holds, and the create, copy, compare and free functions of the geometry,
 * topology and structure records. A numeric mode tells a create function which arguments to
 * expect. Errors go to stdout, so tests capture it and compare the text with what gco_err builds.
 * The run model switch and the allocation limit are shared by the whole process, so tests that set
 * them put them back. Records are released explicitly, which lets a leak checker see a lost one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "gco/store/settings/store_settings.h"
#include "tests/support/progress_capture.h"

using quillon_test::gco_err;

namespace {

// Returns what fn printed to stdout. Only one capture can be active, so calls must not nest. Some
// lambdas hold an EXPECT of their own; when it fails, gtest prints to stdout as well, so the
// comparison of the captured text fails along with it.
std::string capture_stdout(const std::function<void()>& fn)
{
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

// Frees the block when the test leaves its scope, which also covers an ASSERT that returns early.
// The block starts empty, and the first growth case hands it to free_gco_block without it ever
// having held a slot.
struct BlockGuard {
    GCO_Block b{nullptr, 0, 0, -1};
    ~BlockGuard() { free_gco_block(&b); }
};

} // namespace

// ---- block growth and slots

TEST(GcoBlock, GrowthRule)
{
    // The rows fit one rule: grow by a fifth of the present size if that covers the request,
    // otherwise by twice the request. At 10000 a fifth is 2000, which covers 1500 but not 2500, so
    // the second adds 5000. From an empty block a fifth is 0, so a request for 1 adds 2.
    struct Case {
        int start, request, added;
    } cases[] = {{0, 0, 0},           {0, 1, 2},           {10000, 1500, 2000},
                 {10000, 2500, 5000}, {10000, 1000, 2000}, {20000, 1, 4000}};
    for (const Case& c : cases) {
        BlockGuard g;
        if (c.start > 0) {
            // An empty block grows by twice the request, so asking for half the start size gives
            // exactly the start size; the next ASSERT confirms it.
            ASSERT_EQ(expand_gco_block(&g.b, c.start / 2), 0);
        }
        ASSERT_EQ(g.b.max_ents, c.start);
        // Claims three used slots without filling them, so the check after the growth can tell
        // that num_ents is kept and not reset or raised.
        g.b.num_ents = 3 < c.start ? 3 : 0;
        int before = g.b.num_ents;
        ASSERT_EQ(expand_gco_block(&g.b, c.request), 0);
        EXPECT_EQ(g.b.max_ents - c.start, c.added) << c.start << " + " << c.request;
        EXPECT_EQ(g.b.num_ents, before);
        // Only the added slots are inspected. Each must be empty, with both ids -1 and all four
        // pointers null, since later code tells a free slot by these values.
        for (int i = c.start; i < g.b.max_ents; ++i) {
            const GCO_Data& s = g.b.gco_data[i];
            ASSERT_TRUE(s.he_id == -1 && s.tg_id == -1 && !s.header && !s.relations &&
                        !s.attributes && !s.entity);
        }
        // The three entities were only claimed, so the count is taken back before the guard frees
        // the block.
        g.b.num_ents = 0;
    }
}

TEST(GcoBlock, TrimKeepsFiveTimesEntitiesPlus1000)
{
    BlockGuard g;
    // A request for 1000 on an empty block makes 2000 slots, well above the limit for three
    // entities: 5 * 3 + 1000 = 1015. The second trim finds the block already at that size and must
    // leave it alone.
    ASSERT_EQ(expand_gco_block(&g.b, 1000), 0);
    ASSERT_EQ(g.b.max_ents, 2000);
    g.b.num_ents = 3;
    trim_gco_block(&g.b);
    EXPECT_EQ(g.b.max_ents, 1015);
    trim_gco_block(&g.b);
    EXPECT_EQ(g.b.max_ents, 1015);
}

TEST(GcoBlock, ClearRemoveAndFreeByType)
{
    BlockGuard g;
    ASSERT_EQ(expand_gco_block(&g.b, 4), 0);
    // Taken after the block has grown, because growth may move the array. The request for 4 made 8
    // slots, so slot 3 used further down exists.
    GCO_Data* s = g.b.gco_data;
    for (int i = 0; i < 3; ++i) {
        s[i].header = create_entity_header(601, GCO_POINT, 0, 0, 0, 0, 0);
        s[i].entity = create_point(100, 1.0, 2.0, 3.0);
        s[i].attributes = create_attributes(1900, 1, 7, 'k', "A", 'i', 1, 5);
        s[i].relations = create_relations(1700, 1, 1022, 'k', 1);
        s[i].he_id = 10 + i;
    }
    g.b.num_ents = 3;
    // Clearing frees the record, attributes and relations but keeps the header, with type 0. The
    // ids differ on purpose in this check: he_id goes to -1 and tg_id to -999.
    ASSERT_EQ(clear_gco_entity(s, 0), 0);
    ASSERT_NE(s[0].header, nullptr);
    EXPECT_EQ(s[0].header->entity_type, 0);
    EXPECT_EQ(s[0].he_id, -1);
    EXPECT_EQ(s[0].tg_id, -999);
    EXPECT_TRUE(!s[0].entity && !s[0].attributes && !s[0].relations);

    // Removing goes further than clearing: the header goes too and both ids become -999. Slot 2
    // stays filled, so the guard later frees a block that mixes a cleared, a removed and a full
    // slot.
    ASSERT_EQ(remove_gco_entity(s, 1), 0);
    EXPECT_TRUE(!s[1].header && !s[1].entity && !s[1].attributes && !s[1].relations);
    EXPECT_EQ(s[1].he_id, -999);
    EXPECT_EQ(s[1].tg_id, -999);

    EXPECT_EQ(clear_gco_entity(s, -1), -1);
    EXPECT_EQ(remove_gco_entity(s, -1), -1);

    // Types without a free routine leave the record alone.
    for (int type : {5, 12, 43}) {
        // A stack variable posing as a record: freeing it would be an error at once, and the
        // unchanged pointer shows that the slot was not touched.
        int marker = 0;
        s[3].header = create_entity_header(601, type, 0, 0, 0, 0, 0);
        s[3].entity = &marker;
        free_gco_entity(s, 3);
        EXPECT_EQ(s[3].entity, &marker) << type;
        // The marker is detached before the slot is used again. Slot 3 lies beyond num_ents, which
        // is 3, so the test releases the header itself.
        s[3].entity = nullptr;
        gco_free(s[3].header);
        s[3].header = nullptr;
    }
}

TEST(GcoBlock, DontFreeBlockKeepsOnlyTheRunModel)
{
    // KW_DONT_FREE_BLOCK, read once by the settings pass, spares the program's last free of the
    // run's model; every work copy is freed whatever it says (leak detection sees the rest).
    auto one_point_block = [] {
        GCO_Block b{nullptr, 0, 0, -1};
        // An EXPECT and not an ASSERT, because gtest's ASSERT returns without a value and this
        // lambda returns the block. No guard is used either: the tests of the two free functions
        // need to own the block themselves.
        EXPECT_EQ(expand_gco_block(&b, 1), 0);
        b.gco_data[0].header = create_entity_header(601, GCO_POINT, 0, 0, 0, 0, 0);
        b.gco_data[0].entity = create_point(-1);
        b.num_ents = 1;
        return b;
    };
    setenv("KW_DONT_FREE_BLOCK", "", 1);
    // Setting the variable does nothing by itself; this call reads it into keep_run_model, which
    // the free functions go by from then on.
    apply_store_environment();
    EXPECT_TRUE(keep_run_model);

    GCO_Block work = one_point_block();
    EXPECT_EQ(free_gco_block(&work), 0);
    EXPECT_EQ(work.gco_data, nullptr);
    EXPECT_EQ(work.num_ents, 0);
    EXPECT_EQ(work.max_ents, 0);

    GCO_Block model = one_point_block();
    // Returns 0 although nothing is freed, so a caller cannot tell from the result whether the
    // block is gone; it has to look at gco_data.
    EXPECT_EQ(free_run_model(&model), 0);
    EXPECT_EQ(model.num_ents, 1);
    ASSERT_NE(model.gco_data, nullptr);
    EXPECT_EQ(model.gco_data[0].header->entity_type, GCO_POINT);
    unsetenv("KW_DONT_FREE_BLOCK"); // read already: the setting holds for the run
    EXPECT_EQ(free_run_model(&model), 0);
    EXPECT_EQ(model.num_ents, 1);

    // Must come before the last free, or the model would be kept once more and leak. It also stops
    // the setting from reaching the tests that run after this one.
    reset_store_settings();
    EXPECT_FALSE(keep_run_model);
    EXPECT_EQ(free_run_model(&model), 0);
    EXPECT_EQ(model.gco_data, nullptr);
    EXPECT_EQ(model.max_ents, 0);
}

TEST(GcoBlock, ReadLegCodeAddsDesignThenOverwrites)
{
    BlockGuard g;
    ASSERT_EQ(expand_gco_block(&g.b, 1), 0);
    // The request for 1 made two slots, and both now count as used while their headers are null.
    // The search for a design has to step over them, and adding one has to grow the block first.
    g.b.num_ents = g.b.max_ents; // full, no design
    ASSERT_EQ(set_gco_read_leg_code(&g.b, 5), 0);
    ASSERT_EQ(g.b.num_ents, 3);
    // Bound only after the call that grew the block, since growth may move the slots. The second
    // call adds no slot, so the reference stays valid to the end.
    GCO_Data& d = g.b.gco_data[2];
    ASSERT_NE(d.header, nullptr);
    EXPECT_EQ(d.header->entity_type, GCO_DESIGN);
    EXPECT_EQ(d.he_id, 1);
    ASSERT_NE(d.attributes, nullptr);
    ASSERT_EQ(d.attributes->count, 1);
    EXPECT_EQ(d.attributes->rows[0].code, 30313);
    EXPECT_STREQ(d.attributes->rows[0].name, "KW_ATTR_READ_LEG_CODE");
    EXPECT_EQ(d.attributes->rows[0].values[0].i, 5);
    // The design and its attribute exist now, so the value 5 is overwritten with 6; neither a slot
    // nor a row is added.
    ASSERT_EQ(set_gco_read_leg_code(&g.b, 6), 0);
    EXPECT_EQ(g.b.num_ents, 3);
    EXPECT_EQ(d.attributes->count, 1);
    EXPECT_EQ(d.attributes->rows[0].values[0].i, 6);
}

// ---- headers

TEST(GcoHeader, Modes)
{
    // The call below passes 'm' and three 'n', and only mode 600 takes all four as given: mode 601
    // takes the type but sets status and visible to 'y'. Modes -1 and 65535 are the same 16-bit
    // number and give the same default header. Mode 602 is refused, yet a header still comes back.
    struct Case {
        int mode, type;
        uint8_t want_type;
        char realm, status, visible, usage;
        bool error;
    } cases[] = {
        {601, 25, 25, 'm', 'y', 'y', 'n', false},
        {-1, 25, 1, 'm', 'y', 'y', 'n', false},
        {65535, 25, 1, 'm', 'y', 'y', 'n', false},
        {600, 13, 13, 'm', 'n', 'n', 'n', false},
        {0, 25, 0, 0, 0, 0, 0, false},
        {602, 25, 17, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        GCO_Header* h = nullptr;
        std::string out = capture_stdout(
            [&] { h = create_entity_header(c.mode, c.type, 0, 'm', 'n', 'n', 'n'); });
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->entity_type, c.want_type) << c.mode;
        EXPECT_EQ(h->layer_number, 0);
        EXPECT_EQ(h->realm_id, 0);
        // For the refused mode only the type, layer and realm id are fixed; the letters are left
        // out of the contract.
        if (!c.error) {
            EXPECT_EQ(h->realm, c.realm);
            EXPECT_EQ(h->status, c.status);
            EXPECT_EQ(h->visible, c.visible);
            EXPECT_EQ(h->usage, c.usage);
        }
        EXPECT_EQ(out, c.error
                           ? gco_err(2, "create_entity_header", "BAD ARGUMENT SENT TO CREATELIB")
                           : "");
        // The free functions take the address of the pointer and set it to null, so a second use
        // of it is noticed.
        free_entity_header(&h);
        EXPECT_EQ(h, nullptr);
    }
    // A header of type 0 is valid to copy; clearing a slot leaves one behind. The copy must keep
    // its zero letters and the realm id set by hand.
    GCO_Header* zero = create_entity_header(0, 0, 0, 0, 0, 0, 0);
    zero->realm_id = 9;
    GCO_Header* copy = copy_entity_header(&zero);
    EXPECT_EQ(copy->entity_type, 0);
    EXPECT_EQ(copy->realm, 0);
    EXPECT_EQ(copy->realm_id, 9);
    free_entity_header(&zero);
    free_entity_header(&copy);
}

TEST(GcoHeader, RecordChecks)
{
    GCO_Edge* edge = create_edge(0);
    EXPECT_EQ(check_gco_structure(24, &edge), -1);
    // For type 46 the check passes even though the pointer leads to a plain int that is no record,
    // whereas the edge above is refused as type 24.
    int any = 0;
    void* view = &any;
    EXPECT_EQ(check_gco_structure(46, &view), 0);
    GCO_Point* p = create_point(-1);
    // Both pointers here are non-null, so the result depends on the content: a point made in
    // default mode gives -1, while the zeroed header gives 0.
    EXPECT_EQ(check_null_structure(1, &p), -1);
    GCO_Header* cleared = create_entity_header(0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(check_null_structure(17, &cleared), 0);
    free_edge(&edge);
    free_point(&p);
    free_entity_header(&cleared);
}

// ---- attributes

TEST(GcoAttributes, CreateModes)
{
    std::string name100(100, 'x');
    // Mode 1900 reads every row from the argument list: code, flag, name, value letter, count,
    // then that many values. The compiler cannot check such arguments, so the values after 'd'
    // must be written as doubles; an int there would be read wrongly.
    GCO_Attributes* a = create_attributes(1900, 2, 1001, 'k', "TAG", 't', 1, "FRONT", 9, 'u',
                                          name100.c_str(), 'd', 2, 1.5, -2.0);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->count, 2);
    EXPECT_EQ(a->rows[0].code, 1001);
    EXPECT_EQ(a->rows[0].unknown, 'k');
    EXPECT_STREQ(a->rows[0].name, "TAG");
    EXPECT_STREQ(a->rows[0].values[0].t, "FRONT");
    // A name holds at most 79 characters and its end; the 100 given here are cut without an error.
    EXPECT_EQ(std::strlen(a->rows[1].name), 79u);
    EXPECT_DOUBLE_EQ(a->rows[1].values[1].d, -2.0);
    free_attributes(&a);
    EXPECT_EQ(a, nullptr);

    const int32_t ints[3] = {4, -5, 6};
    // Mode 1902 takes the values from one array instead of listing them. A null name is stored as
    // an empty one, so readers of the name need no null check.
    GCO_Attributes* b = create_attributes(1902, 1, 7, 'u', nullptr, 'i', 3, ints);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->rows[0].name, "");
    EXPECT_EQ(b->rows[0].values[1].i, -5);
    free_attributes(&b);

    GCO_Attributes* bad = nullptr;
    EXPECT_EQ(capture_stdout([&] { bad = create_attributes(1234, 1); }),
              gco_err(2, "create_attributes", "BAD ARGUMENT SENT TO CREATELIB"));
    EXPECT_EQ(bad, nullptr);
}

TEST(GcoAttributes, ModifyCopyDeleteAndGetters)
{
    GCO_Data slot{-1, -1, nullptr, nullptr, nullptr, nullptr};
    // Three rows share one code but hold 2, 3 and 1 values. Row 1 with its 1, 2, 3 serves the
    // getter checks, and the shared code serves the search and the removal by code.
    GCO_Attributes* one =
        create_attributes(1900, 3, 1002, 'u', "COLOUR", 'i', 2, 100, 7, 1002, 'u', "COLOUR", 'i', 3,
                          1, 2, 3, 1002, 'u', "COLOUR", 'i', 1, 8);
    ASSERT_EQ(add_attribute_record(&slot, 0, one), 0);
    // The slot keeps its own copy of the rows, so the list it was added from is still the caller's
    // to free.
    free_attributes(&one);

    // n carries the room in and the number of values out. With room for 2 of the 3 values the
    // getter fills those two, leaves n at 2 and returns -1; with room for 5 it sets n to 3 and
    // returns 0.
    int n = 2;
    int32_t out[5] = {};
    EXPECT_EQ(get_int_attribute_values(&slot, 0, 1, &n, out), -1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(out[1], 2);
    n = 5;
    EXPECT_EQ(get_int_attribute_values(&slot, 0, 1, &n, out), 0);
    EXPECT_EQ(n, 3);
    n = 5;
    double d[5];
    // Row 1 holds ints, and a getter does not convert: asking for doubles fails.
    EXPECT_EQ(get_double_attribute_values(&slot, 0, 1, &n, d), -1);

    // The search starts after the given row, so -1 means from the beginning and finds row 0. From
    // row 2, the last, nothing is left and the result is -1.
    int row = -1;
    EXPECT_EQ(find_next_attribute(&slot, 0, 1002, &row), 0);
    EXPECT_EQ(row, 0);
    row = 2;
    EXPECT_EQ(find_next_attribute(&slot, 0, 1002, &row), -1);

    GCO_Attributes* null_list = nullptr;
    EXPECT_EQ(capture_stdout([&] { modify_attributes(&slot.attributes, 'c', &null_list); }),
              gco_err(7, "modify_attributes", "NULL POINTER"));
    EXPECT_EQ(slot.attributes->count, 3);

    GCO_Attributes* copy = copy_attributes(&slot.attributes);
    EXPECT_TRUE(attributes_equal(copy, slot.attributes));
    free_attributes(&copy);

    // Removes every row with the code, here all three. The emptied list stays allocated, so a
    // count of 0 and a null list are different states, and the copy below must keep that
    // difference.
    modify_attributes(&slot.attributes, 'g', 1002);
    ASSERT_NE(slot.attributes, nullptr);
    EXPECT_EQ(slot.attributes->count, 0);
    GCO_Attributes* empty_copy = copy_attributes(&slot.attributes);
    ASSERT_NE(empty_copy, nullptr);
    EXPECT_EQ(empty_copy->count, 0);
    free_attributes(&empty_copy);

    GCO_Attributes* t = create_attributes(1900, 1, 1001, 'k', "TAG", 't', 1, "A");
    modify_attributes(&slot.attributes, 'c', &t);
    free_attributes(&t);
    const char* three[3] = {"one", "two", "three"};
    // Setting values replaces the whole row, so the count can go up and down: from one text to
    // three, then back to one. The old texts have to be freed on the way.
    ASSERT_EQ(set_text_attribute_values(&slot, 0, 0, 3, three), 0);
    EXPECT_STREQ(slot.attributes->rows[0].values[2].t, "three");
    ASSERT_EQ(set_text_attribute_values(&slot, 0, 0, 1, three), 0);
    EXPECT_EQ(slot.attributes->rows[0].nvalues, 1);
    // Deleting the last row also releases the row array and leaves it null. Index 0 is then out of
    // range, which is why the repeated call returns -1.
    ASSERT_EQ(delete_attribute(&slot, 0, 0), 0);
    EXPECT_EQ(slot.attributes->count, 0);
    EXPECT_EQ(slot.attributes->rows, nullptr);
    EXPECT_EQ(delete_attribute(&slot, 0, 0), -1);
    free_attributes(&slot.attributes);
}

TEST(GcoAttributes, MaskRowCopiesBitCountBytesAndKeepsLetter)
{
    // 20 bits: three bytes, none of them zero-terminated.
    unsigned char mask[3] = {0xff, 0x00, 0xf0};
    GCO_Attribute row{};
    row.unknown = 'k';
    row.code = 1;
    row.value_type = 'i';
    row.nvalues = 2;
    GCO_Value_Cell cells[2];
    // Clears the whole cell first, since the int written next need not cover all of it.
    cells[0].raw = 0;
    cells[0].i = 20;
    // The second cell points at the mask bytes while the row letter says 'i'. The copy gets its
    // length from the first cell: 20 bits need (20 + 7) / 8 = 3 bytes. A copy made as text would
    // stop at the zero in the middle, and one made as int could lose the pointer.
    cells[1].bytes = mask;
    row.values = cells;
    GCO_Attributes* list = create_attributes(1901, 1, &row);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rows[0].value_type, 'i');
    EXPECT_EQ(list->rows[0].values[0].i, 20);
    ASSERT_NE(list->rows[0].values[1].bytes, mask);
    EXPECT_EQ(std::memcmp(list->rows[0].values[1].bytes, mask, 3), 0);
    free_attributes(&list);
}

TEST(GcoAttributes, SixteenBitCountsRefuseToWrap)
{
    GCO_Attributes* big = create_attributes(0, 0);
    // 32767 is the largest signed 16-bit count, and one more would wrap to -32768. No such rows
    // are allocated, so the refusal has to come before any row is read or moved.
    big->count = 32767;
    GCO_Attribute row{};
    row.value_type = 'x';
    GCO_Attribute* saved = big->rows;
    std::string out = capture_stdout([&] { modify_attributes(&big, 'e', &row); });
    EXPECT_EQ(big->count, 32767);
    EXPECT_EQ(out, gco_err(3, "modify_attributes", "BAD ARGUMENT SENT TO MODIFYLIB"));
    // Put back before the free, which would otherwise walk 32767 rows that do not exist.
    big->count = 0;
    big->rows = saved;
    free_attributes(&big);
    EXPECT_EQ(capture_stdout([&] {
                  // 40000 would become -25536 in 16 bits. The value array is null, so the count
                  // must be refused before any value is read.
                  EXPECT_EQ(create_attributes(1902, 1, 1, 'k', "N", 'i', 40000, nullptr), nullptr);
              }),
              gco_err(2, "create_attributes", "BAD ARGUMENT SENT TO CREATELIB"));
    GCO_Relations* rel = create_relations(0, 0);
    rel->count = 32767;
    GCO_Relation e{'k', 1, 2};
    // The captured text is dropped on purpose: for relations only the unchanged count is checked.
    capture_stdout([&] { modify_relations(&rel, 1001, &e); });
    EXPECT_EQ(rel->count, 32767);
    rel->count = 0;
    free_relations(&rel);
}

TEST(GcoAttributes, KnownUnknownFlagChecked)
{
    GCO_Data slot{-1, -1, nullptr, nullptr, nullptr, nullptr};
    // The flag is case-sensitive: 'K' is refused, and the refusal must come before an attribute
    // list is made for the empty slot.
    EXPECT_EQ(add_int_attribute_k_u(&slot, 0, 5, "X", 1, 'K'), -1);
    EXPECT_EQ(slot.attributes, nullptr);
    EXPECT_EQ(add_int_attribute_k_u(&slot, 0, 5, "X", 1, 'u'), 0);
    EXPECT_EQ(slot.attributes->rows[0].unknown, 'u');
    free_attributes(&slot.attributes);
}

// ---- relations

TEST(GcoRelations, CreateMergeCopy)
{
    const int32_t vals[3] = {4, 8, 9};
    // Mode 1703 gives all entries the same code and flag and takes the values from an array, so 4,
    // 8 and 9 become three relations. Mode 1700, used next, reads each entry from the argument
    // list.
    GCO_Relations* a = create_relations(1703, 3, 1026, 'k', vals);
    ASSERT_EQ(a->count, 3);
    EXPECT_EQ(a->entries[2].value, 9);
    EXPECT_EQ(a->entries[1].flag, 'k');
    GCO_Relations* b = create_relations(1700, 1, 1022, 'k', 57);
    // Appends the entries of b after those of a, 3 + 1 = 4, by copying them: b remains the test's
    // own and is freed with the others at the end.
    modify_relations(&a, 999, &b);
    ASSERT_EQ(a->count, 4);
    EXPECT_EQ(a->entries[3].code, 1022);
    EXPECT_EQ(a->entries[3].value, 57);
    GCO_Relations* c = copy_relations(&a);
    EXPECT_TRUE(relations_equal(a, c));
    GCO_Relations* none = nullptr;
    // A null source for '=' leaves the target as it was; it does not empty it.
    modify_relations(&c, '=', &none);
    EXPECT_TRUE(relations_equal(a, c));
    EXPECT_EQ(capture_stdout([&] { EXPECT_EQ(create_relations(1702, 1), nullptr); }),
              gco_err(2, "create_relations", "BAD ARGUMENT SENT TO CREATELIB"));
    // A count of 0 is valid and gives an empty list, not null, and the copy keeps it that way.
    GCO_Relations* e = create_relations(1703, 0, 1, 'k', vals);
    GCO_Relations* ec = copy_relations(&e);
    ASSERT_NE(ec, nullptr);
    EXPECT_EQ(ec->count, 0);
    for (GCO_Relations** r : {&a, &b, &c, &e, &ec}) free_relations(r);
}

// ---- curve records

TEST(GcoCurves, PcurveKnotsAndExtents)
{
    // Enough zeros for eight points. The generated knots depend only on the number of points, so
    // the coordinates do not matter here.
    double pts[24] = {};
    struct Case {
        int mode, npoints;
        std::vector<double> knots;
        double end;
        char kind;
    } cases[] = {{700, 4, {0, 0, 0, 1, 1, 1}, 1.0, 's'},
                 {700, 6, {0, 0, 0, 1, 2, 3, 3, 3}, 3.0, 's'},
                 {701, 4, {0, 0, 0, 1, 1, 1}, 1.0, 'z'}};
    // With 3 as the second argument there are npoints + 2 knots: both end values stand three times
    // and those between rise by 1. The last value is npoints - 3, so six points give eight knots
    // ending at 3. Mode 701 differs only in the kind.
    for (const Case& c : cases) {
        GCO_Pcurve* p = create_pcurve(c.mode, 3, c.npoints, pts);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kind, c.kind);
        for (size_t i = 0; i < c.knots.size(); ++i) EXPECT_EQ(p->knots[i], c.knots[i]) << i;
        EXPECT_EQ(p->extents[0], 0.0);
        EXPECT_EQ(p->extents[1], c.end);
        free_pcurve(&p);
    }
    const double knots[6] = {2, 2, 2, 5, 5, 5}, origin[3] = {1, 2, 3}, ext[2] = {3, 4};
    // Mode 702 takes the knots from the caller. With the 0 before it, ext does not count: the
    // extents run from the first knot, 2, to the last, 5, and not from 3 to 4.
    GCO_Pcurve* n = create_pcurve(702, 3, 4, pts, knots, origin, 0, ext, 0, 1, 0, 0, 0);
    EXPECT_EQ(n->extents[0], 2.0);
    EXPECT_EQ(n->extents[1], 5.0);
    free_pcurve(&n);
}

TEST(GcoCurves, ConicOrientationAndStrings)
{
    const double v[3] = {0, 0, 0};
    const double parallel[9] = {1, 0, 1, 0, 1, 0, 0, 0, 0}; // x column == z column
    GCO_Conic* c = nullptr;
    // Equal x and z columns give no usable orientation, so no conic is made. This refusal is
    // silent, unlike a bad mode: the caller learns of it only through the null.
    EXPECT_EQ(capture_stdout([&] { c = create_conic(200, v, 1.0, 0.0, 1.0, parallel); }), "");
    EXPECT_EQ(c, nullptr);
    // An orientation entry as small as 1e-16 is stored as exactly 0, so later comparisons with 0
    // hold.
    const double tiny[9] = {1, 1e-16, 0, 0, 1, 0, 0, 0, 1};
    c = create_conic(200, v, 1.0, 0.0, 1.0, tiny);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->orient.m[0][1], 0.0);
    free_conic(&c);

    const double three[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0}, two[6] = {5, 5, 5, 6, 6, 6};
    // The arguments form a series of sections closed by 304. 301 is followed by a point count and
    // an array, 303 by an array of exactly two points without a count, and 302 by six coordinates.
    // The list is variadic, so without the closing 304 the reading would run past the arguments.
    // Points are stored flat, so points[3] is the x of the second one.
    GCO_String* s = create_string(301, 3, three, 303, two, 304);
    ASSERT_EQ(s->nsections, 2);
    EXPECT_EQ(s->sections[0].npts, 3);
    EXPECT_EQ(s->sections[1].npts, 2);
    EXPECT_EQ(s->sections[1].points[3], 6.0);
    GCO_String* l = create_string(302, 0.0, 0.0, 0.0, 1.0, 2.0, 3.0, 304);
    ASSERT_EQ(l->nsections, 1);
    EXPECT_EQ(l->sections[0].points[5], 3.0);
    free_string(&s);
    free_string(&l);
}

TEST(GcoCurves, CstConstraintCodes)
{
    struct Case {
        int code, nvec, crv;
    } cases[] = {{111, 2, 1}, {11, 1, 1}, {100, 1, 0}, {0, 0, 0}};
    // The rows fit a reading by decimal digits: the hundreds and the tens each add a vector, the
    // units add a curve value. So 111 means two vectors and a curve value, and 11 one vector and a
    // curve value.
    for (const Case& c : cases) {
        EXPECT_EQ(cst_vector_count(c.code), c.nvec) << c.code;
        EXPECT_EQ(cst_has_curve_value(c.code), c.crv) << c.code;
    }
    const int codes[2] = {0, 111};
    // Code 111 uses up all ten numbers: three leading ones, two vectors of three, and the curve
    // value. The second vector therefore starts at index 6, which makes its i equal to 1.
    const double values[10] = {1, 2, 3, 0, 0, 1, 1, 0, 0, 0.5};
    GCO_Cst* cst = create_cst(2900, 1, 0, codes, values);
    ASSERT_NE(cst, nullptr);
    EXPECT_EQ(cst->cst_pt_blk[0].cst_vec[1].i, 1.0);
    EXPECT_EQ(*cst->cst_pt_blk[0].cst_crv, 0.5);
    GCO_Cst* copy = copy_cst(&cst);
    EXPECT_TRUE(cst_equal(cst, copy));
    free_cst(&cst);
    free_cst(&copy);
}

// ---- surfaces

TEST(GcoSurfaces, PlaneRepair)
{
    const double org[3] = {0, 0, 0}, zero[3] = {0, 0, 0};
    struct Case {
        double a, b, c;
        Vec3 u, v;
    } cases[] = {{0, 0, 1, {1, 0, 0}, {0, 1, 0}}, {1, 0, 0, {0, 1, 0}, {0, 0, 1}}};
    for (const Case& c : cases) {
        // Zero u and v vectors ask the function to derive them from the normal. Both cases give a
        // right-handed set, u x v = normal: x and y for a normal along z, y and z for a normal
        // along x.
        GCO_Plane* p = create_plane(2500, c.a, c.b, c.c, 0.0, org, zero, zero);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->uvec.x, c.u.x, 1e-12);
        EXPECT_NEAR(p->uvec.y, c.u.y, 1e-12);
        EXPECT_NEAR(p->uvec.z, c.u.z, 1e-12);
        EXPECT_NEAR(p->vvec.x, c.v.x, 1e-12);
        EXPECT_NEAR(p->vvec.y, c.v.y, 1e-12);
        EXPECT_NEAR(p->vvec.z, c.v.z, 1e-12);
        free_plane(&p);
    }
    GCO_Plane* bad = nullptr;
    EXPECT_EQ(
        capture_stdout([&] { bad = create_plane(2500, 0.0, 0.0, 0.0, 0.0, org, zero, zero); }),
        gco_err(2, "create_plane", "BAD ARGUMENT SENT TO CREATELIB"));
    EXPECT_EQ(bad, nullptr);
}

TEST(GcoSurfaces, AnalyticAxes)
{
    // The reference is deliberately not perpendicular to the axis. The cylinder keeps its axis and
    // corrects the reference: (1, 0, 1) less its part along z is (1, 0, 0). The sphere keeps the
    // normalised reference and turns the other vector instead, to (-0.707, 0, 0.707).
    const double c[3] = {0, 0, 0}, ref[3] = {1, 0, 1}, axis[3] = {0, 0, 1};
    GCO_Cylinder* cy = create_cylinder(3000, 2.0, c, ref, axis);
    EXPECT_NEAR(cy->reference_axis.x, 1.0, 1e-12);
    EXPECT_NEAR(cy->reference_axis.z, 0.0, 1e-12);
    GCO_Sphere* sp = create_sphere(3200, 2.0, c, ref, axis);
    EXPECT_NEAR(sp->reference_axis.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(sp->centre_vector.x, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(sp->centre_vector.z, std::sqrt(0.5), 1e-12);
    // The refused cone is handed straight to free_cone whatever came back, so the comparison also
    // shows that the free adds no message of its own.
    EXPECT_EQ(capture_stdout([&] {
                  GCO_Cone* cone = create_cone(0);
                  free_cone(&cone);
              }),
              gco_err(2, "create_cone", "BAD ARGUMENT SENT TO CREATELIB"));
    free_cylinder(&cy);
    free_sphere(&sp);
}

TEST(GcoSurfaces, PsurfaceEvalCacheReleasesStoredIsoCount)
{
    GCO_Psurface* ps = create_psurface(-1);
    // Built by hand with calloc because free_psurface is going to release it, arrays and curves
    // included.
    auto* cache = static_cast<Psurface_Eval_Cache*>(std::calloc(1, sizeof(Psurface_Eval_Cache)));
    // Two distinct knots, three iso curves after midpoints were inserted; the arrays hold three.
    cache->u_count = 2;
    cache->u_knots = static_cast<double*>(std::calloc(2, sizeof(double)));
    cache->u_iso_count = 3;
    cache->u_iso_params = static_cast<double*>(std::calloc(3, sizeof(double)));
    cache->u_iso_curves = static_cast<GCO_Pcurve**>(std::calloc(3, sizeof(GCO_Pcurve*)));
    // The free must go by u_iso_count. Going by u_count, which is 2, would leak the third curve.
    for (int i = 0; i < 3; ++i) cache->u_iso_curves[i] = create_pcurve(-1);
    ps->eval_cache = cache;
    GCO_Psurface* copy = copy_psurface(&ps);
    // The cache is owned by one surface and is not copied, since two owners would free it twice.
    // It does not count in the comparison either, so a surface with a cache equals one without.
    EXPECT_EQ(copy->eval_cache, nullptr);
    EXPECT_TRUE(psurface_equal(ps, copy));
    free_psurface(&ps);
    free_psurface(&copy);
}

// ---- topology

TEST(GcoTopology, EdgeFaceAndSplit)
{
    const int32_t one_face[1] = {7}, verts[2] = {1, 2};
    // Only one face is given; the second place is filled with -1, so readers can tell an open side
    // from face 0.
    GCO_Edge* e = create_edge(2200, 9, 1, one_face, verts);
    EXPECT_EQ(e->faceid[0], 7);
    EXPECT_EQ(e->faceid[1], -1);
    free_edge(&e);

    // A face without loops or edges still gets non-null arrays, and copying it must cope with the
    // zero lengths.
    GCO_Face* f = create_face(2100, 0, 1, 0, 0, 1);
    ASSERT_NE(f->nedges, nullptr);
    ASSERT_NE(f->edgecurve, nullptr);
    GCO_Face* fc = copy_face(&f);
    EXPECT_TRUE(face_equal(f, fc));
    free_face(&f);
    free_face(&fc);

    // Slots: 1 S, 2 T, 3 edge E, 4 new edge, 5 new vertex.
    GCO_Data slots[6] = {};
    for (auto& s : slots) s.he_id = s.tg_id = -1;
    const double ps[3] = {0, 0, 0}, pt[3] = {2, 0, 0};
    const int32_t e3[1] = {3};
    // Each end vertex lists edge 3. The split has to correct the list of the far vertex as well,
    // as that one no longer touches edge 3 afterwards.
    slots[1].entity = create_vertex(2300, ps, 0, 1, e3);
    slots[2].entity = create_vertex(2300, pt, 0, 1, e3);
    slots[3].entity = create_edge(2200, 0, 1, one_face, verts);
    slots[1].header = create_entity_header(601, GCO_VERTEX, 0, 0, 0, 0, 0);
    slots[2].header = create_entity_header(601, GCO_VERTEX, 0, 0, 0, 0, 0);
    slots[3].header = create_entity_header(601, GCO_EDGE, 0, 0, 0, 0, 0);
    slots[3].he_id = 33;
    // Splits edge 3, running from vertex 1 to vertex 2, at its middle. The old edge keeps the
    // first half, 1 to 5, and the new edge 4 gets the second, 5 to 2. The last argument is the
    // number of slots, against which the ids are checked.
    ASSERT_EQ(split_edge_entity(slots, 3, 0, Vec3{1, 0, 0}, 4, 5, 6), 0);
    auto* E = static_cast<GCO_Edge*>(slots[3].entity);
    auto* N = static_cast<GCO_Edge*>(slots[4].entity);
    auto* V = static_cast<GCO_Vertex*>(slots[5].entity);
    auto* T = static_cast<GCO_Vertex*>(slots[2].entity);
    EXPECT_EQ(E->vertid[0], 1);
    EXPECT_EQ(E->vertid[1], 5);
    EXPECT_EQ(N->vertid[0], 5);
    EXPECT_EQ(N->vertid[1], 2);
    ASSERT_EQ(V->ncurves, 2);
    EXPECT_EQ(V->edgelist[0], 3);
    EXPECT_EQ(V->edgelist[1], 4);
    EXPECT_EQ(T->edgelist[0], 4);
    // The new edge takes over the he_id of the edge it was cut from, so both halves can still be
    // traced to the same source.
    EXPECT_EQ(slots[4].he_id, 33);
    EXPECT_EQ(slots[4].header->entity_type, GCO_EDGE);
    // Out-of-range ids are refused.
    EXPECT_EQ(split_edge_entity(slots, 3, 0, Vec3{1, 0, 0}, 4, 9, 6), -1);
    GCO_Block b{slots, 6, 6, -1};
    // The slots are on the stack, so only their contents are freed. The record goes first because
    // the header's type selects its free routine, and the header is then released separately.
    for (int i = 0; i < 6; ++i) {
        free_gco_entity(slots, i);
        gco_free(slots[i].header);
    }
    (void)b;
}

// A face entry runs along its edge for a positive direction and against it otherwise (a damaged
// 0 among them).
TEST(GcoTopology, LoopStartAndEndVertexFollowTheEntrysDirection)
{
    GCO_Edge e{};
    e.vertid[0] = 7;
    e.vertid[1] = 9;
    struct Case {
        int direction, start, end;
    } cases[] = {{1, 7, 9}, {2, 7, 9}, {-1, 9, 7}, {0, 9, 7}, {-5, 9, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(loop_start_vertex(&e, c.direction), c.start) << c.direction;
        EXPECT_EQ(loop_end_vertex(&e, c.direction), c.end) << c.direction;
    }
}

// The copy is the store's own block, its end included; a null text and a refused allocation
// give null.
TEST(GcoMemory, TextCopy)
{
    for (const char* text : {"abc", "", "with % and spaces\n"}) {
        char* copy = gco_text_copy(text);
        ASSERT_NE(copy, nullptr) << text;
        EXPECT_NE(copy, text);
        EXPECT_STREQ(copy, text);
        gco_free(copy);
    }
    EXPECT_EQ(gco_text_copy(nullptr), nullptr);
    // With 0 allowed, the very next allocation fails; -1 lifts the limit again. Left in force, it
    // would make allocations in later tests fail.
    gco_fail_allocations_after(0);
    EXPECT_EQ(gco_text_copy("refused"), nullptr);
    gco_fail_allocations_after(-1);
}

TEST(GcoTopology, SplitEdgeThatCannotMakeEveryPartChangesNothing)
{
    // Every allocation in turn is refused: the split either succeeds whole or leaves the edge,
    // its vertices and the two target slots as they were (before, a failed header or attribute
    // copy still gave 0 with a slot missing its header).
    const int32_t verts[2] = {1, 2}, one_face[1] = {7}, e3[1] = {3};
    const double ps[3] = {0, 0, 0}, pt[3] = {2, 0, 0};
    // Allows one more allocation on each pass and stops at the first split that succeeds, so the
    // test need not know how many allocations a split makes. Everything is rebuilt each time,
    // because a successful split changes the slots.
    for (long allowed = 0;; ++allowed) {
        GCO_Data slots[6] = {};
        for (auto& s : slots) s.he_id = s.tg_id = -1;
        slots[1].entity = create_vertex(2300, ps, 0, 1, e3);
        slots[2].entity = create_vertex(2300, pt, 0, 1, e3);
        slots[3].entity = create_edge(2200, 0, 1, one_face, verts);
        for (int i : {1, 2, 3})
            slots[i].header =
                create_entity_header(601, i == 3 ? GCO_EDGE : GCO_VERTEX, 0, 0, 0, 0, 0);
        // Gives the edge an attribute so that copying the attributes is one of the allocations
        // that get refused.
        add_int_attribute_k_u(slots, 3, 1234, "MARK", 5, ATTR_UNKNOWN);
        // The limit covers the split alone: it is set after the records are built and lifted
        // before anything is checked.
        gco_fail_allocations_after(allowed);
        const int rc = split_edge_entity(slots, 3, 0, Vec3{1, 0, 0}, 4, 5, 6);
        gco_fail_allocations_after(-1);
        const auto* E = static_cast<GCO_Edge*>(slots[3].entity);
        if (rc == 0) {
            EXPECT_NE(slots[4].header, nullptr);
            EXPECT_NE(slots[4].attributes, nullptr);
            EXPECT_NE(slots[5].header, nullptr);
            EXPECT_EQ(E->vertid[1], 5);
        } else {
            EXPECT_EQ(slots[4].entity, nullptr) << allowed;
            EXPECT_EQ(slots[4].header, nullptr) << allowed;
            EXPECT_EQ(slots[5].entity, nullptr) << allowed;
            // The old edge must still end at vertex 2, and vertex 2 must still list edge 3. So the
            // existing records may be changed only once every new part has been made.
            EXPECT_EQ(E->vertid[1], 2) << allowed;
            EXPECT_EQ(static_cast<const GCO_Vertex*>(slots[2].entity)->edgelist[0], 3);
        }
        for (int i = 0; i < 6; ++i) {
            free_gco_entity(slots, i);
            gco_free(slots[i].header);
            if (slots[i].attributes) free_attributes(&slots[i].attributes);
        }
        if (rc == 0) break;
    }
}

TEST(GcoTopology, MarkBrepIdsRangeChecked)
{
    // 0 brep, 1 face, 2 surface, 3 edge, 4 curve, 5/6 vertices; face loops: edge 3, vertex loop -17.
    GCO_Data slots[8] = {};
    const int32_t nf[1] = {1}, fid[1] = {1};
    slots[0].entity = create_bsolid(2400, 1, 1, nf, fid);
    GCO_Face* f = create_face(2100, 0, 2, 2, 2, 1);
    // Two loops with one entry each. The first entry is edge 3; the second is negative, which here
    // stands for a vertex loop with the vertex id negated.
    f->nedges[0] = 1;
    f->nedges[1] = 1;
    f->edgeptr[0] = 3;
    f->edgeptr[1] = -17; // outside the block
    slots[1].entity = f;
    const int32_t vv[2] = {5, 6};
    slots[3].entity = create_edge(2200, 4, 1, fid, vv);
    int flags[8] = {};
    EXPECT_EQ(mark_brep_ids(slots, 0, 0, flags, 8, 8), 0);
    // The brep's own flag stays 0 and so does the unused slot 7. Everything reached through the
    // face is marked: the surface 2, the edge 3, its curve 4 and its vertices 5 and 6. The id 17
    // is beyond the eight flags and must be skipped, not written.
    const int want[8] = {0, 1, 1, 1, 1, 1, 1, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(flags[i], want[i]) << i;
    // A vertex loop inside the block marks only that vertex.
    f->edgeptr[1] = -7;
    int flags2[8] = {};
    mark_brep_ids(slots, 0, 0, flags2, 8, 8);
    EXPECT_EQ(flags2[7], 1);
    int low = 0, high = 0;
    // The range includes the brep itself, hence the low end of 0, although the marking above
    // leaves its own flag unset. The high end is 7 because the vertex loop now points there.
    EXPECT_EQ(get_brep_id_range(slots, 0, &low, &high, 8), 0);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 7);
    // These slots have no headers, so there is no type to select a free routine by, and each
    // record is released by its own function.
    free_brep(reinterpret_cast<GCO_Brep**>(&slots[0].entity));
    free_face(reinterpret_cast<GCO_Face**>(&slots[1].entity));
    free_edge(reinterpret_cast<GCO_Edge**>(&slots[3].entity));
}

// ---- structure

TEST(GcoStructure, DefaultsDetailsAndDitto)
{
    GCO_Design* d = create_design(-1);
    EXPECT_STREQ(d->name, "GCODESIGN");
    EXPECT_EQ(d->creation_date, d->last_modification_date);
    free_design(&d);
    // Mode 0 does not mean all zero here: the scale is 0, but the mapping still has a 1 on its
    // diagonal.
    GCO_Espace* e = create_espace(0);
    EXPECT_EQ(e->scale.x, 0.0);
    EXPECT_EQ(e->mapping.m[1][1], 1.0);
    free_espace(&e);
    // One struct serves several kinds, told apart by record_type, which the mode decides: -2 gives
    // 45 and 2701 gives 35. A copy must keep the kind it was given.
    GCO_Detail* g = create_detail(-2);
    EXPECT_EQ(g->record_type, 45);
    const int32_t ids[2] = {3, 4};
    GCO_Detail* grp = create_detail(2701, 2, ids);
    GCO_Detail* cp = copy_detail(&grp);
    EXPECT_EQ(cp->record_type, 35);
    free_detail(&g);
    free_detail(&grp);
    free_detail(&cp);

    // Nine numbers of the matrix followed by the offset 5, 6, 7.
    const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
    GCO_Ditto* dt = create_ditto(2710, 3, 1.5, m);
    Transform4x3 t{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};
    Mat3 id;
    mat3_identity(&id);
    // The transform neither turns nor moves, so only the factor acts: the scale goes from 1.5 to
    // 3, while the offset is left unscaled and its y stays 6.
    ASSERT_EQ(transform_ditto(&dt, t, id, 2.0), 0);
    EXPECT_EQ(dt->scale, 3.0);
    EXPECT_EQ(dt->offset.y, 6.0);
    free_ditto(&dt);

    GCO_Data slot{-1, -1, nullptr, nullptr, nullptr, nullptr};
    int v = -5;
    // Without the attribute the getter writes 0 over the -5, so callers need not preset the
    // variable.
    get_num_alloc_attribute(&slot, 0, &v);
    EXPECT_EQ(v, 0);
    // Set twice on purpose: the second call must overwrite the first value in the same row, which
    // the count of 1 confirms.
    set_num_alloc_attribute(&slot, 0, 10);
    set_num_alloc_attribute(&slot, 0, 12);
    get_num_alloc_attribute(&slot, 0, &v);
    EXPECT_EQ(v, 12);
    EXPECT_EQ(slot.attributes->count, 1);
    free_attributes(&slot.attributes);

    const int16_t shorts[2] = {1, -2};
    GCO_Material_parameter* p = create_material_parameter(3601, 'k', 3, "P", 's', 2, shorts);
    EXPECT_EQ(p->item[0].s, 1);
    EXPECT_EQ(p->item[1].s, -2);
    free_material_parameter(&p);
}

// ---- every record kind: create, copy, free under the sanitizers; wrong kinds refused

namespace {

// Holds the functions of one record kind with the types erased, so that a single loop can run all
// kinds. copy and release take the address of the pointer, as the typed functions do.
struct KindCase {
    const char* name;
    std::function<void*()> make;
    std::function<void*(void**)> copy;
    std::function<bool(const void*, const void*)> equal;
    std::function<void(void**)> release;
};

// Wraps the typed functions in lambdas that cast to and from void pointers. T is named at each
// call and has to match the functions given, because the casts inside are not checked. release
// passes the caller's own pointer on, so the null it writes is seen in the loop.
template <class T>
KindCase kind(const char* name, std::function<T*()> make, T* (*copy)(T* const*),
              bool (*eq)(const T*, const T*), void (*release)(T**))
{
    return KindCase{
        name, [make] { return static_cast<void*>(make()); },
        [copy](void** h) { return static_cast<void*>(copy(reinterpret_cast<T* const*>(h))); },
        [eq](const void* a, const void* b) {
            return eq(static_cast<const T*>(a), static_cast<const T*>(b));
        },
        [release](void** h) { release(reinterpret_cast<T**>(h)); }};
}

const double kPts[24] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1, 4, 0, 0, 1, 5, 1, 0, 1};
// Eight knots fit six points with 3 as the second argument of create_pcurve, by the same count as
// in the knot test: 6 + 2.
const double kKnots[8] = {0, 0, 0, 1, 2, 3, 3, 3};
const double kOrigin[3] = {1, 2, 3};
const double kExt[2] = {0.5, 2.5};
const double kAxes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

} // namespace

TEST(GcoRecords, EveryKindCopiesDeeplyAndFreesCleanly)
{
    std::vector<KindCase> cases = {
        kind<GCO_Point>(
            "point", [] { return create_point(100, 1.0, 2.0, 3.0); }, kw_copy_point, point_equal,
            free_point),
        kind<GCO_Conic>(
            "ellipse", [] { return create_conic(204, kOrigin, 0.1, 3.0, 1.0, 0.0, 1.0, kAxes); },
            copy_conic, conic_equal, free_conic),
        kind<GCO_String>(
            "string", [] { return create_string(301, 3, kPts, 303, kPts, 304); }, copy_string,
            string_equal, free_string),
        kind<GCO_Pcurve>(
            "nurbs",
            [] { return create_pcurve(702, 3, 6, kPts, kKnots, kOrigin, 1, kExt, 0, 1, 0, 0, 0); },
            copy_pcurve, pcurve_equal, free_pcurve),
        kind<GCO_Pcurve>(
            "bspline", [] { return create_pcurve(700, 3, 6, kPts); }, copy_pcurve, pcurve_equal,
            free_pcurve),
        kind<GCO_Comp_crv>(
            "comp_crv",
            [] {
                const int32_t a[2] = {4, 5};
                return create_comp_crv(3700, 2, a, a, a, 1, 0.01);
            },
            copy_comp_crv, comp_crv_equal, free_comp_crv),
        kind<GCO_Comp_crv>(
            "comp_crv0",
            [] { return create_comp_crv(3700, 0, nullptr, nullptr, nullptr, 0, -1.0); },
            copy_comp_crv, comp_crv_equal, free_comp_crv),
        kind<GCO_Generator>(
            "generator",
            [] {
                GCO_Pcurve* p = create_pcurve(701, 3, 4, kPts);
                GCO_Generator* g = create_generator(1200, 6, &p);
                // The generator was given the curve's address and must have copied it, as the
                // curve is gone before the generator is used.
                free_pcurve(&p);
                return g;
            },
            copy_generator, generator_equal, free_generator),
        kind<GCO_Psurface>(
            "psurface_n",
            [] {
                return create_psurface(802, 1, 1, 3, 2, kPts, 0.0, kKnots, kKnots, kOrigin, 0, 0, 1,
                                       0, 0, 0, 0);
            },
            copy_psurface, psurface_equal, free_psurface),
        kind<GCO_Psurface>(
            "psurface_z", [] { return create_psurface(-1); }, copy_psurface, psurface_equal,
            free_psurface),
        kind<GCO_Tcyl>(
            "tcyl", [] { return create_tcylinder(-1); }, copy_tcylinder, tcylinder_equal,
            free_tcylinder),
        kind<GCO_Srev>(
            "srev", [] { return create_srevolution(-1); }, copy_srevolution, srevolution_equal,
            free_srevolution),
        kind<GCO_Rsurface>(
            "rsurface", [] { return create_rsurface(-1); }, copy_rsurface, rsurface_equal,
            free_rsurface),
        kind<GCO_Plane>(
            "plane", [] { return create_plane(-1); }, copy_plane, plane_equal, free_plane),
        kind<GCO_Cylinder>(
            "cylinder", [] { return create_cylinder(-1); }, copy_cylinder, cylinder_equal,
            free_cylinder),
        kind<GCO_Cone>(
            "cone", [] { return create_cone(-1); }, copy_cone, cone_equal, free_cone),
        kind<GCO_Sphere>(
            "sphere", [] { return create_sphere(-1); }, copy_sphere, sphere_equal, free_sphere),
        kind<GCO_Torus>(
            "torus", [] { return create_torus(-1); }, copy_torus, torus_equal, free_torus),
        kind<GCO_Vertex>(
            "vertex",
            [] {
                const int32_t e[2] = {3, 4};
                return create_vertex(2300, kOrigin, 1, 2, e);
            },
            copy_vertex, vertex_equal, free_vertex),
        kind<GCO_Edge>(
            "edge",
            [] {
                const int32_t f[2] = {3, 4};
                return create_edge(2200, 9, 2, f, f);
            },
            copy_edge, edge_equal, free_edge),
        kind<GCO_Face>(
            "face",
            [] {
                GCO_Face* f = create_face(2100, 1, 2, 1, 2, -1);
                f->nedges[0] = 2;
                f->edgeptr[0] = 5;
                f->edgeptr[1] = -6;
                // Puts an owned curve inside the face, so a copy that took over only the pointer
                // would lead to a second free of it.
                f->edgecurve[0] = create_pcurve(700, 3, 4, kPts);
                return f;
            },
            copy_face, face_equal, free_face),
        kind<GCO_Fsol>(
            "fsol",
            [] {
                GCO_Fsol* s = create_fsol(2851, 3, 1);
                // Here the loops are packed in one array, each led by its length: 3 followed by 0,
                // 1, 2, then 2 followed by 0, 1. That makes seven numbers for two loops, and a
                // copy has to walk the lengths to find the size. The array comes from malloc
                // because free_fsol releases it.
                s->facets[0].nloops = -2;
                s->facets[0].loops = static_cast<int32_t*>(std::malloc(7 * sizeof(int32_t)));
                const int32_t l[7] = {3, 0, 1, 2, 2, 0, 1};
                std::memcpy(s->facets[0].loops, l, sizeof l);
                return s;
            },
            copy_fsol, fsol_equal, free_fsol),
        kind<GCO_Fsol2>(
            "fsol2",
            [] {
                GCO_Fsol2* s = create_fsol2(2861, 3, 1);
                s->nfaces = 1;
                // Three levels of ownership, an array of pointers, a record and its facet ids,
                // each to be copied and freed in turn.
                s->ffac = static_cast<Face_facets**>(std::calloc(1, sizeof(Face_facets*)));
                s->ffac[0] = static_cast<Face_facets*>(std::calloc(1, sizeof(Face_facets)));
                s->ffac[0]->nfacets = 1;
                s->ffac[0]->facets = static_cast<int32_t*>(std::calloc(1, sizeof(int32_t)));
                return s;
            },
            copy_fsol2, fsol2_equal, free_fsol2),
        kind<GCO_Design>(
            "design", [] { return create_design(900, "PART", 6, 0, 0, 1.0); }, copy_design,
            design_equal, free_design),
        kind<GCO_Espace>(
            "espace", [] { return create_espace(1800, "AX", 1.0, 2.0, 3.0, 1.0, 1.0, 1.0, kAxes); },
            copy_espace, espace_equal, free_espace),
        kind<GCO_Detail>(
            "detail",
            [] {
                const int32_t e[2] = {3, 4};
                return create_detail(2700, 2, e);
            },
            copy_detail, detail_equal, free_detail),
        kind<GCO_Ditto>(
            "ditto", [] { return create_ditto(-1); }, copy_ditto, ditto_equal, free_ditto),
        kind<GCO_Material>(
            "material",
            [] {
                const double v[2] = {0.5, 1.5};
                GCO_Material_parameter* p =
                    create_material_parameter(3601, 'k', 1, "SHINE", 'd', 2, v);
                GCO_Material* m = create_material(3501, "steel", "metal", 1, 1, &p, 0, nullptr);
                // As with the generator, the parameter is freed at once, so the material must hold
                // a copy of its own.
                free_material_parameter(&p);
                return m;
            },
            copy_material, material_equal, free_material),
    };
    for (KindCase& c : cases) {
        void* rec = c.make();
        ASSERT_NE(rec, nullptr) << c.name;
        void* copy = nullptr;
        // A copy of a sound record must print nothing, so even an error message beside a usable
        // result fails the test.
        std::string out = capture_stdout([&] { copy = c.copy(&rec); });
        EXPECT_EQ(out, "") << c.name;
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_NE(copy, rec);
        EXPECT_TRUE(c.equal(rec, copy)) << c.name; // name
        // The original is released first. A copy that shared memory with it would then be freed a
        // second time by the release below, which a sanitizer reports.
        c.release(&rec);
        EXPECT_EQ(rec, nullptr) << c.name;
        c.release(&copy);
        EXPECT_EQ(copy, nullptr) << c.name;
    }
}

TEST(GcoRecords, WrongKindReportsBadObject)
{
    // A record whose kind fails the check of a copy or free reports code 1 and is left alone.
    GCO_Pcurve* none = nullptr;
    EXPECT_EQ(capture_stdout([&] { EXPECT_EQ(copy_pcurve(&none), nullptr); }),
              gco_err(1, "copy_pcurve", "BAD OBJECT TYPE"));
    GCO_Conic* odd = create_conic(0);
    // The record is of the right kind but its type letter is unknown. That is a different error
    // from a wrong kind: code 4, not code 1. The surface below makes the same distinction through
    // its kind.
    odd->type = 'x';
    EXPECT_EQ(capture_stdout([&] { EXPECT_EQ(copy_conic(&odd), nullptr); }),
              gco_err(4, "copy_conic", "BAD ARGUMENT SENT TO COPYLIB"));
    odd->type = 'q';
    free_conic(&odd);
    GCO_Psurface* ps = create_psurface(-1);
    ps->kind = 'x';
    EXPECT_EQ(capture_stdout([&] { EXPECT_EQ(copy_psurface(&ps), nullptr); }),
              gco_err(4, "copy_psurface", "BAD ARGUMENT SENT TO COPYLIB"));
    free_psurface(&ps);
    GCO_Vertex* nv = nullptr;
    EXPECT_EQ(capture_stdout([&] { copy_vertex(&nv); }),
              gco_err(1, "copy_vertex", "BAD OBJECT TYPE"));
    // A slot whose header type says edge but whose record is a vertex is not copied as an edge.
    GCO_Vertex* v = create_vertex(0);
    // Both pointers lead to the same vertex; the refused copy leaves it alone and it is freed as
    // what it is.
    GCO_Edge* as_edge = reinterpret_cast<GCO_Edge*>(v);
    EXPECT_EQ(capture_stdout([&] { EXPECT_EQ(copy_edge(&as_edge), nullptr); }),
              gco_err(1, "copy_edge", "BAD OBJECT TYPE"));
    free_vertex(&v);
}

TEST(GcoRecords, FreeDispatchCoversEveryTypeInBlock)
{
    BlockGuard g;
    ASSERT_EQ(expand_gco_block(&g.b, 30), 0);
    int i = 0;
    // Fills the next slot. The type in the header is what selects the free routine, so it has to
    // match the record handed in.
    auto put = [&](int type, void* rec) {
        g.b.gco_data[i].header = create_entity_header(601, type, 0, 0, 0, 0, 0);
        g.b.gco_data[i].entity = rec;
        ++i;
    };
    put(GCO_PCURVE, create_pcurve(-1));
    put(GCO_PSURFACE, create_psurface(-1));
    put(GCO_RSURFACE, create_rsurface(-1));
    put(GCO_FSOL, create_fsol(2851, 2, 2));
    put(GCO_FSOL2, create_fsol2(2861, 2, 2));
    put(GCO_TEXT, create_text(-1));
    put(GCO_MATERIAL, create_material(-1));
    put(GCO_GROUP, create_detail(-2));
    put(GCO_CST, create_cst(-1));
    put(GCO_DRAWING, create_drawing(-1));
    put(GCO_DIMENSION2, create_dimension2(-2));
    // Sixteen zeroed bytes take the place of a real record, so the free routine of this type must
    // accept a block without content.
    put(GCO_PSOL, std::calloc(1, 16));
    // Set last, to the number of slots filled, so that the guard frees all of them; that free is
    // the first half of this test.
    g.b.num_ents = i;
    for (int t = 0; t <= GCO_MAX_ENTITY_TYPE; ++t) {
        // Lists the types that have no free routine; their records are left alone when a slot is
        // freed. A new entity type has to get a routine or be added here, or this check fails.
        bool none = t == 0 || t == 5 || t == 12 || (t >= 17 && t <= 21) || t == 43;
        EXPECT_EQ(gco_free_routine(t) == nullptr, none) << t;
    }
}
