// Edge elements: the record around the xmat, the entry's links into the
// curve's ring or to the mate edge, the surface link and its use count.
#include <gtest/gtest.h>

#include "catia4/write/elements/simple/plane_elements.h"
#include "catia4/write/elements/wireframe/string_elements.h"
#include "catia4/write/solids/faces/edge_elements.h"
#include "catia4/write/solids/faces/edge_xmat.h"
#include "tests/catia4/write/solids/faces/face_test_support.h"

namespace {

using namespace face_test;

// Surface, curve and edge are pairs of element numbers: slot 0 is the ordinary element and slot 1
// the solid copy. A test writes the plane first, then a line if it needs a ring, then the edges,
// and follows the links between their Index entries.
class EdgeElements : public FaceTest {
protected:
    // Owned by the fixture and freed in TearDown. A test that needs another curve sets it before
    // its first call of edge().
    GCO_Pcurve* uv = nullptr;
    void TearDown() override
    {
        free_pcurve(&uv);
        FaceTest::TearDown();
    }
    // A bare plane (entry type 4, 24) as the face writer writes it.
    void bare_plane(int32_t surface[2])
    {
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        int status = 0;
        surface[0] = -1;
        wr_plane_element_catia(o, u, v, surface, &status);
        // A fatal assertion needs a function that returns void, so the numbers come back through
        // the array.
        ASSERT_EQ(status, 0);
    }
    // A line element; its ring entry (the geometry entry).
    int32_t line(int32_t* ring)
    {
        // The line's entry leads with its link at byte 44 to the geometry entry, whose words at 48
        // and 52 are where the edges of this curve are hooked in.
        const double pts[6] = {0, 0, 0, 10, 0, 0};
        GCO_String* s = create_string(GCO_STRING_POINT_ARRAY, 2, pts, GCO_STRING_END);
        int32_t element[2] = {0, 0};
        EXPECT_EQ(wr_string_lines_catia(false, s, element), 0);
        free_string(&s);
        *ring = link_address(entry_of(element[0]), 44);
        return element[0];
    }
    int edge(const int32_t surface[2], const int32_t curve[2], int32_t slots[2], int direction = 1)
    {
        // The default segment is made on the first call and used again by later ones, so two edges
        // of a test share the same parameter curve.
        if (uv == nullptr) uv = uv_segment({0, 0}, {10, 0});
        // The slots are read as well as written: an edge number already in slot 0 names the mate
        // edge.
        return wr_edg_catia(0, surface, uv, direction, slots, curve, 1, 1);
    }
    static int use_count(int32_t element) { return be16(entry_of(element), 34); }
};

TEST_F(EdgeElements, TheRecordCarriesTheXmatInTwoSubrecords)
{
    open();
    int32_t surface[2] = {0, 0}, curve[2] = {0, 0}, slots[2] = {0, 0};
    bare_plane(surface);
    const int32_t expected = catia_output_model.t3_counter;
    const int edges_before = catia_output_model.kind_counters[CATIA_EDGES];
    ASSERT_EQ(edge(surface, curve, slots), 0);
    EXPECT_EQ(slots[0], expected);
    EXPECT_EQ(slots[1], 0);
    EXPECT_EQ(catia_output_model.kind_counters[CATIA_EDGES], edges_before + 1);
    const Bytes r = record_at(slots[0]);
    // One degree-1 segment: x = 4 + 6 = 10; the record 14 doublewords.
    EXPECT_EQ(be32(r, 4), 14u);
    EXPECT_EQ(be16(r, 8), 1);
    const std::vector<Subrecord> subs = subrecords(r);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[0].kind, 3);
    EXPECT_EQ(subs[0].units, 4);
    EXPECT_EQ(subs[1].kind, 2);
    EXPECT_EQ(subs[1].units, 8);
    // The first sub-record starts at byte 16, so its contents begin at 24. It is 32 bytes long,
    // which puts the second one at 48 and the segment count at 56.
    EXPECT_EQ(be16(r, 24), 1); // trim from segment 1
    EXPECT_EQ(be16(r, 26), 1); // to segment 1
    EXPECT_DOUBLE_EQ(be_double(r, 40), 1.0);
    EXPECT_EQ(be16(r, 56), 1); // one segment
    const Bytes e = entry_of(slots[0]);
    // The entry takes 40 bytes of head, three links and a zero word at 52, which makes 56 bytes or
    // 7 doublewords.
    EXPECT_EQ(be16(e, 0), 7);
    EXPECT_EQ(be16(e, 2), 191);
    EXPECT_EQ(e[4], 249);
    EXPECT_EQ(e[12], 0x67);
    EXPECT_EQ(e[14], 2);
    // The low three bytes repeat the record's length, so they must agree with the 14 read from the
    // record itself; the mask drops the top byte.
    EXPECT_EQ(be32(e, 16) & 0xFFFFFF, 14u);
    EXPECT_EQ(static_cast<int32_t>(be32(e, 20)), slots[0]);
    EXPECT_EQ(be16(e, 32), 3);
    EXPECT_EQ(be32(e, 52), 0u);
    // Without curve or mate the edge points at itself; a bare plane is a support.
    const int self = entry_address_of(slots[0]);
    EXPECT_EQ(link_address(e, 40), self);
    EXPECT_EQ(link_address(e, 44), self);
    EXPECT_EQ(link_kind(e, 40), 0x7C);
    EXPECT_EQ(link_kind(e, 48), 0x18);
    EXPECT_EQ(link_address(e, 48), entry_address_of(surface[0]));
}

