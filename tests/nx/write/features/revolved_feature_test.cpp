// The rotational sweep writer: its angles normalised into NX's range (texts dropped when they
// change), rings of hand-computed volume (Pappus: 2 pi R A over the angle swept), two contour
// solids naming one set of expressions, more features than solids, a sheet and failed revolutions
// sent to the B-rep route, the mend of a closed profile (and not of a thin-walled one), an open
// profile joined to its axis on the writer's own slots, profiles already in NX, contour faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/contours.h"
#include "gco/store/feature_records.h"
#include "gco/store/sketches.h"
#include "nx/write/features/sketches.h"
#include "nx/write/features/sweeps.h"
#include "nx/write/features/sweeps/revolved_feature_steps.h"
#include "tests/nx/write/features/sweep_features_test_support.h"

namespace {

using sweep_test::has;
using sweep_test::kPi;
using sweep_test::occurrences;

// The vase records hold angles in radians, while the tables below and the limits NX is given are
// in degrees; multiplying by this goes from degrees to radians.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The ring of the rectangle x 10..20, z 0..10 about z: 2 pi * 15 * 100 a turn.
constexpr double kRingPerDegree = 3000.0 * 3.14159265358979323846 / 360.0;

// What one call of the writer gave back. The status starts at -99, a value no test expects, so a
// call that stores nothing cannot pass for success (0) or for a refusal (-1).
struct Revolved {
    int status = -99;
    std::vector<tag_t> results;
    std::string log;
};

class Revolved_Feature : public sweep_test::Sweep_Test {
protected:
    // Runs the writer on one primitive and takes over its results. The count starts at -1 and the
    // array at null, so if the writer sets neither, the copying loop does not run and the free
    // does nothing. The tags are copied before the array goes back through std::free, so the
    // writer has to allocate it with malloc.
    Revolved revolve(int id)
    {
        Revolved r;
        int count = -1;
        tag_t* tags = nullptr;
        // The writer gets the address of a copy of the slot count. Comparing the copy with the
        // block afterwards shows that slots added during the call, such as an axis line, were not
        // passed on to the caller.
        int entity_count = block().num_ents;
        r.log = messages([&] {
            r.status = create_revolved_feature_ug(block().gco_data, &entity_count, id, &record_, 0,
                                                  &count, &tags);
        });
        EXPECT_EQ(entity_count, block().num_ents) << "the caller's block keeps its slots";
        for (int i = 0; i < count; ++i) r.results.push_back(tags[i]);
        std::free(tags);
        return r;
    }
    // Each call adds four new lines, so two vases in one test never share contour slots and what
    // one revolution leaves in its slots cannot affect the next.
    int ring_vase(const Vase_Spec& s)
    {
        return add_vase(contour_of({add_lines(rectangle(10, 20, 0, 10))}), s);
    }
    // The journal's first line of the call.
    static std::string journal_line(const std::string& call)
    {
        // The text runs from the call's name to the end of its line. The first match wins, so a
        // test that revolves several times must clear the journal before each call, or it reads
        // the limits of an earlier one. With no match the result is empty.
        const std::string journal = nx_journal_text();
        const size_t at = journal.find(call);
        if (at == std::string::npos) return "";
        return journal.substr(at, journal.find('\n', at) - at);
    }
    static bool names_expression(tag_t feature, const std::string& name)
    {
        // The match is anchored at the start of the text and includes the equals sign, so "ang_a"
        // finds "ang_a=-90" but not a longer name that begins the same way.
        for (const Expression& e : expressions_of(feature))
            if (e.text.rfind(name + "=", 0) == 0) return true;
        return false;
    }
    // The ring with NX failing as the faults say: the message, then the B-rep solid alone.
    void expect_brep_route(const char* faults, const char* message)
    {
        // The primitive is built before the fault is set. An ASSERT that fails in here leaves this
        // helper alone: the calling test goes on to its own checks.
        const int id = ring_vase({});
        ASSERT_EQ(nx_inject_faults(faults), 0);
        const Revolved r = revolve(id);
        EXPECT_TRUE(has(r.log, message)) << r.log;
        EXPECT_TRUE(
            has(r.log, "INFO : Rotational sweep solid successfully created via Parasolid\n"))
            << r.log;
        ASSERT_EQ(r.status, 0) << r.log;
        ASSERT_EQ(r.results.size(), 1u);
        // 2 pi * 15 * 100 = 9424.78 for the whole ring. The B-rep solid is held to 1 mm3, where
        // the revolution tests ask for 1e-2.
        EXPECT_NEAR(volume_mm3(r.results[0]), 3000 * kPi, 1);
        // The fallback returns status 0 and a usable solid, so the run's write status is the place
        // where the caller can still see that the revolution itself failed.
        EXPECT_EQ(run_status.write_status, 1);
    }
    // Valid only for the id of a rotational sweep, because the slot's entity is cast without a
    // check. The pointer leads into the block itself, so reading through it after a call shows the
    // contour as the writer left it.
    const GCO_Prswp* vase(int id) const
    {
        return static_cast<GCO_Psol*>(cube_.block.gco_data[id].entity)->prim.prswp;
    }
};

// ---- the angles

TEST_F(Revolved_Feature, AnglesAreNormalisedIntoOneTurnFromZeroUpRule)
{
    // The start ends up in 0..360 while the end may pass 360, as long as the span is at most one
    // turn: -800..-700 plus 1080 gives 280..380. The last two rows sit on either side of the 1e-4
    // limit: 5..364.99995 is 0.00005 short of a turn and becomes 0..360, while 0..359.9998 is
    // 0.0002 short and stays.
    const struct {
        double start, end; // degrees
        double a1, a2;
        bool normalised;
    } cases[] = {
        {-90, 90, 270, 450, true},    // shifted up by a turn
        {0, 360, 0, 360, true},       // a whole turn counts as normalised
        {10, 100, 10, 100, false},    // already in range: the texts stay
        {100, 10, 10, 100, true},     // exchanged
        {400, 450, 40, 90, true},     // shifted down
        {-800, -700, 280, 380, true}, // shifted up by three turns
        {30, 800, 0, 360, true},      // cut to one turn: the whole turn
        {30, 380, 30, 380, false},
        {5, 364.99995, 0, 360, true}, // within 1e-4 of a turn: the whole turn
        {0, 359.9998, 0, 359.9998, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.end));
        // Radians go in and degrees come out; the 1e-9 tolerance takes up the rounding of that
        // round trip.
        const Revolve_Angles a = normalise_revolve_angles(c.start * kDegree, c.end * kDegree);
        EXPECT_TRUE(a.valid);
        EXPECT_NEAR(a.start, c.a1, 1e-9);
        EXPECT_NEAR(a.end, c.a2, 1e-9);
        // The flag has to be read by itself, not worked out by comparing angles: 0..360 comes back
        // with the same numbers and still counts as normalised, which drops its texts.
        EXPECT_EQ(a.normalised, c.normalised);
    }
    // Angles no turn count brings into range are refused rather than shifted for ever.
    for (double bad : {std::nan(""), HUGE_VAL, -1e300}) {
        // At 1e300 adding or taking off 360 rounds back to the same double, so a loop shifting by
        // turns would never end; infinity does not move either, and comparisons with NaN are
        // false. Each value is tried as the start and as the end, since either one alone must be
        // enough to refuse.
        EXPECT_FALSE(normalise_revolve_angles(bad, 0).valid) << bad;
        EXPECT_FALSE(normalise_revolve_angles(0, bad).valid) << bad;
    }
}

