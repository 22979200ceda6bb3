// A stored view_3d completed from its NX view: fitted as the fitting settings ask, its camera as
// attributes, the default view's attributes, and its lightweight or master-cut section read.
// Everything NX is asked to change happens after an undo mark that is undone on every way out.
#include "nx/read/model_views/view_3d_reader.h"

#include <cstdio>
#include <string>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "maths/vecmath.h"
#include "nx/read/assemblies/listing_values.h"
#include "nx/read/attributes/part_attributes.h"
#include "nx/read/displayed_view.h"
#include "nx/read/model_views/model_view_sections.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/exploded_views.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"

Model_View_Run_Notes model_view_run_notes;

namespace {

constexpr const char* ROUTINE = "get_pmi_model_view_data";
constexpr const char* FITTING_OPTION = "UG_viewFittingOption";
constexpr const char* CAMERA_KEY = "Camera";
constexpr const char* MASTER_CUT_KEY = "SECTION VIEW INPUT";
constexpr const char* VIEW_TYPE_VIEW = "View";
constexpr const char* CAPTURES_ZOOM_NAME = "CAPTURES_ZOOM";
constexpr const char* CAPTURES_ANGLE_NAME = "CAPTURES_ANGLE";
// The customer setting's values (-1 while it has not been read).
constexpr int CUSTOMER_NOT_READ = -1;
constexpr int CUSTOMER_FIT = 0;
constexpr int CUSTOMER_AS_SAVED = 2;
constexpr int RESULT = 0;
constexpr int UNDO_LAST = 1;
constexpr const char* WARNING_FRAME_TOP =
    "       ******************W A R N I N G***********************\n";
constexpr const char* WARNING_FRAME_BOTTOM =
    "       *******************************************************\n";

// The view being completed and what the phases learn of it.
struct Camera_Read {
    tag_t view = NULL_TAG;
    int view_slot = 0;
    GCO_Data* slots = nullptr;
    int* counter = nullptr;
    NXOpen::Part* part = nullptr; // the display part
    NXOpen::ModelingView* object = nullptr;
    std::string name;
    NXOpen::Point3d absolute_origin;
    Vec3 z_axis{0, 0, 1};
    int type = 0;
    int subtype = 0;
};

GCO_View3d* view_record(const Camera_Read& r)
{
    return static_cast<GCO_View3d*>(r.slots[r.view_slot].entity);
}

void print_rows(const NXOpen::Matrix3x3& m)
{
    print_debug_message("%f %f %f\n", m.Xx, m.Xy, m.Xz);
    print_debug_message("%f %f %f\n", m.Yx, m.Yy, m.Yz);
    print_debug_message("%f %f %f\n", m.Zx, m.Zy, m.Zz);
}

// The display and work parts, for the debug channel.
void print_parts(const NXOpen::Part* display)
{
    if (!nx_read_debugging() || display == nullptr) return;
    char name[MAX_FSPEC_BUFSIZE] = "";
    report_uf_failure("UF_PART_ask_part_name", UF_PART_ask_part_name(display->Tag(), name));
    const NXOpen::Part* work = NXOpen::Session::GetSession()->Parts()->Work();
    print_debug_message("INFO :  Current part tag = %d '%s'\n", static_cast<int>(display->Tag()),
                        name);
    print_debug_message("INFO :  Current Work tag = %d\n",
                        work == nullptr ? 0 : static_cast<int>(work->Tag()));
    print_debug_message("INFO :  ASSEM work part = %d\n",
                        static_cast<int>(UF_ASSEM_ask_work_part()));
}

// The customer option as NX holds it now, written once a run; it decides nothing, so an
// option NX cannot give ends nothing either.
void note_fitting_option(NXOpen::Session* session)
{
    if (model_view_run_notes.fitting_option_written) return;
    try {
        const int value = session->OptionsManager()->GetIntValue(FITTING_OPTION);
        print_info_message("INFO : NX_viewFittingOption = %d\n", value);
        model_view_run_notes.fitting_option_written = true;
    } catch (const NXOpen::NXException&) {
        print_debug_message("INFO : NX_viewFittingOption not held by NX\n");
    }
}

// The view object and its name; the view made the work view when it is not.
void find_view(Camera_Read* r)
{
    r->object = dynamic_cast<NXOpen::ModelingView*>(NXOpen::NXObjectManager::Get(r->view));
    if (r->object == nullptr) throw NXOpen::NXException::Create(NX_status_wrong_type);
    r->name = r->object->Name();
    const NXOpen::ModelingView* work = r->part->ModelingViews()->WorkView();
    if (work == nullptr || work->Tag() != r->view) make_displayed_view(r->view, r->name.c_str());
}

// Warning blocks A (no customer setting) and B (the setting says as saved): one a run.
void warn_fitting_on(const char* line_1, const char* line_2)
{
    if (model_view_run_notes.fitting_warning_written) return;
    model_view_run_notes.fitting_warning_written = true;
    print_info_message("%s", WARNING_FRAME_TOP);
    print_info_message("%s", line_1);
    print_info_message("%s", line_2);
    print_info_message("%s", WARNING_FRAME_BOTTOM);
}

// Whether the view is fitted, by the customer setting and the fitting mode.
bool fitting_asked(const char* name)
{
    const int customer = nx_reader_state.view_fitting;
    const int mode = addin_options.view.fit_view;
    if (customer == CUSTOMER_NOT_READ) {
        if (mode != FIT_VIEW_ON) return false;
        warn_fitting_on("       View Fitting is ON, no Customer Setting read\n",
                        "        - use arg 'fit_view_as_saved' to avoid View Fitting\n");
        return true;
    }
    if (mode == FIT_VIEW_ON) {
        if (customer == CUSTOMER_AS_SAVED)
            warn_fitting_on("       View Fitting is ON, but Customer Setting is 'As Saved'\n",
                            "        - use arg 'fit_view_as_saved' to use Customer Setting\n");
        print_debug_message("INFO : Fitting view '%s' (1)\n", name);
        return true;
    }
    if (mode == FIT_VIEW_AS_SAVED) {
        if (customer != CUSTOMER_FIT) {
            print_debug_message("INFO : No View Fitting done \n");
            return false;
        }
        print_debug_message("INFO : Fitting view '%s' (2)\n", name);
        return true;
    }
    if (mode == FIT_VIEW_OFF) print_debug_message("INFO :  View Fitting swithed OFF \n");
    return false;
}

// Fitting, then the origins, scale and matrix; a fitted view's centre and scale
// into the record.
void fit_and_frame(Camera_Read* r)
{
    const bool fit = fitting_asked(r->name.c_str());
    if (fit) r->object->Fit();
    const NXOpen::Point3d origin = r->object->Origin();
    print_debug_message("INFO : View Origin (%f %f %f)\n", origin.X, origin.Y, origin.Z);
    r->absolute_origin = r->object->AbsoluteOrigin();
    const NXOpen::Point3d& a = r->absolute_origin;
    print_debug_message("INFO : View Origin (%f %f %f)\n", a.X, a.Y, a.Z);
    const double scale = r->object->Scale();
    if (fit) {
        GCO_View3d* record = view_record(*r);
        record->origin = Vec3{a.X, a.Y, a.Z};
        record->scale = scale;
    }
    const NXOpen::Matrix3x3 m = r->object->Matrix();
    r->z_axis = Vec3{m.Zx, m.Zy, m.Zz};
    const Mat3 rows{{{m.Xx, m.Xy, m.Xz}, {m.Yx, m.Yy, m.Yz}, {m.Zx, m.Zy, m.Zz}}};
    Vec3 in_view{};
    mat3_apply(rows, Vec3{a.X, a.Y, a.Z}, &in_view);
    print_debug_message("INFO : View Origin in view (%f %f %f)\n", in_view.x, in_view.y, in_view.z);
    double centre[3] = {};
    if (report_uf_failure("UF_VIEW_ask_center", UF_VIEW_ask_center(r->view, centre)) == 0)
        print_debug_message("INFO : View Center (%f %f %f)\n", centre[0], centre[1], centre[2]);
    print_debug_message("INFO : View name '%s', scale = %f, origin (%f %f %f)\n", r->name.c_str(),
                        scale, a.X, a.Y, a.Z);
    print_debug_message("INFO : View Matrix\n");
    print_rows(m);
}

// The view's object type and subtype, which say what section it may carry.
void ask_view_type(Camera_Read* r)
{
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(r->view, &r->type, &r->subtype)) == 0)
        print_debug_message("INFO : View type is %d %d\n", r->type, r->subtype);
}

