// A lightweight section on its model view's slot: the clip plane rows (twice for a clipped one
// plane, once for a slice, a slab or a box, the slab's normal reversed, the origin adjusted), the
// slab floor, the corner points and datum origin, the section curves shown in the view and their
// extents (first-limit minima, second-limit maxima, failing curves left out), the show-cap
// setting over the section's flag, a full block; with trim_section_bodies the cut bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/model_views/model_view_sections.h"
#include "nx/read/model_views/section_planes.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/view_visibility.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/settings.h"
#include "tests/nx/read/model_views/view_slot_test.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

namespace {

using solid_test::has;
using solid_test::occurrences;
using Builder = NXOpen::Annotations::LightweightSectionBuilder;
using Rows = std::vector<std::vector<double>>;

constexpr int CUBE_LAYER = 4;
constexpr const char* VIEW_NAME = "LWS";
constexpr int VIEW_3D_NAMED = 3401; // create_view_3d's mode: name, origin, xvec, yvec

// Fixture that a test drives in a fixed order: make_section sets section_ and view_, read_model
// fills the block and sets view_slot_, and run hands all of these to the reader and keeps its
// messages in log_. The helpers below then inspect the view's slot and the slots after it.
// Settings and injected faults belong between these steps, before run.
class Lightweight_Sections_Test : public view_slot_test::View_Slot_Test {
protected:
    void SetUp() override
    {
        View_Slot_Test::SetUp();
        // The options outlive a single test, so they are set to defaults here and again in
        // TearDown. A test may therefore change them freely without restoring them.
        addin_options.view = Addin_View_Options{};
        cube_ = cube(0, 0, 0, 100, 100, 100);
    }

    void TearDown() override
    {
        View_Slot_Test::TearDown();
        addin_options.view = Addin_View_Options{};
    }

    // The section of the view name through (50, 50, 50) along +z, as edit changes it, committed;
    // its view's tag in view_.
    template <class F>
    void make_section(F edit)
    {
        // A null argument starts a new section. The tests pass section_ instead to edit the
        // existing one, which keeps the origin, normal and objects given here unless they set
        // others.
        Builder* b = sections()->CreateLightweightSectionBuilder(nullptr);
        b->SetViewName(VIEW_NAME);
        b->SetOrigin({50, 50, 50});
        b->SetNormal({0, 0, 1});
        b->ObjectsToSection()->Add(
            dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(cube_)));
        // Runs after the defaults above and before the commit, so edit can override any of them,
        // even clear the object just added.
        edit(b);
        b->Commit();
        b->Destroy();
        section_ = sections()->FindObject(VIEW_NAME);
        // The view is found by the name given to the builder, so the commit must come first. A
        // failed ASSERT leaves this helper alone, not the test that called it.
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name(VIEW_NAME, &view_), 0);
    }
    NXOpen::Annotations::PmiLightweightSectionCollection* sections()
    {
        return NXOpen::Session::GetSession()
            ->Parts()
            ->Work()
            ->PmiManager()
            ->PmiLightweightSections();
    }

    // The cube read as B-rep on its layer (its slot in cube_slot_), then the view's slot at the
    // count as the model view reader leaves it.
    void read_model()
    {
        int merge = 0;
        ASSERT_EQ(RD_ps_solid_UG(cube_, 0, slots(), block_.max_ents, &block_.num_ents, &merge, 0),
                  0);
        // There is no break, so the last B-rep wins. In the trim tests the hidden cube is read
        // first and lies in a lower slot, and the one found here is still cube_'s.
        for (int id = 0; id < block_.num_ents; ++id)
            if (slot(id).header != nullptr && slot(id).header->entity_type == GCO_BREP) {
                cube_slot_ = id;
                slot(id).header->layer_number = CUBE_LAYER;
            }
        ASSERT_GE(cube_slot_, 0);
        const double origin[3] = {}, xvec[3] = {1, 0, 0}, yvec[3] = {0, 1, 0};
        // The view's slot follows all slots of the bodies read so far. Tests rely on that order:
        // ids below view_slot_ are the model, ids above it are what the reader appended.
        view_slot_ = add(GCO_VIEW_3D, create_view_3d(VIEW_3D_NAMED, VIEW_NAME, origin, xvec, yvec));
        slot(view_slot_).he_id = static_cast<int>(view_);
        // With the view at slot 7, say, num_ents is 7 again and not 8. The reader has to count the
        // view itself before it appends a curve, or the curve would land on the view's slot.
        --block_.num_ents; // the count stays at the view's slot until someone commits it
    }

    void run()
    {
        // If the reader throws, the assignment does not happen and log_ keeps its earlier text.
        log_ = messages([&] {
            read_lightweight_section_view(view_, view_slot_, slots(), &block_.num_ents, section_);
        });
    }

    // The values of every row of the view's slot with the name, in order.
    Rows rows(const char* name)
    {
        Rows out;
        const GCO_Attributes* list = slot(view_slot_).attributes;
        // The null test on list covers a view without rows, for which the result is empty. Rows
        // that share a name are kept apart, so the size of the result is the number of rows
        // written.
        for (int r = 0; list != nullptr && r < list->count; ++r) {
            const GCO_Attribute& row = list->rows[r];
            if (std::string(row.name) != name) continue;
            EXPECT_EQ(row.unknown, ATTR_UNKNOWN) << name;
            std::vector<double> v;
            // Values are taken as doubles whatever the row's code, so this fits only names whose
            // rows hold doubles.
            for (int k = 0; k < row.nvalues; ++k) v.push_back(row.values[k].d);
            out.push_back(v);
        }
        return out;
    }
    int row_code(const char* name)
    {
        const GCO_Attributes* list = slot(view_slot_).attributes;
        // The first row with the name decides, and -1 stands for no such row. The codes of further
        // rows with the same name are not looked at.
        for (int r = 0; list != nullptr && r < list->count; ++r)
            if (std::string(list->rows[r].name) == name) return list->rows[r].code;
        return -1;
    }
    std::vector<int> slots_of(int type, int first) const
    {
        std::vector<int> ids;
        for (int id = first; id < block_.num_ents; ++id)
            if (block_.gco_data[id].header != nullptr &&
                block_.gco_data[id].header->entity_type == type)
                ids.push_back(id);
        return ids;
    }
    // The slots appended after the view's.
    std::vector<int> entities_after_view() const
    {
        // Starts one past the view, so the view is left out once it is counted. While num_ents
        // still equals view_slot_ the loop does not run and the result is empty.
        std::vector<int> ids;
        for (int id = view_slot_ + 1; id < block_.num_ents; ++id)
            if (block_.gco_data[id].header != nullptr) ids.push_back(id);
        return ids;
    }
    // Visibility of one slot as recorded for the view under test, not the general flag in the
    // slot's header.
    int state(int id) { return get_3d_view_vis_state(slots(), id, view_slot_); }

    // A test may point cube_ at another body before make_section, which then sections that body
    // and read_model reads it.
    tag_t cube_ = NULL_TAG, view_ = NULL_TAG;
    NXOpen::Annotations::LightweightSection* section_ = nullptr;
    int cube_slot_ = -1;
    std::string log_;
};