TEST_F(Revolved_Feature, TheLimitsAreTheTextsOnlyWhenTheAnglesStayAsRecorded)
{
    // Each row has expression names of its own, because the features of all three rows stay in the
    // part and are searched together after the loop.
    const struct {
        double start, end; // degrees
        const char *start_exp, *end_exp;
        const char *limit1, *limit2; // the limit texts NX is given
        double swept;
    } cases[] = {
        {-90, 90, "ang_a=-90", "ang_b=90", "\"270\"", "\"450\"", 180},
        {0, 360, "ang_c=0", "ang_d=360", "\"0\"", "\"360\"", 360},
        {10, 100, "ang_e=10", "ang_f=100", "\"ang_e=10\"", "\"ang_f=100\"", 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start_exp);
        const int id = ring_vase({c.start * kDegree, c.end * kDegree, c.start_exp, c.end_exp});
        // Without this, journal_line would find the first row's revolution again and the later
        // rows would be checked against its limits.
        nx_journal_clear();
        const Revolved r = revolve(id);
        ASSERT_EQ(r.status, 0) << r.log;
        ASSERT_EQ(r.results.size(), 1u);
        const std::string call = journal_line("UF_MODL_create_revolution");
        // The limits are looked for with their quotes: a bare 0 would also be found inside "360".
        EXPECT_TRUE(has(call, c.limit1)) << call;
        EXPECT_TRUE(has(call, c.limit2)) << call;
        // The tolerance is the volume swept in a thousandth of a degree, about 0.026 mm3, so a
        // limit that is off by more than that shows. For the first row the volume is 26.18 * 180 =
        // 4712.4.
        EXPECT_NEAR(volume_mm3(r.results[0]), kRingPerDegree * c.swept, 1e-3 * kRingPerDegree);
        // Normalising angles and dropping their texts is no failure, so the run's status stays 0.
        EXPECT_EQ(run_status.write_status, 0);
    }
    // The dropped texts made no expressions; the kept ones did.
    bool dropped = false, kept = false;
    // One name from each normalised row stands for the dropped texts. Every revolution in the part
    // is searched, so a dropped name is found whichever feature carries it.
    for (tag_t f : features_of(NX_REVOLUTION_NAME)) {
        dropped = dropped || names_expression(f, "ang_a") || names_expression(f, "ang_d");
        kept = kept || names_expression(f, "ang_e");
    }
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(kept);
}

