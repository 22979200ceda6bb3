// "SKIN": a free-form sweep made as a feature of its own kind, and UF_MODL_ask_sweep, what a
// free-form sweep ("SWEEP" or "SKIN") was made from.
#include "platform/nx/body_features/body_feature_objects.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/sweep_rules.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/features/sweep_model.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/objects/access.h"

#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

// The solid-creation value a free-form sweep keeps (a closed section always makes a solid).
constexpr double free_form_solid = 1;

// The s_curve pointer is not carried over, so skin_path has to refuse a method that has one before
// it converts.
Sweep_Method method_of(const UF_METHOD_s& m)
{
    Sweep_Method out;
    out.method = m.method;
    out.inter = m.inter;
    out.id = m.id;
    for (int k = 0; k < 3; ++k) out.value[k] = m.value[k];
    return out;
}

// Borrows the caller's pointers for the length of one create call and owns nothing. The three ints
// are already read out of their pointers, so the null tests come before one of these is filled.
struct Skin_Arguments {
    UF_STRING_p_t guide, section, spine;
    const UF_METHOD_s *orientation, *scaling;
    int alignment, interpolation, body_type;
    const double* tolerances;
};

// What the skin is made from, checked as UF_MODL_create_sweep checks it; 0 or a status.
int skin_path(const Part& part, const Skin_Arguments& a, Sweep_Path* p, std::vector<tag_t>* inputs)
{
    p->form = NX_SWEEP_FORM_FREE;
    // All three reads add to the one inputs list, and strings_out later cuts that list in the same
    // order: guide, section, spine. A change of order here needs the same change there.
    if (int status = read_string_list(a.guide, &p->guide, inputs)) return status;
    if (int status = read_string_list(a.section, &p->section, inputs)) return status;
    if (int status = read_string_list(a.spine, &p->spine, inputs)) return status;
    // A method driven by a curve is refused, since method_of would drop the curve and the feature
    // would be built from something else than was asked.
    if (a.orientation->s_curve != nullptr || a.scaling->s_curve != nullptr)
        return NX_status_not_built;
    p->orientation = method_of(*a.orientation);
    p->scaling = method_of(*a.scaling);
    p->alignment = a.alignment;
    p->interpolation = a.interpolation;
    p->body_type = a.body_type;
    for (int k = 0; k < 3; ++k) p->tolerances[k] = a.tolerances[k];
    // Tested once the three strings are read, so that a single pass covers the objects of them
    // all.
    if (int status = part_curves(part, *inputs)) return status;
    std::string problem;
    // The problem text is dropped here; the caller learns the status alone.
    return check_sweep_path(*p, inputs->size(), &problem);
}

// The feature made and applied; 0 or a status (nothing left behind).
int make_skin(Part& part, const Skin_Arguments& a, tag_t* feature)
{
    Sweep_Path path;
    std::vector<tag_t> inputs;
    // The arguments are checked in full before an object is added, so a bad one leaves the part
    // untouched.
    if (int status = skin_path(part, a, &path, &inputs)) return status;
    Object* f = add_object(store(), part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return NX_status_tags_exhausted;
    f->text = NX_FEATURE_SKIN;
    f->inputs = inputs;
    f->values = {free_form_solid};
    f->model.sweep = path;
    // The guide's objects come first in inputs, so an index tells the role: with 2 guide objects,
    // 0 and 1 take the guide text and 2 onwards the section text.
    const size_t guides = sweep_string_objects(path.guide);
    for (size_t i = 0; i < inputs.size(); ++i)
        add_parent(*f, inputs[i], i < guides ? NX_SKIN_GUIDE_TEXT : NX_SKIN_SECTION_TEXT);
    if (int status = make_feature_with_texts(part, *f)) return status;
    *feature = f->tag;
    return 0;
}

// A new string list of the strings and the ids they hold from *next on; false when memory
// runs out (nothing handed out).
bool hand_out_strings(const Sweep_Strings& s, const std::vector<tag_t>& ids, size_t* next,
                      UF_STRING_s* out)
{
    *out = UF_STRING_s{};
    // One string may hold several objects: counts {2, 1} means n = 2 strings but count = 3 ids,
    // and *next moves on by 3.
    const size_t count = sweep_string_objects(s);
    // Two cases leave here. A list without strings succeeds with the zeroed result, while one that
    // asks for more ids than remain answers false before anything is allocated.
    if (s.counts.empty() || *next + count > ids.size()) return s.counts.empty();
    const size_t n = s.counts.size();
    out->string = static_cast<int*>(allocate(sizeof(int) * n));
    out->dir = static_cast<int*>(allocate(sizeof(int) * n));
    out->id = static_cast<tag_t*>(allocate(sizeof(tag_t) * count));
    // The three arrays stand or fall together, and *next has not moved yet when this fails.
    if (out->string == nullptr || out->dir == nullptr || out->id == nullptr) {
        release(out->string), release(out->dir), release(out->id);
        *out = UF_STRING_s{};
        return false;
    }
    out->num = static_cast<int>(n);
    std::memcpy(out->string, s.counts.data(), sizeof(int) * n);
    // Reads n directions, so dirs must be at least as long as counts.
    std::memcpy(out->dir, s.dirs.data(), sizeof(int) * n);
    std::memcpy(out->id, ids.data() + *next, sizeof(tag_t) * count);
    *next += count;
    return true;
}

// Takes back a list that hand_out_strings has filled, when a later one of the three fails.
void free_strings(UF_STRING_s* s)
{
    release(s->string), release(s->dir), release(s->id);
    *s = UF_STRING_s{};
}

void method_out(const Sweep_Method& m, UF_METHOD_s* out)
{
    out->method = m.method;
    out->inter = m.inter;
    out->id = m.id;
    for (int k = 0; k < 3; ++k) out->value[k] = m.value[k];
    // Set so that the caller's structure is written in full and holds no stray pointer from before
    // the call.
    out->s_curve = nullptr;
}

// The three strings handed out whole, or none.
bool strings_out(const Object& f, UF_STRING_s* guide, UF_STRING_s* section, UF_STRING_s* spine)
{
    const Sweep_Path& p = f.model.sweep;
    size_t next = 0;
    // Built aside and copied out at the end, so a failure leaves the caller's three structures as
    // they were.
    UF_STRING_s made[3];
    // The order in which skin_path filled inputs. With 2 guide objects, 3 section objects and no
    // spine, next goes 0, 2, 5, 5.
    const Sweep_Strings* strings[3] = {&p.guide, &p.section, &p.spine};
    for (int i = 0; i < 3; ++i)
        if (!hand_out_strings(*strings[i], f.inputs, &next, &made[i])) {
            // Only the lists before i are freed, as the failing one has already cleared itself.
            for (int k = 0; k < i; ++k) free_strings(&made[k]);
            return false;
        }
    *guide = made[0], *section = made[1], *spine = made[2];
    return true;
}

} // namespace

