// Assemblies: a parent part opened with its components (a missing, damaged or cyclic child
// listed in the load status, the parent open all the same), part occurrences down two levels
// with their composed transforms, body occurrences and their prototypes, promotions, explosions,
// customer defaults, search folders, stale tags and injected faults.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using namespace nx_test;

// Rows: the child's X axis is the parent's Y, its Y the parent's -X (a quarter turn about Z).
constexpr const char* quarter_turn = "0,1,0,-1,0,0,0,0,1";

// Opens assemblies from part files written as text and checks the tree of occurrences built from
// them. Every test starts with one block solid record in solid_; write_body_part puts it at the
// head of a file, and open reads a file back and hands out its load status as a listing. Children
// have to be written before the parent is opened, because the open loads them from their files.
// The tests then walk from the root occurrence to its children and compare tags, transforms and
// prototypes with the records written.
class NxAssemblies : public Nx_Test {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the solid record is made under its path.
        Nx_Test::SetUp();
        solid_ = block_solid_record(path("shape.prt"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to write
        // parts with an empty solid record.
        ASSERT_FALSE(solid_.empty());
    }

    // A part of one block body (id 1) and the records given after it.
    void write_body_part(const std::string& name, const std::string& id,
                         const std::vector<std::string>& records = {}, int next_id = 2)
    {
        // The solid comes first and has id 1, so added records with an id start at 2 and next_id
        // has to lie above the highest. A component with id 2 needs 3; a promotion record has no
        // id and changes nothing.
        std::vector<std::string> all = {solid_};
        all.insert(all.end(), records.begin(), records.end());
        write_text(path(name), part_file(id, next_id, all));
    }

    // Returns NULL_TAG when the open fails. The check is EXPECT and not ASSERT, since ASSERT can't
    // be used in a function that returns a value; callers that need the tag assert it themselves.
    tag_t open(const std::string& name, std::string* listing)
    {
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path(name).c_str(), &part, &status), 0) << nx_last_load_error();
        *listing = listed(&status);
        // The status needs no further freeing here: the allocation count in the first test is back
        // at its old value after this helper, so listed has released the lists.
        return part;
    }

    // Text of the block's record with id 1, made anew for each test.
    std::string solid_;
};

TEST_F(NxAssemblies, AMissingChildIsListedAndTheParentOpensWithTheOther)
{
    write_body_part("b.prt", "b");
    write_text(path("a.prt"), part_file("a", 3,
                                        {component(1, "b.prt", "MODEL", "B1", "10,0,0"),
                                         component(2, "missing.prt", "Empty", "M1")}));
    // Taken before the open, so that the comparison below covers what the load status allocates,
    // also when a child is listed as failed.
    const size_t allocated = nx_allocated_count();
    std::string listing;
    const tag_t a = open("a.prt", &listing);
    ASSERT_NE(a, NULL_TAG);
    // The record says only "missing.prt"; the listing gives the full path in the folder of the
    // parent. The open itself still returns 0, so the listing is where a caller learns of the lost
    // child.
    EXPECT_EQ(listing, "failed\n" + path("missing.prt") + ":" +
                           std::to_string(NX_status_file_missing) + "\n");
    EXPECT_EQ(nx_allocated_count(), allocated);
    EXPECT_EQ(UF_PART_ask_display_part(), a);
    EXPECT_EQ(UF_PART_is_loaded(path("a.prt").c_str()), NX_PART_FULLY_LOADED);
    EXPECT_EQ(UF_PART_is_loaded(path("b.prt").c_str()), NX_PART_FULLY_LOADED);
    EXPECT_EQ(UF_PART_is_loaded(path("missing.prt").c_str()), NX_PART_NOT_LOADED);

    const tag_t root = UF_ASSEM_ask_root_part_occ(a);
    ASSERT_NE(root, NULL_TAG);
    const std::vector<tag_t> children = children_of(root);
    // Asserted, because both children are indexed below. The missing one has an occurrence too:
    // the tree follows the component records and not the files found.
    ASSERT_EQ(children.size(), 2u);
    // The components are objects of the parent, cycled in component order; the root is not.
    EXPECT_EQ(objects_of_type(a, UF_component_type), children);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(children[0], &type, &subtype), 0);
    EXPECT_EQ(type, UF_component_type);
    EXPECT_EQ(subtype, UF_part_occurrence_subtype);
    // The data of the missing child comes from the record in the parent, so its part name,
    // reference set and instance name are known without its file.
    const Component_Data b1 = component_data(children[0]), m1 = component_data(children[1]);
    EXPECT_EQ(b1.part, path("b.prt"));
    EXPECT_EQ(b1.refset, "MODEL");
    EXPECT_EQ(b1.instance, "B1");
    EXPECT_EQ(b1.origin[0], 10);
    EXPECT_EQ(m1.part, path("missing.prt"));
    EXPECT_EQ(m1.refset, "Empty");
    // The prototype of a part occurrence is the child part itself, and with no part loaded there
    // is none. The occurrence without a prototype has no children either.
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(children[0]),
              UF_PART_ask_part_tag(path("b.prt").c_str()));
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(children[1]), NULL_TAG);
    EXPECT_TRUE(children_of(children[1]).empty());

    // Instances: the component records of the parent, in order; none for the root.
    const tag_t first = UF_ASSEM_cycle_inst_of_part(a, NULL_TAG);
    const tag_t second = UF_ASSEM_cycle_inst_of_part(a, first);
    EXPECT_EQ(UF_ASSEM_ask_inst_of_part_occ(children[0]), first);
    EXPECT_EQ(UF_ASSEM_ask_inst_of_part_occ(children[1]), second);
    EXPECT_EQ(UF_ASSEM_cycle_inst_of_part(a, second), NULL_TAG);
    EXPECT_EQ(UF_ASSEM_ask_inst_of_part_occ(root), NULL_TAG);
}