// ---- several features

TEST_F(Revolved_Feature, TwoContourSolidsAreTwoRevolutionsTheSecondNamingTheFirstsExpressions)
{
    // Each inner list of lines is one contour solid. The two rectangles do not overlap, so their
    // rings stay two separate bodies.
    const int id = add_vase(
        contour_of({add_lines(rectangle(10, 20, 0, 10)), add_lines(rectangle(30, 40, 0, 10))}),
        {0, 90 * kDegree, "turn_a=0", "turn_b=90"});
    const Revolved r = revolve(id);
    ASSERT_EQ(r.status, 0) << r.log;
    ASSERT_EQ(r.results.size(), 2u);
    // Quarter rings: 2 pi R A / 4 for R 15 and 35, A 100.
    EXPECT_NEAR(volume_mm3(r.results[0]), kPi * 15 * 100 / 2, 1e-2);
    // pi * 35 * 100 / 2 = 5497.8, against 2356.2 for the first ring, so results returned in the
    // wrong order would fail here.
    EXPECT_NEAR(volume_mm3(r.results[1]), kPi * 35 * 100 / 2, 1e-2);
    // Names alone would not tell one shared expression from two with the same text, so the tags
    // are compared as well: each tag of the second feature must occur among those of the first.
    std::vector<tag_t> first, second;
    for (const Expression& e : expressions_of(r.results[0])) first.push_back(e.tag);
    for (const Expression& e : expressions_of(r.results[1])) second.push_back(e.tag);
    EXPECT_TRUE(names_expression(r.results[1], "turn_a"));
    EXPECT_TRUE(names_expression(r.results[1], "turn_b"));
    for (tag_t t : second)
        EXPECT_NE(std::find(first.begin(), first.end(), t), first.end())
            << "the second revolution uses the first one's expressions only";
    EXPECT_TRUE(has(r.log, "INFO : more than 1 Revolved solid created\n")) << r.log;
    EXPECT_FALSE(has(r.log, "WARNING : more solids than expected")) << r.log;
}

TEST_F(Revolved_Feature, MoreFeaturesThanSolidsKeepOneAndSayWhy)
{
    const int id = ring_vase({});
    // NX is made to report two features for a contour of one solid.
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_revolution=answer:2@1"), 0);
    const Revolved r = revolve(id);
    ASSERT_EQ(r.status, 0) << r.log;
    ASSERT_EQ(r.results.size(), 1u);
    EXPECT_EQ(occurrences(r.log, "WARNING : more solids than expected from extrude feature\n"), 1)
        << r.log;
    // This line appears although a single body is returned, so it must not be read as the number
    // of results.
    EXPECT_TRUE(has(r.log, "INFO : more than 1 Revolved solid created\n")) << r.log;
    EXPECT_LT(r.log.find("WARNING : more solids"), r.log.find("INFO : more than 1"));
    EXPECT_EQ(run_status.write_status, 0);
}

