// Arrangements of assembly parts: the default made with the first component, the active one
// placing the root's components, the used one placing a sub-assembly's, saved and read back, and
// what is refused (calls and damaged part files).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_arrangements.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace nx_test;

// Builds small assemblies from a one-point part and checks where components stand as arrangements
// are made, switched, saved and reopened. An arrangement holds placements for some of the
// components; one it doesn't place stands where it was added. add returns an instance, which
// positions are set on, while component_data reads the result from the occurrence or the instance.
// The last tests feed part text straight to the loader to check which arrangement records it
// refuses and how it writes them back. Adding a component takes these six numbers, the X and Y
// axes; setting a position takes a full nine-number matrix.
constexpr double identity_axes[6] = {1, 0, 0, 0, 1, 0};
constexpr double identity_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// A quarter turn about Z: the child's X along the parent's Y.
constexpr double quarter_turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};

std::string name_of(tag_t object)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    return UF_OBJ_ask_name(object, name) == 0 ? name : "<none>";
}

// The list is allocated by the call: it is copied into a vector and then released with UF_free, so
// callers own nothing.
std::vector<tag_t> arrangements_of(tag_t part)
{
    int count = 0;
    tag_t* list = nullptr;
    EXPECT_EQ(UF_ASSEM_ask_arrangements_in_part(part, &count, &list), 0);
    std::vector<tag_t> out(list, list + count);
    UF_free(list);
    return out;
}

class NxArrangements : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        // The component is added by file name, so a part with one point must be on disk before a
        // test calls add.
        write_text(path("bolt.prt"), part_file("bolt", 2, {"point id=1 at=0,0,0"}));
    }

    // Returns the instance in the parent part. Tests that need the placed component turn it into
    // an occurrence with UF_ASSEM_ask_part_occ_of_inst.
    tag_t add(tag_t parent, const std::string& file, const double origin[3])
    {
        tag_t instance = NULL_TAG;
        EXPECT_EQ(UF_ASSEM_add_part_to_assembly(parent, file.c_str(), nullptr, nullptr, origin,
                                                identity_axes, 0, &instance, nullptr),
                  0);
        return instance;
    }

    // The part must already have a component, and the name must be new in it; otherwise creation
    // is refused and this records a failure.
    tag_t arrangement(tag_t part, const char* name)
    {
        tag_t a = NULL_TAG;
        EXPECT_EQ(nx_create_arrangement(part, name, &a), 0);
        return a;
    }
};

TEST_F(NxArrangements, TheFirstComponentMakesTheDefaultWhichIsActive)
{
    const tag_t empty = new_part("empty.prt");
    // Starts at a value that isn't NULL_TAG, so the check below shows that the call itself wrote
    // the answer.
    tag_t answer = 99;
    EXPECT_EQ(UF_ASSEM_ask_default_arrangement(empty, &answer), 0);
    EXPECT_EQ(answer, NULL_TAG) << "no components, no arrangement";
    EXPECT_TRUE(arrangements_of(empty).empty());
    const tag_t top = new_part("top.prt");
    const double at[3] = {10, 20, 30};
    add(top, path("bolt.prt"), at);
    tag_t first = NULL_TAG, active = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_ask_default_arrangement(top, &first), 0);
    ASSERT_NE(first, NULL_TAG);
    EXPECT_EQ(name_of(first), NX_DEFAULT_ARRANGEMENT_NAME);
    ASSERT_EQ(UF_ASSEM_ask_active_arrangement(top, &active), 0);
    EXPECT_EQ(active, first);
    const tag_t other = arrangement(top, "Exploded");
    // The question is about a part; the root occurrence of the same part is refused, though it
    // stands for that part in the tree.
    EXPECT_EQ(arrangements_of(top), (std::vector<tag_t>{first, other})) << "the default first";
    EXPECT_EQ(UF_ASSEM_ask_default_arrangement(UF_ASSEM_ask_root_part_occ(top), &answer),
              NX_status_not_part);
}