TEST_F(NxAssemblies, BodyOccurrencesAreBodiesOfTheAssemblyWithTheChildsBodyAsPrototype)
{
    write_body_part("b.prt", "b");
    // Two components use the same file. It is loaded once, so both body occurrences below lead
    // back to the single body of b.
    write_text(path("a.prt"), part_file("a", 3,
                                        {component(1, "b.prt", "MODEL", "B1"),
                                         component(2, "b.prt", "MODEL", "B2", "0,20,0")}));
    std::string listing;
    const tag_t a = open("a.prt", &listing);
    EXPECT_EQ(listing, "");
    const tag_t b = UF_PART_ask_part_tag(path("b.prt").c_str());
    const std::vector<tag_t> b_bodies = objects_of_type(b, UF_solid_type);
    ASSERT_EQ(b_bodies.size(), 1u);
    EXPECT_EQ(UF_ASSEM_is_occurrence(b_bodies[0]), 0);
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(b_bodies[0]), NULL_TAG);

    // The parent has no body of its own, so every solid found in it is an occurrence.
    const std::vector<tag_t> occurrences = objects_of_type(a, UF_solid_type);
    const std::vector<tag_t> components = children_of(UF_ASSEM_ask_root_part_occ(a));
    ASSERT_EQ(occurrences.size(), 2u); // one a component that uses b
    ASSERT_EQ(components.size(), 2u);
    // The same index serves both lists: the body occurrences come in the order of the components
    // they lie in.
    for (size_t i = 0; i < 2; ++i) {
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(occurrences[i], &type, &subtype), 0);
        EXPECT_EQ(type, UF_solid_type);
        EXPECT_EQ(subtype, UF_solid_body_subtype);
        EXPECT_EQ(UF_ASSEM_is_occurrence(occurrences[i]), 1);
        EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(occurrences[i]), b_bodies[0]);
        EXPECT_EQ(UF_ASSEM_ask_part_occurrence(occurrences[i]), components[i]);
        EXPECT_EQ(UF_ASSEM_is_occurrence(components[i]), 1);
    }
    // A part occurrence lies in no part occurrence of its own; a plain object is no occurrence.
    EXPECT_EQ(UF_ASSEM_ask_part_occurrence(components[0]), NULL_TAG);
    EXPECT_EQ(UF_ASSEM_ask_part_occurrence(b_bodies[0]), NULL_TAG);
    // A part without components has no root; the child's body is no promotion.
    EXPECT_EQ(UF_ASSEM_ask_root_part_occ(b), NULL_TAG);
    EXPECT_EQ(UF_OBJ_is_object_a_promotion(occurrences[0]), 0);
}

