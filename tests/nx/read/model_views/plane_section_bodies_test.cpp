// A one- or two-plane section's targets cut at the plane in the NX part and read back: the half
// opposite the normal (or the slab behind the plane) as a B-rep tagged "<view>_<gco id>", with
// its section solid row and shown, the target hidden and the view's clip plane rows removed;
// the adjustment, the thin slab, the trim-first mode, keep_trim_bodies, the cap hidden, a plane
// that misses, a failing datum plane and a full block; the part as it was after every cut.
#include "tests/nx/read/model_views/section_bodies_fixture.h"

#include <cstdlib>
#include <sstream>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "nx/read/display_props.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_forms.h"

namespace {

using namespace section_bodies_test;

constexpr const char* OTHER_ROW = "CAPTURES_ZOOM"; // a row of the same code that stays

class Plane_Section_Test : public Section_Bodies_Test {
protected:
    void SetUp() override
    {
        Section_Bodies_Test::SetUp();
        const double o[3] = {50, 50, 50}, n[3] = {0, 0, 1}, z[1] = {1};
        for (const char* name : {GCO_VIEW_CLIP_PLANE_ORG, GCO_VIEW_CLIP_PLANE_NORM})
            ASSERT_EQ(add_named_double_array_attribute(slots(), view_slot_,
                                                       GCO_ATTR_VIEW_VECTOR_CODE, name, 3,
                                                       name == GCO_VIEW_CLIP_PLANE_ORG ? o : n),
                      0);
        ASSERT_EQ(add_named_double_array_attribute(slots(), view_slot_, GCO_ATTR_VIEW_VECTOR_CODE,
                                                   OTHER_ROW, 1, z),
                  0);
    }
    static Plane_Section plane_of(std::vector<double> o, std::vector<double> n, bool slice = false,
                                  double thickness = 0)
    {
        Plane_Section p;
        for (int k = 0; k < 3; ++k) {
            p.origin[k] = o[k];
            p.normal[k] = n[k];
        }
        p.slice = slice;
        p.thickness = thickness;
        return p;
    }
    int run(const Plane_Section& plane, const Section_Targets& t)
    {
        int result = -99;
        testing::internal::CaptureStdout();
        nx_journal_clear();
        log_ = messages([&] { result = create_body_rep_of_plane_section(view(), plane, t); });
        journal_ = nx_journal_text();
        out_ = testing::internal::GetCapturedStdout();
        return result;
    }
    bool clip_rows_kept()
    {
        return has_row(view_slot_, GCO_ATTR_VIEW_VECTOR_CODE, GCO_VIEW_CLIP_PLANE_ORG) &&
               has_row(view_slot_, GCO_ATTR_VIEW_VECTOR_CODE, GCO_VIEW_CLIP_PLANE_NORM);
    }
    std::vector<int32_t> section_row(int id)
    {
        int row = -1;
        if (find_attribute(slots(), id, SECTION_VIEW_SOLID_CODE, &row) != 0) return {};
        int32_t v[8];
        int n = 8;
        get_int_attribute_values(slots(), id, row, &n, v);
        return std::vector<int32_t>(v, v + n);
    }
    std::string log_, out_, journal_;
};

struct Cut_Case {
    const char* name;
    Plane_Section plane;
    int adjust;    // xsec_org_adjust on with this offset (mm); 0 off
    double lo, hi; // the piece's extent along z
};

// The half opposite the normal; the slab behind the plane (10 thick; a thickness not above 0.001
// gives 0.4); the adjustment a cutting at O - aN, its one-plane slice 2a behind O.
TEST_F(Plane_Section_Test, ThePieceOppositeTheNormalIsReadTaggedAndShown)
{
    const std::vector<Cut_Case> cases = {
        {"middle", plane_of({50, 50, 50}, {0, 0, 1}), 0, 0, 50},
        {"middle, normal down", plane_of({50, 50, 50}, {0, 0, -1}), 0, 50, 100},
        {"slab 10", plane_of({50, 50, 50}, {0, 0, 1}, true, 10), 0, 40, 50},
        {"thin slab", plane_of({50, 50, 50}, {0, 0, 1}, true, 0.0005), 0, 49.6, 50},
        {"adjusted", plane_of({50, 50, 50}, {0, 0, 1}), 2, 0, 48},
        {"adjusted slice", plane_of({50, 50, 50}, {0, 0, 1}, true, 0), 2, 46, 48},
    };
    for (const Cut_Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addin_options.view.xsec_org_adjust = c.adjust != 0 ? 1 : 0;
        addin_options.view.xsec_org_offset = c.adjust;
        const auto before = part_objects();
        ASSERT_EQ(run(c.plane, targets()), 0);
        const std::vector<int> breps = new_breps();
        ASSERT_EQ(breps.size(), 1u) << log_;
        const int b = breps[0];
        expect_box(extents_of(b), {0, 0, c.lo}, {100, 100, c.hi});
        EXPECT_NEAR(box_volume(b), 10000 * (c.hi - c.lo), 1e-3);
        EXPECT_EQ(text_of(b, TAG_CODE), std::string(VIEW_NAME) + "_" + std::to_string(b));
        EXPECT_EQ(section_row(b),
                  (std::vector<int32_t>{view_slot_, static_cast<int32_t>(VIEW_TAG), 1}));
        EXPECT_EQ(vis_state(b), VIEW_VIS_VIEW_DEPENDENT);
        EXPECT_EQ(vis_state(cube_), VIEW_VIS_HIDDEN);
        EXPECT_FALSE(clip_rows_kept());
        EXPECT_TRUE(has_row(view_slot_, GCO_ATTR_VIEW_VECTOR_CODE, OTHER_ROW));
        EXPECT_EQ(part_objects(), before);
    }
}

// The middle cut's one cut face: named, capped; the other five keep the cube's colour.
TEST_F(Plane_Section_Test, OnlyTheFaceOnTheMainPlaneIsNamedAndCapped)
{
    const int cube_rgb = colour_of(faces_of(cube_)[0]);
    ASSERT_EQ(run(plane_of({50, 50, 50}, {0, 0, 1}), targets()), 0);
    ASSERT_EQ(new_breps().size(), 1u);
    const int b = new_breps()[0];
    EXPECT_EQ(named_cut_faces(b), 1);
    int capped = 0;
    for (const int f : faces_of(b)) {
        const bool cut = text_of(f, TAG_CODE).rfind("FACE_", 0) == 0;
        EXPECT_EQ(colour_of(f), cut ? ug_colour_to_rgb(CAP_COLOUR) : cube_rgb);
        capped += cut ? 1 : 0;
    }
    EXPECT_EQ(capped, 1);
}

// A plane that misses: the split keeps nothing, the trim is tried and misses too; the target
// and the view's rows as they were.
TEST_F(Plane_Section_Test, APlaneOutsideTheBodyCutsNothingAndHidesNothing)
{
    const auto before = part_objects();
    ASSERT_EQ(run(plane_of({50, 50, 150}, {0, 0, 1}), targets()), 0);
    EXPECT_TRUE(has(log_, "INFO : No splitting done - plane outside of body")) << log_;
    EXPECT_TRUE(has(log_, "INFO : Split failed - Attempt trim of body tag " +
                              std::to_string(cube_tag_) + " (1 of 1)"));
    EXPECT_TRUE(has(log_, "INFO : Failed to trim/split Body"));
    EXPECT_TRUE(new_breps().empty());
    EXPECT_EQ(vis_state(cube_), VIEW_VIS_NO_STATE);
    EXPECT_TRUE(clip_rows_kept());
    EXPECT_EQ(part_objects(), before);
}

// Trim-first mode: the trim is used and no split is tried; outside it the split is tried first.
TEST_F(Plane_Section_Test, TrimFirstModeUsesTheTrimWithoutASplit)
{
    for (const bool trim_first : {true, false}) {
        SCOPED_TRACE(trim_first);
        TearDown();
        SetUp();
        nx_reader_environment.body_try_trim = trim_first;
        ASSERT_EQ(run(plane_of({50, 50, 50}, {0, 0, 1}), targets()), 0);
        EXPECT_EQ(has(journal_, "UF_MODL_split_body("), !trim_first);
        EXPECT_EQ(has(journal_, "UF_MODL_trim_body("), trim_first);
        ASSERT_EQ(new_breps().size(), 1u);
        expect_box(extents_of(new_breps()[0]), {0, 0, 0}, {100, 100, 50});
    }
}

// keep_trim_bodies keeps a one-plane cut's target shown and the clip rows; a slab hides them all
// the same.
TEST_F(Plane_Section_Test, KeepTrimBodiesKeepsTheTargetsOfAnUnslicedCut)
{
    const struct {
        bool slice;
        bool hidden;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slice);
        TearDown();
        SetUp();
        addin_options.view.keep_trim_bodies = 1;
        ASSERT_EQ(run(plane_of({50, 50, 50}, {0, 0, 1}, c.slice, 10), targets()), 0);
        ASSERT_EQ(new_breps().size(), 1u);
        EXPECT_EQ(vis_state(cube_), c.hidden ? VIEW_VIS_HIDDEN : VIEW_VIS_NO_STATE);
        EXPECT_EQ(clip_rows_kept(), !c.hidden);
    }
}

