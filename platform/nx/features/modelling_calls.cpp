// The modelling calls: primitives, revolutions, Booleans, trims and patches made as features of
// the work part, the clash of bodies and the Boolean operand.
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/features/feature_references.h"
#include "platform/nx/features/model_kernel.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>

using namespace nx;

namespace {

// The last modelling feature whose bodies hold the body, or NULL_TAG.
tag_t feature_of_body(const Part& part, tag_t body)
{
    // The scan runs to the end and keeps overwriting found, so the last holder in the part's list
    // wins. Where one feature made a body and a later Boolean kept it as its target, the Boolean
    // is the answer.
    tag_t found = NULL_TAG;
    for (tag_t t : part.objects) {
        const Object* o = alive_object(store(), t);
        // A body held only by deleted features, or by features without the modelled mark, counts
        // as having no parent feature.
        if (o == nullptr || o->type != UF_feature_type || !o->model.modelled) continue;
        if (o->reference == body ||
            std::find(o->links.begin(), o->links.end(), body) != o->links.end())
            found = t;
    }
    return found;
}

// Refuses a null, non-finite or zero vector and leaves out untouched then; otherwise {0, 3, 4}
// becomes {0, 0.6, 0.8}.
bool unit_of(const double* in, double out[3])
{
    if (in == nullptr || !finite_values(in, 3)) return false;
    const double length = std::hypot(in[0], in[1], in[2]);
    if (!(length > 0)) return false;
    for (int i = 0; i < 3; ++i) out[i] = in[i] / length;
    return true;
}

// The array is checked before its elements and an empty text counts as missing, so callers may
// read all count texts once this has answered true.
bool texts_given(char* const* texts, int count)
{
    if (texts == nullptr) return false;
    for (int i = 0; i < count; ++i)
        if (texts[i] == nullptr || texts[i][0] == '\0') return false;
    return true;
}

// What a primitive call passes, before the feature is made.
struct Primitive {
    // Becomes the feature's text. The layout of values and texts follows from it: a block passes
    // nine values and three texts, a sphere three values and one text.
    const char* kind;
    // UF_NULLSIGN asks for no target; for every other sign make_primitive looks up a body to
    // combine with.
    int sign;
    std::vector<double> values;
    std::vector<std::string> texts;
};

// Makes the primitive feature: its texts' expressions, its target for a sign, its kernel work.
int make_primitive(Call& c, const Primitive& p, tag_t* feature)
{
    *feature = NULL_TAG;
    // The caller has opened the call and passed its proceed test, so each exit here closes it
    // through c.finish. The tag was cleared first and is set only after the work succeeded, so a
    // refusal leaves NULL_TAG.
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // The range test relies on the order of the sign constants. The values are tested here for all
    // primitives, which is why the calls pass their points on without testing them.
    if (p.sign < UF_NULLSIGN || p.sign > UF_UNSIGNED ||
        !finite_values(p.values.data(), static_cast<int>(p.values.size())))
        return c.finish(NX_status_bad_value);
    // The target is looked up before the new feature joins the part, so the search sees only
    // earlier features. A sign with no body to work on is refused before anything is made.
    Object* target = p.sign == UF_NULLSIGN ? nullptr : last_feature_body(*part);
    if (p.sign != UF_NULLSIGN && target == nullptr) return c.finish(NX_status_bad_value);
    Object* f = add_object(store(), *part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    f->text = p.kind;
    f->values = p.values;
    f->model.sign = p.sign;
    f->model.texts = p.texts;
    // The target is recorded as the input, as a parent through the last feature holding it, and as
    // a reference parent with its role. This comes before the feature is applied, since afterwards
    // the last holder of the body could be the new feature itself.
    if (target != nullptr) {
        f->inputs = {target->tag};
        nx::add_body_parent(*part, *f, target->tag);
        add_reference(*f, Reference_Role::primitive_target, target->tag);
    }
    // On failure the helper has already deleted the feature object, so only the status is passed
    // on.
    if (int status = make_feature_with_texts(*part, *f)) return c.finish(status);
    *feature = f->tag;
    c.out_tag("feature", *feature);
    return c.finish(0);
}

// The body of a body or feature operand of the work part, or null.
Object* operand_body(tag_t tag, int* status)
{
    Object* o = alive(tag, status);
    if (o == nullptr) return nullptr;
    // A feature stands for the body in its reference, so a caller may pass either tag and both end
    // at the same object.
    if (o->type == UF_feature_type) o = alive_object(store(), o->reference);
    // A feature whose reference is no longer alive ends here too, as o is then null. A body
    // without a kernel body gives the kernel nothing to work on, and bodies outside the work part
    // are refused.
    if (o == nullptr || o->type != UF_solid_type || o->subtype != UF_solid_body_subtype ||
        o->part != store().work_part || o->kernel_body == 0) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    return o;
}

// The body and tool of a Boolean, trim or patch as its reference parents.
void add_operand_references(Object& f)
{
    // Roles go by position, body first and tool second, so anything but two inputs gets no
    // references. A Boolean keeps the tool_body role; trim and patch replace it.
    if (f.inputs.size() != 2) return;
    Reference_Role tool = Reference_Role::tool_body;
    if (f.text == NX_FEATURE_TRIM) tool = Reference_Role::trim_face;
    if (f.text == NX_FEATURE_PATCH) tool = Reference_Role::tool_sheet;
    add_reference(f, Reference_Role::target_body, f.inputs[0]);
    add_reference(f, tool, f.inputs[1]);
}

// A feature of kind over inputs (body first) with values, made and applied.
int make_operation(Part& part, const char* kind, std::vector<tag_t> inputs,
                   std::vector<double> values, int boolean, tag_t* feature)
{
    Object* f = add_object(store(), part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return NX_status_tags_exhausted;
    f->text = kind;
    f->inputs = std::move(inputs);
    f->values = std::move(values);
    f->boolean = boolean;
    // Parents are gathered before the feature is applied: feature_of_body answers with the last
    // holder, and once applied this feature could be found as its own parent.
    for (tag_t t : f->inputs) nx::add_body_parent(part, *f, t);
    add_operand_references(*f);
    // A failed apply has undone its work and deleted the feature object, so the caller gets the
    // status and no tag.
    if (int status = make_modelling_feature(part, *f)) return status;
    *feature = f->tag;
    return 0;
}

// The bodies left of a Boolean, the target first (allocated).
int hand_out_results(const Object& f, int* count, tag_t** results)
{
    // The target keeps its object in reference and further pieces are in links. Dead ones are left
    // out, so a live reference and two links, one of them dead, give a count of 2. The count is
    // written only once the array exists.
    std::vector<tag_t> left;
    if (alive_object(store(), f.reference) != nullptr) left.push_back(f.reference);
    for (tag_t t : f.links)
        if (alive_object(store(), t) != nullptr) left.push_back(t);
    if (!hand_out_tags(left, results)) return NX_status_no_memory;
    *count = static_cast<int>(left.size());
    return 0;
}

int boolean_call(const char* name, int kind, tag_t target, tag_t tool, int* count, tag_t** results)
{
    Call c(name);
    c.in_tag("target", target).in_tag("tool", tool);
    if (!c.proceed()) return c.status();
    // Only a unite may leave out count and results; the other two kinds can leave several bodies
    // and must be able to report them.
    if (kind != NX_FEATURE_BOOLEAN_UNITE && (count == nullptr || results == nullptr))
        return c.finish(NX_status_null_argument);
    if (count != nullptr) *count = 0;
    if (results != nullptr) *results = nullptr;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    int status = 0;
    Object* a = operand_body(target, &status);
    // The tool is resolved only when the target was accepted, so status still holds the reason for
    // the first refusal.
    Object* b = a == nullptr ? nullptr : operand_body(tool, &status);
    if (b == nullptr) return c.finish(status);
    // The resolved objects are compared, not the tags given, so a body passed together with the
    // feature that refers to it counts as one operand given twice.
    if (a == b) return c.finish(NX_status_bad_value);
    tag_t feature = NULL_TAG;
    if ((status = make_operation(*part, NX_FEATURE_BOOLEAN, {a->tag, b->tag}, {}, kind, &feature)))
        return c.finish(status);
    if (results != nullptr && (status = hand_out_results(store().objects[feature], count, results)))
        return c.finish(status);
    c.out_tag("feature", feature);
    if (count != nullptr) c.out("count", *count);
    return c.finish(0);
}

int cut_call(const char* name, const char* kind, tag_t body, tag_t tool, int side, tag_t* feature)
{
    Call c(name);
    c.in_tag("body", body).in_tag("tool", tool).in("side", side);
    if (!c.proceed()) return c.status();
    if (feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // The side is kept as the feature's only value, so a replay cuts the same way as the first
    // application.
    if (side != 0 && side != 1) return c.finish(NX_status_bad_value);
    int status = 0;
    Object* b = operand_body(body, &status);
    if (b == nullptr) return c.finish(status);
    // Unlike the body, the tool is not resolved through operand_body: it is kept as the very
    // object given, which for a trim need not be a body.
    const Object* t = alive(tool, &status);
    if (t == nullptr) return c.finish(status);
    // A patch sews a sheet body on: a plane or a face has nothing to sew.
    const bool sheet = t->type == UF_solid_type && t->subtype == UF_solid_body_subtype;
    if (t->part != part->tag || (kind == NX_FEATURE_PATCH && !sheet))
        return c.finish(NX_status_wrong_type);
    if ((status = make_operation(*part, kind, {b->tag, tool}, {static_cast<double>(side)},
                                 NX_FEATURE_BOOLEAN_NONE, feature)))
        return c.finish(status);
    c.out_tag("feature", *feature);
    return c.finish(0);
}

// A new body of the part with a copy of the source's kernel body, made in the source's
// partition, and the source's display attributes.
int copy_body(Part& part, const Object& source, tag_t* copy)
{
    int kernel_copy = 0;
    if (int status = copy_in_partition(source.kernel_body, &kernel_copy)) return status;
    Object* o = add_object(store(), part, UF_solid_type, UF_solid_body_subtype);
    if (o == nullptr) {
        // Without an object nothing would refer to the kernel copy, so it is deleted before the
        // refusal is returned.
        delete_kernel_entities({kernel_copy});
        return NX_status_tags_exhausted;
    }
    o->kernel_body = kernel_copy;
    o->display = source.display;
    o->translucency = source.translucency;
    o->density = source.density;
    o->density_units = source.density_units;
    // Only the source's tag is remembered. The copy is a plain body and not a feature, so it has
    // no inputs or parents of its own.
    o->copied_from = source.tag;
    mark_modified(store(), *o);
    *copy = o->tag;
    return 0;
}

} // namespace

// A body that no modelling feature holds adds nothing. A Boolean whose target and tool both come
// from one feature lists that feature once.
void nx::add_body_parent(const Part& part, Object& f, tag_t body)
{
    const tag_t parent = feature_of_body(part, body);
    if (parent != NULL_TAG &&
        std::find(f.model.parents.begin(), f.model.parents.end(), parent) == f.model.parents.end())
        f.model.parents.push_back(parent);
}

int UF_MODL_create_block1(UF_FEATURE_SIGN sign, double corner[3], char* edge_len[3], tag_t* feature)
{
    Call c("UF_MODL_create_block1");
    c.in("sign", sign).in("corner", corner, corner == nullptr ? 0 : 3);
    // This runs before the null check, so the texts are journalled only when all three can be
    // read.
    if (texts_given(edge_len, 3))
        c.in_text("x", edge_len[0]).in_text("y", edge_len[1]).in_text("z", edge_len[2]);
    if (!c.proceed()) return c.status();
    if (corner == nullptr || !texts_given(edge_len, 3) || feature == nullptr)
        return c.finish(NX_status_null_argument);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // The edges run along the WCS's X and Y axes.
    const Object* wcs = alive_object(store(), part->wcs);
    // The WCS object refers to its matrix object. If either is gone, or the matrix does not hold
    // nine numbers, the axes (1, 0, 0) and (0, 1, 0) set below stay in force.
    const Object* matrix = wcs == nullptr ? nullptr : alive_object(store(), wcs->reference);
    Primitive p{NX_FEATURE_BLOCK,
                sign,
                {corner[0], corner[1], corner[2], 1, 0, 0, 0, 1, 0},
                {edge_len[0], edge_len[1], edge_len[2]}};
    // Values 0 to 2 are the corner, 3 to 5 the X axis and 6 to 8 the Y axis. The matrix's first
    // six numbers replace both axes; for a WCS turned 90 degrees about Z these are 0, 1, 0, -1, 0,
    // 0.
    if (matrix != nullptr && matrix->values.size() == 9)
        std::copy(matrix->values.begin(), matrix->values.begin() + 6, p.values.begin() + 3);
    return make_primitive(c, p, feature);
}

int UF_MODL_create_cyl1(UF_FEATURE_SIGN sign, double origin[3], char* height, char* diameter,
                        double direction[3], tag_t* feature)
{
    Call c("UF_MODL_create_cyl1");
    c.in("sign", sign).in("origin", origin, origin == nullptr ? 0 : 3);
    c.in_text("height", height).in_text("diameter", diameter);
    c.in("direction", direction, direction == nullptr ? 0 : 3);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || height == nullptr || diameter == nullptr || direction == nullptr ||
        feature == nullptr)
        return c.finish(NX_status_null_argument);
    double axis[3];
    // Only the direction counts, not its length: {0, 0, 25} is kept as {0, 0, 1}, and a zero
    // vector is refused.
    if (!unit_of(direction, axis)) return c.finish(NX_status_bad_value);
    // Six values, the point and then the unit axis. The texts go height first, then diameter, and
    // feature_text_values answers in that same order.
    Primitive p{NX_FEATURE_CYLINDER,
                sign,
                {origin[0], origin[1], origin[2], axis[0], axis[1], axis[2]},
                {height, diameter}};
    return make_primitive(c, p, feature);
}

int UF_MODL_create_cone1(UF_FEATURE_SIGN sign, double origin[3], char* height, char* diameters[2],
                         double direction[3], tag_t* feature)
{
    Call c("UF_MODL_create_cone1");
    c.in("sign", sign).in("origin", origin, origin == nullptr ? 0 : 3).in_text("height", height);
    if (texts_given(diameters, 2)) c.in_text("base", diameters[0]).in_text("top", diameters[1]);
    c.in("direction", direction, direction == nullptr ? 0 : 3);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || height == nullptr || !texts_given(diameters, 2) ||
        direction == nullptr || feature == nullptr)
        return c.finish(NX_status_null_argument);
    double axis[3];
    if (!unit_of(direction, axis)) return c.finish(NX_status_bad_value);
    // The same six values as a cylinder but three texts: height, base diameter, top diameter.
    // Exchanging the last two would exchange the cone's ends.
    Primitive p{NX_FEATURE_CONE,
                sign,
                {origin[0], origin[1], origin[2], axis[0], axis[1], axis[2]},
                {height, diameters[0], diameters[1]}};
    return make_primitive(c, p, feature);
}

int UF_MODL_create_sphere1(UF_FEATURE_SIGN sign, double centre[3], char* diameter, tag_t* feature)
{
    Call c("UF_MODL_create_sphere1");
    c.in("sign", sign)
        .in("centre", centre, centre == nullptr ? 0 : 3)
        .in_text("diameter", diameter);
    if (!c.proceed()) return c.status();
    if (centre == nullptr || diameter == nullptr || feature == nullptr)
        return c.finish(NX_status_null_argument);
    // A sphere has no axis, so the centre is all it keeps besides the diameter's text.
    Primitive p{NX_FEATURE_SPHERE, sign, {centre[0], centre[1], centre[2]}, {diameter}};
    return make_primitive(c, p, feature);
}

int UF_MODL_unite_bodies(tag_t target, tag_t tool)
{
    // A unite reports no list of bodies, so both output pointers are null, which boolean_call
    // accepts for this kind alone.
    return boolean_call("UF_MODL_unite_bodies", NX_FEATURE_BOOLEAN_UNITE, target, tool, nullptr,
                        nullptr);
}

int UF_MODL_intersect_bodies(tag_t target, tag_t tool, int* count, tag_t** results)
{
    return boolean_call("UF_MODL_intersect_bodies", NX_FEATURE_BOOLEAN_INTERSECT, target, tool,
                        count, results);
}

int UF_MODL_subtract_bodies(tag_t target, tag_t tool, int* count, tag_t** results)
{
    return boolean_call("UF_MODL_subtract_bodies", NX_FEATURE_BOOLEAN_SUBTRACT, target, tool, count,
                        results);
}

int UF_MODL_trim_body(tag_t body, tag_t tool, int direction, tag_t* feature)
{
    // The direction becomes cut_call's side, so values other than 0 and 1 are refused.
    return cut_call("UF_MODL_trim_body", NX_FEATURE_TRIM, body, tool, direction, feature);
}

int UF_MODL_patch_body(tag_t body, tag_t sheet, int reverse, tag_t* feature)
{
    return cut_call("UF_MODL_patch_body", NX_FEATURE_PATCH, body, sheet, reverse, feature);
}

void uf6544(const tag_t* target, const tag_t tools[], const int* count, int* status, int clash[])
{
    Call c("uf6544");
    c.in_tag("target", target == nullptr ? NULL_TAG : *target);
    if (count != nullptr) c.in("count", *count);
    // The function returns nothing, so a call that may not proceed still has to report its status
    // through the pointer.
    if (!c.proceed()) {
        if (status != nullptr) *status = c.status();
        return;
    }
    if (status == nullptr) return static_cast<void>(c.finish(NX_status_null_argument));
    // With a count of 0 the arrays may be null, as no element is read or written. A negative count
    // is refused before it could size the vector below.
    if (target == nullptr || count == nullptr || *count < 0 ||
        (*count > 0 && (tools == nullptr || clash == nullptr))) {
        *status = c.finish(NX_status_null_argument);
        return;
    }
    int s = 0;
    const Object* a = operand_body(*target, &s);
    // Codes are gathered here and copied out only when every pair was answered, so a bad third
    // tool out of five leaves the caller's array untouched.
    std::vector<int> codes(static_cast<size_t>(*count), NX_CLASH_NONE);
    for (int i = 0; a != nullptr && i < *count && s == 0; ++i) {
        const Object* b = operand_body(tools[i], &s);
        // The part can be dereferenced because operand_body accepted the target only as an object
        // of the work part.
        if (b != nullptr) s = body_clash(*find_part(store(), a->part), *a, *b, &codes[i]);
    }
    if (s == 0) std::copy(codes.begin(), codes.end(), clash);
    if (s == 0) c.out("clash", codes.data(), *count);
    *status = c.finish(s);
}

void uf6511(const tag_t* body, tag_t* used)
{
    Call c("uf6511");
    c.in_tag("body", body == nullptr ? NULL_TAG : *body);
    // A refusal, an injected one too, leaves no tag for the caller to take.
    if (used != nullptr) *used = NULL_TAG;
    if (!c.proceed()) return;
    if (body == nullptr || used == nullptr)
        return static_cast<void>(c.finish(NX_status_null_argument));
    int status = 0;
    const Object* given = alive(*body, &status);
    const Object* source = nullptr;
    // operand_body would also take a feature; the type test in front limits this call to objects
    // that are themselves bodies.
    if (given != nullptr && given->type == UF_solid_type) source = operand_body(*body, &status);
    // For a live object of another type status is still 0, so the wrong type status is put in its
    // place.
    if (source == nullptr)
        return static_cast<void>(c.finish(status ? status : NX_status_wrong_type));
    tag_t copy = NULL_TAG;
    // The copy joins the work part, which is also the source's part, as operand_body accepts no
    // other.
    if ((status = copy_body(*work_part(store()), *source, &copy)))
        return static_cast<void>(c.finish(status));
    *used = copy;
    c.out_tag("used", *used);
    c.finish(0);
}

int nx::make_intersect_feature(Part& part, tag_t target, tag_t tool, tag_t* feature)
{
    *feature = NULL_TAG;
    // Meant to run inside another call, so it opens no Call and returns bare statuses. The
    // operands are tested against the store's work part, so part has to be that part.
    int status = 0;
    Object* a = operand_body(target, &status);
    Object* b = a == nullptr ? nullptr : operand_body(tool, &status);
    if (b == nullptr) return status;
    if (a == b) return NX_status_bad_value;
    return make_operation(part, NX_FEATURE_BOOLEAN, {a->tag, b->tag}, {},
                          NX_FEATURE_BOOLEAN_INTERSECT, feature);
}
