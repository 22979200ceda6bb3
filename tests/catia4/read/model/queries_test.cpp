// The emulated interface queries.
#include <cmath>
#include <cstdlib>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/walk/element_walk.h"
#include "tests/support/catia4/catia4_read_test_support.h"

// Builds small CATIA V4 files in memory, loads them through the fixture and checks what the query
// routines answer through their output pointers. Most tests add elements with the builder, some
// patch index words by hand to bend a link or an id, and then call load_single before the first
// query. Index pointers count 8-byte units from 1, so the word at byte 20 of an entry is its data
// id, byte 28 its ring link and byte 44 its link 11. The queries share reader state such as the
// current plane, the set being read and the environment flags, so the order of calls matters where
// a test changes them.
TEST_F(Catia4ReadTest, ElementSearchWalksTheRingThenEnds)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t point = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    catia4_add_element(b, typed(24, 1), {{2, Bytes(8, 0)}}); // negative code: never returned
    const uint32_t line = catia4_add_element(b, typed(2), {{3, Bytes(16, 0)}, {2, Bytes(48, 0)}});
    catia4_add_element(b, typed(4, 24), {{2, Bytes(72, 0)}}); // passed over
    const uint32_t plane = catia4_add_element(b, typed(4), {{2, Bytes(72, 0)}});
    ASSERT_EQ(load_single(b), 0);
    std::vector<int> seen;
    int after = 0, found = 0, end = 0, ier = 0;
    const int none = 0;
    // Ten rounds are more than the four calls this ring needs, so a search that fails to end stops
    // the loop instead of hanging the test. The end flag is tested before the status, which is why
    // both are checked again after the loop.
    for (int i = 0; i < 10; ++i) {
        gisetl(&model1, &none, nullptr, nullptr, &after, &found, &end, &ier);
        if (end) break;
        ASSERT_EQ(ier, 0);
        seen.push_back(found);
        // The search keeps its place through this argument: 0 starts at the head of the ring, and
        // a returned id resumes behind that element.
        after = found;
    }
    EXPECT_EQ(seen, (std::vector<int>{static_cast<int>(point), static_cast<int>(line),
                                      static_cast<int>(plane)}));
    EXPECT_EQ(end, 1);
    EXPECT_EQ(ier, 0);
    int last = 0;
    get_last_search_entry_v4(&last);
    EXPECT_EQ(last, 2 * 11 - 2); // no type-0 entry was passed on the way
    // A filter list holding a code that no element here has runs through the whole ring and
    // reports the end, not an error.
    const int one = 1, circles[1] = {99};
    after = 0;
    gisetl(&model1, &one, circles, nullptr, &after, &found, &end, &ier);
    EXPECT_EQ(end, 1);
    // A list length below zero is refused with status 1999, and the found id becomes -9999 rather
    // than 0, so callers can tell it from an ordinary end.
    const int negative = -1;
    gisetl(&model1, &negative, circles, nullptr, &after, &found, &end, &ier);
    EXPECT_EQ(ier, 1999); // the final rule replaces the list-length status
    EXPECT_EQ(found, -9999);
}

// The stored type byte of this element is 3, while the type query reports 103 from its
// sub-records. The search compares with 103 only if the filter list also holds 21. With {21, 103}
// the element is found, and with {103} alone the same search runs to the end.
TEST_F(Catia4ReadTest, ElementSearchClassifiesCurvesOnlyWhenAsked)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t conic = catia4_add_element(b, typed(3), {{2, Bytes(56, 0)}, {3, Bytes(24, 0)}});
    ASSERT_EQ(load_single(b), 0);
    const int two = 2, classified[2] = {21, 103};
    const int one = 1, plain[1] = {103};
    int after = 0, found = 0, end = 0, ier = 0;
    gisetl(&model1, &two, classified, nullptr, &after, &found, &end, &ier);
    EXPECT_EQ(found, static_cast<int>(conic));
    gisetl(&model1, &one, plain, nullptr, &after, &found, &end, &ier);
    EXPECT_EQ(end, 1);
    int ptype = 0, stype = 0, reserved = -1;
    const int n = static_cast<int>(conic);
    cirtps(&model1, &n, &ptype, &stype, &reserved, &ier);
    EXPECT_EQ(ptype, 103);
    EXPECT_EQ(stype, 1);
    EXPECT_EQ(reserved, 0);
}

// Both entries have a code that the search does not return, and the last one links back to the
// first instead of to the workspace. Neither a match nor the ring end can stop the walk, so its
// own step bound must. That shows as status 1999 with the end flag left at 0.
TEST_F(Catia4ReadTest, ElementSearchOverARingThatNeverComesBack)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t a = catia4_add_element(b, typed(24, 1), {{2, Bytes(8, 0)}});
    const uint32_t c = catia4_add_element(b, typed(24, 1), {{2, Bytes(8, 0)}});
    // Overwrites the ring link, the word at byte 28 of the entry. It has to follow the adding of
    // both elements, because the entry pointers of both are needed, and precede load_single, which
    // takes the index as it then stands.
    put_be32(b.index, (catia4_entry_of(b, c) - 1) * 8 + 28,
             catia4_entry_of(b, a)); // c -> a -> c ...
    ASSERT_EQ(load_single(b), 0);
    const int none = 0;
    int after = 0, found = 0, end = 0, ier = 0;
    gisetl(&model1, &none, nullptr, nullptr, &after, &found, &end, &ier);
    EXPECT_EQ(ier, 1999);
    EXPECT_EQ(end, 0);
}

