// Assembly-context transforms and WAVE-linked bodies, uniform scalings and mirrored bodies:
// each body a modelling feature of the work part, applied from what it keeps (wave_model.h).
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/call.h"
#include "platform/nx/features/feature_references.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/features/wave_model.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_wave.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace nx;

namespace {

constexpr int rotation_values = 9;
// Entries 0 to 8 hold the rotation row by row and 9 to 11 the translation, so the shift along axis
// r sits at rotation_values + r. A link's values follow this layout with the associative flag
// after it, 13 in all.
constexpr int xform_values = 12; // rotation by rows, translation
// Mirror plane normals shorter than this are no direction.
constexpr double shortest_normal = 1e-12;

bool solid_body(const Object& o)
{
    // An occurrence is refused even when its type matches, and so is a body object with no kernel
    // body behind it, since the apply functions hand kernel_body straight to the kernel.
    return o.type == UF_solid_type && o.subtype == UF_solid_body_subtype && !o.occurrence &&
           o.kernel_body != 0;
}

bool part_occurrence_of(const Object* o, tag_t part)
{
    // Null gives false, so a caller can pass the result of a failed lookup without testing it
    // first.
    return o != nullptr && o->occurrence && o->type == UF_component_type &&
           o->subtype == UF_part_occurrence_subtype && o->part == part;
}

// to^-1 . from of two rigid placements (rows, translation in the last column): rotation rows
// then translation.
void relative_placement(const double from[16], const double to[16], double out[xform_values])
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            // The index to[k * 4 + r] walks down a column of the row-ordered matrix, which
            // multiplies by the transpose. For a rotation without scale the transpose is the
            // inverse, so a scaled or sheared placement would give a wrong result here.
            for (int k = 0; k < 3; ++k) sum += to[k * 4 + r] * from[k * 4 + c];
            out[r * 3 + c] = sum;
        }
        double t = 0;
        // The origins are subtracted first and the difference is then turned into the axes of
        // "to". With origins (10,0,0) and (4,0,0) and no rotation this gives (6,0,0); with "to"
        // turned 90 degrees about Z it gives (0,-6,0).
        for (int k = 0; k < 3; ++k) t += to[k * 4 + r] * (from[k * 4 + 3] - to[k * 4 + 3]);
        out[rotation_values + r] = t;
    }
}

// The modelling feature made in the part's own partition (its inputs may lie in none, or in
// another part's); 0 or the status, nothing kept on failure.
int make_in_part(Part& part, Object& f)
{
    int current = 0;
    kernel_ask_current_partition(&current);
    // A part that lists no partition works in whichever one is current, and then neither switch
    // below happens.
    const int home = part.partitions.empty() ? current : part.partitions.front();
    if (home != current && kernel_set_current_partition(home) != 0) {
        // The caller has already added the feature to the store and make_modelling_feature has not
        // run, so the feature is marked deleted here.
        f.status = NX_OBJ_DELETED;
        return NX_status_bad_partition;
    }
    const int status = make_modelling_feature(part, f);
    // This runs whether the feature was made or not, so a failure does not leave later kernel work
    // in this part's partition.
    if (home != current) kernel_set_current_partition(current);
    return status;
}

// The solid body of the work part that a scale or a mirror takes.
Object* work_solid(tag_t body, Part** part, int* status)
{
    *part = work_part(store());
    // The comma expression stores the status and then yields the null pointer, so a null result
    // comes with its reason in *status.
    if (*part == nullptr) return *status = NX_status_no_work_part, nullptr;
    Object* o = alive(body, status);
    if (o == nullptr) return nullptr;
    // The body must belong to the work part itself. A link asks the opposite and refuses a source
    // from the part it is made in.
    if (!solid_body(*o) || o->part != (*part)->tag) return *status = NX_status_wrong_type, nullptr;
    return o;
}