// With the cap hidden nothing is done: no NX call, no slot, no row.
TEST_F(Plane_Section_Test, WithTheCapHiddenNothingHappens)
{
    const int count = block_.num_ents;
    ASSERT_EQ(run(plane_of({50, 50, 50}, {0, 0, 1}), targets(false)), 0);
    EXPECT_EQ(block_.num_ents, count);
    EXPECT_FALSE(has(journal_, "UF_"));
    EXPECT_EQ(vis_state(cube_), VIEW_VIS_NO_STATE);
    EXPECT_TRUE(clip_rows_kept());
}

// A datum plane that cannot be made: -1, the targets after it left, and the part taken back to
// what it was (the first target's split and plane undone).
TEST_F(Plane_Section_Test, AFailingDatumPlaneReturnsMinusOneWithThePartAsItWas)
{
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_fixed_dplane=ifail:63@2"), 0);
    int ids[2] = {cube_, cube_};
    tag_t tags[2] = {cube_tag_, cube_tag_};
    Section_Targets t = targets();
    t.gco_ids = ids;
    t.tags = tags;
    t.count = 2;
    const auto before = part_objects();
    EXPECT_EQ(run(plane_of({50, 50, 50}, {0, 0, 1}), t), -1);
    EXPECT_EQ(part_objects(), before);
    EXPECT_TRUE(NXOpen::Session::GetSession()->UndoMarkNames().empty());
    EXPECT_EQ(new_breps().size(), 1u); // the first target's piece stays read
}

