// Element values: layouts per type code, chained records, capacity and bounds.
#include <cstdlib>
#include <cstring>

#include "catia4/read/model/queries.h"
#include "catia4/read/records/element_values.h"
#include "tests/support/catia4/catia4_read_test_support.h"

namespace {

// Decodes value i of an array as the model's double.
double value(const std::vector<unsigned char>& values, int i)
{
    // No bounds check: the array must hold at least 8 * (i + 1) bytes.
    return model_double_v4(values.data() + 8 * i);
}

int be_int16(const unsigned char* p)
{
    // The cast restores the sign: bytes FF FE give 65534 as an int and -2 after it, which the
    // negated item counts need.
    return static_cast<int16_t>((p[0] << 8) | p[1]);
}

// 0xEE marks bytes no reader has written, so a test can tell an untouched value from a stored
// zero.
std::vector<unsigned char> filled(int count)
{
    return std::vector<unsigned char>(8 * static_cast<size_t>(count), 0xEE);
}

// Element n with its sub-records split over its own record and a
// continuation record reached through link 11 (code -24 entry, link 5 to the record).
uint32_t chained_element(Catia4Builder& b, Catia4Entry entry,
                         const std::vector<Catia4SubRecord>& first,
                         const std::vector<Catia4SubRecord>& second)
{
    // The continuation comes first because the element's own entry needs its Index pointer as link
    // 11.
    const uint32_t cont_entry = catia4_new_entry(b, 5);
    const uint32_t cont_record = b.next_data;
    b.next_data += put_data_record(b.data, cont_record, cont_entry, second);
    Catia4Entry c = typed(24, 0);
    c.word5 = cont_record;
    put_index_entry(b.index, cont_entry, c);
    // links[0] is link 10, so links[1] is link 11. The resize also cuts any links beyond these two
    // from the entry passed in.
    entry.links.resize(2, 0);
    entry.links[1] = cont_entry;
    return catia4_add_element(b, entry, first);
}

} // namespace

TEST_F(Catia4ReadTest, PointAndLineValuesInBothFlavours)
{
    for (Catia4Flavour flavour : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        // The second round loads another file into the same global reader, so the first file and
        // its state have to go beforehand.
        close_model_file_v4();
        reset_reader_state_v4();
        Catia4Builder b = catia4_builder(flavour);
        const uint32_t point =
            catia4_add_element(b, typed(1), {{2, model_doubles({1.5, -2.25, 1e6}, flavour)}});
        const uint32_t line = catia4_add_element(b, typed(2),
                                                 {{3, model_doubles({0, 10}, flavour)},
                                                  {2, model_doubles({1, 0, 0, 5, 6, 7}, flavour)}});
        ASSERT_EQ(load_single(b), 0);
        std::vector<unsigned char> v = filled(8);
        // lmat works both ways: it brings in the array's capacity in values and takes out the
        // count of the element.
        int lmat = 8, ier = -7;
        const int p = static_cast<int>(point);
        read_element_values_v4(&model1, &p, &lmat, v.data(), &ier);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(lmat, 3);
        EXPECT_DOUBLE_EQ(value(v, 0), 1.5) << flavour;
        EXPECT_DOUBLE_EQ(value(v, 1), -2.25);
        EXPECT_DOUBLE_EQ(value(v, 2), 1e6);
        // Byte 24 opens value 3, the first one past the point's three coordinates, and must still
        // hold the fill.
        EXPECT_EQ(v[24], 0xEE);
        const int l = static_cast<int>(line);
        // The previous call left 3 here, which would now be taken as a capacity too small for the
        // line's 8 values.
        lmat = 8;
        read_element_values_v4(&model1, &l, &lmat, v.data(), &ier);
        EXPECT_EQ(ier, 0);
        // Sub-record 3 supplies the first two values and sub-record 2 the other six, in that
        // order.
        const double expected[8] = {0, 10, 1, 0, 0, 5, 6, 7};
        for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(value(v, i), expected[i]) << i;
    }
}