int nx_create_skin_feature(UF_STRING_p_t guide, UF_STRING_p_t section, UF_STRING_p_t spine,
                           UF_METHOD_s* orientation, UF_METHOD_s* scaling, int* alignment,
                           int* interpolation, int* body_type, double tolerances[3], tag_t* feature)
{
    Call c("nx_create_skin_feature");
    // The journal line is begun before the null tests, so the array is guarded here on its own.
    if (tolerances != nullptr) c.in("tolerances", tolerances, 3);
    if (!c.proceed()) return c.status();
    // Must precede the filling of Skin_Arguments, which reads through alignment, interpolation and
    // body_type.
    if (guide == nullptr || section == nullptr || spine == nullptr || orientation == nullptr ||
        scaling == nullptr || alignment == nullptr || interpolation == nullptr ||
        body_type == nullptr || tolerances == nullptr || feature == nullptr)
        return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    const Skin_Arguments a{guide,      section,        spine,      orientation, scaling,
                           *alignment, *interpolation, *body_type, tolerances};
    if (int status = make_skin(*part, a, feature)) return c.finish(status);
    c.out_tag("feature", *feature);
    return c.finish(0);
}

int UF_MODL_ask_sweep(tag_t feature, UF_STRING_p_t s_guide, UF_STRING_p_t s_section,
                      UF_STRING_p_t s_spine, UF_METHOD_s* orientation, UF_METHOD_s* scaling,
                      int* alignment, int* inter, int* body_type, double tol[3])
{
    Call c("UF_MODL_ask_sweep");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (s_guide == nullptr || s_section == nullptr || s_spine == nullptr ||
        orientation == nullptr || scaling == nullptr || alignment == nullptr || inter == nullptr ||
        body_type == nullptr || tol == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f == nullptr) return c.finish(status);
    const Sweep_Path& p = f->model.sweep;
    // Other kinds of feature share the object type, so the form stored in the sweep model is what
    // tells a free-form sweep.
    if (p.form != NX_SWEEP_FORM_FREE) return c.finish(NX_status_wrong_type);
    // The last step that can fail, put ahead of the plain copies so that no output is written on
    // an error. The arrays handed out belong to the caller from here on.
    if (!strings_out(*f, s_guide, s_section, s_spine)) return c.finish(NX_status_no_memory);
    method_out(p.orientation, orientation);
    method_out(p.scaling, scaling);
    *alignment = p.alignment;
    *inter = p.interpolation;
    *body_type = p.body_type;
    for (int k = 0; k < 3; ++k) tol[k] = p.tolerances[k];
    // Only the number of strings in each list goes into the journal, not their objects; an absent
    // spine shows as 0.
    c.out("guides", s_guide->num).out("sections", s_section->num).out("spines", s_spine->num);
    c.out("alignment", *alignment).out("inter", *inter).out("body_type", *body_type);
    c.out("tol", tol, 3);
    return c.finish(0);
}
