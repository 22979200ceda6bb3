// UF_ASSEM_* of part and body occurrences, explosions and promotions: the answers from the
// occurrences the loader built (part/occurrences.cpp).
#include "platform/kernel/kernel_session.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/part/arrangements.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

Store& store()
{
    return session()->store;
}

// The alive part occurrence of the tag, or null.
const Object* part_occurrence(tag_t tag)
{
    const Object* o = alive_object(store(), tag);
    return o != nullptr && o->occurrence && o->type == UF_component_type ? o : nullptr;
}

// The text into a buffer of size bytes, cut to fit.
void copy_text(const std::string& text, char* buffer, size_t size)
{
    // One byte is kept for the terminator: with size 5, "ABCDEFG" becomes "ABCD". The size must be
    // at least 1, because size - 1 is unsigned and would wrap at 0.
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The counterpart of part_occurrence for instances; UF_ASSEM_ask_component_data tries both, since
// it accepts either kind of tag.
const Object* instance_object(tag_t tag)
{
    const Object* o = alive_object(store(), tag);
    return o != nullptr && o->type == NX_instance_type ? o : nullptr;
}

// What UF_ASSEM_ask_component_data gives: names, placement (origin, matrix rows), transform.
struct Component_Answer {
    std::string file, refset, name;
    // Elements 0..2 are the origin and 3..11 the three matrix rows. The default is the origin with
    // an identity matrix, which stands when no full placement is found.
    double placement[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Row by row, with the translation in elements 3, 7 and 11; identity by default.
    double transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

Component_Answer occurrence_answer(const Object& o)
{
    // The three strings are filled in member order, so reordering the fields of Component_Answer
    // would mix up the names. The two arrays keep their defaults.
    Component_Answer a{o.occurrence_file, o.refset_name, o.instance_name};
    // The root: at the origin, unturned.
    if (o.instance != NULL_TAG && o.values.size() >= 12)
        std::copy(o.values.begin(), o.values.begin() + 12, a.placement);
    // Taken as stored on the occurrence and not worked out from the placement, unlike in
    // instance_answer.
    std::copy(o.transform, o.transform + 16, a.transform);
    return a;
}

// An instance: its record's names, its placement in its part's active arrangement and that
// placement alone as the transform.
Component_Answer instance_answer(const Object& instance)
{
    // An instance can outlive its loaded child; the file name then comes from the instance's own
    // child_file.
    const Part* child = find_part(store(), instance.prototype);
    Component_Answer a{child != nullptr ? child->file_name : instance.child_file,
                       instance.refset_name, instance.instance_name};
    const Part* part = find_part(store(), instance.part);
    // A part that can't be found passes NULL_TAG on as the arrangement.
    const tag_t arrangement =
        part == nullptr ? NULL_TAG : assembly::active_arrangement(store(), *part);
    const std::vector<double> p = assembly::placement_in(store(), arrangement, instance);
    // A shorter result is ignored, which leaves the instance at the origin, unturned.
    if (p.size() >= 12) std::copy(p.begin(), p.begin() + 12, a.placement);
    // The matrix rows become the columns of the transform. A first row (0, 1, 0) in
    // placement[3..5] goes to transform[0], [4] and [8]; an origin (10, 20, 30) goes to [3], [7]
    // and [11].
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) a.transform[r * 4 + col] = a.placement[3 + col * 3 + r];
        a.transform[r * 4 + 3] = a.placement[r];
    }
    return a;
}
// A bound on the levels a promotion is followed down (the loader bounds the tree alike).
constexpr int promotion_levels_max = 64;

} // namespace

// Returns the tag itself and not a status, so a failure is passed to finish and the caller gets
// NULL_TAG.
tag_t UF_ASSEM_ask_root_part_occ(tag_t part_tag)
{
    Call c("UF_ASSEM_ask_root_part_occ");
    c.in_tag("part", part_tag);
    if (!c.proceed()) return NULL_TAG;
    const Part* part = find_part(store(), part_tag);
    if (part == nullptr) return c.finish(NX_status_not_part), NULL_TAG;
    c.out_tag("root", part->root_occurrence);
    return part->root_occurrence;
}

