// The element frame as points and lines show it: record and entry bytes,
// identifiers, flavours, solid copies, view blocks and the failures.
#include "catia4/write/elements/wireframe/point_line_elements.h"
#include "tests/catia4/write/elements/element_test_support.h"

namespace {

using namespace element_test;

class PointElements : public ElementTest {};
class LineElements : public ElementTest {};

// Three different coordinates, so a swapped or repeated axis shows in the byte checks. Passed as
// both ends of a line, the same point also gives the line of no length.
const double kPoint[3] = {1.0, 2.0, 3.0};

// Lengths and the two counters run in units of 8 bytes: the 64-byte record moves the T3 counter by
// 8, and the 40-byte entry moves the T5 counter by 5. The element number handed back is the T3
// counter as it stood before the write.
TEST_F(PointElements, APointIsOneRecordOfEightUnitsAndAFiveUnitEntry)
{
    open();
    // The counters are read before the call because the new record and entry take these values as
    // their numbers; after the call both have moved on.
    const int32_t t3 = catia_output_model.t3_counter, t5 = catia_output_model.t5_counter;
    const int32_t number = catia_output_model.record_number;
    int32_t element = 0;
    ASSERT_EQ(wr_point_element_catia(kPoint, &element), 0);
    EXPECT_EQ(element, t3);
    EXPECT_EQ(catia_output_model.t3_counter, t3 + 8);
    EXPECT_EQ(catia_output_model.t5_counter, t5 + 5);

    const Bytes r = record_at(element);
    ASSERT_EQ(r.size(), 64u); // head 16, identifier 16, values 32
    // Record and entry point at each other: the record starts with its entry's number, and the
    // entry holds the element number at byte 20. A change to one side must keep the other in step.
    EXPECT_EQ(be32(r, 0), uint32_t(t5));
    EXPECT_EQ(be32(r, 4), 8u);
    EXPECT_EQ(be16(r, 8), 1);
    // The count of subrecords after the 16-byte head: identifier and values here, and 0 in the
    // bare head of a solid copy.
    EXPECT_EQ(be16(r, 10), 2);
    EXPECT_EQ(be32(r, 12), uint32_t(number));
    EXPECT_EQ(be16(r, 16), 1);
    EXPECT_EQ(be16(r, 18), 1);
    // A subrecord's length counts its own 8-byte head: 8 + 8 characters make 2 units. The values
    // below follow the same rule, 8 + 3 * 8 = 32 bytes or 4 units.
    EXPECT_EQ(be32(r, 20), 2u);
    EXPECT_EQ(text(r, 24, 8), "*PT1    ");
    EXPECT_EQ(be16(r, 32), 2);
    EXPECT_EQ(be16(r, 34), 2);
    EXPECT_EQ(be32(r, 36), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(be_double(r, 40 + 8 * i), kPoint[i]);

    const Bytes e = entry_at(t5);
    ASSERT_EQ(e.size(), 40u);
    // Byte 1 is the entry's own length in units, 5 for 40 bytes; the geometry entry of a line has
    // 7 there for its 56 bytes.
    const int expected[16] = {0, 5, 0, 191, 1, 0, 0, 0, 0, 0, 0, 0, 0x67, 0, 2, 0};
    for (int b = 0; b < 16; ++b) EXPECT_EQ(e[b], expected[b]) << "byte " << b;
    EXPECT_EQ(be32(e, 16), 0x01000008u);
    EXPECT_EQ(be32(e, 20), uint32_t(element));
    // The number of link words that follow byte 40. A point has none and ends at 40 bytes; the two
    // parts of a line have 2 and 4, which gives 48 and 56 bytes.
    EXPECT_EQ(be16(e, 32), 0);
    EXPECT_EQ(be32(e, 36), uint32_t(t5));
    // The set list holds entry numbers, not element numbers, and the newest one comes last.
    EXPECT_EQ(list_entries(CATIA_LIST_SET).back(), t5);
}

TEST_F(PointElements, TheEntryTakesLayerColourAndPointType)
{
    open();
    int status = -1;
    set_layer_catia(12, &status);
    // Colour 7 is stored as 6, one lower, and the 0x80 bit is added to byte 12. With no colour set
    // that bit stays clear, as the plain entry 0x67 of the first test shows.
    catia_output_model.current_colour = 7;
    // The point type goes into the upper half of byte 15: 2 becomes 0x20. A line's type takes the
    // same place, where 3 becomes 0x30.
    catia_write_settings.display_settings.point_type = 2;
    int32_t element = 0;
    ASSERT_EQ(wr_point_element_catia(kPoint, &element), 0);
    const Bytes e = entry_of(element);
    EXPECT_EQ(e[10], 12);
    EXPECT_EQ(e[12], 0x67 | 0x80);
    EXPECT_EQ(e[13], 6);
    EXPECT_EQ(e[15], 0x20);
}

// The identifier is padded with blanks to 8 or 16 characters, and the record grows with it: 16 +
// (8 + 8) + 32 = 64 bytes, or 16 + (8 + 16) + 32 = 72. Generated names change to 16 at counter
// 10000, although "*PT10000" would just fill 8.
TEST_F(PointElements, IdentifierLengthFollowsTheCounterOrTheKeptName)
{
    struct Case {
        int counter;
        const char* kept; // null: none
        bool use_tag;
        const char* ident;
        int record_bytes;
    };
    // The last row is the odd one: without the tag the kept name is not written, yet its length
    // still sets the room, so "*PT3" is padded to 16 characters.
    const Case cases[] = {
        {12, nullptr, true, "*PT12   ", 64},
        {9999, nullptr, true, "*PT9999 ", 64},
        {10000, nullptr, true, "*PT10000        ", 72},
        {3, "NAMED", true, "NAMED   ", 64},
        {3, "A_LONGER_NAME", true, "A_LONGER_NAME   ", 72},
        {3, "A_LONGER_NAME", false, "*PT3            ", 72},
    };
    for (const Case& c : cases) {
        open();
        catia_write_settings.use_tag = c.use_tag;
        catia_output_model.kind_counters[CATIA_POINTS] = c.counter;
        if (c.kept != nullptr) {
            // Name and length are separate fields, so whoever sets a pending name has to set both.
            std::snprintf(catia_output_model.pending_name, sizeof catia_output_model.pending_name,
                          "%s", c.kept);
            catia_output_model.pending_name_length = static_cast<int>(std::strlen(c.kept));
        }
        int32_t element = 0;
        ASSERT_EQ(wr_point_element_catia(kPoint, &element), 0) << c.ident;
        const Bytes r = record_at(element);
        const size_t length = std::strlen(c.ident);
        EXPECT_EQ(r.size(), size_t(c.record_bytes)) << c.ident;
        EXPECT_EQ(be32(r, 20), uint32_t(length / 8 + 1)) << c.ident;
        EXPECT_EQ(text(r, 24, length), c.ident);
        // The counter moves on even when a kept name is used and the number appears nowhere in the
        // record.
        EXPECT_EQ(catia_output_model.kind_counters[CATIA_POINTS], c.counter + 1) << c.ident;
        // The fixture is taken down and set up by hand so that the next case opens a fresh model.
        // The order matters: the framework has already called SetUp before the body and calls
        // TearDown after it, so the pairs stay balanced.
        TearDown();
        SetUp();
    }
}

// Both additions come after the values. The point id block takes 48 bytes, an 8-byte head with 8
// bytes of codes, 24 of coordinates and 8 of zeros; the visibility block takes 24, a head and one
// 16-byte entry.
TEST_F(PointElements, PointIdsAndAPendingVisibilityBlockAddSubrecords)
{
    open();
    catia_write_settings.display_settings.point_ids = true;
    catia_pending_views.visibility.assign(CATIA_VIEW_VISIBILITY_ENTRY, 0);
    catia_pending_views.visibility[1] = 9; // bpln 9
    catia_pending_views.visibility[2] = 1;
    catia_pending_views.visibility[7] = 8;
    int32_t element = 0;
    ASSERT_EQ(wr_point_element_catia(kPoint, &element), 0);
    const Bytes r = record_at(element);
    ASSERT_EQ(r.size(), 64u + 48u + 24u);
    const std::vector<Subrecord> subs = subrecords(r);
    ASSERT_EQ(subs.size(), 4u);
    EXPECT_EQ(subs[2].kind, 4);
    EXPECT_EQ(subs[2].units, 6);
    // The data offset lies past the subrecord's 8-byte head, so the offsets below count from the
    // first byte of content.
    const size_t t = subs[2].data;
    EXPECT_EQ(be16(r, t), 1);
    EXPECT_EQ(be16(r, t + 2), 5);
    EXPECT_EQ(be16(r, t + 4), 0x6700);
    EXPECT_EQ(be16(r, t + 6), 0x0210);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(be_double(r, t + 8 + 8 * i), kPoint[i]);
    for (size_t b = t + 32; b < t + 40; ++b) EXPECT_EQ(r[b], 0);
    EXPECT_EQ(subs[3].kind, 44);
    EXPECT_EQ(subs[3].units, 3);
    EXPECT_EQ(r[subs[3].data + 1], 9);
    // Visibility blocks outlive the element that used them, unlike view trims, which the line
    // writer takes off the pending list.
    EXPECT_EQ(catia_pending_views.visibility.size(), size_t(CATIA_VIEW_VISIBILITY_ENTRY))
        << "the visibility block stays pending";
}

// The flavour changes characters and floating-point values, nothing else: the integers in the
// heads and the whole entry are the same bytes in both files.
TEST_F(PointElements, TheMainframeFlavourStoresEbcdicAndIbmButTheSameEntry)
{
    Bytes entries[2], heads[2];
    for (const bool mvs : {false, true}) {
        open(mvs);
        int32_t element = 0;
        ASSERT_EQ(wr_point_element_catia(kPoint, &element), 0);
        const Bytes r = record_at(element);
        // The first 24 bytes are the record head and the identifier's subrecord head. The cut must
        // stop there, since the text that follows differs between the flavours.
        heads[mvs] = Bytes(r.begin(), r.begin() + 24);
        entries[mvs] = entry_of(element);
        if (mvs) {
            const Bytes ident(r.begin() + 24, r.begin() + 32);
            // "*PT1" and four blanks in EBCDIC, where a blank is 0x40.
            EXPECT_EQ(ident, (Bytes{0x5C, 0xD7, 0xE3, 0xF1, 0x40, 0x40, 0x40, 0x40}));
            // 1.0 as an IBM hexadecimal float: 0x41 is the exponent 1 with a bias of 64, and the
            // fraction 0x10... is 1/16, so the value is 16 * 1/16.
            EXPECT_EQ(Bytes(r.begin() + 40, r.begin() + 44), (Bytes{0x41, 0x10, 0x00, 0x00}));
            for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(ibm_double(r, 40 + 8 * i), kPoint[i]);
        }
        TearDown();
        SetUp();
    }
    EXPECT_EQ(entries[0], entries[1]);
    EXPECT_EQ(heads[0], heads[1]);
}

// A point is written completely or not at all: after a failure the counters, the entry stream, the
// set list and the caller's element number are as before. The identifier counter is the exception,
// since it has moved on as soon as the identifier exists, which leaves a gap in the names.
TEST_F(PointElements, AFailedStepWritesNothingAndGivesItsStatus)
{
    struct Case {
        Catia_File_Op op;
        long call;
        int status;
        int counter_after; // the point counter: advanced once the identifier is made
    };
    // Allocations: identifier, values, record, entry; then the two appends.
    const Case cases[] = {{CATIA_OP_ALLOC, 1, 1001, 1},
                          {CATIA_OP_ALLOC, 2, 1001, 2},
                          {CATIA_OP_ALLOC, 3, 1, 2},
                          {CATIA_OP_ALLOC, 4, 3, 2},
                          {CATIA_OP_WRITE, 1, 4, 2}};
    for (const Case& c : cases) {
        open();
        const int32_t t3 = catia_output_model.t3_counter, t5 = catia_output_model.t5_counter;
        const size_t t5_bytes = stream_bytes(CATIA_T5).size();
        const int listed = catia_output_model.lists[CATIA_LIST_SET].last;
        // Armed after open, so that the call numbers count from the point writer's own first
        // allocation and not from those made while the model is opened.
        arm_catia_file_fault(c.op, c.call);
        // A value the writer would not give, so an untouched output can be told from a written
        // one.
        int32_t element = -5;
        EXPECT_EQ(wr_point_element_catia(kPoint, &element), c.status) << c.call;
        // Disarmed before the streams are read and the next model is opened, so that a leftover
        // fault cannot strike there.
        reset_catia_file_faults();
        EXPECT_EQ(element, -5);
        EXPECT_EQ(catia_output_model.t3_counter, t3);
        EXPECT_EQ(catia_output_model.t5_counter, t5);
        EXPECT_EQ(stream_bytes(CATIA_T5).size(), t5_bytes);
        EXPECT_EQ(catia_output_model.lists[CATIA_LIST_SET].last, listed);
        EXPECT_EQ(catia_output_model.kind_counters[CATIA_POINTS], c.counter_after) << c.call;
        TearDown();
        SetUp();
    }
}

// ---------------------------------------------------------------- lines

TEST_F(LineElements, TheEndNearerTheOriginBecomesTheOrigin)
{
    const double r3 = 1.0 / std::sqrt(3.0);
    struct Case {
        double p[3], q[3];
        double direction[3], origin[3], length;
    };
    // In the first row q lies at the origin and p at distance 10, so the line is turned: it starts
    // at q and runs along +x to p.
    const Case cases[] = {
        {{10, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 10},
        {{0, 0, 0}, {0, 3, 4}, {0, 0.6, 0.8}, {0, 0, 0}, 5},
        // Ends equally far: p stays the origin.
        {{1, 1, 1}, {-1, -1, -1}, {-r3, -r3, -r3}, {1, 1, 1}, 2 * std::sqrt(3.0)},
    };
    for (const Case& c : cases) {
        // The layout is start parameter 0, length, unit direction in 2 to 4, origin in 5 to 7. The
        // origin is one of the given ends unchanged and compared exactly; length and direction go
        // through a root and a division and get a small tolerance.
        double v[8];
        prep_line_element_catia(c.p, c.q, v);
        EXPECT_EQ(v[0], 0.0);
        EXPECT_NEAR(v[1], c.length, 1e-14);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(v[2 + i], c.direction[i], 1e-15);
            EXPECT_EQ(v[5 + i], c.origin[i]);
        }
    }
}

// The two parts find each other through their entries: each entry links to the other's entry
// number, the header's to t5 + 6 and the geometry's back to t5. The distance is 6 because the
// header entry is 48 bytes long.
TEST_F(LineElements, ALineIsAHeaderAndAGeometryPartLinkedBothWays)
{
    open();
    catia_write_settings.display_settings.thickness = 5;
    catia_write_settings.display_settings.line_type = 3;
    const double p[3] = {10, 0, 0}, q[3] = {0, 0, 0};
    const int32_t t5 = catia_output_model.t5_counter;
    int32_t element[2] = {0, -7};
    ASSERT_EQ(wr_line_element_catia(p, q, element), 0);
    // The second slot is for the solid copy and stays untouched when none is written.
    EXPECT_EQ(element[1], -7);
    const Bytes header = record_at(element[0]);
    ASSERT_EQ(header.size(), 8u * (8 / 8 + 3));
    EXPECT_EQ(be16(header, 8), 1);
    EXPECT_EQ(text(header, 24, 8), "*LN1    ");
    const Bytes he = entry_at(t5);
    ASSERT_EQ(he.size(), 48u);
    EXPECT_EQ(he[4], 2);
    EXPECT_EQ(he[12], 0x67);
    EXPECT_EQ(he[14], 5);
    EXPECT_EQ(he[15], 0x30);
    EXPECT_EQ(be16(he, 32), 2);
    EXPECT_EQ(be32(he, 40), 0x7A000000u | uint32_t(t5 + 6));
    EXPECT_EQ(be32(he, 44), 0x7A000000u | uint32_t(t5 + 6));

    // The geometry record follows the header without a gap, so its element number is the header's
    // plus the header's length in units, here 32 / 8 = 4.
    const int32_t geometry = element[0] + static_cast<int32_t>(header.size() / 8);
    const Bytes g = record_at(geometry);
    // 16 bytes of head, 4 units for the parameter range and 7 units for direction and origin: 16 +
    // 32 + 56.
    ASSERT_EQ(g.size(), 104u);
    EXPECT_EQ(be32(g, 0), uint32_t(t5 + 6));
    EXPECT_EQ(g[8], 0);
    EXPECT_EQ(g[9], 2);
    const std::vector<Subrecord> subs = subrecords(g);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[0].kind, 3);
    EXPECT_EQ(subs[0].units, 4);
    EXPECT_EQ(be_double(g, subs[0].data), 0.0);
    EXPECT_EQ(be_double(g, subs[0].data + 8), 10.0);
    EXPECT_EQ(subs[1].kind, 2);
    EXPECT_EQ(subs[1].units, 7);
    // Direction (1, 0, 0), then origin (0, 0, 0): the line was given from (10, 0, 0) to the origin
    // and is stored turned round.
    const double values[6] = {1, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(be_double(g, subs[1].data + 8 * i), values[i]);

    const Bytes ge = entry_at(t5 + 6);
    ASSERT_EQ(ge.size(), 56u);
    const int bytes[16] = {0, 7, 0, 191, 0xF6, 0, 0, 0, 0, 0, 0, 0, 0x67, 0, 2, 0};
    for (int b = 0; b < 16; ++b) EXPECT_EQ(ge[b], bytes[b]) << b;
    EXPECT_EQ(be32(ge, 20), uint32_t(geometry));
    EXPECT_EQ(be16(ge, 32), 4);
    EXPECT_EQ(be32(ge, 40), 0x7A000000u | uint32_t(t5));
    EXPECT_EQ(be32(ge, 44), 0x7A000000u | uint32_t(t5));
    // The last two links carry another top byte and name the geometry entry itself.
    EXPECT_EQ(be32(ge, 48), 0x7C000000u | uint32_t(t5 + 6));
    EXPECT_EQ(be32(ge, 52), 0x7C000000u | uint32_t(t5 + 6));
    const std::vector<int32_t> listed = list_entries(CATIA_LIST_SET);
    // The header has to be listed before its geometry.
    EXPECT_EQ(std::vector<int32_t>(listed.end() - 2, listed.end()),
              (std::vector<int32_t>{t5, t5 + 6}));
}

TEST_F(LineElements, SolidModesWriteTheCopyAfterOrInsteadOfTheLine)
{
    struct Case {
        int mode;
        bool ordinary, copy;
    };
    // Mode 2 writes the line and the copy, 3 the copy alone, -2 the line alone. A part that is
    // written adds two list entries, header and geometry, to the set list or the solid list.
    for (const Case& c : {Case{2, true, true}, Case{3, false, true}, Case{-2, true, false}}) {
        open();
        catia_write_settings.solid_mode = c.mode;
        catia_output_model.current_colour = 4;
        const double p[3] = {0, 0, 0}, q[3] = {0, 0, 7};
        const int solide_before = catia_output_model.lists[CATIA_LIST_SOLIDE].last;
        const int set_before = catia_output_model.lists[CATIA_LIST_SET].last;
        int32_t element[2] = {-7, -7};
        ASSERT_EQ(wr_line_element_catia(p, q, element), 0) << c.mode;
        EXPECT_EQ(element[0] != -7, c.ordinary) << c.mode;
        EXPECT_EQ(element[1] != -7, c.copy) << c.mode;
        EXPECT_EQ(catia_output_model.lists[CATIA_LIST_SET].last - set_before, c.ordinary ? 2 : 0);
        EXPECT_EQ(catia_output_model.lists[CATIA_LIST_SOLIDE].last - solide_before, c.copy ? 2 : 0);
        if (c.ordinary) {
            const Bytes he = entry_of(element[0]);
            // Written unshown while a solid is written; the colour stays.
            EXPECT_EQ(he[12], c.mode > 0 ? 0x01 + 0x22 + 0x80 : 0x67 + 0x80) << c.mode;
            EXPECT_EQ(he[13], 3);
        }
        if (c.copy) {
            const Bytes header = record_at(element[1]);
            EXPECT_EQ(header.size(), 16u) << "a bare head";
            EXPECT_EQ(be16(header, 10), 0);
            const Bytes he = entry_of(element[1]);
            EXPECT_EQ(he[12], 0x67);
            EXPECT_EQ(he[13], 125);
            // The copy has no identifier, so its header is a 2-unit head and the geometry follows
            // at + 2 instead of + 4. Neither of its entries takes the current colour.
            const Bytes g = record_at(element[1] + 2);
            EXPECT_EQ(g[8], 0x80);
            EXPECT_EQ(g[9], 1);
            const Bytes ge = entry_of(element[1] + 2);
            EXPECT_EQ(ge[12], 0x67);
            EXPECT_EQ(ge[13], 0x7F);
        }
        EXPECT_EQ(catia_output_model.kind_counters[CATIA_LINES], 2) << "one identifier per call";
        TearDown();
        SetUp();
    }
}

TEST_F(LineElements, ViewTrimsAreMirroredWithTheLineAndScaledToItsLength)
{
    open();
    // The first trim covers 0.2 to 0.5 of the way from p to q. Turned round that is 1 - 0.5 to 1 -
    // 0.2, and with length 10 it is stored as 5 to 8. The range 0 to 0 stands for the whole line
    // and must stay 0 to 0, neither mirrored nor scaled.
    const Bytes ranged = trim_entry(4, 0.2, 0.5), whole = trim_entry(5, 0.0, 0.0);
    catia_pending_views.trim = ranged;
    catia_pending_views.trim.insert(catia_pending_views.trim.end(), whole.begin(), whole.end());
    const double p[3] = {10, 0, 0}, q[3] = {0, 0, 0}; // q is the origin: the range turns round
    int32_t element[2] = {0, 0};
    ASSERT_EQ(wr_line_element_catia(p, q, element), 0);
    EXPECT_TRUE(catia_pending_views.trim.empty());
    const Bytes g = record_at(element[0] + 4); // after the 4-unit header
    ASSERT_EQ(g.size(), 104u + 8u + 64u);
    const std::vector<Subrecord> subs = subrecords(g);
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_EQ(subs[2].kind, 44);
    // One 8-byte head for both trims of 32 bytes: 72 bytes or 9 units.
    EXPECT_EQ(subs[2].units, 9);
    const size_t t = subs[2].data;
    EXPECT_EQ(be16(g, t), 4);
    EXPECT_DOUBLE_EQ(be_double(g, t + 16), 5.0);
    EXPECT_DOUBLE_EQ(be_double(g, t + 24), 8.0);
    EXPECT_EQ(be_double(g, t + 32 + 16), 0.0);
    EXPECT_EQ(be_double(g, t + 32 + 24), 0.0);
}

TEST_F(LineElements, ALineOfNoLengthIsNotWritten)
{
    open();
    const int32_t t3 = catia_output_model.t3_counter;
    int32_t element[2] = {0, 0};
    // Two equal ends give no direction, so the line is refused with a status of its own before any
    // record number is used.
    EXPECT_EQ(wr_line_element_catia(kPoint, kPoint, element), 100);
    EXPECT_EQ(catia_output_model.t3_counter, t3);
}

TEST_F(LineElements, AFailedGeometryPartLeavesNoHeaderBehind)
{
    // Allocations: identifier, values, header record, header entry, geometry
    // record, geometry entry.
    for (const long call : {5L, 6L}) {
        open();
        const int32_t t3 = catia_output_model.t3_counter, t5 = catia_output_model.t5_counter;
        const int listed = catia_output_model.lists[CATIA_LIST_SET].last;
        arm_catia_file_fault(CATIA_OP_ALLOC, call);
        const double p[3] = {0, 0, 0}, q[3] = {1, 0, 0};
        int32_t element[2] = {0, 0};
        EXPECT_EQ(wr_line_element_catia(p, q, element), call == 5 ? 1 : 3);
        reset_catia_file_faults();
        EXPECT_EQ(catia_output_model.t3_counter, t3);
        EXPECT_EQ(catia_output_model.t5_counter, t5);
        EXPECT_EQ(catia_output_model.lists[CATIA_LIST_SET].last, listed);
        TearDown();
        SetUp();
    }
}

} // namespace
