// Composite curves: their members made elements at the free pointers of the
// blocks, then read one slot each with the composite's id, name and colour.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catia4/read/elements/composite_curves.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/records/composite_members.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/memory/store_memory.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

// A line member: from (t0 d + o) to (t1 d + o).
Catia4Member line_member(Catia4Flavour f)
{
    // Type -10 is a line, with its limits in subrecord 3 and the line itself in subrecord 2. The
    // closing 5 is the member's own colour, chosen unlike the 3 that the tests give the composite.
    return {-10, {{3, model_doubles({0, 1}, f)}, {2, model_doubles({2, 0, 0, 0, 0, 0}, f)}}, {}, 5};
}

// A curve member of one cubic segment, its limits starting with start and end segments.
Catia4Member curve_member(Catia4Flavour f, int start = 1, int end = 1)
{
    // With start and end both 0 the limits cannot be used and the member is not made, which the
    // test of skipped members relies on.
    return {-9,
            {{3, catia4_curve_limits(start, end, 0.0, 1.0, f)},
             {2, catia4_curve_segments({{{0, 3, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 1}}}, f)}},
            {},
            5};
}

// A quarter circle of radius 1 on the plane element of Index pointer `plane`.
Catia4Member arc_member(Catia4Flavour f, uint32_t plane)
{
    // The last value is pi / 2, the end of the quarter turn. The plane is reached through the
    // third link.
    return {-8, {{2, model_doubles({0, 0, 0, 1, 0, 0, 1.5707963267948966}, f)}}, {0, 0, plane}, 5};
}

uint32_t xy_plane(Catia4Builder& b)
{
    // Links hold Index pointers, not the number that adding an element returns, so that number is
    // turned into its entry before it is handed on.
    Catia4Entry e = typed(4);
    return catia4_entry_of(
        b, catia4_add_element(b, e, {{2, model_doubles({0, 1, 0, 0, 0, 1, 0, 0, 0}, b.flavour)}}));
}

std::string tag_of(const GCO_Block& block, int id)
{
    char text[64];
    return get_tag_attribute(block.gco_data, id, text, sizeof text) == 0 ? text : "<none>";
}

} // namespace

class Catia4CompositeTest : public Catia4DriverTest {
protected:
    // The slots made for the composite curve n, in order.
    std::vector<int> slots_of(uint32_t n) const
    {
        // Each member's slot carries the composite's id, so one composite can own several slots.
        // The search starts at 1 to pass over the design.
        std::vector<int> ids;
        for (int i = 1; i < block.num_ents; ++i)
            if (block.gco_data[i].he_id == static_cast<int>(n)) ids.push_back(i);
        return ids;
    }
};

TEST_F(Catia4CompositeTest, MembersBecomeSlotsWithTheCompositesIdNameAndColour)
{
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        SCOPED_TRACE(f);
        Catia4Builder b = catia4_builder(f);
        // The plane has to be in the model before the composite, because the arc needs its Index
        // pointer when it is built.
        const uint32_t plane = xy_plane(b);
        const uint32_t c = catia4_add_composite(
            b, nullptr, 3, {line_member(f), arc_member(f, plane), curve_member(f)}, "CONTOUR", 3);
        capture_all();
        ASSERT_EQ(read_model(b), 0);
        const std::vector<int> ids = slots_of(c);
        ASSERT_EQ(ids.size(), 3u) << take_log();
        const int types[3] = {GCO_STRING, GCO_CONIC, GCO_PCURVE};
        // The first member has the bare name; later ones add their position in the member list,
        // counted from 0.
        const char* tags[3] = {"CONTOUR", "CONTOUR#1", "CONTOUR#2"};
        int first_colour = 0, first_rgb = 0;
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(type_of(&block.gco_data[ids[k]]), types[k]);
            EXPECT_EQ(tag_of(block, ids[k]), tags[k]);
            int source = 0, rgb = 0;
            ASSERT_EQ(get_colour_attribute(block.gco_data, ids[k], &source, &rgb), 0);
            // The slots are compared with the first one and not with fixed numbers, so the test
            // does not depend on the colour table.
            if (k == 0) first_colour = source, first_rgb = rgb;
            EXPECT_EQ(source, first_colour);
            EXPECT_EQ(rgb, first_rgb); // the composite's colour, not the member's
        }
        const std::string log = take_log();
        EXPECT_NE(log.find("line of ccv catia id "), std::string::npos) << log;
        EXPECT_NE(log.find("conic of ccv catia id "), std::string::npos);
        EXPECT_NE(log.find("curve of ccv catia id "), std::string::npos);
        EXPECT_NE(log.find("composite curve catia id " + std::to_string(c) + " ident CONTOUR"),
                  std::string::npos);
        EXPECT_EQ(run_status.read_status, 0);
        // Both flavours are read into the same block, so it is released and the model closed in
        // each pass.
        free_gco_block(&block);
        close_cat_model(0);
    }
}