// The return value doubles as the count, so errors are -1 and a component without children is 0.
int UF_ASSEM_ask_part_occ_children(tag_t part_occ, tag_t** children)
{
    Call c("UF_ASSEM_ask_part_occ_children");
    c.in_tag("part_occ", part_occ);
    if (children != nullptr) *children = nullptr;
    if (!c.proceed()) return -1;
    if (children == nullptr) return c.finish(NX_status_null_argument), -1;
    const Object* o = part_occurrence(part_occ);
    // The comma expression reports the status through finish and then returns -1; the other calls
    // that return a tag or a count do the same.
    if (o == nullptr) return c.finish(NX_status_bad_tag), -1;
    if (!hand_out_tags(o->children, children)) return c.finish(NX_status_no_memory), -1;
    const int count = static_cast<int>(o->children.size());
    c.out("count", count);
    return count;
}

int UF_ASSEM_ask_component_data(tag_t part_occ, char part_name[MAX_FSPEC_BUFSIZE],
                                char refset_name[NX_REFSET_NAME_BUFSIZE],
                                char instance_name[UF_OBJ_NAME_BUFSIZE], double origin[3],
                                double csys_matrix[9], double transform[4][4])
{
    Call c("UF_ASSEM_ask_component_data");
    c.in_tag("part_occ", part_occ);
    if (!c.proceed()) return c.status();
    // All six outputs are required, and none is written until the arguments and the tag have been
    // accepted.
    if (part_name == nullptr || refset_name == nullptr || instance_name == nullptr ||
        origin == nullptr || csys_matrix == nullptr || transform == nullptr)
        return c.finish(NX_status_null_argument);
    const Object* o = part_occurrence(part_occ);
    const Object* instance = instance_object(part_occ);
    // Past this test at least one pointer is set, so instance may be dereferenced below whenever o
    // is null.
    if (o == nullptr && instance == nullptr) return c.finish(NX_status_bad_tag);
    Component_Answer a = o != nullptr ? occurrence_answer(*o) : instance_answer(*instance);
    copy_text(a.file, part_name, MAX_FSPEC_BUFSIZE);
    copy_text(a.refset, refset_name, NX_REFSET_NAME_BUFSIZE);
    copy_text(a.name, instance_name, UF_OBJ_NAME_BUFSIZE);
    std::copy(a.placement, a.placement + 3, origin);
    std::copy(a.placement + 3, a.placement + 12, csys_matrix);
    // Unfolds the flat array row by row: i = 7 lands in transform[1][3], the y part of the
    // translation.
    for (int i = 0; i < 16; ++i) transform[i / 4][i % 4] = a.transform[i];
    // The Call is given the caller's buffers, so it sees the names as cut to fit and not the full
    // strings.
    c.out_text("part_name", part_name).out_text("refset_name", refset_name);
    c.out_text("instance_name", instance_name).out("origin", origin, 3);
    c.out("csys_matrix", csys_matrix, 9).out("transform", a.transform, 16);
    return c.finish(0);
}

tag_t UF_ASSEM_ask_inst_of_part_occ(tag_t part_occ)
{
    Call c("UF_ASSEM_ask_inst_of_part_occ");
    c.in_tag("part_occ", part_occ);
    if (!c.proceed()) return NULL_TAG;
    const Object* o = part_occurrence(part_occ);
    if (o == nullptr) return c.finish(NX_status_bad_tag), NULL_TAG;
    // An occurrence without a living instance, such as the root, gives NULL_TAG without being
    // treated as a bad tag.
    const tag_t instance = alive_object(store(), o->instance) == nullptr ? NULL_TAG : o->instance;
    c.out_tag("instance", instance);
    return instance;
}

logical UF_ASSEM_is_occurrence(tag_t object)
{
    Call c("UF_ASSEM_is_occurrence");
    c.in_tag("object", object);
    if (!c.proceed()) return 0;
    const Object* o = alive_object(store(), object);
    // A dead or unknown tag answers 0 and is no error, so 0 does not prove that the object exists.
    logical answer = o != nullptr && o->occurrence ? 1 : 0;
    // An injected fault of kind answer replaces the computed result with its code. It comes after
    // the computation and before c.out, so the recorded and the returned value agree.
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        answer = f->code;
    c.out("occurrence", answer);
    return answer;
}

