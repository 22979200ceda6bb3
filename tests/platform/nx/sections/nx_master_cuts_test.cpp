// Master cuts of section views: the cut, copy body and master cut features of a view made in
// order over a 100 mm cube (the cut body the half behind the plane, 500,000 mm3), found by
// their journal names, the targets listed by the builder, the view's listing line, saved and
// reopened in another process; planes that cut nothing, refused specs and builders, injected
// failures.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/support/scratch_dir.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nx_class_test::as;
using nx_class_test::code_of;
using NXOpen::Features::MasterCut;

// These tests cut blocks at a plane of constant z and check the features, bodies and listing text
// that result. Small helpers make the blocks, views and cuts, and describe_cuts turns a part's
// master cut into one text. The main test compares that text with an expected string twice: in
// this process, and after saving and closing the part, in a child process that runs the
// Nx_Master_Cuts_Child test on the file. The part must be closed before the child starts. The
// other tests look at single features and at refusals, counting features before and after to show
// that nothing was added.
tag_t block(double x, double y, double z, const char* edge)
{
    double corner[3] = {x, y, z};
    char e[16];
    std::snprintf(e, sizeof e, "%s", edge);
    char* lengths[3] = {e, e, e};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    return body;
}

tag_t model_view(const char* name)
{
    Nx_Model_View_Spec spec;
    spec.name = name;
    tag_t tag = NULL_TAG;
    EXPECT_EQ(nx_create_model_view(&spec, &tag), 0);
    return tag;
}

NXOpen::Features::FeatureCollection* features()
{
    // The collection is looked up through the current work part on each call, so it follows a
    // change of work part.
    return NXOpen::Session::GetSession()->Parts()->Work()->Features();
}

// The status is returned unchecked so that tests can compare refusals. Only the z parts of the
// plane are set, the others keep the spec's defaults. A positive nz makes the side above z the
// front, which is cut away, and an nz of 0 gives a plane without a normal.
int master_cut(tag_t view, std::vector<tag_t> targets, double z, double nz, tag_t* made)
{
    Nx_Master_Cut_Spec spec;
    spec.view = view;
    spec.targets = targets.data();
    spec.target_count = static_cast<int>(targets.size());
    spec.plane_origin[2] = z;
    spec.plane_normal[2] = nz;
    return nx_create_master_cut_section(&spec, made);
}

