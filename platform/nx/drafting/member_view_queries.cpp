// What a drawing reader asks of a member view: its reference point on its drawing, its borders,
// its view matrix, its angle, and whose layer visibility it shows.
#include "platform/nx/core/call.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_views.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

using namespace nx;

namespace {

// The work part's member view of the name; null with the call finished.
const Object* member_view_named(Call& c, const char* name)
{
    Part* part = the_work_part(c);
    if (part == nullptr) return nullptr;
    const Object* o = model_view_named(*part, name);
    if (o == nullptr) return c.finish(NX_status_not_found), nullptr;
    if (o->view_type != NX_VIEW_TYPE_DRAWING_MEMBER) return c.finish(NX_status_wrong_type), nullptr;
    return o;
}

} // namespace

int uc6483(const char* drawing, const char* view, double reference[2])
{
    Call c("uc6483");
    c.in_text("drawing", drawing).in_text("view", view);
    if (!c.proceed()) return c.status();
    if (drawing == nullptr || view == nullptr || reference == nullptr)
        return c.finish(NX_status_null_argument);
    const Object* o = member_view_named(c, view);
    if (o == nullptr) return c.status();
    if (drawing[0] != '\0') {
        const Object* sheet = drawing_named(*the_work_part(c), drawing);
        if (sheet == nullptr || sheet->tag != o->member.drawing)
            return c.finish(NX_status_not_found);
    }
    reference[0] = o->member.reference[0];
    reference[1] = o->member.reference[1];
    c.out("reference", reference, 2);
    return c.finish(0);
}

int uc6485(const char* view, double borders[4])
{
    Call c("uc6485");
    c.in_text("view", view);
    if (!c.proceed()) return c.status();
    if (view == nullptr || borders == nullptr) return c.finish(NX_status_null_argument);
    const Object* o = member_view_named(c, view);
    if (o == nullptr) return c.status();
    const Member_View& m = o->member;
    // A view never bounded has shrunk to its reference point.
    const double unbounded[4] = {m.reference[0], m.reference[1], m.reference[0], m.reference[1]};
    std::copy_n(m.bounded ? m.rect : unbounded, 4, borders);
    c.out("borders", borders, 4);
    return c.finish(0);
}

int uc6433(const char* view, double matrix[9])
{
    Call c("uc6433");
    c.in_text("view", view);
    if (!c.proceed()) return c.status();
    if (matrix == nullptr) return c.finish(NX_status_null_argument);
    View_Ref ref;
    if (const int status = find_view_by_name(view, &ref); status != 0) return c.finish(status);
    std::copy_n(ref.state->matrix, 9, matrix);
    c.out("matrix", matrix, 9);
    return c.finish(0);
}

int UF_DRAW_ask_view_angle(tag_t view, double* angle)
{
    Call c("UF_DRAW_ask_view_angle");
    c.in_tag("view", view);
    if (!c.proceed()) return c.status();
    if (angle == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(view, UF_view_type, &status);
    if (o == nullptr) return c.finish(status);
    if (o->view_type != NX_VIEW_TYPE_DRAWING_MEMBER) return c.finish(NX_status_wrong_type);
    *angle = o->member.angle;
    c.out("angle", *angle);
    return c.finish(0);
}

int uc6446(const char* view, int* layer_status, int flags[NX_LAYER_MAX])
{
    if (layer_status == nullptr) return NX_status_null_argument;
    // Every view keeps flags of its own (uc6447 mode 1 copies the part's at that time).
    const int status = uc6446(view, flags);
    *layer_status = status == 0 ? NX_VIEW_LAYERS_FROM_FLAGS : 0;
    return status;
}