// The line needs 2 + 6 = 8 values. Offered 7, the reader returns -1, reports the 8 in lmat and
// leaves the array alone, so a caller can enlarge it and repeat the call.
TEST_F(Catia4ReadTest, CapacityOneBelowTheNeedReadsNothing)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t line = catia4_add_element(
        b, typed(2), {{3, model_doubles({0, 1}, b.flavour)}, {2, Bytes(48, 0x11)}});
    ASSERT_EQ(load_single(b), 0);
    const int l = static_cast<int>(line);
    std::vector<unsigned char> v = filled(8);
    int lmat = 7, ier = 0;
    read_element_values_v4(&model1, &l, &lmat, v.data(), &ier);
    EXPECT_EQ(ier, -1);
    EXPECT_EQ(lmat, 8);
    EXPECT_EQ(v, filled(8));
    lmat = 8;
    read_element_values_v4(&model1, &l, &lmat, v.data(), &ier);
    EXPECT_EQ(ier, 0);
}

// Both parts reach the array, the second record's 1 at 2 + 1 = value 3, and the call still ends
// with 1992. A filled array is therefore no sign of success; ier has to be checked.
TEST_F(Catia4ReadTest, LineSplitOverTwoRecordsIsCopiedButFails)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t line = chained_element(b, typed(2), {{3, model_doubles({2, 3}, b.flavour)}},
                                          {{2, model_doubles({0, 1, 0, 9, 9, 9}, b.flavour)}});
    ASSERT_EQ(load_single(b), 0);
    const int l = static_cast<int>(line);
    std::vector<unsigned char> v = filled(8);
    int lmat = 8, ier = 0;
    read_element_values_v4(&model1, &l, &lmat, v.data(), &ier);
    EXPECT_EQ(ier, 1992);
    EXPECT_DOUBLE_EQ(value(v, 0), 2);
    EXPECT_DOUBLE_EQ(value(v, 3), 1);
}

// Conics and curves share type code 3 and are told apart by which sub-record comes first: 2 before
// 3 is reported as 103, 3 before 2 as 3.
TEST_F(Catia4ReadTest, CurveOrConicByTheOrderOfItsSubRecords)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // The plane is added before the conic because the conic's link needs the Index pointer of its
    // entry.
    const uint32_t plane = catia4_add_element(
        b, typed(4), {{2, model_doubles({0, 1, 0, 0, 0, 1, 0, 0, 0}, b.flavour)}});
    Catia4Entry conic = typed(3);
    conic.links = {0, 0, 0, 0, catia4_entry_of(b, plane)}; // link 14: the support plane
    const uint32_t c = catia4_add_element(
        b, conic, {{2, model_doubles({0, 1, 2, 5, 0, 0, 3.14}, b.flavour)}, {3, Bytes(24, 0)}});
    Bytes limits(24, 0);
    put_be16(limits, 0, 1);
    put_be16(limits, 2, 1);
    Bytes segments(40, 0);
    put_be16(segments, 0, 1); // one segment
    const uint32_t curve = catia4_add_element(b, typed(3), {{3, limits}, {2, segments}});
    ASSERT_EQ(load_single(b), 0);
    int ptype = 0, stype = 0, reserved = 0, ier = 0;
    const int ic = static_cast<int>(c), iv = static_cast<int>(curve);
    cirtps(&model1, &ic, &ptype, &stype, &reserved, &ier);
    EXPECT_EQ(ptype, 103);
    cirtps(&model1, &iv, &ptype, &stype, &reserved, &ier);
    EXPECT_EQ(ptype, 3);
    std::vector<unsigned char> v = filled(16);
    int lmat = 16;
    read_element_values_v4(&model1, &ic, &lmat, v.data(), &ier);
    EXPECT_EQ(ier, 0);
    // The support plane's nine values precede the conic's seven, which makes 16. The conic's own
    // value 3, the size 5, therefore lands at 9 + 3 = 12 and its last one at 15.
    EXPECT_EQ(lmat, 16);
    EXPECT_DOUBLE_EQ(value(v, 1), 1); // plane first axis x
    EXPECT_DOUBLE_EQ(value(v, 5), 1);
    EXPECT_DOUBLE_EQ(value(v, 12), 5); // size
    EXPECT_DOUBLE_EQ(value(v, 15), 3.14);
    lmat = 16;
    read_element_values_v4(&model1, &iv, &lmat, v.data(), &ier);
    EXPECT_EQ(ier, 0);
    // A sub-record's units include one for its header: 40 bytes of data are 5 units, plus 1 makes
    // 6.
    EXPECT_EQ(lmat, 6 + 2); // sub-record 2 of 6 units, plus 2
}