TEST_F(NxAssemblies, ComponentDataComposesTheTransformDownTwoLevels)
{
    write_body_part("c.prt", "c");
    // Neither b nor a has a body of its own, so any solid found in them further down can only come
    // from c.
    write_text(path("b.prt"), part_file("b", 2, {component(1, "c.prt", "FACET", "C1", "0,5,0")}));
    write_text(path("a.prt"),
               part_file("a", 2, {component(1, "b.prt", "MODEL", "B1", "10,0,0", quarter_turn)}));
    std::string listing;
    const tag_t a = open("a.prt", &listing);
    EXPECT_EQ(listing, "");
    const std::vector<tag_t> level1 = children_of(UF_ASSEM_ask_root_part_occ(a));
    ASSERT_EQ(level1.size(), 1u);
    const std::vector<tag_t> level2 = children_of(level1[0]);
    ASSERT_EQ(level2.size(), 1u);
    const Component_Data b1 = component_data(level1[0]), c1 = component_data(level2[0]);
    // B1: its own placement; the transform's rotation columns are its axes.
    const double b_transform[4][4] = {{0, -1, 0, 10}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const double turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    // Exact comparison of doubles holds here, because the matrices contain only 0, 1 and -1 and
    // the origins are small whole numbers.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(b1.matrix[i], turn[i]) << i;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(b1.transform[r][c], b_transform[r][c]) << r << c;
    // C1 at (0,5,0) in b: in a, b's rotation and (10,0,0) + R (0,5,0) = (5,0,0); c's point
    // (1,0,0) lies at (5,1,0) in a.
    EXPECT_EQ(c1.part, path("c.prt"));
    EXPECT_EQ(c1.refset, "FACET");
    EXPECT_EQ(c1.instance, "C1");
    // The origin is the placement in the direct parent, 5 along Y in b. The transform below is
    // composed up to the opened part, where the same shift has turned into X: 10 - 5 = 5.
    EXPECT_EQ(c1.origin[1], 5);
    const double c_transform[4][4] = {{0, -1, 0, 5}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(c1.transform[r][c], c_transform[r][c]) << r << c;
    const double p[3] = {1, 0, 0};
    double q[3];
    // With p = (1,0,0) only the first column and the shift count: 0 + 5 = 5, 1 + 0 = 1 and 0 + 0 =
    // 0. Columns mixed up with rows would give -1 for the second value.
    for (int r = 0; r < 3; ++r)
        q[r] = c1.transform[r][0] * p[0] + c1.transform[r][1] * p[1] + c1.transform[r][2] * p[2] +
               c1.transform[r][3];
    EXPECT_EQ(q[0], 5);
    EXPECT_EQ(q[1], 1);
    EXPECT_EQ(q[2], 0);
    // The root: the part itself, placed nowhere else.
    const Component_Data root = component_data(UF_ASSEM_ask_root_part_occ(a));
    EXPECT_EQ(root.part, path("a.prt"));
    EXPECT_EQ(root.instance, "");
    EXPECT_EQ(root.transform[0][0], 1);
    EXPECT_EQ(root.transform[0][3], 0);
    // c's body occurs in a (under the grandchild) and in b (its own tree).
    const tag_t c = UF_PART_ask_part_tag(path("c.prt").c_str());
    const tag_t b = UF_PART_ask_part_tag(path("b.prt").c_str());
    const tag_t c_body = objects_of_type(c, UF_solid_type).at(0);
    const std::vector<tag_t> in_a = objects_of_type(a, UF_solid_type);
    ASSERT_EQ(in_a.size(), 1u);
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(in_a[0]), c_body);
    EXPECT_EQ(UF_ASSEM_ask_part_occurrence(in_a[0]), level2[0]);
    // A child has its own tree as soon as it is loaded, apart from the tree of the parent that
    // brought it in. The same body of c therefore has one occurrence in each.
    ASSERT_EQ(objects_of_type(b, UF_solid_type).size(), 1u);
    EXPECT_EQ(children_of(UF_ASSEM_ask_root_part_occ(b)).size(), 1u);
}

TEST_F(NxAssemblies, ADamagedChildAndAChildThatIsItsOwnAncestorAreListed)
{
    write_text(path("bad.prt"), "QPRT version=1\npart file_id=\"bad\" units=7\n");
    // This component leads back to a.prt, which is still being opened when b.prt is read.
    write_text(path("b.prt"), part_file("b", 2, {component(1, "a.prt", "", "A")}));
    write_text(
        path("a.prt"),
        part_file("a", 3, {component(1, "bad.prt", "", "BAD"), component(2, "b.prt", "", "B")}));
    std::string listing;
    const tag_t a = open("a.prt", &listing);
    ASSERT_NE(a, NULL_TAG);
    // The failures stand in the order in which they are met: first the damaged component of a,
    // then the way back to a found while loading b. A cycle is listed as NX_status_part_loaded
    // under the name of the ancestor.
    EXPECT_EQ(listing, "failed\n" + path("bad.prt") + ":" + std::to_string(NX_status_file_damaged) +
                           "\n" + path("a.prt") + ":" + std::to_string(NX_status_part_loaded) +
                           "\n");
    // The message still tells of the damaged file although the cycle was listed after it.
    EXPECT_NE(nx_last_load_error().find("bad.prt: line 2"), std::string::npos)
        << nx_last_load_error();
    EXPECT_EQ(UF_PART_is_loaded(path("bad.prt").c_str()), NX_PART_NOT_LOADED);
    EXPECT_EQ(UF_PART_is_loaded(path("b.prt").c_str()), NX_PART_FULLY_LOADED);
    // The tree stops where the cycle was refused.
    const std::vector<tag_t> level1 = children_of(UF_ASSEM_ask_root_part_occ(a));
    ASSERT_EQ(level1.size(), 2u);
    // The component in b still gets its occurrence, but one without a prototype. Without that end
    // the tree would go on through a and b forever.
    const std::vector<tag_t> level2 = children_of(level1[1]);
    ASSERT_EQ(level2.size(), 1u);
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(level2[0]), NULL_TAG);
}