TEST_F(NxArrangements, TheActiveArrangementPlacesTheRootsComponents)
{
    const tag_t top = new_part("top.prt");
    const double at[3] = {10, 20, 30};
    const tag_t instance = add(top, path("bolt.prt"), at);
    const tag_t exploded = arrangement(top, "Exploded");
    const double far[3] = {100, 0, 5};
    // The position is stored in Exploded while the default is still active, so nothing moves until
    // Exploded is made active.
    ASSERT_EQ(nx_set_arrangement_position(exploded, instance, far, quarter_turn), 0);
    // The occurrence is asked for once and read again after each switch: changing the arrangement
    // changes its placement, not its tag.
    const tag_t occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance);
    EXPECT_NEAR(component_data(occ).origin[0], 10, 1e-12) << "the default does not place it";

    ASSERT_EQ(UF_ASSEM_set_active_arrangement(exploded), 0);
    const Component_Data d = component_data(occ);
    EXPECT_NEAR(d.origin[0], 100, 1e-12);
    EXPECT_NEAR(d.origin[2], 5, 1e-12);
    EXPECT_NEAR(d.matrix[1], 1, 1e-12);
    // The rotation's columns are the matrix rows: X (0,1,0) gives column 0.
    EXPECT_NEAR(d.transform[1][0], 1, 1e-12);
    // Row Y of the quarter turn is (-1, 0, 0), so -1 appears at the top of column 1. Column 3
    // holds the translation.
    EXPECT_NEAR(d.transform[0][1], -1, 1e-12);
    EXPECT_NEAR(d.transform[0][3], 100, 1e-12);
    const Component_Data of_instance = component_data(instance);
    EXPECT_EQ(of_instance.status, 0);
    EXPECT_NEAR(of_instance.origin[0], 100, 1e-12) << "the instance in its part's active one";
    EXPECT_EQ(of_instance.part, path("bolt.prt"));

    // Placed again: the new placement replaces the old one.
    const double nearer[3] = {50, 0, 0};
    ASSERT_EQ(nx_set_arrangement_position(exploded, instance, nearer, identity_matrix), 0);
    // 50 and not 150: a placement is a position in the parent, not a move added to the earlier
    // one. The 1 on the diagonal shows that the quarter turn was replaced too.
    EXPECT_NEAR(component_data(occ).transform[0][3], 50, 1e-12);
    EXPECT_NEAR(component_data(occ).transform[0][0], 1, 1e-12);

    tag_t first = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_ask_default_arrangement(top, &first), 0);
    ASSERT_EQ(UF_ASSEM_set_active_arrangement(first), 0);
    EXPECT_NEAR(component_data(occ).transform[0][3], 10, 1e-12) << "back where the default has it";
}

// top -> sub (at 1000,0,0) -> bolt (at 1,0,0 in sub's default; 50,0,0 in sub's "Far").
TEST_F(NxArrangements, AUsedArrangementPlacesTheChildrenOfOnePartOccurrence)
{
    const tag_t sub = new_part("sub.prt");
    const double one[3] = {1, 0, 0};
    const tag_t bolt = add(sub, path("bolt.prt"), one);
    const tag_t far = arrangement(sub, "Far");
    const double fifty[3] = {50, 0, 0};
    ASSERT_EQ(nx_set_arrangement_position(far, bolt, fifty, identity_matrix), 0);
    // Saved while sub is still the work part; once top is made, the same call would save top. The
    // file is then added to top by its path.
    ASSERT_EQ(UF_PART_save(), 0);
    const tag_t top = new_part("top.prt");
    const double thousand[3] = {1000, 0, 0};
    const tag_t sub_instance = add(top, path("sub.prt"), thousand);
    const tag_t sub_occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, sub_instance);
    // The bolt's occurrence below the sub-assembly is kept from here on, and both arrangements are
    // read through it.
    const std::vector<tag_t> below = children_of(sub_occ);
    ASSERT_EQ(below.size(), 1u);
    tag_t used = NULL_TAG, sub_default = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_ask_used_arrangement(sub_occ, &used), 0);
    ASSERT_EQ(UF_ASSEM_ask_default_arrangement(sub, &sub_default), 0);
    EXPECT_EQ(used, sub_default) << "its part's active one until set";
    // The sub-assembly stands at 1000 and its default puts the bolt at 1, so in top the bolt is at
    // 1001.
    EXPECT_NEAR(component_data(below[0]).transform[0][3], 1001, 1e-9);

    ASSERT_EQ(UF_ASSEM_set_used_arrangement(sub_occ, far), 0);
    ASSERT_EQ(UF_ASSEM_ask_used_arrangement(sub_occ, &used), 0);
    EXPECT_EQ(used, far);
    const Component_Data d = component_data(below[0]);
    // origin is relative to the direct parent, 50 in Far, while transform runs up to the root:
    // 1000 + 50 = 1050.
    EXPECT_NEAR(d.origin[0], 50, 1e-12);
    EXPECT_NEAR(d.transform[0][3], 1050, 1e-9) << "composed with the sub-assembly's placement";
    // The sub part's own tree keeps its active arrangement.
    const std::vector<tag_t> own = children_of(UF_ASSEM_ask_root_part_occ(sub));
    ASSERT_EQ(own.size(), 1u);
    // The used arrangement belongs to the occurrence in top. Sub's own tree goes by its active
    // arrangement, still the default, and keeps the bolt at 1.
    EXPECT_NEAR(component_data(own[0]).origin[0], 1, 1e-12);

    tag_t top_default = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_ask_default_arrangement(top, &top_default), 0);
    EXPECT_EQ(UF_ASSEM_set_used_arrangement(sub_occ, top_default), NX_status_bad_value)
        << "an arrangement of another part";
    // An instance is not an occurrence, so it has no used arrangement to ask for. The next line
    // passes an instance where an arrangement belongs.
    EXPECT_EQ(UF_ASSEM_ask_used_arrangement(sub_instance, &used), NX_status_bad_tag);
    EXPECT_EQ(UF_ASSEM_set_used_arrangement(sub_occ, sub_instance), NX_status_bad_tag);
}