// An element whose data id lies outside the data is logged and passed over, and the search goes on
// to the next one with status 0. One damaged entry therefore does not hide the elements behind it.
TEST_F(Catia4ReadTest, ElementSearchRefusesIdsOutsideTheData)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t bad = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    const uint32_t good = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    // Word 5 at byte 20 is the data id. 0x00FFFFF0 is 16777200, the number expected in the log
    // text below.
    put_be32(b.index, (catia4_entry_of(b, bad) - 1) * 8 + 20, 0x00FFFFF0u);
    ASSERT_EQ(load_single(b), 0);
    capture_debug();
    // Error output has to be on before the search runs, since the message is written during that
    // call.
    progress_log.errors_on = 1;
    const int none = 0;
    int after = 0, found = 0, end = 0, ier = 0;
    gisetl(&model1, &none, nullptr, nullptr, &after, &found, &end, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(found, static_cast<int>(good));
    EXPECT_NE(captured().find("Error: catia id 16777200"), std::string::npos);
}

// While set_read_element names a set, the search hands out the entries the set links to instead of
// walking the ring. The place is kept in set_member_counter and not in the after argument, which
// stays 0 through all three calls.
TEST_F(Catia4ReadTest, SetModeGivesTheMembersOneByOne)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t p1 = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    const uint32_t p2 = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    Catia4Entry set = typed(0, 35);
    set.links = {catia4_entry_of(b, p1), catia4_entry_of(b, p2)};
    const uint32_t s = catia4_add_element(b, set, {{2, Bytes(8, 0)}});
    ASSERT_EQ(load_single(b), 0);
    reader_state_v4.set_read_element = static_cast<int>(s);
    // The counter is 1-based: 1 asks for the first linked member. With two members the third call
    // finds nothing, gives 0 and raises the end flag.
    reader_state_v4.set_member_counter = 1;
    const int none = 0;
    int after = 0, found = 0, end = 0, ier = 0;
    std::vector<int> members;
    for (int i = 0; i < 3; ++i) {
        gisetl(&model1, &none, nullptr, nullptr, &after, &found, &end, &ier);
        members.push_back(found);
    }
    EXPECT_EQ(members, (std::vector<int>{static_cast<int>(p1), static_cast<int>(p2), 0}));
    EXPECT_EQ(end, 1);
    // Both fields are reader state outside this test, so they are put back to 0; a search made
    // while they are set would still read members of this set.
    reader_state_v4.set_read_element = 0;
    reader_state_v4.set_member_counter = 0;
}

// Each row gives the stored type, flag byte and colour byte, an optional environment switch, and
// the four values expected back. A stored colour is reported one higher, so 5 becomes 6 and 126
// becomes 127, while 0 stands for no colour. The two rows for type 6 differ only in the switch,
// which decides between a shown face without colour and a hidden face that keeps 127.
TEST_F(Catia4ReadTest, GraphicAttributes)
{
    struct Case {
        int t;
        int flags, colour;
        bool Catia4_Read_Environment::*env;
        int sho, pic, col, blnk;
    };
    const Case cases[] = {
        {1, 0x86, 5, nullptr, 1, 1, 6, 0},    // colour given, shown, pickable
        {1, 0x04, 0x85, nullptr, 1, 0, 0, 1}, // no colour given, blanked
        {13, 0x40, 0, nullptr, 1, 0, 0, 0},   // show from bit 6
        {6, 0x86, 126, &Catia4_Read_Environment::catia5_faces, 1, 1, 0, 0}, // face colour dropped
        {6, 0x86, 126, nullptr, 0, 0, 127, 0},                              // otherwise hidden
        {254, 0x86, 127, &Catia4_Read_Environment::catia5_colour, 1, 1, 127,
         0}, // code -2 keeps 127
        {2, 0x86, 127, &Catia4_Read_Environment::catia5_colour, 1, 1, 0, 0},
        {7, 0x86, 125, nullptr, 1, 1, 0, 0},
    };
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    std::vector<uint32_t> ids;
    for (const Case& c : cases) {
        // These values are the same for all rows, so the checks on thickness, line type and layer
        // below use constants. Thickness 3 and layer 200 come back as stored, and line type 0x20
        // comes back as 3.
        Catia4Entry e = typed(c.t, 1);
        e.flags = c.flags;
        e.colour = c.colour;
        e.thickness = 3;
        e.line_type = 0x20;
        e.layer = 200;
        ids.push_back(catia4_add_element(b, e, {{2, Bytes(24, 0)}}));
    }
    ASSERT_EQ(load_single(b), 0);
    for (size_t i = 0; i < ids.size(); ++i) {
        const Case& c = cases[i];
        // The pointer to member picks the one switch this row needs. It is turned on just for the
        // single call and off again straight after, because the next rows expect the default
        // environment.
        if (c.env) catia4_read_environment.*c.env = true;
        int sho = -1, pic = -1, col = -1, blnk = -1, thk = -1, lng = -1, ier = -1;
        const int n = static_cast<int>(ids[i]);
        cirvis(&model1, &n, &sho, &pic, &col, &blnk, &thk, &lng, &ier);
        if (c.env) catia4_read_environment.*c.env = false;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(sho, c.sho) << i;
        EXPECT_EQ(pic, c.pic) << i;
        EXPECT_EQ(col, c.col) << i;
        EXPECT_EQ(blnk, c.blnk) << i;
        EXPECT_EQ(thk, 3);
        EXPECT_EQ(lng, 3);
        int lay = 0;
        cirlay(&model1, &n, &lay, &ier);
        EXPECT_EQ(lay, 200);
    }
    // Id 0 names no element and gives status 1. The other outputs are left unset here on purpose
    // of the check: only the status is read afterwards.
    const int zero = 0;
    int sho, pic, col, blnk, thk, lng, ier = 0;
    cirvis(&model1, &zero, &sho, &pic, &col, &blnk, &thk, &lng, &ier);
    EXPECT_EQ(ier, 1);
}

