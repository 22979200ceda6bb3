// Relimited edges and the faces of local solids: the two layouts of a
// relimited edge, positions over faces grouped by base surface, renumbered
// and turned positions, chains of relimited edges, the pick-table and
// transformed paths, and the face lists of local solids.
#include <gtest/gtest.h>

#include <cmath>

#include "catia4/read/records/csg_records.h"
#include "catia4/read/records/local_solids.h"
#include "tests/support/catia4/catia4_smart_solid_support.h"

namespace {

// Builds small models in memory, loads them and checks which faces a type and a position on a
// primitive resolve to. Elements are added through a builder and linked with set_extra; load has
// to come before the readers run, because they work on the loaded model. lay_map then supplies the
// triples that tie a primitive to its local solid, so a test that resolves faces through a local
// solid lays them after the load. Where a table lists expected faces, they are 1-based positions
// in the list the model was built from, turned into element ids before the comparison.
constexpr int PRIM = 1; // the triple's primitive word

// The longer layout, 56 bytes: code 6 in the halfword at byte 2, the type as a 32-bit word at 44
// and the position as another at 52. The remaining bytes stay zero.
Bytes relimited_56(int type, int position)
{
    Bytes d(56, 0);
    put_be16(d, 2, 6);
    put_be32(d, 44, static_cast<uint32_t>(type));
    put_be32(d, 52, static_cast<uint32_t>(position));
    return d;
}

// Each status has its own cause: 0 for a layout that was read, 1 for an element that is no
// relimited edge, 2 for an edge without sub-record 190, 3 for a sub-record whose length and code
// do not fit together.
TEST_F(Catia4SmartSolidTest, RelimitedEdgeLayouts)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t target = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 9, 0);
    const uint32_t e40 = relimited_edge(b, 7, 3, target);
    const uint32_t e56 =
        element_with_pointers(b, BYTE_RELIMITED_EDGE, 0, 2, {{190, relimited_56(7, 3)}});
    // The edge names its target through extra pointer 2, outside sub-record 190, so the target has
    // to be linked separately from the type and position.
    set_extra(b, e56, 2, target);
    // Correct fields in a record of 48 bytes, a length that neither layout has, must give status 3
    // and not be read as the 40-byte layout with a tail.
    Bytes d48 = relimited_40(7, 3);
    d48.resize(48, 0);
    const uint32_t e48 = element_with_pointers(b, BYTE_RELIMITED_EDGE, 0, 2, {{190, d48}});
    // The reverse case: the length is right for the short layout, but code 6 belongs to the
    // 56-byte one.
    Bytes code6 = relimited_40(7, 3);
    put_be16(code6, 2, 6);
    const uint32_t e40_code6 = element_with_pointers(b, BYTE_RELIMITED_EDGE, 0, 2, {{190, code6}});
    const uint32_t no190 = element_with_pointers(b, BYTE_RELIMITED_EDGE, 0, 2);
    // Differs from no190 in one argument, 1 in place of 0, and has no sub-record 190 either.
    // Status 1 instead of 2 shows that the kind of element is judged before the sub-record is
    // looked for.
    const uint32_t not_edge = element_with_pointers(b, BYTE_RELIMITED_EDGE, 1, 2);
    load(b);
    struct Case {
        uint32_t edge;
        int status;
    };
    for (const Case c : {Case{e40, 0}, Case{e56, 0}, Case{e48, 3}, Case{e40_code6, 3},
                         Case{no190, 2}, Case{not_edge, 1}}) {
        SCOPED_TRACE(c.edge);
        // Starting at -1 makes a call that leaves status untouched fail even in the cases that
        // expect 0.
        int type = 0, position = 0, referenced = 0, status = -1;
        get_relimited_edge_v4(entry_of(b, c.edge), &type, &position, &referenced, &status);
        EXPECT_EQ(status, c.status);
        if (c.status != 0) continue;
        EXPECT_EQ(type, 7);
        EXPECT_EQ(position, 3);
        // The reader gives back the target's index entry, not its element id, so the id has to go
        // through entry_of before comparing.
        EXPECT_EQ(referenced, entry_of(b, target));
    }
}

