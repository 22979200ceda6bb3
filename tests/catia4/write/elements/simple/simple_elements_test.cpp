// Text, plane, CST and axis elements: the bytes of their records and entries
// against hand-worked values.
#include <cmath>
#include <cstring>

#include "catia4/write/elements/simple/axis_elements.h"
#include "catia4/write/elements/simple/cst_elements.h"
#include "catia4/write/elements/simple/plane_elements.h"
#include "catia4/write/elements/simple/text_elements.h"
#include "catia4/write/font_table.h"
#include "catia4/write/write_keywords.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/structure_records.h"
#include "gco/store/surface_records.h"
#include "tests/catia4/write/elements/element_test_support.h"

namespace {

using namespace element_test;

class TextElements : public ElementTest {
protected:
    void TearDown() override
    {
        // The switch is global and two tests turn it on, so it is put back here rather than in the
        // test bodies: TearDown also runs when an ASSERT leaves a test early.
        catia_write_run_environment.use_text_angle = false;
        ElementTest::TearDown();
    }
};
using PlaneElements = ElementTest;
using CstElements = ElementTest;
using AxisElements = ElementTest;

// Goes through unsigned char so that a byte above 127 keeps its code: \x8E becomes 142, where a
// signed char would give -114.
std::vector<int32_t> codes(const char* s)
{
    std::vector<int32_t> out;
    for (const char* p = s; *p != 0; ++p) out.push_back(static_cast<unsigned char>(*p));
    return out;
}

// A text slot of the lines, identity orientation.
struct Text_Slot {
    GCO_Header header{};
    GCO_Text text{};
    // Owns the character codes that the entries of lines point into, so it has to live as long as
    // the slot is in use.
    std::vector<std::vector<int32_t>> chars;
    std::vector<Text_Line> lines;
    GCO_Data slot{};
    Text_Slot(std::initializer_list<const char*> texts, double height, double spacing,
              double angle = 0.0)
    {
        for (const char* t : texts) chars.push_back(codes(t));
        // Runs only after chars is complete, so no later push_back can disturb the pointers taken
        // here. An empty text becomes a line of length 0 with a null pointer, the input the
        // empty-line test relies on.
        for (auto& c : chars)
            lines.push_back({static_cast<int32_t>(c.size()), c.empty() ? nullptr : c.data()});
        header.entity_type = GCO_TEXT;
        header.realm = 'm';
        text.record_type = GCO_TEXT;
        text.nlines = static_cast<int32_t>(lines.size());
        text.string = lines.data();
        text.params.height = height;
        text.params.line_spacing = spacing;
        text.params.base_angle = angle;
        for (int i = 0; i < 3; ++i) text.orient.m[i][i] = 1.0;
        // The slot points at members of this same object. Keep the Text_Slot where it was built
        // while a writer uses the slot; a copy's slot would still refer to the source object.
        slot.header = &header;
        slot.entity = &text;
    }
};

// The text sub-record (the last) of an element's record.
Subrecord text_subrecord(const Bytes& r)
{
    // The data member is the offset of the payload within the record. The sub-record's own 8-byte
    // head lies just before it, which is why tests subtract 8 to count offsets from the head. A
    // record without sub-records gives a value-initialised result instead of a read past the end.
    const std::vector<Subrecord> subs = subrecords(r);
    return subs.empty() ? Subrecord{} : subs.back();
}

// The pitch is height times line spacing, 5.0 * 1.5 = 7.5. From origin (1, 2, 3) the second line
// therefore lies at (1, -5.5, 3) for 0 degrees and at (8.5, 2, 3) for 90 degrees. Each line
// becomes an element of its own, so two lines give a count of 2.
TEST_F(TextElements, LinesLiePitchApartAlongTheAdvanceOfTheBaseAngle)
{
    open();
    struct Case {
        double angle; // degrees
        Vec3 d;       // the advance direction
    };
    const Case cases[] = {{0.0, {0.0, -1.0, 0.0}}, {90.0, {1.0, 0.0, 0.0}}};
    for (const Case& c : cases) {
        Text_Slot t({"AB", "CD"}, 5.0, 1.5, c.angle);
        t.text.origin = {1.0, 2.0, 3.0};
        int count = 0;
        std::vector<int32_t> elements;
        ASSERT_EQ(wr_txt_catia(0, &t.slot, &count, &elements), 0);
        ASSERT_EQ(count, 2);
        const Bytes first = record_at(elements[0]), second = record_at(elements[1]);
        // The position starts 8 bytes into the payload, which is 16 bytes from the sub-record's
        // head, the same place the dimension test reads as at + 16.
        const size_t p0 = text_subrecord(first).data + 8, p1 = text_subrecord(second).data + 8;
        const double expect[2][3] = {{1, 2, 3},
                                     {1 + 7.5 * c.d.x, 2 + 7.5 * c.d.y, 3 + 7.5 * c.d.z}};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(be_double(first, p0 + 8 * k), expect[0][k], 1e-12) << c.angle;
            EXPECT_NEAR(be_double(second, p1 + 8 * k), expect[1][k], 1e-12) << c.angle;
            // The point values are the position too.
            EXPECT_NEAR(be_double(second, 40 + 8 * k), expect[1][k], 1e-12);
        }
    }
}

