// The validation properties of a part read: the design's MPROPS from the part's visible solid
// bodies, the group centre against the body-by-body one, a detail summed over its solids and
// dittos, and the work coordinate system, temporary system and debug channel as they were on
// every way out.
#include "nx/read/bodies/solid_mass.h"

#include <string>
#include <vector>

#include "gco/store/gco_header.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/bodies/solid_test_support.h"

namespace {

using solid_test::expect_values;
using solid_test::has;
using solid_test::occurrences;

// Bodies are created in the part, or details and dittos with known properties in the slots, and
// the MPROPS that result are compared with values worked out by hand. apply() runs
// apply_detail_valprops and keeps its messages in out_, while compute_mass_props_ug and
// sum_ditto_mprops are also called directly. The five values are volume, area and the three
// coordinates of the centre. The design's slot is created in SetUp, so it exists before a test
// adds its own slots.
class SolidMass : public solid_test::Solid_Test {
protected:
    void SetUp() override
    {
        Solid_Test::SetUp();
        design_ = slot_of(GCO_DESIGN, 0);
    }
    // A view of every layer made the work view of a new layout.
    void work_view_of_all_layers()
    {
        Nx_Model_View_Spec spec;
        spec.name = "ALL";
        tag_t view = NULL_TAG, layout = NULL_TAG;
        ASSERT_EQ(nx_create_model_view(&spec, &view), 0);
        ASSERT_EQ(nx_create_layout("L1", &view, 1, view, &layout), 0);
    }
    // The status starts at -99, which is neither of the results tested for, 0 and -1. Without
    // further arguments the bodies are taken from the part; a detail is given a mode, and a
    // pointer where its bodies are named.
    int apply(int id, int mode = -1, const tag_t* bodies = nullptr)
    {
        int status = -99;
        out_ = messages([&] { status = apply_detail_valprops(part_, &block_, id, mode, bodies); });
        return status;
    }
    int detail(std::vector<int32_t> members)
    {
        return slot_of(GCO_DETAIL, -1,
                       create_detail(2700, static_cast<int>(members.size()), members.data()));
    }
    // The vector holds twelve numbers, nine for the matrix followed by three for the offset.
    int ditto(int detail_id, double scale, std::vector<double> matrix_and_offset)
    {
        return slot_of(GCO_DITTO, 1,
                       create_ditto(2710, detail_id, scale, matrix_and_offset.data()));
    }
    tag_t current_wcs()
    {
        tag_t w = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_wcs(&w), 0);
        return w;
    }
    // Counts the part's coordinate systems, so that one left behind shows up. The cycle starts at
    // NULL_TAG and returns NULL_TAG after the last object; a failing call ends it too.
    int csys_count()
    {
        int n = 0;
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, UF_coordinate_system_type, &o) == 0 &&
               o != NULL_TAG)
            ++n;
        return n;
    }
    int design_ = 0;
    std::string out_;
};

TEST_F(SolidMass, TheTenMillimetreCubeGivesTheDesignItsMprops)
{
    cube(0, 0, 0, 10, 10, 10);
    EXPECT_EQ(apply(design_), 0);
    expect_values(mprops_of(design_), {1000, 600, 5, 5, 5}, 1e-6);
    EXPECT_TRUE(has(out_, "apply_detail_valprops design 0  check properties")) << out_;
}

TEST_F(SolidMass, InchPartsKeepInchValues)
{
    // A factor near 25.4 is enough for the part to count as inches, but the values are exact
    // inches, based on 25.4 and not on 25.45.
    units_factor = 25.45;
    cube(0, 0, 0, 10, 10, 10);
    EXPECT_EQ(apply(design_), 0);
    const double in = 1 / 25.4;
    expect_values(mprops_of(design_), {1000 * in * in * in, 600 * in * in, 5 * in, 5 * in, 5 * in},
                  1e-9);
}