// A primitive whose local solid holds faces on the given surfaces; the map
// names the local solid for the primitive.
struct Resolution_Model {
    uint32_t primitive = 0;
    Local_Solid local;
    // Element ids in position order: position p of the local solid is faces[p - 1].
    std::vector<uint32_t> faces;
};

// Makes one new face for each entry of surfaces, so a repeated surface gives separate faces on the
// same base: {A, A, B, C, C} gives five faces on three surfaces. An empty list gives a local solid
// without faces. The primitive is not linked to the solid here; a test has to lay the triple
// itself.
Resolution_Model faces_on(Catia4Builder& b, const std::vector<uint32_t>& surfaces,
                          const std::vector<Catia4SubRecord>& primitive_subs = {})
{
    Resolution_Model m;
    for (uint32_t s : surfaces) m.faces.push_back(face_on(b, s));
    m.local = local_solid_of(b, m.faces);
    m.primitive = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 9, 1, primitive_subs);
    return m;
}

// Turns 1-based positions into element ids, so {4, 5} reads faces[3] and faces[4]. A position must
// lie between 1 and the number of faces, as the index is not checked.
std::vector<int> ids(const std::vector<uint32_t>& faces, const std::vector<int>& positions)
{
    std::vector<int> out;
    for (int p : positions) out.push_back(static_cast<int>(faces[p - 1]));
    return out;
}

