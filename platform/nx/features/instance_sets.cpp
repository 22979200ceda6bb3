// Instance sets: the listed features of one body made again at each place of a circular or
// linear pattern, each copy's tool combined with the body by the feature's sign, each copy a
// member feature (NX_FEATURE_INSTANCE) whose master is the feature it copies. The set is a
// modelling feature, applied again at a replay from its texts and kept values.
#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/core/call.h"
#include "platform/nx/features/feature_tools.h"
#include "platform/nx/features/model_kernel.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/features/wave_model.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>

using namespace nx;

namespace {

constexpr double pi = 3.14159265358979323846;
// More copies than this is a slip in a number text, not a pattern: refused.
constexpr int most_copies = 10000;
// A number text must be a whole number to this much.
constexpr double whole_tolerance = 1e-9;
constexpr double shortest_axis = 1e-12;
constexpr int placement_values = instance_placement_value_count;
constexpr int translation_at = 9;

struct Placement {
    double m[placement_values] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
};

bool whole_count(double v, int* n)
{
    const double r = std::round(v);
    if (!std::isfinite(v) || std::fabs(v - r) > whole_tolerance || r < 1 || r > most_copies + 1)
        return false;
    *n = static_cast<int>(r);
    return true;
}

// The turn by angle (radians) about the unit axis through origin.
Placement turn(const double* origin, const double* u, double angle)
{
    Placement p;
    const double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    const double cross[9] = {0, -u[2], u[1], u[2], 0, -u[0], -u[1], u[0], 0};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            p.m[r * 3 + col] = (r == col ? c : 0) + s * cross[r * 3 + col] + k * u[r] * u[col];
    for (int r = 0; r < 3; ++r) {
        double turned = 0;
        for (int col = 0; col < 3; ++col) turned += p.m[r * 3 + col] * origin[col];
        p.m[translation_at + r] = origin[r] - turned;
    }
    return p;
}

// texts: number (counting the original), angle in degrees; values: axis point, unit direction.
int circular_places(const Object& f, const std::vector<double>& t, std::vector<Placement>* out)
{
    int n = 0;
    if (t.size() != 2 || !whole_count(t[0], &n) || !std::isfinite(t[1]) ||
        f.values.size() != static_cast<size_t>(circular_iset_value_count))
        return NX_status_bad_value;
    for (int k = 1; k < n; ++k)
        out->push_back(turn(f.values.data(), f.values.data() + 3, k * t[1] * pi / 180));
    return 0;
}

// texts: number and distance along X, then along Y; values: the WCS X and Y axes. The copies go
// along X first, row after row.
int linear_places(const Object& f, const std::vector<double>& t, std::vector<Placement>* out)
{
    int nx_count = 0, ny_count = 0;
    if (t.size() != 4 || !whole_count(t[0], &nx_count) || !whole_count(t[2], &ny_count) ||
        !std::isfinite(t[1]) || !std::isfinite(t[3]) ||
        f.values.size() != static_cast<size_t>(linear_iset_value_count) ||
        static_cast<long long>(nx_count) * ny_count - 1 > most_copies)
        return NX_status_bad_value;
    const double *x = f.values.data(), *y = f.values.data() + 3;
    for (int j = 0; j < ny_count; ++j)
        for (int i = 0; i < nx_count; ++i) {
            if (i == 0 && j == 0) continue;
            Placement p;
            for (int r = 0; r < 3; ++r) p.m[translation_at + r] = i * t[1] * x[r] + j * t[3] * y[r];
            out->push_back(p);
        }
    return 0;
}

int places_of(const Object& f, const std::vector<double>& t, std::vector<Placement>* out)
{
    return f.text == NX_FEATURE_CIRCULAR_ISET ? circular_places(f, t, out)
                                              : linear_places(f, t, out);
}

bool datum(const Object* o)
{
    return o != nullptr && (o->type == UF_datum_axis_type || o->type == UF_datum_plane_type);
}

// A datum axis or plane, or a feature that made one: taken along, no body change.
bool taken_along(const Object& o)
{
    if (datum(&o)) return true;
    if (o.type != UF_feature_type) return false;
    return std::any_of(o.links.begin(), o.links.end(),
                       [](tag_t t) { return datum(find_object(store(), t)); });
}

// The pieces cut off the body so far in this application: the set's alive bodies (a replay
// rolled back those of the last one), so that each new piece takes the next of its bodies.
size_t pieces_made(const Object& f)
{
    return static_cast<size_t>(std::count_if(f.links.begin(), f.links.end(), [](tag_t t) {
        return alive_object(store(), t) != nullptr;
    }));
}

} // namespace

int nx::apply_instance_set(Part& part, Object& f, const std::vector<double>& texts)
{
    std::vector<Placement> places;
    if (int status = places_of(f, texts, &places)) return status;
    Object* target = f.inputs.empty() ? nullptr : alive_object(store(), f.inputs[0]);
    if (target == nullptr || target->kernel_body == 0) return NX_status_bad_value;
    for (const Placement& p : places)
        for (size_t i = 1; i < f.inputs.size(); ++i) {
            const Object* listed = alive_object(store(), f.inputs[i]);
            if (listed == nullptr) return NX_status_bad_value;
            if (taken_along(*listed)) continue;
            int tool = 0, sign = 0;
            if (int status = feature_tool_body(part, *listed, p.m, &tool, &sign)) return status;
            if (int status = combine_tool_body(part, f, *target, tool, sign, pieces_made(f)))
                return status;
        }
    f.reference = target->tag;
    return 0;
}

