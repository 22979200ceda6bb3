// A feature's placement, its parameters as expression texts, and the expressions of a feature and
// of a part, answered from what the creators kept (the feature's values and texts).
#include "platform/nx/core/call.h"
#include "platform/nx/core/expression_parser.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/placed_rules.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/features/wave_model.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

using namespace nx;

namespace {

// Where a kind keeps its placement among its values: the offset of the location, of the X
// direction and of the Y direction (-1: none; a Y offset of -1 with an X direction: a unit
// vector square to it is made).
struct Placement_Layout {
    int location = -1;
    int x_dir = -1;
    int y_dir = -1;
};

Placement_Layout placement_layout(const Object& f)
{
    if (!f.model.modelled) return {};
    if (f.text == NX_FEATURE_BLOCK) return {0, 3, 6};
    if (f.text == NX_FEATURE_CYLINDER || f.text == NX_FEATURE_CONE || f.text == NX_FEATURE_TAPER)
        return {0, 3, -1};
    if (f.text == NX_FEATURE_SPHERE) return {0, -1, -1};
    // Placed features keep location, direction (into the body) and length direction.
    if (placed_rule_of(f.text) != nullptr) return {0, 3, 6};
    // A circular set its axis point and unit axis; a linear set the WCS X and Y it was made along.
    if (f.text == NX_FEATURE_CIRCULAR_ISET) return {0, 3, -1};
    if (f.text == NX_FEATURE_LINEAR_ISET) return {-1, 0, 3};
    return {};
}

bool has_values(const Object& f, int offset)
{
    return offset >= 0 && f.values.size() >= static_cast<size_t>(offset) + 3;
}

// Where a feature's placement comes from: its own values, or for an instance set's member its
// alive master's, moved to the member's place (rotation by rows, then translation).
struct Placement_Source {
    const Object* feature = nullptr;
    const double* place = nullptr;
};

Placement_Source placement_source(const Object& f)
{
    if (f.text != NX_FEATURE_INSTANCE) return {&f, nullptr};
    const Object* master = alive_object(store(), f.master);
    if (master == nullptr || master->type != UF_feature_type ||
        f.values.size() != static_cast<size_t>(instance_placement_value_count))
        return {};
    return {master, f.values.data()};
}

// v rotated (and moved, for a point) by the place's 12 values.
void move_by(const double* place, bool point, double v[3])
{
    double out[3];
    for (int r = 0; r < 3; ++r)
        out[r] = place[3 * r] * v[0] + place[3 * r + 1] * v[1] + place[3 * r + 2] * v[2] +
                 (point ? place[9 + r] : 0);
    std::copy_n(out, 3, v);
}

// A unit vector square to the unit axis: the absolute axis least along it, its part along the
// axis taken away.
void square_to(const double axis[3], double out[3])
{
    int least = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(axis[i]) < std::fabs(axis[least])) least = i;
    double v[3] = {0, 0, 0};
    v[least] = 1;
    const double along = axis[least];
    for (int i = 0; i < 3; ++i) v[i] -= along * axis[i];
    const double length = std::hypot(v[0], v[1], v[2]);
    for (int i = 0; i < 3; ++i) out[i] = v[i] / length;
}

const Object* feature_of(Call& c, tag_t feature)
{
    int status = 0;
    const Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f == nullptr) c.finish(status);
    return f;
}

std::string expression_name(const Object& exp)
{
    return exp.text.substr(0, exp.text.find('='));
}

} // namespace

std::string nx::parameter_text(const Object& f, const std::string& given)
{
    const std::string plain = without_blanks(given);
    const std::string name = plain.substr(0, plain.find('='));
    for (tag_t t : f.model.expressions) {
        const Object* e = alive_object(store(), t);
        if (e != nullptr && e->type == NX_expression_type && expression_name(*e) == name)
            return e->text;
    }
    return plain;
}