TEST_F(Catia4ReadTest, CurveWithALongerSubRecordInItsChainStaysInTheArray)
{
    // Three records: {3}, {2 of 2 units}, {3, 2 of 9 units}. The size rule takes
    // the first sub-record 2 of the chain (lmat 4); the reader the one that
    // stands beside a sub-record 3, which is longer than that.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // Six units are 12 words, enough to reach link 11 in word 11; an entry of five units ends at
    // word 9 and has no room for links.
    const uint32_t e3 = catia4_new_entry(b, 6), e2 = catia4_new_entry(b, 6);
    const uint32_t r2 = b.next_data;
    b.next_data += put_data_record(b.data, r2, e2, {{2, Bytes(8, 0x11)}});
    const uint32_t r3 = b.next_data;
    b.next_data += put_data_record(b.data, r3, e3, {{3, Bytes(24, 0x33)}, {2, Bytes(64, 0x22)}});
    Catia4Entry c2 = typed(24, 0);
    c2.word5 = r2;
    c2.links = {0, e3};
    put_index_entry(b.index, e2, c2);
    Catia4Entry c3 = typed(24, 0);
    c3.word5 = r3;
    put_index_entry(b.index, e3, c3);
    Catia4Entry curve = typed(3);
    curve.links = {0, e2};
    const uint32_t n = catia4_add_element(b, curve, {{3, Bytes(24, 0x44)}});
    ASSERT_EQ(load_single(b), 0);
    const int ic = static_cast<int>(n);
    int lmat = 0, ier = 0;
    cirsiz(&model1, &ic, &lmat, &ier);
    ASSERT_EQ(ier, 0);
    // The second record's sub-record 2 has 8 data bytes, thus 2 units, and 2 more make 4.
    ASSERT_EQ(lmat, 4);
    // The array is larger than the capacity given below. All of the third record, 3 + 8 values,
    // would fit in these 12, so an overrun shows up as lost fill instead of damaging other memory.
    std::vector<unsigned char> v = filled(12);
    int capacity = 4;
    read_element_values_v4(&model1, &ic, &capacity, v.data(), &ier);
    EXPECT_EQ(ier, 0);
    // The limits come from the third record, whose bytes are 0x33, not from the curve's own
    // sub-record 3 filled with 0x44.
    EXPECT_EQ(v[0], 0x33);
    // The limits take values 0 to 2, so one place is left and the eight values of the long
    // sub-record 2 are cut to one.
    EXPECT_EQ(v[8 * 3], 0x22);
    EXPECT_EQ(v[8 * 4], 0xEE); // nothing beyond the 4 values
}

// The chain leads from the point to a continuation whose record is the point's own. The reader has
// to give up with 1991 instead of following it for ever.
TEST_F(Catia4ReadTest, ChainThatLoopsBackEnds)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry e = typed(1);
    // Sub-record 7 is not the one that holds a point's coordinates, so the reader has to go on
    // along the chain to look for it.
    const uint32_t point = catia4_add_element(b, e, {{7, Bytes(8, 0)}});
    // link 11 of the point's own entry leads to an entry of code -24 whose link 5 is the point's record
    const uint32_t loop = catia4_new_entry(b, 5);
    Catia4Entry l = typed(24, 0);
    l.word5 = point;
    put_index_entry(b.index, loop, l);
    Catia4Entry again = typed(1);
    again.word5 = point;
    again.links = {0, loop};
    // the point's entry, now with link 11, moves to a longer slot
    const uint32_t moved = catia4_new_entry(b, 6);
    again.link7 = b.ring_end;
    put_index_entry(b.index, moved, again);
    // The record names its entry in its first word, so moving the entry means updating this as
    // well as the ring; otherwise the record would still name the old slot.
    put_be32(b.data, (point - 1) * 8, moved);
    // Word 7, at byte 28, of the entry at Index pointer 11 is the ring link of the master
    // workspace; it now leads to the moved entry, which leads on to the end of the ring.
    put_be32(b.index, (11 - 1) * 8 + 28, moved);
    ASSERT_EQ(load_single(b), 0);
    const int ip = static_cast<int>(point);
    int lmat = 0, ier = 0;
    cirsiz(&model1, &ip, &lmat, &ier);
    // The size of a point is fixed at 3, so the size query succeeds although the read of the same
    // element fails.
    EXPECT_EQ(lmat, 3);
    std::vector<unsigned char> v = filled(3);
    lmat = 3;
    read_element_values_v4(&model1, &ip, &lmat, v.data(), &ier);
    EXPECT_EQ(ier, 1991);
}

