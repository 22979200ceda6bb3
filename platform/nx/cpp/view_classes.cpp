// The class interface of model views (centre, scale, fit, synchronisation, erasing and what they
// show), layouts by name, cameras and their builder, lightweight sections and the application
// switch.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/session.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/drafting/view_cameras.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_views.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace NXOpen {
namespace {

using frame::check;
using frame::enter;
using frame::object_as;

// The alive model view of the tag, or NXException.
nx::Object& view_object(nx::Call& c, tag_t tag)
{
    // Relies on alive_of_type setting a non-zero status whenever it returns null: check then
    // throws, and the dereference below is not reached with a null pointer.
    int status = 0;
    nx::Object* view = nx::alive_of_type(tag, UF_view_type, &status);
    if (view == nullptr) check(c, status);
    return *view;
}

// The loaded part of the tag, or NXException (NX_status_not_part).
nx::Part& loaded_part(nx::Call& c, tag_t tag)
{
    // Callers use this also just for its throw, discarding the reference, when they need the part
    // to be loaded but not its contents.
    nx::Part* part = nx::find_part(nx::store(), tag);
    if (part == nullptr) check(c, NX_status_not_part);
    return *part;
}

// The session's application and the parts that entered drafting in it.
struct Application_State {
    // The session generation this state was made for; application_state() compares it with the
    // current one to notice a new session.
    unsigned generation = 0;
    std::string application = NX_APP_MODELING;
    std::set<tag_t> drafting_parts;
};

// One state for the process, renewed lazily: the first access after the session generation changes
// drops the old application and the old part tags, which mean nothing in a new session. Reach the
// state through this function each time, since a reference kept across a session change skips the
// comparison.
Application_State& application_state()
{
    static Application_State a;
    if (a.generation != nx::session_generation()) {
        // The reset comes before the stamp because it puts generation back to 0. In the other
        // order the stamp would be lost and, for a non-zero session generation, each call would
        // wipe the state again.
        a = Application_State{};
        a.generation = nx::session_generation();
    }
    return a;
}

// Fills the matrix in the order its members are declared. It undoes copy_matrix only while that
// order is the one listed there, Xx, Xy, Xz, then the Y and Z rows.
Matrix3x3 matrix_of(const double m[9])
{
    return {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]};
}

void copy_matrix(const Matrix3x3& m, double out[9])
{
    const double v[9] = {m.Xx, m.Xy, m.Xz, m.Yx, m.Yy, m.Yz, m.Zx, m.Zy, m.Zz};
    std::copy_n(v, 9, out);
}

// False if one coordinate is infinite or not a number; there is no limit on size.
bool finite_point(double x, double y, double z)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

} // namespace

// --- Model views.

void ViewDependentDisplayManager::Erase(const std::vector<NXObject*>& objects)
{
    // Erases one object after another with no undo: if the third of five fails, the first two stay
    // erased in the view and the last two are not tried. An empty list still checks the view.
    nx::Call c("NXOpen::ViewDependentDisplayManager::Erase");
    c.in_tag("view", view_).in("count", static_cast<int>(objects.size()));
    enter(c);
    // The uc calls address a view by name, not by tag. The name is copied, so it does not depend
    // on the view object while those calls run.
    const std::string name = view_object(c, view_).name;
    for (const NXObject* o : objects) {
        if (o == nullptr) check(c, NX_status_null_argument);
        // Each tag is journalled just before its own call, so after a failure the last object in
        // the journal is the one that was refused.
        c.in_tag("object", o->Tag());
        if (const int status = uc6400(name.c_str(), o->Tag()); status != 0) check(c, status);
    }
    c.finish(0);
}

namespace {

// The view's centre by its name, as uc6430 gives it, journalled under the method's name.
Point3d view_centre(const char* method, tag_t view)
{
    // Shared by Origin and AbsoluteOrigin; the method's name is a parameter so that each is
    // journalled as itself. uc6430 reports centre and scale together, and the scale is dropped
    // here.
    nx::Call c(method);
    c.in_tag("view", view);
    enter(c);
    const std::string name = view_object(c, view).name;
    double centre[3] = {0, 0, 0}, scale = 0;
    if (const int status = uc6430(name.c_str(), centre, &scale); status != 0) check(c, status);
    c.out("origin", centre, 3);
    c.finish(0);
    return {centre[0], centre[1], centre[2]};
}

} // namespace