void expect_row(const std::vector<double>& row, std::vector<double> expected, const char* what)
{
    // The sizes must agree before the loop indexes expected. ASSERT returns from this helper only,
    // so the calling test goes on to its next check.
    ASSERT_EQ(row.size(), expected.size()) << what;
    for (std::size_t k = 0; k < row.size(); ++k) EXPECT_NEAR(row[k], expected[k], 1e-9) << what;
}

TEST_F(Lightweight_Sections_Test, TheClipPlaneRowsByKindTwiceForAClippedPlaneOnceOtherwise)
{
    struct Case {
        // The number of origin rows, and equally of normal rows, is pairs. All pairs of a case
        // must be alike, so one origin and one normal describe them.
        const char* what;
        int type, clip_type;
        double thickness;
        int pairs;
        std::vector<double> origin, normal;
    } cases[] = {
        {"one plane, clipped",
         Builder::TypeOnePlane,
         Builder::ClipTypeClip,
         0,
         2,
         {50, 50, 50},
         {0, 0, 1}},
        {"one plane, slice",
         Builder::TypeOnePlane,
         Builder::ClipTypeSlice,
         0,
         1,
         {50, 50, 50},
         {0, 0, 1}},
        // The slab's normal is reversed; a slice type has no effect on it.
        {"two planes",
         Builder::TypeTwoParallel,
         Builder::ClipTypeClip,
         10,
         1,
         {50, 50, 50},
         {0, 0, -1}},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with an empty block. Otherwise rows and slots of the case before could
        // be counted again.
        fresh_block();
        // The section is created in the first case and edited in later ones, because its name must
        // stay the one that the view is looked up by.
        if (k++ == 0)
            make_section([&](Builder* b) {
                b->SetType(c.type);
                b->SetClipType(c.clip_type);
                b->SetPlaneThickness(c.thickness);
            });
        else {
            Builder* b = sections()->CreateLightweightSectionBuilder(section_);
            b->SetType(c.type);
            b->SetClipType(c.clip_type);
            b->SetPlaneThickness(c.thickness);
            b->Commit();
            b->Destroy();
        }
        read_model();
        run();
        const Rows org = rows(GCO_VIEW_CLIP_PLANE_ORG), norm = rows(GCO_VIEW_CLIP_PLANE_NORM);
        ASSERT_EQ(static_cast<int>(org.size()), c.pairs);
        ASSERT_EQ(static_cast<int>(norm.size()), c.pairs);
        for (int p = 0; p < c.pairs; ++p) {
            // For the slab the origin stays at the builder's z = 50 although its normal is turned
            // to -z. It does not move to the far plane at z = 40.
            expect_row(org[p], c.origin, "origin");
            expect_row(norm[p], c.normal, "normal");
        }
        EXPECT_EQ(row_code(GCO_VIEW_CLIP_PLANE_ORG), GCO_ATTR_VIEW_VECTOR_CODE);
        EXPECT_EQ(slot(view_slot_).tg_id, VIEW_3D_SECTION_TG_ID);
    }
}