// The camera's values, read through a builder that is never committed.
struct Camera_Values {
    NXOpen::Point3d eye;
    NXOpen::Point3d target;
    NXOpen::Matrix3x3 target_matrix;
    double angle = 0;
    double magnification = 0;
};

Camera_Values read_camera(NXOpen::Part* part, tag_t camera_tag)
{
    auto* camera = dynamic_cast<NXOpen::Display::Camera*>(NXOpen::NXObjectManager::Get(camera_tag));
    // A name that names no camera: NX's builder would refuse it, ours would make a new camera.
    if (camera == nullptr) throw NXOpen::NXException::Create(NX_status_bad_tag);
    NXOpen::Display::CameraBuilder* b = part->Cameras()->CreateCameraBuilder(camera);
    Camera_Values v;
    print_debug_message("INFO : Camera Matrix\n");
    print_rows(b->CameraMatrix());
    v.target_matrix = b->TargetMatrix();
    print_debug_message("INFO : Camera Target Matrix\n");
    print_rows(v.target_matrix);
    v.eye = b->CameraPosition();
    v.target = b->TargetPosition();
    v.angle = b->FieldOfViewAngle();
    v.magnification = b->Magnification();
    // Only read: never committed.
    b->Destroy();
    return v;
}

// P' = T^T P: the point in the target matrix's axes.
Vec3 into_target_axes(const NXOpen::Matrix3x3& t, const NXOpen::Point3d& p)
{
    const Mat3 transpose{{{t.Xx, t.Yx, t.Zx}, {t.Xy, t.Yy, t.Zy}, {t.Xz, t.Yz, t.Zz}}};
    Vec3 out{};
    mat3_apply(transpose, Vec3{p.X, p.Y, p.Z}, &out);
    return out;
}