// The characters start 48 bytes from the head and are padded to whole 8-byte units: 1 or 8
// characters give 48 + 8 = 56 bytes and 9 give 48 + 16 = 64. The angle block adds 64 more, made of
// 8 leading bytes, an 8-byte set name and six doubles, so 8 characters take 48 + 8 + 64 = 120.
TEST_F(TextElements, TheSubrecordHoldsSizeCountAndMappedCharacters)
{
    open();
    struct Case {
        const char* line;
        bool angle;
        size_t bytes; // the text sub-record
        const char* stored;
    };
    const Case cases[] = {
        {"A", false, 56, "A"},
        {"ABCDEFGH", false, 56, "ABCDEFGH"},
        {"ABCDEFGHI", false, 64, "ABCDEFGHI"},
        {"a^\x8E", false, 56, "a?~"}, // '^' is not in "DSUS", code 142 sits at 126
        {"ABCDEFGH", true, 120, "ABCDEFGH"},
    };
    for (const Case& c : cases) {
        // Set on each pass, because the last case needs the block and the earlier ones must be
        // written without it.
        catia_write_run_environment.use_text_angle = c.angle;
        // The height 7.9 is deliberately not whole: with the angle block the stored size value is
        // 7, so the fraction is dropped and not rounded. The base angle of a GCO_TEXT is in
        // degrees.
        Text_Slot t({c.line}, 7.9, 1.0, 30.0);
        int count = 0;
        std::vector<int32_t> elements;
        ASSERT_EQ(wr_txt_catia(0, &t.slot, &count, &elements), 0);
        const Bytes r = record_at(elements[0]);
        const Subrecord s = text_subrecord(r);
        const size_t at = s.data - 8;
        ASSERT_EQ(s.kind, 4) << c.line;
        EXPECT_EQ(size_t(s.units) * 8, c.bytes) << c.line;
        EXPECT_EQ(be16(r, at + 8), 1);
        // This length leaves out the 8-byte head: a 56-byte sub-record has 7 units and stores 6.
        EXPECT_EQ(be16(r, at + 10), s.units - 1);
        EXPECT_EQ(r[at + 12], 0x67);
        EXPECT_EQ(r[at + 14], 2);
        const size_t n = std::strlen(c.stored);
        EXPECT_EQ(be32(r, at + 40), n);
        EXPECT_EQ(text(r, at + 48, n), c.stored) << c.line;
        // The word at offset 4 is the length of the whole record in 8-byte units, and the halfword
        // at offset 10 is the number of its sub-records. Both must agree with what was really
        // written, or a reader would step wrongly through the record.
        EXPECT_EQ(be32(r, 4) * 8, r.size());
        EXPECT_EQ(be16(r, 10), int(subrecords(r).size()));
        if (!c.angle) {
            EXPECT_EQ(r[at + 15], 16) << "size value 2";
            // Zero here although the text has a base angle of 30: without the angle block the
            // angle is not stored in this word.
            EXPECT_EQ(be32(r, at + 44), 0u);
            continue;
        }
        // One line with the angle block: the whole height is the size value.
        EXPECT_EQ(r[at + 15], 7 * 8);
        EXPECT_EQ(be16(r, at + 46), 30);
        // The block follows the padded characters. Both angle cases hold at most 8 characters,
        // hence the single 8-byte unit after offset 48.
        const size_t tail = at + 48 + 8;
        // The third byte repeats the whole height, 7 here; the dimension test finds its 60 in the
        // same place.
        EXPECT_EQ(Bytes(r.begin() + long(tail), r.begin() + long(tail + 8)),
                  (Bytes{0, 16, 7, 1, 0, 0, 2, 0}));
        EXPECT_EQ(text(r, tail + 8, 8), "DSDC    ");
        EXPECT_EQ(be_double(r, tail + 16), 1.0);      // orient row 0
        // The rows are stored one after the other, three doubles each, so 32 bytes in is the fifth
        // value: row 1, second column.
        EXPECT_EQ(be_double(r, tail + 16 + 32), 1.0); // row 1, second value
    }
}