// The size is counted in 8-byte values. A point with 24 bytes gives 3, a face with 80 gives 10,
// and the edge adds its two sub-records, (24 + 40) / 8 = 8. Type 100 reports one more than it
// stores: 24 bytes give 4. Failures have separate codes: 1997 for a face without values, 153 for
// an unknown type, 1889 for a count that its sub-record cannot hold and 14 for an element on
// another plane.
TEST_F(Catia4ReadTest, SizesByTypeCode)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t point = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    const uint32_t face = catia4_add_element(b, typed(6), {{2, Bytes(80, 0)}});
    const uint32_t edge = catia4_add_element(b, typed(249), {{3, Bytes(24, 0)}, {2, Bytes(40, 0)}});
    // Sub-record 41 has a 40-byte head with a 16-bit count at byte 32, followed by 16 bytes for
    // each pair. Three pairs make 40 + 16 * 3 = 88 bytes, which agrees with the stored count.
    Bytes sr41(40 + 16 * 3, 0);
    put_be16(sr41, 32, 3);
    const uint32_t t18 = catia4_add_element(b, typed(18), {{2, Bytes(168, 0)}, {41, sr41}});
    // Here the 40 bytes are the head alone, while 1000 pairs would need another 16000 bytes. The
    // size query has to compare the count with the length and answer 1889 with size 0, rather than
    // work from the count.
    Bytes lying41(40, 0);
    put_be16(lying41, 32, 1000); // 1000 pairs claimed, none stored
    const uint32_t t18_bad = catia4_add_element(b, typed(18), {{2, Bytes(168, 0)}, {41, lying41}});
    const uint32_t empty_face = catia4_add_element(b, typed(6), {{9, Bytes(8, 0)}});
    const uint32_t unknown = catia4_add_element(b, typed(77), {{2, Bytes(8, 0)}});
    Catia4Entry on_plane = typed(80);
    on_plane.plane = 3;
    const uint32_t draw_point = catia4_add_element(b, on_plane, {{2, Bytes(16, 0)}});
    const uint32_t t100 = catia4_add_element(b, typed(100), {{2, Bytes(24, 0)}});
    ASSERT_EQ(load_single(b), 0);
    struct Case {
        uint32_t n;
        int lmat, ier;
    };
    const Case cases[] = {
        {point, 3, 0},     {face, 10, 0},       {edge, 8, 0},
        {t18, 20, 0},      {t18_bad, 0, 1889},  {empty_face, 0, 1997},
        {unknown, 0, 153}, {draw_point, 0, 14}, {t100, 4, 0},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.n);
        int lmat = -5, ier = -5;
        cirsiz(&model1, &n, &lmat, &ier);
        EXPECT_EQ(ier, c.ier) << c.n;
        // With status 14 the size carries no promise, so it is compared for the other results
        // only.
        if (c.ier != 14) {
            EXPECT_EQ(lmat, c.lmat) << c.n;
        }
    }
    const int dp = static_cast<int>(draw_point), three = 3;
    int ier = 0, lmat = 0;
    // Making plane 3 the current one is what lets the same draw point be measured. The query that
    // gave 14 in the loop now gives status 0 and 16 / 8 = 2 values, so this call must stay behind
    // the loop.
    cicbpl(&model1, &three, &ier);
    cirsiz(&model1, &dp, &lmat, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(lmat, 2);
}