TEST_F(Catia4CompositeTest, AMemberThatCannotBeMadeIsSkippedAndTheOthersKeepTheirPositions)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Catia4Flavour f = b.flavour;
    // The second member's limits start with two zero fields.
    const uint32_t c = catia4_add_composite(
        b, nullptr, 3, {line_member(f), curve_member(f, 0, 0), curve_member(f)}, "CONTOUR");
    ASSERT_EQ(read_model(b), 0);
    const std::vector<int> ids = slots_of(c);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(tag_of(block, ids[0]), "CONTOUR");
    // The third member is "#2" although it is the second slot, and skipping a member leaves
    // read_status at 0.
    EXPECT_EQ(tag_of(block, ids[1]), "CONTOUR#2");
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Catia4CompositeTest, EachMemberGetsADataRecordAndIndexEntryAtTheFreePointers)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Catia4Flavour f = b.flavour;
    Catia4Member other = line_member(f);
    other.type = -21; // no member kind
    // Four listed, three linked: a line, a curve and an entry of no member kind.
    const uint32_t c =
        catia4_add_composite(b, nullptr, 4, {line_member(f), curve_member(f), other});
    ASSERT_EQ(load_single(b), 0);
    Reader_State_V4& s = reader_state_v4;
    // Pointers count words of 8 bytes from 1, so pointer Q is at byte 8 x (Q - 1). They are noted
    // before the call because the new elements are to start exactly here.
    const int P = s.data_free_pointer, Q = s.index_free_pointer, count0 = s.index_count;
    const int model = 1, jent = static_cast<int>(c);
    int count = 0, ier = 0;
    std::vector<int> ids;
    read_ccv_members_v4(&model, &jent, &count, &ids, &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_EQ(count, 4);
    // The result has one place for each listed member. The entry of no member kind and the fourth,
    // which is listed but not linked, both give -1 and use no room.
    EXPECT_EQ(ids, (std::vector<int>{P, P + 4, -1, -1}));
    // Two elements were made, each taking 4 words of data (32 bytes) and 6 words of Index (48
    // bytes): P + 8 and Q + 12.
    EXPECT_EQ(s.data_free_pointer, P + 8);
    EXPECT_EQ(s.index_free_pointer, Q + 12);
    EXPECT_EQ(s.index_count, count0 + 2);
    // The line member's element: its entry at Q, linking the member through links 10 and 11.
    const unsigned char* e = block_bytes_at_v4(INDEX_BLOCK_V4, 8LL * (Q - 1), 48);
    ASSERT_NE(e, nullptr);
    // The composite's own entry is 48 bytes long, and link 11 is its last 4 bytes, at offset 44.
    // The first of those bytes is not part of the pointer, so only the other three are joined.
    const size_t link11 = (static_cast<size_t>(catia4_entry_of(b, c)) - 1) * 8 + 44;
    const uint32_t first_member =
        (b.index[link11 + 1] << 16) | (b.index[link11 + 2] << 8) | b.index[link11 + 3];
    EXPECT_EQ(e[4], 2);
    EXPECT_EQ(e[5], 0);
    // Bytes 20 to 23 lead to the element's data record, and bytes 36 to 39 repeat the entry's own
    // Index pointer.
    EXPECT_EQ(be_int32_v4(e + 20), P);
    EXPECT_EQ(be_int32_v4(e + 36), Q);
    EXPECT_EQ(e[40], 122);
    EXPECT_EQ(static_cast<uint32_t>((e[41] << 16) | (e[42] << 8) | e[43]), first_member);
    EXPECT_EQ(std::memcmp(e + 40, e + 44, 4), 0);
    // The second entry begins 6 words after the first, at pointer Q + 6, hence byte 8 x (Q + 5).
    const unsigned char* e2 = block_bytes_at_v4(INDEX_BLOCK_V4, 8LL * (Q + 5), 48);
    EXPECT_EQ(e2[4], 3);
    EXPECT_EQ(e2[5], 13);
    // Each element's identifier is eight blanks, and its values are the member's.
    char ident[16] = {};
    int length = 0;
    get_ident(&model, &ids[0], &length, ident, sizeof ident, &ier);
    EXPECT_EQ(std::string(ident, 8), "        ");
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, coldef = 0;
    // The made element is looked up by its data pointer like any other, and its type 3 agrees with
    // byte 4 of the entry above.
    EXPECT_EQ(entity_info(1, ids[1], &ptype, &stype, &lmat, &lay, &sho, &col, &coldef), 0);
    EXPECT_EQ(ptype, 3);
    // Display flags and colour are the member's own bytes.
    EXPECT_EQ(e2[12], 0x84);
    EXPECT_EQ(e2[13], 5);
    // Made again, the members get new elements.
    std::vector<int> again;
    read_ccv_members_v4(&model, &jent, &count, &again, &ier);
    // The earlier elements are not reused: the second call goes on from the moved free pointer, at
    // P + 8 and P + 12.
    EXPECT_EQ(again, (std::vector<int>{P + 8, P + 12, -1, -1}));
}

