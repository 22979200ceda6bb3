// The calls that sweep along a path: UF_MODL_create_sweep (free-form, a body out),
// UF_MODL_create_extrusion_path1 (a feature array) and UF_MODL_create_tube (a feature list).
// Each keeps what it was made from in the feature (Feature_Model::sweep) and applies it through
// the modelling engine, so that a replay builds it again.
#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/sweep_rules.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/features/sweep_model.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <string>
#include <vector>

using namespace nx;

namespace {

// Turns three calls with different arguments into one Sweep_Request and builds it in make_sweep.
// Each call checks its pointers, clears its outputs, needs a work part and turns down the options
// that are not built, then gathers its curves into one flat list, with string records that tell
// how the list is divided. make_sweep checks the curves and the path before it adds a feature to
// the part. The result goes back as a body tag, an array of feature tags or a list object,
// depending on the call.
bool is_curve(const Object* o)
{
    return o != nullptr && (o->type == UF_line_type || o->type == UF_circle_type ||
                            o->type == UF_spline_type || o->type == UF_conic_type);
}

// Stops at the first tag that is not an alive curve of the work part. An empty list passes here;
// the number of inputs goes on to check_sweep_path.
int check_curves(const std::vector<tag_t>& curves)
{
    for (tag_t t : curves) {
        const Object* o = alive_object(store(), t);
        if (!is_curve(o) || o->part != store().work_part) return NX_status_wrong_type;
    }
    return 0;
}

// What the calls fill in for make_sweep. Since inputs is one flat list, its order must agree with
// the counts in path: guide curves first, then sections, then spines. The free-form sweep leaves
// texts empty, and solid and name keep their defaults where a call does not set them.
struct Sweep_Request {
    Sweep_Path path;
    std::vector<tag_t> inputs; // guides, sections, spines
    std::vector<std::string> texts;
    bool solid = true;
    const char* name = NX_SWEEP_NAME;
};

// The feature made and applied; null with *status on failure (nothing left behind).
Object* make_sweep(Part& part, const Sweep_Request& r, int* status)
{
    std::string problem;
    *status = check_curves(r.inputs);
    // Runs only when the curves passed, and both checks come before add_object, so a refused
    // request adds nothing to the part.
    if (*status == 0) *status = check_sweep_path(r.path, r.inputs.size(), &problem);
    if (*status != 0) return nullptr;
    Object* f = add_object(store(), part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) {
        *status = NX_status_tags_exhausted;
        return nullptr;
    }
    f->text = NX_FEATURE_EXTRUSION;
    // The name holds the feature's own id, so it can only be put together after add_object: id 7
    // gives the request's name followed by (7).
    f->name = std::string(r.name) + "(" + std::to_string(f->id) + ")";
    f->inputs = r.inputs;
    // The solid flag is kept as a number, 1.0 or 0.0, because a feature's values are numeric.
    f->values = {r.solid ? 1.0 : 0.0};
    f->model.texts = r.texts;
    f->model.sweep = r.path;
    // Applied last, when the inputs, texts and path are all in the feature, since the engine
    // builds from what the feature holds.
    if ((*status = make_feature_with_texts(part, *f)) != 0) return nullptr;
    return f;
}

// How many features NX reports: one, or what a script's `answer:` says.
int reported_count(const Call& c)
{
    if (const calls::Fault_Entry* e = c.injected();
        e != nullptr && e->kind == calls::Fault_Kind::answer)
        return e->code < 0 ? 0 : e->code;
    return 1;
}

// Describes all the curves as a single forward string: five curves give counts {5} and one
// direction.
Sweep_Strings one_string(std::size_t count)
{
    Sweep_Strings s;
    s.counts = {static_cast<int>(count)};
    s.dirs = {NX_STRING_DIR_FORWARD};
    return s;
}

// Copies the settings but not s_curve; free_form_request refuses a method that has one before it
// calls this.
Sweep_Method method_of(const UF_METHOD_s& m)
{
    Sweep_Method out;
    out.method = m.method;
    out.inter = m.inter;
    out.id = m.id;
    for (int k = 0; k < 3; ++k) out.value[k] = m.value[k];
    return out;
}

// The free-form sweep's strings and settings as the feature keeps them.
int free_form_request(UF_STRING_p_t guide, UF_STRING_p_t section, UF_STRING_p_t spine,
                      const UF_METHOD_s& orientation, const UF_METHOD_s& scaling, Sweep_Request* r)
{
    Sweep_Path& p = r->path;
    p.form = NX_SWEEP_FORM_FREE;
    // The three reads share r->inputs, so their order settles the order of the curves in the
    // feature. The first failure ends the request, and the caller then drops it without having
    // made a feature.
    if (int status = read_string_list(guide, &p.guide, &r->inputs)) return status;
    if (int status = read_string_list(section, &p.section, &r->inputs)) return status;
    if (int status = read_string_list(spine, &p.spine, &r->inputs)) return status;
    // A method's own string of curves is not built.
    if (orientation.s_curve != nullptr || scaling.s_curve != nullptr) return NX_status_not_built;
    p.orientation = method_of(orientation);
    p.scaling = method_of(scaling);
    return 0;
}

} // namespace