// ---- the B-rep route

TEST_F(Revolved_Feature, ASheetIsDeletedAndTheBrepSolidTakesItsPlace)
{
    const int id = ring_vase({});
    // The revolution itself succeeds and only the answer about its body type is changed. A real
    // feature therefore exists, and the writer has to delete it before it turns to the B-rep
    // route.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_type=answer:5602@1"), 0);
    const Revolved r = revolve(id);
    ASSERT_EQ(r.status, 0) << r.log;
    ASSERT_EQ(r.results.size(), 1u);
    EXPECT_TRUE(has(r.log, "ERROR : Sheet body created as Revolved Feature\n"
                           "ERROR : Parasolid processing will be used for this feature\n"))
        << r.log;
    EXPECT_TRUE(has(r.log, "INFO : Rotational sweep solid successfully created via Parasolid\n"))
        << r.log;
    EXPECT_TRUE(features_of(NX_REVOLUTION_NAME).empty()) << "the sheet's feature is gone";
    const std::vector<tag_t> solids = objects(UF_solid_type);
    // A revolution left in place would show up here as a second solid lying exactly over the B-rep
    // one.
    ASSERT_EQ(solids.size(), 1u) << "the B-rep body alone";
    EXPECT_EQ(solids[0], r.results[0]);
    EXPECT_NEAR(volume_mm3(r.results[0]), 3000 * kPi, 1);
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(cube_.block.gco_data[id].header->usage, 'n') << "usage given back";
}

TEST_F(Revolved_Feature, AFailedRevolutionIsCountedAndEveryFeatureMadeGoesBeforeTheBrepRoute)
{
    // Two solids: the second one fails, so the first one's feature must not stay beside the B-rep
    // solid of the whole primitive.
    const int id = add_vase(
        contour_of({add_lines(rectangle(10, 20, 0, 10)), add_lines(rectangle(30, 40, 0, 10))}), {});
    // The fault hits the second call, so when it strikes the first ring's feature already exists.
    // That is the case where cleaning up only after the failing call would leave a body behind.
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_revolution=ifail:947001@2"), 0);
    const Revolved r = revolve(id);
    EXPECT_TRUE(has(r.log, "ERROR : Creating Revolved Solid - ")) << r.log;
    EXPECT_TRUE(features_of(NX_REVOLUTION_NAME).empty());
    EXPECT_FALSE(has(r.log, "INFO : more than 1 Revolved solid created")) << r.log;
    EXPECT_EQ(run_status.write_status, 1);
    ASSERT_EQ(r.status, 0) << r.log;
    ASSERT_EQ(r.results.size(), 1u);
    // The B-rep route's bodies alone: both full rings, 2 pi R A for R 15 and 35, A 100.
    double total = 0;
    // The sum does not depend on how many bodies the B-rep route makes of the two rings. It should
    // be 31415.9; a first ring left over would add another 9424.8.
    for (tag_t b : objects(UF_solid_type)) total += volume_mm3(b);
    EXPECT_NEAR(total, 2 * kPi * (15 + 35) * 100, 1);
    EXPECT_EQ(objects(UF_solid_type)[0], r.results[0]);
}

TEST_F(Revolved_Feature, WhenTheBrepRouteFailsTooTheWriterFailsWithNoResult)
{
    const int id = ring_vase({});
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_revolution=ifail:947001@1"), 0);
    setenv("QUILLON_HEXMEND_NO_OUTPUT", "1", 1);
    // The variable takes effect through this read, so it must be set before it, and both must come
    // before the revolution.
    read_converter_environment();
    const Revolved r = revolve(id);
    // With both routes failing, the status is the caller's sign that no body exists. The test asks
    // for a nonzero value and not for a particular code.
    EXPECT_NE(r.status, 0) << r.log;
    EXPECT_TRUE(r.results.empty());
    EXPECT_FALSE(has(r.log, "successfully created via Parasolid")) << r.log;
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_TRUE(objects(UF_solid_type).empty());
}

