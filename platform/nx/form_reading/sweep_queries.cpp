// The SWP104 sweeps as a history reader asks them: a made extrusion's, revolution's, sweep's or
// tube's curves, texts, trim and direction from what its creator kept (the texts as their
// expressions read now), a sweep as data's as its fixture left them (sweep_data.cpp).
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/features/model_kernel.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/features/sketch_model.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <string>
#include <vector>

using namespace nx;

namespace {

// The places of the texts in Sweep_Data::texts.
constexpr size_t taper_at = 0, limit1_at = 1, limit2_at = 2, offset1_at = 3, offset2_at = 4;
// The taper a made sweep or tube answers: it has none.
constexpr const char* no_taper = "0";

bool is_curve(const Object& o)
{
    return o.type == UF_line_type || o.type == UF_circle_type || o.type == UF_conic_type ||
           o.type == UF_spline_type;
}

// A made extrusion's or revolution's profile: its curves, a sketch's feature standing for the
// sketch's curves; the trim faces' body among its inputs is none of it.
std::vector<tag_t> made_profile(const Object& f)
{
    std::vector<tag_t> curves;
    for (tag_t t : f.inputs) {
        const Object* o = find_object(store(), t);
        if (o == nullptr) continue;
        if (o->type == UF_feature_type) {
            const std::vector<tag_t> members = sketch_feature_curves(*o);
            curves.insert(curves.end(), members.begin(), members.end());
        } else if (is_curve(*o)) {
            curves.push_back(t);
        }
    }
    return curves;
}

size_t string_objects(const Sweep_Strings& s)
{
    return static_cast<size_t>(std::accumulate(s.counts.begin(), s.counts.end(), 0));
}

// A sweep along a path: its guides first among its inputs, then its sections.
void path_curves(const Object& f, Sweep_Data* d)
{
    const size_t guides = std::min(string_objects(f.model.sweep.guide), f.inputs.size());
    const size_t sections =
        std::min(string_objects(f.model.sweep.section), f.inputs.size() - guides);
    const auto first = f.inputs.begin();
    d->guides.assign(first, first + static_cast<std::ptrdiff_t>(guides));
    d->profile.assign(first + static_cast<std::ptrdiff_t>(guides),
                      first + static_cast<std::ptrdiff_t>(guides + sections));
}

// The trim faces of a made extrusion found again by label on its solid input, alive or consumed
// (NULL_TAG for a label the body never had).
void made_trim(const Object& f, Sweep_Data* d)
{
    d->trim_option = f.model.trim_option;
    d->trimmed = !f.model.trim_labels.empty();
    if (!d->trimmed) return;
    Object* body = nullptr;
    for (tag_t t : f.inputs)
        if (Object* o = alive_object(store(), t);
            o != nullptr && o->type == UF_solid_type && o->subtype == UF_solid_body_subtype)
            body = o;
    std::vector<tag_t> faces;
    // Faces never asked for have no objects yet; the body's own order makes them.
    if (body != nullptr && body->kernel_body != 0)
        body_topology_objects(*body, Topology::face, &faces);
    for (int label : f.model.trim_labels) {
        tag_t found = NULL_TAG;
        for (tag_t t : body == nullptr ? std::vector<tag_t>() : body->links)
            if (const Object* o = topology_as_made(store(), t);
                o != nullptr && o->subtype == UF_solid_face_subtype && o->label == label)
                found = t;
        d->trim_objects.push_back(found);
    }
}

// The first point of a curve the kernel sweeps (a line, arc, ellipse or spline); false for
// another.
bool curve_start(const Object& o, double point[3])
{
    const std::vector<double>& v = o.values;
    if (o.type == UF_line_type && v.size() >= 6) {
        std::copy_n(v.begin(), 3, point);
        return true;
    }
    const Object* m = find_object(store(), o.reference);
    if ((o.type == UF_circle_type || o.type == UF_conic_type) &&
        (m == nullptr || m->values.size() < 9))
        return false;
    if (o.type == UF_circle_type && v.size() >= static_cast<size_t>(arc_value_count)) {
        const double* c = v.data() + arc_centre_at;
        const double frame[3] = {c[0] + v[5] * std::cos(v[0]), c[1] + v[5] * std::sin(v[0]), c[2]};
        frame_point_to_absolute(m->values.data(), frame, point);
        return true;
    }
    if (o.type == UF_conic_type && o.subtype == UF_conic_ellipse_subtype &&
        v.size() >= static_cast<size_t>(conic_value_count)) {
        // An ellipse turned by its rotation in its matrix's plane, from its start parameter.
        const double* c = v.data() + conic_centre_at;
        const double r = v[0], t = v[1], a = v[6] * std::cos(t), b = v[7] * std::sin(t);
        const double frame[3] = {c[0] + a * std::cos(r) - b * std::sin(r),
                                 c[1] + a * std::sin(r) + b * std::cos(r), c[2]};
        frame_point_to_absolute(m->values.data(), frame, point);
        return true;
    }
    if (o.type == UF_spline_type && valid_spline_values(v)) {
        const Spline_View s = spline_view(v);
        spline_point(s, s.start, point);
        return true;
    }
    return false;
}

// A made extrusion's or revolution's values: direction, point and solid flag.
void made_direction(const Object& f, Sweep_Data* d)
{
    const std::vector<double>& v = f.values;
    if (d->kind == NX_SWEEP_DATA_REVOLVED) {
        std::copy_n(v.begin(), 3, d->point);
        std::copy_n(v.begin() + 3, 3, d->direction);
    } else {
        std::copy_n(v.begin(), 3, d->direction);
        // A made extrusion's curves are ones the kernel sweeps, so its first one has a start.
        if (const Object* first =
                d->profile.empty() ? nullptr : find_object(store(), d->profile[0]))
            curve_start(*first, d->point);
    }
    d->solid_creation = v.back() != 0 ? 1 : 0;
}

// Which sweep a made SWP104 feature is, by what its creator kept (0: none).
int made_kind(const Object& f)
{
    switch (f.model.sweep.form) {
    case NX_SWEEP_FORM_TUBE: return NX_SWEEP_DATA_CABLE;
    case NX_SWEEP_FORM_FREE:
    case NX_SWEEP_FORM_PATH: return NX_SWEEP_DATA_SWEEP;
    default: break;
    }
    if (f.values.size() == static_cast<size_t>(extrusion_value_count) && f.model.texts.size() == 5)
        return NX_SWEEP_DATA_EXTRUDED;
    if (f.values.size() == static_cast<size_t>(revolution_value_count) && f.model.texts.size() == 4)
        return NX_SWEEP_DATA_REVOLVED;
    return 0;
}

// A made feature's texts into their places: the creator's texts in its order, each as its
// expression reads now; a text the kind has none of absent.
bool made_texts(const Object& f, Sweep_Data* d)
{
    d->texts.assign(NX_SWEEP_TEXT_COUNT, std::string());
    std::vector<size_t> places;
    switch (d->kind) {
    case NX_SWEEP_DATA_EXTRUDED:
        places = {limit1_at, limit2_at, offset1_at, offset2_at, taper_at};
        break;
    case NX_SWEEP_DATA_REVOLVED: places = {limit1_at, limit2_at, offset1_at, offset2_at}; break;
    default:
        // A free-form sweep has no offsets: it sweeps its whole section.
        places = {limit1_at, limit2_at};
        d->texts[taper_at] = no_taper;
        if (f.model.sweep.form == NX_SWEEP_FORM_FREE && f.model.texts.empty())
            d->texts[limit1_at] = d->texts[limit2_at] = "0";
        break;
    }
    const std::vector<std::string>& t = f.model.texts;
    if (!(f.model.sweep.form == NX_SWEEP_FORM_FREE && t.empty()) && t.size() != places.size())
        return false;
    for (size_t k = 0; k < t.size(); ++k) d->texts[places[k]] = parameter_text(f, t[k]);
    return true;
}

// What the feature answers: a made sweep's view of what its creator kept, one as data's data.
int sweep_of(const Object& f, Sweep_Data* d)
{
    if (f.text != NX_FEATURE_EXTRUSION) return NX_status_wrong_type;
    if (!f.model.modelled) {
        if (!f.sweep_data.kept) return NX_status_not_found;
        *d = f.sweep_data;
        return 0;
    }
    d->kind = made_kind(f);
    if (d->kind == 0 || !made_texts(f, d)) return NX_status_wrong_type;
    if (d->kind == NX_SWEEP_DATA_EXTRUDED || d->kind == NX_SWEEP_DATA_REVOLVED) {
        d->profile = made_profile(f);
        made_trim(f, d);
        made_direction(f, d);
    } else {
        // A tube's path is its guide; it has no section.
        if (d->kind == NX_SWEEP_DATA_SWEEP)
            path_curves(f, d);
        else
            d->guides = f.inputs;
        d->solid_creation = !f.values.empty() && f.values[0] != 0 ? 1 : 0;
    }
    d->kept = true;
    return 0;
}

// The sweep of the feature, of one of the kinds the call answers; the call finished on a
// failure.
bool sweep_for(Call& c, tag_t feature, std::initializer_list<int> kinds, Sweep_Data* d, int* status)
{
    const Object* f = alive_of_type(feature, UF_feature_type, status);
    if (f != nullptr) *status = sweep_of(*f, d);
    if (*status == 0 && std::find(kinds.begin(), kinds.end(), d->kind) == kinds.end())
        *status = NX_status_wrong_type;
    if (*status != 0) c.finish(*status);
    return *status == 0;
}

// The texts at the places into outs, all or none; a text the sweep has none of null.
int hand_out_texts_at(Call& c, const Sweep_Data& d, std::initializer_list<size_t> places,
                      std::initializer_list<char**> outs)
{
    std::vector<char*> made;
    for (size_t k : places) {
        const bool given = (sweep_data_texts(d.kind) & ~d.absent & (1 << k)) != 0;
        char* t = given ? allocate_text(d.texts[k]) : nullptr;
        if (given && t == nullptr) {
            for (char* m : made) release(m);
            return NX_status_no_memory;
        }
        made.push_back(t);
    }
    auto out = outs.begin();
    for (char* t : made) {
        **out++ = t;
        if (t != nullptr)
            c.out_text("text", t);
        else
            c.out_raw("text", "null");
    }
    return 0;
}

// The trim record handed out (null for none): the record and its objects from the one allocator.
int hand_out_trim(const Sweep_Data& d, UF_MODL_SWEEP_TRIM_object_p_t* trim)
{
    *trim = nullptr;
    if (!d.trimmed) return 0;
    void* block = allocate(sizeof(UF_MODL_SWEEP_TRIM_object_s));
    if (block == nullptr) return NX_status_no_memory;
    auto* record = new (block) UF_MODL_SWEEP_TRIM_object_s{};
    if (!hand_out_tags(d.trim_objects, &record->trim_objects)) {
        release(block);
        return NX_status_no_memory;
    }
    record->trim_count = static_cast<int>(d.trim_objects.size());
    record->trim_option = d.trim_option;
    *trim = record;
    return 0;
}

void free_trim(UF_MODL_SWEEP_TRIM_object_p_t* trim)
{
    if (*trim == nullptr) return;
    release((*trim)->trim_objects);
    release(*trim);
    *trim = nullptr;
}

// The unit direction.
void unit(const double in[3], double out[3])
{
    const double length = std::hypot(in[0], in[1], in[2]);
    for (int k = 0; k < 3; ++k) out[k] = in[k] / length;
}

// What an extrusion and a revolution share: objects, trim, texts, region, solid flag, direction.
struct Swept_Outputs {
    int* num_objects;
    tag_t** objects;
    UF_MODL_SWEEP_TRIM_object_p_t* trim;
    double* region_point;
    logical* region_specified;
    logical* solid_creation;
    double* direction;
};

bool outputs_given(const Swept_Outputs& o)
{
    return o.num_objects != nullptr && o.objects != nullptr && o.trim != nullptr &&
           o.region_point != nullptr && o.region_specified != nullptr &&
           o.solid_creation != nullptr && o.direction != nullptr;
}

void clear_outputs(const Swept_Outputs& o)
{
    *o.num_objects = 0;
    *o.objects = nullptr;
    *o.trim = nullptr;
    *o.region_specified = *o.solid_creation = 0;
    std::fill_n(o.region_point, 3, 0.0);
    std::fill_n(o.direction, 3, 0.0);
}

// The objects and trim handed out (then the texts by the caller: a failure there frees these).
int hand_out_swept(Call& c, const Sweep_Data& d, const Swept_Outputs& o)
{
    if (!hand_out_tags(d.profile, o.objects)) return NX_status_no_memory;
    if (hand_out_trim(d, o.trim) != 0) {
        release(*o.objects);
        *o.objects = nullptr;
        return NX_status_no_memory;
    }
    *o.num_objects = static_cast<int>(d.profile.size());
    std::copy_n(d.region_point, 3, o.region_point);
    *o.region_specified = d.region_specified;
    *o.solid_creation = d.solid_creation;
    unit(d.direction, o.direction);
    c.out("num_objects", *o.num_objects);
    c.out("trim_count", d.trimmed ? static_cast<int>(d.trim_objects.size()) : -1);
    c.out("region_point", o.region_point, 3).out("region_specified", *o.region_specified);
    c.out("solid_creation", *o.solid_creation).out("direction", o.direction, 3);
    return 0;
}

void undo_swept(const Swept_Outputs& o)
{
    release(*o.objects);
    free_trim(o.trim);
    clear_outputs(o);
}

} // namespace