Point3d ModelingView::Origin()
{
    return view_centre("NXOpen::ModelingView::Origin", Tag());
}

// Ours keeps no WCS apart from the absolute coordinates for a view's centre: the same point as
// Origin, journalled under its own name.
Point3d ModelingView::AbsoluteOrigin()
{
    return view_centre("NXOpen::ModelingView::AbsoluteOrigin", Tag());
}

// uc6431 sets centre and scale in one call, so the present scale is read first and handed back
// unchanged. With a view at scale 0.5, setting (10, 0, 0) writes (10, 0, 0) with 0.5.
void ModelingView::SetOrigin(const Point3d& origin)
{
    nx::Call c("NXOpen::ModelingView::SetOrigin");
    const double centre[3] = {origin.X, origin.Y, origin.Z};
    c.in_tag("view", Tag()).in("origin", centre, 3);
    enter(c);
    const std::string name = view_object(c, Tag()).name;
    double old_centre[3] = {0, 0, 0}, scale = 0;
    if (const int status = uc6430(name.c_str(), old_centre, &scale); status != 0) check(c, status);
    if (const int status = uc6431(name.c_str(), centre, scale); status != 0) check(c, status);
    c.finish(0);
}

double ModelingView::Scale()
{
    nx::Call c("NXOpen::ModelingView::Scale");
    c.in_tag("view", Tag());
    enter(c);
    const std::string name = view_object(c, Tag()).name;
    double centre[3] = {0, 0, 0}, scale = 0;
    if (const int status = uc6430(name.c_str(), centre, &scale); status != 0) check(c, status);
    c.out("scale", scale);
    c.finish(0);
    return scale;
}

// The counterpart of SetOrigin: here the centre is read and written back, and only the scale is
// new. The scale is not tested in this method; a refusal comes as the status of uc6431.
void ModelingView::SetScale(double scale)
{
    nx::Call c("NXOpen::ModelingView::SetScale");
    c.in_tag("view", Tag()).in("scale", scale);
    enter(c);
    const std::string name = view_object(c, Tag()).name;
    double centre[3] = {0, 0, 0}, old_scale = 0;
    if (const int status = uc6430(name.c_str(), centre, &old_scale); status != 0) check(c, status);
    if (const int status = uc6431(name.c_str(), centre, scale); status != 0) check(c, status);
    c.finish(0);
}

void ModelingView::Fit()
{
    nx::Call c("NXOpen::ModelingView::Fit");
    c.in_tag("view", Tag());
    enter(c);
    const std::string name = view_object(c, Tag()).name;
    if (const int status = uc6432(name.c_str(), NX_VIEW_FIT); status != 0) check(c, status);
    c.finish(0);
}

bool ModelingView::SyncViews()
{
    nx::Call c("NXOpen::ModelingView::SyncViews");
    c.in_tag("view", Tag());
    enter(c);
    const bool sync = view_object(c, Tag()).sync_views;
    c.out("sync", sync ? 1 : 0);
    c.finish(0);
    return sync;
}

// Sets the flag on this view alone and marks it modified even when the flag already had that
// value.
void ModelingView::SetSyncViews(bool sync)
{
    nx::Call c("NXOpen::ModelingView::SetSyncViews");
    c.in_tag("view", Tag()).in("sync", sync ? 1 : 0);
    enter(c);
    nx::Object& view = view_object(c, Tag());
    view.sync_views = sync;
    nx::mark_modified(nx::store(), view);
    c.finish(0);
}

// Asks anew at each call and returns its own vector, so the result does not follow later changes
// to the view.
std::vector<NXObject*> ModelingView::AskVisibleObjects()
{
    nx::Call c("NXOpen::ModelingView::AskVisibleObjects");
    c.in_tag("view", Tag());
    enter(c);
    const nx::Object& view = view_object(c, Tag());
    std::vector<NXObject*> shown;
    for (tag_t t : nx::visible_objects(view)) shown.push_back(object_as<NXObject>(t));
    c.out("count", static_cast<int>(shown.size()));
    c.finish(0);
    return shown;
}

