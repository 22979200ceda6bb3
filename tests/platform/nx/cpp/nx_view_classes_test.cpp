// The class interface of model views beyond reading: each view's own camera (named in its
// listing), the camera builder's rule of a valid camera and ApplyToView, lightweight sections and
// their views, layouts and views by name and in order, what a view shows, view synchronisation
// and the application switch; failures thrown as NXException.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "platform/nx/nx_uf_views.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using nx_bodies_test::body_object;
using nx_bodies_test::kernel_block;

namespace {

using nx_class_test::as;
using nx_class_test::code_of;

// Gives the tests views, their listings and their cameras. A view's camera is reached through
// text: camera_in_listing() reads its name from the view's listing, and camera_named() looks that
// name up in the work part, so both steps need the view's part to be the work part.
class Nx_View_Classes_Test : public Nx_Test {
protected:
    // New parts as NX makes them: with the standard views and layout L1.
    bool bare_new_parts() const override { return false; }

    // A model view of the work part; its Z axis the third row of the matrix.
    tag_t view(const char* name, const double* matrix = nullptr)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        spec.matrix = matrix;
        tag_t tag = NULL_TAG;
        // A failed creation is recorded with the view's name and the helper still returns, so the
        // caller may get NULL_TAG.
        EXPECT_EQ(nx_create_model_view(&spec, &tag), 0) << name;
        return tag;
    }
    NXOpen::Part* work() { return NXOpen::Session::GetSession()->Parts()->Work(); }