TEST_F(SolidMass, ABodyHiddenInTheWorkViewIsLeftOutButAGivenOneNever)
{
    work_view_of_all_layers();
    cube(0, 0, 0, 10, 10, 10);
    const tag_t hidden = cube(20, 0, 0, 10, 10, 10);
    // A body is blanked only after the view exists, and it is the view's answer about visible
    // objects that drops it.
    ASSERT_EQ(UF_OBJ_set_blank_status(hidden, UF_OBJ_BLANKED), 0);
    EXPECT_EQ(apply(design_), 0);
    expect_values(mprops_of(design_), {1000, 600, 5, 5, 5}, 1e-6);
    EXPECT_TRUE(has(out_, "Solid " + std::to_string(hidden) +
                              " removed from mass props calc list : not visible in work view"))
        << out_;
    const int d = detail({});
    // The hidden body is named by the caller, so visibility is not considered: its centre at x =
    // 25 shows that it was the one measured.
    EXPECT_EQ(apply(d, 1, &hidden), 0);
    expect_values(mprops_of(d), {1000, 600, 25, 5, 5}, 1e-6);
}

// Without an answer from the view, no body is dropped: the hidden one counts.
TEST_F(SolidMass, AViewThatCannotBeAskedDropsNoBody)
{
    work_view_of_all_layers();
    cube(0, 0, 0, 10, 10, 10);
    const tag_t hidden = cube(20, 0, 0, 10, 10, 10);
    ASSERT_EQ(UF_OBJ_set_blank_status(hidden, UF_OBJ_BLANKED), 0);
    ASSERT_EQ(nx_inject_faults("UF_VIEW_ask_visible_objects=ifail:69@1"), 0);
    EXPECT_EQ(apply(design_), 0);
    nx_inject_faults("");
    // Both cubes count: twice the volume and area, with the centre halfway between x = 5 and x =
    // 25.
    expect_values(mprops_of(design_), {2000, 1200, 15, 5, 5}, 1e-6);
}

TEST_F(SolidMass, TwoBodiesGiveVolumeWeightedSums)
{
    cube(0, 0, 0, 10, 10, 10);
    cube(20, 0, 0, 20, 10, 10); // 2000 at (30, 5, 5)
    EXPECT_EQ(apply(design_), 0);
    // Area is 600 + 1000. The centre's x is (1000 * 5 + 2000 * 30) / 3000, about 21.67; the
    // unweighted mean would be 17.5.
    expect_values(mprops_of(design_), {3000, 1600, 65.0 / 3.0, 5, 5}, 1e-6);
}

// A body whose own request fails is left out of the sums: a group centre 0.0011 off in y from
// the others' then gives way to the sums, one 0.0009 off stays.
TEST_F(SolidMass, AGroupCentreMoreThanTheToleranceFromTheSummedOneIsReplaced)
{
    // The small cube has volume 0.001. At y = 1105 it pulls the group centre by 0.001 * 1100 /
    // 1000.001, about 0.0011; at 905 the pull is about 0.0009. The tolerance lies between the two.
    struct Case {
        double y; // of the 0.1 mm cube's centre
        std::vector<double> expected;
    } cases[] = {
        {1105, {1000, 600, 5, 5, 5}},
        {905, {1000.001, 600.06, 5, 5.0009, 5}},
    };
    for (const Case& c : cases) {
        const tag_t a = cube(0, 0, 0, 10, 10, 10), b = cube(4.95, c.y - 0.05, 4.95, 0.1, 0.1, 0.1);
        const tag_t both[2] = {a, b};
        // The group is asked first, then a, then b, so the third request is b's own. The group's
        // values still include b, while the sums do not.
        ASSERT_EQ(nx_inject_faults("UF_MODL_ask_mass_props_3d=ifail:63@3"), 0);
        out_ = messages([&] { EXPECT_EQ(compute_mass_props_ug(&block_, design_, 2, both), 0); });
        nx_inject_faults("");
        // In the first case the sums replace the whole set, so volume and area also fall back to
        // those of a alone.
        expect_values(mprops_of(design_), c.expected, 1e-7);
        EXPECT_EQ(has(out_, " replace solids as group because err = "), c.y > 1000) << out_;
        EXPECT_TRUE(has(out_, "     solid " + std::to_string(b) + ", error 63")) << out_;
    }
}