// The camera's eye and target as attributes of the view's slot.
void add_camera(Camera_Read* r, const std::string& camera_name)
{
    const tag_t tag =
        find_object_by_name_and_type(r->part->Tag(), camera_name.c_str(), UF_camera_type, NULL_TAG);
    print_debug_message("The current Camera is %s (tag_t = %d)\n\n", camera_name.c_str(),
                        static_cast<int>(tag));
    const Camera_Values v = read_camera(r->part, tag);
    const Vec3 eye{v.eye.X, v.eye.Y, v.eye.Z};
    const Vec3 target{v.target.X, v.target.Y, v.target.Z};
    double distance = 0;
    point_distance(eye, target, &distance);
    print_debug_message("INFO : CameraPos (%f %f %f), CameraTarget (%f %f %f), Camera Dist = %f, "
                        "Magnification = %f, FieldOfView Angle (%f)\n",
                        eye.x, eye.y, eye.z, target.x, target.y, target.z, distance,
                        v.magnification, v.angle);
    const Vec3 p = into_target_axes(v.target_matrix, v.eye);
    const Vec3 g = into_target_axes(v.target_matrix, v.target);
    print_debug_message("INFO : Re-oriented CameraPos (%f %f %f), CameraTarget (%f %f %f)\n", p.x,
                        p.y, p.z, g.x, g.y, g.z);
    const NXOpen::Point3d& o = r->absolute_origin;
    const double e[3] = {o.X + distance * r->z_axis.x, o.Y + distance * r->z_axis.y,
                         o.Z + distance * r->z_axis.z};
    print_debug_message("INFO : Evaluated CameraPos (%f %f %f) from view zVec + cameraDist\n", e[0],
                        e[1], e[2]);
    const double rotated_target[3] = {g.x, g.y, g.z};
    add_named_text_attribute(r->slots, r->view_slot, NX_ATTR_VIEW_TYPE_CODE, NX_ATTR_VIEW_TYPE_NAME,
                             VIEW_TYPE_VIEW);
    add_named_double_array_attribute(r->slots, r->view_slot, GCO_ATTR_VIEW_VECTOR_CODE,
                                     GCO_VIEW_CAMERA_TARGET, 3, e);
    add_named_double_array_attribute(r->slots, r->view_slot, GCO_ATTR_VIEW_VECTOR_CODE,
                                     GCO_VIEW_CAMERA_POSITION, 3, rotated_target);
    if (nx_reader_state.default_view_tag != NULL_TAG && nx_reader_state.default_view_tag == r->view)
        add_default_view_attrs_ug(r->name.c_str(), r->view, r->slots, r->view_slot);
    add_named_double_attribute(r->slots, r->view_slot, GCO_ATTR_VIEW_MAGNIFICATION_CODE,
                               CAPTURES_ZOOM_NAME, v.magnification);
    add_named_double_attribute(r->slots, r->view_slot, GCO_ATTR_VIEW_ANGLE_CODE,
                               CAPTURES_ANGLE_NAME, v.angle);
}

