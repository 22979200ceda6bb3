// The work view of the work part (orientation, fit, display values), the display state and the
// drawing information. Model views and layouts: model_views.cpp; drawings: drawings.cpp.
#include "platform/nx/core/call.h"
#include "platform/nx/core/part_settings.h"
#include "platform/nx/core/session.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace nx;

namespace {

// The work part's view of the name ("" the work view), or false with the call finished.
bool find_view(Call& c, const char* name, View_Ref* ref)
{
    const int status = find_view_by_name(name, ref);
    return status == 0 || (c.finish(status), false);
}

// The model points of the part's alive objects: points, line and axis ends, csys origins.
std::vector<const double*> model_points(const Part& part)
{
    std::vector<const double*> points;
    for (tag_t t : part.objects) {
        const Object* o = alive_object(store(), t);
        if (o == nullptr || o->type == NX_matrix_type) continue;
        for (size_t i = 0; i + 3 <= o->values.size(); i += 3) points.push_back(&o->values[i]);
    }
    return points;
}

// Centres the view on the box of the part's geometry and sizes it to the box's larger extent
// across the view; a part without geometry gets the default centre and size.
void fit(const Part& part, View_Settings* view)
{
    double low[3], high[3];
    std::fill_n(low, 3, std::numeric_limits<double>::infinity());
    std::fill_n(high, 3, -std::numeric_limits<double>::infinity());
    const std::vector<const double*> points = model_points(part);
    for (const double* p : points)
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], p[i]);
            high[i] = std::max(high[i], p[i]);
        }
    if (points.empty()) {
        std::fill_n(view->centre, 3, 0.0);
        view->size = NX_DEFAULT_VIEW_SIZE;
        return;
    }
    for (int i = 0; i < 3; ++i) view->centre[i] = (low[i] + high[i]) / 2;
    double size = 0;
    for (int axis = 0; axis < 2; ++axis) { // the view's X and Y rows
        double extent = 0;
        for (int i = 0; i < 3; ++i)
            extent += std::abs(view->matrix[3 * axis + i]) * (high[i] - low[i]);
        size = std::max(size, extent);
    }
    view->size = size > 0 ? size : NX_DEFAULT_VIEW_SIZE;
}

} // namespace

int uc6434(const char* view_name, int option, tag_t tag, const double values[6])
{
    Call c("uc6434");
    c.in_text("view", view_name).in("option", option).in_tag("tag", tag).in("values", values, 6);
    if (!c.proceed()) return c.status();
    if (values == nullptr) return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_name, &view)) return c.status();
    double matrix[9];
    if (option != NX_VIEW_MATRIX_BY_X_AND_Y || tag != NULL_TAG ||
        !view_matrix_from_axes(values, values + 3, matrix))
        return c.finish(NX_status_bad_value);
    std::copy_n(matrix, 9, view.state->matrix);
    view_state_changed(view);
    return c.finish(0);
}

int uc6432(const char* view_name, int option)
{
    Call c("uc6432");
    c.in_text("view", view_name).in("option", option);
    if (!c.proceed()) return c.status();
    View_Ref view;
    if (!find_view(c, view_name, &view)) return c.status();
    if (option != NX_VIEW_FIT) return c.finish(NX_status_bad_value);
    fit(*view.part, view.state);
    view_state_changed(view);
    c.out("centre", view.state->centre, 3).out("size", view.state->size);
    return c.finish(0);
}

int uc6444(const char* view_name, int values[NX_VIEW_DISPLAY_VALUE_COUNT])
{
    Call c("uc6444");
    c.in_text("view", view_name);
    if (!c.proceed()) return c.status();
    if (values == nullptr) return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_name, &view)) return c.status();
    std::copy_n(view.state->display, NX_VIEW_DISPLAY_VALUE_COUNT, values);
    c.out("values", values, NX_VIEW_DISPLAY_VALUE_COUNT);
    return c.finish(0);
}

int uc6445(const char* view_name, const int values[NX_VIEW_DISPLAY_VALUE_COUNT])
{
    Call c("uc6445");
    c.in_text("view", view_name).in("values", values, NX_VIEW_DISPLAY_VALUE_COUNT);
    if (!c.proceed()) return c.status();
    if (values == nullptr) return c.finish(NX_status_null_argument);
    View_Ref view;
    if (!find_view(c, view_name, &view)) return c.status();
    if (!valid_view_display(values)) return c.finish(NX_status_bad_value);
    std::copy_n(values, NX_VIEW_DISPLAY_VALUE_COUNT, view.state->display);
    view_state_changed(view);
    return c.finish(0);
}

int uc6454(const char* view_name)
{
    Call c("uc6454");
    c.in_text("view", view_name);
    if (!c.proceed()) return c.status();
    View_Ref view;
    if (!find_view(c, view_name, &view)) return c.status();
    // The part's own work view stays (a view object in a layout too).
    if (view.object == nullptr) return c.finish(NX_status_in_use);
    return c.finish(delete_model_view(*view.part, *view.object));
}

int nx_work_view_state(tag_t part_tag, Nx_View_State* state)
{
    if (session() == nullptr) return NX_status_not_initialized;
    if (state == nullptr) return NX_status_null_argument;
    const Part* part = find_part(store(), part_tag);
    if (part == nullptr) return NX_status_not_part;
    const View_Settings& view = part->settings.work_view;
    std::copy_n(view.matrix, 9, state->matrix);
    std::copy_n(view.centre, 3, state->centre);
    state->size = view.size;
    return 0;
}

int UF_DRAW_set_display_state(int state)
{
    Call c("UF_DRAW_set_display_state");
    c.in("state", state);
    if (!c.proceed()) return c.status();
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (state != NX_DISPLAY_STATE_MODELLING && state != NX_DISPLAY_STATE_DRAWING)
        return c.finish(NX_status_bad_value);
    part->display_state = state;
    return c.finish(0);
}

int UF_DRAW_ask_display_state(int* state)
{
    Call c("UF_DRAW_ask_display_state");
    if (!c.proceed()) return c.status();
    if (state == nullptr) return c.finish(NX_status_null_argument);
    const Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    *state = part->display_state;
    c.out("state", *state);
    return c.finish(0);
}
