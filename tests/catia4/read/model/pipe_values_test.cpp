// Pipe value records: the segment table and the geometry of each kind of
// segment, the diameters at the ends, and the colour of a segment's graphic
// element.
#include <cstring>

#include "catia4/read/model/pipe_values.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/records/element_values.h"
#include "runtime/byte_order.h"
#include "tests/support/catia4/catia4_read_test_support.h"

namespace {

constexpr int STRAIGHT = 1, ARC = 2, CURVE = 3;

// Reads the k-th 4-byte word counted from the given 8-byte value. k may go past 1: word(v, 1, 3)
// lies at byte 8 + 12 = 20. The copy avoids an unaligned read, and the swap turns the stored byte
// order into the host's.
int word(const std::vector<unsigned char>& v, int value, int k)
{
    uint32_t w;
    std::memcpy(&w, v.data() + 8 * value + 4 * k, 4);
    return static_cast<int>(swap_bytes4(w));
}

double value(const std::vector<unsigned char>& v, int i)
{
    return model_double_v4(v.data() + 8 * i);
}

// The pipe's values (lmat of them, capacity 64 filled with 0xEE); the status.
int pipe_values(uint32_t pipe, std::vector<unsigned char>* v, int* lmat)
{
    // The size is asked for first, and a failing status is returned at once. In that case v keeps
    // its former content, so callers must check the status before they look at values.
    const int id = static_cast<int>(pipe);
    int ier = 0;
    *lmat = 0;
    cirsiz(&model1, &id, lmat, &ier);
    if (ier != 0) return ier;
    v->assign(8 * 64, 0xEE);
    // The room is counted in 8-byte values, not bytes, and must agree with the 8 * 64 bytes
    // assigned above.
    int room = 64;
    read_element_values_v4(&model1, &id, &room, v->data(), &ier);
    return ier;
}

Catia4PipeSegment segment(int kind, uint32_t n1, uint32_t n2,
                          std::vector<Catia4SubRecord> subs = {})
{
    Catia4PipeSegment s;
    s.kind = kind;
    s.node1 = n1;
    s.node2 = n2;
    // An empty list is replaced by one sub-record 2 of 8 zero bytes, so this helper cannot build a
    // segment without sub-records.
    s.subs = subs.empty() ? std::vector<Catia4SubRecord>{{2, Bytes(8, 0)}} : subs;
    return s;
}

} // namespace

// Here the pipe element is itself the only segment, which is why the segment address in the table
// equals the pipe's own.
TEST_F(Catia4ReadTest, PipeOfOneCurveValues)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Bytes pairs(16, 0);
    put_model_double(pairs, 0, 8.0, b.flavour);
    Catia4Entry e = typed(24, 103);
    e.flags = 0x84;
    e.colour = 6;
    const uint32_t pipe = catia4_add_element(
        b, e, {{3, model_doubles({0, 1, 0}, b.flavour)}, {2, Bytes(40, 0)}, {41, pairs}});
    ASSERT_EQ(load_single(b), 0);
    std::vector<unsigned char> v;
    int lmat = 0;
    ASSERT_EQ(pipe_values(pipe, &v, &lmat), 0);
    // One value for the segment count, 4 for the table entry and 8 for the curve geometry: 1 + 4 +
    // 8 = 13.
    EXPECT_EQ(lmat, 13);
    EXPECT_EQ(word(v, 0, 0), 1);
    EXPECT_EQ(word(v, 1, 0), CURVE); // 103 stored as 3
    EXPECT_EQ(word(v, 1, 1), 7);     // the colour index + 1
    // The 40 bytes of sub-record 2 are 5 units of 8 bytes, and one more makes the length 6. Adding
    // 2 gives the 8 values of geometry.
    EXPECT_EQ(word(v, 1, 2), 8);     // the sub-record 2 length (6 units) + 2
    EXPECT_EQ(word(v, 1, 3), static_cast<int>(pipe));
    EXPECT_EQ(word(v, 1, 4), 0);
    // The table entry starts at value 1, so its words 6 and 7 fall on bytes 32 to 39, which is
    // value 4.
    EXPECT_DOUBLE_EQ(value(v, 4), 8.0); // w6-w7: the diameter
    // The geometry follows the table at value 5. The limits 0 and 1 from sub-record 3 lead it, so
    // value 6 is the upper one.
    EXPECT_DOUBLE_EQ(value(v, 6), 1.0); // the curve layout: the limits first
}