// The element lies on plane 5, which nobody has made current. The combined query still succeeds,
// where the plain size query in the test above answers 14, and afterwards 5 can be read back as
// the background plane. Size 5 is 40 bytes / 8, and colour 4 is reported as 5.
TEST_F(Catia4ReadTest, EntityInfoFindsTheBackgroundPlaneOfADrawElement)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // planes 2 and 5 on the workspace ring, a draw line on plane 5
    Catia4Entry p2 = typed(83, 128);
    p2.plane = 2;
    catia4_add_element(b, p2, {{2, Bytes(48, 0)}});
    Catia4Entry p5 = typed(83, 129);
    p5.plane = 5;
    catia4_add_element(b, p5, {{2, Bytes(48, 0)}});
    Catia4Entry line = typed(81);
    line.plane = 5;
    line.layer = 9;
    line.flags = 0x84;
    line.colour = 4;
    const uint32_t n = catia4_add_element(b, line, {{2, Bytes(40, 0)}});
    ASSERT_EQ(load_single(b), 0);
    int ptype, stype, lmat, lay, sho, col, coldef;
    EXPECT_EQ(entity_info(1, static_cast<int>(n), &ptype, &stype, &lmat, &lay, &sho, &col, &coldef),
              0);
    EXPECT_EQ(ptype, 81);
    EXPECT_EQ(lmat, 5);
    EXPECT_EQ(lay, 9);
    EXPECT_EQ(sho, 1);
    EXPECT_EQ(col, 5);
    EXPECT_EQ(coldef, 0);
    int plane = 0;
    get_background_plane_v4(&plane);
    EXPECT_EQ(plane, 5);
    // planes in ring order, then the end; an unknown plane number also ends
    int after = 0, found = 0, end = 0, ier = 0;
    // The plane search takes and returns plane numbers, not element ids. Starting from 0 gives 2,
    // from 2 gives 5, and from 5 the end.
    cisbpl(&model1, &after, &found, &end, &ier);
    EXPECT_EQ(found, 2);
    after = 2;
    cisbpl(&model1, &after, &found, &end, &ier);
    EXPECT_EQ(found, 5);
    after = 5;
    cisbpl(&model1, &after, &found, &end, &ier);
    EXPECT_EQ(end, 1);
    after = 4;
    cisbpl(&model1, &after, &found, &end, &ier);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(found, 0);
}

// The class tells how a filter treats layers: 1 when no element is named and all 256 are on, 0
// when some other layer is off, and 2 when the current layer itself is off. The flag array holds
// one byte per layer.
TEST_F(Catia4ReadTest, LayerVisibility)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    b.header.current_layer = 3;
    // 32 bytes hold one bit for each of the 256 layers, highest bit first. Layer 0 is 0x80 of byte
    // 0, so 0x40 is layer 1 and 0x10 is layer 3. A set bit turns its layer off.
    Bytes bits(32, 0);
    bits[0] = 0x40; // layer 1 off
    Catia4Entry e = typed(1);
    e.plane = 2;
    const uint32_t n = catia4_add_element(b, e, {{21, bits}});
    Bytes cur_off(32, 0);
    cur_off[0] = 0x10; // layer 3 (the current one) off
    const uint32_t m = catia4_add_element(b, typed(1), {{21, cur_off}});
    ASSERT_EQ(load_single(b), 0);
    unsigned char flags[256];
    int cls = -1, ier = -1;
    // Id 0 asks for no particular filter, so the whole array must come back as ones. Summing the
    // bytes to 256 checks all of them at once.
    const int zero = 0;
    circfi(&model1, &zero, &cls, flags, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(cls, 1);
    int ones = 0;
    for (unsigned char f : flags) ones += f;
    EXPECT_EQ(ones, 256);
    const int in = static_cast<int>(n);
    circfi(&model1, &in, &cls, flags, &ier);
    EXPECT_EQ(cls, 0); // another layer off, the current one on
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[3], 0); // the element's plane 2 is not the current plane 0
    const int im = static_cast<int>(m);
    circfi(&model1, &im, &cls, flags, &ier);
    EXPECT_EQ(cls, 2);
}

// The four stored doubles are x, y, angle and scale. They become a 2 by 2 matrix followed by the
// shift: scale times cosine, scale times sine, the negated sine term, the cosine term again, then
// x and y. The values {10, 20, 0, 2} give {2, 0, 0, 2, 10, 20}.
TEST_F(Catia4ReadTest, DrawDittoPlacement)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry d = typed(90);
    d.links = {catia4_link(0, 11)};
    const uint32_t flat = catia4_add_element(b, d, {{2, model_doubles({10, 20, 0, 2}, b.flavour)}});
    const uint32_t turned =
        catia4_add_element(b, d, {{2, model_doubles({0, 0, M_PI / 2, 1}, b.flavour)}});
    ASSERT_EQ(load_single(b), 0);
    int ws = 0, ier = -1;
    double t[6];
    const int nf = static_cast<int>(flat);
    get_draw_ditto_v4(&model1, &nf, &ws, t, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(ws, 11);
    EXPECT_DOUBLE_EQ(t[0], 2);
    EXPECT_DOUBLE_EQ(t[1], 0);
    EXPECT_DOUBLE_EQ(t[2], 0);
    // Negating a sine of 0 would give -0.0, which the comparison above accepts as equal to 0, so
    // the sign bit needs a check of its own.
    EXPECT_FALSE(std::signbit(t[2]));
    EXPECT_DOUBLE_EQ(t[3], 2);
    EXPECT_DOUBLE_EQ(t[4], 10);
    EXPECT_DOUBLE_EQ(t[5], 20);
    const int nt = static_cast<int>(turned);
    get_draw_ditto_v4(&model1, &nt, &ws, t, &ier);
    // A quarter turn with scale 1 puts 1 and -1 into the sine places. This fixes the direction of
    // the rotation, which the unturned case cannot show.
    EXPECT_NEAR(t[1], 1, 1e-15);
    EXPECT_NEAR(t[2], -1, 1e-15);
}