TEST_F(Catia4SmartSolidTest, GeneralPathGroupsFacesByBaseSurface)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // B is deliberately not a plane; that is what separates type 10 from the other grouping types
    // below.
    const uint32_t A = bare_plane(b), B = bare_surface(b), C = bare_plane(b);
    const Resolution_Model abc = faces_on(b, {A, A, B, C, C});
    const Resolution_Model planes = faces_on(b, {A, B, C});
    load(b);
    // Triples follow each other as primitive, local solid and word, and both use element ids,
    // whereas the resolver is later given the primitive's entry.
    lay_map(2, {static_cast<int>(abc.primitive), static_cast<int>(abc.local.solid), PRIM,
                static_cast<int>(planes.primitive), static_cast<int>(planes.local.solid), PRIM});
    struct Case {
        const char* name;
        const Resolution_Model* m;
        int type, position;
        std::vector<int> faces;
    };
    // Groups are numbered by the first appearance of their surface: A A B C C gives group 1 =
    // faces 1 and 2, group 2 = face 3, group 3 = faces 4 and 5. Type 41 with position 3 gives face
    // 3, where grouping would give 4 and 5. For type 10 on A B C the surface B starts no group, so
    // group 2 is face 3.
    const std::vector<Case> cases = {
        {"A A B C C, group 3: both C faces", &abc, 1, 3, {4, 5}},
        {"A A B C C, group 1", &abc, 3, 1, {1, 2}},
        {"group 2, the one face on B", &abc, 4, 2, {3}},
        {"type 41 takes the position's face", &abc, 41, 3, {3}},
        {"type 10: only planes start groups", &planes, 10, 2, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int count = -1, status = 0;
        const std::vector<int> found = get_local_solid_faces_v4(
            c.type, c.position, entry_of(b, c.m->primitive), &count, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(found, ids(c.m->faces, c.faces));
        EXPECT_EQ(count, static_cast<int>(c.faces.size()));
    }
}

// An 8-byte head with the number of entries at byte 2, then three halfwords an entry: type, old
// position, new position. The single entry {2, 1, 4} makes 14 bytes, with its values at 8, 10 and
// 12.
Bytes renumbering(const std::vector<std::array<int, 3>>& entries)
{
    Bytes d(8 + 6 * entries.size(), 0);
    put_be16(d, 2, static_cast<int>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        for (int j = 0; j < 3; ++j) put_be16(d, 8 + 6 * i + 2 * j, entries[i][j]);
    return d;
}

// The two angles, in radians, follow 72 zero bytes, so start lies at 72 and end at 80. They are
// encoded for the workstation flavour and would be misread in a mainframe model.
Bytes turn(double start, double end)
{
    Bytes d = Bytes(72, 0);
    const Bytes v = model_doubles({start, end}, CATIA4_WORKSTATION);
    d.insert(d.end(), v.begin(), v.end());
    return d;
}

TEST_F(Catia4SmartSolidTest, RenumberedAndTurnedPositions)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    std::vector<uint32_t> s;
    for (int i = 0; i < 5; ++i) s.push_back(bare_plane(b));
    const uint32_t A = s[0], B = s[1], C = s[2];
    // Position 1 of type 2 becomes 4, which is then a face and no longer a group: there are just
    // three groups here, and the group of face 4 would bring face 5 with it.
    const Resolution_Model renumbered =
        faces_on(b, {A, A, B, C, C}, {{206, renumbering({{2, 1, 4}})}});
    // Five different planes put every face in a group of its own, so a shifted position shows
    // directly as another face: 1 becomes 3 on the quarter turn and stays 1 on the full one.
    const Resolution_Model quarter = faces_on(b, s, {{14, turn(0, M_PI / 2)}});
    const Resolution_Model full = faces_on(b, s, {{14, turn(0, 2 * M_PI)}});
    load(b);
    std::vector<int> triples;
    for (const Resolution_Model* m : {&renumbered, &quarter, &full})
        triples.insert(triples.end(),
                       {static_cast<int>(m->primitive), static_cast<int>(m->local.solid), PRIM});
    lay_map(3, triples);
    struct Case {
        const char* name;
        const Resolution_Model* m;
        int type, position, face;
    };
    const std::vector<Case> cases = {
        {"type 2 renumbered 1 -> 4: face 4 directly", &renumbered, 2, 1, 4},
        {"type 5 on a quarter turn: two faces more", &quarter, 5, 1, 3},
        {"type 5 on a full turn keeps its position", &full, 5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int count = 0, status = 0;
        const std::vector<int> found = get_local_solid_faces_v4(
            c.type, c.position, entry_of(b, c.m->primitive), &count, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(found, ids(c.m->faces, {c.face}));
    }
}

TEST_F(Catia4SmartSolidTest, ResolutionFailuresGoToTheProgressFileAlone)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t A = bare_plane(b);
    const Resolution_Model two = faces_on(b, {A, A});
    // Has a triple but a local solid without faces, whereas orphan below has no triple at all. The
    // two must stay apart, as they give status 4 and status 2.
    const Resolution_Model none = faces_on(b, {});
    const uint32_t orphan = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 9, 1);
    load(b);
    lay_map(2, {static_cast<int>(two.primitive), static_cast<int>(two.local.solid), PRIM,
                static_cast<int>(none.primitive), static_cast<int>(none.local.solid), PRIM});
    capture_all();
    progress_log.errors_on = 0; // the lines are written whatever the channels say
    struct Case {
        uint32_t primitive;
        int type, position, status;
        std::string line;
    };
    // Status alone does not tell the cases apart: 5 stands both for a position beyond the faces
    // and for an unknown type, and 2 for a missing local solid with either of two texts. The line
    // is therefore compared as well, including its prefix and line end.
    const std::vector<Case> cases = {
        {two.primitive, 1, 3, 5,
         "ERROR  : Local solid " + std::to_string(two.local.solid) +
             " has 2 faces wanted face 3\n"},
        {none.primitive, 1, 1, 4,
         "ERROR  : Failed to get faces for local solid " + std::to_string(none.local.solid) + "\n"},
        {orphan, 1, 1, 2, "ERROR  : Failed to find local solid\n"},
        {orphan, 80, 1, 2, "Error: Failed to find local solid for transformation\n"},
        {two.primitive, 99, 9, 5,
         "Error: Unknown type 99 for relimited edge " + std::to_string(two.primitive) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int count = 0, status = 0;
        const std::vector<int> found =
            get_local_solid_faces_v4(c.type, c.position, entry_of(b, c.primitive), &count, &status);
        EXPECT_TRUE(found.empty());
        EXPECT_EQ(status, c.status);
        // A search within the captured text, so other output around the expected line does not
        // matter.
        EXPECT_NE(captured().find(c.line), std::string::npos);
    }
}

// Relimited edges of type 61 that name each other would be followed forever.
TEST_F(Catia4SmartSolidTest, ChainsOfRelimitedEdges)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t A = bare_plane(b), B = bare_plane(b);
    const Resolution_Model m = faces_on(b, {A, B});
    // holder: extra pointer 2 a relimited edge naming face group 2 of m.
    const uint32_t holder = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 9, 2);
    // Type 61 on holder leads to this edge, which is then resolved as type 1, position 2 on m's
    // primitive. A and B are different planes, so group 2 is face 2 alone.
    const uint32_t inner = relimited_edge(b, 1, 2, m.primitive);
    set_extra(b, holder, 2, inner);
    // A cycle: x's extra pointer 1 is an edge of type 61 on y, and y's on x.
    const uint32_t x = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 9, 1);
    const uint32_t y = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 9, 1);
    // An edge needs the id of its target when it is made, so x and y both have to exist before the
    // cycle can be closed.
    set_extra(b, x, 1, relimited_edge(b, 61, 1, y));
    set_extra(b, y, 1, relimited_edge(b, 61, 1, x));
    const uint32_t empty = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 9, 2);
    set_extra(b, empty, 2, A);
    load(b);
    // Only m's primitive gets a triple. Type 61 still works on holder, because it follows the edge
    // and needs a local solid only where the chain ends.
    lay_map(1, {static_cast<int>(m.primitive), static_cast<int>(m.local.solid), PRIM});
    int count = 0, status = 0;
    EXPECT_EQ(get_local_solid_faces_v4(61, 1, entry_of(b, holder), &count, &status),
              ids(m.faces, {2}));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(get_local_solid_faces_v4(61, 1, entry_of(b, x), &count, &status).empty());
    EXPECT_EQ(status, 12);
    // The cycle left 12 here; without the reset the check below could fail on that old value. A
    // pointer to something that is no relimited edge gives an empty list and counts as no error.
    status = 0;
    EXPECT_TRUE(get_local_solid_faces_v4(61, 1, entry_of(b, empty), &count, &status).empty());
    EXPECT_EQ(status, 0);
}

