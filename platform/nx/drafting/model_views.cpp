// Model views, layouts and the work view of the work part: uc6448, uc6449, UF_VIEW_* and the
// fixture calls that make views and layouts.
#include "platform/nx/drafting/model_views.h"

#include "platform/nx/core/standard_views.h"

#include "platform/nx/core/call.h"
#include "platform/nx/core/part_settings.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/view_edit_rules.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>
#include <cstring>

namespace nx {
namespace {

constexpr double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

bool is_view_of(const Object* o, tag_t part)
{
    return o != nullptr && o->status == UF_OBJ_ALIVE && o->type == UF_view_type && o->part == part;
}

// The view becomes the work view: its state is the part's work view settings.
void take_view_state(Part& part, const Object& view)
{
    part.settings.work_view = view_state_of(view);
    part.modified = true;
}

} // namespace

bool valid_view_layers(const std::vector<int>& layers)
{
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i] < NX_LAYER_MIN || layers[i] > NX_LAYER_MAX ||
            (i > 0 && layers[i] <= layers[i - 1]))
            return false;
    return true;
}

bool valid_view_type(int type)
{
    return type == NX_VIEW_TYPE_MODELING || type == NX_VIEW_TYPE_DRAWING_MEMBER;
}

Object* current_layout(Part& part)
{
    Object* layout = alive_object(store(), part.layout);
    return layout != nullptr && layout->type == NX_layout_type ? layout : nullptr;
}

Object* work_view_object(Part& part)
{
    Object* layout = current_layout(part);
    if (layout == nullptr) return nullptr;
    Object* view = alive_object(store(), layout->reference);
    return is_view_of(view, part.tag) ? view : nullptr;
}

Object* model_view_named(Part& part, const std::string& name)
{
    if (name.empty()) return nullptr;
    for (tag_t t : objects_of_type(part, UF_view_type, NX_view_subtype, false)) {
        Object* o = alive_object(store(), t);
        if (is_view_of(o, part.tag) && o->name == name) return o;
    }
    const char* standard = standard_view_of_former_name(name);
    return standard != nullptr ? model_view_named(part, standard) : nullptr;
}

std::string work_view_name(Part& part)
{
    const Object* view = work_view_object(part);
    return view != nullptr ? view->name : std::string(NX_WORK_VIEW_NAME);
}

int replace_layout_view(Part& part, Object& layout, tag_t old_view, tag_t new_view)
{
    auto& views = layout.links;
    const auto old_at = std::find(views.begin(), views.end(), old_view);
    if (old_view == NULL_TAG || old_at == views.end()) return NX_status_not_found;
    Object* incoming = alive_object(store(), new_view);
    if (!is_view_of(incoming, part.tag)) return NX_status_bad_value;
    const bool was_work = layout.reference == old_view;
    if (std::find(views.begin(), views.end(), new_view) == views.end()) *old_at = new_view;
    if (was_work) {
        layout.reference = new_view;
        if (part.layout == layout.tag) take_view_state(part, *incoming);
    }
    mark_modified(store(), layout);
    return 0;
}

int make_work_view(Part& part, Object& view)
{
    if (view.view_type != NX_VIEW_TYPE_MODELING) return NX_status_wrong_type;
    Object* layout = current_layout(part);
    if (layout == nullptr) {
        layout = add_object(store(), part, NX_layout_type, NX_layout_subtype);
        if (layout == nullptr) return NX_status_tags_exhausted;
        layout->name = NX_FIRST_LAYOUT_NAME;
        layout->links = {view.tag};
        layout->reference = view.tag;
        part.layout = layout->tag;
        take_view_state(part, view);
        return 0;
    }
    if (layout->reference == view.tag) return 0;
    const tag_t old_view = work_view_object(part) != nullptr ? layout->reference : NULL_TAG;
    if (old_view != NULL_TAG) return replace_layout_view(part, *layout, old_view, view.tag);
    // A layout whose work view went: the view joins it as its work view.
    if (std::find(layout->links.begin(), layout->links.end(), view.tag) == layout->links.end())
        layout->links.push_back(view.tag);
    layout->reference = view.tag;
    take_view_state(part, view);
    mark_modified(store(), *layout);
    return 0;
}