    // The listing of one object, as a file's text.
    std::string listing_of(tag_t object)
    {
        const std::string file = path("listing.lis");
        NXOpen::Session* s = NXOpen::Session::GetSession();
        // Each call uses the same file name, so selecting the device has to start the file afresh.
        // If text were appended, camera_in_listing() would find the first view's camera again for
        // the second view.
        s->ListingWindow()->SelectDevice(NXOpen::ListingWindow::DeviceTypeFile, file);
        s->Information()->DisplayObjectsDetails({as<NXOpen::NXObject>(object)});
        // Goes back to the window before the file is read, so later output does not land in it.
        s->ListingWindow()->SelectDevice(NXOpen::ListingWindow::DeviceTypeWindow, "");
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The name on the listing's camera line.
    std::string camera_in_listing(tag_t view)
    {
        // Returns an empty string when the listing has no camera line; a test has to check for
        // that before it relies on the name.
        const std::string text = listing_of(view);
        const std::string key = "Camera:   ";
        const size_t at = text.find(key);
        if (at == std::string::npos) return "";
        // Takes what stands between the key and the end of its line. With the key at 0, its length
        // 10 and the newline at 12, the count is 12 - 0 - 10 = 2 characters. Without a newline the
        // count is huge and substr stops at the end of the text.
        return text.substr(at + key.size(), text.find('\n', at) - at - key.size());
    }

    NXOpen::Display::Camera* camera_named(const std::string& name)
    {
        // NULL_TAG asks for the first match. If it is still NULL_TAG after a status of 0, nothing
        // has that name, and the caller gets nullptr.
        tag_t camera = NULL_TAG;
        EXPECT_EQ(
            UF_OBJ_cycle_by_name_and_type(work()->Tag(), name.c_str(), UF_camera_type, 1, &camera),
            0);
        return camera == NULL_TAG ? nullptr : as<NXOpen::Display::Camera>(camera);
    }
};

TEST_F(Nx_View_Classes_Test, EveryViewListsACameraOfItsOwnThatTheNameFinds)
{
    new_part("cameras.prt");
    // A view from +X: its Z row (1, 0, 0) = X row x Y row.
    const double side[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    const tag_t top = view("V_TOP"), left = view("V_LEFT", side);
    const std::string top_camera = camera_in_listing(top), left_camera = camera_in_listing(left);
    ASSERT_FALSE(top_camera.empty()) << listing_of(top);
    EXPECT_NE(top_camera, left_camera);
    // Listing a view must not make a new camera each time, or names read earlier would no longer
    // lead to the view's camera.
    EXPECT_EQ(camera_in_listing(top), top_camera) << "asked again: the same camera";
    NXOpen::Display::Camera* camera = camera_named(left_camera);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Name(), left_camera);

    // A new camera looks along the view's Z axis at the origin, from the view's size away.
    NXOpen::Display::CameraBuilder* b = work()->Cameras()->CreateCameraBuilder(camera);
    // The eye is the view's Z row times its size: (1, 0, 0) x size = (size, 0, 0). Hence X is the
    // size and Z is 0, and Zx below is the first number of that same row.
    EXPECT_DOUBLE_EQ(b->CameraPosition().X, NX_DEFAULT_VIEW_SIZE);
    EXPECT_DOUBLE_EQ(b->CameraPosition().Z, 0);
    EXPECT_DOUBLE_EQ(b->TargetPosition().X, 0);
    EXPECT_DOUBLE_EQ(b->CameraMatrix().Zx, 1);
    EXPECT_DOUBLE_EQ(b->Magnification(), 1);
    EXPECT_DOUBLE_EQ(b->FieldOfViewAngle(), NX_DEFAULT_CAMERA_ANGLE);
    b->Destroy();

    // A point is no view: its listing has no camera line.
    EXPECT_EQ(listing_of(point(1, 2, 3)).find("Camera"), std::string::npos);
}

TEST_F(Nx_View_Classes_Test, TheBuilderValidatesOnlyACameraAndCommitsOnlyThat)
{
    new_part("valid.prt");
    const tag_t v = view("V1");
    NXOpen::Display::Camera* camera = camera_named(camera_in_listing(v));
    ASSERT_NE(camera, nullptr);
    using Builder = NXOpen::Display::CameraBuilder;
    // Each row makes one edit to a builder that is otherwise valid, so a refusal points at that
    // edit. The lambdas capture nothing, which is what lets them convert to the plain function
    // pointer.
    const struct {
        const char* what;
        void (*edit)(Builder*);
        bool valid;
    } cases[] = {
        {"as it is", [](Builder*) {}, true},
        {"eye on the target", [](Builder* b) { b->SetCameraPosition(b->TargetPosition()); }, false},
        {"no angle", [](Builder* b) { b->SetFieldOfViewAngle(0); }, false},
        {"a straight angle", [](Builder* b) { b->SetFieldOfViewAngle(180); }, false},
        {"an angle just under straight", [](Builder* b) { b->SetFieldOfViewAngle(179.5); }, true},
        {"no magnification", [](Builder* b) { b->SetMagnification(0); }, false},
        {"a negative magnification", [](Builder* b) { b->SetMagnification(-2); }, false},
        {"an infinite eye",
         [](Builder* b) {
             b->SetCameraPosition({INFINITY, 0, 0});
         },
         false},
        {"a skewed camera matrix",
         [](Builder* b) {
             // The rows X (1, 0, 0) and Y (0.5, 1, 0) have the product 0.5 where square axes give
             // 0, and Y is longer than 1.
             b->SetCameraMatrix({1, 0, 0, 0.5, 1, 0, 0, 0, 1});
         },
         false},
        {"a skewed target matrix",
         [](Builder* b) {
             // The same skewed rows in the other matrix: a check of the camera matrix alone would
             // let this case through.
             b->SetTargetMatrix({1, 0, 0, 0.5, 1, 0, 0, 0, 1});
         },
         false},
    };
    for (const auto& c : cases) {
        // A fresh builder for each case drops the edits that were refused. Values that were
        // accepted stay on the shared camera: after the 179.5 case the later ones start from that
        // angle, which is valid and does not disturb them.
        Builder* b = work()->Cameras()->CreateCameraBuilder(camera);
        c.edit(b);
        EXPECT_EQ(b->Validate(), c.valid) << c.what;
        // code_of gives 0 when nothing is thrown. Commit has to refuse by itself whatever Validate
        // refuses, since a caller may leave Validate out.
        EXPECT_EQ(code_of([&] { b->Commit(); }), c.valid ? 0 : NX_status_bad_value) << c.what;
        b->Destroy();
    }

    // Committed values stay with the camera; a builder on none makes a new camera.
    Builder* b = work()->Cameras()->CreateCameraBuilder(camera);
    b->SetCameraPosition({10, 20, 30});
    b->SetMagnification(2.5);
    EXPECT_EQ(b->Commit(), camera);
    b->Destroy();
    // A second builder is needed here: the first would show the values it was given even if the
    // camera had not kept them.
    b = work()->Cameras()->CreateCameraBuilder(camera);
    EXPECT_DOUBLE_EQ(b->CameraPosition().Y, 20);
    EXPECT_DOUBLE_EQ(b->Magnification(), 2.5);
    b->Destroy();
    b = work()->Cameras()->CreateCameraBuilder(nullptr);
    NXOpen::NXObject* made = b->Commit();
    b->Destroy();
    // The object made by the commit is still used after its builder is destroyed; the builder does
    // not own it.
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, camera);
    EXPECT_NE(dynamic_cast<NXOpen::Display::Camera*>(made), nullptr);
}