// The member count is the 16-bit number at the start of sub-record 2, and a count of 0 is reported
// as error 1997, not as an empty composite. The ditto query returns the workspace its link leads
// to, entry 11, together with the raw matrix bytes. Without a link it fails with 1997.
TEST_F(Catia4ReadTest, MemberCountAndDittoWorkspace)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Bytes members(8, 0);
    put_be16(members, 0, 4);
    const uint32_t composite = catia4_add_element(b, typed(28), {{2, members}});
    const uint32_t empty = catia4_add_element(b, typed(28), {{2, Bytes(8, 0)}});
    Catia4Entry ditto = typed(35);
    ditto.links = {catia4_link(5, 11), catia4_link(0, 11)};
    Bytes matrix(96, 0);
    // Marking the last of the 96 bytes, 12 doubles, shows that the matrix is copied to its full
    // length.
    matrix[95] = 0x5A;
    const uint32_t dit = catia4_add_element(b, ditto, {{2, matrix}});
    Catia4Entry no_ws = typed(35);
    const uint32_t lost = catia4_add_element(b, no_ws, {{2, matrix}});
    ASSERT_EQ(load_single(b), 0);
    int count = 0, ier = -1;
    const int c = static_cast<int>(composite), e = static_cast<int>(empty);
    get_member_count_v4(&model1, &c, &count, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(count, 4);
    get_member_count_v4(&model1, &e, &count, &ier);
    EXPECT_EQ(ier, 1997);
    int ws = 0;
    unsigned char m[96];
    const int d = static_cast<int>(dit), l = static_cast<int>(lost);
    get_ditto_workspace_v4(&model1, &d, &ws, m, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(ws, 11);
    EXPECT_EQ(m[95], 0x5A);
    get_ditto_workspace_v4(&model1, &l, &ws, m, &ier);
    EXPECT_EQ(ier, 1997);
}

TEST_F(Catia4ReadTest, HiddenPipeSegmentsAreSkippedUnlessNoshow)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // A pipe is a polyhedral entry (type byte 131): links 10-12 name the ring
    // head R (code -23), whose link 11 ring runs through the segments (code -24,
    // secondary 1 and 3, each with two end nodes of code -21) back to R.
    const uint32_t r = catia4_new_entry(b, 6), s1 = catia4_new_entry(b, 7),
                   s2 = catia4_new_entry(b, 7);
    const uint32_t n1 = catia4_new_entry(b, 5), n2 = catia4_new_entry(b, 5);
    put_index_entry(b.index, n1, typed(21));
    put_index_entry(b.index, n2, typed(21));
    Catia4Entry head = typed(23);
    head.links = {0, s1};
    put_index_entry(b.index, r, head);
    // The data id has to be read before the record is written, since writing it moves next_data on
    // by the length returned.
    const uint32_t d1 = b.next_data;
    b.next_data += put_data_record(b.data, d1, s1, {{2, Bytes(8, 0)}});
    const uint32_t d2 = b.next_data;
    b.next_data += put_data_record(b.data, d2, s2, {{2, Bytes(8, 0)}});
    auto segment = [&](uint32_t p, uint32_t next, int stype, uint32_t id) {
        Catia4Entry e = typed(24, stype);
        // The list starts at link 10, so the second item is link 11, which carries the ring from
        // segment to segment. The two node entries follow as links 12 and 13.
        e.links = {0, next, n1, n2};
        e.word5 = id;
        e.flags = 0; // not shown
        put_index_entry(b.index, p, e);
    };
    segment(s1, s2, 1, d1);
    segment(s2, r, 3, d2);
    Catia4Entry pipe = typed(131);
    pipe.flags = 0x40;
    pipe.links = {r, r, r};
    const uint32_t n = catia4_add_element(b, pipe, {{2, Bytes(8, 0)}});
    ASSERT_EQ(load_single(b), 0);
    const int ip = static_cast<int>(n);
    int count = -1, ier = -1;
    count_pipe_segments_v4(&model1, &ip, &count, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(count, 0);
    // Both segments have flag byte 0 and are left out of the count until this option is on. The
    // stepping and size checks below depend on it too, as they expect both segments to be there.
    noshow_option = 1;
    count_pipe_segments_v4(&model1, &ip, &count, &ier);
    EXPECT_EQ(count, 2);
    // A previous id of 0 asks for the first segment. The answer is the data id written into its
    // word 5, its secondary type 1 as the kind, and 0 as the graphic value because it is hidden.
    int previous = 0, segment_id = 0, graphic = -1, kind = 0, end = 0;
    next_pipe_segment_v4(&model1, &ip, &previous, &segment_id, &graphic, &kind, &end, &ier);
    EXPECT_EQ(segment_id, static_cast<int>(d1));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(graphic, 0);
    // the header, two table entries, a straight segment's 8 values and the curve's 2 + 2
    int lmat = -1;
    cirsiz(&model1, &ip, &lmat, &ier);
    EXPECT_EQ(ier, 0);
    // 1 for the header, 2 * 4 for the table entries, 8 for the straight segment and 4 for the
    // curve make 21.
    EXPECT_EQ(lmat, 1 + 2 * 4 + 8 + 4);
    const int not_pipe = static_cast<int>(d1);
    next_pipe_segment_v4(&model1, &not_pipe, &previous, &segment_id, &graphic, &kind, &end, &ier);
    EXPECT_EQ(ier, 4001);
}

TEST_F(Catia4ReadTest, NamedLayerFilters)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // IRA list 1: head entry -> other entry -> filter (code -5) -> pointer 1 ends it
    const uint32_t head = catia4_new_entry(b, 5);
    b.header.ira[1] = head;
    Catia4Entry other = typed(1);
    const uint32_t o = catia4_add_element(b, other, {{2, Bytes(24, 0)}});
    Catia4Entry filter = typed(256 - 5);
    const uint32_t f = catia4_add_element(b, filter, {{1, Bytes(8, 'F')}, {2, Bytes(32, 0)}});
    // take both out of the workspace ring and chain them on the list
    put_be32(b.index, (11 - 1) * 8 + 28, b.ring_end);
    // The new index entry for the list head has no data record; its ring link is what leads into
    // the list.
    Catia4Entry h = typed(0);
    h.link7 = catia4_entry_of(b, o);
    put_index_entry(b.index, head, h);
    put_be32(b.index, (catia4_entry_of(b, o) - 1) * 8 + 28, catia4_entry_of(b, f));
    put_be32(b.index, (catia4_entry_of(b, f) - 1) * 8 + 28, 1);
    ASSERT_EQ(load_single(b), 0);
    // Starting from 0, the search passes the ordinary entry and stops at the one with code -5.
    // Called again with that id, it meets pointer 1 and ends.
    int previous = 0, next = 0, end = 0, ier = -1;
    next_layer_filter_v4(&model1, &previous, &next, &end, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(next, static_cast<int>(f));
    previous = next;
    next_layer_filter_v4(&model1, &previous, &next, &end, &ier);
    EXPECT_EQ(end, 1);
}

// Two chains of index links are followed here. The face goes by link 10 to its geometry, from
// there by link 12 to the entry with code -2, and by link 10 again to the surface, whose id and
// type 5 are returned. The edge needs one step, its link 11, and reports the curve it finds with
// kind 2.
TEST_F(Catia4ReadTest, EdgeCurveAndFaceSurface)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t surface = catia4_add_element(b, typed(5), {{2, Bytes(8, 0)}});
    Catia4Entry base = typed(256 - 2);
    base.links = {catia4_entry_of(b, surface)};
    const uint32_t under = catia4_add_element(b, base, {{2, Bytes(8, 0)}});
    Catia4Entry geometry = typed(1);
    // The two leading zeros are links 10 and 11, which places the wanted pointer at link 12.
    geometry.links = {0, 0, catia4_entry_of(b, under)};
    const uint32_t geo = catia4_add_element(b, geometry, {{2, Bytes(24, 0)}});
    Catia4Entry face = typed(6);
    face.links = {catia4_entry_of(b, geo)};
    const uint32_t f = catia4_add_element(b, face, {{2, Bytes(8, 0)}});
    // an edge whose link 11 leads to a conic (code 24)
    const uint32_t conic = catia4_add_element(b, typed(12), {{2, Bytes(8, 0)}});
    Catia4Entry edge = typed(249);
    edge.links = {0, catia4_entry_of(b, conic)};
    const uint32_t e = catia4_add_element(b, edge, {{2, Bytes(8, 0)}});
    ASSERT_EQ(load_single(b), 0);
    int s = 0, t = 0, ier = -1;
    const int fi = static_cast<int>(f);
    get_face_base_surface_v4(&fi, &s, &t, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(s, static_cast<int>(surface));
    EXPECT_EQ(t, 5);
    int curve = 0, kind = -1;
    const int ei = static_cast<int>(e);
    cirmnp(&ei, &curve, &kind, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(curve, static_cast<int>(conic));
}

// The plane search has a step bound like the element search, but reports it differently. It raises
// the end flag, gives plane 0 and sets status 1991, so a caller that loops until the end flag
// still stops.
TEST_F(Catia4ReadTest, PlaneSearchOverARingThatNeverComesBack)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry p = typed(83, 128);
    p.plane = 4;
    const uint32_t a = catia4_add_element(b, p, {{2, Bytes(48, 0)}});
    const uint32_t c = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    put_be32(b.index, (catia4_entry_of(b, c) - 1) * 8 + 28,
             catia4_entry_of(b, a)); // a -> c -> a ...
    ASSERT_EQ(load_single(b), 0);
    int after = 9, plane = -1, end = 0, ier = -1; // no plane 9: the walk only ends by its bound
    cisbpl(&model1, &after, &plane, &end, &ier);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(plane, 0);
    EXPECT_EQ(ier, 1991);
}

TEST_F(Catia4ReadTest, ElementSearchEndsWhenTheWorkspaceLinksToItself)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t point = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    // the ring runs workspace -> point -> workspace, and the workspace's link 11 is itself
    put_be32(b.index, (catia4_entry_of(b, point) - 1) * 8 + 28, 11);
    put_be32(b.index, (11 - 1) * 8 + 44, 11);
    ASSERT_EQ(load_single(b), 0);
    const int none = 0;
    int after = 0, found = 0, end = 0, ier = -1;
    gisetl(&model1, &none, nullptr, nullptr, &after, &found, &end, &ier);
    EXPECT_EQ(found, static_cast<int>(point));
    // Resuming behind the point leads straight to the workspace entry. Arriving there has to count
    // as the end, even though its link 11 would lead round once more.
    after = found;
    gisetl(&model1, &none, nullptr, nullptr, &after, &found, &end, &ier);
    EXPECT_EQ(end, 1); // not the point again
    EXPECT_EQ(ier, 0);
}