// The solid writer's double converts one primitive per test: one case each.
TEST_F(Revolved_Feature, NoFeatureReportedEndsInTheBrepSolid)
{
    // The call succeeds but reports no feature, so a check of its status alone would go on without
    // a body.
    expect_brep_route("UF_MODL_create_revolution=answer:0@1",
                      "ERROR : no Revolved solid created\n");
}
TEST_F(Revolved_Feature, AFeatureBodyNXCannotGiveEndsInTheBrepSolidWithTheFeatureGone)
{
    // The feature exists but its body is unknown, so the clean-up has to work from the feature.
    expect_brep_route("UF_MODL_ask_feat_body=ifail:947006@1",
                      "ERROR : Failure to ask feature body - ");
    EXPECT_TRUE(features_of(NX_REVOLUTION_NAME).empty());
}
TEST_F(Revolved_Feature, ABodyTypeNXCannotGiveEndsInTheBrepSolidWithTheFeatureGone)
{
    expect_brep_route("UF_MODL_ask_body_type=ifail:947007@1",
                      "ERROR : Failure to ask feature body type - ");
    EXPECT_TRUE(features_of(NX_REVOLUTION_NAME).empty());
}

TEST_F(Revolved_Feature, AnglesOutOfAnyRangeGoToTheBrepRouteWithoutRevolving)
{
    const int id = ring_vase({0, 1e300});
    setenv("QUILLON_HEXMEND_NO_OUTPUT", "1", 1); // the double is spared the angle too
    read_converter_environment();
    nx_journal_clear();
    const Revolved r = revolve(id);
    EXPECT_TRUE(has(r.log, "ERROR : angles of Revolved Solid out of range\n")) << r.log;
    // The angles are refused before NX is called, so there is no feature to delete on the way to
    // the other route.
    EXPECT_FALSE(has(nx_journal_text(), "UF_MODL_create_revolution"));
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(run_status.write_status, 1);
}

// ---- the profile

TEST_F(Revolved_Feature, APcurveTheMendMadeALineIsAPcurveAgainForTheBrepRoute)
{
    // The ring's bottom edge as a straight degree 1 pcurve: the mend makes it a line, which the
    // revolution takes; the B-rep route gets the pcurve back as it was.
    const double poles[8] = {10, 0, 0, 1, 20, 0, 0, 1}, knots[2] = {0, 1}, origin[3] = {0, 0, 0},
                 extents[2] = {0, 1};
    for (const bool sheet : {false, true}) {
        SCOPED_TRACE(sheet ? "sheet" : "solid");
        run_status.write_status = 0;
        // The pole array holds four numbers a point, x, y, z and weight, so this runs from (10, 0,
        // 0) to (20, 0, 0). Each pass needs a new slot, because the solid pass leaves its own one
        // turned into a line.
        const int bottom = add_slot(GCO_PCURVE, create_pcurve(GCO_PCURVE_NURBS, 1, 2, poles, knots,
                                                              origin, 0, extents, 0, 0, 0, 1, 0));
        std::vector<int32_t> ids = {bottom};
        // Four points give three lines, from (20, 0, 0) round to (10, 0, 0), which close the
        // rectangle with the pcurve as its bottom edge.
        for (const int32_t id : add_lines({{{20, 0, 0}, {20, 0, 10}, {10, 0, 10}, {10, 0, 0}}}))
            ids.push_back(id);
        const int id = add_vase(contour_of({ids}), {});
        if (sheet) {
            ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_type=answer:5602@1"), 0);
        }
        const Revolved r = revolve(id);
        nx_clear_faults();
        ASSERT_EQ(r.status, 0) << r.log;
        ASSERT_EQ(r.results.size(), 1u);
        EXPECT_NEAR(volume_mm3(r.results[0]), 3000 * kPi, 1);
        const GCO_Data& slot = cube_.block.gco_data[bottom];
        // The pcurve is put back only for the B-rep route. After a successful revolution the slot
        // keeps another entity type than before the call, so a caller must read the type again.
        if (!sheet) {
            EXPECT_EQ(slot.header->entity_type, GCO_STRING) << "the mend's line stays";
            continue;
        }
        // The type is asserted before the cast and the point count before the loop: otherwise
        // another struct could be read as a pcurve, or eight numbers from a shorter array.
        ASSERT_EQ(slot.header->entity_type, GCO_PCURVE);
        const auto* pc = static_cast<const GCO_Pcurve*>(slot.entity);
        ASSERT_EQ(pc->npoints, 2);
        for (int k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(pc->points[k], poles[k]) << k;
        for (tag_t b : objects(UF_solid_type)) UF_OBJ_delete_object(b);
    }
}

TEST_F(Revolved_Feature, AnOpenProfileOnTheBrepRouteIsWrittenWithItsAxisLine)
{
    // The mend's axis line lives in the writer's copy of the slots: the B-rep writer gets it too.
    const std::vector<int32_t> lines =
        add_lines({{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}});
    // The three lines leave out the edge from (0, 0, 10) back to (0, 0, 0), which lies on the
    // axis.
    const int id = add_vase(contour_of({lines}), {});
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_type=answer:5602@1"), 0);
    const Revolved r = revolve(id);
    ASSERT_EQ(r.status, 0) << r.log;
    ASSERT_EQ(r.results.size(), 1u);
    // pi * 10 * 10 * 10 = 3141.6, the full cylinder.
    EXPECT_NEAR(volume_mm3(r.results[0]), 1000 * kPi, 1);
    // The axis line was needed during the call, yet the caller's contour must name its three
    // curves again afterwards, because the slot of a fourth one does not exist in the caller's
    // block.
    EXPECT_EQ(vase(id)->contour->sols[0]->doms[0]->num_curves, 3);
}

TEST_F(Revolved_Feature, TheOtherOperandsBodiesAreReadAndAListNXCannotCountIsPassedOver)
{
    // An empty list at index 1, while revolve passes operand index 0. The test owns the list and
    // deletes it at the end.
    ASSERT_EQ(UF_MODL_create_list(&record_.body_lists[1]), 0);
    const int id = ring_vase({});
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_list_count=ifail:947008@1"), 0);
    const Revolved r = revolve(id);
    EXPECT_TRUE(has(r.log, "ERROR : Failure to ask body count for trim prism - ")) << r.log;
    // The failed count is logged but does not stop the revolution, which still gives its one body.
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.results.size(), 1u);
    UF_MODL_delete_list(&record_.body_lists[1]);
}

