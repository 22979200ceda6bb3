// A modelling view completed from its 3D view: origin and scale (or fit) and the zoom, a section
// view for two clip rows (a standard view through its copy), the camera from its rows; the
// listing value, objects by name, the bodies a view shows, PMI erased from the standard views,
// the work view changed; every exception written on standard output as the routine's own line.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/create_modes.h"
#include "nx/write/views/model_view_data.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "tests/nx/write/views/views_test_support.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

using nx_bodies_test::body_object;
using nx_bodies_test::kernel_block;

namespace {

// Turns a tag into its NXOpen object. The dynamic cast gives null when the tag belongs to another
// class, so a caller that expects a certain kind can test for it.
template <typename T>
T* as(tag_t tag)
{
    return dynamic_cast<T*>(NXOpen::NXObjectManager::Get(tag));
}

// Asked of the session on each use and not kept, because one test below changes the display part.
NXOpen::Part* display_part()
{
    return NXOpen::Session::GetSession()->Parts()->Display();
}

// A missing view gives NULL_TAG and not a failed check, so the tests can also use this to show
// that a view is gone.
tag_t view_named(const char* name)
{
    tag_t tag = NULL_TAG;
    return UF_VIEW_ask_tag_of_view_name(name, &tag) == 0 ? tag : NULL_TAG;
}

std::string work_view()
{
    NXOpen::ModelingView* v = display_part()->ModelingViews()->WorkView();
    return v == nullptr ? "" : v->Name();
}

// The order of the members matters: camera_of fills them by position, with eye, target, angle and
// then magnification.
struct Camera_Values {
    NXOpen::Point3d eye, target;
    double angle = 0, magnification = 0;
};

class Model_View_Data_Test : public views_test::Views_Test {
protected:
    // A 3D view slot of the name, origin, autofit and scale.
    int add_view3d(const char* name, double ox, double oy, double oz, int autofit, double scale)
    {
        // The axes are fixed to the global X and Y, so these tests vary a view only by its origin,
        // fit and scale.
        const double o[3] = {ox, oy, oz}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        GCO_View3d* v = create_view_3d(GCO_VIEW3D_FRAME, name, o, x, y);
        v->autofit = autofit;
        v->scale = scale;
        return add(GCO_VIEW_3D, v);
    }
    void add_row(int id, int code, const char* name, std::vector<double> values)
    {
        // The count is taken from the vector and not checked against the code, which lets a test
        // build a row that is too short.
        GCO_Attributes* a =
            create_attributes(1902, 1, code, 'u', name, 'd', (int)values.size(), values.data());
        ASSERT_EQ(add_attribute_record(slots(), id, a), 0);
        free_attributes(&a);
    }
    // A section view is asked for by a plane's origin and its normal together. The plane lies at z
    // = 0.5 and faces along z, values the section builder is later expected to hand back.
    void add_clip_rows(int id)
    {
        add_row(id, GCO_ATTR_VIEW_VECTOR_CODE, GCO_VIEW_CLIP_PLANE_ORG, {0, 0, 0.5});
        add_row(id, GCO_ATTR_VIEW_VECTOR_CODE, GCO_VIEW_CLIP_PLANE_NORM, {0, 0, 1});
    }
    GCO_View3d* entity(int id) { return static_cast<GCO_View3d*>(slots()[id].entity); }

    tag_t model_view(const char* name)
    {
        tag_t tag = NULL_TAG;
        // EXPECT is used here and not ASSERT because googletest's fatal checks return without a
        // value, which a function returning a tag does not allow.
        EXPECT_EQ(uc6450("", name, 0, 0), 0) << name;
        EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(name, &tag), 0) << name;
        return tag;
    }