// The camera the view's listing names, when it names one.
void read_view_camera(Camera_Read* r)
{
    std::string camera_name;
    if (ask_object_listing_value_ug(r->view, CAMERA_KEY, &camera_name) != 1) {
        print_info_message("INFO : Unable to get Camera infor for view '%s'\n", r->name.c_str());
        return;
    }
    add_camera(r, camera_name);
}

// The display part's lightweight section of the name, or null when it has none.
NXOpen::Annotations::LightweightSection* section_named(NXOpen::Part* part, const std::string& name)
{
    try {
        return part->PmiManager()->PmiLightweightSections()->FindObject(name);
    } catch (const NXOpen::NXException& e) {
        if (e.ErrorCode() == NX_status_not_found) return nullptr;
        throw;
    }
}

// A lightweight section view's section, or a master-cut view's copy body.
void read_sections(Camera_Read* r)
{
    if (r->type == UF_view_type && r->subtype == NX_VIEW_SUBTYPE_LIGHTWEIGHT_SECTION) {
        if (auto* section = section_named(r->part, r->name); section != nullptr)
            read_lightweight_section_view(r->view, r->view_slot, r->slots, r->counter, section);
        return;
    }
    std::string value;
    if (ask_object_listing_value_ug(r->view, MASTER_CUT_KEY, &value) == 1)
        get_section_view_data(r->view, r->slots, r->counter);
}

void complete_view(NXOpen::Session* session, Camera_Read* r)
{
    r->part = session->Parts()->Display();
    if (r->part == nullptr) throw NXOpen::NXException::Create(NX_status_no_work_part);
    print_parts(r->part);
    note_fitting_option(session);
    find_view(r);
    fit_and_frame(r);
    ask_view_type(r);
    read_view_camera(r);
    read_sections(r);
}

void report_exception(tag_t view, const NXOpen::NXException& e)
{
    std::printf("ERROR : Exception thrown in '%s' for tag %d Message : %s Code : %d\n", ROUTINE,
                static_cast<int>(view), e.Message().c_str(), e.ErrorCode());
    std::fflush(stdout);
}

void report_unknown(tag_t view)
{
    std::printf("ERROR : Unknown Exception thrown for Model View Tag %d\n", static_cast<int>(view));
    std::fflush(stdout);
}

} // namespace

int get_pmi_model_view_data(tag_t view, GCO_Data* slots, int* counter)
{
    if (slots == nullptr || counter == nullptr) return RESULT;
    Camera_Read r;
    r.view = view;
    r.view_slot = *counter;
    r.slots = slots;
    r.counter = counter;
    const GCO_Data& slot = slots[r.view_slot];
    if (slot.header == nullptr || slot.header->entity_type != GCO_VIEW_3D || slot.entity == nullptr)
        return RESULT;
    NXOpen::Session* session = nullptr;
    bool marked = false;
    try {
        session = NXOpen::Session::GetSession();
        session->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Start");
        marked = true;
        complete_view(session, &r);
    } catch (const NXOpen::NXException& e) {
        report_exception(view, e);
    } catch (...) {
        report_unknown(view);
    }
    // Without a mark of ours an undo would take back another routine's work.
    if (!marked) return RESULT;
    // Whatever ended the reading, what it changed in the part goes.
    try {
        session->UndoLastNVisibleMarks(UNDO_LAST);
    } catch (const NXOpen::NXException& e) {
        report_exception(view, e);
    } catch (...) {
        report_unknown(view);
    }
    return RESULT;
}

tag_t find_object_by_name_and_type(tag_t part, const char* name, int type, tag_t start)
{
    if (name == nullptr) return NULL_TAG;
    tag_t object = start;
    if (report_uf_failure("UF_OBJ_cycle_by_name_and_type",
                          UF_OBJ_cycle_by_name_and_type(part, name, type, true, &object)) != 0)
        return NULL_TAG;
    return object;
}