// A full block: the error line, the read status, nothing appended, the target left shown.
TEST_F(Plane_Section_Test, AFullBlockEndsTheReadingWithItsErrorLine)
{
    nx_reader_state.initial_capacity = view_slot_ + 1;
    const auto before = part_objects();
    ASSERT_EQ(run(plane_of({50, 50, 50}, {0, 0, 1}), targets()), 0);
    EXPECT_TRUE(has(log_, "ERROR : No room in the entity block for "
                          "create_body_rep_of_plane_section (view gco id " +
                              std::to_string(view_slot_) + ")"));
    EXPECT_NE(run_status.read_status, 0);
    EXPECT_EQ(block_.num_ents, view_slot_ + 1);
    EXPECT_EQ(vis_state(cube_), VIEW_VIS_NO_STATE);
    EXPECT_TRUE(clip_rows_kept());
    EXPECT_EQ(part_objects(), before);
}

// A component's body reported by its own tag cannot be trimmed: nothing cut, nothing hidden.
TEST_F(Plane_Section_Test, AForeignBodyReportedByItsOwnTagIsLeftVisible)
{
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_owning_part=ifail:1@1"), 0);
    ASSERT_EQ(run(plane_of({50, 50, 50}, {0, 0, 1}), targets()), 0);
    EXPECT_TRUE(has(log_, "INFO : Body tag " + std::to_string(cube_tag_) +
                              " is not in current work part - can't trim"));
    EXPECT_TRUE(new_breps().empty());
    EXPECT_EQ(vis_state(cube_), VIEW_VIS_NO_STATE);
}

// A component's body the view reports by its occurrence: promoted into the work part and cut
// there, the piece in the assembly's coordinates; the assembly as it was.
TEST_F(Plane_Section_Test, AComponentsBodyIsPromotedAndCutInTheWorkPart)
{
    tag_t assembly = NULL_TAG, occurrence = NULL_TAG;
    int id = component_target(&assembly, &occurrence);
    ASSERT_GT(id, 0);
    const auto before = part_objects(assembly);
    Section_Targets t = targets();
    t.gco_ids = &id;
    t.tags = &occurrence;
    ASSERT_EQ(run(plane_of({95, 25, 5}, {0, 0, 1}), t), 0);
    EXPECT_TRUE(has(log_, "INFO : Promoting body tag " + std::to_string(occurrence))) << log_;
    ASSERT_EQ(new_breps().size(), 1u);
    expect_box(extents_of(new_breps()[0]), {90, 20, 0}, {100, 30, 5});
    EXPECT_EQ(vis_state(id), VIEW_VIS_HIDDEN);
    EXPECT_EQ(part_objects(assembly), before);
}