    // The camera the view's listing names, as its builder reads it.
    Camera_Values camera_of(tag_t view)
    {
        // The view's camera is reached by way of its listing: the listing gives the camera's name,
        // the name gives its tag, and a builder opened on that camera gives the values.
        char name[UF_OBJ_NAME_BUFSIZE] = {};
        EXPECT_EQ(ask_listing_value_ug(view, "Camera", name, sizeof name), 1);
        const tag_t camera = find_object_by_name_ug(part_, name, UF_camera_type);
        EXPECT_NE(camera, NULL_TAG) << name;
        auto* b =
            display_part()->Cameras()->CreateCameraBuilder(as<NXOpen::Display::Camera>(camera));
        Camera_Values v{b->CameraPosition(), b->TargetPosition(), b->FieldOfViewAngle(),
                        b->Magnification()};
        // The builder is only read, so it is destroyed without a commit and the camera stays as it
        // was. The values have been copied out by then.
        b->Destroy();
        return v;
    }

    // What the call writes on standard output.
    std::string stdout_of(const std::function<void()>& call)
    {
        // The routines print a caught exception on standard output, while their other reports go
        // through the text that messages collects. Tests of exceptions therefore need this
        // capture.
        testing::internal::CaptureStdout();
        call();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(Model_View_Data_Test, AViewWithoutRowsTakesOriginScaleAndZoomAndKeepsItsViews)
{
    const tag_t made = model_view("PLAIN");
    tag_t view = made;
    // Autofit is off, so the origin and the scale come from the slot. The zoom factor is the
    // wanted scale over the current one, 2.5 / 2.5 = 1, and so the zoom changes nothing.
    const int id = add_view3d("PLAIN", 10, 20, 30, 0, 2.5);
    ASSERT_EQ(set_pmi_model_view_data(&view, slots(), id), 0);
    EXPECT_EQ(view, made);
    auto* v = as<NXOpen::ModelingView>(view);
    EXPECT_DOUBLE_EQ(v->Origin().X, 10);
    EXPECT_DOUBLE_EQ(v->Origin().Z, 30);
    // The zoom by 2.5 over the scale just set: 1, the scale stays.
    EXPECT_DOUBLE_EQ(v->Scale(), 2.5);
    EXPECT_TRUE(v->SyncViews());
    EXPECT_EQ(std::string(entity(id)->name), "PLAIN");
    // A slot that holds a point is no source for a view: the call gives -1 and leaves the caller's
    // tag untouched.
    const int point_id = add_point(0, 0, 0);
    EXPECT_EQ(set_pmi_model_view_data(&view, slots(), point_id), -1) << "no 3D view";
    EXPECT_EQ(view, made);
}

TEST_F(Model_View_Data_Test, AutofitFitsAndZoomsByOneOverTheCurrentScale)
{
    // Two points 800 apart give the fit something to enclose, so the scale it finds depends on the
    // model and not on the slot.
    nx_point(400, 0, 0);
    nx_point(-400, 0, 0);
    tag_t view = model_view("FITTED");
    // With autofit on, the slot's 7 is not used. If the fit gives a scale s, the zoom by 1 / s
    // brings it to 1.
    const int id = add_view3d("FITTED", 0, 0, 0, 1, 7);
    ASSERT_EQ(set_pmi_model_view_data(&view, slots(), id), 0);
    EXPECT_NEAR(as<NXOpen::ModelingView>(view)->Scale(), 1, 1e-12);
    // The end scale alone does not tell how it was reached, so the journal is asked whether a zoom
    // was made.
    EXPECT_TRUE(driver_test::has(nx_journal_text(), "UF_VIEW_zoom_view")) << nx_journal_text();
}

TEST_F(Model_View_Data_Test, AStandardViewWithoutClipRowsKeepsItsOriginAndScale)
{
    tag_t view = view_named("Front");
    ASSERT_NE(view, NULL_TAG);
    auto* v = as<NXOpen::ModelingView>(view);
    v->SetScale(3);
    const NXOpen::Point3d before = v->Origin();
    // The slot asks for another origin, (50, 60, 70), which a standard view must not take. Without
    // clip rows the view is not replaced either, so the pointer v still serves for the checks.
    const int id = add_view3d("Front", 50, 60, 70, 0, 3);
    ASSERT_EQ(set_pmi_model_view_data(&view, slots(), id), 0);
    EXPECT_DOUBLE_EQ(v->Origin().X, before.X);
    EXPECT_DOUBLE_EQ(v->Scale(), 3);
}

TEST_F(Model_View_Data_Test, FrontWithTwoClipRowsBecomesASectionViewThroughItsCopy)
{
    const tag_t front = view_named("Front");
    const tag_t shown = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    // The second body is erased in Front only. It must then be missing from the section, which
    // shows that the bodies are chosen by what the view displays and not by what the part holds.
    const tag_t erased = body_object(kernel_block(3, 0, 0, 1, 1, 1));
    ASSERT_EQ(uc6400("Front", erased), 0);
    tag_t view = front;
    const int id = add_view3d("Front", 1, 2, 3, 0, 1);
    add_clip_rows(id);
    ASSERT_EQ(set_pmi_model_view_data(&view, slots(), id), 0) << nx_journal_text();
    // The tag is both input and output: it goes in as Front and comes back as the section view.
    // Callers must go on with the new tag.
    ASSERT_NE(view, front);
    auto* section_view =
        dynamic_cast<NXOpen::LightweightSectionView*>(NXOpen::NXObjectManager::Get(view));
    ASSERT_NE(section_view, nullptr);
    // Front keeps its name, so the section view takes the name of the copy, and the slot's entity
    // is renamed to match.
    EXPECT_EQ(section_view->Name(), "Front_#1");
    EXPECT_EQ(std::string(entity(id)->name), "Front_#1");
    EXPECT_EQ(view_named("Front"), front) << "the standard view stays";
    EXPECT_EQ(view_named("XXX"), NULL_TAG) << "the copy, renamed, is deleted";
    const std::string journal = nx_journal_text();
    EXPECT_TRUE(driver_test::has(journal, "UF_VIEW_copy_view")) << journal;
    // The copy gives its name up to the section view by being renamed XXX first. The journal is
    // the one place left to see this, since XXX is deleted afterwards.
    EXPECT_TRUE(driver_test::has(journal, "\"XXX\"")) << journal;

    // The section holds the bodies Front shows.
    auto* sections = display_part()->PmiManager()->PmiLightweightSections();
    auto* b = sections->CreateLightweightSectionBuilder(sections->FindObject("Front_#1"));
    // The size is a fatal check because the next line reads the first element.
    ASSERT_EQ(b->ObjectsToSection()->Objects().size(), 1u);
    EXPECT_EQ(b->ObjectsToSection()->Objects()[0]->Tag(), shown);
    EXPECT_DOUBLE_EQ(b->GetOrigin().Z, 0.5);
    EXPECT_DOUBLE_EQ(b->GetNormal().Z, 1);
    b->Destroy();
    // The slot's origin (1, 2, 3) is applied to the section view as well, apart from the plane's
    // own origin at z = 0.5.
    EXPECT_DOUBLE_EQ(section_view->Origin().Y, 2);
    EXPECT_TRUE(section_view->SyncViews());
    EXPECT_EQ(display_part()->Layouts()->FindObject("L1")->GetViews().front()->Name(), "Front_#1")
        << "the section view took the work view's place";
}

TEST_F(Model_View_Data_Test, ANamedViewWithClipRowsIsReplacedBySectionViewOfItsName)
{
    const tag_t old = model_view("MINE");
    // The view to be replaced is made the work view first, and a work view cannot simply be
    // deleted, so the routine has to deal with the layout as well.
    ASSERT_EQ(uc6449("MINE"), 0);
    tag_t view = old;
    const int id = add_view3d("MINE", 0, 0, 0, 1, 1);
    add_clip_rows(id);
    // The scratch view goes back as the work view at the end.
    model_view("Dummy");
    ASSERT_EQ(set_pmi_model_view_data(&view, slots(), id), 0) << nx_journal_text();
    EXPECT_NE(view, old);
    EXPECT_EQ(as<NXOpen::ModelingView>(view)->Name(), "MINE");
    // The name passes from the old view to the new one. For a view that is not standard no copy is
    // made, so there is no "_#1" and the slot's name stays.
    EXPECT_EQ(view_named("MINE"), view);
    EXPECT_EQ(view_named("XXX"), NULL_TAG);
    EXPECT_EQ(std::string(entity(id)->name), "MINE");
    EXPECT_EQ(work_view(), "Dummy");
}

// The two row names work crosswise: the eye comes from CAMERA_TARGET and the target from
// CAMERA_POSITION. Reading the eye also sets the target to the view's origin, so a CAMERA_POSITION
// row counts only when it comes later. Position first gives (10, 20, 30); position last gives (4,
// -9, 6).
TEST_F(Model_View_Data_Test, TheCameraTakesItsRowsTheTargetTheOriginWhenTheEyeComesLast)
{
    const struct {
        const char* what;
        bool position_first;
        NXOpen::Point3d target;
    } cases[] = {
        {"CAMERA_POSITION before CAMERA_TARGET: the view origin", true, {10, 20, 30}},
        {"CAMERA_POSITION after CAMERA_TARGET: its own", false, {4, -9, 6}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "CAM" + std::to_string(n++);
        tag_t view = model_view(name.c_str());
        ASSERT_EQ(uc6449(name.c_str()), 0) << "the camera goes to the work view";
        const int id = add_view3d(name.c_str(), 10, 20, 30, 0, 1);
        if (c.position_first)
            add_row(id, GCO_ATTR_VIEW_VECTOR_CODE, GCO_VIEW_CAMERA_POSITION, {4, -9, 6});
        add_row(id, GCO_ATTR_VIEW_VECTOR_CODE, GCO_VIEW_CAMERA_TARGET, {0, 0, 500});
        if (!c.position_first)
            add_row(id, GCO_ATTR_VIEW_VECTOR_CODE, GCO_VIEW_CAMERA_POSITION, {4, -9, 6});
        // Magnification and angle follow the eye in both cases, so the order under test is only
        // that of the two vector rows.
        add_row(id, GCO_ATTR_VIEW_MAGNIFICATION_CODE, "", {1.5});
        add_row(id, GCO_ATTR_VIEW_ANGLE_CODE, "", {40});
        ASSERT_EQ(set_pmi_model_view_data(&view, slots(), id), 0) << c.what;
        const Camera_Values v = camera_of(view);
        // The Z of 500 was given in the CAMERA_TARGET row, which confirms that this row supplies
        // the eye.
        EXPECT_DOUBLE_EQ(v.eye.Z, 500) << c.what;
        EXPECT_DOUBLE_EQ(v.target.X, c.target.X) << c.what;
        EXPECT_DOUBLE_EQ(v.target.Y, c.target.Y) << c.what;
        EXPECT_DOUBLE_EQ(v.target.Z, c.target.Z) << c.what;
        EXPECT_DOUBLE_EQ(v.magnification, 1.5) << c.what;
        EXPECT_DOUBLE_EQ(v.angle, 40) << c.what;
    }
}

TEST_F(Model_View_Data_Test, MagnificationAndAngleWithoutAnEyeAreNotCommitted)
{
    tag_t view = model_view("NOEYE");
    // The values are read before the call because the test is about nothing having changed,
    // whatever the camera of a new view starts with.
    const Camera_Values before = camera_of(view);
    const int id = add_view3d("NOEYE", 0, 0, 0, 0, 1);
    add_row(id, GCO_ATTR_VIEW_MAGNIFICATION_CODE, "", {3});
    // A row short of its values is skipped with an error line.
    add_row(id, GCO_ATTR_VIEW_VECTOR_CODE, GCO_VIEW_CAMERA_TARGET, {1, 2});
    std::string text;
    // Rows count from 0, so "row 1" is the second one, with two values where three are needed. As
    // that was the only row with an eye, the camera is not committed and the magnification of 3 is
    // dropped too.
    text = messages([&] { ASSERT_EQ(set_pmi_model_view_data(&view, slots(), id), 0); });
    EXPECT_TRUE(driver_test::has(text, "row 1 skipped - 3 values expected")) << text;
    const Camera_Values after = camera_of(view);
    EXPECT_DOUBLE_EQ(after.magnification, before.magnification);
    EXPECT_DOUBLE_EQ(after.eye.Z, before.eye.Z);
}

TEST_F(Model_View_Data_Test, FailuresOfTheCopyOrTheNameGiveMinusOneAndExceptionsTheirLine)
{
    // The name is asked twice: the view's own first, then in the section step.
    const struct {
        const char* fault;
        int result;
        const char* out;
    } cases[] = {
        {"UF_VIEW_copy_view=ifail:947014@1", -1, ""},
        {"UF_OBJ_ask_name=ifail:947004@2", -1, ""},
        {"NXOpen::Annotations::PmiLightweightSectionCollection::FindObject=ifail:947014@1", 0,
         "ERROR : Exception thrown in 'set_pmi_model_view_data' for view tag "},
    };
    for (const auto& c : cases) {
        tag_t view = view_named("Front");
        // The original tag is kept because the call may put another one into view, while the
        // expected line names the view as it was passed in.
        const tag_t front = view;
        // Each case needs a new slot, since an earlier case may have renamed the entity of its
        // own.
        const int id = add_view3d("Front", 0, 0, 0, 0, 1);
        add_clip_rows(id);
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        // No path is expected to give 99, so the value checked below must have come from the call.
        // An exception is caught inside and still ends in 0; only the two failures by return code
        // give -1.
        int result = 99;
        const std::string out =
            stdout_of([&] { result = set_pmi_model_view_data(&view, slots(), id); });
        nx_clear_faults();
        EXPECT_EQ(result, c.result) << c.fault;
        // A copy made before the failure goes, so that the next case copies again.
        if (const tag_t copy = view_named("Front_#1"); copy != NULL_TAG && c.result != 0) {
            ASSERT_EQ(UF_VIEW_delete(copy), 0) << c.fault;
        }
        // An empty text marks the cases that end by return code, which have no exception line to
        // look for.
        if (c.out[0] == '\0') continue;
        const std::string line = std::string(c.out) + std::to_string(front) + " Message : ";
        EXPECT_TRUE(driver_test::has(out, line)) << out;
        EXPECT_TRUE(driver_test::has(out, " Code : 947014\n")) << out;
    }
}

TEST_F(Model_View_Data_Test, AnOldViewThatCannotBeDeletedIsReportedAndTheSectionStays)
{
    tag_t view = view_named("Back");
    const int id = add_view3d("Back", 0, 0, 0, 0, 1);
    add_clip_rows(id);
    // Only the first delete is refused. That is the removal of the retired copy, which comes after
    // the section view has been made and named.
    ASSERT_EQ(nx_inject_faults("UF_VIEW_delete=ifail:947014@1"), 0);
    const std::string text =
        messages([&] { ASSERT_EQ(set_pmi_model_view_data(&view, slots(), id), 0); });
    nx_clear_faults();
    // The copy had already been renamed when its delete failed, so it is found under XXX and its
    // tag appears in the message. The call still gives 0, because the section view is complete.
    const tag_t retired = view_named("XXX");
    ASSERT_NE(retired, NULL_TAG);
    EXPECT_TRUE(driver_test::has(text, "Error deleting old view (Tag " + std::to_string(retired) +
                                           " 'XXX') for replacement with LightweightSectionView\n"))
        << text;
    EXPECT_EQ(as<NXOpen::ModelingView>(view)->Name(), "Back_#1");
}

TEST_F(Model_View_Data_Test, TheListingValueIsReadFromAFileThatIsThenDeleted)
{
    // A directory of its own lets the test count afterwards what the listing left behind, without
    // files of other programs in the way.
    const std::string tmp = path("tmp");
    ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
    setenv("UGII_TMP_DIR", tmp.c_str(), 1);
    const tag_t view = view_named("Top");
    char value[UF_OBJ_NAME_BUFSIZE] = "unchanged";
    ASSERT_EQ(ask_listing_value_ug(view, "Camera", value, sizeof value), 1);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // value begins with CAMERA_. The number after it is left open.
    EXPECT_EQ(std::string(value).rfind("CAMERA_", 0), 0u) << value;
    EXPECT_NE(find_object_by_name_ug(part_, value, UF_camera_type), NULL_TAG);
    EXPECT_EQ(find_object_by_name_ug(part_, value, UF_view_type), NULL_TAG) << "another type";
    EXPECT_EQ(find_object_by_name_ug(part_, "NO_SUCH", UF_camera_type), NULL_TAG);

    // Four bytes hold three characters and the terminator, so the value is cut to "CAM". The cut
    // still counts as found and gives 1.
    char small[4] = "xyz";
    EXPECT_EQ(ask_listing_value_ug(view, "Camera", small, sizeof small), 1);
    EXPECT_EQ(std::string(small), "CAM") << "cut to the buffer";
    // A key that is not in the listing gives 0 and empties the buffer, so a caller does not go on
    // with the previous value.
    EXPECT_EQ(ask_listing_value_ug(view, "No such key", value, sizeof value), 0);
    EXPECT_EQ(value[0], '\0');
    // A deleted object's listing throws; the window is the window again and no file is left.
    const tag_t p = nx_point(0, 0, 0);
    ASSERT_EQ(UF_OBJ_delete_object(p), 0);
    EXPECT_THROW(ask_listing_value_ug(p, "Camera", value, sizeof value), NXOpen::NXException);
    // The listing window is switched to a file while the listing is written. The device has to be
    // put back on the way out of an exception too, or later listings would go to the file.
    EXPECT_EQ(NXOpen::Session::GetSession()->ListingWindow()->Device(),
              NXOpen::ListingWindow::DeviceTypeWindow);
    DIR* d = opendir(tmp.c_str());
    ASSERT_NE(d, nullptr);
    // Names that begin with a dot are not counted, which leaves out the directory's own two
    // entries. The count covers the failed listing as well as the good ones.
    int files = 0;
    while (const dirent* e = readdir(d)) files += e->d_name[0] != '.';
    closedir(d);
    EXPECT_EQ(files, 0);
    // The variable must not outlast the test, or later listings in this process would be sent to
    // this test's directory.
    unsetenv("UGII_TMP_DIR");
}

TEST_F(Model_View_Data_Test, TheBodiesAViewShowsAreListedWithTheViewMadeWorkView)
{
    const tag_t a = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    const tag_t b = body_object(kernel_block(2, 0, 0, 1, 1, 1));
    const tag_t hidden = body_object(kernel_block(4, 0, 0, 1, 1, 1));
    // A point is visible in the view but is no body, so it must not raise the count of 2.
    nx_point(0, 0, 0);
    ASSERT_EQ(uc6400("Right", hidden), 0);
    const tag_t right = view_named("Right");
    int count = -1;
    tag_t* bodies = nullptr;
    std::string text = messages(
        [&] { ASSERT_EQ(list_vis_bodies_in_created_view(right, "Right", &count, &bodies), 0); });
    ASSERT_EQ(count, 2);
    EXPECT_EQ(bodies[0], a);
    EXPECT_EQ(bodies[1], b);
    // The caller owns the list and releases it with std::free, not with UF_free.
    std::free(bodies);
    EXPECT_EQ(work_view(), "Right");
    EXPECT_TRUE(driver_test::has(text, "INFO : New work view (Tag " + std::to_string(right) +
                                           ") is 'Right'\n"))
        << text;
    EXPECT_TRUE(driver_test::has(text, "INFO : there are 2 visible bodies in view 'Right'\n"));

    // Already the work view: no layout change.
    nx_journal_clear();
    ASSERT_EQ(list_vis_bodies_in_created_view(right, "Right", &count, &bodies), 0);
    std::free(bodies);
    EXPECT_FALSE(driver_test::has(nx_journal_text(), "ReplaceView"));
    // No view of the name: the exception's line and nothing listed.
    const std::string out = stdout_of(
        [&] { list_vis_bodies_in_created_view(view_named("Top"), "Nowhere", &count, &bodies); });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(bodies, nullptr);
    EXPECT_TRUE(driver_test::has(
        out, "ERROR : Exception thrown in 'list_vis_bodies_in_created_view' for view tag " +
                 std::to_string(view_named("Top")) + " Message : "))
        << out;
}

// a.prt holds B1 of b.prt, whose block is promoted from its component C of c.prt: the
// occurrence of the promotion is listed by the promoted body, the nested one by itself.
TEST_F(Model_View_Data_Test, BodyOccurrencesAreListedByOccurrenceOrByThePromotedBody)
{
    const std::string solid = nx_test::block_solid_record(path("shape.prt"));
    ASSERT_FALSE(solid.empty());
    // The parts are written from the bottom up: c holds a block, b has c as a component and a
    // promotion of its body, and a holds b. Seen from a, this gives two body occurrences at
    // different depths.
    nx_test::write_text(path("c.prt"), nx_test::part_file("c", 2, {solid}));
    nx_test::write_text(path("b.prt"),
                        nx_test::part_file("b", 3,
                                           {solid, nx_test::component(2, "c.prt", "", "C"),
                                            "promotion of=@1 component=@2 body=1"}));
    nx_test::write_text(
        path("a.prt"),
        nx_test::part_file("a", 4,
                           {nx_test::component(1, "b.prt", "", "B1"),
                            "modelview id=2 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                            "name of=@2 text=\"SHOWN\"", "layout id=3 views=2 work=@2 current=1",
                            "name of=@3 text=\"L1\""}));
    tag_t a = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &a, &status), 0) << nx_last_load_error();
    UF_PART_free_load_status(&status);
    // The view SHOWN exists in a.prt, and the lookups by name and by display part work on whatever
    // part is displayed.
    ASSERT_EQ(UF_PART_set_display_part(a), 0);
    const tag_t promoted =
        nx_test::objects_of_type(UF_PART_ask_part_tag(path("b.prt").c_str()), UF_solid_type).at(0);
    // The promoted body is mapped down to the body it was made from. That base tag is the one
    // expected in the list in place of the promotion's occurrence.
    tag_t base = NULL_TAG;
    ASSERT_EQ(UF_MODL_prom_map_object_down(promoted, &base), 0);
    std::vector<tag_t> occurrences;
    for (NXOpen::NXObject* o : as<NXOpen::ModelingView>(view_named("SHOWN"))->AskVisibleObjects())
        if (auto* b = dynamic_cast<NXOpen::Body*>(o); b != nullptr && b->IsOccurrence())
            occurrences.push_back(o->Tag());
    // This guards the set-up: with fewer than two occurrences in view, the checks on the list
    // would prove nothing about how the two kinds are told apart.
    ASSERT_EQ(occurrences.size(), 2u) << "the promotion's occurrence and the nested one";
    int count = 0;
    tag_t* bodies = nullptr;
    const std::string text = messages([&] {
        ASSERT_EQ(list_vis_bodies_in_created_view(view_named("SHOWN"), "SHOWN", &count, &bodies),
                  0);
    });
    const std::vector<tag_t> listed(bodies, bodies + count);
    std::free(bodies);
    // The promotion is listed by its base and the nested body by its own occurrence, so the list
    // keeps two entries for the two occurrences.
    EXPECT_NE(std::find(listed.begin(), listed.end(), base), listed.end()) << text;
    EXPECT_TRUE(driver_test::has(text, "is a promotion (tag " + std::to_string(base) + ")"))
        << text;
    EXPECT_TRUE(driver_test::has(text, "INFO : Body occ  tag ")) << text;
    EXPECT_EQ(listed.size(), 2u) << text;
}

TEST_F(Model_View_Data_Test, ManyBodiesGrowTheListPastItsFirstStep)
{
    std::vector<tag_t> made;
    // The unit blocks stand 2 apart so that they do not touch. There are enough of them to make
    // the list grow, and the tags are compared in full to show that growing keeps both contents
    // and order.
    for (int i = 0; i < 205; ++i) made.push_back(body_object(kernel_block(2.0 * i, 0, 0, 1, 1, 1)));
    int count = 0;
    tag_t* bodies = nullptr;
    ASSERT_EQ(list_vis_bodies_in_created_view(view_named("Top"), "Top", &count, &bodies), 0);
    ASSERT_EQ(count, 205);
    EXPECT_EQ(std::vector<tag_t>(bodies, bodies + count), made);
    std::free(bodies);
}

TEST_F(Model_View_Data_Test, PmiIsErasedFromEveryStandardViewInDrafting)
{
    // Plain points stand in for PMI, since the routine erases whatever tags it is given. The
    // second point is not passed and must stay visible.
    const tag_t pmi = nx_point(1, 1, 1), other = nx_point(2, 2, 2);
    // A standard view the part lacks is passed over.
    ASSERT_EQ(UF_VIEW_delete(view_named("Left")), 0);
    const tag_t objects[] = {pmi};
    ASSERT_EQ(blank_pmi_from_std_views(objects, 1), 0);
    // Left is missing from these names because it was deleted above. The views after it must still
    // be treated, so a missing view may not end the pass.
    for (const char* name : {"Isometric", "Trimetric", "Bottom", "Front", "Right", "Top", "Back"}) {
        std::vector<tag_t> shown;
        for (NXOpen::NXObject* o : as<NXOpen::ModelingView>(view_named(name))->AskVisibleObjects())
            shown.push_back(o->Tag());
        EXPECT_EQ(shown, (std::vector<tag_t>{other})) << name;
    }
    // Each view becomes the work view while it is treated and the earlier one is not put back, so
    // the last in the routine's order remains.
    EXPECT_EQ(work_view(), "Back") << "the last standard view";
    EXPECT_EQ(NXOpen::UI::GetUI()->CurrentApplication(), NX_APP_MODELING);
    // Drafting has been entered for the erasing, and this stays true even though the application
    // is modelling again.
    EXPECT_TRUE(display_part()->Drafting()->DraftingEntered());

    // A failing erase: the exception's line, modelling again.
    ASSERT_EQ(nx_inject_faults("uc6400=ifail:947014@1"), 0);
    const std::string out = stdout_of([&] { blank_pmi_from_std_views(objects, 1); });
    nx_clear_faults();
    EXPECT_TRUE(
        driver_test::has(out, "ERROR : Exception thrown in 'blank_pmi_from_std_views' Message : "))
        << out;
    // Modelling has to be restored on the exception path too, or the session would stay in
    // drafting after a failed erase.
    EXPECT_EQ(NXOpen::UI::GetUI()->CurrentApplication(), NX_APP_MODELING);
}

TEST_F(Model_View_Data_Test, TheWorkViewChangesOnlyWhenItIsAnother)
{
    const tag_t front = view_named("Front");
    ASSERT_EQ(change_work_view(front, "Front"), 0);
    EXPECT_EQ(work_view(), "Front");
    // Changing to Front was allowed to replace a view in the layout. The journal starts empty
    // here, so a ReplaceView found below could only come from the repeated call.
    nx_journal_clear();
    ASSERT_EQ(change_work_view(front, "Front"), 0);
    EXPECT_FALSE(driver_test::has(nx_journal_text(), "ReplaceView"));
    // A valid tag with an unknown name makes the change fail. The exception is caught and printed
    // inside, and the work view must still be Front.
    const std::string out = stdout_of([&] { change_work_view(view_named("Top"), "Nowhere"); });
    EXPECT_TRUE(driver_test::has(out, "ERROR : Exception thrown in 'change_work_view' Message : "))
        << out;
    EXPECT_EQ(work_view(), "Front");
}

} // namespace