// Refills the views_ cache and returns an iterator into it, so a second begin() on the same
// collection object invalidates the iterators of a loop still running.
ModelingViewCollection::iterator ModelingViewCollection::begin()
{
    nx::Call c("NXOpen::ModelingViewCollection::begin");
    c.in_tag("part", part_);
    enter(c);
    nx::Part& part = loaded_part(c, part_);
    views_.clear();
    for (tag_t t : nx::objects_of_type(part, UF_view_type, NX_view_subtype, false)) {
        const nx::Object* o = nx::alive_object(nx::store(), t);
        // Keeps only views that the part itself owns; the index alone is not taken as proof of
        // that, nor of the object being alive.
        if (o != nullptr && o->part == part.tag) views_.push_back(object_as<ModelingView>(t));
    }
    c.out("count", static_cast<int>(views_.size()));
    c.finish(0);
    return views_.cbegin();
}

// Compares names exactly, including case, and returns the first match in the order of the part's
// index. An unknown name is an exception, not a null result.
Layout* LayoutCollection::FindObject(const std::string& name)
{
    nx::Call c("NXOpen::LayoutCollection::FindObject");
    c.in_tag("part", part_).in_text("name", name.c_str());
    enter(c);
    nx::Part& part = loaded_part(c, part_);
    for (tag_t t : nx::objects_of_type(part, NX_layout_type, NX_layout_subtype, false)) {
        const nx::Object* o = nx::alive_object(nx::store(), t);
        if (o != nullptr && o->part == part.tag && o->name == name) {
            c.out_tag("layout", t);
            c.finish(0);
            return object_as<Layout>(t);
        }
    }
    check(c, NX_status_not_found);
    // Not reached, since check throws for a non-zero status; it only gives the function a return
    // on this path.
    return nullptr;
}

// --- Cameras.

void Display::Camera::ApplyToView(ModelingView* view)
{
    // Copies the camera's data into the view's own camera instead of linking the two, so later
    // edits to the applied camera leave the view as it is until it is applied again.
    nx::Call c("NXOpen::Display::Camera::ApplyToView");
    c.in_tag("camera", Tag());
    enter(c);
    if (view == nullptr) check(c, NX_status_null_argument);
    // Added to the journal only now because the tag can be read only once the pointer is known not
    // to be null.
    c.in_tag("view", view->Tag());
    int status = 0;
    const nx::Object* camera = nx::alive_of_type(Tag(), UF_camera_type, &status);
    if (camera == nullptr) check(c, status);
    nx::Object& target = view_object(c, view->Tag());
    nx::Part& part = loaded_part(c, target.part);
    // This is the camera that belongs to the view; failing to get one is reported as running out
    // of tags.
    nx::Object* own = nx::view_camera(part, target);
    if (own == nullptr) check(c, NX_status_tags_exhausted);
    const nx::Camera_Data data = nx::camera_data(*camera);
    nx::set_camera_data(*own, data);
    // The view's values are replaced by the nine numbers of the camera matrix; the eye, target,
    // angle and magnification stay in the view's camera.
    target.values.assign(data.camera_matrix, data.camera_matrix + 9);
    // The part's settings hold a second copy of the work view's matrix. It must change together
    // with the view, or the two would disagree about the orientation.
    if (nx::work_view_object(part) == &target)
        std::copy_n(data.camera_matrix, 9, part.settings.work_view.matrix);
    nx::mark_modified(nx::store(), *own);
    nx::mark_modified(nx::store(), target);
    c.finish(0);
}

Display::CameraBuilder::CameraBuilder(tag_t part, tag_t camera) : part_(part), camera_(camera)
{
    // For a new camera, or a tag no longer alive, d keeps the defaults of Camera_Data and the
    // builder starts from those.
    nx::Camera_Data d;
    if (const nx::Object* o = nx::alive_object(nx::store(), camera); o != nullptr)
        d = nx::camera_data(*o);
    camera_matrix_ = matrix_of(d.camera_matrix);
    target_matrix_ = matrix_of(d.target_matrix);
    eye_ = {d.eye[0], d.eye[1], d.eye[2]};
    target_ = {d.target[0], d.target[1], d.target[2]};
    angle_ = d.angle;
    magnification_ = d.magnification;
}

namespace {

// Turns the builder's members back into stored form. Validate and CommitWork both go through it,
// so the data judged is the same data that gets stored.
nx::Camera_Data builder_data(const Matrix3x3& camera_matrix, const Matrix3x3& target_matrix,
                             const Point3d& eye, const Point3d& target, double angle,
                             double magnification)
{
    nx::Camera_Data d;
    copy_matrix(camera_matrix, d.camera_matrix);
    copy_matrix(target_matrix, d.target_matrix);
    const double e[3] = {eye.X, eye.Y, eye.Z}, t[3] = {target.X, target.Y, target.Z};
    std::copy_n(e, 3, d.eye);
    std::copy_n(t, 3, d.target);
    d.angle = angle;
    d.magnification = magnification;
    return d;
}

} // namespace