TEST_F(NxArrangements, NamesPositionsAndTheActiveOneAreSavedAndReadBack)
{
    const tag_t top = new_part("top.prt");
    const double at[3] = {10, 20, 30};
    const tag_t first = add(top, path("bolt.prt"), at);
    // Both bolts are added at the same place, so after reopening only the placement in Exploded
    // can tell them apart.
    const tag_t second = add(top, path("bolt.prt"), at);
    const tag_t exploded = arrangement(top, "Exploded");
    // These numbers are exact in binary, so writing them as text and reading them back needs no
    // rounding.
    const double far[3] = {-7, 8.5, 0.25};
    ASSERT_EQ(nx_set_arrangement_position(exploded, second, far, quarter_turn), 0);
    ASSERT_EQ(UF_ASSEM_set_active_arrangement(exploded), 0);
    (void)first;
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);

    tag_t reopened = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("top.prt").c_str(), &reopened, &status), 0);
    EXPECT_EQ(listed(&status), "");
    const std::vector<tag_t> list = arrangements_of(reopened);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(name_of(list[0]), NX_DEFAULT_ARRANGEMENT_NAME);
    EXPECT_EQ(name_of(list[1]), "Exploded");
    tag_t active = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_ask_active_arrangement(reopened, &active), 0);
    // Exploded was active at saving and is active again on opening; without that, both children
    // below would stand at 10.
    EXPECT_EQ(active, list[1]);
    const std::vector<tag_t> children = children_of(UF_ASSEM_ask_root_part_occ(reopened));
    ASSERT_EQ(children.size(), 2u);
    // Exploded is active but has no entry for the first bolt, which therefore keeps the origin it
    // was added with.
    EXPECT_NEAR(component_data(children[0]).origin[0], 10, 1e-12) << "not placed by Exploded";
    const Component_Data d = component_data(children[1]);
    EXPECT_NEAR(d.origin[0], -7, 1e-12);
    EXPECT_NEAR(d.origin[1], 8.5, 1e-12);
    EXPECT_NEAR(d.origin[2], 0.25, 1e-12);
    EXPECT_NEAR(d.matrix[3], -1, 1e-12);
    EXPECT_FALSE(UF_PART_is_modified(reopened)) << "opening changes nothing";
}