TEST_F(Nx_View_Classes_Test, ApplyingACameraGivesTheViewItsValuesAndOrientation)
{
    new_part("apply.prt");
    const tag_t a = view("VA"), b = view("VB");
    tag_t layout = NULL_TAG;
    const tag_t both[] = {a, b};
    // VB is passed a second time as the layout's work view. The check of the part's work view at
    // the end depends on that.
    ASSERT_EQ(nx_create_layout("L1", both, 2, b, &layout), 0);
    NXOpen::Display::Camera* camera_a = camera_named(camera_in_listing(a));
    NXOpen::Display::CameraBuilder* builder = work()->Cameras()->CreateCameraBuilder(camera_a);
    // Looking down -Y: rows X (1,0,0), Y (0,0,1), Z (0,-1,0).
    builder->SetCameraMatrix({1, 0, 0, 0, 0, 1, 0, -1, 0});
    // This is 50 times the Z row (0, -1, 0), so the eye lies where the matrix says the camera
    // looks from.
    builder->SetCameraPosition({0, -50, 0});
    builder->SetFieldOfViewAngle(45);
    // The values have to be on the camera before ApplyToView, which is called on the camera and
    // knows nothing of the builder.
    builder->Commit();
    builder->Destroy();

    camera_a->ApplyToView(as<NXOpen::ModelingView>(b));
    const std::string b_camera = camera_in_listing(b);
    EXPECT_NE(b_camera, camera_a->Name()) << "the view keeps a camera of its own";
    // The values are read through VB's own camera, which shows that they were carried over and not
    // merely shared by name.
    builder = work()->Cameras()->CreateCameraBuilder(camera_named(b_camera));
    EXPECT_DOUBLE_EQ(builder->CameraPosition().Y, -50);
    EXPECT_DOUBLE_EQ(builder->FieldOfViewAngle(), 45);
    EXPECT_DOUBLE_EQ(builder->CameraMatrix().Zy, -1);
    builder->Destroy();
    // B is the work view: the part's work view orientation follows.
    Nx_View_State state;
    ASSERT_EQ(nx_work_view_state(work()->Tag(), &state), 0);
    // The nine numbers run row by row: X in 0 to 2, Y in 3 to 5, Z in 6 to 8. Index 5 is the third
    // number of Y (0, 0, 1), index 7 the second of Z (0, -1, 0).
    EXPECT_DOUBLE_EQ(state.matrix[5], 1);
    EXPECT_DOUBLE_EQ(state.matrix[7], -1);

    EXPECT_EQ(code_of([&] { camera_a->ApplyToView(nullptr); }), NX_status_null_argument);
}