TEST_F(Catia4CompositeTest, MembersAreWrittenWhereTheDataBlockEndsInsideTheirRecord)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t c = catia4_add_composite(b, nullptr, 1, {line_member(b.flavour)}, "EDGE");
    Catia4Structure s = catia4_structure(b);
    // A member's data record takes 32 bytes, so with 16 bytes left it begins inside the block and
    // ends 16 bytes past it. The write has to extend the block and not just append to it.
    s.sections[1].resize(s.sections[1].size() + 16, 0); // 16 bytes past the free pointer
    catia4_write_file(path, catia4_file_bytes({s}));
    char title[81];
    ASSERT_EQ(open_cat_model(title, path.c_str(), 0, 1), 0);
    // This makes sure the layout is the one wanted before the read. With a free pointer of 11, for
    // example, 80 bytes lie before it and the block is 96 bytes long.
    ASSERT_EQ(get_block_size_v4(DATA_BLOCK_V4), 8 * (reader_state_v4.data_free_pointer - 1) + 16);
    ASSERT_EQ(get_cat_gco(&block), 0);
    ASSERT_EQ(slots_of(c).size(), 1u);
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Catia4CompositeTest, AFailedCompositeLeavesNothingForTheNextElement)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Catia4Flavour f = b.flavour;
    Catia4Member broken = curve_member(f);
    put_be16(broken.subs[1].data, 8 + 2, 0); // its segment of order 0
    // The good line comes first, so it already has a slot, name and colour when the curve fails,
    // and all of that has to be taken back.
    const uint32_t c = catia4_add_composite(b, nullptr, 2, {line_member(f), broken}, "CONTOUR", 3);
    Catia4Entry point = typed(1);
    point.flags = 0x84;
    const uint32_t p = catia4_add_element(b, point, {{2, model_doubles({1, 2, 3}, f)}});
    capture_all();
    // The failure stays with the composite: the read returns 0 and goes on to the point, and only
    // read_status records the error.
    ASSERT_EQ(read_model(b), 0);
    EXPECT_TRUE(slots_of(c).empty());
    EXPECT_EQ(run_status.read_status, 1);
    const std::string log = take_log();
    EXPECT_NE(log.find("Error: in curve read - catia id "), std::string::npos) << log;
    EXPECT_NE(log.find("Error: for catia id " + std::to_string(c) + " ident CONTOUR"),
              std::string::npos);
    // The point takes the slot the line had: with its own attributes only.
    const GCO_Data* s = slot_of(p);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(type_of(s), GCO_POINT);
    // The slot number is the distance from the start of the block. A "CONTOUR" here would be an
    // attribute left over from the line.
    EXPECT_EQ(tag_of(block, static_cast<int>(s - block.gco_data)), "<none>");
    EXPECT_EQ(block.num_ents, 2);
    // Slots past num_ents must be empty up to the end of the block, since the next element made
    // would be put there.
    for (int i = block.num_ents; i < block.max_ents; ++i)
        EXPECT_EQ(block.gco_data[i].header, nullptr);
}