// The file has a component but no arrangement record. The default is supplied on opening, and this
// doesn't mark the part as modified, so merely opening such a part asks for no save.
TEST_F(NxArrangements, APartSavedWithoutArrangementsOpensWithItsDefault)
{
    write_text(path("old.prt"), part_file("old", 2, {component(1, "bolt.prt", "", "B1")}));
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("old.prt").c_str(), &part, &status), 0);
    EXPECT_EQ(listed(&status), "");
    tag_t first = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_ask_default_arrangement(part, &first), 0);
    EXPECT_EQ(name_of(first), NX_DEFAULT_ARRANGEMENT_NAME);
    EXPECT_FALSE(UF_PART_is_modified(part));
}

TEST_F(NxArrangements, BadArrangementsAndPositionsAreRefused)
{
    const tag_t empty = new_part("empty.prt");
    const tag_t top = new_part("top.prt");
    const double at[3] = {0, 0, 0};
    const tag_t instance = add(top, path("bolt.prt"), at);
    const tag_t exploded = arrangement(top, "Exploded");
    // One character over the longest name allowed.
    const std::string long_name(NX_OBJ_NAME_MAX + 1, 'x');
    struct Case {
        tag_t part;
        const char* name;
        int status;
    } cases[] = {
        {top, "Exploded", NX_status_bad_value}, // a name taken
        {top, "", NX_status_bad_value},         // no name
        {top, long_name.c_str(), NX_status_name_too_long},
        {empty, "Any", NX_status_bad_value}, // no components to arrange
        {instance, "Any", NX_status_not_part},
        {top, nullptr, NX_status_null_argument},
    };
    for (const Case& c : cases) {
        // Starts at 99 to show that a refused creation still writes NULL_TAG, so a caller never
        // keeps an old tag.
        tag_t made = 99;
        EXPECT_EQ(nx_create_arrangement(c.part, c.name, &made), c.status) << c.name;
        EXPECT_EQ(made, NULL_TAG);
    }
    // Row Y is (1, 1, 0): neither of unit length nor perpendicular to X, so this is no rotation.
    // The other position has an infinite x.
    const double skewed[9] = {1, 0, 0, 1, 1, 0, 0, 0, 1};
    const double nowhere[3] = {1.0 / 0.0, 0, 0};
    EXPECT_EQ(nx_set_arrangement_position(exploded, instance, at, skewed), NX_status_bad_value);
    EXPECT_EQ(nx_set_arrangement_position(exploded, instance, nowhere, identity_matrix),
              NX_status_bad_value);
    // The two calls put a wrong tag in one place each, first an instance as the arrangement, then
    // an arrangement as the instance.
    EXPECT_EQ(nx_set_arrangement_position(instance, instance, at, identity_matrix),
              NX_status_bad_tag);
    EXPECT_EQ(nx_set_arrangement_position(exploded, exploded, at, identity_matrix),
              NX_status_bad_tag);
    EXPECT_EQ(UF_ASSEM_set_active_arrangement(instance), NX_status_bad_tag);
    // The default and Exploded: none of the refused creations left an arrangement behind.
    EXPECT_EQ(arrangements_of(top).size(), 2u);
}

TEST_F(NxArrangements, AnInjectedFailureChangesNothing)
{
    const tag_t top = new_part("top.prt");
    const double at[3] = {3, 0, 0};
    const tag_t instance = add(top, path("bolt.prt"), at);
    const tag_t exploded = arrangement(top, "Exploded");
    const double far[3] = {9, 0, 0};
    ASSERT_EQ(nx_set_arrangement_position(exploded, instance, far, identity_matrix), 0);
    // One string sets two faults, separated by a semicolon, and each strikes the first use of its
    // own call.
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_set_active_arrangement=ifail:5@1;"
                               "UF_ASSEM_ask_active_arrangement=ifail:6@1"),
              0);
    EXPECT_EQ(UF_ASSEM_set_active_arrangement(exploded), 5);
    tag_t active = 99;
    EXPECT_EQ(UF_ASSEM_ask_active_arrangement(top, &active), 6);
    EXPECT_EQ(active, NULL_TAG);
    // Still at 3, not at the 9 that Exploded would give, so the failed call didn't switch the
    // arrangement halfway.
    EXPECT_NEAR(component_data(UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance)).origin[0], 3,
                1e-12);
}