TEST_F(Nx_View_Classes_Test, ASectionKeepsItsPlaneAndBodiesAndShowsInAViewOfItsName)
{
    new_part("section.prt");
    const tag_t front = view("FRONT_VIEW");
    tag_t layout = NULL_TAG;
    ASSERT_EQ(nx_create_layout("L1", &front, 1, front, &layout), 0);
    const tag_t block = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    const tag_t other = body_object(kernel_block(2, 0, 0, 1, 1, 1));
    NXOpen::Annotations::PmiLightweightSectionCollection* sections =
        work()->PmiManager()->PmiLightweightSections();
    NXOpen::Annotations::LightweightSectionBuilder* b =
        sections->CreateLightweightSectionBuilder(nullptr);
    EXPECT_EQ(b->View(), nullptr) << "no view before the commit";
    b->SetViewName("CUT_1");
    b->SetOrigin({1, 2, 3});
    // The length is 2 on purpose of the checks below: the frame and the kept normal must both come
    // out with length 1.
    b->SetNormal({0, 0, 2});
    b->ObjectsToSection()->Add(as<NXOpen::NXObject>(block));
    b->ObjectsToSection()->Add(as<NXOpen::NXObject>(other));
    ASSERT_TRUE(b->Validate());
    NXOpen::NXObject* section = b->Commit();
    ASSERT_NE(dynamic_cast<NXOpen::Annotations::LightweightSection*>(section), nullptr);
    EXPECT_EQ(section->Name(), "CUT_1");
    // The same builder that had no view before now gives one, so the commit makes the section and
    // its view together.
    NXOpen::LightweightSectionView* shown = b->View();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Name(), "CUT_1");
    EXPECT_EQ(work()->ModelingViews()->FindObject("CUT_1"), shown);
    // The plane's frame: Z the unit normal, X the part's X axis.
    const NXOpen::Matrix3x3 m = b->GetRotationMatrix();
    const double expected[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Copied out member by member in row order, so that the loop can name the index that differs.
    const double got[9] = {m.Xx, m.Xy, m.Xz, m.Yx, m.Yy, m.Yz, m.Zx, m.Zy, m.Zz};
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(got[i], expected[i]) << i;
    b->Destroy();

    // Found by name, a builder on it gives back what was kept, the normal made unit.
    b = sections->CreateLightweightSectionBuilder(sections->FindObject("CUT_1"));
    EXPECT_EQ(b->ViewName(), "CUT_1");
    EXPECT_DOUBLE_EQ(b->GetOrigin().Y, 2);
    EXPECT_DOUBLE_EQ(b->GetNormal().Z, 1);
    // Fatal, because the next line reads element 1. The objects come back in the order they were
    // added, so the second block is at 1.
    ASSERT_EQ(b->ObjectsToSection()->Objects().size(), 2u);
    EXPECT_EQ(b->ObjectsToSection()->Objects()[1]->Tag(), other);
    // A builder on a section that exists knows its view at once, without a commit.
    EXPECT_EQ(b->View(), shown);
    b->Destroy();
    EXPECT_EQ(code_of([&] { sections->FindObject("CUT_2"); }), NX_status_not_found);

    // Committed again under a new name and plane: the same section, its view renamed with it.
    b = sections->CreateLightweightSectionBuilder(sections->FindObject("CUT_1"));
    b->SetViewName("CUT_2");
    // Length 4 along -Y; it is read back below as (0, -1, 0).
    b->SetNormal({0, -4, 0});
    // The emptied list must replace the two blocks kept before, and a section with no objects is
    // still accepted.
    b->ObjectsToSection()->Clear();
    EXPECT_EQ(b->Commit(), section);
    // The view is renamed in place: the pointer from the first commit stays good and shows the new
    // name, while the old name finds nothing.
    EXPECT_EQ(b->View(), shown);
    b->Destroy();
    EXPECT_EQ(shown->Name(), "CUT_2");
    b = sections->CreateLightweightSectionBuilder(sections->FindObject("CUT_2"));
    EXPECT_DOUBLE_EQ(b->GetNormal().Y, -1);
    EXPECT_TRUE(b->ObjectsToSection()->Objects().empty());
    b->Destroy();
    EXPECT_EQ(code_of([&] { work()->ModelingViews()->FindObject("CUT_1"); }), NX_status_not_found);
}