TEST_F(SolidMass, ADittoOfADetailIsPlacedAndSummedWithTheDetailsOwnSolid)
{
    const int inner_solid = slot_of(GCO_BREP, 5);
    mprops(inner_solid, {10, 6, 1, 0, 0});
    const int inner = detail({inner_solid});
    // Identity matrix, scale 1 and an offset of 5 in x: the inner centre at x = 1 lands at 6.
    const int d = ditto(inner, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0});
    const int own = slot_of(GCO_BREP, 6);
    mprops(own, {10, 6, 0, 0, 0});
    const int outer = detail({own, d});
    EXPECT_EQ(apply(outer, 0, nullptr), 0);
    // Both parts have volume 10, with centres at x = 6 and x = 0, which gives (10 * 6 + 10 * 0) /
    // 20 = 3.
    expect_values(mprops_of(outer), {20, 12, 3, 0, 0}, 1e-12);
    // A scaled ditto moves the centre, not the volume or area.
    double p[5] = {};
    EXPECT_EQ(sum_ditto_mprops(&block_, ditto(inner, 2, {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0}), p, 1,
                               nullptr),
              0);
    // The scale applies before the offset: 1 * 2 + 5 = 7.
    expect_values(std::vector<double>(p, p + 5), {10, 6, 7, 0, 0}, 1e-12);
}

TEST_F(SolidMass, ADetailWithAnEarlierMpropsGetsTheSumsAndSaysSo)
{
    const int inner_solid = slot_of(GCO_BREP, 5);
    mprops(inner_solid, {10, 6, 1, 0, 0});
    const int inner = detail({inner_solid});
    const int d = ditto(inner, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0});
    const int outer = detail({d});
    // The earlier values differ from the sums in all five places, so none of them can survive
    // unseen.
    mprops(outer, {1, 1, 9, 9, 9});
    EXPECT_EQ(apply(outer, 0, nullptr), 0);
    expect_values(mprops_of(outer), {10, 6, 6, 0, 0}, 1e-12);
    // The message shows the centre's x, the old 9 and the new 1 + 5 = 6.
    EXPECT_TRUE(has(out_, "Reset props from 9.000000 to 6.000000")) << out_;
}

TEST_F(SolidMass, TheWorkSystemTemporarySystemAndDebugChannelAreAsTheyWere)
{
    cube(0, 0, 0, 10, 10, 10);
    const double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, o[3] = {3, 4, 5};
    tag_t matrix = NULL_TAG, turned = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_csys(o, matrix, &turned), 0);
    ASSERT_EQ(UF_CSYS_set_wcs(turned), 0);
    // Counted after the test's own system was made, so that one is part of the number to be found
    // again.
    const int systems = csys_count();
    // The faults hit different stages: the body cycle, the making of the absolute system, setting
    // it as work system, and the mass request itself. The clean-up has to hold for all of them.
    struct Case {
        const char* name;
        int debug_before;
        const char* faults;
        int gco_id;
    } cases[] = {
        {"normal return, channel on", 1, "", 0},
        {"normal return, channel off", 0, "", 0},
        {"failed group request", 0, "UF_MODL_ask_mass_props_3d=ifail:63@1", 0},
        {"failed body cycle", 0, "UF_OBJ_cycle_objs_in_part=ifail:65@1", 0},
        {"absolute system never made work", 1, "UF_CSYS_set_wcs=ifail:66@1", 0},
        {"absolute system never made", 0, "UF_CSYS_create_csys=ifail:67@1", 0},
    };
    for (const Case& c : cases) {
        progress_log.debug_on = c.debug_before;
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        // The status is ignored, since these cases are judged only by the state left behind.
        apply(c.gco_id);
        nx_inject_faults("");
        EXPECT_EQ(progress_log.debug_on, c.debug_before) << c.name;
        EXPECT_EQ(current_wcs(), turned) << c.name;
        EXPECT_EQ(csys_count(), systems) << c.name << ": the temporary system deleted";
    }
}

TEST_F(SolidMass, ASlotOutsideTheBlockIsRefusedAndChangesNothing)
{
    const int before = progress_log.debug_on;
    // num_ents is the first index past the block, so this tests the upper bound exactly; -1 tests
    // the lower one.
    EXPECT_EQ(apply(block_.num_ents), -1);
    EXPECT_EQ(apply(-1), -1);
    // Compared with the value before the calls, because a refused slot must not leave the debug
    // channel switched.
    EXPECT_EQ(progress_log.debug_on, before);
}

} // namespace