TEST_F(Lightweight_Sections_Test, TheClipOriginMovesAlongTheStoredNormalByTheAdjustment)
{
    struct Case {
        // The expected z is 50 plus the offset in model units times the z of the stored normal.
        // For the inch model that is 50 + 25.4 / 25.4 = 51, and for the slab 50 - 2 = 48.
        const char* what;
        int type;
        double offset_mm, unit_factor;
        double z; // of every CLIP_PLANE_ORG row
    } cases[] = {
        {"2 mm, one plane", Builder::TypeOnePlane, 2, 1, 52},
        {"1e-6 mm is none", Builder::TypeOnePlane, 1e-6, 1, 50},
        {"25.4 mm in an inch model", Builder::TypeOnePlane, 25.4, 25.4, 51},
        // The slab's stored normal is the reversed one: the origin moves against the builder's.
        {"2 mm, two planes", Builder::TypeTwoParallel, 2, 1, 48},
    };
    // The thickness is set while the section is still one plane. It is there for the last case,
    // which changes nothing but the type.
    make_section([](Builder* b) { b->SetPlaneThickness(10); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_block();
        Builder* b = sections()->CreateLightweightSectionBuilder(section_);
        b->SetType(c.type);
        b->Commit();
        b->Destroy();
        // Both settings are needed: the flag turns the adjustment on and the offset gives its
        // length in millimetres.
        addin_options.view.xsec_org_adjust = 1;
        addin_options.view.xsec_org_offset = c.offset_mm;
        part_units_factor = c.unit_factor;
        read_model();
        run();
        const Rows org = rows(GCO_VIEW_CLIP_PLANE_ORG);
        ASSERT_FALSE(org.empty());
        // The loop covers both rows of a clipped plane, so an adjustment applied to the first
        // alone would fail. The tolerance of 1e-9 is also fine enough to notice a shift by the
        // 1e-6 case's offset.
        for (const std::vector<double>& r : org) expect_row(r, {50, 50, c.z}, "origin");
    }
}

TEST_F(Lightweight_Sections_Test, ASlabThinnerThanTheFloorIsTheMinimumSlabInModelUnits)
{
    struct Case {
        // The floor is 0.2 mm, converted by the unit factor: 0.2 / 25.4 = 0.007874 in the inch
        // model. Both thin cases start below it, and 12.5 is above it and passes unchanged.
        double thickness, unit_factor;
        const char* line;
    } cases[] = {
        {0.005, 1, "PlaneThickness 0.200000 \n"},
        {0.005, 25.4, "PlaneThickness 0.007874 \n"},
        {12.5, 1, "PlaneThickness 12.500000 \n"},
    };
    make_section([](Builder* b) { b->SetType(Builder::TypeTwoParallel); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        fresh_block();
        Builder* b = sections()->CreateLightweightSectionBuilder(section_);
        b->SetPlaneThickness(c.thickness);
        b->Commit();
        b->Destroy();
        part_units_factor = c.unit_factor;
        read_model();
        // Each run replaces log_, so the check after the loop sees the last case: 50 - 12.5 = 37.5
        // along z.
        run();
        EXPECT_TRUE(has(log_, c.line)) << log_;
    }
    // The far origin lies the floored thickness against the builder's normal.
    EXPECT_TRUE(has(log_, "INFO : LightweightSection (at thickness 12.500000) Origin = "
                          "(50.000000 50.000000 37.500000)"))
        << log_;
}

TEST_F(Lightweight_Sections_Test, TheShowCapSettingOverridesTheSectionsFlag)
{
    struct Case {
        // The two fixed settings are tried with the flag on and off, and the result must not
        // follow the flag. With the checkbox setting, shown equals the flag.
        int setting;
        bool flag;
        int shown;
    } cases[] = {
        {SHOW_CAP_ALWAYS, false, 1}, {SHOW_CAP_ALWAYS, true, 1},   {SHOW_CAP_NEVER, true, 0},
        {SHOW_CAP_NEVER, false, 0},  {SHOW_CAP_CHECKBOX, true, 1}, {SHOW_CAP_CHECKBOX, false, 0},
    };
    make_section([](Builder*) {});
    for (const Case& c : cases) {
        // Packs both inputs into one trace number: the last digit is the flag, the digits before
        // it the setting.
        SCOPED_TRACE(c.setting * 10 + c.flag);
        fresh_block();
        Builder* b = sections()->CreateLightweightSectionBuilder(section_);
        b->SetShowCap(c.flag);
        b->Commit();
        b->Destroy();
        addin_options.view.show_cap = c.setting;
        read_model();
        run();
        // The first message must still report the section's own flag. The override shows up only
        // in the second message, so the two together tell a wrong read from a wrong choice.
        EXPECT_TRUE(has(log_, "INFO : g_showCap = " + std::to_string(c.setting) +
                                  ", CapShown read = " + std::to_string(c.flag ? 1 : 0) + "\n"))
            << log_;
        EXPECT_TRUE(has(log_, "INFO : CapShown set = " + std::to_string(c.shown) + "\n")) << log_;
    }
}

TEST_F(Lightweight_Sections_Test, ACutPlaneShownGetsItsDatumPlanesCornersAndOrigin)
{
    make_section([](Builder*) {});
    read_model();
    run();
    const Rows corners = rows(GCO_ATTR_SECTION_PLANE_CORNERS_NAME);
    ASSERT_EQ(corners.size(), 1u);
    // Four points of three coordinates each, stored one after another in a single row.
    ASSERT_EQ(corners[0].size(), 12u);
    EXPECT_EQ(row_code(GCO_ATTR_SECTION_PLANE_CORNERS_NAME), 201612016);
    // Four corners of a square in the plane z = 50 about the section's origin.
    double r0 = -1;
    for (int k = 0; k < 4; ++k) {
        const double* p = corners[0].data() + 3 * k;
        EXPECT_NEAR(p[2], 50, 1e-9) << k;
        const double r = std::hypot(p[0] - 50, p[1] - 50);
        // The first corner's distance becomes the reference for the other three. The size of the
        // datum plane is left open; only equal distances and a size above zero are required.
        if (r0 < 0) r0 = r;
        EXPECT_NEAR(r, r0, 1e-9) << k;
    }
    EXPECT_GT(r0, 0);
    const Rows origin = rows(GCO_ATTR_SECTION_PLANE_ORIGIN_NAME);
    ASSERT_EQ(origin.size(), 1u);
    expect_row(origin[0], {50, 50, 50}, "datum origin");
    EXPECT_EQ(row_code(GCO_ATTR_SECTION_PLANE_ORIGIN_NAME), GCO_ATTR_SECTION_PLANE_ORIGIN_CODE);
}

TEST_F(Lightweight_Sections_Test, NoCornersWithTheClipHiddenOrForABox)
{
    // Covers the hidden clip alone. The missing corners of a box are checked together with its
    // clip pair in the box test.
    make_section([](Builder* b) { b->SetShowClip(false); });
    read_model();
    run();
    EXPECT_TRUE(rows(GCO_ATTR_SECTION_PLANE_CORNERS_NAME).empty());
    EXPECT_TRUE(rows(GCO_ATTR_SECTION_PLANE_ORIGIN_NAME).empty());
    EXPECT_TRUE(rows(GCO_ATTR_SECTION_EXTENTS_NAME).empty()); // curves read, extents not asked
}

// A box of the planes X at x = 10 (normal -x, 20 deep), Y at y = 40 (+y, 30), Z at z = 60 (+z,
// 40), the clip shown.
void make_box(Builder* b)
{
    b->SetType(Builder::TypeBox);
    const struct {
        NXOpen::Point3d origin;
        NXOpen::Vector3d normal;
        double thickness;
    } planes[3] = {
        {{10, 0, 0}, {-1, 0, 0}, 20}, {{0, 40, 0}, {0, 1, 0}, 30}, {{0, 0, 60}, {0, 0, 1}, 40}};
    for (int axis = 1; axis <= 3; ++axis) {
        // Origin, normal and thickness apply to the active plane, so the plane must be chosen
        // before the three setters. Axes count from 1 and the table from 0, hence axis - 1 below.
        b->SetActivePlane(axis, NX_SECTION_NEAR_PLANE);
        b->SetOrigin(planes[axis - 1].origin);
        b->SetNormal(planes[axis - 1].normal);
        b->SetPlaneThickness(planes[axis - 1].thickness);
    }
    // The loop ends on Z, and this makes X the active plane again before the builder is committed.
    b->SetActivePlane(1, NX_SECTION_NEAR_PLANE);
}

TEST_F(Lightweight_Sections_Test, ABoxGivesOnePairTheZPlanesOriginAndReversedNormal)
{
    make_section(make_box);
    read_model();
    run();
    const Rows org = rows(GCO_VIEW_CLIP_PLANE_ORG), norm = rows(GCO_VIEW_CLIP_PLANE_NORM);
    ASSERT_EQ(org.size(), 1u);
    ASSERT_EQ(norm.size(), 1u);
    // The origin is Z's own (0, 0, 60), without the x = 10 or y = 40 of the other planes. Its
    // builder normal +z is stored as -z, as for a slab.
    expect_row(org[0], {0, 0, 60}, "Z origin");
    expect_row(norm[0], {0, 0, -1}, "Z normal reversed");
    EXPECT_TRUE(rows(GCO_ATTR_SECTION_PLANE_CORNERS_NAME).empty());
    EXPECT_TRUE(rows(GCO_ATTR_SECTION_EXTENTS_NAME).empty());
    EXPECT_EQ(slot(view_slot_).tg_id, VIEW_3D_SECTION_TG_ID);
}

TEST_F(Lightweight_Sections_Test, TheSectionCurvesAreShownInTheViewWithTheirExtents)
{
    make_section([](Builder*) {});
    read_model();
    run();
    // The cube cut at z = 50: its four edges there, after the committed view.
    const std::vector<int> curves = entities_after_view();
    ASSERT_EQ(curves.size(), 4u) << log_;
    // One for the view, which the reader has counted by now, and four for the curves.
    EXPECT_EQ(block_.num_ents, view_slot_ + 5);
    for (const int id : curves) {
        EXPECT_EQ(slot(id).header->visible, 'y') << id;
        EXPECT_EQ(state(id), VIEW_VIS_VIEW_DEPENDENT) << id;
    }
    const Rows extents = rows(GCO_ATTR_SECTION_EXTENTS_NAME);
    ASSERT_EQ(extents.size(), 1u);
    // Minimum x, y, z first, then maximum x, y, z. The curves lie in one plane, so both z values
    // are 50.
    expect_row(extents[0], {0, 0, 50, 100, 100, 50}, "extents");
    EXPECT_EQ(row_code(GCO_ATTR_SECTION_EXTENTS_NAME), GCO_ATTR_SECTION_EXTENTS_CODE);
    EXPECT_TRUE(has(log_, "INFO : there are 4 lightweight section curves for view 'LWS'")) << log_;
}

TEST_F(Lightweight_Sections_Test, AFullBlockTakesNoMoreCurves)
{
    make_section([](Builder*) {});
    read_model();
    // Lowered after read_model, so the cube and the view are in place and only the curves meet the
    // limit. Of the four curves one fits and three are refused, each with its own message.
    nx_reader_state.initial_capacity = view_slot_ + 2; // the view and one curve
    run();
    EXPECT_EQ(block_.num_ents, view_slot_ + 2);
    EXPECT_EQ(entities_after_view().size(), 1u);
    EXPECT_EQ(occurrences(log_, "ERROR : No room in the entity block for "
                                "read_lightweight_section_view (view gco id " +
                                    std::to_string(view_slot_) + ")"),
              3)
        << log_;
    EXPECT_NE(run_status.read_status, 0);
}

TEST_F(Lightweight_Sections_Test, TheSolidsVisibleInTheViewAreTheTargetsWithTheirGcoIds)
{
    // Not among the section's objects either, yet counted as a target: what decides is being
    // visible in the view.
    const tag_t other = cube(200, 0, 0, 10, 10, 10); // visible, never read into the model
    make_section([](Builder*) {});
    read_model();
    run();
    EXPECT_TRUE(has(log_, "INFO :No. of Target bodies before section Cut = 2\n")) << log_;
    // Exactly one listed body has the cube's slot. The line expected next ends right after the
    // null prototype tag, so the other cube must be listed without a gco id.
    EXPECT_EQ(occurrences(log_, " (gco id " + std::to_string(cube_slot_) + ")\n"), 1) << log_;
    EXPECT_TRUE(has(log_, ": " + std::to_string(other) + "," + std::to_string(NULL_TAG) + "\n"))
        << log_;
    // Trimming off: nothing hidden.
    for (int id = 0; id < view_slot_; ++id) EXPECT_EQ(state(id), VIEW_VIS_NO_STATE) << id;
}

TEST_F(Lightweight_Sections_Test, TheExtentsTakeMinimaFromFirstLimitsAndMaximaFromSecondLimits)
{
    // The section's curves in the kernel's order: (0,100)-(0,0), (0,0)-(100,0), (100,0)-(100,100),
    // (100,100)-(0,100), all at z = 50.
    struct Case {
        const char* what;
        // In a fault, the number after @ is the call that fails, and a trailing + extends it to
        // the calls after that. Counts run per function: a curve that fails to start never asks
        // its limits, so in the second case the first limits call belongs to the second curve.
        const char* faults;
        std::vector<double> extents; // empty: none
    } cases[] = {
        {"the first fails to start: from the other three",
         "UF_EVAL_initialize=ifail:1@1",
         {0, 0, 50, 100, 100, 50}},
        // The last two alone: starts (100,0) and (100,100), ends (100,100) and (0,100); both
        // ends of each would give a minimum x of 0.
        {"the first two fail, at their start and their limits",
         "UF_EVAL_initialize=ifail:1@1;UF_EVAL_ask_limits=ifail:1@1",
         {100, 0, 50, 100, 100, 50}},
        {"the first fails at its second point, the second at its start",
         "UF_EVAL_evaluate=ifail:1@2;UF_EVAL_initialize=ifail:1@2",
         {100, 0, 50, 100, 100, 50}},
        {"all fail: no extents", "UF_EVAL_initialize=ifail:1@1+", {}},
    };
    make_section([](Builder*) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_block();
        read_model();
        // Set after read_model, so reading the cube cannot use up the counted calls.
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        run();
        nx_clear_faults();
        EXPECT_EQ(entities_after_view().size(), 4u); // every curve stored all the same
        const Rows extents = rows(GCO_ATTR_SECTION_EXTENTS_NAME);
        if (c.extents.empty()) {
            EXPECT_TRUE(extents.empty());
            EXPECT_FALSE(has(log_, "diagDist")) << log_;
            continue;
        }
        ASSERT_EQ(extents.size(), 1u);
        // In the third case the first curve has already given its start (0,100) when its end
        // fails. A minimum x of 100 shows that this start is dropped too, so a curve counts with
        // both points or not at all.
        expect_row(extents[0], c.extents, "extents");
    }
}

// A section curve NX cannot give the display of is not read: the others are, and the read
// says the view shows less than NX does.
TEST_F(Lightweight_Sections_Test, ACurveThatCannotBeReadIsLeftOutAndTheReadSaysSo)
{
    make_section([](Builder*) {});
    read_model();
    // Cleared so that the failure found below can only come from this run, and cleared again at
    // the end so that it does not carry over.
    run_status.read_status = 0;
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_display_properties=ifail:1@1"), 0);
    run();
    nx_clear_faults();
    EXPECT_EQ(entities_after_view().size(), 3u);
    EXPECT_TRUE(has(log_, "ERROR : section curve ")) << log_;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    run_status.read_status = 0;
}

TEST_F(Lightweight_Sections_Test, AnNxExceptionReachesTheCallerWithWhatWasAddedKept)
{
    make_section([](Builder*) {});
    read_model();
    // The second plane query throws: the first clip pair is on the view already.
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::LightweightSectionBuilder::GetPlaneThickness="
                               "ifail:947002@1"),
              0);
    // The section becomes a slab while the fault is already set. These calls set the thickness and
    // do not get it, so the fault is still waiting when run asks for it.
    Builder* b = sections()->CreateLightweightSectionBuilder(section_);
    b->SetType(Builder::TypeTwoParallel);
    b->SetPlaneThickness(10);
    b->Commit();
    b->Destroy();
    // Stays 0 if nothing is thrown, which fails the check on the code below.
    int code = 0;
    try {
        run();
    } catch (const NXOpen::NXException& e) {
        code = e.ErrorCode();
    }
    nx_clear_faults();
    EXPECT_EQ(code, 947002);
    // The mark as a section view is set before the thickness is asked for, so it survives the
    // exception.
    EXPECT_EQ(slot(view_slot_).tg_id, VIEW_3D_SECTION_TG_ID);
    EXPECT_TRUE(rows(GCO_VIEW_CLIP_PLANE_ORG).empty()); // a slab's pair comes at the end
}