TEST_F(Nx_View_Classes_Test, ASectionThatCannotBeIsRefusedAndMakesNothing)
{
    new_part("refused.prt");
    // A section's view takes the section's name, so this view blocks the first case below.
    view("TAKEN");
    const tag_t block = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    const tag_t p = point(0, 0, 0);
    using Builder = NXOpen::Annotations::LightweightSectionBuilder;
    // Each row breaks one rule and is sound otherwise. A zero normal has no direction to be made
    // unit, and a NAN in it would spread into the whole frame.
    const struct {
        const char* what;
        const char* name;
        NXOpen::Vector3d normal;
        tag_t object;
    } cases[] = {
        {"a view of the name exists", "TAKEN", {0, 0, 1}, block},
        {"no name", "", {0, 0, 1}, block},
        {"a zero normal", "CUT", {0, 0, 0}, block},
        {"a normal not finite", "CUT", {NAN, 0, 1}, block},
        {"a point to cut", "CUT", {0, 0, 1}, p},
    };
    for (const auto& c : cases) {
        Builder* b =
            work()->PmiManager()->PmiLightweightSections()->CreateLightweightSectionBuilder(
                nullptr);
        b->SetViewName(c.name);
        b->SetNormal(c.normal);
        b->ObjectsToSection()->Add(as<NXOpen::NXObject>(c.object));
        EXPECT_FALSE(b->Validate()) << c.what;
        // Commit is called although Validate said no: it must throw by itself, and the builder
        // must still have no view afterwards.
        EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_value) << c.what;
        EXPECT_EQ(b->View(), nullptr) << c.what;
        b->Destroy();
    }
    // Three of the cases used this name, so a view left behind by a refused commit would be found
    // here.
    EXPECT_EQ(code_of([&] { work()->ModelingViews()->FindObject("CUT"); }), NX_status_not_found);
}

TEST_F(Nx_View_Classes_Test, ASectionFrameIsSquareToItsNormal)
{
    new_part("frames.prt");
    const struct {
        NXOpen::Vector3d normal;
        double rows[9];
    } cases[] = {
        // Along X the frame takes Z as its X axis: Y = Z x X = (1,0,0) x (0,0,1) = (0,-1,0).
        {{3, 0, 0}, {0, 0, 1, 0, -1, 0, 1, 0, 0}},
        // (0, 3, 4)/5: X stays the part's X axis, Y = Z x X = (0, 0.8, -0.6).
        {{0, 3, 4}, {1, 0, 0, 0, 0.8, -0.6, 0, 0.6, 0.8}},
    };
    for (const auto& c : cases) {
        auto* b = work()->PmiManager()->PmiLightweightSections()->CreateLightweightSectionBuilder(
            nullptr);
        b->SetNormal(c.normal);
        // The frame comes from the normal alone, before a name is set or anything is committed.
        const NXOpen::Matrix3x3 m = b->GetRotationMatrix();
        const double got[9] = {m.Xx, m.Xy, m.Xz, m.Yx, m.Yy, m.Yz, m.Zx, m.Zy, m.Zz};
        // Values such as 0.6 and 0.8 are not exact in binary and come from a division by the
        // length, so a tiny tolerance is allowed.
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], c.rows[i], 1e-15) << i;
        // Set after a good normal, so an answer left over from the frame just computed would be
        // noticed.
        b->SetNormal({0, 0, 0});
        EXPECT_EQ(code_of([&] { b->GetRotationMatrix(); }), NX_status_bad_value);
        b->Destroy();
    }
}

TEST_F(Nx_View_Classes_Test, ViewsInCreationOrderAndLayoutsByName)
{
    new_part("order.prt");
    // The part's standard views come first; the test's own follow them.
    std::vector<tag_t> standard;
    // Collected before the test makes its views, so that nothing here depends on how many standard
    // views there are.
    for (NXOpen::ModelingView* v : *work()->ModelingViews()) standard.push_back(v->Tag());
    const tag_t a = view("VA"), b = view("VB"), c = view("VC");
    tag_t l1 = NULL_TAG, l2 = NULL_TAG;
    ASSERT_EQ(nx_create_layout("LA", &a, 1, a, &l1), 0);
    ASSERT_EQ(nx_create_layout("LB", &b, 1, b, &l2), 0);
    // Lists the views anew, checks that the standard ones still lead in the same order, and
    // returns the rest. With 8 standard views and 11 seen, it gives the last 3.
    const auto own = [&] {
        std::vector<tag_t> seen;
        for (NXOpen::ModelingView* v : *work()->ModelingViews()) seen.push_back(v->Tag());
        EXPECT_GE(seen.size(), standard.size());
        EXPECT_TRUE(std::equal(standard.begin(), standard.end(), seen.begin()));
        return std::vector<tag_t>(seen.begin() + static_cast<long>(standard.size()), seen.end());
    };
    EXPECT_EQ(own(), (std::vector<tag_t>{a, b, c}));
    ASSERT_EQ(UF_VIEW_delete(c), 0);
    EXPECT_EQ(own(), (std::vector<tag_t>{a, b})) << "a deleted view is not given";
    EXPECT_EQ(work()->Layouts()->FindObject("LA")->Tag(), l1);
    // Making a layout also makes it current, so the later of the two is expected.
    EXPECT_EQ(work()->Layouts()->Current()->Tag(), l2);
    EXPECT_EQ(code_of([&] { work()->Layouts()->FindObject("L3"); }), NX_status_not_found);
}

