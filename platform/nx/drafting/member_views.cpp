// Member views of drawings: modelling views imported onto a sheet and simple section views,
// their reference points, scales, boundaries, angles and section display switches.
#include "platform/nx/core/call.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace nx;

namespace {

bool finite_all(const double* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

bool non_zero(const double v[3])
{
    return finite_all(v, 3) && (v[0] != 0 || v[1] != 0 || v[2] != 0);
}

// The next place in the part's placement order: above every view ever placed in it, so that a
// deleted view's number is never given again.
int next_order(Part& part)
{
    int order = 0;
    for (tag_t t : objects_of_type(part, UF_view_type, NX_view_subtype, false))
        if (const Object* o = find_object(store(), t); o != nullptr && o->part == part.tag)
            order = std::max(order, o->member.order);
    return order + 1;
}

// A view of the work part by tag, a member view when member is set; null with the call
// finished.
Object* work_view_by_tag(Call& c, tag_t view, bool member)
{
    Part* part = the_work_part(c);
    if (part == nullptr) return nullptr;
    int status = 0;
    Object* o = alive_of_type(view, UF_view_type, &status);
    if (o != nullptr &&
        (o->part != part->tag || (member && o->view_type != NX_VIEW_TYPE_DRAWING_MEMBER)))
        status = NX_status_wrong_type;
    if (status != 0) return c.finish(status), nullptr;
    return o;
}

// A view of the work part by name; null with the call finished (NX_status_not_found).
Object* work_view_by_name(Call& c, const char* name)
{
    Part* part = the_work_part(c);
    if (part == nullptr) return nullptr;
    Object* o = model_view_named(*part, name);
    if (o == nullptr) return c.finish(NX_status_not_found), nullptr;
    return o;
}

// A new member view copying what the model view shows (orientation, layers, display, clipping
// and the rest of its state), placed next in the part's order and named "<base>@n".
Object* place_member_view(Part& part, const Object& model, const std::string& base)
{
    const int order = next_order(part);
    const std::string name = base + "@" + std::to_string(order);
    if (model_view_named(part, name) != nullptr) return nullptr;
    const Object copy = model;
    Object* o = add_object(store(), part, UF_view_type, NX_view_subtype);
    if (o == nullptr) return nullptr;
    const Object made = *o;
    *o = copy;
    o->tag = made.tag;
    o->part = made.part;
    o->id = made.id;
    o->order = made.order;
    o->type_order = made.type_order;
    o->status = UF_OBJ_ALIVE;
    o->attributes.clear();
    o->name = name;
    o->view_type = NX_VIEW_TYPE_DRAWING_MEMBER;
    o->member = Member_View{};
    o->member.order = order;
    return o;
}

bool valid_view_info(const UF_DRAW_view_info_s& info)
{
    return (info.view_status == NX_DRAW_VIEW_ACTIVE || info.view_status == NX_DRAW_VIEW_INACTIVE) &&
           std::isfinite(info.view_scale) && info.view_scale > 0;
}

} // namespace

int UF_DRAW_initialize_view_info(UF_DRAW_view_info_p_t info)
{
    Call c("UF_DRAW_initialize_view_info");
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    *info = UF_DRAW_view_info_s{};
    return c.finish(0);
}

int UF_DRAW_import_view_nocheck(tag_t drawing, tag_t view, const double reference[2],
                                const UF_DRAW_view_info_s* info, tag_t* member)
{
    Call c("UF_DRAW_import_view_nocheck");
    c.in_tag("drawing", drawing).in_tag("view", view);
    if (reference != nullptr) c.in("reference", reference, 2);
    if (info != nullptr) c.in("status", info->view_status).in("scale", info->view_scale);
    if (!c.proceed()) return c.status();
    if (reference == nullptr || info == nullptr || member == nullptr)
        return c.finish(NX_status_null_argument);
    *member = NULL_TAG;
    const Object* sheet = work_drawing(c, drawing);
    if (sheet == nullptr) return c.status();
    const Object* model = work_view_by_tag(c, view, false);
    if (model == nullptr) return c.status();
    if (model->view_type != NX_VIEW_TYPE_MODELING) return c.finish(NX_status_wrong_type);
    if (!finite_all(reference, 2) || !valid_view_info(*info)) return c.finish(NX_status_bad_value);
    Part& part = *the_work_part(c);
    Object* o = place_member_view(part, *model, model->name);
    if (o == nullptr) return c.finish(NX_status_bad_value);
    o->member.drawing = sheet->tag;
    o->member.source = model->tag;
    o->member.reference[0] = reference[0];
    o->member.reference[1] = reference[1];
    o->member.scale = info->view_scale;
    *member = o->tag;
    c.out_tag("member", *member).out_text("name", o->name.c_str());
    return c.finish(0);
}

int UF_DRAW_define_view_manual_rect(tag_t view, const double rect[4])
{
    Call c("UF_DRAW_define_view_manual_rect");
    c.in_tag("view", view);
    if (rect != nullptr) c.in("rect", rect, 4);
    if (!c.proceed()) return c.status();
    if (rect == nullptr) return c.finish(NX_status_null_argument);
    Object* o = work_view_by_tag(c, view, true);
    if (o == nullptr) return c.status();
    if (!finite_all(rect, 4) || !(rect[0] < rect[2]) || !(rect[1] < rect[3]))
        return c.finish(NX_status_bad_value);
    o->member.bounded = true;
    for (int i = 0; i < 4; ++i) o->member.rect[i] = rect[i];
    mark_modified(store(), *o);
    return c.finish(0);
}

int uc6442(const char* view, double reference[2], double* scale)
{
    Call c("uc6442");
    c.in_text("view", view);
    if (!c.proceed()) return c.status();
    if (view == nullptr || reference == nullptr || scale == nullptr)
        return c.finish(NX_status_null_argument);
    const Object* o = work_view_by_name(c, view);
    if (o == nullptr) return c.status();
    reference[0] = o->member.reference[0];
    reference[1] = o->member.reference[1];
    *scale = o->member.scale;
    c.out("reference", reference, 2).out("scale", *scale);
    return c.finish(0);
}

int uc6443(const char* view, const double reference[2], double scale)
{
    Call c("uc6443");
    c.in_text("view", view).in("scale", scale);
    if (reference != nullptr) c.in("reference", reference, 2);
    if (!c.proceed()) return c.status();
    if (view == nullptr || reference == nullptr) return c.finish(NX_status_null_argument);
    Object* o = work_view_by_name(c, view);
    if (o == nullptr) return c.status();
    if (!finite_all(reference, 2) || !std::isfinite(scale) || !(scale > 0))
        return c.finish(NX_status_bad_value);
    o->member.reference[0] = reference[0];
    o->member.reference[1] = reference[1];
    o->member.scale = scale;
    mark_modified(store(), *o);
    return c.finish(0);
}

int uc6484(const char* drawing, const char* view, const double reference[2])
{
    Call c("uc6484");
    c.in_text("drawing", drawing).in_text("view", view);
    if (reference != nullptr) c.in("reference", reference, 2);
    if (!c.proceed()) return c.status();
    if (drawing == nullptr || view == nullptr || reference == nullptr)
        return c.finish(NX_status_null_argument);
    Object* o = work_view_by_name(c, view);
    if (o == nullptr) return c.status();
    if (o->view_type != NX_VIEW_TYPE_DRAWING_MEMBER) return c.finish(NX_status_wrong_type);
    if (drawing[0] != '\0') {
        const Object* sheet = drawing_named(*the_work_part(c), drawing);
        if (sheet == nullptr || sheet->tag != o->member.drawing)
            return c.finish(NX_status_not_found);
    }
    if (!finite_all(reference, 2)) return c.finish(NX_status_bad_value);
    o->member.reference[0] = reference[0];
    o->member.reference[1] = reference[1];
    mark_modified(store(), *o);
    return c.finish(0);
}

int UF_DRF_init_object_structure(UF_DRF_object_p_t object)
{
    Call c("UF_DRF_init_object_structure");
    if (!c.proceed()) return c.status();
    if (object == nullptr) return c.finish(NX_status_null_argument);
    *object = UF_DRF_object_s{};
    return c.finish(0);
}

int UF_DRAW_create_simple_sxview(tag_t drawing, double scale, const double step[3],
                                 const double arrow[3], tag_t parent,
                                 const UF_DRF_object_s* section_line, const double reference[2],
                                 tag_t* sxview)
{
    Call c("UF_DRAW_create_simple_sxview");
    c.in_tag("drawing", drawing).in("scale", scale).in_tag("parent", parent);
    if (step != nullptr) c.in("step", step, 3);
    if (arrow != nullptr) c.in("arrow", arrow, 3);
    if (reference != nullptr) c.in("reference", reference, 2);
    if (section_line != nullptr)
        c.in("assoc_type", section_line->object_assoc_type)
            .in("position", section_line->assoc_dwg_pos, 2);
    if (!c.proceed()) return c.status();
    if (step == nullptr || arrow == nullptr || section_line == nullptr || reference == nullptr ||
        sxview == nullptr)
        return c.finish(NX_status_null_argument);
    *sxview = NULL_TAG;
    const Object* sheet = work_drawing(c, drawing);
    if (sheet == nullptr) return c.status();
    const Object* from = work_view_by_tag(c, parent, true);
    if (from == nullptr) return c.status();
    if (from->member.drawing != sheet->tag) return c.finish(NX_status_wrong_type);
    if (!std::isfinite(scale) || !(scale > 0) || !non_zero(step) || !non_zero(arrow) ||
        !finite_all(reference, 2) || !finite_all(section_line->assoc_dwg_pos, 2) ||
        section_line->object_assoc_type != NX_DRF_ASSOC_DRAWING_POSITION)
        return c.finish(NX_status_bad_value);
    Object* o = place_member_view(*the_work_part(c), *from, NX_SECTION_VIEW_NAME);
    if (o == nullptr) return c.finish(NX_status_bad_value);
    Member_View& m = o->member;
    m.drawing = sheet->tag;
    m.reference[0] = reference[0];
    m.reference[1] = reference[1];
    m.scale = scale;
    m.section = true;
    m.parent = from->tag;
    for (int i = 0; i < 3; ++i) m.step[i] = step[i], m.arrow[i] = arrow[i];
    m.point[0] = section_line->assoc_dwg_pos[0];
    m.point[1] = section_line->assoc_dwg_pos[1];
    *sxview = o->tag;
    c.out_tag("sxview", *sxview).out_text("name", o->name.c_str());
    return c.finish(0);
}

int UF_DRAW_ask_sxview_display(tag_t sxview, UF_DRAW_sxview_display_s* display)
{
    Call c("UF_DRAW_ask_sxview_display");
    c.in_tag("sxview", sxview);
    if (!c.proceed()) return c.status();
    if (display == nullptr) return c.finish(NX_status_null_argument);
    const Object* o = work_view_by_tag(c, sxview, true);
    if (o == nullptr) return c.status();
    if (!o->member.section) return c.finish(NX_status_wrong_type);
    display->show_background = o->member.background;
    display->show_crosshatch = o->member.crosshatch;
    c.out("background", display->show_background).out("crosshatch", display->show_crosshatch);
    return c.finish(0);
}

int UF_DRAW_set_sxview_display(tag_t sxview, const UF_DRAW_sxview_display_s* display)
{
    Call c("UF_DRAW_set_sxview_display");
    c.in_tag("sxview", sxview);
    if (display != nullptr)
        c.in("background", display->show_background).in("crosshatch", display->show_crosshatch);
    if (!c.proceed()) return c.status();
    if (display == nullptr) return c.finish(NX_status_null_argument);
    Object* o = work_view_by_tag(c, sxview, true);
    if (o == nullptr) return c.status();
    if (!o->member.section) return c.finish(NX_status_wrong_type);
    const auto flag = [](int v) { return v == 0 || v == 1; };
    if (!flag(display->show_background) || !flag(display->show_crosshatch))
        return c.finish(NX_status_bad_value);
    o->member.background = display->show_background;
    o->member.crosshatch = display->show_crosshatch;
    mark_modified(store(), *o);
    return c.finish(0);
}

int UF_DRAW_set_view_angle(tag_t view, double angle)
{
    Call c("UF_DRAW_set_view_angle");
    c.in_tag("view", view).in("angle", angle);
    if (!c.proceed()) return c.status();
    Object* o = work_view_by_tag(c, view, true);
    if (o == nullptr) return c.status();
    if (!std::isfinite(angle)) return c.finish(NX_status_bad_value);
    o->member.angle = angle;
    mark_modified(store(), *o);
    return c.finish(0);
}

int nx_member_view_data(tag_t view, Nx_Member_View_Data* data)
{
    Call c("nx_member_view_data");
    c.in_tag("view", view);
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(view, UF_view_type, &status);
    if (o == nullptr) return c.finish(status);
    const Member_View& m = o->member;
    *data = Nx_Member_View_Data{};
    data->drawing = m.drawing;
    data->source = alive_object(store(), m.source) != nullptr ? m.source : NULL_TAG;
    data->order = m.order;
    data->reference[0] = m.reference[0];
    data->reference[1] = m.reference[1];
    data->scale = m.scale;
    data->bounded = m.bounded;
    for (int i = 0; i < 4; ++i) data->rect[i] = m.rect[i];
    data->angle = m.angle;
    data->perspective = m.perspective;
    data->section = m.section;
    data->parent = m.parent;
    for (int i = 0; i < 3; ++i) data->step[i] = m.step[i], data->arrow[i] = m.arrow[i];
    data->point[0] = m.point[0];
    data->point[1] = m.point[1];
    return c.finish(0);
}