// Three types whose arrays are not straight copies of sub-record 2: values are dropped, swapped,
// half written or drawn from a second sub-record.
TEST_F(Catia4ReadTest, DrawParabolaTypeHundredAndTypeEighteen)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t parabola = catia4_add_element(
        b, typed(87), {{2, model_doubles({1, 10, 11, 12, 13, 15, 16}, b.flavour)}});
    const uint32_t t100 =
        catia4_add_element(b, typed(100), {{2, model_doubles({4, 5}, b.flavour)}});
    Bytes sr2(168, 0);
    put_model_double(sr2, 48, 1.25, b.flavour);
    put_model_double(sr2, 160, -3.0, b.flavour);
    Bytes sr41(40 + 16, 0);
    put_be16(sr41, 32, 1);
    put_model_double(sr41, 40, 7.0, b.flavour);
    put_model_double(sr41, 48, 8.0, b.flavour);
    const uint32_t t18 = catia4_add_element(b, typed(18), {{2, sr2}, {41, sr41}});
    ASSERT_EQ(load_single(b), 0);
    std::vector<unsigned char> v = filled(16);
    int lmat = 7, ier = 0;
    const int ip = static_cast<int>(parabola);
    read_element_values_v4(&model1, &ip, &lmat, v.data(), &ier);
    EXPECT_EQ(ier, 0);
    // The stored leading 1 is dropped and the last two change places: 15, 16 come out as 16, 15.
    // Six values are written although seven are called for.
    const double expected[6] = {10, 11, 12, 13, 16, 15};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(value(v, i), expected[i]) << i;
    EXPECT_EQ(v[48], 0xEE); // value 6 keeps what it held

    v = filled(16);
    lmat = 3;
    const int i100 = static_cast<int>(t100);
    read_element_values_v4(&model1, &i100, &lmat, v.data(), &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(lmat, 3);
    EXPECT_DOUBLE_EQ(value(v, 1), 5);
    // Two reals are stored but three values needed. The third gets four zero bytes and keeps the
    // fill in its other half.
    EXPECT_EQ(std::memcmp(v.data() + 16, "\0\0\0\0\xEE", 5), 0);

    v = filled(16);
    lmat = 16;
    const int i18 = static_cast<int>(t18);
    read_element_values_v4(&model1, &i18, &lmat, v.data(), &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(lmat, 16);
    int32_t m;
    // The count sits in the first four bytes in the machine's own byte order, unlike the reals
    // around it, so it is copied into an int and not decoded as big-endian.
    std::memcpy(&m, v.data(), 4);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(v[4], 0xEE);
    EXPECT_DOUBLE_EQ(value(v, 1), 1.25);
    // Bytes 48 and 160 are 14 reals apart in the sub-record but 12 apart in the array, so the part
    // between is not copied one to one.
    EXPECT_DOUBLE_EQ(value(v, 13), -3.0);
    // The reals of sub-record 41 start at its byte 40 and follow directly after those of
    // sub-record 2.
    EXPECT_DOUBLE_EQ(value(v, 14), 7.0);
    EXPECT_DOUBLE_EQ(value(v, 15), 8.0);
}

namespace {

// Sub-record 2 of a faceted solid: 4 vertices, 1 face (colour 5) of 1 loop
// with 2 items (counts 2 and 1), 6 edges. *edges is where its edge table starts.
Bytes faceted_data(Catia4Flavour flavour, size_t* edges = nullptr)
{
    // The pointer at walks through the layout, and a change to any size moves all that follows.
    // Counts come first, then coordinates from byte 40, the face header, its loop header, three
    // reals, the items and the edge table.
    Bytes sr;
    put_be16(sr, 0, 4);
    put_be16(sr, 2, 1);
    put_be16(sr, 4, 6);
    size_t at = 40;
    // Three coordinates for 4 vertices, numbered 0 to 11 so that a shifted copy is noticed.
    for (int i = 0; i < 12; ++i) put_model_double(sr, at + 8 * i, i, flavour);
    at += 96;
    put_be16(sr, at, 7); // face header
    put_be16(sr, at + 2, 1);
    // The low bits carry colour 5 beside the set top bit; the colour table later shows it as 6.
    put_be16(sr, at + 4, 0x8000 | 5);
    at += 16;
    put_be16(sr, at, 6); // loop header: items k = 2
    put_be16(sr, at + 2, 2);
    at += 8;
    for (int i = 0; i < 3; ++i) put_model_double(sr, at + 8 * i, 100 + i, flavour);
    at += 24;
    // items: 2 a b | 1 c  -> numbers 2,a,b,1 in block 1, c in block 2
    put_be16(sr, at, 2);
    put_be16(sr, at + 2, 10);
    put_be16(sr, at + 4, 11);
    put_be16(sr, at + 6, 1);
    put_be16(sr, at + 8, 12);
    // The five item numbers take 10 bytes, padded to two blocks of 8.
    at += 16;
    if (edges) *edges = at;
    for (int i = 0; i < 18; ++i)
        put_be16(sr, at + 2 * i, i + 1); // edge table: 18 numbers in 5 values
    at += 40;
    // The 18 edge numbers end at 36 of the 40 bytes set aside, so the last four are zero padding.
    sr.resize(at, 0);
    return sr;
}

} // namespace

TEST_F(Catia4ReadTest, FacetedSolid)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Bytes sr = faceted_data(b.flavour);
    const uint32_t solid = catia4_add_element(b, typed(17), {{2, sr}});
    Bytes bad = sr;
    // The count now says 3 vertices while 4 are stored, so the counts no longer agree with the
    // data that follows.
    put_be16(bad, 0, 3);
    const uint32_t bad_solid = catia4_add_element(b, typed(17), {{2, bad}});
    ASSERT_EQ(load_single(b), 0);
    const int is = static_cast<int>(solid);
    int lmat = 0, ier = 0;
    cirsiz(&model1, &is, &lmat, &ier);
    ASSERT_EQ(ier, 0);
    const int need = lmat;
    std::vector<unsigned char> v = filled(need);
    // The colour table is filled while this global option is on. It is put back directly after the
    // read so that later reads and tests start with it off.
    facet_colour_option = 1;
    read_element_values_v4(&model1, &is, &lmat, v.data(), &ier);
    facet_colour_option = 0;
    EXPECT_EQ(ier, 0);
    // header 1 + vertices 12 + loop header 1 + reals 3 + item blocks 2 + edges 5
    EXPECT_EQ(lmat, 24);
    // The loop total is the fourth 16-bit number of the header value, at byte 6.
    EXPECT_EQ(be_int16(v.data() + 6), 1); // loops in all
    EXPECT_DOUBLE_EQ(value(v, 12), 11);
    EXPECT_EQ(be_int16(v.data() + 13 * 8 + 2), -2); // first loop: item count negated
    EXPECT_DOUBLE_EQ(value(v, 14), 100);
    // Header, 12 coordinates, loop header and 3 reals take 17 values, so the item blocks are
    // values 17 and 18. The second opens with c, which is 12, and the edges start at 19.
    EXPECT_EQ(be_int16(v.data() + 18 * 8), 12); // the second block of items
    EXPECT_EQ(be_int16(v.data() + 19 * 8), 1);  // the edge table
    int colours = 0;
    const unsigned char* table = facet_colour_table_v4(&colours);
    ASSERT_EQ(colours, 1);
    EXPECT_EQ(table[0], 6);
    free_facet_colour_table_v4();
    const int ib = static_cast<int>(bad_solid);
    lmat = 0;
    read_element_values_v4(&model1, &ib, &lmat, v.data(), &ier);
    // The array is offered with a capacity of 0, yet the answer is 1889 and not the -1 for lack of
    // room, so the faulty counts take precedence.
    EXPECT_EQ(ier, 1889);
}

