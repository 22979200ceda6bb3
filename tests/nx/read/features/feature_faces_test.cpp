// Faces a feature owns read through the kernel: once (found again by their kernel tag of either
// sign), their edges shared from the base on, negated with a negative base; the objects and
// failures that read nothing; the face slot lookup; the mirror transform of a mirror set.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "nx/read/features/feature_faces.h"
#include "platform/nx/nx_session.h"
#include "tests/nx/read/features/reference_fixture.h"

using reference_test::has;
using reference_test::Reference_Test;

namespace {

constexpr int UNTOUCHED = 77;
constexpr int READ_MODE_SENTINEL = 5;

class Feature_Face_Test : public Reference_Test {
protected:
    // get_feature_face_gco_id into the model; its log in *log when given.
    int read(quillon_test::Model& m, tag_t* face, int base, int* id, std::string* log = nullptr,
             int room = -1)
    {
        int result = 0, n = m.block.num_ents;
        const std::string text = messages([&] {
            result = get_feature_face_gco_id(face, m.slots(), &n,
                                             room < 0 ? m.block.max_ents : room, id, base);
        });
        m.block.num_ents = n;
        if (log != nullptr) *log = text;
        return result;
    }
    int read(tag_t face, int base, int* id, std::string* log = nullptr, int room = -1)
    {
        tag_t f = face;
        return read(m_, &f, base, id, log, room);
    }
    static std::vector<int> he_ids(quillon_test::Model& m, int from, int to)
    {
        std::vector<int> out;
        for (int id = from; id < to; ++id) out.push_back(m.slot(id).he_id);
        return out;
    }
};

// A planar face of the block reads as its plane, four edges with their curves, four vertices and
// the face (the face's kernel tag its he_id), every slot of usage 'g', lengths back in mm. Asked
// again, by either sign of its tag, it answers its slot on the read channel and adds nothing,
// whatever KWL_DEBUG says.
TEST_F(Feature_Face_Test, AFaceIsReadOnceAndFoundAgainByItsKernelTagOfEitherSign)
{
    const tag_t top = face_at(2, 20);
    const int first = next();
    int id = -1;
    std::string log;
    ASSERT_EQ(read(top, 0, &id, &log), 0) << log;
    EXPECT_EQ(next(), first + 14);
    EXPECT_EQ(kinds(first, next()),
              (std::map<int, int>{
                  {GCO_PCURVE, 4}, {GCO_PLANE, 1}, {GCO_VERTEX, 4}, {GCO_EDGE, 4}, {GCO_FACE, 1}}));
    ASSERT_EQ(type_of(id), GCO_FACE);
    const int ps = static_cast<int>(ps_tag(top));
    EXPECT_EQ(m_.slot(id).he_id, ps);
    expect_generator_usage(first, next());
    const auto* face = m_.record<GCO_Face>(id);
    ASSERT_EQ(type_of(face->surfid), GCO_PLANE);
    EXPECT_NEAR(m_.record<GCO_Plane>(face->surfid)->org.z, 20.0, 1e-9) << "metres back to mm";
    EXPECT_DOUBLE_EQ(scale_factor, 1000.0);
    const std::string pos = std::to_string(id);
    EXPECT_TRUE(has(log, "<FEAT> - face " + pos + " read into gco at pos " + pos + "\n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - No of ents read via PS face processing = 14\n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - surfid = " + std::to_string(face->surfid) +
                             ", *gco_face_id = " + pos + ", base = " + std::to_string(first) +
                             ", *ngco = " + std::to_string(next()) + "\n"))
        << log;

    nx_reader_environment.debug = false;
    const std::string found =
        "<FEAT> - face " + std::to_string(ps) + " already read into gco at pos " + pos + "\n";
    for (int sign : {1, -1}) {
        m_.slot(id).he_id = sign * ps;
        const int before = next();
        int again = UNTOUCHED;
        ASSERT_EQ(read(top, 0, &again, &log), 0) << log;
        EXPECT_EQ(again, id) << sign;
        EXPECT_EQ(next(), before) << sign;
        EXPECT_TRUE(has(log, found)) << log;
        EXPECT_FALSE(has(log, "Tag ")) << "traces only with KWL_DEBUG: " << log;
    }
}

// The base decides what a second face of the block shares with the first read before it: from
// the first face's slots on (base > 0) its common edge, that edge's curve and two vertices; from
// *num_ents on (base 0, base < 0) nothing. A negative base negates the he_ids of exactly the
// slots the read added, the first face's left as they were.
TEST_F(Feature_Face_Test, TheBaseDecidesWhatIsSharedAndANegativeOneNegatesTheAddedSlots)
{
    struct Case {
        const char* what;
        int base; // FIRST_FACE: the first face's first slot
        int added;
        bool negated;
    };
    constexpr int FIRST_FACE = 1; // slot 0 is someone else's
    const Case cases[] = {
        {"base > 0 shares the common edge", FIRST_FACE, 10, false},
        {"base 0 shares nothing", 0, 14, false},
        {"base < 0 shares nothing, negates", -1, 14, true},
    };
    const tag_t top = face_at(2, 20), front = face_at(1, 0);
    auto two_faces = [&](quillon_test::Model& m, int base, int* start) {
        m.add(GCO_DETAIL, create_detail(GCO_MODE_DEFAULT));
        int id = -1;
        tag_t t = top, f = front;
        ASSERT_EQ(read(m, &t, 0, &id), 0);
        *start = m.block.num_ents;
        ASSERT_EQ(read(m, &f, base, &id), 0);
        ASSERT_EQ(f, front);
    };
    // The he_ids the second face's slots take as read.
    quillon_test::Model plain{reference_test::ROOM};
    int plain_start = 0;
    two_faces(plain, 0, &plain_start);
    const std::vector<int> as_read = he_ids(plain, plain_start, plain.block.num_ents);
    ASSERT_NE(std::count(as_read.begin(), as_read.end(), 0), 0) << "a slot of he_id 0 is added";
    for (const Case& c : cases) {
        quillon_test::Model m{reference_test::ROOM};
        int start = 0;
        two_faces(m, c.base, &start);
        EXPECT_EQ(m.block.num_ents - start, c.added) << c.what;
        EXPECT_EQ(he_ids(m, 0, start), he_ids(plain, 0, plain_start))
            << "earlier slots kept: " << c.what;
        if (c.added != 14) continue;
        std::vector<int> expected = as_read;
        if (c.negated)
            for (int& h : expected) h = h == 0 ? -1 : -h;
        EXPECT_EQ(he_ids(m, start, m.block.num_ents), expected) << c.what;
    }
}

// What reads nothing: an object that is no face, NX refusing the type or the kernel tag, a
// block without room for the face. Each says so whatever KWL_DEBUG says, leaves the face id
// and the read mode as they were; only the refusals answer NX's status.
TEST_F(Feature_Face_Test, WhatIsNoFaceOrCannotBeReadReadsNothing)
{
    nx_reader_environment.debug = false;
    const tag_t top = face_at(2, 20), edge = edges_[0], wire = line(0, 0, 0, 1, 0, 0);
    const std::string ps_top = std::to_string(ps_tag(top));
    struct Case {
        const char* what;
        tag_t object;
        const char* faults;
        int room; // -1 the block's
        int result;
        std::string line;
    } cases[] = {
        {"an edge", edge, "", -1, -1,
         "<FEAT> - ERROR - object " + std::to_string(edge) + " is not an face\n"},
        {"a line", wire, "", -1, -1,
         "<FEAT> - ERROR - object " + std::to_string(wire) + " is not an face\n"},
        {"no type", top, "UF_OBJ_ask_type_and_subtype=ifail:947002@1", -1, 947002,
         "Failure from UF_OBJ_ask_type_and_subtype"},
        {"no kernel tag", top, "UF_PS_ask_ps_tag_of_object=ifail:947002@1", -1, 947002,
         "<FEAT> - ERROR - getting ps tag for face " + std::to_string(top) + "\n"},
        {"a full block", top, "", next() + 13, -1,
         "<FEAT> - ERROR - reading face " + ps_top + " via PS\n"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        ps_read_mode = READ_MODE_SENTINEL;
        const int before = next();
        int id = UNTOUCHED;
        std::string log;
        EXPECT_EQ(read(c.object, 0, &id, &log, c.room), c.result) << c.what;
        EXPECT_TRUE(has(log, c.line)) << c.what << ": " << log;
        EXPECT_EQ(id, UNTOUCHED) << c.what;
        EXPECT_EQ(next(), before) << c.what;
        EXPECT_EQ(ps_read_mode, READ_MODE_SENTINEL) << c.what;
        ASSERT_EQ(nx_inject_faults(""), 0);
    }
    ps_read_mode = READ_MODE_SENTINEL;
    int id = -1;
    ASSERT_EQ(read(top, 0, &id), 0);
    EXPECT_EQ(ps_read_mode, READ_MODE_SENTINEL) << "given back after a read";
}

// A slot matches when it has a header, is a face and its he_id is the identifier or its
// negation; the first one within the count decides.
TEST(Find_Face_Slot_Test, TheFirstFaceSlotWithinTheCountCarryingTheIdentifierOrItsNegation)
{
    quillon_test::Model m{16};
    const struct {
        int type; // 0: no header
        int he_id;
    } slots[] = {{GCO_DETAIL, 7}, {GCO_FACE, 7}, {0, 9},        {GCO_EDGE, 9},
                 {GCO_FACE, -9},  {GCO_FACE, 9}, {GCO_FACE, 11}};
    for (const auto& s : slots) {
        const int id = m.add(s.type == 0 ? GCO_FACE : s.type, nullptr);
        if (s.type == 0) free_entity_header(&m.slot(id).header);
        m.slot(id).he_id = s.he_id;
    }
    const struct {
        int id, count, found;
        const char* what;
    } cases[] = {
        {7, 7, 1, "a detail of the same he_id is no face"},
        {-7, 7, 1, "the negation"},
        {9, 7, 4, "no header, an edge: passed over; the negated face first"},
        {-9, 7, 4, "a negated identifier finds the negated slot"},
        {11, 6, -1, "past the count"},
        {11, 7, 6, "within it"},
        {5, 7, -1, "none"},
        {7, 0, -1, "nothing to search"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_face_slot(c.id, m.slots(), c.count), c.found) << c.what;
    EXPECT_EQ(find_face_slot(7, nullptr, 7), -1);
}

} // namespace
