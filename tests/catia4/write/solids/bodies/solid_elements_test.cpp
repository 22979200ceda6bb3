// Solid elements: the result nodes over the bodies, the volume or exact
// primitive, the *SOL element and the links between them.
#include <gtest/gtest.h>

#include "catia4/write/model/file_ops.h"
#include "catia4/write/solids/bodies/solid_elements.h"
#include "tests/catia4/write/elements/element_test_support.h"
#include "tests/catia4/write/solids/bodies/fixed_clock.h"

namespace {

using namespace element_test;

constexpr int VOLUME_TYPE = 7, BODY_TYPE = 8; // any element serves as a link target

// Each test opens a model through start, notes the element counter, calls the writer and walks the
// records it appended. That works because the records lie one after the other with the solid's own
// last, so next_element leads from the first node to the solid.
class SolidElements : public ElementTest {
protected:
    Fixed_Clock clock;
    int shell_faces[2] = {6, 0};
    Catia_Solid_Element_Input in;
    void SetUp() override
    {
        ElementTest::SetUp();
        in.shape.shells = 1;
        in.shape.shell_faces = shell_faces;
        in.shape.faces = 6;
        // The sizes come from these corners: 4 - 1e-40 rounds to 4 in x, and 5 - 2 gives 3 in z.
        // The tiny minimum tests the narrowing to single precision.
        in.shape.box = Box3{{1e-40, -1, 2}, {4, 1, 5}};
    }
    void TearDown() override
    {
        catia_write_settings.solid_mode = CATIA_SOLID_MODE_OFF;
        ElementTest::TearDown();
    }
    // Opens a model and writes the volume and bodies the mode has.
    void start(int mode, bool mainframe = false)
    {
        // The model has to be open before append_element can add to it. Mode 2 gets a volume and
        // one body, mode 3 two bodies and no new volume.
        open(mainframe);
        catia_write_settings.solid_mode = mode;
        if (mode == 2) in.volume = append_element(VOLUME_TYPE, 4);
        in.body1 = append_element(BODY_TYPE, 4);
        if (mode == 3) in.body2 = append_element(BODY_TYPE, 4);
    }
    static int32_t address_of(int32_t element)
    {
        // The first word of a record is the address by which Index entries refer to the element;
        // it is not the element number.
        return static_cast<int32_t>(be32(record_at(element), 0));
    }
    static uint32_t link(int kind, int32_t element)
    {
        // The kind takes the top byte and the address the lower 24 bits: kind 0x7A with address
        // 0x123 gives 0x7A000123. A longer address would run into the kind.
        return (uint32_t(kind) << 24) | uint32_t(address_of(element));
    }
    // The element whose record follows the one at `element`.
    static int32_t next_element(int32_t element)
    {
        // Record lengths are in units of 8 bytes, and element numbers advance by the same unit. A
        // record of 2 units at element 20 is followed by element 22.
        return element + static_cast<int32_t>(be32(record_at(element), 4));
    }
    // Gives the byte offset of a sub-record's 8-byte header, counting sub-records from 1. The walk
    // starts behind the 16-byte record header and adds up the lengths. With units 13, 5 and 13 in
    // front, the fourth starts at 16 + 8 * 31 = 264 and its data at 272. The number must not
    // exceed the sub-records present, or the walk takes other bytes for lengths.
    static int sub_at(const Bytes& r, int number)
    {
        size_t at = 16;
        for (int i = 1; i < number; ++i) at += 8 * be32(r, at + 4);
        return static_cast<int>(at);
    }
};

TEST_F(SolidElements, SolidvWritesNodePrimitiveAndSolidLinkedBothWays)
{
    start(2);
    // To be read before the write: the counter holds the number that the next element, here the
    // node, will take.
    const int32_t node = catia_output_model.t3_counter;
    int32_t solid = 0;
    ASSERT_EQ(write_solid_element_catia(in, &solid), 0);
    const int32_t primitive = next_element(node);
    EXPECT_EQ(next_element(primitive), solid);

    const Bytes n = entry_of(node);
    EXPECT_EQ(be32(record_at(node), 4), 2u); // 16 bytes, no sub-records
    EXPECT_EQ(be16(record_at(node), 10), 0);
    EXPECT_EQ(be16(n, 0), 7);
    EXPECT_EQ(n[4], 254);
    EXPECT_EQ(n[5], 1);
    EXPECT_EQ(be16(n, 12), 0x6700);
    EXPECT_EQ(be16(n, 32), 3);
    EXPECT_EQ(be32(n, 40), link(0x7A, solid)); // both back links to the solid
    EXPECT_EQ(be32(n, 44), link(0x7A, solid));
    EXPECT_EQ(be32(n, 48), link(0x16, in.body1));

    const Bytes p = entry_of(primitive);
    EXPECT_EQ(be16(p, 0), 6);
    EXPECT_EQ(p[4], 255);
    EXPECT_EQ(p[5], 16);
    // The volume is linked by its bare address, with no kind byte on top.
    EXPECT_EQ(be32(p, 40), uint32_t(address_of(in.volume)));
    // Byte 34 counts the links that point at an element; here the primitive's is the one counted.
    EXPECT_EQ(be16(entry_of(in.volume), 34), 1);
    EXPECT_EQ(be16(p, 34), 1); // the solid's link
    const Bytes pr = record_at(primitive);
    EXPECT_EQ(be16(pr, 8), 0x8001);
    ASSERT_EQ(be16(pr, 10), 5);
    const std::vector<Subrecord> subs = subrecords(pr);
    const int kinds[5] = {2, 14, 34, 3, 172}, units[5] = {13, 5, 13, 8, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(subs[i].kind, kinds[i]) << i;
        EXPECT_EQ(subs[i].units, units[i]) << i;
    }
    const int box = sub_at(pr, 4) + 8;
    EXPECT_EQ(be16(pr, box + 6), 3);
    EXPECT_EQ(be32(pr, box + 8), 0u); // 1e-40 is below the smallest normal single
    EXPECT_EQ(be_single(pr, box + 12), -1.0f);
    EXPECT_EQ(be_single(pr, box + 20), 4.0f); // size in x
    EXPECT_EQ(be_single(pr, box + 52), 3.0f); // size in z
    const int scale = sub_at(pr, 5) + 8;
    EXPECT_EQ(be16(pr, scale + 2), 259);
    EXPECT_EQ(be_single(pr, scale + 12), 1000.0f);

    const Bytes s = entry_of(solid);
    EXPECT_EQ(s[4], 17);
    EXPECT_EQ(s[5], 0);
    // Word 40 names the next member of a ring and word 44 the one before. With a single node, both
    // neighbours of the solid are that node, and both of the node's are the solid.
    EXPECT_EQ(be32(s, 40), link(0x7A, node));
    EXPECT_EQ(be32(s, 44), link(0x7A, node));
    EXPECT_EQ(be32(s, 48), link(0x06, primitive));
    const Bytes sr = record_at(solid);
    EXPECT_EQ(be32(sr, 4), 17u); // 128 + 8
    EXPECT_EQ(be16(sr, 10), 4);
    EXPECT_EQ(text(sr, 24, 8), "*SOL1   ");
    const int node_body = sub_at(sr, 2) + 8;
    EXPECT_EQ(be16(sr, node_body + 8), 91);
    const int stamp = sub_at(sr, 3) + 8;
    EXPECT_EQ(be16(sr, stamp + 6), 0x3C00);
    EXPECT_EQ(text(sr, stamp + 8, 16), "2026.35209.05.07");
    const int display = sub_at(sr, 4) + 8;
    EXPECT_EQ(be_double(sr, display + 16), 100000.0);
    EXPECT_EQ(be_single(sr, display + 28), 0.7f);
}

TEST_F(SolidElements, ShellTableGrowsWithEveryOtherShell)
{
    struct Case {
        int shells, units;
    } cases[] = {{1, 5}, {2, 6}, {3, 6}, {4, 7}};
    // The face counts start at byte 34 of the sub-record and take 4 bytes per shell, and the
    // length is rounded up to 8 bytes. One shell ends at 38 and needs 5 units, two end at 42 and
    // three at 46, both 6 units, and four end at 50 and need 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shells);
        int faces[4] = {1, 2, 3, 4};
        in.shape.shells = c.shells;
        in.shape.shell_faces = faces;
        start(2);
        const int32_t node = catia_output_model.t3_counter;
        int32_t solid = 0;
        ASSERT_EQ(write_solid_element_catia(in, &solid), 0);
        const int32_t primitive = next_element(node);
        const Bytes pr = record_at(primitive);
        const int at = sub_at(pr, 2);
        EXPECT_EQ(be32(pr, at + 4), uint32_t(c.units));
        EXPECT_EQ(be16(pr, at + 8), 91);
        EXPECT_EQ(be16(pr, at + 14), 65);
        EXPECT_EQ(be32(pr, at + 20), 65u);
        EXPECT_EQ(be16(pr, at + 32), c.shells);
        for (int i = 0; i < c.shells; ++i) EXPECT_EQ(be16(pr, at + 34 + 4 * i), faces[i]);
        EXPECT_EQ(close_model(), 0);
    }
}

