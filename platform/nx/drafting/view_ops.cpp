// Views by name ("" the work view) and by tag: saving under a name, centre and scale, clipping,
// layouts, copy, rename, delete and zoom. A view's scale is NX_DEFAULT_VIEW_SIZE over the extent
// it shows.
#include "platform/nx/core/call.h"
#include "platform/nx/core/part_settings.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_views.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using namespace nx;

namespace {

bool find_view(Call& c, const char* name, View_Ref* ref)
{
    const int status = find_view_by_name(name, ref);
    return status == 0 || (c.finish(status), false);
}

bool find_view(Call& c, tag_t tag, View_Ref* ref)
{
    const int status = find_view_by_tag(tag, ref);
    return status == 0 || (c.finish(status), false);
}

bool valid_scale(double scale)
{
    return std::isfinite(scale) && scale > 0 && std::isfinite(NX_DEFAULT_VIEW_SIZE / scale);
}

double scale_of(const View_Settings& state)
{
    return NX_DEFAULT_VIEW_SIZE / state.size;
}

// The layers a copy of the view shows: the view object's, every layer for the part's own.
std::vector<int> layers_of(const View_Ref& ref)
{
    if (ref.object != nullptr) return ref.object->layers;
    std::vector<int> all;
    for (int l = NX_LAYER_MIN; l <= NX_LAYER_MAX; ++l) all.push_back(l);
    return all;
}

// A new model view of the name holding the state, layers and display settings of the view.
Object* copy_of(const View_Ref& ref, const char* name, int* status)
{
    Object* copy = add_model_view(*ref.part, name, *ref.state, layers_of(ref), status);
    if (copy != nullptr && ref.object != nullptr) copy->view_display = ref.object->view_display;
    return copy;
}

// How many views a layout of the arrangement holds; 0 for no arrangement of ours.
int views_of_arrangement(int arrangement)
{
    switch (arrangement) {
    case NX_LAYOUT_ONE_VIEW: return 1;
    case NX_LAYOUT_TWO_VIEWS_ACROSS:
    case NX_LAYOUT_TWO_VIEWS_DOWN: return 2;
    case NX_LAYOUT_FOUR_VIEWS: return 4;
    default: return 0;
    }
}

Object* layout_named(Part& part, const std::string& name)
{
    for (tag_t t : objects_of_type(part, NX_layout_type, NX_layout_subtype, false))
        if (Object* o = alive_object(store(), t);
            o != nullptr && o->part == part.tag && o->name == name)
            return o;
    return nullptr;
}

// The modelling views of the names, each once; 0 or the status of the first that is not.
int layout_views(Part& part, const char* const names[], int count, std::vector<tag_t>* views)
{
    for (int i = 0; i < count; ++i) {
        if (names[i] == nullptr) return NX_status_null_argument;
        const Object* v = model_view_named(part, names[i]);
        if (v == nullptr || v->view_type != NX_VIEW_TYPE_MODELING) return NX_VIEW_STATUS_NO_VIEW;
        if (std::find(views->begin(), views->end(), v->tag) != views->end())
            return NX_status_bad_value;
        views->push_back(v->tag);
    }
    return 0;
}

} // namespace

int uc6450(const char* view_name, const char* new_name, int flag_1, int flag_2)
{
    Call c("uc6450");
    c.in_text("view", view_name).in_text("new_name", new_name).in("flag_1", flag_1);
    c.in("flag_2", flag_2);
    if (!c.proceed()) return c.status();
    if (new_name == nullptr) return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_name, &view)) return c.status();
    if ((flag_1 != 0 && flag_1 != 1) || (flag_2 != 0 && flag_2 != 1))
        return c.finish(NX_status_bad_value);
    // In place: the view keeps its state (saved as it is).
    if (*new_name == '\0' || (view.object != nullptr && view.object->name == new_name)) {
        view_state_changed(view);
        return c.finish(0);
    }
    int status = 0;
    const Object* copy = copy_of(view, new_name, &status);
    if (copy == nullptr) return c.finish(status);
    c.out_tag("view", copy->tag);
    return c.finish(0);
}

