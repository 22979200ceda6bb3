// Explosions: a model view showing one, the positions of the part occurrences it moves (the
// identity for the others, e[3][3] as set), kept through a save and reopen, the refusals, injected
// faults and the journal, and damaged explosion records each refused with its line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using namespace nx_test;

using Matrix = double[4][4];

// Each test gets a b.prt holding one solid and builds its assemblies from it as text. Record ids
// are fixed in that text, which is why the tests can look for "@3" in a saved file.
class NxExplosions : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        solid_ = block_solid_record(path("shape.prt"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // b.prt that lacks its solid.
        ASSERT_FALSE(solid_.empty());
        write_text(path("b.prt"), part_file("b", 2, {solid_}));
    }

    // a.prt: components B1 and B2 of b.prt, a model view "TOP" and the records given after them.
    tag_t open_assembly(const std::vector<std::string>& records = {}, int next_id = 4)
    {
        // Ids 1 and 2 are the components and 3 is the view, hence the default next_id of 4. A
        // caller whose extra records bring ids of their own must pass a higher one: a record with
        // id=4 needs 5.
        std::vector<std::string> all = {
            component(1, "b.prt", "", "B1"), component(2, "b.prt", "", "B2", "20,0,0"),
            "modelview id=3 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1", "name of=@3 text=\"TOP\""};
        all.insert(all.end(), records.begin(), records.end());
        write_text(path("a.prt"), part_file("a", next_id, all));
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns a
        // tag. After a failed open the test is marked as failed but still runs on.
        EXPECT_EQ(UF_PART_open(path("a.prt").c_str(), &part, &status), 0) << nx_last_load_error();
        UF_PART_free_load_status(&status);
        return part;
    }

    // Finds the view by name at each call, so the tests need not carry a view's tag over a close
    // and reopen.
    static tag_t view(const char* name)
    {
        tag_t v = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(name, &v), 0);
        return v;
    }

    // Returns the 4x4 matrix row by row as 16 numbers, so that vectors compare in one step; index
    // 3 is e[0][3]. The matrix starts as zeros, so a query that writes nothing can't pass for the
    // identity. Without a status pointer a refusal shows only through these values.
    static std::vector<double> position(tag_t explosion, tag_t occurrence, int* status = nullptr)
    {
        Matrix e = {};
        const int s = UF_ASSEM_ask_comp_position(explosion, occurrence, e);
        if (status != nullptr) *status = s;
        return std::vector<double>(&e[0][0], &e[0][0] + 16);
    }

    std::string solid_;
};

// Laid out row by row like the result of position(), with the ones at indexes 0, 5, 10 and 15.
const std::vector<double> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST_F(NxExplosions, AViewShowsItsExplosionAndTheMovedOccurrenceKeepsItsPositionThroughAReopen)
{
    tag_t a = open_assembly();
    const std::vector<tag_t> occs = children_of(UF_ASSEM_ask_root_part_occ(a));
    ASSERT_EQ(occs.size(), 2u);
    // shown starts as 1, not NULL_TAG, so the first check passes only if the query itself writes
    // NULL_TAG for a view without an explosion.
    tag_t explosion = NULL_TAG, shown = 1;
    ASSERT_EQ(nx_create_explosion(a, "E1", &explosion), 0);
    ASSERT_EQ(UF_ASSEM_ask_view_explosion(view("TOP"), &shown), 0);
    EXPECT_EQ(shown, NULL_TAG);
    ASSERT_EQ(nx_set_view_explosion(view("TOP"), explosion), 0);
    ASSERT_EQ(UF_ASSEM_ask_view_explosion(view("TOP"), &shown), 0);
    EXPECT_EQ(shown, explosion);
    // Rows of a half-scaled position: e[3][3] 2 is given back as it was set.
    const Matrix e = {{2, 0, 0, 10}, {0, 2, 0, 0}, {0, 0, 2, 4}, {0, 0, 0, 2}};
    ASSERT_EQ(nx_set_explosion_position(explosion, occs[0], e), 0);
    // All 16 numbers are compared. Dividing the matrix by its e[3][3] would turn the 10 into 5 and
    // the 4 into 2, and the comparison would fail.
    const std::vector<double> moved(&e[0][0], &e[0][0] + 16);
    EXPECT_EQ(position(explosion, occs[0]), moved);
    EXPECT_EQ(position(explosion, occs[1]), identity);
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(UF_OBJ_ask_name(explosion, name), 0);
    EXPECT_STREQ(name, "E1");
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string saved = quillon_test::read_all(path("a.prt"));
    // The view is @3 from open_assembly's text. The explosion's own id is left open, since it is
    // given out by the program and not by the test.
    EXPECT_NE(saved.find("explosion_view of=@3 explosion=@"), std::string::npos) << saved;
    EXPECT_NE(saved.find("explosion_position of=@"), std::string::npos) << saved;
    // Closing all parts makes the next open read the saved file. From here on the explosion and
    // the occurrences must be looked up again, as the earlier tags belong to the closed part.
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &part, &status), 0) << nx_last_load_error();
    UF_PART_free_load_status(&status);
    int count = 0;
    tag_t* explosions = nullptr;
    ASSERT_EQ(UF_ASSEM_ask_explosions(part, &count, &explosions), 0);
    ASSERT_EQ(count, 1);
    // The tag is copied out before the array that holds it is freed.
    const tag_t again = explosions[0];
    UF_free(explosions);
    ASSERT_EQ(UF_ASSEM_ask_view_explosion(view("TOP"), &shown), 0);
    EXPECT_EQ(shown, again);
    const std::vector<tag_t> reopened = children_of(UF_ASSEM_ask_root_part_occ(part));
    ASSERT_EQ(reopened.size(), 2u);
    // This relies on the children coming back in the order they had before the save, with the
    // moved one first.
    EXPECT_EQ(position(again, reopened[0]), moved);
    EXPECT_EQ(position(again, reopened[1]), identity);
    // The identity moves it back: nothing kept for it.
    const Matrix back = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    ASSERT_EQ(nx_set_explosion_position(again, reopened[0], back), 0);
    ASSERT_EQ(nx_set_view_explosion(view("TOP"), NULL_TAG), 0);
    // Both the position and the view's link were taken back, so the second save must contain
    // neither record. The explosion itself was not deleted.
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string cleared = quillon_test::read_all(path("a.prt"));
    EXPECT_EQ(cleared.find("explosion_position"), std::string::npos) << cleared;
    EXPECT_EQ(cleared.find("explosion_view"), std::string::npos) << cleared;
}