TEST_F(EdgeElements, TwoEdgesJoinACurvesRingAndAThirdIsRefused)
{
    open();
    int32_t surface[2] = {0, 0};
    bare_plane(surface);
    int32_t ring = 0;
    const int32_t curve[2] = {line(&ring), 0};
    // The count is taken before the edges are written, so the check at the end measures what they
    // alone added.
    const int count = use_count(surface[0]);
    int32_t first[2] = {0, 0}, second[2] = {0, 0}, third[2] = {0, 0};
    ASSERT_EQ(edge(surface, curve, first), 0);
    const int e1 = entry_address_of(first[0]);
    // A ring with one member: both of its words lead to the edge, and both of the edge's links
    // lead back.
    EXPECT_EQ(link_address(entry_at(ring), 48), e1);
    EXPECT_EQ(link_address(entry_at(ring), 52), e1);
    EXPECT_EQ(link_address(entry_of(first[0]), 40), ring);
    EXPECT_EQ(link_address(entry_of(first[0]), 44), ring);
    ASSERT_EQ(edge(surface, curve, second, -1), 0);
    const int e2 = entry_address_of(second[0]);
    // With two members the ring can be walked both ways. Forward it goes from word 48 to the first
    // edge, by link 40 to the second, and by link 40 back to the curve. Backward it goes from word
    // 52 to the second, by link 44 to the first, and by link 44 back. Adding the second edge thus
    // also changes the first one's link 40.
    EXPECT_EQ(link_address(entry_at(ring), 48), e1);
    EXPECT_EQ(link_address(entry_at(ring), 52), e2);
    EXPECT_EQ(link_address(entry_of(second[0]), 40), ring);
    EXPECT_EQ(link_address(entry_of(second[0]), 44), e1);
    EXPECT_EQ(link_address(entry_of(first[0]), 40), e2);
    EXPECT_EQ(link_address(entry_of(first[0]), 44), ring);
    for (int a : {40, 44}) EXPECT_EQ(link_kind(entry_of(second[0]), a), 0x7C);
    EXPECT_EQ(edge(surface, curve, third), CATIA_EDGE_RING_FULL);
    EXPECT_EQ(third[0], 0);
    // Two edges were written and a third was refused, so a rise of two shows that the refused one
    // left no use behind.
    EXPECT_EQ(use_count(surface[0]), count + 2);
}

TEST_F(EdgeElements, MateEdgesWithoutACurvePointAtEachOther)
{
    open();
    int32_t surface[2] = {0, 0}, curve[2] = {0, 0};
    bare_plane(surface);
    int32_t a[2] = {0, 0};
    ASSERT_EQ(edge(surface, curve, a), 0);
    // The first edge's number is passed in as the mate and replaced by the new edge's own number.
    int32_t b[2] = {a[0], 0};
    ASSERT_EQ(edge(surface, curve, b, -1), 0);
    ASSERT_NE(b[0], a[0]);
    const int ea = entry_address_of(a[0]), eb = entry_address_of(b[0]);
    // Two edges without a curve form a ring of their own, where the next and the previous member
    // are the same edge.
    for (int at : {40, 44}) {
        EXPECT_EQ(link_address(entry_of(a[0]), at), eb);
        EXPECT_EQ(link_address(entry_of(b[0]), at), ea);
    }
}

TEST_F(EdgeElements, ARingHoldingSomethingElseOrNotPointingBackIsRefused)
{
    open();
    int32_t surface[2] = {0, 0};
    bare_plane(surface);
    int32_t ring = 0;
    const int32_t curve[2] = {line(&ring), 0};
    // The ring's member is the plane's entry: not an edge.
    const int32_t plane_entry = entry_address_of(surface[0]);
    // A link word has its kind in the top byte, here 0x7C, and the entry address in the lower
    // three.
    const uint32_t link = 0x7C000000u | static_cast<uint32_t>(plane_entry);
    ASSERT_EQ(write_host_word_catia(catia_stream(CATIA_T5), "", catia_word_address(ring, 48), link),
              0);
    ASSERT_EQ(write_host_word_catia(catia_stream(CATIA_T5), "", catia_word_address(ring, 52), link),
              0);
    int32_t slots[2] = {0, 0};
    EXPECT_EQ(edge(surface, curve, slots), CATIA_EDGE_RING_NOT_EDGE);
    // An edge member whose links lead elsewhere.
    int32_t loose[2] = {0, 0};
    const int32_t none[2] = {0, 0};
    // An edge written without a curve points at itself. Hooked into the ring by hand, it passes as
    // an edge but does not lead back to the curve.
    ASSERT_EQ(edge(surface, none, loose), 0);
    const uint32_t to_edge = 0x7C000000u | static_cast<uint32_t>(entry_address_of(loose[0]));
    write_host_word_catia(catia_stream(CATIA_T5), "", catia_word_address(ring, 48), to_edge);
    write_host_word_catia(catia_stream(CATIA_T5), "", catia_word_address(ring, 52), to_edge);
    EXPECT_EQ(edge(surface, curve, slots), CATIA_EDGE_RING_BROKEN);
}

