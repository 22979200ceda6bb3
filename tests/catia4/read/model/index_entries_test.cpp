// Index entries: type codes, links and their bounds, walks over untrusted rings.
#include <cstdlib>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/reader_codes.h"
#include "tests/support/catia4/catia4_read_test_support.h"

namespace {

// Entry pointers count 8-byte units from 1, while most entity calls here take a 4-byte word index
// from 0. Pointer 11 gives word 20, which is byte 80; calls that want a byte offset get word_of(p)
// * 4.
int word_of(uint32_t p)
{
    return static_cast<int>(2 * p - 2);
}

} // namespace

// The entries go into one Index that is loaded once, so pointers[i] has to stay in step with
// cases[i].
TEST_F(Catia4ReadTest, TypeCodesFromTheTypeBytes)
{
    // t and s are the two type bytes of the entry, csg is the value csg_entity holds during the
    // query, and code is the expected result.
    struct Case {
        int t, s, csg, code;
    };
    // The type byte is read as signed in many rows: 200 - 256 = -56. Type 232 adds its signed
    // secondary byte to 200, so 5 gives 205 and 0x90 (-112) gives 88. Type 128 is an exception and
    // stays 128.
    const Case cases[] = {
        {200, 0, 0, -56},  {129, 0, 0, -127}, {128, 0, 0, 128}, {1, 0, 0, 1},    {232, 0x90, 0, 88},
        {232, 5, 0, 205},  {14, 2, 0, 15},    {14, 3, 0, 14},   {21, 7, 0, -21}, {21, 103, 0, 164},
        {24, 101, 0, 165}, {12, 0, 0, 24},    {249, 0, 0, 12},  {82, 0, 0, 182}, {88, 0, 0, 188},
        {16, 0, 0, 16},    {253, 0, 0, -3},   {253, 0, 5, 13},  {253, 1, 5, -3}, {254, 0, 0, -2},
        {254, 0, 1, 7},    {254, 0, -1, -2},  {17, 0, 0, 117},  {0, 33, 0, 0},
    };
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    std::vector<uint32_t> pointers;
    for (const Case& c : cases) {
        Catia4Entry e;
        e.type = c.t;
        e.stype = c.s;
        const uint32_t p = catia4_new_entry(b, 5);
        put_index_entry(b.index, p, e);
        pointers.push_back(p);
    }
    ASSERT_EQ(load_single(b), 0);
    for (size_t i = 0; i < pointers.size(); ++i) {
        // csg_entity is global and read during the query, so it is set afresh for each row. Type
        // 254 gives 7 when it is 1, but -2 when it is 0 or -1.
        csg_entity = cases[i].csg;
        EXPECT_EQ(entity_ptype_v4(word_of(pointers[i])), cases[i].code)
            << "type " << cases[i].t << " secondary " << cases[i].s << " csg " << cases[i].csg;
    }
}

// The same loaded entries are asked again after the reader flags change. A code is therefore
// worked out at call time and must not be remembered from the first query.
TEST_F(Catia4ReadTest, TypeCodesThatDependOnTheReaderAndTheEnvironment)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // Makes an entry and hands back its word index. It must run before load_single, which loads
    // the Index as it stands by then.
    auto entry = [&](int t, int s) {
        Catia4Entry e;
        e.type = t;
        e.stype = s;
        const uint32_t p = catia4_new_entry(b, 5);
        put_index_entry(b.index, p, e);
        return word_of(p);
    };
    const int prim5 = entry(232, 5), prim16 = entry(232, 16), skin = entry(253, 52),
              pol = entry(16, 0);
    ASSERT_EQ(load_single(b), 0);
    EXPECT_EQ(entity_ptype_v4(prim5), 205);
    EXPECT_EQ(entity_ptype_v4(skin), -3);
    // With both flags set, secondary 5 drops from 205 to 5 and type 253 with secondary 52 turns
    // from -3 into 13. Secondary 16 reads as 200 + 16 = 216.
    reader_state_v4.reading_csg_primitives = 1;
    reader_state_v4.reading_skin = 1;
    EXPECT_EQ(entity_ptype_v4(prim5), 5);
    EXPECT_EQ(entity_ptype_v4(prim16), 216);
    EXPECT_EQ(entity_ptype_v4(skin), 13);
    {
        // The braces limit how long the guard lives. Inside them both the 216 primitive and the
        // type 16 entry read as 117; the last check, after the block, expects 16 again.
        SwitchGuard env(catia4_read_environment.allow_polyhedral);
        EXPECT_EQ(entity_ptype_v4(prim16), 117);
        EXPECT_EQ(entity_ptype_v4(pol), 117);
    }
    reader_state_v4.reading_csg_primitives = 0;
    reader_state_v4.reading_skin = 0;
    EXPECT_EQ(entity_ptype_v4(pol), 16);
}