int UF_MODL_ask_sweep_curves(tag_t feature, int* n_profile, tag_t** profile, int* n_guide,
                             tag_t** guide)
{
    Call c("UF_MODL_ask_sweep_curves");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (n_profile == nullptr || profile == nullptr || n_guide == nullptr || guide == nullptr)
        return c.finish(NX_status_null_argument);
    *n_profile = *n_guide = 0;
    *profile = *guide = nullptr;
    Sweep_Data d;
    int status = 0;
    if (!sweep_for(c, feature,
                   {NX_SWEEP_DATA_EXTRUDED, NX_SWEEP_DATA_REVOLVED, NX_SWEEP_DATA_SWEEP,
                    NX_SWEEP_DATA_CABLE},
                   &d, &status))
        return status;
    if (!hand_out_tags(d.profile, profile)) return c.finish(NX_status_no_memory);
    if (!hand_out_tags(d.guides, guide)) {
        release(*profile);
        *profile = nullptr;
        return c.finish(NX_status_no_memory);
    }
    *n_profile = static_cast<int>(d.profile.size());
    *n_guide = static_cast<int>(d.guides.size());
    std::vector<int> p(d.profile.begin(), d.profile.end()), g(d.guides.begin(), d.guides.end());
    c.out("profile", p.data(), *n_profile).out("guide", g.data(), *n_guide);
    return c.finish(0);
}

