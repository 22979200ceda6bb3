// A view_3d slot completed from its NX view "Mine" (centre 10, 20, 30, Z axis along X) in a part
// holding one point at (100, 200, 300): fitted (the record taking the centre of the point) as
// the customer setting and fit_view say, warned once a run; the camera's eye and rotated target
// as attributes, none without a "Camera" line; the default view marked; an NX exception written
// and the part given back; objects found by name and type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/assemblies/listing_values.h"
#include "nx/read/attributes/part_attributes.h"
#include "nx/read/model_views/view_3d_reader.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "platform/nx/nx_uf_views.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using namespace reader_base_test;
using quillon_test::Model;

// The rows are the view's X, Y and Z axes: X = (0, 1, 0), Y = (0, 0, 1), Z = (1, 0, 0). A step
// along the view's Z axis therefore changes only the absolute x, which the camera test relies on.
constexpr double ROTATED[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
// The centre and the point differ in each coordinate, so a record or a view shows at once whether
// it holds the saved centre or the fitted one.
constexpr double CENTRE[3] = {10, 20, 30};
constexpr double POINT[3] = {100, 200, 300};
// A fitted scale is checked to be above 0 and the fitted centre is POINT, so -1 cannot be mistaken
// for a value the call wrote.
constexpr double UNREAD = -1; // the record's centre and scale before the call

// The doubles of the slot's first row of the name; empty without one.
std::vector<double> doubles_of(const GCO_Data& slot, const std::string& name)
{
    // A slot may have no attribute table at all, so the pointer is tested in the loop condition
    // before the count is used.
    for (int i = 0; slot.attributes != nullptr && i < slot.attributes->count; ++i) {
        const GCO_Attribute& row = slot.attributes->rows[i];
        if (name != row.name) continue;
        std::vector<double> v;
        // The d member of each value is taken without a look at the row's type, so ask only for
        // names whose rows hold doubles.
        for (int k = 0; k < row.nvalues; ++k) v.push_back(row.values[k].d);
        return v;
    }
    return {};
}

// For rows where only the presence matters; doubles_of gives the same empty list for a missing row
// and for a row without values.
bool has_row(const GCO_Data& slot, const std::string& name)
{
    for (int i = 0; slot.attributes != nullptr && i < slot.attributes->count; ++i)
        if (name == slot.attributes->rows[i].name) return true;
    return false;
}

// Each test starts with a part that holds one point and the view "Mine". complete adds a new slot
// for view_ on each call, so one test can read the same view several times under changed settings
// and compare the records.
class ModelViewCamera : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        part_ = saved_part("camera.prt");
        // The notes remember what has been logged once in a run. They outlive a single test, so
        // they are cleared here or a line printed by an earlier test would be missing in this one.
        model_view_run_notes = Model_View_Run_Notes{};
        progress_log.debug_on = 1;
        tag_t point = NULL_TAG;
        ASSERT_EQ(UF_CURVE_create_point(POINT, &point), 0);
        Nx_Model_View_Spec spec;
        spec.name = "Mine";
        spec.matrix = ROTATED;
        ASSERT_EQ(nx_create_model_view(&spec, &view_), 0);
        // Gives the view its centre and the scale 2. The tests read the centre back with uc6430 to
        // show that a fit did not stay in the part.
        ASSERT_EQ(uc6431("Mine", CENTRE, 2), 0);
    }

    // A view_3d slot of the view at the next free slot, its centre and scale UNREAD.
    int view_slot()
    {
        const double o[3] = {UNREAD, UNREAD, UNREAD}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        GCO_View3d* v = create_view_3d(GCO_VIEW3D_FRAME, "Mine", o, x, y);
        v->scale = UNREAD;
        return m_.add(GCO_VIEW_3D, v, GCO_REALM_MODEL, 0, static_cast<int>(view_));
    }

    // get_pmi_model_view_data on a new view slot: the slot's id.
    int complete()
    {
        const int id = view_slot();
        // The reader gets the count at the view's own slot. Without a section body to read it must
        // leave the count there, which is checked below for each completed view.
        int counter = id;
        // text_ takes the message log and out_ the screen output. Both are replaced by each call,
        // so a test that counts lines over several views has to join them itself.
        text_ = messages([&] {
            out_ =
                screen([&] { EXPECT_EQ(get_pmi_model_view_data(view_, m_.slots(), &counter), 0); });
        });
        EXPECT_EQ(counter, id) << "no section: the count left for the view's reader";
        return id;
    }

    const GCO_View3d* record(int id) { return m_.record<GCO_View3d>(id); }

    // Finds the camera the way a user of the listing would: the value of the view's "Camera" line
    // is the camera's name, which is then looked up among the camera objects. The caller has to
    // commit and destroy the builder.
    NXOpen::Display::CameraBuilder* camera_builder()
    {
        std::string name;
        EXPECT_EQ(ask_object_listing_value_ug(view_, "Camera", &name), 1);
        const tag_t camera =
            find_object_by_name_and_type(part_, name.c_str(), UF_camera_type, NULL_TAG);
        auto* object = dynamic_cast<NXOpen::Display::Camera*>(NXOpen::NXObjectManager::Get(camera));
        EXPECT_NE(object, nullptr) << name;
        auto* part = dynamic_cast<NXOpen::Part*>(NXOpen::NXObjectManager::Get(part_));
        return part->Cameras()->CreateCameraBuilder(object);
    }

    void set_camera(const NXOpen::Point3d& eye, const NXOpen::Point3d& target,
                    const NXOpen::Matrix3x3& target_matrix)
    {
        NXOpen::Display::CameraBuilder* b = camera_builder();
        b->SetCameraPosition(eye);
        b->SetTargetPosition(target);
        b->SetTargetMatrix(target_matrix);
        // The angle 25 and the magnification 1.5 come back as the CAPTURES_ANGLE and CAPTURES_ZOOM
        // rows; change them here and in the camera test together.
        b->SetFieldOfViewAngle(25);
        b->SetMagnification(1.5);
        ASSERT_TRUE(b->Validate());
        b->Commit();
        b->Destroy();
    }

    tag_t part_ = NULL_TAG;
    tag_t view_ = NULL_TAG;
    Model m_{8};
    std::string text_, out_;
};

