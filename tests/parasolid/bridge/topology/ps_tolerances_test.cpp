// Measured gaps applied as kernel tolerances: the tries while the kernel refuses, the vertex
// rule, the roll-back retry and the vertex point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "geometry/analysis/analysis_attributes.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/ps_tolerances.h"
#include "parasolid/bridge/topology/ps_topology.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/breps/closed_breps.h"

namespace {

// Every test starts with a unit cube already in the kernel as topology, with points on its
// vertices. Ids and tags run in parallel, so edge_id(k) and edge_tag(k) name the same edge.
// Attributes are given in model units and the kernel gets a thousandth of them: 0.01 becomes 1e-5.
class Ps_Tolerances : public Bridge_Test {
protected:
    void SetUp() override
    {
        Bridge_Test::SetUp();
        ASSERT_EQ(closed_breps::build_cube(1.0, &cube), 0);
        ASSERT_EQ(create_ps_topology(&cube.block, 0, &topology), 0);
        // The vertices need their points because the fallback after a failed roll back looks up a
        // vertex's coordinates for its messages.
        for (int k = 0; k < topology.nvertices; ++k) {
            int point = 0, ifail = 0, sense = 1;
            ASSERT_EQ(create_ps_vertex_point(&cube.block, topology.vertex_ids[k], &point), 0);
            ATTGEO(&topology.tags[topology.first_vertex + k], &point, &sense, &ifail);
            ASSERT_EQ(ifail, 0);
        }
        // Reading the journal also empties it, so the calls made during set-up do not show up in
        // the first tried().
        journal();
    }
    void TearDown() override
    {
        free_ps_topology(&topology);
        Bridge_Test::TearDown();
    }
    int edge_id(int k) const { return topology.edge_ids[k]; }
    int* edge_tag(int k) { return &topology.tags[topology.first_edge + k]; }
    int vertex_id(int k) const { return topology.vertex_ids[k]; }
    int* vertex_tag(int k) { return &topology.tags[topology.first_vertex + k]; }
    // Adds a row even when the edge has one already; it does not replace the earlier value.
    void edge_tol(int k, double value)
    {
        add_named_double_attribute(cube.slots(), edge_id(k), ATTR_EDGE_TOL, ATTR_EDGE_TOL_NAME,
                                   value);
    }
    void vertex_tol(int k, double value)
    {
        add_named_double_attribute(cube.slots(), vertex_id(k), ATTR_VERTEX_TOL,
                                   ATTR_VERTEX_TOL_NAME, value);
    }
    static double tolerance_of(int tag)
    {
        double t = 0.0;
        int ifail = 0;
        OUTLEN(&tag, &t, &ifail);
        // No tolerance is negative, so -1 marks a failed query clearly.
        return ifail == 0 ? t : -1.0;
    }
    // Lists the values handed to SETLEN in order, the refused ones included. It uses up the
    // journal, so a second call shows just what was tried since the first.
    std::vector<double> tried()
    {
        std::vector<double> values;
        for (const std::string& line : calls_of(journal(), "SETLEN"))
            values.push_back(input_of(line, "tolerance").at(0));
        return values;
    }
    brep_fixtures::Brep_Model cube;
    Ps_Topology topology;
};

// At level 3 the wanted value is c1 = 3 x 1e-6, which lies below the smallest tolerance tried
// first, 5e-6. Each closer try goes a quarter of the way to c1: 0.25 x 3e-6 + 0.75 x 5e-6 =
// 4.5e-6, then 4.125e-6 and so on, four times. Then come c0, c1 and a slow climb from c0 in steps
// of 5 percent.
TEST_F(Ps_Tolerances, ARefusedEdgeToleranceIsTriedInTheFixedOrderAndGivesUp)
{
    edge_tol(0, 1e-3); // c0 = 1e-6, c1 = 3e-6 at level 3
    // "@1+" refuses the first call and all later ones, so the whole sequence runs to its end.
    ASSERT_EQ(kernel_inject_faults("SETLEN=ifail:1043@1+"), 0);
    const int before = *edge_tag(0);
    EXPECT_EQ(set_ps_edge_tolerance(&cube.block, edge_id(0), edge_tag(0), 3), -1);
    std::vector<double> want = {5e-6, 4.5e-6, 4.125e-6, 3.84375e-6, 3.6328125e-6, 1e-6, 3e-6};
    // The climb ends at k = 50 with 3.5e-6, which makes 5 + 2 + 50 = 57 tries.
    for (int k = 1; k <= 50; ++k) want.push_back((1.0 + 0.05 * k) * 1e-6);
    expect_near(tried(), want, 1e-18);
    EXPECT_EQ(want.size(), 57u);
    EXPECT_EQ(*edge_tag(0), before);
    // level 1: the factor 1.5, four closer tries, c0, c1 and k = 1 .. 14
    kernel_clear_faults();
    ASSERT_EQ(kernel_inject_faults("SETLEN=ifail:1043@1+"), 0);
    EXPECT_EQ(set_ps_edge_tolerance(&cube.block, edge_id(0), edge_tag(0), 1), -1);
    const std::vector<double> level_1 = tried();
    // 1 + 4 + 2 + 14 = 21 tries. Index 7 is k = 1, so index 20 is k = 14 with (1 + 0.05 x 14) x
    // 1e-6 = 1.7e-6.
    ASSERT_EQ(level_1.size(), 21u);
    EXPECT_NEAR(level_1[1], 0.25 * 1.5e-6 + 0.75 * 5e-6, 1e-18);
    EXPECT_NEAR(level_1[5], 1e-6, 1e-18);
    EXPECT_NEAR(level_1[6], 1.5e-6, 1e-18);
    EXPECT_NEAR(level_1[20], 1.7e-6, 1e-18);
}

TEST_F(Ps_Tolerances, AnEdgeToleranceIsSetAtTheFirstTryTheKernelTakes)
{
    tolm_diags = 1;
    edge_tol(0, 0.01);
    edge_tol(0, 0.5); // a second row is not read
    const std::string log = log_of(
        [&] { EXPECT_EQ(set_ps_edge_tolerance(&cube.block, edge_id(0), edge_tag(0), 3), 0); });
    // 0.01 is 1e-5 in the kernel, times 3 for level 3. That is above 5e-6, so it is tried as it
    // stands. Had the second row been read, the result would be 1.5e-3.
    EXPECT_NEAR(tolerance_of(*edge_tag(0)), 3e-5, 1e-18);
    EXPECT_TRUE(has(log, "TOL_MOD : Tolerance 3e-05 applied to PS EDGE tag " +
                             std::to_string(*edge_tag(0)) + " id "))
        << log;
    journal();
    // refused once: the next, closer try holds
    edge_tol(1, 1e-3);
    ASSERT_EQ(kernel_inject_faults("SETLEN=ifail:1043@1"), 0);
    const std::string closer = log_of(
        [&] { EXPECT_EQ(set_ps_edge_tolerance(&cube.block, edge_id(1), edge_tag(1), 3), 0); });
    // c1 is 3e-6, so the first try is 5e-6 and the next 4.5e-6. The trace of a later try is worded
    // "EDGE PS tag" where a first success says "PS EDGE tag".
    expect_near(tried(), {5e-6, 4.5e-6}, 1e-18);
    EXPECT_NEAR(tolerance_of(*edge_tag(1)), 4.5e-6, 1e-18);
    EXPECT_TRUE(has(closer, "TOL_MOD : Tolerance 4.5e-06 applied to EDGE PS tag")) << closer;
}

// Nothing to set counts as success: the setters return 0 and SETLEN is not called. Both values,
// 2e-9 and 1e-9 in the kernel, lie under its linear precision of 1e-8.
TEST_F(Ps_Tolerances, NegligibleOrMissingTolerancesSetNothing)
{
    edge_tol(0, 2e-6); // 2e-9 in kernel units
    EXPECT_EQ(set_ps_edge_tolerance(&cube.block, edge_id(0), edge_tag(0), 3), 0);
    EXPECT_EQ(set_ps_edge_tolerance(&cube.block, edge_id(1), edge_tag(1), 3), 0); // no EDGE_TOL
    vertex_tol(0, 1e-6);
    EXPECT_EQ(set_ps_vertex_tolerance(&cube.block, vertex_id(0), vertex_tag(0)), 0);
    EXPECT_EQ(set_ps_vertex_tolerance(&cube.block, vertex_id(1), vertex_tag(1)), 0);
    EXPECT_TRUE(tried().empty());
}

TEST_F(Ps_Tolerances, AVertexGetsItsToleranceUnlessTheKernelHasALargerOne)
{
    vertex_tol(0, 0.01); // 1e-5 kernel units, above pstolmin
    EXPECT_EQ(set_ps_vertex_tolerance(&cube.block, vertex_id(0), vertex_tag(0)), 0);
    // A vertex gets its value without a level factor: 0.01 gives 1e-5, where an edge at level 3
    // would get 3e-5.
    EXPECT_NEAR(tolerance_of(*vertex_tag(0)), 1e-5, 1e-18);
    // a larger kernel tolerance stays
    int replacements = 0, ifail = 0;
    const double larger = 1e-4;
    SETLEN(vertex_tag(1), &larger, &replacements, &ifail);
    vertex_tol(1, 0.01);
    // Throws away the SETLEN made by the test itself, so that an empty tried() proves the setter
    // made none.
    journal();
    EXPECT_EQ(set_ps_vertex_tolerance(&cube.block, vertex_id(1), vertex_tag(1)), 0);
    EXPECT_TRUE(tried().empty());
    EXPECT_EQ(tolerance_of(*vertex_tag(1)), 1e-4);
    // below pstolmin: pstolmin first, closing in on the vertex's own while refused
    vertex_tol(2, 0.001);
    ASSERT_EQ(kernel_inject_faults("SETLEN=ifail:1043@1+"), 0);
    EXPECT_EQ(set_ps_vertex_tolerance(&cube.block, vertex_id(2), vertex_tag(2)), -1);
    // The vertex's own value is 1e-6, and each try moves a quarter of the way towards it: 0.25 x
    // 1e-6 + 0.75 x 5e-6 = 4e-6. After five refusals it gives up; the further tries an edge gets
    // do not follow.
    expect_near(tried(), {5e-6, 4e-6, 3.25e-6, 2.6875e-6, 2.265625e-6}, 1e-18);
}

// CHCKEN's first two lists for the given faults.
struct Fault_Lists {
    int tokens = 0, entities = 0;
    // Entry i of the first list is the fault found on entry i of the second, so both vectors must
    // have the same length: n is taken from t and used for both. List positions start at 1.
    Fault_Lists(std::vector<int> t, std::vector<int> e)
    {
        int type = KI_list_integers, one = 1, ifail = 0, n = static_cast<int>(t.size());
        CRLIST(&type, &tokens, &ifail);
        PTINLI(&tokens, &one, &n, t.data(), &ifail);
        type = KI_list_tags;
        CRLIST(&type, &entities, &ifail);
        PTTGLI(&entities, &one, &n, e.data(), &ifail);
    }
};

TEST_F(Ps_Tolerances, TheRetryRollsBackAndSetsLargerEdgeTolerances)
{
    for (int k = 0; k < topology.nedges; ++k) edge_tol(k, 0.01);
    int ifail = 0;
    // The mark must be set before the tolerances, because the retry rolls back to it. The topology
    // is older than the mark, so its tags still hold afterwards.
    ROLSMK(&ifail);
    ASSERT_EQ(ifail, 0);
    for (int k = 0; k < topology.nedges; ++k)
        set_ps_edge_tolerance(&cube.block, edge_id(k), edge_tag(k), 3);
    EXPECT_NEAR(tolerance_of(*edge_tag(5)), 3e-5, 1e-18);
    // a fault the retry cannot treat changes nothing
    Fault_Lists other({KI_fault_edge_not_on_surface, KI_fault_bad_loops}, {1, 2});
    journal();
    EXPECT_EQ(
        retry_tolerant_modelling(other.tokens, other.entities, 2, 6.0, &cube.block, &topology), -1);
    // One fault that cannot be treated is enough to refuse the whole retry, and this is decided
    // before anything is rolled back.
    EXPECT_TRUE(calls_of(journal(), "ROLBLM").empty());
    EXPECT_NEAR(tolerance_of(*edge_tag(5)), 3e-5, 1e-18);
    // attempt 0 at level 3: x = 6
    Fault_Lists lists({KI_fault_edge_not_on_surface}, {topology.tags[topology.first_face]});
    EXPECT_EQ(
        retry_tolerant_modelling(lists.tokens, lists.entities, 1, 6.0, &cube.block, &topology), 0);
    EXPECT_EQ(calls_of(journal(), "ROLBLM").size(), 1u);
    // The fault names one face, yet the tolerances of all edges are set again from their
    // attributes: 6 x 1e-5. The old 3e-5 is not multiplied further.
    for (int k = 0; k < topology.nedges; ++k) EXPECT_NEAR(tolerance_of(*edge_tag(k)), 6e-5, 1e-18);
}

// Without a roll back the retry works on the entities named in the fault lists and raises the
// tolerance each has now by the factor, still returning 0.
TEST_F(Ps_Tolerances, AFailedRollBackRaisesEachFaultyEntity)
{
    tolm_diags = 1;
    ASSERT_EQ(kernel_inject_faults("ROLBLM=ifail:42@1"), 0);
    int replacements = 0, ifail = 0;
    const double edge_t = 2e-5;
    SETLEN(edge_tag(3), &edge_t, &replacements, &ifail);
    // 13818 on edge 0 (from the origin to (0, 1, 0)): its two vertices; 13823 on edge 3 itself
    Fault_Lists lists({KI_fault_vertex_not_on_curve, KI_fault_edge_not_on_surface},
                      {*edge_tag(0), *edge_tag(3)});
    const std::string log = log_of([&] {
        EXPECT_EQ(
            retry_tolerant_modelling(lists.tokens, lists.entities, 2, 6.0, &cube.block, &topology),
            0);
    });
    EXPECT_TRUE(has(log, "Error 42 in roll back for tolerant model processing\n")) << log;
    EXPECT_TRUE(has(log, "Vertex coords 0.00000000 0.00000000 0.00000000\n")) << log;
    EXPECT_TRUE(has(log, "Vertex coords 0.00000000 1.00000000 0.00000000\n")) << log;
    EXPECT_TRUE(has(log, "TOL_MOD : Tolerance 5e-06 applied to PS tag")) << log;
    // 6 x 1e-8 = 6e-8 is far below 5e-6, so the smallest tolerance is used instead.
    EXPECT_NEAR(tolerance_of(*vertex_tag(0)), 5e-6, 1e-18); // pstolmin above the exact 1e-8
    EXPECT_NEAR(tolerance_of(*vertex_tag(1)), 5e-6, 1e-18);
    EXPECT_NEAR(tolerance_of(*edge_tag(3)), 1.2e-4, 1e-18); // 6 x 2e-5
}

TEST_F(Ps_Tolerances, AVertexPointAndItsRefusal)
{
    scale_factor = 10.0;
    int point = 0;
    ASSERT_EQ(create_ps_vertex_point(&cube.block, vertex_id(1), &point), 0);
    const std::vector<std::string> calls = calls_of(journal(), "CRCAPO");
    ASSERT_EQ(calls.size(), 1u);
    // Coordinates are divided by scale_factor: the vertex at y = 1 goes to the kernel as 1 / 10 =
    // 0.1.
    EXPECT_EQ(input_of(calls[0], "y"), std::vector<double>{0.1});
    ASSERT_EQ(kernel_inject_faults("CRCAPO=ifail:911@1"), 0);
    const std::string log =
        log_of([&] { EXPECT_EQ(create_ps_vertex_point(&cube.block, vertex_id(1), &point), -1); });
    EXPECT_TRUE(has(log, "Error 911 in creation of vertex point\n")) << log;
}

TEST_F(Ps_Tolerances, TraceErrorsOfAFailedRollBackDoNotStopTheOtherFaults)
{
    ASSERT_EQ(kernel_inject_faults("ROLBLM=ifail:42@1"), 0);
    // 13818 on a face: it has four vertices, not two; then the second fault is still raised
    Fault_Lists lists({KI_fault_vertex_not_on_curve, KI_fault_vertex_not_on_surface},
                      {topology.tags[topology.first_face], *vertex_tag(5)});
    const std::string log = log_of([&] {
        EXPECT_EQ(
            retry_tolerant_modelling(lists.tokens, lists.entities, 2, 6.0, &cube.block, &topology),
            0);
    });
    EXPECT_TRUE(has(log, "Edge trace error for vertices\n")) << log;
    // Skipping the first fault must not end the loop, so the vertex named second still gets its
    // tolerance.
    EXPECT_NEAR(tolerance_of(*vertex_tag(5)), 5e-6, 1e-18);
    // a vertex without a point
    kernel_clear_faults();
    // Two faults in one string: the failed roll back forces the entity-by-entity path, and the
    // failed IDPOFV then hits the first vertex of the edge.
    ASSERT_EQ(kernel_inject_faults("ROLBLM=ifail:42@1;IDPOFV=ifail:13@1"), 0);
    Fault_Lists edge({KI_fault_vertex_not_on_curve}, {*edge_tag(2)});
    const std::string no_point = log_of([&] {
        retry_tolerant_modelling(edge.tokens, edge.entities, 1, 6.0, &cube.block, &topology);
    });
    EXPECT_TRUE(has(no_point, "Point trace error for vertex\n")) << no_point;
    // lists that cannot be read
    EXPECT_EQ(retry_tolerant_modelling(0, 0, 1, 6.0, &cube.block, &topology), -1);
    // With no faults the lists are not needed, so the invalid tags 0 do no harm here, while a
    // count of 1 just above fails.
    EXPECT_EQ(retry_tolerant_modelling(0, 0, 0, 6.0, &cube.block, &topology), 0);
}

} // namespace