void keep_work_view_state(Part& part)
{
    Object* view = work_view_object(part);
    if (view == nullptr) return;
    set_view_state(*view, part.settings.work_view);
    mark_modified(store(), *view);
}

View_Settings view_state_of(const Object& view)
{
    View_Settings state = view.view_state;
    std::copy_n(view.values.size() == 9 ? view.values.data() : identity, 9, state.matrix);
    return state;
}

void set_view_state(Object& view, const View_Settings& state)
{
    view.view_state = state;
    view.values.assign(state.matrix, state.matrix + 9);
}

namespace {

// The ref's state: the part's work view settings for the work view, else the view's own with
// its orientation.
void point_at_state(Part& part, Object* view, View_Ref* ref)
{
    ref->part = &part;
    ref->object = view;
    if (view == nullptr || view == work_view_object(part)) {
        ref->state = &part.settings.work_view;
        return;
    }
    ref->state = &view->view_state;
    std::copy_n(view_state_of(*view).matrix, 9, ref->state->matrix);
}

} // namespace

int find_view_by_tag(tag_t view, View_Ref* ref)
{
    int status = 0;
    Object* o = alive_of_type(view, UF_view_type, &status);
    if (o == nullptr) return status;
    // A sheet view goes with its drawing: renamed, copied or deleted through it.
    if (o->view_type == NX_VIEW_TYPE_DRAWING_SHEET) return NX_status_wrong_type;
    Part* part = find_part(store(), o->part);
    if (part == nullptr) return NX_status_bad_tag;
    point_at_state(*part, o, ref);
    return 0;
}

int find_view_by_name(const char* name, View_Ref* ref)
{
    if (name == nullptr) return NX_status_null_argument;
    Part* part = work_part(store());
    if (part == nullptr) return NX_status_no_work_part;
    Object* view = model_view_named(*part, name);
    Object* work = work_view_object(*part);
    const bool is_work =
        *name == '\0' || (view == nullptr && name == std::string(NX_WORK_VIEW_NAME));
    if (!is_work && view == nullptr) return NX_VIEW_STATUS_NO_VIEW;
    point_at_state(*part, is_work ? work : view, ref);
    return 0;
}

void view_state_changed(View_Ref& ref)
{
    ref.part->modified = true;
    if (ref.state == &ref.part->settings.work_view) return keep_work_view_state(*ref.part);
    set_view_state(*ref.object, *ref.state);
    mark_modified(store(), *ref.object);
}

bool in_a_layout(Part& part, tag_t view)
{
    for (tag_t t : objects_of_type(part, NX_layout_type, NX_layout_subtype, false)) {
        const Object* layout = alive_object(store(), t);
        if (layout != nullptr && layout->part == part.tag &&
            std::find(layout->links.begin(), layout->links.end(), view) != layout->links.end())
            return true;
    }
    return false;
}

Object* add_model_view(Part& part, const std::string& name, const View_Settings& state,
                       const std::vector<int>& layers, int* status)
{
    *status = check_name(name.c_str());
    if (*status == 0 && name.empty()) *status = NX_status_bad_value;
    if (*status == 0 && model_view_named(part, name) != nullptr) *status = NX_VIEW_STATUS_EXISTS;
    if (*status != 0) return nullptr;
    Object* o = add_object(store(), part, UF_view_type, NX_view_subtype);
    if (o == nullptr) return *status = NX_status_tags_exhausted, nullptr;
    o->name = name;
    o->view_type = NX_VIEW_TYPE_MODELING;
    set_view_state(*o, state);
    o->layers = layers;
    return o;
}