TEST_F(ModelViewCamera, FittedOnlyAsTheCustomerSettingAndFitViewSayWarnedOnceARun)
{
    struct Case {
        int customer;
        int mode;
        bool fitted;
        const char* line; // "" none
    };
    // The saved mode follows the customer setting: 0 fits, while 1, 2 and -1 do not. FIT_VIEW_ON
    // fits whatever the setting is, and FIT_VIEW_OFF does not fit even with setting 0. The number
    // in brackets goes with the mode, 2 for the saved one and 1 for FIT_VIEW_ON.
    const Case cases[] = {
        {0, FIT_VIEW_AS_SAVED, true, "INFO : Fitting view 'Mine' (2)\n"},
        {1, FIT_VIEW_AS_SAVED, false, "INFO : No View Fitting done \n"},
        {2, FIT_VIEW_AS_SAVED, false, "INFO : No View Fitting done \n"},
        {-1, FIT_VIEW_AS_SAVED, false, ""},
        {-1, FIT_VIEW_OFF, false, ""},
        {0, FIT_VIEW_ON, true, "INFO : Fitting view 'Mine' (1)\n"},
        {2, FIT_VIEW_ON, true, "View Fitting is ON, but Customer Setting is 'As Saved'\n"},
        {-1, FIT_VIEW_ON, true, "View Fitting is ON, no Customer Setting read\n"},
        {0, FIT_VIEW_OFF, false, "INFO :  View Fitting swithed OFF \n"},
    };
    for (const Case& c : cases) {
        // Clearing the notes makes each case a run of its own; otherwise the warning of the first
        // FIT_VIEW_ON case would keep it from appearing in the next.
        model_view_run_notes = Model_View_Run_Notes{};
        nx_reader_state.view_fitting = c.customer;
        addin_options.view.fit_view = c.mode;
        const int id = complete();
        const GCO_View3d* v = record(id);
        if (c.fitted) {
            // The part holds a single point, so the centre of what is fitted is that point exactly
            // and no tolerance is needed.
            EXPECT_EQ(v->origin.x, POINT[0]) << c.customer << " " << c.mode;
            EXPECT_EQ(v->origin.y, POINT[1]);
            EXPECT_EQ(v->origin.z, POINT[2]);
            EXPECT_GT(v->scale, 0);
        } else {
            EXPECT_EQ(v->origin.x, UNREAD) << c.customer << " " << c.mode;
            EXPECT_EQ(v->scale, UNREAD);
        }
        EXPECT_TRUE(has(text_, c.line)) << c.customer << " " << c.mode << text_;
        // The warning belongs to a fit that overrules the setting. With setting 0 the customer
        // wants the fit anyway, so FIT_VIEW_ON gives no warning there.
        EXPECT_EQ(has(text_, "W A R N I N G"), c.mode == FIT_VIEW_ON && c.customer != 0)
            << c.customer << " " << c.mode;
        // The fit is taken back with the mark: the view is as it was.
        double centre[3] = {};
        double scale = 0;
        ASSERT_EQ(uc6430("Mine", centre, &scale), 0);
        EXPECT_EQ(centre[0], CENTRE[0]) << c.customer << " " << c.mode;
    }
}