std::string listing_of(tag_t object, const std::string& file)
{
    NXOpen::Session* s = NXOpen::Session::GetSession();
    s->ListingWindow()->SelectDevice(NXOpen::ListingWindow::DeviceTypeFile, file);
    s->Information()->DisplayObjectsDetails({as<NXOpen::NXObject>(object)});
    // Output goes back to the window before the file is read, so later listings do not land in
    // this file.
    s->ListingWindow()->SelectDevice(NXOpen::ListingWindow::DeviceTypeWindow, "");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The box holds min x, y, z and then max x, y, z, so 2 asks for the lowest z and 5 for the
// highest.
double box_z(tag_t body, int at)
{
    double box[6] = {};
    EXPECT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
    return box[at];
}

// What a reader finds of the part's master cut: the features in order with their names, the
// master cut's targets' volumes, the cut body's volume and height, the view's listing line.
std::string describe_cuts(tag_t, const std::string& listing_file)
{
    std::ostringstream out;
    std::string master_name;
    for (NXOpen::Features::Feature* f : features()->GetFeatures()) {
        // Blocks are the bodies being cut and not part of the cut, so they are left out of the
        // description.
        if (f->FeatureType() == NX_FEATURE_BLOCK) continue;
        out << f->FeatureType() << " '" << f->GetFeatureName() << "'\n";
        if (f->FeatureType() == NX_MASTER_CUT_NAME) master_name = f->GetFeatureName();
    }
    auto* cut = dynamic_cast<MasterCut*>(features()->FindObject(master_name));
    if (cut == nullptr) return out.str() + "no master cut\n";
    // The builder is opened on the existing cut just to read its targets, and is destroyed without
    // a commit.
    NXOpen::Features::MasterCutBuilder* b = features()->CreateMasterCutBuilder(cut);
    for (NXOpen::NXObject* t : b->TargetComponents())
        out << "target " << body_volume_mm3(t->Tag()) << "\n";
    b->Destroy();
    // The copy body goes by the master cut's number: the name from its eleventh character.
    const std::string copy_name = std::string(NX_COPY_BODY_CUT_NAME) + master_name.substr(10);
    tag_t body = NULL_TAG;
    EXPECT_EQ(UF_MODL_ask_feat_body(features()->FindObject(copy_name)->Tag(), &body), 0);
    out << "cut " << body_volume_mm3(body) << " z " << box_z(body, 2) << ".." << box_z(body, 5)
        << "\n";
    NXOpen::ModelingView* view =
        NXOpen::Session::GetSession()->Parts()->Work()->ModelingViews()->FindObject("SECTION_A");
    const std::string listing = listing_of(view->Tag(), listing_file);
    // The line break is part of the search, so a longer line that merely starts with the same
    // words does not count as listed.
    out << (listing.find(std::string(NX_SECTION_INPUT_LISTING_LINE) + "\n") != std::string::npos
                ? "listed"
                : "not listed")
        << "\n";
    return out.str();
}

class Nx_Master_Cuts_Test : public Nx_Test {};
// This fixture derives from the plain test class and not from Nx_Test, because its test describes
// a part that the parent test has saved.
class Nx_Master_Cuts_Child : public ::testing::Test {};

TEST_F(Nx_Master_Cuts_Child, DescribeTheCuts)
{
    // The listing goes to the child's output path with ".lis" added, so it cannot overwrite the
    // description itself. The variable must be set when the lambda runs, as its value goes
    // straight into a std::string.
    nx_test::describe_in_child("Nx_Master_Cuts_Test", [](tag_t part) {
        return describe_cuts(part, std::string(std::getenv(nx_test::CHILD_OUT_VARIABLE)) + ".lis");
    });
}

TEST_F(Nx_Master_Cuts_Test, ACubeCutAtItsMiddleKeepsTheHalfBehindThePlane)
{
    const tag_t part = new_part("master.prt");
    const tag_t cube = block(0, 0, 0, "100");
    const tag_t view = model_view("SECTION_A");
    tag_t made = NULL_TAG;
    ASSERT_EQ(master_cut(view, {cube}, 50, 1, &made), 0);
    const std::string described = describe_cuts(part, path("a.lis"));
    // The master cut's number is its id: the copy body's name carries the same.
    ASSERT_NE(dynamic_cast<MasterCut*>(as<NXOpen::NXObject>(made)), nullptr);
    const std::string name = dynamic_cast<MasterCut*>(as<NXOpen::NXObject>(made))->GetFeatureName();
    ASSERT_EQ(name.rfind("MASTER_CUT(", 0), 0u);
    // The number keeps its brackets, as in "(4)", and is read from the made feature because the
    // test does not fix which id the cut gets.
    const std::string number = name.substr(10);
    // Streams print six significant digits by default, so the target's 1000000 appears as 1e+06
    // while 500000 is written out. The same rounding hides small numeric noise in the volumes.
    const std::string want = "CUT 'SECTION_A cut'\nCOPY_BODY_CUT 'COPY_BODY_CUT" + number +
                             "'\nMASTER_CUT 'MASTER_CUT" + number +
                             "'\ntarget 1e+06\ncut 500000 z 0..50\nlisted\n";
    EXPECT_EQ(described, want);
    EXPECT_NEAR(body_volume_mm3(cube), 1e6, 1e-3) << "the target itself is not cut";
    // Another view is no master-cut view.
    const tag_t plain = model_view("PLAIN");
    EXPECT_EQ(listing_of(plain, path("p.lis")).find(NX_SECTION_INPUT_LISTING_LINE),
              std::string::npos);
    ASSERT_EQ(UF_PART_save(), 0);
    // The child is compared with the same text, so names, numbers, volumes and the listing line
    // must all survive the save.
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("Nx_Master_Cuts_Child", path("master.prt"), path("child.txt")),
        want);
}