// A 24-byte head, then 12 bytes an entry with two halfwords in front. The halfword at byte 6 holds
// twice the number of entries: four entries store 8, take 72 bytes in all, and entry 1 (counted
// from 0) starts at byte 36.
Bytes pick_table(const std::vector<std::array<int, 2>>& entries)
{
    Bytes d(24 + 12 * entries.size(), 0);
    put_be16(d, 6, 2 * static_cast<int>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        put_be16(d, 24 + 12 * i, entries[i][0]);
        put_be16(d, 24 + 12 * i + 2, entries[i][1]);
    }
    return d;
}

TEST_F(Catia4SmartSolidTest, PickTableAndTransformedPaths)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    std::vector<uint32_t> s;
    for (int i = 0; i < 4; ++i) s.push_back(bare_plane(b));
    // In these entries the first value is 3 for an automatic and 2 for a primary entry, and the
    // second is the position. Type 14 searches the primary ones by position, type 15 counts the
    // automatic ones.
    const Resolution_Model m =
        faces_on(b, s, {{224, pick_table({{3, 9}, {2, 5}, {3, 9}, {2, 2}})}});
    // The sibling shares the first face, and a face on the fourth surface.
    const Local_Solid sibling = local_solid_of(b, {m.faces[0], face_on(b, s[3])});
    load(b);
    const int L = static_cast<int>(m.local.solid);
    lay_map(2, {static_cast<int>(m.primitive), L, 4},
            {{3, L}, {5, static_cast<int>(sibling.solid)}});
    // L is the operation's own local solid: the sibling's first face goes, and
    // with it (one of the sibling's faces unmatched) the face on its surface:
    // faces 2 and 3 remain. Entries: (3, 9), (2, 5), (3, 9), (2, 2).
    struct Case {
        int type, position;
        std::vector<int> faces;
        int status;
    };
    // An entry's index, from 0, picks among the remaining faces 2 and 3: entry 0 gives face 2,
    // entry 1 gives face 3. Running past them leaves status 0 for types 14 and 15 but gives 10 for
    // type 80, whose position counts the remaining faces directly. Type 16 with -3 becomes -3 + 4
    // = 1, the first of them.
    const std::vector<Case> cases = {
        {14, 5, {3}, 0},  // the primary entry of position 5 is entry 1
        {14, 2, {}, 0},   // entry 3: beyond the two faces
        {15, 1, {2}, 0},  // the first automatic entry is entry 0
        {15, 2, {}, 0},   // the second is entry 2: beyond
        {16, -3, {2}, 0}, // position + 4 entries: the first face
        {80, 2, {3}, 0},  {80, 3, {}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.position);
        int count = 0, status = 0;
        std::vector<int> expected;
        for (int f : c.faces) expected.push_back(static_cast<int>(m.faces[f - 1]));
        EXPECT_EQ(
            get_local_solid_faces_v4(c.type, c.position, entry_of(b, m.primitive), &count, &status),
            expected);
        EXPECT_EQ(status, c.status);
    }
}