int UF_MODL_ask_extrusion(tag_t feature, int* num_objects, tag_t** objects,
                          UF_MODL_SWEEP_TRIM_object_p_t* trim_ptr, char** taper_angle,
                          char* limits[2], char* offsets[2], double region_point[3],
                          logical* region_specified, logical* solid_creation, double direction[3])
{
    Call c("UF_MODL_ask_extrusion");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    const Swept_Outputs o{num_objects,      objects,        trim_ptr, region_point,
                          region_specified, solid_creation, direction};
    if (!outputs_given(o) || taper_angle == nullptr || limits == nullptr || offsets == nullptr)
        return c.finish(NX_status_null_argument);
    clear_outputs(o);
    *taper_angle = limits[0] = limits[1] = offsets[0] = offsets[1] = nullptr;
    Sweep_Data d;
    int status = 0;
    if (!sweep_for(c, feature, {NX_SWEEP_DATA_EXTRUDED}, &d, &status)) return status;
    if ((status = hand_out_swept(c, d, o)) != 0) return c.finish(status);
    status = hand_out_texts_at(c, d, {taper_at, limit1_at, limit2_at, offset1_at, offset2_at},
                               {taper_angle, &limits[0], &limits[1], &offsets[0], &offsets[1]});
    if (status != 0) undo_swept(o);
    return c.finish(status);
}