int uc6430(const char* view_name, double centre[3], double* scale)
{
    Call c("uc6430");
    c.in_text("view", view_name);
    if (!c.proceed()) return c.status();
    if (centre == nullptr || scale == nullptr) return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_name, &view)) return c.status();
    std::copy_n(view.state->centre, 3, centre);
    *scale = scale_of(*view.state);
    c.out("centre", centre, 3).out("scale", *scale);
    return c.finish(0);
}

int uc6431(const char* view_name, const double centre[3], double scale)
{
    Call c("uc6431");
    c.in_text("view", view_name).in("scale", scale);
    if (centre != nullptr) c.in("centre", centre, 3);
    if (!c.proceed()) return c.status();
    if (centre == nullptr) return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_name, &view)) return c.status();
    if (!finite_values(centre, 3) || !valid_scale(scale)) return c.finish(NX_status_bad_value);
    std::copy_n(centre, 3, view.state->centre);
    view.state->size = NX_DEFAULT_VIEW_SIZE / scale;
    view_state_changed(view);
    return c.finish(0);
}

int uc6436(const char* view_name, int* front_status, int* back_status, double* front, double* back)
{
    Call c("uc6436");
    c.in_text("view", view_name);
    if (!c.proceed()) return c.status();
    if (front_status == nullptr || back_status == nullptr || front == nullptr || back == nullptr)
        return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_name, &view)) return c.status();
    *front_status = view.state->clip_status[0];
    *back_status = view.state->clip_status[1];
    *front = view.state->clip_distance[0];
    *back = view.state->clip_distance[1];
    c.out("front_status", *front_status).out("back_status", *back_status);
    c.out("front", *front).out("back", *back);
    return c.finish(0);
}

int uc6437(const char* view_name, int front_status, int back_status, double front, double back)
{
    Call c("uc6437");
    c.in_text("view", view_name).in("front_status", front_status).in("back_status", back_status);
    c.in("front", front).in("back", back);
    if (!c.proceed()) return c.status();
    View_Ref view;
    if (!find_view(c, view_name, &view)) return c.status();
    const int status[2] = {front_status, back_status};
    const double distance[2] = {front, back};
    if (!valid_view_clipping(status, distance)) {
        // Statuses and finite distances that only fail by their order.
        const double level[2] = {0, 0};
        const bool order_only =
            valid_view_clipping(status, level) && std::isfinite(front) && std::isfinite(back);
        return c.finish(order_only ? NX_VIEW_STATUS_FRONT_BEHIND_BACK : NX_status_bad_value);
    }
    std::copy_n(status, 2, view.state->clip_status);
    std::copy_n(distance, 2, view.state->clip_distance);
    view_state_changed(view);
    return c.finish(0);
}

int uc6466(char* layout_name, char* work_view_name)
{
    Call c("uc6466");
    if (!c.proceed()) return c.status();
    if (layout_name == nullptr || work_view_name == nullptr)
        return c.finish(NX_status_null_argument);
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    const Object* layout = current_layout(*part);
    const std::string name = layout != nullptr ? layout->name : std::string();
    const std::string work = nx::work_view_name(*part);
    std::memcpy(layout_name, name.c_str(), name.size() + 1);
    std::memcpy(work_view_name, work.c_str(), work.size() + 1);
    c.out_text("layout", layout_name).out_text("work_view", work_view_name);
    return c.finish(0);
}