// A 40-byte head with the number of groups at byte 0, then the groups one after another. Each has
// 16 bytes of its own, with the count of positions at 2 and the face number at 10, before its
// 32-bit positions.
Bytes face_numbers(const std::vector<std::pair<int, std::vector<int>>>& groups)
{
    Bytes d(40, 0);
    put_be32(d, 0, static_cast<uint32_t>(groups.size()));
    for (const auto& [number, positions] : groups) {
        const size_t at = d.size();
        // Positions are stored in pairs, so an odd count leaves one zero word and the next group
        // still starts at a multiple of 8. Two positions take 16 + 8 = 24 bytes, three take 16 +
        // 16 = 32.
        d.resize(at + 16 + 8 * ((positions.size() + 1) / 2), 0);
        put_be16(d, at + 2, static_cast<int>(positions.size()));
        put_be16(d, at + 10, number);
        for (size_t i = 0; i < positions.size(); ++i)
            put_be32(d, at + 16 + 4 * i, static_cast<uint32_t>(positions[i]));
    }
    return d;
}

TEST_F(Catia4SmartSolidTest, FaceListsOfLocalSolids)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t A = bare_plane(b);
    std::vector<uint32_t> f;
    for (int i = 0; i < 4; ++i) f.push_back(face_on(b, A));
    // Numbers: faces 1 and 3 get 7, face 2 gets 1, position 9 is outside.
    const Local_Solid l = local_solid_of(b, f, {{2, face_numbers({{7, {1, 3}}, {1, {2, 9}}})}});
    const uint32_t bad = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 0, 3);
    const uint32_t short_sub = element_with_pointers(b, BYTE_SUB_SOLID_2, 0, 2);
    // Two unusable sub-solids stand in front of the good one, so getting all of l's faces proves
    // that reading goes on after a failure.
    const uint32_t mixed = element_with_pointers(b, BYTE_SUB_SOLID, 0, 5);
    set_extra(b, mixed, 3, bad);
    set_extra(b, mixed, 4, short_sub);
    set_extra(b, mixed, 5, l.sub);
    const uint32_t list = element_with_pointers(b, BYTE_FACE_LIST, 0, 2);
    set_extra(b, list, 1, f[3]);
    set_extra(b, list, 2, f[0]);
    load(b);
    // The lists hold index entries, while the builder hands out element ids; the entries are
    // translated before comparing.
    auto elements = [&](const std::vector<int>& entries) {
        std::vector<int> out;
        for (int e : entries) out.push_back(entry_element_v4(e));
        return out;
    };
    const auto as_ids = [](std::vector<uint32_t> v) {
        return std::vector<int>(v.begin(), v.end());
    };
    int count = 0, status = 0;
    std::vector<int> numbers;
    EXPECT_EQ(elements(list_local_solid_faces_v4(l.solid, false, &count, &numbers, &status)),
              as_ids(f));
    EXPECT_EQ(numbers[0], 7);
    EXPECT_EQ(numbers[1], 1);
    // With true, faces come in the order of their numbers: face 2 has 1, faces 1 and 3 share 7 and
    // keep their order, and face 4, which has no number, comes last.
    EXPECT_EQ(elements(list_local_solid_faces_v4(l.solid, true, &count, &numbers, &status)),
              as_ids({f[1], f[0], f[2], f[3]}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(elements(list_local_solid_faces_v4(mixed, false, &count, &numbers, &status)),
              as_ids(f));
    EXPECT_EQ(status, 3); // the last bad sub-solid's
    status = 0;
    // A face list keeps the order of its pointers, fourth face before first, even with ordering
    // asked for.
    EXPECT_EQ(elements(list_local_solid_faces_v4(list, true, &count, &numbers, &status)),
              as_ids({f[3], f[0]}));
    EXPECT_EQ(numbers, (std::vector<int>{0, 1}));
    EXPECT_TRUE(list_local_solid_faces_v4(0, true, &count, &numbers, &status).empty());
}

TEST_F(Catia4SmartSolidTest, FunctionalSurfaces)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t P = bare_plane(b), S = bare_surface(b);
    const Resolution_Model m = faces_on(b, {P, S});
    // Type 41 takes the position as the face itself: 1 is the face on the plane, 2 the one on the
    // surface, and 5 lies beyond the two faces, which gives status 2.
    const uint32_t on_plane = relimited_edge(b, 41, 1, m.primitive);
    const uint32_t on_surface = relimited_edge(b, 41, 2, m.primitive);
    const uint32_t nowhere = relimited_edge(b, 41, 5, m.primitive);
    load(b);
    lay_map(1, {static_cast<int>(m.primitive), static_cast<int>(m.local.solid), PRIM});
    struct Case {
        uint32_t element;
        int status, surface, kind;
    };
    for (const Case c :
         {Case{on_plane, 0, static_cast<int>(P), 10}, Case{on_surface, 0, static_cast<int>(S), 5},
          Case{nowhere, 2, 0, 0}, Case{P, 1, 0, 0}}) {
        int surface = 0, count = 0, kind = 0, status = -1;
        eval_functional_surface_v4(1, static_cast<int>(c.element), &surface, &count, &kind,
                                   &status);
        EXPECT_EQ(status, c.status);
        // The count is 1 on failure too, so a caller has to go by status and not by the count.
        EXPECT_EQ(count, 1);
        if (c.status != 0) continue;
        EXPECT_EQ(surface, c.surface);
        EXPECT_EQ(kind, c.kind);
    }
}