TEST_F(Nx_View_Classes_Test, OriginAndScaleAreTheViewsOwnAndEachKeepsTheOther)
{
    new_part("place.prt");
    auto* v = as<NXOpen::ModelingView>(view("PLACED"));
    auto* other = as<NXOpen::ModelingView>(view("OTHER"));
    v->SetScale(2.5);
    // The setters run as scale, origin, scale, so each one is followed by a check that it left the
    // other's value alone.
    v->SetOrigin({1, 2, 3});
    EXPECT_DOUBLE_EQ(v->Scale(), 2.5) << "the origin keeps the scale";
    v->SetScale(4);
    const NXOpen::Point3d o = v->Origin();
    EXPECT_DOUBLE_EQ(o.X, 1) << "the scale keeps the origin";
    EXPECT_DOUBLE_EQ(o.Z, 3);
    EXPECT_DOUBLE_EQ(v->Scale(), 4);
    EXPECT_DOUBLE_EQ(other->Origin().X, 0) << "another view keeps its own";
    // Comes after the checks of origin and scale, as fitting may change both. Only the absence of
    // an exception is asked.
    EXPECT_EQ(code_of([&] { v->Fit(); }), 0);
    ASSERT_EQ(UF_VIEW_delete(other->Tag()), 0);
    // The pointer is used after its view is deleted. The object behind it must survive and report
    // the dead tag by an exception, in reading and in setting alike.
    EXPECT_EQ(code_of([&] { other->Scale(); }), NX_status_bad_tag);
    EXPECT_EQ(code_of([&] { other->SetOrigin({0, 0, 0}); }), NX_status_bad_tag);
}

TEST_F(Nx_View_Classes_Test, TheAbsoluteOriginIsTheViewsCentreJournalledApart)
{
    new_part("absolute.prt");
    auto* v = as<NXOpen::ModelingView>(view("PLACED"));
    v->SetOrigin({-4, 2.5, 8});
    // Drops the line written by SetOrigin, so the origin found in the journal can only be the one
    // AbsoluteOrigin returned.
    nx_journal_clear();
    const NXOpen::Point3d o = v->AbsoluteOrigin();
    EXPECT_EQ(o.X, -4);
    EXPECT_EQ(o.Y, 2.5);
    EXPECT_EQ(o.Z, 8);
    EXPECT_NE(nx_journal_text().find("NXOpen::ModelingView::AbsoluteOrigin(view=" +
                                     std::to_string(v->Tag()) + ") -> origin=[-4, 2.5, 8]"),
              std::string::npos)
        << nx_journal_text();
    ASSERT_EQ(nx_inject_faults("NXOpen::ModelingView::AbsoluteOrigin=ifail:947004@1"), 0);
    EXPECT_EQ(code_of([&] { v->AbsoluteOrigin(); }), NX_status_bad_value);
    // The injected fault has been used up by now, so the bad_tag that follows comes from the
    // deletion.
    ASSERT_EQ(UF_VIEW_delete(v->Tag()), 0);
    EXPECT_EQ(code_of([&] { v->AbsoluteOrigin(); }), NX_status_bad_tag);
}