int uc6460(const char* layout, int arrangement, const char* const views[], int view_count,
           double scale)
{
    Call c("uc6460");
    c.in_text("layout", layout).in("arrangement", arrangement).in("views", view_count);
    c.in("scale", scale);
    if (!c.proceed()) return c.status();
    if (layout == nullptr || (view_count > 0 && views == nullptr))
        return c.finish(NX_status_null_argument);
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    if (const int refused = check_name(layout); refused != 0) return c.finish(refused);
    if (*layout == '\0' || !valid_scale(scale)) return c.finish(NX_status_bad_value);
    if (layout_named(*part, layout) != nullptr) return c.finish(NX_VIEW_STATUS_LAYOUT_EXISTS);
    if (view_count < 1 || view_count != views_of_arrangement(arrangement))
        return c.finish(NX_status_bad_value);
    std::vector<tag_t> list;
    if (const int status = layout_views(*part, views, view_count, &list); status != 0)
        return c.finish(status);
    Object* o = add_object(store(), *part, NX_layout_type, NX_layout_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->name = layout;
    o->links = std::move(list);
    o->reference = o->links.front(); // the first view is its work view
    c.out_tag("layout", o->tag);
    return c.finish(0);
}

int uc6468(const char* layout, int arrangement, double scale)
{
    Call c("uc6468");
    c.in_text("layout", layout).in("arrangement", arrangement).in("scale", scale);
    if (!c.proceed()) return c.status();
    if (layout == nullptr) return c.finish(NX_status_null_argument);
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    Object* o = layout_named(*part, layout);
    if (o == nullptr) return c.finish(NX_status_not_found);
    if (!valid_scale(scale) ||
        static_cast<int>(o->links.size()) != views_of_arrangement(arrangement))
        return c.finish(NX_status_bad_value);
    Object* work = alive_object(store(), o->reference);
    if (work == nullptr || work->type != UF_view_type) return c.finish(NX_status_bad_value);
    part->layout = o->tag;
    part->settings.work_view = view_state_of(*work);
    part->modified = true;
    return c.finish(0);
}

int UF_VIEW_copy_view(tag_t view_tag, const char* new_name, tag_t* copy)
{
    Call c("UF_VIEW_copy_view");
    c.in_tag("view", view_tag).in_text("new_name", new_name);
    if (!c.proceed()) return c.status();
    if (new_name == nullptr || copy == nullptr) return c.finish(NX_status_null_argument);
    *copy = NULL_TAG;
    View_Ref view;
    if (!find_view(c, view_tag, &view)) return c.status();
    int status = 0;
    const Object* made = copy_of(view, new_name, &status);
    if (made == nullptr) return c.finish(status);
    *copy = made->tag;
    c.out_tag("copy", *copy);
    return c.finish(0);
}

int UF_VIEW_rename(tag_t view_tag, const char* new_name)
{
    Call c("UF_VIEW_rename");
    c.in_tag("view", view_tag).in_text("new_name", new_name);
    if (!c.proceed()) return c.status();
    if (new_name == nullptr) return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_tag, &view)) return c.status();
    if (const int refused = check_name(new_name); refused != 0) return c.finish(refused);
    if (*new_name == '\0') return c.finish(NX_status_bad_value);
    const Object* other = model_view_named(*view.part, new_name);
    if (other != nullptr && other != view.object) return c.finish(NX_VIEW_STATUS_EXISTS);
    view.object->name = new_name;
    mark_modified(store(), *view.object);
    return c.finish(0);
}

int UF_VIEW_delete(tag_t view_tag)
{
    Call c("UF_VIEW_delete");
    c.in_tag("view", view_tag);
    if (!c.proceed()) return c.status();
    View_Ref view;
    if (!find_view(c, view_tag, &view)) return c.status();
    return c.finish(delete_model_view(*view.part, *view.object));
}

int UF_VIEW_ask_zoom_scale(tag_t view_tag, double* scale)
{
    Call c("UF_VIEW_ask_zoom_scale");
    c.in_tag("view", view_tag);
    if (!c.proceed()) return c.status();
    if (scale == nullptr) return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_tag, &view)) return c.status();
    *scale = scale_of(*view.state);
    c.out("scale", *scale);
    return c.finish(0);
}

int UF_VIEW_zoom_view(tag_t view_tag, double factor)
{
    Call c("UF_VIEW_zoom_view");
    c.in_tag("view", view_tag).in("factor", factor);
    if (!c.proceed()) return c.status();
    View_Ref view;
    if (!find_view(c, view_tag, &view)) return c.status();
    const double size = view.state->size / factor;
    if (!valid_scale(factor) || !std::isfinite(size) || !(size > 0))
        return c.finish(NX_status_bad_value);
    view.state->size = size;
    view_state_changed(view);
    return c.finish(0);
}