TEST_F(SolidElements, SolideNumbersFacesPerShellAndLinksBothNodes)
{
    int faces[2] = {2, 3};
    in.shape.shells = 2;
    in.shape.shell_faces = faces;
    in.shape.faces = 5;
    start(3);
    // The node over the second body is written first, so the records run node2, node1, primitive,
    // solid.
    const int32_t node2 = catia_output_model.t3_counter;
    int32_t solid = 0;
    ASSERT_EQ(write_solid_element_catia(in, &solid), 0);
    const int32_t node1 = next_element(node2);
    const int32_t primitive = next_element(node1);

    const Bytes r2 = record_at(node2);
    EXPECT_EQ(be32(r2, 4), 4u);
    EXPECT_EQ(be16(r2, 18), 11);
    EXPECT_EQ(be16(r2, 24), 2);
    const Bytes e2 = entry_of(node2);
    EXPECT_EQ(e2[5], 2);
    // With two nodes the ring runs solid, node2, node1 and back to the solid by word 40, and the
    // other way round by word 44.
    EXPECT_EQ(be32(e2, 40), link(0x7A, node1));
    EXPECT_EQ(be32(e2, 44), link(0x7A, solid));
    EXPECT_EQ(be32(e2, 48), link(0x16, in.body2));
    const Bytes e1 = entry_of(node1);
    EXPECT_EQ(be32(e1, 40), link(0x7A, solid));
    EXPECT_EQ(be32(e1, 44), link(0x7A, node2));
    EXPECT_EQ(be32(e1, 48), link(0x16, in.body1));

    const Bytes p = entry_of(primitive);
    EXPECT_EQ(p[5], 46);
    EXPECT_EQ(be16(p, 0), 5);
    const Bytes pr = record_at(primitive);
    ASSERT_EQ(be16(pr, 10), 6);
    const int at = sub_at(pr, 5);
    EXPECT_EQ(be16(pr, at + 2), 196);
    // In 8-byte units: one for each of the 5 faces, 3 for each of the 2 shells, and 3 for the
    // sub-record header and the four leading words.
    EXPECT_EQ(be32(pr, at + 4), uint32_t(5 + 6 + 3));
    // The leading words include the 5 faces and 2 shells. Each shell then gives its face count,
    // twice that count, four words alike in both shells, and a pair per face. Face i of a shell
    // gives i + 2 and i, and i starts at 1 again in the second shell, so its three faces give 3 1,
    // 4 2 and 5 3.
    const uint32_t expected[] = {7, 5, 2,       1,                    //
                                 2, 4, 0x10000, 0, 10, 0, 3, 1, 4, 2, //
                                 3, 6, 0x10000, 0, 10, 0, 3, 1, 4, 2, 5, 3};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(be32(pr, at + 8 + 4 * i), expected[i]) << i;
    const int count = sub_at(pr, 6);
    EXPECT_EQ(be16(pr, count + 2), 224);
    EXPECT_EQ(be16(pr, count + 12), 5);

    const Bytes s = entry_of(solid);
    EXPECT_EQ(be32(s, 40), link(0x7A, node2));
    EXPECT_EQ(be32(s, 44), link(0x7A, node1));
    EXPECT_EQ(be16(record_at(solid), sub_at(record_at(solid), 2) + 16), 130);
}