// Reaches the same writer through a dimension, whose text hangs three levels down: dimension,
// character block, subtext, string. The quarter turn makes a placed origin differ from the block's
// own, so the check can tell which of the two was written.
TEST_F(TextElements, ADimensionTextWithTheAngleBlockKeepsItsOwnOriginAndRows)
{
    open();
    catia_write_run_environment.use_text_angle = true;
    std::vector<int32_t> chars = codes("AB");
    GCO_Char_String str{2, chars.data()};
    GCO_Dim2_Subtext sub{};
    sub.string = &str;
    sub.params.height = 300.0; // from 256 on: 60
    sub.params.line_spacing = 1.0;
    GCO_Dim2_Subtext* subs[1] = {&sub};
    Gco_char_block2 block{};
    block.nlines = 1;
    block.nstxt = 1;
    block.stxt = subs;
    block.origin = {4, 5, 6};
    // In radians, unlike the degrees of a GCO_TEXT. 0.5 rad is 28.65 degrees, and the fraction is
    // dropped to give the 28 expected below.
    block.params.base_angle = 0.5;
    // Turned a quarter about z: the origin would be placed at (-5, 4, 6).
    block.orient.m[0][1] = -1;
    block.orient.m[1][0] = 1;
    block.orient.m[2][2] = 1;
    Gco_char_block2* blocks[1] = {&block};
    GCO_Dimension2 dim{};
    dim.record_type = GCO_DIMENSION2;
    dim.ntext = 1;
    dim.text = blocks;
    GCO_Header h{};
    h.entity_type = GCO_DIMENSION2;
    GCO_Data slot{};
    slot.header = &h;
    slot.entity = &dim;
    int count = 0;
    std::vector<int32_t> elements;
    ASSERT_EQ(wr_txt_catia(0, &slot, &count, &elements), 0);
    ASSERT_EQ(count, 1);
    const Bytes r = record_at(elements[0]);
    const size_t at = text_subrecord(r).data - 8;
    EXPECT_EQ(be_double(r, at + 16), 4.0) << "the block's origin, not placed";
    EXPECT_EQ(be_double(r, at + 24), 5.0);
    // The size value times 8 does not fit one byte: 60 * 8 = 480, whose low byte is 224. The
    // earlier 7 * 8 = 56 needs no mask.
    EXPECT_EQ(r[at + 15], (60 * 8) & 0xFF);
    EXPECT_EQ(be16(r, at + 46), 28) << "0.5 rad in whole degrees";
    const size_t tail = at + 48 + 8;
    EXPECT_EQ(r[tail + 2], 60);
    EXPECT_EQ(be_double(r, tail + 16 + 8), -1.0) << "row 0: 0, -1, 0";
    EXPECT_EQ(be_double(r, tail + 16 + 24), 1.0) << "row 1: 1, 0, 0";
}