TEST_F(EdgeElements, SolideModeThreeWritesOnlyTheSolidCopy)
{
    open();
    // The mode is set before the plane is written, because the solid edge links to the plane's
    // solid copy, which has to exist by then.
    catia_write_settings.solid_mode = 3;
    int32_t surface[2] = {0, 0}, curve[2] = {0, 0};
    bare_plane(surface);
    ASSERT_GT(surface[1], 0);
    // The 7 is a marker: it must survive, since this mode leaves the ordinary slot alone.
    int32_t slots[2] = {7, 0};
    const int32_t expected = catia_output_model.t3_counter;
    ASSERT_EQ(edge(surface, curve, slots), 0);
    EXPECT_EQ(slots[0], 7);
    EXPECT_EQ(slots[1], expected);
    const Bytes e = entry_of(slots[1]);
    EXPECT_EQ(e[12], 103);
    EXPECT_EQ(e[13], 127);
    // The edge is written after the plane, so its address is the last one in the list.
    EXPECT_EQ(list_entries(CATIA_LIST_SOLIDE).back(), entry_address_of(slots[1]));
}

TEST_F(EdgeElements, SolideModeTwoWritesBothCopiesTheOrdinaryOneUnshown)
{
    open();
    catia_write_settings.solid_mode = 2;
    int32_t surface[2] = {0, 0}, curve[2] = {0, 0};
    bare_plane(surface);
    int32_t slots[2] = {0, 0};
    ASSERT_EQ(edge(surface, curve, slots), 0);
    ASSERT_GT(slots[0], 0);
    ASSERT_GT(slots[1], slots[0]);
    // This is 0x23, the shown edge's 0x67 without the bits 0x44, which are also the ones clear in
    // a hidden volume.
    EXPECT_EQ(entry_of(slots[0])[12], 1 + 0x22);
    // The copies stay among themselves: the solid edge links to the solid plane, not to the
    // ordinary one.
    EXPECT_EQ(link_address(entry_of(slots[1]), 48), entry_address_of(surface[1]));
}

TEST_F(EdgeElements, AnEdgeWithoutSegmentsIsNotWritten)
{
    open();
    int32_t surface[2] = {0, 0}, curve[2] = {0, 0}, slots[2] = {0, 0};
    bare_plane(surface);
    uv = uv_segment({0, 0}, {1, 0});
    // A degree of zero leaves no segment to encode. Both counters must stand still, so neither a
    // record nor an entry is left behind.
    uv->degree = 0;
    const int32_t t3 = catia_output_model.t3_counter, t5 = catia_output_model.t5_counter;
    EXPECT_EQ(edge(surface, curve, slots), CATIA_EDGE_NO_SEGMENTS);
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    EXPECT_EQ(catia_output_model.t5_counter, t5);
    EXPECT_EQ(slots[0], 0);
}

TEST_F(EdgeElements, AReversedEdgeIsEncodedReversedAndTheFacesCurveKept)
{
    open();
    int32_t surface[2] = {0, 0}, curve[2] = {0, 0}, slots[2] = {0, 0};
    bare_plane(surface);
    uv = uv_segment({0.25, 0.5}, {0.75, 0.5});
    // The range 3 to 4 shows up any shift of the knots to zero, which a range from 0 to 1 would
    // hide.
    uv->knots[0] = 3.0, uv->knots[1] = 4.0; // a range not from 0: kept as it is
    ASSERT_EQ(edge(surface, curve, slots, -1), 0);
    const Bytes r = record_at(slots[0]);
    // The segment from byte 64 (after the segment count), its u coefficients after its head.
    EXPECT_DOUBLE_EQ(be_double(r, 64 + 16), 0.75);
    EXPECT_DOUBLE_EQ(be_double(r, 64 + 24), -0.5);
    // The face still needs its curve in the original sense, so the reversal must not show in the
    // caller's points or knots.
    EXPECT_EQ(uv->points[0], 0.25);
    EXPECT_EQ(uv->knots[0], 3.0);
    EXPECT_EQ(uv->knots[1], 4.0);
}

} // namespace
