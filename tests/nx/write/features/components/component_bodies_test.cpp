// A ditto operand as WAVE-linked bodies: the mirrored placement looked up and placed negated, the
// scale match within a millionth, every solid linked in cycling order with its occurrence blanked,
// the WAVE options stored only when they differ, and each way it gives no bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/nx/nx_uf_wave.h"
#include "tests/nx/write/features/components/component_test_support.h"

namespace {

using component_test::Box;
using component_test::Component_Test;
using component_test::expect_box;
using component_test::has;
using component_test::IDENTITY;

// Runs the component-body writer on small assemblies and compares what it reports with what it
// leaves in the work part. A test typically writes a child part, makes a ditto of the fixture's
// detail, and ties the two with a record in the shared subpart_nodes list. macroprimitive then
// makes the call and hands back the status, bodies and messages. Instances, blank status and the
// call journal are read afterwards from the live session, so journal clearing and fault injection
// have to come before the call they concern.
class ComponentBodies : public Component_Test {};

// Both records hold the same ditto, so only the sign of the matrix can choose between them. The
// rows (-1,0,0), (0,1,0), (0,0,1) have triple product -1, which must lead to the record with
// mirror -1.
TEST_F(ComponentBodies, NegativeTripleProductIsLookedUpMirroredAndPlacedNegated)
{
    const std::string plain = child("bolt.prt", {{0, 0, 0}});
    const std::string mirrored = child("bolt_m.prt", {{0, 0, 0}});
    const double mirror_x[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 5, 6};
    const int d = ditto(mirror_x);
    node(plain, {d}, 1);
    node(mirrored, {d}, -1);
    nx_write_settings.feat_diags = 1;
    const component_test::Written w = macroprimitive(d);
    EXPECT_TRUE(has(w.log, "INFO : Adding part " + mirrored + " to part " + work_part() + "\n"))
        << w.log;
    // The sign is carried into this scale (1 times -1), while the line below keeps ditto_scale
    // positive and shows the sign in det alone.
    EXPECT_TRUE(has(w.log, "<FEAT> : Ditto " + std::to_string(d) + " is an instance of detail " +
                               std::to_string(detail_) + " at scale -1\n"));
    EXPECT_TRUE(has(w.log, "<FEAT> : ditto_scale = 1.000000, det = -1.000000\n"));
    // The negated matrix: rows (1,0,0), (0,-1,0), (0,0,-1), a proper rotation.
    EXPECT_TRUE(has(w.log, "<FEAT> : tra[] =  1.000000  0.000000  0.000000 \n")) << w.log;
    // Negating the zeros of row (0,1,0) gives -0.0, which would print as "-0.000000". The expected
    // text has no such sign, so a bare sign flip of the matrix would not match.
    EXPECT_TRUE(has(w.log, "<FEAT> : tra[] =  0.000000  -1.000000  0.000000 \n")) << w.log;
    // The negation stops at the axes: the origin stays at 4, 5, 6.
    EXPECT_TRUE(has(w.log, "<FEAT> : tra[] =  4.000000  5.000000  6.000000 \n"));
    const std::vector<tag_t> added = instances();
    ASSERT_EQ(added.size(), 1u);
    const nx_test::Component_Data c = placement(added[0]);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.part, mirrored);
    EXPECT_EQ(c.instance, "N" + std::to_string(d));
    const double want_origin[3] = {4, 5, 6}, want_axes[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(c.origin[i], want_origin[i]);
    // Two axes settle the frame, since the third is their cross product: (1,0,0) x (0,-1,0) =
    // (0,0,-1).
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(c.matrix[i], want_axes[i], 1e-12) << i;
}

TEST_F(ComponentBodies, ScaleMatchesWithinAMillionthOfTheRecordsScale)
{
    const std::string file = child("bolt.prt", {{0, 0, 0}});
    struct Case {
        double record_scale;
        bool found;
    };
    // The tolerance is relative. 2.0000015 is 1.5e-6 away from 2, more than a millionth in
    // absolute terms, but only 7.5e-7 of the scale, so it matches. 2.00001 is off by 5e-6 of the
    // scale and does not.
    for (const Case& k : {Case{2.0000015, true}, Case{2.00001, false}}) {
        // Leaves one record per pass, so the second pass has nothing but its own 2.00001 to match
        // against.
        subpart_nodes.clear();
        const int d = ditto(IDENTITY, 2.0);
        node(file, {d}, 1, k.record_scale);
        const component_test::Written w = macroprimitive(d);
        EXPECT_EQ(has(w.log, "INFO : Adding part " + file), k.found) << k.record_scale << w.log;
        EXPECT_EQ(
            has(w.log, "ERROR : Ditto id " + std::to_string(d) + " not found in parts list\n"),
            !k.found);
        if (!k.found) {
            EXPECT_EQ(w.status, -1);
            EXPECT_TRUE(w.bodies.empty());
        }
    }
}

TEST_F(ComponentBodies, TwoSolidsGiveTwoLinkedBodiesInCyclingOrderWithBothOccurrencesBlanked)
{
    const std::string file = child("pair.prt", {{0, 0, 0}, {20, 0, 0}});
    const double moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0};
    const int d = ditto(moved);
    node(file, {d});
    const component_test::Written w = macroprimitive(d);
    EXPECT_EQ(w.status, 0) << w.log;
    ASSERT_EQ(w.bodies.size(), 2u) << w.log;
    // The block written at x = 0 moves by the ditto's 100 to 100..110, and the one at 20 to
    // 120..130. Checking by index also fixes the order of the bodies.
    expect_box(box(w.bodies[0]), Box{100, 0, 0, 110, 10, 10});
    expect_box(box(w.bodies[1]), Box{120, 0, 0, 130, 10, 10});
    // Solids of the work part other than the two linked bodies are counted as occurrences. The
    // final count matters because the loop would also pass if it met none.
    int occurrences = 0;
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part_, UF_solid_type, &o) == 0 && o != NULL_TAG) {
        if (o == w.bodies[0] || o == w.bodies[1]) {
            EXPECT_EQ(blank_status(o), UF_OBJ_NOT_BLANKED);
            continue;
        }
        ++occurrences;
        EXPECT_EQ(blank_status(o), UF_OBJ_BLANKED);
    }
    EXPECT_EQ(occurrences, 2);
}