int UF_VIEW_update_view(tag_t view_tag)
{
    Call c("UF_VIEW_update_view");
    c.in_tag("view", view_tag);
    if (!c.proceed()) return c.status();
    View_Ref view;
    if (!find_view(c, view_tag, &view)) return c.status();
    return c.finish(0);
}

// --- A model view's own values by tag.

int UF_VIEW_ask_xy_clip(tag_t view_tag, double xy_clip[4])
{
    Call c("UF_VIEW_ask_xy_clip");
    c.in_tag("view", view_tag);
    if (!c.proceed()) return c.status();
    if (xy_clip == nullptr) return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_tag, &view)) return c.status();
    std::copy_n(view.state->xy_clip, 4, xy_clip);
    c.out("xy_clip", xy_clip, 4);
    return c.finish(0);
}

int UF_VIEW_ask_Z_clip(tag_t view_tag, int* front_status, int* back_status, double* front,
                       double* back)
{
    Call c("UF_VIEW_ask_Z_clip");
    c.in_tag("view", view_tag);
    if (!c.proceed()) return c.status();
    if (front_status == nullptr || back_status == nullptr || front == nullptr || back == nullptr)
        return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_tag, &view)) return c.status();
    *front_status = view.state->clip_status[0];
    *back_status = view.state->clip_status[1];
    *front = view.state->clip_distance[0];
    *back = view.state->clip_distance[1];
    c.out("front_status", *front_status).out("back_status", *back_status);
    c.out("front", *front).out("back", *back);
    return c.finish(0);
}

int UF_VIEW_ask_perspective(tag_t view_tag, int* type, double* distance)
{
    Call c("UF_VIEW_ask_perspective");
    c.in_tag("view", view_tag);
    if (!c.proceed()) return c.status();
    if (type == nullptr || distance == nullptr) return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_tag, &view)) return c.status();
    *type = view.state->projection;
    *distance = view.state->eye_distance;
    c.out("type", *type).out("distance", *distance);
    return c.finish(0);
}

int UF_VIEW_ask_center(tag_t view_tag, double center[3])
{
    Call c("UF_VIEW_ask_center");
    c.in_tag("view", view_tag);
    if (!c.proceed()) return c.status();
    if (center == nullptr) return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_tag, &view)) return c.status();
    std::copy_n(view.state->centre, 3, center);
    c.out("center", center, 3);
    return c.finish(0);
}

int UF_VIEW_ask_rotation(tag_t view_tag, double matrix[9])
{
    Call c("UF_VIEW_ask_rotation");
    c.in_tag("view", view_tag);
    if (!c.proceed()) return c.status();
    if (matrix == nullptr) return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_tag, &view)) return c.status();
    std::copy_n(view.state->matrix, 9, matrix);
    c.out("matrix", matrix, 9);
    return c.finish(0);
}

int nx_set_view_xy_clip(tag_t view_tag, const double xy_clip[4])
{
    Call c("nx_set_view_xy_clip");
    c.in_tag("view", view_tag);
    if (xy_clip != nullptr) c.in("xy_clip", xy_clip, 4);
    if (!c.proceed()) return c.status();
    if (xy_clip == nullptr) return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_tag, &view)) return c.status();
    if (!valid_view_xy_clip(xy_clip)) return c.finish(NX_status_bad_value);
    std::copy_n(xy_clip, 4, view.state->xy_clip);
    view_state_changed(view);
    return c.finish(0);
}

int nx_set_view_perspective(tag_t view_tag, int type, double distance)
{
    Call c("nx_set_view_perspective");
    c.in_tag("view", view_tag).in("type", type).in("distance", distance);
    if (!c.proceed()) return c.status();
    View_Ref view;
    if (!find_view(c, view_tag, &view)) return c.status();
    // A parallel view keeps no eye: its distance is 0 whatever was given.
    if (type == NX_VIEW_PARALLEL) distance = 0;
    if (!valid_view_projection(type, distance)) return c.finish(NX_status_bad_value);
    view.state->projection = type;
    view.state->eye_distance = distance;
    view_state_changed(view);
    return c.finish(0);
}
