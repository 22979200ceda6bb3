// The work view of the work part (orientation, fit, display values), the display state and the
// drawing information. Model views and layouts: model_views.cpp; drawings: drawings.cpp.
#include "platform/nx/core/call.h"
#include "platform/nx/core/curve_rules.h"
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

// The box of a part's model geometry along the absolute axes; empty until a point is taken.
struct Model_Box {
    double low[3] = {std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity()};
    double high[3] = {-std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity()};
    bool empty = true;
};

void take_point(Model_Box& box, const double p[3], const double half[3] = nullptr)
{
    for (int i = 0; i < 3; ++i) {
        const double h = half == nullptr ? 0 : half[i];
        box.low[i] = std::min(box.low[i], p[i] - h);
        box.high[i] = std::max(box.high[i], p[i] + h);
    }
    box.empty = false;
}

// Poles of four values (x·w, y·w, z·w, w).
void take_poles(Model_Box& box, const double* poles, size_t count)
{
    for (size_t k = 0; k < count; ++k) {
        const double* pole = poles + k * pole_values;
        const double p[3] = {pole[0] / pole[3], pole[1] / pole[3], pole[2] / pole[3]};
        take_point(box, p);
    }
}

// A whole ellipse about its centre (in its matrix's frame) with semi-axes a, b along the
// matrix's X and Y turned by rotation: along each absolute axis it reaches
// sqrt((a x'_i)^2 + (b y'_i)^2) either side of the centre.
void take_ellipse(Model_Box& box, const Object& o, double rotation, const double* frame_centre,
                  double a, double b)
{
    const Object* m = alive_object(store(), o.reference);
    if (m == nullptr || m->values.size() != 9) return;
    const double* rows = m->values.data();
    const double c = std::cos(rotation), s = std::sin(rotation);
    double centre[3], half[3];
    frame_point_to_absolute(rows, frame_centre, centre);
    for (int i = 0; i < 3; ++i) {
        const double x = c * rows[i] + s * rows[3 + i], y = -s * rows[i] + c * rows[3 + i];
        half[i] = std::hypot(a * x, b * y);
    }
    take_point(box, centre, half);
}

void take_bsurf(Model_Box& box, const std::vector<double>& v)
{
    const size_t nu = static_cast<size_t>(v[0]), nv = static_cast<size_t>(v[1]);
    const size_t knots = nu + nv + static_cast<size_t>(v[2]) + static_cast<size_t>(v[3]);
    take_poles(box, v.data() + bsurf_header_count + knots, nu * nv);
}

// What an object of the model adds to the box: points, line and axis ends, csys and plane
// origins, an arc or ellipse as its whole turn, a parabola's or hyperbola's centre, spline and
// B-surface poles. Bodies, views and annotations add nothing.
void take_object(Model_Box& box, const Object& o)
{
    const double* v = o.values.data();
    const size_t n = o.values.size();
    switch (o.type) {
    case UF_line_type:
    case UF_datum_axis_type:
        if (n < 6) break;
        take_point(box, v);
        take_point(box, v + 3);
        break;
    case UF_point_type:
    case UF_coordinate_system_type:
    case UF_plane_type:
    case UF_datum_plane_type:
        if (n >= 3) take_point(box, v);
        break;
    case UF_circle_type:
        if (n == arc_value_count) take_ellipse(box, o, 0, v + arc_centre_at, v[5], v[5]);
        break;
    case UF_conic_type:
        if (n != conic_value_count) break;
        if (o.subtype == UF_conic_ellipse_subtype)
            take_ellipse(box, o, v[0], v + conic_centre_at, v[6], v[7]);
        else
            take_ellipse(box, o, v[0], v + conic_centre_at, 0, 0);
        break;
    case UF_spline_type: {
        if (!valid_spline_values(o.values)) break;
        const Spline_View spline = spline_view(o.values);
        take_poles(box, spline.poles, static_cast<size_t>(spline.count));
        break;
    }
    case UF_bsurf_type:
        if (valid_bsurf_values(o.values)) take_bsurf(box, o.values);
        break;
    default: break;
    }
}

// Centres the view on the box of the part's geometry and sizes it to the box's larger extent
// across the view; a part without geometry gets the default centre and size.
void fit(const Part& part, View_Settings* view)
{
    Model_Box box;
    for (tag_t t : part.objects)
        if (const Object* o = alive_object(store(), t); o != nullptr) take_object(box, *o);
    if (box.empty) {
        std::fill_n(view->centre, 3, 0.0);
        view->size = NX_DEFAULT_VIEW_SIZE;
        return;
    }
    for (int i = 0; i < 3; ++i) view->centre[i] = (box.low[i] + box.high[i]) / 2;
    double size = 0;
    for (int axis = 0; axis < 2; ++axis) { // the view's X and Y rows
        double extent = 0;
        for (int i = 0; i < 3; ++i)
            extent += std::abs(view->matrix[3 * axis + i]) * (box.high[i] - box.low[i]);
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
