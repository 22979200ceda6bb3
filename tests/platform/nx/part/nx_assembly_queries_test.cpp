// What the assembly walks ask of the session beyond the occurrence tree: an instance's part
// occurrences and parent, the work part, a missing child's load status, a reference set's
// members and orientation (saved and read back), and objects found by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using namespace nx_test;

// The X axis followed by the Y axis, (1,0,0) and (0,1,0), so every part placed with it is left
// unrotated.
constexpr double identity_axes[6] = {1, 0, 0, 0, 1, 0};

// Copies the answer into a vector so that the tests have no list to free. The raw count is handed
// back separately because a refusal (-1) and a valid question with no answer (0) both give an
// empty vector.
std::vector<tag_t> occs_of(tag_t parent, tag_t instance, int* count)
{
    tag_t* list = nullptr;
    *count = UF_ASSEM_ask_part_occs_of_inst(parent, instance, &list);
    // A count of -1 is taken as 0 here, since list + -1 would put the end of the range before its
    // start. The copy has to come before UF_free.
    std::vector<tag_t> out(list, list + (*count > 0 ? *count : 0));
    UF_free(list);
    return out;
}

// Each object found is fed back as the start of the next step, beginning from NULL_TAG. A nonzero
// return ends the walk just as the end of the objects does, so the tests that check return codes
// call UF_OBJ_cycle_by_name themselves.
std::vector<tag_t> named(const char* name)
{
    std::vector<tag_t> out;
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_by_name(name, &o) == 0 && o != NULL_TAG) out.push_back(o);
    return out;
}

class NxAssemblyQueries : public Nx_Test {
protected:
    void SetUp() override
    {
        // The bolt is only written to disk here, not opened; a test brings it into the session by
        // adding it to an assembly by path.
        Nx_Test::SetUp();
        write_text(path("bolt.prt"), part_file("bolt", 2, {"point id=1 at=0,0,0"}));
    }

    tag_t add(tag_t parent, const std::string& file)
    {
        const double origin[3] = {0, 0, 0};
        tag_t instance = NULL_TAG;
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. If the add
        // fails, the test carries on with whatever tag is in instance, which starts as NULL_TAG.
        EXPECT_EQ(UF_ASSEM_add_part_to_assembly(parent, file.c_str(), nullptr, nullptr, origin,
                                                identity_axes, 0, &instance, nullptr),
                  0);
        return instance;
    }
};

// top -> two subs -> one bolt each: the sub's bolt instance has a part occurrence in the sub's
// own tree and one under each sub occurrence of top.
TEST_F(NxAssemblyQueries, AnInstanceHasAPartOccurrenceInEveryTreeThatHoldsIt)
{
    const tag_t sub = new_part("sub.prt");
    const tag_t bolt = add(sub, path("bolt.prt"));
    // UF_PART_save saves the work part, so it must run while sub is still that part, before
    // new_part makes top. The two adds below then name the saved file.
    ASSERT_EQ(UF_PART_save(), 0);
    const tag_t top = new_part("top.prt");
    const tag_t left = add(top, path("sub.prt"));
    const tag_t right = add(top, path("sub.prt"));
    // The null parent asks for the occurrence in the tree of the part that holds the instance.
    // Both instances sit in top, so these are the two children of top's root.
    const tag_t left_occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, left);
    const tag_t right_occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, right);
    ASSERT_NE(left_occ, NULL_TAG);
    EXPECT_EQ(UF_ASSEM_ask_parent_of_instance(left), top);
    EXPECT_EQ(UF_ASSEM_ask_parent_of_instance(bolt), sub);

    int count = 0;
    const std::vector<tag_t> all = occs_of(NULL_TAG, bolt, &count);
    EXPECT_EQ(count, 3) << "the sub's own tree and both of top's";
    // Naming left_occ as the parent narrows the three occurrences to the one in that subtree,
    // which is also the only child of left_occ.
    const std::vector<tag_t> under_left = occs_of(left_occ, bolt, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(under_left, children_of(left_occ));
    // The same bolt instance has a different occurrence under the right sub, so an occurrence tag
    // tells which branch it is in, while the instance tag does not.
    EXPECT_NE(under_left, occs_of(right_occ, bolt, &count));
    EXPECT_EQ(UF_ASSEM_ask_inst_of_part_occ(under_left[0]), bolt);
    EXPECT_EQ(occs_of(left_occ, left, &count).size(), 0u) << "not below itself";
    // Zero rather than -1: the question was valid and simply had no answer.
    EXPECT_EQ(count, 0);
    // The null parent: the instance's own part's tree.
    EXPECT_EQ(UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, bolt),
              children_of(UF_ASSEM_ask_root_part_occ(sub))[0]);

    // In turn: a part given as the instance, an occurrence given as the instance, an instance
    // given as the parent occurrence, and no instance at all. Each is refused with -1 and an empty
    // list.
    struct Bad {
        tag_t parent, instance;
    } bad[] = {{NULL_TAG, top}, {NULL_TAG, left_occ}, {bolt, left}, {NULL_TAG, NULL_TAG}};
    for (const Bad& b : bad) {
        EXPECT_EQ(occs_of(b.parent, b.instance, &count).size(), 0u);
        EXPECT_EQ(count, -1);
    }
    EXPECT_EQ(UF_ASSEM_ask_parent_of_instance(left_occ), NULL_TAG) << "an occurrence is none";
    EXPECT_EQ(UF_ASSEM_ask_parent_of_instance(top), NULL_TAG);
}

