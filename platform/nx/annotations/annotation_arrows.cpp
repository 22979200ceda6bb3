// What the annotation data walk's arc and arrow items answer: an arc item's angles, and an arrow
// item's head as the drafting preferences its object keeps (else its part's in force) draw it.
#include "platform/nx/annotations/annotation_items.h"
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>

using namespace nx;

namespace {

constexpr double pi = 3.141592653589793;

const std::vector<double>& object_reals(const Object& o)
{
    static const std::vector<double> none;
    const std::vector<double>& kept = o.drafting.preferences.reals;
    if (kept.size() == static_cast<size_t>(NX_DRF_REAL_PREFERENCES)) return kept;
    const Part* part = find_part(store(), o.part);
    return part != nullptr ? part->settings.drafting.reals : none;
}

// Preference n as the preference dump numbers it (from 1); 0 when it is not kept.
template <typename T>
T value_at(const std::vector<T>& values, int n)
{
    const size_t at = static_cast<size_t>(n - 1);
    return at < values.size() ? values[at] : T{};
}

struct Arrow_Head {
    int type = 0, filled = 0;
    double origin[2] = {0, 0};
    double angle = 0, include_angle = 0, height = 0, length = 0;
};

// The head of the arrow item (origin its tip, radius_angle the way it points).
Arrow_Head arrow_head(const Object& o, const Ann_Item& item)
{
    const std::vector<double>& reals = object_reals(o);
    Arrow_Head h;
    h.type = item.form;
    // A filled arrow always is; a closed one when the preference says so; no other kind can be.
    const bool filled_closed =
        h.type == NX_ARROWHEAD_CLOSED &&
        value_at(dimension_integers(o), NX_MPI_FILLED_ARROWHEAD) == NX_FILLED_ARROWHEAD_YES;
    h.filled = h.type == NX_ARROWHEAD_FILLED || filled_closed ? 1 : 0;
    h.length = value_at(reals, NX_MPR_ARROW_SIZE);
    h.include_angle = value_at(reals, NX_MPR_ARROW_ANGLE) * pi / 180;
    h.height = h.type == NX_ARROWHEAD_DOT ? value_at(reals, NX_MPR_DOT_DIAMETER)
                                          : 2 * h.length * std::tan(h.include_angle / 2);
    const double a = item.radius_angle;
    if (h.type == NX_ARROWHEAD_FILLED) {
        // Its tip lies a length ahead of its origin, the middle of its base.
        h.origin[0] = item.origin[0] - h.length * std::cos(a);
        h.origin[1] = item.origin[1] - h.length * std::sin(a);
        h.angle = a;
    } else {
        h.origin[0] = item.origin[0], h.origin[1] = item.origin[1];
        h.angle = std::remainder(a + pi, 2 * pi);
    }
    return h;
}

} // namespace

int UF_DRF_ask_ann_arc_seg_angles(int segment, const int ann_data[NX_ANN_DATA_SIZE],
                                  double* start_angle, double* end_angle)
{
    Call c("UF_DRF_ask_ann_arc_seg_angles");
    c.in("segment", segment);
    if (ann_data != nullptr) c.in("ann_data", ann_data, NX_ANN_DATA_SIZE);
    if (start_angle != nullptr) *start_angle = 0;
    if (end_angle != nullptr) *end_angle = 0;
    if (!c.proceed()) return c.status();
    if (ann_data == nullptr || start_angle == nullptr || end_angle == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    Ann_Item item;
    if (ann_item_of_type(ann_data, NX_ANN_TYPE_ARC, &item, &status) == nullptr)
        return c.finish(status);
    if (segment < 1 || segment > item.segments) return c.finish(NX_status_bad_index);
    *start_angle = item.arc_start;
    *end_angle = item.arc_end;
    c.out("start_angle", *start_angle).out("end_angle", *end_angle);
    return c.finish(0);
}

int UF_DRF_ask_arrow_data(const int ann_data[NX_ANN_DATA_SIZE], int* type, int* filled,
                          double origin[2], double* angle, double* include_angle, double* height,
                          double* length)
{
    Call c("UF_DRF_ask_arrow_data");
    if (ann_data != nullptr) c.in("ann_data", ann_data, NX_ANN_DATA_SIZE);
    const Arrow_Head none;
    const auto give = [&](const Arrow_Head& h) {
        if (type != nullptr) *type = h.type;
        if (filled != nullptr) *filled = h.filled;
        if (origin != nullptr) std::copy_n(h.origin, 2, origin);
        if (angle != nullptr) *angle = h.angle;
        if (include_angle != nullptr) *include_angle = h.include_angle;
        if (height != nullptr) *height = h.height;
        if (length != nullptr) *length = h.length;
    };
    give(none);
    if (!c.proceed()) return c.status();
    if (ann_data == nullptr || type == nullptr || filled == nullptr || origin == nullptr ||
        angle == nullptr || include_angle == nullptr || height == nullptr || length == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    Ann_Item item;
    const Object* o = ann_item_of_type(ann_data, NX_ANN_TYPE_ARROW, &item, &status);
    if (o == nullptr) return c.finish(status);
    give(arrow_head(*o, item));
    c.out("type", *type).out("filled", *filled).out("origin", origin, 2).out("angle", *angle);
    c.out("include_angle", *include_angle).out("height", *height).out("length", *length);
    return c.finish(0);
}
