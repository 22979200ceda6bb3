// The full walk of read_ug_part over small saved assemblies: one detail per part and reference
// set, one ditto per shown component, the top part's own entities at the top level, empty parts
// and "Empty" components, the generators marked at the end, and the block grown or kept.
#include <gtest/gtest.h>

#include "catia4/read/driver_settings.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/sketches.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/assemblies/assembly_walk_steps.h"
#include "nx/read/reader_environment.h"
#include "tests/nx/read/assemblies/assembly_walk_fixture.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

using namespace assembly_walk_test;

namespace {

class AssemblyWalk : public Assembly_Walk_Test {};

TEST_F(AssemblyWalk, TwoInstancesOfOnePartUnderOneSetShareOneDetail)
{
    line_part("wheel.prt", 2, {{"MODEL", {0, 1}}});
    Component a{"wheel.prt", "MODEL", "W1", {10, 0, 0}};
    Component b{"wheel.prt", "MODEL", "W2", {20, 0, 0}};
    assembly("asm.prt", {a, b});
    int result = 0;
    const std::string log = walk("asm.prt", &result);
    ASSERT_GT(result, 0) << log;
    const std::vector<int> details = ids_of(GCO_DETAIL);
    const std::vector<int> dittos = ids_of(GCO_DITTO);
    ASSERT_EQ(details.size(), 1u) << log;
    ASSERT_EQ(dittos.size(), 2u) << log;
    // The part structure holds one entry: the part under its set, with that detail.
    ASSERT_EQ(nx_reader_state.part_struc.size(), 0u); // freed when the read ends
    for (int id : dittos) {
        EXPECT_EQ(ditto(id).detail_id, details[0]);
        EXPECT_EQ(ditto(id).scale, 1.0);
        EXPECT_EQ(usage(id), 'n'); // the top part's dittos keep their usage
    }
    EXPECT_EQ(ditto(dittos[0]).offset.x, 10.0);
    EXPECT_EQ(ditto(dittos[1]).offset.x, 20.0);
    // Both lines are the detail's members, each a generator now.
    const std::vector<int> m = members(details[0]);
    ASSERT_EQ(m.size(), 2u);
    for (int id : m) {
        EXPECT_EQ(type_of(id), GCO_STRING);
        EXPECT_EQ(usage(id), 'g');
    }
    EXPECT_EQ(usage(details[0]), 'g');
    EXPECT_TRUE(has(log, "Detail " + std::to_string(details[0]) + " Part Tag ")) << log;
    // Named after the part and its set (REFASSYNAME 21101), the set recorded (REF_SET).
    EXPECT_EQ(text(details[0], 21101), path("wheel_MODEL.prt"));
    EXPECT_EQ(text(details[0], 20160309), "MODEL");
}

TEST_F(AssemblyWalk, OnePartUnderTwoSetsGivesTwoDetailsEachWithItsOwnMembers)
{
    line_part("wheel.prt", 2, {{"A", {0}}, {"B", {1}}});
    assembly("asm.prt", {{"wheel.prt", "A", "WA"}, {"wheel.prt", "B", "WB"}});
    int result = 0;
    const std::string log = walk("asm.prt", &result);
    ASSERT_GT(result, 0) << log;
    const std::vector<int> details = ids_of(GCO_DETAIL);
    const std::vector<int> dittos = ids_of(GCO_DITTO);
    ASSERT_EQ(details.size(), 2u) << log;
    ASSERT_EQ(dittos.size(), 2u) << log;
    EXPECT_NE(ditto(dittos[0]).detail_id, ditto(dittos[1]).detail_id);
    for (int d : details) EXPECT_EQ(members(d).size(), 1u) << log;
}

TEST_F(AssemblyWalk, APartWithoutComponentsStaysAtTheTop)
{
    line_part("plain.prt", 2);
    int result = 0;
    const std::string log = walk("plain.prt", &result);
    ASSERT_GT(result, 0) << log;
    EXPECT_TRUE(ids_of(GCO_DETAIL).empty());
    EXPECT_TRUE(ids_of(GCO_DITTO).empty());
    const std::vector<int> lines = ids_of(GCO_STRING);
    ASSERT_EQ(lines.size(), 2u) << log;
    for (int id : lines) EXPECT_EQ(usage(id), 'n');
}

TEST_F(AssemblyWalk, TheTopPartsOwnEntitiesKeepTheirUsageBesideTheDetails)
{
    line_part("wheel.prt", 1);
    assembly("asm.prt", {{"wheel.prt", "", "W"}}, 1);
    int result = 0;
    const std::string log = walk("asm.prt", &result);
    ASSERT_GT(result, 0) << log;
    const std::vector<int> details = ids_of(GCO_DETAIL);
    ASSERT_EQ(details.size(), 1u) << log;
    const std::vector<int> m = members(details[0]);
    int top_lines = 0;
    for (int id : ids_of(GCO_STRING)) {
        const bool member = std::find(m.begin(), m.end(), id) != m.end();
        EXPECT_EQ(usage(id), member ? 'g' : 'n');
        top_lines += member ? 0 : 1;
    }
    EXPECT_EQ(top_lines, 1);
}

// A part with nothing to read: no detail slot and no ditto, unless read_empty_parts.
TEST_F(AssemblyWalk, APartWithNoMembersGivesNoDetailUnlessEmptyPartsAreRead)
{
    struct Case {
        int read_empty_parts;
        size_t details, dittos;
    } cases[] = {{0, 0, 0}, {1, 1, 1}};
    line_part("empty.prt", 0);
    assembly("asm.prt", {{"empty.prt", "", "E"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read_empty_parts);
        addin_options.assembly.read_empty_parts = c.read_empty_parts;
        int result = 0;
        const std::string log = walk("asm.prt", &result);
        EXPECT_EQ(ids_of(GCO_DETAIL).size(), c.details) << log;
        EXPECT_EQ(ids_of(GCO_DITTO).size(), c.dittos) << log;
        free_gco_block(&block_);
        block_ = GCO_Block{};
        reset_nx_reader_state();
    }
}

TEST_F(AssemblyWalk, AnEmptyComponentGivesNeitherEntryNorDitto)
{
    line_part("wheel.prt", 1, {{"Empty", {}}, {"MODEL", {0}}});
    assembly("asm.prt", {{"wheel.prt", "Empty", "E"}, {"wheel.prt", "MODEL", "M"}});
    int result = 0;
    const std::string log = walk("asm.prt", &result);
    ASSERT_GT(result, 0) << log;
    EXPECT_EQ(ids_of(GCO_DETAIL).size(), 1u) << log;
    EXPECT_EQ(ids_of(GCO_DITTO).size(), 1u) << log;
    EXPECT_TRUE(has(log, "ignored as empty part ref")) << log;
}

// With ref_set off the sets are not told apart: one entry, one detail holding both lines.
TEST_F(AssemblyWalk, WithoutReferenceSetsOnePartGivesOneDetail)
{
    line_part("wheel.prt", 2, {{"A", {0}}, {"B", {1}}});
    assembly("asm.prt", {{"wheel.prt", "A", "WA"}, {"wheel.prt", "B", "WB"}});
    addin_options.assembly.ref_set = 0;
    int result = 0;
    const std::string log = walk("asm.prt", &result);
    ASSERT_GT(result, 0) << log;
    const std::vector<int> details = ids_of(GCO_DETAIL);
    const std::vector<int> dittos = ids_of(GCO_DITTO);
    ASSERT_EQ(details.size(), 1u) << log;
    ASSERT_EQ(dittos.size(), 2u) << log;
    EXPECT_EQ(members(details[0]).size(), 2u);
    for (int id : dittos) EXPECT_EQ(ditto(id).detail_id, details[0]);
    EXPECT_EQ(text(details[0], 21101), path("wheel.prt")); // no set in its name
    EXPECT_EQ(text(details[0], 20160309), "<none>");
}

// A solid in both sets is read for the first and copied for the second: two breps, one in each
// detail.
TEST_F(AssemblyWalk, ASolidInTwoSetsIsReadOnceAndCopiedForTheSecond)
{
    save_part("wheel.prt", [&] {
        const tag_t body =
            nx_bodies_test::body_object(nx_bodies_test::kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
        add_refsets({body}, {{"A", {0}}, {"B", {0}}});
    });
    assembly("asm.prt", {{"wheel.prt", "A", "WA"}, {"wheel.prt", "B", "WB"}});
    int result = 0;
    const std::string log = walk("asm.prt", &result);
    ASSERT_GT(result, 0) << log;
    const std::vector<int> details = ids_of(GCO_DETAIL);
    const std::vector<int> breps = ids_of(GCO_BREP);
    ASSERT_EQ(details.size(), 2u) << log;
    ASSERT_EQ(breps.size(), 2u) << log;
    EXPECT_TRUE(has(log, "already processed - copied for this part")) << log;
    for (size_t k = 0; k < 2; ++k) {
        const std::vector<int> m = members(details[k]);
        EXPECT_NE(std::find(m.begin(), m.end(), breps[k]), m.end()) << log;
    }
}

// With unique_occ details follow part occurrences: the sub-assembly used twice gets a detail per
// occurrence, while the leaf part below it keeps one shared detail.
TEST_F(AssemblyWalk, WithUniqueOccurrencesOnlyPartsWithComponentsGetADetailPerOccurrence)
{
    line_part("wheel.prt", 1);
    assembly("sub.prt", {{"wheel.prt", "", "W"}});
    assembly("top.prt", {{"sub.prt", "", "S1"}, {"sub.prt", "", "S2", {50, 0, 0}}});
    addin_options.assembly.unique_occ = 1;
    int result = -1;
    const std::string log = walk_open("top.prt", &result);
    ASSERT_EQ(result, 0) << log;
    const std::vector<int> details = ids_of(GCO_DETAIL);
    const std::vector<int> dittos = ids_of(GCO_DITTO);
    ASSERT_EQ(details.size(), 3u) << log; // the wheel once, the sub-assembly twice
    ASSERT_EQ(dittos.size(), 4u) << log;
    int wheel_detail = -1;
    for (const Part_Struc& e : nx_reader_state.part_struc)
        if (e.part_name == path("wheel.prt")) {
            if (wheel_detail < 0) wheel_detail = e.gco_detail_id;
            EXPECT_EQ(e.gco_detail_id, wheel_detail);
        }
    EXPECT_GT(wheel_detail, 0) << log;
    int wheel_dittos = 0;
    for (int id : dittos) wheel_dittos += ditto(id).detail_id == wheel_detail ? 1 : 0;
    EXPECT_EQ(wheel_dittos, 2) << log;
}

// A child that does not load is reported and gives neither entry nor ditto; the read status
// says the read is incomplete.
TEST_F(AssemblyWalk, AChildThatDoesNotLoadIsReportedAndLeftOut)
{
    line_part("wheel.prt", 1);
    assembly("asm.prt", {{"wheel.prt", "", "W"}});
    open("asm.prt");
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ensure_child_loaded=ifail:947002@1+"), 0);
    int result = -1;
    const std::string log = walk_open("asm.prt", &result);
    EXPECT_EQ(result, 0) << log;
    EXPECT_TRUE(has(log, "Error ensuring child part is loaded")) << log;
    EXPECT_TRUE(has(log, "Child part failed to load - no further processing down this leg")) << log;
    EXPECT_TRUE(nx_reader_state.part_struc.empty());
    EXPECT_TRUE(ids_of(GCO_DITTO).empty()) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

// With smart entities on, the displayed part's expressions are read with the entities, as
// entities of type 42; when they cannot be read the failure is said and fails the read, and the
// dittos are still made.
class AssemblyWalkSmart : public Assembly_Walk_Test {
protected:
    // A wheel under an assembly that holds the expression len=12.
    void SetUp() override
    {
        Assembly_Walk_Test::SetUp();
        line_part("wheel.prt", 1);
        assembly("asm.prt", {{"wheel.prt", "", "W"}});
        open("asm.prt");
        tag_t exp = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_exp_tag("len=12", &exp), 0);
        ASSERT_EQ(UF_PART_save(), 0);
        ASSERT_EQ(UF_PART_close_all(), 0);
        catia4_driver_settings.smart = 1;
    }
};

TEST_F(AssemblyWalkSmart, ThePartsExpressionsAreRead)
{
    int result = 0;
    const std::string log = walk("asm.prt", &result);
    EXPECT_GT(result, 0) << log;
    EXPECT_EQ(ids_of(GCO_DITTO).size(), 1u) << log;
    const std::vector<int> expressions = ids_of(GCO_EXPRESSION);
    ASSERT_EQ(expressions.size(), 1u) << "the top part's one expression, once" << log;
    for (int id : expressions)
        EXPECT_STREQ(static_cast<const GCO_Expression*>(block_.gco_data[id].entity)->expression,
                     "len=12");
    EXPECT_FALSE(has(log, "part expressions not read")) << log;
    EXPECT_NE(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(AssemblyWalkSmart, ExpressionsNotReadFailTheReadButKeepTheDittos)
{
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_exps_of_part=ifail:947005@1+"), 0);
    int result = 0;
    const std::string log = walk("asm.prt", &result);
    EXPECT_GT(result, 0) << log;
    EXPECT_EQ(ids_of(GCO_DITTO).size(), 1u) << log;
    EXPECT_TRUE(ids_of(GCO_EXPRESSION).empty()) << log;
    EXPECT_TRUE(has(log, "ERROR : part expressions not read - status 947005\n")) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

// A part whose count fails reads nothing of its own, but its dittos and detail are still made
// and the walk fails.
TEST_F(AssemblyWalk, AFailedCountSkipsTheReadingButNotTheDittos)
{
    line_part("wheel.prt", 1);
    assembly("sub.prt", {{"wheel.prt", "", "W"}}, 1);
    assembly("top.prt", {{"sub.prt", "", "S"}});
    services_.count_entities = [](std::vector<tag_t>* tags, int* n, int* s) {
        // The sub-assembly's count fails; the others count as usual.
        const tag_t work = UF_ASSEM_ask_work_part();
        char name[MAX_FSPEC_BUFSIZE] = "";
        UF_PART_ask_part_name(work, name);
        if (std::string(name).find("sub.prt") != std::string::npos) return -1;
        return count_ents_ug(tags, n, s);
    };
    int result = 0;
    const std::string log = walk_open("top.prt", &result);
    EXPECT_EQ(result, -1) << log;
    EXPECT_TRUE(has(log, "Error in counting UG entities")) << log;
    // The wheel's line alone was read; the sub-assembly's detail holds the wheel's ditto.
    EXPECT_EQ(ids_of(GCO_STRING).size(), 1u) << log;
    EXPECT_EQ(ids_of(GCO_DETAIL).size(), 2u) << log;
    EXPECT_EQ(ids_of(GCO_DITTO).size(), 2u) << log;
}

// The required-solids table decides which bodies a part reads: a body it names stays only when
// required there; one it does not name stays.
TEST_F(AssemblyWalk, TheRequiredSolidsTableDecidesWhichBodiesAreRead)
{
    save_part("wheel.prt", [&] {
        nx_bodies_test::body_object(nx_bodies_test::kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
    });
    assembly("asm.prt", {{"wheel.prt", "", "W"}});
    struct Case {
        int in_table; // 0: the table names no body
        int required;
        size_t breps;
    } cases[] = {{0, 0, 1}, {1, 1, 1}, {1, 0, 0}};
    // Without reference sets the entity reader takes every body the walk hands it.
    addin_options.assembly.ref_set = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in_table << c.required);
        open("asm.prt");
        const tag_t wheel = UF_PART_ask_part_tag(path("wheel.prt").c_str());
        tag_t body = NULL_TAG;
        ASSERT_EQ(UF_OBJ_cycle_objs_in_part(wheel, UF_solid_type, &body), 0);
        ASSERT_NE(body, NULL_TAG);
        if (c.in_table) nx_reader_state.solids.push_back({body, NULL_TAG, c.required});
        int result = -1;
        const std::string log = walk_open("asm.prt", &result);
        ASSERT_EQ(result, 0) << log;
        EXPECT_EQ(ids_of(GCO_BREP).size(), c.breps) << log;
        free_gco_block(&block_);
        block_ = GCO_Block{};
        UF_PART_close_all();
        reset_nx_reader_state();
    }
}

// The block grows by what the count needs plus KWL_SET_SIZE; a refused growth keeps the array.
TEST_F(AssemblyWalk, AFailedGrowthKeepsTheSlotArrayAndFails)
{
    GCO_Block block{};
    ASSERT_EQ(expand_gco_block(&block, 4), 0);
    block.num_ents = block.max_ents - 1;
    block.gco_data[0].he_id = 77;
    GCO_Data* before = block.gco_data;
    const int max_before = block.max_ents;
    nx_reader_environment.set_size = 5;
    gco_fail_allocations_after(0);
    std::string log = messages([&] { EXPECT_EQ(ensure_walk_capacity(&block, 10), WALK_FAILED); });
    gco_fail_allocations_after(-1);
    EXPECT_EQ(block.gco_data, before);
    EXPECT_EQ(block.max_ents, max_before);
    EXPECT_EQ(block.gco_data[0].he_id, 77);
    EXPECT_TRUE(has(log, "Error realloc'ing lgco_data")) << log;
    // Granted: next free id + the need + the extra, the new slots empty.
    log = messages([&] { EXPECT_EQ(ensure_walk_capacity(&block, 10), 0); });
    EXPECT_EQ(block.max_ents, block.num_ents + 10 + 5);
    EXPECT_EQ(block.gco_data[0].he_id, 77);
    for (int id = max_before; id < block.max_ents; ++id) {
        EXPECT_EQ(block.gco_data[id].he_id, -1);
        EXPECT_EQ(block.gco_data[id].tg_id, -1);
        EXPECT_EQ(block.gco_data[id].header, nullptr);
    }
    EXPECT_TRUE(has(log, "No of entities now allocated = " + std::to_string(block.max_ents)));
    // Room enough: nothing changes.
    EXPECT_EQ(ensure_walk_capacity(&block, 3), 0);
    EXPECT_EQ(block.max_ents, block.num_ents + 15);
    free_gco_block(&block);
}

} // namespace