TEST_F(SolidElements, PendingViewsMakeAFifthSubrecordAndAreCleared)
{
    start(2);
    // Sixteen bytes of data and the 8-byte sub-record header make the 3 extra units expected
    // below.
    catia_pending_views.visibility.assign(16, 0x5A);
    int32_t solid = 0;
    ASSERT_EQ(write_solid_element_catia(in, &solid), 0);
    const Bytes sr = record_at(solid);
    EXPECT_EQ(be16(sr, 10), 5);
    EXPECT_EQ(be32(sr, 4), 17u + 3u);
    EXPECT_EQ(subrecords(sr)[4].kind, 44);
    EXPECT_TRUE(catia_pending_views.visibility.empty());
}

TEST_F(SolidElements, MainframeKeepsTheStampAsciiAndLongIdentifiersFrom10000)
{
    start(2, true);
    // *SOL9999 just fills 8 characters, while *SOL10000 has 9, so the identifier field grows to
    // 16.
    catia_output_model.kind_counters[CATIA_SOLIDS] = 10000;
    int32_t solid = 0;
    ASSERT_EQ(write_solid_element_catia(in, &solid), 0);
    const Bytes sr = record_at(solid);
    EXPECT_EQ(be32(sr, 4), 18u); // 128 + 16
    EXPECT_EQ(ebcdic_text(sr, 24, 16), "*SOL10000       ");
    EXPECT_EQ(text(sr, sub_at(sr, 3) + 16, 16), "2026.35209.05.07");
    EXPECT_EQ(ibm_double(sr, sub_at(sr, 4) + 16), 0.2);
}

