// Edge blends on a 100 mm cube: the analytic volume of a blend, the fallback to separate ribbons
// when the edges cannot be blended as one set, a chain NX rejects (counted failed, its parent
// edges filed as curves), a partial match (problem), no match, refused primitives, and the
// variable blend's unsupported kinds and its texts held to NX's expression buffers.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"
#include "tests/nx/write/features/edge_feature_test_support.h"

namespace {

using namespace edge_feature_test;

// In mm^3: 100 * 100 * 100.
constexpr double CUBE_VOLUME = 1e6;
// A blend of radius r along an edge of length L between faces at 90 degrees removes
// (1 - pi/4) r^2 L.
double blend_removes(double r, double length)
{
    // The cross-section lost is the r by r square at the corner less the quarter disc the blend
    // leaves. For r = 2 and length 100 that is 0.2146 * 4 * 100 = 85.84 mm^3, and for r = 3 it is
    // 193.14 mm^3.
    return (1 - std::numbers::pi / 4) * r * r * length;
}

class Blend_Features : public Edge_Feature_Test {};

TEST_F(Blend_Features, RadiusTwoOnOneCubeEdgeTakesTheAnalyticVolume)
{
    const tag_t body = cube();
    const int prim = fillet({zid_edge(TOP[0], TOP[1])}, 2, "2");
    // Set before the run, because the attempt and edge count texts expected below are looked for
    // in that run's log.
    nx_write_settings.feat_diags = 1;
    const Creator_Run r = run(create_blend_feature_ug, prim, {body});
    ASSERT_EQ(r.status, 0) << r.log;
    ASSERT_NE(r.feature, NULL_TAG);
    EXPECT_EQ(r.summary.fillets_ok, 1);
    EXPECT_EQ(r.summary.fillets_failed + r.summary.fillets_problem, 0);
    // The expected volume is 1000000 - 85.84 = 999914.16. The 0.05 allowed is well under a
    // thousandth of what the blend removes, so a missing blend or a wrong radius can't pass.
    EXPECT_NEAR(mass_of(body).volume, CUBE_VOLUME - blend_removes(2, 100), 0.05);
    const std::vector<std::string> blends = calls(r.journal, "UF_MODL_create_blend");
    ASSERT_EQ(blends.size(), 1u) << r.journal;
    // The radius is looked for with its quotes: it reaches NX as the text given to fillet(), not
    // as a number.
    EXPECT_TRUE(has(blends[0], "\"2\"")) << blends[0];
    EXPECT_TRUE(has(r.log, "<FEAT> : 1st Attempt to blend (with 1 edges) \n")) << r.log;
    EXPECT_TRUE(has(r.log, "<FEAT> : Blend feature " + std::to_string(r.feature) + " name "))
        << r.log;
    EXPECT_TRUE(has(r.log, " created on solid " + std::to_string(body) + "\n")) << r.log;
    EXPECT_FALSE(has(r.log, "WARNING : Mismatch")) << r.log;
    EXPECT_TRUE(has(r.log, "<FEAT> : No. of parent edges in input part = 1\n")) << r.log;
    EXPECT_TRUE(has(r.log, "<FEAT> : No. of edges selected for feature = 1\n")) << r.log;
    // Without a summary record or a place for the feature: made all the same.
    const tag_t other = cube();
    // The creator is called directly here, since run() supplies both the summary and the place for
    // the feature. The same primitive serves again, but on a new cube, as the edge of the first is
    // already blended away.
    EXPECT_EQ(create_blend_feature_ug(slots(), block_.num_ents, prim, 1, &other, nullptr, nullptr),
              0);
    EXPECT_NEAR(mass_of(other).volume, CUBE_VOLUME - blend_removes(2, 100), 0.05);
}

TEST_F(Blend_Features, TwoChainsBlendedOnlyApartMakeTwoFeaturesCountedAsSuccess)
{
    const tag_t body = cube();
    // Two edges that share no vertex: two ribbons of one edge each.
    const int prim = fillet({zid_edge(TOP[0], TOP[1]), zid_edge(BOTTOM[2], BOTTOM[3])}, 2, "2");
    // "@1" makes just the first create call fail. That is the attempt with both edges, so calls 2
    // and 3, one for each ribbon, go through and the journal shows three calls in all.
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_blend=ifail:947048@1"), 0);
    nx_write_settings.feat_diags = 1;
    const Creator_Run r = run(create_blend_feature_ug, prim, {body});
    ASSERT_EQ(r.status, 0) << r.log;
    // The count is of features made, not of primitives: one fillet primitive adds 2 here. The
    // failed first attempt leaves no trace in the failed or problem counts.
    EXPECT_EQ(r.summary.fillets_ok, 2);
    EXPECT_EQ(r.summary.fillets_failed, 0);
    EXPECT_EQ(r.summary.fillets_problem, 0);
    EXPECT_EQ(calls(r.journal, "UF_MODL_create_blend").size(), 3u) << r.journal;
    EXPECT_TRUE(has(r.log, "<FEAT> : 1st Attempt to blend (with 2 edges) \n")) << r.log;
    EXPECT_TRUE(has(r.log, "<FEAT> : Attempting to blend with separate ribbons\n")) << r.log;
    EXPECT_EQ(occurrences(r.log, "<FEAT> : 2nd Attempt to blend (with 1 edges) \n"), 2) << r.log;
    EXPECT_EQ(occurrences(r.log, "<FEAT> : Blend feature "), 2) << r.log;
    // The last feature made is handed back; both edges are blended.
    ASSERT_NE(r.feature, NULL_TAG);
    // Two blends of 85.84 mm^3 leave 999828.32. The tolerance is twice that of a single blend.
    EXPECT_NEAR(mass_of(body).volume, CUBE_VOLUME - 2 * blend_removes(2, 100), 0.1);
}

TEST_F(Blend_Features, ARibbonNxRejectsIsTheBodysErrorOnlyUntilTheNextRibbonIsBlended)
{
    // The first attempt fails, then one of the two ribbons: only a failure in the last ribbon
    // stays the body's error (each ribbon attempt starts clean).
    struct Case {
        const char* faults;
        int status, ok;
    };
    // In the first case calls 1 and 2 fail and call 3 blends the last ribbon, giving status 0 and
    // one success. In the second, call 2 blends the first ribbon and call 3 fails, so the status
    // is the NX error and the success count stays 0, although one ribbon was blended.
    const std::vector<Case> cases = {
        {"UF_MODL_create_blend=ifail:947048@1;UF_MODL_create_blend=ifail:947048@2", 0, 1},
        {"UF_MODL_create_blend=ifail:947048@1;UF_MODL_create_blend=ifail:947048@3",
         NX_status_form_failed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        // Each case needs a cube of its own, because a ribbon is blended in both and its edge is
        // then gone from the body.
        const tag_t body = cube();
        const int prim = fillet({zid_edge(TOP[0], TOP[1]), zid_edge(BOTTOM[2], BOTTOM[3])}, 2, "2");
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        const Creator_Run r = run(create_blend_feature_ug, prim, {body});
        // Cleared before the measuring calls and the next case, so that no rule of this case
        // carries over into them.
        nx_clear_faults();
        EXPECT_EQ(r.status, c.status) << r.log;
        EXPECT_EQ(r.summary.fillets_ok, c.ok);
        EXPECT_EQ(r.summary.fillets_failed + r.summary.fillets_problem, 0);
        // A feature is handed back even when the status is an error: in the second case it is the
        // one made from the first ribbon. The volume below likewise shows exactly one blend in
        // both cases.
        EXPECT_NE(r.feature, NULL_TAG);
        EXPECT_EQ(calls(r.journal, "UF_MODL_create_blend").size(), 3u) << r.journal;
        EXPECT_NEAR(mass_of(body).volume, CUBE_VOLUME - blend_removes(2, 100), 0.05);
        // Reference edges are filed only for a failed operation.
        EXPECT_EQ(has(r.log, "<FEAT> : Failure to create blend "), c.status != 0) << r.log;
    }
}

TEST_F(Blend_Features, ARejectedChainCountsFailedReturnsTheNxStatusAndFilesItsEdges)
{
    const tag_t body = cube();
    // The two edges share the vertex TOP[1], so they form a single chain and hence a single
    // ribbon.
    const int e0 = zid_edge(TOP[0], TOP[1]), e1 = zid_edge(TOP[1], TOP[2]);
    const int prim = fillet({e0, e1}, 2, "2");
    // "@1+" fails the first create call and all that follow. A second attempt would fail as well,
    // and would show up as an extra call in the journal.
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_blend=ifail:947048@1+"), 0);
    const Creator_Run r = run(create_blend_feature_ug, prim, {body});
    EXPECT_EQ(r.status, NX_status_form_failed) << r.log;
    EXPECT_EQ(r.feature, NULL_TAG);
    EXPECT_EQ(r.summary.fillets_failed, 1);
    EXPECT_EQ(r.summary.fillets_ok + r.summary.fillets_problem, 0);
    // The one ribbon is the whole set again: not tried a second time.
    EXPECT_EQ(calls(r.journal, "UF_MODL_create_blend").size(), 1u) << r.journal;
    EXPECT_TRUE(
        has(r.log, "<FEAT> : Failure to create blend " + std::to_string(prim) + " radius 2\n"))
        << r.log;
    for (const int e : {e0, e1}) {
        // The name joins the slot ids of the primitive and the edge: primitive 12 with edge 7
        // gives "F12E7".
        const std::string name = "F" + std::to_string(prim) + "E" + std::to_string(e);
        // The cycle starts from NULL_TAG and gives NULL_TAG when no object has the name. The
        // variable is therefore declared inside the loop: starting from the curve of the previous
        // edge would continue a search instead of beginning one.
        tag_t curve = NULL_TAG;
        ASSERT_EQ(UF_OBJ_cycle_by_name(name.c_str(), &curve), 0);
        ASSERT_NE(curve, NULL_TAG) << name;
        UF_OBJ_disp_props_t props;
        ASSERT_EQ(UF_OBJ_ask_display_properties(curve, &props), 0);
        EXPECT_EQ(props.color, 4);
    }
    // The tolerance is far tighter than for a blended cube, because a rejected blend must leave
    // the body exactly as it was.
    EXPECT_NEAR(mass_of(body).volume, CUBE_VOLUME, 1e-6);
}

TEST_F(Blend_Features, ThreeOfFourEdgesFoundWarnAndCountAsProblem)
{
    const tag_t body = cube();
    // The first three edges run round the top face at z = 100. The fourth lies at z = 200, where
    // the cube has no edge, so three of the four are matched.
    const int prim = fillet({zid_edge(TOP[0], TOP[1]), zid_edge(TOP[1], TOP[2]),
                             zid_edge(TOP[2], TOP[3]), zid_edge({0, 0, 200}, {100, 0, 200})},
                            2, "2");
    const Creator_Run r = run(create_blend_feature_ug, prim, {body});
    ASSERT_EQ(r.status, 0) << r.log;
    // A partial match still blends what was found: the status is 0 and a feature is returned, but
    // it counts as a problem instead of a success.
    EXPECT_EQ(r.summary.fillets_problem, 1);
    EXPECT_EQ(r.summary.fillets_ok + r.summary.fillets_failed, 0);
    EXPECT_TRUE(has(r.log, "WARNING : Mismatch in the number of edges selected for feature \n"))
        << r.log;
    EXPECT_TRUE(has(r.log, "WARNING : This may cause a modelling error - check output part \n"))
        << r.log;
    EXPECT_NE(r.feature, NULL_TAG);
}

TEST_F(Blend_Features, NoEdgeOnAnyBodyFailsWithoutABlendAndFilesTheEdges)
{
    const tag_t first = cube(), second = cube(50);
    const int away = zid_edge({0, 0, 300}, {100, 0, 300});
    const int prim = fillet({away}, 2, "2");
    // Both bodies are searched before the primitive is given up. The warnings name each body by
    // its index in this list, 0 and 1, whereas the text for a blend that was made names the solid
    // by its tag.
    const Creator_Run r = run(create_blend_feature_ug, prim, {first, second});
    EXPECT_EQ(r.status, -1) << r.log;
    EXPECT_EQ(r.summary.fillets_failed, 1);
    EXPECT_EQ(r.summary.fillets_ok + r.summary.fillets_problem, 0);
    EXPECT_TRUE(calls(r.journal, "UF_MODL_create_blend").empty()) << r.journal;
    for (const int index : {0, 1})
        EXPECT_TRUE(has(r.log, "WARNING : Edges for blend feature " + std::to_string(prim) +
                                   " on solid " + std::to_string(index) + " not obtained\n"))
            << r.log;
    tag_t curve = NULL_TAG;
    const std::string name = "F" + std::to_string(prim) + "E" + std::to_string(away);
    ASSERT_EQ(UF_OBJ_cycle_by_name(name.c_str(), &curve), 0);
    EXPECT_NE(curve, NULL_TAG);

    // A body NX does not know: the search's status is the result, not a count of failure.
    const int on_cube = fillet({zid_edge(TOP[0], TOP[1])}, 2, "2");
    // The curve filed above is a live object of the part but not a body, so the edge search itself
    // fails instead of finding nothing.
    const Creator_Run bad = run(create_blend_feature_ug, on_cube, {curve});
    EXPECT_NE(bad.status, 0);
    // -1 is the creator's own result when no edge matches. Here the status must be neither that
    // nor 0, which shows that the error of the search is passed on.
    EXPECT_NE(bad.status, -1);
    EXPECT_EQ(bad.summary.fillets_failed + bad.summary.fillets_ok, 0);
    EXPECT_TRUE(has(bad.log, "WARNING : Edges for blend feature " + std::to_string(on_cube) +
                                 " on solid 0 not obtained\n"))
        << bad.log;
}

TEST_F(Blend_Features, PrimitivesOfAnotherKindOrOutsideTheBlockAreRefusedUntouched)
{
    const tag_t body = cube();
    const int edge = zid_edge(TOP[0], TOP[1]);
    const int chamfer_prim = chamfer(1, {2, "2"}, {2, "2"}, {0, "0"}, {edge});
    const int fillet_prim = fillet({edge}, 2, "2");
    struct Case {
        const char* what;
        Creator creator;
        int prim;
    };
    // Three primitives go to the creator of another kind, one id names an edge instead of a
    // primitive, and two lie past either end of the block. num_ents is read after all the slots
    // above were added, so adding 3 is sure to land outside.
    const std::vector<Case> cases = {
        {"a chamfer as a blend", create_blend_feature_ug, chamfer_prim},
        {"a fillet as a variable blend", create_variable_blend_feature_ug, fillet_prim},
        {"a fillet as a chamfer", create_chamfer_feature_ug, fillet_prim},
        {"an edge", create_blend_feature_ug, edge},
        {"beyond the block", create_blend_feature_ug, block_.num_ents + 3},
        {"negative", create_chamfer_feature_ug, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Creator_Run r = run(c.creator, c.prim, {body});
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.feature, NULL_TAG);
        EXPECT_TRUE(has(r.log, "ERROR : gco id " + std::to_string(c.prim))) << r.log;
        // No UF call at all in the journal means the refusal comes before NX is asked anything.
        // That is also why one cube can serve all the cases.
        EXPECT_FALSE(has(r.journal, "UF_")) << r.journal;
        // A refused primitive is reported through the status and the log alone, and isn't counted
        // as a failed feature.
        EXPECT_EQ(r.summary.fillets_failed + r.summary.chamfers_failed, 0);
    }
}

TEST_F(Blend_Features, UnsupportedVariableFilletKindsStopBeforeAnyNxCall)
{
    const tag_t body = cube();
    const int edge = zid_edge(TOP[0], TOP[1]);
    struct Case {
        int kind;
        const char* text;
    };
    // Two kinds have a name in the message. Others, negative ones included, are printed by number,
    // as 7 and -2 show.
    const std::vector<Case> cases = {
        {3, "ERROR : Face-Face Fillet not currently supported in UG \n"},
        {5, "ERROR : Tri-Tangent Fillet not currently supported in UG \n"},
        {7, "ERROR : Unknown (Type 7) Fillet not currently supported in UG \n"},
        {-2, "ERROR : Unknown (Type -2) Fillet not currently supported in UG \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A written kind first: the scan goes past it to the unsupported one.
        const int prim = variable_fillet({edge}, {{1, {{2, 0.5}}}, {c.kind, {{2, 0.5}}}});
        const Creator_Run r = run(create_variable_blend_feature_ug, prim, {body});
        EXPECT_EQ(r.status, -1);
        EXPECT_TRUE(has(r.log, c.text)) << r.log;
        EXPECT_FALSE(has(r.journal, "UF_")) << r.journal;
        EXPECT_EQ(r.summary.fillets_failed + r.summary.fillets_ok, 0);
    }
    // A kind 0 ends the scan: a face-face record after it is never looked at.
    const int prim = variable_fillet({edge}, {{1, {{2, 0.5}}}, {0, {}}, {3, {}}});
    // The cube still has its edge, since the refused runs above made no NX call. This run gets as
    // far as the create call, which the journal confirms.
    const Creator_Run r = run(create_variable_blend_feature_ug, prim, {body});
    EXPECT_FALSE(has(r.log, "Fillet not currently supported")) << r.log;
    EXPECT_TRUE(has(r.journal, "UF_MODL_create_edge_blend")) << r.journal;
}

TEST_F(Blend_Features, VariableBlendOfOneRadiusTakesTheConstantBlendsVolume)
{
    const tag_t body = cube();
    // One point, radius 2 at the middle of the edge (parameter 0.5), leaves nothing for the radius
    // to vary between. The blend is constant and must remove the same 85.84 mm^3.
    const int prim = variable_fillet({zid_edge(TOP[0], TOP[1])}, {{1, {{2, 0.5}}}});
    const Creator_Run r = run(create_variable_blend_feature_ug, prim, {body});
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.summary.fillets_ok, 1);
    EXPECT_NE(r.feature, NULL_TAG);
    EXPECT_EQ(calls(r.journal, "UF_MODL_create_edge_blend").size(), 1u) << r.journal;
    EXPECT_NEAR(mass_of(body).volume, CUBE_VOLUME - blend_removes(2, 100), 0.05);
}

TEST_F(Blend_Features, VariableBlendDataCarriesTheRecordsOptionsAndTheKindFourFlag)
{
    const tag_t body = cube();
    // The values alternate so that two neighbouring options written in each other's place would
    // show in the journal text.
    const int32_t flags[PVFLL_BLEND_FLAGS] = {1, 0, 1, 0, 1};
    struct Case {
        int second_kind;
        const char* flag;
    };
    // The two cases differ in nothing but the kind of the second record, so a change of the flag
    // can come from that kind alone.
    for (const Case& c : std::vector<Case>{{2, "flag=0"}, {4, "flag=1"}}) {
        SCOPED_TRACE(c.flag);
        // The kind 4 record is the second, beyond the one edge found: it still sets the flag.
        const int prim =
            variable_fillet({zid_edge(TOP[0], TOP[1])},
                            {{1, {{2, 0.5}}}, {c.second_kind, {{2, 0.5}}}}, flags, 0.25);
        const Creator_Run r = run(create_variable_blend_feature_ug, prim, {body});
        const std::vector<std::string> blends = calls(r.journal, "UF_MODL_create_edge_blend");
        ASSERT_EQ(blends.size(), 1u) << r.journal;
        EXPECT_TRUE(has(blends[0], c.flag)) << blends[0];
        EXPECT_TRUE(has(blends[0], "option_1=1, option_2=0, tolerance=0.25, option_3=1, "
                                   "option_4=0, option_5=1, edge_count=1"))
            << blends[0];
        UF_OBJ_delete_object(r.feature);
    }
}

TEST_F(Blend_Features, VariableRadiusPointsFollowTheNxEdgeWhicheverWayTheZidEdgeRuns)
{
    // Radius 2 at (0, 0, 100) and 3 at (100, 0, 100), told along the edge either way round;
    // then the other way round (3 at the start), which must shift the centroid.
    struct Case {
        Vec3 from, to;
        double r_start, r_end;
    };
    const std::vector<Case> cases = {
        {TOP[0], TOP[1], 2, 3}, {TOP[1], TOP[0], 3, 2}, {TOP[0], TOP[1], 3, 2}};
    std::vector<creators_test::Mass> masses;
    for (const Case& c : cases) {
        // The number of masses gathered so far serves as the index of the case in the trace.
        SCOPED_TRACE(masses.size());
        const tag_t body = cube();
        // Each pair is a radius and its place along the edge as drawn, 0 at the start and 1 at the
        // end. Turning the edge round and swapping the radii, as in the second case, describes the
        // same blend.
        const int prim =
            variable_fillet({zid_edge(c.from, c.to)}, {{1, {{c.r_start, 0.0}, {c.r_end, 1.0}}}});
        const Creator_Run r = run(create_variable_blend_feature_ug, prim, {body});
        ASSERT_EQ(r.status, 0) << r.log;
        EXPECT_EQ(r.summary.fillets_ok, 1);
        // Reached only when the run succeeded, as ASSERT leaves the test otherwise. The
        // comparisons after the loop can thus rely on three entries in the order of the cases.
        masses.push_back(mass_of(body));
    }
    // These two are the same shape told in two ways, so they must agree much more closely than a
    // blend agrees with its formula.
    EXPECT_NEAR(masses[0].volume, masses[1].volume, 1e-6);
    EXPECT_NEAR(masses[0].centroid[0], masses[1].centroid[0], 1e-7);
    // More taken near x = 100 pulls the centroid towards x = 0, and the other way round.
    EXPECT_LT(masses[0].centroid[0], 50);
    // The third case puts radius 3 at x = 0, so more is removed there and the centroid moves past
    // the middle of the cube at 50. Ignoring the order of the radii would fail here.
    EXPECT_GT(masses[2].centroid[0], 50);
    // Between the constant blends of radius 2 and 3.
    EXPECT_GT(CUBE_VOLUME - masses[0].volume, blend_removes(2, 100));
    // The bounds are 85.84 and 193.14 mm^3. A radius growing evenly from 2 to 3 would remove about
    // 135.9, well inside them.
    EXPECT_LT(CUBE_VOLUME - masses[0].volume, blend_removes(3, 100));
}

TEST_F(Blend_Features, VariableBlendFallsBackToRibbonsWithTheRecordsFromTheFirst)
{
    struct Case {
        const char* what;
        const char* faults;
        bool two_chains;
        int status, ok, failed;
        size_t blends;
    };
    // With two chains, call 1 is the attempt on the whole set and calls 2 and 3 are the ribbons,
    // so three calls are expected whether or not a ribbon fails. With one chain there is nothing
    // to split: a single call, one failure, and the NX status as the result.
    const std::vector<Case> cases = {
        {"two chains apart", "UF_MODL_create_edge_blend=ifail:947048@1", true, 0, 2, 0, 3},
        // A ribbon NX rejects is reported, not the body's error.
        {"one ribbon rejected",
         "UF_MODL_create_edge_blend=ifail:947048@1;"
         "UF_MODL_create_edge_blend=ifail:947048@2",
         true, 0, 1, 0, 3},
        // One chain: the ribbon is the whole set again and ends the body.
        {"one chain", "UF_MODL_create_edge_blend=ifail:947048@1", false, NX_status_form_failed, 0,
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t body = cube();
        // The second edge starts at TOP[1], where the first one ends, to make one chain. Taken
        // from the bottom face it shares no vertex with the first and makes two.
        const Vec3 far_end = c.two_chains ? BOTTOM[2] : TOP[1];
        const Vec3 far_next = c.two_chains ? BOTTOM[3] : TOP[2];
        const int prim = variable_fillet({zid_edge(TOP[0], TOP[1]), zid_edge(far_end, far_next)},
                                         {{1, {{2, 0.5}}}, {1, {{2, 0.5}}}});
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        const Creator_Run r = run(create_variable_blend_feature_ug, prim, {body});
        nx_clear_faults();
        EXPECT_EQ(r.status, c.status) << r.log;
        EXPECT_EQ(r.summary.fillets_ok, c.ok);
        EXPECT_EQ(r.summary.fillets_failed, c.failed);
        EXPECT_EQ(r.summary.fillets_problem, 0);
        EXPECT_EQ(calls(r.journal, "UF_MODL_create_edge_blend").size(), c.blends) << r.journal;
        // The expected loss follows the success count: 171.68 mm^3 for two ribbons, 85.84 for one
        // and nothing for none. This ties the counter to the real shape of the body.
        EXPECT_NEAR(mass_of(body).volume, CUBE_VOLUME - c.ok * blend_removes(2, 100), 0.05);
        // The radius is expected with six decimals, unlike the failure text of the constant blend,
        // which ends in "radius 2".
        EXPECT_EQ(has(r.log, "<FEAT> : Failure to create variable blend " + std::to_string(prim) +
                                 " radius[0] 2.000000\n"),
                  c.status != 0)
            << r.log;
    }
    // More fillet edge records than edges found: the entries stop at the edges, the mismatch warned.
    const tag_t body = cube();
    // The second edge lies at z = 300, away from the cube, so two records face one edge found. The
    // blend must carry one entry and count as a problem.
    const int prim =
        variable_fillet({zid_edge(TOP[0], TOP[1]), zid_edge({0, 0, 300}, {100, 0, 300})},
                        {{1, {{2, 0.5}}}, {1, {{2, 0.5}}}});
    const Creator_Run r = run(create_variable_blend_feature_ug, prim, {body});
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.summary.fillets_problem, 1);
    const std::vector<std::string> blends = calls(r.journal, "UF_MODL_create_edge_blend");
    ASSERT_EQ(blends.size(), 1u) << r.journal;
    EXPECT_TRUE(has(blends[0], "edge_count=1")) << blends[0];
    EXPECT_TRUE(has(r.log, "WARNING : Mismatch in the number of edges selected for feature \n"))
        << r.log;
}

TEST_F(Blend_Features, VariableBlendTextsLongerThanTheExpressionBufferAreRefused)
{
    const tag_t body = cube();
    const int edge = zid_edge(TOP[0], TOP[1]);
    // 3072 characters fit the 3073-character buffer with its terminator; 3073 do not.
    const std::string fits(NX_EXPRESSION_TEXT_SIZE - 1, '1');
    // Both strings are declared before the table, because its records keep only the pointers from
    // c_str() and need the strings alive for the whole loop.
    const std::string too_long(NX_EXPRESSION_TEXT_SIZE, '1');
    struct Case {
        const char* what;
        Fillet_Edge record;
        bool refused;
    };
    // Each of the three texts is too long in turn while the others are short or absent, so each
    // length check is reached by itself. The text that fits comes last, as it is the only case
    // allowed to get past the check and touch the shared cube.
    const std::vector<Case> cases = {
        {"radius text", {1, {{2, 0.5}}, "1", "1", too_long.c_str()}, true},
        {"first text", {1, {{2, 0.5}}, too_long.c_str(), "1", nullptr}, true},
        {"second text", {1, {{2, 0.5}}, "1", too_long.c_str(), nullptr}, true},
        {"first text that fits", {1, {{2, 0.5}}, fits.c_str(), "1", nullptr}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int prim = variable_fillet({edge}, {c.record});
        const Creator_Run r = run(create_variable_blend_feature_ug, prim, {body});
        EXPECT_EQ(has(r.log, "longer than 3072 characters"), c.refused) << r.log;
        // For the text that fits, only the absence of the length message is judged. What NX makes
        // of a number of 3072 digits is left open.
        if (!c.refused) continue;
        EXPECT_EQ(r.status, -1);
        EXPECT_TRUE(calls(r.journal, "UF_MODL_create_edge_blend").empty()) << r.journal;
        // An overlong text is turned down before the create call and, like a primitive of the
        // wrong kind, leaves all the fillet counters alone.
        EXPECT_EQ(r.summary.fillets_ok + r.summary.fillets_failed + r.summary.fillets_problem, 0);
    }
}

} // namespace