// Type 17 gives 117, or 317 when its links lead to an entry of code -2 with secondary 1. The
// search goes on to link 11 when link 10 holds another secondary, and solid_c, whose link 10 is
// its own pointer, must end at 117.
TEST_F(Catia4ReadTest, FacetedSolidCodeFromItsLinkedEntries)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // Six units are 48 bytes, or words 0 to 11, so links 10 and 11 are the last two words that
    // fit.
    const uint32_t solid_a = catia4_new_entry(b, 6), solid_b = catia4_new_entry(b, 6),
                   solid_c = catia4_new_entry(b, 6);
    const uint32_t sub1 = catia4_new_entry(b, 5), sub2 = catia4_new_entry(b, 5);
    Catia4Entry s1;
    s1.type = 254;
    s1.stype = 1;
    put_index_entry(b.index, sub1, s1);
    Catia4Entry s2 = s1;
    s2.stype = 2;
    put_index_entry(b.index, sub2, s2);
    Catia4Entry a;
    a.type = 17;
    a.links = {sub1, 0}; // link 10: code -2, secondary 1
    put_index_entry(b.index, solid_a, a);
    Catia4Entry bb;
    bb.type = 17;
    bb.links = {sub2, sub1}; // link 10: -2 of secondary 2, then link 11: -2 of secondary 1
    put_index_entry(b.index, solid_b, bb);
    // Two solids that name each other: the check must not chase them for ever.
    Catia4Entry c;
    c.type = 17;
    c.links = {solid_c, 0};
    put_index_entry(b.index, solid_c, c);
    ASSERT_EQ(load_single(b), 0);
    EXPECT_EQ(entity_ptype_v4(word_of(solid_a)), 317);
    EXPECT_EQ(entity_ptype_v4(word_of(solid_b)), 317);
    EXPECT_EQ(entity_ptype_v4(word_of(solid_c)), 117);
}