TEST_F(ComponentBodies, WaveOptionsAreStoredOnlyWhenAMemberDiffers)
{
    const std::string file = child("bolt.prt", {{0, 0, 0}});
    const int d = ditto();
    node(file, {d});
    // In the first pass the session already holds the wanted values 1, 1, 1, 2. In the second,
    // load_components and option_15 start at 0, so the options have to be stored. Both passes must
    // end with the same four values.
    for (const bool already : {true, false}) {
        UF_ASSEM_options_t o;
        ASSERT_EQ(UF_ASSEM_ask_assem_options(&o), 0);
        o.load_components = already ? 1 : 0;
        o.load_fully = 1;
        o.option_14 = 1;
        o.option_15 = already ? 2 : 0;
        ASSERT_EQ(UF_ASSEM_set_assem_options(&o), 0);
        // Drops the test's own UF_ASSEM_set_assem_options call from the journal, which would
        // otherwise be taken for one made by the writer.
        nx_journal_clear();
        macroprimitive(d);
        const std::string journal = nx_journal_text();
        EXPECT_TRUE(has(journal, "UF_ASSEM_ask_assem_options"));
        EXPECT_EQ(has(journal, "UF_ASSEM_set_assem_options"), !already) << journal;
        ASSERT_EQ(UF_ASSEM_ask_assem_options(&o), 0);
        EXPECT_EQ(o.load_components, 1);
        EXPECT_EQ(o.load_fully, 1);
        EXPECT_EQ(o.option_14, 1);
        EXPECT_EQ(o.option_15, 2);
    }
}

TEST_F(ComponentBodies, OptionsThatCannotBeAskedAreLeftAndTheBodiesStillMade)
{
    const std::string file = child("bolt.prt", {{0, 0, 0}});
    const int d = ditto();
    node(file, {d});
    const int refused = NX_status_bad_value;
    ASSERT_EQ(nx_inject_faults(
                  ("UF_ASSEM_ask_assem_options=ifail:" + std::to_string(refused) + "@1").c_str()),
              0);
    nx_journal_clear();
    const component_test::Written w = macroprimitive(d);
    // The status and the bodies are independent here: the refused query's code is returned
    // although the body was linked, so a nonzero status does not mean an empty result.
    EXPECT_EQ(w.status, refused) << w.log;
    EXPECT_EQ(w.bodies.size(), 1u);
    EXPECT_TRUE(has(w.log, "ERROR : Failure to ask assembly options for WAVE")) << w.log;
    EXPECT_FALSE(has(nx_journal_text(), "UF_ASSEM_set_assem_options"));
}