int UF_MODL_ask_revolution(tag_t feature, int* num_objects, tag_t** objects,
                           UF_MODL_SWEEP_TRIM_object_p_t* trim_ptr, char* limits[2],
                           char* offsets[2], double region_point[3], logical* region_specified,
                           logical* solid_creation, double axis_point[3], double direction[3])
{
    Call c("UF_MODL_ask_revolution");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    const Swept_Outputs o{num_objects,      objects,        trim_ptr, region_point,
                          region_specified, solid_creation, direction};
    if (!outputs_given(o) || limits == nullptr || offsets == nullptr || axis_point == nullptr)
        return c.finish(NX_status_null_argument);
    clear_outputs(o);
    limits[0] = limits[1] = offsets[0] = offsets[1] = nullptr;
    std::fill_n(axis_point, 3, 0.0);
    Sweep_Data d;
    int status = 0;
    if (!sweep_for(c, feature, {NX_SWEEP_DATA_REVOLVED}, &d, &status)) return status;
    if ((status = hand_out_swept(c, d, o)) != 0) return c.finish(status);
    status = hand_out_texts_at(c, d, {limit1_at, limit2_at, offset1_at, offset2_at},
                               {&limits[0], &limits[1], &offsets[0], &offsets[1]});
    if (status != 0) {
        undo_swept(o);
        return c.finish(status);
    }
    std::copy_n(d.point, 3, axis_point);
    c.out("axis_point", axis_point, 3);
    return c.finish(0);
}