TEST_F(Catia4ReadTest, TextSubRecordIsCutToTheCallersRoom)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Bytes sr(40 + 200, 'X');
    put_be16(sr, 0, 3);
    put_be16(sr, 34, 32000); // claims far more than is stored
    put_be16(sr, 38, 90);
    const uint32_t axis = catia4_add_element(b, typed(8), {{4, sr}});
    ASSERT_EQ(load_single(b), 0);
    // One byte more than the 80 offered: it stays zero if the reader keeps to the limit, and ends
    // the string.
    char text[81];
    std::memset(text, 0, sizeof text);
    unsigned char point[24];
    int length = 0, code = 0, flag = 0, ier = 0, reserved = 0;
    const int ia = static_cast<int>(axis);
    read_text_subrecord_v4(&model1, &ia, &reserved, &length, text, 80, point, &code, &flag, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(flag, 1);
    // Three lengths compete here: 32000 claimed, 200 characters stored and 80 offered. The
    // smallest wins, and the cut is not reported as an error.
    EXPECT_EQ(length, 80);
    EXPECT_EQ(text[79], 'X');
    EXPECT_EQ(text[80], 0);
}

TEST_F(Catia4ReadTest, BufferGrowsToTheCount)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t point =
        catia4_add_element(b, typed(1), {{2, model_doubles({4, 5, 6}, b.flavour)}});
    ASSERT_EQ(load_single(b), 0);
    unsigned char* buffer = nullptr;
    int capacity = 0;
    const int ip = static_cast<int>(point);
    // Starting from a null buffer, an expected count of 3 makes the call allocate the room and
    // report it in capacity. The caller owns the buffer and frees it.
    EXPECT_EQ(read_element_buffer_v4(&model1, &ip, 3, &buffer, &capacity), 0);
    EXPECT_EQ(capacity, 3);
    EXPECT_DOUBLE_EQ(model_double_v4(buffer + 16), 6);
    std::free(buffer);
}