namespace {

// The list's features: each alive in the work part, the ones that change a body all of one
// body (*body), none an instance; at least one that changes it.
int listed_features(uf_list_p_t list, const Part& part, std::vector<tag_t>* items, tag_t* body)
{
    std::vector<tag_t> listed;
    if (int status = object_list_items(list, &listed)) return status;
    *body = NULL_TAG;
    for (const tag_t t : listed) {
        const Object* o = alive_object(store(), t);
        if (o == nullptr) return NX_status_bad_tag;
        if (o->part != part.tag) return NX_status_wrong_type;
        items->push_back(t);
        if (taken_along(*o)) continue;
        const Object* b = alive_object(store(), o->reference);
        if (o->type != UF_feature_type || o->master != NULL_TAG || b == nullptr ||
            b->type != UF_solid_type || b->kernel_body == 0 ||
            (*body != NULL_TAG && *body != b->tag))
            return NX_status_wrong_type;
        *body = b->tag;
    }
    return *body == NULL_TAG ? NX_status_bad_value : 0;
}

// A member feature for each place of each feature that changes the body, places in order: the
// original place first (the masters themselves, NX's instances [0], which change nothing), then
// each copy. A member keeps its place's placement (instance_placement_value_count values).
void add_members(Part& part, const Object& set, const std::vector<Placement>& copies)
{
    std::vector<Placement> places = {Placement{}};
    places.insert(places.end(), copies.begin(), copies.end());
    for (const Placement& p : places)
        for (size_t i = 1; i < set.inputs.size(); ++i) {
            const Object* listed = alive_object(store(), set.inputs[i]);
            if (listed == nullptr || taken_along(*listed)) continue;
            Object* m = add_object(store(), part, UF_feature_type, NX_feature_subtype);
            if (m == nullptr) return;
            m->text = NX_FEATURE_INSTANCE;
            m->master = listed->tag;
            m->inputs = {set.tag};
            m->reference = set.inputs[0];
            m->boolean = listed->boolean;
            m->values.assign(p.m, p.m + placement_values);
        }
}

// The set made from its kind, values and texts: 0 and *feature, or a status with nothing kept.
int make_set(Part& part, const char* kind, const std::vector<double>& values,
             const std::vector<std::string>& texts, uf_list_p_t list, tag_t* feature)
{
    std::vector<tag_t> items;
    tag_t body = NULL_TAG;
    if (int status = listed_features(list, part, &items, &body)) return status;
    Object* f = add_object(store(), part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return NX_status_tags_exhausted;
    f->text = kind;
    f->inputs = {body};
    f->inputs.insert(f->inputs.end(), items.begin(), items.end());
    f->values = values;
    f->model.texts = texts;
    add_body_parent(part, *f, body);
    if (int status = make_feature_with_texts(part, *f)) return status;
    std::vector<double> t;
    std::vector<Placement> places;
    if (feature_text_values(part, *f, false, &t) == 0 && places_of(*f, t, &places) == 0)
        add_members(part, *f, places);
    *feature = f->tag;
    return 0;
}

bool unit(const double* v, double out[3])
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > shortest_axis) || !std::isfinite(length)) return false;
    for (int i = 0; i < 3; ++i) out[i] = v[i] / length;
    return true;
}

// The WCS's X and Y axes (its matrix's first two rows).
std::vector<double> wcs_axes(const Part& part)
{
    std::vector<double> axes = {1, 0, 0, 0, 1, 0};
    const Object* wcs = alive_object(store(), part.wcs);
    const Object* matrix = wcs == nullptr ? nullptr : find_object(store(), wcs->reference);
    if (matrix != nullptr && matrix->values.size() >= 9)
        axes.assign(matrix->values.begin(), matrix->values.begin() + 6);
    return axes;
}

} // namespace

int UF_MODL_create_circular_iset(int method, double origin[3], double direction[3], char* number,
                                 char* angle, uf_list_s* features, tag_t* feature)
{
    Call c("UF_MODL_create_circular_iset");
    c.in("method", method).in("origin", origin, origin == nullptr ? 0 : 3);
    c.in("direction", direction, direction == nullptr ? 0 : 3);
    c.in_text("number", number).in_text("angle", angle);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || direction == nullptr || number == nullptr || angle == nullptr ||
        feature == nullptr)
        return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    if (method != NX_ISET_METHOD_GENERAL) return c.finish(NX_status_not_built);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    double u[3];
    if (!unit(direction, u)) return c.finish(NX_status_bad_value);
    const std::vector<double> values = {origin[0], origin[1], origin[2], u[0], u[1], u[2]};
    const int status =
        make_set(*part, NX_FEATURE_CIRCULAR_ISET, values, {number, angle}, features, feature);
    c.out_tag("feature", *feature);
    return c.finish(status);
}

int UF_MODL_create_linear_iset(int method, char* number_x, char* distance_x, char* number_y,
                               char* distance_y, uf_list_s* features, tag_t* feature)
{
    Call c("UF_MODL_create_linear_iset");
    c.in("method", method).in_text("number_x", number_x).in_text("distance_x", distance_x);
    c.in_text("number_y", number_y).in_text("distance_y", distance_y);
    if (!c.proceed()) return c.status();
    if (number_x == nullptr || distance_x == nullptr || number_y == nullptr ||
        distance_y == nullptr || feature == nullptr)
        return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    if (method != NX_ISET_METHOD_GENERAL) return c.finish(NX_status_not_built);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    const int status = make_set(*part, NX_FEATURE_LINEAR_ISET, wcs_axes(*part),
                                {number_x, distance_x, number_y, distance_y}, features, feature);
    c.out_tag("feature", *feature);
    return c.finish(status);
}
