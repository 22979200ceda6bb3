// Pick records of feature primitives: functional and trimmed relimited
// edges, pairs of the pick table (repeats, automatic pairs, gaps, odd and
// short tables), faces named directly, face picks by feature type and the
// faces of the local solid at the history step.
#include <gtest/gtest.h>

#include "catia4/read/records/csg_records.h"
#include "catia4/read/solids/csg/pick_records.h"
#include "tests/support/catia4/catia4_smart_solid_support.h"

namespace {

// Builds small models in memory and checks the picks that the readers return for edges, faces and
// history steps. trim_record, pick_table and shell_values lay out raw sub-records, which the tests
// hang on elements whose extra pointers name faces, relimited edges or the target primitive. The
// fixture's builder, face list and local solid are shared by its helpers, so make_faces comes
// first, then the elements of the test, then load, and map_faces after that where picks go through
// the target. Expected faces are written as group numbers 1 to 3 and turned into element numbers
// by face_id.
constexpr int FILLET = 26, CHAMFER = 30;

// Sub-record 190 of a trimming relimited edge: form, kind, `skipped` groups
// of four words starting with 1, the eight-word group after them, then the
// face groups (type, pos).
Bytes trim_record(int form, int kind, const std::vector<std::array<int, 2>>& groups,
                  int skipped = 1)
{
    // Eight header bytes come first, with the kind in bytes 2 and 3 and the form in byte 7. With
    // one skipped group the face groups start at 8 + 8 + 16 = 32; with two they start at 40.
    Bytes d(8, 0);
    put_be16(d, 2, kind);
    put_u8(d, 7, form);
    for (int i = 0; i < skipped; ++i) {
        const size_t at = d.size();
        d.resize(at + 8, 0);
        put_be16(d, at, 1);
    }
    // The first word of this group stays 0, unlike the leading 1 of the skipped groups before it.
    d.resize(d.size() + 16, 0);
    for (const auto& g : groups) {
        const size_t at = d.size();
        d.resize(at + 16, 0);
        // Type and position are 32-bit values inside a 16-byte group. For a first group at 32 they
        // lie at 36 and 44.
        put_be32(d, at + 4, static_cast<uint32_t>(g[0]));
        put_be32(d, at + 12, static_cast<uint32_t>(g[1]));
    }
    return d;
}

// A pick table: M, then entries (type, number, reference).
Bytes pick_table(int M, const std::vector<std::array<int, 3>>& entries, int T = -1)
{
    // The header takes 24 bytes and an entry six, so entry k starts at 24 + 6k.
    Bytes d(24 + 6 * entries.size(), 0);
    put_be16(d, 4, M);
    // A negative T writes the real number of entries. Another value lets the header disagree with
    // the data: two entries with T = 40 make a table of 36 bytes that claims 40.
    put_be16(d, 6, T < 0 ? static_cast<int>(entries.size()) : T);
    for (size_t k = 0; k < entries.size(); ++k)
        for (int j = 0; j < 3; ++j) put_be16(d, 24 + 6 * k + 2 * j, entries[k][j]);
    return d;
}

// Holds one model under construction per test. The members depend on each other: faces feeds
// local, and target and local.solid are what map_faces ties together, so make_faces must have run
// before map_faces or face_id is used.
class Catia4PickTest : public Catia4SmartSolidTest {
protected:
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    uint32_t target = 0; // the primitive whose local solid holds the faces
    std::vector<uint32_t> faces;
    Local_Solid local;

    // Faces on three planes, each its own group.
    void make_faces()
    {
        // The order of creation fixes the numbering: the face pushed first is group 1 of the local
        // solid, which face_id and the expected groups rely on.
        for (int i = 0; i < 3; ++i) faces.push_back(face_on(b, bare_plane(b)));
        local = local_solid_of(b, faces);
        target = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 9, 1);
    }
    // Ties the target primitive to the local solid, so that an edge naming group 2 of target can
    // be resolved to the second face.
    void map_faces() { lay_map(1, {static_cast<int>(target), static_cast<int>(local.solid), 1}); }
    // The element that an extra pointer names, as a pick holds it.
    int face_id(int group) const { return static_cast<int>(faces[group - 1]); }
};