bool Display::CameraBuilder::Validate()
{
    nx::Call c("NXOpen::Display::CameraBuilder::Validate");
    c.in_tag("camera", camera_);
    enter(c);
    // Judges the camera's numbers only; the part and the camera's tag are looked up in CommitWork.
    const bool valid = nx::valid_camera_data(
        builder_data(camera_matrix_, target_matrix_, eye_, target_, angle_, magnification_));
    c.out("valid", valid ? 1 : 0);
    c.finish(0);
    return valid;
}

// Works in the order check, find or create, store, so bad data, a closed part or a dead camera
// returns a status with nothing added to the part.
int Display::CameraBuilder::CommitWork(tag_t* object)
{
    const nx::Camera_Data d =
        builder_data(camera_matrix_, target_matrix_, eye_, target_, angle_, magnification_);
    if (!nx::valid_camera_data(d)) return NX_status_bad_value;
    nx::Part* part = nx::find_part(nx::store(), part_);
    if (part == nullptr) return NX_status_not_part;
    nx::Object* camera = nx::alive_object(nx::store(), camera_);
    // NULL_TAG asks for a new camera, while any other tag must still be alive. Without this test,
    // committing after the camera was deleted would quietly make a second one.
    if (camera_ != NULL_TAG && camera == nullptr) return NX_status_bad_tag;
    if (camera == nullptr)
        camera = nx::add_object(nx::store(), *part, UF_camera_type, NX_camera_subtype);
    if (camera == nullptr) return NX_status_tags_exhausted;
    nx::set_camera_data(*camera, d);
    nx::mark_modified(nx::store(), *camera);
    // Remembering the tag makes the next commit of this builder edit the same camera instead of
    // adding another.
    camera_ = camera->tag;
    *object = camera->tag;
    return 0;
}

Display::CameraBuilder* Display::CameraCollection::CreateCameraBuilder(Camera* camera)
{
    nx::Call c("NXOpen::Display::CameraCollection::CreateCameraBuilder");
    c.in_tag("part", part_).in_tag("camera", camera == nullptr ? NULL_TAG : camera->Tag());
    enter(c);
    // Called for its exception only: the part must be loaded even when a new camera is asked for.
    loaded_part(c, part_);
    if (camera != nullptr) {
        int status = 0;
        const nx::Object* o = nx::alive_of_type(camera->Tag(), UF_camera_type, &status);
        if (o == nullptr) check(c, status);
        // A camera of another part is refused here, because the builder would otherwise commit
        // changes to an object outside its own part.
        if (o->part != part_) check(c, NX_status_wrong_type);
    }
    c.finish(0);
    return new CameraBuilder(part_, camera == nullptr ? NULL_TAG : camera->Tag());
}

// --- Lightweight sections.

Annotations::LightweightSectionBuilder::LightweightSectionBuilder(tag_t part, tag_t section)
    : DynamicSectionBuilder(part), part_(part), section_(section)
{
    // An alive section fills the builder from what the last commit stored; for a new one the
    // member defaults stand.
    const nx::Object* o = nx::alive_object(nx::store(), section);
    // Runs before the early return so that a new section also gets defined symbol settings, those
    // of a default Section_Symbol.
    TakeSymbol(o != nullptr ? o->section_symbol : nx::Section_Symbol{});
    if (o == nullptr || o->values.size() != nx::section_value_count) return;
    view_name_ = o->name;
    // The first plane lives in the section's values, origin in 0 to 2 and normal in 3 to 5. The
    // other two come from its shape below.
    planes_[0].origin = {o->values[0], o->values[1], o->values[2]};
    planes_[0].normal = {o->values[3], o->values[4], o->values[5]};
    const nx::Section_Shape& shape = o->section_shape;
    type_ = shape.type;
    clip_type_ = shape.clip_type;
    show_cap_ = shape.show_cap;
    cap_colour_ = NXColor(NXColor::Rgb{shape.cap_rgb[0], shape.cap_rgb[1], shape.cap_rgb[2]});
    for (int k = 0; k < 3; ++k) planes_[k].thickness = shape.thickness[k];
    // The shape stores only the second and third planes, so its arrays are one behind: planes_[1]
    // reads origins[0] and planes_[2] reads origins[1]. CommitWork writes with the same shift.
    for (int k = 1; k < 3; ++k) {
        const double* at = shape.origins[k - 1];
        const double* n = shape.normals[k - 1];
        planes_[k].origin = {at[0], at[1], at[2]};
        planes_[k].normal = {n[0], n[1], n[2]};
    }
    // Bodies deleted since the last commit are left out here, and since a commit rewrites the
    // links from objects_, they then disappear from the section as well.
    for (tag_t body : o->links)
        if (nx::alive_object(nx::store(), body) != nullptr) objects_.Add(object_as<NXObject>(body));
}