TEST_F(Revolved_Feature, OnlyAClosedProfileIsMended)
{
    nx_write_settings.feat_diags = 1;
    // The log object is shared beyond this test, so its debug flag is saved and put back. The
    // checks in between are EXPECTs, so a failed one cannot leave the test before the flag is
    // restored.
    const auto saved_debug = progress_log.debug_on;
    progress_log.debug_on = 1;
    const struct {
        double offset1, offset2;
        bool mended;
    } cases[] = {{0, 0, true}, {0.5, 0, false}, {0, 0.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset1) + " " + std::to_string(c.offset2));
        // A full turn without texts. Either offset alone, 0.5 first or 0.5 second, is enough to
        // make the profile thin-walled and keep the mend away.
        const int id = ring_vase({0, 2 * kPi, nullptr, nullptr, c.offset1, c.offset2});
        const Revolved r = revolve(id);
        const std::string mend =
            "<FEAT> : Begin fixing contour for primitive " + std::to_string(id);
        EXPECT_EQ(has(r.log, mend), c.mended) << r.log;
    }
    progress_log.debug_on = saved_debug;
}

TEST_F(Revolved_Feature, AnOpenProfileIsJoinedToItsAxisWithoutGrowingTheCallersBlock)
{
    // From the axis out, up and back to the axis: the mend adds the axis line, making the
    // cylinder of radius 10 and height 10.
    const std::vector<int32_t> lines =
        add_lines({{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}});
    const int id = add_vase(contour_of({lines}), {});
    const int before = block().num_ents;
    const Revolved r = revolve(id);
    ASSERT_EQ(r.status, 0) << r.log;
    ASSERT_EQ(r.results.size(), 1u);
    EXPECT_NEAR(volume_mm3(r.results[0]), 1000 * kPi, 1e-2);
    EXPECT_EQ(block().num_ents, before);
    // The contour names only slots of the block again.
    const GCO_Cont_Dom* dom = vase(id)->contour->sols[0]->doms[0];
    // Asserted before the loop, which would otherwise index past the three ids. The loop then
    // wants the same ids in the same order, not just the right number.
    ASSERT_EQ(dom->num_curves, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dom->curve_ids[i], lines[static_cast<size_t>(i)]);
}