namespace {

// The cone's half angle in degrees from its sizes now: the creator takes two diameters and a
// height, so NX's angle expression is computed, not kept.
std::string half_angle_text(const Part& part, const Object& f)
{
    std::vector<double> v;
    if (feature_text_values(part, f, false, &v) != 0 || v.size() < 3) return "0";
    const double angle = std::atan2((v[1] - v[2]) / 2, v[0]) * 180 / std::numbers::pi;
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", angle);
    return text;
}

// The feature's parameter texts in the caller's order, or a status: NX_status_wrong_type for
// another kind, NX_status_bad_value for an edit flag other than NX_PARMS_EDIT.
int parameter_texts(const Object& f, const char* kind, int edit, const std::vector<int>& order,
                    std::vector<std::string>* texts)
{
    if (f.text != kind || !f.model.modelled) return NX_status_wrong_type;
    if (edit != NX_PARMS_EDIT) return NX_status_bad_value;
    for (int i : order) {
        if (i >= static_cast<int>(f.model.texts.size())) return NX_status_wrong_type;
        texts->push_back(parameter_text(f, f.model.texts[static_cast<size_t>(i)]));
    }
    return 0;
}

} // namespace

int nx::hand_out_texts(Call& c, const std::vector<std::string>& texts, char** const* outs)
{
    std::vector<char*> made;
    for (const std::string& t : texts) {
        char* copy = allocate_text(t);
        if (copy == nullptr) {
            for (char* m : made) UF_free(m);
            return NX_status_no_memory;
        }
        made.push_back(copy);
    }
    for (size_t i = 0; i < made.size(); ++i) {
        *outs[i] = made[i];
        c.out_text("text", made[i]);
    }
    return 0;
}