TEST_F(Lightweight_Sections_Test, AFailingViewQueryEndsOrSkipsTheTargetSearch)
{
    struct Case {
        const char* what;
        const char* faults;
        const char* line;
    } cases[] = {
        {"the cycle fails", "UF_VIEW_cycle_objects=ifail:947002@1",
         "ERROR : UF_VIEW_cycle_objects (Visible) - "},
        // The first type query is the debug listing's of the objects to section.
        {"the cube's type unknown", "UF_OBJ_ask_type_and_subtype=ifail:947002@2",
         "ERROR : UF_OBJ_ask_type_and_subtype for view visible bodies - "},
    };
    make_section([](Builder*) {});
    // With trimming on, a found target would lead to a cut. The absence of one below therefore
    // comes from the empty target list and not from the setting.
    addin_options.view.trim_section_bodies = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_block();
        read_model();
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        run();
        nx_clear_faults();
        EXPECT_TRUE(has(log_, c.line)) << log_;
        EXPECT_TRUE(has(log_, "INFO :No. of Target bodies before section Cut = 0\n")) << log_;
        // No target: no cut asked for, the pair from the plane walk and the closing one.
        EXPECT_EQ(rows(GCO_VIEW_CLIP_PLANE_ORG).size(), 2u);
        EXPECT_FALSE(has(log_, "blanking solids")) << log_;
    }
}