TEST_F(Revolved_Feature, ProfileCurvesAlreadyInNXAreRevolvedAsTheyAre)
{
    // The sketch pass leaves every curve's tag in its slot: nothing is written again, no profile
    // sketch made, and the curves are blanked after.
    const std::vector<int32_t> ids = add_lines(rectangle(10, 20, 0, 10));
    const std::vector<Vec3> corners = rectangle(10, 20, 0, 10).points;
    std::vector<tag_t> curves;
    // The corner list repeats its first point at the end, so corner i + 1 exists for the fourth
    // line too.
    for (size_t i = 0; i < ids.size(); ++i) {
        UF_CURVE_line_t l{};
        for (int k = 0; k < 3; ++k) {
            // Reads x, y and z as three numbers in a row, so it relies on Vec3 keeping them next
            // to each other in that order.
            l.start_point[k] = (&corners[i].x)[k];
            l.end_point[k] = (&corners[i + 1].x)[k];
        }
        tag_t line = NULL_TAG;
        ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
        // The tag in the slot is how the writer learns that a curve is already in NX.
        cube_.block.gco_data[ids[i]].tg_id = static_cast<int>(line);
        curves.push_back(line);
    }
    const int id = add_vase(contour_of({ids}), {});
    const Revolved r = revolve(id);
    ASSERT_EQ(r.status, 0) << r.log;
    ASSERT_EQ(r.results.size(), 1u);
    EXPECT_NEAR(volume_mm3(r.results[0]), 3000 * kPi, 1e-2);
    // Four lines as before the call; writing the profile again would make eight.
    EXPECT_EQ(objects(UF_line_type).size(), curves.size()) << "no curve written again";
    EXPECT_TRUE(objects(UF_sketch_type).empty());
    for (tag_t c : curves) EXPECT_TRUE(blanked(c));
}

TEST_F(Revolved_Feature, TheZIDSketchProfilingTheVaseIsConstrainedAndItsCurvesRevolved)
{
    const std::vector<int32_t> lines = add_lines(rectangle(10, 20, 0, 10));
    const int id = add_vase(contour_of({lines}), {});
    // The sketch on the contour plane y = 0, its geometry the profile, profiling the vase.
    const int32_t prims[1] = {id};
    // The sketch lists the same line slots as the vase's contour. The tags its pass leaves there
    // are what lets the revolution take the sketch's curves instead of writing new ones.
    const Sketch_Lists lists{
        1, prims, static_cast<int>(lines.size()), lines.data(), 0, nullptr, nullptr, 0, nullptr};
    // An origin followed by the x and z directions, which span the plane y = 0.
    const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int sketch = add_slot(GCO_SKETCH, create_sketch(GCO_SKETCH_FULL, plane, &lists));
    ASSERT_EQ(add_tag_attribute(block().gco_data, sketch, "VASE_PROFILE"), 0);
    // The sketch has to be written before the revolution, or the slots would hold no tags yet. The
    // ASSERT inside the lambda ends the lambda only.
    messages([&] { ASSERT_EQ(wr_sketch_ug(block().gco_data, block().num_ents, sketch), 0); });
    // Counted after the sketch pass and before the revolution, so that any line the revolution
    // adds shows as a difference.
    const size_t written = objects(UF_line_type).size();
    const Revolved r = revolve(id);
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_TRUE(has(r.log, "SKETCH VASE_PROFILE STATUS (2) : ")) << r.log;
    EXPECT_GT(cube_.block.gco_data[sketch].tg_id, 0) << "the sketch's tag kept";
    EXPECT_EQ(objects(UF_line_type).size(), written) << "the sketch's curves revolved";
    EXPECT_EQ(objects(UF_sketch_type).size(), 1u) << "no profile sketch besides";
    ASSERT_EQ(r.results.size(), 1u);
    EXPECT_NEAR(volume_mm3(r.results[0]), 3000 * kPi, 1e-2);
}