TEST_F(Catia4ReadTest, ElementSearchTakesWordFiveEvenWhenItIsZero)
{
    // found := the entry's word 5, and the walk goes on only while it is 0.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t none_yet = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    put_be32(b.index, (catia4_entry_of(b, none_yet) - 1) * 8 + 20, 0);
    ASSERT_EQ(load_single(b), 0);
    const int zero = 0;
    // The outputs start at -1 so that the expected 0, 1 and 0 can come only from the call itself.
    int after = 0, found = -1, end = -1, ier = -1;
    gisetl(&model1, &zero, nullptr, nullptr, &after, &found, &end, &ier);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(ier, 0);
}

TEST_F(Catia4ReadTest, ElementSearchOfARingThatNeverComesBackAfterAnEmptyEntry)
{
    // An entry without a Data record on a ring that loops: found 0 stands, and
    // the walk ends with the bound's status rather than "nothing found".
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t a = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    const uint32_t c = catia4_add_element(b, typed(24, 1), {{2, Bytes(8, 0)}});
    put_be32(b.index, (catia4_entry_of(b, a) - 1) * 8 + 20, 0);
    put_be32(b.index, (catia4_entry_of(b, c) - 1) * 8 + 28, catia4_entry_of(b, a));
    ASSERT_EQ(load_single(b), 0);
    const int zero = 0;
    int after = 0, found = -1, end = -1, ier = -1;
    gisetl(&model1, &zero, nullptr, nullptr, &after, &found, &end, &ier);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(end, 0);
    // The same kind of loop gives 1999 when the walk has passed only entries that do not qualify.
    // Here an entry with id 0 was taken on the way, and the status is 1991 with the end flag still
    // 0.
    EXPECT_EQ(ier, 1991);
}

