// The cuts the NX reader makes to read section views: the older extrusion of a curve list,
// promotions of component bodies into the work part and splits of bodies at a plane.
#include "platform/kernel/kernel_facets.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/body_features/body_feature_objects.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/objects/access.h"

#include <cmath>
#include <vector>

using namespace nx;

namespace {

// The extrusion's offsets: none (a solid of the closed chain, not a thin wall).
char zero_text[] = "0.0";

} // namespace

int UF_MODL_create_extruded(uf_list_s* objects, char* taper_angle, char* limits[2], double point[3],
                            double direction[3], UF_FEATURE_SIGN sign, uf_list_s** features)
{
    Call c("UF_MODL_create_extruded");
    c.in_text("taper", taper_angle);
    if (limits != nullptr && limits[0] != nullptr && limits[1] != nullptr)
        c.in_text("start", limits[0]).in_text("end", limits[1]);
    c.in("point", point, point == nullptr ? 0 : 3);
    c.in("direction", direction, direction == nullptr ? 0 : 3).in("sign", sign);
    if (!c.proceed()) return c.status();
    if (features == nullptr || point == nullptr) return c.finish(NX_status_null_argument);
    *features = nullptr;
    if (sign != UF_NULLSIGN || !finite_values(point, 3)) return c.finish(NX_status_bad_value);
    // The base point only places the chain, which the curves already do.
    char* offsets[2] = {zero_text, zero_text};
    tag_t* made = nullptr;
    int count = 0;
    const int status = UF_MODL_create_extrusion(objects, nullptr, taper_angle, limits, offsets,
                                                point, 0, 1, direction, sign, &made, &count);
    if (status != 0) return c.finish(status);
    const std::vector<tag_t> list(made, made + count);
    UF_free(made);
    *features = new_object_list(list);
    if (*features == nullptr) return c.finish(NX_status_no_memory);
    c.out("count", count);
    return c.finish(0);
}

namespace {

// The component of the work part a body occurrence lies under (its part occurrence a child of
// the root), or null.
const Object* promoted_component(const Part& part, const Object& occurrence)
{
    const Object* part_occ = alive_object(store(), occurrence.part_occurrence);
    if (part_occ == nullptr || part_occ->type != UF_component_type) return nullptr;
    const Object* component = alive_object(store(), part_occ->instance);
    if (component == nullptr || component->type != NX_instance_type || component->part != part.tag)
        return nullptr;
    const Object* parent = alive_object(store(), part_occ->parent_occurrence);
    return parent != nullptr && parent->instance == NULL_TAG ? component : nullptr;
}

// A copy of the prototype's kernel body under the part occurrence's transform, in the work
// part's own partition. 0 or a status.
int promoted_copy(const Part& part, const Object& prototype, const Object& part_occ, int* copy)
{
    const double s = kernel_scale(part);
    double rows[9], translation[3];
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) rows[r * 3 + k] = part_occ.transform[r * 4 + k];
        translation[r] = part_occ.transform[r * 4 + 3] * s;
    }
    int current = 0;
    kernel_ask_current_partition(&current);
    const int home = part.partitions.empty() ? current : part.partitions.front();
    if (home != current && kernel_set_current_partition(home) != 0) return NX_status_bad_partition;
    int transform = 0;
    int code = kernel_make_transform(rows, translation, &transform);
    if (code == 0) code = kernel_copy_body_transformed(prototype.kernel_body, transform, copy);
    delete_kernel_entities({transform});
    if (home != current) kernel_set_current_partition(current);
    return code == 0 ? 0 : NX_status_kernel_failed;
}

// The promotion body of the work part over the body occurrence; null with the status.
Object* new_promotion(Part& part, Object& occurrence, int* status)
{
    const Object* prototype = alive_object(store(), occurrence.prototype);
    const Object* component = promoted_component(part, occurrence);
    const Object* part_occ = alive_object(store(), occurrence.part_occurrence);
    if (prototype == nullptr || component == nullptr || prototype->kernel_body == 0 ||
        prototype->subtype != UF_solid_body_subtype)
        return *status = NX_status_wrong_type, nullptr;
    int copy = 0;
    if ((*status = promoted_copy(part, *prototype, *part_occ, &copy)) != 0) return nullptr;
    Object* body = new_body_object(part, copy);
    if (body == nullptr) {
        delete_kernel_entities({copy});
        return *status = NX_status_tags_exhausted, nullptr;
    }
    body->promotion_component = component->tag;
    body->promoted_id = prototype->id;
    body->promoted = occurrence.tag;
    return body;
}

} // namespace