TEST_F(Nx_View_Classes_Test, ErasingFromAViewTakesTheObjectOutOfWhatItShows)
{
    new_part("erase.prt");
    auto* v = as<NXOpen::ModelingView>(view("ERASING"));
    const tag_t kept = point(0, 0, 0), erased = point(1, 0, 0);
    v->DependentDisplay()->Erase({as<NXOpen::NXObject>(erased)});
    std::vector<tag_t> shown;
    for (NXOpen::NXObject* o : v->AskVisibleObjects()) shown.push_back(o->Tag());
    // Both points were made alike, so only the erasure can explain why one is missing.
    EXPECT_EQ(shown, (std::vector<tag_t>{kept}));
    // A null inside the list is refused as well; it is not passed over.
    EXPECT_EQ(code_of([&] { v->DependentDisplay()->Erase({nullptr}); }), NX_status_null_argument);
    // What cannot be erased is thrown with its status.
    EXPECT_EQ(code_of([&] { v->DependentDisplay()->Erase({as<NXOpen::NXObject>(view("V2"))}); }),
              NX_VIEW_STATUS_NOT_ERASABLE);
}

TEST_F(Nx_View_Classes_Test, AViewShowsWhatCyclingItsVisibleObjectsGives)
{
    new_part("visible.prt");
    const int layers[] = {1, 2};
    Nx_Model_View_Spec spec;
    spec.name = "SHOWN";
    spec.layers = layers;
    spec.layer_count = 2;
    tag_t shown = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &shown), 0);
    const tag_t other = view("OTHER");
    // Each point has one reason to show or not. The view has layers 1 and 2: plain and on_layer_2
    // show, blanked is hidden and on_layer_3 is off its layers. Of the two dependent points only
    // of_shown belongs to this view. The expected list follows the order in which they are made
    // here.
    const tag_t plain = point(0, 0, 0), on_layer_2 = point(1, 0, 0);
    const tag_t blanked = point(2, 0, 0), on_layer_3 = point(3, 0, 0);
    const tag_t of_other = point(4, 0, 0), of_shown = point(5, 0, 0);
    ASSERT_EQ(UF_OBJ_set_layer(on_layer_2, 2), 0);
    ASSERT_EQ(UF_OBJ_set_layer(on_layer_3, 3), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(blanked, UF_OBJ_BLANKED), 0);
    ASSERT_EQ(nx_set_view_dependent(of_other, other), 0);
    ASSERT_EQ(nx_set_view_dependent(of_shown, shown), 0);
    std::vector<tag_t> asked;
    for (NXOpen::NXObject* o : as<NXOpen::ModelingView>(shown)->AskVisibleObjects())
        asked.push_back(o->Tag());
    EXPECT_EQ(asked, (std::vector<tag_t>{plain, on_layer_2, of_shown}));
    std::vector<tag_t> cycled;
    // Each call takes the last tag in t and replaces it with the next; NULL_TAG both starts the
    // cycle and marks its end.
    for (tag_t t = NULL_TAG;
         UF_VIEW_cycle_objects(shown, NX_VIEW_CYCLE_VISIBLE, &t) == 0 && t != NULL_TAG;)
        cycled.push_back(t);
    // Compares the order as well as the contents, so the method and the cycling function must walk
    // the objects alike.
    EXPECT_EQ(cycled, asked);
}

TEST_F(Nx_View_Classes_Test, SynchronisationIsOffInANewViewAndKeptWhenSet)
{
    new_part("sync.prt");
    auto* v = as<NXOpen::ModelingView>(view("V1"));
    EXPECT_FALSE(v->SyncViews());
    v->SetSyncViews(true);
    EXPECT_TRUE(v->SyncViews());
    // This view is made after V1 was switched on, which shows that the setting belongs to one view
    // and does not become the default.
    EXPECT_FALSE(as<NXOpen::ModelingView>(view("V2"))->SyncViews());
}