namespace {

// The section's own view, or null.
nx::Object* section_view(tag_t section)
{
    // Null covers three cases: no section yet, a section that is gone, and a section whose view
    // has been deleted. CommitWork answers each null with a new view, after refusing a dead
    // section.
    const nx::Object* s = nx::alive_object(nx::store(), section);
    return s == nullptr ? nullptr : nx::alive_object(nx::store(), s->reference);
}

// The arguments of valid_section in one bundle. name and bodies are borrowed and must be set and
// outlive the call. Callers fill it by position, so reordering the members would break them.
struct Section_Input {
    tag_t part = NULL_TAG;
    tag_t section = NULL_TAG;
    const std::string* name = nullptr;
    Point3d origin;
    Vector3d normal;
    const std::vector<NXObject*>* bodies = nullptr;
};

// Tests what Validate and CommitWork share: the part is loaded, the name is well formed and free,
// the plane is usable and the bodies belong to the part. It changes nothing.
bool valid_section(const Section_Input& in)
{
    nx::Part* part = nx::find_part(nx::store(), in.part);
    if (part == nullptr || nx::check_name(in.name->c_str()) != 0 || in.name->empty()) return false;
    const nx::Object* named = nx::model_view_named(*part, *in.name);
    // A name already in use is accepted only if it is this section's own view. Committing section
    // "A" again as "A" passes, while a new section called "A" is refused as it has no view yet.
    if (named != nullptr && named != section_view(in.section)) return false;
    double rows[9];
    const double n[3] = {in.normal.X, in.normal.Y, in.normal.Z};
    // section_frame is called here only for its verdict on the normal; the rows are thrown away
    // and computed again at the commit.
    if (!finite_point(in.origin.X, in.origin.Y, in.origin.Z) || !nx::section_frame(n, rows))
        return false;
    // An empty list passes, as all_of is true for no elements. A null pointer, a dead body, a body
    // of another part or an object that is not a solid fails the whole input.
    return std::all_of(in.bodies->begin(), in.bodies->end(), [&](const NXObject* b) {
        const nx::Object* o = b == nullptr ? nullptr : nx::alive_object(nx::store(), b->Tag());
        return o != nullptr && o->type == UF_solid_type && o->part == in.part;
    });
}

// A new model view for a section: the work view's state and layers.
nx::Object* new_section_view(nx::Part& part, const std::string& name, int* status)
{
    // The new view starts as a copy of the work view. When the part has none, it shows every layer
    // from NX_LAYER_MIN to NX_LAYER_MAX and takes its state from the part's settings.
    const nx::Object* work = nx::work_view_object(part);
    std::vector<int> layers;
    if (work != nullptr)
        layers = work->layers;
    else
        for (int l = NX_LAYER_MIN; l <= NX_LAYER_MAX; ++l) layers.push_back(l);
    const nx::View_Settings state =
        work != nullptr ? nx::view_state_of(*work) : part.settings.work_view;
    nx::Object* view = nx::add_model_view(part, name, state, layers, status);
    if (view == nullptr) return nullptr;
    // A section's view must have its camera from the start, so failing to get one counts as
    // failing to make the view.
    if (nx::view_camera(part, *view) == nullptr) {
        *status = NX_status_tags_exhausted;
        return nullptr;
    }
    return view;
}

} // namespace

// Answers for the view name, the first plane and the bodies. The symbol and the shape, with its
// cap, thicknesses and other two planes, are judged in CommitWork.
bool Annotations::LightweightSectionBuilder::Validate()
{
    nx::Call c("NXOpen::Annotations::LightweightSectionBuilder::Validate");
    c.in_tag("section", section_).in_text("view", view_name_.c_str());
    enter(c);
    const bool valid = valid_section(
        {part_, section_, &view_name_, planes_[0].origin, planes_[0].normal, &objects_.Objects()});
    c.out("valid", valid ? 1 : 0);
    c.finish(0);
    return valid;
}