TEST_F(Nx_Master_Cuts_Test, TargetsThePlaneMissesAreKeptWholeOrLeftOut)
{
    new_part("two.prt");
    const tag_t cube = block(0, 0, 0, "100");
    const tag_t below = block(200, 0, -40, "10"); // z -40..-30: behind z = 0, kept whole
    const tag_t above = block(400, 0, 120, "10"); // z 120..130: in front, left out
    const tag_t view = model_view("SECTION_A");
    tag_t made = NULL_TAG;
    // The plane lies at z = 25. The cube keeps its lowest 25 mm, 100 x 100 x 25 = 250000, and the
    // small block below keeps its whole 10 x 10 x 10 = 1000.
    ASSERT_EQ(master_cut(view, {cube, below, above}, 25, 1, &made), 0);
    NXOpen::Features::Feature* copy = nullptr;
    for (NXOpen::Features::Feature* f : features()->GetFeatures())
        if (f->FeatureType() == NX_COPY_BODY_CUT_NAME) copy = f;
    ASSERT_NE(copy, nullptr);
    // Apart, the two kept parts stay two bodies of the copy body feature, the cut one first.
    const std::vector<NXOpen::NXObject*> bodies = copy->GetEntities();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_NEAR(body_volume_mm3(bodies[0]->Tag()), 250000, 1e-3);
    EXPECT_NEAR(body_volume_mm3(bodies[1]->Tag()), 1000, 1e-6);
    tag_t body = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_feat_body(copy->Tag(), &body), 0);
    EXPECT_EQ(body, bodies[0]->Tag());
    NXOpen::Features::MasterCutBuilder* b =
        features()->CreateMasterCutBuilder(dynamic_cast<MasterCut*>(as<NXOpen::NXObject>(made)));
    // The builder lists the three targets as they were given, including the block in front that
    // added nothing to the copy body.
    ASSERT_EQ(b->TargetComponents().size(), 3u);
    EXPECT_EQ(b->TargetComponents()[2]->Tag(), above);
    EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_value) << "read only";
    b->Destroy();
    // Targets that touch make one cut body: the cube's quarter and the 50 block beside it.
    const tag_t beside = block(100, 0, 0, "50");
    // The new block shares the cube's face at x = 100. Cut at z = 25 it adds 50 x 50 x 25 = 62500,
    // and the joined body has 312500.
    ASSERT_EQ(master_cut(view, {cube, beside}, 25, 1, &made), 0);
    NXOpen::Features::Feature* joined = nullptr;
    // Two copy body features exist now. The loop keeps the last one it meets, and the check that
    // follows makes sure it is not the earlier one.
    for (NXOpen::Features::Feature* f : features()->GetFeatures())
        if (f->FeatureType() == NX_COPY_BODY_CUT_NAME) joined = f;
    ASSERT_NE(joined, copy);
    const std::vector<NXOpen::NXObject*> one = joined->GetEntities();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(body_volume_mm3(one[0]->Tag()), 250000 + 50 * 50 * 25, 1e-3);
    // A plane that cuts no target: all in front, or all behind.
    const int before = static_cast<int>(features()->GetFeatures().size());
    // At z = -10 the whole cube is in front. At z = 200 in the second call both targets are
    // behind. Neither plane meets a body, and both calls are refused alike.
    EXPECT_EQ(master_cut(view, {cube}, -10, 1, &made), NX_status_tool_outside);
    // made still held the tag of the cut before, so the null has to come from the refused call.
    EXPECT_EQ(made, NULL_TAG);
    EXPECT_EQ(master_cut(view, {cube, below}, 200, 1, &made), NX_status_tool_outside);
    EXPECT_EQ(static_cast<int>(features()->GetFeatures().size()), before);
}