TEST_F(ModelViewCamera, BlockBOncePerRunHoweverManyViewsAreFitted)
{
    // Setting 2 with FIT_VIEW_ON is a pair that warns. The notes are not cleared inside the loop,
    // so the three views count as one run: one warning block, but three fitting lines.
    nx_reader_state.view_fitting = 2;
    addin_options.view.fit_view = FIT_VIEW_ON;
    std::string all;
    for (int i = 0; i < 3; ++i) {
        const int id = complete();
        EXPECT_EQ(record(id)->origin.x, POINT[0]) << i;
        all += text_;
    }
    EXPECT_EQ(occurrences(all, "       ******************W A R N I N G***********************\n"),
              1)
        << all;
    EXPECT_EQ(occurrences(all, "        - use arg 'fit_view_as_saved' to use Customer Setting\n"),
              1);
    EXPECT_EQ(occurrences(all, "       *******************************************************\n"),
              1);
    EXPECT_EQ(occurrences(all, "INFO : Fitting view 'Mine' (1)\n"), 3);
}

TEST_F(ModelViewCamera, TheCustomerOptionLineOnceARunAndOnlyWhenNxHoldsIt)
{
    std::string all;
    for (int i = 0; i < 2; ++i) {
        complete();
        all += text_;
    }
    // Two views are completed before the default exists and print nothing. They must not use up
    // the one line allowed per run, since the two views after them still have to print it once.
    EXPECT_FALSE(has(all, "INFO : NX_viewFittingOption = ")) << all;
    ASSERT_EQ(nx_set_customer_default("UG_viewFittingOption", "1"), 0);
    for (int i = 0; i < 2; ++i) {
        complete();
        all += text_;
    }
    EXPECT_EQ(occurrences(all, "INFO : NX_viewFittingOption = 1\n"), 1) << all;
    EXPECT_TRUE(has_row(m_.slot(1), "CAMERA_TARGET")) << "the camera read all the same";
}