TEST_F(Nx_View_Classes_Test, DraftingIsEnteredOnlyInTheDraftingApplication)
{
    new_part("apps.prt");
    NXOpen::UI* ui = NXOpen::UI::GetUI();
    EXPECT_EQ(ui->CurrentApplication(), NX_APP_MODELING);
    EXPECT_EQ(code_of([&] { work()->Drafting()->EnterDraftingApplication(); }),
              NX_status_bad_value);
    // The refused call must leave no trace: the flag is set only by the call that succeeds further
    // down.
    EXPECT_FALSE(work()->Drafting()->DraftingEntered());
    ui->ApplicationSwitchImmediate(NX_APP_DRAFTING);
    EXPECT_EQ(ui->CurrentApplication(), NX_APP_DRAFTING);
    work()->Drafting()->EnterDraftingApplication();
    EXPECT_TRUE(work()->Drafting()->DraftingEntered());
    EXPECT_EQ(code_of([&] { ui->ApplicationSwitchImmediate("UG_APP_GATEWAY_X"); }),
              NX_status_bad_value);
    EXPECT_EQ(ui->CurrentApplication(), NX_APP_DRAFTING) << "a refused switch changes nothing";

    // A new session starts in modelling again.
    UF_PART_close_all();
    // The parts are closed before the session is stopped, and the pointer ui is not used again;
    // the UI is asked for anew once the session has started.
    nx_stop();
    Nx_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    EXPECT_EQ(NXOpen::UI::GetUI()->CurrentApplication(), NX_APP_MODELING);
}

TEST_F(Nx_View_Classes_Test, AnInjectedFailureIsThrownWithItsCode)
{
    new_part("faults.prt");
    const tag_t v = view("V1");
    // The two entries are separated by a semicolon and count their calls separately, so each
    // method fails on its own first call.
    ASSERT_EQ(nx_inject_faults("NXOpen::ModelingView::AskVisibleObjects=ifail:947014@1;"
                               "NXOpen::Display::CameraCollection::CreateCameraBuilder="
                               "ifail:947004@1"),
              0);
    EXPECT_EQ(code_of([&] { as<NXOpen::ModelingView>(v)->AskVisibleObjects(); }),
              NX_status_not_found);
    // A null camera is allowed here and stands for a new one, so the exception can only come from
    // the fault.
    EXPECT_EQ(code_of([&] { work()->Cameras()->CreateCameraBuilder(nullptr); }),
              NX_status_bad_value);
    nx_clear_faults();
    EXPECT_EQ(code_of([&] { as<NXOpen::ModelingView>(v)->AskVisibleObjects(); }), 0);
}

TEST_F(Nx_View_Classes_Test, ObjectsByNameAndTypeInOnePart)
{
    const tag_t part = new_part("named.prt");
    const tag_t p1 = point(0, 0, 0), p2 = point(1, 0, 0);
    const tag_t v = view("SAME");
    // The points and the view now share one name; only the type passed to the search tells them
    // apart.
    ASSERT_EQ(UF_OBJ_set_name(p1, "SAME"), 0);
    ASSERT_EQ(UF_OBJ_set_name(p2, "SAME"), 0);
    tag_t found = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_by_name_and_type(part, "SAME", UF_point_type, 0, &found), 0);
    EXPECT_EQ(found, p1);
    // The tag found last goes in as the place to continue from. The three calls take found from
    // NULL_TAG to p1, then to p2, then back to NULL_TAG.
    ASSERT_EQ(UF_OBJ_cycle_by_name_and_type(part, "SAME", UF_point_type, 0, &found), 0);
    EXPECT_EQ(found, p2);
    ASSERT_EQ(UF_OBJ_cycle_by_name_and_type(part, "SAME", UF_point_type, 0, &found), 0);
    EXPECT_EQ(found, NULL_TAG) << "after the last";
    // The finished cycle left NULL_TAG in found, so this search of another type starts at the
    // beginning without a reset.
    ASSERT_EQ(UF_OBJ_cycle_by_name_and_type(part, "SAME", UF_view_type, 0, &found), 0);
    EXPECT_EQ(found, v);
    // The first argument is a live point where a part is needed, so the status tells of the wrong
    // kind of object and not of a dead tag.
    EXPECT_EQ(UF_OBJ_cycle_by_name_and_type(p1, "SAME", UF_point_type, 0, &found),
              NX_status_not_part);
}

} // namespace