TEST_F(Nx_Master_Cuts_Test, WhatMakesNoMasterCutIsRefused)
{
    new_part("refused.prt");
    const tag_t cube = block(0, 0, 0, "100");
    const tag_t view = model_view("SECTION_A");
    const tag_t p = point(1, 2, 3);
    const int before = static_cast<int>(features()->GetFeatures().size());
    // Each row departs in one respect from a call that would succeed: this view, the cube, z = 50
    // and a normal of 1. The code can then be put down to that one change.
    const struct {
        const char* what;
        tag_t view;
        std::vector<tag_t> targets;
        double nz;
        int code;
    } cases[] = {
        {"no view", cube, {cube}, 1, NX_status_wrong_type},
        {"a deleted view", NULL_TAG, {cube}, 1, NX_status_bad_tag},
        {"no targets", view, {}, 1, NX_status_bad_value},
        {"a target twice", view, {cube, cube}, 1, NX_status_bad_value},
        {"a point", view, {p}, 1, NX_status_wrong_type},
        {"no normal", view, {cube}, 0, NX_status_bad_value},
    };
    for (const auto& k : cases) {
        tag_t made = 7;
        EXPECT_EQ(master_cut(k.view, k.targets, 50, k.nz, &made), k.code) << k.what;
        EXPECT_EQ(made, NULL_TAG) << k.what;
    }
    EXPECT_EQ(nx_create_master_cut_section(nullptr, nullptr), NX_status_null_argument);
    EXPECT_EQ(static_cast<int>(features()->GetFeatures().size()), before);
    // Builders only on the part's alive master cuts.
    EXPECT_EQ(code_of([&] { features()->CreateMasterCutBuilder(nullptr); }),
              NX_status_null_argument);
    // The wrapper's C++ type says master cut, but its tag is the block's. The builder must
    // therefore check the object behind the tag and not rely on the pointer's type. The block is
    // at index 0 because the refused calls above added no feature.
    MasterCut other(features()->GetFeatures().at(0)->Tag()); // the block

    EXPECT_EQ(code_of([&] { features()->CreateMasterCutBuilder(&other); }), NX_status_wrong_type);
    NXOpen::Session* s = NXOpen::Session::GetSession();
    // The mark is set before the cut is made, so undoing to it removes the cut while made keeps
    // the dead tag. That tag gives "bad tag", unlike the living block of the wrong type above.
    const auto mark = s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Start");
    tag_t made = NULL_TAG;
    ASSERT_EQ(master_cut(view, {cube}, 50, 1, &made), 0);
    s->UndoToMark(mark, "Start");
    MasterCut gone(made);
    EXPECT_EQ(code_of([&] { features()->CreateMasterCutBuilder(&gone); }), NX_status_bad_tag);
    EXPECT_EQ(code_of([&] { features()->FindObject("COPY_BODY_CUT(1)"); }), NX_status_not_found);
    // Injected failures.
    ASSERT_EQ(nx_inject_faults("nx_create_master_cut_section=ifail:947008@1"), 0);
    EXPECT_EQ(master_cut(view, {cube}, 50, 1, &made), 947008);
    // Faults are cleared before the next cut, which has to succeed to give the builder test
    // something to work on.
    nx_clear_faults();
    ASSERT_EQ(master_cut(view, {cube}, 50, 1, &made), 0);
    // The builder is opened before the fault is set, so the failure can only come from reading the
    // targets. It is destroyed after the faults are cleared.
    NXOpen::Features::MasterCutBuilder* b =
        features()->CreateMasterCutBuilder(dynamic_cast<MasterCut*>(as<NXOpen::NXObject>(made)));
    ASSERT_EQ(nx_inject_faults("NXOpen::Features::MasterCutBuilder::TargetComponents=ifail:"
                               "947009@1"),
              0);
    EXPECT_EQ(code_of([&] { b->TargetComponents(); }), 947009);
    nx_clear_faults();
    b->Destroy();
}

} // namespace