// Four picks are expected from eleven entries. The functional edge gives the first, with kind 2;
// the pairs numbered 2, 3 and 5 give the others, with kind 3.
TEST_F(Catia4PickTest, PairsOfThePickTable)
{
    make_faces();
    const uint32_t functional = element_with_pointers(
        b, BYTE_RELIMITED_EDGE, 0, 3, {{190, trim_record(250, 8, {{1, 1}, {1, 2}})}});
    set_extra(b, functional, 2, target);
    set_extra(b, functional, 3, target);
    // Two neighbouring entries make one pair, and the third value of an entry is the extra pointer
    // of the fillet. Pointers 2, 3 and 4 lead to groups 1, 2 and 3, so references 3 and 2 mean
    // groups 2 and 1, the functional edge's faces in reverse.
    const std::vector<std::array<int, 3>> entries = {
        {2, 1, 3},  {2, 1, 2},  // the functional edge's faces swapped: no pick
        {3, 2, 2},  {3, 2, 3},  // automatic: a pick all the same
        {2, 3, 2},  {2, 3, 4},  // new faces
        {2, 5, 2},  {2, 5, 3},  // after a gap in the numbers: a pick again
        {2, 20, 2}, {2, 20, 3}, // beyond M
        {2, 21, 2},             // the odd entry
    };
    const uint32_t fillet = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, FILLET, 4,
                                                  {{224, pick_table(10, entries)}});
    set_extra(b, fillet, 1, functional);
    set_extra(b, fillet, 2, relimited_edge(b, 1, 1, target));
    set_extra(b, fillet, 3, relimited_edge(b, 1, 2, target));
    set_extra(b, fillet, 4, relimited_edge(b, 1, 3, target));
    load(b);
    map_faces();
    // Capturing has to start before the picks are read, since the warning checked at the end is
    // written during that call.
    capture_all();
    int count = 0, status = -1;
    const std::vector<Feature_Pick> picks = get_edge_picks_v4(fillet, false, &count, &status);
    // The status stays 0 although a warning is logged, so a caller that looks at the status alone
    // does not learn of it.
    EXPECT_EQ(status, 0);
    ASSERT_EQ(count, 4);
    ASSERT_EQ(picks.size(), 4u);
    const std::vector<int> kinds = {2, 3, 3, 3};
    const std::vector<std::array<int, 2>> groups = {{1, 2}, {1, 2}, {1, 3}, {1, 2}};
    for (size_t i = 0; i < picks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(picks[i].kind, kinds[i]);
        EXPECT_EQ(picks[i].face1.faces, std::vector<int>{face_id(groups[i][0])});
        EXPECT_EQ(picks[i].face2.faces, std::vector<int>{face_id(groups[i][1])});
        // The primitive recorded in a pick is the one that owns the faces, not the fillet that was
        // asked.
        EXPECT_EQ(picks[i].face1.prim, entry_of(b, target));
        EXPECT_TRUE(picks[i].trims.empty());
    }
    char line[80];
    std::snprintf(line, sizeof line, "WARNING: Check sr 224 %6d type %6d %6d\n",
                  static_cast<int>(fillet), -1, FILLET);
    const std::string log = captured();
    EXPECT_NE(log.find(line), std::string::npos) << log;
}

// Without a functional edge the first pair of the table gives a pick of kind 2, where the previous
// test gets kind 3 from its table pairs. A negative reference n leads to extra pointer -2n: -1 to
// pointer 2 and -2 to pointer 4.
TEST_F(Catia4PickTest, PrimaryPairsWithoutFunctionalEdgesAndDirectFaces)
{
    make_faces();
    // References -1 and -2 name extra pointers 2 and 4 directly.
    const uint32_t chamfer = element_with_pointers(
        b, BYTE_FEATURE_PRIMITIVE, CHAMFER, 4, {{224, pick_table(9, {{2, 1, -1}, {2, 1, -2}})}});
    set_extra(b, chamfer, 2, faces[0]);
    set_extra(b, chamfer, 4, faces[2]);
    // No map is laid here, because the pointers lead straight to face elements and not through the
    // target's local solid.
    load(b);
    int count = 0, status = -1;
    const std::vector<Feature_Pick> picks = get_edge_picks_v4(chamfer, false, &count, &status);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(picks[0].kind, 2);
    // For a face named directly, pos is the number of the extra pointer and prim is the entry of
    // the face itself, not a primitive's.
    EXPECT_EQ(picks[0].face1.type, 10);
    EXPECT_EQ(picks[0].face1.pos, 2);
    EXPECT_EQ(picks[0].face1.prim, entry_of(b, faces[0]));
    EXPECT_EQ(picks[0].face1.faces, std::vector<int>{face_id(1)});
    EXPECT_EQ(picks[0].face2.pos, 4);
    EXPECT_EQ(picks[0].face2.faces, std::vector<int>{face_id(3)});
}