TEST_F(NxExplosions, WrongTagsValuesAndPartsAreRefusedAndChangeNothing)
{
    const tag_t a = open_assembly();
    const tag_t root = UF_ASSEM_ask_root_part_occ(a);
    const tag_t occ = children_of(root).at(0);
    // out starts as a non-null value so that a refused query can be seen to reset it.
    tag_t explosion = NULL_TAG, out = 1;
    EXPECT_EQ(nx_create_explosion(a, "", &explosion), NX_status_bad_value);
    // One character above the limit is the shortest name that must be refused for its length.
    EXPECT_EQ(nx_create_explosion(a, std::string(NX_OBJ_NAME_MAX + 1, 'E').c_str(), &explosion),
              NX_status_name_too_long);
    EXPECT_EQ(nx_create_explosion(NULL_TAG, "E", &explosion), NX_status_not_part);
    EXPECT_EQ(nx_create_explosion(a, nullptr, &explosion), NX_status_null_argument);
    ASSERT_EQ(nx_create_explosion(a, "E", &explosion), 0);
    // b.prt has no components: nothing to explode; its own occurrence is not in a's tree.
    const tag_t b = UF_PART_ask_part_tag(path("b.prt").c_str());
    EXPECT_EQ(nx_create_explosion(b, "E", &out), NX_status_bad_value);
    // An explosion's tag is valid but no view, so the kind of object is checked and not just
    // whether the tag exists. The calls below mix up views, explosions and occurrences in the same
    // way.
    EXPECT_EQ(UF_ASSEM_ask_view_explosion(explosion, &out), NX_status_bad_tag);
    EXPECT_EQ(out, NULL_TAG);
    EXPECT_EQ(UF_ASSEM_ask_view_explosion(view("TOP"), nullptr), NX_status_null_argument);
    EXPECT_EQ(nx_set_view_explosion(view("TOP"), occ), NX_status_bad_tag);
    EXPECT_EQ(nx_set_view_explosion(explosion, explosion), NX_status_bad_tag);
    int status = 0;
    position(view("TOP"), occ, &status);
    EXPECT_EQ(status, NX_status_bad_tag);
    position(explosion, explosion, &status);
    EXPECT_EQ(status, NX_status_bad_tag);
    EXPECT_EQ(UF_ASSEM_ask_comp_position(explosion, occ, nullptr), NX_status_null_argument);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each of these two matrices differs from the identity in a single element, so the refusal can
    // only come from that element: the 0 at e[3][3] or the NaN at e[0][0].
    const Matrix zero_scale = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}};
    const Matrix not_finite = {{nan, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const Matrix fine = {{1, 0, 0, 5}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(nx_set_explosion_position(explosion, occ, zero_scale), NX_status_bad_value);
    EXPECT_EQ(nx_set_explosion_position(explosion, occ, not_finite), NX_status_bad_value);
    // The root occurrence belongs to the assembly's tree and the matrix is a good one, yet the
    // root itself can't be moved.
    EXPECT_EQ(nx_set_explosion_position(explosion, root, fine), NX_status_bad_value);
    EXPECT_EQ(nx_set_explosion_position(explosion, occ, nullptr), NX_status_null_argument);
    EXPECT_EQ(nx_set_explosion_position(occ, occ, fine), NX_status_bad_tag);
    // No position has been accepted up to here, so anything but the identity would mean that a
    // refused call had left something behind.
    EXPECT_EQ(position(explosion, occ), identity);
    // A deleted explosion is shown by no view any more.
    ASSERT_EQ(nx_set_view_explosion(view("TOP"), explosion), 0);
    // The view must show the explosion before it is deleted; otherwise the NULL_TAG below would
    // prove nothing.
    ASSERT_EQ(UF_OBJ_delete_object(explosion), 0);
    ASSERT_EQ(UF_ASSEM_ask_view_explosion(view("TOP"), &out), 0);
    EXPECT_EQ(out, NULL_TAG);
}

TEST_F(NxExplosions, AnOccurrenceOfAnotherAssemblyIsRefused)
{
    // s.prt places C of b.prt; t.prt places S of s.prt: s keeps a tree of its own.
    write_text(path("s.prt"), part_file("s", 2, {component(1, "b.prt", "", "C")}));
    write_text(path("t.prt"), part_file("t", 2, {component(1, "s.prt", "", "S")}));
    tag_t t = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("t.prt").c_str(), &t, &status), 0) << nx_last_load_error();
    UF_PART_free_load_status(&status);
    // s.prt was loaded as a component of t.prt, so it is found by its path without being opened.
    const tag_t s = UF_PART_ask_part_tag(path("s.prt").c_str());
    // in_s and in_t both stand for component C of s.prt, but in different trees: in_s is a child
    // of s's own root, while in_t is reached from t's root through S. Only in_t belongs to the
    // assembly being exploded.
    const tag_t in_s = children_of(UF_ASSEM_ask_root_part_occ(s)).at(0);
    const tag_t in_t = children_of(children_of(UF_ASSEM_ask_root_part_occ(t)).at(0)).at(0);
    tag_t explosion = NULL_TAG;
    ASSERT_EQ(nx_create_explosion(t, "E", &explosion), 0);
    const Matrix e = {{1, 0, 0, 5}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // Setting and asking must both refuse in_s. If only the setter did, the query could answer
    // with the identity and hide the wrong tree.
    EXPECT_EQ(nx_set_explosion_position(explosion, in_s, e), NX_status_bad_value);
    int answer = 0;
    position(explosion, in_s, &answer);
    EXPECT_EQ(answer, NX_status_bad_value);
    // Two levels down in its own assembly it moves.
    ASSERT_EQ(nx_set_explosion_position(explosion, in_t, e), 0);
    // Index 3 is e[0][3], the 5 in the matrix above.
    EXPECT_EQ(position(explosion, in_t)[3], 5);
}

TEST_F(NxExplosions, InjectedFaultsAnswerAndEveryCallIsJournalled)
{
    const tag_t a = open_assembly();
    const tag_t occ = children_of(UF_ASSEM_ask_root_part_occ(a)).at(0);
    // Each entry makes the first call of its function answer the given number, and later calls run
    // normally. The five numbers differ, so an answer shows which fault it came from.
    ASSERT_EQ(nx_inject_faults("nx_create_explosion=ifail:71@1;UF_ASSEM_ask_view_explosion=ifail:"
                               "72@1;UF_ASSEM_ask_comp_position=ifail:73@1;"
                               "nx_set_view_explosion=ifail:74@1;"
                               "nx_set_explosion_position=ifail:75@1"),
              0);
    tag_t explosion = 1;
    EXPECT_EQ(nx_create_explosion(a, "E", &explosion), 71);
    // A failed create must overwrite the 1 put there above, so that no caller goes on with a stale
    // tag.
    EXPECT_EQ(explosion, NULL_TAG);
    // The fault was used up by the call before, so this one creates the explosion that the rest of
    // the test needs.
    ASSERT_EQ(nx_create_explosion(a, "E", &explosion), 0);
    tag_t shown = 1;
    EXPECT_EQ(UF_ASSEM_ask_view_explosion(view("TOP"), &shown), 72);
    EXPECT_EQ(shown, NULL_TAG);
    int status = 0;
    position(explosion, occ, &status);
    EXPECT_EQ(status, 73);
    EXPECT_EQ(nx_set_view_explosion(view("TOP"), explosion), 74);
    // Second query of the view, now without a fault: the set that answered 74 must not have
    // changed what the view shows.
    ASSERT_EQ(UF_ASSEM_ask_view_explosion(view("TOP"), &shown), 0);
    EXPECT_EQ(shown, NULL_TAG);
    const Matrix e = {{1, 0, 0, 5}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(nx_set_explosion_position(explosion, occ, e), 75);
    // The fault on the position query was used up at the first position() call, so this one reads
    // the real state and shows that the set answering 75 stored nothing.
    EXPECT_EQ(position(explosion, occ), identity);
    const std::string journal = nx_journal_text();
    // The two setters were called once each, and both times with a fault, so finding their names
    // shows that a call stopped by an injected fault is journalled too.
    for (const char* name :
         {"nx_create_explosion", "UF_ASSEM_ask_view_explosion", "UF_ASSEM_ask_comp_position",
          "nx_set_view_explosion", "nx_set_explosion_position"})
        EXPECT_NE(journal.find(name), std::string::npos) << name;
}

TEST_F(NxExplosions, DamagedExplosionRecordsAreRefusedWithTheirLine)
{
    const std::string e = " e=1,0,0,5,0,1,0,0,0,0,1,0,0,0,0,1";
    // Each case is one record placed after a component @1, a view @3 and an explosion @4. The
    // wrong references therefore name records that exist but are of another kind: path=3 points at
    // the view, not at a component.
    struct Case {
        std::string line;
        std::string error;
    } cases[] = {
        {"explosion_view of=@4 explosion=@4", "@4 names no model view"},
        {"explosion_view of=@3 explosion=@3", "@3 names no explosion"},
        {"explosion_position of=@3 path=1" + e, "@3 names no explosion"},
        {"explosion_position of=@4 path=" + e, "an explosion path of 1 to 64 component ids"},
        {"explosion_position of=@4 path=1,0" + e, "an explosion path's id must be above 0"},
        {"explosion_position of=@4 path=3" + e, "@3 names no component"},
        {"explosion_position of=@4 path=1 e=1,0,0,5,0,1,0,0,0,0,1,0,0,0,0,0",
         "an explosion position with e[3][3] 0"},
        {"explosion_position of=@4 path=1 e=1,0,0", "bad value of field \"e\""},
    };
    for (const Case& c : cases) {
        const std::string text = part_file(
            "a", 5,
            {component(1, "b.prt", "", "B1"),
             "modelview id=3 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1", "explosion id=4", c.line});
        tag_t part = 1;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message),
            NX_status_file_damaged)
            << c.line;
        // The whole message is compared. It begins with the path handed to the loader, although
        // the text comes from memory.
        EXPECT_EQ(message, path("w.prt") + ": line 6: " + c.error) << c.line;
    }
    // Twice for one view, twice for one path.
    for (const std::string& twice : {std::string("explosion_view of=@3 explosion=@4"),
                                     std::string("explosion_position of=@4 path=1") + e}) {
        const std::string text = part_file("a", 5,
                                           {component(1, "b.prt", "", "B1"),
                                            "modelview id=3 type=0 matrix=1,0,0,0,1,0,0,0,1 "
                                            "layers=1",
                                            "explosion id=4", twice, twice});
        tag_t part = 1;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message),
            NX_status_file_damaged)
            << twice;
        EXPECT_NE(message.find(": line 7: a second "), std::string::npos) << message;
    }
}

TEST_F(NxExplosions, TheFuzzSeedLoadsWithItsViewExplodedAndTwoPositions)
{
    // The seed is read from the fixtures but loaded under a path in the test's own directory.
    const std::string text =
        quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/explosions.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(
        nx_load_part_text(text.data(), text.size(), path("seed.prt").c_str(), &part, &message), 0)
        << message;
    tag_t shown = NULL_TAG;
    // Two views are checked so that the link is shown to belong to one view: the first has an
    // explosion, and the second must stay without one in the same part.
    ASSERT_EQ(UF_ASSEM_ask_view_explosion(view("EXPLODED VIEW"), &shown), 0);
    EXPECT_NE(shown, NULL_TAG);
    ASSERT_EQ(UF_ASSEM_ask_view_explosion(view("PLAIN"), &shown), 0);
    EXPECT_EQ(shown, NULL_TAG);
}

} // namespace