// The calls number links in two ways: get_index_link_v4 takes the word number within the entry,
// while the typed and extra-pointer calls count from 1 at word 10. Their results differ too, some
// being word indexes and some byte offsets.
TEST_F(Catia4ReadTest, LinksAreBoundedByEntryLengthAndFreePointers)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // Seven units are 56 bytes, words 0 to 13, which leaves room for exactly the four links set
    // below.
    const uint32_t a = catia4_new_entry(b, 7);
    const uint32_t short_entry = catia4_new_entry(b, 5);
    const uint32_t free_pointer =
        b.next_index; // the Index free pointer after the structure is made
    Catia4Entry e;
    e.type = 1;
    e.links = {catia4_link(0, free_pointer), catia4_link(5, free_pointer + 1), catia4_link(80, 11),
               0};
    put_index_entry(b.index, a, e);
    Catia4Entry s;
    s.type = 1;
    put_index_entry(b.index, short_entry, s);
    ASSERT_EQ(load_single(b), 0);
    // The bound includes the free pointer itself: a link equal to it is followed, and one unit
    // more is refused.
    EXPECT_EQ(get_index_link_v4(word_of(a), 10), word_of(free_pointer));
    EXPECT_EQ(get_index_link_v4(word_of(a), 11), -1);
    // Five units end at byte 40 and link 11 would start at byte 44. What lies there belongs to a
    // neighbour, so the entry's length has to stop the read.
    EXPECT_EQ(get_index_link_v4(word_of(short_entry), 11), -1);
    EXPECT_EQ(get_index_link_v4(word_of(a), 14), -1); // beyond the 7 units of the entry
    int type = 0;
    // Link number 2 is word 11. This call splits off the type byte and returns the byte offset
    // without the free-pointer check, so it succeeds where get_index_link_v4 gave -1.
    EXPECT_EQ(get_link_typed_v4(word_of(a) * 4, 2, &type),
              (static_cast<int>(free_pointer) + 1 - 1) * 8);
    EXPECT_EQ(type, 5);
    EXPECT_EQ(find_nth_link_v4(word_of(a) * 4, 80, 1), (11 - 1) * 8);
    // the first zero link ends the search
    EXPECT_EQ(find_nth_link_v4(word_of(a) * 4, 80, 2), -1);
    // Position 4 is word 13, present and holding zero, so the result is 0. Position 5 would be
    // word 14, outside the entry, and gives -1; callers can tell an empty link from a missing one.
    EXPECT_EQ(get_index_extra_pointer_v4(word_of(a) * 4, 4), 0);
    EXPECT_EQ(get_index_extra_pointer_v4(word_of(a) * 4, 5), -1);
    // Same link as in find_nth_link_v4 above, but here the entry is given by word index and the
    // result is one as well: 20 instead of byte 80.
    EXPECT_EQ(find_typed_link_v4(word_of(a), 80, 1), word_of(11));
    EXPECT_EQ(find_typed_link_v4(word_of(a), 5, 1), -1); // points beyond the free pointer
}

TEST_F(Catia4ReadTest, CatiaIdWithATopByte)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry e;
    e.type = 1;
    const uint32_t n = catia4_add_element(b, e, {{2, model_doubles({1, 2, 3}, b.flavour)}});
    const uint32_t p = catia4_entry_of(b, n);
    // The entry starts at byte (p - 1) * 8, and its word 5, at byte 20, points to the Data record.
    // The OR puts 1 in the top byte and leaves n in the lower three.
    put_be32(b.index, (p - 1) * 8 + 20, 0x01000000u | n);
    ASSERT_EQ(load_single(b), 0);
    EXPECT_EQ(get_index_link_v4(word_of(p), 5), -1);
    // With the switch on, the top byte no longer counts and n is found: link 5 returns it as a
    // word index, get_entity_slot_v4 as a byte offset.
    SwitchGuard env(catia4_read_environment.full_dra);
    EXPECT_EQ(get_index_link_v4(word_of(p), 5), static_cast<int>(2 * n - 2));
    EXPECT_EQ(get_entity_slot_v4(word_of(p) * 4), static_cast<int>((n - 1) * 8));
}

// Asking for link 5 of an entry that has no Data record changes the Index: the code 207 moves to
// the entry behind link 11, and the empty one becomes -99. The first query must therefore come
// before the two type checks.
TEST_F(Catia4ReadTest, EntryWithoutDataRecordMovesToItsLinkedPrimitive)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry holder;
    holder.type = 200;
    const uint32_t data_owner = catia4_add_element(b, holder, {{2, Bytes(8, 0)}});
    const uint32_t linked = catia4_entry_of(b, data_owner);
    // the linked entry: code -56 (type byte 200 read as negative) with the Data record
    const uint32_t empty = catia4_new_entry(b, 6);
    Catia4Entry e;
    e.type = 232;
    e.stype = 7; // code 207
    // The values fill words 10 and 11 in order, so the linked entry sits in link 11.
    e.links = {0, linked};
    put_index_entry(b.index, empty, e);
    ASSERT_EQ(load_single(b), 0);
    EXPECT_EQ(get_index_link_v4(word_of(empty), 5), static_cast<int>(2 * data_owner - 2));
    EXPECT_EQ(entity_ptype_v4(word_of(empty)), -99);
    EXPECT_EQ(entity_ptype_v4(word_of(linked)), 207);
    // converted before: the link is followed again
    EXPECT_EQ(get_index_link_v4(word_of(empty), 5), static_cast<int>(2 * data_owner - 2));
}