// An unsuitable feature type gives status 1 and a missing table status 2, both without picks. A
// failure inside the loop does not discard what was read before it, so a non-zero status can come
// with a valid pick.
TEST_F(Catia4PickTest, EdgePickFailures)
{
    make_faces();
    const uint32_t wrong =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 28, 0, {{224, pick_table(1, {})}});
    const uint32_t no_table = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, FILLET, 0);
    // The second pair names a plane where a relimited edge should be: the
    // loop stops with that status, the first pair's pick kept.
    const uint32_t broken =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, FILLET, 2,
                              {{224, pick_table(9, {{2, 1, 1}, {2, 1, 1}, {2, 2, 2}, {2, 2, 1}})}});
    set_extra(b, broken, 1, relimited_edge(b, 1, 1, target));
    set_extra(b, broken, 2, bare_plane(b));
    // A table claiming more entries than it holds reads those it holds.
    const uint32_t short_table = element_with_pointers(
        b, BYTE_FEATURE_PRIMITIVE, FILLET, 1, {{224, pick_table(9, {{2, 1, 1}, {2, 1, 1}}, 40)}});
    set_extra(b, short_table, 1, relimited_edge(b, 1, 1, target));
    load(b);
    map_faces();
    struct Case {
        uint32_t primitive;
        int status, count;
    };
    for (const Case c :
         {Case{wrong, 1, 0}, Case{no_table, 2, 0}, Case{broken, 1, 1}, Case{short_table, 0, 1}}) {
        SCOPED_TRACE(c.primitive);
        // Starting at -1 shows that count and status are both written on the failing paths too.
        int count = -1, status = -1;
        const std::vector<Feature_Pick> picks =
            get_edge_picks_v4(c.primitive, false, &count, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(picks.size(), static_cast<size_t>(c.count));
    }
}

TEST_F(Catia4PickTest, TrimmingRelimitedEdges)
{
    make_faces();
    // Makes a relimited edge whose pointers 2 to 6 all lead to the target, so whichever of them a
    // face group uses, the group number alone decides the face found.
    auto edge = [&](const Bytes& record) {
        const uint32_t e = element_with_pointers(b, BYTE_RELIMITED_EDGE, 0, 6, {{190, record}});
        for (int k = 2; k <= 6; ++k) set_extra(b, e, k, target);
        return e;
    };
    const uint32_t kind6 = edge(trim_record(250, 6, {{1, 3}}, 2));
    const uint32_t kind12 = edge(trim_record(250, 12, {{1, 3}, {1, 1}}));
    // Trims: (1, 3), then one whose type has an upper half, then one more.
    const uint32_t trimmed =
        edge(trim_record(7, 0, {{1, 1}, {1, 2}, {1, 3}, {0x10001, 1}, {1, 1}}));
    Bytes cut = trim_record(7, 0, {{1, 1}, {1, 2}, {1, 3}});
    // The record shrinks from 80 to 72 bytes. The third group starts at 64, so its type at 68
    // survives while its position at 76 is gone.
    cut.resize(cut.size() - 8);
    const uint32_t runs_out = edge(cut);
    const uint32_t none = edge(trim_record(251, 0, {}));
    const uint32_t unknown = edge(trim_record(9, 0, {}));
    const uint32_t too_short = edge(trim_record(250, 8, {{1, 1}}));
    load(b);
    map_faces();
    Feature_Pick p;
    int status = -1;
    // With the flag false this edge gives no pick, yet the status is 0: a false return alone is
    // not an error, and the status has to be read with it.
    EXPECT_FALSE(read_trim_edge_pick_v4(false, entry_of(b, kind6), &p, &status));
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(read_trim_edge_pick_v4(true, entry_of(b, kind6), &p, &status));
    // For kind 6 the one face group fills face2, and face1 stays without a type or faces.
    EXPECT_EQ(p.face1.type, 0);
    EXPECT_TRUE(p.face1.faces.empty());
    EXPECT_EQ(p.face2.faces, std::vector<int>{face_id(3)});
    EXPECT_FALSE(read_trim_edge_pick_v4(true, entry_of(b, kind12), &p, &status));
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(read_trim_edge_pick_v4(false, entry_of(b, trimmed), &p, &status));
    EXPECT_EQ(p.face1.faces, std::vector<int>{face_id(1)});
    EXPECT_EQ(p.face2.faces, std::vector<int>{face_id(2)});
    ASSERT_EQ(p.trims.size(), 1u);
    EXPECT_EQ(p.trims[0].faces, std::vector<int>{face_id(3)});
    ASSERT_TRUE(read_trim_edge_pick_v4(false, entry_of(b, runs_out), &p, &status));
    // The same p held one trim after the call before, so an empty list here also shows that old
    // trims are cleared. The incomplete group costs the trim but not the pick.
    EXPECT_TRUE(p.trims.empty());
    struct Failure {
        uint32_t edge;
        int status;
    };
    // The last case passes the target primitive, which is not a relimited edge at all, and gets
    // status 1.
    for (const Failure f :
         {Failure{none, 4}, Failure{unknown, 3}, Failure{too_short, 2}, Failure{target, 1}}) {
        EXPECT_FALSE(read_trim_edge_pick_v4(false, entry_of(b, f.edge), &p, &status));
        EXPECT_EQ(status, f.status);
    }
}