namespace {

// The shared body of the four parameter queries.
int parms_call(const char* name, tag_t feature, int edit, const char* kind,
               const std::vector<int>& order, std::vector<char**> outs)
{
    Call c(name);
    c.in_tag("feature", feature).in("edit", edit);
    if (!c.proceed()) return c.status();
    if (std::any_of(outs.begin(), outs.end(), [](char** o) { return o == nullptr; }))
        return c.finish(NX_status_null_argument);
    for (char** o : outs) *o = nullptr;
    const Object* f = feature_of(c, feature);
    if (f == nullptr) return c.status();
    std::vector<std::string> texts;
    if (int status = parameter_texts(*f, kind, edit, order, &texts)) return c.finish(status);
    if (f->text == NX_FEATURE_CONE)
        texts.push_back(half_angle_text(*find_part(store(), f->part), *f));
    return c.finish(hand_out_texts(c, texts, outs.data()));
}

// The alive expressions among the tags, in creation order, handed out.
int hand_out_expressions(Call& c, std::vector<const Object*> found, int* count, tag_t** out)
{
    std::sort(found.begin(), found.end(),
              [](const Object* a, const Object* b) { return a->order < b->order; });
    std::vector<tag_t> tags;
    for (const Object* e : found) tags.push_back(e->tag);
    if (!tags.empty() && !hand_out_tags(tags, out)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(tags.size());
    c.out("count", *count);
    return c.finish(0);
}

} // namespace

int UF_MODL_ask_feat_direction(tag_t feature, double x_dir[3], double y_dir[3])
{
    Call c("UF_MODL_ask_feat_direction");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (x_dir == nullptr || y_dir == nullptr) return c.finish(NX_status_null_argument);
    const Object* given = feature_of(c, feature);
    if (given == nullptr) return c.status();
    const Placement_Source source = placement_source(*given);
    if (source.feature == nullptr) return c.finish(NX_status_no_feature_direction);
    const Object* f = source.feature;
    const Placement_Layout layout = placement_layout(*f);
    if (!has_values(*f, layout.x_dir)) return c.finish(NX_status_no_feature_direction);
    std::copy_n(f->values.begin() + layout.x_dir, 3, x_dir);
    if (has_values(*f, layout.y_dir))
        std::copy_n(f->values.begin() + layout.y_dir, 3, y_dir);
    else
        square_to(x_dir, y_dir);
    if (source.place != nullptr) {
        move_by(source.place, false, x_dir);
        move_by(source.place, false, y_dir);
    }
    c.out("x_dir", x_dir, 3).out("y_dir", y_dir, 3);
    return c.finish(0);
}

int UF_MODL_ask_feat_location(tag_t feature, double location[3])
{
    Call c("UF_MODL_ask_feat_location");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (location == nullptr) return c.finish(NX_status_null_argument);
    const Object* given = feature_of(c, feature);
    if (given == nullptr) return c.status();
    const Placement_Source source = placement_source(*given);
    if (source.feature == nullptr) return c.finish(NX_status_no_feature_location);
    const Object* f = source.feature;
    const Placement_Layout layout = placement_layout(*f);
    if (!has_values(*f, layout.location)) return c.finish(NX_status_no_feature_location);
    std::copy_n(f->values.begin() + layout.location, 3, location);
    if (source.place != nullptr) move_by(source.place, true, location);
    c.out("location", location, 3);
    return c.finish(0);
}

int UF_MODL_ask_exps_of_feature(tag_t feature, int* count, tag_t** expressions)
{
    Call c("UF_MODL_ask_exps_of_feature");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (count == nullptr || expressions == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *expressions = nullptr;
    const Object* f = feature_of(c, feature);
    if (f == nullptr) return c.status();
    std::vector<const Object*> found;
    for (tag_t t : f->model.expressions)
        if (const Object* e = alive_object(store(), t); e != nullptr && e->part == f->part)
            found.push_back(e);
    return hand_out_expressions(c, found, count, expressions);
}

int UF_MODL_ask_exps_of_part(tag_t part, int* count, tag_t** expressions)
{
    Call c("UF_MODL_ask_exps_of_part");
    c.in_tag("part", part);
    if (!c.proceed()) return c.status();
    if (count == nullptr || expressions == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *expressions = nullptr;
    int status = 0;
    if (alive_of_type(part, NX_part_type, &status) == nullptr) return c.finish(status);
    const Part* p = find_part(store(), part);
    if (p == nullptr) return c.finish(NX_status_wrong_type);
    std::vector<const Object*> found;
    for (tag_t t : p->objects)
        if (const Object* e = alive_object(store(), t);
            e != nullptr && e->type == NX_expression_type)
            found.push_back(e);
    return hand_out_expressions(c, found, count, expressions);
}

// The creators keep the texts as height, diameter(s) (cylinder, cone), the three edges (block).
int UF_MODL_ask_cylinder_parms(tag_t feature, int edit, char** diameter, char** height)
{
    return parms_call("UF_MODL_ask_cylinder_parms", feature, edit, NX_FEATURE_CYLINDER, {1, 0},
                      {diameter, height});
}

int UF_MODL_ask_sphere_parms(tag_t feature, int edit, char** diameter)
{
    return parms_call("UF_MODL_ask_sphere_parms", feature, edit, NX_FEATURE_SPHERE, {0},
                      {diameter});
}

int UF_MODL_ask_cone_parms(tag_t feature, int edit, char** base_diameter, char** top_diameter,
                           char** height, char** half_angle)
{
    return parms_call("UF_MODL_ask_cone_parms", feature, edit, NX_FEATURE_CONE, {1, 2, 0},
                      {base_diameter, top_diameter, height, half_angle});
}

int UF_MODL_ask_block_parms(tag_t feature, int edit, char* sizes[3])
{
    if (sizes == nullptr)
        return parms_call("UF_MODL_ask_block_parms", feature, edit, NX_FEATURE_BLOCK, {0, 1, 2},
                          {nullptr});
    return parms_call("UF_MODL_ask_block_parms", feature, edit, NX_FEATURE_BLOCK, {0, 1, 2},
                      {&sizes[0], &sizes[1], &sizes[2]});
}