// The walk is driven by the caller: previous is 0 for the first step and then the member just
// returned. The normal end is reported as end 1 with ier 0, apart from the error codes.
TEST_F(Catia4ReadTest, MemberWalk)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry face;
    face.type = 6;
    const uint32_t f1 = catia4_add_element(b, face, {{2, Bytes(8, 0)}});
    const uint32_t f2 = catia4_add_element(b, face, {{2, Bytes(8, 0)}});
    Catia4Entry owner;
    owner.type = 13;
    // Links hold Index entry pointers, while the walk takes and returns the element numbers from
    // catia4_add_element; catia4_entry_of goes from one to the other.
    owner.links = {catia4_entry_of(b, f1), catia4_entry_of(b, f2)};
    const uint32_t skin = catia4_add_element(b, owner, {{2, Bytes(8, 0)}});
    Catia4Entry lonely;
    lonely.type = 13;
    const uint32_t empty_owner = catia4_add_element(b, lonely, {{2, Bytes(8, 0)}});
    ASSERT_EQ(load_single(b), 0);
    const int o = static_cast<int>(skin);
    int previous = 0, member = 0, end = 0, ier = 0;
    next_member_v4(&o, &previous, &member, &end, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(member, static_cast<int>(f1));
    previous = member;
    next_member_v4(&o, &previous, &member, &end, &ier);
    EXPECT_EQ(member, static_cast<int>(f2));
    EXPECT_EQ(end, 0);
    previous = member;
    next_member_v4(&o, &previous, &member, &end, &ier);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(ier, 0);
    // The owner's own number is not among its members, so the walk has no place to go on from and
    // gives 2061.
    previous = static_cast<int>(skin);
    next_member_v4(&o, &previous, &member, &end, &ier);
    EXPECT_EQ(ier, 2061);
    const int e = static_cast<int>(empty_owner);
    // Starting again from 0 makes 1997 the answer for an owner without members, not for an unknown
    // previous one.
    previous = 0;
    next_member_v4(&e, &previous, &member, &end, &ier);
    EXPECT_EQ(ier, 1997);
}

// The ring entered from the head goes loop1, loop2, loop1 and so on, so a walk that waits only for
// the head would never stop. The type query on the owner gives -1991, the check on the head itself
// -1001.
TEST_F(Catia4ReadTest, PolyhedralCheckOfARingThatNeverComesBack)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t poly = catia4_new_entry(b, 7), head = catia4_new_entry(b, 6),
                   loop1 = catia4_new_entry(b, 6), loop2 = catia4_new_entry(b, 6);
    Catia4Entry p;
    p.type = 131;
    p.links = {head, head, head};
    put_index_entry(b.index, poly, p);
    Catia4Entry h;
    h.type = 233; // code -23
    h.links = {0, loop1};
    put_index_entry(b.index, head, h);
    Catia4Entry l;
    l.type = 2;
    l.links = {0, loop2};
    put_index_entry(b.index, loop1, l);
    l.links = {0, loop1}; // loop1 and loop2 lead to each other, never back to the head
    put_index_entry(b.index, loop2, l);
    ASSERT_EQ(load_single(b), 0);
    EXPECT_EQ(entity_ptype_v4(word_of(poly)), -1991);
    EXPECT_EQ(check_polyhedral_v4(word_of(head)), -1001);
}

// Half 1 is the upper 16 bits and half 2 the lower, both sign-extended: 0xFFFE becomes -2, not
// 65534.
TEST(Catia4Halfword, HighAndLowHalves)
{
    EXPECT_EQ(get_halfword_v4(static_cast<int32_t>(0xFFFE0003u), 1), -2);
    EXPECT_EQ(get_halfword_v4(static_cast<int32_t>(0xFFFE0003u), 2), 3);
}