TEST_F(NxAssemblyQueries, TheWorkPartIsSetAloneAndOnlyToAPart)
{
    const tag_t a = new_part("a.prt");
    const tag_t b = new_part("b.prt");
    // A new part becomes both the work part and the display part, so b, made last, starts as both.
    // That is what lets the next steps show the two coming apart.
    EXPECT_EQ(UF_ASSEM_ask_work_part(), b);
    ASSERT_EQ(UF_ASSEM_set_work_part(a), 0);
    EXPECT_EQ(UF_ASSEM_ask_work_part(), a);
    EXPECT_EQ(UF_PART_ask_display_part(), b) << "the display part stays";
    // New objects go into the work part.
    const tag_t p = point(1, 2, 3);
    tag_t owner = NULL_TAG;
    ASSERT_EQ(UF_OBJ_ask_owning_part(p, &owner), 0);
    EXPECT_EQ(owner, a);
    // A point is a real object of the wrong kind and NULL_TAG is no object, yet both get the same
    // status. The last check shows that neither refused call moved the work part off a.
    EXPECT_EQ(UF_ASSEM_set_work_part(p), NX_status_not_part);
    EXPECT_EQ(UF_ASSEM_set_work_part(NULL_TAG), NX_status_not_part);
    EXPECT_EQ(UF_ASSEM_ask_work_part(), a);
}

TEST_F(NxAssemblyQueries, AMissingChildIsListedWhenItIsToBeLoaded)
{
    const tag_t top = new_part("top.prt");
    add(top, path("bolt.prt"));
    ASSERT_EQ(UF_PART_save(), 0);
    // Everything is closed before the file is removed; a bolt still loaded in the session could
    // otherwise stand in for the missing file.
    ASSERT_EQ(UF_PART_close_all(), 0);
    ASSERT_EQ(std::remove(path("bolt.prt").c_str()), 0);
    tag_t reopened = NULL_TAG;
    UF_PART_load_status_t status;
    // Opening the assembly succeeds although its child's file is gone, and the child still gets an
    // occurrence. The status is freed before the later calls fill it again.
    ASSERT_EQ(UF_PART_open(path("top.prt").c_str(), &reopened, &status), 0);
    UF_PART_free_load_status(&status);
    const std::vector<tag_t> children = children_of(UF_ASSEM_ask_root_part_occ(reopened));
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(UF_ASSEM_ensure_child_loaded(children[0], &status), NX_status_file_missing);
    EXPECT_EQ(listed(&status),
              "failed\n" + path("bolt.prt") + ":" + std::to_string(NX_status_file_missing) + "\n");
    // Once the file is back, the same call loads it.
    write_text(path("bolt.prt"), part_file("bolt", 2, {"point id=1 at=0,0,0"}));
    // The occurrence tag from before the failed load is used again, so a failure must leave the
    // occurrence in place for a retry.
    EXPECT_EQ(UF_ASSEM_ensure_child_loaded(children[0], &status), 0);
    EXPECT_EQ(listed(&status), "");
    EXPECT_NE(UF_ASSEM_ask_prototype_of_occ(children[0]), NULL_TAG);
}