int UF_MODL_ask_sweep_direction(tag_t feature, double point[3], double direction[3])
{
    Call c("UF_MODL_ask_sweep_direction");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (point == nullptr || direction == nullptr) return c.finish(NX_status_null_argument);
    std::fill_n(point, 3, 0.0);
    std::fill_n(direction, 3, 0.0);
    Sweep_Data d;
    int status = 0;
    if (!sweep_for(c, feature, {NX_SWEEP_DATA_EXTRUDED, NX_SWEEP_DATA_REVOLVED}, &d, &status))
        return status;
    std::copy_n(d.point, 3, point);
    unit(d.direction, direction);
    c.out("point", point, 3).out("direction", direction, 3);
    return c.finish(0);
}

int UF_MODL_ask_sweep_parms(tag_t feature, int edit, char** taper_angle, char** limit1,
                            char** limit2)
{
    Call c("UF_MODL_ask_sweep_parms");
    c.in_tag("feature", feature).in("edit", edit);
    if (!c.proceed()) return c.status();
    if (taper_angle == nullptr || limit1 == nullptr || limit2 == nullptr)
        return c.finish(NX_status_null_argument);
    *taper_angle = *limit1 = *limit2 = nullptr;
    Sweep_Data d;
    int status = 0;
    if (!sweep_for(c, feature, {NX_SWEEP_DATA_SWEEP, NX_SWEEP_DATA_CABLE}, &d, &status))
        return status;
    if (edit != NX_PARMS_EDIT) return c.finish(NX_status_bad_value);
    return c.finish(
        hand_out_texts_at(c, d, {taper_at, limit1_at, limit2_at}, {taper_angle, limit1, limit2}));
}