TEST_F(Catia4ReadTest, IraHeads)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // The header counts from 1 and the head comes back counted from 0, so 40 is returned as 39.
    // Type 2 keeps what the builder put in the header.
    b.header.ira[1] = 40;
    ASSERT_EQ(load_single(b), 0);
    EXPECT_EQ(get_ira_head_v4(1), 39);
    EXPECT_EQ(get_ira_head_v4(2), 10);
    capture_debug();
    // Capture and the error channel are set up before the call with type 9, because the test
    // compares the printed line as well as the -1.
    progress_log.errors_on = 1;
    EXPECT_EQ(get_ira_head_v4(9), -1);
    EXPECT_EQ(captured(), "Error: Invalid ira type 9\n");
}

TEST_F(Catia4ReadTest, EntryWithoutDataRecordLinkedOutsideTheIndexChangesNothing)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t empty = catia4_new_entry(b, 6);
    Catia4Entry e;
    e.type = 232;
    e.stype = 7; // code 207
    e.links = {0, 0};
    put_index_entry(b.index, empty, e);
    // The structure is made first and patched afterwards, since the bad link depends on the size
    // of the finished Index section.
    Catia4Structure s = catia4_structure(b);
    // link 11 to an entry just past the end of the Index block (a write there
    // would grow the block)
    const size_t block = (s.sections[2].size() + 79) / 80 * 80;
    // With a block of 160 bytes this gives pointer 22, which starts at byte 168, one unit after
    // the first byte outside.
    const uint32_t past = static_cast<uint32_t>(block / 8 + 2);
    // Byte 44 of the entry is its word 11, the link that would receive the moved type code.
    put_be32(s.sections[2], (empty - 1) * 8 + 44, past);
    open_file(catia4_file_bytes({s}));
    const int model = 1;
    char title[81];
    int ier = -1;
    load_model_v4(&model, path.c_str(), title, nullptr, nullptr, &ier);
    ASSERT_EQ(ier, 0);
    const int size = get_block_size_v4(INDEX_BLOCK_V4);
    EXPECT_EQ(get_index_link_v4(word_of(empty), 5), -1);
    EXPECT_EQ(get_block_size_v4(INDEX_BLOCK_V4), size); // not grown for the link's sake
    EXPECT_EQ(entity_ptype_v4(word_of(empty)), -99);    // the entry itself is still emptied
}

