// The topology builder's checks: a faulty table answers the state and the
// identifier at fault, and no body is made.
#include <gtest/gtest.h>

#include <functional>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"

using namespace kernel_bodies;

namespace {

// Hands topology tables to the builder and reads back which rule was broken and by which entry.
// table_of turns a polyhedron into a table, a test spoils that table or starts from an unsuitable
// polyhedron, and run_crtoby returns state, identifier and body together. A faulty table is not a
// failed call: ifail stays 0 and state carries the answer.
class Topology_Table : public Kernel_Test {};

// Positions in the cuboid's table: body 0, shell 1, faces 2-7, loops 8-13,
// edges 14-25, vertices 26-33 (identifier = position + 1).
struct Case {
    const char* what;
    std::function<void(Table&)> spoil;
    // The identifier is not tied to one role: a child of the wrong class names its parent (shell
    // 2), while a repeated or orphaned child is named itself (face 3, face 8).
    int state, identifier;
};

TEST_F(Topology_Table, RefusesFaultyTablesWithTheStateAndTheIdentifierAtFault)
{
    // Some edits break two rules and so pin which one is answered. Repeating face 3 leaves face 4
    // in no shell, yet the repeat is reported; giving face 4 the loop 9 leaves loop 10 without a
    // face, yet loop 9 is reported.
    const Case cases[] = {
        {"an identifier twice", [](Table& t) { t.ids[33] = 33; }, KI_crtoby_duplicate_id, 33},
        {"loop edges that do not chain",
         [](Table& t) { std::swap(t.children[8][1], t.children[8][2]); }, KI_crtoby_bad_loop, 9},
        {"the body not first", [](Table& t) { std::swap(t.classes[0], t.classes[1]); },
         KI_crtoby_bad_body_id, 1},
        {"a child that is not in the table", [](Table& t) { t.children[1][0] = 99; },
         KI_crtoby_undefined_child, 99},
        {"a child repeated", [](Table& t) { t.children[1][1] = t.children[1][0]; },
         KI_crtoby_duplicate_child, 3},
        {"a child of the wrong class", [](Table& t) { t.children[1][0] = 15; },
         KI_crtoby_wrong_child, 2},
        {"an edge without vertices", [](Table& t) { t.children[14].clear(); },
         KI_crtoby_few_children, 15},
        {"an edge of three vertices", [](Table& t) { t.children[14].push_back(34); },
         KI_crtoby_many_children, 15},
        {"a face in no shell", [](Table& t) { t.children[1].pop_back(); }, KI_crtoby_few_parents,
         8},
        {"a loop of two faces", [](Table& t) { t.children[3][0] = 9; }, KI_crtoby_many_parents, 9},
    };
    const Polyhedron p = cuboid({0, 0, 0}, 1, 1, 1);
    for (const Case& c : cases) {
        // spoil edits in place, so each case needs a fresh table.
        Table t = table_of(p);
        c.spoil(t);
        const int count = kernel_entity_count();
        const Built b = run_crtoby(t, KI_crtoby_solid);
        EXPECT_EQ(b.ifail, 0) << c.what;
        EXPECT_EQ(b.state, c.state) << c.what;
        EXPECT_EQ(b.identifier, c.identifier) << c.what;
        EXPECT_EQ(b.body, 0) << c.what;
        EXPECT_EQ(kernel_entity_count(), count) << c.what << ": no body is made";
    }
}

TEST_F(Topology_Table, TwoCubesSharingACornerAreNonManifoldAtThatVertex)
{
    const Table t = table_of(cubes_sharing_a_corner());
    const int count = kernel_entity_count();
    const Built b = run_crtoby(t, KI_crtoby_solid);
    EXPECT_EQ(b.state, KI_crtoby_non_manifold);
    // first_vertex is a position, so adding 1 gives the identifier of point 0, and 7 more that of
    // point 7.
    EXPECT_EQ(b.identifier, t.first_vertex + 1 + 7) << "the shared corner";
    EXPECT_EQ(kernel_entity_count(), count);
}

TEST_F(Topology_Table, ShellsMustHoldConnectedFacesAndNotShareEdges)
{
    // The cuboid's faces in two shells: its first two faces share no edge with
    // each other, so they make a disjoint shell of their own.
    Polyhedron split = cuboid({0, 0, 0}, 1, 1, 1);
    const auto faces = split.shells[0];
    // The four faces left in the first shell form a ring whose eight rim edges also belong to the
    // two faces of the second, so this table breaks both rules at once.
    split.shells = {{faces.begin() + 2, faces.end()}, {faces[0], faces[1]}};
    const Built a = run_crtoby(table_of(split), KI_crtoby_solid);
    EXPECT_EQ(a.state, KI_crtoby_connected_shells);

    Polyhedron apart;
    apart.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                    {5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}};
    apart.shells.push_back({{0, 1, 2, 3}, {4, 5, 6, 7}});
    // Built as a sheet because each edge here has one face; as a solid the table would break that
    // rule as well.
    const Built b = run_crtoby(table_of(apart), KI_crtoby_sheet);
    EXPECT_EQ(b.state, KI_crtoby_disjoint_shell);
    // Identifier 2 is the shell, next after the body.
    EXPECT_EQ(b.identifier, 2);
}

TEST_F(Topology_Table, ASheetMayLeaveEdgesWithOneFaceWhereASolidMayNot)
{
    const Polyhedron square = single_face(cuboid({0, 0, 0}, 1, 1, 1), 0);
    EXPECT_EQ(run_crtoby(table_of(square), KI_crtoby_sheet).state, KI_crtoby_ok);
    const Built solid = run_crtoby(table_of(square), KI_crtoby_solid);
    EXPECT_EQ(solid.state, KI_crtoby_few_parents);
    int list = 0, bad_type = 15203, ifail = 0, state = 0, id = 0;
    CRTOBY(&bad_type, &list, &list, &list, &list, &state, &id, &ifail);
    EXPECT_EQ(ifail, KI_bad_argument);
}

} // namespace