TEST_F(Lightweight_Sections_Test, AComponentsBodyIsFoundByItsPrototypesBrep)
{
    // a.prt holds b.prt's block as a component; the block's prototype is read into the model.
    const std::string solid = nx_test::block_solid_record(path("shape.prt"));
    ASSERT_FALSE(solid.empty());
    nx_test::write_text(path("b.prt"), nx_test::part_file("b", 2, {solid}));
    nx_test::write_text(
        path("a.prt"),
        nx_test::part_file(
            "a", 2, {nx_test::component(1, "b.prt", "", "B", "100,20,0", "1,0,0,0,1,0,0,0,1")}));
    tag_t assembly = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &assembly, &status), 0);
    tag_t occurrence = NULL_TAG;
    // Opening the assembly gives solids that may be prototypes or occurrences; the test needs the
    // occurrence, which is what the view shows.
    for (const tag_t t : nx_test::objects_of_type(assembly, UF_solid_type))
        if (UF_ASSEM_is_occurrence(t)) occurrence = t;
    ASSERT_NE(occurrence, NULL_TAG);
    // read_model reads cube_, so the model receives the prototype's B-rep and not the occurrence.
    cube_ = UF_ASSEM_ask_prototype_of_occ(occurrence);
    // Clears the object that make_section added. The single target below is thus found through the
    // view and not through the section's list.
    make_section([](Builder* b) { b->ObjectsToSection()->Clear(); });
    read_model();
    run();
    EXPECT_TRUE(has(log_, "INFO :No. of Target bodies before section Cut = 1\n")) << log_;
    // The line pairs the occurrence with its prototype. Only the prototype was read, so the slot
    // can be found only by way of that second tag.
    EXPECT_TRUE(has(log_, ": " + std::to_string(occurrence) + "," + std::to_string(cube_) +
                              " (gco id " + std::to_string(cube_slot_) + ")\n"))
        << log_;
}