// The ways a cut falls back: a trim that fails in trim-first mode goes on to the split, a split
// that fails to the trim; a slice
// trim that fails goes on to a split at the slice plane; a piece whose mass properties cannot be
// had is not kept (and the trim tried after it meets the body already split: nothing). Each
// failure reported with its context while debugging.
TEST_F(Plane_Section_Test, FailingTrimsFallBackToSplitsAndFailingCentroidsKeepNothing)
{
    const struct {
        const char* name;
        const char* fault;
        bool trim_first;
        bool slice;
        const char* report; // "" none
        int breps;
        double lo, hi;
    } cases[] = {
        {"trim-first trim fails", "UF_MODL_trim_body=ifail:947004@1", true, false,
         "UF_MODL_trim_body failed for body tag", 1, 0, 50},
        {"slice trim fails", "UF_MODL_trim_body=ifail:947004@1", false, true,
         "UF_MODL_trim_body failed for slice body tag", 1, 40, 50},
        {"split fails", "UF_MODL_split_body=ifail:947004@1", false, false, "UF_MODL_split_body", 1,
         0, 50},
        {"no centroids", "UF_MODL_ask_mass_props_3d=ifail:947004@1+", false, false,
         "UF_MODL_ask_mass_props_3d", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        nx_reader_environment.body_try_trim = c.trim_first;
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        const auto before = part_objects();
        ASSERT_EQ(run(plane_of({50, 50, 50}, {0, 0, 1}, c.slice, 10), targets()), 0);
        EXPECT_TRUE(has(log_, std::string("ERROR : ") + c.report)) << log_;
        ASSERT_EQ(static_cast<int>(new_breps().size()), c.breps) << log_;
        if (c.breps > 0) expect_box(extents_of(new_breps()[0]), {0, 0, c.lo}, {100, 100, c.hi});
        EXPECT_EQ(part_objects(), before);
    }
}

// The mass properties in inches (code 1) for an inch model, in metres (code 4) otherwise.
TEST_F(Plane_Section_Test, MassPropertiesAreAskedInTheModelsUnits)
{
    for (const double factor : {1.0, 25.4}) {
        SCOPED_TRACE(factor);
        part_units_factor = factor;
        const double o[3] = {50, 50, 50}, n[3] = {0, 0, 1};
        double po[3] = {50, 50, 50}, pn[3] = {0, 0, 1};
        tag_t plane = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_fixed_dplane(po, pn, &plane), 0);
        int kept = -1;
        tag_t* bodies = nullptr;
        nx_journal_clear();
        messages([&] { split_body_at_section_plane(cube_tag_, plane, n, o, &kept, &bodies); });
        std::free(bodies);
        std::istringstream lines(nx_journal_text());
        int asked = 0;
        for (std::string line; std::getline(lines, line);)
            if (has(line, "UF_MODL_ask_mass_props_3d(")) {
                ++asked;
                EXPECT_TRUE(has(line, factor == 1.0 ? "units=4" : "units=1")) << line;
            }
        EXPECT_EQ(asked, 2);
        part_units_factor = 0;
        TearDown();
        SetUp();
    }
}

// The split on its own: the piece opposite the normal kept (its NX volume half the cube's),
// status 0; a plane that misses keeps nothing with a null list.
TEST_F(Plane_Section_Test, TheSplitKeepsThePieceOppositeTheNormal)
{
    const struct {
        double z;
        int kept;
    } cases[] = {{50, 1}, {150, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        TearDown();
        SetUp();
        const double o[3] = {50, 50, c.z}, n[3] = {0, 0, 1};
        double po[3] = {50, 50, c.z}, pn[3] = {0, 0, 1};
        tag_t plane = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_fixed_dplane(po, pn, &plane), 0);
        int kept = -1;
        tag_t* bodies = nullptr;
        int status = -99;
        messages(
            [&] { status = split_body_at_section_plane(cube_tag_, plane, n, o, &kept, &bodies); });
        EXPECT_EQ(status, 0);
        ASSERT_EQ(kept, c.kept);
        if (c.kept == 0) {
            EXPECT_EQ(bodies, nullptr);
            continue;
        }
        double props[NX_MASS_PROPS_COUNT] = {};
        const double accuracy[1] = {0.99};
        EXPECT_EQ(UF_MODL_ask_mass_props_3d(bodies, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                            NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
                  0);
        EXPECT_NEAR(props[NX_MASS_VOLUME] * 1e9, 500000, 1e-2);
        EXPECT_NEAR(props[NX_MASS_CENTROID + 2] * 1e3, 25, 1e-6);
        std::free(bodies);
    }
}

} // namespace