TEST_F(Catia4ReadTest, SizesAndTypesOfTheRemainingCodes)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    struct Case {
        const char* name;
        int type, stype;
        std::vector<Catia4SubRecord> subs;
        int ptype, lmat, ier;
    };
    // Some rows share a stored type and differ by their sub-records. Type byte 232 with secondary
    // 3 becomes 203 when it has sub-records 3 and 2, 204 with a 56-byte sub-record 2 alone, and 0
    // with neither. A type byte above 127 may also be read as signed: 254 is reported as -2. The
    // draw curve without values is no error, but its size is -1.
    const std::vector<Case> cases = {
        {"plane", 4, 0, {{2, Bytes(72, 0)}}, 4, 9, 0},
        {"type 165", 24, 101, {{11886, Bytes(112, 0)}}, 165, 14, 0},
        {"constraint", 14, 0, {{2, Bytes(24, 0)}}, 14, 3, 0},
        {"constraint without values", 14, 0, {{3, Bytes(8, 0)}}, 14, 0, 1997},
        {"draw curve without values", 89, 0, {{3, Bytes(24, 0)}}, 89, -1, 0},
        {"values of 49", 94, 0, {{49, Bytes(40, 0)}}, 94, 5, 0},
        {"type 102", 102, 0, {{2, Bytes(40, 0)}}, 102, 6, 0},
        {"volume", 254, 0, {{59, Bytes(40, 0)}}, -2, 5, 0},
        {"curve primitive", 232, 3, {{3, Bytes(24, 0)}, {2, Bytes(40, 0)}}, 203, 8, 0},
        {"conic primitive", 232, 3, {{2, Bytes(56, 0)}}, 204, 16, 0},
        {"primitive of no kind", 232, 3, {{9, Bytes(8, 0)}}, 0, 0, 1997},
        {"annotation", 98, 0xF0, {{2, Bytes(8, 0)}}, 98, 0, 153},
    };
    std::vector<int> ids;
    for (const Case& c : cases)
        ids.push_back(static_cast<int>(catia4_add_element(b, typed(c.type, c.stype), c.subs)));
    ASSERT_EQ(load_single(b), 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Size and status start at -7, a value no row expects, so a result of 0 or -1 shows that
        // the query wrote it.
        int ptype = 0, stype = 0, reserved = 0, lmat = -7, ier = -7;
        cirtps(&model1, &ids[i], &ptype, &stype, &reserved, &ier);
        EXPECT_EQ(ptype, c.ptype);
        cirsiz(&model1, &ids[i], &lmat, &ier);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(lmat, c.lmat);
    }
    // The annotation's secondary type comes signed.
    int ptype = 0, stype = 0, reserved = 0, ier = 0;
    // This relies on the annotation being the last row of the table. Its secondary byte 0xF0 is
    // 240, and 240 - 256 = -16.
    cirtps(&model1, &ids.back(), &ptype, &stype, &reserved, &ier);
    EXPECT_EQ(stype, -16);
    // An id that names no element gives 1992 from both queries, and the layer is set to 0 instead
    // of keeping its -1.
    const int missing = 99999;
    cirtps(&model1, &missing, &ptype, &stype, &reserved, &ier);
    EXPECT_EQ(ier, 1992);
    int lay = -1;
    cirlay(&model1, &missing, &lay, &ier);
    EXPECT_EQ(ier, 1992);
    EXPECT_EQ(lay, 0);
}