int UF_MODL_create_sweep(UF_STRING_p_t guide, UF_STRING_p_t section, UF_STRING_p_t spine,
                         UF_METHOD_s* orientation, UF_METHOD_s* scaling, int* alignment,
                         int* interpolation, int* body_type, UF_FEATURE_SIGN sign,
                         double tolerances[3], tag_t* body)
{
    Call c("UF_MODL_create_sweep");
    c.in("sign", sign);
    // Inputs are recorded before the null checks further down, so the array needs its own test
    // here.
    if (tolerances != nullptr) c.in("tolerances", tolerances, 3);
    if (!c.proceed()) return c.status();
    if (guide == nullptr || section == nullptr || spine == nullptr || orientation == nullptr ||
        scaling == nullptr || alignment == nullptr || interpolation == nullptr ||
        body_type == nullptr || tolerances == nullptr || body == nullptr)
        return c.finish(NX_status_null_argument);
    *body = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // Only a sweep with no boolean sign is built; this is settled before any string is read.
    if (sign != UF_NULLSIGN) return c.finish(NX_status_not_built);
    Sweep_Request r;
    if (int status = free_form_request(guide, section, spine, *orientation, *scaling, &r))
        return c.finish(status);
    // These values are copied as given; they are judged with the rest of the path by
    // check_sweep_path inside make_sweep.
    r.path.alignment = *alignment;
    r.path.interpolation = *interpolation;
    r.path.body_type = *body_type;
    for (int k = 0; k < 3; ++k) r.path.tolerances[k] = tolerances[k];
    int status = 0;
    // The body is read from the feature's reference, so it can be handed out only after make_sweep
    // has applied the feature. On failure *body stays NULL_TAG.
    const Object* f = make_sweep(*part, r, &status);
    if (f == nullptr) return c.finish(status);
    *body = f->reference;
    c.out_tag("feature", f->tag).out_tag("body", *body);
    return c.finish(0);
}

int UF_MODL_create_extrusion_path1(uf_list_s* sections, uf_list_s* guides,
                                   UF_MODL_SWEEP_TRIM_object_s* trim, char* offsets[2],
                                   double region_point[3], logical region_specified,
                                   logical solid_creation, int path_option, UF_FEATURE_SIGN sign,
                                   tag_t** features, int* count)
{
    Call c("UF_MODL_create_extrusion_path1");
    // The texts are recorded only when both are there; a missing one is reported by the null check
    // after proceed.
    if (offsets != nullptr && offsets[0] != nullptr && offsets[1] != nullptr)
        c.in_text("offset1", offsets[0]).in_text("offset2", offsets[1]);
    c.in("solid", solid_creation).in("path_option", path_option).in("sign", sign);
    if (!c.proceed()) return c.status();
    if (offsets == nullptr || offsets[0] == nullptr || offsets[1] == nullptr ||
        features == nullptr || count == nullptr)
        return c.finish(NX_status_null_argument);
    *features = nullptr;
    *count = 0;
    // The point has no effect: a call that specifies a region is refused below.
    static_cast<void>(region_point);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // Trims, a region, other path options and signs are not built.
    if (trim != nullptr || region_specified != 0 || path_option != NX_PATH_OPTION_DEFAULT ||
        sign != UF_NULLSIGN)
        return c.finish(NX_status_not_built);
    Sweep_Request r;
    r.path.form = NX_SWEEP_FORM_PATH;
    std::vector<tag_t> section_curves;
    // Guides go straight into inputs and sections into a list of their own, so that each can be
    // counted before they are joined. Two guides and four section curves give counts {2} and {4}
    // over six inputs.
    if (int status = object_list_items(guides, &r.inputs)) return c.finish(status);
    if (int status = object_list_items(sections, &section_curves)) return c.finish(status);
    // Has to come before the insert below: until then the size of inputs is the number of guides
    // alone.
    r.path.guide = one_string(r.inputs.size());
    r.path.section = one_string(section_curves.size());
    r.inputs.insert(r.inputs.end(), section_curves.begin(), section_curves.end());
    // The offsets stay as text in the feature and are not turned into numbers here.
    r.texts = {offsets[0], offsets[1]};
    r.solid = solid_creation != 0;
    int status = 0;
    const Object* f = make_sweep(*part, r, &status);
    if (f == nullptr) return c.finish(status);
    const int reported = reported_count(c);
    // One feature was made, whatever the count says: the array repeats its tag as often as
    // reported, and an answer of 0 asks for an empty array.
    if (!hand_out_tags(std::vector<tag_t>(static_cast<size_t>(reported), f->tag), features))
        return c.finish(NX_status_no_memory);
    *count = reported;
    c.out_tag("feature", f->tag).out("count", *count);
    return c.finish(0);
}

int UF_MODL_create_tube(uf_list_s* path, char* limits[2], UF_FEATURE_SIGN sign,
                        uf_list_s** features)
{
    Call c("UF_MODL_create_tube");
    if (limits != nullptr && limits[0] != nullptr && limits[1] != nullptr)
        c.in_text("outer", limits[0]).in_text("inner", limits[1]);
    c.in("sign", sign);
    if (!c.proceed()) return c.status();
    if (limits == nullptr || limits[0] == nullptr || limits[1] == nullptr || features == nullptr)
        return c.finish(NX_status_null_argument);
    *features = nullptr;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (sign != UF_NULLSIGN) return c.finish(NX_status_not_built);
    Sweep_Request r;
    r.path.form = NX_SWEEP_FORM_TUBE;
    r.name = NX_TUBE_NAME;
    if (int status = object_list_items(path, &r.inputs)) return c.finish(status);
    // A tube has a guide string and no section curves; its cross-section comes from the two limit
    // texts, outer first and inner second.
    r.path.guide = one_string(r.inputs.size());
    r.texts = {limits[0], limits[1]};
    int status = 0;
    const Object* f = make_sweep(*part, r, &status);
    if (f == nullptr) return c.finish(status);
    const int reported = reported_count(c);
    *features = new_object_list(std::vector<tag_t>(static_cast<size_t>(reported), f->tag));
    if (*features == nullptr) return c.finish(NX_status_no_memory);
    c.out_tag("feature", f->tag).out("count", reported);
    return c.finish(0);
}