TEST_F(Catia4ReadTest, StraightAndArcSegmentsFromTheirNodes)
{
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        // Clears the reader between the flavours, so that the second model is not read with
        // anything left from the first.
        reset_catia4_reader_v4();
        Catia4Builder b = catia4_builder(f);
        const uint32_t a = catia4_add_pipe_node(b, {1, 2, 3}, 4.0);
        const uint32_t c = catia4_add_pipe_node(b, {1, 2, 7}, 4.0);
        // The arc has sub-records, but no sub-record 2 of its own.
        const uint32_t pipe = catia4_add_pipe(
            b, {segment(STRAIGHT, a, c), segment(ARC, c, a, {{41, Bytes(8, 0)}})}, "P");
        ASSERT_EQ(load_single(b), 0);
        std::vector<unsigned char> v;
        int lmat = 0;
        ASSERT_EQ(pipe_values(pipe, &v, &lmat), 0);
        // The count, two table entries of 4 values, 8 values for the straight segment and 16 for
        // the arc make 33. The geometry therefore starts at value 9, and the arc's part at 9 + 8 =
        // 17.
        EXPECT_EQ(lmat, 1 + 8 + 8 + 16);
        // The straight segment: start 0, length 4, unit direction, first point.
        const double straight[8] = {0, 4, 0, 0, 1, 1, 2, 3};
        for (int k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(value(v, 9 + k), straight[k]) << k;
        // An arc without a sub-record 2 of its own: kind 4, the two nodes' first 48 bytes.
        EXPECT_EQ(word(v, 5, 0), 4);
        EXPECT_EQ(word(v, 5, 2), 16);
        // The arc runs from c to a, so c comes first. Each node gives 6 doubles: its point, then
        // three zeros.
        const double nodes[12] = {1, 2, 7, 0, 0, 0, 1, 2, 3, 0, 0, 0};
        for (int k = 0; k < 12; ++k) EXPECT_DOUBLE_EQ(value(v, 17 + k), nodes[k]) << k;
        unsigned char untouched[8];
        std::memset(untouched, 0xEE, 8);
        // The arc counts 16 values but its nodes fill only 12, values 17 to 28. Value 29 must
        // still hold the 0xEE filler.
        EXPECT_EQ(std::memcmp(v.data() + 8 * 29, untouched, 8), 0);
    }
}

TEST_F(Catia4ReadTest, PipeSegmentsThatCannotBeRead)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t a = catia4_add_pipe_node(b, {0, 0, 0}, 2.0);
    // The nodes lie 0.0005 apart, which already counts as the same point: a straight segment
    // between them has no usable direction and gives 2031.
    const uint32_t same = catia4_add_pipe_node(b, {0, 0, 0.0005}, 2.0);
    const uint32_t wide = catia4_add_pipe_node(b, {5, 0, 0}, 131072.0);
    // The added 1e-12 is large enough to change the stored double but touches only its low bits,
    // so the two ends still count as equal. The node lies 5 away from the first, which keeps the
    // coincidence check out of this case.
    const uint32_t near = catia4_add_pipe_node(b, {5, 0, 0}, 2.0 + 1e-12);
    struct Case {
        const char* name;
        uint32_t pipe;
        int ier;
    } cases[] = {
        {"coincident nodes", catia4_add_pipe(b, {segment(STRAIGHT, a, same)}, "C"), 2031},
        // 2.0 and 131072.0 share their first four bytes as a little-endian int.
        {"diameters 2 and 131072", catia4_add_pipe(b, {segment(STRAIGHT, a, wide)}, "D"), -1207},
        {"diameters within their low bits", catia4_add_pipe(b, {segment(STRAIGHT, a, near)}, "E"),
         0},
    };
    // The cases table adds its pipes to the builder as it is initialised, so the model can be
    // loaded only after it.
    ASSERT_EQ(load_single(b), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> v;
        int lmat = 0;
        EXPECT_EQ(pipe_values(c.pipe, &v, &lmat), c.ier);
    }
}

