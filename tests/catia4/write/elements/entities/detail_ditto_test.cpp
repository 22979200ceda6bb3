// Detail frames (DET, *SET, *AXS, view), detail views, ditto names, ditto
// elements and the solide chain header.
#include <cmath>
#include <cstring>

#include "catia4/write/elements/entities/detail_records.h"
#include "catia4/write/elements/entities/ditto_elements.h"
#include "gco/store/curve_records.h"
#include "gco/store/structure_records.h"
#include "runtime/settings.h"
#include "tests/catia4/write/elements/element_test_support.h"
#include "tests/catia4/write/elements/entities/entity_test_support.h"

namespace {

using namespace element_test;
using entity_test::Test_Block;

// The detail view and the pending ditto name are globals that outlive a test. Both are cleared
// here, or a later detail would take this test's scale and a later ditto its name.
class DetailRecords : public ElementTest {
protected:
    void TearDown() override
    {
        catia_detail_view = Catia_Detail_View{};
        catia_pending_ditto_name.clear();
        ElementTest::TearDown();
    }
};
using DittoElements = DetailRecords;

// Returns the raw word of a stored single, so that the view matrix is compared bit for bit and not
// within a tolerance.
uint32_t single_bits(const Bytes& b, size_t at)
{
    return be32(b, at);
}

// Addresses count units of 8 bytes from 1, so each entry's size gives the next address: DET has 56
// bytes, 7 units, which puts *SET at a + 7; its 48 bytes put *AXS at a + 13; 40 bytes more put the
// view at a + 18, and its 5 units end at a + 23.
TEST_F(DetailRecords, ANamedDetailWritesFourPairsAtFixedOffsets)
{
    open();
    catia_detail_view.scale = 2.0;
    catia_detail_view.centre[1] = 5.0;
    const int32_t a = catia_output_model.t5_counter;
    // Byte offset of the next Data record, taken before the call moves the counter. Address 1 is
    // byte 0, hence the minus one.
    const int64_t t3_before = 8 * int64_t(catia_output_model.t3_counter - 1);
    const int32_t record_before = catia_output_model.record_number;
    char name[32] = "WING";
    Catia_Detail_Addresses out;
    ASSERT_EQ(wr_detail_records_catia(name, sizeof name, &out), 0);
    EXPECT_EQ(out.det, a);
    EXPECT_EQ(out.set, a + 7);
    EXPECT_EQ(out.axs, a + 13);
    EXPECT_EQ(catia_output_model.t5_counter, a + 23);
    EXPECT_EQ(catia_output_model.record_number, record_before + 4);
    // The position is a byte offset in the whole Data stream, not in the record: the word lies 40
    // bytes into the DET record.
    EXPECT_EQ(out.count_position, t3_before + 40);
    const Bytes det = record_at(static_cast<int32_t>(t3_before / 8 + 1));
    ASSERT_EQ(det.size(), 256u);
    EXPECT_EQ(be16(det, 8), 0x8001);
    EXPECT_EQ(text(det, 24, 8), "WING    ");
    EXPECT_EQ(be32(det, 40), 5000u) << "the count word's placeholder";
    const std::vector<Subrecord> subs = subrecords(det);
    ASSERT_EQ(subs.size(), 6u);
    const int kinds[6] = {1, 108, 56, 107, 122, 39};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(subs[i].kind, kinds[i]);
    EXPECT_EQ(text(det, subs[2].data, 48), std::string(48, ' '));
    const size_t v = subs[3].data;
    EXPECT_EQ(be16(det, v), 256);
    EXPECT_EQ(be16(det, v + 12), 2561);
    EXPECT_EQ(be_single(det, v + 20), 2.0f);
    // Three rows of an isometric view: about (-0.707, 0.707, 0), (-0.408, -0.408, 0.816) and 0.577
    // three times. The nine singles fill bytes 24 to 59 of the data, so the centre's y lands at
    // 64.
    const uint32_t iso[9] = {0xBF3504FF, 0x3F3504FF, 0,          0xBED105FE, 0xBED105FE,
                             0x3F5105EF, 0x3F13CD37, 0x3F13CD37, 0x3F13CD37};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(single_bits(det, v + 24 + 4 * i), iso[i]) << i;
    EXPECT_EQ(be_single(det, v + 64), 5.0f) << "cy";
    EXPECT_EQ(be_double(det, subs[4].data + 24), 2.0);
    EXPECT_EQ(be32(det, subs[5].data), 3u);

    // A link word holds the target's address in its low three bytes and a tag in the top byte, so
    // the expected value is the tag plus the address. The words at 24 here and at 28 in the *AXS
    // entry are bare addresses.
    const Bytes e = entry_at(a);
    ASSERT_EQ(e.size(), 56u);
    EXPECT_EQ(e[5], 37);
    EXPECT_EQ(Bytes(e.begin() + 12, e.begin() + 16), (Bytes{0x67, 0, 2, 0}));
    EXPECT_EQ(be32(e, 24), uint32_t(a + 13));
    EXPECT_EQ(be16(e, 32), 3);
    EXPECT_EQ(be32(e, 40), 0x7A000000u + uint32_t(a + 7));
    EXPECT_EQ(be32(e, 48), 0x54000000u + uint32_t(a));
    const Bytes set = entry_at(a + 7), axs = entry_at(a + 13), view = entry_at(a + 18);
    EXPECT_EQ(set.size(), 48u);
    EXPECT_EQ(set[5], 128);
    EXPECT_EQ(be32(set, 44), 0x7A000000u + uint32_t(a));
    EXPECT_EQ(axs.size(), 40u);
    EXPECT_EQ(axs[4], 8);
    EXPECT_EQ(axs[5], 131);
    EXPECT_EQ(be32(axs, 28), uint32_t(a));
    EXPECT_EQ(view[4], 201);
    EXPECT_EQ(view[5], 65);
    EXPECT_EQ(list_entries(CATIA_LIST_ROOT).back(), a + 18);
    const Bytes vr = record_at(be32(view, 20));
    EXPECT_EQ(vr.size(), 152u);
    // The view record follows the detail view's scale, here 2.0, which gives 2.56.
    EXPECT_DOUBLE_EQ(be_double(vr, 144), 1.28 * 2.0);
    const Bytes ar = record_at(be32(axs, 20));
    EXPECT_EQ(text(ar, 24, 8), "*AXS2   ");
    EXPECT_EQ(be_double(ar, 40), 1.0);
}

// The name buffer is also an output: the generated name, blank-padded to 8 characters, replaces an
// empty name and equally one that is too long, such as the 20 characters below.
TEST_F(DetailRecords, AnUnnamedDetailTakesItsGeneratedName)
{
    open();
    char name[32] = "";
    Catia_Detail_Addresses out;
    ASSERT_EQ(wr_detail_records_catia(name, sizeof name, &out), 0);
    EXPECT_STREQ(name, "DET1    ");
    EXPECT_NE(captured().find("Naming detail DET1"), std::string::npos);
    char second[32] = "LONGER_THAN_16_CHARS";
    ASSERT_EQ(wr_detail_records_catia(second, sizeof second, &out), 0);
    EXPECT_STREQ(second, "DET2    ") << "the counter grew with the first";
}

// The result is 240 plus the code of the failing step, so a caller can tell both the frame and the
// cause. Pairs finished before the failure stay in the model.
TEST_F(DetailRecords, AFailingStepEndsTheFrameWithItsCode)
{
    struct Case {
        Catia_File_Op op;
        int call;
        int code;
        int pairs; // pairs appended before the failure
    };
    // Allocations: the DET identifier, record, entry; then the *SET's.
    const Case cases[] = {{CATIA_OP_ALLOC, 1, 240 + 255, 0},
                          {CATIA_OP_ALLOC, 2, 240 + 255, 0},
                          {CATIA_OP_ALLOC, 3, 240 + 3, 0},
                          {CATIA_OP_ALLOC, 6, 240 + 3, 1},
                          {CATIA_OP_WRITE, 1, 240 + 4, 0}};
    for (const Case& c : cases) {
        open();
        const int32_t t5 = catia_output_model.t5_counter;
        char name[32] = "PART";
        Catia_Detail_Addresses a;
        // Armed after open(), so that the fault hits the detail frame and not the opening of the
        // model.
        arm_catia_file_fault(c.op, c.call);
        EXPECT_EQ(wr_detail_records_catia(name, sizeof name, &a), c.code) << c.op << c.call;
        reset_catia_file_faults();
        // A finished DET pair moves the counter by its 7 units. The sixth allocation belongs to
        // the *SET entry, so exactly one pair stands before it.
        EXPECT_EQ(catia_output_model.t5_counter, t5 + 7 * c.pairs) << c.op << c.call;
        // Every case needs a fresh model, so the fixture is taken down and set up by hand. The
        // last SetUp pairs with the TearDown that the framework runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(DetailRecords, TheMainframeFlavourStoresEbcdicBlanksAndIbmSingles)
{
    open(true);
    catia_detail_view.scale = 1.0;
    char name[32] = "WING";
    Catia_Detail_Addresses out;
    ASSERT_EQ(wr_detail_records_catia(name, sizeof name, &out), 0);
    // Goes back from the count word to the start of its record, then from bytes to a 1-based
    // address.
    const Bytes det = record_at(1 + static_cast<int32_t>((out.count_position - 40) / 8));
    const std::vector<Subrecord> subs = subrecords(det);
    EXPECT_EQ(det[subs[2].data], 0x40);
    // In IBM format the first byte 0x41 is 64 plus the exponent 1, and the fraction 0x100000 is
    // 1/16, so the value is 16 / 16 = 1.
    EXPECT_EQ(be32(det, subs[3].data + 20), 0x41100000u) << "IBM 1.0";
}

TEST_F(DetailRecords, TheDetailViewFramesItsMembers)
{
    struct Case {
        double unit;
        bool member;
        double x; // the member point's x
        double s;
        double centre[3];
    };
    // Empty: -10..10, w = 34.64, h = 40. A point at (3, 4, 5): the box widened
    // to the origin, 0..3, 0..4, 0..5: w = 0.866 (4 + 3) = 6.062 -> 10,
    // h = (5 - 0) - (0 - 3.5) = 8.5.
    // A point at (3000, 4, 5), far from the origin: the box is the point,
    // w = 0.866 (4 - 3000 - (4 - 3000)) = 0 -> 10, h = 0: s = 25.
    const Case cases[] = {{1.0, false, 3, 250.0 / 40.0, {0, 0, 0}},
                          {2.0, false, 3, 250.0 / 80.0, {0, 0, 0}},
                          {1.0, true, 3, 250.0 / 10.0, {1.5, 2.0, 2.5}},
                          {0.5, true, 3, 250.0 / 5.0, {1.5, 2.0, 2.5}},
                          {1.0, true, 3000, 250.0 / 10.0, {3000, 4, 5}}};
    // The scale is 250 over the larger of w and h times the unit factor. The minimum of 10 applies
    // before the factor: with 0.5 the point's 6.062 is raised to 10 and then halved, giving 250 /
    // 5. The centre is not multiplied by the factor.
    for (const Case& c : cases) {
        units_factor = c.unit;
        Test_Block b;
        GCO_Point p{GCO_POINT, c.x, 4, 5};
        const int point = b.add(GCO_POINT, &p, 'm', 'g');
        int32_t member = point;
        // The empty detail has a count of 0 although its member pointer is set, so the count alone
        // must decide.
        GCO_Detail d{GCO_DETAIL, c.member ? 1 : 0, &member};
        const int detail = b.add(GCO_DETAIL, &d);
        compute_detail_view_catia(&b.block, detail);
        EXPECT_NEAR(catia_detail_view.scale, c.s, 1e-12) << c.unit;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(catia_detail_view.centre[i], c.centre[i], 1e-12);
    }
    units_factor = 1.0;
}

// Names come out in upper case. The first loses its underscores and trailing blank and just fits
// 16 characters; the second is 17 long only through its blank, so no letter may be lost. A ditto
// name is cut at 68.
TEST(DetailNames, ShortenedToTheirLimits)
{
    char detail[40] = "wing_part_number_17 ";
    shorten_detail_name_catia(detail);
    EXPECT_STREQ(detail, "WINGPARTNUMBER17");
    char seventeen[40] = "ABCDEFGHIJKLMNOP ";
    shorten_detail_name_catia(seventeen);
    EXPECT_STREQ(seventeen, "ABCDEFGHIJKLMNOP");
    char ditto[80];
    std::snprintf(ditto, sizeof ditto, "%s", std::string(70, 'd').c_str());
    shorten_ditto_name_catia(ditto);
    EXPECT_EQ(std::string(ditto), std::string(68, 'D'));
}

// Names are compared in upper case, so "nut" and "NUT" clash. The order of the tags matters: three
// BOLT end in BOLT-1-1, while A-1 ahead of two A gives A-2. With 68 characters there is no room
// for a suffix, and the later ditto's name becomes empty.
TEST(DittoNames, ClashesGetSuffixesAndTooLongNamesEmpty)
{
    struct Case {
        std::vector<std::string> tags;
        std::vector<std::string> names;
    };
    const std::string n68(68, 'N');
    const Case cases[] = {
        {{"BOLT", "BOLT", "BOLT"}, {"BOLT", "BOLT-1", "BOLT-1-1"}},
        {{"nut", "NUT"}, {"NUT", "NUT-1"}},
        {{n68, n68}, {n68, ""}},
        // A clash in a later attempt counts the last digit up.
        {{"A-1", "A", "A"}, {"A-1", "A", "A-2"}},
        // Without a TAG a ditto keeps none and clashes with nothing.
        {{"", "B"}, {"?", "B"}},
    };
    for (const Case& c : cases) {
        Test_Block b;
        // Sized in full before the loop, so the addresses passed to add() do not move while dittos
        // are added.
        std::vector<GCO_Ditto> dittos(c.tags.size());
        std::vector<int> ids;
        for (size_t i = 0; i < c.tags.size(); ++i) {
            ids.push_back(b.add(GCO_DITTO, &dittos[i]));
            if (!c.tags[i].empty()) b.tag(ids.back(), c.tags[i].c_str());
        }
        make_ditto_names_unique_catia(&b.block, b.block.num_ents);
        for (size_t i = 0; i < ids.size(); ++i) {
            // The preset "?" tells a missing TAG, which leaves the buffer alone, from one that was
            // set to an empty string.
            char tag[100] = "?";
            get_tag_attribute(b.block.gco_data, ids[i], tag, sizeof tag);
            EXPECT_EQ(std::string(tag), c.names[i]) << c.tags[i];
        }
    }
}

// ---------------------------------------------------------------- dittos

TEST_F(DittoElements, DittosCountOnTheirDetailAndCarryItsLink)
{
    open();
    char name[32] = "PLATE";
    Catia_Detail_Addresses out;
    ASSERT_EQ(wr_detail_records_catia(name, sizeof name, &out), 0);
    // Scale 2 with an identity matrix: the record stores the product, 2 on the diagonal, while the
    // offset goes in unscaled.
    GCO_Ditto d{};
    d.record_type = GCO_DITTO;
    d.scale = 2.0;
    for (int i = 0; i < 3; ++i) d.matrix.m[i][i] = 1.0;
    d.offset = {10, 20, 30};
    int32_t first = 0, second = 0;
    ASSERT_EQ(wr_ditto_catia(&d, out.det, &first), 0);
    // The pending name applies to the next ditto written. Its 9 characters exceed the 8 of a short
    // identifier, so the field grows to 16 bytes; with the 8-byte header that makes the 3 units
    // checked below.
    catia_pending_ditto_name = "NINE_CHAR";
    ASSERT_EQ(wr_ditto_catia(&d, out.det, &second), 0);
    EXPECT_EQ(be16(entry_at(out.det), 32), 3) << "the link count stays";
    EXPECT_EQ(be16(entry_at(out.det), 34), 2);
    const Bytes r = record_at(first);
    EXPECT_EQ(text(r, 24, 8), "*DIT1   ");
    const size_t v = subrecords(r)[1].data;
    // 17 units are one for the header and 16 for the data: twelve doubles take 96 bytes, and the
    // remaining 32 are filled with 0xFF.
    EXPECT_EQ(subrecords(r)[1].units, 17);
    const double expect[12] = {2, 0, 0, 0, 2, 0, 0, 0, 2, 10, 20, 30};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(be_double(r, v + 8 * i), expect[i]) << i;
    for (size_t k = v + 96; k < v + 128; ++k) EXPECT_EQ(r[k], 0xFF);
    const Bytes e = entry_of(first);
    ASSERT_EQ(e.size(), 48u);
    EXPECT_EQ(e[4], 28);
    EXPECT_EQ(e[10], 255);
    EXPECT_EQ(be16(e, 32), 1);
    EXPECT_EQ(be32(e, 40), uint32_t(out.det));
    const Bytes named = record_at(second);
    EXPECT_EQ(be32(named, 20), 3u) << "a 16-byte identifier";
    EXPECT_EQ(text(named, 24, 16), "NINE_CHAR       ");
    // The counter starts at 1 and advances for a named ditto too, although that one does not use
    // the number.
    EXPECT_EQ(catia_output_model.kind_counters[CATIA_DITTOS], 3) << "both advance the counter";
}

TEST_F(DittoElements, ADetailWithAFullCountRefusesAnotherDitto)
{
    open();
    char name[32] = "PLATE";
    Catia_Detail_Addresses out;
    ASSERT_EQ(wr_detail_records_catia(name, sizeof name, &out), 0);
    // One word holds two 16-bit counts: the link count 3 in the high half and the ditto count, set
    // to its maximum 0xFFFF, in the low half. Adding one to the word would carry into the link
    // count and make it 4.
    ASSERT_EQ(write_host_word_catia(catia_stream(CATIA_T5), "", catia_word_address(out.det, 32),
                                    0x0003FFFFu),
              0);
    const int32_t t5 = catia_output_model.t5_counter;
    // A value no write would return, to show that a refusal leaves the output argument alone. The
    // unchanged counter shows that the refusal comes before any entry is appended.
    int32_t element = -5;
    EXPECT_EQ(wr_identity_ditto_catia(out.det, &element), CATIA_OWNER_COUNT_FULL);
    EXPECT_EQ(element, -5);
    EXPECT_EQ(catia_output_model.t5_counter, t5);
    EXPECT_EQ(be16(entry_at(out.det), 32), 3) << "the link count untouched";
}

TEST_F(DittoElements, TheModelChainHeaderLinksBackToMasterSlotTwo)
{
    open();
    const Catia_Output_Model& m = catia_output_model;
    // Both addresses, the owner's count and the next free address are read before the call,
    // because m refers to the live model and the call changes it.
    const int32_t owner = m.ira[CATIA_IRA_SET], predecessor = m.ira[CATIA_IRA_MASTER_WORK_SPACE];
    const int owner_count = be16(entry_at(owner), 34);
    const int32_t own = m.t5_counter;
    ASSERT_EQ(wr_chain_header_catia(CATIA_CHAIN_MODEL, 0, 0), 0);
    const Bytes e = entry_at(own);
    ASSERT_EQ(e.size(), 56u);
    EXPECT_EQ(e[5], 0x99);
    EXPECT_EQ(e[12], 0x23);
    // The links run both ways: the new entry names its owner and predecessor, and the call also
    // patches the predecessor's word 40 and the owner's word 44 to point at the new entry. The
    // owner's count grows by one with them.
    EXPECT_EQ(be32(e, 40), 0x7A000000u + uint32_t(owner));
    EXPECT_EQ(be32(e, 44), 0x7A000000u + uint32_t(predecessor));
    EXPECT_EQ(be32(e, 48), uint32_t(owner));
    EXPECT_EQ(be32(entry_at(predecessor), 40), 0x7A000000u + uint32_t(own));
    EXPECT_EQ(be32(entry_at(owner), 44), 0x7A000000u + uint32_t(own));
    EXPECT_EQ(be16(entry_at(owner), 34), owner_count + 1);
    EXPECT_EQ(m.ira[CATIA_IRA_SOLIDE_CHAIN], own);
    EXPECT_EQ(list_entries(CATIA_LIST_SOLIDE).back(), own);
    // 16 bytes are the record's header alone, since sub-records start at byte 16.
    EXPECT_EQ(record_at(be32(e, 20)).size(), 16u);
}

} // namespace