TEST_F(Catia4SmartSolidTest, PickElementsAndImportSource)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t P = bare_plane(b);
    const Resolution_Model m = faces_on(b, {P});
    const uint32_t primitive = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 9, 2);
    // The two edges differ in type alone. Asking for 13 must give one element, and asking for 40,
    // which neither edge has, must give none.
    set_extra(b, primitive, 1, relimited_edge(b, 12, 1, m.primitive));
    set_extra(b, primitive, 2, relimited_edge(b, 13, 1, m.primitive));
    load(b);
    lay_map(1, {static_cast<int>(m.primitive), static_cast<int>(m.local.solid), PRIM});
    int number = 0, status = 0;
    int* list = get_pick_elements_v4(13, 1, entry_of(b, primitive), &number, &status);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(list[0], static_cast<int>(m.faces[0]));
    // The caller owns the list and releases it with std::free, not with delete.
    std::free(list);
    EXPECT_EQ(get_pick_elements_v4(40, 1, entry_of(b, primitive), &number, &status), nullptr);
    EXPECT_EQ(number, 0);
    // Takes element ids, not entries, and gives the local solid of the primitive's triple. The
    // result 0 means none: for a primitive without a triple as well as for id 0.
    EXPECT_EQ(get_import_source_v4(static_cast<int>(m.primitive)), static_cast<int>(m.local.solid));
    EXPECT_EQ(get_import_source_v4(static_cast<int>(primitive)), 0);
    EXPECT_EQ(get_import_source_v4(0), 0);
}

} // namespace