TEST_F(Catia4ReadTest, EdgeCurveAndBaseSurfaceWalks)
{
    // cirmnp walks link 11 from the edge over further edges (code 12) to its
    // curve; get_face_base_surface_v4 walks link 10 from link 12 over negative
    // codes to a surface.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t curve = catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    // Type 249 reads as code 12, an edge. Its link 11 is the step that cirmnp follows, so next is
    // the entry pointer of the following edge or of the curve.
    auto edge = [&](uint32_t next) {
        Catia4Entry e = typed(249);
        e.links = {0, next};
        return catia4_add_element(b, e, {{2, Bytes(8, 0)}});
    };
    const uint32_t to_curve = edge(catia4_entry_of(b, curve));
    const uint32_t via = edge(catia4_entry_of(b, to_curve));
    // These edges start with a zero link because an entry's pointer is known only once the element
    // exists; relink closes the rings afterwards.
    const uint32_t loop_a = edge(0), loop_b = edge(0), round_a = edge(0), round_b = edge(0);
    // loop_a <-> loop_b with a third edge leading in: a ring that never reaches the start
    const uint32_t into_loop = edge(catia4_entry_of(b, loop_a));
    // Overwrites one link word in the Index bytes: word 11 lies 44 bytes into the entry. This has
    // to happen before load_single.
    auto relink = [&](uint32_t from, uint32_t to, int word) {
        put_be32(b.index, (catia4_entry_of(b, from) - 1) * 8 + 4 * word, catia4_entry_of(b, to));
    };
    relink(loop_a, loop_b, 11);
    relink(loop_b, loop_a, 11);
    relink(round_a, round_b, 11); // round_a -> round_b -> round_a: back at the start
    relink(round_b, round_a, 11);
    const uint32_t self = edge(0);
    relink(self, self, 11);
    // base surfaces: a face whose link 10 holds link 12 to a chain of negative codes
    Catia4Entry negative = typed(254);
    negative.links = {0};
    const uint32_t under = catia4_add_element(b, negative, {{2, Bytes(8, 0)}});
    Catia4Entry g = typed(1);
    g.links = {0, 0, catia4_entry_of(b, under)};
    const uint32_t geometry = catia4_add_element(b, g, {{2, Bytes(24, 0)}});
    relink(under, under, 10); // the negative entry's link 10 is itself
    ASSERT_EQ(load_single(b), 0);
    // kind is 1 when a curve was reached, 0 when the walk came back to its starting edge, and -1
    // when it failed with 1991. Only the first sets a curve.
    struct Case {
        uint32_t n;
        int kind, curve, ier;
    };
    const Case cases[] = {
        {via, 1, static_cast<int>(curve), 0},
        {round_a, 0, -1, 0},
        {self, 0, -1, 0},
        {into_loop, -1, -1, 1991},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.n);
        int found = -1, kind = -1, ier = -1;
        cirmnp(&n, &found, &kind, &ier);
        EXPECT_EQ(ier, c.ier) << c.n;
        EXPECT_EQ(kind, c.kind) << c.n;
        EXPECT_EQ(found, c.curve) << c.n;
    }
    // Link 12 of the geometry leads to an entry of code -2 whose link 10 is itself. The walk over
    // negative codes finds no surface and must give up with 1991.
    const int gi = static_cast<int>(geometry);
    int surface = -1, type = -1, ier = -1;
    get_face_base_surface_v4(&gi, &surface, &type, &ier);
    EXPECT_EQ(ier, 1991);
    EXPECT_EQ(surface, -1);
    const int missing = 99999;
    get_face_base_surface_v4(&missing, &surface, &type, &ier);
    EXPECT_EQ(ier, 1992);
}

// Ids and links from the file that lead outside the Index break the walk with
// the broken-link status instead of being followed.
TEST_F(Catia4ReadTest, MemberAndCurveWalksRefuseLinksOutsideTheIndex)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry owner;
    owner.type = 13;
    // Pointer 900000 would start at byte 7199992, so following it would read far outside the
    // loaded block.
    owner.links = {900000u}; // an entry far beyond the Index
    const uint32_t skin = catia4_add_element(b, owner, {{2, Bytes(8, 0)}});
    ASSERT_EQ(load_single(b), 0);
    // The first id is a real element with a bad link; the other three are themselves outside the
    // Index: zero, negative and too large.
    for (int id : {static_cast<int>(skin), 0, -3, 1 << 20}) {
        // The outputs start at -7, a value no walk here returns, so the checks below show that a
        // refused walk leaves them alone.
        int previous = 0, member = -7, end = -7, ier = 0;
        next_member_v4(&id, &previous, &member, &end, &ier);
        EXPECT_EQ(ier, V4_BROKEN_LINK) << id;
        EXPECT_EQ(member, -7) << id;
        // The skin is a valid element, so only the ids that are bad in themselves go on to the
        // curve and surface walks.
        if (id == static_cast<int>(skin)) continue;
        int curve = -7, kind = -7;
        cirmnp(&id, &curve, &kind, &ier);
        EXPECT_EQ(ier, V4_BROKEN_LINK) << id;
        EXPECT_EQ(curve, -7) << id;
        int surface = -7, type = -7;
        get_face_base_surface_v4(&id, &surface, &type, &ier);
        EXPECT_EQ(ier, V4_BROKEN_LINK) << id;
        EXPECT_EQ(surface, -7) << id;
    }
}