TEST_F(ModelViewCamera, EyeAlongTheViewsZAxisAndTheTargetInTheTargetMatrixsAxes)
{
    struct Case {
        const char* name;
        NXOpen::Matrix3x3 target_matrix;
        std::vector<double> position;
    };
    // Rows X = (0, 1, 0), Y = (-1, 0, 0): T^T (1, 2, 3) = (-2, 1, 3).
    NXOpen::Matrix3x3 quarter_turn;
    // Only the upper left four values are set; the rest stay as in the identity, so the turn is
    // about Z and the third coordinate is kept.
    quarter_turn.Xx = 0, quarter_turn.Xy = 1, quarter_turn.Yx = -1, quarter_turn.Yy = 0;
    const Case cases[] = {{"identity", NXOpen::Matrix3x3{}, {1, 2, 3}},
                          {"quarter turn", quarter_turn, {-2, 1, 3}}};
    for (const Case& c : cases) {
        // |P - G| = 40; the view's Z axis is X, its absolute origin its centre.
        set_camera({1, 2, 43}, {1, 2, 3}, c.target_matrix);
        const int id = complete();
        const GCO_Data& slot = m_.slot(id);
        // The eye is placed at the view's centre moved by the camera distance along the view's Z
        // axis: (10, 20, 30) + 40 * (1, 0, 0) = (50, 20, 30). Despite its name, the CAMERA_TARGET
        // row holds this eye point, and the target matrix has no effect on it.
        EXPECT_EQ(doubles_of(slot, "CAMERA_TARGET"), (std::vector<double>{50, 20, 30})) << c.name;
        // The CAMERA_POSITION row holds the camera's target, turned by the transposed target
        // matrix. For the quarter turn x = 0 * 1 - 1 * 2 = -2 and y = 1 * 1 + 0 * 2 = 1. Using the
        // matrix untransposed would give (2, -1, 3).
        EXPECT_EQ(doubles_of(slot, "CAMERA_POSITION"), c.position) << c.name;
        EXPECT_EQ(doubles_of(slot, "CAPTURES_ZOOM"), std::vector<double>{1.5}) << c.name;
        EXPECT_EQ(doubles_of(slot, "CAPTURES_ANGLE"), std::vector<double>{25}) << c.name;
        EXPECT_TRUE(has_row(slot, "VIEW_TYPE")) << c.name;
        EXPECT_FALSE(has_row(slot, "DEF_VIEW_NAME")) << "not the default view";
    }
    EXPECT_TRUE(has(text_, "Camera Dist = 40.000000")) << text_;
}

TEST_F(ModelViewCamera, TheDefaultViewMarkedOnlyWhenItIsThisView)
{
    // The same view is read twice and only the default tag changes in between, so the row can
    // depend on nothing else.
    nx_reader_state.default_view_tag = view_;
    const int id = complete();
    EXPECT_TRUE(has_row(m_.slot(id), "DEF_VIEW_NAME"));
    nx_reader_state.default_view_tag = NULL_TAG;
    EXPECT_FALSE(has_row(m_.slot(complete()), "DEF_VIEW_NAME"));
}

TEST_F(ModelViewCamera, NoCameraLineNoCameraAttributesNotEvenTheViewType)
{
    // The camera's name comes from the view's listing. With the first listing call failing there
    // is no name to look up, and the reader goes on without a camera instead of ending with an
    // error.
    ASSERT_EQ(nx_inject_faults("NXOpen::Information::DisplayObjectsDetails=ifail:947014@1"), 0);
    const int id = complete();
    EXPECT_TRUE(has(text_, "INFO : Unable to get Camera infor for view 'Mine'\n")) << text_;
    for (const char* name :
         {"VIEW_TYPE", "CAMERA_TARGET", "CAMERA_POSITION", "CAPTURES_ZOOM", "CAPTURES_ANGLE"})
        EXPECT_FALSE(has_row(m_.slot(id), name)) << name;
}

TEST_F(ModelViewCamera, AnNxExceptionIsWrittenWhatWasAddedStaysAndThePartIsGivenBack)
{
    nx_reader_state.view_fitting = 0;
    // The view fitted, then its scale not to be had: nothing taken, the fit undone.
    ASSERT_EQ(nx_inject_faults("NXOpen::ModelingView::Scale=ifail:947014@1"), 0);
    const int id = complete();
    EXPECT_TRUE(has(out_, "ERROR : Exception thrown in 'get_pmi_model_view_data' for tag " +
                              std::to_string(view_) + " Message : "))
        << out_;
    EXPECT_TRUE(has(out_, " Code : 947014\n")) << out_;
    // Centre and scale are taken together or not at all: the scale fails after the fit, and the
    // record keeps the centre it had before the call.
    EXPECT_EQ(record(id)->origin.x, UNREAD) << "ended before the fitted centre was taken";
    EXPECT_FALSE(has_row(m_.slot(id), "CAMERA_TARGET"));
    // The fit is undone through the mark "Start", so on the exception path the mark must be gone
    // as well and the view back at its saved centre.
    for (const std::string& mark : NXOpen::Session::GetSession()->UndoMarkNames())
        EXPECT_NE(mark, "Start");
    double centre[3] = {};
    double scale = 0;
    ASSERT_EQ(uc6430("Mine", centre, &scale), 0);
    EXPECT_EQ(centre[0], CENTRE[0]) << "the fit taken back";
}