// Builds the value record of a shell: the number of references at byte 42, then 32-bit references
// from byte 48. The references {3, -1} give 56 bytes, with -1 at 52.
Bytes shell_values(const std::vector<int>& references)
{
    Bytes d(48 + 4 * references.size(), 0);
    put_be16(d, 42, static_cast<int>(references.size()));
    for (size_t k = 0; k < references.size(); ++k)
        put_be32(d, 48 + 4 * k, static_cast<uint32_t>(references[k]));
    return d;
}

// Face picks take entries one at a time, not in pairs, so face2 stays unused with type -1. The
// feature type decides which entry types count.
TEST_F(Catia4PickTest, FacePicksByFeatureType)
{
    make_faces();
    // Reference 3 goes through the relimited edge at pointer 3 to group 3, while -1 leads to
    // pointer 2, which holds the second face itself.
    const uint32_t shell =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 32, 3, {{14, shell_values({3, -1})}});
    set_extra(b, shell, 2, faces[1]);
    set_extra(b, shell, 3, relimited_edge(b, 1, 3, target));
    // One table serves three features. Type 40 takes the entries of types 2, 10 and 3 and leaves
    // out 4, while type 36 takes just the one of type 4.
    const std::vector<std::array<int, 3>> entries = {{2, 1, 1}, {10, 2, 1}, {4, 3, 1}, {3, 4, 1}};
    const uint32_t thickness =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 40, 1, {{224, pick_table(9, entries)}});
    set_extra(b, thickness, 1, relimited_edge(b, 1, 2, target));
    const uint32_t until =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 36, 1, {{224, pick_table(9, entries)}});
    set_extra(b, until, 1, relimited_edge(b, 1, 2, target));
    const uint32_t draft =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 28, 1, {{224, pick_table(1, entries)}});
    set_extra(b, draft, 1, relimited_edge(b, 1, 2, target));
    const uint32_t fillet = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, FILLET, 0);
    load(b);
    map_faces();
    struct Case {
        uint32_t primitive;
        std::vector<int> kinds;
        std::vector<std::vector<int>> faces;
        int status;
    };
    const std::vector<Case> cases = {
        {shell, {2, 2}, {{face_id(3)}, {face_id(2)}}, 0},
        {thickness, {2, 10, 3}, {{face_id(2)}, {face_id(2)}, {face_id(2)}}, 0},
        {until, {4}, {{face_id(2)}}, 0},
        {draft, {2}, {{face_id(2)}}, 0}, // numbers above M = 1 passed over
        {fillet, {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.primitive);
        int count = -1, status = -1;
        const std::vector<Feature_Pick> picks = get_face_picks_v4(c.primitive, &count, &status);
        EXPECT_EQ(status, c.status);
        // The count must match before the loop, which indexes the expected kinds and faces by
        // pick.
        ASSERT_EQ(count, static_cast<int>(c.kinds.size()));
        for (size_t i = 0; i < picks.size(); ++i) {
            EXPECT_EQ(picks[i].kind, c.kinds[i]);
            EXPECT_EQ(picks[i].face1.faces, c.faces[i]);
            EXPECT_EQ(picks[i].face2.type, -1);
            EXPECT_TRUE(picks[i].face2.faces.empty());
        }
    }
}

// Two step entries hold different things: 4 the solid with all three faces, 5 a list with the
// third face alone. With base 3 and operand number 2, a fillet is answered from 4 and type 36 from
// 5 = 3 + 2.
TEST_F(Catia4PickTest, FacesAtTheHistoryStep)
{
    make_faces();
    const uint32_t list = element_with_pointers(b, BYTE_FACE_LIST, 0, 1);
    set_extra(b, list, 1, faces[2]);
    load(b);
    lay_map(2, {}, {{4, static_cast<int>(local.solid)}, {5, static_cast<int>(list)}});
    csg_read_state_v4.history_step_base = 3;
    csg_read_state_v4.history_operand_number = 2;
    int count = 0;
    EXPECT_EQ(get_history_solid_faces_v4(FILLET, &count),
              (std::vector<int>{face_id(1), face_id(2), face_id(3)}));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(get_history_solid_faces_v4(36, &count), std::vector<int>{face_id(3)});
    capture_all();
    // A base of 0 gives an empty result, sets count back from 1 to 0 and logs the error, even
    // though the step entries are still laid.
    csg_read_state_v4.history_step_base = 0;
    EXPECT_TRUE(get_history_solid_faces_v4(FILLET, &count).empty());
    EXPECT_EQ(count, 0);
    EXPECT_NE(captured().find("ERROR  : Verify that solid is smart and updated\n"),
              std::string::npos);
}

} // namespace