// Uses the first plane whichever axis is active, unlike GetNormal. The frame comes from the
// builder's present normal, so it follows edits not yet committed.
Matrix3x3 Annotations::LightweightSectionBuilder::GetRotationMatrix() const
{
    nx::Call c("NXOpen::Annotations::LightweightSectionBuilder::GetRotationMatrix");
    enter(c);
    const double n[3] = {planes_[0].normal.X, planes_[0].normal.Y, planes_[0].normal.Z};
    double rows[9];
    if (!nx::section_frame(n, rows)) check(c, NX_status_bad_value);
    c.out("matrix", rows, 9);
    c.finish(0);
    return matrix_of(rows);
}

// Null until the first commit has made a view, and again if that view is deleted; neither is an
// error.
LightweightSectionView* Annotations::LightweightSectionBuilder::View()
{
    nx::Call c("NXOpen::Annotations::LightweightSectionBuilder::View");
    c.in_tag("section", section_);
    enter(c);
    const nx::Object* view = section_view(section_);
    c.out_tag("view", view == nullptr ? NULL_TAG : view->tag);
    c.finish(0);
    return view == nullptr ? nullptr : object_as<LightweightSectionView>(view->tag);
}

// Creates or updates the section and its view together. All input is checked before anything in
// the part is touched; after that only failures to create an object can stop it.
int Annotations::LightweightSectionBuilder::CommitWork(tag_t* object)
{
    if (!valid_section({part_, section_, &view_name_, planes_[0].origin, planes_[0].normal,
                        &objects_.Objects()}))
        return NX_status_bad_value;
    // The symbol is collected into a local record and stored near the end, so refused values do
    // not reach the section.
    nx::Section_Symbol symbol;
    GiveSymbol(&symbol);
    if (!nx::valid_section_symbol(symbol)) return NX_status_bad_value;
    nx::Section_Shape shape;
    shape.type = type_;
    shape.clip_type = clip_type_;
    shape.show_cap = show_cap_;
    const NXColor::Rgb cap = cap_colour_.GetRgb();
    const double rgb[3] = {cap.R, cap.G, cap.B};
    std::copy_n(rgb, 3, shape.cap_rgb);
    for (int k = 0; k < 3; ++k) shape.thickness[k] = planes_[k].thickness;
    // Same shift as in the constructor: planes_[1] goes to entry 0 and planes_[2] to entry 1,
    // while thickness above keeps all three under their own index.
    for (int k = 1; k < 3; ++k) {
        const double at[3] = {planes_[k].origin.X, planes_[k].origin.Y, planes_[k].origin.Z};
        const double n[3] = {planes_[k].normal.X, planes_[k].normal.Y, planes_[k].normal.Z};
        std::copy_n(at, 3, shape.origins[k - 1]);
        std::copy_n(n, 3, shape.normals[k - 1]);
    }
    if (!nx::valid_section_shape(shape)) return NX_status_bad_value;
    // Dereferenced without a test because valid_section has already found this part.
    nx::Part& part = *nx::find_part(nx::store(), part_);
    nx::Object* section = nx::alive_object(nx::store(), section_);
    // A section deleted while its builder was open is an error. This must come before the view is
    // made, or a refused commit would leave a new view behind.
    if (section_ != NULL_TAG && section == nullptr) return NX_status_bad_tag;
    nx::Object* view = section_view(section_);
    int status = 0;
    // An existing view is reused, so a repeated commit does not add views; one is made for a new
    // section or for one whose view was deleted.
    if (view == nullptr) view = new_section_view(part, view_name_, &status);
    if (view == nullptr) return status;
    if (section == nullptr)
        section = nx::add_object(nx::store(), part, NX_lightweight_section_type,
                                 NX_lightweight_section_subtype);
    if (section == nullptr) return NX_status_tags_exhausted;
    // Renames a reused view when the builder's name has changed. valid_section has made sure that
    // no other model view holds the name.
    view->name = view_name_;
    double rows[9];
    const double n[3] = {planes_[0].normal.X, planes_[0].normal.Y, planes_[0].normal.Z};
    // The result can be ignored: valid_section accepted this same normal at the top of the method.
    nx::section_frame(n, rows);
    section->name = view_name_;
    section->reference = view->tag;
    // The normal is stored as the third row of the frame, not as the caller typed it, and the
    // constructor reads it back from there. The number of values must equal section_value_count,
    // or the constructor would stop before reading the plane.
    section->values = {
        planes_[0].origin.X, planes_[0].origin.Y, planes_[0].origin.Z, rows[6], rows[7], rows[8]};
    // The links are replaced, not added to, so a body removed from the builder's list also leaves
    // the section.
    section->links.clear();
    for (const NXObject* body : objects_.Objects()) section->links.push_back(body->Tag());
    section->section_symbol = symbol;
    section->section_shape = shape;
    nx::mark_modified(nx::store(), *view);
    nx::mark_modified(nx::store(), *section);
    // From here on the builder edits this section, and a second commit updates it in place.
    section_ = section->tag;
    *object = section->tag;
    return 0;
}