// Damaged arrangement records refuse the file, naming what is wrong.
TEST_F(NxArrangements, DamagedArrangementRecordsRefuseThePart)
{
    const std::string c1 = component(1, "bolt.prt", "", "B1");
    // A placement is twelve numbers, the origin and then the rows of the matrix: here no shift and
    // no turn.
    const std::string place = "0,0,0,1,0,0,0,1,0,0,0,1";
    // Each case has one fault and is otherwise well formed. The component listed twice comes with
    // two full placements, so the counts agree and only the repetition is wrong. In the skewed
    // case row Y is (1, 1, 0). Empty component lists are legal, so "two active" fails on the
    // second flag alone.
    struct Case {
        const char* what;
        std::vector<std::string> records;
        const char* message;
    } cases[] = {
        {"placements short",
         {c1, "arrangement id=2 components=1 placements=0,0,0"},
         "12 placement"},
        {"not orthonormal",
         {c1, "arrangement id=2 components=1 placements=0,0,0,1,0,0,1,1,0,0,0,1"},
         "bad arrangement placement"},
        {"no component",
         {"point id=1 at=0,0,0", "arrangement id=2 components=1 placements=" + place},
         "names no component"},
        {"twice",
         {c1, "arrangement id=2 components=1,1 placements=" + place + "," + place},
         "twice"},
        {"two active",
         {c1, "arrangement id=2 components= placements= active=1",
          "arrangement id=3 components= placements= active=1"},
         "second active"},
        {"bad flag", {c1, "arrangement id=2 components= placements= active=2"}, "active flag"},
        {"one name twice",
         {c1, "arrangement id=2 components= placements=", "name of=@2 text=\"A\"",
          "arrangement id=3 components= placements=", "name of=@3 text=\"A\""},
         "second arrangement named"},
    };
    for (const Case& c : cases) {
        const std::string text = part_file("bad", 4, c.records);
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("bad.prt").c_str(), &part, &message),
            NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(part, NULL_TAG) << c.what;
        // Only a piece of the message is looked for, enough to tell which rule refused the file
        // when the status is the same for all of them.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
    // The same records, sound, load.
    const std::string text =
        part_file("good", 4,
                  {c1, "arrangement id=2 components=1 placements=" + place + " active=1",
                   "name of=@2 text=\"A\""});
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(
        nx_load_part_text(text.data(), text.size(), path("good.prt").c_str(), &part, &message), 0)
        << message;
    tag_t active = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_ask_active_arrangement(part, &active), 0);
    // The name comes from a separate record that refers to the arrangement by id, so this also
    // checks that the two are joined.
    EXPECT_EQ(name_of(active), "A");
}

TEST_F(NxArrangements, TheArrangementFuzzSeedLoadsAndIsWrittenBackTheSame)
{
    const std::string text = quillon_test::read_all(std::string(QUILLON_FIXTURES) +
                                                    "/fuzz/nx_part_fuzz/arrangement.prt");
    tag_t part = NULL_TAG;
    std::string message;
    // The text is loaded under a path in the test's own directory, so the save below writes there
    // and leaves the fixture as it is.
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), path("arrangement.prt").c_str(), &part,
                                &message),
              0)
        << message;
    tag_t active = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_ask_active_arrangement(part, &active), 0);
    EXPECT_EQ(name_of(active), "Exploded");
    // C2 first: its placement in Exploded is (1, 2, 3); C1's is (-4, 0, 0).
    const std::vector<tag_t> children = children_of(UF_ASSEM_ask_root_part_occ(part));
    ASSERT_EQ(children.size(), 2u);
    // The record lists component 2 before component 1, while the tree gives C1 first. Placements
    // must therefore be matched by component id: taken by position, C1 would get x = 1 instead of
    // -4.
    EXPECT_EQ(component_data(children[0]).origin[0], -4);
    EXPECT_EQ(component_data(children[1]).origin[2], 3);
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string saved = quillon_test::read_all(path("arrangement.prt"));
    // The saved text must keep the record's own order, 2 before 1, with the placements in step.
    // Sorting the components on writing would place them equally well but change the file.
    for (const char* line :
         {"arrangement id=3 components= placements=\n",
          "arrangement id=4 components=2,1 placements=1,2,3,1,0,0,0,1,0,0,0,1,-4,0,0,0,1,0,-1,0,0,"
          "0,0,1 active=1\n",
          "name of=@4 text=\"Exploded\"\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
}

} // namespace