tag_t UF_ASSEM_ask_prototype_of_occ(tag_t occurrence)
{
    Call c("UF_ASSEM_ask_prototype_of_occ");
    c.in_tag("occurrence", occurrence);
    if (!c.proceed()) return NULL_TAG;
    const Object* o = alive_object(store(), occurrence);
    if (o == nullptr || !o->occurrence) return c.finish(NX_status_bad_tag), NULL_TAG;
    // A part occurrence's part, a body occurrence's body: none once it has closed.
    const bool gone = o->type == UF_component_type ? find_part(store(), o->prototype) == nullptr
                                                   : alive_object(store(), o->prototype) == nullptr;
    // The occurrence is still valid when its prototype has gone, so this is NULL_TAG and not a bad
    // tag.
    tag_t prototype = gone ? NULL_TAG : o->prototype;
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        prototype = static_cast<tag_t>(f->code);
    c.out_tag("prototype", prototype);
    return prototype;
}

tag_t UF_ASSEM_ask_part_occurrence(tag_t occurrence)
{
    Call c("UF_ASSEM_ask_part_occurrence");
    c.in_tag("occurrence", occurrence);
    if (!c.proceed()) return NULL_TAG;
    const Object* o = alive_object(store(), occurrence);
    // Part occurrences are refused here; the question is which component a body or other object
    // occurrence belongs to. For the parent of a component there is UF_ASSEM_ask_parent_component.
    if (o == nullptr || !o->occurrence || o->type == UF_component_type)
        return c.finish(NX_status_bad_tag), NULL_TAG;
    c.out_tag("part_occ", o->part_occurrence);
    return o->part_occurrence;
}