TEST_F(Lightweight_Sections_Test, NoSectionAddsNothing)
{
    make_section([](Builder*) {});
    read_model();
    // Dropped after read_model, so the view's slot is ready and the null section is the only
    // difference from a normal run.
    section_ = nullptr;
    // The unchanged count also means that the view's own slot is not committed.
    const int count = block_.num_ents;
    run();
    EXPECT_EQ(block_.num_ents, count);
    EXPECT_EQ(slot(view_slot_).attributes, nullptr);
    EXPECT_NE(slot(view_slot_).tg_id, VIEW_3D_SECTION_TG_ID);
}

// With trim_section_bodies: a second cube, blanked so that the view does not show it, is read
// into the model before the section's view: a B-rep solid that is no target.
class Lightweight_Trim_Test : public Lightweight_Sections_Test {
protected:
    void SetUp() override
    {
        // The base resets the options, so trim_section_bodies must be set after this call. It also
        // creates cube_, which enters the block later, in read_model.
        Lightweight_Sections_Test::SetUp();
        hidden_cube_ = cube(300, 0, 0, 10, 10, 10);
        // Blanked before the section is made, so the view does not show the body and it cannot
        // become a target.
        ASSERT_EQ(UF_OBJ_set_blank_status(hidden_cube_, UF_OBJ_BLANKED), 0);
        int merge = 0;
        ASSERT_EQ(
            RD_ps_solid_UG(hidden_cube_, 0, slots(), block_.max_ents, &block_.num_ents, &merge, 0),
            0);
        // Only the hidden cube has been read so far, so the B-rep found is its own.
        for (int id = 0; id < block_.num_ents; ++id)
            if (slot(id).header != nullptr && slot(id).header->entity_type == GCO_BREP)
                hidden_slot_ = id;
        ASSERT_GE(hidden_slot_, 0);
        addin_options.view.trim_section_bodies = 1;
    }
    tag_t hidden_cube_ = NULL_TAG;
    int hidden_slot_ = -1;
};