// A one-plane section "SECT" of the point's part: its view carries the section of its name; the
// section renamed, the view carries none.
TEST_F(ModelViewCamera, ALightweightSectionViewReadsTheSectionOfItsNameOnly)
{
    NXOpen::Part* work = NXOpen::Session::GetSession()->Parts()->Work();
    auto* b =
        work->PmiManager()->PmiLightweightSections()->CreateLightweightSectionBuilder(nullptr);
    b->SetViewName("SECT");
    b->SetType(NXOpen::Annotations::LightweightSectionBuilder::TypeOnePlane);
    b->SetOrigin({0, 0, 5});
    b->SetNormal({0, 0, 1});
    NXOpen::NXObject* section = b->Commit();
    b->Destroy();
    ASSERT_NE(section, nullptr);
    // Replacing view_ makes complete read the section's view instead of "Mine".
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("SECT", &view_), 0);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(view_, &type, &subtype), 0);
    // A precondition of the checks below: with another subtype the view would not count as a
    // lightweight section view, and the second half of the test would prove nothing.
    ASSERT_EQ(subtype, NX_VIEW_SUBTYPE_LIGHTWEIGHT_SECTION);
    const int id = complete();
    EXPECT_EQ(m_.slot(id).tg_id, -999) << "read as a lightweight section view" << text_;
    EXPECT_TRUE(has_row(m_.slot(id), "CLIP_PLANE_ORG")) << text_;
    // Only the section is renamed and its view keeps the name "SECT", so the lookup by the view's
    // name finds no section. The view is then completed like an ordinary one, with its camera but
    // without a clip plane.
    section->SetName("OTHER");
    const int other = complete();
    EXPECT_NE(m_.slot(other).tg_id, -999);
    EXPECT_FALSE(has_row(m_.slot(other), "CLIP_PLANE_ORG"));
    EXPECT_TRUE(has_row(m_.slot(other), "CAMERA_TARGET")) << "the view read all the same";
    EXPECT_FALSE(has(out_, "Exception")) << out_;
    for (const std::string& mark : NXOpen::Session::GetSession()->UndoMarkNames())
        EXPECT_NE(mark, "Start");
}

// A master cut of "Mine" through a 10 mm block: the view's listing says it is a section view, and
// its cut body is read after the view's slot, shown in the view.
TEST_F(ModelViewCamera, AMasterCutViewsCopyBodyIsReadAfterTheViewsSlot)
{
    double corner[3] = {0, 0, 0};
    // The lengths are passed as writable text, so they are arrays and not string literals.
    char a[] = "10", b[] = "10", c[] = "10";
    char* lengths[3] = {a, b, c};
    tag_t feature = NULL_TAG, body = NULL_TAG, cut = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    Nx_Master_Cut_Spec spec;
    spec.view = view_;
    spec.targets = &body;
    spec.target_count = 1;
    spec.plane_origin[2] = 5;
    ASSERT_EQ(nx_create_master_cut_section(&spec, &cut), 0);
    // Room for the cut body's faces, edges and vertices.
    ASSERT_EQ(expand_gco_block(&m_.block, 200), 0);
    // The reader measures the room left by this capacity and not by the block itself, so it has to
    // follow the larger block or the cut body would not be read.
    nx_reader_state.initial_capacity = m_.block.max_ents;
    const int id = view_slot();
    // complete is not used here, because it expects the count to stay at the view's slot, while a
    // cut body has to move it on.
    int counter = id;
    text_ = messages([&] {
        out_ = screen([&] { EXPECT_EQ(get_pmi_model_view_data(view_, m_.slots(), &counter), 0); });
    });
    m_.block.num_ents = counter; // the block frees what it counts
    // id + 1 would mean that the view alone was committed; anything above it was added by the
    // section.
    ASSERT_GT(counter, id + 1) << text_ << out_;
    int breps = 0;
    std::string types;
    for (int k = id + 1; k < counter; ++k) {
        if (m_.slot(k).header == nullptr) continue;
        types += std::to_string(m_.slot(k).header->entity_type) + " ";
        if (m_.slot(k).header->entity_type == GCO_BREP) ++breps;
    }
    EXPECT_EQ(breps, 1) << types << text_;
    EXPECT_TRUE(has_row(m_.slot(id), "CAMERA_TARGET")) << "the camera read first";
}