// A skipped line is not a failure: the call still returns 0, and the line keeps its place in the
// output with element 0. Count and indexes thus go on matching the input lines, and callers must
// test an element for 0 before they look up its record.
TEST_F(TextElements, EmptyLinesAreSkippedWithTheWarningAndLongLinesCut)
{
    open();
    std::string longest(300, 'A');
    Text_Slot t({"AB", "", longest.c_str()}, 1.0, 1.0);
    int count = 0;
    std::vector<int32_t> elements;
    ASSERT_EQ(wr_txt_catia(0, &t.slot, &count, &elements), 0);
    ASSERT_EQ(count, 3);
    EXPECT_GT(elements[0], 0);
    EXPECT_EQ(elements[1], 0);
    ASSERT_GT(elements[2], 0);
    const Bytes r = record_at(elements[2]);
    // The character count sits 40 bytes from the head. The 300 characters given are stored as 256.
    EXPECT_EQ(be32(r, text_subrecord(r).data - 8 + 40), 256u);
    const std::string log = captured();
    EXPECT_NE(log.find("Warning text entity with 0 characters but NULL pointer not created"),
              std::string::npos);
    EXPECT_NE(log.find("cut to 256"), std::string::npos);
}

TEST_F(TextElements, ACodeThatDsusLacksIsAQuestionMark)
{
    open();
    // 157 is held by "DSIS" (position 97) but not by "DSUS", the 3D texts' set.
    Text_Slot t({"A\x9D"}, 1.0, 1.0);
    int count = 0;
    std::vector<int32_t> elements;
    ASSERT_EQ(wr_txt_catia(0, &t.slot, &count, &elements), 0);
    const Bytes r = record_at(elements[0]);
    // Counted from the payload, the characters start at 40, that is 48 from the head. The unknown
    // code is replaced and not dropped, so the text keeps its length of 2.
    EXPECT_EQ(text(r, text_subrecord(r).data + 40, 2), "A?");
}