TEST_F(Lightweight_Trim_Test, ABoxThatCutsNothingGivesOnePairAndHidesNothing)
{
    make_section([](Builder* b) {
        make_box(b);
        for (int axis = 1; axis <= 3; ++axis) { // the box moved far off the cube
            b->SetActivePlane(axis, NX_SECTION_NEAR_PLANE);
            // Returns the origin of the plane made active just above, so each plane moves by 1000
            // from its own place. Z goes from (0, 0, 60) to (1000, 0, 60).
            NXOpen::Point3d o = b->GetOrigin();
            o.X += 1000;
            b->SetOrigin(o);
        }
        b->SetActivePlane(1, NX_SECTION_NEAR_PLANE);
    });
    read_model();
    run();
    const Rows org = rows(GCO_VIEW_CLIP_PLANE_ORG), norm = rows(GCO_VIEW_CLIP_PLANE_NORM);
    ASSERT_EQ(org.size(), 1u);
    expect_row(org[0], {1000, 0, 60}, "Z origin");
    expect_row(norm[0], {0, 0, -1}, "Z normal reversed");
    EXPECT_FALSE(has(log_, "blanking solids")) << log_;
    // A B-rep before the view is hidden only when a cut takes place, and here the box misses the
    // cube.
    EXPECT_EQ(state(hidden_slot_), VIEW_VIS_NO_STATE);
}