// With an expected count of 0 the call does not enlarge the buffer and works with the room it
// finds. Both a null buffer and one that is too small end in -1.
TEST_F(Catia4ReadTest, BufferWithoutRoomIsNotWrittenTo)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t point =
        catia4_add_element(b, typed(1), {{2, model_doubles({4, 5, 6}, b.flavour)}});
    ASSERT_EQ(load_single(b), 0);
    const int ip = static_cast<int>(point);
    // No expected count and no buffer: nothing may be written.
    unsigned char* buffer = nullptr;
    int capacity = 0;
    EXPECT_EQ(read_element_buffer_v4(&model1, &ip, 0, &buffer, &capacity), -1);
    EXPECT_EQ(buffer, nullptr);
    // No expected count: the buffer's own room is the capacity.
    buffer = static_cast<unsigned char*>(std::malloc(16));
    capacity = 2;
    EXPECT_EQ(read_element_buffer_v4(&model1, &ip, 0, &buffer, &capacity), -1);
    std::free(buffer);
}

// The three elements show how a size query follows link 11: it moves on when the own record lacks
// the sub-record, fails when a continuation has no record, and stops quietly at an entry that is
// no continuation.
TEST_F(Catia4ReadTest, SizesFollowTheChainAsEachTypeSays)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // A curve whose own record holds no sub-record: its size walks on to the
    // continuation, where sub-record 3 comes before sub-record 2 (6 units).
    const uint32_t curve = chained_element(b, typed(3), {}, {{3, Bytes(24, 0)}, {2, Bytes(40, 0)}});
    // A faceted solid whose chain ends at a continuation entry without a Data record.
    const uint32_t lost = catia4_new_entry(b, 5);
    // The code -2 is stored as 254, and word 5 is left unset, so the entry counts as part of the
    // chain but leads to no record.
    put_index_entry(b.index, lost, typed(256 - 2));
    Catia4Entry solid = typed(17);
    solid.links = {0, lost};
    const uint32_t broken = catia4_add_element(b, solid, {{2, Bytes(64, 0)}});
    // The same solid whose chain ends at an entry that does not qualify.
    Catia4Entry whole = typed(17);
    // Link 11 leads to the curve's entry, whose type code 3 does not mark a continuation, so the
    // chain ends there without an error.
    whole.links = {0, catia4_entry_of(b, curve)};
    const uint32_t ended = catia4_add_element(b, whole, {{2, Bytes(64, 0)}});
    ASSERT_EQ(load_single(b), 0);
    struct Case {
        uint32_t n;
        int lmat, ier;
    };
    // The curve gives 6 + 2 = 8, its 40 bytes being 5 units plus a header. The solid's 64 bytes
    // are 8 values.
    const Case cases[] = {{curve, 8, 0}, {broken, 0, 1997}, {ended, 8, 0}};
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.n);
        // Starting both at -5 shows that the query writes them in the failing case too, where the
        // size has to come back as 0.
        int lmat = -5, ier = -5;
        cirsiz(&model1, &n, &lmat, &ier);
        EXPECT_EQ(ier, c.ier) << c.n;
        EXPECT_EQ(lmat, c.lmat) << c.n;
    }
}