// Passing null opens a builder for a new section. Otherwise the section must be alive, of the
// right type and owned by this collection's part.
Annotations::LightweightSectionBuilder*
Annotations::PmiLightweightSectionCollection::CreateLightweightSectionBuilder(
    LightweightSection* section)
{
    nx::Call c("NXOpen::Annotations::PmiLightweightSectionCollection::"
               "CreateLightweightSectionBuilder");
    c.in_tag("part", part_).in_tag("section", section == nullptr ? NULL_TAG : section->Tag());
    enter(c);
    loaded_part(c, part_);
    if (section != nullptr) {
        int status = 0;
        const nx::Object* o =
            nx::alive_of_type(section->Tag(), NX_lightweight_section_type, &status);
        if (o == nullptr) check(c, status);
        if (o->part != part_) check(c, NX_status_wrong_type);
    }
    c.finish(0);
    return new LightweightSectionBuilder(part_, section == nullptr ? NULL_TAG : section->Tag());
}

// Searches by the section's own name, which CommitWork keeps equal to its view's name. As with
// layouts, the match is exact and a missing name throws.
Annotations::LightweightSection*
Annotations::PmiLightweightSectionCollection::FindObject(const std::string& name)
{
    nx::Call c("NXOpen::Annotations::PmiLightweightSectionCollection::FindObject");
    c.in_tag("part", part_).in_text("name", name.c_str());
    enter(c);
    nx::Part& part = loaded_part(c, part_);
    for (tag_t t : nx::objects_of_type(part, NX_lightweight_section_type,
                                       NX_lightweight_section_subtype, false)) {
        const nx::Object* o = nx::alive_object(nx::store(), t);
        if (o != nullptr && o->part == part.tag && o->name == name) {
            c.out_tag("section", t);
            c.finish(0);
            return object_as<LightweightSection>(t);
        }
    }
    check(c, NX_status_not_found);
    return nullptr;
}

// --- The application switch.

UI* UI::GetUI()
{
    nx::Call c("NXOpen::UI::GetUI");
    enter(c);
    // Made at the first call and shared by all later ones, so the caller must not delete the
    // pointer it gets.
    static UI the_ui;
    return &the_ui;
}

// Accepts just the two application names and leaves the state alone for others. The set of parts
// that entered drafting is not touched, so switching to modelling and back keeps them.
void UI::ApplicationSwitchImmediate(const std::string& application)
{
    nx::Call c("NXOpen::UI::ApplicationSwitchImmediate");
    c.in_text("application", application.c_str());
    enter(c);
    if (application != NX_APP_MODELING && application != NX_APP_DRAFTING)
        check(c, NX_status_bad_value);
    application_state().application = application;
    c.finish(0);
}

std::string UI::CurrentApplication() const
{
    return application_state().application;
}

// Needs two things first, in this order: the part is loaded, and ApplicationSwitchImmediate has
// made drafting the current application. Entering twice is harmless, as the parts are kept in a
// set.
void Drawings::DraftingManager::EnterDraftingApplication()
{
    nx::Call c("NXOpen::Drawings::DraftingManager::EnterDraftingApplication");
    c.in_tag("part", part_);
    enter(c);
    loaded_part(c, part_);
    if (application_state().application != NX_APP_DRAFTING) check(c, NX_status_bad_value);
    application_state().drafting_parts.insert(part_);
    c.finish(0);
}

// Looks only at the set, not at the current application: a part that entered drafting still
// answers true after a switch to modelling, until the session changes.
bool Drawings::DraftingManager::DraftingEntered() const
{
    return application_state().drafting_parts.count(part_) != 0;
}

} // namespace NXOpen