TEST_F(Lightweight_Trim_Test, AFullCutHidesTheSolidsItReplacesButTheTargets)
{
    struct Case {
        const char* what;
        bool box;
    } cases[] = {{"one plane", false}, {"a box", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // True in the first round alone. The second round edits the same section into a box.
        if (section_ == nullptr)
            make_section([&](Builder* b) {
                if (c.box) make_box(b);
            });
        else {
            Builder* b = sections()->CreateLightweightSectionBuilder(section_);
            make_box(b);
            b->Commit();
            b->Destroy();
            // This also drops the hidden cube that SetUp had read. It is read again before
            // read_model, so that it lies before the cube and the view as in the first round.
            fresh_block();
            int merge = 0;
            ASSERT_EQ(RD_ps_solid_UG(hidden_cube_, 0, slots(), block_.max_ents, &block_.num_ents,
                                     &merge, 0),
                      0);
            // The block is fresh, so the first B-rep is the hidden cube's. The search has no upper
            // bound and relies on the read above having succeeded.
            hidden_slot_ = 0;
            while (slot(hidden_slot_).header->entity_type != GCO_BREP) ++hidden_slot_;
        }
        addin_options.view.show_cap = SHOW_CAP_ALWAYS;
        read_model();
        run();
        EXPECT_FALSE(entities_after_view().empty()) << log_;
        EXPECT_TRUE(has(log_, "INFO : blanking solids in view 'LWS'\n")) << log_;
        EXPECT_EQ(state(hidden_slot_), VIEW_VIS_HIDDEN);
        // The trailing space ends the number, so slot 1 would not match a message about slot 12.
        // With the cap shown, the target must not be reported as blanked although the other solid
        // is.
        EXPECT_FALSE(has(log_, "INFO : blanking solid gco id " + std::to_string(cube_slot_) + " "))
            << log_;
    }
}

TEST_F(Lightweight_Trim_Test, WithTheCapHiddenEverySolidBeforeTheViewIsHiddenTargetsIncluded)
{
    make_section([](Builder*) {});
    // This setting is what separates this test from the one before: the target is now hidden as
    // well.
    addin_options.view.show_cap = SHOW_CAP_NEVER;
    read_model();
    run();
    EXPECT_EQ(state(hidden_slot_), VIEW_VIS_HIDDEN);
    EXPECT_EQ(state(cube_slot_), VIEW_VIS_HIDDEN);
    EXPECT_TRUE(has(log_, "INFO : blanking solid gco id " + std::to_string(cube_slot_) + " (Tag " +
                              std::to_string(cube_) + ")\n"))
        << log_;
    EXPECT_EQ(rows(GCO_VIEW_CLIP_PLANE_ORG).size(), 1u); // the plane walk's alone
}

TEST_F(Lightweight_Trim_Test, APlaneThatLeavesNothingWithTheCapShownGivesAnUnadjustedPair)
{
    // The cube lies wholly on the normal's side of z = -500: nothing is kept.
    make_section([](Builder* b) { b->SetOrigin({50, 50, -500}); });
    // With the cap shown, a cut that keeps nothing adds a second pair after the plane walk's.
    addin_options.view.show_cap = SHOW_CAP_ALWAYS;
    addin_options.view.xsec_org_adjust = 1;
    addin_options.view.xsec_org_offset = 2;
    read_model();
    run();
    const Rows org = rows(GCO_VIEW_CLIP_PLANE_ORG);
    ASSERT_EQ(org.size(), 2u) << log_;
    // The offset of 2 along +z gives -500 + 2 = -498 for the first pair. The pair added after the
    // cut ignores the adjustment, so the order of the two rows matters here.
    expect_row(org[0], {50, 50, -498}, "the plane walk's, adjusted");
    expect_row(org[1], {50, 50, -500}, "after the cut, as the builder gave it");
    EXPECT_FALSE(has(log_, "blanking solids")) << log_;
}

TEST_F(Lightweight_Trim_Test, TheCutFacesTakeTheCapColourMappedFromItsPackedValue)
{
    make_section([](Builder* b) { b->SetCapColor({1, 0, 0}); });
    addin_options.view.show_cap = SHOW_CAP_ALWAYS;
    read_model();
    // Drops the calls logged while the part and the model were set up, so colours set there are
    // not counted.
    nx_journal_clear();
    run();
    int red = -1;
    // The expected colour comes from the same mapping, so the test does not depend on a particular
    // NX colour number. 16711680 is 255 * 65536, full red with no green or blue.
    map_catia_colour(SECTION_CAP_COLOUR_KIND, 16711680, &red);
    // Pure red packs to 16711680; its NX colour is what the cut faces are set to.
    EXPECT_NE(red, 0);
    const std::string journal = nx_journal_text();
    int capped = 0;
    // Walks through the colour calls one by one, cutting each from its name to the end of its
    // line. Searching on from at + 1 keeps the loop from finding the same call again.
    for (std::size_t at = journal.find("UF_OBJ_set_color("); at != std::string::npos;
         at = journal.find("UF_OBJ_set_color(", at + 1)) {
        const std::string line = journal.substr(at, journal.find('\n', at) - at);
        // The closing bracket is part of the match, so a colour whose number merely begins with
        // the same digits is not counted.
        if (has(line, "color=" + std::to_string(red) + ")")) ++capped;
    }
    EXPECT_GT(capped, 0) << journal.substr(0, 2000);
}

} // namespace