TEST_F(NxAssemblyQueries, AReferenceSetGivesItsMembersAndOrientationAfterASave)
{
    new_part("ref.prt");
    // The third point stays out of the set, so a count of 2 below shows that the set gives its own
    // members and not all the points of the part.
    const tag_t first = point(0, 0, 0), second = point(1, 0, 0), third = point(2, 0, 0);
    const double origin[3] = {5, -6, 7.5};
    // Rows are the X, Y and Z axes: X points along (0,1,0) and Y along (-1,0,0), a quarter turn
    // about Z. The matrix is not symmetric, so reading it back by columns would swap the 1 and the
    // -1 and fail the comparison.
    const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    // Listed against creation order, so that a reader that sorts members by creation would be
    // caught.
    const tag_t members[2] = {second, first};
    tag_t set = NULL_TAG;
    ASSERT_EQ(nx_create_ref_set("MODEL", origin, quarter, members, 2, &set), 0);
    (void)third;
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("ref.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);

    // Tags from before the close are not used again; the set is looked up by name in the reopened
    // part.
    const std::vector<tag_t> found = named("MODEL");
    ASSERT_EQ(found.size(), 1u);
    int count = 0;
    tag_t* list = nullptr;
    ASSERT_EQ(UF_ASSEM_ask_ref_set_members(found[0], &count, &list), 0);
    ASSERT_EQ(count, 2);
    double at[3] = {0, 0, 0};
    ASSERT_EQ(UF_CURVE_ask_point_data(list[0], at), 0);
    // The first member is the second point, at x = 1. In creation order it would have been the
    // point at x = 0.
    EXPECT_EQ(at[0], 1) << "in the set's order";
    UF_free(list);
    double o[3] = {}, m[9] = {};
    ASSERT_EQ(UF_ASSEM_ask_orientation(found[0], o, m), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(o[i], origin[i]);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], quarter[i]) << "row-major, as made";

    const tag_t not_a_set = UF_OBJ_cycle_all(part, NULL_TAG);
    EXPECT_EQ(UF_ASSEM_ask_ref_set_members(not_a_set, &count, &list), NX_status_wrong_type);
    // Count was 2 and list held a freed pointer before this call, so the refusal itself must have
    // written 0 and null. A caller may therefore free the list after a failure.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(UF_ASSEM_ask_orientation(not_a_set, o, m), NX_status_wrong_type);
    EXPECT_EQ(UF_ASSEM_ask_orientation(found[0], nullptr, m), NX_status_null_argument);
}

TEST_F(NxAssemblyQueries, ObjectsAreFoundByTheirExactNameInCreationOrder)
{
    new_part("names.prt");
    const tag_t a = point(0, 0, 0), b = point(1, 0, 0), c = point(2, 0, 0);
    ASSERT_EQ(UF_OBJ_set_name(a, "SHEET 1"), 0);
    ASSERT_EQ(UF_OBJ_set_name(c, "SHEET 1"), 0);
    ASSERT_EQ(UF_OBJ_set_name(b, "sheet 1"), 0);
    tag_t drawing = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHEET 1", &drawing), 0);
    // One walk crosses object types: the drawing follows the two points that share its name.
    EXPECT_EQ(named("SHEET 1"), (std::vector<tag_t>{a, c, drawing})) << "case counts";
    EXPECT_EQ(named("sheet 1"), std::vector<tag_t>{b});
    EXPECT_TRUE(named("SHEET").empty()) << "the whole name, not a start";
    ASSERT_EQ(UF_OBJ_delete_object(c), 0);
    EXPECT_EQ(named("SHEET 1"), (std::vector<tag_t>{a, drawing})) << "the deleted one is gone";

    tag_t from = a;
    EXPECT_EQ(UF_OBJ_cycle_by_name(nullptr, &from), NX_status_null_argument);
    EXPECT_EQ(UF_OBJ_cycle_by_name("SHEET 1", nullptr), NX_status_null_argument);
    // A start that is no object's tag is an error, not a fresh start from the beginning.
    from = 123456;
    EXPECT_EQ(UF_OBJ_cycle_by_name("SHEET 1", &from), NX_status_bad_tag);
    ASSERT_EQ(UF_PART_close_all(), 0);
    // Back to a valid start, so that the lack of a work part is the only reason left for a
    // refusal.
    from = NULL_TAG;
    EXPECT_EQ(UF_OBJ_cycle_by_name("SHEET 1", &from), NX_status_no_work_part);
}

TEST_F(NxAssemblyQueries, InjectedFailuresAnswerAndChangeNothing)
{
    const tag_t a = new_part("a.prt");
    const tag_t b = new_part("b.prt");
    // The first two functions return a status, so their injected codes 5 and 6 come straight back
    // to the caller. Two parts are open so that a work part changed despite the failure would
    // show.
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_set_work_part=ifail:5@1;UF_OBJ_cycle_by_name=ifail:6@1;"
                               "UF_ASSEM_ask_part_occs_of_inst=ifail:7@1"),
              0);
    EXPECT_EQ(UF_ASSEM_set_work_part(a), 5);
    EXPECT_EQ(UF_ASSEM_ask_work_part(), b);
    tag_t o = NULL_TAG;
    EXPECT_EQ(UF_OBJ_cycle_by_name("X", &o), 6);
    int count = 0;
    EXPECT_TRUE(occs_of(NULL_TAG, NULL_TAG, &count).empty());
    EXPECT_EQ(count, -1);
}

} // namespace