TEST_F(NxAssemblies, APartThatDoesNotOpenIsListedAndNothingIsKept)
{
    write_text(path("a.prt"), part_file("a", 2, {component(1, "b.prt", "", "B")}));
    write_body_part("b.prt", "b");
    write_text(path("damaged.prt"), "QPRT version=2\n");
    // The slash and MAX_FSPEC_NCHARS letters make a name one character over the limit.
    const std::string too_long = "/" + std::string(MAX_FSPEC_NCHARS, 'x');
    struct Case {
        std::string file;
        int status;
    } cases[] = {{path("none.prt"), NX_status_file_missing},
                 {path("damaged.prt"), NX_status_file_damaged},
                 {too_long, NX_status_bad_value}};
    for (const Case& c : cases) {
        // Starts non-null, so that NULL_TAG afterwards is the answer of the call.
        tag_t part = 1;
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open_quiet(c.file.c_str(), &part, &status), c.status) << c.file;
        EXPECT_EQ(part, NULL_TAG);
        // The part that was asked for is itself listed, with the same code as the return value;
        // the name over the limit is listed in full.
        EXPECT_EQ(listed(&status), "failed\n" + c.file + ":" + std::to_string(c.status) + "\n");
    }
    EXPECT_EQ(UF_PART_ask_display_part(), NULL_TAG);
    EXPECT_EQ(UF_PART_is_loaded(path("b.prt").c_str()), NX_PART_NOT_LOADED);
    // A name of MAX_FSPEC_NCHARS characters is no fault of its length.
    const std::string longest = too_long.substr(0, MAX_FSPEC_NCHARS);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    EXPECT_EQ(UF_PART_open_quiet(longest.c_str(), &part, &status), NX_status_file_missing);
    // This status never goes through listed, so it has to be freed here.
    UF_PART_free_load_status(&status);
}

TEST_F(NxAssemblies, AJtFileOpensAsThePartTheJtDoubleWrote)
{
    // The file has the ordinary part text under a .jt name, so the open reads both kinds by the
    // same records.
    write_body_part("wheel.jt", "wheel");
    std::string listing;
    const tag_t part = open("wheel.jt", &listing);
    ASSERT_NE(part, NULL_TAG);
    EXPECT_EQ(UF_PART_is_loaded(path("wheel.jt").c_str()), NX_PART_FULLY_LOADED);
    EXPECT_EQ(objects_of_type(part, UF_solid_type).size(), 1u);
    // Opening a loaded part again gives it back.
    EXPECT_EQ(open("wheel.jt", &listing), part);
}

TEST_F(NxAssemblies, CustomerDefaultsAreTheSessionsAsSet)
{
    // A pointer that is not null and never followed; it shows that the failed call resets the
    // output to null.
    char* value = reinterpret_cast<char*>(1);
    EXPECT_EQ(UF_get_customer_default("UG_objectColor", 0, &value), NX_status_not_found);
    EXPECT_EQ(value, nullptr);
    ASSERT_EQ(nx_set_customer_default("UG_objectColor", "7"), 0);
    ASSERT_EQ(nx_set_customer_default("UG_viewFittingOption", "1"), 0);
    // Taken after the defaults are set, so that the one block added below is the copy handed to
    // the caller, who has to free it.
    const size_t allocated = nx_allocated_count();
    ASSERT_EQ(UF_get_customer_default("UG_objectColor", 0, &value), 0);
    EXPECT_STREQ(value, "7");
    EXPECT_EQ(nx_allocated_count(), allocated + 1);
    UF_free(value);
    ASSERT_EQ(UF_get_customer_default("UG_viewFittingOption", 0, &value), 0);
    EXPECT_STREQ(value, "1");
    UF_free(value);
    // A null value removes the default, after which its name answers as one that was never set.
    ASSERT_EQ(nx_set_customer_default("UG_objectColor", nullptr), 0);
    EXPECT_EQ(UF_get_customer_default("UG_objectColor", 0, &value), NX_status_not_found);
    EXPECT_EQ(UF_get_customer_default(nullptr, 0, &value), NX_status_null_argument);
    EXPECT_EQ(UF_get_customer_default("UG_viewFittingOption", 0, nullptr), NX_status_null_argument);
    // A null name and an empty name are refused with different codes.
    EXPECT_EQ(nx_set_customer_default(nullptr, "1"), NX_status_null_argument);
    EXPECT_EQ(nx_set_customer_default("", "1"), NX_status_bad_value);
    EXPECT_NE(nx_journal_text().find("UF_get_customer_default"), std::string::npos);
    // A new session has none.
    UF_PART_close_all();
    nx_stop();
    // The environment is ignored at this start, so settings of the machine can't add defaults to
    // the new session.
    Nx_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    EXPECT_EQ(UF_get_customer_default("UG_viewFittingOption", 0, &value), NX_status_not_found);
}

