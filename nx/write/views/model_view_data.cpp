// A modelling view made for a 3D view completed from the view entity: origin, scale or fit, a
// lightweight section for clip planes, the zoom and the camera; and the model-view pass's
// helpers that list the bodies a view shows, erase objects from the standard views and change
// the layout's work view.
#include "nx/write/views/model_view_data.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/listing_file.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/views/model_views.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_listing.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"

namespace {

// Views with these names are treated as shared: complete_view does not move or scale them, and a
// section is made from a copy of them.
constexpr const char* STANDARD_VIEW_NAMES[] = {"Back",  "Bottom", "Front",     "Left",
                                               "Right", "Top",    "Isometric", "Trimetric"};
// The order blank_pmi_from_std_views visits them.
constexpr const char* BLANKING_ORDER[] = {"Isometric", "Trimetric", "Bottom", "Front",
                                          "Left",      "Right",     "Top",    "Back"};
// A section made from "Top" is therefore named "Top_#1".
constexpr const char* SECTION_COPY_SUFFIX = "_#1";
// The name a view replaced by its section view has until it is deleted.
constexpr const char* RETIRED_VIEW_NAME = "XXX";
// The layout in which a section view takes the work view's place, and in which the scratch view is
// put back at the end.
constexpr const char* SECTION_LAYOUT_NAME = "L1";
constexpr const char* SCRATCH_VIEW_NAME = "Dummy";
// The key looked up in the information listing of a view to learn the name of its camera.
constexpr const char* CAMERA_LISTING_KEY = "Camera";
// Clip rows that make a view a section view: its plane's origin and normal.
constexpr int SECTION_CLIP_ROWS = 2;
constexpr int POINT_VALUES = 3;
// The visible body list grows by this many entries whenever fewer than the spare are free.
constexpr int BODY_LIST_STEP = 200;
constexpr int BODY_LIST_SPARE = 3;
constexpr int CAMERA_NAME_BUFSIZE = UF_OBJ_NAME_BUFSIZE;

bool routine_trace()
{
    return nx_write_settings.dev_debug != 0;
}

// The case is ignored here, so "TOP" counts as standard too, whereas model_view_named wants an
// exact match.
bool is_standard_view_name(const char* name)
{
    for (const char* standard : STANDARD_VIEW_NAMES)
        if (strcasecmp(name, standard) == 0) return true;
    return false;
}

// What the view entity's rows give.
struct View_Rows {
    // The initial 1 is a placeholder; has_magnification and has_angle decide whether the values
    // reach the camera.
    double magnification = 1;
    double angle = 1;
    bool has_magnification = false;
    bool has_angle = false;
    bool has_camera = false;
    double eye[3] = {0, 0, 0};
    double target[3] = {0, 0, 0};
    double clip_origin[3] = {0, 0, 0};
    double clip_normal[3] = {0, 0, 0};
    // Counts the origin and normal rows that were read whole. Once it reaches SECTION_CLIP_ROWS
    // the view is made into a section view.
    int clip_rows = 0;
};

// The row's doubles into out (want of them); false, with an error line, when it holds fewer.
bool row_values(GCO_Data* slots, int id, int row, int want, double* out)
{
    // n goes in as the wanted number and must still equal it after the call, so a row of another
    // length is refused and the caller leaves its flag unset.
    int n = want;
    if (get_double_attribute_values(slots, id, row, &n, out) == 0 && n == want) return true;
    print_error_message("ERROR : 3D view (gco id %d) row %d skipped - %d values expected\n", id,
                        row, want);
    return false;
}

// Sorts one named row into the collected values. A row that cannot be read leaves its flag or
// count untouched, and a name not listed here is ignored.
void read_named_row(GCO_Data* slots, int id, int row, const char* name, View_Rows* v,
                    const GCO_View3d& view)
{
    // This row fills the eye and is the one that switches has_camera on. It also sets the target
    // to the view's origin, so the order of the rows counts: a GCO_VIEW_CAMERA_POSITION row
    // further down replaces that target, one further up is overwritten by it.
    if (std::strcmp(name, GCO_VIEW_CAMERA_TARGET) == 0) {
        if (!row_values(slots, id, row, POINT_VALUES, v->eye)) return;
        v->has_camera = true;
        v->target[0] = view.origin.x;
        v->target[1] = view.origin.y;
        v->target[2] = view.origin.z;
    } else if (std::strcmp(name, GCO_VIEW_CAMERA_POSITION) == 0) {
        row_values(slots, id, row, POINT_VALUES, v->target);
    } else if (std::strcmp(name, GCO_VIEW_CLIP_PLANE_ORG) == 0) {
        if (row_values(slots, id, row, POINT_VALUES, v->clip_origin)) ++v->clip_rows;
    } else if (std::strcmp(name, GCO_VIEW_CLIP_PLANE_NORM) == 0) {
        if (row_values(slots, id, row, POINT_VALUES, v->clip_normal)) ++v->clip_rows;
    }
}

// The rows in list order (step 2 of the view data).
View_Rows read_view_rows(GCO_Data* slots, int id, const GCO_View3d& view)
{
    View_Rows v;
    const GCO_Attributes* list = slots[id].attributes;
    // A view without attributes skips the loop and keeps the defaults, which means no section and
    // no change of camera values. Where a code occurs twice, the later readable row wins.
    for (int row = 0; list != nullptr && row < list->count; ++row) {
        const GCO_Attribute& a = list->rows[row];
        if (a.code == GCO_ATTR_VIEW_VECTOR_CODE && a.name != nullptr)
            read_named_row(slots, id, row, a.name, &v, view);
        if (a.code == GCO_ATTR_VIEW_MAGNIFICATION_CODE &&
            row_values(slots, id, row, 1, &v.magnification))
            v.has_magnification = true;
        if (a.code == GCO_ATTR_VIEW_ANGLE_CODE && row_values(slots, id, row, 1, &v.angle))
            v.has_angle = true;
    }
    return v;
}

// Ends the builder when the scope ends, unless done() ended it already.
template <typename B>
class Builder_Guard {
public:
    // Takes over the duty to call Destroy on an NX Open builder. The functions below can leave by
    // an exception at almost every NX call, and the destructor then still ends the builder.
    explicit Builder_Guard(B* builder) : builder_(builder) {}
    ~Builder_Guard()
    {
        if (builder_ != nullptr) builder_->Destroy();
    }
    // Copying is barred because two guards would each destroy the same builder.
    Builder_Guard(const Builder_Guard&) = delete;
    Builder_Guard& operator=(const Builder_Guard&) = delete;
    B* operator->() const { return builder_; }
    B* get() const { return builder_; }
    // Ends the builder before the scope does, for callers that go on to use the committed object.
    // The pointer is cleared so that the destructor does not destroy it a second time.
    void done()
    {
        if (builder_ != nullptr) builder_->Destroy();
        builder_ = nullptr;
    }

private:
    B* builder_;
};

template <typename T>
T* object_as(tag_t tag)
{
    // Gives null both for NULL_TAG and for an object of another class, so callers test one result
    // for the two cases.
    return tag == NULL_TAG ? nullptr : dynamic_cast<T*>(NXOpen::NXObjectManager::Get(tag));
}

// The displayed part, or NXException when there is none.
NXOpen::Part* displayed_part()
{
    // The exception spares the callers a null check; the public functions of this file catch it
    // and print it.
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    if (part == nullptr) throw NXOpen::NXException::Create(NX_status_no_work_part);
    return part;
}

// Unlike object_as this does not return null: a tag that is no modelling view ends the work with
// an exception.
NXOpen::ModelingView* view_of(tag_t tag)
{
    NXOpen::ModelingView* view = object_as<NXOpen::ModelingView>(tag);
    if (view == nullptr) throw NXOpen::NXException::Create(NX_status_bad_tag);
    return view;
}

// The model view of the part of that name, or null.
NXOpen::ModelingView* model_view_named(NXOpen::Part* part, const std::string& name)
{
    // The first view whose name matches exactly, case included, is taken.
    for (NXOpen::ModelingView* v : *part->ModelingViews())
        if (v->Name() == name) return v;
    return nullptr;
}

// Accepts null because the debug lines may run while there is no work view.
std::string name_of(const NXOpen::NXObject* object)
{
    return object == nullptr ? std::string() : object->Name();
}

// Tags are printed with %d in the messages, which needs an int.
int tag_number(tag_t tag)
{
    return static_cast<int>(tag);
}

void print_exception(const char* lead, const NXOpen::NXException& e)
{
    // Written straight to standard output and flushed at once, so the line is not held back in the
    // buffer if the process ends soon after.
    std::printf("%s%s Code : %d\n", lead, e.Message().c_str(), e.ErrorCode());
    std::fflush(stdout);
}

void print_unknown(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// Origin and fit or scale (steps 4 and 10).
void place_view(NXOpen::ModelingView* view, const GCO_View3d& entity, double view_scale)
{
    // With autofit the view_scale argument plays no part here, since Fit finds its own scale; it
    // is still used later by zoom_to_scale.
    view->SetOrigin({entity.origin.x, entity.origin.y, entity.origin.z});
    if (entity.autofit != 0)
        view->Fit();
    else
        view->SetScale(view_scale);
}

void replace_entity_name(GCO_View3d* entity, const std::string& name)
{
    // The copy is made before the old name is freed, so the entity keeps its old name when memory
    // runs out. The entity owns the new text from here on.
    char* copy = gco_text_copy(name.c_str());
    if (copy == nullptr) return;
    gco_free(entity->name);
    entity->name = copy;
}

// Carries the names and tags through the section steps. For a standard view the copy is what gets
// renamed and deleted, which is why the two tags can differ; otherwise they are equal.
struct Section_Job {
    tag_t original = NULL_TAG; // the view the routine was called for
    tag_t view = NULL_TAG;     // the view the section replaces (its copy for a standard view)
    std::string section_name;
};

// Steps 5.5 to 5.7: the section committed with the bodies; its view's tag.
using Section_Builder = Builder_Guard<NXOpen::Annotations::LightweightSectionBuilder>;

tag_t commit_section(const Section_Job& job, const View_Rows& rows,
                     const std::vector<tag_t>& bodies, Section_Builder& b)
{
    // Name, origin, normal and bodies must all be on the builder before Commit, which makes the
    // section from them. The builder comes in by reference and stays with the caller's guard, so
    // an exception here does not leak it.
    b->SetViewName(job.section_name);
    b->SetOrigin({rows.clip_origin[0], rows.clip_origin[1], rows.clip_origin[2]});
    b->SetNormal({rows.clip_normal[0], rows.clip_normal[1], rows.clip_normal[2]});
    // A tag that no longer leads to an object is left out without stopping the section.
    for (tag_t body : bodies)
        if (NXOpen::NXObject* o = object_as<NXOpen::NXObject>(body)) b->ObjectsToSection()->Add(o);
    b->Validate(); // NX's answer is not acted on: Commit says whether it holds
    b->Commit();
    // The matrix is read for the debug lines alone; nothing below depends on it.
    const NXOpen::Matrix3x3 m = b->GetRotationMatrix();
    print_debug_message("INFO : lightweight Section Rot matrix\n");
    print_debug_message("%f %f %f\n", m.Xx, m.Xy, m.Xz);
    print_debug_message("%f %f %f\n", m.Yx, m.Yy, m.Yz);
    print_debug_message("%f %f %f\n", m.Zx, m.Zy, m.Zz);
    // The view belongs to the committed section, so it is asked for after Commit. Having none is
    // treated as an error, because the caller is about to put it in the layout.
    NXOpen::LightweightSectionView* section_view = b->View();
    if (section_view == nullptr) throw NXOpen::NXException::Create(NX_status_not_found);
    return section_view->Tag();
}

// Steps 5.8 to 5.12: the section view takes the work view's place in L1, the old view goes.
void install_section_view(NXOpen::Part* part, const Section_Job& job, tag_t section_view,
                          const GCO_View3d& entity, double view_scale)
{
    NXOpen::ModelingView* view = view_of(section_view);
    // The layout gets the section view before the old view is deleted. If the old view is the work
    // view, it has thus left the layout by the time UF_VIEW_delete is called.
    part->Layouts()
        ->FindObject(SECTION_LAYOUT_NAME)
        ->ReplaceView(part->ModelingViews()->WorkView(), view, false);
    // A failed deletion is reported and no more: the section view is in place already, and the
    // retired view merely remains in the part.
    if (UF_VIEW_delete(job.view) != 0)
        print_error_message("Error deleting old view (Tag %d '%s') for replacement with "
                            "LightweightSectionView\n",
                            tag_number(job.view), RETIRED_VIEW_NAME);
    print_debug_message("INFO : View name (Re-read) '%s', scale = %f, origin (%f %f %f)\n",
                        view->Name().c_str(), view_scale, entity.origin.x, entity.origin.y,
                        entity.origin.z);
    // Placed after the swap, as the last step, so origin and scale are set on the view that is now
    // shown.
    place_view(view, entity, view_scale);
}

void print_committed_section(NXOpen::Part* part, const std::string& name)
{
    NXOpen::Annotations::PmiLightweightSectionCollection* sections =
        part->PmiManager()->PmiLightweightSections();
    // Opens a second builder on the finished section just to read its values back. Nothing is
    // committed, and the guard destroys the builder at the end of the scope.
    Builder_Guard b(sections->CreateLightweightSectionBuilder(sections->FindObject(name)));
    const NXOpen::Point3d o = b->GetOrigin();
    const NXOpen::Vector3d n = b->GetNormal();
    print_debug_message("INFO : LightweightSection Origin = (%f %f %f)\n", o.X, o.Y, o.Z);
    print_debug_message("INFO : LightweightSection Normal = (%f %f %f)\n", n.X, n.Y, n.Z);
}

// Step 5: the view becomes a section view; its tag, or NULL_TAG when the copy or the name
// cannot be had (-1 for the caller).
tag_t make_section_view(NXOpen::Part* part, tag_t view, GCO_View3d* entity, const View_Rows& rows,
                        double view_scale)
{
    // Both tags start out as the given view; the branch below replaces the second one for a
    // standard view.
    Section_Job job{view, view, name_of(view_of(view))};
    if (is_standard_view_name(job.section_name.c_str())) {
        const std::string copy_name = job.section_name + SECTION_COPY_SUFFIX;
        tag_t copy = NULL_TAG;
        // Replacing a view ends in deleting it, so a standard view is copied and the copy is given
        // up in its place. The entity takes the copy's name too, so that it matches the section
        // view.
        if (report_uf_failure("UF_VIEW_copy_view",
                              UF_VIEW_copy_view(view, copy_name.c_str(), &copy)) != 0)
            return NULL_TAG;
        job.view = copy;
        job.section_name = copy_name;
        replace_entity_name(entity, copy_name);
    }
    print_debug_message("INFO : '%s' is a section view\n", job.section_name.c_str());
    char original_name[UF_OBJ_NAME_BUFSIZE] = {};
    // The name is read into its own buffer because the bodies are listed in the view passed in,
    // while job.section_name may by now be that of the copy.
    if (report_uf_failure("UF_OBJ_ask_name of view", UF_OBJ_ask_name(view, original_name)) != 0)
        return NULL_TAG;
    int count = 0;
    tag_t* bodies = nullptr;
    // This must come before the rename below: the listing finds the view by name, and for a view
    // that is not standard the rename would take that name away.
    list_vis_bodies_in_created_view(view, original_name, &count, &bodies);
    // The list was allocated with realloc, so it is copied into a vector and freed at once; the
    // steps that may throw come after that and cannot leak it.
    const std::vector<tag_t> visible(bodies, bodies + count);
    std::free(bodies);
    // Renaming the old view frees its name for the section view, which commit_section creates
    // under exactly that name.
    report_uf_failure("UF_VIEW_rename", UF_VIEW_rename(job.view, RETIRED_VIEW_NAME));
    // A null section asks NX for a new one rather than for an edit of an existing one.
    Section_Builder b(
        part->PmiManager()->PmiLightweightSections()->CreateLightweightSectionBuilder(nullptr));
    const tag_t section_view = commit_section(job, rows, visible, b);
    install_section_view(part, job, section_view, *entity, view_scale);
    // The builder is ended here because print_committed_section opens another one on the same
    // section.
    b.done();
    print_committed_section(part, job.section_name);
    return section_view;
}

// Step 6: the zoom brought to the view scale.
void zoom_to_scale(tag_t view, double view_scale)
{
    double current = 0;
    // NX zooms by a factor and not to a scale, so the present scale is needed first.
    if (report_uf_failure("UF_VIEW_ask_zoom_scale", UF_VIEW_ask_zoom_scale(view, &current)) != 0)
        return;
    // The scale is a divisor below, so 0 has to be turned away here.
    if (current == 0) {
        print_error_message("ERROR : View (Tag %d) has a zoom scale of 0 - not zoomed\n",
                            tag_number(view));
        return;
    }
    // With a present scale of 0.5 and a wanted one of 2 the factor is 2 / 0.5 = 4. For an autofit
    // view complete_view passes 1.0 as the wanted scale.
    report_uf_failure("UF_VIEW_zoom_view", UF_VIEW_zoom_view(view, view_scale / current));
    report_uf_failure("UF_VIEW_update_view", UF_VIEW_update_view(view));
}

// Step 7: the view's camera edited from the rows and applied to the work view.
void set_camera(NXOpen::Part* part, tag_t view, const View_Rows& rows)
{
    NXOpen::Display::Camera* camera = nullptr;
    char name[CAMERA_NAME_BUFSIZE] = {};
    // The camera's name is taken from the text of the view's information listing and turned into a
    // tag by name and type. If either lookup fails, camera stays null and the builder makes a new
    // one.
    if (ask_listing_value_ug(view, CAMERA_LISTING_KEY, name, sizeof name) == 1) {
        const tag_t tag = find_object_by_name_ug(part->Tag(), name, UF_camera_type);
        print_debug_message("The current Camera is %s (tag_t = %d)\n\n", name, tag_number(tag));
        camera = object_as<NXOpen::Display::Camera>(tag);
    }
    Builder_Guard b(part->Cameras()->CreateCameraBuilder(camera));
    NXOpen::NXObject* committed = nullptr;
    // Committed once before the rows are applied, so that a new camera exists as an object even
    // for a view without camera rows.
    if (b->Validate()) committed = b->Commit();
    print_debug_message("INFO : Camera position (%f %f %f), target (%f %f %f), angle %f, "
                        "magnification %f\n",
                        b->CameraPosition().X, b->CameraPosition().Y, b->CameraPosition().Z,
                        b->TargetPosition().X, b->TargetPosition().Y, b->TargetPosition().Z,
                        b->FieldOfViewAngle(), b->Magnification());
    if (rows.has_magnification) b->SetMagnification(rows.magnification);
    if (rows.has_angle) b->SetFieldOfViewAngle(rows.angle);
    if (rows.has_camera) {
        b->SetCameraPosition({rows.eye[0], rows.eye[1], rows.eye[2]});
        b->SetTargetPosition({rows.target[0], rows.target[1], rows.target[2]});
        // Eye and target are both set before the check, so the builder is validated and committed
        // with the complete pair.
        if (b->Validate()) committed = b->Commit();
    }
    b.done();
    // A camera that existed beforehand is preferred; otherwise the committed object is used. When
    // no commit took place both are null and the work view keeps the camera it has.
    if (camera == nullptr) camera = dynamic_cast<NXOpen::Display::Camera*>(committed);
    if (camera != nullptr) camera->ApplyToView(part->ModelingViews()->WorkView());
}

// Step 9: the scratch view back as L1's work view.
void restore_scratch_view(NXOpen::Part* part)
{
    tag_t dummy = NULL_TAG;
    // A part without the scratch view is no failure of the view just completed: the layout is then
    // left showing the current work view.
    if (report_uf_failure("UF_VIEW_ask_tag_of_view_name for Dummy view\n",
                          UF_VIEW_ask_tag_of_view_name(SCRATCH_VIEW_NAME, &dummy)) != 0 ||
        dummy == NULL_TAG)
        return;
    part->Layouts()
        ->FindObject(SECTION_LAYOUT_NAME)
        ->ReplaceView(part->ModelingViews()->WorkView(), view_of(dummy), false);
}

// Completes the view in an order the steps rely on: rows first, then placing or sectioning, then
// zoom and camera, and the scratch view last. The result is -1 when the section could not be
// prepared; other trouble arrives as an exception that set_pmi_model_view_data catches. When a
// section is made, the caller's tag is changed to the section view.
int complete_view(tag_t* view, GCO_View3d* entity, GCO_Data* slots, int id)
{
    NXOpen::Part* part = displayed_part();
    const View_Rows rows = read_view_rows(slots, id, *entity);
    // An autofit view has no scale of its own to aim for, so 1.0 stands in for it in the steps
    // below.
    const double view_scale = entity->autofit != 0 ? 1.0 : entity->scale;
    print_debug_message("INFO : View Org (%f %f %f)\n", entity->origin.x, entity->origin.y,
                        entity->origin.z);
    // Kept apart from the caller's tag, which is overwritten only once a section view really
    // exists.
    tag_t current = *view;
    if (rows.clip_rows < SECTION_CLIP_ROWS) {
        NXOpen::ModelingView* v = view_of(current);
        // A standard view keeps its origin and is not fitted here, though the zoom and camera
        // steps below still run for it.
        if (!is_standard_view_name(v->Name().c_str())) place_view(v, *entity, view_scale);
    } else {
        current = make_section_view(part, current, entity, rows, view_scale);
        if (current == NULL_TAG) return -1;
        *view = current;
    }
    zoom_to_scale(current, view_scale);
    // The camera is edited for this view but applied to the part's work view, so it has to happen
    // while the work view has not yet been exchanged.
    set_camera(part, current, rows);
    NXOpen::ModelingView* v = view_of(current);
    if (!v->SyncViews()) v->SetSyncViews(true);
    // Comes last because it replaces the work view that set_camera addresses.
    restore_scratch_view(part);
    return 0;
}

// Grows the list so that at least the spare entries are free; false without memory.
bool keep_room(tag_t** list, int count, int* capacity)
{
    // The first call finds 0 free and allocates 200 entries. With 197 listed 3 are free and
    // nothing happens; with 198 only 2 are free and the list grows to 400.
    if (*capacity - count >= BODY_LIST_SPARE) return true;
    void* grown =
        std::realloc(*list, sizeof(tag_t) * static_cast<size_t>(*capacity + BODY_LIST_STEP));
    // A failed realloc leaves the old block valid, and the list still owns it, so the bodies
    // gathered so far are not lost.
    if (grown == nullptr) return false;
    *list = static_cast<tag_t*>(grown);
    *capacity += BODY_LIST_STEP;
    return true;
}

// The tag a visible body is listed by (step 4 of the listing), or NULL_TAG for no body.
tag_t listed_body(NXOpen::NXObject* object)
{
    // Decides which tag stands for a visible object: a body of the part itself by its own tag, an
    // occurrence by the occurrence's tag, and an occurrence of a promoted body by the body under
    // the promotion.
    int type = 0, subtype = 0;
    if (object == nullptr || UF_OBJ_ask_type_and_subtype(object->Tag(), &type, &subtype) != 0)
        return NULL_TAG;
    // Other object types that may be visible, such as curves or annotations, are dropped here.
    if (is_view_vis_type_ug(type, subtype) == 0 || type != UF_solid_type) return NULL_TAG;
    auto* body = dynamic_cast<NXOpen::Body*>(object);
    if (body == nullptr) return NULL_TAG;
    if (!body->IsOccurrence()) {
        print_debug_message("INFO : Body  tag %d Type (%d, %d)\n", tag_number(body->Tag()), type,
                            subtype);
        return body->Tag();
    }
    const tag_t prototype = body->Prototype()->Tag();
    print_debug_message("INFO : Body occ  tag %d (%d) Type (%d, %d)\n", tag_number(body->Tag()),
                        tag_number(prototype), type, subtype);
    if (!UF_OBJ_is_object_a_promotion(prototype)) return body->Tag();
    tag_t base = NULL_TAG;
    // If the mapping fails, the occurrence itself is listed, so the body is not dropped from the
    // section.
    if (report_uf_failure("UF_MODL_prom_map_object_down",
                          UF_MODL_prom_map_object_down(prototype, &base)) != 0)
        return body->Tag();
    print_debug_message("INFO : Body occ tag %d is a promotion (tag %d)\n", tag_number(body->Tag()),
                        tag_number(base));
    return base;
}

// Makes the named view the work view of the current layout when the given tag is not the work
// view (replace_adjust as ReplaceView takes it); the work view after.
NXOpen::ModelingView* bring_to_work(NXOpen::Part* part, tag_t view, const char* view_name,
                                    bool print_layout_views)
{
    NXOpen::ModelingView* work = part->ModelingViews()->WorkView();
    print_debug_message("INFO : Current work view (Tag %d) is '%s'\n", tag_number(view),
                        name_of(work).c_str());
    // Nothing is touched when the view is the work view already; the name is not needed in that
    // case.
    if (work != nullptr && work->Tag() == view) return work;
    NXOpen::Layout* layout = part->Layouts()->Current();
    print_debug_message("INFO : Current View Layout '%s'\n", layout->Name().c_str());
    if (print_layout_views) {
        const std::vector<NXOpen::ModelingView*> views = layout->GetViews();
        print_debug_message("INFO : No of views in Layout '%s' = %d\n", layout->Name().c_str(),
                            static_cast<int>(views.size()));
        for (size_t i = 0; i < views.size(); ++i)
            print_debug_message("INFO : View %d, Tag %d, Name '%s'\n", static_cast<int>(i),
                                tag_number(views[i]->Tag()), views[i]->Name().c_str());
    } else {
        print_debug_message("INFO : Current work view (Tag %d) is '%s'\n", tag_number(view),
                            name_of(work).c_str());
    }
    // The replacement is found by name even though the tag is known, so the name passed in must be
    // the view's current one.
    NXOpen::ModelingView* target = model_view_named(part, view_name == nullptr ? "" : view_name);
    if (target == nullptr) throw NXOpen::NXException::Create(NX_status_not_found);
    layout->ReplaceView(work, target, false);
    // Read again from the part, so the caller gets the view that NX now reports and not the one
    // that was asked for.
    work = part->ModelingViews()->WorkView();
    print_debug_message("INFO : New work view (Tag %d) is '%s'\n",
                        tag_number(work == nullptr ? NULL_TAG : work->Tag()),
                        name_of(work).c_str());
    return work;
}

// A plain array grown by realloc, because it is handed to callers who free it themselves. There is
// no destructor: whoever holds the list last must call std::free on it.
struct Body_List {
    tag_t* tags = nullptr;
    int count = 0;
    int capacity = 0;
};

// Fills the list with the bodies visible in one view. The view is made the work view and fitted,
// and both changes remain after the call. The list belongs to the caller, so what was added before
// an exception is not lost.
void list_bodies(tag_t view, const char* view_name, Body_List* list)
{
    NXOpen::Part* part = displayed_part();
    NXOpen::ModelingView* work = bring_to_work(part, view, view_name, true);
    if (work == nullptr) throw NXOpen::NXException::Create(NX_status_not_found);
    // Fitting first brings the model into the view before NX is asked what is visible there.
    work->Fit();
    const std::vector<NXOpen::NXObject*> visible = work->AskVisibleObjects();
    print_debug_message("INFO : Processing visible bodies in view '%s'\n", work->Name().c_str());
    for (NXOpen::NXObject* object : visible) {
        const tag_t body = listed_body(object);
        if (body == NULL_TAG) continue;
        if (!keep_room(&list->tags, list->count, &list->capacity)) {
            print_error_message("ERROR : No memory for the visible bodies of view '%s'\n",
                                view_name);
            // Ends the listing early but keeps what has been collected; the caller goes on with
            // the shorter list.
            return;
        }
        // keep_room has just made sure that this entry exists.
        list->tags[list->count++] = body;
    }
}

// The objects erased from each standard view found, drafting entered after the first.
void erase_from_standard_views(NXOpen::Part* part, const tag_t* objects, int count, bool* switched)
{
    NXOpen::Layout* layout = part->Layouts()->Current();
    print_debug_message("INFO : Current View Layout '%s'\n", layout->Name().c_str());
    for (const char* name : BLANKING_ORDER) {
        NXOpen::ModelingView* view = model_view_named(part, name);
        // A standard view that the part does not have is passed over, and the others are still
        // handled.
        if (view == nullptr) continue;
        // The view is made the work view before anything is erased in it.
        layout->ReplaceView(part->ModelingViews()->WorkView(), view, true);
        if (!*switched) {
            // Done once, with the first view found. The flag is raised before drafting is entered,
            // so if that call throws, the caller knows it has to switch back to modelling.
            NXOpen::UI::GetUI()->ApplicationSwitchImmediate(NX_APP_DRAFTING);
            *switched = true;
            part->Drafting()->EnterDraftingApplication();
        }
        // Each object is erased by a call of its own, and a tag that leads to no object is
        // skipped.
        for (int i = 0; i < count; ++i)
            if (NXOpen::NXObject* o = object_as<NXOpen::NXObject>(objects[i]))
                view->DependentDisplay()->Erase({o});
    }
}

} // namespace

// Checks the slot and keeps NX exceptions from reaching the caller. The result is -1 for an
// unusable slot or a section that could not be prepared, and 0 otherwise, also after an exception,
// which shows up only in the printed line. There is no upper limit to check id against, so the
// caller must pass an index within the slots.
int set_pmi_model_view_data(tag_t* view, GCO_Data* slots, int id)
{
    if (view == nullptr || slots == nullptr || id < 0 || slots[id].entity == nullptr ||
        slots[id].header == nullptr || slots[id].header->entity_type != GCO_VIEW_3D)
        return -1;
    // Remembered for the messages, because complete_view may have changed the caller's tag to the
    // section view before something throws.
    const tag_t called_for = *view;
    auto* entity = static_cast<GCO_View3d*>(slots[id].entity);
    try {
        return complete_view(view, entity, slots, id);
    } catch (const NXOpen::NXException& e) {
        const std::string lead =
            "ERROR : Exception thrown in 'set_pmi_model_view_data' for view tag " +
            std::to_string(tag_number(called_for)) + " Message : ";
        print_exception(lead.c_str(), e);
    } catch (...) {
        print_unknown(("ERROR : Unknown Exception thrown for View Tag " +
                       std::to_string(tag_number(called_for)) + "\n")
                          .c_str());
    }
    return 0;
}

// Gets a value that is read here from NX's information text: the listing window is pointed at a
// file, the object's details are written there, and the file is searched for the key. The result
// is 1 with the value, or 0 when there is none; NX exceptions are passed on to the caller.
int ask_listing_value_ug(tag_t object, const char* key, char* value, int value_size)
{
    // Emptied before the other checks, so the caller finds an empty text after each 0 result,
    // provided the buffer has room.
    if (value != nullptr && value_size > 0) value[0] = '\0';
    if (key == nullptr || value == nullptr || value_size < 1) return 0;
    std::string path;
    listing_file_path_ug(&path, NX_FILE_TYPE_LISTING);
    if (path.empty()) return 0;
    NXOpen::Session* session = NXOpen::Session::GetSession();
    NXOpen::ListingWindow* window = session->ListingWindow();
    try {
        window->SelectDevice(NXOpen::ListingWindow::DeviceTypeFile, path);
        auto* listed = object_as<NXOpen::NXObject>(object);
        if (listed == nullptr) throw NXOpen::NXException::Create(NX_status_bad_tag);
        session->Information()->DisplayObjectsDetails({listed});
        // The window is pointed back before the file is searched, so NX is finished with the file
        // by then.
        window->SelectDevice(NXOpen::ListingWindow::DeviceTypeWindow, "");
    } catch (...) {
        // The window is pointed back and the file goes before the caller hears of it.
        try {
            // This call may fail as well; its exception is swallowed so that the file is still
            // removed and the first exception is the one passed on.
            window->SelectDevice(NXOpen::ListingWindow::DeviceTypeWindow, "");
        } catch (const NXOpen::NXException&) {}
        uc4561(path.c_str(), NX_FILE_TYPE_LISTING);
        throw;
    }
    std::string text;
    const int found = find_listing_value(path.c_str(), key, &text);
    // The file is removed whether or not the key was found. That it is missing already is no
    // error.
    if (const int status = uc4561(path.c_str(), NX_FILE_TYPE_LISTING);
        status != 0 && status != NX_status_file_missing)
        report_uf_failure("uc4561", status);
    if (found == 0) return 0;
    // A value too long for the buffer is cut and still terminated: with a size of 8, "CAMERA_12"
    // becomes "CAMERA_".
    std::snprintf(value, static_cast<size_t>(value_size), "%s", text.c_str());
    return 1;
}

tag_t find_object_by_name_ug(tag_t part, const char* name, int type)
{
    if (name == nullptr) return NULL_TAG;
    // The cycle starts from NULL_TAG, so the one call made here gives the first match; no match
    // leaves the tag null.
    tag_t object = NULL_TAG;
    if (report_uf_failure("UF_OBJ_cycle_by_name_and_type",
                          UF_OBJ_cycle_by_name_and_type(part, name, type, 1, &object)) != 0)
        return NULL_TAG;
    return object;
}

// Hands out the array of visible body tags, which the caller must release with std::free. It
// returns 0 whatever happens: after an exception the count and the array hold what was listed up
// to then, possibly nothing. As a side effect the view becomes the fitted work view.
int list_vis_bodies_in_created_view(tag_t view, const char* view_name, int* count, tag_t** bodies)
{
    // Cleared first, so both outputs are defined on every path.
    if (count != nullptr) *count = 0;
    if (bodies != nullptr) *bodies = nullptr;
    if (routine_trace()) print_debug_message("DEBG : Begin list_vis_bodies_in_created_view\n");
    Body_List list;
    try {
        list_bodies(view, view_name, &list);
    } catch (const NXOpen::NXException& e) {
        const std::string lead =
            "ERROR : Exception thrown in 'list_vis_bodies_in_created_view' for view tag " +
            std::to_string(tag_number(view)) + " Message : ";
        print_exception(lead.c_str(), e);
    } catch (...) {
        print_unknown(("ERROR : Unknown Exception thrown for View Tag " +
                       std::to_string(tag_number(view)) + "\n")
                          .c_str());
    }
    print_info_message("INFO : there are %d visible bodies in view '%s'\n", list.count,
                       view_name == nullptr ? "" : view_name);
    // The array is handed over only if both pointers are given, since one is of no use without the
    // other; otherwise it is freed here.
    if (count != nullptr && bodies != nullptr) {
        *count = list.count;
        *bodies = list.tags;
    } else {
        std::free(list.tags);
    }
    if (routine_trace()) print_debug_message("DEBG : End list_vis_bodies_in_created_view [0]\n");
    return 0;
}

int blank_pmi_from_std_views(const tag_t* objects, int count)
{
    // Returns before NX is touched, so an empty list causes no change of application or view.
    if (objects == nullptr || count < 1) return 0;
    // Lives outside the try block so that the code after the handlers can tell whether drafting
    // had been entered.
    bool switched = false;
    try {
        // Takes the work part here, whereas the view functions above go by the displayed part.
        NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Work();
        if (part == nullptr) throw NXOpen::NXException::Create(NX_status_no_work_part);
        erase_from_standard_views(part, objects, count, &switched);
        NXOpen::UI::GetUI()->ApplicationSwitchImmediate(NX_APP_MODELING);
        return 0;
    } catch (const NXOpen::NXException& e) {
        print_exception("ERROR : Exception thrown in 'blank_pmi_from_std_views' Message : ", e);
    } catch (...) {
        print_unknown("ERROR : Unknown Exception thrown in 'blank_pmi_from_std_views'\n ");
    }
    // Modelling again after a failure too: the writer stays in modelling display.
    if (switched) try {
            NXOpen::UI::GetUI()->ApplicationSwitchImmediate(NX_APP_MODELING);
        } catch (const NXOpen::NXException&) {}
    return 0;
}

// Returns 0 even when the view could not be changed, so a caller who depends on the switch has to
// ask for the work view itself.
int change_work_view(tag_t view, const char* view_name)
{
    try {
        // The false selects the short debug output without the list of the layout's views.
        bring_to_work(displayed_part(), view, view_name, false);
    } catch (const NXOpen::NXException& e) {
        print_exception("ERROR : Exception thrown in 'change_work_view' Message : ", e);
    } catch (...) {
        print_unknown("ERROR : Unknown Exception thrown in 'change_work_view'\n");
    }
    return 0;
}