TEST_F(Catia4CompositeTest, MembersStopAtTheEndOfTheRoomGiven)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Catia4Flavour f = b.flavour;
    const uint32_t c = catia4_add_composite(b, nullptr, 2, {line_member(f), line_member(f)}, "TWO");
    ASSERT_EQ(load_single(b), 0);
    GCO_Data slots[3] = {};
    // The slots are made by hand in the empty state: both ids -1 and all pointers null.
    for (GCO_Data& s : slots) s = GCO_Data{-1, -1, nullptr, nullptr, nullptr, nullptr};
    int next = 1;
    // Room for one member only: the composite fails and its first slot is empty again.
    EXPECT_EQ(read_ccv_gco(1, static_cast<int>(c), 0, 3, 'n', &next, slots, 2), -1);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(slots[1].header, nullptr);
    EXPECT_EQ(slots[1].attributes, nullptr);
    // An end of 3 gives slots 1 and 2, and next moves to 3. The usage letter given here has to
    // reach the headers.
    EXPECT_EQ(read_ccv_gco(1, static_cast<int>(c), 0, 3, 'g', &next, slots, 3), 0);
    EXPECT_EQ(next, 3);
    EXPECT_EQ(slots[2].header->usage, 'g');
    // These slots belong to no block, so the entity, header and attributes of each are freed one
    // by one.
    for (int i = 1; i < 3; ++i) {
        free_gco_entity(slots, i);
        gco_free(slots[i].header);
        free_attributes(&slots[i].attributes);
    }
}

TEST_F(Catia4CompositeTest, AMemberWhoseValuesCannotBeReadFailsTheComposite)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Catia4Flavour f = b.flavour;
    Catia4Member hollow = line_member(f);
    // Unlike a member that cannot be made, which is skipped, one whose values cannot be read fails
    // the whole composite, the good line before it included.
    hollow.subs.pop_back(); // limits without the line itself
    const uint32_t c = catia4_add_composite(b, nullptr, 2, {line_member(f), hollow}, "CONTOUR");
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    EXPECT_TRUE(slots_of(c).empty());
    const std::string log = take_log();
    // Either message will do, since the test requires the failure to be reported but not at which
    // step it is noticed.
    EXPECT_TRUE(log.find("Error: in composite curve processing ") != std::string::npos ||
                log.find("Error: in composite curve access ") != std::string::npos)
        << log;
    EXPECT_NE(log.find("  curve "), std::string::npos);
    EXPECT_EQ(run_status.read_status, 1);
}