TEST_F(Revolved_Feature, WrittenProfileCurvesGoIntoASketchAndAreBlanked)
{
    const Revolved r = revolve(ring_vase({}));
    ASSERT_EQ(r.status, 0) << r.log;
    const std::vector<tag_t> lines = objects(UF_line_type);
    EXPECT_EQ(lines.size(), 4u);
    // The curves stay in the part as the input of the feature; they are hidden, not deleted.
    for (tag_t l : lines) EXPECT_TRUE(blanked(l));
    EXPECT_EQ(objects(UF_sketch_type).size(), 1u);
}

TEST_F(Revolved_Feature, ASketchNXRefusesLeavesTheBareCurvesToRevolve)
{
    const int id = ring_vase({});
    // The sketch is a convenience around the profile: losing it is logged, but the feature is
    // still made from the bare curves, with status 0 and the full volume.
    ASSERT_EQ(nx_inject_faults("UF_SKET_create_sketch=ifail:947011@1"), 0);
    const Revolved r = revolve(id);
    EXPECT_TRUE(has(r.log, "Error creating sketch from curves - using curves\n")) << r.log;
    ASSERT_EQ(r.status, 0) << r.log;
    ASSERT_EQ(r.results.size(), 1u);
    EXPECT_NEAR(volume_mm3(r.results[0]), 3000 * kPi, 1e-2);
    EXPECT_TRUE(objects(UF_sketch_type).empty());
}

TEST_F(Revolved_Feature, ContourFaultsStopBeforeAnyNXObject)
{
    // Three ways for a contour to be unusable: no solid at all, a curve id beyond the block's
    // slots, and slot 0, which holds no curve.
    const struct {
        const char* what;
        std::vector<std::vector<int32_t>> solids;
    } cases[] = {
        {"no curves", {}},
        {"an id past the block", {{5000}}},
        {"an empty slot id", {{0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = add_vase(contour_of(c.solids), {});
        nx_journal_clear();
        const Revolved r = revolve(id);
        EXPECT_EQ(r.status, -1);
        EXPECT_TRUE(r.results.empty());
        // The whole log is compared, so any further message, such as one from the B-rep route,
        // would fail the test.
        EXPECT_EQ(r.log, "ERROR : in contour curves for vase primitive\n");
        EXPECT_TRUE(objects(UF_feature_type).empty());
    }
    // Not a rotational sweep at all.
    const Revolved other = revolve(add_pipe({add_line({0, 0, 0}, {0, 0, 1})}, 1));
    // A pipe's slot carries no contour of a rotational sweep, so the kind has to be checked before
    // the contour is read.
    EXPECT_EQ(other.status, -1);
    EXPECT_TRUE(has(other.log, "is no rotational sweep")) << other.log;
}

TEST_F(Revolved_Feature, ContourCurvesNXRefusesStopTheWriterWithoutTheBrepRoute)
{
    const int id = ring_vase({});
    // The plus sign makes each line creation from the first one on fail, so a second try cannot
    // succeed either.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_line=ifail:947002@1+"), 0);
    const Revolved r = revolve(id);
    // Unlike a failed revolution, this returns -1 with no solid in its place, and the run's status
    // is set to 1 as well.
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(has(r.log, "ERROR : creating contour for Revolved Solid\n")) << r.log;
    EXPECT_FALSE(has(r.log, "via Parasolid")) << r.log;
    EXPECT_TRUE(objects(UF_solid_type).empty());
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Revolved_Feature, TheDispatcherHandsOnTheRevolutionsBodies)
{
    // The dispatcher is given the record and an operand index, not the primitive's id, so the id
    // has to be put in the operand first.
    record_.operation = 0;
    const int id = ring_vase({});
    record_.operands[0] = id;
    char label[CSG_LABEL_SIZE] = "", name[CSG_FEATURE_NAME_SIZE] = "";
    int count = 0, entity_count = block().num_ents;
    tag_t* tags = nullptr;
    const std::string log = messages([&] {
        EXPECT_EQ(wr_primitive_ug(block().gco_data, &entity_count, &record_, 0, label, name, &count,
                                  &tags),
                  0);
    });
    ASSERT_EQ(count, 1) << log;
    EXPECT_STREQ(label, "Primitive Rotational Sweep");
    EXPECT_NEAR(volume_mm3(tags[0]), 3000 * kPi, 1e-2);
    // The array passes through the dispatcher to its caller, who has to free it just as after a
    // direct call.
    std::free(tags);
}

} // namespace