TEST_F(Catia4ReadTest, RefusedFacetedSolidLeavesNoColoursToTheNext)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    size_t edges = 0;
    const Bytes good = faceted_data(b.flavour, &edges);
    // The same solid with a second face, of no loops, where the edges were:
    // its first face passes, then the solid is refused.
    Bytes refused = good;
    put_be16(refused, 2, 2);
    // The second face header overwrites the start of the edge table: 2, then 0 loops, then colour
    // 40. The bytes no longer match the counts once the first face has been read.
    put_be16(refused, edges, 2);
    put_be16(refused, edges + 2, 0);
    put_be16(refused, edges + 4, 0x8000 | 40);
    const int bad = static_cast<int>(catia4_add_element(b, typed(17), {{2, refused}}));
    const int ok = static_cast<int>(catia4_add_element(b, typed(17), {{2, good}}));
    ASSERT_EQ(load_single(b), 0);
    facet_colour_option = 1;
    std::vector<unsigned char> v = filled(64);
    int lmat = 64, ier = 0;
    read_element_values_v4(&model1, &bad, &lmat, v.data(), &ier);
    EXPECT_EQ(ier, 1889);
    int colours = -1;
    // The first face passed and had a colour, but a refusal must discard it; otherwise the next
    // solid's table would begin with a colour that is not its own.
    EXPECT_EQ(facet_colour_table_v4(&colours), nullptr);
    EXPECT_EQ(colours, 0);
    lmat = 64;
    read_element_values_v4(&model1, &ok, &lmat, v.data(), &ier);
    EXPECT_EQ(ier, 0);
    const unsigned char* table = facet_colour_table_v4(&colours);
    ASSERT_EQ(colours, 1); // the accepted solid's one loop, nothing of the refused one
    EXPECT_EQ(table[0], 6);
    // A solid read again replaces the table rather than adding to it.
    lmat = 64;
    read_element_values_v4(&model1, &ok, &lmat, v.data(), &ier);
    facet_colour_table_v4(&colours);
    EXPECT_EQ(colours, 1);
}