// A point and unit normal of a datum plane or plane (values: origin, normal).
int plane_of(tag_t plane, const Part& part, double values[mirror_value_count])
{
    int status = 0;
    const Object* p = alive(plane, &status);
    if (p == nullptr) return status;
    // The size is checked before the pointer to the normal is formed, because the loop below reads
    // six numbers: origin at 0 to 2, normal at 3 to 5.
    if ((p->type != UF_datum_plane_type && p->type != UF_plane_type) || p->part != part.tag ||
        p->values.size() < static_cast<size_t>(mirror_value_count))
        return NX_status_wrong_type;
    const double* n = p->values.data() + 3;
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length < shortest_normal) return NX_status_bad_value;
    for (int i = 0; i < 3; ++i) {
        values[i] = p->values[static_cast<size_t>(i)];
        // The stored normal may have any length above the limit: (0,0,2) has length 2 and is kept
        // as (0,0,1). The origin is copied unchanged, in part units.
        values[3 + i] = n[i] / length;
    }
    return 0;
}

// A copy of the kernel body moved by the transform entity (deleted here), a new body of the
// feature.
int place_copy(Part& part, Object& f, int kernel_body, int transform)
{
    int copy = 0;
    const int code = kernel_copy_body_transformed(kernel_body, transform, &copy);
    // The transform is deleted before the code is looked at, so it goes on failure too. Callers
    // hand it over and must not use or delete it afterwards.
    delete_kernel_entities({transform});
    if (code != 0) return NX_status_kernel_failed;
    Object* o = place_body(part, f, 0, copy);
    if (o == nullptr) return NX_status_tags_exhausted;
    // The feature names its new body through reference; apply_linked_body reads it back from there
    // to transmit the copy.
    f.reference = o->tag;
    return 0;
}

} // namespace