TEST_F(ModelViewCamera, ObjectsFoundByNameAndTypeInTurn)
{
    tag_t a = NULL_TAG, b = NULL_TAG, other = NULL_TAG;
    const double p[3] = {1, 2, 3};
    ASSERT_EQ(UF_CURVE_create_point(p, &a), 0);
    ASSERT_EQ(UF_CURVE_create_point(p, &b), 0);
    ASSERT_EQ(UF_CURVE_create_point(p, &other), 0);
    ASSERT_EQ(UF_OBJ_set_name(a, "TWIN"), 0);
    ASSERT_EQ(UF_OBJ_set_name(b, "TWIN"), 0);
    ASSERT_EQ(UF_OBJ_set_name(other, "OTHER"), 0);
    // NULL_TAG starts the search and a found tag continues it behind that object, so the twins
    // come in the order they were made and the search after the last one gives NULL_TAG. The type
    // has to match as well as the name.
    EXPECT_EQ(find_object_by_name_and_type(part_, "TWIN", UF_point_type, NULL_TAG), a);
    EXPECT_EQ(find_object_by_name_and_type(part_, "TWIN", UF_point_type, a), b);
    EXPECT_EQ(find_object_by_name_and_type(part_, "TWIN", UF_point_type, b), NULL_TAG);
    EXPECT_EQ(find_object_by_name_and_type(part_, "TWIN", UF_camera_type, NULL_TAG), NULL_TAG);
    EXPECT_EQ(find_object_by_name_and_type(part_, "NONE", UF_point_type, NULL_TAG), NULL_TAG);
    EXPECT_EQ(find_object_by_name_and_type(part_, nullptr, UF_point_type, NULL_TAG), NULL_TAG);
    // A failing query also answers NULL_TAG, the same as nothing found; only the error line in the
    // log tells the two apart.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_cycle_by_name_and_type=ifail:947014@1"), 0);
    const std::string text = messages([&] {
        EXPECT_EQ(find_object_by_name_and_type(part_, "TWIN", UF_point_type, NULL_TAG), NULL_TAG);
    });
    EXPECT_TRUE(has(text, "ERROR : UF_OBJ_cycle_by_name_and_type - ")) << text;
}

TEST_F(ModelViewCamera, ASlotThatHoldsNoViewIsLeftAndNxNotAsked)
{
    // A slot of another type and without a record: the reader has to look at the slot's type
    // before it uses the entity as a view.
    const int point = m_.add(GCO_POINT, nullptr);
    int counter = point;
    const std::string journal =
        journal_of([&] { EXPECT_EQ(get_pmi_model_view_data(view_, m_.slots(), &counter), 0); });
    EXPECT_EQ(counter, point);
    EXPECT_EQ(m_.slot(point).attributes, nullptr);
    // The undo mark is set at the start of the work on a view, so its absence from the journal
    // shows that the call ended before it touched the part.
    EXPECT_FALSE(has(journal, "SetUndoMark")) << journal;
}

} // namespace