TEST_F(Catia4ReadTest, ValuesOfTheRemainingTypes)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // Ascending reals make value i equal to first + i, so one checked value near the end shows
    // that the whole run is in place.
    auto reals = [&](int count, double first) {
        std::vector<double> v;
        for (int i = 0; i < count; ++i) v.push_back(first + i);
        return model_doubles(v, b.flavour);
    };
    Bytes first165(112, 0), second165(120, 0);
    // Rising bytes in one form and falling ones in the other let the comparisons below detect data
    // taken from the wrong offset or the wrong form.
    for (int i = 0; i < 112; ++i) first165[i] = static_cast<unsigned char>(i);
    for (int i = 0; i < 120; ++i) second165[i] = static_cast<unsigned char>(200 - i);
    struct Case {
        const char* name;
        int type, stype;
        std::vector<Catia4SubRecord> subs;
        int lmat, ier;
        int index;       // a value to check, -1 for none
        double expected; // its model double
    };
    const std::vector<Case> cases = {
        {"plane", 4, 0, {{2, reals(9, 10)}}, 9, 0, 8, 18},
        {"surface", 5, 0, {{2, reals(5, 1)}}, 5, 0, 4, 5},
        {"face", 6, 0, {{2, reals(4, 30)}}, 4, 0, 3, 33},
        {"axis system", 8, 0, {{2, reals(12, 0)}}, 12, 0, 11, 11},
        {"volume", 254, 0, {{59, reals(3, 5)}}, 3, 0, 2, 7},
        {"constraint", 14, 0, {{2, reals(2, 1)}}, 2, 0, 1, 2},
        {"draw curve", 89, 0, {{3, reals(3, 0)}, {2, reals(4, 20)}}, 7, 0, 6, 23},
        {"values of 49", 94, 0, {{49, reals(2, 4)}}, 2, 0, 1, 5},
        {"type 102", 102, 0, {{2, reals(2, 9)}}, 3, 0, 1, 10},
        {"type 165, first form", 24, 101, {{11886, first165}}, 14, 0, -1, 0},
        {"type 165, second form", 22, 101, {{11915, second165}}, 14, 0, -1, 0},
        {"type 165, short", 24, 101, {{11886, Bytes(104, 0)}}, 14, 1889, -1, 0},
        {"type 165, neither", 24, 101, {{2, Bytes(8, 0)}}, 14, -5, -1, 0},
        // n 1, one table entry, then the limits and the curve's 5 values.
        {"pipe of one curve",
         24,
         103,
         {{3, Bytes(24, 0)}, {2, Bytes(40, 0)}, {41, Bytes(16, 0)}},
         13,
         0,
         -1,
         0},
        {"pipe of one curve without diameter",
         24,
         103,
         {{3, Bytes(24, 0)}, {2, Bytes(40, 0)}},
         13,
         -1206,
         -1,
         0},
    };
    std::vector<int> ids;
    // The ids run parallel to the cases, and the checks after the loop pick types 102 and 165 by
    // position, ids[8] to ids[10]. A case inserted further up would shift them.
    for (const Case& c : cases)
        ids.push_back(static_cast<int>(catia4_add_element(b, typed(c.type, c.stype), c.subs)));
    ASSERT_EQ(load_single(b), 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> v = filled(32);
        int lmat = 32, ier = -7;
        read_element_values_v4(&model1, &ids[i], &lmat, v.data(), &ier);
        EXPECT_EQ(ier, c.ier);
        if (c.ier == 1998) continue; // refused by the size query
        // The count is also checked for the failing cases: a pipe without its diameter still
        // reports 13 values along with -1206.
        EXPECT_EQ(lmat, c.lmat);
        if (c.index >= 0) {
            EXPECT_DOUBLE_EQ(value(v, c.index), c.expected);
        }
    }
    // Type 102: the last value needed is not written.
    std::vector<unsigned char> v = filled(3);
    int lmat = 3, ier = -1;
    read_element_values_v4(&model1, &ids[8], &lmat, v.data(), &ier);
    // Value 2 opens at byte 16. The size is 3 although two reals are stored, so a caller must not
    // use the last value.
    EXPECT_EQ(v[16], 0xEE);
    // Type 165: value 0 names the form, values 1-12 are data bytes 16-111,
    // value 13 is data bytes 112-119 of the second form and zero for the first.
    for (int form : {1, 2}) {
        const Bytes& data = form == 1 ? first165 : second165;
        v = filled(14);
        lmat = 14;
        // Forms 1 and 2 stand at positions 9 and 10 of the cases, hence 8 + form.
        read_element_values_v4(&model1, &ids[8 + form], &lmat, v.data(), &ier);
        ASSERT_EQ(ier, 0);
        // The form is a big-endian 32-bit number in the first half of value 0, with the other half
        // zero.
        EXPECT_EQ(Bytes(v.begin(), v.begin() + 8),
                  (Bytes{0, 0, 0, static_cast<unsigned char>(form), 0, 0, 0, 0}));
        EXPECT_EQ(Bytes(v.begin() + 8, v.begin() + 104),
                  Bytes(data.begin() + 16, data.begin() + 112));
        EXPECT_EQ(Bytes(v.begin() + 104, v.end()),
                  form == 1 ? Bytes(8, 0) : Bytes(data.begin() + 112, data.end()));
    }
}

TEST_F(Catia4ReadTest, MiscRecordQueriesAtDebugLevel20)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t head = catia4_new_entry(b, 5), misc = catia4_new_entry(b, 5);
    Catia4Entry m = typed(256 - 54, 1);
    // The record pointer has to be taken before next_data moves past the record written below.
    m.word5 = b.next_data;
    m.link7 = head;
    b.next_data += put_data_record(b.data, m.word5, misc, {{2, Bytes(16, 0)}});
    put_index_entry(b.index, misc, m);
    Catia4Entry h = typed(0);
    h.link7 = misc;
    put_index_entry(b.index, head, h);
    b.header.ira[0] = head;
    ASSERT_EQ(load_single(b), 0);
    capture_debug();
    // Warnings and errors have switches of their own, which are set here in addition to the debug
    // level.
    progress_log.warnings_on = progress_log.errors_on = 1;
    debug_level = 20;
    int length = 0, ier = 0;
    EXPECT_EQ(get_misc1_subrecord_v4(0, 2, 1, &length, &ier), nullptr);
    EXPECT_EQ(ier, -3);
    EXPECT_EQ(get_misc1_subrecord_v4(1, 17, 1, &length, &ier), nullptr);
    EXPECT_EQ(ier, -5);
    debug_level = 0;
    // The same refusal at level 0 adds no text, so the captured output holds one line for each of
    // the two failures at level 20, in the order of the calls.
    EXPECT_EQ(get_misc1_subrecord_v4(0, 2, 1, &length, &ier), nullptr);
    EXPECT_EQ(captured(), "Error: Failed to get misc1 dra\n"
                          "Warning: Failed to find mics1 sub record type 17\n");
}