int UF_SO_create_xform_assy_ctxt(tag_t owning_part, tag_t from_part_occ, tag_t to_part_occ,
                                 tag_t* xform)
{
    Call c("UF_SO_create_xform_assy_ctxt");
    c.in_tag("part", owning_part).in_tag("from", from_part_occ).in_tag("to", to_part_occ);
    if (!c.proceed()) return c.status();
    if (xform == nullptr) return c.finish(NX_status_null_argument);
    *xform = NULL_TAG;
    Part* part = find_part(store(), owning_part);
    if (part == nullptr) return c.finish(NX_status_not_part);
    const Object* from = alive_object(store(), from_part_occ);
    // NULL_TAG is a valid target here, so a null pointer can mean either no target given or a tag
    // that is not alive. The test below tells them apart by looking at the tag again.
    const Object* to = to_part_occ == NULL_TAG ? nullptr : alive_object(store(), to_part_occ);
    if (!part_occurrence_of(from, owning_part) ||
        (to_part_occ != NULL_TAG && !part_occurrence_of(to, owning_part)))
        return c.finish(NX_status_wrong_type);
    const Object root;
    double values[xform_values];
    // Without a target occurrence, the transform of a default-constructed Object serves as the
    // target placement.
    relative_placement(from->transform, to == nullptr ? root.transform : to->transform, values);
    Object* o = add_object(store(), *part, UF_smart_object_type, NX_xform_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    // The placement is worked out once and kept as plain numbers; a link later copies these
    // numbers and does not look at the occurrences.
    o->values.assign(values, values + xform_values);
    o->reference = from_part_occ;
    *xform = o->tag;
    c.out_tag("xform", *xform);
    return c.finish(0);
}

int UF_WAVE_create_linked_body(tag_t body, tag_t xform, tag_t work_part, logical associative,
                               tag_t* feature)
{
    Call c("UF_WAVE_create_linked_body");
    c.in_tag("body", body).in_tag("xform", xform).in_tag("part", work_part);
    c.in("associative", static_cast<int>(associative));
    if (!c.proceed()) return c.status();
    if (feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    Part* part = find_part(store(), work_part);
    if (part == nullptr) return c.finish(NX_status_not_part);
    int status = 0;
    const Object* source = alive(body, &status);
    if (source == nullptr) return c.finish(status);
    if (!solid_body(*source) || source->part == work_part) return c.finish(NX_status_wrong_type);
    // This is the identity rotation with no translation, so a link without an xform puts the copy
    // where the source lies in its own part.
    double values[xform_values] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    if (xform != NULL_TAG) {
        const Object* x = alive(xform, &status);
        if (x == nullptr) return c.finish(status);
        // The xform must belong to the part receiving the link and hold exactly 12 values, which
        // also keeps the copy below within the local array.
        if (x->type != UF_smart_object_type || x->subtype != NX_xform_subtype ||
            x->part != work_part || x->values.size() != static_cast<size_t>(xform_values))
            return c.finish(NX_status_wrong_type);
        std::copy(x->values.begin(), x->values.end(), values);
    }
    Object* f = add_object(store(), *part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    f->text = NX_FEATURE_LINKED_BODY;
    f->values.assign(values, values + xform_values);
    // The flag is the thirteenth value, and apply_linked_body refuses a feature whose count is not
    // exactly link_value_count.
    f->values.push_back(associative ? 1 : 0);
    // The source is kept by tag in link_source and not among the inputs; each apply looks it up
    // again there.
    f->link_source = body;
    // The assignment inside the condition is intended: any nonzero status ends the call, with
    // *feature still NULL_TAG.
    if ((status = make_in_part(*part, *f))) return c.finish(status);
    *feature = f->tag;
    c.out_tag("feature", *feature);
    return c.finish(0);
}

namespace {

// The link's last copy again, from its transmit text (its source gone); NX_status_bad_value when
// none was kept.
int apply_kept_link(Part& part, Object& f)
{
    const std::string& text = f.model.kept_body;
    int n = 0, *bodies = nullptr;
    std::string message;
    if (text.empty() || kernel_receive_text(text.data(), text.size(), &n, &bodies, &message) != 0)
        return NX_status_bad_value;
    // Only a text holding exactly one body is usable. With n = 3, body stays 0, so the loop below
    // deletes all three; with n = 1 it deletes nothing.
    const int body = n == 1 ? bodies[0] : 0;
    for (int i = 0; i < n; ++i)
        if (bodies[i] != body) delete_kernel_entities({bodies[i]});
    // The array is released only after the loop has read its last tag; the kept body itself lives
    // on in the kernel.
    std::free(bodies);
    if (body == 0) return NX_status_bad_value;
    Object* o = place_body(part, f, 0, body);
    if (o == nullptr) return NX_status_tags_exhausted;
    f.reference = o->tag;
    return 0;
}

} // namespace

int nx::apply_linked_body(Part& part, Object& f)
{
    if (f.values.size() != static_cast<size_t>(link_value_count)) return NX_status_bad_value;
    const Object* source = alive_object(store(), f.link_source);
    // A source that is gone, or has lost its kernel body, does not fail the link as long as an
    // earlier apply kept a text.
    if (source == nullptr || source->kernel_body == 0) return apply_kept_link(part, f);
    const double s = kernel_scale(part);
    double translation[3];
    // Only the translation is a length, so it alone goes from part units to kernel units; the
    // rotation is passed on as it is. At a scale of 0.001, a shift of 250 would become 0.25.
    for (int i = 0; i < 3; ++i) translation[i] = f.values[rotation_values + i] * s;
    int transform = 0;
    if (kernel_make_transform(f.values.data(), translation, &transform) != 0)
        return NX_status_bad_value;
    if (int status = place_copy(part, f, source->kernel_body, transform)) return status;
    const Object* copy = alive_object(store(), f.reference);
    // The text is taken from the placed copy, not from the source, which is why apply_kept_link
    // applies no transform. If transmitting fails the link still succeeds, but the text is cleared
    // so that an older shape cannot come back later.
    if (copy == nullptr || kernel_transmit_text(1, &copy->kernel_body, &f.model.kept_body) != 0)
        f.model.kept_body.clear();
    return 0;
}

int UF_MODL_create_uniform_scale(tag_t body, int kind, char* factor, tag_t* feature)
{
    Call c("UF_MODL_create_uniform_scale");
    c.in_tag("body", body).in("kind", kind).in_text("factor", factor);
    if (!c.proceed()) return c.status();
    if (factor == nullptr || feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    if (kind != NX_UNIFORM_SCALE_WCS) return c.finish(NX_status_not_built);
    Part* part = nullptr;
    int status = 0;
    Object* solid = work_solid(body, &part, &status);
    if (solid == nullptr) return c.finish(status);
    const Object* wcs = alive_object(store(), part->wcs);
    Object* f = add_object(store(), *part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    f->text = NX_FEATURE_SCALE;
    f->inputs = {body};
    // The factor stays a text in the feature; apply_uniform_scale receives its value as texts[0].
    f->model.texts = {factor};
    // The centre is the origin unless the part has a WCS with at least three values. It is copied
    // now, so moving the WCS later does not move the centre of this feature.
    f->values.assign(scale_value_count, 0);
    if (wcs != nullptr && wcs->values.size() >= static_cast<size_t>(scale_value_count))
        f->values.assign(wcs->values.begin(), wcs->values.begin() + scale_value_count);
    add_body_parent(*part, *f, body);
    if ((status = make_feature_with_texts(*part, *f))) return c.finish(status);
    *feature = f->tag;
    c.out_tag("feature", *feature);
    return c.finish(0);
}

int nx::apply_uniform_scale(Part& part, Object& f, const std::vector<double>& texts)
{
    Object* body = f.inputs.size() == 1 ? alive_object(store(), f.inputs[0]) : nullptr;
    // Writing !(texts[0] > 0) refuses zero, negative factors and also NaN, which texts[0] <= 0
    // would let through.
    if (body == nullptr || body->kernel_body == 0 || texts.size() != 1 || !(texts[0] > 0) ||
        f.values.size() != static_cast<size_t>(scale_value_count))
        return NX_status_bad_value;
    const double s = kernel_scale(part);
    // The centre is the point that stays fixed: a factor of 2 about (10,0,0) takes (15,0,0) to
    // (20,0,0).
    const double centre[3] = {f.values[0] * s, f.values[1] * s, f.values[2] * s};
    int transform = 0, ifail = 0;
    if (kernel_make_scale(centre, texts[0], &transform) != 0) return NX_status_bad_value;
    // The kernel changes the input body itself, so no new object is placed and the feature's
    // reference is the input's own tag.
    APPTRA(&body->kernel_body, &transform, &ifail);
    delete_kernel_entities({transform});
    if (ifail != 0) return NX_status_kernel_failed;
    mark_modified(store(), *body);
    f.reference = body->tag;
    return 0;
}

int UF_MODL_create_mirror_body(tag_t body, tag_t plane, tag_t* feature)
{
    Call c("UF_MODL_create_mirror_body");
    c.in_tag("body", body).in_tag("plane", plane);
    if (!c.proceed()) return c.status();
    if (feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    Part* part = nullptr;
    int status = 0;
    const Object* solid = work_solid(body, &part, &status);
    if (solid == nullptr) return c.finish(status);
    double values[mirror_value_count];
    // The plane is checked before the feature is added, so a refused plane leaves no feature
    // behind in the store.
    if ((status = plane_of(plane, *part, values))) return c.finish(status);
    Object* f = add_object(store(), *part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    f->text = NX_FEATURE_MIRROR;
    // The body must come first, because apply_mirror_body takes inputs[0] and works from the kept
    // values, not from the plane object.
    f->inputs = {body, plane};
    f->values.assign(values, values + mirror_value_count);
    add_body_parent(*part, *f, body);
    add_reference(*f, Reference_Role::mirror_plane, plane);
    if ((status = make_modelling_feature(*part, *f))) return c.finish(status);
    *feature = f->tag;
    c.out_tag("feature", *feature);
    return c.finish(0);
}

int nx::apply_mirror_body(Part& part, Object& f)
{
    const Object* body = f.inputs.empty() ? nullptr : alive_object(store(), f.inputs[0]);
    if (body == nullptr || body->kernel_body == 0 ||
        f.values.size() != static_cast<size_t>(mirror_value_count))
        return NX_status_bad_value;
    const double s = kernel_scale(part);
    const double point[3] = {f.values[0] * s, f.values[1] * s, f.values[2] * s};
    int transform = 0;
    // The point is scaled to kernel units but the normal is a direction and is not. A plane
    // through z = 5 with normal (0,0,1) takes z = 8 to z = 2.
    if (kernel_make_reflection(point, f.values.data() + 3, &transform) != 0)
        return NX_status_bad_value;
    // The input body stays as it was, and the reflected copy becomes the body the feature refers
    // to.
    return place_copy(part, f, body->kernel_body, transform);
}