int delete_model_view(Part& part, Object& view)
{
    if (in_a_layout(part, view.tag)) return NX_status_in_use;
    view.status = NX_OBJ_DELETED;
    mark_modified(store(), view);
    return 0;
}

namespace {

// Whether a part occurrence above the occurrence (or the part occurrence itself, for the view)
// is blanked, or hidden in the view: then its contents are not shown. The walk is bounded as the
// loader bounds the tree.
bool hidden_by_occurrence(const Object& view, const Object& object)
{
    constexpr int levels_max = 64;
    tag_t at = object.type == UF_component_type ? object.tag : object.part_occurrence;
    for (int level = 0; object.occurrence && at != NULL_TAG && level <= levels_max; ++level) {
        const Object* o = find_object(store(), at);
        if (o == nullptr) return false;
        if (o->tag != object.tag && o->display.blank != UF_OBJ_NOT_BLANKED) return true;
        if (std::find(o->hidden_views.begin(), o->hidden_views.end(), view.tag) !=
            o->hidden_views.end())
            return true;
        at = o->parent_occurrence;
    }
    return false;
}

} // namespace

bool view_shows(const Object& view, const Object& object)
{
    if (object.status != UF_OBJ_ALIVE || object.part != view.part || is_topology(object))
        return false;
    const Nx_Type_Entry* entry = nx_find_type(object.type, object.subtype);
    if (entry == nullptr || !entry->displayable || object.display.blank != UF_OBJ_NOT_BLANKED)
        return false;
    // A dependence on a view that is gone is none (uc6409 says so too).
    if (object.view != view.tag && alive_object(store(), object.view) != nullptr) return false;
    if (erased_in(object, view.tag) || hidden_by_occurrence(view, object)) return false;
    return std::binary_search(view.layers.begin(), view.layers.end(), object.display.layer);
}

std::vector<tag_t> visible_objects(const Object& view)
{
    std::vector<tag_t> shown;
    const Part* part = find_part(store(), view.part);
    if (part == nullptr) return shown;
    for (tag_t t : part->objects)
        if (const Object* o = find_object(store(), t); o != nullptr && view_shows(view, *o))
            shown.push_back(t);
    return shown;
}

Part* the_work_part(Call& c)
{
    Part* part = work_part(store());
    if (part == nullptr) c.finish(NX_status_no_work_part);
    return part;
}

} // namespace nx

using namespace nx;

namespace {

// The sheet view of the part's drawing that "<drawing>@0" names, or null.
const Object* sheet_view_named(Part& part, const std::string& name)
{
    const std::string suffix = NX_SHEET_VIEW_SUFFIX;
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) return nullptr;
    Object* drawing = drawing_named(part, name.substr(0, name.size() - suffix.size()));
    return drawing == nullptr ? nullptr : sheet_view_of(*drawing);
}

// The alive model view of the tag, or null with the call finished.
Object* view_of(Call& c, tag_t tag)
{
    int status = 0;
    Object* view = alive_of_type(tag, UF_view_type, &status);
    if (view == nullptr) c.finish(status);
    return view;
}

bool valid_view_spec(const Nx_Model_View_Spec& spec, Part& part, Object* made)
{
    if (spec.name == nullptr || spec.name[0] == '\0' || std::strlen(spec.name) > NX_OBJ_NAME_MAX ||
        model_view_named(part, spec.name) != nullptr)
        return false;
    if (!valid_view_type(spec.type)) return false;
    if (spec.matrix != nullptr && !valid_matrix(spec.matrix)) return false;
    if (spec.layer_count < 0 || (spec.layer_count > 0 && spec.layers == nullptr)) return false;
    const double* m = spec.matrix != nullptr ? spec.matrix : identity;
    made->values.assign(m, m + 9);
    if (spec.layer_count == 0)
        for (int l = NX_LAYER_MIN; l <= NX_LAYER_MAX; ++l) made->layers.push_back(l);
    else
        made->layers.assign(spec.layers, spec.layers + spec.layer_count);
    return valid_view_layers(made->layers);
}