// The lookup returns 0 when the code is found and -1 when not, and sets the position to 0 on a
// miss. Number -1 selects the set by its name; with any other number, as in the case with 3, a
// matching name does not help.
TEST(FontLookup, APositionFromOneUpWinsAndPositionZeroAloneCounts)
{
    struct Case {
        const char* set;
        int kind, number, code;
        int found, position;
    } cases[] = {
        {"DSUS", 6, -1, 'Q', 0, 'Q'}, {"DSUS", 6, -1, 94, -1, 0}, // '^' has no place in "DSUS"
        {"DSUS", 6, -1, 142, 0, 126},                             // the "DSUS" extras
        {"DSUS", 6, -1, 157, -1, 0},  {"DSIS", 6, -1, 157, 0, 97}, {"DSFT", 6, -1, 152, 0, 99},
        {"DSUK", 6, -1, 94, 0, 94},   {"DSSD", 6, -1, 111, 0, 33}, // 33 comes before its own 111
        {"NONE", 6, -1, 'Q', -1, 0},                               // no such set
        {"DSUS", 5, -1, 'Q', -1, 0},                               // another kind
        {"DSUS", 6, 3, 'Q', -1, 0}, // by number: every drafting set is number 0
        {"DSUS", 6, -1, 0, 0, 1},   // code 0: the first empty position from 1
    };
    for (const Case& c : cases) {
        // Starts at -1 so that an expected 0 proves the lookup wrote the position even when it
        // found nothing.
        int position = -1;
        EXPECT_EQ(map_special_char_catia(c.kind, &position, c.number, c.set, c.code), c.found)
            << c.set << " " << c.code;
        EXPECT_EQ(position, c.position) << c.set << " " << c.code;
    }
    // A code held only at position 0 counts as found there; an empty table holds nothing.
    Charset_Entry table[2] = {};
    table[0].kind = 6;
    std::strcpy(table[0].name, "DSUS");
    // Maps every position from 1 to itself. The next two assignments then move 'q' from its own
    // position 113 to position 0, leaving no other place where it could be found.
    for (int p = 1; p < 256; ++p) table[0].map[p] = p;
    table[0].map[0] = 'q';
    table[0].map[static_cast<unsigned char>('q')] = 0;
    // Ends the table. Passing table + 1 starts the search on this end mark, which makes an empty
    // table.
    table[1].number = CATIA_FONT_TABLE_END;
    int position = -1;
    EXPECT_EQ(map_special_char_in_table(table, 6, &position, -1, "DSUS", 'q'), 0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(map_special_char_in_table(table + 1, 6, &position, -1, "DSUS", 'A'), -1);
    EXPECT_EQ(map_special_char_in_table(nullptr, 6, &position, -1, "DSUS", 'A'), -1);
}

// ---------------------------------------------------------------- planes

TEST_F(PlaneElements, TheFrameIsMadeUnitAndSquare)
{
    open();
    GCO_Plane p{};
    p.org = {1, 2, 3};
    p.uvec = {2, 0, 0};
    p.vvec = {1, 1, 0};
    int32_t element[2] = {0, 0};
    ASSERT_EQ(wr_plane_from_gco_catia(&p, element), 0);
    const Bytes r = record_at(element[0]);
    const std::vector<Subrecord> subs = subrecords(r);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(text(r, 24, 8), "*PLN1   ");
    // The values are grouped by coordinate, not by vector: origin, u and v for x, then the same
    // three for y and for z. Reading them as three vectors in a row would mix the frame up.
    const double expect[9] = {1, 1, 0, 2, 0, 1, 3, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(be_double(r, subs[1].data + 8 * i), expect[i], 1e-15);
    const Bytes e = entry_of(element[0]);
    EXPECT_EQ(e.size(), 40u);
    EXPECT_EQ(e[4], 4);
    EXPECT_EQ(e[5], 1) << "boundary shown";
    EXPECT_EQ(e[12], 0x67);
    EXPECT_EQ(e[14], 2);
    // The lists refer to an element by the first word of its record, and a new element is added at
    // the end.
    EXPECT_EQ(list_entries(CATIA_LIST_SET).back(), int32_t(be32(r, 0)));
}

TEST_F(PlaneElements, AFaceBasePlaneHasNoIdentifierAndJoinsListZero)
{
    open();
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    catia_pending_views.visibility.assign(CATIA_VIEW_VISIBILITY_ENTRY, 0);
    // The -1 passed in is what asks for a face base plane; the other tests pass 0 and get an
    // ordinary one. The array is therefore input as well as output.
    int32_t element[2] = {-1, 0};
    int status = -7;
    wr_plane_element_catia(o, u, v, element, &status);
    ASSERT_EQ(status, 0);
    const Bytes r = record_at(element[0]);
    // One sub-record with nine doubles: 72 bytes of values after the first 24 bytes of the record.
    // An identifier would have come before it as a further sub-record.
    EXPECT_EQ(r.size(), 96u);
    EXPECT_EQ(be16(r, 10), 1);
    const Bytes e = entry_of(element[0]);
    EXPECT_EQ(e[5], 24);
    EXPECT_EQ(e[12], 0x41);
    EXPECT_EQ(e[14], 2);
    EXPECT_EQ(catia_output_model.kind_counters[CATIA_PLANES], 1) << "counter untouched";
    EXPECT_EQ(list_entries(CATIA_LIST_MASTER_WORK_SPACE).back(), int32_t(be32(r, 0)));
    // The pending visibility block is left alone, so the next ordinary plane can still take it.
    EXPECT_EQ(catia_pending_views.visibility.size(), size_t(CATIA_VIEW_VISIBILITY_ENTRY));
}

TEST_F(PlaneElements, PlaneIdsAndThePendingVisibilityBlockEndTheRecordOnce)
{
    open();
    catia_write_settings.plane_ids = true;
    catia_write_settings.plane_boundary_type = 2;
    catia_pending_views.visibility.assign(CATIA_VIEW_VISIBILITY_ENTRY, 0);
    const double o[3] = {4, 5, 6}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    int32_t element[2] = {0, 0};
    int status = -7;
    wr_plane_element_catia(o, u, v, element, &status);
    ASSERT_EQ(status, 0);
    const Bytes r = record_at(element[0]);
    const std::vector<Subrecord> subs = subrecords(r);
    // In order: identifier, frame, the origin added by plane_ids, and the visibility block. The
    // origin repeats the frame's point as three adjacent doubles.
    ASSERT_EQ(subs.size(), 4u);
    EXPECT_EQ(subs[2].kind, 4);
    EXPECT_EQ(subs[2].units * 8, 48);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(be_double(r, subs[2].data + 8 + 8 * i), o[i]);
    EXPECT_EQ(subs[3].kind, 44);
    EXPECT_TRUE(catia_pending_views.visibility.empty()) << "consumed";
    EXPECT_EQ(entry_of(element[0])[15], 0x20);
}

// Slot 0 receives the ordinary plane and slot 1 the bare copy: mode 0 writes just the first, mode
// 2 both and mode 3 just the second. The slot that is not written stays 0.
TEST_F(PlaneElements, SolidModesWriteABareCopy)
{
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    struct Case {
        int mode;
        bool ordinary, copy;
    };
    const Case cases[] = {{0, true, false}, {2, true, true}, {3, false, true}};
    for (const Case& c : cases) {
        open();
        catia_write_settings.solid_mode = c.mode;
        int32_t element[2] = {0, 0};
        int status = -7;
        wr_plane_element_catia(o, u, v, element, &status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(element[0] != 0, c.ordinary) << c.mode;
        EXPECT_EQ(element[1] != 0, c.copy) << c.mode;
        if (c.copy) {
            EXPECT_EQ(entry_of(element[1])[5], 24);
        }
        // The fixture is reset by hand so that each case writes into a fresh model. The order
        // matters: the closing SetUp leaves a prepared fixture for the TearDown that the framework
        // runs after the test.
        TearDown();
        SetUp();
    }
}

// ---------------------------------------------------------------- CST

struct Cst_Fixture {
    std::vector<Cst_Point_Block> blocks;
    std::vector<std::vector<Cst_Vector>> vectors;
    std::vector<double> curves;
    GCO_Cst cst{};
    Cst_Fixture(std::initializer_list<int> constraints, int inv_dir = 0)
    {
        vectors.resize(constraints.size());
        // Sized before the loop because each block keeps the address of its element; growing the
        // vector later could move the values.
        curves.resize(constraints.size(), 0.5);
        int p = 0;
        for (int c : constraints) {
            Cst_Point_Block b{};
            b.constraints = static_cast<int16_t>(c);
            // Has a bit above the low byte, so the expected 0xFF shows that only the low byte is
            // stored.
            b.pt_lock_con = 0x1FF;
            b.cst_pt[0] = p + 1.0;
            // The x values count 10, 20 and so on, and the points start at 1.0, 2.0, which lets a
            // test tell from a single double which vector or point was written.
            for (int v = 0; v < cst_vector_count(c); ++v)
                vectors[p].push_back({10.0 * (v + 1), 0.0, 1.0});
            b.cst_vec = vectors[p].empty() ? nullptr : vectors[p].data();
            b.cst_crv = cst_has_curve_value(c) ? &curves[p] : nullptr;
            blocks.push_back(b);
            ++p;
        }
        cst.record_type = GCO_CST;
        cst.num_points = static_cast<int16_t>(blocks.size());
        cst.inv_dir = static_cast<int16_t>(inv_dir);
        // Taken after the loop, since push_back may have moved the blocks until then.
        cst.cst_pt_blk = blocks.data();
    }
};

TEST_F(CstElements, PointHeadersAndBlocksFollowTheConstraintCodes)
{
    struct Case {
        std::initializer_list<int> constraints;
        int inv_dir;
        int units;
        std::vector<int> halfwords; // of the second point header on, by block
    };
    // Runs with both values of the flag given to open. Halfwords and offsets are the same in both,
    // while the doubles are read through model_double instead of be_double.
    for (const bool mvs : {false, true}) {
        open(mvs);
        {
            Cst_Fixture f({0, 0});
            int32_t element = 0;
            ASSERT_EQ(wr_cst_catia(&f.cst, &element), 0);
            const Bytes r = record_at(element);
            const Subrecord s = subrecords(r)[1];
            // One unit for the counts and four for each of the two points make 9, and the
            // sub-record's head makes 10.
            EXPECT_EQ(s.units, 10) << "a 9-unit array";
            const size_t a = s.data;
            EXPECT_EQ(be16(r, a), 1);
            EXPECT_EQ(be16(r, a + 2), 2);
            EXPECT_EQ(be16(r, a + 8), 0x0400);
            EXPECT_EQ(be16(r, a + 12), 0xFF) << "pt_lock_con's low byte";
            EXPECT_EQ(be16(r, a + 14), 0x0300);
            EXPECT_DOUBLE_EQ(model_double(r, a + 16), 1.0);
            // A point header is 32 bytes: 8 bytes of halfwords, then three doubles. The second one
            // therefore starts at 8 + 32 = 40 and its x value at 48.
            EXPECT_EQ(be16(r, a + 40), 0x0400);
            EXPECT_DOUBLE_EQ(model_double(r, a + 48), 2.0);
            const Bytes e = entry_of(element);
            EXPECT_EQ(e[4], 14);
            EXPECT_EQ(e[5], 1);
            EXPECT_EQ(e[14], 2);
        }
        {
            Cst_Fixture f({111, 10}, 1);
            int32_t element = 0;
            ASSERT_EQ(wr_cst_catia(&f.cst, &element), 0);
            const Bytes r = record_at(element);
            const size_t a = subrecords(r)[1].data;
            // The low byte equals the number of blocks that follow the header: 3 here for two
            // vectors and a curve value, 1 for constraint 10 below, and 0 for the plain points
            // above.
            EXPECT_EQ(be16(r, a + 8), 0x0E03);
            size_t b = a + 8 + 32;
            EXPECT_EQ(be16(r, b), 2) << "first vector, inv_dir 1";
            EXPECT_DOUBLE_EQ(model_double(r, b + 8), 10.0);
            b += 32;
            EXPECT_EQ(be16(r, b), 4);
            EXPECT_DOUBLE_EQ(model_double(r, b + 8), 20.0);
            b += 32;
            EXPECT_EQ(be16(r, b), 5);
            EXPECT_EQ(be16(r, b + 4), 1);
            EXPECT_DOUBLE_EQ(model_double(r, b + 8), 0.5);
            // A curve block is just 16 bytes, one group of halfwords and one double, against 32
            // for a vector block.
            b += 16;
            // Constraint 10: only the second vector block, from the first vector.
            EXPECT_EQ(be16(r, b), 0x0801);
            EXPECT_EQ(be16(r, b + 32), 4);
            EXPECT_DOUBLE_EQ(model_double(r, b + 40), 10.0);
            // Head 1, counts 1, the first point 4 + 4 + 4 + 2 = 14 and the second 4 + 4 = 8, which
            // makes 24 units.
            EXPECT_EQ(subrecords(r)[1].units, 1 + 1 + 14 + 8);
        }
        TearDown();
        SetUp();
    }
}

// ---------------------------------------------------------------- axes

TEST_F(AxisElements, HandednessDecidesTheThirdAxisAndTheTypeByte)
{
    struct Case {
        double third_row[3];
        double third[3];
        int byte15;
    };
    const Case cases[] = {{{0, 0, 1}, {0, 0, 1}, 0x20}, {{0, 0, -1}, {0, 0, -1}, 0x30}};
    for (const Case& c : cases) {
        open();
        GCO_Espace s{};
        s.offset = {7, 8, 9};
        s.mapping.m[0][0] = 1;
        s.mapping.m[1][1] = 1;
        for (int i = 0; i < 3; ++i) s.mapping.m[2][i] = c.third_row[i];
        int32_t element = 0;
        wr_axis_catia(&s, &element);
        ASSERT_GT(element, 0);
        const Bytes r = record_at(element);
        EXPECT_EQ(r.size(), size_t(8 + 128));
        EXPECT_EQ(text(r, 24, 8), "*AXI2   ") << "the counter starts at 2";
        // Twelve doubles follow: three axes of 24 bytes each, then the origin. The third axis is
        // thus at 48 and the origin at 72.
        const size_t v = subrecords(r)[1].data;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(be_double(r, v + 48 + 8 * i), c.third[i]);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(be_double(r, v + 72 + 8 * i), 7.0 + i);
        const Bytes e = entry_of(element);
        EXPECT_EQ(e[4], 8);
        EXPECT_EQ(e[15], c.byte15);
        EXPECT_EQ(list_entries(CATIA_LIST_MASTER_WORK_SPACE).back(), int32_t(be32(r, 0)));
        TearDown();
        SetUp();
    }
}

// Rows 0 and 1 both run along x, so their cross product is zero and gives no third direction. The
// result comes from row 2 instead, brought to unit length: (0, 3, 0) is stored as (0, 1, 0).
TEST_F(AxisElements, ParallelRowsKeepTheirOwnThirdRow)
{
    open();
    GCO_Espace s{};
    s.mapping.m[0][0] = 1;
    s.mapping.m[1][0] = 2; // along the first
    s.mapping.m[2][1] = 3;
    int32_t element = 0;
    wr_axis_catia(&s, &element);
    ASSERT_GT(element, 0);
    const Bytes r = record_at(element);
    const size_t v = subrecords(r)[1].data;
    EXPECT_EQ(be_double(r, v + 48), 0.0);
    EXPECT_EQ(be_double(r, v + 56), 1.0);
    EXPECT_EQ(be_double(r, v + 64), 0.0);
}

// The name is padded to the next multiple of 8 above its length: 5 and 7 characters become 8,
// while 8 become 16, because a full unit would leave no room for the blank.
TEST_F(AxisElements, APendingAxisNameTakesAtLeastOneBlank)
{
    struct Case {
        const char* name;
        const char* ident;
    };
    const Case cases[] = {
        {"FRAME", "FRAME   "}, {"SEVEN77", "SEVEN77 "}, {"EIGHT888", "EIGHT888        "}};
    for (const Case& c : cases) {
        open();
        catia_output_model.pending_axis_name = c.name;
        GCO_Espace s{};
        s.mapping.m[0][0] = s.mapping.m[1][1] = s.mapping.m[2][2] = 1;
        int32_t element = 0;
        wr_axis_catia(&s, &element);
        // Cleared by the test itself so that the name does not stay in the global model for
        // whatever is written next.
        catia_output_model.pending_axis_name.clear();
        const Bytes r = record_at(element);
        EXPECT_EQ(text(r, 24, std::strlen(c.ident)), c.ident);
        // The counter goes from 2 to 3 although the identifier came from the pending name and not
        // from the number.
        EXPECT_EQ(catia_output_model.kind_counters[CATIA_AXIS], 3) << "advances anyway";
        TearDown();
        SetUp();
    }
}

} // namespace