// Every length of the records is a millimetre length in model units.
TEST_F(SolidElements, DisplayLengthsAreInModelUnits)
{
    start(2);
    units_factor = 25.4;
    const int32_t node = catia_output_model.t3_counter;
    int32_t solid = 0;
    ASSERT_EQ(write_solid_element_catia(in, &solid), 0);
    const Bytes sr = record_at(solid);
    const int display = sub_at(sr, 4) + 8;
    EXPECT_DOUBLE_EQ(be_double(sr, display + 8), 0.2 / 25.4);
    EXPECT_DOUBLE_EQ(be_double(sr, display + 16), 100000.0 / 25.4);
    const Bytes pr = record_at(next_element(node));
    const int scale = sub_at(pr, 5) + 8;
    // The quotient is taken in double and rounded to single once. Dividing two singles could
    // differ in the last bit and fail this exact comparison.
    EXPECT_EQ(be_single(pr, scale + 8), static_cast<float>(30.0 / 25.4));
    EXPECT_EQ(be_single(pr, scale + 12), static_cast<float>(1000.0 / 25.4));
}

// Any failed word or record of the nodes, the primitive or the solid is
// 1994; in each mode every write and read can fail.
TEST_F(SolidElements, EveryFailedStreamOperationIs1994)
{
    for (const int mode : {2, 3}) {
        for (const Catia_File_Op op : {CATIA_OP_READ, CATIA_OP_WRITE}) {
            // The range may run past the operations a write needs. A fault that is never reached
            // leaves the write successful, and the call count tells the two cases apart.
            for (long n = 1; n <= 14; ++n) {
                SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(op) + " " +
                             std::to_string(n));
                start(mode);
                // Opening the model and adding the link targets may make calls of their own;
                // clearing the counts here lets n count from the writer's first operation.
                reset_catia_file_faults();
                arm_catia_file_fault(op, n);
                int32_t solid = 0;
                const int status = write_solid_element_catia(in, &solid);
                const bool failed = catia_file_faults.calls[op] >= n;
                // The counts are read before this reset clears them, and a fault not yet reached
                // must be gone before close_model, or it could strike there.
                reset_catia_file_faults();
                EXPECT_EQ(status, failed ? 1994 : 0);
                ASSERT_EQ(close_model(), 0);
            }
        }
    }
    start(2);
    arm_catia_file_fault(CATIA_OP_ALLOC, 5); // the identifier, after two records and entries
    int32_t solid = 0;
    EXPECT_EQ(write_solid_element_catia(in, &solid), 1001);
    reset_catia_file_faults();
}

TEST_F(SolidElements, AMissingBodyFailsWithNothingOfTheSolid)
{
    start(2);
    in.body1 = 0;
    const int32_t before = catia_output_model.t3_counter;
    const int ident = catia_output_model.kind_counters[CATIA_SOLIDS];
    // Starts as 7 so that the 0 expected below shows that the writer cleared it.
    int32_t solid = 7;
    EXPECT_EQ(write_solid_element_catia(in, &solid), 1994);
    EXPECT_EQ(solid, 0);
    // Neither counter may move: a refused solid leaves no record behind and uses up no identifier
    // number.
    EXPECT_EQ(catia_output_model.t3_counter, before);
    EXPECT_EQ(catia_output_model.kind_counters[CATIA_SOLIDS], ident);
}

} // namespace