TEST_F(Catia4ReadTest, PipeSizeAndDiameterStatuses)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t a = catia4_add_pipe_node(b, {0, 0, 0}, 2.0);
    const uint32_t c = catia4_add_pipe_node(b, {1, 0, 0}, 2.0);
    std::vector<uint32_t> ids;
    const uint32_t pipe = catia4_add_pipe(b, {segment(STRAIGHT, a, c)}, "P", &ids);
    const uint32_t point = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    // A line of secondary type 1: a kind, but no segment.
    const uint32_t line = catia4_add_element(b, typed(2, 1), {{2, Bytes(48, 0)}});
    Catia4Entry odd = typed(24, 5);
    // The nodes of a segment are its third and fourth links. This entry has both, so only its kind
    // 5 can be the reason for the status.
    odd.links = {0, 0, a, c};
    const uint32_t kind5 = catia4_add_element(b, odd, {{2, Bytes(8, 0)}});
    Catia4Entry open_end = typed(24, 1);
    // The links stop after the first node, leaving the segment without a second end.
    open_end.links = {0, 0, a};
    const uint32_t one_end = catia4_add_element(b, open_end, {{2, Bytes(8, 0)}});
    Catia4Entry curve164 = typed(24, 103);
    // Has the limits in sub-record 3 but no sub-record 2, whose length is needed to work out the
    // size of a curve.
    const uint32_t bare = catia4_add_element(b, curve164, {{3, Bytes(24, 0)}});
    ASSERT_EQ(load_single(b), 0);
    const int p = static_cast<int>(pipe);
    struct Case {
        const char* name;
        int pipe, segment, ier;
    } sizes[] = {
        {"a straight segment", p, static_cast<int>(ids[0]), 0},
        {"no pipe", static_cast<int>(point), static_cast<int>(ids[0]), 1101},
        {"no segment", p, static_cast<int>(line), 1102},
        // A kind outside 1-3 and 103 replaces the other statuses.
        {"no segment of kind 0", p, static_cast<int>(point), 1103},
        {"kind 5", p, static_cast<int>(kind5), 1103},
        {"a curve pipe without sub-record 2", static_cast<int>(bare), static_cast<int>(bare), 1105},
    };
    for (const Case& c : sizes) {
        SCOPED_TRACE(c.name);
        // Neither start value is an expected result, so both the size and the status must be
        // written by the call.
        int size = -1, ier = -7;
        get_pipe_segment_size_v4(&model1, &c.pipe, &c.segment, &size, &ier);
        EXPECT_EQ(ier, c.ier);
        if (ier == 0) {
            EXPECT_EQ(size, 8);
        }
    }
    unsigned char diameter[8];
    int ier = 0;
    const int no_segment = static_cast<int>(point), half = static_cast<int>(one_end);
    // The diameter statuses are negative, unlike the size statuses: -1201 for an element that is
    // no segment, -1202 for a segment with one end missing.
    get_pipe_diameter_v4(&model1, &no_segment, diameter, &ier);
    EXPECT_EQ(ier, -1201);
    get_pipe_diameter_v4(&model1, &half, diameter, &ier);
    EXPECT_EQ(ier, -1202);
}

namespace {

// An Index entry of `units` with the given links (no Data record).
uint32_t linked_entry(Catia4Builder& b, int type, int stype, const std::vector<uint32_t>& links)
{
    Catia4Entry e = typed(type, stype);
    e.links = links;
    // The links must be set before this call, because the units reserved for the entry depend on
    // how many there are.
    const uint32_t p = catia4_new_entry(b, catia4_entry_units(e));
    put_index_entry(b.index, p, e);
    return p;
}

} // namespace

TEST_F(Catia4ReadTest, SegmentColourFromItsGraphicElement)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t a = catia4_add_pipe_node(b, {0, 0, 0}, 2.0);
    const uint32_t c = catia4_add_pipe_node(b, {1, 0, 0}, 2.0);
    const uint32_t graphic = catia4_add_pipe_graphic(b, "GROUP", 9);
    const uint32_t plain = linked_entry(b, 0, 0, {});
    // Two entries of five pointers whose searches lead to each other for ever.
    const uint32_t w1 = catia4_new_entry(b, 9), w2 = catia4_new_entry(b, 9);
    const uint32_t z1 = linked_entry(b, 0, 0, {0, 0, 0, w2}),
                   z2 = linked_entry(b, 0, 0, {0, 0, 0, w1});
    const uint32_t y1 = linked_entry(b, 0, 0, {0, 0, 0, 0, z1}),
                   y2 = linked_entry(b, 0, 0, {0, 0, 0, 0, z2});
    Catia4Entry e1 = typed(0, 0), e2 = typed(0, 0);
    e1.links = {0, 0, 0, 0, plain, y1};
    e2.links = {0, 0, 0, 0, plain, y2};
    put_index_entry(b.index, w1, e1);
    put_index_entry(b.index, w2, e2);
    Catia4PipeSegment by15 = segment(STRAIGHT, a, c), looping = segment(STRAIGHT, c, a);
    // The list starts at link 14, so plain becomes link 14 and graphic link 15. In the looping
    // segment, link 15 leads into the ring instead.
    by15.links_from_14 = {plain, graphic};
    looping.links_from_14 = {plain, y1};
    std::vector<uint32_t> ids;
    const uint32_t pipe = catia4_add_pipe(b, {by15, looping}, "P", &ids);
    ASSERT_EQ(load_single(b), 0);
    const int p = static_cast<int>(pipe);
    std::vector<unsigned char> values(8 * 8);
    for (size_t i = 0; i < ids.size(); ++i) {
        const int s = static_cast<int>(ids[i]);
        int colour = -1, kind = 0, ier = -7;
        // A straight segment needs exactly the 8 values of room passed here. The endless search is
        // no error: the call must come back with status 0 for both segments.
        read_pipe_segment_values_v4(&model1, &p, &s, &colour, values.data(), 8, &kind, &ier);
        EXPECT_EQ(ier, 0);
        // The graphic element's colour through link 15; the loop ends with the segment's own.
        EXPECT_EQ(colour, i == 0 ? 9 : 0) << i;
    }
}