// What is drawn on a drawing's sheet: what depends on its sheet view, and the patterns placed on
// the drawing.
bool on_sheet(const Object& drawing, const Object& o)
{
    return o.view == drawing.tag ||
           (o.type == UF_pattern_type && o.view == NULL_TAG && o.pattern_drawing == drawing.tag);
}

bool depends_on(const Object& view, const Object& o)
{
    return view.type == UF_drawing_type ? on_sheet(view, o) : o.view == view.tag;
}

} // namespace

// A sheet view shows only what is drawn on the sheet (the model is seen through the member
// views).
int nx::cycle_start(const Object& view, tag_t object, std::size_t* from)
{
    const Part* part = find_part(store(), view.part);
    if (part == nullptr) return NX_status_bad_tag;
    *from = 0;
    if (object == NULL_TAG) return 0;
    const Object* start = find_object(store(), object);
    if (start == nullptr || start->part != view.part || start->order >= part->objects.size() ||
        part->objects[start->order] != object)
        return NX_status_bad_tag;
    *from = start->order + 1;
    return 0;
}

int nx::cycle_view(const Object& sheet_or_view, int kind, tag_t* object)
{
    const Object& view = view_key(sheet_or_view);
    const bool sheet = view.type == UF_drawing_type;
    std::size_t from = 0;
    if (const int s = cycle_start(view, *object, &from); s != 0) return s;
    const Part* part = find_part(store(), view.part);
    tag_t next = NULL_TAG;
    for (std::size_t i = from; i < part->objects.size() && next == NULL_TAG; ++i) {
        const Object* o = find_object(store(), part->objects[i]);
        if (o == nullptr) continue;
        const bool taken = kind == NX_VIEW_CYCLE_VISIBLE
                               ? view_shows(view, *o) && (!sheet || on_sheet(view, *o))
                               : o->status == UF_OBJ_ALIVE && depends_on(view, *o);
        if (taken) next = o->tag;
    }
    *object = next;
    return 0;
}

int uc6448(char* view_name)
{
    Call c("uc6448");
    if (!c.proceed()) return c.status();
    if (view_name == nullptr) return c.finish(NX_status_null_argument);
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    const std::string name = work_view_name(*part);
    std::memcpy(view_name, name.c_str(), name.size() + 1);
    c.out_text("view", view_name);
    return c.finish(0);
}

int uc6449(const char* view_name)
{
    Call c("uc6449");
    c.in_text("view", view_name);
    if (!c.proceed()) return c.status();
    if (view_name == nullptr) return c.finish(NX_status_null_argument);
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    Object* view = model_view_named(*part, view_name);
    if (view == nullptr) return c.finish(NX_VIEW_STATUS_NO_VIEW);
    return c.finish(make_work_view(*part, *view));
}

int UF_VIEW_ask_tag_of_view_name(const char* view_name, tag_t* view)
{
    Call c("UF_VIEW_ask_tag_of_view_name");
    c.in_text("view", view_name);
    if (!c.proceed()) return c.status();
    if (view_name == nullptr || view == nullptr) return c.finish(NX_status_null_argument);
    *view = NULL_TAG;
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    const Object* found = model_view_named(*part, view_name);
    if (found == nullptr) found = sheet_view_named(*part, view_name);
    if (found == nullptr) return c.finish(NX_status_not_found);
    *view = found->tag;
    c.out_tag("tag", *view);
    return c.finish(0);
}

int UF_VIEW_ask_type(tag_t view, int* type, int* subtype)
{
    Call c("UF_VIEW_ask_type");
    c.in_tag("view", view);
    if (!c.proceed()) return c.status();
    if (type == nullptr || subtype == nullptr) return c.finish(NX_status_null_argument);
    const Object* v = view_of(c, view);
    if (v == nullptr) return c.status();
    *type = v->view_type;
    *subtype = shows_lightweight_section(*v) ? NX_VIEW_SUBTYPE_LIGHTWEIGHT_SECTION
                                             : NX_VIEW_SUBTYPE_ORTHOGRAPHIC;
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        *type = f->code;
    c.out("type", *type).out("subtype", *subtype);
    return c.finish(0);
}