int UF_ASSEM_ask_explosions(tag_t part_tag, int* count, tag_t** explosions)
{
    Call c("UF_ASSEM_ask_explosions");
    c.in_tag("part", part_tag);
    if (count != nullptr) *count = 0;
    if (explosions != nullptr) *explosions = nullptr;
    if (!c.proceed()) return c.status();
    if (count == nullptr || explosions == nullptr) return c.finish(NX_status_null_argument);
    const Part* part = find_part(store(), part_tag);
    if (part == nullptr) return c.finish(NX_status_not_part);
    // Tags are gathered in the order of the part's object list, skipping those no longer alive,
    // and handed out in one go.
    std::vector<tag_t> found;
    for (tag_t t : part->objects)
        if (const Object* o = alive_object(store(), t);
            o != nullptr && o->type == NX_explosion_type)
            found.push_back(t);
    if (!hand_out_tags(found, explosions)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(found.size());
    c.out("count", *count);
    return c.finish(0);
}

logical UF_OBJ_is_object_a_promotion(tag_t object)
{
    Call c("UF_OBJ_is_object_a_promotion");
    c.in_tag("object", object);
    if (!c.proceed()) return 0;
    const Object* o = alive_object(store(), object);
    // An occurrence is answered with 0 even when promotion_component is set on it, so the
    // promotion must be an object of its own.
    logical answer = o != nullptr && !o->occurrence && o->promotion_component != NULL_TAG ? 1 : 0;
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        answer = f->code;
    c.out("promotion", answer);
    return answer;
}

// Follows a promotion to the object at the bottom of its chain. An object that is no promotion
// skips the loop and maps to itself.
int UF_MODL_prom_map_object_down(tag_t promotion, tag_t* base)
{
    Call c("UF_MODL_prom_map_object_down");
    c.in_tag("promotion", promotion);
    if (base != nullptr) *base = NULL_TAG;
    if (!c.proceed()) return c.status();
    if (base == nullptr) return c.finish(NX_status_null_argument);
    const Object* o = alive_object(store(), promotion);
    if (o == nullptr) return c.finish(NX_status_bad_tag);
    // Down through each level: the promoted occurrence's prototype, while that is a promotion.
    tag_t at = promotion;
    // If P1 promotes an occurrence of P2, and P2 promotes an occurrence of body B, level 0 moves
    // to P2 and level 1 to B, where promotion_component is NULL_TAG and the loop stops. The bound
    // ends the walk even if the links form a ring.
    for (int level = 0; o->promotion_component != NULL_TAG && level < promotion_levels_max;
         ++level) {
        const Object* occurrence = alive_object(store(), o->promoted);
        const Object* prototype =
            occurrence == nullptr ? nullptr : alive_object(store(), occurrence->prototype);
        // A break in the chain is reported and not answered with the last level reached; *base is
        // written after the loop and so is still NULL_TAG.
        if (prototype == nullptr) return c.finish(NX_status_not_found);
        at = prototype->tag;
        o = prototype;
    }
    *base = at;
    c.out_tag("base", at);
    return c.finish(0);
}

// Works in two ways: with a parent it looks through that component's direct children, and with
// NULL_TAG through the whole store. Returns the count, or -1 on an error.
int UF_ASSEM_ask_part_occs_of_inst(tag_t parent_part_occ, tag_t instance, tag_t** part_occs)
{
    Call c("UF_ASSEM_ask_part_occs_of_inst");
    c.in_tag("parent_part_occ", parent_part_occ).in_tag("instance", instance);
    if (part_occs != nullptr) *part_occs = nullptr;
    if (!c.proceed()) return -1;
    if (part_occs == nullptr) return c.finish(NX_status_null_argument), -1;
    const Object* inst = alive_object(store(), instance);
    if (inst == nullptr || inst->type != NX_instance_type) return c.finish(NX_status_bad_tag), -1;
    const Object* up = part_occurrence(parent_part_occ);
    // NULL_TAG is a valid request for every tree, so it must be told apart from a tag that fails
    // to resolve, for which up is null as well.
    if (parent_part_occ != NULL_TAG && up == nullptr) return c.finish(NX_status_bad_tag), -1;
    std::vector<tag_t> found;
    if (up != nullptr) {
        // Deeper levels are not searched; an instance placed inside a child is found by passing
        // that child as the parent.
        for (tag_t t : up->children)
            if (const Object* o = part_occurrence(t); o != nullptr && o->instance == instance)
                found.push_back(t);
    } else {
        // Every loaded tree: the part occurrences in tag order, which is the order they were built.
        for (const auto& [tag, o] : store().objects)
            if (o.status == UF_OBJ_ALIVE && o.occurrence && o.type == UF_component_type &&
                o.instance == instance)
                found.push_back(tag);
    }
    if (!hand_out_tags(found, part_occs)) return c.finish(NX_status_no_memory), -1;
    const int count = static_cast<int>(found.size());
    c.out("count", count);
    return count;
}

tag_t UF_ASSEM_ask_parent_of_instance(tag_t instance)
{
    Call c("UF_ASSEM_ask_parent_of_instance");
    c.in_tag("instance", instance);
    if (!c.proceed()) return NULL_TAG;
    const Object* inst = alive_object(store(), instance);
    if (inst == nullptr || inst->type != NX_instance_type)
        return c.finish(NX_status_bad_tag), NULL_TAG;
    // The parent is the part that holds the instance, not a part occurrence: the instance exists
    // once in its part however often that part is used.
    c.out_tag("parent", inst->part);
    return inst->part;
}

tag_t UF_ASSEM_ask_work_part()
{
    Call c("UF_ASSEM_ask_work_part");
    if (!c.proceed()) return NULL_TAG;
    c.out_tag("part", store().work_part);
    return store().work_part;
}

int UF_ASSEM_set_work_part(tag_t part_tag)
{
    Call c("UF_ASSEM_set_work_part");
    c.in_tag("part", part_tag);
    if (!c.proceed()) return c.status();
    const Part* part = find_part(store(), part_tag);
    if (part == nullptr) return c.finish(NX_status_not_part);
    // Set after the part has been found, so a bad tag leaves the work part alone. The kernel's
    // current partition follows it below; for a part without partitions it stays as it was.
    store().work_part = part_tag;
    // New bodies go into the work part's partition.
    if (!part->partitions.empty()) kernel_set_current_partition(part->partitions[0]);
    return c.finish(0);
}