TEST_F(ComponentBodies, EachRefusalGivesMinusOneWithNoBodiesAndNoComponent)
{
    const std::string file = child("bolt.prt", {{0, 0, 0}});
    const std::string empty = path("empty.prt");
    nx_test::write_text(empty, nx_test::part_file("empty", 1, {}));
    // The second and third rows have dot product 0.01 + 0.01 = 0.02, so they are not
    // perpendicular. The determinant, 1 - 0.0001, stays positive, which keeps the ditto on the
    // unmirrored record.
    const double bent[12] = {1, 0, 0, 0, 1, 0.01, 0, 0.01, 1, 0, 0, 0};
    const int good = ditto(), skew = ditto(bent), unlisted = ditto(), hollow = ditto();
    node(file, {good, skew});
    node(empty, {hollow});
    const int point = 0; // the detail's point: no ditto
    struct Case {
        int id;
        std::string part, message;
        // Total instances in the work part after the case, not those added by it. The cases share
        // one part, so the hollow one, whose component remains, must come last or the zeros after
        // it would fail.
        size_t components;
    };
    const std::vector<Case> cases = {
        {good, path("nowhere.prt"),
         "ERROR : getting part tag for part " + path("nowhere.prt") + "\n", 0},
        {skew, "", "Error in transformation - not-orthogonal\n", 0},
        {unlisted, "",
         "ERROR : Ditto id " + std::to_string(unlisted) + " not found in parts list\n", 0},
        {point, "", "ERROR : gco id 0 is not a ditto\n", 0},
        {hollow, "", "ERROR : No solids added from part " + empty + " \n", 1},
    };
    for (const Case& k : cases) {
        // An empty part text in the table makes the helper pass the work part's path; only the
        // first case names another.
        const component_test::Written w = macroprimitive(k.id, k.part);
        EXPECT_EQ(w.status, -1) << k.message;
        EXPECT_TRUE(w.bodies.empty());
        EXPECT_TRUE(has(w.log, k.message)) << w.log;
        EXPECT_EQ(instances().size(), k.components) << k.message;
    }
}

// The record is found but its file was never written, so the failure comes from NX itself and its
// code is passed on in place of the -1 used for the writer's own refusals.
TEST_F(ComponentBodies, AComponentNxRefusesEndsWithItsStatus)
{
    const int d = ditto();
    node(path("missing.prt"), {d});
    const component_test::Written w = macroprimitive(d);
    EXPECT_EQ(w.status, NX_status_file_missing) << w.log;
    EXPECT_TRUE(w.bodies.empty());
    EXPECT_TRUE(has(w.log, "ERROR : Error adding part (" + path("missing.prt") + "), nodename (N" +
                               std::to_string(d) + ") to assembly " + work_part() + "\n"))
        << w.log;
}

TEST_F(ComponentBodies, FailedLinksKeepTheOtherBodiesAndTheStatus)
{
    const std::string file = child("pair.prt", {{0, 0, 0}, {20, 0, 0}});
    const int d = ditto();
    node(file, {d});
    // The first link refused: the second solid still gives its body; the status is NX's.
    ASSERT_EQ(nx_inject_faults("UF_WAVE_create_linked_body=ifail:77@1"), 0);
    component_test::Written w = macroprimitive(d);
    EXPECT_EQ(w.status, 77) << w.log;
    ASSERT_EQ(w.bodies.size(), 1u);
    // The surviving body is the block at x = 20, which shows that the refused link was the first
    // solid's.
    expect_box(box(w.bodies[0]), Box{20, 0, 0, 30, 10, 10});
    // The first linked body not found: the linking ends there.
    nx_clear_faults();
    const std::string refused = std::to_string(NX_status_bad_value);
    // Only the first query is refused. A writer that merely skipped that solid would still return
    // the second body, so the empty list below proves that the linking stopped.
    ASSERT_EQ(nx_inject_faults(("UF_MODL_ask_feat_body=ifail:" + refused + "@1").c_str()), 0);
    w = macroprimitive(d);
    EXPECT_EQ(w.status, NX_status_bad_value) << w.log;
    EXPECT_TRUE(w.bodies.empty());
    EXPECT_TRUE(has(w.log, "Failure to ask linked solid")) << w.log;
}

} // namespace