// Draw dittos answer 1994 for an unknown id, for values that are absent or too short, and for an
// absent workspace link. The draw ditto on plane 3 has no link either, yet it gives 14, so the
// plane is checked before the link.
TEST_F(Catia4ReadTest, DrawDittoAndDittoFailures)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry on3 = typed(90);
    on3.plane = 3;
    const int other_plane = static_cast<int>(catia4_add_element(b, on3, {{2, Bytes(32, 0)}}));
    const int no_values = static_cast<int>(catia4_add_element(b, typed(90), {{3, Bytes(32, 0)}}));
    // Placement needs four doubles, 32 bytes, and this element stores three.
    const int short_values =
        static_cast<int>(catia4_add_element(b, typed(90), {{2, Bytes(24, 0)}}));
    const int no_workspace =
        static_cast<int>(catia4_add_element(b, typed(90), {{2, Bytes(32, 0)}}));
    Catia4Entry ditto = typed(28);
    ditto.links = {catia4_link(0, 11)};
    // 88 bytes are one double short of the 96-byte matrix. The link is valid, so status 1992 comes
    // from the length.
    const int short_matrix = static_cast<int>(catia4_add_element(b, ditto, {{2, Bytes(88, 0)}}));
    ASSERT_EQ(load_single(b), 0);
    struct Case {
        int n, ier;
    };
    const Case draw[] = {{99999, 1994},
                         {other_plane, 14},
                         {no_values, 1994},
                         {short_values, 1994},
                         {no_workspace, 1994}};
    for (const Case& c : draw) {
        int ws = 0, ier = -1;
        double t[6];
        get_draw_ditto_v4(&model1, &c.n, &ws, t, &ier);
        EXPECT_EQ(ier, c.ier) << c.n;
    }
    const Case dittos[] = {{99999, 1999}, {short_matrix, 1992}};
    for (const Case& c : dittos) {
        int ws = 0, ier = -1;
        unsigned char m[96];
        get_ditto_workspace_v4(&model1, &c.n, &ws, m, &ier);
        EXPECT_EQ(ier, c.ier) << c.n;
    }
}

// These routines do no work, but callers still rely on their outputs. The workspace step reports
// the end at once, so a loop over workspaces stops, and the others that take ier set it to 0.
TEST_F(Catia4ReadTest, RoutinesWithoutEffect)
{
    const int model = 1, any = 7;
    int next = -1, kind = -1, end = 0, ier = -1, external = 42;
    next_workspace_stub(&model, &any, &next, &kind, &end, &ier);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(ier, 0);
    // Put back to -1 before each call, so that a 0 left by the previous routine cannot pass for
    // this one's answer.
    ier = -1;
    is_detail_external_stub(&model, &any, &external, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(external, 42);
    ier = -1;
    process_external_detail_stub(&model, &any, &ier);
    EXPECT_EQ(ier, 0);
    ier = -1;
    delete_element_stub(&model, &any, &ier);
    EXPECT_EQ(ier, 0);
    // The routines below take a status but must leave it alone. The 5 has to survive all of them,
    // and so must the last property value.
    int status = 5;
    trace_cat_error(&status);
    trace_solid_error(&status);
    solid_mass_props_stub(&model, &any, &status);
    double properties[4] = {1, 2, 3, 4};
    volume_mass_props_stub(&model, &any, properties, &status);
    create_volume_stub(&model, &any, &any, &status);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(properties[3], 4);
}

// Resetting the workspace returns to entry 11 of the loaded model, whatever entry was set before.
// The colour mode is reported one above the stored header value, 2 giving 3, which leaves 0 free
// to mean that no model is loaded.
TEST_F(Catia4ReadTest, MasterWorkspaceAndColourMode)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    b.header.colour_mode = 2;
    ASSERT_EQ(load_single(b), 0);
    const int elsewhere = 17;
    set_workspace_entry_v4(&elsewhere);
    int ier = -1, ws = 0, mode = 0;
    reset_workspace_v4(nullptr, &ier);
    get_workspace_entry_v4(&ws);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(ws, 11);
    get_colour_mode_v4(nullptr, &mode, nullptr);
    EXPECT_EQ(mode, 3); // "Element Type"
    // After this the model is gone. The same two queries still answer, with mode 0 and workspace
    // 0, and do not need a loaded file.
    reset_catia4_reader_v4();
    get_colour_mode_v4(nullptr, &mode, nullptr);
    EXPECT_EQ(mode, 0); // no Model block
    reset_workspace_v4(nullptr, &ier);
    get_workspace_entry_v4(&ws);
    EXPECT_EQ(ws, 0);
}