int UF_MODL_create_promotion(tag_t body, tag_t* feature)
{
    Call c("UF_MODL_create_promotion");
    c.in_tag("body", body);
    if (!c.proceed()) return c.status();
    if (feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    int status = 0;
    Object* o = alive(body, &status);
    if (o == nullptr) return c.finish(status);
    if (!o->occurrence || o->type != UF_solid_type) return c.finish(NX_status_wrong_type);
    Object* promotion = new_promotion(*part, *o, &status);
    if (promotion == nullptr) return c.finish(status);
    if ((status = nx_create_promotion_feature(promotion->tag, feature)) != 0) {
        promotion->status = NX_OBJ_DELETED;
        return c.finish(status);
    }
    c.out_tag("feature", *feature);
    return c.finish(0);
}

namespace {

// The cutter of a split's tool: a plane or datum plane of the part (values: origin, normal).
int plane_cutter(const Part& part, tag_t tool, Kernel_Cutter* cutter)
{
    int status = 0;
    const Object* t = alive(tool, &status);
    if (t == nullptr) return status;
    if ((t->type != UF_plane_type && t->type != UF_datum_plane_type) || t->part != part.tag ||
        t->values.size() < 6)
        return NX_status_wrong_type;
    const double s = kernel_scale(part);
    for (int i = 0; i < 3; ++i) {
        cutter->point[i] = t->values[static_cast<size_t>(i)] * s;
        cutter->normal[i] = t->values[static_cast<size_t>(3 + i)];
    }
    return 0;
}

// The solid bodies of the work part the split takes, each once.
int split_targets(const Part& part, int count, const tag_t* bodies, std::vector<Object*>* out)
{
    for (int i = 0; i < count; ++i) {
        int status = 0;
        Object* b = alive(bodies[i], &status);
        if (b == nullptr) return status;
        if (b->type != UF_solid_type || b->subtype != UF_solid_body_subtype || b->occurrence ||
            b->part != part.tag || b->kernel_body == 0)
            return NX_status_wrong_type;
        for (const Object* seen : *out)
            if (seen == b) return NX_status_bad_value;
        out->push_back(b);
    }
    return 0;
}

// The tags of a kernel tag list, the list deleted.
std::vector<int> taken_list(int list)
{
    std::vector<int> tags;
    if (list == 0) return tags;
    int n = 0, ifail = 0;
    COLIST(&list, &n, &ifail);
    if (ifail == 0 && n > 0) {
        tags.resize(static_cast<size_t>(n));
        const int from = 1;
        GTTGLI(&list, &from, &n, tags.data(), &ifail);
        if (ifail != 0) tags.clear();
    }
    delete_kernel_entities({list});
    return tags;
}

// Splits one body: its pieces in order, front then back, the first keeping the body's object.
int split_one(Part& part, Object& body, const Kernel_Cutter& cutter, std::vector<tag_t>* pieces)
{
    int front = 0, back = 0;
    const int code = kernel_split_body(body.kernel_body, &cutter, &front, &back);
    if (code == KI_plane_misses_body) {
        pieces->push_back(body.tag);
        return 0;
    }
    if (code != 0) return NX_status_kernel_failed;
    std::vector<int> kernel = taken_list(front);
    const std::vector<int> behind = taken_list(back);
    kernel.insert(kernel.end(), behind.begin(), behind.end());
    if (kernel.empty()) return NX_status_kernel_failed;
    body.kernel_body = kernel[0];
    mark_modified(store(), body);
    pieces->push_back(body.tag);
    for (size_t i = 1; i < kernel.size(); ++i) {
        Object* piece = new_body_object(part, kernel[i]);
        if (piece == nullptr) return NX_status_tags_exhausted;
        pieces->push_back(piece->tag);
    }
    return 0;
}

} // namespace

int UF_MODL_split_body(int body_count, tag_t* bodies, tag_t tool, int* split_count,
                       tag_t** split_bodies)
{
    Call c("UF_MODL_split_body");
    c.in("count", body_count).in_tag("tool", tool);
    if (!c.proceed()) return c.status();
    if (split_count == nullptr || split_bodies == nullptr || (body_count > 0 && bodies == nullptr))
        return c.finish(NX_status_null_argument);
    *split_count = 0;
    *split_bodies = nullptr;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (body_count < 1) return c.finish(NX_status_bad_value);
    Kernel_Cutter cutter;
    std::vector<Object*> targets;
    int status = plane_cutter(*part, tool, &cutter);
    if (status == 0) status = split_targets(*part, body_count, bodies, &targets);
    if (status != 0) return c.finish(status);
    std::vector<tag_t> pieces;
    for (Object* b : targets)
        if ((status = split_one(*part, *b, cutter, &pieces)) != 0) return c.finish(status);
    if (!hand_out_tags(pieces, split_bodies)) return c.finish(NX_status_no_memory);
    *split_count = static_cast<int>(pieces.size());
    c.out("split_count", *split_count);
    return c.finish(0);
}