TEST_F(NxAssemblies, ExplosionsAreCountedFromTheirRecords)
{
    // Three objects but only two explosions: the point with id 3 must not be counted.
    write_text(path("a.prt"), part_file("a", 4,
                                        {"explosion id=1", "explosion id=2",
                                         "name of=@2 text=\"E2\"", "point id=3 at=0,0,0"}));
    std::string listing;
    const tag_t a = open("a.prt", &listing);
    int count = -1;
    tag_t* explosions = nullptr;
    ASSERT_EQ(UF_ASSEM_ask_explosions(a, &count, &explosions), 0);
    EXPECT_EQ(count, 2);
    ASSERT_NE(explosions, nullptr);
    char name[UF_OBJ_NAME_BUFSIZE];
    // The second tag belongs to the second record, the only one with a name, so this checks the
    // order as well as the count.
    ASSERT_EQ(UF_OBJ_ask_name(explosions[1], name), 0);
    EXPECT_STREQ(name, "E2");
    UF_free(explosions);
    EXPECT_EQ(UF_ASSEM_ask_explosions(a, nullptr, &explosions), NX_status_null_argument);
    // The count was 2 from the good call, so the 0 below shows that a refusal resets its outputs.
    EXPECT_EQ(UF_ASSEM_ask_explosions(NULL_TAG, &count, &explosions), NX_status_not_part);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(explosions, nullptr);
}

TEST_F(NxAssemblies, PromotionsMapDownThroughEveryLevel)
{
    // c has the block; b promotes it through its component; a promotes b's promotion.
    write_body_part("c.prt", "c");
    // Id 1 is the promoted block and id 2 the component, so the next free id is 3. "body=1" names
    // the block by its id inside the child.
    write_body_part("b.prt", "b",
                    {component(2, "c.prt", "", "C"), "promotion of=@1 component=@2 body=1"}, 3);
    write_body_part("a.prt", "a",
                    {component(2, "b.prt", "", "B"), "promotion of=@1 component=@2 body=1"}, 3);
    // The component names a file that was never written, so its promotion has nothing to lead to.
    write_body_part("lone.prt", "lone",
                    {component(2, "gone.prt", "", "G"), "promotion of=@1 component=@2 body=1"}, 3);
    std::string listing;
    const tag_t a = open("a.prt", &listing);
    const tag_t b = UF_PART_ask_part_tag(path("b.prt").c_str());
    const tag_t c = UF_PART_ask_part_tag(path("c.prt").c_str());
    const tag_t c_body = objects_of_type(c, UF_solid_type).at(0);
    // a's own body first, then the occurrences of b's and c's bodies.
    const std::vector<tag_t> a_bodies = objects_of_type(a, UF_solid_type);
    // Three bodies: the promotion in a, then b's promotion and c's block as seen through the
    // component. In b there are two, its own and the occurrence of c's.
    ASSERT_EQ(a_bodies.size(), 3u);
    const std::vector<tag_t> b_bodies = objects_of_type(b, UF_solid_type);
    ASSERT_EQ(b_bodies.size(), 2u);
    EXPECT_EQ(UF_OBJ_is_object_a_promotion(a_bodies[0]), 1);
    EXPECT_EQ(UF_OBJ_is_object_a_promotion(b_bodies[0]), 1);
    EXPECT_EQ(UF_OBJ_is_object_a_promotion(c_body), 0);
    // The occurrence of b's promotion in a has a promotion as its prototype.
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(a_bodies[1]), b_bodies[0]);
    // Being a promotion belongs to the body in its own part; the occurrence of that body in a
    // parent isn't one, although its prototype is.
    EXPECT_EQ(UF_OBJ_is_object_a_promotion(a_bodies[1]), 0);
    tag_t base = NULL_TAG;
    // One call goes down both levels: a's body to body 1 of b, and from there, since that is a
    // promotion too, to body 1 of c.
    ASSERT_EQ(UF_MODL_prom_map_object_down(a_bodies[0], &base), 0);
    EXPECT_EQ(base, c_body);
    ASSERT_EQ(UF_MODL_prom_map_object_down(b_bodies[0], &base), 0);
    EXPECT_EQ(base, c_body);
    ASSERT_EQ(UF_MODL_prom_map_object_down(c_body, &base), 0);
    EXPECT_EQ(base, c_body); // no promotion: itself
    EXPECT_EQ(UF_MODL_prom_map_object_down(a_bodies[0], nullptr), NX_status_null_argument);
    // A promotion whose child did not load promotes nothing that can be found.
    const tag_t lone = open("lone.prt", &listing);
    const tag_t lone_body = objects_of_type(lone, UF_solid_type).at(0);
    // The record alone makes the body a promotion. Whether its base can be found is a separate
    // question, answered by the call below.
    EXPECT_EQ(UF_OBJ_is_object_a_promotion(lone_body), 1);
    base = 1;
    EXPECT_EQ(UF_MODL_prom_map_object_down(lone_body, &base), NX_status_not_found);
    EXPECT_EQ(base, NULL_TAG);
}