int UF_VIEW_ask_work_view(tag_t* view)
{
    Call c("UF_VIEW_ask_work_view");
    if (!c.proceed()) return c.status();
    if (view == nullptr) return c.finish(NX_status_null_argument);
    *view = NULL_TAG;
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    const Object* work = work_view_object(*part);
    if (work == nullptr) return c.finish(NX_status_not_found);
    *view = work->tag;
    c.out_tag("view", *view);
    return c.finish(0);
}

int UF_VIEW_cycle_objects(tag_t view, int kind, tag_t* object)
{
    Call c("UF_VIEW_cycle_objects");
    c.in_tag("view", view).in("kind", kind).in_tag("object", object == nullptr ? 0 : *object);
    if (!c.proceed()) return c.status();
    if (object == nullptr) return c.finish(NX_status_null_argument);
    if (kind != NX_VIEW_CYCLE_VISIBLE && kind != NX_VIEW_CYCLE_DEPENDENT)
        return c.finish(NX_status_bad_value);
    if (view == NULL_TAG) { // the work view
        Part* part = the_work_part(c);
        if (part == nullptr) return c.status();
        const Object* work = work_view_object(*part);
        if (work == nullptr) return c.finish(NX_status_not_found);
        view = work->tag;
    }
    const Object* v = view_of(c, view);
    if (v == nullptr) return c.status();
    tag_t next = *object;
    if (const int status = cycle_view(*v, kind, &next); status != 0) return c.finish(status);
    *object = next;
    c.out_tag("next", next);
    return c.finish(0);
}

int nx_create_model_view(const Nx_Model_View_Spec* spec, tag_t* view)
{
    Call c("nx_create_model_view");
    if (spec != nullptr) c.in_text("name", spec->name).in("type", spec->type);
    if (!c.proceed()) return c.status();
    if (spec == nullptr || view == nullptr) return c.finish(NX_status_null_argument);
    *view = NULL_TAG;
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    Object made;
    if (!valid_view_spec(*spec, *part, &made)) return c.finish(NX_status_bad_value);
    Object* o = add_object(store(), *part, UF_view_type, NX_view_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->name = spec->name;
    o->view_type = spec->type;
    o->values = std::move(made.values);
    o->layers = std::move(made.layers);
    *view = o->tag;
    c.out_tag("view", *view);
    return c.finish(0);
}

int nx_create_layout(const char* name, const tag_t* views, int view_count, tag_t work_view,
                     tag_t* layout)
{
    Call c("nx_create_layout");
    c.in_text("name", name).in("views", view_count).in_tag("work_view", work_view);
    if (!c.proceed()) return c.status();
    if (name == nullptr || layout == nullptr || (view_count > 0 && views == nullptr))
        return c.finish(NX_status_null_argument);
    *layout = NULL_TAG;
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    if (const int refused = check_name(name); refused != 0) return c.finish(refused);
    if (view_count < 1) return c.finish(NX_status_bad_value);
    std::vector<tag_t> list(views, views + view_count);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!is_view_of(alive_object(store(), list[i]), part->tag) ||
            std::find(list.begin(), list.begin() + static_cast<long>(i), list[i]) !=
                list.begin() + static_cast<long>(i))
            return c.finish(NX_status_bad_value);
    if (std::find(list.begin(), list.end(), work_view) == list.end())
        return c.finish(NX_status_bad_value);
    Object* o = add_object(store(), *part, NX_layout_type, NX_layout_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->name = name;
    o->links = std::move(list);
    o->reference = work_view;
    part->layout = o->tag;
    take_view_state(*part, *alive_object(store(), work_view));
    *layout = o->tag;
    c.out_tag("layout", *layout);
    return c.finish(0);
}