TEST_F(NxAssemblies, ClosedPartsLeaveTheirOccurrencesStale)
{
    write_body_part("b.prt", "b");
    write_text(path("a.prt"), part_file("a", 2, {component(1, "b.prt", "", "B")}));
    std::string listing;
    const tag_t a = open("a.prt", &listing);
    const tag_t root = UF_ASSEM_ask_root_part_occ(a);
    const tag_t child = children_of(root).at(0);
    const tag_t occurrence = objects_of_type(a, UF_solid_type).at(0);
    // The child closed first: the occurrences stay, their prototypes are gone.
    const tag_t b = UF_PART_ask_part_tag(path("b.prt").c_str());
    ASSERT_EQ(UF_PART_close(b, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(child), NULL_TAG);
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(occurrence), NULL_TAG);
    // The occurrence belongs to a, and its data comes from a's component record, so it is still
    // answered after the child has closed.
    EXPECT_EQ(component_data(child).status, 0);
    ASSERT_EQ(UF_PART_close(a, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
    // The tree goes with the part that owns it. All three kinds of tag have to be refused: the
    // root, a component and a body occurrence.
    for (tag_t t : {root, child, occurrence}) {
        EXPECT_EQ(component_data(t).status, NX_status_bad_tag);
        EXPECT_EQ(UF_ASSEM_is_occurrence(t), 0);
        EXPECT_EQ(UF_ASSEM_ask_part_occ_children(t, nullptr), -1);
        // A bogus non-null pointer, never followed, to show that the refusal writes null over it.
        tag_t* children = reinterpret_cast<tag_t*>(1);
        EXPECT_EQ(UF_ASSEM_ask_part_occ_children(t, &children), -1);
        EXPECT_EQ(children, nullptr);
        EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(t), NULL_TAG);
        EXPECT_EQ(UF_ASSEM_ask_inst_of_part_occ(t), NULL_TAG);
    }
    // The tag of the closed part is refused just like those of its occurrences.
    EXPECT_EQ(UF_ASSEM_ask_root_part_occ(a), NULL_TAG);
    EXPECT_EQ(UF_ASSEM_cycle_inst_of_part(a, NULL_TAG), NULL_TAG);
}

TEST_F(NxAssemblies, InjectedFaultsAnswerAndChangeNothing)
{
    write_body_part("b.prt", "b");
    write_text(path("a.prt"), part_file("a", 2, {component(1, "b.prt", "", "B")}));
    ASSERT_EQ(nx_set_customer_default("UG_objectColor", "7"), 0);
    // Each entry is a call name, a kind of answer and, after the @, which call of that name it
    // strikes. So the first UF_get_customer_default fails with 62, and the second succeeds with
    // the text 9 in place of the stored 7.
    ASSERT_EQ(nx_inject_faults("UF_PART_open_quiet=ifail:61@1;UF_get_customer_default=ifail:62@1;"
                               "UF_ASSEM_ask_component_data=ifail:63@1;"
                               "UF_ASSEM_ask_explosions=ifail:64@1;"
                               "UF_ASSEM_ask_search_directories=ifail:65@1;"
                               "UF_MODL_prom_map_object_down=ifail:66@1;"
                               "UF_ASSEM_is_occurrence=answer:0@1;UF_PART_is_loaded=answer:2@1;"
                               "UF_get_customer_default=text:9@2"),
              0);
    tag_t part = 1;
    UF_PART_load_status_t status;
    EXPECT_EQ(UF_PART_open_quiet(path("a.prt").c_str(), &part, &status), 61);
    EXPECT_EQ(part, NULL_TAG);
    EXPECT_EQ(listed(&status), "failed\n" + path("a.prt") + ":61\n");
    // The failed open has left no part behind, so the next open below is a real first one.
    EXPECT_EQ(UF_PART_ask_display_part(), NULL_TAG);
    ASSERT_EQ(UF_PART_open_quiet(path("a.prt").c_str(), &part, &status), 0);
    // The status is freed directly, since it isn't listed.
    UF_PART_free_load_status(&status);
    char* value = nullptr;
    EXPECT_EQ(UF_get_customer_default("UG_objectColor", 0, &value), 62);
    EXPECT_EQ(value, nullptr);
    ASSERT_EQ(UF_get_customer_default("UG_objectColor", 0, &value), 0);
    EXPECT_STREQ(value, "9");
    UF_free(value);
    const tag_t child = children_of(UF_ASSEM_ask_root_part_occ(part)).at(0);
    // The fault is set for the first call only, so the same question asked again gets the true
    // answer.
    EXPECT_EQ(component_data(child).status, 63);
    EXPECT_EQ(component_data(child).status, 0);
    int count = 5;
    tag_t* tags = nullptr;
    EXPECT_EQ(UF_ASSEM_ask_explosions(part, &count, &tags), 64);
    EXPECT_EQ(count, 0);
    char** folders = nullptr;
    logical* sub_dirs = nullptr;
    EXPECT_EQ(UF_ASSEM_ask_search_directories(&count, &folders, &sub_dirs), 65);
    tag_t base = 1;
    // The tag is a component and not a body; the injected code comes back all the same, and the
    // output is set to null as in any failure.
    EXPECT_EQ(UF_MODL_prom_map_object_down(child, &base), 66);
    EXPECT_EQ(base, NULL_TAG);
    EXPECT_EQ(UF_ASSEM_is_occurrence(child), 0);
    EXPECT_EQ(UF_ASSEM_is_occurrence(child), 1);
    // The injected 2 is the value of NX_PART_PARTIALLY_LOADED. The part itself is loaded in full,
    // as the next call says.
    EXPECT_EQ(UF_PART_is_loaded(path("a.prt").c_str()), NX_PART_PARTIALLY_LOADED);
    EXPECT_EQ(UF_PART_is_loaded(path("a.prt").c_str()), NX_PART_FULLY_LOADED);
    // The journal has the calls that were made to fail as well as those that worked.
    const std::string journal = nx_journal_text();
    for (const char* name :
         {"UF_PART_open_quiet", "UF_ASSEM_ask_component_data", "UF_ASSEM_ask_part_occ_children",
          "UF_ASSEM_ask_root_part_occ", "UF_MODL_prom_map_object_down", "UF_PART_is_loaded"})
        EXPECT_NE(journal.find(name), std::string::npos) << name;
}

TEST_F(NxAssemblies, EveryCallRefusesNullsAndTakesAFaultByItsName)
{
    write_body_part("b.prt", "b");
    write_text(path("a.prt"), part_file("a", 2, {component(1, "b.prt", "", "B")}));
    std::string listing;
    const tag_t a = open("a.prt", &listing);
    const tag_t root = UF_ASSEM_ask_root_part_occ(a);
    const tag_t child = children_of(root).at(0);
    const tag_t occurrence = objects_of_type(a, UF_solid_type).at(0);
    // Component data: each output refused when null, and nothing written.
    char part[MAX_FSPEC_BUFSIZE] = "x", refset[NX_REFSET_NAME_BUFSIZE] = "x",
         instance[UF_OBJ_NAME_BUFSIZE] = "x";
    // Start values that no answer here would give; they have to be unchanged after the refused
    // calls.
    double origin[3] = {7, 7, 7}, matrix[9] = {7}, transform[4][4] = {{7}};
    EXPECT_EQ(
        UF_ASSEM_ask_component_data(child, nullptr, refset, instance, origin, matrix, transform),
        NX_status_null_argument);
    EXPECT_EQ(
        UF_ASSEM_ask_component_data(child, part, refset, instance, origin, nullptr, transform),
        NX_status_null_argument);
    EXPECT_EQ(UF_ASSEM_ask_component_data(child, part, refset, instance, origin, matrix, nullptr),
              NX_status_null_argument);
    EXPECT_EQ(
        UF_ASSEM_ask_component_data(occurrence, part, refset, instance, origin, matrix, transform),
        NX_status_bad_tag); // a body occurrence is no part occurrence
    EXPECT_STREQ(part, "x");
    EXPECT_EQ(origin[0], 7);
    // Each call's injected failure: the answer of a refusal, and the state as it was.
    struct Case {
        // Each function is run twice, first with the fault and then without it, and has to return
        // true and then false. It must therefore release what a successful call gives it, and may
        // leave behind only what the loop resets.
        const char* name;
        std::function<bool()> refused; // true when the call answered as refused
    } cases[] = {
        {"UF_ASSEM_ask_root_part_occ", [&] { return UF_ASSEM_ask_root_part_occ(a) == NULL_TAG; }},
        {"UF_ASSEM_ask_part_occ_children",
         [&] {
             // In the second run the call succeeds and allocates the list, so it is freed before
             // returning.
             tag_t* children = nullptr;
             const bool refused =
                 UF_ASSEM_ask_part_occ_children(root, &children) == -1 && children == nullptr;
             UF_free(children);
             return refused;
         }},
        {"UF_ASSEM_ask_inst_of_part_occ",
         [&] { return UF_ASSEM_ask_inst_of_part_occ(child) == NULL_TAG; }},
        {"UF_ASSEM_ask_prototype_of_occ",
         [&] { return UF_ASSEM_ask_prototype_of_occ(occurrence) == NULL_TAG; }},
        {"UF_ASSEM_ask_part_occurrence",
         [&] { return UF_ASSEM_ask_part_occurrence(occurrence) == NULL_TAG; }},
        {"UF_ASSEM_cycle_inst_of_part",
         [&] { return UF_ASSEM_cycle_inst_of_part(a, NULL_TAG) == NULL_TAG; }},
        {"UF_ASSEM_is_occurrence", [&] { return UF_ASSEM_is_occurrence(child) == 0; }},
        {"UF_PART_is_loaded",
         [&] { return UF_PART_is_loaded(path("a.prt").c_str()) == NX_PART_NOT_LOADED; }},
        {"nx_set_customer_default",
         [&] {
             // The second half shows that the refused set stored nothing. Once the fault has gone
             // the set returns 0, the && stops there, and no value is fetched that would need
             // freeing.
             char* value = nullptr;
             return nx_set_customer_default("UG_objectColor", "3") == 71 &&
                    UF_get_customer_default("UG_objectColor", 0, &value) == NX_status_not_found;
         }},
        {"nx_set_search_directories",
         [&] {
             // The refused set has to leave the list of folders empty, which the count of 0 shows.
             // Without the fault the first comparison is false and the folders are never asked
             // for.
             const char* folders[] = {"/x"};
             int count = -1;
             char** names = nullptr;
             logical* below = nullptr;
             const bool refused = nx_set_search_directories(1, folders, nullptr) == 71 &&
                                  UF_ASSEM_ask_search_directories(&count, &names, &below) == 0 &&
                                  count == 0;
             UF_free_string_array(count, names);
             UF_free(below);
             return refused;
         }},
    };
    for (const Case& c : cases) {
        // The fault is aimed at the next call of that name, so it is injected right before the
        // function runs.
        ASSERT_EQ(nx_inject_faults((std::string(c.name) + "=ifail:71@1").c_str()), 0);
        EXPECT_TRUE(c.refused()) << c.name;
        nx_clear_faults();
        EXPECT_FALSE(c.refused()) << c.name << " once the fault has gone";
        // The second run has really set the default and the folder. Both are cleared so that the
        // next case starts from the same state.
        nx_set_customer_default("UG_objectColor", nullptr);
        nx_set_search_directories(0, nullptr, nullptr);
    }
    EXPECT_NE(nx_journal_text().find("nx_set_search_directories"), std::string::npos);
}

TEST_F(NxAssemblies, ClosingWithComponentsClosesTheChildrenNoOtherPartUses)
{
    // Part c is used twice, by b and by d, which is what decides below whether it may close.
    write_text(path("c.prt"), part_file("c", 2, {"point id=1 at=0,0,0"}));
    write_text(path("b.prt"), part_file("b", 2, {component(1, "c.prt", "", "C")}));
    write_text(path("a.prt"), part_file("a", 2, {component(1, "b.prt", "", "B")}));
    write_text(path("d.prt"), part_file("d", 2, {component(1, "c.prt", "", "C")}));
    std::string listing;
    const tag_t a = open("a.prt", &listing);
    const tag_t d = open("d.prt", &listing);
    const auto loaded = [&](const char* name) { return UF_PART_is_loaded(path(name).c_str()); };
    // Closing goes down from a to b and on to c, but stops at c because d still uses it.
    ASSERT_EQ(UF_PART_close(a, NX_PART_CLOSE_WITH_COMPONENTS, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
    EXPECT_EQ(loaded("a.prt"), NX_PART_NOT_LOADED);
    EXPECT_EQ(loaded("b.prt"), NX_PART_NOT_LOADED);
    EXPECT_EQ(loaded("c.prt"), NX_PART_FULLY_LOADED); // d's component
    // Closing only the part leaves its child loaded, even though no open part uses c any more.
    ASSERT_EQ(UF_PART_close(d, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
    EXPECT_EQ(loaded("c.prt"), NX_PART_FULLY_LOADED);
    // The reopened d takes up the c that is still loaded. With no other user left, closing with
    // components now closes c as well.
    const tag_t again = open("d.prt", &listing);
    ASSERT_EQ(UF_PART_close(again, NX_PART_CLOSE_WITH_COMPONENTS, NX_PART_CLOSE_EVEN_IF_MODIFIED),
              0);
    EXPECT_EQ(loaded("c.prt"), NX_PART_NOT_LOADED);
}

TEST_F(NxAssemblies, ATreeOfTooManyOccurrencesIsRefusedWhole)
{
    // 320 components of a part of 320 components: 102,720 occurrences, over the bound.
    std::vector<std::string> leaves, wide;
    // Both lists use the ids 1 to 320, so the two parts that hold them have 321 as the next free
    // id.
    for (int i = 1; i <= 320; ++i) {
        leaves.push_back(component(i, "leaf.prt", "", "L"));
        wide.push_back(component(i, "mid.prt", "", "M"));
    }
    // The leaf has no objects at all; the size of the tree comes from the components alone, with
    // three small files.
    write_text(path("leaf.prt"), part_file("leaf", 1, {}));
    write_text(path("mid.prt"), part_file("mid", 321, leaves));
    write_text(path("top.prt"), part_file("top", 321, wide));
    tag_t part = 1;
    UF_PART_load_status_t status;
    // The open fails as a whole here, unlike with a missing child, where the parent opens and only
    // the child is listed.
    EXPECT_EQ(UF_PART_open(path("top.prt").c_str(), &part, &status), NX_status_bad_value);
    EXPECT_EQ(part, NULL_TAG);
    EXPECT_EQ(listed(&status),
              "failed\n" + path("top.prt") + ":" + std::to_string(NX_status_bad_value) + "\n");
    // Nothing of the open is kept: its children went with it.
    EXPECT_EQ(UF_PART_is_loaded(path("mid.prt").c_str()), NX_PART_NOT_LOADED);
    EXPECT_EQ(UF_PART_is_loaded(path("leaf.prt").c_str()), NX_PART_NOT_LOADED);
    // The middle part alone is within the bound.
    std::string listing;
    // Opened by itself the middle part has one level of 320 components, so the refusal above was
    // due to the product of the two levels and not to the width of either.
    EXPECT_NE(open("mid.prt", &listing), NULL_TAG);
}

} // namespace
